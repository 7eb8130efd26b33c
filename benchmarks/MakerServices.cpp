// The maker's reference data: the IBPT tax-burden table copied from the maker's database into
// the local one, every row inserted and linked to its local NCM code, as the IBPT dialog does.
#include "support/BenchCleanup.h"
#include "support/BenchDatabase.h"

#include "../tests/support/MariaDbServer.h"
#include "products/registry/AtualizaImpostoIBPT.h"
#include "data/ServerConnections.h"
#include "platform/ui/Messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kIbptRows = 20000;
constexpr int kLocalNcm = 10000;

// Any message box ends the measured copy as a failure.
class CountingMessages : public Messages::Handler
{
public:
    void show(Messages::Kind, const QString &text, const QString &) override
    {
        if (++shown == 1)
            first = text;
    }
    QString first;
    bool confirm(const QString &, const QString &, bool) override { ++shown; return false; }
    bool input(const QString &, const QString &, QString &, bool) override { ++shown; return false; }
    int shown = 0;
};

struct Fixture
{
    BenchDatabase local;
    MariaDbDatabase maker;
    CountingMessages messages;

    Fixture()
    {
        Messages::setHandler(&messages);
        maker.execute(QStringLiteral(
            "create table FISCO_IBPT (id integer not null, EX integer not null, TABELA integer "
            "not null, DESCRICAO text, ALIQ_NACIONAL decimal(20,2), ALIQ_IMPORTADO decimal(20,2),"
            " NACIONAL_FEDERAL decimal(20,2), IMPORTADO_FEDERAL decimal(20,2), ESTADUAL "
            "decimal(20,2), MUNICIPAL decimal(20,2), VERSAO varchar(15), CHAVE varchar(15), "
            "DATA_ALT date)"));
        // NCM codes of eight digits, spread like the real table's.
        for (int first = 0; first < kIbptRows; first += 1000) {
            QStringList values;
            for (int i = first; i < first + 1000; ++i)
                values << QStringLiteral("(%1, 0, 0, 'DESCRICAO DO CODIGO %1 COM O TEXTO QUE A "
                                         "TABELA COSTUMA TRAZER', 13.45, 23.45, 13.45, 23.45, "
                                         "18, 0, '23.1.B', 'A1B2C3')")
                              .arg(1010000 + i * 4000);
            maker.execute(QStringLiteral("insert into FISCO_IBPT (id, EX, TABELA, DESCRICAO, "
                                         "ALIQ_NACIONAL, ALIQ_IMPORTADO, NACIONAL_FEDERAL, "
                                         "IMPORTADO_FEDERAL, ESTADUAL, MUNICIPAL, VERSAO, CHAVE) "
                                         "values ")
                          + values.join(','));
        }
        serverConnections().ConexaoMySql->setParams(maker.params());
        // Half of the local codes are in the maker's table.
        local.db().execute(QStringLiteral(
            "execute block as declare i integer = 0; declare c varchar(8); begin"
            " while (i < %1) do begin"
            "  c = lpad(1010000 + i * 2000, 8, '0');"
            "  insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO, ID_FISCO_IBPT) values"
            "  (:i + 1, substring(:c from 1 for 4) || '.' || substring(:c from 5 for 2) || '.'"
            "  || substring(:c from 7 for 2), 'NCM ' || :i, 0);"
            "  i = i + 1; end end")
                               .arg(kLocalNcm));
    }
    ~Fixture() { Messages::setHandler(nullptr); }
};

Fixture &fixture()
{
    static Fixture *f = nullptr;
    if (!f) {
        f = new Fixture();
        atBenchmarksEnd([] {
            delete f;
            f = nullptr;
        });
    }
    return *f;
}

// "Atualizar Tabela" of the IBPT dialog: the maker's rows read, the local table emptied but
// for its reference row, every row inserted and its NCM code linked, in one transaction.
void CopyIbptTable(benchmark::State &state)
{
    Fixture &f = fixture();
    TfAtualizaImpostoIBPT dialog;
    dialog.edtQtdRegistros->setText(QString::number(kIbptRows));
    for (auto _ : state)
        dialog.bbOKClick();
    if (f.messages.shown > 0)
        state.SkipWithError(("the copy showed a message: " + f.messages.first).toStdString().c_str());
    state.counters["rows"] = f.local.db().value(QStringLiteral("select count(*) from FISCO_IBPT")).toInt();
    state.counters["linked NCM"] = f.local.db()
                                       .value(QStringLiteral("select count(*) from PRODUTO_NCM_SH "
                                                             "where ID_FISCO_IBPT > 0"))
                                       .toInt();
}
BENCHMARK(CopyIbptTable)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
