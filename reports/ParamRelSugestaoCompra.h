#pragma once

#include "core/FormBaseParamRelatorio.h"
#include "products/stock/ReportSelectors.h"

#include <memory>

class DecimalEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class RadioGroup;

// "Relatório de Sugestão de Compra": how much of each product of the current company to buy
// to bring its stock back to the minimum, plus an add-on, on the general or the local stock.
class TfParamRelSusgestaoCompra : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    explicit TfParamRelSusgestaoCompra(QWidget *owner = nullptr);
    ~TfParamRelSusgestaoCompra() override;

    std::unique_ptr<ReportSelectors> Seletores;
    QLineEdit *edtCodigoProduto, *edtCodigoSetor, *edtCodigoSubSetor;
    QLabel *LProdutoDescricao, *LSetorDescricao, *LSubSetorDescricao;
    RadioGroup *rgTipoRel;
    DecimalEdit *editValorAcres;
    QCheckBox *cboxMostrarAcimaMinimo;
    QCheckBox *cboxCalcularSugestaoEstGeral;
    QCheckBox *cboxCalcularSugestaoEstLocal;
    RadioGroup *rgOrdem;
    QLabel *Label6;

    // The condition of the last query run (for the tests and the export).
    QString CondicaoSQL;

public slots:
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
    void bbLocalizaProdutoClick();
    void bbLocalizarSetorClick();
    void cboxCalcularSugestaoEstGeralClick();
    void cboxCalcularSugestaoEstLocalClick();
    void editValorAcresExit();

private:
    // Builds the condition and runs the query; aborts silently (after the message) when no
    // product matches.
    void GerarConsultaSQL();
};
