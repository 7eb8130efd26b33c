#pragma once

#include "data/DataModule.h"

#include <QDate>
#include <QDateTime>

class SqlConnection;

// The main client data module: the datasets of the core business tables, the scratch
// datasets, and the services every screen uses to reach the database outside the datasets.
class TDMClient : public DataModule
{
    Q_OBJECT
public:
    explicit TDMClient(QObject *parent = nullptr);
    ~TDMClient() override;

    void DataModuleCreate();

    // --- state ------------------------------------------------------------------------------
    int idEmpresa_DM = 0;
    int IDUsuario = 0;
    QString NomeUsuario;
    int iFormaPagtoSelecionada = 0;
    bool bVisao_Comercial = false;
    QDate dtDataEvento_Global;
    bool bConexaoRemota_Usar = false;

    // --- statements, existence, generators, audit --------------------------------------------
    bool ExecutaSQL(const QString &pTextoSQL);
    bool ExecutaSQL_Exception(const QString &pTextoSQL);
    bool ExecutaSQLLog(int pID_Usuario, const QString &pAcao, const QString &pCamposAlterados,
                       const QDateTime &pDataHora, const QString &pTabela);
    int Obter_ID_GenId(const QString &sGenerator);
    int MaxIDProduto();
    bool ExisteEstoqueProduto(int iCodigo, int iEmpresa);
    bool Verificar_Registro_Existe(const QString &sTextoSQL);

    // New-record handler: the key from the table's generator into the first field, and the
    // selected company into ID_EMPRESA.
    void GetID(ClientDataSet &dataSet);
    // Save-error handler: reports the refused row.
    void GetError(ClientDataSet &dataSet, const DatabaseError &error, UpdateKind kind,
                  ReconcileAction &action);
    // The application's exception handler.
    void ManipulaExcecoes(const std::exception &e);

    SqlConnection *connection() const;

    // --- datasets ---------------------------------------------------------------------------
    ClientDataSet *cdsConfiguracoesGerais = nullptr;
    ClientDataSet *cdsUnidadeMedida = nullptr;
    ClientDataSet *cdsAuxiliar__ = nullptr;
    ClientDataSet *cdsExecSQL__ = nullptr;

protected:
    // Attaches the new-record and save-error handlers to every client dataset, then removes
    // the new-record handler from the datasets whose keys are set by hand.
    void wireHandlers(const QStringList &handKeyed);
};

extern TDMClient *DMClient;
