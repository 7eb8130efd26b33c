#pragma once

#include "verticals/VerticalDataModule.h"

#include <QDate>

// The events module's server data module: the SQL datasets behind its client module's
// providers, on the main connection.
class TDM_Eventos_Server : public VerticalServerModule
{
    Q_OBJECT
public:
    explicit TDM_Eventos_Server(QObject *parent = nullptr);
    ~TDM_Eventos_Server() override;
};

// The events module's client data module: event types, themes and halls, the hall bookings
// with their status texts, the agenda of a period or a month and the day count that keeps one
// booking per hall per day.
//
// Fragments are appended to fixed text as the callers build them in code (conditions that
// begin with AND, then an ORDER BY); values a fragment names as :paN are bound from params,
// numbered after the method's own parameters.
class TDM_Eventos_Client : public VerticalDataModule
{
    Q_OBJECT
public:
    explicit TDM_Eventos_Client(QObject *parent = nullptr);
    ~TDM_Eventos_Client() override;

    // --- registries and bookings ------------------------------------------------------------
    bool Selecionar_Tipo_Evento_CRUD(const QString &sWhere, const QString &sOrdem,
                                     const QVariantList &params = {});
    bool Selecionar_Tema_Evento_CRUD(const QString &sWhere, const QString &sOrdem,
                                     const QVariantList &params = {});
    bool Selecionar_Agendamento_Evento_CRUD(const QString &sWhere, const QString &sOrdem,
                                            const QVariantList &params = {});
    // The agenda of the days dtInicio to dtFim (:pa0, :pa1), with the customer's full record.
    bool Selecionar_Consulta_Agendamento_Eventos(const QDate &dtInicio, const QDate &dtFim,
                                                 const QString &sWhere, const QString &sOrdem,
                                                 const QVariantList &params = {});
    // The same agenda, summarised, as the seller's and customer's registries show it.
    bool Selecionar_Consulta_Agendamento_Resumo(const QDate &dtInicio, const QDate &dtFim,
                                                const QString &sWhere, const QString &sOrdem,
                                                const QVariantList &params = {});
    // The summary of one month of one year (:pa0, :pa1).
    bool Selecionar_Consulta_Agendamento_ResumoMesAno(int dtMes, int dtAno, const QString &sWhere,
                                                      const QString &sOrdem,
                                                      const QVariantList &params = {});
    // The bookings of the day (:pa0) under the condition; 0 when none or on error.
    int Verificar_Local_Agendamento_Dia(const QDate &dtData, const QString &sWhere,
                                        const QString &sOrdem, const QVariantList &params = {});

    // --- deletes of an event sale's dependents ------------------------------------------------
    // Each removes the sale's rows and writes one audit row ("D") per row, in one transaction:
    // a refused row leaves the rows and the audit as they were. False when nothing was found
    // or on error. Receivables and cheques are the sale's own: its number, company and
    // customer.
    bool ExcluirRegEventos_VendasAReceber(int iID_Eventos_Vendas, int iIDUsuario);
    bool ExcluirRegEventos_VendasCheques(int iID_Eventos_Vendas, int iIDUsuario);
    bool ExcluirRegEventos_VendasItem(int iCodigo, int iID_Eventos_Vendas, int iIDUsuario);
    bool ExcluirRegEventos_VendasPagamentos(int iID_Eventos_Vendas, int iIDUsuario);

    // --- calculated fields ----------------------------------------------------------------
    // The words of a booking's status and order letters (exact, case-sensitive).
    static QString textoStatus(const QString &status);
    static QString textoFechado(const QString &fechado);
    void cdsEventos_AgendamentoCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_Eventos_AgendamentoCalcFields(ClientDataSet &DataSet);
    void cdsConsulta_Agendamento_ResumoCalcFields(ClientDataSet &DataSet);

    ClientDataSet *cdsEventos_Tipo_Evento = nullptr;
    ClientDataSet *cdsEventos_Tema = nullptr;
    ClientDataSet *cdsEventos_Local_Salao = nullptr;
    ClientDataSet *cdsEventos_Agendamento = nullptr;
    ClientDataSet *cdsConsulta_Eventos_Agendamento = nullptr;
    ClientDataSet *cdsConsulta_Agendamento_Resumo = nullptr;
    ClientDataSet *cdsExecSQL = nullptr;
    ClientDataSet *cdsAuxiliar = nullptr;
    ClientDataSet *sds_Con_2Camadas = nullptr;
    ClientDataSet *sds_Exec_2Camadas = nullptr;

protected:
    VerticalServerModule *servidor() const override;

private:
    // The captions the registries' grids show.
    void rotulos();
    bool agendaPeriodo(ClientDataSet *dataSet, const char *colunas, const QDate &dtInicio,
                       const QDate &dtFim, const QString &sWhere, const QString &sOrdem,
                       const QVariantList &params, const QString &titulo);
};

extern TDM_Eventos_Server *DM_Eventos_Server;
extern TDM_Eventos_Client *DM_Eventos_Client;
