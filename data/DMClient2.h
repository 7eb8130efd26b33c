#pragma once

#include "data/DataModule.h"

#include <QDate>
#include <QDateTime>

class QImage;

// The second client data module: the client datasets of the finance, cash book, bank,
// quote, service-order, promotion, loyalty, romaneio, requisition, inventory and tax tables, their
// calculated fields, and the methods that query and update them.
class TDMClient2 : public DataModule
{
    Q_OBJECT
public:
    explicit TDMClient2(QObject *parent = nullptr);
    ~TDMClient2() override;

    void DataModuleCreate();

    // New-record handler: the key from the table's generator into the first field, and the
    // company selected at login into ID_EMPRESA.
    void GetID(ClientDataSet &dataSet);
    // Save-error handler: reports the refused row.
    void GetError(ClientDataSet &dataSet, const DatabaseError &error, UpdateKind kind,
                  ReconcileAction &action);

    // Runs one statement; a database error shows the SQL error and then the statement, and
    // answers false.
    bool ExecutaSQL_ExceptionDM2(const QString &pTextoSQL);
    // The same with the values of :pa0, :pa1, ... bound (copied values such as a cloned
    // chart's descriptions go in as they are).
    bool ExecutaSQL_ExceptionDM2(const QString &pTextoSQL, const QVariantList &pParametros);

    // --- registries -------------------------------------------------------------------------
    // Every row of the per-user, per-screen access table, into cdsAcessos.
    bool SelecionaFormularios();

    // === bank accounts (receivables, payables, cash book and statements: area modules) ======
    // Selectors answer whether a row came back; getters answer 0 (or a null date) when none
    // did; statements answer whether they ran. Database errors show "Erro SQL" with the
    // method's title and never reach the caller.

    // --- bank accounts (the cash book and the statements are the banking module's) ----------
    bool SelecionarContaBancaria(const QString &sSQL_Where);

    // --- chart of accounts and small lookups ----------------------------------------------
    bool SelecionaPlano_de_Contas_Crud(const QString &sWhere, const QString &sOrdem);
    int SelecionaPlano_de_Contas_Contar(const QString &sWhere);
    bool LocalizaPlanoContas(const QString &pSqlCompl);
    // The account of credit service orders; when the settings fix none the user is told and
    // the calling action ends silently.
    int RetornaIDFixoPlanoConta_OS_A_Prazo();
    bool SelecionaHistoricoCobrancaIDLanctoRec(int pID);
    // The workstation's default point of sale (number 1 of the company) into cdsPDV.
    bool SelecinaPDVPadrao();
    bool LocalizaColaboradores(const QString &sWhere);

    // A fixed moment for "now" and "today" (tests); an invalid one restores the clock.
    void setClock(const QDateTime &fixed) { m_fixedNow = fixed; }
    // "Now": the clock, or the moment setClock fixed.
    QDateTime agora() const;
    // A general setting of the selected company (its settings row opened when closed).
    QString configuracaoGeral(const char *campo) const;

private:
    QDateTime m_fixedNow;

public:

    // --- deletions and updates on behalf of the screens ---------------------------------------
    // A deletion removes its rows with one audit row ("D") each, in one transaction that joins
    // the caller's; database errors are shown under the method's title and answer false.
    bool ExcluirItemNotaRomaneio(int iID_Empresa, int iID_NotaFiscal, int iID_Item);
    // A default romaneio package for each item listed in cdsItensSemRomaneioNF.
    bool InserirRomaneioItensNFSemRomaneio(int iID_NotaFiscal, int iID_Empresa);
    bool ExcluirFotoProduto(int iID);
    // Stores the picture as JPEG bytes; a null picture stores nothing and answers false.
    bool GravarFotoProduto(int iID, const QImage &xImagem);
    bool ExcluirVinculoContaCobranca(int iID_Empresa_Cobranca, int iID_Lancamento_A_Receber,
                                     int iID_Empresa);
    bool ExcluirVinculoLancamento_Cobranca(int iID_Lancamento_A_Receber, int iID_Empresa);

    // --- the payment mix of sales ------------------------------------------------------------
    bool SelecionarCupom_ResumoPagto(const QString &sSqlCompl);

    // --- banks ------------------------------------------------------------------------------
    int PegarCodigo_BancoPeloID(int iID);
    int PegarID_BancoPeloCodigo(int iCodigo);

    // --- registries and document references --------------------------------------------------
    bool SelecionaFOTO_PRODUTO_ID(int iID);
    bool VerificaExisteItemSemRomaneioNF(int iIDNotaFiscal, int iIDEmpresa);


    // --- tax tables, SAT, side items, VIP, app and loyalty (DIFAL: the invoicing module) ----
    bool LocalizaSomenteProdutoEmpresa(const QString &pSqlCompl);
    bool SelecionaUF(const QString &sUF);
    bool SelecionaEquipamentosSat(const QString &sWhere);
    bool SelecionaProduto_Acomp(const QString &sWhere);
    bool SelecionaProduto_AcompItem(int nIDProduto);
    bool SelecionaProduto_AcompPorItem(int nIDProduto, int nIdItem);
    bool ClonarProdutoAcompItem(int iID_PRODUTO, int iID_ACOMPAN, double dPR_VENDA);
    bool SelecionaDescontoVIPID(int nIDDesconto);
    bool SelecionaDescontoVIP(const QString &sWhere);
    bool SelecionarDescontoVIP_ProdutoID(int pID_Produto);
    bool SelecionarDescontoVIPProdDescontoID(int pID_Produto, int pIDDesconto);
    bool SelecionaConfigApp_Empresa(int pID_Empresa);
    bool SelecionaEmpresaHorarios(int pID_Empresa);
    bool VerificaHorarioExistenteNoDia(int pID_Empresa, int pID_DIA);
    bool SelecionaAPP_Mensagens(int pID_Empresa);
    bool SelecionaFidelidadeEmpresa(int pID_Empresa, const QString &sWhere, const QString &sOrder);
    bool SelecionaConsFidelidadeEmpresa(int pID_Empresa, const QString &sWhere,
                                        const QString &sOrder);
    bool SelecionaFidelidadeProdutos(int pID_Fidelidade, int pID_Empresa);
    bool SelecionaClonarFidelidadeProdutos(int pID_Fidelidade, int pID_Empresa);
    bool SelecionaFidelidadeBrindes(int pID_Fidelidade, int pID_Empresa);
    bool SelecionaConsFidelidadeCupomEmpresa(int pID_Empresa, const QString &sWhere,
                                             const QString &sOrder);

    // --- romaneio packages and lots ------------------------------------------------------------
    bool SelecionaProdutoRomaneio();
    bool SelecionaProdutoRomaneioPorNF(int iID_NotaFiscal, int iID_Empresa);
    bool SelecionaProdutoRomaneioPorProduto(int iID_Produto, int iID_Empresa);
    bool SelecionaProdutoRomaneioPorID(int iID, int iID_Produto, int iID_Empresa);
    bool SelecionaProdutoRomaneioPorItemNF(int iID, int iID_NotaFiscal, int iID_Empresa);
    bool ConsProdutoRomaneioPorNF(int iID_NotaFiscal, int iID_Empresa);
    bool ConsProdutoRomaneioPorProduto(int iID_Produto, int iID_Empresa);
    bool ConsProdutoRomaneioPorProdutoSomenteSaldo(int iID_Produto, int iID_Empresa);
    bool ConsProdutoRomaneioPorProdutoTudo(int iID_Produto, int iID_Empresa);
    bool ConsProdutoRomaneioPorEndereco(int iID_Empresa, int iIDEndereco, int iIDAltura,
                                        int iIDNumero);
    double SelecionaProdutoRomaneioSomaItem(int iID_Item_Nota, int iID_Produto,
                                            int iID_NotaFiscal, int iID_Empresa);
    // The lot of the next package of a product on an invoice: the lot it already has there,
    // with the next sub-lot, or a new lot with sub-lot 1.
    void GerarLoteRomaneio(int iID_Produto, int iID_NotaFiscal, int iID_Empresa, int &iIDLote,
                           int &iIDSubLote);
    // Reserves the next lot number: the counter moves on at once, outside the caller's
    // transaction, so two workstations never get the same lot. 0 on failure.
    int SelecionaMaxProdutoSeqLote();
    // Moves the lot counter up to nLote (never down).
    void AtualizarMacProdutoSeqLote(int nLote);
    bool RelEtiquetaRomaneio(int iIDProdutoRomaneio, int iIDEmpresa);
    bool RelEtiquetaRomaneioPorNF(int iIDNotaFiscal, int iIDEmpresa);
    bool RelEtiquetaRomaneioPorLote(int iIDLote, int iIDEmpresa);
    bool RelEtiquetaRomaneioPorVariosRomaneios(int iIDEmpresa, const QString &sWhere);
    // The "Não Alocado" place (address, height and number 0) of a company, made when the
    // company has none yet (the upgrade seeds only the first companies).
    void GarantirEnderecoNaoAlocado(int iIDEmpresa);
    // The labels of several storage batches by their numbers, each bound, never spliced.
    bool RelEtiquetaRomaneioPorLotes(int iIDEmpresa, const QList<int> &lotes);

    // --- requisitions and purchase-order links -------------------------------------------------
    bool SelecionaRequisicaoEmpresa(int iID, int iID_Empresa);
    bool ConsultaRequisicaoEmpresa(int iID_Empresa, const QString &sWhere, const QString &sOrder);
    bool SelecionaRequisicaoData(int iID_Empresa, const QString &sWhere, const QDate &dDataIni,
                                 const QDate &dDataFim, const QString &sOrder);
    bool SelecionaCentroCusto(const QString &sWhere);
    bool SelecionaRequisicaoItem(int iIDEmpresa, int iIDRequisicao);
    bool SelecionaRequisicaoItemPorItem(int iIDEmpresa, int iIDRequisicao, int iIDItem);
    bool SelecionaRequisicaoItemPorID(int iIDEmpresa, int iIDRequisicao);
    bool SelecionaRequisicaoItemMontaSQL(int iIDEmpresa, const QString &sWhere);
    bool RelRequisicao(int iIDEmpresa, int iIDRequisicao);
    bool RelRequisicaoConsolidado(int iIDEmpresa, int iIDRequisicao);
    bool RelRequisicaoNaoConsolidado(int iIDEmpresa, int iIDRequisicao);
    bool RelRequisicaoTudoNaoConsolidado(int iIDEmpresa);
    bool RelRequisicaoPorPeriodo(int iIDEmpresa, const QString &sStatus, const QDate &dDataIni,
                                 const QDate &dDataFim);
    bool RelRequisicaoMontaSQL(int iIDEmpresa, const QString &sWhere);
    bool SelecionaPedidoItemRelacPorPedido(int iID_Pedido);
    bool SelecionaPedidoItemRelacPorProdutoPedido(int iID_Pedido, int iIDProduto);
    bool SelecionaPedidoItemRelacPorID(int iID);
    bool ConsultaPedidoItemRelacPorPedido(int iID_Pedido, const QString &sSQLCompl);
    bool ConsultaPedidoItemRelac(const QString &sSQLCompl);

    // --- calculated fields ------------------------------------------------------------------
    void cdsPlano_ContaCalcFields(ClientDataSet &DataSet);
    void cdsDesconto_VIPCalcFields(ClientDataSet &DataSet);
    void cdsProduto_Desconto_VIPCalcFields(ClientDataSet &DataSet);
    void cdsEmpresa_HorariosCalcFields(ClientDataSet &DataSet);
    void cdsProduto_RomaneioCalcFields(ClientDataSet &DataSet);
    void cdsConsProduto_RomaneioCalcFields(ClientDataSet &DataSet);
    void cdsConsRequisicaoCalcFields(ClientDataSet &DataSet);
    void cdsConsRequisicao_ItemCalcFields(ClientDataSet &DataSet);
    void cdsRelRequisicaoCalcFields(ClientDataSet &DataSet);
    void cdsConsPedidoItemRelacCalcFields(ClientDataSet &DataSet);
    void cdsTrib_UF_ORI_DESCalcFields(ClientDataSet &DataSet);
    void cdsSATCalcFields(ClientDataSet &DataSet);

    // --- own SQL datasets on the main connection --------------------------------------------
    // Value and summary queries; a method that leaves one open leaves it for its caller to read.
    ClientDataSet *sds_Con_2Camadas = nullptr;
    // Statements, single values and existence checks (and a few summaries left open).
    ClientDataSet *sds_Exec_2Camadas = nullptr;

    // --- datasets: document types and the collection history
    ClientDataSet *cdsTipoDocumento = nullptr;
    ClientDataSet *cdsHistorico_Cobranca = nullptr;
    // --- datasets: sales payment mix, chart of accounts and banks
    ClientDataSet *cdsCupom_ResumoPagto = nullptr;
    ClientDataSet *cdsPlano_Conta = nullptr;
    ClientDataSet *cdsConsPlanoContas = nullptr;
    ClientDataSet *cdsCentro_Custo = nullptr;
    ClientDataSet *cdsBanco = nullptr;
    ClientDataSet *cdsBanco_Conta = nullptr;
    // --- datasets: product seasons, VIP discounts, loyalty and the sales app
    ClientDataSet *cdsProduto_Estacao = nullptr;
    ClientDataSet *cdsDesconto_VIP = nullptr;
    ClientDataSet *cdsProduto_Desconto_VIP = nullptr;
    ClientDataSet *cdsConsProdutoDescontoVIP = nullptr;
    ClientDataSet *cdsFidelidade = nullptr;
    ClientDataSet *cdsFidelidade_Produto = nullptr;
    ClientDataSet *cdsFidelidade_Brindes = nullptr;
    ClientDataSet *cdsFidelidade_Cupom = nullptr;
    ClientDataSet *cdsConsFidelidade = nullptr;
    ClientDataSet *cdsProduto_Acompan = nullptr;
    ClientDataSet *cdsProduto_Acompan_Item = nullptr;
    ClientDataSet *cdsConfig_App = nullptr;
    ClientDataSet *cdsEmpresa_Horarios = nullptr;
    ClientDataSet *cdsApp_Mensagens = nullptr;
    // --- datasets: romaneio, requisitions and stock position
    ClientDataSet *cdsProduto_Romaneio = nullptr;
    ClientDataSet *cdsConsProduto_Romaneio = nullptr;
    ClientDataSet *cdsProdutoSeqLote = nullptr;
    ClientDataSet *cdsProdutoRomaneioSomaItem = nullptr;
    ClientDataSet *cdsItensSemRomaneioNF = nullptr;
    ClientDataSet *cdsRelEtiquetaRomaneio = nullptr;
    ClientDataSet *cdsRequisicao = nullptr;
    ClientDataSet *cdsRequisicao_Item = nullptr;
    ClientDataSet *cdsConsRequisicao = nullptr;
    ClientDataSet *cdsConsRequisicao_Item = nullptr;
    ClientDataSet *cdsRelRequisicao = nullptr;
    ClientDataSet *cdsRelRequisicaoFiltro = nullptr;
    ClientDataSet *cdsColaboradores = nullptr;
    ClientDataSet *cdsPedido_Item_Relac = nullptr;
    ClientDataSet *cdsConsPedidoItemRelac = nullptr;
    ClientDataSet *cdsRelPosicaoEstoque = nullptr;
    ClientDataSet *cdsConsultaSomenteProduto = nullptr;
    ClientDataSet *cdsFOTO = nullptr;
    ClientDataSet *cdsTIPOPRODUTO = nullptr;
    // --- datasets: fiscal references, tax tables, points of sale and general purpose
    ClientDataSet *cdsExecSQL__ = nullptr;
    ClientDataSet *cdsAuxiliar__ = nullptr;
    ClientDataSet *cdsAcessos = nullptr;
    ClientDataSet *cdsTrib_CRT = nullptr;
    ClientDataSet *cdsTrib_CST_A = nullptr;
    ClientDataSet *cdsTrib_CST_B = nullptr;
    ClientDataSet *cdsTrib_CSOSN = nullptr;
    ClientDataSet *cdsTrib_UF_ORI_DES = nullptr;
    ClientDataSet *cdsUF = nullptr;
    ClientDataSet *cdsNFCE_FORMAPAGTO = nullptr;
    ClientDataSet *cdsNFCE_BANDEIRACARTAO = nullptr;
    ClientDataSet *cdsSAT = nullptr;
    ClientDataSet *cdsPDV = nullptr;

protected:
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;

private:
    void declareReceivablesAndPayables();
    void declareCashBookAndBanks();
    void declareSalesAndPromotions();
    void declareStockAndRequisitions();
    void declareFiscalAndAuxiliary();
    void bindMembers();
    void wireCalcFields();

    std::unique_ptr<SqlDataSet> m_conDataSet, m_execDataSet;
    std::unique_ptr<ClientDataSet> m_con, m_exec;
};

extern TDMClient2 *DMClient2;
