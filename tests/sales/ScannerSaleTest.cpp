// A counter sale typed as a cashier types it: keys sent to the focused control, through the
// screen's own key handling (Enter moves on as Tab does and still reaches the box's handler).
#include "core/SaleRecords.h"
#include "data/DMServer.h"
#include "support/SalesFixture.h"
#include "support/ScriptedMessages.h"

#include "core/Configuracao_NFe_NFCe.h"
#include "platform/data/ClientDataSet.h"
#include "sales/NFCupom.h"
#include "screens/ConsultaProduto.h"
#include "data/ReferenceLookups.h"
#include "platform/ui/LookupCombo.h"
#include "sales/closing/NFCupomEfetuaPagamento.h"
#include "support/LookupInput.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QLabel>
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

    // Another product of the shop: its barcode, its price, a hundred in stock.
    void aProduct(const QString &codbar, const QString &descricao, double preco)
    {
        const int id = DMServer->GenID("Produto");
        db().execute("insert into PRODUTO (ID, CODBAR, DESCRICAOECF, DESCRICAOLONGA, ID_PRODUTOSETOR, "
                     "ID_PRODUTOSUBSETOR, ID_NCM_SH, ID_PRODUTO_MARCA, ID_ICMS, ID_ESTACAO, "
                     "ID_TIPOPRODUTO, ID_CFOP, ATIVO, SERVICO, PRVENDA, CST, ID_UNIDADEMEDIDA) values "
                     "(:pa0, :pa1, :pa2, :pa2, 1, 1, 1, 1, 1, 0, 1, '5.102', 'S', 'N', :pa3, '0102', 59)",
                     {id, codbar, descricao, preco});
        db().execute("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, "
                     "PRVENDA, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) values (1, :pa0, 100, 1, 2, "
                     ":pa1, 1, 1, 'S')",
                     {id, preco});
    }

    // The lines of the sale on the screen as "quantity x price = total", in their order.
    QStringList saleLines()
    {
        QStringList out;
        auto q = db().query("select QUANTIDADE, PRECO, VALORTOTAL from CUPOMITEM where IDCUPOM = :pa0 "
                            "order by ID",
                            {saleRecords().cdsCupomFiscal->fieldByName("IDCUPOM")->asInteger()});
        while (q.next())
            out << QStringLiteral("%1 x %2 = %3")
                       .arg(q.value(0).toDouble())
                       .arg(q.value(1).toDouble(), 0, 'f', 2)
                       .arg(q.value(2).toDouble(), 0, 'f', 2);
        return out;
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

namespace {

// A cashier with a scanner and no mouse: each item is its scan and one key (Enter in the
// quantity the scan leads to, or Insert, the key the barcode box's hint names), a quantity is
// typed over the proposed one or, as the hint says, typed into the barcode box before the scan
// and taken with Insert; F12 opens the payment, where the type is typed, Enter takes the
// proposed value, the typed one replaces it, Enter confirms on "Sim" and on the change shown.
TEST_F(ScannerSale, ThreeScannedItemsAndTheirPaymentCloseTheSaleWithTheKeyboardAlone)
{
    aProduct("7890000000024", "MEIA", 12.90);
    aProduct("7890000000031", "LENCO", 4.35);
    setting("UTILIZA_CAIXA_TESOURARIA", "N");
    setting("VENDA_A_VISTA_ID_PLANO_CONTA", 11);
    setting("VENDA_A_PRAZO_ID_PLANO_CONTA", 12);
    db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO, "
                 "VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA) "
                 "values (101, 'DINHEIRO', 1, 1, 'N', 'N', 'S', 'N', 'N')");
    referenceLookups().cdsTipoPagamento->close();
    auto form = saleToTheConsumer();
    // From the customer's code Enter walks the header to the barcode box.
    for (int i = 0; i < 8 && !form->EdtCodigoBarra->hasFocus(); ++i)
        UserInput::pressHere(Qt::Key_Return);
    ASSERT_TRUE(form->EdtCodigoBarra->hasFocus()) << messages->texts().join("|").toStdString();

    // One item: the scan and Enter.
    UserInput::scanHere("7890000000017");
    ASSERT_TRUE(form->editItemQuantidade->hasFocus()) << messages->texts().join("|").toStdString();
    EXPECT_EQ(form->editItemQuantidade->selectedText(), "1,0000");
    UserInput::pressHere(Qt::Key_Return);
    EXPECT_TRUE(form->EdtCodigoBarra->hasFocus());
    // Three of the next: the quantity typed over the proposed one, then Enter.
    UserInput::scanHere("7890000000024");
    UserInput::typeKeys(QApplication::focusWidget(), "3");
    UserInput::pressHere(Qt::Key_Return);
    // Two of the last, typed into the barcode box and taken with Insert before the scan; Insert
    // records it.
    ASSERT_TRUE(form->EdtCodigoBarra->hasFocus());
    UserInput::typeKeys(form->EdtCodigoBarra, "2");
    UserInput::pressHere(Qt::Key_Insert);
    EXPECT_EQ(form->EdtCodigoBarra->text(), "");
    UserInput::scanHere("7890000000031");
    EXPECT_EQ(form->editItemQuantidade->text(), "2,0000");
    UserInput::pressHere(Qt::Key_Insert);
    EXPECT_TRUE(form->EdtCodigoBarra->hasFocus());
    // 1 x 50,00 + 3 x 12,90 + 2 x 4,35 = 50,00 + 38,70 + 8,70 = 97,40
    EXPECT_EQ(saleLines(), (QStringList{"1 x 50.00 = 50.00", "3 x 12.90 = 38.70", "2 x 4.35 = 8.70"}))
        << messages->texts().join("|").toStdString();
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("|").toStdString();
    screenshotIfAsked(form.get(), "venda-tres-itens");

    QString proposto, pergunta;
    onDialog = [&](QDialog *d) {
        auto *p = qobject_cast<TfNFCupomEfetuaPagamento *>(d);
        if (!p)
            return -1;
        UserInput::showWindow(p);
        EXPECT_TRUE(p->ComboTipoPagamento->hasFocus());
        UserInput::typeKeys(p->ComboTipoPagamento, "DIN");
        UserInput::pressHere(Qt::Key_Return);
        EXPECT_TRUE(p->EditValorPago->hasFocus());
        proposto = p->EditValorPago->text();
        UserInput::typeKeys(p->EditValorPago, "100,00");
        UserInput::pressHere(Qt::Key_Return);
        pergunta = p->PanelPergunta->isVisible() && p->botaoSim->hasFocus() ? p->LabelPergunta->text() : QString();
        screenshotIfAsked(p, "pagamento-pergunta");
        UserInput::pressHere(Qt::Key_Return); // "Sim"
        // 100,00 - 97,40 = 2,60 of change, shown before the dialog closes.
        EXPECT_EQ(p->LTroco->text(), "2,60");
        if (p->isVisible())
            UserInput::pressHere(Qt::Key_Return); // "Finalizar e Fechar"
        return p->result();
    };
    UserInput::pressHere(Qt::Key_F12);
    EXPECT_EQ(proposto, "97,40");
    EXPECT_EQ(pergunta, "Confirma forma de pagamento e valor?");
    const QVariant id = saleRecords().cdsCupomFiscal->fieldByName("IDCUPOM")->asInteger();
    EXPECT_EQ(scalar("select VALIDADO from CUPOMFISCAL where IDCUPOM = :pa0", {id}).toString(), "S")
        << messages->texts().join("|").toStdString();
    EXPECT_DOUBLE_EQ(scalar("select TOTALLIQUIDO from CUPOMFISCAL where IDCUPOM = :pa0", {id}).toDouble(), 97.40);
    EXPECT_DOUBLE_EQ(scalar("select TROCO from CUPOMFISCAL where IDCUPOM = :pa0", {id}).toDouble(), 2.60);
    EXPECT_DOUBLE_EQ(scalar("select sum(VALOR) from CUPOMPAGAMENTO where IDCUPOM = :pa0", {id}).toDouble(), 100);
    EXPECT_TRUE(dialogTexts.contains("CUPOM GRAVADO E FECHADO COM SUCESSO !!!"));
}

// A code that does not fit the barcode box is refused whole, and the next scan replaces it; a
// code not found stays for the next scan to replace too (it never joins it).
TEST_F(ScannerSale, ABarcodeTooLongOrNotFoundIsReplacedByTheNextScan)
{
    auto form = saleToTheConsumer();
    form->EdtCodigoBarra->setFocus();
    UserInput::scanHere("789000000001712345");
    EXPECT_EQ(form->EdtCodigoBarra->text(), "789000000001712345");
    EXPECT_TRUE(messages->contains("Atenção...\nO código de barra \"789000000001712345\" tem 18 "
                                   "caracteres; este campo aceita no máximo 14.\nO código não foi usado."))
        << messages->texts().join("|").toStdString();
    EXPECT_EQ(form->editItemValorItem->text(), "0,00");
    EXPECT_TRUE(form->EdtCodigoBarra->hasFocus());
    EXPECT_EQ(form->EdtCodigoBarra->selectedText(), form->EdtCodigoBarra->text());
    UserInput::scanHere("7890000000099");
    EXPECT_TRUE(messages->contains("Atenção...\nCódigo de barra não encontrado."));
    EXPECT_TRUE(form->EdtCodigoBarra->hasFocus());
    UserInput::scanHere("7890000000017");
    EXPECT_EQ(form->editItemValorItem->text(), "50,00") << form->EdtCodigoBarra->text().toStdString();
    EXPECT_TRUE(form->editItemQuantidade->hasFocus());
}

} // namespace
