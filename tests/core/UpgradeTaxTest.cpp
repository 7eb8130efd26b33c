// The upgrade's tax code tables and CFOP seed, the customer, supplier and SMS statements, and
// the clinic tables with the instalment payment forms.
#include "support/Printers.h"
#include "support/TestDatabase.h"

#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"
#include "platform/data/SqlConnection.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Fixture for the tax, customer and clinic tests. It takes the opposite way to the sales fixture:
// instead of filling required columns with invented values, relaxRequired() removes the
// requirement, and the tests write plain inserts. The other helpers ask the system tables whether
// a column, table or constraint exists.
class UpgradeTaxTest : public DatabaseTest
{
protected:
    // Runs the complete upgrade. Tests about a single group of statements call its step directly
    // instead, such as ReestruturarFornecedor(), so that other steps do not touch the rows they
    // prepared.
    void upgrade()
    {
        messages->clear();
        ExecutarReestruturacao();
    }

    // Lets a test write a row with only the columns it is about: the required columns outside
    // the primary key become optional (a foreign key does not check an empty reference).
    void relaxRequired(const QString &table)
    {
        // The names are collected first and the table is altered afterwards, so that the system
        // tables are not being read while they change. Columns of the primary key are left out
        // because a key cannot hold null.
        QStringList columns;
        QSqlQuery q = db().query(QStringLiteral(
            "select trim(rf.rdb$field_name) from rdb$relation_fields rf "
            "where rf.rdb$relation_name = '%1' and rf.rdb$null_flag = 1 "
            "and rf.rdb$field_name not in (select s.rdb$field_name from rdb$relation_constraints c "
            "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
            "where c.rdb$relation_name = '%1' and c.rdb$constraint_type = 'PRIMARY KEY')")
                                     .arg(table));
        while (q.next())
            columns << q.value(0).toString();
        // Closes the query before the first alteration; an open read on the system tables could
        // hold up a change to the same table.
        q.finish();
        for (const QString &c : columns)
            db().execute(QStringLiteral("alter table %1 alter %2 drop not null").arg(table, c));
    }

    // The table and column must be in capitals, as the system table stores them. A table that does
    // not exist simply gives false.
    bool hasColumn(const QString &table, const QString &column)
    {
        return count("rdb$relation_fields", QStringLiteral("rdb$relation_name = '%1' and "
                                                           "rdb$field_name = '%2'")
                                                    .arg(table, column))
            == 1;
    }

    bool hasTable(const QString &table)
    {
        return count("rdb$relations", QStringLiteral("rdb$relation_name = '%1'").arg(table)) == 1;
    }

    // Finds a constraint by its name alone. One created without a name gets one from the database
    // and cannot be looked up this way.
    bool hasConstraint(const QString &name)
    {
        return count("rdb$relation_constraints",
                     QStringLiteral("rdb$constraint_name = '%1'").arg(name))
            == 1;
    }

    // A null comes back as empty text, so the two look alike here. Where the difference matters,
    // tests use scalar() and isNull().
    QString text(const QString &sql) { return scalar(sql).toString(); }
};

// ---- CFOP -----------------------------------------------------------------------------------

TEST_F(UpgradeTaxTest, TheCfopTableHoldsThePublishedCodesClassifiedByTheirFirstDigit)
{
    // The number is the sum of the four seeding steps, 161 + 164 + 164 + 40 = 529, which the next
    // test counts one by one.
    EXPECT_EQ(count("CFOP"), 529);
    EXPECT_EQ(count("CFOP", "MOV_ESTOQUE = 'S'"), 529);
    // What the first digit must lead to. Digits 1 to 3 are entries (E, C) and 5 to 7 exits (S, D);
    // within each group the digit gives INTER, INEST or IMPOR in that order.
    struct Reach { const char *digit, *operacao, *tipo, *transacao; };
    for (const Reach &r : {Reach{"1", "E", "C", "INTER"}, Reach{"2", "E", "C", "INEST"},
                           Reach{"3", "E", "C", "IMPOR"}, Reach{"5", "S", "D", "INTER"},
                           Reach{"6", "S", "D", "INEST"}, Reach{"7", "S", "D", "IMPOR"}}) {
        const QString mine = QStringLiteral("ID starting with '%1'").arg(r.digit);
        // Makes sure the digit has codes at all, because the count of wrong rows below would also
        // be 0 for an empty group.
        EXPECT_GT(count("CFOP", mine), 0) << r.digit;
        EXPECT_EQ(count("CFOP", mine + QStringLiteral(" and (OPERACAO <> '%1' or TIPO <> '%2' or "
                                                      "TIPO_TRANSACAO <> '%3')")
                                          .arg(r.operacao, r.tipo, r.transacao)),
                  0)
            << r.digit;
    }
    // The group headings are in capitals, every other code in the published wording.
    EXPECT_EQ(count("CFOP", "DESCRICAO = upper(DESCRICAO)"), 68);
    // The longest text is compared at its full length in characters, so a column or seed that cut
    // descriptions short would be noticed.
    EXPECT_EQ(scalar("select max(char_length(DESCRICAO)) from CFOP").toInt(), 181);

    struct Row { const char *code, *descricao; };
    for (const Row &r : {
             Row{"1.000", "ENTRADAS OU AQUISIÇÕES DE SERVIÇOS DO ESTADO"},
             Row{"1.102", "Compra para comercialização"},
             Row{"5.100", "VENDAS DE PRODUÇÃO PRÓPRIA OU DE TERCEIROS"},
             Row{"5.450", "SISTEMAS DE INTEGRAÇÃO"},
             Row{"5.902", "Retorno de Mão de Obra / Industrialização"},
             Row{"7.127", "Venda de produção do estabelecimento sob o regime de “drawback”"},
         }) {
        // The accents and the curly quotation marks of 7.127 have to come back unchanged, which
        // tests the character set from the source text to the table and back.
        EXPECT_EQ(text(QStringLiteral("select DESCRICAO from CFOP where ID = '%1'").arg(r.code)),
                  QString::fromUtf8(r.descricao))
            << r.code;
    }
    // Codes of the published table that this version does not seed.
    for (const char *absent : {"1.128", "1.360", "1.931", "5.359", "5.605", "6.121"})
        EXPECT_EQ(count("CFOP", QStringLiteral("ID = '%1'").arg(absent)), 0) << absent;
}

TEST_F(UpgradeTaxTest, EachCfopStepSeedsItsShareOfTheCodes)
{
    // One seeding step with the number of rows it must insert and some codes, mostly from the
    // edges of its range, that must be among them.
    struct Share
    {
        std::function<void()> step;
        int rows;
        std::vector<const char *> present;
    };
    const Share shares[] = {
        {ReestruturarCFOP1, 161, {"1.000", "1.949", "2.000", "2.355"}},
        // 5.902 is inserted after 5.124, inside the second share.
        {ReestruturarCFOP2, 164, {"2.356", "3.949", "5.000", "5.902", "5.415"}},
        {ReestruturarCFOP3, 164, {"5.450", "5.949", "6.000", "6.919"}},
        {ReestruturarCFOP4, 40, {"6.920", "6.949", "7.000", "7.949"}},
    };
    for (const Share &s : shares) {
        // Emptied before each step, so that the count is that step's alone and does not depend on
        // the others having run.
        db().execute("delete from CFOP");
        s.step();
        EXPECT_EQ(count("CFOP"), s.rows);
        for (const char *code : s.present)
            EXPECT_EQ(count("CFOP", QStringLiteral("ID = '%1'").arg(code)), 1) << code;
    }
}

TEST_F(UpgradeTaxTest, ARerunAddsNoCfopKeepsDescriptionsAndReclassifiesEveryRowByItsCode)
{
    db().execute("update CFOP set DESCRICAO = 'Venda da loja' where ID = '5.102'");
    // The classification is wrong on purpose: a code starting with 1 is an entry, but this row
    // says S, INEST and D. The upgrade must go by the code and set E, INTER and C.
    db().execute("insert into CFOP (ID, DESCRICAO, OPERACAO, TIPO_TRANSACAO, TIPO) "
                 "values ('1.999', 'Código próprio', 'S', 'INEST', 'D')");
    db().execute("insert into CFOP (ID, DESCRICAO) values ('9.100', 'Fora da tabela')");
    upgrade();
    // The 529 seeded codes and the two added here. A rerun that inserted its codes again, or
    // removed unknown ones, would give another number.
    EXPECT_EQ(count("CFOP"), 531);
    EXPECT_EQ(text("select DESCRICAO from CFOP where ID = '5.102'"), "Venda da loja");
    // Reads E, INTER, C and the stock flag S in one text, which gives "EINTERCS". A column left
    // null would make the whole text null.
    EXPECT_EQ(text("select OPERACAO || TIPO_TRANSACAO || TIPO || MOV_ESTOQUE from CFOP "
                   "where ID = '1.999'"),
              "EINTERCS");
    EXPECT_EQ(text("select DESCRICAO from CFOP where ID = '1.999'"), "Código próprio");
    // A code outside the six ranges is not classified; only its stock flag is filled.
    EXPECT_TRUE(scalar("select coalesce(OPERACAO, TIPO_TRANSACAO, TIPO) from CFOP "
                       "where ID = '9.100'")
                    .isNull());
    EXPECT_EQ(text("select MOV_ESTOQUE from CFOP where ID = '9.100'"), "S");
}

// ---- Tax code tables --------------------------------------------------------------------------

TEST_F(UpgradeTaxTest, TaxCodeTablesHoldTheTextsOfTheTaxTablesTrailingBlanksIncluded)
{
    EXPECT_EQ(count("TRIB_CST_A"), 9);
    EXPECT_EQ(count("TRIB_CST_B"), 11);
    EXPECT_EQ(count("TRIB_CRT"), 3);
    EXPECT_EQ(count("TRIB_CSOSN"), 10);
    struct Row { const char *table, *column; int id; const char *text; };
    // The texts are compared exactly, blanks at the end included, so an editor or a tidy-up that
    // trims them breaks this test.
    const Row rows[] = {
        {"TRIB_CST_A", "DESCRICAO", 0, "0 - Nacional - Exceto as indicadas nos códigos 3, 4, 5 e 8; "},
        {"TRIB_CST_A", "DESCRICAO", 8,
         "8 - Nacional - Mercadoria/Bem, conteúdo de importação superior a 70% (Ajuste Sinief nº "
         "15 de 26/07/2013 – vigência 01/Agosto/2013);"},
        {"TRIB_CST_B", "DESCRICAO", 0, "00 - Tributada integralmente"},
        {"TRIB_CST_B", "DESCRICAO", 10, "10 - Tributada c/cobrança ICMS substituição tributária "},
        {"TRIB_CST_B", "DESCRICAO", 70,
         "70 - Redução base cálculo e cobrança do ICMS por subst. tributária"},
        {"TRIB_CRT", "CRT", 2, "Simples Nacional - excesso de sublimite da receita bruta "},
        {"TRIB_CSOSN", "DESCRICAO", 202,
         "202 - Tributada pelo Simples Nacional sem permissão de crédito com cobrança do ICMS por "
         "de crédito e cobrança ICMS por ST"},
        {"TRIB_CSOSN", "DESCRICAO", 900, "900 - Outros"},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(text(QStringLiteral("select %1 from %2 where ID = %3")
                           .arg(QLatin1String(r.column), QLatin1String(r.table))
                           .arg(r.id)),
                  QString::fromUtf8(r.text))
            << r.table << ' ' << r.id;
    }
    EXPECT_TRUE(hasConstraint("PK_TRIB_UF_ORI_DES"));
    EXPECT_TRUE(hasColumn("TRIB_UF_ORI_DES", "OPERCAO"));
}

TEST_F(UpgradeTaxTest, ProductTaxSituationMovesToTheCodedColumns)
{
    // Lets the products below be written with just an ID, a bar code and a tax code.
    relaxRequired("PRODUTO");
    // Origin and situation as "origin/situation", "-" for an empty column.
    struct Case { const char *cst, *coded; };
    // The first digit is the origin and the rest the situation: "041" becomes origin 0 with 41,
    // and "1101" becomes origin 1 with 101. A part that cannot be moved stays null and shows as
    // "-": "260" keeps only its origin, and "9000" has an origin that the table of origins does
    // not know.
    const Case cases[] = {
        {"000", "0/0"},     {"010", "0/10"},    {"041", "0/41"},    {"090", "0/90"},
        // Simples Nacional codes keep their three digits, though a two-digit pattern such as
        // "0%10%" would match them too.
        {"0102", "0/102"},  {"0300", "0/300"},  {"0500", "0/500"},  {"1101", "1/101"},
        {"7900", "7/900"},
        // Only the origin 0 has two-digit codes moved; the origin 8 has no Simples codes moved.
        {"260", "2/-"},     {"8101", "8/-"},    {"9000", "-/-"},
    };
    // The products are numbered from 9001 in the order of the cases, so the checks can walk
    // through the list again without storing any numbers.
    int id = 9000;
    for (const Case &c : cases) {
        // The first parameter is used twice, as the ID and as the bar code, which gives each
        // product a bar code of its own.
        db().execute("insert into PRODUTO (ID, CODBAR, CST) values (:pa0, :pa0, :pa1)",
                     QVariantList{++id, QString::fromLatin1(c.cst)});
    }
    // Codes given since then and an entry code of its own are kept.
    db().execute("insert into PRODUTO (ID, CODBAR, CST, ID_CST_A, ID_CST_CSOSN, CST_ENTRADA) "
                 "values (9900, '9900', '0102', 1, 500, '5405')");
    // Only the tax step runs, so what changes in the products is its doing.
    ReestruturarTributacao();

    id = 9000;
    for (const Case &c : cases) {
        ++id;
        // The dash replaces a null in each column by itself; joined without it, one empty column
        // would hide the other.
        EXPECT_EQ(text(QStringLiteral("select coalesce(ID_CST_A, '-') || '/' || "
                                      "coalesce(ID_CST_CSOSN, '-') from PRODUTO where ID = %1")
                           .arg(id)),
                  QString::fromLatin1(c.coded))
            << c.cst;
        // The entry code was empty in these rows, so it takes over the whole old code, with the
        // origin digit.
        EXPECT_EQ(text(QStringLiteral("select CST_ENTRADA from PRODUTO where ID = %1").arg(id)),
                  QString::fromLatin1(c.cst));
    }
    // From its old code "0102" this product would get 0 and 102. That it still has 1 and 500 shows
    // that filled columns are not written again.
    EXPECT_EQ(text("select ID_CST_A || '/' || ID_CST_CSOSN || '/' || CST_ENTRADA from PRODUTO "
                   "where ID = 9900"),
              "1/500/5405");
}

TEST_F(UpgradeTaxTest, TaxBurdenReferenceRowAndNcmLinks)
{
    // The row is written without a link to the tax burden table, so the upgrade has to give it the
    // reference row 0.
    db().execute("insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) "
                 "values (77, '8471.30.12', 'X')");
    upgrade();
    EXPECT_EQ(scalar("select ID_FISCO_IBPT from PRODUTO_NCM_SH where ID = 77").toInt(), 0);
    // The link is checked before this point and counts even if the rest is skipped.
    if (!hasTable("FISCO_IBPT"))
        GTEST_SKIP() << "the tax-burden table comes with the NF-e step";
    // The reference row is found by two columns, ID and EX, and read as one text, which is null as
    // soon as one of its parts is.
    EXPECT_EQ(text("select TABELA || '|' || VERSAO || '|' || CHAVE || '|' || DATA_ALT || '|' || "
                   "DESCRICAO from FISCO_IBPT where ID = 0 and EX = 0"),
              "2|15.2.A|Qm4tZa|2015-07-01|padrão para referencia DB");
}

// ---- Customers, suppliers and messaging --------------------------------------------------------

TEST_F(UpgradeTaxTest, CustomersWithoutTheVipFlagReadNo)
{
    relaxRequired("CLIENTE");
    // The flag is not named, so this customer stands for one recorded before the flag existed. The
    // second customer has "S", which the upgrade must leave alone.
    db().execute("insert into CLIENTE (ID, ID_EMPRESA, NOME) values (1, 1, 'ANA')");
    db().execute("insert into CLIENTE (ID, ID_EMPRESA, NOME, VIP) values (2, 1, 'BIA', 'S')");
    upgrade();
    EXPECT_EQ(text("select VIP from CLIENTE where ID = 1"), "N");
    EXPECT_EQ(text("select VIP from CLIENTE where ID = 2"), "S");
    // The business and billing addresses point to municipalities that exist.
    EXPECT_TRUE(hasConstraint("FK_CLIENTE_MUNICIPIO_COMERC"));
    EXPECT_TRUE(hasConstraint("FK_CLIENTE_MUNICIPIO_COBR"));
}

TEST_F(UpgradeTaxTest, TradeInCreditsCarryTheTimeOfTheirLastChange)
{
    EXPECT_FALSE(hasColumn("CLIENTE_TROCA_HAVER", "QTDEHAVER"));
    EXPECT_FALSE(hasColumn("CLIENTE_TROCA_HAVER", "QTDEUSADO"));
    // A credit belongs to a customer, so customer 1 has to exist before the credit is inserted.
    aCustomerRow(1);
    db().execute("insert into CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, VALOR_HAVER) "
                 "values (1, 1, 50)");
    // The insert gave no time of change, so the value found here was set by the database.
    EXPECT_FALSE(scalar("select DATA_ALT from CLIENTE_TROCA_HAVER").isNull());
    // Passes an old time on purpose. Since the row then reads today or later, the database
    // overrides what an update supplies, and a program cannot leave a stale time behind.
    db().execute("update CLIENTE_TROCA_HAVER set VALOR_HAVER_USADO = 20, "
                 "DATA_ALT = '2001-01-01 00:00:00'");
    EXPECT_EQ(count("CLIENTE_TROCA_HAVER", "DATA_ALT >= current_date"), 1);
}

// Credits kept in the single-precision floats of older versions: 12,34 and 0,50 come across as
// they were; 180.000,01 had become 180.000,015625 in the float and reads 180.000,02 (the cent
// the float lost does not come back). From then on every amount is kept to the cent, where
// the float kept 180.000,02 and 16.777.216,00.
TEST_F(UpgradeTaxTest, TradeInCreditsBecomeExactDecimals)
{
    // Puts both columns back to the older type by dropping and adding them, which is possible here
    // because the table holds no credits yet.
    for (const char *coluna : {"VALOR_HAVER", "VALOR_HAVER_USADO"}) {
        db().execute(QStringLiteral("alter table CLIENTE_TROCA_HAVER drop %1").arg(coluna));
        db().execute(QStringLiteral("alter table CLIENTE_TROCA_HAVER add %1 float").arg(coluna));
    }
    aCustomerRow(1);
    aCustomerRow(2);
    db().execute("insert into CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, VALOR_HAVER, "
                 "VALOR_HAVER_USADO) values (1, 1, 12.34, 0.5)");
    db().execute("insert into CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, VALOR_HAVER, "
                 "VALOR_HAVER_USADO) values (2, 1, 180000.01, 0)");
    // Joins all credits into one text, "credit|used" per customer with a blank between them. The
    // inner query sorts by customer, so the expected text has a fixed order.
    const auto valores = [&] {
        return text("select list(VALOR_HAVER || '|' || VALOR_HAVER_USADO, ' ') from (select * "
                    "from CLIENTE_TROCA_HAVER order by ID_CLIENTE)");
    };
    upgrade();
    // Reads name, storage type, precision and places from the system tables. Type 16 is the 64-bit
    // integer in which a decimal of 15 digits with two places is kept exactly.
    EXPECT_EQ(text("select list(T, ' ') from (select trim(rf.rdb$field_name) || ':' || "
                   "f.rdb$field_type || ':' || f.rdb$field_precision || ',' || "
                   "-f.rdb$field_scale as T from rdb$relation_fields rf join rdb$fields f on "
                   "f.rdb$field_name = rf.rdb$field_source where rf.rdb$relation_name = "
                   "'CLIENTE_TROCA_HAVER' and rf.rdb$field_name starting 'VALOR_HAVER' order by "
                   "1)"),
              "VALOR_HAVER:16:15,2 VALOR_HAVER_USADO:16:15,2");
    // Between 131072 and 262144 a float moves in steps of 1/64, or 0.015625. The amount 180000.01
    // lies nearer to the first step than to 180000, so the float holds 180000.015625, and rounding
    // that to two places gives 180000.02.
    EXPECT_EQ(valores(), "12.34|0.50 180000.02|0.00");
    db().execute("update CLIENTE_TROCA_HAVER set VALOR_HAVER = 180000.01, VALOR_HAVER_USADO = "
                 "16777216.01 where ID_CLIENTE = 2");
    EXPECT_EQ(valores(), "12.34|0.50 180000.01|16777216.01");
    // The columns are decimals already, so this run must not convert them again or alter an
    // amount.
    upgrade();
    EXPECT_EQ(valores(), "12.34|0.50 180000.01|16777216.01");
}

TEST_F(UpgradeTaxTest, SmsProvidersAreSeededOnceAndTheLogsNumberTheirRows)
{
    // A shop may rename a provider. Seeding has to go by the ID and leave the row as it is, so
    // after the run there are still two providers and the new name stands.
    db().execute("update EMPRESAS_SMS set NOME = 'TWW TELECOM' where ID = 1");
    upgrade();
    EXPECT_EQ(count("EMPRESAS_SMS"), 2);
    EXPECT_EQ(text("select NOME from EMPRESAS_SMS where ID = 1"), "TWW TELECOM");
    EXPECT_EQ(text("select NOME from EMPRESAS_SMS where ID = 2"), "SMS DIGITAL");
    for (const char *log : {"SMS_CLIENTES", "SMS_FORNECEDORES"}) {
        // Only the message is given; the row number must come from the database, or programs that
        // insert in this way would fail or leave it empty.
        db().execute(QStringLiteral("insert into %1 (MENSAGEM) values ('Oi')").arg(log));
        EXPECT_FALSE(scalar(QStringLiteral("select ID from %1").arg(log)).isNull()) << log;
    }
    EXPECT_EQ(text("select DESCRICAO from FORNECEDORTIPO where ID = 0"), "Normal");
}

TEST_F(UpgradeTaxTest, ExistingSuppliersGetAccountZeroBeforeTheAccountBecomesRequired)
{
    // A column cannot be dropped while a foreign key uses it, so the key goes first. The test of
    // its presence avoids an error when the database has no such key.
    if (hasConstraint("FK_FORNECEDOR_PLANO_CONTA"))
        db().execute("alter table FORNECEDOR drop constraint FK_FORNECEDOR_PLANO_CONTA");
    db().execute("alter table FORNECEDOR drop ID_PLANO_CONTA");
    relaxRequired("FORNECEDOR");
    db().execute("insert into FORNECEDOR (ID, NOMEFANTASIA) values (5, 'ACME')");
    // The step has to add the column, fill it for the supplier already there and only then forbid
    // null. In another order the row of supplier 5 would stand in the way of the requirement.
    ReestruturarFornecedor();
    EXPECT_EQ(scalar("select ID_PLANO_CONTA from FORNECEDOR where ID = 5").toInt(), 0);
    // Looks at the definition itself: a null flag of 1 means that later suppliers cannot be saved
    // without an account.
    EXPECT_EQ(count("rdb$relation_fields", "rdb$relation_name = 'FORNECEDOR' and "
                                           "rdb$field_name = 'ID_PLANO_CONTA' and "
                                           "rdb$null_flag = 1"),
              1);
}

// ---- Clinic and instalment payment forms -------------------------------------------------------

TEST_F(UpgradeTaxTest, InstalmentPaymentFormsForTheFirstTwoCompaniesOnly)
{
    // Columns that other steps give the payment forms.
    const char *const otherSteps[][2] = {
        {"TIPOAVISTA", "CHAR(1)"},           {"TODOS_TIPOPAGAMENTO", "CHAR(1)"},
        {"LISTAR_VENDAS_EXTERNA", "CHAR(1)"}, {"ATIVO", "CHAR(1)"},
        {"ID_FORMAPAGAMENTO_GRUPO", "INTEGER"},
    };
    // The payment form step is called alone below and writes these columns too, so they are added
    // where the database lacks them.
    for (const auto &c : otherSteps) {
        if (!hasColumn("FORMAPAGAMENTO", c[0]))
            db().execute(QStringLiteral("alter table FORMAPAGAMENTO add %1 %2").arg(c[0], c[1]));
    }
    // Called twice in a row: the IDs 17 to 31 are 15 forms per company, and the second call must
    // not raise the total above 30.
    ReestruturarClinica2();
    ReestruturarClinica2();
    EXPECT_EQ(count("FORMAPAGAMENTO", "ID between 17 and 31 and ID_EMPRESA = 1"), 15);
    EXPECT_EQ(count("FORMAPAGAMENTO", "ID between 17 and 31 and ID_EMPRESA = 2"), 15);
    EXPECT_EQ(count("FORMAPAGAMENTO", "ID between 17 and 31"), 30);

    // A form as expected after the step. The number of instalments includes the down payment, so
    // "ENTRADA + 1X" has 2, and the calculation text has one group of days for each instalment,
    // such as "000/030/".
    struct Form { int id; const char *descricao; int parcelas; const char *calculo; };
    const QString blank = QStringLiteral("   /");
    for (const Form &f : {
             Form{17, "E1 - ENTRADA + 1X  ", 2, "000/030/"},
             Form{25, "E9 - ENTRADA + 9X  ", 10, "000/030/060/090/120/150/180/210/240/270/"},
             Form{30, "E14 - ENTRADA + 14X", 15,
                  "000/030/060/090/120/150/180/210/240/270/300/330/360/390/410/"},
             Form{31, "E15 - ENTRADA + 15X", 16,
                  "000/030/060/090/120/150/180/210/240/270/300/330/360/390/410/440/"},
         }) {
        const QString where = QStringLiteral("where ID = %1 and ID_EMPRESA = 2").arg(f.id);
        // The descriptions are padded to 19 characters, the length of the longest, so the blanks
        // after "1X" and "9X" belong to the value.
        EXPECT_EQ(text("select DESCRICAO from FORMAPAGAMENTO " + where), f.descricao);
        EXPECT_EQ(scalar("select QTDPARCELAS from FORMAPAGAMENTO " + where).toInt(), f.parcelas);
        // The text always has 20 places of four characters, three for the days and a slash, 80 in
        // all. Form 17 uses two places, so 18 blank ones follow: 8 + 72 = 80.
        QString calculo = QString::fromLatin1(f.calculo);
        while (calculo.size() < 80)
            calculo += blank;
        EXPECT_EQ(text("select FORMACALCULO from FORMAPAGAMENTO " + where), calculo) << f.id;
        // One letter per column in the order they are listed, N and S by turns, and group 0 at the
        // end.
        EXPECT_EQ(text("select TIPONOTA || GERACREDIARIO || TIPOAVISTA || TODOS_TIPOPAGAMENTO || "
                       "LISTAR_VENDAS_EXTERNA || ATIVO || ID_FORMAPAGAMENTO_GRUPO "
                       "from FORMAPAGAMENTO " + where),
                  "NSNSNS0");
    }
}

TEST_F(UpgradeTaxTest, ClinicPlaceholderRows)
{
    EXPECT_EQ(text("select DESCRICAO || ATIVO from CL_FINALIDADE where ID = 0"),
              "Finalidade PadrãoS");
    EXPECT_EQ(text("select DESCRICAO from CL_CLASSEMEDICAMENTOS where ID = 0"), "Padrão");
    // The brackets make an empty description visible and tell it from null, which would turn the
    // whole text into null. The 0 after them is the placeholder class checked just before.
    EXPECT_EQ(text("select '[' || DESCRICAO || ']' || ID_CLASSEMEDICAMENTO from CL_MEDICAMENTOS "
                   "where ID = 0"),
              "[]0");
    EXPECT_EQ(count("CL_SOLICITACOES", "ID = 0 and DESCRICAO = ''"), 1);
    EXPECT_EQ(count("CL_CONSENTIMENTO", "ID = 0 and DESCRICAO = ''"), 1);
    // A medicine always has a class.
    EXPECT_THROW(db().execute("insert into CL_MEDICAMENTOS (ID, DESCRICAO) values (5, 'Dipirona')"),
                 DatabaseError);
}

TEST_F(UpgradeTaxTest, DeletingATreatmentTakesItsAttachmentsWithIt)
{
    // These tables have many required columns that do not matter here; relaxing them keeps the
    // inserts short.
    for (const char *table : {"CLIENTE", "FORMAPAGAMENTO", "TIPOPAGAMENTO", "LANCAMENTO_A_RECEBER",
                              "CAIXA_MOVIMENTO", "UNIDADEMEDIDA"})
        relaxRequired(table);
    // The order matters, because each row refers to rows above it: the specialty comes before the
    // professional, the treatment after the customer, professional, plan and payment form, and its
    // attachments last. The consent row points to placeholder 0, which the upgrade provides.
    for (const char *sql : {
             "insert into CLIENTE (ID, ID_EMPRESA, NOME) values (1, 1, 'PACIENTE')",
             "insert into CL_ESPECIALIDADES (ID, DESCRICAO) values (1, 'Odontologia')",
             "insert into CL_PROFISSIONAIS (ID, ID_EMPRESA, ID_ESPECIALIDADE, NOME) "
             "values (1, 1, 1, 'DRA. LUZ')",
             "insert into CL_CONVENIO (ID, ID_EMPRESA, DESCRICAO) values (1, 1, 'PARTICULAR')",
             "insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, DATA_ALT) "
             "values (1, 1, 'A VISTA', current_timestamp)",
             "insert into CL_TRATAMENTOS (ID, ID_EMPRESA, ID_CLIENTE, ID_PROFISSIONAL, "
             "ID_CONVENIO, ID_FORMAPAGAMENTO, DATA) values (1, 1, 1, 1, 1, 1, '2024-05-02')",
             "insert into TIPOPAGAMENTO (ID, DESCRICAO) values (1, 'DINHEIRO')",
             "insert into CL_TRATAMENTOPAGTO (ID_TRATAMENTO, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) "
             "values (1, 1, 1, 80)",
             "insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, DESCRICAO) values (1, 1, 'CONSULTA')",
             "insert into CL_TRATAMENTO_CAIXA_MOVIMENTO (ID_TRATAMENTO, ID_CAIXA_MOVIMENTO, "
             "ID_EMPRESA, ID_PLANO_CONTA, ID_CAIXA, VALOR) values (1, 1, 1, 0, 0, 80)",
             "insert into CL_TRAT_ARQUIVOS (ID_TRATAMENTO, ID_EMPRESA, LOCALARQUIVO) "
             "values (1, 1, 'raio-x.png')",
             "insert into UNIDADEMEDIDA (ID, DESCRICAO) values (905, 'CAIXINHA')",
             "insert into CL_TRAT_SOLICITACOES (ID_TRATAMENTO, ID_EMPRESA) values (1, 1)",
             "insert into CL_TRAT_CONSENTIMENTO (ID_TRATAMENTO, ID_EMPRESA, ID_CONSENTIMENTO) "
             "values (1, 1, 0)",
             "insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, VALOR) values (7, 1, 80)",
             "insert into CL_TRATAM_LANCTO_A_REC (ID_TRATAMENTO, ID_EMPRESA, "
             "ID_LANCAMENTO_A_RECEBER, ID_TRATAMENTO_ITEM) values (1, 1, 7, 1)",
         })
        db().execute(QString::fromUtf8(sql));
    // A prescription's quantity is free text and its dosage may be long.
    db().execute("insert into CL_TRAT_PRESCRICOES (ID_TRATAMENTO, ID_EMPRESA, ID_MEDICAMENTO, "
                 "QUANTIDADE, POSOLOGIA, ID_UNIDADE) values (1, 1, 0, '2 caixas', :pa0, 905)",
                 QVariantList{QString(3000, QLatin1Char('x'))});

    // Treatments written before the certificate date get the treatment's own date.
    ReestruturarClinica2();
    // The insert named only DATA, so the certificate date was copied from it by the step, 2 May
    // 2024.
    EXPECT_EQ(scalar("select DATA_ATESTADO from CL_TRATAMENTOS where ID = 1").toDate(),
              QDate(2024, 5, 2));

    // The receivable goes first and alone. At this point the treatment still exists, so the empty
    // link table proves that deleting the receivable is enough to remove the link.
    db().execute("delete from LANCAMENTO_A_RECEBER where ID = 7");
    EXPECT_EQ(count("CL_TRATAM_LANCTO_A_REC"), 0);
    db().execute("delete from CL_TRATAMENTOS where ID = 1");
    // Each of these tables received a row for treatment 1 above, and none is deleted by name; the
    // counts reach 0 only if the database removes them along with the treatment.
    for (const char *table : {"CL_TRATAMENTOPAGTO", "CL_TRATAMENTO_CAIXA_MOVIMENTO",
                              "CL_TRAT_ARQUIVOS", "CL_TRAT_PRESCRICOES", "CL_TRAT_SOLICITACOES",
                              "CL_TRAT_CONSENTIMENTO"})
        EXPECT_EQ(count(table), 0) << table;
}

// The company's credit rate under the Simples Nacional is the shop's to declare: a new
// database's company has none, and running the upgrade again does not preset one.
TEST_F(UpgradeTaxTest, TheCompanysIcmsRateIsNeverPreset)
{
    EXPECT_TRUE(db().value("select ALIQUOTA_ICMS from EMPRESA where ID = 1").isNull());
    // Clears the rate for every company and then declares one for company 1 only, so the two
    // cases, declared and not declared, go through the same run.
    db().execute("update EMPRESA set ALIQUOTA_ICMS = null");
    db().execute("update EMPRESA set ALIQUOTA_ICMS = 3.95 where ID = 1");
    // The second company is added without a rate, like one registered by a shop that has not
    // declared any yet.
    db().execute("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, UF, CNPJ, DTCADASTRO) "
                 "values (2, 'OUTRA', 'OUTRA', 0, 'SP', '11.111.111/1111-11', current_date)");
    upgrade();
    EXPECT_DOUBLE_EQ(db().value("select ALIQUOTA_ICMS from EMPRESA where ID = 1").toDouble(), 3.95);
    // Null and not zero: a preset of 0 would also be a value nobody declared, so isNull() is used
    // instead of comparing numbers.
    EXPECT_TRUE(db().value("select ALIQUOTA_ICMS from EMPRESA where ID = 2").isNull());
    EXPECT_TRUE(hasTable("NOTAFISCAL_DUPLICATA"));
}
