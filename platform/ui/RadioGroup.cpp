#include "platform/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// An option of the group is its whole row: a click anywhere on it, beside the caption too,
// ticks it, as the row is what the eye takes for the option.
class RowRadioButton : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

} // namespace

RadioGroup::RadioGroup(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this))
{
    new QVBoxLayout(this);
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit itemIndexChanged(id);
    });
}

void RadioGroup::clear()
{
    for (QRadioButton *b : m_buttons) {
        m_group->removeButton(b);
        delete b;
    }
    m_buttons.clear();
}

void RadioGroup::addItem(const QString &text)
{
    auto *b = new RowRadioButton(text, this);
    b->setObjectName(QStringLiteral("%1_%2").arg(objectName()).arg(m_buttons.size()));
    m_group->addButton(b, int(m_buttons.size()));
    m_buttons.append(b);
    layout()->addWidget(b);
}

void RadioGroup::setItems(const QStringList &texts)
{
    clear();
    for (const QString &t : texts)
        addItem(t);
}

int RadioGroup::count() const
{
    return int(m_buttons.size());
}

QString RadioGroup::itemText(int index) const
{
    return index >= 0 && index < count() ? m_buttons[index]->text() : QString();
}

QRadioButton *RadioGroup::button(int index) const
{
    return index >= 0 && index < count() ? m_buttons[index] : nullptr;
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (QRadioButton *b = button(index)) {
        b->setChecked(true);
        return;
    }
    // No item: uncheck all (an exclusive group does not allow it directly).
    m_group->setExclusive(false);
    for (QRadioButton *b : m_buttons)
        b->setChecked(false);
    m_group->setExclusive(true);
}
