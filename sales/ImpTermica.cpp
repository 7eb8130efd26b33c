/*
 * Sends text to a receipt printer through DevicePort, gathering the lines and the optional cut tag
 * into one buffer, so that the port gets them in a single write with the tag last.
 */
#include "sales/ImpTermica.h"

#include "platform/Exceptions.h"
#include "platform/devices/DevicePort.h"
#include "platform/os/Cp1252.h"
#include "platform/ui/Messages.h"

#include <QFile>

namespace {

const QByteArray kCorte = QByteArrayLiteral("<gui></gui>");

} // namespace

bool TImpTermica::Impressao_Direto_StatusImpressora(const QString &stPorta)
{
    return DevicePort::answers(stPorta);
}

void TImpTermica::Impressao_Direto_ImprimirArquivo(const QString &stPorta, const QString &stPath,
                                                   bool bAcionarGuilhotina)
{
    // Opened before the file is read, so a printer that does not answer is told first and the file
    // is left unread.
    DevicePort port;
    if (!port.open(stPorta)) {
        Messages::error(QStringLiteral("Erro de Comunicação... Impressora desligada ou fim de Papel !"));
        return;
    }
    QFile file(stPath);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(stPath, file.errorString()));
    // The file is a text of the Windows code page already: its lines go as they are.
    QByteArray bytes;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // Strips both line-end characters before one line feed is added: CRLF and LF files print
        // alike, and a last line without an ending gets one.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        bytes += line + '\n';
    }
    if (bAcionarGuilhotina)
        bytes += kCorte;
    port.write(bytes);
}

bool TImpTermica::Impressao_Direto_ImprimirLinha(const QString &stPorta,
                                                 const QString &stLinhaTexto,
                                                 bool bAcionarGuilhotina)
{
    DevicePort port;
    if (!port.open(stPorta))
        return false;
    // The text is Unicode here, unlike the file's bytes, and needs encoding.
    QByteArray bytes = Cp1252::encode(stLinhaTexto) + '\n';
    if (bAcionarGuilhotina)
        bytes += kCorte;
    port.write(bytes);
    return true;
}
