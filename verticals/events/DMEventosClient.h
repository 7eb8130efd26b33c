#pragma once

#include "verticals/VerticalDataModule.h"

#include <QDate>

#include <initializer_list>

// The events module's server data module: the SQL datasets behind its client module's
// providers, on the main connection.
class TDM_Eventos_Server : public VerticalServerModule
{
    Q_OBJECT
public:
    explicit TDM_Eventos_Server(QObject *parent = nullptr);
    ~TDM_Eventos_Server() override;
};

// The events module's client data module: event types, themes and halls, the hall bookings
// with their status texts, the agenda of a period or a month and the day count that keeps one
// booking per hall per day; event packages and sales with their reports and deletes; the
// children's-party buffet (packages, orders, honourees, extra menu items) and its period
// totals.
//
// Fragments are appended to fixed text as the callers build them in code (conditions that
// begin with AND, then an ORDER BY); values a fragment names as :paN are bound from params,
// numbered after the method's own parameters.
class TDM_Eventos_Client : public VerticalDataModule
{
    Q_OBJECT
public:
    explicit TDM_Eventos_Client(QObject *parent = nullptr);
    ~TDM_Eventos_Client() override;

    // --- registries and bookings ------------------------------------------------------------
    bool Selecionar_Tipo_Evento_CRUD(const QString &sWhere, const QString &sOrdem,
                                     const QVariantList &params = {});
    bool Selecionar_Tema_Evento_CRUD(const QString &sWhere, const QString &sOrdem,
                                     const QVariantList &params = {});
    bool Selecionar_Agendamento_Evento_CRUD(const QString &sWhere, const QString &sOrdem,
                                            const QVariantList &params = {});
    // The agenda of the days dtInicio to dtFim (:pa0, :pa1), with the customer's full record.
    bool Selecionar_Consulta_Agendamento_Eventos(const QDate &dtInicio, const QDate &dtFim,
                                                 const QString &sWhere, const QString &sOrdem,
                                                 const QVariantList &params = {});
    // The same agenda, summarised, as the seller's and customer's registries show it.
    bool Selecionar_Consulta_Agendamento_Resumo(const QDate &dtInicio, const QDate &dtFim,
                                                const QString &sWhere, const QString &sOrdem,
                                                const QVariantList &params = {});
    // The summary of one month of one year (:pa0, :pa1).
    bool Selecionar_Consulta_Agendamento_ResumoMesAno(int dtMes, int dtAno, const QString &sWhere,
                                                      const QString &sOrdem,
                                                      const QVariantList &params = {});
    // The bookings of the day (:pa0) under the condition; 0 when none or on error.
    int Verificar_Local_Agendamento_Dia(const QDate &dtData, const QString &sWhere,
                                        const QString &sOrdem, const QVariantList &params = {});

    // --- event packages and sales (DMEventosClientVendas.cpp) ----------------------------------
    // sCampoData names the date column of the period: one of EV.DATA_EVENTO, EV.DATA or
    // EV.DATA_ALT (the alias may be left out); any other text is refused with the method's
    // message.
    bool Selecionar_Eventos_Pacotes_CRUD(const QString &sWhere, const QString &sOrdem,
                                         const QVariantList &params = {});
    bool SelecionaEventos_VendasID(int pID);
    bool SelecionaEventos_VendasDia(const QString &sCampoData, const QDate &pDtInicio,
                                    const QDate &pDtFim, const QString &pSqlComp,
                                    const QVariantList &params = {});
    bool SelecionaEventos_VendasItem(int pNumero);
    bool SelecionaEventos_VendasItemID(int iID, int iID_Eventos_Vendas);
    bool SelecionaEventos_VendasItemID_Vendas(int iID_Eventos_Vendas);
    // The highest line number of the sale; 0 without lines or on error.
    int SelecionaEventos_VendasItemMax(int pNumero);
    bool SelecionaEventos_VendasPagamentos(int pNumero);
    // Payments of the period by payment type, left in sds_Con_2Camadas.
    bool SelecionaEventos_VendasPagamentosPeriodo(const QDate &dInicio, const QDate &dFim,
                                                  const QString &pSqlCompl, bool bUsarData,
                                                  const QVariantList &params = {});
    // The sums of the period's sales, left in sds_Con_2Camadas.
    bool SomatorioPeriodoEventos_Vendas(const QDate &pDtInicio, const QDate &pDtFim,
                                        const QString &pSqlCompl,
                                        const QVariantList &params = {});
    bool RelEventos_Vendas(const QString &sCampoData, const QDate &pDtInicio, const QDate &pDtFim,
                           const QString &pSqlCompl, bool bUsarData,
                           const QVariantList &params = {});
    bool RelEventos_Vendas_Itens(const QString &sCampoData, const QDate &pDtInicio,
                                 const QDate &pDtFim, const QString &pSqlCompl, bool bUsarData,
                                 const QVariantList &params = {});
    // The sales of the period once each (a seller of several regions does not repeat them), in
    // the order given, into cdsEVENTOS_VENDAS_Rel.
    bool RelEventos_VendasRelatorio(const QString &sCampoData, const QDate &pDtInicio,
                                    const QDate &pDtFim, const QString &pSqlCompl,
                                    const QString &pSqlOrdem, const QVariantList &params = {});

    // --- buffet packages and orders (DMEventosClientBuffet.cpp) ------------------------------
    bool Selecionar_Buffet_Inf_Pacotes_CRUD(const QString &sWhere, const QString &sOrdem,
                                            const QVariantList &params = {});
    bool Selecionar_Buffet_Inf_Pacotes_Itens_CRUD(const QString &sWhere, const QString &sOrdem,
                                                  const QVariantList &params = {});
    bool Selecionar_Buffet_Inf_Pacotes_Precos_CRUD(const QString &sWhere, const QString &sOrdem,
                                                   const QVariantList &params = {});
    bool Selecionar_Buffet_Inf_Pacotes_Precos(const QString &sWhere, const QString &sOrdem,
                                              const QVariantList &params = {});
    bool Selecionar_Buffet_Inf_Pacotes_Rel(const QString &sWhere, const QString &sOrdem,
                                           const QVariantList &params = {});
    bool Selecionar_Buffet_Inf_Pedido_CRUD(const QString &sWhere, const QString &sOrdem,
                                           const QVariantList &params = {});
    bool SelecionaBuffet_Inf_ID(int iID, int iID_Empresa);
    // Orders of the period with booking, customer, package and price. sCampoData is one of the
    // order's date columns (BIP.DATA_EVENTO, BIP.DATA, BIP.DATA_CONTRATO, BIP.DATA_FECHAMENTO)
    // or the booking's EA.DATA; the period always applies (bUsarData is not consulted).
    bool Consulta_Buffet_Inf_Periodo(const QString &sCampoData, const QDate &pDtInicio,
                                     const QDate &pDtFim, const QString &pSqlCompl,
                                     bool bUsarData, const QVariantList &params = {});
    bool Selecionar_Buffet_Inf_Homenageados_CRUD(const QString &sWhere, const QString &sOrdem,
                                                 const QVariantList &params = {});
    bool SelecionaHomenageadosBuffet_Inf(const QString &sWhere, const QString &sOrdem,
                                         const QVariantList &params = {});
    // The highest honouree key under the condition; 0 without one or on error.
    int SelecionaHomenageadosBuffet_Inf_MaxID(const QString &sWhere,
                                              const QVariantList &params = {});
    bool Selecionar_Buffet_Inf_Pedido_Card_Adicional_CRUD(const QString &sWhere,
                                                          const QString &sOrdem,
                                                          const QVariantList &params = {});
    bool Consulta_Buffet_Inf_Pedido_Card_Adicional(const QString &sWhere, const QString &sOrdem,
                                                   const QVariantList &params = {});
    // Everything an order screen reads, for the current company.
    void Prepara_SQL_Abertura_Buffet_Inf_Pedido();

    // --- buffet order period reports (DMEventosClientRelBuffet.cpp) --------------------------
    // sCampoData as Consulta_Buffet_Inf_Periodo, or a receivable's LAR.DT_EMISSAO,
    // LAR.DT_VENCIMENTO or a receipt's LARP.DT_PAGAMENTO; sCampoNome is C.NOME, C.RAZAO or
    // V.NOME. The period always applies (bUsarData is not consulted).
    bool Relatorio_Buffet_Inf_Periodo_Resumo(const QString &sCampoData, const QDate &pDtInicio,
                                             const QDate &pDtFim, const QString &pSqlCompl,
                                             bool bUsarData, const QVariantList &params = {});
    bool Relatorio_Buffet_Inf_Periodo_Diario(const QString &sCampoData, const QDate &pDtInicio,
                                             const QDate &pDtFim, const QString &pSqlCompl,
                                             bool bUsarData, const QVariantList &params = {});
    bool Relatorio_Buffet_Inf_Periodo_Mensal(const QString &sCampoData, const QDate &pDtInicio,
                                             const QDate &pDtFim, const QString &pSqlCompl,
                                             bool bUsarData, const QVariantList &params = {});
    bool Relatorio_Buffet_Inf_Periodo_Cliente(const QString &sCampoNome,
                                              const QString &sCampoData, const QDate &pDtInicio,
                                              const QDate &pDtFim, const QString &pSqlCompl,
                                              bool bUsarData, const QVariantList &params = {});
    bool Relatorio_Buffet_Inf_Periodo_CR_Resumo(const QString &sCampoData,
                                                const QDate &pDtInicio, const QDate &pDtFim,
                                                const QString &pSqlCompl, bool bUsarData,
                                                const QVariantList &params = {});
    bool Relatorio_Buffet_Inf_Periodo_CR_Vendedor_Resumo(const QString &sCampoData,
                                                         const QDate &pDtInicio,
                                                         const QDate &pDtFim,
                                                         const QString &pSqlCompl, bool bUsarData,
                                                         const QVariantList &params = {});
    bool Relatorio_Buffet_Inf_Periodo_CR_Resumo_SemVinculoPedido(
        const QString &sCampoData, const QDate &pDtInicio, const QDate &pDtFim,
        const QString &pSqlCompl, bool bUsarData, const QVariantList &params = {});
    // Receipts by payment type, left in sds_Con_2Camadas.
    bool Relatorio_Buffet_Inf_Periodo_CRP_Resumo(const QString &sCampoData,
                                                 const QDate &pDtInicio, const QDate &pDtFim,
                                                 const QString &pSqlCompl, bool bUsarData,
                                                 const QVariantList &params = {});
    bool Relatorio_Buffet_Inf_Periodo_CRP_Vendedor_Resumo(const QString &sCampoData,
                                                          const QDate &pDtInicio,
                                                          const QDate &pDtFim,
                                                          const QString &pSqlCompl,
                                                          bool bUsarData,
                                                          const QVariantList &params = {});
    // Receipts of every receivable by payment type, left in sds_Con_2Camadas.
    bool Relatorio_Buffet_Inf_Periodo_CRP_Resumo_SemVinculoPedido(
        const QString &sCampoData, const QDate &pDtInicio, const QDate &pDtFim,
        const QString &pSqlCompl, bool bUsarData, const QVariantList &params = {});

    // --- deletes of an event sale's dependents ------------------------------------------------
    // Each removes the sale's rows and writes one audit row ("D") per row, in one transaction:
    // a refused row leaves the rows and the audit as they were. False when nothing was found
    // or on error. Receivables and cheques are the sale's own: its number, company and
    // customer, and for a receivable its origin (kOrigemReceber); a cheque that a counter sale
    // of the same number and customer may own stays.
    // The TIPO_LANCAMENTO of an event sale's receivables (a counter sale's are "C", a service
    // order's "O").
    static constexpr const char *kOrigemReceber = "E";
    bool ExcluirRegEventos_VendasAReceber(int iID_Eventos_Vendas, int iIDUsuario);
    bool ExcluirRegEventos_VendasCheques(int iID_Eventos_Vendas, int iIDUsuario);
    bool ExcluirRegEventos_VendasItem(int iCodigo, int iID_Eventos_Vendas, int iIDUsuario);
    bool ExcluirRegEventos_VendasPagamentos(int iID_Eventos_Vendas, int iIDUsuario);

    // --- calculated fields ----------------------------------------------------------------
    // The words of a booking's status and order letters (exact, case-sensitive).
    static QString textoStatus(const QString &status);
    static QString textoFechado(const QString &fechado);
    void cdsEventos_AgendamentoCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_Eventos_AgendamentoCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_Agendamento_ResumoCalcFields(ClientDataSet &DataSet);

    // Sales and buffet calculations.
    void cdsEventos_PacotesCalcFields(ClientDataSet &DataSet);
    void cdsEVENTOS_VENDAS_ITEM_RelCalcFields(ClientDataSet &DataSet);
    void cdsEVENTOS_VENDAS_RelCalcFields(ClientDataSet &DataSet);
    void cdsRelEventos_Venda_ItemCalcFields(ClientDataSet &DataSet);
    void cdsBuffet_Inf_PedidoCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_Buffet_Inf_PedidoCalcFields(ClientDataSet &DataSet);
    void HomenageadosCalcFields(ClientDataSet &DataSet);
    void Ped_Card_AdicCalcFields(ClientDataSet &DataSet);
    void cdsBuffet_Pac_Rel_ResumoCalcFields(ClientDataSet &DataSet);
    // The order summaries of the period reports; `detalhe` also copies discount, increase and
    // net total (daily, monthly and per customer).
    void ResumoPedidosCalcFields(ClientDataSet &DataSet, bool detalhe);
    void ResumoContasAReceberCalcFields(ClientDataSet &DataSet);
    void ResumoRecebimentosCalcFields(ClientDataSet &DataSet);
    // The words of a buffet order's status letter, long ("Pedido Aberto") and short ("Aberto").
    static QString textoStatusPedido(const QString &status);
    static QString textoStatusPedidoResumo(const QString &status);

    ClientDataSet *cdsEventos_Tipo_Evento = nullptr;
    ClientDataSet *cdsEventos_Tema = nullptr;
    ClientDataSet *cdsEventos_Local_Salao = nullptr;
    ClientDataSet *cdsEventos_Agendamento = nullptr;
    ClientDataSet *cdsConsulta_Eventos_Agendamento = nullptr;
    ClientDataSet *cdsConsulta_Agendamento_Resumo = nullptr;
    ClientDataSet *cdsEventos_Pacotes = nullptr;
    ClientDataSet *cdsEVENTOS_VENDAS = nullptr;
    ClientDataSet *cdsEVENTOS_VENDAS_ITEM = nullptr;
    ClientDataSet *cdsEVENTOS_VENDAS_PAGAMENTO = nullptr;
    ClientDataSet *cdsEVENTOS_VENDAS_ITEM_Rel = nullptr;
    ClientDataSet *cdsEVENTOS_VENDAS_Rel = nullptr;
    ClientDataSet *cdsRelEventos_Venda_Item = nullptr;
    ClientDataSet *cdsBuffet_Inf_Pacotes = nullptr;
    ClientDataSet *cdsBuffet_inf_pacotes_itens = nullptr;
    ClientDataSet *cdsBuffet_inf_pac_Precos = nullptr;
    ClientDataSet *cdsBuffet_inf_pac_Precos_select = nullptr;
    ClientDataSet *cdsBuffet_Inf_Pedido = nullptr;
    ClientDataSet *cdsConsulta_Buffet_Inf_Pedido = nullptr;
    ClientDataSet *cdsBuffet_Inf_Homenageados = nullptr;
    ClientDataSet *cdsConsulta_Buffet_Inf_Homenageados = nullptr;
    ClientDataSet *cdsBuffet_Inf_Unidade = nullptr;
    ClientDataSet *cdsBuffet_Inf_Cardapio = nullptr;
    ClientDataSet *cdsBuffet_Inf_Ped_Card_Adic = nullptr;
    ClientDataSet *cdsConsulta_Buffet_inf_Ped_Card_Adic = nullptr;
    ClientDataSet *cdsBuffet_Pac_Rel_Resumo = nullptr;
    ClientDataSet *cdsRel_Pedido_Buffet_inf_Resumo = nullptr;
    ClientDataSet *cdsRel_Pedido_inf_Diario = nullptr;
    ClientDataSet *cdsRel_Pedido_inf_Mensal = nullptr;
    ClientDataSet *cdsRel_Pedido_inf_Cliente = nullptr;
    ClientDataSet *cdsRel_Pedido_inf_CR_Resumo = nullptr;
    ClientDataSet *cdsRel_Pedido_inf_CR_Vendedor_Resumo = nullptr;
    ClientDataSet *cdsRel_Pedido_inf_CRP_Vendedor_Resumo = nullptr;
    ClientDataSet *cdsExecSQL = nullptr;
    ClientDataSet *cdsAuxiliar = nullptr;
    ClientDataSet *sds_Con_2Camadas = nullptr;
    ClientDataSet *sds_Exec_2Camadas = nullptr;

protected:
    VerticalServerModule *servidor() const override;

private:
    // The captions the registries' grids show.
    void rotulos();
    // Each area declares its datasets and wires their calculations (constructor).
    void declararVendas();
    void declararBuffet();
    void declararRelatoriosBuffet();
    // Whether a date or name column a caller names is one of the fixed list; otherwise the
    // method's "Erro SQL" message tells it and the method answers as on an error.
    static bool colunaPermitida(const QString &coluna, std::initializer_list<const char *> lista,
                                const QString &titulo);
    // A period report's selection: on an error, besides the message, the text it tried.
    static bool selecionarRelatorio(ClientDataSet *dataSet, const QString &sql,
                                    const QVariantList &params, const QString &titulo,
                                    bool desligarControles);
    bool relatorioPedidos(ClientDataSet *dataSet, const QString &colunas, const QString &juncao,
                          const QString &sCampoData, const QDate &pDtInicio, const QDate &pDtFim,
                          const QString &pSqlCompl, const QString &fim,
                          const QVariantList &params, const QString &titulo);

    bool agendaPeriodo(ClientDataSet *dataSet, const char *colunas, const QDate &dtInicio,
                       const QDate &dtFim, const QString &sWhere, const QString &sOrdem,
                       const QVariantList &params, const QString &titulo);
};

extern TDM_Eventos_Server *DM_Eventos_Server;
extern TDM_Eventos_Client *DM_Eventos_Client;
