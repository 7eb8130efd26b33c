#pragma once

#include "core/FormBaseParamRelatorio.h"
#include "products/stock/ReportSelectors.h"

#include <QList>
#include <memory>
#include <optional>

class ClientDataSet;
class DecimalEdit;
class FiltroMarkup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class RadioGroup;

// "Parâmetros Relatório - Cupom de Venda": the sales of a period in one of sixteen models
// (listings, seller, sector, NF-e control and time summaries), filtered by customer, seller,
// product, sector, municipality, payment form, region, customer type, status, Sefaz status and
// mark-up, previewed with their totals and payment summary or shown in the export grid.
class TfParamRelCupomVenda : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    explicit TfParamRelCupomVenda(QWidget *owner = nullptr);
    ~TfParamRelCupomVenda() override;

    RadioGroup *rgModeloRelatorio;
    QLineEdit *edtCodigoCliente, *edtCodigoVendedor;
    QLabel *LClienteDescricao, *LVendedorDescricao, *LabelCliente, *Label4;
    QPushButton *bbLocalizaCliente, *bbLocalizaVendedor;
    // Product, sector, sub-sector (and the hidden supplier) selectors.
    std::unique_ptr<ReportSelectors> seletores;
    QLineEdit *edtCodigoProduto, *edtCodigoSetor, *edtCodigoSubSetor;
    QLabel *LProdutoDescricao, *LSetorDescricao, *LSubSetorDescricao;
    QComboBox *cboxFiltro, *cboxMunicipios, *ComboFormaPagto, *comboRegiao, *comboTipoCliente,
        *comboStatusSefaz;
    QLabel *Label7, *Label8;
    QCheckBox *cboxMarkup, *cboxMarkupTiraDoRel, *cbCancelado, *cbDT_CAIXA;
    DecimalEdit *edtMarkupInicio, *edtMarkupFim;
    std::unique_ptr<FiltroMarkup> filtroMarkup;
    QRadioButton *rbQtde, *rbValor;
    // The IDs of the combos' items, 0 for "Nenhum" (and for the default customer type).
    QList<int> ListarCampoMunicipio, ListarCampoFormaPagto, ListarCampoRegiao, ListarTiposCliente;

    // The condition of the chosen model's query.
    QString CondicaoPrincipal() const;
    // The condition of the period's totals and payment summary.
    QString CondicaoPagamentos() const;
    // "Período de : ..." with every filter chosen.
    QString LegendaPeriodo() const;
    // Runs the chosen model's query; answers the dataset it filled.
    ClientDataSet *GerarConsultaSQL();
    // The eight sums of a sales listing, in this order of out-parameters.
    static void SomarTotaisVendasDataSet(ClientDataSet *oDataSet, double &dBruto, double &dDesconto,
                                         double &dAcrescimo, double &dLiquido, double &dTroco,
                                         double &dCusto, double &dQuantidade,
                                         double &dTrocasDevolucoes);

public slots:
    void FormShow() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
    void rgModeloRelatorioClick();
    void cboxMarkupClick();
    void bbLocalizaClienteClick();
    void bbLocalizaVendedorClick();

private:
    // The dataset the chosen model's query fills.
    ClientDataSet *dataSetDoModelo() const;
    // Whether the product, sector and sub-sector filters take part in the chosen model.
    bool filtraProduto() const;
    bool filtraSetor() const;
    // The customer type chosen; none on "Nenhum" (the default type's key is 0).
    std::optional<int> tipoClienteEscolhido() const;
    // The payment summary lines (types, values) at the two widths.
    QPair<QStringList, QStringList> resumoPagamentos(int larguraTipo, int larguraValor) const;
    void preencherCombo(QComboBox *combo, QList<int> &ids, ClientDataSet *dados,
                        bool municipio) const;
};
