/*
 * Checks the stock rules of requisitions by calling the RequisicaoEstoque functions directly,
 * without windows. Inserting an item reserves units of a batch, consolidating turns the
 * reservation into a withdrawal from batch and product, and undoing it restores both. The tests
 * read the numbers back after each call, including after refused ones, which must leave them as
 * they were.
 */
#include "ProductsFixture.h"

#include "platform/Exceptions.h"
#include "platform/data/SqlConnection.h"
#include "products/warehouse/Requisicao.h"

#include <gtest/gtest.h>

namespace {

using namespace RequisicaoEstoque;

// Fixture with one product, two batches of 10 and 5, and the empty requisition 40, still being
// typed ('D') and pending ('P').
class Requisition : public ProductsTest
{
protected:
    void SetUp() override
    {
        ProductsTest::SetUp();
        produto = aProduct({.descricao = "TECIDO MALHA"});
        loteA = aBatch(10);
        loteB = aBatch(5);
        db().execute("update or insert into COLABORADORES (ID, NOME, ATIVO) values (0, :pa0, 'S')",
                     {QStringLiteral("Colaborador Padrão")});
        db().execute("update or insert into CENTRO_CUSTO (ID, DESCRICAO) values (1, :pa0)",
                     {QStringLiteral("Padrão")});
        // The same 40 is written out in the insert below, in validate() and in several queries, so
        // a change of number has to reach them together.
        requisicao = 40;
        db().execute("insert into REQUISICAO (ID, ID_EMPRESA, ID_COLABORADOR, ID_CENTRO_CUSTO, "
                     "DATA_CADASTRO, SITUACAO, SEPARACAO, PROG_RETIRADA) values (40, 1, 0, 1, "
                     "current_date, 'D', 'P', 'P')");
    }
    // Adds a closed batch of one package holding the whole balance: the same parameter fills
    // QTDEEMBALAGEM and SALDO.
    int aBatch(double saldo)
    {
        const int id = scalar("select gen_id(GEN_PRODUTO_ROMANEIO_ID, 1) from rdb$database").toInt();
        db().execute("insert into PRODUTO_ROMANEIO (ID, ID_EMPRESA, ID_PRODUTO, ID_UNIDADEMEDIDA, "
                     "QUANTIDADE, QTDEEMBALAGEM, SALDO, STATUS, NR_ARMAZ_LOTE, NR_ARMAZ_SUBLOTE, "
                     "ENDERECO, ID_UNIEMABLAGEM, ID_END_ESTOQUE, ID_END_EST_ALTURA, ID_END_EST_NUM, "
                     "ID_NOTAFISCAL, QTDE_REQUISITADO, DEVOLUCAO) values (:pa0, 1, :pa1, 59, 1, "
                     ":pa2, :pa2, 'F', '3', 1, 'X', 59, 0, 0, 0, 0, 0, 'N')",
                     {id, produto, saldo});
        return id;
    }
    // Balance and reservation of a batch, and the product's stock: "saldo/req/estoque".
    QString state(int lote)
    {
        // The last number belongs to the product, not to the batch. It starts at 10 although the
        // two batches add up to 15, and a withdrawal from either batch lowers it.
        return scalar("select cast(SALDO as integer) || '/' || cast(QTDE_REQUISITADO as integer) "
                      "from PRODUTO_ROMANEIO where ID = :pa0", {lote}).toString() + "/" +
               QString::number(scalar("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = :pa0 "
                                      "and ID_EMPRESA = 1", {produto}).toDouble());
    }
    // The item written last, by highest key. After moverItem splits an item, that is the last of
    // its parts.
    int item() { return scalar("select max(ID) from REQUISICAO_ITEM").toInt(); }
    // Closes requisition 40 with a plain update. Consolidation refuses items of a requisition that
    // is not yet 'V'.
    void validate() { db().execute("update REQUISICAO set SITUACAO = 'V' where ID = 40"); }

    int produto = 0, loteA = 0, loteB = 0, requisicao = 0;
};

} // namespace

TEST_F(Requisition, ItemsReserveAndConsolidationMovesBalanceReservationAndStockTogether)
{
    inserirItens(requisicao, 1, {{loteA, 4, "URGENTE"}}, false);
    EXPECT_EQ(state(loteA), "10/4/10");

    // A set with one item above the free balance writes nothing at all.
    try {
        // With 4 reserved, loteA has 10 - 4 = 6 free, so 7 is too much. The valid item comes first
        // on purpose: if items were written one by one, loteB would show a reservation of 2 below.
        inserirItens(requisicao, 1, {{loteB, 2, ""}, {loteA, 7, ""}}, false);
        // Reached only when the call does not throw, which would otherwise pass unnoticed.
        ADD_FAILURE();
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), "Atenção: O Item: TECIDO MALHA possui um saldo menor que o "
                               "requisitado. O item não será gravado!");
    }
    EXPECT_EQ(count("REQUISICAO_ITEM"), 1);
    EXPECT_EQ(state(loteB), "5/0/10");

    const int i = item();
    EXPECT_THROW(consolidar({i}, 1), Error); // still being typed
    validate();
    consolidar({i}, 1);
    EXPECT_EQ(state(loteA), "6/0/6");
    EXPECT_EQ(scalar("select STATUS from REQUISICAO_ITEM where ID = :pa0", {i}).toString(), "V");
    try {
        consolidar({i}, 1);
        ADD_FAILURE();
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), "Item já consolidada, não pode ser consolidado novamente!");
    }
    try {
        excluirItem(i, 1);
        ADD_FAILURE();
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), "Item consolidado, desconsolide-o antes de excluir.");
    }
    // Order matters here: the item must be taken back before it can be deleted. The first step
    // restores balance and stock, the second frees the reservation.
    desconsolidar({i}, 1);
    EXPECT_EQ(state(loteA), "10/4/10");
    excluirItem(i, 1);
    EXPECT_EQ(state(loteA), "10/0/10");
    EXPECT_EQ(count("REQUISICAO_ITEM"), 0);
}

TEST_F(Requisition, PickingConsolidatesPendingRequisitionsAndGoingBackRestoresThem)
{
    inserirItens(requisicao, 1, {{loteA, 4, ""}}, false);
    validate();
    gerarSeparacao({requisicao}, 1);
    EXPECT_EQ(state(loteA), "6/0/6");
    EXPECT_EQ(scalar("select SEPARACAO from REQUISICAO where ID = 40").toString(), "S");
    // Already picked: skipped.
    gerarSeparacao({requisicao}, 1);
    // A second withdrawal would have left 2 in the balance. A requisition already picked is passed
    // over without an error.
    EXPECT_EQ(state(loteA), "6/0/6");

    voltarComoPendente({requisicao}, 1);
    EXPECT_EQ(state(loteA), "10/4/10");
    EXPECT_EQ(scalar("select SEPARACAO from REQUISICAO where ID = 40").toString(), "P");
    EXPECT_EQ(scalar("select STATUS from REQUISICAO_ITEM").toString(), "A");
    // Going back twice is harmless too: the balance stays at 10 and does not grow to 14.
    voltarComoPendente({requisicao}, 1);
    EXPECT_EQ(state(loteA), "10/4/10");
}

TEST_F(Requisition, AnItemMovesToOtherBatchesAndADirectWriteOffIsConsolidatedAtOnce)
{
    inserirItens(requisicao, 1, {{loteA, 8, ""}}, false);
    // Its own 8 count as free on its batch: 6 stay there, 2 go to the other.
    moverItem(item(), 1, {{loteA, 6, ""}, {loteB, 2, "B"}});
    EXPECT_EQ(state(loteA), "10/6/10");
    EXPECT_EQ(state(loteB), "5/2/10");
    EXPECT_EQ(count("REQUISICAO_ITEM", "STATUS = 'A'"), 2);
    // item() is now the part on loteB. That batch has 5 - 2 = 3 free, plus the item's own 2 makes
    // 5, one short of the 6 asked.
    EXPECT_THROW(moverItem(item(), 1, {{loteB, 6, ""}}), Error); // 3 free + its own 2
    EXPECT_EQ(state(loteB), "5/2/10");

    const int direta = novaRequisicaoDireta(1);
    inserirItens(direta, 1, {{loteB, 3, ""}}, true);
    // The direct write-off takes exactly the 3 that were free: balance 5 - 3 = 2, stock 10 - 3 =
    // 7. The 2 reserved by the other requisition stay reserved.
    EXPECT_EQ(state(loteB), "2/2/7");
    // Read as three flags: the requisition is already closed ('V') and picked ('S'), with
    // PROG_RETIRADA 'U'. It therefore cannot be deleted while its item is written off.
    EXPECT_EQ(scalar("select SITUACAO || SEPARACAO || PROG_RETIRADA from REQUISICAO where ID = "
                     ":pa0", {direta}).toString(), "VSU");
    EXPECT_THROW(excluirRequisicao(direta, 1), Error);
}
