#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A captioned group of radio buttons that the code fills as a list of texts; one item is
// chosen at a time and is known by its index (-1: none).
class RadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit RadioGroup(const QString &caption = QString(), QWidget *parent = nullptr);

    void clear();
    void addItem(const QString &text);
    void setItems(const QStringList &texts);
    int count() const;
    QString itemText(int index) const;
    QRadioButton *button(int index) const;
    int itemIndex() const;
    void setItemIndex(int index);

signals:
    void itemIndexChanged(int index);

private:
    QButtonGroup *m_group;
    QList<QRadioButton *> m_buttons;
};
