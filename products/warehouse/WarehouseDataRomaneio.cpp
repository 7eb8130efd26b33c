// The romaneio packages: their selections and consultations, the packed quantity of an invoice
// item, lot numbers and the lot counter, the label reports, and the packages of an invoice's
// items (made for the items without one, removed with an item).
#include "products/warehouse/WarehouseData.h"

#include "data/UserFeedback.h"
#include "platform/Exceptions.h"
#include "platform/data/Concorrencia.h"
#include "data/ClientSession.h"
#include "data/AuxiliaryQueries.h"

#include <memory>

namespace {

// The conditions continue the where clause of the base select, so they start with " and "; the
// callers also put their order by at the end of them.
QString warehouseConsRomaneio(const QString &condicoes)
{
    return QString::fromLatin1(WarehouseData::kConsProdutoRomaneioSelect) + condicoes;
}

// Joins conditions as warehouseConsRomaneio does, but the label reports pass no order by of their
// own, apart from what a caller may put in sWhere.
QString warehouseEtiquetas(const QString &condicoes)
{
    return QString::fromLatin1(WarehouseData::kRelEtiquetaRomaneioSelect) + condicoes;
}

// The message window of the romaneio work, shown without blocking.
std::unique_ptr<UserFeedback::Window> warehouseRomaneioWindow(UserFeedback::WindowLook look)
{
    // look is a copy, so setting the second line here does not change the caller's object.
    look.secondLine = QStringLiteral("Korva - Brenta");
    auto frm = UserFeedback::openWindow(look);
    // Refreshed before returning, because the caller goes straight on to database work that
    // blocks. The caller owns the window and must keep the pointer in a variable for as long as
    // the message has to stay up.
    frm->refresh(UserFeedback::Events::All);
    return frm;
}

} // namespace

// --- packages ------------------------------------------------------------------------------------

bool WarehouseData::SelecionaProdutoRomaneio()
{
    // Loads the packages of all companies. The plain selections in this section share
    // cdsProduto_Romaneio, so each of them replaces the rows of the one before.
    return openSelection(cdsProduto_Romaneio,
                         QStringLiteral(" select * from produto_romaneio  order by id "), {},
                         QStringLiteral("Seleciona Produto Romaneio "));
}

// Also opens the dataset into which InserirRomaneioItensNFSemRomaneio appends its new packages. An
// invoice without packages yet gives an empty selection, which serves that purpose just as well.
bool WarehouseData::SelecionaProdutoRomaneioPorNF(int iID_NotaFiscal, int iID_Empresa)
{
    return openSelection(
        cdsProduto_Romaneio,
        QStringLiteral(" select * from produto_romaneio "
                       " where ID_EMPRESA = :pa0 and ID_NOTAFISCAL = :pa1  order by id  "),
        {iID_Empresa, iID_NotaFiscal}, QStringLiteral("Seleciona Produto Romaneio Por NF "));
}

// Neither balance nor status is tested, so packages already used up are included;
// ConsProdutoRomaneioPorProdutoSomenteSaldo is the one that filters them.
bool WarehouseData::SelecionaProdutoRomaneioPorProduto(int iID_Produto, int iID_Empresa)
{
    return openSelection(
        cdsProduto_Romaneio,
        QStringLiteral(" select * from produto_romaneio "
                       " where ID_EMPRESA = :pa0 and ID_PRODUTO = :pa1  order by id  "),
        {iID_Empresa, iID_Produto}, QStringLiteral("Seleciona Produto Romaneio Por Produto "));
}

// The company and the product must match as well as the id, so a package number that belongs to
// another product finds nothing.
bool WarehouseData::SelecionaProdutoRomaneioPorID(int iID, int iID_Produto, int iID_Empresa)
{
    return openSelection(
        cdsProduto_Romaneio,
        QStringLiteral(" select * from produto_romaneio  where ID = :pa0 "
                       " and ID_EMPRESA = :pa1 and ID_PRODUTO = :pa2  order by id  "),
        {iID, iID_Empresa, iID_Produto}, QStringLiteral("Seleciona Produto Romaneio Por ID "));
}

bool WarehouseData::SelecionaProdutoRomaneioPorItemNF(int iID, int iID_NotaFiscal, int iID_Empresa)
{
    return openSelection(
        cdsProduto_Romaneio,
        QStringLiteral(" select * from produto_romaneio  where ID = :pa0 "
                       " and ID_EMPRESA = :pa1 and ID_NOTAFISCAL = :pa2  order by id  "),
        {iID, iID_Empresa, iID_NotaFiscal},
        QStringLiteral("Seleciona Produto Romaneio Por Item NF "));
}

// --- consultations: packages with a complete stock address ---------------------------------------

bool WarehouseData::ConsProdutoRomaneioPorNF(int iID_NotaFiscal, int iID_Empresa)
{
    // The consultations fill cdsConsProduto_Romaneio, a dataset separate from cdsProduto_Romaneio,
    // so looking packages up does not disturb rows being added there.
    return openSelection(
        cdsConsProduto_Romaneio,
        warehouseConsRomaneio(QStringLiteral(" and pr.id_empresa = :pa0 "
                                    " and pr.id_notafiscal = :pa1 order by pr.id ")),
        {iID_Empresa, iID_NotaFiscal}, QStringLiteral("Seleciona Produto Romaneio Por NF "));
}

bool WarehouseData::ConsProdutoRomaneioPorProduto(int iID_Produto, int iID_Empresa)
{
    return openSelection(cdsConsProduto_Romaneio,
                         warehouseConsRomaneio(QStringLiteral(" and pr.id_empresa = :pa0 "
                                                     " and pr.id_produto = :pa1 order by pr.id ")),
                         {iID_Empresa, iID_Produto},
                         QStringLiteral("Seleciona Produto Romaneio Por Produto "));
}

// Packages made by InserirRomaneioItensNFSemRomaneio start with status "A" and so are not listed
// here until their status becomes "F". A null balance fails the test as well.
bool WarehouseData::ConsProdutoRomaneioPorProdutoSomenteSaldo(int iID_Produto, int iID_Empresa)
{
    // Packages offered for picking: a balance left and status "F".
    return openSelection(cdsConsProduto_Romaneio,
                         warehouseConsRomaneio(QStringLiteral(" and pr.id_empresa = :pa0 "
                                                     " and pr.id_produto = :pa1 and pr.saldo > 0 "
                                                     " and pr.STATUS = 'F' order by pr.id ")),
                         {iID_Empresa, iID_Produto},
                         QStringLiteral("Seleciona Produto Romaneio Por Produto "));
}

bool WarehouseData::ConsProdutoRomaneioPorProdutoTudo(int iID_Produto, int iID_Empresa)
{
    return ConsProdutoRomaneioPorProdutoSomenteSaldo(iID_Produto, iID_Empresa);
}

// All three address ids have to match: the same altura or numero id under another endereco is a
// different place. The tests on balance and status are those of
// ConsProdutoRomaneioPorProdutoSomenteSaldo.
bool WarehouseData::ConsProdutoRomaneioPorEndereco(int iID_Empresa, int iIDEndereco, int iIDAltura,
                                                   int iIDNumero)
{
    return openSelection(cdsConsProduto_Romaneio,
                         warehouseConsRomaneio(QStringLiteral(" and pr.id_empresa = :pa0 "
                                                     " and pr.id_end_estoque = :pa1 "
                                                     " and pr.id_end_est_altura = :pa2 "
                                                     " and pr.id_end_est_num = :pa3 "
                                                     " and pr.saldo > 0 and pr.STATUS = 'F' "
                                                     " order by pr.id ")),
                         {iID_Empresa, iIDEndereco, iIDAltura, iIDNumero},
                         QStringLiteral("Seleciona Produto Romaneio Por Produto "));
}

// --- packed quantity, lots and the lot counter ---------------------------------------------------

double WarehouseData::SelecionaProdutoRomaneioSomaItem(int iID_Item_Nota, int iID_Produto,
                                                       int iID_NotaFiscal, int iID_Empresa)
{
    // Adds up quantity times package content over the packages of one invoice item: 3 packages of
    // 10 and 2 of 5 give 3 * 10 + 2 * 5 = 40. The cast keeps four decimals, and coalesce turns the
    // null sum of an item without packages into 0.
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

// Gives the lot and sub-lot for the next package, but stores nothing: the sub-lot counts as used
// only once a package carrying it is in produto_romaneio. A caller that needs several numbers must
// save each package before asking again.
void WarehouseData::GerarLoteRomaneio(int iID_Produto, int iID_NotaFiscal, int iID_Empresa,
                                      int &iIDLote, int &iIDSubLote)
{
    // The packages of a product on one invoice share a lot; a package without an invoice has
    // invoice 0. When the product spreads over several numbered lots there, the one opened
    // first serves; a user's own barcode (no sub-lot) is no lot to join.
    ClientDataSet *auxiliar = auxiliaryQueries().cdsAuxiliar__;
    // One row per lot, the lot with the lowest package id first. If lot 15 has packages 100 and
    // 101 with sub-lots 1 and 2, and lot 18 has package 120, the first row is lot 15 with sub-lot
    // 2.
    const bool temLote = openSelection(
        auxiliar,
        QStringLiteral(
            " select p.nr_armaz_lote, max(p.nr_armaz_sublote) as nr_armaz_sublote "
            " from produto_romaneio p "
            " where p.id_empresa = :pa0 and p.id_produto = :pa1 and p.id_notafiscal = :pa2 "
            " and p.nr_armaz_sublote is not null "
            " group by p.nr_armaz_lote order by min(p.id) "),
        {iID_Empresa, iID_Produto, iID_NotaFiscal}, QStringLiteral("Gera Lote Romaneio "));
    // A false result can mean an error or simply no lot. Only an open dataset proves that the
    // query ran, and without this test a failed query would be taken for "no lot yet" and use up a
    // new number.
    if (!auxiliar->active())
        return; // failed and said so: the outputs stay as they were
    if (temLote) {
        auxiliar->first();
        iIDLote = auxiliar->fieldByName(QStringLiteral("NR_ARMAZ_LOTE"))->asInteger();
        // One past the highest sub-lot in use: with 1 and 2 taken, the new package gets 3. Gaps
        // left by deleted packages are not filled.
        iIDSubLote = auxiliar->fieldByName(QStringLiteral("NR_ARMAZ_SUBLOTE"))->asInteger() + 1;
        return;
    }
    // No lot to join on this invoice, so a new number is reserved, and its first package is
    // sub-lot 1.
    iIDLote = SelecionaMaxProdutoSeqLote();
    iIDSubLote = 1;
}

// Reserves the next lot number and returns it, or 0 after reporting an error. If the row with ID 1
// holds 41, the update makes it 42 and returns 42. If that row is missing, row_count is 0 and the
// block inserts it with the highest number plus one, which is 1 in an empty table. The suspend
// hands the number back as a row; without it the open would find none.
int WarehouseData::SelecionaMaxProdutoSeqLote()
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
    // Limits the retries so that a lasting conflict ends in a message instead of an endless loop.
    // Attempts 1 to 49 may try again; a failure on the 50th is reported.
    constexpr int kTentativas = 50;
    UserFeedback::Busy wait;
    for (int tentativa = 1;; ++tentativa) {
        try {
            // The dataset may still be open from the last reservation, since a successful call
            // returns without closing it. Parameters left from earlier use are cleared because
            // this text has none.
            cdsProdutoSeqLote->close();
            cdsProdutoSeqLote->clearParams();
            cdsProdutoSeqLote->setCommandText(reserva);
            cdsProdutoSeqLote->open();
            return cdsProdutoSeqLote->fieldByName(QStringLiteral("SEQUENCIAL"))->asInteger();
        } catch (const DatabaseError &e) {
            cdsProdutoSeqLote->close();
            // Only a concurrency conflict is worth repeating. Each new pass runs the whole block
            // again and reads the counter afresh, so it sees the number the other workstation has
            // taken.
            if (tentativa < kTentativas && conflitoDeConcorrencia(e))
                continue;
            reportSqlError(QStringLiteral("Seleciona Max Produto Seq Lote "), e.message());
            // 0 is the sign of failure: the counter starts at 1, so the block does not hand it out
            // as a first number.
            return 0;
        } catch (const Error &e) {
            cdsProdutoSeqLote->close();
            reportSqlError(QStringLiteral("Seleciona Max Produto Seq Lote "), e.message());
            return 0;
        }
    }
}

// The counter can only go up: with 20 stored, 15 or 20 changes nothing and 25 sets it to 25.
// Unlike SelecionaMaxProdutoSeqLote, this does not create the row with ID 1; if it is missing, no
// row is updated.
void WarehouseData::AtualizarMacProdutoSeqLote(int nLote)
{
    // A lot already reserved past this one keeps the counter where it is.
    runStatement(QStringLiteral(" UPDATE   PRODUTOSEQLOTE  SET  SEQUENCIAL = :pa0 "
                                " Where ID = 1 and SEQUENCIAL < :pa0 "),
                 {nLote}, QStringLiteral("Atualiza-Seq. Produto Lote."));
}

// --- label reports: one row per package and supplier of the product ------------------------------

bool WarehouseData::RelEtiquetaRomaneio(int iIDProdutoRomaneio, int iIDEmpresa)
{
    return openSelection(
        cdsRelEtiquetaRomaneio,
        warehouseEtiquetas(QStringLiteral(" and pr.id = :pa0 and pr.id_empresa = :pa1 ")),
        {iIDProdutoRomaneio, iIDEmpresa}, QStringLiteral("Seleciona Rel Etiqueta Romaneio "));
}

// Labels for the whole invoice: all its packages in the given company, whatever their status or
// balance.
bool WarehouseData::RelEtiquetaRomaneioPorNF(int iIDNotaFiscal, int iIDEmpresa)
{
    return openSelection(cdsRelEtiquetaRomaneio,
                         warehouseEtiquetas(QStringLiteral(" and pr.id_notafiscal = :pa0 "
                                                  " and pr.id_empresa = :pa1 ")),
                         {iIDNotaFiscal, iIDEmpresa},
                         QStringLiteral("Seleciona Rel Etiqueta Romaneio "));
}

// Takes one lot across invoices and products, limited only by the company. The number is converted
// so that text is compared with text.
bool WarehouseData::RelEtiquetaRomaneioPorLote(int iIDLote, int iIDEmpresa)
{
    // The lot is stored as text.
    return openSelection(cdsRelEtiquetaRomaneio,
                         warehouseEtiquetas(QStringLiteral(" and pr.nr_armaz_lote = :pa0 "
                                                  " and pr.id_empresa = :pa1 ")),
                         {QString::number(iIDLote), iIDEmpresa},
                         QStringLiteral("Seleciona Rel Etiqueta Romaneio por lote "));
}

// sWhere comes after the company condition and must start with " and "; an empty one selects the
// labels of all the company's packages. Only :pa0 is bound, so the package ids have to be written
// into the text.
bool WarehouseData::RelEtiquetaRomaneioPorVariosRomaneios(int iIDEmpresa, const QString &sWhere)
{
    return openSelection(cdsRelEtiquetaRomaneio,
                         warehouseEtiquetas(QStringLiteral(" and pr.id_empresa = :pa0 ")) + sWhere,
                         {iIDEmpresa},
                         QStringLiteral("Seleciona Rel Etiqueta Romaneio por varios romaneios "));
}

// Makes sure the company has the address 0/0/0 that new packages point to before someone stores
// them. Each insert checks for its own row, so the method can be called repeatedly and fills in
// just the level that is missing. RDB$DATABASE always holds a single row, which makes the select
// yield one row or, if the address exists, none.
void WarehouseData::GarantirEnderecoNaoAlocado(int iIDEmpresa)
{
    const QString titulo = QStringLiteral("Endereço Não Alocado");
    // The top level goes first, because the two rows below refer to it by ID_END_ESTOQUE = 0.
    runStatement(
        QStringLiteral("INSERT INTO ENDERECO_ESTOQUE (ID, ID_EMPRESA, ENDERECO, ATIVO) "
                       "SELECT 0, :pa0, 'Não Alocado', 'S' FROM RDB$DATABASE WHERE NOT EXISTS "
                       "(SELECT 1 FROM ENDERECO_ESTOQUE WHERE ID = 0 AND ID_EMPRESA = :pa0)"),
        {iIDEmpresa}, titulo);
    // The existence test includes the parent id and the company, since ID 0 is used again for each
    // company.
    runStatement(
        QStringLiteral("INSERT INTO END_ESTOQUE_ALTURA (ID, ID_END_ESTOQUE, ID_EMPRESA, ALTURA, "
                       "ATIVO) SELECT 0, 0, :pa0, '', 'S' FROM RDB$DATABASE WHERE NOT EXISTS "
                       "(SELECT 1 FROM END_ESTOQUE_ALTURA WHERE ID = 0 AND ID_END_ESTOQUE = 0 "
                       "AND ID_EMPRESA = :pa0)"),
        {iIDEmpresa}, titulo);
    // The last level carries both parent ids, so its row completes the path 0/0/0.
    runStatement(
        QStringLiteral("INSERT INTO END_ESTOQUE_NUMERO (ID, ID_END_EST_ALT, ID_END_ESTOQUE, "
                       "ID_EMPRESA, NUMERO, ATIVO) SELECT 0, 0, 0, :pa0, 0, 'S' FROM RDB$DATABASE "
                       "WHERE NOT EXISTS (SELECT 1 FROM END_ESTOQUE_NUMERO WHERE ID = 0 "
                       "AND ID_END_EST_ALT = 0 AND ID_END_ESTOQUE = 0 AND ID_EMPRESA = :pa0)"),
        {iIDEmpresa}, titulo);
}

// Builds one placeholder per lot, so the values are bound and not written into the text. Lots 7
// and 9 give "in (:pa1, :pa2)" with the parameters company, "7" and "9".
bool WarehouseData::RelEtiquetaRomaneioPorLotes(int iIDEmpresa, const QList<int> &lotes)
{
    // The batch number is stored as text.
    QVariantList params{iIDEmpresa};
    QStringList marcas;
    for (int lote : lotes) {
        // The list size before the append is the number of the next parameter. It starts at 1
        // because the company already holds :pa0, so the marker must be made before the value is
        // added.
        marcas << QStringLiteral(":pa%1").arg(params.size());
        params << QString::number(lote);
    }
    // An empty "in ()" is not valid SQL. "in (null)" is, and it matches no row, so an empty list
    // gives an empty report.
    const QString lista =
        marcas.isEmpty() ? QStringLiteral("null") : marcas.join(QStringLiteral(", "));
    return openSelection(
        cdsRelEtiquetaRomaneio,
        warehouseEtiquetas(
            QStringLiteral(" and pr.id_empresa = :pa0 and pr.NR_ARMAZ_LOTE in (%1)").arg(lista)),
        params, QStringLiteral("Seleciona Rel Etiqueta Romaneio por varios romaneios "));
}

// --- romaneio rows of an invoice -----------------------------------------------------------------

bool WarehouseData::ExcluirItemNotaRomaneio(int iID_Empresa, int iID_NotaFiscal, int iID_Item)
{
    UserFeedback::WindowLook look;
    look.text = QStringLiteral("Aguarde.. Excluindo os itens do romaneio");
    look.module = QStringLiteral("Modulo - CONTROLE DE ESTOQUE");
    look.okButton = true;
    look.panel = Qt::green;
    // frm is not used again, but it has to stay a named variable: the window lives until the
    // method returns and so covers the delete.
    auto frm = warehouseRomaneioWindow(look);
    // Removes all packages of the item in one statement; an item without packages simply matches
    // nothing. Rows already loaded in cdsProduto_Romaneio are not refreshed, so a caller that
    // shows them must select them again.
    auxiliaryQueries().ExecutaSQL_ExceptionDM2(
        QStringLiteral(" Delete From PRODUTO_ROMANEIO  Where ID_EMPRESA = %1"
                       " AND ID_NOTAFISCAL = %2 AND ID_ITEM_NOTAFISCAL = %3")
            .arg(iID_Empresa)
            .arg(iID_NotaFiscal)
            .arg(iID_Item));
    return true;
}

// Works through the rows that VerificaExisteItemSemRomaneioNF left in cdsItensSemRomaneioNF, so
// that method must run first, for the same invoice and company. Each row becomes one package
// holding the full quantity of the item. With no rows the loop does not run and the result is
// true.
bool WarehouseData::InserirRomaneioItensNFSemRomaneio(int iID_NotaFiscal, int iID_Empresa)
{
    ClientDataSet *itens = cdsItensSemRomaneioNF;
    UserFeedback::WindowLook look;
    look.text = QStringLiteral("Aguarde... Inserindo itens sem romaneio !!!");
    look.module = QStringLiteral("Modulo - Comercial");
    // One step per item; the loop moves the progress on by one after each package saved.
    look.steps = itens->recordCount();
    auto frm = warehouseRomaneioWindow(look);
    frm->refresh(UserFeedback::Events::All);

    // Must come before the loop, because each new package refers to the unallocated address 0/0/0.
    GarantirEnderecoNaoAlocado(iID_Empresa);
    // Called to open cdsProduto_Romaneio, as append needs an open dataset. The rows it loads are
    // not read here.
    SelecionaProdutoRomaneioPorNF(iID_NotaFiscal, iID_Empresa);
    ClientDataSet *romaneio = cdsProduto_Romaneio;
    for (itens->first(); !itens->eof(); itens->next()) {
        const int produto = itens->fieldByName(QStringLiteral("ID_PRODUTO"))->asInteger();
        const QVariant unidade = itens->fieldByName(QStringLiteral("ID_UNIDADEMEDIDA"))->value();
        const QVariant quantidade = itens->fieldByName(QStringLiteral("QUANTIDADE"))->value();
        int lote = 0, subLote = 0;
        // Asked once per item, inside the loop: the query sees the packages saved in earlier
        // passes, so a second item of the same product can join that lot with the next sub-lot.
        GerarLoteRomaneio(produto, itens->fieldByName(QStringLiteral("ID_NOTAFISCAL"))->asInteger(),
                          clientSession().idEmpresa_DM, lote, subLote);
        try {
            // The package starts untouched, with a balance equal to its quantity. Since
            // QTDEEMBALAGEM is 1, an item of 12 counts as 12 * 1 = 12 in
            // SelecionaProdutoRomaneioSomaItem. Both unit fields take the unit of the item, and
            // ENDERECO repeats the text that GarantirEnderecoNaoAlocado stores for address 0.
            romaneio->append();
            auto set = [romaneio](const char *field, const QVariant &value) {
                romaneio->fieldByName(QLatin1String(field))->setValue(value);
            };
            set("ID_EMPRESA", itens->fieldByName(QStringLiteral("ID_EMPRESA"))->value());
            set("ID_PRODUTO", produto);
            set("ID_UNIDADEMEDIDA", unidade);
            set("ID_UNIEMABLAGEM", unidade);
            set("QUANTIDADE", quantidade);
            set("SALDO", quantidade);
            set("ID_NOTAFISCAL", itens->fieldByName(QStringLiteral("ID_NOTAFISCAL"))->value());
            // The package belongs to its item, which then counts as covered.
            set("ID_ITEM_NOTAFISCAL",
                itens->fieldByName(QStringLiteral("ID_ITEM_NOTAFISCAL"))->value());
            set("QTDEEMBALAGEM", 1);
            set("STATUS", QStringLiteral("A"));
            set("ID_END_ESTOQUE", 0);
            set("ID_END_EST_ALTURA", 0);
            set("ID_END_EST_NUM", 0);
            set("ENDERECO", QStringLiteral("Não Alocado"));
            set("DATA_ENTRADA", itens->fieldByName(QStringLiteral("DATA_ENTRADA_SAIDA"))->value());
            set("DEVOLUCAO", QStringLiteral("N"));
            set("NR_ARMAZ_LOTE", lote);
            set("NR_ARMAZ_SUBLOTE", subLote);
            romaneio->post();
            // Applied item by item rather than once at the end, because GerarLoteRomaneio reads
            // the database and not this dataset. A row that is refused shows up as an error count,
            // which is turned into an exception so that both kinds of failure end in the same
            // handler.
            if (romaneio->applyUpdates(0) > 0)
                throw DatabaseError(
                    QStringLiteral("o banco de dados recusou o pacote do produto %1.")
                        .arg(produto));
        } catch (const Error &e) {
            // Packages applied before this one stay.
            romaneio->cancelUpdates();
            // The progress window is closed first so that it does not stay up beside the error
            // message.
            frm.reset();
            UserFeedback::bringApplicationToFront();
            UserFeedback::error(
                    QStringLiteral("Ocorreu um erro ao inserir romaneio automatico. Erro: ") +
                    e.message());
            // This call has to leave the method: frm is empty by now, and the lines after the
            // handler would use it.
            abortSilently();
        }
        frm->setProgress(frm->progress() + 1);
        frm->refresh(UserFeedback::Events::All);
    }
    return true;
}

// Item id, invoice and product must all match, so a wrong combination updates no row. sStatus is
// stored as it comes, without a check of its value.
bool WarehouseData::SetarItemComoRomanio_Completo(int iID, int iCod_Prod, int iNumNota,
                                                  const QString &sStatus)
{
    return runStatement(QStringLiteral(" update notafiscal_Item set romaneio_completo = :pa0"
                                       " where id = :pa1 and id_notafiscal = :pa2"
                                       " and ID_PRODUTO = :pa3 "),
                        {sStatus, iID, iNumNota, iCod_Prod},
                        QStringLiteral("Auxiliar Setar Item da Nota como Romaneio Completo"));
}

// Answers whether the invoice has items without a package and, at the same time, loads them into
// cdsItensSemRomaneioNF for InserirRomaneioItensNFSemRomaneio. Another call in between replaces
// those rows.
bool WarehouseData::VerificaExisteItemSemRomaneioNF(int iIDNotaFiscal, int iIDEmpresa)
{
    return openSelection(cdsItensSemRomaneioNF,
                         QString::fromLatin1(kItensSemRomaneioNFSelect) +
                             QStringLiteral(" and nf.id = :pa0 and nf.id_empresa = :pa1 "),
                         {iIDNotaFiscal, iIDEmpresa},
                         QStringLiteral("Verifica se Existe Itens Sem Romaneio NF"));
}
