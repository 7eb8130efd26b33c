#pragma once

#include "core/FormBaseConsulta.h"
#include "finance/accounts/receivables/ReceivablesData.h"

// "Refinanciamento / Renegociações Ocorridas": a customer's refinancings and renegotiations,
// whether each can still be undone, and the undo of the selected one after the master
// password. The opener selects them into receivablesData().cdsLancto_a_rec_contrrefi.
class TfConsultaRefinanciamento : public TfFormBaseConsulta
{
    Q_OBJECT
public:
    explicit TfConsultaRefinanciamento(QWidget *owner = nullptr);

    QPushButton *BitBtn1;

    // What was paid on the instalments a refinancing created (not those it paid itself, nor
    // its IGP-M instalment): only such payments keep it from being undone.
    static double totalPagoBloqueante(int idRefinanciamento);
    // The renegotiation or refinancing, not undone, that replaced or paid instalments this one
    // wrote (0 for none): it stands on them, so this one is undone only after it.
    static int refinanciamentoSeguinte(int idRefinanciamento);
    // Puts the contract back as it was before the refinancing, in one transaction; false
    // (after telling the user) when nothing was changed.
    static bool Desfazer_Refinanciamento(int idRefinanciamento);

public slots:
    void FormShow() override;
    void GridDblClick() override;
    void Verificar_Pode_Desfazer();
    void BitBtn1Click();
};
