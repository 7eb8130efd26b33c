/*
 * Builds and serves the state that the fiscal document components share: the security facade, the
 * configuration and the link to an e-mail sender. Construction makes the facade first, lets a
 * factory build the configuration, then copies the configuration's values into the facade.
 * Failures raised through GerarException pass the host's log handler, which may mark them handled;
 * Gravar turns its own failures into that path and answers false when they were handled.
 * EnviarEmail raises directly when no sender is linked.
 */
#include "fiscal/services/dfe/TucaDFe.h"

#include "fiscal/services/TucaDFeException.h"
#include "fiscal/services/security/DFeSSLXmlSignClass.h"
#include "platform/Format.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QSaveFile>

TTucaDFe::TTucaDFe(QObject *AOwner)
    : TTucaDFe(AOwner, [](TTucaDFe *dono) { return std::make_unique<TConfiguracoes>(dono); })
{
}

TTucaDFe::TTucaDFe(QObject *AOwner, const CriadorConfiguracoes &CriarConfiguracoes)
    : QObject(AOwner), FSSL(std::make_unique<TDFeSSL>())
{
    // The facade already exists here, because the factory receives this component and can reach
    // the facade through SSL().
    FPConfiguracoes = CriarConfiguracoes(this);
    // The facade starts with the configuration's values; the configuration's setters keep
    // them in step afterwards.
    const TConfiguracoes &conf = *FPConfiguracoes;
    FSSL->SetArquivoPFX(conf.Certificados().ArquivoPFX());
    FSSL->SetDadosPFX(conf.Certificados().DadosPFX());
    // A virtual call inside a constructor runs this class's own version, so the namespace set here
    // is empty; a derived component has to set its own again once its constructor runs.
    FSSL->SetNameSpaceURI(GetNameSpaceURI());
    FSSL->SetNumeroSerie(conf.Certificados().NumeroSerie());
    FSSL->SetSenha(conf.Certificados().Senha());
    FSSL->SetProxyHost(conf.WebServices().ProxyHost());
    FSSL->SetProxyPass(conf.WebServices().ProxyPass());
    FSSL->SetProxyPort(conf.WebServices().ProxyPort());
    FSSL->SetProxyUser(conf.WebServices().ProxyUser());
    FSSL->SetTimeOut(conf.WebServices().TimeOut());
    FSSL->SetTimeOutPorThread(conf.WebServices().TimeOutPorThread());
    FSSL->SetVerificarCertificadoServidor(conf.WebServices().VerificarCertificadoServidor());
    FSSL->SetArquivoCAs(conf.WebServices().ArquivoCAs());
    FSSL->SetSSLCryptLib(conf.Geral().SSLCryptLib());
    FSSL->SetSSLHttpLib(conf.Geral().SSLHttpLib());
    FSSL->SetSSLXmlSignLib(conf.Geral().SSLXmlSignLib());
}

TTucaDFe::~TTucaDFe()
{
    // The configuration refers to the facade through this component: it goes first.
    FPConfiguracoes.reset();
    FSSL.reset();
}

void TTucaDFe::FazerLog(const QString &Msg, bool &Tratado)
{
    // Cleared first, so that a true can come only from the handler, even when the caller passes in
    // a stale value.
    Tratado = false;
    if (!Msg.isEmpty() && OnGerarLog)
        OnGerarLog(Msg, Tratado);
}

void TTucaDFe::FazerLog(const QString &Msg)
{
    bool tratado = false;
    FazerLog(Msg, tratado);
}

// Returns normally when the handler set Tratado, so code after a call must cope with the failure
// and not count on the exception.
void TTucaDFe::GerarException(const QString &Msg, const Error *E)
{
    QString texto = Msg;
    if (E)
        texto += QLatin1String("\r\n") + E->message();
    bool tratado = false;
    FazerLog(QLatin1String("ERRO: ") + texto, tratado);
    if (!tratado)
        throw ETucaDFeException(texto);
}

bool TTucaDFe::Gravar(const QString &NomeArquivo, const QString &ConteudoXML,
                      const QString &aPath, bool ConteudoEhUTF8)
{
    try {
        const QFileInfo info(NomeArquivo);
        const QString arquivo = info.fileName();
        if (arquivo.isEmpty())
            throw ETucaDFeException(QStringLiteral("Nome de arquivo não informado"));
        // A bare "nota.xml" has the path "." for QFileInfo, which would win over aPath and
        // PathSalvar; only a name holding a slash brings its own folder.
        QString pasta = NomeArquivo.contains(QLatin1Char('/')) ? info.path() : QString();
        if (pasta.isEmpty())
            pasta = aPath;
        if (pasta.isEmpty())
            pasta = FPConfiguracoes->Arquivos().PathSalvar();
        pasta = pasta.trimmed();
        if (!pasta.endsWith(QLatin1Char('/')))
            pasta += QLatin1Char('/');

        QString conteudo = ConteudoXML;
        // The marker goes before the declaration test and the encoding, so neither of them sees
        // it.
        conteudo.remove(QStringLiteral("<-><->"));
        const bool declaraUTF8 = DeclaraUTF8(conteudo);
        // A text of UTF-8 bytes (one per character) is written as those bytes; any other
        // text is encoded as UTF-8.
        bool porByte = ConteudoEhUTF8;
        // One character above 255 proves the text is not bytes, and toLatin1 would lose it. With
        // the flag set, the pair U+00C3 U+00A7 is written as C3 A7, the UTF-8 form of "ç"; toUtf8
        // would encode it twice.
        for (qsizetype i = 0; porByte && i < conteudo.size(); ++i)
            porByte = conteudo.at(i).unicode() < 256;
        QByteArray bytes = porByte ? conteudo.toLatin1() : conteudo.toUtf8();
        if (!declaraUTF8)
            bytes.prepend("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

        if (!QDir().mkpath(pasta))
            throw ETucaDFeException(QStringLiteral("Não foi possível criar a pasta ") + pasta);
        // QSaveFile writes to a temporary file and replaces the target at commit, so a failed
        // write leaves an earlier file of that name whole.
        QSaveFile saida(pasta + arquivo);
        if (!saida.open(QIODevice::WriteOnly) || saida.write(bytes) != bytes.size()
            || !saida.commit())
            throw ETucaDFeException(QStringLiteral("Não foi possível gravar o arquivo ")
                                    + pasta + arquivo);
        return true;
    } catch (const Error &e) {
        // Either raises again with the cause added to the text, or returns because the host
        // handled it, and then false tells the caller that nothing was saved.
        GerarException(QStringLiteral("Erro ao salvar."), &e);
        return false;
    }
}

void TTucaDFe::EnviarEmail(const QString &sPara, const QString &sAssunto,
                           const QStringList &sMensagem, const QStringList &sCC,
                           const QStringList &Anexos, QIODevice *StreamNFe,
                           const QString &NomeArq, const QStringList &sReplyTo)
{
    // The link also reads as null after the sender was destroyed.
    if (!FMAIL)
        throw ETucaDFeException(QStringLiteral("Componente DAVeZivo não associado"));
    FMAIL->Clear();
    FMAIL->AddAddress(sPara);
    FMAIL->SetSubject(sAssunto);
    if (!sMensagem.isEmpty()) {
        const QString texto = sMensagem.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
        FMAIL->SetBody(texto);
        // The plain-text alternative is the same body with its tags cut out: "<b>Nota</b>" gives
        // "Nota".
        static const QRegularExpression marcacao(QStringLiteral("<[^>]*>"));
        FMAIL->SetAltBody(QString(texto).remove(marcacao));
    }
    FMAIL->ClearAttachments();
    if (StreamNFe) {
        // The caller may have just written the stream, and readAll starts at the current position.
        StreamNFe->seek(0);
        FMAIL->AddAttachment(StreamNFe->readAll(), NomeArq);
    }
    for (const QString &anexo : Anexos)
        FMAIL->AddAttachmentFile(anexo);
    for (const QString &copia : sCC)
        FMAIL->AddCC(copia);
    for (const QString &resposta : sReplyTo)
        FMAIL->AddReplyTo(resposta);
    FMAIL->Send();
}

QString TTucaDFe::VersaoParaTexto(double AVersao) const
{
    return AVersao > 0 ? QString::number(AVersao, 'f', 2) : QString();
}

double TTucaDFe::TextoParaVersao(const QString &AVersaoStr) const
{
    // Both "4.00" and "4,00" give 4, since parseDecimal takes either separator.
    bool ok = false;
    const double versao = Format::parseDecimal(AVersaoStr.trimmed(), &ok);
    return ok ? versao : 0;
}

QString TTucaDFe::GetNomeModeloDFe() const
{
    return QString();
}

QString TTucaDFe::GetNameSpaceURI() const
{
    return QString();
}
