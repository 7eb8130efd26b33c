// Closing steps of the settlement tables: the rates of a payment keep the four places the
// screens compute, a payment's cash movement cannot be removed from under it, a receivable
// paid into a bank names the statement row that holds its money, and a payment never names a
// receivable that is gone.
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/SchemaVersion.h"
#include "core/upgrade/UpgradeCatalogue.h"
#include "core/upgrade/UpgradeSteps.h"
#include "platform/data/SqlConnection.h"

#include <QSqlQuery>

#include <utility>

namespace {

const char *const kSettlementTables[] = {"LANCAMENTO_A_RECEBER_PG", "LANCAMENTO_A_PAGAR_PG"};

struct SettlementRate
{
    const char *column;
    int precision, scale;
};
const SettlementRate kSettlementRates[] = {
    {"TAXA_DESCONTO", 8, 5}, {"TAXA_JUROS", 8, 5}, {"TAXA_MULTA", 8, 5}, {"TAXA_OUTROS", 12, 5}};

// The delete rule of a foreign key; empty when there is no such key.
QString settlementDeleteRule(SqlConnection &c, const QString &constraint)
{
    return c.value(QStringLiteral("select trim(rdb$delete_rule) from rdb$ref_constraints "
                                  "where rdb$constraint_name = :pa0"),
                   {constraint})
        .toString();
}

// Place (1-based), type code, precision and scale of a column; false when it does not exist.
bool settlementColumn(SqlConnection &c, const QString &table, const QString &column,
                      int &position, int &precision, int &scale, int *type = nullptr)
{
    // The place is counted among the table's columns: the stored positions keep the gaps
    // that dropped columns left.
    QSqlQuery q = c.query(QStringLiteral(
                              "select (select count(*) from rdb$relation_fields o where "
                              "o.rdb$relation_name = rf.rdb$relation_name and o.rdb$field_position "
                              "< rf.rdb$field_position), f.rdb$field_precision, "
                              "f.rdb$field_scale, f.rdb$field_type from rdb$relation_fields rf "
                              "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                              "where rf.rdb$relation_name = :pa0 and rf.rdb$field_name = :pa1"),
                          {table, column});
    if (!q.next())
        return false;
    position = q.value(0).toInt() + 1;
    precision = q.value(1).toInt();
    scale = -q.value(2).toInt();
    if (type)
        *type = q.value(3).toInt();
    return true;
}

// The database refuses to retype a decimal to fewer whole digits (9,2 to 8,5), a float to a
// decimal or a decimal to a float, so the column is copied into `copy`, of the new type, and,
// only when every value came across, the copy takes the old column's name and place in one
// transaction. A column whose values the new type cannot hold stays as it is.
void retypeThroughCopy(SqlConnection &c, const QString &table, const QString &column,
                       int position, const QString &type, const QString &copy)
{
    auto dropCopy = [&] {
        try {
            c.execute(QStringLiteral("ALTER TABLE %1 DROP %2").arg(table, copy));
        } catch (const Error &) {
        }
    };
    int ignored = 0;
    if (settlementColumn(c, table, copy, ignored, ignored, ignored))
        dropCopy(); // left by an interrupted run; the column itself is still whole
    try {
        c.execute(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(table, copy, type));
        c.execute(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %3 IS NOT NULL")
                      .arg(table, copy, column));
        SqlTransaction t(c);
        c.execute(QStringLiteral("ALTER TABLE %1 DROP %2").arg(table, column));
        c.execute(QStringLiteral("ALTER TABLE %1 ALTER %2 TO %3").arg(table, copy, column));
        c.execute(QStringLiteral("ALTER TABLE %1 ALTER %2 POSITION %3")
                      .arg(table, column)
                      .arg(position));
        t.commit();
    } catch (const std::exception &e) {
        Upgrade::stopOnLostDatabase(e);
        dropCopy();
    }
}

} // namespace

void Upgrade::retypeExact(const QString &table, const QString &column, int newPrecision,
                          int newScale)
{
    SqlConnection &c = *Upgrade::mainConnection();
    int position = 0, precision = 0, scale = 0;
    if (!settlementColumn(c, table, column, position, precision, scale)
        || (precision == newPrecision && scale == newScale))
        return;
    // More whole digits at the same places: the engine widens the column in place, without
    // rewriting its rows, and keeps what depends on it (a procedure, a view, an index).
    if (scale == newScale && newPrecision > precision) {
        try {
            c.execute(QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE DECIMAL(%3,%4)")
                          .arg(table, column)
                          .arg(newPrecision)
                          .arg(newScale));
            return;
        } catch (const std::exception &e) {
            Upgrade::stopOnLostDatabase(e);
        }
    }
    retypeThroughCopy(c, table, column, position,
                      QStringLiteral("DECIMAL(%1,%2)").arg(newPrecision).arg(newScale),
                      column + QStringLiteral("_R5"));
}

void Upgrade::retypeFloat(const QString &table, const QString &column)
{
    constexpr int kDoublePrecision = 27;
    SqlConnection &c = *Upgrade::mainConnection();
    int position = 0, precision = 0, scale = 0, type = 0;
    if (!settlementColumn(c, table, column, position, precision, scale, &type)
        || type == kDoublePrecision)
        return;
    retypeThroughCopy(c, table, column, position, QStringLiteral("DOUBLE PRECISION"),
                      column + QStringLiteral("_D"));
}

void closingSettlementRateScale()
{
    for (const char *table : kSettlementTables) {
        for (const SettlementRate &rate : kSettlementRates)
            Upgrade::retypeExact(QString::fromLatin1(table), QString::fromLatin1(rate.column),
                                 rate.precision, rate.scale);
    }
    // Columns were dropped and renamed behind the script's own statements.
    Upgrade::Catalogue::reset();
}

void closingSettlementMovementKeys()
{
    // One movement may carry the payments of many instalments (a lot settled at present
    // value): removing it must never take payment rows with it unseen. The key is declared
    // again without the cascading delete, dropped and added in one transaction so the table
    // is never without it.
    struct Key
    {
        const char *table, *name;
    };
    static const Key kKeys[] = {{"LANCAMENTO_A_RECEBER_PG", "FK_LANC_A_RECEBER_PG_CAIXAM"},
                                {"LANCAMENTO_A_PAGAR_PG", "FK_LANCAMENTO_A_PAGAR_PG_CAIXAM"}};
    SqlConnection &c = *Upgrade::mainConnection();
    for (const Key &k : kKeys) {
        const QString name = QString::fromLatin1(k.name);
        if (settlementDeleteRule(c, name) != QLatin1String("CASCADE"))
            continue;
        const QString table = QString::fromLatin1(k.table);
        try {
            SqlTransaction t(c);
            c.execute(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(table, name));
            c.execute(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY "
                                     "(ID_CAIXA_MOVIMENTO, ID_EMPRESA) REFERENCES CAIXA_MOVIMENTO "
                                     "(ID, ID_EMPRESA) ON UPDATE CASCADE")
                          .arg(table, name));
            t.commit();
        } catch (const std::exception &e) {
            Upgrade::stopOnLostDatabase(e);
        }
    }
    Upgrade::Catalogue::reset();
}

void closingRenegotiatedCharges()
{
    // The interest and collection expenses agreed in a renegotiation: part of the debt until
    // paid, whatever the payments add up to. The refinancing backup keeps them too.
    for (const char *table : {"LANCAMENTO_A_RECEBER", "LANCTO_A_REC_REFINAN"}) {
        Upgrade::addColumn(table, "JUROS_ACORDO", "DECIMAL(15,2)", "0");
        Upgrade::addColumn(table, "OUTROS_ACORDO", "DECIMAL(15,2)", "0");
    }
    // A renegotiated instalment not paid yet still holds its agreed charges in its totals.
    Upgrade::run(QStringLiteral(
        "UPDATE LANCAMENTO_A_RECEBER R SET R.JUROS_ACORDO = COALESCE(R.TOTAL_JUROS, 0), "
        "R.OUTROS_ACORDO = COALESCE(R.TOTAL_OUTROS, 0) WHERE COALESCE(R.QTD_PAGTOS, 0) = 0 "
        "AND R.JUROS_ACORDO = 0 AND R.OUTROS_ACORDO = 0 AND EXISTS (SELECT 1 FROM "
        "COBRANCA_LANCAMENTO_A_RECEBER C WHERE C.ID_LANCAMENTO_A_RECEBER = R.ID AND "
        "C.ID_EMPRESA = R.ID_EMPRESA)"));
}

void closingReceivablePaymentStatementLink()
{
    // The statement row of a receivable paid into a bank, as a payable's payment has: its
    // reversal takes the money off the statement.
    Upgrade::addColumn("LANCAMENTO_A_RECEBER_PG", "ID_BANCO_CONTA_EXTRATO", "INTEGER");
}

void closingReturnedChequePaymentStatementLink()
{
    // The statement credit of a returned cheque paid into a bank: its reversal takes the money
    // off the statement, or the cheque would owe it again while the bank still shows it.
    Upgrade::addColumn("CHEQUE_EXTERNO_DEV_PAGTO", "ID_BANCO_CONTA_EXTRATO", "INTEGER");
}

namespace {

// What the payments-to-receivables key found to say on this run, taken by the upgrade's end.
QStringList &orphanPaymentLines()
{
    static QStringList lines;
    return lines;
}

// The columns a refinancing's backup keeps of an instalment, as the renegotiation writes them.
const char *const kBackupColumns =
    "ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, ID_USUARIO, "
    "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, "
    "NUM_DOCUMENTO, DT_ULT_PAGTO, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, "
    "QTD_PAGTOS, ANTECIPADO, TOTAL_OUTROS, DIAS_PG, INDICE_REAJUSTE, VALOR_ORIGINAL, OBS, "
    "IND_QUITADO, MES_ANO_REAJUSTE, GEROUBOLETO, TITULOENVIADO, ID_BANCO_CONTA, DATA_ENVIO, "
    "NOSSONUMERO, NUMARQREMESSA, DATADEFINIUTITULO, LT_ENTRADA, LT_REAJUSTE_IGPM, JUROS_ACORDO, "
    "OUTROS_ACORDO";

QString money(double v)
{
    return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

void closingReceivablePaymentKey()
{
    // A payment always names a receivable that exists: the database refuses to write one
    // without it and to remove a receivable that has payments. Payments an older version left
    // without their receivable (a renegotiation removed an instalment paid meanwhile) are
    // mended first where the renegotiation's backup still holds the instalment: it comes back
    // under that renegotiation, closed at what was paid (its balance went to the new series).
    // Others stay as they are and the key waits for them: the upgrade lists them.
    // Until the key is there, each upgrade looks for the payments again: the version it
    // records does not end the wait.
    const QString key = QStringLiteral("FK_LANC_A_RECEBER_PG_LANCTO");
    SqlConnection &c = *Upgrade::mainConnection();
    SchemaVersion::setStepWaiting(key, true);
    try {
        if (c.exists(QStringLiteral("select 1 from rdb$relation_constraints where "
                                    "rdb$constraint_name = :pa0"),
                     {key})) {
            SchemaVersion::setStepWaiting(key, false);
            return;
        }
        struct Orphan
        {
            int id, empresa, pagamentos;
            double pago;
        };
        QList<Orphan> orphans;
        {
            QSqlQuery q = c.query(QStringLiteral(
                "select P.ID_LANCAMENTO_A_RECEBER, P.ID_EMPRESA, count(*), sum(P.VALOR) from "
                "LANCAMENTO_A_RECEBER_PG P where not exists (select 1 from LANCAMENTO_A_RECEBER "
                "R where R.ID = P.ID_LANCAMENTO_A_RECEBER and R.ID_EMPRESA = P.ID_EMPRESA) "
                "group by 1, 2 order by 1, 2"));
            while (q.next())
                orphans.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                                q.value(3).toDouble()});
        }
        QStringList left;
        for (const Orphan &o : orphans) {
            SqlTransaction t(c);
            const QVariant backup = c.value(
                QStringLiteral("select max(ID) from LANCTO_A_REC_REFINAN where ID_LANCTO = :pa0 "
                               "and ID_EMPRESA = :pa1"),
                {o.id, o.empresa});
            if (backup.isNull()) {
                left << QStringLiteral("Lançamento a receber %1 (empresa %2): %3 pagamento(s), "
                                       "R$ %4, sem o lançamento.")
                            .arg(o.id)
                            .arg(o.empresa)
                            .arg(o.pagamentos)
                            .arg(money(o.pago));
                continue;
            }
            const QString columns = QString::fromLatin1(kBackupColumns);
            c.execute(QStringLiteral("insert into LANCAMENTO_A_RECEBER (ID, %1, "
                                     "ID_REFINANCIAMENTO) select ID_LANCTO, %1, "
                                     "ID_REFINANCIAMENTO from LANCTO_A_REC_REFINAN where ID = :pa0")
                          .arg(columns),
                      {backup});
            c.execute(QStringLiteral(
                          "update LANCAMENTO_A_RECEBER R set R.TOTAL_PAGO = (select sum(P.VALOR) "
                          "from LANCAMENTO_A_RECEBER_PG P where P.ID_LANCAMENTO_A_RECEBER = R.ID "
                          "and P.ID_EMPRESA = R.ID_EMPRESA), R.QTD_PAGTOS = :pa2, "
                          "R.DT_ULT_PAGTO = (select max(P.DT_PAGAMENTO) from "
                          "LANCAMENTO_A_RECEBER_PG P where P.ID_LANCAMENTO_A_RECEBER = R.ID and "
                          "P.ID_EMPRESA = R.ID_EMPRESA) where R.ID = :pa0 and R.ID_EMPRESA = :pa1"),
                      {o.id, o.empresa, o.pagamentos});
            c.execute(QStringLiteral(
                          "update LANCAMENTO_A_RECEBER set VALOR = VALOR - (VALOR + "
                          "COALESCE(TOTAL_MULTA, 0) + COALESCE(TOTAL_JUROS, 0) + "
                          "COALESCE(TOTAL_HONORARIOS, 0) + COALESCE(TOTAL_OUTROS, 0) - "
                          "COALESCE(TOTAL_DESCONTO, 0) - COALESCE(TOTAL_PAGO, 0)) where ID = "
                          ":pa0 and ID_EMPRESA = :pa1"),
                      {o.id, o.empresa});
            QSqlQuery r = c.query(QStringLiteral("select ID_CLIENTE, NUM_NOTA, PARCELA, "
                                                 "PARCELA_DE, ID_REFINANCIAMENTO from "
                                                 "LANCAMENTO_A_RECEBER where ID = :pa0 and "
                                                 "ID_EMPRESA = :pa1"),
                                  {o.id, o.empresa});
            r.next();
            orphanPaymentLines()
                << QStringLiteral("Cliente %1, documento %2, parcela %3/%4 (lançamento %5): "
                                  "voltou da renegociação %6, quitada pelo que foi pago "
                                  "(R$ %7). Confira se a renegociação cobrou esse valor de "
                                  "novo.")
                       .arg(r.value(0).toInt())
                       .arg(r.value(1).toInt())
                       .arg(r.value(2).toInt())
                       .arg(r.value(3).toInt())
                       .arg(o.id)
                       .arg(r.value(4).toInt())
                       .arg(money(o.pago));
            t.commit();
        }
        if (!left.isEmpty()) {
            orphanPaymentLines() << left;
            return;
        }
        c.execute(QStringLiteral("ALTER TABLE LANCAMENTO_A_RECEBER_PG ADD CONSTRAINT %1 FOREIGN "
                                 "KEY (ID_LANCAMENTO_A_RECEBER, ID_EMPRESA) REFERENCES "
                                 "LANCAMENTO_A_RECEBER (ID, ID_EMPRESA)")
                      .arg(key));
        SchemaVersion::setStepWaiting(key, false);
    } catch (const std::exception &e) {
        Upgrade::stopOnLostDatabase(e);
    }
    Upgrade::Catalogue::reset();
}

QStringList pagamentosSemLancamento()
{
    return std::exchange(orphanPaymentLines(), {});
}

void closingReturnExcessCredit()
{
    // What a bank's payment brought beyond what its receivables owed, when it was kept as the
    // customer's credit, stands on the payment that brought it: reversing the payment takes
    // the credit back.
    Upgrade::addColumn("LANCAMENTO_A_RECEBER_PG", "VALOR_HAVER", "DECIMAL(15,2)", "0");
}
