#pragma once

#include "core/FormBaseConsulta.h"

#include <QVector>

class QLabel;

// The product lookup ("Consulta Produto"): active products of the company selected at login,
// searched by one of eight fields, a product-or-service filter and a product-type filter.
//
// The caller creates it, may set bSomenteServicos, bNotaEntrada, the field, the match type and
// the text and run LocalizarInformacoes, shows it modally and, when Confirmou and
// productsData().cdsConsProduto is not empty, reads the chosen product from that dataset's current
// row; then it frees the dialog and closes cdsConsProduto.
class TfConsultaProduto : public TfFormBaseConsulta
{
    Q_OBJECT
public:
    explicit TfConsultaProduto(QWidget *owner = nullptr);

    bool bSomenteServicos = false; // the filter starts at "Produto Tipo Serviço"
    bool bNotaEntrada = false;     // the price column shows the purchase price
    QVector<int> ListarCampoTipoProd; // product type id behind each entry of comboTipoProd

    QLabel *pMensagem;
    QLabel *lblFiltroTipoProduto;
    QComboBox *cboxFiltroTipoProduto;
    QLabel *lblTipoProd;
    QComboBox *comboTipoProd;

    // The column of a search-field entry, compared in upper case ("" when none matches).
    static QString ColunaDoCampo(const QString &campo);

public slots:
    void LocalizarInformacoes();
    void bbLocalizarClick() override;
    void cbxCamposChange();
    void cboxFiltroTipoProdutoChange();
    void FormShow() override;
    void FormClose() override;

private:
    // The service condition of the product-or-service filter; sets the banner.
    QString filtroServico();
    // The grid's columns with the price shown in the fifth (its field and title); the
    // supplier's column is there, hidden.
    void colunasDoGrid(const QString &preco, const QString &tituloPreco);
};
