// Saving and loading the rows of a client dataset to a local file: the lists a user keeps
// between sessions on one workstation (a batch of products to register, price lists).
//
// The file is XML of our own:
//   <DATAPACKET name="cdsX">
//     <FIELDS>id integer; descricao string(30) req</FIELDS>
//     <ROW><V>1</V><V null="1"/>...</ROW>
//   </DATAPACKET>
// The field list uses the compact declaration form; values are written in an invariant form
// (ISO dates, a point as the decimal separator).

#include "platform/data/ClientDataSet.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Writes one column as "NAME type" plus " req" when it is required, in the syntax parseFieldDefs()
// reads back: a BCD field VALOR of precision 15 and size 2 gives "VALOR decimal(15,2)". No other
// mark is written. A type without a case here gives an empty string, which saveToFile() takes as
// "leave this column out".
QString declarationOf(const Field &f)
{
    QString type;
    switch (f.dataType()) {
    case FieldType::String: type = QStringLiteral("string(%1)").arg(f.size()); break;
    case FieldType::FixedChar: type = QStringLiteral("char(%1)").arg(f.size()); break;
    case FieldType::SmallInt: type = QStringLiteral("smallint"); break;
    case FieldType::Integer: type = QStringLiteral("integer"); break;
    case FieldType::LargeInt: type = QStringLiteral("largeint"); break;
    case FieldType::Boolean: type = QStringLiteral("boolean"); break;
    case FieldType::Float: type = QStringLiteral("float"); break;
    case FieldType::Single: type = QStringLiteral("single"); break;
    case FieldType::Currency: type = QStringLiteral("currency"); break;
    case FieldType::BCD:
        type = QStringLiteral("decimal(%1,%2)").arg(f.precision()).arg(f.size());
        break;
    case FieldType::Date: type = QStringLiteral("date"); break;
    case FieldType::Time: type = QStringLiteral("time"); break;
    case FieldType::DateTime: type = QStringLiteral("timestamp"); break;
    case FieldType::Memo: type = QStringLiteral("memo"); break;
    case FieldType::Blob: type = QStringLiteral("blob"); break;
    default: return {};
    }
    return f.fieldName() + QLatin1Char(' ') + type + (f.required() ? QStringLiteral(" req") : QString());
}

// The exact counterpart of valueFromText(): a change to one form needs the same change in the
// other. Seventeen significant digits bring a double back unchanged (0.1 is written
// 0.10000000000000001), milliseconds are kept, and bytes go as base64 because XML text cannot hold
// them all. A boolean falls to the default and comes out as "true" or "false".
QString textOf(FieldType type, const QVariant &v)
{
    switch (type) {
    case FieldType::Date: return v.toDate().toString(Qt::ISODate);
    case FieldType::Time: return v.toTime().toString(Qt::ISODateWithMs);
    case FieldType::DateTime: return v.toDateTime().toString(Qt::ISODateWithMs);
    case FieldType::Float:
    case FieldType::Single:
    case FieldType::Currency:
    case FieldType::BCD: return QString::number(v.toDouble(), 'g', 17);
    case FieldType::Blob: return QString::fromLatin1(v.toByteArray().toBase64());
    default: return v.toString();
    }
}

// Reads what textOf() wrote, by the type declared in the file and not by that of the receiving
// field; setValue() gets the result afterwards. Nulls never come here, since loadFromFile() tells
// them apart by their attribute.
QVariant valueFromText(FieldType type, const QString &text)
{
    switch (type) {
    case FieldType::Date: return QDate::fromString(text, Qt::ISODate);
    case FieldType::Time: return QTime::fromString(text, Qt::ISODateWithMs);
    case FieldType::DateTime: return QDateTime::fromString(text, Qt::ISODateWithMs);
    case FieldType::SmallInt:
    case FieldType::Integer: return text.toInt();
    case FieldType::LargeInt: return text.toLongLong();
    case FieldType::Boolean: return text == QLatin1String("true");
    case FieldType::Float:
    case FieldType::Single:
    case FieldType::Currency:
    case FieldType::BCD: return text.toDouble();
    case FieldType::Blob: return QByteArray::fromBase64(text.toLatin1());
    default: return text;
    }
}

} // namespace

void ClientDataSet::saveToFile(const QString &path) const
{
    checkActive();
    // Filled together with the declarations, so that the n-th value of each row belongs to the
    // n-th declared column; the file has no other link between the two.
    std::vector<Field *> saved;
    QStringList declarations;
    for (Field *f : fields()) {
        if (!f->isData())
            continue;
        const QString d = declarationOf(*f);
        if (d.isEmpty())
            continue;
        saved.push_back(f);
        declarations << d;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(): an exception
    // or a failed write before that leaves the user's earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw DataSetError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                               .arg(path, file.errorString()));
    // Has to come before the loop, which takes its bound from recordCount().
    readAllRows();
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("DATAPACKET"));
    xml.writeAttribute(QStringLiteral("name"), name());
    xml.writeTextElement(QStringLiteral("FIELDS"), declarations.join(QStringLiteral("; ")));
    for (int r = 0; r < recordCount(); ++r) {
        xml.writeStartElement(QStringLiteral("ROW"));
        for (Field *f : saved) {
            const QVariant v = valueAt(r, f);
            xml.writeStartElement(QStringLiteral("V"));
            // The attribute keeps a null apart from an empty string, since both would otherwise be
            // an element without text.
            if (!v.isValid() || v.isNull())
                xml.writeAttribute(QStringLiteral("null"), QStringLiteral("1"));
            else
                xml.writeCharacters(textOf(f->dataType(), v));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // Write errors met along the way surface here too: commit() fails if any earlier write did.
    if (!file.commit())
        throw DataSetError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                               .arg(path, file.errorString()));
}

// Works in two stages: the whole file is parsed into memory first, and only then is the dataset
// touched, so a damaged file is refused with the present rows still in place.
void ClientDataSet::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DataSetError(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                               .arg(path, file.errorString()));
    QXmlStreamReader xml(&file);
    std::vector<FieldDef> columns;
    QList<QList<QVariant>> rows;
    auto damaged = [&](const QString &why) {
        return DataSetError(QStringLiteral("Arquivo %1 inválido: %2").arg(path, why));
    };
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("DATAPACKET"))
        throw damaged(QStringLiteral("não é uma lista de registros"));
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("FIELDS")) {
            columns = parseFieldDefs(xml.readElementText());
        } else if (xml.name() == QLatin1String("ROW")) {
            QList<QVariant> row;
            while (xml.readNextStartElement()) {
                const size_t i = size_t(row.size());
                // Also refuses a ROW with values that comes before FIELDS, since no column is
                // known yet. A row with fewer values than columns is accepted.
                if (i >= columns.size())
                    throw damaged(QStringLiteral("linha com colunas a mais"));
                // Read before readElementText(), which moves the reader past this element and its
                // attributes.
                const bool null = xml.attributes().value(QStringLiteral("null")) == QLatin1String("1");
                const QString text = xml.readElementText();
                row << (null ? QVariant() : valueFromText(columns[i].type, text));
            }
            rows << row;
        } else {
            // Unknown elements are passed over whole, so a file with additional ones still loads.
            xml.skipCurrentElement();
        }
    }
    // readNextStartElement() returns false at the end of an element and on an error alike, so a
    // file cut short ends the loops normally and is noticed only here.
    if (xml.hasError())
        throw damaged(xml.errorString());

    // A dataset with fields of its own keeps them; one without any takes those the file declares.
    if (fieldCount() == 0)
        for (const FieldDef &d : columns)
            addField(d);
    // Columns are matched by name, so their order may differ from the dataset's. A column the
    // dataset lacks has a null target, and its values are dropped below.
    std::vector<Field *> targets;
    for (const FieldDef &d : columns)
        targets.push_back(findField(d.name));
    // Either way the load starts from no rows: the file replaces what was there and is not added
    // to it.
    if (active()) {
        emptyDataSet();
    } else {
        createDataSet();
    }
    disableControls();
    for (const QList<QVariant> &row : rows) {
        append();
        // The index stays within targets because longer rows were refused while parsing. A null is
        // not set: the field keeps what append() left in it.
        for (int i = 0; i < row.size(); ++i)
            if (Field *f = targets[size_t(i)]; f && !row[i].isNull())
                f->setValue(row[i]);
        post();
    }
    mergeChangeLog();
    first();
    enableControls();
}
