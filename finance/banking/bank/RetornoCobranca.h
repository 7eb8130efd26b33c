#pragma once

#include "finance/banking/bank/RetornoCobrancaBaixa.h"

#include <QDialog>
#include <memory>

class ClientDataSet;
class DataGrid;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TTucaBoleto;

// "Retorno de Cobrança": reads a bank's CNAB return file for one of the company's accounts,
// lists its titles, and settles the paid ones into the cash book, the account's statement and
// the receivables that the account's remittances issued them for.
class TfrmRetornoCobranca : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmRetornoCobranca(QWidget *owner = nullptr);
    ~TfrmRetornoCobranca() override;

    QLineEdit *AbrirArquivo;
    QToolButton *sbProcurar;
    QPushButton *btnLer, *bbSair, *btnProcessarRetorno;
    DataGrid *Grid;
    QLabel *lblTotalSelect, *lblValorTotalSelecionado, *lblAguarde;
    QProgressBar *Barra;
    ClientDataSet *cdsBoletos;

    TTucaBoleto &TucaBoleto() { return *m_boleto; }
    // The account the file was read for (0 before a reading).
    int idBancoConta() const { return m_idBancoConta; }

public slots:
    void FormShow();
    void sbProcurarClick();
    void btnLerClick();
    void btnProcessarRetornoClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void limparLeitura();
    void guardarHaver(const QList<RetornoCobrancaBaixa::Excedente> &excedentes);
    // Writes the run's whole list; the file's path, or empty when it could not be written.
    QString gravarLista(const QString &texto) const;

    std::unique_ptr<TTucaBoleto> m_boleto;
    int m_idBancoConta = 0;
    QString m_arquivo; // the path of the file read
    QString m_pasta;
};
