#include "platform/ui/LookupCombo.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QApplication>
#include <QKeyEvent>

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

namespace {

// The text as compared with typed letters: without accents, in capitals.
QString semAcentos(const QString &texto)
{
    QString r;
    for (const QChar c : texto.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            r += c;
    return r.toUpper();
}

} // namespace

int LookupCombo::entryTyped(const QString &typed, bool continuing) const
{
    const int n = count();
    if (n == 0)
        return -1;
    // One letter pressed again and again steps through the entries that start with it.
    const bool sameLetter = typed.size() > 1 && typed.count(typed.front()) == typed.size();
    const QString wanted = semAcentos(sameLetter ? typed.left(1) : typed);
    const int start = continuing && !sameLetter ? std::max(currentIndex(), 0) : currentIndex() + 1;
    for (int i = 0; i < n; ++i) {
        const int row = (start + i) % n;
        if (semAcentos(itemText(row)).startsWith(wanted))
            return row;
    }
    return -1;
}

void LookupCombo::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const bool letter = m_refuseUnknown && !isEditable() && !text.isEmpty() && text.front().isPrint()
                        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!letter) {
        QComboBox::keyPressEvent(event);
        return;
    }
    event->accept();
    // The letters of one word come within the keyboard interval of each other, as the list's
    // own search takes them. Pressed, that is: the window system stamps each key with the time
    // it was pressed, and a busy machine may hand the program a word's letters a second apart
    // that the clerk typed together. Keys without a stamp are timed as they arrive.
    const ulong stamp = event->timestamp();
    const ulong interval = ulong(QApplication::keyboardInputInterval());
    const bool continuing =
        stamp != 0 && m_typedStamp != 0
            ? stamp >= m_typedStamp && stamp - m_typedStamp < interval
            : m_typedAt.isValid() && m_typedAt.elapsed() < qint64(interval);
    m_typedAt.start();
    m_typedStamp = stamp;
    if (!continuing) {
        m_typed.clear();
        m_typedRefused = false;
    }
    // The rest of a word already refused chooses nothing either.
    if (m_typedRefused)
        return;
    m_typed += text;
    const int row = entryTyped(m_typed, continuing);
    if (row >= 0) {
        if (row != currentIndex()) {
            setCurrentIndex(row);
            // As the list's own search tells a choice made by typing.
            emit activated(row);
            emit textActivated(itemText(row));
        }
        return;
    }
    m_typedRefused = true;
    const QString typed = m_typed;
    clearKey();
    emit typedNotFound(typed);
    // Told (in a box the clerk answered), the refused word is over: what is typed after it is a
    // word of its own however soon, or the clerk's next try, typed at once, would be taken for
    // the rest of the refused one and choose nothing.
    forgetTypedWord();
}

void LookupCombo::forgetTypedWord()
{
    m_typed.clear();
    m_typedRefused = false;
    m_typedStamp = 0;
    m_typedAt.invalidate();
}

void LookupCombo::focusInEvent(QFocusEvent *event)
{
    // Letters typed elsewhere in between are no part of a word typed here.
    forgetTypedWord();
    QComboBox::focusInEvent(event);
}

void LookupCombo::focusOutEvent(QFocusEvent *event)
{
    forgetTypedWord();
    QComboBox::focusOutEvent(event);
}
