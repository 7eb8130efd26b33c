// The invoicing module's reads for the nota list and report screens: nota rows with the partner
// and the issuing company, the two triangular-operation views and payment totals per payment
// type; and the removal of a nota's dependent rows.
//
// Periods are whole days, both ends included; callers' conditions begin with " and".
#include "fiscal/invoicing/InvoicingData.h"

#include "data/ClientSession.h"

namespace {

// The short nota rows: the partner's names, documents and phones, its town, the user and the
// CFOP.
const char *const kInvoicingNotaResumida =
    " select NF.*, Forn.nomefantasia, Forn.razaosocial, Forn.cnpj, Forn.cpf, Forn.fone1,"
    " Forn.fone2, U.NOME as NomeUsuario, (CFOP.id)As CFOP, CFOP.DESCRICAO as CFOPCurta,"
    " M.NOME as NomeMunicipio_Fornecedor"
    " from NOTAFISCAL NF"
    " inner join FORNECEDOR Forn on NF.id_fornecedor = Forn.id"
    " left join USUARIO U on U.PKIDUSUARIO = NF.ID_USUARIO"
    " inner join CFOP on CFOP.ID = NF.ID_CFOP"
    " left join MUNICIPIO M on M.ID = Forn.ID_MUNICIPIO"
    " where 1=1 ";

// The date condition and type of a nota report, after its joins and before the caller's
// condition.
QString invoicingCondicaoNota(bool bUsarData, const QString &pTipoOperacao)
{
    // Without dates the text holds no placeholders, so callers must pass an empty parameter list
    // in that case and the two period values otherwise. The type goes in as a quoted literal and
    // takes no parameter number. With dates and type E the result filters on :pa0, :pa1 and
    // NF.Tipo_Operacao = 'E'. The alias NF must exist in the select this is appended to.
    return (bUsarData ? QStringLiteral(" and NF.data_emissao >= :pa0 and NF.data_emissao <= :pa1 ")
                      : QStringLiteral(" "))
           + QStringLiteral(" and NF.Tipo_Operacao = ") + QuotedStr(pTipoOperacao)
           + QStringLiteral(" ");
}

// The audit columns of an entry nota's payable (after its ID), as those of every instalment.
const std::vector<AuditColumn> kInvoicingPagarColumns = {
    {"ID"},         {"NUM_NOTA", AuditLabel::Spaced}, {"ID_TIPO_DOCUMENTO"}, {"ID_CHEQUE_EXT"},
    {"ID_USUARIO"}, {"TIPO_LANCAMENTO"},              {"PARCELA"},           {"DT_VENCIMENTO"},
    {"VALOR"},      {"NUM_DOCUMENTO"},
};

} // namespace

// --- notas --------------------------------------------------------------------------------------

bool InvoicingData::RelNotaFiscal(const QDate &pDtInicio, const QDate &pDtFim,
                                  const QString &pSqlCompl, const QString &pTipoOperacao,
                                  bool bUsarData)
{
    // The same flag chooses the condition's text and its parameters, which keeps placeholders and
    // values in step. The caller's condition goes after the type and before the order, so it can
    // add conditions but no ordering of its own. Rows land in cdsNotaFiscalRel, whose handler then
    // fills the calculated fields.
    return openSelection(cdsNotaFiscalRel,
                         QString::fromLatin1(kNotaFiscalRelSelect)
                             + invoicingCondicaoNota(bUsarData, pTipoOperacao) + pSqlCompl
                             + QStringLiteral(" Order By 1 "),
                         bUsarData ? periodParams(Period::DaysOnly, pDtInicio, pDtFim)
                                   : QVariantList(),
                         QStringLiteral("Relatório N.F.Entrada 2"));
}

// Shared body of the two triangular views, which differ in the flag column alone. It fills the
// same dataset as RelNotaFiscal, so opening one report replaces the rows of the other.
bool InvoicingData::relNotaFiscalTriangulo(const char *flag, const QDate &pDtInicio,
                                           const QDate &pDtFim, const QString &pSqlCompl,
                                           const QString &pTipoOperacao, bool bUsarData)
{
    // The triangular row joins between the nota's own joins and its conditions.
    QString sql = QString::fromLatin1(kNotaFiscalRelSelect);
    // Finds the end of the joins by the exact text that closes the shared select, spaces included.
    // Rewording that ending in kNotaFiscalRelSelect would make this search fail.
    const int where = sql.lastIndexOf(QStringLiteral(" where 1=1 "));
    // A join must stand before the where, hence an insertion and not an addition at the end. Being
    // an inner join, it drops notas without a triangular row, and a nota with two such rows would
    // appear twice. No nft column is selected, so the rows still fit the dataset's declared
    // fields.
    sql.insert(where, QStringLiteral(" inner join notafiscal_triangulo nft"
                                     " on nf.id = nft.id_notafiscal"
                                     " and nf.id_empresa = nft.id_empresa "));
    // Keeps the notas whose flag is still N. The column name is pasted into the statement, as a
    // name cannot be a parameter, so it must come from fixed text in the code, as in the two
    // callers below.
    sql += QStringLiteral(" and nft.%1 = 'N' ").arg(QLatin1String(flag));
    return openSelection(cdsNotaFiscalRel,
                         sql + invoicingCondicaoNota(bUsarData, pTipoOperacao) + pSqlCompl
                             + QStringLiteral(" Order By 1 "),
                         bUsarData ? periodParams(Period::DaysOnly, pDtInicio, pDtFim)
                                   : QVariantList(),
                         QStringLiteral("Relatório N.F.Entrada 2"));
}

// Lists the triangular notas whose recebeu_nf_cliente is N; the helper adds that test, so a
// caller's condition need not repeat it.
bool InvoicingData::RelNotaFiscalTrianguloCLienteEnviou(const QDate &pDtInicio,
                                                        const QDate &pDtFim,
                                                        const QString &pSqlCompl,
                                                        const QString &pTipoOperacao,
                                                        bool bUsarData)
{
    return relNotaFiscalTriangulo("recebeu_nf_cliente", pDtInicio, pDtFim, pSqlCompl,
                                  pTipoOperacao, bUsarData);
}

// Lists the triangular notas whose consumiu_estoque is N, with the same columns and parameters as
// the other triangular view.
bool InvoicingData::RelNotaFiscalTrianguloEstoque(const QDate &pDtInicio, const QDate &pDtFim,
                                                  const QString &pSqlCompl,
                                                  const QString &pTipoOperacao, bool bUsarData)
{
    return relNotaFiscalTriangulo("consumiu_estoque", pDtInicio, pDtFim, pSqlCompl,
                                  pTipoOperacao, bUsarData);
}

bool InvoicingData::RelNotaFiscal_Resumido(const QDate &pDtInicio, const QDate &pDtFim,
                                           const QString &pSqlCompl, const QString &pTipoOperacao,
                                           bool bUsarData)
{
    // Opens with a select of its own instead of the dataset's design query, because that one has
    // no where to which conditions starting with " and" could be added. The aliases here must keep
    // matching the declared fields, such as CFOP, CFOPCurta and NomeMunicipio_Fornecedor.
    return openSelection(cdsNotaFiscalRel_Resumido,
                         QString::fromLatin1(kInvoicingNotaResumida)
                             + invoicingCondicaoNota(bUsarData, pTipoOperacao) + pSqlCompl
                             + QStringLiteral(" Order By 1 "),
                         bUsarData ? periodParams(Period::DaysOnly, pDtInicio, pDtFim)
                                   : QVariantList(),
                         QStringLiteral("Relatório N.F.Entrada 2"));
}

bool InvoicingData::SelecionaNotaPagamentosPeriodo(const QDate &pDtInicio, const QDate &pDtFim,
                                                   const QString &pSqlCompl, bool bUsarData)
{
    // Payments of 10.00 and 5.00 under one description come back as a single row of 15.00.
    // Grouping is by description, so two payment types that share one are merged. Operation type
    // and state of the nota are not filtered here; the caller's condition must do that, and it
    // stands before the Group By. The result stays in a dataset of the session, to be read before
    // that dataset is reused.
    return openSelection(clientSession().sds_Con_2Camadas,
                         QStringLiteral(" select TP.DESCRICAO,SUM(NP.valor)As ValorPagto "
                                        " from NOTAFISCAL NF, notafiscalpagamento  NP,"
                                        " TIPOPAGAMENTO TP  where NF.ID = NP.id_notafiscal "
                                        " And NP.id_tipopagamento = TP.ID ")
                             + (bUsarData
                                    ? QStringLiteral(" and NF.DATA_EMISSAO Between :pa0 and :pa1 ")
                                    : QStringLiteral(" "))
                             + pSqlCompl + QStringLiteral(" Group By TP.DESCRICAO"),
                         bUsarData ? periodParams(Period::DaysOnly, pDtInicio, pDtFim)
                                   : QVariantList(),
                         QStringLiteral("Nota Pagamentos Período"));
}

// --- removals of a nota's dependents ------------------------------------------------------------

bool InvoicingData::ExcluirRegNotaFiscalAPagar(const QString &iIDNumNota, const QString &serienf,
                                               int iIDUsuario, int iIdFornecedor)
{
    // Number and series are bound as parameters, while supplier and company are numbers written
    // into the text. The supplier is needed because different suppliers can use the same nota
    // number and series, and the company is the session's current one, so another company's
    // payables stay.
    AuditedRemoval r(
        clientSession().cdsAuxiliar__,
        QStringLiteral(" Select * From lancamento_a_pagar  Where NUM_NOTA = :pa0 "
                       " and serie_nota = :pa1 and ID_FORNECEDOR = %1 and ID_EMPRESA = %2")
            .arg(iIdFornecedor)
            .arg(clientSession().idEmpresa_DM),
        kInvoicingPagarColumns, QStringLiteral("Lançamentos A Pagar"), iIDUsuario,
        QStringLiteral("Auxiliar Excluir nota Fiscal Lançamentos a Pagar"));
    // The order follows the placeholders: number for :pa0, series for :pa1.
    r.params = {iIDNumNota, serienf};
    // Takes out the matching rows together, since a nota paid in instalments has several payables.
    return removeAllAudited(r);
}

// Removes the payments recorded for one instalment of a payable. ExcluirRegNotaFiscalAPagar does
// not touch this table, and the payable's ID is needed here, so a caller removing both must get
// hold of that ID before the payable is gone.
bool InvoicingData::ExcluirRegNotaFiscalAPagarPag(int iIDLacto, int Parcela, int iIDUsuario)
{
    return removeAllAudited(
        {clientSession().cdsAuxiliar__,
         QStringLiteral(" Select * From lancamento_a_pagar_pg  Where id_lancamento_a_pagar = %1 "
                        " and parcela_pg = %2")
             .arg(iIDLacto)
             .arg(Parcela),
         {{"ID"}, {"id_lancamento_a_pagar"}, {"id_tipo_pagamento"}, {"dt_pagamento"}, {"valor"}},
         QStringLiteral("Lançamentos A Pagar"),
         iIDUsuario,
         QStringLiteral("Auxiliar Excluir nota Fiscal Lançamentos a Pagar Pagamentos")});
}

// Removes the payment rows of the nota itself, found by the nota's ID. Its payables are held in
// another table and have their own removal above.
bool InvoicingData::ExcluirRegNotaFiscalPagamentos(int iIDNF, int iIDUsuario)
{
    return removeAllAudited(
        {clientSession().cdsAuxiliar__,
         QStringLiteral(" Select * From notafiscalpagamento  Where id_notafiscal = %1").arg(iIDNF),
         {{"ID"}, {"id_notafiscal"}, {"ID_TIPOPAGAMENTO"}, {"DATA"}, {"VALOR"}},
         QStringLiteral("Nota Fiscal Pagamentos"), iIDUsuario,
         QStringLiteral("Auxiliar Excluir Nota Fiscal Pagamentos")});
}

bool InvoicingData::ExcluirRegNotaFiscalItem(int iIDNota, int iIDProduto, int iIDUsuario)
{
    // An invoice may hold the product on two lines: one of them goes.
    AuditedRemoval r(
        clientSession().cdsExecSQL__,
        QStringLiteral(
            " Select * From NOTAFISCAL_ITEM  Where ID_NOTAFISCAL = %1 AND ID_PRODUTO = %2")
            .arg(iIDNota)
            .arg(iIDProduto),
        {{"ID"}, {"ID_NOTAFISCAL", AuditLabel::Bare}, {"ID_PRODUTO"}, {"VALOR_UNITARIO"}},
        QStringLiteral("Nota Fiscal Item"), iIDUsuario,
        QStringLiteral("Auxiliar Excluir Item Nota Fiscal"));
    // Has to be set before the call below, which is when the removal is handed over.
    r.prefix = QStringLiteral("Apagou o item: ");
    return removeFirstAudited(r);
}

// Unlike the item removal, this one also asks for the item's ID, which tells apart two lines of
// the same product on one nota. The caller therefore needs that ID at hand even if the item row
// has already been removed.
bool InvoicingData::ExcluirRegNotaFiscalItemDifal(int iIDNota, int iIDProduto, int iIDUsuario,
                                                  int iIDNotaItem)
{
    return removeFirstAudited(
        {clientSession().cdsExecSQL__,
         QStringLiteral(
             " Select * From NOTAFISCAL_ITEM_DIFAL  Where IDNOTA = %1 AND ID_PRODUTO = %2"
             " AND IDNOTAITEM = %3")
             .arg(iIDNota)
             .arg(iIDProduto)
             .arg(iIDNotaItem),
         {{"ID"}, {"IDNOTA", AuditLabel::Bare, "ID_NOTAFISCAL"}, {"ID_PRODUTO"}},
         QStringLiteral("Nota Fiscal Item Difal"),
         iIDUsuario,
         QStringLiteral("Auxiliar Excluir Item Difal Nota Fiscal")});
}
