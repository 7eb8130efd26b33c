// The products module's frame: its datasets declared as data (table, provider and server
// dataset with options and update mode, persistent fields, design query, index order), its
// new-record and save-error handlers, its calculated fields, and the accessor the program
// reaches it by.
#include "products/registry/ProductsData.h"

#include "data/CalcFields.h"


namespace {

using namespace DeclShorthands;

// The product summary search: the product, its company's prices and stock, and its brand,
// through the supplier, tax-rate, NCM and sector links the search conditions refer to.
const char *const kProductsConsProdutoResSelect =
    " select P.ID, P.CODBAR, P.DESCRICAOLONGA, P.REFFABRICANTE, PE.PRCOMPRA, PE.PRCUSTO,"
    " PE.PRVENDA, PE.ESTOQUE, PE.ESTOQUEMIN, M.DESCRICAO as MARCA"
    " from PRODUTO P"
    " left join PRODUTO_FORNECEDOR PF on PF.ID_PRODUTO = P.ID"
    " left join FORNECEDOR F on F.ID = PF.ID_FORNECEDOR"
    " inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID"
    " left join ICMS I on I.ID = P.ID_ICMS"
    " left join PRODUTO_NCM_SH N on N.ID = P.ID_NCM_SH"
    " inner join PRODUTO_MARCA M on M.ID = P.ID_PRODUTO_MARCA"
    " left join PRODUTOSETOR S on S.IDSETOR = P.ID_PRODUTOSETOR ";

// Products with their company's prices and stock, brand and sector.
const char *const kProductsProdutoConsResumoSelect =
    " select P.ID, P.ID_PRODUTOSETOR, P.ID_PRODUTOSUBSETOR, P.ID_PRODUTO_MARCA, P.CODBAR,"
    " P.DESCRICAOECF, P.DESCRICAOLONGA, P.REFFABRICANTE, PE.PRCOMPRA, PE.PRCUSTO, PE.PRVENDA,"
    " P.ATIVO, P.DTCADASTRO, P.DATA_ALT, P.SERVICO, P.CST, P.ID_NCM_SH, P.COMISSAO,"
    " M.DESCRICAO as MARCA, S.DESCRICAO as SETOR, PE.ESTOQUE"
    " from PRODUTO P"
    " inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID"
    " inner join PRODUTO_MARCA M on M.ID = P.ID_PRODUTO_MARCA"
    " inner join PRODUTOSETOR S on S.IDSETOR = P.ID_PRODUTOSETOR ";

// clang-format off
const DataSetDecl kProductsDataSets[] = {
    {"cdsProdutoSetor", "PRODUTOSETOR", "dspProdutoSetor", "sdsProdutoSetor",
     kCascade | kText, kKeyOnly,
     "IDSETOR integer key; DESCRICAO string(50) req; ORDEM integer; "
     "ITEM_UNICO_GRUPO_VENDA char(1); MOSTRAR_PDV char(1); DATA_ALT timestamp; "
     "MOSTRAR_APP char(1); ADICIONAIS char(1); sdsProdutoSubSetor dataset",
     "", "Descricao"},
    {"cdsProdutoSubSetor", "PRODUTOSUBSETOR", "dspProdutoSubSetor", "sdsProdutoSubSetor",
     kQuote, kAll,
     "IDSUBSETOR integer key; IDSETOR integer key; DESCRICAO string(40) req; "
     "SUBSETOR_MARGEM_PARA_VENDA decimal(15,2)",
     "select * from PRODUTOSUBSETOR where IDSETOR = :IDSETOR", "Descricao"},
    {"cdsProdutoSubSetorCons", "PRODUTOSUBSETOR", "dspProdutoSetorCons", "sdsProdutoSubSetorCons",
     kCascade | kText, kAll,
     "IDSUBSETOR integer key; IDSETOR integer key; DESCRICAO string(20) req; "
     "SUBSETOR_MARGEM_PARA_VENDA decimal(15,2)",
     "", "Descricao"},
    {"cdsProduto_SetorCad", "PRODUTOSETOR", "dspProduto_SetorCad", "sdsProduto_SetorCad",
     kBlobs | kText, kAll,
     "IDSETOR integer req; DESCRICAO string(50) req; DATA_ALT timestamp; ORDEM integer; "
     "ITEM_UNICO_GRUPO_VENDA char(1); MOSTRAR_PDV char(1); MOSTRAR_APP char(1); "
     "ADICIONAIS char(1)",
     "", "Descricao"},
    {"cdsProduto_Marca", "PRODUTO_MARCA", "dspProduto_Marca", "sdsProduto_Marca",
     kBlobs | kCascade | kText, kKeyOnly,
     "ID integer key; DESCRICAO string(50) req; DATA_ALT timestamp",
     "", "Descricao"},
    {"cdsProdForn", "PRODUTO_FORNECEDOR", "dspProdForn", "sdsProdutoFornecedor",
     kCascade | kText, kKeyOnly,
     "ID_PRODUTO integer req; ID_FORNECEDOR integer req; "
     "xNomeFantasia string(50) lookup(cdsFornecedor, ID_FORNECEDOR=ID, NOMEFANTASIA); "
     "xFone string(20) lookup(cdsFornecedor, ID_FORNECEDOR=ID, FONE1)"},
    {"cdsConsProdutoRes", "PRODUTO", "dsConsProdutoRes", "sdsConsProdutoRes",
     kCascade | kText, kKeyOnly,
     "ID integer req; CODBAR string(20) req; DESCRICAOLONGA string(100); "
     "REFFABRICANTE string(50); PRCOMPRA decimal(15,6); PRCUSTO decimal(15,6); "
     "PRVENDA decimal(15,6); ESTOQUE decimal(15,2) req; ESTOQUEMIN decimal(15,2); "
     "MARCA string(50) req",
     kProductsConsProdutoResSelect},
    {"cdsProdutoConsResumo", "PRODUTO", "dspProdutoConsResumo", "sdsProdutoConsResumo", kText, kAll,
     "ID integer req; ID_PRODUTOSETOR integer; ID_PRODUTOSUBSETOR integer req; "
     "ID_PRODUTO_MARCA integer req; CODBAR string(20) req; DESCRICAOECF string(30); "
     "DESCRICAOLONGA string(100); REFFABRICANTE string(50); PRCOMPRA decimal(15,6); "
     "PRCUSTO decimal(15,6); PRVENDA decimal(15,6); ATIVO char(1); DTCADASTRO date; "
     "DATA_ALT timestamp; SERVICO char(1); CST string(4); ID_NCM_SH integer req; "
     "COMISSAO decimal(15,2); MARCA string(50) req; SETOR string(50) req; "
     "ESTOQUE decimal(15,2); xMarkup float calc fmt(0.00%)",
     kProductsProdutoConsResumoSelect},
    {"cdsPRODUTO_RATEIO_CUSTO", "PRODUTO_RATEIO_CUSTO",
     "dspPRODUTO_RATEIO_CUSTO", "sdsPRODUTO_RATEIO_CUSTO", kText, kAll,
     "ID integer req; ID_NOTAFISCAL integer req; ID_PRODUTO integer req; NUMERO string(9); "
     "SERIE char(3); DT_EMISSAO date mask(!99/99/0000;1;_); VL_UNITARIO decimal(15,6); "
     "VL_DESPESAS decimal(15,6); VL_IPI decimal(15,6); VL_ICMS decimal(15,8); "
     "VL_FFRETE decimal(15,8); VL_CUSTO decimal(15,8); VL_ICMS_ST decimal(15,6)"},
};
// clang-format on

// Datasets whose keys the code that fills them sets: a new row gets no generated key.
const char *const kProductsHandKeyed[] = {"cdsProdutoSubSetor"};

// Datasets whose name does not lead to a generator (the search and lookup variants): a new row
// would fail on the missing generator, so it gets no generated key either.
const char *const kProductsWithoutGenerator[] = {
    "cdsProdutoSubSetorCons", "cdsProduto_SetorCad", "cdsProdForn",
    "cdsConsProdutoRes",      "cdsProdutoConsResumo",
};

} // namespace

ProductsData::ProductsData(QObject *parent) : DataModule(QStringLiteral("ProductsData"), parent)
{
    for (const DataSetDecl &decl : kProductsDataSets)
        declare(decl);
    dataSet(QStringLiteral("cdsProdutoSetor"))
        ->addNestedDetail(dataSet(QStringLiteral("cdsProdutoSubSetor")), QStringLiteral("IDSETOR"),
                          QStringLiteral("IDSETOR"));
    // The registry's product list shows its first screenful while the rest is read.
    dataSet(QStringLiteral("cdsProdutoConsResumo"))->setPacketRecords(100);
#define PRODUCTS_DATASET(name) {&ProductsData::name, #name}
    const std::pair<ClientDataSet *ProductsData::*, const char *> members[] = {
        PRODUCTS_DATASET(cdsProdutoSetor),        PRODUCTS_DATASET(cdsProdutoSubSetor),
        PRODUCTS_DATASET(cdsProdutoSubSetorCons), PRODUCTS_DATASET(cdsProduto_SetorCad),
        PRODUCTS_DATASET(cdsProduto_Marca),       PRODUCTS_DATASET(cdsProdForn),
        PRODUCTS_DATASET(cdsConsProdutoRes),      PRODUCTS_DATASET(cdsProdutoConsResumo),
        PRODUCTS_DATASET(cdsPRODUTO_RATEIO_CUSTO),
    };
#undef PRODUCTS_DATASET
    for (const auto &[member, name] : members)
        this->*member = dataSet(QString::fromLatin1(name));

    cdsProdutoConsResumo->onCalcFields = [this](ClientDataSet &ds) {
        cdsProdutoConsResumoCalcFields(ds);
    };

    QStringList noKey;
    for (const char *name : kProductsHandKeyed)
        noKey << QString::fromLatin1(name);
    for (const char *name : kProductsWithoutGenerator)
        noKey << QString::fromLatin1(name);
    // Lookup fields point into the client modules (the suppliers), made before this one.
    joinClientModules(noKey);
}

ProductsData::~ProductsData() = default;

// --- calculated fields ---------------------------------------------------------------------------

void ProductsData::cdsProdutoConsResumoCalcFields(ClientDataSet &DataSet)
{
    // The same margin as the product row's.
    const CalcRow r(DataSet);
    r.set("xMarkup", margin(r.num("PRVENDA"), r.num("PRCUSTO")));
}

// --- the accessor --------------------------------------------------------------------------------

ProductsData &productsData()
{
    return areaDataModule<ProductsData>(QStringLiteral("ProductsData"));
}
