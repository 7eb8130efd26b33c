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

    // --- cash extra values ------------------------------------------------------------------
    // The sales of the current extra value's payment type in the current cash box (its company,
    // user and day), not cancelled; 0 when there are none.
    double ValorVendaTipoPagto();

    // === refinancing control and the instalments a renegotiation reads ======================
    // Writes a refinancing control row; its key, or -1 after the error message.
    int Grava_Controle_Refinanciamento(int iID_Empresa, int iID_CLIENTE, int iNUM_NOTA,
                                       double dVALOR_PRESENTE_AMORT, int iPARC_INIC_AMORT,
                                       int iPARC_FIM_AMORT, double dVALOR_PAGO_AMORT,
                                       double dSALDO_DEVEDOR, int iQUANT_PARC_REFIN,
                                       double dCOEFICIENTE, double dVALOR_PRESTACAO,
                                       const QDate &dtPRIMEIRO_VENCIMENTO, int iIDUsuario,
                                       const QString &sTipoMovimento, double dIGPM_Aplicado);
    // A customer's instalments under a condition, by due date, into cdsLancamento_A_Receber.
    bool SelecionarLancamento_Receber_Cupom_IDCliente(int pID_Cliente, const QString &pFiltroSql);
    // The backup rows of a refinancing into cdsLANCTO_A_REC_REFINAN (-1: none, for appending).
    bool SelecionaLanctoRecRefinanciamento(int nID_Refinanciamento);
    // === end of refinancing control =========================================================

    // === cash book, bank accounts, receivables, payables, collection and IGP-M ==============
    // Selectors answer whether a row came back; getters answer 0 (or a null date) when none
    // did; statements answer whether they ran. Database errors show "Erro SQL" with the
    // method's title and never reach the caller.

    // --- the cash of the day and its movements ----------------------------------------------
    // Whether that cash may be used: open, missing or the placeholder 0.
    bool CaixaFechado(int iIDUsuario, int iIDEmpresa, int iIDCaixa);
    // Whether the user's cash of that day is open, opening it when the company opens cashes
    // automatically.
    bool CaixaFechadoData(int iIDUsuario, int iIDEmpresa, const QDate &dtData);
    bool Caixa_Movimento_No_Banco(int iIDUsuario, int iIDEmpresa, int iIDCaixa,
                                  int iIDCaixaMovimento);
    // Opens the user's treasury cash of the day with zero amounts; its id, 0 on failure.
    int IncluirCaixaAutomatico(const QDate &dData, int iID_Empresa, int iID_Usuario);
    int RetornaID_CaixaDia(const QDate &dData, int iID_Empresa);
    int RetornaID_CaixaDiaPorUsuario(const QDate &dData, int iID_Empresa, int iID_Usuario);
    // Posts a credit or debit into the user's cash of that day; the movement's id, or 0 when
    // the supervisor let the settlement skip the cash. A closed cash, a refusal or a movement
    // the database refuses ends the caller's action silently (after telling the user).
    int VincularAOCaixa(int idUsuario, int iIDEmpresa, int iIDPlanoConta,
                        const QDateTime &dtDataHora, const QString &sDescricao,
                        const QString &sNumDoc, const QString &sTipoCD, double dVCredito,
                        double dVDebito);
    bool DesvincularAOCaixa(int iIDUsuario, int iIDEmpresa, int iIDCaixa, int iIDCaixaMovimento,
                            const QString &sTipoCD, double dValor);
    // Remove the cash movements a sale or service order posted (one per money type it was
    // paid in); its link rows are left for the caller.
    bool ExcluirCupom_Caixa_Movimento(int iIDUsuario, int iIDEmpresa, int iIDCupom,
                                      const QDateTime &dtDataHora);
    bool ExcluirOS_Caixa_Movimento(int iIDUsuario, int iIDEmpresa, int iIDOS,
                                   const QDateTime &dtDataHora);
    bool SelecionaCaixaDiaJaExiste(const QDate &dData, int iID_Empresa, int iID_Usuario);
    // Whether another cash of that day, company and user exists (told to the user).
    bool SelecionaCaixaJaExiste(const QDate &dData, int iID, int iID_Empresa, int iID_Usuario);
    bool SelecionaCaixaMovimento(const QString &pSqlCompl, const QString &pSqlOrdem);
    bool SelecionaCaixaMovimentoPeriodo(const QDate &pDtInicio, const QDate &pDtFim,
                                        const QString &pSqlCompl, const QString &pSqlOrdem);
    bool SelecionaCaixaPeriodo(const QDate &pDtInicio, const QDate &pDtFim,
                               const QString &pSqlCompl);
    bool SelecionaCaixaPeriodo_APartir_De(const QDate &pDtInicio, const QString &pSqlCompl);
    bool SelecionaCupomCaixaMovimento(const QString &sSqlTexto);
    bool SelecionaOSCaixaMovimento(const QString &sSqlTexto);
    double SomaCaixaMovimentoPeriodo_PlanoConta(const QDate &pDtInicio, const QDate &pDtFim,
                                                int iID_Plano_Conta, const QString &pSqlCompl);
    double SomaOS_CaixaMovimentoPeriodo_PlanoConta(const QDate &pDtInicio, const QDate &pDtFim,
                                                   int iID_Plano_Conta, const QString &pSqlCompl);
    double SomaCupom_CaixaMovimentoPeriodo_PlanoConta(const QDate &pDtInicio, const QDate &pDtFim,
                                                      int iID_Plano_Conta,
                                                      const QString &pSqlCompl);

    // --- bank accounts, statements and daily balances ----------------------------------------
    // Rebuilds the saved day balances of one account (the condition names it) over a range;
    // whether the range held statement rows.
    bool GravaSaldoContaDia(const QDate &pDtInicio, const QDate &pDtFim, const QString &pSqlCompl,
                            bool bMostraMensagem);
    // Reconciled credits minus debits up to the end of the day.
    double PegaSaldoContaDia(int iID_Banco_Conta, const QDate &dDia);
    double PegaSaldoConta(int iID_Banco_Conta);
    double PegaValorCredDeb_Conta_Dia(int iID_Banco_Conta, const QDate &dDia);
    bool ConciliaVencimentoExtrato(int iID_Banco_Conta_Extrato, const QDate &Data);
    double SomaCaixaBancoExtratoPeriodo_PlanoConta(const QDate &pDtInicio, const QDate &pDtFim,
                                                   int iID_Plano_Conta, const QString &pSqlCompl);
    double SomaCaixaUltimoSaldoBancoPeriodo_PlanoConta(const QDate &pDtInicio,
                                                       const QDate &pDtFim, int iID_Plano_Conta,
                                                       const QString &pSqlCompl);
    bool Excluir_Banco_Extrato(int iID_Extrato);
    bool SelecionaContaBancoExtratoPeriodo(const QDate &pDtInicio, const QDate &pDtFim,
                                           const QString &pSqlCompl);
    bool SelecionaContaBancoExtratoID(int pID);
    bool SelecionaContaBancoSaldoPeriodo(const QDate &pDtInicio, const QDate &pDtFim,
                                         const QString &pSqlCompl);
    bool SelecionarContaBancaria(const QString &sSQL_Where);
    // The latest saved balance before the day.
    double SelecionaUltimoSaldoContaDia(int iID_Banco_Conta, const QDate &dDia);
    bool VerSaldoContaDiaExiste(int iID_Banco_Conta, const QDate &dDia, const QString &pSqlCompl);

    // --- statement upkeep shared by the bank screens -------------------------------------------
    // A change on a day before the account's last saved day: rebuilds the account's saved
    // balances from that day through the last saved one (or that day alone when it is the
    // latest), so no later day keeps a stale balance; a saved day of that range left without
    // statement rows is deleted.
    // dAte: a later day the change reached (a row moved forward), rebuilt as well.
    bool RefazSaldoContaAPartirDe(int iID_Banco_Conta, int iID_Empresa, const QDate &dDia,
                                  const QDate &dAte = QDate());
    // The latest day with a saved balance of the account (null when none).
    QDate UltimoDiaSaldoConta(int iID_Banco_Conta);
    // Removes a statement row with what hangs on it, in one transaction: the payable payment
    // that came from it (only its own user may reverse it), the own cheque it debits, the row
    // itself and its audit row "D". A refused reversal changes nothing and aborts silently.
    // The audit text lists every field of the current row of cdsBanco_Conta_Extrato.
    bool ExcluirLancamentoExtrato(int iID_Extrato);

    // --- receivables: consultation, instalments and payments --------------------------------
    // Sum, count, average term and average lateness of the receivables (payables) the
    // condition picks.
    bool PegaSomaLancamento_A_Receber(const QString &sSQLWhere, double &dSomaValor,
                                      double &dMediaPrazo, double &dMediaAtrazo,
                                      double &iQuantidade);
    bool PegaSomaLancamento_A_Pagar(const QString &sSQLWhere, double &dSomaValor,
                                    double &dMediaPrazo, double &dMediaAtrazo,
                                    double &iQuantidade);
    bool SelecionarLancamento_A_Receber(const QString &sSqlCompl, const QString &sSqlOrdem,
                                        const QString &sCampoNome);
    bool SelecionarLancamento_A_Receber_Periodo(const QString &sCampoData, const QDate &dInicio,
                                                const QDate &dFinal, const QString &sSqlCompl,
                                                const QString &sSqlOrdem,
                                                const QString &sCampoNome);
    bool SelecionarLancamento_A_Receber_MesAno(const QString &sCampoData, const QDate &dMesAno,
                                               const QString &sSqlCompl, const QString &sSqlOrdem,
                                               const QString &sCampoNome);
    bool SelecionarLancamento_A_Receber_AgrupadoPorQtdeParc(
        const QString &sCampoData, const QDate &dInicio, const QDate &dFinal,
        const QString &sSqlCompl, const QString &sSqlOrdem, const QString &sCampoNome,
        const QString &sWhereSubSelect);
    bool SelecionarLancamento_A_Receber_ANT(const QString &sSqlCompl, const QString &sSqlOrdem);
    bool SelecionarLancamento_A_Receber_ANT_Periodo(const QString &sCampoData,
                                                    const QDate &dInicio, const QDate &dFinal,
                                                    const QString &sSqlCompl,
                                                    const QString &sSqlOrdem);
    bool SelecionarLancamento_A_ReceberResumoMes(const QString &sSqlCompl);
    bool SelecionarLancamento_A_Receber_Periodo_PG(const QDate &dInicio, const QDate &dFinal,
                                                   const QString &sSqlCompl,
                                                   const QString &sSqlOrdem);
    bool SelecionarLancamento_A_Receber_Periodo_PG_Agrupar(const QDate &dInicio,
                                                           const QDate &dFinal,
                                                           const QString &sSqlCompl);
    bool SelecionaResumoTipoPagtoContaRecebida(const QDate &dInicio, const QDate &dFinal,
                                               const QString &sSqlCompl);
    bool SelecionarLanctoRecTitulos_Periodo(const QDateTime &dDataIni, const QDateTime &dDataFim,
                                            const QString &sSQLWhere, const QString &sCampo);
    bool SelecionarLancamento_Receber_PeriodoValores(const QDateTime &dDataIni,
                                                     const QDateTime &dDataFim,
                                                     const QString &sSQLWhere, double &nQtde,
                                                     double &nValor);
    bool SelecionarLancamento_Receber_Cupom(int pID_Cupom, int pID_Cliente);
    bool SelecionarLancamento_Receber_CupomOrderVencto(int pID_Cupom);
    bool SelecionarLancamento_Receber_CupomOrderVencto_SDS(int pID_Cupom);
    bool SelecionarLancamento_Receber_Pedido(int pID_Pedido, int pID_Cliente);
    bool SelecionarLancamento_Receber_OS(int pID_OS);
    bool SelecionarLancamento_Receber_Aluguel(int pID_Cupom, int pID_Cliente);
    bool SelecionarLancamento_Receber_AluguelPorAdic(int pID_Cupom, int pID_Cliente,
                                                     const QString &sTipo, const QDate &dDataIni,
                                                     const QDate &dDataFim);
    // Deletes the unpaid rental instalments of the type and period (answers false).
    bool DeletarLancamento_Receber_AluguelPorAdic(int pID_Cupom, int pID_Cliente,
                                                  const QString &sTipo, const QDate &dDataIni,
                                                  const QDate &dDataFim);
    bool SelecionarLancamento_Receber_Lote(int pID_Empresa, int pID_Lote);
    bool SelecionarLancamento_Receber_PorID(int pID, int pID_Empresa);
    // The instalments of a bank number: a quoted literal or digits; anything else is refused
    // before it reaches the database.
    bool SelecionaLancamento_A_Receber_NossoNumero(const QString &sNossoNumero);
    bool SelecionaLancamento_A_Receber_IDs(int nID_Empresa, int nID_CLiente,
                                           const QString &nNum_Documento);
    bool SelecionarLancamento_Receber_Periodo(const QDateTime &dDataIni,
                                              const QDateTime &dDataFim,
                                              const QString &sSQLWhere);
    bool SelecionarParcelasAPartir(const QString &pSqlCompl);
    bool SelecionarLancamento_Receber_Cupom_PG(int pID_Receber, int pID_Empresa);
    int SelecionarLancamento_Receber_Cupom_PG_MAX(int pID_Receber, int pID_Empresa);
    QDate Pegar_Primeiro_VencimentoCliente(int idEmpresa, int idCliente, int NumNota);
    QDate Pegar_Primeiro_VencimentoCliente_Sem_Entrada(int idEmpresa, int idCliente, int NumNota,
                                                       int Parcela_De);

    // --- instalment totals, bank titles and anticipation ------------------------------------
    // Store the totals of the instalment's payments (as the database holds them when the
    // consultation is open, else as the payment set holds them).
    // Whether the totals were written (a failure is reported).
    bool RecalcularTotaisLancamento_A_Receber(int pID);
    bool RecalcularTotaisLancamento_A_Pagar(int pID);

    // --- receivables screen -------------------------------------------------------------------
    // The consultation with a condition whose typed values go in as parameters (:pa0, ...).
    bool SelecionarLancamento_A_Receber(const QString &sSqlCompl, const QString &sSqlOrdem,
                                        const QString &sCampoNome, const QVariantList &params);
    // A null payment date stores no date of last payment.
    bool AtualizarMultaJurosDescontoPagamento_Lanc_A_Receber(int pID_Receber, int iQtdPagto,
                                                             double dMulta, double dJuros,
                                                             double dOutros, double dDesconto,
                                                             double dPago,
                                                             const QDate &dtDataPagto,
                                                             int iID_Empresa);
    bool AtualizarMultaJurosDescontoPagamento_Lanc_A_Pagar(int pID_Pagar, int iQtdPagto,
                                                           double dMulta, double dJuros,
                                                           double dOutros, double dDesconto,
                                                           double dPago,
                                                           const QDate &dtDataPagto);
    bool TrocarTituloBanco_Lanc_A_Receber(int pID_Receber, int pID_Empresa, int pIdBancoConta,
                                          const QString &pNossoNumero);
    bool GravarLancamentosAntecipados(int iID_LANC_RECEBER, int iID_LANC_ANTECIPADO,
                                      const QString &iNossoNumero, double dValorJuros,
                                      double dValorTitulo);
    bool GravarTotalJurosAntecipacao(int iID, double dTotalJuros);

    // --- payables ---------------------------------------------------------------------------
    bool SelecionarLancamento_A_Pagar(const QString &sSqlCompl, const QString &sSqlOrdem);
    // The same with a condition whose typed values go in as parameters (:pa0, ...).
    bool SelecionarLancamento_A_Pagar(const QString &sSqlCompl, const QString &sSqlOrdem,
                                      const QVariantList &params);
    bool SelecionarLancamento_A_Pagar_Periodo(const QString &sCampoData, const QDate &dInicio,
                                              const QDate &dFinal, const QString &sSqlCompl,
                                              const QString &sSqlOrdem);
    bool SelecionarLancamento_A_Pagar_Periodo_PG(const QDate &dInicio, const QDate &dFinal,
                                                 const QString &sSqlCompl,
                                                 const QString &sSqlOrdem);
    bool SelecionarLancamento_A_Pagar_Periodo_PG_Agrupar(const QDate &dInicio,
                                                         const QDate &dFinal,
                                                         const QString &sSqlCompl);
    bool SelecionaResumoTipoPagtoContaPagarPagas(const QDate &dInicio, const QDate &dFinal,
                                                 const QString &sSqlCompl);
    bool SelecionaResumoTipoFornecedor(const QDate &dInicio, const QDate &dFinal,
                                       const QString &sSqlCompl);
    bool SelecionarLancamento_Pagar_Notas(const QString &pID_Notas, const QString &pSerie_Nota,
                                          int pID_Fornecedor, int pID_Empresa);
    bool SelecionarLancamento_Pagar_Notas_IDFornecedor(int pID_Fornecedor,
                                                       const QString &pFiltroSql);
    bool SelecionarLancamento_Pagar_ID(int pID);
    bool SelecionarLancamento_Pagar_Notas_PG(int pID_Pagar);
    int SelecionarLancamento_Pagar_Notas_PG_MAX(int pID_Pagar);
    bool GerarLanctosPagarPorPlanoContas(int iIDNotaFiscal, int iIDEmpresa);

    // --- collection agencies, agreements, bank titles and anticipation ----------------------
    // The typed search text goes in params (:pa0 ...), never into the condition's text.
    bool SelecionarCobrancaContasAReceber(const QString &sSqlCompl, const QString &sSqlOrdem,
                                          const QString &sCampoNome, bool bInnerJoin,
                                          const QVariantList &params = {});
    bool SelecionarCobrancaContasAReceber_Periodo(const QString &sCampoData, const QDate &dInicio,
                                                  const QDate &dFinal, const QString &sSqlCompl,
                                                  const QString &sSqlOrdem,
                                                  const QString &sCampoNome, bool bInnerJoin,
                                                  bool bAcordo);
    bool SelecionarAcordoContasAReceber_Periodo(const QString &sCampoData, const QDate &dInicio,
                                                const QDate &dFinal, const QString &sSqlCompl,
                                                const QString &sSqlOrdem,
                                                const QString &sCampoNome);
    bool SelecionarCobrancaAcordo(const QString &sSqlCompl);
    bool SelecionarEmpresaCobranca(const QString &sSqlCompl);
    bool SelecionarVinculoContaCobranca(const QString &sSqlCompl);
    bool VerificaVinculoContaCobranca(const QString &sSqlCompl);
    // Store an account's title and remittance counters (answer false).
    bool AtualizaUltimoNossoNumero(int nNossoNumero, int nIDBancoConta);
    bool AtualizaUltimoNumeroRemessa(int nRemessa, int nIDBancoConta);
    bool SelecionarTitulo_Bancario_Periodo(const QString &sCampoData, const QDate &dInicio,
                                           const QDate &dFinal, const QString &sSqlCompl,
                                           const QString &sSqlOrdem, const QString &sCampoNome);
    bool SelecionarControle_Titulos_Bancario_Periodo(const QDate &dInicio, const QDate &dFinal,
                                                     const QString &sSqlCompl, int iID_Empresa);
    bool SelecionarLancamento_Antecipacao_ID(int pID);
    bool SelecionarLancamento_Antecipado_Periodo(const QString &sCampoData, const QDate &dInicio,
                                                 const QDate &dFinal, const QString &sSqlCompl,
                                                 const QString &sSqlOrdem);
    bool SelecionaLancamento_A_Receber_Antecipado_CRUD(const QString &sSqlCompl);
    bool SelecionaAntecipacoesPeriodo_CRUD(const QDate &dInicio, const QDate &dFinal,
                                           const QString &sSqlCompl);
    bool SelecionaAntecipacoesPeriodo_Relatorio(const QDate &dInicio, const QDate &dFinal,
                                                const QString &sSqlCompl);

    // --- IGP-M and refinancing --------------------------------------------------------------
    // Stores the latest month the central bank published (a month already stored is kept).
    // A failure of the service reaches the caller.
    bool Gravar_IGPM_BancoCentral();
    double Pegar_IGPM_MesAno(int iMes, int iAno);
    double Pegar_IGPM_AcumuladoDozeMeses(int iMes, int iAno);
    double Pegar_IGPM_Ultimos_12meses();
    double Pegar_IGPM_Ultimo_MesAno(int &iMes, int &iAno);
    // The compound index from the month of the last readjustment to the latest stored month.
    double Pegar_IGPM_Nao_Aplicado(int iMesUlt_Reajuste, int iAnoUlt_Reajuste);
    bool Verifica_IGPM_Mes_Lancado();
    bool Verifica_IGPM_Mes_Lancado_BaseLocal();
    // The open readjustable receivables of this month not yet readjusted in it.
    bool VerificaNecessidadeReajuste_IGPM();
    int SelecionaMaxRefinanciamento();
    bool SelecionaLancamento_A_Receber_ListaRefinanciamento(int nID_Empresa, int nID_CLiente,
                                                            int Parcela,
                                                            const QString &nNum_Documento);
    bool Selecionar_Controle_Refinanciado(int iID_Empresa, int iID_CLIENTE);
    bool Selecionar_Controle_Refinanciado_Mov_Banco(int iRefinanciamento);
    double VerificaLanctoRecRefinanciamento_TotalPago(int nID_Refinanciamento);

    // --- chart of accounts and small lookups ----------------------------------------------
    bool SelecionaPlano_de_Contas_Crud(const QString &sWhere, const QString &sOrdem);
    int SelecionaPlano_de_Contas_Contar(const QString &sWhere);
    bool LocalizaPlanoContas(const QString &pSqlCompl);
    // The account of credit service orders; when the settings fix none the user is told and
    // the calling action ends silently.
    int RetornaIDFixoPlanoConta_OS_A_Prazo();
    bool SelecionaHistoricoCobrancaIDLanctoRec(int pID);
    bool SelectTrocaCliente(const QString &pSqlCompl);
    // The workstation's default point of sale (number 1 of the company) into cdsPDV.
    bool SelecinaPDVPadrao();
    bool LocalizaColaboradores(const QString &sWhere);

    // A fixed moment for "now" and "today" (tests); an invalid one restores the clock.
    void setClock(const QDateTime &fixed) { m_fixedNow = fixed; }
    // "Now": the clock, or the moment setClock fixed.
    QDateTime agora() const;

private:
    // A general setting of the selected company (its settings row opened when closed).
    QString configuracaoGeral(const char *campo) const;
    QDateTime m_fixedNow;

public:

    // --- deletions and updates on behalf of the screens ---------------------------------------
    // A deletion removes its rows with one audit row ("D") each, in one transaction that joins
    // the caller's; database errors are shown under the method's title and answer false.
    bool ExcluirRegContasAPagar(int iID, int iID_Empresa, int iIDUsuario);
    bool ExcluirRegContasAReceber(int iID, int iID_Empresa, int iIDUsuario);
    // Reverses the payable payment that came from a bank statement line, when the logged-in
    // user is the one who made it; true also when there was nothing to reverse.
    bool ExtornarPagtoVindoExtrato(int id_Banco_Conta_Extrato);
    bool ExcluirItemNotaRomaneio(int iID_Empresa, int iID_NotaFiscal, int iID_Item);
    // A default romaneio package for each item listed in cdsItensSemRomaneioNF.
    bool InserirRomaneioItensNFSemRomaneio(int iID_NotaFiscal, int iID_Empresa);
    bool ExcluirFotoProduto(int iID);
    // Stores the picture as JPEG bytes; a null picture stores nothing and answers false.
    bool GravarFotoProduto(int iID, const QImage &xImagem);
    // Adds to a customer's exchange credit (a first grant creates the row).
    bool InserirAlterarTotalTroca(int idCli, int idEmp, double ValorHAver);
    bool SaldaTroca(int idCli, int idEmp, double ValorUsado);
    bool ExcluirVinculoContaCobranca(int iID_Empresa_Cobranca, int iID_Lancamento_A_Receber,
                                     int iID_Empresa);
    bool ExcluirVinculoLancamento_Cobranca(int iID_Lancamento_A_Receber, int iID_Empresa);

    // --- regions and the payment mix of sales -----------------------------------------------
    // True (after telling the user) when the city is in a region of the company already.
    bool CidadeJaCadastradaOutraRegiao(int iID_Municipio, int iID_Empresa);
    // True (after telling the user) when the region's seller has sales.
    bool RegiaoComVendas(int iID_Regiao);
    // The region's city ids as "7,12,31"; "0" when it has none.
    QString RetornaIDCidadesRegiao(int iID_Regiao, int iID_Empresa);
    bool SelecionarCupom_ResumoPagto(const QString &sSqlCompl);

    // --- banks ------------------------------------------------------------------------------
    int PegarCodigo_BancoPeloID(int iID);
    int PegarID_BancoPeloCodigo(int iCodigo);

    // --- registries and document references --------------------------------------------------
    bool SelecionaFOTO_PRODUTO_ID(int iID);
    bool SelecionaCidadesRegiao(int iID_Regiao, int iID_Empresa, int iID_Vendedor);
    bool AlterarCidadesRegiaoVendedor(int iID_Regiao, int iID_Empresa, int iID_Vendedor,
                                      int iID_Municipio, int nIDNovoVendedor);
    bool SelecionaRegiaoVendedor(int iID_Empresa, int iID_Vendedor);
    bool SelecionaRegiaoVendedorGeral();
    bool Selecionar_Filhos(const QString &pSqlCompl);
    bool Selecionar_Filhos_CRUD(const QString &pSqlCompl);
    bool SelecionarEmpresaSMS(int nIDEmpresa);
    bool SelecionaSmsClientes();
    // Whether another account of the selected company has the code.
    bool VerificaContaExiste(const QString &sConta, int iIDComparar);
    bool SelecionarSequencialNFe_Empresa(int iID_Empresa);
    bool SelecionarSequencialNFe_PorNumeroSerie(const QString &sNumero, const QString &sSerie);
    bool SelecionaSequencialNFe_Insert(int iID);
    bool SelecionaNotasFiscaisRefPorID(int nIDNota, int nIDEmpresa);
    bool SelecionaCupomFiscaisRefPorID(int nIDCupom, int nIDEmpresa);
    bool SelecionaNotasFiscaisRef(int nIDNota, int nIDNotaRef, int nIDEmpresa);
    bool SelecionaCupomFiscaisRef(int nIDCupom, int nIDCupomRef, int nIDEmpresa);
    bool SelecionaNotasFiscalTriangulo(int pID, int pID_Cupom, int pID_Empresa);
    bool SelecionarLotesNFe(const QDate &dInicio, const QDate &dFinal,
                            const QString &sSqlComplCupom, const QString &sSqlComplSaida,
                            const QString &sCampoNomeCupom, const QString &sCampoNomeSaida);
    bool VerificaExisteItemSemRomaneioNF(int iIDNotaFiscal, int iIDEmpresa);

    // --- NF-e numbers ------------------------------------------------------------------------
    // Numbers are used per company and series; the unique key of SEQUENCIAL_NFE keeps two
    // workstations from recording the same one. A caller records a drawn number at once
    // (NFe_Inserir_Sequencia), draws the next when the insert answers false, and never inserts
    // a number its document already recorded.
    // The row of the last number used in the selected company's series, left open in
    // DMServer2->sdsSequencial_Nfe (empty when the series has none). A number that is not a
    // number reaches the caller as a DatabaseError.
    bool SelecionaSequencialNFe(const QString &sSerie);
    // Records the number with its audit row; false when it was not recorded. A number another
    // workstation recorded first is refused without a word (numberTakenElsewhere() then says
    // so, and the caller draws the next); any other failure is told and undoes the record.
    bool NFe_Inserir_Sequencia(const QString &sNumero, const QString &sSerie);
    bool NFe_Ecluir_Sequencia(const QString &sNumero, const QString &sSerie);
    // Whether the last NFe_Inserir_Sequencia was refused because the number was taken.
    bool numberTakenElsewhere() const { return m_numeroTomado; }

    // --- tax tables, SAT, side items, VIP, cash extras, app and loyalty ----------------------
    bool LocalizaSomenteProdutoEmpresa(const QString &pSqlCompl);
    bool LocalizaDifalOrigemDestino(const QString &pSqlCompl);
    bool LocalizaDifalUFOrigem_Destino(int nID_UF_Origem, int nID_UF_Destino);
    bool LocalizaDifalFCP(const QString &pSqlCompl);
    bool LocalizaDifalFCPNCM(int nID_NCM, int nID_UF);
    bool SelecionaCupomItemDifal(int nIDCupom, int nID_Empresa);
    bool SelecionaNotaItemDifal(int nIDNota);
    bool SelecionaUF(const QString &sUF);
    bool SelecionaEquipamentosSat(const QString &sWhere);
    bool SelecionaConsNotasFiscalTriangulo(int pID_Cupom, int pID_Empresa);
    bool SelecionaProduto_Acomp(const QString &sWhere);
    bool SelecionaProduto_AcompItem(int nIDProduto);
    bool SelecionaProduto_AcompPorItem(int nIDProduto, int nIdItem);
    bool ClonarProdutoAcompItem(int iID_PRODUTO, int iID_ACOMPAN, double dPR_VENDA);
    bool SelecionaDescontoVIPID(int nIDDesconto);
    bool SelecionaDescontoVIP(const QString &sWhere);
    bool SelecionarDescontoVIP_ProdutoID(int pID_Produto);
    bool SelecionarDescontoVIPProdDescontoID(int pID_Produto, int pIDDesconto);
    bool SelecionaCaixaValoresAdic_Caixa(int pID_Caixa, int pID_Empresa);
    bool SelecionaCaixaValoresAdic_Periodo(int pID_Empresa, const QDate &pDtInicial,
                                           const QDate &pDtFinal);
    // The open cash boxes of the day in the company.
    bool SelecionaRateioCaixa(const QDate &pData, int pID_Empresa);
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
    void cdsCliente_Troca_HaverCalcFields(ClientDataSet &DataSet);
    void cdsClienteFilhosCalcFields(ClientDataSet &DataSet);
    void cdsDesconto_VIPCalcFields(ClientDataSet &DataSet);
    void cdsProduto_Desconto_VIPCalcFields(ClientDataSet &DataSet);
    void cdsEmpresa_HorariosCalcFields(ClientDataSet &DataSet);
    void cdsProduto_RomaneioCalcFields(ClientDataSet &DataSet);
    void cdsConsProduto_RomaneioCalcFields(ClientDataSet &DataSet);
    void cdsConsRequisicaoCalcFields(ClientDataSet &DataSet);
    void cdsConsRequisicao_ItemCalcFields(ClientDataSet &DataSet);
    void cdsRelRequisicaoCalcFields(ClientDataSet &DataSet);
    void cdsConsPedidoItemRelacCalcFields(ClientDataSet &DataSet);
    void cdsConsNF_TrianguloCalcFields(ClientDataSet &DataSet);
    void cdsTrib_UF_ORI_DESCalcFields(ClientDataSet &DataSet);
    void cdsSATCalcFields(ClientDataSet &DataSet);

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
    // --- datasets: cash book, chart of accounts and banks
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
    // --- datasets: regions, exchange credit, SMS, VIP discounts, loyalty and the sales app
    ClientDataSet *cdsVendedor_Regiao = nullptr;
    ClientDataSet *cdsVendedor_Regiao_Municipio = nullptr;
    ClientDataSet *cdsCliente_Troca_Haver = nullptr;
    ClientDataSet *cdsClienteFilhos = nullptr;
    ClientDataSet *cdsEmpresas_SMS = nullptr;
    ClientDataSet *cdsSMS_CLIENTES = nullptr;
    ClientDataSet *cdsSMS_FORNECEDORES = nullptr;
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
    // The transaction in which cdsCaixa_Movimento last read a cash for a settlement.
    quint64 m_transacaoCaixaMovimento = 0;
    bool m_numeroTomado = false;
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
