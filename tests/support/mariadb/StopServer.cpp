// Ends a test run's MariaDB server: stops the server whose files are in the folder given, if
// one runs there, and removes the folder. CTest runs it before the run (a server left by an
// interrupted run) and after it.
#include "support/MariaDbServer.h"

#include <QString>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s <pasta do servidor>\n", argv[0]);
        return 2;
    }
    MariaDbServer::stop(QString::fromLocal8Bit(argv[1]));
    return 0;
}
