/*
 * Implements the main client data module: it builds the datasets and providers over the main
 * connection, wires their key and error handlers, and runs statements for the rest of the program.
 * The public dataset pointers set in the constructor are plain views of objects that the module
 * owns. The execStatement and openValueQuery helpers let database errors through, while the
 * statement and lookup methods turn them into a message or a plain false or 0. The selected
 * company, idEmpresa_DM, feeds the settings query, the audit row and the generated keys.
 */
#include "data/DMClient.h"

#include "data/UpgradeServices.h"
#include "data/UserFeedback.h"
#include "platform/Routines.h"
#include "platform/data/Concorrencia.h"
#include "data/ServerConnections.h"

#include <stdexcept>

TDMClient *DMClient = nullptr;

namespace {

// The schema upgrade reaches this module only through these two services.
class DMClientUpgradeServices final : public UpgradeServices
{
public:
    explicit DMClientUpgradeServices(TDMClient &module) : m_module(module) {}

    void aplicaDataUltimaEntradaEstoque(int idEmpresa, int idProduto, const QDate &data) override
    {
        m_module.Aplica_Data_Ultima_Entrada_Estoque(idEmpresa, idProduto, data);
    }

    QList<int> empresas() override
    {
        // An empty list means either that the selection failed or that it found no company. The
        // ids are copied out because cdsAuxiliar__ is a shared scratch dataset, whose rows the
        // next user replaces.
        QList<int> out;
        if (!m_module.SelecionaEmpresasProdutoEstoque())
            return out;
        ClientDataSet *ds = m_module.cdsAuxiliar__;
        for (ds->first(); !ds->eof(); ds->next())
            out << ds->fieldByName(QStringLiteral("ID"))->asInteger();
        return out;
    }

private:
    TDMClient &m_module;
};

// Datasets whose keys the code that fills them sets (natural or composite keys, scratch
// datasets): a new row gets no generated key.
const char *const kHandKeyed[] = {
    "cdsPerfil_Permissao", "cdsAuxiliar__", "cdsAuxCarne", "cdsUsuario_Empresas",
    "cdsUnidadeMedida_De_para",
};

// Datasets whose name does not lead to a generator (GEN_ + the name without "cds" + _ID): the
// search, report and lookup variants and tables keyed by their callers (the maker's: MakerData).
// A new row in them would fail on the missing generator, so it gets no generated key either.
const char *const kWithoutGenerator[] = {
    "cdsEmpresaConsulta", "cdsMunicipoLookup", "cdsExecSQL__",
};

} // namespace

TDMClient::TDMClient(QObject *parent) : DataModule(QStringLiteral("DMClient"), parent)
{
    SqlConnection *main = serverConnections().Conexao;
    m_execDataSet = std::make_unique<SqlDataSet>(QStringLiteral("sds_Exec_2Camadas"), main);
    m_genIdDataSet = std::make_unique<SqlDataSet>(QStringLiteral("sds_Exec_GenID"), main);
    m_produtoKorvaDataSet = std::make_unique<SqlDataSet>(QStringLiteral("sqlProdutoKorva"), main);
    m_conDataSet = std::make_unique<SqlDataSet>(QStringLiteral("sds_Con_2Camadas"), main);
    sds_Exec_2Camadas = m_execDataSet.get();
    sds_Exec_GenID = m_genIdDataSet.get();

    // The value-query dataset reads its columns from whatever text a method gives it.
    auto valueProvider = std::make_unique<DataSetProvider>(
        QStringLiteral("dsp_Con_2Camadas"),
        m_conDataSet.get(),
        ProviderOption::AllowCommandText);
    m_valueQuery = std::make_unique<ClientDataSet>(QStringLiteral("sds_Con_2Camadas"));
    // The dataset gets the plain pointer before ownership passes to m_providers. Moving the
    // unique_ptr does not move the provider, so the pointer stays valid as long as the map keeps
    // it. In the emplace call std::move is only a cast, so name() can still be read there.
    m_valueQuery->setProvider(valueProvider.get());
    m_providers.emplace(valueProvider->name(), std::move(valueProvider));
    sds_Con_2Camadas = m_valueQuery.get();
    // Products by manufacturer reference, read by the supplier-XML import.
    auto korvaProvider = std::make_unique<DataSetProvider>(
        QStringLiteral("dspProdutoKorva"), m_produtoKorvaDataSet.get(),
        ProviderOption::AllowCommandText | ProviderOption::ReadOnly);
    m_produtoKorva = std::make_unique<ClientDataSet>(QStringLiteral("sqlProdutoKorva"));
    m_produtoKorva->setProvider(korvaProvider.get());
    m_providers.emplace(korvaProvider->name(), std::move(korvaProvider));
    sqlProdutoKorva = m_produtoKorva.get();

    declareAccessAndPeople();
    declareProductsAndStock();
    bindMembers();
    resolveLookups();
    wireCalcFields();
    DataModuleCreate();

    // Installed last, when the datasets that the two services work on have been declared and
    // bound.
    m_upgradeServices = std::make_unique<DMClientUpgradeServices>(*this);
    setUpgradeServices(m_upgradeServices.get());
}

TDMClient::~TDMClient()
{
    // Another module may have installed its own services since, and those must stay. Without this
    // reset the global would keep a pointer to an object destroyed with this module.
    if (installedUpgradeServices() == m_upgradeServices.get())
        setUpgradeServices(nullptr);
    // The members are all still alive here, so both datasets close while their providers exist.
    if (m_valueQuery)
        m_valueQuery->close();
    if (m_produtoKorva)
        m_produtoKorva->close();
    if (DMClient == this)
        DMClient = nullptr;
}

void TDMClient::DataModuleCreate()
{
    // The two lists differ only in their reason; a name in either one keeps its dataset from
    // getting a generated key. The handlers capture this, so they must not be called after the
    // module is gone.
    QStringList noKey;
    for (const char *name : kHandKeyed)
        noKey << QString::fromLatin1(name);
    for (const char *name : kWithoutGenerator)
        noKey << QString::fromLatin1(name);
    wireHandlers(noKey, [this](ClientDataSet &d) { GetID(d); },
                 [this](ClientDataSet &d, const DatabaseError &e, UpdateKind k, ReconcileAction &a) {
                     GetError(d, e, k, a);
                 });
}

QString TDMClient::generalSetting(const QString &field)
{
    // The row is fetched on first use for the company selected at that moment. While the dataset
    // is active its row is used as it stands, without looking at idEmpresa_DM. An unknown field
    // reads as an empty text, just like an empty setting.
    if (!cdsConfiguracoesGerais->active()) {
        cdsConfiguracoesGerais->setCommandText(
            QStringLiteral(" select *  from CONFIGURACOES_GERAIS  where ID_EMPRESA = %1 ")
                .arg(idEmpresa_DM));
        cdsConfiguracoesGerais->open();
    }
    const Field *f = cdsConfiguracoesGerais->findField(field);
    return f ? f->asString() : QString();
}

int TDMClient::execStatement(const QString &sql, const QVariantList &params)
{
    // Nothing is caught here: a database error reaches the caller, who can then abandon a larger
    // operation.
    return sds_Exec_2Camadas->connection()->execute(sql, params);
}

int TDMClient::execStatement(const QString &sql, const SqlParams &params)
{
    return sds_Exec_2Camadas->connection()->execute(sql, params);
}

void TDMClient::openValueQuery(const QString &sql, const QVariantList &params)
{
    // The old query is closed and its parameters dropped first, so that no value of an earlier
    // text remains bound. Values are named by position: two of them become pa0 and pa1, which the
    // text must use as :pa0 and :pa1. The dataset stays open for the caller to read, and an error
    // passes through.
    sds_Con_2Camadas->close();
    sds_Con_2Camadas->clearParams();
    sds_Con_2Camadas->setCommandText(sql);
    for (int i = 0; i < params.size(); ++i)
        sds_Con_2Camadas->setParam(QStringLiteral("pa%1").arg(i), params[i]);
    sds_Con_2Camadas->open();
}

SqlConnection *TDMClient::connection() const
{
    return serverConnections().Conexao;
}

bool TDMClient::ExecutaSQL(const QString &pTextoSQL)
{
    UserFeedback::Busy wait;
    try {
        connection()->execute(pTextoSQL);
        return true;
    } catch (const DatabaseError &) {
        // No message is shown, so the result is the caller's only sign of failure. Exceptions
        // other than DatabaseError pass through.
        UserFeedback::bringApplicationToFront();
        return false;
    }
}

bool TDMClient::ExecutaSQL_Exception(const QString &pTextoSQL)
{
    UserFeedback::Busy wait;
    try {
        connection()->execute(pTextoSQL);
        return true;
    } catch (const DatabaseError &e) {
        reportSqlError(QStringLiteral("Script"), e.message());
        return false;
    }
}

bool TDMClient::ExecutaReajuste(const QString &pSql, const QVariantList &params,
                                const QString &pTitulo)
{
    // The error text is carried out of the inner block so that the wait indication has ended
    // before the message is shown.
    QString erro;
    {
        UserFeedback::Busy wait;
        try {
            connection()->execute(pSql, params);
        } catch (const DatabaseError &e) {
            erro = e.message();
        }
    }
    if (!erro.isEmpty())
        reportSqlError(pTitulo, erro);
    return erro.isEmpty();
}

bool TDMClient::ExecutaSQLLog(int pID_Usuario, const QString &pAcao,
                              const QString &pCamposAlterados, const QDateTime &pDataHora,
                              const QString &pTabela)
{
    UserFeedback::Busy wait;
    try {
        // Auditing switched off is no failure: nothing is written and the caller goes on.
        if (generalSetting(QStringLiteral("SALVAR_LOG")) != QLatin1String("S"))
            return true;
        // The values follow the column list, not the order of the arguments: pa2 is the table, pa3
        // the moment and pa4 the changed fields. The table name is cut to 30 characters.
        connection()->execute(
            QStringLiteral(" INSERT INTO LOG (ID_USUARIO,ACAO,TABELA,DATAHORA,CAMPOS,IP,SERIEHD,"
                           "ID_EMPRESA)  Values(:pa0,:pa1,:pa2,:pa3,:pa4,:pa5,:pa6,:pa7) "),
            QVariantList{pID_Usuario, pAcao, pTabela.left(30), pDataHora, pCamposAlterados,
                         PegaIpLocal(), SerialVolumeDisco(QStringLiteral("C")), idEmpresa_DM});
        return true;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Script SQL Log"), e.message());
        return false;
    }
}

int TDMClient::Obter_ID_GenId(const QString &sGenerator)
{
    UserFeedback::Busy wait;
    try {
        // A generator name cannot be bound as a parameter, so it is put into the text and must
        // first pass this pattern: GEN_PRODUTO_ID does, a name with a blank does not. The
        // exception thrown for a bad name is caught below, so it is shown like a database error
        // and gives 0.
        static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9_$]+$"));
        if (!identifier.match(sGenerator).hasMatch())
            throw DatabaseError(QStringLiteral("Nome de generator inválido: %1").arg(sGenerator));
        // An increment of 0 reads the generator without using up a number.
        const QVariant v = connection()->value(
            QStringLiteral("select gen_id(%1,0)as xID from rdb$database").arg(sGenerator));
        return v.isValid() ? int(v.toLongLong()) : 0;
    } catch (const DatabaseError &e) {
        reportSqlError(QStringLiteral("Script - Obeter GenID"), e.message());
        return 0;
    }
}

int TDMClient::MaxIDProduto()
{
    UserFeedback::Busy wait;
    try {
        const QVariant v =
            connection()->value(QStringLiteral(" select max(id) as maxid from produto "));
        // On an empty table max() still returns one row, holding null, which becomes 0. A failed
        // query gives 0 as well, after its message.
        return v.isValid() && !v.isNull() ? v.toInt() : 0;
    } catch (const DatabaseError &e) {
        reportSqlError(QStringLiteral("Auxiliar Max Produto"), e.message());
        return 0;
    }
}

bool TDMClient::Verificar_Registro_Existe(const QString &sTextoSQL)
{
    UserFeedback::Busy wait;
    try {
        // False stands both for no row and for a failed query; only the message tells them apart,
        // so a caller that inserts on false must bear this in mind.
        return connection()->exists(sTextoSQL);
    } catch (const DatabaseError &e) {
        reportSqlError(QStringLiteral("Script - Verificar se Registro Existe"), e.message());
        return false;
    }
}

void TDMClient::GetID(ClientDataSet &dataSet)
{
    // The company is read when the handler runs, not when it was wired, so a new row follows the
    // current selection.
    fillGeneratedKey(dataSet, idEmpresa_DM);
}

void TDMClient::GetError(ClientDataSet &, const DatabaseError &error, UpdateKind, ReconcileAction &)
{
    // The error is only reported; the reconcile action keeps the value it came with.
    reportSaveError(error);
}

void TDMClient::ManipulaExcecoes(const std::exception &e)
{
    UserFeedback::bringApplicationToFront();
    // Another workstation's change of the record: said in the user's words, nothing is wrong
    // with the program.
    if (const auto *banco = dynamic_cast<const DatabaseError *>(&e);
        banco && conflitoDeAtualizacao(*banco)) {
        UserFeedback::warning(textoDaRecusa(*banco));
        return;
    }
    UserFeedback::error(
        QStringLiteral("Korva - Captura de Erro interno\nError:%1\n"
                       ">>>Se o problema persistir reinicie a \"Aplicação-Korva\".<<<")
            .arg(QString::fromUtf8(e.what())));
    LiberarMemoria();
}
