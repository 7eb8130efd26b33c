#pragma once

#include "core/FormBase.h"

class QCheckBox;
class QDateEdit;
class QPlainTextEdit;
class RadioGroup;

// "Cheque Cliente": the customers' cheques the company holds, from their registration until
// they leave its hands. The cheque page types and checks a cheque; "Repasse do Cheque"
// records it passed on to somebody else; "Cheque Devolvido" records its return by the bank,
// the payments the customer makes against it (into the cash book or a bank account), their
// reversal and the receipt of each.
class TfCadCheque_Externo : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadCheque_Externo(QWidget *owner = nullptr);

    // --- the cheque --------------------------------------------------------------------------
    QLineEdit *DBEditID, *edtCodigoBanco, *DBEditID_Cliente, *DBEditAgencia, *DBEditConta,
        *DBEditCorrentista, *DBEditCPF, *DBEditCNPJ, *DBEditNum_Cheque, *DBEditValorCheque,
        *DBEditNomialA, *DBEditAvalistaTerceiros, *DBEditNum_Nota, *DBEditDataAlt,
        *DBEditDtCadastro;
    QDateEdit *DBEditEmissao, *DBEditVencimento;
    QComboBox *dbl_ID_Banco, *dbl_id_Cliente, *dbl_Id_Vendedor;
    QPushButton *sbConsultaBanco, *sbConsultaCliente;
    RadioGroup *dbrgTipoPessoa;
    QPlainTextEdit *DBMemoObs;
    QGroupBox *gbInformacoes;
    QCheckBox *DBCheckDevolvido, *DBCheckRepassado, *DBCheckDepositado, *DBCheckAntecipado;
    QLabel *LOperacao, *LContaOperacao;

    // --- the search page ---------------------------------------------------------------------
    RadioGroup *rgTipoPesquisa, *rgDataPesquisa;
    QDateEdit *dtpInicio, *dtpFinal;
    QComboBox *cboxFiltroTipoPessoa, *cboxFiltroRepassado, *cboxFiltroDevolvido;

    // --- "Repasse do Cheque" -----------------------------------------------------------------
    QLabel *lblChequeRepasse;
    QPushButton *sbInserirRepasse, *sbAlterarRepasse, *sbExcluirRepasse, *sbCancelarRepasse,
        *sbSalvarRepasse;
    QWidget *painelDadosRepasse;
    QDateEdit *DBEditDataRepasse;
    QLineEdit *DBEditNomeRepasse, *DBEditMotivoRepasse;

    // --- "Cheque Devolvido" ------------------------------------------------------------------
    QWidget *tshDevolvido;
    QLabel *lblChequeDevolvido;
    QPushButton *sbInserirDevolvido, *sbAlterarDevolvido, *sbExcluirDevolvido,
        *sbPagarChequeDevolvido, *sbEstornarPagamento, *sbImprimirRecibo;
    QLineEdit *DBEditDataDevolvido, *DBEditTotalPago, *DBEditDataQuitacao, *DBEditDtUltPagto,
        *DBEditTotalMulta, *DBEditTotalJuros, *DBEditTotalDesconto, *DBEditQtdPagtos,
        *DBEditSaldo;
    QCheckBox *DBCheckQuitado;
    DataGrid *GridPagamentos;

    // While a cheque is being inserted: choosing a customer also fills the holder.
    bool bInserindo = false;

public slots:
    void FormShow() override;
    void FormClose() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_cancelarExecute() override;
    void ac_excluirExecute() override;
    void ac_visualizarExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void bbLocalizarClick() override;
    // The sheet of the cheque shown (data page) or the simple list of the search (search page).
    void ac_imprimirExecute() override;

    void rgTipoPesquisaClick();
    void tshCadastroExtraShow();
    void tshHistorioShow();
    void tshDevolvidoShow();
    void dbl_ID_BancoExit();
    void edtCodigoBancoKeyPress();
    void sbConsultaBancoClick();
    void sbConsultaClienteClick();
    void DBEditID_ClienteKeyPress();
    void dbl_id_ClienteClick();
    void dbrgTipoPessoaExit();
    void DBEditCPFExit();
    void DBEditCNPJExit();
    void InformacoesOperacao();

    void Controla_Botoes_Repasse(bool editando);
    bool Status_ChequeRepassado();
    void sbInserirRepasseClick();
    void sbAlterarRepasseClick();
    void sbCancelarRepasseClick();
    void sbSalvarRepasseClick();
    void sbExcluirRepasseClick();

    void Controla_Botoes_Devolvido();
    void sbInserirDevolvidoClick();
    void sbAlterarDevolvidoClick();
    void sbExcluirDevolvidoClick();
    void sbPagarChequeDevolvidoClick();
    void sbEstornarPagamentoClick();
    void sbImprimirReciboClick();

private:
    // The search's condition, its columns prefixed ("CHEX." for the cheque query).
    QString condicaoCheques(const QString &prefixo, QString *ordem);
    void construirConsulta();
    void construirCheque();
    void construirRepasse();
    void construirDevolvido();
    void Botoes_EstiloCadastro();
    void Botoes_SomenteNavegador();
    void aposNavegar();
    void mostrarTodasAbas(bool todas);
    void bancoSegueCheque();
    void mostrarValor();
    void clienteEscolhido(int id);
    void lerDevolvido();
    void marcarCheque(const char *campo, const QString &valor);
    bool documentoValido(QLineEdit *edit, bool cpf);
    bool duplicado(const QString &campo, QLineEdit *edit);
    int idCheque() const;
    double saldoDevolvido() const;
};
