/*
 * Sets up the client side of the events module and runs its queries. The constructor declares the
 * datasets from a table, keeps pointers to them, resolves their lookups and then attaches handlers
 * and labels. An agenda query joins a column list to the shared tables, a period and the caller's
 * own condition and order; calculated-fields handlers then turn the letters of its rows into
 * words. Other modules reach two of the queries through functions placed in
 * ModulosVerticais::fontes(), which the destructor takes out again. The deletes of an event sale's
 * dependents work through scratch datasets, whose rows do not outlast the next use.
 */
#include "verticals/events/DMEventosClient.h"

#include "core/Utilities.h"
#include "customers/CustomersData.h"
#include "data/CalcFields.h"
#include "data/DMClient.h"
#include "platform/data/ClientDataSet.h"
#include "core/ModulosVerticais.h"
#include "verticals/events/EventosParams.h"

// The constructors below do not assign these pointers, while the destructors set them back to
// null, so code that uses them has to allow for null before and after the module's life.
TDM_Eventos_Server *DM_Eventos_Server = nullptr;
TDM_Eventos_Client *DM_Eventos_Client = nullptr;

namespace {

using namespace DeclShorthands;

// The booking's summary columns, as the registries' agenda tabs show them.
#define RESUMO_CAMPOS                                                                              \
    "NOME string(50); RAZAO string(50);"                   \
    "DATA_EVENTO date; HORARIO_INICIO time;"              \
    "HORARIO_FIM time; TIPODOEVENTO string(60);"          \
    "LOCAL_SALAO_EVENTO string(60); NOMEDOUSUARIO string(50);" \
    "VENDEDORAGENDA string(50); DATA_RESERVA date;"         \
    "STATUS_AGENDA char(1); FECHADO char(1);"                         \
    "ID_AGENDA integer; ID_CLIENTE integer; ID_TIPO_EVENTO integer; ID_LOCAL_SALAO integer;"       \
    "ID_USUARIO integer; ID_VENDEDOR integer; xFechado string(20) calc;"            \
    "xStatus string(30) calc"

// The first name of an entry is the one the constructor looks the dataset up by, so the two have
// to be changed together. Columns are separated by semicolons inside one long text made of
// adjacent literals: a literal that ends a column needs its semicolon, or the next column runs
// into it. In a lookup, "ID_TIPO_EVENTO=ID, DESCRICAO" means that the row whose ID equals this
// row's ID_TIPO_EVENTO supplies its DESCRICAO. Entries with an empty table name are joined queries
// or scratch datasets.
const DataSetDecl kDataSetsEventos[] = {
    {"cdsEventos_Tipo_Evento", "EVENTOS_TIPO_EVENTO", "dspEventos_Tipo_Evento",
     "sdsEventos_Tipo_Evento", kText | kCascade, kAll,
     "ID integer req key; ID_EMPRESA integer req; DESCRICAO string(60) req",
     " Select * From EVENTOS_TIPO_EVENTO Order By ID "},
    {"cdsEventos_Tema", "EVENTOS_TEMA", "dspEventos_Tema", "sdsEventos_Tema", kText | kCascade,
     kAll, "ID integer req key; ID_EMPRESA integer req; DESCRICAO string(60)",
     " Select * From EVENTOS_TEMA Order By ID "},
    // A hall serves every company.
    {"cdsEventos_Local_Salao", "EVENTOS_LOCAL_SALAO", "dspEventos_Local_Salao",
     "sdsEventos_Local_Salao", kText | kCascade, kKeyOnly,
     "ID integer req key; DESCRICAO_LOCAL string(60) req; ENDERECO string(50);"
     "ENDERECONUM integer; COMPLEMENTO string(30); BAIRRO string(30); ID_MUNICIPIO integer req;"
     "CEP string(10); UF char(2); FONE1 string(18); FONE2 string(18); FAX1 string(18);"
     "FAX2 string(18); CELULAR1 string(18); CELULAR2 string(18); EMAIL1 string(100);"
     "EMAIL2 string(100); CPF string(14); CNPJ string(18); CONTATO1 string(34);"
     "CONTATO2 string(34); CONTATO3 string(34); OBS1 memo; DTCADASTRO date; DATA_ALT timestamp;"
     "lookupId_Municipio string(50) lookup(DMClient.cdsMunicipio, ID_MUNICIPIO=ID, NOMEACENTUADO)",
     " Select * From EVENTOS_LOCAL_SALAO Order By ID "},
    {"cdsEventos_Agendamento", "EVENTOS_AGENDAMENTO", "dspEventos_Agendamento",
     "sdsEventos_Agendamento", kText | kCascade, kKeyOnly,
     "ID integer req key; ID_EMPRESA integer req; ID_CLIENTE integer req;"
     "ID_TIPO_EVENTO integer req; ID_LOCAL_SALAO integer req; ID_USUARIO integer req;"
     "ID_VENDEDOR integer req; DATA date req mask(!99/99/0000;1;_);"
     "HORARIO_INICIO time req mask(!90:00;1;_); HORARIO_FIM time req mask(!90:00;1;_);"
     "OBS memo; DATA_ALT timestamp; STATUS char(1); DATA_RESERVA date; FECHADO char(1);"
     "lookupTipoEvento string(60) "
     "lookup(cdsEventos_Tipo_Evento, ID_TIPO_EVENTO=ID, DESCRICAO);"
     "lookupLocalSalao string(60) "
     "lookup(cdsEventos_Local_Salao, ID_LOCAL_SALAO=ID, DESCRICAO_LOCAL);"
     "lookupCliente string(60) "
     "lookup(CustomersData.cdsClienteLookup, ID_CLIENTE=ID, NOME);"
     "lookupUsuario string(60) "
     "lookup(DMClient.cdsUsuario, ID_USUARIO=PKIDUSUARIO, NOME);"
     "lookupVendedor string(60) lookup(CustomersData.cdsVendedor, ID_VENDEDOR=ID, NOME);"
     "xStatus string(30) calc; xFechado string(20) calc",
     " Select * From EVENTOS_AGENDAMENTO Order By ID "},
    {"cdsConsulta_Eventos_Agendamento", "", "dspConsulta_Eventos_Agendamento",
     "sdsConsulta_Eventos_Agendamento", kText, kAll,
     "ID integer; ID_EMPRESA integer; ID_CLIENTETIPO integer; ID_VEND_CLIENTE integer;"
     "NOME string(50); RAZAO string(50); ENDERECO string(50); ENDERECONUM string(10);"
     "COMPLEMENTO string(30); BAIRRO string(30); ID_MUNICIPIO integer; CEP string(10); UF char(2);"
     "FONE1 string(18); FONE2 string(18); CELULAR1 string(18); CELULAR2 string(18);"
     "EMAIL1 string(100); EMAIL2 string(100); RG string(20); CPF string(14); CNPJ string(18);"
     "DTNASCIMENTO date; LOCALNASCIMENTO string(50); SEXO string(1); ESTCIVIL string(20);"
     "DTCADASTRO date; CONJUGE string(50); DTNASCCONJUGE date; DTCASAMENTO date;"
     "PAIDIZ string(50); MAEDIZ string(50); OBS memo; ATIVO char(1); DATA_ALT timestamp;"
     "RENDA_FATURAMENTO decimal(15,2); LIMITE_CREDITO decimal(15,2); PF_PJ char(1);"
     "CIDADE string(50); NOMECLIENTETIPO string(50); NOMEVENDEDOR string(50);"
     "ID_AGENDAMENTO integer; DATA_EVENTO date; HORARIO_INICIO time; HORARIO_FIM time;"
     "DATA_ALT_EVENTO timestamp; TIPODOEVENTO string(60); LOCAL_SALAO_EVENTO string(60);"
     "ID_LOCAL_SALAO integer; ID_TIPO_EVENTO integer; OBSAGENDA memo; ID_VEND_AGENDA integer;"
     "VENDEDORAGENDA string(50); NOMEDOUSUARIO string(50); DATA_RESERVA date;"
     "STATUS_AGENDA char(1); FECHADO char(1); xSemana string(20) calc;"
     "xStatus string(30) calc; xFechado string(20) calc"},
    {"cdsConsulta_Agendamento_Resumo", "", "dspConsulta_Agendamento_Resumo",
     "sdsConsulta_Agendamento_Resumo", kText, kAll, RESUMO_CAMPOS},
    // Scratch datasets whose text the caller sets, over one server dataset.
    {"cdsExecSQL", "", "dspExcSQL", "sdsExecSQL", kText, kAll, ""},
    {"cdsAuxiliar", "", "dspAuxiliar", "sdsExecSQL", kText, kAll, ""},
    // Sums, maxima and counts.
    {"sds_Con_2Camadas", "", "dsp_Con_2Camadas", "sds_Con_2Camadas", kText, kAll, ""},
    {"sds_Exec_2Camadas", "", "dsp_Exec_2Camadas", "sds_Exec_2Camadas", kText, kAll, ""},
};

#undef RESUMO_CAMPOS

// The letters stored in a booking's STATUS, with the words shown for them. A letter missing from
// here is shown by textoStatus as "Não Informado", so a new status needs its entry.
const CodeWord kStatus[] = {
    {"R", u"Reservado"},
    {"C", u"Confirmado"},
    {"X", u"Prazo Vencido"},
};

// The same for FECHADO, which tells whether the booking's order is open or closed; other values,
// the empty one included, become "Sem Pedido" in textoFechado.
const CodeWord kFechado[] = {
    {"A", u"Pedido Aberto"},
    {"F", u"Pedido Fechado"},
};

// The tables and joins every agenda query shares; the joins do not restrict the company.
const char *const kAgendaDe =
    " From CLIENTE C, MUNICIPIO M, CLIENTETIPO CT, VENDEDOR V, EVENTOS_AGENDAMENTO EA, "
    " EVENTOS_TIPO_EVENTO ETE, EVENTOS_LOCAL_SALAO ELS, USUARIO U "
    " Where C.id_municipio = M.id and C.id_clientetipo = CT.id and EA.id_vendedor = V.id "
    " and EA.id_empresa = V.id_empresa and C.id = EA.id_cliente "
    " and EA.id_tipo_evento = ETE.id and EA.id_Empresa = ETE.id_Empresa "
    " and EA.id_local_salao = ELS.id and EA.id_usuario = U.pkidusuario ";

// The aliases have to agree with the columns declared for cdsConsulta_Eventos_Agendamento:
// "(EA.data)As Data_Evento" fills DATA_EVENTO. ID and ID_EMPRESA are the customer's here; the
// booking's own number is ID_AGENDAMENTO. The text stops before the from clause, which kAgendaDe
// adds.
const char *const kAgendaCompleta =
    " Select C.ID, C.ID_EMPRESA, C.ID_CLIENTETIPO, (C.ID_VENDEDOR)As ID_Vend_Cliente, C.NOME, "
    "C.RAZAO, C.ENDERECO, C.ENDERECONUM, C.COMPLEMENTO, C.BAIRRO, C.ID_MUNICIPIO, C.CEP, C.UF, "
    "C.FONE1, C.FONE2, C.CELULAR1, C.CELULAR2, C.EMAIL1, C.EMAIL2, C.RG, C.CPF, C.CNPJ, "
    "C.DTNASCIMENTO, C.LOCALNASCIMENTO, C.SEXO, C.ESTCIVIL, C.DTCADASTRO, C.CONJUGE, "
    "C.DTNASCCONJUGE, C.DTCASAMENTO, C.PAIDIZ, C.MAEDIZ, C.OBS, C.ATIVO, C.DATA_ALT, "
    "C.RENDA_FATURAMENTO, C.LIMITE_CREDITO, C.PF_PJ, (M.nomeacentuado)As Cidade, "
    "(CT.DESCRICAO)As NomeClienteTipo, (V.NOME)As NomeVendedor, (EA.id)As ID_AGENDAMENTO, "
    "(EA.data)As Data_Evento, EA.horario_inicio, EA.horario_fim, "
    "(EA.data_alt)As Data_alt_Evento, (ETE.descricao)As TipoDoEvento, "
    "(ELS.descricao_local)As Local_Salao_Evento, EA.ID_LOCAL_SALAO, EA.ID_TIPO_EVENTO, "
    "(EA.OBS)As ObsAgenda, (EA.id_vendedor)As ID_Vend_Agenda, (V.Nome)As VendedorAgenda, "
    "(u.nome)As NomedoUsuario, EA.DATA_RESERVA, (EA.STATUS)As Status_Agenda, EA.FECHADO ";

// The short column list, whose aliases follow RESUMO_CAMPOS. The booking's number is called
// ID_AGENDA here, not ID_AGENDAMENTO as in the full list, so code cannot read it by one name from
// both datasets.
const char *const kAgendaResumo =
    " Select C.NOME, C.RAZAO, (EA.data)As Data_Evento, EA.horario_inicio, EA.horario_fim, "
    "(ETE.descricao)As TipoDoEvento, (ELS.descricao_local)As Local_Salao_Evento, "
    "(u.nome)As NomedoUsuario, (V.Nome)As VendedorAgenda, EA.DATA_RESERVA, "
    "(EA.STATUS)As Status_Agenda, EA.FECHADO, (EA.ID)As ID_AGENDA, EA.id_cliente, "
    "EA.id_tipo_evento, EA.id_local_salao, EA.id_usuario, EA.id_vendedor ";

using L = AuditLabel;

// Other documents carry their own numbers in NUM_NOTA: a sale's rows are those of its company
// and customer that say they are an event sale's.
const char *const kDaVenda =
    " and ID_EMPRESA = :pa1 and ID_CLIENTE = (Select EV.ID_CLIENTE From EVENTOS_VENDAS EV "
    " Where EV.ID = :pa0 and EV.ID_EMPRESA = :pa1) ";

// A receivable says so by its origin letter (:pa2).
const char *const kReceberDaVenda = " and TIPO_LANCAMENTO = :pa2 ";

// A cheque carries no origin: one that a service order or a counter sale of the same number
// and customer may own is left, rather than another document's cheque taken away.
const char *const kChequeDaVenda =
    " and coalesce(NUM_OS, 0) = 0 and not exists (Select 1 From CUPOMFISCAL C "
    " Where C.IDCUPOM = CHEQUE_EXTERNO.NUM_NOTA and C.ID_EMPRESA = CHEQUE_EXTERNO.ID_EMPRESA "
    " and C.ID_CLIENTE = CHEQUE_EXTERNO.ID_CLIENTE) ";

using EventosParams::comParametros;

} // namespace

TDM_Eventos_Server::TDM_Eventos_Server(QObject *parent)
    : VerticalServerModule(QStringLiteral("DM_Eventos_Server"), parent)
{
}

TDM_Eventos_Server::~TDM_Eventos_Server()
{
    // The global is cleared only when it points at this very object, so destroying one instance
    // does not wipe the pointer to another.
    if (DM_Eventos_Server == this)
        DM_Eventos_Server = nullptr;
}

TDM_Eventos_Client::TDM_Eventos_Client(QObject *parent)
    : VerticalDataModule(QStringLiteral("DM_Eventos_Client"), parent)
{
    // Every dataset has to be declared before the lines below ask for it by name.
    for (const DataSetDecl &decl : kDataSetsEventos)
        declare(decl);
    // Shortens the lookups by name. The members hold the same objects that dataSet() returns, so
    // either way of reaching a dataset sees the same rows.
    auto ds = [this](const char *name) { return dataSet(QString::fromLatin1(name)); };
    cdsEventos_Tipo_Evento = ds("cdsEventos_Tipo_Evento");
    cdsEventos_Tema = ds("cdsEventos_Tema");
    cdsEventos_Local_Salao = ds("cdsEventos_Local_Salao");
    cdsEventos_Agendamento = ds("cdsEventos_Agendamento");
    cdsConsulta_Eventos_Agendamento = ds("cdsConsulta_Eventos_Agendamento");
    cdsConsulta_Agendamento_Resumo = ds("cdsConsulta_Agendamento_Resumo");
    cdsExecSQL = ds("cdsExecSQL");
    cdsAuxiliar = ds("cdsAuxiliar");
    sds_Con_2Camadas = ds("sds_Con_2Camadas");
    sds_Exec_2Camadas = ds("sds_Exec_2Camadas");
    // These three come before the lookups are resolved and before the hand-keyed list is built.
    // The names on that list are not in kDataSetsEventos, so without these calls they would not be
    // found there.
    declararVendas();
    declararBuffet();
    declararRelatoriosBuffet();
    // The lookups in the declarations name datasets of other modules, such as
    // DMClient.cdsMunicipio and CustomersData.cdsVendedor. The two modules are passed here so that
    // those names can be found, which means DMClient has to be set before this module is built.
    resolveLookups({DMClient, &customersData()});
    // The handlers capture this and pass the dataset on, so the methods work on the dataset that
    // fired the event.
    cdsEventos_Agendamento->onCalcFields = [this](ClientDataSet &d) {
        cdsEventos_AgendamentoCalcFields(d);
    };
    cdsConsulta_Eventos_Agendamento->onCalcFields = [this](ClientDataSet &d) {
        cdsConsulta_Eventos_AgendamentoCalcFields(d);
    };
    cdsConsulta_Agendamento_Resumo->onCalcFields = [this](ClientDataSet &d) {
        cdsConsulta_Agendamento_ResumoCalcFields(d);
    };
    // Labels are set on fields fetched by name, so this has to follow the declarations.
    rotulos();
    // Sales, the honourees and the order's extra items are keyed by their callers; the
    // package summary is a report's scratch table.
    QStringList handKeyed;
    for (const char *nome : {"cdsEVENTOS_VENDAS", "cdsBuffet_Pac_Rel_Resumo",
                             "cdsBuffet_Inf_Homenageados", "cdsBuffet_Inf_Ped_Card_Adic"}) {
        // A name that no declaration created is left out instead of being passed on.
        if (dataSet(QString::fromLatin1(nome)))
            handKeyed << QString::fromLatin1(nome);
    }
    // Runs once the datasets, lookups and handlers are in place, and takes the names of those
    // whose keys the callers supply.
    DataModuleCreate(handKeyed);
    // The registries' agenda tabs read the summary through their narrow source.
    ModulosVerticais::fontes().agendamentos =
        [this](const QDate &inicio, const QDate &fim, const QString &sWhere,
               const QString &sOrdem) -> ClientDataSet * {
        // The caller gets the module's own dataset, not a copy, so the next summary query replaces
        // the rows it is showing. A null pointer means the query failed; a period without bookings
        // is a different case.
        return Selecionar_Consulta_Agendamento_Resumo(inicio, fim, sWhere, sOrdem)
                   ? cdsConsulta_Agendamento_Resumo
                   : nullptr;
    };
    // And the contracts tabs the sales report.
    ModulosVerticais::fontes().eventosVendas =
        [this](const QString &sCampoData, const QDate &inicio, const QDate &fim,
               const QString &pSqlCompl, bool bUsarData) -> ClientDataSet * {
        // Same agreement as above: the shared report dataset on success, null on failure. A caller
        // has to finish with the rows before the report is run again.
        return RelEventos_Vendas(sCampoData, inicio, fim, pSqlCompl, bUsarData)
                   ? cdsEVENTOS_VENDAS_Rel
                   : nullptr;
    };
}

TDM_Eventos_Client::~TDM_Eventos_Client()
{
    // Both functions captured this. Left in place, they would call into a destroyed module the
    // next time a tab asked for its rows.
    ModulosVerticais::fontes().agendamentos = nullptr;
    ModulosVerticais::fontes().eventosVendas = nullptr;
    if (DM_Eventos_Client == this)
        DM_Eventos_Client = nullptr;
}

void TDM_Eventos_Client::rotulos()
{
    // The stored letter and its calculated word carry the same label, STATUS_AGENDA and xStatus as
    // "Status", FECHADO and xFechado as "Fechado", so a grid can show either one under the same
    // heading.
    static const std::pair<const char *, const char16_t *> kResumo[] = {
        {"NOME", u"Nome Cliente"},
        {"RAZAO", u"Razão Social"},
        {"DATA_EVENTO", u"Data Evento"},
        {"HORARIO_INICIO", u"Horário inicio"},
        {"HORARIO_FIM", u"Horário fim"},
        {"TIPODOEVENTO", u"Tipo de Evento"},
        {"LOCAL_SALAO_EVENTO", u"Local / Salão"},
        {"NOMEDOUSUARIO", u"Usuário"},
        {"VENDEDORAGENDA", u"Vendedor(a)"},
        {"DATA_RESERVA", u"Data Reserva"},
        {"STATUS_AGENDA", u"Status"},
        {"xStatus", u"Status"},
        {"FECHADO", u"Fechado"},
        {"xFechado", u"Fechado"},
    };
    // The result of fieldByName is used without a check: each name in the table has to exist in
    // RESUMO_CAMPOS, and a column renamed there has to be renamed here.
    for (const auto &[campo, rotulo] : kResumo)
        cdsConsulta_Agendamento_Resumo->fieldByName(QString::fromLatin1(campo))
            ->setDisplayLabel(QString::fromUtf16(rotulo));
    // Only the lookup columns get a label in this table; the booking's ID columns behind them are
    // not touched here.
    static const std::pair<const char *, const char16_t *> kAgendamento[] = {
        {"lookupTipoEvento", u"Tipo de Evento"}, {"lookupLocalSalao", u"Local / Salão"},
        {"lookupCliente", u"Nome do Cliente"},   {"lookupUsuario", u"Usuário"},
        {"lookupVendedor", u"Vendedor"},
    };
    for (const auto &[campo, rotulo] : kAgendamento)
        cdsEventos_Agendamento->fieldByName(QString::fromLatin1(campo))
            ->setDisplayLabel(QString::fromUtf16(rotulo));
    cdsConsulta_Eventos_Agendamento->fieldByName(QStringLiteral("xSemana"))
        ->setDisplayLabel(QStringLiteral("Dia da Semana"));
}

VerticalServerModule *TDM_Eventos_Client::servidor() const
{
    // Read from the global at each call, so the result follows the server module's life and is
    // null when there is none.
    return DM_Eventos_Server;
}

// --- registries and bookings -------------------------------------------------------------------

bool TDM_Eventos_Client::Selecionar_Tipo_Evento_CRUD(const QString &sWhere, const QString &sOrdem,
                                                     const QVariantList &params)
{
    // "where 1=1" lets sWhere be empty or start with " and ..." without the method having to know
    // which. sOrdem goes in as it comes, so it has to carry its own "order by". The method binds
    // nothing itself, so the caller's placeholders start at :pa0.
    return selecionar(cdsEventos_Tipo_Evento,
                      QStringLiteral(" Select *  from EVENTOS_TIPO_EVENTO  where 1=1 ") + sWhere
                          + sOrdem,
                      params, QStringLiteral("Seleciona Tipo Eventos CRUD"));
}

bool TDM_Eventos_Client::Selecionar_Tema_Evento_CRUD(const QString &sWhere, const QString &sOrdem,
                                                     const QVariantList &params)
{
    // No company condition is added to the text, although EVENTOS_TEMA has an ID_EMPRESA; a caller
    // that wants one company's themes puts that in sWhere.
    return selecionar(cdsEventos_Tema,
                      QStringLiteral(" Select *  from EVENTOS_TEMA  where 1=1 ") + sWhere + sOrdem,
                      params, QStringLiteral("Seleciona Eventos Tema CRUD"));
}

bool TDM_Eventos_Client::Selecionar_Agendamento_Evento_CRUD(const QString &sWhere,
                                                            const QString &sOrdem,
                                                            const QVariantList &params)
{
    // Replaces the rows of the dataset that also holds the booking being edited. The names shown
    // for customer, hall, type, user and seller are lookups, so the plain table is enough and no
    // join is needed.
    return selecionar(cdsEventos_Agendamento,
                      QStringLiteral(" Select *  from EVENTOS_AGENDAMENTO  where 1=1 ") + sWhere
                          + sOrdem,
                      params, QStringLiteral("Seleciona Eventos Agendamento CRUD"));
}

// The common path of the two agenda queries by period, which differ in dataset, columns and title.
// Both bounds are included: 1 to 31 March brings the bookings of both days, equal bounds give a
// single day, and a start after the end gives no rows. The dates take :pa0 and :pa1, so the
// caller's own placeholders in sWhere start at :pa2, and sWhere has to begin with "and".
bool TDM_Eventos_Client::agendaPeriodo(ClientDataSet *dataSet, const char *colunas,
                                       const QDate &dtInicio, const QDate &dtFim,
                                       const QString &sWhere, const QString &sOrdem,
                                       const QVariantList &params, const QString &titulo)
{
    // Whole days: only the date part of the bounds counts.
    return selecionar(dataSet,
                      QLatin1String(colunas) + QLatin1String(kAgendaDe)
                          + QStringLiteral(" and EA.DATA >= :pa0 and EA.DATA <= :pa1 ") + sWhere
                          + sOrdem,
                      comParametros({dtInicio, dtFim}, params), titulo);
}

bool TDM_Eventos_Client::Selecionar_Consulta_Agendamento_Eventos(const QDate &dtInicio,
                                                                 const QDate &dtFim,
                                                                 const QString &sWhere,
                                                                 const QString &sOrdem,
                                                                 const QVariantList &params)
{
    // The full list repeats the customer's data on each of the customer's bookings: three bookings
    // in the period give three rows with the same ID and different ID_AGENDAMENTO.
    return agendaPeriodo(cdsConsulta_Eventos_Agendamento, kAgendaCompleta, dtInicio, dtFim, sWhere,
                         sOrdem, params,
                         QStringLiteral("Consulta Eventos Agendamento do Cliente"));
}

bool TDM_Eventos_Client::Selecionar_Consulta_Agendamento_Resumo(const QDate &dtInicio,
                                                                const QDate &dtFim,
                                                                const QString &sWhere,
                                                                const QString &sOrdem,
                                                                const QVariantList &params)
{
    // The columns passed have to belong to the dataset passed: kAgendaResumo fits
    // cdsConsulta_Agendamento_Resumo, as kAgendaCompleta fits the full one.
    return agendaPeriodo(cdsConsulta_Agendamento_Resumo, kAgendaResumo, dtInicio, dtFim, sWhere,
                         sOrdem, params,
                         QStringLiteral("Consulta Eventos Agendamento do Cliente - Resumido"));
}

bool TDM_Eventos_Client::Selecionar_Consulta_Agendamento_ResumoMesAno(int dtMes, int dtAno,
                                                                      const QString &sWhere,
                                                                      const QString &sOrdem,
                                                                      const QVariantList &params)
{
    // Keeps the bound controls from following the dataset while it is refilled.
    cdsConsulta_Agendamento_Resumo->disableControls();
    // The result is kept rather than returned at once, so that the controls are enabled again
    // after a failure too. Month 3 with year 2024 selects the whole of March 2024; a month outside
    // 1 to 12 matches nothing. The caller's placeholders start at :pa2 here as well.
    const bool ok = selecionar(
        cdsConsulta_Agendamento_Resumo,
        QLatin1String(kAgendaResumo) + QLatin1String(kAgendaDe)
            + QStringLiteral(" and Extract(month from EA.DATA) = :pa0 "
                             " and Extract(year from EA.DATA) = :pa1 ")
            + sWhere + sOrdem,
        comParametros({dtMes, dtAno}, params),
        QStringLiteral("Consulta Eventos Agendamento do Cliente - Resumido Mês Ano"));
    cdsConsulta_Agendamento_Resumo->enableControls();
    return ok;
}

// Counts the bookings of one day. Only the date is restricted by the method itself, so the hall
// has to come in sWhere, with placeholders from :pa1. A booking that is already saved counts too,
// unless sWhere leaves it out: checking it again on its own day gives 1, not 0.
int TDM_Eventos_Client::Verificar_Local_Agendamento_Dia(const QDate &dtData, const QString &sWhere,
                                                        const QString &sOrdem,
                                                        const QVariantList &params)
{
    return pegarValor(sds_Exec_2Camadas,
                      QStringLiteral(" select Count(ID)as QTD   from  EVENTOS_AGENDAMENTO   where  "
                                     "DATA = :pa0 ")
                          + sWhere + sOrdem,
                      comParametros({dtData}, params), QStringLiteral("QTD"),
                      QStringLiteral("Verificar mais de um Agendamento no Local/Salão"))
        .toInt();
}

// For column names that end up in the SQL text, where a parameter cannot stand in for an
// identifier. The comparison ignores case and outer spaces, so " data " passes when the list has
// "DATA". The caller's own string is not changed, and an empty list refuses everything.
bool TDM_Eventos_Client::colunaPermitida(const QString &coluna,
                                         std::initializer_list<const char *> lista,
                                         const QString &titulo)
{
    const QString c = coluna.trimmed();
    for (const char *permitida : lista) {
        if (c.compare(QLatin1String(permitida), Qt::CaseInsensitive) == 0)
            return true;
    }
    // The refusal is reported here, so a caller only has to stop on false and need not show a
    // message of its own.
    reportSqlError(titulo, QStringLiteral("Coluna não permitida: %1").arg(c));
    return false;
}

// --- deletes of an event sale's dependents ----------------------------------------------------

bool TDM_Eventos_Client::ExcluirRegEventos_VendasAReceber(int iID_Eventos_Vendas, int iIDUsuario)
{
    // kDaVenda finds the customer through the sale's own row. If that row is already gone, the
    // subselect gives null, the comparison matches nothing and the receivables stay behind, so
    // this has to run before the sale is deleted.
    AuditedRemoval r(cdsAuxiliar,
                     QStringLiteral(" Select * From LANCAMENTO_A_RECEBER  Where NUM_NOTA = :pa0 ")
                         + QLatin1String(kDaVenda) + QLatin1String(kReceberDaVenda),
                     {{"ID"},
                      {"NUM_NOTA", L::Spaced},
                      {"ID_TIPO_DOCUMENTO"},
                      {"ID_CHEQUE_EXT"},
                      {"ID_USUARIO"},
                      {"TIPO_LANCAMENTO"},
                      {"PARCELA"},
                      {"DT_VENCIMENTO"},
                      {"VALOR"},
                      {"NUM_DOCUMENTO"}},
                     QStringLiteral("Lançamentos A Receber"), iIDUsuario,
                     QStringLiteral("Auxiliar Excluir Eventos Vendas Lançamentos a Receber"));
    // The order follows the text: sale as :pa0, company as :pa1, origin letter as :pa2. The first
    // two occur more than once in the query but are given once.
    r.params = {iID_Eventos_Vendas, DMClient->idEmpresa_DM,
                QString::fromLatin1(kOrigemReceber)};
    return removeAllAudited(r);
}

bool TDM_Eventos_Client::ExcluirRegEventos_VendasCheques(int iID_Eventos_Vendas, int iIDUsuario)
{
    // The conditions name CHEQUE_EXTERNO in full from inside their subselect, so the table must
    // not get an alias here. For sale 120 of customer 8, a cheque numbered 120 goes only if its
    // NUM_OS is null or 0 and the company has no coupon 120 for customer 8. As with the
    // receivables, the sale's row still has to exist.
    AuditedRemoval r(cdsAuxiliar,
                     QStringLiteral(" Select * From CHEQUE_EXTERNO  Where NUM_NOTA = :pa0 ")
                         + QLatin1String(kDaVenda) + QLatin1String(kChequeDaVenda),
                     {{"ID"},
                      {"NUM_NOTA", L::Spaced},
                      {"ID_EMPRESA", L::Spaced},
                      {"ID_BANCO", L::Spaced},
                      {"ID_USUARIO"},
                      {"ID_CLIENTE", L::Spaced},
                      {"ID_VENDEDOR", L::Spaced},
                      {"EMISSAO", L::Spaced},
                      {"VENCIMENTO", L::Spaced},
                      {"VALOR"},
                      {"CORRENTISTA", L::Spaced},
                      {"CPF", L::Spaced},
                      {"CNPJ", L::Spaced},
                      {"NUM_CHEQUE", L::Spaced}},
                     QStringLiteral("Cheques Externos"), iIDUsuario,
                     QStringLiteral("Auxiliar Excluir Eventos Vendas Cheques Clientes"));
    // Two values are enough, as the cheque query has no origin letter to compare.
    r.params = {iID_Eventos_Vendas, DMClient->idEmpresa_DM};
    return removeAllAudited(r);
}

bool TDM_Eventos_Client::ExcluirRegEventos_VendasItem(int iCodigo, int iID_Eventos_Vendas,
                                                      int iIDUsuario)
{
    // Uses cdsExecSQL, so a selection held in cdsAuxiliar is not disturbed. The item has to match
    // its own number, the sale and the company: an item number that belongs to another sale finds
    // no row.
    AuditedRemoval r(cdsExecSQL,
                     QStringLiteral(" Select * From EVENTOS_VENDAS_ITEM  Where ID = :pa0 AND "
                                    "ID_EVENTOS_VENDAS = :pa1 and ID_EMPRESA = :pa2"),
                     {{"ID"}, {"ID_EVENTOS_VENDAS"}, {"ID_PRODUTO"}, {"QUANTIDADE"}, {"PRECO"}},
                     QStringLiteral("Eventos Vendas Item"), iIDUsuario,
                     QStringLiteral("Auxiliar Excluir Item Eventos Vendas"));
    r.params = {iCodigo, iID_Eventos_Vendas, DMClient->idEmpresa_DM};
    // Only the first row is taken, in keeping with a query that asks for one item by its number.
    return removeFirstAudited(r);
}

bool TDM_Eventos_Client::ExcluirRegEventos_VendasPagamentos(int iID_Eventos_Vendas,
                                                            int iIDUsuario)
{
    // Payments carry the sale's number in a column of their own, so the customer and origin
    // conditions that NUM_NOTA calls for are not needed, and the sale's row is not read.
    AuditedRemoval r(cdsAuxiliar,
                     QStringLiteral(" Select * From EVENTOS_VENDAS_PAGAMENTO  Where "
                                    "ID_EVENTOS_VENDAS = :pa0 and ID_EMPRESA = :pa1"),
                     {{"ID"}, {"ID_EVENTOS_VENDAS"}, {"ID_TIPOPAGAMENTO"}, {"DATA"}, {"VALOR"}},
                     QStringLiteral("Cupom Pagamentos"), iIDUsuario,
                     QStringLiteral("Auxiliar Excluir Eventos Vendas Pagamentos"));
    r.params = {iID_Eventos_Vendas, DMClient->idEmpresa_DM};
    return removeAllAudited(r);
}

// --- calculated fields -------------------------------------------------------------------------

QString TDM_Eventos_Client::textoStatus(const QString &status)
{
    // An empty word means the letter is not in kStatus, which covers a booking without a status as
    // well: "C" gives "Confirmado", an empty text gives "Não Informado".
    const QString w = wordFor(kStatus, status);
    return w.isEmpty() ? QStringLiteral("Não Informado") : w;
}

QString TDM_Eventos_Client::textoFechado(const QString &fechado)
{
    // The fallback has a meaning of its own here: a booking whose FECHADO is neither "A" nor "F"
    // is shown as having no order.
    const QString w = wordFor(kFechado, fechado);
    return w.isEmpty() ? QStringLiteral("Sem Pedido") : w;
}

void TDM_Eventos_Client::cdsEventos_AgendamentoCalcFields(ClientDataSet &DataSet)
{
    // The row's letters are read and the words written to calculated fields, so the stored columns
    // stay as they are. The letter is in STATUS here, as the dataset reads the booking table
    // itself.
    const CalcRow r(DataSet);
    r.set("xStatus", textoStatus(r.text("STATUS")));
    r.set("xFechado", textoFechado(r.text("FECHADO")));
}

void TDM_Eventos_Client::cdsConsulta_Eventos_AgendamentoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // The agenda queries rename the booking's STATUS to Status_Agenda, hence the different field
    // from the one used for the booking table.
    r.set("xStatus", textoStatus(r.text("STATUS_AGENDA")));
    r.set("xFechado", textoFechado(r.text("FECHADO")));
    // The weekday comes from the event's date, not from the date of the reservation. The full list
    // alone has this column.
    r.set("xSemana", NomeDiaSemana(r.date("DATA_EVENTO")));
}

void TDM_Eventos_Client::cdsConsulta_Agendamento_ResumoCalcFields(ClientDataSet &DataSet)
{
    // Sets no xSemana, because RESUMO_CAMPOS does not declare it; showing the weekday in the
    // summary would need the column there first.
    const CalcRow r(DataSet);
    r.set("xStatus", textoStatus(r.text("STATUS_AGENDA")));
    r.set("xFechado", textoFechado(r.text("FECHADO")));
}
