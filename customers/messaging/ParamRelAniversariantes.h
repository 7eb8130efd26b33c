#pragma once

#include "core/FormBaseParamRelatorio.h"

class QCheckBox;
class QComboBox;
class QSpinBox;
class RadioGroup;

// "Parâmetros do Relatório de Aniversáriantes - Mala Direta": the customers born in a range of
// days of one month, as a listing, as mailing labels, or to the export viewer.
class TfParamRelAniversariantes : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    explicit TfParamRelAniversariantes(QWidget *owner = nullptr);

    QSpinBox *seMes, *seDiaInicio, *seDiaFim;
    QLabel *lblNomeMes;
    QComboBox *cbCadastro;
    RadioGroup *rgOrdem, *rgTipoRelatorio;
    QCheckBox *chkAtivo, *chkEmpresa;

    // Builds and runs the selection; false when the days are out of order (told) or the
    // selection failed.
    bool GerarConsulta();
    QString TextoPeriodo() const;

public slots:
    void FormShow() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
};
