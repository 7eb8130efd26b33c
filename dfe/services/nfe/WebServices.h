#pragma once

#include "dfe/services/dfe/DFeWebService.h"
#include "dfe/services/messages/AdmCSCNFCe.h"
#include "dfe/services/messages/ConsCad.h"
#include "dfe/services/messages/ConsReciDFe.h"
#include "dfe/services/messages/ConsSitNFe.h"
#include "dfe/services/messages/ConsStatServ.h"
#include "dfe/services/messages/DistDFeInt.h"
#include "dfe/services/messages/RetEnvNFe.h"
#include "dfe/services/messages/RetEventoNFe.h"
#include "dfe/services/nfe/TucaNFe.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>

class NotaFiscal;
class TConfiguracoesNFe;
class TNotasFiscais;

// The protocol of one document as an answer gives it.
struct TProtocoloNFe
{
    TpcnTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    QString chNFe;
    QDateTime dhRecbto;
    QString nProt;
    QString digVal;
    int cStat = 0;
    QString xMotivo;
};

// What every NF-e conversation shares: the layout and its endpoint, the component status
// while it runs, the layout-4.00 envelope without header, and the TLS choice and header
// element put back at the end.
class TNFeWebService : public TDFeWebService
{
public:
    explicit TNFeWebService(TTucaNFe *AOwner);
    void Clear() override;

    TStatusTucaNFe Status() const { return FPStatus; }
    TLayOut Layout() const { return FPLayout; }

protected:
    void InicializarServico() override;
    void DefinirURL() override;
    void DefinirParamsIntegrador() override;
    QString GerarVersaoDadosSoap() override;
    void EnviarDados() override;
    void FinalizarServico() override;

    // Sets the service namespace and action; a layout-4.00 value the address table gave
    // stays.
    void definirServico(double versao, const QString &servico, const QString &acao);
    // The endpoint, namespace, action and version text of the layout at an authority.
    void lerServico(const QString &modelo, const QString &autorizador,
                    TpcnTipoAmbiente ambiente, double versao);
    void definirMetodoIntegrador(const QString &metodo);
    // The configured layout version goes to the integrator as versaoDados.
    void informarVersaoDadosAoIntegrador();
    // The batch conversations (sending, polling, receipt query) follow the first loaded
    // document: its layout version, which also decides the SOAP header, and its model and
    // state for the authority and layout (authorisation or the older reception) it goes to.
    void inicializarServicoDoLote(const TNotasFiscais &notas, TpcnVersaoDF &versaoDF);
    void definirURLDoLote(const TNotasFiscais &notas, TpcnVersaoDF versaoDF,
                          TLayOut autorizacao, TLayOut recepcao, TpcnTipoAmbiente &tpAmb);
    // The service and action of a receipt query, and its answer read into a new object.
    void definirServicoDoRecibo(TpcnVersaoDF versaoDF);
    void lerRetornoDoRecibo(std::unique_ptr<TRetConsReciDFe> &retorno);
    // Applies an authorisation protocol to a loaded document: digest check, protocol data,
    // the nfeProc of an authorised document and its file.
    void AplicarProtocolo(NotaFiscal &nota, const TProtocoloNFe &protocolo,
                          const QString &xmlProtocolo);
    // Writes the document's XML again where it was loaded from or saved, and under its
    // standard name.
    void RegravarNota(NotaFiscal &nota);
    QString codigoAmbiente(TpcnTipoAmbiente ambiente) const;
    static QString dataHoraLog(const QDateTime &valor);

    TSSLType FOldSSLType = LT_all;
    QString FOldHeaderElement;
    TStatusTucaNFe FPStatus = stIdle;
    TLayOut FPLayout = LayNfeStatusServico;
    TConfiguracoesNFe &FPConfiguracoesNFe;
    TTucaNFe *FPNFe;
};

class TNFeStatusServico : public TNFeWebService
{
public:
    explicit TNFeStatusServico(TTucaNFe *AOwner);
    void Clear() override;

    QString versao, verAplic, xMotivo, xObs;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    int cStat = 0;
    int cUF = 0;
    QDateTime dhRecbto, dhRetorno;
    int TMed = 0;

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    void DefinirParamsIntegrador() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarMsgErro(const Error &E) override;
};

class TNFeRecepcao : public TNFeWebService
{
public:
    TNFeRecepcao(TTucaNFe *AOwner, TNotasFiscais &ANotasFiscais);
    void Clear() override;
    // False, without posting, for a batch above 500 KB even when the host handled the error.
    bool Executar() override;

    QString Lote() const { return FLote.trimmed(); }
    void SetLote(const QString &value) { FLote = value; }
    QString Recibo() const { return FRecibo.trimmed(); }
    bool Sincrono = false;
    bool Zipado = false;
    QString versao, verAplic, xMotivo;
    TpcnTipoAmbiente TpAmb = taHomologacao;
    int cStat = 0;
    int cUF = 0;
    QDateTime dhRecbto;
    int TMed = 0;

protected:
    void InicializarServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    void DefinirParamsIntegrador() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarPrefixoArquivo() override;

private:
    bool leituraAssincrona() const;

    TNotasFiscais &FNotasFiscais;
    TpcnVersaoDF FVersaoDF = ve400;
    QString FLote;
    QString FRecibo;
    QString FchNFe;
    std::unique_ptr<TRetConsSitNFe> FNFeRetornoSincrono;
    std::unique_ptr<TretEnvNFe> FNFeRetorno;
};

// Asks for the result of an asynchronous batch until it is processed and applies the
// protocols to the loaded documents.
class TNFeRetRecepcao : public TNFeWebService
{
public:
    TNFeRetRecepcao(TTucaNFe *AOwner, TNotasFiscais &ANotasFiscais);
    void Clear() override;
    bool Executar() override;

    QString Recibo() const { return FRecibo.trimmed(); }
    void SetRecibo(const QString &value) { FRecibo = value; }
    QString Protocolo, ChaveNFe;
    QString versao, verAplic, xMotivo, xMsg;
    TpcnTipoAmbiente TpAmb = taHomologacao;
    int cStat = 0;
    int cUF = 0;
    int cMsg = 0;
    TRetConsReciDFe &NFeRetorno() const { return *FNFeRetorno; }

protected:
    void InicializarServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    void DefinirParamsIntegrador() override;
    bool TratarResposta() override;
    void FinalizarServico() override;
    QString GerarMsgLog() override;
    QString GerarPrefixoArquivo() override;

private:
    bool processarProtocolos();

    TNotasFiscais &FNotasFiscais;
    TpcnVersaoDF FVersaoDF = ve400;
    QString FRecibo;
    std::unique_ptr<TRetConsReciDFe> FNFeRetorno;
};

// One query of a batch receipt; the documents are left as they are.
class TNFeRecibo : public TNFeWebService
{
public:
    TNFeRecibo(TTucaNFe *AOwner, TNotasFiscais &ANotasFiscais);
    void Clear() override;

    QString Recibo;
    QString versao, verAplic, xMotivo, xMsg;
    TpcnTipoAmbiente TpAmb = taHomologacao;
    int cStat = 0;
    int cUF = 0;
    int cMsg = 0;
    TRetConsReciDFe &NFeRetorno() const { return *FNFeRetorno; }

protected:
    void InicializarServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    void DefinirParamsIntegrador() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;

private:
    TNotasFiscais &FNotasFiscais;
    TpcnVersaoDF FVersaoDF = ve400;
    std::unique_ptr<TRetConsReciDFe> FNFeRetorno;
};

// The situation of one document by its access key; brings a loaded document up to date.
class TNFeConsulta : public TNFeWebService
{
public:
    TNFeConsulta(TTucaNFe *AOwner, TNotasFiscais &ANotasFiscais);
    void Clear() override;

    QString NFeChave() const { return FNFeChave; }
    // The digits of a valid access key; anything else raises.
    void SetNFeChave(const QString &AValue);
    QString Protocolo, XMotivo, versao, verAplic;
    QDateTime DhRecbto;
    TpcnTipoAmbiente TpAmb = taHomologacao;
    int cStat = 0;
    int cUF = 0;
    // The document with its events (NFeDFe) when the answer carried events.
    QString RetNFeDFe;
    TProcNFe protNFe;
    TRetCancNFe retCancNFe;
    TRetEventoNFeCollection procEventoNFe;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    void DefinirParamsIntegrador() override;
    QString GerarUFSoap() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarPrefixoArquivo() override;

private:
    TNotasFiscais &FNotasFiscais;
    QString FNFeChave;
    int FcUFChave = 0;
};

// Voids a range of numbers never used, signs the request and keeps the voiding proof.
class TNFeInutilizacao : public TNFeWebService
{
public:
    explicit TNFeInutilizacao(TTucaNFe *AOwner);
    void Clear() override;

    QString ID, Protocolo, CNPJ;
    int Modelo = 0, Serie = 0, Ano = 0, NumeroInicial = 0, NumeroFinal = 0;
    QString Justificativa() const { return FJustificativa; }
    void SetJustificativa(const QString &AValue);
    QString versao, verAplic, xMotivo;
    TpcnTipoAmbiente TpAmb = taHomologacao;
    int cStat = 0;
    int cUF = 0;
    QDateTime dhRecbto;
    QString NomeArquivo;
    QString XML_ProcInutNFe;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    void DefinirParamsIntegrador() override;
    void SalvarEnvio() override;
    void SalvarResposta() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarPrefixoArquivo() override;

private:
    QString pastaInutilizacao();

    QString FJustificativa;
};

// The taxpayer registry of a state.
class TNFeConsultaCadastro : public TNFeWebService
{
public:
    explicit TNFeConsultaCadastro(TTucaNFe *AOwner);
    void Clear() override;

    QString UF;
    QString IE() const { return FIE; }
    QString CNPJ() const { return FCNPJ; }
    QString CPF() const { return FCPF; }
    // Setting one of the three to a value empties the other two.
    void SetIE(const QString &AValue);
    void SetCNPJ(const QString &AValue);
    void SetCPF(const QString &AValue);
    QString versao, verAplic, xMotivo;
    int cStat = 0;
    int cUF = 0;
    QDateTime DhCons;
    TRetConsCad &RetConsCad() const { return *FRetConsCad; }

protected:
    void InicializarServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    void DefinirParamsIntegrador() override;
    QString GerarUFSoap() override;
    bool TratarResposta() override;
    void FinalizarServico() override;
    QString GerarMsgLog() override;

private:
    bool corpoMT() const;

    QString FIE, FCNPJ, FCPF;
    QString FOldBodyElement;
    std::unique_ptr<TRetConsCad> FRetConsCad;
};

// A batch of events (cancellation, correction letter, manifestation, EPEC...), each event
// signed on its own; the results and proofs go back into the component's event batch.
class TNFeEnvEvento : public TNFeWebService
{
public:
    TNFeEnvEvento(TTucaNFe *AOwner, TEventoNFe &AEvento);
    void Clear() override;

    int idLote = 0;
    int cStat = 0;
    QString xMotivo;
    TpcnTipoAmbiente TpAmb = taHomologacao;
    TRetEventoNFe &EventoRetorno() const { return *FEventoRetorno; }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    void DefinirParamsIntegrador() override;
    void SalvarEnvio() override;
    void SalvarResposta() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarPrefixoArquivo() override;

private:
    QString pastaEventos();

    TEventoNFe &FEvento;
    QString FCNPJ;
    std::unique_ptr<TRetEventoNFe> FEventoRetorno;
};

class TAdministrarCSCNFCe : public TNFeWebService
{
public:
    explicit TAdministrarCSCNFCe(TTucaNFe *AOwner);
    void Clear() override;

    QString RaizCNPJ;
    TpcnIndOperacao indOP = ioConsultaCSC;
    int idCsc = 0;
    QString codigoCsc;
    TRetAdmCSCNFCe &retAdmCSCNFCe() const { return *FretAdmCSCNFCe; }

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarMsgErro(const Error &E) override;

private:
    std::unique_ptr<TRetAdmCSCNFCe> FretAdmCSCNFCe;
};

// The documents addressed to a taxpayer, kept as files named from their keys.
class TDistribuicaoDFe : public TNFeWebService
{
public:
    explicit TDistribuicaoDFe(TTucaNFe *AOwner);
    void Clear() override;

    int cUFAutor = 0;
    QString CNPJCPF, ultNSU, NSU, chNFe;
    QString NomeArq() const { return FNomeArq; }
    const QStringList &ListaArqs() const { return FListaArqs; }
    TRetDistDFeInt &retDistDFeInt() const { return *FretDistDFeInt; }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarMsgErro(const Error &E) override;

private:
    QString FNomeArq;
    QStringList FListaArqs;
    std::unique_ptr<TRetDistDFeInt> FretDistDFeInt;
};

// Sends a message the caller built to an address the caller gives.
class TNFeEnvioWebService : public TNFeWebService
{
public:
    explicit TNFeEnvioWebService(TTucaNFe *AOwner);
    void Clear() override;

    QString XMLEnvio, URLEnvio, SoapActionEnvio;
    QString Versao() const { return FVersao; }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    QString GerarVersaoDadosSoap() override;
    bool TratarResposta() override;
    QString GerarMsgErro(const Error &E) override;

private:
    QString FVersao;
};

// The conversations of the NF-e component, one object per service.
class TWebServices
{
public:
    explicit TWebServices(TTucaNFe *AOwner);
    ~TWebServices();

    // Sends the batch and, when the authority answers with a receipt, polls it.
    bool Envia(const QString &ALote, bool ASincrono = false, bool AZipado = false);
    bool Envia(qint64 ALote, bool ASincrono = false, bool AZipado = false);
    void Inutiliza(const QString &ACNPJ, const QString &AJustificativa, int Ano, int Modelo,
                   int Serie, int NumeroInicial, int NumeroFinal);

    // The pause of the receipt polling, in milliseconds (a sleep unless a test replaces it).
    std::function<void(uint)> Aguardar;

    TTucaNFe *TucaNFe;
    std::unique_ptr<TNFeStatusServico> StatusServico;
    std::unique_ptr<TNFeRecepcao> Enviar;
    std::unique_ptr<TNFeRetRecepcao> Retorno;
    std::unique_ptr<TNFeRecibo> Recibo;
    std::unique_ptr<TNFeConsulta> Consulta;
    std::unique_ptr<TNFeInutilizacao> Inutilizacao;
    std::unique_ptr<TNFeConsultaCadastro> ConsultaCadastro;
    std::unique_ptr<TNFeEnvEvento> EnvEvento;
    std::unique_ptr<TAdministrarCSCNFCe> AdministrarCSCNFCe;
    std::unique_ptr<TDistribuicaoDFe> DistribuicaoDFe;
    std::unique_ptr<TNFeEnvioWebService> EnvioWebService;
};
