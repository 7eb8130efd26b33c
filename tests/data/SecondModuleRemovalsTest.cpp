// The second module's deletions and small updates on behalf of the screens: payables and
// receivables, quote items and payments, the romaneio rows of an invoice, product photos, the
// kind of a service-order item and the customer's exchange credit.
#include "ModuleRowsFixture.h"

#include "core/PasswordHash.h"
#include "customers/CustomersData.h"
#include "products/registry/ProductsData.h"
#include "products/warehouse/WarehouseData.h"
#include "finance/accounts/payables/PayablesData.h"
#include "support/StoredPasswords.h"
#include "core/Usuario.h"
#include "data/DMClient2.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "products/stock/StockData.h"
#include "sales/SalesData.h"
#include "data/ClientSession.h"

#include <QBuffer>
#include <QImage>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Rows are seeded straight into the tables, a data module's method changes them, and the result is
// read back from the tables, the collected messages and the LOG rows, so a method that returns
// true without doing its work still fails.
class SecondModuleRemovals : public ModuleRowsTest
{
protected:
    void SetUp() override
    {
        // Auditing is switched on here because several tests compare audit texts exactly. The
        // first test also expects an empty LOG after a refused deletion, so neither this set-up
        // nor the seeding helpers may write audit rows.
        ModuleRowsTest::SetUp();
        auditOn();
    }
    // The packages of a product: (lot, sub-lot) in the order of their keys.
    QList<QPair<int, int>> lotes(int produto)
    {
        QList<QPair<int, int>> out;
        // Without the order by, Firebird may return the rows in any order, and the callers compare
        // the list position by position. A product without packages gives an empty list.
        QSqlQuery q = db().query("select NR_ARMAZ_LOTE, NR_ARMAZ_SUBLOTE from PRODUTO_ROMANEIO "
                                 "where ID_PRODUTO = :pa0 order by ID",
                                 {produto});
        while (q.next())
            out << qMakePair(q.value(0).toInt(), q.value(1).toInt());
        return out;
    }
};

} // namespace

TEST_F(SecondModuleRemovals, APayableOrReceivableGoesOnlyFromItsCompanyWithItsAuditRow)
{
    aSupplier(3);
    // These arguments come back in the audit text below: key 5, company 1, note 000000123,
    // instalment 1, supplier 3 and value 300.
    aPayable(5, 1, "000000123", "1", 3, 300);
    // Not in company 2: false, no message, nothing written.
    EXPECT_FALSE(payablesData().ExcluirRegContasAPagar(5, 2, 7));
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(count("LOG"), 0);
    // Only the company differs from the refused call, so the refusal above can be put down to the
    // company alone.
    ASSERT_TRUE(payablesData().ExcluirRegContasAPagar(5, 1, 7));
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR"), 0);
    // The comparison is exact: NAME=value pairs joined by " | ", dates as day/month/year, and
    // nothing after the equals sign for a field without a value. Changing the order or the set of
    // audited fields breaks it, and so does a second audit row.
    EXPECT_EQ(auditTexts("Contas a Pagar"),
              QStringList{"ID=5 | ID_EMPRESA=1 | ID_FORNECEDOR=3 | ID_TIPO_DOCUMENTO=1 | "
                          "ID_CHEQUE_EXT=0 | ID_USUARIO=0 | TIPO_LANCAMENTO=N | "
                          "NUM_NOTA=000000123 | PARCELA=1 | DT_EMISSAO=01/03/2024 | "
                          "DT_VENCIMENTO=01/04/2024 | VALOR=300 | NUM_DOCUMENTO=NF | "
                          "DT_ULT_PAGTO="});

    // No seller is given, which is why ID_VENDEDOR is empty in the audit text.
    aReceivable(6, 1, 15, "C", 50);
    ASSERT_TRUE(receivablesData().ExcluirRegContasAReceber(6, 1, 7));
    EXPECT_EQ(auditTexts("Contas a Receber"),
              QStringList{"ID=6 | ID_EMPRESA=1 | ID_CLIENTE=1 | ID_TIPO_DOCUMENTO=1 | "
                          "ID_CHEQUE_EXT=0 | ID_VENDEDOR= | ID_USUARIO=0 | TIPO_LANCAMENTO=C | "
                          "NUM_NOTA=15 | PARCELA=1 | DT_EMISSAO=01/03/2024 | "
                          "DT_VENCIMENTO=01/04/2024 | VALOR=50 | NUM_DOCUMENTO=DOC-6 | "
                          "DT_ULT_PAGTO="});
}

TEST_F(SecondModuleRemovals, AQuotesThreePaymentsGoInOneApplyWithThreeAuditRows)
{
    aPaymentType(1, "DINHEIRO");
    aQuotePayment(11, 4, 1, 10);
    aQuotePayment(12, 4, 1, 20);
    aQuotePayment(13, 4, 1, 30);
    // This payment belongs to quote 5 and must survive; it shows that the deletion is limited to
    // quote 4.
    aQuotePayment(14, 5, 1, 40);
    ASSERT_TRUE(salesData().ExcluirRegOrcamentoPagamentos(4, 7));
    // list(ID) joins the remaining keys into one string, so "14" proves both that 11, 12 and 13
    // are gone and that the other quote's payment stayed.
    EXPECT_EQ(scalar("select list(ID) from ORCAMENTO_PAGAMENTO").toString(), "14");
    EXPECT_EQ(
        auditTexts("Orçamento Pagamentos"),
        QStringList({"ID=11 | ID_ORCAMENTO=4 | ID_TIPOPAGAMENTO=1 | DATA=01/03/2024 | VALOR=10",
                     "ID=12 | ID_ORCAMENTO=4 | ID_TIPOPAGAMENTO=1 | DATA=01/03/2024 | VALOR=20",
                     "ID=13 | ID_ORCAMENTO=4 | ID_TIPOPAGAMENTO=1 | DATA=01/03/2024 | VALOR=30"}));

    // A quote without payments, or a missing quote item, is reported as a fatal error.
    const QString fatal =
        "Erro Faltal : Item Orçamento não encontrado, contato o Administrador do Sistema.";
    // The call that has just succeeded now finds no payments for quote 4, so repeating it is an
    // error and not a silent success.
    EXPECT_FALSE(salesData().ExcluirRegOrcamentoPagamentos(4, 7));
    // No quote item was seeded, so item 1 of quote 4 cannot be found. Both failures give the same
    // text, although the first one concerns payments.
    EXPECT_FALSE(salesData().ExcluirRegOrcamentoItem(1, 4, 7));
    EXPECT_EQ(messages->texts(), QStringList({fatal, fatal}));
}

TEST_F(SecondModuleRemovals, LinesOfServiceOrdersInventoriesAndCollectionLinksGo)
{
    const int camisa = aProduct("1001");
    aSupplier(3);
    db().execute(
        "insert into ORDEMSERVICOITEM (ID, IDOS, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO) "
        "values (1, 8, 1, :pa0, 2, 35)",
        {camisa});
    db().execute("insert into INVENTARIO (ID, ID_EMPRESA, MES, ANO) values (3, 1, 12, 2023)");
    // Two items share inventory 3, so the single deletion below has to remove both and write two
    // audit rows.
    for (int id : {1, 2})
        db().execute("insert into INVENTARIO_ITENS (ID, ID_INVENTARIO, ID_EMPRESA, ID_FORNECEDOR, "
                     "ID_PRODUTO, QUANTIDADE) values (:pa0, 3, 1, 3, :pa1, 1)",
                     {id, camisa});
    // The user must be set before the inventory deletion: that call receives only inventory 3 and
    // company 1, so the user of its audit rows has to come from the session.
    clientSession().IDUsuario = 9;
    ASSERT_TRUE(salesData().ExcluirRegOrdemServicoItem(1, 8, 7));
    ASSERT_TRUE(stockData().ExcluirRegItensInventario(3, 1));
    // The product key is filled in at run time because aProduct returns it. ID_EMPRESA is not part
    // of this audit text, unlike those of the payables and receivables.
    EXPECT_EQ(
        auditTexts("Ordem de Servico Item"),
        QStringList{
            QStringLiteral("ID=1 | IDOS=8 | ID_PRODUTO=%1 | QUANTIDADE=2 | PRECO=35").arg(camisa)});
    EXPECT_EQ(auditTexts("Inventarios Itens").size(), 2);
    // The inventory's audit rows are the logged-in user's.
    EXPECT_EQ(count("LOG", "TABELA = 'Inventarios Itens' and ID_USUARIO = 9"), 2);

    // The two links differ in both agency and receivable (2 with 10, 3 with 11), so each deletion
    // below can match only one of them.
    db().execute("insert into COBRANCA_LANCAMENTO_A_RECEBER (ID_EMPRESA_COBRANCA, "
                 "ID_LANCAMENTO_A_RECEBER, ID_EMPRESA) values (2, 10, 1)");
    db().execute("insert into COBRANCA_LANCAMENTO_A_RECEBER (ID_EMPRESA_COBRANCA, "
                 "ID_LANCAMENTO_A_RECEBER, ID_EMPRESA) values (3, 11, 1)");
    // The first deletion names agency 2, receivable 10 and company 1; the second is given just
    // receivable 11 and company 1 and finds the link without being told its agency.
    EXPECT_TRUE(DMClient2->ExcluirVinculoContaCobranca(2, 10, 1));
    EXPECT_TRUE(DMClient2->ExcluirVinculoLancamento_Cobranca(11, 1));
    EXPECT_EQ(count("COBRANCA_LANCAMENTO_A_RECEBER"), 0);
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(SecondModuleRemovals, AGrantedExchangeCreditAddsUpAndUsingItLowersTheBalance)
{
    ensureCustomer(1, 1);
    ASSERT_TRUE(customersData().InserirAlterarTotalTroca(1, 1, 50));
    // The second grant must add to the customer's existing row: 50 + 30 = 80 in one row, not two
    // rows of 50 and 30.
    ASSERT_TRUE(customersData().InserirAlterarTotalTroca(1, 1, 30));
    EXPECT_EQ(count("CLIENTE_TROCA_HAVER"), 1);
    EXPECT_DOUBLE_EQ(scalar("select VALOR_HAVER from CLIENTE_TROCA_HAVER").toDouble(), 80);
    // The sales module reads the balance that the customers module writes, so the two have to
    // agree on the same row.
    EXPECT_DOUBLE_EQ(salesData().TotalTrocaCliente(1, 1), 80);
    ASSERT_TRUE(customersData().SaldaTroca(1, 1, 30));
    EXPECT_DOUBLE_EQ(salesData().TotalTrocaCliente(1, 1), 50);
    // Using exactly what is left, 80 - 30 = 50, is allowed and brings the balance to zero.
    ASSERT_TRUE(customersData().SaldaTroca(1, 1, 50));
    EXPECT_DOUBLE_EQ(salesData().TotalTrocaCliente(1, 1), 0);
    // Another company's credit is its own.
    EXPECT_DOUBLE_EQ(salesData().TotalTrocaCliente(1, 2), 0);
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(SecondModuleRemovals, AProductPhotoIsStoredAsJpegBytesAndCleared)
{
    const int camisa = aProduct("1001");
    // The sides differ so that swapped dimensions would show in the size check below.
    QImage foto(40, 30, QImage::Format_RGB32);
    // A QImage built from a size has uninitialised pixels, so it is filled before being encoded.
    foto.fill(Qt::darkGreen);
    ASSERT_TRUE(productsData().GravarFotoProduto(camisa, foto));
    // This selection loads the product's photo into cdsFOTO, which the next line reads; it has to
    // follow the save.
    ASSERT_TRUE(productsData().SelecionaFOTO_PRODUTO_ID(camisa));
    const QByteArray bytes = productsData().cdsFOTO->fieldByName("FOTO")->asBytes();
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8\xFF"));
    // JPEG is lossy, so the decoded size is compared and not the pixels.
    EXPECT_EQ(QImage::fromData(bytes, "JPEG").size(), QSize(40, 30));

    // No picture: nothing stored, the user told.
    EXPECT_FALSE(productsData().GravarFotoProduto(camisa, QImage()));
    // An ASSERT, because the next line indexes the first message and must not run on an empty
    // list.
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts()[0].startsWith("Erro UPDATE SQL \"Gravar Foto Produto.\":\n"));

    ASSERT_TRUE(productsData().ExcluirFotoProduto(camisa));
    EXPECT_TRUE(scalar("select FOTO from PRODUTO where ID = :pa0", {camisa}).isNull());
}

TEST_F(SecondModuleRemovals, AServiceOrderItemBecomesServiceOrRevision)
{
    const int camisa = aProduct("1001");
    // Both items have the same order, company and product and differ only in their key, so the
    // calls below must select by item.
    db().execute(
        "insert into ORDEMSERVICOITEM (ID, IDOS, ID_EMPRESA, ID_PRODUTO) values (1, 8, 1, :pa0)",
        {camisa});
    db().execute(
        "insert into ORDEMSERVICOITEM (ID, IDOS, ID_EMPRESA, ID_PRODUTO) values (2, 8, 1, :pa0)",
        {camisa});
    ASSERT_TRUE(salesData().DefinirItemComoServico(1, 8, 1, camisa));
    ASSERT_TRUE(salesData().DefinirItemComoRevisao(2, 8, 1, camisa));
    // The inner select fixes the key order before list joins the values: item 1 becomes type 1 and
    // item 2 type 2. If the second call matched by product alone, both would end as 2.
    EXPECT_EQ(
        scalar("select list(TIPOITEM) from (select TIPOITEM from ORDEMSERVICOITEM order by ID)")
            .toString(),
        "1,2");
}

TEST_F(SecondModuleRemovals, AnInvoicesItemsWithoutRomaneioGetPackagesAndLots)
{
    db().execute("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, UN_MED_ABREVIATURA) "
                 "values (1, 'UNIDADE', 'UN')");
    const int camisa = aProduct("1001");
    const int calca = aProduct("1002");
    db().execute("update PRODUTO set ID_UNIDADEMEDIDA = 1");
    // The lot counter starts at 40, so the first new lot is 41. Items 1 and 2 are the same product
    // and share lot 41 as sub-lots 1 and 2; item 3 is another product and takes lot 42.
    db().execute("update PRODUTOSEQLOTE set SEQUENCIAL = 40");
    anInvoice(7, "E", QDate(2024, 3, 4), 100);
    anInvoiceItem(1, 7, camisa, 5, 50);
    anInvoiceItem(2, 7, camisa, 3, 30);
    anInvoiceItem(3, 7, calca, 2, 20);

    ASSERT_TRUE(warehouseData().VerificaExisteItemSemRomaneioNF(7, 1));
    // Besides answering true, the check leaves the items it found in cdsItensSemRomaneioNF, one
    // row for each invoice item even where the product repeats.
    EXPECT_EQ(warehouseData().cdsItensSemRomaneioNF->recordCount(), 3);
    try {
        ASSERT_TRUE(warehouseData().InserirRomaneioItensNFSemRomaneio(7, 1));
    } catch (const AbortError &) {
        // An AbortError is reported through the collected messages, so they are printed as the
        // reason for the failure.
        FAIL() << messages->texts().join("\n").toStdString();
    }
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
    // The second package of a product on the invoice joins its lot as sub-lot 2.
    EXPECT_EQ(lotes(camisa), (QList<QPair<int, int>>{{41, 1}, {41, 2}}));
    EXPECT_EQ(lotes(calca), (QList<QPair<int, int>>{{42, 1}}));
    // Three packages used up only two numbers, because the counter moves once per product on the
    // invoice: 40 to 41 to 42.
    EXPECT_EQ(scalar("select SEQUENCIAL from PRODUTOSEQLOTE where ID = 1").toInt(), 42);
    QSqlQuery q =
        db().query("select QUANTIDADE, SALDO, QTDEEMBALAGEM, STATUS, ENDERECO, DEVOLUCAO, "
                   "DATA_ENTRADA, ID_UNIEMABLAGEM from PRODUTO_ROMANEIO order by ID");
    // The lowest key is the package of item 1, so the values below are its quantity of 5, a
    // balance still equal to that quantity, and the invoice's date as the entry date.
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 5);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 5);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 1);
    EXPECT_EQ(q.value(3).toString().trimmed(), "A");
    EXPECT_EQ(q.value(4).toString(), "Não Alocado");
    EXPECT_EQ(q.value(5).toString().trimmed(), "N");
    EXPECT_EQ(q.value(6).toDate(), QDate(2024, 3, 4));
    EXPECT_EQ(q.value(7).toInt(), 1);
    // The same question now gets false, since the new packages cover the three items.
    EXPECT_FALSE(warehouseData().VerificaExisteItemSemRomaneioNF(7, 1));

    // Removing an invoice item's packages.
    db().execute("update PRODUTO_ROMANEIO set ID_ITEM_NOTAFISCAL = 3 where ID_PRODUTO = :pa0",
                 {calca});
    EXPECT_TRUE(warehouseData().ExcluirItemNotaRomaneio(1, 7, 3));
    // Only the package linked to item 3 goes; the two of the other product remain.
    EXPECT_EQ(count("PRODUTO_ROMANEIO"), 2);
}

TEST_F(SecondModuleRemovals, OnlyWhoSettledAPaymentFromAStatementReversesIt)
{
    // User 3 is logged in; user 5 works too.
    for (int id : {3, 5})
        db().execute("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, ATIVO, "
                     "ADMINISTRADOR, DT_ALT) values (:pa0, 1, :pa1, :pa1, :pa2, 'S', 'S', "
                     "current_date)",
                     {id, QStringLiteral("USUARIO%1").arg(id), StoredPasswords::user("segredo")});
    // TUsuario is a shared instance, so a login left by another test is dropped before this one
    // logs in.
    TUsuario::Reset();
    // Both users were inserted with ADMINISTRADOR set to S, so the refusal further down applies
    // even to an administrator.
    ASSERT_TRUE(TUsuario::GetInstance()->Login("USUARIO3", "segredo", {}));
    aSupplier(3);
    aPaymentType(1, "DINHEIRO");
    aPayable(8, 1, "1", "1", 3, 300);
    // Writes a payment of payable 8 directly, with its key doubling as the instalment number. The
    // bound list puts valor before extrato, unlike the parameters, because it follows the
    // placeholders :pa2 and :pa3.
    auto aPayment = [this](int id, int usuario, int extrato, double valor) {
        db().execute("insert into LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, "
                     "ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, "
                     "ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR, ID_BANCO_CONTA_EXTRATO) "
                     "values (:pa0, 8, 1, 1, :pa1, 0, 0, 0, 0, :pa0, '2024-03-05', :pa2, :pa3)",
                     {id, usuario, valor, extrato});
    };
    aPayment(1, 3, 50, 100); // from statement line 50, by user 3
    aPayment(2, 5, 51, 120); // from statement line 51, by user 5
    aPayment(3, 3, 0, 30);   // paid at the counter
    // The inserts above bypass the module, so the payable's totals are set by hand: 100 + 120 + 30
    // = 250 in three payments.
    db().execute("update LANCAMENTO_A_PAGAR set TOTAL_PAGO = 250, QTD_PAGTOS = 3 where ID = 8");

    // Nothing came from statement line 52.
    EXPECT_TRUE(payablesData().ExtornarPagtoVindoExtrato(52));
    // Another user's payment: the two messages, nothing changed.
    EXPECT_THROW(payablesData().ExtornarPagtoVindoExtrato(51), AbortError);
    EXPECT_EQ(messages->texts(),
              QStringList({"Atenção...\nO USUÁRIO que baixou (Usuário Id:5) não é o mesmo que esta "
                           "tentando Estornar.",
                           ">>> Observação...\nAbra o Caixo do Usuário Id:5para efetuar o "
                           "procedimento de Estorno."}));
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 3);

    // The two messages of the refusal would otherwise make the check for no messages below fail.
    messages->clear();
    ASSERT_TRUE(payablesData().ExtornarPagtoVindoExtrato(50));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
    EXPECT_EQ(scalar("select list(ID) from (select ID from LANCAMENTO_A_PAGAR_PG order by ID)")
                  .toString(),
              "2,3");
    // The payable's totals are those of the payments it still has.
    EXPECT_DOUBLE_EQ(scalar("select TOTAL_PAGO from LANCAMENTO_A_PAGAR where ID = 8").toDouble(),
                     150);
    EXPECT_EQ(scalar("select QTD_PAGTOS from LANCAMENTO_A_PAGAR where ID = 8").toInt(), 2);
    // The first eleven fields of the payment.
    EXPECT_EQ(auditTexts("Lancamento_A_Pagar_PG"),
              QStringList{"ID:1 | ID_LANCAMENTO_A_PAGAR:8 | ID_EMPRESA:1 | ID_TIPO_PAGAMENTO:1 | "
                          "ID_USUARIO:3 | ID_CAIXA_MOVIMENTO:0 | ID_PLANO_CONTA:0 | ID_CAIXA:0 | "
                          "ID_CHEQUE_INTERNO:0 | PARCELA_PG:1 | DT_PAGAMENTO:05/03/2024 | "});
    EXPECT_EQ(count("LOG", "TABELA = 'Lancamento_A_Pagar_PG' and ID_USUARIO = 3"), 1);
    // The login is dropped so that it does not carry over into whatever runs next in the same
    // process.
    TUsuario::Reset();
}
