#pragma once

#include "core/FormBase.h"

class QCheckBox;
class QPlainTextEdit;
class RadioGroup;

// "CFOP": the fiscal operation codes of sales and notas, each with the IPI CST the selected
// company applies to it.
class TfCadCFOP : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadCFOP(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditDescricao, *DBEditDescricaoLonga, *DBEditPercRA, *DBEditPercServico;
    QLineEdit *DBEditCST_IPI, *DBEditCENQ;
    RadioGroup *rgOperacao, *rgTipoTransacao;
    QCheckBox *DBCheckBoxMovEstoque, *DBCheckBoxIncidePisCofins, *DBCheckBoxCreditoAtivoImob;
    QPlainTextEdit *DBMemoExplicacao;
    QGroupBox *gbCST_IPI;

public slots:
    void FormShow() override;
    void FormClose() override;
    void pagCadastroShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_cancelarExecute() override;
    void ac_excluirExecute() override;
    void ac_visualizarExecute() override;
    void ac_imprimirExecute() override;
    void DBEditIDKeyPress(); // Enter
    void GridDblClick() override;

private:
    void carregarCstIpi();
};
