#pragma once

#include "core/FormBaseRelatorio.h"

// "Movimento de Entrada e Saída - Por Produto": TDMRelClient's cdsRelMovEntradaSaidaRomaneio,
// the romaneio's entries and then its exits, grouped by type and product, each group with its
// quantity and value under "<type> no Período:", and the net total at the end. The opener fills
// the period (rlPeriodo).
class TfRelMovEntradaSaidaRomaneio : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelMovEntradaSaidaRomaneio(QObject *owner = nullptr);

    Report::Label *rlCaption = nullptr;
    Report::Label *rlPeriodo = nullptr;
    // The group's type, as the detail last printed it.
    Report::Label *RLLabel6 = nullptr;

private:
    int m_linha = 0;
    QString m_ultimoTipo;
};
