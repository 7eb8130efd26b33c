#pragma once

#include "core/FormBaseLancamentos.h"

#include <QDate>
#include <QHash>
#include <QVector>

class ClientDataSet;
class DataGrid;
class QComboBox;
class QDateEdit;
class QFrame;
class QProgressBar;
class RadioGroup;

// "Baixar Contas a Receber em Lote": proposes the charges of every listed receivable with a
// balance for one receipt date, lets the user correct interest, fine and discount per row and
// mark rows, then settles each marked row as a single settlement would (cash book or bank
// account, with the statement rows), each row whole or not at all, with a gauge. The rows of
// the last batch are kept in "BaixarEmLote.xml" in the user's data folder when it closes.
class TfLancamentosAReceber_BaixaEmLote : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfLancamentosAReceber_BaixaEmLote(QWidget *owner = nullptr);
    ~TfLancamentosAReceber_BaixaEmLote() override;

    // The pauses per row that keep the gauge moving; tests set them to 0.
    static inline int pausaGravarMs = 100;
    static inline int pausaRecalcularMs = 50;
    // Where the rows of the last batch are written.
    static QString arquivoLista();

    // The figures of one row as the save records them: amounts of two places, rates of four
    // over the balance, the amount to pay = balance + interest + fine - discount.
    struct Taxas
    {
        double juros = 0, multa = 0, desconto = 0;
        double taxaJuros = 0, taxaMulta = 0, taxaDesconto = 0;
        double valorPagar = 0;
    };
    static Taxas PreencherTaxasLote(double saldo, double juros, double multa, double desconto);

    ClientDataSet *cds_Baixar;
    QDateEdit *edtDataRecebimento;
    QComboBox *dblTipoRecebimento;
    RadioGroup *rgTipoParam;
    QFrame *pnlBanco;
    QComboBox *DBLCBOxIDContaBancaria, *dblPlanoConta, *cboxPlanoJuros;
    QLabel *lblBanco, *lblCorrentista, *lblCarencia, *lblTotais;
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
    void MarcarDesmarcarTodos(bool marcar);
    void MarcarDesmarcarInverter();
    void atualizarTotais();
    void atualizarConta();
    void postarPendente();
    QHash<int, QString> m_tipoLancamento; // receivable -> entry type (the rent step)
    bool m_postando = false;
};
