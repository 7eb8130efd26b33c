// A number typed as a person in Brazil types it is read alike wherever it is typed: an amount
// box, the sale's payment, a discount, a data-bound money field, a search and the quantity of
// an item; a text that reads two ways is refused in each, saying how to write it, with the
// focus left in the box and nothing recorded.
#include "support/SalesFixture.h"
#include "support/ScriptedMessages.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include "core/ProductLookups.h"
#include "core/SaleRecords.h"
#include "data/ReferenceLookups.h"
#include "finance/banking/bank/CadBancoContaExtrato.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DecimalEdit.h"
#include "sales/NFCupomItem.h"
#include "sales/app/CadConfigApp.h"
#include "sales/closing/NFCupomEfetuaPagamento.h"
#include "screens/ConsultaProduto.h"
#include "screens/DescontoAcrescimo.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <optional>

namespace {

// What a text typed gives: the number read, or nothing when it is refused.
using Lido = std::optional<double>;

struct Digitado
{
    const char *texto;
    Lido valor; // worked out by hand: "." between thousands, "," before the decimals
};

// "1.234" is one thousand two hundred and thirty-four (the point groups thousands); a lone
// point that cannot group thousands is the decimal point ("1234.56"); "1,234.56" reads as
// 1.234,56 to one person and as 1,23456 to another, and is refused.
const Digitado kDigitados[] = {
    {"1.234", 1234.00},
    {"1.234,56", 1234.56},
    {"1234.56", 1234.56},
    {"12,5", 12.50},
    {"1,234.56", std::nullopt},
};

class TypedAmounts : public SalesTest
{
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        aCustomer({});
        aSale(900);
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, "
                     "ID_NFCE_BANDEIRACARTAO, VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, "
                     "CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA) values (101, 'DINHEIRO', 1, 1, "
                     "'N', 'N', 'S', 'N', 'N')");
        referenceLookups().cdsTipoPagamento->close();
        // The shirt is sold by the kilogram here, and there is stock for any quantity typed.
        db().execute("update PRODUTO set ID_UNIDADEMEDIDA = (select ID from UNIDADEMEDIDA where "
                     "UN_MED_ABREVIATURA = 'KG') where ID = :pa0",
                     {m_product});
        db().execute("update PRODUTOESTOQUE set ESTOQUE = 100000 where ID_PRODUTO = :pa0", {m_product});
    }

    // The refusal of a text that reads two ways, as the user is told it, and the focus left
    // in the box where it was typed.
    void expectRefusedIn(QWidget *box, const std::string &onde)
    {
        bool dito = false;
        for (const QString &t : messages->texts())
            dito = dito
                   || (t.contains("pode ser lido de mais de um jeito") && t.contains("como em 1.234,56"));
        EXPECT_TRUE(dito) << onde << ": " << messages->texts().join(" | ").toStdString();
        if (box) {
            EXPECT_EQ(QApplication::focusWidget(), box) << onde;
        }
    }

    // Each path answers what it recorded for the typed text (nothing when it refused it).

    // An amount box: a bank statement entry's value, left with Tab.
    Lido amountBox(const QString &texto)
    {
        TfCadBancoContaExtrato d;
        d.bInserir = true;
        d.sSinal = "+";
        d.setValor(0);
        d.show();
        UserInput::activate(&d);
        UserInput::typeAndLeave(d.editValor, texto);
        if (QApplication::focusWidget() == d.editValor && !messages->texts().isEmpty()) {
            expectRefusedIn(d.editValor, "caixa de valor");
            EXPECT_DOUBLE_EQ(d.valor(), 0); // the number it held, not a part of the text
            return std::nullopt;
        }
        return d.valor();
    }

    // The sale's payment in cash of a sale whose total is what the text should read: the row is
    // written only when the value typed pays the total.
    Lido payment(const QString &texto, double total)
    {
        db().execute("delete from CUPOMPAGAMENTO");
        saleRecords().SelecionaCupomID(900);
        saleRecords().SelecionaCupomPagamentos(900);
        TfNFCupomEfetuaPagamento d;
        d.IdVenda = 900;
        d.TotalVenda = total;
        d.bTodos_TipoPagamento = true;
        d.bFormaPagto_GerarContasReceber = true;
        d.iID_FormaPagamento = 1;
        d.show();
        activate(&d);
        choose(d.ComboTipoPagamento, 101);
        UserInput::typeAndLeave(d.EditValorPago, texto);
        if (!d.PanelPergunta->isVisible()) {
            expectRefusedIn(d.EditValorPago, "pagamento");
            EXPECT_EQ(count("CUPOMPAGAMENTO"), 0);
            return std::nullopt;
        }
        UserInput::clickOn(d.botaoSim);
        const QVariant valor = scalar("select VALOR from CUPOMPAGAMENTO where IDCUPOM = 900");
        return valor.isNull() ? Lido(-1) : Lido(valor.toDouble());
    }

    // A discount in value, confirmed with the dialog's button.
    Lido discount(const QString &texto)
    {
        TFDescontoAcrescimo d;
        d.show();
        UserInput::activate(&d);
        UserInput::choose(d.ComboOperacao, 0);
        UserInput::type(d.EditEntrada, texto);
        UserInput::clickOn(d.botaoConfirma);
        if (d.result() != QDialog::Accepted) {
            expectRefusedIn(d.EditEntrada, "desconto");
            return std::nullopt;
        }
        return d.valor();
    }

    // A money field bound to its column: the delivery fee of the company's app settings,
    // saved with F6.
    Lido boundMoney(const QString &texto)
    {
        db().execute("delete from CONFIG_APP");
        TfrmCadConfigApp tela;
        tela.setNameMenuAction("ac_conf_app");
        tela.resize(kPageArea);
        tela.show();
        UserInput::pressOnScreen(&tela, Qt::Key_F1);
        UserInput::type(tela.DBEditTaxaEntrega, texto);
        UserInput::pressOnScreen(&tela, Qt::Key_F6);
        const QVariant valor = scalar("select TAXA_ENTREGA from CONFIG_APP where ID_EMPRESA = 1");
        if (valor.isNull()) {
            expectRefusedIn(tela.DBEditTaxaEntrega, "campo de valor");
            EXPECT_EQ(count("CONFIG_APP"), 0);
            return std::nullopt;
        }
        return valor.toDouble();
    }

    // The product search by its sale price "igual" to the text: the shirt is priced at what
    // the text should read, so it is found only when the text is read so.
    Lido search(const QString &texto, double preco)
    {
        db().execute("update PRODUTO set PRVENDA = :pa0 where ID = :pa1", {preco, m_product});
        TfConsultaProduto d;
        d.show();
        UserInput::activate(&d);
        UserInput::choose(d.cbxCampos, QStringLiteral("Preço de Venda"));
        UserInput::choose(d.cboxTipoConsulta, 0);
        UserInput::type(d.edtPesquisa, texto);
        UserInput::clickOn(d.bbLocalizar);
        for (const QString &t : messages->texts())
            if (t.contains("pode ser lido de mais de um jeito")) {
                expectRefusedIn(nullptr, "pesquisa");
                return std::nullopt;
            }
        ClientDataSet *achados = productLookups().cdsConsProdutoRes;
        if (achados->active() && achados->recordCount() == 1
            && achados->fieldByName("ID")->asInteger() == m_product)
            return preco;
        return Lido(-1);
    }

    // The quantity of an exchange line of the shirt, sold by the kilogram, typed then Enter:
    // the line takes it back, as a negative quantity.
    Lido quantity(const QString &texto)
    {
        db().execute("delete from CUPOMITEM");
        saleRecords().SelecionaCupomID(900);
        saleRecords().SelecionaCupomItemID(-1, 900);
        TfNFCupomItem d;
        d.NumeroItem = 900;
        d.NomeCampoNumero = "IDCUPOM";
        d.NomeCampoPCusto = "PRECOCUSTO";
        d.NomeCampoQtd = "QUANTIDADE";
        d.bPodeQtdNegativa = true;
        d.show();
        activate(&d);
        UserInput::scan(d.EdtCodigoBarra, "7890000000017");
        UserInput::scan(d.DBEditQuantidade, texto);
        const QVariant valor = scalar("select QUANTIDADE from CUPOMITEM where IDCUPOM = 900");
        if (valor.isNull()) {
            expectRefusedIn(d.DBEditQuantidade, "quantidade");
            EXPECT_EQ(d.DBEditQuantidade->text(), "-1"); // what it held before
            return std::nullopt;
        }
        return -valor.toDouble();
    }
};

TEST_F(TypedAmounts, EveryBoxReadsATypedNumberAlikeAndRefusesOneThatReadsTwoWays)
{
    using Caminho = std::function<Lido(const QString &, double)>;
    const std::pair<const char *, Caminho> caminhos[] = {
        {"caixa de valor", [this](const QString &t, double) { return amountBox(t); }},
        {"pagamento", [this](const QString &t, double v) { return payment(t, v); }},
        {"desconto", [this](const QString &t, double) { return discount(t); }},
        {"campo de valor", [this](const QString &t, double) { return boundMoney(t); }},
        {"pesquisa", [this](const QString &t, double v) { return search(t, v); }},
        {"quantidade", [this](const QString &t, double) { return quantity(t); }},
    };
    for (const auto &[onde, caminho] : caminhos) {
        for (const Digitado &d : kDigitados) {
            messages->clear();
            const Lido lido = caminho(QString::fromLatin1(d.texto), d.valor.value_or(100));
            const std::string caso = std::string(onde) + " \"" + d.texto + "\"";
            ASSERT_EQ(lido.has_value(), d.valor.has_value())
                << caso << ": " << messages->texts().join(" | ").toStdString();
            if (lido) {
                EXPECT_NEAR(*lido, *d.valor, 0.0001) << caso;
            }
        }
    }
}

} // namespace
