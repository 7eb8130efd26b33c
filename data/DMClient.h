#pragma once

#include "data/ClientSession.h"
#include "data/DataModule.h"
#include "data/PostingAccounts.h"
#include "data/ReferenceLookups.h"
#include "platform/data/FirebirdConnect.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <functional>
#include <memory>

class SqlConnection;
class UpgradeServices;

// The main client data module: the datasets of the core business tables, the scratch
// datasets, and the services every screen uses to reach the database outside the datasets.
// What nearly every screen asks of it (company, user, statements, audit, general settings) is
// its ClientSession part; the reference tables every area looks up are its ReferenceLookups
// part, and the fixed accounts of the automatic postings its PostingAccounts part.
class TDMClient : public DataModule,
                  public ClientSession,
                  public ReferenceLookups,
                  public PostingAccounts
{
    Q_OBJECT
public:
    explicit TDMClient(QObject *parent = nullptr);
    ~TDMClient() override;

    void DataModuleCreate();

    // --- state ------------------------------------------------------------------------------
    int iFormaPagtoSelecionada = 0;
    // (bVisao_Comercial is the session's)
    QDate dtDataEvento_Global;
    bool bConexaoRemota_Usar = false;

    // --- own SQL datasets on the main connection -----------------------------------------
    // The value-query dataset sds_Con_2Camadas is the session's.
    SqlDataSet *sds_Exec_2Camadas = nullptr; // statements
    SqlDataSet *sds_Exec_GenID = nullptr;    // generator statements
    ClientDataSet *sqlProdutoKorva = nullptr; // products by manufacturer reference

    // --- statements, existence, generators, audit --------------------------------------------
    bool ExecutaSQL(const QString &pTextoSQL) override;
    bool ExecutaSQL_Exception(const QString &pTextoSQL) override;
    bool ExecutaSQLLog(int pID_Usuario, const QString &pAcao, const QString &pCamposAlterados,
                       const QDateTime &pDataHora, const QString &pTabela) override;
    int Obter_ID_GenId(const QString &sGenerator) override;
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

    SqlConnection *connection() const override;
    // A general setting of the selected company, from the settings row the module holds open
    // (opened on that company's row when nothing opened it yet); empty when missing.
    QString generalSetting(const QString &field);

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
    bool SelecionaConfig_Gerais_Empresa(int iID_Empresa) override;

    // --- companies, settings and version ------------------------------------------------------
    bool SelecionaEmpresa(int iID_Empresa) override;        // cdsEmpresa
    bool SelecionaEmpresa_DadosResumo(int iID_Empresa);     // cdsEmpresaConsulta
    bool SelecionaEmpresa_SDS(int iID_Empresa);             // DMServer->sdsEmpresaCompleta, with the city
    // Whether the placeholder company exists (its row left in cdsEmpresa).
    bool EmpresaPadrao();
    bool Selecionar_Config_NFe(const QString &sWhere);     // cdsNFE_Configuracao
    bool Selecionar_Config_NFe_SDS(const QString &sWhere); // DMServer->sdsNFE_Configuracao
    bool SelecionaVersaoDB(const QString &sModulo, const QString &sVersao);

    // --- the chart-of-accounts ids the general settings fix for automatic postings -----------
    // Each answers its account id; when the settings fix none it tells the user and ends the
    // calling action silently, so the caller never posts to account 0.
    int RetornaIDFixoPlanoConta_Cheque_Dev_Pagto() override;
    int RetornaIDFixoPlanoConta_Conta_Pagar() override;
    int RetornaIDFixoPlanoConta_Conta_Receber() override;
    int RetornaIDFixoPlanoConta_Venda_A_Prazo() override;
    int RetornaIDFixoPlanoConta_Venda_A_Vista() override;
    int RetornaIDFixoPlanoConta_OS() override;

    // --- this machine and the maker's vendor database ----------------------------------------
    // This machine's external address; "ERRO_IP" when it cannot be had.
    QString Pega_IP_Externo_Obj();
    // The host of the remote database server of the installation with that CNPJ: a host name
    // or IP address as the vendor table gives it, else empty (also when none or on error).
    QString LocalizaClientes_KORVA_Get_Host(const QString &sCNPJ);
    // The first column (the key) of the vendor municipality with that IBGE code; 0 when none.
    int LocalizaMunicipioPorCodIBGE(int iCodigo);
    // cdsClientes_KORVA; the condition's :pa0, :pa1, ... take the values given.
    bool LocalizaClientes_KORVA(const QString &sWhere, const QVariantList &params = {});

    // --- queries the services below build on -------------------------------------------------
    bool SelecionaEmpresasProdutoEstoque();

    // --- price primitives (the stock postings are the stock module's) -----------------------
    bool AlteraPrecoProduto(int iCodigo, double fPrCompra, double fRateio,
                            double fRedBaseCalcICMS, const QString &sCST, const QString &sCFOP);
    bool Altera_CST_Produto(int iCodigo, const QString &sCST);
    bool Altera_CST_DosProdutos(const QString &sCST);
    bool Aplica_Data_Ultima_Entrada_Estoque(int iID_Empresa, int iID_Produto,
                                            const QDate &dtNota);
    int ContarSubSetorProduto(int iSetor);

    // --- the full-row product search (the registry's other searches are the products module's) -
    // Product searches: the full product row (catalogue data, the company stock row's prices,
    // sector, stock and active flag, supplier, tax rate, NCM, brand and sector) for the
    // caller's condition, one row per company stock row (and per supplier link where the
    // supplier is joined); no company or active-product condition of their own.
    // The condition may use bound values (:pa0, ...) given in params.
    bool LocalizaProdutoEmpresa(const QString &pSqlCompl,
                                const QVariantList &params = {});      // cdsConsProduto
    bool LocalizaProdutoEmpresaComFornecedor(const QString &pSqlCompl); // products with suppliers
    bool LocalizaProdutoEmpresa_SDS(const QString &pSqlCompl,
                                    const QVariantList &params = {}); // DMServer->sdsConsProduto
    bool LocalizaProdutoEmpresaSemFornec_SDS(const QString &pSqlCompl);

    // --- reference rows of the XML import, apportionment -------------------------------------
    // A unit named by an imported invoice; the new row's key, 0 when it could not be saved.
    int InserirNovaUnidadeMedida(const QString &sUnidade);
    // An NCM code named by an imported invoice, to be checked by the user; a database error
    // reaches the caller.
    void InserirNovoNCM(const QString &pNCM);
    // Stores the supplier's barcode in a product (its own id, zero-padded to six digits, when
    // the barcode is blank); false on any failure, with no message.
    bool AtualizarEANKorvaProduto_RefFabricante(const QString &sEAN, int iID);
    bool SetarItemComoRomanio_Completo(int iID, int iCod_Prod, int iNumNota,
                                       const QString &sStatus);
    bool RemoverRateioProduto(int iIDNotaFiscal);

    // --- totals -----------------------------------------------------------------------------
    bool SomatorioPeriodoCupom(const QString &pSqlCompl, const QDate &pDtInicio,
                               const QDate &pDtFim);

    // --- small updates ---------------------------------------------------------------------------
    bool Fitro_TipoPagamento_IDs(const QString &iIDs_lista) override;
    bool Fitro_TipoPagamento_Todos() override;

    // --- states and NCM codes ---------------------------------------------------------------------
    // The two-letter abbreviation of a state by its code; empty when there is none or on error.
    QString Retorna_UF_do_Codigo(int iCodigo) override;
    // The NCM code of an NCM row by its key (the code itself, not its description); empty when
    // the row is missing. A database error reaches the caller.
    QString Pega_NCM_Descricao(int pIDNCM);

    // === parties and copies, report sums, seller consignment and the
    // === renegotiation of receivables ==========================================================
    // --- municipalities and states -------------------------------------------------------------
    // These three let a database error reach the caller.
    void SelecionaMuncipio(int iID) override;
    void SelecionaMuncipioCDS(const QString &pSqlCompl) override;
    void SelecionaMuncipio_SDS(int iID) override;
    // The municipality's id, 0 when none. The same name is found in several states: with a
    // state given, only that state's municipality answers.
    int SelecionaMunicipioLocal(const QString &sNome, const QString &sUF = QString()) override;
    int SelecionaMunicipioIBGELocal(int iCodigo) override;  // by IBGE code, 0 when none
    int Retorna_Codigo_da_UF(const QString &sUF) override;  // 0 when none
    QString Retorna_Estado_do_Codigo(int iCodigo) override; // the state's name, empty when none

    // --- payment forms ---------------------------------------------------------------------------
    // Payment forms of the selected company and payment-form groups; a database error reaches
    // the caller.
    void SelectFormaPagamento(const QString &pSqlCompl) override;
    void SelectFormaPagamentoID(int iID) override;
    void SelectFormaPagamento_Grupo(const QString &pSqlCompl) override;

    // === end of parties, report sums, consignment and renegotiation ==================

    // --- removals of a parent's dependents (sale, service order) ------------------------------
    // Each removes its rows and writes one audit row ("D") per row removed, in one transaction
    // that joins the caller's: a caller that opens one around a whole cascade (reopening a sale)
    // gets all of it or none. Database errors are shown under the method's title; the result
    // is then false. Sale rows are those of the selected company.
    bool ExcluirRegCupomAReceber(int iIDCupom, int iIDUsuario);
    bool ExcluirRegOSAReceber(int iIDOS, int iIDUsuario);
    bool ExcluirRegCupomCheques(int iIDCupom, int iIDUsuario);
    bool ExcluirRegOSCheques(int iIDOS, int iIDUsuario);
    bool ExcluirRegCupomPagamentos(int iIDCupom, int iIDUsuario);
    bool ExcluirRegOSPagamentos(int iIDOS, int iIDUsuario);

    // === product registry ========================================================================
    // The statement routines with values bound to :pa0, :pa1, ... in order, for statements whose
    // values come from a screen's edits.
    bool ExecutaSQL(const QString &pTextoSQL, const QVariantList &params) override;
    bool ExecutaSQL_Exception(const QString &pTextoSQL, const QVariantList &params) override;
    // === end of product registry =================================================================

    // === sale items: one tax column of a line rewritten =========================================
    // === end of sale items =======================================================================

    // === sale and nota items: tax columns rewritten (the rewrites: sales and invoicing) ==========
    // The statement routine of every rewrite of sale and nota lines: runs the statement with
    // its values bound under the wait cursor; a database error is shown under the title.
    bool ExecutaReajuste(const QString &pSql, const QVariantList &params, const QString &pTitulo);
    // === end of sale and nota items ===============================================================

    // --- calculated fields --------------------------------------------------------------------
    void cdsCFOPCalcFields(ClientDataSet &DataSet);
    void cdsLogCalcFields(ClientDataSet &DataSet);
    void cdsProdutoCalcFields(ClientDataSet &DataSet);
    void cdsTipoPagamentoCalcFields(ClientDataSet &DataSet);

    // --- access registries and the audit log ---------------------------------------------------
    // The companies a user may work in, into cdsUsuario_Empresas.
    bool LocalizaEmpresas_Usuario(int iIDUsuario);
    // The audit rows of a period (from 00:00:00 of the start to 23:59:59 of the end), newest
    // first, narrowed by a condition that begins with " and" (values in it already quoted).
    bool LogPeriodo(const QString &pSqlCompl, const QDate &pDtFim, const QDate &pDtInicio);

    // --- the maker's services: remote server, versions, reference tables -----------------------
    // Applies the SERVIDOR_REMOTO options of the connection file (its defaults written when
    // missing): publishes this workstation's external address under the installation's CNPJ
    // and/or points the main connection at the server the maker's table names for it. False
    // only when the remote option is on and the Internet cannot be reached.
    bool Tratar_Conexao_Remota();
    // A statement on the maker's database (values bound to :pa0, :pa1, ...); false after
    // showing "Erro SQL \"Script MySql\"" when it fails.
    bool ExecutaSQLMySql(const QString &pTextoSQL, const QVariantList &params = {});
    // Queries of the maker's reference tables, false on any error without a message:
    // tax-burden rows into cdsFisco_IBPT_KORVA_Web; the rows, version and key of the first
    // version group; municipalities into DMServer->sdsMunicipio_KORVA_Web (also the text
    // cdsMunicipio_KORVA_Web reads); NCM codes into DMServer->sdsAuxiliarMySql.
    bool Pesquisa_WebKorva_IBPT(const QString &sWhere);
    bool Pesquisa_WebKorva_IBPT_Estatistica(const QString &sWhere, QString &sVersao,
                                            int &iQtdRegistros, QString &sChave);
    // The conditions' :pa0, :pa1, ... take the values given: typed text is bound, never quoted
    // into the maker's statements.
    bool Pesquisa_WebKorva_Municipios(const QString &sWhere, const QVariantList &params = {});
    bool Pesquisa_WebKorva_NCM(const QString &sWhere, const QVariantList &params = {});

    // Versions are texts of dot-separated numbers, compared part by part (2.1 is newer than
    // 2.0.0.5). Runs the schema upgrade and marks the current row of cdsVersao as done; on
    // failure tells the user and ends the calling step silently.
    void VerificaNecessidadeReestrutura();
    // Records a version row when the module has none of that version (the calling step ends
    // silently, after a message, when it cannot be written).
    void SalvarVersaoAtual(const QString &sModulo, const QString &sVersao,
                           const QString &sRodarReestrutura);
    // Whether the maker's ATUALIZA_KORVA has a version of the module newer than the one given;
    // false when the maker's database cannot answer.
    bool VerificaVersao(const QString &sModulo, const QString &sVersaoAtual);
    // The maker's restructure flag of exactly that version; "N" when none or on error.
    void VerificaVersaoReestrutura(const QString &sModulo, const QString &sVersaoAtual,
                                   QString &sExecutarReestrutura);
    // Whether VERSAO holds the local version (VersaoLocal.ini) of its module, or a later one.
    bool VerificaVersaoSalvaDB();
    // Opens the update window when the maker has a newer version than VersaoLocal.ini names
    // (false then); false without Internet; true when the program is current.
    bool VerificaNovaVersaoKORVA();
    // The SHA-256 (hexadecimal) that the maker's ATUALIZA_KORVA gives for the archive of a
    // version; empty when the row, the column or the value is missing or cannot be read.
    QString updateArchiveHash(const QString &sModulo, const QString &sVersao);
    // Opens the program update window; filled by the window's own file.
    static inline std::function<void()> openUpdateWindow;

    // One row of the IBPT tax-burden table into FISCO_IBPT (DESCRICAO cut to 250 characters,
    // DATA_ALT today), then the local NCM code of its ID ("0000.00.00") linked to it when a
    // row with that ID exists. Failures are shown; true when the row is in the table (it went
    // in, or was there already) and the link did not fail.
    bool Insert_IBPT_Local(int ID, int EX, int TABELA, double ALIQ_NACIONAL, double ALIQ_IMPORTADO,
                           double NACIONAL_FEDERAL, double IMPORTADO_FEDERAL, double ESTADUAL,
                           double MUNICIPAL, const QString &DESCRICAO, const QString &VERSAO,
                           const QString &CHAVE);

    // --- datasets: access, audit, versions ---------------------------------------------------
    ClientDataSet *cdsPerfil = nullptr;
    ClientDataSet *cdsPerfil_Permissao = nullptr;
    ClientDataSet *cdsUsuario = nullptr;
    ClientDataSet *cdsUsuario_Empresas = nullptr;
    ClientDataSet *cdsLog = nullptr;
    ClientDataSet *cdsVersao = nullptr;
    // company and settings
    // (cdsEmpresa and cdsConfiguracoesGerais are the session's)
    ClientDataSet *cdsEmpresaConsulta = nullptr;
    ClientDataSet *cdsNFE_Configuracao = nullptr;
    // tax tables and fiscal printers (places, units, payment tables and the product row are
    // the reference look-ups')
    ClientDataSet *cdsICMS = nullptr;
    ClientDataSet *cdsCFOP = nullptr;
    ClientDataSet *cdsCFOP_CST_IPI = nullptr;
    ClientDataSet *cdsECF = nullptr;
    ClientDataSet *cdsFisco_IBPT = nullptr;
    // the maker's database
    ClientDataSet *cdsFisco_IBPT_KORVA_Web = nullptr;
    ClientDataSet *cdsMunicipio_KORVA_Web = nullptr;
    ClientDataSet *cdsClientes_KORVA = nullptr;
    ClientDataSet *cdsAuxiliarMySql = nullptr;
    // search sets of the lookup dialogs and scratch datasets
    ClientDataSet *cdsConsProduto = nullptr;
    // (cdsExecSQL__ is the session's)
    ClientDataSet *cdsAuxCarne = nullptr;

    // --- datasets: products and purchasing (the product row is the reference look-ups') ----
    ClientDataSet *cdsProduto_ncm_sh = nullptr;

protected:
    // Runs a statement on the statement dataset; the number of rows it touched.
    int execStatement(const QString &sql, const QVariantList &params = {});
    int execStatement(const QString &sql, const SqlParams &params);
    // Reopens the value-query dataset with a text.
    void openValueQuery(const QString &sql, const QVariantList &params = {});
    // The account id a general setting fixes, or the user told and the action ended.
    int fixedAccount(const char *column, const char *area);

private:
    void declareAccessAndPeople();
    void declareProductsAndStock();
    void bindMembers();
    void wireCalcFields();

    std::unique_ptr<ClientDataSet> m_valueQuery, m_produtoKorva;
    std::unique_ptr<SqlDataSet> m_conDataSet, m_execDataSet, m_genIdDataSet, m_produtoKorvaDataSet;
    std::unique_ptr<UpgradeServices> m_upgradeServices;
};

extern TDMClient *DMClient;

// The abbreviation of a new unit of measure: the first three characters of a name of three or
// more; a shorter name in upper case without accents, right-aligned and filled with Z ("UN"
// gives "ZUN", "" gives "ZZZ").
QString AbreviaturaUnidadeMedida(const QString &sUnidade);
