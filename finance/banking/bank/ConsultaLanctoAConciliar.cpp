/*
 * Lists bank statement rows for a period, lets the user tick them and reconciles the ticked ones
 * on one chosen date. The rows live in a data set owned by the banking data module, and the grid,
 * the tick helpers and the save step all work on that same set and its current row.
 * bbLocalizarClick turns the filter fields into an SQL condition and loads the set; the marking
 * methods then change only the xCheck field. bbGravarClick walks the loaded rows, reconciles the
 * ticked ones, notes per account the earliest day affected, rebuilds the balances from there and
 * finally runs the search again.
 */
#include "finance/banking/bank/ConsultaLanctoAConciliar.h"

#include "core/ScreenRegistry.h"
#include "core/ScreenRights.h"
#include "core/SearchCondition.h"
#include "finance/banking/bank/DataConciliacao.h"
#include "finance/banking/BankingData.h"
#include "finance/banking/cheques/ChequesData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/Exceptions.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "finance/banking/ConsultaContaCorrente.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"
#include "data/FinanceLookups.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

namespace {

// The object name is set to the same text as the member that holds the widget, so it can be found
// by name. A width of 0 leaves the field free to grow with the layout. The parent widget owns the
// field.
QLineEdit *novoEdit(QWidget *pai, const char *nome, int largura = 0)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (largura > 0)
        e->setMaximumWidth(largura);
    return e;
}

QPushButton *botaoConsulta(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // In a dialog, Qt makes push buttons auto-default, and Enter in a text field could then press
    // one of them; switching it off leaves these buttons to explicit clicks.
    b->setAutoDefault(false);
    return b;
}

// Fetches the shared statement set on each call instead of keeping a pointer in the screen. Moving
// its cursor here also moves the current row shown in the grid, unless controls are disabled.
ClientDataSet *lista()
{
    return bankingData().cdsBanco_Conta_Extrato;
}

// The tick of the current row (kept in memory only).
void marcar(ClientDataSet *ds, bool marcado)
{
    // The row is put into edit state before the field is written and posted straight after, so no
    // change is pending when a caller moves on to the next row.
    ds->edit();
    ds->fieldByName(QStringLiteral("xCheck"))
        ->setAsString(marcado ? QStringLiteral("S") : QStringLiteral("N"));
    ds->post();
}

// Anything other than "S" counts as unticked, so inverting a row whose tick holds any other text
// sets it to "S".
bool marcado(ClientDataSet *ds)
{
    return ds->fieldByName(QStringLiteral("xCheck"))->asString() == QLatin1String("S");
}

} // namespace

// Builds the filter box, the grid, the marking buttons, the quick search line and the progress bar
// in that order, then connects the signals once the widgets exist. No query is run here; FormShow
// does the first search.
TfConsultaLanctoAConciliar::TfConsultaLanctoAConciliar(QWidget *owner)
    : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("fConsultaLanctoAConciliar"));
    setWindowTitle(QStringLiteral("Consulta de Lançamento a Conciliar"));
    resize(1100, 620);
    auto *corpo = new QWidget(this);
    auto *layout = new QVBoxLayout(corpo);
    auto *filtro = new QGroupBox(corpo);
    auto *g = new QGridLayout(filtro);
    g->addWidget(new QLabel(QStringLiteral("Conta Corrente"), filtro), 0, 0);
    edtCodigoCliente = novoEdit(filtro, "edtCodigoCliente", 80);
    // Read-only because bbLocalizarClick converts this text with toInt: it should hold just "*"
    // for every account or an ID picked in the account search.
    edtCodigoCliente->setReadOnly(true);
    edtCodigoCliente->setText(QStringLiteral("*"));
    bbLocalizaCliente = botaoConsulta(filtro, "bbLocalizaCliente", QStringLiteral("..."));
    bbLocalizaCliente->setMaximumWidth(30);
    lblParaTodos = new QLabel(QStringLiteral("( * ) Para Todos"), filtro);
    lblParaTodos->setObjectName(QStringLiteral("lblParaTodos"));
    // QLabel has no double-click signal, so the screen watches the label's events and reacts in
    // eventFilter.
    lblParaTodos->installEventFilter(this);
    LContaDescricao = new QLabel(filtro);
    LContaDescricao->setObjectName(QStringLiteral("LContaDescricao"));
    auto *conta = new QHBoxLayout;
    conta->addWidget(edtCodigoCliente);
    conta->addWidget(bbLocalizaCliente);
    conta->addWidget(lblParaTodos);
    conta->addWidget(LContaDescricao, 1);
    g->addLayout(conta, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Vencimentos entre:"), filtro), 1, 0);
    dtIni = new QDateEdit(filtro);
    dtIni->setObjectName(QStringLiteral("dtIni"));
    dtFim = new QDateEdit(filtro);
    dtFim->setObjectName(QStringLiteral("dtFim"));
    for (QDateEdit *d : {dtIni, dtFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    auto *datas = new QHBoxLayout;
    datas->addWidget(dtIni);
    datas->addWidget(new QLabel(QStringLiteral("até"), filtro));
    datas->addWidget(dtFim);
    cbConciliados = new QCheckBox(QStringLiteral("Somente não Conciliados"), filtro);
    cbConciliados->setObjectName(QStringLiteral("cbConciliados"));
    cbConciliados->setChecked(true);
    datas->addWidget(cbConciliados);
    datas->addStretch(1);
    g->addLayout(datas, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Número do documento:"), filtro), 2, 0);
    edtNumDoc = novoEdit(filtro, "edtNumDoc", 180);
    g->addWidget(edtNumDoc, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Número do Cheque:"), filtro), 2, 2);
    edtNumCheque = novoEdit(filtro, "edtNumCheque", 120);
    g->addWidget(edtNumCheque, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Descrição:"), filtro), 3, 0);
    edtDescricao = novoEdit(filtro, "edtDescricao");
    // Keeps the description in capitals while the user types. setText moves the cursor to the end,
    // so its position is saved and put back; otherwise a letter typed in the middle of a word
    // would throw the cursor to the end. textEdited is not emitted by setText, so the handler does
    // not call itself.
    connect(edtDescricao, &QLineEdit::textEdited, edtDescricao, [this](const QString &t) {
        if (t != t.toUpper()) {
            const int pos = edtDescricao->cursorPosition();
            edtDescricao->setText(t.toUpper());
            edtDescricao->setCursorPosition(pos);
        }
    });
    g->addWidget(edtDescricao, 3, 1, 1, 2);
    bbLocalizar = botaoConsulta(filtro, "bbLocalizar", QStringLiteral("&Localizar"));
    g->addWidget(bbLocalizar, 3, 3);
    layout->addWidget(filtro);

    GridMarcar = new DataGrid(corpo);
    GridMarcar->setObjectName(QStringLiteral("GridMarcar"));
    GridMarcar->setDataSet(lista());
    // The two lists are paired by position: the third field, xlookContaCorrente, gets the third
    // title, "Conta". A column added to one list needs its title at the same place in the other.
    // xCheck must stay first, because the click handler below recognises the tick column by index
    // 0.
    GridMarcar->dataModel()->setColumns(
        {QStringLiteral("xCheck"), QStringLiteral("DATA"), QStringLiteral("xlookContaCorrente"),
         QStringLiteral("DOCUMENTO"), QStringLiteral("DESCRICAO"), QStringLiteral("VALOR_CREDITO"),
         QStringLiteral("VALOR_DEBITO"), QStringLiteral("NUM_CHEQUE"), QStringLiteral("xConciliado")},
        {QStringLiteral("Marcar"), QStringLiteral("Data"), QStringLiteral("Conta"),
         QStringLiteral("Nº Documento"), QStringLiteral("Descrição"), QStringLiteral("Crédito"),
         QStringLiteral("Débito"), QStringLiteral("Nº Cheque"), QStringLiteral("Conciliação")});
    GridMarcar->setCheckBoxColumn(QStringLiteral("xCheck"));
    // The grid does not edit any cell itself; ticks change through Acao_Marcacao and the marking
    // buttons.
    GridMarcar->setReadOnly(true);
    layout->addWidget(GridMarcar, 1);
    auto *marcas = new QHBoxLayout;
    sbMTodos = botaoConsulta(corpo, "sbMTodos", QStringLiteral("Marcar todos"));
    sbDTodos = botaoConsulta(corpo, "sbDTodos", QStringLiteral("Desmarcar todos"));
    sbInverter = botaoConsulta(corpo, "sbInverter", QStringLiteral("Inverter"));
    for (QPushButton *b : {sbMTodos, sbDTodos, sbInverter})
        marcas->addWidget(b);
    marcas->addStretch(1);
    layout->addLayout(marcas);
    auto *rapido = new QHBoxLayout;
    rapido->addWidget(new QLabel(QStringLiteral("Filtro rápido Número do Documento :"), corpo));
    edtFiltroDoc = novoEdit(corpo, "edtFiltroDoc", 120);
    // "0" stands for "not used" in the quick search fields, just as an empty text does;
    // sbFiltraIDClick tests for both and puts the "0" back afterwards.
    edtFiltroDoc->setText(QStringLiteral("0"));
    rapido->addWidget(edtFiltroDoc);
    rapido->addWidget(new QLabel(QStringLiteral("Número do cheque :"), corpo));
    edtFiltroCH = novoEdit(corpo, "edtFiltroCH", 90);
    edtFiltroCH->setText(QStringLiteral("0"));
    rapido->addWidget(edtFiltroCH);
    rapido->addWidget(new QLabel(QStringLiteral("Valor Crédito :"), corpo));
    edtValorC = new DecimalEdit(corpo);
    edtValorC->setObjectName(QStringLiteral("edtValorC"));
    edtValorC->setMaximumWidth(100);
    rapido->addWidget(edtValorC);
    rapido->addWidget(new QLabel(QStringLiteral("Valor Débito :"), corpo));
    edtValorD = new DecimalEdit(corpo);
    edtValorD->setObjectName(QStringLiteral("edtValorD"));
    edtValorD->setMaximumWidth(100);
    rapido->addWidget(edtValorD);
    sbFiltraID = botaoConsulta(corpo, "sbFiltraID", QStringLiteral("Filtrar"));
    sbFiltraID->setToolTip(QStringLiteral("Filtro rápido para registros já selecionados em tela."));
    rapido->addWidget(sbFiltraID);
    rapido->addStretch(1);
    layout->addLayout(rapido);
    Gauge = new QProgressBar(corpo);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setVisible(false);
    layout->addWidget(Gauge);
    // Places the content at index 1 of the base form's vertical layout, after the base's first
    // item, with stretch 1 so that it takes the spare height. If the base layout were of another
    // kind, the cast would give null and the insertion would be skipped.
    if (auto *principal = qobject_cast<QVBoxLayout *>(this->layout()))
        principal->insertWidget(1, corpo, 1);

    Handlers::connect(bbLocalizaCliente, &QPushButton::clicked, this,
                      [this] { bbLocalizaClienteClick(); });
    Handlers::connect(bbLocalizar, &QPushButton::clicked, this, [this] { bbLocalizarClick(); });
    Handlers::connect(sbMTodos, &QPushButton::clicked, this, [this] { MarcarDesmarcarTodos(true); });
    Handlers::connect(sbDTodos, &QPushButton::clicked, this, [this] { MarcarDesmarcarTodos(false); });
    Handlers::connect(sbInverter, &QPushButton::clicked, this, [this] { MarcarDesmarcarInverter(); });
    Handlers::connect(sbFiltraID, &QPushButton::clicked, this, [this] { sbFiltraIDClick(); });
    // Only a click in the first column toggles the tick; clicks in other columns just select the
    // row.
    connect(GridMarcar, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        if (i.column() == 0)
            Handlers::run([this] { Acao_Marcacao(); });
    });
}

// Handles the double click on the "all accounts" label and still passes every event to the base
// class, so the label's normal processing goes on.
bool TfConsultaLanctoAConciliar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblParaTodos && event->type() == QEvent::MouseButtonDblClick)
        Handlers::run([this] { lblParaTodosDblClick(); });
    return TfFormBaseLancamentos::eventFilter(watched, event);
}

// Sets both dates to today before searching, because bbLocalizarClick reads them from the fields.
// With the constructor's defaults, the first list shows today's unreconciled rows of every
// account. The account set is loaded for the current company beforehand.
void TfConsultaLanctoAConciliar::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    LMensagem->setText(QStringLiteral("Conciliação Bancária"));
    const QDate hoje = businessClock().agora().date();
    dtIni->setDate(hoje);
    dtFim->setDate(hoje);
    financeLookups().cdsBanco_Conta->setFiltered(false);
    financeLookups().SelecionarContaBancaria(
        QStringLiteral(" and ID_EMPRESA=%1").arg(clientSession().idEmpresa_DM));
    bbLocalizarClick();
}

// Opens the account search and takes the account from the current row of the shared account set,
// so the fields must be read before that set is closed at the end. Cancelling leaves the previous
// choice in place. The statement list is not reloaded until the user searches again.
void TfConsultaLanctoAConciliar::bbLocalizaClienteClick()
{
    TfConsultaContaCorrente consulta(this);
    ModalRunner::exec(&consulta);
    ClientDataSet *contas = financeLookups().cdsBanco_Conta;
    if (consulta.Confirmou) {
        if (contas->active() && !contas->isEmpty()) {
            edtCodigoCliente->setText(contas->fieldByName(QStringLiteral("ID"))->asString());
            LContaDescricao->setText(contas->fieldByName(QStringLiteral("NUM_CONTA"))->asString());
        } else {
            Messages::information(QStringLiteral("Nenhum registro encontrado."));
        }
    }
    contas->close();
}

void TfConsultaLanctoAConciliar::lblParaTodosDblClick()
{
    edtCodigoCliente->setText(QStringLiteral("*"));
    LContaDescricao->clear();
}

// Collects the filters as fragments that each begin with " and ", so they can be joined in any
// combination. Account 12, unreconciled and cheque 345 give " and ID_BANCO_CONTA = 12 and
// CONCILIADO = 'N' and NUM_CHEQUE = 345". The period is passed separately as two dates.
void TfConsultaLanctoAConciliar::bbLocalizarClick()
{
    // Typed texts go in quoted, the cheque number as a number.
    QString condicao;
    const QString conta = edtCodigoCliente->text().trimmed();
    if (conta != QLatin1String("*") && !conta.isEmpty())
        condicao += QStringLiteral(" and ID_BANCO_CONTA = %1").arg(conta.toInt());
    // The box chooses between two states: ticked lists unreconciled rows, unticked lists the
    // reconciled ones, not both together.
    condicao += cbConciliados->isChecked() ? QStringLiteral(" and CONCILIADO = 'N'")
                                           : QStringLiteral(" and CONCILIADO = 'S'");
    const QString documento = edtNumDoc->text().trimmed();
    if (!documento.isEmpty())
        condicao += QStringLiteral(" and DOCUMENTO = ") + QuotedStr(documento);
    const QString cheque = edtNumCheque->text().trimmed();
    if (!cheque.isEmpty()) {
        // A cheque text that is not a whole number is refused before the query runs, so the list
        // on screen stays as it was and the focus returns to the field.
        bool numero = false;
        const qlonglong n = cheque.toLongLong(&numero);
        if (!numero) {
            Messages::warning(QStringLiteral("Atenção...\nO Número do Cheque deve ser numérico."));
            edtNumCheque->setFocus();
            abortSilently();
        }
        condicao += QStringLiteral(" and NUM_CHEQUE = %1").arg(n);
    }
    const QString descricao = edtDescricao->text().trimmed();
    if (!descricao.isEmpty()) {
        // The builder can reject the typed description; its message is then shown and the search
        // stops. AbortError is caught first and passed on, so an abort does not also produce a
        // warning.
        try {
            condicao += QStringLiteral(" and ")
                        + SearchCondition::sql(QStringLiteral("DESCRICAO"), SearchCondition::Kind::Text,
                                               SearchCondition::Type::Contains, descricao);
        } catch (const AbortError &) {
            throw;
        } catch (const Error &e) {
            Messages::warning(e.message());
            abortSilently();
        }
    }
    bankingData().SelecionaContaBancoExtratoPeriodo(dtIni->date(), dtFim->date(), condicao);
}

// Sets the same tick on every loaded row and ends on the first one. The check for a closed or
// empty set comes before disableControls, so the early return cannot leave the grid frozen.
// Controls are off during the walk to keep the grid from following each cursor move.
void TfConsultaLanctoAConciliar::MarcarDesmarcarTodos(bool marcar)
{
    ClientDataSet *ds = lista();
    if (!ds->active() || ds->isEmpty())
        return;
    ds->disableControls();
    // The leading "::" is needed because the parameter marcar hides the helper function of the
    // same name.
    for (ds->first(); !ds->eof(); ds->next())
        ::marcar(ds, marcar);
    ds->first();
    ds->enableControls();
}

// Flips each row on its own value: ticks of S, N, S become N, S, N. Like the other bulk marking,
// it leaves the cursor on the first row.
void TfConsultaLanctoAConciliar::MarcarDesmarcarInverter()
{
    ClientDataSet *ds = lista();
    if (!ds->active() || ds->isEmpty())
        return;
    ds->disableControls();
    for (ds->first(); !ds->eof(); ds->next())
        marcar(ds, !marcado(ds));
    ds->first();
    ds->enableControls();
}

// Toggles just the current row, relying on the grid click having already made the clicked row
// current.
void TfConsultaLanctoAConciliar::Acao_Marcacao()
{
    ClientDataSet *ds = lista();
    if (!ds->active() || ds->isEmpty())
        return;
    marcar(ds, !marcado(ds));
}

// Moves the cursor to a matching row among those already loaded; it neither hides rows nor queries
// the database. Each filled field is looked up on its own, in the order cheque, document, credit,
// debit, and a lookup that fails shows its own message.
void TfConsultaLanctoAConciliar::sbFiltraIDClick()
{
    ClientDataSet *ds = lista();
    auto procurar = [ds](const QString &campo, const QVariant &valor) {
        if (!ds->active() || !ds->locate(campo, valor))
            Messages::information(QStringLiteral("Nenhum registro encontrado para o Filtro !"));
    };
    const QString cheque = edtFiltroCH->text().trimmed();
    if (cheque != QLatin1String("0") && !cheque.isEmpty())
        procurar(QStringLiteral("NUM_CHEQUE"), cheque.toLongLong());
    const QString documento = edtFiltroDoc->text().trimmed();
    if (documento != QLatin1String("0") && !documento.isEmpty())
        procurar(QStringLiteral("DOCUMENTO"), documento);
    if (edtValorC->value() != 0)
        procurar(QStringLiteral("VALOR_CREDITO"), edtValorC->value());
    if (edtValorD->value() != 0)
        procurar(QStringLiteral("VALOR_DEBITO"), edtValorD->value());
    // The fields go back to their unused values so the next click searches only for what is typed
    // then.
    edtFiltroCH->setText(QStringLiteral("0"));
    edtFiltroDoc->setText(QStringLiteral("0"));
    edtValorC->setValue(0);
    edtValorD->setValue(0);
}

// Asks for the reconciliation date first; leaving that dialog without continuing ends the method
// before any row is touched. The rows are then reconciled one by one, and the balances are rebuilt
// only after the whole walk, when the earliest affected day of each account is known.
void TfConsultaLanctoAConciliar::bbGravarClick()
{
    TfDataConciliacao data(this);
    ModalRunner::exec(&data);
    if (!data.bContinuar) {
        Messages::information(QStringLiteral("Processo abortado!"));
        return;
    }
    const QDate dia = data.dtData->date();
    ClientDataSet *ds = lista();
    // A closed set counts as zero rows, which skips the walk below.
    const int total = ds->active() ? ds->recordCount() : 0;
    Gauge->setRange(0, total);
    Gauge->setValue(0);
    Gauge->setVisible(true);
    // Per account, the earliest day whose saved balance the reconciliation changes (and the
    // reconciliation date, which the rebuild must reach).
    std::map<int, QDate> desde;
    int ultimaConta = 0;
    if (total > 0) {
        ds->disableControls();
        for (ds->first(); !ds->eof(); ds->next()) {
            // The account is noted for unticked rows too, so that ultimaConta holds the last
            // listed row's account even when nothing is ticked.
            const int conta = ds->fieldByName(QStringLiteral("ID_BANCO_CONTA"))->asInteger();
            ultimaConta = conta;
            if (ds->fieldByName(QStringLiteral("xCheck"))->asString() == QLatin1String("S")) {
                const int id = ds->fieldByName(QStringLiteral("ID"))->asInteger();
                // The old date must be read before the reconciliation call, since that call moves
                // the row to the new day and the balance of the old day also has to be rebuilt.
                const QDate antes = ds->fieldByName(QStringLiteral("DATA"))->asDate();
                // Only a row whose reconciliation reports success goes on to clear its cheque and
                // to count for the balance rebuild.
                if (bankingData().ConciliaVencimentoExtrato(id, dia)) {
                    // Looks for an own cheque linked to this statement row. Without one the value
                    // converts to 0, and the cheque step is skipped.
                    const int cheque = serverConnections().Conexao
                                           ->value(QStringLiteral("select ID from CHEQUE_INTERNO "
                                                                  "where ID_BANCO_CONTA_EXTRATO = :pa0"),
                                                   {id})
                                           .toInt();
                    // A valid date with an empty QTime gives midnight of that day in Qt.
                    if (cheque > 0)
                        chequesData().ConciliaChequeId_Banco_Conta_Extrato(cheque, QDateTime(dia, QTime()));
                    // The row leaves its old day (whose saved day may be left without rows)
                    // and counts from the new one.
                    const QDate inicio = antes.isValid() && antes < dia ? antes : dia;
                    // Keeps the smallest start day per account. With reconciliation on 20/05, rows
                    // dated 15/05 and 10/05 leave 10/05, while a single row dated 25/05 gives
                    // 20/05, because the earlier of the old and new days counts.
                    auto it = desde.find(conta);
                    if (it == desde.end() || inicio < it->second)
                        desde[conta] = inicio;
                }
            }
            Gauge->setValue(Gauge->value() + 1);
            // Lets the progress bar repaint while the loop keeps the interface thread busy.
            QApplication::processEvents();
        }
        ds->enableControls();
    }
    Gauge->setVisible(false);
    try {
        // Every account reconciled here, from its earliest changed day through its last saved
        // one; with nothing ticked, the day of the last listed row's account.
        if (desde.empty() && ultimaConta > 0)
            desde[ultimaConta] = dia;
        // Each account is rebuilt once, however many of its rows were ticked.
        for (const auto &[conta, inicio] : desde)
            bankingData().RefazSaldoContaAPartirDe(conta, clientSession().idEmpresa_DM, inicio,
                                                   dia);
        ScreenRights::registrarEscrita(this, "bbGravar", QStringLiteral("BANCO_CONTA_EXTRATO"),
                                       QStringLiteral("Lançamentos conciliados em %1")
                                           .arg(dia.toString(QStringLiteral("dd/MM/yyyy"))));
        Messages::information(QStringLiteral("Processo concluído com sucesso!"));
        // Searches again with the filters still on screen, so the list reflects the new dates and
        // reconciliation state; the ticks were held in memory only.
        bbLocalizarClick();
    } catch (const std::exception &e) {
        Messages::error(QStringLiteral("Ocorreu um erro ao conciliar os itens selecionados! Erro: ")
                        + QString::fromUtf8(e.what()));
    }
}

// The variable exists for its initialiser, which registers the screen during static
// initialisation, before anyone can ask for it.
static const bool registeredTfConsultaLanctoAConciliar = ScreenRegistry::add<TfConsultaLanctoAConciliar>();
// Reconciling dates the ticked statement rows and rebuilds the accounts' balances (the base's
// save button asks the right to change).
static const bool escritasTfConsultaLanctoAConciliar = ScreenRights::declararEscritas(
    "TfConsultaLanctoAConciliar", {{QStringLiteral("bbGravar"), ScreenRights::Operacao::Alterar}});
