#pragma once

#include "dfe/model/Gerador.h"
#include "platform/Exceptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class TConfiguracoes;
class TTucaDFe;

// The base of every conversation with a tax-authority web service. One run (Executar) takes
// fixed steps: find the endpoint and the service's namespace and action, build the message
// and the SOAP 1.2 envelope, keep a copy of the request, post it (through the host's
// transport, the payment integrator or the component's HTTPS transport, retrying while the
// host asks), read the answer, keep a copy of it. Every failure after the message was built
// becomes the component's exception with the conversation's own text in front. Subclasses
// fill in the service's steps.
//
// Texts are held as text; the request goes out and the answer comes in as UTF-8 bytes.
class TDFeWebService
{
public:
    explicit TDFeWebService(TTucaDFe *AOwner);
    virtual ~TDFeWebService();
    TDFeWebService(const TDFeWebService &) = delete;
    TDFeWebService &operator=(const TDFeWebService &) = delete;

    // Empties the request and the answer (and the integrator's command, when one is linked).
    virtual void Clear();
    // Runs one conversation; true when the answer was judged a success.
    virtual bool Executar();
    // The writer options of the configuration (alert format, accents, blanks, indentation,
    // line-break text), and its time-zone setting for every writer.
    void AplicarOpcoesGerador(TGeradorOpcoes &Opcoes) const;
    // The run-time class name that the messages name ("TNFeStatusServico").
    virtual QString NomeClasse() const;

    // Where an outcome is shown to the user when the settings ask for it (Visualizar) and the
    // host's log did not take it. This layer shows no window: the screens set it to the
    // program's message box. Answers the previous one.
    using Visualizador = std::function<void(const QString &)>;
    static Visualizador SetVisualizador(Visualizador mostrar);

    QString SoapVersion() const { return FPSoapVersion; }
    QString SoapEnvelopeAtributtes() const { return FPSoapEnvelopeAtributtes; }
    QString HeaderElement() const { return FPHeaderElement; }
    QString BodyElement() const { return FPBodyElement; }
    QString Servico() const { return FPServico; }
    QString SoapAction() const { return FPSoapAction; }
    QString MimeType() const { return FPMimeType; }
    QString URL() const { return FPURL; }
    QString VersaoServico() const { return FPVersaoServico; }
    QString CabMsg() const { return FPCabMsg; }
    QString DadosMsg() const { return FPDadosMsg; }
    QString EnvelopeSoap() const { return FPEnvelopeSoap; }
    // The answer's bytes as received.
    QByteArray RetornoWS() const { return FPRetornoWS; }
    QString RetWS() const { return FPRetWS; }
    QString Msg() const { return FPMsg; }
    QString ArqEnv() const { return FPArqEnv; }
    QString ArqResp() const { return FPArqResp; }

protected:
    virtual void FazerLog(const QString &Msg, bool Exibir);
    virtual void GerarException(const QString &Msg, const Error *E = nullptr);
    virtual void InicializarServico();
    virtual void DefinirServicoEAction();
    virtual void DefinirURL();
    virtual void DefinirDadosMsg();
    virtual void DefinirParamsIntegrador();
    virtual void DefinirEnvelopeSoap();
    virtual void SalvarEnvio();
    virtual void EnviarDados();
    virtual bool TratarResposta();
    virtual void SalvarResposta();
    virtual void FinalizarServico();
    virtual void VerificarRetorno();
    virtual QString GetUrlWsd();
    virtual void AssinarMensagem(const QString &AXML, const QString &docElement,
                                 const QString &infElement, const QString &MsgErro,
                                 const QString &SignatureNode = QString(),
                                 const QString &SelectionNamespaces = QString(),
                                 const QString &IdSignature = QString());
    virtual QString GerarMsgLog();
    virtual QString GerarMsgErro(const Error &E);
    virtual QString GerarCabecalhoSoap();
    virtual QString GerarVersaoDadosSoap();
    virtual QString GerarUFSoap();
    virtual QString GerarPrefixoArquivo();

    // The answer handling every conversation shares. The first of the elements found in
    // the answer (letter case ignored, from "<name" through the next "/name>") becomes
    // RetWS; then VerificarRetorno.
    void LocalizarRetorno(const QStringList &Elementos);
    // RetWS with its character entities and the named entities of the Portuguese accented
    // letters replaced, for the readers.
    QString RetornoDecodificado() const;

    QString FPSoapVersion;
    QString FPSoapEnvelopeAtributtes;
    QString FPHeaderElement;
    QString FPBodyElement;
    QString FPCabMsg;
    QString FPDadosMsg;
    QString FPEnvelopeSoap;
    QByteArray FPRetornoWS;
    QString FPRetWS;
    QString FPMsg;
    QString FPURL;
    QString FPVersaoServico;
    TConfiguracoes &FPConfiguracoes;
    TTucaDFe *FPDFeOwner;
    QString FPArqEnv;
    QString FPArqResp;
    QString FPServico;
    QString FPSoapAction;
    QString FPMimeType;

private:
    void falhaNaoImplementada(const char *operacao);
    void transmitir(const QByteArray &envio, int &codigoHTTP, int &codigoInterno);
};

// Replaces the XML character entities and the named entities of the Portuguese accented
// letters in an answer.
QString DecodificarEntidadesResposta(const QString &texto);
