#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Consulta On-line - NCM": looks an NCM code up in the maker's database and adds it to the
// local NCM table when it is not there yet.
class TfIntegraWeb_Korva_NCM : public QDialog
{
    Q_OBJECT
public:
    explicit TfIntegraWeb_Korva_NCM(QWidget *owner = nullptr);

    bool bAcho = false; // a row that may be added was found
    int iID = 0;        // the maker's id of it
    QString sNCM_SH;
    QString sDescricao;

    QLabel *lblTitulo;
    QLabel *lblPrompt;
    QLineEdit *medt_Pesq_NCM;
    QLabel *lbl_Descricao;
    QPushButton *bbPesquisar;
    QPushButton *bbIntegrar;
    QPushButton *bbCancelar;

public slots:
    void FormShow();
    void Pesquisar();
    void bbIntegrarClick();
    void bbCancelarClick();

protected:
    void showEvent(QShowEvent *event) override;
};
