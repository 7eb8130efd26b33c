/*
 * Drives the product turnover tabs against rows in the test database and compares the fields and
 * chart with figures worked out by hand. The fixture supplies one product and helpers that write
 * an entry invoice or a sale, and a fixed date decides which windows those rows fall in. The
 * button fills the edit fields, and the chart tab then presents the quantity percentages as bars.
 * Window starts and percentages are also checked directly, without the fixture.
 */
#include "ProductsFixture.h"
#include "support/UserInput.h"

#include "platform/data/SqlConnection.h"
#include "platform/ui/BarChart.h"
#include "platform/ui/EventWait.h"
#include "products/registry/ProductTurnover.h"
#include "support/Screenshots.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

class Turnover : public ProductsTest
{
protected:
    void SetUp() override
    {
        ProductsTest::SetUp();
        EventWait::resultPauseMs = 0;
        // The invoices and sales below refer to ID_TRANSPORTADORA 0, so that row has to exist;
        // "update or insert" also copes with one that is already there.
        db().execute("update or insert into TRANSPORTADORA (ID, NOMEFANTASIA) values (0, 'X')");
        produto = aProduct({"CAMISETA AZUL", "7890001"});
        // The supplier of the entries and the customer of the sales.
        aSupplier(1, "FORNECEDOR UM");
        aCustomerRow(1);
    }

    // A validated entry invoice of the product in company 1.
    void anEntry(int id, const QDate &dia, double quantidade, const QString &status = "V")
    {
        // :pa1 fills both the issue date and the entry date, so one day places the invoice
        // whichever of the two is read.
        db().execute("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, "
                     "ID_TRANSPORTADORA, ID_USUARIO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, "
                     "HORA_ENTRADA_SAIDA, TIPO_OPERACAO, STATUS_NOTA) values (:pa0, 1, 1, "
                     "'1.102', 0, 0, :pa1, :pa1, '09:00:00', 'E', :pa2)",
                     {id, dia, status});
        // The item reuses the invoice's id as its own, which allows one item per invoice. At cost
        // 4 with no discount or surcharge, its value is four times the quantity.
        db().execute("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, "
                     "QUANTIDADE, PRECO_CUSTO, VALOR_DESCONTO, VALOR_ACRESCIMO) "
                     "values (:pa0, :pa0, :pa1, '1.102', :pa2, 4, 0, 0)",
                     {id, produto, quantidade});
    }

    void aSale(int id, const QDate &dia, double quantidade, const QString &validado = "S")
    {
        db().execute("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, "
                     "ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, VALIDADO, "
                     "ID_TRANSPORTADORA) values (:pa0, 1, 1, 1, 1, 1, '5.102', 0, 0, :pa1, "
                     "'10:00:00', :pa2, 0)",
                     {id, dia, validado});
        // Cost 4 and price 10 differ, so a value total shows which was used: 15 units come to 60
        // at cost and 150 at price.
        db().execute("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, "
                     "QUANTIDADE, PRECOCUSTO, PRECO, VALORDESCONTO, VALORACRESCIMO) "
                     "values (:pa0, :pa0, 1, :pa1, '5.102', :pa2, 4, 10, 0, 0)",
                     {id, produto, quantidade});
    }

    int produto = 0;
};

} // namespace

TEST(TurnoverWindows, AWindowOfCalendarMonthsEndsOnTheMonthsLastDay)
{
    // February has no day 31, so the start falls back to its last day: the 28th in 2023, the 29th
    // in leap year 2024.
    EXPECT_EQ(ProductTurnover::inicioJanela(QDate(2023, 3, 31), 1), QDate(2023, 2, 28));
    EXPECT_EQ(ProductTurnover::inicioJanela(QDate(2024, 3, 31), 1), QDate(2024, 2, 29));
    EXPECT_EQ(ProductTurnover::inicioJanela(QDate(2023, 3, 31), 5), QDate(2022, 10, 31));
    EXPECT_EQ(ProductTurnover::inicioJanela(QDate(2023, 7, 15), 2), QDate(2023, 5, 15));
    EXPECT_DOUBLE_EQ(ProductTurnover::percentual(15, 60), 25);
    // With no entries to divide by, the percentage is defined as 0.
    EXPECT_DOUBLE_EQ(ProductTurnover::percentual(15, 0), 0);
}

TEST_F(Turnover, SalesOverEntriesOfEachWindowAndTheChartShowsThem)
{
    // 31 March: the 30-day window starts on 28 February.
    anEntry(1, QDate(2023, 2, 28), 40);
    anEntry(2, QDate(2023, 3, 10), 20);
    anEntry(3, QDate(2023, 2, 27), 100);      // only from the 60-day window on
    anEntry(4, QDate(2023, 3, 15), 500, "E"); // an invoice not closed counts nowhere
    aSale(1, QDate(2023, 3, 20), 15);
    aSale(2, QDate(2023, 3, 21), 30, "N"); // a sale not validated counts nowhere

    QTabWidget abas;
    abas.addTab(new QWidget, "Dados");
    ProductTurnover giro(&abas, [&] {
        return ProductTurnover::Produto{produto, "7890001", "CAMISETA AZUL"};
    });
    // Replacing the clock before the calculation keeps the windows fixed whatever day the test
    // runs.
    giro.hoje = [] { return QDate(2023, 3, 31); };
    abas.resize(1366, 768);
    abas.show();
    clickTab(&abas, giro.tbsAnaliseGiroProduto);
    UserInput::clickOn(giro.tbsAnaliseGiroProduto->findChild<QPushButton *>("sbCalcularGiro"));
    EXPECT_EQ(messages->texts(), QStringList{"Calculo de Giro executado com sucesso !!!"});

    // A missing field yields a text that fails the comparison instead of a null pointer
    // dereference.
    auto texto = [&](const char *name) {
        auto *e = abas.findChild<QLineEdit *>(QString::fromLatin1(name));
        return e ? e->text() : QStringLiteral("(sem campo)");
    };
    // 40 + 20 = 60: the entry on 28 February counts because the window includes its first day,
    // while the one on the 27th is a day too early.
    EXPECT_EQ(texto("editEntradaQtd30d"), "60,00");
    EXPECT_EQ(texto("editEntradaValor30d"), "240,00");
    EXPECT_EQ(texto("editSaidaQtd30d"), "15,00");
    EXPECT_EQ(texto("editGiroQtd30d"), "25,00");
    // Sales are valued at cost here: 15 x 4 = 60 over 240 gives 25, where the price of 10 would
    // give 62,50.
    EXPECT_EQ(texto("editGiroValor30d"), "25,00");
    EXPECT_EQ(texto("editEntradaQtd60d"), "160,00");
    // The 60-day window adds the 100 units of 27 February, so 15 / 160 = 9.375, shown rounded as
    // 9,38. No row is older, so the 150-day figure is the same.
    EXPECT_EQ(texto("editGiroQtd60d"), "9,38");
    EXPECT_EQ(texto("editGiroQtd150d"), "9,38");

    clickTab(&abas, giro.tbsGiroGrafico);
    const auto &barras = giro.Chart1->bars();
    ASSERT_EQ(barras.size(), 5);
    EXPECT_EQ(barras[0].label, "30 dias");
    EXPECT_DOUBLE_EQ(barras[0].value, 25);
    EXPECT_EQ(barras[4].label, "150 dias");
    EXPECT_EQ(barras[0].color, QColor(Qt::darkBlue));
    EXPECT_EQ(giro.Chart1->title(),
              "\" Giro Produto : Cód.Barra = 7890001 Descrição = CAMISETA AZUL \"");
    abas.resize(kPageArea);
    abas.show();
    screenshotIfAsked(&abas, "turnover-chart");

    // Without entries in a window the turnover stays at zero; a new calculation starts over.
    db().execute("delete from NOTAFISCAL_ITEM");
    // The sales remain, so the sold quantity is still 15 while the percentage must drop from 25 to
    // 0 instead of keeping its previous value.
    giro.CalcularGiroProduto();
    EXPECT_EQ(texto("editSaidaQtd30d"), "15,00");
    EXPECT_EQ(texto("editGiroQtd30d"), "0,00");
}
