#pragma once

#include <QDialog>

class BusyAnimation;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// "Atualizar Imposto IBPT": replaces the local IBPT tax-burden table (FISCO_IBPT, its
// reference row kept) by the maker's copy and links each row to its local NCM code. The copy
// is one unit of work: it goes in whole, or the table stays as it was.
class TfAtualizaImpostoIBPT : public QDialog
{
    Q_OBJECT
public:
    explicit TfAtualizaImpostoIBPT(QWidget *owner = nullptr);

    QLineEdit *edtVersao;
    QLineEdit *edtChave;
    QLineEdit *edtQtdRegistros;
    QLabel *lbl_Mensagem;
    QLabel *Image_Conectado;
    QLabel *Image_Desconectado;
    QLabel *Image_IBPT;
    QLabel *lbl_Aviso;
    QProgressBar *Gauge;
    QLabel *lbl_Progresso;
    BusyAnimation *Animacao;
    QPushButton *bbOK;
    QPushButton *bbCancelar;

public slots:
    // Whenever the dialog becomes the active window: the maker's latest table, or no
    // connection.
    void FormActivate();
    void bbOKClick();
    void bbCancelarClick();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void progresso(const QString &texto);
    void terminaCopia();

    bool m_copiando = false;
};
