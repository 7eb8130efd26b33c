#pragma once

#include "core/FormBase.h"

class DataGrid;
class LookupCombo;
class QCheckBox;
class QComboBox;

// "Forma de Pagamento": the payment conditions a sale is agreed on (instalments and their day
// offsets, a discount or surcharge rate, receivables, cash) with the payment types allowed to
// settle each one.
class TfCadFormaPagamento : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadFormaPagamento(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditDescricao, *DBEditQtdParcelas, *DBEditAcrescimo, *DBEditDesconto,
        *DBEditComissao, *DBEditFormaCalculo, *DBEditDataAlt;
    QCheckBox *DBCheckBoxTipoNota, *DBCheckBoxGeraCrediario, *DBCheckBoxAVista,
        *DBCheckBoxTodosTiposPgtos, *DBCheckBoxListarVendasExterna, *DBCheckBoxAtivo;
    QComboBox *DBLookupGrupo;
    QGroupBox *gbTiposPagamento;
    LookupCombo *DBLBoxTipo_Pagamento;
    QPushButton *bbAplicaTipoPagamento, *bbLimpar;
    DataGrid *GridTipoPagamento;

    // The allowed-types area shows exactly while not every type is allowed.
    void Habilita_TiposPagamento();

public slots:
    void FormShow() override;
    void FormClose() override;
    void pagCadastroShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_visualizarExecute() override;
    void ac_imprimirExecute() override;
    void bbAplicaTipoPagamentoClick();
    void bbLimparClick();
    void DBCheckBoxTodosTiposPgtosClick();

private:
    void carregarVinculos();
    // How many payment types are linked to the condition shown (none while it is new).
    int tiposVinculados() const;
    bool m_salvandoParaVincular = false;
};
