#pragma once

#include "core/FormBaseParamRelatorio.h"

#include <QVector>

#include <optional>

class ClientDataSet;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;

// "Parâmetros Relatório - Clientes": the customer list in three layouts and the customer
// analysis in two orientations, filtered by customer, seller, activity, municipality,
// customer type, the CRM data (schooling, education field, occupation), the seller's region
// and the current company. No filter is a period: the base's period pickers stay hidden.
class TfParamRelClientes : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    explicit TfParamRelClientes(QWidget *owner = nullptr);

    RadioGroup *rgModeloRelatorio, *rgOrdem;
    QLineEdit *edtCodigoCliente, *edtCodigoVendedor;
    QLabel *LClienteDescricao, *LVendedorDescricao;
    QPushButton *bbLocalizaCliente, *bbLocalizaVendedor;
    QLabel *LabelCliente, *LabelVendedor; // "( * ) Para Todos"
    QComboBox *cboxAtivo, *cboxMunicipios, *comboTipoCliente, *cboxCRM_Grau_Escolar,
        *cboxCRM_Formacao, *cboxCRM_Ocupacao, *comboRegiao;
    QCheckBox *cBoxClienteEmpresa;
    // The keys behind each combo's items; index 0 ("Nenhum") holds 0.
    QVector<int> ListarCampoMunicipio, ListarCamposClientesTipo, ListarCampoCRM_Grau_Formacao,
        ListarCampoCRM_Formacao, ListarCampoCRM_Ocupacao, ListarCampoRegiao;

    // What the condition is made of, so that it can be built apart from the screen. A combo
    // left on "Nenhum" gives no key: every other item is a filter, whatever its key (the
    // default customer type is 0, the municipality abroad -1).
    struct Filtros
    {
        bool somenteEmpresa = false;
        int empresa = 0;
        QString cliente;  // a customer code, empty for every customer
        QString vendedor; // likewise for sellers
        int ativo = 0;    // 0 none, 1 active, 2 inactive
        std::optional<int> municipio, tipoCliente, grauEscolar, formacao, ocupacao, regiao;
    };
    // The condition both queries receive: a single blank, then a clause per real choice.
    static QString montarCondicao(const Filtros &f);
    // The order of a position of rgOrdem.
    static QString ordemSql(int ordem);
    Filtros filtros() const;

    void GerarConsultaSQL();
    // The filter text the report shows (without the region and company parts, which join
    // only once there is something to print).
    QString textoFiltro() const;

public slots:
    void FormShow() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
    void bbLocalizaClienteClick();
    void bbLocalizaVendedorClick();
    void LabelClienteClick();
    void LabelVendedorClick();

private:
    // Runs the queries behind the wait screen.
    void consultar();
};
