#pragma once

#include "core/FormBaseParamRelatorio.h"

#include <QVector>

class ClientDataSet;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class RadioGroup;

// "Parâmetro Relatórios - Contas à pagar": ten payables reports over a period (lists by due or
// issue date, payments by day or supplier, summaries by supplier type, the purchase orders'
// expected billings) with supplier, supplier-type, chart-account, balance, document,
// municipality and origin filters and an order; previews the model's report or shows its rows
// in the export grid.
class TfParamRelLancamentosAPagar : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    explicit TfParamRelLancamentosAPagar(QWidget *owner = nullptr);

    RadioGroup *rgModeloRelatorio, *rgOrdem;
    QLineEdit *edtCodigoFornecedor, *edtCodigoFornecedorTipo, *edtCodPlanoConta;
    QLabel *LFornecedorDescricao, *LFornecedorTipoDescricao, *lblPLano;
    QPushButton *bbLocalizaFornecedor, *BitBtn1, *BitBtn2;
    QLabel *LabelCliente, *Label7, *Label9; // "( * ) Para Todos"
    QWidget *pnlPlanoConta;
    QComboBox *cboxFiltroSaldo, *cboxTipoDeDocumento, *cboxMunicipios, *cboxCupomOS;
    QVector<int> ListaTipoDocumento, ListaMunicipios;

    // The query of the chosen model; its condition texts stay for the report's memos.
    void GerarConsultaSQL();
    void ForcaOrdemParaRelEspecifico();

public slots:
    void FormShow() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
    void bbLocalizaFornecedorClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void LabelClienteClick();
    void Label7Click();
    void Label9Click();
    void rgModeloRelatorioClick();

private:
    QString periodoTexto() const;
    QString filtroTexto() const;
    // The chosen code of a filter edit: "" for all ("*"); refuses anything but a number.
    QString codigo(QLineEdit *edit) const;
    ClientDataSet *dataSetDoModelo() const;
    QString m_condicaoTipo; // the supplier-type summary's condition (aliases lap and f)
};
