#pragma once

#include "data/DataModule.h"
#include "data/ServerDataSets.h"

#include <QDate>
#include <QObject>

// The CRM module's server data module: the SQL datasets behind its client module's providers,
// on the main connection.
class TDMCRM_Server : public QObject
{
    Q_OBJECT
public:
    explicit TDMCRM_Server(QObject *parent = nullptr);
    ~TDMCRM_Server() override;
    SqlDataSet *dataSet(const QString &name, const QString &commandText = QString());

private:
    ServerDataSets m_dataSets;
};

// The CRM module's client data module: the follow-up contacts with customers and suppliers,
// and the CRM registries (contact channels, schooling, occupations and the other lists) the
// registries and the mass-message screens read.
class TDMCRM_Client : public DataModule
{
    Q_OBJECT
public:
    explicit TDMCRM_Client(QObject *parent = nullptr);
    ~TDMCRM_Client() override;

    // Reopen the follow-ups of customers (or suppliers) with the caller's condition and
    // order; true when a row came back. Values the condition names as :pa0, :pa1, ... are
    // bound from params.
    bool Selecionar_Acompanhar_Cliente_CRUD(const QString &sWhere, const QString &sOrdem,
                                            const QVariantList &params = {});
    bool Selecionar_Acompanhar_Fornecedor_CRUD(const QString &sWhere, const QString &sOrdem,
                                               const QVariantList &params = {});
    // The customers (suppliers) with their follow-ups dated in the range, for listings.
    bool Selecionar_Consulta_Acompanhar_Cliente(const QString &sWhere, const QString &sOrdem,
                                                const QDate &dtInicio, const QDate &dtFim);
    bool Selecionar_Consulta_Acompanhar_Fornecedor(const QString &sWhere, const QString &sOrdem,
                                                   const QDate &dtInicio, const QDate &dtFim);

    ClientDataSet *cdsCliente_Acompanhar = nullptr;
    ClientDataSet *cdsFornecedor_Acompanhar = nullptr;
    ClientDataSet *cdsConsulta_Acompanhar_Cliente = nullptr;
    ClientDataSet *cdsConsulta_Acompanhar_Fornecedor = nullptr;
    ClientDataSet *cdsCRM_Canal_Contato = nullptr;
    ClientDataSet *cdsCRM_Origem_Contato = nullptr;
    ClientDataSet *cdsCRM_Grau_Escolar = nullptr;
    ClientDataSet *cdsCRM_Formacao = nullptr;
    ClientDataSet *cdsCRM_Ocupacao = nullptr;
    ClientDataSet *cdsCRM_Ramo_Atividade = nullptr;
    ClientDataSet *cdsCRM_Ramo_Atuacao = nullptr;
    ClientDataSet *cdsCRM_Situacao_Conta = nullptr;
    ClientDataSet *cdsCRM_Situacao_Contato = nullptr;
    ClientDataSet *cdsCRM_Grau_Parentesco = nullptr;
    ClientDataSet *cdsCRM_Rede_Social = nullptr;

protected:
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;
};

extern TDMCRM_Server *DMCRM_Server;
extern TDMCRM_Client *DMCRM_Client;
