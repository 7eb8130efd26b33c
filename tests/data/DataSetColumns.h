#pragma once

#include "platform/data/ClientDataSet.h"

#include <QMetaType>
#include <QSqlRecord>
#include <QStringList>

// Whether a declared field can hold what the column it reads delivers.
bool fieldFitsColumn(const Field *field, QMetaType column);

// The declared data fields of an open dataset checked against the columns of its query: each
// that does not fit its column, as "dataset.field ..." lines.
QStringList misfitFields(const ClientDataSet &dataSet, const QSqlRecord &columns);
