// The supplier registry's "Histórico de Notas": the supplier's entry invoices of a period in the
// current company with their totals, the items of one and the period's summary. The page fills
// the registry's fields of the tab and answers it when the tab comes to the front or the record
// moves.
#include "customers/registry/CadFornecedor.h"

#include "core/FormSupport.h"
#include "core/WaitScreenProgram.h"
#include "customers/registry/tabs/AbasComuns.h"
#include "data/ClientSession.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/nota/RelNotaFiscalResumidoPeriodo.h"
#include "fiscal/invoicing/views/VisualizaItensNota.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The page's behaviour; its widgets are the registry's fields of the tab.
class NotasFornecedor : public QObject
{
public:
    // The form is the QObject parent and deletes the page with itself, so the page needs no other
    // owner and f refers to the form that owns it.
    explicit NotasFornecedor(TfCadFornecedor &form) : QObject(&form), f(form) {}

    void montaNotas();
    void tshHistorioShow();
    void AtualizarNotasFornecedor();
    void GridNotasDblClick();

private:
    void sbFiltrarNotasClick();
    void CalcularRegistrosTela();
    void sbRelNotasPeriodoClick();

    TfCadFornecedor &f;
};

// Creates the tab's widgets and stores them in the form's fields. It must run once, before the
// other methods, because they use the date edits, grid and total labels without checking them.
void NotasFornecedor::montaNotas()
{
    QWidget *aba = f.tshHistorio;
    // The rows are appended to the vertical layout the tab already has.
    auto *layout = qobject_cast<QVBoxLayout *>(aba->layout());
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Período de :"), aba));
    f.dtpInicio = AbasCliente::campoData(aba, "dtpInicio");
    f.dtpFinal = AbasCliente::campoData(aba, "dtpFinal");
    filtros->addWidget(f.dtpInicio);
    filtros->addWidget(new QLabel(QStringLiteral("à"), aba));
    filtros->addWidget(f.dtpFinal);
    f.sbFiltrarNotas = AbasCliente::botao(aba, "sbFiltrarNotas", QStringLiteral("Filtrar"));
    filtros->addWidget(f.sbFiltrarNotas);
    filtros->addStretch(1);
    f.sbRelNotasPeriodo = AbasCliente::botao(aba, "sbRelNotasPeriodo", QStringLiteral("Relatório Resumido no Período"));
    filtros->addWidget(f.sbRelNotasPeriodo);
    layout->addLayout(filtros);

    f.GridNotas = new DataGrid(aba);
    f.GridNotas->setObjectName(QStringLiteral("GridNotas"));
    f.GridNotas->setReadOnly(true);
    // The grid, the totals, the items dialog and the summary report all read this one dataset, so
    // a single query by AtualizarNotasFornecedor feeds them all.
    f.GridNotas->setDataSet(invoicingData().cdsNotaFiscalRel);
    f.GridNotas->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("NUMERO"), QStringLiteral("SERIE"),
         QStringLiteral("DATA_EMISSAO"), QStringLiteral("STATUS_NOTA"),
         QStringLiteral("VALOR_TOTAL_PRODUTOS"), QStringLiteral("VALOR_TOTAL_NOTA"),
         QStringLiteral("NOMEUSUARIO")},
        {QStringLiteral("ID"), QStringLiteral("Número"), QStringLiteral("Série"),
         QStringLiteral("Emissão"), QStringLiteral("Status"), QStringLiteral("Total Produtos"),
         QStringLiteral("Total Nota"), QStringLiteral("Usuário")});
    layout->addWidget(f.GridNotas, 1);

    // This local only carries the pointers out of criarTotaisLista; the labels are kept in the
    // form's fields, where CalcularRegistrosTela finds them.
    ControlesListaDocumentos totais;
    totais.criarTotaisLista(
        aba, {QStringLiteral("Quantidade de Notas :"), QStringLiteral("Total Geral Bruto :"),
              QStringLiteral("Total Geral Liquido :"), QStringLiteral("Quantidade de Notas não Fechadas :"),
              QStringLiteral("Total Geral Bruto Não Fechadas :"),
              QStringLiteral("Total Geral Liquido Não Fechadas :")});
    f.LQuantidade = totais.LQuantidade;
    f.LTotalValorBruto = totais.LTotalValorBruto;
    f.LTotalValorLiquido = totais.LTotalValorLiquido;
    f.LQuantidadeNaoFechado = totais.LQuantidadeNaoFechado;
    f.LTotalValorBrutoNaoFechado = totais.LTotalValorBrutoNaoFechado;
    f.LTotalValorLiquidoNaoFechado = totais.LTotalValorLiquidoNaoFechado;

    Handlers::connect(f.sbFiltrarNotas, &QPushButton::clicked, this, [this] { sbFiltrarNotasClick(); });
    Handlers::connect(f.sbRelNotasPeriodo, &QPushButton::clicked, this, [this] { sbRelNotasPeriodoClick(); });
    Handlers::connect(f.GridNotas, &QAbstractItemView::doubleClicked, this, [this] { GridNotasDblClick(); });
}

// Runs when the tab comes to the front. Both dates go back to today each time, so a period chosen
// earlier is dropped and the first list holds today's invoices only; sbFiltrarNotasClick is the
// path that keeps the dates typed.
void NotasFornecedor::tshHistorioShow()
{
    ScreenProgressGuard espera;
    // Lets pending events run for a moment, so the wait screen can paint before the query holds
    // the thread.
    EventWait::processEventsFor(EventWait::showPauseMs);
    const QDate hoje = QDate::currentDate();
    f.dtpInicio->setDate(hoje);
    f.dtpFinal->setDate(hoje);
    f.ConfigurarBotoesHistorico();
    AtualizarNotasFornecedor();
}

void NotasFornecedor::sbFiltrarNotasClick()
{
    f.ConfigurarBotoesHistorico();
    AtualizarNotasFornecedor();
}

void NotasFornecedor::AtualizarNotasFornecedor()
{
    // A record with no ID yet has no supplier to filter by, so neither the query nor the totals
    // run.
    if (f.DBEditID->text().trimmed().isEmpty())
        return;
    // The extra filter starts with AND because it continues a condition rather than opening one.
    // Supplier 12 in company 3 gives " AND NF.ID_FORNECEDOR = 12 and NF.ID_EMPRESA = 3". The dates
    // travel as separate arguments.
    invoicingData().RelNotaFiscal(f.dtpInicio->date(), f.dtpFinal->date(),
                            QStringLiteral(" AND NF.ID_FORNECEDOR = %1 and NF.ID_EMPRESA = %2")
                                .arg(f.idFornecedor())
                                .arg(clientSession().idEmpresa_DM),
                            QStringLiteral("E"), true);
    // The totals come from the rows just loaded, so they are worked out after each query.
    CalcularRegistrosTela();
}

void NotasFornecedor::CalcularRegistrosTela()
{
    // The products total counts as gross and the invoice total as net. The labels are matched by
    // position: quantity, gross and net of the whole list, then the same three for the invoices
    // not closed, in the order montaNotas created them.
    mostrarTotaisDocumentos(invoicingData().cdsNotaFiscalRel, QStringLiteral("VALOR_TOTAL_PRODUTOS"),
                            QStringLiteral("VALOR_TOTAL_NOTA"), QStringLiteral("STATUS_NOTA"),
                            QStringLiteral("V"),
                            {f.LQuantidade, f.LTotalValorBruto, f.LTotalValorLiquido, f.LQuantidadeNaoFechado,
                             f.LTotalValorBrutoNaoFechado, f.LTotalValorLiquidoNaoFechado});
}

// Opens the items of the dataset's current row, not of a clicked index, so the form can also call
// it through abrirItensNotaAtual. That route may come with the list closed or empty, hence the
// check.
void NotasFornecedor::GridNotasDblClick()
{
    ClientDataSet *ds = invoicingData().cdsNotaFiscalRel;
    if (!ds->active() || ds->isEmpty())
        return;
    TfVisualizaItensNota itens(&f);
    // The dialog has to know its invoice before it is run.
    itens.ID_Nota = ds->fieldByName(QStringLiteral("ID"))->asInteger();
    ModalRunner::exec(&itens);
}

void NotasFornecedor::sbRelNotasPeriodoClick()
{
    ClientDataSet *ds = invoicingData().cdsNotaFiscalRel;
    if (!ds->active() || ds->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        // Ends the action here, after the warning, so that no empty report is previewed.
        abortSilently();
    }
    // The report prints the rows already in the grid's dataset. Dates changed without pressing
    // "Filtrar" therefore have no effect on it.
    TfRelNotaFiscalResumidoPeriodo relatorio(&f);
    // Must be set before the preview, as the label starts empty. The name is substituted last, so
    // a percent sign in it cannot be mistaken for the marker of the number.
    relatorio.RLPeriodo->Caption = QStringLiteral("Período Geral - Filtro pelo Fornecedor : %1-%2")
                                       .arg(f.idFornecedor())
                                       .arg(f.DBEditNome->text());
    relatorio.PreviewModal(&f);
}

namespace {

// Adds the page during static initialisation, and the function runs later for the supplier form it
// is given. The page is allocated without a delete because its constructor makes the form its
// parent, which also keeps the pointer captured below valid for as long as the form exists.
const bool paginaNotasFornecedor = supplierRegistryTabs().add(10, [](TfCadFornecedor &form) {
    auto *pagina = new NotasFornecedor(form);
    pagina->montaNotas();
    form.abrirItensNotaAtual = [pagina] { pagina->GridNotasDblClick(); };
    // Showing the tab resets the period to today, while moving to another record queries again
    // with the dates on screen, so a chosen period can be compared from supplier to supplier. Both
    // callbacks need the widgets from montaNotas, which is why it is called first.
    form.setPagina(form.tshHistorio, {.mostrar = [pagina] { pagina->tshHistorioShow(); },
                                      .navegou = [pagina] { pagina->AtualizarNotasFornecedor(); }});
});

} // namespace
