#include "platform/ui/DataSetModel.h"

#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Handlers.h"

#include <QBrush>
#include <QColor>
#include <QPointer>
#include <QTimer>

namespace {

// How long one idle read of a list still coming in may hold the screen.
constexpr int kIdleReadMs = 50;

} // namespace

DataSetModel::DataSetModel(QObject *parent) : QAbstractTableModel(parent) {}

ClientDataSet *DataSetModel::dataSet() const
{
    return m_dataSet;
}

void DataSetModel::setDataSet(ClientDataSet *dataSet)
{
    beginResetModel();
    for (auto *c : {&m_reset, &m_row, &m_current, &m_arriving, &m_arrived}) {
        if (*c)
            disconnect(*c);
    }
    m_dataSet = dataSet;
    if (m_dataSet) {
        m_reset = connect(m_dataSet, &ClientDataSet::dataReset, this, [this] {
            beginResetModel();
            rebuildColumns();
            endResetModel();
            readRestLater();
        });
        m_arriving = connect(m_dataSet, &ClientDataSet::rowsAboutToArrive, this,
                             [this](int first, int last) { beginInsertRows({}, first, last); });
        m_arrived = connect(m_dataSet, &ClientDataSet::rowsArrived, this, [this] {
            endInsertRows();
            readRestLater();
        });
        m_row = connect(m_dataSet, &ClientDataSet::rowChanged, this, [this](int row) {
            if (row >= 0 && row < rowCount())
                emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        });
        m_current = connect(m_dataSet, &ClientDataSet::currentChanged, this,
                            &DataSetModel::currentRowChanged);
    }
    rebuildColumns();
    endResetModel();
    readRestLater();
}

void DataSetModel::readRestLater(bool once)
{
    // Rows before the last ones, which were read ahead, are read on while idle whatever the
    // read-ahead: until they are in, the list shows its end beside rows that do not follow.
    if (m_readScheduled || !m_dataSet || !m_dataSet->canFetchMore()
        || (!once && !m_readAhead && !m_dataSet->middleRowsToCome()))
        return;
    m_readScheduled = true;
    QTimer::singleShot(0, this, [this, once] {
        m_readScheduled = false;
        if (m_dataSet && m_dataSet->canFetchMore() && !m_dataSet->controlsDisabled()) {
            const QPointer<DataSetModel> self(this);
            // One packet asked for by the view; while idle, what the time allows.
            Handlers::run([this, once] { m_dataSet->fetchMore(once ? 0 : kIdleReadMs); });
            // Rows still being read elsewhere may not have come in the time given: the next
            // idle moment asks again.
            if (self && (!once || (m_dataSet && m_dataSet->middleRowsToCome())))
                readRestLater();
        }
    });
}

void DataSetModel::setReadAhead(bool on)
{
    m_readAhead = on;
    readRestLater();
}

bool DataSetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_dataSet && m_dataSet->active() && m_dataSet->canFetchMore();
}

void DataSetModel::fetchMore(const QModelIndex &parent)
{
    // Views ask from inside their own handling of a reset or an insertion: the packet comes
    // as soon as that is over, never in the middle of another change.
    if (canFetchMore(parent))
        readRestLater(!m_readAhead);
}

void DataSetModel::setColumns(const QStringList &fieldNames, const QStringList &titles)
{
    beginResetModel();
    m_columnNames = fieldNames;
    m_titles = titles;
    rebuildColumns();
    endResetModel();
}

void DataSetModel::rebuildColumns()
{
    m_columns.clear();
    if (!m_dataSet)
        return;
    if (m_columnNames.isEmpty()) {
        for (Field *f : m_dataSet->fields()) {
            if (f->visible() && f->dataType() != FieldType::DataSet)
                m_columns << f;
        }
        return;
    }
    for (const QString &n : m_columnNames) {
        if (Field *f = m_dataSet->findField(n))
            m_columns << f;
    }
}

Field *DataSetModel::fieldAt(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column] : nullptr;
}

int DataSetModel::columnOf(const QString &fieldName) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i]->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_dataSet || !m_dataSet->active())
        return 0;
    return m_dataSet->fetchedRecordCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    Field *f = fieldAt(index.column());
    if (!f || !m_dataSet)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return f->displayTextOf(m_dataSet->valueAt(index.row(), f));
    case Qt::TextAlignmentRole:
        return int((f->isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (m_rowStyle) {
            const QColor c = m_rowStyle(*m_dataSet, index.row()).background;
            if (c.isValid())
                return QBrush(c);
        }
        return index.row() % 2 ? QBrush(m_alternateRowColor) : QBrush(Qt::white);
    case Qt::ForegroundRole:
        if (m_rowStyle) {
            const QColor c = m_rowStyle(*m_dataSet, index.row()).text;
            if (c.isValid())
                return QBrush(c);
        }
        return {};
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < m_titles.size() && !m_titles[section].isEmpty())
        return m_titles[section];
    Field *f = fieldAt(section);
    return f ? f->displayLabel() : QVariant();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    Field *f = fieldAt(index.column());
    if (!m_editable || !f || f->readOnly() || f->isLookup())
        return fl;
    if (m_editableFields.isEmpty()
            ? !f->isCalculated()
            : m_editableFields.contains(f->fieldName(), Qt::CaseInsensitive)
                  && (!f->isCalculated() || f->isInternalCalc()))
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Field *f = fieldAt(index.column());
    if (role != Qt::EditRole || !f || !m_dataSet)
        return false;
    return Handlers::run([&] {
        if (m_dataSet->recNo() != index.row() + 1)
            m_dataSet->setRecNo(index.row() + 1);
        if (!m_dataSet->isEditing())
            m_dataSet->edit();
        // A number typed into a cell is read as in any box; one that reads as none or two
        // ways is refused, and the cell keeps its value.
        if (f->isNumeric() && value.metaType().id() == QMetaType::QString
            && !value.toString().trimmed().isEmpty()) {
            const QVariant typed = f->typedValue(value.toString());
            if (!typed.isValid()) {
                QString why = Format::typedNumberRefusal(f->messageLabel(), value.toString());
                if (why.isEmpty())
                    why = QStringLiteral("'%1' não é um valor inteiro válido").arg(value.toString());
                throw ConversionError(why);
            }
            f->setValue(typed);
            return;
        }
        f->setAsString(value.toString());
    });
}

// Compiled here, where the dataset class is complete (the inline accessor converts its pointer).
#include "moc_DataSetModel.cpp"
