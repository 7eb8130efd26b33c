#pragma once

#include <QColor>
#include <QString>

#include <vector>

// The ABC curve of sales: each product's share of the period's total, the shares accumulated
// in the order given (largest first), and the class the accumulated share falls in, with the
// colour its row prints on. Class A holds up to 70 % of the total, B up to 90 %, C the rest;
// the shares are compared as printed, to three decimals, so a product that closes exactly
// 70,000 % is still A.
struct LinhaCurvaABC
{
    double participacao = 0; // percent of the total
    double acumulado = 0;    // percent, this row included
    QString classe;          // "A", "B" or "C"
    QColor cor;
};

// One line per value, in the same order. A total of zero (or none) makes every share 0 %
// and every row A.
std::vector<LinhaCurvaABC> classificarCurvaABC(const std::vector<double> &valores, double totalGeral);
