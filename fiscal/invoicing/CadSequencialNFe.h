#pragma once

#include "core/FormBase.h"

// The NF-e numbers already used by the current company, per series (SEQUENCIAL_NFE). The next
// NF-e of a series takes the number after the highest one here, so a number added by hand
// moves the sequence on.
class TfCadSequencialNFe : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadSequencialNFe(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditNumero, *DBEditSerie;

public slots:
    void FormShow() override;
    void ac_visualizarExecute() override;
    void pagCadastroShow() override;
    void ac_salvarExecute() override;
};
