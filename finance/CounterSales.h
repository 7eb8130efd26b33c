#pragma once

#include <QDate>
#include <QString>

class ClientDataSet;

// What the cash, bank and cash-flow screens read of the counter sales and service orders, which
// the sales area keeps: the workstation's point of sale (a workstation whose point of sale has a
// connection type above 0 posts its rows under negative ids), the payments of a period and the
// drawer. The sales module (SalesData) is one; finance reaches it through counterSales() and
// includes nothing of the sales area. Of the selected company; conditions given by callers are
// SQL text that begins with " and".
class CounterSales
{
public:
    CounterSales(const CounterSales &) = delete;
    CounterSales &operator=(const CounterSales &) = delete;

    // --- the point of sale ----------------------------------------------------------------------
    // The workstation's default point of sale (number 1 of the company) into cdsPDV.
    virtual bool SelecinaPDVPadrao() = 0;

    // --- sales and the drawer over a period -----------------------------------------------------
    // Both days included, sales cancelled at the point of sale left out.
    virtual bool SelecionaCuponsPagtoPorDia(const QDate &pDtIni, const QDate &pDtFim) = 0;
    virtual bool SelecionaResumoCuponsPagtoDia(const QDate &pDtIni, const QDate &pDtFim) = 0;
    virtual bool SelecionaResumoCuponsDia(const QDate &pDtIni, const QDate &pDtFim) = 0;
    // Entries and exits of the drawer per payment type; exits (payable payments) are negative,
    // so the column sums to the drawer's balance.
    virtual bool SelecionaSomaGavetaCredDeb(const QDate &pDtIni, const QDate &pDtFim) = 0;
    virtual bool SelecionaGerarCobCredDeb(const QDate &pDtIni, const QDate &pDtFim) = 0;

    // --- payments per payment type, left open in the client modules' sds_Con_2Camadas ----------
    // Of the sales, by sale or cash-book date.
    virtual bool SelecionaCupomPagamentosPeriodo(const QDate &pDtInicio, const QDate &pDtFim,
                                                 const QString &pSqlCompl, bool bUsarData,
                                                 bool bDataCaixa) = 0;
    // The same by sale date, each payment as it was handed over (its change included): for a
    // listing that shows the change handed back as a row of its own.
    virtual bool SelecionaCupomPagamentosRecebidosPeriodo(const QDate &pDtInicio,
                                                          const QDate &pDtFim,
                                                          const QString &pSqlCompl) = 0;
    // Of the service orders.
    virtual bool SelecionaOSTipoPagamentosPeriodo(const QString &pSqlCompl, bool bUsarData,
                                                  const QDate &dInicio, const QDate &dFim) = 0;

    // --- datasets -------------------------------------------------------------------------------
    // The point of sale.
    ClientDataSet *cdsPDV = nullptr;
    // Sales and the drawer over a period.
    ClientDataSet *cdsCuponsAgrupadosDia = nullptr;
    ClientDataSet *cdsResumoCupomPagtos = nullptr;
    ClientDataSet *cdsResumoCuponsDia = nullptr;
    ClientDataSet *cdsSomaGavetaCredDeb = nullptr;
    ClientDataSet *cdsGerarCobCredDeb = nullptr;

protected:
    CounterSales() = default;
    ~CounterSales() = default;
};

// The counter sales of the sales module, made at start with it (the test fixture makes one per
// case). Reaching them before the module is made is a programming error: the sales area names
// the function that answers them when the library loads.
CounterSales &counterSales();
void provideCounterSales(CounterSales &(*provider)());
