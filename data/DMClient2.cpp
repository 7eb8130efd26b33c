#include "data/DMClient2.h"

#include "data/DMClient.h"
#include "data/DMServer.h"
#include "data/DMServer2.h"
#include "data/UserFeedback.h"

TDMClient2 *DMClient2 = nullptr;

namespace {

// Datasets whose keys the caller sets (natural or composite keys, rows copied from elsewhere):
// a new row gets no generated key.
const char *const kHandKeyedClient2[] = {
    "cdsAcessos",
};

// Datasets whose name does not lead to a generator (GEN_ + the name without "cds" + _ID): the
// queries, summaries and reports, the scratch datasets, and the tax and code tables keyed by
// their callers. A new row in them would fail on the missing generator, so it gets no
// generated key either.
const char *const kWithoutGeneratorClient2[] = {
    "cdsConsPlanoContas", "cdsExecSQL__", "cdsAuxiliar__",
};

// A dataset of the module's own on the main connection, whose columns the text of each use
// decides.
std::unique_ptr<ClientDataSet> ownDataSet(const QString &name, SqlDataSet *server,
                                          std::map<QString, std::unique_ptr<DataSetProvider>> &providers)
{
    auto provider = std::make_unique<DataSetProvider>(QStringLiteral("dsp") + name.mid(3), server,
                                                      ProviderOption::AllowCommandText);
    auto ds = std::make_unique<ClientDataSet>(name);
    ds->setProvider(provider.get());
    providers.emplace(provider->name(), std::move(provider));
    return ds;
}

} // namespace

TDMClient2::TDMClient2(QObject *parent) : DataModule(QStringLiteral("DMClient2"), parent)
{
    SqlConnection *main = DMServer->Conexao;
    m_conDataSet = std::make_unique<SqlDataSet>(QStringLiteral("sds_Con_2Camadas"), main);
    m_execDataSet = std::make_unique<SqlDataSet>(QStringLiteral("sds_Exec_2Camadas"), main);
    m_con = ownDataSet(QStringLiteral("sds_Con_2Camadas"), m_conDataSet.get(), m_providers);
    m_exec = ownDataSet(QStringLiteral("sds_Exec_2Camadas"), m_execDataSet.get(), m_providers);
    sds_Con_2Camadas = m_con.get();
    sds_Exec_2Camadas = m_exec.get();

    declareReceivablesAndPayables();
    declareCashBookAndBanks();
    declareProductsAndCollaborators();
    declareFiscalAndAuxiliary();
    bindMembers();
    // Lookups reach the main module both ways: its datasets show this module's banks and plan
    // of accounts, and this module's show its sellers, products and payment types.
    std::vector<const DataModule *> others;
    if (DMClient) {
        others.push_back(DMClient);
        DMClient->resolveLookups({this});
    }
    resolveLookups(others);
    wireCalcFields();
    DataModuleCreate();
}

TDMClient2::~TDMClient2()
{
    if (DMClient)
        DMClient->releaseLookupsInto(*this);
    m_con->close();
    m_exec->close();
    if (DMClient2 == this)
        DMClient2 = nullptr;
}

SqlDataSet *TDMClient2::serverDataSet(const QString &name, const QString &commandText)
{
    // One provider reads a query of the first server module; the others read this module's.
    static const QString first = QStringLiteral("DMServer.");
    if (name.startsWith(first))
        return DMServer->dataSet(name.mid(first.size()), commandText);
    return DMServer2->dataSet(name, commandText);
}

void TDMClient2::bindMembers()
{
    // Every dataset is a public member under its own name.
#define DATASET(name) {&TDMClient2::name, #name}
    const std::pair<ClientDataSet *TDMClient2::*, const char *> members[] = {
        DATASET(cdsTipoDocumento),
        DATASET(cdsHistorico_Cobranca),
        DATASET(cdsPlano_Conta),
        DATASET(cdsConsPlanoContas), DATASET(cdsCentro_Custo), DATASET(cdsBanco),
        DATASET(cdsBanco_Conta), DATASET(cdsColaboradores), DATASET(cdsExecSQL__),
        DATASET(cdsAuxiliar__), DATASET(cdsAcessos),
    };
#undef DATASET
    for (const auto &[member, name] : members)
        this->*member = dataSet(QString::fromLatin1(name));
}

void TDMClient2::wireCalcFields()
{
    bindCalcFields<TDMClient2>({
        {&TDMClient2::cdsPlano_Conta, &TDMClient2::cdsPlano_ContaCalcFields},
    });
}

void TDMClient2::DataModuleCreate()
{
    QStringList noKey;
    for (const char *name : kHandKeyedClient2)
        noKey << QString::fromLatin1(name);
    for (const char *name : kWithoutGeneratorClient2)
        noKey << QString::fromLatin1(name);
    wireHandlers(noKey, [this](ClientDataSet &d) { GetID(d); },
                 [this](ClientDataSet &d, const DatabaseError &e, UpdateKind k, ReconcileAction &a) {
                     GetError(d, e, k, a);
                 });
}

void TDMClient2::GetID(ClientDataSet &dataSet)
{
    fillGeneratedKey(dataSet, DMClient ? DMClient->idEmpresa_DM : 0);
}

void TDMClient2::GetError(ClientDataSet &, const DatabaseError &error, UpdateKind, ReconcileAction &)
{
    reportSaveError(error);
}

bool TDMClient2::ExecutaSQL_ExceptionDM2(const QString &pTextoSQL)
{
    UserFeedback::Busy wait;
    sds_Exec_2Camadas->close();
    try {
        DMServer->Conexao->execute(pTextoSQL);
        return true;
    } catch (const DatabaseError &e) {
        reportSqlError(QStringLiteral("Script SQL Direta DM2"), e.message());
        UserFeedback::error(QStringLiteral("Script Error:\n%1\nFavor mandar um \"Print\" ao "
                                           "Administrador do Sistema.")
                                .arg(pTextoSQL));
        return false;
    }
}

bool TDMClient2::ExecutaSQL_ExceptionDM2(const QString &pTextoSQL, const QVariantList &pParametros)
{
    sds_Exec_2Camadas->close();
    if (runStatement(pTextoSQL, pParametros, QStringLiteral("Script SQL Direta DM2")))
        return true;
    UserFeedback::error(QStringLiteral("Script Error:\n%1\nFavor mandar um \"Print\" ao "
                                       "Administrador do Sistema.")
                            .arg(pTextoSQL));
    return false;
}

QString TDMClient2::configuracaoGeral(const char *campo) const
{
    ClientDataSet *config = DMClient->cdsConfiguracoesGerais;
    if (!config->active())
        DMClient->SelecionaConfig_Gerais_Empresa(DMClient->idEmpresa_DM);
    if (!config->active() || config->isEmpty())
        return {};
    const Field *f = config->findField(QString::fromLatin1(campo));
    return f ? f->asString().trimmed() : QString();
}

bool TDMClient2::SelecionaFormularios()
{
    return openSelection(cdsAcessos,
                         QStringLiteral("select distinct formulario, incluir, excluir, alterar,  "
                                        "consultar, imprimir, USUARIOID from acessos"),
                         {}, QStringLiteral("Acessos"));
}

