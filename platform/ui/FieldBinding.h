#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <optional>

class ClientDataSet;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class RadioGroup;

// Ties an edit control to a field of a client dataset: the control shows the current row's
// value and a change the user makes goes into the field, putting the dataset in edit mode
// first when it is browsing (as data-aware controls do).
class FieldBinding : public QObject
{
    Q_OBJECT
public:
    // A line edit; the field's edit mask (the masked-edit notation "99/99/9999;1;_") becomes
    // the edit's input mask. A numeric field's box takes a typed number the field can hold
    // (EntryBehaviour::typedNumber): a whole number within its column in a whole-number field,
    // no more digits than a decimal column keeps.
    static FieldBinding *bind(QLineEdit *edit, ClientDataSet *dataSet, const QString &field);
    static FieldBinding *bind(QPlainTextEdit *memo, ClientDataSet *dataSet, const QString &field);
    // A check box storing "S"/"N" (or the given texts).
    static FieldBinding *bind(QCheckBox *box, ClientDataSet *dataSet, const QString &field,
                              const QString &checked = QStringLiteral("S"),
                              const QString &unchecked = QStringLiteral("N"));
    // A combo box of fixed items; values[i] is stored for item i (the item text when empty).
    // An editable combo (a drop-down that also takes typed text) stores what is typed too.
    static FieldBinding *bind(QComboBox *combo, ClientDataSet *dataSet, const QString &field,
                              const QStringList &values = {});
    // A lookup combo: the items are listDisplay of every row of list, keyed by listKey.
    static FieldBinding *bindLookup(QComboBox *combo, ClientDataSet *dataSet, const QString &field,
                                    ClientDataSet *list, const QString &listKey,
                                    const QString &listDisplay);
    static FieldBinding *bind(QDateEdit *edit, ClientDataSet *dataSet, const QString &field);
    // A radio group: values[i] is stored for item i (the item's index as a number when
    // values is empty); a stored value no item has chooses none.
    static FieldBinding *bind(RadioGroup *group, ClientDataSet *dataSet, const QString &field,
                              const QStringList &values = {});

    // Shows the field's current value again.
    void refresh();
    QWidget *widget() const;
    ClientDataSet *dataSet() const;
    const QString &fieldName() const { return m_field; }

    // The masked-edit notation as a Qt input mask; *keepLiterals tells whether the stored
    // value keeps the mask's literal characters.
    static QString inputMaskFrom(const QString &editMask, bool *keepLiterals = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Kind { Line, Memo, Check, Combo, Lookup, Date, Radio };
    FieldBinding(Kind kind, QWidget *widget, ClientDataSet *dataSet, const QString &field);
    void write(const QVariant &value);
    void fillLookupItems();
    // What a date, time or number typed into a line edit gives its field: the value once
    // whole and valid, null when emptied, none while half typed or not a value.
    std::optional<QVariant> typedValue() const;
    // Names the field in messages by the caption of its control, when it has no label.
    void adoptCaption();

    Kind m_kind;
    QPointer<QWidget> m_widget;
    QPointer<ClientDataSet> m_dataSet;
    QString m_field;
    bool m_updating = false;
    bool m_keepLiterals = true;
    bool m_valueChecked = false; // dates, times and numbers in line edits
    // The field's value when the box was entered: what a number typed wrong leaves it at.
    std::optional<QVariant> m_valueOnEntry;

    QStringList m_values;
    QString m_checked, m_unchecked;
    QPointer<ClientDataSet> m_list;
    QString m_listKey, m_listDisplay;
};

// Enter moves the focus on as Tab does, and then reaches the line edit's own Enter handler,
// except in multi-line edits, buttons, grids and controls whose "handlesEnter" is true.
void installEnterAsTab(QWidget *window);
