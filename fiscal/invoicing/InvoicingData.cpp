// The invoicing module's frame and its fiscal services: the correction letters of a sale or a
// nota, the approximate tax burden of their items, the CFOP check and the cost breakdown of an
// entry nota's products.
#include "fiscal/invoicing/InvoicingData.h"

#include "data/ClientSession.h"
#include "data/DMServer2.h"
#include "data/ServerConnections.h"
#include "platform/Format.h"
#include "platform/data/SqlConnection.h"

#include <QHash>

namespace {

using namespace DeclShorthands;

// clang-format off
const DataSetDecl kInvoicingDataSets[] = {
    {"cdsCupomFiscalCCE", "CUPOMFISCAL_CCE", "dspCupomFiscalCCE", "sdsCupomFiscalCCE", kText, kAll,
     "IDCUPOM integer req; ID_EMPRESA integer req; NUMERO integer req; "
     "CARTA_CORRECAO string(500)"},
    {"cdsNotaFiscalCCE", "NOTAFISCAL_CCE", "dspNotaFiscalCCE", "sdsNotaFiscalCCe", kText, kAll,
     "ID_NOTA integer req; ID_EMPRESA integer req; NUMERO integer req; "
     "CARTA_CORRECAO string(500)"},
    {"cdsNotaFiscal_Item_Difal", "NOTAFISCAL_ITEM_DIFAL",
     "dspNotaFiscal_Item_Difal", "sdsNotaFiscal_Item_Difal", kText, kAll,
     "ID integer req; IDNOTAITEM integer req; IDNOTA integer req; ID_PRODUTO integer req; "
     "ALIQUOTA_FCP decimal(15,2) fmt(##0.00); ALIQUOTA_ICMS_DEST decimal(15,2) fmt(##0.00); "
     "ALIQUOTA_ICMS_INTER decimal(15,2) fmt(##0.00); "
     "ALIQUOTA_ICMS_PART decimal(15,2) fmt(##0.00); VALOR_FCP decimal(15,2) fmt(#,##0.00); "
     "VALOR_ICMS_DEST decimal(15,2) fmt(#,##0.00); "
     "VALOR_ICMS_REMET decimal(15,2) fmt(#,##0.00); ICMS_BC decimal(15,2) fmt(#,##0.00); "
     "lookProduto string(100) lookup(DMClient.cdsProduto, ID_PRODUTO=ID, DESCRICAOLONGA)"},
    {"cdsCupomItem_Difal", "CUPOMITEM_DIFAL",
     "dspCupomItem_Difal", "sdsCupomItem_Difal", kText, kAll,
     "ID integer req key; IDCUPOMITEM integer req key; IDCUPOM integer req key; "
     "ID_EMPRESA integer req key; ID_PRODUTO integer req; "
     "ALIQUOTA_FCP decimal(15,2) fmt(##0.00); ALIQUOTA_ICMS_DEST decimal(15,2) fmt(##0.00); "
     "ALIQUOTA_ICMS_INTER decimal(15,2) fmt(##0.00); "
     "ALIQUOTA_ICMS_PART decimal(15,2) fmt(##0.00); VALOR_FCP decimal(15,2) fmt(#,##0.00); "
     "VALOR_ICMS_DEST decimal(15,2) fmt(#,##0.00); "
     "VALOR_ICMS_REMET decimal(15,2) fmt(#,##0.00); ICMS_BC decimal(15,2) fmt(#,##0.00); "
     "lookProduto string(100) lookup(DMClient.cdsProduto, ID_PRODUTO=ID, DESCRICAOLONGA)"},
    {"cdsTRIB_DIFAL_ORI_DES", "TRIB_DIFAL_ORI_DES",
     "dspTRIB_DIFAL_ORI_DES", "sdsTRIB_DIFAL_ORI_DES", kText, kAll,
     "ID_UF_ORIGEM integer req; ID_UF_DESTINO integer req; "
     "ALIQUOTA_INTERNA decimal(15,2) fmt(##0.00); "
     "ALIQUOTA_INTERESTADUAL decimal(15,2) fmt(##0.00); "
     "xUF_Origem string(50) lookup(cdsUF, ID_UF_ORIGEM=ID, ESTADO); "
     "xUF_Destino string(50) lookup(cdsUF, ID_UF_DESTINO=ID, ESTADO)"},
    {"cdsTrib_Difal_FCP", "TRIB_DIFAL_FCP", "dspTrib_Difal_FCP", "sdsTrib_Difal_FCP", kText, kAll,
     "ID integer req; ID_NCM_SH integer req; ID_UF integer req; "
     "ALIQUOTA_FCP decimal(15,2) fmt(##0.00); "
     "lookNCM string(50) lookup(ProductsData.cdsProduto_ncm_sh, ID_NCM_SH=ID, NCM_SH); "
     "lookUF string(50) lookup(cdsUF, ID_UF=ID, ESTADO)"},
    // The fiscal file archive, on the archive database's connection.
    {"cdsArquivosNFe", "ARQUIVOSNFE", "dsArquivosNFe", "sdsArquivosNFe", kText, kAll,
     "ID integer req; ID_EMPRESA integer req; ID_SUBEMPRESA integer req; DATANFE date; "
     "NUMNFE integer; SERIE integer; ARQUIVO blob"},
};
// clang-format on

// Datasets whose keys the code that fills them sets (a letter is keyed by its document and its
// number): a new row gets no generated key.
const char *const kInvoicingHandKeyed[] = {"cdsCupomFiscalCCE", "cdsNotaFiscalCCE",
                                           "cdsNotaFiscal_Referenciada",
                                           "cdsCupomFiscal_Referenciado", "cdsNotaFiscalItem",
                                           "cdsItemDePara"};

// Datasets whose name does not lead to a generator (the DIFAL rates are keyed by their two
// states; the queries and report variants; the archive, whose database gives its rows their
// keys): a new row gets no generated key either.
const char *const kInvoicingWithoutGenerator[] = {"cdsTRIB_DIFAL_ORI_DES", "cdsArquivosNFe",
                                                  "cdsLotesNFe",
                                                  "cdsConsNotaFiscal_Ref",
                                                  "cdsConsCupomFiscal_Ref",
                                                  "cdsConsNF_Triangulo",
                                                  "cdsNotaFiscalRel",
                                                  "cdsNotaFiscalRel_Resumido",
                                                  "cdsNotaFiscalItemRel"};

// The server datasets of the second server module.
const char *const kInvoicingSecondServer[] = {
    "sdsNotaFiscal_Item_Difal", "sdsCupomItem_Difal", "sdsTRIB_DIFAL_ORI_DES", "sdsTrib_Difal_FCP",
    "sdsSequencial_Nfe", "sdsLoteNFe", "sdsNotaFiscal_Referenciada", "sdsConsNotaFiscal_Ref",
    "sdsCUPOMFISCAL_REFERENCIADO", "sdsConsCupomFiscal_Ref", "sdsNotaFiscal_Triangulo",
    "sdsConsNF_Triangulo",
};

} // namespace

// The order counts: a dataset is declared before its pointer is fetched by name, and the client
// modules are joined last, when the datasets with lookup fields exist.
InvoicingData::InvoicingData(QObject *parent) : DataModule(QStringLiteral("InvoicingData"), parent)
{
    for (const DataSetDecl &decl : kInvoicingDataSets)
        declare(decl);
    // The names must match those in the declaration table exactly, since the text is the only link
    // between a declaration and its member.
    cdsCupomFiscalCCE = dataSet(QStringLiteral("cdsCupomFiscalCCE"));
    cdsNotaFiscalCCE = dataSet(QStringLiteral("cdsNotaFiscalCCE"));
    cdsNotaFiscal_Item_Difal = dataSet(QStringLiteral("cdsNotaFiscal_Item_Difal"));
    cdsCupomItem_Difal = dataSet(QStringLiteral("cdsCupomItem_Difal"));
    cdsTRIB_DIFAL_ORI_DES = dataSet(QStringLiteral("cdsTRIB_DIFAL_ORI_DES"));
    cdsTrib_Difal_FCP = dataSet(QStringLiteral("cdsTrib_Difal_FCP"));
    cdsArquivosNFe = dataSet(QStringLiteral("cdsArquivosNFe"));
    declareReferenceDataSets();
    declareNotaDataSets();
    // Both lists end up in one, because joinClientModules treats them alike: their new rows get no
    // generated key. The names also cover datasets that are not in the table above.
    QStringList noKey;
    for (const char *name : kInvoicingHandKeyed)
        noKey << QString::fromLatin1(name);
    for (const char *name : kInvoicingWithoutGenerator)
        noKey << QString::fromLatin1(name);
    // Lookup fields point into the client modules (products, NCM codes, states and payment
    // types).
    joinClientModules(noKey);
}

InvoicingData::~InvoicingData() = default;

// Decides which server module supplies a dataset. "sdsCupomItem_Difal" is in the list and comes
// from DMServer2; "sdsCupomFiscalCCE" is not and goes to the base class. The comparison is exact,
// upper and lower case included, so a new dataset of the second module has to be listed with the
// very spelling used in its declaration.
SqlDataSet *InvoicingData::serverDataSet(const QString &name, const QString &commandText)
{
    for (const char *second : kInvoicingSecondServer) {
        if (name == QLatin1String(second))
            return DMServer2->dataSet(name, commandText);
    }
    return DataModule::serverDataSet(name, commandText);
}

// Supplies the item query for somarTributosAproximados, which reads the columns by position:
// product, CST, price, quantity, surcharge, discount. A sale is identified by its number together
// with the company, so the session's company is bound too.
bool InvoicingData::CalculaIBPT_Cupom(int iIDCupom, double &dNacional_Federal,
                                      double &dImportado_Federal, double &dEstadual,
                                      double &dMunicipal, QString &sVersao)
{
    // Per item the value is price times quantity plus its surcharge minus its discount.
    return somarTributosAproximados(
        QStringLiteral("select ID_PRODUTO, CST, PRECO, QUANTIDADE, VALORACRESCIMO, VALORDESCONTO from "
                       "CUPOMITEM where IDCUPOM = :pa0 and ID_EMPRESA = :pa1 order by ID"),
        {iIDCupom, clientSession().idEmpresa_DM}, QStringLiteral("Cupom Item Tributo IBPT"),
        dNacional_Federal, dImportado_Federal, dEstadual, dMunicipal, sVersao);
}

// Leaves the letters of one sale in cdsCupomFiscalCCE, taking the place of the selection made
// before. The company is the caller's argument here, not the session's.
bool InvoicingData::SelecionaCartaCorrecaoNFe(int nIDCupom, int nIDEmpresa)
{
    return openSelection(cdsCupomFiscalCCE,
                         QStringLiteral(" select * from CUPOMFISCAL_CCE where idcupom = :pa0 and "
                                        " id_empresa = :pa1 "),
                         {nIDCupom, nIDEmpresa}, QStringLiteral("Carta de correção"));
}

// Looks the code up as the key of the CFOP table. The text is bound as it comes, so trimming or
// removing punctuation is up to the caller.
bool InvoicingData::VerificarCFOPExite(const QString &sCFOP)
{
    return selectExists(clientSession().sds_Con_2Camadas,
                        QStringLiteral(" Select * FROM CFOP  WHERE ID = :pa0"), {sCFOP},
                        QStringLiteral("Verifica se existe a CFOP..."));
}

// The counterpart of SelecionaCartaCorrecaoNFe for a nota, filling cdsNotaFiscalCCE.
bool InvoicingData::SelecionaCartaCorrecaoNotaNFe(int nIDNota, int nIDEmpresa)
{
    return openSelection(cdsNotaFiscalCCE,
                         QStringLiteral(" select * from NOTAFISCAL_CCE where ID_NOTA = :pa0 and "
                                        " id_empresa = :pa1 "),
                         {nIDNota, nIDEmpresa}, QStringLiteral("Carta de correção"));
}

// The highest letter number of the nota: with letters 1 and 2 the result is 2, and without letters
// coalesce makes it 0. Nothing is reserved by asking, so the number counts as used only once a
// letter with it is stored.
int InvoicingData::SelecionaMaxCartaCorrecaoNotaNFe(int nIDNota, int nIDEmpresa)
{
    return selectValue(clientSession().sds_Con_2Camadas,
                       QStringLiteral(" select coalesce( max(numero),0) as maximo  from "
                                      "NOTAFISCAL_CCE where ID_NOTA = :pa0 and  id_empresa = :pa1 "),
                       {nIDNota, nIDEmpresa}, QStringLiteral("MAXIMO"),
                       QStringLiteral("Max Carta de correção"))
        .toInt();
}

// Works like SelecionaMaxCartaCorrecaoNotaNFe, on the letters of a sale. The name MAXIMO passed
// below has to match the alias in the statement.
int InvoicingData::SelecionaMaxCartaCorrecaoNFe(int nIDCupom, int nIDEmpresa)
{
    return selectValue(clientSession().sds_Con_2Camadas,
                       QStringLiteral(" select coalesce( max(numero),0) as maximo  from "
                                      "CUPOMFISCAL_CCE where idcupom = :pa0 and  id_empresa = :pa1 "),
                       {nIDCupom, nIDEmpresa}, QStringLiteral("MAXIMO"),
                       QStringLiteral("Max Carta de correção"))
        .toInt();
}

// Writes the text into the nota's own row, apart from the numbered letters in NOTAFISCAL_CCE. The
// column holds one text, so each call replaces the one before. The company comes from the session,
// so the id of another company's nota matches no row.
bool InvoicingData::CartadeCorrecaoNFESaida(int iID, const QString &sTexto)
{
    return runStatement(QStringLiteral(" update notafiscal set carta_correcao = :pa0 where "
                                       "id_empresa = :pa1 and id = :pa2 "),
                        {sTexto, clientSession().idEmpresa_DM, iID},
                        QStringLiteral("Auxiliar Carta de Correção Saída"));
}

// The same for a sale: the text goes into the CUPOMFISCAL row, found by idcupom and the session's
// company, and not into CUPOMFISCAL_CCE.
bool InvoicingData::CartadeCorrecaoNFE(int iIDCupom, const QString &sTexto)
{
    return runStatement(QStringLiteral(" update cupomfiscal set carta_correcao = :pa0 where "
                                       "id_empresa = :pa1 and idcupom = :pa2 "),
                        {sTexto, clientSession().idEmpresa_DM, iIDCupom},
                        QStringLiteral("Auxiliar Carta de Correção"));
}

// Uses the nota's column names but the same six positions as the sale's query, which is what lets
// both share one calculation. The nota is found by its id alone, without the company.
bool InvoicingData::CalculaIBPT_NotaFiscal(int iIDNota, double &dNacional_Federal,
                                           double &dImportado_Federal, double &dEstadual,
                                           double &dMunicipal, QString &sVersao)
{
    return somarTributosAproximados(
        QStringLiteral("select ID_PRODUTO, CST, VALOR_UNITARIO, QUANTIDADE, VALOR_ACRESCIMO, "
                       "VALOR_DESCONTO from NOTAFISCAL_ITEM where ID_NOTAFISCAL = :pa0 order by ID"),
        {iIDNota}, QStringLiteral("Nota Fiscal Item Tributo IBPT"), dNacional_Federal,
        dImportado_Federal, dEstadual, dMunicipal, sVersao);
}

// Adds up the approximate taxes of the items that the given query returns. The result is true when
// at least one item had rates. Without such an item the call gives false and still writes the
// outputs, with an empty version; after a database error it gives false and leaves them untouched.
// A caller that uses the amounts should look at the result first.
bool InvoicingData::somarTributosAproximados(const QString &itens, const QVariantList &params,
                                             const QString &titulo, double &dNacional_Federal,
                                             double &dImportado_Federal, double &dEstadual,
                                             double &dMunicipal, QString &sVersao)
{
    // Worked out here, not by the engine: its decimals would overflow on price times quantity
    // times rate from sales of a few thousand.
    TributosAproximados soma;
    QString versao;
    bool algum = false;
    try {
        // Rates are kept per product for the length of this call, so a product sold on ten lines
        // is looked up once. A product without rates is remembered as well and not asked for
        // again.
        QHash<int, AliquotasIBPT> aliquotas;
        auto q = serverConnections().Conexao->query(itens, params);
        while (q.next()) {
            const int produto = q.value(0).toInt();
            if (!aliquotas.contains(produto))
                aliquotas.insert(produto, AliquotasIBPTProduto(produto));
            // The reference holds until the next insert into the hash, which can come only in a
            // later pass of the loop.
            const AliquotasIBPT &a = aliquotas[produto];
            // An item without rates is left out altogether, so the totals may cover only part of
            // the document.
            if (!a.encontradas)
                continue;
            // Price 10.00, quantity 3, surcharge 2.00 and discount 1.00 give 10 * 3 + 2 - 1 =
            // 31.00. Surcharge and discount belong to the whole line and are not multiplied by the
            // quantity.
            const double valor = q.value(2).toDouble() * q.value(3).toDouble() + q.value(4).toDouble()
                                 - q.value(5).toDouble();
            const TributosAproximados t = a.doItem(q.value(1).toString(), valor);
            soma.nacionalFederal += t.nacionalFederal;
            soma.importadoFederal += t.importadoFederal;
            soma.estadual += t.estadual;
            soma.municipal += t.municipal;
            // The version is that of the first item with rates; later items do not change it, even
            // when their own version differs.
            if (!algum)
                versao = a.versao;
            algum = true;
        }
    } catch (const Error &e) {
        // Catches errors of the item query and of the rate lookups alike. The sums gathered so far
        // are dropped, since the outputs are written only after the loop.
        reportSqlError(titulo, e.message());
        return false;
    }
    sVersao = versao;
    // Rounded once, after adding: two items of 0.004 each make 0.008 and so 0.01, where rounding
    // item by item would give 0.00.
    dNacional_Federal = Format::roundHalfAway(soma.nacionalFederal, 2);
    dImportado_Federal = Format::roundHalfAway(soma.importadoFederal, 2);
    dEstadual = Format::roundHalfAway(soma.estadual, 2);
    dMunicipal = Format::roundHalfAway(soma.municipal, 2);
    return algum;
}

// The first character of the CST tells the origin: "160" starts with 1 and counts as foreign,
// "060" does not. Blanks around the code are ignored, and an empty code counts as not foreign.
bool InvoicingData::OrigemEstrangeira(const QString &cst)
{
    const QString origem = cst.trimmed().left(1);
    return origem == QLatin1String("1") || origem == QLatin1String("2") || origem == QLatin1String("6")
           || origem == QLatin1String("7");
}

// Applies percentage rates to an item's value. Only one of the two federal parts is filled, chosen
// by the origin in the CST, while the state and municipal parts apply to both origins. For a value
// of 200.00, a national federal rate of 13.45 gives 200 * 13.45 / 100 = 26.90. Nothing is rounded
// here, because the caller rounds the sum.
InvoicingData::TributosAproximados InvoicingData::AliquotasIBPT::doItem(const QString &cst,
                                                                        double valor) const
{
    TributosAproximados t;
    // Checked here too, so that a caller may skip the test that somarTributosAproximados makes for
    // itself.
    if (!encontradas)
        return t;
    if (OrigemEstrangeira(cst))
        t.importadoFederal = valor * importadoFederal / 100;
    else
        t.nacionalFederal = valor * nacionalFederal / 100;
    t.estadual = valor * estadual / 100;
    t.municipal = valor * municipal / 100;
    return t;
}

// Follows the product to its NCM row and from there to the IBPT table. The joins are inner ones,
// so a product without an NCM, or an NCM without a linked IBPT row, gives no rates. Database
// errors are not caught here; they reach the caller, and somarTributosAproximados reports them.
InvoicingData::AliquotasIBPT InvoicingData::AliquotasIBPTProduto(int idProduto)
{
    AliquotasIBPT a;
    // One NCM link can lead to several rows that differ in EX or TABELA; the ordering makes the
    // choice of the first one repeatable.
    auto q = serverConnections().Conexao->query(
        QStringLiteral("select first 1 I.VERSAO, I.NACIONAL_FEDERAL, I.IMPORTADO_FEDERAL, I.ESTADUAL, "
                       "I.MUNICIPAL from PRODUTO P join PRODUTO_NCM_SH N on N.ID = P.ID_NCM_SH join "
                       "FISCO_IBPT I on I.ID = N.ID_FISCO_IBPT where P.ID = :pa0 order by I.EX, I.TABELA"),
        {idProduto});
    if (!q.next())
        return a;
    // Set only when a row was read; this flag, and not a rate of zero, is what tells that a
    // product has no rates.
    a.encontradas = true;
    a.versao = q.value(0).toString().trimmed();
    a.nacionalFederal = q.value(1).toDouble();
    a.importadoFederal = q.value(2).toDouble();
    a.estadual = q.value(3).toDouble();
    a.municipal = q.value(4).toDouble();
    return a;
}

// Adds one cost row for a product of a nota. It does not look for an existing row, so calling it
// again for the same pair sends another insert.
bool InvoicingData::InserirRateioProduto(int iIDNotaFiscal, int iIDProduto, const QString &sNumero,
                                     const QString &sSerie, const QDate &DataEmissao,
                                     double fVL_Unit, double fVl_Despesas, double fVL_IPI,
                                     double fVL_ICMS, double fVL_Frete, double fVL_Custo,
                                     double fVL_ICMS_ST, double fVL_DescGlobal, double fVL_DescItem)
{
    // Columns, placeholders and values match by position, fourteen of each. Nine of the values are
    // neighbouring doubles, so the compiler would not notice two of them swapped; a new column has
    // to be added at the same place in all three lists.
    return runStatement(
        QStringLiteral(" insert into PRODUTO_RATEIO_CUSTO (ID_NOTAFISCAL, ID_PRODUTO, NUMERO, SERIE, "
                       "DT_EMISSAO, VL_UNITARIO, VL_DESPESAS, VL_IPI, VL_ICMS, VL_FFRETE, VL_CUSTO, "
                       "VL_ICMS_ST, VL_DESCGLOBAL, VL_DESCITEM) values (:pa0, :pa1, :pa2, :pa3, "
                       ":pa4, :pa5, :pa6, :pa7, :pa8, :pa9, :pa10, :pa11, :pa12, :pa13)"),
        {iIDNotaFiscal, iIDProduto, sNumero, sSerie, DataEmissao, fVL_Unit,
         fVl_Despesas, fVL_IPI, fVL_ICMS, fVL_Frete, fVL_Custo, fVL_ICMS_ST, fVL_DescGlobal,
         fVL_DescItem},
        QStringLiteral("Criar - Produto Rateio"));
}

// --- interstate tax difference ------------------------------------------------------------------

bool InvoicingData::LocalizaDifalOrigemDestino(const QString &pSqlCompl)
{
    // The extra text is appended to the statement, and "where 1=1" lets it begin with "and": " and
    // t.ID_UF_ORIGEM = 1" narrows the list, an empty text selects the whole table. No parameters
    // are bound, so the text has to carry its values itself.
    return openSelection(cdsTRIB_DIFAL_ORI_DES,
                         QStringLiteral(" select *  from TRIB_DIFAL_ORI_DES t  where 1=1 ") +
                             pSqlCompl,
                         {}, QStringLiteral("Localiza Difal Origem Destino"));
}

// Selects the rates for one direction: from state 1 to state 2 is a different row than from 2 to
// 1. It fills the same dataset as LocalizaDifalOrigemDestino, so either call replaces what the
// other had selected.
bool InvoicingData::LocalizaDifalUFOrigem_Destino(int nID_UF_Origem, int nID_UF_Destino)
{
    return openSelection(cdsTRIB_DIFAL_ORI_DES,
                         QStringLiteral("select * from TRIB_DIFAL_ORI_DES t "
                                        "where t.id_uf_origem = :pa0 and t.id_uf_destino = :pa1 "),
                         {nID_UF_Origem, nID_UF_Destino},
                         QStringLiteral("Localiza Difal Origem Destino"));
}

// Takes its extra condition in the same way as LocalizaDifalOrigemDestino, here with the alias t
// standing for TRIB_DIFAL_FCP.
bool InvoicingData::LocalizaDifalFCP(const QString &pSqlCompl)
{
    return openSelection(cdsTrib_Difal_FCP,
                         QStringLiteral(" select *  from TRIB_DIFAL_FCP t  where 1=1 ") + pSqlCompl,
                         {}, QStringLiteral("Localiza Difal Origem Destino"));
}

// Expects the ids of the NCM row and of the state, not the NCM code or the state's letters. The
// result lands in cdsTrib_Difal_FCP, which LocalizaDifalFCP fills too.
bool InvoicingData::LocalizaDifalFCPNCM(int nID_NCM, int nID_UF)
{
    return openSelection(cdsTrib_Difal_FCP,
                         QStringLiteral(" select *  from Trib_Difal_FCP t "
                                        " where t.ID_NCM_SH = :pa0 and t.ID_UF = :pa1 "),
                         {nID_NCM, nID_UF}, QStringLiteral("Localiza Difal Origem Destino"));
}

// Reads a single rate without opening cdsTrib_Difal_FCP, so a selection held there stays in place.
// The product leads to its NCM, and the state is found by its letters instead of its id.
double InvoicingData::AliquotaFCPProduto(int idProduto, const QString &uf)
{
    // The state is trimmed and put in upper case before it is compared, so " sp " finds "SP". A
    // null rate converts to 0, the same as a stored rate of zero.
    return selectValue(clientSession().sds_Con_2Camadas,
                       QStringLiteral(" select first 1 t.ALIQUOTA_FCP from TRIB_DIFAL_FCP t"
                                      " join PRODUTO p on p.ID_NCM_SH = t.ID_NCM_SH"
                                      " join UF u on u.ID = t.ID_UF"
                                      " where p.ID = :pa0 and u.UF_ESTADO = :pa1"),
                       {idProduto, uf.trimmed().toUpper()}, QStringLiteral("ALIQUOTA_FCP"),
                       QStringLiteral("Alíquota FCP do Produto"))
        .toDouble();
}

// Takes the company along with the sale, in line with the key of CUPOMITEM_DIFAL, which includes
// ID_EMPRESA.
bool InvoicingData::SelecionaCupomItemDifal(int nIDCupom, int nID_Empresa)
{
    return openSelection(cdsCupomItem_Difal,
                         QStringLiteral(" select *  from cupomitem_difal cd "
                                        " where cd.idcupom = :pa0 and cd.id_empresa = :pa1 "),
                         {nIDCupom, nID_Empresa}, QStringLiteral("Localiza Cupom Item Difal"));
}

// The id of the nota is enough here: NOTAFISCAL_ITEM_DIFAL is declared above without a company
// field.
bool InvoicingData::SelecionaNotaItemDifal(int nIDNota)
{
    return openSelection(
        cdsNotaFiscal_Item_Difal,
        QStringLiteral(" select *  from NOTAFISCAL_ITEM_DIFAL ni  where ni.IDNOTA = :pa0  "),
        {nIDNota}, QStringLiteral("Localiza Nota Item Difal"));
}

// --- the accessor --------------------------------------------------------------------------------

InvoicingData &invoicingData()
{
    // The name is the same one the constructor hands to DataModule, and the two should be changed
    // together.
    return areaDataModule<InvoicingData>(QStringLiteral("InvoicingData"));
}
