#pragma once

#include "core/FormBaseLancamentos.h"

#include <QDate>
#include <QList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;

// "Contas à Pagar": a payable entered by hand for a supplier, optionally split into
// instalments whose due dates follow a payment form's day sequence (or 30 days apart), or one
// existing payable changed. The supplier registry opens it to insert and to change, the
// payables screen to change. After a confirmed save iID holds the last payable written.
class TfLancamentosAPagarCad : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfLancamentosAPagarCad(QWidget *owner = nullptr);

    int id_fornecedor = 0;
    QList<int> ListaIntervalo; // day offsets of the chosen payment form
    int QtdParcelas = 0;

    QLineEdit *DBEditNum_Nota, *DBEditParcela, *DBEditParcela_de, *DBEditValor,
        *DBEditNum_Documento;
    QDateEdit *JvDBDateEditVencimento, *JvDBDateEditEmissao;
    QComboBox *dbl_id_tidodocumento, *DBLboxPlano_Contas, *dblID_FormaPagamento;
    QPlainTextEdit *DBMemoObs;
    QLabel *LNomeFantasia, *lblFormaPagamento;
    QCheckBox *chUsarForma, *cbDividir, *cbFixarDia;
    QProgressBar *BarraStatus;

    // The due date after `vencimento` for instalment k (from 1): the form's offset k when a
    // form with a day list is chosen, else 30 days on; with the day fixed, that day of the
    // resulting month when it exists.
    static QDate proximoVencimento(const QDate &vencimento, int k, const QList<int> &intervalo,
                                   bool comForma, int diaFixo);

public slots:
    void FormShow() override;
    void bbGravarClick() override;
    void chUsarFormaClick();
    void dblID_FormaPagamentoExit();

private:
    bool m_formaGeraParcelas = false;
};
