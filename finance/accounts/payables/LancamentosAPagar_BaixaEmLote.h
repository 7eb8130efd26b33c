#pragma once

#include "core/FormBaseLancamentos.h"

#include <QDate>

class ClientDataSet;
class DataGrid;
class QComboBox;
class QDateEdit;
class QFrame;
class QProgressBar;
class RadioGroup;

// "Baixar Contas a Pagar em Lote": lists every listed payable with a balance for one payment
// date, lets the user type interest, fine and discount per row (none is proposed) and mark
// rows, then settles each marked row as a single payment would (cash book or one bank
// account, with the statement debits), each row whole or not at all, with a gauge. Like the
// receivables batch it keeps the rows of the last batch in its list file when it closes.
class TfLancamentosAPagar_BaixaEmLote : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfLancamentosAPagar_BaixaEmLote(QWidget *owner = nullptr);
    ~TfLancamentosAPagar_BaixaEmLote() override;

    // The pauses per row that keep the gauge moving; tests set them to 0.
    static inline int pausaGravarMs = 100;
    static inline int pausaRecalcularMs = 50;
    // The list file, shared with the receivables batch.
    static QString arquivoLista();

    QString sQuadraLote; // the caller's current document number (kept, not used)

    ClientDataSet *cds_Baixar;
    QDateEdit *JvDBDateEditPagamento;
    QComboBox *dblTipoPagamento;
    RadioGroup *rgTipoParam;
    QFrame *pBancoExtrato;
    QComboBox *DBLCBOxIDContaBancaria, *DBLcboxPlanoConta, *cboxPlanoConta_ReceitaFinanceira;
    QLabel *lblBanco, *lblCorrentista, *DBTextIDBancoConta, *lblTotais;
    DataGrid *GridMarcar;
    QProgressBar *Gauge;
    QPushButton *sbRecalcular, *sbMTodos, *sbDTodos, *sbInverter;

public slots:
    void FormShow() override;
    void FormClose() override;
    void bbGravarClick() override;
    void sbRecalcularClick();
    void sbMTodosClick();
    void sbDTodosClick();
    void sbInverterClick();
    void GridMarcarCellClick(int row, int column);
    void rgTipoParamClick();

private:
    void cds_BaixarBeforePost();
    void CalcularEncargosLote();
    void Acao_Marcacao(int modo); // 0 unmark, 1 mark, 2 invert
    void atualizarTotais();
    void atualizarConta();
    void postarPendente();
    bool m_postando = false;
};
