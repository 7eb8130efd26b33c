/*
 * Checks how side items are cloned from one product to another, how MvaAjustado computes its
 * percentage, and how the tables module lists complements and remarks. The cloning tests write the
 * side items with SQL, run the dialog through clona and read the target's rows back with itensDe.
 * The percentage is checked as a plain function, with no database. The module test creates the
 * server and client objects itself and deletes them at its end.
 */
#include "ProductsFixture.h"
#include "support/UserInput.h"

#include "products/registry/DMMesas.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/LookupCombo.h"
#include "products/registry/ClonarAcomp.h"
#include "products/registry/TaxReference.h"

#include <QPushButton>
#include <QSqlQuery>

namespace {

class SideItems : public ProductsTest
{
protected:
    // The header row uses "update or insert", so it may already exist; the items are plain inserts
    // and are meant to be new for the product.
    void anAccompaniment(int produto, const QList<std::pair<int, double>> &itens)
    {
        db().execute("update or insert into PRODUTO_ACOMPAN (ID_PRODUTO, QTDE_ACOMPAN) "
                     "values (:pa0, 2)",
                     {produto});
        for (const auto &[item, preco] : itens)
            db().execute("insert into PRODUTO_ACOMPAN_ITEM (ID_PRODUTO, ID_ACOMPAN, PR_VENDA) "
                         "values (:pa0, :pa1, :pa2)",
                         {produto, item, preco});
    }
    // Gives the items as "number:price" in number order; a whole price shows without decimals, so
    // 5.0 reads as 5.
    QStringList itensDe(int produto)
    {
        QStringList out;
        QSqlQuery q = db().query("select ID_ACOMPAN, PR_VENDA from PRODUTO_ACOMPAN_ITEM "
                                 "where ID_PRODUTO = :pa0 order by ID_ACOMPAN",
                                 {produto});
        while (q.next())
            out << QStringLiteral("%1:%2").arg(q.value(0).toInt()).arg(q.value(1).toDouble());
        return out;
    }
    // Clones the side items of one product onto another. The target is handed over in a field
    // before the dialog shows, the source is chosen in the combo, and the yes is set before the
    // click that asks for it.
    void clona(int de, int para)
    {
        TfrmClonarAcomp dialogo;
        dialogo.iIDNovoProdutoAcomp = para;
        dialogo.show();
        chooseKey(dialogo.cboProdutoAcomp, de);
        messages->answerYes();
        UserInput::clickOn(dialogo.bbClonar);
    }
};

} // namespace

TEST(AdjustedMva, InterstateOperations)
{
    // The first case is (1 + 0.40) * (1 - 0.12) / (1 - 0.18) - 1 = 0.5024, so 50.24 after rounding
    // to two decimals; with 7 in place of 12 it is 58.78. A zero in any of the three inputs gives
    // 0, and so does an internal rate of 100, which would make the divisor zero.
    struct Caso
    {
        double mva, interestadual, interna, esperado;
    } casos[] = {
        {40, 12, 18, 50.24}, {40, 7, 18, 58.78}, {0, 12, 18, 0},
        {40, 0, 18, 0},      {40, 12, 0, 0},     {40, 12, 100, 0},
    };
    for (const Caso &c : casos)
        EXPECT_DOUBLE_EQ(MvaAjustado(c.mva, c.interestadual, c.interna), c.esperado)
            << c.mva << " " << c.interestadual << " " << c.interna;
}

TEST_F(SideItems, CloningAddsOnlyTheMissingSideItems)
{
    const int pizza = aProduct({"PIZZA"});
    const int lanche = aProduct({"LANCHE"});
    const int batata = aProduct({"BATATA"}), refri = aProduct({"REFRI"}),
              molho = aProduct({"MOLHO"});
    anAccompaniment(pizza, {{batata, 5}, {refri, 6}, {molho, 1}});
    // The target already has one of the three items, at 9 where the source has 6. The clone must
    // leave that 9 alone and add the other two at the source's prices.
    anAccompaniment(lanche, {{refri, 9}});

    clona(pizza, lanche);
    EXPECT_EQ(messages->texts().last(), "Produto acompanhamento clonado com sucesso!");
    EXPECT_EQ(itensDe(lanche),
              (QStringList{QStringLiteral("%1:5").arg(batata), QStringLiteral("%1:9").arg(refri),
                           QStringLiteral("%1:1").arg(molho)}));
    EXPECT_EQ(itensDe(pizza).size(), 3);

    // Onto itself: nothing to add.
    clona(pizza, pizza);
    EXPECT_EQ(itensDe(pizza).size(), 3);

    messages->clear();
    TfrmClonarAcomp vazio;
    vazio.show();
    UserInput::clickOn(vazio.bbClonar);
    // The exact match shows that the missing choice is reported without any question asked first.
    EXPECT_EQ(messages->texts(), QStringList{"Nenhum Produto acompanhamento selecionado!"});
}

TEST_F(SideItems, TheTablesModuleListsComplementsAndRemarksOfAType)
{
    DMMesas_Server = new TDMMesas_Server();
    DMMesas_Client = new TDMMesas_Client();
    db().execute("insert into PRODUTO_COMPLEMENTO (ID, DESCRICAO, VALOR) values (1, 'BACON', 3)");
    db().execute("insert into PRODUTO_COMPLEMENTO (ID, DESCRICAO, VALOR) values (2, 'OVO', 2)");
    db().execute("insert into TIPOPRODUTO_COMPLEMENTO (ID_TIPO, ID_COMPLEMENTO) values (2, 2)");
    // An empty argument lists the complements of all types; the next call narrows them to type 2,
    // which has just OVO.
    EXPECT_TRUE(DMMesas_Client->SelecionaProduto_Complemento(""));
    EXPECT_EQ(column(DMMesas_Client->cdsProduto_Complemento, "DESCRICAO"),
              (QStringList{"BACON", "OVO"}));
    EXPECT_TRUE(DMMesas_Client->SelecionaTipoProduto_Complemento(2));
    // The result tells whether rows were found: the test adds no remarks, so it is false.
    EXPECT_FALSE(DMMesas_Client->SelecionaTipoProduto_Observacao(2));

    // A type's list takes a new row as it is given.
    ClientDataSet *lista = DMMesas_Client->cdsTipoProduto_Complemento;
    lista->append();
    lista->fieldByName("ID_TIPO")->setValue(2);
    lista->fieldByName("ID_COMPLEMENTO")->setValue(1);
    lista->post();
    // The return value is the number of rows refused. The count after it shows that the new row
    // has reached the table.
    EXPECT_EQ(lista->applyUpdates(0), 0);
    EXPECT_EQ(count("TIPOPRODUTO_COMPLEMENTO"), 2);
    delete DMMesas_Client;
    delete DMMesas_Server;
}
