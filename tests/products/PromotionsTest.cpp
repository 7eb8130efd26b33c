/*
 * Checks saving a promotion with GravaPromocao against the test database, by reading back the rows
 * of PROMOCAO and its company, price and item tables. The fixture creates two products, writes
 * rival promotions directly in SQL and supplies a brand promotion as input. A test saves that
 * input, or a changed copy of it, and then looks at both the new promotion and the rivals it may
 * have taken products from. The id of the saved promotion is read from the same struct after the
 * call, so a save has to come before any query that uses it.
 */
#include "ProductsFixture.h"

#include "data/DMServer.h"
#include "platform/Exceptions.h"
#include "products/registry/PromotionSave.h"

#include <QSqlQuery>

namespace {

class Promotions : public ProductsTest
{
protected:
    // calca is built to fall outside the brand filter of aBrandPromotion, so that a save with that
    // input selects camisa alone.
    void SetUp() override
    {
        ProductsTest::SetUp();
        camisa = aProduct({"CAMISA"});
        calca = aProduct({"CALCA", "", {1, 2}, "S", "N", 1, 10, "", 2});
        // This date lies inside the entry window of aBrandPromotion, 2024-01-01 to 2024-12-31, so
        // the brand alone separates the two products.
        db().execute("update PRODUTO set DT_ULTIMA_ENTRADA = '2024-01-10'");
    }

    // A promotion written as the registry leaves it, with one rate per group given.
    int aPromotion(const QString &nome, const QDate &fim, const QList<int> &empresas,
                   const QList<int> &grupos, const QList<int> &itens)
    {
        // The id is drawn first because the company, price and item rows below all refer to it.
        const int id = scalar("select gen_id(GEN_PROMOCAO_ID, 1) from RDB$DATABASE").toInt();
        db().execute("insert into PROMOCAO (ID, NOME_PROMOCAO, ID_PRODUTO, ID_PRODUTO_MARCA, "
                     "ID_PRODUTO_SETOR, ID_PRODUTO_SUBSETOR, ID_PRODUTO_ESTACAO, "
                     "DT_ENTRADAEST_INICIO, DT_ENTRADAEST_FIM, DT_INICIO_PROMO, DT_FIM_PROMO, "
                     "TIPO_APLICACAO_VLTX, COMO_TRATAR_PROMO, PRECO_FIXO, EXCLUIDO) values "
                     "(:pa0, :pa1, -1, -1, -1, -1, -1, '2024-01-01', '2024-01-31', "
                     "'2023-01-01', :pa2, 'P', 'D', 'N', 'N')",
                     {id, nome, fim});
        for (int e : empresas)
            db().execute("insert into PROMOCAO_EMPRESA (ID_EMPRESA, ID_PROMOCAO) values "
                         "(:pa0, :pa1)",
                         {e, id});
        for (int g : grupos)
            db().execute("insert into PROMOCAO_PRECO (ID_PROMOCAO, ID_FORMAPAGAMENTO_GRUPO, "
                         "VALOR_TAXA_PROMO, DATA_ALT) values (:pa0, :pa1, 5, current_timestamp)",
                         {id, g});
        for (int i : itens)
            db().execute("insert into PROMOCAO_ITEM (ID_PROMOCAO, ID_PRODUTO) values "
                         "(:pa0, :pa1)",
                         {id, i});
        return id;
    }

    // Sorted by product, so the result can be compared with a list literal.
    QList<int> itemsOf(int promocao)
    {
        QList<int> out;
        QSqlQuery q = db().query("select ID_PRODUTO from PROMOCAO_ITEM where ID_PROMOCAO = :pa0 "
                                 "order by ID_PRODUTO",
                                 {promocao});
        while (q.next())
            out << q.value(0).toInt();
        return out;
    }

    // Input for a new promotion of brand 1. Group 1 has a rate of 10 and group 2 has an empty one,
    // which decides both the price rows stored and the rivals that count as conflicts.
    PromocaoGravacao aBrandPromotion()
    {
        PromocaoGravacao p;
        p.nome = "LIQUIDA MARCA BOA";
        p.idMarca = 1;
        p.entradaInicio = QDate(2024, 1, 1);
        p.entradaFim = QDate(2024, 12, 31);
        p.inicio = QDateTime(QDate(2024, 6, 1), QTime(0, 0));
        p.fim = QDateTime(QDate(2024, 6, 30), QTime(23, 59));
        p.empresas = {1, 2};
        p.taxas = {{1, 10.0}, {2, QVariant()}};
        return p;
    }

    int camisa = 0, calca = 0;
};

} // namespace

// Of three rivals holding camisa, only antiga shares a company (2) and a rated group (1) with the
// new promotion, and it loses the product although it ended on 2023-12-31. The other two each
// differ in one respect and keep it.
TEST_F(Promotions, SavingWithConflictsRemovedTakesTheProductFromAnEndedPromotion)
{
    const int antiga = aPromotion("ANTIGA", QDate(2023, 12, 31), {2}, {1}, {camisa, calca});
    const int outroGrupo = aPromotion("A PRAZO", QDate(2023, 12, 31), {2}, {2}, {camisa});
    const int outraEmpresa = aPromotion("FILIAL 3", QDate(2023, 12, 31), {1}, {1}, {camisa});
    // The helper linked this rival to company 1, which is in the new promotion's list. The link is
    // replaced by company 3, which is not, so only the company sets it apart.
    db().execute("delete from PROMOCAO_EMPRESA where ID_PROMOCAO = :pa0", {outraEmpresa});
    db().execute("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, UF) "
                 "values (3, 'TERCEIRA', 'TERCEIRA LTDA', -1, 'SP')");
    db().execute("insert into PROMOCAO_EMPRESA (ID_EMPRESA, ID_PROMOCAO) values (3, :pa0)",
                 {outraEmpresa});

    PromocaoGravacao p = aBrandPromotion();
    // The result is the number of items stored, here camisa alone.
    EXPECT_EQ(GravaPromocao(db(), p, 1), 1);
    EXPECT_EQ(itemsOf(p.id), QList<int>{camisa});
    // calca stays because the new promotion does not include it; only the shared product is taken.
    EXPECT_EQ(itemsOf(antiga), QList<int>{calca});
    EXPECT_EQ(itemsOf(outroGrupo), QList<int>{camisa});
    EXPECT_EQ(itemsOf(outraEmpresa), QList<int>{camisa});
    // An empty rate is not stored; the companies are the list's.
    EXPECT_EQ(count("PROMOCAO_PRECO", QStringLiteral("ID_PROMOCAO = %1").arg(p.id)), 1);
    EXPECT_EQ(count("PROMOCAO_EMPRESA", QStringLiteral("ID_PROMOCAO = %1").arg(p.id)), 2);
    // Joining the columns checks all three at once; a null in one would make the whole text null
    // and fail the comparison.
    EXPECT_EQ(scalar("select DEL_CONFLITOS || PRECO_FIXO || EXCLUIDO from PROMOCAO "
                     "where ID = :pa0",
                     {p.id})
                  .toString(),
              "SNN");
}

// The second save would rename the promotion, take camisa from antiga and add BONE. The trigger
// makes the BONE row fail, and everything else must be undone with it.
TEST_F(Promotions, ARefusedItemStepLeavesThePromotionAsItWas)
{
    PromocaoGravacao p = aBrandPromotion();
    GravaPromocao(db(), p, 1);
    // Written after the first save, which would otherwise have taken camisa from it already.
    const int antiga = aPromotion("ANTIGA", QDate(2023, 12, 31), {1}, {1}, {camisa});
    const int novo = aProduct({"BONE"});
    // A date inside the entry window makes BONE part of the second save's selection, so its insert
    // reaches the trigger.
    db().execute("update PRODUTO set DT_ULTIMA_ENTRADA = '2024-02-01' where ID = :pa0", {novo});
    db().execute(QStringLiteral("create trigger TESTE_RECUSA for PROMOCAO_ITEM before insert as "
                                "begin if (new.ID_PRODUTO = %1) then new.ID_PROMOCAO = null; end")
                     .arg(novo));

    p.nome = "NOVO NOME";
    try {
        GravaPromocao(db(), p, 1);
        ADD_FAILURE() << "the save went through";
    } catch (const Error &e) {
        // Only the start is compared, because the rest is the database's own text.
        EXPECT_TRUE(e.message().startsWith("Erro ao gravar itens Promoção:\nerror:"));
    }
    EXPECT_EQ(itemsOf(p.id), QList<int>{camisa});
    // The removal of the conflict is rolled back too, not just the new promotion's rows.
    EXPECT_EQ(itemsOf(antiga), QList<int>{camisa});
    EXPECT_EQ(scalar("select NOME_PROMOCAO from PROMOCAO where ID = :pa0", {p.id}).toString(),
              "LIQUIDA MARCA BOA");
}

// The input asks for "P" and "B", but a fixed price overrides them with "V" and "D".
TEST_F(Promotions, AFixedPriceWithoutBarcodesSavesAsValueAndDirectDiscount)
{
    PromocaoGravacao p;
    p.nome = "PRECO FIXO";
    p.precoFixo = true;
    p.tipoAplicacao = "P";
    p.comoTratar = "B";
    p.inicio = QDateTime(QDate(2024, 6, 1), QTime(0, 0));
    p.fim = p.inicio.addDays(1);
    p.empresas = {1};
    p.taxas = {{1, 0.0}};
    // Saving no items is accepted here, unlike the brand filter without products, which is refused
    // below.
    EXPECT_EQ(GravaPromocao(db(), p, 1), 0);
    EXPECT_EQ(scalar("select TIPO_APLICACAO_VLTX || COMO_TRATAR_PROMO || PRECO_FIXO from "
                     "PROMOCAO where ID = :pa0",
                     {p.id})
                  .toString(),
              "VDS");
    EXPECT_TRUE(scalar("select DT_ENTRADAEST_INICIO from PROMOCAO where ID = :pa0", {p.id})
                    .isNull());
    EXPECT_TRUE(itemsOf(p.id).isEmpty());
    // A rate of 0 is stored.
    EXPECT_EQ(count("PROMOCAO_PRECO", QStringLiteral("ID_PROMOCAO = %1").arg(p.id)), 1);
}

TEST_F(Promotions, RefusedBeforeAnythingIsWritten)
{
    const int antes = count("PROMOCAO");
    PromocaoGravacao semEmpresa = aBrandPromotion();
    semEmpresa.empresas.clear();
    PromocaoGravacao semProdutos = aBrandPromotion();
    // No product of the fixture has brand 99. The companies stay filled in, so this case gets past
    // the company check.
    semProdutos.idMarca = 99;
    const std::pair<PromocaoGravacao *, QString> casos[] = {
        {&semEmpresa, "Atenção...\nÉ necessário informar ao menos uma Empresa."},
        {&semProdutos, "Atenção...\nNão existe produtos para os parâmetros informados."},
    };
    for (const auto &[p, mensagem] : casos) {
        try {
            GravaPromocao(db(), *p, 1);
            ADD_FAILURE() << mensagem.toStdString();
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), mensagem);
        }
    }
    // Compared with the count taken at the start, so a header row left behind by either refusal
    // would show.
    EXPECT_EQ(count("PROMOCAO"), antes);
}
