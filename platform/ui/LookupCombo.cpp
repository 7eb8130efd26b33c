#include "platform/ui/LookupCombo.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

LookupCombo::LookupCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(20);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling || index < 0)
            return;
        const QVariant k = itemData(index);
        if (k == m_key)
            return;
        m_key = k;
        emit keyChanged(m_key);
    });
}

void LookupCombo::setList(ClientDataSet *list, const QString &keyField, const QString &displayField)
{
    m_list = list;
    m_keyField = keyField;
    m_displayField = displayField;
    refill();
}

void LookupCombo::refill()
{
    m_filling = true;
    clear();
    if (m_list && m_list->active()) {
        const Field *k = m_list->findField(m_keyField);
        const Field *d = m_list->findField(m_displayField);
        if (k && d) {
            for (int r = 0; r < m_list->recordCount(); ++r) {
                const QVariant display = m_list->valueAt(r, d);
                addItem(d->displayTextOf(display), m_list->valueAt(r, k));
            }
        }
    }
    m_filling = false;
    showKey();
}

void LookupCombo::showKey()
{
    m_filling = true;
    int found = -1;
    if (hasKey()) {
        for (int i = 0; i < count(); ++i) {
            if (itemData(i).toString().trimmed() == keyText()) {
                found = i;
                break;
            }
        }
    }
    setCurrentIndex(found);
    m_filling = false;
}

void LookupCombo::setKey(const QVariant &key)
{
    const bool changed = key != m_key;
    m_key = key;
    showKey();
    if (changed)
        emit keyChanged(m_key);
}

QString LookupCombo::keyText() const
{
    return m_key.isValid() && !m_key.isNull() ? m_key.toString().trimmed() : QString();
}

QVariant LookupCombo::listValue(const QString &field) const
{
    if (!m_list || !m_list->active() || !hasKey())
        return {};
    const Field *k = m_list->findField(m_keyField);
    const Field *f = m_list->findField(field);
    if (!k || !f)
        return {};
    for (int r = 0; r < m_list->recordCount(); ++r) {
        if (m_list->valueAt(r, k).toString().trimmed() == keyText())
            return m_list->valueAt(r, f);
    }
    return {};
}
