// The children's-party buffet of the events module: packages with their items and prices, the
// order with its honourees and extra menu items, the menu and its units.
#include "verticals/events/DMEventosClient.h"

#include "core/Utilities.h"
#include "core/PartyLookups.h"
#include "data/CalcFields.h"
#include "data/ClientSession.h"
#include "data/FinanceLookups.h"
#include "data/ReferenceLookups.h"
#include "platform/data/ClientDataSet.h"

#include <QApplication>

namespace {

using namespace DeclShorthands;

// A format attribute pasted into column text. Neighbouring string literals join into one, so
// "xTotalBruto float calc" MOEDA "xDesconto float calc" reads "xTotalBruto float calc
// fmt(#,##0.00);xDesconto float calc". The leading space parts it from the type and the closing
// semicolon ends the column, so the column before it must not bring its own semicolon.
#define MOEDA " fmt(#,##0.00);"

// Shared by the editable honourees dataset and the consultation, whose query selects EVH.*, so a
// column added to the table is declared once for both. The text ends in a semicolon because both
// users append further columns directly after it.
#define HOMENAGEADO_COLUNAS                                                                        \
    "ID integer req key; ID_EMPRESA integer req key; ID_BUFFET_INF_PEDIDO integer req key;"        \
    "ID_CLIENTE integer req; ID_PARENTESCO smallint; DATA_ALT timestamp; NOME string(50);"         \
    "COMO_CHAMAR string(50); DTNASCIMENTO date; FONE string(18); CELULAR string(18);"              \
    "EMAIL string(100);"

// Shared by the editable extras and their consultation, which selects BIPCA.*. It stands at the
// start of one declaration and in the middle of the other, so it carries its own closing semicolon
// and the text placed before it must end with one too.
#define CARD_ADIC_COLUNAS                                                                          \
    "ID_PEDIDO integer req key; ID_EMPRESA integer req key; ID_CARDAPIO integer req key;"          \
    "QUANTIDADE decimal(15,2) req; VALOR decimal(15,2) req; CORTESIA char(1) req;"                 \
    "DATA_ALT timestamp;"

// Two kinds of row. Those with a table name are editable: they carry kCascade and kKeyOnly and a
// default query. Those with an empty table name hold query results, use kAll, and get their real
// SQL from the selection methods below. Declared column names must match the names or aliases in
// that SQL. A lookup column names the dataset it reads, the pair of columns to match and the
// column to show: lookupTema takes ID_TEMA, finds that ID in cdsEventos_Tema and shows DESCRICAO.
const DataSetDecl kBuffet[] = {
    {"cdsBuffet_Inf_Pacotes", "BUFFET_INF_PACOTES", "dspBuffet_Inf_Pacotes",
     "sdsBuffet_Inf_Pacotes", kText | kCascade, kKeyOnly,
     "ID integer req key; ID_EMPRESA integer req; NOME_PACOTE string(60) req;"
     "DESCRICAO_CORTESIA string(60); DESCRICAO_DURACAO string(60); OBS memo;"
     "DATA_ALT timestamp; ATIVO char(1)",
     " Select * From BUFFET_INF_PACOTES Order By ID "},
    {"cdsBuffet_inf_pacotes_itens", "BUFFET_INF_PACOTES_ITENS", "dspBuffet_inf_pacotes_itens",
     "sdsBuffet_inf_pacotes_itens", kText | kCascade, kKeyOnly,
     "ID integer req key; ID_EMPRESA integer req key; ID_BUFFET_INF_PACOTES integer req key;"
     "DESCRICAO_ITEM string(60) req; DATA_ALT timestamp",
     " Select * From BUFFET_INF_PACOTES_ITENS Order By ID "},
    // Its keys come from the generator named after the dataset.
    {"cdsBuffet_inf_pac_Precos", "BUFFET_INF_PACOTES_PRECOS", "dspBuffet_inf_pac_Precos",
     "sdsBuffet_inf_pac_Precos", kText | kCascade, kKeyOnly,
     "ID integer req key; ID_EMPRESA integer req; ID_BUFFET_INF_PACOTES integer req;"
     "DESCRICAO_PERIODO string(60); VALOR decimal(15,2) fmt(#,##0.00); PAGANTES integer req;"
     "DATA_ALT timestamp",
     " Select * From BUFFET_INF_PACOTES_PRECOS Order By ID "},
    {"cdsBuffet_inf_pac_Precos_select", "", "dspBuffet_inf_pac_Precos_select",
     "sdsBuffet_inf_pac_Precos_select", kText, kAll,
     "ID integer; ID_EMPRESA integer; ID_BUFFET_INF_PACOTES integer; PACOTE string(200);"
     "VALOR decimal(15,2) fmt(#,##0.00); PAGANTES integer",
     " Select ID From BUFFET_INF_PACOTES_PRECOS Where 1=2 "},
    {"cdsBuffet_Inf_Pedido", "BUFFET_INF_PEDIDO", "dspBuffet_Inf_Pedido", "sdsBuffet_Inf_Pedido",
     kText | kCascade, kKeyOnly,
     "ID integer req key; ID_EMPRESA integer req; ID_TEMA integer req; ID_CLIENTE integer req;"
     "ID_LOCAL_SALAO integer req; ID_TIPO_EVENTO integer req;"
     "ID_BUFFET_INF_PACOTES integer req; ID_BUFFET_INF_PACOTES_PRECO integer req;"
     "ID_AGENDAMENTO integer req; ID_USUARIO integer req; ID_VENDEDOR integer req;"
     "DATA_EVENTO date; DATA date req; HORARIO_INICIO time; HORARIO_FIM time;"
     "STATUS_PEDIDO char(1) req; QTD_PESSOAS_ADICIONAL integer;"
     "VALOR_PESSOA_ADICIONAL decimal(15,2) fmt(#,##0.00); TOTALBRUTO decimal(15,2) fmt(#,##0.00);"
     "ACRESCIMO decimal(15,2) fmt(#,##0.00); DESCONTO decimal(15,2) fmt(#,##0.00);"
     "TOTALLIQUIDO decimal(15,2) fmt(#,##0.00); TAXAACRESCIMO decimal(12,5);"
     "TAXADESCONTO decimal(12,5); COMISSAO decimal(15,2); COMISSAO_VALOR decimal(15,2);"
     "PACOTE_PRECO_FIXO char(1) req; DATA_FECHAMENTO date; TOTAL_ADICIONAL_PESSOA decimal(15,2);"
     "TOTAL_ADICIONAL_CARDAPIO decimal(15,2); TOTAL_CUSTO_PROBLEMAS decimal(15,2);"
     "OBSERVACAO memo; QTD_CONVIDADOS integer; DATA_CONTRATO date; DATA_ALT timestamp;"
     "lookupCliente string(60) lookup(CustomersData.cdsClienteLookup, ID_CLIENTE=ID, NOME);"
     "lookupVendedor string(60) lookup(CustomersData.cdsConsVendedor, ID_VENDEDOR=ID, NOME);"
     "lookupTipoEvento string(60) lookup(cdsEventos_Tipo_Evento, ID_TIPO_EVENTO=ID, DESCRICAO);"
     "lookupLocalSalao string(60) "
     "lookup(cdsEventos_Local_Salao, ID_LOCAL_SALAO=ID, DESCRICAO_LOCAL);"
     "lookupTema string(60) lookup(cdsEventos_Tema, ID_TEMA=ID, DESCRICAO);"
     "lookupPacote string(60) lookup(cdsBuffet_Inf_Pacotes, ID_BUFFET_INF_PACOTES=ID, "
     "NOME_PACOTE);"
     "xPacotePrFixo string(5) calc; xTotalBrutoTudo float calc fmt(#,##0.00)",
     " Select * From BUFFET_INF_PEDIDO Order By ID "},
    {"cdsConsulta_Buffet_Inf_Pedido", "", "dspConsulta_Buffet_Inf_Pedido",
     "sdsConsulta_Buffet_Inf_Pedido", kText, kAll,
     "ID_CLIENTE integer; ID_EMPRESA integer; ID_CLIENTETIPO integer; ID_VEND_CLIENTE integer;"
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
     "STATUS_AGENDA char(1); FECHADO char(1); TEMA_DA_FESTA string(60); NOME_PACOTE string(60);"
     "DESCRICAO_CORTESIA string(60); DESCRICAO_DURACAO string(60);"
     "DESCRICAO_PACOTE_PRECO string(60); VALOR_PACOTE_PRECOS decimal(15,2) fmt(#,##0.00);"
     "QTD_PAGANTES_PACOTE_PRECO integer; PED_ID integer; PED_DATA_EVENTO date; PED_DATA date;"
     "PED_HORAIO_I time; PED_HORAIO_F time; PED_STATUS_PEDIDO char(1); STATUS_PEDIDO char(1);"
     "PED_QTD_PESSOAS integer; PED_VALOR_PESSOA_AD decimal(15,2) fmt(#,##0.00);"
     "PED_ID_PACOTE integer; PED_TOTALBRUTO decimal(15,2) fmt(#,##0.00);"
     "PED_DESCONTO decimal(15,2) fmt(#,##0.00); PED_TAXADESCONTO decimal(12,5);"
     "PED_ACRESCIMO decimal(15,2) fmt(#,##0.00); PED_TAXAACRESCIMO decimal(12,5);"
     "PED_TOTALLIQUIDO decimal(15,2) fmt(#,##0.00); PED_COMISSAO decimal(15,2);"
     "PED_PRECOFIXO char(1); PED_TOTAL_ADICIONAL_PESSOA decimal(15,2) fmt(#,##0.00);"
     "PED_TOTAL_ADICIONAL_CARDAPIO decimal(15,2) fmt(#,##0.00);"
     "PED_TOTAL_CUSTO_PROBLEMAS decimal(15,2) fmt(#,##0.00); PED_QTD_CONVIDADOS integer;"
     "PED_COMISSAO_VALOR decimal(15,2) fmt(#,##0.00);"
     "xTotalBruto float calc" MOEDA "xDesconto float calc" MOEDA "xAcrescimo float calc" MOEDA
     "xTotalLiquido float calc" MOEDA "xTotalAdicionalPessoa float calc" MOEDA
     "xTotalAdicionalCardapio float calc" MOEDA "xTotalCustoProblemas float calc" MOEDA
     "xTotalBrutoTudo float calc" MOEDA "xTotalAdicional float calc" MOEDA
     "xTotalComissao float calc" MOEDA "xStatus_Pedido string(20) calc;"
     "xStatus_PedidoResumo string(10) calc; xDiaSemana string(20) calc"},
    // Keyed by the order screen.
    {"cdsBuffet_Inf_Homenageados", "BUFFET_INF_HOMENAGEADOS", "dspBuffet_Inf_Homenageados",
     "sdsBuffet_Inf_Homenageados", kText | kCascade, kKeyOnly,
     HOMENAGEADO_COLUNAS "xIdade integer calc",
     " Select * From BUFFET_INF_HOMENAGEADOS Order By ID_BUFFET_INF_PEDIDO "},
    {"cdsConsulta_Buffet_Inf_Homenageados", "", "dspConsulta_Buffet_Inf_Homenageados",
     "sdsConsulta_Buffet_Inf_Homenageados", kText, kAll,
     HOMENAGEADO_COLUNAS
     "NOMECLIENTE string(50); CPF string(14); DTNASCCLIENTE date; FONE1CLIENTE string(18);"
     "FONE2CLIENTE string(18); CELULAR1CLIENTE string(18); CELULAR2CLIENTE string(18);"
     "EMAIL1CLIENTE string(100); EMAIL2CLIENTE string(100); xIdade integer calc"},
    // Units serve every company.
    {"cdsBuffet_Inf_Unidade", "BUFFET_INF_UNIDADE", "dspBuffet_Inf_Unidade",
     "sdsBuffet_Inf_Unidade", kText | kCascade, kKeyOnly,
     "ID integer req key; UNIDADE_MEDIDA string(20) req; DATA_ALT timestamp",
     " Select * From BUFFET_INF_UNIDADE Order By ID "},
    {"cdsBuffet_Inf_Cardapio", "BUFFET_INF_CARDAPIO", "dspBuffet_Inf_Cardapio",
     "sdsBuffet_Inf_Cardapio", kText | kCascade, kKeyOnly,
     "ID integer req key; ID_EMPRESA integer req; ID_UNIDADE integer req;"
     "DESCRICAO string(80) req; VALOR decimal(15,2) req fmt(#,##0.00); DATA_ALT timestamp;"
     "lookupUnidade string(20) lookup(cdsBuffet_Inf_Unidade, ID_UNIDADE=ID, UNIDADE_MEDIDA)",
     " Select * From BUFFET_INF_CARDAPIO Order By ID "},
    // No key column of its own: the order, the company and the menu item.
    {"cdsBuffet_Inf_Ped_Card_Adic", "BUFFET_INF_PED_CARD_ADIC", "dspBuffet_Inf_Ped_Card_Adic",
     "sdsBuffet_Inf_Ped_Card_Adic", kText | kCascade, kKeyOnly,
     CARD_ADIC_COLUNAS "xCortesia string(5) calc",
     " Select * From BUFFET_INF_PED_CARD_ADIC Order By ID_CARDAPIO "},
    {"cdsConsulta_Buffet_inf_Ped_Card_Adic", "", "dspConsulta_Buffet_inf_Ped_Card_Adic",
     "sdsConsulta_Buffet_inf_Ped_Card_Adic", kText, kAll,
     "DESCRICAO string(80); UNIDADE_MEDIDA string(20);" CARD_ADIC_COLUNAS
     "xCortesia string(5) calc"},
    {"cdsBuffet_Pac_Rel_Resumo", "", "dspBuffet_Pac_Rel_Resumo", "sdsBuffet_Pac_Rel_Resumo", kText,
     kAll,
     "ID integer; ID_EMPRESA integer; NOME_PACOTE string(60); DESCRICAO_CORTESIA string(60);"
     "DESCRICAO_DURACAO string(60); OBS memo; PAGANTES integer; VALOR decimal(15,2);"
     "DESCRICAO_PERIODO string(60); xValor float calc fmt(#,##0.00)"},
};

#undef MOEDA
#undef HOMENAGEADO_COLUNAS
#undef CARD_ADIC_COLUNAS

// Long wording for xStatus_Pedido, a column of 20 characters, so a new text has to fit that width.
// "Pedido Fechado" takes 14.
const CodeWord kStatusPedido[] = {
    {"A", u"Pedido Aberto"},
    {"F", u"Pedido Fechado"},
};

// Short wording for xStatus_PedidoResumo, which holds 10 characters. Keep the same codes here as
// in kStatusPedido: both texts are derived from one status on the same row, and a code added to
// one table alone would show a proper word beside a "no order" text.
const CodeWord kStatusPedidoResumo[] = {
    {"A", u"Aberto"},
    {"F", u"Fechado"},
};

} // namespace

// Builds the buffet part of the module in four steps: declare the datasets, keep pointers to them,
// attach the calculated-field handlers, set the labels. Each step uses the result of an earlier
// one, so the order matters. The selection methods below work through these member pointers and
// need this to have run first.
void TDM_Eventos_Client::declararBuffet()
{
    // The names fetched below are the first strings of these rows, so the declarations have to
    // exist before the first fetch.
    for (const DataSetDecl &decl : kBuffet)
        declare(decl);
    // The names passed here must be spelt as in kBuffet, where the case varies from row to row:
    // cdsBuffet_Inf_Pacotes, but cdsBuffet_inf_pacotes_itens.
    auto ds = [this](const char *name) { return dataSet(QString::fromLatin1(name)); };
    // One member for each row of kBuffet. A new row needs its own line here if code is to reach it
    // by pointer, and that line must come before any handler or label that uses the pointer.
    cdsBuffet_Inf_Pacotes = ds("cdsBuffet_Inf_Pacotes");
    cdsBuffet_inf_pacotes_itens = ds("cdsBuffet_inf_pacotes_itens");
    cdsBuffet_inf_pac_Precos = ds("cdsBuffet_inf_pac_Precos");
    cdsBuffet_inf_pac_Precos_select = ds("cdsBuffet_inf_pac_Precos_select");
    cdsBuffet_Inf_Pedido = ds("cdsBuffet_Inf_Pedido");
    cdsConsulta_Buffet_Inf_Pedido = ds("cdsConsulta_Buffet_Inf_Pedido");
    cdsBuffet_Inf_Homenageados = ds("cdsBuffet_Inf_Homenageados");
    cdsConsulta_Buffet_Inf_Homenageados = ds("cdsConsulta_Buffet_Inf_Homenageados");
    cdsBuffet_Inf_Unidade = ds("cdsBuffet_Inf_Unidade");
    cdsBuffet_Inf_Cardapio = ds("cdsBuffet_Inf_Cardapio");
    cdsBuffet_Inf_Ped_Card_Adic = ds("cdsBuffet_Inf_Ped_Card_Adic");
    cdsConsulta_Buffet_inf_Ped_Card_Adic = ds("cdsConsulta_Buffet_inf_Ped_Card_Adic");
    cdsBuffet_Pac_Rel_Resumo = ds("cdsBuffet_Pac_Rel_Resumo");

    // The handlers receive the dataset being calculated and work on that argument, not on the
    // member. The lambdas capture this, so the module has to live as long as these datasets can
    // still calculate a row.
    cdsBuffet_Inf_Pedido->onCalcFields = [this](ClientDataSet &d) {
        cdsBuffet_Inf_PedidoCalcFields(d);
    };
    cdsConsulta_Buffet_Inf_Pedido->onCalcFields = [this](ClientDataSet &d) {
        cdsConsulta_Buffet_Inf_PedidoCalcFields(d);
    };
    // One handler serves both datasets because both have DTNASCIMENTO, from the shared columns,
    // and declare their own xIdade. Renaming either column in one of them would break the shared
    // handler there.
    for (ClientDataSet *h : {cdsBuffet_Inf_Homenageados, cdsConsulta_Buffet_Inf_Homenageados})
        h->onCalcFields = [this](ClientDataSet &d) { HomenageadosCalcFields(d); };
    // Shared for the same reason: both datasets carry CORTESIA and xCortesia.
    for (ClientDataSet *c : {cdsBuffet_Inf_Ped_Card_Adic, cdsConsulta_Buffet_inf_Ped_Card_Adic})
        c->onCalcFields = [this](ClientDataSet &d) { Ped_Card_AdicCalcFields(d); };
    cdsBuffet_Pac_Rel_Resumo->onCalcFields = [this](ClientDataSet &d) {
        cdsBuffet_Pac_Rel_ResumoCalcFields(d);
    };

    using Rotulo = std::pair<const char *, const char16_t *>;
    // The field found by name is used at once, without a test, so every name in the lists below
    // must be a column of that dataset's declaration. The labels are UTF-16 literals, which keeps
    // accented text such as "Salão" intact; the field names are plain ASCII, for which Latin-1 is
    // enough.
    auto rotular = [](ClientDataSet *d, std::initializer_list<Rotulo> rotulos) {
        for (const auto &[campo, rotulo] : rotulos)
            d->fieldByName(QString::fromLatin1(campo))->setDisplayLabel(QString::fromUtf16(rotulo));
    };
    rotular(cdsBuffet_Inf_Pedido, {{"lookupCliente", u"Cliente"},
                                   {"lookupVendedor", u"Vendedor"},
                                   {"lookupTipoEvento", u"Tipo do Evento"},
                                   {"lookupLocalSalao", u"Local / Salão"},
                                   {"lookupTema", u"Tema do Buffet"},
                                   {"xPacotePrFixo", u"Pacote Pr.Fixo"},
                                   {"xTotalBrutoTudo", u"Total Bruto"}});
    // This label belongs to the product of extra guests and price per guest, worked out in the
    // calculated fields. It is a different column from xTotalAdicionalPessoa, which repeats the
    // total stored with the order.
    rotular(cdsConsulta_Buffet_Inf_Pedido, {{"xTotalAdicional", u"Total Pessoas Adicionais"}});
    rotular(cdsBuffet_Inf_Homenageados, {{"xIdade", u"Idade"}});
    rotular(cdsConsulta_Buffet_Inf_Homenageados, {{"xIdade", u"Idade"}});
    rotular(cdsBuffet_Inf_Cardapio, {{"lookupUnidade", u"Unidade de Medida"}});
    rotular(cdsBuffet_Inf_Ped_Card_Adic, {{"xCortesia", u"Cortesia"}});
    rotular(cdsConsulta_Buffet_inf_Ped_Card_Adic, {{"xCortesia", u"Cortesia"}});
    rotular(cdsBuffet_Pac_Rel_Resumo, {{"xValor", u"Valor"}});
}

// --- selections ----------------------------------------------------------------------------------

bool TDM_Eventos_Client::Selecionar_Buffet_Inf_Pacotes_CRUD(const QString &sWhere,
                                                            const QString &sOrdem,
                                                            const QVariantList &params)
{
    // The pattern of the CRUD selections here: sWhere is appended to "where 1=1", so it must start
    // with " and", and sOrdem must hold the whole " Order By" clause with its leading space. Both
    // may be empty, which selects all rows of the table. Values travel in params and fill :pa0,
    // :pa1 and so on in order.
    return selecionar(cdsBuffet_Inf_Pacotes,
                      QStringLiteral(" Select *  from BUFFET_INF_PACOTES  where 1=1 ") + sWhere
                          + sOrdem,
                      params, QStringLiteral("Seleciona Buffet Infantil Pacotes CRUD"));
}

// No company or package condition is added here. Items point to their package through
// ID_BUFFET_INF_PACOTES and also carry ID_EMPRESA, so a caller that wants one package's items has
// to put both conditions in sWhere.
bool TDM_Eventos_Client::Selecionar_Buffet_Inf_Pacotes_Itens_CRUD(const QString &sWhere,
                                                                  const QString &sOrdem,
                                                                  const QVariantList &params)
{
    return selecionar(cdsBuffet_inf_pacotes_itens,
                      QStringLiteral(" Select *  from BUFFET_INF_PACOTES_ITENS  where 1=1 ")
                          + sWhere + sOrdem,
                      params, QStringLiteral("Seleciona Buffet Infantil Pacotes Itens CRUD"));
}

// Fills the editable price rows. Selecionar_Buffet_Inf_Pacotes_Precos reads the same table into a
// separate query dataset, so loading a list of choices does not disturb prices being edited here.
bool TDM_Eventos_Client::Selecionar_Buffet_Inf_Pacotes_Precos_CRUD(const QString &sWhere,
                                                                   const QString &sOrdem,
                                                                   const QVariantList &params)
{
    return selecionar(cdsBuffet_inf_pac_Precos,
                      QStringLiteral(" Select *  from BUFFET_INF_PACOTES_PRECOS  where 1=1 ")
                          + sWhere + sOrdem,
                      params, QStringLiteral("Seleciona Buffet Infantil Pacotes Preços CRUD"));
}

// Offers prices as one line of text for choosing. With 50 payers, a value of 1500.00 and the
// period "Sexta", PACOTE reads "Pagantes: 50 - Valor: R$ 1500.00 Dia(s): Sexta". VALOR is optional
// in the table too, and a null there also empties the whole text, since concatenating a null gives
// null. VALOR and PAGANTES come along as separate columns, so nobody has to parse the text.
bool TDM_Eventos_Client::Selecionar_Buffet_Inf_Pacotes_Precos(const QString &sWhere,
                                                              const QString &sOrdem,
                                                              const QVariantList &params)
{
    // The choice text is made by the database: a price without its period text has no text.
    return selecionar(cdsBuffet_inf_pac_Precos_select,
                      QStringLiteral(" Select ID, ID_EMPRESA, ID_BUFFET_INF_PACOTES, "
                                     "('Pagantes: ' || PAGANTES || ' - Valor: R$ ' || VALOR || "
                                     "' Dia(s): ' || DESCRICAO_PERIODO)as Pacote, VALOR, PAGANTES "
                                     " From BUFFET_INF_PACOTES_PRECOS  where 1=1 ")
                          + sWhere + sOrdem,
                      params, QStringLiteral("Seleciona Buffet Infantil Pacotes Preços"));
}

// One row for each pair of package and price: a package with three prices appears three times with
// its descriptions repeated, and a package without prices does not appear. ID and ID_EMPRESA exist
// in both tables, so sWhere and sOrdem must qualify them with BIP or BIP_P.
bool TDM_Eventos_Client::Selecionar_Buffet_Inf_Pacotes_Rel(const QString &sWhere,
                                                           const QString &sOrdem,
                                                           const QVariantList &params)
{
    return selecionar(cdsBuffet_Pac_Rel_Resumo,
                      QStringLiteral(" Select BIP.ID, BIP.ID_EMPRESA, BIP.nome_pacote, "
                                     "BIP.descricao_cortesia, BIP.descricao_duracao, BIP.obs, "
                                     "BIP_P.PAGANTES, BIP_P.VALOR, BIP_P.DESCRICAO_PERIODO "
                                     " From BUFFET_INF_PACOTES BIP, BUFFET_INF_PACOTES_PRECOS BIP_P "
                                     " Where BIP.id_empresa = BIP_P.id_empresa "
                                     " and BIP.id = BIP_P.id_buffet_inf_pacotes ")
                          + sWhere + sOrdem,
                      params, QStringLiteral("Seleciona Eventos Pacotos Resumo Rel."));
}

// Loads orders for editing into the dataset that SelecionaBuffet_Inf_ID also uses, so a call to
// either one replaces the rows selected by the other.
bool TDM_Eventos_Client::Selecionar_Buffet_Inf_Pedido_CRUD(const QString &sWhere,
                                                           const QString &sOrdem,
                                                           const QVariantList &params)
{
    return selecionar(cdsBuffet_Inf_Pedido,
                      QStringLiteral(" Select *  from BUFFET_INF_PEDIDO  where 1=1 ") + sWhere
                          + sOrdem,
                      params, QStringLiteral("Seleciona Buffet Infantil Pedido CRUD"));
}

// Brings a single order into the editable dataset. The company is tested along with the ID, so an
// order number of another company selects nothing.
bool TDM_Eventos_Client::SelecionaBuffet_Inf_ID(int iID, int iID_Empresa)
{
    Selection how;
    how.disableControls = true;
    // The values are bound by position: iID fills :pa0 and iID_Empresa fills :pa1. Keep the list
    // in the order of the placeholders, because both are integers and a swap would go unnoticed.
    return openSelection(cdsBuffet_Inf_Pedido,
                         QStringLiteral(" select *  from BUFFET_INF_PEDIDO  where ID = :pa0 and "
                                        "ID_EMPRESA= :pa1"),
                         {iID, iID_Empresa}, QStringLiteral("Verifica Buffet Infantil Pedido...ID "),
                         how);
}

// Orders within a period, joined with customer, agenda, package, price and seller. sCampoData
// chooses which date the period applies to, so the same query can list by event, order, contract,
// closing or agenda date. The unnamed bool is not used. pSqlCompl lands between the period and a
// fixed "Order by", so it may add conditions starting with " and" but cannot bring an ordering of
// its own.
bool TDM_Eventos_Client::Consulta_Buffet_Inf_Periodo(const QString &sCampoData,
                                                     const QDate &pDtInicio, const QDate &pDtFim,
                                                     const QString &pSqlCompl, bool,
                                                     const QVariantList &params)
{
    const QString titulo = QStringLiteral("Consulta Periodo Buffet Infantil Pedido");
    // A column name cannot be bound as a parameter and has to be joined into the SQL text, so it
    // must first match this fixed list. The prefixes are the table aliases of the query below: a
    // new entry needs an alias that exists there.
    if (!colunaPermitida(sCampoData,
                         {"BIP.DATA_EVENTO", "BIP.DATA", "BIP.DATA_CONTRATO", "BIP.DATA_FECHAMENTO",
                          "EA.DATA"},
                         titulo)) {
        // Closing the dataset keeps rows of an earlier period from staying on show as if they
        // answered this refused request.
        cdsConsulta_Buffet_Inf_Pedido->close();
        return false;
    }
    // The two dates take :pa0 and :pa1, so the caller's own values start at :pa2. With params {7},
    // pSqlCompl would be written " and BIP.ID_VENDEDOR = :pa2".
    QVariantList valores{pDtInicio, pDtFim};
    valores.append(params);
    // All tables are joined by equality in the Where clause, so an order appears only if its
    // agenda entry, customer, city, customer type, theme, package, price, seller and user all
    // match. Customer, hall and event type are taken from the agenda entry, not from the order's
    // own columns. DATA_EVENTO and the plain times are the agenda's too, while the PED_ columns
    // are the order's. The aliases, including the spelling PED_HORAIO_I, must stay equal to the
    // names declared in kBuffet.
    return selecionarRelatorio(
        cdsConsulta_Buffet_Inf_Pedido,
        QStringLiteral(
            " Select (C.ID)as ID_CLIENTE, C.ID_EMPRESA, C.ID_CLIENTETIPO, "
            "(C.ID_VENDEDOR)As ID_Vend_Cliente, C.NOME, C.RAZAO, C.ENDERECO, C.ENDERECONUM, "
            "C.COMPLEMENTO, C.BAIRRO, C.ID_MUNICIPIO, C.CEP, C.UF, C.FONE1, C.FONE2, C.CELULAR1, "
            "C.CELULAR2, C.EMAIL1, C.EMAIL2, C.RG, C.CPF, C.CNPJ, C.DTNASCIMENTO, "
            "C.LOCALNASCIMENTO, C.SEXO, C.ESTCIVIL, C.DTCADASTRO, C.CONJUGE, C.DTNASCCONJUGE, "
            "C.DTCASAMENTO, C.PAIDIZ, C.MAEDIZ, C.OBS, C.ATIVO, C.DATA_ALT, C.RENDA_FATURAMENTO, "
            "C.LIMITE_CREDITO, C.PF_PJ, (M.nomeacentuado)As Cidade, "
            "(CT.DESCRICAO)As NomeClienteTipo, (V.NOME)As NomeVendedor, "
            "(EA.id)As ID_AGENDAMENTO, (EA.data)As Data_Evento, EA.horario_inicio, "
            "EA.horario_fim, (EA.data_alt)As Data_alt_Evento, (ETE.descricao)As TipoDoEvento, "
            "(ELS.descricao_local)As Local_Salao_Evento, EA.ID_LOCAL_SALAO, EA.ID_TIPO_EVENTO, "
            "(EA.OBS)As ObsAgenda, (EA.id_vendedor)As ID_Vend_Agenda, (V.Nome)As VendedorAgenda, "
            "(u.nome)As NomedoUsuario, EA.DATA_RESERVA, (EA.STATUS)As Status_Agenda, EA.FECHADO, "
            "(ET.descricao)as Tema_da_Festa, bipac.nome_pacote, bipac.descricao_cortesia, "
            "bipac.descricao_duracao, (bipacpr.descricao_periodo)as Descricao_Pacote_Preco, "
            "(bipacpr.valor)as Valor_Pacote_Precos, "
            "(bipacpr.pagantes)as Qtd_Pagantes_Pacote_Preco, (bip.id)as PED_ID, "
            "(bip.data_evento)as PED_DATA_EVENTO, (bip.data)as PED_DATA, "
            "(bip.horario_inicio)as PED_HORAIO_I, (bip.horario_fim)as PED_HORAIO_F, "
            "(bip.status_pedido)as PED_STATUS_PEDIDO, bip.STATUS_PEDIDO, "
            "(bip.qtd_pessoas_adicional)as PED_QTD_PESSOAS, "
            "(bip.valor_pessoa_adicional)as PED_VALOR_PESSOA_AD, "
            "(bip.id_buffet_inf_pacotes)as PED_ID_PACOTE, (bip.totalbruto)as PED_TOTALBRUTO, "
            "(bip.desconto)as PED_DESCONTO, (bip.taxadesconto)as PED_TAXADESCONTO, "
            "(bip.acrescimo)as PED_ACRESCIMO, (bip.taxaacrescimo)as PED_TAXAACRESCIMO, "
            "(bip.totalliquido)as PED_TOTALLIQUIDO, (bip.comissao)as PED_COMISSAO, "
            "(bip.pacote_preco_fixo)as PED_PRECOFIXO, "
            "(bip.total_adicional_pessoa)as PED_TOTAL_ADICIONAL_PESSOA, "
            "(bip.total_adicional_cardapio)as PED_TOTAL_ADICIONAL_CARDAPIO, "
            "(bip.total_custo_problemas)as PED_TOTAL_CUSTO_PROBLEMAS, "
            "(bip.qtd_convidados)as PED_QTD_CONVIDADOS, "
            "(bip.comissao_valor)as PED_COMISSAO_VALOR "
            " From CLIENTE C, MUNICIPIO M, CLIENTETIPO CT, VENDEDOR V, EVENTOS_AGENDAMENTO EA, "
            "EVENTOS_TIPO_EVENTO ETE, EVENTOS_LOCAL_SALAO ELS, USUARIO U, buffet_inf_pedido bip, "
            "EVENTOS_TEMA ET, buffet_inf_pacotes bipac, buffet_inf_pacotes_precos bipacpr "
            " Where EA.id = BIP.id_agendamento and EA.id_empresa = BIP.id_empresa "
            " and BIP.id_buffet_inf_pacotes = bipac.id and BIP.id_empresa = bipac.id_empresa "
            " and BIP.id_buffet_inf_pacotes_preco = bipacpr.id "
            " and BIP.id_empresa = bipacpr.id_empresa "
            " and C.id_municipio = M.id and C.id_clientetipo = CT.id "
            " and C.id = EA.id_cliente and C.id_empresa = EA.id_empresa "
            " and EA.id_tipo_evento = ETE.id and EA.id_local_salao = ELS.id "
            " and BIP.id_usuario = U.pkidusuario "
            " and BIP.id_tema = ET.id and BIP.id_empresa = ET.id_empresa "
            " and BIP.id_vendedor = V.id and BIP.id_empresa = V.id_empresa and ")
            + sCampoData + QStringLiteral(" Between :pa0 and :pa1 ") + pSqlCompl
            + QStringLiteral(" Order by bip.DATA_EVENTO,bip.ID"),
        valores, titulo, true);
}

// Loads the honourees for editing. The rows have no customer data; SelecionaHomenageadosBuffet_Inf
// gives the same columns with the contacts added, for consultation.
bool TDM_Eventos_Client::Selecionar_Buffet_Inf_Homenageados_CRUD(const QString &sWhere,
                                                                 const QString &sOrdem,
                                                                 const QVariantList &params)
{
    return selecionar(cdsBuffet_Inf_Homenageados,
                      QStringLiteral(" Select *  from BUFFET_INF_HOMENAGEADOS  where 1=1 ")
                          + sWhere + sOrdem,
                      params, QStringLiteral("Seleciona Buffet Infantil Homenageados CRUD"));
}

// One row per honouree, so an order without honourees gives none. The customer data belong to the
// customer of the order, found through EV.ID_Cliente, and not to the ID_CLIENTE kept on the
// honouree's row. ID, ID_EMPRESA and ID_CLIENTE exist in more than one of the joined tables, so
// conditions must name the alias EV, EVH or C.
bool TDM_Eventos_Client::SelecionaHomenageadosBuffet_Inf(const QString &sWhere,
                                                         const QString &sOrdem,
                                                         const QVariantList &params)
{
    return selecionar(cdsConsulta_Buffet_Inf_Homenageados,
                      QStringLiteral(" Select EVH.*, (C.Nome)as NomeCliente, C.cpf, "
                                     "(C.dtnascimento)as DtNascCliente, (C.fone1)as Fone1Cliente, "
                                     "(C.fone2)as Fone2Cliente, (C.celular1)as Celular1Cliente, "
                                     "(C.celular2)as Celular2Cliente, (C.email1)as Email1Cliente, "
                                     "(C.email2)as Email2Cliente "
                                     " From BUFFET_INF_PEDIDO EV, BUFFET_INF_HOMENAGEADOS EVH, "
                                     "Cliente C "
                                     " Where EV.ID_Cliente = C.ID and EV.id_empresa = C.id_empresa "
                                     " and EV.id = EVH.ID_BUFFET_INF_PEDIDO "
                                     " and EV.id_empresa = EVH.id_empresa ")
                          + sWhere + sOrdem,
                      params, QStringLiteral("Seleciona Homenageados Buffet Infantil"));
}

// Highest honouree ID among the rows that sWhere leaves. Max over no rows gives null, which toInt
// turns into 0, so a caller that adds one starts numbering at 1. The value is read from the table
// through sds_Con_2Camadas, not from the rows held in cdsBuffet_Inf_Homenageados. The column name
// ULTIMO must match the alias in the SQL.
int TDM_Eventos_Client::SelecionaHomenageadosBuffet_Inf_MaxID(const QString &sWhere,
                                                              const QVariantList &params)
{
    return pegarValor(sds_Con_2Camadas,
                      QStringLiteral(" Select Max(ID)as Ultimo From  BUFFET_INF_HOMENAGEADOS  "
                                     "Where 1=1 ")
                          + sWhere,
                      params, QStringLiteral("ULTIMO"),
                      QStringLiteral("Seleciona Homenageados Buffet Infantil Max ID"))
        .toInt();
}

// Takes the same kind of sWhere and sOrdem as the other CRUD selections, but goes through
// openSelection directly in order to pass the disableControls option.
bool TDM_Eventos_Client::Selecionar_Buffet_Inf_Pedido_Card_Adicional_CRUD(
    const QString &sWhere, const QString &sOrdem, const QVariantList &params)
{
    Selection how;
    how.disableControls = true;
    return openSelection(cdsBuffet_Inf_Ped_Card_Adic,
                         QStringLiteral(" Select *  from buffet_inf_ped_card_adic  where 1=1 ")
                             + sWhere + sOrdem,
                         params,
                         QStringLiteral("Seleciona Buffet Infantil Pedido Cardapio Adicional CRUD"),
                         how);
}

// Adds the item's description and unit to the order's extras. QUANTIDADE and VALOR come from
// BIPCA.*, so the price shown is the one recorded with the order, even if the menu price has
// changed since. The order table is not joined: filter by BIPCA.ID_PEDIDO, and qualify VALOR and
// ID_EMPRESA, which the menu table has as well.
bool TDM_Eventos_Client::Consulta_Buffet_Inf_Pedido_Card_Adicional(const QString &sWhere,
                                                                   const QString &sOrdem,
                                                                   const QVariantList &params)
{
    Selection how;
    how.disableControls = true;
    return openSelection(cdsConsulta_Buffet_inf_Ped_Card_Adic,
                         QStringLiteral(" Select BIC.descricao, BIU.unidade_medida, BIPCA.* "
                                        " From buffet_inf_unidade BIU, buffet_inf_cardapio BIC, "
                                        "buffet_inf_ped_card_adic BIPCA "
                                        " Where BIU.id = BIC.id_unidade "
                                        " and BIC.id_empresa = BIPCA.id_empresa "
                                        " and BIC.id = BIPCA.id_cardapio ")
                             + sWhere + sOrdem,
                         params,
                         QStringLiteral("Consulta  Buffet Infantil Pedido Cardapio Adicional"),
                         how);
}

void TDM_Eventos_Client::Prepara_SQL_Abertura_Buffet_Inf_Pedido()
{
    // The registries the order screen's lookups read; a failure here ends the preparation.
    // The settings are the current company's row.
    const int empresa = clientSession().idEmpresa_DM;
    // Loaded only when closed; settings that are already open are kept as they are.
    if (!clientSession().cdsConfiguracoesGerais->active())
        clientSession().SelecionaConfig_Gerais_Empresa(empresa);
    // Registries that are already open are left alone, which saves another fetch and keeps their
    // current row. The package, event type and theme selections further down have no such test and
    // run again on each call.
    for (ClientDataSet *d : {referenceLookups().cdsTipoPagamento, financeLookups().cdsTipoDocumento,
                             cdsEventos_Local_Salao}) {
        if (!d->active())
            d->open();
    }
    // Starts with " and" because the selections append it to their "where 1=1". Its :pa0 is filled
    // by the {empresa} list passed with each call.
    const QString daEmpresa = QStringLiteral(" and ID_EMPRESA= :pa0");
    // The packages loaded here are what lookupPacote reads; the event types and themes below serve
    // lookupTipoEvento and lookupTema. Prices and items are given a blank instead of an ordering,
    // so their row order is left to the database.
    Selecionar_Buffet_Inf_Pacotes_CRUD(daEmpresa, QStringLiteral(" Order By ID "), {empresa});
    Selecionar_Buffet_Inf_Pacotes_Precos_CRUD(daEmpresa, QStringLiteral(" "), {empresa});
    Selecionar_Buffet_Inf_Pacotes_Itens_CRUD(daEmpresa, QStringLiteral(" "), {empresa});
    Selecionar_Tipo_Evento_CRUD(daEmpresa, QStringLiteral(" order by ID"), {empresa});
    Selecionar_Tema_Evento_CRUD(daEmpresa, QStringLiteral(" order by ID"), {empresa});
    // Lets the window repaint and respond between the loads. Pending clicks and timers also run at
    // this point, so code they reach may find some registries loaded and others not yet.
    QApplication::processEvents();
    // This call gets its company inside the text instead of a parameter list. The value is an int,
    // so nothing but a number can enter the SQL. The column is qualified with the alias C, as the
    // ordering is.
    partyLookups().LocalizaCliente_Lookup(QStringLiteral(" and C.ID_EMPRESA=%1").arg(empresa),
                                          QStringLiteral(" Order By C.Nome "));
    QApplication::processEvents();
    // Here the condition and the ordering go together in one string, unlike the customer call
    // above, so the " Order By" has to stay last.
    partyLookups().LocalizaVendedor(QStringLiteral(" and V.ID_EMPRESA=%1 Order By V.Nome ").arg(empresa));
}

// --- calculated fields -------------------------------------------------------------------------

QString TDM_Eventos_Client::textoStatusPedido(const QString &status)
{
    // An empty word means the status has no entry in the table, and the row then reads "Sem
    // Pedido" instead of a blank. A new status code therefore needs an entry in kStatusPedido, or
    // its orders would be described as having no order.
    const QString w = wordFor(kStatusPedido, status);
    return w.isEmpty() ? QStringLiteral("Sem Pedido") : w;
}

QString TDM_Eventos_Client::textoStatusPedidoResumo(const QString &status)
{
    // Same fallback for the short form, with "Nenhum" as its text. Change it together with
    // textoStatusPedido so that both columns tell the same story.
    const QString w = wordFor(kStatusPedidoResumo, status);
    return w.isEmpty() ? QStringLiteral("Nenhum") : w;
}

// Runs for each order row as it is calculated, so it should stay cheap: it reads the fields of
// that row and makes no query.
void TDM_Eventos_Client::cdsBuffet_Inf_PedidoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xPacotePrFixo", simNao(r.text("PACOTE_PRECO_FIXO")));
    // Gross total with the extras included. A package of 3000.00 with 200.00 for extra guests,
    // 150.00 for extra menu items and 50.00 for problem costs gives 3400.00. Discount and
    // surcharge are not part of it; TOTALLIQUIDO is a stored column and is not touched here.
    r.set("xTotalBrutoTudo", r.num("TOTALBRUTO") + r.num("TOTAL_ADICIONAL_PESSOA")
                                 + r.num("TOTAL_ADICIONAL_CARDAPIO")
                                 + r.num("TOTAL_CUSTO_PROBLEMAS"));
}

// Works out the display columns of the period consultation from the PED_ columns of the query.
// Most are plain copies into columns that carry the money format; the four amounts held in locals
// are needed twice, once as copies and once in the sum.
void TDM_Eventos_Client::cdsConsulta_Buffet_Inf_PedidoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    const double bruto = r.num("PED_TOTALBRUTO");
    const double pessoa = r.num("PED_TOTAL_ADICIONAL_PESSOA");
    const double cardapio = r.num("PED_TOTAL_ADICIONAL_CARDAPIO");
    const double problemas = r.num("PED_TOTAL_CUSTO_PROBLEMAS");
    r.set("xTotalBruto", bruto);
    r.set("xDesconto", r.num("PED_DESCONTO"));
    r.set("xAcrescimo", r.num("PED_ACRESCIMO"));
    r.set("xTotalLiquido", r.num("PED_TOTALLIQUIDO"));
    r.set("xTotalAdicionalPessoa", pessoa);
    r.set("xTotalAdicionalCardapio", cardapio);
    r.set("xTotalCustoProblemas", problemas);
    // The same sum as in cdsBuffet_Inf_PedidoCalcFields, under other field names. Change both
    // together, or the order screen and the consultation would show different gross totals for one
    // order.
    r.set("xTotalBrutoTudo", bruto + pessoa + cardapio + problemas);
    // Calculated afresh from the number of extra guests and the price of each: 10 guests at 35.00
    // give 350.00. It is not the figure inside xTotalBrutoTudo, which adds the stored
    // PED_TOTAL_ADICIONAL_PESSOA, so the two can differ if the stored total was not updated.
    r.set("xTotalAdicional", r.num("PED_QTD_PESSOAS") * r.num("PED_VALOR_PESSOA_AD"));
    r.set("xTotalComissao", r.num("PED_COMISSAO_VALOR"));
    // Read once so that the long and the short text describe the same status. The query also
    // returns this column as STATUS_PEDIDO, with the same value.
    const QString status = r.text("PED_STATUS_PEDIDO");
    r.set("xStatus_Pedido", textoStatusPedido(status));
    r.set("xStatus_PedidoResumo", textoStatusPedidoResumo(status));
    // The weekday follows the agenda's date, which the query returns as DATA_EVENTO. The order's
    // own event date is PED_DATA_EVENTO and is not used here.
    r.set("xDiaSemana", NomeDiaSemana(r.date("DATA_EVENTO")));
}

// Age of the honouree for both honouree datasets. In the consultation the customer's birth date is
// a separate column, DTNASCCLIENTE, and plays no part in it.
void TDM_Eventos_Client::HomenageadosCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    const QDate nascimento = r.date("DTNASCIMENTO");
    // The age is counted to today, not to the day of the party, so it can be a year lower than the
    // age being celebrated. Without a birth date the field is set to null and stays blank, instead
    // of showing a misleading number. Both branches are QVariant because the conditional operator
    // needs one common type.
    r.set("xIdade", nascimento.isValid() ? QVariant(CalculaIdade(QDate::currentDate(), nascimento))
                                         : QVariant());
}

// Turns the stored CORTESIA flag into a readable word for both extras datasets. xCortesia holds 5
// characters, which limits the words that simNao may return.
void TDM_Eventos_Client::Ped_Card_AdicCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xCortesia", simNao(r.text("CORTESIA")));
}

void TDM_Eventos_Client::cdsBuffet_Pac_Rel_ResumoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // VALOR has no format in this dataset's declaration; the copy in xValor carries the money
    // format and the "Valor" label, so reports should show xValor.
    r.set("xValor", r.num("VALOR"));
}
