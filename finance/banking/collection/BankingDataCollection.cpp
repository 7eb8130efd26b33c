// The banking module's collection agencies: the instalments handed to an agency and the payment
// agreements made through it, the agencies and collection types, and the links of instalments
// to an agency.
#include "finance/banking/BankingData.h"

#include "data/AuxiliaryQueries.h"
#include "data/CalcFields.h"
#include "finance/accounts/Instalments.h"
#include "finance/accounts/receivables/ReceivableColumns.h"

namespace {

using namespace DeclShorthands;
using ReceivableColumns::consultation;
using ReceivableColumns::consultationConditions;

// Instalments handed to a collection agency, with the agency and the consultation columns.
const char *const kBankingContasCobrancaSelect =
    "select COB.ID_EMPRESA_COBRANCA, EC.NOME as EMP_COBRANCA, COB.SALDO_COBRADO,"
    " COB.DATA_COBRANCA, EC.ID_TIPO_COBRANCA, TPCOB.DESCRICAO as DESCR_TIPO_COBRANCA, C.NOME,"
    " C.CPF, C.CNPJ, C.FONE1, C.CELULAR1, C.EMAIL1, C.ENDERECO, C.ENDERECONUM, C.COMPLEMENTO,"
    " C.BAIRRO, M.NOMEACENTUADO, C.UF, C.CEP, LAR.ID, LAR.ID_CLIENTE, LAR.ID_TIPO_DOCUMENTO,"
    " LAR.ID_CHEQUE_EXT, LAR.ID_VENDEDOR, LAR.ID_USUARIO, LAR.TIPO_LANCAMENTO, LAR.NUM_NOTA,"
    " LAR.PARCELA, LAR.PARCELA_DE, LAR.DT_EMISSAO, LAR.DT_VENCIMENTO, LAR.VALOR,"
    " LAR.NUM_DOCUMENTO, LAR.DT_ULT_PAGTO, LAR.TOTAL_PAGO, LAR.QTD_PAGTOS, TP.DESCRICAO as"
    " TIPODEDOCUMENTOS, LAR.TOTAL_MULTA, LAR.TOTAL_JUROS, LAR.TOTAL_DESCONTO, LAR.ANTECIPADO,"
    " V.NOME as NOMEVENDEDOR, V.FONE1 as VENDEDORFONE1, V.CELULAR1 as VENDEDORCELULAR1,"
    " LAR.ID_EMPRESA, C.RAZAO, LAR.TOTAL_OUTROS, (LAR.DT_VENCIMENTO - LAR.DT_EMISSAO) as PRAZO,"
    " LAR.INDICE_REAJUSTE, LAR.MES_ANO_REAJUSTE, LAR.VALOR_ORIGINAL, LAR.TOTAL_HONORARIOS from"
    " CLIENTE C, VENDEDOR V, MUNICIPIO M, TIPODOCUMENTO TP, LANCAMENTO_A_RECEBER LAR inner join"
    " COBRANCA_LANCAMENTO_A_RECEBER COB on LAR.ID = COB.ID_LANCAMENTO_A_RECEBER and"
    " LAR.ID_EMPRESA = COB.ID_EMPRESA left outer join EMPRESA_COBRANCA EC on"
    " COB.ID_EMPRESA_COBRANCA = EC.ID and COB.ID_EMPRESA = EC.ID_EMPRESA inner join"
    " TIPO_COBRANCA TPCOB on EC.ID_TIPO_COBRANCA = TPCOB.ID where C.ID = LAR.ID_CLIENTE and"
    " C.ID_EMPRESA = LAR.ID_EMPRESA and LAR.ID_VENDEDOR = V.ID and V.ID_EMPRESA = LAR.ID_EMPRESA"
    " and LAR.ID_TIPO_DOCUMENTO = TP.ID and C.ID_MUNICIPIO = M.ID ";

// Instalments of a payment agreement made through a collection agency.
const char *const kBankingContasAcordoSelect =
    "select COB.ID_EMPRESA_COBRANCA, EC.NOME as EMP_COBRANCA, COB.SALDO_COBRADO,"
    " COB.DATA_COBRANCA, EC.ID_TIPO_COBRANCA, TPCOB.DESCRICAO as DESCR_TIPO_COBRANCA, CA.ID as"
    " NR_ACORDO, C.NOME, C.CPF, C.CNPJ, C.FONE1, C.CELULAR1, C.EMAIL1, C.ENDERECO,"
    " C.ENDERECONUM, C.COMPLEMENTO, C.BAIRRO, M.NOMEACENTUADO, C.UF, C.CEP, LAR.ID,"
    " LAR.ID_CLIENTE, LAR.ID_TIPO_DOCUMENTO, LAR.ID_CHEQUE_EXT, LAR.ID_VENDEDOR, LAR.ID_USUARIO,"
    " LAR.TIPO_LANCAMENTO, LAR.NUM_NOTA, LAR.PARCELA, LAR.PARCELA_DE, LAR.DT_EMISSAO,"
    " LAR.DT_VENCIMENTO, LAR.VALOR, LAR.NUM_DOCUMENTO, LAR.DT_ULT_PAGTO, LAR.TOTAL_PAGO,"
    " LAR.QTD_PAGTOS, TP.DESCRICAO as TIPODEDOCUMENTOS, LAR.TOTAL_MULTA, LAR.TOTAL_JUROS,"
    " LAR.TOTAL_DESCONTO, LAR.ANTECIPADO, V.NOME as NOMEVENDEDOR, V.FONE1 as VENDEDORFONE1,"
    " V.CELULAR1 as VENDEDORCELULAR1, LAR.ID_EMPRESA, C.RAZAO, LAR.TOTAL_OUTROS,"
    " (LAR.DT_VENCIMENTO - LAR.DT_EMISSAO) as PRAZO, LAR.INDICE_REAJUSTE, LAR.MES_ANO_REAJUSTE,"
    " LAR.VALOR_ORIGINAL, LAR.TOTAL_HONORARIOS from CLIENTE C, VENDEDOR V, MUNICIPIO M,"
    " TIPODOCUMENTO TP, LANCAMENTO_A_RECEBER LAR inner join COBRANCA_LANCAMENTO_A_RECEBER COB on"
    " LAR.ID = COB.ID_LANCAMENTO_A_RECEBER and LAR.ID_EMPRESA = COB.ID_EMPRESA left outer join"
    " EMPRESA_COBRANCA EC on COB.ID_EMPRESA_COBRANCA = EC.ID and COB.ID_EMPRESA = EC.ID_EMPRESA"
    " inner join TIPO_COBRANCA TPCOB on EC.ID_TIPO_COBRANCA = TPCOB.ID inner join"
    " COBRANCA_ACORDO CA on CA.ID = COB.ID_COBRANCA_ACORDO and CA.ID_EMPRESA = EC.ID_EMPRESA and"
    " CA.ID_EMPRESA_COBRANCA = EC.ID where C.ID = LAR.ID_CLIENTE and C.ID_EMPRESA ="
    " LAR.ID_EMPRESA and LAR.ID_VENDEDOR = V.ID and V.ID_EMPRESA = LAR.ID_EMPRESA and"
    " LAR.ID_TIPO_DOCUMENTO = TP.ID and C.ID_MUNICIPIO = M.ID ";

// clang-format off
const DataSetDecl kBankingCollectionDataSets[] = {
    {"cdsEmpresa_Cobranca", "EMPRESA_COBRANCA",
     "dspEmpresa_Cobranca", "sdsEmpresa_Cobranca", kText | kCascade, kKeyOnly,
     "ID integer req; ID_EMPRESA integer req; ID_TIPO_COBRANCA integer req; "
     "NOME string(50) req; ENDERECO string(50); ENDERECONUM string(11); "
     "COMPLEMENTO string(30); BAIRRO string(30); ID_MUNICIPIO integer req; CEP string(10); "
     "UF char(2); FONE1 string(18); FONE2 string(18); CELULAR1 string(18); "
     "CELULAR2 string(18); EMAIL1 string(100); EMAIL2 string(100); ATIVO char(1); "
     "DTCADASTRO date; DATA_ALT date",
     "select * from EMPRESA_COBRANCA order by NOME"},
    {"cdsTipo_Cobranca", "TIPO_COBRANCA",
     "dspTipo_Cobranca", "sdsTipo_Cobranca", kText | kCascade, kKeyOnly,
     "ID integer req; DESCRICAO string(60)",
     "select * from TIPO_COBRANCA order by ID"},
    {"cdsContas_Cobranca", "LANCAMENTO_A_RECEBER",
     "dspContas_Cobranca", "sdsContas_Cobranca", kText | kBlobs, kKeyOnly,
     "ID_EMPRESA_COBRANCA integer; EMP_COBRANCA string(50); "
     "SALDO_COBRADO decimal(15,2) fmt(#,##0.00); DATA_COBRANCA timestamp; "
     "ID_TIPO_COBRANCA integer; DESCR_TIPO_COBRANCA string(60); NOME string(50); "
     "CPF string(14); CNPJ string(18); FONE1 string(18); CELULAR1 string(18); "
     "EMAIL1 string(100); ENDERECO string(50); ENDERECONUM string(11); COMPLEMENTO string(30); "
     "BAIRRO string(30); NOMEACENTUADO string(40); UF char(2); CEP string(10); ID integer req; "
     "ID_CLIENTE integer req; ID_TIPO_DOCUMENTO integer req; ID_CHEQUE_EXT integer req; "
     "ID_VENDEDOR integer; ID_USUARIO integer req; TIPO_LANCAMENTO char(1) req; "
     "NUM_NOTA integer req; PARCELA integer req; PARCELA_DE integer req; "
     "DT_VENCIMENTO date req; DT_EMISSAO date req; VALOR decimal(15,2) req fmt(#,##0.00); "
     "NUM_DOCUMENTO string(50); DT_ULT_PAGTO date; TOTAL_PAGO decimal(15,2) fmt(#,##0.00); "
     "QTD_PAGTOS integer; TIPODEDOCUMENTOS string(30) req; "
     "TOTAL_MULTA decimal(15,2) fmt(#,##0.00); TOTAL_JUROS decimal(15,2) fmt(#,##0.00); "
     "TOTAL_DESCONTO decimal(15,2) fmt(#,##0.00); ANTECIPADO char(1); "
     "NOMEVENDEDOR string(50) req; VENDEDORFONE1 string(18); VENDEDORCELULAR1 string(18); "
     "ID_EMPRESA integer req; RAZAO string(50); TOTAL_OUTROS decimal(15,2) fmt(#,##0.00); "
     "PRAZO integer req; INDICE_REAJUSTE decimal(15,6); MES_ANO_REAJUSTE char(7); "
     "VALOR_ORIGINAL decimal(15,6) fmt(#,##0.00); "
     "TOTAL_HONORARIOS decimal(15,2) fmt(#,##0.00); xSaldoAPagar float calc fmt(#,##0.00); "
     "xValor float calc fmt(#,##0.00); xTotalAPagar float calc fmt(#,##0.00); "
     "xTotal_Pago float calc fmt(#,##0.00); xSaldado string(10) calc; "
     "xAntecipado string(5) calc; xTipo_Lancamento string(10) calc; "
     "xParcelaDe string(10) calc; xCheck string(20) internal; "
     "xPercReajusteIGPM float calc fmt(0.00 %); xValorOriginal float calc fmt(#,##0.00); "
     "xCobranca string(60) calc",
     kBankingContasCobrancaSelect},
    {"cdsCobranca_Lancamento_a_Receber", "COBRANCA_LANCAMENTO_A_RECEBER",
     "dspCobranca_Lancamento_a_Receber", "sdsCobranca_Lancamento_a_Receber",
     kText | kCascade, kKeyOnly,
     "ID_EMPRESA_COBRANCA integer req; ID_LANCAMENTO_A_RECEBER integer req; "
     "ID_EMPRESA integer req; ID_COBRANCA_ACORDO integer; DATA_COBRANCA timestamp; "
     "SALDO_COBRADO decimal(15,2) fmt(#,##0.00); ID_USUARIO integer"},
    {"cdsCobranca_Acordo", "COBRANCA_ACORDO",
     "dspCobranca_Acordo", "sdsCobranca_Acordo", kText | kBlobs, kKeyOnly,
     "ID integer req; ID_EMPRESA_COBRANCA integer req; ID_EMPRESA integer req; "
     "DATA_ACORDO timestamp; ID_USUARIO integer"},
    {"cdsContas_Acordo", "LANCAMENTO_A_RECEBER",
     "dspContas_Acordo", "sdsContas_Acordo", kText | kBlobs, kKeyOnly,
     "ID_EMPRESA_COBRANCA integer req; EMP_COBRANCA string(50) req; "
     "SALDO_COBRADO decimal(15,2) fmt(#,##0.00); DATA_COBRANCA timestamp; "
     "ID_TIPO_COBRANCA integer req; DESCR_TIPO_COBRANCA string(60); NR_ACORDO integer req; "
     "NOME string(50); CPF string(14); CNPJ string(18); FONE1 string(18); CELULAR1 string(18); "
     "EMAIL1 string(100); ENDERECO string(50); ENDERECONUM string(11); COMPLEMENTO string(30); "
     "BAIRRO string(30); NOMEACENTUADO string(40); UF char(2); CEP string(10); ID integer req; "
     "ID_CLIENTE integer req; ID_TIPO_DOCUMENTO integer req; ID_CHEQUE_EXT integer req; "
     "ID_VENDEDOR integer; ID_USUARIO integer req; TIPO_LANCAMENTO char(1) req; "
     "NUM_NOTA integer req; PARCELA integer req; PARCELA_DE integer req; "
     "DT_VENCIMENTO date req; DT_EMISSAO date req; VALOR decimal(15,2) req fmt(#,##0.00); "
     "NUM_DOCUMENTO string(50); DT_ULT_PAGTO date; TOTAL_PAGO decimal(15,2) fmt(#,##0.00); "
     "QTD_PAGTOS integer; TIPODEDOCUMENTOS string(30) req; "
     "TOTAL_MULTA decimal(15,2) fmt(#,##0.00); TOTAL_JUROS decimal(15,2) fmt(#,##0.00); "
     "TOTAL_DESCONTO decimal(15,2) fmt(#,##0.00); ANTECIPADO char(1); "
     "NOMEVENDEDOR string(50) req; VENDEDORFONE1 string(18); VENDEDORCELULAR1 string(18); "
     "ID_EMPRESA integer req; RAZAO string(50); TOTAL_OUTROS decimal(15,2) fmt(#,##0.00); "
     "PRAZO integer req; INDICE_REAJUSTE decimal(15,6); MES_ANO_REAJUSTE char(7); "
     "VALOR_ORIGINAL decimal(15,6) fmt(#,##0.00); "
     "TOTAL_HONORARIOS decimal(15,2) fmt(#,##0.00); xSaldoAPagar float calc fmt(#,##0.00); "
     "xValor float calc fmt(#,##0.00); xTotalAPagar float calc fmt(#,##0.00); "
     "xTotal_Pago float calc fmt(#,##0.00); xAntecipado string(10) calc; "
     "xSaldado string(10) calc; xTipo_Lancamento string(20) calc; xParcelaDe string(20) calc; "
     "xCheck string(10) calc; xPercReajustIGPM float calc fmt(0.00 %); "
     "xValorOriginal float calc fmt(#,##0.00); xCobranca string(60) calc; "
     "xTotalJuros float calc fmt(#,##0.00); xTotalMulta float calc fmt(#,##0.00); "
     "xTotalOutros float calc fmt(#,##0.00); xTotalHonorarios float calc fmt(#,##0.00); "
     "xTotalDesconto float calc fmt(#,##0.00)",
     kBankingContasAcordoSelect},
};
// clang-format on


// The collection columns (agency and collection type) before the consultation columns.
QString colunasCobranca(const QString &campoNome, bool comAcordo)
{
    // The result is an unfinished statement: it ends with the consultation columns and needs
    // juncoesCobranca after it for the FROM part. The aliases COB, EC and TPCOB come from there.
    // CA does not: a caller passing comAcordo = true must also hand juncoesCobranca the join that
    // defines CA, or the database rejects the statement. The aliases given to the columns match
    // field names declared for cdsContas_Cobranca and cdsContas_Acordo, so renaming one here means
    // renaming the field there.
    return QStringLiteral("select COB.id_empresa_cobranca, EC.nome as Emp_Cobranca,"
                          " COB.saldo_cobrado, COB.data_cobranca, EC.id_tipo_cobranca,"
                          " TPCOB.descricao as Descr_Tipo_Cobranca, ")
           + (comAcordo ? QStringLiteral("(CA.id)as nr_acordo, ") : QString())
           + consultation(campoNome);
}

// The collection joins: only instalments handed to collection (inner) or every instalment with
// its collection data when it has any (outer).
QString juncoesCobranca(bool interna, const QString &extra = QString())
{
    // An inner join drops an instalment that has no row in COBRANCA_LANCAMENTO_A_RECEBER; a left
    // outer join keeps it, with null in the agency, balance and date columns.
    const QString cob = interna ? QStringLiteral("inner") : QStringLiteral("left outer");
    // The collection type has to follow the same switch. An instalment without a collection row
    // has a null EC.id_tipo_cobranca, which equals nothing, so an inner join here would throw out
    // the very rows the outer join on COB had kept.
    const QString tipo = interna ? QStringLiteral("inner") : QStringLiteral("left outer");
    // Only the fixed text passes through arg, which puts cob at the first marker and tipo at the
    // second; extra and the conditions are appended afterwards, so a percent sign in them is left
    // alone. extra stands after the last join and before WHERE, which means it can hold further
    // joins and refer to COB and EC. The text ends inside the WHERE clause, so whatever a caller
    // adds next must start with AND or be an ORDER BY.
    return QStringLiteral(
               " from CLIENTE C, VENDEDOR V, MUNICIPIO M, TIPODOCUMENTO TP,"
               " LANCAMENTO_A_RECEBER LAR "
               " %1 join COBRANCA_LANCAMENTO_A_RECEBER COB"
               " on (LAR.id = COB.id_lancamento_a_receber"
               " and LAR.id_empresa = COB.id_empresa) "
               " left outer join EMPRESA_COBRANCA EC"
               " on (COB.id_empresa_cobranca = EC.id and COB.id_empresa = EC.id_empresa) "
               " %2 join TIPO_COBRANCA TPCOB on (EC.id_tipo_cobranca = TPCOB.id) ")
               .arg(cob, tipo)
           + extra + QStringLiteral(" where ") + consultationConditions();
}

// Tells instalments under a payment agreement from those that are not, by whether the collection
// row carries an agreement key. It starts with AND and therefore only fits behind an existing
// condition.
QString filtroAcordo(bool emAcordo)
{
    // Take an instalment linked to agreement 7, one handed to an agency without agreement, and one
    // never handed over. IS NOT NULL keeps only the first. IS NULL keeps the second and, when COB
    // is joined with left outer, the third too, because its missing collection row reads as null.
    return emAcordo ? QStringLiteral(" AND COB.id_cobranca_acordo IS NOT NULL ")
                    : QStringLiteral(" AND COB.id_cobranca_acordo IS NULL ");
}

} // namespace

void BankingData::declareCollection()
{
    // The loop covers the whole table, so a new entry in kBankingCollectionDataSets is declared
    // without a change here. The datasets are declared in the order of the table.
    for (const DataSetDecl &decl : kBankingCollectionDataSets)
        declare(decl);
}

// --- collection agencies and agreements --------------------------------------------------------

bool BankingData::SelecionarCobrancaContasAReceber(const QString &sSqlCompl,
                                                   const QString &sSqlOrdem,
                                                   const QString &sCampoNome, bool bInnerJoin,
                                                   const QVariantList &params)
{
    // The pieces must stay in this order: columns, joins with the base conditions, agreement
    // filter, the caller's conditions and last the caller's ordering. With bInnerJoin the list
    // holds instalments at an agency that are not under an agreement. Without it no agreement
    // filter is added, so instalments outside collection, at an agency and under an agreement
    // appear together. sSqlCompl has to begin with AND unless it is empty, and the values for its
    // placeholders come in params.
    return openSelection(cdsContas_Cobranca,
                         colunasCobranca(sCampoNome, false) + juncoesCobranca(bInnerJoin)
                             + (bInnerJoin ? filtroAcordo(false) : QString()) + sSqlCompl
                             + sSqlOrdem,
                         params, QStringLiteral("Cobrança do Lançamento A Receber Consulta."),
                         {.disableControls = true, .filterOff = true});
}

// Lists the same columns into the same dataset as SelecionarCobrancaContasAReceber, replacing what
// that one loaded, but limited to a date range. sCampoData is placed in the statement as a column
// name, so it needs an alias where several of the joined tables have that column. The placeholders
// :pa0 and :pa1 are taken by the two dates and there is no parameter list to extend, so sSqlCompl
// must come with its values already in it. BETWEEN includes both ends. With bAcordo = true,
// instalments lacking a collection row drop out even under the outer joins.
bool BankingData::SelecionarCobrancaContasAReceber_Periodo(
    const QString &sCampoData, const QDate &dInicio, const QDate &dFinal, const QString &sSqlCompl,
    const QString &sSqlOrdem, const QString &sCampoNome, bool bInnerJoin, bool bAcordo)
{
    // The agreement filter always applies: with the outer joins and no agreement asked for,
    // instalments never handed to collection are listed too.
    return openSelection(cdsContas_Cobranca,
                         colunasCobranca(sCampoNome, false) + juncoesCobranca(bInnerJoin)
                             + QStringLiteral(" AND ") + sCampoData
                             + QStringLiteral(" BETWEEN :pa0 and :pa1 ") + filtroAcordo(bAcordo)
                             + sSqlCompl + sSqlOrdem,
                         periodParams(Period::WholeDays, dInicio, dFinal),
                         QStringLiteral("Cobrança dos Lançamento A Receber Consulta Periodo."),
                         {.disableControls = true, .filterOff = true});
}

// Lists instalments under an agreement into cdsContas_Acordo, a separate dataset, so a list
// already open in cdsContas_Cobranca is not replaced. There is no choice of join here: an
// agreement exists only through a collection row, so the inner form is the one that fits.
bool BankingData::SelecionarAcordoContasAReceber_Periodo(const QString &sCampoData,
                                                         const QDate &dInicio, const QDate &dFinal,
                                                         const QString &sSqlCompl,
                                                         const QString &sSqlOrdem,
                                                         const QString &sCampoNome)
{
    // The true given to colunasCobranca and the CA join handed to juncoesCobranca belong together,
    // as the first selects a column of the second. The join asks for the same company and the same
    // agency as well as the agreement key: a collection row at agency 3 pointing to an agreement
    // made with agency 5 is left out. Because it is an inner join it already excludes rows with a
    // null agreement, and the filter that follows agrees with it.
    return openSelection(
        cdsContas_Acordo,
        colunasCobranca(sCampoNome, true)
            + juncoesCobranca(true, QStringLiteral(" inner join COBRANCA_ACORDO CA"
                                                   " on (CA.id = COB.id_cobranca_acordo"
                                                   " and CA.id_empresa = EC.id_empresa"
                                                   " and CA.id_empresa_cobranca = EC.id) "))
            + filtroAcordo(true) + QStringLiteral(" AND ") + sCampoData
            + QStringLiteral(" BETWEEN :pa0 and :pa1 ") + sSqlCompl + sSqlOrdem,
        periodParams(Period::WholeDays, dInicio, dFinal),
        QStringLiteral("Acordo dos Lançamento A Receber Consulta Periodo."),
        {.disableControls = true, .filterOff = true});
}

bool BankingData::SelecionarCobrancaAcordo(const QString &sSqlCompl)
{
    // The condition 1=1 is true for each row and gives sSqlCompl something to attach to, so it can
    // be empty or start with AND. Empty means the agreements of all companies: the company is not
    // filtered here, and a caller that wants one must say so in sSqlCompl.
    return openSelection(cdsCobranca_Acordo,
                         QStringLiteral(" Select *  From COBRANCA_ACORDO  where 1=1 ") + sSqlCompl,
                         {}, QStringLiteral("Cobrança Acordo."));
}

bool BankingData::SelecionarEmpresaCobranca(const QString &sSqlCompl)
{
    // This statement carries no ordering, unlike the one declared for cdsEmpresa_Cobranca, which
    // sorts by NOME. A caller that shows the agencies in a list should end sSqlCompl with its own
    // ORDER BY. As with the agreements, an empty sSqlCompl brings the agencies of every company.
    return openSelection(cdsEmpresa_Cobranca,
                         QStringLiteral(" Select *  From EMPRESA_COBRANCA  where 1=1 ") + sSqlCompl,
                         {}, QStringLiteral("Empresa Cobrança."));
}

bool BankingData::SelecionarVinculoContaCobranca(const QString &sSqlCompl)
{
    // Loads the link rows themselves, without the customer and instalment columns. The joins above
    // match an instalment by its key and its company together, so a condition for one instalment
    // needs both, for example ID_LANCAMENTO_A_RECEBER = 15 and ID_EMPRESA = 1. The dataset is
    // declared without a statement of its own, so the text built here is what defines its rows.
    return openSelection(cdsCobranca_Lancamento_a_Receber,
                         QStringLiteral(" Select *  From COBRANCA_LANCAMENTO_A_RECEBER  where 1=1 ")
                             + sSqlCompl,
                         {}, QStringLiteral("Cobrança Contas à Receber."));
}

bool BankingData::VerificaVinculoContaCobranca(const QString &sSqlCompl)
{
    // Asks with the same statement as SelecionarVinculoContaCobranca, but through the auxiliary
    // query object instead of cdsCobranca_Lancamento_a_Receber. Link rows already loaded in that
    // dataset, and its current position, are not disturbed by the check. An empty sSqlCompl asks
    // whether a link exists at all, for whichever instalment or company.
    return selectExists(auxiliaryQueries().sds_Exec_2Camadas,
                        QStringLiteral(" Select *  From COBRANCA_LANCAMENTO_A_RECEBER  where 1=1 ")
                            + sSqlCompl,
                        {}, QStringLiteral("Verifica Cobrança Contas à Receber."));
}

// --- calculated fields ---------------------------------------------------------------------------

void BankingData::cdsContas_CobrancaCalcFields(ClientDataSet &DataSet)
{
    // The default rule is enough here, as the percentage field of cdsContas_Cobranca is spelled
    // xPercReajusteIGPM. The agreement dataset below needs a rule of its own.
    Instalments::receivableInstalment(CalcRow(DataSet), Instalments::ReceivableRule());
}

// Fills the calculated fields of one agreement row in two steps: the shared instalment
// calculation, then the five totals that only cdsContas_Acordo declares.
void BankingData::cdsContas_AcordoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    Instalments::ReceivableRule rule;
    // This dataset declares the field as xPercReajustIGPM, without the e before IGPM. The name has
    // to be set before the shared calculation runs and must match the declaration letter for
    // letter; correcting the spelling in one place alone would break the pair.
    rule.perc = "xPercReajustIGPM";
    Instalments::receivableInstalment(r, rule);
    // The five stored totals are copied unchanged into calculated fields, so a null or a sign is
    // treated as r.num returns it. cdsContas_Cobranca has no fields of these names, so these lines
    // cannot move into the calculation both datasets share.
    r.set("xTotalJuros", r.num("TOTAL_JUROS"));
    r.set("xTotalMulta", r.num("TOTAL_MULTA"));
    r.set("xTotalOutros", r.num("TOTAL_OUTROS"));
    r.set("xTotalHonorarios", r.num("TOTAL_HONORARIOS"));
    r.set("xTotalDesconto", r.num("TOTAL_DESCONTO"));
}
