#pragma once

#include "data/DataModule.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

// The receivables area's data: the customers' instalments of the selected company and their
// payments, the consultations, summaries and sums of the receivables screens and reports, the
// instalments of one sale, order, service order, rental or land lot, their totals recomputed from
// their payments, the bank title and anticipation marks of an instalment, refinancing with its
// backup and control rows, the renegotiation through a collection agency, and the monthly IGP-M.
// Made at start with the other data modules and reached through receivablesData(). It shows
// nothing itself: a database error or a refused row is told through the data layer's display.
namespace ReceivableColumns {
enum class ConsultationFirst;
}

class ReceivablesData : public DataModule
{
    Q_OBJECT
public:
    explicit ReceivablesData(QObject *parent = nullptr);
    ~ReceivablesData() override;

    // Selectors answer whether a row came back; getters answer 0 (or a null date) when none
    // did; statements answer whether they ran. Database errors show "Erro SQL" with the
    // method's title and never reach the caller.

    // --- consultation, instalments and payments -------------------------------------------------
    // Sum, count, average term and average lateness of the receivables the condition picks.
    bool PegaSomaLancamento_A_Receber(const QString &sSQLWhere, double &dSomaValor,
                                      double &dMediaPrazo, double &dMediaAtrazo,
                                      double &iQuantidade);
    bool SelecionarLancamento_A_Receber(const QString &sSqlCompl, const QString &sSqlOrdem,
                                        const QString &sCampoNome);
    // The consultation with a condition whose typed values go in as parameters (:pa0, ...).
    bool SelecionarLancamento_A_Receber(const QString &sSqlCompl, const QString &sSqlOrdem,
                                        const QString &sCampoNome, const QVariantList &params);
    // The same read first from the table the condition names (ReceivableColumns::
    // consultationJoinsFrom): the screen's search by a field.
    bool SelecionarLancamento_A_Receber(const QString &sSqlCompl, const QString &sSqlOrdem,
                                        const QString &sCampoNome, const QVariantList &params,
                                        ReceivableColumns::ConsultationFirst primeira);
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
    bool SelecionarLancamento_A_Receber_ANT_Periodo(const QString &sCampoData, const QDate &dInicio,
                                                    const QDate &dFinal, const QString &sSqlCompl,
                                                    const QString &sSqlOrdem);
    bool SelecionarLancamento_A_ReceberResumoMes(const QString &sSqlCompl);
    bool SelecionarLancamento_A_Receber_Periodo_PG(const QDate &dInicio, const QDate &dFinal,
                                                   const QString &sSqlCompl,
                                                   const QString &sSqlOrdem);
    // Left open in DMClient2->sds_Exec_2Camadas.
    bool SelecionarLancamento_A_Receber_Periodo_PG_Agrupar(const QDate &dInicio,
                                                           const QDate &dFinal,
                                                           const QString &sSqlCompl);
    // Left open in DMClient2->sds_Con_2Camadas.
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
    // Left open in DMServer2->sdsLancamentos_A_Receber.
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
    bool SelecionarLancamento_Receber_Periodo(const QDateTime &dDataIni, const QDateTime &dDataFim,
                                              const QString &sSQLWhere);
    // Left open in DMClient2->sds_Con_2Camadas.
    bool SelecionarParcelasAPartir(const QString &pSqlCompl);
    bool SelecionarLancamento_Receber_Cupom_PG(int pID_Receber, int pID_Empresa);
    int SelecionarLancamento_Receber_Cupom_PG_MAX(int pID_Receber, int pID_Empresa);
    QDate Pegar_Primeiro_VencimentoCliente(int idEmpresa, int idCliente, int NumNota);
    QDate Pegar_Primeiro_VencimentoCliente_Sem_Entrada(int idEmpresa, int idCliente, int NumNota,
                                                       int Parcela_De);
    // Removes the instalment with one audit row ("D"), in one transaction that joins the
    // caller's; database errors are shown under the method's title and answer false.
    bool ExcluirRegContasAReceber(int iID, int iID_Empresa, int iIDUsuario);

    // --- instalment totals, bank titles and anticipation ------------------------------------
    // Store the totals of the instalment's payments (as the database holds them when the
    // consultation is open, else as the payment set holds them).
    // Whether the totals were written (a failure is reported).
    bool RecalcularTotaisLancamento_A_Receber(int pID);
    // The same totals for many receivables of the company inside the caller's transaction (a
    // bank return of a thousand titles), summed by the database with two prepared statements.
    void RecalcularTotaisLancamentos_A_Receber(const QList<int> &ids, int iID_Empresa);
    // A null payment date stores no date of last payment.
    bool AtualizarMultaJurosDescontoPagamento_Lanc_A_Receber(int pID_Receber, int iQtdPagto,
                                                             double dMulta, double dJuros,
                                                             double dOutros, double dDesconto,
                                                             double dPago, const QDate &dtDataPagto,
                                                             int iID_Empresa);
    bool TrocarTituloBanco_Lanc_A_Receber(int pID_Receber, int pID_Empresa, int pIdBancoConta,
                                          const QString &pNossoNumero);
    bool GravarLancamentosAntecipados(int iID_LANC_RECEBER, int iID_LANC_ANTECIPADO,
                                      const QString &iNossoNumero, double dValorJuros,
                                      double dValorTitulo);
    bool GravarTotalJurosAntecipacao(int iID, double dTotalJuros);

    // --- refinancing control and the instalments a renegotiation reads ----------------------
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
    int SelecionaMaxRefinanciamento();
    bool SelecionaLancamento_A_Receber_ListaRefinanciamento(int nID_Empresa, int nID_CLiente,
                                                            int Parcela,
                                                            const QString &nNum_Documento);
    bool Selecionar_Controle_Refinanciado(int iID_Empresa, int iID_CLIENTE);
    // Left open in DMClient2->sds_Con_2Camadas.
    bool Selecionar_Controle_Refinanciado_Mov_Banco(int iRefinanciamento);
    double VerificaLanctoRecRefinanciamento_TotalPago(int nID_Refinanciamento);

    // --- renegotiation of receivables through a collection agency -----------------------------
    // Replaces a customer's instalments nParcela..nParcelaAte of a document by nTotalParcela
    // monthly instalments of dValor (interest, fees and expenses included) linked to one new
    // agreement with the agency, keeping the replaced ones as backup: all of it or nothing.
    // The range is read again under lock: what is settled stays as it is, an instalment partly
    // paid stays with its payments, closed at what was paid (its balance goes to the new
    // series), the others are removed. `saldosMostrados` are the balances the screen showed
    // for the range's open instalments (by ID): when the range owes otherwise now (paid or
    // changed on another workstation meanwhile) nothing is written and the user is told.
    // The last instalment carries what rounding each to the cent left of the series' total
    // dTotalRenegociado (0: dValor times the count).
    bool RenegociarVencimentos(int nIDCliente, int nIDTipoDoc, int nIDVendedor, int nNumNota,
                               int nParcela, int nParcelaAte, int nTotalParcela,
                               const QString &sTipoLancto, const QString &sNumDoc,
                               const QDateTime &dDataVencoVencto, double dValor,
                               int iID_Empresa_Cobranca, double vJuros, double vlHonorarios,
                               double vlDespesasCobr, double dTotalRenegociado = 0,
                               const QMap<int, double> &saldosMostrados = {});
    // What an instalment row still owes (its value and charges, less discount and payments),
    // rounded to the cent; the SQL expression of the same over a row of LANCAMENTO_A_RECEBER.
    static double saldoDaParcela(const ClientDataSet *ds);
    static QString saldoDaParcelaSql();
    // Copies the instalments into the backup of a refinancing; false when they were not all
    // written.
    bool Gravar_Bkp_Renegociacao_NumNota(int nIDCliente, int nNumNota, int idEmpresa, int nParcela,
                                         int nParcelaAte, int iID_Refinanciamento);

    // --- IGP-M ------------------------------------------------------------------------------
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

    // --- calculated fields ------------------------------------------------------------------
    void cdsLancamento_A_ReceberCalcFields(ClientDataSet &DataSet);
    void cdsLancamento_A_Receber_PGCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_A_ReceberCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_A_Receber_PGCalcFields(ClientDataSet &DataSet);
    void cdsLRSomenteSaldoCalcFields(ClientDataSet &DataSet);
    void cdsLanctoARecTitulosCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_A_Receber_ANTCalcFields(ClientDataSet &DataSet);
    void cdsLancto_a_rec_contrrefiCalcFields(ClientDataSet &DataSet);
    void cdsIGPMCalcFields(ClientDataSet &DataSet);

    // --- datasets -----------------------------------------------------------------------------
    // The instalments, their payments, and the consultations of both.
    ClientDataSet *cdsLancamento_A_Receber = nullptr;
    ClientDataSet *cdsLancamento_A_Receber_PG = nullptr;
    ClientDataSet *cdsConsulta_A_Receber = nullptr;
    ClientDataSet *cdsConsulta_A_Receber_PG = nullptr;
    // Balances, titles, the month summary and the anticipation consultation.
    ClientDataSet *cdsLRSomenteSaldo = nullptr;
    ClientDataSet *cdsLanctoARecTitulos = nullptr;
    ClientDataSet *cdsConta_a_Receber_ResumoMes = nullptr;
    ClientDataSet *cdsConsulta_A_Receber_ANT = nullptr;
    // Refinancing backup and control rows, and the IGP-M months.
    ClientDataSet *cdsLANCTO_A_REC_REFINAN = nullptr;
    ClientDataSet *cdsLancto_a_rec_contrrefi = nullptr;
    ClientDataSet *cdsIGPM = nullptr;

protected:
    // The server datasets are those of the second server module (the main connection's direct
    // instalment reader shares one of them), one of the first excepted.
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;

private:
    // The backup of a renegotiation; with reportRefusals off a refused row is not shown (the
    // renegotiation says what failed).
    // With `ids`, only those instalments of the range.
    bool backupInstallments(int nIDCliente, int nNumNota, int idEmpresa, int nParcela,
                            int nParcelaAte, int iID_Refinanciamento, bool reportRefusals,
                            const QList<int> &ids = {});
};

// The receivables module made at start (looked up by its name once per module).
ReceivablesData &receivablesData();
