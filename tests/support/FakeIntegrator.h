#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>

class ZODAvOvevivadud;

// The payment integrator program as the tests need it: it watches its input folder, takes
// the command files it finds (deleting them) and writes its answers into its output folder.
// Attached to a client, it also gives the client a clock that moves only when the client
// pauses, and it looks into its input folder at each pause: a conversation that would wait
// 25 seconds takes no real time.
class FakeIntegrator
{
public:
    struct Command
    {
        QString file;       // the name it was taken under
        QString text;
        int session = 0;
        QString component;
        QString method;
        QMap<QString, QString> parameters; // name -> value, as written
        QStringList parameterOrder;
    };
    // The answer to a command; an empty text leaves the command unanswered.
    using Handler = std::function<QString(const Command &)>;

    FakeIntegrator(const QString &inputFolder, const QString &outputFolder);

    // Gives the client this integrator's folders and clock, starting at the moment given.
    void attach(ZODAvOvevivadud &client, const QDateTime &start);
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // The integrator takes no command before this many seconds have passed.
    void setDelay(int seconds) { m_delaySeconds = seconds; }

    // One look into the input folder.
    void step();

    QDateTime now() const { return m_now; }
    QDateTime start() const { return m_start; }
    const QList<Command> &taken() const { return m_taken; }
    // Names of every command file seen in the input folder, in the order they appeared.
    const QStringList &seen() const { return m_seen; }

    // An answer as the integrator writes it: the session, its own code and value, and the
    // method's result.
    static QString answer(int session, const QString &retorno,
                          const QString &codigo = QStringLiteral("AP"),
                          const QString &valor = QStringLiteral("Processado"));
    // Writes a text as an answer file of the output folder.
    void writeAnswer(const QString &name, const QString &text) const;

private:
    QString m_input;
    QString m_output;
    QDateTime m_start;
    QDateTime m_now;
    int m_delaySeconds = 0;
    Handler m_handler;
    QList<Command> m_taken;
    QStringList m_seen;
};
