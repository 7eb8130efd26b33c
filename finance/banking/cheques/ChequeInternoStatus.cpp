/*
 * Changes the status of the cheque current in the shared cdsCheque_Interno and carries the change
 * to its bank statement row. FormShow turns the stored letter into a radio index and bbGravarClick
 * turns the index back, both through codigos(). Saving writes the cheque first and the statement
 * row second inside one transaction, and rebuilds the account balance after the commit. Without a
 * statement row, only the cheque itself is saved.
 */
#include "finance/banking/cheques/ChequeInternoStatus.h"

#include "finance/banking/BankingData.h"
#include "finance/banking/cheques/ChequesData.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"

#include <QDateEdit>
#include <QSqlQuery>
#include <QFormLayout>
#include <QVBoxLayout>

// The position of each letter must match its caption in rgStatus: index 1 is "C" here and
// "Compensado" there. Reordering one list alone would store the wrong status.
const QStringList &TfChequeInternoStatus::codigos()
{
    static const QStringList c = {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("S"),
                                  QStringLiteral("X")};
    return c;
}

TfChequeInternoStatus::TfChequeInternoStatus(QWidget *owner) : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("fChequeInternoStatus"));
    setWindowTitle(QStringLiteral("Status do Cheque"));
    setDataSet(chequesData().cdsCheque_Interno);
    auto *corpo = new QWidget(this);
    auto *form = new QFormLayout(corpo);
    rgStatus = new RadioGroup(QStringLiteral("  Status do Cheque : "), corpo);
    rgStatus->setObjectName(QStringLiteral("rgStatus"));
    rgStatus->setItems({QStringLiteral("Aberto"), QStringLiteral("Compensado"),
                        QStringLiteral("Sustado"), QStringLiteral("Cancelado")});
    form->addRow(rgStatus);
    dtpDataStatus = new QDateEdit(corpo);
    dtpDataStatus->setObjectName(QStringLiteral("dtpDataStatus"));
    dtpDataStatus->setCalendarPopup(true);
    dtpDataStatus->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    form->addRow(QStringLiteral("Data do Status"), dtpDataStatus);
    if (auto *principal = qobject_cast<QVBoxLayout *>(layout()))
        principal->insertWidget(1, corpo);
}

void TfChequeInternoStatus::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    ClientDataSet *ds = dsPrinc();
    // An empty or unknown code gives -1 and shows as "Aberto"; saving without another choice then
    // stores "A".
    const int i = codigos().indexOf(ds->fieldByName(QStringLiteral("STATUS"))->asString().trimmed());
    rgStatus->setItemIndex(i < 0 ? 0 : i);
    const QDate dia = ds->fieldByName(QStringLiteral("DATA_STATUS"))->asDate();
    dtpDataStatus->setDate(dia.isValid() ? dia : businessClock().agora().date());
}

void TfChequeInternoStatus::bbGravarClick()
{
    ClientDataSet *ds = dsPrinc();
    const int i = rgStatus->itemIndex() < 0 ? 0 : rgStatus->itemIndex();
    const QString status = codigos().at(i);
    const QDate dia = dtpDataStatus->date();
    // Kept in a local because the field may be cleared below while the row still has to be read
    // and deleted.
    const int linha = ds->fieldByName(QStringLiteral("ID_BANCO_CONTA_EXTRATO"))->asInteger();
    ds->fieldByName(QStringLiteral("STATUS"))->setAsString(status);
    ds->fieldByName(QStringLiteral("DATA_STATUS"))->setAsDate(dia);
    ds->fieldByName(QStringLiteral("DATA_ALT"))->setAsDateTime(businessClock().agora());
    if (linha > 0 && (status == QLatin1String("S") || status == QLatin1String("X")))
        ds->fieldByName(QStringLiteral("ID_BANCO_CONTA_EXTRATO"))->clear();
    bFecharTelaAoGravar = false;
    SqlConnection &c = *serverConnections().Conexao;
    int conta = 0;
    QDate desde = dia;
    try {
        // The cheque and its statement row change together.
        SqlTransaction tx(c);
        // Read before the row is changed or deleted. If it was reconciled on the 5th and the new
        // status date is the 10th, the balance is rebuilt from the 5th; if it was not reconciled,
        // from the 10th. When no row is found, conta stays 0 and the statement and balance steps
        // are skipped.
        if (linha > 0) {
            QSqlQuery q = c.query(QStringLiteral("select ID_BANCO_CONTA, DATA, CONCILIADO from "
                                                 "BANCO_CONTA_EXTRATO where ID = :pa0"),
                                  {linha});
            if (q.next()) {
                conta = q.value(0).toInt();
                const QDate antes = q.value(1).toDate();
                const bool conciliado = q.value(2).toString().trimmed() == QLatin1String("S");
                if (conciliado && antes < desde)
                    desde = antes;
            }
        }
        TfFormBaseLancamentos::bbGravarClick();
        if (conta > 0) {
            // Only "C" moves the row's date; "A" drops the reconciled mark and leaves DATA as it
            // was.
            if (status == QLatin1String("C"))
                c.execute(QStringLiteral("update BANCO_CONTA_EXTRATO set CONCILIADO = 'S', DATA = "
                                         ":pa0 where ID = :pa1"),
                          {dia, linha});
            else if (status == QLatin1String("A"))
                c.execute(QStringLiteral("update BANCO_CONTA_EXTRATO set CONCILIADO = 'N' where "
                                         "ID = :pa0"),
                          {linha});
            else
                c.execute(QStringLiteral("delete from BANCO_CONTA_EXTRATO where ID = :pa0"),
                          {linha});
        }
        tx.commit();
    } catch (const DatabaseError &e) {
        Messages::error(QStringLiteral("Erro ao Gravar : \n") + e.message());
        // The transaction object has gone out of scope uncommitted by now. Aborting here skips the
        // balance rebuild and accept().
        abortSilently();
    }
    if (conta > 0)
        bankingData().RefazSaldoContaAPartirDe(conta, clientSession().idEmpresa_DM, desde);
    accept();
}
