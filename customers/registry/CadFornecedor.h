#pragma once

#include "core/Extensions.h"
#include "core/FormBase.h"

#include <QHash>

#include <functional>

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

    // The fields of the entry invoices', payables' and products' tabs are filled by the pages
    // their areas place there (supplierRegistryTabs).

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

    // Opens the items of the invoice current on the invoices tab (the products' grid does too).
    void GridNotasDblClick();

public:
    // What a page placed in a tab answers: its tab came to the front, the record moved while it
    // is in front, the registry closes and reads its lists again. Any may be left empty.
    struct Pagina
    {
        std::function<void()> mostrar{};
        std::function<void()> navegou{};
        std::function<void()> releListas{};
    };
    void setPagina(QWidget *aba, Pagina pagina);
    // Answered by the invoices page.
    std::function<void()> abrirItensNotaAtual;

    ClientDataSet *fornecedor() const;
    int idFornecedor() const;

    void TipoPessoaHabilitaEdit();
    void ConfigurarBotoesCadastro();
    void ConfigurarBotoesHistorico();
    void ConfigurarAbas();
    // The description of the supplier's chart account, in the description box.
    void MostrarDescricaoPlanoContas(int idPlanoConta);

private:
    // The lists other screens choose from, read again after the registry changed them.
    void releListas();
    ClientDataSet *consulta() const;
    int idFornecedorConsulta() const;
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

    QHash<QWidget *, Pagina> m_paginas;
    QString m_ultimaConsulta;
    bool m_montado = false;
    bool m_verificandoDocumento = false;
    // The document of the row being typed that was last told as another supplier's.
    QString m_duplicadoAvisado;
};

// The pages of the tabs that show what the current company has with the supplier: the entry
// invoices, the payables, the products it supplies. The registry makes the tabs, in their order
// and with their captions; the area that owns what a tab shows places its page there when the
// library loads.
Extension<void(TfCadFornecedor &)> &supplierRegistryTabs();
