/*
 * Fills in, checks and saves one credit or debit row of a bank account's statement. The caller
 * sets the public members (sign, insert flag, account, proposed texts and date) before running the
 * dialog, because FormShow() reads them to choose the lists and to fill a new row. bbGravarClick()
 * then validates, writes the sign and the amounts, saves through the base, updates a linked cheque
 * and has the balances rebuilt. The amount lives in editValor, outside the dataset, until that
 * save, and m_dataOriginal carries the row's old day from FormShow() to it.
 */
#include "finance/banking/bank/CadBancoContaExtrato.h"

#include "core/FormSupport.h"
#include "finance/banking/BankingData.h"
#include "finance/banking/cheques/ChequesData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Messages.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"
#include "data/FinanceLookups.h"

#include <QCheckBox>
#include <QHash>
#include <QSqlQuery>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A setting the dataset does not have reads as an empty string, so a comparison with "S" fails for
// it just as for a setting that is turned off.
QString configuracaoDoExtrato(const char *campo)
{
    const Field *f = clientSession().cdsConfiguracoesGerais->findField(QString::fromLatin1(campo));
    return f ? f->asString().trimmed() : QString();
}

} // namespace

TfCadBancoContaExtrato::TfCadBancoContaExtrato(QWidget *owner) : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("fCadBancoContaExtrato"));
    setWindowTitle(QStringLiteral("Movimento de Conta Bancária  ( Crédito ou Débito )"));
    ClientDataSet *ds = bankingData().cdsBanco_Conta_Extrato;
    setDataSet(ds);

    auto *corpo = new QWidget(this);
    auto *form = new QFormLayout(corpo);
    DBLCBOxIDContaBancaria = new QComboBox(corpo);
    DBLCBOxIDContaBancaria->setObjectName(QStringLiteral("DBLCBOxIDContaBancaria"));
    DBLCBOxIDContaBancaria->setMinimumWidth(220);
    FieldBinding::bindLookup(DBLCBOxIDContaBancaria, ds, QStringLiteral("ID_BANCO_CONTA"),
                             financeLookups().cdsBanco_Conta, QStringLiteral("ID"),
                             QStringLiteral("NUM_CONTA"));
    LContaBancario = new QLabel(QStringLiteral("Nº da Conta Bancária"), corpo);
    LContaBancario->setObjectName(QStringLiteral("LContaBancario"));
    form->addRow(LContaBancario, DBLCBOxIDContaBancaria);
    DBTextBanco = new QLabel(corpo);
    DBTextBanco->setObjectName(QStringLiteral("DBTextBanco"));
    DBTextCorrentista = new QLabel(corpo);
    DBTextCorrentista->setObjectName(QStringLiteral("DBTextCorrentista"));
    auto *linhaConta = new QHBoxLayout;
    linhaConta->addWidget(DBTextBanco);
    linhaConta->addWidget(DBTextCorrentista, 1);
    form->addRow(linhaConta);
    DBTextIDBancoConta = new QLabel(corpo);
    DBTextIDBancoConta->setObjectName(QStringLiteral("DBTextIDBancoConta"));
    // Stays hidden: it holds the account key as text, which atualizarConta() writes or clears
    // together with the bank and the holder.
    DBTextIDBancoConta->setVisible(false);

    DBEditDescricao = new QLineEdit(corpo);
    DBEditDescricao->setObjectName(QStringLiteral("DBEditDescricao"));
    DBEditDescricao->setMinimumWidth(320);
    FieldBinding::bind(DBEditDescricao, ds, QStringLiteral("DESCRICAO"));
    form->addRow(QStringLiteral("Descrição"), DBEditDescricao);
    DBEditNumDocumento = new QLineEdit(corpo);
    DBEditNumDocumento->setObjectName(QStringLiteral("DBEditNumDocumento"));
    FieldBinding::bind(DBEditNumDocumento, ds, QStringLiteral("DOCUMENTO"));
    form->addRow(QStringLiteral("Nº do Documento"), DBEditNumDocumento);
    // textEdited is sent for typing and not for setText(), so the rewrite in capitals does not
    // call this handler again. setText() moves the cursor to the end, hence the saved position:
    // typing "b" between the letters of "AC" gives "AbC", which becomes "ABC" with the cursor
    // still after the B.
    for (QLineEdit *e : {DBEditDescricao, DBEditNumDocumento})
        connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            if (t != t.toUpper()) {
                const int pos = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(pos);
            }
        });
    DBEditNum_Cheque = new QLineEdit(corpo);
    DBEditNum_Cheque->setObjectName(QStringLiteral("DBEditNum_Cheque"));
    DBEditNum_Cheque->setMaximumWidth(140);
    FieldBinding::bind(DBEditNum_Cheque, ds, QStringLiteral("NUM_CHEQUE"));
    form->addRow(QStringLiteral("Nº do Cheque Emitido"), DBEditNum_Cheque);
    DBcBoxAtivo = new QCheckBox(QStringLiteral("Conciliado"), corpo);
    DBcBoxAtivo->setObjectName(QStringLiteral("DBcBoxAtivo"));
    FieldBinding::bind(DBcBoxAtivo, ds, QStringLiteral("CONCILIADO"));
    form->addRow(QStringLiteral("Controlar cheque provisionado"), DBcBoxAtivo);
    // Not bound to a field: the user types one amount, but the row has two columns for it, and
    // bbGravarClick() picks the column by the sign.
    editValor = new DecimalEdit(corpo, 2);
    editValor->setObjectName(QStringLiteral("editValor"));
    editValor->setMaximumWidth(140);
    form->addRow(QStringLiteral("Valor"), editValor);
    JvDBDateEditPagamento = new QDateEdit(corpo);
    JvDBDateEditPagamento->setObjectName(QStringLiteral("JvDBDateEditPagamento"));
    JvDBDateEditPagamento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    JvDBDateEditPagamento->setCalendarPopup(true);
    FieldBinding::bind(JvDBDateEditPagamento, ds, QStringLiteral("DATA"));
    form->addRow(QStringLiteral("Data do Pagamento"), JvDBDateEditPagamento);
    DBLcboxPlanoConta = new QComboBox(corpo);
    DBLcboxPlanoConta->setObjectName(QStringLiteral("DBLcboxPlanoConta"));
    DBLcboxPlanoConta->setMinimumWidth(320);
    FieldBinding::bindLookup(DBLcboxPlanoConta, ds, QStringLiteral("ID_PLANO_CONTA"),
                             financeLookups().cdsPlano_Conta, QStringLiteral("ID"),
                             QStringLiteral("DESCRICAO"));
    form->addRow(QStringLiteral("Plano de Contas"), DBLcboxPlanoConta);
    ImagemCredito = new QLabel(QStringLiteral("( + ) Crédito"), corpo);
    ImagemCredito->setObjectName(QStringLiteral("ImagemCredito"));
    ImagemCredito->setStyleSheet(QStringLiteral("color: #1a5fb4; font-weight: bold;"));
    ImagemDebito = new QLabel(QStringLiteral("( - ) Débito"), corpo);
    ImagemDebito->setObjectName(QStringLiteral("ImagemDebito"));
    ImagemDebito->setStyleSheet(QStringLiteral("color: #c01c28; font-weight: bold;"));
    auto *sinais = new QHBoxLayout;
    sinais->addWidget(ImagemCredito);
    sinais->addWidget(ImagemDebito);
    sinais->addStretch(1);
    form->addRow(sinais);
    // Index 1 puts the body after the first item of the base's vertical layout. If the layout is
    // of another kind, the body just stays a child of the dialog.
    if (auto *principal = qobject_cast<QVBoxLayout *>(layout()))
        principal->insertWidget(1, corpo);
    else
        corpo->setParent(this);

    // After the binding has written the choice (connected first), and when the row moves.
    connect(DBLCBOxIDContaBancaria, &QComboBox::activated, this, [this] { atualizarConta(); });
    // Qt sends activated for a choice by the user, and currentIndexChanged also for changes made
    // by code. A choice that moves the index therefore refreshes the labels twice, the last time
    // after activated.
    connect(DBLCBOxIDContaBancaria, &QComboBox::currentIndexChanged, this,
            [this] { atualizarConta(); });
    // The account starts out hidden, for callers that fix it through iID; one that lets the user
    // choose calls mostrarConta(true) after construction.
    mostrarConta(false);
    setValor(0);
}

void TfCadBancoContaExtrato::mostrarConta(bool mostrar)
{
    // The casts give the braced list one element type, which could not be deduced from pointers to
    // different widget classes.
    for (QWidget *w : {static_cast<QWidget *>(DBLCBOxIDContaBancaria),
                       static_cast<QWidget *>(LContaBancario), static_cast<QWidget *>(DBTextBanco),
                       static_cast<QWidget *>(DBTextCorrentista)})
        w->setVisible(mostrar);
}

void TfCadBancoContaExtrato::setValor(double v)
{
    editValor->setValue(v);
}

double TfCadBancoContaExtrato::valor() const
{
    return editValor->value();
}

// The chosen account's bank, holder and key, from the account list.
void TfCadBancoContaExtrato::atualizarConta()
{
    ClientDataSet *contas = financeLookups().cdsBanco_Conta;
    const Field *escolhida = dsPrinc()->findField(QStringLiteral("ID_BANCO_CONTA"));
    // A missing column counts as 0, and 0 or less means no account chosen: the labels are then
    // cleared, so they do not keep the former account's bank and holder.
    const int id = escolhida ? escolhida->asInteger() : 0;
    if (!contas->active() || id <= 0
        || !contas->locate(QStringLiteral("ID"), id)) {
        DBTextBanco->clear();
        DBTextCorrentista->clear();
        DBTextIDBancoConta->clear();
        return;
    }
    // The reads from here on depend on the cursor that locate() has just moved in the shared
    // account list; the bank's name is then queried by the ID_BANCO of that row.
    DBTextIDBancoConta->setText(QString::number(id));
    DBTextCorrentista->setText(contas->fieldByName(QStringLiteral("CORRENTISTA"))->asString());
    DBTextBanco->setText(
        serverConnections().Conexao
            ->value(QStringLiteral("SELECT NOME FROM BANCO WHERE ID = :pa0"),
                    {contas->fieldByName(QStringLiteral("ID_BANCO"))->asInteger()})
            .toString());
}

// Reads the lists for the company and the sign, lets the base bring up the row, and then fills it.
// Both reads replace the selection of shared lists, so a caller that uses them too has to put them
// back afterwards, as TfCadBancoContas::abrirLancamento() and aposLancamento() do.
void TfCadBancoContaExtrato::FormShow()
{
    const int empresa = clientSession().idEmpresa_DM;
    financeLookups().SelecionarContaBancaria(QStringLiteral(" and ID_EMPRESA=%1").arg(empresa));
    if (financeLookups().cdsBanco_Conta->isEmpty()) {
        Messages::warning(QStringLiteral("Esta Empresa não possui nenhuma conta corrente cadastrada!"));
        // Without the flag podeFechar() could keep the dialog open, although nothing can be
        // entered when the company has no account.
        bPodeFecharTela = true;
        bbCancelarClick();
        return;
    }
    const bool credito = sSinal == QLatin1String("+");
    // Drops the entries of the opposite sign and those marked 'n': a credit leaves out '-' and
    // keeps '+'. An entry with another sign value is offered for both kinds, while one whose SINAL
    // is null fails the SQL comparisons and is left out.
    financeLookups().SelecionaPlano_de_Contas_Crud(
        (credito ? QStringLiteral(" and SINAL <> '-' and SINAL <> 'n' and ID_EMPRESA = %1")
                 : QStringLiteral(" and SINAL <> '+' and SINAL <> 'n' and ID_EMPRESA = %1"))
            .arg(empresa),
        QStringLiteral(" Order by DESCRICAO"));
    ImagemCredito->setVisible(credito);
    ImagemDebito->setVisible(!credito);
    TfFormBaseLancamentos::FormShow();
    ClientDataSet *ds = dsPrinc();
    // No insert() is called here, so the base step above has to have opened the new row before the
    // caller's proposals are written into it.
    if (bInserir) {
        ds->fieldByName(QStringLiteral("DATA"))->setAsDate(sDataPagamento);
        ds->fieldByName(QStringLiteral("ID_BANCO_CONTA"))->setAsInteger(iID);
        ds->fieldByName(QStringLiteral("ID_PLANO_CONTA"))->setAsInteger(iID_Plano_Conta);
        ds->fieldByName(QStringLiteral("DESCRICAO"))->setAsString(sDescricao.toUpper());
        ds->fieldByName(QStringLiteral("DOCUMENTO"))->setAsString(sNumDocumento.toUpper());
        ds->fieldByName(QStringLiteral("NUM_CHEQUE"))->setAsInteger(iNum_Cheque_Emitido);
        ds->fieldByName(QStringLiteral("CONCILIADO"))
            ->setAsString(configuracaoDoExtrato("BANCO_CONTA_CONCILIAR"));
        // An invalid date marks a new row; the save then starts the balance rebuild at the row's
        // own day.
        m_dataOriginal = QDate();
    } else {
        // Taken before the user can change the date, since the old day is needed after the save
        // and the row no longer holds it by then.
        m_dataOriginal = ds->fieldByName(QStringLiteral("DATA"))->asDate();
        const Field *credito = ds->fieldByName(QStringLiteral("VALOR_CREDITO"));
        const Field *debito = ds->fieldByName(QStringLiteral("VALOR_DEBITO"));
        // An amount the caller has already set is kept. Otherwise it comes from the row: with
        // VALOR_CREDITO 0 and VALOR_DEBITO 150 the field shows 150.
        if (valor() <= 0)
            setValor(credito->asFloat() > 0 ? credito->asFloat() : debito->asFloat());
    }
    nomearContas();
    atualizarConta();
    DBEditDescricao->setFocus();
}

// Each account is listed with its bank: a number alone does not tell two banks' accounts apart.
void TfCadBancoContaExtrato::nomearContas()
{
    QHash<int, QString> bancos;
    QSqlQuery q = serverConnections().Conexao->query(
        QStringLiteral("SELECT C.ID, B.NOME FROM BANCO_CONTA C JOIN BANCO B ON B.ID = C.ID_BANCO "
                       "WHERE C.ID_EMPRESA = :pa0"),
        {clientSession().idEmpresa_DM});
    while (q.next())
        bancos.insert(q.value(0).toInt(), q.value(1).toString().trimmed());
    const QString separador = QStringLiteral(" - ");
    for (int i = 0; i < DBLCBOxIDContaBancaria->count(); ++i) {
        const QString banco = bancos.value(DBLCBOxIDContaBancaria->itemData(i).toInt());
        const QString conta = DBLCBOxIDContaBancaria->itemText(i).trimmed();
        // Changes the text of the combo item, not the dataset. The endsWith test keeps a second
        // run from adding the name again: "1234" becomes "1234 - BANCO X" and then stays so. An
        // account without a bank name in the query result keeps its number alone.
        if (!banco.isEmpty() && !conta.endsWith(separador + banco))
            DBLCBOxIDContaBancaria->setItemText(i, conta + separador + banco);
    }
}

// The checks run before anything is posted, and each relies on recusarCampo() not coming back.
// After them come the row's sign and amounts, the base save, the linked cheque and the balances,
// in that order, because the last two must follow a row that is already saved.
void TfCadBancoContaExtrato::bbGravarClick()
{
    ClientDataSet *ds = dsPrinc();
    const DataSetState estado = ds->state();
    if (estado != DataSetState::Insert && estado != DataSetState::Edit)
        recusarCampo(QStringLiteral("Atenção...\nOcorreu um erro ao saldar o vencimento!"),
                     bbGravar);
    if (DBEditDescricao->text().trimmed().isEmpty())
        recusarCampo(QStringLiteral("Atenção...\nO campo descrição deve ser preenchido."),
                     DBEditDescricao);
    if (DBEditNumDocumento->text().trimmed().isEmpty())
        recusarCampo(QStringLiteral("Atenção...\nO campo Nº Documento deve ser preenchido."),
                     DBEditNumDocumento);
    if (ds->fieldByName(QStringLiteral("ID_PLANO_CONTA"))->asInteger() <= 0
        || DBLcboxPlanoConta->currentIndex() < 0)
        recusarCampo(QStringLiteral("Atenção...\nO campo Plano de Contas deve ser preenchido."),
                     DBLcboxPlanoConta);
    const double v = valor();
    // Written as a negation so that a value that is not a number is refused along with zero and
    // negative amounts, as a comparison with it is false.
    if (!(v > 0))
        recusarCampo(
            QStringLiteral("Atenção...\nO campo Valor deve ser maior ou diferente de zero ( 0 )."),
            editValor);
    const int conta = ds->fieldByName(QStringLiteral("ID_BANCO_CONTA"))->asInteger();
    if (conta <= 0)
        recusarCampo(
            QStringLiteral("Atenção...\nO campo Nº da Conta Bancária deve ser preenchido."),
            DBLCBOxIDContaBancaria);

    ds->fieldByName(QStringLiteral("DATA_ALT"))->setAsDateTime(businessClock().agora());
    const bool credito = sSinal == QLatin1String("+");
    // The sign fills one column and zeroes the other: 150 with "+" gives TIPO C, credit 150 and
    // debit 0; with "-" it gives TIPO D, credit 0 and debit 150.
    // TfCadBancoContas::abrirLancamento() relies on this when it adds the two columns to get the
    // amount.
    ds->fieldByName(QStringLiteral("TIPO"))->setAsString(credito ? QStringLiteral("C")
                                                                 : QStringLiteral("D"));
    ds->fieldByName(QStringLiteral("VALOR_CREDITO"))->setAsFloat(credito ? v : 0);
    ds->fieldByName(QStringLiteral("VALOR_DEBITO"))->setAsFloat(credito ? 0 : v);

    const QString cheque = DBEditNum_Cheque->text().trimmed();
    bool numero = false;
    // An empty or non-numeric text gives 0 with numero false, so neither the check for a new row
    // nor the cheque update after the save is made.
    const int numCheque = cheque.toInt(&numero);
    if (estado == DataSetState::Insert && bVerificaCheque && numero && numCheque > 0) {
        ClientDataSet *contas = financeLookups().cdsBanco_Conta;
        if (contas->locate(QStringLiteral("ID"), conta)
            && chequesData().VerificaChequeTalaoCadastrado(
                cheque, contas->fieldByName(QStringLiteral("AGENCIA"))->asString(),
                contas->fieldByName(QStringLiteral("NUM_CONTA"))->asString(),
                contas->fieldByName(QStringLiteral("ID_BANCO"))->asInteger(), 0)) {
            // A true answer stops the save with the focus on the number, before the row is posted.
            DBEditNum_Cheque->setFocus();
            abortSilently();
        }
    }

    // Copied while the row is still open, because the steps after the save must not depend on
    // where the base leaves the dataset. idLinha is used just for an edited row, which already has
    // its ID.
    const QDate dia = ds->fieldByName(QStringLiteral("DATA"))->asDate();
    const QString conciliado = ds->fieldByName(QStringLiteral("CONCILIADO"))->asString();
    const int idLinha = ds->fieldByName(QStringLiteral("ID"))->asInteger();
    const bool eraEdicao = estado == DataSetState::Edit;
    // The dialog must stay open through the base save, since the cheque and the balances are still
    // to be done; accept() closes it at the end.
    bFecharTelaAoGravar = false;
    TfFormBaseLancamentos::bbGravarClick();

    if (eraEdicao && numCheque > 0) {
        // The own cheque written for this row follows its reconciled state.
        if (chequesData().SelecionaChequeInternoId_Banco_Conta_Extrato(idLinha)) {
            ClientDataSet *cheques = chequesData().cdsCheque_Interno;
            // "S" gives the cheque status C and anything else gives A, so taking the reconciled
            // mark off a row puts its cheque back to A. The status is dated with the row's day and
            // not with today.
            cheques->edit();
            cheques->fieldByName(QStringLiteral("STATUS"))
                ->setAsString(conciliado == QLatin1String("S") ? QStringLiteral("C")
                                                               : QStringLiteral("A"));
            cheques->fieldByName(QStringLiteral("DATA_STATUS"))->setAsDate(dia);
            cheques->post();
            cheques->applyUpdates(0);
        } else {
            Messages::warning(QStringLiteral("Atenção o cheque número: %1 não foi encontrado! O seu "
                                             "status não será alterado.")
                                  .arg(numCheque));
        }
    }
    // A row moved to another day leaves both days (and every saved day after the earlier
    // one) to be worked out again.
    const QDate desde = m_dataOriginal.isValid() && m_dataOriginal < dia ? m_dataOriginal : dia;
    // A row moved from the 10th to the 15th passes 10 and 15; moved from the 15th back to the
    // 10th, it passes 10 twice. A new row has no original day and passes its own day for both.
    bankingData().RefazSaldoContaAPartirDe(conta, clientSession().idEmpresa_DM, desde, dia);
    bPodeFecharTela = true;
    accept();
}

bool TfCadBancoContaExtrato::podeFechar()
{
    // Cancelling is refused just when the caller has not set the flag and the setting is "S". The
    // save does not come through here: it leaves by accept().
    if (bPodeFecharTela || configuracaoDoExtrato("INSERIR_CHEQUE_NO_EXTRATO_AUTO") != QLatin1String("S"))
        return true;
    Messages::warning(
        QStringLiteral("Não é permitido fechar a tela sem confirmar os dados da conta bancaria! "));
    return false;
}

void TfCadBancoContaExtrato::bbCancelarClick()
{
    if (!podeFechar())
        return;
    TfFormBaseLancamentos::bbCancelarClick();
}
