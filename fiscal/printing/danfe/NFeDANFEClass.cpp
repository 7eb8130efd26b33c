/*
 * Builds the texts and figures a DANFE prints for an item, its taxes, the referenced documents and
 * contingency, and the payment text of the receipt. ManterinfAdProd is the hub for an item: it
 * takes the inherited text, adds the approximate taxes and then the vehicle, medicine, batch,
 * weapon and fuel blocks. A block with nothing to print comes back empty, so the hub joins them
 * without testing. The public Det sets choose lines in most of the blocks, while the tax figures
 * follow a percentage mode.
 */
#include "fiscal/printing/danfe/NFeDANFEClass.h"

#include "dfe/model/CodeTables.h"
#include "dfe/model/NFe.h"
#include "dfe/model/NFeCodeTables.h"
#include "fiscal/printing/danfe/DANFeFormats.h"
#include "dfe/services/DFeUtilities.h"
#include "platform/Format.h"

using namespace DANFeFormats;

namespace {

// Item indexes are zero based. Each function that takes an item checks here first, so a bad index
// gives an empty text instead of an access outside Det.
bool itemValido(const TNFe &nfe, int item)
{
    return item >= 0 && item < nfe.Det.Count();
}

} // namespace

TTucaNFeDANFEClass::TTucaNFeDANFEClass(QObject *AOwner) : TTucaDFeDANFeReport(AOwner) {}

void TTucaNFeDANFEClass::SetTributosPercentual(TpcnPercentualTributos AValue)
{
    FTributosPercentual = AValue;
    if (AValue != ptPersonalizado)
        FTributosPercentualPersonalizado = 0;
}

void TTucaNFeDANFEClass::SetTributosPercentualPersonalizado(double AValue)
{
    // The mode must be set first: 12.5 passed while the mode is ptValorNF is stored as 0, and a
    // later switch to ptPersonalizado does not recover it.
    FTributosPercentualPersonalizado = FTributosPercentual == ptPersonalizado ? AValue : 0;
}

QString TTucaNFeDANFEClass::ManterinfAdProd(const TNFe &aNFE, int inItem)
{
    if (!itemValido(aNFE, inItem))
        return QString();
    QString texto = TTucaDFeDANFeReport::ManterinfAdProd(aNFE, inItem);
    const QString aprox = ManterValAprox(aNFE, inItem);
    // ManterValAprox returns its text without separators, so the one in front is added here.
    if (!aprox.isEmpty())
        texto += SeparadorDetalhamentos() + aprox;
    if (ImprimeDetalhamentoEspecifico) {
        // The blocks are joined directly because each is either empty or brings its own opening
        // and closing separator. The calls are virtual, so a layout that overrides one changes
        // this text too.
        texto += ManterVeiculos(aNFE, inItem);
        texto += ManterMedicamentos(aNFE, inItem);
        texto += ManterRastro(aNFE, inItem);
        texto += ManterArma(aNFE, inItem);
        texto += ManterCombustivel(aNFE, inItem);
    }
    return texto;
}

// Gives the approximate taxes of one item as an amount and, when the base is not zero, as a
// percentage. Taxes of 23 on a product value of 200 give 11.5; in ptValorNF mode, with freight of
// 10 and IPI of 20 added, the base is 230 and the percentage 10.
QString TTucaNFeDANFEClass::ManterValAprox(const TNFe &aNFE, int inItem)
{
    if (!itemValido(aNFE, inItem) || !ExibeTotalTributosItem)
        return QString();
    const TDetCollectionItem &det = aNFE.Det[inItem];
    const double vTotTrib = det.Imposto.vTotTrib.toDouble();
    if (vTotTrib == 0)
        return QString();
    QString texto = QStringLiteral("Val Aprox Tributos: ") + dinheiro(vTotTrib);
    // ptPersonalizado also uses the product value here; the fixed percentage plays no part in this
    // text.
    double base = det.Prod.vProd.toDouble();
    if (FTributosPercentual == ptValorNF)
        base += det.Prod.vFrete.toDouble() + det.Prod.vOutro.toDouble() + det.Prod.vSeg.toDouble()
            + det.Imposto.IPI.vIPI.toDouble() + det.Imposto.ICMS.vICMSST.toDouble();
    if (base != 0)
        texto += QStringLiteral(" (") + dinheiro(vTotTrib * 100 / base) + QStringLiteral("%)");
    return texto;
}

QString TTucaNFeDANFEClass::ManterVeiculos(const TNFe &aNFE, int inItem)
{
    if (!itemValido(aNFE, inItem))
        return QString();
    const TveicProd &v = aNFE.Det[inItem].Prod.veicProd;
    // The chassis number marks an item as a vehicle; without it no other vehicle field prints.
    if (v.chassi.isEmpty())
        return QString();
    const QString sep = SeparadorDetalhamentos();
    struct Linha
    {
        TDetVeiculo elemento;
        const char *rotulo;
        QString valor;
    };
    // The order of this table is the order on paper, whatever was put into DetVeiculos. Every
    // value is converted before the filter runs, and a chosen field with an empty value still
    // prints its label.
    const Linha linhas[] = {
        {dv_tpOp, "TIPO DA OPERAÇÃO: ", TipoOperacaoToDescricao(v.tpOP)},
        {dv_chassi, "CHASSI: ", v.chassi},
        {dv_cCor, "CÓDIGO DA COR: ", v.cCor},
        {dv_xCor, "NOME DA COR: ", v.xCor},
        {dv_pot, "POTÊNCIA DO MOTOR: ", v.pot},
        {dv_cilin, "CILINDRADAS: ", v.Cilin},
        {dv_pesoL, "PESO LÍQUIDO: ", v.pesoL},
        {dv_pesoB, "PESO BRUTO: ", v.pesoB},
        {dv_nSerie, "NÚMERO DE SÉRIE: ", v.nSerie},
        {dv_tpComb, "COMBUSTÍVEL: ", CombustivelToDescricao(v.tpComb)},
        {dv_nMotor, "NÚMERO DO MOTOR: ", v.nMotor},
        {dv_CMT, "CAP. MÁX. TRAÇÃO: ", v.CMT},
        {dv_dist, "DISTÂNCIA ENTRE EIXOS: ", v.dist},
        {dv_anoMod, "ANO DO MODELO: ", QString::number(v.anoMod)},
        {dv_anoFab, "ANO DE FABRICAÇÃO: ", QString::number(v.anoFab)},
        {dv_tpPint, "TIPO DE PINTURA: ", v.tpPint},
        {dv_tpVeic, "TIPO DE VEÍCULO: ", TipoVeiculoToDescricao(v.tpVeic)},
        {dv_espVeic, "ESPÉCIE DO VEÍCULO: ", EspecieVeiculoToDescricao(v.espVeic)},
        {dv_VIN, "VIN (CHASSI): ", VINToDescricao(v.VIN)},
        {dv_condVeic, "CONDIÇÃO DO VEÍCULO: ", CondicaoVeiculoToDescricao(v.condVeic)},
        {dv_cMod, "CÓDIGO MARCA MODELO: ", v.cMod},
        {dv_cCorDENATRAN, "CÓDIGO COR DENATRAN: ", CorDENATRANToDescricao(v.cCorDENATRAN)},
        {dv_lota, "CAPACIDADE MÁXIMA DE LOTAÇÃO: ", QString::number(v.lota)},
        {dv_tpRest, "RESTRIÇÃO: ", RestricaoVeiculoToDescricao(v.tpRest)},
    };
    QString texto = sep;
    for (const Linha &l : linhas) {
        if (DetVeiculos.count(l.elemento))
            texto += QString::fromUtf8(l.rotulo) + l.valor + sep;
    }
    return texto;
}

QString TTucaNFeDANFEClass::ManterMedicamentos(const TNFe &aNFE, int inItem)
{
    if (!itemValido(aNFE, inItem) || aNFE.Det[inItem].Prod.med.Count() == 0)
        return QString();
    const QString sep = SeparadorDetalhamentos();
    QString texto = sep;
    for (const TmedCollectionItem &m : aNFE.Det[inItem].Prod.med) {
        // From layout 4 on, the ANVISA code takes the place of the batch lines and prints whatever
        // DetMedicamentos holds; batches then come from ManterRastro. Below 4 the set decides line
        // by line.
        if (aNFE.infNFe.Versao() >= 4) {
            texto += QStringLiteral("C.P. ANVISA ") + m.cProdANVISA + sep;
        } else {
            if (DetMedicamentos.count(dm_nLote))
                texto += QStringLiteral("LOTE: ") + m.nLote + sep;
            if (DetMedicamentos.count(dm_qLote))
                texto += QStringLiteral("QTD: ") + quantidade(m.qLote.toDouble(), 3) + sep;
            if (DetMedicamentos.count(dm_dFab))
                texto += QStringLiteral("FAB: ") + data(m.dFab) + sep;
            if (DetMedicamentos.count(dm_dVal))
                texto += QStringLiteral("VAL: ") + data(m.dVal) + sep;
        }
        // Applies to both layouts; a price of zero counts as not informed and is left out.
        if (DetMedicamentos.count(dm_vPMC) && m.vPMC.toDouble() > 0)
            texto += QStringLiteral("PMC: R$") + dinheiro(m.vPMC.toDouble()) + sep;
    }
    return texto;
}

QString TTucaNFeDANFEClass::ManterArma(const TNFe &aNFE, int inItem)
{
    if (!itemValido(aNFE, inItem) || aNFE.Det[inItem].Prod.arma.Count() == 0)
        return QString();
    const QString sep = SeparadorDetalhamentos();
    QString texto = sep;
    for (const TarmaCollectionItem &a : aNFE.Det[inItem].Prod.arma) {
        if (DetArmamentos.count(da_tpArma))
            texto += QStringLiteral("TIPO DE ARMA: ") + TipoArmaToDescricao(a.tpArma) + sep;
        if (DetArmamentos.count(da_nSerie))
            texto += QStringLiteral("No. SÉRIE ARMA: ") + a.nSerie + sep;
        if (DetArmamentos.count(da_nCano))
            texto += QStringLiteral("No. SÉRIE CANO: ") + a.nCano + sep;
        if (DetArmamentos.count(da_descr))
            texto += QStringLiteral("DESCRIÇÃO ARMA: ") + a.descr + sep;
    }
    return texto;
}

QString TTucaNFeDANFEClass::ManterCombustivel(const TNFe &aNFE, int inItem)
{
    if (!itemValido(aNFE, inItem))
        return QString();
    const TComb &c = aNFE.Det[inItem].Prod.comb;
    // A product code of zero or less means the item is not fuel, which also keeps the CIDE and
    // ENCERRANTE parts out.
    if (c.cProdANP <= 0)
        return QString();
    const QString sep = SeparadorDetalhamentos();
    QString texto = sep;
    if (DetCombustiveis.count(dc_cProdANP))
        texto += QStringLiteral("CÓD. PRODUTO ANP: ") + QString::number(c.cProdANP) + sep;
    if (DetCombustiveis.count(dc_CODIF) && !c.CODIF.isEmpty())
        texto += QStringLiteral("AUTORIZAÇÃO/CODIF: ") + c.CODIF + sep;
    if (DetCombustiveis.count(dc_qTemp) && c.qTemp.toDouble() > 0)
        texto += QStringLiteral("QTD. FATURADA TEMP. AMBIENTE: ") + quantidade(c.qTemp.toDouble(), 4)
            + sep;
    if (DetCombustiveis.count(dc_UFCons))
        texto += QStringLiteral("UF DE CONSUMO: ") + c.UFcons + sep;
    // The three CIDE lines hang on a positive base, so a fuel item without one shows no zero
    // lines.
    if (c.CIDE.qBCProd.toDouble() > 0) {
        if (DetCombustiveis.count(dc_qBCProd))
            texto += QStringLiteral("BASE DE CÁLCULO CIDE: ")
                + quantidade(c.CIDE.qBCProd.toDouble(), 4) + sep;
        if (DetCombustiveis.count(dc_vAliqProd))
            texto += QStringLiteral("ALÍQUOTA CIDE: ") + quantidade(c.CIDE.vAliqProd.toDouble(), 4)
                + sep;
        if (DetCombustiveis.count(dc_vCIDE))
            texto += QStringLiteral("VALOR CIDE: ") + dinheiro(c.CIDE.vCIDE.toDouble()) + sep;
    }
    const Tencerrante &e = c.encerrante;
    // A positive nBico tells that meter readings were given. This part does not consult
    // DetCombustiveis, and only the BOMBA line is optional within it.
    if (e.nBico > 0) {
        texto += QStringLiteral("ENCERRANTE") + sep;
        texto += QStringLiteral("BICO: ") + QString::number(e.nBico) + sep;
        if (e.nBomba > 0)
            texto += QStringLiteral("BOMBA: ") + QString::number(e.nBomba) + sep;
        texto += QStringLiteral("TANQUE: ") + QString::number(e.nTanque) + sep;
        texto += QStringLiteral("NO INÍCIO: ") + quantidade(e.vEncIni.toDouble(), 3) + sep;
        texto += QStringLiteral("NO FINAL: ") + quantidade(e.vEncFin.toDouble(), 3) + sep;
    }
    return texto;
}

QString TTucaNFeDANFEClass::ManterRastro(const TNFe &aNFE, int inItem)
{
    if (!itemValido(aNFE, inItem) || aNFE.Det[inItem].Prod.rastro.Count() == 0)
        return QString();
    const QString sep = SeparadorDetalhamentos();
    QString texto = sep;
    // No set filters these lines: each batch prints all five fields, also for items that are not
    // medicines.
    for (const TRastroCollectionItem &r : aNFE.Det[inItem].Prod.rastro) {
        texto += QStringLiteral("LOTE: ") + r.nLote + sep + QStringLiteral("QTD: ")
            + dinheiro(r.qLote.toDouble()) + sep + QStringLiteral("FAB: ") + data(r.dFab) + sep
            + QStringLiteral("VAL: ") + data(r.dVal) + sep + QStringLiteral("C.AGREGAÇÃO: ")
            + r.cAgreg + sep;
    }
    return texto;
}

// Returns a percentage or an amount depending on ImprimeDescPorPercentual, so a caller must know
// the flag to know the unit. A discount of 5 on 4 units at 10 gives 5 * 100 / 40 = 12.5; if any of
// the three is not positive the percentage is 0.
double TTucaNFeDANFEClass::ManterVDesc(double dvDesc, double dVUnCom, double dQCom)
{
    if (!ImprimeDescPorPercentual)
        return dvDesc;
    if (dvDesc > 0 && dVUnCom > 0 && dQCom > 0)
        return dvDesc * 100 / (dVUnCom * dQCom);
    return 0;
}

// Taxes of 30 give 15 on products of 200, or 12.5 on an invoice total of 240. A base that is zero
// or negative gives 0, and the custom mode returns its stored figure without looking at the
// amounts.
double TTucaNFeDANFEClass::ManterVTribPerc(double dVTotTrib, double dVProd, double dVNF)
{
    switch (FTributosPercentual) {
    case ptValorProdutos:
        return dVProd > 0 ? dVTotTrib * 100 / dVProd : 0;
    case ptValorNF:
        return dVNF > 0 ? dVTotTrib * 100 / dVNF : 0;
    case ptPersonalizado:
        return FTributosPercentualPersonalizado;
    }
    return 0;
}

QString TTucaNFeDANFEClass::ManterDocreferenciados(const TNFe &aNFE)
{
    if (!ExibeDadosDocReferenciados || aNFE.Ide.NFref.Count() == 0)
        return QString();
    QString texto;
    // Appends one document in brackets and leaves out a label that is already in the text. Two
    // NF-e keys in a row give NFe Ref.:(key1), (key2), and a CT-e after them adds its own label.
    auto acrescentar = [&texto](const QString &rotulo, const QString &detalhe) {
        if (texto.isEmpty())
            texto = rotulo;
        else if (texto.contains(rotulo))
            texto += QStringLiteral(", ");
        else
            texto += QStringLiteral(", ") + rotulo;
        texto += QLatin1Char('(') + detalhe + QLatin1Char(')');
    };
    for (const TNFrefCollectionItem &ref : aNFE.Ide.NFref) {
        if (!ref.refNFe.isEmpty()) {
            // In the access key, 2 digits of state, 4 of year and month and 14 of CNPJ come before
            // the model, so it sits at offset 20 with length 2. Stripping other characters first
            // keeps a prefix or spaces from shifting that offset.
            const QString modelo = Format::onlyDigits(ref.refNFe).mid(20, 2);
            const QString rotulo = modelo == QLatin1String("59")   ? QStringLiteral("CFe-SAT Ref.:")
                                   : modelo == QLatin1String("65") ? QStringLiteral("NFCe Ref.:")
                                                                   : QStringLiteral("NFe Ref.:");
            acrescentar(rotulo, FormatarChaveAcesso(ref.refNFe));
        }
        if (!ref.refCTe.isEmpty())
            acrescentar(QStringLiteral("CTe Ref.:"), FormatarChaveAcesso(ref.refCTe));
        // The tests are independent, not alternatives, so one entry may add more than one
        // document. Each kind has its own sign of being filled: a key, a model, a CNPJ or a
        // number.
        if (ref.RefECF.modelo != ECFModRefVazio)
            acrescentar(QStringLiteral("ECF Ref.:"),
                        QStringLiteral("modelo: ") + ECFModRefToStr(ref.RefECF.modelo)
                            + QStringLiteral(" ECF: ") + ref.RefECF.nECF + QStringLiteral(" COO: ")
                            + ref.RefECF.nCOO);
        if (!ref.RefNF.CNPJ.isEmpty())
            acrescentar(QStringLiteral("NF Ref.:"),
                        QStringLiteral("série: ") + QString::number(ref.RefNF.serie)
                            + QStringLiteral(" número: ") + QString::number(ref.RefNF.nNF)
                            + QStringLiteral(" emit: ") + cnpjCpf(ref.RefNF.CNPJ)
                            + QStringLiteral(" modelo: ") + QString::number(ref.RefNF.modelo));
        if (ref.RefNFP.nNF > 0)
            acrescentar(QStringLiteral("NFP Ref.:"),
                        QStringLiteral("série: ") + QString::number(ref.RefNFP.serie)
                            + QStringLiteral(" número: ") + QString::number(ref.RefNFP.nNF)
                            + QStringLiteral(" modelo: ") + ref.RefNFP.modelo
                            + QStringLiteral(" emit: ") + cnpjCpf(ref.RefNFP.CNPJCPF)
                            + QStringLiteral(" IE: ") + ref.RefNFP.IE + QStringLiteral(" UF: ")
                            + CodigoUFToSiglaUF(ref.RefNFP.cUF));
    }
    if (!texto.isEmpty())
        texto += SeparadorDetalhamentos();
    return texto;
}

QString TTucaNFeDANFEClass::ManterContingencia(const TNFe &aNFE)
{
    // Normal emission needs no notice, teDPEC has its own wording with start and reason, and every
    // other type shares the general wording.
    switch (aNFE.Ide.tpEmis) {
    case teNormal:
        return QString();
    case teDPEC: {
        const QString inicio = aNFE.Ide.dhCont.isValid() ? dataHoraSistema(aNFE.Ide.dhCont)
                                                         : QStringLiteral(" ");
        const QString motivo = aNFE.Ide.xJust.isEmpty() ? QStringLiteral(" ") : aNFE.Ide.xJust;
        return QStringLiteral("DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA "
                              "RECEITA FEDERAL DO BRASIL;")
            + QStringLiteral("DATA/HORA INÍCIO: ") + inicio + QLatin1Char(';')
            + QStringLiteral("MOTIVO CONTINGÊNCIA: ") + motivo + QLatin1Char(';');
    }
    default:
        return QStringLiteral("DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS;");
    }
}

TTucaNFeDANFCEClass::TTucaNFeDANFCEClass(QObject *AOwner) : TTucaDFeDANFeReport(AOwner) {}

QString TTucaNFeDANFCEClass::ManterDescricaoPagamentos(const TpagCollectionItem &aPagto)
{
    QString bandeira, autorizacao;
    // Brand and authorisation are filled only for credit or debit cards with integrated payment;
    // otherwise both stay empty.
    if ((aPagto.tPag == fpCartaoCredito || aPagto.tPag == fpCartaoDebito)
        && aPagto.tpIntegra == tiPagIntegrado) {
        bandeira = BandeiraCartaoToDescricao(aPagto.tBand);
        autorizacao = QStringLiteral("- Aut: ") + aPagto.cAut;
    }
    QString texto;
    // Type and brand each bring a trailing blank, even when the brand is empty, so with the
    // default set a cash payment ends in two blanks.
    if (DescricaoPagamentos.count(icaTipo))
        texto += FormaPagamentoToDescricao(aPagto.tPag) + QLatin1Char(' ');
    if (DescricaoPagamentos.count(icaBandeira))
        texto += bandeira + QLatin1Char(' ');
    if (DescricaoPagamentos.count(icaAutorizacao))
        texto += autorizacao;
    return texto;
}
