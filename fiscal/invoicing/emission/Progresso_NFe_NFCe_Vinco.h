#pragma once

#include "fiscal/invoicing/emission/EmissionStepsWindow.h"

#include <QString>

#include <functional>
#include <memory>

class BusyAnimation;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// What the outside fiscal integrator answers about an authorisation or a verification.
struct TRetornoAutorizar
{
    QString Protocolo;
    QString ChaveAcesso;
    int cStat = 0;
    QString xMotivo;
    QString Erro;
    QString ErroEmail;
    QString MensagemCodigo;
    QString Mensagem;
    QString SatCodigoRetorno; // "06000": the CF-e SAT was issued
    QString ChaveSAT;         // three characters of prefix, then the access key
};

// What it answers about an event (cancellation or correction letter).
struct TRetornoEvento
{
    QString Erro;
    QString cStat; // as text
    QString xMotivo;
    QString Protocolo;
};

// The operations of the outside fiscal integrator the window calls. Every failure comes
// back as an exception carrying the integrator's text.
class INFeIntegrator
{
public:
    virtual ~INFeIntegrator() = default;

    bool NaoExibeBarraDeCargaDasDLLs = false;
    bool Contingencia = false;
    bool Throwable = false;
    QString CacheFolder;
    bool DebugLog = false;
    QString IdKeyEmpresa;
    QString Valor_dhCont;
    QString Valor_xJust;
    QString EnderecoAutorizada;
    QString EnderecoCancelada;
    QString EnderecoInutilizada;
    bool PrintToDefaultPrinter = true;

    virtual void Start() = 0;
    virtual QString SetIdKeySistema(const QString &idKey) = 0;
    virtual void SetEnvironment(int ambiente, int impressao, int finalidade, int tipoEmissao) = 0;
    virtual void SetTipoNota(int tipo) = 0;
    virtual void SetNumeroCopias(int copias) = 0;
    virtual QString ConsultarSAT() = 0;
    virtual void ClearParams() = 0;
    virtual void AddParams(const QString &valor) = 0;
    virtual bool PreValidar() = 0;
    virtual TRetornoAutorizar Autorizar() = 0;
    virtual TRetornoAutorizar Verificar() = 0;
    virtual TRetornoEvento CancelarPorEvento(const QString &justificativa) = 0;
    virtual TRetornoEvento CartaDeCorrecao() = 0;
    virtual void Visualizar() = 0;
};

enum TNFe_Executar_v {
    obTransmitir_v, obImprimirDANFE_v, obCancelaNFe_v, obPreVisualizar_v, obVerificarNFe,
    obCartaCorrecaoNFe_v
};
enum TTipo_Geracao_NF_v { obNFe_v, obNFCe_v };
enum TTipo_Operacao_NF_v { obEntrada_v, obSaida_v, obCCe_V, obCCe_Saida_V };
enum TModulo_Emissao_Sistema_v { mVendaCupom_v, mNotaSaida_v, mCartaCorrecao_v };

// The emission window through the outside fiscal integrator: the integrator reads the
// document from the database and builds, signs, sends and stores it; the window configures
// it, hands it the document's identifier, calls one operation per job, shows the progress
// and leaves the results in its public fields.
class TfProgresso_NFe_NFCe_Vinco : public EmissionStepsWindow
{
    Q_OBJECT
public:
    explicit TfProgresso_NFe_NFCe_Vinco(QWidget *owner = nullptr);
    ~TfProgresso_NFe_NFCe_Vinco() override;

    // Makes the integrator of this machine; none ships for Linux, so by default there is
    // none (tests put a scripted one here).
    static std::function<std::unique_ptr<INFeIntegrator>()> CriarIntegrador;
    // Opens a stored PDF with the desktop's program (tests record it instead).
    static std::function<void(const QString &)> AbrirArquivo;

    TNFe_Executar_v NFe_Executar = obTransmitir_v;
    TTipo_Geracao_NF_v Tipo_Geracao_NF = obNFe_v;
    TTipo_Operacao_NF_v Tipo_Operacao_NF = obSaida_v;
    TModulo_Emissao_Sistema_v Modulo_Emissao_Sistema = mNotaSaida_v;
    QString sID_NumeroNF_Vinco;
    QString nIDCarta;
    int iTipoEmissao = 1;
    bool bSAT = false;
    QString sChaveAcessoNFe;
    bool bProcesso_Geracao_OK = false;
    int WS_cStat = 0;
    QString sRespostaSEFAZ;
    QString sWS_Protocolo;
    QString sNomeCaminhoArquivoXML;
    QString sCaminho_integracao_nfe, sNomeArquivoTxtGerado, sSituacao_NFe, sCaminhoXML;
    bool bExecutar_OnActivate_Form = true;
    // The PDF the last authorisation computed.
    QString sNomeCaminhoArquivoPDF;

    QTabWidget *paginas = nullptr;
    QWidget *pDadosCancelamento = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *EditJustificativa = nullptr;
    QWidget *PanelStatusWS = nullptr;
    QLabel *lbl_Ambiente = nullptr, *lbl_Status_Servico = nullptr, *lblStatus = nullptr;
    QLabel *lbl_Ambiente2 = nullptr, *lblStatus2 = nullptr;
    QPlainTextEdit *MemoRetornoWSObs = nullptr;
    QPushButton *bbDANFE = nullptr, *bbEnviarEmail = nullptr, *bbCancelarNFe = nullptr,
                *bbFechar = nullptr;

    INFeIntegrator *NFeIntegrator() const { return m_integrador.get(); }

    void FormActivate();
    void bbDANFEClick();
    void bbEnviarEmailClick();
    void bbCancelarNFeClick();
    void bbFecharClick();
    bool ValidarConfiguracao();
    bool ConfigurarIntegrador();
    void InformarDocumentoIntegrador(const QString &identificador);
    bool ValidarIntegrador();
    void AutorizarIntegrador(bool verificar = false);
    void VerificarIntegrador() { AutorizarIntegrador(true); }
    void PreVisualizarIntegrador();
    void PrepararCancelamentoIntegrador();
    void CancelarPorEventoIntegrador();
    void CartaDeCorrecaoIntegrador();
    void PrepararReimpressaoDANFE();
    void MostrarModelo();
    void DescricaoRetornoSEFAZ(int codigo, const QString &motivo = QString());

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void montarTela();
    void pausa(int ms);
    bool temConexao();
    bool exigirIntegrador();
    QString pastaModelo() const;
    void eventoIntegrador(bool carta);
    void abrirPdf(const QString &caminho);

    std::unique_ptr<INFeIntegrator> m_integrador;
};

extern TfProgresso_NFe_NFCe_Vinco *fProgresso_NFe_NFCe_Vinco;
