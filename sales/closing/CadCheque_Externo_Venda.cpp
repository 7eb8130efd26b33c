/*
 * Collects the cheques that pay a sale or service order, keeping them in memory until the caller
 * writes them. pedir() adds up the payment rows whose type asks for cheque details, puts that
 * total in the dialog and runs it. Each save validates the boxes, appends the cheque to both
 * lancados and cdsCheques, and recomputes m_saldo, the amount still to register, from which the
 * next cheque's value is proposed. The dialog accepts itself once m_saldo reaches zero or less,
 * and pedir() returns lancados if it covers the total. ChequeRecebido::gravar() is the step that
 * touches the cheque table, on the connection it is given.
 */
#include "sales/closing/CadCheque_Externo_Venda.h"
#include "finance/banking/cheques/ChequesData.h"
#include "screens/ConsultaBanco.h"

#include "core/Utilities.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/EntryBehaviour.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/FinanceLookups.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QSet>
#include <QRegularExpressionValidator>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The blank forms that preenchido() compares with. A QLineEdit with an input mask leaves the
// blanks out of text(), so an untouched CPF box reads "..-" rather than this string; the last test
// in preenchido() covers that form.
const QString kMascaraCPF = QStringLiteral("   .   .   -  ");
const QString kMascaraCNPJ = QStringLiteral("  .   .   /    -  ");

// The object name repeats the member's name. A max of 0 leaves Qt's own length limit in place, as
// for the masked boxes, whose mask already fixes their length.
QLineEdit *edit(QWidget *parent, const char *name, int max = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (max > 0)
        e->setMaxLength(max);
    return e;
}

QString dinheiroCheque(double v)
{
    return Format::formatFloat(QStringLiteral("#,##0.00"), v);
}

// Text that does not parse gives an invalid QDate, so callers must test isValid() before comparing
// dates.
QDate dataDe(QLineEdit *e)
{
    bool ok = false;
    const QDateTime d = Format::parseDateTime(e->text().trimmed(), &ok);
    return ok ? d.date() : QDate();
}

// A masked document counts as typed once it holds more than its empty mask.
bool preenchido(const QString &texto, const QString &mascara)
{
    // The last test decides for masked boxes: "..-" loses its punctuation and leaves nothing, so
    // it is blank, while "12..-" leaves "12" and counts as typed. A half-typed document therefore
    // goes on to validation instead of being dropped as empty.
    return !texto.isEmpty() && texto != mascara && !texto.trimmed().remove(QRegularExpression(QStringLiteral("[.\\-/ ]"))).isEmpty();
}

} // namespace

TfCadCheque_Externo_Venda::TfCadCheque_Externo_Venda(QWidget *owner) : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("fCadCheque_Externo_Venda"));
    setWindowTitle(QStringLiteral("Cadastro de Cheques Cliente na Venda"));
    bbGravar->setText(QStringLiteral("Gravar Cheques Lançados"));
    bbCancelar->setText(QStringLiteral("&Cancelar/Fechar"));
    bFecharTelaAoGravar = false;

    // Feeds the grid and the running sum with five of the cheque's values; the complete cheques
    // are in lancados. bbGravarClick() appends to both, so the row with Parcela n corresponds to
    // lancados[n - 1]. Only the fields are declared here: FormShow() creates the dataset.
    cdsCheques = new ClientDataSet(QStringLiteral("cdsCheques"), this);
    cdsCheques->declareFields(QStringLiteral(
        "ID integer; Parcela integer; ValorCheque float fmt(#,##0.00); Num_Cheque string(20); Vencimento date"));

    auto *corpo = new QWidget(this);
    auto *v = new QVBoxLayout(corpo);
    auto *totais = new QGroupBox(corpo);
    auto *t = new QFormLayout(totais);
    EditNomeCliente = edit(totais, "EditNomeCliente");
    EditNomeCliente->setReadOnly(true);
    editChequeQuantidade = edit(totais, "editChequeQuantidade");
    editValorTotalCheques = edit(totais, "editValorTotalCheques");
    EntryBehaviour::typedWholeNumber(editChequeQuantidade, 1, 999);
    EntryBehaviour::typedNumber(editValorTotalCheques);
    editValorDivididoCheques = edit(totais, "editValorDivididoCheques");
    editValorDivididoCheques->setReadOnly(true);
    editSaldoACadastrar = edit(totais, "editSaldoACadastrar");
    editSaldoACadastrar->setReadOnly(true);
    t->addRow(QStringLiteral("Cliente"), EditNomeCliente);
    t->addRow(QStringLiteral("Quantidade de Cheques"), editChequeQuantidade);
    t->addRow(QStringLiteral("Valor Total Cheques"), editValorTotalCheques);
    t->addRow(QStringLiteral("Divisão dos Cheques"), editValorDivididoCheques);
    t->addRow(QStringLiteral("Saldo de cheques à Cadastrar :"), editSaldoACadastrar);
    v->addWidget(totais);

    auto *cheque = new QGroupBox(corpo);
    auto *g = new QFormLayout(cheque);
    dbrgTipoPessoa = new QComboBox(cheque);
    dbrgTipoPessoa->setObjectName(QStringLiteral("dbrgTipoPessoa"));
    dbrgTipoPessoa->addItems({QStringLiteral("Pessoa Fisica"), QStringLiteral("Pessoa Juridica")});
    edtCodigoBanco = edit(cheque, "edtCodigoBanco", 3);
    // Typing is limited to digits, so the toInt() in edtCodigoBancoKeyPress() gets a number. The
    // empty text stays acceptable because a cheque may be saved without a bank.
    edtCodigoBanco->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), edtCodigoBanco));
    DBEditAgencia = edit(cheque, "DBEditAgencia", 10);
    DBEditConta = edit(cheque, "DBEditConta", 20);
    DBEditCorrentista = edit(cheque, "DBEditCorrentista", 60);
    DBEditCPF = edit(cheque, "DBEditCPF");
    // The separators are part of text(), so the document is validated, compared and stored with
    // its dots and dash.
    DBEditCPF->setInputMask(QStringLiteral("999.999.999-99;_"));
    DBEditCNPJ = edit(cheque, "DBEditCNPJ");
    DBEditCNPJ->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    DBEditNum_Cheque = edit(cheque, "DBEditNum_Cheque", 20);
    DBEditEmissao = edit(cheque, "DBEditEmissao");
    DBEditVencimento = edit(cheque, "DBEditVencimento");
    // Dates are typed digit by digit into their mask, the whole date chosen on entry.
    for (QLineEdit *data : {DBEditEmissao, DBEditVencimento}) {
        data->setInputMask(QStringLiteral("99/99/9999;_"));
        EntryBehaviour::selectWholeValue(data);
    }
    DBEditValor = edit(cheque, "DBEditValor");
    EntryBehaviour::typedNumber(DBEditValor);
    DBEditNominal = edit(cheque, "DBEditNominal", 60);
    DBEditAvalistaTerceiros = edit(cheque, "DBEditAvalistaTerceiros", 60);
    g->addRow(QStringLiteral("Tipo Pessoa"), dbrgTipoPessoa);
    sbConsultaBanco = new QPushButton(QStringLiteral("..."), cheque);
    sbConsultaBanco->setObjectName(QStringLiteral("sbConsultaBanco"));
    // In a dialog, Enter presses an auto-default button. Here Enter in the code box has to resolve
    // the typed code, not open the bank lookup.
    sbConsultaBanco->setAutoDefault(false);
    auto *banco = new QHBoxLayout;
    banco->addWidget(edtCodigoBanco);
    banco->addWidget(sbConsultaBanco);
    banco->addStretch(1);
    g->addRow(QStringLiteral("Banco (código)"), banco);
    g->addRow(QStringLiteral("Agência"), DBEditAgencia);
    g->addRow(QStringLiteral("Conta"), DBEditConta);
    g->addRow(QStringLiteral("Correntista"), DBEditCorrentista);
    g->addRow(QStringLiteral("CPF"), DBEditCPF);
    g->addRow(QStringLiteral("CNPJ"), DBEditCNPJ);
    g->addRow(QStringLiteral("Nº Cheque"), DBEditNum_Cheque);
    g->addRow(QStringLiteral("Emissão"), DBEditEmissao);
    g->addRow(QStringLiteral("Vencimento"), DBEditVencimento);
    g->addRow(QStringLiteral("Valor"), DBEditValor);
    g->addRow(QStringLiteral("Nominal a"), DBEditNominal);
    g->addRow(QStringLiteral("Avalista / Terceiro"), DBEditAvalistaTerceiros);
    v->addWidget(cheque);
    v->addWidget(new QLabel(QStringLiteral("Abaixo é relação de Cheques já cadastrados para a Venda."), corpo));
    GridCheques = new DataGrid(corpo);
    GridCheques->setObjectName(QStringLiteral("GridCheques"));
    GridCheques->setReadOnly(true);
    v->addWidget(GridCheques, 1);
    // The panel goes after the first item of the base form's layout and takes the spare height.
    // With another kind of layout it stays a plain child of the form, which no layout positions.
    if (auto *l = qobject_cast<QVBoxLayout *>(layout()))
        l->insertWidget(1, corpo, 1);
    else
        corpo->setParent(this);

    // Recalculating when the box is left, not at each key, keeps a half-typed quantity or total
    // from being divided and from overwriting the proposed value.
    Handlers::onFocusOut(editChequeQuantidade, [this] { CalcularDivCheques(); });
    Handlers::onFocusOut(editValorTotalCheques, [this] { CalcularDivCheques(); });
    Handlers::onFocusOut(DBEditNum_Cheque, [this] { DBEditNum_ChequeExit(); });
    Handlers::connect(sbConsultaBanco, &QPushButton::clicked, this, [this] { sbConsultaBancoClick(); });
    Handlers::connect(edtCodigoBanco, &QLineEdit::returnPressed, this, [this] { edtCodigoBancoKeyPress(); });
    // Qt emits editingFinished on Enter as well as on loss of focus, so Enter can run the handler
    // twice. The second run just repeats the lookup with the same code.
    Handlers::connect(edtCodigoBanco, &QLineEdit::editingFinished, this, [this] { edtCodigoBancoKeyPress(); });
    // The enabled state carries meaning beyond the screen: bbGravarClick() reads it to decide
    // which of the two documents belongs to the cheque.
    auto pessoa = [this] {
        const bool fisica = dbrgTipoPessoa->currentIndex() == 0;
        DBEditCPF->setEnabled(fisica);
        DBEditCNPJ->setEnabled(!fisica);
    };
    Handlers::connect(dbrgTipoPessoa, &QComboBox::currentIndexChanged, this, pessoa);
    // The signal reports later changes only, so the starting state has to be applied by hand.
    pessoa();
    resize(620, 700);
}

// Blank or unreadable text counts as 0. Callers that must tell a blank box from a typed zero test
// the text first, as CamposObrigatorios() does for the value.
double TfCadCheque_Externo_Venda::numero(QLineEdit *e) const
{
    bool ok = false;
    const double v = Format::typedValue(e->text().trimmed(), &ok);
    return ok ? v : 0;
}

// The total must already be in editValorTotalCheques, since m_saldo starts from it. The dataset is
// recreated before Iniciar_Insert_DataSet() because the proposal made there depends on how many
// rows are registered. With the quantity reset to 1, the first proposal is the whole total.
void TfCadCheque_Externo_Venda::FormShow()
{
    EditNomeCliente->setText(sNomeCorrentista);
    editChequeQuantidade->setText(QStringLiteral("1"));
    if (cdsCheques->active())
        cdsCheques->close();
    cdsCheques->createDataSet();
    // The cheques get their keys when the closing writes them.
    cdsCheques->fieldByName(QStringLiteral("ID"))->setVisible(false);
    GridCheques->setDataSet(cdsCheques);
    m_saldo = numero(editValorTotalCheques);
    editSaldoACadastrar->setText(dinheiroCheque(m_saldo));
    Iniciar_Insert_DataSet();
    editChequeQuantidade->setFocus();
}

// Fills the boxes from the members: for the first cheque they hold what the opener set, afterwards
// what bbGravarClick() kept from the cheque before. The number alone is cleared, since it differs
// from cheque to cheque. m_saldo must be up to date before the call, because the value proposed at
// the end is taken from it.
void TfCadCheque_Externo_Venda::Iniciar_Insert_DataSet()
{
    dbrgTipoPessoa->setCurrentIndex(0);
    DBEditCorrentista->setText(sNomeCorrentista);
    DBEditCPF->setText(sCPF);
    DBEditCNPJ->setText(sCNPJ);
    DBEditAgencia->setText(sAgencia);
    DBEditConta->setText(sConta);
    DBEditNominal->setText(sNominalA);
    DBEditAvalistaTerceiros->setText(sAvalista);
    DBEditNum_Cheque->clear();
    DBEditEmissao->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    DBEditVencimento->setText(dVencimento.toString(QStringLiteral("dd/MM/yyyy")));
    // The member keeps the bank's ID while the box shows its code, so the code is read back from
    // the table. Without a bank the box is left as it stands.
    if (iID_Banco > 0)
        edtCodigoBanco->setText(serverConnections().Conexao->value(QStringLiteral("select CODIGO from BANCO where ID = :pa0"),
                                                                   {iID_Banco}).toString());
    CalcularDivCheques();
}

void TfCadCheque_Externo_Venda::CalcularDivCheques()
{
    const double total = numero(editValorTotalCheques);
    // An empty or unreadable quantity reads as 0; the floor of 1 avoids a division by zero.
    const int q = std::max(1, int(numero(editChequeQuantidade)));
    editValorDivididoCheques->setText(dinheiroCheque(total / q));
    const int n = cdsCheques->active() ? cdsCheques->recordCount() : 0;
    // Until a cheque is registered the balance follows the total box. After that it is set by
    // CalcularChequesCadastrados(), which subtracts what was registered.
    if (n == 0)
        m_saldo = total;
    // Splits the balance, not the total, among the cheques still to come, so a value changed by
    // the user is made up by the rest. For 300.00 in 3 cheques the first proposal is 100.00; if
    // 120.00 is saved instead, the next is 180.00 / 2 = 90.00. The last planned cheque, and any
    // beyond the quantity, gets the whole balance, which also absorbs the cents lost in rounding.
    const double proposto = n < q ? m_saldo / (q - n) : m_saldo;
    DBEditValor->setText(dinheiroCheque(Format::roundHalfAway(proposto, 2)));
}

double TfCadCheque_Externo_Venda::CalcularChequesCadastrados()
{
    double soma = 0;
    for (cdsCheques->first(); !cdsCheques->eof(); cdsCheques->next())
        soma += cdsCheques->fieldByName(QStringLiteral("ValorCheque"))->asFloat();
    // Rounding removes binary residue that would keep the dialog open: 0.70 + 0.10 adds up to
    // slightly less than 0.80, leaving a tiny positive balance where bbGravarClick() expects zero.
    // An overpayment gives a negative balance.
    m_saldo = Format::roundHalfAway(numero(editValorTotalCheques) - soma, 2);
    editSaldoACadastrar->setText(dinheiroCheque(m_saldo));
    return m_saldo;
}

// Only a warning, because the same number can exist on another account. The refusal is in
// bbGravarClick(), which also compares bank, branch, account and document.
void TfCadCheque_Externo_Venda::DBEditNum_ChequeExit()
{
    const QString num = DBEditNum_Cheque->text().trimmed();
    if (!num.isEmpty() && cdsCheques->active()
        && cdsCheques->locate(QStringLiteral("Num_Cheque"), num))
        Messages::warning(QStringLiteral("Atenção...\rNumero de cheque já cadastrado para esta Venda.\r"
                                         "Verifique se tem a mesma conta ou não."));
}

// Runs on Enter, on leaving the box and again from CamposObrigatorios(). It turns the code into
// the ID that digitado() stores; an empty code means no bank, ID 0.
void TfCadCheque_Externo_Venda::edtCodigoBancoKeyPress()
{
    const QString codigo = edtCodigoBanco->text().trimmed();
    iID_Banco = codigo.isEmpty() ? 0 : financeLookups().PegarID_BancoPeloCodigo(codigo.toInt());
}

// The lookup and this form work on the same cdsBanco, so the choice is read from its current row.
// That happens before the filter is cleared, since changing the filter can move the row. The
// filter is cleared even when nothing was confirmed, so none stays behind on the bank list.
void TfCadCheque_Externo_Venda::sbConsultaBancoClick()
{
    TfConsultaBanco consulta(this);
    ModalRunner::exec(&consulta);
    ClientDataSet *bancos = financeLookups().cdsBanco;
    if (consulta.Confirmou && bancos->active() && !bancos->isEmpty()) {
        iID_Banco = bancos->fieldByName(QStringLiteral("ID"))->asInteger();
        edtCodigoBanco->setText(bancos->fieldByName(QStringLiteral("CODIGO"))->asString());
        edtCodigoBanco->setFocus();
    }
    bancos->setFiltered(false);
    bancos->setFilter(QString());
}

// Stops at the first failing box, warns and puts the focus there. It also refreshes iID_Banco, so
// it has to run before digitado(). The CPF and CNPJ are checked separately in bbGravarClick().
bool TfCadCheque_Externo_Venda::CamposObrigatorios()
{
    auto falha = [](QLineEdit *e, const QString &texto) {
        Messages::warning(texto);
        e->setFocus();
        return false;
    };
    const QDate emissao = dataDe(DBEditEmissao), vencimento = dataDe(DBEditVencimento);
    // The due date is required, while an issue date that cannot be read merely skips the
    // comparison. A cheque due on its day of issue passes.
    if (!vencimento.isValid() || (emissao.isValid() && vencimento < emissao))
        return falha(DBEditVencimento, QStringLiteral("Atenção...\rdata de vencimento deve ser maior ou igual a data de emissão."));
    if (DBEditNum_Cheque->text().trimmed().isEmpty())
        return falha(DBEditNum_Cheque, QStringLiteral("Atenção...\rNumero do Cheque deve ser preenchido."));
    if (DBEditAgencia->text().trimmed().isEmpty())
        return falha(DBEditAgencia, QStringLiteral("Atenção...\rNumero da Agencia deve ser preenchida."));
    if (DBEditConta->text().trimmed().isEmpty())
        return falha(DBEditConta, QStringLiteral("Atenção...\rNumero da Conta deve ser preenchida."));
    if (DBEditCorrentista->text().trimmed().isEmpty())
        return falha(DBEditCorrentista, QStringLiteral("Atenção...\rO Correntista deve ser preenchida."));
    if (DBEditValor->text().trimmed().isEmpty())
        return falha(DBEditValor, QStringLiteral("Atenção...\rO Valor do Cheque deve ser preenchido."));
    // numero() gives 0 for text that is not a number, so such text is refused here too.
    if (numero(DBEditValor) <= 0)
        return falha(DBEditValor, QStringLiteral("Atenção...\rO Valor do Cheque deve ser maior que zero ( 0 )."));
    // The drawee bank is the one whose code is in the box, whether or not Enter was pressed
    // there; a code the registry does not know is refused rather than saved as no bank.
    edtCodigoBancoKeyPress();
    const QString banco = edtCodigoBanco->text().trimmed();
    if (!banco.isEmpty() && iID_Banco <= 0)
        return falha(edtCodigoBanco, QStringLiteral("Atenção...\rO banco de código %1 não está cadastrado: "
                                                    "escolha-o na consulta (\"...\") ou cadastre-o em Bancos.")
                                         .arg(banco));
    return true;
}

// Leaves cpf and cnpj empty: bbGravarClick() fills them once it knows which document counts. The
// bank is the ID resolved last, not the text in the box.
ChequeRecebido TfCadCheque_Externo_Venda::digitado() const
{
    ChequeRecebido c;
    c.idEmpresa = clientSession().idEmpresa_DM;
    c.idCliente = iID_Cliente;
    c.idUsuario = iID_Usuario;
    c.idVendedor = iID_Vendedor;
    c.numNota = iNum_Nota;
    c.numOS = iNum_OS;
    c.idBanco = iID_Banco;
    c.pfPj = dbrgTipoPessoa->currentIndex() == 0 ? QStringLiteral("F") : QStringLiteral("J");
    c.agencia = DBEditAgencia->text().trimmed();
    c.conta = DBEditConta->text().trimmed();
    c.correntista = DBEditCorrentista->text().trimmed();
    c.numero = DBEditNum_Cheque->text().trimmed();
    c.nominal = DBEditNominal->text().trimmed();
    c.avalista = DBEditAvalistaTerceiros->text().trimmed();
    c.emissao = QDateTime(dataDe(DBEditEmissao), QTime::currentTime());
    c.vencimento = dataDe(DBEditVencimento);
    // Rounded to cents, so the sum of the grid rows and the one made in pedir() work on the same
    // amounts.
    c.valor = Format::roundHalfAway(numero(DBEditValor), 2);
    return c;
}

// Every check comes before the first change to lancados, so a refused cheque leaves the list, the
// balance and the typed boxes as they were. Nothing is written to the database here.
void TfCadCheque_Externo_Venda::bbGravarClick()
{
    if (!CamposObrigatorios())
        return;
    const QString cpf = DBEditCPF->text(), cnpj = DBEditCNPJ->text();
    // The customer's other document may still be in its disabled box; testing isEnabled() keeps it
    // out of the cheque.
    const bool temCpf = DBEditCPF->isEnabled() && preenchido(cpf, kMascaraCPF);
    const bool temCnpj = DBEditCNPJ->isEnabled() && preenchido(cnpj, kMascaraCNPJ);
    ChequeRecebido cheque = digitado();
    cheque.cpf = temCpf ? cpf : QString();
    cheque.cnpj = temCnpj ? cnpj : QString();
    // At most one of the two entries gets past the first test, because only one box is enabled at
    // a time. A blank document is skipped together with its database lookup.
    for (const auto &[tem, texto, campo, mensagem, controle] :
         {std::tuple{temCpf, cpf, QStringLiteral("CPF"), QStringLiteral("Atenção.. o CPF digitado é inválido."), DBEditCPF},
          std::tuple{temCnpj, cnpj, QStringLiteral("CNPJ"), QStringLiteral("Atenção.. o CNPJ digitado é inválido."), DBEditCNPJ}}) {
        if (!tem)
            continue;
        const bool valido = campo == QLatin1String("CPF") ? ValidaCPF(texto) : ValidaCNPJ(texto);
        if (!valido) {
            Messages::warning(mensagem);
            controle->setFocus();
            return;
        }
        if (chequesData().VerificaChequeExternoCadastrado(campo, texto, cheque.conta, cheque.agencia,
                                                          cheque.numero, iID_Banco, 0,
                                                          QStringLiteral(" "))) {
            controle->setFocus();
            return;
        }
    }
    // The same cheque typed twice here is not yet in the database: it is refused as it would
    // be there.
    for (int i = 0; i < lancados.size(); ++i) {
        // All six values must match for a refusal, so number 100 on two different accounts is
        // accepted. The position i + 1 equals the Parcela shown in the grid, as both lists grow
        // together.
        const ChequeRecebido &outro = lancados[i];
        if (outro.idBanco == cheque.idBanco && outro.agencia == cheque.agencia
            && outro.conta == cheque.conta && outro.numero == cheque.numero
            && outro.cpf == cheque.cpf && outro.cnpj == cheque.cnpj) {
            Messages::warning(QStringLiteral("Atenção...\rEste cheque já foi lançado nesta venda "
                                             "(parcela %1).")
                                  .arg(i + 1));
            DBEditNum_Cheque->setFocus();
            return;
        }
    }
    // Carried to the next cheque.
    sNomeCorrentista = cheque.correntista;
    sCPF = cheque.cpf;
    sCNPJ = cheque.cnpj;
    sAgencia = cheque.agencia;
    sConta = cheque.conta;
    sNominalA = cheque.nominal;
    sAvalista = cheque.avalista;
    dVencimento = cheque.vencimento;
    lancados.append(cheque);
    bConfirmar = true;
    const int parcela = cdsCheques->recordCount() + 1;
    cdsCheques->append();
    // Just the position in this list. The key of the table row is drawn in gravar().
    cdsCheques->fieldByName(QStringLiteral("ID"))->setAsInteger(parcela);
    cdsCheques->fieldByName(QStringLiteral("Parcela"))->setAsInteger(parcela);
    cdsCheques->fieldByName(QStringLiteral("ValorCheque"))->setAsFloat(cheque.valor);
    cdsCheques->fieldByName(QStringLiteral("Num_Cheque"))->setAsString(cheque.numero);
    cdsCheques->fieldByName(QStringLiteral("Vencimento"))->setAsDate(cheque.vencimento);
    cdsCheques->post();
    // Reads the rows, so the new one must be posted first. With a total of 300.00, cheques of
    // 100.00 and 200.00 bring the balance to 0 and end the dialog; a last cheque of 250.00 would
    // end it too, at -50.00.
    if (CalcularChequesCadastrados() <= 0) {
        accept();
        return;
    }
    Iniciar_Insert_DataSet();
    DBEditNum_Cheque->setFocus();
}

void ChequeRecebido::gravar(SqlConnection &c, int idUsuarioLog) const
{
    // A Firebird generator works outside the transaction: if the closing is rolled back, the
    // number is not given back and the IDs show a gap.
    const int id = c.value(QStringLiteral("select gen_id(GEN_CHEQUE_EXTERNO_ID, 1) from RDB$DATABASE")).toInt();
    // The values are bound by position, :pa0 to :pa19, so the list below must keep the order of
    // the columns; NUM_OS comes last among them. The registration time is the server's, and the
    // four status flags start as 'N'.
    c.execute(QStringLiteral(
                  "insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_CLIENTE, ID_USUARIO, ID_VENDEDOR, NUM_NOTA, "
                  "PF_PJ, ID_BANCO, AGENCIA, NUM_CONTA, CORRENTISTA, CPF, CNPJ, NUM_CHEQUE, EMISSAO, "
                  "VENCIMENTO, VALOR, NOMINAL_A, AVALISTA_TERCEIRO, NUM_OS, DTCADASTRO, CH_REPASSADO, CH_DEVOLVIDO, "
                  "CH_DEPOSITADO, CH_ANTECIPADO) values (:pa0, :pa1, :pa2, :pa3, :pa4, :pa5, :pa6, :pa7, "
                  ":pa8, :pa9, :pa10, :pa11, :pa12, :pa13, :pa14, :pa15, :pa16, :pa17, :pa18, "
                  ":pa19, current_timestamp, 'N', 'N', 'N', 'N')"),
              QVariantList{id, idEmpresa, idCliente, idUsuario, idVendedor, numNota, pfPj, idBanco, agencia,
                           conta, correntista, cpf, cnpj, numero, emissao, vencimento, valor, nominal,
                           avalista, numOS});
    // Without a positive log user, the audit entry goes to the user stored on the cheque. If the
    // entry is not written, the call ends through abortSilently() instead of returning normally to
    // the closing.
    if (!clientSession().ExecutaSQLLog(idUsuarioLog > 0 ? idUsuarioLog : idUsuario, QStringLiteral("I"),
                                       QStringLiteral("ID Inseridos: ID:%1").arg(id),
                                       QDateTime::currentDateTime(), QStringLiteral("Cheque_Externo")))
        abortSilently();
}

QString TfCadCheque_Externo_Venda::semCheques()
{
    return QStringLiteral("Atenção...\rOs cheques do pagamento não foram cadastrados: nada foi "
                          "gravado.\rInforme de novo o pagamento, ou cancele-o.");
}

// An empty list and nullopt mean different things to the caller: the first says no cheque details
// were needed, the second that the payment is not covered and must not be closed.
std::optional<QList<ChequeRecebido>> TfCadCheque_Externo_Venda::pedir(ClientDataSet *pagamentos,
                                                                       const Destino &destino,
                                                                       QWidget *owner)
{
    SqlConnection &c = *serverConnections().Conexao;
    QSet<int> tiposCheque;
    auto tipos = c.query(QStringLiteral("select ID from TIPOPAGAMENTO where CHAMA_CAD_CHEQUE_EXTERNO = 'S'"));
    while (tipos.next())
        tiposCheque.insert(tipos.value(0).toInt());
    double total = 0;
    if (pagamentos->active()) {
        // The scan moves the cursor of a dataset that belongs to the caller, so its position is
        // restored afterwards. Rows of 50.00 in cash, 120.00 and 80.00 in a cheque type give a
        // total of 200.00.
        const auto marca = pagamentos->bookmark();
        for (pagamentos->first(); !pagamentos->eof(); pagamentos->next())
            if (tiposCheque.contains(pagamentos->fieldByName(QStringLiteral("ID_TIPOPAGAMENTO"))->asInteger()))
                total += pagamentos->fieldByName(QStringLiteral("VALOR"))->asFloat();
        pagamentos->gotoBookmark(marca);
    }
    total = Format::roundHalfAway(total, 2);
    // Also the way out when the dataset is closed, since the total then stays 0. No dialog is
    // shown.
    if (total <= 0)
        return QList<ChequeRecebido>();
    TfCadCheque_Externo_Venda cheques(owner);
    cheques.iNum_Nota = destino.numNota;
    cheques.iNum_OS = destino.numOS;
    cheques.iID_Cliente = destino.idCliente;
    cheques.iID_Vendedor = destino.idVendedor;
    cheques.iID_Usuario = destino.idUsuario;
    cheques.sNomeCorrentista = destino.nome;
    cheques.sCPF = destino.cpf;
    cheques.sCNPJ = destino.cnpj;
    const QString texto = Format::formatFloat(QStringLiteral("0.00"), total);
    // The total is the payment's: cheques of another total would not pay it.
    cheques.editValorTotalCheques->setReadOnly(true);
    // Has to be set before the dialog runs, because FormShow() takes the starting balance from
    // this box.
    cheques.editValorTotalCheques->setText(texto);
    cheques.editValorDivididoCheques->setText(texto);
    cheques.editSaldoACadastrar->setText(texto);
    ModalRunner::exec(&cheques);
    // The outcome is judged by the amount covered, not by how the dialog was closed. Leaving it
    // with 100.00 registered out of 200.00 gives nullopt, and the cheques already typed are
    // dropped with the dialog; an excess is accepted.
    double cobertos = 0;
    for (const ChequeRecebido &cheque : cheques.lancados)
        cobertos += cheque.valor;
    if (Format::roundHalfAway(cobertos, 2) < total)
        return std::nullopt;
    return cheques.lancados;
}
