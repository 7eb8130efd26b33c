// Romaneio packages: their selections and consultations, the packed quantity of an invoice item,
// lot numbers and the lot counter, and the label reports.
#include "data/DMClient2.h"

#include "data/DMClient2Selects.h"
#include "data/DMServer.h"
#include "data/UserFeedback.h"
#include "platform/data/Concorrencia.h"

namespace {

// The conditions carry on the where clause of the shared select, so each begins with " and " and
// names the package columns through the alias pr. An ordering, where wanted, comes last in the
// same text.
QString consRomaneio(const QString &condicoes)
{
    return QString::fromLatin1(DMClient2Selects::ConsProdutoRomaneio) + condicoes;
}

// Same rule as consRomaneio, with the label report's select in front.
QString etiquetas(const QString &condicoes)
{
    return QString::fromLatin1(DMClient2Selects::RelEtiquetaRomaneio) + condicoes;
}

} // namespace

// --- packages ------------------------------------------------------------------------------------

bool TDMClient2::SelecionaProdutoRomaneio()
{
    // No condition at all: the packages of every company are loaded.
    return openSelection(cdsProduto_Romaneio,
                         QStringLiteral(" select * from produto_romaneio  order by id "), {},
                         QStringLiteral("Seleciona Produto Romaneio "));
}

bool TDMClient2::SelecionaProdutoRomaneioPorNF(int iID_NotaFiscal, int iID_Empresa)
{
    // Values follow the markers, company first, although the method takes the invoice first. Both
    // are ints, so a swap would compile and select other rows.
    return openSelection(
        cdsProduto_Romaneio,
        QStringLiteral(" select * from produto_romaneio "
                       " where ID_EMPRESA = :pa0 and ID_NOTAFISCAL = :pa1  order by id  "),
        {iID_Empresa, iID_NotaFiscal}, QStringLiteral("Seleciona Produto Romaneio Por NF "));
}

bool TDMClient2::SelecionaProdutoRomaneioPorProduto(int iID_Produto, int iID_Empresa)
{
    return openSelection(
        cdsProduto_Romaneio,
        QStringLiteral(" select * from produto_romaneio "
                       " where ID_EMPRESA = :pa0 and ID_PRODUTO = :pa1  order by id  "),
        {iID_Empresa, iID_Produto}, QStringLiteral("Seleciona Produto Romaneio Por Produto "));
}

bool TDMClient2::SelecionaProdutoRomaneioPorID(int iID, int iID_Produto, int iID_Empresa)
{
    // The ID is narrowed by company and product, so an ID that belongs to another product gives an
    // empty set instead of the wrong package.
    return openSelection(
        cdsProduto_Romaneio,
        QStringLiteral(" select * from produto_romaneio  where ID = :pa0 "
                       " and ID_EMPRESA = :pa1 and ID_PRODUTO = :pa2  order by id  "),
        {iID, iID_Empresa, iID_Produto}, QStringLiteral("Seleciona Produto Romaneio Por ID "));
}

bool TDMClient2::SelecionaProdutoRomaneioPorItemNF(int iID, int iID_NotaFiscal, int iID_Empresa)
{
    // iID is compared with the package's own ID; the invoice only narrows it, and
    // ID_ITEM_NOTAFISCAL plays no part.
    return openSelection(
        cdsProduto_Romaneio,
        QStringLiteral(" select * from produto_romaneio  where ID = :pa0 "
                       " and ID_EMPRESA = :pa1 and ID_NOTAFISCAL = :pa2  order by id  "),
        {iID, iID_Empresa, iID_NotaFiscal},
        QStringLiteral("Seleciona Produto Romaneio Por Item NF "));
}

// --- consultations: packages with a complete stock address
// ----------------------------------------

bool TDMClient2::ConsProdutoRomaneioPorNF(int iID_NotaFiscal, int iID_Empresa)
{
    // The consultations fill cdsConsProduto_Romaneio and leave the rows of cdsProduto_Romaneio
    // alone. Packages without a balance are included here.
    return openSelection(
        cdsConsProduto_Romaneio,
        consRomaneio(QStringLiteral(" and pr.id_empresa = :pa0 "
                                    " and pr.id_notafiscal = :pa1 order by pr.id ")),
        {iID_Empresa, iID_NotaFiscal}, QStringLiteral("Seleciona Produto Romaneio Por NF "));
}

bool TDMClient2::ConsProdutoRomaneioPorProduto(int iID_Produto, int iID_Empresa)
{
    // Takes any balance and status; for packages that can still be picked use
    // ConsProdutoRomaneioPorProdutoSomenteSaldo.
    return openSelection(cdsConsProduto_Romaneio,
                         consRomaneio(QStringLiteral(" and pr.id_empresa = :pa0 "
                                                     " and pr.id_produto = :pa1 order by pr.id ")),
                         {iID_Empresa, iID_Produto},
                         QStringLiteral("Seleciona Produto Romaneio Por Produto "));
}

bool TDMClient2::ConsProdutoRomaneioPorProdutoSomenteSaldo(int iID_Produto, int iID_Empresa)
{
    // Packages offered for picking: a balance left and status "F".
    return openSelection(cdsConsProduto_Romaneio,
                         consRomaneio(QStringLiteral(" and pr.id_empresa = :pa0 "
                                                     " and pr.id_produto = :pa1 and pr.saldo > 0 "
                                                     " and pr.STATUS = 'F' order by pr.id ")),
                         {iID_Empresa, iID_Produto},
                         QStringLiteral("Seleciona Produto Romaneio Por Produto "));
}

bool TDMClient2::ConsProdutoRomaneioPorProdutoTudo(int iID_Produto, int iID_Empresa)
{
    return ConsProdutoRomaneioPorProdutoSomenteSaldo(iID_Produto, iID_Empresa);
}

bool TDMClient2::ConsProdutoRomaneioPorEndereco(int iID_Empresa, int iIDEndereco, int iIDAltura,
                                                int iIDNumero)
{
    // All three parts of the address must match, and the package must meet the same picking rule
    // as above: a balance left and status "F".
    return openSelection(cdsConsProduto_Romaneio,
                         consRomaneio(QStringLiteral(" and pr.id_empresa = :pa0 "
                                                     " and pr.id_end_estoque = :pa1 "
                                                     " and pr.id_end_est_altura = :pa2 "
                                                     " and pr.id_end_est_num = :pa3 "
                                                     " and pr.saldo > 0 and pr.STATUS = 'F' "
                                                     " order by pr.id ")),
                         {iID_Empresa, iIDEndereco, iIDAltura, iIDNumero},
                         QStringLiteral("Seleciona Produto Romaneio Por Produto "));
}

// --- packed quantity, lots and the lot counter
// ----------------------------------------------------

double TDMClient2::SelecionaProdutoRomaneioSomaItem(int iID_Item_Nota, int iID_Produto,
                                                    int iID_NotaFiscal, int iID_Empresa)
{
    // Packages times content, added over the item's rows: 3 packages of 12.5 and 1 of 10 give
    // 47.5. The coalesce makes an item with nothing packed 0 instead of null. The result column
    // bears the name of a table column but holds the whole sum.
    return selectValue(cdsProdutoRomaneioSomaItem,
                       QStringLiteral(" select coalesce(cast((sum(quantidade * qtdeembalagem)) as "
                                      "decimal(18,4)),0)  as qtdeembalagem  from produto_romaneio "
                                      " where ID_PRODUTO = :pa0 and ID_EMPRESA = :pa1 "
                                      " and ID_NOTAFISCAL = :pa2 and ID_ITEM_NOTAFISCAL = :pa3 "),
                       {iID_Produto, iID_Empresa, iID_NotaFiscal, iID_Item_Nota},
                       QStringLiteral("QTDEEMBALAGEM"),
                       QStringLiteral("Seleciona Produto Romaneio Por Item NF "))
        .toDouble();
}

void TDMClient2::GerarLoteRomaneio(int iID_Produto, int iID_NotaFiscal, int iID_Empresa,
                                   int &iIDLote, int &iIDSubLote)
{
    // The packages of a product on one invoice share a lot; a package without an invoice has
    // invoice 0. When the product spreads over several numbered lots there, the one opened
    // first serves; a user's own barcode (no sub-lot) is no lot to join.
    const bool temLote = openSelection(
        cdsAuxiliar__,
        QStringLiteral(
            " select p.nr_armaz_lote, max(p.nr_armaz_sublote) as nr_armaz_sublote "
            " from produto_romaneio p "
            " where p.id_empresa = :pa0 and p.id_produto = :pa1 and p.id_notafiscal = :pa2 "
            " and p.nr_armaz_sublote is not null "
            " group by p.nr_armaz_lote order by min(p.id) "),
        {iID_Empresa, iID_Produto, iID_NotaFiscal}, QStringLiteral("Gera Lote Romaneio "));
    // A false temLote alone does not tell "no lot yet" from a failed query; the closed set does.
    // Going on after a failure would use up a new lot number for a product that may already have
    // one.
    if (!cdsAuxiliar__->active())
        return; // failed and said so: the outputs stay as they were
    if (temLote) {
        // The first row is the lot holding the lowest package ID. If lot 7 starts at package 40
        // with sub-lots up to 3, and lot 9 starts at package 55 with sub-lots up to 8, the result
        // is lot 7, sub-lot 4. The sub-lot is not reserved: until the caller stores the package,
        // another call gives the same number.
        cdsAuxiliar__->first();
        iIDLote = cdsAuxiliar__->fieldByName(QStringLiteral("NR_ARMAZ_LOTE"))->asInteger();
        iIDSubLote =
            cdsAuxiliar__->fieldByName(QStringLiteral("NR_ARMAZ_SUBLOTE"))->asInteger() + 1;
        return;
    }
    // First package of the product on this invoice: a new lot, with sub-lots counted from 1. If
    // the reservation fails the lot comes back as 0, still with sub-lot 1, so the caller must
    // check for 0 before storing.
    iIDLote = SelecionaMaxProdutoSeqLote();
    iIDSubLote = 1;
}

// Takes the next lot number from the row with ID 1. A counter at 41 becomes 42 and 42 is returned;
// when that row does not exist it is created, with 1 if the table is empty. Each call uses up a
// number, so call it only when a lot is really needed. 0 means that no number was reserved.
int TDMClient2::SelecionaMaxProdutoSeqLote()
{
    // The counter moves on in a transaction of its own: the number is taken at once, another
    // workstation never waits for the caller's work to end, and a reserved lot is never given
    // back. Two reservations that meet are told apart by the engine; the later one tries again.
    // No parameters: the text goes to the database as it is, its variables with their colons.
    static const QString reserva = QStringLiteral(
        " execute block returns (SEQUENCIAL integer) as begin "
        "  in autonomous transaction do begin "
        "   update PRODUTOSEQLOTE set SEQUENCIAL = "
        "    (select coalesce(max(SEQUENCIAL), 0) from PRODUTOSEQLOTE) + 1 "
        "    where ID = 1 returning SEQUENCIAL into :SEQUENCIAL; "
        "   if (row_count = 0) then begin "
        "    select coalesce(max(SEQUENCIAL), 0) + 1 from PRODUTOSEQLOTE into :SEQUENCIAL; "
        "    insert into PRODUTOSEQLOTE (ID, SEQUENCIAL) values (1, :SEQUENCIAL); "
        "   end "
        "  end "
        "  suspend; "
        " end ");
    // Counts the first try too, so a conflict is repeated at most 49 times before it is reported.
    constexpr int kTentativas = 50;
    UserFeedback::Busy wait;
    for (int tentativa = 1;; ++tentativa) {
        try {
            // The set must be closed before its text can change, and parameters left from an
            // earlier statement would not belong to this block.
            cdsProdutoSeqLote->close();
            cdsProdutoSeqLote->clearParams();
            cdsProdutoSeqLote->setCommandText(reserva);
            cdsProdutoSeqLote->open();
            return cdsProdutoSeqLote->fieldByName(QStringLiteral("SEQUENCIAL"))->asInteger();
        } catch (const DatabaseError &e) {
            cdsProdutoSeqLote->close();
            // Only a clash with another reservation is worth repeating; other database errors
            // would come again, so they are reported at once. The set is already closed here,
            // ready for the next try.
            if (tentativa < kTentativas && conflitoDeConcorrencia(e))
                continue;
            reportSqlError(QStringLiteral("Seleciona Max Produto Seq Lote "), e.message());
            return 0;
        } catch (const Error &e) {
            // Errors from outside the database are not repeated. The set is closed as above, so no
            // half-opened result remains.
            cdsProdutoSeqLote->close();
            reportSqlError(QStringLiteral("Seleciona Max Produto Seq Lote "), e.message());
            return 0;
        }
    }
}

void TDMClient2::AtualizarMacProdutoSeqLote(int nLote)
{
    // A lot already reserved past this one keeps the counter where it is.
    runStatement(QStringLiteral(" UPDATE   PRODUTOSEQLOTE  SET  SEQUENCIAL = :pa0 "
                                " Where ID = 1 and SEQUENCIAL < :pa0 "),
                 {nLote}, QStringLiteral("Atualiza-Seq. Produto Lote."));
}

// --- label reports: one row per package and supplier of the product ------------------------------

bool TDMClient2::RelEtiquetaRomaneio(int iIDProdutoRomaneio, int iIDEmpresa)
{
    return openSelection(cdsRelEtiquetaRomaneio,
                         etiquetas(QStringLiteral(" and pr.id = :pa0 and pr.id_empresa = :pa1 ")),
                         {iIDProdutoRomaneio, iIDEmpresa},
                         QStringLiteral("Seleciona Rel Etiqueta Romaneio "));
}

bool TDMClient2::RelEtiquetaRomaneioPorNF(int iIDNotaFiscal, int iIDEmpresa)
{
    return openSelection(cdsRelEtiquetaRomaneio,
                         etiquetas(QStringLiteral(" and pr.id_notafiscal = :pa0 "
                                                  " and pr.id_empresa = :pa1 ")),
                         {iIDNotaFiscal, iIDEmpresa},
                         QStringLiteral("Seleciona Rel Etiqueta Romaneio "));
}

bool TDMClient2::RelEtiquetaRomaneioPorLote(int iIDLote, int iIDEmpresa)
{
    // The lot is stored as text.
    return openSelection(cdsRelEtiquetaRomaneio,
                         etiquetas(QStringLiteral(" and pr.nr_armaz_lote = :pa0 "
                                                  " and pr.id_empresa = :pa1 ")),
                         {QString::number(iIDLote), iIDEmpresa},
                         QStringLiteral("Seleciona Rel Etiqueta Romaneio por lote "));
}

bool TDMClient2::RelEtiquetaRomaneioPorVariosRomaneios(int iIDEmpresa, const QString &sWhere)
{
    // sWhere is added last, so it must begin with " and " and use the alias pr. Only the company
    // is bound, so its own values have to be written into the text.
    return openSelection(
        cdsRelEtiquetaRomaneio, etiquetas(QStringLiteral(" and pr.id_empresa = :pa0 ")) + sWhere,
        {iIDEmpresa}, QStringLiteral("Seleciona Rel Etiqueta Romaneio por varios romaneios "));
}

// Makes sure the company has the placeholder address, height and number, all with ID 0, for
// packages not yet given a place. It can be called again at will: each insert happens only if its
// row is absent, and existing rows are left as they are. The order goes from address to height to
// number because each row carries the keys of the one before.
void TDMClient2::GarantirEnderecoNaoAlocado(int iIDEmpresa)
{
    const QString titulo = QStringLiteral("Endereço Não Alocado");
    // RDB$DATABASE always has exactly one row, so the select yields one new row or, when the
    // address exists, none. The single bound company serves both uses of :pa0.
    runStatement(QStringLiteral("INSERT INTO ENDERECO_ESTOQUE (ID, ID_EMPRESA, ENDERECO, ATIVO) "
                                "SELECT 0, :pa0, 'Não Alocado', 'S' FROM RDB$DATABASE WHERE NOT EXISTS "
                                "(SELECT 1 FROM ENDERECO_ESTOQUE WHERE ID = 0 AND ID_EMPRESA = :pa0)"),
                 {iIDEmpresa}, titulo);
    runStatement(QStringLiteral("INSERT INTO END_ESTOQUE_ALTURA (ID, ID_END_ESTOQUE, ID_EMPRESA, ALTURA, "
                                "ATIVO) SELECT 0, 0, :pa0, '', 'S' FROM RDB$DATABASE WHERE NOT EXISTS "
                                "(SELECT 1 FROM END_ESTOQUE_ALTURA WHERE ID = 0 AND ID_END_ESTOQUE = 0 "
                                "AND ID_EMPRESA = :pa0)"),
                 {iIDEmpresa}, titulo);
    // The last level repeats both parent keys, so NOT EXISTS has to compare all four columns; ID 0
    // alone also occurs for other companies.
    runStatement(QStringLiteral("INSERT INTO END_ESTOQUE_NUMERO (ID, ID_END_EST_ALT, ID_END_ESTOQUE, "
                                "ID_EMPRESA, NUMERO, ATIVO) SELECT 0, 0, 0, :pa0, 0, 'S' FROM RDB$DATABASE "
                                "WHERE NOT EXISTS (SELECT 1 FROM END_ESTOQUE_NUMERO WHERE ID = 0 "
                                "AND ID_END_EST_ALT = 0 AND ID_END_ESTOQUE = 0 AND ID_EMPRESA = :pa0)"),
                 {iIDEmpresa}, titulo);
}

bool TDMClient2::RelEtiquetaRomaneioPorLotes(int iIDEmpresa, const QList<int> &lotes)
{
    // The batch number is stored as text.
    QVariantList params{iIDEmpresa};
    // One marker for each lot, numbered on from the company's :pa0. Lots 7 and 9 give ":pa1, :pa2"
    // with the values company, "7", "9".
    QStringList marcas;
    for (int lote : lotes) {
        // The marker must be made before its value is appended: the list's size at this point is
        // the index the value will get.
        marcas << QStringLiteral(":pa%1").arg(params.size());
        params << QString::number(lote);
    }
    // An empty list would leave "in ()", which is not valid SQL. "in (null)" is never true, so the
    // report opens with no rows.
    const QString lista = marcas.isEmpty() ? QStringLiteral("null") : marcas.join(QStringLiteral(", "));
    return openSelection(cdsRelEtiquetaRomaneio,
                         etiquetas(QStringLiteral(" and pr.id_empresa = :pa0 and pr.NR_ARMAZ_LOTE in (%1)")
                                       .arg(lista)),
                         params, QStringLiteral("Seleciona Rel Etiqueta Romaneio por varios romaneios "));
}
