#pragma once

#include "data/DataModule.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// The cheques area's data: the customers' cheques of the selected company with what became of
// them (passed on, returned and the payments on a returned cheque, deposited, anticipated), their
// searches, sums and control summaries, and the company's own cheques and cheque books. Made at
// start with the other data modules and reached through chequesData(). It shows nothing itself:
// a database error or a refused cheque is told through the data layer's display.
class ChequesData : public DataModule
{
    Q_OBJECT
public:
    explicit ChequesData(QObject *parent = nullptr);
    ~ChequesData() override;

    // --- customers' cheques (of the selected company) ------------------------------------------
    bool SelecionarChequeExterno(const QString &pSqlCompl, const QString &pSqlOrdem);
    bool SelecionarChequeExternoDevolvidoID(int iID);
    bool SelecionarChequeExternoDevolvido_PG(int iID);
    bool SelecionarChequeExternoRepassadoID(int iID);
    int SelecionarCheque_Externo_Dev_PG_MAX(int iID); // the last payment's number, 0 for none
    // Sum, mean term in days and count of the cheques (returned cheques, with what was paid
    // on them) a condition admits; all 0 when none.
    bool PegaSomaChequeExterno(const QString &pSqlCompl, double &dSomaValor, double &dMediaPrazo,
                               int &iQtd);
    bool PegaSomaChequeExternoDevolvido(const QString &pSqlCompl, double &dSomaValor,
                                        double &dMediaPrazo, double &dPago, double &dMulta,
                                        double &dJuros, double &dDesconto, int &iQtd);
    // Stores the totals of a returned cheque's payments: what was paid, fine, interest,
    // discount, the number of payments and the latest payment date.
    void RecalcularTotaisCheque_Externo_Devolvido(int pID);
    bool AtualizarMultaJurosDescontoPagamentoCheque_Devolvido(int pID_Receber, int iQtdPagto,
                                                               double dMulta, double dJuros,
                                                               double dDesconto, double dPago,
                                                               const QDate &dtDataPagto);
    // Whether another cheque (of any company) has the same account, number, agency, bank and
    // holder's document (sCampo "CPF" or "CNPJ"); the user is told which.
    bool VerificaChequeExternoCadastrado(const QString &sCampo, const QString &sCPFouCNPJ,
                                         const QString &sNumConta, const QString &sAgencia,
                                         const QString &sNumCheque, int iID_Banco, int iID,
                                         const QString &sSQLComplemento);

    // --- customers' cheques: searches, deposits, anticipations and control summaries ----------
    bool SelecionarCheque_Externo(const QString &sSqlCompl, const QString &sSqlOrdem);
    bool SelecionarCheque_Externo_Periodo(const QString &sCampoData, const QDate &dInicio,
                                          const QDate &dFinal, const QString &sSqlCompl,
                                          const QString &sSqlOrdem);
    bool SelecionarCheque_Externo_Periodo_Pagto(const QString &sCampoData, const QDate &dInicio,
                                                const QDate &dFinal, const QString &sSqlCompl,
                                                const QString &sSqlOrdem);
    bool SelecionarCheque_Externo_Depositado(const QString &sSqlCompl, const QString &sSqlOrdem);
    bool SelecionarCheque_Externo_Antecipado(const QString &sSqlCompl, const QString &sSqlOrdem);
    bool SelecionarCheque_Externo_ResumoMes(const QString &sSqlCompl);
    bool SelecionarControle_Cheque_Externo(const QString &sSqlComplCHD,
                                           const QString &sSqlComplCHA, const QString &sSqlOrdem);
    bool SelecionarControle_Cheque_Externo_Periodo(const QDate &dInicio, const QDate &dFinal,
                                                   const QString &sSqlComplCHD,
                                                   const QString &sSqlComplCHA, int iID_Empresa);
    bool SelecionarControle_Cheque_Externo_Periodo_SoAntecipado(const QDate &dInicio,
                                                                const QDate &dFinal,
                                                                const QString &sSqlComplCHA,
                                                                int iID_Empresa);
    bool SelecionarControle_Cheque_Externo_Periodo_SoDeposito(const QDate &dInicio,
                                                              const QDate &dFinal,
                                                              const QString &sSqlComplCHD,
                                                              int iID_Empresa);
    // Left open in DMClient2->sds_Exec_2Camadas.
    bool SelecionarLancamento_Cheque_Devolvido_PG_Agrupar(const QDate &dInicio,
                                                          const QDate &dFinal,
                                                          const QString &sSqlCompl);

    // --- company cheques and cheque books -----------------------------------------------------
    bool SelecionaChequeInternoDoTalao(int iIDTalao);
    bool SelecionaChequeInternoDoTalaoPorDescacao(int iIDTalao, const QDate &dtIni,
                                                  const QDate &dtFim, const QString &sQlComp);
    bool SelecionaChequeInternoId_Banco_Conta_Extrato(int iID);
    // The first argument is the cheque book's key.
    bool SelecionaChequeInternoId_Banco_NumCheque(int iID_Banco, int nNumCheque);
    // Marks a company cheque as cleared on the statement's date.
    bool ConciliaChequeId_Banco_Conta_Extrato(int iID, const QDateTime &Data);
    bool SelecionaChequeTalao_Crud(const QString &sWhere, const QString &sOrdem);
    // The bank account of a cheque book with its bank (cdsCheque_TalaoDados).
    bool SelecionaDadosContaBancaria(int iIDConta);
    bool VerificarChequeVinculado_APagar(int idEmpresa, int idCheque, int &return_id,
                                         QDate &return_DtPag, double &return_Valor);
    // True (after showing its data) when another company cheque of the bank account has the
    // number; a number that is not digits finds none.
    bool VerificaChequeTalaoCadastrado(const QString &sNumCheque, const QString &sAgencia,
                                       const QString &sNumConta, int iID_Banco, int iID);

    // --- calculated fields ----------------------------------------------------------------------
    void cdsCheque_ExternoCalcFields(ClientDataSet &DataSet);
    void cdsCheque_Externo_DevolvidoCalcFields(ClientDataSet &DataSet);
    void cdsCheque_TalaoDadosCalcFields(ClientDataSet &DataSet);
    void cdsCheque_InternoCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_Cheque_ExternoCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_Cheque_Ext_PagtoCalcFields(ClientDataSet &DataSet);
    void cdsControle_Cheque_ExternoCalcFields(ClientDataSet &DataSet);

    // --- datasets -----------------------------------------------------------------------------
    // Customers' cheques and their follow-up rows.
    ClientDataSet *cdsCheque_Externo = nullptr;
    ClientDataSet *cdsCheque_Externo_Repassado = nullptr;
    ClientDataSet *cdsCheque_Externo_Devolvido = nullptr;
    ClientDataSet *cdsCheque_Externo_Dev_Pagto = nullptr;
    // Cheque books, the company's own cheques, and the customers' cheques' searches.
    ClientDataSet *cdsCheque_Talao = nullptr;
    ClientDataSet *cdsCheque_TalaoDados = nullptr;
    ClientDataSet *cdsCheque_Interno = nullptr;
    ClientDataSet *cdsConsulta_Cheque_Externo = nullptr;
    ClientDataSet *cdsConsulta_Cheque_Ext_Pagto = nullptr;
    ClientDataSet *cdsControle_Cheque_Externo = nullptr;
    ClientDataSet *cdsCheque_Externo_Antecipado = nullptr;
    ClientDataSet *cdsCheque_Externo_Depositado = nullptr;
    ClientDataSet *cdsCheque_Externo_ResumoMes = nullptr;

    // The select lists and joins of the customers' cheque searches; conditions follow the
    // seller's join.
    static const char *const kConsultaChequeExternoSelect;
    static const char *const kConsultaChequeExtPagtoSelect;
};

// The cheques module made at start (looked up by its name once per module).
ChequesData &chequesData();
