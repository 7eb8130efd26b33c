/*
 * Runs one of four SMS selections over a period and shows the result as a report or in the export
 * viewer. The index of rgTipoRelatorio ties everything together: it picks the query in
 * GerarConsulta, the report class in bbVisualizarClick and the dataset in bbGradeExportacaoClick.
 * The results live in datasets of DMRelClient, so the query has to run before a report or the
 * viewer opens.
 */
#include "customers/messaging/ParamRelSMS.h"

#include "core/GradeExportacaoOffice.h"
#include "core/ScreenRegistry.h"
#include "customers/messaging/RelSms.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/RadioGroup.h"
#include "customers/reports/DMRelClient.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QVBoxLayout>

TfParamRelSMS::TfParamRelSMS(QWidget *owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelSMS"));
    setWindowTitle(QStringLiteral("Relatório de SMS"));
    rgTipoRelatorio = new RadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), this);
    rgTipoRelatorio->setObjectName(QStringLiteral("rgTipoRelatorio"));
    // The position of each entry is its meaning in the two switches and the sets array below;
    // reordering one calls for reordering all.
    rgTipoRelatorio->setItems({QStringLiteral("Sms Clientes Detalhado"),
                               QStringLiteral("Sms Clientes Resumido"),
                               QStringLiteral("Sms Fornecedores Detalhado"),
                               QStringLiteral("Sms Fornecedores Resumido")});
    rgTipoRelatorio->setItemIndex(0);
    auto *corpo = new QHBoxLayout;
    corpo->addWidget(rgTipoRelatorio, 1);
    static_cast<QVBoxLayout *>(layout())->insertLayout(1, corpo);
}

bool TfParamRelSMS::GerarConsulta()
{
    const QDate inicio = dtpInicio->date(), fim = dtpFim->date();
    // Each dataset is tested only after its selection succeeded, thanks to the short circuit. A
    // query that works but finds no row therefore also gives false. The default branch serves
    // entry 0 and an index of -1.
    switch (rgTipoRelatorio->itemIndex()) {
    case 1:
        return DMRelClient->SelecionaRelSmsClientesResumo(inicio, fim, QString())
               && !DMRelClient->cdsRelSmsClientesResumo->isEmpty();
    case 2:
        return DMRelClient->SelecionaRelSmsFornecedor(inicio, fim, QString())
               && !DMRelClient->cdsRelSmsFornec->isEmpty();
    case 3:
        return DMRelClient->SelecionaRelSmsfornecedorResumo(inicio, fim, QString())
               && !DMRelClient->cdsRelSmsFornecResumo->isEmpty();
    default:
        return DMRelClient->SelecionaRelSmsClientes(inicio, fim, QString())
               && !DMRelClient->cdsRelSmsClientes->isEmpty();
    }
}

QString TfParamRelSMS::TextoCabecalho() const
{
    return QStringLiteral("Todos os Retornos Período de envio entre: ")
           + dtpInicio->date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" até ")
           + dtpFim->date().toString(QStringLiteral("dd/MM/yyyy"));
}

void TfParamRelSMS::bbVisualizarClick()
{
    if (!avisaSemRegistros(consultaComEspera([this] { return GerarConsulta(); })))
        return;
    std::unique_ptr<TfRelSmsBase> rel;
    // The cases must mirror GerarConsulta, because each report reads the dataset that the same
    // index has just filled. The common base type is enough for the heading and the preview.
    switch (rgTipoRelatorio->itemIndex()) {
    case 1:
        rel = std::make_unique<TfRelSmsClientesResumo>();
        break;
    case 2:
        rel = std::make_unique<TfRelSmsFornecDetal>();
        break;
    case 3:
        rel = std::make_unique<TfRelSmsFornecResumo>();
        break;
    default:
        rel = std::make_unique<TfRelSmsClientesDetalhado>();
    }
    rel->RLTextoCabecalho->Caption = TextoCabecalho();
    rel->PreviewModal(this);
}

void TfParamRelSMS::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    GerarConsulta();
    // Same order as the radio entries: index 2 gives cdsRelSmsFornec. Clamping turns -1 into 0, in
    // line with the default branch of GerarConsulta.
    ClientDataSet *const sets[] = {DMRelClient->cdsRelSmsClientes, DMRelClient->cdsRelSmsClientesResumo,
                                   DMRelClient->cdsRelSmsFornec, DMRelClient->cdsRelSmsFornecResumo};
    showGradeExportacaoOffice(sets[qBound(0, rgTipoRelatorio->itemIndex(), 3)], this);
}

static const bool registeredTfParamRelSMS = ScreenRegistry::add<TfParamRelSMS>();
