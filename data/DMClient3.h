#pragma once

#include "data/DataModule.h"

#include <QDate>

// The third client data module: day and period summaries of sales and payable payments and the
// cash-drawer credit and debit summaries; the stock addresses (address, height, position); the
// romaneio movement history; a customer's open debt against the credit limit. It borrows the
// main module's new-record and save-error handlers.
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
    // Entries and exits of the drawer per payment type; exits are negative, so the column
    // sums to the drawer's balance.
    bool SelecionaSomaGavetaCredDeb(const QDate &pDtIni, const QDate &pDtFim);
    bool SelecionaGerarCobCredDeb(const QDate &pDtIni, const QDate &pDtFim);

    // --- stock addresses and the romaneio history ----------------------------------------------
    bool SelecionaEndereco_Estoque(int iIDEmpresa, const QString &sSqlWhere);
    bool SelecionaEnd_EstoqueAlturaPorEndereco(int iIDEndereco, int iIDEmpresa,
                                               const QString &sSqlWhere);
    bool SelecionaEnd_EstoqueNumeroPorEnderecoAltura(int iIDEndereco, int iIDAltura, int iIDEmpresa,
                                                     const QString &sSqlWhere);
    bool SelecioProduto_RomaneioHistPorProduto(int iIDProduto, int iIDEmpresa);
    bool SelecionaProduto_RomaneioHistMontaSQL(int iIDEmpresa, const QString &sWhere);

    // --- credit ----------------------------------------------------------------------------------
    // One row with the customer's open debt and credit limit; false when the company has no such
    // customer.
    bool SelecionaLimiteClienteSaldoDevedor(int iID_Empresa, int iID_Cliente);

    // xAtivo: "Sim" for an active row, otherwise "Não".
    void cdsEnd_Estoque_AlturaCalcFields(ClientDataSet &DataSet);
    void cdsEnd_Estoque_NumeroCalcFields(ClientDataSet &DataSet);

    ClientDataSet *cdsCuponsAgrupadosDia = nullptr;
    ClientDataSet *cdsResumoCupomPagtos = nullptr;
    ClientDataSet *cdsResumoCuponsDia = nullptr;
    ClientDataSet *cdsSomaGavetaCredDeb = nullptr;
    ClientDataSet *cdsGerarCobCredDeb = nullptr;
    ClientDataSet *cdsENDERECO_ESTOQUE = nullptr;
    ClientDataSet *cdsEnd_Estoque_Altura = nullptr;
    ClientDataSet *cdsEnd_Estoque_Numero = nullptr;
    ClientDataSet *cdsProduto_Romaneio_Hist = nullptr;
    ClientDataSet *cdsConsProduto_Romaneio_Hist = nullptr;
    ClientDataSet *cdsLimiteCliente = nullptr;

protected:
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;

private:
    // The start, the end and the selected company of a period summary.
    static QVariantList periodo(const QDate &inicio, const QDate &fim);
};

extern TDMClient3 *DMClient3;
