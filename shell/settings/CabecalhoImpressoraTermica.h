#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The header lines and the footer of the extra receipt printed on the thermal printer:
// sections "CabecalhoCupom" and "RodapeCupom" of ConfigCaminhos.ini.
//
// The footer is one key, and the file holds one line per key: the memo's lines are kept in
// Rodape1 joined by "|" (RodapeCupomTexto), and RodapeCupomLinhas splits them again.
class TFCabecalhoImpressoraTermica : public QDialog
{
    Q_OBJECT
public:
    explicit TFCabecalhoImpressoraTermica(QWidget *owner = nullptr);

    QString sArquivoIni;
    QLineEdit *edtCabecalho1, *edtCabecalho2, *edtCabecalho3, *edtCabecalho4, *edtCabecalho5;
    QPlainTextEdit *memoRodape;
    QPushButton *bbOK;
    QPushButton *bbCancelar;

    void FormCreate();

    // The footer's lines as kept in one key, and back.
    static QString RodapeCupomTexto(const QString &memo);
    static QStringList RodapeCupomLinhas(const QString &valor);

public slots:
    void bbOKClick();

private:
    QList<QLineEdit *> linhas() const;
};
