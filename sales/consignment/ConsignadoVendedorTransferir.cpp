// A closed consignment turned, once, into a customer sale holding the pieces still out, or into
// an exit nota to a supplier holding every piece taken. Document, lines, links, line states,
// the consignment and the document's number are written in one unit of work: a failure at
// any step leaves every table as it was.
#include "sales/consignment/ConsignadoVendedor.h"
#include "core/ScreenRights.h"

#include "core/Mensagem.h"
#include "customers/ConsultaFornecedor.h"
#include "data/DMServer2.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/VendaFiscal.h"
#include "platform/data/Concorrencia.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Messages.h"
#include "sales/SalesData.h"
#include "screens/ConsultaCliente.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "core/PartyLookups.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QTabWidget>
#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace {

// The ID of the row the user confirmed in a search of `ds`; nothing when the search was left, or
// when it found no row (which `nenhum` then says).
template <typename Consulta>
std::optional<int> idConsultado(QWidget *owner, ClientDataSet *ds, const QString &nenhum)
{
    // The search runs modally on the owner and leaves its result in two places: Confirmou says
    // whether the user accepted, and `ds` stands on the chosen row. The ID must be read before
    // anything else moves that dataset.
    Consulta consulta(owner);
    ModalRunner::exec(&consulta);
    if (!consulta.Confirmou)
        return std::nullopt;
    // A confirmed search can still have no row behind it, so the dataset is tested before its ID
    // is read.
    if (!ds->active() || ds->isEmpty()) {
        Messages::information(nenhum);
        return std::nullopt;
    }
    return ds->fieldByName(QStringLiteral("ID"))->asInteger();
}

// The wait window of a transfer, in large letters, shown before the work starts.
void mostrarAguarde(TfrmMensagem &janela, const QString &texto)
{
    // The font is copied, enlarged and set back, so only its size changes. The processEvents at
    // the end lets the window paint itself, because the transfer then runs on this same thread and
    // does not return to the event loop until it is done.
    janela.lblMensagem->setText(texto);
    QFont f = janela.lblMensagem->font();
    f.setPointSize(14);
    janela.lblMensagem->setFont(f);
    janela.sLabel009Mens->setText(QStringLiteral("executando..."));
    janela.show();
    QApplication::processEvents();
}

// Runs a transfer's writes in one transaction: an error undoes them all and is shown, followed by
// the "changes discarded" warning. The wait window closes either way.
bool gravarTransferencia(SqlConnection &conexao, TfrmMensagem &janela, const std::function<void()> &gravar)
{
    // Becomes true only after commit has returned, so an error raised by the commit itself also
    // counts as a failed transfer.
    bool ok = false;
    try {
        // Declared inside the try block, so an error destroys the transaction before the handler
        // runs. The message box therefore does not hold the transaction open while it waits for
        // the user.
        SqlTransaction tx(conexao);
        gravar();
        tx.commit();
        ok = true;
    } catch (const Error &e) {
        // Hidden before the error box opens, so the wait window does not stay on screen beside a
        // message that needs an answer.
        janela.hide();
        Messages::error(e.message());
    }
    janela.hide();
    if (!ok)
        Messages::warning(QStringLiteral("Ocorreram erros. Alterações descartadas."));
    return ok;
}

// Shows the reason and leaves by unwinding, never by returning. That is why the checks in
// podeTransferir can stand one after another without a return after each refusal.
[[noreturn]] void recusaTransf(const QString &texto)
{
    Messages::warning(QStringLiteral("Atenção...\n") + texto);
    abortSilently();
}

// One consigned line as both transfers need it. The members are filled by position in
// linhasDoConsignado, so their order must follow the columns of its select.
struct LinhaConsignada
{
    int linha = 0;
    int produto = 0;
    double quantidade = 0, devolvida = 0, acertado = 0, preco = 0, custo = 0;
    QString cst, ncm;
    // What is still out on the line: 10 taken, 3 returned and 2 settled leave 5. The result is not
    // rounded, so callers round it before comparing it with zero.
    double saldo() const { return quantidade - devolvida - acertado; }
};

// The lines of the consignment with their product's CST and NCM (without its dots).
QList<LinhaConsignada> linhasDoConsignado(SqlConnection &conexao, int id)
{
    QList<LinhaConsignada> out;
    // The inner join drops a line whose product does not exist, while the left join keeps a
    // product without a linked NCM entry and falls back on the code in the product itself. Null
    // returns, settlements and prices count as 0, so saldo() can subtract without testing them.
    QSqlQuery q = conexao.query(
        QStringLiteral("select i.ID, i.ID_PRODUTO, i.QUANTIDADE, coalesce(i.QUANT_DEVOLVIDA, 0),"
                       " coalesce(i.QTD_ACERTADO, 0), coalesce(i.PRECO, 0), coalesce(i.PRECOCUSTO, 0), p.CST,"
                       " coalesce(n.NCM_SH, p.NCM_SH)"
                       " from VENDEDORCONSIGNADO_ITEM i join PRODUTO p on p.ID = i.ID_PRODUTO"
                       " left join PRODUTO_NCM_SH n on n.ID = p.ID_NCM_SH"
                       " where i.ID_VENDEDORCONSIGNADO = :pa0 order by i.ID"),
        {id});
    // The values are taken in select order. An NCM such as 6204.62.00 becomes 62046200.
    while (q.next())
        out << LinhaConsignada{q.value(0).toInt(),           q.value(1).toInt(),
                               q.value(2).toDouble(),        q.value(3).toDouble(),
                               q.value(4).toDouble(),        q.value(5).toDouble(),
                               q.value(6).toDouble(),        q.value(7).toString().trimmed(),
                               q.value(8).toString().remove(QLatin1Char('.')).trimmed()};
    return out;
}

// The next number of the model's sequence in the company's main NF-e series, recorded inside
// the caller's unit of work: a number already recorded is passed over for the next one.
void sortearNumero(SqlConnection &conexao, int modelo, QString &numero, QString &serie)
{
    // The configuration of the current company is selected before the number is reserved. The
    // reservation uses the caller's connection, so it must be called inside the transaction that
    // writes the document.
    clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    std::tie(numero, serie) = invoicingData().ReservarNumero(conexao, modelo, VendaFiscal::SeriePrincipal());
}

} // namespace

// Checks shared by both transfers; false when the user stopped at the confirmation.
bool TfConsignadoVendedor::podeTransferir(bool paraCupom)
{
    // A refusal leaves through recusaTransf, so a false result can only mean that the user
    // answered no. The order matters: the dataset is known to be open and filled before any of its
    // fields is read.
    if (Paginas->currentWidget() == pagConsulta)
        recusaTransf(QStringLiteral("É necessário ir para aba de Cadastro do Consignado."));
    ClientDataSet *ds = salesData().cdsVendedorConsignado;
    if (!ds->active() || ds->isEmpty())
        recusaTransf(QStringLiteral("É necessário ir para aba de Cadastro do Consignado."));
    if (!fechado())
        recusaTransf(QStringLiteral("Consignado deve ser validado para fazer a transferência."));
    // A value of 1 or more in either field marks a consignment already transferred; anything lower
    // counts as not transferred.
    const int cupom = ds->fieldByName(QStringLiteral("ID_CUPOM_TRANSF"))->asInteger();
    const int nota = ds->fieldByName(QStringLiteral("ID_NOTA_FISCAL_TRANSF"))->asInteger();
    // Either earlier transfer bars both kinds of new one. The branches differ only in which
    // document is checked first and in how the sale is named to the user.
    if (paraCupom) {
        if (cupom >= 1)
            recusaTransf(QStringLiteral("Consigando já foi transferido para o Cupom nº %1").arg(cupom));
        if (nota >= 1)
            recusaTransf(QStringLiteral("Consigando já foi transferido para a Nota Fiscal nº %1").arg(nota));
    } else {
        if (nota >= 1)
            recusaTransf(QStringLiteral("Consigando já foi transferido para a Nota Fiscal nº %1").arg(nota));
        if (cupom >= 1)
            recusaTransf(QStringLiteral("Consigando já foi transferido para a Venda Cliente nº %1").arg(cupom));
    }
    // The sale takes the pieces still out: with every piece back there is no sale to make (an
    // empty one would take a number and bar the nota).
    if (paraCupom) {
        // The lines are read from the database, not from the screen's dataset. Rounding to four
        // places keeps floating-point residue from passing as a piece still out: 0.8 taken, 0.7
        // returned and 0.1 settled leaves a tiny positive remainder in doubles, which rounds to 0.
        const QList<LinhaConsignada> linhas = linhasDoConsignado(*serverConnections().Conexao, idConsignado());
        if (std::none_of(linhas.begin(), linhas.end(),
                         [](const LinhaConsignada &l) { return Format::roundHalfAway(l.saldo(), 4) > 0; }))
            recusaTransf(QStringLiteral("Todas as peças do consignado foram devolvidas ou acertadas: "
                                        "não há nada a transferir para a Venda Cliente."));
    }
    return Messages::confirm(paraCupom
                                 ? QStringLiteral("Deseja realmente exportar o consignado para o CUPOM DE VENDA CLIENTE?")
                                 : QStringLiteral("Deseja realmente exportar o consignado para a NOTA DE SAÍDA?"));
}

// Rights, state of the consignment and customer are settled first, and leaving at any of those
// steps writes nothing. The wait window and the transaction start only when no more answers are
// needed from the user.
void TfConsignadoVendedor::ac_TransCupomExecute()
{
    ScreenRights::exigirEscrita(this, "ac_TransCupom");
    if (!podeTransferir(true))
        return;
    const std::optional<int> escolhido = idConsultado<TfConsultaCliente>(
        this, partyLookups().cdsConsCliente, QStringLiteral("Nenhum Cliente encontrado."));
    if (!escolhido)
        return;
    const int cliente = *escolhido;
    TfrmMensagem janela(this);
    mostrarAguarde(janela, QStringLiteral("Aguarde... Exportando Consignado para o Cupom de Venda."));

    const int id = idConsignado();
    const int empresa = clientSession().idEmpresa_DM;
    const int vendedor = salesData().cdsVendedorConsignado->fieldByName(QStringLiteral("ID_VENDEDOR"))->asInteger();
    SqlConnection &conexao = *serverConnections().Conexao;
    int idCupom = 0;
    // The lambda works on the locals by reference. That is how idCupom, assigned inside the
    // transaction, reaches the closing message.
    const bool ok = gravarTransferencia(conexao, janela, [&] {
        // Only the pieces still out are sold; a fully returned line stays as it is.
        QList<LinhaConsignada> linhas;
        // The header total is the sum of lines already rounded to cents, the same figure each item
        // stores below. Two lines of 0.5 at 0.25 are 0.13 each and total 0.26, where rounding only
        // the sum would give 0.25 and disagree with the items.
        double total = 0;
        for (const LinhaConsignada &l : linhasDoConsignado(conexao, id))
            if (Format::roundHalfAway(l.saldo(), 4) > 0) {
                linhas << l;
                total += Format::roundHalfAway(l.preco * l.saldo(), 2);
            }
        QString numero, serie;
        // The same model picks the number's sequence and is stored in MODELO_NF, so the sale and
        // its number cannot belong to different models.
        const int modelo = VendaFiscal::ModeloDaVenda();
        sortearNumero(conexao, modelo, numero, serie);
        // The ID is drawn before the insert because the items, the links and the consignment all
        // refer to it. Firebird generators stand outside transactions, so a rolled back transfer
        // leaves a gap in the IDs.
        idCupom = conexao.value(QStringLiteral("select gen_id(GEN_CUPOMFISCAL_ID, 1) from rdb$database")).toInt();
        // Taken once, so the date, the time and the change stamp of the sale agree even around
        // midnight.
        const QDateTime agora = QDateTime::currentDateTime();
        // Some parameters are used more than once: :pa6 fills both HORA and DATA_ALT, and :pa7
        // puts the one total in gross, net, final and received value. These can be equal because
        // discount, surcharge and change are written as 0. The sale enters with VALIDADO 'N'.
        conexao.execute(
            QStringLiteral(
                "insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR,"
                " ID_CFOP, ID_USUARIO, ID_ECF, COO, DATA, HORA, DATA_ALT, TOTALBRUTO, TOTALLIQUIDO, VALORFINAL,"
                " VALORRECEBIDO, NUMERO, SERIE, VALIDADO, XMLNFEGERADO, XMLNFEENVIADO, EXPEDICAO, TIPO_OPERACAO,"
                " TAXAACRESCIMO, TAXADESCONTO, TOTICMS, TOTISS, TOTPIS, TOTIPI, TOTCOFINS, TAXAPIS, TAXACOFINS,"
                " COMISSAO, DESCONTO, ACRESCIMO, TROCO, TOTAL_FRETE, TOTAL_SEGURO, BASE_CALC_ICMS_ST,"
                " VALOR_ICMS_ST, TROCA, NUM_ORCAMENTO, ID_ORCAMENTO_TRANSFERIDO, TOTALTROCA, ACRESCIMO_NO_ITEM,"
                " DESCONTO_NO_ITEM, NFE_SITUACAO, MODELO_NF)"
                " values (:pa0, :pa1, :pa2, 1, 1, :pa3, '5.102', :pa4, 0, '0', :pa5, :pa6, :pa6, :pa7, :pa7,"
                " :pa7, :pa7, :pa8, :pa9, 'N', 'N', 'N', 'N', 'C', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,"
                " 0, 0, 0, 0, 0, 0, 0, 0, 0, 'E', :pa10)"),
            {idCupom, empresa, cliente, vendedor, clientSession().IDUsuario, agora.date(), agora, total, numero, serie,
             modelo});
        // Items are numbered from 1 within the sale, counting only the lines kept above. The
        // number serves as the item's ID and again in the link row, so both inserts must see the
        // same value.
        int item = 0;
        for (const LinhaConsignada &l : linhas) {
            janela.sLabel009Mens->setText(QStringLiteral("Inserindo Item: %1").arg(l.produto));
            // Lets the wait window repaint between items, since the loop holds the thread.
            QApplication::processEvents();
            ++item;
            conexao.execute(
                QStringLiteral("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO,"
                               " PRECOCUSTO, VALORTOTAL, CST, NCM, ID_CFOP, TAXADESCONTO, TAXAACRESCIMO, ICMS, ISS, IPI,"
                               " PIS, COFINS, VALORDESCONTO, VALORACRESCIMO, VALOR_ICMS, BASE_ICMS, VALOR_ISS,"
                               " VALOR_IPI, VALOR_PIS, VALOR_COFINS, TAXA_ICMS_ST, VALOR_ICMS_ST,"
                               " RED_BASE_CALC_ICMS)"
                               " values (:pa0, :pa1, :pa2, :pa3, :pa4, :pa5, :pa6, :pa7, :pa8, :pa9, '5.102', 0, 0, 0,"
                               " 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
                {item, idCupom, empresa, l.produto, l.saldo(), l.preco, l.custo,
                 Format::roundHalfAway(l.preco * l.saldo(), 2), l.cst, l.ncm});
            // Ties the consigned line to the sale line that sold it, with the quantity, so a
            // settlement can be traced from either side.
            conexao.execute(QStringLiteral("insert into VENDEDORCONSIG_ITEM_CUPOM (ID_VENDEDORCONSIGNADO,"
                                           " ID_VENDEDORCONSIGNADO_ITEM, ID_CUPOM, ID_CUPOM_ITEM, QUANTIDADE)"
                                           " values (:pa0, :pa1, :pa2, :pa3, :pa4)"),
                            {id, l.linha, idCupom, item, l.saldo()});
            // Adding the balance to what was already settled brings the line to zero: with 10
            // taken, 3 returned and 2 settled, 5 are sold, QTD_ACERTADO becomes 7 and nothing is
            // out. Status V is the one the reports print as Vendido.
            conexao.execute(QStringLiteral("update VENDEDORCONSIGNADO_ITEM set QTD_ACERTADO = coalesce(QTD_ACERTADO,"
                                           " 0) + :pa0, STATUS = 'V' where ID_VENDEDORCONSIGNADO = :pa1 and ID ="
                                           " :pa2 and ID_PRODUTO = :pa3"),
                            {l.saldo(), id, l.linha, l.produto});
        }
        // The lines with pieces out have just been settled in full, so the header's balances go to
        // zero with them. ID_CUPOM_TRANSF is the field podeTransferir reads to refuse a second
        // transfer.
        conexao.execute(QStringLiteral("update VENDEDORCONSIGNADO set ID_CUPOM_TRANSF = :pa0, TOTAL_SALDO = 0,"
                                       " TOTAL_PECAS_SALDO = 0 where ID = :pa1"),
                        {idCupom, id});
    });
    if (!ok)
        return;
    // The writes went straight to the database and not through the dataset, so the list is read
    // again for the departure date and this consignment. It runs after the commit, when the new
    // values are in place.
    recarregaLista(salesData().cdsVendedorConsignado->fieldByName(QStringLiteral("DATA_SAIDA"))->asDate(), id);
    Navegar();
    AtualizaSaldoTotal();
    Messages::information(QStringLiteral("Processo Finalizado:\nTransferência para o Cupom Nº %1 , efetuada com sucesso.")
                              .arg(idCupom));
}

// Follows the same path as the sale transfer, with a supplier in place of the customer. It asks
// for no outstanding balance, and it leaves the consigned lines themselves untouched: only the
// consignment's header records the nota.
void TfConsignadoVendedor::ac_TransNFExecute()
{
    ScreenRights::exigirEscrita(this, "ac_TransNF");
    if (!podeTransferir(false))
        return;
    const std::optional<int> escolhido = idConsultado<TfConsultaFornecedor>(
        this, partyLookups().cdsConsFornecedor, QStringLiteral("Nenhum Fornecedor encontrado."));
    if (!escolhido)
        return;
    const int fornecedor = *escolhido;
    TfrmMensagem janela(this);
    mostrarAguarde(janela, QStringLiteral("Aguarde... Exportando Consignado para a Nota de Saída."));

    ClientDataSet *cab = salesData().cdsVendedorConsignado;
    const int id = idConsignado();
    const int empresa = clientSession().idEmpresa_DM;
    // The nota takes its dates and time from the consignment's departure, not from the moment of
    // the transfer. The date is kept in a local because the list is reloaded with it at the end.
    const QDate saida = cab->fieldByName(QStringLiteral("DATA_SAIDA"))->asDate();
    const QTime hora = cab->fieldByName(QStringLiteral("HORA_SAIDA"))->asTime();
    SqlConnection &conexao = *serverConnections().Conexao;
    int idNota = 0;
    const bool ok = gravarTransferencia(conexao, janela, [&] {
        // The nota carries every piece taken; its total is the sum of its lines.
        const QList<LinhaConsignada> linhas = linhasDoConsignado(conexao, id);
        double total = 0;
        // Uses the same whole-piece count and the same rounding as the items below, so header and
        // lines add up alike: 3 pieces at 19.90 give 59.70 in both. A change to one formula must
        // be made in the other.
        for (const LinhaConsignada &l : linhas)
            total += Format::roundHalfAway(l.preco * qRound64(l.quantidade), 2);
        QString numero, serie;
        // The model is fixed here, whereas the sale asks VendaFiscal for its own.
        sortearNumero(conexao, kModeloNFe, numero, serie);
        idNota = conexao.value(QStringLiteral("select gen_id(GEN_NOTAFISCAL_ID, 1) from rdb$database")).toInt();
        // :pa6 fills both the issue date and the departure date, and :pa9 both the products total
        // and the nota total. The two totals match because freight, insurance, discount, surcharge
        // and taxes are written as 0.
        conexao.execute(
            QStringLiteral(
                "insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO,"
                " ID_ECF, NUMERO, SERIE, STATUS_NOTA, TIPO_OPERACAO, INDICADOR_FORMA_PAGAMENTO, DATA_EMISSAO,"
                " DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, DATA_ALT, VALOR_TOTAL_PRODUTOS, VALOR_TOTAL_NOTA,"
                " FRETE_POR_CONTA, VALOR_DESCONTO, TAXA_DESCONTO, DESCONTO_ITENS, VALOR_ACRESCIMO, TAXA_ACRESCIMO,"
                " ACRESCIMO_ITENS, BASE_CALC_ICMS, VALOR_ICMS, BASE_CALC_ICMS_ST, VALOR_ICMS_ST, VALOR_IPI,"
                " VALOR_PIS, VALOR_COFINS, VALOR_FRETE, VALOR_SEGURO, OUTRAS_DESPESAS_ACESSORIAS, NFE_SITUACAO)"
                " values (:pa0, :pa1, :pa2, '5.914', 1, :pa3, 0, :pa4, :pa5, 'E', 'S', 0, :pa6, :pa6, :pa7,"
                " :pa8, :pa9, :pa9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'E')"),
            {idNota, empresa, fornecedor, clientSession().IDUsuario, numero, serie, saida, hora,
             QDateTime::currentDateTime(), total});
        int item = 0;
        for (const LinhaConsignada &l : linhas) {
            janela.sLabel009Mens->setText(QStringLiteral("Inserindo Item: %1").arg(l.produto));
            QApplication::processEvents();
            // The quantity goes into the nota as a whole number of pieces, and the line total is
            // computed from that number and not from the stored quantity.
            const qint64 pecas = qRound64(l.quantidade);
            conexao.execute(
                QStringLiteral("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE,"
                               " VALOR_UNITARIO, VALOR_TOTAL, CST, NCM, TAXA_DESCONTO, VALOR_DESCONTO,"
                               " TAXA_ACRESCIMO, VALOR_ACRESCIMO, BASE_ICMS, TAXA_ICMS, VALOR_ICMS, TAXA_PIS,"
                               " VALOR_PIS, TAXA_COFINS, TAXA_IPI, VALOR_IPI, TAXA_ISSQN, VALOR_ISSQN,"
                               " TAXA_ICMS_ST, VALOR_ICMS_ST)"
                               " values (:pa0, :pa1, :pa2, '5.914', :pa3, :pa4, :pa5, :pa6, :pa7, 0, 0, 0, 0,"
                               " 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
                {++item, idNota, l.produto, pecas, l.preco, Format::roundHalfAway(l.preco * pecas, 2), l.cst,
                 l.ncm});
        }
        // Written in the same transaction as the nota, so the consignment is never marked without
        // its document. podeTransferir reads this field to bar any further transfer.
        conexao.execute(QStringLiteral("update VENDEDORCONSIGNADO set ID_NOTA_FISCAL_TRANSF = :pa0 where ID = :pa1"),
                        {idNota, id});
    });
    if (!ok)
        return;
    recarregaLista(saida, id);
    Navegar();
    Messages::information(QStringLiteral("Transferência para o Nota Fiscal Nº %1 , efetuado com sucesso.").arg(idNota));
}
