/*
 * Plays the integrator's side of a conversation held through two folders, on simulated time. Each
 * pause of the attached client moves the clock forward and runs step(), which reads the waiting
 * commands, removes them, records them and passes them to the handler, whose text becomes an
 * answer file. attach() has to come before the client's first pause, since it sets both the
 * folders and the clock.
 */
#include "support/FakeIntegrator.h"

#include "dfe/services/integrator/ZODAvOvevivadud.h"
#include "platform/os/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

FakeIntegrator::FakeIntegrator(const QString &inputFolder, const QString &outputFolder)
    : m_input(inputFolder), m_output(outputFolder)
{
    QDir().mkpath(m_input);
    QDir().mkpath(m_output);
}

void FakeIntegrator::attach(ZODAvOvevivadud &client, const QDateTime &start)
{
    m_start = start;
    m_now = start;
    client.SetPastaInput(m_input);
    client.SetPastaOutput(m_output);
    // Both callbacks hold this object, so it must outlive the client's use of them. The time moves
    // before the look, so a command whose delay ends with this pause is taken in it.
    client.ComandoIntegrador().setClock([this] { return m_now; },
                                        [this](int ms) {
                                            m_now = m_now.addMSecs(ms);
                                            step();
                                        });
}

void FakeIntegrator::step()
{
    const QDir pasta(m_input);
    const QStringList arquivos =
        pasta.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    // Names are noted before the delay is checked, so a command still waiting already shows in
    // seen(). A name used again later is not listed twice.
    for (const QString &nome : arquivos) {
        if (!m_seen.contains(nome))
            m_seen << nome;
    }
    // With a delay of 5 and pauses of 2000 ms, the looks at 2 and 4 seconds stop here and the one
    // at 6 takes the files.
    if (m_start.secsTo(m_now) < m_delaySeconds)
        return;
    static const QRegularExpression sessao(
        QStringLiteral("<Identificador><Valor>(\\d+)</Valor></Identificador>"));
    static const QRegularExpression componente(QStringLiteral("<Componente Nome=\"([^\"]*)\">"));
    static const QRegularExpression metodo(QStringLiteral("<Metodo Nome=\"([^\"]*)\">"));
    static const QRegularExpression parametro(QStringLiteral(
        "<Parametro><Nome>([^<]*)</Nome>(?:<Valor>(.*?)</Valor>|<Valor/>)</Parametro>"));
    for (const QString &nome : arquivos) {
        QFile f(pasta.filePath(nome));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        Command c;
        c.file = nome;
        c.text = Cp1252::decode(f.readAll());
        f.close();
        // Removed before the handler runs, so the next look cannot take the same command again.
        QFile::remove(pasta.filePath(nome));
        c.session = sessao.match(c.text).captured(1).toInt();
        c.component = componente.match(c.text).captured(1);
        c.method = metodo.match(c.text).captured(1);
        // A parameter written as an empty Valor element gets an empty text. For a repeated name
        // the map keeps the last value, while parameterOrder lists both.
        for (auto it = parametro.globalMatch(c.text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            c.parameters.insert(m.captured(1), m.captured(2));
            c.parameterOrder << m.captured(1);
        }
        m_taken << c;
        const QString resposta = m_handler ? m_handler(c) : QString();
        // The four characters of ".xml" are cut: "a1.xml" is answered in "a1-resposta.xml".
        if (!resposta.isEmpty())
            writeAnswer(nome.left(nome.size() - 4) + QLatin1String("-resposta.xml"), resposta);
    }
}

QString FakeIntegrator::answer(int session, const QString &retorno, const QString &codigo,
                               const QString &valor)
{
    // The three texts go in with a single arg call, so a "%1" inside one of them is not taken for
    // a placeholder.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Integrador><Identificador>"
                          "<Valor>%1</Valor></Identificador><IntegradorResposta><Codigo>%2</Codigo>"
                          "<Valor>%3</Valor></IntegradorResposta><Resposta><retorno>%4</retorno>"
                          "</Resposta></Integrador>")
        .arg(session)
        .arg(codigo, valor, retorno);
}

void FakeIntegrator::writeAnswer(const QString &name, const QString &text) const
{
    QFile f(QDir(m_output).filePath(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text.toUtf8());
}
