// The products module's frame: its datasets declared as data (table, provider and server
// dataset with options and update mode, persistent fields, design query, index order), its
// new-record and save-error handlers, its calculated fields, and the accessor the program
// reaches it by.
#include "products/registry/ProductsData.h"

#include "data/CalcFields.h"
#include "data/DMServer2.h"


namespace {

using namespace DeclShorthands;

// The product summary search: the product, its company's prices and stock, its brand and
// supplier, through the supplier, tax-rate, NCM and sector links the search conditions refer to.
const char *const kProductsConsProdutoResSelect =
    " select P.ID, P.CODBAR, P.DESCRICAOLONGA, P.REFFABRICANTE, PE.PRCOMPRA, PE.PRCUSTO,"
    " PE.PRVENDA, PE.ESTOQUE, PE.ESTOQUEMIN, M.DESCRICAO as MARCA, F.NOMEFANTASIA as FORNECEDOR"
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

// The product's own columns with its rate, NCM and stock; conditions follow "where 1=1".
const char *const kProductsConsultaSomenteProduto =
    "select P.*, ICMS.PORCICMS, PNCM.NCM_SH as NCM_SH_1, PNCM.DESCRICAO as NCM_SH_DESCRICAO,"
    " PE.ESTOQUE, PE.ESTOQUEMIN, PE.DTULTIMOBALANCO, PE.ULTIMOBALANCO from PRODUTO P inner join"
    " PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID inner join ICMS on ICMS.ID = P.ID_ICMS inner"
    " join PRODUTO_NCM_SH PNCM on PNCM.ID = P.ID_NCM_SH where 1=1 ";

// The picture of a product.
const char *const kProductsFOTOSelect =
    "select ID, FOTO from PRODUTO where ID = 0 ";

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
     "REFFABRICANTE string(50); PRCOMPRA decimal(15,6) fmt(#,##0.00); "
     "PRCUSTO decimal(15,6) fmt(#,##0.00); PRVENDA decimal(15,6) fmt(#,##0.00); "
     "ESTOQUE decimal(15,2) req fmt(#,##0.00); ESTOQUEMIN decimal(15,2) fmt(#,##0.00); "
     "MARCA string(50) req; FORNECEDOR string(50)",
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
    {"cdsProduto_ncm_sh", "PRODUTO_NCM_SH", "dspProduto_ncm_sh", "sdsProduto_ncm_sh",
     kCascade | kText, kKeyOnly,
     "ID integer req; NCM_SH string(10) key mask(9999.99.99;1;_); DESCRICAO string(250); "
     "DATA_ALT timestamp; ID_FISCO_IBPT integer",
     "", "NCM_SH"},
    // The full-row search reads through the main module's scratch provider's query.
    {"cdsConsProduto", "", "dspAuxiliar", "sdsAuxiliar", kText, kAll,
     "ID integer; ID_PRODUTOSETOR integer; ID_ICMS integer; CODBAR string(20); "
     "CLAFISC string(12); COFINS decimal(15,2); COMISSAO decimal(15,2); CST char(3); "
     "DESCRICAOECF string(30); DESCRICAOLONGA string(100); REFFABRICANTE string(50); "
     "ESTOQUE decimal(15,2); ESTOQUEMIN decimal(15,2); PRCOMPRA decimal(15,2); "
     "PRCUSTO decimal(15,2); PRVENDA decimal(15,2); CONSIGNADO char(1); VALIDADE string(10); "
     "PATHFOTO string(100); DTCADASTRO date; DATA_ALT timestamp; ID_UNIDADEMEDIDA smallint; "
     "ID_PRODUTOSUBSETOR integer; ULTIMOBALANCO decimal(15,2); DTULTIMOBALANCO timestamp; "
     "TAXA_PIS decimal(15,2); TAXA_COFINS decimal(15,2); TAXA_IPI decimal(15,2); "
     "TAXA_ISSQN decimal(15,2); TAXA_ICMS_ST decimal(15,2); PORCICMS decimal(15,2); "
     "ID_FORNECEDOR integer; NOMEFANTASIA string(50); RAZAOSOCIAL string(80); "
     "ID_NCM_SH integer; NCM_SH string(10); NCM_SH_DESCRICAO string(250); "
     "ID_PRODUTO_MARCA integer; FOTO blob; FOTO_SIZE decimal(15,2); NCM_SH_1 string(10); "
     "SERVICO char(1); QTDECAIXA decimal(15,2); ATIVO char(1); DESCONTO_VIP decimal(15,2); "
     "MARK_UP decimal(15,2); ID_UNIDADE_MEDIDA_ENTRADA integer; "
     "DESCONTO_COMERCIAL decimal(15,2); VALOR_DESC_COMERCIAL_AVISTA decimal(15,2); "
     "VALOR_DESC_COMERCIAL_APRAZO decimal(15,2); MARCA string(50); SETOR string(20); "
     "RED_BASE_CALC_ICMS decimal(15,5); BASE_REFFABRICANTE string(30); ID_CST_A integer; "
     "ID_CST_CSOSN integer; CST_ENTRADA string(4); ID_CFOP string(8); ID_TIPOPRODUTO integer; "
     "ID_ESTACAO integer; DT_ULTIMA_ENTRADA date; CONSUMO_MEDIO decimal(15,6); "
     "PRVIAGEM decimal(15,6); PERC_PERCA decimal(15,6); "
     "xQtde float internal"},
    {"cdsConsultaSomenteProduto", "PRODUTO",
     "dspConsultaSomenteProduto", "sdsConsultaSomenteProduto", kText, kAll,
     "ID integer req; ID_PRODUTOSETOR integer; ID_ICMS integer; ID_UNIDADEMEDIDA smallint; "
     "ID_PRODUTOSUBSETOR integer req; ID_NCM_SH integer req; CODBAR string(20) req; "
     "CLAFISC string(12); COFINS decimal(15,2) fmt(#,##0.00); "
     "COMISSAO decimal(15,2) fmt(##0.00); CST char(3); DESCRICAOECF string(30); "
     "DESCRICAOLONGA string(100); REFFABRICANTE string(50); "
     "PRCOMPRA decimal(15,6) fmt(#,##0.00); PRCUSTO decimal(15,6) fmt(#,##0.00); "
     "PRVENDA decimal(15,6) fmt(#,##0.00); CONSIGNADO char(1); VALIDADE string(10); "
     "PATHFOTO string(100); DTCADASTRO date; DATA_ALT timestamp; "
     "TAXA_PIS decimal(15,2) fmt(##0.00); TAXA_COFINS decimal(15,2) fmt(##0.00); "
     "TAXA_IPI decimal(15,2) fmt(##0.00); TAXA_ISSQN decimal(15,2) fmt(##0.00); "
     "TAXA_ICMS_ST decimal(15,2) fmt(##0.00); NCM_SH char(8); ID_PRODUTO_MARCA integer req; "
     "FOTO blob; FOTO_SIZE decimal(15,2) fmt(#,##0.00); SERVICO char(1); "
     "QTDECAIXA decimal(15,2) fmt(#,##0.00); ATIVO char(1); "
     "DESCONTO_VIP decimal(15,2) fmt(##0.00); MARK_UP decimal(15,2) fmt(#,##0.00); "
     "ID_UNIDADE_MEDIDA_ENTRADA integer; DESCONTO_COMERCIAL decimal(15,2) fmt(#,##0.00); "
     "VALOR_DESC_COMERCIAL_AVISTA decimal(15,2) fmt(#,##0.00); "
     "VALOR_DESC_COMERCIAL_APRAZO decimal(15,2) fmt(#,##0.00); "
     "PORCICMS decimal(15,2) req fmt(##0.00); NCM_SH_1 string(10) req; "
     "NCM_SH_DESCRICAO string(250); ESTOQUE decimal(15,2) req fmt(#,##0.00); "
     "ESTOQUEMIN decimal(15,2) fmt(#,##0.00); DTULTIMOBALANCO timestamp; "
     "ULTIMOBALANCO decimal(15,2) fmt(#,##0.00)",
     kProductsConsultaSomenteProduto},
    {"cdsFOTO", "PRODUTO", "dspFOTO", "sqlFOTO", kText, kKeyOnly,
     "ID integer req; FOTO blob",
     kProductsFOTOSelect},
    {"cdsTIPOPRODUTO", "TIPOPRODUTO", "dspTIPOPRODUTO", "sdsTIPOPRODUTO", kText | kBlobs, kKeyOnly,
     "ID integer req key; DESCRICAO string(50) req; DATA_ALT timestamp; "
     "MOSTRAR_NO_PDV char(1); ID_PLANO_CONTAS integer"},
    {"cdsProduto_Estacao", "PRODUTO_ESTACAO",
     "dspProduto_Estacao", "sdsProduto_Estacao", kText | kBlobs, kKeyOnly,
     "ID integer req; DESCRICAO string(60) req; DATA_ALT timestamp",
     "select * from PRODUTO_ESTACAO order by ID"},
    {"cdsProduto_Acompan", "PRODUTO_ACOMPAN",
     "dspProduto_Acompan", "sdsProduto_Acompan", kText, kAll,
     "ID_PRODUTO integer req key; QTDE_ACOMPAN integer; DATA_ALT timestamp; "
     "lookProduto string(100) lookup(DMClient.cdsProduto, ID_PRODUTO=ID, DESCRICAOLONGA)"},
    {"cdsProduto_Acompan_Item", "PRODUTO_ACOMPAN_ITEM",
     "dspProduto_Acompan_Item", "sdsProduto_Acomp_Item", kText, kAll,
     "ID_PRODUTO integer req key; ID_ACOMPAN integer req key; "
     "PR_VENDA decimal(15,6) fmt(#,##0.00); DATA_ALT timestamp; "
     "lookAcompanhamento string(100) lookup(DMClient.cdsProduto, ID_ACOMPAN=ID, DESCRICAOLONGA)"},
};
// clang-format on

// The server datasets of the second server module (the tables the second client module held).
const char *const kProductsSecondServer[] = {
    "sdsConsultaSomenteProduto", "sqlFOTO", "sdsTIPOPRODUTO", "sdsProduto_Estacao",
    "sdsProduto_Acompan", "sdsProduto_Acomp_Item",
};

// Datasets whose keys the code that fills them sets: a new row gets no generated key.
const char *const kProductsHandKeyed[] = {
    "cdsProdutoSubSetor", "cdsFOTO", "cdsProduto_Acompan", "cdsProduto_Acompan_Item",
};

// Datasets whose name does not lead to a generator (the search and lookup variants): a new row
// would fail on the missing generator, so it gets no generated key either.
const char *const kProductsWithoutGenerator[] = {
    "cdsProdutoSubSetorCons", "cdsProduto_SetorCad", "cdsProdForn",
    "cdsConsProdutoRes",      "cdsProdutoConsResumo", "cdsConsProduto",
    "cdsConsultaSomenteProduto",
};

} // namespace

// Order matters in this constructor: the declarations come first, because every later step asks
// for a dataset by name; the member pointers are filled next, because the calculated-field handler
// is hung on one of them; the client modules are joined last, with the finished list of datasets
// that take no generated key. A virtual call made from this body, unlike one made from the base
// class's constructor, already reaches this class's serverDataSet, so the datasets of the second
// server module can be told apart here.
ProductsData::ProductsData(QObject *parent) : DataModule(QStringLiteral("ProductsData"), parent)
{
    // Each entry ties four names together: the client dataset, its table, its provider and its
    // server dataset. The names do not follow from one another (cdsProdForn reads through
    // sdsProdutoFornecedor, cdsFOTO through sqlFOTO), so a change to one has to be made in the
    // entry and wherever that same name is used as a string. cdsConsProduto gives no table of its
    // own, as it borrows the provider dspAuxiliar.
    for (const DataSetDecl &decl : kProductsDataSets)
        declare(decl);
    // Both datasets must be declared by now. The link works because the sub-sector query takes
    // :IDSETOR and the sector's field list carries a dataset field named sdsProdutoSubSetor: on
    // sector 5 the nested rows are those of PRODUTOSUBSETOR with IDSETOR = 5. Renaming the key
    // column means changing the query, both field lists and this link together.
    // cdsProdutoSubSetorCons reads the same table but stays outside this link, so it can be
    // searched without moving the sector.
    dataSet(QStringLiteral("cdsProdutoSetor"))
        ->addNestedDetail(dataSet(QStringLiteral("cdsProdutoSubSetor")), QStringLiteral("IDSETOR"),
                          QStringLiteral("IDSETOR"));
    // The registry's product list shows its first screenful while the rest is read.
    dataSet(QStringLiteral("cdsProdutoConsResumo"))->setPacketRecords(100);
    // The counter reads a barcode into the full product row many times a minute: its look-up
    // keeps its statement prepared and its reading transaction between scans.
    dataSet(QStringLiteral("cdsConsProduto"))->setKeepPrepared(true);
// The macro makes the member and the lookup string from one word, so the two cannot drift apart:
// PRODUCTS_DATASET(cdsFOTO) becomes {&ProductsData::cdsFOTO, "cdsFOTO"}. The price is that a
// member must be spelled exactly like the first name of its declaration, capitals included; a
// renamed member therefore needs its declaration renamed too.
#define PRODUCTS_DATASET(name) {&ProductsData::name, #name}
    // There is one row for each of the seventeen declarations. cdsConsProdutoRes and
    // cdsTIPOPRODUTO are inherited from ProductLookups; a pointer to a base class's member
    // converts to one of the derived class, which lets them sit in the same table. A new dataset
    // needs its declaration, its member in the class and a row here: a member of this class left
    // out of the table keeps its initial nullptr and fails only when some method first uses it.
    const std::pair<ClientDataSet *ProductsData::*, const char *> members[] = {
        PRODUCTS_DATASET(cdsProdutoSetor),        PRODUCTS_DATASET(cdsProdutoSubSetor),
        PRODUCTS_DATASET(cdsProdutoSubSetorCons), PRODUCTS_DATASET(cdsProduto_SetorCad),
        PRODUCTS_DATASET(cdsProduto_Marca),       PRODUCTS_DATASET(cdsProdForn),
        PRODUCTS_DATASET(cdsConsProdutoRes),      PRODUCTS_DATASET(cdsProdutoConsResumo),
        PRODUCTS_DATASET(cdsPRODUTO_RATEIO_CUSTO), PRODUCTS_DATASET(cdsConsProduto),
        PRODUCTS_DATASET(cdsConsultaSomenteProduto), PRODUCTS_DATASET(cdsFOTO),
        PRODUCTS_DATASET(cdsTIPOPRODUTO),         PRODUCTS_DATASET(cdsProduto_Estacao),
        PRODUCTS_DATASET(cdsProduto_Acompan),     PRODUCTS_DATASET(cdsProduto_Acompan_Item),
        PRODUCTS_DATASET(cdsProduto_ncm_sh),
    };
#undef PRODUCTS_DATASET
    // The module's methods work through these members and not through names, so none of them may
    // run before this loop has finished. The names are plain ASCII, which fromLatin1 carries over
    // unchanged.
    for (const auto &[member, name] : members)
        this->*member = dataSet(QString::fromLatin1(name));

    // This has to follow the loop above, since cdsProdutoConsResumo is null until then. The lambda
    // keeps a bare this, so the dataset must not calculate rows after the module is gone. It
    // passes on the dataset it is handed, and the handler works on that one and not on the member.
    cdsProdutoConsResumo->onCalcFields = [this](ClientDataSet &ds) {
        cdsProdutoConsResumoCalcFields(ds);
    };

    // The list ends with eleven names, four set by hand and seven without a generator. The other
    // six of the seventeen datasets are left out of it: cdsProdutoSetor, cdsProduto_Marca,
    // cdsPRODUTO_RATEIO_CUSTO, cdsProduto_ncm_sh, cdsTIPOPRODUTO and cdsProduto_Estacao.
    QStringList noKey;
    // These are client dataset names, not table or server names. For cdsProduto_Acompan_Item, for
    // instance, the row's key is the product together with the side item, two keys that already
    // exist elsewhere, so a newly generated number would point at nothing.
    for (const char *name : kProductsHandKeyed)
        noKey << QString::fromLatin1(name);
    // Both arrays end up in the same list; they are kept apart only because the reasons differ.
    // What counts is the dataset's name and not its table: cdsProduto_SetorCad is listed here
    // although it reads PRODUTOSETOR, the table of cdsProdutoSetor, which is not listed. A new
    // search variant of an existing table belongs in this array.
    for (const char *name : kProductsWithoutGenerator)
        noKey << QString::fromLatin1(name);
    // Lookup fields point into the client modules (the suppliers, the product row), made
    // before this one.
    joinClientModules(noKey);
    // The invoicing module's DIFAL rules show the NCM codes of cdsProduto_ncm_sh.
    offerLookupTargets();
}

// The dataset members are plain pointers, so the default destructor deletes nothing through them;
// they are only shortcuts to datasets obtained by name, and must not be deleted by hand either.
ProductsData::~ProductsData() = default;

// This is the same text that cdsConsultaSomenteProduto is declared with, so the design query and
// the search that appends conditions to it cannot differ. A column added to or removed from the
// select must also be changed in that dataset's field list. The text ends in "where 1=1 ", so
// whatever is appended has to begin with "and" or with an "order by".
const char *const ProductsData::kConsultaSomenteProdutoSelect = kProductsConsultaSomenteProduto;

// Chooses which server module supplies a server dataset: the six names in kProductsSecondServer
// come from DMServer2, any other from the base class. The command text is passed on unchanged
// either way. DMServer2 is used without a check, so that module has to exist before one of its six
// names is asked for.
SqlDataSet *ProductsData::serverDataSet(const QString &name, const QString &commandText)
{
    // The array holds the server datasets' names, the fourth entry of a declaration, and these may
    // differ from the client side: cdsProduto_Acompan_Item is matched by "sdsProduto_Acomp_Item"
    // and cdsFOTO by "sqlFOTO". Listing a client name here would match nothing.
    for (const char *second : kProductsSecondServer) {
        // The comparison is exact and respects capitals. A misspelled entry raises no error here:
        // the name simply falls through to the base class, and the dataset is then looked for in
        // the wrong place.
        if (name == QLatin1String(second))
            return DMServer2->dataSet(name, commandText);
    }
    // Names such as sdsProdutoSetor and the shared sdsAuxiliar take this way. A new declaration
    // does so too unless its server dataset is added to the array, so the default needs no entry.
    return DataModule::serverDataSet(name, commandText);
}

// --- calculated fields ---------------------------------------------------------------------------

void ProductsData::cdsProdutoConsResumoCalcFields(ClientDataSet &DataSet)
{
    // The same margin as the product row's.
    const CalcRow r(DataSet);
    // The sale price goes in first and the cost second; swapping them gives a different figure
    // without any error. xMarkup is declared as a calculated field and is not in the select,
    // whereas PRVENDA and PRCUSTO are read from the row itself, so both have to stay in
    // kProductsProdutoConsResumoSelect and in the dataset's field list for as long as this handler
    // uses them.
    r.set("xMarkup", margin(r.num("PRVENDA"), r.num("PRCUSTO")));
}

// --- the accessor --------------------------------------------------------------------------------

ProductsData &productsData()
{
    // The module is found by its name, so this string must stay equal to the one the constructor
    // hands to DataModule. The caller gets a reference to the shared module and not a copy: a
    // search run through it replaces the rows that other callers see in the same dataset.
    return areaDataModule<ProductsData>(QStringLiteral("ProductsData"));
}
