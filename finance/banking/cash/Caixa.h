#pragma once

#include "core/FormBase.h"

#include <QDate>
#include <QHash>
#include <QVector>

class QCheckBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;

// The daily cash book: a user opens the cash of the day with the final balance of his latest
// cash, counts the drawer, records credits and debits by hand, closes the cash (which carries
// its drawer into the opening balances of his later cashes) and, with the master password,
// reopens or deletes it. Auditors may list other users' cashes.
class TfCaixa : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCaixa(QWidget *owner = nullptr);

    // The figures of a cash, from its opening balance, drawer counts and movement sums.
    struct Totais
    {
        double gaveta = 0;     // coins + notes + cheques on sight
        double diferenca = 0;  // (drawer + debits) - (opening balance + credits)
        double saldoFinal = 0; // what is left in the drawer
    };
    static Totais calcularTotais(double saldoInicial, double moeda, double dinheiro, double cheque,
                                 double creditos, double debitos);

    double dValorVendaCaixaGlobal = 0;
    double dValorContaAReceberCaixaGlobal = 0;
    QVector<int> ListarCampoUsuario;

    // --- search page ------------------------------------------------------------------------
    QDateEdit *dtpInicio, *dtpFinal;
    QComboBox *cboxFiltro;
    QLabel *lblFiltroUsuario;
    QComboBox *cboxFiltroUsuario;
    QCheckBox *chkboxMostrarTodosCaixasUsuarios;
    QLabel *LQtdCaixa;
    QPushButton *sbRelCaixaPeriodo;

    // --- "Caixa Diário" ---------------------------------------------------------------------
    QLineEdit *DBEditFechado, *DBEditID, *DBEditUsuario, *EditDataCaixa, *DBEditHoraAbertura,
        *DBEditHoraFechamento, *DBEditSaldoInicial, *DBEditMoeda, *DBEditDinheiro,
        *DBEditChequeAVista;
    QLineEdit *editSomaGaveta, *editReposicaoCaixa, *editSangriaCaixa, *editDiferencaCaixa,
        *editSaldoFinal, *editFaturamentoDinheiro;
    QPlainTextEdit *DBMemoObservacao;
    QPushButton *sbRecalcular;
    DataGrid *GridPagamentosVenda, *GridPagamentosContasReceber, *GridPagamentosContasPagar;
    QLabel *LTotalVenda, *LTotalContasReceber, *LTotalContasPagar;

    // --- "Movimentação" ---------------------------------------------------------------------
    QLabel *LCaixaDia;
    QPushButton *sbInserirCredito, *sbInserirDebito, *sbAlterarLancamento, *sbExluirLancamento;
    QComboBox *cboxFiltroCaixaExtrato;
    QPushButton *sbFiltrar;
    DataGrid *GridMov;
    QLabel *LQtdMovimento, *LTotalCreditos, *LTotalDebitos;
    QPushButton *sbRelMovimentoCaixa;

    // --- "Conciliação Caixa + Banco", statistics, additional values -----------------------
    QWidget *tshConciliacao, *tbsRecebiveis, *TabSheet1;
    DataGrid *GridConciliacao;
    QLabel *LTotalSaldoBancario, *LTotalSaldoCaixa, *LTotalGeral;
    QPushButton *sbRelConciliacao;
    QLabel *LCaixaDiaAdic;
    DataGrid *GridValoresAdic;

    QAction *ac_pad_fecharcaixa, *ac_pad_reabrircaixa;

    // The computed figures as they stand on screen.
    double valorEdit(const QLineEdit *edit) const;

public slots:
    void FormShow() override;
    void bbLocalizarClick() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_cancelarExecute() override;
    void ac_excluirExecute() override;
    void ac_visualizarExecute() override;
    void ac_imprimirExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void sbFiltraIDClick() override;
    void ac_pad_fecharcaixaExecute();
    void ac_pad_reabrircaixaExecute();
    void chkboxMostrarTodosCaixasUsuariosClick();
    void AtualizaInfoTelaCadastro();
    void Selecionar_Dados_Navegar(const QDate &data);
    void Selecionar_Dados_Caixa_Movimento(int idCaixa);
    void TotalizarSomarCAIXA();
    void AtualizarValoresMovimento();
    void SalvarMovimentacao();
    void DBEditMoedaExit();
    void EditDataCaixaExit();
    void sbRecalcularClick();
    void tshCadastroExtraShow();
    void tshHistorioShow();
    void tshConciliacaoShow();
    void tbsRecebiveisShow();
    void TabSheet1Show();
    void Conciliar_Banco_Caixa();
    void sbInserirCreditoClick();
    void sbInserirDebitoClick();
    void sbAlterarLancamentoClick();
    void sbExluirLancamentoClick();
    void sbRelCaixaPeriodoClick();
    void sbRelMovimentoCaixaClick();
    void sbRelConciliacaoClick();

private:
    int empresa() const;
    bool temCaixa() const;
    bool caixaFechado() const;
    int idCaixa() const;
    void semCaixaAborta() const;
    void recusaCaixaFechado() const;
    // Toolbar of the registry (true) or navigation only (false).
    void barraRegistro(bool registro);
    void mostraAbasMovimento(bool visivel);
    void SomarMovimentoGaveta();
    void CalcularDiferenca();
    void CalcularSaldoFinal();
    void AtualizaSaldoDiaGeral();
    void copiaTotaisParaCaixa();
    // The figures the closing would store, as the screen shows them, for the reports of a cash
    // still open (empty for a closed cash, whose row holds them).
    QHash<QString, double> figurasDoDia() const;
    void selecionarRecebimentos(const QDate &data, int usuario);
    double faturamentoDinheiro(const QDate &data, int usuario);
    void figurasDosDiasAbertos();
    void abrirMovimento(bool inserir, bool credito);
    void abrePlanoContas();
    void RefazerSaldosPosteriores();
    void setValorEdit(QLineEdit *edit, double valor);
    bool m_trocandoAba = false;
};
