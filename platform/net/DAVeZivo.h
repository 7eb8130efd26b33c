#pragma once

#include "platform/net/MailMessage.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// The e-mail sender that components link to (fiscal documents, boletos): one message at a
// time is composed with these operations and sent through the SMTP account of its settings
// (SmtpClient). Every operation is virtual, so a test can stand in for the sender.
class TDAVeZivo : public QObject
{
public:
    enum TDisposition { adAttachment, adInline };

    using QObject::QObject;

    // The account. SetSSL: TLS from the start (port 465 as a rule); otherwise STARTTLS
    // whenever the server offers it, and SetTLS refuses a server that does not. The user and
    // password never go in clear: a server without TLS is refused before the login.
    QString Host;
    QString Port = QStringLiteral("25");
    QString Username;
    QString Password;
    QString From; // empty: the user name
    QString FromName;
    bool SetSSL = false;
    bool SetTLS = false;
    // Authorities trusted besides the system's store (a PEM file).
    QString CaBundleFile;
    // Where the user turns TLS on for this account, told when a server offers none.
    QString TlsSetting;
    // How many times Send tries before it gives up (a busy or restarting server refuses a
    // connection now and then); at least once. A refused certificate or login is not tried
    // again.
    int Attempts = 1;

    // Empties recipients, subject, bodies and attachments (the account stays).
    virtual void Clear();
    // A blank address is left out.
    virtual void AddAddress(const QString &Email);
    virtual void AddAddress(const QString &Email, const QString &Name);
    virtual void SetSubject(const QString &Subject);
    QString Subject() const { return m_subject; }
    // Whether Body is HTML; when it is not, Body (or, when empty, AltBody) is the plain text.
    virtual void SetIsHTML(bool value);
    bool IsHTML() const { return m_isHtml; }
    virtual void SetBody(const QString &Html);
    QString Body() const { return m_body; }
    virtual void SetAltBody(const QString &Text);
    QString AltBody() const { return m_altBody; }
    virtual void ClearAttachments();
    // Data attached under a file name, shown inline (a document generated in memory).
    virtual void AddAttachment(const QByteArray &Data, const QString &FileName);
    // A file attached under its description (its own name when the description is empty);
    // the file is read when the message is sent.
    virtual void AddAttachment(const QString &Path, const QString &Description,
                               TDisposition Disposition);
    virtual void AddAttachmentFile(const QString &Path);
    virtual void AddCC(const QString &Email);
    virtual void AddCC(const QString &Email, const QString &Name);
    virtual void AddReplyTo(const QString &Email);
    // Raises Error when the message cannot be sent in any of the attempts (the last
    // attempt's error).
    virtual void Send();

    // The message as it would be sent now (files read); raises Error when a file cannot be
    // read.
    MailMessage Message() const;

private:
    struct Attachment
    {
        QString path; // empty: data
        QByteArray data;
        QString name;
        bool inlineDisposition = false;
    };

    QList<MailAddress> m_to;
    QList<MailAddress> m_cc;
    QList<MailAddress> m_replyTo;
    QString m_subject;
    bool m_isHtml = false;
    QString m_body;
    QString m_altBody;
    QList<Attachment> m_attachments;
};
