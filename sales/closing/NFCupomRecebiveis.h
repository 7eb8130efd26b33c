#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class ClientDataSet;
class DataGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TfNFCupom;
class TTucaBoleto;
class TTucaBoletoFCFortes;
class TTucaTitulo;

// The sale screen's read-side tabs of what a closed sale left to collect: its instalments
// ("Contas à Receber"), where one is corrected, settled, ticked, handed to a bank in a
// remittance file or printed as a boleto, and the customer cheques taken in it ("Cheques
// Cadastrados na Venda"). Also the list page's period summary by payment type. The boleto
// component lives as long as the screen.
class NFCupomRecebiveis : public QObject
{
    Q_OBJECT
public:
    explicit NFCupomRecebiveis(TfNFCupom &form);
    ~NFCupomRecebiveis() override;

    // --- "Contas à Receber" ------------------------------------------------------------------
    DataGrid *GridReceber, *GridReceberPG;
    QToolButton *NavPrimeiro, *NavAnterior, *NavProximo, *NavUltimo;
    QGroupBox *gbAlterarLancamento;
    QDateEdit *DBDateEditVencimento;
    QLineEdit *DBEditNumDocumento, *DBEditValorParcela;
    QComboBox *DBLookupTipoDocumento;
    QPushButton *sbSalvarAlteacaoVencimentos, *sbPagarAReceber;
    QPushButton *sbMarcar, *sbDesmarcar, *sbInverter, *btnGerarRemessa, *sbImprimirBoleto;

    // --- "Cheques Cadastrados na Venda" ------------------------------------------------------
    DataGrid *GridCheques, *GridChequeDevolvidoPG;
    QGroupBox *gbChequeRepassado, *gbChequeDevolvido;
    QLineEdit *DBEditMotivo, *DBEditNomeRepasse, *DBEditDataRepasse;
    QLineEdit *DBEditDataDevolucao, *DBEditTotalPago, *DBEditDataQuitacao, *DBEditDtUltPagto,
        *DBEditTotalMulta, *DBEditTotalJuros, *DBEditTotalDesconto, *DBEditQtdPagtos,
        *edtSaldoAPagar;
    QCheckBox *DBCheckBoxQuitado;

    // --- list page and fiscal buttons --------------------------------------------------------
    QPushButton *sbRelResumoPeriodo;

    TTucaBoleto &TucaBoleto() { return *m_boleto; }
    TTucaBoletoFCFortes &TucaBoletoFC() { return *m_impressora; }

    // The instalments and the cheques of a sale of a customer (the list row or the record).
    void carregarContasReceber(int idCupom, int idCliente);
    void carregarCheques(int idCupom, int idCliente);

public slots:
    void tshHistorioShow();
    void tshChequeCadastradosShow();
    void sbSalvarAlteacaoVencimentosClick();
    void sbPagarAReceberClick();
    void sbMarcarClick();
    void sbDesmarcarClick();
    void sbInverterClick();
    void btnGerarRemessaClick();
    void sbImprimirBoletoClick();
    void sbRelResumoPeriodoClick();

private:
    enum class Marca { Todos, Nenhum, Inverter };
    void marcar(Marca marca);
    void construirReceber();
    void construirCheques();
    void carregarPagamentos();
    void carregarDetalhesCheque();
    void recarregarMantendoMarcas();
    // Bank and payee from the current bank account and the company; false when the bank has
    // no collection layout (the action is then abandoned).
    bool configurarBancoCedente();
    // One title per ticked instalment, numbered by numero (which gives each row its number).
    void criarTitulos(const std::function<QString(ClientDataSet &)> &numero,
                      const std::function<void(const QString &)> &progresso);
    void preencherTitulo(TTucaTitulo &titulo, ClientDataSet &receber, const QString &numero);

    TfNFCupom &m_form;
    // The sale and customer whose instalments the tab shows.
    int m_idCupom = 0;
    int m_idCliente = 0;
    std::unique_ptr<TTucaBoleto> m_boleto;
    std::unique_ptr<TTucaBoletoFCFortes> m_impressora;
};
