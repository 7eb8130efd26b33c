#pragma once

#include <QString>

// The product's tax-situation code of sale (PRODUTO.CST): the origin digit followed by the
// situation written with at least two digits, the CST of the normal regime ("020") or the CSOSN
// of the Simples Nacional ("1102"). Composing it from the origin and situation boxes, splitting
// it back, and how the situation box follows the issuing company's regime.
namespace ProductTaxCode {

// The origin's text followed by the situation formatted "00": origin "0" and 20 give "020",
// "2" and 500 give "2500".
QString compor(const QString &origem, int situacao);

struct Partes
{
    bool comOrigem = true;
    int origem = 0;   // ID_CST_A
    int situacao = 0; // ID_CST_CSOSN
    QString cst;      // the code rewritten from them
};
// A typed code split into origin and situation ("041" gives 0 and 41, "5" gives 5 and 0 and is
// rewritten "500"). An empty code leaves the origin as it is (comOrigem false) and becomes the
// current situation formatted "00" alone. Throws ConversionError when the origin or the
// situation is not a whole number.
Partes decompor(const QString &cst, int situacaoAtual);

// The regime label and which situation list the tax tab shows for the issuer's regime
// ("S" Simples Nacional, "P" Simples Nacional with excess revenue, "R" normal regime);
// `conhecido` is false for any other value, which leaves the tab as it was.
struct Regime
{
    bool conhecido = false;
    QString rotulo;
    bool csosn = false; // the CSOSN list (Simples Nacional) rather than the CST list
    // The situation a new product is proposed, of origin 0 (national): CSOSN 102 (taxed by the
    // Simples Nacional, no credit), the retail shop's usual one, or CST 00 (fully taxed).
    int situacaoProposta = 0;
};
Regime regime(const QString &tipoRegime);

// Whether a key typed into a code edit is kept: Backspace, Enter, the hyphen and the digits.
bool teclaAceita(QChar c);

} // namespace ProductTaxCode
