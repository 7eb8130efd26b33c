#include "support/SalesFixture.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "screens/DescontoAcrescimo.h"
#include "sales/NFCupom.h"
#include "sales/NFCupomItem.h"
#include "core/SaleRecords.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>

namespace {

// The exchange line dialog over an open sale.
class NFCupomItem : public SalesTest
{
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        aCustomer({});
        aSale(900);
        saleRecords().SelecionaCupomID(900);
        saleRecords().SelecionaCupomItemID(-1, 900);
    }

    std::unique_ptr<TfNFCupomItem> dialog(bool troca = true)
    {
        auto d = std::make_unique<TfNFCupomItem>();
        d->NumeroItem = 900;
        d->NomeCampoNumero = "IDCUPOM";
        d->NomeCampoPCusto = "PRECOCUSTO";
        d->NomeCampoQtd = "QUANTIDADE";
        d->bPodeQtdNegativa = troca;
        d->show();
        return d;
    }
    void scan(TfNFCupomItem &d, const QString &codbar)
    {
        activate(&d);
        UserInput::scan(d.EdtCodigoBarra, codbar);
    }
    // A key pressed where the dialog's focus is.
    void press(TfNFCupomItem &d, Qt::Key key)
    {
        activate(&d);
        UserInput::press(d.focusWidget() ? d.focusWidget() : &d, key);
    }
    // F7 answered with an operation and a typed value, confirmed with its button.
    void discount(TfNFCupomItem &d, int operacao, const QString &valor)
    {
        onDialog = [operacao, valor](QDialog *dlg) {
            if (auto *x = qobject_cast<TFDescontoAcrescimo *>(dlg)) {
                x->show();
                UserInput::choose(x->ComboOperacao, operacao);
                UserInput::type(x->EditEntrada, valor);
                if (valor.contains(QLatin1Char('.'))) // the point shown as the comma
                    screenshotIfAsked(x, "desconto_acrescimo");
                UserInput::clickOn(x->botaoConfirma);
                return x->result();
            }
            return -1;
        };
        messages->clear();
        press(d, Qt::Key_F7);
    }
};

TEST_F(NFCupomItem, TheNextLineIsOneAboveTheHighestEvenAfterGaps)
{
    {
        auto d = dialog();
        EXPECT_EQ(saleRecords().cdsCupomItem->fieldByName("ID")->asInteger(), 1);
    }
    anItem(900, 1, 1, 50);
    anItem(900, 5, 1, 50);
    saleRecords().SelecionaCupomItemID(-1, 900);
    auto d = dialog();
    EXPECT_EQ(saleRecords().cdsCupomItem->fieldByName("ID")->asInteger(), 6);
}

TEST_F(NFCupomItem, DiscountAndSurchargeRatesAreCheckedAndTruncated)
{
    db().execute("update PRODUTOESTOQUE set PRVENDA = 3");
    auto d = dialog(false);
    scan(*d, "7890000000017");
    ASSERT_EQ(d->DBEditPreco->text(), "3,00");
    struct Caso
    {
        int operacao;
        const char *valor;
        const char *recusa; // empty: accepted
        double desconto, acrescimo;
    };
    const Caso casos[] = {
        {0, "3", "Desconto não pode ser superior ou igual ao valor do Sub-Total.", 0, 0},
        {0, "2", "", 66.66, 0},
        // Typed with the keypad's point, the decimal comma to the box: 99,01 and not 9,901.
        {1, "99.01", "Desconto não pode ser superior a 100%.", 66.66, 0},
        {1, "99", "", 99, 0},
        {1, "0", "Valor zerado ou negativo. Operação não realizada.", 99, 0},
        {3, "10", "", 0, 10},
        {2, "1", "", 0, 33.33},
        {5, "0", "", 0, 0},
    };
    for (const Caso &c : casos) {
        discount(*d, c.operacao, c.valor);
        const std::string caso = std::to_string(c.operacao) + " " + c.valor;
        if (*c.recusa) {
            ASSERT_EQ(messages->shown().size(), 1u) << caso;
            EXPECT_EQ(messages->shown()[0].text, c.recusa) << caso;
            EXPECT_EQ(messages->shown()[0].title, "Informação do Sistema") << caso;
        } else {
            EXPECT_TRUE(messages->shown().empty()) << caso << messages->texts().join("|").toStdString();
        }
        EXPECT_DOUBLE_EQ(d->vDesconto, c.desconto) << caso;
        EXPECT_DOUBLE_EQ(d->vAcrescimo, c.acrescimo) << caso;
    }
    // Cancelled: the total at the plain price.
    EXPECT_EQ(d->editTotalItem->text(), "3,00");
}

TEST_F(NFCupomItem, AnExchangeLineIsNegativeAndCarriesTheProductsTaxes)
{
    auto d = dialog();
    scan(*d, "7890000000017");
    EXPECT_EQ(d->labelDescricaoProduto->text(), "Produto: CAMISETA  | Estoque: 10");
    EXPECT_DOUBLE_EQ(d->dAliqICMS, 18);
    // 0.5 stays positive: its Enter tries the line, which is refused.
    UserInput::scan(d->DBEditQuantidade, "0,5"); // typed, then Enter
    EXPECT_EQ(d->DBEditQuantidade->text(), "0,5");
    EXPECT_TRUE(messages->contains("A quantidade da troca deve ser negativa."));
    EXPECT_EQ(count("CUPOMITEM"), 0);
    // A 10 % discount; 2 typed becomes -2 and its Enter writes the line.
    discount(*d, 1, "10");
    screenshotIfAsked(d.get(), "nfcupomitem_troca");
    UserInput::scan(d->DBEditQuantidade, "2");
    EXPECT_EQ(d->DBEditQuantidade->text(), "-2");
    EXPECT_EQ(d->editTotalItem->text(), "-90,00");
    ASSERT_EQ(count("CUPOMITEM"), 1) << messages->texts().join("|").toStdString();
    const std::pair<const char *, double> esperado[] = {
        {"ID", 1},           {"QUANTIDADE", -2}, {"PRECO", 50},         {"PRECOCUSTO", 25},
        {"VALORTOTAL", -90}, {"BASE_ICMS", -90}, {"TAXADESCONTO", 10},  {"VALORDESCONTO", 5},
        {"ICMS", 18},        {"VALOR_ICMS", -16.2}};
    for (const auto &[coluna, valor] : esperado)
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select %1 from CUPOMITEM").arg(coluna)).toDouble(), valor) << coluna;
    EXPECT_EQ(scalar("select trim(NCM) from CUPOMITEM").toString(), "61091000");
}

TEST_F(NFCupomItem, SaveChecksComeInOrder)
{
    auto d = dialog(false);
    press(*d, Qt::Key_F6);
    EXPECT_TRUE(messages->contains("Atenção... é necessário informar o ID do Produto."));
    UserInput::scan(d->DBEditID_Produto, QString::number(m_product));
    // The ID path fills the barcode and price but not the taxes.
    EXPECT_EQ(d->EdtCodigoBarra->text(), "7890000000017");
    EXPECT_DOUBLE_EQ(d->dAliqICMS, 0);
    // The exchange's own check comes before the base's.
    UserInput::type(d->DBEditQuantidade, "");
    messages->clear();
    press(*d, Qt::Key_F6);
    EXPECT_EQ(messages->texts().join('|'), "Atenção...\nA quantidade da troca deve ser negativa.");
    // A typed code is a number or nothing: text finds no product.
    UserInput::type(d->EdtCodigoBarra, "");
    UserInput::scan(d->DBEditID_Produto, "1 or 1=1");
    EXPECT_TRUE(d->EdtCodigoBarra->text().isEmpty());
}

// The sale screen's exchange button opens the dialog over the sale being typed.
TEST_F(NFCupomItem, TheSaleScreenOpensTheExchangeDialogAndReadsItsLine)
{
    auto form = openScreen("T");
    UserInput::press(form.get(), Qt::Key_F1);
    UserInput::scan(form->DBEditIDCliente, "10");
    // The item panel writes the header itself before its first line.
    Handlers::run([&] { form->GravarTotaisCupom(); });
    ASSERT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
    onDialog = [&](QDialog *dlg) {
        if (auto *d = qobject_cast<TfNFCupomItem *>(dlg)) {
            d->show();
            scan(*d, "7890000000017");
            press(*d, Qt::Key_F6);
            return int(QDialog::Accepted);
        }
        return -1;
    };
    // The exchange-item button stays hidden in both modes: no click reaches it.
    Handlers::run([&] { form->sbNovoItemClick(); });
    EXPECT_EQ(saleRecords().cdsCupomItemRel->recordCount(), 1) << messages->texts().join("|").toStdString();
    EXPECT_DOUBLE_EQ(form->vValorBruto, -50);
}

} // namespace
