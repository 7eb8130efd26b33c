// E-mail of the boletos of a list.
#include "collection/Boleto.h"

#include "collection/BoletoFCClass.h"
#include "platform/Exceptions.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The recipients of an address text: split at ";" when there is one, otherwise at ",". A
// part in double quotes is one recipient (a doubled quote inside stands for one); blanks and
// control characters after a separator are skipped; a separator at the very end leaves an
// empty last part.
QStringList splitRecipients(const QString &text)
{
    const QChar separator = text.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(',');
    QStringList parts;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text.at(i).unicode() <= ' ')
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString part;
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        part += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                part += text.at(i++);
            }
            // Text between the closing quote and the separator belongs to the same part.
            while (i < n && text.at(i) != separator)
                part += text.at(i++);
        } else {
            while (i < n && text.at(i) != separator)
                part += text.at(i++);
        }
        parts << part;
        if (i < n) {
            ++i; // the separator
            skipBlanks();
            if (i == n)
                parts << QString();
        }
    }
    return parts;
}

} // namespace

void TTucaBoleto::EnviarEmail(const QString &sPara, const QString &sAssunto,
                              const QStringList &sMensagem, bool EnviaPDF,
                              const QStringList &sCC, const QStringList &Anexos)
{
    if (!FMAIL)
        throw Error(QStringLiteral("Componente DAVeZivo não associado"));
    TDAVeZivo &mail = *FMAIL;
    mail.Clear();
    for (const QString &para : splitRecipients(sPara))
        mail.AddAddress(para, QString());
    mail.SetSubject(sAssunto);
    if (!sMensagem.isEmpty()) {
        const QString texto = sMensagem.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
        if (mail.IsHTML())
            mail.SetBody(texto);
        static const QRegularExpression marcacao(QStringLiteral("<[^>]*>"));
        mail.SetAltBody(QString(texto).remove(marcacao));
    }
    mail.ClearAttachments();
    if (EnviaPDF)
        GerarPDF();
    else
        GerarHTML();
    const QString arquivo = m_printer->NomeArquivo();
    mail.AddAttachment(arquivo, QFileInfo(arquivo).fileName(), TDAVeZivo::adInline);
    for (const QString &copia : sCC)
        mail.AddCC(copia, QString());
    for (const QString &anexo : Anexos)
        mail.AddAttachmentFile(anexo);
    mail.Send();
}
