#include "platform/ui/FieldBinding.h"

#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/EntryBehaviour.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PhoneEntry.h"
#include "platform/ui/RadioGroup.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>

#include <limits>

namespace {

const QDate kNullDate(1899, 12, 30);

// A box bound to a numeric field takes a typed number the field can hold: a whole number within
// its column's type in a whole-number field ("12.5" refused, "1.234" is 1234), and no more
// digits before the comma than a decimal column keeps. What it cannot hold is refused when the
// box is left, never cut.
void takeNumbersOf(QLineEdit *edit, const Field *f)
{
    const bool decimal = f->dataType() == FieldType::BCD;
    EntryBehaviour::typedNumber(edit, decimal ? f->precision() : 0, decimal ? f->size() : 0,
                                f->messageLabel());
    switch (f->dataType()) {
    case FieldType::SmallInt:
        EntryBehaviour::typedWholeNumber(edit, std::numeric_limits<qint16>::min(),
                                         std::numeric_limits<qint16>::max());
        break;
    case FieldType::Integer:
        EntryBehaviour::typedWholeNumber(edit, std::numeric_limits<qint32>::min(),
                                         std::numeric_limits<qint32>::max());
        break;
    case FieldType::LargeInt:
        EntryBehaviour::typedWholeNumber(edit, std::numeric_limits<qint64>::min(),
                                         std::numeric_limits<qint64>::max());
        break;
    default:
        break;
    }
}

} // namespace

QString FieldBinding::inputMaskFrom(const QString &editMask, bool *keepLiterals)
{
    if (keepLiterals)
        *keepLiterals = true;
    if (editMask.isEmpty())
        return QString();
    const QStringList parts = editMask.split(';');
    if (keepLiterals && parts.size() > 1)
        *keepLiterals = parts[1].trimmed() != QLatin1String("0");
    const QChar blank = parts.size() > 2 && !parts[2].isEmpty() ? parts[2][0] : QChar('_');
    // Required and optional characters swap places between the two notations.
    QString out;
    const QString mask = parts[0];
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        switch (c.unicode()) {
        case '!': case '>': case '<':
            break; // alignment and case markers
        case '0': out += '9'; break;
        case '9': out += '0'; break;
        case '#': out += '#'; break;
        case 'L': out += 'A'; break;
        case 'l': out += 'a'; break;
        case 'A': out += 'N'; break;
        case 'a': out += 'n'; break;
        case 'C': out += 'X'; break;
        case 'c': out += 'x'; break;
        case '\\':
            if (i + 1 < mask.size())
                out += '\\' + QString(mask[++i]);
            break;
        default:
            if (QStringLiteral("AaNnXx90Dd#HhBb><!{}[]").contains(c))
                out += '\\';
            out += c;
        }
    }
    return out + ';' + blank;
}

FieldBinding::FieldBinding(Kind kind, QWidget *widget, ClientDataSet *dataSet, const QString &field)
    : QObject(widget), m_kind(kind), m_widget(widget), m_dataSet(dataSet), m_field(field)
{
    widget->setProperty("dataField", field);
    widget->installEventFilter(this);
    auto refreshLater = [this] { refresh(); };
    connect(dataSet, &ClientDataSet::dataReset, this, refreshLater);
    connect(dataSet, &ClientDataSet::currentChanged, this, refreshLater);
    connect(dataSet, &ClientDataSet::rowChanged, this, refreshLater);
    connect(dataSet, &ClientDataSet::stateChanged, this, refreshLater);
}

void FieldBinding::write(const QVariant &value)
{
    if (m_updating || !m_dataSet || !m_dataSet->active())
        return;
    m_updating = true;
    const bool aceito = Handlers::run([&] {
        if (!m_dataSet->isEditing()) {
            if (m_dataSet->isEmpty())
                return;
            m_dataSet->edit();
        }
        Field *f = m_dataSet->fieldByName(m_field);
        if (!value.isValid())
            f->clear();
        else
            f->setValue(value);
    });
    // Text the field refused (the user was told) leaves it empty rather than holding what was
    // typed before: "1e20" must not be saved as the 1 it began with. Typing on to a value the
    // field takes sets it again.
    if (!aceito && m_dataSet->isEditing()) {
        try {
            m_dataSet->fieldByName(m_field)->clear();
        } catch (const std::exception &) {
        }
    }
    m_updating = false;
}

void FieldBinding::refresh()
{
    if (m_updating || !m_widget || !m_dataSet)
        return;
    Field *f = m_dataSet->active() ? m_dataSet->findField(m_field) : nullptr;
    const QVariant v = f ? f->value() : QVariant();
    m_updating = true;
    switch (m_kind) {
    case Kind::Line: {
        auto *e = static_cast<QLineEdit *>(m_widget.data());
        // An amount (a decimal of two places) shows its cents: 58,90, not the 58,9 the stored
        // number reads as.
        const bool centavos = f && !f->isNull() && f->dataType() == FieldType::BCD && f->size() == 2;
        const QString text = !f       ? QString()
                             : centavos ? Format::formatFloat(QStringLiteral("0.00"), f->asFloat())
                                        : f->asString();
        if (e->text() != text)
            e->setText(text);
        if (m_valueChecked)
            EntryBehaviour::keepAsAccepted(e);
        break;
    }
    case Kind::Memo: {
        auto *e = static_cast<QPlainTextEdit *>(m_widget.data());
        const QString text = f ? f->asString() : QString();
        if (e->toPlainText() != text)
            e->setPlainText(text);
        break;
    }
    case Kind::Check: {
        auto *b = static_cast<QCheckBox *>(m_widget.data());
        b->setChecked(f && f->asString() == m_checked);
        break;
    }
    case Kind::Combo: {
        auto *c = static_cast<QComboBox *>(m_widget.data());
        const QString text = f ? f->asString() : QString();
        int index = -1;
        for (int i = 0; i < c->count(); ++i) {
            const QString stored = i < m_values.size() ? m_values[i] : c->itemText(i);
            if (stored == text)
                index = i;
        }
        c->setCurrentIndex(index);
        if (c->isEditable() && c->currentText() != text)
            c->setEditText(text);
        break;
    }
    case Kind::Lookup: {
        auto *c = static_cast<QComboBox *>(m_widget.data());
        if (c->count() == 0)
            fillLookupItems();
        int index = -1;
        if (v.isValid() && !v.isNull()) {
            for (int i = 0; i < c->count(); ++i) {
                if (c->itemData(i).toString() == v.toString())
                    index = i;
            }
        }
        c->setCurrentIndex(index);
        break;
    }
    case Kind::Radio: {
        auto *g = static_cast<RadioGroup *>(m_widget.data());
        const QString text = f && !f->isNull() ? f->asString().trimmed() : QString();
        int index = -1;
        for (int i = 0; i < g->count() && !text.isEmpty(); ++i) {
            const QString stored = m_values.isEmpty() ? QString::number(i) : m_values.value(i);
            if (stored == text)
                index = i;
        }
        g->setItemIndex(index);
        break;
    }
    case Kind::Date: {
        auto *d = static_cast<QDateEdit *>(m_widget.data());
        const QDate date = f ? f->asDate() : QDate();
        d->setDate(date.isValid() ? date : kNullDate);
        break;
    }
    }
    m_updating = false;
}

void FieldBinding::fillLookupItems()
{
    auto *c = static_cast<QComboBox *>(m_widget.data());
    const bool was = m_updating;
    m_updating = true;
    c->clear();
    if (m_list && m_list->active()) {
        Field *key = m_list->fieldByName(m_listKey);
        Field *display = m_list->fieldByName(m_listDisplay);
        for (int row = 0; row < m_list->recordCount(); ++row)
            c->addItem(display->displayTextOf(m_list->valueAt(row, display)), m_list->valueAt(row, key));
    }
    m_updating = was;
}

std::optional<QVariant> FieldBinding::typedValue() const
{
    auto *edit = static_cast<QLineEdit *>(m_widget.data());
    static const QRegularExpression notTyped(QStringLiteral("[^0-9A-Za-z]"));
    if (QString(edit->text()).remove(notTyped).isEmpty())
        return QVariant();
    // Every place of the mask filled (its blank character gone) and a real value:
    // "0_/__/____", "31/02/2020" or "25,900,00" is not one.
    const QString mask = edit->inputMask();
    const QChar blank = mask.isEmpty() ? QChar() : mask.at(mask.size() - 1);
    if (!mask.isEmpty() && edit->displayText().contains(blank))
        return std::nullopt;
    if (!m_dataSet || !m_dataSet->active())
        return std::nullopt;
    try {
        Field *f = m_dataSet->fieldByName(m_field);
        const QVariant value = f->isNumeric() ? f->typedValue(edit->text()) : f->coerce(edit->text());
        if (value.isValid() && !value.isNull())
            return value;
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

void FieldBinding::adoptCaption()
{
    Field *f = m_dataSet ? m_dataSet->findField(m_field) : nullptr;
    if (!f || !m_widget || f->displayLabel() != f->fieldName())
        return;
    const QString caption = EntryBehaviour::caption(m_widget);
    if (!caption.isEmpty())
        f->setControlCaption(caption);
    auto *edit = qobject_cast<QLineEdit *>(m_widget.data());
    if (m_valueChecked && f->isNumeric() && edit && edit->inputMask().isEmpty())
        takeNumbersOf(edit, f);
}

bool FieldBinding::eventFilter(QObject *watched, QEvent *event)
{
    // Once the screen is laid out, a field without a label of its own is named in messages
    // ("Campo 'Bandeira' deve ter um valor") by the caption the user sees beside its control,
    // not by its column name.
    if (event->type() == QEvent::Polish && watched == m_widget)
        adoptCaption();
    // Leaving a date half typed or a text that is not a value shows the field's value again
    // and says why: the field never took that text.
    if (m_valueChecked && event->type() == QEvent::FocusIn && watched == m_widget) {
        const Field *f = m_dataSet && m_dataSet->active() ? m_dataSet->findField(m_field) : nullptr;
        m_valueOnEntry = f ? std::optional<QVariant>(f->value()) : std::nullopt;
    }
    if (m_valueChecked && event->type() == QEvent::FocusOut && watched == m_widget) {
        auto *edit = static_cast<QLineEdit *>(m_widget.data());
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && !edit->isReadOnly() && m_dataSet && m_dataSet->active() && !typedValue()) {
            const QString typed = edit->displayText();
            const Field *f = m_dataSet->findField(m_field);
            const FieldType type = f ? f->dataType() : FieldType::Unknown;
            // A number the field refuses is explained by the field itself, which names it.
            QString why;
            if (f && f->isNumeric()) {
                why = Format::typedNumberRefusal(f->messageLabel(), edit->text());
                if (why.isEmpty()) {
                    try {
                        f->coerce(edit->text());
                    } catch (const Error &e) {
                        why = e.message();
                    } catch (const std::exception &) {
                    }
                }
            }
            refresh();
            if (why.isEmpty())
                why = QStringLiteral("'%1' não é %2.")
                          .arg(typed, type == FieldType::Time ? QStringLiteral("uma hora válida")
                                      : f && f->isNumeric()   ? QStringLiteral("um valor válido")
                                                              : QStringLiteral("uma data válida"));
            // A number stays where it was typed, to be written again.
            if (f && f->isNumeric())
                EntryBehaviour::refuse(edit, why);
            else
                Messages::warning(QStringLiteral("Atenção...\n") + why);
        }
    }
    return QObject::eventFilter(watched, event);
}

QWidget *FieldBinding::widget() const
{
    return m_widget;
}

ClientDataSet *FieldBinding::dataSet() const
{
    return m_dataSet;
}

FieldBinding *FieldBinding::bind(QLineEdit *edit, ClientDataSet *dataSet, const QString &field)
{
    auto *b = new FieldBinding(Kind::Line, edit, dataSet, field);
    if (Field *f = dataSet->findField(field)) {
        if (PhoneEntry::isPhoneMask(f->editMask())) {
            // A phone's area code and number vary in length: no fixed mask can take them.
            inputMaskFrom(f->editMask(), &b->m_keepLiterals);
            PhoneEntry::install(edit);
        } else if (!f->editMask().isEmpty())
            edit->setInputMask(inputMaskFrom(f->editMask(), &b->m_keepLiterals));
        else if (f->dataType() == FieldType::Date && !edit->isReadOnly())
            // A date is typed digit by digit into its places.
            edit->setInputMask(QStringLiteral("00/00/0000;_"));
        if (f->isText() && f->size() > 0 && f->editMask().isEmpty())
            edit->setMaxLength(f->size());
        if (f->isNumeric() && edit->inputMask().isEmpty()) {
            takeNumbersOf(edit, f);
        } else if (f->isNumeric()) {
            EntryBehaviour::selectWholeValue(edit);
        }
        b->m_valueChecked = f->dataType() == FieldType::Date || f->dataType() == FieldType::Time
                       || f->dataType() == FieldType::DateTime || f->isNumeric();
    }
    connect(edit, &QLineEdit::textEdited, b, [b, edit](const QString &text) {
        if (b->m_valueChecked) {
            if (const std::optional<QVariant> value = b->typedValue())
                b->write(*value);
            else if (const Field *f = b->m_dataSet->findField(b->m_field);
                     f && f->isNumeric() && b->m_valueOnEntry)
                // "1e20" must not be saved as the 1 it began with: a number being typed that
                // is not one leaves the field as it was when the box was entered, until typing
                // makes it one again.
                b->write(*b->m_valueOnEntry);
            return;
        }
        if (edit->inputMask().isEmpty()) {
            // The box's own text: a phone box has just shown the digits as they read.
            QString value = edit->text();
            if (!b->m_keepLiterals)
                value.remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z]")));
            b->write(value);
            return;
        }
        // A mask with nothing typed is no value.
        if (!edit->hasAcceptableInput() && edit->text().remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z]"))).isEmpty()) {
            b->write(QVariant());
            return;
        }
        QString value = edit->text();
        if (!b->m_keepLiterals)
            value.remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z]")));
        b->write(value);
    });
    b->refresh();
    return b;
}

FieldBinding *FieldBinding::bind(QPlainTextEdit *memo, ClientDataSet *dataSet, const QString &field)
{
    auto *b = new FieldBinding(Kind::Memo, memo, dataSet, field);
    connect(memo, &QPlainTextEdit::textChanged, b, [b, memo] {
        if (memo->hasFocus())
            b->write(memo->toPlainText());
    });
    b->refresh();
    return b;
}

FieldBinding *FieldBinding::bind(QCheckBox *box, ClientDataSet *dataSet, const QString &field,
                                 const QString &checked, const QString &unchecked)
{
    auto *b = new FieldBinding(Kind::Check, box, dataSet, field);
    b->m_checked = checked;
    b->m_unchecked = unchecked;
    connect(box, &QAbstractButton::clicked, b,
            [b](bool on) { b->write(on ? b->m_checked : b->m_unchecked); });
    b->refresh();
    return b;
}

FieldBinding *FieldBinding::bind(QComboBox *combo, ClientDataSet *dataSet, const QString &field,
                                 const QStringList &values)
{
    auto *b = new FieldBinding(Kind::Combo, combo, dataSet, field);
    b->m_values = values;
    connect(combo, &QComboBox::activated, b, [b, combo](int index) {
        b->write(index < b->m_values.size() ? b->m_values[index] : combo->itemText(index));
    });
    if (QLineEdit *typed = combo->lineEdit()) {
        if (Field *f = dataSet->findField(field); f && f->isText() && f->size() > 0)
            typed->setMaxLength(f->size());
        connect(typed, &QLineEdit::textEdited, b, [b](const QString &text) { b->write(text); });
        // An inline completion fills the rest of the text without an edit of the user's.
        connect(typed, &QLineEdit::editingFinished, b, [b, typed] {
            if (!b->m_dataSet || !b->m_dataSet->active() || !b->m_dataSet->isEditing())
                return;
            if (b->m_dataSet->fieldByName(b->m_field)->asString() != typed->text())
                b->write(typed->text());
        });
    }
    b->refresh();
    return b;
}

FieldBinding *FieldBinding::bindLookup(QComboBox *combo, ClientDataSet *dataSet, const QString &field,
                                       ClientDataSet *list, const QString &listKey,
                                       const QString &listDisplay)
{
    auto *b = new FieldBinding(Kind::Lookup, combo, dataSet, field);
    b->m_list = list;
    b->m_listKey = listKey;
    b->m_listDisplay = listDisplay;
    connect(list, &ClientDataSet::dataReset, b, [b] {
        b->fillLookupItems();
        b->refresh();
    });
    connect(combo, &QComboBox::activated, b,
            [b, combo](int index) { b->write(combo->itemData(index)); });
    b->fillLookupItems();
    b->refresh();
    return b;
}

FieldBinding *FieldBinding::bind(QDateEdit *edit, ClientDataSet *dataSet, const QString &field)
{
    auto *b = new FieldBinding(Kind::Date, edit, dataSet, field);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setMinimumDate(kNullDate);
    edit->setSpecialValueText(QStringLiteral(" ")); // no date
    edit->setCalendarPopup(true);
    EntryBehaviour::typeIntoEmptyDate(edit);
    connect(edit, &QDateEdit::dateChanged, b, [b](const QDate &d) {
        b->write(d == kNullDate ? QVariant() : QVariant(d));
    });
    b->refresh();
    return b;
}

FieldBinding *FieldBinding::bind(RadioGroup *group, ClientDataSet *dataSet, const QString &field,
                                 const QStringList &values)
{
    auto *b = new FieldBinding(Kind::Radio, group, dataSet, field);
    b->m_values = values;
    connect(group, &RadioGroup::itemIndexChanged, b, [b](int index) {
        if (index < 0)
            return;
        b->write(b->m_values.isEmpty() ? QVariant(index) : QVariant(b->m_values.value(index)));
    });
    b->refresh();
    return b;
}

namespace {

class EnterAsTab : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        QWidget *w = QApplication::focusWidget();
        // A window the control's own Enter handler showed and closed (a wait window) may not
        // have handed the activation back yet: the key still belongs to the control it reached.
        if (!w && watched->isWidgetType())
            w = static_cast<QWidget *>(watched)->window()->focusWidget();
        // A control that runs its own Enter (a barcode box, a button that Enter presses: a
        // dialog's default) keeps it; any other button is passed like a box.
        auto *button = qobject_cast<QPushButton *>(w);
        if (!w || w->property("handlesEnter").toBool() || qobject_cast<QPlainTextEdit *>(w)
            || qobject_cast<QTextEdit *>(w) || (button && (button->autoDefault() || button->isDefault()))
            || qobject_cast<QAbstractItemView *>(w))
            return false;
        if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->view()->isVisible())
            return false;
        // A grid cell's editor: Enter writes the cell, and the grid stays where it is.
        for (QWidget *up = w->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
            if (qobject_cast<QAbstractItemView *>(up))
                return false;
        }
        // The filter watches the window and each of its controls: the control that has the
        // focus (a widget counts as its own ancestor here) sees the key first.
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isAncestorOf(w))
            return false;
        QWidget *next = w;
        do {
            next = next->nextInFocusChain();
        } while (next != w && (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled()
                               || !next->isVisible()));
        next->setFocus(Qt::TabFocusReason);
        // The key is still delivered to the box it was typed in, once the focus has moved on,
        // as its own Enter handler expects (a customer code or a barcode looked up, a search
        // run); the handler may put the focus back or elsewhere. A box that got the key before
        // passing it up to its window (one made after the window was shown) has had it.
        auto *edit = qobject_cast<QLineEdit *>(w);
        if (edit && watched == w && edit->hasAcceptableInput())
            emit edit->returnPressed();
        return true;
    }
};

} // namespace

void installEnterAsTab(QWidget *window)
{
    auto *filter = new EnterAsTab(window);
    window->installEventFilter(filter);
    for (QWidget *child : window->findChildren<QWidget *>())
        child->installEventFilter(filter);
}
