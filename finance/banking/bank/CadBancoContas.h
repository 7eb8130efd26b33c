#pragma once

#include "core/FormBase.h"

#include <QDate>

class DecimalEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;

// "Contas Bancárias": the company's bank accounts and, for the current account, its internal
// statement (filtered list, totals, credits, debits, edits and deletions through the statement
// entry dialog), its saved daily balances with their recalculation, the statement report and
// the exports.
class TfCadBancoContas : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadBancoContas(QWidget *owner = nullptr);

    // Account page.
    QLineEdit *DBEditID;
    QCheckBox *DBCheckBoxAtiva;
    RadioGroup *rgTipoConta;
    QComboBox *DBLookupBanco;
    QPushButton *sbConsultaBanco;
    QLineEdit *DBEditAgencia, *DBEditAgenciaDigito, *DBEditNumConta, *DBEditNumContaDigito,
        *DBEditCorrentista;
    QComboBox *DBLookupPlanoConta;
    QWidget *tshCobranca;
    QWidget *gbCobranca;
    QWidget *tsbSaldoDiario;

    // Statement page.
    QLabel *lblContaCabecalho;
    QLineEdit *edtPesquisaCheque;
    DecimalEdit *edtCredito;
    DecimalEdit *edtValor;
    QDateEdit *dtpInicio, *dtpFinal;
    QComboBox *cboxFiltroCredDeb;
    QPushButton *sbFiltrar;
    QPushButton *sbInserirCredito, *sbInserirDebito, *sbAlterar, *sbExcluir;
    DataGrid *GridMov;
    QLabel *LQtdLancamentos, *LTotalCreditos, *LTotalDebitos, *LSaldoFinal;
    QPushButton *sbExportar, *sbRelExtratoPeriodo;
    QMenu *PopupMenuExtrato;
    QAction *ExportarTXT1, *ExportarExcel1;

    // Daily-balance page.
    QLabel *lblContaCabecalhoSaldo;
    QDateEdit *dtpInicioSaldoDia, *dtpFinalSaldoDia;
    QPushButton *sbFiltrarSaldo, *sbRecalcularSaldos, *sbExportarExcel;
    DataGrid *GridSaldo;

    // The statement filter last built by "Filtrar" (re-used after every change).
    QString sFiltroMovimento;

    int idConta() const;
    // The text file of the listed statement rows: six fixed-width fields each followed by
    // ";", 160 characters a line, CR LF, plain ASCII.
    static QByteArray LinhasExtratoTXT(ClientDataSet *extrato);

public slots:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_cancelarExecute() override;
    void ac_visualizarExecute() override;
    void ac_excluirExecute() override;
    void ac_imprimirExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void tshCadastroExtraShow();
    void tshHistorioShow();
    void tsbSaldoDiarioShow();
    void sbConsultaBancoClick();
    bool ExecutaFiltroMovimento();
    void AtualizarValoresMovimento();
    void sbInserirCreditoClick();
    void sbInserirDebitoClick();
    void sbAlterarClick();
    void sbExcluirClick();
    void sbFiltrarSaldoClick();
    void sbRecalcularSaldosClick();
    void ExportarTXT1Click();
    void ExportarExcel1Click();
    void sbExportarExcelClick();
    void sbRelExtratoPeriodoClick();

private:
    void mostrarPaginasMovimento(bool mostrar);
    void atualizarCabecalho();
    void lerSaldosDiarios(bool avisar);
    void aposLancamento(int idLinha);
    bool abrirLancamento(bool inserir, bool credito);
    void aposNavegar();
    void janela(const QString &texto, const QString &modulo);
};
