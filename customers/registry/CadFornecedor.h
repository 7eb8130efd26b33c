#pragma once

#include "core/FormBase.h"

class AbaAcompanhamentoParceiro;
class QCheckBox;
class QDateEdit;
class QPlainTextEdit;
class RadioGroup;

// "Fornecedor": the suppliers, shared by every company. The search page lists what the search
// finds (cdsConsFornecedor); the data page shows one supplier (cdsFornecedor) on "Cadastro"
// and "Dados Adicionais", followed by what the current company has with it: follow-up
// contacts, entry invoices, payables and the products it supplies with their turnover.
class TfCadFornecedor : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadFornecedor(QWidget *owner = nullptr);
    ~TfCadFornecedor() override;

    // --- Cadastro --------------------------------------------------------------------------
    QLineEdit *DBEditID, *DBEditNome, *DBEditRazao, *DBEditEndereco, *DBEditNumero,
        *DBEditComplemento, *DBEditBairro, *DBEditUF, *DBEditCEP, *DBEditCPF, *DBEditCNPJ,
        *DBEditRG, *DBEditIE, *DBEditIM, *DBEditFone1, *DBEditFone2, *DBEditFax1, *DBEditFax2,
        *DBEditCelular1, *DBEditCelular2, *DBEditEmail1, *DBEditEmail2, *DBEditContato1,
        *DBEditContato2, *DBEditContato3, *DBEditDtCadastro, *DBEditDataAlt, *DBEditIDPlanoConta,
        *edtDescricaoPlanoContas;
    QComboBox *dblFornecedorTipo, *dblIDMunicipio;
    RadioGroup *dbrgTipoPessoa;
    QCheckBox *DBCheckOptSimples;
    QPlainTextEdit *DBMemoObs;
    QGroupBox *gBoxComunicacao, *gBoxContatos, *gBoxPlanoContas;
    QPushButton *bbLocalizaPlanoContas, *sbIntegraWebKorva_Municipios;

    // --- Dados Adicionais ------------------------------------------------------------------
    QGroupBox *gboxDadosCRM, *GboxInfoConjuge;
    QComboBox *dblRamoAtividade, *dblRamoAtuacao, *dblPais, *DBComboEstCivil,
        *DBComboSexoConjuge;
    QCheckBox *DBCheckNaoEnviaEmail, *DBCheckNaoEnviaSMS, *DBCheckDepositante;
    QLineEdit *DBEditConjuge, *DBEditCPF_Conjuge, *DBEditRGConjuge, *DBEditExpedicaoRGConjuge,
        *DBEditNacionalidadeConjuge, *DBEditProfissaoConjuge, *DBEditDtNascConjuge,
        *DBEditDtCasamento;

    // --- the tabs, in their order: the code addresses them by position ---------------------
    QWidget *tbsDadosAdicinais, *tbsAcompanharFornecedor, *tshLancamentosAPagar, *tbsPedidos,
        *tshProdutosFornecedor;

    // --- Acompanhamento --------------------------------------------------------------------
    AbaAcompanhamentoParceiro *abaAcompanhamento;

    // --- Histórico de Notas ----------------------------------------------------------------
    QDateEdit *dtpInicio, *dtpFinal;
    QPushButton *sbFiltrarNotas, *sbRelNotasPeriodo;
    DataGrid *GridNotas;
    QLabel *LQuantidade, *LTotalValorBruto, *LTotalValorLiquido, *LQuantidadeNaoFechado,
        *LTotalValorBrutoNaoFechado, *LTotalValorLiquidoNaoFechado;

    // --- Contas a Pagar / Faturas ----------------------------------------------------------
    QPushButton *sbMostrarSaldo, *sbMostrarSaldado, *sbMostrarTudo, *sbInserirAReceber,
        *sbAlterarAReceber, *sbExluirAReceber, *sbPagarContasAPagar, *sbEstornarPagamento,
        *sbImprimirRecibo;
    DataGrid *GridContaPagar, *GridPagamentos;
    QLabel *LTotaisLancamentosAPagar;
    QAction *RecalcularTotaisdoItemselecionado1;

    // --- Produtos do Fornecedor ------------------------------------------------------------
    QDateEdit *dtpInicioGiro, *dtpFimGiro;
    QPushButton *sbExecutarGiro, *sbRelProdutosFornecedor;
    DataGrid *GridProdutos;
    QLabel *lblQtdProdutos, *lblTotalQtdEstoque, *lblTotalCustoEstoque;

public slots:
    void FormShow() override;
    void FormClose() override;
    void bbLocalizarClick() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_visualizarExecute() override;
    void ac_cancelarExecute() override;
    void ac_salvarExecute() override;
    void ac_excluirExecute() override;
    void ac_imprimirExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void DBEditCPFExit();
    void DBEditCNPJExit();
    void DBEditNomeExit();
    void dblIDMunicipioExit();
    void dbrgTipoPessoaChange();
    void bbLocalizaPlanoContasClick();
    void sbIntegraWebKorva_MunicipiosClick();
    void tshCadastroExtraShow();
    void tbsDadosAdicinaisShow();

    // Acompanhamento
    void tbsAcompanharFornecedorShow();
    // The supplier's follow-ups in the period and filters chosen.
    void SelecionarAcompanhamentoFornecedor();

    // Histórico de Notas and Produtos do Fornecedor
    void tshHistorioShow();
    void AtualizarNotasFornecedor();
    void CalcularRegistrosTela();
    void sbFiltrarNotasClick();
    void GridNotasDblClick();
    void sbRelNotasPeriodoClick();
    void tshProdutosFornecedorShow();
    void sbExecutarGiroClick();
    void AtualizarValoresGiro();
    void sbRelProdutosFornecedorClick();

    // Contas a Pagar / Faturas
    void tshLancamentosAPagarShow();
    void AtualizaLancamentosAPagarFornecedorSaldo();
    void AtualizaLancamentosAPagarFornecedorSaldado();
    void AtualizaLancamentosAPagarFornecedorTudo();
    void CalcularRegistrosTelaLancamentosAPagar();
    void sbMostrarSaldoClick();
    void sbMostrarSaldadoClick();
    void sbMostrarTudoClick();
    void GridContaPagarCellClick();
    void sbInserirAReceberClick();
    void sbAlterarAReceberClick();
    void sbExluirAReceberClick();
    void sbPagarContasAPagarClick();
    void sbEstornarPagamentoClick();
    void sbImprimirReciboClick();
    void ImprimirComprovantePagamento();
    void RecalcularTotaisdoItemselecionado1Click();

public:
    void TipoPessoaHabilitaEdit();
    void ConfigurarBotoesCadastro();
    void ConfigurarBotoesHistorico();
    void ConfigurarAbas();
    // The description of the supplier's chart account, in the description box.
    void MostrarDescricaoPlanoContas(int idPlanoConta);

private:
    // The lists other screens choose from, read again after the registry changed them.
    void releListas();
    ClientDataSet *fornecedor() const;
    ClientDataSet *consulta() const;
    int idFornecedorConsulta() const;
    int idFornecedor() const;
    QString configuracao(const char *campo) const;
    [[noreturn]] void recusa(const QString &texto, QWidget *foco, bool cadastroNaFrente);
    void carregaFornecedorDaConsulta();
    void navegou();
    void atualizaAbaAtual();
    void mostraAbasEdicao();
    bool documentoValido(QLineEdit *edit, bool cnpj);
    QWidget *novaAba(const char *nome, const QString &titulo);
    void montaCadastro();
    void montaDadosAdicionais();
    QWidget *montaAcompanhamento();
    void montaNotas();
    QWidget *montaContasPagar();
    QWidget *montaProdutos();
    // Reloads one of the three payables lists by its filter and stands on the payable given.
    void carregarContasPagar(const QString &filtro, int posicionarEm = 0);
    void listaEscolhida(QPushButton *botao);
    void reabrirContasPagar(int posicionarEm, const QString &aviso);
    void editarContaPagar(bool inserir);

    QString m_ultimaConsulta;
    QString m_filtroContasPagar;
    bool m_montado = false;
    bool m_verificandoDocumento = false;
    // The document of the row being typed that was last told as another supplier's.
    QString m_duplicadoAvisado;
};
