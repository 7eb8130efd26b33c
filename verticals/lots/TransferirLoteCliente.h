#pragma once

#include "core/FormBaseLancamentos.h"

class DecimalEdit;
class QLineEdit;
class QPlainTextEdit;

// "Transferir Lote entre Clientes": hands a sold land lot over to another customer. The lot
// gets the new customer and the status "T", the contract's unpaid instalments move with it
// (paid and partly paid ones stay with the former customer) and one transfer row records it;
// the three are written together. The opener fills the public fields.
class TfTransferirLoteCliente : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfTransferirLoteCliente(QWidget *owner = nullptr);

    int iId_Cliente = 0;
    int iId_Empreendimento = 0;
    QString sQuadra;
    QString sNumero_Lote;

    DecimalEdit *edtSaldo;
    QLineEdit *edtCodigoCliente;
    QPushButton *bbLocalizaCliente;
    QLabel *LClienteDescricao, *lblCliente, *lblEmpreendimento, *lblQuadra, *lblLote;
    QPlainTextEdit *MemoObs;

public slots:
    void FormShow() override;
    void bbLocalizaClienteClick();
    void bbGravarClick() override;
};
