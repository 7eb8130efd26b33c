#pragma once

#include "core/FormBaseConsulta.h"

class RadioGroup;

// "Consulta Produto Romaneio": products and their batches available for requisitions; the
// quantities typed on the batches become items of the requisition being edited
// (idRequisicao) or, with bInserirDireto, a direct write-off of stock.
class TfrmConsProdutoRomaneio : public TfFormBaseConsulta
{
    Q_OBJECT
public:
    explicit TfrmConsProdutoRomaneio(QWidget *owner = nullptr);

    bool bInserirDireto = false;
    int idRequisicao = 0;

    QComboBox *edtNomeFornecedor;
    QLineEdit *edtCodigoSetor;
    QLabel *lblTodosSetores;
    RadioGroup *rgPosicaoEstoque;
    DataGrid *GridRomaneio;
    QLabel *lblTotalSelecionado;
    QPushButton *btnGravarItens;

public slots:
    void FormShow() override;
    void bbLocalizarClick() override;
    void listarRomaneios();
    void btnGravarItensClick();
    void recalcularTotal();
};
