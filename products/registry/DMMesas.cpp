/*
 * Declares four datasets for product complements and remarks and opens them by query: two
 * catalogues, and two lists filtered by product type. The client module's constructor turns the
 * declaration table into datasets, resolves the lookups between them and wires DMClient's key and
 * error handlers to the type lists. A request for a server dataset goes through the global
 * DMMesas_Server, which creates it on the main connection and keeps it, so the server module must
 * exist before such a request comes.
 */
#include "products/registry/DMMesas.h"

#include "data/DMClient.h"
#include "data/ServerConnections.h"

TDMMesas_Server *DMMesas_Server = nullptr;
TDMMesas_Client *DMMesas_Client = nullptr;

namespace {

using namespace DeclShorthands;

// In the two type lists both columns form the key, so a row is identified by the type together
// with its complement or remark. xDescricao is found through the catalogue: a row with
// ID_COMPLEMENTO 7 shows the DESCRICAO of the cdsProduto_Complemento row whose ID is 7.
const DataSetDecl kMesasDataSets[] = {
    {"cdsProduto_Complemento", "PRODUTO_COMPLEMENTO", "dspProduto_Complemento",
     "sdsProduto_Complemento", kText, kKeyOnly,
     "ID integer key req; DESCRICAO string(50); VALOR decimal(7,2) fmt(#,##0.00)"},
    {"cdsProduto_Observacao", "PRODUTO_OBSERVACAO", "dspProduto_Observacao",
     "sdsProduto_Observacao", kText, kKeyOnly, "ID integer key req; DESCRICAO string(50)"},
    {"cdsTipoProduto_Complemento", "TIPOPRODUTO_COMPLEMENTO", "dspTipoProduto_Complemento",
     "sdsTipoProduto_Complemento", kText, kKeyOnly,
     "ID_TIPO integer key req; ID_COMPLEMENTO integer key req; "
     "xDescricao string(50) lookup(cdsProduto_Complemento, ID_COMPLEMENTO=ID, DESCRICAO)"},
    {"cdsTipoProduto_Observacao", "TIPOPRODUTO_OBSERVACAO", "dspTipoProduto_Observacao",
     "sdsTipoProduto_Observacao", kText, kKeyOnly,
     "ID_TIPO integer key req; ID_OBSERVACAO integer key req; "
     "xDescricao string(50) lookup(cdsProduto_Observacao, ID_OBSERVACAO=ID, DESCRICAO)"},
};

} // namespace

TDMMesas_Server::TDMMesas_Server(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMMesas_Server"));
}

TDMMesas_Server::~TDMMesas_Server()
{
    m_dataSets.clear();
    // The global is reset only while it still points at this object, so destroying another
    // instance leaves it alone.
    if (DMMesas_Server == this)
        DMMesas_Server = nullptr;
}

// Creates the dataset on the first request for a name and returns the same object afterwards.
// commandText therefore counts only on that first call. The map owns the dataset; callers must not
// delete the pointer.
SqlDataSet *TDMMesas_Server::dataSet(const QString &name, const QString &commandText)
{
    auto it = m_dataSets.find(name);
    if (it != m_dataSets.end())
        return it->second.get();
    auto ds = std::make_unique<SqlDataSet>(name, serverConnections().Conexao, commandText);
    // Taken before the move below, which leaves ds empty.
    SqlDataSet *raw = ds.get();
    m_dataSets.emplace(name, std::move(ds));
    return raw;
}

TDMMesas_Client::TDMMesas_Client(QObject *parent) : DataModule(QStringLiteral("DMMesas_Client"), parent)
{
    // The declarations come first: the pointers below are fetched by the names declared here, and
    // the lookups need the catalogues in place.
    for (const DataSetDecl &decl : kMesasDataSets)
        declare(decl);
    cdsProduto_Complemento = dataSet(QStringLiteral("cdsProduto_Complemento"));
    cdsProduto_Observacao = dataSet(QStringLiteral("cdsProduto_Observacao"));
    cdsTipoProduto_Complemento = dataSet(QStringLiteral("cdsTipoProduto_Complemento"));
    cdsTipoProduto_Observacao = dataSet(QStringLiteral("cdsTipoProduto_Observacao"));
    // The type lists show the descriptions of the module's own catalogues.
    resolveLookups();
    // The type lists are keyed by hand (the type and the complement or remark chosen).
    wireHandlers(
        {QStringLiteral("cdsTipoProduto_Complemento"), QStringLiteral("cdsTipoProduto_Observacao")},
        [](ClientDataSet &d) { DMClient->GetID(d); },
        [](ClientDataSet &d, const DatabaseError &e, UpdateKind k, ReconcileAction &a) {
            DMClient->GetError(d, e, k, a);
        });
}

TDMMesas_Client::~TDMMesas_Client()
{
    if (DMMesas_Client == this)
        DMMesas_Client = nullptr;
}

SqlDataSet *TDMMesas_Client::serverDataSet(const QString &name, const QString &commandText)
{
    return DMMesas_Server->dataSet(name, commandText);
}

// sWhere is joined into the statement as it stands, between "where 1=1 " and "order by". It must
// be empty or start with "and" and end with a space, as in "and p.id = 5 ".
bool TDMMesas_Client::SelecionaProduto_Complemento(const QString &sWhere)
{
    return openSelection(cdsProduto_Complemento,
                         QStringLiteral("select * from produto_complemento p where 1=1 ") +
                             sWhere + QStringLiteral("order by p.id "),
                         {}, QStringLiteral("Produto Complemento"), {true});
}

bool TDMMesas_Client::SelecionaProduto_Observacao(const QString &sWhere)
{
    return openSelection(cdsProduto_Observacao,
                         QStringLiteral("select * from produto_observacao p where 1=1 ") + sWhere +
                             QStringLiteral("order by p.id "),
                         {}, QStringLiteral("Produto Observações"), {true});
}

// The type travels as the parameter :pa0, so unlike the catalogue queries this one takes no SQL
// text from its caller.
bool TDMMesas_Client::SelecionaTipoProduto_Complemento(int iIDTipo)
{
    return openSelection(cdsTipoProduto_Complemento,
                         QStringLiteral("select * from tipoproduto_complemento p where p.id_tipo = "
                                        ":pa0 order by p.id_complemento "),
                         {iIDTipo}, QStringLiteral("Tipo de Produto Complemento"), {true});
}

bool TDMMesas_Client::SelecionaTipoProduto_Observacao(int iIDTipo)
{
    return openSelection(cdsTipoProduto_Observacao,
                         QStringLiteral("select * from tipoproduto_observacao p where p.id_tipo = "
                                        ":pa0 order by p.id_observacao "),
                         {iIDTipo}, QStringLiteral("Tipo de Produto Observacao"), {true});
}
