#pragma once

#include "data/DataModule.h"

#include <QDate>
#include <QString>

// The payables area's data: the suppliers' instalments of the selected company and their
// payments, the consultations of both with their suppliers, the instalments of one supplier
// invoice or supplier, their totals recomputed from their payments, the sums and summaries of the
// payables screens and reports, the summaries of a period's payments by payment type, chart of
// accounts entry and supplier type against the year before, a purchase invoice's totals per
// chart-of-accounts entry, and the removal of an instalment or of a payment that came from a bank
// statement. Made at start with the other data modules and reached through payablesData(). It
// shows nothing itself: a database error or a refused row is told through the data layer's
// display.
class PayablesData : public DataModule
{
    Q_OBJECT
public:
    explicit PayablesData(QObject *parent = nullptr);
    ~PayablesData() override;

    // Selectors answer whether a row came back; getters answer 0 when none did; statements
    // answer whether they ran. Database errors show "Erro SQL" with the method's title and
    // never reach the caller.

    // --- sums and totals ----------------------------------------------------------------------
    // Sum, count, average term and average lateness of the payables the condition picks.
    bool PegaSomaLancamento_A_Pagar(const QString &sSQLWhere, double &dSomaValor,
                                    double &dMediaPrazo, double &dMediaAtrazo,
                                    double &iQuantidade);
    // Store the totals of the instalment's payments (as the database holds them when the
    // instalments are open, else as the payment set holds them).
    // Whether the totals were written (a failure is reported).
    bool RecalcularTotaisLancamento_A_Pagar(int pID);
    // A null payment date stores no date of last payment.
    bool AtualizarMultaJurosDescontoPagamento_Lanc_A_Pagar(int pID_Pagar, int iQtdPagto,
                                                           double dMulta, double dJuros,
                                                           double dOutros, double dDesconto,
                                                           double dPago,
                                                           const QDate &dtDataPagto);

    // --- consultation, instalments and payments ----------------------------------------------
    bool SelecionarLancamento_A_Pagar(const QString &sSqlCompl, const QString &sSqlOrdem);
    // The same with a condition whose typed values go in as parameters (:pa0, ...); read first
    // from the supplier when the condition names the supplier's columns.
    bool SelecionarLancamento_A_Pagar(const QString &sSqlCompl, const QString &sSqlOrdem,
                                      const QVariantList &params, bool doFornecedor = false);
    bool SelecionarLancamento_A_Pagar_Periodo(const QString &sCampoData, const QDate &dInicio,
                                              const QDate &dFinal, const QString &sSqlCompl,
                                              const QString &sSqlOrdem);
    bool SelecionarLancamento_A_Pagar_Periodo_PG(const QDate &dInicio, const QDate &dFinal,
                                                 const QString &sSqlCompl,
                                                 const QString &sSqlOrdem);
    // Left open in DMClient2->sds_Exec_2Camadas.
    bool SelecionarLancamento_A_Pagar_Periodo_PG_Agrupar(const QDate &dInicio,
                                                         const QDate &dFinal,
                                                         const QString &sSqlCompl);
    // Left open in DMClient2->sds_Con_2Camadas.
    bool SelecionaResumoTipoPagtoContaPagarPagas(const QDate &dInicio, const QDate &dFinal,
                                                 const QString &sSqlCompl);
    // Left open in DMClient2->sds_Con_2Camadas.
    bool SelecionaResumoTipoFornecedor(const QDate &dInicio, const QDate &dFinal,
                                       const QString &sSqlCompl);
    bool SelecionarLancamento_Pagar_Notas(const QString &pID_Notas, const QString &pSerie_Nota,
                                          int pID_Fornecedor, int pID_Empresa);
    bool SelecionarLancamento_Pagar_Notas_IDFornecedor(int pID_Fornecedor,
                                                       const QString &pFiltroSql);
    bool SelecionarLancamento_Pagar_ID(int pID);
    bool SelecionarLancamento_Pagar_Notas_PG(int pID_Pagar);
    int SelecionarLancamento_Pagar_Notas_PG_MAX(int pID_Pagar);
    // Left open in DMClient->cdsAuxiliar__.
    bool GerarLanctosPagarPorPlanoContas(int iIDNotaFiscal, int iIDEmpresa);

    // --- removals -----------------------------------------------------------------------------
    // Removes the instalment with one audit row ("D"), in one transaction that joins the
    // caller's; database errors are shown under the method's title and answer false.
    bool ExcluirRegContasAPagar(int iID, int iID_Empresa, int iIDUsuario);
    // Reverses the payable payment that came from a bank statement line, when the logged-in
    // user is the one who made it, with the "JUROS/" row of a batch payment's charges and its
    // cash book entry of no amount (the caller removes the line itself); true also when there
    // was nothing to reverse.
    bool ExtornarPagtoVindoExtrato(int id_Banco_Conta_Extrato);

    // --- payments of a period (whole days, both included, of the selected company) ----------
    bool SelecionaLanctoPagarTipoPagto(const QDate &pDtIni, const QDate &pDtFim);
    bool SelecionaLanctoPagarAgrupadoTipoPagto(const QDate &pDtIni, const QDate &pDtFim);
    // Each against the same period twelve months earlier.
    bool SelecionaLanctoAgrupadoPLanoConta(const QDate &pDtIni, const QDate &pDtFim);
    bool SelecionaLanctoAgrupadoTipoFornecedor(const QDate &pDtIni, const QDate &pDtFim);
    // The period twelve calendar months earlier (29 February gives 28 February).
    static QVariantList anoAnterior(const QDate &inicio, const QDate &fim);

    // --- calculated fields ------------------------------------------------------------------
    void cdsLancamento_A_PagarCalcFields(ClientDataSet &DataSet);
    void cdsLancamento_A_Pagar_PGCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_A_PagarCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_A_Pagar_PGCalcFields(ClientDataSet &DataSet);

    // --- datasets -----------------------------------------------------------------------------
    // The instalments, their payments, and the consultations of both.
    ClientDataSet *cdsLancamento_A_Pagar = nullptr;
    ClientDataSet *cdsLancamento_A_Pagar_PG = nullptr;
    ClientDataSet *cdsConsulta_A_Pagar = nullptr;
    ClientDataSet *cdsConsulta_A_Pagar_PG = nullptr;
    // The payments of a period, by payment type, chart-of-accounts entry and supplier type.
    ClientDataSet *cdsLancto_Pagar_Periodo = nullptr;
    ClientDataSet *cdsLanctoPagarAgruapdoTipoPagto = nullptr;
    ClientDataSet *cdsAgruapdoPlanoConta = nullptr;
    ClientDataSet *cdsAgruapdoTipoFornec = nullptr;

protected:
    // The server datasets are those of the second server module, all on the main connection.
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;

private:
    // The start, the end and the selected company of a period summary.
    static QVariantList periodo(const QDate &inicio, const QDate &fim);
};

// The payables module made at start (looked up by its name once per module).
PayablesData &payablesData();
