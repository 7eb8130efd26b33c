/*
 * Declares client datasets with their providers, connects them across modules, and runs the
 * queries and audited deletions built on them. A process-wide list of living modules lets datasets
 * be found by name and lookup fields be joined or released as modules come and go. Datasets are
 * declared before joinClientModules is called, since handlers and lookups reach only what exists
 * by then. The query helpers reopen a dataset supplied by the caller, and the guarded ones pass
 * errors to reportSqlError, which tells the user or, inside a transaction on the main connection,
 * throws update conflicts onward.
 */
#include "data/DataModule.h"

#include <QRegularExpression>

#include "data/DMClient.h"
#include "data/DMServer.h"
#include "data/UserFeedback.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/SqlConnection.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QList>
#include <stdexcept>

namespace {

// Modules in creation order.
QList<DataModule *> &livingModules()
{
    // A function-local static is built on the first call, so the list is ready however early a
    // module is created.
    static QList<DataModule *> modules;
    return modules;
}

} // namespace

DataModule::DataModule(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
    livingModules().append(this);
}

// Compares the current object name, and the earliest created module wins when two share a name.
DataModule *DataModule::find(const QString &name)
{
    for (DataModule *m : livingModules()) {
        if (m->objectName() == name)
            return m;
    }
    return nullptr;
}

// A name with a dot is searched only in the module before the dot: "DMClient2.cdsPlano_Conta" asks
// DMClient2 for cdsPlano_Conta, and gives null when no such module is living. A bare name is tried
// in the modules in creation order, and the first match wins.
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
    // Leaving the list first keeps this module out of the loop below and out of name searches
    // while it is torn down.
    livingModules().removeAll(this);
    // Another module's lookups may point into this one (an area's module into the client
    // modules): they let go before its datasets are freed.
    for (DataModule *other : livingModules())
        other->releaseLookupsInto(*this);
    // Details and lookups point at other datasets: close everything before freeing any.
    for (ClientDataSet *ds : m_order) {
        // Cleared on all datasets before the first close, so closing one cannot run a handler that
        // reaches into another.
        ds->onReconcileError = nullptr;
        ds->afterScroll = nullptr;
    }
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it) {
        // An exception must not leave a destructor, so a failed close is dropped and the remaining
        // datasets are still closed.
        try {
            (*it)->close();
        } catch (...) {
        }
    }
    // Datasets keep plain pointers to their providers, so they are freed first.
    m_dataSets.clear();
    m_providers.clear();
}

// The fields, provider and indexFieldNames texts are tested by their first character: an empty
// string means there is none, and a null pointer is not allowed.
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
        // Datasets that name the same provider share it. The first declaration fixes its table,
        // query text, options and mode, and those of later declarations are not used.
        if (it == m_providers.end()) {
            const QString table = QString::fromLatin1(decl.table);
            QString sql = QString::fromLatin1(decl.commandText);
            // A table without a query text is read whole: table CLIENTE gives "select * from
            // CLIENTE".
            if (sql.isEmpty() && !table.isEmpty())
                sql = QStringLiteral("select * from ") + table;
            SqlDataSet *server = serverDataSet(QString::fromLatin1(decl.server), sql);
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

// Fills only lookups that have no target yet, so it can be called again as more modules appear.
// This module's own datasets are tried first, then the others in the order given. A target that is
// not found stays null and is tried again on the next call.
void DataModule::resolveLookups(const std::vector<const DataModule *> &others)
{
    for (ClientDataSet *ds : m_order) {
        for (Field *f : ds->fields()) {
            if (!f->isLookup() || f->lookupDataSet())
                continue;
            QString target = f->def().lookupDataSetName;
            // The module prefix is dropped, so the search goes by dataset name alone.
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

// The other module's datasets must still exist here, because their names are read. Comparing the
// pointer as well as the name spares a lookup into a dataset of the same name in a third module.
void DataModule::releaseLookupsInto(const DataModule &other)
{
    for (ClientDataSet *ds : m_order) {
        for (Field *f : ds->fields()) {
            if (f->isLookup() && f->lookupDataSet()
                && other.dataSet(f->lookupDataSet()->name()) == f->lookupDataSet())
                f->setLookupDataSet(nullptr);
        }
    }
}

SqlDataSet *DataModule::serverDataSet(const QString &name, const QString &commandText)
{
    return DMServer->dataSet(name, commandText);
}

// --- the frame every client module shares ----------------------------------------------------

void DataModule::wireHandlers(const QStringList &handKeyed, const ClientDataSet::Event &newRecord,
                              const ClientDataSet::ReconcileHandler &saveError)
{
    // This replaces handlers set earlier and reaches only datasets already declared, so a
    // dataset's own handler has to be assigned after this call.
    for (ClientDataSet *ds : m_order) {
        ds->onNewRecord = newRecord;
        ds->onReconcileError = saveError;
    }
    for (const QString &name : handKeyed) {
        ClientDataSet *ds = dataSet(name);
        // Throwing on an unknown name exposes a misspelt entry, which would otherwise leave the
        // intended dataset with a generated key.
        if (!ds)
            throw std::logic_error(objectName().toStdString() + ": no dataset " + name.toStdString());
        ds->onNewRecord = nullptr;
    }
}

// The key goes into the first field, so that field must be the key column. The table name is the
// dataset name without its first three characters: cdsCliente gives Cliente, and GenID draws the
// next value of GEN_Cliente_ID. Generators stand outside transactions, so a record that is given
// up leaves a gap in the numbers.
void DataModule::fillGeneratedKey(ClientDataSet &dataSet, int idEmpresa)
{
    const QString table = dataSet.name().mid(3);
    dataSet.field(0)->setValue(DMServer->GenID(table));
    if (Field *empresa = dataSet.findField(QStringLiteral("ID_EMPRESA")))
        empresa->setValue(idEmpresa);
}

void DataModule::reportSaveError(const DatabaseError &error)
{
    UserFeedback::bringApplicationToFront();
    if (conflitoDeAtualizacao(error)) {
        UserFeedback::warning(textoDaRecusa(error));
        return;
    }
    UserFeedback::error(
        QStringLiteral("Ocorreu um erro ao gravar registro\nErro: ") + error.message());
}

QString DataModule::sqlErrorText(const QString &title, const QString &message,
                                 const QString &prefix)
{
    return QStringLiteral("%1 \"%2\":\n%3").arg(prefix, title, message);
}

// The helpers call this from their catch blocks, so a conflict thrown here also leaves the helper,
// which then returns no result. Errors that are not conflicts are shown to the user even inside a
// transaction.
void DataModule::reportSqlError(const QString &title, const QString &message, const QString &prefix)
{
    if (conflitoDeAtualizacao(message)) {
        // Inside a posting the whole unit of work is undone and its caller tells the user once;
        // alone, the statement is told in the user's words instead of the engine's.
        const bool emUso = registroEmUso(message);
        // Only a transaction on the main connection is considered, whichever connection the failed
        // statement used.
        if (DMServer && DMServer->Conexao->inTransaction()) {
            if (emUso)
                throw RegistroEmUso();
            throw ConflitoDeAtualizacao();
        }
        UserFeedback::bringApplicationToFront();
        UserFeedback::warning(emUso ? mensagemRegistroEmUso() : mensagemConcorrencia());
        return;
    }
    UserFeedback::bringApplicationToFront();
    UserFeedback::error(sqlErrorText(title, message, prefix));
}

namespace {

// Names count from zero: the values 10 and 20 become pa0 = 10 and pa1 = 20, for :pa0 and :pa1 in
// the text.
SqlParams positional(const QVariantList &values)
{
    SqlParams params;
    for (int i = 0; i < values.size(); ++i)
        params.insert(QStringLiteral("pa%1").arg(i), values[i]);
    return params;
}

// Closes a dataset and opens it again with a text and the values of :pa0, :pa1, ... (or those
// of each part, read at once).
void reopen(ClientDataSet *target, const QString &sql, const QVariantList &params,
            const std::vector<QVariantList> &parts = {})
{
    target->close();
    // Without this, a query with fewer parameters could keep values left from the previous one.
    target->clearParams();
    target->setCommandText(sql);
    // When parts are given, params is not read.
    if (!parts.empty()) {
        std::vector<SqlParams> each;
        for (const QVariantList &part : parts)
            each.push_back(positional(part));
        target->openInParts(each);
        return;
    }
    for (int i = 0; i < params.size(); ++i)
        target->setParam(QStringLiteral("pa%1").arg(i), params[i]);
    target->open();
}

} // namespace

bool DataModule::openSelection(ClientDataSet *target, const QString &sql,
                               const QVariantList &params, const QString &errorTitle,
                               const Selection &how)
{
    return selectInto(target, sql, params, {}, errorTitle, how);
}

bool DataModule::openSelectionInParts(ClientDataSet *target, const QString &sql,
                                      const std::vector<QVariantList> &parts,
                                      const QString &errorTitle, const Selection &how)
{
    return selectInto(target, sql, {}, parts, errorTitle, how);
}

// Returns true only when rows came back; an empty result and a reported error both give false. On
// success the dataset stays open, even when empty, for the caller to read.
bool DataModule::selectInto(ClientDataSet *target, const QString &sql, const QVariantList &params,
                            const std::vector<QVariantList> &parts, const QString &errorTitle,
                            const Selection &how)
{
    UserFeedback::Busy wait;
    if (how.disableControls)
        target->disableControls();
    bool found = false;
    try {
        if (how.filterOff)
            target->setFiltered(false);
        if (how.closeFirst)
            how.closeFirst->close();
        if (how.resetIndex)
            target->clearIndexDefs();
        reopen(target, sql, params, parts);
        found = !target->isEmpty();
    } catch (const Error &e) {
        // Controls are enabled before reporting because reportSqlError may throw, and nothing
        // after it in this handler would then run.
        if (how.disableControls)
            target->enableControls();
        target->close();
        reportSqlError(errorTitle, e.message());
        return false;
    }
    if (how.disableControls)
        target->enableControls();
    return found;
}

// Errors go to the caller unreported, so it suits callers that handle them or need them to end a
// larger operation.
void DataModule::openUnguarded(ClientDataSet *target, const QString &sql,
                               const QVariantList &params)
{
    UserFeedback::Busy wait;
    reopen(target, sql, params);
}

QVariant DataModule::selectValue(ClientDataSet *target, const QString &sql,
                                 const QVariantList &params, const QString &column,
                                 const QString &errorTitle)
{
    UserFeedback::Busy wait;
    QVariant value;
    try {
        reopen(target, sql, params);
        // The value is taken before closing, while the row is still there. No row and a reported
        // error both give an invalid QVariant.
        if (!target->isEmpty())
            value = target->fieldByName(column)->value();
        target->close();
    } catch (const Error &e) {
        target->close();
        reportSqlError(errorTitle, e.message());
        return QVariant();
    }
    return value;
}

// The dataset is closed again in either case, so only the answer survives the call. A reported
// error also answers false.
bool DataModule::selectExists(ClientDataSet *target, const QString &sql,
                              const QVariantList &params, const QString &errorTitle)
{
    UserFeedback::Busy wait;
    try {
        reopen(target, sql, params);
        const bool found = !target->isEmpty();
        target->close();
        return found;
    } catch (const Error &e) {
        target->close();
        reportSqlError(errorTitle, e.message());
        return false;
    }
}

// True means the statement ran, even if it changed no rows, because the count returned by execute
// is not examined.
bool DataModule::runStatement(const QString &sql, const QVariantList &params,
                              const QString &errorTitle, const QString &errorPrefix)
{
    UserFeedback::Busy wait;
    try {
        DMServer->Conexao->execute(sql, params);
        return true;
    } catch (const Error &e) {
        reportSqlError(errorTitle, e.message(), errorPrefix);
        return false;
    }
}

// AsGiven keeps plain dates as the parameter values. The other forms go through the date-and-time
// overload, which sets its own time of day or drops it.
QVariantList DataModule::periodParams(Period form, const QDate &start, const QDate &end)
{
    if (form == Period::AsGiven)
        return {start, end};
    return periodParams(form, start.startOfDay(), end.startOfDay());
}

QVariantList DataModule::periodParams(Period form, const QDateTime &start, const QDateTime &end)
{
    // For 1 to 3 March, DaysOnly gives the two dates, WholeDays runs from 1 March 00:00:00.000 to
    // 3 March 23:59:59.999, and Midnights ends at 3 March 00:00.
    switch (form) {
    case Period::AsGiven:
        return {start, end};
    case Period::DaysOnly:
        return {start.date(), end.date()};
    case Period::WholeDays:
        // Up to the last thousandth of a second, the finest a moment travels in.
        return {QDateTime(start.date(), QTime(0, 0)), QDateTime(end.date(), QTime(23, 59, 59, 999))};
    case Period::Midnights:
        return {QDateTime(start.date(), QTime(0, 0)), QDateTime(end.date(), QTime(0, 0))};
    }
    return {};
}

// Only DaysOnly and WholeDays are split, because their runs adjoin without gaps. Midnights runs
// would miss the hours after midnight on the last day of each inner run. An invalid date, a
// reversed period or a single day gives one part.
std::vector<QVariantList> DataModule::periodParts(Period form, const QDate &start, const QDate &end,
                                                  int runs)
{
    const qint64 days = start.daysTo(end) + 1;
    const bool wholeDays = form == Period::DaysOnly || form == Period::WholeDays;
    if (!wholeDays || !start.isValid() || !end.isValid() || days < 2)
        return {periodParams(form, start, end)};
    // Capping the count at the number of days keeps each run at least one day long. Integer
    // division spreads the remainder: 10 days in 4 runs start at offsets 0, 2, 5 and 7 and last 2,
    // 3, 2 and 3 days.
    const qint64 count = std::min<qint64>(days, runs > 0 ? runs : ClientDataSet::concurrentReads());
    std::vector<QVariantList> parts;
    for (qint64 i = 0; i < count; ++i)
        parts.push_back(periodParams(form, start.addDays(days * i / count),
                                     start.addDays(days * (i + 1) / count - 1)));
    return parts;
}

bool DataModule::orderedFirstBy(const QString &order, const QString &column)
{
    // The first column must be followed by a comma or the end of the text: "order by DATA, ID"
    // captures DATA, while "order by DATA desc" does not match and gives false. A table qualifier
    // counts as part of the captured name.
    static const QRegularExpression first(QStringLiteral("^\\s*order\\s+by\\s+(\\S+?)\\s*(,|$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = first.match(order);
    return m.hasMatch() && m.captured(1).compare(column.trimmed(), Qt::CaseInsensitive) == 0;
}

std::vector<QVariantList> DataModule::listPeriodRuns(const QDate &start, const QDate &end)
{
    const qint64 days = start.daysTo(end) + 1;
    if (!start.isValid() || !end.isValid() || days < 2)
        return {periodParams(Period::DaysOnly, start, end)};
    // Runs that grow from each end of the period toward its middle, taken in turn from the
    // front and from the back: a day, two, four, eight, then two weeks at most.
    constexpr qint64 kLongestRun = 14;
    // For days 1 to 10 the front takes 1, the back 10, the front 2-3, the back 8-9, and the front
    // 4-7, cut short where the two sides meet. The min and max calls do that cutting, so no day is
    // read twice or left out.
    std::vector<std::pair<QDate, QDate>> front, back;
    QDate from = start, to = end;
    for (qint64 length = 1; from <= to; length = std::min(length * 2, kLongestRun)) {
        const QDate frontEnd = std::min(from.addDays(length - 1), to);
        front.emplace_back(from, frontEnd);
        from = frontEnd.addDays(1);
        if (from > to)
            break;
        const QDate backStart = std::max(to.addDays(1 - length), from);
        back.emplace_back(backStart, to);
        to = backStart.addDays(-1);
    }
    std::vector<QVariantList> runs;
    for (const auto &[a, b] : front)
        runs.push_back(periodParams(Period::DaysOnly, a, b));
    // Back runs were collected from the end inward; reading them in reverse puts the whole list in
    // date order.
    for (auto run = back.rbegin(); run != back.rend(); ++run)
        runs.push_back(periodParams(Period::DaysOnly, run->first, run->second));
    return runs;
}

// --- removals of dependent rows ----------------------------------------------------------------

QString DataModule::auditText(const ClientDataSet &row, const std::vector<AuditColumn> &columns)
{
    QStringList parts;
    for (const AuditColumn &c : columns) {
        const QString label = QLatin1String(c.shownAs ? c.shownAs : c.column);
        const QString value = row.fieldByName(QLatin1String(c.column))->asString();
        // With label ID and value 5, Equals gives "ID=5", Spaced gives "ID =5" and Bare gives
        // "ID5", so a Bare label has to bring its own separator.
        switch (c.label) {
        case AuditLabel::Equals:
            parts << label + QLatin1Char('=') + value;
            break;
        case AuditLabel::Spaced:
            parts << label + QStringLiteral(" =") + value;
            break;
        case AuditLabel::Bare:
            parts << label + value;
            break;
        }
    }
    return parts.join(QStringLiteral(" | "));
}

bool DataModule::removeAllAudited(const AuditedRemoval &removal)
{
    return removeAudited(removal, true);
}

bool DataModule::removeFirstAudited(const AuditedRemoval &removal)
{
    return removeAudited(removal, false);
}

// Returns true only after the commit. Finding no rows gives false, with a message only if notFound
// has text.
bool DataModule::removeAudited(const AuditedRemoval &r, bool everyRow)
{
    UserFeedback::Busy wait;
    ClientDataSet *ds = r.scratch;
    try {
        // The transaction is opened on the connection behind the scratch dataset's provider, so
        // that dataset must have a provider.
        SqlTransaction tx(*ds->provider()->connection());
        reopen(ds, r.select, r.params);
        if (ds->isEmpty()) {
            if (!r.notFound.isEmpty()) {
                UserFeedback::bringApplicationToFront();
                UserFeedback::error(r.notFound);
            }
            return false;
        }
        QStringList texts;
        ds->first();
        do {
            // The text is built before the deletion, while the row's values can still be read.
            // Going back to the first row each time lets the loop run until the dataset is empty,
            // or once when only the first row is wanted.
            texts << r.prefix + auditText(*ds, r.columns);
            ds->deleteRecord();
            ds->first();
        } while (everyRow && !ds->isEmpty());
        if (ds->applyUpdates(0) > 0) {
            // The save-error handler told the user; the rows stay, without audit rows.
            ds->cancelUpdates();
            return false;
        }
        // One moment is taken for the whole removal, so its audit rows share the same time.
        const QDateTime now = QDateTime::currentDateTime();
        for (const QString &text : texts) {
            // An empty caption removes the rows without writing audit rows.
            if (!r.caption.isEmpty())
                DMClient->ExecutaSQLLog(r.user, QStringLiteral("D"), text, now, r.caption);
        }
        tx.commit();
        return true;
    } catch (const Error &e) {
        // The transaction object is already destroyed here, since its scope was the try block.
        // Cancelling drops deletions still pending in the dataset, so a later applyUpdates does
        // not send them.
        if (ds->active())
            ds->cancelUpdates();
        reportSqlError(r.errorTitle, e.message());
        return false;
    }
}

bool DataModule::deleteAudited(const QString &sql, const QVariantList &params, const QString &text,
                               const QString &caption, int user, const QString &errorTitle)
{
    UserFeedback::Busy wait;
    try {
        SqlTransaction tx(*DMServer->Conexao);
        // The audit row is written only if something was deleted. When no row matches, the method
        // still commits and returns true, so true does not prove that a row existed.
        if (DMServer->Conexao->execute(sql, params) > 0)
            DMClient->ExecutaSQLLog(user, QStringLiteral("D"), text, QDateTime::currentDateTime(),
                                    caption);
        tx.commit();
        return true;
    } catch (const Error &e) {
        reportSqlError(errorTitle, e.message());
        return false;
    }
}

void DataModule::joinClientModules(const QStringList &noGeneratedKey)
{
    std::vector<const DataModule *> clients;
    for (const char *name : {"DMClient", "DMClient2"}) {
        if (const DataModule *m = find(QString::fromLatin1(name)))
            clients.push_back(m);
    }
    // A client module that has not been created yet is simply missing from this list, and lookups
    // into it stay open for a later call.
    resolveLookups(clients);
    // The company is read from DMClient each time a record is started, not when the handlers are
    // wired, so a later change of company is followed. It is 0 while DMClient is null.
    wireHandlers(
        noGeneratedKey,
        [](ClientDataSet &d) { fillGeneratedKey(d, DMClient ? DMClient->idEmpresa_DM : 0); },
        [](ClientDataSet &, const DatabaseError &e, UpdateKind, ReconcileAction &) {
            reportSaveError(e);
        });
}

void DataModule::offerLookupTargets()
{
    // This is the opposite direction to joinClientModules: modules created earlier may have
    // lookups waiting for a dataset of this one. Call it once this module's datasets are declared;
    // lookups already resolved keep their targets.
    for (DataModule *other : livingModules()) {
        if (other != this)
            other->resolveLookups({this});
    }
}
