/*
 * Prints or exports, for a period, either the chart of accounts with the money of each account or
 * the simple income statement. GerarConsultaSQL runs the query of the chosen model; for the chart
 * that yields just the accounts, and CalcularValoresContas then works out each value and writes it
 * to cdsPlanoContasAdm, an in-memory dataset the report reads. The income statement comes from
 * financeReportsData() ready to print. The preview therefore needs query, calculation and report
 * in that order, while the export shows the chart rows already in memory.
 */
#include "finance/banking/reports/ParamRelPlanoContasAdmin.h"

#include "core/GradeExportacaoOffice.h"
#include "core/ScreenRegistry.h"
#include "core/WaitScreenProgram.h"
#include "finance/banking/BankingData.h"
#include "finance/banking/reports/RelDRESimples.h"
#include "finance/banking/reports/RelPlanoDeContasAdministrativo.h"
#include "finance/accounts/reports/ParamRelFinanceiro.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "finance/FinanceReportsData.h"
#include "data/ClientSession.h"
#include "data/FinanceLookups.h"

#include <QDateEdit>
#include <QVBoxLayout>

TfParamRelPlanoContasAdmin::TfParamRelPlanoContasAdmin(QWidget *owner)
    : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelPlanoContasAdmin"));
    setWindowTitle(QStringLiteral("Parâmetros Relatório - Plano de Contas -  Adm"));
    auto *corpo = new QWidget(this);
    auto *l = new QVBoxLayout(corpo);
    rgModeloRelatorio = new RadioGroup(QStringLiteral("Escolha o Tipo do Relatório"), corpo);
    rgModeloRelatorio->setObjectName(QStringLiteral("rgModeloRelatorio"));
    rgModeloRelatorio->setItems(
        {QStringLiteral("Relação de Plano de Contas - Regime de Caixa - Administrativo"),
         QStringLiteral("Demostrativo de Resultado de Exercicio - DRE Simples")});
    rgModeloRelatorio->setItemIndex(0);
    l->addWidget(rgModeloRelatorio);
    if (auto *principal = qobject_cast<QVBoxLayout *>(layout()))
        principal->insertWidget(1, corpo);

    cdsPlanoContasAdm = new ClientDataSet(QStringLiteral("cdsPlanoContasAdm"), this);
    // The fields marked calc are not written by CalcularValoresContas; onCalcFields derives them
    // from Sinal, Tipo and Valor.
    cdsPlanoContasAdm->declareFields(QStringLiteral(
        "ID integer; Conta string(20); Descricao string(120); Sinal string(1); Tipo string(1); "
        "Valor float fmt(#,##0.00); xSinal string(1) calc; xTipo string(10) calc; "
        "xValor_Credito float calc fmt(#,##0.00); xValor_Debito float calc fmt(#,##0.00)"));
    // Splits one value into two columns by the account's sign: Sinal "-" with Valor 150 sets
    // xValor_Debito to 150 and does not touch xValor_Credito. A sign other than "+" or "-" sets
    // neither. Any Tipo other than "A" counts as "Sintético".
    cdsPlanoContasAdm->onCalcFields = [](ClientDataSet &ds) {
        const QString sinal = ds.fieldByLiteral("Sinal")->asString();
        ds.fieldByLiteral("xSinal")->setValue(sinal);
        ds.fieldByLiteral("xTipo")->setValue(ds.fieldByLiteral("Tipo")->asString() == QLatin1String("A")
                                                 ? QStringLiteral("Analitico")
                                                 : QStringLiteral("Sintético"));
        const QVariant valor = ds.fieldByLiteral("Valor")->value();
        if (sinal == QLatin1String("+"))
            ds.fieldByLiteral("xValor_Credito")->setValue(valor);
        else if (sinal == QLatin1String("-"))
            ds.fieldByLiteral("xValor_Debito")->setValue(valor);
    };
    // Created open and empty, so the export has a dataset to show even before the first preview.
    cdsPlanoContasAdm->createDataSet();
}

QString TfParamRelPlanoContasAdmin::textoPeriodo() const
{
    return QStringLiteral("Período de : ")
           + Format::formatDate(QStringLiteral("dd/mm/yyyy"), dtpInicio->date())
           + QStringLiteral(" à ") + Format::formatDate(QStringLiteral("dd/mm/yyyy"), dtpFim->date());
}

void TfParamRelPlanoContasAdmin::GerarConsultaSQL()
{
    const int empresa = clientSession().idEmpresa_DM;
    // The income statement query takes the period itself. The chart query below has no dates: it
    // lists the company's accounts, and the period comes in later, in CalcularValoresContas.
    if (rgModeloRelatorio->itemIndex() == 1) {
        financeReportsData().SelecionarRelDRESimples(dtpInicio->date(), dtpFim->date(), empresa);
        return;
    }
    financeLookups().SelecionaPlano_de_Contas_Crud(
        QStringLiteral(" and id_empresa = %1").arg(empresa), QStringLiteral(" order by id "));
}

void TfParamRelPlanoContasAdmin::CalcularValoresContas()
{
    const int empresa = clientSession().idEmpresa_DM;
    const QDate inicio = dtpInicio->date();
    const QDate fim = dtpFim->date();
    // The same company filter in three spellings, because the sums name the column differently:
    // without an alias, under c and under BC. Each must go to the sums that expect it.
    const QString empresaMov = QStringLiteral(" and ID_EMPRESA =%1").arg(empresa);
    const QString empresaLigacao = QStringLiteral(" and c.ID_EMPRESA =%1").arg(empresa);
    const QString empresaBanco = QStringLiteral(" and BC.id_empresa = %1").arg(empresa);
    if (!cdsPlanoContasAdm->active())
        cdsPlanoContasAdm->createDataSet();
    // Emptied before refilling, or a second preview would add each account again. It also comes
    // before the test of the chart, so when the chart is not open the old values are gone instead
    // of passing for those of the new period.
    cdsPlanoContasAdm->emptyDataSet();
    ClientDataSet *plano = financeLookups().cdsPlano_Conta;
    if (!plano->active())
        return;
    auto moeda = [](double v) { return Format::formatFloat(QStringLiteral("R$ #,##0.00"), v); };
    // Each account costs five separate sums in bankingData(), so a chart of 200 accounts makes
    // 1000 calls; this is why the export does not repeat the work.
    for (plano->first(); !plano->eof(); plano->next()) {
        const int id = plano->fieldByName(QStringLiteral("ID"))->asInteger();
        const QString conta = plano->fieldByName(QStringLiteral("CONTA"))->asString();
        const QString descricao = plano->fieldByName(QStringLiteral("DESCRICAO"))->asString();
        // The cash side adds three sources for the account: direct movements, those linked to
        // sales and those linked to service orders.
        const double caixa =
            bankingData().SomaCaixaMovimentoPeriodo_PlanoConta(inicio, fim, id, empresaMov)
            + bankingData().SomaCupom_CaixaMovimentoPeriodo_PlanoConta(inicio, fim, id, empresaLigacao)
            + bankingData().SomaOS_CaixaMovimentoPeriodo_PlanoConta(inicio, fim, id, empresaLigacao);
        const double saldoBanco =
            bankingData().SomaCaixaUltimoSaldoBancoPeriodo_PlanoConta(inicio, fim, id, empresaBanco);
        const double extrato =
            bankingData().SomaCaixaBancoExtratoPeriodo_PlanoConta(inicio, fim, id, empresaBanco);
        // A notice only: the account goes into the report either way. The test compares cash with
        // the bank balance and leaves the statement sum out. Both messages come up for each
        // account where the two are positive, and the loop waits for them.
        if (saldoBanco > 0 && caixa > 0) {
            Messages::information(
                QStringLiteral("Atenção...\nExiste valores no Plano de Conta Bancário lançado no "
                               "Caixa Tesouraria.\nPlano de Conta :")
                + conta + QStringLiteral(" - ") + descricao + QLatin1Char('\n')
                + QStringLiteral("Valor Lançado Tesouraria : ") + moeda(caixa) + QLatin1Char('\n')
                + QStringLiteral("Valor Lançado Conta Bancária : ") + moeda(saldoBanco));
            Messages::information(QStringLiteral(">>>Os dois valores serão somados e lançados no "
                                                 "relatório<<<"));
        }
        cdsPlanoContasAdm->append();
        cdsPlanoContasAdm->fieldByName(QStringLiteral("ID"))->setValue(id);
        cdsPlanoContasAdm->fieldByName(QStringLiteral("Conta"))->setValue(conta);
        cdsPlanoContasAdm->fieldByName(QStringLiteral("Descricao"))->setValue(descricao);
        cdsPlanoContasAdm->fieldByName(QStringLiteral("Sinal"))
            ->setValue(plano->fieldByName(QStringLiteral("SINAL"))->asString());
        cdsPlanoContasAdm->fieldByName(QStringLiteral("Tipo"))
            ->setValue(plano->fieldByName(QStringLiteral("TIPO"))->asString());
        // With 100 in cash, a bank balance of 250 and a statement sum of 50, the notice shows 100
        // and 250 and the account is posted with 400.
        cdsPlanoContasAdm->fieldByName(QStringLiteral("Valor"))->setValue(caixa + saldoBanco + extrato);
        cdsPlanoContasAdm->post();
    }
    // Appending leaves the cursor on the last row, so it is put back at the start for whoever
    // reads the dataset next.
    cdsPlanoContasAdm->first();
}

void TfParamRelPlanoContasAdmin::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    ParamRelFinanceiro::consultarComEspera([this] { GerarConsultaSQL(); });
    if (rgModeloRelatorio->itemIndex() == 1) {
        // A statement that failed was told by the data module: nothing to print.
        if (!financeReportsData().cdsRelDRESimples->active())
            return;
        TfRelDRESimples rel(this);
        rel.setDataSet(financeReportsData().cdsRelDRESimples);
        // The report's header stands on the company of the login.
        QString empresa;
        // Without an open company row the name stays empty and the period line still prints,
        // ending after "Empresa: ".
        if (rel.cdsEmpresa && rel.cdsEmpresa->active() && !rel.cdsEmpresa->isEmpty())
            empresa = rel.cdsEmpresa->fieldByName(QStringLiteral("NOMEFANTASIA"))->asString();
        rel.rlPeriodo->Caption = textoPeriodo() + QStringLiteral(" | Empresa: ") + empresa;
        rel.PreviewModal(this);
        return;
    }
    // Needs the chart that GerarConsultaSQL has just selected, and fills the rows that setDataSet
    // hands to the report. It stands outside the function given to consultarComEspera, so its
    // notices do not come up from within that query.
    CalcularValoresContas();
    TfRelPlanoDeContasAdministrativo rel(this);
    rel.setDataSet(cdsPlanoContasAdm);
    rel.rlPeriodo->Caption = textoPeriodo();
    rel.PreviewModal(this);
}

void TfParamRelPlanoContasAdmin::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    // For the income statement this brings fresh rows for the dates on screen. For the chart it
    // selects the accounts again but calculates nothing, so a changed period reaches the grid only
    // after another preview.
    GerarConsultaSQL();
    // The chart's values are those of the last preview: working them out takes a while.
    showGradeExportacaoOffice(rgModeloRelatorio->itemIndex() == 1 ? financeReportsData().cdsRelDRESimples
                                                                  : cdsPlanoContasAdm,
                              this);
}

// Registers the screen as a side effect of initializing the constant at program load.
static const bool registeredTfParamRelPlanoContasAdmin = ScreenRegistry::add<TfParamRelPlanoContasAdmin>();
