// A counter sale typed as a cashier types it: keys sent to the focused control, through the
// screen's own key handling (Enter moves on as Tab does and still reaches the box's handler).
#include "sales/SaleRecords.h"
#include "support/SalesFixture.h"
#include "support/ScriptedMessages.h"

#include "fiscal/invoicing/Configuracao_NFe_NFCe.h"
#include "platform/data/ClientDataSet.h"
#include "sales/NFCupom.h"
#include "screens/ConsultaProduto.h"
#include "support/LookupInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class ScannerSale : public SalesTest
{
protected:
    // A new sale to the consumer (customer 0) entered by its code and Enter.
    std::unique_ptr<TfNFCupom> saleToTheConsumer()
    {
        aCustomer({.id = 0, .nome = "CONSUMIDOR"});
        // The company as its setup leaves it (a regime) and the product as the registry saves
        // it (its tax situation): the line's CST follows them.
        db().execute("update EMPRESA set TIPO_REGIME = 'S', ALIQUOTA_ICMS = 18, ID_MUNICIPIO = "
                     "3550308 where ID = 1");
        db().execute("update PRODUTO set CST = '0102' where ID = :pa0", {m_product});
        auto form = openScreen();
        TConfiguracao_NFe_NFCe::GetInstance()->Configura_Emissor_Empresa(1);
        QApplication::setActiveWindow(form.get());
        QTest::keyClick(form.get(), Qt::Key_F1);
        EXPECT_EQ(saleRecords().cdsCupomFiscal->state(), DataSetState::Insert);
        // A new sale starts on customer 0 with the focus on its code: Enter looks it up.
        EXPECT_TRUE(form->DBEditIDCliente->hasFocus());
        EXPECT_EQ(form->DBEditIDCliente->text(), "0");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(form->EditNomeCliente->text(), "CONSUMIDOR") << messages->texts().join("|").toStdString();
        return form;
    }

    int lines()
    {
        return scalar("select count(*) from CUPOMITEM where IDCUPOM = :pa0",
                      {saleRecords().cdsCupomFiscal->fieldByName("IDCUPOM")->asInteger()})
            .toInt();
    }
};

// The scanner types the barcode and Enter: the line takes the product's price, the focus goes
// to the quantity with its value chosen, so the typed 2 replaces the 1, and "Gravar Item"
// writes the line.
TEST_F(ScannerSale, ABarcodeAndEnterMakeALineOfTheConsumersSale)
{
    auto form = saleToTheConsumer();
    form->EdtCodigoBarra->setFocus();
    QTest::keyClicks(form->EdtCodigoBarra, "7890000000017");
    QTest::keyClick(form->EdtCodigoBarra, Qt::Key_Return);
    EXPECT_EQ(form->editItemValorItem->text(), "50,00") << messages->texts().join("|").toStdString();
    EXPECT_TRUE(form->editItemQuantidade->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), "2");
    EXPECT_EQ(form->editItemQuantidade->text(), "2");
    QTest::mouseClick(form->btGravarItem, Qt::LeftButton);
    ASSERT_EQ(lines(), 1) << messages->texts().join("|").toStdString();
    EXPECT_DOUBLE_EQ(scalar("select QUANTIDADE * PRECO from CUPOMITEM").toDouble(), 100.0); // 2 x 50,00
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("|").toStdString();
}

// The "..." look-up puts the chosen product's barcode into the box; the cashier's Enter there
// fills the line (price and NCM included), and the line is written without complaint.
TEST_F(ScannerSale, TheProductLookupFillsTheBarcodeAndEnterFillsTheLine)
{
    auto form = saleToTheConsumer();
    onDialog = [](QDialog *d) {
        if (auto *c = qobject_cast<TfConsultaProduto *>(d))
            return UserInput::searchAndPick(c, "CAMISETA");
        return -1;
    };
    QTest::mouseClick(form->bbLocalizaProduto, Qt::LeftButton);
    EXPECT_EQ(form->EdtCodigoBarra->text(), "7890000000017");
    ASSERT_TRUE(form->EdtCodigoBarra->hasFocus());
    QTest::keyClick(form->EdtCodigoBarra, Qt::Key_Return);
    EXPECT_EQ(form->editItemValorItem->text(), "50,00");
    QTest::mouseClick(form->btGravarItem, Qt::LeftButton);
    EXPECT_EQ(lines(), 1) << messages->texts().join("|").toStdString();
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("|").toStdString();
}

} // namespace
