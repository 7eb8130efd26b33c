/*
 * Enters or edits one cheque of a book and, when the automatic statement setting is "S", takes it
 * on to the bank statement. FormShow fills in a new record, and bbGravarClick checks the number,
 * saves through the base form and opens the statement form for the matching debit. Both rely on
 * iID_Talao, and the range check on iNumInicio and iNumFinal, so these must be set beforehand. The
 * cheque is saved before a new statement row exists, so that row's ID is written back in a second
 * save.
 */
#include "finance/banking/cheques/ChequeIntertoCad.h"

#include "core/Usuario.h"
#include "finance/banking/bank/CadBancoContaExtrato.h"
#include "finance/banking/BankingData.h"
#include "finance/banking/cheques/ChequesData.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "platform/ui/RadioGroup.h"
#include "data/ClientSession.h"
#include "data/PostingAccounts.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A setting whose field does not exist reads as empty text, which is not "S" and so leaves the
// automatic statement entry off.
QString configuracaoDoCheque(const char *campo)
{
    const Field *f = clientSession().cdsConfiguracoesGerais->findField(QString::fromLatin1(campo));
    return f ? f->asString().trimmed() : QString();
}

// Control never comes back to the caller, so the checks in bbGravarClick need no return after it.
// A null campo only skips the focus.
[[noreturn]] void recusarNoCampo(QWidget *campo, const QString &texto)
{
    Messages::bringApplicationToFront();
    Messages::warning(texto);
    if (campo)
        campo->setFocus();
    abortSilently();
}

} // namespace

QString TfChequeIntertoCad::DocumentoExtrato(const QDate &vencimento, int numero)
{
    // "V." with a ten-character date takes 12 characters and " C.Nº" takes 5, so cheque 123 gives
    // 20, well within the limit of 39 applied before the prefix is added.
    const QString texto = QStringLiteral("V.") + Format::formatDate(QStringLiteral("dd/mm/yyyy"), vencimento)
                          + QStringLiteral(" C.Nº") + QString::number(numero);
    return QStringLiteral("EXTRATO BANCO/") + texto.left(39);
}

TfChequeIntertoCad::TfChequeIntertoCad(QWidget *owner) : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("fChequeIntertoCad"));
    setWindowTitle(QStringLiteral("Cheque Interno"));
    ClientDataSet *ds = chequesData().cdsCheque_Interno;
    setDataSet(ds);
    auto *corpo = new QWidget(this);
    auto *form = new QFormLayout(corpo);
    DBEditNumCheque = new QLineEdit(corpo);
    DBEditNumCheque->setObjectName(QStringLiteral("DBEditNumCheque"));
    DBEditNumCheque->setMaximumWidth(120);
    DBEditNumCheque->setValidator(nullptr);
    FieldBinding::bind(DBEditNumCheque, ds, QStringLiteral("NUM_CHEQUE"));
    form->addRow(QStringLiteral("Nº do  Cheque"), DBEditNumCheque);
    DBDateEmissao = NamedWidgets::campoData(corpo, "DBDateEmissao");
    FieldBinding::bind(DBDateEmissao, ds, QStringLiteral("EMISSAO"));
    form->addRow(QStringLiteral("Emissão"), DBDateEmissao);
    DBDateVencimento = NamedWidgets::campoData(corpo, "DBDateVencimento");
    FieldBinding::bind(DBDateVencimento, ds, QStringLiteral("VENCIMENTO"));
    form->addRow(QStringLiteral("Vencimento"), DBDateVencimento);
    // Unlike its neighbours, this edit is not bound to the dataset: FormShow loads it from VALOR
    // and bbGravarClick copies it back, so a new save path must do the same.
    editValor = new DecimalEdit(corpo, 2);
    editValor->setObjectName(QStringLiteral("editValor"));
    editValor->setMaximumWidth(140);
    form->addRow(QStringLiteral("Valor"), editValor);
    DBEditNominal = new QLineEdit(corpo);
    DBEditNominal->setObjectName(QStringLiteral("DBEditNominal"));
    DBEditNominal->setMinimumWidth(320);
    FieldBinding::bind(DBEditNominal, ds, QStringLiteral("NOMINAL_A"));
    form->addRow(QStringLiteral("Nominal a"), DBEditNominal);
    DBMemoObs = new QPlainTextEdit(corpo);
    DBMemoObs->setObjectName(QStringLiteral("DBMemoObs"));
    DBMemoObs->setMaximumHeight(70);
    FieldBinding::bind(DBMemoObs, ds, QStringLiteral("OBS"));
    form->addRow(QStringLiteral("Observações"), DBMemoObs);
    rgStatus = new RadioGroup(QStringLiteral(" Status : "), corpo);
    rgStatus->setObjectName(QStringLiteral("rgStatus"));
    rgStatus->setItems({QStringLiteral("Aberto"), QStringLiteral("Compensado"),
                        QStringLiteral("Sustado"), QStringLiteral("Cancelado")});
    rgStatus->setEnabled(false);
    rgStatus->setToolTip(QStringLiteral("O status é somente leitura nesta tela; use \"Informe o "
                                        "Status do Cheque\"."));
    form->addRow(rgStatus);
    if (auto *principal = qobject_cast<QVBoxLayout *>(layout()))
        principal->insertWidget(1, corpo);
}

void TfChequeIntertoCad::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    ClientDataSet *ds = dsPrinc();
    // The defaults are set before VALOR and STATUS are read below, so the unbound controls show
    // the new record's values.
    if (bInserir) {
        const QDate hoje = businessClock().agora().date();
        ds->fieldByName(QStringLiteral("STATUS"))->setAsString(QStringLiteral("A"));
        ds->fieldByName(QStringLiteral("ID_CHEQUE_TALAO"))->setAsInteger(iID_Talao);
        ds->fieldByName(QStringLiteral("ID_USUARIO"))->setAsInteger(IDUsuario);
        ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setAsInteger(clientSession().idEmpresa_DM);
        ds->fieldByName(QStringLiteral("NUM_CHEQUE"))->setAsInteger(0);
        ds->fieldByName(QStringLiteral("VALOR"))->setAsFloat(0);
        ds->fieldByName(QStringLiteral("EMISSAO"))->setAsDate(hoje);
        ds->fieldByName(QStringLiteral("VENCIMENTO"))->setAsDate(hoje);
    }
    editValor->setValue(ds->fieldByName(QStringLiteral("VALOR"))->asFloat());
    const QString status = ds->fieldByName(QStringLiteral("STATUS"))->asString().trimmed();
    const int i = QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("S"),
                              QStringLiteral("X")}
                      .indexOf(status);
    // An empty or unknown code is shown as "Aberto" without changing the record.
    rgStatus->setItemIndex(i < 0 ? 0 : i);
    DBEditNumCheque->setFocus();
    DBEditNumCheque->selectAll();
}

void TfChequeIntertoCad::bbGravarClick()
{
    ClientDataSet *ds = dsPrinc();
    const QString texto = DBEditNumCheque->text().trimmed();
    if (texto.isEmpty())
        recusarNoCampo(DBEditNumCheque,
                       QStringLiteral("Atenção... O campo \"Nº do Cheque\" deve ser preenchido."));
    bool numero = false;
    // Both ends of the range belong to the book: with 101 to 150, the numbers 101 and 150 pass,
    // while 100, 151 and "12a" are refused. The range is tested before the number is written to
    // the field.
    const int num = texto.toInt(&numero);
    if (!numero || num < iNumInicio || num > iNumFinal)
        recusarNoCampo(
            DBEditNumCheque,
            QStringLiteral("Atenção... O Numero do cheque não pertence ao Talão correspondente."));
    ds->fieldByName(QStringLiteral("NUM_CHEQUE"))->setAsInteger(num);
    ds->fieldByName(QStringLiteral("VALOR"))->setAsFloat(editValor->value());

    // The book's account decides which cheques the number may not repeat.
    const int contaDoTalao =
        serverConnections().Conexao
            ->value(QStringLiteral("select ID_BANCO_CONTA from CHEQUE_TALAO where ID = :pa0"),
                    {iID_Talao})
            .toInt();
    chequesData().SelecionaDadosContaBancaria(contaDoTalao);
    ClientDataSet *conta = chequesData().cdsCheque_TalaoDados;
    // Zero means no account data was found for the book. The duplicate check is then skipped, as
    // it needs the branch, account number and bank from that data.
    const int idConta = conta->active() && !conta->isEmpty()
                            ? conta->fieldByName(QStringLiteral("ID"))->asInteger()
                            : 0;
    if (idConta > 0
        && chequesData().VerificaChequeTalaoCadastrado(
            QString::number(num), conta->fieldByName(QStringLiteral("AGENCIA"))->asString(),
            conta->fieldByName(QStringLiteral("NUM_CONTA"))->asString(),
            conta->fieldByName(QStringLiteral("ID_BANCO"))->asInteger(),
            ds->fieldByName(QStringLiteral("ID"))->asInteger())) {
        DBEditNumCheque->setFocus();
        abortSilently();
    }

    const bool automatico = configuracaoDoCheque("INSERIR_CHEQUE_NO_EXTRATO_AUTO") == QLatin1String("S");
    // Taken before the base save, because a posted record is no longer in Insert state and the
    // choice between a new and an existing statement row depends on it.
    const bool novo = ds->state() == DataSetState::Insert;
    const QDate vencimento = ds->fieldByName(QStringLiteral("VENCIMENTO"))->asDate();
    const QString nominal = ds->fieldByName(QStringLiteral("NOMINAL_A"))->asString();
    const QString obs = ds->fieldByName(QStringLiteral("OBS"))->asString();
    const double valor = editValor->value();
    const QString documento = DocumentoExtrato(vencimento, num);
    int planoConta = 0;
    // The cash book day is requested for the due date, not for today, and before the link is made.
    // The same planoConta is handed to the statement form later, so both entries share one
    // account.
    if (automatico) {
        const int usuario = IDUsuario;
        const int empresa = clientSession().idEmpresa_DM;
        bankingData().RetornaID_CaixaDiaPorUsuario(vencimento, empresa, usuario);
        planoConta = postingAccounts().RetornaIDFixoPlanoConta_Conta_Pagar();
        // The cheque's money leaves through the bank: the cash book only keeps the link.
        bankingData().VincularAOCaixa(usuario, empresa, planoConta, businessClock().agora(),
                                      nominal, documento, QStringLiteral("D"), 0, 0);
        ds->fieldByName(QStringLiteral("DATA_ALT"))->setAsDateTime(businessClock().agora());
    }
    // The base save must not close the form here, because the statement step still follows; each
    // path that completes ends in its own accept().
    bFecharTelaAoGravar = false;
    TfFormBaseLancamentos::bbGravarClick();
    if (!automatico) {
        accept();
        return;
    }

    const int idCheque = ds->fieldByName(QStringLiteral("ID"))->asInteger();
    const int linha = ds->fieldByName(QStringLiteral("ID_BANCO_CONTA_EXTRATO"))->asInteger();
    TfCadBancoContaExtrato extrato(this);
    extrato.sSinal = QStringLiteral("-");
    extrato.setWindowTitle(QStringLiteral("Movimento de Conta Bancária ( Débito )"));
    extrato.mostrarConta(true);
    extrato.setValor(valor);
    // The payee comes first and the notes fill what is left of 80 characters: a payee of 20 plus
    // the 3 of the separator leaves 57 for the notes.
    extrato.sDescricao = (nominal.left(79) + QStringLiteral(" - ") + obs).left(80);
    extrato.sNumDocumento = documento.left(30);
    extrato.sDataPagamento = vencimento;
    extrato.iID_Plano_Conta = planoConta;
    extrato.iNum_Cheque_Emitido = num;
    extrato.bVerificaCheque = false;
    extrato.DBcBoxAtivo->setEnabled(false);
    // An edited cheque with no linked row, where the field reads 0, is treated like a new one and
    // gets its first statement row. For an insert, iID carries the account's ID. Otherwise the
    // linked row is loaded for editing, and if that fails the form closes with the cheque already
    // saved.
    if (novo || linha <= 0) {
        extrato.bInserir = true;
        extrato.iID = idConta;
    } else {
        if (!bankingData().SelecionaContaBancoExtratoID(linha)) {
            accept();
            return;
        }
        extrato.bInserir = false;
    }
    ModalRunner::exec(&extrato);
    // Only a newly inserted row needs its ID stored in the cheque; an edited one is linked
    // already. If the user does not confirm, the cheque stays saved without a link, and a later
    // edit with the setting on offers the insert again.
    if (extrato.bConfirmar && (novo || linha <= 0)) {
        const int novaLinha =
            bankingData().cdsBanco_Conta_Extrato->fieldByName(QStringLiteral("ID"))->asInteger();
        // The cheque is looked up again by the ID noted before the dialog, so the link is not
        // written to whichever record is current. The comma makes the reload and second search one
        // statement, run only when the first search fails.
        if (!ds->locate(QStringLiteral("ID"), idCheque))
            chequesData().SelecionaChequeInternoDoTalao(iID_Talao),
                ds->locate(QStringLiteral("ID"), idCheque);
        ds->edit();
        ds->fieldByName(QStringLiteral("ID_BANCO_CONTA_EXTRATO"))->setAsInteger(novaLinha);
        ds->post();
        ds->applyUpdates(0);
    }
    accept();
}
