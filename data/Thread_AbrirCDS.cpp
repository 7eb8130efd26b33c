/*
 * Plans a fixed list of steps in the constructor; a worker thread then fetches each step's rows
 * and queues the opening of the datasets, the labels and the gauge changes for the main thread.
 * The worker does not wait for those calls, so it can be several steps ahead of the datasets that
 * are open. Both threads use m_steps, whose vectors must not change after construction because
 * queued calls hold references into them, and m_failed, which is set in the main thread and read
 * in both.
 */
#include "data/Thread_AbrirCDS.h"

#include "data/DMClient.h"
#include "data/DataModule.h"
#include "data/StartupHooks.h"
#include "data/ServerConnections.h"

namespace {

struct StepDecl
{
    const char *label;
    std::vector<const char *> dataSets;
    bool advanceBefore = false;
    bool selectsCompany = false;
};

// The steps in their order; each opens its datasets and advances the gauge once.
const std::vector<StepDecl> &stepDecls()
{
    static const std::vector<StepDecl> steps = {
        {"Aguarde... abrindo tabelas básicas - PAIS", {"DMClient.cdsPAIS"}},
        {"Aguarde... abrindo tabelas básicas - ICMS", {"TaxData.cdsICMS"}},
        {"Aguarde... abrindo tabelas básicas - Vendedor", {"CustomersData.cdsVendedor"}},
        {"Aguarde... abrindo tabelas básicas - Municipio", {"DMClient.cdsMunicipio"}},
        {"Aguarde... abrindo tabelas básicas - Produto Setor", {"ProductsData.cdsProduto_SetorCad"},
         true},
        {"Aguarde... abrindo tabelas básicas - CFOP", {"TaxData.cdsCFOP"}},
        {"Aguarde... abrindo tabelas básicas - Transportadora",
         {"CustomersData.cdsTransportadora"}},
        {"Aguarde... abrindo tabelas básicas - NCM", {"ProductsData.cdsProduto_ncm_sh"}},
        {"Aguarde... abrindo tabelas básicas - Unidade de Medida", {"DMClient.cdsUnidadeMedida"}},
        {"Aguarde... abrindo tabelas básicas - Tipo de Cliente", {"CustomersData.cdsClienteTipo"}},
        // The CRM module's tables, when that module exists.
        {"Aguarde... abrindo tabelas básicas - ( CRM )",
         {"DMCRM_Client.cdsCRM_Canal_Contato", "DMCRM_Client.cdsCRM_Ocupacao",
          "DMCRM_Client.cdsCRM_Formacao", "DMCRM_Client.cdsCRM_Grau_Escolar"}},
        {"Aguarde... abrindo tabelas básicas - ( Empresa )", {"DMClient.cdsEmpresa"}, false, true},
    };
    return steps;
}

} // namespace

TThread_AbrirCDS::TThread_AbrirCDS(QObject *parent) : QThread(parent)
{
    setObjectName(QStringLiteral("Thread_AbrirCDS"));
    m_params = serverConnections().Conexao->params();
    for (const StepDecl &decl : stepDecls()) {
        Step step;
        step.label = QString::fromUtf8(decl.label);
        step.advanceBefore = decl.advanceBefore;
        step.selectsCompany = decl.selectsCompany;
        // The company step leaves the gauge as it is: it is full by then.
        step.advanceAfter = !decl.selectsCompany;
        for (const char *name : decl.dataSets) {
            // Only the DMClient datasets are required. A dataset of another module that is not
            // found is left out, and its step still shows its label and advances the gauge, even
            // with no targets left.
            ClientDataSet *ds = DataModule::findDataSet(QString::fromLatin1(name));
            if (!ds && QString::fromLatin1(name).startsWith(QLatin1String("DMClient.")))
                throw Error(QStringLiteral("Conjunto de dados inexistente: %1").arg(name));
            if (!ds)
                continue;
            Target t;
            t.dataSet = ds;
            if (!ds->active()) {
                try {
                    t.request = ds->fetchRequest();
                } catch (const Error &e) {
                    // Kept rather than thrown: the run fails only when it reaches this step, so
                    // the steps before it still open their datasets.
                    t.planError = e.message();
                }
            }
            step.targets.push_back(std::move(t));
        }
        m_steps.push_back(std::move(step));
    }
    // The object deletes itself after the run, so it must be created with new. The deletion is
    // queued behind everything run() posted, so Fim is delivered first.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

TThread_AbrirCDS::~TThread_AbrirCDS()
{
    // The interruption is looked at only between steps, so wait() can block until the datasets of
    // the current step are fetched. Without the wait a running QThread would be destroyed, which
    // aborts the program.
    requestInterruption();
    wait();
}

template <typename Fn>
void TThread_AbrirCDS::post(Fn fn)
{
    // Bound to this object: calls still queued when it is destroyed are dropped, so none reaches a
    // dead step or target.
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

void TThread_AbrirCDS::run()
{
    post([this] {
        emit Inicio();
        emit Mensagem(QStringLiteral("Aguarde... configurando tabelas locais."));
        // A whole run advances 13 times: once here, once before the product sector step and once
        // after each of the 11 steps ahead of the company. That is more than kGaugeMax, so the
        // gauge has to stop at its maximum.
        emit Avancar();
    });
    {
        SqlConnection connection(QStringLiteral("KORVA"));
        connection.setParams(m_params);
        for (size_t s = 0; s < m_steps.size() && !isInterruptionRequested() && !m_failed; ++s) {
            Step &step = m_steps[s];
            post([this, &step] {
                // Tested again here because an earlier fill may have failed after the worker had
                // already gone on to this step.
                if (m_failed)
                    return;
                if (step.advanceBefore)
                    emit Avancar();
                emit Mensagem(step.label);
            });
            bool ok = true;
            for (Target &target : step.targets) {
                if (!target.request) {
                    // No request means either a dataset that was open at planning, which is passed
                    // over, or a query that could not be planned, which fails the step.
                    if (!target.planError.isEmpty())
                        ok = false;
                    continue;
                }
                try {
                    FetchedRows rows = ClientDataSet::fetch(connection, *target.request);
                    post([this, &target, rows = std::move(rows)] { fill(target, rows); });
                } catch (const std::exception &) {
                    ok = false;
                }
                if (!ok)
                    break;
            }
            if (!ok) {
                // Marked in the main thread, after the rows of the earlier steps are in.
                post([this] { m_failed = true; });
                break;
            }
            post([this, &step] {
                if (m_failed)
                    return;
                if (step.selectsCompany && !step.targets.empty())
                    selectCompany(step.targets.front());
                if (step.advanceAfter)
                    emit Avancar();
            });
        }
    }
    // Posted after a failure or an interruption too, since the window relies on it to bring the
    // ribbon back.
    post([this] { emit Fim(); });
}

void TThread_AbrirCDS::fill(Target &target, const FetchedRows &rows)
{
    // The dataset may have been destroyed, or opened by someone else, since the constructor
    // planned its query.
    if (m_failed || !target.dataSet || target.dataSet->active())
        return;
    try {
        target.dataSet->openFetched(rows);
    } catch (const std::exception &) {
        m_failed = true;
    }
}

void TThread_AbrirCDS::selectCompany(Target &target)
{
    try {
        // Key 0 stands in when the client module does not exist. The issuer hook is called with
        // the key whether or not the row was located.
        const int empresa = DMClient ? DMClient->idEmpresa_DM : 0;
        if (target.dataSet && target.dataSet->active())
            target.dataSet->locate(QStringLiteral("ID"), empresa);
        if (StartupHooks::configureIssuer)
            StartupHooks::configureIssuer(empresa);
    } catch (const std::exception &) {
        m_failed = true;
    }
}
