#include "customers/RelOSCupomResumidoPeriodo.h"

#include "core/ReportBands.h"

TRelOSCupomResumidoPeriodo::TRelOSCupomResumidoPeriodo(QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("RelOSCupomResumidoPeriodo"));
    // No dataset: the body prints once, with the lines the opener put in the memos.
    RLPeriodo = adicionarTituloPeriodo(
        RLReport, QStringLiteral("Relatório de Ordem de Serviço Resumido")).periodo;
    Band &corpo = RLReport.addBand(BandType::Detail, 30);
    TextStyle mono = plain(8);
    mono.family = QStringLiteral("Liberation Mono");
    mono.wrap = true;
    RLMemo = &corpo.memo({0, 2, 90, 28}, mono);
    RLMemoValor = &corpo.memo({90, 2, 60, 28}, mono);
}
