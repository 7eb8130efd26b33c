/*
 * Fills the customer's plot and event tabs through the callable sources in
 * ModulosVerticais::fontes(). Each page remembers the id given to mostrarCliente, builds an SQL
 * filter from it and the session's company, and binds the dataset it gets back to its grid. The
 * pages never delete these datasets; a grid lets go of its dataset before a new query and again in
 * the destructor. An unset source or a customer id of 0 leaves the grid empty. On the plots page
 * every load also recomputes the totals, which the report then reuses.
 */
#include "customers/registry/tabs/AbasModulosCliente.h"

#include "core/Mensagem.h"
#include "core/ParamRelDinamico.h"
#include "core/WaitScreenProgram.h"
#include "customers/registry/tabs/AbasComuns.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "core/RepassesLote.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace AbasCliente;

namespace {

// Each total takes two grid columns, the caption in coluna and its bold value in the next one.
// Totals placed at 0, 2 and 4 therefore fill columns 0 to 5, and the buttons start at 6. The "0,0"
// stands only until the first load sets the real figures.
QLabel *total(QWidget *pai, QGridLayout *g, int linha, int coluna, const QString &texto,
              const char *nome)
{
    g->addWidget(new QLabel(texto, pai), linha, coluna);
    auto *l = rotulo(pai, nome, QStringLiteral("0,0"));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    g->addWidget(l, linha, coluna + 1);
    return l;
}

} // namespace

// --- plots ----------------------------------------------------------------------------------------

AbaLotes::AbaLotes(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AbaLotes"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    GridLotes = new DataGrid(this);
    GridLotes->setObjectName(QStringLiteral("GridLotes"));
    GridLotes->setReadOnly(true);
    GridLotes->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->addWidget(GridLotes, 1);
    auto *g = new QGridLayout;
    lblQtdLotes = total(this, g, 0, 0, QStringLiteral("Quantidade de Lotes :"), "lblQtdLotes");
    lblTotalCusto = total(this, g, 1, 0, QStringLiteral("Total Custo:"), "lblTotalCusto");
    lblQtdVendido = total(this, g, 0, 2, QStringLiteral("Quantidade Vendido :"), "lblQtdVendido");
    lblTotalCustoVendido =
        total(this, g, 1, 2, QStringLiteral("Total Custo Vendido:"), "lblTotalCustoVendido");
    lblQtdDisponivel =
        total(this, g, 0, 4, QStringLiteral("Quantidade disponível:"), "lblQtdDisponivel");
    lblTotalCustoDisponivel = total(this, g, 1, 4, QStringLiteral("Total Custo disponível :"),
                                    "lblTotalCustoDisponivel");
    sbRelatorioLotes = botao(this, "sbRelatorioLotes", QStringLiteral("Visualizar Relátório"));
    sbTransferirLote = botao(this, "sbTransferirLote",
                             QStringLiteral("Transferência de Lotes entre Clientes"));
    g->addWidget(sbRelatorioLotes, 0, 6);
    g->addWidget(sbTransferirLote, 1, 6);
    // Column 7 holds no widget. As the only one with a stretch it takes the spare width and keeps
    // totals and buttons together on the left.
    g->setColumnStretch(7, 1);
    l->addLayout(g);
    Handlers::connect(sbRelatorioLotes, &QPushButton::clicked, this, [this] { sbRelatorioLotesClick(); });
    Handlers::connect(sbTransferirLote, &QPushButton::clicked, this, [this] { sbTransferirLoteClick(); });
}

AbaLotes::~AbaLotes()
{
    // The rows come from the module and not from this page, so the grid is detached from them
    // before the widgets are destroyed.
    GridLotes->setDataSet(nullptr);
}

void AbaLotes::mostrarCliente(int idCliente)
{
    m_idCliente = idCliente;
    // Lives until the function returns, so it covers the whole reload and the totals.
    ScreenProgressGuard espera;
    tbsLotesShow();
}

void AbaLotes::tbsLotesShow()
{
    ModulosVerticais::Fontes &f = ModulosVerticais::fontes();
    // The grid lets go of the rows before the module reopens them.
    GridLotes->setDataSet(nullptr);
    // The source is tested before it is called, since calling an empty one would fail. The filter
    // begins with "and", so it continues a where clause that the source provides, and it must use
    // the table aliases of that query. For company 1 and customer 12 it starts " and
    // L.ID_EMPRESA=1 and CLI.ID=12" and then sets the order.
    ClientDataSet *lotes = f.lotes && m_idCliente > 0
                               ? f.lotes(QStringLiteral(" and L.ID_EMPRESA=%1 and CLI.ID=%2 Order By "
                                                        " E.ID,L.ID,L.QUADRA,L.LOTE_NUM")
                                             .arg(empresa())
                                             .arg(m_idCliente))
                               : nullptr;
    GridLotes->setDataSet(lotes);
    if (lotes) {
        // Field names and captions are two lists matched by position, 17 of each here. A column
        // added to one needs its partner at the same place in the other.
        GridLotes->dataModel()->setColumns(
            {"ID_EMPREENDIMENTO", "ID", "QUADRA", "LOTE_NUM", "AREA", "VALOR_METRO2", "VALOR_LOTE",
             "NOMECLIENTE", "NOMEVENDEDOR", "xStatus", "xValor_Entrada", "xValor_Parcela",
             "xValor_Financiado", "xValorImovel", "xComissaoPaga", "xValorRecebido",
             "xValorAReceber"},
            {"ID Empreend.", "ID Lote", "Quadra", "Lote", "Área", "Valor m²", "Valor Lote",
             "Cliente", "Vendedor", "Status", "Entrada", "Parcela", "Financiado", "Valor Imóvel",
             "Comissão Paga", "Recebido", "A Receber"});
    }
    // Runs even when nothing was loaded, so the labels drop to the totals of an empty list and do
    // not keep the previous customer's figures.
    CalcularRegistrosTelaLotes();
}

ModulosVerticais::TotaisLotes AbaLotes::CalcularRegistrosTelaLotes()
{
    // Works from whatever the grid is bound to, so it must run after setDataSet. Rows are read by
    // index and not with first and next, which leaves the grid's current row where it is.
    ClientDataSet *lotes = GridLotes->dataSet();
    QList<ModulosVerticais::Lote> lista;
    if (lotes && lotes->active()) {
        const Field *v = lotes->fieldByName(QStringLiteral("VALOR_LOTE"));
        // The totals go by the STATUS column, not by the xStatus shown in the grid.
        const Field *s = lotes->fieldByName(QStringLiteral("STATUS"));
        for (int r = 0; r < lotes->recordCount(); ++r)
            lista << ModulosVerticais::Lote{lotes->valueAt(r, v).toDouble(),
                                            lotes->valueAt(r, s).toString()};
    }
    // Kept in the member as well as returned, because sbRelatorioLotesClick hands the same totals
    // to the report. The available count and value are asked of the totals object and are not
    // summed here.
    m_totais = ModulosVerticais::totalizarLotes(lista);
    lblQtdLotes->setText(QString::number(m_totais.quantidade));
    lblTotalCusto->setText(dinheiro(m_totais.total));
    lblQtdVendido->setText(QString::number(m_totais.vendidos));
    lblTotalCustoVendido->setText(dinheiro(m_totais.totalVendido));
    lblQtdDisponivel->setText(QString::number(m_totais.disponiveis()));
    lblTotalCustoDisponivel->setText(dinheiro(m_totais.totalDisponivel()));
    return m_totais;
}

void AbaLotes::sbRelatorioLotesClick()
{
    ClientDataSet *lotes = GridLotes->dataSet();
    // The dataset is null when there is no source or no customer, so the pointer is tested before
    // the other two conditions.
    if (!lotes || !lotes->active() || lotes->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        return;
    }
    int tipo = 0;
    {
        // The dialog has a block of its own, so it is destroyed before the report runs and only
        // the chosen index outlives it.
        TfParamRelDinamico escolha(this);
        escolha.setWindowTitle(QStringLiteral("Escolha o Parâmetro :"));
        escolha.rgTipoParam->setTitle(QStringLiteral("Tipo de relatório :"));
        // The item's position is what reaches relatorioLotes as tipo: 0 for the first, 1 for the
        // second, 2 for the one with "Valores". Reordering the items changes the number the report
        // receives.
        escolha.rgTipoParam->setItems({QStringLiteral("Impressão - Simples conferencia"),
                                       QStringLiteral("Impressão - Análise Administrativa"),
                                       QStringLiteral("Impressão - Análise Administrativa \"Valores\"")});
        escolha.rgTipoParam->setItemIndex(0);
        ModalRunner::exec(&escolha);
        // Closing the dialog without confirming ends here, before any report is asked for.
        if (!escolha.bConfirmado)
            return;
        tipo = escolha.rgTipoParam->itemIndex();
    }
    // The layouts belong to the land-lot module; until it prints them there is nothing to show.
    ModulosVerticais::Fontes &f = ModulosVerticais::fontes();
    if (f.relatorioLotes)
        f.relatorioLotes(tipo, m_totais, this);
}

void AbaLotes::sbTransferirLoteClick()
{
    ClientDataSet *lotes = GridLotes->dataSet();
    if (!lotes || !lotes->active() || lotes->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum Registro para ser Transferido."));
        return;
    }
    // Read from the current row, so the plot selected in the grid is the one transferred.
    const double aReceber = lotes->fieldByName(QStringLiteral("xValorAReceber"))->asFloat();
    // Written as "not greater than zero" so that a value that is not a number is refused too,
    // along with zero and negative balances.
    if (!(aReceber > 0)) {
        Messages::warning(QStringLiteral("Atenção...\nNão existe saldo para ser transferido."));
        return;
    }
    const RepassesLote::Dialogos &d = RepassesLote::dialogos();
    if (d.transferencia) {
        // The dialog receives copies of the row's values, so it does not need the grid's dataset
        // to stay on this row. The customer's text joins id and name, as in "12-MARIA SOUZA".
        RepassesLote::Transferencia t;
        t.cliente = QStringLiteral("%1-%2").arg(m_idCliente).arg(nomeCliente(m_idCliente));
        t.idEmpreendimento = lotes->fieldByName(QStringLiteral("ID_EMPREENDIMENTO"))->asInteger();
        t.quadra = lotes->fieldByName(QStringLiteral("QUADRA"))->asString();
        t.numeroLote = lotes->fieldByName(QStringLiteral("LOTE_NUM"))->asString();
        t.idLote = lotes->fieldByName(QStringLiteral("ID"))->asInteger();
        t.idCliente = lotes->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger();
        t.saldo = aReceber;
        d.transferencia(t, this);
    }
    // Whatever the user did, the plots are read again.
    tbsLotesShow();
}

// --- events -------------------------------------------------------------------------------------

AbaEventosCliente::AbaEventosCliente(Tipo tipo, QWidget *parent) : QWidget(parent), m_tipo(tipo)
{
    // One class serves both tabs. The type chosen here decides the object names and the columns,
    // and later which source pesquisar calls.
    const bool agenda = tipo == Tipo::Agenda;
    setObjectName(agenda ? QStringLiteral("AbaAgendaEventos") : QStringLiteral("AbaPedidosContratos"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto *barra = new QHBoxLayout;
    // Both dates start at today, so until the user changes them a search covers that single day.
    dtpInicio = campoData(this, agenda ? "dtpInicioAgenda" : "dtpInicioOrcamento");
    dtpFim = campoData(this, agenda ? "dtpFimAgenda" : "dtpFimOrcamento");
    sbFiltrar = botao(this, agenda ? "sbFiltro_Agendamento" : "sbFiltro_OrcamentoContrato",
                      QStringLiteral("Filtrar"));
    barra->addWidget(new QLabel(QStringLiteral("Período de :"), this));
    barra->addWidget(dtpInicio);
    barra->addWidget(new QLabel(QStringLiteral("à"), this));
    barra->addWidget(dtpFim);
    barra->addWidget(sbFiltrar);
    barra->addStretch(1);
    l->addLayout(barra);
    Grid = new DataGrid(this);
    Grid->setObjectName(agenda ? QStringLiteral("GridAgendamento") : QStringLiteral("GridOrcamento"));
    Grid->setReadOnly(true);
    // The columns are set once here, matched to their captions by position; pesquisar only changes
    // the dataset behind them.
    if (agenda)
        Grid->dataModel()->setColumns({"DATA_EVENTO", "NOME", "LOCAL_SALAO_EVENTO", "TIPODOEVENTO",
                                       "HORARIO_INICIO", "HORARIO_FIM", "VENDEDORAGENDA", "xStatus"},
                                      {"Data :", "Cliente", "Local / Salão :", "Tipo de Evento :",
                                       "Horário Inicial:", "Horário final:", "Vendedor(a):",
                                       "Status :"});
    else
        Grid->dataModel()->setColumns(
            {"ID", "DATA_EVENTO", "TOTALBRUTO", "TAXAACRESCIMO", "TAXADESCONTO", "TOTALLIQUIDO",
             "xFechado", "NOMEDIZIMISTA", "NOMEVENDEDOR", "FORMAPAGAMENTO", "NOMEUSUARIO"},
            {"ID", "Data do Evento", "Total Bruto", "% Acréscimo", "% Desconto", "Total Líquido",
             "Fechado", "Cliente Contratante", "Vendedor", "Forma de Pagamento",
             "Usuário que Vendeu"});
    l->addWidget(Grid, 1);
    Handlers::connect(sbFiltrar, &QPushButton::clicked, this, [this] { sbFiltrarClick(); });
}

AbaEventosCliente::~AbaEventosCliente()
{
    Grid->setDataSet(nullptr);
}

void AbaEventosCliente::mostrarCliente(int idCliente)
{
    m_idCliente = idCliente;
    ScreenProgressGuard espera;
    pesquisar();
}

void AbaEventosCliente::sbFiltrarClick()
{
    // The warning also appears when there is no customer or the module has no source, because
    // pesquisar returns false in those cases too.
    if (!pesquisar())
        Messages::warning(QStringLiteral("Nenhum registro foi localizado."));
}

bool AbaEventosCliente::pesquisar()
{
    ModulosVerticais::Fontes &f = ModulosVerticais::fontes();
    const bool agenda = m_tipo == Tipo::Agenda;
    // The old rows are released first, since the source may reopen the very dataset the grid was
    // showing.
    Grid->setDataSet(nullptr);
    ClientDataSet *ds = nullptr;
    // Only the source for this tab's type has to be set. If it is not, or there is no customer, no
    // waiting window appears and ds stays null.
    if (m_idCliente > 0 && (agenda ? bool(f.agendamentos) : bool(f.eventosVendas))) {
        // Local to this block, so the waiting window goes away as soon as the query has returned.
        TfrmMensagem janela(this);
        janela.lblMensagem->setText(agenda ? QStringLiteral("Aguarde... Selecionando dados da agenda.")
                                           : QStringLiteral("Aguarde... Selecionando Orçamentos/Contratos."));
        janela.sLabel009Mens->setText(QStringLiteral("Pesquisando..."));
        janela.show();
        // show() does not block, and the query below keeps the event loop from running. Handling
        // the pending events here gives the window its chance to be painted first.
        QApplication::processEvents();
        // Both sources get the period and a filter on company and customer. The bookings also get
        // an order, latest date first and then by starting time, while the orders are told which
        // date column the period applies to.
        if (agenda)
            ds = f.agendamentos(dtpInicio->date(), dtpFim->date(),
                                QStringLiteral(" and EA.ID_EMPRESA=%1 and EA.ID_CLIENTE=%2")
                                    .arg(empresa())
                                    .arg(m_idCliente),
                                QStringLiteral(" Order By EA.data DESC,EA.horario_inicio"));
        else
            ds = f.eventosVendas(QStringLiteral("EV.DATA_EVENTO"), dtpInicio->date(), dtpFim->date(),
                                 QStringLiteral(" and EV.ID_EMPRESA=%1 and EV.ID_CLIENTE=%2")
                                     .arg(empresa())
                                     .arg(m_idCliente),
                                 true);
    }
    // A null dataset is bound as well and simply leaves the grid empty. The result is true only
    // for an open dataset with at least one row.
    Grid->setDataSet(ds);
    return ds && ds->active() && !ds->isEmpty();
}
