#pragma once

#include <QLineEdit>

// An edit for money and rates with a fixed number of decimals (2 for amounts, 4 for rates).
// A value placed in it, by code or typed and left, is rounded to its decimals with halves
// away from zero and shown with the decimal comma ("1.234,56"); value() answers that rounded
// number, so what later steps read is what the user sees. Typed text may use "." and ","
// either way ("1.234,56", "1234,56", "1234.56"); text that is not a number reads as 0.
class DecimalEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DecimalEdit(QWidget *parent = nullptr, int decimals = 2);

    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);

    double value() const;
    void setValue(double value);
    // Reads a typed amount as this edit would, rounded to the given decimals.
    static double parse(const QString &text, int decimals, bool *ok = nullptr);

signals:
    void valueChanged(double value);

private:
    void normalise();
    int m_decimals = 2;
};
