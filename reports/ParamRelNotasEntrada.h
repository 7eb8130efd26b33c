#pragma once

#include "core/FormBaseParamRelatorio.h"
#include "products/stock/ReportSelectors.h"

#include <QStringList>
#include <memory>

class ClientDataSet;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;

// "Parâmetros Relatório - Notas Fiscais de "Entrada"" (or "Saida"): the invoices of a period
// in one of eleven models (listings, item details, sector and sub-sector totals, NF-e control,
// triangular operations), filtered by product, sector, brand, supplier and status, previewed
// with their payment and CFOP summaries or shown in the export grid.
class TfParamRelNotasEntrada : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    // The invoices of the type the main window last chose ("Entrada" or "Saida").
    explicit TfParamRelNotasEntrada(QWidget *owner = nullptr);
    TfParamRelNotasEntrada(QWidget *owner, const QString &tipoNotaFiscal);
    ~TfParamRelNotasEntrada() override;

    QString vTipoNotaFiscalEouS;

    RadioGroup *rgModeloRelatorio;
    std::unique_ptr<ReportSelectors> Seletores;
    QLineEdit *edtCodigoProduto, *edtCodigoSetor, *edtCodigoSubSetor, *edtCodigoMarca, *edtCodFornecedor;
    QLabel *LProdutoDescricao, *LSetorDescricao, *LSubSetorDescricao, *LMarcaDescricao, *LFornecDescricao;
    QLabel *LabelProduto, *LabelSetor, *LabelSubSetor, *LabelMarca, *LabelFornec;
    QPushButton *bbLocalizaProduto, *bbLocalizarSetor, *bbLocalizaMarca, *edtConsFornec;
    QComboBox *cboxFiltro;

    // The condition of the last query run.
    QString CondicaoSQL;

    // The four sums of an invoice listing (DMClient.cdsNotaFiscalRel): products, discounts of
    // the items, surcharges with taxes, freight and insurance, and invoice totals.
    struct Totais
    {
        double produtos = 0, descontos = 0, acrescimos = 0, notas = 0;
    };
    static Totais TotalizarNotas(ClientDataSet *oDataSet);

public slots:
    void FormCreate();
    void FormShow() override;
    void rgModeloRelatorioClick();
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
    void bbLocalizaProdutoClick();
    void bbLocalizarSetorClick();
    void bbLocalizaMarcaClick();
    void edtConsFornecClick();

private:
    // Builds the condition and runs the chosen model's query.
    void GerarConsultaSQL();
    // The product, sector and brand searches serve the models that read items.
    void Habilitar_Filtros();
    // The dataset the chosen model prints.
    ClientDataSet *dataSetDoModelo() const;
    QString letraOperacao() const;
    // The status and company condition of the summaries and totals, on NF.
    QString condicaoResumos() const;
    // The payment and CFOP summary lines (descriptions, amounts) of the period.
    QPair<QStringList, QStringList> resumoPagamentosCFOP(const QString &condicaoPagamentos) const;
};
