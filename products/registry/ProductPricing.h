#pragma once

#include <QString>
#include <optional>

// The price arithmetic of the product registry: the sale price suggested from a margin, the
// mark-ups of the sale price over purchase and cost, and the simulated VIP and commercial
// prices. Texts are the registry's edits as typed (decimal comma); a text that is not a number,
// or a price of zero under a division, makes the value unavailable (std::nullopt) and the
// screen shows its zero text instead. Nothing here touches a screen or the database.
namespace ProductPricing {

// A price or percentage as a person types it ("10,50", "1.234" for 1.234,00, "12.5"); nullopt
// when it is empty, not a number or reads two ways.
std::optional<double> numero(const QString &texto);

// "0.00 %" with the decimal comma: 12.5 gives "12,50 %".
QString textoPercentual(double valor);
// "R$ 0.00" with the decimal comma: 90 gives "R$ 90,00".
QString textoMoeda(double valor);
// "0.00" with the decimal comma, the price edits' form.
QString textoPreco(double valor);

// The mark-up of a price over a base in percent, (preco / base - 1) * 100; nullopt when the
// base is zero.
std::optional<double> markup(double preco, double base);

// The sale price suggested from the purchase price and the sale margin in percent:
// compra + compra * margem / 100. Nullopt when the purchase text is not a number or there is
// no margin to read.
std::optional<double> precoVendaSugerido(const QString &compra, std::optional<double> margem);

// The two mark-up edits of the data tab, "Mark-up para Venda x Compra" and "Mark-up para Venda x
// Custo"; both "0,00 %" when either cannot be computed. The sale-over-cost figure is the base
// mark-up the simulations compare with.
struct Markups
{
    QString margem;      // edtMargem
    QString margemCusto; // edtMargemCusto
    std::optional<double> base;
};
Markups markups(const QString &venda, const QString &compra, const QString &custo);

// One simulated discount group (VIP, commercial cash, commercial credit): the discounted price,
// its difference to the sale price with the percentage, its mark-up over cost and the
// difference to the base mark-up.
struct Simulacao
{
    QString preco = QStringLiteral("0");
    QString diferenca = QStringLiteral("0");
    QString margem = QStringLiteral("0");
    QString diferencaMarkups = QStringLiteral("0");
};
// precoVenda is the product row's sale price; desconto the group's percentage; custo the cost
// edit; base the base mark-up (0 when it could not be computed).
Simulacao simular(double precoVenda, double desconto, const QString &custo,
                  std::optional<double> base);

// The VIP value edit after a simulation: the VIP price label without "R$" as "#,##0.00"
// ("0,00" when the label shows "0").
QString valorVip(const QString &precoVipLabel);

// "Calcular Vl. VIP": the VIP discount that makes the product's sale price the VIP value typed,
// (valor / precoVenda - 1) * 100 * -1; 0 when it cannot be computed.
double descontoVipDoValor(const QString &valorVip, double precoVenda);

// MARK_UP as the save stores it: sale over cost in percent, 0 when it cannot be computed.
double markupGravado(const QString &venda, const QString &custo);

} // namespace ProductPricing
