#pragma once

#include "data/AuxiliaryQueries.h"
#include "data/BusinessClock.h"
#include "data/DataModule.h"
#include "data/FinanceLookups.h"

#include <QDate>
#include <QDateTime>

// The second client data module: the client datasets of the finance, cash book, bank,
// quote, service-order and promotion tables, their
// calculated fields, and the methods that query and update them.
class TDMClient2 : public DataModule,
                   public BusinessClock,
                   public FinanceLookups,
                   public AuxiliaryQueries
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

    // Statements (AuxiliaryQueries).
    bool ExecutaSQL_ExceptionDM2(const QString &pTextoSQL) override;
    bool ExecutaSQL_ExceptionDM2(const QString &pTextoSQL,
                                 const QVariantList &pParametros) override;

    // --- registries -------------------------------------------------------------------------
    // Every row of the per-user, per-screen access table, into cdsAcessos.
    bool SelecionaFormularios();

    // === bank accounts (receivables, payables, cash book and statements: area modules) ======
    // Selectors answer whether a row came back; getters answer 0 (or a null date) when none
    // did; statements answer whether they ran. Database errors show "Erro SQL" with the
    // method's title and never reach the caller.

    // --- bank accounts (the cash book and the statements are the banking module's) ----------
    bool SelecionarContaBancaria(const QString &sSQL_Where) override;

    // --- chart of accounts and small lookups ----------------------------------------------
    bool SelecionaPlano_de_Contas_Crud(const QString &sWhere, const QString &sOrdem) override;
    int SelecionaPlano_de_Contas_Contar(const QString &sWhere) override;
    bool LocalizaPlanoContas(const QString &pSqlCompl) override;
    bool SelecionaHistoricoCobrancaIDLanctoRec(int pID);
    bool LocalizaColaboradores(const QString &sWhere) override;

    // A general setting of the selected company (its settings row opened when closed).
    QString configuracaoGeral(const char *campo) const override;

    // --- deletions and updates on behalf of the screens ---------------------------------------
    // A deletion removes its rows with one audit row ("D") each, in one transaction that joins
    // the caller's; database errors are shown under the method's title and answer false.
    bool ExcluirVinculoContaCobranca(int iID_Empresa_Cobranca, int iID_Lancamento_A_Receber,
                                     int iID_Empresa);
    bool ExcluirVinculoLancamento_Cobranca(int iID_Lancamento_A_Receber, int iID_Empresa);

    // --- banks ------------------------------------------------------------------------------
    int PegarCodigo_BancoPeloID(int iID) override;
    int PegarID_BancoPeloCodigo(int iCodigo) override;

    // --- calculated fields ------------------------------------------------------------------
    void cdsPlano_ContaCalcFields(ClientDataSet &DataSet);

    // The query datasets are AuxiliaryQueries', the finance tables FinanceLookups'.
    // --- datasets: the collection history and per-screen access
    ClientDataSet *cdsHistorico_Cobranca = nullptr;
    ClientDataSet *cdsAcessos = nullptr;

protected:
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;

private:
    void declareReceivablesAndPayables();
    void declareCashBookAndBanks();
    void declareProductsAndCollaborators();
    void declareFiscalAndAuxiliary();
    void bindMembers();
    void wireCalcFields();

    std::unique_ptr<SqlDataSet> m_conDataSet, m_execDataSet;
    std::unique_ptr<ClientDataSet> m_con, m_exec;
};

extern TDMClient2 *DMClient2;
