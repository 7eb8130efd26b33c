#pragma once
// STAND-IN for the report data module frame that the settings and small-registries change
// brings: replaced by that frame when it lands. Only the product block is this change's own.
#include "data/DataModule.h"

#include <QDate>

class TDMRelClient : public DataModule
{
    Q_OBJECT
public:
    explicit TDMRelClient(QObject *parent = nullptr);
    ~TDMRelClient() override;

    // === products: the registry's suppliers and related products, sector sheets ==============
    // The product's suppliers with their names, documents and phones; the caller's condition
    // names the product (" And PF.ID_PRODUTO = " + id, or " And PF.ID_PRODUTO < 0" for none).
    bool SelecionaRelProdFornecedores(const QString &pSqlComp);   // cdsRelProdFornecedores
    // The products related to a product, with their unit and the take-away mark.
    bool SelecionaRelProdRelacionados(const QString &pSqlComp);   // cdsRelProdRelacionados
    bool SelecionaProdutosSetorID(int pID);      // cdsRelFichaProdutosSetor: the sector's row
    // The sector's sub-sectors, each with the sector's description as DESCRSETOR.
    bool SelecionaProdutosSubSetorID(int pID);   // cdsRelProdutoSubSetor
    void cdsRelProdRelacionadosCalcFields(ClientDataSet &DataSet);
    ClientDataSet *cdsRelProdFornecedores = nullptr;
    ClientDataSet *cdsRelProdRelacionados = nullptr;
    ClientDataSet *cdsRelFichaProdutosSetor = nullptr;
    ClientDataSet *cdsRelProdutoSubSetor = nullptr;
    // === end of products ======================================================================

protected:
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;

private:
    void declareProducts();
};

extern TDMRelClient *DMRelClient;
