#pragma once

#include "core/FormBaseLancamentos.h"

#include <QDate>

class DataGrid;
class DecimalEdit;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// "Consulta de Lançamento a Conciliar": the statement rows of one account (or of every
// account, "*") that the user ticks as they appear on the bank's statement and reconciles in
// one step, each ticked row reconciled and moved to the reconciliation date, an own cheque it
// pays marked cleared, and the saved balances of the accounts concerned rebuilt.
class TfConsultaLanctoAConciliar : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfConsultaLanctoAConciliar(QWidget *owner = nullptr);

    QLineEdit *edtCodigoCliente;
    QPushButton *bbLocalizaCliente;
    QLabel *lblParaTodos;
    QLabel *LContaDescricao;
    QDateEdit *dtIni, *dtFim;
    QCheckBox *cbConciliados;
    QLineEdit *edtNumDoc, *edtNumCheque, *edtDescricao;
    QPushButton *bbLocalizar;
    QPushButton *sbMTodos, *sbDTodos, *sbInverter;
    QLineEdit *edtFiltroDoc, *edtFiltroCH;
    DecimalEdit *edtValorC, *edtValorD;
    QPushButton *sbFiltraID;
    DataGrid *GridMarcar;
    QProgressBar *Gauge;

public slots:
    void FormShow() override;
    void bbGravarClick() override;
    void bbLocalizaClienteClick();
    void lblParaTodosDblClick();
    void bbLocalizarClick();
    void MarcarDesmarcarTodos(bool marcar);
    void MarcarDesmarcarInverter();
    void Acao_Marcacao();
    void sbFiltraIDClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
