#pragma once

#include "core/Extensions.h"
#include "core/FormBaseParamRelatorio.h"
#include "finance/accounts/reports/CondicaoRelReceber.h"
#include "finance/accounts/reports/EstatisticaPrazo.h"

#include <QVector>

class ClientDataSet;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;

// The company's land lots for the screen's lot filter, ordered by development, lot, block and
// number, with their ID, ID_EMPREENDIMENTO, LOTE_NUM and QUADRA; none when they could not be
// read. The land-lot module fills it; without it the filter offers only "Nenhum".
Extension<ClientDataSet *()> &receivablesReportLots();

// "Parâmetro Relatórios - Contas à receber": twelve receivables reports over a period (lists
// plain, detailed or grouped, the collection sheets, receipts by day, instalments by their
// count, sums per document) with customer, seller, customer-type, balance, document,
// municipality, origin, land-lot and anticipation filters and an order; previews the model's
// report or shows the receivables in the export grid.
class TfParamRelLancamentosAReceber : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    explicit TfParamRelLancamentosAReceber(QWidget *owner = nullptr);

    QLineEdit *edtCodigoCliente, *edtCodigoVendedor;
    QPushButton *bbLocalizaCliente, *bbLocalizaVendedor;
    QLabel *LClienteDescricao, *LVendedorDescricao;
    QLabel *LabelCliente, *Label7; // "( * ) Para Todos"
    RadioGroup *rgModeloRelatorio, *rgOrdem;
    QComboBox *cboxFiltroSaldo, *cboxTipoDeDocumento, *cboxMunicipios, *cboxCupomOS,
        *cboxRegiaoVendedor, *comboTipoCliente, *cboxTitulosAntecipados;
    QLabel *lbl_Regiao_ou_Lote;
    // IDs by combo position (0: "Nenhum").
    QVector<int> ListarCampo, ListarCampoMunicipio, ListarTiposCliente, ListarCampoLotes;

    // The choices of the screen as filters of the condition.
    CondicaoRelReceber::Filtros filtros() const;
    void ForcaOrdemParaRelEspecifico();
    // The condition and order of the chosen model, and its query.
    void GerarConsultaSQL();
    // The term sums of the last receivables query.
    EstatisticaPrazo::Somas prazos() const;

public slots:
    void FormShow() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
    void edtCodigoClienteKeyPress();
    void bbLocalizaClienteClick();
    void bbLocalizaVendedorClick();
    void LabelClienteClick();
    void Label7Click();
    void rgModeloRelatorioClick();

private:
    QString textoFiltro(bool comLote) const;
    // The dataset the model reads: receipts, the document summary or the receivables.
    ClientDataSet *dataSetDoModelo() const;
    QVector<int> m_empreendimentoLotes; // the development of each lot of cboxRegiaoVendedor
};
