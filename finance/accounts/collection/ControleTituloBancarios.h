#pragma once

#include "finance/accounts/collection/FormOperacaoBancaria.h"

#include <QDate>

class DecimalEdit;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;

// "Controle de Titulos Bancários": open receivables handed to a bank that pays them before
// their due dates and keeps interest. The search page lists the anticipations of a period
// with the gross and net the bank paid; "Antecipar Títulos" chooses and marks the titles of
// a new anticipation on one account and date; "Antecipação" shows one operation, corrects
// its gross and net, takes titles out of it and prints it.
class TfControleTituloBancarios : public TfFormOperacaoBancaria
{
    Q_OBJECT
public:
    explicit TfControleTituloBancarios(QWidget *owner = nullptr);

    // "Antecipar Títulos".
    QDateEdit *dtpAntecipacaoInicio, *dtpAntecipacaoFim, *dtpDataAntecipacao;
    RadioGroup *rgTipoDataAntecipacao;
    QLineEdit *edtCodigoCliente, *edtCodigoVendedor;
    QPushButton *bbLocalizaCliente, *bbLocalizaVendedor;
    QLabel *LClienteDescricao, *LVendedorDescricao;
    QComboBox *cboxTipoDeDocumento;
    QPushButton *sbFiltrarAntecipacao, *BtnCheck, *BtnUncheck, *BtnInvert;
    DataGrid *GridMarcarAntecipacao;
    QComboBox *dblContaAntecipacao;
    QLabel *LAgencia, *LBanco, *LCorrentista;
    DecimalEdit *edtTaxaJuros;
    QLabel *LTotalValorAntecipacao, *LQuantidadeAntecipacao, *LTotalMarcado, *LQtdMarcado,
        *LTotalDesmarcado, *LQtdDesmarcado;
    // "Antecipação".
    QLabel *LDataAntecipado;
    QPushButton *sbEstornarAntecipacao, *sbEstornarAntecipacaoTodos;
    DataGrid *GridAntecipado;
    QLabel *LVerBanco, *LVerAgencia, *LVerCorrentista, *LVerConta;
    QLabel *LQuantidadeAntecipada, *LTotalValorAntecipado, *lblTotalJuros;

public slots:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    // Nothing is deleted here: the operation is withdrawn, and this keeps the base's delete
    // from ever running on the list.
    void ac_excluirExecute() override {}
    void ac_visualizarExecute() override;
    void ac_cancelarExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
    void sbFiltrarAntecipacaoClick();
    void GridMarcarAntecipacaoCellClick(int linha);
    void MarcarDesmarcarTodos(bool marcar);
    void MarcarDesmarcarInverter();
    void sbEstornarAntecipacaoClick();
    void sbEstornarAntecipacaoTodosClick();
    void sbRelatorioControleClick() override;
    void MostrarOperacao(int idBancoConta, const QDate &data);
    void CalcularRegistrosTelaMarcacao();

private:
    void montarAntecipar();
    void montarAntecipacao();
    void carregarContas();
    void mostrarConta();
    void recarregarOperacoes() override;
    void mostrarMarcacao();
    void abrirOperacao(bool editar);
    bool confirmarTotais();
    void estornar(bool todos);
    void depoisDeGravar();

    double m_totalFiltro = 0, m_totalMarcado = 0, m_liquidoCalculado = 0, m_juros = 0;
    int m_quantidade = 0, m_qtdMarcado = 0;
    int m_idBancoConta = 0;
    QDate m_data;
};
