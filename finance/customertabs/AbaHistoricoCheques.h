#pragma once

// The customer registry's cheques page: the customer's cheques and, for the one selected, what
// became of it (returned, passed on, deposited, paid off). The registry places it in its tab and
// shows the customer of its data page.

#include <QWidget>

class DataGrid;
class QCheckBox;
class QLabel;
class QLineEdit;

// "Histórico Cheque(s) Cliente"
class AbaHistoricoCheques : public QWidget
{
    Q_OBJECT
public:
    explicit AbaHistoricoCheques(QWidget *parent = nullptr);
    void mostrarCliente(int idCliente);

    QLabel *lblCliente;
    DataGrid *JvDBUltimGrid4;
    DataGrid *GridDevolvidoPagamentos;
    QLineEdit *edtMotivo, *edtNomeRepasse, *edtDataRepasse;
    QCheckBox *chkDevolvido, *chkRepassado, *chkDepositado, *chkAntecipado;
    QLineEdit *edtDataDevolucao, *edtTotalPago, *edtDataQuitacao, *edtQuitado, *edtDtUltPagto,
        *edtTotalMulta, *edtTotalJuros, *edtTotalDesconto, *edtQtdPagtos, *edtSaldo;
    QLabel *lblContaOperacao, *lblNumContaOperacao;

public slots:
    void JvDBUltimGrid4CellClick();
    void InformacoesOperacao();

private:
    void mostrarChequeAtual();
    int m_idCliente = 0;
};
