/*
 * Gathers an e-mail piece by piece and sends it through SmtpClient, trying again after failures
 * that may pass. The setters only store; Message assembles the stored parts and reads attachment
 * files, and Send combines the result with the connection settings. The parts survive a send, so
 * Clear has to be called before composing an unrelated message.
 */
#include "platform/net/DAVeZivo.h"

#include "platform/Exceptions.h"
#include "platform/net/SmtpClient.h"

#include <QFile>
#include <QFileInfo>

// The HTML mode and the connection settings are not touched, so they carry over to the next
// message.
void TDAVeZivo::Clear()
{
    m_to.clear();
    m_cc.clear();
    m_replyTo.clear();
    m_subject.clear();
    m_body.clear();
    m_altBody.clear();
    m_attachments.clear();
}

void TDAVeZivo::AddAddress(const QString &Email)
{
    AddAddress(Email, QString());
}

void TDAVeZivo::AddAddress(const QString &Email, const QString &Name)
{
    // A blank address is skipped without an error, so the list can still be empty at Send.
    if (!Email.trimmed().isEmpty())
        m_to << MailAddress{Email.trimmed(), Name};
}

void TDAVeZivo::SetSubject(const QString &Subject)
{
    m_subject = Subject;
}

void TDAVeZivo::SetIsHTML(bool value)
{
    m_isHtml = value;
}

void TDAVeZivo::SetBody(const QString &Html)
{
    m_body = Html;
}

void TDAVeZivo::SetAltBody(const QString &Text)
{
    m_altBody = Text;
}

void TDAVeZivo::ClearAttachments()
{
    m_attachments.clear();
}

void TDAVeZivo::AddAttachment(const QByteArray &Data, const QString &FileName)
{
    // The empty path marks an attachment held in memory; Message then uses these bytes. It is
    // always inline.
    m_attachments << Attachment{QString(), Data, FileName, true};
}

void TDAVeZivo::AddAttachment(const QString &Path, const QString &Description,
                              TDisposition Disposition)
{
    // A blank description falls back to the file's own name: "/tmp/nota.pdf" is attached as
    // "nota.pdf".
    const QString name = Description.trimmed().isEmpty() ? QFileInfo(Path).fileName() : Description;
    // Only the path is kept, so the file must still exist when Message runs, and its content at
    // that moment is what goes out.
    m_attachments << Attachment{Path, QByteArray(), name, Disposition == adInline};
}

void TDAVeZivo::AddAttachmentFile(const QString &Path)
{
    AddAttachment(Path, QString(), adAttachment);
}

void TDAVeZivo::AddCC(const QString &Email)
{
    AddCC(Email, QString());
}

void TDAVeZivo::AddCC(const QString &Email, const QString &Name)
{
    if (!Email.trimmed().isEmpty())
        m_cc << MailAddress{Email.trimmed(), Name};
}

void TDAVeZivo::AddReplyTo(const QString &Email)
{
    if (!Email.trimmed().isEmpty())
        m_replyTo << MailAddress{Email.trimmed(), QString()};
}

MailMessage TDAVeZivo::Message() const
{
    MailMessage message;
    // A blank From falls back to the login name.
    message.from = {From.trimmed().isEmpty() ? Username.trimmed() : From.trimmed(), FromName};
    message.to = m_to;
    message.cc = m_cc;
    message.replyTo = m_replyTo;
    message.subject = m_subject;
    if (m_isHtml) {
        message.html = m_body;
        message.text = m_altBody;
    } else {
        // In plain mode the alternative text is used only when the body is empty.
        message.text = m_body.isEmpty() ? m_altBody : m_body;
    }
    for (const Attachment &a : m_attachments) {
        MailAttachment out;
        out.fileName = a.name;
        out.inlineDisposition = a.inlineDisposition;
        out.data = a.data;
        if (!a.path.isEmpty()) {
            QFile file(a.path);
            // Directories are refused as well as unreadable files; one such attachment stops the
            // whole message.
            if (!QFileInfo(a.path).isFile() || !file.open(QIODevice::ReadOnly))
                throw Error(QStringLiteral("Não foi possível ler o anexo %1").arg(a.path));
            out.data = file.readAll();
        }
        message.attachments << out;
    }
    return message;
}

void TDAVeZivo::Send()
{
    SmtpClient::Settings settings;
    settings.host = Host;
    // Blank or non-numeric text gives 0.
    settings.port = Port.trimmed().toInt();
    // SetSSL wins when both flags are set; with neither, encryption depends on the server's offer.
    settings.security = SetSSL   ? SmtpClient::Security::ImplicitTls
                        : SetTLS ? SmtpClient::Security::StartTls
                                 : SmtpClient::Security::StartTlsWhenOffered;
    settings.user = Username;
    settings.password = Password;
    settings.caBundleFile = CaBundleFile;
    settings.tlsSetting = TlsSetting;
    // Built once, before the loop: every attempt sends the same content, and an unreadable
    // attachment raises before the server is contacted.
    const MailMessage mensagem = Message();
    // The loop ends only by the return or a throw. With Attempts at 3, the third failure is
    // rethrown; with 0 or less there is still one attempt. Attempts follow each other without a
    // pause.
    for (int tentativa = 1;; ++tentativa) {
        try {
            SmtpClient::send(settings, mensagem);
            return;
        } catch (const SmtpClient::Failure &falha) {
            // A busy, unreachable or refusing server is tried again; a certificate, a missing
            // TLS or a login it refuses stays refused (and a password tried over and over may
            // lock the account).
            if (tentativa >= Attempts || falha.kind() == SmtpClient::Failure::Tls
                || falha.kind() == SmtpClient::Failure::NoTls
                || falha.kind() == SmtpClient::Failure::Login)
                throw;
        }
    }
}
