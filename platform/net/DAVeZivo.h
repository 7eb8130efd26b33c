#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The e-mail sender that components link to (fiscal documents, boletos): one message at a
// time is composed and sent. The SMTP work is done by an implementation of this interface.
class TDAVeZivo : public QObject
{
public:
    using QObject::QObject;

    // Empties recipients, subject, bodies and attachments.
    virtual void Clear() = 0;
    virtual void AddAddress(const QString &Email) = 0;
    virtual void SetSubject(const QString &Subject) = 0;
    virtual void SetBody(const QString &Html) = 0;
    virtual void SetAltBody(const QString &Text) = 0;
    virtual void ClearAttachments() = 0;
    virtual void AddAttachment(const QByteArray &Data, const QString &FileName) = 0;
    virtual void AddAttachmentFile(const QString &Path) = 0;
    virtual void AddCC(const QString &Email) = 0;
    virtual void AddReplyTo(const QString &Email) = 0;
    // Raises Error when the message cannot be sent.
    virtual void Send() = 0;
};
