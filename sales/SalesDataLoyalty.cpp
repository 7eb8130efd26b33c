// The VIP discounts (the discounts and each product's discount in them), the loyalty programmes
// (with their products, gifts and the points of each sale) and the sales app (its settings,
// opening hours and messages) of the sales module: their datasets, calculated fields and
// selectors.
#include "sales/SalesData.h"

#include "data/AuxiliaryQueries.h"
#include "data/CalcFields.h"
#include "data/ReferenceLookups.h"

namespace {

using namespace DeclShorthands;

// The VIP discount of a product.
const char *const kSalesConsProdutoDescontoVIPSelect =
    "select P.DESCONTO from PRODUTO_DESCONTO_VIP P ";

// clang-format off
// From the second client module.
const DataSetDecl kSalesLoyaltyDataSets[] = {
    {"cdsDesconto_VIP", "DESCONTO_VIP", "dspDesconto_Vip", "sdsDesconto_VIP", kText | kBlobs, kAll,
     "ID integer req; DESCRICAO string(50); ATIVO char(1); DATA_ALT date req; "
     "DESCONTO_POR_PRODUTO char(1); DESCONTO decimal(15,4) fmt(##0.00); xAtivo string(50) calc"},
    {"cdsProduto_Desconto_VIP", "PRODUTO_DESCONTO_VIP",
     "dspProduto_Desconto_VIP", "sdsProduto_Desconto_VIP", kText | kBlobs, kAll,
     "ID_PRODUTO integer req; ID_DESCONTO_VIP integer req; DATA_ALT timestamp; "
     "DESCONTO decimal(15,2) fmt(#,##0.00); xPR_Venda float calc fmt(#,##0.00); "
     "xPR_Venda_VIP float calc fmt(#,##0.00); xMarkup float calc fmt(0.00 %); "
     "lookDescontoVIP string(50) lookup(cdsDesconto_VIP, ID_DESCONTO_VIP=ID, DESCRICAO)"},
    {"cdsConsProdutoDescontoVIP", "PRODUTO_DESCONTO_VIP",
     "dspConsProdutoDescontoVIP", "sdsConsProdutoDescontoVIP", kText | kBlobs, kAll,
     "DESCONTO decimal(15,2) fmt(#,##0.00)",
     kSalesConsProdutoDescontoVIPSelect},
    {"cdsFidelidade", "FIDELIDADE", "dspFidelidade", "sdsFidelidade", kText | kDetails, kAll,
     "ID smallint req; ID_EMPRESA integer req; DESCRICAO string(50) req; DT_INICIO date; "
     "DT_FIM date; STATUS char(1); VL_MINIMO single; POR_VALOR char(1); DATA_ALT date req; "
     "PONTUACAO_CUMULATIVA char(1); CUMULATIVA_PARCIAL char(1); DIAS_EXPIRAR integer; "
     "ID_FORMAPAGTO integer req"},
    {"cdsFidelidade_Produto", "FIDELIDADE_PRODUTO",
     "dspFidelidade_Produto", "sdsFidelidade_Produto", kText | kDetails, kAll,
     "ID_FIDELIDADE integer req; ID_EMPRESA integer req; ID_PRODUTO integer req; "
     "CREDITO integer; "
     "lookProduto string(100) lookup(DMClient.cdsProduto, ID_PRODUTO=ID, DESCRICAOECF)"},
    {"cdsFidelidade_Brindes", "FIDELIDADE_BRINDES",
     "dspFidelidade_Brindes", "sdsFidelidade_Brindes", kText | kDetails, kAll,
     "ID_FIDELIDADE integer req key; ID_EMPRESA integer req key; ID_PRODUTO integer req key; "
     "DEBITO decimal(15,2) fmt(#,##0.00); "
     "lookProduto string(100) lookup(DMClient.cdsProduto, ID_PRODUTO=ID, DESCRICAOECF)"},
    {"cdsFidelidade_Cupom", "FIDELIDADE_CUPOM",
     "dspFidelidade_Cupom", "sdsFidelidade_Cupom", kText | kDetails, kAll,
     "ID_CUPOM integer req; ID_EMPRESA integer req; ID_FIDELIDADE integer req; DATA date; "
     "CPF_CNPJ string(18); CREDITO decimal(15,2) fmt(#,##0.00); "
     "DEBITO decimal(15,2) fmt(#,##0.00)"},
    {"cdsConsFidelidade", "FIDELIDADE",
     "dspConsFidelidade", "sdsConsFidelidade", kText | kDetails, kAll,
     "ID smallint req; ID_EMPRESA integer req; DESCRICAO string(50) req; DT_INICIO date; "
     "DT_FIM date; STATUS char(1); VL_MINIMO single; POR_VALOR char(1); DATA_ALT date req; "
     "PONTUACAO_CUMULATIVA char(1); CUMULATIVA_PARCIAL char(1); DIAS_EXPIRAR integer; "
     "ID_FORMAPAGTO integer req"},
    {"cdsConfig_App", "CONFIG_APP", "dspConfig_App", "sdsConfig_APP", kText | kDetails, kAll,
     "ID integer req; ID_EMPRESA integer req; DATA_ALT timestamp; "
     "TAXA_ENTREGA decimal(15,2) fmt(##0.00); "
     "lookEmpresa string(100) lookup(DMClient.cdsEmpresa, ID_EMPRESA=ID, NOMEFANTASIA)"},
    {"cdsEmpresa_Horarios", "EMPRESA_HORARIOS",
     "dspEmpresa_Horarios", "sdsEmpresa_Horarios", kText | kDetails, kAll,
     "ID integer req; ID_EMPRESA integer req; ID_DIA integer req; HORA_ABERTURA time; "
     "HORA_FECHAMENTO time; xDia string(20) calc"},
    {"cdsApp_Mensagens", "APP_MENSAGENS",
     "dspApp_Mensagens", "sdsApp_Mensagens", kText | kDetails, kAll,
     "ID string(1) req; ID_EMPRESA integer req; MENSAGEM string(100)"},
};
// clang-format on

const CodeWord kSalesDiaSemana[] = {{"1", u"Domingo"}, {"2", u"Segunda"}, {"3", u"Terça"},
                                    {"4", u"Quarta"},  {"5", u"Quinta"},  {"6", u"Sexta"},
                                    {"7", u"Sábado"}};

} // namespace

// Works in three steps that depend on each other: the datasets are declared, then looked up by
// name to fill the member pointers, then given their calculators. It has to run before any
// selector below, since those use the members it fills. A new dataset needs an entry both in
// kSalesLoyaltyDataSets and in the members table.
void SalesData::declareLoyaltyAndApp()
{
    // A member, not a local, so it outlives this call. It is lowered right after the loop because
    // otherwise it would still be set for whatever is declared next.
    m_declaringSecond = true;
    for (const DataSetDecl &decl : kSalesLoyaltyDataSets)
        declare(decl);
    m_declaringSecond = false;
#define SALES_LOYALTY_DATASET(name) {&SalesData::name, #name}
    // The macro makes the member pointer and its text from a single word, so the two cannot drift
    // apart. That word must also equal the first string of the dataset's declaration, because the
    // lookup goes by that name.
    const std::pair<ClientDataSet *SalesData::*, const char *> members[] = {
        SALES_LOYALTY_DATASET(cdsDesconto_VIP), SALES_LOYALTY_DATASET(cdsProduto_Desconto_VIP),
        SALES_LOYALTY_DATASET(cdsConsProdutoDescontoVIP), SALES_LOYALTY_DATASET(cdsFidelidade),
        SALES_LOYALTY_DATASET(cdsFidelidade_Produto), SALES_LOYALTY_DATASET(cdsFidelidade_Brindes),
        SALES_LOYALTY_DATASET(cdsFidelidade_Cupom), SALES_LOYALTY_DATASET(cdsConsFidelidade),
        SALES_LOYALTY_DATASET(cdsConfig_App), SALES_LOYALTY_DATASET(cdsEmpresa_Horarios),
        SALES_LOYALTY_DATASET(cdsApp_Mensagens),
    };
#undef SALES_LOYALTY_DATASET
    // For the first pair this amounts to cdsDesconto_VIP = dataSet("cdsDesconto_VIP").
    for (const auto &[member, name] : members)
        this->*member = dataSet(QString::fromLatin1(name));
    // These three are the datasets whose declarations carry "calc" fields; a new calc field
    // elsewhere needs a handler here too. The lookup fields name their source in the declaration
    // and get no handler in this method. The lambdas hold this, so they must not run once the
    // SalesData object is gone.
    cdsDesconto_VIP->onCalcFields = [this](ClientDataSet &ds) { cdsDesconto_VIPCalcFields(ds); };
    cdsProduto_Desconto_VIP->onCalcFields = [this](ClientDataSet &ds) {
        cdsProduto_Desconto_VIPCalcFields(ds);
    };
    cdsEmpresa_Horarios->onCalcFields = [this](ClientDataSet &ds) {
        cdsEmpresa_HorariosCalcFields(ds);
    };
}

// --- calculated fields ---------------------------------------------------------------------------

void SalesData::cdsDesconto_VIPCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // Only the display text is set; ATIVO keeps its stored letter.
    r.set("xAtivo", simNao(r.text("ATIVO")));
}

// The discount comes from the row, but price and cost come from the product registry's current
// row, without a search by ID_PRODUTO. The figures therefore belong to the product that is current
// there, which suits rows loaded for that one product by SelecionarDescontoVIP_ProdutoID. A price
// of 50, a cost of 30 and a discount of 10 give a VIP price of 45 and a markup of 50.
void SalesData::cdsProduto_Desconto_VIPCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // The product is the one the product registry has open.
    const CalcRow produto(*referenceLookups().cdsProduto);
    // With the registry closed there is no row to read, so the price counts as 0, and so does the
    // cost further down.
    const double preco = referenceLookups().cdsProduto->active() ? produto.num("PRVENDA") : 0.0;
    r.set("xPR_Venda", preco);
    const double desconto = r.num("DESCONTO");
    // Without a positive discount the VIP price is the normal price. The early return also leaves
    // xMarkup unset for such a row.
    if (desconto <= 0) {
        r.set("xPR_Venda_VIP", preco);
        return;
    }
    // DESCONTO is a percentage: 12.5 on a price of 80 gives 70, and 100 gives 0. The markup below
    // starts from this same money() result, so it agrees with the VIP price shown.
    const double vip = money(preco - preco / 100 * desconto);
    r.set("xPR_Venda_VIP", vip);
    // A product without a cost has no markup to show.
    const double custo = referenceLookups().cdsProduto->active() ? produto.num("PRCUSTO") : 0.0;
    // The test also prevents a division by zero. The markup is the gain over cost in percent: 70
    // on a cost of 56 gives 25, and a VIP price of 42 on that cost gives -25, a sale at a loss.
    if (custo != 0)
        r.set("xMarkup", (vip / custo - 1) * 100);
}

// ID_DIA counts from 1 for Sunday to 7 for Saturday. QDate::dayOfWeek() counts from Monday, so its
// value needs converting before it is stored or compared here.
void SalesData::cdsEmpresa_HorariosCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // The table is keyed by text, hence the conversion: 3 becomes "3" and finds "Terça".
    const QString dia = wordFor(kSalesDiaSemana, QString::number(r.integer("ID_DIA")));
    // A number outside 1 to 7 finds no word, and xDia is then left unset.
    if (!dia.isEmpty())
        r.set("xDia", dia);
}

// --- VIP discounts -------------------------------------------------------------------------------

bool SalesData::SelecionaDescontoVIPID(int nIDDesconto)
{
    // This replaces the rows of cdsDesconto_VIP, which is also the source of lookDescontoVIP in
    // cdsProduto_Desconto_VIP. After this call that lookup has just the one discount to search for
    // its descriptions.
    return openSelection(cdsDesconto_VIP,
                         QStringLiteral(" select * from desconto_vip d where d.id = :pa0 "),
                         {nIDDesconto}, QStringLiteral("Localiza Desconto VIP ID"));
}

bool SalesData::SelecionaDescontoVIP(const QString &sWhere)
{
    // sWhere is empty, for every discount, or starts with "and" and may use the alias d. No
    // parameters are passed, so its values have to be in the text already.
    return openSelection(cdsDesconto_VIP,
                         QStringLiteral(" select * from desconto_vip d where 1=1 ") + sWhere, {},
                         QStringLiteral("Localiza Desconto VIP ID"));
}

// Loads every discount row of one product, and cdsProduto_Desconto_VIPCalcFields fills in the
// prices. The product should be the current one in the product registry, since the prices are read
// from there.
bool SalesData::SelecionarDescontoVIP_ProdutoID(int pID_Produto)
{
    Selection how;
    how.disableControls = true;
    return openSelection(
        cdsProduto_Desconto_VIP,
        QStringLiteral(" select * from produto_desconto_vip p where p.id_produto = :pa0"),
        {pID_Produto}, QStringLiteral("Seleciona Desconto VIP Produto ID"), how);
}

// Reads a single percentage into a dataset of its own, so checking one product and discount leaves
// the rows of cdsProduto_Desconto_VIP as they were. Only DESCONTO is selected, matching the one
// field declared for cdsConsProdutoDescontoVIP.
bool SalesData::SelecionarDescontoVIPProdDescontoID(int pID_Produto, int pIDDesconto)
{
    Selection how;
    how.disableControls = true;
    return openSelection(cdsConsProdutoDescontoVIP,
                         QStringLiteral(" select p.desconto  from produto_desconto_vip p "
                                        " where p.id_produto = :pa0 and p.id_desconto_vip = :pa1"),
                         {pID_Produto, pIDDesconto},
                         QStringLiteral("Seleciona Desconto VIP Produto Desconto ID"), how);
}

// --- the sales app and opening hours -------------------------------------------------------------

bool SalesData::SelecionaConfigApp_Empresa(int pID_Empresa)
{
    return openSelection(cdsConfig_App,
                         QStringLiteral(" select *  from config_app c  where c.id_empresa = :pa0 "),
                         {pID_Empresa}, QStringLiteral("Seleciona Config App"));
}

bool SalesData::SelecionaEmpresaHorarios(int pID_Empresa)
{
    // There is no "order by", so the days come in whatever order the database gives them; a caller
    // that needs Sunday first has to sort.
    return openSelection(
        cdsEmpresa_Horarios,
        QStringLiteral(" select *  from empresa_horarios e  where e.id_empresa = :pa0 "),
        {pID_Empresa}, QStringLiteral("Seleciona Empresa Horarios"));
}

// Asks through the shared auxiliary dataset, so the opening hours loaded in cdsEmpresa_Horarios
// stay as they are, while whatever cdsAuxiliar__ held is replaced. Any stored row of that company
// and day counts, including the one a caller may be editing. pID_DIA uses the numbering of
// kSalesDiaSemana.
bool SalesData::VerificaHorarioExistenteNoDia(int pID_Empresa, int pID_DIA)
{
    return selectExists(auxiliaryQueries().cdsAuxiliar__,
                        QStringLiteral(" select *  from empresa_horarios e "
                                       " where e.id_empresa = :pa0 and e.id_dia = :pa1 "),
                        {pID_Empresa, pID_DIA},
                        QStringLiteral("Seleciona Auxiliar Empresa Horarios"));
}

// The ID of a message is declared as one character of text, not a number, so callers compare it as
// text.
bool SalesData::SelecionaAPP_Mensagens(int pID_Empresa)
{
    return openSelection(
        cdsApp_Mensagens,
        QStringLiteral(" select *  from APP_MENSAGENS a  where a.id_empresa = :pa0 "),
        {pID_Empresa}, QStringLiteral("Seleciona App Mensagens"));
}

// --- loyalty -------------------------------------------------------------------------------------

bool SalesData::SelecionaFidelidadeEmpresa(int pID_Empresa, const QString &sWhere,
                                           const QString &sOrder)
{
    // sWhere continues the company condition and so starts with "and"; sOrder is a whole "order
    // by" clause. Either may be empty, but they must come in this order. Only the company is
    // bound, as :pa0, so other values are already written into the fragments.
    return openSelection(
        cdsFidelidade,
        QStringLiteral(" select *  from fidelidade f  where f.id_empresa = :pa0 ") + sWhere +
            sOrder,
        {pID_Empresa}, QStringLiteral("Seleciona Fidelidade"));
}

// Runs the same statement as SelecionaFidelidadeEmpresa into a second dataset with the same
// fields, so a query of the programmes does not replace the rows held in cdsFidelidade.
bool SalesData::SelecionaConsFidelidadeEmpresa(int pID_Empresa, const QString &sWhere,
                                               const QString &sOrder)
{
    return openSelection(
        cdsConsFidelidade,
        QStringLiteral(" select *  from fidelidade f  where f.id_empresa = :pa0 ") + sWhere +
            sOrder,
        {pID_Empresa}, QStringLiteral("Seleciona Consulta Fidelidade"));
}

// The company is part of the condition because the product rows carry it beside the programme
// number; rows of another company with the same programme number stay out.
bool SalesData::SelecionaFidelidadeProdutos(int pID_Fidelidade, int pID_Empresa)
{
    return openSelection(cdsFidelidade_Produto,
                         QStringLiteral(" select *  from fidelidade_produto f "
                                        " where f.id_fidelidade = :pa0 and f.id_empresa = :pa1  "),
                         {pID_Fidelidade, pID_Empresa}, QStringLiteral("Seleciona Fidelidade"));
}

// Reads the same rows as SelecionaFidelidadeProdutos, but into the shared auxiliary dataset, so
// cdsFidelidade_Produto keeps what it holds. The caller must finish with the rows before anything
// else uses cdsAuxiliar__; VerificaHorarioExistenteNoDia, for one, would replace them.
bool SalesData::SelecionaClonarFidelidadeProdutos(int pID_Fidelidade, int pID_Empresa)
{
    return openSelection(auxiliaryQueries().cdsAuxiliar__,
                         QStringLiteral(" select *  from fidelidade_produto f "
                                        " where f.id_fidelidade = :pa0 and f.id_empresa = :pa1  "),
                         {pID_Fidelidade, pID_Empresa},
                         QStringLiteral("Seleciona Clonar Fidelidade Produtos"));
}

// Programme and company are two of the three fields declared as key for this dataset; the third,
// the product, tells the selected rows apart.
bool SalesData::SelecionaFidelidadeBrindes(int pID_Fidelidade, int pID_Empresa)
{
    return openSelection(cdsFidelidade_Brindes,
                         QStringLiteral(" select *  from fidelidade_brindes f "
                                        " where f.id_fidelidade = :pa0 and f.id_empresa = :pa1  "),
                         {pID_Fidelidade, pID_Empresa},
                         QStringLiteral("Seleciona Fidelidade Brindes"));
}

// The join needs both the sale number and the company, as a number alone could match another
// company's sale. An entry without a matching sale, or whose sale has anything but 'N' in
// pdv_cancelado, null included, is left out. Only f.* is selected, so the sale's columns do not
// reach the dataset. The fragments can use f and cf, and must qualify id_empresa, which both
// tables have.
bool SalesData::SelecionaConsFidelidadeCupomEmpresa(int pID_Empresa, const QString &sWhere,
                                                    const QString &sOrder)
{
    // The loyalty entries of sales not cancelled.
    return openSelection(
        cdsFidelidade_Cupom,
        QStringLiteral(" select f.*  from fidelidade_cupom f, cupomfiscal cf "
                       " where f.id_cupom = cf.idcupom and f.id_empresa = cf.id_empresa and "
                       "       cf.pdv_cancelado = 'N' and f.id_empresa = :pa0 ") +
            sWhere + sOrder,
        {pID_Empresa}, QStringLiteral("Seleciona Fidelidade Cupom"));
}
