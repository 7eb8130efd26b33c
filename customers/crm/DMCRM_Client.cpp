/*
 * Declares the CRM datasets in one table and serves them through a client and server pair. The
 * client constructor declares each entry, stores the pointers, then resolves lookups and attaches
 * handlers; serverDataSet() passes requests for the SQL side to the global DMCRM_Server. The four
 * Selecionar methods join a fixed statement with the caller's condition and order and return the
 * result of openSelection(). Neither constructor sets the globals, while each destructor clears
 * its own if it still points to the object.
 */
#include "customers/crm/DMCRM_Client.h"

#include "data/CalcFields.h"
#include "data/DMClient.h"

TDMCRM_Server *DMCRM_Server = nullptr;
TDMCRM_Client *DMCRM_Client = nullptr;

namespace {

using namespace DeclShorthands;

// The two follow-up sets differ only in the partner's key column, so they share this field list.
// The argument must be a string literal, because it is joined to its neighbours: "ID_CLIENTE"
// gives "ID integer req key; ID_CLIENTE integer req; ID_EMPRESA ...". The lookup at the end finds
// the channel whose ID equals ID_CANAL and shows its DESCRICAO.
#define FOLLOW_UP_FIELDS(partner)                                                                  \
    "ID integer req key; " partner " integer req; ID_EMPRESA integer req; ID_USUARIO integer req; " \
    "ID_CANAL integer req; CONTATO string(150); DATA date; HORA time; MOTIVO string(20); "          \
    "MOTIVO_TIPO string(30); TIPO_CONTATO char(1); CONVERSA memo; xTipo_Contato string(40) calc; "  \
    "loockupCanal_Contato string(40) lookup(cdsCRM_Canal_Contato, ID_CANAL=ID, DESCRICAO)"

// The follow-up statements end in 1=2, which no row meets, so opening them as declared gives the
// columns without rows; the Selecionar methods load rows with a statement of their own. The
// registries are read whole, sorted by their text.
const DataSetDecl kDataSets[] = {
    {"cdsCRM_Canal_Contato", "CRM_CANAL_CONTATO", "dspCRM_Canal_Contato", "sdsCRM_Canal_Contato",
     kText, kKeyOnly, "ID integer req key; DESCRICAO string(40)",
     "select * from CRM_CANAL_CONTATO order by DESCRICAO"},
    {"cdsCliente_Acompanhar", "CLIENTE_ACOMPANHAR", "dspCliente_Acompanhar",
     "sdsCliente_Acompanhar", kText | kBlobs, kKeyOnly, FOLLOW_UP_FIELDS("ID_CLIENTE"),
     "select * from CLIENTE_ACOMPANHAR where 1=2"},
    {"cdsFornecedor_Acompanhar", "FORNECEDOR_ACOMPANHAR", "dspFornecedor_Acompanhar",
     "sdsFornecedor_Acompanhar", kText | kBlobs, kKeyOnly, FOLLOW_UP_FIELDS("ID_FORNECEDOR"),
     "select * from FORNECEDOR_ACOMPANHAR where 1=2"},
    // The listings take their columns from the query.
    {"cdsConsulta_Acompanhar_Cliente", "", "dspConsulta_Acompanhar_Cliente",
     "sdsConsulta_Acompanhar_Cliente", kText, kAll, ""},
    {"cdsConsulta_Acompanhar_Fornecedor", "", "dspConsulta_Acompanhar_Fornecedor",
     "sdsConsulta_Acompanhar_Fornecedor", kText, kAll, ""},
    {"cdsCRM_Origem_Contato", "CRM_ORIGEM_CONTATO", "dspCRM_Origem_Contato",
     "sdsCRM_Origem_Contato", kText, kKeyOnly, "ID integer req key; DESCRICAO string(60)",
     "select * from CRM_ORIGEM_CONTATO order by DESCRICAO"},
    {"cdsCRM_Grau_Escolar", "CRM_GRAU_ESCOLAR", "dspCRM_Grau_Escolar", "sdsCRM_Grau_Escolar",
     kText, kKeyOnly, "ID integer req key; DESCRICAO string(40)",
     "select * from CRM_GRAU_ESCOLAR order by DESCRICAO"},
    {"cdsCRM_Formacao", "CRM_FORMACAO", "dspCRM_Formacao", "sdsCRM_Formacao", kText, kKeyOnly,
     "ID integer req key; DESCRICAO string(60)", "select * from CRM_FORMACAO order by DESCRICAO"},
    {"cdsCRM_Ocupacao", "CRM_OCUPACAO", "dspCRM_Ocupacao", "sdsCRM_Ocupacao", kText, kKeyOnly,
     "ID integer req key; DESCRICAO string(60)", "select * from CRM_OCUPACAO order by DESCRICAO"},
    {"cdsCRM_Ramo_Atividade", "CRM_RAMO_ATIVIDADE", "dspCRM_Ramo_Atividade",
     "sdsCRM_Ramo_Atividade", kText, kKeyOnly, "ID integer req key; DESCRICAO string(60)",
     "select * from CRM_RAMO_ATIVIDADE order by DESCRICAO"},
    {"cdsCRM_Ramo_Atuacao", "CRM_RAMO_ATUACAO", "dspCRM_Ramo_Atuacao", "sdsCRM_Ramo_Atuacao",
     kText, kKeyOnly, "ID integer req key; DESCRICAO string(60)",
     "select * from CRM_RAMO_ATUACAO order by DESCRICAO"},
    {"cdsCRM_Situacao_Conta", "CRM_SITUACAO_CONTA", "dspCRM_Situacao_Conta",
     "sdsCRM_Situacao_Conta", kText, kKeyOnly, "ID integer req key; DESCRICAO string(60)",
     "select * from CRM_SITUACAO_CONTA order by DESCRICAO"},
    {"cdsCRM_Situacao_Contato", "CRM_SITUACAO_CONTATO", "dspCRM_Situacao_Contato",
     "sdsCRM_Situacao_Contato", kText, kKeyOnly, "ID integer req key; DESCRICAO string(60)",
     "select * from CRM_SITUACAO_CONTATO order by DESCRICAO"},
    {"cdsCRM_Grau_Parentesco", "CRM_GRAU_PARENTESCO", "dspCRM_Grau_Parentesco",
     "sdsCRM_Grau_Parentesco", kText, kKeyOnly, "ID integer req key; DESCRICAO string(20)",
     "select * from CRM_GRAU_PARENTESCO order by DESCRICAO"},
    {"cdsCRM_Rede_Social", "CRM_REDE_SOCIAL", "dspCRM_Rede_Social", "sdsCRM_Rede_Social", kText,
     kKeyOnly, "ID integer req key; REDE_SOCIAL string(60)",
     "select * from CRM_REDE_SOCIAL order by REDE_SOCIAL"},
};

#undef FOLLOW_UP_FIELDS

// Only "R" reads as Receptivo; "A", an empty value or another code shows as Ativo.
void tipoContato(ClientDataSet &ds)
{
    const CalcRow r(ds);
    r.set("xTipo_Contato", r.text("TIPO_CONTATO") == QLatin1String("R")
                               ? QStringLiteral("Receptivo")
                               : QStringLiteral("Ativo"));
}

// The columns of a listing's person (customer or supplier), shared by both listings.
const char kColunasCliente[] =
    " C.ID, C.ID_EMPRESA, C.ID_CLIENTETIPO, C.ID_VENDEDOR, C.NOME, C.RAZAO, C.ENDERECO, "
    "C.ENDERECONUM, C.COMPLEMENTO, C.BAIRRO, C.ID_MUNICIPIO, C.CEP, C.UF, C.FONE1, C.FONE2, "
    "C.CELULAR1, C.CELULAR2, C.EMAIL1, C.EMAIL2, C.RG, C.CPF, C.CNPJ, C.DTNASCIMENTO, "
    "C.LOCALNASCIMENTO, C.SEXO, C.ESTCIVIL, C.DTCADASTRO, C.CONJUGE, C.DTNASCCONJUGE, "
    "C.DTCASAMENTO, C.PAIDIZ, C.MAEDIZ, C.OBS, C.ATIVO, C.DATA_ALT, M.NOME as Cidade, "
    "T.DESCRICAO as NomeClienteTipo, V.NOME as NomeVendedor, C.RENDA_FATURAMENTO, "
    "C.LIMITE_CREDITO, C.PF_PJ, ";

// Goes last in the select list, hence no comma at its end, while kColunasCliente ends with one.
// The alias ID_ACOMPANHAR keeps the follow-up's key apart from the ID of the customer or supplier
// in the same row.
const char kColunasAcompanhar[] =
    " CA.ID as ID_ACOMPANHAR, CA.ID_CANAL, CA.CONTATO, CA.DATA, CA.HORA, CA.MOTIVO, "
    "CA.MOTIVO_TIPO, CA.TIPO_CONTATO, CA.CONVERSA, CC.DESCRICAO as CanalContato ";

} // namespace

TDMCRM_Server::TDMCRM_Server(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMCRM_Server"));
}

TDMCRM_Server::~TDMCRM_Server()
{
    m_dataSets.clear();
    // Another instance may have taken the global, which then has to stay.
    if (DMCRM_Server == this)
        DMCRM_Server = nullptr;
}

SqlDataSet *TDMCRM_Server::dataSet(const QString &name, const QString &commandText)
{
    return m_dataSets.get(name, commandText);
}

TDMCRM_Client::TDMCRM_Client(QObject *parent) : DataModule(QStringLiteral("DMCRM_Client"), parent)
{
    for (const DataSetDecl &decl : kDataSets)
        declare(decl);
    // The names are plain strings, so one that doesn't match its kDataSets entry still compiles
    // and shows up only at run time.
    auto ds = [this](const char *name) { return dataSet(QString::fromLatin1(name)); };
    cdsCliente_Acompanhar = ds("cdsCliente_Acompanhar");
    cdsFornecedor_Acompanhar = ds("cdsFornecedor_Acompanhar");
    cdsConsulta_Acompanhar_Cliente = ds("cdsConsulta_Acompanhar_Cliente");
    cdsConsulta_Acompanhar_Fornecedor = ds("cdsConsulta_Acompanhar_Fornecedor");
    cdsCRM_Canal_Contato = ds("cdsCRM_Canal_Contato");
    cdsCRM_Origem_Contato = ds("cdsCRM_Origem_Contato");
    cdsCRM_Grau_Escolar = ds("cdsCRM_Grau_Escolar");
    cdsCRM_Formacao = ds("cdsCRM_Formacao");
    cdsCRM_Ocupacao = ds("cdsCRM_Ocupacao");
    cdsCRM_Ramo_Atividade = ds("cdsCRM_Ramo_Atividade");
    cdsCRM_Ramo_Atuacao = ds("cdsCRM_Ramo_Atuacao");
    cdsCRM_Situacao_Conta = ds("cdsCRM_Situacao_Conta");
    cdsCRM_Situacao_Contato = ds("cdsCRM_Situacao_Contato");
    cdsCRM_Grau_Parentesco = ds("cdsCRM_Grau_Parentesco");
    cdsCRM_Rede_Social = ds("cdsCRM_Rede_Social");
    // Both follow-up sets declare xTipo_Contato, which this handler fills; the listings take their
    // columns from the query and have no such field.
    cdsCliente_Acompanhar->onCalcFields = tipoContato;
    cdsFornecedor_Acompanhar->onCalcFields = tipoContato;
    // Runs after the whole table is declared, because the follow-up lookups refer to
    // cdsCRM_Canal_Contato by name.
    resolveLookups();
    // Every set takes its key from its table's generator and the company into ID_EMPRESA;
    // a refused write is reported with the database's message.
    wireHandlers(
        {}, [](ClientDataSet &d) { fillGeneratedKey(d, DMClient ? DMClient->idEmpresa_DM : 0); },
        [](ClientDataSet &, const DatabaseError &e, UpdateKind, ReconcileAction &) {
            // The reconcile action is left as it came in; this handler only reports.
            reportSaveError(e);
        });
}

TDMCRM_Client::~TDMCRM_Client()
{
    if (DMCRM_Client == this)
        DMCRM_Client = nullptr;
}

SqlDataSet *TDMCRM_Client::serverDataSet(const QString &name, const QString &commandText)
{
    // DMCRM_Server is used unchecked, so the server module has to exist before the first call and
    // outlive the last.
    return DMCRM_Server->dataSet(name, commandText);
}

// The fixed 1=1 lets sWhere be empty or start with "and". With sWhere "and ID_CLIENTE = :pa0",
// sOrdem " order by DATA" and params {12}, the statement ends in "where 1=1 and ID_CLIENTE = :pa0
// order by DATA", with 12 bound to :pa0. No space is put between the two parts, so sOrdem needs
// its own.
bool TDMCRM_Client::Selecionar_Acompanhar_Cliente_CRUD(const QString &sWhere, const QString &sOrdem,
                                                       const QVariantList &params)
{
    return openSelection(cdsCliente_Acompanhar,
                         QStringLiteral(" Select *  from CLIENTE_ACOMPANHAR  where 1=1 ") + sWhere +
                             sOrdem,
                         params, QStringLiteral("Seleciona Acompanhamento Cliente CRUD"));
}

// Follows the same rules as the customer version, on the supplier table, where the partner column
// is ID_FORNECEDOR.
bool TDMCRM_Client::Selecionar_Acompanhar_Fornecedor_CRUD(const QString &sWhere,
                                                          const QString &sOrdem,
                                                          const QVariantList &params)
{
    return openSelection(cdsFornecedor_Acompanhar,
                         QStringLiteral(" Select *  from FORNECEDOR_ACOMPANHAR  where 1=1 ") +
                             sWhere + sOrdem,
                         params, QStringLiteral("Seleciona Acompanhamento Fornecedor CRUD"));
}

// Gives one row per follow-up, not per customer: a customer with three contacts in the period
// appears three times, one with none is absent.
bool TDMCRM_Client::Selecionar_Consulta_Acompanhar_Cliente(const QString &sWhere,
                                                           const QString &sOrdem,
                                                           const QDate &dtInicio,
                                                           const QDate &dtFim)
{
    // The inner joins drop a follow-up whose channel has no row, while the left joins keep
    // customers without a town, type or seller and leave those names null. sWhere follows an
    // existing condition, so it must be empty or start with "and", and it has to qualify names
    // such as ID, which several of the tables have.
    const QString sql =
        QStringLiteral(" select ") + QLatin1String(kColunasCliente) + QLatin1String(kColunasAcompanhar) +
        QStringLiteral(" from CLIENTE C "
                       " join CLIENTE_ACOMPANHAR CA on CA.ID_CLIENTE = C.ID and CA.ID_EMPRESA = C.ID_EMPRESA "
                       " join CRM_CANAL_CONTATO CC on CC.ID = CA.ID_CANAL "
                       " left join MUNICIPIO M on M.ID = C.ID_MUNICIPIO "
                       " left join CLIENTETIPO T on T.ID = C.ID_CLIENTETIPO "
                       " left join VENDEDOR V on V.ID = C.ID_VENDEDOR and V.ID_EMPRESA = C.ID_EMPRESA "
                       " where CA.DATA between :pa0 and :pa1 ") +
        sWhere + sOrdem;
    // Only the period's values are passed, so sWhere can't bring parameters of its own. The SQL
    // between takes in both end dates.
    return openSelection(cdsConsulta_Acompanhar_Cliente, sql,
                         periodParams(Period::DaysOnly, dtInicio, dtFim),
                         QStringLiteral("Consulta Acompanhamento Cliente"));
}

bool TDMCRM_Client::Selecionar_Consulta_Acompanhar_Fornecedor(const QString &sWhere,
                                                              const QString &sOrdem,
                                                              const QDate &dtInicio,
                                                              const QDate &dtFim)
{
    // F.* takes the supplier's columns as the table has them, so a column added to FORNECEDOR
    // reaches the listing without a change here. The rules for sWhere are those of the customer
    // listing.
    const QString sql =
        QStringLiteral(" select F.*, M.NOME as Cidade, T.DESCRICAO as NomeFornecedorTipo, ") +
        QLatin1String(kColunasAcompanhar) +
        QStringLiteral(" from FORNECEDOR F "
                       " join FORNECEDOR_ACOMPANHAR CA on CA.ID_FORNECEDOR = F.ID "
                       " join CRM_CANAL_CONTATO CC on CC.ID = CA.ID_CANAL "
                       " left join MUNICIPIO M on M.ID = F.ID_MUNICIPIO "
                       " left join FORNECEDORTIPO T on T.ID = F.ID_FORNECEDORTIPO "
                       " where CA.DATA between :pa0 and :pa1 ") +
        sWhere + sOrdem;
    return openSelection(cdsConsulta_Acompanhar_Fornecedor, sql,
                         periodParams(Period::DaysOnly, dtInicio, dtFim),
                         QStringLiteral("Consulta Acompanhamento Fornecedor"));
}
