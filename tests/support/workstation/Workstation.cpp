// A workstation of its own for the tests that need two at once: opens the database given in
// this process, runs one operation of the client data modules and prints what came of it, one
// line each ("drew 00000011", "recorded 00000011 false", "message <text>", "lot 7", "held",
// "done"), line breaks of messages written as \n.
//
//   test_workstation DATABASE insert NUMBER SERIES   records an NF-e number
//   test_workstation DATABASE record SERIES          draws the series' next number and records
//                                                    it, drawing again while another
//                                                    workstation recorded it first
//   test_workstation DATABASE list SERIES            the numbers recorded in the series
//   test_workstation DATABASE lot                    reserves the next lot number
//
// With --hold last, the operation runs in a transaction that stays open until a line arrives on
// standard input.
#include "support/ScriptedMessages.h"

#include "data/DMClient.h"
#include "data/DMClient2.h"
#include "data/DMServer.h"
#include "data/DMServer2.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void say(const QString &line)
{
    QString text = line;
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

void sayMessages(ScriptedMessages &messages)
{
    for (const QString &text : messages.texts())
        say(QStringLiteral("message ") + text);
    messages.clear();
}

// The next number of the series as the sale and invoice screens draw it.
QString nextNumber(const QString &serie)
{
    DMClient2->SelecionaSequencialNFe(serie);
    ClientDataSet *ultimo = DMServer2->sdsSequencial_Nfe;
    const int last =
        ultimo->isEmpty() ? 0 : ultimo->fieldByName(QStringLiteral("NUM_NOTA"))->asInteger();
    return QStringLiteral("%1").arg(last + 1, 8, 10, QLatin1Char('0'));
}

int run(const QStringList &args, ScriptedMessages &messages)
{
    const QString command = args.value(2);
    if (command == QLatin1String("insert")) {
        const bool ok = DMClient2->NFe_Inserir_Sequencia(args.value(3), args.value(4));
        say(QStringLiteral("recorded %1 %2").arg(args.value(3), ok ? "true" : "false"));
    } else if (command == QLatin1String("record")) {
        for (int tries = 0; tries < 5; ++tries) {
            const QString numero = nextNumber(args.value(3));
            say(QStringLiteral("drew ") + numero);
            const bool ok = DMClient2->NFe_Inserir_Sequencia(numero, args.value(3));
            say(QStringLiteral("recorded %1 %2").arg(numero, ok ? "true" : "false"));
            sayMessages(messages);
            if (ok)
                break;
        }
    } else if (command == QLatin1String("list")) {
        QSqlQuery q = DMServer->Conexao->query(
            QStringLiteral(
                "select NUM_NOTA from SEQUENCIAL_NFE where SERIE = :pa0 order by NUM_NOTA"),
            {args.value(3)});
        QStringList numeros;
        while (q.next())
            numeros << q.value(0).toString();
        say(QStringLiteral("numbers ") + numeros.join(QLatin1Char(',')));
    } else if (command == QLatin1String("lot")) {
        say(QStringLiteral("lot %1").arg(DMClient2->SelecionaMaxProdutoSeqLote()));
    } else {
        say(QStringLiteral("unknown command ") + command);
        return 2;
    }
    sayMessages(messages);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool hold = args.last() == QLatin1String("--hold");
    if (hold)
        args.removeLast();
    if (args.size() < 3) {
        std::fprintf(stderr, "uso: test_workstation BANCO COMANDO [ARGUMENTOS] [--hold]\n");
        return 2;
    }
    QTemporaryDir folder;
    ProgramFolder::setPath(folder.path());
    IniFile ini(QDir(folder.path()).filePath(QStringLiteral("dbxconnections.ini")));
    ini.writeString(QStringLiteral("KORVA"), QStringLiteral("Database"), args[1]);
    ini.writeString(QStringLiteral("DBNFE"), QStringLiteral("Database"), args[1]);
    ini.save();

    ScriptedMessages messages;
    int rc = 0;
    {
        DMServer = new TDMServer();
        DMServer2 = new TDMServer2();
        DMClient = new TDMClient();
        DMClient->idEmpresa_DM = 1;
        DMClient2 = new TDMClient2();
        try {
            if (hold) {
                SqlTransaction tx(*DMServer->Conexao);
                rc = run(args, messages);
                say(QStringLiteral("held"));
                std::string line;
                std::getline(std::cin, line);
                tx.commit();
            } else {
                rc = run(args, messages);
            }
            say(QStringLiteral("done"));
        } catch (const std::exception &e) {
            say(QStringLiteral("error ") + QString::fromUtf8(e.what()));
            rc = 1;
        }
        delete DMClient2;
        delete DMClient;
        delete DMServer2;
        delete DMServer;
    }
    return rc;
}
