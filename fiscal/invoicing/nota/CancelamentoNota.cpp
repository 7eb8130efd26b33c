/*
 * Records that a nota's NF-e was cancelled and then undoes what closing that nota had posted. The
 * work runs in two transactions: registrar commits the situation "C" with its audit row, files the
 * proof, then calls seguir, which sets STATUS_NOTA to "E" and calls desfazerFechamento before its
 * own commit. A failure in the second therefore leaves the first standing, and the pair "C" and
 * "V" in the row marks the follow-up as still owed. That pair is what pendentes lists and what
 * seguir tests. Both transactions begin by locking the nota's row, so their checks are made on
 * values no other workstation can change meanwhile.
 */
#include "fiscal/invoicing/nota/CancelamentoNota.h"

#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/VendaFiscal.h"
#include "fiscal/invoicing/nota/NotaFiscal.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/Field.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Messages.h"
#include "products/stock/StockData.h"

#include <QDateTime>
#include <QSqlRecord>

namespace CancelamentoNota {

namespace {

// The locks, the updates and the undoing all go through this one connection, which is what puts
// them inside the transaction opened on it.
SqlConnection &conexao()
{
    return *serverConnections().Conexao;
}

// Ends the posting when a step that reports its own errors says it failed.
void exigir(bool ok)
{
    if (!ok)
        abortSilently();
}

// Pads to three digits with zeros: 7 gives "007", while 1234 stays "1234".
QString contador(int i)
{
    return QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
}

// Trimmed so that a blank-padded column still equals a one-letter code such as "C"; a null column
// reads as an empty string.
QString texto(const QSqlRecord &linha, const char *coluna)
{
    return linha.value(QString::fromLatin1(coluna)).toString().trimmed();
}

// The nota's row, held until the caller's transaction ends.
QSqlRecord travarNota(int idNota)
{
    const std::optional<QSqlRecord> linha =
        lerComTrava(conexao(),
                    QStringLiteral("select NFE_SITUACAO, STATUS_NOTA, TIPO_OPERACAO, NUMERO, "
                                   "RESPOSTA_SEFAZ, ID_CFOP, SERIE, DATA_EMISSAO, ID_EMPRESA, "
                                   "CHAVE_ACESSO, DIGITO_CHAVE_ACESSO from NOTAFISCAL where ID = :pa0 "
                                   "with lock"),
                    {idNota});
    if (!linha)
        throw ConflitoDeAtualizacao(); // removed by another workstation
    return *linha;
}

// Anything other than "E" counts as an outgoing nota, an empty type included.
QString tipoDaNota(const QSqlRecord &nota)
{
    return texto(nota, "TIPO_OPERACAO") == QLatin1String("E") ? QStringLiteral("Entrada")
                                                                : QStringLiteral("Saida");
}

} // namespace

bool registrar(int idNota, const VendaFiscal::CancelamentoRegistrado &c)
{
    using VendaFiscal::OrigemCancelamento;
    // Kept outside the try because the archiving after the commit still needs the nota's number,
    // series, date and key.
    QSqlRecord registrada;
    try {
        SqlTransaction tx(conexao());
        const QSqlRecord nota = travarNota(idNota);
        registrada = nota;
        const QString resposta = c.respostaGravada();
        // Tested after the lock is held: a workstation that waited here finds "C" already written
        // and adds no second audit row.
        if (texto(nota, "NFE_SITUACAO") != QLatin1String("C")) {
            conexao().execute(QStringLiteral("update NOTAFISCAL set NFE_SITUACAO = 'C', RESPOSTA_SEFAZ = "
                                             ":pa0 where ID = :pa1"),
                              {resposta, idNota});
            const QString numero = nota.value(QStringLiteral("NUMERO")).toString();
            // The last three values go in through a single arg call, so a percent sign inside one
            // of them is not taken for another placeholder.
            const QString log =
                c.origem == OrigemCancelamento::Cancelamento
                    ? QStringLiteral("Clicou Cancelar NF-e %1 ID: %2 Número: %3")
                          .arg(tipoDaNota(nota))
                          .arg(idNota)
                          .arg(numero)
                    : QStringLiteral("Cancelamento da NF-e %1 ID: %2 Número: %3 gravado por %4. "
                                     "Protocolo: %5")
                          .arg(tipoDaNota(nota))
                          .arg(idNota)
                          .arg(numero, c.origemTexto(), c.protocolo);
            // Runs before the commit, so a refused audit row also keeps the situation from being
            // recorded. The mid(3) drops a three-letter prefix, as "cdsNotaFiscal" gives
            // "NotaFiscal", and the result is cut to 30 characters.
            exigir(clientSession().ExecutaSQLLog(
                clientSession().IDUsuario, QStringLiteral("C"), log, QDateTime::currentDateTime(),
                invoicingData().cdsNotaFiscal->objectName().mid(3).left(30)));
        } else if (!c.protocolo.isEmpty()
                   && !nota.value(QStringLiteral("RESPOSTA_SEFAZ")).toString().contains(c.protocolo)) {
            // Recorded before without the cancellation's protocol: the answer that names it.
            conexao().execute(QStringLiteral("update NOTAFISCAL set RESPOSTA_SEFAZ = :pa0 where ID = :pa1"),
                              {resposta, idNota});
        }
        // From here the cancellation stands on its own: the archiving and the follow-up come after
        // it and cannot roll it back.
        tx.commit();
    } catch (const Error &e) {
        // Returning here skips both the archiving and the follow-up, since the row does not carry
        // the cancellation yet.
        VendaFiscal::AvisarFalhaAposCancelamento(e, QStringLiteral("Atenção...\rA SEFAZ cancelou a NF-e, mas o cancelamento não foi "
                                      "gravado na nota: use \"Verificar NF-e\" para gravá-lo.\rErro :"));
        return false;
    }
    // Its proof in the fiscal archive, by whichever path the cancellation was learned.
    VendaFiscal::ArquivarCancelamento(
        idNota, texto(registrada, "TIPO_OPERACAO") == QLatin1String("E") ? QStringLiteral("NFE") : QStringLiteral("NFS"),
        registrada.value(QStringLiteral("ID_EMPRESA")).toInt(), texto(registrada, "NUMERO"),
        texto(registrada, "SERIE"), registrada.value(QStringLiteral("DATA_EMISSAO")).toDate(),
        texto(registrada, "CHAVE_ACESSO") + texto(registrada, "DIGITO_CHAVE_ACESSO"), c);
    // The result is ignored on purpose of the contract: true from registrar means recorded, and a
    // nota whose follow-up failed is still found by pendentes.
    seguir(idNota);
    return true;
}

bool seguir(int idNota)
{
    try {
        SqlTransaction tx(conexao());
        // Locked and read again, because the lock taken by registrar ended with its transaction
        // and seguir can also be called alone.
        const QSqlRecord nota = travarNota(idNota);
        // Not cancelled, never closed, or followed already (here or on another workstation).
        if (texto(nota, "NFE_SITUACAO") != QLatin1String("C") || texto(nota, "STATUS_NOTA") != QLatin1String("V"))
            return true;
        const bool entrada = texto(nota, "TIPO_OPERACAO") == QLatin1String("E");
        // Checked before the first write, so a refused nota keeps "V" and remains in pendentes
        // until its payments are reversed.
        if (entrada && temFaturasPagas(idNota))
            throw RecusaDaPostagem(QStringLiteral(
                "Atenção...\rA NF-e foi cancelada, mas a Nota possui Faturas a Pagar já pagas / "
                "baixadas: o estoque e as faturas da nota ficam como estão.\rEstorne os pagamentos e "
                "use \"Verificar NF-e\" para completar o cancelamento."));
        // The nota's CFOP decides whether stock is given back: any value other than "S" leaves the
        // stock alone, while the rest of the undoing still runs.
        const bool moverEstoque =
            conexao()
                .value(QStringLiteral("select MOV_ESTOQUE from CFOP where ID = :pa0"), {texto(nota, "ID_CFOP")})
                .toString()
                .trimmed()
            == QLatin1String("S");
        // Committed together with the undoing: were "E" saved alone, a later run would take the
        // nota for done and never return its stock or payables.
        conexao().execute(QStringLiteral("update NOTAFISCAL set STATUS_NOTA = 'E' where ID = :pa0"), {idNota});
        desfazerFechamento(idNota, entrada, moverEstoque);
        tx.commit();
        return true;
    } catch (const Error &e) {
        VendaFiscal::AvisarFalhaAposCancelamento(e, QStringLiteral("Atenção...\rA NF-e foi cancelada, mas o estoque, os pagamentos e as "
                                      "contas a pagar da nota não foram desfeitos: isso é feito de novo "
                                      "quando o sistema iniciar ou com \"Verificar NF-e\".\rErro :"));
        return false;
    }
}

QList<int> pendentes()
{
    QList<int> ids;
    // The same two conditions seguir tests, so a nota leaves this list once its follow-up commits.
    auto q = conexao().query(QStringLiteral("select ID from NOTAFISCAL where NFE_SITUACAO = 'C' and "
                                            "STATUS_NOTA = 'V' and ID_EMPRESA = :pa0 order by ID"),
                             {clientSession().idEmpresa_DM});
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

// Payables carry no nota key, so they are matched by number, series, supplier and company. One
// payable with a paid total or a payment count above zero is enough; nulls count as zero.
bool temFaturasPagas(int idNota)
{
    return conexao().exists(
        QStringLiteral("select 1 from LANCAMENTO_A_PAGAR L join NOTAFISCAL N on N.NUMERO = L.NUM_NOTA "
                       "and N.SERIE = L.SERIE_NOTA and N.ID_FORNECEDOR = L.ID_FORNECEDOR and "
                       "N.ID_EMPRESA = L.ID_EMPRESA where N.ID = :pa0 and (coalesce(L.TOTAL_PAGO, 0) > 0 "
                       "or coalesce(L.QTD_PAGTOS, 0) > 0)"),
        {idNota});
}

// Undoes stock for both kinds of nota, then, for an entry nota only, payments, payables, cost
// shares and the purchase order. It opens no transaction, so the caller must hold one or a failure
// midway leaves the earlier steps in place.
void desfazerFechamento(int idNota, bool entrada, bool moverEstoque, const Progresso &progresso)
{
    // The callback is optional, and calling an empty std::function would throw.
    auto avisar = [&](const QString &mensagem, const QString &linha) {
        if (progresso)
            progresso(mensagem, linha);
    };
    const int empresa = clientSession().idEmpresa_DM;
    const int usuario = clientSession().IDUsuario;
    // Must come before the loop: it loads this nota's items into the invoicing module's dataset
    // read below.
    invoicingData().SelecionaNotaFiscalItem(idNota);
    ClientDataSet *it = invoicingData().cdsNotaFiscalItemRel;
    Field *produto = it->fieldByName(QStringLiteral("ID_PRODUTO"));
    Field *quantidade = it->fieldByName(QStringLiteral("QUANTIDADE"));
    const int total = it->recordCount();
    if (moverEstoque) {
        for (int r = 0; r < total; ++r) {
            avisar((entrada ? QStringLiteral("Aguarde... (-)Subtrair estoque. Item: ")
                            : QStringLiteral("Aguarde... (+)Somar estoque. Item: "))
                       + contador(r + 1) + QStringLiteral(" de ") + contador(total),
                   QStringLiteral("Estoque..."));
            const int p = it->valueAt(r, produto).toInt();
            // The sign reverses the closing: an entry item of 10 takes 10 out, a sale item of 10
            // puts 10 back. A false answer only warns, and the loop goes on with the next item.
            if (!stockData().AlteraEstoque(p, empresa, it->valueAt(r, quantidade).toDouble(),
                                           entrada ? QStringLiteral("-") : QStringLiteral("+")))
                Messages::warning(
                    QStringLiteral("Atenção... \nO Estoque do ID :%1 , não foi acrescentado ao estoque.").arg(p));
        }
    }
    avisar(QStringLiteral("Aguarde... Apagando Faturas."), QStringLiteral("Faturas..."));
    // Number, series and supplier are read here because the payables are found by them, not by the
    // nota's ID.
    auto q = conexao().query(QStringLiteral("select NUMERO, SERIE, ID_FORNECEDOR, ID_PEDIDO from NOTAFISCAL "
                                            "where ID = :pa0"),
                             {idNota});
    if (!q.next())
        throw ConflitoDeAtualizacao();
    const QString numero = q.value(0).toString().trimmed();
    const QString serie = q.value(1).toString().trimmed();
    const int fornecedor = q.value(2).toInt();
    const int pedido = q.value(3).toInt();
    if (entrada) {
        // The removals answer false when there is nothing to remove: only a failure stops here.
        if (conexao().exists(QStringLiteral("select 1 from NOTAFISCALPAGAMENTO where ID_NOTAFISCAL = :pa0"),
                             {idNota}))
            exigir(invoicingData().ExcluirRegNotaFiscalPagamentos(idNota, usuario));
        // Uses the selected company, whereas temFaturasPagas takes the company from the nota
        // itself.
        if (conexao().exists(QStringLiteral("select 1 from LANCAMENTO_A_PAGAR where NUM_NOTA = :pa0 and "
                                            "SERIE_NOTA = :pa1 and ID_FORNECEDOR = :pa2 and ID_EMPRESA = :pa3"),
                             {numero, serie, fornecedor, empresa}))
            exigir(invoicingData().ExcluirRegNotaFiscalAPagar(numero, serie, usuario, fornecedor));
        exigir(stockData().RemoverRateioProduto(idNota));
        // A null ID_PEDIDO reads as 0, meaning no purchase order to update.
        if (pedido > 0)
            TfNotaFiscal::atualizarPedidoCompra(pedido, true);
    }
}

} // namespace CancelamentoNota
