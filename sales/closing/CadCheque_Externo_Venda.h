#pragma once

#include "core/FormBaseLancamentos.h"

#include <QDate>
#include <QString>

class ClientDataSet;
class DataGrid;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Cadastro de Cheques Cliente na Venda": the cheques that paid a closed sale, one at a
// time. Each save writes a CHEQUE_EXTERNO row of the customer and the sale and proposes the
// next cheque at an equal share of what is still to register, until the total is covered.
class TfCadCheque_Externo_Venda : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfCadCheque_Externo_Venda(QWidget *owner = nullptr);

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
    double m_saldo = 0;
};
