/*
 * Copies a service order's header and item rows into a new open sale and marks the order with that
 * sale's key. TransferirParaVenda first tests the order through MotivoRecusa, then hands
 * emTransacao one lambda that tests again, draws the number and key, inserts the header, inserts
 * the lines and finally writes the mark. The header values come from the row read before the
 * transaction, while the item rows are read inside it. A refusal found early is returned as a
 * Resultado; one found inside the transaction is thrown.
 */
#include "sales/serviceorders/OSTransferencia.h"

#include "data/DMServer2.h"
#include "fiscal/invoicing/VendaFiscal.h"
#include "sales/TransferenciaVenda.h"
#include "data/ClientSession.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace OSTransferencia {

using TransferenciaVenda::conexao;
using TransferenciaVenda::emTransacao;
using TransferenciaVenda::inserir;
using TransferenciaVenda::completarLinhasDoProduto;
using TransferenciaVenda::lerRegistro;
using TransferenciaVenda::novoIdCupom;
using TransferenciaVenda::reservarNumero;
using TransferenciaVenda::seriePrincipal;

// Shared by the early check and the one inside the transaction, so both apply the same rule with
// the same wording. The open state is tested first, so an order that is both open and transferred
// gets the first message.
QString MotivoRecusa(const QString &validado, int idCupomTransferido)
{
    // Only the letter S, after trimming, counts as closed; a null, an empty text or a lower-case s
    // is refused.
    if (validado.trimmed() != QStringLiteral("S"))
        return QStringLiteral("Atenção... Ordem de serviço deve ser validado para fazer a transferência.");
    // Keys start at 1 for this test: 0, which is also what toInt makes of a null column, means not
    // transferred.
    if (idCupomTransferido >= 1)
        return QStringLiteral("Atenção... Ordem de Serviço já foi transferida para o Cupom Nº %1").arg(idCupomTransferido);
    return {};
}

Resultado TransferirParaVenda(int idOS, const QString &cfopItens, const QString &cpfCnpj)
{
    // ok keeps its default of false, so each early return below reports a refusal through mensagem
    // alone.
    Resultado recusa;
    const QVariantMap o = lerRegistro(QStringLiteral("ORDEMSERVICO"), idOS);
    if (o.isEmpty()) {
        recusa.mensagem = QStringLiteral("Atenção... Ordem de Serviço não localizada.");
        return recusa;
    }
    // This first test spares the user a transaction that is bound to be refused. It does not
    // replace the test inside, because the order can change between the two.
    recusa.mensagem = MotivoRecusa(o.value(QStringLiteral("VALIDADO")).toString(),
                                   o.value(QStringLiteral("ID_CUPOM_TRANSFERIDO")).toInt());
    if (!recusa.mensagem.isEmpty())
        return recusa;
    const QString serieConfig = seriePrincipal();
    QSqlQuery emp = conexao().query(QStringLiteral("select UF, ENDERECO, ENDERECONUM from EMPRESA where ID = :pa0"),
                                    {clientSession().idEmpresa_DM});
    // Both stay empty when the company row is not found, and the sale is still written with them
    // empty. Otherwise local joins street and number, such as "Rua A nº 10".
    QString uf, local;
    if (emp.next()) {
        uf = emp.value(0).toString().trimmed();
        local = emp.value(1).toString().trimmed() + QStringLiteral(" nº ") + emp.value(2).toString().trimmed();
    }
    // The work can run more than once, so it keeps its counters and lists local and writes its
    // outcome only to r. Anything accumulated outside the lambda would be carried into the second
    // run.
    auto trabalho = [&](Resultado &r) {
        // Read again inside the transaction: another workstation may have transferred it.
        const auto [validado, transferido] =
            TransferenciaVenda::situacaoTravada(QStringLiteral("ORDEMSERVICO"), idOS);
        // Thrown rather than returned, so that the work ends here, before a number is reserved or
        // a row is inserted.
        const QString motivo = MotivoRecusa(validado, transferido);
        if (!motivo.isEmpty())
            throw RecusaDaPostagem(motivo);
        // The number first: a number another workstation took runs the work again before a
        // sale key (never given back) is drawn.
        std::tie(r.numero, r.serie) = reservarNumero(serieConfig);
        r.idCupom = novoIdCupom();
        const QDateTime agora = QDateTime::currentDateTime();
        // Reads from the row fetched before the transaction; only the closed state and the
        // transfer mark are fetched anew. A column the row lacks gives an invalid QVariant, which
        // the conversions below turn into 0 or an empty text.
        auto v = [&o](const char *c) { return o.value(QString::fromLatin1(c)); };
        // The sale starts with VALIDADO as N although the order is closed, since it still has to
        // be closed as a sale. DATA and DT_CAIXA take the order's date, while DATA_ALT and HORA
        // take the moment of the transfer from one reading of the clock.
        QList<std::pair<QString, QVariant>> cab = {
            {QStringLiteral("IDCUPOM"), r.idCupom},
            {QStringLiteral("ID_EMPRESA"), v("ID_EMPRESA").toInt()},
            {QStringLiteral("ID_CLIENTE"), v("ID_CLIENTE").toInt()},
            {QStringLiteral("ID_FORMAPAGAMENTO"), v("ID_FORMAPAGAMENTO").toInt()},
            {QStringLiteral("ID_VENDEDOR"), v("ID_VENDEDOR").toInt()},
            {QStringLiteral("ID_CFOP"), v("ID_CFOP").toString()},
            {QStringLiteral("ID_USUARIO"), v("ID_USUARIO").toInt()},
            {QStringLiteral("ID_ICMS"), 1},
            {QStringLiteral("ID_ECF"), 0},
            {QStringLiteral("DATA"), v("DATA").toDate()},
            {QStringLiteral("VALIDADO"), QStringLiteral("N")},
            {QStringLiteral("COMISSAO"), 0},
            {QStringLiteral("DATA_ALT"), agora.date()},
            {QStringLiteral("HORA"), agora.time()},
            {QStringLiteral("TIPO_OPERACAO"), QStringLiteral("C")},
            // The quote the order was made from, as the order names it.
            {QStringLiteral("NUM_ORCAMENTO"), v("NUM_ORCAMENTO").toInt()},
            {QStringLiteral("EXPEDICAO"), QStringLiteral("N")},
            // A new sale's fiscal status, as one typed at the counter or made from a quote: without
            // it the open sale could not be deleted nor its number adjusted.
            {QStringLiteral("NFE_SITUACAO"), QStringLiteral("E")},
            {QStringLiteral("NUMERO"), r.numero},
            {QStringLiteral("SERIE"), r.serie},
            // The sequence its number is drawn from (TransferenciaVenda::reservarNumero).
            {QStringLiteral("MODELO_NF"), VendaFiscal::ModeloDaVenda()},
            {QStringLiteral("ID_TRANSPORTADORA"), 0},
            {QStringLiteral("TIPO_FRETE"), 9},
            {QStringLiteral("FINALIDADE"), 1},
            {QStringLiteral("DT_CAIXA"), v("DATA").toDate()},
            {QStringLiteral("ID_PDV"), 1},
            {QStringLiteral("PDV_CANCELADO"), QStringLiteral("N")},
            {QStringLiteral("CPF_CNPJ_CLIENTE"), cpfCnpj},
            {QStringLiteral("INDICADOR_FORMA_PAGAMENTO"), QStringLiteral("0")},
            {QStringLiteral("UF_EMBARQUE"), uf},
            {QStringLiteral("UF_SAIDAPAIS"), uf},
            {QStringLiteral("LOCAL_EMBARQUE"), local},
            {QStringLiteral("LOCAL_EXPORTA"), local},
            {QStringLiteral("LOCAL_DESPACHO"), local}};
        // The totals are copied under the same column names in both tables, not added up from the
        // lines inserted below. A name added here must therefore exist in ORDEMSERVICO and in
        // CUPOMFISCAL.
        for (const char *c : {"TOTALBRUTO", "TAXAACRESCIMO", "TAXADESCONTO", "TOTALLIQUIDO", "TOTICMS", "TOTISS",
                              "TOTPIS", "TOTCOFINS", "TAXAPIS", "TAXACOFINS", "DESCONTO", "ACRESCIMO", "VALORFINAL",
                              "VALORRECEBIDO", "TROCO"})
            cab.append({QString::fromLatin1(c), v(c).toDouble()});
        inserir(QStringLiteral("CUPOMFISCAL"), cab);
        // The CST comes from a subselect, so an item whose product is missing still yields a row,
        // with a null CST. Ordering by I.ID makes the sale's line numbers follow the order's item
        // sequence.
        QSqlQuery linhas = conexao().query(
            QStringLiteral("select I.ID_PRODUTO, I.QUANTIDADE, I.PRECO, I.PRECOCUSTO, I.ICMS, I.ISS, "
                           "I.IPI, I.PIS, I.COFINS, I.TAXADESCONTO, I.TAXAACRESCIMO, "
                           "(select P.CST from PRODUTO P where P.ID = I.ID_PRODUTO) "
                           "from ORDEMSERVICOITEM I where I.IDOS = :pa0 order by I.ID"),
            {idOS});
        // Restarts at 0 on each run of the work, so the sale's lines are numbered from 1 without
        // gaps.
        int numero = 0;
        while (linhas.next()) {
            const double q = linhas.value(1).toDouble();
            const double preco = linhas.value(2).toDouble();
            // Discount and surcharge are both percentages of the gross value, not applied one upon
            // the other. With 2 units at 50.00, a 10% discount and a 5% surcharge, vd is 10.00, va
            // is 5.00 and the line total is 100.00 - 10.00 + 5.00 = 95.00.
            const double vd = q * (preco * linhas.value(9).toDouble() / 100.0);
            const double va = q * (preco * linhas.value(10).toDouble() / 100.0);
            QList<std::pair<QString, QVariant>> l = {
                {QStringLiteral("ID_EMPRESA"), clientSession().idEmpresa_DM},
                {QStringLiteral("IDCUPOM"), r.idCupom},
                {QStringLiteral("ID"), ++numero},
                {QStringLiteral("ID_PRODUTO"), linhas.value(0).toInt()},
                {QStringLiteral("QUANTIDADE"), q},
                {QStringLiteral("PRECO"), preco},
                {QStringLiteral("PRECOCUSTO"), linhas.value(3).toDouble()},
                {QStringLiteral("ICMS"), linhas.value(4).toDouble()},
                {QStringLiteral("ISS"), linhas.value(5).toDouble()},
                {QStringLiteral("IPI"), linhas.value(6).toDouble()},
                {QStringLiteral("PIS"), linhas.value(7).toDouble()},
                {QStringLiteral("COFINS"), linhas.value(8).toDouble()},
                {QStringLiteral("TAXADESCONTO"), linhas.value(9).toDouble()},
                {QStringLiteral("TAXAACRESCIMO"), linhas.value(10).toDouble()},
                {QStringLiteral("VALORDESCONTO"), vd},
                {QStringLiteral("VALORACRESCIMO"), va},
                {QStringLiteral("VALORTOTAL"), q * preco - vd + va}};
            // A workstation without its sale CFOP gives the lines the order's own.
            const QString cfop = cfopItens.trimmed().isEmpty() ? v("ID_CFOP").toString() : cfopItens.trimmed();
            // With neither a workstation CFOP nor one on the order, the column is left out of the
            // insert instead of being written empty.
            if (!cfop.isEmpty())
                l.append({QStringLiteral("ID_CFOP"), cfop});
            // As a line typed at the counter: the sale's taxes are worked out from it.
            if (const QString cst = linhas.value(11).toString().trimmed(); !cst.isEmpty())
                l.append({QStringLiteral("CST"), cst});
            inserir(QStringLiteral("CUPOMITEM"), l);
        }
        // Works from the sale's key alone, so it has to come after the loop has inserted the
        // lines.
        completarLinhasDoProduto(r.idCupom);
        // From here on MotivoRecusa refuses the order. Being in the same transaction as the sale,
        // the mark cannot remain without the sale it points to.
        conexao().execute(QStringLiteral("update ORDEMSERVICO set ID_CUPOM_TRANSFERIDO = :pa0 where ID = :pa1"),
                          {r.idCupom, idOS});
    };
    Resultado r = emTransacao<Resultado>(trabalho, false);
    // On failure the message already in r is kept. The number shown on success is the sale's key,
    // idCupom, not the reserved fiscal number in r.numero.
    if (r.ok)
        r.mensagem = QStringLiteral("Transferência para o Cupom de Venda Nº %1 , efetuado com sucesso.").arg(r.idCupom);
    return r;
}

} // namespace OSTransferencia
