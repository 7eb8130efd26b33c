// Bank accounts of the banking module: the statement lines, the daily balances rebuilt from the
// reconciled lines, the balance getters, and the statement selectors and sums of the bank and
// cash-flow screens.
#include "finance/banking/BankingData.h"

#include "data/LoggedUser.h"
#include "data/UserFeedback.h"
#include "finance/accounts/payables/PayablesData.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/Routines.h"
#include "platform/data/SqlConnection.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"
#include "data/AuxiliaryQueries.h"

#include <QSqlQuery>
#include <map>
#include <memory>
#include <vector>

namespace {

// Shared by the two getters that are bounded by a day. PegaSaldoConta, which sums the whole
// account, reports under a title of its own.
const QString kTituloSaldoConta = QStringLiteral("Verifica Saldo Conta Bancária.");

// Credits minus debits of the first row of an opened balance query (0 when the query failed);
// the dataset is closed again.
double creditoMenosDebito(ClientDataSet *ds)
{
    if (!ds->active())
        return 0;
    double saldo = 0;
    if (!ds->isEmpty()) {
        saldo = ds->fieldByName(QStringLiteral("CREDITO"))->asFloat()
                - ds->fieldByName(QStringLiteral("DEBITO"))->asFloat();
    }
    // The balance getters all read through one shared dataset, so it is closed as soon as both
    // sums have been taken, which leaves it free for the next query.
    ds->close();
    // The subtraction runs in binary floating point, so the result is brought back to cents: 0.30
    // less 0.10 comes out as 0.19999999999999998 and is returned as 0.20. The sign is kept, so
    // credits of 100.00 against debits of 130.50 give -30.50.
    return Format::roundHalfAway(saldo, 2);
}

} // namespace

// --- daily balances ----------------------------------------------------------------------------

bool BankingData::GravaSaldoContaDia(const QDate &pDtInicio, const QDate &pDtFim,
                                     const QString &pSqlCompl, bool bMostraMensagem)
{
    // pSqlCompl is spliced in before the GROUP BY, so it must bring its own leading "and" and may
    // use the aliases bc and bce. It decides which accounts and days are listed; the sums and the
    // delete further down do not apply it and cover the whole range of a listed account. It should
    // therefore choose accounts: a condition that hides some days of an account would leave those
    // days without a saved balance.
    const QString titulo = QStringLiteral("Grava Saldo da Conta Diário ");
    ClientDataSet *dias = auxiliaryQueries().cdsAuxiliar__;
    const bool achou =
        openSelection(dias,
                      QStringLiteral(" select  bce.ID_BANCO_CONTA, bce.DATA  from "
                                     " banco_conta bc,  banco_conta_extrato bce "
                                     " where bce.DATA Between :pa0 and :pa1 "
                                     " and bc.id = bce.id_banco_conta ")
                          + pSqlCompl
                          + QStringLiteral(" Group by bce.ID_BANCO_CONTA, bce.DATA"
                                           " Order by bce.ID_BANCO_CONTA, bce.DATA"),
                      {pDtInicio, pDtFim}, titulo);
    // False covers both a failed query and a range without statement lines. Nothing has been
    // deleted at this point, so balances saved earlier stay as they are; RefazSaldoContaAPartirDe
    // clears such leftovers with its own delete.
    if (!achou) {
        dias->close();
        return false;
    }
    // The listed days per account, in date order.
    std::map<int, std::vector<QDate>> porConta;
    // The days are copied out of the shared helper dataset so that it can be closed before the
    // rebuild starts. A day is listed as soon as it has a statement line, reconciled or not, so a
    // day holding pending lines alone still gets a row, with the balance carried from the days
    // before it.
    for (dias->first(); !dias->eof(); dias->next())
        porConta[dias->fieldByName(QStringLiteral("ID_BANCO_CONTA"))->asInteger()].push_back(
            dias->fieldByName(QStringLiteral("DATA"))->asDate());
    // One progress step per pair of account and day. The count has to be taken before the dataset
    // is closed.
    const int pares = dias->recordCount();
    dias->close();

    // Stays null when no message was asked for, which is why the later uses test it first.
    std::unique_ptr<UserFeedback::Window> janela;
    if (bMostraMensagem) {
        UserFeedback::WindowLook look;
        look.text = QStringLiteral("Aguarde... refazendo o saldo do Período !!!");
        look.secondLine = QStringLiteral("Korva - Brenta");
        look.module = QStringLiteral("Modulo - Contas Bancárias");
        look.steps = pares;
        janela = UserFeedback::openWindow(look);
    }

    // A day's balance is every reconciled row up to its end: the reconciled sum before the
    // range, then each day's reconciled movement added in date order. One pass over the range
    // instead of one sum per day keeps a year of days quick on a long statement.
    try {
        UserFeedback::Busy espera(true);
        SqlConnection &conexao = *serverConnections().Conexao;
        // One transaction spans the deletes and inserts of all the accounts. Without it, a failure
        // halfway would leave a range emptied, or some accounts rebuilt and others not.
        SqlTransaction tx(conexao);
        for (const auto &[conta, lista] : porConta) {
            // The opening balance takes the days strictly before pDtInicio. The first day itself
            // comes in through movimento, so a "<=" here would count it twice. The coalesce turns
            // the null sum of an account with no earlier reconciled lines into 0.
            double saldo = conexao
                               .value(QStringLiteral(
                                          " select coalesce(sum(VALOR_CREDITO), 0) - "
                                          " coalesce(sum(VALOR_DEBITO), 0) from BANCO_CONTA_EXTRATO "
                                          " where ID_BANCO_CONTA = :pa0 and DATA < :pa1 "
                                          " and CONCILIADO = 'S' "),
                                      {conta, pDtInicio})
                               .toDouble();
            // The query below has no ORDER BY; the map's ordering by date is what lets the day
            // loop walk the movements once, from front to back.
            std::map<QDate, double> movimento;
            QSqlQuery q = conexao.query(
                QStringLiteral(" select DATA, coalesce(sum(VALOR_CREDITO), 0) - "
                               " coalesce(sum(VALOR_DEBITO), 0) from BANCO_CONTA_EXTRATO "
                               " where ID_BANCO_CONTA = :pa0 and DATA between :pa1 and :pa2 "
                               " and CONCILIADO = 'S' group by DATA"),
                {conta, pDtInicio, pDtFim});
            while (q.next())
                movimento[q.value(0).toDate()] = q.value(1).toDouble();
            // The range is cleared before the inserts, so repeating a rebuild replaces the saved
            // rows instead of adding a second one for the same day. It also drops the balance of a
            // day that no longer has any statement line.
            conexao.execute(QStringLiteral("DELETE FROM BANCO_CONTA_SALDO_DIA Where ID_BANCO_CONTA"
                                           " = :pa0 And DATA >= :pa1 And DATA <= :pa2"),
                            {conta, pDtInicio, pDtFim});
            // The days go in blocks of one statement each: one round trip for many days. Every
            // value is the program's own (key, day, amount), none typed by a user.
            QStringList insercoes;
            // Sends the collected inserts as one block and empties the list. The empty test serves
            // the closing call after the loop: with exactly 200 or 400 days, the last full block
            // has already gone and an empty one would be a wasted trip.
            auto gravar = [&] {
                if (insercoes.isEmpty())
                    return;
                conexao.execute(QStringLiteral("EXECUTE BLOCK AS BEGIN ") + insercoes.join(QString())
                                + QStringLiteral(" END"));
                insercoes.clear();
            };
            // Declared outside the day loop because it keeps its place from one day to the next;
            // restarting it would add the same movements again.
            auto mov = movimento.begin();
            for (const QDate &dia : lista) {
                // Takes the movements up to and including the day, so one on a day that was not
                // listed still reaches the next listed balance. With an opening 100.00, +50.00 on
                // the 5th and -30.00 on the 8th, and the 5th, 6th and 8th listed, the saved
                // balances are 150.00, 150.00 and 120.00.
                for (; mov != movimento.end() && mov->first <= dia; ++mov)
                    saldo += mov->second;
                // Rounding is applied to the text alone. The running saldo stays unrounded, so
                // rounding differences do not pile up from day to day.
                insercoes << QStringLiteral("INSERT INTO BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA, "
                                            "DATA, SALDO) VALUES (%1, '%2', %3); ")
                                 .arg(conta)
                                 .arg(dia.toString(Qt::ISODate),
                                      Format::roundedText(saldo, 2));
                // The limit keeps a single statement from growing with the length of the period:
                // 450 days of one account leave as blocks of 200, 200 and 50, the last one sent by
                // the call after the loop.
                if (insercoes.size() == 200)
                    gravar();
                if (janela) {
                    janela->setProgress(janela->progress() + 1);
                    janela->refresh(UserFeedback::Events::All);
                }
            }
            // Sends the remainder of this account. The list is local to the account, so anything
            // left in it here would be lost.
            gravar();
        }
        // Reached after the last account, so the new balances become visible together.
        tx.commit();
    } catch (const DatabaseError &e) {
        // The waiting window is taken down first, so that it does not stand beside or over the
        // error message.
        janela.reset();
        reportSqlError(titulo, e.message());
        return false;
    }
    if (janela) {
        janela->setText(QStringLiteral("Saldo refeito com sucesso !!!"));
        janela->refresh(UserFeedback::Events::ResultPause);
    }
    janela.reset();
    LiberarMemoria();
    return true;
}

// Over an account without saved balances max() yields null, which turns into an invalid date.
// RefazSaldoContaAPartirDe relies on that and tests isValid() before comparing.
QDate BankingData::UltimoDiaSaldoConta(int iID_Banco_Conta)
{
    return selectValue(auxiliaryQueries().sds_Exec_2Camadas,
                       QStringLiteral(" select max(DATA) as ULTIMO from BANCO_CONTA_SALDO_DIA "
                                      " where ID_BANCO_CONTA = :pa0 "),
                       {iID_Banco_Conta}, QStringLiteral("ULTIMO"),
                       QStringLiteral("Seleciona Ultimo Saldo Dia Conta"))
        .toDate();
}

// A saved balance contains all the reconciled lines before it, so a change on dDia makes the later
// saved days stale as well. The rebuild therefore runs from dDia to the last saved day, or to dAte
// when that is later. The company goes into the condition along with the account, so an account of
// another company is not rebuilt.
bool BankingData::RefazSaldoContaAPartirDe(int iID_Banco_Conta, int iID_Empresa, const QDate &dDia,
                                           const QDate &dAte)
{
    if (iID_Banco_Conta <= 0 || !dDia.isValid())
        return false;
    const QDate ultimo = UltimoDiaSaldoConta(iID_Banco_Conta);
    // The end never falls before dDia. With dDia on the 10th and the last saved day on the 20th,
    // the range ends on the 20th, and a dAte of the 25th moves it to the 25th. With the last saved
    // day on the 5th and no dAte, the 10th alone is rebuilt.
    QDate fim = ultimo.isValid() && ultimo > dDia ? ultimo : dDia;
    if (dAte.isValid() && dAte > fim)
        fim = dAte;
    // The result is not used to stop here: it is also false when the range has no statement lines
    // at all, and that is the very case in which the delete below has to run.
    GravaSaldoContaDia(dDia, fim,
                       QStringLiteral(" and bc.ID = %1 and bc.ID_EMPRESA = %2")
                           .arg(iID_Banco_Conta)
                           .arg(iID_Empresa),
                       false);
    // A saved day whose rows all went (deleted, or moved to another day by a reconciliation)
    // keeps no balance: the statement report would read it as the opening balance of a later
    // period. The rebuild above leaves such a day alone when no day of the range has rows.
    return runStatement(QStringLiteral("DELETE FROM BANCO_CONTA_SALDO_DIA S WHERE "
                                       "S.ID_BANCO_CONTA = :pa0 AND S.DATA BETWEEN :pa1 AND :pa2 "
                                       "AND NOT EXISTS (SELECT 1 FROM BANCO_CONTA_EXTRATO E WHERE "
                                       "E.ID_BANCO_CONTA = S.ID_BANCO_CONTA AND E.DATA = S.DATA)"),
                        {iID_Banco_Conta, dDia, fim},
                        QStringLiteral("Grava Saldo da Conta Diário "));
}

// Sums the statement itself rather than reading BANCO_CONTA_SALDO_DIA, so the result does not
// depend on a rebuild having run. The day given is included. A failed query also gives 0, which a
// caller cannot tell from a real zero balance.
double BankingData::PegaSaldoContaDia(int iID_Banco_Conta, const QDate &dDia)
{
    // Only reconciled lines count, whatever their date.
    openSelection(
        auxiliaryQueries().sds_Exec_2Camadas,
        QStringLiteral(" Select Sum(VALOR_CREDITO)as Credito,  Sum(VALOR_DEBITO)as Debito "
                       " From BANCO_CONTA_EXTRATO   Where ID_BANCO_CONTA = :pa0 "
                       " and DATA <= :pa1  and CONCILIADO = 'S' "),
        {iID_Banco_Conta, dDia}, kTituloSaldoConta);
    return creditoMenosDebito(auxiliaryQueries().sds_Exec_2Camadas);
}

// Unlike PegaSaldoContaDia, this counts pending lines too and has no upper date, so lines dated in
// the future are part of it. The two results differ by exactly those lines.
double BankingData::PegaSaldoConta(int iID_Banco_Conta)
{
    openSelection(
        auxiliaryQueries().sds_Exec_2Camadas,
        QStringLiteral(" Select Sum(VALOR_CREDITO)as Credito,  Sum(VALOR_DEBITO)as Debito "
                       " From BANCO_CONTA_EXTRATO   Where ID_BANCO_CONTA = :pa0 "),
        {iID_Banco_Conta}, QStringLiteral("Verifica Saldo Crédito."));
    return creditoMenosDebito(auxiliaryQueries().sds_Exec_2Camadas);
}

// This is the net movement of one day, not a balance: nothing is carried in from earlier days, and
// pending lines count as well. Credits of 500.00 and debits of 120.00 on the day give 380.00.
double BankingData::PegaValorCredDeb_Conta_Dia(int iID_Banco_Conta, const QDate &dDia)
{
    openSelection(
        auxiliaryQueries().sds_Exec_2Camadas,
        QStringLiteral(" Select Sum(VALOR_CREDITO)as Credito,  Sum(VALOR_DEBITO)as Debito "
                       " From BANCO_CONTA_EXTRATO   Where ID_BANCO_CONTA = :pa0 "
                       " and DATA = :pa1 "),
        {iID_Banco_Conta, dDia}, kTituloSaldoConta);
    return creditoMenosDebito(auxiliaryQueries().sds_Exec_2Camadas);
}

// Reconciling also moves the line to the date given, so the balance can change from the earlier of
// the old and new days onward. The saved daily balances are not touched here; they follow once
// RefazSaldoContaAPartirDe or GravaSaldoContaDia is run. True means that the update ran without an
// error, not that a line with this id was found.
bool BankingData::ConciliaVencimentoExtrato(int iID_Banco_Conta_Extrato, const QDate &Data)
{
    UserFeedback::Busy espera;
    try {
        serverConnections().Conexao->execute(
            QStringLiteral(" update banco_conta_extrato  set data = :pa0, "
                           " conciliado = 'S'  where (id = :pa1) "),
            QVariantList{Data, iID_Banco_Conta_Extrato});
        return true;
    } catch (const DatabaseError &) {
        UserFeedback::bringApplicationToFront();
        UserFeedback::error(QStringLiteral("Ocorreu um erro ao conciliar o item"));
        return false;
    }
}

// --- sums of the cash-flow summary -------------------------------------------------------------

double BankingData::SomaCaixaBancoExtratoPeriodo_PlanoConta(const QDate &pDtInicio,
                                                            const QDate &pDtFim,
                                                            int iID_Plano_Conta,
                                                            const QString &pSqlCompl)
{
    // Credit and debit are added, not subtracted, so the result is the amount moved under the
    // account plan without a direction: a credit of 200.00 and a debit of 50.00 sum to 250.00. The
    // joins to BC and B let pSqlCompl filter on the account or the bank, and the plan id follows
    // the two dates as the third parameter.
    return selectValue(auxiliaryQueries().sds_Con_2Camadas,
                       QStringLiteral(" select Sum(BCE.VALOR_CREDITO + BCE.VALOR_DEBITO)as VALOR "
                                      " from BANCO_CONTA_EXTRATO BCE "
                                      " inner join BANCO_CONTA BC on (BC.ID = BCE.ID_BANCO_CONTA) "
                                      " inner join BANCO B on (B.ID = BC.ID_BANCO) "
                                      " where BCE.DATA Between :pa0 and :pa1 "
                                      " and BCE.ID_PLANO_CONTA = :pa2 ")
                           + pSqlCompl,
                       periodParams(Period::Midnights, pDtInicio, pDtFim) << iID_Plano_Conta,
                       QStringLiteral("VALOR"), QStringLiteral("Soma Extrato Bancária"))
        .toDouble();
}

// Despite the name nothing is summed: the rows come newest first and one SALDO is taken. The plan
// is matched on the bank account itself, not on the statement lines. The GROUP BY merges rows with
// the same day and balance and leaves the ordering to the date.
double BankingData::SomaCaixaUltimoSaldoBancoPeriodo_PlanoConta(const QDate &pDtInicio,
                                                                const QDate &pDtFim,
                                                                int iID_Plano_Conta,
                                                                const QString &pSqlCompl)
{
    // The closing balance of the period's last day on which one was saved.
    return selectValue(auxiliaryQueries().sds_Con_2Camadas,
                       QStringLiteral(" select BCSD.data, BCSD.saldo "
                                      " from BANCO_CONTA_SALDO_DIA BCSD "
                                      " inner join BANCO_CONTA BC on (BC.ID = BCSD.ID_BANCO_CONTA) "
                                      " inner join BANCO B on (B.ID = BC.ID_BANCO) "
                                      " where BC.Ip_PLANO_CONTA = :pa2 "
                                      " and BCSD.DATA Between :pa0 and :pa1 ")
                           + pSqlCompl
                           + QStringLiteral(" Group by BCSD.data, BCSD.saldo "
                                            " Order by BCSD.data DESC"),
                       periodParams(Period::Midnights, pDtInicio, pDtFim) << iID_Plano_Conta,
                       QStringLiteral("SALDO"), QStringLiteral("Soma Saldo Dia Conta Bancária"))
        .toDouble();
}

// --- statements and accounts -------------------------------------------------------------------

bool BankingData::Excluir_Banco_Extrato(int iID_Extrato)
{
    // Removes the bare line, with no audit row and without undoing a payment or cheque tied to it.
    // ExcluirLancamentoExtrato is the way to remove a line together with what hangs on it.
    return runStatement(QStringLiteral(" delete from banco_conta_extrato where id = :pa0 "),
                        {iID_Extrato}, QStringLiteral("Excluir Extrato Banco"));
}

// The rows stay in cdsBanco_Conta_Extrato, the dataset that ExcluirLancamentoExtrato looks at
// first. pSqlCompl has to start with "and", since it lands between the period and the ORDER BY.
// Within a day, lines are sorted by amount and not by entry.
bool BankingData::SelecionaContaBancoExtratoPeriodo(const QDate &pDtInicio, const QDate &pDtFim,
                                                    const QString &pSqlCompl)
{
    return openSelection(cdsBanco_Conta_Extrato,
                         QStringLiteral(" select *  from BANCO_CONTA_EXTRATO "
                                        " where DATA Between :pa0 and :pa1 ")
                             + pSqlCompl
                             + QStringLiteral(" order by DATA, VALOR_CREDITO, VALOR_DEBITO"),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Banco Conta Extrato Período 1"));
}

// Replaces whatever list cdsBanco_Conta_Extrato held with this one line, so a screen showing a
// period has to select it again afterwards.
bool BankingData::SelecionaContaBancoExtratoID(int pID)
{
    return openSelection(cdsBanco_Conta_Extrato,
                         QStringLiteral(" select *  from BANCO_CONTA_EXTRATO  where id = :pa0 "),
                         {pID}, QStringLiteral("Relatório Banco Conta Extrato ID 1"));
}

// Reads the saved daily balances, so it is as current as the last rebuild: days that were not
// rebuilt do not appear. The GROUP BY names all the selected columns and no sum, so it merely
// merges identical rows.
bool BankingData::SelecionaContaBancoSaldoPeriodo(const QDate &pDtInicio, const QDate &pDtFim,
                                                  const QString &pSqlCompl)
{
    return openSelection(cdsBanco_Conta_Saldos,
                         QStringLiteral(" select B.codigo, B.nome, BC.id_empresa, BC.id_banco,"
                                        " BC.agencia, BC.num_conta, BC.correntista, BCSD.data,"
                                        " BCSD.saldo  from BANCO_CONTA BC "
                                        " inner join BANCO_CONTA_SALDO_DIA BCSD"
                                        " on (BCSD.ID_BANCO_CONTA = BC.ID) "
                                        " inner join BANCO B on (B.ID = BC.ID_BANCO) "
                                        " where BCSD.DATA Between :pa0 and :pa1 ")
                             + pSqlCompl
                             + QStringLiteral(" Group by B.codigo, B.nome, BC.id_empresa,"
                                              " BC.id_banco, BC.agencia, BC.num_conta,"
                                              " BC.correntista, BCSD.data, BCSD.saldo "
                                              " Order By BCSD.data,B.nome,BC.num_conta"),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Banco Conta Saldo Período 1"));
}

// Gives the opening balance for a period starting on dDia. The comparison is strict because the
// balance saved for dDia already contains that day's movement. With balances saved on the 3rd and
// the 7th, asking for the 7th returns the one of the 3rd.
double BankingData::SelecionaUltimoSaldoContaDia(int iID_Banco_Conta, const QDate &dDia)
{
    return selectValue(auxiliaryQueries().sds_Exec_2Camadas,
                       QStringLiteral(" select  data,saldo  from BANCO_CONTA_SALDO_DIA  "
                                      " WHERE   id_banco_conta = :pa0  and DATA < :pa1 "
                                      " Order By data DESC"),
                       {iID_Banco_Conta, periodParams(Period::DaysOnly, dDia, dDia).first()},
                       QStringLiteral("SALDO"), QStringLiteral("Seleciona Ultimo Saldo Dia Conta"))
        .toDouble();
}

bool BankingData::VerSaldoContaDiaExiste(int iID_Banco_Conta, const QDate &dDia,
                                         const QString &pSqlCompl)
{
    // The condition is accepted but not added: the account and the day decide.
    Q_UNUSED(pSqlCompl);
    // Tells whether a row was saved for the day, which is a different question from whether its
    // balance is zero: a day saved with 0.00 still exists.
    return selectExists(auxiliaryQueries().sds_Exec_2Camadas,
                        QStringLiteral(" Select ID_BANCO_CONTA,DATA  From BANCO_CONTA_SALDO_DIA  "
                                       " Where ID_BANCO_CONTA = :pa0  and DATA = :pa1 "),
                        {iID_Banco_Conta, dDia},
                        QStringLiteral("Verifica se Saldo Conta Bancária Dia existe."));
}

// Removes a statement line with everything tied to it. The order is fixed: first the audit text is
// taken while the line can still be read, then the two checks that may refuse without having
// changed anything, and last the transaction with the payment reversal, the cheque, the line and
// its log. The saved daily balances are not rebuilt here, so that remains with the caller.
bool BankingData::ExcluirLancamentoExtrato(int iID_Extrato)
{
    const QString titulo = QStringLiteral("Excluir Extrato Banco");
    ClientDataSet *ds = cdsBanco_Conta_Extrato;
    // The line is fetched again unless the dataset already stands on it. Without the id
    // comparison, the audit text and the cheque number could come from another line of the open
    // list.
    if (!ds->active() || ds->isEmpty()
        || ds->fieldByName(QStringLiteral("ID"))->asInteger() != iID_Extrato)
        SelecionaContaBancoExtratoID(iID_Extrato);
    // Still nothing after the fetch means that the line is gone or could not be read, so there is
    // nothing to delete.
    if (!ds->active() || ds->isEmpty())
        return false;
    // Flattens the fields into "NAME:value | " pairs for the log. After the delete this text is
    // what remains of the line.
    QString campos;
    for (int i = 0; i < ds->fieldCount(); ++i) {
        const Field *f = ds->field(i);
        campos += f->fieldName() + QLatin1Char(':') + f->asString() + QStringLiteral(" | ");
    }
    // Read now for the same reason as the audit text; from 1 upward it means that a cheque of the
    // house belongs to the line.
    const int numCheque = ds->fieldByName(QStringLiteral("NUM_CHEQUE"))->asInteger();
    const int usuario = FormSession::loggedUser().id;
    // Money a receivable's or a returned cheque's payment brought in leaves the statement with
    // that payment's reversal only: removed alone, the title would stay paid by money counted
    // nowhere.
    const std::pair<const char *, const char *> recebimentos[] = {
        {"LANCAMENTO_A_RECEBER_PG", "de uma conta a receber: estorne o pagamento em Contas à "
                                    "Receber"},
        {"CHEQUE_EXTERNO_DEV_PAGTO", "de um cheque devolvido: estorne o pagamento em Cheque "
                                     "Cliente"}};
    for (const auto &[tabela, onde] : recebimentos) {
        // The table name cannot be a bound parameter, so it is put into the text; it comes from
        // the fixed list above, while the id is bound.
        if (serverConnections().Conexao->exists(
                QStringLiteral("SELECT 1 FROM %1 WHERE ID_BANCO_CONTA_EXTRATO = :pa0")
                    .arg(QLatin1String(tabela)),
                {iID_Extrato})) {
            UserFeedback::warning(QStringLiteral("Atenção...\nEste lançamento é o recebimento %1, "
                                                 "que o tira do extrato. Nada foi excluído.")
                                      .arg(QString::fromUtf8(onde)));
            return false;
        }
    }
    // The "JUROS/" row of a batch payment's charges holds part of that payment's money, as
    // its principal row does: it leaves with the payment (its reversal, or the removal of the
    // principal row of a payable's payment), never alone.
    const std::pair<const char *, const char *> encargos[] = {
        {"LANCAMENTO_A_RECEBER_PG", "o recebimento de uma conta a receber: estorne o pagamento "
                                    "em Contas à Receber"},
        {"CHEQUE_EXTERNO_DEV_PAGTO", "o recebimento de um cheque devolvido: estorne o "
                                     "pagamento em Cheque Cliente"},
        {"LANCAMENTO_A_PAGAR_PG", "o pagamento de uma conta a pagar: exclua aquele lançamento, "
                                  "que leva os juros com ele"}};
    // Runs the same search against three payment tables. The payables table is in this list but
    // not in the one above, because the principal line of a payable may be removed here, its
    // payment being reversed further down.
    for (const auto &[tabela, onde] : encargos) {
        // Looks for the principal line of a charges line: an earlier one in the same account, on
        // the same day and of the same type, whose description with "JUROS/" in front, cut to 80
        // characters, equals this one. The amounts must fit too: payments of 1050.00 tied to a
        // principal line of 1000.00 leave 50.00, which must be the charges line's amount. If
        // several fit, the highest id below this line is taken.
        const QVariant principal = serverConnections().Conexao->value(
            QStringLiteral(
                "SELECT FIRST 1 E.ID FROM BANCO_CONTA_EXTRATO J JOIN BANCO_CONTA_EXTRATO E ON "
                "E.ID < J.ID AND E.ID_BANCO_CONTA = J.ID_BANCO_CONTA AND E.DATA = J.DATA AND "
                "E.TIPO = J.TIPO AND LEFT('JUROS/' || E.DESCRICAO, 80) = J.DESCRICAO WHERE "
                "J.ID = :pa0 AND J.DESCRICAO STARTING WITH 'JUROS/' AND (SELECT SUM(P.VALOR) "
                "FROM %1 P WHERE P.ID_BANCO_CONTA_EXTRATO = E.ID) - COALESCE(E.VALOR_CREDITO, "
                "0) - COALESCE(E.VALOR_DEBITO, 0) = COALESCE(J.VALOR_CREDITO, 0) + "
                "COALESCE(J.VALOR_DEBITO, 0) ORDER BY E.ID DESC")
                .arg(QLatin1String(tabela)),
            {iID_Extrato});
        // A null means no principal was found in this table, and the loop goes on. A line whose
        // description lacks the prefix passes all three searches this way.
        if (!principal.isNull()) {
            UserFeedback::warning(
                QStringLiteral("Atenção...\nEste lançamento traz os juros do lançamento %1 do "
                               "extrato, que é %2. Nada foi excluído.")
                    .arg(principal.toInt())
                    .arg(QString::fromUtf8(onde)));
            return false;
        }
    }
    try {
        // The payment, the cheque and the row go together or not at all.
        SqlTransaction tx(*serverConnections().Conexao);
        // The payment is reversed while the line still exists, since it is found by the line's id.
        // Returning here leaves the transaction without its commit, so nothing of the removal
        // stands.
        if (!payablesData().ExtornarPagtoVindoExtrato(iID_Extrato))
            return false;
        if (numCheque >= 1) {
            const int removidos = serverConnections().Conexao->execute(
                QStringLiteral(" delete from CHEQUE_INTERNO where ID_BANCO_CONTA_EXTRATO = :pa0 "),
                {iID_Extrato});
            // A missing cheque is reported but does not stop the removal; the line and its payment
            // still go.
            if (removidos == 0)
                UserFeedback::warning(
                    QStringLiteral("Atenção o cheque número: %1 não foi encontrado! O "
                                   "seu status não será alterado.")
                        .arg(numCheque));
        }
        // Runs on the connection itself, so a refusal arrives as a DatabaseError in the catch
        // below instead of a false result, and the commit is not reached.
        serverConnections().Conexao->execute(
            QStringLiteral(" delete from banco_conta_extrato where id = :pa0 "), {iID_Extrato});
        clientSession().ExecutaSQLLog(usuario, QStringLiteral("D"), campos, businessClock().agora(),
                                      QStringLiteral("Banco_Conta_Extrato"));
        tx.commit();
    } catch (const DatabaseError &e) {
        reportSqlError(titulo, e.message());
        return false;
    }
    return true;
}

