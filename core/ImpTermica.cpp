/*
 * Prints text and text files on a receipt printer along two separate paths. The raw path opens the
 * port through DevicePort and writes the bytes itself, while the MP2032 path makes calls to the
 * printer's library between iniciarMP2032 and terminarMP2032. EnviarArquivoParaTermica picks the
 * path from the printer's model code and puts the second-copy heading before the file when needed.
 * No state is kept between calls, so each print opens its port anew.
 */
#include "core/ImpTermica.h"

#include "platform/Exceptions.h"
#include "platform/devices/DevicePort.h"
#include "platform/os/Cp1252.h"
#include "platform/ui/Messages.h"

#include "core/Utilities.h"
#include "platform/devices/Mp2032.h"
#include "platform/ui/EventWait.h"

#include <QFile>

namespace {

// Appended after the last line feed, so the tag follows the complete text.
const QByteArray kCorte = QByteArrayLiteral("<gui></gui>");

} // namespace

bool TImpTermica::Impressao_Direto_StatusImpressora(const QString &stPorta)
{
    return DevicePort::answers(stPorta);
}

// The whole file is gathered in memory and sent in a single write. The port is tried before the
// file, so when both fail the user sees the port message and no Error is raised.
void TImpTermica::Impressao_Direto_ImprimirArquivo(const QString &stPorta, const QString &stPath,
                                                   bool bAcionarGuilhotina)
{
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
        // Strips whatever line ending the file has so that each line leaves with exactly one line
        // feed: "abc\r\n" and a last line "abc" without an ending both go out as "abc\n", and a
        // blank line stays as a lone "\n".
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
    QByteArray bytes = Cp1252::encode(stLinhaTexto) + '\n';
    if (bAcionarGuilhotina)
        bytes += kCorte;
    port.write(bytes);
    return true;
}

namespace {

const QString kTituloMP2032 = QStringLiteral("Bematech MP2032.dll");
const QString kSeparador2Via = QStringLiteral("-------------------------------------------");
const QString kLinha2Via = QStringLiteral("                    2ª VIA                 ");

// The model is selected before the port is started. Both calls answer 1 on success; another answer
// is shown to the user and not returned to the caller.
void iniciarMP2032(const QString &sPorta)
{
    if (Mp2032::ConfiguraModeloImpressora(8) != 1)
        Messages::error(QStringLiteral("Erro ao selecionar o Modelo da Impressora !"), kTituloMP2032);
    if (Mp2032::IniciaPorta(Cp1252::encode(sPorta)) != 1)
        Messages::error(QStringLiteral("Erro ao iniciar Porta de Comunicação !"), kTituloMP2032);
}

// Closes what iniciarMP2032 started. The cut comes first because it needs the port still open, and
// a failed cut is reported without skipping the close.
void terminarMP2032(bool bCorte)
{
    if (bCorte && Mp2032::AcionaGuilhotina(1) != 1)
        Messages::error(QStringLiteral("Erro ao acionar a Guilhotina !"), kTituloMP2032);
    if (Mp2032::FechaPorta() != 1)
        Messages::error(QStringLiteral("Erro ao fechar Porta de comunicação !"), kTituloMP2032);
}

} // namespace

void TImpTermica::ImprimirArquivoMP2032(const QString &sPorta, const QString &sPath)
{
    // The file is opened before the printer session starts, so an unreadable file raises Error
    // with no port left open.
    QFile file(sPath);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(sPath, file.errorString()));
    iniciarMP2032(sPorta);
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        Mp2032::FormataTX(line + '\n', 2, 0, 0, 0, 0);
    }
    // Two blank lines move the end of the text on before the cut, which this path makes for every
    // file.
    for (int i = 0; i < 2; ++i)
        Mp2032::FormataTX(QByteArrayLiteral(" \r\n"), 2, 0, 0, 0, 0);
    terminarMP2032(true);
}

// A complete session for one line: the port is started and closed again here, so a caller must not
// hold an MP2032 session of its own open around it.
void TImpTermica::ImprimirLinhaMP2032(const QString &sPorta, const QString &sTexto, bool bCorte)
{
    iniciarMP2032(sPorta);
    Mp2032::FormataTX(Cp1252::encode(sTexto) + '\n', 2, 0, 0, 0, 0);
    terminarMP2032(bCorte);
}

// A port that does not answer prints nothing and gives no message. The line goes without the cut
// tag, so that what is sent next continues on the same paper.
void TImpTermica::EnviarTextoParaTermica(const QString &sPorta, const QString &sTexto)
{
    if (Impressao_Direto_StatusImpressora(sPorta)) {
        Impressao_Direto_ImprimirLinha(sPorta, sTexto, false);
        Impressao_Direto_StatusImpressora(sPorta);
    }
    Messages::bringApplicationToFront();
}

void TImpTermica::EnviarArquivoParaTermica(const QString &pCaminho, int iNumVia,
                                           const QString &sModeloImpressora, const QString &sPorta)
{
    const QString modelo = sModeloImpressora.trimmed();
    // The path is joined to the program folder as it stands, and pCaminho is relative to that
    // folder.
    const QString arquivo = PastaExecutavel() + pCaminho;
    // The code is compared after trimming, so " 3 " counts as "3". A code other than 1, 2 or 3, an
    // empty one included, falls through to the warning at the end.
    if (modelo == QLatin1String("1") || modelo == QLatin1String("3")) {
        const bool corte = modelo == QLatin1String("3");
        if (Impressao_Direto_StatusImpressora(sPorta)) {
            // Every number but 1 takes this branch, 0 included. The message comes before the
            // separator is sent, so the first copy can be torn off before new text reaches the
            // paper.
            if (iNumVia != 1) {
                Messages::information(QStringLiteral("Destaque a 1ª VIA para prosseguir imprimindo a 2ª VIA."));
                EnviarTextoParaTermica(sPorta, kSeparador2Via);
                EnviarTextoParaTermica(sPorta, kLinha2Via);
                // Keeps the window responsive while waiting between the heading and the file; the
                // pause is showPauseMs but never more than 500.
                EventWait::processEventsFor(qMin(EventWait::showPauseMs, 500));
            }
            Impressao_Direto_ImprimirArquivo(sPorta, arquivo, corte);
            Impressao_Direto_StatusImpressora(sPorta);
        }
        Messages::bringApplicationToFront();
        return;
    }
    if (modelo == QLatin1String("2")) {
        if (iNumVia != 1) {
            Messages::information(QStringLiteral("Destaque a 1ª VIA para prosseguir imprimindo a 2ª VIA."));
            // The heading lines are sent without a cut so that they stay attached to the copy that
            // follows; ImprimirArquivoMP2032 cuts after the file.
            ImprimirLinhaMP2032(sPorta, kSeparador2Via, false);
            ImprimirLinhaMP2032(sPorta, kLinha2Via, false);
            EventWait::processEventsFor(qMin(EventWait::showPauseMs, 500));
        }
        ImprimirArquivoMP2032(sPorta, arquivo);
        return;
    }
    Messages::bringApplicationToFront();
    Messages::warning(QStringLiteral("Atenção... Modelo de impressora não informado. \rContate o Administrador do Sistema."));
}
