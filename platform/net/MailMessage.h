#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

struct MailAddress
{
    QString address;
    QString name; // shown beside the address; may be empty
};

struct MailAttachment
{
    QByteArray data;
    QString fileName;    // the name the recipient sees
    QString contentType; // empty: after the file name's extension
    bool inlineDisposition = false; // shown in the message instead of offered as a file
    QString description;
};

// One e-mail: addresses, subject, bodies and attachments. Texts are Unicode; the sender
// encodes them (UTF-8 headers and bodies).
struct MailMessage
{
    MailAddress from;
    QList<MailAddress> to;
    QList<MailAddress> cc;
    QList<MailAddress> bcc; // receive the message without being named in it
    QList<MailAddress> replyTo;
    QString subject;
    // With both bodies the reader picks one; with one, that one is the message.
    QString text;
    QString html;
    QList<MailAttachment> attachments;
    QDateTime date; // invalid: the moment of sending
    // Where the reader's program sends a read receipt; empty: none is asked for.
    QString readReceiptTo;
    // Character set of the text bodies ("ISO-8859-1" for readers that expect it) and the
    // description of the body part; empty: UTF-8 and none.
    QString bodyCharset;
    QString bodyDescription;
};
