#pragma once

#include "platform/report/Report.h"

#include <functional>
#include <utility>
#include <vector>

class ClientDataSet;
class TfFormBaseRelatorio;

// The layouts the quote sector reports share: captions over one line per record, the sums of
// the amount sold and the quantity per group and at the end.
namespace RelOrcamentoSetor {

// " - "Orçamento"" closes the title of each of these reports.
QString titulo(const QString &texto);

struct Coluna
{
    double x, largura;
    QString titulo, campo;
    bool numero;
};

// The column captions (in the group header when there is a group field, otherwise in a column
// header), the detail line and the sums; cabecalhoGrupo adds its own texts at the top of the
// group header.
void corpo(Report::Definition &relatorio, const std::vector<Coluna> &colunas, const QString &grupo,
           const std::function<void(Report::Band &)> &cabecalhoGrupo, const QString &totalGrupo,
           const QString &totalGeral);

// Caption and field pairs across the top of a group header.
std::function<void(Report::Band &)> cabecalho(std::vector<std::pair<QString, QString>> pares);

// The second layout takes the first one's page and the data set of its own query.
void segundoRelatorio(const TfFormBaseRelatorio &form, Report::Definition &relatorio, ClientDataSet *dataSet);

} // namespace RelOrcamentoSetor
