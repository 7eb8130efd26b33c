#pragma once

#include "fiscal/services/dfe/Configuracoes.h"
#include "fiscal/services/security/DFeSSL.h"
#include "platform/net/DAVeZivo.h"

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
// facade, keeps the link to an e-mail sender, and offers what every conversation needs:
// logging through the host, raising the component's exception, writing XML files and
// e-mailing documents.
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

    TDFeSSL *SSL() const { return FSSL.get(); }
    TConfiguracoes &Configuracoes() const { return *FPConfiguracoes; }

    // The e-mail sender; cleared by itself when the sender is destroyed.
    TDAVeZivo *MAIL() const { return FMAIL; }
    void SetMAIL(TDAVeZivo *AValue) { FMAIL = AValue; }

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
};
