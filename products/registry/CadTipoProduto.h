#pragma once

#include "core/FormBase.h"

class QCheckBox;
class QPushButton;

// "Tipo de Produto": the product types of the sale screen, with the chart-of-accounts entry
// their purchases are booked under and the complements and remarks their items may take.
class TfCadTipoProduto : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadTipoProduto(QWidget *owner = nullptr);

    QLineEdit *DBEditCodigo, *DBEditDescricao, *DBEditPlanoContas, *edtDescricaoPlanoContas;
    QCheckBox *DBCheckMostrarPDV;
    QPushButton *btnPlanoContas;
    QWidget *tshComplementos;

    // One list of the type (complements or remarks) with its five actions.
    struct Lista
    {
        ClientDataSet *dataSet = nullptr;
        DataGrid *grid = nullptr;
        QComboBox *picker = nullptr;
        QPushButton *incluir = nullptr, *alterar = nullptr, *excluir = nullptr,
                    *cancelar = nullptr, *salvar = nullptr;
    };
    Lista Complementos, Observacoes;

public slots:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_visualizarExecute() override;
    void pagCadastroShow() override;
    void btnPlanoContasClick();
    void tshComplementosShow();

private:
    void mostraConta(bool primeira);
    void acaoLista(Lista &lista, int acao);
    void atualizaLista(Lista &lista);
    Lista montaLista(QWidget *parent, const char *prefixo, const QString &titulo,
                     ClientDataSet *dataSet, const char *campo, ClientDataSet *catalogo);
};
