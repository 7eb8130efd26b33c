#pragma once

#include "data/DataModule.h"

#include <QDate>

// The third client data module: day and period summaries of sales and payable payments and the
// cash-drawer credit and debit summaries; a customer's open debt against the credit limit. It
// borrows the main module's new-record and save-error handlers.
class TDMClient3 : public DataModule
{
    Q_OBJECT
public:
    explicit TDMClient3(QObject *parent = nullptr);
    ~TDMClient3() override;

    void DataModuleCreate();

    // --- sales and payable payments of a period (whole days, both included) ------------------
    bool SelecionaCuponsPagtoPorDia(const QDate &pDtIni, const QDate &pDtFim);
    bool SelecionaResumoCuponsPagtoDia(const QDate &pDtIni, const QDate &pDtFim);
    bool SelecionaResumoCuponsDia(const QDate &pDtIni, const QDate &pDtFim);
    bool SelecionaLanctoPagarTipoPagto(const QDate &pDtIni, const QDate &pDtFim);
    bool SelecionaLanctoPagarAgrupadoTipoPagto(const QDate &pDtIni, const QDate &pDtFim);
    // Each against the same period twelve months earlier.
    bool SelecionaLanctoAgrupadoPLanoConta(const QDate &pDtIni, const QDate &pDtFim);
    bool SelecionaLanctoAgrupadoTipoFornecedor(const QDate &pDtIni, const QDate &pDtFim);
    // Entries and exits of the drawer per payment type; exits are negative, so the column
    // sums to the drawer's balance.
    bool SelecionaSomaGavetaCredDeb(const QDate &pDtIni, const QDate &pDtFim);
    bool SelecionaGerarCobCredDeb(const QDate &pDtIni, const QDate &pDtFim);

    // --- credit ----------------------------------------------------------------------------------
    // One row with the customer's open debt and credit limit; false when the company has no such
    // customer.
    bool SelecionaLimiteClienteSaldoDevedor(int iID_Empresa, int iID_Cliente);

    // The period twelve calendar months earlier (29 February gives 28 February).
    static QVariantList anoAnterior(const QDate &inicio, const QDate &fim);

    ClientDataSet *cdsCuponsAgrupadosDia = nullptr;
    ClientDataSet *cdsResumoCupomPagtos = nullptr;
    ClientDataSet *cdsResumoCuponsDia = nullptr;
    ClientDataSet *cdsLancto_Pagar_Periodo = nullptr;
    ClientDataSet *cdsLanctoPagarAgruapdoTipoPagto = nullptr;
    ClientDataSet *cdsAgruapdoPlanoConta = nullptr;
    ClientDataSet *cdsAgruapdoTipoFornec = nullptr;
    ClientDataSet *cdsSomaGavetaCredDeb = nullptr;
    ClientDataSet *cdsGerarCobCredDeb = nullptr;
    ClientDataSet *cdsLimiteCliente = nullptr;

protected:
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;

private:
    // The start, the end and the selected company of a period summary.
    static QVariantList periodo(const QDate &inicio, const QDate &fim);
};

extern TDMClient3 *DMClient3;
