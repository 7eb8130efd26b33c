/*
 * Spreads the values of a dataset over eight bands of days and prints the sums into report labels.
 * somar asks faixa for the band of each row, and preencher writes the resulting array to labels in
 * the same order, so faixa, rotulos and the label arrays must keep one numbering.
 */
#include "finance/accounts/reports/EstatisticaPrazo.h"

#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"

namespace EstatisticaPrazo {

int faixa(int prazo)
{
    if (prazo < 31)
        return 0;
    if (prazo >= 211)
        return 7;
    // Subtracting 1 keeps multiples of 30 in the lower band: 60 gives 59 / 30 = 1 and 61 gives 60
    // / 30 = 2. Negative terms were already sent to band 0.
    return (prazo - 1) / 30;
}

Somas somar(const ClientDataSet *dataSet, const QString &campoValor, const QString &campoPrazo)
{
    // Starts at zero in all bands, which is also the answer for a closed dataset or an absent
    // field.
    Somas s{};
    if (!dataSet || !dataSet->active())
        return s;
    const Field *valor = dataSet->findField(campoValor);
    const Field *prazo = dataSet->findField(campoPrazo);
    if (!valor || !prazo)
        return s;
    for (int r = 0; r < dataSet->recordCount(); ++r)
        s[faixa(dataSet->valueAt(r, prazo).toInt())] += dataSet->valueAt(r, valor).toDouble();
    return s;
}

double media(const ClientDataSet *dataSet, const QString &campoPrazo)
{
    const Field *prazo = dataSet && dataSet->active() ? dataSet->findField(campoPrazo) : nullptr;
    // An absent field counts as no rows, so the division below is reached only with n above 0.
    const int n = prazo ? dataSet->recordCount() : 0;
    if (n == 0)
        return 0;
    double soma = 0;
    for (int r = 0; r < n; ++r)
        soma += dataSet->valueAt(r, prazo).toDouble();
    return soma / n;
}

QStringList rotulos()
{
    return {QStringLiteral("Até 30 dias :"),      QStringLiteral("de 31 à 60 dias :"),
            QStringLiteral("de 61 à 90 dias :"),  QStringLiteral("de 91 à 120 dias :"),
            QStringLiteral("de 121 à 150 dias :"), QStringLiteral("de 151 à 180 dias :"),
            QStringLiteral("de 181 à 210 dias :"), QStringLiteral("Acima de 211 dias :")};
}

QString formatar(double valor)
{
    return Format::formatFloat(QStringLiteral("R$ ##,##0.00"), valor);
}

void preencher(const std::array<Report::Label *, 8> &rotulos, const Somas &somas)
{
    for (size_t i = 0; i < rotulos.size(); ++i)
        if (rotulos[i])
            rotulos[i]->Caption = formatar(somas[i]);
}

} // namespace EstatisticaPrazo
