// Command-line tool that makes and upgrades databases of the program:
//   brenta-db create [--force] [--fast] [--verbose] [--master-password-file FILE] PATH
//   brenta-db upgrade [--verbose] [--master-password-file FILE] PATH
//   brenta-db template PATH   (the template new databases are copied from; the build makes it)
// MASTER's password is set only here or at the first start of a database made on the machine
// that starts it (UserPassword): the file's first line, as it stands, becomes the password.
// Exit code 0 on success; errors go to stderr with exit code 1 (an upgrade that stopped
// says where the copy of the database taken before it is).
#include "core/UserPassword.h"
#include "core/upgrade/DatabaseCreator.h"
#include "platform/Exceptions.h"
#include "platform/os/CoreDumps.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr, "uso: brenta-db create [--force] [--fast] [--verbose] "
                         "[--master-password-file SENHA] ARQUIVO\n"
                         "     brenta-db upgrade [--verbose] [--master-password-file SENHA] "
                         "ARQUIVO\n"
                         "     brenta-db template ARQUIVO\n");
    return 2;
}

// What asks the user to act (numbers to issue again, say) is printed always; the rest with
// --verbose.
void print(const DatabaseCreator::Report &report, bool verbose)
{
    for (const QString &m : report.messages) {
        if (report.warnings.contains(m))
            std::fprintf(stderr, "aviso: %s\n", qPrintable(m));
        else if (verbose)
            std::fprintf(stderr, "mensagem: %s\n", qPrintable(m));
    }
}

// MASTER's password from the first line of a file, as it stands (its line end removed);
// false, with the reason on stderr, when the file cannot be read or the password breaks the
// user registry's rules.
bool readMasterPassword(const QString &passwordFile, QString &masterPassword)
{
    QFile file(passwordFile);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "brenta-db: não foi possível ler %s\n", qPrintable(passwordFile));
        return false;
    }
    masterPassword = QString::fromUtf8(file.readLine());
    while (masterPassword.endsWith(QLatin1Char('\n')) || masterPassword.endsWith(QLatin1Char('\r')))
        masterPassword.chop(1);
    const QString why = UserPassword::problem(masterPassword);
    if (!why.isEmpty()) {
        std::fprintf(stderr, "brenta-db: senha do MASTER recusada: %s\n",
                     qPrintable(QString(why).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    CoreDumps::disable();
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    bool force = false, fast = false, verbose = false;
    QString path, passwordFile;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--master-password-file")
            && (command == QLatin1String("create") || command == QLatin1String("upgrade"))) {
            if (++i == args.size())
                return usage();
            passwordFile = args[i];
        } else if (a == QLatin1String("--force"))
            force = true;
        else if (a == QLatin1String("--fast"))
            fast = true;
        else if (a == QLatin1String("--verbose"))
            verbose = true;
        else if (a.startsWith(QLatin1String("--")))
            return usage();
        else
            path = a;
    }
    if (path.isEmpty())
        return usage();
    try {
        if (command == QLatin1String("create")) {
            QString masterPassword;
            if (!passwordFile.isEmpty() && !readMasterPassword(passwordFile, masterPassword))
                return 1;
            if (QFile::exists(path) && !force) {
                std::fprintf(stderr, "brenta-db: o arquivo %s já existe\n", qPrintable(path));
                return 1;
            }
            QElapsedTimer timer;
            timer.start();
            DatabaseCreator::Options options;
            options.keepForcedWritesOff = fast;
            options.replaceExisting = force;
            options.masterPassword = masterPassword;
            const DatabaseCreator::Report report = DatabaseCreator::create(path, options);
            print(report, verbose);
            std::fprintf(stdout, "%s criado em %lld ms\n", qPrintable(path), timer.elapsed());
            return 0;
        }
        if (command == QLatin1String("upgrade")) {
            QString masterPassword;
            if (!passwordFile.isEmpty() && !readMasterPassword(passwordFile, masterPassword))
                return 1;
            QElapsedTimer timer;
            timer.start();
            const DatabaseCreator::Report report = DatabaseCreator::upgrade(path, masterPassword);
            print(report, verbose);
            if (!masterPassword.isEmpty())
                std::fprintf(stdout, "senha do usuário MASTER definida\n");
            if (report.alreadyCurrent)
                std::fprintf(stdout, "%s já está atualizado (%lld ms)\n", qPrintable(path),
                             timer.elapsed());
            else
                std::fprintf(stdout, "%s atualizado em %lld ms\n", qPrintable(path),
                             timer.elapsed());
            return 0;
        }
        if (command == QLatin1String("template")) {
            DatabaseCreator::makeTemplate(path);
            return 0;
        }
    } catch (const Error &e) {
        std::fprintf(stderr, "brenta-db: %s\n", e.what());
        return 1;
    }
    return usage();
}
