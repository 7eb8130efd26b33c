#pragma once

#include "core/FormBaseParamRelatorio.h"
#include "products/stock/ReportSelectors.h"

#include <QVector>
#include <memory>

class QComboBox;
class RadioGroup;

// "Parâmetros para Relatório de Produtos": fifteen listings of the current company's
// products (plain, stock, sector, price lists, raw-material consumption, romaneio balance by
// address and by lot). It has no period.
class TfParamRelProdutos : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    explicit TfParamRelProdutos(QWidget *owner = nullptr);
    ~TfParamRelProdutos() override;

    std::unique_ptr<ReportSelectors> Seletores;
    QLineEdit *edtCodigoProduto, *edtCodigoFornecedor, *edtCodigoSetor, *edtCodigoSubSetor,
        *edtCodigoMarca;
    QComboBox *CboxFiltroTipo;
    QComboBox *comboSituacao;
    QComboBox *comboTipoProduto;
    QComboBox *cbDescontoVIP;
    QComboBox *cboxFiltroEstoque;
    QComboBox *dblookEndereco;
    QComboBox *JvDBLookupCombo1; // height of the storage address
    QComboBox *dblookNumero;
    RadioGroup *rgTipoRelatorio;
    RadioGroup *rgOrdem;
    QVector<int> ListaTipoProduto; // id behind each item of comboTipoProduto
    QVector<int> ListaDescontoVIP; // id behind each item of cbDescontoVIP

    // Names the filters in force, for the titles of the price lists.
    QString DescricaoFiltro() const;
    bool GerarConsultaSQL();

public slots:
    void FormShow() override;
    void rgTipoRelatorioClick();
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
    void dsEndereco_EstoqueDataChange();
    void dsEnd_Estoque_AlturaDataChange();

private:
    QWidget *m_enderecos = nullptr;
    QWidget *m_filtroEstoque = nullptr;
};
