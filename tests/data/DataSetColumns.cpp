/*
 * Compares declared dataset fields with the column types a query delivers, by reducing both to a
 * coarse kind. Width and precision are ignored: an Integer field over a Double column fits, as
 * both are numbers.
 */
#include "DataSetColumns.h"

#include <QSqlField>

namespace {

enum class Kind { Text, Number, Date, Time, DateTime, Bytes, Nested, Other };

Kind kindOf(FieldType t)
{
    switch (t) {
    case FieldType::String: case FieldType::FixedChar: case FieldType::Memo:
        return Kind::Text;
    case FieldType::SmallInt: case FieldType::Integer: case FieldType::LargeInt:
    case FieldType::Float: case FieldType::Single: case FieldType::Currency: case FieldType::BCD:
        return Kind::Number;
    case FieldType::Date: return Kind::Date;
    case FieldType::Time: return Kind::Time;
    case FieldType::DateTime: return Kind::DateTime;
    case FieldType::Blob: return Kind::Bytes;
    case FieldType::DataSet: return Kind::Nested;
    // Unlisted types share one kind on both sides, so two of them count as fitting each other.
    default: return Kind::Other;
    }
}

Kind kindOf(QMetaType t)
{
    switch (t.id()) {
    case QMetaType::QString: return Kind::Text;
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double: return Kind::Number;
    case QMetaType::QDate: return Kind::Date;
    case QMetaType::QTime: return Kind::Time;
    case QMetaType::QDateTime: return Kind::DateTime;
    case QMetaType::QByteArray: return Kind::Bytes;
    default: return Kind::Other;
    }
}

} // namespace

bool fieldFitsColumn(const Field *f, QMetaType column)
{
    const Kind c = kindOf(column);
    // Memo text may come from a text or a binary column, so it is settled before the strict
    // comparison.
    if (f->dataType() == FieldType::Memo)
        return c == Kind::Text || c == Kind::Bytes;
    return kindOf(f->dataType()) == c;
}

QStringList misfitFields(const ClientDataSet &ds, const QSqlRecord &columns)
{
    QStringList out;
    for (const Field *f : ds.fields()) {
        // Calculated and lookup fields read no column, and a nested dataset has no scalar type to
        // compare.
        if (!f->isData() || f->dataType() == FieldType::DataSet)
            continue;
        for (int i = 0; i < columns.count(); ++i) {
            // Names match regardless of case; a field without a matching column is passed over,
            // not reported.
            if (columns.fieldName(i).compare(f->fieldName(), Qt::CaseInsensitive) != 0)
                continue;
            if (!fieldFitsColumn(f, columns.field(i).metaType()))
                out << QStringLiteral("%1.%2 does not fit a %3 column")
                           .arg(ds.name(), f->fieldName(), columns.field(i).metaType().name());
            break;
        }
    }
    return out;
}
