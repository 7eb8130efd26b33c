/*
 * Records the advance of receivables for one bank account and gives the bank-operation screens
 * their shared steps. ConfirmarTotais looks for an advance of the same day, kind and account,
 * opens the dialog on that row or a new one, and answers whether the clerk confirmed; the dialog
 * writes the totals into the same shared dataset. The functions of OperacaoBancaria keep the
 * marks, count and total of a list in step, sum it, and write or reverse rows inside a
 * transaction. Their failures come back as text, where an empty string means success.
 */
#include "finance/accounts/collection/AntecipacaoRecebeiveis.h"

#include "core/FormSession.h"
#include "finance/banking/BankingData.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Messages.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"
#include "data/FinanceLookups.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Builds a bold label for one account detail; `parent` owns it. The text stays empty until
// ConfirmarTotais finds the account.
QLabel *valorConta(QWidget *parent, const char *nome)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nome));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TfAntecipacaoRecebeiveis::TfAntecipacaoRecebeiveis(QWidget *owner) : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("fAntecipacaoRecebeiveis"));
    setWindowTitle(QStringLiteral("Antecipação de Recebiveis"));
    // This dataset is shared, not the dialog's own: ConfirmarTotais fills it before constructing
    // the dialog, so the bound widgets start on the row it selected.
    ClientDataSet *ds = bankingData().cdsAntecipacao_Recebiveis;
    setDataSet(ds);

    auto *corpo = new QWidget(this);
    auto *grade = new QGridLayout(corpo);
    // The clerk types only the net amount. The gross and the calculated net are set by
    // ConfirmarTotais, and the calculated one is there for comparison: bbGravarClick never stores
    // it.
    EditValorBruto = new DecimalEdit(corpo, 2);
    EditValorBruto->setObjectName(QStringLiteral("EditValorBruto"));
    EditValorBruto->setReadOnly(true);
    EditValorLiquido = new DecimalEdit(corpo, 2);
    EditValorLiquido->setObjectName(QStringLiteral("EditValorLiquido"));
    edtValorLiquidoCalculado = new DecimalEdit(corpo, 2);
    edtValorLiquidoCalculado->setObjectName(QStringLiteral("edtValorLiquidoCalculado"));
    edtValorLiquidoCalculado->setReadOnly(true);
    for (DecimalEdit *e : {EditValorBruto, EditValorLiquido, edtValorLiquidoCalculado})
        e->setMaximumWidth(150);
    grade->addWidget(new QLabel(QStringLiteral("Valor Bruto :"), corpo), 0, 0);
    grade->addWidget(EditValorBruto, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Valor Liquido :"), corpo), 1, 0);
    grade->addWidget(EditValorLiquido, 1, 1);
    auto *dica = new QLabel(QStringLiteral("<- Digitar o Valor Recebido"), corpo);
    dica->setStyleSheet(QStringLiteral("color: #c01c28; font-weight: bold;"));
    grade->addWidget(dica, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Valor Liquido Calculado:"), corpo), 2, 0);
    grade->addWidget(edtValorLiquidoCalculado, 2, 1);

    DBLboxPlano_Contas = new QComboBox(corpo);
    DBLboxPlano_Contas->setObjectName(QStringLiteral("DBLboxPlano_Contas"));
    DBLboxPlano_Contas->setMinimumWidth(320);
    // The combo keeps the plan's ID in ID_PLANO_CONTA while showing its DESCRICAO, which is why
    // FormShow can select an entry by ID with findData.
    FieldBinding::bindLookup(DBLboxPlano_Contas, ds, QStringLiteral("ID_PLANO_CONTA"),
                             financeLookups().cdsPlano_Conta, QStringLiteral("ID"),
                             QStringLiteral("DESCRICAO"));
    grade->addWidget(new QLabel(QStringLiteral("Plano de Contas :"), corpo), 3, 0);
    grade->addWidget(DBLboxPlano_Contas, 3, 1, 1, 2);

    auto *conta = new QGroupBox(QStringLiteral("Conta Bancária da Antecipação :"), corpo);
    auto *dadosConta = new QFormLayout(conta);
    lblConta = valorConta(conta, "lblConta");
    lblAgencia = valorConta(conta, "lblAgencia");
    lblBanco = valorConta(conta, "lblBanco");
    lblCorrentista = valorConta(conta, "lblCorrentista");
    dadosConta->addRow(QStringLiteral("Conta :"), lblConta);
    dadosConta->addRow(QStringLiteral("Agência :"), lblAgencia);
    dadosConta->addRow(QStringLiteral("Banco:"), lblBanco);
    dadosConta->addRow(QStringLiteral("Correntista :"), lblCorrentista);
    grade->addWidget(conta, 4, 0, 1, 3);

    dtpDataAntecipacao = new QDateEdit(corpo);
    dtpDataAntecipacao->setObjectName(QStringLiteral("dtpDataAntecipacao"));
    dtpDataAntecipacao->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The date is fixed because ConfirmarTotais searched for an existing advance by it; changing
    // it here would store the row under a day that was not searched.
    dtpDataAntecipacao->setEnabled(false);
    grade->addWidget(new QLabel(QStringLiteral("Data da Antecipação :"), corpo), 5, 0);
    grade->addWidget(dtpDataAntecipacao, 5, 1);

    DBMemoObs = new QPlainTextEdit(corpo);
    DBMemoObs->setObjectName(QStringLiteral("DBMemoObs"));
    DBMemoObs->setMaximumHeight(70);
    FieldBinding::bind(DBMemoObs, ds, QStringLiteral("OBS"));
    grade->addWidget(new QLabel(QStringLiteral("Observações :"), corpo), 6, 0, Qt::AlignTop);
    grade->addWidget(DBMemoObs, 6, 1, 1, 2);

    // The body goes in at position 1, after the first item of the layout the base form built. It
    // is placed only if that layout is a vertical box.
    if (auto *v = qobject_cast<QVBoxLayout *>(layout()))
        v->insertWidget(1, corpo);
    resize(560, 440);
}

void TfAntecipacaoRecebeiveis::FormShow()
{
    // The heading names the operation; the base's "Inserindo..." would hide it.
    const QString mensagem = LMensagem->text();
    TfFormBaseLancamentos::FormShow();
    if (!mensagem.isEmpty())
        LMensagem->setText(mensagem);
    // The chart is read for the current company, leaving out accounts with SINAL '-' or 'n'. This
    // has to come before the plan is selected below, since findData can only find entries already
    // listed.
    financeLookups().SelecionaPlano_de_Contas_Crud(
        QStringLiteral(" and SINAL <> '-' and SINAL <> 'n' and ID_EMPRESA = %1").arg(iID_Empresa),
        QStringLiteral(" Order by DESCRICAO"));
    ClientDataSet *ds = dsPrinc();
    // Zero means no plan: the field is cleared to null instead of storing 0, and the combo shows
    // no selection, so bbGravarClick refuses until the clerk picks one.
    if (iID_Plano_Conta > 0)
        ds->fieldByName(QStringLiteral("ID_PLANO_CONTA"))->setAsInteger(iID_Plano_Conta);
    else
        ds->fieldByName(QStringLiteral("ID_PLANO_CONTA"))->clear();
    // The lookup shows what the field holds once the chart of accounts is read.
    DBLboxPlano_Contas->setCurrentIndex(
        iID_Plano_Conta > 0 ? DBLboxPlano_Contas->findData(iID_Plano_Conta) : -1);
    DBLboxPlano_Contas->setFocus();
}

// Checks the amounts and the plan, then fills and posts the row before handing over to the base
// form's save. A refusal returns before the dataset is touched, leaving the dialog open with what
// was typed.
void TfAntecipacaoRecebeiveis::bbGravarClick()
{
    const double bruto = EditValorBruto->value();
    const double liquido = EditValorLiquido->value();
    // Written as a negated comparison so that a value that is not a number is refused as well as
    // zero and negatives.
    if (!(bruto > 0)) {
        Messages::warning(QStringLiteral(
            "Atenção...\rNão é permitido Valor Bruto menor ou igual a zero (0)."));
        return;
    }
    if (!(liquido > 0)) {
        Messages::warning(QStringLiteral(
            "Atenção...\rNão é permitido Valor Liquido menor ou igual a zero (0)."));
        EditValorLiquido->setFocus();
        return;
    }
    if (DBLboxPlano_Contas->currentText().trimmed().isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\rÉ necessário informar um plano de contas."));
        DBLboxPlano_Contas->setFocus();
        return;
    }
    ClientDataSet *ds = dsPrinc();
    // Fields can be set only while the row is being inserted or edited. A row already in either
    // state stays in it; otherwise the current row is put into edit.
    if (ds->state() != DataSetState::Insert && ds->state() != DataSetState::Edit)
        ds->edit();
    // These columns have no bound widget, so they are copied by hand; ID_PLANO_CONTA and OBS reach
    // the row through their bindings.
    ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setAsInteger(iID_Empresa);
    ds->fieldByName(QStringLiteral("ID_USUARIO"))->setAsInteger(IDUsuario);
    ds->fieldByName(QStringLiteral("DATA"))->setAsDate(dtpDataAntecipacao->date());
    ds->fieldByName(QStringLiteral("ID_BANCO_CONTA"))->setAsInteger(iID_BancoConta);
    ds->fieldByName(QStringLiteral("VALOR_BRUTO"))->setAsFloat(bruto);
    ds->fieldByName(QStringLiteral("VALOR_LIQUIDO"))->setAsFloat(liquido);
    ds->fieldByName(QStringLiteral("TIPO_RECEBIVEL"))->setAsString(sTipo_Recebivel);
    ds->post();
    TfFormBaseLancamentos::bbGravarClick();
}

// Static entry point. Returns the dialog's bConfirmar flag rather than the result of the modal
// loop.
bool TfAntecipacaoRecebeiveis::ConfirmarTotais(const Operacao &operacao, QWidget *owner)
{
    ClientDataSet *ar = bankingData().cdsAntecipacao_Recebiveis;
    // One day serves as both ends of the period, so only advances of that exact date, kind and
    // account are found. This decides between inserting and editing.
    bankingData().SelecionaAntecipacoesPeriodo_CRUD(
        operacao.data, operacao.data,
        QStringLiteral(" and TIPO_RECEBIVEL='%1'  and ID_BANCO_CONTA=%2")
            .arg(operacao.tipo)
            .arg(operacao.idBancoConta));
    const bool novo = !ar->active() || ar->isEmpty();
    const FormSession::LoggedUser usuario = FormSession::loggedUser();

    TfAntecipacaoRecebeiveis dialogo(owner);
    dialogo.LMensagem->setText(operacao.mensagem);
    dialogo.sTipo_Recebivel = operacao.tipo;
    dialogo.IDUsuario = usuario.id;
    dialogo.iID_Empresa = clientSession().idEmpresa_DM;
    dialogo.iID_BancoConta = operacao.idBancoConta;
    dialogo.bInserir = novo;
    dialogo.bPagar_Baixar = false;
    // A plan of zero or more from the caller wins, and 0 leaves the choice open. A negative one
    // means the caller has none: the stored row's plan is used, or 0 for a new advance.
    if (operacao.idPlanoConta >= 0)
        dialogo.iID_Plano_Conta = operacao.idPlanoConta;
    else
        dialogo.iID_Plano_Conta =
            novo ? 0 : ar->fieldByName(QStringLiteral("ID_PLANO_CONTA"))->asInteger();

    ClientDataSet *contas = financeLookups().cdsBanco_Conta;
    // locate also moves the cursor of the shared account list, and the fields below are read from
    // that row. If the account is not found, the labels stay blank and the dialog still opens.
    if (contas->active() && contas->locate(QStringLiteral("ID"), operacao.idBancoConta)) {
        dialogo.lblConta->setText(contas->fieldByName(QStringLiteral("NUM_CONTA"))->asString());
        dialogo.lblAgencia->setText(contas->fieldByName(QStringLiteral("AGENCIA"))->asString());
        dialogo.lblCorrentista->setText(
            contas->fieldByName(QStringLiteral("CORRENTISTA"))->asString());
        ClientDataSet *bancos = financeLookups().cdsBanco;
        if (!bancos->active())
            bancos->open();
        dialogo.lblBanco->setText(
            bancos
                ->lookup(QStringLiteral("ID"),
                         contas->fieldByName(QStringLiteral("ID_BANCO"))->asInteger(),
                         QStringLiteral("NOME"))
                .toString());
    }
    dialogo.dtpDataAntecipacao->setDate(operacao.data);
    dialogo.EditValorBruto->setValue(operacao.bruto);
    // A new advance starts with net equal to gross, for example 1000.00 and 1000.00, for the clerk
    // to lower. An existing one shows its stored net, while the gross above is always the
    // operation's current one.
    dialogo.EditValorLiquido->setValue(
        novo ? operacao.bruto : ar->fieldByName(QStringLiteral("VALOR_LIQUIDO"))->asFloat());
    dialogo.edtValorLiquidoCalculado->setValue(operacao.liquidoCalculado);
    ModalRunner::exec(&dialogo);
    return dialogo.bConfirmar;
}

namespace OperacaoBancaria {

// Runs the commands and then sends the pending changes of `linhas`, all in one transaction.
// Returns an empty string when committed, or the refusal's message.
QString gravar(ClientDataSet *linhas, const QList<Comando> &comandos)
{
    QString recusa;
    const ClientDataSet::ReconcileHandler anterior = linhas->onReconcileError;
    linhas->onReconcileError = [&recusa](ClientDataSet &, const DatabaseError &e, UpdateKind,
                                         ReconcileAction &) {
        // Only the first refusal is kept, so later rows failing in its wake do not replace it.
        if (recusa.isEmpty())
            recusa = e.message();
    };
    SqlConnection &conexao = *serverConnections().Conexao;
    try {
        SqlTransaction tx(conexao);
        for (const Comando &c : comandos)
            conexao.execute(c.sql, c.parametros);
        // The commit is reached only when no row was refused. Otherwise the transaction ends
        // uncommitted, and the commands run above do not stand without their rows.
        if (linhas->applyUpdates(0) == 0)
            tx.commit();
    } catch (const Error &e) {
        recusa = e.message();
    }
    // The temporary handler holds a reference to the local `recusa`, so it must be taken off
    // before returning. An Error is caught above so that this line is reached then too.
    linhas->onReconcileError = anterior;
    // After a refusal the unsent changes are dropped from the list; left pending, they would go
    // out with the next applyUpdates.
    if (!recusa.isEmpty() && linhas->active())
        linhas->cancelUpdates();
    return recusa;
}

// Deletes the row, writes its audit entry and runs the `marca` command as one unit. An exception
// at any of the three skips the commit. Returns an empty string on success.
QString estornar(const Comando &exclusao, const Comando &marca, const QString &auditoria,
                 const QString &tabela, int idUsuario)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    try {
        SqlTransaction tx(conexao);
        conexao.execute(exclusao.sql, exclusao.parametros);
        clientSession().ExecutaSQLLog(idUsuario, QStringLiteral("D"), auditoria,
                                      businessClock().agora(), tabela);
        conexao.execute(marca.sql, marca.parametros);
        tx.commit();
    } catch (const Error &e) {
        // Since an empty string means success, an error without a message is answered with "?" so
        // that the caller still sees a failure.
        return e.message().isEmpty() ? QStringLiteral("?") : e.message();
    }
    return QString();
}

// Joins the data fields of the current row, skipping those that are not data. A row with ID 7 and
// OBS "x" gives "ID:7 | OBS:x | ", the trailing separator included.
QString textoAuditoria(const ClientDataSet *ds)
{
    QString texto;
    for (Field *f : ds->fields())
        if (f->isData())
            texto += f->fieldName() + QLatin1Char(':') + f->asString() + QStringLiteral(" | ");
    return texto;
}

void estornarLinhas(ClientDataSet *ds, bool todos, const ComandosEstorno &comandos,
                    const QString &tabela, int idUsuario)
{
    struct Item
    {
        int id;
        QString auditoria;
    };
    // The audit texts are read before any row leaves, while the list still holds them.
    QList<Item> itens;
    if (todos) {
        for (ds->first(); !ds->eof(); ds->next())
            itens.append({ds->fieldByName(QStringLiteral("ID"))->asInteger(), textoAuditoria(ds)});
    } else {
        itens.append({ds->fieldByName(QStringLiteral("ID"))->asInteger(), textoAuditoria(ds)});
    }
    // Each item has its own transaction in estornar: a failure warns and the loop goes on, so
    // items reversed before or after it stay reversed.
    for (const Item &item : itens) {
        const auto [exclusao, marca] = comandos(item.id);
        const QString recusa = estornar(exclusao, marca, item.auditoria, tabela, idUsuario);
        if (!recusa.isEmpty())
            Messages::warning(
                QStringLiteral("Atenção...\rProblemas ao Estornar o Item selecionado.\r"
                               "Contate o Administrador do Sistema."));
    }
}

void listarContas(QComboBox *conta)
{
    ClientDataSet *contas = financeLookups().cdsBanco_Conta;
    // Signals are held back while the list is rebuilt, so handlers of the combo do not run for
    // half-filled entries or for the final reset to no selection.
    const QSignalBlocker bloqueio(conta);
    conta->clear();
    // Reading by row number leaves the dataset's cursor alone. The ID stored as item data is what
    // mostrarConta later looks up.
    for (int r = 0; r < contas->recordCount(); ++r)
        conta->addItem(
            contas->valueAt(r, contas->fieldByName(QStringLiteral("NUM_CONTA"))).toString(),
            contas->valueAt(r, contas->fieldByName(QStringLiteral("ID"))));
    conta->setCurrentIndex(-1);
}

void mostrarConta(const QComboBox *conta, QLabel *agencia, QLabel *correntista, QLabel *banco)
{
    ClientDataSet *contas = financeLookups().cdsBanco_Conta;
    // The conditions run in order, so locate is tried only with an account chosen and the list
    // open. When any fails, the three labels are emptied rather than left showing the previous
    // account.
    const bool achou = conta->currentIndex() >= 0 && contas->active()
                       && contas->locate(QStringLiteral("ID"), conta->currentData());
    agencia->setText(achou ? contas->fieldByName(QStringLiteral("AGENCIA"))->asString()
                           : QString());
    correntista->setText(achou ? contas->fieldByName(QStringLiteral("CORRENTISTA"))->asString()
                               : QString());
    banco->setText(achou ? contas->fieldByName(QStringLiteral("lookupBanco"))->asString()
                         : QString());
}

// Toggles the mark of one row and adjusts the caller's running total and count by it. With a total
// of 150 and 2 marked, unmarking a row of 50 leaves 100 and 1. Returns false, changing nothing,
// when there are no rows.
bool alternarMarca(ClientDataSet *ds, int linha, double &total, int &quantidade)
{
    if (!ds->active() || ds->isEmpty())
        return false;
    if (linha >= 0)
        ds->setRecNo(linha + 1);
    Field *marca = ds->fieldByName(QStringLiteral("xCheck"));
    const double v = ds->fieldByName(QStringLiteral("xValor"))->asFloat();
    ds->edit();
    // Only "S" counts as marked; a blank or any other value is treated as unmarked and becomes
    // "S".
    if (marca->asString().trimmed() == QLatin1String("S")) {
        marca->setAsString(QStringLiteral("N"));
        --quantidade;
        total -= v;
    } else {
        marca->setAsString(QStringLiteral("S"));
        ++quantidade;
        total += v;
    }
    ds->post();
    return true;
}

// Rebuilds total and count from zero instead of adjusting them, so their earlier values do not
// matter. Unmarking, or a closed dataset, leaves both at 0.
void marcarTodos(ClientDataSet *ds, bool marcar, double &total, int &quantidade)
{
    total = 0;
    quantidade = 0;
    if (!ds->active())
        return;
    // Bound controls are kept from following the cursor through the loop. The matching
    // enableControls comes after the return to the first row.
    ds->disableControls();
    for (ds->first(); !ds->eof(); ds->next()) {
        ds->edit();
        ds->fieldByName(QStringLiteral("xCheck"))
            ->setAsString(marcar ? QStringLiteral("S") : QStringLiteral("N"));
        ds->post();
        if (marcar) {
            total += ds->fieldByName(QStringLiteral("xValor"))->asFloat();
            ++quantidade;
        }
    }
    ds->first();
    ds->enableControls();
}

// Adjusts the totals it receives, so they must agree with the marks on entry. For rows of 10, 20
// and 30 with only the first marked, 10 and 1 become 50 and 2. A closed dataset leaves them
// untouched.
void inverterMarcas(ClientDataSet *ds, double &total, int &quantidade)
{
    if (!ds->active())
        return;
    ds->disableControls();
    for (ds->first(); !ds->eof(); ds->next()) {
        Field *marca = ds->fieldByName(QStringLiteral("xCheck"));
        const double v = ds->fieldByName(QStringLiteral("xValor"))->asFloat();
        // The old mark is read before the edit because the sign of the adjustment below depends on
        // it.
        const bool marcado = marca->asString().trimmed() == QLatin1String("S");
        ds->edit();
        marca->setAsString(marcado ? QStringLiteral("N") : QStringLiteral("S"));
        ds->post();
        quantidade += marcado ? -1 : 1;
        total += marcado ? -v : v;
    }
    ds->first();
    ds->enableControls();
}

// Sums the whole list, marked or not, reading by row number so the cursor stays put. A VALOR of
// 100 with a charge of 3 adds 100 to gross, 97 to net and 3 to interest. `campoJuros` names the
// column holding the charge.
Somas somar(const ClientDataSet *ds, const QString &campoJuros)
{
    Somas s;
    if (!ds->active())
        return s;
    const Field *fValor = ds->fieldByName(QStringLiteral("VALOR"));
    const Field *fJuros = ds->fieldByName(campoJuros);
    s.quantidade = ds->recordCount();
    for (int r = 0; r < s.quantidade; ++r) {
        const double v = ds->valueAt(r, fValor).toDouble();
        const double j = ds->valueAt(r, fJuros).toDouble(); // absent counts as 0
        s.bruto += v;
        s.liquido += v - j;
        s.juros += j;
    }
    return s;
}

// Gives the interest as a percentage of the gross, followed by its amount: 25 on 1000 is a rate of
// 2.5. With a gross of zero the division is avoided and both figures are written as zero.
QString textoJuros(double juros, double bruto)
{
    if (bruto != 0)
        return Format::formatFloat(QStringLiteral("%0.00"), juros / bruto * 100)
               + QStringLiteral(" ") + Format::formatFloat(QStringLiteral("R$ #,##0.00"), juros);
    return Format::formatFloat(QStringLiteral("%0.00"), 0) + QStringLiteral("   ")
           + Format::formatFloat(QStringLiteral("R$ #,##0.00"), 0);
}

} // namespace OperacaoBancaria
