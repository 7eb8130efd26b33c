#pragma once

#include <QDialog>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

// "Inutilizar Faixa de NF-e": voids a range of NF-e numbers of one series that will never be
// used, independently of any nota. The screen only collects and checks the request; the
// in-process emission window sends it and shows its progress.
class TfrmInutilizarNFe : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmInutilizarNFe(QWidget *owner = nullptr);
    ~TfrmInutilizarNFe() override;

    // The first and last numbers the checks accepted.
    int nInicial = 0;
    int nFinal = 0;

    QLabel *lblTitulo, *lblResultado;
    // The document kind whose numbers are voided: NF-e (55) or NFC-e (65), each numbered apart.
    QComboBox *cbModelo;
    QLineEdit *edtSerie, *edtInicial, *edtFinal, *EditJustif;
    QPushButton *btnInutilizar, *bbFechar;
    QStatusBar *StatusBar1;

public slots:
    void FormShow();
    void edtInicialExit();
    void edtFinalExit();
    void btnInutilizarClick();
    void bbFecharClick();
    bool ValidarInformacoes();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
