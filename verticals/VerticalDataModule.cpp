/*
 * Implements the frame of the optional modules by passing most work to the DataModule base and
 * adding the module's own choices. A provider asks serverDataSet for its SQL dataset, which comes
 * from the main server module or from the one servidor() returns. New rows and refused saves come
 * back through the handlers wired in DataModuleCreate.
 */
#include "verticals/VerticalDataModule.h"

#include "data/DMClient.h"
#include "platform/Exceptions.h"
#include "platform/ui/Messages.h"

VerticalServerModule::VerticalServerModule(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
}

VerticalServerModule::~VerticalServerModule()
{
    // Runs while the module is still whole, before its members and its QObject children are
    // destroyed.
    m_dataSets.clear();
}

SqlDataSet *VerticalServerModule::dataSet(const QString &name, const QString &commandText)
{
    return m_dataSets.get(name, commandText);
}

VerticalDataModule::VerticalDataModule(const QString &name, QObject *parent)
    : DataModule(name, parent)
{
}

VerticalDataModule::~VerticalDataModule() = default;

void VerticalDataModule::DataModuleCreate(const QStringList &handKeyed)
{
    // Both handlers capture this, so they must not be called once the module is gone.
    wireHandlers(
        handKeyed, [this](ClientDataSet &d) { GetID(d); },
        [this](ClientDataSet &d, const DatabaseError &e, UpdateKind k, ReconcileAction &a) {
            GetError(d, e, k, a);
        });
}

void VerticalDataModule::GetID(ClientDataSet &DataSet)
{
    // Without DMClient the company passed on is 0.
    fillGeneratedKey(DataSet, DMClient ? DMClient->idEmpresa_DM : 0);
}

void VerticalDataModule::GetError(ClientDataSet &, const DatabaseError &E, UpdateKind,
                                  ReconcileAction &)
{
    // Action is left as the caller set it; this handler only reports.
    reportSaveError(E);
}

SqlDataSet *VerticalDataModule::serverDataSet(const QString &name, const QString &commandText)
{
    // Checked first, so these names work even when the module's own server module was never made.
    if (m_doServidorPrincipal.contains(name))
        return DataModule::serverDataSet(name, commandText);
    VerticalServerModule *s = servidor();
    if (!s)
        throw Error(QStringLiteral("%1: o módulo de dados do servidor não foi criado.")
                        .arg(objectName()));
    return s->dataSet(name, commandText);
}

// Keys ID 5 and ID_EMPRESA 1 give "ID=5 | ID_EMPRESA=1"; an empty list gives an empty text.
QString VerticalDataModule::textoChaves(const QList<QPair<QString, QVariant>> &chaves)
{
    QStringList partes;
    for (const auto &c : chaves)
        partes << c.first + QLatin1Char('=') + c.second.toString();
    return partes.join(QStringLiteral(" | "));
}

bool VerticalDataModule::selecionar(ClientDataSet *dataSet, const QString &sql,
                                    const QVariantList &params, const QString &titulo)
{
    return openSelection(dataSet, sql, params, titulo);
}

bool VerticalDataModule::selecionarComCabecalho(ClientDataSet *dataSet, const QString &sql,
                                                const QVariantList &params,
                                                const QString &cabecalho)
{
    try {
        openUnguarded(dataSet, sql, params);
        return !dataSet->isEmpty();
    } catch (const Error &e) {
        // Closed before the message, so no rows of a half-done selection stay on screen behind it.
        dataSet->close();
        Messages::bringApplicationToFront();
        Messages::error(cabecalho + QLatin1Char('\n') + e.message());
        return false;
    }
}

QVariant VerticalDataModule::pegarValor(ClientDataSet *dataSet, const QString &sql,
                                        const QVariantList &params, const QString &coluna,
                                        const QString &titulo)
{
    return selectValue(dataSet, sql, params, coluna, titulo);
}

bool VerticalDataModule::excluir(const QString &sql, const QVariantList &params,
                                 const QList<QPair<QString, QVariant>> &chaves,
                                 const QString &rotulo, int idUsuario, const QString &titulo)
{
    // The keys become plain text here and serve the audit row; which rows go is decided by sql and
    // params.
    return deleteAudited(sql, params, textoChaves(chaves), rotulo, idUsuario, titulo);
}

bool VerticalDataModule::executar(const QString &sql, const QVariantList &params,
                                  const QString &titulo)
{
    return runStatement(sql, params, titulo);
}
