#pragma once

#include "data/DataModule.h"
#include "data/ServerDataSets.h"

#include <QObject>
#include <QPair>

// The server side of an optional business module (land lots, events, real estate, clinic):
// the SQL datasets behind its client module's providers, all on the main connection, each
// made on first use.
class VerticalServerModule : public QObject
{
    Q_OBJECT
public:
    explicit VerticalServerModule(const QString &name, QObject *parent = nullptr);
    ~VerticalServerModule() override;
    SqlDataSet *dataSet(const QString &name, const QString &commandText = QString());

private:
    ServerDataSets m_dataSets;
};

// The frame the client data modules of the optional business modules share: how the module
// wires its datasets when it is made, how a new row gets its key and company, how a refused
// save is told, and the shapes of its query, value and delete methods. Each module declares
// its datasets, then calls DataModuleCreate with the datasets whose keys are set by hand.
//
// Fragments handed to the methods are the methods' internal contract: the callers build them
// in code from integers and ":paN" placeholders whose values travel as bound parameters;
// typed text never goes into them.
class VerticalDataModule : public DataModule
{
    Q_OBJECT
public:
    ~VerticalDataModule() override;

    // New-row handler of the module's datasets: the key from the generator of the table the
    // dataset is named after (its name from the 4th character, whatever the prefix) into the
    // first field, and the current company into ID_EMPRESA where there is one. A generator
    // error reaches the code that inserted the row.
    void GetID(ClientDataSet &DataSet);
    // Save-error handler: brings the program to the front and tells the database's message;
    // the refused row is not written and the apply counts it.
    void GetError(ClientDataSet &DataSet, const DatabaseError &E, UpdateKind Kind,
                  ReconcileAction &Action);

    // "COLUNA=valor" pairs joined by " | ": the audit text of the keys a delete removed.
    static QString textoChaves(const QList<QPair<QString, QVariant>> &chaves);

protected:
    VerticalDataModule(const QString &name, QObject *parent);

    // Creation: every declared dataset gets GetID and GetError; then the hand-keyed ones lose
    // GetID again (their keys come from the screen or from the rows they link).
    void DataModuleCreate(const QStringList &handKeyed);

    // The module's server module. It may be made after the client module: it is asked for
    // only when a provider first needs its SQL dataset.
    virtual VerticalServerModule *servidor() const = 0;
    // Names of the SQL datasets that the main server module serves instead of the module's
    // own (the one-off reads over TDMServer's sdsExecSQL).
    QStringList m_doServidorPrincipal;
    SqlDataSet *serverDataSet(const QString &name, const QString &commandText) override;

    // --- the shapes of the module's methods --------------------------------------------------
    // Every one shows "Erro SQL \"<titulo>\":" with the database's message on failure and
    // never lets the error out; values for :pa0, :pa1, ... are bound in order.
    // Selection: reopens the dataset; true when it has a row (false on error).
    static bool selecionar(ClientDataSet *dataSet, const QString &sql, const QVariantList &params,
                           const QString &titulo);
    // The same for the few methods whose message carries its own head ("0101:Erro SQL
    // \"<titulo>\":"): the head, a line end and the database's message.
    static bool selecionarComCabecalho(ClientDataSet *dataSet, const QString &sql,
                                       const QVariantList &params, const QString &cabecalho);
    // Value: the named column of the first row; null (reads as 0 or empty) when no row came
    // back or on error. The dataset is closed again.
    static QVariant pegarValor(ClientDataSet *dataSet, const QString &sql,
                               const QVariantList &params, const QString &coluna,
                               const QString &titulo);
    // Delete: runs the statement and writes one audit row (action "D", the keys' text, the
    // table label) when it removed a row; true when it ran, false after the message.
    static bool excluir(const QString &sql, const QVariantList &params,
                        const QList<QPair<QString, QVariant>> &chaves, const QString &rotulo,
                        int idUsuario, const QString &titulo);
    // Statement without an audit row; true when it ran.
    static bool executar(const QString &sql, const QVariantList &params, const QString &titulo);
};
