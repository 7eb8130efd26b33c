#pragma once

#include "core/FormBase.h"

class QCheckBox;
class RadioGroup;

// "Tipo Lançamento Estoque Diário": the kinds of entry of the daily stock counts, each a
// credit or a debit.
class TfCadTipoEstoqueDia : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadTipoEstoqueDia(QWidget *owner = nullptr);

    QLineEdit *DBEditID;
    QLineEdit *DBEditDescricao;
    QCheckBox *DBCheckBoxAtivo;
    RadioGroup *DBRadioGroupTipo;

public slots:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_salvarExecute() override;
    void bbLocalizarClick() override;
};
