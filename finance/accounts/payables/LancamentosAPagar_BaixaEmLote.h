#pragma once

#include "finance/accounts/BatchSettlementDialog.h"

class QComboBox;
class QDateEdit;
class QFrame;

// "Baixar Contas a Pagar em Lote": lists every listed payable with a balance for one payment
// date, lets the user type interest, fine and discount per row (none is proposed) and mark
// rows, then settles each marked row as a single payment would (cash book or one bank
// account, with the statement debits), each row whole or not at all, with a gauge. Like the
// receivables batch it keeps the rows of the last batch in its list file when it closes.
class TfLancamentosAPagar_BaixaEmLote : public BatchSettlementDialog
{
    Q_OBJECT
public:
    explicit TfLancamentosAPagar_BaixaEmLote(QWidget *owner = nullptr);
    ~TfLancamentosAPagar_BaixaEmLote() override;

    QString sQuadraLote; // the caller's current document number (kept, not used)

    QDateEdit *JvDBDateEditPagamento;
    QComboBox *dblTipoPagamento;
    QFrame *pBancoExtrato;
    QComboBox *DBLcboxPlanoConta, *cboxPlanoConta_ReceitaFinanceira;
    QLabel *DBTextIDBancoConta;

public slots:
    void FormShow() override;
    void bbGravarClick() override;

protected:
    void CalcularEncargosLote() override;
    void cds_BaixarBeforePost() override;
    void atualizarConta() override;
};
