#pragma once

#include "core/Extensions.h"
#include "core/FormBase.h"

#include <QHash>
#include <QVector>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateTime;
class QLabel;
class QPlainTextEdit;
class RadioGroup;

// "Cliente": the customers of the company and the hub from which what each one bought,
// exchanged, paid by cheque or owes is looked at. The search page lists the customers the
// search finds (cdsConsCliente); the data page shows one customer (cdsCliente) on the
// "Cadastro" and "Dados Adicionais" tabs, followed by the customer's history tabs.
class TfCadClienteDizimista : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadClienteDizimista(QWidget *owner = nullptr);
    ~TfCadClienteDizimista() override;

    // Entry of the follow-up tab's channel filter -> the channel's ID ("Nenhum" -> 0).
    QVector<int> ListarCampoCanalContato;

    // --- Cadastro --------------------------------------------------------------------------
    QLineEdit *DBEditID, *DBEditNome, *DBEditRazao, *DBEditEndereco, *DBEditNumero,
        *DBEditComplemento, *DBEditBairro, *DBEditUF, *DBEditCEP, *DBEditRG, *DBEditExpedicaoRG,
        *DBEditNacionalidade, *DBEditIE, *DBEditCPF, *DBEditCNPJ, *DBEditNascimento,
        *DBEditLocalNascimento, *DBEditFone1, *DBEditFone2, *DBEditCelular1, *DBEditCelular2,
        *DBEditEmail1, *DBEditEmail2, *DBEditPai, *DBEditMae, *DBEditRenda, *DBEditLimiteCredito,
        *DBEditProfissao, *DBEditConjuge, *DBEditDtNascConjuge, *DBEditDtCasamento,
        *DBEditProfissaoConjuge, *DBEditRGConjuge, *DBEditExpedicaoRGConjuge,
        *DBEditNacionalidadeConjuge, *DBEditCPF_Conjuge, *DBEditMatriculaImovel,
        *DBEditDtCadastro, *DBEditDataAlt;
    QComboBox *dblClienteTipo, *dblIDMunicipio, *dblVendedor, *dblDescontoVIP, *DBComboSexo,
        *DBComboEstCivil;
    RadioGroup *dbrgTipoPessoa;
    QCheckBox *DBCheckAtivo, *dbCheckVIP;
    QPlainTextEdit *DBMemoObs;
    QLabel *lblIdade, *lblEmail1, *lblRenda, *lblLimiteCredito, *lblClientesInativos;
    QGroupBox *gbConjuge, *gbFiador;
    QPushButton *sbAnaliseCliente, *sbIntegraWebKorva_Municipios;
    QCheckBox *chkMostrarEmpresaCorrente; // hidden: the search always keeps to the company
    QAction *AnalisaroCliente1;

    // --- Dados Adicionais ------------------------------------------------------------------
    QLineEdit *DBEditEnderecoComerc, *DBEditNumeroComerc, *DBEditComplementoComerc,
        *DBEditBairroComerc, *DBEditUFComerc, *DBEditCEPComerc, *DBEditEnderecoCobr,
        *DBEditNumeroCobr, *DBEditComplementoCobr, *DBEditBairroCobr, *DBEditUFCobr,
        *DBEditCEPCobr, *DBEditLembrete;
    QComboBox *dblIDMunicipioComerc, *dblIDMunicipioCobr, *dblPais, *dblGrauEscolar = nullptr,
        *dblFormacao = nullptr, *dblOcupacao = nullptr;
    QCheckBox *DBCheckNaoEnviaSMS, *DBCheckNaoEnviaEmail;
    QPushButton *sbClonarEnd_Comercial, *sbClonarEnd_Cobranca, *sbClonarEndComercialParaCobranca;

    // --- the tabs of the data page, in their order -----------------------------------------
    QWidget *tbsDadosAdicionais, *tbsFilhos, *tbsAcompanharCliente, *tshLancamentoAReceber,
        *tshChequeExterno, *tbsLotes, *TabSheet1, *TabSheet2, *tbsAgendamentoEvetos,
        *tbsOrcamentoEventos, *TabTratamentos, *TabProntuario, *TabFidelidade, *tabVeiculos;
    // Where the store credit of the customer shows on Dados Adicionais.
    QWidget *pnlTrocaHaver;

public slots:
    void FormShow() override;
    void FormClose() override;
    void bbLocalizarClick() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_cancelarExecute() override;
    void ac_visualizarExecute() override;
    void ac_excluirExecute() override;
    void ac_imprimirExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void GridDblClick() override;
    void pagCadastroShow() override;
    void tshCadastroExtraShow();
    void tbsDadosAdicionaisShow();
    void dbrgTipoPessoaChange();
    void DBEditCPFExit();
    void DBEditCNPJExit();
    void DBEditCPF_ConjugeExit();
    void DBEditNascimentoExit();
    void DBEditDtNascConjugeExit();
    void DBEditDtCasamentoExit();
    void DBEditNomeExit();
    void dblIDMunicipioExit();
    void dbCheckVIPClick();
    void sbClonarEnd_ComercialClick();
    void sbClonarEnd_CobrancaClick();
    void sbClonarEndComercialParaCobrancaClick();
    void sbAnaliseClienteClick();
    void tbtnAuxiliarClick();
    void sbIntegraWebKorva_MunicipiosClick();

public:
    void TipoPessoaHabilitaEdit();
    void Clonar_Endereco_Comercial();
    void Clonar_Endereco_Cobranca();
    void AnaliseClienteCompleta();
    void ConfigurarBotoesCadastro();
    void ConfigurarBotoesHistorico();
    void ConfigurarAbas();
    // The checks before a save; false (after telling the user) at the first that fails.
    bool ValidarCamposObrigatorios();

    // The hosted history pages, by tab: each shows the customer of the data page when its
    // tab comes to the front or the record moves while it is in front.
    void setPaginaHistorico(QWidget *tab, QWidget *pagina,
                            std::function<void(int idCliente)> mostrarCliente);
    // Places a page of its own in a tab of the data page; a page that names the customer
    // itself takes the place of the tab's own "Cliente : " line.
    template <typename Pagina>
    Pagina *hospeda(QWidget *aba, bool nomeiaCliente)
    {
        auto *pagina = new Pagina(aba);
        hospedaPagina(aba, pagina, nomeiaCliente, [pagina](int id) { pagina->mostrarCliente(id); });
        return pagina;
    }
    void hospedaPagina(QWidget *aba, QWidget *pagina, bool nomeiaCliente,
                       std::function<void(int idCliente)> mostrarCliente);

private:
    ClientDataSet *cliente() const;
    ClientDataSet *consulta() const;
    int idClienteConsulta() const;
    int idClienteTela() const;
    QString configuracao(const char *campo) const;
    // The VIP discounts of the counter (none where the counter is not part of the program).
    static ClientDataSet *descontosVip(bool selecionarAtivos);
    static bool pontoDeVenda();
    QList<ClientDataSet *> crmListas() const;
    void mostraIdade();
    void mostraAbasEdicao();
    void carregaClienteDaConsulta();
    void navegou();
    void atualizaAbaAtual();
    void copiaEndereco(const char *de, const char *para);
    void municipioPadrao(const char *campoMunicipio, const char *campoUF);
    bool documentoValido(QLineEdit *edit, bool cnpj, bool verificaDuplicado);
    bool dataValida(QLineEdit *edit);
    [[noreturn]] void recusa(const QString &texto, QWidget *foco, bool cadastroNaFrente);
    QWidget *novaAba(const char *nome, const QString &titulo);
    void cabecalhoCliente(QWidget *aba);
    void montaCadastro();
    void montaDadosAdicionais();
    void montaPaginasHistorico();

    struct PaginaHistorico
    {
        QWidget *pagina = nullptr;
        std::function<void(int)> mostrar;
    };
    QHash<QWidget *, PaginaHistorico> m_historico;
    QString m_ultimaConsulta;
    bool m_importarVisivel = true;
    bool m_montado = false;
    bool m_verificandoDocumento = false;
    // The document of the row being typed that was last told as another customer's.
    QString m_duplicadoAvisado;
};

// The pages of the data page's tabs. The registry makes the tabs, in their order and with their
// captions; each area that owns what a tab shows (receivables, cheques, sales, service orders,
// loyalty, the vertical modules) places its page there when the library loads, in the order of
// the tabs. A tab nobody filled stays empty.
Extension<void(TfCadClienteDizimista &)> &customerRegistryTabs();

// What the registry reads of the counter: the VIP discounts a customer may be given (the list,
// after selecting the active ones again when asked) and whether this workstation is a point of
// sale connected to the PDV module, where customers are registered instead.
Extension<ClientDataSet *(bool selecionarAtivos)> &customerVipDiscounts();
Extension<bool()> &customerRegistryAtPointOfSale();

// The customer's credit analysis over its sales, receivables and cheques, shown modally over
// the registry for the customer of the consultation's row.
Extension<void(QWidget *owner, int idCliente, const ClientDataSet &cliente)> &customerCreditAnalysis();
