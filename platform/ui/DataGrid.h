#pragma once

#include <QTableView>

class ClientDataSet;
class DataSetModel;
class Field;
class QMenu;

// A data-aware grid: shows a client dataset through a DataSetModel and keeps the selected
// row and the dataset's cursor together, both ways.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    void setDataSet(ClientDataSet *dataSet);
    ClientDataSet *dataSet() const;
    DataSetModel *dataModel() const { return m_model; }
    void setReadOnly(bool on);
    // The sort arrow on a column's title (-1 removes it).
    void setSortArrow(int column, bool descending);
    // Draws a field's column as a check box, checked when the value is checkedValue (set the
    // columns first).
    void setCheckBoxColumn(const QString &fieldName,
                           const QString &checkedValue = QStringLiteral("S"));
    // Sizes the columns to their titles and the rows in view (done whenever the data changes).
    void fitColumns();
    // A right click on the column titles offers every column by its title, checked while it
    // shows: the user hides and shows columns there (the last one shown stays).
    void setColumnChooser(bool on);
    // The menu of the column titles, its entries those of the columns as they stand now.
    QMenu *columnMenu();

signals:
    // A column title was clicked; the field is the column's.
    void titleClicked(Field *field, int column);
    // A row was double-clicked or Enter was pressed on it.
    void rowActivated();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void followCursor(int row);

    DataSetModel *m_model;
    QMenu *m_columnMenu = nullptr;
    bool m_syncing = false;
};
