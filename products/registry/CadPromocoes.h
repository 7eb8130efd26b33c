#pragma once

#include "core/FormBase.h"

#include <QVector>

class DataGrid;
class LookupCombo;
class QCheckBox;
class QDateEdit;
class QListWidget;
class RadioGroup;

// "Cadastro de Promoções": a promotional rate per payment-condition group, in a set of
// companies and for a period, over the products a filter chooses (one product, brand, sector
// and sub-sector, season, window of the last stock entry) or, for a fixed price, a list of
// barcodes. Saving rebuilds the items and may take them out of conflicting promotions; a
// single product can be forced into a saved promotion; the promotional price of a product can
// be simulated; conflicts can be listed and removed.
class TfCadPromocoes : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadPromocoes(QWidget *owner = nullptr);

    // --- search page ------------------------------------------------------------------------
    QComboBox *cbxFiltroMarca, *cbxFiltroSetor, *cbxFiltroEstacao;
    QCheckBox *chkSomentePrecoFixo, *chkSomentePromocoes;
    QVector<int> ListarCampoMarca, ListarCampoSetor, ListarCampoEstacao;

    // --- data page --------------------------------------------------------------------------
    QTabWidget *PageControlPromocao;
    QWidget *tshDados, *tshSimular, *tshConflitos;
    QLineEdit *DBEditID, *DBEditNome;
    QDateEdit *DBDateInicioPromo, *DBDateFimPromo, *DBDateEntradaInicio, *DBDateEntradaFim;
    RadioGroup *rgTipoAplicacao, *rgComoTratar;
    QCheckBox *DBCheckDelConflitos, *DBCheckPrecoFixo;
    LookupCombo *cbxEmpresa;
    QPushButton *btnAplicarEmpresa, *btnLimparEmpresa;
    QListWidget *ListBoxEmpresas;
    QCheckBox *chkTodosProduto, *chkTodosMarca, *chkTodosSetor, *chkTodosEstacao;
    QLineEdit *edtCodigoProduto, *edtCodigoSubSetor;
    QLabel *LProdutoDescricao, *LSubSetorDescricao;
    LookupCombo *dblMarca, *dblSetor, *dblEstacao;
    QPushButton *btnProduto, *btnSetor, *btnProdutoSimular;
    QWidget *pnlFiltro, *pnlPrecoFixo;
    DataGrid *DBGridTaxas;
    ClientDataSet *cdsPrecoFixo;
    DataGrid *DBGridPrecoFixo;
    QLineEdit *edtCodBarraPrecoFixo;
    QPushButton *btnAplicarPrecoFixo, *btnLimparPrecoFixo;
    QLineEdit *edtQuantProduto;
    QLineEdit *edtCodBarraForca;
    QPushButton *btnForcaInclusao;
    QLineEdit *edtLocalizaCodBarra, *edtDescricaoCodBarra;

    // simulation
    QLineEdit *edtCodigoSimular;
    RadioGroup *rgFiltroSimular;
    QPushButton *btnExecutarSimular;
    DataGrid *DBGridSimular;

    // conflicts
    QPushButton *btnExecutarConflitos, *btnMarcarTodos, *btnDesmarcarTodos, *btnInverter,
        *btnExcluirMarcados;
    QLineEdit *edtCodBarraConflito;
    DataGrid *DBGridConflitos;

public slots:
    void FormShow() override;
    void bbLocalizarClick() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_visualizarExecute() override;
    void ac_excluirExecute() override;
    void ac_cancelarExecute() override;
    void ac_salvarExecute() override;
    void btnAplicarEmpresaClick();
    void btnLimparEmpresaClick();
    void AplicarPrecoFixo();
    void btnLimparPrecoFixoClick();
    void btnForcaInclusaoClick();
    void edtLocalizaCodBarraEnter();
    void btnExecutarSimularClick();
    void btnExecutarConflitosClick();
    void btnExcluirMarcadosClick();
    void MarcarConflitos(int modo); // 0 clear, 1 mark, 2 invert
    void ModoPrecoFixo();
    void BarraPorPagina();
    void btnSetorClick();
    // The product lookup: the chosen product's id into the code edit (and its short description
    // into the line), its barcode into `codbar` when given.
    void escolheProduto(QLineEdit *codigo, QLabel *descricao);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int idPromocaoAtual() const;
    int idPromocaoLista() const;
    // The checks before a save or a forced inclusion; aborts with the first one that fails.
    void VerificaCampos();
    void AbrePromocao(bool editar);
    void ReabreLista(int id);
    void MostraTodos();
    QList<int> empresasDaLista() const;
    bool m_carregando = false;
};
