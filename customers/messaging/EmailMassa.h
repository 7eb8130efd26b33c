#pragma once

#include <QDialog>

class ClientDataSet;
class DataGrid;
class FiltrosClienteMassa;
class ListaAnexos;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;

// "Envio de e-mail's em massa.": one HTML message with attachments to many customers or
// suppliers, one SMTP send per address, through the workstation's e-mail account.
class TfEmailMassa : public QDialog
{
    Q_OBJECT
public:
    explicit TfEmailMassa(QWidget *owner = nullptr);

    QTabWidget *PageControl;
    QWidget *tsDadosEmail, *tsCliente, *tsFornecedor;
    QLineEdit *edtRemetente, *edtDestinatario, *edtAssunto;
    QPlainTextEdit *mmMensagem, *mmRodape;
    ListaAnexos *lbAnexos;
    QPushButton *btnAnexar;
    FiltrosClienteMassa *filtrosCliente;
    QCheckBox *chkEmail1Cli, *chkEmail2Cli, *chkEmail1Forn, *chkEmail2Forn;
    QPushButton *btnSelecionarCliente, *btnSelecionarFornecedor;
    QPushButton *btnEnviarCliente, *btnEnviarFornecedor;
    DataGrid *GridClientes, *GridFornecedores;
    QPushButton *btnExportacao, *btnFechar;
    QMenu *pmExportacao;
    QStatusBar *StatusBar;
    ClientDataSet *cdsEmails;

    // The message as it goes: the message lines, three blank breaks, the footer in red.
    QString corpoHtml() const;

public slots:
    void FormShow();
    void btnSelecionarClienteClick();
    void btnSelecionarFornecedorClick();
    void btnEnviarClick();
    void GridCellClick(int row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void selecionar(bool clientes);
    QString m_usuario, m_senha, m_servidor, m_porta, m_remetente;
    int m_proximoId = 0;
    bool m_mostrado = false;
};
