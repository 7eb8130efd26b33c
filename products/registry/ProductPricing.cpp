/*
 * Turns the price texts of the registry into numbers, computes mark-ups and discounts, and formats
 * the results as text again. Input texts pass through numero, whose nullopt travels through the
 * calculations until a function replaces it with a zero. The functions share no state, so they can
 * be called in any order.
 */
#include "products/registry/ProductPricing.h"

#include "platform/Format.h"

#include <cmath>

namespace ProductPricing {

std::optional<double> numero(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = Format::typedValue(t, &ok);
    // Infinity and NaN are refused too, so callers only have to test for nullopt.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString textoPercentual(double valor)
{
    return Format::formatFloat(QStringLiteral("0.00 %"), valor);
}

QString textoMoeda(double valor)
{
    return Format::formatFloat(QStringLiteral("R$ 0.00"), valor);
}

QString textoPreco(double valor)
{
    return Format::formatFloat(QStringLiteral("0.00"), valor);
}

std::optional<double> markup(double preco, double base)
{
    // A zero cost or purchase price has no mark-up. Otherwise a price of 15 over a base of 10
    // gives 50.
    if (base == 0)
        return std::nullopt;
    return (preco / base - 1) * 100;
}

std::optional<double> precoVendaSugerido(const QString &compra, std::optional<double> margem)
{
    const std::optional<double> c = numero(compra);
    if (!c || !margem)
        return std::nullopt;
    // A purchase price of 10 with a margin of 50 suggests 15.
    return *c + *c * *margem / 100;
}

Markups markups(const QString &venda, const QString &compra, const QString &custo)
{
    Markups out;
    const std::optional<double> v = numero(venda);
    const std::optional<double> c = numero(compra);
    const std::optional<double> k = numero(custo);
    const std::optional<double> sobreCompra = v && c ? markup(*v, *c) : std::nullopt;
    const std::optional<double> sobreCusto = v && k ? markup(*v, *k) : std::nullopt;
    // One missing figure zeroes both texts, yet base keeps the sale-over-cost value if that one
    // could be computed, as when only the purchase price is blank.
    if (!sobreCompra || !sobreCusto) {
        out.margem = out.margemCusto = textoPercentual(0);
        out.base = sobreCusto;
        return out;
    }
    out.margem = textoPercentual(*sobreCompra);
    out.margemCusto = textoPercentual(*sobreCusto);
    out.base = sobreCusto;
    return out;
}

Simulacao simular(double precoVenda, double desconto, const QString &custo,
                  std::optional<double> base)
{
    Simulacao out;
    // A sale price of 200 with a discount of 10 gives 180, a difference of 20 and 10 percent.
    const double preco = precoVenda - (precoVenda / 100) * desconto;
    out.preco = textoMoeda(preco);
    const double diferenca = precoVenda - preco;
    const double percentual = precoVenda == 0 ? 0 : diferenca / precoVenda * 100;
    out.diferenca = textoMoeda(diferenca) + QStringLiteral("  -  ") + textoPercentual(percentual);
    const std::optional<double> k = numero(custo);
    const std::optional<double> margem = k ? markup(preco, *k) : std::nullopt;
    // Reached when the cost is blank, unreadable or zero; diferenca keeps the text computed above.
    if (!margem) {
        // The price is shown only with a mark-up to go with it.
        out.preco = out.margem = out.diferencaMarkups = QStringLiteral("0");
        return out;
    }
    out.margem = textoPercentual(*margem);
    // In percentage points: with a cost of 100, a base of 100 and a discounted mark-up of 80 leave
    // 20. A missing base counts as 0, so the result is then the negated mark-up.
    out.diferencaMarkups = textoPercentual(base.value_or(0) - *margem);
    return out;
}

QString valorVip(const QString &precoVipLabel)
{
    QString t = precoVipLabel;
    t.remove(QStringLiteral("R$"));
    // The blank left after "R$" is trimmed by numero.
    const std::optional<double> v = numero(t);
    return Format::formatFloat(QStringLiteral("#,##0.00"), v.value_or(0));
}

double descontoVipDoValor(const QString &valorVip, double precoVenda)
{
    const std::optional<double> v = numero(valorVip);
    if (!v || precoVenda == 0)
        return 0;
    // A value of 180 on a price of 200 gives 10; a value above the price gives a negative
    // discount.
    return (*v / precoVenda - 1) * 100 * -1;
}

double markupGravado(const QString &venda, const QString &custo)
{
    const std::optional<double> v = numero(venda);
    const std::optional<double> k = numero(custo);
    const std::optional<double> m = v && k ? markup(*v, *k) : std::nullopt;
    return m.value_or(0);
}

} // namespace ProductPricing
