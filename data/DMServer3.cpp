/*
 * Hands out server SQL datasets by name from one holder, and resets the global pointer when its
 * module is destroyed.
 */
#include "data/DMServer3.h"

TDMServer3 *DMServer3 = nullptr;

TDMServer3::TDMServer3(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMServer3"));
}

TDMServer3::~TDMServer3()
{
    m_dataSets.clear();
    if (DMServer3 == this)
        DMServer3 = nullptr;
}

SqlDataSet *TDMServer3::dataSet(const QString &name, const QString &commandText)
{
    return m_dataSets.get(name, commandText);
}
