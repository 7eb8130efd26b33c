#pragma once

#include "core/FormBaseParamRelatorio.h"

#include <QVector>

class QComboBox;
class QLabel;
class RadioGroup;

// The treasury reports of a period for the whole company: the cashes of every user, or their
// movements grouped by credit and debit or day by day.
class TfParamRelCaixaTesouraria : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    explicit TfParamRelCaixaTesouraria(QWidget *owner = nullptr);

    RadioGroup *rgModeloRelatorio;
    QComboBox *cboxFiltro;
    QLabel *lblPlanoContas;
    QComboBox *cboxPlanoContas;
    QVector<int> ListarCampoPlanoContas;

    // Selects the cashes (report 0) or the movements (reports 1 and 2) of the period.
    void GerarConsultaSQL();
    QString periodo() const;

public slots:
    void FormShow() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
    void rgModeloRelatorioClick();
};
