#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <functional>
#include <QPointer>
#include <QStringList>

class ClientDataSet;
class Field;

// A grid's view of a client dataset: one row per visible record, one column per visible field
// (or the fields given), the display texts as the fields format them.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetModel(QObject *parent = nullptr);

    void setDataSet(ClientDataSet *dataSet);
    ClientDataSet *dataSet() const;
    // Columns by field name, with optional titles ("" keeps the field's display label).
    void setColumns(const QStringList &fieldNames, const QStringList &titles = {});
    Field *fieldAt(int column) const;
    int columnOf(const QString &fieldName) const;
    // Cells take typed text into the field (editable grids of item screens).
    void setEditable(bool on) { m_editable = on; }
    // Only these fields' cells take typing in an editable grid (empty: every data field). A
    // field the dataset keeps beside its rows for the screen (a quantity to ask for, a note)
    // takes typing only when named here.
    void setEditableFields(const QStringList &fieldNames) { m_editableFields = fieldNames; }
    // The background of every second row (light grey unless a screen asks for another).
    void setAlternateRowColor(const QColor &color) { m_alternateRowColor = color; }
    // A row's own colours (a screen marking rows by their state); asked with the dataset's
    // row, it leaves the colours it does not set invalid to keep the usual ones.
    struct RowColors
    {
        QColor background, text;
    };
    using RowStyle = std::function<RowColors(const ClientDataSet &dataSet, int row)>;
    void setRowStyle(RowStyle style) { m_rowStyle = std::move(style); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    // A dataset reading in packets: the rows read so far are shown, the view asks for more as
    // it scrolls, and, unless read-ahead is off, the rest are read a packet at a time while the
    // program is idle.
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    // Off: a list reading in packets reads a packet only as its last row comes into view (or
    // as something needs every row), so that its memory stays near what is shown. On by
    // default (a list whose totals follow every row reads them all while idle).
    void setReadAhead(bool on);
    bool readAhead() const { return m_readAhead; }

signals:
    // The dataset's cursor moved to this row (-1 without one).
    void currentRowChanged(int row);

private:
    void rebuildColumns();
    // Reads the next packet when the event loop is next idle, while rows are still to come:
    // and so on to the last with read-ahead on, that one packet alone (`once`) otherwise.
    void readRestLater(bool once = false);

    QPointer<ClientDataSet> m_dataSet;
    QStringList m_columnNames, m_titles;
    QList<Field *> m_columns;
    bool m_editable = false;
    QStringList m_editableFields;
    QColor m_alternateRowColor = QColor(0xEE, 0xEE, 0xEE);
    RowStyle m_rowStyle;
    QMetaObject::Connection m_reset, m_row, m_current, m_arriving, m_arrived;
    bool m_readScheduled = false;
    bool m_readAhead = true;
};
