#include "support/Printers.h"
#include "support/TestDatabase.h"

#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"
#include "platform/data/SqlConnection.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// Read at each use: a run that crosses midnight compares with the day the database sees.
QDate currentDay() { return QDate::currentDate(); }

} // namespace

// The finance, receivables, land-lot and real-estate statements of the upgrade, on a database
// that has been through it already (as every installation's has).
class UpgradeFinanceTest : public DatabaseTest
{
protected:
    void upgrade()
    {
        messages->clear();
        ExecutarReestruturacao();
    }

    // Inserts a row with the given values; every other NOT NULL column without a default gets
    // a neutral value of its type, so a test names only what it is about. A column given an
    // empty value is left out of the insert (NULL, or what a trigger puts there).
    void insertRow(const QString &table, const QVariantMap &values)
    {
        QStringList columns;
        QVariantList params;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (!it.value().isValid())
                continue;
            columns << it.key();
            params << it.value();
        }
        QSqlQuery required = db().query(
            "select trim(rf.rdb$field_name), f.rdb$field_type, f.rdb$field_length "
            "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
            "where rf.rdb$relation_name = :pa0 and coalesce(rf.rdb$null_flag, f.rdb$null_flag) = 1 "
            "and rf.rdb$default_source is null and f.rdb$default_source is null",
            {table});
        while (required.next()) {
            const QString column = required.value(0).toString();
            if (values.contains(column))
                continue;
            columns << column;
            // A required reference points to a real row.
            if (const QVariant parent = firstReferencedKey(table, column); !parent.isNull()) {
                params << parent;
                continue;
            }
            switch (required.value(1).toInt()) {
            case 12: // date
            case 35: // timestamp
                params << QVariant(currentDay());
                break;
            case 14: // char
            case 37: // varchar
                params << QVariant(required.value(2).toInt() == 1 ? QStringLiteral("N")
                                                                  : QStringLiteral("0"));
                break;
            default:
                params << QVariant(0);
            }
        }
        QStringList marks;
        for (int i = 0; i < params.size(); ++i)
            marks << QStringLiteral(":pa%1").arg(i);
        db().execute(QStringLiteral("insert into %1 (%2) values (%3)")
                         .arg(table, columns.join(", "), marks.join(", ")),
                     params);
    }

    // Business rows of the fixtures.
    void aReceivable(int id, const QDate &issued, const QVariant &readjustment = {})
    {
        insertRow("LANCAMENTO_A_RECEBER", {{"ID", id}, {"ID_EMPRESA", 1}, {"DT_EMISSAO", issued},
                                           {"DT_VENCIMENTO", issued.addDays(30)}, {"VALOR", 100.0},
                                           {"INDICE_REAJUSTE", readjustment}});
    }
    // The customer a document names: the database keeps every document's party.
    void ensureCustomer(int id)
    {
        if (id != 0 && count("CLIENTE", QStringLiteral("ID = %1 and ID_EMPRESA = 1").arg(id)) == 0)
            aCustomerRow(id);
    }
    void aLot(int id, int development, int customer)
    {
        ensureCustomer(customer);
        insertRow("LT_LOTE", {{"ID", id}, {"ID_EMPRESA", 1}, {"ID_EMPREENDIMENTO", development},
                              {"ID_CLIENTE", customer}, {"STATUS", "V"},
                              {"DATA_VALOR_ENTRADA", QDate(2015, 3, 10)}});
    }
    void aMunicipality(int id)
    {
        if (count("MUNICIPIO", QStringLiteral("ID = %1").arg(id)) == 0)
            insertRow("MUNICIPIO", {{"ID", id}, {"NOME", "MUNICIPIO"}});
    }
    void aRentalContract(int id)
    {
        aMunicipality(1);
        if (count("VENDEDOR", "ID = 1") == 0)
            insertRow("VENDEDOR", {{"ID", 1}, {"ID_EMPRESA", 1}, {"NOME", "VENDEDOR"}});
        insertRow("IM_IMOVEL", {{"ID", id}, {"ID_TIPOTRANSACAO", 2}, {"ID_TIPOIMOVEL", 3},
                                {"ID_MUNICIPIO", 1}});
        insertRow("IM_ALUGUEL", {{"ID", id}, {"ID_EMPRESA", 1}, {"ID_IMOVEL", id}, {"ID_VENDEDOR", 1},
                                 {"ID_TIPO_DOCUMENTO", 1}, {"VL_ALUGUEL", 900.0}});
    }
    qint64 generator(const QString &name)
    {
        return scalar(QStringLiteral("select gen_id(%1, 0) from rdb$database").arg(name)).toLongLong();
    }
    // The key a row inserted without one receives.
    qint64 nextKeyOf(const QString &table, const QVariantMap &values)
    {
        QVariantMap withoutKey = values;
        withoutKey.insert("ID", QVariant());
        insertRow(table, withoutKey);
        return scalar(QStringLiteral("select max(ID) from %1").arg(table)).toLongLong();
    }
};

// ---------------------------------------------------------------------------------------------
// IGP-M

TEST_F(UpgradeFinanceTest, IgpmHoldsThePublishedMonthsWithTheirCompoundedIndexes)
{
    EXPECT_EQ(count("IGPM"), 146);
    EXPECT_EQ(count("IGPM", "ANO * 12 + MES between 2004 * 12 + 1 and 2016 * 12 + 2"), 146);
    EXPECT_EQ(count("IGPM", "INDICE_MES < 0"), 27);

    struct Row { int mes, ano; double mesIdx, anoIdx, dozeIdx; };
    const Row rows[] = {
        {1, 2004, 0.88, 0.88, 7.1512},
        {5, 2005, -0.22, 2.195, 9.0752},
        {12, 2015, 0.49, 10.5443, 10.5443},
        {2, 2016, 1.29, 2.4447, 12.09},
        // Year indexes whose exact value ends in a half of the fourth place round away from
        // zero: 1.005 x 1.0027 = 1.0077135 -> 0.77135 % -> 0.7714 (not 0.7713), and
        // 1.0025 x 0.9994 = 1.0018985 -> 0.18985 % -> 0.1899 (not 0.1898).
        {2, 2007, 0.27, 0.7714, 3.6843},
        {2, 2012, -0.06, 0.1899, 3.4376},
    };
    for (const Row &r : rows) {
        QSqlQuery q = db().query("select INDICE_MES, INDICE_ANO, INDICE_DOZEMESES from IGPM "
                                 "where MES = :pa0 and ANO = :pa1", {r.mes, r.ano});
        ASSERT_TRUE(q.next()) << r.mes << "/" << r.ano;
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), r.mesIdx) << r.mes << "/" << r.ano;
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), r.anoIdx) << r.mes << "/" << r.ano;
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), r.dozeIdx) << r.mes << "/" << r.ano;
    }
    // In December the year and the last twelve months are the same months.
    EXPECT_EQ(count("IGPM", "MES = 12 and INDICE_ANO <> INDICE_DOZEMESES"), 0);
    // January starts the year again.
    EXPECT_EQ(count("IGPM", "MES = 1 and INDICE_ANO <> INDICE_MES"), 0);
    // The months were entered in their order.
    EXPECT_EQ(count("IGPM a", "exists (select 1 from IGPM b where b.ANO * 12 + b.MES > "
                              "a.ANO * 12 + a.MES and b.ID < a.ID)"),
              0);
}

TEST_F(UpgradeFinanceTest, IgpmMonthsEnteredOrCorrectedLaterAreKept)
{
    db().execute("update IGPM set INDICE_MES = 9.99, DATA_ALT = '2000-01-01' "
                 "where MES = 5 and ANO = 2010");
    // The change date follows every update, whatever the caller wrote.
    EXPECT_EQ(scalar("select cast(DATA_ALT as date) from IGPM where MES = 5 and ANO = 2010").toDate(),
              currentDay());
    db().execute("insert into IGPM (MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES) "
                 "values (3, 2016, 0.51, 2.9671, 11.56)");
    db().execute("delete from IGPM where MES = 7 and ANO = 2005");

    upgrade();

    EXPECT_DOUBLE_EQ(scalar("select INDICE_MES from IGPM where MES = 5 and ANO = 2010").toDouble(),
                     9.99);
    EXPECT_DOUBLE_EQ(
        scalar("select INDICE_DOZEMESES from IGPM where MES = 3 and ANO = 2016").toDouble(), 11.56);
    // A month missing from the published range comes back.
    EXPECT_EQ(count("IGPM", "MES = 7 and ANO = 2005"), 1);
    EXPECT_EQ(count("IGPM"), 147);
}

// ---------------------------------------------------------------------------------------------
// Generators of the lists the upgrade seeds

TEST_F(UpgradeFinanceTest, CollectionKindsGiveNewKeysAfterEveryStoredKind)
{
    EXPECT_EQ(scalar("select cast(list(ID || '=' || DESCRICAO, ';') as varchar(200)) from "
                     "(select * from TIPO_COBRANCA order by ID)").toString(),
              "1=Cobrança Interna;2=Empresa Especializada;3=Advogado");
    EXPECT_EQ(nextKeyOf("TIPO_COBRANCA", {{"DESCRICAO", "Cartório"}}), 4);

    // Kinds stored with keys of their own (an import, another workstation's generator).
    db().execute("insert into TIPO_COBRANCA (ID, DESCRICAO) values (9, 'Protesto')");
    upgrade();
    EXPECT_EQ(nextKeyOf("TIPO_COBRANCA", {{"DESCRICAO", "Agência"}}), 10);

    // A generator ahead of the stored keys is never pulled back onto keys it handed out.
    db().execute("alter sequence GEN_TIPO_COBRANCA_ID restart with 40");
    upgrade();
    EXPECT_EQ(generator("GEN_TIPO_COBRANCA_ID"), 40);
}

TEST_F(UpgradeFinanceTest, FixedListsOfTheRealEstateModuleLeaveTheirGeneratorsPastTheirRows)
{
    struct List { const char *table; int rows; QVariantMap extra; };
    const List lists[] = {
        {"IM_TIPOTRANSACAO", 2, {}},
        {"IM_TIPOIMOVEL", 4, {}},
        {"IM_CARACTERISTICAS", 3, {{"ID_TIPOIMOVEL", 3}}},
        {"IM_COMODOS", 6, {}},
        {"IM_COMODOS_ITENS", 12, {}},
        {"IM_ADICIONAIS", 1, {}},
    };
    // A second run leaves every generator where it stands.
    QList<qint64> before;
    for (const List &l : lists)
        before << generator(QStringLiteral("GEN_%1_ID").arg(l.table));
    upgrade();
    for (int i = 0; i < int(std::size(lists)); ++i) {
        const QString table = QString::fromLatin1(lists[i].table);
        EXPECT_EQ(generator(QStringLiteral("GEN_%1_ID").arg(table)), before[i]) << table.toStdString();
        EXPECT_EQ(count(table), lists[i].rows) << table.toStdString();
        QVariantMap values = lists[i].extra;
        values.insert("DESCRICAO", "Nova");
        EXPECT_EQ(nextKeyOf(table, values), lists[i].rows + 1) << table.toStdString();
    }
}

TEST_F(UpgradeFinanceTest, FixedRowsKeepTheirTextsAndTheUsersChanges)
{
    struct Text { const char *table; int id; const char *text; };
    const Text texts[] = {
        {"IM_TIPOTRANSACAO", 2, "Locação"},   {"IM_TIPOIMOVEL", 3, "Residencial"},
        {"IM_CARACTERISTICAS", 1, "Portão Eletrônico"}, {"IM_CARACTERISTICAS", 2, "Edícula"},
        {"IM_COMODOS_ITENS", 4, "Fechaduras/Chaves"}, {"IM_COMODOS_ITENS", 10, "Lâmpadas"},
        {"IM_COMODOS_ITENS", 11, "Rodapé"},   {"IM_ADICIONAIS", 1, "IPTU"},
    };
    for (const Text &t : texts) {
        EXPECT_EQ(scalar(QStringLiteral("select DESCRICAO from %1 where ID = %2")
                             .arg(t.table)
                             .arg(t.id))
                      .toString(),
                  QString::fromUtf8(t.text))
            << t.table << " " << t.id;
    }
    db().execute("update IM_COMODOS set DESCRICAO = 'Garagem coberta' where ID = 6");
    upgrade();
    EXPECT_EQ(scalar("select DESCRICAO from IM_COMODOS where ID = 6").toString(), "Garagem coberta");
}

// A new database's company is a placeholder without a municipality: it has no default
// inspector (the first start gives it one with the company). An installation's company gets it
// in its own municipality, once; a refusal is told, not passed over.
TEST_F(UpgradeFinanceTest, TheDefaultInspectorLivesInTheCompanysMunicipality)
{
    EXPECT_EQ(count("IM_VISTORIADOR"), 0);
    db().execute("update EMPRESA set ID_MUNICIPIO = 3550308 where ID = 1");
    upgrade();
    EXPECT_EQ(scalar("select NOME || '|' || ID_MUNICIPIO || '|' || ATIVO || '|' || ENDERECONUM "
                     "|| '|' || ENDERECO || CPF || EMAIL1 || '|' || DTCADASTRO from IM_VISTORIADOR "
                     "where ID = 0 and ID_EMPRESA = 1")
                  .toString(),
              QStringLiteral("Vistoriador Padrão|3550308|S|0||") + currentDay().toString(Qt::ISODate));
    EXPECT_FALSE(messages->contains("IM_VISTORIADOR"));
    upgrade();
    EXPECT_EQ(count("IM_VISTORIADOR"), 1);

    db().execute("delete from IM_VISTORIADOR");
    db().execute("alter table IM_VISTORIADOR add constraint CK_SO_NOMEADOS check (NOME <> "
                 "'Vistoriador Padrão')");
    upgrade();
    EXPECT_EQ(count("IM_VISTORIADOR"), 0);
    EXPECT_TRUE(messages->contains("INSERT INTO IM_VISTORIADOR"))
        << messages->texts().join("\n").toStdString();
}

// ---------------------------------------------------------------------------------------------
// Registries with a registration date

TEST_F(UpgradeFinanceTest, AnEditMovesTheChangeDateAndKeepsTheRegistrationDate)
{
    aMunicipality(1);
    insertRow("EMPRESA_COBRANCA", {{"ID", QVariant()}, {"ID_EMPRESA", 1}, {"ID_TIPO_COBRANCA", 3},
                                   {"NOME", "Dr. Silva"}});
    insertRow("IM_VISTORIADOR", {{"ID", QVariant()}, {"ID_EMPRESA", 1}, {"NOME", "Souza"},
                                 {"ID_MUNICIPIO", 1}});
    for (const char *table : {"EMPRESA_COBRANCA", "IM_VISTORIADOR"}) {
        SCOPED_TRACE(table);
        const QString where = QStringLiteral("from %1 where ID = (select max(ID) from %1)").arg(table);
        EXPECT_EQ(scalar("select DTCADASTRO " + where).toDate(), currentDay());
        // A registration made on an earlier day.
        db().execute(QStringLiteral("update %1 set DTCADASTRO = '2020-01-15', DATA_ALT = '2020-01-15' "
                                    "where ID = (select max(ID) from %1)").arg(table));
        EXPECT_EQ(scalar("select DATA_ALT " + where).toDate(), currentDay());
        db().execute(QStringLiteral("update %1 set NOME = 'Outro' where ID = (select max(ID) from %1)")
                         .arg(table));
        EXPECT_EQ(scalar("select DTCADASTRO " + where).toDate(), QDate(2020, 1, 15));
        EXPECT_EQ(scalar("select DATA_ALT " + where).toDate(), currentDay());
    }
}

// ---------------------------------------------------------------------------------------------
// Data fixes

TEST_F(UpgradeFinanceTest, ChequeFlagsReadNoUnlessSet)
{
    insertRow("CHEQUE_EXTERNO", {{"ID", 7}, {"ID_EMPRESA", 1}, {"CH_DEVOLVIDO", "S"},
                                 {"CH_DEPOSITADO", QVariant()}, {"CH_ANTECIPADO", QVariant()},
                                 {"CH_REPASSADO", QVariant()}});
    closingChequeFlags();
    EXPECT_EQ(scalar("select CH_DEPOSITADO || CH_ANTECIPADO || CH_REPASSADO || CH_DEVOLVIDO "
                     "from CHEQUE_EXTERNO where ID = 7").toString(),
              "NNNS");
}

TEST_F(UpgradeFinanceTest, AnAccountWithoutSignTakesTheSignItsNumberHasElsewhere)
{
    struct Account { int id; const char *conta; QVariant sinal; };
    struct Case { const char *name; std::vector<Account> accounts; QStringList signsAfter; };
    const Case cases[] = {
        {"copied chart", {{1, "1.01", "+"}, {2, "1.01", {}}, {3, "2.01", "-"}, {4, "2.01", {}}},
         {"+", "+", "-", "-"}},
        {"no sign anywhere", {{1, "1.01", {}}, {2, "2.01", "-"}}, {"", "-"}},
        // Two signs for one number: the fix does nothing at all.
        {"conflicting signs", {{1, "1.01", "+"}, {2, "1.01", "-"}, {3, "1.01", {}}, {4, "2.01", "-"},
                               {5, "2.01", {}}},
         {"+", "-", "", "-", ""}},
    };
    insertRow("EMPRESA", {{"ID", 2}, {"NOMEFANTASIA", "FILIAL"}, {"RAZAOSOCIAL", "FILIAL"}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db().execute("delete from PLANO_CONTA");
        for (const Account &a : c.accounts) {
            insertRow("PLANO_CONTA", {{"ID", a.id}, {"ID_EMPRESA", a.id % 2 ? 1 : 2},
                                      {"CONTA", a.conta}, {"DESCRICAO", "CONTA"}, {"SINAL", a.sinal}});
        }
        ReestruturarPlanoConta();
        QStringList signs;
        QSqlQuery q = db().query("select trim(SINAL) from PLANO_CONTA order by ID");
        while (q.next())
            signs << q.value(0).toString();
        EXPECT_EQ(signs, c.signsAfter);
    }
}

TEST_F(UpgradeFinanceTest, ACompanyColumnAddedToATableWithRowsGivesThemCompanyOne)
{
    struct Case { const char *table; const char *foreignKey; void (*step)(); QVariantMap row; };
    const Case cases[] = {
        {"PLANO_CONTA", "FK_PLANO_CONTA_EMPRESA", closingChartOfAccountsCompany,
         {{"ID", 5}, {"CONTA", "1.01"}, {"DESCRICAO", "CAIXA"}}},
        {"LT_CONVERSAO_COEFICIENTE", "FK_LT_CONVERSAO_COEF_EMPRESA", ReestruturarLoteamento,
         {{"ID", 5}, {"QTD_MESES", 12}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        // A database of a version before the column.
        db().execute(QStringLiteral("alter table %1 drop constraint %2").arg(table, c.foreignKey));
        db().execute(QStringLiteral("alter table %1 drop ID_EMPRESA").arg(table));
        insertRow(table, c.row);
        c.step();
        EXPECT_EQ(scalar(QStringLiteral("select ID_EMPRESA from %1 where ID = 5").arg(table)).toInt(),
                  1);
        EXPECT_EQ(count("rdb$relation_fields", QStringLiteral("rdb$relation_name = '%1' and "
                                                              "rdb$field_name = 'ID_EMPRESA' and "
                                                              "rdb$null_flag = 1").arg(table)),
                  1);
        EXPECT_EQ(count("rdb$relation_constraints",
                        QStringLiteral("rdb$constraint_name = '%1'").arg(c.foreignKey)),
                  1);
    }
}

TEST_F(UpgradeFinanceTest, AFeeAmountWrittenWithoutItsRateIsKept)
{
    // Amounts written while the fee columns had no default.
    aReceivable(1, QDate(2016, 1, 10));
    insertRow("LANCAMENTO_A_RECEBER_PG", {{"ID", 1}, {"ID_EMPRESA", 1}, {"VALOR", 50.0},
                                          {"ID_LANCAMENTO_A_RECEBER", 1},
                                          {"VALOR_HONORARIOS", 12.5}});
    insertRow("LANCAMENTO_A_RECEBER_PG", {{"ID", 2}, {"ID_EMPRESA", 1}, {"VALOR", 50.0},
                                          {"ID_LANCAMENTO_A_RECEBER", 1}});
    ReestruturarCobranca();
    EXPECT_DOUBLE_EQ(
        scalar("select VALOR_HONORARIOS from LANCAMENTO_A_RECEBER_PG where ID = 1").toDouble(), 12.5);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG", "TAXA_HONORARIOS = 0"), 2);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG", "ID = 2 and VALOR_HONORARIOS = 0"), 1);
}

// A receivable or a refinancing contract written without the fee total or the "refinance
// everything" flag holds 0 and 'N' by the schema itself, also on a database whose columns were
// added before they had a default.
TEST_F(UpgradeFinanceTest, FeesAndTheRefinanceAllFlagHaveSchemaDefaults)
{
    db().execute("alter table LANCAMENTO_A_RECEBER alter TOTAL_HONORARIOS drop default");
    db().execute("alter table LANCTO_A_REC_CONTRREFI alter REFINANCIAR_TUDO drop default");
    ReestruturarCobranca();
    ReestruturarContratoRefinanciamento();
    aReceivable(1, QDate(2016, 1, 10));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "ID = 1 and TOTAL_HONORARIOS = 0"), 1);
    insertRow("CLIENTE", {{"ID", 901}, {"ID_EMPRESA", 1}, {"NOME", "CLIENTE"}});
    insertRow("LANCTO_A_REC_CONTRREFI", {{"ID", 1}, {"ID_EMPRESA", 1}, {"ID_CLIENTE", 901}});
    EXPECT_EQ(scalar("select REFINANCIAR_TUDO from LANCTO_A_REC_CONTRREFI where ID = 1").toString(),
              "N");
}

TEST_F(UpgradeFinanceTest, AReceivablesReadjustmentMonthIsWrittenAsTheReadjustmentWritesIt)
{
    aReceivable(1, QDate(2015, 12, 25));
    aReceivable(2, QDate(2016, 3, 5), 1.05);
    aReceivable(3, QDate(2016, 3, 5), 0);
    aReceivable(4, QDate(2016, 3, 5));
    db().execute("update LANCAMENTO_A_RECEBER set MES_ANO_REAJUSTE = null where ID < 4");
    db().execute("update LANCAMENTO_A_RECEBER set MES_ANO_REAJUSTE = '07/2017' where ID = 4");
    ReestruturarContasReceber();
    QStringList months;
    QSqlQuery q = db().query("select trim(coalesce(MES_ANO_REAJUSTE, '-')) from LANCAMENTO_A_RECEBER "
                             "where ID between 1 and 4 order by ID");
    while (q.next())
        months << q.value(0).toString();
    EXPECT_EQ(months, QStringList({"12/2015", "03/2016", "-", "07/2017"}));
}

// ---------------------------------------------------------------------------------------------
// Keys between the tables

TEST_F(UpgradeFinanceTest, RemovingAReceivableOrAPayableTakesItsDependentRowsAlong)
{
    aReceivable(1, QDate(2016, 1, 10));
    insertRow("LANCAMENTO_A_RECEBER_ANTECIPADO", {{"ID_LANCAMENTO_A_RECEBER", 1}, {"ID_EMPRESA", 1},
                                                  {"ID_USUARIO", 0}, {"ID_BANCO_CONTA", 0}});
    aLot(3, 2, 10);
    insertRow("LT_LOTE_LANCAMENTO_A_RECEBER", {{"ID_EMPRESA", 1}, {"ID_LOTE", 3},
                                               {"ID_EMPREENDIMENTO", 2},
                                               {"ID_LANCAMENTO_A_RECEBER", 1}});
    db().execute("delete from LANCAMENTO_A_RECEBER where ID = 1");
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_ANTECIPADO"), 0);
    EXPECT_EQ(count("LT_LOTE_LANCAMENTO_A_RECEBER"), 0);
    EXPECT_EQ(count("LT_LOTE", "ID = 3"), 1);

    insertRow("TIPOPAGAMENTO", {{"ID", 8}, {"DESCRICAO", "DINHEIRO"}});
    insertRow("LANCAMENTO_A_PAGAR", {{"ID", 1}, {"ID_EMPRESA", 1}, {"VALOR", 80.0}});
    insertRow("LANCAMENTO_A_PAGAR_PG", {{"ID", 1}, {"ID_LANCAMENTO_A_PAGAR", 1}, {"ID_EMPRESA", 1},
                                        {"ID_TIPO_PAGAMENTO", 8}, {"ID_USUARIO", 0},
                                        {"ID_CAIXA_MOVIMENTO", 0}, {"VALOR", 80.0}});
    db().execute("delete from LANCAMENTO_A_PAGAR where ID = 1");
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 0);
}

// An installation whose payment rates still had two places (the retype to five places was
// refused by the database) and whose payment rows went with their cash movement: the rates
// move to decimal(8,5) keeping their values and places in the row, and the keys no longer
// delete payment rows when a movement goes. A second run changes nothing more.
TEST_F(UpgradeFinanceTest, PaymentRatesTakeFivePlacesAndMovementsNoLongerDeletePayments)
{
    auto tipo = [&](const char *tabela, const char *coluna) {
        // Precision, places and the number of columns before it.
        return scalar(QStringLiteral("select f.rdb$field_precision || ',' || (0 - f.rdb$field_scale) "
                                     "|| '@' || (select count(*) from rdb$relation_fields o where "
                                     "o.rdb$relation_name = rf.rdb$relation_name and "
                                     "o.rdb$field_position < rf.rdb$field_position) from "
                                     "rdb$relation_fields rf "
                                     "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                                     "where rf.rdb$relation_name = '%1' and rf.rdb$field_name = "
                                     "'%2'")
                          .arg(QLatin1String(tabela), QLatin1String(coluna)))
            .toString();
    };
    auto regra = [&](const char *chave) {
        return scalar(QStringLiteral("select trim(rdb$delete_rule) from rdb$ref_constraints "
                                     "where rdb$constraint_name = '%1'")
                          .arg(QLatin1String(chave)))
            .toString();
    };
    // The layout as an older installation has it.
    for (const char *tabela : {"LANCAMENTO_A_RECEBER_PG", "LANCAMENTO_A_PAGAR_PG"}) {
        for (const char *coluna : {"TAXA_DESCONTO", "TAXA_JUROS", "TAXA_MULTA", "TAXA_OUTROS"}) {
            db().execute(QStringLiteral("alter table %1 drop %2").arg(tabela, coluna));
            db().execute(QStringLiteral("alter table %1 add %2 decimal(%3,2)")
                             .arg(tabela, coluna)
                             .arg(qstrcmp(coluna, "TAXA_OUTROS") == 0 ? 15 : 9));
        }
    }
    db().execute("alter table LANCAMENTO_A_RECEBER_PG drop constraint FK_LANC_A_RECEBER_PG_CAIXAM");
    db().execute("alter table LANCAMENTO_A_RECEBER_PG add constraint FK_LANC_A_RECEBER_PG_CAIXAM "
                 "foreign key (ID_CAIXA_MOVIMENTO, ID_EMPRESA) references CAIXA_MOVIMENTO (ID, "
                 "ID_EMPRESA) on delete cascade on update cascade");
    ASSERT_EQ(regra("FK_LANC_A_RECEBER_PG_CAIXAM"), "CASCADE");
    const QString posicao = tipo("LANCAMENTO_A_RECEBER_PG", "TAXA_JUROS").section('@', 1);
    insertRow("CAIXA", {{"ID", 5}, {"ID_EMPRESA", 1}, {"ID_USUARIO", 0}, {"DATA", currentDay()},
                        {"TIPO_CAIXA", "T"}});
    insertRow("CAIXA_MOVIMENTO", {{"ID", 9}, {"ID_EMPRESA", 1}, {"ID_CAIXA", 5},
                                  {"ID_PLANO_CONTA", 0}, {"DESCRICAO", "PAGTO"}});
    insertRow("TIPOPAGAMENTO", {{"ID", 8}, {"DESCRICAO", "DINHEIRO"}});
    aReceivable(1, QDate(2016, 1, 10));
    insertRow("LANCAMENTO_A_RECEBER_PG", {{"ID", 1}, {"ID_LANCAMENTO_A_RECEBER", 1},
                                          {"ID_EMPRESA", 1}, {"ID_TIPO_PAGAMENTO", 8},
                                          {"ID_CAIXA_MOVIMENTO", 9}, {"ID_CAIXA", 5},
                                          {"VALOR", 50.0}, {"TAXA_JUROS", 12.34},
                                          {"TAXA_OUTROS", 1234.56}});

    for (int vez = 0; vez < 2; ++vez) {
        upgrade();
        EXPECT_EQ(tipo("LANCAMENTO_A_RECEBER_PG", "TAXA_JUROS"), "8,5@" + posicao) << vez;
        EXPECT_EQ(tipo("LANCAMENTO_A_RECEBER_PG", "TAXA_OUTROS").section('@', 0, 0), "12,5");
        EXPECT_EQ(tipo("LANCAMENTO_A_PAGAR_PG", "TAXA_MULTA").section('@', 0, 0), "8,5");
        EXPECT_EQ(scalar("select TAXA_JUROS || '|' || TAXA_OUTROS from LANCAMENTO_A_RECEBER_PG "
                         "where ID = 1")
                      .toString(),
                  "12.34000|1234.56000");
        EXPECT_EQ(regra("FK_LANC_A_RECEBER_PG_CAIXAM"), "RESTRICT");
        EXPECT_EQ(regra("FK_LANCAMENTO_A_PAGAR_PG_CAIXAM"), "RESTRICT");
    }
    EXPECT_THROW(db().execute("delete from CAIXA_MOVIMENTO where ID = 9"), DatabaseError);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG", "ID = 1"), 1);
}

TEST_F(UpgradeFinanceTest, AChargeWrittenBeforeChargesHadANumberReadsZeroInTheWiderKey)
{
    aRentalContract(5);
    // A contract's charge table of a version before the number.
    db().execute("alter table IM_ALUGUEL_ADICIONAIS drop constraint PK_IM_ALUGUEL_ADICIONAIS");
    db().execute("alter table IM_ALUGUEL_ADICIONAIS drop ID");
    db().execute("alter table IM_ALUGUEL_ADICIONAIS add constraint PK_IM_ALUGUEL_ADICIONAIS "
                 "primary key (ID_ALUGUEL, ID_ADICIONAL)");
    db().execute("insert into IM_ALUGUEL_ADICIONAIS (ID_ALUGUEL, ID_ADICIONAL, VALOR) "
                 "values (5, 1, 90)");
    ReestruturarImobiliaria();
    EXPECT_EQ(scalar("select ID from IM_ALUGUEL_ADICIONAIS where ID_ALUGUEL = 5").toInt(), 0);
    EXPECT_EQ(scalar("select cast(list(trim(s.rdb$field_name), ',') as varchar(200)) from "
                     "(select seg.rdb$field_name from rdb$relation_constraints rc "
                     "join rdb$index_segments seg "
                     "on seg.rdb$index_name = rc.rdb$index_name "
                     "where rc.rdb$constraint_name = 'PK_IM_ALUGUEL_ADICIONAIS' "
                     "order by seg.rdb$field_position) s").toString(),
              "ID,ID_ALUGUEL,ID_ADICIONAL");
    EXPECT_EQ(count("rdb$relation_fields", "rdb$relation_name = 'IM_ALUGUEL_ADICIONAIS' and "
                                           "rdb$field_name = 'ID' and rdb$null_flag = 1"),
              1);
}

// ---------------------------------------------------------------------------------------------
// Land lots

TEST_F(UpgradeFinanceTest, LotsOfATransfersNewCustomerAreMarkedTransferred)
{
    aLot(1, 1, 10);
    aLot(2, 1, 11);
    aLot(3, 1, 10);
    db().execute("update LT_LOTE set DATA_PRIMEIRA_PARCELA = null, TAXA_FINANCIAMENTO = null");
    auto transfer = [&](int id, int customer, const QVariant &lot) {
        ensureCustomer(9);
        ensureCustomer(customer);
        insertRow("TRANSF_LOTE_CLIENTE", {{"ID", id}, {"ID_EMPRESA", 1}, {"ID_CLIENTE_ANTIGO", 9},
                                          {"ID_CLIENTE_NOVO", customer}, {"ID_EMPREENDIMENTO", 1},
                                          {"ID_LOTE", lot}});
    };
    transfer(1, 10, 1);
    transfer(2, 10, QVariant()); // a transfer without its lot
    transfer(3, 11, 3);          // lot 3 is not the new customer's
    transfer(4, 11, 2);

    messages->clear();
    ReestruturarLoteamento();

    QStringList status;
    QSqlQuery q = db().query("select trim(STATUS) from LT_LOTE order by ID");
    while (q.next())
        status << q.value(0).toString();
    EXPECT_EQ(status, QStringList({"T", "T", "V"}));
    // The broken transfer is shown and the replay goes on.
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_TRUE(messages->texts().first().startsWith(
        "Erro SQL \"Script\":\n update LT_LOTE SET  STATUS = 'T'  Where ID_EMPRESA = 1 and "
        "ID_CLIENTE = 10 and ID_EMPREENDIMENTO = 1 and ID = \nErro: "))
        << messages->texts().first().toStdString();
    // The column statements run after the replay.
    EXPECT_EQ(count("LT_LOTE", "DATA_PRIMEIRA_PARCELA = DATA_VALOR_ENTRADA"), 3);
    EXPECT_EQ(count("LT_LOTE", "TAXA_FINANCIAMENTO = 0.75"), 3);
}

// An older database whose receivables carry the numbers of their boletos: each number an account
// gave to one customer's receivables (one or several, a grouped boleto) becomes that customer's
// boleto; a number given to two customers' receivables stays as it was and is listed, and the
// structure is the new database's.
TEST_F(UpgradeFinanceTest, BoletosIssuedBeforeAreRegisteredAndNumbersGivenTwiceListed)
{
    const QByteArray nova = Upgrade::structureDigest();
    db().execute("delete from TITULO_COBRANCA");
    aCustomerRow(1);
    aCustomerRow(2);
    const struct
    {
        int id, cliente, conta;
        const char *nossoNumero;
    } parcelas[] = {
        {1, 1, 5, "11"}, {2, 1, 5, "0012"}, {3, 1, 5, "12"}, // a single and a grouped boleto
        {4, 1, 5, "13"}, {5, 2, 5, "13"},                    // one number, two customers
        {6, 2, 6, "13"},                                     // the same number, another account
        {7, 1, 5, "ABC"},                                    // not a number
    };
    for (const auto &p : parcelas) {
        aReceivable(p.id, currentDay());
        db().execute("update LANCAMENTO_A_RECEBER set ID_CLIENTE = :pa1, ID_BANCO_CONTA = :pa2, "
                     "NOSSONUMERO = :pa3 where ID = :pa0",
                     {p.id, p.cliente, p.conta, QString::fromLatin1(p.nossoNumero)});
    }
    upgrade();
    EXPECT_EQ(scalar("select list(ID_BANCO_CONTA || '/' || NOSSO_NUMERO || '/' || ID_CLIENTE, ' ') "
                     "from (select * from TITULO_COBRANCA order by 1, 2)")
                  .toString(),
              "5/11/1 5/12/1 6/13/2");
    EXPECT_TRUE(messages->contains("Conta 5, nosso nº 13: lançamentos a receber 4, 5"))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(Upgrade::structureDigest(), nova);
    EXPECT_THROW(db().execute("insert into TITULO_COBRANCA (ID_BANCO_CONTA, NOSSO_NUMERO, "
                              "ID_EMPRESA, ID_CLIENTE) values (5, 11, 1, 2)"),
                 DatabaseError);
}

// An older database that refused a second return file by its number and date, and by its
// content, and kept no lines: the upgrade lets the number go (a bank may send a new file under
// an old number), keeps the files processed before, to be known by their content, and gives the
// structure of a new database.
TEST_F(UpgradeFinanceTest, ReturnFilesAreNoLongerRefusedByTheirNumberAndTheirLinesAreKept)
{
    const QByteArray nova = Upgrade::structureDigest();
    for (const char *sql :
         {"drop trigger TR_BANCO_CONTA_EXTRATO_LINHAS", "drop table RETORNO_COBRANCA_LINHA",
          "drop index IDX_RETORNO_COBRANCA_CONTEUDO",
          "alter table RETORNO_COBRANCA drop LINHAS_REGISTRADAS",
          "create unique index UNQ_RETORNO_COBRANCA_CONTEUDO on RETORNO_COBRANCA (ID_BANCO_CONTA, "
          "HASH_SHA256)",
          "create unique index UNQ_RETORNO_COBRANCA_NUMERO on RETORNO_COBRANCA computed by (case "
          "when NUMERO_ARQUIVO > 0 and DATA_ARQUIVO is not null then ID_BANCO_CONTA || '/' || "
          "NUMERO_ARQUIVO || '/' || DATA_ARQUIVO end)"})
        db().execute(QString::fromLatin1(sql));
    const QString conteudo(64, QLatin1Char('a'));
    db().execute("insert into RETORNO_COBRANCA (ID, ID_EMPRESA, ID_BANCO_CONTA, NUMERO_ARQUIVO, "
                 "DATA_ARQUIVO, HASH_SHA256) values (1, 1, 5, 8, '2026-04-20', :pa0)",
                 {conteudo});
    upgrade();
    EXPECT_EQ(Upgrade::structureDigest(), nova);
    EXPECT_EQ(scalar("select NUMERO_ARQUIVO || ' ' || coalesce(LINHAS_REGISTRADAS, '-') from "
                     "RETORNO_COBRANCA where HASH_SHA256 = :pa0",
                     {conteudo})
                  .toString(),
              "8 -");
    db().execute("insert into RETORNO_COBRANCA (ID, ID_EMPRESA, ID_BANCO_CONTA, NUMERO_ARQUIVO, "
                 "DATA_ARQUIVO, HASH_SHA256, LINHAS_REGISTRADAS) values (2, 1, 5, 8, "
                 "'2026-04-20', :pa0, 'S')",
                 {QString(64, QLatin1Char('b'))});
    EXPECT_EQ(count("RETORNO_COBRANCA"), 2);
}

// A database whose return lines knew no unidentified credit: line 1 was credited as
// unidentified (its statement row 10), line 2 wrote no credit (0, as earlier runs wrote it),
// line 3 names a statement row removed since. The upgrade tells line 1's credit unidentified
// with its description, names no row for lines 2 and 3, and gives the structure of a new
// database; from then on removing a statement row leaves no line naming it, and a payment a
// line names is no longer named once it is gone.
TEST_F(UpgradeFinanceTest, ReturnLinesKnowTheirUnidentifiedCreditAndNameNoRowThatIsGone)
{
    const QByteArray nova = Upgrade::structureDigest();
    for (const char *sql :
         {"drop trigger TR_BANCO_CONTA_EXTRATO_LINHAS",
          "alter table RETORNO_COBRANCA_LINHA drop constraint FK_RETORNO_COBRANCA_LINHA_PG",
          "drop index IDX_RET_COB_LINHA_EXTRATO", "drop index IDX_RET_COB_LINHA_NAO_ID",
          "alter table RETORNO_COBRANCA_LINHA drop NAO_IDENTIFICADO",
          "alter table RETORNO_COBRANCA_LINHA drop DESCRICAO_CREDITO",
          "alter table RETORNO_COBRANCA_LINHA drop ID_LANCAMENTO_A_RECEBER_PG"})
        db().execute(QString::fromLatin1(sql));
    const auto extrato = [&](int id, const QString &descricao) {
        db().execute("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, ID_PLANO_CONTA, TIPO, "
                     "DESCRICAO, DOCUMENTO, DATA, NUM_CHEQUE, VALOR_CREDITO, VALOR_DEBITO) values "
                     "(:pa0, 5, 2, 'C', :pa1, '00000000099', '2026-04-15', 0, 570, 0)",
                     {id, descricao});
    };
    extrato(10, QString::fromUtf8("NÃO IDENTIFICADO - JOSE"));
    extrato(11, "CLIENTE UM");
    const auto linha = [&](int n, int idExtrato) {
        db().execute("insert into RETORNO_COBRANCA_LINHA (ID_BANCO_CONTA, IDENTIDADE, ID_EMPRESA, "
                     "ID_RETORNO_COBRANCA, LINHA, NOSSO_NUMERO, DATA_OCORRENCIA, "
                     "ID_BANCO_CONTA_EXTRATO) values (5, :pa0, 1, 1, :pa1, '99', '2026-04-15', :pa2)",
                     {QString(64, QLatin1Char(char('a' + n))), n + 1, idExtrato});
    };
    linha(1, 10);
    linha(2, 0);
    linha(3, 12);
    upgrade();
    EXPECT_EQ(Upgrade::structureDigest(), nova);
    EXPECT_EQ(scalar("select list(LINHA || '/' || coalesce(ID_BANCO_CONTA_EXTRATO, '-') || '/' || "
                     "coalesce(NAO_IDENTIFICADO, '-') || '/' || coalesce(DESCRICAO_CREDITO, '-'), "
                     "' ') from (select * from RETORNO_COBRANCA_LINHA order by LINHA)")
                  .toString(),
              QString::fromUtf8("2/10/S/NÃO IDENTIFICADO - JOSE 3/-/-/- 4/-/-/-"));
    db().execute("delete from BANCO_CONTA_EXTRATO where ID = 10");
    EXPECT_TRUE(scalar("select ID_BANCO_CONTA_EXTRATO from RETORNO_COBRANCA_LINHA where LINHA = 2")
                    .isNull());
    EXPECT_THROW(db().execute("update RETORNO_COBRANCA_LINHA set ID_LANCAMENTO_A_RECEBER_PG = 999 "
                              "where LINHA = 2"),
                 DatabaseError);
}

// A database whose unidentified credits were each taken whole by the one payment their line
// named: the upgrade records that payment's use of the whole credit (570,00), so the credit is
// open for nothing, and gives the structure of a new database; a second run adds no use.
TEST_F(UpgradeFinanceTest, ACreditTakenBeforeIsTheUseOfThePaymentItsLineNamed)
{
    const QByteArray nova = Upgrade::structureDigest();
    db().execute("drop trigger TR_BANCO_CONTA_EXTRATO_USOS");
    db().execute("drop trigger TR_CHEQUE_DEV_PAGTO_USOS");
    db().execute("drop table RETORNO_COBRANCA_USO");
    db().execute("drop sequence GEN_RETORNO_COBRANCA_USO_ID");
    db().execute("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, ID_PLANO_CONTA, TIPO, "
                 "DESCRICAO, DOCUMENTO, DATA, NUM_CHEQUE, VALOR_CREDITO, VALOR_DEBITO) values (10, "
                 "5, 2, 'C', 'CLIENTE UM', '00000000099', '2026-04-15', 0, 570, 0)");
    aReceivable(1, QDate(2026, 3, 1));
    insertRow("LANCAMENTO_A_RECEBER_PG", {{"ID", 7}, {"ID_EMPRESA", 1}, {"VALOR", 570.0},
                                          {"ID_LANCAMENTO_A_RECEBER", 1},
                                          {"ID_BANCO_CONTA_EXTRATO", 10}});
    db().execute("insert into RETORNO_COBRANCA_LINHA (ID_BANCO_CONTA, IDENTIDADE, ID_EMPRESA, "
                 "ID_RETORNO_COBRANCA, LINHA, NOSSO_NUMERO, DATA_OCORRENCIA, "
                 "ID_BANCO_CONTA_EXTRATO, NAO_IDENTIFICADO, DESCRICAO_CREDITO, "
                 "ID_LANCAMENTO_A_RECEBER_PG) values (5, :pa0, 1, 1, 2, '99', '2026-04-15', 10, "
                 "'S', 'NÃO IDENTIFICADO', 7)",
                 {QString(64, QLatin1Char('a'))});
    upgrade();
    EXPECT_EQ(Upgrade::structureDigest(), nova);
    upgrade();
    EXPECT_EQ(scalar("select list(ID_BANCO_CONTA_EXTRATO || '/' || ID_LANCAMENTO_A_RECEBER_PG || "
                     "'/' || VALOR || '/' || VALOR_HAVER) from RETORNO_COBRANCA_USO")
                  .toString(),
              "10/7/570.00/0.00");
}

// Payments an older version left without their receivable: one whose instalment a
// renegotiation removed (its backup still holds it), and one whose receivable is nowhere. The
// first instalment comes back under the renegotiation, closed at what was paid; the second
// payment is listed and the key waits for it. Once it is dealt with, the next upgrade adds
// the key and the database refuses a payment without its receivable, and the removal of a
// receivable that has payments.
TEST_F(UpgradeFinanceTest, PaymentsLeftWithoutTheirReceivableAreMendedOrListedBeforeTheKey)
{
    const auto chave = [&] {
        return count("RDB$RELATION_CONSTRAINTS",
                     "RDB$CONSTRAINT_NAME = 'FK_LANC_A_RECEBER_PG_LANCTO'");
    };
    ASSERT_EQ(chave(), 1); // a new database has it
    db().execute("alter table LANCAMENTO_A_RECEBER_PG drop constraint FK_LANC_A_RECEBER_PG_LANCTO");
    insertRow("TIPOPAGAMENTO", {{"ID", 8}, {"DESCRICAO", "DINHEIRO"}});
    const auto pagamento = [&](int id, int receber, double valor) {
        insertRow("LANCAMENTO_A_RECEBER_PG",
                  {{"ID", id}, {"ID_LANCAMENTO_A_RECEBER", receber}, {"ID_EMPRESA", 1},
                   {"ID_TIPO_PAGAMENTO", 8}, {"ID_CAIXA_MOVIMENTO", 0}, {"ID_CAIXA", 0},
                   {"DT_PAGAMENTO", QDate(2016, 2, 1)}, {"VALOR", valor}});
    };
    aReceivable(1, QDate(2016, 1, 10));
    pagamento(1, 1, 100);
    // Instalment 2 (100,00) paid 40,00 while a renegotiation (7) took it away.
    aReceivable(2, QDate(2016, 1, 10));
    db().execute("update LANCAMENTO_A_RECEBER set ID_TIPO_DOCUMENTO = 1 where ID = 2");
    pagamento(2, 2, 40);
    db().execute("insert into LANCTO_A_REC_REFINAN (ID, ID_LANCTO, ID_REFINANCIAMENTO, "
                 "ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, "
                 "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, "
                 "VALOR, TOTAL_PAGO) select 1, ID, 7, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, "
                 "ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, "
                 "DT_EMISSAO, DT_VENCIMENTO, VALOR, 0 from LANCAMENTO_A_RECEBER where ID = 2");
    db().execute("delete from LANCAMENTO_A_RECEBER where ID = 2");
    // A payment of receivable 3, of which nothing is left.
    pagamento(3, 3, 25);

    upgrade();
    EXPECT_EQ(scalar("select VALOR || '|' || TOTAL_PAGO || '|' || QTD_PAGTOS || '|' || "
                     "ID_REFINANCIAMENTO from LANCAMENTO_A_RECEBER where ID = 2")
                  .toString(),
              "40.00|40.00|1|7");
    EXPECT_TRUE(messages->contains("voltou da renegociação 7, quitada pelo que foi pago "
                                   "(R$ 40,00)"))
        << messages->texts().join("\n").toStdString();
    EXPECT_TRUE(messages->contains("Lançamento a receber 3 (empresa 1): 1 pagamento(s), R$ 25,00, "
                                   "sem o lançamento."));
    EXPECT_EQ(chave(), 0);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 3);

    db().execute("delete from LANCAMENTO_A_RECEBER_PG where ID = 3");
    upgrade();
    EXPECT_EQ(chave(), 1);
    EXPECT_FALSE(messages->contains("sem o lançamento"));
    EXPECT_THROW(pagamento(4, 3, 10), DatabaseError);
    EXPECT_THROW(db().execute("delete from LANCAMENTO_A_RECEBER where ID = 2"), DatabaseError);
}
