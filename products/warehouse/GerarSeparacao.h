#pragma once

#include "core/FormBaseDialogo.h"

class DataGrid;
class QDateEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class RadioGroup;

// "Gerar Separação": requisitions turned into picking, which consolidates their items (the
// quantities leave the batches' balances, the reservations and the stock), and undone by
// "Voltar como Pendente". Closing the window cancels. It changes the requisitions: it opens, and
// writes, only with the requisitions' right to change.
class TfrmGerarSeparacao : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    explicit TfrmGerarSeparacao(QWidget *owner = nullptr);

    QTabWidget *pgcSeparacao;
    QWidget *tabRequisicoes, *tabItens;
    QDateEdit *dtpInicio, *dtpFinal;
    RadioGroup *rgTipoPesquisa, *rgSeparacao;
    QPushButton *btnLocalizar;
    DataGrid *GridRequisicoes;
    QToolButton *spbMarcarTodos, *spbDesmarcarTodos, *spbInverter;
    QPushButton *btnAnalisarItens, *btnGerarSeparacao, *btnImprimirSeparacao, *btnVoltarPendente,
        *btnCancelar;
    DataGrid *GridItens, *GridLotes;
    QPushButton *btnSalvar;

    // The IDs of the marked requisitions as last analysed.
    QString sIDReq;

public slots:
    void FormShow();
    void btnLocalizarClick();
    void btnAnalisarItensClick();
    void listarLotes();
    void btnSalvarClick();
    void btnGerarSeparacaoClick();
    void btnVoltarPendenteClick();
    void btnImprimirSeparacaoClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<int> marcadas() const;
    // The picking list of the requisitions, grouped by address, previewed modally.
    void imprimirSeparacao(const QList<int> &requisicoes);
};
