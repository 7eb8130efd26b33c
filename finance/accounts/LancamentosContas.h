#pragma once

#include "core/FormBase.h"

#include <QDate>
#include <QFont>
#include <QVariantList>
#include <QVector>

class ClientDataSet;
class PaymentFields;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class RadioGroup;

// What the payables and the receivables screens share: the search page (due-date period or a
// field search, document-type and balance filters, four running totals and the batch and
// period-report buttons), the data page's entry box with its common fields, the payments grid
// with its totals, reversal and report buttons, the payment box (date, payment type and the
// payment fields), the quick filter by key, navigation and the recalculation action. Each
// screen names its own list, columns, labels and queries and adds what only it has.
class TfLancamentosContas : public TfFormBase
{
    Q_OBJECT
public:
    // A caption of the field search, the column it compares, the field of the listed rows
    // that shows it and its kind.
    struct CampoPesquisa
    {
        const char *nome;
        const char *coluna;
        const char *campo = "";
        SearchCondition::Kind tipo = SearchCondition::Kind::Text;
    };

    // A caption and the object name of a total label.
    struct Rotulo
    {
        QString titulo;
        const char *nome;
    };

    enum class Soma { Juros, Multa, Pago, Desconto };

    struct Config
    {
        ClientDataSet *consulta = nullptr;   // the entries' browse (the search list)
        ClientDataSet *pagamentos = nullptr; // the current entry's payments (the main dataset)
        QString alias;                       // the entry table's alias in the queries
        QString saldoSql;                    // the balance as the queries compute it
        QVector<CampoPesquisa> campos;
        QString rotuloPeriodo;
        Rotulo totalValor, totalPago;        // the search footer's second and third totals
        QString tituloLancamento;            // the data page's entry box
        Rotulo situacao;                     // the entry's open/paid text (caption unused)
        const char *nomeGradePagamentos = "";
        QStringList colunasPagamentos, titulosPagamentos;
        // The payments' totals in screen order, and the object name of their "Total Pago".
        QVector<Soma> ordemTotaisPagamentos;
        const char *nomeTotalPagoLanc = "";
    };

    TfLancamentosContas(const Config &config, QWidget *owner);

    // --- search page ------------------------------------------------------------------------
    RadioGroup *rgTipoPesquisa;
    QDateEdit *dtpInicio, *dtpFinal;
    QComboBox *cboxFiltro, *cboxFiltroSaldo;
    QVector<int> ListarCampoTipoDocumento; // document-type IDs parallel to cboxFiltro
    QLabel *LQtdLancamentos, *LTotalSaldo;
    QPushButton *sbBaixarEmLote, *sbRelResumoPeriodo;

    // --- data page --------------------------------------------------------------------------
    QLineEdit *DBEditID, *DBEditVencimento, *DBEditValor, *DBEditNumDocumento,
        *DBEditTipoDocumento, *DBEditParcela, *DBEditParcelaDe, *DBEditNumNota,
        *DBEditValorSaldo;
    QLabel *imgStatus;
    QLabel *LTotalJuros, *LTotalMulta, *LTotalDesconto;
    QPushButton *sbEstornarPagamento, *sbImprimirPagtosLancamento;
    // "  Dados para Pagamento : "
    QDateEdit *JvDBDateEditPagamento;
    QComboBox *dblTipoPagamento;
    PaymentFields *Pagamento;

    QAction *ac_recalculartotais;

    // The current entry's balance as the browse holds it.
    double saldoAtual() const;
    int idAtual() const;

public slots:
    void FormShow() override;
    void bbLocalizarClick() override;
    void ac_cancelarExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void sbFiltraIDClick() override;
    void edtFiltroIDKeyPress() override;
    void pagConsultaShow() override;
    void pagCadastroShow() override;
    void rgTipoPesquisaClick();
    void sbEstornarPagamentoClick();
    void VisualizarEditsPagamentos(bool mostrar);

    virtual void ac_recalculartotaisExecute() = 0;
    virtual void sbImprimirPagtosLancamentoClick() = 0;
    virtual void sbRelResumoPeriodoClick() = 0;
    virtual void sbBaixarEmLoteClick() = 0;

protected:
    ClientDataSet *consulta() const { return m_config.consulta; }
    ClientDataSet *pagamentos() const { return m_config.pagamentos; }
    int empresa() const;

    // The screen's queries: the period search, the field search (condition and its
    // parameters, the filters after it), the current entry's payments, a payment's reversal.
    virtual void pesquisarPeriodo(const QString &filtros) = 0;
    virtual void pesquisarCampos(const QString &condicao, const QVariantList &parametros) = 0;
    virtual void carregarPagamentos() = 0;
    virtual bool estornarPagamento(int idPagamento) = 0;
    // The search footer's totals written again.
    virtual void totalizar() = 0;
    // The data page filled from the current entry.
    virtual void atualizarTelaCadastro() = 0;
    // After the cursor moved: the data page follows it when it is shown.
    virtual void aposNavegar();

    // A balance as two decimals show it: 0,004 is paid.
    static bool emAberto(double saldo);
    // Sums the browse into the search footer's totals; a browse still being read is followed
    // as its rows come.
    void totalizarConsulta();
    // Sums the payments into the payments' totals and fills the amounts and the payment
    // fields' balance of the data page.
    void totalizarPagamentos();
    // "Vencimento em Aberto." in red or "Vencimento Pago." in green, with its icon; nothing for
    // an empty browse.
    void mostrarSituacao();
    void ajustaImprimir();
    // Reopens the browse as last searched and puts the cursor on the entry.
    void reabrirConsulta(int id);

    // A read-only field of the entry box bound (or not) to the browse.
    QLineEdit *somenteLeitura(const char *nome, const char *campo, int largura,
                              bool vincular = true);
    // A caption and a widget side by side in the entry box's grid.
    void par(int linha, int coluna, const QString &titulo, QWidget *w);
    // Two fields (a key and its name) on one line of the entry box's grid.
    void linhaChaveNome(int linha, const QString &titulo, QLineEdit *chave, QLineEdit *nome);

    Config m_config;
    QLabel *m_totalValor, *m_totalPago, *m_totalPagoLanc, *m_situacao;
    QGridLayout *rodapePesquisa;   // the search footer (its row 1 column 5 is the screen's)
    QGroupBox *gbLancamento;
    QGridLayout *gradeLancamento;  // rows 0-2 filled; the screen adds its own below
    QHBoxLayout *layoutSituacao;   // imgStatus and the open/paid text, for the screen to place
    QHBoxLayout *linhaTopo;        // entry box | payment box: a screen may insert between
    QGridLayout *camposPagamento;  // rows 0-1 filled: date and payment type
    DataGrid *gradePagamentos;
    QFont negrito;

private:
    void filtroRapido();
    void escreverTotais(int quantidade, double valor, double pago, double saldo);

    QList<QMetaObject::Connection> m_somando; // following a browse still being read
};
