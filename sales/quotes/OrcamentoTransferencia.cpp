/*
 * Turns a quote into counter sales. Both entry points read the quote's header, ask MotivoRecusa
 * before any work and ask it again inside the transaction, on the status re-read there. They then
 * reserve the number, draw the sale key, insert the CUPOMFISCAL header and its CUPOMITEM lines,
 * mark the quote and write the audit rows. TransferirParaVenda copies the quote's totals, while
 * Replicar splits the quantities over two sales and works out each sale's totals from its own
 * lines. The transaction's work may run again, so the lists and counters it fills are created
 * inside it.
 */
#include "sales/quotes/OrcamentoTransferencia.h"

#include "data/DMServer2.h"
#include "fiscal/invoicing/VendaFiscal.h"
#include "sales/TransferenciaVenda.h"
#include "sales/quotes/OrcamentoCalculos.h"
#include "data/ClientSession.h"
#include "platform/Exceptions.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantMap>

#include <cmath>

using OrcamentoCalculos::Linha;
using namespace TransferenciaVenda;

namespace OrcamentoTransferencia {

namespace {

// Scales to cents, rounds to the nearest whole and scales back: 12.346 becomes 1234.6, then 1235,
// then 12.35. Halves go away from zero, as std::round does.
double arred2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// Returns the quote's lines in ID order. The callers number the sale lines by position in this
// list, so the order by decides which number each product gets. A quote without lines gives an
// empty list.
QList<Linha> lerLinhas(int idOrcamento)
{
    QSqlQuery q = conexao().query(
        QStringLiteral("select I.ID, I.ID_PRODUTO, I.QUANTIDADE, I.PRECO, I.PRECOCUSTO, "
                       "I.TAXADESCONTO, I.TAXAACRESCIMO, I.ICMS, I.ISS, I.IPI, I.PIS, I.COFINS, "
                       "(select P.CST from PRODUTO P where P.ID = I.ID_PRODUTO) "
                       "from ORCAMENTO_ITEM I where I.ID_ORCAMENTO = :pa0 order by I.ID"),
        {idOrcamento});
    QList<Linha> linhas;
    while (q.next()) {
        // The columns are read by position, so the select list and these indexes have to change
        // together. A null number reads as 0, and a product without a CST, or not found, gives an
        // empty string, which linhaVenda takes as a reason to leave the column out.
        Linha l;
        l.id = q.value(0).toInt();
        l.produto = q.value(1).toInt();
        l.quantidade = q.value(2).toDouble();
        l.preco = q.value(3).toDouble();
        l.precoCusto = q.value(4).toDouble();
        l.taxaDesconto = q.value(5).toDouble();
        l.taxaAcrescimo = q.value(6).toDouble();
        l.icms = q.value(7).toDouble();
        l.iss = q.value(8).toDouble();
        l.ipi = q.value(9).toDouble();
        l.pis = q.value(10).toDouble();
        l.cofins = q.value(11).toDouble();
        l.cst = q.value(12).toString().trimmed();
        linhas.append(l);
    }
    return linhas;
}

// The header columns a sale takes from its quote.
QList<std::pair<QString, QVariant>> cabecalhoDoOrcamento(const QVariantMap &o, int idCupom)
{
    // Read once, so that DATA_ALT and HORA belong to the same instant even when the sale is made
    // around midnight. DATA does not use it: the sale keeps the quote's own date.
    const QDateTime agora = QDateTime::currentDateTime();
    // These are just the columns both kinds of sale share. Totals, rates, NUMERO and SERIE are
    // appended by the callers, because a transfer copies the amounts and a replication
    // recalculates them. A null foreign key in the quote goes into the sale as 0, through toInt.
    return {{QStringLiteral("IDCUPOM"), idCupom},
            {QStringLiteral("ID_EMPRESA"), o.value(QStringLiteral("ID_EMPRESA")).toInt()},
            {QStringLiteral("ID_CLIENTE"), o.value(QStringLiteral("ID_CLIENTE")).toInt()},
            {QStringLiteral("ID_FORMAPAGAMENTO"), o.value(QStringLiteral("ID_FORMAPAGAMENTO")).toInt()},
            {QStringLiteral("ID_ICMS"), o.value(QStringLiteral("ID_ICMS")).toInt()},
            {QStringLiteral("ID_VENDEDOR"), o.value(QStringLiteral("ID_VENDEDOR")).toInt()},
            // The sale stays the quote's typist's; who turned it into a sale is its audit row's.
            {QStringLiteral("ID_USUARIO"), o.value(QStringLiteral("ID_USUARIO")).toInt()},
            {QStringLiteral("ID_ECF"), o.value(QStringLiteral("ID_ECF")).toInt()},
            {QStringLiteral("ID_CFOP"), o.value(QStringLiteral("ID_CFOP")).toString()},
            {QStringLiteral("COO"), o.value(QStringLiteral("COO")).toString()},
            {QStringLiteral("ID_ORCAMENTO_TRANSFERIDO"), o.value(QStringLiteral("ID")).toInt()},
            {QStringLiteral("DATA"), o.value(QStringLiteral("DATA")).toDate()},
            {QStringLiteral("VALIDADO"), QStringLiteral("N")},
            {QStringLiteral("COMISSAO"), 0},
            {QStringLiteral("DATA_ALT"), agora.date()},
            {QStringLiteral("HORA"), agora.time()},
            {QStringLiteral("TIPO_OPERACAO"), QStringLiteral("C")},
            // The seller's own quote number, typed on the sale: the quote the sale came from is
            // ID_ORCAMENTO_TRANSFERIDO.
            {QStringLiteral("NUM_ORCAMENTO"), 0},
            // The sequence its number is drawn from (TransferenciaVenda::reservarNumero).
            {QStringLiteral("MODELO_NF"), VendaFiscal::ModeloDaVenda()},
            {QStringLiteral("EXPEDICAO"), QStringLiteral("N")},
            {QStringLiteral("NFE_SITUACAO"), QStringLiteral("E")},
            {QStringLiteral("ID_TRANSPORTADORA"), o.value(QStringLiteral("ID_TRANSPORTADORA")).toInt()}};
}

// Builds the column list of one CUPOMITEM row. The quantity is a parameter, apart from
// l.quantidade, because a replication writes the same quote line twice with different shares of
// it.
QList<std::pair<QString, QVariant>> linhaVenda(int idCupom, int numero, const Linha &l,
                                                double quantidade, const QString &cfop)
{
    // Both rates apply to the plain price and do not compound. With quantity 2, price 50, a
    // discount of 10 and an increase of 5 percent, vd is 10, va is 5 and VALORTOTAL is 100 - 10 +
    // 5 = 95. Nothing is rounded here. Replicar sums its lines with the same formula, so a change
    // here has to be made there too.
    const double vd = quantidade * (l.preco * l.taxaDesconto / 100.0);
    const double va = quantidade * (l.preco * l.taxaAcrescimo / 100.0);
    QList<std::pair<QString, QVariant>> v = {
        {QStringLiteral("ID_EMPRESA"), clientSession().idEmpresa_DM},
        {QStringLiteral("IDCUPOM"), idCupom},
        {QStringLiteral("ID"), numero},
        {QStringLiteral("ID_PRODUTO"), l.produto},
        {QStringLiteral("QUANTIDADE"), quantidade},
        {QStringLiteral("PRECO"), l.preco},
        {QStringLiteral("PRECOCUSTO"), l.precoCusto},
        {QStringLiteral("ICMS"), l.icms},
        {QStringLiteral("ISS"), l.iss},
        {QStringLiteral("IPI"), l.ipi},
        {QStringLiteral("PIS"), l.pis},
        {QStringLiteral("COFINS"), l.cofins},
        {QStringLiteral("TAXADESCONTO"), l.taxaDesconto},
        {QStringLiteral("TAXAACRESCIMO"), l.taxaAcrescimo},
        {QStringLiteral("VALORDESCONTO"), vd},
        {QStringLiteral("VALORACRESCIMO"), va},
        {QStringLiteral("VALORTOTAL"), quantidade * l.preco - vd + va}};
    // An empty CFOP leaves the column out of the insert instead of writing an empty code.
    if (!cfop.isEmpty())
        v.append({QStringLiteral("ID_CFOP"), cfop});
    // As a line typed at the counter: the sale's taxes are worked out from it.
    if (!l.cst.isEmpty())
        v.append({QStringLiteral("CST"), l.cst});
    return v;
}

void marcarOrcamento(int idOrcamento, int idCupom)
{
    // This mark is what MotivoRecusa later reads as idCupomTransferido, so it has to be written in
    // the same transaction as the sale: a sale without the mark could be made again from the same
    // quote.
    conexao().execute(QStringLiteral("update ORCAMENTO set ID_CUPOM_TRANSFERIDO = :pa0 where ID = :pa1"),
                      {idCupom, idOrcamento});
}

// The audit row of a sale made from the quote, written with it: without it, nothing is written.
void auditarVenda(int idCupom, int idOrcamento, const QString &como)
{
    // The text in como tells the entries apart: a transfer writes one row, a replication writes
    // one for each of its two sales, all naming the quote. Throwing, rather than returning a flag,
    // is what stops the surrounding work.
    if (!clientSession().ExecutaSQLLog(clientSession().IDUsuario, QStringLiteral("I"),
                                       QStringLiteral("ID Inseridos: IDCUPOM:%1 (%2 do orçamento %3)")
                                           .arg(idCupom)
                                           .arg(como)
                                           .arg(idOrcamento),
                                       QDateTime::currentDateTime(), QStringLiteral("CupomFiscal")))
        throw Error(QStringLiteral("O registro de auditoria da venda não pôde ser gravado."));
}

} // namespace

// Works on plain values and reads nothing itself, so the same rule serves the early check on the
// loaded header and the later one on the re-read status. The validation status is tested first, so
// its message wins when both reasons apply.
QString MotivoRecusa(const QString &validado, int idCupomTransferido)
{
    if (validado.trimmed() == QStringLiteral("N"))
        return QStringLiteral("Atenção... Orçamento deve ser validado para fazer a transferência.");
    // Sale keys count from 1 here: a null column, which toInt turns into 0, means that the quote
    // has not been transferred.
    if (idCupomTransferido >= 1)
        return QStringLiteral("Atenção... Orçamento já foi transferido para o Cupom Nº %1").arg(idCupomTransferido);
    return {};
}

Resultado TransferirParaVenda(int idOrcamento, const QString &cfopItens, const QString &cpfCnpj)
{
    // The header is read before the transaction and used inside it; only the status and the lines
    // are read again there.
    const QVariantMap o = lerRegistro(QStringLiteral("ORCAMENTO"), idOrcamento);
    Resultado recusa;
    if (o.isEmpty()) {
        recusa.mensagem = QStringLiteral("Atenção... Orçamento não localizado.");
        return recusa;
    }
    // Refusing here saves the user from waiting for the work to start, but it does not replace the
    // second check below. The returned result keeps ok at false and its keys at 0.
    recusa.mensagem = MotivoRecusa(o.value(QStringLiteral("VALIDADO")).toString(),
                                   o.value(QStringLiteral("ID_CUPOM_TRANSFERIDO")).toInt());
    if (!recusa.mensagem.isEmpty())
        return recusa;
    const QString serie = seriePrincipal();
    QSqlQuery emp = conexao().query(
        QStringLiteral("select UF, ENDERECO, ENDERECONUM from EMPRESA where ID = :pa0"),
        {clientSession().idEmpresa_DM});
    // Both stay empty when the company row is not found, and the transfer goes on with blank
    // shipping fields. The same state and the same address text fill all the shipping and export
    // columns of the header.
    QString uf, local;
    if (emp.next()) {
        uf = emp.value(0).toString().trimmed();
        local = emp.value(1).toString().trimmed() + QStringLiteral(" nº ") + emp.value(2).toString().trimmed();
    }
    Resultado r = emTransacao<Resultado>([&](Resultado &r) {
        // Read again inside the transaction: another workstation may have transferred it.
        const auto [validado, transferido] =
            TransferenciaVenda::situacaoTravada(QStringLiteral("ORCAMENTO"), idOrcamento);
        // The refusal is thrown and not returned, because the lambda has no return value: the
        // exception is what leaves the work before a number or a key is taken.
        const QString motivo = MotivoRecusa(validado, transferido);
        if (!motivo.isEmpty())
            throw RecusaDaPostagem(motivo);
        // The number first: a number another workstation took runs the work again before a
        // sale key (never given back) is drawn.
        std::tie(r.numero, r.serie) = reservarNumero(serie);
        r.idCupom = novoIdCupom();
        auto cab = cabecalhoDoOrcamento(o, r.idCupom);
        // A transfer takes every line at its full quantity, so the quote's own totals still hold
        // and are copied as they are. A null or absent column becomes 0.
        for (const char *c : {"TOTALBRUTO", "TAXAACRESCIMO", "TAXADESCONTO", "TOTALLIQUIDO", "TOTICMS",
                              "TOTISS", "TOTPIS", "TOTCOFINS", "TAXAPIS", "TAXACOFINS", "DESCONTO",
                              "ACRESCIMO", "VALORFINAL", "VALORRECEBIDO", "TROCO"})
            cab.append({QString::fromLatin1(c), o.value(QString::fromLatin1(c)).toDouble()});
        cab.append({QStringLiteral("NUMERO"), r.numero});
        cab.append({QStringLiteral("SERIE"), r.serie});
        cab.append({QStringLiteral("TIPO_FRETE"), 9});
        cab.append({QStringLiteral("FINALIDADE"), 1});
        cab.append({QStringLiteral("DT_CAIXA"), o.value(QStringLiteral("DATA")).toDate()});
        cab.append({QStringLiteral("ID_PDV"), 1});
        cab.append({QStringLiteral("PDV_CANCELADO"), QStringLiteral("N")});
        cab.append({QStringLiteral("CPF_CNPJ_CLIENTE"), cpfCnpj});
        cab.append({QStringLiteral("INDICADOR_FORMA_PAGAMENTO"), QStringLiteral("0")});
        cab.append({QStringLiteral("UF_EMBARQUE"), uf});
        cab.append({QStringLiteral("UF_SAIDAPAIS"), uf});
        cab.append({QStringLiteral("LOCAL_EMBARQUE"), local});
        cab.append({QStringLiteral("LOCAL_EXPORTA"), local});
        cab.append({QStringLiteral("LOCAL_DESPACHO"), local});
        inserir(QStringLiteral("CUPOMFISCAL"), cab);
        // A workstation without its sale CFOP gives the lines the quote's own.
        const QString cfop = cfopItens.trimmed().isEmpty() ? o.value(QStringLiteral("ID_CFOP")).toString() : cfopItens;
        // Declared inside the work so that a second run numbers the lines from 1 again. The sale
        // numbers them 1, 2, 3 by position, whatever gaps the quote's own line IDs have.
        int numero = 0;
        for (const Linha &l : lerLinhas(idOrcamento))
            inserir(QStringLiteral("CUPOMITEM"), linhaVenda(r.idCupom, ++numero, l, l.quantidade, cfop));
        // It gets nothing but the sale's key, so it has to come after the loop that inserts the
        // lines.
        completarLinhasDoProduto(r.idCupom);
        marcarOrcamento(idOrcamento, r.idCupom);
        auditarVenda(r.idCupom, idOrcamento, QStringLiteral("transferência"));
    }, true);
    // The success text is set after the transaction has ended. When r.ok is false, the message
    // already in the result is left for the user to see.
    if (r.ok)
        r.mensagem = QStringLiteral("Transferência para o Cupom de Venda Nº %1 , efetuado com sucesso.").arg(r.idCupom);
    return r;
}

Resultado Replicar(int idOrcamento, double percentual)
{
    Resultado recusa;
    // Zero has its own message because it is what an unfilled percentage gives; values outside the
    // range get the second one.
    if (percentual == 0) {
        recusa.mensagem = QStringLiteral("Preencher o percentual de replicação!");
        return recusa;
    }
    if (percentual < 0 || percentual > 100) {
        recusa.mensagem = QStringLiteral("O percentual de replicação deve ser maior que 0 e no máximo 100.");
        return recusa;
    }
    const QVariantMap o = lerRegistro(QStringLiteral("ORCAMENTO"), idOrcamento);
    if (o.isEmpty()) {
        recusa.mensagem = QStringLiteral("Atenção... Orçamento não localizado.");
        return recusa;
    }
    recusa.mensagem = MotivoRecusa(o.value(QStringLiteral("VALIDADO")).toString(),
                                   o.value(QStringLiteral("ID_CUPOM_TRANSFERIDO")).toInt());
    if (!recusa.mensagem.isEmpty())
        return recusa;
    // The percentage as a factor: 25 becomes 0.25.
    const double f = percentual / 100.0;
    const QString serie = seriePrincipal();
    const double taxaDesconto = o.value(QStringLiteral("TAXADESCONTO")).toDouble();
    const double taxaAcrescimo = o.value(QStringLiteral("TAXAACRESCIMO")).toDouble();

    // Each sale's amounts come from its own lines; both keep the quote's header rates.
    auto inserirVenda = [&](int idCupom, const QString &numero, const QString &serieVenda,
                            const QList<std::pair<Linha, double>> &linhas, int primeiroNumero,
                            const QList<int> &numeros) {
        double bruto = 0;
        // Here bruto already includes the line rates: 3 units at 10 with a 10 percent discount add
        // 3 * 10 * 0.9 = 27. The sum is rounded once at the end, so line fractions do not build up
        // rounding differences.
        for (const auto &[l, q] : linhas)
            bruto += q * l.preco * (1 - l.taxaDesconto / 100.0 + l.taxaAcrescimo / 100.0);
        bruto = arred2(bruto);
        // The header rates come on top of the line rates, and both are taken from the same bruto.
        // With bruto 200, a header discount of 5 percent and no increase, desconto is 10 and
        // liquido is 190.
        const double desconto = OrcamentoCalculos::Trunca2(bruto * taxaDesconto / 100.0);
        const double acrescimo = OrcamentoCalculos::Trunca2(bruto * taxaAcrescimo / 100.0);
        const double liquido = bruto - desconto + acrescimo;
        auto cab = cabecalhoDoOrcamento(o, idCupom);
        cab.append({QStringLiteral("TOTALBRUTO"), bruto});
        cab.append({QStringLiteral("TAXADESCONTO"), taxaDesconto});
        cab.append({QStringLiteral("TAXAACRESCIMO"), taxaAcrescimo});
        cab.append({QStringLiteral("DESCONTO"), desconto});
        cab.append({QStringLiteral("ACRESCIMO"), acrescimo});
        cab.append({QStringLiteral("TOTALLIQUIDO"), liquido});
        cab.append({QStringLiteral("VALORFINAL"), liquido});
        // The quote's tax totals cover all of its lines at full quantity, so neither sale can copy
        // them; they start at 0. The rates in the next loop do not depend on quantity and are
        // copied.
        for (const char *c : {"TOTICMS", "TOTISS", "TOTPIS", "TOTCOFINS", "VALORRECEBIDO", "TROCO"})
            cab.append({QString::fromLatin1(c), 0});
        for (const char *c : {"TAXAPIS", "TAXACOFINS"})
            cab.append({QString::fromLatin1(c), o.value(QString::fromLatin1(c)).toDouble()});
        cab.append({QStringLiteral("NUMERO"), numero});
        cab.append({QStringLiteral("SERIE"), serieVenda});
        inserir(QStringLiteral("CUPOMFISCAL"), cab);
        for (int i = 0; i < linhas.size(); ++i)
            inserir(QStringLiteral("CUPOMITEM"),
                    linhaVenda(idCupom, primeiroNumero + numeros[i], linhas[i].first, linhas[i].second,
                               o.value(QStringLiteral("ID_CFOP")).toString()));
        completarLinhasDoProduto(idCupom);
    };

    Resultado r = emTransacao<Resultado>([&](Resultado &r) {
        const auto [validado, transferido] =
            TransferenciaVenda::situacaoTravada(QStringLiteral("ORCAMENTO"), idOrcamento);
        const QString motivo = MotivoRecusa(validado, transferido);
        if (!motivo.isEmpty())
            throw RecusaDaPostagem(motivo);
        const QList<Linha> linhas = lerLinhas(idOrcamento);
        QList<std::pair<Linha, double>> escaladas, complemento;
        QList<int> numEscaladas, numComplemento;
        for (int k = 0; k < linhas.size(); ++k) {
            const Linha &l = linhas[k];
            // With quantity 10 and 25 percent the share is 2.5, rounded up to 3 for the scaled
            // sale, which leaves 7 for the complement. Subtracting instead of scaling a second
            // time keeps the two quantities adding up to the quote's.
            const double q = OrcamentoCalculos::QuantidadeReplicada(l.quantidade, f);
            escaladas.append({l, q});
            numEscaladas.append(k + 1);
            // A line of quantity 1 or less is not divided and appears in the scaled sale only.
            if (l.quantidade > 1) {
                complemento.append({l, l.quantidade - q});
                // The numbers of lines with no complement stay free.
                numComplemento.append(linhas.size() + k + 1);
            }
        }
        // The numbers first: a number another workstation took runs the work again before
        // any sale key (never given back) is drawn.
        std::tie(r.numero, r.serie) = reservarNumero(serie);
        QString serieComplemento;
        std::tie(r.numeroComplemento, serieComplemento) = reservarNumero(QStringLiteral("900"));
        r.idCupom = novoIdCupom();
        inserirVenda(r.idCupom, r.numero, r.serie, escaladas, 0, numEscaladas);
        // The quote has room for one sale key, so it points to the scaled sale. The complement is
        // found from its own side, through the ID_ORCAMENTO_TRANSFERIDO that cabecalhoDoOrcamento
        // writes in both headers.
        marcarOrcamento(idOrcamento, r.idCupom);
        r.idComplemento = novoIdCupom();
        inserirVenda(r.idComplemento, r.numeroComplemento, serieComplemento, complemento, 0, numComplemento);
        auditarVenda(r.idCupom, idOrcamento, QStringLiteral("réplica"));
        auditarVenda(r.idComplemento, idOrcamento, QStringLiteral("complemento da réplica"));
    }, true);
    if (r.ok)
        r.mensagem = QStringLiteral("Orçamento Replicado com sucesso.");
    return r;
}

} // namespace OrcamentoTransferencia
