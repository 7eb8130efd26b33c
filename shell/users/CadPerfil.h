#pragma once

#include "core/FormBase.h"

#include <QList>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;

// Access profiles and, per profile, one permission row per ribbon action of the main window:
// whether the action is enabled and what its screen lets the profile do.
class TfCadPerfil : public TfFormBase
{
    Q_OBJECT
public:
    // The actions define the permission rows; the main window hands its own.
    explicit TfCadPerfil(QWidget *owner = nullptr, const QList<QAction *> &acoes = {});

    QList<QAction *> FAcoes;

    QLineEdit *DBEditNome;
    QLineEdit *DBEditDescricao;
    QComboBox *cboxCampo;
    QPushButton *BtnCheck;
    QPushButton *BtnUncheck;
    QPushButton *BtnInvert;
    QPushButton *BtnDefault;
    DataGrid *DBGrid2;

    // Sets a flag column of every permission row: "V", "F", or "I" to invert it. An empty
    // column name marks the six flags.
    void MarcarColunaPermissao(const QString &coluna, const QString &modo);
    // Deletes the profile's permission rows and makes one row per action, every flag "F".
    void RecriarPermissoes();
    // Adds the actions that have no row yet, enabled and consult-only.
    void CompletarPermissoes();

public slots:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_salvarExecute() override;
    void pagCadastroShow() override;
    void DBGrid2CellClick(int row, int column);
    void BtnCheckClick();
    void BtnUncheckClick();
    void BtnInvertClick();
    void BtnDefaultClick();

private:
    void marcarEscolhida(const QString &modo);
    ClientDataSet *permissoes() const;

    bool m_incluindo = false;
};
