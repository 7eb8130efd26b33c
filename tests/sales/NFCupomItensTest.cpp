/*
 * Drives the sale screen's item panel the way a seller does and checks the rows it leaves in the
 * database. A test first sets the company's regime, the products and the settings, then opens a
 * sale whose header is already written. From there a barcode read fills the panel, values typed in
 * its boxes adjust the line, and the save button writes it to CUPOMITEM. Results are read back by
 * SQL for the sale that is current in the shared cdsCupomFiscal dataset. Messages pile up across
 * steps, so they are cleared before a step whose own message matters.
 */
#include "support/SalesFixture.h"

#include "data/ReferenceLookups.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DelayedWait.h"
#include "platform/ui/Handlers.h"
#include "sales/NFCupom.h"
#include "core/SaleRecords.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Fixture for the item panel. Its readers take the sale from the shared dataset and not from a
// form, so they follow whichever sale was opened last.
class NFCupomItens : public SalesTest
{
protected:
    // Filled with designated initializers: a test names only the values it is about. The defaults
    // (stock 100, cost 25) keep a plain product clear of the zero-stock and zero-cost refusals.
    struct Produto
    {
        QString codbar;
        double preco = 50;
        double estoque = 100;
        double custo = 25;
        double compra = 20;
        double redBase = 0;
        double descontoComercial = 0, avista = 0, aprazo = 0;
    };
    // Creates an active product that is not a service, with CFOP 5.102, CST 0102 and NCM row 1,
    // and returns its generated id. Tests rely on these fixed values: the DIFAL rates are set for
    // NCM row 1, and the adjust menus are expected to bring 5.102 back.
    int aProduct(const Produto &p)
    {
        const int id = DMServer_GenProduto();
        db().execute("insert into PRODUTO (ID, CODBAR, DESCRICAOECF, DESCRICAOLONGA, ID_PRODUTOSETOR, "
                     "ID_PRODUTOSUBSETOR, ID_NCM_SH, ID_PRODUTO_MARCA, ID_ICMS, ID_ESTACAO, ID_TIPOPRODUTO, "
                     "ID_CFOP, ATIVO, SERVICO, PRVENDA, ID_UNIDADEMEDIDA, CST, RED_BASE_CALC_ICMS, "
                     "DESCONTO_COMERCIAL, VALOR_DESC_COMERCIAL_AVISTA, VALOR_DESC_COMERCIAL_APRAZO) "
                     "values (:pa0, :pa1, :pa2, :pa2, 1, 1, 1, 1, 1, 0, 1, '5.102', 'S', 'N', :pa3, 59, "
                     "'0102', :pa4, :pa5, :pa6, :pa7)",
                     {id, p.codbar, QStringLiteral("PRODUTO ") + p.codbar, p.preco, p.redBase,
                      p.descontoComercial, p.avista, p.aprazo});
        // The same price goes to the product and to its stock row for company 1. Stock and cost
        // exist only in this row.
        db().execute("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, "
                     "PRVENDA, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) values (1, :pa0, :pa1, :pa2, "
                     ":pa3, :pa4, 1, 1, 'S')",
                     {id, p.estoque, p.compra, p.custo, p.preco});
        return id;
    }
    int DMServer_GenProduto() { return scalar("select gen_id(GEN_PRODUTO_ID, 1) from rdb$database").toInt(); }

    // A promotion of the product in force now for the payment forms of group 0.
    void aPromotion(int id, int produto, const QString &tratamento, const QString &tipo, double valor)
    {
        // From yesterday to tomorrow, so the promotion is in force whatever the hour at which the
        // test runs.
        const QDateTime agora = QDateTime::currentDateTime();
        // The type is bound before the treatment, the reverse of the order of this method's
        // parameters. Both are short strings, so swapping them would raise no error here and would
        // only give wrong discounts.
        db().execute("insert into PROMOCAO (ID, NOME_PROMOCAO, PRECO_FIXO, ID_PRODUTO, ID_PRODUTO_MARCA, "
                     "ID_PRODUTO_SETOR, ID_PRODUTO_SUBSETOR, ID_PRODUTO_ESTACAO, DT_INICIO_PROMO, "
                     "DT_FIM_PROMO, TIPO_APLICACAO_VLTX, COMO_TRATAR_PROMO, DATA_ALT) values (:pa0, "
                     "'PROMO', 'N', :pa1, 0, 0, 0, 0, :pa2, :pa3, :pa4, :pa5, current_timestamp)",
                     {id, produto, agora.addDays(-1), agora.addDays(1), tipo, tratamento});
        db().execute("insert into PROMOCAO_ITEM (ID_PROMOCAO, ID_PRODUTO) values (:pa0, :pa1)", {id, produto});
        db().execute("insert into PROMOCAO_EMPRESA (ID_PROMOCAO, ID_EMPRESA) values (:pa0, 1)", {id});
        db().execute("insert into PROMOCAO_PRECO (ID_PROMOCAO, ID_FORMAPAGAMENTO_GRUPO, VALOR_TAXA_PROMO, "
                     "DATA_ALT) values (:pa0, 0, :pa1, current_timestamp)",
                     {id, valor});
    }

    // Sets the rates together with the regime (ICMS 18 %, PIS 0,65 %, COFINS 3 %), which the
    // expected taxes are worked out from. Tests call it before opening the sale, since the issuer
    // is configured for company 1 while the sale is being opened.
    void regime(const QString &r)
    {
        db().execute("update EMPRESA set TIPO_REGIME = :pa0, ALIQUOTA_ICMS = 18, ALIQUOTA_PIS = 0.65, "
                     "ALIQUOTA_COFINS = 3, ID_MUNICIPIO = 3550308 where ID = 1",
                     {r});
    }

    // A new sale of the customer, the header written once.
    std::unique_ptr<TfNFCupom> aSaleOf(const Customer &c)
    {
        // The customer has to exist before its id is typed into the new sale.
        aCustomer(c);
        auto form = openScreen();
        TConfiguracao_NFe_NFCe::GetInstance()->Configura_Emissor_Empresa(1);
        press(*form, Qt::Key_F1);
        UserInput::scan(form->DBEditIDCliente, QString::number(c.id));
        // The item panel writes the header itself before its first line.
        form->GravarTotaisCupom();
        // The caller owns the screen, which closes when the pointer goes out of scope; tests with
        // several sales open one per round.
        return form;
    }

    void scan(TfNFCupom &form, const QString &codbar) { UserInput::scan(form.EdtCodigoBarra, codbar); }
    void save(TfNFCupom &form) { UserInput::clickOn(form.btGravarItem); }
    // A key pressed where the screen's focus is, as the seller presses it.
    static void press(TfNFCupom &form, Qt::Key key)
    {
        // Without a focused widget, or with one that is hidden, the key goes to the form itself.
        QWidget *foco = form.focusWidget();
        UserInput::press(foco && foco->isVisible() ? foco : &form, key);
    }
    // Typed and left with Tab, which runs the box's own handler on leaving.
    void type(QLineEdit *edit, const QString &text) { UserInput::typeAndLeave(edit, text); }

    // Reads the dataset's current record, so it is valid only while a sale is open there.
    int saleId() { return saleRecords().cdsCupomFiscal->fieldByName("IDCUPOM")->asInteger(); }
    QVariant line(int n, const QString &column)
    {
        // A column name cannot be a bound parameter, so it is put into the text; the sale and the
        // line number are bound.
        return scalar(QStringLiteral("select %1 from CUPOMITEM where IDCUPOM = :pa0 and ID = :pa1").arg(column),
                      {saleId(), n});
    }
    int lines() { return scalar("select count(*) from CUPOMITEM where IDCUPOM = :pa0", {saleId()}).toInt(); }
};

// Each promotion treatment, a VIP class by product and a flat one, and the commercial discount
// only above its quantity: the line's discount per unit comes out of the barcode read.
TEST_F(NFCupomItens, ABarcodeReadBecomesALineWithItsPromotionVipAndCommercialDiscounts)
{
    regime("S");
    // At a price of 50,00: "D" with "P" 10 takes 10 %, 5,00; "D" with "V" 42 sets the price, 50 -
    // 42 = 8,00. "A" with "P" 10 comes on top of the payment form's 10 %, one after the other: 50
    // to 45, then 4,50 more, 9,50 in all and not 10,00. "A" with "V" 45 gives 5,00.
    struct Caso
    {
        const char *como, *tipo;
        double valor, descontoForma, descontoUnidade;
    };
    // Price 50,00. Treatment "D" replaces everything; any other adds a rate to what is there
    // or sets the price.
    const Caso casos[] = {{"D", "P", 10, 0, 5.00},
                          {"D", "V", 42, 0, 8.00},
                          {"A", "P", 10, 10, 9.50},
                          {"A", "V", 45, 0, 5.00}};
    auto form = aSaleOf({});
    int n = 0;
    for (const Caso &c : casos) {
        // One counter serves as promotion id, last digit of the barcode and number of the saved
        // line, so each case must save exactly one line for the later reads to match.
        ++n;
        const QString barra = QStringLiteral("78900000001%1").arg(n);
        aPromotion(n, aProduct({.codbar = barra}), c.como, c.tipo, c.valor);
        // Written in every round, so the 10 % of the third case does not carry over into the
        // fourth. The payment forms are then selected again for the lookup dataset to hold the new
        // rate.
        db().execute("update FORMAPAGAMENTO set DESCONTO = :pa0 where ID = 1", {c.descontoForma});
        referenceLookups().SelectFormaPagamento(QString());
        scan(*form, barra);
        EXPECT_NEAR(form->numero(form->editValorDesconto), c.descontoUnidade, 1e-9) << n;
        save(*form);
        EXPECT_DOUBLE_EQ(line(n, "VALORDESCONTO").toDouble(), c.descontoUnidade) << n;
        EXPECT_DOUBLE_EQ(line(n, "VALORTOTAL").toDouble(), 50 - c.descontoUnidade) << n;
    }
    EXPECT_EQ(lines(), 4) << messages->texts().join("|").toStdString();
    // After a save the panel is back to inserting with an empty barcode box, ready for the next
    // read.
    EXPECT_EQ(form->sInserirAlterarItem, "I");
    EXPECT_TRUE(form->EdtCodigoBarra->text().isEmpty());
    UserInput::clickTab(form->PaginaExtra, form->tshCadastroExtra);
    QApplication::processEvents();
    screenshotIfAsked(form.get(), "nfcupom_itens");
}

// The texts of the message windows shown while it lives.
class ShownWaitWindows : public QObject
{
public:
    // Installed on the application, the filter sees the events of every object in it, so it
    // catches windows that the test holds no pointer to. The destructor takes it off again, which
    // limits the record to the enclosing block.
    ShownWaitWindows() { qApp->installEventFilter(this); }
    ~ShownWaitWindows() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window is known by its object name, and its text is taken at the moment it is shown,
        // because it may be gone by the time the test looks.
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("frmMensagem"))
            if (auto *label = watched->findChild<QLabel *>(QStringLiteral("lblMensagem")))
                texts << label->text();
        // False lets the event go on to its receiver; the filter only watches.
        return false;
    }
    QStringList texts;
};

// A scan and a line's write are usually done before a window could paint: the wait windows
// show only when a step lasts past the delay, and go with the step.
TEST_F(NFCupomItens, TheWaitWindowsShowOnlyForASlowScanOrWrite)
{
    regime("S");
    aProduct({.codbar = "7890000000900"});
    auto form = aSaleOf({});
    qint64 agora = 0;
    qint64 passo = 0;
    // Each reading of the clock moves it on by the current step. With a step of 0 time stands
    // still and no wait can grow long; with 400 every reading is 400 later than the one before,
    // which is enough to pass the delay without really waiting.
    DelayedWait::clock = [&] { return agora += passo; };
    struct Relogio
    {
        // The clock holds references to two locals of this test. This guard is declared after them
        // and so destroyed first, which puts the clock back before they are gone.
        ~Relogio() { DelayedWait::clock = nullptr; }
    } relogio;

    {
        ShownWaitWindows janelas;
        scan(*form, "7890000000900");
        save(*form);
        EXPECT_TRUE(janelas.texts.isEmpty()) << janelas.texts.join("|").toStdString();
    }
    passo = 400;
    {
        ShownWaitWindows janelas;
        scan(*form, "7890000000900");
        save(*form);
        // The exact list also fixes the order and the number: one window for the scan, then one
        // for the write.
        EXPECT_EQ(janelas.texts, (QStringList{"Pesquisando código de barra...",
                                              "Validando dados da Nota Fiscal..."}));
    }
    EXPECT_EQ(lines(), 2) << messages->texts().join("|").toStdString();
    // Windows that were shown must also have gone; a hidden one may still exist among the
    // top-level widgets.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QLatin1String("frmMensagem") && w->isVisible());
}

// Class 20 discounts by product: 12 % of 50,00 is 6,00 for the product listed, and 0 for the other
// one, which has no row. Class 21 is flat: 8 % of 50,00 is 4,00 on a product without a row of its
// own.
TEST_F(NFCupomItens, VipClassesGiveTheirDiscountByProductOrFlat)
{
    regime("S");
    const int camisa = aProduct({.codbar = "7890000000100"});
    aProduct({.codbar = "7890000000101"});
    db().execute("insert into DESCONTO_VIP (ID, DESCRICAO, ATIVO, DATA_ALT, DESCONTO, DESCONTO_POR_PRODUTO) "
                 "values (20, 'OURO', 'S', current_date, 0, 'S')");
    db().execute("insert into DESCONTO_VIP (ID, DESCRICAO, ATIVO, DATA_ALT, DESCONTO, DESCONTO_POR_PRODUTO) "
                 "values (21, 'PRATA', 'S', current_date, 8, 'N')");
    db().execute("insert into PRODUTO_DESCONTO_VIP (ID_PRODUTO, ID_DESCONTO_VIP, DESCONTO) values (:pa0, 20, 12)",
                 {camisa});
    for (const auto &[classe, barra, esperado] :
         {std::tuple{20, "7890000000100", 6.0}, std::tuple{20, "7890000000101", 0.0},
          std::tuple{21, "7890000000101", 4.0}}) {
        // Class 21 comes once and class 20 twice, so customer 50 is written again in the second
        // round; matching on the key turns that into an update instead of a duplicate.
        db().execute("update or insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, ID_MUNICIPIO, "
                     "ID_VENDEDOR, PF_PJ, UF, ATIVO, VIP, ID_DESCONTO_VIP, ID_MUNICIPIO_COBR, "
                     "ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_PAIS) values "
                     "(:pa0, 1, 1, 'VIP', 3550308, 1, 'F', 'SP', 'S', 'S', :pa1, -1, -1, 0, 0, 0, 1) "
                     "matching (ID, ID_EMPRESA)",
                     {30 + classe, classe});
        auto form = openScreen();
        TConfiguracao_NFe_NFCe::GetInstance()->Configura_Emissor_Empresa(1);
        press(*form, Qt::Key_F1);
        UserInput::scan(form->DBEditIDCliente, QString::number(30 + classe));
        // The discount is checked as soon as the barcode is read; no line is saved in this test.
        scan(*form, barra);
        EXPECT_NEAR(form->numero(form->editValorDesconto), esperado, 1e-9) << classe << barra;
        press(*form, Qt::Key_F5);
    }
}

// The limit itself does not count: 10 units get nothing, 10,0001 get 5 % of 50,00, which is 2,50
// per unit. The rate used is the cash one, 5, and not the 7 of the sale on credit.
TEST_F(NFCupomItens, TheCommercialDiscountStartsAboveItsQuantityForCustomersWithoutVip)
{
    regime("S");
    aProduct({.codbar = "7890000000200", .descontoComercial = 10, .avista = 5, .aprazo = 7});
    auto form = aSaleOf({});
    for (const auto &[quantidade, desconto] : {std::pair{"10", 0.0}, std::pair{"10,0001", 2.5}}) {
        messages->clear();
        scan(*form, "7890000000200");
        type(form->editItemQuantidade, quantidade);
        EXPECT_NEAR(form->numero(form->editValorDesconto), desconto, 1e-9) << quantidade;
        EXPECT_EQ(messages->contains("O item possui desconto especial para esta quantidade!"), desconto > 0);
        // The total shows the commercial discount from the next value exit on.
        type(form->editItemValorItem, form->editItemValorItem->text());
        save(*form);
    }
    EXPECT_DOUBLE_EQ(line(1, "VALORDESCONTO").toDouble(), 0);
    // The row holds the discount of the whole line, while the box showed it per unit: 10,0001 x
    // 2,50 = 25,00025, kept as 25,00.
    EXPECT_DOUBLE_EQ(line(2, "VALORDESCONTO").toDouble(), 25.00);
    EXPECT_DOUBLE_EQ(line(2, "TAXADESCONTO").toDouble(), 5.00);
    EXPECT_DOUBLE_EQ(line(2, "QUANTIDADE").toDouble(), 10.0001);
}

// The regime chooses the line's CST; the line keeps the ICMS its document carries for it. The
// product's "0102" under the Simples Nacional is taxed in the single collection: no ICMS. Read
// by a normal regime it is CST 10, and "P" writes 900, read as CST 00: 18 % of the whole
// 100,00, neither situation having a reduction.
TEST_F(NFCupomItens, TheRegimeChoosesTheCstAndTheIcmsOfTheLine)
{
    struct Caso
    {
        const char *regime;
        bool estrangeiro;
        const char *cst;
        double base, icms, pis;
    };
    const Caso casos[] = {{"P", false, "900", 100, 18.00, 0.65},
                          {"S", false, "0102", 0, 0, 0.65},
                          {"R", false, "0102", 100, 18.00, 0.65},
                          {"S", true, "300", 0, 0, 0}};
    db().execute("update CFOP set INCIDE_PIS_CONFIS = 'S' where ID in ('5.102', '7.102')");
    aProduct({.codbar = "7890000000300", .preco = 100, .redBase = 61.11});
    int cliente = 40;
    for (const Caso &c : casos) {
        // The regime goes in before the sale is opened, so that the issuer is configured with the
        // regime of this round.
        regime(c.regime);
        auto form = aSaleOf({.id = ++cliente, .uf = c.estrangeiro ? "EX" : "SP"});
        scan(*form, "7890000000300");
        save(*form);
        const std::string caso = std::string(c.regime) + (c.estrangeiro ? " EX" : "");
        EXPECT_EQ(line(1, "CST").toString().trimmed(), c.cst) << caso;
        EXPECT_DOUBLE_EQ(line(1, "BASE_ICMS").toDouble(), c.base) << caso;
        EXPECT_DOUBLE_EQ(line(1, "VALOR_ICMS").toDouble(), c.icms) << caso;
        // PIS is 0,65 % of the 100,00 under each regime for the customer in SP, and 0 for the
        // foreign one.
        EXPECT_DOUBLE_EQ(line(1, "VALOR_PIS").toDouble(), c.pis) << caso;
        // The line still records the product's reduction of 61,11, although the base above was not
        // reduced by it.
        EXPECT_DOUBLE_EQ(line(1, "RED_BASE_CALC_ICMS").toDouble(), 61.11) << caso;
        EXPECT_EQ(line(1, "NCM").toString().trimmed(), "61091000") << caso;
        press(*form, Qt::Key_F5);
    }
}

// Where the company lets the line's taxes be typed, a CST or IPI CST left empty reads as 0
// in the digits of the company's regime, and the line keeps it.
TEST_F(NFCupomItens, AnEmptyCstOrIpiCstLeftReadsAsZero)
{
    setting("PERMITE_EDITAR_IMPOSTO_NF", "S");
    aProduct({.codbar = "7890000000600"});
    int cliente = 60;
    // Four zeros under the Simples Nacional, three under the normal regime.
    for (const auto &[r, zero] : {std::pair{"S", "0000"}, std::pair{"R", "000"}}) {
        regime(r);
        auto form = aSaleOf({.id = ++cliente});
        scan(*form, "7890000000600");
        // Leaving the box is what fills in the zeros, so the text has to be cleared and left with
        // Tab; the row is checked after the save to show that they are stored as well.
        type(form->edtItemCST_IPI, "");
        EXPECT_EQ(form->edtItemCST_IPI->text(), zero) << r;
        type(form->editItemCST, "");
        EXPECT_EQ(form->editItemCST->text(), zero) << r;
        save(*form);
        EXPECT_EQ(line(1, "CST_IPI").toString().trimmed(), zero) << r;
        EXPECT_EQ(line(1, "CST").toString().trimmed(), zero) << r;
        press(*form, Qt::Key_F5);
    }
}

// A sale under a CFOP of credit on fixed assets carries no goods: its line keeps the ICMS
// credited, the typed total under the Simples Nacional, and the sale's total ICMS is that
// credit once the sale's taxes are worked out again.
TEST_F(NFCupomItens, ALineOfCreditOnFixedAssetsKeepsItsIcms)
{
    regime("S");
    // No condition here: every CFOP is marked, so it does not matter which one the sale picks.
    db().execute("update CFOP set CFOP_CREDITO_ATIVO_IMOB = 'S'");
    aProduct({.codbar = "7890000000301", .preco = 100});
    auto form = aSaleOf({.id = 41});
    scan(*form, "7890000000301");
    save(*form);
    ASSERT_EQ(lines(), 1) << messages->texts().join('\n').toStdString();
    // The 100,00 typed as the product's price ends up as ICMS, and the price of the line is 0.
    EXPECT_DOUBLE_EQ(line(1, "PRECO").toDouble(), 0);
    EXPECT_DOUBLE_EQ(line(1, "VALOR_ICMS").toDouble(), 100);
    // Works the taxes out a second time: the credit must come through this unchanged and reach the
    // header's total.
    form->GravarTotaisCupom();
    EXPECT_DOUBLE_EQ(line(1, "VALOR_ICMS").toDouble(), 100);
    EXPECT_DOUBLE_EQ(saleRecords().cdsCupomFiscal->fieldByName("TOTICMS")->asFloat(), 100);
}

// Three units at 40,00 make 120,00. A typed 90,00 is 30,00 less, a discount of 10,00 per unit;
// 150,00 is 30,00 more, a surcharge of 10,00 per unit.
TEST_F(NFCupomItens, ATypedTotalBecomesADiscountOrSurchargePerUnit)
{
    regime("S");
    aProduct({.codbar = "7890000000400", .preco = 40});
    auto form = aSaleOf({});
    for (const auto &[total, desconto, acrescimo] :
         {std::tuple{"90", 10.0, 0.0}, std::tuple{"150", 0.0, 10.0}}) {
        scan(*form, "7890000000400");
        // The quantity goes in before the total, because the difference is divided by it.
        type(form->editItemQuantidade, "3");
        type(form->editItemValorTotal, total);
        EXPECT_DOUBLE_EQ(form->numero(form->editValorDesconto), desconto) << total;
        EXPECT_DOUBLE_EQ(form->numero(form->editValorAcrescimo), acrescimo) << total;
        save(*form);
    }
    // Stored for the whole line, 3 x 10,00; the rate is 10,00 on 40,00, 25 %.
    EXPECT_DOUBLE_EQ(line(1, "VALORDESCONTO").toDouble(), 30.00);
    EXPECT_DOUBLE_EQ(line(1, "TAXADESCONTO").toDouble(), 25.00);
    EXPECT_DOUBLE_EQ(line(1, "VALORTOTAL").toDouble(), 90.00);
    EXPECT_DOUBLE_EQ(line(2, "VALORACRESCIMO").toDouble(), 30.00);
    EXPECT_DOUBLE_EQ(line(2, "VALORTOTAL").toDouble(), 150.00);
    // The header carries the lines' sums.
    EXPECT_DOUBLE_EQ(scalar("select TOTALBRUTO from CUPOMFISCAL where IDCUPOM = :pa0", {saleId()}).toDouble(), 240);
}

TEST_F(NFCupomItens, EntryRefusalsStopTheLine)
{
    regime("S");
    aProduct({.codbar = "7890000000500", .estoque = 0});
    aProduct({.codbar = "7890000000501", .custo = 0});
    // This barcode is the fixture's own product, here turned into a service.
    db().execute("update PRODUTO set SERVICO = 'S' where CODBAR = '7890000000017'");
    auto form = aSaleOf({});
    struct Caso
    {
        const char *barra, *mensagem;
    };
    for (const Caso &c : {Caso{"999", "Código de barra não encontrado."},
                          Caso{"7890000000017", "O código de barra está definido como \"SERVIÇO\"."},
                          Caso{"7890000000500", "Não é permitido a venda com o Estoque Zero ( 0 )."}}) {
        messages->clear();
        scan(*form, c.barra);
        EXPECT_TRUE(messages->contains(c.mensagem)) << c.barra << messages->texts().join("|").toStdString();
    }
    // Selling at zero stock when allowed: the warning, and the line goes in.
    setting("VENDER_COM_ESTOQUE_ZERO", "S");
    // The stock warning is looked for among the dialog texts, not among the messages, so it has a
    // list of its own to clear.
    dialogTexts.clear();
    scan(*form, "7890000000500");
    EXPECT_TRUE(dialogTexts.join('|').contains("AVISO - ESTOQUE DO PRODUTO BARRA:(7890000000500) É MENOR QUE ZERO"));
    // A zero cost fills the line with a warning but is not saved.
    messages->clear();
    scan(*form, "7890000000501");
    EXPECT_TRUE(messages->contains("Não é permitido a venda com o Preço de Custo Zero ( 0 )."));
    messages->clear();
    // The same message is expected twice, once from the read and once from the save. Clearing in
    // between proves that the save refuses by itself.
    save(*form);
    EXPECT_TRUE(messages->contains("Não é permitido a venda com o Preço de Custo Zero ( 0 )."));
    EXPECT_EQ(lines(), 0);
    // A closed sale takes no barcode.
    db().execute("update CUPOMFISCAL set VALIDADO = 'S' where IDCUPOM = :pa0", {saleId()});
    // The row and the loaded dataset are both marked, so the open screen has the sale as closed
    // without being reloaded.
    saleRecords().cdsCupomFiscal->fieldByName("VALIDADO")->setValue("S");
    messages->clear();
    scan(*form, "7890000000017");
    EXPECT_TRUE(messages->contains("Cupom Fiscal válidado, não pode ser alterado."));
}

// One setting decides a line above the stock: without it a sale never takes the stock of 5
// below zero (6 refused; 5 taken, then 1 more refused, the sale's own lines counted); with it
// the line goes in with the warning.
TEST_F(NFCupomItens, OneSettingDecidesALineAboveTheStock)
{
    aProduct({.codbar = "7890000000600", .estoque = 5});
    auto form = aSaleOf({});
    const QString recusa = "Não é permitido vender mais que o Estoque do produto. Estoque( 5 ).";
    struct Caso
    {
        const char *quantidade;
        bool entra;
    };
    // The order matters: the last unit is refused only because the 5 saved just before it already
    // use up the stock, 5 + 1 being above 5.
    for (const Caso &c : {Caso{"6", false}, Caso{"5", true}, Caso{"1", false}}) {
        SCOPED_TRACE(c.quantidade);
        messages->clear();
        // Counted before each attempt, so a refused line shows as no change whatever was saved
        // earlier.
        const int antes = lines();
        scan(*form, "7890000000600");
        type(form->editItemQuantidade, c.quantidade);
        save(*form);
        EXPECT_EQ(lines(), antes + (c.entra ? 1 : 0)) << messages->texts().join("|").toStdString();
        EXPECT_EQ(messages->contains(recusa), !c.entra) << messages->texts().join("|").toStdString();
    }
    // Changed while the sale is open: the next line takes 6 more on top of the 5 already sold and
    // must still go in.
    setting("VENDER_COM_ESTOQUE_ZERO", "S");
    messages->clear();
    dialogTexts.clear();
    scan(*form, "7890000000600");
    type(form->editItemQuantidade, "6");
    save(*form);
    EXPECT_EQ(lines(), 2);
    EXPECT_FALSE(messages->contains(recusa));
}

// An out-of-state company without IE: each line has its DIFAL row, the destination's share by
// the sale's year.
TEST_F(NFCupomItens, DifalRowsCarryTheDestinationShareOfTheSalesYear)
{
    regime("R");
    const int sp = scalar("select ID from UF where UF_ESTADO = 'SP'").toInt();
    const int rj = scalar("select ID from UF where UF_ESTADO = 'RJ'").toInt();
    db().execute("update or insert into TRIB_DIFAL_ORI_DES (ID_UF_ORIGEM, ID_UF_DESTINO, ALIQUOTA_INTERNA, "
                 "ALIQUOTA_INTERESTADUAL) values (:pa0, :pa1, 20, 12) matching (ID_UF_ORIGEM, ID_UF_DESTINO)",
                 {sp, rj});
    // Any rate already there for this NCM and state is removed first, leaving the 2 % as the only
    // one.
    db().execute("delete from TRIB_DIFAL_FCP where ID_NCM_SH = 1 and ID_UF = :pa0", {rj});
    db().execute("insert into TRIB_DIFAL_FCP (ID_NCM_SH, ID_UF, ALIQUOTA_FCP) values (1, :pa0, 2)", {rj});
    aProduct({.codbar = "7890000000600", .preco = 100});
    int cliente = 50;
    // On 100,00 the difference between 20 % and 12 % is 8,00. The destination's share is 100 % in
    // 2019 (8,00 and 0), 0 % in 2015 (0 and 8,00) and 60 % in 2017 (4,80 and 3,20).
    for (const auto &[ano, partilha, destino, remetente] :
         {std::tuple{2019, 100.0, 8.0, 0.0}, std::tuple{2015, 0.0, 0.0, 8.0}, std::tuple{2017, 60.0, 4.8, 3.2}}) {
        auto form = aSaleOf({.id = ++cliente, .uf = "RJ", .pfPj = "J", .ie = ""});
        // Stops here if the sale is not one that carries DIFAL, since the reads below would then
        // find no row.
        ASSERT_TRUE(TfNFCupom::bCalcularDifal);
        // Set before the line is read and saved, because the share follows the year of the sale's
        // date.
        saleRecords().cdsCupomFiscal->fieldByName("DATA")->setValue(QDate(ano, 3, 10));
        scan(*form, "7890000000600");
        save(*form);
        const QVariantList k = {saleId()};
        auto difal = [&](const char *c) {
            return scalar(QStringLiteral("select %1 from CUPOMITEM_DIFAL where IDCUPOM = :pa0").arg(c), k).toDouble();
        };
        EXPECT_EQ(scalar("select count(*) from CUPOMITEM_DIFAL where IDCUPOM = :pa0 and IDCUPOMITEM = 1", k).toInt(), 1);
        EXPECT_DOUBLE_EQ(difal("ALIQUOTA_ICMS_PART"), partilha) << ano;
        EXPECT_DOUBLE_EQ(difal("VALOR_ICMS_DEST"), destino) << ano;
        EXPECT_DOUBLE_EQ(difal("VALOR_ICMS_REMET"), remetente) << ano;
        EXPECT_DOUBLE_EQ(difal("ICMS_BC"), 100) << ano;
        // The FCP, 2 % of 100,00, is not shared out: it is the same in all three years.
        EXPECT_DOUBLE_EQ(difal("VALOR_FCP"), 2) << ano;
        EXPECT_DOUBLE_EQ(difal("ALIQUOTA_ICMS_DEST"), 20) << ano;
        if (ano == 2019) {
            UserInput::clickTab(form->PaginaExtra, form->TabDifal);
            EXPECT_EQ(invoicingData().cdsCupomItem_Difal->recordCount(), 1);
            UserInput::clickTab(form->PaginaExtra, form->tshCadastroExtra);
        }
        press(*form, Qt::Key_F5);
    }
}

// Deleting line 2 of 3 undoes its consignment settlement and moves line 3 to 2 with its DIFAL
// row and consignment link.
TEST_F(NFCupomItens, DeletingALineRenumbersTheRestWithTheirDifalRowsAndConsignmentLinks)
{
    regime("S");
    for (const char *b : {"7890000000701", "7890000000702", "7890000000703"})
        aProduct({.codbar = b});
    auto form = aSaleOf({.uf = "RJ", .pfPj = "J"});
    for (const char *b : {"7890000000701", "7890000000702", "7890000000703"}) {
        scan(*form, b);
        save(*form);
    }
    ASSERT_EQ(lines(), 3) << messages->texts().join("|").toStdString();
    const int venda = saleId();
    const int produto3 = line(3, "ID_PRODUTO").toInt();
    db().execute("insert into VENDEDORCONSIGNADO (ID, ID_VENDEDOR, ID_USUARIO, ID_EMPRESA) values (1, 1, 7, 1)");
    // The consignment items take the numbers of the lines they settle, so one parameter fills both
    // the item and the line in the link. Each has 1 of its 5 units settled and status 'V'.
    for (int item : {2, 3}) {
        db().execute("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, QUANTIDADE, "
                     "QTD_ACERTADO, STATUS) values (:pa0, 1, :pa1, 5, 1, 'V')",
                     {item, line(item, "ID_PRODUTO")});
        db().execute("insert into VENDEDORCONSIG_ITEM_CUPOM (ID_VENDEDORCONSIGNADO, ID_VENDEDORCONSIGNADO_ITEM, "
                     "ID_CUPOM, ID_CUPOM_ITEM, QUANTIDADE) values (1, :pa0, :pa1, :pa0, 1)",
                     {item, venda});
    }
    saleRecords().SelecionaCupomItem(venda);
    saleRecords().cdsCupomItemRel->locate("ID", 2);
    messages->answerYes();
    UserInput::press(form->GridItens, Qt::Key_Delete);
    EXPECT_TRUE(messages->contains("Deseja realmente excluir o Item ?"));
    EXPECT_EQ(lines(), 2);
    EXPECT_EQ(line(2, "ID_PRODUTO").toInt(), produto3);
    const QVariantList k = {venda};
    EXPECT_EQ(scalar("select list(IDCUPOMITEM || ':' || ID_PRODUTO, ',') from (select * from CUPOMITEM_DIFAL "
                     "where IDCUPOM = :pa0 order by IDCUPOMITEM)", k).toString(),
              QStringLiteral("1:%1,2:%2").arg(line(1, "ID_PRODUTO").toInt()).arg(produto3));
    EXPECT_EQ(scalar("select list(ID_VENDEDORCONSIGNADO_ITEM || ':' || ID_CUPOM_ITEM) from "
                     "VENDEDORCONSIG_ITEM_CUPOM where ID_CUPOM = :pa0", k).toString(), "3:2");
    // The settled unit is given back, 1 - 1 = 0, and the status goes from 'V' to 'C'; item 3 keeps
    // its 'V'.
    EXPECT_EQ(scalar("select QTD_ACERTADO || STATUS from VENDEDORCONSIGNADO_ITEM where ID = 2").toString(), "0.00C");
    EXPECT_EQ(scalar("select STATUS from VENDEDORCONSIGNADO_ITEM where ID = 3").toString(), "V");
    EXPECT_DOUBLE_EQ(scalar("select TOTALBRUTO from CUPOMFISCAL where IDCUPOM = :pa0", k).toDouble(), 100);
}

TEST_F(NFCupomItens, TheAdjustMenusRewriteEveryLineFromItsProductOrTheHeader)
{
    regime("S");
    aProduct({.codbar = "7890000000801"});
    auto form = aSaleOf({});
    scan(*form, "7890000000801");
    save(*form);
    scan(*form, "7890000000801");
    save(*form);
    // Values that differ from the product's on both lines, so a menu that changed nothing would be
    // noticed.
    db().execute("update CUPOMITEM set CST = '9999', NCM = '1', ID_CFOP = '5.405' where IDCUPOM = :pa0",
                 {saleId()});
    // The product's CST is changed after the lines were saved: 0500 can only come from reading the
    // product again, not from the 0102 it had at the sale.
    db().execute("update PRODUTO set CST = '0500' where CODBAR = '7890000000801'");
    form->GravarTotaisCupom(); // as the item panel does
    saleRecords().RelCupom(QDate::currentDate(), QDate::currentDate(), QStringLiteral(" and CU.ID_EMPRESA = 1"), true);
    // Makes this sale the current one in the list of sales and loads its lines before the menus
    // are used.
    saleRecords().cdsCupomRel->locate("IDCUPOM", saleId());
    saleRecords().SelecionaCupomItem(saleId());
    // Three answers, one for each of the menus chosen below.
    messages->answerYes(3);
    // The items grid's context menu.
    UserInput::chooseInContextMenu(form->GridItens, form->AjustarCFOPdoitens1);
    UserInput::chooseInContextMenu(form->GridItens, form->AjustarCSTdosItens1);
    UserInput::chooseInContextMenu(form->GridItens, form->AjustarNCMdosItens1);
    for (const char *m : {"CFOP reajustados com sucesso!", "CST reajustados com sucesso!", "NCM reajustados com sucesso!"})
        EXPECT_TRUE(messages->contains(m)) << m;
    // Only distinct combinations are listed, so a single one means that both lines were rewritten;
    // a line left out would add a second entry.
    EXPECT_EQ(scalar("select list(distinct trim(ID_CFOP) || '/' || trim(CST) || '/' || trim(NCM)) from CUPOMITEM "
                     "where IDCUPOM = :pa0", {saleId()}).toString(),
              "5.102/0500/61091000");
}

} // namespace
