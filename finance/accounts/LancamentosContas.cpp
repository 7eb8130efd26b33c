/*
 * Builds the screen on which instalments are searched, listed and summed, and on which the
 * payments of the current one are shown and reversed. Two datasets from the config drive it:
 * consulta() is the list whose cursor picks the entry, and pagamentos() is the form's main dataset
 * with that entry's payments. A search gathers the filters as SQL text, hands them to the derived
 * screen's query and then has the totals redone. Navigation and reversal move or reload the list
 * first and refresh the data page from it afterwards, so the list's cursor has to stand on the
 * right entry before anything reads a balance or a key. The derived screen supplies the queries,
 * the reports and the page refresh through pure virtual methods.
 */
#include "finance/accounts/LancamentosContas.h"

#include "finance/accounts/receivables/PaymentFields.h"
#include "finance/accounts/reports/ParamRelFinanceiro.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/AppLook.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "platform/ui/RadioGroup.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "data/BusinessClock.h"
#include "data/FinanceLookups.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

using ParamRelFinanceiro::campo;
using ParamRelFinanceiro::valor;
using ParamRelFinanceiro::vazio;

// Currency text for the search footer; the payments' totals on the data page go through valor()
// instead.
QString moeda(double v)
{
    return Format::formatFloat(QStringLiteral("R$ #,##0.00"), v);
}

// Fills a combo from a dataset's DESCRICAO, with each row's ID as the item's data when asked.
void preencher(QComboBox *combo, ClientDataSet *ds, QVector<int> *ids)
{
    // The lookup dataset is shared and may be open already; closing it makes open() start afresh.
    // The loop moves its cursor and leaves it after the last row.
    if (ds->active())
        ds->close();
    ds->open();
    for (ds->first(); !ds->eof(); ds->next()) {
        const int id = campo(ds, "ID")->asInteger();
        if (ids)
            ids->append(id);
        // With a list given, the ID is found by the item's position and the item's own data stays
        // empty; without one, the ID is the item's data. A caller that puts an item in the combo
        // beforehand has to put an entry in the list too, or every position is off by one.
        combo->addItem(campo(ds, "DESCRICAO")->asString(), ids ? QVariant() : QVariant(id));
    }
}

} // namespace

// The config is copied first because consulta() and pagamentos() read the copy, and both datasets
// are used at once, so their pointers must be set. Only fixed choices are filled in here; the
// combos fed by lookup datasets wait for FormShow.
TfLancamentosContas::TfLancamentosContas(const Config &config, QWidget *owner)
    : TfFormBase(owner), m_config(config)
{
    setDsPrinc(pagamentos());
    // The list shows the entries; the main dataset is the current one's payments.
    Grid->setDataSet(consulta());
    GridExportacao = Grid;
    // The footer's totals are the whole list's: its rows are read while the screen is idle.
    Grid->dataModel()->setReadAhead(true);

    // --- search page ------------------------------------------------------------------------
    auto *filtros = new QHBoxLayout;
    rgTipoPesquisa = new RadioGroup(QStringLiteral(" Tipo de Pesquisa : "), pagConsulta);
    rgTipoPesquisa->setObjectName(QStringLiteral("rgTipoPesquisa"));
    rgTipoPesquisa->setItems({QStringLiteral("Período"), QStringLiteral("Campos")});
    // Set before the group's signal is connected further down, so this does not run
    // rgTipoPesquisaClick.
    rgTipoPesquisa->setItemIndex(0);
    filtros->addWidget(rgTipoPesquisa);
    dtpInicio = NamedWidgets::campoData(pagConsulta, "dtpInicio");
    dtpFinal = NamedWidgets::campoData(pagConsulta, "dtpFinal");
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(config.rotuloPeriodo, pagConsulta));
    periodo->addWidget(dtpInicio);
    periodo->addWidget(new QLabel(QStringLiteral("à"), pagConsulta));
    periodo->addWidget(dtpFinal);
    filtros->addLayout(periodo);
    auto *combos = new QGridLayout;
    cboxFiltro = new QComboBox(pagConsulta);
    cboxFiltro->setObjectName(QStringLiteral("cboxFiltro"));
    cboxFiltro->setMinimumWidth(170);
    cboxFiltroSaldo = new QComboBox(pagConsulta);
    cboxFiltroSaldo->setObjectName(QStringLiteral("cboxFiltroSaldo"));
    // bbLocalizarClick tests these by position: 1 adds the condition for an open balance, 2 the
    // one for a settled balance. A new item belongs at the end.
    cboxFiltroSaldo->addItems({QStringLiteral("Nenhum"), QStringLiteral("Somente com Saldo"),
                               QStringLiteral("Somente Saldados")});
    combos->addWidget(new QLabel(QStringLiteral("Filtro de Documento :"), pagConsulta), 0, 0);
    combos->addWidget(cboxFiltro, 0, 1);
    combos->addWidget(new QLabel(QStringLiteral("Filtro de Saldo :"), pagConsulta), 1, 0);
    combos->addWidget(cboxFiltroSaldo, 1, 1);
    filtros->addLayout(combos);
    filtros->addStretch(1);
    // The filter row goes above whatever the base put on the page. It is placed only if the page
    // has a box layout, as is the footer further down.
    if (auto *pagina = qobject_cast<QBoxLayout *>(pagConsulta->layout()))
        pagina->insertLayout(0, filtros);
    cboxTipoConsulta->clear();
    cboxTipoConsulta->addItems({QStringLiteral("igual"),
                                QStringLiteral("que contenha a(s) palavra(s)"),
                                QStringLiteral("que inicie com a(s) palavra(s)")});
    cboxTipoConsulta->setCurrentIndex(1);

    rodapePesquisa = new QGridLayout;
    // Each total takes two columns, its caption and its value, so the totals started at columns 0
    // and 2 fill 0 to 3. Column 4 stretches and pushes the buttons in columns 5 and 6 to the right
    // edge.
    auto total = [this](int linha, int coluna, const QString &titulo, const char *nome) {
        rodapePesquisa->addWidget(new QLabel(titulo, pagConsulta), linha, coluna);
        auto *l = new QLabel(pagConsulta);
        l->setObjectName(QString::fromLatin1(nome));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        rodapePesquisa->addWidget(l, linha, coluna + 1);
        return l;
    };
    LQtdLancamentos = total(0, 0, QStringLiteral("Quantidade de Lançamentos :"), "LQtdLancamentos");
    m_totalValor = total(1, 0, config.totalValor.titulo, config.totalValor.nome);
    m_totalPago = total(0, 2, config.totalPago.titulo, config.totalPago.nome);
    LTotalSaldo = total(1, 2, QStringLiteral("Total Saldo :"), "LTotalSaldo");
    rodapePesquisa->setColumnStretch(4, 1);
    sbBaixarEmLote = new QPushButton(QStringLiteral("Baixar Contas em Lote"), pagConsulta);
    sbBaixarEmLote->setObjectName(QStringLiteral("sbBaixarEmLote"));
    sbRelResumoPeriodo = new QPushButton(QStringLiteral("Relatório do Período"), pagConsulta);
    sbRelResumoPeriodo->setObjectName(QStringLiteral("sbRelResumoPeriodo"));
    rodapePesquisa->addWidget(sbBaixarEmLote, 0, 5);
    rodapePesquisa->addWidget(sbRelResumoPeriodo, 0, 6);
    if (auto *pagina = qobject_cast<QBoxLayout *>(pagConsulta->layout()))
        pagina->addLayout(rodapePesquisa);

    // --- data page: the entry, its payments, the payment fields -------------------------------
    QWidget *conteudo = GroupBox1->parentWidget();
    // GroupBox1's parent has to carry a QVBoxLayout, since the page's rows are rearranged through
    // this pointer.
    auto *cadastro = qobject_cast<QVBoxLayout *>(conteudo->layout());
    gbLancamento = new QGroupBox(config.tituloLancamento, conteudo);
    gbLancamento->setObjectName(QStringLiteral("gbLancamento"));
    // The box and its grid must exist before somenteLeitura, par and linhaChaveNome are called:
    // the fields become children of the one and are laid out in the other.
    gradeLancamento = new QGridLayout(gbLancamento);
    // Amounts are written by the page's refresh as their fields format them; the rest follow
    // the browse row.
    DBEditID = somenteLeitura("DBEditID", "ID", 100);
    DBEditVencimento = somenteLeitura("DBEditVencimento", "DT_VENCIMENTO", 100);
    DBEditValor = somenteLeitura("DBEditValor", "VALOR", 120, false);
    DBEditNumDocumento = somenteLeitura("DBEditNumDocumento", "NUM_DOCUMENTO", 220);
    DBEditTipoDocumento = somenteLeitura("DBEditTipoDocumento", "TIPODEDOCUMENTOS", 220);
    DBEditParcela = somenteLeitura("DBEditParcela", "PARCELA", 50);
    DBEditParcelaDe = somenteLeitura("DBEditParcelaDe", "PARCELA_DE", 50);
    DBEditNumNota = somenteLeitura("DBEditNumNota", "NUM_NOTA", 100);
    DBEditValorSaldo = somenteLeitura("DBEditValorSaldo", "xSaldoAPagar", 120, false);
    // par() uses a column for the caption and the next for the widget: 0 fills 0 and 1, 2 fills 2
    // and 3, 4 fills 4 and 5. Column 6 is left to take the spare width.
    par(0, 0, QStringLiteral("ID Lançamento"), DBEditID);
    par(0, 2, QStringLiteral("Vencimento "), DBEditVencimento);
    par(0, 4, QStringLiteral("Valor Parcela"), DBEditValor);
    par(1, 0, QStringLiteral("Nº Documento"), DBEditNumDocumento);
    par(1, 2, QStringLiteral("Tipo do Documento"), DBEditTipoDocumento);
    // Two fields share one cell here. par() takes a widget and not a layout, so the caption and
    // the layout are put by hand in columns 4 and 5, where par(1, 4, ...) would put them.
    auto *parcelas = new QHBoxLayout;
    parcelas->addWidget(DBEditParcela);
    parcelas->addWidget(new QLabel(QStringLiteral("/"), gbLancamento));
    parcelas->addWidget(DBEditParcelaDe);
    parcelas->addStretch(1);
    gradeLancamento->addWidget(new QLabel(QStringLiteral("Parcela / De"), gbLancamento), 1, 4);
    gradeLancamento->addLayout(parcelas, 1, 5);
    par(2, 0, QStringLiteral("Nº da Nota"), DBEditNumNota);
    par(2, 2, QStringLiteral("Valor Saldo"), DBEditValorSaldo);
    gradeLancamento->setColumnStretch(6, 1);
    imgStatus = new QLabel(gbLancamento);
    imgStatus->setObjectName(QStringLiteral("imgStatus"));
    m_situacao = new QLabel(gbLancamento);
    m_situacao->setObjectName(QString::fromLatin1(config.situacao.nome));
    // Kept as a member because the payments' totals below use the same font; it has to be ready
    // before totalPg is called. A 10 point label font becomes 11.5 points.
    negrito = m_situacao->font();
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() * 1.15);
    m_situacao->setFont(negrito);
    layoutSituacao = new QHBoxLayout;
    layoutSituacao->addWidget(imgStatus);
    layoutSituacao->addWidget(m_situacao, 1);

    // The payments of the entry with their totals and operations.
    auto *listaPagamentos = new QGroupBox(QStringLiteral("  Pagamentos  "), conteudo);
    listaPagamentos->setObjectName(QStringLiteral("gbPagamentos"));
    auto *pagLayout = new QVBoxLayout(listaPagamentos);
    gradePagamentos = new DataGrid(listaPagamentos);
    gradePagamentos->setObjectName(QString::fromLatin1(config.nomeGradePagamentos));
    gradePagamentos->setDataSet(pagamentos());
    gradePagamentos->dataModel()->setColumns(config.colunasPagamentos, config.titulosPagamentos);
    gradePagamentos->setReadOnly(true);
    gradePagamentos->setMinimumHeight(100);
    pagLayout->addWidget(gradePagamentos, 1);
    auto *totaisPg = new QHBoxLayout;
    auto totalPg = [&](const QString &titulo, const char *nome) {
        totaisPg->addWidget(new QLabel(titulo, listaPagamentos));
        auto *l = new QLabel(listaPagamentos);
        l->setObjectName(QString::fromLatin1(nome));
        l->setFont(negrito);
        l->setMinimumWidth(80);
        totaisPg->addWidget(l);
        return l;
    };
    // The config decides the order, but it has to name all four sums, each once:
    // totalizarPagamentos writes to the four labels without a test, and a label's pointer is set
    // only when its sum comes up here. A sum listed twice would show two labels with only the
    // second one filled.
    for (Soma soma : config.ordemTotaisPagamentos) {
        switch (soma) {
        case Soma::Juros:
            LTotalJuros = totalPg(QStringLiteral("Total Juros"), "LTotalJuros");
            break;
        case Soma::Multa:
            LTotalMulta = totalPg(QStringLiteral("Total Multa"), "LTotalMulta");
            break;
        case Soma::Pago:
            m_totalPagoLanc = totalPg(QStringLiteral("Total Pago"), config.nomeTotalPagoLanc);
            break;
        case Soma::Desconto:
            LTotalDesconto = totalPg(QStringLiteral("Total Desconto"), "LTotalDesconto");
            break;
        }
    }
    totaisPg->addStretch(1);
    sbEstornarPagamento =
        new QPushButton(QStringLiteral("Estornar Pagto. selecionado"), listaPagamentos);
    sbEstornarPagamento->setObjectName(QStringLiteral("sbEstornarPagamento"));
    sbImprimirPagtosLancamento =
        new QPushButton(QStringLiteral("Relatório de Pagto. Vencimento"), listaPagamentos);
    sbImprimirPagtosLancamento->setObjectName(QStringLiteral("sbImprimirPagtosLancamento"));
    totaisPg->addWidget(sbEstornarPagamento);
    totaisPg->addWidget(sbImprimirPagtosLancamento);
    pagLayout->addLayout(totaisPg);

    // While a payment is entered its fields stand beside the entry, so the page fits.
    cadastro->removeWidget(GroupBox1);
    linhaTopo = new QHBoxLayout;
    linhaTopo->addWidget(gbLancamento, 1);
    linhaTopo->addWidget(GroupBox1);
    cadastro->insertLayout(0, linhaTopo);
    cadastro->insertWidget(1, listaPagamentos, 1);

    // "Dados para Pagamento": the base enables it while a payment is being entered.
    GroupBox1->setTitle(QStringLiteral("  Dados para Pagamento : "));
    // GroupBox1 must reach this point without a layout of its own, because a widget holds only
    // one.
    auto *pgLayout = new QVBoxLayout(GroupBox1);
    camposPagamento = new QGridLayout;
    JvDBDateEditPagamento = NamedWidgets::campoData(GroupBox1, "JvDBDateEditPagamento");
    dblTipoPagamento = new QComboBox(GroupBox1);
    dblTipoPagamento->setObjectName(QStringLiteral("dblTipoPagamento"));
    dblTipoPagamento->setMinimumWidth(200);
    camposPagamento->addWidget(new QLabel(QStringLiteral("Data do Pagamento"), GroupBox1), 0, 0);
    camposPagamento->addWidget(JvDBDateEditPagamento, 0, 1);
    camposPagamento->addWidget(new QLabel(QStringLiteral("Tipo de Pagamento"), GroupBox1), 1, 0);
    camposPagamento->addWidget(dblTipoPagamento, 1, 1);
    camposPagamento->setColumnStretch(2, 1);
    pgLayout->addLayout(camposPagamento);
    Pagamento = new PaymentFields(false, GroupBox1);
    // The screen shows grace and lateness in its own indicators.
    Pagamento->lblCarencia->setVisible(false);
    Pagamento->lblDias->setVisible(false);
    pgLayout->addWidget(Pagamento);
    pgLayout->addStretch(1);
    PaginaExtra->setVisible(false);
    // Has to follow the creation of Pagamento, which this call uses.
    VisualizarEditsPagamentos(false);

    ac_recalculartotais = new QAction(QStringLiteral("Recalcular"), this);
    ac_recalculartotais->setObjectName(QStringLiteral("ac_recalculartotais"));
    ac_recalculartotais->setIcon(AppLook::icon(QStringLiteral("view-refresh")));
    // The method is pure virtual in this class; a call through the member pointer is still
    // dispatched, so the derived screen's version runs.
    Handlers::onTriggered(ac_recalculartotais, this, &TfLancamentosContas::ac_recalculartotaisExecute);
    addAction(ac_recalculartotais);
    tbtnAuxiliar->setDefaultAction(ac_recalculartotais);
    tbtnAuxiliar->setVisible(true);

    // The handlers of the batch button and of the two report buttons are pure virtual here. The
    // lambdas call them at click time, when the derived object is complete, and not during this
    // constructor.
    Handlers::connect(rgTipoPesquisa, &RadioGroup::itemIndexChanged, this,
                      [this] { rgTipoPesquisaClick(); });
    Handlers::connect(sbBaixarEmLote, &QPushButton::clicked, this, [this] { sbBaixarEmLoteClick(); });
    Handlers::connect(sbRelResumoPeriodo, &QPushButton::clicked, this,
                      [this] { sbRelResumoPeriodoClick(); });
    Handlers::connect(sbEstornarPagamento, &QPushButton::clicked, this,
                      [this] { sbEstornarPagamentoClick(); });
    Handlers::connect(sbImprimirPagtosLancamento, &QPushButton::clicked, this,
                      [this] { sbImprimirPagtosLancamentoClick(); });
    // After the base's own enabling rules, which know nothing of the pages.
    connect(pagamentos(), &ClientDataSet::stateChanged, this, [this] { ajustaImprimir(); });
    connect(pagamentos(), &ClientDataSet::dataReset, this, [this] { ajustaImprimir(); });

    // Creation: the entries due this month and the next (the screen runs its query). Today
    // alone would hide every instalment of a sale made today, all due later.
    const QDate hoje = businessClock().agora().date();
    // addMonths carries the year and shortens the day where needed. On 15/12/2027 the period is
    // 01/12/2027 to 31/01/2028; on 31/01/2027 the next month is reached as 28/02/2027, so the
    // period ends on that day and does not slip into March.
    const QDate proximoMes = hoje.addMonths(1);
    dtpInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
    dtpFinal->setDate(QDate(proximoMes.year(), proximoMes.month(), proximoMes.daysInMonth()));
}

// Asked of the session at each call, so a search filters by the company set at that moment.
int TfLancamentosContas::empresa() const
{
    return clientSession().idEmpresa_DM;
}

// A list with no row gives 0, the same figure as a settled entry. Callers that must tell the two
// apart test the list itself.
double TfLancamentosContas::saldoAtual() const
{
    ClientDataSet *ds = consulta();
    return vazio(ds) ? 0 : campo(ds, "xSaldoAPagar")->asFloat();
}

// 0 stands for no current entry.
int TfLancamentosContas::idAtual() const
{
    ClientDataSet *ds = consulta();
    return vazio(ds) ? 0 : campo(ds, "ID")->asInteger();
}

// Creates the field without placing it in the grid; the caller does that. The column must already
// be defined in consulta(), as its type is asked here to align numbers to the right. A field made
// with vincular false stays blank until code writes to it, as totalizarPagamentos does for the two
// amounts.
QLineEdit *TfLancamentosContas::somenteLeitura(const char *nome, const char *field, int largura,
                                               bool vincular)
{
    auto *e = new QLineEdit(gbLancamento);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setMaximumWidth(largura);
    if (consulta()->fieldByName(QString::fromLatin1(field))->isNumeric())
        e->setAlignment(Qt::AlignRight);
    if (vincular)
        FieldBinding::bind(e, consulta(), QString::fromLatin1(field));
    return e;
}

// Takes up two columns, so callers advance coluna by two.
void TfLancamentosContas::par(int linha, int coluna, const QString &titulo, QWidget *w)
{
    gradeLancamento->addWidget(new QLabel(titulo, gbLancamento), linha, coluna);
    gradeLancamento->addWidget(w, linha, coluna + 1);
}

// The two fields span columns 1 to 3, which leaves columns 4 and 5 of the same row free for a
// further pair. Rows 0 to 2 are taken by the constructor, so linha starts at 3.
void TfLancamentosContas::linhaChaveNome(int linha, const QString &titulo, QLineEdit *chave,
                                         QLineEdit *nome)
{
    auto *l = new QHBoxLayout;
    l->addWidget(chave);
    l->addWidget(nome);
    gradeLancamento->addWidget(new QLabel(titulo, gbLancamento), linha, 0);
    gradeLancamento->addLayout(l, linha, 1, 1, 3);
}

// Clears the combos before filling them, so showing the form again does not double their items;
// the document filter goes back to "Nenhum" and the payment type to no choice.
void TfLancamentosContas::FormShow()
{
    cboxFiltro->clear();
    ListarCampoTipoDocumento.clear();
    cboxFiltro->addItem(QStringLiteral("Nenhum"));
    // The 0 stands beside "Nenhum" and keeps list and combo parallel: the first document type is
    // at position 1 in both.
    ListarCampoTipoDocumento.append(0);
    preencher(cboxFiltro, financeLookups().cdsTipoDocumento, &ListarCampoTipoDocumento);
    cboxFiltro->setCurrentIndex(0);

    // The base's struct is named in full because the short name means this class's own
    // CampoPesquisa here. Captions are read as UTF-8 since they may carry accents; column and
    // field names are plain Latin-1.
    QList<TfFormBase::CampoPesquisa> campos;
    for (const CampoPesquisa &c : m_config.campos)
        campos.append({QString::fromUtf8(c.nome), QString::fromLatin1(c.coluna),
                       QString::fromLatin1(c.campo), c.tipo});
    setCamposPesquisa(campos);
    TfFormBase::FormShow();

    dblTipoPagamento->clear();
    preencher(dblTipoPagamento, referenceLookups().cdsTipoPagamento, nullptr);
    // Qt selects the first item added to an empty combo; -1 undoes that, so a payment type has to
    // be picked on purpose.
    dblTipoPagamento->setCurrentIndex(-1);
}

// Item 1 is the field search and any other index counts as the period, the same test
// bbLocalizarClick makes; the two must agree or the search would use inputs the user cannot reach.
// The field inputs are hidden, while the dates stay in view, disabled.
void TfLancamentosContas::rgTipoPesquisaClick()
{
    const bool periodo = rgTipoPesquisa->itemIndex() != 1;
    for (QWidget *w : std::initializer_list<QWidget *>{cbxCampos, cboxTipoConsulta, edtPesquisa})
        w->setVisible(!periodo);
    for (QWidget *w : std::initializer_list<QWidget *>{dtpInicio, dtpFinal})
        w->setEnabled(periodo);
}

// Each filter starts with " and", so the derived screen's statement needs a condition before them.
// With alias L, document type 3, no balance filter and company 1, the text is " and
// L.ID_TIPO_DOCUMENTO = 3 and L.ID_EMPRESA = 1 ". The company condition is added to every search.
void TfLancamentosContas::bbLocalizarClick()
{
    const QString &a = m_config.alias;
    QString filtros;
    const int tipo = cboxFiltro->currentIndex();
    // Position 0 is "Nenhum" and -1 an empty combo; neither adds a condition. The upper bound
    // keeps the lookup inside the parallel list.
    if (tipo > 0 && tipo < ListarCampoTipoDocumento.size())
        filtros += QStringLiteral(" and %1.ID_TIPO_DOCUMENTO = %2").arg(a).arg(ListarCampoTipoDocumento[tipo]);
    // Nothing separates "and" from the balance expression, so saldoSql has to begin with a blank
    // or a parenthesis.
    if (cboxFiltroSaldo->currentIndex() == 1)
        filtros += QStringLiteral(" and") + m_config.saldoSql + QStringLiteral("> 0 ");
    else if (cboxFiltroSaldo->currentIndex() == 2)
        filtros += QStringLiteral(" and") + m_config.saldoSql + QStringLiteral("<= 0 ");
    filtros += QStringLiteral(" and %1.ID_EMPRESA = %2 ").arg(a).arg(empresa());

    if (rgTipoPesquisa->itemIndex() != 1) {
        // Equal dates pass and search a single day.
        if (dtpFinal->date() < dtpInicio->date()) {
            Messages::warning(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
            dtpInicio->setFocus();
            // Relies on abortSilently not returning: going on would run the search with the
            // reversed period.
            abortSilently();
        }
        pesquisarPeriodo(filtros);
    } else {
        // The chosen field compared by the chosen search type; nothing typed lists every
        // instalment the filters leave.
        QString condicao = condicaoPesquisa();
        // The joining "and" is added only to a condition that exists; on its own it would run into
        // the one that opens the filters and break the statement.
        if (!condicao.isEmpty())
            condicao = QStringLiteral(" and ") + condicao + QLatin1Char(' ');
        const QVariantList parametros;
        pesquisarCampos(condicao + filtros, parametros);
    }
    totalizar();
}

// Writes the footer in one of two ways. A list that is closed or fully read is summed by the
// dataset at once; one still being read is added up packet by packet through the connections in
// m_somando, until this method runs again and takes the first way.
void TfLancamentosContas::totalizarConsulta()
{
    // Connections of an earlier run are dropped first. Left in place, they would go on writing
    // their own partial sums over the new ones, and each run would add another set.
    for (const QMetaObject::Connection &c : std::as_const(m_somando))
        disconnect(c);
    m_somando.clear();
    ClientDataSet *ds = consulta();
    if (!ds->active() || !ds->canFetchMore()) {
        // A closed list shows zeros and is not asked for sums.
        const bool ativo = ds->active();
        escreverTotais(ativo ? ds->recordCount() : 0, ativo ? ds->sum(QStringLiteral("VALOR")) : 0,
                       ativo ? ds->sum(QStringLiteral("TOTAL_PAGO")) : 0,
                       ativo ? ds->sum(QStringLiteral("xSaldoAPagar")) : 0);
        mostraQuantidade();
        return;
    }
    // Summing a list still being read would read it all before it shows: the totals are those
    // of the rows the list holds, added to as each packet comes (the grid reads the rest while
    // the screen is idle). Whatever acts on the whole list reads it all first.
    struct Parcial
    {
        int quantidade = 0;
        double valor = 0, pago = 0, saldo = 0;
    };
    // somar is copied into the connection below and also called directly. The shared pointer lets
    // both copies add to one running total, which also outlives this method; held by value, the
    // rows counted in the direct call would be lost to the connected copy.
    auto parcial = std::make_shared<Parcial>();
    const Field *fValor = campo(ds, "VALOR"), *fPago = campo(ds, "TOTAL_PAGO"),
                *fSaldo = campo(ds, "xSaldoAPagar");
    // Adds rows primeira to ultima, both included, to what is already summed, so each row must be
    // passed once. If 50 rows are in, the first call covers 0 to 49 and a further packet of 50
    // covers 50 to 99.
    auto somar = [this, ds, parcial, fValor, fPago, fSaldo](int primeira, int ultima) {
        for (int r = primeira; r <= ultima; ++r) {
            parcial->valor += ds->valueAt(r, fValor).toDouble();
            parcial->pago += ds->valueAt(r, fPago).toDouble();
            parcial->saldo += ds->valueAt(r, fSaldo).toDouble();
        }
        // Rows may join before the last ones, read ahead: the count is of the rows in.
        parcial->quantidade = ds->fetchedRecordCount();
        if (!ds->canFetchMore()) {
            // Every row in: the totals of the whole list, as an open read at once gives them.
            totalizarConsulta();
            // The call above has written the final totals and dropped this connection; going on
            // would put the partial sums over them.
            return;
        }
        escreverTotais(parcial->quantidade, parcial->valor, parcial->pago, parcial->saldo);
    };
    // A packet extends the sums, the end of the reading replaces them with the dataset's own, and
    // a reset starts over, since the rows added so far no longer stand for the list.
    m_somando << connect(ds, &ClientDataSet::rowsArrived, this, somar)
              << connect(ds, &ClientDataSet::allRowsIn, this, [this] { totalizarConsulta(); })
              << connect(ds, &ClientDataSet::dataReset, this, [this] { totalizarConsulta(); });
    // Takes in the rows that came before the connections were made. With none yet the range is 0
    // to -1 and the loop adds nothing.
    somar(0, ds->fetchedRecordCount() - 1);
    mostraQuantidade();
}

void TfLancamentosContas::escreverTotais(int quantidade, double valor, double pago, double saldo)
{
    LQtdLancamentos->setText(QString::number(quantidade));
    m_totalValor->setText(moeda(valor));
    m_totalPago->setText(moeda(pago));
    LTotalSaldo->setText(moeda(saldo));
}

// Works from the list's current row and the payments loaded for it, so both must belong to the
// same entry when it is called. The balance still to pay starts out equal to the entry's balance.
// A closed payment set gives totals of zero.
void TfLancamentosContas::totalizarPagamentos()
{
    ClientDataSet *ds = consulta();
    const double saldo = saldoAtual();
    DBEditValor->setText(vazio(ds) ? QString() : campo(ds, "VALOR")->displayText());
    DBEditValorSaldo->setText(vazio(ds) ? QString() : campo(ds, "xSaldoAPagar")->displayText());
    Pagamento->setSaldo(saldo);
    PaymentFields::escrever(Pagamento->edtSaldoARestar, saldo, 2);

    double juros = 0, multa = 0, pago = 0, desconto = 0;
    ClientDataSet *pg = pagamentos();
    if (pg->active()) {
        const Field *fJ = campo(pg, "VALOR_JUROS"), *fM = campo(pg, "VALOR_MULTA"),
                    *fP = campo(pg, "VALOR"), *fD = campo(pg, "VALOR_DESCONTO");
        // Rows are read by number and not by moving the cursor, because the cursor marks the
        // payment that sbEstornarPagamentoClick would reverse.
        for (int r = 0; r < pg->recordCount(); ++r) {
            juros += pg->valueAt(r, fJ).toDouble();
            multa += pg->valueAt(r, fM).toDouble();
            pago += pg->valueAt(r, fP).toDouble();
            desconto += pg->valueAt(r, fD).toDouble();
        }
    }
    LTotalJuros->setText(valor(juros));
    LTotalMulta->setText(valor(multa));
    m_totalPagoLanc->setText(valor(pago));
    LTotalDesconto->setText(valor(desconto));
}

// Rounds by writing the balance with two decimals and reading it back, so the residue of
// floating-point sums does not keep an entry open. 0.01 is open; 0.00000001 becomes 0.00 and is
// paid, and so is a negative balance. The parser must accept the decimal separator the formatter
// writes.
bool TfLancamentosContas::emAberto(double saldo)
{
    return Format::parseDecimal(Format::formatFloat(QStringLiteral("0.00"), saldo)) > 0;
}

void TfLancamentosContas::mostrarSituacao()
{
    // Tested before the balance, because saldoAtual() gives 0 without a row and the page would say
    // the entry is paid.
    if (vazio(consulta())) {
        m_situacao->clear();
        imgStatus->clear();
        return;
    }
    const bool aberto = emAberto(saldoAtual());
    m_situacao->setText(aberto ? QStringLiteral("Vencimento em Aberto.")
                               : QStringLiteral("Vencimento Pago."));
    m_situacao->setStyleSheet(aberto ? QStringLiteral("color: red;") : QStringLiteral("color: green;"));
    imgStatus->setPixmap(AppLook::icon(aberto ? QStringLiteral("dialog-warning")
                                              : QStringLiteral("dialog-information"))
                             .pixmap(24, 24));
}

// Changes only what is seen; a payment being entered is neither saved nor cancelled here.
void TfLancamentosContas::VisualizarEditsPagamentos(bool mostrar)
{
    Pagamento->setVisible(mostrar);
    GroupBox1->setVisible(mostrar);
}

// Printing needs the data page in front, the user's print permission and no payment being edited.
// The answer changes with the page and with the dataset's state, so it is worked out again on each
// page's show and on the payments' signals.
void TfLancamentosContas::ajustaImprimir()
{
    ac_imprimir->setEnabled(Paginas->currentWidget() == pagCadastro && NivelImprimir
                            && !pagamentos()->isEditing());
}

void TfLancamentosContas::pagConsultaShow()
{
    ajustaImprimir();
}

void TfLancamentosContas::pagCadastroShow()
{
    ajustaImprimir();
}

// The key is passed in because the refresh replaces the rows and the cursor's place with them. The
// cursor is put back before the page is refilled, as the page reads the current row.
void TfLancamentosContas::reabrirConsulta(int id)
{
    ClientDataSet *ds = consulta();
    if (ds->active())
        ds->refresh();
    totalizar();
    ds->locate(QStringLiteral("ID"), id);
    if (Paginas->currentWidget() == pagCadastro)
        atualizarTelaCadastro();
}

void TfLancamentosContas::aposNavegar()
{
    if (Paginas->currentWidget() == pagCadastro)
        atualizarTelaCadastro();
}

// The four navigation actions move the list's cursor and leave that of the payments, the form's
// main dataset, alone. On a closed list nothing moves, but the page is still refreshed if it is in
// front.
void TfLancamentosContas::ac_nav_primeiroExecute()
{
    if (consulta()->active())
        consulta()->first();
    aposNavegar();
}

void TfLancamentosContas::ac_nav_anteriorExecute()
{
    if (consulta()->active())
        consulta()->prior();
    aposNavegar();
}

void TfLancamentosContas::ac_nav_proximoExecute()
{
    if (consulta()->active())
        consulta()->next();
    aposNavegar();
}

void TfLancamentosContas::ac_nav_ultimoExecute()
{
    if (consulta()->active())
        consulta()->last();
    aposNavegar();
}

// Looks only in the list as last searched and runs no new query, so an entry outside the current
// period or filters is reported as not found. Text that is not a whole number, such as "12a", gets
// the same message, and an empty list is ruled out before locate is called.
void TfLancamentosContas::filtroRapido()
{
    bool ok = false;
    const int id = edtFiltroID->text().trimmed().toInt(&ok);
    if (!ok || vazio(consulta()) || !consulta()->locate(QStringLiteral("ID"), id))
        Messages::information(QStringLiteral("Nenhum registro encontrado para o Filtro !"));
}

void TfLancamentosContas::sbFiltraIDClick()
{
    filtroRapido();
}

void TfLancamentosContas::edtFiltroIDKeyPress()
{
    filtroRapido();
}

void TfLancamentosContas::ac_cancelarExecute()
{
    VisualizarEditsPagamentos(false);
    TfFormBase::ac_cancelarExecute();
    // Comes after the base's own cancelling, so that the payments are loaded again once the entry
    // has been given up.
    carregarPagamentos();
}

// Reverses the payment under the grid's cursor. A refusal or failure in estornarPagamento ends the
// action before anything is reloaded.
void TfLancamentosContas::sbEstornarPagamentoClick()
{
    ClientDataSet *pg = pagamentos();
    if (vazio(pg) || pg->isEditing()) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
        abortSilently();
    }
    // Copied before the reversal: the reload below replaces the rows, and the closing message
    // still needs the figures of the payment taken back.
    const int idLancamento = idAtual();
    const int numero = campo(pg, "PARCELA_PG")->asInteger();
    const QDate dia = campo(pg, "DT_PAGAMENTO")->asDate();
    const double pago = campo(pg, "VALOR")->asFloat();
    if (!estornarPagamento(campo(pg, "ID")->asInteger()))
        abortSilently();
    // The list comes first, since carregarPagamentos loads the payments of the entry its cursor is
    // on.
    reabrirConsulta(idLancamento);
    carregarPagamentos();
    VisualizarEditsPagamentos(false);
    // The balance is read only now, from the refreshed list, so the message pairs the old
    // payment's figures with the balance after the reversal.
    ReceivableSettlement::informarEstorno(numero, dia, pago, idLancamento, saldoAtual());
}
