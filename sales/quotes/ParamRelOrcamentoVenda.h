#pragma once

#include "core/FormBaseParamRelatorio.h"

#include <memory>

class ClientDataSet;
class QComboBox;
class QLineEdit;
class RadioGroup;
class ReportSelectors;

// "Parâmetros Relatório - Orçamento de Venda": one of the quote reports of a period, filtered by
// customer, seller, quote status and, for the sector reports, product, sector and sub-sector.
class TfParamRelOrcamentoVenda : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    explicit TfParamRelOrcamentoVenda(QWidget *owner = nullptr);
    ~TfParamRelOrcamentoVenda() override;

    RadioGroup *rgModeloRelatorio;
    QLineEdit *edtCodigoCliente, *edtCodigoVendedor, *edtCodigoProduto, *edtCodigoSetor,
        *edtCodigoSubSetor;
    QLabel *lblCliente, *lblVendedor, *lblProduto, *lblSetor, *lblSubSetor;
    QPushButton *bbLocalizaCliente, *bbLocalizaVendedor, *bbLocalizaProduto, *bbLocalizarSetor;
    // "( * ) Para Todos" of customer, seller, product, sector (with its sub-sector) and sub-sector.
    QLabel *LabelCliente, *Label4, *LabelProduto, *LabelSetor, *LabelSubSetor;
    QComboBox *cboxFiltro;

    // The report's condition (company, filters, status): every code goes in as a number.
    QString CondicaoW() const;
    // The payment block's condition: customer and seller only.
    QString CondicaoW2() const;
    // "Período de : ..." with the status and the filters chosen.
    QString LegendaPeriodo() const;
    // Runs the chosen position's query; its result set.
    ClientDataSet *GerarConsultaSQL();
    // The sums of TOTALBRUTO, DESCONTO, ACRESCIMO, TOTALLIQUIDO and TROCO over every row; the
    // cursor goes back to the first row.
    static void SomarTotaisVendasDataSet(ClientDataSet *oDataSet, double &dBruto, double &dDesconto,
                                         double &dAcrescimo, double &dLiquido, double &dTroco);

public slots:
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
    void rgModeloRelatorioClick();
    void bbLocalizaClienteClick();
    void bbLocalizaVendedorClick();
    void bbLocalizaProdutoClick();
    void bbLocalizarSetorClick();
    void LabelClienteClick();
    void Label4Click();

private:
    static QString codigo(const QLineEdit *edit);
    std::unique_ptr<ReportSelectors> m_seletores; // product, sector and sub-sector
};
