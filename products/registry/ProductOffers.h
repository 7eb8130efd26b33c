#pragma once

#include <QString>

class ClientDataSet;

// The promotions, the VIP discounts and the side-item search as the product screens keep them:
// the promotion registry, the promotions a new product fits, the registry's VIP tab and the
// price lists. Their rows are the sales area's (the sale applies them), and the sales module
// (SalesData) is one; a product screen includes this header, not the module's, and reaches them
// through productOffers(). Conditions and orders given by callers are SQL text that begins with
// " and" (or " order by").
class ProductOffers
{
public:
    ProductOffers(const ProductOffers &) = delete;
    ProductOffers &operator=(const ProductOffers &) = delete;

    // --- promotions and side items ------------------------------------------------------------
    virtual bool ConsultaProduto_Acomp(const QString &sWhere) = 0;
    virtual bool Consulta_Promocao(const QString &sWhereTexto, const QString &sOrdem) = 0;
    // Left open in DMClient2->sds_Exec_2Camadas.
    virtual bool Consulta_Promocao_Empresa(int iID_Promocao) = 0;
    virtual bool Consulta_Promocao_Item(const QString &sWhereTexto) = 0;
    virtual int Consulta_Promocao_Item_Count(int idPromocao) = 0;
    // Left open in DMClient2->sds_Con_2Camadas.
    virtual bool Consulta_Promocao_Item_PrecoFixo(int idPromocao) = 0;
    // Items of other promotions that collide with the promotion's items (same payment-form
    // group and company, stock-entry window holding the product's last entry). The lists are
    // comma-separated ids.
    virtual bool Consulta_Conflitos_Promocao_Item(int iID_Promocao,
                                                  const QString &sListaFormaPagamento,
                                                  const QString &sListaEmpresa,
                                                  const QString &sWhereTexto) = 0;
    virtual bool Seleciona_PromocaoID(int iID) = 0;
    virtual bool Seleciona_Promocao_PrecoID(int iID_Promocao) = 0;
    virtual QString Verifica_Item_Promocao_Barra(const QString &sCodBarra, int idPromocao) = 0;

    // --- VIP discounts --------------------------------------------------------------------------
    virtual bool SelecionaDescontoVIP(const QString &sWhere) = 0;
    virtual bool SelecionarDescontoVIP_ProdutoID(int pID_Produto) = 0;

    // --- datasets -----------------------------------------------------------------------------
    ClientDataSet *cdsPromocao = nullptr;
    ClientDataSet *cdsPromocao_Preco = nullptr;
    ClientDataSet *cdsConsulta_Promocao = nullptr;
    ClientDataSet *cdsConsulta_Promocao_Item = nullptr;
    ClientDataSet *cdsConsulta_Conflitos_Promocao = nullptr;
    ClientDataSet *cdsConsProduto_Acomp = nullptr;
    ClientDataSet *cdsDesconto_VIP = nullptr;
    ClientDataSet *cdsProduto_Desconto_VIP = nullptr;

protected:
    ProductOffers() = default;
    ~ProductOffers() = default;
};

// The product offers of the sales module, made at start with it (the test fixture makes one per
// case). Reaching them before the module is made is a programming error: the sales area names
// the function that answers it when the library loads.
ProductOffers &productOffers();
void provideProductOffers(ProductOffers &(*provider)());
