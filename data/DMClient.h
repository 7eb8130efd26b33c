#pragma once

#include "data/DataModule.h"
#include "platform/data/FirebirdConnect.h"

#include <QDate>
#include <QDateTime>
#include <memory>

class SqlConnection;
class UpgradeServices;

// The main client data module: the datasets of the core business tables, the scratch
// datasets, and the services every screen uses to reach the database outside the datasets.
class TDMClient : public DataModule
{
    Q_OBJECT
public:
    explicit TDMClient(QObject *parent = nullptr);
    ~TDMClient() override;

    void DataModuleCreate();

    // --- state ------------------------------------------------------------------------------
    int idEmpresa_DM = 0;
    int IDUsuario = 0;
    QString NomeUsuario;
    int iFormaPagtoSelecionada = 0;
    bool bVisao_Comercial = false;
    QDate dtDataEvento_Global;
    bool bConexaoRemota_Usar = false;

    // --- own SQL datasets on the main connection -----------------------------------------
    // Value queries: a method opens it with its text and reads (or leaves for its caller to
    // read) the columns of the first row.
    ClientDataSet *sds_Con_2Camadas = nullptr;
    SqlDataSet *sds_Exec_2Camadas = nullptr; // statements
    SqlDataSet *sds_Exec_GenID = nullptr;    // generator statements
    SqlDataSet *sqlProdutoKorva = nullptr;   // products by manufacturer reference

    // --- statements, existence, generators, audit --------------------------------------------
    bool ExecutaSQL(const QString &pTextoSQL);
    bool ExecutaSQL_Exception(const QString &pTextoSQL);
    bool ExecutaSQLLog(int pID_Usuario, const QString &pAcao, const QString &pCamposAlterados,
                       const QDateTime &pDataHora, const QString &pTabela);
    int Obter_ID_GenId(const QString &sGenerator);
    int MaxIDProduto();
    bool ExisteEstoqueProduto(int iCodigo, int iEmpresa);
    bool Verificar_Registro_Existe(const QString &sTextoSQL);

    // New-record handler: the key from the table's generator into the first field, and the
    // selected company into ID_EMPRESA.
    void GetID(ClientDataSet &dataSet);
    // Save-error handler: reports the refused row.
    void GetError(ClientDataSet &dataSet, const DatabaseError &error, UpdateKind kind,
                  ReconcileAction &action);
    // The application's exception handler.
    void ManipulaExcecoes(const std::exception &e);

    SqlConnection *connection() const;

    // --- start-up: the connection test, companies and their general settings ----------------
    // Reconnects the main connection and runs a test query; false on any error (no message:
    // connectionFault and connectionFaultText tell what went wrong).
    bool VerificarConexao();
    FirebirdConnect::Fault connectionFault = FirebirdConnect::Fault::Other;
    QString connectionFaultText;
    // Whether a company other than the placeholder "EMPRESA PADRÃO" exists.
    bool VerificaEmpresasExistentes();
    int Quantidade_Empresa_Cadastradas_SDS();
    // The key of the first company row (the only one when a single company exists); 0 none.
    int ID_Empresa_Unica_SDS();
    // Opens DMServer->sdsEmpresaConsulta with the company's short row.
    bool SelecionaEmpresa_DadosResumo_SDS(int iID_Empresa);
    // Open cdsEmpresaConsulta with every company, or with those linked to a user.
    bool SelecionaEmpresaConsulta();
    bool SelecionaEmpresaConsultaPorUsuario(int iID_Usuario);
    // Opens cdsConfiguracoesGerais with the company's general settings row.
    bool SelecionaConfig_Gerais_Empresa(int iID_Empresa);

    // --- queries the services below build on -------------------------------------------------
    bool SelecionaEmpresasProdutoEstoque();
    bool SelecionaCupomItemID_Cupom(int iIDCupom);
    bool LocalizaProdutoEmpresa(const QString &pSqlCompl);
    bool RelNotaFiscal(const QDate &pDtInicio, const QDate &pDtFim, const QString &pSqlCompl,
                       const QString &pTipoOperacao, bool bUsarData);

    // --- stock and price primitives ---------------------------------------------------------
    // Moves the stock of a product in a company by a signed quantity, computed by the server.
    // False when the statement failed or the company has no stock row for the product.
    bool AlteraEstoque(int iCodigo, int iEmpresa, double fQuantidade, const QString &sSinal);
    // Overwrites the stock with a count; false as above.
    bool AjustaEstoque(int iCodigo, int iEmpresa, double fQuantidade);
    // The selected company's first stock: one row per product that the source company stocks,
    // quantities zero, prices, sectors and activity copied from the source. Refused with a
    // message when the selected company has stock rows already; all rows or none are written.
    void GerarEstoqueInicialEmpresa(int iEmpresaOrigem);
    // Companies other than the given one that have stock rows (key and trade name), by key:
    // the possible sources of a first stock.
    QList<QPair<int, QString>> EmpresasComEstoque(int iEmpresaExcluida);
    bool CriarEstoqueProduto(int iCodigo, int iEmpresa, double nVlCompra, double nVLCusto,
                             double nVLVenda, double nVL_Viagem, int idSetor, int idSubSetor,
                             const QString &sAtivo, const QString &sMostrar_app);
    bool CriarEstoqueProdutoTodasEmpresa(int iCodigo, double nVlCompra, double nVLCusto,
                                         double nVLVenda, double nVL_Viagem, int idSetor,
                                         int idSubSetor, const QString &sAtivo,
                                         const QString &sMostrar_app);
    bool AlteraPrecoProduto(int iCodigo, double fPrCompra, double fRateio,
                            double fRedBaseCalcICMS, const QString &sCST, const QString &sCFOP);
    bool Altera_CST_Produto(int iCodigo, const QString &sCST);
    bool Altera_CST_DosProdutos(const QString &sCST);
    bool Aplica_Data_Ultima_Entrada_Estoque(int iID_Empresa, int iID_Produto,
                                            const QDate &dtNota);
    int ContarSubSetorProduto(int iSetor);

    // --- totals -----------------------------------------------------------------------------
    bool SomatorioPeriodoCupom(const QString &pSqlCompl, const QDate &pDtInicio,
                               const QDate &pDtFim);
    double TotalItensNotaFiscal(int iID_NotaFiscal);
    bool TotalItensNotaFiscal_Qtd_ValorProdutos(int iID_NotaFiscal, double &dQtd,
                                                double &dTotalProduto);
    double SomaTotalTrocaDevolucoes(int nID_Orcamento, const QDate &dData_NF);

    // --- upserts and small updates ----------------------------------------------------------
    void AlteraInsereClienteEmpresa(int nIDCliente, int nIDEmpresa);
    void AlterarInserirVendedor(int nIDVendedor, int nIDEmpresa);
    bool AlteraPrecoCustoNotaFiscal(int nIDNota);
    bool AlteraNCMProduto(const QString &idNCM, int pID, int pIDNotaFiscal);
    bool AlteraValorRateio(double ValorRateio, double ValorCustoAtual, int pID, int pIDNF,
                           int pIDPRoduto);
    bool AtualizarPrCustoCupom(int iID_Cupom, int iID_Empresa, int iID_Produto, double dPrCusto);
    bool ExpedirItemCupom(int iID_Cupom, int iID_Empresa, int iID_Produto, double nQtde);
    bool FecharExpedicaoCupom(int iID_Cupom, int iID_Empresa);
    bool AlteraStatusConsignadoVendido(int iConsignado, int iConsignadoItem, int iIDCupom,
                                       int iIDNotaFiscal);
    bool AtualizarMultaJurosDescontoPagamentoCheque_Devolvido(int pID_Receber, int iQtdPagto,
                                                               double dMulta, double dJuros,
                                                               double dDesconto, double dPago,
                                                               const QDate &dtDataPagto);
    void AcertarPrCustoCupom(int iID_Cupom, int iID_Empresa);
    bool Fitro_TipoPagamento_IDs(const QString &iIDs_lista);
    bool Fitro_TipoPagamento_Todos();

    // --- states and NCM codes ---------------------------------------------------------------------
    // The two-letter abbreviation of a state by its code; empty when there is none or on error.
    QString Retorna_UF_do_Codigo(int iCodigo);
    // The NCM code of an NCM row by its key (the code itself, not its description); empty when
    // the row is missing. A database error reaches the caller.
    QString Pega_NCM_Descricao(int pIDNCM);

    // --- calculated fields --------------------------------------------------------------------
    void cdsBalancoCalcFields(ClientDataSet &DataSet);
    void cdsBalancoItemRelCalcFields(ClientDataSet &DataSet);
    void cdsCFOPCalcFields(ClientDataSet &DataSet);
    void cdsCheque_ExternoCalcFields(ClientDataSet &DataSet);
    void cdsCheque_Externo_DevolvidoCalcFields(ClientDataSet &DataSet);
    void cdsClienteCalcFields(ClientDataSet &DataSet);
    void cdsConsClienteCalcFields(ClientDataSet &DataSet);
    void cdsFornecedorCalcFields(ClientDataSet &DataSet);
    void cdsCupomItemRelCalcFields(ClientDataSet &DataSet);
    void cdsCupomRelCalcFields(ClientDataSet &DataSet);
    void cdsLogCalcFields(ClientDataSet &DataSet);
    void cdsNotaFiscalRelCalcFields(ClientDataSet &DataSet);
    void cdsNotaFiscalRel_ResumidoCalcFields(ClientDataSet &DataSet);
    void cdsNotaFiscalItemRelCalcFields(ClientDataSet &DataSet);
    void cdsPedidoItemRelCalcFields(ClientDataSet &DataSet);
    void cdsPedidoRelCalcFields(ClientDataSet &DataSet);
    void cdsPEDIDO_COMPRACalcFields(ClientDataSet &DataSet);
    void cdsPedido_Compra_ItemCalcFields(ClientDataSet &DataSet);
    void cdsPEDIDO_COMPRA_PREV_FATCalcFields(ClientDataSet &DataSet);
    void cdsProdutoAjustaEstoqueCalcFields(ClientDataSet &DataSet);
    void cdsProdutoCalcFields(ClientDataSet &DataSet);
    void cdsProdutoConsResumoCalcFields(ClientDataSet &DataSet);
    void cdsTipoPagamentoCalcFields(ClientDataSet &DataSet);
    void cdsVendedorConsignadoCalcFields(ClientDataSet &DataSet);

    // --- access registries and the audit log ---------------------------------------------------
    // The companies a user may work in, into cdsUsuario_Empresas.
    bool LocalizaEmpresas_Usuario(int iIDUsuario);
    // The audit rows of a period (from 00:01:01 of the start to 23:59:59 of the end), newest
    // first, narrowed by a condition that begins with " and" (values in it already quoted).
    bool LogPeriodo(const QString &pSqlCompl, const QDate &pDtFim, const QDate &pDtInicio);

    // --- datasets: access, audit, versions ---------------------------------------------------
    ClientDataSet *cdsPerfil = nullptr;
    ClientDataSet *cdsPerfil_Permissao = nullptr;
    ClientDataSet *cdsUsuario = nullptr;
    ClientDataSet *cdsUsuario_Empresas = nullptr;
    ClientDataSet *cdsLog = nullptr;
    ClientDataSet *cdsVersao = nullptr;
    // company and settings
    ClientDataSet *cdsEmpresa = nullptr;
    ClientDataSet *cdsEmpresaConsulta = nullptr;
    ClientDataSet *cdsConfiguracoesGerais = nullptr;
    ClientDataSet *cdsNFE_Configuracao = nullptr;
    // people
    ClientDataSet *cdsCliente = nullptr;
    ClientDataSet *cdsClienteLookup = nullptr;
    ClientDataSet *cdsClienteTipo = nullptr;
    ClientDataSet *cdsFornecedor = nullptr;
    ClientDataSet *cdsFornecedorTipo = nullptr;
    ClientDataSet *cdsVendedor = nullptr;
    ClientDataSet *cdsTransportadora = nullptr;
    // places, tax and payment tables
    ClientDataSet *cdsMunicipio = nullptr;
    ClientDataSet *cdsMunicipoLookup = nullptr;
    ClientDataSet *cdsMunicipiosSQL = nullptr;
    ClientDataSet *cdsPAIS = nullptr;
    ClientDataSet *cdsICMS = nullptr;
    ClientDataSet *cdsCFOP = nullptr;
    ClientDataSet *cdsCFOP_CST_IPI = nullptr;
    ClientDataSet *cdsUnidadeMedida = nullptr;
    ClientDataSet *cdsUnidadeMedida_De_para = nullptr;
    ClientDataSet *cdsECF = nullptr;
    ClientDataSet *cdsFormaPagamento = nullptr;
    ClientDataSet *cdsFormaPagamento_Grupo = nullptr;
    ClientDataSet *cdsTipoPagamento = nullptr;
    ClientDataSet *cdsFisco_IBPT = nullptr;
    // the maker's database
    ClientDataSet *cdsFisco_IBPT_KORVA_Web = nullptr;
    ClientDataSet *cdsMunicipio_KORVA_Web = nullptr;
    ClientDataSet *cdsClientes_KORVA = nullptr;
    ClientDataSet *cdsAuxiliarMySql = nullptr;
    // search sets of the lookup dialogs and scratch datasets
    ClientDataSet *cdsConsCliente = nullptr;
    ClientDataSet *cdsConsFornecedor = nullptr;
    ClientDataSet *cdsConsVendedor = nullptr;
    ClientDataSet *cdsConsProduto = nullptr;
    ClientDataSet *cdsAuxiliar__ = nullptr;
    ClientDataSet *cdsExecSQL__ = nullptr;
    ClientDataSet *cdsAuxCarne = nullptr;
    ClientDataSet *cdsItemDePara = nullptr;

    // --- datasets: products, stock and purchasing --------------------------------------------
    ClientDataSet *cdsProduto = nullptr;
    ClientDataSet *cdsProdutoSetor = nullptr;
    ClientDataSet *cdsProdutoSubSetor = nullptr;
    ClientDataSet *cdsProdutoSubSetorCons = nullptr;
    ClientDataSet *cdsProduto_SetorCad = nullptr;
    ClientDataSet *cdsProduto_Marca = nullptr;
    ClientDataSet *cdsProduto_ncm_sh = nullptr;
    ClientDataSet *cdsProdForn = nullptr;
    ClientDataSet *cdsPRODUTO_RATEIO_CUSTO = nullptr;
    ClientDataSet *cdsProdutoEstoque = nullptr;
    ClientDataSet *cdsEstoque__ = nullptr;
    ClientDataSet *cdsProdutoAjustaEstoque = nullptr;
    ClientDataSet *cdsBalanco = nullptr;
    ClientDataSet *cdsBalancoItem = nullptr;
    ClientDataSet *cdsBalancoItemRel = nullptr;
    ClientDataSet *cdsConsProdutoRes = nullptr;
    ClientDataSet *cdsProdutoConsResumo = nullptr;
    ClientDataSet *cdsPEDIDO_COMPRA = nullptr;
    ClientDataSet *cdsPedido_Compra_Item = nullptr;
    ClientDataSet *cdsPedidoRel = nullptr;
    ClientDataSet *cdsPedidoItemRel = nullptr;
    ClientDataSet *cdspraca_faturamento = nullptr;
    ClientDataSet *cdsPEDIDO_COMPRA_PREV_FAT = nullptr;

    // --- datasets: sales, invoices, cheques and consignment ----------------------------------
    ClientDataSet *cdsCupomFiscal = nullptr;
    ClientDataSet *cdsCupomItem = nullptr;
    ClientDataSet *cdsCupomPagamento = nullptr;
    ClientDataSet *cdsCupomItem_Grupo = nullptr;
    ClientDataSet *cdsCupomItem_GrupoRel = nullptr;
    ClientDataSet *cdsCupomItem_GrupoSel = nullptr;
    ClientDataSet *cdsCupomRel = nullptr;
    ClientDataSet *cdsCupomItemRel = nullptr;
    ClientDataSet *cdsCupomReplicado = nullptr;
    ClientDataSet *cdsCupomItemReplicado = nullptr;
    ClientDataSet *cdsCupomFiscalCCE = nullptr;
    ClientDataSet *cdsNotaFiscal = nullptr;
    ClientDataSet *cdsNotaFiscalItem = nullptr;
    ClientDataSet *cdsNOTAFISCALPAGAMENTO = nullptr;
    ClientDataSet *cdsNotaFiscal_Item_DI = nullptr;
    ClientDataSet *cdsNF_Item_DI_Adicao = nullptr;
    ClientDataSet *cdsNotaFiscalCCE = nullptr;
    ClientDataSet *cdsNotaFiscalRel = nullptr;
    ClientDataSet *cdsNotaFiscalRel_Resumido = nullptr;
    ClientDataSet *cdsNotaFiscalItemRel = nullptr;
    ClientDataSet *cdsArquivosNFe = nullptr;
    ClientDataSet *cdsVendedorConsignado = nullptr;
    ClientDataSet *cdsVendedorConsigItem = nullptr;
    ClientDataSet *cdsVendedorConsig_Item_Cupom = nullptr;
    ClientDataSet *cdsCheque_Externo = nullptr;
    ClientDataSet *cdsCheque_Externo_Repassado = nullptr;
    ClientDataSet *cdsCheque_Externo_Devolvido = nullptr;
    ClientDataSet *cdsCheque_Externo_Dev_Pagto = nullptr;

    // The select list and joins of the invoice report, shared by its dataset's design text and
    // the invoice report query.
    static const char *const kNotaFiscalRelSelect;

protected:
    // Runs a statement on the statement dataset; the number of rows it touched.
    int execStatement(const QString &sql, const QVariantList &params = {});
    int execStatement(const QString &sql, const SqlParams &params);
    // A general setting of the selected company, from the settings row the module holds open
    // (opened on that company's row when nothing opened it yet); empty when missing.
    QString generalSetting(const QString &field);
    // Reopens the value-query dataset with a text.
    void openValueQuery(const QString &sql, const QVariantList &params = {});

private:
    void declareAccessAndPeople();
    void declareProductsAndStock();
    void declareSalesAndInvoices();
    void bindMembers();
    void wireCalcFields();
    // The operation, exchange and totals shared by the two invoice reports.
    void invoiceOperation(ClientDataSet &DataSet);
    // Writes the current row of a dataset as the row (id, company) of a table: updated when
    // it exists there, inserted otherwise.
    void copyRowToCompany(ClientDataSet *source, const char *table, const char *columns, int id,
                          int empresa, const QString &errorTitle);

    std::unique_ptr<ClientDataSet> m_valueQuery;
    std::unique_ptr<SqlDataSet> m_conDataSet, m_execDataSet, m_genIdDataSet, m_produtoKorvaDataSet;
    std::unique_ptr<UpgradeServices> m_upgradeServices;
};

extern TDMClient *DMClient;
