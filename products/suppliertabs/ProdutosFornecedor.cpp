// The supplier registry's "Produtos do Fornecedor": the products the supplier supplies with their
// stock and turnover in a period, and the turnover report. The page fills the registry's fields
// of the tab.
#include "customers/registry/CadFornecedor.h"

#include "core/WaitScreenProgram.h"
#include "customers/registry/tabs/AbasComuns.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/registry/ProductsReportsData.h"
#include "products/registry/RelProdutosGiro.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString periodoGiro(const QDate &inicio, const QDate &fim, const QString &formato)
{
    return inicio.toString(formato) + QStringLiteral(" à ") + fim.toString(formato);
}

} // namespace

// The page's behaviour; its widgets are the registry's fields of the tab.
class ProdutosFornecedor : public QObject
{
public:
    // The form is the parent, so Qt deletes this object together with it. The connections made in
    // montaProdutos use this object as their context and end with it too.
    explicit ProdutosFornecedor(TfCadFornecedor &form) : QObject(&form), f(form) {}

    // Has to run before the other methods: it creates the widgets that they reach through f
    // without testing for null.
    QWidget *montaProdutos();
    void tshProdutosFornecedorShow();

private:
    void sbExecutarGiroClick();
    void AtualizarValoresGiro();
    void sbRelProdutosFornecedorClick();

    TfCadFornecedor &f;
};

QWidget *ProdutosFornecedor::montaProdutos()
{
    auto *pagina = new QWidget;
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Período do Giro :"), pagina));
    f.dtpInicioGiro = AbasCliente::campoData(pagina, "dtpInicioGiro");
    f.dtpFimGiro = AbasCliente::campoData(pagina, "dtpFimGiro");
    filtros->addWidget(f.dtpInicioGiro);
    filtros->addWidget(new QLabel(QStringLiteral("à"), pagina));
    filtros->addWidget(f.dtpFimGiro);
    f.sbExecutarGiro = AbasCliente::botao(pagina, "sbExecutarGiro", QStringLiteral("Executar Giro"));
    filtros->addWidget(f.sbExecutarGiro);
    filtros->addStretch(1);
    f.sbRelProdutosFornecedor = AbasCliente::botao(pagina, "sbRelProdutosFornecedor", QStringLiteral("Relatório Giro"));
    filtros->addWidget(f.sbRelProdutosFornecedor);
    layout->addLayout(filtros);

    f.GridProdutos = new DataGrid(pagina);
    f.GridProdutos->setObjectName(QStringLiteral("GridProdutos"));
    f.GridProdutos->setReadOnly(true);
    // The grid shows the same shared dataset that the totals and the report read. It is attached
    // once here; a later run refills the dataset and does not touch the grid.
    f.GridProdutos->setDataSet(productsReportsData().cdsRelProdutoGiro);
    // Field names and titles are paired by position, 13 of each. A column added to one list needs
    // its entry at the same place in the other, or the headings after it shift.
    f.GridProdutos->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("CODBAR"), QStringLiteral("DESCRICAOLONGA"),
         QStringLiteral("REFFABRICANTE"), QStringLiteral("PRCUSTO"), QStringLiteral("PRVENDA"),
         QStringLiteral("xEstoque"), QStringLiteral("xEntrada_Qtd"), QStringLiteral("xSaida_Qtd"),
         QStringLiteral("xMark_up"), QStringLiteral("xMargVendida"), QStringLiteral("xGiroQtd"),
         QStringLiteral("xGiroValor")},
        {QStringLiteral("Código"), QStringLiteral("Cód.Barras"), QStringLiteral("Descrição"),
         QStringLiteral("Ref.Fabricante"), QStringLiteral("Pr.Custo"), QStringLiteral("Pr.Venda"),
         QStringLiteral("Estoque"), QStringLiteral("Qtd.Entrada"), QStringLiteral("Qtd.Saída"),
         QStringLiteral("Mark-Up"), QStringLiteral("Marg.Vendida"), QStringLiteral("Giro Qtd."),
         QStringLiteral("Giro Valor")});
    layout->addWidget(f.GridProdutos, 1);
    auto *totais = new QHBoxLayout;
    auto valor = [&](const QString &texto, const char *nome) {
        totais->addWidget(new QLabel(texto, pagina));
        QLabel *v = AbasCliente::rotulo(pagina, nome, QStringLiteral("0"));
        totais->addWidget(v);
        totais->addSpacing(24);
        return v;
    };
    f.lblQtdProdutos = valor(QStringLiteral("Quantidade de Produtos :"), "lblQtdProdutos");
    f.lblTotalQtdEstoque = valor(QStringLiteral("Total Quantidade Estoque :"), "lblTotalQtdEstoque");
    f.lblTotalCustoEstoque = valor(QStringLiteral("Total Custo Estoque :"), "lblTotalCustoEstoque");
    // Replaces the plain 0 with zero as money, so the label looks the same before the first run as
    // after one without rows.
    f.lblTotalCustoEstoque->setText(AbasCliente::dinheiro(0));
    totais->addStretch(1);
    layout->addLayout(totais);

    Handlers::connect(f.sbExecutarGiro, &QPushButton::clicked, this, [this] { sbExecutarGiroClick(); });
    Handlers::connect(f.sbRelProdutosFornecedor, &QPushButton::clicked, this,
                      [this] { sbRelProdutosFornecedorClick(); });
    // The products grid opens the items of the invoice current on the invoices tab.
    Handlers::connect(f.GridProdutos, &QAbstractItemView::doubleClicked, this, [this] { f.GridNotasDblClick(); });
    return pagina;
}

// Showing the tab sets the history buttons and runs no query. The products stay as the last run
// left them until the user asks for a new one.
void ProdutosFornecedor::tshProdutosFornecedorShow()
{
    f.ConfigurarBotoesHistorico();
}

void ProdutosFornecedor::sbExecutarGiroClick()
{
    bool achou = false;
    {
        // The inner block destroys the guard before a message box can open below. Events are
        // processed ahead of the query because pending paints would otherwise wait until the
        // handler is done.
        ScreenProgressGuard espera;
        EventWait::processEventsFor(EventWait::showPauseMs);
        // Both texts are pieces of SQL with their own spaces, and PF and P are aliases that the
        // query must define. For supplier 12 the condition is " And PF.ID_FORNECEDOR=12".
        achou = productsReportsData().SelecionaRelProdutosEmpresaGiro(
            f.dtpInicioGiro->date(), f.dtpFimGiro->date(),
            QStringLiteral(" And PF.ID_FORNECEDOR=%1").arg(f.idFornecedor()),
            QStringLiteral(" Order by P.DESCRICAOLONGA "));
    }
    if (!achou)
        Messages::information(QStringLiteral("Nenhum registro foi localizado."));
    // Runs after an empty result too, so that the labels are worked out from the present rows and
    // do not keep the figures of an earlier run.
    AtualizarValoresGiro();
}

// Adds up the rows by index instead of moving the dataset's current row. Rows with stock 10 at
// cost 2.50 and stock 4 at cost 5.00 give 2 products, 14 in stock and a cost of 25 + 20 = 45. A
// closed dataset gives zeros.
void ProdutosFornecedor::AtualizarValoresGiro()
{
    ClientDataSet *ds = productsReportsData().cdsRelProdutoGiro;
    int qtd = 0;
    double estoque = 0, custo = 0;
    if (ds->active()) {
        Field *e = ds->fieldByName(QStringLiteral("ESTOQUE"));
        Field *c = ds->fieldByName(QStringLiteral("PRCUSTO"));
        for (int r = 0; r < ds->recordCount(); ++r) {
            const double q = ds->valueAt(r, e).toDouble();
            ++qtd;
            estoque += q;
            custo += q * ds->valueAt(r, c).toDouble();
        }
    }
    f.lblQtdProdutos->setText(QString::number(qtd));
    f.lblTotalQtdEstoque->setText(Format::formatFloat(QStringLiteral("0"), estoque));
    f.lblTotalCustoEstoque->setText(AbasCliente::dinheiro(custo));
}

void ProdutosFornecedor::sbRelProdutosFornecedorClick()
{
    ClientDataSet *ds = productsReportsData().cdsRelProdutoGiro;
    // Active is tested first, so isEmpty is not asked of a closed dataset. There is no return
    // after the message: the lines below count on abortSilently not coming back.
    if (!ds->active() || ds->isEmpty()) {
        Messages::information(QStringLiteral("Nenhum registro a ser visualizado."));
        abortSilently();
    }
    TfRelProdutosGiro relatorio;
    relatorio.rlPeriodo->Caption =
        QStringLiteral("Período de : ")
        + periodoGiro(f.dtpInicioGiro->date(), f.dtpFimGiro->date(), QStringLiteral("dd/MM/yyyy"));
    // The id is filled in before the name. In this order a name that itself holds "%1" is taken as
    // plain text and not as a place for a value.
    relatorio.rlOutros->Caption = QStringLiteral("Pertence ao Fornecedor : %1-%2")
                                      .arg(f.idFornecedor())
                                      .arg(f.DBEditRazao->text());
    relatorio.PreviewModal(&f);
}

namespace {

// Registers the tab while the program's static objects are set up; the constant exists to give the
// call a place to run. The lambda runs later, with a form, and needs tshProdutosFornecedor to have
// a layout already.
const bool paginaProdutosFornecedor = supplierRegistryTabs().add(30, [](TfCadFornecedor &form) {
    auto *pagina = new ProdutosFornecedor(form);
    form.tshProdutosFornecedor->layout()->addWidget(pagina->montaProdutos());
    // Read once, so both fields get the same day even when midnight passes in between; the period
    // starts out as today alone.
    const QDate hoje = QDate::currentDate();
    for (QDateEdit *d : {form.dtpInicioGiro, form.dtpFimGiro})
        d->setDate(hoje);
    // The registry's lists are read again when it closes: the products' list too.
    form.setPagina(form.tshProdutosFornecedor,
                   {.mostrar = [pagina] { pagina->tshProdutosFornecedorShow(); },
                    .releListas = [] { productsReportsData().cdsRelProdutos->close(); }});
});

} // namespace
