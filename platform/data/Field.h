#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

class ClientDataSet;

enum class FieldType {
    Unknown,
    String,    // variable text of at most size characters
    FixedChar, // fixed-width text (CHAR columns, "S"/"N" flags)
    SmallInt,
    Integer,
    LargeInt,
    Boolean,
    Float,  // double precision
    Single, // single precision (FLOAT columns)
    Currency,
    BCD, // decimal(precision, size): size holds the scale
    Date,
    Time,
    DateTime,
    Memo,
    Blob,
    DataSet // a nested detail dataset
};

enum class FieldKind { Data, Calculated, Lookup };

// A field declaration: what a dataset's persistent field list says of one field.
struct FieldDef
{
    QString name;
    FieldType type = FieldType::String;
    int size = 0;      // characters of text fields; scale of BCD fields
    int precision = 0; // digits of BCD fields
    bool required = false;
    bool key = false;     // part of the key that locates a row when changes are applied
    bool applied = true;  // written back when changes are applied
    FieldKind kind = FieldKind::Data;
    // Calculated fields the dataset keeps with its rows and that screens set themselves (a grid's
    // check mark); the calculation handler leaves them as they are.
    bool internalCalc = false;
    QString displayLabel;
    QString displayFormat;
    QString editMask;
    QString defaultValue; // SQL literal of the column's default (schema declarations)
    // Lookup fields: value of lookupResultField in lookupDataSet where its lookupKeyFields
    // equal this dataset's keyFields (";"-separated lists).
    QString lookupDataSetName;
    QString keyFields;
    QString lookupKeyFields;
    QString lookupResultField;
};

// Parses a compact declaration list, one field per ";"-separated item:
//   "ID integer key; NOME string(50) req; PRECO decimal(15,2); OBS memo;
//    xAtivo string(5) calc; xCheck string(1) internal; Perfil string(50) lookup(cdsPerfil, FKIDPERFIL=PKIDPERFIL, NOME);
//    PERFIL_NOME string(50) noapply; VALOR decimal(15,2) fmt(#,##0.00); CPF string(14) mask(999.999.999-99)"
// Types: string(n) char(n) smallint integer largeint boolean float single currency
// decimal(p,s) date time timestamp memo blob dataset. Marks: key req calc internal noapply fmt(...)
// mask(...) default(...) lookup(...).
// Throws DataSetError on a malformed item.
std::vector<FieldDef> parseFieldDefs(const QString &text);

class Field
{
public:
    Field(ClientDataSet *dataSet, const FieldDef &def, int index);

    ClientDataSet *dataSet() const { return m_dataSet; }
    int index() const { return m_index; }
    const FieldDef &def() const { return m_def; }
    const QString &fieldName() const { return m_def.name; }
    FieldType dataType() const { return m_def.type; }
    FieldKind kind() const { return m_def.kind; }
    int size() const { return m_def.size; }
    int precision() const { return m_def.precision; }
    bool isData() const { return m_def.kind == FieldKind::Data; }
    bool isCalculated() const { return m_def.kind == FieldKind::Calculated; }
    bool isLookup() const { return m_def.kind == FieldKind::Lookup; }
    bool isInternalCalc() const { return m_def.internalCalc; }
    bool isText() const;    // String or FixedChar
    bool isNumeric() const; // integers, floats, currency, BCD

    bool required() const { return m_def.required; }
    void setRequired(bool on) { m_def.required = on; }
    bool inKey() const { return m_def.key; }
    void setInKey(bool on) { m_def.key = on; }
    bool applied() const { return m_def.applied; }
    void setApplied(bool on) { m_def.applied = on; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }
    bool visible() const { return m_visible; }
    void setVisible(bool on) { m_visible = on; }
    QString displayLabel() const { return m_def.displayLabel.isEmpty() ? m_def.name : m_def.displayLabel; }
    void setDisplayLabel(const QString &label) { m_def.displayLabel = label; }
    // The caption of the control a screen shows the field in: the name messages use for a
    // field without a display label of its own (its column name means nothing to a user).
    QString messageLabel() const
    {
        return !m_def.displayLabel.isEmpty() ? m_def.displayLabel
               : !m_caption.isEmpty()        ? m_caption
                                             : m_def.name;
    }
    void setControlCaption(const QString &caption) { m_caption = caption; }
    const QString &displayFormat() const { return m_def.displayFormat; }
    void setDisplayFormat(const QString &format) { m_def.displayFormat = format; }
    const QString &editMask() const { return m_def.editMask; }
    void setEditMask(const QString &mask) { m_def.editMask = mask; }
    int displayWidth() const;

    void setLookupDataSet(ClientDataSet *ds) { m_lookupDataSet = ds; }
    ClientDataSet *lookupDataSet() const { return m_lookupDataSet; }

    // Value of the current record (the edit buffer while editing); a null value is invalid.
    QVariant value() const;
    void setValue(const QVariant &v);
    // Value as it was loaded from the database (before the pending change).
    QVariant oldValue() const;
    bool isNull() const;
    void clear();

    QString asString() const;
    void setAsString(const QString &v);
    int asInteger() const;
    void setAsInteger(int v);
    qint64 asLargeInt() const;
    double asFloat() const;
    void setAsFloat(double v);
    double asCurrency() const { return asFloat(); }
    void setAsCurrency(double v) { setAsFloat(v); }
    QDate asDate() const;
    void setAsDate(const QDate &v);
    QDateTime asDateTime() const;
    void setAsDateTime(const QDateTime &v);
    QTime asTime() const;
    bool asBoolean() const;
    void setAsBoolean(bool v);
    QByteArray asBytes() const;
    // The text a grid shows: the display format applied to numbers and dates.
    QString displayText() const;
    QString displayTextOf(const QVariant &value) const;

    // Converts a value to this field's stored type; throws ConversionError when it cannot. A
    // text for a number is read as files and the program write it (Format::parseDecimal).
    QVariant coerce(const QVariant &v) const;
    // A number a person typed for this numeric field (a box, a grid cell), read as
    // Format::readTypedNumber reads it ("1.234" is 1234); no value (invalid) when it reads as
    // none, two ways, or has decimals for a whole-number field. Bare digits for a whole-number
    // field keep every digit of a large one.
    QVariant typedValue(const QString &text) const;
    // Refuses (ConversionError naming the field) a number its column cannot hold: a
    // non-finite value, or one beyond the whole digits of a decimal(precision, scale). The
    // message shows `given` as it was typed when it is a text.
    void checkFits(const QVariant &coerced, const QVariant &given = QVariant()) const;
    // The text form of a stored value, as asString would give it.
    QString textOf(const QVariant &v) const;

private:
    ClientDataSet *m_dataSet;
    FieldDef m_def;
    int m_index;
    bool m_readOnly = false;
    bool m_visible = true;
    ClientDataSet *m_lookupDataSet = nullptr;
    QString m_caption;
};
