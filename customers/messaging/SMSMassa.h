/*
 * Declares a dialog with two parallel sides, customers and suppliers: each has its own tab, phone
 * check boxes, select and send buttons and grid. The private selecionar and enviar take a bool
 * that tells which side they work for, so a change in either touches both sides. The account
 * fields, the message, the schedule and the one dataset, cdsSMS, are declared once for the whole
 * dialog.
 */
#pragma once

#include <QDialog>

class ClientDataSet;
class DataGrid;
class FiltrosClienteMassa;
// Declared as a struct, as its definition must be too; the members below are pointers, so this
// header needs no more of it.
struct ComboComIds;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTimeEdit;

// "Envio de SMS em massa.": picks the mobile numbers of customers or suppliers, lets the user
// tick them, and sends one message to the ticked ones now or at a scheduled moment, logging
// each message.
class TfSMSMassa : public QDialog
{
    Q_OBJECT
public:
    explicit TfSMSMassa(QWidget *owner = nullptr);
    ~TfSMSMassa() override;

    QTabWidget *PageControl;
    QWidget *tsDadosEmail, *tsCliente, *tsFornecedor;
    QComboBox *cbEmpresaPadrao;
    QLineEdit *edtUsuario, *edtSenha, *edtSaldo;
    QPushButton *btnAtualizaSaldo;
    QPlainTextEdit *mmMensagem;
    QLabel *lblQtdCaracter;
    QCheckBox *chkAgendar;
    QDateEdit *dtpData;
    QTimeEdit *dtpHora;
    FiltrosClienteMassa *filtrosCliente;
    QCheckBox *chkCelular1Cli, *chkCelular2Cli, *chkCelular1Forn, *chkCelular2Forn;
    QPushButton *btnSelecionarClientes, *btnEnviarCliente;
    QLineEdit *edtCodFornecedor;
    QLabel *lblNomeFornecedor;
    QPushButton *btnLocalizaFornecedor, *lblTodosFornecedor;
    QComboBox *cbMunicipioFornec, *cbTipoFornecedor;
    QPushButton *btnSelecionarFornecedores, *btnEnviarFornecedor;
    DataGrid *GridClientes, *GridFornecedores;
    QPushButton *btnExportacao, *btnFechar;
    QMenu *pmExportacao;
    QStatusBar *StatusBar;
    ClientDataSet *cdsSMS;

public slots:
    void FormShow();
    void btnSelecionarClientesClick();
    void btnSelecionarFornecedoresClick();
    void btnEnviarClienteClick();
    void btnEnviarFornecedorClick();
    void btnAtualizaSaldoClick();
    void btnLocalizaClienteClick();
    void btnLocalizaFornecedorClick();
    void cbEmpresaPadraoChange();
    void GridCellClick(int row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // One row stands for one phone number, not one person: somebody with two numbers needs two
    // calls with the same id.
    void adicionarLinha(const QString &celular, const QString &nome, int id);
    void selecionar(bool clientes);
    void enviar(bool clientes);
    void mostrarMensagemContador();
    ComboComIds *m_municipioFornec, *m_tipoFornecedor;
    QList<int> m_empresasSms;
    // Starts at 0 with each new dialog.
    int m_proximoId = 0;
    bool m_mostrado = false;
};
