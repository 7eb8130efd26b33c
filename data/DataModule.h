#pragma once

#include "platform/data/ClientDataSet.h"
#include "platform/data/Provider.h"

#include <QObject>
#include <QPointer>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>
#include <initializer_list>

// One client dataset of a data module, declared as data: its name, the table its changes go
// to, its provider and server dataset, the provider's options and update mode, its fields in
// the compact notation of parseFieldDefs, and the server dataset's default query.
struct DataSetDecl
{
    const char *name;   // "cdsUnidadeMedida"
    const char *table;  // "UNIDADEMEDIDA"; empty in memory, or where the text comes at run time
    const char *provider = "";  // "dspUnidadeMedida"; empty for in-memory datasets
    const char *server = "";    // "sdsUnidadeMedida"
    unsigned options = 0;       // ProviderOption flags
    UpdateMode mode = UpdateMode::WhereAll;
    const char *fields = "";
    const char *commandText = ""; // empty: "select * from <table>"
    const char *indexFieldNames = "";
};

// Shorthands that keep the tables of declarations readable.
namespace DeclShorthands {
using namespace ProviderOption;
constexpr unsigned kText = AllowCommandText | UseQuoteChar; // the client may set the query text
constexpr unsigned kQuote = UseQuoteChar;
constexpr unsigned kCascade = CascadeDeletes | CascadeUpdates;
constexpr unsigned kBlobs = FetchBlobsOnDemand;
constexpr unsigned kDetails = FetchDetailsOnDemand;
constexpr UpdateMode kAll = UpdateMode::WhereAll;         // rows located by all their fields
constexpr UpdateMode kKeyOnly = UpdateMode::WhereKeyOnly; // rows located by their key fields
} // namespace DeclShorthands

// How a selector prepares its target before the query runs.
struct Selection
{
    bool disableControls = false;       // bound grids wait for the new rows
    bool filterOff = false;             // a filter left on by a screen hides nothing
    ClientDataSet *closeFirst = nullptr; // the server dataset over the same query, closed first
    bool resetIndex = false;            // indexes dropped: the rows keep the query's order
};

// How a method binds the start and end of a period to its first two parameters.
enum class Period {
    AsGiven,   // the values as they come (a date stays a date, a moment a moment)
    DaysOnly,  // the days, any time of day dropped
    WholeDays, // from the first day's first moment to the last day's last one
    Midnights, // midnight of each day, as moments
};

// How the value of one column is labelled in the text of a removed row's audit row.
enum class AuditLabel {
    Equals, // "NUM_NOTA=15"
    Spaced, // "NUM_NOTA =15"
    Bare,   // "ID_NOTAFISCAL15"
};

// One column of a removed row's audit text; `shownAs` names it where the label is not the
// column's own name.
struct AuditColumn
{
    const char *column;
    AuditLabel label = AuditLabel::Equals;
    const char *shownAs = nullptr;
};

// One kind of dependent row that a removal takes away, with one audit row ("D") per row
// really removed.
struct AuditedRemoval
{
    AuditedRemoval(ClientDataSet *scratch, QString select, std::vector<AuditColumn> columns,
                   QString caption, int user, QString errorTitle)
        : scratch(scratch), select(std::move(select)), columns(std::move(columns)),
          caption(std::move(caption)), user(user), errorTitle(std::move(errorTitle))
    {
    }

    ClientDataSet *scratch; // the dataset the rows are selected into
    QString select;
    std::vector<AuditColumn> columns;
    QString caption; // the audit row's table text; empty: no audit rows
    int user;
    QString errorTitle;
    QVariantList params; // values of :pa0, :pa1, ... in the selection
    QString prefix;      // text before the columns ("Apagou o item: ")
    QString notFound;    // message when nothing matched; empty: none
};

// Base of the client data modules: owns their providers and client datasets, keeps them in
// declaration order, and wires the new-record and save-error handlers.
class DataModule : public QObject
{
    Q_OBJECT
public:
    explicit DataModule(const QString &name, QObject *parent = nullptr);
    ~DataModule() override;

    ClientDataSet *declare(const DataSetDecl &decl);
    // An in-memory dataset with the given fields (no provider), active from creation.
    ClientDataSet *declareMemory(const char *name, const char *fields);
    ClientDataSet *dataSet(const QString &name) const;
    DataSetProvider *provider(const QString &name) const;
    const std::vector<ClientDataSet *> &dataSets() const { return m_order; }

    // Resolves the lookup fields of every dataset against the datasets of this and the given
    // modules (by dataset name).
    void resolveLookups(const std::vector<const DataModule *> &others = {});
    // Forgets the lookups that point into another module (before that module goes).
    void releaseLookupsInto(const DataModule &other);

    // The living module of that name ("DMClient", "DMCRM_Client", ...), or nullptr.
    static DataModule *find(const QString &name);
    // A dataset named "Module.cdsName" (or "cdsName" in any living module), or nullptr.
    static ClientDataSet *findDataSet(const QString &qualifiedName);

protected:
    // --- the frame every client module shares ------------------------------------------------
    // Attaches the new-record and save-error handlers to every client dataset, then removes
    // the new-record handler from the datasets whose keys are set by hand.
    void wireHandlers(const QStringList &handKeyed, const ClientDataSet::Event &newRecord,
                      const ClientDataSet::ReconcileHandler &saveError);
    // The new-record rule: the key from the table's generator (the dataset's name without its
    // "cds" prefix) into the first field, and the company into ID_EMPRESA where there is one.
    static void fillGeneratedKey(ClientDataSet &dataSet, int idEmpresa);
    // The save-error rule: reports the refused row and leaves the reconcile action as it is
    // (another workstation's change of the row with the one conflict message).
    static void reportSaveError(const DatabaseError &error);

    // The frame of an area's data module, made after the client modules: its lookup fields
    // resolved against theirs, and their new-record rule (the company of the main module) and
    // save-error rule on its datasets, those whose keys are set by hand or have no generator
    // excepted.
    void joinClientModules(const QStringList &noGeneratedKey);

    // A dataset of a module and the module's handler of its calculated fields.
    template <class Module>
    struct CalcFieldsHandler
    {
        ClientDataSet *Module::*dataSet;
        void (Module::*handler)(ClientDataSet &);
    };
    // Sets each dataset's calculated fields to its handler in the module.
    template <class Module>
    void bindCalcFields(std::initializer_list<CalcFieldsHandler<Module>> handlers)
    {
        auto *self = static_cast<Module *>(this);
        for (const auto &[dataSet, handler] : handlers)
            (self->*dataSet)->onCalcFields = [self, handler](ClientDataSet &ds) {
                (self->*handler)(ds);
            };
    }
    // Resolves the lookups that the modules made before this one hold into its datasets (by
    // dataset name), for a module whose datasets every area shows.
    void offerLookupTargets();

    // The server dataset a declared provider reads (made on first use with its design text).
    virtual SqlDataSet *serverDataSet(const QString &name, const QString &commandText);

    // Brings the program to the front and shows "Erro SQL" (or the prefix given) with an
    // operation's title and the database's message: how every operation reports a failure.
    // Another workstation's change of the same row is told with the one conflict message
    // instead; inside a transaction it is not told here but raised (ConflitoDeAtualizacao), so
    // that the posting is undone whole and its caller tells the user once.
    static QString sqlErrorText(const QString &title, const QString &message,
                                const QString &prefix = QStringLiteral("Erro SQL"));
    static void reportSqlError(const QString &title, const QString &message,
                               const QString &prefix = QStringLiteral("Erro SQL"));

    // --- the shapes of the query methods ----------------------------------------------------
    // Each runs its text with the values of :pa0, :pa1, ... in order under the wait cursor; a
    // database error is shown under the title and never reaches the caller.
    // Selector: reopens the target prepared as asked; whether a row came back (false on error,
    // the target then closed).
    static bool openSelection(ClientDataSet *target, const QString &sql, const QVariantList &params,
                              const QString &errorTitle, const Selection &how = {});
    // The same with the query run once per list of values, the lists read at once
    // (ClientDataSet::openInParts; see periodParts).
    static bool openSelectionInParts(ClientDataSet *target, const QString &sql,
                                     const std::vector<QVariantList> &parts,
                                     const QString &errorTitle, const Selection &how = {});
    // Value getter: one column of the first row, null (reads as 0) when no row came back or on
    // error; the target is closed again.
    static QVariant selectValue(ClientDataSet *target, const QString &sql,
                                const QVariantList &params, const QString &column,
                                const QString &errorTitle);
    // Existence check: whether a row came back (false on error); the target is closed again.
    static bool selectExists(ClientDataSet *target, const QString &sql, const QVariantList &params,
                             const QString &errorTitle);
    // Selector without a guard, for the few methods whose database errors reach the caller.
    static void openUnguarded(ClientDataSet *target, const QString &sql,
                              const QVariantList &params = {});
    // Statement: runs it on the main connection; true when it ran.
    static bool runStatement(const QString &sql, const QVariantList &params,
                             const QString &errorTitle,
                             const QString &errorPrefix = QStringLiteral("Erro SQL"));
    // The values of a period's two parameters, bound the way given.
    static QVariantList periodParams(Period form, const QDate &start, const QDate &end);
    static QVariantList periodParams(Period form, const QDateTime &start, const QDateTime &end);
    // A period's days in as many runs of whole days as the machine reads at once (or as many
    // as asked, at most one a day), each bound as periodParams binds a period, for a selector
    // whose only period is these two values: together the runs select what the whole period
    // does. A single day, dates out of order and forms whose ends are not whole days give the
    // whole period alone.
    static std::vector<QVariantList> periodParts(Period form, const QDate &start, const QDate &end,
                                                 int runs = 0);
    // The runs of whole days a list of a period ordered by its date is read in, one after
    // another, as the user scrolls: runs that grow from each end of the period toward its
    // middle (a day, two, four, eight, then two weeks), so that the first rows come from a
    // first day the engine sorts at once however many rows the period holds, the last rows,
    // read backwards where the list's last row is wanted first, from its last day, and the
    // runs between stay short enough for the engine to sort each in its memory.
    static std::vector<QVariantList> listPeriodRuns(const QDate &start, const QDate &end);
    // Whether an order (" Order By X, Y ...") begins with that column.
    static bool orderedFirstBy(const QString &order, const QString &column);

    // --- removals of dependent rows -----------------------------------------------------------
    // Each removes what it selects and writes the audit rows of the rows it removed, all in one
    // transaction: inside a caller's transaction (a cascade) a failure undoes the caller's whole
    // unit of work. A refused row goes to the save-error handler and nothing is removed.
    // Every selected row; true when at least one was found and removed.
    static bool removeAllAudited(const AuditedRemoval &removal);
    // The first selected row only; true when it was found and removed.
    static bool removeFirstAudited(const AuditedRemoval &removal);
    // One deletion statement and, when it removed something, its audit row with the text
    // given; true when it ran.
    static bool deleteAudited(const QString &sql, const QVariantList &params,
                              const QString &text, const QString &caption, int user,
                              const QString &errorTitle);
    // The text of the current row: each column as label and value, joined by " | ".
    static QString auditText(const ClientDataSet &row, const std::vector<AuditColumn> &columns);
    static bool removeAudited(const AuditedRemoval &removal, bool everyRow);
    // The selectors' common body: the parts, when given, in place of the parameters.
    static bool selectInto(ClientDataSet *target, const QString &sql, const QVariantList &params,
                           const std::vector<QVariantList> &parts, const QString &errorTitle,
                           const Selection &how);

    std::map<QString, std::unique_ptr<DataSetProvider>> m_providers;
    std::map<QString, std::unique_ptr<ClientDataSet>> m_dataSets;
    std::vector<ClientDataSet *> m_order;
};

// The living area data module of that class and name, for its accessor; looked up again only
// when the one it knew is gone (a test makes one per case). A module not made at start is a
// programming error.
template <typename Module>
Module &areaDataModule(const QString &name)
{
    static QPointer<Module> module;
    if (!module)
        module = qobject_cast<Module *>(DataModule::find(name));
    if (!module)
        throw std::logic_error(name.toStdString() + ": the module was not made at start");
    return *module;
}
