#pragma once

#include "core/FormBaseParamRelatorio.h"

#include <QList>

class QComboBox;

// "Dados de Lotes Quitados / Amortizados": the payments of one of the customer's lots'
// instalments settled at present value, paid in a period, as the "Demonstrativo de
// Pagamentos" or exported. The opener selects the customer's lots into the land-lot module's
// cdsConsulta_LT_Lote.
class TfMostrar_Dados_Lotes_QuitadosAmortizados : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    explicit TfMostrar_Dados_Lotes_QuitadosAmortizados(QWidget *owner = nullptr);

    QComboBox *cboxLotes;

    // Selects the customer's lots of the company; false (after the notice) when there is none.
    static bool selecionarLotes(int idEmpresa, int idCliente);

public slots:
    void FormShow() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
    // The chosen lot's payments; false when none was chosen or nothing was found.
    bool Carregar_Pagamentos_Lote();

private:
    QList<int> m_lotes;
};
