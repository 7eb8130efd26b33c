#pragma once

#include "core/FormBaseParamRelatorio.h"

#include <QVector>

class ClientDataSet;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;

// "Parâmetros Relatório - Cheque Cliente": the customers' cheques of a period in seven models
// (lists simple, detailed, by seller, by holder, by seller and city, the returned cheques'
// payments of each day, the cheques passed on), filtered by customer, seller, status,
// municipality and seller region, with the date the period applies to and an order; previews
// the model's layout or shows its rows in the export grid.
class TfParamRelCheque_Externo : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    explicit TfParamRelCheque_Externo(QWidget *owner = nullptr);

    QLineEdit *edtCodigoCliente, *edtCodigoVendedor;
    QLabel *LClienteDescricao, *LVendedorDescricao;
    QPushButton *bbLocalizaCliente, *bbLocalizaVendedor;
    QLabel *LabelCliente, *Label6; // "( * ) Para Todos"
    RadioGroup *rgModeloRelatorio, *rgTipoData, *rgOrdem;
    QComboBox *cboxMunicipios, *cboxStatusCheque, *cboxRegiaoVendedor;
    QVector<int> ListarCampoMunicipio, ListarCampoRegiaoVendedor;

    // What the condition is made of, so that it can be built apart from the screen.
    struct Filtros
    {
        int empresa = 0;
        QString cliente = QStringLiteral("*");  // a code, or "*" for every customer
        QString vendedor = QStringLiteral("*"); // likewise for sellers
        int status = 0;                         // position in the status list
        int municipio = 0;                      // the municipality's ID, 0 for none
        QString cidadesRegiao;                  // the region's municipality IDs, empty for none
    };
    static QString montarCondicao(const Filtros &f);
    // The order of a position of rgOrdem, by column names of the cheque query.
    static QString ordemSql(int ordem);
    // The date column of a position of rgTipoData.
    static QString campoData(int tipoData);

    void ForcaOrdemParaRelEspecifico();
    void GerarConsultaSQL();
    // The dataset the chosen model reads.
    ClientDataSet *dataSetDoModelo() const;
    QString textoFiltro() const;
    QString textoPeriodo() const;

public slots:
    void FormShow() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
    void bbLocalizaClienteClick();
    void bbLocalizaVendedorClick();
    void LabelClienteClick();
    void Label6Click();
    void rgModeloRelatorioClick();
};
