/*
 * Checks the totals and bulk updates that the sales, invoicing, customer, payment and cheque
 * modules run in SQL. Each test inserts a few rows through the fixture, calls one module and
 * compares either its return values, its open dataset or the stored rows. Rows of another day,
 * company, quote or item stand beside the expected ones to show what each statement leaves alone.
 * Some calls take their input from shared state, such as DMClient->IDUsuario or the current record
 * of cdsCliente, which must be set before the call.
 */
#include "MainModuleFixture.h"

#include "customers/CustomersData.h"
#include "data/DMClient.h"
#include "finance/banking/cheques/ChequesData.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "sales/SalesData.h"

#include <gtest/gtest.h>

namespace {

using MainModuleTotals = MainModuleTest;

// Reads the row that the last SomatorioPeriodoCupom left in the shared dataset, so it has a
// meaning only after a call that succeeded.
double sum(const char *field)
{
    return DMClient->sds_Con_2Camadas->fieldByName(field)->asFloat();
}

} // namespace

TEST_F(MainModuleTotals, PeriodTotalsOfSalesAddUpTheSalesOfThePeriod)
{
    aSale(1, QDate(2024, 3, 1), 100, 10, 90);
    aSale(2, QDate(2024, 3, 15), 50, 0, 50);
    aSale(3, QDate(2024, 4, 1), 70, 0, 70);
    // The April sale stays out, while the one on the first day of the period counts: 100 + 50 =
    // 150 gross and 90 + 50 = 140 net.
    ASSERT_TRUE(DMClient->SomatorioPeriodoCupom("", QDate(2024, 3, 1), QDate(2024, 3, 31)));
    EXPECT_DOUBLE_EQ(sum("TOTALBRUTO"), 150);
    EXPECT_DOUBLE_EQ(sum("DESCONTO"), 10);
    EXPECT_DOUBLE_EQ(sum("TOTALLIQUIDO"), 140);
    EXPECT_DOUBLE_EQ(sum("VALORFINAL"), 140);
    EXPECT_DOUBLE_EQ(sum("TROCO"), 0);
    // The first argument is SQL text added to the statement's conditions, where the sales table
    // goes by CU. Without sale 1, 50 + 70 = 120 remain.
    ASSERT_TRUE(DMClient->SomatorioPeriodoCupom(" and CU.IDCUPOM <> 1", QDate(2024, 3, 1),
                                                QDate(2024, 4, 30)));
    EXPECT_DOUBLE_EQ(sum("TOTALBRUTO"), 120);
    // A period without sales still answers one row, with empty sums.
    ASSERT_TRUE(DMClient->SomatorioPeriodoCupom("", QDate(2023, 1, 1), QDate(2023, 1, 31)));
    // SUM over no rows is NULL in SQL, so a true result doesn't promise a number: callers must
    // reckon with a null field.
    EXPECT_TRUE(DMClient->sds_Con_2Camadas->fieldByName("TOTALBRUTO")->isNull());

    // An unknown column makes the statement itself fail, which is what turns the answer to false
    // and gives the message.
    EXPECT_FALSE(DMClient->SomatorioPeriodoCupom(" and CU.NAO_EXISTE = 1", QDate(2024, 3, 1),
                                                 QDate(2024, 3, 31)));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_TRUE(messages->texts()[0].startsWith("Erro SQL \"Relatório Cupom Somatorio\":\n"));
}

TEST_F(MainModuleTotals, InvoiceItemTotalsAnswerOnlyForAQuantity)
{
    const int produto = aProduct("5001");
    anInvoice(1, "E", QDate(2024, 2, 1), 0); // no items
    anInvoice(2, "E", QDate(2024, 2, 1), 30);
    // The last argument is the line's total, not a unit price: invoice 2 adds up to 2 + 3 = 5
    // pieces and 10 + 20 = 30.
    anInvoiceItem(1, 2, produto, 2, 10);
    anInvoiceItem(2, 2, produto, 3, 20);
    anInvoice(3, "E", QDate(2024, 2, 1), 7); // items summing to no quantity
    anInvoiceItem(3, 3, produto, 0, 7);

    const struct
    {
        int invoice;
        bool answer;
        double quantidade, total;
    } cases[] = {{1, false, 0, 0}, {2, true, 5, 30}, {3, false, 0, 7}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.invoice);
        // Starting at -1 shows that both outputs are written even when the answer is false:
        // invoice 1 gives 0 and 0, and invoice 3 gives its total of 7 with a quantity of 0.
        double quantidade = -1, total = -1;
        EXPECT_EQ(invoicingData().TotalItensNotaFiscal_Qtd_ValorProdutos(c.invoice, quantidade, total),
                  c.answer);
        EXPECT_DOUBLE_EQ(quantidade, c.quantidade);
        EXPECT_DOUBLE_EQ(total, c.total);
        EXPECT_DOUBLE_EQ(invoicingData().TotalItensNotaFiscal(c.invoice), c.quantidade);
    }
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(MainModuleTotals, ReturnsOfAQuoteAddUpItsEntryInvoicesOfThatDay)
{
    anInvoice(1, "E", QDate(2024, 7, 1), 30, 55);
    anInvoice(2, "E", QDate(2024, 7, 1), 12.5, 55);
    anInvoice(3, "E", QDate(2024, 7, 2), 100, 55); // another day
    anInvoice(4, "S", QDate(2024, 7, 1), 7, 55);   // an exit
    anInvoice(5, "E", QDate(2024, 7, 1), 9, 56);   // another quote
    // Only invoices 1 and 2 match in quote, day and entry type: 30 + 12.5 = 42.5.
    EXPECT_DOUBLE_EQ(invoicingData().SomaTotalTrocaDevolucoes(55, QDate(2024, 7, 1)), 42.5);
    // The dataset must come back with its controls enabled, or controls bound to it would stop
    // following it.
    EXPECT_FALSE(invoicingData().cdsNotaFiscalRel->controlsDisabled());
    EXPECT_DOUBLE_EQ(invoicingData().SomaTotalTrocaDevolucoes(57, QDate(2024, 7, 1)), 0);
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(MainModuleTotals, CustomersAndSellersAreCopiedIntoAnotherCompanyOnceAndThenUpdated)
{
    aCompany(2);
    aSeller(4, 1, "JOANA");
    aCustomer(9, 1, "MARIA DA SILVA", 4);
    db().execute("update CLIENTE set CPF = '123.456.789-09', DTNASCIMENTO = '1980-05-17', "
                 "LIMITE_CREDITO = 1500.50, LEMBRETE = 'LIGAR' where ID = 9");

    ClientDataSet *cliente = customersData().cdsCliente;
    // The copy takes its values from the record open in this dataset, so the source row of company
    // 1 has to be loaded first.
    cliente->setCommandText("select * from CLIENTE where ID = 9 and ID_EMPRESA = 1");
    cliente->open();
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    customersData().AlteraInsereClienteEmpresa(9, 2);
    QSqlQuery q = db().query("select NOME, CPF, DTNASCIMENTO, LIMITE_CREDITO, LEMBRETE, "
                             "ID_VENDEDOR, PF_PJ, DATA_ALT from CLIENTE where ID = 9 and ID_EMPRESA = 2");
    // The recorded messages are printed on failure, as a refused copy leaves its reason there.
    ASSERT_TRUE(q.next()) << messages->texts().join("\n").toStdString();
    EXPECT_EQ(q.value(0).toString(), "MARIA DA SILVA");
    EXPECT_EQ(q.value(1).toString(), "123.456.789-09");
    EXPECT_EQ(q.value(2).toDate(), QDate(1980, 5, 17));
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 1500.50);
    EXPECT_EQ(q.value(4).toString(), "LIGAR");
    EXPECT_EQ(q.value(5).toInt(), 4);
    EXPECT_EQ(q.value(6).toString().trimmed(), "F");
    EXPECT_GE(q.value(7).toDateTime(), before);

    // The second copy of the same customer updates the row it made.
    cliente->edit();
    cliente->fieldByName("NOME")->setAsString("MARIA DA SILVA SOUZA");
    cliente->post();
    customersData().AlteraInsereClienteEmpresa(9, 2);
    // Customer 9 now has two rows, one for each company; a second insert would have made three.
    EXPECT_EQ(count("CLIENTE", "ID = 9"), 2);
    EXPECT_EQ(scalar("select NOME from CLIENTE where ID = 9 and ID_EMPRESA = 2").toString(),
              "MARIA DA SILVA SOUZA");
    EXPECT_EQ(scalar("select NOME from CLIENTE where ID = 9 and ID_EMPRESA = 1").toString(),
              "MARIA DA SILVA");

    ClientDataSet *vendedor = customersData().cdsVendedor;
    vendedor->setCommandText("select * from VENDEDOR where ID = 4 and ID_EMPRESA = 1");
    vendedor->open();
    customersData().AlterarInserirVendedor(4, 2);
    // The repeated call has to find the row made by the first, so one seller row remains in
    // company 2.
    customersData().AlterarInserirVendedor(4, 2);
    EXPECT_EQ(count("VENDEDOR", "ID = 4 and ID_EMPRESA = 2 and NOME = 'JOANA' and COMISSAO = 5"),
              1);
    EXPECT_TRUE(messages->shown().empty());

    // A copy the database refuses (a country that does not exist) is reported.
    cliente->edit();
    cliente->fieldByName("ID_PAIS")->setAsInteger(999);
    cliente->post();
    customersData().AlteraInsereClienteEmpresa(9, 2);
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_TRUE(messages->texts()[0].startsWith("Erro SQL \"Update/Insert Clientes\":\n"));
    // The refused update leaves the earlier copy as it was, with country 1.
    EXPECT_EQ(scalar("select ID_PAIS from CLIENTE where ID = 9 and ID_EMPRESA = 2").toInt(), 1);
}

TEST_F(MainModuleTotals, SaleItemsTakeTheirCompanysCostAndTheShipmentIsClosedByItsUser)
{
    const int camisa = aProduct("6001");
    const int calca = aProduct("6002");
    aStockRow(camisa, 1, 10, 12.5);
    aStockRow(calca, 1, 10, 40);
    aSale(1, QDate(2024, 8, 1), 100, 0, 100);
    aSaleItem(1, 1, camisa, 2, 0);
    aSaleItem(2, 1, calca, 1, 0);
    // Each item takes the cost in company 1's stock row of its own product, 12.5 and 40.
    salesData().AcertarPrCustoCupom(1, 1);
    const QString cost = "select PRECOCUSTO from CUPOMITEM where IDCUPOM = 1 and ID_PRODUTO = %1";
    EXPECT_DOUBLE_EQ(scalar(cost.arg(camisa)).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(scalar(cost.arg(calca)).toDouble(), 40);

    EXPECT_TRUE(salesData().ExpedirItemCupom(1, 1, camisa, 2));
    EXPECT_EQ(count("CUPOMITEM", QStringLiteral("ID_PRODUTO = %1 and QTDE_EXPEDIDO = 2").arg(camisa)),
              1);
    // The closing call isn't given a user; it records the one held here, so this must be set
    // first.
    DMClient->IDUsuario = 7;
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_TRUE(salesData().FecharExpedicaoCupom(1, 1));
    QSqlQuery q = db().query("select EXPEDICAO, DT_FIM_EXP, HR_FIM_EXP, ID_USER_EXP "
                             "from CUPOMFISCAL where IDCUPOM = 1 and ID_EMPRESA = 1");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), "OK");
    EXPECT_EQ(q.value(1).toDate(), QDate::currentDate());
    // Date and time are stored in separate columns and are joined for the comparison. The extra
    // second leaves room for a time stored with less precision.
    EXPECT_GE(QDateTime(q.value(1).toDate(), q.value(2).toTime()), before.addSecs(-1));
    EXPECT_EQ(q.value(3).toInt(), 7);
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(MainModuleTotals, InvoiceItemsTakeCostApportionmentAndNcm)
{
    const int produto = aProduct("7001");
    anInvoice(1, "E", QDate(2024, 9, 1), 30);
    anInvoiceItem(1, 1, produto, 1, 10);
    anInvoiceItem(2, 1, produto, 2, 20);
    // Both items have the same product, so only the item number, 2 here, tells which one takes the
    // apportionment and the new cost.
    EXPECT_TRUE(invoicingData().AlteraValorRateio(1.25, 11.25, 2, 1, produto));
    EXPECT_TRUE(invoicingData().AlteraNCMProduto("61091000", 1, 1));
    QSqlQuery q = db().query("select ID, VALOR_RATEIO, PRECO_CUSTO, NCM from NOTAFISCAL_ITEM "
                             "order by ID");
    ASSERT_TRUE(q.next());
    // Item 1 has the NCM code but no apportionment, and item 2 the reverse: each call touched just
    // the item it named.
    EXPECT_TRUE(q.value(1).isNull());
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 5);
    EXPECT_EQ(q.value(3).toString(), "61091000");
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 1.25);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 11.25);
    EXPECT_TRUE(q.value(3).isNull());
    // A credit of fixed assets leaves every item of the invoice a symbolic cost.
    EXPECT_TRUE(invoicingData().AlteraPrecoCustoNotaFiscal(1));
    // The 11.25 set on item 2 above is overwritten as well.
    EXPECT_EQ(count("NOTAFISCAL_ITEM", "ID_NOTAFISCAL = 1 and PRECO_CUSTO = 0.01"), 2);
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(MainModuleTotals, PaymentTypesAreFilteredByAListOfIds)
{
    const struct { int id; const char *descricao; } types[] = {
        {1, "PIX"}, {2, "DINHEIRO"}, {3, "CARTAO"}};
    for (const auto &t : types)
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, "
                     "ID_NFCE_BANDEIRACARTAO) values (:pa0, :pa1, 1, 0)", {t.id, t.descricao});
    ClientDataSet *tipos = DMClient->cdsTipoPagamento;
    // Walks the dataset from its first row on every call, so it shows what the latest filter
    // loaded, in the dataset's own order.
    auto descriptions = [tipos] {
        QStringList out;
        for (tipos->first(); !tipos->eof(); tipos->next())
            out << tipos->fieldByName("DESCRICAO")->asString();
        return out;
    };
    ASSERT_TRUE(DMClient->Fitro_TipoPagamento_IDs("3, 1"));
    // The rows come sorted by description, not in the order of the ids in the list.
    EXPECT_EQ(descriptions(), (QStringList{"CARTAO", "PIX"}));
    ASSERT_TRUE(DMClient->Fitro_TipoPagamento_Todos());
    EXPECT_EQ(descriptions(), (QStringList{"CARTAO", "DINHEIRO", "PIX"}));
    EXPECT_TRUE(messages->shown().empty());

    // The database refuses an empty list; anything but ids never reaches it.
    for (const char *list : {"", "1) or (1=1"}) {
        // Emptied on each pass, so that the count of one below belongs to this list alone.
        messages->clear();
        EXPECT_FALSE(DMClient->Fitro_TipoPagamento_IDs(list)) << list;
        ASSERT_EQ(messages->shown().size(), 1u);
        EXPECT_TRUE(messages->texts()[0].startsWith("Erro SQL \"Tipo de Pagamento Filtro (IN)\":\n"));
    }
}

TEST_F(MainModuleTotals, AReturnedChequeKeepsThePaymentTotalsOfTheSelectedCompany)
{
    aCompany(2);
    // The same cheque number exists in both companies, so the update has to be narrowed by
    // company.
    for (int empresa : {1, 2})
        db().execute("insert into CHEQUE_EXTERNO_DEVOLVIDO (ID_CHEQUE_EXTERNO, ID_EMPRESA, "
                     "ID_USUARIO, VALOR) values (8, :pa0, 0, 100)", {empresa});
    // The second argument is the number of payments, stored in QTD_PAGTOS, and not a company: the
    // call has no company argument. The amounts fit together as 100 + 2.5 + 1.75 - 3 = 101.25.
    EXPECT_TRUE(chequesData().AtualizarMultaJurosDescontoPagamentoCheque_Devolvido(
        8, 2, 2.5, 1.75, 3, 101.25, QDate(2024, 10, 5)));
    QSqlQuery q = db().query("select TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, "
                             "QTD_PAGTOS, DT_ULT_PAGTO from CHEQUE_EXTERNO_DEVOLVIDO "
                             "order by ID_EMPRESA");
    // Sorted by company, the first row is company 1, the selected one, and the second is company
    // 2, whose totals stay null.
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 101.25);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 1.75);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 3);
    EXPECT_EQ(q.value(4).toInt(), 2);
    EXPECT_EQ(q.value(5).toDate(), QDate(2024, 10, 5));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).isNull());
}
