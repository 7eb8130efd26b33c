#pragma once

#include "data/DataModule.h"

#include <QDate>
#include <QDateTime>

// The finance area's report queries: the cash book's period sums, bank accounts and their
// statement, own cheques, payables and receivables summed for the report screens, and the
// simple income statement. Each query method puts its text into its dataset and opens it,
// answering whether rows came back; nothing here writes to the database. Made at start with
// the other area modules and reached through financeReportsData().
//
// The caller's condition is appended as given (clauses beginning with " and "); the fixed
// text joins a report's tables by company but leaves the company to the condition.
class FinanceReportsData : public DataModule
{
    Q_OBJECT
public:
    explicit FinanceReportsData(QObject *parent = nullptr);
    ~FinanceReportsData() override;

    // --- cash book -------------------------------------------------------------------------------
    // The opening balance of a user's new cash: the final balance of the latest cash the
    // condition selects (" and ID_EMPRESA = n and ID_USUARIO = u") when it is closed, told
    // when bMostrarMensagem; 0 with bFechado false (and the refusal shown) while it is open.
    double SelecionarUltimoSaldoCaixa(const QString &sSqlCompl, bool bMostrarMensagem,
                                      bool &bFechado);
    // The day's sales summed by payment type (cdsRelCupomPagtoAgrupado); the cash date
    // restricts them only with bUsarData.
    bool SelecionaCupomPagamentosCaixa(const QDate &dInicio, const QDate &dFim,
                                       const QString &pSqlCompl, bool bUsarData);
    // Receivable and payable payments of a period summed by payment type
    // (cdsRelContaReceberPagtoAgrupado, cdsRelContaPagarPagtoAgrupado).
    bool SelecionarConta_A_Receber_PG_Agrupar(const QDate &dInicio, const QDate &dFinal,
                                              const QString &sSqlCompl);
    bool SelecionarConta_A_Pagar_PG_Agrupar(const QDate &dInicio, const QDate &dFinal,
                                            const QString &sSqlCompl);
    // The credits and debits of every movement of a cash (0 when it has none).
    void SomaCaixaMovimento(int pID_Caixa, int pID_Empresa, double &dCredito, double &dDebito);
    ClientDataSet *cdsRelCupomPagtoAgrupado = nullptr;
    ClientDataSet *cdsRelContaReceberPagtoAgrupado = nullptr;
    ClientDataSet *cdsRelContaPagarPagtoAgrupado = nullptr;

    // --- document types --------------------------------------------------------------------------
    bool SelecionaTipoDocumentoID(int pID); // cdsRelTipoDocumento
    ClientDataSet *cdsRelTipoDocumento = nullptr;

    // --- bank accounts: bank and account sheets, the statement, own cheques ----------------------
    bool SelecionaBancoID(int pID);      // cdsRelBanco
    bool SelecionaBancoContaID(int pID); // cdsRelBancoContas (the selected company's)
    // Open own cheques (status "A") of the account's books due up to the day, summed.
    double PegarValorChequeACompensarConta(int iID_Banco_Conta, int iID_Empresa,
                                           const QDate &dData);
    // Statement rows of the period with their day's saved balance (rows of a day without one
    // are left out) and chart-of-accounts entry; the condition names the account
    // (cdsExtratoBancario). The grouped forms sum per day and description or entry.
    bool SelecionaRelExtatoBancario(const QDate &pDtInicio, const QDate &pDtFim,
                                    const QString &pSqlComp);
    bool SelecionaRelExtatoBancarioAgrupadoDescricao(const QDate &pDtInicio, const QDate &pDtFim,
                                                     const QString &pSqlComp);
    bool SelecionaRelExtatoBancarioAgrupadoPlanoConta(const QDate &pDtInicio, const QDate &pDtFim,
                                                      const QString &pSqlComp);
    // Statement rows up to the day (no saved balance joined), into cdsAuxiliar.
    bool SelecionaRelExtatoBancarioTotalAConciliar(const QString &pSqlComp, const QDate &dData);
    // The debit and credit sums of those rows in cdsAuxiliar; answers the debit sum.
    double SelecionaSaldoTotalAComciliar(const QString &pSqlComp, const QDate &dData);
    // Own cheques with their book, account and bank (cdsRelChequesEmitidos).
    bool SelectionaRelChequeInternosEmitidos(const QString &pSqlComp, const QString &pSqlOrdem);
    bool SelectionaRelChequeInternosEmitidosAteVencimento(const QString &pSqlComp,
                                                          const QString &pSqlOrdem,
                                                          const QDate &dVencimento);
    // "Ch.Aberto", "Ch.Compensado", "Ch.Sustado", "Ch.Cancelado" for A, C, S, X.
    static QString textoStatusCheque(const QString &status);
    ClientDataSet *cdsRelBanco = nullptr;
    ClientDataSet *cdsRelBancoContas = nullptr;
    ClientDataSet *cdsExtratoBancario = nullptr;
    ClientDataSet *cdsRelChequesEmitidos = nullptr;
    // The statement's rows of the period, as SelecionaRelExtatoBancario reads them, into
    // cdsAuxiliar; and the sum of their debits (0 when there are none).
    bool SelecionaRelExtatoBancarioAConciliar(const QDate &pDtInicio, const QDate &pDtFim,
                                              const QString &pSqlComp);
    double SelecionaSaldoAComciliar(const QDate &pDtInicio, const QDate &pDtFim,
                                    const QString &pSqlComp);

    // --- payables --------------------------------------------------------------------------------
    // Per supplier type: the sum of the values and of the amounts paid of the payables due in
    // the period, each payable counted once (cdsRelContasPagarTipoFornec: DESCRICAO, VALORPAGO,
    // TOTALPAGOVENC). The condition may name lp (payable), f (supplier) and fp (type).
    bool SelecionaContasPagarTipoFornec(const QString &pSqlCompl, const QDate &dInicio,
                                        const QDate &dFim);
    // Per supplier type: the payments made in the period (the same dataset, TOTALPAGOVENC 0).
    // The condition may name lpp (payment) too.
    bool SelecionaContasPagasTipoFornec(const QString &pSqlCompl, const QDate &dInicio,
                                        const QDate &dFim);
    // The expected billings of purchase orders not yet turned into an entry invoice, due in the
    // period, with their suppliers (cdsRelPrevFatPedidos; aliases LAP, F, M, TP).
    bool SelecionarPrev_Fat_PedidoPeriodo(const QString &pSqlCompl, const QString &pSqlOrdem,
                                          const QDate &dInicio, const QDate &dFim);
    ClientDataSet *cdsRelContasPagarTipoFornec = nullptr;
    ClientDataSet *cdsRelPrevFatPedidos = nullptr;

    // --- receivables summed per customer and document --------------------------------------------
    // The receivables whose date column (LAR.DT_VENCIMENTO or LAR.DT_EMISSAO) lies in the
    // period, summed per customer and document number into cdsRelLanctoRecCLienteResumo,
    // the customer's name taken from sCampoNome ("NOME" or "RAZAO"); SALDO_REC is value less
    // amount paid. Any other column is refused with an error and no rows. True when rows
    // came back.
    bool SelecionarLanctoRecResumoDocumento(const QString &sCampoData, const QDate &dInicio,
                                            const QDate &dFinal, const QString &sSqlCompl,
                                            const QString &sSqlOrdem, const QString &sCampoNome);
    void cdsRelLanctoRecCLienteResumoCalcFields(ClientDataSet &DataSet);
    ClientDataSet *cdsRelLanctoRecCLienteResumo = nullptr;

    // --- income statement ------------------------------------------------------------------------
    // The simple income statement of the company for the period (cdsRelDRESimples): the cash
    // and credit sales, the receivables due and, per chart-of-accounts description and sign,
    // the payables due of the suppliers tied to it; ordered by sign, "n" first.
    bool SelecionarRelDRESimples(const QDate &dInicio, const QDate &dFinal, int nIDEmpresa);
    static void cdsRelDRESimplesCalcFields(ClientDataSet &DataSet);
    ClientDataSet *cdsRelDRESimples = nullptr;

    // Scratch datasets the queries above leave their rows in.
    ClientDataSet *cdsExecSQL = nullptr;
    ClientDataSet *cdsAuxiliar = nullptr;

protected:
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;

private:
    void declareReceivables();
    void declaraDataSetsCaixa();
    void declareBanking();
    void declarePayables();
    void declareDRE();
};

FinanceReportsData &financeReportsData();
