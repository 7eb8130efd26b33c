/*
 * Turns a list of values into rows with their percentage of the grand total, the running sum of
 * those percentages and a class with its colour; values are taken in the order given, so that
 * order decides the classes.
 */
#include "reports/CurvaABC.h"

#include <cmath>

namespace {

// The rows of each class: sky blue, cream, silver.
const QColor kCorA(166, 202, 240);
const QColor kCorB(255, 251, 240);
const QColor kCorC(192, 192, 192);

// A percentage as the report prints it ("0.000 %"), in thousandths.
long long milesimos(double percentual)
{
    return std::llround(percentual * 1000);
}

} // namespace

std::vector<LinhaCurvaABC> classificarCurvaABC(const std::vector<double> &valores, double totalGeral)
{
    std::vector<LinhaCurvaABC> linhas;
    linhas.reserve(valores.size());
    double acumulado = 0;
    for (const double valor : valores) {
        LinhaCurvaABC l;
        // With a grand total of zero each share is 0, so all rows fall in class A.
        const double parte = totalGeral != 0 ? valor / totalGeral * 100 : 0;
        l.participacao = std::isfinite(parte) ? parte : 0;
        acumulado += l.participacao;
        l.acumulado = acumulado;
        const long long impresso = milesimos(acumulado);
        // The printed figure decides: a running 70.0004 rounds to 70000 and is still A, while
        // 70.001 gives 70001 and is B.
        if (impresso <= 70000) {
            l.classe = QStringLiteral("A");
            l.cor = kCorA;
        } else if (impresso <= 90000) {
            l.classe = QStringLiteral("B");
            l.cor = kCorB;
        } else {
            l.classe = QStringLiteral("C");
            l.cor = kCorC;
        }
        linhas.push_back(l);
    }
    return linhas;
}
