/*
 * Declares the options and text builders shared by the DANFE layouts, one class for the full-page
 * form and one for the receipt. The enumerations name single printable details, and the sets made
 * from them are public fields that a caller edits before printing, since the builders read them at
 * each call. The tax percentage goes through setters instead, because its custom value depends on
 * its mode.
 */
#pragma once

#include "dfe/model/EventCodeTables.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "dfe/services/reports/TucaDFeDANFeReport.h"

#include <set>

struct TpagCollectionItem;

enum TImprimirUnidQtdeValor { iuComercial, iuTributavel, iuComercialETributavel };
enum TPosRecibo { prCabecalho, prRodape, prEsquerda };
// What a tax percentage is measured against: the product value, the invoice total, or nothing,
// with a fixed figure given instead.
enum TpcnPercentualTributos { ptValorProdutos, ptValorNF, ptPersonalizado };

// The order here does not set the print order; ManterVeiculos follows its own table.
enum TDetVeiculo {
    dv_tpOp, dv_chassi, dv_cCor, dv_xCor, dv_pot, dv_cilin, dv_pesoL, dv_pesoB, dv_nSerie,
    dv_tpComb, dv_nMotor, dv_CMT, dv_dist, dv_anoMod, dv_anoFab, dv_tpPint, dv_tpVeic,
    dv_espVeic, dv_VIN, dv_condVeic, dv_cMod, dv_cCorDENATRAN, dv_lota, dv_tpRest
};
using TDetVeiculos = std::set<TDetVeiculo>;
enum TDetMedicamento { dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC };
using TDetMedicamentos = std::set<TDetMedicamento>;
enum TDetArmamento { da_tpArma, da_nSerie, da_nCano, da_descr };
using TDetArmamentos = std::set<TDetArmamento>;
enum TDetCombustivel {
    dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons, dc_CIDE, dc_qBCProd, dc_vAliqProd, dc_vCIDE
};
using TDetCombustiveis = std::set<TDetCombustivel>;
enum TDescricaoPagamento { icaTipo, icaBandeira, icaAutorizacao };
using TDescricaoPagamentos = std::set<TDescricaoPagamento>;

// The base of the A4 DANFE layouts: what an item line, its details and the additional
// information print.
class TTucaNFeDANFEClass : public TTucaDFeDANFeReport
{
public:
    explicit TTucaNFeDANFEClass(QObject *AOwner = nullptr);

    bool FormularioContinuo = false;
    TImprimirUnidQtdeValor ImprimeValor = iuComercial;
    bool ImprimeDescPorPercentual = false;
    // False drops the vehicle, medicine, batch, weapon and fuel blocks from an item, whatever the
    // Det sets hold.
    bool ImprimeDetalhamentoEspecifico = true;
    TPosRecibo PosCanhoto = prCabecalho;
    bool ExibeResumoCanhoto = true;
    QString TextoResumoCanhoto;
    bool ExibeCampoFatura = true;
    bool ExibeDadosISSQN = false;
    bool ExibeDadosDocReferenciados = true;
    // Seven vehicle details are on by default; any other has to be inserted to print.
    TDetVeiculos DetVeiculos{dv_chassi, dv_xCor, dv_nSerie, dv_tpComb, dv_nMotor, dv_anoMod,
                             dv_anoFab};
    // The batch entries count only for layouts below 4; dm_vPMC counts for all.
    TDetMedicamentos DetMedicamentos{dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC};
    TDetArmamentos DetArmamentos{da_tpArma, da_nSerie, da_nCano, da_descr};
    TDetCombustiveis DetCombustiveis{dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons,
                                     dc_CIDE, dc_qBCProd, dc_vAliqProd, dc_vCIDE};

    TpcnPercentualTributos TributosPercentual() const { return FTributosPercentual; }
    // Any mode but ptPersonalizado clears the fixed percentage.
    void SetTributosPercentual(TpcnPercentualTributos AValue);
    double TributosPercentualPersonalizado() const { return FTributosPercentualPersonalizado; }
    // Kept only while the mode is ptPersonalizado; otherwise 0 is stored.
    void SetTributosPercentualPersonalizado(double AValue);

    // Extends the inherited text instead of replacing it, so an override has to call this one to
    // keep the detail blocks.
    QString ManterinfAdProd(const TNFe &aNFE, int inItem) override;
    virtual QString ManterVeiculos(const TNFe &aNFE, int inItem);
    virtual QString ManterMedicamentos(const TNFe &aNFE, int inItem);
    virtual QString ManterArma(const TNFe &aNFE, int inItem);
    virtual QString ManterCombustivel(const TNFe &aNFE, int inItem);
    virtual QString ManterRastro(const TNFe &aNFE, int inItem);
    // The result is a percentage when ImprimeDescPorPercentual is set, otherwise dvDesc unchanged.
    virtual double ManterVDesc(double dvDesc, double dVUnCom, double dQCom);
    virtual QString ManterDocreferenciados(const TNFe &aNFE);
    virtual QString ManterContingencia(const TNFe &aNFE);
    virtual double ManterVTribPerc(double dVTotTrib, double dVProd, double dVNF);
    virtual QString ManterValAprox(const TNFe &aNFE, int inItem);

private:
    TpcnPercentualTributos FTributosPercentual = ptValorProdutos;
    // Stays 0 unless the mode is ptPersonalizado, a rule both setters enforce.
    double FTributosPercentualPersonalizado = 0;
};

// The base of the DANFCe receipt: roll width, item list, QR beside the texts, payments.
class TTucaNFeDANFCEClass : public TTucaDFeDANFeReport
{
public:
    explicit TTucaNFeDANFCEClass(QObject *AOwner = nullptr);

    int LarguraBobina = 302;
    bool ImprimeDescAcrescItem = true;
    bool ImprimeItens = true;
    bool ImprimeQRCodeLateral = false;
    bool ImprimeLogoLateral = false;
    int EspacoFinal = 38;
    // icaAutorizacao is off by default, so the authorisation code prints only after it is
    // inserted.
    TDescricaoPagamentos DescricaoPagamentos{icaTipo, icaBandeira};
    bool ViaConsumidor = false;
    Currency vTroco;

    virtual QString ManterDescricaoPagamentos(const TpagCollectionItem &aPagto);
};
