#pragma once

#include "data/DataModule.h"

// The second client data module: the client datasets of the finance, cash book, bank, cheque,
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

    // --- registries -------------------------------------------------------------------------
    // Every row of the per-user, per-screen access table, into cdsAcessos.
    bool SelecionaFormularios();

    // --- cash extra values ------------------------------------------------------------------
    // The sales of the current extra value's payment type in the current cash box (its company,
    // user and day), not cancelled; 0 when there are none.
    double ValorVendaTipoPagto();

    // --- calculated fields ------------------------------------------------------------------
    void cdsLancamento_A_ReceberCalcFields(ClientDataSet &DataSet);
    void cdsLancamento_A_Receber_PGCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_A_ReceberCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_A_Receber_PGCalcFields(ClientDataSet &DataSet);
    void cdsLRSomenteSaldoCalcFields(ClientDataSet &DataSet);
    void cdsLanctoARecTitulosCalcFields(ClientDataSet &DataSet);
    void cdsLancamento_A_PagarCalcFields(ClientDataSet &DataSet);
    void cdsLancamento_A_Pagar_PGCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_A_PagarCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_A_Pagar_PGCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_A_Receber_ANTCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_Lanc_AntecipadoCalcFields(ClientDataSet &DataSet);
    void cdsControle_Titulo_BancarioCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_Titulo_BancarioCalcFields(ClientDataSet &DataSet);
    void cdsContas_CobrancaCalcFields(ClientDataSet &DataSet);
    void cdsContas_AcordoCalcFields(ClientDataSet &DataSet);
    void cdsLancto_a_rec_contrrefiCalcFields(ClientDataSet &DataSet);
    void cdsIGPMCalcFields(ClientDataSet &DataSet);
    void cdsCaixaCalcFields(ClientDataSet &DataSet);
    void cdsCaixa_MovimentoCalcFields(ClientDataSet &DataSet);
    void cdsCaixa_Valores_AdicCalcFields(ClientDataSet &DataSet);
    void cdsPlano_ContaCalcFields(ClientDataSet &DataSet);
    void cdsBanco_Conta_ExtratoCalcFields(ClientDataSet &DataSet);
    void cdsBanco_Conta_SaldosCalcFields(ClientDataSet &DataSet);
    void cdsCheque_TalaoDadosCalcFields(ClientDataSet &DataSet);
    void cdsCheque_InternoCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_Cheque_ExternoCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_Cheque_Ext_PagtoCalcFields(ClientDataSet &DataSet);
    void cdsControle_Cheque_ExternoCalcFields(ClientDataSet &DataSet);
    void cdsOrcamentoRelCalcFields(ClientDataSet &DataSet);
    void cdsOrcamentoItemRelCalcFields(ClientDataSet &DataSet);
    void cdsOrdemServicoItemRelCalcFields(ClientDataSet &DataSet);
    void cdsOrdemServicoRelCalcFields(ClientDataSet &DataSet);
    void cdsCupomAnaliseClienteCalcFields(ClientDataSet &DataSet);
    void cdsCliente_Troca_HaverCalcFields(ClientDataSet &DataSet);
    void cdsClienteFilhosCalcFields(ClientDataSet &DataSet);
    void cdsPromocaoCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_PromocaoCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_Promocao_ItemCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_Conflitos_PromocaoCalcFields(ClientDataSet &DataSet);
    void cdsFormaPagamento_TipoPagamentoCalcFields(ClientDataSet &DataSet);
    void cdsDesconto_VIPCalcFields(ClientDataSet &DataSet);
    void cdsProduto_Desconto_VIPCalcFields(ClientDataSet &DataSet);
    void cdsEmpresa_HorariosCalcFields(ClientDataSet &DataSet);
    void cdsProduto_RomaneioCalcFields(ClientDataSet &DataSet);
    void cdsConsProduto_RomaneioCalcFields(ClientDataSet &DataSet);
    void cdsConsRequisicaoCalcFields(ClientDataSet &DataSet);
    void cdsConsRequisicao_ItemCalcFields(ClientDataSet &DataSet);
    void cdsRelRequisicaoCalcFields(ClientDataSet &DataSet);
    void cdsConsPedidoItemRelacCalcFields(ClientDataSet &DataSet);
    void cdsTipoEstoqueDiaCalcFields(ClientDataSet &DataSet);
    void cdsConsNF_TrianguloCalcFields(ClientDataSet &DataSet);
    void cdsTrib_UF_ORI_DESCalcFields(ClientDataSet &DataSet);
    void cdsSATCalcFields(ClientDataSet &DataSet);
    // Stamps the change time of a promotion price being edited.
    void cdsPromocao_PrecoAfterEdit(ClientDataSet &DataSet);

    // --- own SQL datasets on the main connection --------------------------------------------
    // Value and summary queries; a method that leaves one open leaves it for its caller to read.
    ClientDataSet *sds_Con_2Camadas = nullptr;
    // Statements, single values and existence checks (and a few summaries left open).
    ClientDataSet *sds_Exec_2Camadas = nullptr;

    // --- datasets: receivables, payables, collection and anticipation
    ClientDataSet *cdsLancamento_A_Receber = nullptr;
    ClientDataSet *cdsLancamento_A_Receber_PG = nullptr;
    ClientDataSet *cdsConsulta_A_Receber = nullptr;
    ClientDataSet *cdsConsulta_A_Receber_PG = nullptr;
    ClientDataSet *cdsLRSomenteSaldo = nullptr;
    ClientDataSet *cdsLanctoARecTitulos = nullptr;
    ClientDataSet *cdsConta_a_Receber_ResumoMes = nullptr;
    ClientDataSet *cdsTipoDocumento = nullptr;
    ClientDataSet *cdsLancamento_A_Pagar = nullptr;
    ClientDataSet *cdsLancamento_A_Pagar_PG = nullptr;
    ClientDataSet *cdsConsulta_A_Pagar = nullptr;
    ClientDataSet *cdsConsulta_A_Pagar_PG = nullptr;
    ClientDataSet *cdsConsulta_A_Receber_ANT = nullptr;
    ClientDataSet *cdsConsulta_Lanc_Antecipado = nullptr;
    ClientDataSet *cdsLancamento_antecipacao = nullptr;
    ClientDataSet *cdsLancamento_A_Receber_Antecipado = nullptr;
    ClientDataSet *cdsAntecipacao_Recebiveis = nullptr;
    ClientDataSet *cdsAntecipacao_RecebiveisRel = nullptr;
    ClientDataSet *cdsControle_Titulo_Bancario = nullptr;
    ClientDataSet *cdsConsulta_Titulo_Bancario = nullptr;
    ClientDataSet *cdsEmpresa_Cobranca = nullptr;
    ClientDataSet *cdsTipo_Cobranca = nullptr;
    ClientDataSet *cdsContas_Cobranca = nullptr;
    ClientDataSet *cdsCobranca_Lancamento_a_Receber = nullptr;
    ClientDataSet *cdsCobranca_Acordo = nullptr;
    ClientDataSet *cdsContas_Acordo = nullptr;
    ClientDataSet *cdsHistorico_Cobranca = nullptr;
    ClientDataSet *cdsLANCTO_A_REC_REFINAN = nullptr;
    ClientDataSet *cdsLancto_a_rec_contrrefi = nullptr;
    ClientDataSet *cdsIGPM = nullptr;
    // --- datasets: cash book, chart of accounts, banks and cheques
    ClientDataSet *cdsCaixa = nullptr;
    ClientDataSet *cdsCaixa_Movimento = nullptr;
    ClientDataSet *cdsCupomFiscal_Caixa_Movimento = nullptr;
    ClientDataSet *cdsOrdemServico_Caixa_Movimento = nullptr;
    ClientDataSet *cdsCaixa_Valores_Adic = nullptr;
    ClientDataSet *cdsRateioCaixa = nullptr;
    ClientDataSet *cdsCupom_ResumoPagto = nullptr;
    ClientDataSet *cdsPlano_Conta = nullptr;
    ClientDataSet *cdsConsPlanoContas = nullptr;
    ClientDataSet *cdsCentro_Custo = nullptr;
    ClientDataSet *cdsBanco = nullptr;
    ClientDataSet *cdsBanco_Conta = nullptr;
    ClientDataSet *cdsBanco_Conta_Extrato = nullptr;
    ClientDataSet *cdsBanco_Conta_Saldos = nullptr;
    ClientDataSet *cdsCheque_Talao = nullptr;
    ClientDataSet *cdsCheque_TalaoDados = nullptr;
    ClientDataSet *cdsCheque_Interno = nullptr;
    ClientDataSet *cdsConsulta_Cheque_Externo = nullptr;
    ClientDataSet *cdsConsulta_Cheque_Ext_Pagto = nullptr;
    ClientDataSet *cdsControle_Cheque_Externo = nullptr;
    ClientDataSet *cdsCheque_Externo_Antecipado = nullptr;
    ClientDataSet *cdsCheque_Externo_Depositado = nullptr;
    ClientDataSet *cdsCheque_Externo_ResumoMes = nullptr;
    // --- datasets: quotes, service orders, promotions, loyalty and the sales app
    ClientDataSet *cdsOrcamento = nullptr;
    ClientDataSet *cdsOrcamento_Item = nullptr;
    ClientDataSet *cdsOrcamentoRel = nullptr;
    ClientDataSet *cdsOrcamentoItemRel = nullptr;
    ClientDataSet *cdsOrcamento_Pagamento = nullptr;
    ClientDataSet *cdsOrdemServico = nullptr;
    ClientDataSet *cdsOrdemServicoItem = nullptr;
    ClientDataSet *cdsOrdemServicoItemRel = nullptr;
    ClientDataSet *cdsOSPagamento = nullptr;
    ClientDataSet *cdsOrdemServicoRel = nullptr;
    ClientDataSet *cdsNFCupomInsert = nullptr;
    ClientDataSet *cdsNFCupomItemInsert = nullptr;
    ClientDataSet *cdsCupomAnaliseCliente = nullptr;
    ClientDataSet *cdsVendedor_Regiao = nullptr;
    ClientDataSet *cdsVendedor_Regiao_Municipio = nullptr;
    ClientDataSet *cdsCliente_Troca_Haver = nullptr;
    ClientDataSet *cdsClienteFilhos = nullptr;
    ClientDataSet *cdsEmpresas_SMS = nullptr;
    ClientDataSet *cdsSMS_CLIENTES = nullptr;
    ClientDataSet *cdsSMS_FORNECEDORES = nullptr;
    ClientDataSet *cdsPromocao = nullptr;
    ClientDataSet *cdsPromocao_Item = nullptr;
    ClientDataSet *cdsPromocao_Empresa = nullptr;
    ClientDataSet *cdsPromocao_Preco = nullptr;
    ClientDataSet *cdsConsulta_Promocao = nullptr;
    ClientDataSet *cdsConsulta_Promocao_Item = nullptr;
    ClientDataSet *cdsConsulta_Conflitos_Promocao = nullptr;
    ClientDataSet *cdsProduto_Estacao = nullptr;
    ClientDataSet *cdsFormaPagamento_TipoPagamento = nullptr;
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
    ClientDataSet *cdsConsProduto_Acomp = nullptr;
    ClientDataSet *cdsConfig_App = nullptr;
    ClientDataSet *cdsEmpresa_Horarios = nullptr;
    ClientDataSet *cdsApp_Mensagens = nullptr;
    // --- datasets: romaneio, requisitions, inventory and stock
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
    ClientDataSet *cdsInventario = nullptr;
    ClientDataSet *cdsInventario_Itens = nullptr;
    ClientDataSet *cdsConsInventarioItens = nullptr;
    ClientDataSet *cdsPedido_Item_Relac = nullptr;
    ClientDataSet *cdsConsPedidoItemRelac = nullptr;
    ClientDataSet *cdsTipoEstoqueDia = nullptr;
    ClientDataSet *cdsRelPosicaoEstoque = nullptr;
    ClientDataSet *cdsConsultaSomenteProduto = nullptr;
    ClientDataSet *cdsFOTO = nullptr;
    ClientDataSet *cdsTIPOPRODUTO = nullptr;
    // --- datasets: fiscal references, tax tables, points of sale and general purpose
    ClientDataSet *cdsExecSQL__ = nullptr;
    ClientDataSet *cdsAuxiliar__ = nullptr;
    ClientDataSet *cdsAcessos = nullptr;
    ClientDataSet *cdsSequencial_NFe = nullptr;
    ClientDataSet *cdsLotesNFe = nullptr;
    ClientDataSet *cdsNotaFiscal_Referenciada = nullptr;
    ClientDataSet *cdsConsNotaFiscal_Ref = nullptr;
    ClientDataSet *cdsCupomFiscal_Referenciado = nullptr;
    ClientDataSet *cdsConsCupomFiscal_Ref = nullptr;
    ClientDataSet *cdsNotaFiscal_Triangulo = nullptr;
    ClientDataSet *cdsConsNF_Triangulo = nullptr;
    ClientDataSet *cdsNotaFiscal_Item_Difal = nullptr;
    ClientDataSet *cdsCupomItem_Difal = nullptr;
    ClientDataSet *cdsTRIB_DIFAL_ORI_DES = nullptr;
    ClientDataSet *cdsTrib_Difal_FCP = nullptr;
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
