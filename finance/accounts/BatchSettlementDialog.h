#pragma once

#include "core/FormBaseLancamentos.h"
#include "finance/accounts/Settlement.h"

#include <QStringList>

#include <functional>

class ClientDataSet;
class DataGrid;
class Field;
class QComboBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QProgressBar;
class RadioGroup;

// What the payables and receivables batch settlements share: one row per listed entry with a
// balance (cds_Baixar) and its mark, the choice of where to post (cash book or a bank account,
// with the account's panel), the mark buttons, the recalculation of every row, the totals line,
// the gauge and the batch's result window. Each dialog proposes its own charges
// (CalcularEncargosLote), works out the amount to pay as a row is posted, and settles a row.
class BatchSettlementDialog : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    ~BatchSettlementDialog() override;

    // The pauses per row that keep the gauge moving; tests set them to 0.
    static inline int pausaGravarMs = 100;
    static inline int pausaRecalcularMs = 50;
    // Where the rows of the last batch are written: "BaixarEmLote.xml" in the user's data folder.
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
    RadioGroup *rgTipoParam;
    QComboBox *DBLCBOxIDContaBancaria;
    QLabel *lblBanco, *lblCorrentista, *lblTotais;
    DataGrid *GridMarcar;
    QProgressBar *Gauge;
    QPushButton *sbRecalcular, *sbMTodos, *sbDTodos, *sbInverter;

public slots:
    void FormClose() override;
    void sbRecalcularClick();
    void sbMTodosClick();
    void sbDTodosClick();
    void sbInverterClick();
    void GridMarcarCellClick(int row, int column);
    void rgTipoParamClick();

protected:
    // The names and texts by which the two dialogs differ.
    struct Modelo
    {
        const char *objectName;
        const char *mensagem;             // LMensagem
        const char *formatoTaxa;          // the rate columns' pattern
        const char *campoExtra;           // the last column of cds_Baixar, with its type
        QStringList editaveis;            // the columns typed in the grid
        const char *nomeData, *rotuloData;
        const char *nomeTipo, *rotuloTipo;
        const char *nomePainelBanco, *nomePlano, *nomePlanoJuros;
        int larguraPlano;
        const char *tituloAtraso;         // the grid's caption of the days late
        const char *textoTotais;          // "… Total Saldo à Pagar :" or "à Receber :"
        bool recalculoComAtencao;         // the recalculation's window shows the warning image
    };
    BatchSettlementDialog(const Modelo &modelo, QWidget *owner);

    // The row's charges for the settlement date, and its amount to pay as it is posted.
    virtual void CalcularEncargosLote() = 0;
    virtual void cds_BaixarBeforePost() = 0;
    // The chosen account's agency and holder.
    virtual void atualizarConta();

    Field *campo(const char *nome) const;
    // A row's payment as its figures stand (PreencherTaxasLote), on the batch's date and
    // payment type.
    Settlement::Pagamento pagamentoDaLinha(const Taxas &taxas) const;
    // The payment types, the company's bank accounts and the chart accounts of the condition
    // (into the account and interest combos), none chosen but the first interest account.
    void carregarListas(const QString &condicaoPlanos, const QString &ordemPlanos);
    // One row for every row of the list that still has a balance, in the list's order; `extra`
    // fills the row's extra column from the list row.
    void carregarLinhas(ClientDataSet *lista, const char *campoNome,
                        const std::function<void(int linha)> &extra);
    // The payment type, for the bank the chart account and the bank account, and an amount
    // above zero on every marked row, or aborts.
    void validarBaixa();
    // Settles every marked row with `baixarLinha`, which throws when the row is not settled:
    // a title refused under lock or changed by another workstation is passed over and the
    // batch goes on, the passed-over rows listed to the user at the end; any other failure
    // (told here unless already told) ends the batch, the rows before it settled. With the
    // gauge; answers how many were settled.
    int baixarMarcados(const std::function<void()> &baixarLinha);
    // The current row as the user knows it: name, document, instalment and due date.
    QString descricaoLinha() const;
    // The result window, then the dialog closes confirmed.
    void concluir(int baixados);
    void janelaLote(const QString &texto, double tamanho, bool atencao);
    void atualizarTotais();
    void postarPendente();
    void Acao_Marcacao(int modo); // 0 unmark, 1 mark, 2 invert

    QDateEdit *m_data;
    QComboBox *m_tipo, *m_plano, *m_planoJuros;
    QFrame *m_painelBanco;
    QGridLayout *m_campos, *m_banco;
    bool m_postando = false;

private:
    QString m_textoTotais;
    bool m_recalculoComAtencao;
};
