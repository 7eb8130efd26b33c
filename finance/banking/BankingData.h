#pragma once

#include "data/DataModule.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

class SqlStatement;

// The banking area's data: the cash book (the cash of the day of each company and user, the
// movements settlements post into it and take out again, the extra values counted in a cash box
// and the open cash boxes), the bank accounts' statements with their saved day balances, the
// instalments issued as bank titles and their anticipation by a bank, and the collection
// agencies with the instalments handed to them and the agreements made through them.
// Made at start with the other data modules and reached through bankingData(). It shows nothing
// itself: a database error, a closed cash or a refusal is told through the data layer's display.
// The banks, the bank accounts and the chart of accounts stay with the second client module:
// every area reads them, and the client modules' own lookups point into them.
class BankingData : public DataModule
{
    Q_OBJECT
public:
    explicit BankingData(QObject *parent = nullptr);
    ~BankingData() override;

    // Selectors answer whether a row came back; getters answer 0 (or a null date) when none
    // did; statements answer whether they ran. Database errors show "Erro SQL" with the
    // method's title and never reach the caller.

    // --- the cash of the day and its movements ----------------------------------------------
    // Whether that cash may be used: open, missing or the placeholder 0.
    bool CaixaFechado(int iIDUsuario, int iIDEmpresa, int iIDCaixa);
    // Whether the user's cash of that day is open, opening it when the company opens cashes
    // automatically.
    bool CaixaFechadoData(int iIDUsuario, int iIDEmpresa, const QDate &dtData);
    // Whether CaixaFechadoData would let the day's closings in, without making the cash book
    // it would make: the user's cash book of the day is open, or there is none yet and the
    // company makes it at the first closing. Writes nothing (a sale just opened is told early).
    bool CaixaAceitaFechamento(int iIDUsuario, int iIDEmpresa, const QDate &dtData);
    bool Caixa_Movimento_No_Banco(int iIDUsuario, int iIDEmpresa, int iIDCaixa,
                                  int iIDCaixaMovimento);
    // Opens the user's treasury cash of the day with zero amounts; its id, 0 on failure.
    int IncluirCaixaAutomatico(const QDate &dData, int iID_Empresa, int iID_Usuario);
    int RetornaID_CaixaDia(const QDate &dData, int iID_Empresa);
    int RetornaID_CaixaDiaPorUsuario(const QDate &dData, int iID_Empresa, int iID_Usuario);
    // The cash's closed flag ("S" or "N") as it stands now, its row held until the caller's
    // transaction ends: a posting into the cash and the cash's closing wait for each other, so
    // a closing counts every movement posted before it and no movement enters a closed cash.
    // Empty when the cash is gone. Runs inside the caller's transaction.
    std::optional<QString> FechadoTravado(int iIDCaixa, int iIDEmpresa);
    // Posts a credit or debit into the user's cash of that day; the movement's id, or 0 when
    // the supervisor let the settlement skip the cash. The cash's row is held (FechadoTravado)
    // until the caller's posting commits. A closed cash, a refusal or a movement the database
    // refuses ends the caller's action silently (after telling the user).
    int VincularAOCaixa(int idUsuario, int iIDEmpresa, int iIDPlanoConta,
                        const QDateTime &dtDataHora, const QString &sDescricao,
                        const QString &sNumDoc, const QString &sTipoCD, double dVCredito,
                        double dVDebito);
    // The movements of many settlements of one user at one moment, inside the caller's
    // transaction (a bank return of a thousand titles): the first goes through VincularAOCaixa,
    // which checks the cash, asks what it must and holds the cash; the others go into that same
    // cash by one prepared statement, their keys reserved from the generator in one call.
    class VinculosDoCaixa
    {
    public:
        VinculosDoCaixa(int idUsuario, int iIDEmpresa, int iIDPlanoConta, const QDateTime &quando,
                        int quantos);
        ~VinculosDoCaixa();
        // As VincularAOCaixa: the movement's id, or 0 when the cash is not moved.
        int vincular(const QString &sDescricao, const QString &sNumDoc, const QString &sTipoCD,
                     double dVCredito, double dVDebito);
        // The cash the movements went into (0 before the first, or when none is moved).
        int idCaixa() const { return m_idCaixa; }

    private:
        int m_usuario, m_empresa, m_plano;
        QDateTime m_quando;
        int m_quantos;
        bool m_primeiro = true;
        int m_idCaixa = 0;
        bool m_negativo = false;
        qint64 m_proximaChave = 0, m_ultimaChave = -1;
        std::unique_ptr<SqlStatement> m_inserir;
    };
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

    // --- cash extra values and the open cash boxes --------------------------------------------
    bool SelecionaCaixaValoresAdic_Caixa(int pID_Caixa, int pID_Empresa);
    // Left open in DMClient->cdsAuxiliar__.
    bool SelecionaCaixaValoresAdic_Periodo(int pID_Empresa, const QDate &pDtInicial,
                                           const QDate &pDtFinal);
    // The open cash boxes of the day in every company, each with its user; the company is
    // not a condition.
    bool SelecionaRateioCaixa(const QDate &pData, int pID_Empresa);
    // The sales of the current extra value's payment type in the current cash box (its company,
    // user and day), not cancelled; 0 when there are none.
    double ValorVendaTipoPagto();

    // --- bank statements and daily balances -------------------------------------------------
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

    // --- the chart of accounts ----------------------------------------------------------------
    // Whether another account of the selected company has the code.
    bool VerificaContaExiste(const QString &sConta, int iIDComparar);

    // --- collection agencies, agreements, bank titles and anticipation ------------------------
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
    // The numbers of one remittance of the account, taken inside the caller's transaction:
    // `titulos` nossos números (the account keeps the last one given; the first is answered)
    // and the next remittance number. The account's row stays held until the transaction
    // ends: another workstation's remittance on the account waits for it and then meets an
    // update conflict (ConflitoDeAtualizacao), to take its numbers again after these.
    struct NumeracaoRemessa
    {
        qint64 primeiroNossoNumero = 0;
        int remessa = 0;
    };
    NumeracaoRemessa numerarRemessa(int idBancoConta, int titulos);
    // Registers the boleto the account issues under the number, for the customer, inside the
    // caller's transaction. The database keeps one boleto per account and number: a number the
    // account already gave refuses with Error, naming it.
    void registrarTitulo(int idBancoConta, qint64 nossoNumero, int idEmpresa, int idCliente,
                         int remessa);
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

    // --- calculated fields ----------------------------------------------------------------------
    void cdsCaixaCalcFields(ClientDataSet &DataSet);
    void cdsCaixa_MovimentoCalcFields(ClientDataSet &DataSet);
    void cdsCaixa_Valores_AdicCalcFields(ClientDataSet &DataSet);
    void cdsBanco_Conta_ExtratoCalcFields(ClientDataSet &DataSet);
    void cdsBanco_Conta_SaldosCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_Lanc_AntecipadoCalcFields(ClientDataSet &DataSet);
    void cdsControle_Titulo_BancarioCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_Titulo_BancarioCalcFields(ClientDataSet &DataSet);
    void cdsContas_CobrancaCalcFields(ClientDataSet &DataSet);
    void cdsContas_AcordoCalcFields(ClientDataSet &DataSet);

    // --- datasets -----------------------------------------------------------------------------
    // The cash book: cash boxes, their movements, the movements' links to the sales and service
    // orders that posted them, the extra values counted and the open cash boxes.
    ClientDataSet *cdsCaixa = nullptr;
    ClientDataSet *cdsCaixa_Movimento = nullptr;
    ClientDataSet *cdsCupomFiscal_Caixa_Movimento = nullptr;
    ClientDataSet *cdsOrdemServico_Caixa_Movimento = nullptr;
    ClientDataSet *cdsCaixa_Valores_Adic = nullptr;
    ClientDataSet *cdsRateioCaixa = nullptr;
    // The bank accounts' statement rows and saved day balances.
    ClientDataSet *cdsBanco_Conta_Extrato = nullptr;
    ClientDataSet *cdsBanco_Conta_Saldos = nullptr;
    // Bank titles and their anticipation: the anticipation batches, the anticipated instalments,
    // the anticipations of receivables, and the title searches and control summaries.
    ClientDataSet *cdsConsulta_Lanc_Antecipado = nullptr;
    ClientDataSet *cdsLancamento_antecipacao = nullptr;
    ClientDataSet *cdsLancamento_A_Receber_Antecipado = nullptr;
    ClientDataSet *cdsAntecipacao_Recebiveis = nullptr;
    ClientDataSet *cdsAntecipacao_RecebiveisRel = nullptr;
    ClientDataSet *cdsControle_Titulo_Bancario = nullptr;
    ClientDataSet *cdsConsulta_Titulo_Bancario = nullptr;
    // Collection agencies and types, the instalments handed to them and the agreements.
    ClientDataSet *cdsEmpresa_Cobranca = nullptr;
    ClientDataSet *cdsTipo_Cobranca = nullptr;
    ClientDataSet *cdsContas_Cobranca = nullptr;
    ClientDataSet *cdsCobranca_Lancamento_a_Receber = nullptr;
    ClientDataSet *cdsCobranca_Acordo = nullptr;
    ClientDataSet *cdsContas_Acordo = nullptr;

protected:
    // The server datasets these read are the second server module's, as they always were.
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;

private:
    friend class VinculosDoCaixa;
    // The transaction in which cdsCaixa_Movimento last read a cash for a settlement.
    quint64 m_transacaoCaixaMovimento = 0;
    // The declarations kept beside the screens of their theme.
    void declareBankTitles();
    void declareCollection();
};

// The banking module made at start (looked up by its name once per module).
BankingData &bankingData();

// What removes a cash movement needs the user's cash book of that day: without it (id 0)
// tells that it must be opened first and ends the caller's action silently.
void exigirCaixaDoDia(int idCaixa);
