/*
 * Builds the turnover table and chart tabs and fills them for the product the screen currently
 * shows. A calculation zeroes the edits, reads entries and then sales for five windows, and
 * derives the percentages from those edits. The edits are the only store of the figures: the chart
 * reads the quantity percentages back from them when its tab is opened. Changing how they are
 * formatted therefore affects the calculation and the bars as well.
 */
#include "products/registry/ProductTurnover.h"

#include "core/WaitScreenProgram.h"
#include "data/ClientSession.h"
#include "data/MessageWindow.h"
#include "platform/Format.h"
#include "platform/ui/BarChart.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Messages.h"
#include "products/stock/StockData.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

QLineEdit *campoGiro(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(130);
    return edit;
}

double valorGiro(const QLineEdit *edit)
{
    // Gives back the two-decimal figure on display, not the unrounded one the query answered.
    return Format::parseDecimal(edit->text());
}

void mostra(QLineEdit *edit, double v)
{
    edit->setText(Format::formatFloat(QStringLiteral("#,##0.00"), v));
}

} // namespace

QWidget *paginaDoControle(QTabWidget *paginas, const char *nome, const QString &titulo)
{
    // Looked up by object name, so a page the screen has already placed is reused with its own
    // position and title.
    for (int i = 0; i < paginas->count(); ++i)
        if (paginas->widget(i)->objectName() == QLatin1String(nome))
            return paginas->widget(i);
    auto *pagina = new QWidget(paginas);
    pagina->setObjectName(QString::fromLatin1(nome));
    paginas->addTab(pagina, titulo);
    return pagina;
}

QVBoxLayout *layoutDaPagina(QWidget *pagina)
{
    // A page placed beforehand must have a vertical layout or none, since Qt does not replace a
    // layout that is already installed.
    if (auto *v = qobject_cast<QVBoxLayout *>(pagina->layout()))
        return v;
    return new QVBoxLayout(pagina);
}

ProductTurnover::ProductTurnover(QTabWidget *PaginaExtra, std::function<Produto()> produtoAtual,
                                 QObject *parent)
    : QObject(parent), m_produto(std::move(produtoAtual))
{
    tbsAnaliseGiroProduto =
        paginaDoControle(PaginaExtra, "tbsAnaliseGiroProduto", QStringLiteral("Giro do Produto"));
    auto *layout = layoutDaPagina(tbsAnaliseGiroProduto);
    auto *grade = new QGridLayout;
    layout->addLayout(grade);
    const QStringList titulos = {QStringLiteral("Entradas\nQuantidade"),
                                 QStringLiteral("Entradas\nValor Pr.Custo"),
                                 QStringLiteral("Vendas\nQuantidade"),
                                 QStringLiteral("Vendas\nValor Pr.Custo"),
                                 QStringLiteral("% Giro Quant."), QStringLiteral("% Giro Pr.Custo")};
    // Column 0 of the grid is left for the window labels, hence c + 1.
    for (int c = 0; c < titulos.size(); ++c) {
        auto *t = new QLabel(titulos[c], tbsAnaliseGiroProduto);
        t->setAlignment(Qt::AlignCenter);
        grade->addWidget(t, 0, c + 1);
    }
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(kDias[i]);
        grade->addWidget(new QLabel(QStringLiteral("1 à %1 dias").arg(n), tbsAnaliseGiroProduto),
                         i + 1, 0);
        // These two arrays run in parallel: the position gives both the member array to fill and
        // the name prefix, so they must keep the same order. With c = 2 and i = 1 the edit goes to
        // editSaidaQtd[1] and is named "editSaidaQtd60d".
        QLineEdit **colunas[] = {editEntradaQtd, editEntradaValor, editSaidaQtd, editSaidaValor,
                                 editGiroQtd, editGiroValor};
        const char *nomes[] = {"editEntradaQtd", "editEntradaValor", "editSaidaQtd",
                               "editSaidaValor", "editGiroQtd", "editGiroValor"};
        for (int c = 0; c < 6; ++c) {
            colunas[c][i] = campoGiro(tbsAnaliseGiroProduto,
                                      QString::fromLatin1(nomes[c]) + n + QLatin1Char('d'));
            grade->addWidget(colunas[c][i], i + 1, c + 1);
        }
    }
    auto *sbCalcularGiro = new QPushButton(QStringLiteral("Calcular Giro"), tbsAnaliseGiroProduto);
    sbCalcularGiro->setObjectName(QStringLiteral("sbCalcularGiro"));
    connect(sbCalcularGiro, &QPushButton::clicked, this, &ProductTurnover::CalcularGiroProduto);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(sbCalcularGiro);
    botoes->addStretch(1);
    layout->addLayout(botoes);
    layout->addStretch(1);
    // Has to follow the loop above, as it writes to all the edits created there.
    ZerarEditsGiro();

    tbsGiroGrafico = paginaDoControle(PaginaExtra, "tbsGiroGrafico", QStringLiteral("Gráfico Giro"));
    auto *grafico = layoutDaPagina(tbsGiroGrafico);
    Chart1 = new BarChart(tbsGiroGrafico);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    grafico->addWidget(Chart1);
    // Connected after both pages and the chart exist, so adding the tabs cannot trigger a drawing
    // on a chart not yet made.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this, PaginaExtra](int) {
        if (PaginaExtra->currentWidget() == tbsGiroGrafico)
            tbsGiroGraficoShow();
    });
}

// One month back from 31 March is the last day of February.
QDate ProductTurnover::inicioJanela(const QDate &hoje, int meses)
{
    // QDate keeps the day of the month and falls back to the month's last day.
    return hoje.addMonths(-meses);
}

double ProductTurnover::percentual(double parte, double total)
{
    if (total == 0)
        return 0;
    return parte / total * 100;
}

void ProductTurnover::ZerarEditsGiro()
{
    for (int i = 0; i < 5; ++i)
        for (QLineEdit *e : {editEntradaQtd[i], editEntradaValor[i], editSaidaQtd[i],
                             editSaidaValor[i], editGiroQtd[i], editGiroValor[i]})
            mostra(e, 0);
}

void ProductTurnover::CalcularGiroProduto()
{
    // Clears the previous product's figures before the queries start.
    ZerarEditsGiro();
    // Product, end date and company are read once, so all the windows describe the same product up
    // to the same day.
    const Produto produto = m_produto();
    const QDate fim = hoje();
    const QString empresa = QString::number(clientSession().idEmpresa_DM);
    {
        // The inner block limits the life of this window: it is destroyed before the closing
        // message is shown.
        MessageWindow janela(QStringLiteral("Aguarde... iniciando processo de calculo do Giro."));
        janela.setText(QStringLiteral("executando... Nota Fiscal \"ENTRADAS\""));
        const QString entradas = QStringLiteral(" and NFI.ID_PRODUTO = %1 and NF.ID_EMPRESA = %2 "
                                                "and NF.TIPO_OPERACAO = 'E' ")
                                     .arg(produto.id)
                                     .arg(empresa);
        // The windows overlap, since each ends today and reaches one calendar month further back
        // than the one before. The row labelled 30 days therefore covers one month, which may be
        // 28 to 31 days.
        for (int i = 0; i < 5; ++i) {
            double qtd = 0, custo = 0;
            stockData().GiroEntradaProduto_NotaFiscal(inicioJanela(fim, i + 1), fim, entradas, qtd,
                                                    custo);
            mostra(editEntradaQtd[i], qtd);
            mostra(editEntradaValor[i], custo);
        }
        janela.setText(QStringLiteral("executando... Cupom \"SAIDAS\""));
        const QString vendas = QStringLiteral(" and CUI.ID_PRODUTO = %1 and CU.ID_EMPRESA = %2")
                                   .arg(produto.id)
                                   .arg(empresa);
        // The same windows as the entries, so each row compares like periods. The query also
        // answers liquido, which has no column here.
        for (int i = 0; i < 5; ++i) {
            double qtd = 0, custo = 0, liquido = 0;
            stockData().GiroSaidaProduto_Cupom(inicioJanela(fim, i + 1), fim, vendas, qtd, custo,
                                             liquido);
            mostra(editSaidaQtd[i], qtd);
            mostra(editSaidaValor[i], custo);
        }
        // Runs after both query loops because it reads their edits. Sales of 5 against entries of
        // 20 give 25,00; a window without entries shows 0,00 even if there were sales.
        for (int i = 0; i < 5; ++i) {
            mostra(editGiroQtd[i],
                   percentual(valorGiro(editSaidaQtd[i]), valorGiro(editEntradaQtd[i])));
            mostra(editGiroValor[i],
                   percentual(valorGiro(editSaidaValor[i]), valorGiro(editEntradaValor[i])));
        }
        janela.setText(QStringLiteral("Finalizando processo..."));
        EventWait::processEventsFor(EventWait::resultPauseMs);
    }
    Messages::bringApplicationToFront();
    Messages::information(QStringLiteral("Calculo de Giro executado com sucesso !!!"));
}

void ProductTurnover::tbsGiroGraficoShow()
{
    ScreenProgressGuard espera;
    const Produto produto = m_produto();
    Chart1->setTitle(QStringLiteral("\" Giro Produto : Cód.Barra = %1 Descrição = %2 \"")
                         .arg(produto.codbar, produto.descricaoLonga));
    // Without this, each visit to the tab would add five more bars to the earlier ones.
    Chart1->clear();
    const QColor cores[5] = {QColor(Qt::darkBlue), QColor(Qt::blue), QColor(Qt::red),
                             QToolTip::palette().color(QPalette::ToolTipBase),
                             QColor(0xc0, 0xc0, 0xc0)};
    // No query runs here, so the bars repeat the last calculation and are zero before the first
    // one, while the title is taken from the current product.
    for (int i = 0; i < 5; ++i)
        Chart1->addBar(QStringLiteral("%1 dias").arg(kDias[i]), valorGiro(editGiroQtd[i]),
                       cores[i]);
}

void ProductTurnover::imprimirGrafico()
{
    Chart1->previewLandscape(QStringLiteral("Gráfico Giro"), Chart1->window());
}
