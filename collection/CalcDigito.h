#pragma once

#include <QString>
#include <cstdint>

enum class TTucaCalcDigitoFormula : uint8_t { frModulo11, frModulo10PIS, frModulo10 };

// The weighted check-digit calculator that every bank layout owns. Weights run from the
// rightmost digit of Documento, stepping from MultiplicadorInicial toward MultiplicadorFinal
// and starting over after passing it.
class TTucaCalcDigito
{
public:
    QString Documento;
    int MultiplicadorInicial = 2;
    int MultiplicadorFinal = 9;
    int MultiplicadorAtual = 0;
    TTucaCalcDigitoFormula FormulaDigito = TTucaCalcDigitoFormula::frModulo11;

    int SomaDigitos = 0;
    int ModuloFinal = 0;
    int DigitoFinal = 0;

    // Modulo 11, weights 2 to 9.
    void CalculoPadrao();
    void Calcular();
};
