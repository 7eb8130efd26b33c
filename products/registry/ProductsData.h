#pragma once

#include "core/ProductLookups.h"
#include "data/DataModule.h"

#include <QDate>
#include <QString>
#include <QVariantList>

class QImage;

// The products area's data: the full-row product search every area uses and the registry's
// searches and lists of products, units of measure, brands, sectors and sub-sectors, NCM codes,
// product types and seasons, side items, the product's picture, the duplicate-barcode check,
// the cost apportionment of the entry invoices, the removal of a product's links, and the
// products created from imported data. Made at start with the other data modules and reached
// through productsData(). It shows nothing itself: a database error or a duplicate barcode is
// told through the data layer's display.
//
// The product row (cdsProduto) stays in the main module: the sales and fiscal datasets of both
// client modules look products up there, and the second module's VIP prices read it. The
// methods here that fill it say so.
class ProductsData : public DataModule, public ProductLookups
{
    Q_OBJECT
public:
    explicit ProductsData(QObject *parent = nullptr);
    ~ProductsData() override;

    // --- the full-row product search ----------------------------------------------------------
    // The full product row (catalogue data, the company stock row's prices, sector, stock and
    // active flag, supplier, tax rate, NCM, brand and sector) for the caller's condition, one
    // row per company stock row (and per supplier link where the supplier is joined); no
    // company or active-product condition of their own. The condition may use bound values
    // (:pa0, ...) given in params.
    bool LocalizaProdutoEmpresa(const QString &pSqlCompl,
                                const QVariantList &params = {}) override; // cdsConsProduto
    bool LocalizaProdutoEmpresaComFornecedor(const QString &pSqlCompl); // products with suppliers
    bool LocalizaProdutoEmpresa_SDS(const QString &pSqlCompl,
                                    const QVariantList &params = {}); // DMServer->sdsConsProduto
    bool LocalizaProdutoEmpresaSemFornec_SDS(const QString &pSqlCompl);
    // The product's own columns with its rate, NCM and stock, into cdsConsultaSomenteProduto.
    bool LocalizaSomenteProdutoEmpresa(const QString &pSqlCompl);

    // --- product searches -----------------------------------------------------------------------
    // The summary row into cdsConsProdutoRes, once per product and stock row.
    bool LocalizaProdutoEmpresaCDS_Resumo(const QString &sWhere, const QString &sOrdem) override;
    bool LocalizaProdutoEmpresaCDS_ResumoRomaneio(const QString &sWhere, const QString &sOrdem);
    // Products with a stock row in the selected company, into cdsProdutoConsResumo, read from
    // the table whose column the search's condition and order name (the product, its stock row
    // or its brand), so that the indexes reach that column's rows first.
    enum class PrimeiraTabela { Produto, Estoque, Marca };
    bool LocalizaProdutoEmpresa_SemFornecedor(const QString &pSqlCompl,
                                              PrimeiraTabela primeira = PrimeiraTabela::Produto);
    // Products of a brand whose manufacturer reference compares with the operator given
    // ("=", "like", ...; any other is an error), left in DMClient->sds_Con_2Camadas.
    bool LocalizaRefFabricante_Produto(const QString &sReferencia, int iID_Marca,
                                       const QString &sCondicaoParam);
    // Into DMClient->sqlProdutoKorva; a database error reaches the caller.
    void PegaKorvaProduto_RefFabricante(const QString &sRef, int iID_Marca);
    // The registry row (PRODUTO's columns) into DMClient->cdsProduto.
    bool SelecionaProdutos_CRUD(int pIDPRoduto);
    bool SelecionaProdutos(const QString &sWhere);
    bool SelecionaProdutos_Setor(int pIDSetor); // the sector's active products
    bool SelecionaProdutos_Lista(const QString &sLista);
    bool SelecionaProdutos_SDS(int pIDPRoduto); // DMServer->sdsProdutoResumo

    // --- units of measure, brands, sectors and sub-sectors --------------------------------------
    bool LocalizaUnidadeMedida(const QString &sUnidade);         // DMServer->sdsUnidadeMedida
    bool LocalizaUnidadeMedidaAbreviado(const QString &sUnidade); // DMServer->sdsUnidadeMedida
    bool LocalizaUnidadesdeMedidas();                            // DMClient->cdsUnidadeMedida
    bool LocalizaUnidadesdeMedidasSQL(const QString &sWhere);
    bool LocalizaUnidadesdeMedidasAbreviadasSQL(const QString &sUnidade);
    bool LocalizaUnidadesdeMedidasDePara(int iID_De); // DMClient->cdsUnidadeMedida_De_para
    bool ListaAuxiliarUnidadeDePara(); // DMClient->cdsAuxiliar__
    bool ListaAuxiliarUnidadeMostrarAtributos(int iIDUnidade);
    bool Localiza_Produto_Marca(const QString &pSqlCompl);
    bool SelecionarSetorProduto(int iSetor); // DMServer->sdsProdutoSetor
    bool SelecionarSetorProdutoID(int nIdSetor);
    bool SelecionarTodosSetorProduto();
    bool SelecionarTodosSetorProdutoCDS();
    bool SelecionarSetorProdutoSQL(const QString &sTextoSQL);
    bool SelecionarTodosSetorProduto_SDS();
    bool SelecionarSubSetorProduto(int iSetor); // cdsProdutoSubSetorCons
    // The sector's sub-sectors in cdsProdutoSubSetor, the nested rows of cdsProdutoSetor, which
    // is read again and left on that sector.
    bool SelecionarSubSetorProdutoPorSetor(int iSetor);
    bool SelecionarSubSetorPorSetorSQL(int iSetor, const QString &StextoSQL);
    bool SelecionarSubSetorTodosProduto();
    bool SelecionarSubSetorProdutounico(int iSetor, int iSubSetor);
    bool SelecionarSubSetorProduto_SDS(int iSetor);
    // The first sub-sector of that description; 0 when none.
    int SelecionarSubSetorPorProduto_SDS(const QString &sSetor);

    // --- NCM codes (CFOP, ICMS and the tax-burden table: the tax module) ----------------------
    // NCM rows into cdsProduto_ncm_sh (or DMServer->sdsProduto_ncm_sh); a database
    // error reaches the caller.
    void SelecionaNcmProduto(int pIDNCM);
    void SelecionaNcmProduto_SDS(int pIDNCM);
    void SelecionaListaNcmProduto();
    int SelecionaNcmProdutoPorDescNCM(const QString &pNCM); // the row's key, 0 when none
    void SelecionaNcmProdutoPorNcm(const QString &pNCM);
    // Whether another product holds the barcode; when one does the user is told which.
    bool LocalizaCodigoBarraProduto(const QString &sBarra, int iID);

    // --- the cost apportionment of a product's entry invoices -------------------------------------
    // Newest first, into cdsPRODUTO_RATEIO_CUSTO.
    bool ConsultaRateiodoProduto(int iIdPRoduto);
    bool ConsultaRateiodoProdutoPeriodo(int iIdPRoduto, const QDate &Dtini, const QDate &DtFim);

    // --- the links of a product -----------------------------------------------------------------
    // Removes a product's supplier link or related product, with the audit row of the removal.
    void ExcluirRegProd_Forn(int iProduto, int iFornecedor, int iIDUsuario);
    void ExcluirRegProd_Relacionado(int iProduto, int iRelacionado, int iIDUsuario);

    // --- products created from imported data ---------------------------------------------------
    // Writes a new product (active, not a service) and answers its key, 0 when the database
    // refused it (the user is told why). The key is idProduto when given, else the product
    // generator's next; a blank barcode becomes that key in six digits. sID_CFOP is the
    // four-digit CFOP ("1102" is stored "1.102"). Without idFornecedor the product has no
    // stock, sector or supplier (the caller adds them); with it, the supplier link and the
    // selected company's stock row (the price as purchase, cost and sale price, sector 0,
    // sub-sector 1) are written with the product, all or nothing.
    int InserirNovoProduto(int id_icms, int id_unidademedida, int id_ncm_sh, const QString &codbar,
                           const QString &cst, const QString &descricao,
                           const QString &reffabricante, double preco, int id_produto_marca,
                           const QString &ncm, const QString &sID_CFOP, int idProduto = 0,
                           int idFornecedor = 0);

    // --- side items and the product's picture -----------------------------------------------
    bool SelecionaProduto_Acomp(const QString &sWhere);
    bool SelecionaProduto_AcompItem(int nIDProduto);
    // Into DMClient2->cdsAuxiliar__.
    bool SelecionaProduto_AcompPorItem(int nIDProduto, int nIdItem);
    bool ClonarProdutoAcompItem(int iID_PRODUTO, int iID_ACOMPAN, double dPR_VENDA);
    bool SelecionaFOTO_PRODUTO_ID(int iID); // cdsFOTO
    bool ExcluirFotoProduto(int iID);
    // Stores the picture as JPEG bytes; a null picture stores nothing and answers false.
    bool GravarFotoProduto(int iID, const QImage &xImagem);

    // --- calculated fields ----------------------------------------------------------------------
    void cdsProdutoConsResumoCalcFields(ClientDataSet &DataSet);

    // --- datasets -----------------------------------------------------------------------------
    // The picker's summary search and the product types are ProductLookups'.
    ClientDataSet *cdsProdutoSetor = nullptr;
    ClientDataSet *cdsProdutoSubSetor = nullptr; // the nested rows of cdsProdutoSetor
    ClientDataSet *cdsProdutoSubSetorCons = nullptr;
    ClientDataSet *cdsProduto_SetorCad = nullptr;
    ClientDataSet *cdsProduto_Marca = nullptr;
    ClientDataSet *cdsProdForn = nullptr;
    ClientDataSet *cdsProdutoConsResumo = nullptr;
    ClientDataSet *cdsPRODUTO_RATEIO_CUSTO = nullptr;
    // The full-row search, the product-only search, the picture, types, seasons and side items.
    ClientDataSet *cdsConsProduto = nullptr;
    ClientDataSet *cdsConsultaSomenteProduto = nullptr;
    ClientDataSet *cdsFOTO = nullptr;
    ClientDataSet *cdsProduto_Estacao = nullptr;
    ClientDataSet *cdsProduto_Acompan = nullptr;
    ClientDataSet *cdsProduto_Acompan_Item = nullptr;
    ClientDataSet *cdsProduto_ncm_sh = nullptr; // the NCM codes

    // The select list and joins of the product-only search; conditions follow "where 1=1".
    static const char *const kConsultaSomenteProdutoSelect;

protected:
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;

private:
    // Reads a sector's sub-sectors again under a condition (see SelecionarSubSetorProdutoPorSetor).
    bool subSetoresDoSetor(int iSetor, const QString &sTextoSQL);
};

// The products module made at start (looked up by its name once per module).
ProductsData &productsData();
