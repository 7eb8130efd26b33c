#pragma once

#include <QLineEdit>

// An edit for money and rates with a fixed number of decimals (2 for amounts, 4 for rates).
// A value placed in it, by code or typed and left, is rounded to its decimals with halves
// away from zero and shown with the decimal comma ("1.234,56"); value() answers that rounded
// number, so what later steps read is what the user sees. Typed text is read as a person in
// Brazil types it (Format::readTypedNumber: "1.234" is 1.234,00; "1.234,56", "1234,56",
// "1234.56"). Typed text that is not a plain number ("NaN", "1e308"), that reads two ways
// ("1,234.56") or that has more whole digits than the edit's column holds reads as 0, and is
// refused where the user stands (EntryBehaviour::typedNumber): the user is told, naming the
// field, and the edit goes back to its last value with the focus.
class DecimalEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DecimalEdit(QWidget *parent = nullptr, int decimals = 2);

    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    // The whole digits the value may have (13 by default, as a decimal(15,2) column).
    void setWholeDigits(int digits);
    // The field's name in refusals; by default the label beside the edit, else its own name.
    void setFieldName(const QString &name) { m_fieldName = name; }
    QString fieldName() const;

    double value() const;
    void setValue(double value);
    // Reads a typed amount as this edit would, rounded to the given decimals; text that is
    // not a number or reads two ways reads as 0 with false in *ok (an empty text is 0).
    static double parse(const QString &text, int decimals, bool *ok = nullptr);

signals:
    void valueChanged(double value);

private:
    void normalise();
    int m_decimals = 2;
    int m_wholeDigits = 13;
    double m_last = 0;
    QString m_fieldName;
};
