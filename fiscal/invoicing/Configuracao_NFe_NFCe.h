#pragma once

#include <QString>

// The issuer configuration of the company that emits fiscal documents: one for the process,
// reached through GetInstance and filled for the selected company.
class TConfiguracao_NFe_NFCe
{
public:
    static TConfiguracao_NFe_NFCe *GetInstance();

    // The issuing company's tax regime: "S" Simples Nacional, "P" Simples Nacional with excess
    // revenue, "R" normal regime.
    QString Emit_TipoRegime;

private:
    TConfiguracao_NFe_NFCe() = default;
};
