#pragma once

#include "core/FormBaseParamRelatorio.h"

class ClientDataSet;
class QComboBox;
class QLineEdit;
class RadioGroup;

// "Parâmetros Relatório - Comissões": what each seller earned on the period's sales, by
// payment type, payment form, sale total or product sold.
class TfParamRelComissoes : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    explicit TfParamRelComissoes(QWidget *owner = nullptr);

    RadioGroup *rgModeloRelatorio;
    QComboBox *cboxFiltro;
    QLineEdit *edtCodigoVendedor, *edtCodigoProduto;
    QLabel *LVendedorDescricao, *Label4, *LProdutoDescricao, *LabelProduto, *lblProduto;
    QPushButton *bbLocalizaVendedor, *bbLocalizaProduto;

    QString Condicao() const;
    QString LegendaPeriodo() const;
    // Runs the chosen model's query; answers the dataset it filled.
    ClientDataSet *GerarConsultaSQL();

public slots:
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
    void rgModeloRelatorioClick();
    void bbLocalizaVendedorClick();
    void bbLocalizaProdutoClick();
    void Label4Click();
    void LabelProdutoClick();

private:
    ClientDataSet *dataSetDoModelo() const;
};
