/*
 * Books payments against a returned cheque and undoes them, keeping the return's totals and
 * settled flag in step with its payment rows. baixar first lets a credit of the customer cover the
 * payment, then locks the return, checks the balance, books the cash or bank side, inserts the
 * payment with its audit row and calls recalcular. estornar takes the same pieces back and ends in
 * the same recalcular. Both work inside a transaction that is committed last, so an abort at a
 * step before it discards the whole operation.
 */
#include "finance/banking/cheques/ReturnedChequeSettlement.h"

#include "core/FormSession.h"
#include "finance/banking/BankingData.h"
#include "finance/banking/bank/UnidentifiedCredits.h"
#include "finance/banking/cheques/ChequesData.h"
#include "platform/Format.h"
#include "platform/data/SqlConnection.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace ReturnedChequeSettlement {

using ReceivableSettlement::usuarioAtual;

namespace {

// Used only for the audit log; the SQL statements spell the table name out themselves.
const QString kTabelaPagamentos = QStringLiteral("Cheque_Externo_Dev_Pagto");
// The link of an unidentified credit's use to these payments.
const QString kColunaUso = QStringLiteral("ID_CHEQUE_EXTERNO_DEV_PAGTO");

// The totals are read from the payment rows this transaction wrote; then the settled flag
// follows what is left to pay.
void recalcular(int idCheque)
{
    chequesData().SelecionarChequeExternoDevolvidoID(idCheque);
    chequesData().RecalcularTotaisCheque_Externo_Devolvido(idCheque);
    SqlConnection &conexao = *serverConnections().Conexao;
    const int empresa = clientSession().idEmpresa_DM;
    // The update reports its own failure; the payment must not stand without its totals.
    const bool somaConfere =
        conexao
            .value(QStringLiteral("SELECT COUNT(*) FROM CHEQUE_EXTERNO_DEVOLVIDO D WHERE "
                                  "D.ID_CHEQUE_EXTERNO = :pa0 AND D.ID_EMPRESA = :pa1 AND "
                                  "COALESCE(D.TOTAL_PAGO, 0) = (SELECT COALESCE(SUM(P.VALOR), 0) "
                                  "FROM CHEQUE_EXTERNO_DEV_PAGTO P WHERE P.ID_CHEQUE_EXTERNO = "
                                  "D.ID_CHEQUE_EXTERNO AND P.ID_EMPRESA = D.ID_EMPRESA)"),
                   {idCheque, empresa})
            .toInt() == 1;
    // A count other than 1 means the return row is missing for this company or its TOTAL_PAGO
    // differs from the sum of its payments. Aborting here keeps the caller from reaching its
    // commit.
    if (!somaConfere)
        abortSilently();
    // With a face value of 100 and a fine of 5, payments of 60 leave 45 and the return is open;
    // payments of 105 leave 0 and it is settled today. IS DISTINCT FROM also matches a null flag,
    // and skips a return already marked 'S' so its first settlement date is kept.
    if (saldo(idCheque) > 0)
        conexao.execute(QStringLiteral("UPDATE CHEQUE_EXTERNO_DEVOLVIDO SET QUITADO = 'N', "
                                       "DATA_QUITACAO = NULL WHERE ID_CHEQUE_EXTERNO = :pa0 "
                                       "AND ID_EMPRESA = :pa1"),
                        {idCheque, empresa});
    else
        conexao.execute(QStringLiteral("UPDATE CHEQUE_EXTERNO_DEVOLVIDO SET QUITADO = 'S', "
                                       "DATA_QUITACAO = :pa0 WHERE ID_CHEQUE_EXTERNO = :pa1 "
                                       "AND ID_EMPRESA = :pa2 AND QUITADO IS DISTINCT FROM 'S'"),
                        {businessClock().agora().date(), idCheque, empresa});
}

} // namespace

QString documento(int idCheque, int idCliente)
{
    return QStringLiteral("CH.ID. Nº %1 Cód.Cli.Nº %2").arg(idCheque).arg(idCliente);
}

double saldo(int idCheque)
{
    // A null amount counts as 0, so one empty column does not turn the whole sum into null.
    // Without a row the value converts to 0.
    const QVariant v = serverConnections().Conexao->value(
        QStringLiteral("SELECT COALESCE(VALOR, 0) + COALESCE(TOTAL_MULTA, 0) + "
                       "COALESCE(TOTAL_JUROS, 0) - COALESCE(TOTAL_DESCONTO, 0) - "
                       "COALESCE(TOTAL_PAGO, 0) FROM CHEQUE_EXTERNO_DEVOLVIDO "
                       "WHERE ID_CHEQUE_EXTERNO = :pa0 AND ID_EMPRESA = :pa1"),
        {idCheque, clientSession().idEmpresa_DM});
    // Rounding removes the residue of binary fractions: 0.0000001 left over becomes 0, and the
    // test for more than 0 in recalcular then marks the return settled.
    return Format::roundHalfAway(v.toDouble(), 2);
}

int baixar(int idCheque, int idCliente, const Pagamento &oferecido, Destino destino,
           int idPlanoConta, const LancarExtrato &lancarExtrato)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    const int usuario = usuarioAtual();
    const int empresa = clientSession().idEmpresa_DM;
    const QString doc = documento(idCheque, idCliente);
    // A return's unidentified credit taken for this payment: the payment is what it covers,
    // into its bank, with no new money.
    Settlement::CreditoNaoIdentificado credito;
    // oferecido stays as typed; this copy may be cut down to what the credit covers and is what
    // gets written.
    Pagamento pagamento = oferecido;
    if (credito.oferecer(empresa, idCliente,
                         conexao
                             .value(QStringLiteral("SELECT NOME FROM CLIENTE WHERE ID = :pa0 AND "
                                                   "ID_EMPRESA = :pa1"),
                                    {idCliente, empresa})
                             .toString(),
                         oferecido.valor)) {
        // cortado works on the general payment type, so the four amounts go there and back. Date,
        // payment type and rates stay as they were typed.
        Settlement::Pagamento p;
        p.valor = oferecido.valor;
        p.juros = oferecido.juros;
        p.multa = oferecido.multa;
        p.desconto = oferecido.desconto;
        const Settlement::Pagamento parte =
            Settlement::CreditoNaoIdentificado::cortado(p, credito.cobre(oferecido.valor));
        pagamento.valor = parte.valor;
        pagamento.juros = parte.juros;
        pagamento.multa = parte.multa;
        pagamento.desconto = parte.desconto;
        destino = Destino::Banco;
    }
    // Yields the lambda's payment key, or the 0 given as last argument when the write does not go
    // through.
    const int id = ReceivableSettlement::gravarOuAvisar(
        [&] {
            SqlTransaction tx(conexao);
            // The return's balance as it stands now, held until this payment commits: another
            // workstation may have paid it since the screen read it.
            const double saldoAgora = ReceivableSettlement::travarSaldo(
                QStringLiteral("SELECT COALESCE(VALOR, 0) + COALESCE(TOTAL_MULTA, 0) + "
                               "COALESCE(TOTAL_JUROS, 0) - COALESCE(TOTAL_DESCONTO, 0) - "
                               "COALESCE(TOTAL_PAGO, 0) FROM CHEQUE_EXTERNO_DEVOLVIDO WHERE "
                               "ID_CHEQUE_EXTERNO = :pa0 AND ID_EMPRESA = :pa1 WITH LOCK"),
                {idCheque, empresa},
                QStringLiteral("Atenção...\nCheque Devolvido já Saldado, não pode ser mais pago."));
            // Checked against the balance read under the lock, with the amounts already cut to the
            // credit. Interest and fine count as one sum.
            ReceivableSettlement::conferirSaldo(saldoAgora, pagamento.valor,
                                                pagamento.juros + pagamento.multa,
                                                pagamento.desconto);
            // The payment's own date with the current time of day, so a back-dated payment is
            // booked on the day it belongs to.
            const QDateTime quando(pagamento.data, businessClock().agora().time());
            const int idCaixa = bankingData().RetornaID_CaixaDiaPorUsuario(pagamento.data, empresa, usuario);
            int idMovimento = 0;
            ReceivableSettlement::Extrato extrato;
            if (destino == Destino::Caixa) {
                idMovimento = bankingData().VincularAOCaixa(
                    usuario, empresa, idPlanoConta, quando,
                    QStringLiteral("PAGAMENTO DE CHEQUE DEVOLVIDO"), doc, QStringLiteral("C"),
                    pagamento.valor, 0);
            } else {
                // The amount is 0 because the money goes to a bank and must not raise the cash
                // book. If the movement returned is 0, the payment row stores 0 for the cash day
                // as well.
                idMovimento = bankingData().VincularAOCaixa(
                    usuario, empresa, idPlanoConta, quando,
                    QStringLiteral("PAGTO.CHEQUE DEVOLVIDO/EXTRATO BANCO"), doc, QStringLiteral("C"),
                    0, 0);
                // An accepted credit comes before the dialog, so lancarExtrato is not called for
                // it. With neither, extrato keeps its initial state and the payment goes on.
                if (credito.aceito())
                    extrato = credito.tomar(pagamento.valor);
                else if (lancarExtrato)
                    extrato = lancarExtrato();
                // The statement dialog cancelled: nothing of the payment is written.
                if (lancarExtrato && extrato.id <= 0)
                    abortSilently();
                // A payment dated before days whose balances are saved changes every one of them.
                if (extrato.conta > 0)
                    bankingData().RefazSaldoContaAPartirDe(extrato.conta, empresa, pagamento.data);
            }
            // One above the number returned, so 2 gives 3. It is read after the return was locked,
            // so two workstations paying the same cheque cannot both get 3.
            const int parcelaPg = chequesData().SelecionarCheque_Externo_Dev_PG_MAX(idCheque) + 1;
            const int idPagamento =
                serverConnections().GenID(QStringLiteral("CHEQUE_EXTERNO_DEV_PAGTO"));
            // Rates are typed with four places; their columns keep two.
            conexao.execute(
                QStringLiteral(
                    "INSERT INTO CHEQUE_EXTERNO_DEV_PAGTO (ID, ID_CHEQUE_EXTERNO, ID_EMPRESA, "
                    "ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_CAIXA, PARCELA_PG, "
                    "DT_PAGAMENTO, VALOR, TAXA_DESCONTO, VALOR_DESCONTO, TAXA_JUROS, VALOR_JUROS, "
                    "TAXA_MULTA, VALOR_MULTA, ID_BANCO_CONTA_EXTRATO) VALUES (:pa0, :pa1, :pa2, "
                    ":pa3, :pa4, :pa5, :pa6, :pa7, :pa8, :pa9, :pa10, :pa11, :pa12, :pa13, :pa14, "
                    ":pa15, :pa16)"),
                {idPagamento, idCheque, empresa, pagamento.idTipoPagamento, usuario, idMovimento,
                 idMovimento == 0 ? 0 : idCaixa, parcelaPg, pagamento.data,
                 Format::roundHalfAway(pagamento.valor, 2),
                 Format::roundHalfAway(pagamento.taxaDesconto, 2),
                 Format::roundHalfAway(pagamento.desconto, 2),
                 Format::roundHalfAway(pagamento.taxaJuros, 2),
                 Format::roundHalfAway(pagamento.juros, 2),
                 Format::roundHalfAway(pagamento.taxaMulta, 2),
                 Format::roundHalfAway(pagamento.multa, 2), extrato.id});
            // A payment may not exist without its audit row: a failed log stops the operation
            // before the commit.
            ReceivableSettlement::exigirAuditoria(clientSession().ExecutaSQLLog(
                usuario, QStringLiteral("I"),
                QStringLiteral("ID Inseridos: ID:%1").arg(idPagamento), businessClock().agora(),
                kTabelaPagamentos));
            // Only now is there a payment key for the credit's use to point to.
            if (credito.aceito())
                credito.registrar(kColunaUso, idPagamento, pagamento.valor);
            // After the insert, so the new row is in the sum, and before the commit, so a mismatch
            // still undoes it.
            recalcular(idCheque);
            tx.commit();
            return idPagamento;
        },
        0);
    // Runs outside the transaction and on failure too, telling the credit whether the payment was
    // written.
    credito.concluir(id > 0);
    return id;
}

bool estornar(int idPagamento)
{
    // The column order matters: the code below reads the cheque from position 1, the company from
    // 2 and the statement row from 10. COALESCE turns a payment without a statement row into 0,
    // which the test further down skips.
    const std::optional<ReceivableSettlement::PagamentoAEstornar> pg =
        ReceivableSettlement::pagamentoAEstornar(
            QStringLiteral("SELECT ID, ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_TIPO_PAGAMENTO, "
                           "ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_CAIXA, PARCELA_PG, DT_PAGAMENTO, "
                           "VALOR, COALESCE(ID_BANCO_CONTA_EXTRATO, 0) FROM CHEQUE_EXTERNO_DEV_PAGTO "
                           "WHERE ID = :pa0"),
            idPagamento);
    if (!pg)
        return false;
    SqlConnection &conexao = *serverConnections().Conexao;
    const int idCheque = pg->linha.value(1).toInt();
    const int empresa = pg->linha.value(2).toInt();
    return ReceivableSettlement::gravarOuAvisar(
        [&] {
            SqlTransaction tx(conexao);
            // Locks the return row as baixar does, so a payment and a reversal of the same cheque
            // run one after the other.
            ReceivableSettlement::travarEstorno(
                QStringLiteral("CHEQUE_EXTERNO_DEV_PAGTO"), idPagamento,
                QStringLiteral("SELECT ID_CHEQUE_EXTERNO FROM CHEQUE_EXTERNO_DEVOLVIDO WHERE "
                               "ID_CHEQUE_EXTERNO = :pa0 AND ID_EMPRESA = :pa1 WITH LOCK"),
                {idCheque, empresa});
            // What the payment took of a return's unidentified credit goes back to it, with the
            // customer's credit it kept.
            UnidentifiedCredits::devolver(kColunaUso, {idPagamento}, empresa);
            // The placeholder movement 0 carries every payment made without the cash book: it
            // stays, only this payment goes.
            if (pg->idMovimento != 0)
                bankingData().DesvincularAOCaixa(pg->usuario, empresa, pg->idCaixa, pg->idMovimento,
                                              QStringLiteral("D"), pg->valor);
            // Must come before recalcular, which sums the remaining rows. Where 105 was owed and
            // paid as 60 and 45, removing the 45 leaves 45 open, and the return loses its settled
            // flag and date.
            conexao.execute(QStringLiteral("DELETE FROM CHEQUE_EXTERNO_DEV_PAGTO WHERE ID = :pa0"),
                            {idPagamento});
            // The money that went to a bank leaves its statement, and the saved balances from
            // that day on no longer count it.
            // An unidentified credit it took stays where the bank put it.
            if (const int idExtrato = pg->linha.value(10).toInt();
                idExtrato > 0 && !UnidentifiedCredits::tomado(idExtrato))
                ReceivableSettlement::excluirExtratoDoPagamento(conexao, idExtrato, empresa,
                                                                pg->valor);
            // pg->texto was taken before the delete, so the log entry does not depend on the row
            // that is gone.
            ReceivableSettlement::exigirAuditoria(
                clientSession().ExecutaSQLLog(usuarioAtual(), QStringLiteral("D"), pg->texto,
                                              businessClock().agora(), kTabelaPagamentos));
            recalcular(idCheque);
            tx.commit();
            return true;
        },
        false);
}

} // namespace ReturnedChequeSettlement
