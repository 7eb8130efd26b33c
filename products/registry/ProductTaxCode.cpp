/*
 * Builds and splits the tax-situation code, and maps a company's regime to the label, list and
 * proposed situation. Splitting also rewrites the code in the form that compor produces, so both
 * directions agree on the padding.
 */
#include "products/registry/ProductTaxCode.h"

#include "platform/Exceptions.h"

namespace ProductTaxCode {

namespace {

int inteiro(const QString &texto)
{
    bool ok = false;
    const int v = texto.toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return v;
}

QString doisDigitos(int valor)
{
    // The sign stays outside the padding, so -5 becomes "-05" and not "-5".
    return valor < 0 ? QLatin1Char('-') + QString::number(-valor).rightJustified(2, QLatin1Char('0'))
                     : QString::number(valor).rightJustified(2, QLatin1Char('0'));
}

} // namespace

QString compor(const QString &origem, int situacao)
{
    return origem + doisDigitos(situacao);
}

Partes decompor(const QString &cst, int situacaoAtual)
{
    Partes p;
    if (cst.isEmpty()) {
        p.comOrigem = false;
        p.situacao = situacaoAtual;
        p.cst = doisDigitos(situacaoAtual);
        return p;
    }
    const QString primeiro = cst.left(1);
    p.origem = inteiro(primeiro);
    // At most three characters are read after the origin, so "11029" is split as 1 and 102 and
    // rewritten "1102".
    const QString resto = cst.mid(1, 3).trimmed();
    // An origin typed alone would otherwise fail the conversion; "5" reads as situation 0.
    p.situacao = inteiro(resto.isEmpty() ? QStringLiteral("000") : resto);
    p.cst = primeiro + doisDigitos(p.situacao);
    return p;
}

Regime regime(const QString &tipoRegime)
{
    Regime r;
    if (tipoRegime == QLatin1String("S")) {
        r = {true, QStringLiteral("Empresa Optante : Simples Nacional."), true, 102};
    } else if (tipoRegime == QLatin1String("P")) {
        r = {true, QStringLiteral("Empresa Optante : Simples Nacional Excesso Receita."), true, 102};
    } else if (tipoRegime == QLatin1String("R")) {
        r = {true, QStringLiteral("Empresa Regime Normal."), false};
    }
    // An unrecognised regime falls through with conhecido still false.
    return r;
}

bool teclaAceita(QChar c)
{
    return c == QChar(8) || c == QChar(13) || c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

} // namespace ProductTaxCode
