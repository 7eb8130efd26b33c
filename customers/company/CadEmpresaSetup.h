#pragma once

#include <QDialog>

class QPushButton;
class RadioGroup;
class TEmpresaDados;

// First-run setup: the placeholder company "EMPRESA PADRÃO" of a new installation's database
// becomes the real company, with the few rows its first use needs (a placeholder customer
// cheque, a bank account, its cheque book and an own cheque). The main window shows it while
// no other company exists and starts the program again afterwards.
class TfCadEmpresaSetup : public QDialog
{
    Q_OBJECT
public:
    explicit TfCadEmpresaSetup(QWidget *owner = nullptr);

    static const QString kEmpresaPadrao;

    TEmpresaDados *pnlDados;
    RadioGroup *DBRadioGroupTipoRegime;
    QPushButton *btnProximo;
    QPushButton *sbAbortar;

public slots:
    void FormShow();
    void btnProximoClick();
    void sbAbortarClick();
    void DBEditCNPJExit();
    void DBEditNomeExit();
    void dblIDMunicipioExit();
    void sbInserirFotoClick();
    void sbExcluirFotoClick();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void semeiaRegistros(int idEmpresa);
    void semeiaConsumidor(int idEmpresa);
    bool m_shown = false;
};
