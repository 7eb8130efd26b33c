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

// "Controle de Cheques": customer cheques in hand leave in batches, deposited into one of
// the company's accounts or anticipated at a bank on a date. The search page lists the
// operations of a period with the gross and net the bank paid; the "Depósito" and
// "Antecipação" tabs choose and mark the cheques of a new operation; the "Depositado" and
// "Antecipado" tabs show one operation, correct its gross and net, take cheques out of it
// and print it.
class TfControleChequeExterno : public TfFormOperacaoBancaria
{
    Q_OBJECT
public:
    explicit TfControleChequeExterno(QWidget *owner = nullptr);

    // The controls of one of the two tabs on which a new operation is made.
    struct AbaNova
    {
        QDateEdit *inicio, *fim;
        RadioGroup *tipoData;
        QLineEdit *codigoCliente, *codigoVendedor, *numCheque;
        QPushButton *localizaCliente, *localizaVendedor, *filtrar, *marcar, *desmarcar, *inverter;
        QLabel *nomeCliente, *nomeVendedor, *todosCliente, *todosVendedor;
        QComboBox *conta;
        QLabel *agencia, *banco, *correntista;
        QDateEdit *data;
        QLabel *totalMarcado, *qtdMarcado, *totalDesmarcado, *qtdDesmarcado, *quantidade,
            *totalFiltro;
        DataGrid *grid;
    };
    // The controls of one of the two tabs that show an operation.
    struct AbaVer
    {
        QLabel *data;
        QPushButton *estornar, *estornarTodos;
        QLabel *agencia, *banco, *correntista, *conta;
        QLabel *quantidade, *total;
        DataGrid *grid;
    };

    // Search page.
    QComboBox *CboxTipoOperacao;
    // Data page.
    QWidget *tbsVerDepositado, *tbsVerAntecipado;
    AbaNova Deposito, Antecipacao;
    DecimalEdit *edtTaxaJuros;
    AbaVer Depositado, Antecipado;
    QLabel *lblTotalJuros;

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
    void sbFiltrarClick(bool antecipacao);
    void GridCellClick(bool antecipacao, int linha);
    void MarcarDesmarcarTodos(bool marcar);
    void MarcarDesmarcarInverter();
    void sbEstornarClick(bool antecipado);
    void sbEstornarTodosClick(bool antecipado);
    void sbRelatorioControleClick() override;
    // Shows the cheques of one operation ("Depositado" or "Antecipado") on its tab.
    void MostrarOperacao(const QString &tipo, int idBancoConta, const QDate &data,
                         bool semDevolvidos = false);
    void CalcularRegistrosTelaMarcacao();

private:
    void montarConsulta();
    void montarAbaNova(AbaNova &aba, QWidget *pagina, bool antecipacao);
    void montarAbaVer(AbaVer &aba, QWidget *pagina, bool antecipado);
    void carregarContas();
    void mostrarConta(const AbaNova &aba);
    void carregarVazio();
    void recarregarOperacoes() override;
    void mostrarMarcacao();
    void abrirOperacao(bool editar);
    // Takes back a new operation whose gross/net dialog was cancelled: its rows go and its
    // cheques are in hand again. The error's text, or empty.
    QString desfazerNovaOperacao(bool antecipacao, const QList<std::pair<int, int>> &cheques, int conta,
                                 const QDate &dia);
    void gravarNovaOperacao(bool antecipacao);
    bool confirmarTotais(bool antecipado, int idPlanoConta);
    void estornarItens(bool antecipado, bool todos);

    double m_totalFiltro = 0, m_totalMarcado = 0, m_liquidoCalculado = 0, m_juros = 0;
    int m_quantidade = 0, m_qtdMarcado = 0;
    bool m_novaOperacao = false;
    // The operation open on a view tab.
    QString m_tipo;
    int m_idBancoConta = 0;
    QDate m_data;
    bool m_semDevolvidos = false;
};
