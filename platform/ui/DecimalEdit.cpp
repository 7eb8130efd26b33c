#include "platform/ui/DecimalEdit.h"

#include "platform/ui/EntryBehaviour.h"

#include "platform/Format.h"

DecimalEdit::DecimalEdit(QWidget *parent, int decimals) : QLineEdit(parent), m_decimals(decimals)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EntryBehaviour::selectWholeValue(this);
    connect(this, &QLineEdit::editingFinished, this, &DecimalEdit::normalise);
    setValue(0);
}

void DecimalEdit::setDecimals(int decimals)
{
    const double v = value();
    m_decimals = decimals;
    setValue(v);
}

double DecimalEdit::parse(const QString &text, int decimals, bool *ok)
{
    bool lido = false;
    const QString t = text.trimmed();
    const double v = t.isEmpty() ? 0 : Format::parseDecimal(t, &lido);
    if (ok)
        *ok = t.isEmpty() || lido;
    if (!t.isEmpty() && !lido)
        return 0;
    return Format::roundHalfAway(v, decimals);
}

double DecimalEdit::value() const
{
    return parse(text(), m_decimals);
}

void DecimalEdit::setValue(double v)
{
    const double arredondado = Format::roundHalfAway(v, m_decimals);
    const QString padrao = QStringLiteral("#,##0.") + QString(m_decimals, QLatin1Char('0'));
    const QString texto = Format::formatFloat(m_decimals > 0 ? padrao : QStringLiteral("#,##0"),
                                              arredondado);
    if (texto != text()) {
        setText(texto);
        emit valueChanged(arredondado);
    }
}

void DecimalEdit::normalise()
{
    setValue(value());
}
