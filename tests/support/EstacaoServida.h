#pragma once

// A workstation program of its own process (tests/support/workstation) for the tests of
// several workstations at once on the test Firebird server: logged in as a user, it takes the
// served commands one a line and tells what came of each.

#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace estacao_teste {

// What a served command told: its result, its message boxes and message windows.
struct RespostaEstacao
{
    QString resultado;
    QStringList mensagens;
    QStringList janelas;
    QStringList avisos; // the waiting notices its window showed
    QString erro;
};

// The test server's password, made for this run and given to every workstation through the
// connection file the program reads.
inline QString senhaDoServidor()
{
    static const QString senha =
        QString::fromLatin1(QUuid::createUuid().toByteArray(QUuid::WithoutBraces)).left(20);
    return senha;
}

// A served workstation of its own process, logged in as `usuario`.
class EstacaoServida
{
public:
    // `esperaTrava`: seconds its postings wait for another's lock (0: the program's own).
    EstacaoServida(const QString &banco, int usuario, int esperaTrava = 0)
    {
        m_processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (esperaTrava > 0)
            env.insert(QStringLiteral("BRENTA_TEST_LOCK_TIMEOUT"), QString::number(esperaTrava));
        env.insert(QStringLiteral("BRENTA_TEST_DB_PASSWORD"), senhaDoServidor());
        env.insert(QStringLiteral("BRENTA_TEST_CONNECT_TIMEOUT"),
                   QString::number(DatabaseTest::kTestServerAnswerSeconds));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The offscreen platform's remarks on windows it cannot raise are no news.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.*=false"));
        m_processo.setProcessEnvironment(env);
        m_processo.start(
            QDir(qEnvironmentVariable("BRENTA_BIN_DIR", QCoreApplication::applicationDirPath()))
                .filePath(QStringLiteral("test_workstation")),
            {banco, QStringLiteral("serve"), QString::number(usuario)});
    }
    ~EstacaoServida()
    {
        if (m_processo.state() == QProcess::NotRunning)
            return;
        m_processo.write("quit\n");
        if (!m_processo.waitForFinished(10000)) {
            m_processo.kill();
            m_processo.waitForFinished(5000);
        }
    }
    void envia(const QString &comando) { m_processo.write((comando + QLatin1Char('\n')).toUtf8()); }
    // Whether the workstation has said nothing yet: a posting that waits for another's lock.
    bool calada()
    {
        m_processo.waitForReadyRead(0);
        return m_processo.bytesAvailable() == 0;
    }
    // The lines said up to the one that starts with `fim` (included); "(no answer)" last when
    // the workstation stopped or took longer than a minute.
    QStringList ate(const QString &fim)
    {
        QStringList linhas;
        while (true) {
            while (!m_processo.canReadLine()) {
                if (!m_processo.waitForReadyRead(60000))
                    return linhas << QStringLiteral("(no answer)");
            }
            QString linha = QString::fromUtf8(m_processo.readLine()).trimmed();
            linha.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            linhas << linha;
            if (linha.startsWith(fim))
                return linhas;
        }
    }
    RespostaEstacao executa(const QString &comando)
    {
        envia(comando);
        return resposta(ate(QStringLiteral("done")));
    }
    // The posting made and left open before its commit: it answers "held".
    RespostaEstacao segura(const QString &comando)
    {
        envia(QStringLiteral("hold ") + comando);
        return resposta(ate(QStringLiteral("held")));
    }
    // The workstation's process killed, as a machine switched off: its open transaction is the
    // server's to undo.
    void mata()
    {
        m_processo.kill();
        m_processo.waitForFinished(10000);
    }
    RespostaEstacao libera()
    {
        envia(QStringLiteral("go"));
        return resposta(ate(QStringLiteral("done")));
    }

    static RespostaEstacao resposta(const QStringList &linhas)
    {
        RespostaEstacao r;
        for (const QString &l : linhas) {
            if (l.startsWith(QLatin1String("result ")))
                r.resultado = l.mid(7);
            else if (l.startsWith(QLatin1String("message ")))
                r.mensagens << l.mid(8);
            else if (l.startsWith(QLatin1String("window ")))
                r.janelas << l.mid(7);
            else if (l.startsWith(QLatin1String("notice ")))
                r.avisos << l.mid(7);
            else if (l.startsWith(QLatin1String("error ")) || l == QLatin1String("(no answer)"))
                r.erro = l;
        }
        return r;
    }

private:
    QProcess m_processo;
};

} // namespace estacao_teste
