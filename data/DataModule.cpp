#include "data/DataModule.h"

#include "data/DMServer.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"

#include <QList>
#include <stdexcept>

namespace {

// Modules in creation order.
QList<DataModule *> &livingModules()
{
    static QList<DataModule *> modules;
    return modules;
}

} // namespace

DataModule::DataModule(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
    livingModules().append(this);
}

DataModule *DataModule::find(const QString &name)
{
    for (DataModule *m : livingModules()) {
        if (m->objectName() == name)
            return m;
    }
    return nullptr;
}

ClientDataSet *DataModule::findDataSet(const QString &qualifiedName)
{
    const int dot = qualifiedName.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        DataModule *m = find(qualifiedName.left(dot));
        return m ? m->dataSet(qualifiedName.mid(dot + 1)) : nullptr;
    }
    for (DataModule *m : livingModules()) {
        if (ClientDataSet *ds = m->dataSet(qualifiedName))
            return ds;
    }
    return nullptr;
}

DataModule::~DataModule()
{
    livingModules().removeAll(this);
    // Details and lookups point at other datasets: close everything before freeing any.
    for (ClientDataSet *ds : m_order) {
        ds->onReconcileError = nullptr;
        ds->afterScroll = nullptr;
    }
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it) {
        try {
            (*it)->close();
        } catch (...) {
        }
    }
    m_dataSets.clear();
    m_providers.clear();
}

ClientDataSet *DataModule::declare(const DataSetDecl &decl)
{
    const QString name = QString::fromLatin1(decl.name);
    auto ds = std::make_unique<ClientDataSet>(name);
    if (*decl.fields)
        ds->declareFields(QString::fromLatin1(decl.fields));
    if (*decl.provider) {
        const QString providerName = QString::fromLatin1(decl.provider);
        auto it = m_providers.find(providerName);
        DataSetProvider *provider = nullptr;
        if (it == m_providers.end()) {
            const QString table = QString::fromLatin1(decl.table);
            QString sql = QString::fromLatin1(decl.commandText);
            if (sql.isEmpty() && !table.isEmpty())
                sql = QStringLiteral("select * from ") + table;
            SqlDataSet *server = DMServer->dataSet(QString::fromLatin1(decl.server), sql);
            auto p = std::make_unique<DataSetProvider>(providerName, server, decl.options, decl.mode);
            if (!table.isEmpty())
                p->setTableName(table);
            provider = p.get();
            m_providers.emplace(providerName, std::move(p));
        } else {
            provider = it->second.get();
        }
        ds->setProvider(provider);
    }
    if (*decl.indexFieldNames)
        ds->setIndexFieldNames(QString::fromLatin1(decl.indexFieldNames));
    ClientDataSet *raw = ds.get();
    m_dataSets.emplace(name, std::move(ds));
    m_order.push_back(raw);
    return raw;
}

ClientDataSet *DataModule::declareMemory(const char *name, const char *fields)
{
    DataSetDecl decl{name, ""};
    decl.fields = fields;
    ClientDataSet *ds = declare(decl);
    ds->createDataSet();
    return ds;
}

ClientDataSet *DataModule::dataSet(const QString &name) const
{
    auto it = m_dataSets.find(name);
    return it == m_dataSets.end() ? nullptr : it->second.get();
}

DataSetProvider *DataModule::provider(const QString &name) const
{
    auto it = m_providers.find(name);
    return it == m_providers.end() ? nullptr : it->second.get();
}

void DataModule::resolveLookups(const std::vector<const DataModule *> &others)
{
    for (ClientDataSet *ds : m_order) {
        for (Field *f : ds->fields()) {
            if (!f->isLookup() || f->lookupDataSet())
                continue;
            QString target = f->def().lookupDataSetName;
            const int dot = target.indexOf('.');
            if (dot >= 0)
                target = target.mid(dot + 1); // "DMClient2.cdsPlano_Conta"
            ClientDataSet *found = dataSet(target);
            for (size_t i = 0; !found && i < others.size(); ++i)
                found = others[i]->dataSet(target);
            f->setLookupDataSet(found);
        }
    }
}

// --- the frame every client module shares ----------------------------------------------------

void DataModule::wireHandlers(const QStringList &handKeyed, const ClientDataSet::Event &newRecord,
                              const ClientDataSet::ReconcileHandler &saveError)
{
    for (ClientDataSet *ds : m_order) {
        ds->onNewRecord = newRecord;
        ds->onReconcileError = saveError;
    }
    for (const QString &name : handKeyed) {
        ClientDataSet *ds = dataSet(name);
        if (!ds)
            throw std::logic_error(objectName().toStdString() + ": no dataset " + name.toStdString());
        ds->onNewRecord = nullptr;
    }
}

void DataModule::fillGeneratedKey(ClientDataSet &dataSet, int idEmpresa)
{
    const QString table = dataSet.name().mid(3);
    dataSet.field(0)->setValue(DMServer->GenID(table));
    if (Field *empresa = dataSet.findField(QStringLiteral("ID_EMPRESA")))
        empresa->setValue(idEmpresa);
}

void DataModule::reportSaveError(const DatabaseError &error)
{
    Messages::bringApplicationToFront();
    Messages::error(QStringLiteral("Ocorreu um erro ao gravar registro\nErro: ") + error.message());
}

QString DataModule::sqlErrorText(const QString &title, const QString &message)
{
    return QStringLiteral("Erro SQL \"%1\":\n%2").arg(title, message);
}

void DataModule::reportSqlError(const QString &title, const QString &message)
{
    Messages::bringApplicationToFront();
    Messages::error(sqlErrorText(title, message));
}

bool DataModule::openSelection(ClientDataSet *target, const QString &sql,
                               const QVariantList &params, const QString &errorTitle,
                               bool disableControls)
{
    WaitCursor wait(Qt::BusyCursor);
    if (disableControls)
        target->disableControls();
    bool found = false;
    try {
        target->close();
        target->clearParams();
        target->setCommandText(sql);
        for (int i = 0; i < params.size(); ++i)
            target->setParam(QStringLiteral("pa%1").arg(i), params[i]);
        target->open();
        found = !target->isEmpty();
    } catch (const Error &e) {
        reportSqlError(errorTitle, e.message());
        found = false;
    }
    if (disableControls)
        target->enableControls();
    return found;
}
