/*
 * Keeps the cancellation of a sale's fiscal document and the undoing of its closing in two
 * separate transactions, so that a failure in the second leaves the first in place. Recording
 * commits, archives the proof and then calls the follow-up, which can also run alone. Both start
 * by locking and rereading the sale's row, so repeated or simultaneous calls find the work done
 * and skip it. What is still owed is told by the row itself, cancelled yet closed, and the
 * start-up pass looks for that pair after turning received proofs into records.
 */
#include "sales/closing/CancelamentoVenda.h"

#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "fiscal/invoicing/VendaFiscal.h"
#include "fiscal/invoicing/nota/CancelamentoNota.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/SqlConnection.h"
#include "sales/SalesData.h"
#include "sales/closing/FechamentoCupom.h"

#include <QDateTime>
#include <QHash>
#include <QSqlRecord>

namespace CancelamentoVenda {

namespace {

SqlConnection &conexao()
{
    return *serverConnections().Conexao;
}

void exigir(bool ok)
{
    if (!ok)
        abortSilently();
}

// A null column gives an empty text, which equals none of the one-letter codes compared below;
// trimming lets blank-padded columns match them.
QString texto(const QSqlRecord &linha, const char *coluna)
{
    return linha.value(QString::fromLatin1(coluna)).toString().trimmed();
}

// The sale's row, held until the caller's transaction ends.
std::optional<QSqlRecord> travarVenda(int idCupom)
{
    // One query serves both callers: the follow-up needs only the situation, the closed flag and
    // the operation, while the number, series, date, key and answer are for recording and
    // archiving.
    return lerComTrava(conexao(),
                       QStringLiteral("select NFE_SITUACAO, VALIDADO, TIPO_OPERACAO, NUMERO, RESPOSTA_SEFAZ, "
                                      "SERIE, DATA, ID_EMPRESA, CHAVE_ACESSO, DIGITO_CHAVE_ACESSO "
                                      "from CUPOMFISCAL where IDCUPOM = :pa0 with lock"),
                       {idCupom});
}

// The documents of the selected company, not recorded cancelled, whose key is one of `chaves`
// (44 digits each): their key, and the ID of each.
QHash<QString, int> naoCancelados(const QString &tabela, const QString &colunaId, const QStringList &chaves)
{
    QHash<QString, int> achados;
    QStringList marcas;
    // The company takes :pa0, so the list's size before each append is the next free parameter:
    // two keys become ":pa1, :pa2".
    QVariantList valores{clientSession().idEmpresa_DM};
    for (const QString &chave : chaves) {
        marcas << QStringLiteral(":pa%1").arg(valores.size());
        // The last of the 44 digits is stored in a column of its own, so the search uses the first
        // 43.
        valores << chave.left(43);
    }
    // "is distinct from" also keeps rows whose situation is null, which a plain <> 'C' would drop.
    auto q = conexao().query(QStringLiteral("select %1, CHAVE_ACESSO, DIGITO_CHAVE_ACESSO from %2 where "
                                            "ID_EMPRESA = :pa0 and NFE_SITUACAO is distinct from 'C' and "
                                            "CHAVE_ACESSO in (%3)")
                                 .arg(colunaId, tabela, marcas.join(QStringLiteral(", "))),
                             valores);
    while (q.next()) {
        // The query matched 43 digits only; the key is joined again with its check digit and must
        // equal a requested one in full.
        const QString chave = q.value(1).toString().trimmed() + q.value(2).toString().trimmed();
        if (chaves.contains(chave))
            achados.insert(chave, q.value(0).toInt());
    }
    return achados;
}

} // namespace

bool registrar(int idCupom, const VendaFiscal::CancelamentoRegistrado &c)
{
    // Declared outside the try because the archiving after the commit still needs the row that was
    // read under the lock.
    std::optional<QSqlRecord> registrada;
    try {
        SqlTransaction tx(conexao());
        const std::optional<QSqlRecord> venda = travarVenda(idCupom);
        if (!venda)
            throw ConflitoDeAtualizacao(); // removed by another workstation
        const QString resposta = c.respostaGravada();
        // Tested on the locked row, so a second call for the same sale writes neither the
        // situation nor another audit row.
        if (texto(*venda, "NFE_SITUACAO") != QLatin1String("C")) {
            conexao().execute(QStringLiteral("update CUPOMFISCAL set NFE_SITUACAO = 'C', RESPOSTA_SEFAZ = "
                                             ":pa0 where IDCUPOM = :pa1"),
                              {resposta, idCupom});
            // The audit row belongs to the same transaction: if it fails, the situation is not
            // changed either.
            exigir(clientSession().ExecutaSQLLog(
                clientSession().IDUsuario, QStringLiteral("C"),
                QStringLiteral("Cancelou NF-e Cupom ID: %1 Número: %2 (%3). Protocolo: %4")
                    .arg(idCupom)
                    .arg(texto(*venda, "NUMERO"), c.origemTexto(), c.protocolo),
                QDateTime::currentDateTime(), QStringLiteral("CupomFiscal")));
        } else if (!c.protocolo.isEmpty()
                   && !venda->value(QStringLiteral("RESPOSTA_SEFAZ")).toString().contains(c.protocolo)) {
            // Recorded before without the cancellation's protocol: the answer that names it.
            conexao().execute(QStringLiteral("update CUPOMFISCAL set RESPOSTA_SEFAZ = :pa0 where IDCUPOM = :pa1"),
                              {resposta, idCupom});
        }
        tx.commit();
        registrada = venda;
    } catch (const Error &e) {
        VendaFiscal::AvisarFalhaAposCancelamento(
            e, QStringLiteral("Atenção...\rA SEFAZ cancelou a NF-e, mas o cancelamento não foi gravado na "
                              "venda: use \"Verificar NF-e\" para gravá-lo.\rErro :"));
        return false;
    }
    // Its proof in the fiscal archive, by whichever path the cancellation was learned: a
    // failure there is told by itself and undoes nothing.
    const QSqlRecord &v = *registrada;
    // The archive receives the whole key, so the 43 digits and the check digit are joined here.
    VendaFiscal::ArquivarCancelamento(
        idCupom, texto(v, "TIPO_OPERACAO") == QLatin1String("T") ? QStringLiteral("NFE") : QStringLiteral("NFS"),
        v.value(QStringLiteral("ID_EMPRESA")).toInt(), texto(v, "NUMERO"), texto(v, "SERIE"),
        v.value(QStringLiteral("DATA")).toDate(), texto(v, "CHAVE_ACESSO") + texto(v, "DIGITO_CHAVE_ACESSO"), c);
    // The result is ignored on purpose of the contract: true means the cancellation is recorded,
    // and a failed follow-up stays findable by pendentes().
    seguir(idCupom);
    return true;
}

bool seguir(int idCupom)
{
    ClientDataSet *venda = salesData().cdsCupomFiscal;
    try {
        SqlTransaction tx(conexao());
        const std::optional<QSqlRecord> linha = travarVenda(idCupom);
        // Not cancelled, never closed, or followed already (here or on another workstation).
        if (!linha || texto(*linha, "NFE_SITUACAO") != QLatin1String("C")
            || texto(*linha, "VALIDADO") != QLatin1String("S"))
            return true;
        // The mode decides the direction of the undoing: "T" takes the goods out of stock again
        // and withdraws the customer's credit, "C" returns the goods and removes cash, payments,
        // receivables and cheques.
        TFechamentoCupom fechamento(idCupom, texto(*linha, "TIPO_OPERACAO") == QLatin1String("T")
                                                 ? QStringLiteral("T")
                                                 : QStringLiteral("C"));
        // DesfazerFechamento edits whatever sale the shared dataset holds and does not load one
        // itself, so this sale must be selected first, after the lock.
        salesData().SelecionaCupomID(idCupom);
        fechamento.DesfazerFechamento();
        // The closed flag set to "N" is committed together with the stock and money, so a sale
        // leaves the pending list only when all of it was undone.
        tx.commit();
    } catch (const Error &e) {
        // The dataset is shared and may still hold the edit of the rolled-back undoing; it is
        // dropped before the sale is read again.
        venda->cancelUpdates();
        VendaFiscal::AvisarFalhaAposCancelamento(
            e, QStringLiteral("Atenção...\rA NF-e foi cancelada, mas o estoque, os movimentos de caixa, "
                              "pagamentos, contas a receber e cheques da venda não foram desfeitos: isso é "
                              "feito de novo quando o sistema iniciar ou com \"Verificar NF-e\".\rErro :"));
        salesData().SelecionaCupomID(idCupom);
        return false;
    }
    salesData().SelecionaCupomID(idCupom);
    return true;
}

QList<int> pendentes()
{
    QList<int> ids;
    auto q = conexao().query(QStringLiteral("select IDCUPOM from CUPOMFISCAL where NFE_SITUACAO = 'C' and "
                                            "VALIDADO = 'S' and ID_EMPRESA = :pa0 order by IDCUPOM"),
                             {clientSession().idEmpresa_DM});
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

void seguirPendentes()
{
    // The proofs this workstation received, looked for among the documents not recorded
    // cancelled a group of keys at a time.
    const QList<VendaFiscal::ProvaDeCancelamento> provas = VendaFiscal::ProvasDeCancelamento();
    constexpr int kGrupo = 100;
    // With 250 proofs the groups start at 0, 100 and 200, the last holding 50; a full group makes
    // a query of 101 parameters, the company included.
    for (int inicio = 0; inicio < provas.size(); inicio += kGrupo) {
        QStringList chaves;
        QHash<QString, QString> arquivos;
        for (int i = inicio; i < std::min(int(provas.size()), inicio + kGrupo); ++i) {
            chaves << provas[i].chave;
            arquivos.insert(provas[i].chave, provas[i].arquivo);
        }
        // Documents already recorded as cancelled are left out by these two queries, so their
        // proofs are not read again at each start.
        const QHash<QString, int> notas = naoCancelados(QStringLiteral("NOTAFISCAL"), QStringLiteral("ID"), chaves);
        const QHash<QString, int> vendas =
            naoCancelados(QStringLiteral("CUPOMFISCAL"), QStringLiteral("IDCUPOM"), chaves);
        for (const QString &chave : chaves) {
            if (!notas.contains(chave) && !vendas.contains(chave))
                continue;
            VendaFiscal::CancelamentoRegistrado c;
            // A proof that cannot be read is skipped without stopping the others; its document
            // stays unrecorded and is tried again at the next start.
            if (!VendaFiscal::LerProvaDeCancelamento({chave, arquivos.value(chave)}, c))
                continue;
            if (notas.contains(chave))
                CancelamentoNota::registrar(notas.value(chave), c);
            if (vendas.contains(chave))
                registrar(vendas.value(chave), c);
        }
    }
    // The recorded ones whose follow-up did not run.
    for (int id : CancelamentoNota::pendentes())
        CancelamentoNota::seguir(id);
    // Runs after the proofs, so it also retries a sale recorded just above whose follow-up failed.
    for (int id : pendentes())
        seguir(id);
}

} // namespace CancelamentoVenda
