#pragma once

#include "FormsFixture.h"

#include <QDialog>
#include <QSet>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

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
    // no default a neutral value of its type (a required reference points to a real row, made
    // when its table has none; a number key comes from the table's generator or after the
    // highest one, a text key is the first number not taken). Answers the row's key (its
    // single key column's value), or null.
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
    // The value of a reference column: the parent's first key, or the key of a parent row
    // made for it when the parent table is empty. Null for a column that references nothing.
    QVariant referencedKey(const QString &table, const QString &column);
    bool keyTaken(const QString &table, const QStringList &key, const QVariantMap &values);
    void freeCompositeKey(const QString &table, const QStringList &key, QVariantMap &values);
    QStringList keyOf(const QString &table);

    // The rows of the grid's dataset, each as its data fields' texts (what tells one row from
    // another between two searches).
    static QStringList rowsOf(const ClientDataSet *ds);

    QStringList dialogs; // the modal windows screens opened by themselves
    std::map<QString, QList<Column>> m_columns;

private:
    // The program's other data modules (reports, verticals, CRM, tables, labels), made as the
    // program makes them at start after the ones every database test has; freed in reverse.
    std::vector<QObject *> m_modules;
    QSet<QString> m_inserting; // the tables whose row is being made, parents included
};
