// Bank accounts of the second module: the statement lines, the daily balances rebuilt from the
// reconciled lines, the balance getters, and the account selectors and sums of the bank and
// cash-flow screens.
#include "data/DMClient2.h"

#include "core/Mensagem.h"
#include "core/Utilities.h"
#include "data/DMServer.h"
#include "platform/Format.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <memory>

namespace {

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
    ds->close();
    return Format::roundHalfAway(saldo, 2);
}

// A day as the statements of the balance rebuild write it.
QString diaSql(const QDate &dia)
{
    return dia.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// --- daily balances ----------------------------------------------------------------------------

bool TDMClient2::GravaSaldoContaDia(const QDate &pDtInicio, const QDate &pDtFim,
                                    const QString &pSqlCompl, bool bMostraMensagem)
{
    ClientDataSet *dias = cdsAuxiliar__;
    const bool achou =
        openSelection(dias,
                      QStringLiteral(" select  bce.ID_BANCO_CONTA, bce.DATA  from "
                                     " banco_conta bc,  banco_conta_extrato bce "
                                     " where bce.DATA Between :pa0 and :pa1 "
                                     " and bc.id = bce.id_banco_conta ")
                          + pSqlCompl + QStringLiteral(" Group by bce.ID_BANCO_CONTA, bce.DATA"),
                      {pDtInicio, pDtFim}, QStringLiteral("Grava Saldo da Conta Diário "));
    if (!achou) {
        dias->close();
        return false;
    }

    // Every caller names one account: the saved balances of the range go, and the days with
    // statement lines are written again.
    dias->first();
    ExecutaSQL_ExceptionDM2(
        QStringLiteral("DELETE FROM  BANCO_CONTA_SALDO_DIA   Where ID_BANCO_CONTA = %1"
                       " And DATA >= '%2' And DATA <= '%3'")
            .arg(dias->fieldByName(QStringLiteral("ID_BANCO_CONTA"))->asInteger())
            .arg(diaSql(pDtInicio), diaSql(pDtFim)));

    std::unique_ptr<TfrmMensagem> janela;
    if (bMostraMensagem) {
        janela = std::make_unique<TfrmMensagem>();
        janela->lblMensagem->setText(QStringLiteral("Aguarde... refazendo o saldo do Período !!!"));
        janela->sLabelVias->setText(QStringLiteral("Korva - Brenta"));
        janela->sLabel009Mens->setText(QStringLiteral("Modulo - Contas Bancárias"));
        janela->Gauge->setRange(0, dias->recordCount());
        janela->Gauge->setValue(0);
        janela->Gauge->setVisible(true);
        janela->show();
    }
    // Whatever happens in the loop, the day list is closed and the window goes.
    struct Limpeza
    {
        ClientDataSet *dias;
        ~Limpeza() { dias->close(); }
    } limpeza{dias};
    {
        WaitCursor espera(Qt::WaitCursor);
        for (dias->first(); !dias->eof(); dias->next()) {
            const int conta = dias->fieldByName(QStringLiteral("ID_BANCO_CONTA"))->asInteger();
            const QDate dia = dias->fieldByName(QStringLiteral("DATA"))->asDate();
            const QString saldo = Format::generalText(PegaSaldoContaDia(conta, dia));
            if (VerSaldoContaDiaExiste(conta, dia, QString())) {
                ExecutaSQL_ExceptionDM2(
                    QStringLiteral("UPDATE BANCO_CONTA_SALDO_DIA SET  SALDO = %1"
                                   " Where ID_BANCO_CONTA = %2 And DATA = '%3' ")
                        .arg(saldo)
                        .arg(conta)
                        .arg(diaSql(dia)));
            } else {
                ExecutaSQL_ExceptionDM2(
                    QStringLiteral(
                        "INSERT INTO BANCO_CONTA_SALDO_DIA  (ID_BANCO_CONTA, DATA, SALDO) "
                        " Values(%1,'%2',%3)")
                        .arg(conta)
                        .arg(diaSql(dia), saldo));
            }
            if (janela)
                janela->Gauge->setValue(janela->Gauge->value() + 1);
            QApplication::processEvents();
        }
    }
    if (janela) {
        janela->lblMensagem->setText(QStringLiteral("Saldo refeito com sucesso !!!"));
        janela->repaint();
        QApplication::processEvents();
        EventWait::processEventsFor(EventWait::resultPauseMs);
    }
    janela.reset();
    LiberarMemoria();
    return true;
}

double TDMClient2::PegaSaldoContaDia(int iID_Banco_Conta, const QDate &dDia)
{
    // Only reconciled lines count, whatever their date.
    openSelection(
        sds_Exec_2Camadas,
        QStringLiteral(" Select Sum(VALOR_CREDITO)as Credito,  Sum(VALOR_DEBITO)as Debito "
                       " From BANCO_CONTA_EXTRATO   Where ID_BANCO_CONTA = :pa0 "
                       " and DATA <= :pa1  and CONCILIADO = 'S' "),
        {iID_Banco_Conta, dDia}, kTituloSaldoConta);
    return creditoMenosDebito(sds_Exec_2Camadas);
}

double TDMClient2::PegaSaldoConta(int iID_Banco_Conta)
{
    openSelection(
        sds_Exec_2Camadas,
        QStringLiteral(" Select Sum(VALOR_CREDITO)as Credito,  Sum(VALOR_DEBITO)as Debito "
                       " From BANCO_CONTA_EXTRATO   Where ID_BANCO_CONTA = :pa0 "),
        {iID_Banco_Conta}, QStringLiteral("Verifica Saldo Crédito."));
    return creditoMenosDebito(sds_Exec_2Camadas);
}

double TDMClient2::PegaValorCredDeb_Conta_Dia(int iID_Banco_Conta, const QDate &dDia)
{
    openSelection(
        sds_Exec_2Camadas,
        QStringLiteral(" Select Sum(VALOR_CREDITO)as Credito,  Sum(VALOR_DEBITO)as Debito "
                       " From BANCO_CONTA_EXTRATO   Where ID_BANCO_CONTA = :pa0 "
                       " and DATA = :pa1 "),
        {iID_Banco_Conta, dDia}, kTituloSaldoConta);
    return creditoMenosDebito(sds_Exec_2Camadas);
}

bool TDMClient2::ConciliaVencimentoExtrato(int iID_Banco_Conta_Extrato, const QDate &Data)
{
    WaitCursor espera(Qt::BusyCursor);
    try {
        DMServer->Conexao->execute(QStringLiteral(" update banco_conta_extrato  set data = :pa0, "
                                                  " conciliado = 'S'  where (id = :pa1) "),
                                   QVariantList{Data, iID_Banco_Conta_Extrato});
        return true;
    } catch (const DatabaseError &) {
        Messages::bringApplicationToFront();
        Messages::error(QStringLiteral("Ocorreu um erro ao conciliar o item"));
        return false;
    }
}

// --- sums of the cash-flow summary -------------------------------------------------------------

double TDMClient2::SomaCaixaBancoExtratoPeriodo_PlanoConta(const QDate &pDtInicio,
                                                           const QDate &pDtFim, int iID_Plano_Conta,
                                                           const QString &pSqlCompl)
{
    return selectValue(sds_Con_2Camadas,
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

double TDMClient2::SomaCaixaUltimoSaldoBancoPeriodo_PlanoConta(const QDate &pDtInicio,
                                                               const QDate &pDtFim,
                                                               int iID_Plano_Conta,
                                                               const QString &pSqlCompl)
{
    // The closing balance of the period's last day on which one was saved.
    return selectValue(sds_Con_2Camadas,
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

bool TDMClient2::Excluir_Banco_Extrato(int iID_Extrato)
{
    return runStatement(QStringLiteral(" delete from banco_conta_extrato where id = :pa0 "),
                        {iID_Extrato}, QStringLiteral("Excluir Extrato Banco"));
}

bool TDMClient2::SelecionaContaBancoExtratoPeriodo(const QDate &pDtInicio, const QDate &pDtFim,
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

bool TDMClient2::SelecionaContaBancoExtratoID(int pID)
{
    return openSelection(cdsBanco_Conta_Extrato,
                         QStringLiteral(" select *  from BANCO_CONTA_EXTRATO  where id = :pa0 "),
                         {pID}, QStringLiteral("Relatório Banco Conta Extrato ID 1"));
}

bool TDMClient2::SelecionaContaBancoSaldoPeriodo(const QDate &pDtInicio, const QDate &pDtFim,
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

bool TDMClient2::SelecionaDadosContaBancaria(int iIDConta)
{
    return openSelection(cdsCheque_TalaoDados,
                         QStringLiteral(" Select BC.*  ,(B.NOME)As Banco_Nome,(B.CODIGO)As "
                                        "Banco_Codigo,B.URL  From BANCO_CONTA BC, BANCO B "
                                        " Where BC.ID_BANCO = B.ID  and BC.ID =  %1")
                             .arg(iIDConta),
                         {}, QStringLiteral("Seleciona Dados da Conta Bancária"));
}

bool TDMClient2::SelecionarContaBancaria(const QString &sSQL_Where)
{
    return openSelection(cdsBanco_Conta,
                         QStringLiteral(" Select *  From BANCO_CONTA  Where 1=1 ") + sSQL_Where
                             + QStringLiteral(" Order By ID_BANCO,AGENCIA,NUM_CONTA,CORRENTISTA "),
                         {}, QStringLiteral("Seleciona Banco Conta CRUD"));
}

double TDMClient2::SelecionaUltimoSaldoContaDia(int iID_Banco_Conta, const QDate &dDia)
{
    return selectValue(sds_Exec_2Camadas,
                       QStringLiteral(" select  data,saldo  from BANCO_CONTA_SALDO_DIA  "
                                      " WHERE   id_banco_conta = :pa0  and DATA < :pa1 "
                                      " Order By data DESC"),
                       {iID_Banco_Conta, periodParams(Period::DaysOnly, dDia, dDia).first()},
                       QStringLiteral("SALDO"), QStringLiteral("Seleciona Ultimo Saldo Dia Conta"))
        .toDouble();
}

bool TDMClient2::VerSaldoContaDiaExiste(int iID_Banco_Conta, const QDate &dDia,
                                        const QString &pSqlCompl)
{
    // The condition is accepted but not added: the account and the day decide.
    Q_UNUSED(pSqlCompl);
    return selectExists(sds_Exec_2Camadas,
                        QStringLiteral(" Select ID_BANCO_CONTA,DATA  From BANCO_CONTA_SALDO_DIA  "
                                       " Where ID_BANCO_CONTA = :pa0  and DATA = :pa1 "),
                        {iID_Banco_Conta, dDia},
                        QStringLiteral("Verifica se Saldo Conta Bancária Dia existe."));
}
