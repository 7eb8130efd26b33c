#pragma once

#include "core/FormBaseParamRelatorio.h"
#include "products/stock/ReportSelectors.h"

#include <QDateTime>
#include <memory>

class QComboBox;
class QTimeEdit;
class RadioGroup;

// "Relatório de Estoque": the daily stock history of the current company's products in nine
// listings, and the daily stock counts.
class TfParamRelEstoque : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    explicit TfParamRelEstoque(QWidget *owner = nullptr);
    ~TfParamRelEstoque() override;

    QTimeEdit *hrIni;
    QTimeEdit *rFim;
    std::unique_ptr<ReportSelectors> Seletores;
    QLineEdit *edtCodigoProduto, *edtCodigoSetor, *edtCodigoSubSetor, *edtCodigoMarca,
        *edtCodigoFornecedor;
    QComboBox *CboxFiltroTipo;
    QComboBox *comboSituacao;
    QComboBox *cboxFiltroEstoque;
    RadioGroup *rgTipoRelatorio;
    RadioGroup *rgOrdem;

    // The condition of the last query run, and its period.
    QString CondicaoSQL;
    QDateTime Inicio, Fim;

    // Builds the condition from the controls and runs the query of the chosen type; false
    // (after the no-rows message) when nothing came back.
    bool GerarConsultaSQL();

public slots:
    void FormShow() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
    void rgTipoRelatorioClick();
    void bbLocalizaProdutoClick();
    void bbLocalizarSetorClick();
    void bbLocalizaMarcaClick();
    void bbLocalizaFornecedorClick();
};
