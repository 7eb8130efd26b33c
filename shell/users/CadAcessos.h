#pragma once

#include "core/FormBase.h"

class FieldBinding;
class QCheckBox;
class QComboBox;

// The older access table: per user and per screen, what the user may do there.
class TfCadAcessos : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadAcessos(QWidget *owner = nullptr);

    // The screen's name: one of those already in the table, or a new one typed in.
    QComboBox *DBComboBoxFormulario;
    QComboBox *DBLookupUsuario;
    QCheckBox *DBCheckBoxIncluir;
    QCheckBox *DBCheckBoxAlterar;
    QCheckBox *DBCheckBoxExcluir;
    QCheckBox *DBCheckBoxConsultar;
    QCheckBox *DBCheckBoxImprimir;

public slots:
    void FormShow() override;
    void ac_salvarExecute() override;

private:
    FieldBinding *m_formulario = nullptr;
};
