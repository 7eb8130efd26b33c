#pragma once

#include "core/FormBase.h"

class QTimeEdit;
class RadioGroup;

// "Configurações APP": per company, what the company's ordering app reads from the database:
// the delivery fee, the opening hours per weekday and a list of coded messages. Hours and
// messages are saved or deleted one row at a time, at once.
class TfrmCadConfigApp : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfrmCadConfigApp(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditTaxaEntrega;
    QWidget *tbaMensagem;
    // Hours.
    QPushButton *btnInserirPresc, *btnExcluirPresc, *btnAlterarPresc, *btnSalvarPresc, *btnCancelarPresc;
    QFrame *pnlHorario;
    RadioGroup *rgDiaSemana;
    QTimeEdit *dtpAbertura, *dtpFechamento;
    DataGrid *GridHorarios;
    // Messages.
    QPushButton *btnInserirMen, *btnExcluirMen, *btnAlterarMen, *btnSalvarMen, *btnCancelarMen;
    QFrame *pnlMensagem;
    QLineEdit *DBEditCodigo, *DBEditMensagem;
    DataGrid *GridMensagens;

public slots:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_salvarExecute() override;
    void tshHistorioShow();
    void tbaMensagemShow();
    void btnInserirPrescClick();
    void btnAlterarPrescClick();
    void btnExcluirPrescClick();
    void btnSalvarPrescClick();
    void btnCancelarPrescClick();
    void btnInserirMenClick();
    void btnAlterarMenClick();
    void btnExcluirMenClick();
    void btnSalvarMenClick();
    void btnCancelarMenClick();
    void dsEmpresa_HorariosStateChange();
    void dsApp_MensagensStateChange();
};
