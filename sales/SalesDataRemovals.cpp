// The lines of the sales documents removed or retyped on behalf of the screens: a quote's item
// and payments, a service order's item and the kind of an item, a sale's item and the
// renumbering of its items, and a seller consignment's item. Each removal writes one audit row
// ("D") per row it removes, in one transaction that joins the caller's.
#include "sales/SalesData.h"

#include "data/UserFeedback.h"
#include "platform/Exceptions.h"
#include "platform/data/SqlConnection.h"
#include "data/ClientSession.h"
#include "data/AuxiliaryQueries.h"

namespace {

// The text has accented letters in UTF-8, so it must be turned into a QString with fromUtf8; a
// Latin-1 conversion would garble them.
const char *const kSalesItemOrcamentoNaoEncontrado =
    "Erro Faltal : Item Orçamento não encontrado, contato o Administrador do Sistema.";

} // namespace

// --- quotes and service orders -------------------------------------------------------------------

bool SalesData::ExcluirRegOrcamentoItem(int iCodigo, int iIDOrcamento, int iIDUsuario)
{
    // Item ids are numbered inside each quote, so the id alone could hit another quote's item; the
    // quote id completes the key. The removal is built as a variable, and not passed directly as
    // in the service-order method, because notFound is set on it afterwards.
    AuditedRemoval r(
        auxiliaryQueries().cdsExecSQL__,
        QStringLiteral(" Select * From ORCAMENTO_ITEM  Where ID = %1 AND ID_ORCAMENTO = %2")
            .arg(iCodigo)
            .arg(iIDOrcamento),
        {{"ID"}, {"ID_ORCAMENTO"}, {"ID_PRODUTO"}, {"QUANTIDADE"}, {"PRECO"}},
        QStringLiteral("Orçamento Item"), iIDUsuario,
        QStringLiteral("Auxiliar Excluir Item Orçamento"));
    r.notFound = QString::fromUtf8(kSalesItemOrcamentoNaoEncontrado);
    // Takes only the first row of the selection, which fits a key that names one item.
    return removeFirstAudited(r);
}

// The selection covers all payments of the quote, so there is no payment id to pass. A caller that
// wants to drop a single payment cannot use this method.
bool SalesData::ExcluirRegOrcamentoPagamentos(int iIDOrcamento, int iIDUsuario)
{
    AuditedRemoval r(auxiliaryQueries().cdsExecSQL__,
                     QStringLiteral(" Select * From ORCAMENTO_PAGAMENTO  Where ID_ORCAMENTO = %1")
                         .arg(iIDOrcamento),
                     {{"ID"}, {"ID_ORCAMENTO"}, {"ID_TIPOPAGAMENTO"}, {"DATA"}, {"VALOR"}},
                     QStringLiteral("Orçamento Pagamentos"), iIDUsuario,
                     QStringLiteral("Auxiliar Excluir Orçamento Pagamentos"));
    r.notFound = QString::fromUtf8(kSalesItemOrcamentoNaoEncontrado);
    // removeAllAudited is essential here: removeFirstAudited would leave the second and later
    // payments of the quote in place.
    return removeAllAudited(r);
}

// Works like the removal of a quote's item, with the order's id as second half of the key, but
// sets no message of its own for an item that is not found.
bool SalesData::ExcluirRegOrdemServicoItem(int iCodigo, int iIDOS, int iIDUsuario)
{
    return removeFirstAudited(
        {auxiliaryQueries().cdsExecSQL__,
         QStringLiteral(" Select * From ORDEMSERVICOITEM  Where ID = %1 AND IDOS = %2")
             .arg(iCodigo)
             .arg(iIDOS),
         {{"ID"}, {"IDOS"}, {"ID_PRODUTO"}, {"QUANTIDADE"}, {"PRECO"}},
         QStringLiteral("Ordem de Servico Item"),
         iIDUsuario,
         QStringLiteral("Auxiliar Excluir Item Ordem de Serviço")});
}

// All four values must match, so a stale product or company on the screen changes no row instead
// of the wrong one.
bool SalesData::DefinirItemComoServico(int pID, int pID_OS, int pID_Empresa, int pID_Produto)
{
    return runStatement(
        QStringLiteral(" UPDATE ORDEMSERVICOITEM SET TIPOITEM = 1   Where ID = :pa0 "
                       " and IDOS = :pa1  and ID_EMPRESA = :pa2 "
                       " and ID_PRODUTO = :pa3"),
        {pID, pID_OS, pID_Empresa, pID_Produto}, QStringLiteral("Definir Item como Serviço."),
        QStringLiteral("Erro UPDATE SQL"));
}

// Writes the same TIPOITEM column as DefinirItemComoServico, so an item has one kind at a time and
// the later call wins.
bool SalesData::DefinirItemComoRevisao(int pID, int pID_OS, int pID_Empresa, int pID_Produto)
{
    return runStatement(
        QStringLiteral(" UPDATE ORDEMSERVICOITEM SET TIPOITEM = 2   Where ID = :pa0 "
                       " and IDOS = :pa1  and ID_EMPRESA = :pa2 "
                       " and ID_PRODUTO = :pa3"),
        {pID, pID_OS, pID_Empresa, pID_Produto}, QStringLiteral("Definir Item como Revisão."),
        QStringLiteral("Erro UPDATE SQL"));
}

// --- sales and consignment -----------------------------------------------------------------------

bool SalesData::ExcluirRegCupomItem(int iCodigo, int iIDCupom, int iIDUsuario)
{
    // A sale's item needs a third key part, the company, which is taken from the login session and
    // not from the caller. An item of another company's sale with the same numbers is therefore
    // out of reach.
    return removeFirstAudited(
        {clientSession().cdsExecSQL__,
         QStringLiteral(" Select * From CUPOMITEM  Where ID = %1 AND IDCUPOM = %2"
                        " and ID_EMPRESA = %3")
             .arg(iCodigo)
             .arg(iIDCupom)
             .arg(clientSession().idEmpresa_DM),
         {{"ID"}, {"IDCUPOM"}, {"ID_PRODUTO"}, {"QUANTIDADE"}, {"PRECO"}},
         QStringLiteral("Cupom Item"),
         iIDUsuario,
         QStringLiteral("Auxiliar Excluir Item Cupom")});
}

// More columns are named than for the other documents, because a consignment line also carries its
// settlement: status, date, and the quantities returned and settled.
bool SalesData::ExcluirRegVendedorConsignadoItem(int iID, int iIDConsignado, int iIDUsuario)
{
    return removeFirstAudited(
        {clientSession().cdsExecSQL__,
         QStringLiteral(" Select * From VENDEDORCONSIGNADO_ITEM  Where ID = %1"
                        " AND ID_VENDEDORCONSIGNADO = %2")
             .arg(iID)
             .arg(iIDConsignado),
         {{"ID"},
          {"ID_VENDEDORCONSIGNADO"},
          {"ID_PRODUTO"},
          {"DATA_ACERTO"},
          {"STATUS"},
          {"QUANTIDADE"},
          {"QUANT_DEVOLVIDA"},
          {"PRECO"},
          {"PRECOCUSTO"},
          {"QTD_ACERTADO"}},
         QStringLiteral("Vendedor Consignado Item"),
         iIDUsuario,
         QStringLiteral("Auxiliar Excluir Item Consignado Vendedor")});
}

// Closes the gaps left in a sale's item ids so that they run from 1 without holes: 1, 3, 4 becomes
// 1, 2, 3. Returns false for a sale without items, with no message, and also for an error, which
// is reported.
bool SalesData::AjustarIDdoItem(int iIDCupom)
{
    // In the order of their ids, each item takes a number no higher than its own, so no new
    // number meets an item still waiting for its turn.
    ClientDataSet *execSql = clientSession().cdsExecSQL__;
    UserFeedback::Busy wait;
    try {
        // All the renumbering belongs to one transaction. An exception leaves the block before
        // commit, so a half-renumbered sale is never committed from here.
        SqlTransaction tx(*clientSession().connection());
        execSql->close();
        execSql->clearParams();
        // The order by ID is what makes the updates possible: if 2 were read before 1, it would be
        // given number 1 while that id is still taken.
        execSql->setCommandText(
            QStringLiteral(" Select * From CUPOMITEM  Where IDCUPOM = %1 and ID_EMPRESA = %2"
                           " order by ID")
                .arg(iIDCupom)
                .arg(clientSession().idEmpresa_DM));
        execSql->open();
        if (execSql->isEmpty())
            return false;
        int numero = 1;
        for (execSql->first(); !execSql->eof(); execSql->next(), ++numero) {
            // The old id is kept in its own variable because both updates search by it, the second
            // one after the item itself already has its new number.
            const QVariant antigo = execSql->fieldByName(QStringLiteral("ID"))->value();
            // An item already in place needs no update, and continue still runs the loop's step.
            // For ids 1, 3, 4 the first pass is skipped and numero moves to 2, which item 3 then
            // receives.
            if (antigo.toInt() == numero)
                continue;
            // The line's DIFAL row follows it through the table's cascade; its consignment
            // links are moved here, so no link points at another line.
            clientSession().connection()->execute(
                QStringLiteral(" update cupomitem set id = :pa0 where id = :pa1 and idcupom = :pa2"
                               " and id_empresa = :pa3 "),
                {numero, antigo, execSql->fieldByName(QStringLiteral("IDCUPOM"))->value(),
                 execSql->fieldByName(QStringLiteral("ID_EMPRESA"))->value()});
            clientSession().connection()->execute(
                QStringLiteral(" update VENDEDORCONSIG_ITEM_CUPOM set ID_CUPOM_ITEM = :pa0"
                               " where ID_CUPOM = :pa1 and ID_CUPOM_ITEM = :pa2 "),
                {numero, execSql->fieldByName(QStringLiteral("IDCUPOM"))->value(), antigo});
        }
        tx.commit();
        return true;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Auxiliar Excluir Item Cupom"), e.message());
        return false;
    }
}
