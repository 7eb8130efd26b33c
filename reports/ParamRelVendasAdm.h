#pragma once

#include "core/FormBaseParamRelatorio.h"
#include "products/stock/ReportSelectors.h"

#include <memory>

class ClientDataSet;
class FiltroMarkup;
class QCheckBox;
class DecimalEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;

// "Parâmetros Relatório - Análise de Compras "Adminstrativo"": what the buyer needs to know of
// the products in a period — the most sold, sold against bought (turnover), the ABC curve of
// sales, the profit of what was sold, the open purchase-order items and the romaneio's entries
// and exits — filtered by customer, seller, product, sector, sub-sector and mark-up, previewed
// or shown in the export grid. Sales count only when closed (validated).
class TfParamRelVendasAdm : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    explicit TfParamRelVendasAdm(QWidget *owner = nullptr);
    ~TfParamRelVendasAdm() override;

    RadioGroup *rgModeloRelatorio;
    RadioGroup *rgOrdem;
    QLabel *LCliente, *LVendedor, *LFornecedor;
    QLineEdit *edtCodigoCliente, *edtCodigoVendedor;
    QLabel *LClienteDescricao, *LVendedorDescricao, *LabelCliente, *LabelVendedor;
    QPushButton *bbLocalizaCliente, *bbLocalizaVendedor;
    // Product, sector, sub-sector and the hidden supplier.
    std::unique_ptr<ReportSelectors> seletores;
    QLineEdit *edtCodigoProduto, *edtCodigoSetor, *edtCodigoSubSetor, *edtCodigoFornecedor;
    QLabel *LProdutoDescricao, *LSetorDescricao, *LSubSetorDescricao, *LFornecedorDescricao;
    QLabel *Label5;
    QLabel *Label1, *Label2; // the period's captions
    std::unique_ptr<FiltroMarkup> filtroMarkup;
    QCheckBox *cboxMarkup, *cboxMarkupTiraDoRel;
    DecimalEdit *edtMarkupInicio, *edtMarkupFim;

    // The condition every sales model shares (CU, P, PE).
    QString CondicaoPrincipal() const;
    // The turnover's condition (P, PE) and the romaneio's (pr, p, pe, un).
    QString CondicaoGiro() const;
    QString CondicaoRomaneio() const;
    // Runs the chosen model's query (none for model 4).
    void GerarConsultaSQL();

public slots:
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
    void rgModeloRelatorioClick();
    void cboxMarkupClick();
    void bbLocalizaClienteClick();
    void bbLocalizaVendedorClick();
    void bbLocalizaProdutoClick();
    void bbLocalizarSetorClick();
    void bbLocalizaFornecedorClick();

private:
    // The turnover run: both sides queried and merged in the order chosen, behind a message
    // window that follows the steps.
    void montarGiro();
    // The dataset the chosen model's query fills (none for model 4).
    ClientDataSet *dataSetDoModelo() const;
    void mostrarClienteVendedor(bool visivel);
};
