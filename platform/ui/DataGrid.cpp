/*
 * Shows a dataset in a table and keeps the selected row and the dataset's cursor on the same
 * record. A row chosen in the view goes to the dataset through setRecNo; a cursor move comes back
 * through the model's currentRowChanged to followCursor, which holds m_syncing up so that its own
 * selection is not sent back. A model reset selects the cursor's row again and refits the columns.
 * The view counts rows from 0, recNo from 1.
 */
#include "platform/ui/DataGrid.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// A flag column: a check box in place of the text.
class CheckBoxDelegate : public QStyledItemDelegate
{
public:
    CheckBoxDelegate(const QString &checkedValue, QObject *parent)
        : QStyledItemDelegate(parent), m_checkedValue(checkedValue)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        // The test is on the display text, exact in case: with checkedValue "S", a cell showing
        // "s" or nothing is drawn unchecked. The text is then emptied so that it is not drawn
        // under the box.
        const bool checked = cell.text == m_checkedValue;
        cell.text.clear();
        QStyle *style = cell.widget ? cell.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
        QStyleOptionButton box;
        box.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
        const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &box, cell.widget),
                         style->pixelMetric(QStyle::PM_IndicatorHeight, &box, cell.widget));
        box.rect = QRect(option.rect.center() - QPoint(size.width() / 2, size.height() / 2), size);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, cell.widget);
    }

private:
    QString m_checkedValue;
};

} // namespace

DataGrid::DataGrid(QWidget *parent) : QTableView(parent), m_model(new DataSetModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { emit titleClicked(m_model->fieldAt(column), column); });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex &) { emit rowActivated(); });
    connect(m_model, &DataSetModel::currentRowChanged, this, &DataGrid::followCursor);
    // setModel connected the view's own reset handling earlier, so the current index is already
    // dropped when this selects the cursor's row again.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (ClientDataSet *ds = m_model->dataSet())
            followCursor(ds->currentRow());
        fitColumns();
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                ClientDataSet *ds = m_model->dataSet();
                // View row 4 is recNo 5. Nothing is sent when the dataset is already on the row or
                // when followCursor is making the selection.
                if (m_syncing || !ds || !current.isValid() || ds->recNo() == current.row() + 1)
                    return;
                Handlers::run([&] { ds->setRecNo(current.row() + 1); });
            });
}

void DataGrid::setDataSet(ClientDataSet *dataSet)
{
    m_model->setDataSet(dataSet);
}

ClientDataSet *DataGrid::dataSet() const
{
    return m_model->dataSet();
}

// The model's flags allow an edit and the view's triggers start it, so both change together.
// keyPressEvent reads the triggers too: Enter emits rowActivated only in a read-only grid, a
// double click in either.
void DataGrid::setReadOnly(bool on)
{
    m_model->setEditable(!on);
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
}

void DataGrid::setSortArrow(int column, bool descending)
{
    horizontalHeader()->setSortIndicatorShown(column >= 0);
    horizontalHeader()->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void DataGrid::setCheckBoxColumn(const QString &fieldName, const QString &checkedValue)
{
    const int column = m_model->columnOf(fieldName);
    // The delegate stays with this column number even if the columns change later. The view does
    // not own it, so the grid is made its parent.
    if (column >= 0)
        setItemDelegateForColumn(column, new CheckBoxDelegate(checkedValue, this));
}

void DataGrid::fitColumns()
{
    // Wide enough for the title and the rows in view, never so wide that one long text hides
    // the other columns.
    constexpr int kMaxWidth = 360;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // With hints of 100 for the rows and 80 for the title the column gets 106; a hint of 500
        // is held at 360.
        const int width = qMax(sizeHintForColumn(c), horizontalHeader()->sectionSizeHint(c));
        setColumnWidth(c, qMin(width + 6, kMaxWidth));
    }
}

void DataGrid::setColumnChooser(bool on)
{
    QHeaderView *titles = horizontalHeader();
    titles->setContextMenuPolicy(on ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
    // Turning the chooser off changes only the policy; the menu and its connection stay, so
    // turning it on again does not connect twice.
    if (!on || m_columnMenu)
        return;
    m_columnMenu = new QMenu(this);
    m_columnMenu->setObjectName(QStringLiteral("menuColunas"));
    connect(titles, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (horizontalHeader()->contextMenuPolicy() == Qt::CustomContextMenu)
            columnMenu()->popup(horizontalHeader()->viewport()->mapToGlobal(at));
    });
}

QMenu *DataGrid::columnMenu()
{
    if (!m_columnMenu)
        setColumnChooser(true);
    // Entries are kept between calls, each bound to its column number: going from 5 columns to 3
    // deletes the last two, and only added columns get a new entry and connection.
    QList<QAction *> entries = m_columnMenu->actions();
    const int columns = m_model->columnCount();
    while (entries.size() > columns)
        delete entries.takeLast();
    for (int c = int(entries.size()); c < columns; ++c) {
        QAction *entry = m_columnMenu->addAction(QString());
        entry->setCheckable(true);
        connect(entry, &QAction::toggled, this, [this, c](bool shown) {
            if (shown) {
                setColumnHidden(c, false);
                return;
            }
            int visible = 0;
            for (int i = 0; i < m_model->columnCount(); ++i)
                visible += isColumnHidden(i) ? 0 : 1;
            if (visible > 1)
                setColumnHidden(c, true);
        });
        entries << entry;
    }
    for (int c = 0; c < columns; ++c) {
        // Without this, setChecked would run the toggled handler above, while this pass only
        // mirrors the columns' state.
        const QSignalBlocker quiet(entries[c]);
        entries[c]->setText(m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        entries[c]->setChecked(!isColumnHidden(c));
    }
    return m_columnMenu;
}

// Keeps the column the user was in, or takes column 0 when there is no current cell (column -1).
// The selection signal arrives inside setCurrentIndex, so m_syncing covers it.
void DataGrid::followCursor(int row)
{
    m_syncing = true;
    if (row < 0)
        clearSelection();
    else if (currentIndex().row() != row)
        setCurrentIndex(m_model->index(row, qMax(0, currentIndex().column())));
    m_syncing = false;
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && editTriggers() == QAbstractItemView::NoEditTriggers) {
        emit rowActivated();
        return;
    }
    // Ctrl+End goes to the list's real last row, not to the last one read so far.
    ClientDataSet *ds = m_model->dataSet();
    // With no rows left to fetch, the table's own Ctrl+End reaches the real end, so the key goes
    // on to QTableView.
    if (event->key() == Qt::Key_End && (event->modifiers() & Qt::ControlModifier) && ds
        && ds->active() && ds->canFetchMore()) {
        Handlers::run([ds] { ds->last(); });
        if (ds->currentRow() >= 0)
            scrollTo(m_model->index(ds->currentRow(), qMax(0, currentIndex().column())));
        return;
    }
    QTableView::keyPressEvent(event);
}
