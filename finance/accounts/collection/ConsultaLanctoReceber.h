#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <memory>

class DataGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class TTucaBoleto;
class TTucaBoletoFCFortes;

// "Consulta de Lançamentos a Receber": the company's open receivables due in a period, ticked
// by the user and handed to one bank account as boletos: each ticked receivable gets the
// account and a nosso número, the remittance file is written and the boletos are printed.
class TfConsultaLanctoReceber : public QDialog
{
    Q_OBJECT
public:
    explicit TfConsultaLanctoReceber(QWidget *owner = nullptr);
    ~TfConsultaLanctoReceber() override;

    QComboBox *cboxAtivo, *comboTipoDoc;
    QDateEdit *dtIni, *dtFim;
    QRadioButton *rbGerouBoleto, *rbNaoGerouBoleto;
    QPushButton *bbLocalizar, *bbSair, *sbMarcar, *sbDesmarcar, *sbInverter, *btnAdicionarVencto;
    QCheckBox *chkAgrupar;
    DataGrid *Grid;
    QLabel *lblTotal, *lblTotalSelecionado, *lblTotalSelect, *lblValorTotalSelecionado;

    QString sNomeCli;
    QList<int> ListarCampoCliente, ListarCampo;

    TTucaBoleto &TucaBoleto() { return *m_boleto; }
    TTucaBoletoFCFortes &TucaBoletoFortes() { return *m_impressora; }

public slots:
    void FormShow();
    void bbLocalizarClick();
    void CalculaTotais();
    void GridCellClick();
    void sbMarcarClick();
    void sbDesmarcarClick();
    void sbInverterClick();
    void btnDefinirBancoClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString condicaoSituacao() const;
    QString condicaoTipoDoc() const;
    void carregar(const QString &condicao);
    void alternarLinha();
    void gerarRemessa();

    std::unique_ptr<TTucaBoleto> m_boleto;
    std::unique_ptr<TTucaBoletoFCFortes> m_impressora;
};
