#pragma once

#include "fiscal/invoicing/emission/EmissionStepsWindow.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>

class BusyAnimation;
class ClientDataSet;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QWidget;
class TDAVeZivo;
class TTucaNFe;
class TTucaNFeDANFeRL;
class TTucaSAT;
class TTucaPosPrinter;
class TTucaSATExtratoESCPOS;
class TTucaSATExtratoFortes;
class TTucaNFeDANFeESCPOS;
class NotaFiscal;
struct TDest;

// The job one opening of the emission window runs.
enum TNFe_Executar {
    obTransmitir, obArquivoTxt, obImprimirDANFE, obCancelaNFe, obStatusWService,
    obPreVisualizarDANFE, obVerificarNFe_a, obCartaCorrecaoNFe, obInutilizarNFe,
    obInutilizarFaixaNfe, obTestar_SAT, obConsultarStatus, obEnviarSAT, obReimprimirSAT,
    obCancelar_SAT, obImprimirDANFECancel, obImprimirCCe
};
enum TModulo_Emissao_Sistema { mVendaCupom, mNotaSaida };
enum TTipo_Geracao_NF { obNFe, obNFCe };
enum TTipo_Operacao_NF { obEntrada, obSaida };
enum TIndicador_Pagamento { obVista, obPrazo, obOutras, obNenhum };
enum TNFe_Referencia { obSemReferencia, obOutraNFe, obModelo1A, obECF_COO, obProd_Rural };
enum TNFe_TipoEmissao {
    obteNormal, obteContingencia, obteSCAN, obteDPEC, obteFSDA, obteSVCAN, obteSVCRS,
    obteSVCSP, obteOffLine
};
enum TNFe_Finalidade { obNormal, obContingencia, obDevolucao, obAjuste, obComplementar };

// The in-process emission window: the sale and nota screens fill its public fields, show it
// modally, and it runs one fiscal job on its first activation (transmit, TXT, verify,
// cancel, correct, void, status...), showing its progress, and leaves the results in its
// public fields for the caller to read after it closes.
class TfProgresso_NFe_NFCe : public EmissionStepsWindow
{
    Q_OBJECT
public:
    explicit TfProgresso_NFe_NFCe(QWidget *owner = nullptr);
    ~TfProgresso_NFe_NFCe() override;

    // --- in ---------------------------------------------------------------------------------
    TNFe_Executar NFe_Executar = obTransmitir;
    TModulo_Emissao_Sistema Modulo_Emissao_Sistema = mNotaSaida;
    TTipo_Geracao_NF Tipo_Geracao_NF = obNFe;
    TTipo_Operacao_NF Tipo_Operacao_NF = obSaida;
    TIndicador_Pagamento Indicador_Pagamento = obVista;
    TNFe_Referencia NFe_Referencia = obSemReferencia;
    QString RefUF, RefAAMM, RefCNPJ, Refmodelo, Refserie, RefnNF, RefnNFe;
    TNFe_TipoEmissao NFe_TipoEmissao = obteNormal;
    TNFe_Finalidade NFe_Finalidade = obNormal;
    int iID_Nota_ou_Cupom = 0;
    int iID_Destinatario = 0;
    QString sNumNF;
    int iSerie = 0;
    QDateTime dtDataEntrada;
    QDateTime dtDataSaida;
    QString sCFOP;
    QString sCFOPCompleta;
    bool bCreditoICMS = false;
    QString sIncide_PIS_Confins;
    QString sCNPJ;

    // The recipient, loaded by the window itself before a job that builds a document.
    QString Dest_CNPJCPF, Dest_IE, Dest_ISUF, Dest_xNome, Dest_EnderDest_Fone,
        Dest_EnderDest_CEP, Dest_EnderDest_xLgr, Dest_EnderDest_nro, Dest_EnderDest_xCpl,
        Dest_EnderDest_xBairro, Dest_EnderDest_cMun, Dest_EnderDest_xMun, Dest_EnderDest_UF,
        Dest_EnderDest_cPais, Dest_EnderDest_xPais, Dest_email, Dest_PessaoFJ;
    // The nota marks the purchase for the recipient's own use or consumption: a contributor
    // buying so is a final consumer.
    bool Dest_UsoConsumo = false;

    // Document totals as decimal text.
    QString Total_ICMSTot_vBC, Total_ICMSTot_vICMS, Total_ICMSTot_vBCST, Total_ICMSTot_vST,
        Total_ICMSTot_vProd, Total_ICMSTot_vFrete, Total_ICMSTot_vSeg, Total_ICMSTot_vDesc,
        Total_ICMSTot_vII, Total_ICMSTot_vIPI, Total_ICMSTot_vPIS, Total_ICMSTot_vCOFINS,
        Total_ICMSTot_vOutro, Total_ICMSTot_vNF;
    double Total_Desc_Geral = 0;
    double Total_Desc_Global = 0;
    double Total_Acresc_Geral = 0;
    double Total_Acresc_Global = 0;

    QString Transp_Possui_Transp, Transp_Transporta_CNPJCPF, Transp_Transporta_xNome,
        Transp_Transporta_IE, Transp_Transporta_xEnder, Transp_Transporta_xMun,
        Transp_Transporta_UF, Transp_veicTransp_placa, Transp_veicTransp_UF,
        Transp_veicTransp_RNTC;
    int Volume_Quantidade = 0;
    QString Volume_Especie, Volume_Marca, Volume_Numeracao;
    double Volume_Peso_Bruto = 0;
    double Volume_Peso_Liquido = 0;
    int Modalidade_Frete = 9;
    QString InfAdic_infCpl, InfAdic_infAdFisco;
    QString exporta_UFembarq, exporta_xLocEmbarq;

    // Instalments, payments, import declarations and their additions, owned by the window.
    ClientDataSet *cdsCobranca = nullptr;
    ClientDataSet *cdsPagamentos = nullptr;
    ClientDataSet *cdsDecImportacao = nullptr;
    ClientDataSet *cdsAdicao = nullptr;

    QString sChaveAcessoNFe;
    int nIDCarta = 0;
    QString sIDCarta;
    int nNFInicial = 0;
    int nInicialFinal = 0;
    QString sCaminho_integracao_nfe;
    bool bUsarVinco_DLL = false;
    bool bSAT = false;
    QString sSituacao_NFe, SerieCertificado, sID_NumeroNF_Vinco;

    // --- out --------------------------------------------------------------------------------
    QString sNomeArquivoTxtGerado;
    QString sNomeCaminhoArquivoXML;
    // The authority's proof (procEventoNFe) of the cancellation the job sent or found by a
    // query; empty when it found none.
    QString sProvaCancelamento;
    bool bProcesso_Geracao_OK = false;
    int WS_cStat = 0;
    QString sRespostaSEFAZ;
    QString sWS_Protocolo;
    bool bAbortarLote = false;

    // --- work -------------------------------------------------------------------------------
    QString sCaminhoXML;
    bool bExecutar_OnActivate_Form = true;

    // An NF-e in contingency is sent to the contingency service (SVC) that serves the issuer's
    // state: this emission type (SVC-AN or SVC-RS) for the field NFe_TipoEmissao.
    static TNFe_TipoEmissao ContingenciaDoEmissor();
    // That emission type as its code (tpEmis 6 or 7), as the outside integrator is given it.
    static int CodigoContingenciaDoEmissor();
    // The state whose authoriser serves the issuer (the web-service state, else its own).
    static QString ufDoAutorizador();
    // Reads the issuer's certificate beside the user's work, for the emission to come (a
    // screen that emits calls it when it shows): the first signature of the process then
    // finds it read. A certificate or password that fails is told by the emission, not here.
    static void PrepararCertificadoDoEmissor();
    // Whether that state takes an NFC-e issued off-line (a state that registers the NFC-e of a
    // contingency beforehand, EPEC, as its authoriser publishes, refuses it).
    static bool contingenciaOffLineAceita();
    // Whether a document of the issuer of this model, series and number was sent to the
    // authority and not refused outright: it may be authorised, so the number is spent and
    // the one who holds it must not take another.
    static bool NumeroJaEnviado(int modelo, int serie, qint64 numero);

    TTucaNFe &TucaNFe() const { return *m_nfe; }
    // The DANFE, event and voiding prints of the NF-e component.
    TTucaNFeDANFeRL &TucaNFeDANFeRL1() const { return *m_danfe; }
    TDAVeZivo &DAVeZivo() const { return *m_mail; }
    TTucaSAT &TucaSAT() const { return *m_sat; }
    // The CF-e receipts: the report one the SAT component uses by design, and the thermal one
    // on the workstation's receipt printer.
    TTucaSATExtratoFortes &TucaSATExtratoFortes1() const { return *m_extratoFortes; }
    TTucaSATExtratoESCPOS &TucaSATExtratoESCPOS1() const { return *m_extratoEscPos; }
    TTucaPosPrinter &TucaPosPrinter1() const { return *m_posPrinter; }
    // The NFC-e's DANFCe, on the same receipt printer.
    TTucaNFeDANFeESCPOS &TucaNFeDANFeESCPOS1() const { return *m_danfce; }

    // --- controls ---------------------------------------------------------------------------
    QStackedWidget *paginas = nullptr;
    QWidget *tbsProcessos = nullptr;
    QWidget *tbsStatus = nullptr;
    QLabel *ImageNFe_Danfe = nullptr, *imageNFCe_Danfe = nullptr, *ImageNFe_txt = nullptr;
    QWidget *pDadosCancelamento = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *EditJustificativa = nullptr;
    QLabel *lblCaminhoSaldoTxt = nullptr;
    QPlainTextEdit *MemoInfo = nullptr;
    QWidget *PanelStatusWS = nullptr;
    QLabel *Label1 = nullptr, *lbl_Ambiente = nullptr, *lbl_Status_Servico = nullptr,
           *lblStatus = nullptr;
    QPushButton *bbFechar = nullptr, *bbDANFE = nullptr, *bbEnviarEmail = nullptr,
                *bbCancelarNFe = nullptr, *btnAbortar = nullptr, *btnInutilizar = nullptr;
    QLabel *verAplic = nullptr, *cStat = nullptr, *xMotivo = nullptr, *cUF = nullptr,
           *dhRecbto = nullptr, *tMed = nullptr, *dhRetorno = nullptr;
    QPlainTextEdit *MemoRetornoWSObs = nullptr;
    QLabel *lbl_Ambiente2 = nullptr, *lbl_Status_Servico2 = nullptr, *lblStatus2 = nullptr,
           *img_Status_WS_OK = nullptr, *img_Status_WS_Nao = nullptr;
    BusyAnimation *JvGIFAnimatorStatus = nullptr;
    QPushButton *BitBtn1 = nullptr;

    // --- handlers and jobs ------------------------------------------------------------------
    void FormActivate();
    void bbFecharClick();
    void btnAbortarClick();
    void bbDANFEClick();
    void bbEnviarEmailClick();
    void TucaNFeStatusChange();

    void ConfigurarNFe();
    bool PreencherDestinatario();
    bool SelecionarItens();
    bool ValidarDados();
    bool PreencherNFeTuca();
    bool PreencherNFCeTuca();
    void TransmitirNFe();
    void TransmitirNFCe();
    void VerificarNFe();
    void PreVisualizarDANFE();
    void GerarArquivoTXTTuca();
    bool ConsultarStatusServico();
    void ExecutarStatusServico();
    void EnviarEmailNFe();
    void PrepararReimpressao();
    void PrepararCancelamento();
    void bbCancelarNFeClick();
    void CancelarNFe();
    void EnviarCCe();
    void PrepararInutilizacao();
    void btnInutilizarClick();
    void InutilizarNFe();
    void InutilizarFaixa();
    void EnviarEmailEvento(bool cancelamento, const QString &arquivoEvento);
    // The status code's text on the answer rows; the authority's reason (when given) tells a
    // code the status table lacks.
    void DescricaoRetornoSEFAZ(int codigo, const QString &motivo = QString());

    // SAT jobs (the counter's CF-e through the workstation's SAT device).
    void ConfigurarSAT();
    bool TestarSAT();
    void ConsultarStatusSAT();
    void EnviarSAT();
    void EmitirCFeSAT();
    void ReimprimirSAT();
    void CancelarSAT();
    void ConfigurarImpressoraSAT();
    // Where a registered CF-e is kept: the sales folder, the month of the key (its
    // characters 3 to 6, "AAMM"), "AD" + the key's 44 digits + ".xml".
    QString CaminhoCFeSAT(const QString &chave) const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void montarTela();
    void criarTabelasEmMemoria();
    void falhaDoPasso(const QStringList &linhasMemo);
    // The authority's own rules over the filled document, before it is signed: a document it
    // would refuse stops here with every reason, each item's naming the item.
    void validarRegrasDeNegocio(bool nfce);
    bool abrirDocumento(bool nfce);
    // The document being validated is an NFC-e: its consumer is checked as the NFC-e's.
    bool m_validandoNFCe = false;
    // The job's NF-e read and filled afresh; a document that cannot be read fails the
    // validation step and ends the job. `repintar` lets the window repaint in between.
    void prepararNFe(bool repintar);
    // The authority's service answering before an event or a voiding is sent; stops (told)
    // otherwise.
    bool verificarConexaoDaVista();
    // The company's certificate opened before the authority is called: stops (telling the user
    // where it is set) when it is missing or cannot be opened.
    void conferirCertificado();
    // Stops the job on a document that cannot go, saying why (and how to set it right) in the
    // window and in a message; nothing is signed nor sent.
    [[noreturn]] void recusarDocumento(const QString &problema, const QString &comoResolver = {});
    // Whether the authority's status service answers that it is running: the certificate is
    // checked first; otherwise `semResposta` gets what the user is told.
    bool sefazResponde(QString *semResposta);
    // Why the authority gave no answer (no Internet, or no answer from it), with the address
    // called, the environment and where the service's settings are made.
    QString semRespostaDaSefaz(const QString &erro, bool internet) const;
    // The Internet probe of the workstation: the address of [Internet] TesteConexao in
    // ConfigCaminhos.ini, or the authorities' national portal.
    static bool internetDisponivel();
    void prepararVistaDeEvento();
    void inutilizar(int inicial, int final);
    void configurarEmail();
    // The lines of a mail to the recipient: a heading when given (the event mails), the
    // company, its name and the document's key, then the company's own text.
    QStringList corpoDoEmail(const QString &titulo, const QString &chave) const;
    void gravarAutorizada(const QString &chave, NotaFiscal &nota);
    QString pastaAutorizada() const;
    QString chaveDoBox() const;
    void preencherCabecalho(NotaFiscal &nota, bool nfce);
    // The NFC-e's consumer from the recipient fields.
    void preencherConsumidor(TDest &d, bool estrangeiro);
    void preencherItens(NotaFiscal &nota, bool nfce);
    void pausa(int ms);
    // Loads the authorised document and one event file, prints the event and writes its PDF
    // into the folder; the PDF's name.
    QString imprimirEvento(const QString &chave, const QString &arquivoEvento, const QString &pastaPDF,
                           bool imprimir);
    void criarSAT();
    void imprimirExtratoSAT();
    void configurarImpressoraTermica();
    void imprimirDANFCe();
    void lerRespostaServidor(const QJsonObject &resposta);
    // The random code of the document's access key kept with the sale or the nota: the kept
    // one while the authorities accept it for the number, else a new one, kept at once.
    int codigoNumerico(qint64 numero);
    // An NFC-e signed in off-line contingency and not yet transmitted, of this number and
    // series: its file, or empty.
    QString contingenciaPendente() const;
    // The files of a folder named by an access key of the issuer's document of this model,
    // series and number.
    static QStringList arquivosDoNumero(const QString &pasta, int modelo, int serie,
                                        qint64 numero);
    QString pastaContingencia() const;
    // Keeps a copy of each version of a document sent, named by key and digest, so that the
    // very document the authority authorised is found again after a lost answer.
    void guardarEnviada(const NotaFiscal &nota);
    // After 204 or 539 for a document this program sent: the authorisation it already has,
    // with its first protocol, becomes the result. False when there is none to take.
    bool recuperarAutorizacao();
    // A document of this number already sent whose verdict never came back (under this key
    // or another: another month, code or emission type): the authority is asked about each
    // key before anything is sent again, and its authorisation or denial becomes the result.
    // False when it holds none (or cannot be asked): send.
    bool consultarAntesDeEnviar();
    // The authority's verdict on the key, taken when it is about a version this program sent
    // (that version, with its protocol, becomes the document). False otherwise.
    bool confirmarPelaConsulta(const QString &chave);
    // After a cancellation answered 573 ("Duplicidade de evento"): whether the document's
    // situation shows the cancellation registered (by an answer this workstation never
    // recorded, or by another workstation); then it is the result (101, or the situation's own
    // code of a cancelled document) with the cancellation's protocol.
    bool cancelamentoPelaConsulta(const QString &chave);
    // The kept copy of a version sent of the key (any version when the digest is empty).
    QString copiaEnviada(const QString &chave, const QString &digestHex) const;
    QString pastaEnviadas() const;
    // A version the authority refused outright holds nothing there: its copy goes, so that
    // the next sending asks nothing first.
    void esquecerEnviadaRecusada();
    // The authority's verdict on the document sent: its protocol's code (and reason), or, when
    // no protocol reached the document (a synchronous refusal, a batch refused whole), the
    // sending's own answer. 0 when nothing was answered.
    int codigoDoEnvio(QString *motivo = nullptr) const;
    // That verdict into the result fields, so that the caller keeps a refusal's code and reason.
    void guardarRecusa();
    // Use denied: the number is spent and the document, kept with its protocol in the
    // denied folder, is no invoice. The user is told why; nothing is printed or mailed, and
    // the job ends there.
    [[noreturn]] void registrarDenegacao(NotaFiscal &nota, bool nfce);
    void concluirNFCe(bool contingencia);
    // The component set for the NFC-e: model 65, layout 4.00 and the issuer's CSC, which
    // must be known (the QR code is signed with it).
    void configurarModeloNFCe();

    std::unique_ptr<TTucaNFe> m_nfe;
    std::unique_ptr<TTucaNFeDANFeRL> m_danfe;
    std::unique_ptr<TDAVeZivo> m_mail;
    std::unique_ptr<TTucaSAT> m_sat;
    std::unique_ptr<TTucaPosPrinter> m_posPrinter;
    std::unique_ptr<TTucaSATExtratoFortes> m_extratoFortes;
    std::unique_ptr<TTucaSATExtratoESCPOS> m_extratoEscPos;
    std::unique_ptr<TTucaNFeDANFeESCPOS> m_danfce;
};

// The window a caller creates, shows and frees (the correction-letter job repaints it here).
extern TfProgresso_NFe_NFCe *fProgresso_NFe_NFCe;
