/*
 * Edits the return row of one customer cheque, with the cheque's own details shown read-only
 * beside the return date. The opener sets id_cheque first: FormShow() uses it to open the dataset
 * if needed, to look the cheque up and to fill a new row. bbGravarClick() saves the row through
 * the base class and flags the cheque inside one transaction, then closes the dialog. The dataset
 * belongs to chequesData() and not to the dialog, so its open or closed state on entry matters.
 */
#include "finance/banking/cheques/LancamentosChequeDevolvidoCad.h"

#include "finance/banking/cheques/ChequesData.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/FieldBinding.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QSqlQuery>
#include <QVBoxLayout>

TfLancamentosChequeDevolvidoCad::TfLancamentosChequeDevolvidoCad(QWidget *owner)
    : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("fLancamentosChequeDevolvidoCad"));
    setWindowTitle(QStringLiteral("Cheque Devolvido Cliente"));
    ClientDataSet *ds = chequesData().cdsCheque_Externo_Devolvido;
    setDataSet(ds);
    // The cheque joins the return in one transaction: the dialog closes after it.
    bFecharTelaAoGravar = false;

    auto *corpo = new QWidget(this);
    auto *form = new QFormLayout(corpo);
    JvDBDateEditDevolvido = new QDateEdit(corpo);
    JvDBDateEditDevolvido->setObjectName(QStringLiteral("JvDBDateEditDevolvido"));
    FieldBinding::bind(JvDBDateEditDevolvido, ds, QStringLiteral("DATA_DEVOLUCAO"));
    form->addRow(QStringLiteral("Data da Devolução"), JvDBDateEditDevolvido);
    auto leitura = [corpo](const char *nome) {
        auto *e = new QLineEdit(corpo);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        e->setMinimumWidth(260);
        return e;
    };
    edtNumCheque = leitura("edtNumCheque");
    edtCorrentista = leitura("edtCorrentista");
    edtAgencia = leitura("edtAgencia");
    edtConta = leitura("edtConta");
    edtBanco = leitura("edtBanco");
    edtValorCheque = leitura("edtValorCheque");
    form->addRow(QStringLiteral("Nº do Cheque"), edtNumCheque);
    form->addRow(QStringLiteral("Correntista"), edtCorrentista);
    form->addRow(QStringLiteral("Agência"), edtAgencia);
    form->addRow(QStringLiteral("Conta Bancária"), edtConta);
    form->addRow(QStringLiteral("Banco"), edtBanco);
    form->addRow(QStringLiteral("Valor do Cheque"), edtValorCheque);
    if (auto *l = qobject_cast<QVBoxLayout *>(layout()))
        l->insertWidget(1, corpo);
}

void TfLancamentosChequeDevolvidoCad::FormShow()
{
    ClientDataSet *ds = dsPrinc();
    // A dataset that the caller has already opened is used as it stands; otherwise the return of
    // id_cheque is selected. This comes before the base FormShow(), so the base finds the dataset
    // selected.
    if (!ds->active())
        chequesData().SelecionarChequeExternoDevolvidoID(id_cheque);
    TfFormBaseLancamentos::FormShow();
    // The left join keeps a cheque whose bank is not found, leaving just the bank name blank. The
    // company condition means that a cheque of another company gives no row: the fields then stay
    // as they were and valor stays 0.
    QSqlQuery q = serverConnections().Conexao->query(
        QStringLiteral("select C.NUM_CHEQUE, C.CORRENTISTA, C.AGENCIA, C.NUM_CONTA, B.NOME, C.VALOR "
                       "from CHEQUE_EXTERNO C left join BANCO B on B.ID = C.ID_BANCO "
                       "where C.ID = :pa0 and C.ID_EMPRESA = :pa1"),
        {id_cheque, clientSession().idEmpresa_DM});
    double valor = 0;
    if (q.next()) {
        // Pads the number to six digits, so cheque 1234 is shown as 001234.
        edtNumCheque->setText(Format::formatFloat(QStringLiteral("000000"), q.value(0).toDouble()));
        edtCorrentista->setText(q.value(1).toString());
        edtAgencia->setText(q.value(2).toString());
        edtConta->setText(q.value(3).toString());
        edtBanco->setText(q.value(4).toString());
        valor = q.value(5).toDouble();
        edtValorCheque->setText(Format::formatFloat(QStringLiteral("#,##0.00"), valor));
    }
    // Defaults are for a new row alone; when an existing return is changed, its date, settled flag
    // and totals must survive. A new return starts unsettled, with zero payments and zero totals,
    // and takes the cheque's full amount as its VALOR.
    if (bInserir) {
        ds->fieldByName(QStringLiteral("ID_CHEQUE_EXTERNO"))->setAsInteger(id_cheque);
        ds->fieldByName(QStringLiteral("ID_USUARIO"))->setAsInteger(IDUsuario);
        ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setAsInteger(clientSession().idEmpresa_DM);
        ds->fieldByName(QStringLiteral("DATA_DEVOLUCAO"))
            ->setAsDate(businessClock().agora().date());
        ds->fieldByName(QStringLiteral("QUITADO"))->setAsString(QStringLiteral("N"));
        for (const char *c : {"TOTAL_PAGO", "TOTAL_MULTA", "TOTAL_JUROS", "TOTAL_DESCONTO"})
            ds->fieldByName(QString::fromLatin1(c))->setAsFloat(0);
        ds->fieldByName(QStringLiteral("QTD_PAGTOS"))->setAsInteger(0);
        ds->fieldByName(QStringLiteral("VALOR"))->setAsFloat(valor);
    }
    JvDBDateEditDevolvido->setFocus();
}

void TfLancamentosChequeDevolvidoCad::bbGravarClick()
{
    SqlConnection &c = *serverConnections().Conexao;
    {
        // Both writes sit between the start of the transaction and its commit, so an exception
        // from the base save or from the update skips the commit and also the accept() below. The
        // update runs when a return is edited too, where it merely sets the same 'S' again.
        SqlTransaction tx(c);
        TfFormBaseLancamentos::bbGravarClick();
        c.execute(QStringLiteral("update CHEQUE_EXTERNO set CH_DEVOLVIDO = 'S' where ID = :pa0 "
                                 "and ID_EMPRESA = :pa1"),
                  {id_cheque, clientSession().idEmpresa_DM});
        tx.commit();
    }
    // The identifier handed back is the cheque's, read from the saved row, not a key of the return
    // row itself.
    iID = dsPrinc()->fieldByName(QStringLiteral("ID_CHEQUE_EXTERNO"))->asInteger();
    bConfirmar = true;
    accept();
}
