#pragma once

#include "fiscal/invoicing/InvoicingData.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QString>
#include <QVariant>

// What the parts of the nota screen share: the warning's opening line, the money and
// two-decimal forms, a column of a dataset's current row, and the nota being edited.
namespace notafiscal {

inline const QString kAtencao = QStringLiteral("Atenção...\n");

inline QString money(double v)
{
    return Format::formatFloat(QStringLiteral("R$ #,##0.00"), v);
}

// Written with two decimals and read back.
inline double dec2(double v)
{
    return Format::roundHalfAway(v, 2);
}

inline QString texto(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByName(QString::fromLatin1(nome))->asString();
}

inline double valor(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByName(QString::fromLatin1(nome))->asFloat();
}

inline void set(ClientDataSet *ds, const char *nome, const QVariant &v)
{
    ds->fieldByName(QString::fromLatin1(nome))->setValue(v);
}

inline bool temLinha(ClientDataSet *ds)
{
    return ds->active() && !ds->isEmpty();
}

// The nota being edited and its columns.
inline ClientDataSet *nf()
{
    return invoicingData().cdsNotaFiscal;
}

inline QString texto(const char *coluna)
{
    return nf()->fieldByName(QString::fromLatin1(coluna))->asString();
}

inline double valor(const char *coluna)
{
    return nf()->fieldByName(QString::fromLatin1(coluna))->asFloat();
}

inline int idNota()
{
    return nf()->fieldByName(QStringLiteral("ID"))->asInteger();
}

// The access key: its 43 digits and its check digit.
inline QString chaveDaNota()
{
    return texto("CHAVE_ACESSO").trimmed() + texto("DIGITO_CHAVE_ACESSO").trimmed();
}

} // namespace notafiscal
