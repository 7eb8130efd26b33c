#pragma once

#include <QLineEdit>

// An edit for money and rates with a fixed number of decimals (2 for amounts, 4 for rates).
// A value placed in it, by code or typed and left, is rounded to its decimals with halves
// away from zero and shown with the decimal comma ("1.234,56"); value() answers that rounded
// number, so what later steps read is what the user sees. Typed text may use "." and ","
// either way ("1.234,56", "1234,56", "1234.56"). Typed text that is not a plain number
// ("NaN", "1e308") or that has more whole digits than the edit's column holds reads as 0, and
// is refused when the edit is left: the user is told, naming the field, and the edit goes back
// to its last value.
class DecimalEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DecimalEdit(QWidget *parent = nullptr, int decimals = 2);

    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    // The whole digits the value may have (13 by default, as a decimal(15,2) column).
    void setWholeDigits(int digits) { m_wholeDigits = digits; }
    // The field's name in refusals; by default the label beside the edit, else its own name.
    void setFieldName(const QString &name) { m_fieldName = name; }
    QString fieldName() const;

    double value() const;
    void setValue(double value);
    // Reads a typed amount as this edit would, rounded to the given decimals; text that is
    // not a number reads as 0 with false in *ok.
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
