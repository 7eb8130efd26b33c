#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;

// The "about" box: the program's version and the workstation's drive mark.
class TfSobreSistema : public QDialog
{
    Q_OBJECT
public:
    explicit TfSobreSistema(QWidget *owner = nullptr);

    QLabel *LVersao;
    QLabel *lblID;
    QTextEdit *Memo1;
    QLabel *Image1;
    QLabel *Image2;
    QLabel *Image3;
    QPushButton *bbSair;

    void FormCreate();
};
