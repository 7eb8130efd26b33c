#pragma once

#include "core/FormBaseParamRelatorio.h"
#include "products/stock/ReportSelectors.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class RadioGroup;

// "Compras - Adm": what the current company bought in a period, per supplier and product,
// from its entry invoices.
class TfParamRelComprasAdm : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    explicit TfParamRelComprasAdm(QWidget *owner = nullptr);
    ~TfParamRelComprasAdm() override;

    std::unique_ptr<ReportSelectors> Seletores;
    RadioGroup *rgModeloRelatorio;
    QLineEdit *edtCodigoFornecedor, *edtCodigoProduto, *edtCodigoSetor, *edtCodigoSubSetor;
    QLabel *LFornecedorDescricao, *LProdutoDescricao, *LSetorDescricao, *LSubSetorDescricao;
    QComboBox *cboxFiltro;

    QString CondicaoSQL; // the condition of the last query run

public slots:
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
    void bbLocalizaFornecedorClick();
    void bbLocalizaProdutoClick();
    void bbLocalizarSetorClick();

private:
    void GerarConsultaSQL();
};
