#include "data/DMServer.h"

#include "data/InstallationSettings.h"

#include <QRegularExpression>

TDMServer *DMServer = nullptr;

namespace {

const char *const kDefaultRole = "RoleName";
const char *const kMakerDatabase = "korva";
const char *const kMakerUser = "korva";

// The server datasets that read the maker's database, and the one of the fiscal archive; every
// other one reads the main database.
const char *const kMakerDataSets[] = {"sdsAuxiliarMySql", "sdsClientes_KORVA", "sdsMunicipiosSQL",
                                      "sdsMunicipio_KORVA_Web", "sdsFisco_IBPT_KORVA_Web"};
const char *const kArchiveDataSet = "sdsArquivosNFe";

} // namespace

ConnectionParams TDMServer::firebirdDefaults()
{
    ConnectionParams p;
    p.driver = QStringLiteral("QIBASE");
    p.user = InstallationSettings::databaseUser();
    p.password = InstallationSettings::databasePassword();
    p.role = QString::fromLatin1(kDefaultRole);
    return p;
}

ConnectionParams TDMServer::makerDatabaseDefaults()
{
    // The maker's server, account and password are installation settings with no built-in
    // value: the [KORVAMYSQL] section of the connection file gives them.
    ConnectionParams p;
    p.driver = QStringLiteral("QMYSQL");
    p.database = QString::fromLatin1(kMakerDatabase);
    p.user = QString::fromLatin1(kMakerUser);
    return p;
}

TDMServer::TDMServer(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMServer"));
    ConexaoOwned = std::make_unique<SqlConnection>(QStringLiteral("KORVA"));
    ConexaoDBNFeOwned = std::make_unique<SqlConnection>(QStringLiteral("DBNFE"));
    ConexaoMySqlOwned = std::make_unique<SqlConnection>(QStringLiteral("KORVAMYSQL"));
    Conexao = ConexaoOwned.get();
    ConexaoDBNFe = ConexaoDBNFeOwned.get();
    ConexaoMySql = ConexaoMySqlOwned.get();
    Conexao->setDefaults(firebirdDefaults());
    ConexaoDBNFe->setDefaults(firebirdDefaults());
    ConexaoMySql->setDefaults(makerDatabaseDefaults());
    sdsEmpresaConsulta = direct("sdsEmpresaConsulta");
    sdsEmpresaCompleta = direct("sdsEmpresaCompleta");
    sdsNFE_Configuracao = direct("sdsNFE_Configuracao");
    sdsConsProduto = direct("sdsConsProduto");
    sdsProdutoResumo = direct("sdsProdutoResumo");
    sdsEtoque = direct("sdsEtoque");
    sdsUnidadeMedida = direct("sdsUnidadeMedida");
    sdsICMS = direct("sdsICMS");
    sdsProdutoSetor = direct("sdsProdutoSetor");
    sdsProdutoSubSetorCons = direct("sdsProdutoSubSetorCons");
    sdsProduto_ncm_sh = direct("sdsProduto_ncm_sh");
    sdsNotaFiscalItem = direct("sdsNotaFiscalItem");
    sdsNotaFiscalItemRel = direct("sdsNotaFiscalItemRel");
    sdsClienteFornecedor_Dest_NFe = direct("sdsClienteFornecedor_Dest_NFe");
    sdsItem_Produto_NFe = direct("sdsItem_Produto_NFe");
    sdsAuxiliarMySql = direct("sdsAuxiliarMySql");
    sdsMunicipiosSQL = direct("sdsMunicipiosSQL");
    sdsMunicipio_KORVA_Web = direct("sdsMunicipio_KORVA_Web");
    sdsCliente = direct("sdsCliente");
    sdsClienteLookup = direct("sdsClienteLookup");
    sdsFornecedor = direct("sdsFornecedor");
    sdsMunicipio = direct("sdsMunicipio");
    sdsUF = direct("sdsUF");
    sdsAuxiliar = direct("sdsAuxiliar");
    DataModuleCreate();
}

TDMServer::~TDMServer()
{
    // Datasets first, connections after them.
    for (auto &ds : m_direct)
        ds->close();
    m_direct.clear();
    m_directProviders.clear();
    m_dataSets.clear();
    if (DMServer == this)
        DMServer = nullptr;
}

void TDMServer::DataModuleCreate()
{
    // Connections open on demand, when a dataset or a caller first needs them.
    Conexao->close();
    ConexaoDBNFe->close();
    ConexaoMySql->close();
}

int TDMServer::GenID(const QString &NomeTabela)
{
    // The general settings' client dataset is named without the underscore of its table.
    const QString table = NomeTabela == QLatin1String("ConfiguracoesGerais")
                              ? QStringLiteral("Configuracoes_Gerais")
                              : NomeTabela;
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9_$]+$"));
    if (!identifier.match(table).hasMatch())
        throw DatabaseError(QStringLiteral("Nome de tabela inválido: %1").arg(table));
    const QVariant v = Conexao->value(
        QStringLiteral(" Select GEN_ID( GEN_%1_ID,1) from RDB$DATABASE ").arg(table));
    return int(v.toLongLong());
}

SqlDataSet *TDMServer::dataSet(const QString &name, const QString &commandText,
                               SqlConnection *connection)
{
    auto it = m_dataSets.find(name);
    if (it != m_dataSets.end()) {
        // One made without a text (opened directly first) takes a provider's design text.
        if (it->second->commandText().isEmpty())
            it->second->setCommandText(commandText);
        return it->second.get();
    }
    if (!connection) {
        connection = name == QLatin1String(kArchiveDataSet) ? ConexaoDBNFe : Conexao;
        for (const char *maker : kMakerDataSets) {
            if (name == QLatin1String(maker))
                connection = ConexaoMySql;
        }
    }
    auto ds = std::make_unique<SqlDataSet>(name, connection, commandText);
    SqlDataSet *raw = ds.get();
    m_dataSets.emplace(name, std::move(ds));
    return raw;
}

ClientDataSet *TDMServer::direct(const char *name)
{
    // The same server dataset may also stand behind a client dataset's provider: this one
    // brings its own text and leaves the other's design text alone.
    const QString n = QString::fromLatin1(name);
    auto provider = std::make_unique<DataSetProvider>(
        n, dataSet(n), ProviderOption::AllowCommandText | ProviderOption::ReadOnly);
    auto ds = std::make_unique<ClientDataSet>(n);
    ds->setProvider(provider.get());
    m_directProviders.push_back(std::move(provider));
    m_direct.push_back(std::move(ds));
    return m_direct.back().get();
}
