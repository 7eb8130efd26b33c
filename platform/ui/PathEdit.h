#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// A text edit of a folder or file name with a button beside it that opens the choosing
// dialog (through the modal runner) and puts the chosen name into the edit. The edit takes
// typed names too.
class PathEdit : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { Folder, File };

    // filter: the file dialog's name filter ("Texto (*.txt)"); unused for folders.
    explicit PathEdit(Mode mode, QWidget *parent = nullptr, const QString &filter = QString());

    QString text() const;
    void setText(const QString &text);
    void setMaxLength(int length);
    QLineEdit *edit() const { return m_edit; }
    QToolButton *button() const { return m_button; }
    // The dialog's caption.
    void setDialogTitle(const QString &title) { m_title = title; }

    // Opens the dialog; true when a name was chosen (and put into the edit).
    bool choose();

signals:
    void chosen(const QString &path);

private:
    Mode m_mode;
    QString m_filter;
    QString m_title;
    QLineEdit *m_edit;
    QToolButton *m_button;
};
