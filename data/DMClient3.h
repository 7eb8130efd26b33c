#pragma once

#include "data/DataModule.h"

#include <QDate>

// The third client data module: the stock addresses (address, height, position) and the
// romaneio movement history. It borrows the main module's new-record and save-error handlers.
class TDMClient3 : public DataModule
{
    Q_OBJECT
public:
    explicit TDMClient3(QObject *parent = nullptr);
    ~TDMClient3() override;

    void DataModuleCreate();

    // --- stock addresses and the romaneio history ----------------------------------------------
    bool SelecionaEndereco_Estoque(int iIDEmpresa, const QString &sSqlWhere);
    bool SelecionaEnd_EstoqueAlturaPorEndereco(int iIDEndereco, int iIDEmpresa,
                                               const QString &sSqlWhere);
    bool SelecionaEnd_EstoqueNumeroPorEnderecoAltura(int iIDEndereco, int iIDAltura, int iIDEmpresa,
                                                     const QString &sSqlWhere);
    bool SelecioProduto_RomaneioHistPorProduto(int iIDProduto, int iIDEmpresa);
    bool SelecionaProduto_RomaneioHistMontaSQL(int iIDEmpresa, const QString &sWhere);

    // xAtivo: "Sim" for an active row, otherwise "Não".
    void cdsEnd_Estoque_AlturaCalcFields(ClientDataSet &DataSet);
    void cdsEnd_Estoque_NumeroCalcFields(ClientDataSet &DataSet);

    ClientDataSet *cdsENDERECO_ESTOQUE = nullptr;
    ClientDataSet *cdsEnd_Estoque_Altura = nullptr;
    ClientDataSet *cdsEnd_Estoque_Numero = nullptr;
    ClientDataSet *cdsProduto_Romaneio_Hist = nullptr;
    ClientDataSet *cdsConsProduto_Romaneio_Hist = nullptr;

protected:
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;
};

extern TDMClient3 *DMClient3;
