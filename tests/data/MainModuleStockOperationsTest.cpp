/*
 * Checks the operations that change or sum up stock: creating a company's first stock rows,
 * zeroing quantities, adding units and NCM codes, setting barcodes, apportioning costs and
 * computing turnover. The tests seed tables through fixture helpers, call stockData(),
 * warehouseData() or productsData(), and mostly read the result back with direct SQL instead of
 * trusting the return value alone. Failures are part of what is checked, and they differ by
 * operation: some throw DatabaseError, some return false or 0 with a message, and one returns
 * false silently. Generation of the first stock also depends on the company selected in the client
 * session.
 */
#include "MainModuleFixture.h"

#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "products/registry/ProductsData.h"
#include "products/stock/StockData.h"
#include "products/warehouse/WarehouseData.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using StockOperations = MainModuleTest;

// The prices, sector and active flag of a stock row.
struct StockRow
{
    double prcompra, prcusto, prvenda, prviagem;
    int setor, subsetor;
    QString ativo;
    // Prices are compared exactly, which works because the tests use whole numbers that a double
    // holds without rounding. A field added to the struct must also be added here, or a difference
    // in it goes unnoticed.
    bool operator==(const StockRow &o) const
    {
        return prcompra == o.prcompra && prcusto == o.prcusto && prvenda == o.prvenda
               && prviagem == o.prviagem && setor == o.setor && subsetor == o.subsetor
               && ativo == o.ativo;
    }
};

} // namespace

// Pairs priced(), which seeds the stock of a source company, with rowOf(), which reads a generated
// row back for comparison.
class InitialStock : public MainModuleTest
{
protected:
    // The quantities 40, 5 and 38 are fixed and not zero, so that rowOf() can tell a copied
    // quantity from one that was reset.
    void priced(int product, int company, const StockRow &r)
    {
        db().execute("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, ESTOQUEMIN, "
                     "ULTIMOBALANCO, PRCOMPRA, PRCUSTO, PRVENDA, PRVIAGEM, ID_PRODUTOSETOR, "
                     "ID_PRODUTOSUBSETOR, ATIVO) values (:pa0, :pa1, 40, 5, 38, :pa2, :pa3, :pa4, "
                     ":pa5, :pa6, :pa7, :pa8)",
                     {company, product, r.prcompra, r.prcusto, r.prvenda, r.prviagem, r.setor,
                      r.subsetor, r.ativo});
    }
    // Meant for generated rows only: it expects stock, minimum and last count to be zero, so it
    // would report failures on a row seeded by priced().
    StockRow rowOf(int product, int company)
    {
        QSqlQuery q = db().query("select PRCOMPRA, PRCUSTO, PRVENDA, PRVIAGEM, ID_PRODUTOSETOR, "
                                 "ID_PRODUTOSUBSETOR, ATIVO, ESTOQUE, ESTOQUEMIN, ULTIMOBALANCO "
                                 "from PRODUTOESTOQUE where ID_PRODUTO = :pa0 and ID_EMPRESA = :pa1",
                                 {product, company});
        // The ASSERT macros need a function that returns void, so a missing row is recorded as a
        // failure here and the reads below still run.
        EXPECT_TRUE(q.next());
        // A new company starts with nothing in stock.
        EXPECT_DOUBLE_EQ(q.value(7).toDouble(), 0);
        EXPECT_DOUBLE_EQ(q.value(8).toDouble(), 0);
        EXPECT_DOUBLE_EQ(q.value(9).toDouble(), 0);
        // The values must follow the member order of StockRow, since the braces fill it by
        // position; the first seven columns of the select are in that order. ATIVO is trimmed so
        // that column padding does not break the comparison.
        return {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
                q.value(3).toDouble(), q.value(4).toInt(),    q.value(5).toInt(),
                q.value(6).toString().trimmed()};
    }
};

TEST_F(InitialStock, CopiesThePricesOfTheChosenCompanyAndIsRefusedASecondTime)
{
    aCompany(2);
    aCompany(3);
    const int camisa = aProduct("1001");
    const int calca = aProduct("1002");
    const int meia = aProduct("1003"); // stocked by company 3 only
    priced(camisa, 2, {10, 12, 20, 22, 1, 1, "S"});
    priced(calca, 2, {30, 33, 60, 61, 1, 1, "N"}); // inactive products are stocked as well
    // Company 3 stocks the same product at 99, so taking prices from the wrong company would be
    // visible at once.
    priced(camisa, 3, {99, 99, 99, 99, 1, 1, "S"});
    priced(meia, 3, {1, 1, 2, 2, 1, 1, "S"});
    // The company selected in the session receives the stock; the argument of
    // GerarEstoqueInicialEmpresa names the one to copy from.
    clientSession().idEmpresa_DM = 1;

    EXPECT_TRUE(stockData().GerarEstoqueInicialEmpresa(2));
    EXPECT_EQ(StockData::kEstoqueGerado, "Estoque gerado com sucesso.");
    // Two rows, one for each product of company 2. The third product is stocked only by company 3
    // and must not appear.
    EXPECT_EQ(count("PRODUTOESTOQUE", "ID_EMPRESA = 1"), 2);
    EXPECT_EQ(rowOf(camisa, 1), (StockRow{10, 12, 20, 22, 1, 1, "S"}));
    EXPECT_EQ(rowOf(calca, 1), (StockRow{30, 33, 60, 61, 1, 1, "N"}));
    EXPECT_EQ(count("PRODUTOESTOQUE", QStringLiteral("ID_EMPRESA = 1 and ID_PRODUTO = %1").arg(meia)),
              0);

    // Company 1 now has stock rows, so even a different source is refused. The checks after it
    // confirm that no row was added and that the price of 99 from company 3 replaced nothing.
    EXPECT_FALSE(stockData().GerarEstoqueInicialEmpresa(3));
    EXPECT_EQ(StockData::kEstoqueJaIniciado,
              "Atenção... Estoque já inciado! Não é permitido iniciar novamente.");
    EXPECT_EQ(count("PRODUTOESTOQUE", "ID_EMPRESA = 1"), 2);
    EXPECT_EQ(rowOf(camisa, 1), (StockRow{10, 12, 20, 22, 1, 1, "S"}));
}

TEST_F(InitialStock, AFailureLeavesNoRowSoTheGenerationCanRunAgain)
{
    aCompany(2);
    const int camisa = aProduct("1001");
    const int calca = aProduct("1002");
    priced(camisa, 2, {10, 12, 20, 22, 1, 1, "S"});
    priced(calca, 2, {30, 33, 60, 61, 1, 1, "S"});
    // The second product cannot be stocked in company 1 for now.
    db().execute(QStringLiteral("create exception E_TESTE 'recusado'"));
    // The trigger refuses just the second product in company 1, so the first could already have
    // been inserted when the error comes. The id is put into the text because a DDL statement
    // takes no bound parameters.
    db().execute(QStringLiteral("create trigger T_TESTE for PRODUTOESTOQUE before insert as begin "
                                "if (new.ID_EMPRESA = 1 and new.ID_PRODUTO = %1) then "
                                "exception E_TESTE; end")
                     .arg(calca));
    clientSession().idEmpresa_DM = 1;
    // The database error reaches the caller instead of turning into a false result.
    EXPECT_THROW(stockData().GerarEstoqueInicialEmpresa(2), DatabaseError);
    // No row remains, not even for the product the trigger would have accepted: the generation
    // takes effect as a whole or not at all.
    EXPECT_EQ(count("PRODUTOESTOQUE", "ID_EMPRESA = 1"), 0);
    EXPECT_FALSE(messages->contains("Estoque gerado com sucesso."));

    db().execute("drop trigger T_TESTE");
    // With the trigger gone the same call succeeds. A row left over from the failed run would have
    // made it refuse, as in the previous test.
    stockData().GerarEstoqueInicialEmpresa(2);
    EXPECT_EQ(count("PRODUTOESTOQUE", "ID_EMPRESA = 1"), 2);
}

TEST_F(StockOperations, ZeroingTouchesOnlyTheGivenCompany)
{
    aCompany(2);
    const int produto = aProduct("1001");
    aStockRow(produto, 1, 10);
    aStockRow(produto, 2, 7);
    // Company 2 holds 7 of the same product, so an update that ignored the company would show
    // there.
    EXPECT_TRUE(stockData().ZerarTodoEstoqueEmpresaCorrente(1));
    EXPECT_DOUBLE_EQ(stockOf(produto, 1), 0);
    EXPECT_DOUBLE_EQ(stockOf(produto, 2), 7);
}

TEST_F(StockOperations, UnitAbbreviations)
{
    // Names shorter than three characters are put in upper case and filled with Z on the left:
    // "cx" gives "ZCX" and an empty name "ZZZ". In these short names an accent is dropped, "pç" to
    // "ZPC", and a dot becomes a space, "m." to "ZM ". From three characters on, the first three
    // are kept as they are: "Caixa" gives "Cai", and "cx " counts its space.
    const struct
    {
        const char *nome;
        const char *abreviatura;
    } cases[] = {
        {"UN", "ZUN"}, {"cx", "ZCX"}, {"", "ZZZ"},     {"m", "ZZM"},    {"Caixa", "Cai"},
        {"pç", "ZPC"}, {"m.", "ZM "}, {"KIT", "KIT"},  {"cx ", "cx "},
    };
    // Decoding as UTF-8 makes "ç" one character; counted as two bytes, "pç" would have length
    // three and fall under the other rule.
    for (const auto &c : cases)
        EXPECT_EQ(AbreviaturaUnidadeMedida(QString::fromUtf8(c.nome)), QString::fromUtf8(c.abreviatura))
            << c.nome;
}

TEST_F(StockOperations, AUnitNamedByAnImportedInvoiceIsStoredWithItsRules)
{
    // The return value is the key of the new row, and the row is read back by it. Only the name is
    // given: the abbreviation follows the rules tested above, and the multiplier 1 and the flags
    // S, S, N are filled in by the method.
    const int id = stockData().InserirNovaUnidadeMedida("UN");
    ASSERT_GT(id, 0);
    QSqlQuery q = db().query("select DESCRICAO, MULTIPLICADOR, UN_MED_ABREVIATURA, ATIVO, "
                             "MOSTRAR_ROMANEIO, MOSTRAR_ATRIBUTOS_ENTRADA from UNIDADEMEDIDA "
                             "where ID = :pa0",
                             {id});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "UN");
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 1);
    EXPECT_EQ(q.value(2).toString(), "ZUN");
    EXPECT_EQ(q.value(3).toString().trimmed(), "S");
    EXPECT_EQ(q.value(4).toString().trimmed(), "S");
    EXPECT_EQ(q.value(5).toString().trimmed(), "N");
    // The next unit takes the next key.
    EXPECT_GT(stockData().InserirNovaUnidadeMedida("Caixa"), id);
    EXPECT_EQ(count("UNIDADEMEDIDA", "UN_MED_ABREVIATURA = 'Cai'"), 1);

    // A unit the database refuses gives no key and stays no pending change.
    db().execute("create exception E_TESTE 'recusado'");
    // Refuses one name only, so that another unit can be stored afterwards with the trigger still
    // in place.
    db().execute("create trigger T_TESTE for UNIDADEMEDIDA before insert as begin "
                 "if (new.DESCRICAO = 'Fardo') then exception E_TESTE; end");
    // Emptied first, so that the count of one below covers only the refused unit.
    messages->clear();
    EXPECT_EQ(stockData().InserirNovaUnidadeMedida("Fardo"), 0);
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_TRUE(messages->texts()[0].startsWith("Ocorreu um erro ao gravar registro\nErro: "));
    // A refused row left pending in the dataset would be sent again with the next unit and fail
    // again. The "Pacote" insert below shows that the dataset is still usable.
    EXPECT_EQ(referenceLookups().cdsUnidadeMedida->changeCount(), 0);
    EXPECT_EQ(count("UNIDADEMEDIDA", "DESCRICAO = 'Fardo'"), 0);
    EXPECT_GT(stockData().InserirNovaUnidadeMedida("Pacote"), 0);
}

TEST_F(StockOperations, NewNcmCodesAskToBeChecked)
{
    // Only the code is passed in; the method supplies a description that asks for a check and sets
    // the change date to today.
    stockData().InserirNovoNCM("8471.30.12");
    QSqlQuery q = db().query("select DESCRICAO, DATA_ALT from PRODUTO_NCM_SH where NCM_SH = "
                             "'8471.30.12'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(),
              "NOVO NCM CADASTRADO ATRAVÉS DO XML DA NF-E. FAVOR VERIFICAR!");
    EXPECT_EQ(q.value(1).toDate(), QDate::currentDate());
    // A code the column cannot hold reaches the caller.
    EXPECT_THROW(stockData().InserirNovoNCM(QString(40, '9')), DatabaseError);
}

TEST_F(StockOperations, SupplierBarcodesAndTheProductsOwnIdForABlankOne)
{
    db().execute("alter sequence GEN_PRODUTO_ID restart with 6");
    const int sete = aProduct("ANTIGO");
    // The SQL below addresses the product as ID = 7, so the test stops here if the sequence gave
    // another id.
    ASSERT_EQ(sete, 7);
    // An empty barcode, or one made only of spaces, is replaced by the product id padded with
    // zeros to six digits: 7 becomes "000007". Other text is stored unchanged, including outer
    // spaces.
    const struct
    {
        const char *recebido;
        const char *gravado;
    } cases[] = {
        {"", "000007"},
        {"   ", "000007"},
        {"7891234567895", "7891234567895"},
        {" 789 ", " 789 "},           // a barcode is stored as it came
        {"78'91", "78'91"},           // a value, not SQL
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(stockData().AtualizarEANKorvaProduto_RefFabricante(c.recebido, sete))
            << c.recebido;
        EXPECT_EQ(scalar("select CODBAR from PRODUTO where ID = 7").toString(), c.gravado);
    }
    // A longer id keeps its last six digits.
    db().execute("insert into PRODUTO (ID, CODBAR, DESCRICAOECF, ID_PRODUTOSETOR, "
                 "ID_PRODUTOSUBSETOR, ID_NCM_SH, ID_PRODUTO_MARCA, ID_ICMS, ID_ESTACAO, "
                 "ID_TIPOPRODUTO, ID_CFOP) values (1234567, 'X', 'X', 1, 1, 1, 1, 1, 0, 1, '5.102')");
    // Seven digits do not fit the six used for a barcode made from the id, so 1234567 loses its
    // first digit and gives "234567".
    EXPECT_TRUE(stockData().AtualizarEANKorvaProduto_RefFabricante("", 1234567));
    EXPECT_EQ(scalar("select CODBAR from PRODUTO where ID = 1234567").toString(), "234567");

    // Any failure is a quiet false.
    EXPECT_FALSE(stockData().AtualizarEANKorvaProduto_RefFabricante(QString(60, '1'), sete));
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(StockOperations, RomaneioFlagAndApportionmentOfAnInvoice)
{
    const int produto = aProduct("1001");
    anInvoice(10, "E", QDate(2024, 1, 10), 100);
    // Both items hold the same product, so product and invoice alone could not tell them apart.
    // The item id must limit the flag to item 2, and item 1 stays null.
    anInvoiceItem(1, 10, produto, 2, 50);
    anInvoiceItem(2, 10, produto, 3, 50);
    EXPECT_TRUE(warehouseData().SetarItemComoRomanio_Completo(2, produto, 10, "S"));
    EXPECT_EQ(scalar("select ROMANEIO_COMPLETO from NOTAFISCAL_ITEM where ID = 2").toString().trimmed(),
              "S");
    EXPECT_TRUE(scalar("select ROMANEIO_COMPLETO from NOTAFISCAL_ITEM where ID = 1").isNull());

    auto rateio = [&](int id, int nota, const QDate &emissao, double custo) {
        db().execute("insert into PRODUTO_RATEIO_CUSTO (ID, ID_NOTAFISCAL, ID_PRODUTO, NUMERO, "
                     "DT_EMISSAO, VL_CUSTO) values (:pa0, :pa1, :pa2, '123', :pa3, :pa4)",
                     {id, nota, produto, emissao, custo});
    };
    anInvoice(11, "E", QDate(2024, 3, 5), 100);
    anInvoice(12, "E", QDate(2024, 2, 1), 100);
    // The dates do not follow the ids: January for 1, March for 2 and February for 3. Newest first
    // therefore reads 2, 3, 1, which neither ascending nor descending ids would give.
    rateio(1, 10, QDate(2024, 1, 10), 11);
    rateio(2, 11, QDate(2024, 3, 5), 12);
    rateio(3, 12, QDate(2024, 2, 1), 13);
    ASSERT_TRUE(productsData().ConsultaRateiodoProduto(produto));
    QList<int> ids;
    // The loop does not call first(), so it relies on the query leaving the dataset on its first
    // row.
    for (auto *ds = productsData().cdsPRODUTO_RATEIO_CUSTO; !ds->eof(); ds->next())
        ids << ds->fieldByName("ID")->asInteger();
    EXPECT_EQ(ids, QList<int>({2, 3, 1})); // newest first
    // The period starts on the date of row 1 and ends on that of row 3, so both count, while row 2
    // in March falls outside.
    ASSERT_TRUE(productsData().ConsultaRateiodoProdutoPeriodo(produto, QDate(2024, 1, 10),
                                                         QDate(2024, 2, 1)));
    EXPECT_EQ(productsData().cdsPRODUTO_RATEIO_CUSTO->recordCount(), 2); // both ends inclusive

    // Removal goes by invoice id. Invoice 10 has one of the three rows, so two remain.
    EXPECT_TRUE(stockData().RemoverRateioProduto(10));
    EXPECT_EQ(count("PRODUTO_RATEIO_CUSTO"), 2);
}

TEST_F(StockOperations, TurnoverSumsOfAPeriod)
{
    const int produto = aProduct("1001");
    const int outro = aProduct("1002");
    // Turnover filters are SQL text appended to the query, so they must use its aliases: NFI for
    // invoice items and CUI for sale items.
    const QString deste = QStringLiteral(" and NFI.ID_PRODUTO = %1").arg(produto);
    const QString vendaDeste = QStringLiteral(" and CUI.ID_PRODUTO = %1").arg(produto);
    // Starting from -1 proves that the calls write a zero themselves when nothing matches.
    double qtd = -1, custo = -1, liquido = -1;

    // No movement: zeros, and still an answer.
    EXPECT_TRUE(stockData().GiroEntradaProduto_NotaFiscal(QDate(2024, 1, 1), QDate(2024, 1, 31),
                                                        deste, qtd, custo));
    EXPECT_DOUBLE_EQ(qtd, 0);
    EXPECT_DOUBLE_EQ(custo, 0);
    EXPECT_TRUE(stockData().GiroSaidaProduto_Cupom(QDate(2024, 1, 1), QDate(2024, 1, 31),
                                                 vendaDeste, qtd, custo, liquido));
    EXPECT_DOUBLE_EQ(liquido, 0);

    // Entries of validated invoices of the period, at the item's cost less discount plus
    // surcharge.
    anInvoice(1, "E", QDate(2024, 1, 31), 0);
    anInvoice(2, "E", QDate(2024, 2, 1), 0);  // after the period
    anInvoice(3, "E", QDate(2024, 1, 15), 0); // not validated
    db().execute("update NOTAFISCAL set STATUS_NOTA = 'V' where ID in (1, 2)");
    anInvoiceItem(1, 1, produto, 4, 0); // cost 5 each
    anInvoiceItem(2, 1, outro, 9, 0);
    anInvoiceItem(3, 2, produto, 100, 0);
    anInvoiceItem(4, 3, produto, 100, 0);
    db().execute("update NOTAFISCAL_ITEM set VALOR_DESCONTO = 2, VALOR_ACRESCIMO = 1");
    EXPECT_TRUE(stockData().GiroEntradaProduto_NotaFiscal(QDate(2024, 1, 1), QDate(2024, 1, 31),
                                                        deste, qtd, custo));
    EXPECT_DOUBLE_EQ(qtd, 4);
    // Discount and surcharge apply once to the line, not to each unit: 20 - 2 + 1 = 19.
    EXPECT_DOUBLE_EQ(custo, 4 * 5 - 2 + 1);

    // Dated on the first day of the period, which must count as well. Sale 2 lies inside the
    // period but has no VALIDADO = 'S'.
    aSale(1, QDate(2024, 1, 1), 0, 0, 0);
    aSale(2, QDate(2024, 1, 20), 0, 0, 0); // not validated
    db().execute("update CUPOMFISCAL set VALIDADO = 'S' where IDCUPOM = 1");
    aSaleItem(1, 1, produto, 3, 4);
    aSaleItem(2, 2, produto, 50, 4);
    db().execute("update CUPOMITEM set PRECO = 10, VALORDESCONTO = 1, VALORACRESCIMO = 0.5");
    EXPECT_TRUE(stockData().GiroSaidaProduto_Cupom(QDate(2024, 1, 1), QDate(2024, 1, 31),
                                                 vendaDeste, qtd, custo, liquido));
    EXPECT_DOUBLE_EQ(qtd, 3);
    // The cost is 3 * 4 = 12 and ignores discount and surcharge; these affect only the net value,
    // 3 * 10 - 1 + 0.5 = 29.5.
    EXPECT_DOUBLE_EQ(custo, 12);
    EXPECT_DOUBLE_EQ(liquido, 30 - 1 + 0.5);

    // The unknown column makes the statement fail. The caller gets false and one message instead
    // of an exception, and the quantity is set back to 0 and does not keep the 3 of the previous
    // call.
    EXPECT_FALSE(stockData().GiroSaidaProduto_Cupom(QDate(2024, 1, 1), QDate(2024, 1, 31),
                                                  " and CUI.NAO_EXISTE = 1", qtd, custo, liquido));
    EXPECT_DOUBLE_EQ(qtd, 0);
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_TRUE(messages->texts()[0].startsWith("Erro SQL \"Pega Valores Cupom Item - Giro Saida\":\n"));
}
