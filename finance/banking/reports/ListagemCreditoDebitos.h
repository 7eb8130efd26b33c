#pragma once

#include "core/FormBaseDialogo.h"

class DataGrid;
class PieChart;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;

// "Listagem Créditos Débitos": for a period of its own, the sales by day and payment type,
// the payables paid, the realised figures by chart account and supplier type against the
// same period a year earlier, the cash-drawer and bank results, and a pie of the sales by
// payment type.
class TfrmListagemCreditoDebitos : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    explicit TfrmListagemCreditoDebitos(QWidget *owner = nullptr);

    QDateEdit *dtInicio, *dtFim;
    QPushButton *spbFiltar;
    QTabWidget *PageControl, *PageControlSaidas;
    QWidget *tsEntradas, *tsSaidas, *tsDetalhado, *tsAgrupado, *tsResumo, *tsGraficos;
    DataGrid *grdCuponsAgrupadosDia, *grdResumoCuponsDia, *grdResumoCupomPagtos,
        *grdLanctoPagarPeriodo, *grdLanctoPagarAgrupado, *grdAgrupadoPlanoConta,
        *grdAgrupadoTipoFornec, *grdSomaGavetaCredDeb, *grdGerarCobCredDeb;
    QLabel *lblTotalPeriodo, *lblTotalSaidas;
    QLabel *lblSomaCred, *lblSomaDeb, *lblSomaResultado;
    QLabel *lblGerarCobCred, *lblGerarCobDev, *lblGerarCobResult;
    QLabel *lblSaldoSoma, *lblSaldoBanco, *lblAnterior, *lblResultado;
    PieChart *chartEntradas;

    // Entries and exits of a result block: positive totals enter, the others (negated) leave.
    struct Resultado
    {
        double entradas = 0, saidas = 0;
        double saldo() const { return entradas - saidas; }
    };
    static Resultado somarCredDeb(const class ClientDataSet *ds);

public slots:
    void spbFiltarClick();
    void ListarDados();

protected:
    void showEvent(QShowEvent *event) override;
};
