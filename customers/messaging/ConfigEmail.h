/*
 * Declares the mail settings dialog, whose constructor builds the public widgets and whose first
 * show event fills them through FormShow.
 */
#pragma once

#include <QDialog>

class ListaAnexos;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

// "CONFIGURA E-MAIL - Testar": edits, tests and uses the workstation's e-mail account.
class TfConfigEmail : public QDialog
{
    Q_OBJECT
public:
    explicit TfConfigEmail(QWidget *owner = nullptr);

    QLineEdit *edtUsuario, *edtSenha, *edtServidor, *edtPorta, *edtRemetente, *edtDestinatario,
        *edtAssunto;
    QPlainTextEdit *mmMensagem;
    QCheckBox *chkAutenticacao;
    ListaAnexos *lbAnexos;
    QPushButton *btnAnexar, *btnGravar, *btnTestarNet, *btnTestarEmail, *btnEnviar, *btnTeste,
        *btnFechar;
    QStatusBar *StatusBar;

public slots:
    void FormShow();
    void btnGravarClick();
    void btnTestarNetClick();
    void btnTestarEmailClick();
    void btnEnviarClick();
    void btnTesteClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Set once the boxes have been loaded, or are about to be; later show events then leave them
    // alone.
    bool m_mostrado = false;
};
