/*
 * Entry form for one credit or debit in the cash book. Description, document number and account
 * are bound to the movement's dataset, while the value is typed in a box of its own and reaches
 * the dataset only when saving. FormShow fits the account list and the label to the sign in
 * sSinal; bbGravarClick checks the entries, completes the record and posts it through the base
 * form while the cash's row is held. So sSinal must be set before the form is shown, and iID and
 * dDataCaixa before it is saved.
 */
#include "finance/banking/cash/CadCaixaMovimento.h"

#include "finance/banking/BankingData.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Messages.h"
#include "platform/ui/EntryBehaviour.h"
#include "finance/CounterSales.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"
#include "data/FinanceLookups.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

const QString kCaixaFechadoMovimento =
    QStringLiteral("Atenção...\nO Caixa esta fechado, não é permitido movimenta-lo.");

TfCadCaixaMovimento::TfCadCaixaMovimento(QWidget *owner) : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("fCadCaixaMovimento"));
    setWindowTitle(QStringLiteral("Movimento de Caixa ( Crédito ou Débito )"));
    ClientDataSet *ds = bankingData().cdsCaixa_Movimento;
    setDataSet(ds);

    auto *corpo = new QWidget(this);
    auto *form = new QFormLayout(corpo);
    DBEditDescricao = new QLineEdit(corpo);
    DBEditDescricao->setObjectName(QStringLiteral("DBEditDescricao"));
    DBEditDescricao->setMaxLength(50);
    FieldBinding::bind(DBEditDescricao, ds, QStringLiteral("DESCRICAO"));
    form->addRow(QStringLiteral("Descrição"), DBEditDescricao);
    DBEditNumDocumento = new QLineEdit(corpo);
    DBEditNumDocumento->setObjectName(QStringLiteral("DBEditNumDocumento"));
    DBEditNumDocumento->setMaxLength(40);
    FieldBinding::bind(DBEditNumDocumento, ds, QStringLiteral("NUM_DOCUMENTO"));
    form->addRow(QStringLiteral("nº Documento"), DBEditNumDocumento);
    DBLboxPlano_Contas = new QComboBox(corpo);
    DBLboxPlano_Contas->setObjectName(QStringLiteral("DBLboxPlano_Contas"));
    DBLboxPlano_Contas->setMinimumWidth(280);
    // The box shows DESCRICAO and the movement stores the ID. The list is a lookup shared through
    // financeLookups, which FormShow selects again for the sign and the company.
    FieldBinding::bindLookup(DBLboxPlano_Contas, ds, QStringLiteral("ID_PLANO_CONTA"),
                             financeLookups().cdsPlano_Conta, QStringLiteral("ID"),
                             QStringLiteral("DESCRICAO"));
    form->addRow(QStringLiteral("Plano de Contas"), DBLboxPlano_Contas);
    // Not bound to the dataset, because one box serves two columns: the sign decides at saving
    // whether it fills VALOR_CREDITO or VALOR_DEBITO.
    editValor = new QLineEdit(corpo);
    editValor->setObjectName(QStringLiteral("editValor"));
    editValor->setAlignment(Qt::AlignRight);
    editValor->setMaximumWidth(140);
    EntryBehaviour::typedNumber(editValor, 15, 2);
    form->addRow(QStringLiteral("Valor :"), editValor);
    ImagemCredito = new QLabel(QStringLiteral("( + ) Crédito"), corpo);
    ImagemCredito->setObjectName(QStringLiteral("ImagemCredito"));
    ImagemCredito->setStyleSheet(QStringLiteral("color: #1a5fb4; font-weight: bold;"));
    ImagemDebito = new QLabel(QStringLiteral("( - ) Débito"), corpo);
    ImagemDebito->setObjectName(QStringLiteral("ImagemDebito"));
    ImagemDebito->setStyleSheet(QStringLiteral("color: #c01c28; font-weight: bold;"));
    // Both labels are laid out here, and FormShow leaves just one of them visible.
    form->addRow(ImagemCredito);
    form->addRow(ImagemDebito);
    // Index 1 puts the fields after the first item of the base form's layout. Under any other kind
    // of layout they stay a plain child of the form, with no place in it.
    if (auto *principal = qobject_cast<QVBoxLayout *>(layout()))
        principal->insertWidget(1, corpo);
    else
        corpo->setParent(this);
    setValor(0);
}

void TfCadCaixaMovimento::setValor(double v)
{
    editValor->setText(Format::formatFloat(QStringLiteral("0.00"), Format::roundHalfAway(v, 2)));
}

// Text that cannot be read gives 0, so a caller that only wants a positive value needs no `ok`;
// `ok` tells such text from a typed zero.
double TfCadCaixaMovimento::valor(bool *ok) const
{
    bool lido = false;
    const double v = Format::typedValue(editValor->text().trimmed(), &lido);
    if (ok)
        *ok = lido;
    return lido ? Format::roundHalfAway(v, 2) : 0;
}

void TfCadCaixaMovimento::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    // Level-only accounts and accounts without a sign never take a movement.
    const bool credito = sSinal == QLatin1String("+");
    // The opposite sign is excluded rather than the same one required, so an account with some
    // other mark is offered for credits and debits alike. Whatever is not "+" in sSinal counts as
    // a debit.
    const QString condicao =
        (credito ? QStringLiteral(" and SINAL <> '-' and SINAL <> 'n' and ID_EMPRESA = %1")
                 : QStringLiteral(" and SINAL <> '+' and SINAL <> 'n' and ID_EMPRESA = %1"))
            .arg(clientSession().idEmpresa_DM);
    financeLookups().SelecionaPlano_de_Contas_Crud(condicao, QStringLiteral(" Order by DESCRICAO"));
    ImagemCredito->setVisible(credito);
    ImagemDebito->setVisible(!credito);
    DBEditDescricao->setFocus();
}

// Each failed check warns, puts the focus on its field and leaves through abortSilently, so
// nothing is posted and the clerk can correct the entry and save again.
void TfCadCaixaMovimento::bbGravarClick()
{
    ClientDataSet *ds = dsPrinc();
    if (DBEditDescricao->text().trimmed().isEmpty()) {
        Messages::warning(QStringLiteral("Atenção.. O campo descrição deve ser preenchido."));
        DBEditDescricao->setFocus();
        abortSilently();
    }
    if (DBEditNumDocumento->text().trimmed().isEmpty()) {
        Messages::warning(QStringLiteral("Atenção.. O campo Nº Documento deve ser preenchido."));
        DBEditNumDocumento->setFocus();
        abortSilently();
    }
    // Both are checked because the column may hold an account that the filtered list does not
    // offer, which leaves the box with nothing chosen.
    if (ds->fieldByName(QStringLiteral("ID_PLANO_CONTA"))->isNull()
        || DBLboxPlano_Contas->currentIndex() < 0) {
        Messages::warning(QStringLiteral("Atenção.. O campo Plano de Contas deve ser preenchido."));
        DBLboxPlano_Contas->setFocus();
        abortSilently();
    }
    const double v = valor();
    // The value is already rounded to cents, so 0.004 is refused as zero, along with negative
    // amounts and text that could not be read.
    if (!(v > 0)) {
        Messages::warning(
            QStringLiteral("Atenção.. O campo Valor deve ser maior ou diferente de zero ( 0 )."));
        editValor->setFocus();
        abortSilently();
    }
    // Only a new movement has its ID changed; an edited one must keep the ID it was stored under.
    if (ds->state() == DataSetState::Insert) {
        counterSales().SelecinaPDVPadrao();
        ClientDataSet *pdv = counterSales().cdsPDV;
        if (pdv->active() && !pdv->isEmpty()
            && pdv->fieldByName(QStringLiteral("TIPO_CONEXAO"))->asInteger() > 0) {
            Field *id = ds->fieldByName(QStringLiteral("ID"));
            // The absolute value comes first because a refused save can be tried again on the same
            // record: 57 becomes -57 and stays -57, where a plain change of sign would turn it
            // back to 57.
            id->setAsInteger(-std::abs(id->asInteger()));
        }
    }
    ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setAsInteger(clientSession().idEmpresa_DM);
    ds->fieldByName(QStringLiteral("ID_CAIXA"))->setAsInteger(iID);
    // The day is the cash's and only the time is the clock's: a movement entered at 00:20 on the
    // 4th into the cash of the 3rd is stamped the 3rd, 00:20.
    ds->fieldByName(QStringLiteral("DATA_HORA"))
        ->setAsDateTime(QDateTime(dDataCaixa.date(), businessClock().agora().time()));
    const bool credito = sSinal == QLatin1String("+");
    ds->fieldByName(QStringLiteral("TIPO"))
        ->setAsString(credito ? QStringLiteral("C") : QStringLiteral("D"));
    // The other column is set to 0 explicitly, so a record being edited cannot keep an amount on
    // both sides.
    ds->fieldByName(QStringLiteral("VALOR_CREDITO"))->setAsFloat(credito ? v : 0);
    ds->fieldByName(QStringLiteral("VALOR_DEBITO"))->setAsFloat(credito ? 0 : v);
    // The cash's row is held while the movement is written: a closing on another workstation
    // either counted the cash before and leaves it closed here, or waits and counts this one.
    // A cash found closed is told once the hold is let go.
    bool fechado = false;
    {
        SqlTransaction tx(*serverConnections().Conexao);
        fechado = bankingData().FechadoTravado(iID, clientSession().idEmpresa_DM).value_or(QString())
                  == QLatin1String("S");
        if (!fechado) {
            // The base form's save runs inside the transaction; if it raises, the commit is never
            // reached.
            TfFormBaseLancamentos::bbGravarClick();
            tx.commit();
        }
    }
    // Shown outside the block because the message waits for the clerk, and the cash's row would
    // stay held for other workstations meanwhile. The abort keeps the caller from going on as if
    // the movement had been saved.
    if (fechado) {
        Messages::warning(kCaixaFechadoMovimento);
        abortSilently();
    }
}
