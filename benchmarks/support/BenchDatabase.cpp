/*
 * Builds a throwaway database for benchmarks and points the process-wide data modules at it. The
 * constructor creates the database file, writes the connection file beside it, then creates the
 * server modules, the client modules and the area modules, in that order. Rows come afterwards
 * from fillReceivables, and writeAsAShop is meant to follow the filling. The modules are held in
 * global pointers that the constructor overwrites, so only one instance may be alive at a time.
 */
#include "support/BenchDatabase.h"

#include "core/upgrade/DatabaseCreator.h"
#include "shell/ProgramEntry.h"
#include "data/DMClient.h"
#include "data/DMClient2.h"
#include "data/DMServer.h"
#include "data/DMServer2.h"
#include "platform/data/FirebirdAdmin.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"

#include <QtGlobal>

#include <stdexcept>

BenchDatabase::BenchDatabase()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    // Kept for a look at the plans with isql when asked (its path goes to the error output).
    if (qEnvironmentVariableIsSet("BENCH_KEEP_DATABASE")) {
        m_dir.setAutoRemove(false);
        qWarning("database kept in %s", qPrintable(m_dir.path()));
    }
    const QString path = m_dir.filePath(QStringLiteral("KORVA.FDB"));
    DatabaseCreator::Options options;
    options.keepForcedWritesOff = true;
    DatabaseCreator::create(path, options);
    ProgramFolder::setPath(m_dir.path());
    IniFile ini(m_dir.filePath(QStringLiteral("dbxconnections.ini")));
    // Both connection names lead to the same new file.
    ini.writeString(QStringLiteral("KORVA"), QStringLiteral("Database"), path);
    ini.writeString(QStringLiteral("DBNFE"), QStringLiteral("Database"), path);
    if (!ini.save())
        throw std::runtime_error("connection file not written");
    DMServer = new TDMServer();
    DMServer2 = new TDMServer2();
    DMClient = new TDMClient();
    // Company 1 is the one fillReceivables writes its rows for, and it is set before the area
    // modules are created.
    DMClient->idEmpresa_DM = 1;
    DMClient2 = new TDMClient2();
    // The area modules go with the main one, also where a test deletes that by hand.
    for (const ProgramEntry::Module &m : ProgramEntry::areaDataModules())
        m.create(DMClient);
}

BenchDatabase::~BenchDatabase()
{
    // The reverse of creation: clients go before the servers. The folder itself is a member, so it
    // is removed only after this body has deleted the modules.
    delete DMClient2;
    delete DMClient;
    delete DMServer2;
    delete DMServer;
    ProgramFolder::setPath(QString());
}

SqlConnection &BenchDatabase::db()
{
    return *DMServer->Conexao;
}

void BenchDatabase::fillReceivables(int instalments)
{
    // Call this once per database: the two lookup rows can be written again, but sellers,
    // customers and instalments are plain inserts numbered from 1.
    SqlConnection &c = db();
    c.execute(QStringLiteral("update or insert into CLIENTETIPO (ID, DESCRICAO) values (1, 'VAREJO')"));
    c.execute(QStringLiteral("update or insert into TIPODOCUMENTO (ID, DESCRICAO) values (1, 'BOLETO')"));
    c.execute(QStringLiteral(
        "execute block as declare i integer = 1; begin"
        " while (i <= 10) do begin"
        "  insert into VENDEDOR (ID, ID_EMPRESA, NOME, COMISSAO) values (:i, 1, 'VENDEDOR ' || :i, 5);"
        "  i = i + 1; end"
        " i = 1;"
        " while (i <= 1000) do begin"
        "  insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, RAZAO, CPF, FONE1, ENDERECO,"
        "   ENDERECONUM, BAIRRO, CEP, UF, ID_MUNICIPIO, ID_VENDEDOR, PF_PJ, ID_MUNICIPIO_COBR,"
        "   ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS)"
        "  values (:i, 1, 1, 'CLIENTE ' || :i, 'CLIENTE ' || :i || ' LTDA', '000.000.000-00',"
        "   '(11)3333-4444', 'RUA DAS FLORES', '100', 'CENTRO', '01000-000', 'SP', -1,"
        "   mod(:i, 10) + 1, 'F', -1, -1, 0, 0, 0, 0, 1);"
        "  i = i + 1; end "
        "end"));
    // Each row derives from its number. Row 5 is customer 6 with seller 7, the seller that
    // customer 6 was given above, on note 2, instalment 2, for 105.00 with 50.00 paid. At most
    // 50.00 is paid on at least 100.00, so no row is settled in full. Note 1 has only instalments
    // 2 to 4, as counting starts at 1.
    c.execute(QStringLiteral(
                  "execute block as declare i integer = 1; begin"
                  " while (i <= %1) do begin"
                  "  insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO,"
                  "   ID_CHEQUE_EXT, ID_VENDEDOR, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA,"
                  "   PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO, TOTAL_MULTA,"
                  "   TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, ANTECIPADO,"
                  "   INDICE_REAJUSTE, VALOR_ORIGINAL, NUM_DOCUMENTO)"
                  "  values (:i, 1, mod(:i, 1000) + 1, 1, 0, mod(mod(:i, 1000) + 1, 10) + 1, 1,"
                  "   'C', :i / 4 + 1, mod(:i, 4) + 1, 4, date '2024-01-01' + mod(:i, 300),"
                  "   date '2024-02-01' + mod(:i, 300), 100 + mod(:i, 50), mod(:i, 3) * 25, 2, 1.5,"
                  "   mod(:i, 2) * 0.5, 0, 0, 'N', 1, 100 + mod(:i, 50), 'DOC' || :i);"
                  "  i = i + 1; end "
                  "end")
                  .arg(instalments));
}

void BenchDatabase::writeAsAShop()
{
    // The path and login come from the live connection, so the switch reaches the very file the
    // modules read.
    const ConnectionParams p = db().params();
    FirebirdAdmin::setForcedWrites(p.database, p.user, p.password, true);
}
