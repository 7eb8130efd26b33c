#pragma once

#include "finance/accounts/BatchSettlementDialog.h"

#include <QHash>

class QComboBox;
class QDateEdit;
class QFrame;

// "Baixar Contas a Receber em Lote": proposes the charges of every listed receivable with a
// balance for one receipt date, lets the user correct interest, fine and discount per row and
// mark rows, then settles each marked row as a single settlement would (cash book or bank
// account, with the statement rows), each row whole or not at all, with a gauge. The rows of
// the last batch are kept in "BaixarEmLote.xml" in the user's data folder when it closes.
class TfLancamentosAReceber_BaixaEmLote : public BatchSettlementDialog
{
    Q_OBJECT
public:
    explicit TfLancamentosAReceber_BaixaEmLote(QWidget *owner = nullptr);
    ~TfLancamentosAReceber_BaixaEmLote() override;

    QDateEdit *edtDataRecebimento;
    QComboBox *dblTipoRecebimento;
    QFrame *pnlBanco;
    QComboBox *dblPlanoConta, *cboxPlanoJuros;
    QLabel *lblCarencia;

public slots:
    void FormShow() override;
    void bbGravarClick() override;

protected:
    void CalcularEncargosLote() override;
    void cds_BaixarBeforePost() override;

private:
    QHash<int, QString> m_tipoLancamento; // receivable -> entry type (the rent step)
};
