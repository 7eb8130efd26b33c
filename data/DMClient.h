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

    // --- queries the services below build on -------------------------------------------------
    bool SelecionaEmpresasProdutoEstoque();

    // --- the date of a product's last entry (prices, stock postings: the stock module's) ------
    bool Aplica_Data_Ultima_Entrada_Estoque(int iID_Empresa, int iID_Produto,
                                            const QDate &dtNota);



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
    void cdsLogCalcFields(ClientDataSet &DataSet);
    void cdsProdutoCalcFields(ClientDataSet &DataSet);
    void cdsTipoPagamentoCalcFields(ClientDataSet &DataSet);

    // --- access registries and the audit log ---------------------------------------------------
    // The companies a user may work in, into cdsUsuario_Empresas.
    bool LocalizaEmpresas_Usuario(int iIDUsuario);
    // The audit rows of a period (from 00:00:00 of the start to 23:59:59 of the end), newest
    // first, narrowed by a condition that begins with " and" (values in it already quoted).
    bool LogPeriodo(const QString &pSqlCompl, const QDate &pDtFim, const QDate &pDtInicio);

    // --- the maker's database: the remote server and statements --------------------------------
    // Applies the SERVIDOR_REMOTO options of the connection file (its defaults written when
    // missing): publishes this workstation's external address under the installation's CNPJ
    // and/or points the main connection at the server the maker's table names for it. False
    // only when the remote option is on and the Internet cannot be reached.
    bool Tratar_Conexao_Remota();
    // A statement on the maker's database (values bound to :pa0, :pa1, ...); false after
    // showing "Erro SQL \"Script MySql\"" when it fails.
    bool ExecutaSQLMySql(const QString &pTextoSQL, const QVariantList &params = {});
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
    // fiscal printers (places, units, payment tables and the product row are the reference
    // look-ups')
    ClientDataSet *cdsECF = nullptr;
    ClientDataSet *cdsAuxCarne = nullptr;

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
