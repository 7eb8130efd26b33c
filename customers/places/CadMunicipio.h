#pragma once

#include "core/FormBase.h"

// The registry of the municipalities that companies, customers, suppliers and carriers point
// to (MUNICIPIO), with its list and its record sheet.
class TfCadMunicipio : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadMunicipio(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditNome, *DBEditUF, *DBEditNomeAcentuado, *DBEditCdFederal,
        *DBEditCdEstadual, *DBEditCdPrevidencia, *DBEditCdZonaFranca;

public slots:
    void ac_visualizarExecute() override;
    void pagCadastroShow() override;
    void ac_imprimirExecute() override;
    void FormClose() override;
};
