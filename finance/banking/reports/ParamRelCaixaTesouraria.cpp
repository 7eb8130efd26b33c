/*
 * Collects a period, a cash status and an account, and previews or exports the treasury cash in
 * one of three models. Model 0 works on the cashes themselves; models 1 and 2 work on their
 * movements, sorted differently. GerarConsultaSQL turns the choices into SQL conditions and loads
 * one of two datasets in bankingData, which the preview and the export then read, so it has to run
 * before either. The account combo is filled in FormShow alongside a parallel list of IDs, and
 * both must keep the same order.
 */
#include "finance/banking/reports/ParamRelCaixaTesouraria.h"

#include "core/GradeExportacaoOffice.h"
#include "core/ScreenRegistry.h"
#include "core/WaitScreenProgram.h"
#include "finance/banking/BankingData.h"
#include "finance/banking/reports/RelCaixaResumoPeriodo.h"
#include "finance/banking/reports/RelCaixa_Movimento.h"
#include "finance/accounts/reports/ParamRelFinanceiro.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "finance/CounterSales.h"
#include "data/ClientSession.h"
#include "data/FinanceLookups.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kNenhumRegistro = QStringLiteral("Atenção...\nNenhum registro a ser visualizado.");

} // namespace

TfParamRelCaixaTesouraria::TfParamRelCaixaTesouraria(QWidget *owner)
    : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelCaixaTesouraria"));
    setWindowTitle(QStringLiteral("Parâmetros Relatório - Caixa Tesouraria"));
    auto *corpo = new QWidget(this);
    auto *l = new QVBoxLayout(corpo);
    rgModeloRelatorio = new RadioGroup(QStringLiteral("Escolha o Tipo do Relatório"), corpo);
    rgModeloRelatorio->setObjectName(QStringLiteral("rgModeloRelatorio"));
    // The rest of the screen tests these by index: 0 selects the cashes, 1 and 2 the movements.
    // Reordering them changes what is queried and which report opens.
    rgModeloRelatorio->setItems({QStringLiteral("Caixa resumo Dia a Dia"),
                                 QStringLiteral("Caixa movimento - Crédito/Débito"),
                                 QStringLiteral("Caixa movimento Dia - Crédito/Débito")});
    rgModeloRelatorio->setItemIndex(0);
    l->addWidget(rgModeloRelatorio);
    auto *form = new QFormLayout;
    cboxFiltro = new QComboBox(corpo);
    cboxFiltro->setObjectName(QStringLiteral("cboxFiltro"));
    // Index 0 applies no status condition, 1 means not closed and 2 closed; the queries depend on
    // this order.
    cboxFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("Caixa Aberto"),
                          QStringLiteral("Caixa Fechado")});
    form->addRow(QStringLiteral("Filtro Status Caixa:"), cboxFiltro);
    lblPlanoContas = new QLabel(QStringLiteral("Filtro Plano de Contas :"), corpo);
    cboxPlanoContas = new QComboBox(corpo);
    cboxPlanoContas->setObjectName(QStringLiteral("cboxPlanoContas"));
    cboxPlanoContas->setMinimumWidth(260);
    form->addRow(lblPlanoContas, cboxPlanoContas);
    l->addLayout(form);
    if (auto *principal = qobject_cast<QVBoxLayout *>(layout()))
        principal->insertWidget(1, corpo);
    Handlers::connect(rgModeloRelatorio, &RadioGroup::itemIndexChanged, this,
                      [this] { rgModeloRelatorioClick(); });
    // The handler was connected after the initial index was set, so it is called by hand to hide
    // the account filter for model 0.
    rgModeloRelatorioClick();
}

// Reloads the accounts at each showing and returns the choice to "Nenhum", so an account picked
// earlier does not carry over.
void TfParamRelCaixaTesouraria::FormShow()
{
    TfFormBaseParamRelatorio::FormShow();
    financeLookups().SelecionaPlano_de_Contas_Crud(
        QStringLiteral(" and ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM),
        QStringLiteral(" Order by DESCRICAO"));
    cboxPlanoContas->clear();
    ListarCampoPlanoContas.clear();
    cboxPlanoContas->addItem(QStringLiteral("Nenhum"));
    // The 0 stands for "Nenhum" and keeps both lists in step. With accounts 7 and 12 the list is
    // {0, 7, 12}, so combo index 2 gives ID 12.
    ListarCampoPlanoContas.append(0);
    // Names and IDs are copied out, so the later reload of this shared dataset in
    // bbVisualizarClick does not disturb the combo. If it is closed, "Nenhum" remains the sole
    // choice.
    ClientDataSet *plano = financeLookups().cdsPlano_Conta;
    if (plano->active()) {
        plano->first();
        while (!plano->eof()) {
            cboxPlanoContas->addItem(plano->fieldByName(QStringLiteral("DESCRICAO"))->asString());
            ListarCampoPlanoContas.append(plano->fieldByName(QStringLiteral("ID"))->asInteger());
            plano->next();
        }
        plano->first();
    }
    cboxPlanoContas->setCurrentIndex(0);
}

// Hiding the combo does not clear it: a chosen account is kept and applies again on return to a
// movement model. GerarConsultaSQL ignores it for model 0.
void TfParamRelCaixaTesouraria::rgModeloRelatorioClick()
{
    const bool movimento = rgModeloRelatorio->itemIndex() > 0;
    lblPlanoContas->setVisible(movimento);
    cboxPlanoContas->setVisible(movimento);
}

QString TfParamRelCaixaTesouraria::periodo() const
{
    return QStringLiteral("Período de : %1 à %2")
        .arg(Format::formatDate(QStringLiteral("dd/mm/yyyy"), dtpInicio->date()),
             Format::formatDate(QStringLiteral("dd/mm/yyyy"), dtpFim->date()));
}

// Loads cdsCaixa for model 0 and cdsCaixa_Movimento for the others, always limited to the current
// company and the period.
void TfParamRelCaixaTesouraria::GerarConsultaSQL()
{
    const int empresa = clientSession().idEmpresa_DM;
    const int modelo = rgModeloRelatorio->itemIndex();
    const int status = cboxFiltro->currentIndex();
    // Has meaning only when status is above 0, which both uses check first; for "Nenhum" the value
    // goes unused.
    const QString fechado = status == 1 ? QStringLiteral(" <> 'S' ") : QStringLiteral(" = 'S' ");
    QString condicao = QStringLiteral(" ");
    if (modelo <= 0) {
        // The status is the cash's own; the account filter has no meaning for the cashes.
        if (status > 0)
            condicao += QStringLiteral(" and Upper(FECHADO)") + fechado;
        bankingData().SelecionaCaixaPeriodo(dtpInicio->date(), dtpFim->date(),
                                         QStringLiteral(" and ID_EMPRESA = %1").arg(empresa)
                                             + condicao);
        return;
    }
    // A movement is open or closed as its cash is.
    if (status > 0)
        condicao +=
            QStringLiteral(" and ID_CAIXA in (select CX.ID from CAIXA CX where CX.ID_EMPRESA = "
                           "CAIXA_MOVIMENTO.ID_EMPRESA and Upper(CX.FECHADO)")
            + fechado + QStringLiteral(") ");
    // Index 0 is "Nenhum" and -1 an empty combo, so neither adds a condition. The upper bound
    // protects the read from the parallel list.
    const int item = cboxPlanoContas->currentIndex();
    if (item > 0 && item < ListarCampoPlanoContas.size())
        condicao += QStringLiteral(" and ID_PLANO_CONTA = %1").arg(ListarCampoPlanoContas[item]);
    // Model 1 sorts by TIPO first, in step with the report prepared by type. Model 2 sorts by
    // column number, so it depends on the column order of the select it is appended to.
    bankingData().SelecionaCaixaMovimentoPeriodo(
        dtpInicio->date(), dtpFim->date(),
        QStringLiteral(" and ID_EMPRESA = %1").arg(empresa) + condicao,
        modelo == 1 ? QStringLiteral(" Order by  TIPO,DATA_HORA,VALOR_CREDITO,VALOR_DEBITO")
                    : QStringLiteral(" Order by 5,10,8,9"));
}

// Queries again at each click, stops with a warning when nothing was found, and otherwise prepares
// the report that fits the model. The report code does not test for emptiness again, so it counts
// on abortSilently leaving the method.
void TfParamRelCaixaTesouraria::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    ParamRelFinanceiro::consultarComEspera([this] { GerarConsultaSQL(); });
    const int empresa = clientSession().idEmpresa_DM;
    const int modelo = rgModeloRelatorio->itemIndex();
    if (modelo <= 0) {
        ClientDataSet *caixas = bankingData().cdsCaixa;
        if (!caixas->active() || caixas->isEmpty()) {
            Messages::warning(kNenhumRegistro);
            abortSilently();
        }
        TfRelCaixaResumoPeriodo relatorio;
        relatorio.setDataSet(caixas);
        relatorio.setMensagem(periodo());
        // The additional values arrive in the session's auxiliary dataset and are read straight
        // away; when the call returns false the report goes on without them.
        if (bankingData().SelecionaCaixaValoresAdic_Periodo(empresa, dtpInicio->date(),
                                                         dtpFim->date()))
            relatorio.preencherAdicionais(clientSession().cdsAuxiliar__);
        relatorio.PreviewModal(this);
        return;
    }
    ClientDataSet *movimentos = bankingData().cdsCaixa_Movimento;
    if (!movimentos->active() || movimentos->isEmpty()) {
        Messages::warning(modelo == 1
                              ? kNenhumRegistro
                              : QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        abortSilently();
    }
    // The movements name their accounts: the whole chart of the company.
    financeLookups().SelecionaPlano_de_Contas_Crud(
        QStringLiteral(" and ID_EMPRESA = %1").arg(empresa), QString());
    TfRelCaixa_Movimento relatorio;
    if (modelo == 1) {
        // The service orders have no status nor account of their own: they follow the cash
        // movements their payments went to, as the movements of the report do.
        QString condicaoOS;
        // %1 takes an optional join and %2 an extra condition, both filled by one two-argument arg
        // call. With exists, an order paid through three movements still matches once, where a
        // plain join would repeat it three times.
        const QString ligacao =
            QStringLiteral(" and exists (select 1 from ORDEMSERVICO_CAIXA_MOVIMENTO OCM %1 "
                           "where OCM.ID_OS = OS.ID and OCM.ID_EMPRESA = OS.ID_EMPRESA %2) ");
        if (cboxFiltro->currentIndex() > 0)
            condicaoOS += ligacao.arg(
                QStringLiteral("join CAIXA CX on CX.ID = OCM.ID_CAIXA and CX.ID_EMPRESA = "
                               "OCM.ID_EMPRESA"),
                QStringLiteral("and Upper(CX.FECHADO)")
                    + (cboxFiltro->currentIndex() == 1 ? QStringLiteral(" <> 'S' ")
                                                       : QStringLiteral(" = 'S' ")));
        // No join is needed for the account, since the link table holds ID_PLANO_CONTA itself; %1
        // is therefore filled with nothing.
        const int item = cboxPlanoContas->currentIndex();
        if (item > 0 && item < ListarCampoPlanoContas.size())
            condicaoOS += ligacao.arg(
                QString(),
                QStringLiteral("and OCM.ID_PLANO_CONTA = %1").arg(ListarCampoPlanoContas[item]));
        condicaoOS += QStringLiteral(" and os.ID_EMPRESA = %1").arg(empresa);
        const bool temOS = counterSales().SelecionaOSTipoPagamentosPeriodo(
            condicaoOS, true, dtpInicio->date(), dtpFim->date());
        // A null dataset tells the report that there are no service orders to show, so it does not
        // get whatever the shared one last held.
        relatorio.prepararPorTipo(periodo(), temOS ? clientSession().sds_Con_2Camadas : nullptr);
    } else {
        relatorio.prepararDiaADia(periodo());
    }
    relatorio.PreviewModal(this);
}

// The dataset chosen here must follow the same split as GerarConsultaSQL, or the grid would show
// the one that was not refreshed. There is no check for an empty result, unlike in the preview.
void TfParamRelCaixaTesouraria::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    GerarConsultaSQL();
    showGradeExportacaoOffice(rgModeloRelatorio->itemIndex() <= 0 ? bankingData().cdsCaixa
                                                                  : bankingData().cdsCaixa_Movimento,
                              this);
}

// Registers the screen as a side effect of static initialisation.
static const bool registeredTfParamRelCaixaTesouraria = ScreenRegistry::add<TfParamRelCaixaTesouraria>();
