#pragma once

#include "data/DataModule.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

// The stock area's data: the company stock rows of the products, stock counts and adjustments,
// the yearly inventory, the stock-day types, the postings that move stock, and the price and
// reference-row primitives of the catalogue that the entry of invoices calls. Made at start
// with the other data modules and reached through stockData(). It shows nothing: a refusal
// comes back to the screen, which tells the user.
class StockData : public DataModule
{
    Q_OBJECT
public:
    explicit StockData(QObject *parent = nullptr);
    ~StockData() override;

    // --- stock postings ---------------------------------------------------------------------
    // Moves the stock of a product in a company by a signed quantity, computed by the server.
    // False when the statement failed or the company has no stock row for the product.
    bool AlteraEstoque(int iCodigo, int iEmpresa, double fQuantidade, const QString &sSinal);
    // Overwrites the stock with a count; false as above.
    bool AjustaEstoque(int iCodigo, int iEmpresa, double fQuantidade);
    // Whether the company has a stock row for the product (false, with the error shown, on a
    // database error).
    bool ExisteEstoqueProduto(int iCodigo, int iEmpresa);
    bool CriarEstoqueProduto(int iCodigo, int iEmpresa, double nVlCompra, double nVLCusto,
                             double nVLVenda, double nVL_Viagem, int idSetor, int idSubSetor,
                             const QString &sAtivo, const QString &sMostrar_app);
    bool CriarEstoqueProdutoTodasEmpresa(int iCodigo, double nVlCompra, double nVLCusto,
                                         double nVLVenda, double nVL_Viagem, int idSetor,
                                         int idSubSetor, const QString &sAtivo,
                                         const QString &sMostrar_app);

    // --- manual stock movements and the closing of a stock count ----------------------------
    // The outcome of a manual entry or write-off.
    enum class MovimentoManual { Gravado, EstoqueNegativo, SemEstoque, Falhou };
    // Adds fQuantidade (negative for a write-off) to the product's stock in the company as a
    // server-side increment, with DATA_ALT and DTULTIMABAIXA now, and the audit row of the
    // change, in one transaction. The row is locked and read first, so a sale or another
    // workstation's move made since the product was identified still counts and the
    // negative-stock rule (bPermiteNegativo false) is checked against that fresh stock.
    // pNovoEstoque receives the stored stock. A database error is shown ("Erro SQL").
    MovimentoManual MovimentaEstoqueManual(int iCodigo, int iEmpresa, double fQuantidade,
                                           bool bPermiteNegativo, int pIDUsuario,
                                           double *pNovoEstoque = nullptr);
    // Locks every stock row of the company until the caller's transaction ends, so that no
    // other workstation moves its stock while a stock count is being closed; a database
    // error reaches the caller.
    void TravaEstoqueEmpresa(int iEmpresa);

    // --- stock-wide operations and turnover ---------------------------------------------------
    bool ZerarTodoEstoqueEmpresaCorrente(int iEmpresa);
    // The companies other than the one given that have stock rows: the sources of prices a
    // new company's initial stock may take (id and trade name, by id).
    QList<QPair<int, QString>> EmpresasComEstoque(int iEmpresaExcluida);
    // The selected company's first stock rows: one per product the source company stocks,
    // with its prices, sector, sub-sector and active flag, and zero stock. True when written
    // (the screen then tells kEstoqueGerado); false, with nothing written, when the company
    // has stock rows already (the screen warns kEstoqueJaIniciado). All rows or none are
    // written; a database error reaches the caller.
    bool GerarEstoqueInicialEmpresa(int iEmpresaOrigem);
    static const QString kEstoqueGerado;
    static const QString kEstoqueJaIniciado;
    // The quantity and cost that entered (validated entry notas) or left (validated sales) in
    // the period, for the condition given; false when no row came back or on error.
    bool GiroEntradaProduto_NotaFiscal(const QDate &pDtInicio, const QDate &pDtFim,
                                       const QString &pSqlComp, double &dQtd,
                                       double &dValorCusto);
    bool GiroSaidaProduto_Cupom(const QDate &pDtInicio, const QDate &pDtFim,
                                const QString &pSqlComp, double &dQtd, double &dValorCusto,
                                double &dValorLiquido);

    // --- stock rows, stock counts and consignment balance -------------------------------------
    // A product's stock in a company (0 without a stock row); the row stays in
    // DMServer->sdsEtoque.
    double SelecionaEstoqueProdutoEmpresa(int iCodigo, int iEmpresa);
    bool SelecionaProdutoEstoque(int iCodigo, int iEmpresa); // cdsProdutoEstoque
    // What the company's sellers still hold of a product in consignment.
    double SelecionaEstoqueProdutoEmpresaConsignado(int iCodigo, int iEmpresa);
    bool SelecionaBalancoItem(int pNumero); // cdsBalancoItemRel
    int SelecionaBalancoItemCont(int pNumero);
    bool LocalizaProdutoAjusteEstoque(int iID_Empresa); // cdsProdutoAjustaEstoque
    bool ExcluirRegBalancoItem(int iCodigo, int iIDBalanco);

    // --- inventory and stock-day types ---------------------------------------------------------
    bool SelecionaInventarioEmpresa(int iID_Empresa);
    bool SelecionaInventarioItensID(int iID_Inventario, int iID_Empresa);
    bool SelecionaInventario_ItensPorID(int iID_Item, int iID_Inventario, int iID_Empresa);
    // Left open in DMClient2->sds_Exec_2Camadas; true when the product is in the inventory
    // already.
    bool SelecionaInventarioItensID_Produto(int iID_Inventario, int iID_Empresa, int iID_produto);
    bool ConsInventarioItensID(int iID_Inventario, int iID_Empresa);
    bool ExcluirRegItensInventario(int iIDInventario, int iIDEmpresa);
    bool SelecionaTipoLanctoEstoqueDia(const QString &sWhere, const QString &sOrder);

    // --- prices, tax situation and reference rows of the catalogue ----------------------------
    // The purchase and cost prices (and the ICMS base reduction and entry tax situation) an
    // entry invoice brings to a product and its stock rows: the selected company's only when
    // prices are kept per company. False, with the error shown, on a database error.
    bool AlteraPrecoProduto(int iCodigo, double fPrCompra, double fRateio,
                            double fRedBaseCalcICMS, const QString &sCST, const QString &sCFOP);
    bool Altera_CST_Produto(int iCodigo, const QString &sCST);
    bool Altera_CST_DosProdutos(const QString &sCST);
    int ContarSubSetorProduto(int iSetor);
    // A unit named by an imported invoice; the new row's key, 0 when it could not be saved.
    int InserirNovaUnidadeMedida(const QString &sUnidade);
    // An NCM code named by an imported invoice, to be checked by the user; a database error
    // reaches the caller.
    void InserirNovoNCM(const QString &pNCM);
    // Stores the supplier's barcode in a product (its own id, zero-padded to six digits, when
    // the barcode is blank); false on any failure, with no message.
    bool AtualizarEANKorvaProduto_RefFabricante(const QString &sEAN, int iID);
    bool RemoverRateioProduto(int iIDNotaFiscal);

    // --- calculated fields ----------------------------------------------------------------------
    void cdsBalancoCalcFields(ClientDataSet &DataSet);
    void cdsBalancoItemRelCalcFields(ClientDataSet &DataSet);
    void cdsProdutoAjustaEstoqueCalcFields(ClientDataSet &DataSet);
    void cdsTipoEstoqueDiaCalcFields(ClientDataSet &DataSet);

    // --- datasets -----------------------------------------------------------------------------
    ClientDataSet *cdsProdutoEstoque = nullptr;
    ClientDataSet *cdsEstoque__ = nullptr;
    ClientDataSet *cdsProdutoAjustaEstoque = nullptr;
    ClientDataSet *cdsBalanco = nullptr;
    ClientDataSet *cdsBalancoItem = nullptr;
    ClientDataSet *cdsBalancoItemRel = nullptr;
    ClientDataSet *cdsInventario = nullptr;
    ClientDataSet *cdsInventario_Itens = nullptr;
    ClientDataSet *cdsConsInventarioItens = nullptr;
    ClientDataSet *cdsTipoEstoqueDia = nullptr;

    // The select list and joins of the inventory items query; conditions follow "where 1=1".
    static const char *const kConsInventarioItensSelect;
};

// The abbreviation of a new unit of measure: the first three characters of a name of three or
// more; a shorter name in upper case without accents, right-aligned and filled with Z ("UN"
// gives "ZUN", "" gives "ZZZ").
QString AbreviaturaUnidadeMedida(const QString &sUnidade);

// The stock module made at start (looked up by its name once per module).
StockData &stockData();
