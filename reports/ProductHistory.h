#pragma once

#include <QObject>
#include <functional>

class DataGrid;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// The product registry's history tabs of one product: its invoice items (entries, exits and
// exchanges), its sales, its exchanges, its seller consignment with totals and reports, and the
// cost apportionment of its entry invoices. Each tab queries when it is shown and on "Filtrar";
// they go on the product registry's extra page control (the consignment one is the control's
// history page) when the registry is made, through its productHistoryTabs(), and are told
// which product its data page shows.
class ProductHistory : public QObject
{
    Q_OBJECT
public:
    ProductHistory(QTabWidget *PaginaExtra, QWidget *tshHistorio, std::function<int()> produtoAtual,
                   QObject *parent = nullptr);

    // Runs before each tab's query (the registry zeroes its turnover fields there).
    std::function<void()> antesDeConsultar;

    QWidget *tbsUltimasCompras, *tabUltimasVendas, *tbsCupomTroca, *tshHistorio,
        *TabDetailPrCusto, *tbsMovimentoEstoque;

    // invoices
    QDateEdit *dtpNotaInicio, *dtpNotaFim;
    QComboBox *CboxTipoOperacao, *CboxStatusNF;
    QPushButton *sbFiltraNF, *sbRelatorioNotaFiscalItem;
    DataGrid *GridNotasFornecedor;
    QLabel *LQuantidadeEntrada, *LTotalValorEntrada, *LQuantidadeTrocas, *LTotalValorTrocas,
        *LQuantidadeSaida, *LTotalValorSaida;

    // sales
    QDateEdit *dtIniCupom, *dtFimCupom;
    QComboBox *cbStatusCupom;
    QLineEdit *edtCodVendCupom;
    QLabel *lblVendedorCupom, *lblTodosVendedorCupom;
    QPushButton *btnLocVendedorCupom, *sbFiltroCupomVenda, *sbRelCupomLista;
    DataGrid *GridVendasCupom;
    QLabel *LQuantidadeVendas, *LTotalValorVenda;

    // exchanges
    QDateEdit *dtpInicioTroca, *dtpFimTroca;
    QComboBox *cbStatusTroca;
    QPushButton *sbFiltroCupomtroca, *sbRelCupomTrocaLista;
    DataGrid *GridVendasTroca;
    QLabel *LQuantidadeCupomTrocas, *LTotalValorCupomTroca;

    // seller consignment
    QDateEdit *dtpInicio, *dtpFinal;
    QComboBox *cboxFiltroConsig, *cboxFiltroStatusConsig;
    QLineEdit *edtCodigoVendedor;
    QLabel *LVendedorDescricao, *lblTodosVendedor;
    QPushButton *bbLocalizaVendedor, *sbConsultarConsignado, *sbRelResumoPeriodo;
    DataGrid *JvDBUltimGrid1;
    QLabel *lblTotalPecas, *lblTotal, *lblTotalCusto, *lblTotalPecasSaldo, *lblTotalSaldo,
        *lblTotalSaldoCusto;
    QString sUltimoFiltroConsignado; // the last "Filtrar" condition, reused by the report

    // cost apportionment
    QDateEdit *dtiniPrCusto, *dtFimPrCusto;
    QPushButton *sbFiltarPrCusto;
    DataGrid *JvDBUltimGrid3;

    // Whether the consignment tab queries when shown (the registry's history flag).
    std::function<bool()> consultaAoMostrar = [] { return true; };

public slots:
    void tbsUltimasComprasShow();
    void sbFiltraNFClick();
    void sbRelatorioNotaFiscalItemClick();
    void tabUltimasVendasShow();
    void sbFiltroCupomVendaClick();
    void tbsCupomTrocaShow();
    void sbFiltroCupomtrocaClick();
    void sbRelCupomListaClick(bool troca);
    void tshHistorioShow();
    void sbConsultarConsignadoClick();
    void sbRelResumoPeriodoClick();
    void TabDetailPrCustoShow();
    void sbFiltarPrCustoClick();
    void SubTotalizaNotaFiscalItem();
    void SubTotalizaCupomAtual(bool troca);
    void TotalizarDadosPesquisaConsigVendedor();

private:
    QString statusCupom(QComboBox *combo) const;
    QString cfopDevolucao() const;
    void localizaVendedor(QLineEdit *codigo, QLabel *nome);
    std::function<int()> m_produto;
    QTabWidget *m_paginas;
};
