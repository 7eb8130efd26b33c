/*
 * Runs the screen of a user's daily cash: listing by period, opening, editing, closing, reopening,
 * hand-recorded movements and reports. The rows live in data sets shared through bankingData() and
 * financeReportsData(), so a method that reads another day replaces what the screen shows and has
 * to read its own day again. Calculated figures stay in unbound edits, filled by
 * TotalizarSomarCAIXA and AtualizarValoresMovimento, until copiaTotaisParaCaixa puts them in the
 * row. The order is therefore read, sum the movements, total, then store. Methods that refuse to
 * go on warn and leave through abortSilently, and the lines after such a call count on that.
 */
#include "finance/banking/cash/Caixa.h"
#include "core/ScreenRights.h"

#include "core/Mensagem.h"
#include "core/ScreenRegistry.h"
#include "core/SenhaMaster.h"
#include "core/WaitScreenProgram.h"
#include "data/DMClient.h"
#include "finance/banking/BankingData.h"
#include "finance/banking/cash/CadCaixaMovimento.h"
#include "finance/banking/reports/RelCaixa.h"
#include "finance/banking/reports/RelCaixaResumoPeriodo.h"
#include "finance/banking/reports/RelCaixa_Movimento.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "finance/FinanceReportsData.h"
#include "finance/CounterSales.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"
#include "data/FinanceLookups.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPainter>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kNenhumRegistro = QStringLiteral("Atenção...\nNenhum registro a ser visualizado.");
// Told only by ac_alterarExecute. Movements into a closed cash are refused with
// kCaixaFechadoMovimento, which the entry dialog's header declares.
const QString kCaixaFechadoAlterar = QStringLiteral(
    "Atenção...\nO Caixa se encontra FECHADO, para altera-lo o mesmo tem que ser reaberto.");

// Money for labels, with the currency mark. The edits are written by setValorEdit without the
// mark.
QString moeda(double valor)
{
    return Format::formatFloat(QStringLiteral("R$ #,##0.00"), valor);
}

// The separate wait-screen program for the length of a step, stopped also when it fails.
struct EsperaPrograma
{
    // Tied to a scope, so an exception or an early return between the two calls still ends the
    // wait screen.
    EsperaPrograma() { IniciarScreenProgress(); }
    ~EsperaPrograma() { EncerrarScreenProgress(); }
};

// The in-process wait window with a text, for a short pause.
void esperaBreve(QWidget *owner, const QString &texto, int ms)
{
    // The window is shown without blocking and closes when it goes out of scope. The events are
    // processed once so that it is painted before the pause begins.
    TfrmMensagem espera(owner);
    espera.lblMensagem->setText(texto);
    espera.show();
    QApplication::processEvents();
    EventWait::processEventsFor(ms);
}

// The cash book's result window: modal, with its OK button.
void janelaResultado(QWidget *owner, const QString &texto)
{
    TfrmMensagem janela(owner);
    janela.lblMensagem->setText(texto);
    janela.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
    janela.sLabel009Mens->setText(QStringLiteral("Modulo - CAIXA"));
    // The button is switched on here because the dialog has to be answered. The wait windows made
    // from the same class in this code leave it as it comes.
    janela.BBOK->setVisible(true);
    ModalRunner::exec(&janela);
}

// The list's controls off while its rows are walked, back on however the walk ends.
struct ControlesDesligados
{
    explicit ControlesDesligados(ClientDataSet *d) : ds(d) { ds->disableControls(); }
    ~ControlesDesligados() { ds->enableControls(); }
    // A copy would switch the controls on a second time when destroyed, while the first holder is
    // still walking the rows, so copying is ruled out.
    ControlesDesligados(const ControlesDesligados &) = delete;
    ControlesDesligados &operator=(const ControlesDesligados &) = delete;
    ClientDataSet *ds;
};

// The sum of a column over the rows of a summary, and of the rows that count in the cash.
void somaResumo(ClientDataSet *ds, const QString &coluna, double &total, double &somaCaixa)
{
    // Both results are zeroed first, so a summary that is not open gives 0 and 0 and not what the
    // caller's variables held. With rows of 100 marked S, 50 marked N and 30 marked S, total
    // becomes 180 and somaCaixa 130. The walk leaves the summary on its first row, not on the row
    // that was current before.
    total = 0;
    somaCaixa = 0;
    if (!ds->active())
        return;
    ds->disableControls();
    ds->first();
    while (!ds->eof()) {
        const double v = ds->fieldByName(coluna)->asFloat();
        total += v;
        if (ds->fieldByName(QStringLiteral("SOMAR_CAIXA"))->asString().trimmed()
            == QLatin1String("S"))
            somaCaixa += v;
        ds->next();
    }
    ds->first();
    ds->enableControls();
}

// The kind column of the movements as a credit or debit mark.
class DelegateCredDeb : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base fills the option first, so every column but xCredDeb keeps its usual look. The kind
    // is read from the option's text, which is why the text is cleared only after the mark is
    // drawn.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        auto *model = qobject_cast<const DataSetModel *>(index.model());
        const Field *f = model ? model->fieldAt(index.column()) : nullptr;
        // Also reached when the view's model is not a DataSetModel: the cell then keeps its plain
        // text.
        if (!f || f->fieldName() != QLatin1String("xCredDeb"))
            return;
        // D alone gives the red triangle pointing down. Whatever else the cell holds, an empty
        // text included, is drawn as the blue one pointing up.
        const bool debito = option->text.trimmed() == QLatin1String("D");
        QPixmap p(16, 16);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(debito ? QColor(0xc0, 0x1c, 0x28) : QColor(0x1a, 0x5f, 0xb4));
        // The y axis of a pixmap grows downwards: the debit's tip at y 13 lies below its base at y
        // 4, the credit's tip at y 3 above its base at y 12.
        const QPolygonF seta =
            debito ? QPolygonF({{2, 4}, {14, 4}, {8, 13}}) : QPolygonF({{2, 12}, {14, 12}, {8, 3}});
        painter.drawPolygon(seta);
        // The painter has to let go of the pixmap before the icon takes its copy.
        painter.end();
        option->text.clear();
        option->icon = QIcon(p);
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationAlignment = Qt::AlignCenter;
    }
};

// An edit for a calculated figure. It is bound to no field: setValorEdit writes it, and
// copiaTotaisParaCaixa carries it to the row where it has to be stored.
QLineEdit *somenteLeitura(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(140);
    return e;
}

} // namespace

// The one formula for the totals, used by the screen, by the redoing of later days and by the
// period report. With an opening balance of 100, coins 20, notes 150, cheques 30, credits 120 and
// debits 50, the drawer is 200, the difference (200 + 50) - (100 + 120) = 30, and the final
// balance 200.
TfCaixa::Totais TfCaixa::calcularTotais(double saldoInicial, double moedaGaveta, double dinheiro,
                                        double cheque, double creditos, double debitos)
{
    Totais t;
    t.gaveta = Format::roundHalfAway(moedaGaveta + dinheiro + cheque, 2);
    // Worked from the drawer already rounded to cents, so the difference agrees with the drawer
    // figure shown beside it.
    t.diferenca = Format::roundHalfAway((t.gaveta + debitos) - (saldoInicial + creditos), 2);
    // The final balance is what was counted, not what the movements explain. An error in the count
    // shows in the difference and passes to the next day's opening balance.
    t.saldoFinal = t.gaveta;
    return t;
}

// Builds the pages once and wires them. The data is read later, by FormShow and by the tab
// handlers. Buttons are connected through Handlers::connect, the tab change through Handlers::run.
TfCaixa::TfCaixa(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCaixa"));
    setWindowTitle(QStringLiteral("Caixa"));
    // The cash list belongs to bankingData(), not to this screen. It has to become the principal
    // data set before the fields are made, since the helper that makes them asks DsPrinc() for
    // each field's type.
    ClientDataSet *ds = bankingData().cdsCaixa;
    setDsPrinc(ds);
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("DATA"), QStringLiteral("xSemana"),
         QStringLiteral("lookupUsuario"), QStringLiteral("SALDO_INICIAL"),
         QStringLiteral("xSoma_Gaveta"), QStringLiteral("SALDO_FINAL"), QStringLiteral("xFechado")},
        {QStringLiteral("ID"), QStringLiteral("Data"), QStringLiteral("Dia"),
         QStringLiteral("Usuário"), QStringLiteral("Saldo Inicial"),
         QStringLiteral("Soma da Gaveta"), QStringLiteral("Saldo Final"),
         QStringLiteral("Status")});

    // --- search page: period, status and user filters ------------------------------------------
    for (QWidget *w : std::initializer_list<QWidget *>{cbxCampos, cboxTipoConsulta, edtPesquisa,
                                                       lblFiltro, LProximoPacote, sbRefresh})
        w->setVisible(false);
    auto *filtros = new QHBoxLayout;
    auto addLabel = [&](const QString &t) { filtros->addWidget(new QLabel(t, pagConsulta)); };
    addLabel(QStringLiteral("Período de :"));
    dtpInicio = new QDateEdit(pagConsulta);
    dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    dtpInicio->setCalendarPopup(true);
    dtpInicio->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    filtros->addWidget(dtpInicio);
    addLabel(QStringLiteral("à"));
    dtpFinal = new QDateEdit(pagConsulta);
    dtpFinal->setObjectName(QStringLiteral("dtpFinal"));
    dtpFinal->setCalendarPopup(true);
    dtpFinal->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    filtros->addWidget(dtpFinal);
    addLabel(QStringLiteral("Filtro Status :"));
    cboxFiltro = new QComboBox(pagConsulta);
    cboxFiltro->setObjectName(QStringLiteral("cboxFiltro"));
    cboxFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("Caixa Aberto"),
                          QStringLiteral("Caixa Fechado")});
    filtros->addWidget(cboxFiltro);
    lblFiltroUsuario = new QLabel(QStringLiteral("Usuário :"), pagConsulta);
    lblFiltroUsuario->setObjectName(QStringLiteral("lblFiltroUsuario"));
    filtros->addWidget(lblFiltroUsuario);
    cboxFiltroUsuario = new QComboBox(pagConsulta);
    cboxFiltroUsuario->setObjectName(QStringLiteral("cboxFiltroUsuario"));
    cboxFiltroUsuario->setMinimumWidth(160);
    filtros->addWidget(cboxFiltroUsuario);
    chkboxMostrarTodosCaixasUsuarios =
        new QCheckBox(QStringLiteral("Mostrar todos os Caixas de Usuários"), pagConsulta);
    chkboxMostrarTodosCaixasUsuarios->setObjectName(
        QStringLiteral("chkboxMostrarTodosCaixasUsuarios"));
    filtros->addWidget(chkboxMostrarTodosCaixasUsuarios);
    // Hidden until FormShow knows whether the user may audit the cashes of others.
    for (QWidget *w : std::initializer_list<QWidget *>{lblFiltroUsuario, cboxFiltroUsuario,
                                                       chkboxMostrarTodosCaixasUsuarios})
        w->setVisible(false);
    filtros->addWidget(bbLocalizar);
    filtros->addStretch(1);
    // The filters go on top only if the page's layout is a box layout. With another kind of layout
    // they would not be placed at all.
    if (auto *consulta = qobject_cast<QBoxLayout *>(pagConsulta->layout()))
        consulta->insertLayout(0, filtros);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Quantidade de Lançamentos :"), pagConsulta));
    LQtdCaixa = new QLabel(QStringLiteral("0"), pagConsulta);
    LQtdCaixa->setObjectName(QStringLiteral("LQtdCaixa"));
    rodape->addWidget(LQtdCaixa);
    rodape->addStretch(1);
    sbRelCaixaPeriodo =
        new QPushButton(QStringLiteral("Relatório Resumido no Período"), pagConsulta);
    sbRelCaixaPeriodo->setObjectName(QStringLiteral("sbRelCaixaPeriodo"));
    rodape->addWidget(sbRelCaixaPeriodo);
    if (auto *consulta = qobject_cast<QBoxLayout *>(pagConsulta->layout()))
        consulta->addLayout(rodape);
    Handlers::connect(chkboxMostrarTodosCaixasUsuarios, &QCheckBox::clicked, this,
                      [this] { chkboxMostrarTodosCaixasUsuariosClick(); });
    Handlers::connect(sbRelCaixaPeriodo, &QPushButton::clicked, this,
                      [this] { sbRelCaixaPeriodoClick(); });

    // --- data page: the five tabs -------------------------------------------------------------
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshCadastroExtra), QStringLiteral("Caixa Diário"));
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshHistorio), QStringLiteral("Movimentação"));
    tshConciliacao = new QWidget;
    tshConciliacao->setObjectName(QStringLiteral("tshConciliacao"));
    PaginaExtra->addTab(tshConciliacao, QStringLiteral("Conciliação Caixa + Banco"));
    tbsRecebiveis = new QWidget;
    tbsRecebiveis->setObjectName(QStringLiteral("tbsRecebiveis"));
    PaginaExtra->addTab(tbsRecebiveis, QStringLiteral("Estatistica de Contas à Pagar e Receber"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PaginaExtra->addTab(TabSheet1, QStringLiteral("Info. Adicionais"));

    // "Caixa Diário": the cash's fields in the data panel, the day's summaries beside it.
    if (QWidget *pai = GroupBox1->parentWidget(); pai && pai->layout())
        pai->layout()->removeWidget(GroupBox1);
    GroupBox1->setTitle(QStringLiteral("  Dados do Caixa  "));
    auto *diario = new QHBoxLayout(tshCadastroExtra);
    diario->addWidget(GroupBox1, 3);
    auto *grade = new QGridLayout(GroupBox1);
    int linha = 0;
    // Makes an edit of the data panel bound to a field of the cash list. The field has to exist,
    // because its type is asked for the alignment. Edits made with leitura false still take input
    // only while GroupBox1 is enabled, which ac_incluirExecute and ac_alterarExecute do.
    auto bound = [&](const char *name, const char *field, bool leitura) {
        auto *e = new QLineEdit(GroupBox1);
        e->setObjectName(QString::fromLatin1(name));
        FieldBinding::bind(e, ds, QString::fromLatin1(field));
        e->setReadOnly(leitura);
        e->setMaximumWidth(140);
        if (DsPrinc()->fieldByName(QString::fromLatin1(field))->isNumeric())
            e->setAlignment(Qt::AlignRight);
        return e;
    };
    // Puts a caption, its widget and an optional mark on the next line of the grid. The counter
    // linha is shared with the code around it, so the order of the calls is the order on the
    // screen.
    auto row = [&](const QString &titulo, QWidget *w, const QString &marca = QString()) {
        grade->addWidget(new QLabel(titulo, GroupBox1), linha, 0);
        grade->addWidget(w, linha, 1);
        if (!marca.isEmpty())
            grade->addWidget(new QLabel(marca, GroupBox1), linha, 2);
        ++linha;
    };
    DBEditFechado = bound("DBEditFechado", "xFechado", true);
    DBEditFechado->setMaximumWidth(200);
    row(QStringLiteral("Status"), DBEditFechado);
    DBEditID = bound("DBEditID", "ID", true);
    row(QStringLiteral("ID"), DBEditID);
    DBEditUsuario = bound("DBEditUsuario", "lookupUsuario", true);
    DBEditUsuario->setMaximumWidth(260);
    row(QStringLiteral("Usuário Caixa"), DBEditUsuario);
    EditDataCaixa = bound("EditDataCaixa", "DATA", true);
    row(QStringLiteral("Data do Caixa"), EditDataCaixa);
    DBEditHoraAbertura = bound("DBEditHoraAbertura", "HORA_ABERTURA", true);
    row(QStringLiteral("Hora abertura"), DBEditHoraAbertura);
    DBEditHoraFechamento = bound("DBEditHoraFechamento", "HORA_FECHAMENTO", true);
    row(QStringLiteral("Hora Fechamento"), DBEditHoraFechamento);
    auto *conferencia =
        new QLabel(QStringLiteral("Valores para Conferencia do Caixa :"), GroupBox1);
    QFont negrito = conferencia->font();
    negrito.setBold(true);
    conferencia->setFont(negrito);
    grade->addWidget(conferencia, linha++, 0, 1, 3);
    // The marks spell out the difference: A is the opening balance plus the credits, B the drawer
    // plus the debits, and the difference is B - A as calcularTotais works it out.
    DBEditSaldoInicial = bound("DBEditSaldoInicial", "SALDO_INICIAL", false);
    row(QStringLiteral("Saldo Inicial"), DBEditSaldoInicial, QStringLiteral("( A )"));
    DBEditMoeda = bound("DBEditMoeda", "MOEDA", false);
    row(QStringLiteral("Moeda da Gaveta"), DBEditMoeda);
    DBEditDinheiro = bound("DBEditDinheiro", "DINHEIRO", false);
    row(QStringLiteral("Dinheiro da Gaveta"), DBEditDinheiro);
    DBEditChequeAVista = bound("DBEditChequeAVista", "CHEQUE_AVISTA", false);
    row(QStringLiteral("Cheque A Vista da Gaveta"), DBEditChequeAVista);
    editSomaGaveta = somenteLeitura(GroupBox1, "editSomaGaveta");
    editSomaGaveta->setToolTip(
        QStringLiteral("Soma os valores da gaveta ( Moeda  + Dinheiro + Cheque à vista)"));
    row(QStringLiteral("Somatório da Gaveta"), editSomaGaveta, QStringLiteral("( B )"));
    editReposicaoCaixa = somenteLeitura(GroupBox1, "editReposicaoCaixa");
    row(QStringLiteral("Crédito Movimento"), editReposicaoCaixa, QStringLiteral("( A )"));
    editSangriaCaixa = somenteLeitura(GroupBox1, "editSangriaCaixa");
    row(QStringLiteral("Débitos  Movimento"), editSangriaCaixa, QStringLiteral("( B )"));
    editDiferencaCaixa = somenteLeitura(GroupBox1, "editDiferencaCaixa");
    editDiferencaCaixa->setToolTip(QStringLiteral(
        "Compara o que há na gaveta com o que o movimento explica: (Soma da gaveta + Débito do "
        "Movimento) - (Saldo Inicial + Crédito do Movimento). Negativa, falta dinheiro na "
        "gaveta; positiva, sobra."));
    row(QStringLiteral("Diferença do Caixa"), editDiferencaCaixa, QStringLiteral("( B - A = )"));
    editSaldoFinal = somenteLeitura(GroupBox1, "editSaldoFinal");
    editSaldoFinal->setToolTip(QStringLiteral(
        "O saldo final fica com o valor da Soma da gaveta, pois é o que restou no caixa."));
    row(QStringLiteral("Saldo Final"), editSaldoFinal);
    editFaturamentoDinheiro = somenteLeitura(GroupBox1, "editFaturamentoDinheiro");
    editFaturamentoDinheiro->setToolTip(QStringLiteral(
        "O faturamento dinheiro é a soma das vendas recebidas em dinheiro ou cheque à vista + "
        "recebimento do crediário"));
    row(QStringLiteral("Faturamento Dinheiro...........(apenas informação)... :"),
        editFaturamentoDinheiro);
    DBMemoObservacao = new QPlainTextEdit(GroupBox1);
    DBMemoObservacao->setObjectName(QStringLiteral("DBMemoObservacao"));
    DBMemoObservacao->setMaximumHeight(60);
    FieldBinding::bind(DBMemoObservacao, ds, QStringLiteral("OBSERVACAO"));
    grade->addWidget(new QLabel(QStringLiteral("Observação"), GroupBox1), linha++, 0);
    grade->addWidget(DBMemoObservacao, linha++, 0, 1, 3);
    grade->setRowStretch(linha, 1);
    grade->setColumnStretch(2, 1);
    // Gives the six calculated edits both a text and a stored number, so they show zero until a
    // cash is read.
    for (QLineEdit *e : {editSomaGaveta, editReposicaoCaixa, editSangriaCaixa, editDiferencaCaixa,
                         editSaldoFinal, editFaturamentoDinheiro})
        setValorEdit(e, 0);

    auto *lateral = new QVBoxLayout;
    diario->addLayout(lateral, 4);
    // Makes one summary box and hands back its grid and its total label. The grids get their data
    // sets and columns later, each time Selecionar_Dados_Navegar runs.
    auto resumo = [&](const QString &titulo, const char *gridName, const char *totalName) {
        auto *box = new QGroupBox(titulo, tshCadastroExtra);
        auto *l = new QVBoxLayout(box);
        auto *g = new DataGrid(box);
        g->setObjectName(QString::fromLatin1(gridName));
        g->setReadOnly(true);
        l->addWidget(g);
        auto *total = new QLabel(box);
        total->setObjectName(QString::fromLatin1(totalName));
        total->setAlignment(Qt::AlignRight);
        l->addWidget(total);
        lateral->addWidget(box);
        return std::pair{g, total};
    };
    std::tie(GridPagamentosVenda, LTotalVenda) =
        resumo(QStringLiteral("Informações de Vendas referente ao Caixa :"), "GridPagamentosVenda",
               "LTotalVenda");
    std::tie(GridPagamentosContasReceber, LTotalContasReceber) =
        resumo(QStringLiteral("Informações de Contas a Receber referente ao Caixa :"),
               "GridPagamentosContasReceber", "LTotalContasReceber");
    std::tie(GridPagamentosContasPagar, LTotalContasPagar) =
        resumo(QStringLiteral("Informações de Contas a Pagar referente ao Caixa :"),
               "GridPagamentosContasPagar", "LTotalContasPagar");
    sbRecalcular = new QPushButton(QStringLiteral("Recalcular o Caixa"), tshCadastroExtra);
    sbRecalcular->setObjectName(QStringLiteral("sbRecalcular"));
    lateral->addWidget(sbRecalcular, 0, Qt::AlignRight);
    Handlers::connect(sbRecalcular, &QPushButton::clicked, this, [this] { sbRecalcularClick(); });
    // One handler serves the four amounts, because each of them changes the drawer, the difference
    // or the final balance.
    for (QLineEdit *e : {DBEditMoeda, DBEditDinheiro, DBEditChequeAVista, DBEditSaldoInicial})
        Handlers::connect(e, &QLineEdit::editingFinished, this, [this] { DBEditMoedaExit(); });
    Handlers::connect(EditDataCaixa, &QLineEdit::editingFinished, this,
                      [this] { EditDataCaixaExit(); });

    // "Movimentação".
    auto *mov = new QVBoxLayout(tshHistorio);
    auto *topo = new QHBoxLayout;
    LCaixaDia = new QLabel(QStringLiteral("Caixa Dia :"), tshHistorio);
    LCaixaDia->setObjectName(QStringLiteral("LCaixaDia"));
    LCaixaDia->setFont(negrito);
    topo->addWidget(LCaixaDia);
    topo->addStretch(1);
    auto botao = [&](QWidget *pai, const char *name, const QString &texto) {
        auto *b = new QPushButton(texto, pai);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    sbInserirCredito = botao(tshHistorio, "sbInserirCredito", QStringLiteral("Inserir Crédito"));
    sbInserirDebito = botao(tshHistorio, "sbInserirDebito", QStringLiteral("Inserir Débito"));
    sbAlterarLancamento = botao(tshHistorio, "sbAlterarLancamento", QStringLiteral("Alterar"));
    sbExluirLancamento = botao(tshHistorio, "sbExluirLancamento", QStringLiteral("Excluir"));
    for (QPushButton *b :
         {sbInserirCredito, sbInserirDebito, sbAlterarLancamento, sbExluirLancamento})
        topo->addWidget(b);
    mov->addLayout(topo);
    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Filtro : "), tshHistorio));
    // The order of these items matters: Selecionar_Dados_Caixa_Movimento picks its condition by
    // the item's index. Changing the choice reads nothing until the filter button is pressed or
    // the movements are read again.
    cboxFiltroCaixaExtrato = new QComboBox(tshHistorio);
    cboxFiltroCaixaExtrato->setObjectName(QStringLiteral("cboxFiltroCaixaExtrato"));
    cboxFiltroCaixaExtrato->addItems({QStringLiteral("Nenhum"),
                                      QStringLiteral("Somente valores do caixa"),
                                      QStringLiteral("Valores lançados na conta banco")});
    filtro->addWidget(cboxFiltroCaixaExtrato);
    sbFiltrar = botao(tshHistorio, "sbFiltrar", QStringLiteral("Filtrar"));
    sbFiltrar->setToolTip(QStringLiteral("Filtro rápido para registros já selecionados em tela."));
    filtro->addWidget(sbFiltrar);
    filtro->addStretch(1);
    mov->addLayout(filtro);
    GridMov = new DataGrid(tshHistorio);
    GridMov->setObjectName(QStringLiteral("GridMov"));
    GridMov->setReadOnly(true);
    // This is the same data set the entry dialog's changes are cancelled on and the deletion works
    // on, so the grid's current row is the movement that gets changed or deleted.
    GridMov->setDataSet(bankingData().cdsCaixa_Movimento);
    GridMov->dataModel()->setColumns(
        {QStringLiteral("DATA_HORA"), QStringLiteral("lookupPlanoContas"),
         QStringLiteral("DESCRICAO"), QStringLiteral("NUM_DOCUMENTO"), QStringLiteral("xVALOR"),
         QStringLiteral("xCredDeb")},
        {QStringLiteral("Data/Hora"), QStringLiteral("Plano de Contas"),
         QStringLiteral("Descrição"), QStringLiteral("Nº Documento"), QStringLiteral("Valor"),
         QStringLiteral("C/D")});
    // The view does not take ownership of a delegate, so the grid is made its parent and destroys
    // it.
    GridMov->setItemDelegate(new DelegateCredDeb(GridMov));
    mov->addWidget(GridMov, 1);
    auto *totaisMov = new QHBoxLayout;
    // Adds a caption and its bold value label to a row of totals, and returns the value label for
    // later updates.
    auto par = [&](QBoxLayout *l, QWidget *pai, const QString &titulo, const char *name) {
        l->addWidget(new QLabel(titulo, pai));
        auto *v = new QLabel(pai);
        v->setObjectName(QString::fromLatin1(name));
        v->setFont(negrito);
        l->addWidget(v);
        return v;
    };
    LQtdMovimento =
        par(totaisMov, tshHistorio, QStringLiteral("Quantidade de Lançamentos :"), "LQtdMovimento");
    LTotalCreditos =
        par(totaisMov, tshHistorio, QStringLiteral("Total Geral Créditos :"), "LTotalCreditos");
    LTotalDebitos =
        par(totaisMov, tshHistorio, QStringLiteral("Total Geral Débitos :"), "LTotalDebitos");
    totaisMov->addStretch(1);
    sbRelMovimentoCaixa = botao(tshHistorio, "sbRelMovimentoCaixa",
                                QStringLiteral("Relatório de Movimentação Período"));
    totaisMov->addWidget(sbRelMovimentoCaixa);
    mov->addLayout(totaisMov);
    Handlers::connect(sbInserirCredito, &QPushButton::clicked, this,
                      [this] { sbInserirCreditoClick(); });
    Handlers::connect(sbInserirDebito, &QPushButton::clicked, this,
                      [this] { sbInserirDebitoClick(); });
    Handlers::connect(sbAlterarLancamento, &QPushButton::clicked, this,
                      [this] { sbAlterarLancamentoClick(); });
    Handlers::connect(sbExluirLancamento, &QPushButton::clicked, this,
                      [this] { sbExluirLancamentoClick(); });
    // The handler is the form base's quick filter, overridden here. It tells by the tab showing
    // whether the movements or the base's own filter is meant.
    Handlers::connect(sbFiltrar, &QPushButton::clicked, this, [this] { sbFiltraIDClick(); });
    Handlers::connect(sbRelMovimentoCaixa, &QPushButton::clicked, this,
                      [this] { sbRelMovimentoCaixaClick(); });

    // "Conciliação Caixa + Banco".
    auto *conc = new QVBoxLayout(tshConciliacao);
    GridConciliacao = new DataGrid(tshConciliacao);
    GridConciliacao->setObjectName(QStringLiteral("GridConciliacao"));
    GridConciliacao->setReadOnly(true);
    GridConciliacao->setDataSet(bankingData().cdsBanco_Conta_Saldos);
    GridConciliacao->dataModel()->setColumns(
        {QStringLiteral("NOME"), QStringLiteral("CODIGO"), QStringLiteral("AGENCIA"),
         QStringLiteral("NUM_CONTA"), QStringLiteral("CORRENTISTA"), QStringLiteral("DATA"),
         QStringLiteral("SALDO")},
        {QStringLiteral("Banco"), QStringLiteral("Código"), QStringLiteral("Agência"),
         QStringLiteral("Nº da Conta"), QStringLiteral("Correntista"), QStringLiteral("Data"),
         QStringLiteral("Saldo")});
    conc->addWidget(GridConciliacao, 1);
    auto *totaisConc = new QHBoxLayout;
    LTotalSaldoBancario =
        par(totaisConc, tshConciliacao, QStringLiteral("Total Geral Saldo Bancário :"),
            "LTotalSaldoBancario");
    LTotalSaldoCaixa = par(totaisConc, tshConciliacao,
                           QStringLiteral("Total Geral Saldo de Caixa :"), "LTotalSaldoCaixa");
    LTotalGeral = par(totaisConc, tshConciliacao,
                      QStringLiteral("Total Geral                        : :"), "LTotalGeral");
    totaisConc->addStretch(1);
    sbRelConciliacao =
        botao(tshConciliacao, "sbRelConciliacao", QStringLiteral("Relatório de Conciliação"));
    totaisConc->addWidget(sbRelConciliacao);
    conc->addLayout(totaisConc);
    Handlers::connect(sbRelConciliacao, &QPushButton::clicked, this,
                      [this] { sbRelConciliacaoClick(); });

    // "Estatistica de Contas à Pagar e Receber": fixed captions only.
    auto *est = new QGridLayout(tbsRecebiveis);
    auto *construcao = new QLabel(QStringLiteral("Modulo em Construção..."), tbsRecebiveis);
    construcao->setFont(negrito);
    est->addWidget(construcao, 0, 0, 1, 2);
    int l = 1;
    for (const char *titulo :
         {"Cheques a Receber :", "Cheques Devolvidos :", "Contas a Receber :",
          "Contas a Receber Vencidas :", "Contas a Pagar :", "Contas a Pagar Vencidas :"}) {
        est->addWidget(new QLabel(QString::fromUtf8(titulo), tbsRecebiveis), l, 0);
        est->addWidget(new QLabel(QStringLiteral("0,00"), tbsRecebiveis), l++, 1);
    }
    est->setRowStretch(l, 1);
    est->setColumnStretch(2, 1);

    // "Info. Adicionais".
    auto *adic = new QVBoxLayout(TabSheet1);
    LCaixaDiaAdic = new QLabel(QStringLiteral("Caixa Dia :"), TabSheet1);
    LCaixaDiaAdic->setObjectName(QStringLiteral("LCaixaDiaAdic"));
    LCaixaDiaAdic->setFont(negrito);
    adic->addWidget(LCaixaDiaAdic);
    GridValoresAdic = new DataGrid(TabSheet1);
    GridValoresAdic->setObjectName(QStringLiteral("GridValoresAdic"));
    GridValoresAdic->setReadOnly(true);
    GridValoresAdic->setDataSet(bankingData().cdsCaixa_Valores_Adic);
    GridValoresAdic->dataModel()->setColumns(
        {QStringLiteral("TIPO_PAGAMENTO"), QStringLiteral("VALOR"), QStringLiteral("xValorVenda"),
         QStringLiteral("xValorDif")},
        {QStringLiteral("Tipo de Pagamento"), QStringLiteral("Valor Informado (PDV)"),
         QStringLiteral("Valor Vendas (PDV)"), QStringLiteral("Diferença (Lançado - Diferença)")});
    adic->addWidget(GridValoresAdic, 1);

    // Each tab reads its data when it comes up. mostraAbasMovimento raises m_trocandoAba while it
    // hides or shows tabs, because hiding the current tab makes the widget choose another and emit
    // this signal, which would start a reading nobody asked for.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this](int) {
        if (m_trocandoAba)
            return;
        QWidget *aba = PaginaExtra->currentWidget();
        Handlers::run([&] {
            if (aba == tshCadastroExtra)
                tshCadastroExtraShow();
            else if (aba == tshHistorio)
                tshHistorioShow();
            else if (aba == tshConciliacao)
                tshConciliacaoShow();
            else if (aba == tbsRecebiveis)
                tbsRecebiveisShow();
            else if (aba == TabSheet1)
                TabSheet1Show();
        });
    });

    // The auxiliary button closes an open cash and reopens a closed one.
    ac_pad_fecharcaixa = new QAction(QStringLiteral("Fechar Caixa"), this);
    ac_pad_fecharcaixa->setObjectName(QStringLiteral("ac_pad_fecharcaixa"));
    ac_pad_reabrircaixa = new QAction(QStringLiteral("Reabrir Caixa"), this);
    ac_pad_reabrircaixa->setObjectName(QStringLiteral("ac_pad_reabrircaixa"));
    Handlers::onTriggered(ac_pad_fecharcaixa, this, &TfCaixa::ac_pad_fecharcaixaExecute);
    Handlers::onTriggered(ac_pad_reabrircaixa, this, &TfCaixa::ac_pad_reabrircaixaExecute);
    // Only the starting value. TotalizarSomarCAIXA sets the action again from the status of the
    // current cash.
    tbtnAuxiliar->setDefaultAction(ac_pad_fecharcaixa);
}

// --- helpers -----------------------------------------------------------------------------------

int TfCaixa::empresa() const
{
    // Read from DMClient at each call, so no copy kept by the screen can go stale.
    return DMClient->idEmpresa_DM;
}

// A row still being inserted counts as a cash, even in a list that is otherwise empty. A list that
// is missing or not open does not.
bool TfCaixa::temCaixa() const
{
    ClientDataSet *ds = DsPrinc();
    return ds && ds->active() && (!ds->isEmpty() || ds->state() == DataSetState::Insert);
}

// Only S, with spaces trimmed, means closed. An empty value counts as open. It reads the current
// row as the list holds it, so the caller first makes sure there is one; the closing and the
// deletion ask the server again under a lock.
bool TfCaixa::caixaFechado() const
{
    return DsPrinc()->fieldByName(QStringLiteral("FECHADO"))->asString().trimmed()
           == QLatin1String("S");
}

// The number can be negative: ac_incluirExecute turns the sign for one kind of PDV connection.
// Test it against 0, not for being positive.
int TfCaixa::idCaixa() const
{
    return DsPrinc()->fieldByName(QStringLiteral("ID"))->asInteger();
}

// Called ahead of the steps that read the current row. It warns and then aborts, so the code after
// the call can count on a cash being there.
void TfCaixa::semCaixaAborta() const
{
    if (!temCaixa()) {
        Messages::warning(kNenhumRegistro);
        abortSilently();
    }
}

// Covers the missing cash too, so callers need no separate check. It is a first refusal from the
// row in memory; another workstation may have closed the cash since.
void TfCaixa::recusaCaixaFechado() const
{
    semCaixaAborta();
    if (caixaFechado()) {
        Messages::warning(kCaixaFechadoMovimento);
        abortSilently();
    }
}

// Rounds once and keeps the number in the edit's property "valor" beside the formatted text.
// 1234.567 is stored as 1234.57, and later sums use that number without reading the text back.
void TfCaixa::setValorEdit(QLineEdit *edit, double valor)
{
    const double arredondado = Format::roundHalfAway(valor, 2);
    edit->setProperty("valor", arredondado);
    edit->setText(Format::formatFloat(QStringLiteral("#,##0.00"), arredondado));
}

// Meant for edits written by setValorEdit; one never written gives 0. The drawer fields, which the
// user types in, are read by lerValor.
double TfCaixa::valorEdit(const QLineEdit *edit) const
{
    return edit->property("valor").toDouble();
}

// Switches the tool bar between the record's buttons, on the daily tab, and plain navigation with
// captions, on the movement, reconciliation and statistics tabs. A button shows only with its
// right, and those that change a cash also need the all-users box to be off.
void TfCaixa::barraRegistro(bool registro)
{
    for (QToolButton *b : {tbtnPrimeiro, tbtnAnterior, tbtnProximo, tbtnUltimo})
        b->setToolButtonStyle(registro ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    ac_nav_anterior->setText(registro ? QString() : QStringLiteral("Anterior"));
    ac_nav_proximo->setText(registro ? QString() : QStringLiteral("Próximo"));
    ac_nav_primeiro->setText(registro ? QString() : QStringLiteral("Primeiro"));
    ac_nav_ultimo->setText(registro ? QString() : QStringLiteral("Ùltimo"));
    const bool todos = chkboxMostrarTodosCaixasUsuarios->isChecked();
    tbtnIncluir->setVisible(registro && NivelIncluir && !todos);
    tbtnAlterar->setVisible(registro && NivelAlterar && !todos);
    tbtnexcluir->setVisible(registro && NivelExcluir && !todos);
    tbtnVisualizar->setVisible(registro && NivelConsultar);
    tbtnCancelar->setVisible(registro && !todos);
    tbtnSalvar->setVisible(registro && !todos);
    tbtnImprimir->setVisible(registro && NivelImprimir);
    tbtnExportacao->setVisible(registro);
    // Hidden in both modes. TotalizarSomarCAIXA shows it again where it belongs, so a tab has to
    // call this method before it recalculates.
    tbtnAuxiliar->setVisible(false);
}

// The two tabs are hidden while a cash is inserted or changed and come back after saving,
// cancelling or closing. The flag keeps the tab-change handler from reading data meanwhile.
void TfCaixa::mostraAbasMovimento(bool visivel)
{
    m_trocandoAba = true;
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), visivel);
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshConciliacao), visivel);
    m_trocandoAba = false;
}

// Reads the company's whole chart of accounts. Besides the first showing, it runs after each entry
// dialog, which leaves the chart narrowed.
void TfCaixa::abrePlanoContas()
{
    financeLookups().SelecionaPlano_de_Contas_Crud(
        QStringLiteral(" and ID_EMPRESA = %1").arg(empresa()), QStringLiteral(" Order by CONTA"));
}

// --- showing and searching ---------------------------------------------------------------------

void TfCaixa::FormShow()
{
    TfFormBase::FormShow();
    // The list starts with today and the five days before it, six days in all: on the 10th it
    // shows the 5th to the 10th. The first reading is always of the session user's own cashes,
    // whatever the audit right.
    const QDate hoje = businessClock().agora().date();
    dtpInicio->setDate(hoje.addDays(-5));
    dtpFinal->setDate(hoje);
    bankingData().SelecionaCaixaPeriodo(
        dtpInicio->date(), dtpFinal->date(),
        QStringLiteral(" and ID_EMPRESA = %1 and ID_USUARIO = %2").arg(empresa()).arg(IDUsuario));
    LQtdCaixa->setText(QString::number(DsPrinc()->recordCount()));
    mostraQuantidade();
    // These tables are shared with other code, so each is opened only if it is still closed.
    if (!financeLookups().cdsPlano_Conta->active())
        abrePlanoContas();
    if (!DMClient->cdsUsuario->active())
        DMClient->cdsUsuario->open();
    if (!DMClient->cdsConfiguracoesGerais->active())
        DMClient->SelecionaConfig_Gerais_Empresa(empresa());
    // Without the audit right the user filter and the all-users box stay hidden. The box then
    // stays unticked and the combo on its first item, which bbLocalizarClick reads as the user's
    // own cashes.
    for (QWidget *w : std::initializer_list<QWidget *>{lblFiltroUsuario, cboxFiltroUsuario,
                                                       chkboxMostrarTodosCaixasUsuarios})
        w->setVisible(Usuario_Audita_Caixa);
    cboxFiltroUsuario->clear();
    // This list runs beside the combo: position n holds the user number of item n, and the first
    // item gets the placeholder 0. Whatever is added to or taken from one has to be done to the
    // other.
    ListarCampoUsuario.clear();
    cboxFiltroUsuario->addItem(QStringLiteral("Agrupar caixas"));
    ListarCampoUsuario.append(0);
    ClientDataSet *usuarios = DMClient->cdsUsuario;
    usuarios->disableControls();
    usuarios->first();
    while (!usuarios->eof()) {
        cboxFiltroUsuario->addItem(usuarios->fieldByName(QStringLiteral("NOME"))->asString());
        ListarCampoUsuario.append(
            usuarios->fieldByName(QStringLiteral("PKIDUSUARIO"))->asInteger());
        usuarios->next();
    }
    usuarios->first();
    usuarios->enableControls();
    cboxFiltroUsuario->setCurrentIndex(0);
    cboxFiltro->setCurrentIndex(0);
    // There may be no cash yet to close or reopen. The next TotalizarSomarCAIXA that finds one
    // shows the button.
    tbtnAuxiliar->setVisible(false);
}

// Builds the condition from the filters on the screen and reads the list again. The closing calls
// it too, to bring back the stored rows after a failure.
void TfCaixa::bbLocalizarClick()
{
    // Equal dates are accepted and search a single day.
    if (dtpFinal->date() < dtpInicio->date()) {
        Messages::warning(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
        dtpInicio->setFocus();
        abortSilently();
    }
    QString condicao = QStringLiteral(" and ID_EMPRESA = %1").arg(empresa());
    // The indexes follow the items added in the constructor: 1 open, 2 closed. With 0 no condition
    // on the status is added.
    if (cboxFiltro->currentIndex() == 1)
        condicao += QStringLiteral(" and FECHADO <> 'S' ");
    else if (cboxFiltro->currentIndex() == 2)
        condicao += QStringLiteral(" and FECHADO = 'S' ");
    // With the box ticked no user condition is added. Otherwise item 2 of the combo searches for
    // ListarCampoUsuario[2], while the first item, no choice or an index past the list falls back
    // to the session user. The first item thus means the user's own cashes, whatever its caption
    // says.
    if (!chkboxMostrarTodosCaixasUsuarios->isChecked()) {
        const int item = cboxFiltroUsuario->currentIndex();
        const int usuario =
            item > 0 && item < ListarCampoUsuario.size() ? ListarCampoUsuario[item] : IDUsuario;
        condicao += QStringLiteral(" and ID_USUARIO = %1").arg(usuario);
    }
    {
        // The inner block ends the wait screen before the count is shown, and also when the
        // reading fails.
        EsperaPrograma espera;
        bankingData().SelecionaCaixaPeriodo(dtpInicio->date(), dtpFinal->date(), condicao);
    }
    LQtdCaixa->setText(QString::number(DsPrinc()->active() ? DsPrinc()->recordCount() : 0));
    mostraQuantidade();
}

// Only the controls follow the box; the list stays as it was until the next search. While it is
// ticked, the buttons that insert, change, delete, save or close are out of view.
void TfCaixa::chkboxMostrarTodosCaixasUsuariosClick()
{
    const bool todos = chkboxMostrarTodosCaixasUsuarios->isChecked();
    lblFiltroUsuario->setVisible(!todos);
    cboxFiltroUsuario->setVisible(!todos);
    tbtnIncluir->setVisible(!todos && NivelIncluir);
    tbtnAlterar->setVisible(!todos && NivelAlterar);
    tbtnexcluir->setVisible(!todos && NivelExcluir);
    tbtnCancelar->setVisible(!todos);
    tbtnSalvar->setVisible(!todos);
    tbtnAuxiliar->setVisible(!todos && temCaixa());
}

// --- the cash's lifecycle ----------------------------------------------------------------------

void TfCaixa::ac_incluirExecute()
{
    // Passed in as true and tested afterwards: if it comes back false, the user's last cash is
    // still open and no new one is begun. The returned balance becomes the new cash's opening
    // balance. This runs before the form base starts the insert, so a refusal leaves no half-made
    // row.
    bool bFechado = true;
    const double saldo = financeReportsData().SelecionarUltimoSaldoCaixa(
        QStringLiteral(" and ID_EMPRESA = %1 and ID_USUARIO = %2").arg(empresa()).arg(IDUsuario),
        true, bFechado);
    if (!bFechado)
        abortSilently();
    TfFormBase::ac_incluirExecute();
    // A cash not yet saved has no movements and nothing to reconcile.
    mostraAbasMovimento(false);
    PaginaExtra->setVisible(true);
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    GroupBox1->setEnabled(true);
    ClientDataSet *ds = DsPrinc();
    counterSales().SelecinaPDVPadrao();
    ClientDataSet *pdv = counterSales().cdsPDV;
    if (pdv->active() && !pdv->isEmpty()
        && pdv->fieldByName(QStringLiteral("TIPO_CONEXAO"))->asInteger() > 0) {
        Field *id = ds->fieldByName(QStringLiteral("ID"));
        // With a TIPO_CONEXAO above 0 the cash gets a negative number: 57 becomes -57. Taking the
        // absolute value first keeps a number that is already negative from turning positive.
        id->setAsInteger(-std::abs(id->asInteger()));
    }
    // The clock is read once, so the date and the opening hour belong to the same moment even
    // around midnight.
    const QDateTime agora = businessClock().agora();
    ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setAsInteger(empresa());
    ds->fieldByName(QStringLiteral("ID_USUARIO"))->setAsInteger(IDUsuario);
    ds->fieldByName(QStringLiteral("DATA"))->setAsDate(agora.date());
    ds->fieldByName(QStringLiteral("HORA_ABERTURA"))->setValue(agora.time());
    ds->fieldByName(QStringLiteral("TIPO_CAIXA"))->setAsString(QStringLiteral("T"));
    ds->fieldByName(QStringLiteral("FECHADO"))->setAsString(QStringLiteral("N"));
    ds->fieldByName(QStringLiteral("SALDO_INICIAL"))->setAsFloat(saldo);
    for (const char *campo : {"SALDO_FINAL", "MOEDA", "DINHEIRO", "CHEQUE_AVISTA"})
        ds->fieldByName(QString::fromLatin1(campo))->setAsFloat(0);
    for (QLineEdit *e : {editSomaGaveta, editReposicaoCaixa, editSangriaCaixa, editDiferencaCaixa,
                         editSaldoFinal, editFaturamentoDinheiro})
        setValorEdit(e, 0);
    // Needs the date, the user and the number, so it comes after the fields are set. During an
    // insert the credits and debits come out as 0 without a query.
    AtualizaInfoTelaCadastro();
    EditDataCaixa->setFocus();
}

void TfCaixa::ac_alterarExecute()
{
    // A closed cash is refused before the form base begins its edit, so the row is not left in
    // edit state. The figures are also read beforehand, while the row is only being looked at.
    semCaixaAborta();
    if (caixaFechado()) {
        Messages::warning(kCaixaFechadoAlterar);
        return;
    }
    AtualizaInfoTelaCadastro();
    TfFormBase::ac_alterarExecute();
    mostraAbasMovimento(false);
    PaginaExtra->setVisible(true);
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    // The drawer fields of this panel are the ones the user may type in; the calculated ones stay
    // read-only.
    GroupBox1->setEnabled(true);
    const QDate dia = DsPrinc()->fieldByName(QStringLiteral("DATA"))->asDate();
    financeReportsData().SelecionaCupomPagamentosCaixa(
        dia, dia,
        QStringLiteral(" and CU.VALIDADO = 'S'  and CU.ID_EMPRESA = %1 and CU.ID_USUARIO = %2")
            .arg(empresa())
            .arg(IDUsuario),
        true);
    TotalizarSomarCAIXA();
    DBEditMoeda->setFocus();
}

// Carries the five calculated figures from their edits to the row. The data set has to be in edit
// or insert state, and the edits have to be up to date: whatever they show is what gets stored.
// SALDO_INICIAL and the drawer amounts are bound fields and need no copy.
void TfCaixa::copiaTotaisParaCaixa()
{
    ClientDataSet *ds = DsPrinc();
    ds->fieldByName(QStringLiteral("SALDO_FINAL"))->setAsFloat(valorEdit(editSaldoFinal));
    ds->fieldByName(QStringLiteral("CREDITO_MOVIMENTO"))->setAsFloat(valorEdit(editReposicaoCaixa));
    ds->fieldByName(QStringLiteral("DEBITO_MOVIMENTO"))->setAsFloat(valorEdit(editSangriaCaixa));
    ds->fieldByName(QStringLiteral("FATURAMENTO_DINHEIRO"))
        ->setAsFloat(valorEdit(editFaturamentoDinheiro));
    ds->fieldByName(QStringLiteral("DIFERENCA"))->setAsFloat(valorEdit(editDiferencaCaixa));
}

// Gives the reports the figures of an open cash under the same field names that
// copiaTotaisParaCaixa writes. A closed cash gives an empty hash, since its row already holds
// them. The edits must have been calculated for the current cash before the call.
QHash<QString, double> TfCaixa::figurasDoDia() const
{
    if (caixaFechado())
        return {};
    return {{QStringLiteral("SALDO_FINAL"), valorEdit(editSaldoFinal)},
            {QStringLiteral("CREDITO_MOVIMENTO"), valorEdit(editReposicaoCaixa)},
            {QStringLiteral("DEBITO_MOVIMENTO"), valorEdit(editSangriaCaixa)},
            {QStringLiteral("FATURAMENTO_DINHEIRO"), valorEdit(editFaturamentoDinheiro)},
            {QStringLiteral("DIFERENCA"), valorEdit(editDiferencaCaixa)}};
}

void TfCaixa::ac_salvarExecute()
{
    ClientDataSet *ds = DsPrinc();
    // With no insert or change under way there is nothing to store, and the method ends without a
    // message.
    if (!ds || !ds->isEditing())
        return;
    esperaBreve(this, QStringLiteral("Validando informações..."), EventWait::showPauseMs);
    // Stops the save when the check finds another cash for the same day, company and user. The
    // cash's own number is passed along with them.
    if (bankingData().SelecionaCaixaJaExiste(ds->fieldByName(QStringLiteral("DATA"))->asDate(),
                                          idCaixa(), empresa(), IDUsuario))
        abortSilently();
    // The figures are worked out again right before they are copied, so that payments and
    // movements entered since the form was opened are in the stored totals.
    AtualizaInfoTelaCadastro();
    copiaTotaisParaCaixa();
    esperaBreve(this, QStringLiteral("Salvando Caixa..."), EventWait::showPauseMs * 3 / 2);
    TfFormBase::ac_salvarExecute();
    PaginaExtra->setEnabled(true);
    // The saved cash goes back to being looked at: its fields are locked, and the movement and
    // reconciliation tabs return.
    GroupBox1->setEnabled(false);
    mostraAbasMovimento(true);
    showPage(pagCadastro);
    PaginaExtra->setVisible(true);
    LQtdCaixa->setText(QString::number(ds->recordCount()));
    // The button for closing has to reflect the row as it stands after the save.
    TotalizarSomarCAIXA();
    Messages::information(QStringLiteral(
        "Conferencia de informações OK...              \n>>>  Caixa salvo com sucesso !!! <<<"));
}

// Puts back what inserting or changing had switched: the hidden tabs return and the cash's fields
// are locked. The daily tab itself stays enabled, so its summaries and the recalculate button can
// still be used.
void TfCaixa::ac_cancelarExecute()
{
    TfFormBase::ac_cancelarExecute();
    mostraAbasMovimento(true);
    tshCadastroExtra->setEnabled(true);
    GroupBox1->setEnabled(false);
}

void TfCaixa::ac_excluirExecute()
{
    semCaixaAborta();
    // The master password is asked before the form base's own deletion steps. Without it the cash
    // is left untouched.
    if (!askMasterPassword(this, QStringLiteral("Excluir um caixa")))
        abortSilently();
    TfFormBase::ac_excluirExecute();
    GroupBox1->setEnabled(false);
    LQtdCaixa->setText(QString::number(DsPrinc()->recordCount()));
}

void TfCaixa::ac_visualizarExecute()
{
    semCaixaAborta();
    TfFormBase::ac_visualizarExecute();
    // Only the cash's own fields wait for insert or edit; the summaries and buttons do not.
    tshCadastroExtra->setEnabled(true);
    GroupBox1->setEnabled(false);
    // The form base may have stayed on the list, and an empty list has no figures to read, so the
    // reading waits for both conditions.
    if (Paginas->currentWidget() == pagCadastro && temCaixa()) {
        EsperaPrograma espera;
        AtualizaInfoTelaCadastro();
    }
}

void TfCaixa::ac_pad_fecharcaixaExecute()
{
    // The closing writes the cash and the later days of the same user, so the right is asked
    // before anything is read or changed. A cash already closed ends the method quietly.
    ScreenRights::exigirEscrita(this, "ac_pad_fecharcaixa");
    semCaixaAborta();
    ClientDataSet *ds = DsPrinc();
    if (caixaFechado())
        return;
    // A cash can be closed straight from its insertion, without a save first. It then gets the
    // same duplicate check as in ac_salvarExecute, and it has no stored row to lock.
    const bool novo = ds->state() == DataSetState::Insert;
    if (novo
        && bankingData().SelecionaCaixaJaExiste(ds->fieldByName(QStringLiteral("DATA"))->asDate(),
                                             idCaixa(), empresa(), IDUsuario))
        abortSilently();
    // Kept aside because the failure path reads the list again and has to find this cash in it.
    const int id = idCaixa();
    try {
        SqlTransaction tx(*serverConnections().Conexao);
        // The cash's row is held while its movements are counted and its totals stored: a
        // posting into it on another workstation either commits first and is counted, or waits
        // and then finds the cash closed.
        if (!novo) {
            // No value means the row is gone from the server, while S means another workstation
            // closed it first. The list in memory may show neither, which is why the answer of the
            // locked row decides.
            const std::optional<QString> fechado = bankingData().FechadoTravado(id, empresa());
            if (!fechado)
                throw ConflitoDeAtualizacao(); // removed by another workstation
            if (*fechado == QLatin1String("S"))
                throw RecusaDaPostagem(kCaixaFechadoMovimento);
        }
        // Worked out only once the row is held, and copied below before FECHADO is set, so the
        // stored totals include the movements committed up to then.
        AtualizaInfoTelaCadastro();
        if (!ds->isEditing())
            ds->edit();
        copiaTotaisParaCaixa();
        ds->fieldByName(QStringLiteral("FECHADO"))->setAsString(QStringLiteral("S"));
        const QDateTime agora = businessClock().agora();
        const QDate dia = ds->fieldByName(QStringLiteral("DATA"))->asDate();
        // The closing hour is stored only when the cash is closed on its own day. A cash of the
        // 9th closed on the 10th keeps HORA_FECHAMENTO as it was, because an hour alone would read
        // as one of the 9th.
        if (Format::formatDate(QStringLiteral("dd.mm.yyyy"), dia)
            == Format::formatDate(QStringLiteral("dd.mm.yyyy"), agora.date()))
            ds->fieldByName(QStringLiteral("HORA_FECHAMENTO"))->setValue(agora.time());
        ds->post();
        // A result above 0 means a row was not stored. The pending change is dropped and the
        // closing left before the commit.
        if (ds->applyUpdates(0) > 0) {
            ds->cancelUpdates();
            abortSilently();
        }
        GroupBox1->setEnabled(false);
        mostraAbasMovimento(true);
        // Runs before the commit, so the closing and the corrected balances of the following days
        // are stored together or not at all. It needs the SALDO_FINAL that was just posted.
        RefazerSaldosPosteriores();
        tx.commit();
    } catch (const Error &e) {
        // The list may hold what the undone closing stored: it is read again as it stands.
        if (ds->isEditing())
            ds->cancel();
        // The search uses the filters as they now stand, which may place another row first. The
        // cash is then looked up by its number and its figures are calculated again.
        bbLocalizarClick();
        ds->locate(QStringLiteral("ID"), id);
        AtualizaInfoTelaCadastro();
        Messages::postingFailed(e, QStringLiteral("Atenção...\nO Caixa não foi fechado.\n"));
        return;
    }
    // Reached only after the commit, since the failure path returns above.
    janelaResultado(this, QStringLiteral("CAIXA FECHADO COM SUCESSO !!!"));
}

// The payments a day's user took: those of the user's closed sales and of the receivables the
// user settled that day, each by its kind of payment.
void TfCaixa::selecionarRecebimentos(const QDate &data, int usuario)
{
    // Fills the two shared summaries, sales and receivables, which the grids of the daily tab also
    // show. A call for another day or user therefore changes what the screen displays. The same
    // date is passed as start and end, and cancelled sales are left out.
    financeReportsData().SelecionaCupomPagamentosCaixa(
        data, data,
        QStringLiteral(" and CU.ID_EMPRESA = %1 and CU.ID_USUARIO = %2 and CU.VALIDADO = 'S' "
                       "and cu.pdv_cancelado = 'N' ")
            .arg(empresa())
            .arg(usuario),
        true);
    financeReportsData().SelecionarConta_A_Receber_PG_Agrupar(
        data, data,
        QStringLiteral(" and LARPG.ID_EMPRESA = %1 and LARPG.ID_USUARIO = %2").arg(empresa()).arg(usuario));
}

// What a day's cash took in money: the cash-counted payments it took.
double TfCaixa::faturamentoDinheiro(const QDate &data, int usuario)
{
    // Reads the two summaries and adds only the rows marked SOMAR_CAIXA. Sales of 100 marked S and
    // 80 marked N, with a receivable of 40 marked S, give 140; the overall totals are thrown away.
    // It leaves the shared summaries on the day asked for, so callers bring the screen's own day
    // back afterwards.
    selecionarRecebimentos(data, usuario);
    double total = 0, vendas = 0, receber = 0;
    somaResumo(financeReportsData().cdsRelCupomPagtoAgrupado, QStringLiteral("VALORPAGTO"), total, vendas);
    somaResumo(financeReportsData().cdsRelContaReceberPagtoAgrupado, QStringLiteral("VVL_PAGO"), total,
               receber);
    return vendas + receber;
}

// The rows of the days still open get their figures as they stand, as the screen works them out
// for the day it shows: the movements so far, the drawer counted, what the day took in money.
// The rows keep them in memory only (a closing stores them).
void TfCaixa::figurasDosDiasAbertos()
{
    // Needs the list in browse state with no pending changes, which sbRelCaixaPeriodoClick checks
    // before calling. Each post here stays pending because the updates are never applied, and that
    // caller drops them with cancelUpdates after the print.
    ClientDataSet *ds = DsPrinc();
    const ControlesDesligados desligados(ds);
    auto valor = [ds](const char *campo) { return ds->fieldByName(QString::fromLatin1(campo))->asFloat(); };
    for (ds->first(); !ds->eof(); ds->next()) {
        // A closed day keeps the figures it was closed with.
        if (ds->fieldByName(QStringLiteral("FECHADO"))->asString().trimmed() == QLatin1String("S"))
            continue;
        double creditos = 0, debitos = 0;
        financeReportsData().SomaCaixaMovimento(ds->fieldByName(QStringLiteral("ID"))->asInteger(), empresa(),
                                                creditos, debitos);
        // Uses the row's own opening balance. Unlike RefazerSaldosPosteriores, it carries no
        // balance from one day to the next.
        const Totais t = calcularTotais(valor("SALDO_INICIAL"), valor("MOEDA"), valor("DINHEIRO"),
                                        valor("CHEQUE_AVISTA"), creditos, debitos);
        // Worked out for the user of the row, not of the session, since the list may mix the
        // cashes of several users.
        const double faturamento = faturamentoDinheiro(ds->fieldByName(QStringLiteral("DATA"))->asDate(),
                                                       ds->fieldByName(QStringLiteral("ID_USUARIO"))->asInteger());
        ds->edit();
        ds->fieldByName(QStringLiteral("CREDITO_MOVIMENTO"))->setAsFloat(creditos);
        ds->fieldByName(QStringLiteral("DEBITO_MOVIMENTO"))->setAsFloat(debitos);
        ds->fieldByName(QStringLiteral("FATURAMENTO_DINHEIRO"))->setAsFloat(faturamento);
        ds->fieldByName(QStringLiteral("DIFERENCA"))->setAsFloat(t.diferenca);
        ds->fieldByName(QStringLiteral("SALDO_FINAL"))->setAsFloat(t.saldoFinal);
        ds->post();
    }
}

// Carries the final balance of the current cash through the same user's later days. If it ends
// with 200 and the next day has 180 in the drawer, 20 of credits and 50 of debits, that day opens
// with 200, shows a difference of (180 + 50) - (200 + 20) = 10 and hands 180 to the day after.
void TfCaixa::RefazerSaldosPosteriores()
{
    ClientDataSet *ds = DsPrinc();
    // The number, user, day and balance are taken now because the next reading refills this same
    // data set and loses the current row.
    const int id = idCaixa();
    const int usuario = ds->fieldByName(QStringLiteral("ID_USUARIO"))->asInteger();
    const QDate dia = ds->fieldByName(QStringLiteral("DATA"))->asDate();
    double saldo = ds->fieldByName(QStringLiteral("SALDO_FINAL"))->asFloat();
    bankingData().SelecionaCaixaPeriodo_APartir_De(
        dia,
        QStringLiteral(" and ID_EMPRESA = %1 and ID_USUARIO = %2").arg(empresa()).arg(usuario));
    // A single row is the cash itself, with no later day to redo.
    if (ds->active() && ds->recordCount() > 1) {
        // The list now starts at this day, so the period on the screen is moved to match it.
        dtpInicio->setDate(dia);
        TfrmMensagem janela(this);
        janela.lblMensagem->setText(QStringLiteral("Aguarde... refazendo o saldo do Período !!!"));
        janela.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
        janela.sLabel009Mens->setText(QStringLiteral("Modulo - Contas Bancárias"));
        janela.Gauge->setRange(0, ds->recordCount());
        janela.Gauge->setValue(0);
        janela.Gauge->setVisible(true);
        janela.show();
        const ControlesDesligados desligados(ds);
        // Rows up to and including the current cash are passed over. With cashes 7, 8 and 9 in the
        // list and 8 just closed, only 9 is redone. This depends on the order in which the list
        // comes, and if the cash is not found in it nothing is changed.
        bool depois = false;
        ds->first();
        while (!ds->eof()) {
            const int idDia = ds->fieldByName(QStringLiteral("ID"))->asInteger();
            if (!depois) {
                depois = idDia == id;
                ds->next();
                continue;
            }
            const QDate data = ds->fieldByName(QStringLiteral("DATA"))->asDate();
            janela.lblMensagem->setText(
                QStringLiteral("Aguarde... refazendo o saldo do Período !!! \nDia: ")
                + Format::formatDate(QStringLiteral("dd/mm/yyyy"), data));
            // Lets the window repaint the day's date, since the loop otherwise keeps the interface
            // busy.
            QApplication::processEvents();
            const double faturamento =
                faturamentoDinheiro(data, ds->fieldByName(QStringLiteral("ID_USUARIO"))->asInteger());
            double creditos = 0, debitos = 0;
            financeReportsData().SomaCaixaMovimento(idDia, empresa(), creditos, debitos);
            // The carried balance takes the place of the stored SALDO_INICIAL, while the drawer
            // amounts stay as they were counted. Closed and open days are treated alike.
            const Totais t = calcularTotais(
                saldo, ds->fieldByName(QStringLiteral("MOEDA"))->asFloat(),
                ds->fieldByName(QStringLiteral("DINHEIRO"))->asFloat(),
                ds->fieldByName(QStringLiteral("CHEQUE_AVISTA"))->asFloat(), creditos, debitos);
            ds->edit();
            ds->fieldByName(QStringLiteral("SALDO_INICIAL"))->setAsFloat(saldo);
            ds->fieldByName(QStringLiteral("SALDO_FINAL"))->setAsFloat(t.saldoFinal);
            ds->fieldByName(QStringLiteral("CREDITO_MOVIMENTO"))->setAsFloat(creditos);
            ds->fieldByName(QStringLiteral("DEBITO_MOVIMENTO"))->setAsFloat(debitos);
            ds->fieldByName(QStringLiteral("FATURAMENTO_DINHEIRO"))->setAsFloat(faturamento);
            ds->fieldByName(QStringLiteral("DIFERENCA"))->setAsFloat(t.diferenca);
            ds->post();
            // Each day is sent to the server before the next is worked out. A refusal aborts the
            // whole walk, and with it the closing, whose commit has not been reached.
            if (ds->applyUpdates(0) > 0) {
                ds->cancelUpdates();
                abortSilently();
            }
            // Only the final balance passes on, and it equals the day's drawer. The opening
            // balance thus reaches a day's difference but not the balance it hands over.
            saldo = t.saldoFinal;
            janela.Gauge->setValue(janela.Gauge->value() + 1);
            ds->next();
        }
    }
    // The walk ended past the last row, and the takings of other days were read on the way. The
    // cash is found again, and its own summaries and figures are read anew.
    ds->locate(QStringLiteral("ID"), id);
    LQtdCaixa->setText(QString::number(ds->recordCount()));
    mostraQuantidade();
    AtualizaInfoTelaCadastro();
}

void TfCaixa::ac_pad_reabrircaixaExecute()
{
    // The order is the right, a cash, its status, then the password, so the password is not asked
    // for a cash that is already open.
    ScreenRights::exigirEscrita(this, "ac_pad_reabrircaixa");
    semCaixaAborta();
    if (!caixaFechado())
        return;
    if (!askMasterPassword(this, QStringLiteral("Reabrir o caixa")))
        abortSilently();
    ClientDataSet *ds = DsPrinc();
    // Only FECHADO changes. The stored totals, the closing hour and the later days stay as they
    // are; the next closing works out the totals and redoes the days after it.
    ds->edit();
    ds->fieldByName(QStringLiteral("FECHADO"))->setAsString(QStringLiteral("N"));
    ds->post();
    if (ds->applyUpdates(0) > 0) {
        ds->cancelUpdates();
        abortSilently();
    }
    // Switches the auxiliary button from reopening to closing, now that the row is open.
    TotalizarSomarCAIXA();
    janelaResultado(this, QStringLiteral("CAIXA REABERTO COM SUCESSO !!!"));
}

// --- figures of the screen ---------------------------------------------------------------------

void TfCaixa::AtualizaInfoTelaCadastro()
{
    // Brings all the figures of the current cash up to date: payments, movements, then totals.
    // Without a cash it does nothing, so it can be called with an empty list. It changes the
    // screen only; storing the result is left to its callers.
    if (!temCaixa())
        return;
    ClientDataSet *ds = DsPrinc();
    Selecionar_Dados_Navegar(ds->fieldByName(QStringLiteral("DATA"))->asDate());
    Selecionar_Dados_Caixa_Movimento(idCaixa());
    TotalizarSomarCAIXA();
    AtualizarValoresMovimento();
    // The totals are worked out again because the line above has just set the credits and debits,
    // and the difference depends on them. Without this second call it would still use the previous
    // cash's movements.
    TotalizarSomarCAIXA();
}

// Reads the three payment summaries of a day and puts them in their grids. The user is that of the
// current cash, so an auditor looking at someone else's cash sees that person's payments.
void TfCaixa::Selecionar_Dados_Navegar(const QDate &data)
{
    const int usuario = DsPrinc()->fieldByName(QStringLiteral("ID_USUARIO"))->asInteger();
    selecionarRecebimentos(data, usuario);
    financeReportsData().SelecionarConta_A_Pagar_PG_Agrupar(
        data, data,
        QStringLiteral(" and LAPPG.ID_EMPRESA = %1 and LAPPG.ID_USUARIO = %2")
            .arg(empresa())
            .arg(usuario));
    auto mostra = [](DataGrid *grid, ClientDataSet *ds, const QString &descricao,
                     const QString &valor) {
        grid->setDataSet(ds);
        // The columns are set only when the summary opened and has the expected field. Otherwise
        // the field lookup below would have nothing to work on.
        if (ds->active() && ds->findField(descricao)) {
            grid->dataModel()->setColumns({descricao, valor, QStringLiteral("SOMAR_CAIXA")},
                                          {QStringLiteral("Tipo de Pagamento"),
                                           QStringLiteral("Valor"), QStringLiteral("Soma Caixa")});
            grid->setCheckBoxColumn(QStringLiteral("SOMAR_CAIXA"));
            // A sum of the sales' payments comes back as a float: shown as money, with cents.
            ds->fieldByName(valor)->setDisplayFormat(QStringLiteral("#,##0.00"));
        }
    };
    mostra(GridPagamentosVenda, financeReportsData().cdsRelCupomPagtoAgrupado, QStringLiteral("DESCRICAO"),
           QStringLiteral("VALORPAGTO"));
    mostra(GridPagamentosContasReceber, financeReportsData().cdsRelContaReceberPagtoAgrupado,
           QStringLiteral("V_TIPODEPAGAMENTO"), QStringLiteral("VVL_PAGO"));
    mostra(GridPagamentosContasPagar, financeReportsData().cdsRelContaPagarPagtoAgrupado,
           QStringLiteral("V_TIPODEPAGAMENTO"), QStringLiteral("VVL_PAGO"));
}

void TfCaixa::Selecionar_Dados_Caixa_Movimento(int idCaixaMov)
{
    // Item 1 keeps movements whose credit and debit add up to something other than 0, item 2 those
    // where both come to 0. A credit of 50 with a debit of 0 adds up to 50 and belongs to item 1.
    // With item 0 the list is not narrowed.
    QString filtro;
    if (cboxFiltroCaixaExtrato->currentIndex() == 1)
        filtro = QStringLiteral("and (VALOR_CREDITO + VALOR_DEBITO) <> 0 ");
    else if (cboxFiltroCaixaExtrato->currentIndex() == 2)
        filtro = QStringLiteral("and (VALOR_CREDITO + VALOR_DEBITO) = 0 ");
    // This narrows only the list. The cash's own credits and debits are summed separately in
    // AtualizarValoresMovimento.
    bankingData().SelecionaCaixaMovimento(
        QStringLiteral(" and ID_EMPRESA = %1 and ID_CAIXA = %2 ").arg(empresa()).arg(idCaixaMov)
            + filtro,
        QStringLiteral(" Order by TIPO,VALOR_CREDITO,VALOR_DEBITO"));
    // Two tabs show the same heading, so both labels get it here. Without a cash it is left as the
    // bare caption.
    const QString texto =
        temCaixa() ? QStringLiteral("Caixa Dia : %1  -  %2")
                         .arg(DsPrinc()->fieldByName(QStringLiteral("DATA"))->displayText(),
                              DsPrinc()->fieldByName(QStringLiteral("xFechado"))->asString())
                   : QStringLiteral("Caixa Dia :");
    LCaixaDia->setText(texto);
    LCaixaDiaAdic->setText(texto);
}

void TfCaixa::TotalizarSomarCAIXA()
{
    // Offers reopening for a closed cash and closing for an open one. Without a cash the button is
    // left as it was.
    if (temCaixa()) {
        tbtnAuxiliar->setDefaultAction(caixaFechado() ? ac_pad_reabrircaixa : ac_pad_fecharcaixa);
        // The tabs of navigation only keep every other button hidden.
        QWidget *aba = PaginaExtra->currentWidget();
        const bool navegacao =
            Paginas->currentWidget() == pagCadastro
            && (aba == tshHistorio || aba == tshConciliacao || aba == tbsRecebiveis);
        tbtnAuxiliar->setVisible(!navegacao && !chkboxMostrarTodosCaixasUsuarios->isChecked());
    }
    // One variable serves the three summaries, since somaResumo resets it at each call. Every
    // label therefore has to be written before the next call.
    double total = 0;
    somaResumo(financeReportsData().cdsRelCupomPagtoAgrupado, QStringLiteral("VALORPAGTO"), total,
               dValorVendaCaixaGlobal);
    LTotalVenda->setText(QStringLiteral("Total Venda : ") + moeda(total));
    somaResumo(financeReportsData().cdsRelContaReceberPagtoAgrupado, QStringLiteral("VVL_PAGO"), total,
               dValorContaAReceberCaixaGlobal);
    LTotalContasReceber->setText(QStringLiteral("Total Contas a Receber : ") + moeda(total));
    // The cash-counted part of the payables is asked for because somaResumo returns it, but it
    // goes into no figure. The day's takings are made of sales and receivables only.
    double pagar = 0;
    somaResumo(financeReportsData().cdsRelContaPagarPagtoAgrupado, QStringLiteral("VVL_PAGO"), total,
               pagar);
    LTotalContasPagar->setText(QStringLiteral("Total Contas a Pagar : ") + moeda(total));
    setValorEdit(editFaturamentoDinheiro, dValorVendaCaixaGlobal + dValorContaAReceberCaixaGlobal);
    // The order is fixed: the difference and the final balance both read the drawer sum that the
    // first call stores in its edit. The credits and debits are used as AtualizarValoresMovimento
    // last left them.
    SomarMovimentoGaveta();
    CalcularDiferenca();
    CalcularSaldoFinal();
}

namespace {

// The amount typed in a drawer edit; an empty edit counts 0.
double lerValor(const QLineEdit *edit, const QString &erro)
{
    // Reads the text of the edit and not the bound field, so the totals follow what is on the
    // screen. A text that is no number shows the caller's message and aborts, and the totals
    // depending on it keep their earlier values.
    const QString texto = edit->text().trimmed();
    if (texto.isEmpty())
        return 0;
    bool ok = false;
    const double v = Format::typedValue(texto, &ok);
    if (!ok) {
        Messages::error(erro + QStringLiteral("'%1' não é um valor válido").arg(texto));
        abortSilently();
    }
    return v;
}

} // namespace

// Adds coins, notes and cheques as typed. setValorEdit rounds the sum, so the two calculations
// that read it afterwards start from whole cents.
void TfCaixa::SomarMovimentoGaveta()
{
    const QString erro = QStringLiteral("Erro de calculo Somar Gaveta : ");
    const double soma = lerValor(DBEditMoeda, erro) + lerValor(DBEditDinheiro, erro)
                        + lerValor(DBEditChequeAVista, erro);
    setValorEdit(editSomaGaveta, soma);
}

void TfCaixa::CalcularDiferenca()
{
    const double saldoInicial =
        lerValor(DBEditSaldoInicial, QStringLiteral("Erro de calculo de Diferença : "));
    // The drawer sum goes in as the first amount with 0 for the other two, so the formula adds
    // nothing twice. The final balance it returns is left to CalcularSaldoFinal.
    const Totais t = calcularTotais(saldoInicial, valorEdit(editSomaGaveta), 0, 0,
                                    valorEdit(editReposicaoCaixa), valorEdit(editSangriaCaixa));
    setValorEdit(editDiferencaCaixa, t.diferenca);
}

void TfCaixa::CalcularSaldoFinal()
{
    // The same rule as in calcularTotais: the final balance is the drawer. It relies on
    // SomarMovimentoGaveta having run before.
    setValorEdit(editSaldoFinal, valorEdit(editSomaGaveta));
}

// Works out two sets of figures. The labels under the grid sum the rows listed, so a filter
// changes them; the edits of the daily tab take the sums of the whole cash from the server. With
// the filter on movements without value, the labels show 0 while the edits keep their amounts.
void TfCaixa::AtualizarValoresMovimento()
{
    ClientDataSet *mov = bankingData().cdsCaixa_Movimento;
    double creditosLista = 0, debitosLista = 0;
    int quantidade = 0;
    if (mov->active()) {
        quantidade = mov->recordCount();
        creditosLista = mov->sum(QStringLiteral("VALOR_CREDITO"));
        debitosLista = mov->sum(QStringLiteral("VALOR_DEBITO"));
    }
    LQtdMovimento->setText(QString::number(quantidade));
    LTotalCreditos->setText(moeda(creditosLista));
    LTotalDebitos->setText(moeda(debitosLista));
    // The cash's own figures count every movement, whatever the list shows.
    double creditos = 0, debitos = 0;
    // A cash being inserted has no stored movements, so its sums stay 0 without asking the server.
    if (temCaixa() && DsPrinc()->state() != DataSetState::Insert)
        financeReportsData().SomaCaixaMovimento(idCaixa(), empresa(), creditos, debitos);
    setValorEdit(editReposicaoCaixa, creditos);
    setValorEdit(editSangriaCaixa, debitos);
}

// Stores the cash's totals after a movement was entered, changed or deleted. The figures come from
// the edits, so the sums and totals have to be refreshed before the call. It uses an edit already
// under way if there is one, and otherwise opens its own.
void TfCaixa::SalvarMovimentacao()
{
    ClientDataSet *ds = DsPrinc();
    if (!ds->isEditing())
        ds->edit();
    copiaTotaisParaCaixa();
    ds->post();
    // The refused change is dropped before aborting, so that it does not linger and go out with a
    // later save.
    if (ds->applyUpdates(0) > 0) {
        ds->cancelUpdates();
        abortSilently();
    }
}

// Runs when any of the four typed amounts is left. The credits and debits do not depend on them
// and are not read again.
void TfCaixa::DBEditMoedaExit()
{
    SomarMovimentoGaveta();
    CalcularDiferenca();
    CalcularSaldoFinal();
}

void TfCaixa::EditDataCaixaExit()
{
    ClientDataSet *ds = DsPrinc();
    // An early notice while the cash is still being filled in. The answer is not used here:
    // ac_salvarExecute and the closing repeat the check and stop on it.
    if (ds->isEditing())
        bankingData().SelecionaCaixaJaExiste(ds->fieldByName(QStringLiteral("DATA"))->asDate(),
                                          idCaixa(), empresa(), IDUsuario);
}

// Refreshes what the screen shows and stores nothing. The row receives the new figures at the next
// save, closing or change of a movement.
void TfCaixa::sbRecalcularClick()
{
    semCaixaAborta();
    {
        EsperaPrograma espera;
        AtualizaInfoTelaCadastro();
    }
    Messages::information(
        QStringLiteral("Caixa do dia (%1) recalculado com sucesso!")
            .arg(Format::formatDate(QStringLiteral("dd/mm/yyyy"),
                                    DsPrinc()->fieldByName(QStringLiteral("DATA"))->asDate())));
}

void TfCaixa::sbFiltraIDClick()
{
    // On the movement tab the button filters the movements; elsewhere it is the quick filter.
    if (Paginas->currentWidget() != pagCadastro || PaginaExtra->currentWidget() != tshHistorio) {
        TfFormBase::sbFiltraIDClick();
        return;
    }
    semCaixaAborta();
    // Reads the movements with the filter chosen, then refreshes the sums. As in
    // AtualizaInfoTelaCadastro, the totals are worked out again at the end, because the credits
    // and debits are set between the two calls.
    Selecionar_Dados_Caixa_Movimento(idCaixa());
    TotalizarSomarCAIXA();
    AtualizarValoresMovimento();
    TotalizarSomarCAIXA();
}

// --- tabs and navigation -----------------------------------------------------------------------

void TfCaixa::tshCadastroExtraShow()
{
    EsperaPrograma espera;
    // First the bar, which hides the auxiliary button, then the figures, whose totals show it
    // again. In the opposite order the button for closing would stay hidden.
    barraRegistro(true);
    if (temCaixa())
        AtualizaInfoTelaCadastro();
}

void TfCaixa::tshHistorioShow()
{
    EsperaPrograma espera;
    barraRegistro(false);
    // The bar's own buttons are off on this tab, so the rights of the user are applied to the
    // movement buttons each time it comes up.
    sbInserirCredito->setVisible(NivelIncluir);
    sbInserirDebito->setVisible(NivelIncluir);
    sbExluirLancamento->setVisible(NivelExcluir);
    sbAlterarLancamento->setVisible(NivelAlterar);
    if (temCaixa()) {
        // Only the movements are read here. The payment summaries stay as last read for this cash,
        // and the totals are worked out from them.
        Selecionar_Dados_Caixa_Movimento(idCaixa());
        TotalizarSomarCAIXA();
        AtualizarValoresMovimento();
        TotalizarSomarCAIXA();
    }
}

void TfCaixa::tshConciliacaoShow()
{
    EsperaPrograma espera;
    barraRegistro(false);
    // The balance of an open cash is taken from the screen as last calculated, so this reads the
    // bank balances only.
    if (temCaixa())
        Conciliar_Banco_Caixa();
}

void TfCaixa::tbsRecebiveisShow()
{
    EsperaPrograma espera;
    barraRegistro(false);
}

void TfCaixa::TabSheet1Show()
{
    // Only the extra values are read. The tool bar is not touched on this tab and keeps the state
    // the previous tab gave it.
    if (temCaixa())
        bankingData().SelecionaCaixaValoresAdic_Caixa(idCaixa(), empresa());
}

// Reads the company's bank balances for the day of the cash alone, with the same date as start and
// end, and then adds the cash to them.
void TfCaixa::Conciliar_Banco_Caixa()
{
    const QDate dia = DsPrinc()->fieldByName(QStringLiteral("DATA"))->asDate();
    bankingData().SelecionaContaBancoSaldoPeriodo(
        dia, dia, QStringLiteral(" and BC.id_empresa = %1").arg(empresa()));
    AtualizaSaldoDiaGeral();
}

void TfCaixa::AtualizaSaldoDiaGeral()
{
    ClientDataSet *saldos = bankingData().cdsBanco_Conta_Saldos;
    // Adds the listed bank balances to the cash's final balance: 1000 in the banks and 200 in the
    // cash give 1200. A bank list that is not open counts 0.
    const double banco = saldos->active() ? saldos->sum(QStringLiteral("SALDO")) : 0;
    // A cash still open has its final balance on the screen; its row gets it at the closing.
    const double caixa = caixaFechado() ? DsPrinc()->fieldByName(QStringLiteral("SALDO_FINAL"))->asFloat()
                                        : valorEdit(editSaldoFinal);
    LTotalSaldoBancario->setText(moeda(banco));
    LTotalSaldoCaixa->setText(moeda(caixa));
    LTotalGeral->setText(moeda(banco + caixa));
}

// Makes one navigation override per button, since the four differ only in the form base's method
// they call. The base moves to the other row first, because all the reading below is for the cash
// arrived at. The reconciliation comes after the totals, as it takes the balance of an open cash
// from its edit.
#define TFCAIXA_NAV(handler)                                                                       \
    void TfCaixa::handler()                                                                        \
    {                                                                                              \
        TfFormBase::handler();                                                                     \
        semCaixaAborta();                                                                          \
        QWidget *aba = PaginaExtra->currentWidget();                                               \
        const QDate dia = DsPrinc()->fieldByName(QStringLiteral("DATA"))->asDate();                \
        if (aba == tshHistorio) {                                                                  \
            Selecionar_Dados_Caixa_Movimento(idCaixa());                                           \
            TotalizarSomarCAIXA();                                                                 \
            AtualizarValoresMovimento();                                                           \
        } else {                                                                                   \
            Selecionar_Dados_Navegar(dia);                                                         \
            TotalizarSomarCAIXA();                                                                 \
            if (aba == tshConciliacao)                                                             \
                Conciliar_Banco_Caixa();                                                           \
        }                                                                                          \
        AtualizaInfoTelaCadastro();                                                                \
    }

// Each line defines one method of the class, under the same name as the form base's method it
// calls.
TFCAIXA_NAV(ac_nav_primeiroExecute)
TFCAIXA_NAV(ac_nav_anteriorExecute)
TFCAIXA_NAV(ac_nav_proximoExecute)
TFCAIXA_NAV(ac_nav_ultimoExecute)
#undef TFCAIXA_NAV

// --- movements ---------------------------------------------------------------------------------

void TfCaixa::abrirMovimento(bool inserir, bool credito)
{
    // Serves the entry of a credit or a debit and the change of a movement; inserir and credito
    // choose among them. A closed cash is refused before the dialog opens.
    recusaCaixaFechado();
    ClientDataSet *ds = DsPrinc();
    ClientDataSet *mov = bankingData().cdsCaixa_Movimento;
    // A change works on the current row of the movement list, so there has to be one. An insertion
    // can start from an empty list.
    if (!inserir && (!mov->active() || mov->isEmpty())) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        abortSilently();
    }
    // The dialog learns the kind, the cash and its day through its members, so they are all set
    // before it is run. iID is the number of the cash, not of the movement.
    TfCadCaixaMovimento dialogo(this);
    dialogo.sSinal = credito ? QStringLiteral("+") : QStringLiteral("-");
    dialogo.setWindowTitle(credito ? QStringLiteral("Movimento de Caixa ( Crédito )")
                                   : QStringLiteral("Movimento de Caixa ( Débito )"));
    dialogo.bInserir = inserir;
    dialogo.bPagar_Baixar = false;
    dialogo.dDataCaixa = QDateTime(ds->fieldByName(QStringLiteral("DATA"))->asDate(), QTime(0, 0));
    dialogo.iID = idCaixa();
    // For a change the dialog opens with the stored value, taken from the column that fits the
    // movement's kind.
    if (!inserir)
        dialogo.setValor(mov->fieldByName(credito ? QStringLiteral("VALOR_CREDITO")
                                                  : QStringLiteral("VALOR_DEBITO"))
                             ->asFloat());
    ModalRunner::exec(&dialogo);
    // The dialog narrowed the chart to the accounts of one sign; the list names every one.
    abrePlanoContas();
    // The dialog may have left an unfinished row in the shared movement list. It is dropped, and
    // the cash's totals stay as they were.
    if (!dialogo.bConfirmar) {
        if (mov->active())
            mov->cancelUpdates();
        return;
    }
    // The order counts: read the movements, sum them, work out the difference from the new sums,
    // and only then store the totals in the cash. Saving any earlier would store the figures from
    // before this movement.
    Selecionar_Dados_Caixa_Movimento(idCaixa());
    AtualizarValoresMovimento();
    TotalizarSomarCAIXA();
    SalvarMovimentacao();
    Messages::information(inserir ? QStringLiteral("Registro inserido com sucesso.")
                                  : QStringLiteral("Registro Alterado com sucesso."));
}

void TfCaixa::sbInserirCreditoClick()
{
    abrirMovimento(true, true);
}

void TfCaixa::sbInserirDebitoClick()
{
    abrirMovimento(true, false);
}

void TfCaixa::sbAlterarLancamentoClick()
{
    recusaCaixaFechado();
    ClientDataSet *mov = bankingData().cdsCaixa_Movimento;
    // Whatever is not marked C is opened as a debit. With no movement listed this gives false, and
    // abrirMovimento then warns and aborts.
    const bool credito =
        mov->active() && !mov->isEmpty()
        && mov->fieldByName(QStringLiteral("TIPO"))->asString().trimmed() == QLatin1String("C");
    abrirMovimento(false, credito);
}

void TfCaixa::sbExluirLancamentoClick()
{
    // The right and the status come first, then the checks on the movement, and last the questions
    // to the user, so nobody is asked to confirm a deletion that would be refused anyway.
    ScreenRights::exigirEscrita(this, "sbExluirLancamento");
    recusaCaixaFechado();
    ClientDataSet *mov = bankingData().cdsCaixa_Movimento;
    if (!mov->active() || mov->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
        abortSilently();
    }
    // A movement that carries payments goes only with them, through their reversal, which
    // recomputes what they paid (and, for a lot settled at once, every instalment it paid).
    const QVariantList chave{mov->fieldByName(QStringLiteral("ID"))->asInteger(),
                             mov->fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger()};
    // The three tables that can point to a cash movement are asked one by one for its number and
    // company. Only the table name goes into the text, from this fixed list; the values are passed
    // as parameters. A movement numbered 0 is not looked up.
    for (const char *tabela : {"LANCAMENTO_A_RECEBER_PG", "LANCAMENTO_A_PAGAR_PG",
                               "CHEQUE_EXTERNO_DEV_PAGTO"}) {
        if (chave.first().toInt() != 0
            && serverConnections().Conexao->exists(
                QStringLiteral("SELECT 1 FROM %1 WHERE ID_CAIXA_MOVIMENTO "
                               "= :pa0 AND ID_EMPRESA = :pa1")
                    .arg(QLatin1String(tabela)),
                chave)) {
            Messages::warning(QStringLiteral("Atenção...\nEste lançamento é de um pagamento de "
                                             "contas ou de cheque devolvido: para excluí-lo, "
                                             "estorne o pagamento na tela em que foi feito."));
            abortSilently();
        }
    }
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir este registro ?")))
        abortSilently();
    if (!askMasterPassword(this, QStringLiteral("Excluir um lançamento do caixa")))
        abortSilently();
    // The log needs the row's contents as name and value pairs, such as ID:12 followed by a bar,
    // and they have to be gathered while the row still exists.
    QString texto;
    for (Field *f : mov->fields())
        texto += f->fieldName() + QLatin1Char(':') + f->asString() + QStringLiteral(" | ");
    // Held as a movement's entry holds it: a closing elsewhere counts the movement or finds
    // it gone, never both. A cash found closed is told once the hold is let go.
    const bool excluido = [&] {
        SqlTransaction tx(*serverConnections().Conexao);
        // The status is asked of the server under the lock, because the list in memory may be
        // older than a closing done elsewhere. Returning here leaves the transaction without a
        // commit.
        if (bankingData().FechadoTravado(idCaixa(), empresa()).value_or(QString())
            == QLatin1String("S"))
            return false;
        mov->deleteRecord();
        // A refused deletion is taken back in memory, so the movement is in the list again, and
        // the abort leaves before the log and the commit.
        if (mov->applyUpdates(0) > 0) {
            mov->cancelUpdates();
            abortSilently();
        }
        DMClient->ExecutaSQLLog(IDUsuario, QStringLiteral("D"), texto, businessClock().agora(),
                                QStringLiteral("Caixa_Movimento"));
        tx.commit();
        return true;
    }();
    if (!excluido) {
        Messages::warning(kCaixaFechadoMovimento);
        abortSilently();
    }
    // The sums come before the totals, and the totals before the save, so the cash is stored with
    // its figures after the deletion.
    AtualizarValoresMovimento();
    TotalizarSomarCAIXA();
    SalvarMovimentacao();
    Messages::information(QStringLiteral("Registro excluido com sucesso."));
}

// --- reports -----------------------------------------------------------------------------------

void TfCaixa::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    semCaixaAborta();
    ClientDataSet *ds = DsPrinc();
    const int id = idCaixa();
    // The report takes its totals from the labels and edits of the screen, so they are refreshed
    // for this cash before it is prepared.
    AtualizaInfoTelaCadastro();
    {
        TfRelCaixa relatorio;
        // A day still open prints its figures as they stand, not the zeros of its row.
        relatorio.figurasDoDia = figurasDoDia();
        relatorio.prepararFicha(id, empresa(), LTotalVenda->text(), LTotalContasReceber->text(),
                                LTotalContasPagar->text());
        // Undoes the filter when the block is left, also through an exception, and returns to the
        // cash by its number. It is created before the filter is set, so no way out of the block
        // leaves the list narrowed.
        struct Restaura
        {
            ClientDataSet *ds;
            int id;
            ~Restaura()
            {
                ds->setFiltered(false);
                ds->setFilter(QString());
                ds->locate(QStringLiteral("ID"), id);
            }
        } restaura{ds, id};
        // Narrows the shared cash list to the one cash while the preview is open.
        ds->setFilter(QStringLiteral("ID=%1").arg(id));
        ds->setFiltered(true);
        relatorio.PreviewModal(this);
    }
}

void TfCaixa::sbRelConciliacaoClick()
{
    semCaixaAborta();
    ClientDataSet *ds = DsPrinc();
    const int id = idCaixa();
    // The figures of the cash as they stand, which the balance of the cash is taken from.
    AtualizarValoresMovimento();
    // The totals come after the sums and before the reconciliation, which reads the final balance
    // of an open cash from its edit.
    TotalizarSomarCAIXA();
    Conciliar_Banco_Caixa();
    TfRelCaixa relatorio;
    relatorio.figurasDoDia = figurasDoDia();
    relatorio.prepararConciliacao(LTotalSaldoCaixa->text(), LTotalSaldoBancario->text(),
                                  LTotalGeral->text());
    // The list is filtered to one cash during the preview and has to be whole again afterwards,
    // with this cash current, however the preview ends.
    struct Restaura
    {
        ClientDataSet *ds;
        int id;
        ~Restaura()
        {
            ds->setFiltered(false);
            ds->setFilter(QString());
            ds->locate(QStringLiteral("ID"), id);
        }
    } restaura{ds, id};
    ds->setFilter(QStringLiteral("ID=%1").arg(id));
    ds->setFiltered(true);
    relatorio.PreviewConciliacao(this);
}

void TfCaixa::sbRelCaixaPeriodoClick()
{
    ClientDataSet *ds = DsPrinc();
    // A row being inserted into an empty list is not asked about here, unlike in temCaixa: the
    // report needs rows in the list itself.
    if (!ds->active() || ds->isEmpty()) {
        Messages::warning(kNenhumRegistro);
        abortSilently();
    }
    TfRelCaixaResumoPeriodo relatorio;
    relatorio.setDataSet(ds);
    relatorio.setMensagem(
        QStringLiteral("Período de : %1 à %2")
            .arg(Format::formatDate(QStringLiteral("dd/mm/yyyy"), dtpInicio->date()),
                 Format::formatDate(QStringLiteral("dd/mm/yyyy"), dtpFinal->date())));
    // 0 stands for no current cash, and then the screen's own figures are not read again after the
    // print.
    const int id = temCaixa() ? idCaixa() : 0;
    // A day still open prints its figures as they stand, not those its row kept from its last
    // save (the cash sheet does the same): a sale or a refund posted since is in them. The rows
    // go back as stored after the print; a row being changed prints as it is.
    const bool emAberto = ds->state() == DataSetState::Browse && ds->changeCount() == 0;
    // Done only for a list in browse state without pending changes. That is also what allows
    // cancelUpdates to be used afterwards, as it can then drop nothing but the figures written for
    // the print.
    if (emAberto)
        figurasDosDiasAbertos();
    // Runs when the preview is over, in a fixed order: the temporary figures are dropped, the cash
    // is found again, and its day is read anew. The last step goes through Handlers::run because
    // it is executed inside a destructor.
    struct Restaura
    {
        TfCaixa *tela;
        ClientDataSet *ds;
        bool emAberto;
        int id;
        ~Restaura()
        {
            if (emAberto)
                ds->cancelUpdates();
            ds->locate(QStringLiteral("ID"), id);
            // The day's summaries were read for each open day: the screen's own day again.
            if (emAberto && id != 0)
                Handlers::run([this] { tela->AtualizaInfoTelaCadastro(); });
        }
    } restaura{this, ds, emAberto, id};
    relatorio.PreviewModal(this);
}

void TfCaixa::sbRelMovimentoCaixaClick()
{
    ClientDataSet *mov = bankingData().cdsCaixa_Movimento;
    // The report prints the movement list as it is loaded, so with a filter on the movement tab it
    // needs at least one row that passes it.
    if (!temCaixa() || !mov->active() || mov->isEmpty()) {
        Messages::warning(QStringLiteral("Nenhum registro a ser visualizado!"));
        abortSilently();
    }
    // figurasDoDia takes an open cash's figures from the edits, so the sums and then the totals
    // are refreshed before it is called.
    AtualizarValoresMovimento();
    TotalizarSomarCAIXA();
    TfRelCaixa_Movimento relatorio;
    relatorio.prepararIndividual(DsPrinc(), figurasDoDia());
    relatorio.PreviewIndividual(this);
}

// Kept only for its initialiser, which registers the screen during static initialisation. The
// names in the list that follows have to match the strings the methods pass to
// ScreenRights::exigirEscrita.
static const bool registeredTfCaixa = ScreenRegistry::add<TfCaixa>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfCaixa = ScreenRights::declararEscritas(
    "TfCaixa",
    {
        {QStringLiteral("ac_pad_fecharcaixa"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("ac_pad_reabrircaixa"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("sbExluirLancamento"), ScreenRights::Operacao::Excluir},
    });
