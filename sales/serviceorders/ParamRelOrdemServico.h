#pragma once

#include "core/FormBaseParamRelatorio.h"
#include "core/FormBaseRelatorio.h"

class ClientDataSet;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;

// "Relatórios de Ordem de Serviço": the simple (one row per order) and the detailed (one row
// per line, grouped by order) listings of the period.
class TRelOSResumoDetal : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TRelOSResumoDetal(QObject *owner = nullptr);

    Report::Definition RLReportDetal;
    Report::Label *RLPeriodo = nullptr;
    Report::Label *RLMemo1 = nullptr;
    QString rlSistemaDetal;
    // The detailed summary's order totals, each order counted once.
    Report::Label *rlTotalBruto = nullptr, *rlTotalAcrescimo = nullptr, *rlTotalDesconto = nullptr,
                  *rlTotalLiquido = nullptr;
    void SomarOrdensUmaVez();
};

// The parameters: period, customer, seller, service (detailed listing only) and status.
class TfParamRelOrdemServico : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    explicit TfParamRelOrdemServico(QWidget *owner = nullptr);

    RadioGroup *rgModeloRelatorio;
    QLineEdit *edtCodigoCliente, *edtCodigoVendedor, *edtCodigoProduto;
    QLabel *LClienteDescricao, *LVendedorDescricao, *LProdutoDescricao, *lblProduto;
    QLabel *LabelCliente, *Label4, *LabelProduto; // "( * ) Para Todos"
    QPushButton *bbLocalizaCliente, *bbLocalizaVendedor, *bbLocalizaProduto;
    QComboBox *cboxFiltro;

    // The condition of the chosen listing; a code that is not a whole number is refused.
    QString Condicao() const;
    // "Período de : ..." with the status and the filters chosen.
    QString Legenda() const;
    // Builds the condition and opens the chosen listing's rows.
    void GerarConsultaSQL();
    ClientDataSet *Resultado() const;

public slots:
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
    void rgModeloRelatorioClick();
    void bbLocalizaClienteClick();
    void bbLocalizaVendedorClick();
    void bbLocalizaProdutoClick();
    void LabelClienteClick();
    void Label4Click();
    void LabelProdutoClick();
};
