/*
 * Turns typed text into numbers and back for both spin boxes. Validation and conversion strip the
 * prefix and suffix through the same helper, so they look at the same text. No text is answered as
 * Invalid, which lets every key through; the behaviour installed by the constructors deals with
 * what is left in the box.
 */
#include "platform/ui/NumberSpinBox.h"

#include "platform/Format.h"
#include "platform/ui/EntryBehaviour.h"

#include <cmath>

namespace {

// The typed text without the box's prefix and suffix.
QString typedPart(const QString &prefix, const QString &suffix,
                  const QString &text)
{
    QString t = text;
    if (!prefix.isEmpty() && t.startsWith(prefix))
        t.remove(0, prefix.size());
    if (!suffix.isEmpty() && t.endsWith(suffix))
        t.chop(suffix.size());
    return t.trimmed();
}

// Acceptable only when the text is one number the box takes; anything else is being typed and
// is judged when the box is left, never dropped as it is typed.
QValidator::State judge(const QString &typed, double bottom, double top, int decimals)
{
    const Format::TypedNumber n = Format::readTypedNumber(typed);
    // Only whether a refusal comes back matters here, not its words, so the field name stays
    // empty.
    if (n.reading != Format::TypedNumber::Number
        || !Format::typedDecimalsRefusal(QString(), typed, decimals).isEmpty())
        return QValidator::Intermediate;
    return n.value >= bottom && n.value <= top ? QValidator::Acceptable
                                               : QValidator::Intermediate;
}

} // namespace

NumberSpinBox::NumberSpinBox(QWidget *parent, int decimals) : QDoubleSpinBox(parent)
{
    setDecimals(decimals);
    EntryBehaviour::typedNumber(this);
}

QValidator::State NumberSpinBox::validate(QString &text, int &) const
{
    return judge(typedPart(prefix(), suffix(), text), minimum(), maximum(), decimals());
}

double NumberSpinBox::valueFromText(const QString &text) const
{
    return Format::typedValue(typedPart(prefix(), suffix(), text));
}

QString NumberSpinBox::textFromValue(double value) const
{
    // Fixed notation without thousands separators: 1234.5 with two decimals gives "1234,50".
    return QString::number(value, 'f', decimals()).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Replaces Qt's own fixup, which would take group separators out of the text.
void NumberSpinBox::fixup(QString &) const {}

WholeNumberSpinBox::WholeNumberSpinBox(QWidget *parent) : QSpinBox(parent)
{
    EntryBehaviour::typedNumber(this);
}

QValidator::State WholeNumberSpinBox::validate(QString &text, int &) const
{
    return judge(typedPart(prefix(), suffix(), text), minimum(), maximum(), 0);
}

int WholeNumberSpinBox::valueFromText(const QString &text) const
{
    // The shared reader answers a double; rounding to the nearest keeps 2.9999 from being cut to
    // 2.
    return int(std::lround(Format::typedValue(typedPart(prefix(), suffix(), text))));
}

QString WholeNumberSpinBox::textFromValue(int value) const
{
    return QString::number(value);
}

void WholeNumberSpinBox::fixup(QString &) const {}
