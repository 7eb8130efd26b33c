#pragma once

#include "core/FormBaseParamRelatorio.h"

class RadioGroup;

// "Relatório de SMS": the SMS log of a period, customers or suppliers, detailed or summed up.
class TfParamRelSMS : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    explicit TfParamRelSMS(QWidget *owner = nullptr);

    RadioGroup *rgTipoRelatorio;

    // Runs the chosen type's selection over the period; true when it found rows.
    bool GerarConsulta();
    QString TextoCabecalho() const;

public slots:
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
};
