#pragma once

#include "platform/Exceptions.h"
#include "platform/data/Field.h"
#include "platform/data/FilterExpression.h"
#include "platform/data/Provider.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlRecord>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

// The rows of a query read ahead, possibly by another thread through a connection of its own:
// the answer's columns and the values of each row. The dataset's own thread opens the
// dataset with them (ClientDataSet::openFetched), so no dataset is touched by the reader.
struct FetchedRows
{
    QSqlRecord columns;
    QList<QVariantList> rows;
};

// What opening a dataset runs: its command text (or its provider's) and its parameters.
struct FetchRequest
{
    QString sql;
    SqlParams params;
};

enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields };
enum class UpdateKind { Modify, Insert, Delete };
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };
// What a save-error handler decides for a refused row: Skip leaves it pending in the change
// log, Cancel drops the change, Abort stops reconciling.
enum class ReconcileAction { Skip, Abort, Merge, Correct, Cancel, Refresh };

namespace LocateOption {
enum Flag : unsigned { None = 0, CaseInsensitive = 1, PartialKey = 2 };
}

struct IndexDef
{
    QString name;
    QString fields;     // ";"-separated
    QString descFields; // fields of `fields` sorted descending
    bool descending = false; // every field descending
    bool caseInsensitive = false;
};

// An in-memory table, filled through a provider from a query (or created empty in memory),
// with a cursor, an edit buffer, a change log written back by applyUpdates(), filters,
// indexes, calculated and lookup fields, master-detail links and the events screens hook.
class ClientDataSet : public QObject
{
    Q_OBJECT
public:
    using Event = std::function<void(ClientDataSet &)>;
    using ReconcileHandler =
        std::function<void(ClientDataSet &, const DatabaseError &, UpdateKind, ReconcileAction &)>;
    using FilterHandler = std::function<bool(ClientDataSet &)>;

    explicit ClientDataSet(const QString &name = QString(), QObject *owner = nullptr);
    ~ClientDataSet() override;

    QString name() const { return objectName(); }

    // --- structure ---------------------------------------------------------------------
    Field *addField(const FieldDef &def);
    // Declares fields from the compact list form (see parseFieldDefs).
    void declareFields(const QString &declaration);
    int fieldCount() const { return int(m_fields.size()); }
    Field *field(int index) const { return m_fields[size_t(index)].get(); }
    Field *findField(const QString &name) const;
    // Throws DataSetError when the dataset has no such field.
    Field *fieldByName(const QString &name) const;
    // The same for a name written in the program's text, remembered by where the text lives so
    // that code run for every row (calculations) looks each name up once.
    Field *fieldByLiteral(const char *name) const;
    std::vector<Field *> fields() const;
    bool hasPersistentFields() const { return m_persistentFields; }

    // --- provider, command, parameters ---------------------------------------------------
    void setProvider(DataSetProvider *provider) { m_provider = provider; }
    DataSetProvider *provider() const { return m_provider; }
    void setCommandText(const QString &sql) { m_commandText = sql; }
    const QString &commandText() const { return m_commandText; }
    void setParam(const QString &name, const QVariant &value);
    void clearParams() { m_params.clear(); }
    const SqlParams &params() const { return m_params; }
    // Rows read per packet. 0 or -1 reads every row at open. A positive count reads that many
    // at open and keeps the query open for the rest, read as they are asked for: by
    // fetchMore(), by moving past the last row read, and at once by anything that needs every
    // row (counting, locating, lookups, filters, orders, sums, files, inserting). Only a
    // plain view of a Firebird query outside a transaction reads in packets (a local order
    // by fields that the query's own order begins with is plain: its rows come in it); any
    // other open reads every row.
    //
    // Every packet of such a list (and every set of openInParts) is read in one read-only
    // snapshot of the database taken at the open (SqlConnection::snapshot): a row another
    // workstation changes while the list is read comes once, as it stood then, and a row that
    // belongs to the list before and after the change is never lost; the next open shows the
    // change. The snapshot ends as soon as the last row is in, and when the list waits longer
    // than listPauseMs() for its next packet: then the next packet asked for reads the list
    // again, in a new snapshot, up to the rows it held and the packet (the rows shown become
    // those of the new reading, the current row kept by its key), so that a list left open
    // never holds back the engine's clean-up of old row versions for the other workstations.
    // last() reaches the last row without reading the rows before it where the command text
    // ends in an order the dataset can turn round: its last packet is read backwards and
    // joins the end of the rows, and the rows between come (see middleRowsToCome) until the
    // list is whole.
    void setPacketRecords(int n) { m_packetRecords = n; }
    int packetRecords() const { return m_packetRecords; }
    // A look-up opened again and again with the same text and new values (the counter's
    // barcode): after its first open, each open reads through the connection's kept login
    // (SqlConnection::keptRows), its statement prepared once and its read-only transaction
    // kept, where the connection offers one; otherwise as any open.
    void setKeepPrepared(bool on) { m_keepPrepared = on; }

    // --- open and close ------------------------------------------------------------------
    void open();
    void close();
    void setActive(bool on) { on ? open() : close(); }
    bool active() const { return m_state != DataSetState::Inactive; }
    // The query open() would run. Throws DataSetError without a provider.
    FetchRequest fetchRequest() const;
    // Runs a request on a connection of the caller's thread and reads every row.
    static FetchedRows fetch(SqlConnection &connection, const FetchRequest &request);
    // Opens with rows read ahead by fetch(), as open() does with the rows it reads itself.
    void openFetched(const FetchedRows &rows);
    // Opens with the rows of the command text run once for each set of parameter values
    // (each set over the dataset's own parameters), the sets' rows joined in their order.
    // On a Firebird connection outside a transaction the sets are read at once, the first on
    // the dataset's connection and the others by up to concurrentReads() threads, each on a
    // login of its own taking the next set in order, so a long period read in parts comes back
    // in a fraction of the time; each login reads in a transaction of its own.
    // Elsewhere the sets are read one after another on the dataset's connection. A set that
    // fails fails the whole open; refresh() reads the same sets again. A dataset that may read
    // in packets reads its sets one after another in one snapshot of the database instead (see
    // setPacketRecords): it opens with the first packet, the rest joins as it is asked for,
    // and a set that fails then fails the reading that reaches it.
    void openInParts(const std::vector<SqlParams> &parts);
    // How many reads at once a caller of openInParts should ask for on this machine.
    static int concurrentReads();
    // An empty in-memory dataset with the declared fields.
    void createDataSet();
    // Discards the rows and loads them again (pending changes must be applied first).
    void refresh();
    // Whether rows of the query are still to be read (a dataset reading in packets).
    bool canFetchMore() const
    {
        return m_list != nullptr || m_parts != nullptr || m_resume.has_value();
    }
    // Reads the next packet of rows; nothing when every row is in. Given a time in
    // milliseconds, goes on reading packets until that time has passed (reading while idle);
    // rows of a set of openInParts still being read are waited for that long at most.
    void fetchMore(int milliseconds = 0);
    // Reads every row still to be read.
    void fetchAll();
    // Whether the last rows of the list are in ahead of rows before them (last() read them
    // backwards): those rows are still to come, and each packet read joins them in place.
    bool middleRowsToCome() const;
    // How long a list read in packets may wait for its next packet before its snapshot of the
    // database ends (tests shorten it).
    static int listPauseMs();
    static void setListPauseMs(int milliseconds);
    // Replaces the rows of an in-memory dataset with nothing.
    void emptyDataSet();

    // --- local files ---------------------------------------------------------------------
    // Writes the fields and every row (pending changes included, as they stand) to an XML
    // file of our own form, replacing it as a whole. Throws DataSetError when it cannot.
    void saveToFile(const QString &path) const;
    // Replaces the rows with those of a file written by saveToFile; they count as unchanged.
    // A dataset with declared fields keeps them (values of columns it lacks are dropped), one
    // without takes the file's. Throws DataSetError on a missing or damaged file.
    void loadFromFile(const QString &path);

    // --- cursor --------------------------------------------------------------------------
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_view.empty(); }
    // The number of visible rows, every row read first.
    int recordCount() const;
    // The visible rows read so far, without reading more (grids, progress).
    int fetchedRecordCount() const { return int(m_view.size()); }
    // 1-based position of the current row; 0 without one.
    int recNo() const { return m_cursor < 0 ? 0 : m_cursor + 1; }
    void setRecNo(int recNo);
    bool locate(const QString &keyFields, const QVariant &values, unsigned options = 0);
    // The value of resultFields in the first row whose keyFields match, without moving.
    QVariant lookup(const QString &keyFields, const QVariant &values, const QString &resultField);
    using Bookmark = quint64;
    Bookmark bookmark() const;
    bool gotoBookmark(Bookmark b);
    bool bookmarkValid(Bookmark b) const;

    // --- editing -------------------------------------------------------------------------
    DataSetState state() const { return m_state; }
    bool isEditing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }
    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    // Posts a pending edit or insert; does nothing in browse state.
    void checkBrowseMode();
    // True when the edit buffer differs from the row.
    bool modified() const { return m_bufferModified; }

    // --- change log ----------------------------------------------------------------------
    int changeCount() const;
    UpdateStatus updateStatus() const;
    // Writes the pending changes through the provider in one transaction. Refused rows go to
    // the save-error handler; when more than maxErrors are refused (maxErrors -1 = any number)
    // nothing is written. Answers the number of refused rows.
    int applyUpdates(int maxErrors);
    void cancelUpdates();
    // Takes the pending changes as the new original values without writing them.
    void mergeChangeLog();
    bool logChanges() const { return m_logChanges; }
    void setLogChanges(bool on) { m_logChanges = on; }

    // --- filter and order ----------------------------------------------------------------
    void setFilter(const QString &text);
    const QString &filter() const { return m_filterText; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }
    void setFilterCaseInsensitive(bool on);
    void setIndexFieldNames(const QString &names);
    const QString &indexFieldNames() const { return m_indexFieldNames; }
    void addIndex(const IndexDef &index);
    // Drops every index definition and the index in use: rows keep the order they came in.
    void clearIndexDefs();
    bool hasIndex(const QString &name) const;
    void setIndexName(const QString &name);
    const QString &indexName() const { return m_indexName; }
    const std::vector<IndexDef> &indexDefs() const { return m_indexDefs; }

    // --- master-detail -------------------------------------------------------------------
    // Shows only the rows whose detailFields equal the master's current masterFields.
    void setMasterSource(ClientDataSet *master, const QString &masterFields,
                         const QString &detailFields);
    ClientDataSet *masterSource() const { return m_master; }
    // A nested detail: its rows travel with the master's rows, load per master row, take the
    // master's link values when appended and are written by the master's applyUpdates.
    void addNestedDetail(ClientDataSet *detail, const QString &masterFields,
                         const QString &detailFields);
    bool isNestedDetail() const { return m_nestedMaster != nullptr; }
    ClientDataSet *nestedMaster() const { return m_nestedMaster; }

    // --- aggregates ----------------------------------------------------------------------
    // Sum of a numeric field over the visible rows (nulls count as zero).
    double sum(const QString &fieldName) const;

    // --- controls ------------------------------------------------------------------------
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // --- events --------------------------------------------------------------------------
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, afterInsert, onNewRecord;
    Event beforeEdit, afterEdit, beforePost, afterPost, beforeCancel, afterCancel;
    Event beforeDelete, afterDelete, beforeScroll, afterScroll, onCalcFields;
    FilterHandler onFilterRecord;
    ReconcileHandler onReconcileError;

    // --- used by Field -------------------------------------------------------------------
    QVariant valueOf(const Field *f) const;
    void setValueOf(Field *f, const QVariant &v);
    QVariant oldValueOf(const Field *f) const;
    // The value of a field in a row of the visible order, for grids (no cursor move).
    QVariant valueAt(int row, const Field *f) const;
    int currentRow() const { return m_cursor; }

signals:
    // Rows or structure changed as a whole (open, close, filter, order, apply).
    void dataReset();
    // The values of one visible row changed.
    void rowChanged(int row);
    // The cursor moved to another row.
    void currentChanged(int row);
    void stateChanged();
    // A packet of rows is about to join the end of the visible rows, at these positions, and
    // has joined them (signalled only while controls are enabled; else a reset follows).
    void rowsAboutToArrive(int first, int last);
    void rowsArrived(int first, int last);
    // The last rows of a list read in packets are in (whether or not the last reading brought
    // any): what counts the list's rows as they come may count it whole.
    void allRowsIn();

private:
    struct Record;
    struct RowReader;
    struct Pending;
    struct PartReads;
    struct ListReading;
    // What a list let go after a pause needs to be read again.
    struct Resume
    {
        QString sql;
        std::vector<SqlParams> sets;
        int held = 0; // the rows it held
    };
    struct NestedLink
    {
        ClientDataSet *detail;
        QStringList masterFields, detailFields;
    };

    void checkActive() const;
    void insertRow(bool atEnd);
    void checkCurrent() const;
    void openWith(const FetchedRows *fetched, const std::vector<SqlParams> *parts = nullptr);
    // Reads the rows of a query; with a packet size above 0, only that many, keeping the query
    // open for the rest.
    void loadRows(const QString &sql, const SqlParams &params, bool append, int packet = -1);
    // Appends the rows of a source with next() and value(column), as QSqlQuery has.
    template <typename Source>
    void fillRows(const QSqlRecord &rec, Source &source, bool append);
    // The columns of the answer that feed each field (the fields made from it first, unless
    // appending or declared).
    RowReader prepareRows(const QSqlRecord &rec, bool append);
    // Reads the sets of parameter values of openInParts; with a packet size above 0, only the
    // first packet (see startList).
    void loadParts(const QString &sql, const std::vector<SqlParams> &parts, int packet = -1);
    // Reads an open query to its end.
    void keepReading(std::unique_ptr<Pending> pending);
    // Moves rows of the sets the threads of openInParts read into out, numbered and
    // calculated: up to limit (all of the next set with limit < 0), waiting for that set at
    // most waitMs milliseconds (without end when negative). False when it was not in.
    bool takePartRows(int limit, int waitMs, std::vector<std::unique_ptr<Record>> &out);
    // Reads up to limit rows (all with limit < 0) into out; true when the source has ended.
    template <typename Source>
    bool readRows(RowReader &reader, Source &source, int limit,
                  std::vector<std::unique_ptr<Record>> &out);
    // A row of the source's current values, neither numbered nor calculated. It reads only
    // the fields' definitions, so threads reading other answers for the dataset may call it
    // at once, each with a reader of its own.
    template <typename Source>
    std::unique_ptr<Record> recordFrom(RowReader &reader, const Source &source) const;
    // Whether an open may read in packets: a plain view of a Firebird query outside a
    // transaction.
    bool mayReadInPackets() const;
    void readPacket(int limit, int milliseconds = 0);
    // Opens a list read in packets in a snapshot of the database: its sets one after another,
    // the first packet read now. False (nothing read) where no snapshot can be had.
    bool startList(const QString &sql, const std::vector<SqlParams> &sets, int packet,
                   bool append);
    // Reads on through the list's sets up to limit rows (every row with limit < 0), leaving
    // out the rows its last rows, read ahead, already hold; true when every set was read.
    bool readForward(int limit, std::vector<std::unique_ptr<Record>> &out);
    // Reads the list's last packet backwards to the end of the rows; false when its order
    // cannot be turned round or no row was left.
    bool readTail();
    // Ends the list's snapshot; its rows stay.
    void endList();
    // The list waited too long: its snapshot ends, and the next packet reads it again.
    void pauseList();
    // Reads a list let go after a pause again, up to the rows it held and `extra` more (every
    // row when negative), in a new snapshot.
    void resumeList(int extra);
    // A list let go after a pause is read again first, before the cursor moves in it.
    void resumeIfPaused() { if (m_resume) resumeList(0); }
    // What tells a row from the others: its key fields' values (the field "ID" without any,
    // or every data field).
    QString rowIdentity(const Record &r) const;
    // Every row in, for the const questions that need them all.
    void readAllRows() const { const_cast<ClientDataSet *>(this)->fetchAll(); }
    // Lets go of the open query and of the sets still being read (closing, emptying, a
    // failure).
    void dropPending();

    void buildFieldsFrom(const class QSqlRecord &rec);
    void rebuildView(const Record *keep);
    bool recordVisible(const Record &r) const;
    void sortView();
    QVariant recordValue(const Record &r, const Field *f) const;
    void clearCalculated(std::vector<QVariant> &values) const;
    void calculate(Record &r);
    void calculateBuffer();
    void setCursor(int row, bool fireScroll);
    void notifyReset();
    void notifyRow();
    void notifyState();
    void masterScrolled();
    void loadNestedFor(const Record *masterRecord);
    QStringList masterValuesKey(const Record &r, const QStringList &fields) const;
    Record *currentRecord() const;
    void invalidateLookupCache();
    int applyInto(SqlConnection &conn, std::vector<std::pair<ClientDataSet *, Record *>> &applied,
                  std::vector<std::tuple<ClientDataSet *, Record *, DatabaseError, UpdateKind>> &errors,
                  int maxErrors, bool deletesOnly, bool skipDeletes);
    void resolve(SqlConnection &conn, Record &r, UpdateKind kind);
    void mergeRecord(Record *r);
    void removeDetailRowsOf(const Record &masterRecord);

    std::vector<std::unique_ptr<Field>> m_fields;
    QHash<QString, int> m_fieldIndex;
    mutable QHash<const char *, int> m_literalIndex;
    std::vector<size_t> m_plainCalculated; // calculated fields a calculation starts empty
    bool m_persistentFields = false;
    DataSetProvider *m_provider = nullptr;
    QString m_commandText;
    SqlParams m_params;
    int m_packetRecords = -1;
    bool m_keepPrepared = false;
    // The answer's columns of the text last opened the usual way, for the kept reading of the
    // same text.
    QString m_keptSql;
    QSqlRecord m_keptColumns;
    std::unique_ptr<ListReading> m_list; // a list reading in packets, still being read
    std::optional<Resume> m_resume;       // a list let go after a pause, to be read again
    QTimer *m_pause = nullptr;            // the list's wait for its next packet
    std::unique_ptr<PartReads> m_parts; // the other sets of openInParts, still being read
    std::vector<SqlParams> m_partValues; // the sets of values of the last openInParts

    std::vector<std::unique_ptr<Record>> m_records;
    std::vector<std::unique_ptr<Record>> m_deleted;
    std::vector<Record *> m_view;
    int m_cursor = -1;
    bool m_eof = true, m_bof = true;
    quint64 m_nextSeq = 1;

    DataSetState m_state = DataSetState::Inactive;
    std::vector<QVariant> m_buffer;
    std::vector<bool> m_bufferAssigned;
    bool m_bufferModified = false;
    Record *m_editRecord = nullptr;
    Record *m_calcTarget = nullptr;
    std::vector<QVariant> *m_calcBuffer = nullptr;
    bool m_logChanges = true;
    bool m_calculateOnArrival = false; // an open calculates each row as it loads it

    QString m_filterText;
    FilterExpression m_filterExpr;
    bool m_filtered = false;
    bool m_filterCaseInsensitive = false;
    QString m_indexFieldNames;
    QString m_indexName;
    std::vector<IndexDef> m_indexDefs;

    ClientDataSet *m_master = nullptr;
    QStringList m_masterFields, m_detailFields;
    QMetaObject::Connection m_masterConnection;
    ClientDataSet *m_nestedMaster = nullptr;
    std::vector<NestedLink> m_nested;
    QSet<QString> m_nestedLoaded; // master link values already loaded

    int m_disableCount = 0;
    bool m_pendingReset = false;
    mutable QHash<QString, QHash<QString, const Record *>> m_lookupCache;
    const Record *m_filterRecord = nullptr;
};
