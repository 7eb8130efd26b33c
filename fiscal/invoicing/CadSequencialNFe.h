#pragma once

#include "core/FormBase.h"

// The NF-e and NFC-e numbers already used by the current company, per model and series
// (SEQUENCIAL_NFE). The next document of a model and series takes the number after the highest
// one here, so a number added by hand moves that sequence on.
class TfCadSequencialNFe : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadSequencialNFe(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditNumero, *DBEditSerie;
    QComboBox *cbModelo;

public slots:
    void FormShow() override;
    void ac_visualizarExecute() override;
    void pagCadastroShow() override;
    void ac_salvarExecute() override;
};
