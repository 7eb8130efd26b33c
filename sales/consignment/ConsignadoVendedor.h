#pragma once

#include "core/FormBase.h"
#include "sales/consignment/ConsignadoCalculos.h"

#include <QVector>

class QComboBox;
class QDateEdit;
class QLabel;
class QToolButton;

// A seller's consignment: the pieces a seller takes out, entered by barcode while the
// consignment is open, frozen as consigned when it is closed, and accounted for later by
// returns, sales and transfers. No step of this screen moves stock.
class TfConsignadoVendedor : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfConsignadoVendedor(QWidget *owner = nullptr);

    // Header.
    QLineEdit *DBEditID, *DBEditDataSaida, *DBEditHoraSaida, *DBEditNotaTransf, *DBEditCupomTransf;
    QComboBox *dblID_Vendedor;
    QLabel *ImageValidadorOK, *ImageValidadorNao;
    QGroupBox *GroupBoxCabecalho;
    // Line entry.
    QFrame *PanelItem;
    QLineEdit *EdtCodigoBarra;
    QLabel *lblQuantidade;
    QPushButton *bbLocalizaProduto;
    QLabel *labelDescricaoFornecedor;
    DataGrid *GridItens;
    // Totals.
    QLabel *lblTotal, *lblTotalPecas, *lblTotalSaldo, *lblTotalPecasSaldo;
    QPushButton *sbDevolveItem, *sbFecharConsignado, *sbReabrirConsignado;
    QLineEdit *edtLocalizaBarra;
    // Search page.
    QDateEdit *dtpInicio, *dtpFinal;
    QComboBox *cboxFiltro, *cboxFiltroVendedor;
    QLabel *lblSaldoTotal;
    QAction *ac_TransNF, *ac_TransCupom, *ac_recalculartotais;

    QVector<int> ListarCampoVendedor;
    Consignado::Totais Totais; // of the lines shown
    double dSaldoCusto = 0, dSaldoVenda = 0;
    int iSaldoPecas = 0;

public slots:
    void FormShow() override;
    void FormKeyDown() override {}
    void pagCadastroShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_cancelarExecute() override;
    void ac_excluirExecute() override;
    void ac_visualizarExecute() override;
    void ac_imprimirExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void bbLocalizarClick() override;

    // Enter in the barcode edit: the product joins the consignment.
    void EdtCodigoBarraEnter();
    // Insert: the number in the barcode edit becomes the quantity of the next scan.
    void InserirQuantidade();
    void GridItensDelete();
    void sbDevolveItemClick();
    void edtLocalizaBarraChange();
    void sbFecharConsignadoClick();
    void sbReabrirConsignadoClick();
    void ac_recalculartotaisExecute();
    // The closed consignment into a customer sale (pieces still out) or an exit nota (every
    // piece taken), each in one unit of work.
    void ac_TransCupomExecute();
    void ac_TransNFExecute();

    void VerificarCamposObrigatorios();
    void SubTotalizaConsignadoAtual();
    // Stores the working totals in the header of an open consignment.
    void GravarTotais();
    void ImagemValidada();
    void Navegar();
    void AtualizaSaldoTotal();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int idConsignado() const;
    bool podeTransferir(bool paraCupom);
    bool fechado() const;
    bool editando() const;
    void habilitaEntrada(bool sim);
    void carregaItens();
    // Writes the header being typed, so that its lines have a header to belong to.
    void gravaCabecalho();
    // The four stored totals, from the lines in the database.
    void gravaTotais(class SqlConnection &conexao, int id);
    void recarregaLista(const QDate &dia, int id);
    void limpaEntrada();
    void mensagemModulo(const QString &texto);
};
