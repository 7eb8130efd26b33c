// Removing a parent's dependents: every row of the kind, an audit row per row removed in the
// audit's own text, the selected company only, and all or nothing inside the caller's transaction.
#include "ModuleRowsFixture.h"

#include "data/ClientSession.h"
#include "finance/banking/BankingData.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "platform/data/SqlConnection.h"
#include "products/registry/ProductsData.h"
#include "products/stock/StockData.h"
#include "sales/SalesData.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Starts the tests with auditing on, a second company, a bank and two payment types. The removals
// run through the data modules, and the tests then compare the rows left, the LOG texts and the
// messages shown. Company 2 exists so that rows with the same document number can show that a
// removal keeps to its company.
class CascadeRemovals : public ModuleRowsTest
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first because the calls after it already write to the database it
        // prepares.
        ModuleRowsTest::SetUp();
        auditOn();
        aCompany(2);
        aBank(1, 341, "ITAU");
        aPaymentType(1, "DINHEIRO");
        aPaymentType(2, "CARTAO");
    }
    // Sale 15 of company 1 paid in two payments (20.00 of them in money, in the cash of the
    // day), two instalments and a cheque; service order 15 with an instalment and a cheque of
    // its own; and company 2's sale 15 with an instalment.
    void sale15AndItsNeighbours()
    {
        // With the treasury off, the posting below opens the cash of the day by itself; with it on
        // and no open cash, it would stop with AbortError.
        db().execute("update CONFIGURACOES_GERAIS set UTILIZA_CAIXA_TESOURARIA = 'N'");
        // The setting was changed by direct SQL, so the dataset is closed to keep values loaded
        // earlier from being used in its place.
        clientSession().cdsConfiguracoesGerais->close();
        // Posts 20.00 as a credit for user 0 of company 1. The key returned is kept in movimento,
        // since the helper has to return void for the ASSERT on the next line.
        movimento = bankingData().VincularAOCaixa(0, 1, 1, agora, "VENDA 15", "15", "C", 20, 0);
        ASSERT_GT(movimento, 0);
        // ExcluirCupom_Caixa_Movimento reaches a sale's movements through this link row; without
        // it the removal would find nothing to delete. ID_CAIXA is copied from the movement so
        // that both name the same cash.
        db().execute("insert into CUPOMFISCAL_CAIXA_MOVIMENTO (ID_CUPOM, ID_CAIXA_MOVIMENTO, "
                     "ID_EMPRESA, ID_PLANO_CONTA, ID_CAIXA, VALOR) select 15, ID, 1, 1, ID_CAIXA, "
                     "20 from CAIXA_MOVIMENTO where ID = :pa0",
                     {movimento});
        // The two payments, 20 + 130, make up the sale's 150. Instalments 3 and 4 share the number
        // 15 but differ in one point each: 3 has type O, 4 belongs to company 2. Cheque 2 carries
        // the 15 as its order number and 0 as its sale number. A removal that filtered by number
        // alone would take them too.
        aSale(15, QDate(2024, 3, 1), 150, 0, 150);
        aSalePayment(1, 15, 1, 20);
        aSalePayment(2, 15, 2, 130);
        aReceivable(1, 1, 15, "C", 50, QDate(2024, 4, 1), 1);
        aReceivable(2, 1, 15, "C", 80, QDate(2024, 5, 2), 2);
        aReceivable(3, 1, 15, "O", 70);
        aReceivable(4, 2, 15, "C", 90);
        aCustomerCheque(1, 1, 15, 0, 100);
        aCustomerCheque(2, 1, 0, 15, 60);
    }
    // Reopening a sale removes, in the sale screen's order, its cash movement, payments,
    // instalments and cheques; a removal that answers false ends the reopening.
    bool reabrir(int cupom)
    {
        // The && chain stops at the first false, so later removals are not tried. Nothing here
        // restores what the earlier ones deleted; that is left to the caller's transaction. The 7
        // is the user written to the audit rows.
        return bankingData().ExcluirCupom_Caixa_Movimento(0, 1, cupom, agora) &&
               salesData().ExcluirRegCupomPagamentos(cupom, 7) &&
               salesData().ExcluirRegCupomAReceber(cupom, 7) &&
               salesData().ExcluirRegCupomCheques(cupom, 7);
    }
    // Same day as sale 15. The cash removal looks for the cash of this date, so it has to match
    // the day on which the movement was posted.
    const QDateTime agora = QDateTime(QDate(2024, 3, 1), QTime(10, 30));
    // Key of the cash movement of sale 15, 0 until sale15AndItsNeighbours() has run. The checks
    // count by this key because CAIXA_MOVIMENTO can also hold a placeholder row.
    int movimento = 0;
};

} // namespace

TEST_F(CascadeRemovals, ReopeningSale15RemovesItsDependentsEachWithItsAuditRow)
{
    sale15AndItsNeighbours();
    {
        // The block closes the transaction before the checks read the tables. If the ASSERT inside
        // fails, commit is never reached and the removals are undone.
        SqlTransaction reabertura(db());
        ASSERT_TRUE(reabrir(15));
        reabertura.commit();
    }
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
    EXPECT_EQ(count("CAIXA_MOVIMENTO", QStringLiteral("ID = %1").arg(movimento)), 0);
    EXPECT_EQ(count("CUPOMPAGAMENTO"), 0);
    EXPECT_EQ(count("CHEQUE_EXTERNO", "NUM_NOTA = 15"), 0);
    // The service order's instalment and cheque and the other company's sale stay.
    EXPECT_EQ(scalar("select list(ID, ',') from (select ID from LANCAMENTO_A_RECEBER order by ID)")
                  .toString(),
              "3,4");
    EXPECT_EQ(count("CHEQUE_EXTERNO", "NUM_OS = 15"), 1);

    // One audit text per payment, in the order of removal. The comparison is exact, so a change to
    // spacing, field order or date format in the audit text breaks it.
    EXPECT_EQ(
        auditTexts("Cupom Pagamentos"),
        QStringList({"ID=1 | IDCUPOM=15 | ID_TIPOPAGAMENTO=1 | DATA=01/03/2024 | VALOR=20",
                     "ID=2 | IDCUPOM=15 | ID_TIPOPAGAMENTO=2 | DATA=01/03/2024 | VALOR=130"}));
    EXPECT_EQ(auditTexts("Lançamentos A Receber"),
              QStringList({"ID=1 | NUM_NOTA =15 | ID_TIPO_DOCUMENTO=1 | ID_CHEQUE_EXT=0 | "
                           "ID_USUARIO=0 | TIPO_LANCAMENTO=C | PARCELA=1 | "
                           "DT_VENCIMENTO=01/04/2024 | VALOR=50 | NUM_DOCUMENTO=DOC-1",
                           "ID=2 | NUM_NOTA =15 | ID_TIPO_DOCUMENTO=1 | ID_CHEQUE_EXT=0 | "
                           "ID_USUARIO=0 | TIPO_LANCAMENTO=C | PARCELA=2 | "
                           "DT_VENCIMENTO=02/05/2024 | VALOR=80 | NUM_DOCUMENTO=DOC-2"}));
    // Cheque 2 belongs to the service order and must not show up here. An empty CNPJ still leaves
    // its label in the text.
    EXPECT_EQ(auditTexts("Cheques Externos"),
              QStringList({"ID=1 | NUM_NOTA =15 | ID_EMPRESA =1 | ID_BANCO =1 | ID_USUARIO=0 | "
                           "ID_CLIENTE =1 | ID_VENDEDOR =1 | EMISSAO =01/03/2024 | "
                           "VENCIMENTO =01/04/2024 | VALOR=100 | CORRENTISTA =JOSE | "
                           "CPF =12345678909 | CNPJ = | NUM_CHEQUE =1001"}));
    // A lone 7 shows that the audit rows carry the user given to the removals, and that the cash
    // removal, made for user 0, left no row under user 0.
    EXPECT_EQ(scalar("select list(distinct ID_USUARIO) from LOG").toString(), "7");
}

TEST_F(CascadeRemovals, AFailureMidwayInsideTheCallersTransactionLeavesEverythingInPlace)
{
    sale15AndItsNeighbours();
    // A cheque the database refuses to delete.
    db().execute("CREATE EXCEPTION E_CHEQUE_PRESO 'cheque preso'");
    // The trigger fails the delete of a cheque, which is the last of the four steps in reabrir(),
    // so three removals have already succeeded when the error comes.
    db().execute("CREATE TRIGGER TR_CHEQUE_PRESO FOR CHEQUE_EXTERNO BEFORE DELETE AS "
                 "BEGIN EXCEPTION E_CHEQUE_PRESO; END");
    {
        // The failed removal spoils this outer transaction: a later commit throws instead of
        // keeping the first three removals.
        SqlTransaction reabertura(db());
        EXPECT_FALSE(reabrir(15)); // the cash movement, payments and instalments went first
        // Even a caller that would commit gets nothing half done.
        EXPECT_THROW(reabertura.commit(), DatabaseError);
    }
    // Fatal on purpose: the lines below index the first message, which must exist.
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts()[0].startsWith("Ocorreu um erro ao gravar registro\nErro: "));
    EXPECT_TRUE(messages->texts()[0].contains("cheque preso"));
    // The movement, payments and instalments deleted before the error are back in their tables.
    EXPECT_EQ(count("CAIXA_MOVIMENTO", QStringLiteral("ID = %1").arg(movimento)), 1);
    EXPECT_EQ(count("CUPOMPAGAMENTO"), 2);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER"), 4);
    EXPECT_EQ(count("CHEQUE_EXTERNO", "ID > 0"), 2);
    // The audit rows of the three removals that had succeeded are undone with them, so the log
    // does not report deletions that did not last.
    EXPECT_EQ(count("LOG"), 0);
    // The connection works on: the next removal stands alone and succeeds.
    EXPECT_TRUE(salesData().ExcluirRegCupomAReceber(15, 7));
    // Of the four instalments, 1 and 2 were the sale's; the service order's and company 2's stay.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER"), 2);
}

// False can mean nothing found or a failed delete. The message tells them apart: a failure shows
// one, as in the test above, while an empty removal shows none and writes no audit row.
TEST_F(CascadeRemovals, NothingToRemoveAnswersFalseSilently)
{
    aSale(15, QDate(2024, 3, 1), 0, 0, 0);
    EXPECT_FALSE(salesData().ExcluirRegCupomAReceber(15, 7));
    EXPECT_FALSE(salesData().ExcluirRegCupomPagamentos(15, 7));
    EXPECT_FALSE(salesData().ExcluirRegCupomCheques(15, 7));
    EXPECT_FALSE(salesData().ExcluirRegOSPagamentos(15, 7));
    EXPECT_FALSE(invoicingData().ExcluirRegNotaFiscalPagamentos(15, 7));
    EXPECT_FALSE(salesData().ExcluirRegCupomItem(1, 15, 7));
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(count("LOG"), 0);
}

// Rows come in pairs that differ by company, and the removals take company 1's row of each pair.
TEST_F(CascadeRemovals, ServiceOrderAndInvoiceRemovalsStayInTheSelectedCompany)
{
    aReceivable(1, 1, 15, "O", 70);
    aReceivable(2, 2, 15, "O", 75);
    aCustomerCheque(1, 1, 0, 15, 60);
    aCustomerCheque(2, 2, 0, 15, 65);
    aSupplier(3);
    aPayable(1, 1, "000000123", "1", 3, 300);
    aPayable(2, 2, "000000123", "1", 3, 310);
    aPayable(3, 1, "000000123", "2", 3, 320); // another series
    aServiceOrderPayment(1, 15, 1, 70);

    EXPECT_TRUE(salesData().ExcluirRegOSAReceber(15, 7));
    EXPECT_TRUE(salesData().ExcluirRegOSCheques(15, 7));
    // Number, series, user and supplier. Payable 2 has the same number and series in another
    // company, payable 3 the same number in series 2, so payable 1 alone matches.
    EXPECT_TRUE(invoicingData().ExcluirRegNotaFiscalAPagar("000000123", "1", 7, 3));
    EXPECT_TRUE(salesData().ExcluirRegOSPagamentos(15, 7));
    EXPECT_EQ(scalar("select list(ID) from LANCAMENTO_A_RECEBER").toString(), "2");
    EXPECT_EQ(scalar("select list(ID) from CHEQUE_EXTERNO where ID > 0").toString(), "2");
    EXPECT_EQ(
        scalar("select list(ID) from (select ID from LANCAMENTO_A_PAGAR order by ID)").toString(),
        "2,3");
    // A service order's cheque is audited with NUM_OS where a sale's has NUM_NOTA. The first 17
    // characters end just after the 15. With no audit row, value(0) gives an empty text and the
    // check fails without an index error.
    EXPECT_EQ(auditTexts("Cheques Externos").value(0).left(17), "ID=1 | NUM_OS =15");
    EXPECT_EQ(auditTexts("Lançamentos A Pagar"),
              QStringList({"ID=1 | NUM_NOTA =000000123 | ID_TIPO_DOCUMENTO=1 | ID_CHEQUE_EXT=0 | "
                           "ID_USUARIO=0 | TIPO_LANCAMENTO=N | PARCELA=1 | "
                           "DT_VENCIMENTO=01/04/2024 | VALOR=300 | NUM_DOCUMENTO=NF"}));
    EXPECT_EQ(auditTexts("OS Pagamentos"),
              QStringList({"ID=1 | IDOS=15 | ID_TIPOPAGAMENTO=1 | DATA=01/03/2024 | VALOR=70"}));
}

TEST_F(CascadeRemovals, RemovingTheMiddleItemOfASaleLeavesItemsOneAndTwo)
{
    const int camisa = aProduct("1001");
    const int calca = aProduct("1002");
    const int meia = aProduct("1003");
    aSale(15, QDate(2024, 3, 1), 0, 0, 0);
    aSaleItem(1, 15, camisa, 1, 10);
    aSaleItem(2, 15, calca, 2, 20);
    aSaleItem(3, 15, meia, 3, 5);

    // Leaves items 1 and 3. AjustarIDdoItem then closes the gap by renumbering 3 as 2, which is
    // why meia is expected under ID 2 below.
    ASSERT_TRUE(salesData().ExcluirRegCupomItem(2, 15, 7));
    ASSERT_TRUE(salesData().AjustarIDdoItem(15));
    QSqlQuery q = db().query("select ID, ID_PRODUTO from CUPOMITEM order by ID");
    QList<QPair<int, int>> itens;
    while (q.next())
        itens << qMakePair(q.value(0).toInt(), q.value(1).toInt());
    EXPECT_EQ(itens, (QList<QPair<int, int>>{{1, camisa}, {2, meia}}));
    EXPECT_EQ(
        auditTexts("Cupom Item"),
        QStringList{QStringLiteral("ID=2 | IDCUPOM=15 | ID_PRODUTO=%1 | QUANTIDADE=2 | PRECO=")
                        .arg(calca)});
    EXPECT_FALSE(salesData().AjustarIDdoItem(16)); // a sale without items
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(CascadeRemovals, AnInvoiceLineGoesOneAtATimeWithItsOwnAuditText)
{
    const int camisa = aProduct("1001");
    anInvoice(7, "E", QDate(2024, 3, 1), 30);
    anInvoiceItem(1, 7, camisa, 1, 10);
    anInvoiceItem(2, 7, camisa, 2, 20);
    // Both lines get the same unit price, so the audit text ends alike whichever of them is
    // removed.
    db().execute("update NOTAFISCAL_ITEM set VALOR_UNITARIO = 10");
    db().execute("insert into NOTAFISCAL_ITEM_DIFAL (ID, IDNOTAITEM, IDNOTA, ID_PRODUTO) "
                 "values (5, 1, 7, :pa0)",
                 {camisa});

    // The line's DIFAL row first: it points at the line.
    ASSERT_TRUE(invoicingData().ExcluirRegNotaFiscalItemDifal(7, camisa, 7, 1));
    EXPECT_EQ(count("NOTAFISCAL_ITEM_DIFAL"), 0);
    ASSERT_TRUE(invoicingData().ExcluirRegNotaFiscalItem(7, camisa, 7));
    // Both lines hold the same product, and the call names just invoice and product; still a
    // single line goes.
    EXPECT_EQ(count("NOTAFISCAL_ITEM"), 1);
    // The line's ID is not compared, since either line could be the one removed; the checks cover
    // the text before and after it.
    const QString item = auditTexts("Nota Fiscal Item").value(0);
    EXPECT_TRUE(item.startsWith("Apagou o item: ID=")) << item.toStdString();
    EXPECT_TRUE(item.endsWith(
        QStringLiteral(" | ID_NOTAFISCAL7 | ID_PRODUTO=%1 | VALOR_UNITARIO=10").arg(camisa)))
        << item.toStdString();
    EXPECT_EQ(auditTexts("Nota Fiscal Item Difal"),
              QStringList{QStringLiteral("ID=5 | ID_NOTAFISCAL7 | ID_PRODUTO=%1").arg(camisa)});
}

TEST_F(CascadeRemovals, DirectDeletionsAuditOnlyWhatTheyRemoved)
{
    const int camisa = aProduct("1001");
    aSupplier(3);
    db().execute("insert into PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) values (:pa0, 3)",
                 {camisa});
    // Supplier 4 is not linked to the product. Nothing is deleted, so the audit list below holds
    // the one text for supplier 3.
    productsData().ExcluirRegProd_Forn(camisa, 4, 7); // no such link
    productsData().ExcluirRegProd_Forn(camisa, 3, 7);
    productsData().ExcluirRegProd_Relacionado(camisa, 99, 7);
    EXPECT_EQ(count("PRODUTO_FORNECEDOR"), 0);
    EXPECT_EQ(auditTexts("Produto-Fornecedor"),
              QStringList{QStringLiteral("ID_PRODUTO=%1 | ID_FORNECEDOR=3").arg(camisa)});
    EXPECT_TRUE(auditTexts("Produto-Relacionado").isEmpty());
}

TEST_F(CascadeRemovals, AMissingStockCountLineIsAFatalErrorWithoutAudit)
{
    // Arguments are the product and the stock count; neither exists yet. Unlike the empty removals
    // of a sale, a missing line here is reported to the user.
    EXPECT_FALSE(stockData().ExcluirRegBalancoItem(5, 9));
    EXPECT_EQ(messages->texts(),
              QStringList{"Erro Faltal : Item Balanco não encontrado, contato o Administrador do "
                          "Sistema."});
    db().execute(
        "insert into BALANCO (IDBALANCO, ID_EMPRESA, ID_USUARIO, DATA) values (9, 1, 0,"
        " '2024-03-01')");
    const int camisa = aProduct("1001");
    db().execute("insert into BALANCOITEM (IDBALANCO, ID_PRODUTO, QUANTIDADE) values (9, :pa0, 4)",
                 {camisa});
    EXPECT_TRUE(stockData().ExcluirRegBalancoItem(camisa, 9));
    EXPECT_EQ(count("BALANCOITEM"), 0);
    // Auditing is on, yet neither the failed removal nor the successful one writes to LOG.
    EXPECT_EQ(count("LOG"), 0);
}
