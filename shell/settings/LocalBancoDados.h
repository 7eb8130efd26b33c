#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Shown when the database cannot be reached: the user points the connection file at the main
// and the fiscal-archive database files (a path, or "host/port:" and a path on a server),
// and the program ends so that it starts again with them.
class TFLocalBancoDados : public QDialog
{
    Q_OBJECT
public:
    explicit TFLocalBancoDados(QWidget *owner = nullptr);

    QLineEdit *edtdbx;
    QLineEdit *edtDBNFE;
    QLineEdit *edtKORVA;
    QPushButton *sbdbx;
    QPushButton *sbDBNFE;
    QPushButton *sbKORVA;
    QPushButton *btnProximo;
    QPushButton *sbAbortar;

public slots:
    void sbdbxClick();
    void sbDBNFEClick();
    void sbKORVAClick();
    void btnProximoClick();
    void sbAbortarClick();
    // Writes the database paths into the chosen connection file; a missing choice shows its
    // message and ends the step silently.
    void GravaIni();

private:
    // Runs an open-file dialog; the chosen file's full name goes into the edit.
    void pickFile(QLineEdit *edit, const QString &title, const QString &filter);
};
