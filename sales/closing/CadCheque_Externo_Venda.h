#pragma once

#include "core/FormBaseLancamentos.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class ClientDataSet;
class SqlConnection;
class DataGrid;
class QComboBox;
class QLineEdit;
class QPushButton;

// A cheque typed in the cheque dialog, written by the closing of the sale (NUM_NOTA) or the
// service order (NUM_OS) it pays, in the closing's transaction.
struct ChequeRecebido
{
    int idEmpresa = 0, idCliente = 0, idUsuario = 0, idVendedor = 0, numNota = 0, numOS = 0,
        idBanco = 0;
    QString pfPj, agencia, conta, correntista, cpf, cnpj, numero, nominal, avalista;
    QDateTime emissao;
    QDate vencimento;
    double valor = 0;

    // The CHEQUE_EXTERNO row and its audit row, on the caller's transaction.
    void gravar(SqlConnection &conexao, int idUsuarioLog) const;
};

// "Cadastro de Cheques Cliente na Venda": the cheques that pay a sale or a service order, one
// at a time, typed after its payment and before the closing writes anything. Each save checks
// the cheque, keeps it and proposes the next one at an equal share of what is still to
// register; the dialog ends once the total is covered. The closing then writes the cheques
// together with everything else; leaving the dialog before writes none.
class TfCadCheque_Externo_Venda : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfCadCheque_Externo_Venda(QWidget *owner = nullptr);

    // Who the cheques of a closing belong to.
    struct Destino
    {
        int numNota = 0, numOS = 0;
        int idCliente = 0, idVendedor = 0, idUsuario = 0;
        QString nome, cpf, cnpj; // the customer's, the first holder proposed
    };
    // The cheques that pay the rows of `pagamentos` (a payment just taken, posted and not yet
    // written) whose type asks for the cheque's details: none asked when no row does; nullopt
    // when the user left the dialog before they covered those rows.
    static std::optional<QList<ChequeRecebido>> pedir(ClientDataSet *pagamentos, const Destino &destino,
                                                      QWidget *owner);
    // Said when the cheques of a payment were not typed: the payment is taken again.
    static QString semCheques();

    // The cheques kept so far, in the order typed.
    QList<ChequeRecebido> lancados;

    int iID_Cliente = 0, iID_Vendedor = 0, iID_Usuario = 0, iNum_Nota = 0;
    // The service order the cheques paid (stored in NUM_OS; 0 for a sale's cheques).
    int iNum_OS = 0;
    QString sNomeCorrentista, sCPF, sCNPJ;
    // Carried from one cheque to the next.
    int iID_Banco = 0;
    QString sAgencia, sConta, sNominalA, sAvalista;
    QDate dVencimento = QDate::currentDate();

    QLineEdit *editChequeQuantidade, *editValorTotalCheques, *editValorDivididoCheques,
        *editSaldoACadastrar, *EditNomeCliente, *edtCodigoBanco;
    QComboBox *dbrgTipoPessoa;
    QLineEdit *DBEditNum_Cheque, *DBEditAgencia, *DBEditConta, *DBEditCorrentista, *DBEditCPF,
        *DBEditCNPJ, *DBEditEmissao, *DBEditVencimento, *DBEditValor, *DBEditNominal,
        *DBEditAvalistaTerceiros;
    ClientDataSet *cdsCheques; // this sale's cheques registered here
    DataGrid *GridCheques;
    QPushButton *sbConsultaBanco;

    void Iniciar_Insert_DataSet();
    void CalcularDivCheques();
    double CalcularChequesCadastrados();
    bool CamposObrigatorios();
    void DBEditNum_ChequeExit();
    void edtCodigoBancoKeyPress();
    void sbConsultaBancoClick();

public slots:
    void FormShow() override;
    void bbGravarClick() override;

private:
    double numero(QLineEdit *e) const;
    // The cheque typed in the boxes.
    ChequeRecebido digitado() const;
    double m_saldo = 0;
};
