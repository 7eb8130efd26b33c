#pragma once

#include "core/FormBase.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// Product sectors ("Setor do Produto") and, for the sector on the record page, its
// sub-sectors with their sale margin. The sub-sectors are the nested rows of the sector
// (productsData().cdsProdutoSubSetor inside cdsProdutoSetor) and are written with it.
class TfCadProdutoSetor : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadProdutoSetor(QWidget *owner = nullptr);

    // --- sector edits ---------------------------------------------------------------------
    QLineEdit *DBEditID;
    QLineEdit *DBEditDescricao;
    QLineEdit *DBEditOrdem;
    QCheckBox *DBCheckItemUnico;
    QCheckBox *DBCheckMostrarPDV;
    QCheckBox *DBCheckMostrarAPP;
    QCheckBox *DBCheckAdicionais;

    // --- the sub-sector panel --------------------------------------------------------------
    QGroupBox *gbSubSetor;
    DataGrid *DBGridSubSetor;
    QLineEdit *DBEditIDSubSetor;
    QLineEdit *DBEditSubSetorDescricao;
    QLineEdit *DBEditSubSetorMargem;
    QPushButton *sbIncluirSubSetor, *sbAlterarSubSetor, *sbExcluirSubSetor,
        *sbCancelarSubSetor, *sbSalvarSubSetor, *sbPrimeiroSubSetor, *sbAnteriorSubSetor,
        *sbProximoSubSetor, *sbUltimoSubSetor, *sbImprimirSubSetor, *sbExportacaoSubSetor;

    // Whether the row on the record page is a sector being inserted (between include and save).
    bool bInserindoSetor = false;

public slots:
    void FormShow() override;
    void FormClose() override;
    void bbLocalizarClick() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
    void pagCadastroShow() override;

    void sbIncluirSubSetorClick();
    void sbAlterarSubSetorClick();
    void sbExcluirSubSetorClick();
    void sbCancelarSubSetorClick();
    void sbSalvarSubSetorClick();
    void sbImprimirSubSetorClick();

private:
    ClientDataSet *setores() const;
    ClientDataSet *subSetores() const;
    // The rules of the sub-sector bar: the operations while no sub-sector is being edited, save
    // and cancel while one is; all of it only for a stored sector that is not being changed.
    void habilitaSubSetor();
    void editandoSubSetor(bool on);
};
