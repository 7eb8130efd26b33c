#pragma once

#include <QString>

// The issuer configuration of the company that emits fiscal documents: one for the process,
// reached through GetInstance and filled for the selected company by Configura_Emissor_Empresa.
// Loads run on the main thread (start-up posts its load there), so readers never see one
// half done.
class TConfiguracao_NFe_NFCe
{
public:
    static TConfiguracao_NFe_NFCe *GetInstance();

    // Loads the issuer data of a company: its registry row, its municipality and its general
    // settings. Problems are told by message or by exception; the result carries nothing.
    bool Configura_Emissor_Empresa(int iID_Empresa);
    // The issuer part of the load, through a connection of its own opened from the
    // connection file for this load only. A company without a municipality or without a
    // general-settings row yields no row: every field then keeps its value.
    void CarregarDadosEmitente(int iID_Empresa);
    // The company's NF-e settings row (NFE_CONFIGURACAO); a company without one keeps the
    // values loaded before.
    void CarregarConfiguracaoNFe(int iID_Empresa);

    // --- the issuer (the company row, its municipality and its general settings) -----------
    QString Emit_Fantsia;
    QString Emit_Razao;
    QString Emit_Logradouro;
    QString Emit_Logra_numero;
    QString Emit_Logra_Complemento;
    QString Emit_Bairro;
    QString Emit_CEP;      // digits only
    QString Emit_UF;       // the state's two letters
    QString Emit_Telefone; // without brackets, dots and hyphens
    QString Emit_Email;
    QString Emit_CNPJ;     // digits only
    QString Emit_IE;
    QString Emit_IE_ST;
    QString Emit_IM;
    // The issuing company's tax regime: "S" Simples Nacional, "P" Simples Nacional with excess
    // revenue, "R" normal regime.
    QString Emit_TipoRegime;
    QString Emit_SUFRAMA;
    QString Emit_CRT;
    double Emit_PIS = 0;
    double Emit_COFINS = 0;
    int Emit_CodigoPais = 0;
    QString Emit_Pais;
    QString Emit_CNAE;
    QString Emit_Cidade;
    int Emit_CodigoCidade = 0;
    double Emit_ICMS = 0;
    QString IDKeyEmpresa;
    // "S": sales and their item lists show the product's long description.
    QString UsarDescr_Longa_Cupom;
    // "S": notas show the product's long description.
    QString UsarDescr_Longa_NF;

    // --- NF-e settings ------------------------------------------------------------------------
    QString Emit_Usar_NFCe;         // "S": the company issues NFC-e
    QString Emit_Usar_NFe_Direto;   // "S": the company issues NF-e directly
    QString Emit_Info_Compl_Padrao; // default additional information of a document

private:
    TConfiguracao_NFe_NFCe() = default;
};
