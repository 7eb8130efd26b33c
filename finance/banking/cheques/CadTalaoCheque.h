#pragma once

#include "core/FormBase.h"

class DecimalEdit;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// "Talão de Cheque": the cheque books of the company's bank accounts and, on "Emissão de
// Cheque", the own cheques written from the current book: entry, edit, status, deletion,
// copies, printing and the book's report.
class TfCadTalaoCheque : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadTalaoCheque(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditNumInicio, *DBEditNumFim;
    QDateEdit *DBDateRecebido, *DBDateDesbloqueio;
    QComboBox *DBLcboxContaBancaria;
    QLineEdit *DBEditAssinadoPor;
    QLabel *lblDadosConta;

    QLabel *lblCabecalhoTalao;
    QPushButton *sbInserir, *sbAlterar, *sbExcluir, *sbStatus, *sbCopiaCheque, *sbImpressaoCheque;
    QLineEdit *edtObs;
    QDateEdit *dtpInicio, *dtpFinal;
    DecimalEdit *edtValor;
    QPushButton *sbFiltraCheques;
    DataGrid *GridCheques;
    QLabel *LQtdEmitidos, *LTotalEmitidos;
    QPushButton *sbVendasCliente;

    // The report order chosen by the cheque grid's titles.
    QString sOrdemRelatorio = QStringLiteral(" Order By 5");

    int idTalao() const;

public slots:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_cancelarExecute() override;
    void pagCadastroShow() override;
    void ac_imprimirExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void tshCadastroExtraShow();
    void tshHistorioShow();
    void DBLcboxContaBancariaClick();
    void sbFiltraChequesClick();
    void AtualizaValoresChequeEmitidos();
    void sbInserirClick();
    void sbAlterarClick();
    void sbExcluirClick();
    void sbStatusClick();
    void sbCopiaChequeClick();
    void sbImpressaoChequeClick();
    void sbVendasClienteClick();
    void GridChequesTitleClick(Field *field, int column);

private:
    void lerCheques();
    void mostrarDadosConta();
    void aposNavegar();
    void localizarCheque(int id);
    void aplicarPerfil();
};
