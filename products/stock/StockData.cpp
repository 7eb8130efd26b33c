// The stock module's frame: its datasets declared as data (table, provider and server dataset
// with options and update mode, persistent fields, design query), its new-record and
// save-error handlers, its calculated fields, and the accessor the program reaches it by.
#include "products/stock/StockData.h"

#include "data/CalcFields.h"

#include <cmath>


namespace {

using namespace DeclShorthands;

// Each product's stock row per company.
const char *const kStockEstoqueSelect =
    " select P.CODBAR, P.DESCRICAOECF, P.DESCRICAOLONGA, P.PRCOMPRA, P.PRCUSTO, P.PRVENDA,"
    " PE.ID_EMPRESA, PE.ID_PRODUTO, PE.ESTOQUE, PE.ESTOQUEMIN, PE.ULTIMOBALANCO,"
    " PE.DTULTIMOBALANCO"
    " from PRODUTO P inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID ";

// The counted items of a stock count with the product and its unit.
const char *const kStockBalancoItemRelSelect =
    " select BI.IDBALANCO, BI.ID_PRODUTO, BI.QUANTIDADE, BI.PRECOCUSTO, BI.PRECOVENDA,"
    " P.DESCRICAOECF, BI.ESTOQUEDIA, BI.STATUS, U.DESCRICAO as UNIDADE, B.DATA, B.VALIDADO,"
    " B.TOTALPRVENDA, B.TOTALPRCUSTO, P.CODBAR"
    " from BALANCO B"
    " inner join BALANCOITEM BI on BI.IDBALANCO = B.IDBALANCO"
    " inner join PRODUTO P on P.ID = BI.ID_PRODUTO"
    " inner join UNIDADEMEDIDA U on U.ID = P.ID_UNIDADEMEDIDA ";

// Inventory items with the company, the holder of the goods, the product, its stock row, NCM,
// unit and ICMS rate.
const char *const kStockConsInventarioItensSelect =
    "select E.CNPJ as CNPJ_EMPRESA, I.MES, I.ID as ID_INVENTARIO, N.NCM_SH, P.ID as ID_PRODUTO,"
    " P.DESCRICAOLONGA, UM.DESCRICAO as UNIDADE_MEDIDA, II.QUANTIDADE, II.VL_UNITARIO,"
    " cast(II.QUANTIDADE * II.VL_UNITARIO as decimal(18,6)) as VL_TOTAL, F.CNPJ as"
    " CNPJ_FORNECEDOR, F.RAZAOSOCIAL as RAZAO_POSSUIDOR, F.INSESTADUAL, M.CD_PREVIDENCIA,"
    " P.TAXA_IPI, P.TAXA_ICMS_ST, ICMS.PORCICMS, II.PRVENDA, P.PERC_PERCA, II.ID as ID_ITEM,"
    " I.ID_EMPRESA, P.CODBAR from INVENTARIO I inner join INVENTARIO_ITENS II on"
    " II.ID_INVENTARIO = I.ID and II.ID_EMPRESA = I.ID_EMPRESA inner join EMPRESA E on E.ID ="
    " I.ID_EMPRESA inner join FORNECEDOR F on F.ID = II.ID_FORNECEDOR inner join PRODUTO P on"
    " P.ID = II.ID_PRODUTO inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID and"
    " PE.ID_EMPRESA = I.ID_EMPRESA inner join PRODUTO_NCM_SH N on N.ID = P.ID_NCM_SH inner join"
    " UNIDADEMEDIDA UM on UM.ID = P.ID_UNIDADEMEDIDA left join MUNICIPIO M on M.ID ="
    " F.ID_MUNICIPIO inner join ICMS on ICMS.ID = P.ID_ICMS where 1=1 ";

// clang-format off
const DataSetDecl kStockDataSets[] = {
    {"cdsProdutoEstoque", "PRODUTOESTOQUE", "dspProdutoEstoque", "sdsProdutoEstoque",
     kText, kKeyOnly,
     "ID_EMPRESA integer key; ID_PRODUTO integer key; ESTOQUE decimal(15,2) req; "
     "DATA_ALT timestamp; DTULTIMOBALANCO timestamp; ULTIMOBALANCO decimal(15,2); "
     "ESTOQUEMIN decimal(15,2); DTULTIMABAIXA timestamp; PRCOMPRA decimal(15,6); "
     "PRCUSTO decimal(15,6); PRVENDA decimal(15,6); PRVIAGEM decimal(15,6); "
     "ID_PRODUTOSETOR integer; ID_PRODUTOSUBSETOR integer; ATIVO char(1)"},
    {"cdsEstoque__", "PRODUTO", "dspEstoque", "sdsEtoque", kCascade | kText, kKeyOnly,
     "CODBAR string(20) req; DESCRICAOECF string(30); DESCRICAOLONGA string(100); "
     "PRCOMPRA decimal(15,2); PRCUSTO decimal(15,2); PRVENDA decimal(15,2); "
     "ID_EMPRESA integer req; ID_PRODUTO integer req; ESTOQUE decimal(15,2) req; "
     "ESTOQUEMIN decimal(15,2); ULTIMOBALANCO decimal(15,2); DTULTIMOBALANCO timestamp",
     kStockEstoqueSelect},
    {"cdsProdutoAjustaEstoque", "PRODUTOAJUSTAESTOQUE",
     "dspProdutoAjustaEstoque", "sdsProdutoAjustaEstoque", kBlobs | kText, kAll,
     "ID integer key; ID_EMPRESA integer req; ID_PRODUTO integer req; ID_USUARIO integer req; "
     "QUANTIDADE decimal(15,2) req; DATA_ALT timestamp; OBS string(80) req; "
     "ESTOQUEANTERIOR decimal(15,2) req; xDiferenca currency calc fmt(+0.0;-0.0;0.0)"},
    {"cdsBalanco", "BALANCO", "dspBalanco", "sdsBalanco", kCascade | kText, kKeyOnly,
     "IDBALANCO integer req; ID_EMPRESA integer req; ID_USUARIO integer req; "
     "DATA date req mask(!99/99/0000;1;_); OBS memo; TOTALPRVENDA decimal(15,2); "
     "TOTALPRCUSTO decimal(15,2); VALIDADO char(1); "
     "DATA_VALIDACAO date mask(!99/99/0000;1;_); HORA_VALIDACAO time mask(!90:00:00>LL;1;_); "
     "xFechado string(5) calc"},
    {"cdsBalancoItem", "BALANCOITEM", "dspBalancoItem", "sdsBalancoItem", 0, kAll,
     "IDBALANCO integer req; ID_PRODUTO integer req; QUANTIDADE decimal(15,2) req; "
     "PRECOCUSTO decimal(15,2); PRECOVENDA decimal(15,2); ESTOQUEDIA decimal(15,2); "
     "STATUS char(1)"},
    {"cdsBalancoItemRel", "BALANCO", "dspBalancoItemRel", "sdsBalancoItemRel",
     kCascade | kText, kKeyOnly,
     "IDBALANCO integer req; ID_PRODUTO integer req; QUANTIDADE decimal(15,2) req; "
     "PRECOCUSTO decimal(15,2); PRECOVENDA decimal(15,2); DESCRICAOECF string(30); "
     "ESTOQUEDIA decimal(15,2); STATUS char(1); UNIDADE string(20) req; DATA date req; "
     "VALIDADO char(1); "
     "TOTALPRVENDA decimal(15,2); TOTALPRCUSTO decimal(15,2); CODBAR string(20) req; "
     "xSubTotal currency calc fmt(#,##0.00); xDiferencaQtd currency calc fmt(0.0); "
     "xDiferencaPorc currency calc fmt(0.00%); "
     "xSubTotalVenda currency calc fmt(#,##0.00); "
     "xFechado string(20) calc; xQuantidade currency calc fmt(0.0)",
     kStockBalancoItemRelSelect},
    {"cdsInventario", "INVENTARIO", "dspInventario", "sdsInventario", kText | kDetails, kAll,
     "ID integer req; ID_EMPRESA integer req; MES integer req; ANO integer req; "
     "DATAGERACAO date; LOCALARQUIVO string(200)"},
    {"cdsInventario_Itens", "INVENTARIO_ITENS",
     "dspInventario_Itens", "sdsInventario_Itens", kText | kDetails, kAll,
     "ID integer req; ID_INVENTARIO integer req; ID_EMPRESA integer req; "
     "ID_FORNECEDOR integer req; ID_PRODUTO integer req; "
     "QUANTIDADE decimal(15,6) fmt(#,##0.0000); VL_UNITARIO decimal(15,6) fmt(#,##0.00); "
     "PRVENDA decimal(15,6) fmt(#,##0.00)"},
    {"cdsConsInventarioItens", "INVENTARIO_ITENS",
     "dspConsInventarioItens", "sdsConsInventarioItens", kText | kDetails, kAll,
     "CNPJ_EMPRESA string(18); MES integer req; ID_INVENTARIO integer req; "
     "NCM_SH string(10) req; ID_PRODUTO integer req; DESCRICAOLONGA string(2000); "
     "UNIDADE_MEDIDA string(20) req; QUANTIDADE decimal(15,6) fmt(#,##0.0000); "
     "VL_UNITARIO decimal(15,6) fmt(#,##0.00); VL_TOTAL decimal(15,12) fmt(#,##0.00); "
     "CNPJ_FORNECEDOR string(18); RAZAO_POSSUIDOR string(80) req; INSESTADUAL string(20); "
     "CD_PREVIDENCIA integer; TAXA_IPI decimal(15,2) fmt(##0.00); "
     "TAXA_ICMS_ST decimal(15,2) fmt(##0.00); PORCICMS decimal(15,2) req fmt(##0.00); "
     "PRVENDA decimal(15,6) fmt(#,##0.00); PERC_PERCA decimal(15,6) fmt(##0.00); "
     "ID_ITEM integer req; ID_EMPRESA integer req; CODBAR string(20) req",
     kStockConsInventarioItensSelect},
    {"cdsTipoEstoqueDia", "TIPOESTOQUEDIA",
     "dspTipoEstoqueDia", "sdsTipoEstoqueDia", kText | kDetails, kAll,
     "ID integer req; DESCRICAO string(50) req; DATA_ALT timestamp; ATIVO char(1); "
     "CREDITO_DEBITO char(1); xAtivo string(50) calc; xCredito_Debito string(50) calc"},
};
// clang-format on

// Datasets whose keys the code that fills them sets (composite keys): a new row gets no
// generated key.
const char *const kStockHandKeyed[] = {"cdsBalancoItem", "cdsBalancoItemRel", "cdsProdutoEstoque"};

// Datasets whose name does not lead to a generator (a query's or a report's rows): a new row
// would fail on the missing generator, so it gets no generated key either.
const char *const kStockWithoutGenerator[] = {"cdsEstoque__", "cdsConsInventarioItens"};

} // namespace

const char *const StockData::kConsInventarioItensSelect = kStockConsInventarioItensSelect;

StockData::StockData(QObject *parent) : DataModule(QStringLiteral("StockData"), parent)
{
    for (const DataSetDecl &decl : kStockDataSets)
        declare(decl);
#define STOCK_DATASET(name) {&StockData::name, #name}
    const std::pair<ClientDataSet *StockData::*, const char *> members[] = {
        STOCK_DATASET(cdsProdutoEstoque), STOCK_DATASET(cdsEstoque__),
        STOCK_DATASET(cdsProdutoAjustaEstoque), STOCK_DATASET(cdsBalanco),
        STOCK_DATASET(cdsBalancoItem), STOCK_DATASET(cdsBalancoItemRel),
        STOCK_DATASET(cdsInventario), STOCK_DATASET(cdsInventario_Itens),
        STOCK_DATASET(cdsConsInventarioItens), STOCK_DATASET(cdsTipoEstoqueDia),
    };
#undef STOCK_DATASET
    for (const auto &[member, name] : members)
        this->*member = dataSet(QString::fromLatin1(name));

    bindCalcFields<StockData>({
        {&StockData::cdsBalanco, &StockData::cdsBalancoCalcFields},
        {&StockData::cdsBalancoItemRel, &StockData::cdsBalancoItemRelCalcFields},
        {&StockData::cdsProdutoAjustaEstoque, &StockData::cdsProdutoAjustaEstoqueCalcFields},
        {&StockData::cdsTipoEstoqueDia, &StockData::cdsTipoEstoqueDiaCalcFields},
    });

    QStringList noKey;
    for (const char *name : kStockHandKeyed)
        noKey << QString::fromLatin1(name);
    for (const char *name : kStockWithoutGenerator)
        noKey << QString::fromLatin1(name);
    // Lookup fields point into the client modules, made before this one.
    joinClientModules(noKey);
}

StockData::~StockData() = default;

// --- calculated fields ---------------------------------------------------------------------------

void StockData::cdsBalancoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xFechado", simNao(r.text("VALIDADO")));
}

void StockData::cdsBalancoItemRelCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    const double quantidade = r.num("QUANTIDADE");
    const double estoqueDia = r.num("ESTOQUEDIA");
    r.set("xFechado", word(r.text("VALIDADO") == QLatin1String("S") ? u"Balanço Fechado."
                                                                     : u"Balanço Aberto."));
    r.set("xSubTotal", money(quantidade * r.num("PRECOCUSTO")));
    // What the count puts into the stock, signed: a shortage is below zero, a surplus above.
    const double diferenca = quantidade - estoqueDia;
    r.set("xDiferencaQtd", diferenca);
    // Against the size of the day's stock, so that the percentage carries the difference's sign
    // even where the stock had gone below zero.
    r.set("xDiferencaPorc", estoqueDia == 0 ? 0.0 : diferenca / std::fabs(estoqueDia) * 100);
    r.set("xSubTotalVenda", money(quantidade * r.num("PRECOVENDA")));
    r.set("xQuantidade", quantidade);
}

void StockData::cdsProdutoAjustaEstoqueCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // What the adjustment put into the stock, signed, as the screen showed it before saving.
    r.set("xDiferenca", r.num("QUANTIDADE") - r.num("ESTOQUEANTERIOR"));
}

void StockData::cdsTipoEstoqueDiaCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xAtivo", simNao(r.text("ATIVO")));
    r.set("xCredito_Debito",
          word(r.text("CREDITO_DEBITO") == QLatin1String("D") ? u"Débito" : u"Crédito"));
}

// --- the accessor --------------------------------------------------------------------------------

StockData &stockData()
{
    return areaDataModule<StockData>(QStringLiteral("StockData"));
}
