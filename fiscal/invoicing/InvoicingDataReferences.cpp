// The invoicing module's NF-e numbers registry, the documents a nota or a sale refers to, the
// invoices of a triangular operation and the period's sales and exit invoices (NF-e batches).
#include "fiscal/invoicing/InvoicingData.h"

#include "data/ClientSession.h"
#include "data/DMServer2.h"

namespace {

using namespace DeclShorthands;

// Validated sales to customers and exit invoices together, by number.
const char *const kInvoicingLotesNFeSelect =
    "select CF.IDCUPOM as ID, CF.NUMERO, CF.SERIE, C.NOME, CF.DATA as DATA_NF, CF.ID_CFOP as"
    " CFOP, CF.TOTALBRUTO, CF.TOTALLIQUIDO, 'Venda Cliente' as TIPO from CUPOMFISCAL CF inner"
    " join CLIENTE C on C.ID = CF.ID_CLIENTE and C.ID_EMPRESA = CF.ID_EMPRESA where CF.VALIDADO"
    " = 'S' and CF.TIPO_OPERACAO = 'C' union select NF.ID, NF.NUMERO, NF.SERIE, F.NOMEFANTASIA,"
    " NF.DATA_EMISSAO, NF.ID_CFOP, NF.VALOR_TOTAL_PRODUTOS, NF.VALOR_TOTAL_NOTA, 'Nota Saída'"
    " from NOTAFISCAL NF inner join FORNECEDOR F on F.ID = NF.ID_FORNECEDOR where"
    " NF.TIPO_OPERACAO = 'S' and NF.STATUS_NOTA = 'V' order by 2 ";

// The invoices an invoice refers to, with their access key, model, supplier's state, year-month
// (AAMM), CNPJ, number and series.
const char *const kInvoicingConsNotaFiscalRefSelect =
    "select NFR.ID_NOTA, NFR.ID_NOTA_REF, (NF.CHAVE_ACESSO || '-' || NF.DIGITO_CHAVE_ACESSO) as"
    " CHAVE_ACESSO, NF.MODELO_NF, F.UF, (right('00' || extract(year from NF.DATA_EMISSAO), 2) ||"
    " right('00' || extract(month from NF.DATA_EMISSAO), 2)) as MESANO, F.CNPJ, NF.NUMERO,"
    " NF.SERIE from NOTAFISCAL_REFERENCIADA NFR inner join NOTAFISCAL NF on NF.ID ="
    " NFR.ID_NOTA_REF and NF.ID_EMPRESA = NFR.ID_EMPRESA inner join FORNECEDOR F on F.ID ="
    " NF.ID_FORNECEDOR inner join MUNICIPIO M on M.ID = F.ID_MUNICIPIO where 1=1 ";

// The sales a sale refers to, as the invoice references above.
const char *const kInvoicingConsCupomFiscalRefSelect =
    "select CFR.ID_CUPOM, CFR.ID_CUPOM_REF, (CF.CHAVE_ACESSO || '-' || CF.DIGITO_CHAVE_ACESSO)"
    " as CHAVE_ACESSO, 1 as MODELO_NF, C.UF, (right('00' || extract(year from CF.DATA), 2) ||"
    " right('00' || extract(month from CF.DATA), 2)) as MESANO, C.CNPJ, CF.NUMERO, CF.SERIE from"
    " CUPOMFISCAL_REFERENCIADO CFR inner join CUPOMFISCAL CF on CF.IDCUPOM = CFR.ID_CUPOM_REF"
    " and CF.ID_EMPRESA = CFR.ID_EMPRESA inner join CLIENTE C on C.ID = CF.ID_CLIENTE and"
    " C.ID_EMPRESA = CF.ID_EMPRESA inner join MUNICIPIO M on M.ID = C.ID_MUNICIPIO where 1=1 ";

// The invoices of a triangular operation; the invoice's own key comes as ID_NOTAFISCAL_1.
const char *const kInvoicingConsNFTrianguloSelect =
    "select NFT.*, NF.ID as ID_NOTAFISCAL_1, NF.NUMERO, NF.SERIE from NOTAFISCAL_TRIANGULO NFT,"
    " NOTAFISCAL NF where NFT.ID_NOTAFISCAL = NF.ID and NFT.ID_EMPRESA = NF.ID_EMPRESA ";

// clang-format off
const DataSetDecl kInvoicingReferenceDataSets[] = {
    {"cdsSequencial_NFe", "SEQUENCIAL_NFE", "dspSequencial_Nfe", "sdsSequencial_Nfe", kText, kAll,
     "ID integer req key; NUM_NOTA string(9); SERIE string(3); ID_EMPRESA integer; MODELO smallint"},
    {"cdsLotesNFe", "CUPOMFISCAL", "dspLotesNFe", "sdsLoteNFe", kText, kAll,
     "ID integer req; NUMERO string(9); SERIE string(3); NOME string(50); DATA_NF date req; "
     "CFOP string(8) req; TOTALBRUTO decimal(15,4) fmt(#,##0.00); "
     "TOTALLIQUIDO decimal(15,4) fmt(#,##0.00); TIPO char(13) req; xCheck string(1) internal",
     kInvoicingLotesNFeSelect},
    {"cdsNotaFiscal_Referenciada", "NOTAFISCAL_REFERENCIADA",
     "dspNotaFiscal_Referenciada", "sdsNotaFiscal_Referenciada", kText, kAll,
     "ID_NOTA integer req key; ID_NOTA_REF integer req key; ID_EMPRESA integer"},
    {"cdsConsNotaFiscal_Ref", "NOTAFISCAL_REFERENCIADA",
     "dspConsNotaFiscal_Ref", "sdsConsNotaFiscal_Ref", kText, kAll,
     "ID_NOTA integer req; ID_NOTA_REF integer req; CHAVE_ACESSO string(46); "
     "MODELO_NF integer; UF char(2); MESANO string(16) req; CNPJ string(18); NUMERO string(9); "
     "SERIE char(3)",
     kInvoicingConsNotaFiscalRefSelect},
    {"cdsCupomFiscal_Referenciado", "CUPOMFISCAL_REFERENCIADO",
     "dspCupomFiscal_Referenciado", "sdsCUPOMFISCAL_REFERENCIADO", kText, kAll,
     "ID_CUPOM integer req; ID_CUPOM_REF integer req; ID_EMPRESA integer"},
    {"cdsConsCupomFiscal_Ref", "CUPOMFISCAL_REFERENCIADO",
     "dspConsCupomFiscal_Ref", "sdsConsCupomFiscal_Ref", kText, kAll,
     "ID_CUPOM integer req; ID_CUPOM_REF integer req; CHAVE_ACESSO string(46); "
     "MODELO_NF integer; UF char(2); MESANO string(16) req; CNPJ string(18); NUMERO string(9); "
     "SERIE string(3)",
     kInvoicingConsCupomFiscalRefSelect},
    {"cdsNotaFiscal_Triangulo", "NOTAFISCAL_TRIANGULO",
     "dspNotaFiscal_Triangulo", "sdsNotaFiscal_Triangulo", kText | kBlobs, kAll,
     "ID integer req key; ID_NOTAFISCAL integer req; ID_EMPRESA integer req; "
     "ID_CUPOMFISCAL integer req"},
    {"cdsConsNF_Triangulo", "NOTAFISCAL_TRIANGULO",
     "dspConsNF_Triangulo", "sdsConsNF_Triangulo", kText | kBlobs, kAll,
     "ID integer req; ID_NOTAFISCAL integer req; ID_EMPRESA integer req; NUMERO string(9); "
     "SERIE char(3); ID_CUPOMFISCAL integer req; ID_NOTAFISCAL_1 integer req",
     kInvoicingConsNFTrianguloSelect},
};
// clang-format on

} // namespace

// Declares the datasets of the table above and then keeps a pointer to each. The selections below
// use these pointers directly, so this must run before any of them. A new dataset needs an entry
// in the table, a member and a lookup here.
void InvoicingData::declareReferenceDataSets()
{
    // Declaring comes first because the lookups below ask for the datasets by name; each name must
    // be spelled as in the table.
    for (const DataSetDecl &decl : kInvoicingReferenceDataSets)
        declare(decl);
    cdsSequencial_NFe = dataSet(QStringLiteral("cdsSequencial_NFe"));
    cdsLotesNFe = dataSet(QStringLiteral("cdsLotesNFe"));
    cdsNotaFiscal_Referenciada = dataSet(QStringLiteral("cdsNotaFiscal_Referenciada"));
    cdsConsNotaFiscal_Ref = dataSet(QStringLiteral("cdsConsNotaFiscal_Ref"));
    cdsCupomFiscal_Referenciado = dataSet(QStringLiteral("cdsCupomFiscal_Referenciado"));
    cdsConsCupomFiscal_Ref = dataSet(QStringLiteral("cdsConsCupomFiscal_Ref"));
    cdsNotaFiscal_Triangulo = dataSet(QStringLiteral("cdsNotaFiscal_Triangulo"));
    cdsConsNF_Triangulo = dataSet(QStringLiteral("cdsConsNF_Triangulo"));
    // The hook captures this object, so the dataset must not calculate fields after the object is
    // gone.
    cdsConsNF_Triangulo->onCalcFields = [this](ClientDataSet &ds) {
        cdsConsNF_TrianguloCalcFields(ds);
    };
}

// Kept as the target of the hook set above; a calculated column of the triangular operation would
// be filled in here.
void InvoicingData::cdsConsNF_TrianguloCalcFields(ClientDataSet &)
{
    // Nothing of the triangular operation is calculated.
}

// --- the NF-e numbers registry
// --------------------------------------------------------------------

bool InvoicingData::SelecionarSequencialNFe_Empresa(int iID_Empresa)
{
    // The rows come with the highest ID first, so the first one is the company's latest registered
    // entry, whatever its series or model.
    Selection how;
    how.closeFirst = DMServer2->sdsSequencial_Nfe;
    return openSelection(cdsSequencial_NFe,
                         QStringLiteral(" select * from SEQUENCIAL_NFE where ID_EMPRESA = %1 "
                                        " order by ID DESC")
                             .arg(iID_Empresa),
                         {}, QStringLiteral("Sequencial NFe só ID para Inserir"), how);
}

// Looks up a number and series for one model. A registry row with model 0 counts for every model:
// asking for 55 finds rows of 55 and of 0, but not of 65. The company is not part of the
// condition, so ID_EMPRESA in the row tells whose number it is. Here the lowest ID comes first,
// the reverse of the company's list.
bool InvoicingData::SelecionarSequencialNFe_PorNumeroSerie(const QString &sNumero,
                                                           const QString &sSerie, int iModelo)
{
    Selection how;
    how.closeFirst = DMServer2->sdsSequencial_Nfe;
    return openSelection(cdsSequencial_NFe,
                         QStringLiteral(" select * from SEQUENCIAL_NFE where NUM_NOTA = :pa0 "
                                        " and SERIE = :pa1 and MODELO in (:pa2, 0) order by ID "),
                         {sNumero, sSerie, iModelo}, QStringLiteral("Sequencial NFe Numero e Serie"),
                         how);
}

// Opens one registry row by ID, limited to the company of the session. An ID that belongs to
// another company gives an empty dataset, just as an unknown one does.
bool InvoicingData::SelecionaSequencialNFe_Insert(int iID)
{
    return openSelection(cdsSequencial_NFe,
                         QStringLiteral(" select * from SEQUENCIAL_NFE where ID = %1 "
                                        " and ID_EMPRESA = %2")
                             .arg(iID)
                             .arg(clientSession().idEmpresa_DM),
                         {}, QStringLiteral("Sequencial NFe só ID para Inserir"));
}

// --- referenced documents
// ---------------------------------------------------------------------------

bool InvoicingData::SelecionaNotasFiscaisRefPorID(int nIDNota, int nIDEmpresa)
{
    // The base select ends in "where 1=1", so the added conditions can simply start with "and".
    // The values are bound company first, the other way round from the parameters of the method. A
    // referenced nota shows only if its supplier and the supplier's city exist, as the joins are
    // inner. MESANO is year then month in two digits each: a nota of March 2024 gives '24' and
    // '03', so '2403'.
    return openSelection(cdsConsNotaFiscal_Ref,
                         QString::fromLatin1(kInvoicingConsNotaFiscalRefSelect) +
                             QStringLiteral(" and nfr.id_empresa = :pa0 and nfr.id_nota = :pa1 "),
                         {nIDEmpresa, nIDNota}, QStringLiteral("Notas Fiscais referenciadas"));
}

// Sums how much of one product all the notas referred to by this nota hold together. Two
// referenced notas with 3 and 4 units give 7, and several lines of the product within one nota add
// up as well. Without references, or without the product in them, coalesce makes it 0. The company
// of the session limits the references; the items follow from the nota's ID alone.
double InvoicingData::QuantidadeNasNotasReferidas(int nIDNota, int nIDProduto)
{
    return selectValue(clientSession().sds_Con_2Camadas,
                       QStringLiteral(" select coalesce(sum(I.QUANTIDADE), 0) as QUANTIDADE from "
                                      "NOTAFISCAL_REFERENCIADA R join NOTAFISCAL_ITEM I on "
                                      "I.ID_NOTAFISCAL = R.ID_NOTA_REF where R.ID_NOTA = :pa0 and "
                                      "R.ID_EMPRESA = :pa1 and I.ID_PRODUTO = :pa2"),
                       {nIDNota, clientSession().idEmpresa_DM, nIDProduto}, QStringLiteral("QUANTIDADE"),
                       QStringLiteral("Quantidade nas notas referenciadas"))
        .toDouble();
}

// The sales' counterpart of SelecionaNotasFiscaisRefPorID, with the same column names, so both
// lists can be read alike. The party is the customer instead of the supplier, matched by company
// too, and MODELO_NF is the constant 1 and not read from the sale.
bool InvoicingData::SelecionaCupomFiscaisRefPorID(int nIDCupom, int nIDEmpresa)
{
    // The base select ends in "where 1=1" here as well, and again the company is bound before the
    // sale.
    return openSelection(cdsConsCupomFiscal_Ref,
                         QString::fromLatin1(kInvoicingConsCupomFiscalRefSelect) +
                             QStringLiteral(" and cfr.id_empresa = :pa0 and cfr.id_cupom = :pa1 "),
                         {nIDEmpresa, nIDCupom}, QStringLiteral("Cupom Fiscais referenciados 2"));
}

// Opens the single link between a nota and one it refers to, from the plain table and not the
// joined list, so the row can be edited or removed without foreign columns. An empty dataset means
// that no such link is stored.
bool InvoicingData::SelecionaNotasFiscaisRef(int nIDNota, int nIDNotaRef, int nIDEmpresa)
{
    // The order of the bound values is company, nota, referenced nota, while the method takes the
    // company last; keep the list in step with the markers when changing either.
    return openSelection(cdsNotaFiscal_Referenciada,
                         QStringLiteral("select * from notafiscal_referenciada nf "
                                        "where nf.id_empresa = :pa0 and  nf.id_nota = :pa1 "
                                        "and nf.id_nota_ref = :pa2  "),
                         {nIDEmpresa, nIDNota, nIDNotaRef},
                         QStringLiteral("Notas Fiscais referenciadas"));
}

// Same lookup for the link between two sales. Its direction matters: sale 10 referring to sale 7
// is not found by asking for 7 referring to 10.
bool InvoicingData::SelecionaCupomFiscaisRef(int nIDCupom, int nIDCupomRef, int nIDEmpresa)
{
    return openSelection(cdsCupomFiscal_Referenciado,
                         QStringLiteral("select * from cupomfiscal_referenciado cf "
                                        "where cf.id_empresa = :pa0 and  cf.id_cupom = :pa1 "
                                        "and cf.id_cupom_ref = :pa2  "),
                         {nIDEmpresa, nIDCupom, nIDCupomRef},
                         QStringLiteral("Cupom Fiscais referenciados"));
}

// Opens one triangular operation for the plain table's dataset. Besides its ID, the sale and the
// company must match, so an ID taken from another sale's list yields nothing.
bool InvoicingData::SelecionaNotasFiscalTriangulo(int pID, int pID_Cupom, int pID_Empresa)
{
    Selection how;
    how.disableControls = true;
    return openSelection(cdsNotaFiscal_Triangulo,
                         QStringLiteral(" select nft.*  from notafiscal_triangulo nft "
                                        " where nft.id = :pa0 and nft.ID_CUPOMFISCAL = :pa1 "
                                        " and nft.id_empresa = :pa2 "),
                         {pID, pID_Cupom, pID_Empresa},
                         QStringLiteral("Seleciona Nota Fiscal Triangulo "), how);
}

// Lists the triangular operations of a sale along with number and series of their notas. One whose
// nota is missing, or belongs to another company, is left out.
bool InvoicingData::SelecionaConsNotasFiscalTriangulo(int pID_Cupom, int pID_Empresa)
{
    Selection how;
    how.disableControls = true;
    // The base select already ends in its join conditions, so the text added here has to start
    // with "and". Its ID column is that of the operation; the nota's own ID comes as
    // ID_NOTAFISCAL_1, which keeps the two apart.
    return openSelection(
        cdsConsNF_Triangulo,
        QString::fromLatin1(kInvoicingConsNFTrianguloSelect) +
            QStringLiteral(" and nft.ID_CUPOMFISCAL = :pa0 and nft.id_empresa = :pa1 "),
        {pID_Cupom, pID_Empresa}, QStringLiteral("Seleciona Consulta Nota Fiscal Triangulo "), how);
}

// Each complement goes into its own half of the union and must be empty or start with "and". The
// first uses the aliases cf and c, the second nf and f. An "or" inside needs its own parentheses,
// or it would get round the period and status conditions that follow. The name parameters are
// column names of CLIENTE and FORNECEDOR, and both come out as NOME, the field cdsLotesNFe
// declares.
bool InvoicingData::SelecionarLotesNFe(const QDate &dInicio, const QDate &dFinal,
                                       const QString &sSqlComplCupom,
                                       const QString &sSqlComplSaida,
                                       const QString &sCampoNomeCupom,
                                       const QString &sCampoNomeSaida)
{
    // The validated sales to customers and the valid exit invoices of the period, by number; the
    // name columns are the caller's ("NOME", "RAZAO", ...).
    Selection how;
    how.disableControls = true;
    // Each arg works on its own literal before the pieces are joined, so a percent sign in a
    // complement, as in a LIKE pattern, is left alone. The halves must keep the same columns in
    // the same order. Their differing Tipo stops the union from merging a sale with a nota that is
    // otherwise equal. The order is by the second column, NUMERO, which is text: '10' comes before
    // '9' unless the numbers are padded with zeros.
    return openSelection(
        cdsLotesNFe,
        QStringLiteral(" select cf.idcupom as id, cf.numero, cf.serie, c.%1 as nome, "
                       " cf.data as data_nf, cf.id_cfop as cfop, cf.totalbruto, cf.totalliquido, "
                       " 'Venda Cliente' as Tipo "
                       " from cupomfiscal cf inner join cliente c "
                       "  on (c.id = cf.id_cliente and c.id_empresa = cf.id_empresa) "
                       " where 1=1 ")
                .arg(sCampoNomeCupom) +
            sSqlComplCupom +
            QStringLiteral(
                " and cf.data between :pa0 and :pa1 and cf.validado = 'S' "
                " and cf.tipo_operacao = 'C' "
                " union "
                " select nf.id, nf.numero, nf.serie, f.%1 as nome, "
                " nf.data_emissao as data_nf, nf.id_cfop, "
                " nf.valor_total_produtos as totalbruto, "
                " nf.valor_total_nota as totalliquido, 'Nota Saída' as Tipo "
                " from notafiscal nf inner join fornecedor f on (nf.id_fornecedor = f.id) "
                " where nf.tipo_operacao = 'S' ")
                .arg(sCampoNomeSaida) +
            sSqlComplSaida +
            QStringLiteral(" and nf.data_emissao between :pa0 and :pa1 "
                           " and nf.status_nota = 'V' order by 2"),
        periodParams(Period::AsGiven, dInicio, dFinal), QStringLiteral("Lotes NFe."), how);
}
