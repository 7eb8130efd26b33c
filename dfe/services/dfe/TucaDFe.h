#pragma once

#include "dfe/services/dfe/Configuracoes.h"
#include "dfe/services/integrator/ZODAvOvevivadud.h"
#include "dfe/services/security/DFeSSL.h"
#include "platform/net/DAVeZivo.h"
#include "platform/os/IniFile.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QIODevice;
class Error;

// Host log handler: receives every log line; setting Tratado marks an error as handled.
using TTucaGravarLog = std::function<void(const QString &ALogLine, bool &Tratado)>;
// Host transport that replaces the built-in HTTPS post.
using TTucaDFeOnTransmit = std::function<void(
    const QByteArray &Dados, const QString &URL, const QString &SoapAction,
    const QString &MimeType, QByteArray &Resposta, int &HTTPResultCode,
    int &InternalErrorCode)>;
// Host callback on a failed post; may ask for another attempt or mark the failure handled.
using TTucaDFeOnTransmitError = std::function<void(
    int HttpError, int InternalError, const QString &URL, const QByteArray &DadosEnviados,
    const QString &SoapAction, bool &Retentar, bool &Tratado)>;

// The base of the fiscal document components. It owns the configuration and the security
// facade, keeps the links to an e-mail sender and to the payment integrator, holds the
// service address table, and offers what every conversation needs: logging through the
// host, raising the component's exception, writing XML files, e-mailing documents, and
// finding the endpoint, version, namespace, SOAP action and schema file of a service.
class TTucaDFe : public QObject
{
public:
    explicit TTucaDFe(QObject *AOwner = nullptr);
    ~TTucaDFe() override;

    // Passes the line to the host's log handler; Tratado tells whether the host handled it.
    void FazerLog(const QString &Msg, bool &Tratado);
    void FazerLog(const QString &Msg);
    // Logs "ERRO: " and the text (Msg, plus CR LF and the message of E when given) and
    // raises ETucaDFeException with the text, unless the log handler marked it handled.
    void GerarException(const QString &Msg, const Error *E = nullptr);

    // Writes one XML file as UTF-8 with its declaration, into the folder of NomeArquivo,
    // else aPath, else the configured PathSalvar. ConteudoEhUTF8: the text holds UTF-8
    // bytes, one per character. False (after the error was logged) when the host handled
    // a failure; otherwise a failure raises.
    bool Gravar(const QString &NomeArquivo, const QString &ConteudoXML,
                const QString &aPath = QString(), bool ConteudoEhUTF8 = false);

    // Sends one e-mail through the linked sender; raises when none is linked.
    virtual void EnviarEmail(const QString &sPara, const QString &sAssunto,
                             const QStringList &sMensagem = QStringList(),
                             const QStringList &sCC = QStringList(),
                             const QStringList &Anexos = QStringList(),
                             QIODevice *StreamNFe = nullptr, const QString &NomeArq = QString(),
                             const QStringList &sReplyTo = QStringList());

    // "4.00" for 4: two decimals with a point; empty for 0 or less.
    virtual QString VersaoParaTexto(double AVersao) const;
    // 0 when empty or not a number.
    virtual double TextoParaVersao(const QString &AVersaoStr) const;
    // Section prefix of the document model ("NFe", "NFCe"); empty in the base.
    virtual QString GetNomeModeloDFe() const;
    // XML namespace of the document family; empty in the base.
    virtual QString GetNameSpaceURI() const;

    // Service address table. Sections are "<model>_<authority>_<P|H>"; a key is a service
    // with its layout version ("NfeStatusServico_4.00") or without one; "Usar" names the
    // section to follow for what a section lacks, "WSDL" and "SoapAction" the sections of
    // the namespaces and actions.

    // Copies the table into memory: the table file of the configuration when there is one,
    // else the built-in table. Loaded once; later changes are not seen.
    virtual void CarregarParametros(bool ApenasSeNaoCarregado = true);
    // Schema stem of a service name ("consStatServ"); empty in the base.
    virtual QString SchemaDoServico(const QString &NomeServico) const;
    // The version in a schema file name: between the first "_v" and ".xsd".
    virtual QString VersaoDoArquivoSchema(const QString &NomeArquivo) const;
    // The full path of the schema file of the stem in the schema folder, for the requested
    // version or the highest below it; Versao becomes the version found (0 when none).
    // Raises when the folder holds no schema at all.
    virtual QString LocalizarArquivoSchema(const QString &NomeSchema, double &Versao);
    // Inside one section: the address of the service for Versao, or of the highest version
    // below it (Versao becomes that version), else of the key without version (Versao 0).
    void LerServicoChaveDeParams(const QString &NomeSessao, const QString &NomeServico,
                                 double &Versao, QString &URL);
    // The same, for the namespace and action sections.
    void LerDeParams(const QString &NomeSessao, const QString &NomeServico, double &Versao,
                     QString &Valor);
    // The full lookup for a model prefix, a state or authority and an environment,
    // following "Usar" while the address is missing; the schema folder may lower the
    // version. Raises for a missing section, a missing address and a redirect loop.
    void LerServicoDeParams(const QString &ModeloDFe, const QString &UF,
                            TpcnTipoAmbiente TipoAmbiente, const QString &NomeServico,
                            double &Versao, QString &URL, QString &Servico,
                            QString &SoapAction);
    void LerServicoDeParams(const QString &ModeloDFe, const QString &UF,
                            TpcnTipoAmbiente TipoAmbiente, const QString &NomeServico,
                            double &Versao, QString &URL);
    virtual double LerVersaoDeParams(const QString &ModeloDFe, const QString &UF,
                                     TpcnTipoAmbiente TipoAmbiente,
                                     const QString &NomeServico, double VersaoBase);
    virtual QString LerURLDeParams(const QString &ModeloDFe, const QString &UF,
                                   TpcnTipoAmbiente TipoAmbiente, const QString &NomeServico,
                                   double VersaoBase);

    // The moment the conversations stamp their files with and check the certificate
    // against: the system time, or the fixed moment a test sets (null to go back).
    QDateTime Agora() const;
    void setClock(const QDateTime &fixed) { m_fixedNow = fixed; }

    TDFeSSL *SSL() const { return FSSL.get(); }
    TConfiguracoes &Configuracoes() const { return *FPConfiguracoes; }

    // The e-mail sender; cleared by itself when the sender is destroyed.
    TDAVeZivo *MAIL() const { return FMAIL; }
    void SetMAIL(TDAVeZivo *AValue) { FMAIL = AValue; }
    // The payment integrator through which the conversations post instead of HTTPS; cleared
    // by itself when the integrator is destroyed.
    ZODAvOvevivadud *Integrador() const { return FIntegrador; }
    void SetIntegrador(ZODAvOvevivadud *AValue) { FIntegrador = AValue; }

    TTucaGravarLog OnGerarLog;
    TTucaDFeOnTransmit OnTransmit;
    TTucaDFeOnTransmitError OnTransmitError;
    std::function<void()> OnStatusChange;
    // Kept in the security facade.
    const TDFeSSLAntesDeAssinar &OnAntesDeAssinar() const { return FSSL->AntesDeAssinar(); }
    void SetOnAntesDeAssinar(TDFeSSLAntesDeAssinar value)
    {
        FSSL->SetAntesDeAssinar(std::move(value));
    }

protected:
    using CriadorConfiguracoes = std::function<std::unique_ptr<TConfiguracoes>(TTucaDFe *)>;
    // A component whose configuration is of its own kind (the NF-e component's).
    TTucaDFe(QObject *AOwner, const CriadorConfiguracoes &CriarConfiguracoes);

    // Separator between a schema's stem and its version in schema file names.
    QString FPSeparadorVersaoSchema = QStringLiteral("_v");

private:
    std::unique_ptr<TDFeSSL> FSSL;
    std::unique_ptr<TConfiguracoes> FPConfiguracoes;
    QPointer<TDAVeZivo> FMAIL;
    QPointer<ZODAvOvevivadud> FIntegrador;
    // Schema file names of the schema folder, and the folder they were read from.
    QStringList FListaDeSchemas;
    QString FPathSchemas;
    IniFile FPIniParams = IniFile::fromText(QString());
    bool FPIniParamsCarregado = false;
    QDateTime m_fixedNow;
};
