#pragma once

#include "FormsFixture.h"

#include <QDialog>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>

// Tests that walk every registry screen the program registers (core/ScreenRegistry), so that a
// screen added later is walked too. The user is an administrator (every operation shown); a
// modal window a screen opens on its own is closed as a user would leave it, and noted.
class EveryRegistryTest : public FormsTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The registry screens, by class name, each made and handed to `visit` in turn (shown as
    // the main window shows a page) and closed after it.
    void everyRegistry(const std::function<void(const QString &name, TfFormBase &form)> &visit);

    // Inserts a row: the given values, and for every other column that must be filled and has
    // no default a neutral value of its type (a required reference points to a real row, a
    // key comes from the table's generator or after the highest one). Answers the row's key
    // (its single key column's value), or null.
    QVariant insertRow(const QString &table, QVariantMap values);
    // The columns of a table, upper case, with their kinds and lengths.
    struct Column
    {
        QString name;
        int type = 0;   // rdb$field_type
        int length = 0; // characters of a text column
        int scale = 0;
        bool required = false;
        bool hasDefault = false;
    };
    QList<Column> columnsOf(const QString &table);
    QStringList keyOf(const QString &table);

    // The rows of the grid's dataset, each as its data fields' texts (what tells one row from
    // another between two searches).
    static QStringList rowsOf(const ClientDataSet *ds);

    QStringList dialogs; // the modal windows screens opened by themselves
    std::map<QString, QList<Column>> m_columns;
};
