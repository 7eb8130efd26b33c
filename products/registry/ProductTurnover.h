#pragma once

#include <QDate>
#include <QObject>
#include <functional>

class BarChart;
class QLineEdit;
class QTabWidget;
class QVBoxLayout;
class QWidget;

// The page of a tab control with this object name, made and added with the title when the
// control has none yet (a screen may place its pages first, in its own order).
QWidget *paginaDoControle(QTabWidget *paginas, const char *nome, const QString &titulo);
// The page's column layout, made when it has none.
QVBoxLayout *layoutDaPagina(QWidget *pagina);

// The product registry's turnover tabs: "Giro do Produto" with the entries, sales and
// turnover percentages of the last one to five calendar months, and "Gráfico Giro" with the
// quantity turnover as bars. The registry adds them to its extra page control and tells them
// which product and company its data page shows.
class ProductTurnover : public QObject
{
    Q_OBJECT
public:
    struct Produto
    {
        int id = 0;
        QString codbar;
        QString descricaoLonga;
    };

    ProductTurnover(QTabWidget *PaginaExtra, std::function<Produto()> produtoAtual,
                    QObject *parent = nullptr);

    QWidget *tbsAnaliseGiroProduto;
    QWidget *tbsGiroGrafico;
    BarChart *Chart1;
    // editEntradaQtd30d ... editGiroValor150d, by window (0 = 30 days ... 4 = 150 days).
    QLineEdit *editEntradaQtd[5], *editEntradaValor[5], *editSaidaQtd[5], *editSaidaValor[5],
        *editGiroQtd[5], *editGiroValor[5];

    static constexpr int kDias[5] = {30, 60, 90, 120, 150};

    // The day a window of n calendar months ending today starts: the same day of the month n
    // months back, the month's last day when that month is shorter.
    static QDate inicioJanela(const QDate &hoje, int meses);
    // A share in percent; 0 when there is nothing to divide by.
    static double percentual(double parte, double total);

    // Today's date for the windows (tests fix it).
    std::function<QDate()> hoje = [] { return QDate::currentDate(); };

public slots:
    void CalcularGiroProduto();
    void ZerarEditsGiro();
    void tbsGiroGraficoShow();
    // The chart on a landscape page, as the registry's print action does on the chart tab.
    void imprimirGrafico();

private:
    std::function<Produto()> m_produto;
};
