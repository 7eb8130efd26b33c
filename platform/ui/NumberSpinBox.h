#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>

// Spin boxes whose typed text is read as a person in Brazil types a number
// (Format::readTypedNumber: "1.234" is 1.234, "12,5" and "12.5" are twelve and a half) and shown
// with the decimal comma. Nothing typed is dropped: a text that is no number, reads two ways,
// lies outside the box's range or has more decimals than the box keeps is refused when the box
// is left, naming the field, and the box goes back to its value (EntryBehaviour::typedNumber).
// Every spin box of the program is one of these.
class NumberSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit NumberSpinBox(QWidget *parent = nullptr, int decimals = 2);

    QValidator::State validate(QString &text, int &pos) const override;
    double valueFromText(const QString &text) const override;
    QString textFromValue(double value) const override;
    void fixup(QString &text) const override;
};

// The same for whole numbers (a count, a day of the month).
class WholeNumberSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit WholeNumberSpinBox(QWidget *parent = nullptr);

    QValidator::State validate(QString &text, int &pos) const override;
    int valueFromText(const QString &text) const override;
    QString textFromValue(int value) const override;
    void fixup(QString &text) const override;
};
