#pragma once

#include <QComboBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QVariant>

class ClientDataSet;

// A drop-down list of the rows of a dataset that chooses a key without being bound to a
// field: it shows one column (display) and answers another (key) of the chosen row. A key
// set that the list does not hold shows no text but is kept, so saving what was loaded
// writes it back unchanged.
class LookupCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit LookupCombo(QWidget *parent = nullptr);

    // Fills the list from the dataset's rows (in their order); the key chosen stays.
    void setList(ClientDataSet *list, const QString &keyField, const QString &displayField);
    // Reads the rows of the list again.
    void refill();
    void setKey(const QVariant &key);
    QVariant key() const { return m_key; }
    // The key as text ("" when none).
    QString keyText() const;
    bool hasKey() const { return m_key.isValid() && !m_key.isNull() && !keyText().isEmpty(); }
    void clearKey() { setKey(QVariant()); }
    // Another column of the chosen row of the list; empty when none is chosen.
    QVariant listValue(const QString &field) const;

    // Letters typed in the list choose the entry that starts with them (accents and case
    // aside), as a list does. Refusing, letters that start no entry leave no entry chosen and
    // are told through typedNotFound, once per word, instead of keeping the entry chosen
    // before as if it were the one typed. A word ends once its refusal is told and when the
    // list loses or regains the keyboard.
    void setRefuseUnknownTyping(bool refuse) { m_refuseUnknown = refuse; }

signals:
    // The user or the code chose another key.
    void keyChanged(const QVariant &key);
    // The letters typed so far start no entry of the list (with setRefuseUnknownTyping).
    void typedNotFound(const QString &typed);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showKey();
    void forgetTypedWord();
    // The entry that the word typed so far chooses, -1 for none; `continuing`: the word goes
    // on from the entry it chose already.
    int entryTyped(const QString &typed, bool continuing) const;
    QPointer<ClientDataSet> m_list;
    QString m_keyField, m_displayField;
    QVariant m_key;
    bool m_filling = false;
    bool m_refuseUnknown = false;
    QString m_typed;
    QElapsedTimer m_typedAt;
    ulong m_typedStamp = 0;
    bool m_typedRefused = false;
};
