/*
 * Checks that text columns hold Portuguese, both in a new database and in an older one converted
 * by the upgrade step closingWin1252Columns(). The first test looks for leftover WIN1250 columns
 * and sends a note through the type of every column once declared that way. The second builds two
 * tables in the old code page, records their layout, runs the step twice and compares layout and
 * rows. Both read the character set and column order from the database's system tables, so they
 * see what the engine really holds.
 */
#include "support/Printers.h"
#include "support/TestDatabase.h"

#include "core/upgrade/UpgradeSteps.h"
#include "platform/data/SqlConnection.h"

#include <gtest/gtest.h>

namespace {

// Chosen for its "ã" and "õ", letters that WIN1252 has and WIN1250 lacks; a column left in the old
// code page could not store it.
const QString kNota = QStringLiteral("Não há reclamações; cliente satisfeito");

// The database's message for a refused statement; empty when it ran.
template <typename F>
QString errorOf(F &&call)
{
    // Only the database layer's Error becomes a text. Any other exception goes on to the test
    // framework and fails the test.
    try {
        call();
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

// The text columns that were declared in WIN1250 before they moved to WIN1252.
const char *const kFormerWin1250[][2] = {
    {"CONFIGURACOES_GERAIS", "BUFFET_INF_PAC_PROMOCAO"},
    {"CONFIGURACOES_GERAIS", "BUFFET_INF_PAC_FORMAPGTO"},
    {"PRE_CLIENTE", "OBS"},
    {"CLIENTE_ACOMPANHAR", "CONVERSA"},
    {"FORNECEDOR_ACOMPANHAR", "CONVERSA"},
    {"LANCTO_A_REC_REFINAN", "OBS"},
    {"IM_IMOVEL", "OBSERVACOES"},
    {"IM_ALUGUEL", "OBSERVACOES"},
    {"IM_ALUGUEL", "DESCR_IMOVEL_CAUCAO"},
    {"IM_VISTORIA", "OBSERVACOES"},
    {"IM_VISTORIA_COMODOS", "OBSERVACOES"},
    {"IM_IMOVEL_FOTOS", "PATHFOTO"},
    {"IM_VISTORIA_FOTOS", "PATHFOTO"},
    {"IM_IMOVEL_NOTIFICACAO", "OBSERVACOES"},
    {"LT_LOTE", "OBS_PAGTO_ENTRADA"},
    {"PRACA_FATURAMENTO", "CONTATOS"},
};

} // namespace

class UpgradeCharacterSetsTest : public DatabaseTest
{
protected:
    QString characterSet(const QString &table, const QString &column)
    {
        // A column points to a field definition, and that one to its character set, hence the two
        // joins. The name is trimmed because system names can come padded with blanks. Table and
        // column must be given in upper case, as the engine stores unquoted names.
        return scalar("select trim(cs.rdb$character_set_name) from rdb$relation_fields rf "
                      "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                      "join rdb$character_sets cs on cs.rdb$character_set_id = "
                      "f.rdb$character_set_id "
                      "where rf.rdb$relation_name = :pa0 and rf.rdb$field_name = :pa1",
                      {table, column})
            .toString();
    }

    // "NAME:position" of every column, in order.
    QStringList columnsOf(const QString &table)
    {
        // A required column gets " not null" added, so NOTA_ANTIGA gives ID:0 not null, TEXTO:1,
        // NOME:2 not null and so on. Comparing two such lists reveals a moved, added or lost
        // column as well as a lost required flag.
        QStringList out;
        QSqlQuery q = db().query("select trim(rdb$field_name), rdb$field_position, "
                                 "coalesce(rdb$null_flag, 0) from rdb$relation_fields "
                                 "where rdb$relation_name = :pa0 order by rdb$field_position",
                                 {table});
        while (q.next())
            out << q.value(0).toString() + ':' + q.value(1).toString()
                       + (q.value(2).toInt() ? QStringLiteral(" not null") : QString());
        return out;
    }
};

// A new database has no WIN1250 column left, and the note saves and reads back in the type
// of every former one (over the program's UTF-8 connection, as a screen would write it).
TEST_F(UpgradeCharacterSetsTest, EveryFormerWin1250ColumnHoldsPortugueseText)
{
    // Counts over every table and not just the listed ones, so a WIN1250 column added elsewhere
    // would be found too.
    EXPECT_EQ(scalar("select count(*) from rdb$relation_fields rf "
                     "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                     "join rdb$character_sets cs on cs.rdb$character_set_id = "
                     "f.rdb$character_set_id where cs.rdb$character_set_name = 'WIN1250'")
                  .toInt(),
              0);
    for (const auto &tc : kFormerWin1250) {
        const QString table = QString::fromLatin1(tc[0]);
        const QString column = QString::fromLatin1(tc[1]);
        EXPECT_EQ(characterSet(table, column), QStringLiteral("WIN1252")) << tc[0] << '.' << tc[1];
        // The inner cast puts the note through the column's own type without inserting a row, so
        // the required columns of sixteen different declarations need no values. The outer cast
        // brings it back as plain UTF-8 text, also where the column is a blob. rdb$database has
        // exactly one row, which gives one result.
        EXPECT_EQ(scalar(QStringLiteral("select cast(cast(:pa0 as type of column %1.%2) "
                                        "as varchar(200) character set utf8) "
                                        "from rdb$database")
                             .arg(table, column),
                         {kNota})
                      .toString(),
                  kNota)
            << tc[0] << '.' << tc[1];
    }
    // And in real rows: a billing place and the company's settings.
    db().execute("insert into PRACA_FATURAMENTO (ID, ID_EMPRESA, ID_MUNICIPIO, LOCAL_EMPRESA, "
                 "CONTATOS) values (900, 1, (select min(ID) from MUNICIPIO), 'Centro', :pa0)",
                 {kNota});
    EXPECT_EQ(scalar("select CONTATOS from PRACA_FATURAMENTO where ID = 900").toString(), kNota);
    // The one value given fills both places where :pa0 stands.
    db().execute("insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, BUFFET_INF_PAC_PROMOCAO, "
                 "BUFFET_INF_PAC_FORMAPGTO) values (900, 1, :pa0, :pa0)",
                 {kNota});
    // Joined into one text, both columns are checked at once; if either were null, the whole
    // result would be null.
    EXPECT_EQ(scalar("select BUFFET_INF_PAC_PROMOCAO || '|' || BUFFET_INF_PAC_FORMAPGTO "
                     "from CONFIGURACOES_GERAIS where ID = 900")
                  .toString(),
              kNota + '|' + kNota);
}

// An older database's WIN1250 columns move to WIN1252 with their rows, names, places,
// defaults and required flags; a column holding a letter WIN1252 lacks keeps its code page and
// its data, and leaves no working column behind. Running the step again changes nothing.
TEST_F(UpgradeCharacterSetsTest, OlderDatabasesKeepTheirRowsAndColumnPlaces)
{
    // One column for each kind of text the step has to move: a blob, a varchar with a default and
    // a required flag, and a fixed-length char. ID and DATA_ALT surround them, so a column put
    // back at the end would change the order.
    db().execute("create table NOTA_ANTIGA (ID integer not null, "
                  "TEXTO blob sub_type 1 segment size 300 character set WIN1250, "
                  "NOME varchar(40) character set WIN1250 default 'Sem nome' not null, "
                  "SIGLA char(3) character set WIN1250, DATA_ALT date)");
    db().execute("create table NOTA_POLONESA (ID integer not null, "
                  "TEXTO varchar(20) character set WIN1250)");
    const QString texto = QStringLiteral("Café com pão? Não: chá, açúcar e pé de moleque");
    // What WIN1250 could hold: no "ã" or "õ".
    const QString antigo = QStringLiteral("Café, açúcar, pé, Über");
    for (int i = 1; i <= 3; ++i) {
        db().execute("insert into NOTA_ANTIGA (ID, TEXTO, NOME, SIGLA, DATA_ALT) "
                     "values (:pa0, :pa1, :pa2, :pa3, current_date)",
                     {i, antigo + QString::number(i), QStringLiteral("José %1").arg(i),
                      QStringLiteral("é%1").arg(i)});
    }
    // NOME is left out and takes the default, while TEXTO is null: the conversion must keep the
    // first and not turn the second into an empty text.
    db().execute("insert into NOTA_ANTIGA (ID, TEXTO) values (4, null)");
    // "Ł" and "ź" have no place in WIN1252, so this column cannot be converted without losing
    // data.
    db().execute("insert into NOTA_POLONESA (ID, TEXTO) values (1, :pa0)",
                 {QStringLiteral("Łódź")});
    // Shows that the table starts out unable to take "ã". Without this, the same update succeeding
    // after the step would prove nothing.
    EXPECT_TRUE(errorOf([&] {
                    db().execute("update NOTA_ANTIGA set TEXTO = :pa0 where ID = 1", {texto});
                }).contains(QStringLiteral("um caractere que o banco de dados não guarda")));
    // The layouts before the step, against which both later runs are compared.
    const QStringList colunas = columnsOf("NOTA_ANTIGA");
    const QStringList polonesa = columnsOf("NOTA_POLONESA");

    closingWin1252Columns();

    for (const char *column : {"TEXTO", "NOME", "SIGLA"})
        EXPECT_EQ(characterSet("NOTA_ANTIGA", column), QStringLiteral("WIN1252")) << column;
    EXPECT_EQ(columnsOf("NOTA_ANTIGA"), colunas);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(scalar("select TEXTO from NOTA_ANTIGA where ID = :pa0", {i}).toString(),
                  antigo + QString::number(i));
        EXPECT_EQ(scalar("select NOME from NOTA_ANTIGA where ID = :pa0", {i}).toString(),
                  QStringLiteral("José %1").arg(i));
        EXPECT_EQ(scalar("select SIGLA from NOTA_ANTIGA where ID = :pa0", {i}).toString(),
                  QStringLiteral("é%1").arg(i));
    }
    EXPECT_EQ(scalar("select NOME from NOTA_ANTIGA where ID = 4").toString(),
              QStringLiteral("Sem nome"));
    EXPECT_TRUE(scalar("select TEXTO from NOTA_ANTIGA where ID = 4").isNull());
    // The very text refused before the step now goes in, and "Conceição" does so in the required
    // column.
    db().execute("update NOTA_ANTIGA set TEXTO = :pa0, NOME = :pa1 where ID = 1",
                 {texto, QStringLiteral("Conceição")});
    EXPECT_EQ(scalar("select TEXTO from NOTA_ANTIGA where ID = 1").toString(), texto);
    EXPECT_EQ(scalar("select NOME from NOTA_ANTIGA where ID = 1").toString(),
              QStringLiteral("Conceição"));
    // An explicit null does not fall back to the default, so the refusal, which names the column,
    // shows that the required flag came through.
    EXPECT_TRUE(errorOf([&] {
                    db().execute("insert into NOTA_ANTIGA (ID, NOME) values (5, null)");
                }).contains(QStringLiteral("NOME")));

    // The whole table is as before: code page, layout and text. The equal column list also rules
    // out a helper column left over from the attempt.
    EXPECT_EQ(characterSet("NOTA_POLONESA", "TEXTO"), QStringLiteral("WIN1250"));
    EXPECT_EQ(columnsOf("NOTA_POLONESA"), polonesa);
    EXPECT_EQ(scalar("select TEXTO from NOTA_POLONESA").toString(), QStringLiteral("Łódź"));

    // The second run meets a converted table whose first row now holds "ã", a letter the old code
    // page lacked, and must leave it alone.
    closingWin1252Columns();
    EXPECT_EQ(columnsOf("NOTA_ANTIGA"), colunas);
    EXPECT_EQ(scalar("select TEXTO from NOTA_ANTIGA where ID = 1").toString(), texto);
}
