/*
 * Makes rows that satisfy a table's constraints out of what the database's catalogue says about
 * it, and walks the registered screens with their modal windows answered by a runner. insertRow is
 * the centre: it reads keyOf and columnsOf, fills the key, then the required columns, then the
 * parties the row names, and ends in one insert. referencedKey, freeCompositeKey and the party
 * step call insertRow back for a missing parent; m_inserting holds the tables under way and keeps
 * that recursion from going in circles. SetUp comes before any screen is opened, since it installs
 * the modules and the runner.
 */
#include "EveryRegistryFixture.h"

#include "core/ScreenRegistry.h"
#include "shell/ProgramEntry.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QDate>
#include <QSet>
#include <QScopeGuard>
#include <QSqlQuery>
#include <algorithm>

void EveryRegistryTest::SetUp()
{
    FormsTest::SetUp();
    // Every database test already has the main modules and the areas' data.
    QSet<QString> made = {QStringLiteral("DMServer"), QStringLiteral("DMServer2"),
                          QStringLiteral("DMClient"), QStringLiteral("DMClient2")};
    for (const ProgramEntry::Module &m : ProgramEntry::areaDataModules())
        made.insert(QString::fromLatin1(m.name));
    // Made in the order of modules(), which TearDown follows backwards. They get no parent, so
    // m_modules is what owns them.
    for (const ProgramEntry::Module &m : ProgramEntry::modules())
        if (!made.contains(QString::fromLatin1(m.name)))
            m_modules.push_back(m.create(nullptr));
    makeAdministrator();
    // The dialog is not run here: Rejected comes back at once, so a screen that opens one while
    // loading does not leave the test waiting for a click.
    ModalRunner::setRunner([this](QDialog *d) {
        dialogs << QString::fromLatin1(d->metaObject()->className());
        return int(QDialog::Rejected);
    });
}

void EveryRegistryTest::TearDown()
{
    // Goes first because the runner holds a pointer to this fixture.
    ModalRunner::setRunner(nullptr);
    // Last made, first deleted, and before the base's TearDown, so that a module being destroyed
    // still finds the earlier ones in place.
    for (auto it = m_modules.rbegin(); it != m_modules.rend(); ++it)
        delete *it;
    m_modules.clear();
    FormsTest::TearDown();
}

void EveryRegistryTest::everyRegistry(
    const std::function<void(const QString &name, TfFormBase &form)> &visit)
{
    for (const QString &name : ScreenRegistry::names()) {
        const ScreenRegistry::Entry *entry = ScreenRegistry::find(name);
        // Decided from the meta-object, so a screen of another kind is skipped without being
        // created.
        if (!entry || !entry->metaObject->inherits(&TfFormBase::staticMetaObject))
            continue;
        // The pointer frees the screen at the end of each turn, also when `visit` throws.
        std::unique_ptr<QWidget> tela(entry->create(nullptr));
        auto *form = qobject_cast<TfFormBase *>(tela.get());
        if (!form)
            continue;
        open(*form, QStringLiteral("ac_") + name);
        QApplication::processEvents();
        SCOPED_TRACE(name.toStdString());
        visit(name, *form);
        // Closed as the user leaves it: anything still open is discarded.
        if (form->DsPrinc() && form->DsPrinc()->isEditing())
            form->ac_cancelarExecute();
        form->close();
        QApplication::processEvents();
    }
}

// Read once per table and kept in m_columns, so a column added by a test after the first call is
// not seen. The name is compared as the catalogue stores it, upper case for unquoted names.
// Computed columns are left out because an insert may not name them; the required flag and the
// default may come from the column or from its domain.
QList<EveryRegistryTest::Column> EveryRegistryTest::columnsOf(const QString &table)
{
    auto it = m_columns.find(table);
    if (it != m_columns.end())
        return it->second;
    QList<Column> out;
    QSqlQuery q = db().query(
        "select trim(rf.rdb$field_name), f.rdb$field_type, coalesce(f.rdb$character_length, 0), "
        "coalesce(f.rdb$field_scale, 0), coalesce(rf.rdb$null_flag, f.rdb$null_flag, 0), "
        "iif(rf.rdb$default_source is null and f.rdb$default_source is null, 0, 1) "
        "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
        "where rf.rdb$relation_name = :pa0 and f.rdb$computed_blr is null "
        "order by rf.rdb$field_position",
        {table});
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(),
                    q.value(3).toInt(), q.value(4).toInt() == 1, q.value(5).toInt() == 1});
    m_columns[table] = out;
    return out;
}

// Key columns in index order, which freeCompositeKey depends on; an empty list for a table without
// a primary key.
QStringList EveryRegistryTest::keyOf(const QString &table)
{
    QStringList out;
    QSqlQuery q = db().query("select trim(s.rdb$field_name) from rdb$relation_constraints c "
                             "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
                             "where c.rdb$relation_name = :pa0 and c.rdb$constraint_type = "
                             "'PRIMARY KEY' order by s.rdb$field_position",
                             {table});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QVariant EveryRegistryTest::referencedKey(const QString &table, const QString &column)
{
    const QString parent = referenceOf(table, column).first;
    if (parent.isEmpty())
        return {};
    QVariant key = firstReferencedKey(table, column);
    // An empty parent gets a row of its own, made the same way (a table that needs itself, or a
    // parent already being made further up, is left to fail as it would).
    if (key.isNull() && parent != table && !m_inserting.contains(parent)) {
        // The answer is not used: it is null for a parent with a composite key, so the column is
        // looked up again.
        insertRow(parent, {});
        key = firstReferencedKey(table, column);
    }
    return key;
}

bool EveryRegistryTest::keyTaken(const QString &table, const QStringList &key, const QVariantMap &values)
{
    QStringList where;
    QVariantList params;
    for (const QString &k : key) {
        where << QStringLiteral("%1 = :pa%2").arg(k).arg(params.size());
        params << values.value(k);
    }
    return scalar(QStringLiteral("select count(*) from %1 where %2")
                      .arg(table, where.join(QStringLiteral(" and "))),
                  params)
               .toInt()
           > 0;
}

// Works from the last key column to the first and stops at the first free combination. If (1, 5)
// is taken and the last column's parent holds 5 and 6, 5 is tried again, then (1, 6) is kept. A
// value the caller gave can be replaced too.
void EveryRegistryTest::freeCompositeKey(const QString &table, const QStringList &key,
                                         QVariantMap &values)
{
    // A key made of references: the last one moves to a parent row the table does not pair
    // with the others yet, or to a new parent row.
    for (auto k = key.crbegin(); k != key.crend() && keyTaken(table, key, values); ++k) {
        const auto [parent, parentColumn] = referenceOf(table, *k);
        if (parent.isEmpty())
            continue;
        QSqlQuery q = db().query(QStringLiteral("select %1 from %2 order by 1").arg(parentColumn, parent));
        bool livre = false;
        while (!livre && q.next()) {
            values.insert(*k, q.value(0));
            livre = !keyTaken(table, key, values);
        }
        // Every existing parent row is already paired, so a new one is asked for; a parent with a
        // composite key answers null and leaves the value as it was.
        if (!livre && parent != table && !m_inserting.contains(parent)) {
            const QVariant novo = insertRow(parent, {});
            if (!novo.isNull())
                values.insert(*k, novo);
        }
    }
}

// `values` is a copy, so the caller's map does not receive the generated columns. The key is
// settled before the rest, and parents are inserted before the row because its foreign keys need
// them.
QVariant EveryRegistryTest::insertRow(const QString &table, QVariantMap values)
{
    m_inserting.insert(table);
    // Removes the mark on an exception too; a name left behind would stop later rows from getting
    // this table as a new parent.
    const auto done = qScopeGuard([&] { m_inserting.remove(table); });
    const QStringList chave = keyOf(table);
    const QList<Column> colunas = columnsOf(table);
    for (const QString &k : chave) {
        if (values.contains(k))
            continue;
        // A key column that is also a reference has to take a value the parent holds, so this
        // comes before any number is generated.
        if (const QVariant parent = referencedKey(table, k); !parent.isNull()) {
            values.insert(k, parent);
            continue;
        }
        auto col = std::find_if(colunas.begin(), colunas.end(),
                                [&](const Column &c) { return c.name == k; });
        if (col != colunas.end() && (col->type == 14 || col->type == 37)) {
            // A text key: the first number not taken (a new database already holds some, as
            // the CFOP codes).
            for (int n = 1;; ++n) {
                // At least one character is kept, as a recorded length of 0 would cut the number
                // to nothing.
                const QString novo = QString::number(n).left(qMax(1, col->length));
                if (scalar(QStringLiteral("select count(*) from %1 where %2 = :pa0").arg(table, k), {novo})
                        .toInt()
                    == 0) {
                    values.insert(k, novo);
                    break;
                }
            }
            continue;
        }
        // Asked of the catalogue first, since gen_id on a generator that does not exist is an
        // error.
        const bool generator =
            scalar("select count(*) from rdb$generators where rdb$generator_name = :pa0",
                   {QStringLiteral("GEN_%1_ID").arg(table)})
                .toInt()
            > 0;
        const qint64 maior =
            scalar(QStringLiteral("select coalesce(max(%1), 0) from %2").arg(k, table)).toLongLong();
        qint64 novo = maior + 1;
        if (generator) {
            novo = scalar(QStringLiteral("select gen_id(GEN_%1_ID, 1) from rdb$database").arg(table))
                       .toLongLong();
            // Rows inserted with explicit keys leave the generator behind. With 50 as the highest
            // key and a generator that answers 4, it is restarted from 51 and asked again, which
            // gives a number past 50.
            if (novo <= maior) {
                db().execute(QStringLiteral("alter sequence GEN_%1_ID restart with %2").arg(table).arg(maior + 1));
                novo = scalar(QStringLiteral("select gen_id(GEN_%1_ID, 1) from rdb$database").arg(table))
                           .toLongLong();
            }
        }
        values.insert(k, novo);
    }
    if (chave.size() > 1)
        freeCompositeKey(table, chave, values);
    // Nullable columns and those with a default stay out of the insert, so the database fills them
    // itself.
    for (const Column &c : colunas) {
        if (values.contains(c.name) || !c.required || c.hasDefault)
            continue;
        // Tried before the neutral value, since a 0 would seldom match a parent row. A null answer
        // falls through to the switch, which is also what happens to a table that references
        // itself and is still empty.
        if (const QVariant parent = referencedKey(table, c.name); !parent.isNull()) {
            values.insert(c.name, parent);
            continue;
        }
        switch (c.type) {
        case 12: // date
        case 35: // timestamp
            values.insert(c.name, QDate(2024, 1, 2));
            break;
        case 13: // time
            values.insert(c.name, QTime(10, 0));
            break;
        case 14: // char
        case 37: // varchar
            // One character is taken for a yes/no flag and gets "N"; longer text gets "0".
            values.insert(c.name, c.length == 1 ? QStringLiteral("N") : QStringLiteral("0"));
            break;
        case 261: // blob
            values.insert(c.name, QStringLiteral(" "));
            break;
        default:
            values.insert(c.name, 0);
        }
    }
    // A customer or supplier the row names (0 names none): the database keeps every document's
    // party, which gets a row of its own, made the same way, when it has none.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // The foreign key is looked up on a companion column with the suffix _CAD: for ID_CLIENTE
        // in the row, the reference asked for is that of ID_CLIENTE_CAD. Columns without such a
        // companion give an empty name and are passed over.
        const auto [parte, chaveDaParte] = referenceOf(table, it.key() + QStringLiteral("_CAD"));
        if (parte.isEmpty() || it.value().toLongLong() == 0 || m_inserting.contains(parte))
            continue;
        // The party is made with the very number the row names, not with a new one. Where its key
        // includes the company, it takes the row's company, or 1 when the row has none.
        QVariantMap daParte{{chaveDaParte, it.value()}};
        if (keyOf(parte).contains(QStringLiteral("ID_EMPRESA")))
            daParte.insert(QStringLiteral("ID_EMPRESA"), values.value(QStringLiteral("ID_EMPRESA"), 1));
        if (!keyTaken(parte, daParte.keys(), daParte))
            insertRow(parte, daParte);
    }
    QStringList columns, marks;
    QVariantList params;
    // Names, marks and parameters grow in the same pass, so :pa0 belongs to the first column in
    // the map's alphabetical order, :pa1 to the second, and so on.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << it.key();
        marks << QStringLiteral(":pa%1").arg(params.size());
        params << it.value();
    }
    db().execute(QStringLiteral("insert into %1 (%2) values (%3)")
                     .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 params);
    return chave.size() == 1 ? values.value(chave.first()) : QVariant();
}

// Sorted, so two searches that bring the same rows in a different order compare equal. A missing
// or closed dataset gives an empty list, the same as one without rows.
QStringList EveryRegistryTest::rowsOf(const ClientDataSet *ds)
{
    QStringList out;
    if (!ds || !ds->active())
        return out;
    const int linhas = ds->recordCount();
    for (int r = 0; r < linhas; ++r) {
        QStringList valores;
        for (Field *f : ds->fields()) {
            if (f->isData() && f->dataType() != FieldType::Blob && f->dataType() != FieldType::Memo
                && f->dataType() != FieldType::DataSet)
                valores << f->textOf(ds->valueAt(r, f));
        }
        out << valores.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}
