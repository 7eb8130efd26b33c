/*
 * Weights the digits of Documento from right to left, adds the products and reduces the sum to one
 * check digit. Set the public inputs first, then call Calcular() and read the three results, which
 * it resets on each call.
 */
#include "collection/CalcDigito.h"

void TTucaCalcDigito::CalculoPadrao()
{
    MultiplicadorInicial = 2;
    MultiplicadorFinal = 9;
    MultiplicadorAtual = 0;
    FormulaDigito = TTucaCalcDigitoFormula::frModulo11;
}

void TTucaCalcDigito::Calcular()
{
    SomaDigitos = 0;
    ModuloFinal = 0;
    DigitoFinal = 0;
    const bool rising = MultiplicadorFinal >= MultiplicadorInicial;
    const int low = rising ? MultiplicadorInicial : MultiplicadorFinal;
    const int high = rising ? MultiplicadorFinal : MultiplicadorInicial;
    // A MultiplicadorAtual outside the range, such as the default 0 with weights 2 to 9, starts at
    // MultiplicadorInicial.
    int weight = (MultiplicadorAtual >= low && MultiplicadorAtual <= high) ? MultiplicadorAtual
                                                                          : MultiplicadorInicial;
    for (int i = Documento.size() - 1; i >= 0; --i) {
        const QChar c = Documento.at(i);
        // Other characters count as 0 but still use up a weight.
        const int digit = (c >= '0' && c <= '9') ? c.unicode() - '0' : 0;
        int product = digit * weight;
        if (FormulaDigito == TTucaCalcDigitoFormula::frModulo10 && product > 9)
            product = product / 10 + product % 10;
        SomaDigitos += product;
        weight += rising ? 1 : -1;
        if ((rising && weight > MultiplicadorFinal) || (!rising && weight < MultiplicadorFinal))
            weight = MultiplicadorInicial;
    }
    if (FormulaDigito == TTucaCalcDigitoFormula::frModulo10) {
        ModuloFinal = SomaDigitos % 10;
        DigitoFinal = ModuloFinal == 0 ? 0 : 10 - ModuloFinal;
    } else {
        ModuloFinal = SomaDigitos % 11;
        // "123" with weights 2 to 9 sums 6 + 6 + 4 = 16, remainder 5, digit 6.
        DigitoFinal = ModuloFinal <= 1 ? 0 : 11 - ModuloFinal;
    }
}
