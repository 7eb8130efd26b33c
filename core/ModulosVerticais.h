#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class ClientDataSet;
class QWidget;

// What the seller and customer registries show of the land-lot and event modules: the plots
// sold, the event bookings and the event contracts of a person. Each module fills its sources
// when it is part of the program; until then the registries' tabs stay empty.
namespace ModulosVerticais {

// Counts and values of a list of plots, "V" being a sold plot.
struct TotaisLotes
{
    int quantidade = 0;
    double total = 0;
    int vendidos = 0;
    double totalVendido = 0;

    int disponiveis() const { return quantidade - vendidos; }
    double totalDisponivel() const { return total - totalVendido; }
};

struct Lote
{
    double valor = 0;
    QString status;
};

TotaisLotes totalizarLotes(const QList<Lote> &lotes);

struct Fontes
{
    // Plots with development, customer and seller (VALOR_LOTE, STATUS and the grid's columns)
    // for the condition; null when none.
    std::function<ClientDataSet *(const QString &pSqlCompl)> lotes;
    // The plot list (0), the plot analysis (1) or the analysis with the values received (2)
    // over the plots last listed, with the tab's six totals.
    std::function<void(int tipo, const TotaisLotes &totais, QWidget *owner)> relatorioLotes;
    // Event bookings of the period (customer, hall, event type, start and end, seller, date,
    // status) for the condition and order; null when none.
    std::function<ClientDataSet *(const QDate &inicio, const QDate &fim, const QString &sWhere,
                                  const QString &sOrdem)>
        agendamentos;
    // Event sales (contracts) with their names and totals, optionally with the date field in
    // the period; null when none.
    std::function<ClientDataSet *(const QString &sCampoData, const QDate &inicio, const QDate &fim,
                                  const QString &pSqlCompl, bool bUsarData)>
        eventosVendas;
};

// The sources the modules filled (empty ones where a module is not part of the program).
Fontes &fontes();

} // namespace ModulosVerticais
