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

// The land-lot module's client data module: developments, lots, the link between a lot and
// its receivables (whose NUM_NOTA is the development's ID followed by the lot's ID) and the
// transfers of lots between customers. The members here are those the receivables, the
// customer and seller registries and the land-lot contract screens call.
//
// Fragments are appended to fixed text as the callers build them from their own values;
// values the fragment names as :pa0, :pa1, ... are bound from params.
class TDMLoteamentoClient : public VerticalDataModule
{
    Q_OBJECT
public:
    explicit TDMLoteamentoClient(QObject *parent = nullptr);
    ~TDMLoteamentoClient() override;

    // The lot list into cdsConsulta_LT_Lote: every lot column with its development, seller,
    // customer and the development's municipality, the amounts received and open of the
    // lot's receivables (the current owner's; those due up to today apart), and the list's
    // figures (xStatus, xValor_Parcela, xValorAReceber, ...) as columns; true when rows came
    // back. The fragment may end with its own order.
    bool SelecionarConsulta_LT_Lotes(const QString &pSqlCompl, const QVariantList &params = {});
    // The link of a receivable to its lot into cdsLote_Lancamento_a_Receber; true when found.
    bool Get_ContaReceber_Lote(int iID_ContaReceber, int iID_Empresa);
    // The lot's monthly financing rate in percent; 0 when there is no such lot.
    double Get_TaxaFinanciamento_Lote(int iID_Lote, int iID_Empresa, int iID_Empreendimento);
    // Runs a SELECT built by the caller's code and answers the named column of its first row
    // as text: empty without a row, one blank after the error message.
    QString PegarResultadoCampoTabela(const QString &sCampoResultado, const QString &sSQLFull,
                                      const QVariantList &params = {});
    // The development's picture into cdsFoto_Empreendimento; true when found.
    bool SelecionarFoto_Empreendimento(const QString &pSqlCompl, const QVariantList &params = {});
    // The development's name; empty when none.
    QString SelecionarNomeEmpreendimento(const QString &pSqlCompl,
                                         const QVariantList &params = {});

    ClientDataSet *cdsConsulta_LT_Lote = nullptr;
    ClientDataSet *cdsFoto_Empreendimento = nullptr;
    ClientDataSet *cdsTransf_Lote_Cliente = nullptr;
    ClientDataSet *cdsLote_Lancamento_a_Receber = nullptr;
    ClientDataSet *cdsExecSQL = nullptr;
    ClientDataSet *sds_Exec_2Camadas = nullptr;

protected:
    VerticalServerModule *servidor() const override;
};

extern TDMLoteamentoServer *DMLoteamentoServer;
extern TDMLoteamentoClient *DMLoteamentoClient;
