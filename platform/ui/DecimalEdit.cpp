/*
 * Holds a number as its formatted text: value() reads the text anew at each call, and setValue
 * rounds, writes the text and keeps the number in m_last. When typing ends, normalise either puts
 * the typed number through setValue or restores m_last and refuses the entry. The limits go to
 * EntryBehaviour::typedNumber as total digits and decimals (13 + 2 gives 15 and 2) and must be
 * given again whenever either part changes.
 */
#include "platform/ui/DecimalEdit.h"

#include "platform/ui/EntryBehaviour.h"

#include "platform/Format.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>

DecimalEdit::DecimalEdit(QWidget *parent, int decimals) : QLineEdit(parent), m_decimals(decimals)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EntryBehaviour::typedNumber(this, m_wholeDigits + m_decimals, m_decimals);
    connect(this, &QLineEdit::editingFinished, this, &DecimalEdit::normalise);
    setValue(0);
}

void DecimalEdit::setDecimals(int decimals)
{
    // Read before the change, while the text is still in the old format; going from 4 decimals to
    // 2 then rewrites 1.2345 as 1.23.
    const double v = value();
    m_decimals = decimals;
    EntryBehaviour::typedNumber(this, m_wholeDigits + m_decimals, m_decimals);
    setValue(v);
}

void DecimalEdit::setWholeDigits(int digits)
{
    // The text stays as it is; value() and normalise measure it against the new limit.
    m_wholeDigits = digits;
    EntryBehaviour::typedNumber(this, m_wholeDigits + m_decimals, m_decimals);
}

double DecimalEdit::parse(const QString &text, int decimals, bool *ok)
{
    bool lido = false;
    const QString t = text.trimmed();
    const double v = t.isEmpty() ? 0 : Format::typedValue(t, &lido);
    if (ok)
        *ok = t.isEmpty() || lido;
    if (!t.isEmpty() && !lido)
        return 0;
    return Format::roundHalfAway(v, decimals);
}

double DecimalEdit::value() const
{
    bool ok = false;
    const double v = parse(text(), m_decimals, &ok);
    return ok && Format::fitsDecimal(v, m_wholeDigits + m_decimals, m_decimals) ? v : 0;
}

void DecimalEdit::setValue(double v)
{
    const double arredondado = Format::roundHalfAway(v, m_decimals);
    m_last = arredondado;
    const QString padrao = QStringLiteral("#,##0.") + QString(m_decimals, QLatin1Char('0'));
    const QString texto = Format::formatFloat(m_decimals > 0 ? padrao : QStringLiteral("#,##0"),
                                              arredondado);
    // The signal follows the text: setting 1.234 over a shown 1.23 with 2 decimals gives the same
    // text and emits nothing.
    if (texto != text()) {
        setText(texto);
        emit valueChanged(arredondado);
    }
    EntryBehaviour::keepAsAccepted(this);
}

// Tries the given name, the accessible name, a buddy label, then a label placed beside the edit.
// Only the parent's direct children and its own layout are searched, so an edit in a nested layout
// with none of the first three gets objectName.
QString DecimalEdit::fieldName() const
{
    if (!m_fieldName.isEmpty())
        return m_fieldName;
    if (!accessibleName().isEmpty())
        return accessibleName();
    // Turns a label such as "&Valor:" into "Valor".
    auto limpo = [](QString t) {
        t.remove(QLatin1Char('&'));
        t = t.trimmed();
        if (t.endsWith(QLatin1Char(':')))
            t.chop(1);
        return t.trimmed();
    };
    QWidget *pai = parentWidget();
    if (!pai)
        return objectName();
    for (QLabel *l : pai->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (l->buddy() == this && !l->text().trimmed().isEmpty())
            return limpo(l->text());
    }
    // The label the screen put just before the edit in its layout.
    if (auto *form = qobject_cast<QFormLayout *>(pai->layout())) {
        if (auto *l = qobject_cast<QLabel *>(form->labelForField(const_cast<DecimalEdit *>(this))))
            return limpo(l->text());
    }
    if (QLayout *layout = pai->layout()) {
        const int i = layout->indexOf(const_cast<DecimalEdit *>(this));
        if (auto *grade = qobject_cast<QGridLayout *>(layout); grade && i >= 0) {
            int linha = 0, coluna = 0, lin = 0, col = 0;
            grade->getItemPosition(i, &linha, &coluna, &lin, &col);
            // Passes over empty cells and other widgets: for an edit in column 3 with a button in
            // column 2, the label in column 1 is taken.
            for (int c = coluna - 1; c >= 0; --c) {
                QLayoutItem *item = grade->itemAtPosition(linha, c);
                if (auto *l = item ? qobject_cast<QLabel *>(item->widget()) : nullptr)
                    return limpo(l->text());
            }
        } else if (i > 0) {
            if (auto *l = qobject_cast<QLabel *>(layout->itemAt(i - 1)->widget()))
                return limpo(l->text());
        }
    }
    return objectName();
}

void DecimalEdit::normalise()
{
    bool ok = false;
    const double v = parse(text(), m_decimals, &ok);
    if (ok && Format::fitsDecimal(v, m_wholeDigits + m_decimals, m_decimals)) {
        setValue(v);
        return;
    }
    // Left without the application's entry rules (which refuse it where it was typed): back
    // to what it held, before the user is told, so that nothing typed that no column can hold
    // reaches a later step.
    const QString digitado = text();
    const double anterior = m_last;
    // Emptied first so that setValue finds a different text, writes the old number back and emits
    // valueChanged.
    setText(QString());
    setValue(anterior);
    EntryBehaviour::refuse(this, Format::typedNumberRefusal(fieldName(), digitado,
                                                            m_wholeDigits + m_decimals, m_decimals));
}
