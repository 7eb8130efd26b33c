#pragma once

#include <QString>
#include <QStringList>

#include <array>

class ClientDataSet;
namespace Report {
class Label;
}

// Term statistics of the finance reports: the values of a list summed in eight bands of term
// (due date minus issue date, in days): up to 30, 31 to 60, 61 to 90, 91 to 120, 121 to 150,
// 151 to 180, 181 to 210, and 211 and more.
namespace EstatisticaPrazo {

using Somas = std::array<double, 8>;

// The band of a term, 0 to 7.
int faixa(int prazo);
// The sums over every row of the dataset (its position kept).
Somas somar(const ClientDataSet *dataSet, const QString &campoValor = QStringLiteral("VALOR"),
            const QString &campoPrazo = QStringLiteral("PRAZO"));
// The average term over every row of the dataset; 0 without rows.
double media(const ClientDataSet *dataSet, const QString &campoPrazo = QStringLiteral("PRAZO"));
// The captions of the eight bands, "Até 30 dias :" to "Acima de 211 dias :".
QStringList rotulos();
// A sum as the reports print it ("R$ ##,##0.00").
QString formatar(double valor);
// A report's eight term labels set to the sums; a layout without some label skips it.
void preencher(const std::array<Report::Label *, 8> &rotulos, const Somas &somas);

} // namespace EstatisticaPrazo
