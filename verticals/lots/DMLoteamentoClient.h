#pragma once

#include "verticals/VerticalDataModule.h"

// The land-lot module's server data module: the SQL datasets behind its client module's
// providers, on the main connection.
class TDMLoteamentoServer : public VerticalServerModule
{
    Q_OBJECT
public:
    explicit TDMLoteamentoServer(QObject *parent = nullptr);
    ~TDMLoteamentoServer() override;
};

// The land-lot module's client data module: developments, their partners and the partners'
// quotas, registry offices, lots with their sale terms, transfers of lots between customers,
// the Price-table coefficients and the link between a lot and its receivables (whose
// NUM_NOTA is the development's ID followed by the lot's ID).
//
// Fragments are appended to fixed text as the callers build them in code (conditions that
// begin with AND, and an ORDER BY where a method takes one); values a fragment names as
// :pa0, :pa1, ... are bound from params (after the method's own parameters where it has them,
// as each method says).
class TDMLoteamentoClient : public VerticalDataModule
{
    Q_OBJECT
public:
    explicit TDMLoteamentoClient(QObject *parent = nullptr);
    ~TDMLoteamentoClient() override;

    // --- partners, developments, registry offices ----------------------------------------
    bool SelecionaSocio_CRUD(const QString &sWhere, const QString &sOrderBy,
                             const QVariantList &params = {});
    // Partners with their municipality's name (CIDADE) and state (UF_MUNICIPIO).
    bool LocalizaLT_Socios(const QString &pSqlCompl, const QVariantList &params = {});
    // Quotas with the partner's name and contacts.
    bool Localiza_Empreendimento_Socios(const QString &pSqlCompl,
                                        const QVariantList &params = {});
    bool SelecionaEmpreemdimento_CRUD(const QString &sWhere, const QString &sOrderBy,
                                      const QVariantList &params = {});
    // The development's picture into cdsFoto_Empreendimento; true when found.
    bool SelecionarFoto_Empreendimento(const QString &pSqlCompl, const QVariantList &params = {});
    // The development's name; empty when none.
    QString SelecionarNomeEmpreendimento(const QString &pSqlCompl,
                                         const QVariantList &params = {});
    // The development's monthly financing rate in percent; 0 when none.
    double Get_TaxaFinanciamento_Empreendimento(int iID_Empresa, int iID_Empreendimento);

    // --- lots ---------------------------------------------------------------------------
    // The lot's monthly financing rate in percent; 0 when there is no such lot.
    double Get_TaxaFinanciamento_Lote(int iID_Lote, int iID_Empresa, int iID_Empreendimento);
    bool Selecionar_LT_Lotes_CRUD(const QString &pSqlCompl, const QVariantList &params = {});
    // The lot list into cdsConsulta_LT_Lote: every lot column with its development, seller
    // and customer, and what its receivables were paid (the owner's), still owe and owe up
    // to today. The fragment may end with its own order.
    bool SelecionarConsulta_LT_Lotes(const QString &pSqlCompl, const QVariantList &params = {});
    // The same list with the amount received of the receivables due up to Dt_Vencto, and the
    // balances of sold lots only.
    bool SelecionarConsulta_LT_LotesPorVencto(const QString &pSqlCompl,
                                              const QDateTime &Dt_Vencto,
                                              const QVariantList &params = {});
    // The list of current owners and, after it, one row per transfer with the former
    // owner's customer columns and sums, into cdsConsulta_LT_LoteUnion. The fragment goes
    // into both halves; pOrdem names columns by position.
    bool SelecionarConsulta_LT_Lotes_Com_Cli_Transf(const QString &pSqlCompl,
                                                    const QString &pOrdem,
                                                    const QVariantList &params = {});
    // The lot sale view into cdsLoteVenda (the list's columns without the sums, with the
    // customer's city and billing city).
    bool SelecionarConsulta_Lotes_Disponiveis(const QString &pSqlCompl,
                                              const QVariantList &params = {});
    // Transfers made from the first moment of dtInicio to the last of dtfim, with the old and
    // new customer's names and the lot's figures; the fragment's values from :pa2 on.
    bool SelecionarConsulta_LT_Lotes_Transferidos_Periodo(const QDate &dtInicio,
                                                          const QDate &dtfim,
                                                          const QString &pSqlCompl,
                                                          const QString &pSqlOrdem,
                                                          const QVariantList &params = {});
    // The link of a receivable to its lot into cdsLote_Lancamento_a_Receber; true when found.
    bool Get_ContaReceber_Lote(int iID_ContaReceber, int iID_Empresa);
    // The links of a lot's receivables; true when there is one.
    bool Get_ContaReceber_LoteID(int iID_Lote, int iID_Empresa);

    // --- coefficients, single values ------------------------------------------------------
    bool SelecionaCoeficienteConversaoPrice_Empresa(int iID_Empresa);
    // The Price-table coefficient of a number of months; 0 when there is none.
    double PegaCoeficienteConversaoPrice(int iID_Empresa, int iQtdMeses);
    // Runs a SELECT built by the caller's code and answers the named column of its first row
    // as text: empty without a row, one blank after the error message.
    QString PegarResultadoCampoTabela(const QString &sCampoResultado, const QString &sSQLFull,
                                      const QVariantList &params = {});
    // Steps the named generator by one and answers its new value; 0 on error. Only a plain
    // identifier is taken as a name.
    int Pega_Generator_ID_Dinamico(const QString &sNome_Generator);
    // What is still to receive of a lot's receivables (the customer's, of that NUM_NOTA) due
    // after dDtFinal: their full value when a payment came after that day, else the open
    // value of those not paid at all.
    double TotalizaValorReceberLote(int iIDEmpresa, int iIDCliente, int iNumNota,
                                    const QDateTime &dDtFinal);
    // The income statement: per company, customer and lot, the fully paid receivables whose
    // last payment lies in the period; the fragment's values from :pa2 on.
    bool RelInformeRendimentos(const QString &sWhere, const QString &sOrderBy,
                               const QDate &dtInicial, const QDate &dtFinal,
                               const QVariantList &params = {});

    // --- deletes ------------------------------------------------------------------------
    bool ExcluirRegEmpreendimento_Socio(int iIDEmpresa, int iIDSocio, int iIDEmpreendimento,
                                        int iIDUsuario);
    // A lot that still has receivable links is refused by the database (the message tells).
    bool ExcluirRegLotes(int iIDEmpresa, int iIDLote, int iIDEmpreendimento, int iIDUsuario,
                         int iLote_Num, const QString &sQuadra);
    // The lot's receivable links, without an audit row.
    bool ExcluirRegLotesLanctoRec(int iIDEmpresa, int iIDLote, int iIDEmpreendimento);

    // --- calculated fields ----------------------------------------------------------------
    void cdsConsulta_LT_LoteCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_LT_LoteUnionCalcFields(ClientDataSet &DataSet);
    void cdsLoteVendaCalcFields(ClientDataSet &DataSet);
    void cdsLT_LOTECalcFields(ClientDataSet &DataSet);

    ClientDataSet *cdsLT_SOCIO = nullptr;
    ClientDataSet *cdsLT_EMPREENDIMENTO = nullptr;
    ClientDataSet *cdsLT_EMPREENDIMENTO_SOCIO = nullptr;
    ClientDataSet *cdsConsulta_EMP_Socio = nullptr;
    ClientDataSet *cdsConsulta_LT_Socio = nullptr;
    ClientDataSet *cdsLT_CARTORIO_RI = nullptr;
    ClientDataSet *cdsLT_LOTE = nullptr;
    ClientDataSet *cdsConsulta_LT_Lote = nullptr;
    ClientDataSet *cdsConsulta_LT_LoteUnion = nullptr;
    ClientDataSet *cdsLoteVenda = nullptr;
    ClientDataSet *cdsFoto_Empreendimento = nullptr;
    ClientDataSet *cdsTransf_Lote_Cliente = nullptr;
    ClientDataSet *cdsConsulta_Transf_Lote = nullptr;
    ClientDataSet *cdsLT_Conversao_Coeficiente = nullptr;
    ClientDataSet *cdsRelInformeRendimentos = nullptr;
    ClientDataSet *cdsLote_Lancamento_a_Receber = nullptr;
    ClientDataSet *cdsExecSQL = nullptr;
    ClientDataSet *sds_Exec_2Camadas = nullptr;

protected:
    VerticalServerModule *servidor() const override;

private:
    // The text of the lot list: columns, sums (each with its extra condition) and joins.
    struct Somas
    {
        QString recebido, saldo, aberto;
    };
    QString textoLista(const Somas &somas) const;
    // The date as the statements write it: 'dd.mm.yyyy' between single quotes.
    static QString dataSql(const QDate &d);
    QDate hoje() const;
};

extern TDMLoteamentoServer *DMLoteamentoServer;
extern TDMLoteamentoClient *DMLoteamentoClient;
