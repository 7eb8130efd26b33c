#pragma once

#include "core/FormBaseParamRelatorio.h"
#include "finance/accounts/reports/CondicaoRelReceber.h"
#include "finance/accounts/reports/EstatisticaPrazo.h"

#include <QVector>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class RadioGroup;

// "Parâmetro Relatórios - Cobrança": the collection sheets of the company's open receivables
// grouped by seller and municipality (for the company, or for a seller to carry), and the list
// of returned customer cheques not yet settled; filters by customer, seller, balance,
// document, a list of municipalities, seller region, origin and customer type.
class TfParamRelCobranca : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    explicit TfParamRelCobranca(QWidget *owner = nullptr);

    QLineEdit *edtCodigoCliente, *edtCodigoVendedor;
    QPushButton *bbLocalizaCliente, *bbLocalizaVendedor;
    QLabel *LClienteDescricao, *LVendedorDescricao;
    QLabel *LabelCliente, *Label7; // "( * ) Para Todos"
    RadioGroup *rgModeloRelatorio, *rgOrdem;
    QComboBox *cboxFiltroSaldo, *cboxTipoDeDocumento, *cboxMunicipios, *cboxCupomOS,
        *cboxRegiaoVendedor, *comboTipoCliente;
    QLabel *LabelFiltro, *LabelDocumento, *LabelOrigem, *Label5, *Label8, *Label9;
    QPushButton *sbInserirMunicipio, *SpeedButton1;
    QListWidget *lboxMunicipios; // each entry keeps its municipality's ID
    QVector<int> ListarCampo, ListarCampoMunicipio, ListarCampoRegiaoVendedor, ListarTiposCliente;

    // The returned-cheque list's preview: the filter line, the period line and the eight term
    // sums of the cheques in chequesData().cdsConsulta_Cheque_Externo. Set by the customer-cheque
    // reports; without it the view says the list cannot be printed.
    CondicaoRelReceber::Filtros filtros() const;
    // The IDs of the municipality list, in its order.
    QList<int> municipiosDaLista() const;
    void ForcaOrdemParaRelEspecifico();
    void GerarConsultaSQL_Contas();
    void GerarConsultaSQL_ChequeDevolvido();
    void Visualizar_Contas();
    void Visualizar_ChequeDevolvido();

public slots:
    void FormShow() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
    void bbLocalizaClienteClick();
    void bbLocalizaVendedorClick();
    void LabelClienteClick();
    void Label7Click();
    void sbInserirMunicipioClick();
    void SpeedButton1Click();
    void rgModeloRelatorioClick();

    // Any key pressed on the screen: Delete removes the selected entry of the municipality list.
    void FormKeyDown(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
