#pragma once

#include "finance/accounts/reports/EstatisticaPrazo.h"
#include "platform/report/Report.h"

#include <array>

class ClientDataSet;

// Bands the reports of bank operations (cheque deposits, cheque and title anticipations)
// lay out alike.
namespace RelOperacoesBanco {

struct Listagem
{
    Report::Label *periodo = nullptr;
    Report::Label *desagio = nullptr;
};

// The landscape list of operations: title, period, one line an operation (date, kind, bank,
// count, gross, branch, account, net, discount) and the summary with the number of
// operations, the sums and the average discount of the sums, worked out before printing.
Listagem listaOperacoes(Report::Definition &relatorio, const QString &titulo,
                        const QString &campoQuantidade, const QString &tituloQuantidade);

// The eight term sums under "Estatística ..." from y on, filled by the caller
// (EstatisticaPrazo::preencher).
std::array<Report::Label *, 8> estatistica(Report::Band &band, double y, const QString &titulo,
                                           double largura);

// "Média do prazo :" and the average of a whole-number field over the report's records.
QString mediaPrazo(const Report::Context &c, const QString &campo);
// 100 − net / gross × 100 as "0.00 %", "0..." when there is no gross.
QString desagio(double liquido, double bruto);

} // namespace RelOperacoesBanco
