/*
 * Declares the lot-sales data sets from a table of column texts, builds the SQL that fills them
 * and computes their display figures. A selection method joins a fixed text with the caller's
 * filter and order and opens one of the module's data sets; the calculated-field handlers then
 * derive statuses, instalments and commission row by row. Single-value reads share
 * sds_Exec_2Camadas, so the result of one lasts until the next. The constructor must declare the
 * data sets before it fetches their pointers, resolves lookups and attaches handlers. It also
 * publishes the lot list and its report to other modules, and the destructor withdraws both.
 */
#include "verticals/lots/DMLoteamentoClient.h"

#include "data/CalcFields.h"
#include "data/DMClient.h"
#include "data/DMClient2.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/WaitCursor.h"
#include "core/ModulosVerticais.h"
#include "verticals/lots/reports/ImpressaoLotes.h"

#include <QRegularExpression>

// Both pointers start null and are not assigned by the constructors below; the destructors put
// them back to null. The client module reaches its server half through the first one.
TDMLoteamentoServer *DMLoteamentoServer = nullptr;
TDMLoteamentoClient *DMLoteamentoClient = nullptr;

namespace {

using namespace DeclShorthands;

// The columns of a lot as LT_LOTE holds them.
#define LOTE_CAMPOS                                                                                \
    "ID integer req key; ID_EMPRESA integer req key; ID_EMPREENDIMENTO integer req key;"           \
    "ID_CLIENTE integer req; ID_VENDEDOR integer req; ID_CARTORIO_RI integer req;"                 \
    "DATA_VENDA date; LOTE_NUM integer fmt(000); QUADRA string(8); AREA decimal(15,2) "            \
    "fmt(#,##0.00); ICP string(20); MRI string(10); MRI_DATA date; VALOR_LOTE decimal(15,2) "      \
    "fmt(#,##0.00); ESCRITURA_LIVRO string(10); ESCRITURA_FOLHA string(10); ESCRITURA_DATA date;"  \
    "DATA_ALT timestamp; DTCADASTRO date; OBS memo; STATUS char(1); OBS_STATUS memo;"              \
    "DATA_VALOR_ENTRADA date; VALOR_ENTRADA decimal(15,2) fmt(#,##0.00);"                          \
    "QUANTIDADE_PARCELAS integer; ID_USUARIO integer; COMISSAO decimal(15,2) fmt(#,##0.00);"       \
    "VALOR_FINANCIADO decimal(15,2) fmt(#,##0.00); VALOR_METRO2 decimal(15,2) fmt(#,##0.00);"      \
    "NUM_PROPOSTA integer fmt(0000); TAXA_FINANCIAMENTO decimal(10,6); ENTRADA_PARCELADA char(1);" \
    "DATA_PRIMEIRA_PARCELA date; ENTRADA_PARCELADA_QTD integer; TIPO_VENDA char(1);"               \
    "ESCRITURA char(1); OBS_PAGTO_ENTRADA memo;"

// The development, seller and customer columns of the lot list and the sale view.
#define LISTA_CAMPOS                                                                               \
    "NOMEEMPREEND string(50); FONEEMPREEND string(18); CELULAREMPREEND string(18);"                \
    "CNPJEMPREEND string(18); ENDERECOEMPREEND string(50); ENDNUMEMPREEND integer;"                \
    "BAIRROEMPREEND string(30); UFEMPREEND char(2); CEPEMPREEND string(10);"                       \
    "COMPLEMENTEEMPREEND string(30); QTDQUADRAEMPREEND integer; QTDLOTESEMPREEND integer;"         \
    "AREATOTALEMPEEND decimal(15,2); ID_MUNICIPIOEMPREEND integer; MUNICIPIOEMPREEND string(40);"  \
    "NOMEVENDEDOR string(50); FONEVENDEDOR string(18); CELULARVENDEDOR string(18);"                \
    "ID_MUNICIPIOVENDEDOR integer; NOMECLIENTE string(50); RAZAOCLIENTE string(50);"               \
    "FONECLIENTE string(18); CELULARCLIENTE string(18); CPFCLIENTE string(14);"                    \
    "CNPJCLIENTE string(18); RGCLIENTE string(14); ENDERECOCLIENTE string(50);"                    \
    "ENDNUMCLIENTE string(10); BAIRROCLIENTE string(30); UFCLIENTE char(2); CEPCLIENTE string(10);" \
    "COMPLEMENTECLIENTE string(30); ID_MUNICIPIOCLIENTE integer;"

// The lot list's sums, its union columns and its figures.
#define LISTA_SOMAS_CALCULOS                                                                       \
    "VALORRECEBIDOCONTARECEBER float fmt(#,##0.00); SALDOCONTARECEBER float fmt(#,##0.00);"        \
    "SALDOABERTOCONTARECEBER float fmt(#,##0.00); ID_CLIENTE_ANTIGO integer;"                      \
    "ID_CLIENTE_NOVO integer; DISTINGUE_UNIAO string(6); xStatus string(30) calc;"                 \
    "xValor_Lote float calc fmt(#,##0.00); xValor_Entrada float calc fmt(#,##0.00);"               \
    "xComissaoPaga float calc fmt(#,##0.00); xValor_Financiado float calc fmt(#,##0.00);"          \
    "xValor_Parcela float calc fmt(#,##0.00); xValorImovel float calc fmt(#,##0.00);"              \
    "xValorRecebido float calc fmt(#,##0.00); xValorAReceber float calc fmt(#,##0.00);"            \
    "xSaldoAbertoAReceber float calc fmt(#,##0.00)"

// Shows the municipality's name by matching the row's ID_MUNICIPIO to ID in DMClient's
// cdsMunicipio, so the data set's own SELECT stays on a single table. The text has no closing
// semicolon: an entry that adds columns after it must write one, as LT_EMPREENDIMENTO does before
// its second lookup.
#define MUNICIPIO_LOOKUP "lookupMunicipio string(40) lookup(DMClient.cdsMunicipio, ID_MUNICIPIO=ID, NOMEACENTUADO)"

// Address, phone and e-mail columns of a partner, a development and a registry office.
#define ENDERECO_CAMPOS                                                                            \
    "ENDERECO string(50); ENDERECONUM integer; COMPLEMENTO string(30); BAIRRO string(30);"         \
    "ID_MUNICIPIO integer req; CEP string(10) mask(99.999-999;1;_); UF char(2);"                   \
    "FONE1 string(18) mask((999)9999-9999;1;_); FONE2 string(18) mask((999)9999-9999;1;_);"        \
    "FAX1 string(18) mask((999)9999-9999;1;_); FAX2 string(18) mask((999)9999-9999;1;_);"          \
    "CELULAR1 string(18) mask((999)9999-9999;1;_); CELULAR2 string(18) mask((999)9999-9999;1;_);"  \
    "EMAIL1 string(100); EMAIL2 string(100);"

// Each entry gives the client data set, the table it belongs to (empty for queries and one-off
// reads), the provider and source data set, flags, the update mode, the columns and, where
// present, a starting text. A starting text with "Where 1=2" matches no row, so it describes the
// columns without loading data. A column added to a query's SELECT must also be added to its
// column text here when that text isn't empty.
const DataSetDecl kDataSetsLoteamento[] = {
    {"cdsLT_SOCIO", "LT_SOCIO", "dspLT_SOCIO", "sdsLT_SOCIO", kText, kAll,
     "ID integer req key; ID_EMPRESA integer; NOME string(50) req;" ENDERECO_CAMPOS
     "CPF string(14) mask(999.999.999-99;1;_); RG string(14); DTNASCIMENTO date req;"
     "ATIVO char(1); DATA_ALT timestamp; DTCADASTRO date;" MUNICIPIO_LOOKUP,
     " Select * From LT_SOCIO Where 1=2 "},
    // Developments are saved by their key alone.
    {"cdsLT_EMPREENDIMENTO", "LT_EMPREENDIMENTO", "dspLT_EMPREENDIMENTO", "sdsLT_EMPREENDIMENTO",
     kText | kBlobs, kKeyOnly,
     "ID integer req key fmt(000); ID_EMPRESA integer; NOME string(50) req; ENDERECO string(50);"
     "ENDERECONUM integer; COMPLEMENTO string(30); BAIRRO string(30); ID_MUNICIPIO integer req;"
     "CEP string(10) mask(99.999-999;1;_); UF char(2); ENDERECO_ADM string(50);"
     "ENDERECONUM_ADM integer; COMPLEMENTO_ADM string(30); BAIRRO_ADM string(30);"
     "ID_MUNICIPIO_ADM integer req; CEP_ADM string(10) mask(99.999-999;1;_); UF_ADM char(2);"
     "FONE1 string(18) mask((999)9999-9999;1;_); FONE2 string(18) mask((999)9999-9999;1;_);"
     "FAX1 string(18) mask((999)9999-9999;1;_); FAX2 string(18) mask((999)9999-9999;1;_);"
     "CELULAR1 string(18) mask((999)9999-9999;1;_); CELULAR2 string(18) mask((999)9999-9999;1;_);"
     "EMAIL1 string(100); EMAIL2 string(100); CNPJ string(18) mask(99.999.999/9999-99;1;_);"
     "QTD_QUADRAS integer; QTD_LOTES integer; AREA_TOTAL decimal(15,2) fmt(#,##0.00);"
     "MATRICULA_NUM integer fmt(00000); MATRICULA_DATA date; ATIVO char(1); DATA_ALT timestamp;"
     "DTCADASTRO date; OBS memo; ID_USUARIO integer; FOTO blob; FOTO_SIZE decimal(15,2);"
     "TAXA_FINANCIAMENTO decimal(10,6);" MUNICIPIO_LOOKUP ";"
     "lookupMunicipioAdmin string(40) lookup(DMClient.cdsMunicipio, ID_MUNICIPIO_ADM=ID, "
     "NOMEACENTUADO)",
     " Select * From LT_EMPREENDIMENTO Where 1=2 "},
    {"cdsLT_EMPREENDIMENTO_SOCIO", "LT_EMPREENDIMENTO_SOCIO", "dspLT_EMPREENDIMENTO_SOCIO",
     "sdsLT_EMPREENDIMENTO_SOCIO", kText, kAll,
     "ID_EMPRESA integer req key; ID_SOCIO integer req key; ID_EMPREENDIMENTO integer req key;"
     "PERCENTUAL_COTA decimal(15,2) fmt(0.00 %)",
     " Select * From LT_EMPREENDIMENTO_SOCIO Where 1=2 "},
    // Read-only queries take their columns from their text.
    {"cdsConsulta_EMP_Socio", "", "dspConsulta_EMP_Socio", "sdsConsulta_EMP_Socio", kText, kAll,
     ""},
    {"cdsConsulta_LT_Socio", "", "dspConsulta_LT_Socio", "sdsConsulta_LT_Socio", kText, kAll, ""},
    // Registry offices serve every company.
    {"cdsLT_CARTORIO_RI", "LT_CARTORIO_RI", "dspLT_CARTORIO_RI", "sdsLT_CARTORIO_RI", kText, kAll,
     "ID integer req key; NOME string(50) req;" ENDERECO_CAMPOS
     "CNPJ string(18) mask(99.999.999/9999-99;1;_); ATIVO char(1); DATA_ALT timestamp;"
     "DTCADASTRO date;" MUNICIPIO_LOOKUP,
     " Select * From LT_CARTORIO_RI Where 1=2 "},
    {"cdsLT_LOTE", "LT_LOTE", "dspLT_LOTE", "sdsLT_LOTE", kText, kAll,
     LOTE_CAMPOS "xValor_Parcela float calc fmt(#,##0.00);"
     "lookupCartorio string(50) lookup(cdsLT_CARTORIO_RI, ID_CARTORIO_RI=ID, NOME)",
     " Select * From LT_LOTE Where 1=2 "},
    {"cdsConsulta_LT_Lote", "", "dspConsulta_LT_Lote", "sdsConsulta_LT_Lote", kText, kAll,
     LOTE_CAMPOS LISTA_CAMPOS LISTA_SOMAS_CALCULOS},
    {"cdsConsulta_LT_LoteUnion", "", "dspConsulta_LT_LoteUnion", "qryConsulta_LT_LoteUnion", kText,
     kAll, LOTE_CAMPOS LISTA_CAMPOS LISTA_SOMAS_CALCULOS},
    {"cdsLoteVenda", "", "dspLoteVenda", "sdsLoteVenda", kText, kAll,
     LOTE_CAMPOS LISTA_CAMPOS
     "CIDADECLIENTE string(40); CIDADECLIENTE_COBR string(40); xStatus string(30) calc;"
     "xValor_Lote float calc fmt(#,##0.00); xValor_Financiado float calc fmt(#,##0.00);"
     "xValor_Parcela float calc fmt(#,##0.00)"},
    {"cdsFoto_Empreendimento", "", "dspFoto_Empreendimento", "sdsFoto_Empreendimento",
     kText | kBlobs, kAll, "",
     " Select ID,ID_EMPRESA,FOTO,FOTO_SIZE From LT_EMPREENDIMENTO  Where 1=2 "},
    {"cdsTransf_Lote_Cliente", "TRANSF_LOTE_CLIENTE", "dspTransf_Lote_Cliente",
     "sdsTransf_Lote_Cliente", kText, kAll,
     "ID integer req key; ID_EMPRESA integer; ID_CLIENTE_ANTIGO integer;"
     "ID_CLIENTE_NOVO integer req; ID_LOTE integer; ID_EMPREENDIMENTO integer;"
     "LOTE_NUM integer; VALOR_TRANSFERIDO decimal(15,2); OBS memo; DATA_ALT timestamp",
     "Select * From TRANSF_LOTE_CLIENTE\r\nWhere ID=0\r\nOrder by ID DESC;"},
    {"cdsConsulta_Transf_Lote", "", "dspConsulta_Transf_Lote", "sdsConsulta_Transf_Lote", kText,
     kAll, ""},
    {"cdsLT_Conversao_Coeficiente", "LT_CONVERSAO_COEFICIENTE", "dspLT_Conversao_Coeficiente",
     "sdsLT_Conversao_Coeficiente", kText, kAll,
     "ID integer req key; QTD_MESES integer req; COEFICIENTE float fmt(0.000000);"
     "DATA_ALT timestamp; ID_EMPRESA integer req",
     " Select * From LT_CONVERSAO_COEFICIENTE Where 1=2 "},
    {"cdsRelInformeRendimentos", "", "dspRelInformeRendimentos", "sdsRelInformeRendimentos",
     kText, kAll, ""},
    {"cdsLote_Lancamento_a_Receber", "LT_LOTE_LANCAMENTO_A_RECEBER",
     "dspLote_Lancamento_a_Receber", "sdsLote_Lancamento_a_Receber", kText, kAll,
     "ID_EMPRESA integer req key; ID_LOTE integer req key; ID_EMPREENDIMENTO integer req key;"
     "ID_LANCAMENTO_A_RECEBER integer req key; DATA_ALT timestamp req",
     " Select * From LT_LOTE_LANCAMENTO_A_RECEBER Where 1=2 "},
    // One-off reads and the statements and single values of the module's methods; their
    // columns come from each text.
    {"cdsExecSQL", "", "dspExecSQL", "sdsExecSQL", kText, kAll, ""},
    {"sds_Exec_2Camadas", "", "dsp_Exec_2Camadas", "sds_Exec_2Camadas", kText, kAll, ""},
};

// The status letters of a lot and their words.
const CodeWord kStatusLote[] = {
    {"D", u"Disponível"}, {"V", u"Vendido"},    {"R", u"Reservado"},
    {"E", u"Devolvido"},  {"T", u"Transferido"},
};

// A receivable of a lot: same company, NUM_NOTA the development's ID followed by the lot's,
// and no link row that ties it to another lot (the concatenation alone cannot tell lot 17 of
// development 3 from lot 7 of development 31).
const char *const kDoLote =
    " From LANCAMENTO_A_RECEBER LAR Where LAR.ID_EMPRESA = L.ID_EMPRESA "
    " and LAR.NUM_NOTA = E.ID || L.ID "
    " and not exists (Select 1 From LT_LOTE_LANCAMENTO_A_RECEBER LK "
    "  Where LK.ID_EMPRESA = LAR.ID_EMPRESA and LK.ID_LANCAMENTO_A_RECEBER = LAR.ID "
    "  and (LK.ID_LOTE <> L.ID or LK.ID_EMPREENDIMENTO <> L.ID_EMPREENDIMENTO)) ";

// What remains to be paid, summed over receivables: value plus fine, interest, other charges and
// fees, less discount and payments. With a value of 1000, fine 20, interest 10, discount 30 and
// 400 paid, a row adds 1000 + 20 + 10 - 30 - 400 = 600. Coalesce turns the null that Sum gives for
// no rows into 0. It relies on the alias LAR, which kDoLote defines.
const char *const kSaldo =
    "Coalesce(Sum((LAR.VALOR + LAR.TOTAL_MULTA + LAR.TOTAL_JUROS + LAR.TOTAL_OUTROS + "
    "LAR.TOTAL_HONORARIOS - LAR.TOTAL_DESCONTO) - LAR.TOTAL_PAGO), 0)";

// The aliases must match the names in LISTA_CAMPOS letter for letter apart from case,
// AreaTotalEmpeend included, because the data sets find their columns by them. L.* supplies the
// LOTE_CAMPOS columns. The text ends without a comma, so whoever appends a column starts with one,
// and the FROM that follows must define E, L, V, CLI and MU.
const char *const kColunasLista =
    " Select L.*, (E.Nome)As NomeEmpreend, (E.FONE1)As FoneEmpreend, "
    "(E.CELULAR1)As CelularEmpreend, (E.CNPJ)As CNPJEmpreend, "
    "(E.ENDERECO)As EnderecoEmpreend, (E.endereconum)As EndNumEmpreend, "
    "(E.BAIRRO)As BairroEmpreend, (E.UF)As UFEmpreend, (E.CEP)As CEPEmpreend, "
    "(E.COMPLEMENTO)As ComplementeEmpreend, (E.qtd_quadras)As QtdQuadraEmpreend, "
    "(E.qtd_lotes)As QtdLotesEmpreend, (E.area_total)As AreaTotalEmpeend, "
    "(E.ID_MUNICIPIO)As ID_MunicipioEmpreend, (MU.NomeAcentuado)As MunicipioEmpreend, "
    "(V.NOME)As NomeVendedor, (V.FONE1)As FoneVendedor, (V.CELULAR1)As CelularVendedor, "
    "(V.ID_MUNICIPIO)As ID_MunicipioVendedor, (CLI.NOME)As NomeCliente, "
    "(CLI.razao)As RazaoCliente, (CLI.FONE1)As FoneCliente, (CLI.CELULAR1)As CelularCliente, "
    "(CLI.CPF)As CPFCliente, (CLI.CNPJ)As CNPJCliente, (CLI.RG)As RGCliente, "
    "(CLI.ENDERECO)As EnderecoCliente, (CLI.ENDERECONUM)As EndNumCliente, "
    "(CLI.BAIRRO)As BairroCliente, (CLI.UF)As UFCliente, (CLI.CEP)As CEPCliente, "
    "(CLI.COMPLEMENTO)As ComplementeCliente, (CLI.ID_MUNICIPIO)As ID_MunicipioCliente";

// These are inner joins: a lot without a matching seller, customer or development, or whose
// development has no matching municipality, drops out of the list. Company is compared along with
// each ID, except for MUNICIPIO, which is joined by its ID alone. The text ends inside the WHERE,
// so a caller's filter must begin with "and".
const char *const kJuncoesLista =
    " From LT_EMPREENDIMENTO E, LT_LOTE L, VENDEDOR V, CLIENTE CLI, MUNICIPIO MU "
    " Where E.id = L.id_empreendimento and E.id_empresa = L.id_empresa "
    " and L.id_empresa = CLI.id_empresa and L.id_cliente = CLI.id "
    " and L.id_empresa = V.id_empresa and L.id_Vendedor = V.id "
    " And E.id_municipio = MU.id ";

} // namespace

TDMLoteamentoServer::TDMLoteamentoServer(QObject *parent)
    : VerticalServerModule(QStringLiteral("DMLoteamentoServer"), parent)
{
}

TDMLoteamentoServer::~TDMLoteamentoServer()
{
    // Clears the global only if it still points to this object, so destroying another instance
    // leaves the current module reachable.
    if (DMLoteamentoServer == this)
        DMLoteamentoServer = nullptr;
}

TDMLoteamentoClient::TDMLoteamentoClient(QObject *parent)
    : VerticalDataModule(QStringLiteral("DMLoteamentoClient"), parent)
{
    // The one-off reads go over the main server module's dataset, as the other modules' do.
    m_doServidorPrincipal << QStringLiteral("sdsExecSQL");
    // Every data set must be declared before the name lookups below, which fetch what these calls
    // create.
    for (const DataSetDecl &decl : kDataSetsLoteamento)
        declare(decl);
    // The members are shortcuts to data sets found by name; the text must equal the first value of
    // an entry in kDataSetsLoteamento. A new data set therefore needs an entry there and, if
    // methods use it directly, a line here.
    auto ds = [this](const char *name) { return dataSet(QString::fromLatin1(name)); };
    cdsLT_SOCIO = ds("cdsLT_SOCIO");
    cdsLT_EMPREENDIMENTO = ds("cdsLT_EMPREENDIMENTO");
    cdsLT_EMPREENDIMENTO_SOCIO = ds("cdsLT_EMPREENDIMENTO_SOCIO");
    cdsConsulta_EMP_Socio = ds("cdsConsulta_EMP_Socio");
    cdsConsulta_LT_Socio = ds("cdsConsulta_LT_Socio");
    cdsLT_CARTORIO_RI = ds("cdsLT_CARTORIO_RI");
    cdsLT_LOTE = ds("cdsLT_LOTE");
    cdsConsulta_LT_Lote = ds("cdsConsulta_LT_Lote");
    cdsConsulta_LT_LoteUnion = ds("cdsConsulta_LT_LoteUnion");
    cdsLoteVenda = ds("cdsLoteVenda");
    cdsFoto_Empreendimento = ds("cdsFoto_Empreendimento");
    cdsTransf_Lote_Cliente = ds("cdsTransf_Lote_Cliente");
    cdsConsulta_Transf_Lote = ds("cdsConsulta_Transf_Lote");
    cdsLT_Conversao_Coeficiente = ds("cdsLT_Conversao_Coeficiente");
    cdsRelInformeRendimentos = ds("cdsRelInformeRendimentos");
    cdsLote_Lancamento_a_Receber = ds("cdsLote_Lancamento_a_Receber");
    cdsExecSQL = ds("cdsExecSQL");
    sds_Exec_2Camadas = ds("sds_Exec_2Camadas");
    // Runs once all data sets are declared, because lookups point at other sets: cdsLT_LOTE reads
    // registry office names from cdsLT_CARTORIO_RI, and the municipality names come from DMClient,
    // which is why that module is passed in.
    resolveLookups({DMClient});
    // Columns marked "calc" have no value in the query result and get theirs from these handlers.
    // The plain list and the union list share one routine but pass it a different flag, so each
    // needs its own handler.
    cdsConsulta_LT_Lote->onCalcFields = [this](ClientDataSet &d) { cdsConsulta_LT_LoteCalcFields(d); };
    cdsConsulta_LT_LoteUnion->onCalcFields = [this](ClientDataSet &d) {
        cdsConsulta_LT_LoteUnionCalcFields(d);
    };
    cdsLoteVenda->onCalcFields = [this](ClientDataSet &d) { cdsLoteVendaCalcFields(d); };
    cdsLT_LOTE->onCalcFields = [this](ClientDataSet &d) { cdsLT_LOTECalcFields(d); };
    // The link between a lot and its receivables is keyed by the rows it links.
    DataModuleCreate({QStringLiteral("cdsLote_Lancamento_a_Receber")});
    // The registries' lots tabs read the lot list through their narrow sources.
    ModulosVerticais::fontes().lotes = [this](const QString &pSqlCompl) -> ClientDataSet * {
        // The consumer gets this module's own data set, not a copy, so a later lot selection
        // replaces the rows it is reading. When the selection returns false it gets null instead.
        return SelecionarConsulta_LT_Lotes(pSqlCompl) ? cdsConsulta_LT_Lote : nullptr;
    };
    ModulosVerticais::fontes().relatorioLotes = &ImpressaoLotes::imprimir;
}

TDMLoteamentoClient::~TDMLoteamentoClient()
{
    // The published source captured this module's pointer, so it has to be withdrawn before the
    // object goes; otherwise a later call through it would use a destroyed module.
    ModulosVerticais::fontes().lotes = nullptr;
    ModulosVerticais::fontes().relatorioLotes = nullptr;
    if (DMLoteamentoClient == this)
        DMLoteamentoClient = nullptr;
}

VerticalServerModule *TDMLoteamentoClient::servidor() const
{
    // Read from the global at each call instead of being stored, so a server module created or
    // destroyed later is seen at once. The result can be null.
    return DMLoteamentoServer;
}

// Writes a date as a quoted literal in day.month.year form, which Firebird reads with the day
// first: 5 March 2024 becomes '05.03.2024'. It is used where a date goes into a subquery's text
// and not into the parameter list. An invalid date would give an empty literal, so callers must
// pass a valid one.
QString TDMLoteamentoClient::dataSql(const QDate &d)
{
    return QStringLiteral("'%1'").arg(d.toString(QStringLiteral("dd.MM.yyyy")));
}

// Takes the day from DMClient2's clock while that module exists and otherwise from this machine.
// The overdue sums of the lot lists depend on it.
QDate TDMLoteamentoClient::hoje() const
{
    return DMClient2 ? DMClient2->agora().date() : QDate::currentDate();
}

// --- partners, developments, registry offices ------------------------------------------------

bool TDMLoteamentoClient::SelecionaSocio_CRUD(const QString &sWhere, const QString &sOrderBy,
                                              const QVariantList &params)
{
    // "Where 1=1" is true for every row and lets the filter be empty or start with "and". The
    // filter must come before the order, as they are joined in that sequence. The editable data
    // set is the one filled, so its previous rows are replaced.
    return selecionar(cdsLT_SOCIO,
                      QStringLiteral(" Select * From LT_SOCIO  Where 1=1 ") + sWhere + sOrderBy,
                      params, QStringLiteral("Seleciona Socio CRUD"));
}

// Search list of partners with their city. The municipality's state is named UF_Municipio because
// S.* already brings a UF column from the partner's address. The join is an inner one, so a
// partner whose municipality isn't found is left out. Filters can use the aliases S and M.
bool TDMLoteamentoClient::LocalizaLT_Socios(const QString &pSqlCompl, const QVariantList &params)
{
    return selecionar(cdsConsulta_LT_Socio,
                      QStringLiteral(" Select S.*, (M.NOMEACENTUADO)As Cidade, "
                                     "(M.UF)As UF_Municipio From LT_SOCIO S, MUNICIPIO M "
                                     " Where S.ID_MUNICIPIO = M.ID ")
                          + pSqlCompl,
                      params, QStringLiteral("Localiza Sócios"));
}

// Gives one row per link between a partner and a development, so a partner with shares in two
// developments appears twice unless the filter names one. ES.* carries the share, PERCENTUAL_COTA;
// the contact columns come from the partner. Partner and link are matched by company as well as by
// ID.
bool TDMLoteamentoClient::Localiza_Empreendimento_Socios(const QString &pSqlCompl,
                                                         const QVariantList &params)
{
    return selecionar(cdsConsulta_EMP_Socio,
                      QStringLiteral(" Select ES.*, S.NOME, S.FONE1, S.CELULAR1, S.FAX1, S.EMAIL1 "
                                     " From LT_EMPREENDIMENTO_SOCIO ES, LT_SOCIO S "
                                     " Where ES.ID_SOCIO = S.ID and ES.ID_EMPRESA = S.ID_EMPRESA ")
                          + pSqlCompl,
                      params, QStringLiteral("Localiza Empreendimento/Sócios"));
}

// Loads developments into the editable data set, while Localiza_Empreendimento_Socios and the lot
// lists read them through separate query sets. Both fragments are optional, and the filter must
// begin with "and".
bool TDMLoteamentoClient::SelecionaEmpreemdimento_CRUD(const QString &sWhere,
                                                       const QString &sOrderBy,
                                                       const QVariantList &params)
{
    return selecionar(cdsLT_EMPREENDIMENTO,
                      QStringLiteral(" Select * From LT_EMPREENDIMENTO  Where 1=1 ") + sWhere
                          + sOrderBy,
                      params, QStringLiteral("Seleciona Empreendimento CRUD"));
}

// Fetches just the picture, its size and the key columns into a data set of its own, so a picture
// can be loaded without disturbing the development open in cdsLT_EMPREENDIMENTO. The filter
// decides which rows are read; with none, the pictures of all developments would be fetched.
bool TDMLoteamentoClient::SelecionarFoto_Empreendimento(const QString &pSqlCompl,
                                                        const QVariantList &params)
{
    return selecionar(cdsFoto_Empreendimento,
                      QStringLiteral(" Select ID,ID_EMPRESA,FOTO,FOTO_SIZE From "
                                     "LT_EMPREENDIMENTO  Where 1=1 ")
                          + pSqlCompl,
                      params, QStringLiteral("Seleciona Foto do Empreendimento"));
}

// Reads one column through the shared single-value data set. A null or invalid value comes out as
// an empty string. The filter should pick one development, since one name is returned.
QString TDMLoteamentoClient::SelecionarNomeEmpreendimento(const QString &pSqlCompl,
                                                          const QVariantList &params)
{
    return pegarValor(sds_Exec_2Camadas,
                      QStringLiteral(" Select NOME From LT_EMPREENDIMENTO  Where 1=1 ") + pSqlCompl,
                      params, QStringLiteral("NOME"),
                      QStringLiteral("Seleciona Nome Empreendimento"))
        .toString();
}

// Reads the rate kept on the development, apart from the one stored on each lot, which
// Get_TaxaFinanciamento_Lote reads. A null or invalid value converts to 0, so 0 also stands for a
// rate that isn't filled in.
double TDMLoteamentoClient::Get_TaxaFinanciamento_Empreendimento(int iID_Empresa,
                                                                 int iID_Empreendimento)
{
    return pegarValor(sds_Exec_2Camadas,
                      QStringLiteral(" Select TAXA_FINANCIAMENTO From LT_EMPREENDIMENTO "
                                     " Where ID_EMPRESA = :pa0 and ID = :pa1 "),
                      {iID_Empresa, iID_Empreendimento}, QStringLiteral("TAXA_FINANCIAMENTO"),
                      QStringLiteral("Seleciona TAXA FINANCIAMENTO Empreendimento"))
        .toDouble();
}

// --- lots --------------------------------------------------------------------------------------

double TDMLoteamentoClient::Get_TaxaFinanciamento_Lote(int iID_Lote, int iID_Empresa,
                                                       int iID_Empreendimento)
{
    // A lot is identified by three columns together, its ID, company and development, so all three
    // are compared here. As with the development's rate, a null comes out as 0.
    return pegarValor(sds_Exec_2Camadas,
                      QStringLiteral(" Select TAXA_FINANCIAMENTO From LT_LOTE "
                                     " Where ID = :pa0 and ID_EMPRESA = :pa1 "
                                     " and ID_EMPREENDIMENTO = :pa2 "),
                      {iID_Lote, iID_Empresa, iID_Empreendimento},
                      QStringLiteral("TAXA_FINANCIAMENTO"),
                      QStringLiteral("Seleciona TAXA FINANCIAMENTO Lote"))
        .toDouble();
}

// Fills the editable lot data set straight from LT_LOTE, without joins or sums, unlike the list
// queries. The order, if wanted, goes at the end of the same fragment as the filter.
bool TDMLoteamentoClient::Selecionar_LT_Lotes_CRUD(const QString &pSqlCompl,
                                                   const QVariantList &params)
{
    return selecionar(cdsLT_LOTE, QStringLiteral(" Select * From LT_LOTE  Where 1=1 ") + pSqlCompl,
                      params, QStringLiteral("Seleciona Lotes"));
}

// Builds the SELECT shared by the lot lists, with three correlated subqueries per lot: paid,
// balance and open balance. Each member of Somas is an extra condition placed inside its subquery
// before the closing parenthesis; an empty one leaves that sum over all receivables of the lot.
// The zero customer IDs and the mark 'Novo' keep the column layout equal to the former owners'
// half of the union. The text ends inside the outer WHERE, ready for the caller's filter.
QString TDMLoteamentoClient::textoLista(const Somas &somas) const
{
    const QString doLote = QString::fromLatin1(kDoLote);
    const QString saldo = QString::fromLatin1(kSaldo);
    return QString::fromLatin1(kColunasLista)
           + QStringLiteral(", (Select Coalesce(Sum(LAR.TOTAL_PAGO), 0)") + doLote + somas.recebido
           + QStringLiteral(")As ValorRecebidoContaReceber, (Select ") + saldo + doLote
           + somas.saldo + QStringLiteral(")As SaldoContaReceber, (Select ") + saldo + doLote
           + somas.aberto
           + QStringLiteral(")As SaldoAbertoContaReceber, (0) as id_cliente_antigo, "
                            "(0) as id_cliente_novo, ('Novo')as Distingue_Uniao ")
           + QString::fromLatin1(kJuncoesLista);
}

// The received sum counts the current customer's receivables, while the two balances cover the lot
// whoever the customer is. The open balance stops at today: with two unpaid instalments of 500,
// one due last month and one next month, SaldoContaReceber is 1000 and SaldoAbertoContaReceber is
// 500.
bool TDMLoteamentoClient::SelecionarConsulta_LT_Lotes(const QString &pSqlCompl,
                                                      const QVariantList &params)
{
    Somas s;
    s.recebido = QStringLiteral(" and LAR.ID_CLIENTE = L.id_cliente ");
    s.aberto = QStringLiteral(" and LAR.DT_VENCIMENTO <= ") + dataSql(hoje());
    return selecionar(cdsConsulta_LT_Lote, textoLista(s) + pSqlCompl, params,
                      QStringLiteral("Consulta Lotes"));
}

// The received sum takes instalments due up to the given day, judged by due date and not by when
// they were paid; the time of day is dropped. For a lot that isn't sold, the condition on status
// 'V' leaves both balance subqueries without rows and Coalesce makes them 0, yet the lot stays in
// the list. The open balance still runs to today, not to the given day.
bool TDMLoteamentoClient::SelecionarConsulta_LT_LotesPorVencto(const QString &pSqlCompl,
                                                               const QDateTime &Dt_Vencto,
                                                               const QVariantList &params)
{
    Somas s;
    s.recebido = QStringLiteral(" and LAR.DT_VENCIMENTO <= ") + dataSql(Dt_Vencto.date());
    s.saldo = QStringLiteral(" and L.status = 'V' ");
    s.aberto = QStringLiteral(" and LAR.DT_VENCIMENTO <= ") + dataSql(hoje())
               + QStringLiteral(" and L.status = 'V' ");
    return selecionar(cdsConsulta_LT_Lote, textoLista(s) + pSqlCompl, params,
                      QStringLiteral("Consulta Lotes"));
}

// Lists current and former owners together. A lot that went from A to B to C gives one 'Novo' row
// for C and two 'Antigo' rows, for A and B, each with that customer's own sums. This is why all
// three sums of the current half are tied to L.id_cliente: without that, C's row would also
// include what A and B paid or owe.
bool TDMLoteamentoClient::SelecionarConsulta_LT_Lotes_Com_Cli_Transf(const QString &pSqlCompl,
                                                                     const QString &pOrdem,
                                                                     const QVariantList &params)
{
    const QString ate = QStringLiteral(" and LAR.DT_VENCIMENTO <= ") + dataSql(hoje());
    Somas atuais;
    atuais.recebido = atuais.saldo = QStringLiteral(" and LAR.ID_CLIENTE = L.id_cliente ");
    atuais.aberto = atuais.recebido + ate;

    // The former owners' half: the customer columns and sums are those of the customer who
    // handed the lot over, one row per transfer.
    const QString doAntigo = QString::fromLatin1(kDoLote)
                             + QStringLiteral(" and LAR.ID_EMPRESA = TLC.id_empresa "
                                              " and LAR.ID_CLIENTE = TLC.id_cliente_antigo ");
    const QString saldo = QString::fromLatin1(kSaldo);
    // The shared joins can't be reused in this half because CLI must be the customer who handed
    // the lot over, joined through TLC and not through the lot. The columns must keep the same
    // number, order and types as textoLista produces, since UNION matches them by position; a
    // column added to one half has to be added to the other.
    const QString antigos =
        QString::fromLatin1(kColunasLista)
        + QStringLiteral(", (Select Coalesce(Sum(LAR.TOTAL_PAGO), 0)") + doAntigo
        + QStringLiteral(")As ValorRecebidoContaReceber, (Select ") + saldo + doAntigo
        + QStringLiteral(")As SaldoContaReceber, (Select ") + saldo + doAntigo + ate
        + QStringLiteral(")As SaldoAbertoContaReceber, TLC.id_cliente_antigo, "
                         "TLC.id_cliente_novo ,('Antigo')as Distingue_Uniao "
                         " From LT_EMPREENDIMENTO E, LT_LOTE L, VENDEDOR V, CLIENTE CLI, "
                         "MUNICIPIO MU, TRANSF_LOTE_CLIENTE TLC "
                         " Where E.id = L.id_empreendimento and E.id_empresa = L.id_empresa "
                         " and L.id_empresa = V.id_empresa and L.id_Vendedor = V.id "
                         " And E.id_municipio = MU.id "
                         " and CLI.id_empresa = TLC.id_empresa and CLI.id = TLC.id_cliente_antigo "
                         " and L.id_empresa = TLC.id_empresa "
                         " and L.id_empreendimento = TLC.id_empreendimento "
                         " and L.id = TLC.id_lote ");
    // The filter is written into both halves, so it may use just the aliases both define: E, L, V,
    // CLI and MU. Its placeholders then occur twice but are bound by name, so the values are
    // passed once. The order goes after the second half and sorts the combined rows.
    const QString sql = textoLista(atuais) + pSqlCompl + QStringLiteral(" UNION  ") + antigos
                        + pSqlCompl + pOrdem;
    return selecionarComCabecalho(cdsConsulta_LT_LoteUnion, sql, params,
                                  QStringLiteral("Erro SQL \"Consulta Lotes\" \"UINION\" :"));
}

// Adds no condition on the lot's status, whatever the method's name suggests: the caller's filter
// decides which lots appear. The customer's two cities come from subqueries and not joins, so a
// customer without a billing municipality still shows, with that city null. The rows go to
// cdsLoteVenda, apart from the main list.
bool TDMLoteamentoClient::SelecionarConsulta_Lotes_Disponiveis(const QString &pSqlCompl,
                                                               const QVariantList &params)
{
    const QString sql =
        QString::fromLatin1(kColunasLista)
        + QStringLiteral(", (Select M1.NomeAcentuado From MUNICIPIO M1 "
                         "Where M1.ID = CLI.id_municipio)As CidadeCliente, "
                         "(Select M2.NomeAcentuado From MUNICIPIO M2 "
                         "Where M2.ID = CLI.id_municipio_cobr)As CidadeCliente_Cobr ")
        + QString::fromLatin1(kJuncoesLista) + pSqlCompl;
    return selecionarComCabecalho(cdsLoteVenda, sql, params,
                                  QStringLiteral("0101:Erro SQL \"Consulta Lotes Disponíveis\":"));
}

// Lists transfers by the moment in DATA_ALT together with the lot's current figures. The names of
// both customers come from subqueries, so a transfer whose customer row isn't found stays in the
// list with a null name.
bool TDMLoteamentoClient::SelecionarConsulta_LT_Lotes_Transferidos_Periodo(
    const QDate &dtInicio, const QDate &dtfim, const QString &pSqlCompl, const QString &pSqlOrdem,
    const QVariantList &params)
{
    // From the start day's first moment: a transfer made just after midnight is in the period.
    QVariantList valores = periodParams(Period::WholeDays, dtInicio, dtfim);
    // The period takes :pa0 and :pa1, so the caller's own placeholders must start at :pa2 and its
    // values are appended after the two bounds.
    valores += params;
    return selecionar(
        cdsConsulta_Transf_Lote,
        QStringLiteral(" Select TLC.*, (Select C1.nome From CLIENTE C1 Where C1.id_empresa = "
                       "TLC.id_empresa and C1.id = TLC.id_cliente_antigo)As ClienteAntigo, "
                       "(Select C2.nome From CLIENTE C2 Where C2.id_empresa = TLC.id_empresa and "
                       "C2.id = TLC.id_cliente_novo)As ClienteNovo, L.lote_num, L.quadra, L.area, "
                       "L.valor_lote, L.valor_entrada, L.valor_financiado, L.valor_metro2 "
                       " From TRANSF_LOTE_CLIENTE TLC, LT_LOTE L "
                       " Where TLC.id_empresa = L.id_empresa and TLC.id_lote = L.id "
                       " and TLC.id_empreendimento = L.id_empreendimento "
                       " and TLC.DATA_ALT Between :pa0 and :pa1 ")
            + pSqlCompl + pSqlOrdem,
        valores, QStringLiteral("Seleciona Lotes Transferidos"));
}

// Finds the lot a receivable is linked to. It fills the same data set as Get_ContaReceber_LoteID,
// so a call to either replaces the rows of the other, including those being edited.
bool TDMLoteamentoClient::Get_ContaReceber_Lote(int iID_ContaReceber, int iID_Empresa)
{
    return selecionar(cdsLote_Lancamento_a_Receber,
                      QStringLiteral(" Select * From LT_LOTE_LANCAMENTO_A_RECEBER  "
                                     " Where ID_LANCAMENTO_A_RECEBER = :pa0 "
                                     "    and ID_EMPRESA = :pa1                   "),
                      {iID_ContaReceber, iID_Empresa},
                      QStringLiteral("Seleciona Lote/Contas a Receber"));
}

// The opposite direction: the receivable links recorded for a lot ID within a company. Several
// rows are normal here, one for each linked receivable.
bool TDMLoteamentoClient::Get_ContaReceber_LoteID(int iID_Lote, int iID_Empresa)
{
    return selecionar(cdsLote_Lancamento_a_Receber,
                      QStringLiteral(" Select * From LT_LOTE_LANCAMENTO_A_RECEBER  "
                                     " Where ID_LOTE = :pa0 and ID_EMPRESA = :pa1 "),
                      {iID_Lote, iID_Empresa}, QStringLiteral("Seleciona Lote/Contas a Receber"));
}

// --- coefficients, single values ---------------------------------------------------------------

bool TDMLoteamentoClient::SelecionaCoeficienteConversaoPrice_Empresa(int iID_Empresa)
{
    // Loads the company's whole coefficient table for editing. The company number goes into the
    // text directly, which works because an integer turns into digits alone; the parameter list is
    // therefore empty.
    return selecionar(cdsLT_Conversao_Coeficiente,
                      QStringLiteral(" Select * FROM LT_CONVERSAO_COEFICIENTE  Where ID_EMPRESA = ")
                          + QString::number(iID_Empresa),
                      {}, QStringLiteral("Selecionar Coeficiente de Conversão PRICE"));
}

// Looks for the coefficient of exactly this number of months; nothing is interpolated between
// listed terms. A null or invalid value comes out as 0, so a caller that multiplies or divides by
// the result has to deal with 0 first.
double TDMLoteamentoClient::PegaCoeficienteConversaoPrice(int iID_Empresa, int iQtdMeses)
{
    return pegarValor(sds_Exec_2Camadas,
                      QStringLiteral(" Select COEFICIENTE FROM LT_CONVERSAO_COEFICIENTE  "
                                     "Where ID_EMPRESA = ")
                          + QString::number(iID_Empresa) + QStringLiteral(" and QTD_MESES = ")
                          + QString::number(iQtdMeses),
                      {}, QStringLiteral("COEFICIENTE"),
                      QStringLiteral("Pega Coeficiente de Conversão PRICE"))
        .toDouble();
}

// Runs a complete statement and returns one column of the current row as text. There are three
// outcomes: a single space when the statement couldn't be opened, an empty string when there is no
// row or no such column, and otherwise the value. Callers that test for failure must compare with
// the space, not with an empty string.
QString TDMLoteamentoClient::PegarResultadoCampoTabela(const QString &sCampoResultado,
                                                       const QString &sSQLFull,
                                                       const QVariantList &params)
{
    ClientDataSet *ds = sds_Exec_2Camadas;
    const QString titulo = QStringLiteral("SQL Dinamico Resulta Campo ") + sCampoResultado;
    const bool achou = selecionar(ds, sSQLFull, params, titulo);
    // An inactive data set means the statement failed, whereas an active one with a false result
    // simply has nothing to read. The check must come before the close below, which would erase
    // the difference.
    if (!ds->active())
        return QStringLiteral(" ");
    QString texto;
    if (achou) {
        const Field *f = ds->findField(sCampoResultado);
        texto = f ? f->asString() : QString();
    }
    // The data set is shared by the single-value reads, so it is closed once the text has been
    // copied out.
    ds->close();
    return texto;
}

// Takes the next number of a Firebird generator. Each call advances it, and generators aren't
// rolled back with a transaction, so an unused number leaves a gap. A return of 0 means no number
// was obtained and must not be used as a key.
int TDMLoteamentoClient::Pega_Generator_ID_Dinamico(const QString &sNome_Generator)
{
    const QString titulo = QStringLiteral("Recupera ID Generator:") + sNome_Generator;
    // The name goes into the statement's text, so it must be a plain identifier.
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    // A generator name can't be sent as a parameter, so it is checked before being joined to the
    // text. The pattern takes a letter followed by at most 62 letters, digits, "_" or "$", 63
    // characters in total; an empty name fails too. The user is told and nothing is executed.
    if (!identificador.match(sNome_Generator).hasMatch()) {
        reportSqlError(titulo, QStringLiteral("Nome de generator inválido."));
        return 0;
    }
    // RDB$DATABASE holds a single row, so GEN_ID is evaluated once and the generator moves by 1.
    // The unquoted alias is stored in capitals, hence MAXID.
    return pegarValor(sds_Exec_2Camadas,
                      QStringLiteral("SELECT GEN_ID(") + sNome_Generator
                          + QStringLiteral(", 1)as MaxID FROM RDB$DATABASE"),
                      {}, QStringLiteral("MAXID"), titulo)
        .toInt();
}

// What the customer still had to pay on a lot after a given day, in two steps: find the last
// payment, then choose the sum. NUM_NOTA here is the development's ID followed by the lot's, so
// development 3 and lot 17 give 317.
double TDMLoteamentoClient::TotalizaValorReceberLote(int iIDEmpresa, int iIDCliente, int iNumNota,
                                                     const QDateTime &dDtFinal)
{
    const QString titulo = QStringLiteral("Totaliza valor receber lote");
    const QString dos = QStringLiteral(" From LANCAMENTO_A_RECEBER Where ID_EMPRESA = :pa0 "
                                       " and ID_CLIENTE = :pa1 and NUM_NOTA = :pa2 ");
    ClientDataSet *ds = cdsExecSQL;
    WaitCursor wait(Qt::BusyCursor);
    try {
        // This open raises an error instead of reporting it, so both queries are covered by the
        // one catch below and the user sees a single message. Max without GROUP BY gives one row
        // even when nothing matches, with a null date, which the validity test further down treats
        // as no payment.
        openUnguarded(ds, QStringLiteral(" Select Max(DT_ULT_PAGTO)As DT_FINAL") + dos,
                      {iIDEmpresa, iIDCliente, iNumNota});
        const QDate ultimoPagamento = ds->isEmpty() ? QDate() : ds->field(0)->asDate();
        ds->close();
        // A payment after the day: every instalment due after it still counts in full.
        const QString soma =
            ultimoPagamento.isValid() && ultimoPagamento.startOfDay() > dDtFinal
                ? QStringLiteral(" Select Sum(VALOR)As TOTAL") + dos
                      + QStringLiteral(" and DT_VENCIMENTO > :pa3 ")
                : QStringLiteral(" Select Sum(VALOR - TOTAL_PAGO)As TOTAL") + dos
                      + QStringLiteral(" and DT_VENCIMENTO > :pa3 and TOTAL_PAGO = 0 ");
        // With the day at 31 March and instalments of 500 due in April and May, April's paid on 10
        // April, the last payment is later than the day, so both count and the total is 1000. Had
        // April's been paid on 20 March, the second form would apply and count just the untouched
        // May instalment: 500. The comparison uses the start of the payment's day, so a payment on
        // the day itself isn't later.
        openUnguarded(ds, soma, {iIDEmpresa, iIDCliente, iNumNota, dDtFinal});
        const double total = ds->isEmpty() ? 0 : ds->field(0)->asFloat();
        ds->close();
        return total;
    } catch (const Error &e) {
        // Closed before the message so that the shared data set isn't left open after a failure.
        // The 0 returned is the same value as for nothing owed; the message is what tells them
        // apart.
        ds->close();
        reportSqlError(titulo, e.message());
        return 0;
    }
}

// Gives one row per customer and lot for the income statement. The outer query takes settled
// receivables whose last payment falls in the period, and the month and year subqueries take
// settled ones due in it. An instalment due in December and paid in January thus counts in
// January's total but not in its months. total_pago sums value less discount, leaving out fines
// and interest. The caller's filter lands in the middle of the WHERE and must begin with "and".
bool TDMLoteamentoClient::RelInformeRendimentos(const QString &sWhere, const QString &sOrderBy,
                                                const QDate &dtInicial, const QDate &dtFinal,
                                                const QVariantList &params)
{
    // The test for a settled receivable, with %1 standing for the table alias; arg replaces every
    // occurrence, so the same rule serves X in the subqueries and lr outside. A value of 1000 with
    // a fine of 20 is settled once 1020 is paid, and an overpayment also passes because the
    // comparison is "<= 0".
    const QString quitado = QStringLiteral(
        "((%1.VALOR + %1.TOTAL_MULTA + %1.TOTAL_JUROS + %1.TOTAL_OUTROS + %1.TOTAL_HONORARIOS - "
        "%1.TOTAL_DESCONTO) - %1.TOTAL_PAGO) <= 0 ");
    // The customer's fully paid receivables of the lot due within the period.
    const QString doLote =
        QStringLiteral(" From LANCAMENTO_A_RECEBER X Where X.ID_EMPRESA = lr.id_empresa "
                       " and X.ID_CLIENTE = lr.id_cliente and X.NUM_NOTA = lr.num_nota "
                       " and X.DT_VENCIMENTO Between :pa0 and :pa1 "
                       " and not exists (Select 1 From LT_LOTE_LANCAMENTO_A_RECEBER LX "
                       "  Where LX.ID_EMPRESA = X.ID_EMPRESA and LX.ID_LANCAMENTO_A_RECEBER = X.ID "
                       "  and (LX.ID_LOTE <> l.id or LX.ID_EMPREENDIMENTO <> l.id_empreendimento)) "
                       " and ")
        + quitado.arg(QStringLiteral("X"));
    // The month of the first or last due date of the customer's paid receivables of the lot
    // due within the period.
    const auto mes = [&](const char *funcao) {
        QString casos;
        static const char16_t *const nomes[] = {u"Janeiro", u"Fevereiro", u"Março",
                                                u"Abril",   u"Maio",      u"Junho",
                                                u"Julho",   u"Agosto",    u"Setembro",
                                                u"Outubro", u"Novembro",  u"Dezembro"};
        // Extract gives months from 1 to 12 while the array starts at 0, hence m + 1. The first
        // pass adds " When 1 Then 'Janeiro'".
        for (int m = 0; m < 12; ++m)
            casos += QStringLiteral(" When %1 Then '%2'").arg(m + 1).arg(QString::fromUtf16(nomes[m]));
        // Min or Max picks the due date first and then its month is named, so a period over two
        // years still gives the right first and last month. When no receivable qualifies, the date
        // is null, no case matches and ELSE gives an empty text.
        return QStringLiteral("(Select Case Extract(Month From %1(X.DT_VENCIMENTO))%2 Else '' End ")
                   .arg(QLatin1String(funcao), casos)
               + doLote + QStringLiteral(")");
    };
    // The subqueries refer to the outer row's customer, note, lot and development, so those
    // columns have to stay in GROUP BY although l.id and l.id_empreendimento aren't selected.
    // Likewise, a plain column added to the SELECT must be added to the grouping. The NOT EXISTS
    // keeps out receivables linked to another lot whose joined IDs read the same.
    const QString sql =
        QStringLiteral(" Select e.razaosocial as razaosocial_empresa, e.cnpj as cnpj_empresa, "
                       "e.inscricao_junta_comercial, e.data_insc_junta_comercial, "
                       "(Coalesce(e.endereco, '') || ', nº ' || Coalesce(e.endereconum, ''))as "
                       "endereco_empresa, e.complemento as compl_empresa, e.bairro as "
                       "bairro_empresa, e.cep as cep_empresa, (m.nomeacentuado || '/' || m.uf)as "
                       "municipio_empresa, c.nome as nome_cliente, c.rg as rg_cliente, c.cpf as "
                       "cfp_cliente, Sum(lr.valor - lr.total_desconto)as total_pago, "
                       "Count(*)as qtde_parcelas, l.quadra, l.lote_num, l.data_venda, "
                       "Cast(0.0 as Double Precision)as total_pagar, ")
        + mes("Min") + QStringLiteral("as mes_inicial, ") + mes("Max")
        + QStringLiteral("as mes_final, (Select Extract(Year From Max(X.DT_VENCIMENTO)) ")
        + doLote
        + QStringLiteral(")as ano_fim, lr.id_empresa, lr.id_cliente, lr.num_nota "
                         " From lancamento_a_receber lr, empresa e, municipio m, cliente c, "
                         "lt_empreendimento lt_e, lt_lote l Where ")
        + quitado.arg(QStringLiteral("lr"))
        + QStringLiteral(" and lr.dt_ult_pagto Between :pa0 and :pa1 and lr.id_empresa = e.id "
                         " and e.id_municipio = m.id and lr.id_cliente = c.id "
                         " and lr.id_empresa = c.id_empresa ")
        + sWhere
        + QStringLiteral(" and lt_e.id = L.id_empreendimento and lt_e.id_empresa = L.id_empresa "
                         " and lr.id_empresa = L.id_empresa and lr.num_nota = lt_e.id||l.id "
                         " and not exists (Select 1 From LT_LOTE_LANCAMENTO_A_RECEBER LK "
                         "  Where LK.ID_EMPRESA = lr.id_empresa "
                         "  and LK.ID_LANCAMENTO_A_RECEBER = lr.id "
                         "  and (LK.ID_LOTE <> l.id or LK.ID_EMPREENDIMENTO <> l.id_empreendimento)) "
                         " Group By e.razaosocial, e.cnpj, e.inscricao_junta_comercial, "
                         "e.data_insc_junta_comercial, e.endereco, e.endereconum, e.complemento, "
                         "e.bairro, e.cep, m.nomeacentuado, m.uf, c.nome, c.rg, c.cpf, l.quadra, "
                         "l.lote_num, l.data_venda, lr.id_empresa, lr.id_cliente, lr.NUM_NOTA, "
                         "l.id, l.id_empreendimento ")
        + sOrderBy;
    // The two dates are bound once and serve every :pa0 and :pa1 in the text. The caller's
    // placeholders therefore begin at :pa2.
    QVariantList valores{dtInicial, dtFinal};
    valores += params;
    return selecionar(cdsRelInformeRendimentos, sql, valores,
                      QStringLiteral("Seleciona Informe de Rendimentos "));
}

// --- deletes -------------------------------------------------------------------------------------

bool TDMLoteamentoClient::ExcluirRegEmpreendimento_Socio(int iIDEmpresa, int iIDSocio,
                                                         int iIDEmpreendimento, int iIDUsuario)
{
    // The three key columns together restrict the delete to one link; the partner and the
    // development themselves stay. The column and value pairs describe the deleted row and go
    // along with the user's ID, apart from the statement's parameters, so a change to the key has
    // to be made in both lists.
    return excluir(QStringLiteral(" DELETE FROM LT_EMPREENDIMENTO_SOCIO  Where ID_EMPRESA = :pa0 "
                                  " AND ID_SOCIO = :pa1 AND ID_EMPREENDIMENTO = :pa2 "),
                   {iIDEmpresa, iIDSocio, iIDEmpreendimento},
                   {{QStringLiteral("ID_SOCIO"), iIDSocio},
                    {QStringLiteral("ID_EMPREENDIMENTO"), iIDEmpreendimento},
                    {QStringLiteral("ID_EMPRESA"), iIDEmpresa}},
                   QStringLiteral("Empreendimento-Socios"), iIDUsuario,
                   QStringLiteral("Auxiliar Excluir Empreendimento/Sócios"));
}

// The number and block of the lot don't take part in the WHERE; they are passed just with the
// pairs that describe the deleted row. This removes the LT_LOTE row alone: the links to
// receivables are deleted by ExcluirRegLotesLanctoRec in a separate statement.
bool TDMLoteamentoClient::ExcluirRegLotes(int iIDEmpresa, int iIDLote, int iIDEmpreendimento,
                                          int iIDUsuario, int iLote_Num, const QString &sQuadra)
{
    return excluir(QStringLiteral(" DELETE FROM LT_LOTE  Where ID_EMPRESA = :pa0 AND ID = :pa1 "
                                  " AND ID_EMPREENDIMENTO = :pa2 "),
                   {iIDEmpresa, iIDLote, iIDEmpreendimento},
                   {{QStringLiteral("ID"), iIDLote},
                    {QStringLiteral("ID_EMPREENDIMENTO"), iIDEmpreendimento},
                    {QStringLiteral("ID_EMPRESA"), iIDEmpresa},
                    {QStringLiteral("LOTE_NUM"), iLote_Num},
                    {QStringLiteral("QUADRA"), sQuadra}},
                   QStringLiteral("Lotes"), iIDUsuario, QStringLiteral("Auxiliar Excluir Lotes"));
}

// Deletes the links of the lot, not the receivables. Without a link, the lot sums recognise a
// receivable by NUM_NOTA alone, so 317 would match lot 17 of development 3 as well as lot 7 of
// development 31. This goes through executar and, unlike the other two deletes, carries no user or
// row description.
bool TDMLoteamentoClient::ExcluirRegLotesLanctoRec(int iIDEmpresa, int iIDLote,
                                                   int iIDEmpreendimento)
{
    return executar(QStringLiteral(" DELETE FROM lt_lote_lancamento_a_receber  Where ID_EMPRESA = "
                                   ":pa0 AND id_lote = :pa1 AND ID_EMPREENDIMENTO = :pa2 "),
                    {iIDEmpresa, iIDLote, iIDEmpreendimento},
                    QStringLiteral("Auxiliar Excluir Lotes"));
}

// --- calculated fields -------------------------------------------------------------------------

namespace {

// The figures of a row of the lot list; a former owner's row (of the list with transfers)
// shows no price or down payment and "Transferiu".
void figurasDaLista(const CalcRow &r, bool comUniao)
{
    const QString status = r.text("STATUS");
    r.set("xStatus", wordFor(kStatusLote, status));
    const double valorLote = r.num("VALOR_LOTE");
    const double entrada = r.num("VALOR_ENTRADA");
    const double financiado = r.num("VALOR_FINANCIADO");
    // The number of instalments decides the base of the commission. At 5 percent, a sold lot of
    // 100000 with 120 instalments pays 5000; without instalments and with a down payment of 20000
    // it pays 1000. Lots in any status other than "V" show 0.
    const int parcelas = r.integer("QUANTIDADE_PARCELAS");
    // A sale without instalments pays the commission on the down payment.
    r.set("xComissaoPaga", status == QLatin1String("V")
                               ? money(r.num("COMISSAO") * (parcelas > 0 ? valorLote : entrada) / 100)
                               : 0.0);
    // A returned lot keeps its price and down payment on display but shows no financed amount,
    // property value or instalment, because that sale no longer stands.
    const bool devolvido = status == QLatin1String("E");
    r.set("xValor_Financiado", devolvido ? 0.0 : financiado);
    // The property value is what the sale adds up to, down payment plus financed amount, and may
    // differ from the lot's price: 20000 + 80000 gives 100000 whatever VALOR_LOTE holds.
    r.set("xValorImovel", devolvido ? 0.0 : entrada + financiado);
    r.set("xValor_Lote", valorLote);
    r.set("xValor_Entrada", entrada);
    r.set("xValorRecebido", r.num("VALORRECEBIDOCONTARECEBER"));
    r.set("xValorAReceber", r.num("SALDOCONTARECEBER"));
    r.set("xSaldoAbertoAReceber", r.num("SALDOABERTOCONTARECEBER"));
    // The count is tested before dividing, so a cash sale gives 0 and not a division by zero. With
    // 80000 financed over 100 instalments the figure is 800.
    r.set("xValor_Parcela", !devolvido && parcelas > 0 ? money(financiado / parcelas) : 0.0);
    // This has to come after the normal assignments, since it overwrites some of them. The lot's
    // own columns in such a row describe the present sale, not the former owner's, whereas the
    // received and balance sums were already computed for the former owner and are kept.
    if (r.text("DISTINGUE_UNIAO") == QLatin1String("Antigo")) {
        r.set("xValor_Lote", 0.0);
        r.set("xValor_Entrada", 0.0);
        r.set("xStatus", QStringLiteral("Transferiu"));
        if (comUniao)
            r.set("xValor_Parcela", 0.0);
    }
}

// The instalment of a sale; 0 without instalments.
double parcela(const CalcRow &r)
{
    // Unlike the list figures, this one doesn't look at the status, so a returned lot still shows
    // its instalment in the sale view and while being edited.
    const int parcelas = r.integer("QUANTIDADE_PARCELAS");
    return parcelas != 0 ? money(r.num("VALOR_FINANCIADO") / parcelas) : 0.0;
}

} // namespace

void TDMLoteamentoClient::cdsConsulta_LT_LoteCalcFields(ClientDataSet &DataSet)
{
    // The query behind this list marks its rows 'Novo', so the former owner's branch isn't reached
    // from here and the flag is false.
    figurasDaLista(CalcRow(DataSet), false);
}

void TDMLoteamentoClient::cdsConsulta_LT_LoteUnionCalcFields(ClientDataSet &DataSet)
{
    // This list does contain 'Antigo' rows, and the flag also clears their instalment, which
    // belongs to the current sale.
    figurasDaLista(CalcRow(DataSet), true);
}

void TDMLoteamentoClient::cdsLoteVendaCalcFields(ClientDataSet &DataSet)
{
    // The sale view declares four calculated columns and all are set here. Price and financed
    // amount are copied as they stand, without the zeroing that the lot list applies to returned
    // lots.
    const CalcRow r(DataSet);
    r.set("xStatus", wordFor(kStatusLote, r.text("STATUS")));
    r.set("xValor_Lote", r.num("VALOR_LOTE"));
    r.set("xValor_Financiado", r.num("VALOR_FINANCIADO"));
    r.set("xValor_Parcela", parcela(r));
}

void TDMLoteamentoClient::cdsLT_LOTECalcFields(ClientDataSet &DataSet)
{
    // The instalment is the one calculated column of the editable lot; it isn't stored in LT_LOTE
    // but worked out from VALOR_FINANCIADO and QUANTIDADE_PARCELAS. The registry office's name
    // comes through its lookup and needs nothing here.
    const CalcRow r(DataSet);
    r.set("xValor_Parcela", parcela(r));
}
