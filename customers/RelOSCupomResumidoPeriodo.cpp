#include "customers/RelOSCupomResumidoPeriodo.h"

TRelOSCupomResumidoPeriodo::TRelOSCupomResumidoPeriodo(QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("RelOSCupomResumidoPeriodo"));
    // No dataset: the body prints once, with the lines the opener put in the memos.
    Band &titulo = RLReport.addBand(BandType::Title, 14);
    titulo.label({0, 1, 190, 6}, QStringLiteral("Relatório de Ordem de Serviço Resumido"),
                 bold(12, Qt::AlignCenter));
    RLPeriodo = &titulo.label({0, 7.5, 190, 5}, QString(), plain(9, Qt::AlignCenter));
    Band &corpo = RLReport.addBand(BandType::Detail, 30);
    TextStyle mono = plain(8);
    mono.family = QStringLiteral("Liberation Mono");
    mono.wrap = true;
    RLMemo = &corpo.memo({0, 2, 90, 28}, mono);
    RLMemoValor = &corpo.memo({90, 2, 60, 28}, mono);
}
