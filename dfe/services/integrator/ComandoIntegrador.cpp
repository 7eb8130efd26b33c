/*
 * Exchanges commands with the integrator program through two folders. GerarXMLComando builds the
 * command text; EnviaComando writes it into the input folder, looks into the output folder until
 * an answer with the same session number turns up or the time runs out, and reduces that answer to
 * its result. The outcome (raw text, header, error, time-out flag) stays in the object and is
 * wiped at the start of the next EnviaComando, so it must be read before sending again. Both
 * folders have to be set first, and the calling thread is blocked throughout.
 */
#include "dfe/services/integrator/ComandoIntegrador.h"

#include "dfe/model/FiscalRoutines.h"
#include "dfe/model/FiscalText.h"
#include "dfe/model/Gerador.h"
#include "dfe/model/Leitor.h"
#include "dfe/services/integrator/ZODAvOvevivadud.h"
#include "platform/os/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

// A command the integrator has not taken in this time is written again under a new name.
constexpr int kRegravarSegundos = 5;
// However short the configured time-out, the integrator gets this long to answer.
constexpr int kEsperaMinimaSegundos = 25;
// Each look also pauses 50 ms after listing, so an empty output folder is listed about every 150
// ms.
constexpr int kPausaEntreOlhadasMs = 100;
constexpr int kPausaAposListarMs = 50;
constexpr int kPausaEntreLeiturasMs = 500;
// Six reads in all with five pauses between them: a file that stays unreadable holds up one look
// for 2.5 seconds, and the time limit is not tested meanwhile.
constexpr int kLeiturasExtras = 5;

QString comDelimitador(const QString &pasta)
{
    // An empty folder stays empty, since a delimiter alone would name the root folder; " /in "
    // becomes "/in/", ready for a file name to be appended.
    const QString p = pasta.trimmed();
    return p.isEmpty() || p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/');
}

// The content of an element cut out with its tags, trimmed and with its entities decoded.
QString conteudo(const QString &elemento)
{
    // The first > ends the opening tag and the last </ starts the closing one, so nested elements
    // stay in the content. With a retorno element around 12, inicio is 8 and fim is 11, which cuts
    // two characters from position 9. Empty input has neither mark and gives an empty string.
    const qsizetype inicio = elemento.indexOf(QLatin1Char('>'));
    const qsizetype fim = elemento.lastIndexOf(QLatin1String("</"));
    if (inicio < 0 || fim <= inicio)
        return QString();
    return DecodificarTextoXML(elemento.mid(inicio + 1, fim - inicio - 1).trimmed());
}

} // namespace

// ---- TIntegradorResposta ---------------------------------------------------------------

void TIntegradorResposta::LerResposta(const QString &AXML)
{
    TLeitor leitor;
    leitor.Arquivo = AXML;
    if (leitor.rExtrai(1, QStringLiteral("Integrador")).isEmpty())
        return;
    // Valor is read from both groups, so each rCampo must follow the rExtrai that selects its own
    // group.
    if (!leitor.rExtrai(2, QStringLiteral("Identificador")).isEmpty())
        Identificador = leitor.rCampo(tcInt, QStringLiteral("Valor")).toInt();
    if (!leitor.rExtrai(2, QStringLiteral("IntegradorResposta")).isEmpty()) {
        Codigo = leitor.rCampo(tcStr, QStringLiteral("Codigo")).toString();
        Valor = leitor.rCampo(tcStr, QStringLiteral("Valor")).toString();
    }
}

void TIntegradorResposta::Clear()
{
    Identificador = 0;
    Codigo.clear();
    Valor.clear();
}

// ---- command XML -----------------------------------------------------------------------

QString GerarXMLComando(int NumeroSessao, const QString &Componente, const QString &Metodo,
                        const QList<TParametroIntegrador> &Parametros,
                        const QString *ChaveAcessoValidador)
{
    TGerador g;
    auto parametro = [&g](const QString &nome, const QString &valor) {
        g.wGrupo(QStringLiteral("Parametro"));
        g.wCampo(tcStr, QString(), QStringLiteral("Nome"), 1, 99, 1, nome);
        // The last argument turns escaping off for a value with a CDATA section; escaped, its
        // opening mark would become plain text.
        g.wCampo(tcStr, QString(), QStringLiteral("Valor"), 1, 99, 1, valor, QString(),
                 !valor.contains(QLatin1String("<![CDATA[")));
        g.wGrupo(QStringLiteral("/Parametro"));
    };
    g.wGrupo(QStringLiteral("Integrador"));
    g.wGrupo(QStringLiteral("Identificador"));
    g.wCampo(tcStr, QString(), QStringLiteral("Valor"), 1, 99, 1, QString::number(NumeroSessao));
    g.wGrupo(QStringLiteral("/Identificador"));
    // The name goes into an attribute as part of the tag text, so it is escaped here; the closing
    // group further down repeats the tag without the attribute.
    g.wGrupo(QLatin1String("Componente Nome=\"") + FiscalText::escapeXml(Componente)
             + QLatin1Char('"'));
    g.wGrupo(QLatin1String("Metodo Nome=\"") + FiscalText::escapeXml(Metodo) + QLatin1Char('"'));
    // The pointer decides, not the text: a key that is empty but given still produces the
    // Construtor group.
    if (ChaveAcessoValidador) {
        g.wGrupo(QStringLiteral("Construtor"));
        g.wGrupo(QStringLiteral("Parametros"));
        parametro(QStringLiteral("chaveAcessoValidador"), *ChaveAcessoValidador);
        g.wGrupo(QStringLiteral("/Parametros"));
        g.wGrupo(QStringLiteral("/Construtor"));
    }
    g.wGrupo(QStringLiteral("Parametros"));
    for (const TParametroIntegrador &p : Parametros)
        parametro(p.Nome, p.Valor);
    g.wGrupo(QStringLiteral("/Parametros"));
    g.wGrupo(QStringLiteral("/Metodo"));
    g.wGrupo(QStringLiteral("/Componente"));
    g.wGrupo(QStringLiteral("/Integrador"));
    return g.ArquivoFormatoXML;
}

// ---- TComandoIntegrador ----------------------------------------------------------------

TComandoIntegrador::TComandoIntegrador(ZODAvOvevivadud *AOwner) : FOwner(AOwner) {}

void TComandoIntegrador::SetPastaInput(const QString &AValue)
{
    FPastaInput = comDelimitador(AValue);
}

void TComandoIntegrador::SetPastaOutput(const QString &AValue)
{
    FPastaOutput = comDelimitador(AValue);
}

// Either function may be empty and then falls back to the system clock or a real sleep. A
// substitute clock has to advance with the pauses, otherwise the waiting loop never reaches its
// limit.
void TComandoIntegrador::setClock(ClockFunction now, PauseFunction pause)
{
    FNow = std::move(now);
    FPause = std::move(pause);
}

QDateTime TComandoIntegrador::now() const
{
    return FNow ? FNow() : QDateTime::currentDateTime();
}

void TComandoIntegrador::pause(int milliseconds) const
{
    if (FPause)
        FPause(milliseconds);
    else
        QThread::msleep(ulong(milliseconds));
}

void TComandoIntegrador::Clear()
{
    // Wipes the outcome of the last command; folders, time-out and clock functions are settings
    // and stay.
    FErro.clear();
    FResposta.clear();
    FIntegradorResposta.Clear();
    FErroTimeout = false;
}

void TComandoIntegrador::log(const QString &Msg)
{
    if (FOwner)
        FOwner->DoLog(Msg);
}

void TComandoIntegrador::raise(const QString &Msg)
{
    // Logged before throwing, so the failure is in the log even when a caller swallows the
    // exception.
    log(QLatin1String("EComandoIntegradorException: ") + Msg);
    throw EComandoIntegradorException(Msg);
}

QString TComandoIntegrador::EnviaComando(int numeroSessao, const QString &Nome,
                                         const QString &Comando, int TimeOutComando)
{
    Clear();
    // Session 123 of EnviarPagamento in /in/ gives /in/enviarpagamento-123, to which CriarArquivo
    // adds the extension. A copy rewritten at 14:03:07 is called enviarpagamento-123-140307.
    const QString base = FPastaInput + Nome.toLower() + QLatin1Char('-')
        + QString::number(numeroSessao);
    QString arquivo = CriarArquivo(base, Comando);

    QDateTime regravar = now().addSecs(kRegravarSegundos);
    // With the default FTimeout of 30, an argument of 0 waits 30 seconds, 10 is raised to 25 and
    // 40 stays 40.
    const int espera = qMax(TimeOutComando > 0 ? TimeOutComando : FTimeout,
                            kEsperaMinimaSegundos);
    const QDateTime limite = now().addSecs(espera);

    QString resposta = AguardaArqResposta(numeroSessao);
    while (resposta.isEmpty() && now() < limite) {
        pause(kPausaEntreOlhadasMs);
        resposta = AguardaArqResposta(numeroSessao);
        // An answer already read needs no new copy of its command (the integrator could
        // run it a second time).
        if (resposta.isEmpty() && now() > regravar) {
            regravar = now().addSecs(kRegravarSegundos);
            // A file that is gone has been taken by the integrator, so the wait goes on without a
            // second copy. Otherwise the old copy is removed before the new one is written, and
            // arquivo follows the new name because the cleanup after the loop deletes by it.
            if (QFileInfo::exists(arquivo)) {
                log(QStringLiteral("Apagando arquivo não processado: ") + arquivo);
                QFile::remove(arquivo);
                arquivo = CriarArquivo(base + QLatin1Char('-')
                                           + now().toString(QStringLiteral("HHmmss")),
                                       Comando);
            }
        }
    }

    // This runs before the time-out is raised: a command left behind could still be executed after
    // the caller was told that no answer came.
    if (QFileInfo::exists(arquivo)) {
        log(QLatin1String("Apagando arquivo: ") + arquivo);
        QFile::remove(arquivo);
    }
    if (resposta.isEmpty()) {
        // Set before raise, which does not return. The flag tells a time-out from a failed file
        // creation, as both throw the same exception type.
        FErroTimeout = true;
        raise(QStringLiteral("Sem Resposta do Integrador"));
    }

    log(QLatin1String("RespostaIntegrador: ") + resposta);
    FResposta = resposta;
    FIntegradorResposta.LerResposta(resposta);
    // The whole answer goes back and FErro stays empty in this case, so callers must look at the
    // header's Codigo as well as at Erro.
    if (FIntegradorResposta.Codigo == QLatin1String("EE"))
        return resposta;
    return TratarRespostaComando(resposta);
}

QString TComandoIntegrador::CriarArquivo(const QString &BaseName, const QString &Conteudo)
{
    const QString temporario = BaseName + QLatin1String(".tmp");
    const QString definitivo = BaseName + QLatin1String(".xml");
    log(QLatin1String("Criando arquivo: ") + temporario);
    {
        // The inner block closes the file before the rename, so the .xml name appears with the
        // content already flushed.
        QFile f(temporario);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(Cp1252::encode(Conteudo));
    }
    if (!QFileInfo::exists(temporario))
        raise(QLatin1String("Erro ao criar o arquivo: ") + temporario);
    log(QLatin1String("Renomeando arquivo: ") + temporario + QLatin1String(" para: ")
        + definitivo);
    // QFile::rename does not overwrite, so an .xml file of the same name still lying in the folder
    // ends in this exception.
    if (!QFile::rename(temporario, definitivo))
        raise(QLatin1String("Erro ao renomear o arquivo: ") + temporario
              + QLatin1String(" para: ") + definitivo);
    return definitivo;
}

QString TComandoIntegrador::AguardaArqResposta(int numeroSessao)
{
    log(now().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
        + QLatin1String(" - AguardaArqResposta, sessao: ") + QString::number(numeroSessao));
    const QDir pasta(FPastaOutput);
    const QStringList arquivos = pasta.entryList({QStringLiteral("*.xml")}, QDir::Files,
                                                 QDir::Unsorted);
    // A file that was just appearing when the folder was listed gets this moment to be completed
    // before it is read.
    pause(kPausaAposListarMs);
    for (const QString &nome : arquivos) {
        const QString caminho = pasta.filePath(nome);
        QString texto;
        for (int tentativa = 0; tentativa <= kLeiturasExtras; ++tentativa) {
            try {
                texto = FiscalText::readTextFile(caminho);
                break;
            } catch (const Error &) {
                texto.clear();
                if (tentativa < kLeiturasExtras)
                    pause(kPausaEntreLeiturasMs);
            }
        }
        TLeitor leitor;
        leitor.Arquivo = texto;
        // A file that could not be read arrives here as empty text and is passed over, staying in
        // the folder for the next look.
        if (leitor.rExtrai(1, QStringLiteral("Identificador")).isEmpty())
            continue;
        // Answers to other sessions are left for whoever waits for them. The number is the sole
        // link between command and answer, so commands in progress need distinct ones.
        if (leitor.rCampo(tcInt, QStringLiteral("Valor")).toInt() != numeroSessao)
            continue;
        // Removed once matched, so that a later command with the same number does not pick up this
        // answer.
        QFile::remove(caminho);
        return texto.trimmed();
    }
    return QString();
}

QString TComandoIntegrador::TratarRespostaComando(const QString &AResposta)
{
    TLeitor leitor;
    leitor.Arquivo = AResposta;
    // The retorno element is preferred and Resposta is the fallback. An Erro element is stored in
    // FErro with its tags, and if it comes alone the result is empty. When none of the three
    // yields anything, the whole answer is the result.
    QString resultado = conteudo(leitor.rExtrai(1, QStringLiteral("retorno")));
    if (resultado.isEmpty())
        resultado = conteudo(leitor.rExtrai(1, QStringLiteral("Resposta")));
    const QString erro = leitor.rExtrai(1, QStringLiteral("Erro"));
    if (!erro.isEmpty())
        FErro = erro;
    if (resultado.isEmpty() && FErro.isEmpty())
        resultado = AResposta;
    return resultado;
}
