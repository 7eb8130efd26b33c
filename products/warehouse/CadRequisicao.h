#pragma once

#include "core/FormBase.h"

class QDateEdit;
class QTimeEdit;
class QPlainTextEdit;
class RadioGroup;

// "Requisição": requisitions of material on behalf of an employee and a cost centre, each
// item taking a quantity from one romaneio batch.
class TfrmCadRequisicao : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfrmCadRequisicao(QWidget *owner = nullptr);

    QDateEdit *dtpInicio, *dtpFinal;
    RadioGroup *rgSeparacao, *rgTipoPesquisa;
    QLineEdit *DBEditID;
    QDateEdit *DBDataCadastro, *DBDataRetirada;
    QTimeEdit *DBHoraRetirada;
    QComboBox *dblkRequisitante, *dblkSetor, *dbcbProgRetirada;
    QPlainTextEdit *DBMemoObservacao;
    QLabel *lblStatus;
    QPushButton *btnFecharRequisicao, *btnReabrirRequisicao;
    DataGrid *GridItens;
    QPushButton *btnInserirItens, *btnExcluirItem;
    QAction *menuConsolidarItem, *menuConsolidarTodos, *menuDesconsolidarItem,
        *menuDesconsolidarTodos;
    QToolButton *tbtnGerarSeparacao;

public slots:
    void FormShow() override;
    void bbLocalizarClick() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_visualizarExecute() override;
    void ac_salvarExecute() override;
    void ac_cancelarExecute() override;
    void ac_excluirExecute() override;
    void ac_imprimirExecute() override;
    // The form base's enabling rules follow the list; the requisition being typed is another
    // dataset, so while it is inserted or edited only saving and cancelling apply.
    void ac_incluirUpdat() override;
    void ac_salvarUpdate() override;
    void btnFecharRequisicaoClick();
    void btnReabrirRequisicaoClick();
    void btnInserirItensClick();
    void btnExcluirItemClick();
    void consolidar(bool todos, bool desfazer);
    void tbtnGerarSeparacaoClick();

private:
    int idRequisicao() const;
    void abrir(bool editar);
    void listarItens();
    void mostrarStatus();
    bool emDigitacao() const;
    void gravar();
};
