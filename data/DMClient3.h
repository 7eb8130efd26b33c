#pragma once

#include "data/DataModule.h"

#include <QDate>

// The third client data module: period summaries of payable payments; the stock addresses
// (address, height, position); the romaneio movement history. It borrows the main module's
// new-record and save-error handlers.
class TDMClient3 : public DataModule
{
    Q_OBJECT
public:
    explicit TDMClient3(QObject *parent = nullptr);
    ~TDMClient3() override;

    void DataModuleCreate();

    // --- payable payments of a period (whole days, both included) ----------------------------
    bool SelecionaLanctoPagarTipoPagto(const QDate &pDtIni, const QDate &pDtFim);
    bool SelecionaLanctoPagarAgrupadoTipoPagto(const QDate &pDtIni, const QDate &pDtFim);
    // Each against the same period twelve months earlier.
    bool SelecionaLanctoAgrupadoPLanoConta(const QDate &pDtIni, const QDate &pDtFim);
    bool SelecionaLanctoAgrupadoTipoFornecedor(const QDate &pDtIni, const QDate &pDtFim);

    // --- stock addresses and the romaneio history ----------------------------------------------
    bool SelecionaEndereco_Estoque(int iIDEmpresa, const QString &sSqlWhere);
    bool SelecionaEnd_EstoqueAlturaPorEndereco(int iIDEndereco, int iIDEmpresa,
                                               const QString &sSqlWhere);
    bool SelecionaEnd_EstoqueNumeroPorEnderecoAltura(int iIDEndereco, int iIDAltura, int iIDEmpresa,
                                                     const QString &sSqlWhere);
    bool SelecioProduto_RomaneioHistPorProduto(int iIDProduto, int iIDEmpresa);
    bool SelecionaProduto_RomaneioHistMontaSQL(int iIDEmpresa, const QString &sWhere);

    // The period twelve calendar months earlier (29 February gives 28 February).
    static QVariantList anoAnterior(const QDate &inicio, const QDate &fim);

    // xAtivo: "Sim" for an active row, otherwise "Não".
    void cdsEnd_Estoque_AlturaCalcFields(ClientDataSet &DataSet);
    void cdsEnd_Estoque_NumeroCalcFields(ClientDataSet &DataSet);

    ClientDataSet *cdsLancto_Pagar_Periodo = nullptr;
    ClientDataSet *cdsLanctoPagarAgruapdoTipoPagto = nullptr;
    ClientDataSet *cdsAgruapdoPlanoConta = nullptr;
    ClientDataSet *cdsAgruapdoTipoFornec = nullptr;
    ClientDataSet *cdsENDERECO_ESTOQUE = nullptr;
    ClientDataSet *cdsEnd_Estoque_Altura = nullptr;
    ClientDataSet *cdsEnd_Estoque_Numero = nullptr;
    ClientDataSet *cdsProduto_Romaneio_Hist = nullptr;
    ClientDataSet *cdsConsProduto_Romaneio_Hist = nullptr;

protected:
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;

private:
    // The start, the end and the selected company of a period summary.
    static QVariantList periodo(const QDate &inicio, const QDate &fim);
};

extern TDMClient3 *DMClient3;
