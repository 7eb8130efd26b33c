// The report data module's record sheets by key and its finance and people queries, over rows
// written by hand on a new database.
#include "support/SalesFixture.h"

#include "platform/data/ClientDataSet.h"
#include "customers/reports/DMRelClient.h"
#include "sales/SalesReportsData.h"
#include "products/registry/ProductsReportsData.h"
#include "finance/FinanceReportsData.h"
#include "customers/reports/DMRelServer.h"
#include "data/ClientSession.h"

#include <functional>

namespace {

// Checks report queries that look up one record by key, read the bank statement, add up open
// cheques and payables and list birthdays. SetUp builds the two report modules with company 1 as
// the current one, and each case writes its own rows by SQL before it calls a query. A query
// answers true when it found rows and leaves them in a client data set, where text and num read
// the current row. Several queries fill the same set, so a case must read one result before it
// asks for the next.
class ReportDataQueries : public SalesTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before the modules and torn down after them, so both modules
        // live wholly inside its lifetime.
        SalesTest::SetUp();
        // Both modules are globals that the queries and lambdas reach directly. The server module
        // is created first and deleted last.
        DMRelServer = new TDMRelServer();
        DMRelClient = new TDMRelClient();
        // Customer and seller lookups take the company from this session value, not from a
        // parameter.
        clientSession().idEmpresa_DM = 1;
        aCustomer({});
        // Cases that expect no message check the whole list, so whatever the set-up produced is
        // dropped here.
        messages->clear();
    }
    void TearDown() override
    {
        // Deleted in the reverse order of creation. Each global is set to null so that no later
        // case finds a pointer to a deleted module.
        delete DMRelClient;
        DMRelClient = nullptr;
        delete DMRelServer;
        DMRelServer = nullptr;
        SalesTest::TearDown();
    }

    // Blanks at either end are cut, so a padded column compares equal to the plain text a case
    // expects.
    static QString text(ClientDataSet *ds, const char *field)
    {
        return ds->fieldByName(QString::fromLatin1(field))->asString().trimmed();
    }
    static double num(ClientDataSet *ds, const char *field)
    {
        return ds->fieldByName(QString::fromLatin1(field))->asFloat();
    }

    // An account of the company with its statement rows and saved balances.
    void anAccount(int id, int empresa = 1)
    {
        // The id does not identify an account by itself: the cheque case writes account 1 for
        // company 1 and again for company 2.
        db().execute("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, TIPO_CONTA, "
                     "AGENCIA, NUM_CONTA, CORRENTISTA) values (:pa0, 0, :pa1, 0, 'C', '1234', "
                     "'5678-9', 'EMPRESA')",
                     {id, empresa});
    }
    // Pass the amount in one of credito and debito and 0 in the other. Each row is given plan
    // account 50, which the statement case registers before it adds rows.
    void aRow(int id, int conta, const QDate &dia, double credito, double debito,
              const QString &descricao = "LINHA")
    {
        // The type follows from the credit: a row of 300 and 0 becomes 'C', a row of 0 and 40
        // becomes 'D'.
        db().execute("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, "
                     "DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, TIPO, ID_PLANO_CONTA, NUM_CHEQUE) "
                     "values (:pa0, :pa1, :pa2, 'DOC', :pa3, :pa4, :pa5, :pa6, 50, 0)",
                     {id, conta, dia, descricao, credito, debito,
                      credito > 0 ? QString("C") : QString("D")});
    }
    // The balance belongs to one account and one day. Statement queries leave out the rows of a
    // day that has none.
    void aBalance(int conta, const QDate &dia, double saldo)
    {
        db().execute("insert into BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA, DATA, SALDO) "
                     "values (:pa0, :pa1, :pa2)",
                     {conta, dia, saldo});
    }
    void anOwnCheque(int id, int empresa, int talao, const QDate &vencimento, double valor,
                     const char *status)
    {
        // The id serves as the cheque number too, and the due date as the issue date. The payee is
        // written in small letters on purpose: the cheque case expects it back in capitals.
        db().execute("insert into CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, "
                     "NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, NOMINAL_A, STATUS) values (:pa0, :pa1, "
                     ":pa2, 7, :pa0, :pa3, :pa3, :pa4, 'fornecedor', :pa5)",
                     {id, empresa, talao, vencimento, valor, QString::fromLatin1(status)});
    }

    // Cases place their rows by offsets from this day, so the range limits can be checked exactly
    // on the day, one day before and one day after.
    static inline const QDate kDia{2026, 4, 10};
};

// Each table entry pairs a lookup with the data set it fills and one field to compare. The same
// loop then runs every entry with a known key and with an unknown one.
TEST_F(ReportDataQueries, EachRecordSheetReadsItsRowByKeyAndNothingForAnUnknownKey)
{
    // "update or insert" works whether or not the base data already holds the key, where a plain
    // insert would fail on a duplicate.
    db().execute("update or insert into CFOP (ID, DESCRICAO) values ('5.102', 'VENDA DE MERCADORIA')");
    db().execute("update or insert into UNIDADEMEDIDA (ID, DESCRICAO) values (59, 'UNIDADE')");
    db().execute("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, ID_NFCE_PAGTO, "
                 "ID_NFCE_BANDEIRACARTAO) values (3, 'PIX', 'S', 1, 0)");
    db().execute("insert into ECF (ID, MARCA, MODELO) values (2, 'BEMATECH', 'MP-4000')");
    // The supplier sheet's NOME is expected to be the city, SAO PAULO, which comes from
    // municipality 3550308 and not from the names written here.
    db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, "
                 "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, ID_MUNICIPIO) "
                 "values (80, 0, 'ALFA', 'ALFA LTDA', 'J', 0, 0, 0, 1, 3550308)");
    db().execute("insert into TRANSPORTADORA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, UF) "
                 "values (5, 'RAPIDO', 'RAPIDO LTDA', 3550308, 'SP')");
    // Sector 2 exists but gets no sub-sector, which the last check of this case depends on.
    db().execute("update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (2, 'VAZIO')");

    using Lookup = std::function<bool(int)>;
    struct Case
    {
        const char *name;
        Lookup lookup;
        // A function and not a pointer, so the data set is asked for when the entry runs and not
        // while the table is being built.
        std::function<ClientDataSet *()> dataSet;
        // Key 0 is a real row in some tables (supplier type, bank, account) and must be found like
        // any other key.
        int key;
        const char *field;
        const char *expected;
    } cases[] = {
        {"fornecedor tipo", [](int k) { return DMRelClient->SelecionaFornecedorTipo(k); },
         [] { return DMRelClient->cdsRelFornecedorTipo; }, 0, "DESCRICAO", "Normal"},
        {"municipio", [](int k) { return DMRelClient->SelecionaMunicipioID(k); },
         [] { return DMRelClient->cdsRelMunicipios; }, 3550308, "NOME", "SAO PAULO"},
        {"ncm", [](int k) { return productsReportsData().SelecionaProdutosNCNID(k); },
         [] { return productsReportsData().cdsRelProdutosNCM; }, 1, "NCM_SH", "6109.10.00"},
        {"setor", [](int k) { return productsReportsData().SelecionaProdutosSetorID(k); },
         [] { return productsReportsData().cdsRelFichaProdutosSetor; }, 1, "DESCRICAO", "GERAL"},
        {"subsetor", [](int k) { return productsReportsData().SelecionaProdutosSubSetorID(k); },
         [] { return productsReportsData().cdsRelProdutoSubSetor; }, 1, "DESCRSETOR", "GERAL"},
        {"unidade", [](int k) { return productsReportsData().SelecionaUnidadeMedidaID(k); },
         [] { return productsReportsData().cdsRelunidadeMedida; }, 59, "DESCRICAO", "UNIDADE"},
        {"cliente tipo", [](int k) { return DMRelClient->SelecionaClientesTipoID(k); },
         [] { return DMRelClient->cdsRelClientesTipo; }, 1, "DESCRICAO", "VAREJO"},
        {"icms", [](int k) { return productsReportsData().SelecionaICMSID(k); },
         [] { return productsReportsData().cdsRelICMS; }, 1, "ID", "1"},
        {"tipo documento", [](int k) { return financeReportsData().SelecionaTipoDocumentoID(k); },
         [] { return financeReportsData().cdsRelTipoDocumento; }, 2, "DESCRICAO", "DOC. DUPLICATA"},
        {"tipo pagamento", [](int k) { return salesReportsData().SelecionaTipoPagamentoID(k); },
         [] { return salesReportsData().cdsTipoPagamento; }, 3, "DESCRICAO", "PIX"},
        {"forma pagamento", [](int k) { return salesReportsData().SelecionaFormaPagamentoID(k); },
         [] { return salesReportsData().cdsRelFormaPagto; }, 1, "DESCRICAO", "A VISTA"},
        {"banco", [](int k) { return financeReportsData().SelecionaBancoID(k); },
         [] { return financeReportsData().cdsRelBanco; }, 0, "NOME", "BANCO PADRÃO"},
        {"conta", [](int k) { return financeReportsData().SelecionaBancoContaID(k); },
         [] { return financeReportsData().cdsRelBancoContas; }, 0, "CORRENTISTA", "CORRENTISTA PADRÃO"},
        {"ecf", [](int k) { return salesReportsData().SelecionaECFID(k); },
         [] { return salesReportsData().cdsRelECF; }, 2, "MODELO", "MP-4000"},
        {"empresa", [](int k) { return DMRelClient->SelecionaEmpresaID(k); },
         [] { return DMRelClient->cdsRelEmpresa; }, 1, "ENDERECO", "RUA A"},
        {"cliente", [](int k) { return DMRelClient->SelecionaClienteID(k); },
         [] { return DMRelClient->cdsRelClientes; }, 10, "NOMEACENTUADO", "SÃO PAULO"},
        {"fornecedor", [](int k) { return DMRelClient->SelecionaFornecedorID(k); },
         [] { return DMRelClient->cdsRelFornec; }, 80, "NOME", "SAO PAULO"},
        {"vendedor", [](int k) { return DMRelClient->SelecionaVendedorID(k); },
         [] { return DMRelClient->cdsRelVendedor; }, 1, "CIDADEACENTUADO", "SÃO PAULO"},
        {"transportadora", [](int k) { return DMRelClient->SelecionaTransportadoraID(k); },
         [] { return DMRelClient->cdsRelTransportadora; }, 5, "RAZAOSOCIAL", "RAPIDO LTDA"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The lookup refills this same object, so the pointer stays good for both the known and
        // the unknown key.
        ClientDataSet *ds = c.dataSet();
        // A failure stops the case here, since the reads below need a row.
        ASSERT_TRUE(c.lookup(c.key));
        EXPECT_EQ(ds->recordCount(), 1);
        // The expected text is UTF-8 in the source, so accented values such as SÃO PAULO have to
        // be converted as UTF-8 before they are compared.
        EXPECT_EQ(text(ds, c.field), QString::fromUtf8(c.expected));
        // An unknown key: no row, the dataset open and empty, and no message.
        EXPECT_FALSE(c.lookup(987654));
        // The set held a row a moment ago. Open and empty proves that the failed lookup replaced
        // the earlier result instead of leaving it in place.
        EXPECT_TRUE(ds->active());
        EXPECT_TRUE(ds->isEmpty());
    }
    // Checked after the loop, so it covers the found and the unknown keys of every entry.
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('|').toStdString();

    // The CFOP key is a text and matches as one.
    ASSERT_TRUE(salesReportsData().SelecionaCFOPID("5.102"));
    EXPECT_EQ(text(salesReportsData().cdsRelCFOP, "DESCRICAO"), "VENDA DE MERCADORIA");
    // Without the dot the code is a different text, although its digits are the same.
    EXPECT_FALSE(salesReportsData().SelecionaCFOPID("5102"));
    // A sector without sub-sectors has no sub-sector sheet.
    EXPECT_FALSE(productsReportsData().SelecionaProdutosSubSetorID(2));
}

// Customer 10 and seller 1 exist in both companies under the same key, with different names, so a
// lookup by key alone would find two rows.
TEST_F(ReportDataQueries, PeopleCopiedIntoAnotherCompanyGiveTheCurrentCompanysSheet)
{
    aCustomer({.id = 10, .nome = "MARIA OUTRA EMPRESA", .empresa = 2});
    db().execute("insert into VENDEDOR (ID, ID_EMPRESA, NOME, COMISSAO, ATIVO, ID_MUNICIPIO) "
                 "values (1, 2, 'CARLOS OUTRA EMPRESA', 5, 'S', 3550308)");
    ASSERT_TRUE(DMRelClient->SelecionaClienteID(10));
    // One row shows that the company takes part in the lookup; the name below shows that it is the
    // right company.
    EXPECT_EQ(DMRelClient->cdsRelClientes->recordCount(), 1);
    EXPECT_EQ(text(DMRelClient->cdsRelClientes, "NOME"), "MARIA SOUZA");
    ASSERT_TRUE(DMRelClient->SelecionaVendedorID(1));
    EXPECT_EQ(DMRelClient->cdsRelVendedor->recordCount(), 1);
    EXPECT_EQ(text(DMRelClient->cdsRelVendedor, "NOME"), "CARLOS");

    // The same key now gives the other seller without the module being rebuilt: the current
    // company is read at each call.
    clientSession().idEmpresa_DM = 2;
    ASSERT_TRUE(DMRelClient->SelecionaVendedorID(1));
    EXPECT_EQ(text(DMRelClient->cdsRelVendedor, "NOME"), "CARLOS OUTRA EMPRESA");
    // Set back to 1 because the customer changed below belongs to company 1.
    clientSession().idEmpresa_DM = 1;

    // A customer whose municipality has no row has no sheet (the join needs it).
    db().execute("update CLIENTE set ID_MUNICIPIO = 1 where ID = 10 and ID_EMPRESA = 1");
    EXPECT_FALSE(DMRelClient->SelecionaClienteID(10));
}

// Four rows, one saved balance: the statement shows the three rows of the day with a balance,
// while the total up to a day counts all four.
TEST_F(ReportDataQueries, TheStatementNeedsTheDaysSavedBalanceTheRowsToReconcileDoNot)
{
    db().execute("update or insert into PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, ID_EMPRESA) "
                 "values (50, '1.50', 'TARIFAS', '-', 1)");
    anAccount(1);
    aRow(1, 1, kDia, 300, 0, "DEPOSITO");
    aRow(2, 1, kDia, 0, 40, "TARIFA");
    aRow(3, 1, kDia, 0, 60, "TARIFA");
    aRow(4, 1, kDia.addDays(1), 0, 25, "TARIFA"); // a day without a saved balance
    aBalance(1, kDia, 200);
    // The condition is added to the query's own text, so it begins with "and" and uses the query's
    // alias BC.
    const QString conta = " and BC.ID = 1 and BC.ID_EMPRESA = 1 ";
    const QDate fim = kDia.addDays(5);

    ClientDataSet *e = financeReportsData().cdsExtratoBancario;
    ASSERT_TRUE(financeReportsData().SelecionaRelExtatoBancario(kDia, fim, conta));
    // The fourth row lies inside the range, one day after kDia, and is missing just because its
    // day has no saved balance.
    ASSERT_EQ(e->recordCount(), 3);
    e->first();
    // The debit of 40 comes first and the credit of 300 last, although the credit has the lowest
    // id.
    EXPECT_EQ(text(e, "xCredDeb"), "Débito");
    // xValor gives whichever side the row has, without a sign: 40 for the debit here, 300 for the
    // credit below. xSaldo is the balance saved for the day, not a running sum.
    EXPECT_DOUBLE_EQ(num(e, "xValor"), 40);
    EXPECT_DOUBLE_EQ(num(e, "xSaldo"), 200);
    e->last();
    EXPECT_EQ(text(e, "xCredDeb"), "Crédito");
    EXPECT_DOUBLE_EQ(num(e, "xValor"), 300);

    ASSERT_TRUE(financeReportsData().SelecionaRelExtatoBancarioAgrupadoDescricao(kDia, fim, conta));
    EXPECT_EQ(e->recordCount(), 2); // the two fees of the day summed
    ASSERT_TRUE(financeReportsData().SelecionaRelExtatoBancarioAgrupadoPlanoConta(kDia, fim, conta));
    // All three rows carry plan account 50 and still give two groups, so the plan account alone
    // does not decide the grouping.
    EXPECT_EQ(e->recordCount(), 2);

    ClientDataSet *aux = financeReportsData().cdsAuxiliar;
    ASSERT_TRUE(financeReportsData().SelecionaRelExtatoBancarioAConciliar(kDia, fim, conta));
    EXPECT_EQ(aux->recordCount(), 3);
    // The result is the debit side, 40 + 60 = 100. The credit of 300 does not reduce it.
    EXPECT_DOUBLE_EQ(financeReportsData().SelecionaSaldoAComciliar(kDia, fim, conta), 100);
    // Up to a day the rows count without their balance: the fourth one too.
    ASSERT_TRUE(financeReportsData().SelecionaRelExtatoBancarioTotalAConciliar(conta, fim));
    EXPECT_EQ(aux->recordCount(), 4);
    // 40 + 60 + 25 = 125: the debit of the day without a saved balance is now included.
    EXPECT_DOUBLE_EQ(financeReportsData().SelecionaSaldoTotalAComciliar(conta, fim), 125);
    // The credit total is not returned but left in the auxiliary set, so it must be read before
    // another query refills that set.
    EXPECT_DOUBLE_EQ(num(aux, "VALOR_CREDITO"), 300);

    // Nothing in the range: sums of nothing read 0.
    const QDate antes = kDia.addDays(-30);
    EXPECT_DOUBLE_EQ(financeReportsData().SelecionaSaldoAComciliar(antes, antes, conta), 0);
    EXPECT_DOUBLE_EQ(financeReportsData().SelecionaSaldoTotalAComciliar(conta, antes), 0);
    EXPECT_DOUBLE_EQ(num(aux, "VALOR_CREDITO"), 0);
    // The row query reports an empty range as false, while the two sums above report it as 0.
    // Neither shows a message.
    EXPECT_FALSE(financeReportsData().SelecionaRelExtatoBancarioAConciliar(antes, antes, conta));
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('|').toStdString();
}

// The amounts double from 100 to 1600, so any total tells exactly which cheques are in it.
TEST_F(ReportDataQueries, OpenOwnChequesCountUpToTheirDueDayInTheirOwnCompany)
{
    anAccount(1);
    db().execute("insert into CHEQUE_TALAO (ID, ID_EMPRESA, ID_BANCO_CONTA, NUM_INICIO, NUM_FIM) "
                 "values (1, 1, 1, 1, 50)");
    anOwnCheque(11, 1, 1, kDia, 100, "A");              // due on the day
    anOwnCheque(12, 1, 1, kDia.addDays(1), 200, "A");   // due later
    anOwnCheque(13, 1, 1, kDia.addDays(-1), 400, "C");  // cleared
    // Overdue and still open, so it counts along with the cheque due on the day.
    anOwnCheque(14, 1, 1, kDia.addDays(-2), 800, "A");
    // Company 2 holds an account and a book of the same keys, with a cheque of its own.
    anAccount(1, 2);
    db().execute("insert into CHEQUE_TALAO (ID, ID_EMPRESA, ID_BANCO_CONTA, NUM_INICIO, NUM_FIM) "
                 "values (1, 2, 1, 1, 50)");
    anOwnCheque(15, 2, 1, kDia, 1600, "A");

    // 100 + 800 = 900. Cheque 12 falls due a day later and cheque 13 is already cleared.
    EXPECT_DOUBLE_EQ(financeReportsData().PegarValorChequeACompensarConta(1, 1, kDia), 900);
    // The second argument is the company. Account 1 of company 2 has just its own cheque of 1600.
    EXPECT_DOUBLE_EQ(financeReportsData().PegarValorChequeACompensarConta(1, 2, kDia), 1600);
    EXPECT_DOUBLE_EQ(financeReportsData().PegarValorChequeACompensarConta(1, 1, kDia.addDays(-10)), 0);
    // The sum is returned by value and its query is closed again, so no result stays open behind
    // the call.
    EXPECT_FALSE(financeReportsData().cdsExecSQL->active());

    ClientDataSet *c = financeReportsData().cdsRelChequesEmitidos;
    // (cheque 0 is the company's blank cheque, in book 1 too)
    const QString doTalao = " and CHI.ID_EMPRESA = 1 and CHI.ID > 0 ";
    // The condition and the order go in as SQL text. "Order by 5" sorts by the fifth column of the
    // result, so it depends on the column order of the query.
    ASSERT_TRUE(financeReportsData().SelectionaRelChequeInternosEmitidos(doTalao, "Order by 5 "));
    ASSERT_EQ(c->recordCount(), 4); // each cheque once, with its own company's book
    ASSERT_TRUE(
        financeReportsData().SelectionaRelChequeInternosEmitidosAteVencimento(doTalao, "Order by 5 ", kDia));
    // Cheques 11, 13 and 14; cheque 12 is due a day too late. The cleared cheque is listed here,
    // unlike in the sum of open cheques above.
    ASSERT_EQ(c->recordCount(), 3);
    // Moves the cursor to cheque 13, which the four reads below are about.
    ASSERT_TRUE(c->locate("ID", 13));
    EXPECT_EQ(text(c, "xStatus"), "Ch.Compensado");
    // A cleared cheque carries its amount in the cleared column and 0 in the open one.
    EXPECT_DOUBLE_EQ(num(c, "xTotalCompensado"), 400);
    EXPECT_DOUBLE_EQ(num(c, "xTotalAberto"), 0);
    EXPECT_EQ(text(c, "NOMINAL_A"), "FORNECEDOR");
}

TEST_F(ReportDataQueries, PayablesBySupplierTypeCarryTheirBalance)
{
    // Supplier type 0 is the one described as "Normal", the text the report must show.
    db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, "
                 "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, ID_MUNICIPIO) "
                 "values (3, 0, 'FORNECEDOR', 'FORNECEDOR LTDA', 'J', 0, 0, 0, 1, 3550308)");
    db().execute("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, "
                 "ID_CHEQUE_INT, ID_USUARIO, TIPO_LANCAMENTO, PARCELA, PARCELA_DE, DT_EMISSAO, "
                 "DT_VENCIMENTO, VALOR, TOTAL_PAGO, NUM_DOCUMENTO, ID_FORNECEDOR, NUM_NOTA, "
                 "SERIE_NOTA) values (8, 1, 1, 0, 0, 0, 'N', 1, 1, '2026-03-01', :pa0, 70, 30, "
                 "'NF', 3, '1', '1')",
                 {kDia});
    ClientDataSet *r = financeReportsData().cdsRelContasPagarTipoFornec;
    // The range is the single due day. The issue date, 2026-03-01, lies outside it, so the due
    // date is what selects the entry.
    ASSERT_TRUE(financeReportsData().SelecionaContasPagarTipoFornec(" and lp.ID_EMPRESA = 1", kDia, kDia));
    EXPECT_EQ(text(r, "DESCRICAO"), "Normal");
    // Despite its name, xValorPago holds the entry's amount, 70. The paid part is xTotalPago, 30,
    // which leaves xSaldo 70 - 30 = 40.
    EXPECT_DOUBLE_EQ(num(r, "xValorPago"), 70);
    EXPECT_DOUBLE_EQ(num(r, "xTotalPago"), 30);
    EXPECT_DOUBLE_EQ(num(r, "xSaldo"), 40);
    // The same entry, paid in part, does not show up among the paid ones.
    EXPECT_FALSE(financeReportsData().SelecionaContasPagasTipoFornec(" and lp.ID_EMPRESA = 1", kDia, kDia));
}

TEST_F(ReportDataQueries, BirthdaysOfAnotherPeopleTableOnlyFromTheKnownTables)
{
    // Seller and customer both have their birthday in April, on days 12 and 28, so a wrong table
    // or day range would show.
    db().execute("update VENDEDOR set DTNASCIMENTO = '1980-04-12' where ID = 1");
    db().execute("update CLIENTE set DTNASCIMENTO = '1990-04-28' where ID = 10");
    ClientDataSet *d = DMRelClient->cdsAniversarioDinamico;
    // Month 4, days 1 to 15. The table name is accepted in small letters as well.
    ASSERT_TRUE(DMRelClient->SelecionaAniversariantesDinamico(4, 1, 15, "vendedor",
                                                             " and C.ID_EMPRESA = 1"));
    ASSERT_EQ(d->recordCount(), 1);
    EXPECT_EQ(text(d, "NOME"), "CARLOS");
    EXPECT_EQ(d->fieldByName("DIA")->asInteger(), 12);
    // Day 25 to day 5 of one month: no day is both.
    EXPECT_FALSE(DMRelClient->SelecionaAniversariantesDinamico(4, 25, 5, "CLIENTE", ""));
    // An empty result is not an error: it gives false without a message, unlike the refused tables
    // below.
    EXPECT_TRUE(messages->shown().empty());
    // A real table that is not a people table is refused like anything else.
    for (const char *tabela : {"EMPRESA", "USUARIO", "CLIENTE C, VENDEDOR"}) {
        SCOPED_TRACE(tabela);
        // Cleared on each turn, so every refused name has to produce its own message.
        messages->clear();
        EXPECT_FALSE(DMRelClient->SelecionaAniversariantesDinamico(4, 1, 31, tabela, ""));
        // The set was opened by the first query of this case. After a refusal it must be closed,
        // not still showing those rows.
        EXPECT_FALSE(d->active());
        EXPECT_TRUE(messages->contains("Relatório Aniversáriantes"));
        EXPECT_TRUE(messages->contains("Tabela inválida"));
    }
}

} // namespace
