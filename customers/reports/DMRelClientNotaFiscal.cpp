// The print of one nota fiscal: its items, each row carrying the nota's header, the partner,
// the company, the user, the CFOP, the product and the carrier.
#include "customers/reports/DMRelClient.h"

#include "data/CalcFields.h"

namespace {

using namespace DeclShorthands;

// Opens one joined query over a nota and its items, then derives the printable texts from the
// coded columns of each row. declareNotaFiscalPrint has to run first, since it sets the dataset
// pointer and hooks the calculation to it; SelecionaRelNotaFiscalItem then fills that dataset, and
// the hook turns status, operation and payment codes into words. The field list below ties the two
// halves together: its plain fields match column names or aliases of the query, while the four
// marked "calc" have no column there and get their values from cdsRelNotaFiscalItemCalcFields.
const char *const kRelNotaFiscalItem =
    "ID integer; ID_EMPRESA integer; ID_FORNECEDOR integer; ID_CFOP string(8); "
    "ID_TRANSPORTADORA integer; ID_USUARIO smallint; NUMERO string(9); SERIE string(3); "
    "STATUS_NOTA char(1); TIPO_OPERACAO char(1); TIPO_NOTA char(1); "
    "INDICADOR_FORMA_PAGAMENTO char(1); DATA_EMISSAO date; DATA_ENTRADA_SAIDA date; "
    "HORA_ENTRADA_SAIDA time; VALOR_TOTAL_PRODUTOS decimal(15,6) fmt(#,##0.00); "
    "VALOR_TOTAL_NOTA decimal(15,6) fmt(#,##0.00); VALOR_DESCONTO decimal(15,6) fmt(#,##0.00); "
    "VALOR_ACRESCIMO decimal(15,6) fmt(#,##0.00); BASE_CALC_ICMS decimal(15,6) fmt(#,##0.00); "
    "VALOR_ICMS decimal(15,6) fmt(#,##0.00); BASE_CALC_ICMS_ST decimal(15,6) fmt(#,##0.00); "
    "VALOR_ICMS_ST decimal(15,6) fmt(#,##0.00); VALOR_IPI decimal(15,6) fmt(#,##0.00); "
    "VALOR_FRETE decimal(15,6) fmt(#,##0.00); VALOR_SEGURO decimal(15,6) fmt(#,##0.00); "
    "OUTRAS_DESPESAS_ACESSORIAS decimal(15,6) fmt(#,##0.00); "
    "NOMEFANTASIA string(50); RAZAOSOCIAL string(80); CPF string(14); CNPJ string(18); "
    "NOMEFANTASIA_EMP string(50); RAZAOSOCIAL_EMP string(80); CNPJ_EMPRESA string(18); "
    "NOMEUSUARIO string(50); CFOPCURTA string(60); CFOPLONGA string(200); "
    "PRVENDAPRODUTO decimal(15,6) fmt(#,##0.00); CODIGOBARRA string(20); "
    "DESCRICAOECF string(30); NOMETRANSPORTADORA string(60); ITEM_ID integer; "
    "ID_PRODUTO integer; ITEM_CFOP string(8); ITEM_QUANTIDADE decimal(15,4) fmt(0.00); "
    "ITEM_VALORUNITARIO decimal(15,6) fmt(#,##0.00); ITEM_VALORTOTAL decimal(15,6) fmt(#,##0.00); "
    "ITEM_PRECOCUSTO decimal(15,6) fmt(#,##0.00); ITEM_TAXADESCONTO decimal(15,6) fmt(0.00); "
    "ITEM_VALORDESCONTO decimal(15,6) fmt(#,##0.00); ITEM_TAXAACRESCIMO decimal(15,6) fmt(0.00); "
    "ITEM_ACRESCIMO decimal(15,6) fmt(#,##0.00); ITEM_BASEICMS decimal(15,6) fmt(#,##0.00); "
    "ITEM_TAXAICMS decimal(15,6) fmt(0.00); ITEM_VALORICMS decimal(15,6) fmt(#,##0.00); "
    "ITEM_TAXAPIS decimal(15,6) fmt(0.00); ITEM_VALORPIS decimal(15,6) fmt(#,##0.00); "
    "ITEM_TAXACOFINS decimal(15,6) fmt(0.00); ITEM_VALORCOFINS decimal(15,6) fmt(#,##0.00); "
    "ITEM_TAXAIPI decimal(15,6) fmt(0.00); ITEM_VALORIPI decimal(15,6) fmt(#,##0.00); "
    "ITEM_TAXAICMSST decimal(15,6) fmt(0.00); ITEM_VALORICMSST decimal(15,6) fmt(#,##0.00); "
    "ITEM_CST string(4); ITEM_NCM string(8); ITEM_ID_PRODUTO integer; "
    "DESCRICAOLONGA string(100); REFFABRICANTE string(50); "
    "xStatusNota string(25) calc; xTipoOperacao string(25) calc; "
    "xFormaPagamento string(25) calc; xItem_Quantidade float calc fmt(0.00)";

// No initial query text is given here, so the rows come from the text that
// SelecionaRelNotaFiscalItem supplies. The field list is fixed, so a column added to the query for
// the print needs its entry there too.
const DataSetDecl kNotaFiscalPrint = {"cdsRelNotaFiscalItem", "", "dspRelNotaFiscalItem",
                                      "sdsRelNotaFiscalItem", kText, kAll, kRelNotaFiscalItem};

} // namespace

void TDMRelClient::declareNotaFiscalPrint()
{
    // The declaration comes before the lookup by name, because dataSet can only hand back what has
    // been declared.
    declare(kNotaFiscalPrint);
    cdsRelNotaFiscalItem = dataSet(QStringLiteral("cdsRelNotaFiscalItem"));
    // The calculation is a member function and needs this object, so a lambda capturing it adapts
    // the method to the dataset's one-argument hook.
    cdsRelNotaFiscalItem->onCalcFields = [this](ClientDataSet &d) { cdsRelNotaFiscalItemCalcFields(d); };
}

// The header columns repeat on each item row: a nota of 100.00 with three items comes back as
// three rows that each carry VALOR_TOTAL_NOTA 100.00, so adding that column over the rows would
// give 300.00. Sum the Item_ columns instead, or take the header values from a single row.
bool TDMRelClient::SelecionaRelNotaFiscalItem(const QDate &pDtInicio, const QDate &pDtFim,
                                              const QString &pSqlComp)
{
    // All joins are inner, so a nota appears only if its partner, company, user, CFOP and carrier
    // are found, and an item only if its product is. The period applies even when pSqlComp names
    // one nota: issued on 10 March, it is found with 1 to 31 March but not with a period starting
    // on the 11th. The Item_ aliases keep item columns apart from header columns of the same name,
    // such as VALOR_DESCONTO. pSqlComp sits between the Where and the Order By, so it can't bring
    // an ordering of its own.
    return openSelection(
        cdsRelNotaFiscalItem,
        QStringLiteral(
            " Select NF.*, Forn.NOMEFANTASIA, Forn.RAZAOSOCIAL, Forn.CPF, Forn.CNPJ, "
            " Forn.UF, Forn.INSESTADUAL, Forn.PF_PJ, Forn.ENDERECO, Forn.ENDERECONUM, "
            " Forn.BAIRRO, Forn.CEP, Forn.FONE1, Forn.EMAIL1, "
            " (Emp.NOMEFANTASIA)As NomeFantasia_Emp, (Emp.RAZAOSOCIAL)As RazaoSocial_Emp, "
            " (Emp.CNPJ)As CNPJ_Empresa, (U.NOME)As NomeUsuario, "
            " (CFOP.DESCRICAO)As CFOPCurta, (CFOP.DESCRICAOLONGA)As CFOPLonga, "
            " (P.PRVENDA)As PrVendaProduto, (P.CODBAR)As CodigoBarra, P.DESCRICAOECF, "
            " (Tr.NOMEFANTASIA)As NomeTransportadora, (I.ID)As Item_ID, I.ID_PRODUTO, "
            " (I.ID_CFOP)As Item_CFOP, (I.QUANTIDADE)As Item_Quantidade, "
            " (I.VALOR_UNITARIO)As Item_ValorUnitario, (I.VALOR_TOTAL)As Item_ValorTotal, "
            " (I.PRECO_CUSTO)As Item_PrecoCusto, (I.TAXA_DESCONTO)As Item_TaxaDesconto, "
            " (I.VALOR_DESCONTO)As Item_ValorDesconto, (I.TAXA_ACRESCIMO)As Item_TaxaAcrescimo, "
            " (I.VALOR_ACRESCIMO)As Item_Acrescimo, (I.BASE_ICMS)As Item_BaseICMS, "
            " (I.TAXA_ICMS)As Item_TaxaICMS, (I.VALOR_ICMS)As Item_ValorICMS, "
            " (I.TAXA_PIS)As Item_TaxaPIS, (I.VALOR_PIS)As Item_ValorPIS, "
            " (I.TAXA_COFINS)As Item_TaxaCOFINS, (I.VALOR_COFINS)As Item_ValorCOFINS, "
            " (I.TAXA_IPI)As Item_TaxaIPI, (I.VALOR_IPI)As Item_ValorIPI, "
            " (I.TAXA_ICMS_ST)As Item_TaxaICMSST, (I.VALOR_ICMS_ST)As Item_ValorICMSST, "
            " (I.CST)As Item_CST, (I.NCM)As Item_NCM, (I.ID_PRODUTO)As Item_ID_Produto, "
            " P.DESCRICAOLONGA, P.REFFABRICANTE "
            " From NOTAFISCAL NF, NOTAFISCAL_ITEM I, FORNECEDOR Forn, EMPRESA Emp, CFOP, "
            " USUARIO U, PRODUTO P, TRANSPORTADORA Tr "
            " Where NF.ID = I.ID_NOTAFISCAL and NF.ID_FORNECEDOR = Forn.ID "
            " and NF.ID_EMPRESA = Emp.ID and NF.ID_CFOP = CFOP.ID "
            " and NF.ID_USUARIO = U.PKIDUSUARIO and I.ID_PRODUTO = P.ID "
            " and NF.ID_TRANSPORTADORA = Tr.ID "
            " and NF.DATA_EMISSAO Between :pa0 and :pa1 ")
            + pSqlComp + QStringLiteral(" Order By I.ID "),
        periodParams(Period::DaysOnly, pDtInicio, pDtFim),
        QStringLiteral("Relatório Nota Fiscal Itens"));
}

void TDMRelClient::cdsRelNotaFiscalItemCalcFields(ClientDataSet &DataSet)
{
    // CalcRow wraps the row being calculated: the codes are read from it by field name and the
    // texts are written back to it.
    const CalcRow r(DataSet);
    // Only "E" and "V" have a text; for another status, or an empty one, xStatusNota is not set
    // here.
    const QString status = r.text("STATUS_NOTA");
    if (status == QLatin1String("E"))
        r.set("xStatusNota", QStringLiteral("Edição"));
    else if (status == QLatin1String("V"))
        r.set("xStatusNota", QStringLiteral("Validada"));
    // Unlike the status, this has a fallback: whatever is not "E", an empty code included, reads
    // "Saida".
    r.set("xTipoOperacao", r.text("TIPO_OPERACAO") == QLatin1String("E") ? QStringLiteral("Entrada")
                                                                         : QStringLiteral("Saida"));
    // The flag separates a real 0 from text that is no number. toInt answers 0 for an empty code
    // too, so without the flag a nota with no payment code would print "A Vista".
    bool numero = false;
    const int forma = r.text("INDICADOR_FORMA_PAGAMENTO").toInt(&numero);
    // The position in the array is the code: "1" gives "A Prazo". The upper bound 2 in the test
    // below must grow with the array; a code such as "7" falls outside it and leaves
    // xFormaPagamento unset.
    static const char *const kFormas[] = {"A Vista", "A Prazo", "Outros"};
    if (numero && forma >= 0 && forma <= 2)
        r.set("xFormaPagamento", QString::fromLatin1(kFormas[forma]));
    // The item's quantity is copied unchanged into the float field; no rounding takes place here.
    r.set("xItem_Quantidade", r.num("ITEM_QUANTIDADE"));
}
