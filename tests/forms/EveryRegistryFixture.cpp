#include "EveryRegistryFixture.h"

#include "core/ScreenRegistry.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QDate>
#include <QSqlQuery>

void EveryRegistryTest::SetUp()
{
    FormsTest::SetUp();
    makeAdministrator();
    ModalRunner::setRunner([this](QDialog *d) {
        dialogs << QString::fromLatin1(d->metaObject()->className());
        return int(QDialog::Rejected);
    });
}

void EveryRegistryTest::TearDown()
{
    ModalRunner::setRunner(nullptr);
    FormsTest::TearDown();
}

void EveryRegistryTest::everyRegistry(
    const std::function<void(const QString &name, TfFormBase &form)> &visit)
{
    for (const QString &name : ScreenRegistry::names()) {
        const ScreenRegistry::Entry *entry = ScreenRegistry::find(name);
        if (!entry || !entry->metaObject->inherits(&TfFormBase::staticMetaObject))
            continue;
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

QVariant EveryRegistryTest::insertRow(const QString &table, QVariantMap values)
{
    const QStringList chave = keyOf(table);
    for (const QString &k : chave) {
        if (values.contains(k))
            continue;
        if (const QVariant parent = firstReferencedKey(table, k); !parent.isNull()) {
            values.insert(k, parent);
            continue;
        }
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
            if (novo <= maior) {
                db().execute(QStringLiteral("alter sequence GEN_%1_ID restart with %2").arg(table).arg(maior + 1));
                novo = scalar(QStringLiteral("select gen_id(GEN_%1_ID, 1) from rdb$database").arg(table))
                           .toLongLong();
            }
        }
        values.insert(k, novo);
    }
    for (const Column &c : columnsOf(table)) {
        if (values.contains(c.name) || !c.required || c.hasDefault)
            continue;
        if (const QVariant parent = firstReferencedKey(table, c.name); !parent.isNull()) {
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
            values.insert(c.name, c.length == 1 ? QStringLiteral("N") : QStringLiteral("0"));
            break;
        case 261: // blob
            values.insert(c.name, QStringLiteral(" "));
            break;
        default:
            values.insert(c.name, 0);
        }
    }
    QStringList columns, marks;
    QVariantList params;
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
