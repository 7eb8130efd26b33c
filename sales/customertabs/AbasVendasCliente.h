#pragma once

// The customer registry's tabs of the counter: what the customer bought and exchanged, its
// service orders and its loyalty points. Each page is a widget of its own that the registry
// places in its tab; the registry calls mostrarCliente with the customer on its data page
// whenever the page comes to the front (the company is the session's). A customer id of 0 (none
// on the data page) shows nothing.

#include <QString>
#include <QWidget>

class ClientDataSet;
class DataGrid;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

// The six totals of a list of sales or service orders: all rows, and those not closed.
struct TotaisHistorico
{
    int quantidade = 0, quantidadeNaoFechados = 0;
    double bruto = 0, liquido = 0, brutoNaoFechados = 0, liquidoNaoFechados = 0;
};

// The labels of the six totals and the "Cliente : " header of a history page.
class PainelTotais
{
public:
    QLabel *lblCliente = nullptr;
    QLabel *LQuantidade = nullptr, *LTotalValorBruto = nullptr, *LTotalValorLiquido = nullptr;
    QLabel *LQuantidadeNaoFechados = nullptr, *LTotalValorBrutoNaoFechados = nullptr,
           *LTotalValorLiquidoNaoFechados = nullptr;
    void mostrar(const TotaisHistorico &t);
};

// What the sales and the exchanges pages share: both list salesData().cdsCupomRel, so whichever
// loaded last decides what both show, and both show the same totals.
class AbaHistoricoCupom : public QWidget
{
    Q_OBJECT
public:
    ~AbaHistoricoCupom() override;

    DataGrid *grid = nullptr;
    QDateEdit *inicio = nullptr, *fim = nullptr;
    PainelTotais totais;

    // Walks the listed sales into the six totals, shown on every sales and exchanges page.
    static TotaisHistorico CalcularRegistrosTelaVenda();
    // Opens the items of the sale under the grid's cursor (Enter: without checking for rows).
    void JvDBUltimGridVendasDblClick();
    void JvDBUltimGridVendasKeyPress();
    void ChamaItemCupom();

protected:
    AbaHistoricoCupom(const char *operacao, QWidget *parent);
    void carregar();
    // The payment summary of the customer's sales, previewed in the given layout.
    void relatorioResumido(bool trocas);

    int m_idCliente = 0;
    QString m_nomeCliente;

private:
    QString m_operacao;
};

// "Histórico Cupom de Venda"
class AbaHistoricoVendas : public AbaHistoricoCupom
{
    Q_OBJECT
public:
    explicit AbaHistoricoVendas(QWidget *parent = nullptr);
    void mostrarCliente(int idCliente);

    QDateEdit *dtpInicio, *dtpFinal;
    QPushButton *sbConsultarConsignado, *sbVendasCliente;
    DataGrid *JvDBUltimGridVendas;

public slots:
    void AtualizaVendasCliente();
    void sbConsultarConsignadoClick();
    void sbVendasClienteClick();
};

// "Histórico Trocas/Devoluções"
class AbaHistoricoTrocas : public AbaHistoricoCupom
{
    Q_OBJECT
public:
    explicit AbaHistoricoTrocas(QWidget *parent = nullptr);
    void mostrarCliente(int idCliente);

    QDateEdit *dtIniTrocas, *dtFimTrocas;
    QPushButton *sbFiltrarTrocas, *sbRelTrocas;
    DataGrid *JvDBUltimGridTrocas;

public slots:
    void AtualizaTrocasCliente();
    void sbFiltrarTrocasClick();
    void sbRelTrocasClick();
};

// "Histórico Ordem de Serviço"
class AbaHistoricoOS : public QWidget
{
    Q_OBJECT
public:
    explicit AbaHistoricoOS(QWidget *parent = nullptr);
    void mostrarCliente(int idCliente);

    DataGrid *JvDBUltimGrid7;
    QPushButton *spRelOSPeriodo;
    PainelTotais totais;

    TotaisHistorico CalcularRegistrosTelaOS();

public slots:
    void AtualizaOSCliente();
    void JvDBUltimGrid7DblClick();
    void JvDBUltimGrid7KeyPress();
    void ChamaItemOS();
    void spRelOSPeriodoClick();

private:
    int m_idCliente = 0;
};

// "Fidelidade"
class AbaFidelidade : public QWidget
{
    Q_OBJECT
public:
    explicit AbaFidelidade(QWidget *parent = nullptr);
    void mostrarCliente(int idCliente);

    QComboBox *dblFidelidade;
    QPushButton *spbFilrarFidelidade;
    DataGrid *GridFidelidade;
    QLabel *lblTotalCredito, *lblTotalDebito, *lblSaldoPontos;

public slots:
    void TabFidelidadeShow();
    void spbFilrarFidelidadeClick();

private:
    int m_idCliente = 0;
};

namespace AbasCliente {

// The "Cliente : " header line of a history page.
QLabel *montarCabecalhoCliente(QWidget *pagina, PainelTotais &p);
// The box of the six totals; the labels' names end with the suffix given.
QWidget *montarPainelTotais(QWidget *pagina, PainelTotais &p, const QString &sufixo,
                            const QString &titulo);
// The six totals of a sales or service-order list, walked from its first row.
TotaisHistorico somarHistorico(ClientDataSet *ds);

} // namespace AbasCliente
