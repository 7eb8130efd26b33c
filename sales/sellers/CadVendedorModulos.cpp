// The seller registry's tabs of the vertical modules: plots the seller sold, event bookings and
// event contracts. They read through the modules' sources and stay empty without them.
#include "sales/sellers/CadVendedor.h"

#include "core/Mensagem.h"
#include "core/ParamRelDinamico.h"
#include "core/ModulosVerticais.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "data/ClientSession.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Puts the caption in the given column and its bold value label in the next one, so a caller has
// to leave two columns for a total: the calls below use 0, 2 and 4 and so fill columns 0 to 5. The
// returned label has no text yet.
QLabel *totalLote(QWidget *pai, QGridLayout *g, int linha, int coluna, const QString &texto,
                  const char *nome)
{
    g->addWidget(new QLabel(texto, pai), linha, coluna);
    auto *l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    g->addWidget(l, linha, coluna + 1);
    return l;
}

QDateEdit *data(QWidget *pai, const char *nome)
{
    auto *d = new QDateEdit(QDate::currentDate(), pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

// Builds one tab with a period bar above a grid and hands the widgets back through the reference
// parameters. The filter button is not connected here; the caller does that once the call has set
// the pointers.
QWidget *abaPeriodo(QTabWidget *abas, const char *nome, const QString &titulo, QDateEdit *&inicio,
                    QDateEdit *&fim, QPushButton *&filtrar, const char *nomeFiltrar, DataGrid *&grid,
                    const char *nomeGrid)
{
    auto *aba = new QWidget;
    aba->setObjectName(QString::fromLatin1(nome));
    auto *l = new QVBoxLayout(aba);
    auto *barra = new QHBoxLayout;
    inicio = data(aba, "dtpInicio");
    // The tab's name is appended because both period tabs start from the same base name: on the
    // first one the field ends up as "dtpIniciotbsAgendamento", so the two start dates can be told
    // apart by object name.
    inicio->setObjectName(inicio->objectName() + QString::fromLatin1(nome));
    fim = data(aba, "dtpFinal");
    fim->setObjectName(fim->objectName() + QString::fromLatin1(nome));
    filtrar = new QPushButton(QStringLiteral("Filtrar"), aba);
    filtrar->setObjectName(QString::fromLatin1(nomeFiltrar));
    barra->addWidget(new QLabel(QStringLiteral("Período de :"), aba));
    barra->addWidget(inicio);
    barra->addWidget(new QLabel(QStringLiteral("à"), aba));
    barra->addWidget(fim);
    barra->addWidget(filtrar);
    barra->addStretch(1);
    l->addLayout(barra);
    grid = new DataGrid(aba);
    grid->setObjectName(QString::fromLatin1(nomeGrid));
    l->addWidget(grid, 1);
    abas->addTab(aba, titulo);
    return aba;
}

// The wait window of a search of the events module.
struct Aguarde
{
    TfrmMensagem janela;
    // Shows the window at once and lets pending events run, so it is painted before the blocking
    // search starts. It lives as long as this object does, which is why the callers declare it
    // inside a block around the search.
    Aguarde(QWidget *dono, const QString &texto) : janela(dono)
    {
        janela.lblMensagem->setText(texto);
        janela.sLabel009Mens->setText(QStringLiteral("Pesquisando..."));
        janela.show();
        QApplication::processEvents();
    }
};

} // namespace

// Appends the three pages to PaginaExtra, which must already exist; addTab makes it the owner of
// the pages, created here without a parent. The buttons are connected at the end because
// abaPeriodo is what fills their pointers.
void TfCadVendedor::montaAbasModulos()
{
    tbsLotes = new QWidget;
    tbsLotes->setObjectName(QStringLiteral("tbsLotes"));
    auto *l = new QVBoxLayout(tbsLotes);
    GridLotes = new DataGrid(tbsLotes);
    GridLotes->setObjectName(QStringLiteral("GridLotes"));
    l->addWidget(GridLotes, 1);
    auto *totais = new QGridLayout;
    lblQtdLotes =
        totalLote(tbsLotes, totais, 0, 0, QStringLiteral("Quantidade de Lotes :"), "lblQtdLotes");
    lblTotalCusto =
        totalLote(tbsLotes, totais, 1, 0, QStringLiteral("Total Custo:"), "lblTotalCusto");
    lblQtdVendido =
        totalLote(tbsLotes, totais, 0, 2, QStringLiteral("Quantidade Vendido :"), "lblQtdVendido");
    lblTotalCustoVendido = totalLote(tbsLotes, totais, 1, 2, QStringLiteral("Total Custo Vendido:"),
                                     "lblTotalCustoVendido");
    lblQtdDisponivel = totalLote(tbsLotes, totais, 0, 4, QStringLiteral("Quantidade disponível:"),
                                 "lblQtdDisponivel");
    lblTotalCustoDisponivel = totalLote(tbsLotes, totais, 1, 4,
                                        QStringLiteral("Total Custo disponível :"),
                                        "lblTotalCustoDisponivel");
    sbRelLotes = new QPushButton(QStringLiteral("Visualizar Relátório"), tbsLotes);
    sbRelLotes->setObjectName(QStringLiteral("sbRelLotes"));
    // The button takes column 6 across both rows of totals, and the empty column 7 absorbs the
    // spare width so the pairs stay together on the left.
    totais->addWidget(sbRelLotes, 0, 6, 2, 1);
    totais->setColumnStretch(7, 1);
    l->addLayout(totais);
    PaginaExtra->addTab(tbsLotes, QStringLiteral("Lotes Vendidos"));

    tbsAgendamento = abaPeriodo(PaginaExtra, "tbsAgendamento", QStringLiteral("Agenda Eventos"), dtpInicioAgenda,
                                dtpFinalAgenda, sbFiltrarAgenda, "sbFiltrarAgenda", GridAgenda, "GridAgenda");
    tbsOrcamentoEventos =
        abaPeriodo(PaginaExtra, "tbsOrcamentoEventos", QStringLiteral("Pedidos/Contratos"), dtpInicioEventos,
                   dtpFinalEventos, sbFiltrarEventos, "sbFiltrarEventos", GridEventos, "GridEventos");

    Handlers::connect(sbRelLotes, &QPushButton::clicked, this, [this] { sbRelLotesClick(); });
    // The buttons pass true, so an empty result is announced; the tabs' show handlers run the same
    // searches with false and stay quiet.
    Handlers::connect(sbFiltrarAgenda, &QPushButton::clicked, this, [this] { filtrarAgenda(true); });
    Handlers::connect(sbFiltrarEventos, &QPushButton::clicked, this, [this] { filtrarEventos(true); });
}

// Without a source, or with a closed dataset, the list stays empty and the labels are still
// rewritten, so figures of the seller shown before do not linger. sbRelLotesClick parses these
// labels again, so their text format and that parsing must change together.
void TfCadVendedor::tbsLotesShow()
{
    ModulosVerticais::Fontes &f = ModulosVerticais::fontes();
    // The grid lets go of the rows before the module reopens them.
    GridLotes->setDataSet(nullptr);
    // The fragment starts with " and" because it continues a condition of the source's own query,
    // and it carries the ordering as well.
    ClientDataSet *lotes = f.lotes ? f.lotes(QStringLiteral(" and L.ID_EMPRESA=%1 and V.ID=%2 Order By  E.ID,L.ID,"
                                                            "L.QUADRA,L.LOTE_NUM")
                                                 .arg(clientSession().idEmpresa_DM)
                                                 .arg(idVendedor()))
                                   : nullptr;
    GridLotes->setDataSet(lotes);
    QList<ModulosVerticais::Lote> lista;
    if (lotes && lotes->active()) {
        // The fields are looked up once, and the rows are then read by index rather than by moving
        // the dataset the grid is showing.
        const Field *v = lotes->fieldByName(QStringLiteral("VALOR_LOTE"));
        const Field *s = lotes->fieldByName(QStringLiteral("STATUS"));
        for (int r = 0; r < lotes->recordCount(); ++r)
            lista << ModulosVerticais::Lote{lotes->valueAt(r, v).toDouble(), lotes->valueAt(r, s).toString()};
    }
    const ModulosVerticais::TotaisLotes t = ModulosVerticais::totalizarLotes(lista);
    const QString dinheiro = QStringLiteral("R$ #,##0.00");
    lblQtdLotes->setText(QString::number(t.quantidade));
    lblTotalCusto->setText(Format::formatFloat(dinheiro, t.total));
    lblQtdVendido->setText(QString::number(t.vendidos));
    lblTotalCustoVendido->setText(Format::formatFloat(dinheiro, t.totalVendido));
    lblQtdDisponivel->setText(QString::number(t.disponiveis()));
    lblTotalCustoDisponivel->setText(Format::formatFloat(dinheiro, t.totalDisponivel()));
}

// Takes its totals from the labels instead of searching again, so the report carries the figures
// on screen, rounded to the two decimals shown. A label that was never filled reads as 0 and ends
// in the same warning as a seller without plots.
void TfCadVendedor::sbRelLotesClick()
{
    ModulosVerticais::Fontes &f = ModulosVerticais::fontes();
    if (!f.relatorioLotes || lblQtdLotes->text().toInt() == 0) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        return;
    }
    const int tipo = TfParamRelDinamico::choose(this, {QStringLiteral("Impressão - Simples conferencia"),
                                                       QStringLiteral("Impressão - Análise Administrativa")});
    // The answer is the position of the chosen title, 0 for the simple check and 1 for the
    // administrative analysis; a negative one means nothing was chosen.
    if (tipo < 0)
        return;
    ModulosVerticais::TotaisLotes t;
    t.quantidade = lblQtdLotes->text().toInt();
    t.vendidos = lblQtdVendido->text().toInt();
    // The label's text begins with "R$", which has to go before the number can be parsed. text()
    // returns a copy, so the label itself keeps its prefix.
    t.total = Format::parseDecimal(lblTotalCusto->text().remove(QStringLiteral("R$")).trimmed());
    t.totalVendido = Format::parseDecimal(lblTotalCustoVendido->text().remove(QStringLiteral("R$")).trimmed());
    f.relatorioLotes(tipo, t, this);
}

void TfCadVendedor::tbsAgendamentoShow()
{
    filtrarAgenda(false);
}

void TfCadVendedor::tbsOrcamentoEventosShow()
{
    filtrarEventos(false);
}

// Detaches the grid, searches by the tab's two dates for the current company and seller, and
// attaches the result. Without a source the grid is left with no dataset.
void TfCadVendedor::filtrarAgenda(bool avisar)
{
    ModulosVerticais::Fontes &f = ModulosVerticais::fontes();
    ClientDataSet *ds = nullptr;
    GridAgenda->setDataSet(nullptr);
    if (f.agendamentos) {
        // The wait window ends with this block, so it is gone before the warning below can appear.
        Aguarde espera(this, QStringLiteral("Aguarde... Selecionando dados da agenda."));
        ds = f.agendamentos(dtpInicioAgenda->date(), dtpFinalAgenda->date(),
                            QStringLiteral(" and EA.ID_EMPRESA=%1 and EA.ID_VENDEDOR=%2")
                                .arg(clientSession().idEmpresa_DM)
                                .arg(idVendedor()),
                            QStringLiteral(" Order By EA.data DESC,EA.horario_inicio"));
    }
    GridAgenda->setDataSet(ds);
    // The order of the tests matters: the pointer is checked before it is used, and isEmpty is
    // asked of an open dataset only.
    if (avisar && (!ds || !ds->active() || ds->isEmpty()))
        Messages::warning(QStringLiteral("Nenhum registro foi localizado."));
}

// Works like filtrarAgenda, except that this source is also told which date column the period
// applies to, here the date of the event, and gets no ordering.
void TfCadVendedor::filtrarEventos(bool avisar)
{
    ModulosVerticais::Fontes &f = ModulosVerticais::fontes();
    ClientDataSet *ds = nullptr;
    GridEventos->setDataSet(nullptr);
    if (f.eventosVendas) {
        Aguarde espera(this, QStringLiteral("Aguarde... Selecionando Orçamentos/Contratos."));
        ds = f.eventosVendas(QStringLiteral("EV.DATA_EVENTO"), dtpInicioEventos->date(), dtpFinalEventos->date(),
                             QStringLiteral(" and EV.ID_EMPRESA=%1 and EV.ID_VENDEDOR=%2")
                                 .arg(clientSession().idEmpresa_DM)
                                 .arg(idVendedor()),
                             true);
    }
    GridEventos->setDataSet(ds);
    if (avisar && (!ds || !ds->active() || ds->isEmpty()))
        Messages::warning(QStringLiteral("Nenhum registro foi localizado."));
}
