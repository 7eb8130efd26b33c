#pragma once

#include "core/FormBaseParamRelatorio.h"

class ClientDataSet;
class QComboBox;
class QLineEdit;
class RadioGroup;

// "Parâmetros Relatório - Orçamento de Venda": one of the quote reports of a period, filtered by
// customer, seller, quote status and, for the sector reports, product, sector and sub-sector.
class TfParamRelOrcamentoVenda : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    explicit TfParamRelOrcamentoVenda(QWidget *owner = nullptr);

    RadioGroup *rgModeloRelatorio;
    QLineEdit *edtCodigoCliente, *edtCodigoVendedor, *edtCodigoProduto, *edtCodigoSetor,
        *edtCodigoSubSetor;
    QLabel *lblCliente, *lblVendedor, *lblProduto, *lblSetor, *lblSubSetor;
    QPushButton *bbLocalizaCliente, *bbLocalizaVendedor;
    QComboBox *cboxFiltro;

    // The report's condition (company, filters, status): every code goes in as a number.
    QString CondicaoW() const;
    // The payment block's condition: customer and seller only.
    QString CondicaoW2() const;
    // "Período de : ..." with the status and the filters chosen.
    QString LegendaPeriodo() const;
    // Runs the chosen position's query; the result set, or nullptr for a position whose report
    // this screen does not offer yet.
    ClientDataSet *GerarConsultaSQL();

public slots:
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
    void rgModeloRelatorioClick();
    void bbLocalizaClienteClick();
    void bbLocalizaVendedorClick();

private:
    static QString codigo(const QLineEdit *edit);
    QList<QWidget *> m_soSetores; // captions of the product and sector filters
};
