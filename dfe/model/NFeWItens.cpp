/*
 * Writes the item part of an NF-e through the shared Gerador: for each entry of NFe.Det it emits
 * the det element with its product data, tax frame, optional returned-tax group and free text.
 * GerarDet passes the item index down, and the lower methods look their data up again in
 * NFe.Det[i], so the index must stay valid throughout. Elements come out in call order, which
 * makes the sequence of calls part of the layout. Gerador.IDNivel is state carried between calls:
 * nested groups move it, so it is set back before fields of an outer group follow. versao()
 * selects fields, formats and limits, while doubtful values raise an alert and writing goes on.
 */
#include "dfe/model/NFeW.h"
#include "dfe/model/NFeWCampos.h"

#include "dfe/model/DocumentValidator.h"
#include "dfe/model/FiscalRoutines.h"
#include "dfe/services/DFeUtilities.h"
#include "platform/Format.h"

// The item list: det, prod with its customs, export and traceability groups, and the groups
// of specific products (vehicles, medicines, firearms, fuel).

using namespace nfe_escrita;

namespace {

// Shared by the alerts that report too many entries in a list, whatever the list is.
const QString kDescItem = QStringLiteral("Numero do item");

using V = TveicProd;
// Row order is output order. A row holds format, id, tag, minimum and maximum size, occurrence (1
// required, 0 optional), description and getter, then optional version bounds, lower before upper.
// Cilin and CMT each have two rows because the tag changes at 2.00: cilin and CMT carry 2.00 as
// lower bound, CM3 and CMKG carry 0 and 2.00. Change such a pair together, or a layout could get
// both tags or neither. Lambdas stand where an enumeration must first become its code text.
const Campo<V> kVeicProd[] = {
    {tcStr, "J02", "tpOp", 1, 1, 1, "Tipo da operação",
     [](const V &o) { return QVariant(TipoOperacaoToStr(o.tpOP)); }},
    {tcStr, "J03", "chassi", 17, 17, 1, "Número do chassi", CAMPO(V, chassi)},
    {tcStr, "J04", "cCor", 4, 4, 1, "Cor do Veículo", CAMPO(V, cCor)},
    {tcStr, "J05", "xCor", 1, 40, 1, "Descrição da Cor", CAMPO(V, xCor)},
    {tcStr, "J06", "pot", 1, 4, 1, "Potência Motor", CAMPO(V, pot)},
    {tcStr, "J07", "cilin", 4, 4, 1, "Cilindradas", CAMPO(V, Cilin), 2.00},
    {tcStr, "J07", "CM3", 4, 4, 1, "Cilindradas", CAMPO(V, Cilin), 0, 2.00},
    {tcStr, "J08", "pesoL", 0, 9, 1, "Peso Líquido (em kg)", CAMPO(V, pesoL)},
    {tcStr, "J09", "pesoB", 0, 9, 1, "Peso Bruto (em kg)", CAMPO(V, pesoB)},
    {tcStr, "J10", "nSerie", 0, 9, 1, "Número de série", CAMPO(V, nSerie)},
    {tcStr, "J11", "tpComb", 2, 2, 1, "Tipo de combustível", CAMPO(V, tpComb)},
    {tcStr, "J12", "nMotor", 0, 21, 1, "Número de Motor", CAMPO(V, nMotor)},
    {tcStr, "J13", "CMT", 9, 9, 1, "Capacidade Máxima de Tração", CAMPO(V, CMT), 2.00},
    {tcStr, "J13", "CMKG", 9, 9, 1, "Capacidade Máxima de Tração", CAMPO(V, CMT), 0, 2.00},
    {tcStr, "J14", "dist", 0, 4, 1, "Distância entre os eixos", CAMPO(V, dist)},
    {tcInt, "J16", "anoMod", 0, 4, 1, "Ano do Modelo de Fabricação", CAMPO(V, anoMod)},
    {tcInt, "J17", "anoFab", 0, 4, 1, "Ano de Fabricação", CAMPO(V, anoFab)},
    {tcStr, "J18", "tpPint", 0, 1, 1, "Tipo de Pintura", CAMPO(V, tpPint)},
    {tcInt, "J19", "tpVeic", 0, 2, 1, "Tipo de Veículo", CAMPO(V, tpVeic)},
    {tcInt, "J20", "espVeic", 0, 1, 1, "Espécie de veículo", CAMPO(V, espVeic)},
    {tcStr, "J21", "VIN", 0, 1, 1, "Condição do VIN", CAMPO(V, VIN)},
    {tcStr, "J22", "condVeic", 0, 1, 1, "Condições do Veículo",
     [](const V &o) { return QVariant(CondicaoVeiculoToStr(o.condVeic)); }},
    {tcStr, "J23", "cMod", 0, 6, 1, "Modelo do Veículo", CAMPO(V, cMod)},
    {tcStr, "J24", "cCorDENATRAN", 0, 2, 1, "Código da Cor DENATRAN", CAMPO(V, cCorDENATRAN),
     2.00},
    {tcInt, "J25", "lota", 1, 3, 1, "Indicador de lotação", CAMPO(V, lota), 2.00},
    {tcInt, "J26", "tpRest", 1, 1, 1, "Restrição", CAMPO(V, tpRest), 2.00},
};

using M = TmedCollectionItem;
// Used by GerarMed only below 4.00. From 4.00 on the lot data of an item goes out through kRastro
// instead.
const Campo<M> kMedLote[] = {
    {tcStr, "K02", "nLote", 1, 20, 1, "Número do Lote do medicamento", CAMPO(M, nLote)},
    {tcDe3, "K03", "qLote", 0, 11, 1, "Quantidade de produto no Lote do medicamento",
     CAMPO(M, qLote)},
    {tcDat, "K04", "dFab", 10, 10, 1, "Data de fabricação", CAMPO(M, dFab)},
    {tcDat, "K05", "dVal", 10, 10, 1, "Data de validade", CAMPO(M, dVal)},
};

using A = TarmaCollectionItem;
// The weapon type is an enumeration, so its getter converts it to the code text; the other rows
// hand over the member directly.
const Campo<A> kArma[] = {
    {tcStr, "L02", "tpArma", 1, 1, 1, "Indicador do tipo de arma de fogo",
     [](const A &o) { return QVariant(TipoArmaToStr(o.tpArma)); }},
    {tcStr, "L03", "nSerie", 1, 15, 1, "Número de série", CAMPO(A, nSerie)},
    {tcStr, "L04", "nCano", 1, 15, 1, "Numero de série do cano", CAMPO(A, nCano)},
    {tcStr, "L05", "descr", 1, 256, 1, "Descrição completa", CAMPO(A, descr)},
};

// All three rows are required, so once GerarCIDE finds one positive amount the other two are
// passed on as well, even when zero.
const Campo<TCIDE> kCIDE[] = {
    {tcDe4, "L106", "qBCProd", 1, 16, 1, "BC da CIDE", CAMPO(TCIDE, qBCProd)},
    {tcDe4, "L107", "vAliqProd", 1, 15, 1, "Valor da alíquota (em reais)",
     CAMPO(TCIDE, vAliqProd)},
    {tcDe2, "L108", "vCIDE", 1, 15, 1, "Valor da CIDE", CAMPO(TCIDE, vCIDE)},
};

using E = Tencerrante;
// nBomba is the only optional row here. The table has no presence test of its own; GerarComb
// decides by nBico whether the group is written.
const Campo<E> kEncerrante[] = {
    {tcInt, "LA12", "nBico", 1, 3, 1, "Número de identificação do bico", CAMPO(E, nBico)},
    {tcInt, "LA13", "nBomba", 1, 3, 0, "Número de identificação da bomba", CAMPO(E, nBomba)},
    {tcInt, "LA14", "nTanque", 1, 3, 1, "Número de identificação do tanque", CAMPO(E, nTanque)},
    {tcDe3, "LA15", "vEncIni", 1, 15, 1, "Valor do Encerrante no início do abastecimento",
     CAMPO(E, vEncIni)},
    {tcDe3, "LA16", "vEncFin", 1, 15, 1, "Valor do Encerrante no final do abastecimento",
     CAMPO(E, vEncFin)},
};

// Belongs to the fuel layout below 2.00 and is reached only through the icmsAntigo branch of
// GerarComb.
const Campo<TICMSComb> kICMSComb[] = {
    {tcDe2, "L110", "vBCICMS", 1, 15, 1, "BC do ICMS", CAMPO(TICMSComb, vBCICMS)},
    {tcDe2, "L111", "vICMS", 1, 15, 1, "Valor do ICMS", CAMPO(TICMSComb, vICMS)},
    {tcDe2, "L112", "vBCICMSST", 1, 15, 1, "BC do ICMS ST retido", CAMPO(TICMSComb, vBCICMSST)},
    {tcDe2, "L113", "vICMSST", 1, 15, 1, "Valor do ICMS Substituição Tributaria",
     CAMPO(TICMSComb, vICMSST)},
};

const Campo<TICMSInter> kICMSInter[] = {
    {tcDe2, "L115", "vBCICMSSTDest", 1, 15, 1, "BC do ICMS ST da UF de destino",
     CAMPO(TICMSInter, vBCICMSSTDest)},
    {tcDe2, "L116", "vICMSSTDest", 1, 15, 1,
     "Valor do ICMS Substituição Tributaria da UF de Destino", CAMPO(TICMSInter, vICMSSTDest)},
};

// UFCons is missing here on purpose of order: GerarICMSCons writes it by hand after these two
// amounts, so that its state check can follow directly.
const Campo<TICMSCons> kICMSCons[] = {
    {tcDe2, "L118", "vBCICMSSTCons", 1, 15, 1, "Valor do ICMS ST da UF de consumo",
     CAMPO(TICMSCons, vBCICMSSTCons)},
    {tcDe2, "L119", "vICMSSTCons", 1, 15, 1,
     "Valor do ICMS Substituição Tributaria da UF de Consumo", CAMPO(TICMSCons, vICMSSTCons)},
};

using R = TRastroCollectionItem;
// Has the same four lot fields as kMedLote under its own ids, plus the optional cAgreg. A change
// to the size of a lot field probably concerns both tables.
const Campo<R> kRastro[] = {
    {tcStr, "I81", "nLote", 1, 20, 1, "Número do Lote do medicamento", CAMPO(R, nLote)},
    {tcDe3, "I82", "qLote", 0, 11, 1, "Quantidade de produto no Lote do medicamento",
     CAMPO(R, qLote)},
    {tcDat, "I83", "dFab", 10, 10, 1, "Data de fabricação", CAMPO(R, dFab)},
    {tcDat, "I84", "dVal", 10, 10, 1, "Data de validade", CAMPO(R, dVal)},
    {tcStr, "I85", "cAgreg", 1, 20, 0, "Código de Agregação", CAMPO(R, cAgreg)},
};

// Called after a list has been written, so surplus entries are reported but not cut off. The id
// and tag are those of the list concerned, and the limit appears in the message text.
void alertaItens(TGerador &g, const QString &id, const QString &tag, int maximo)
{
    g.wAlerta(id, tag, kDescItem,
              QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ")
                  + QString::number(maximo));
}

// Shared by the two places that write UFCons, in GerarComb and in GerarICMSCons, which take the
// state from different members.
void checarUFConsumo(TGerador &g, const QString &UF)
{
    if (!ValidarUF(UF))
        g.wAlerta(QStringLiteral("L120"), QStringLiteral("UFcons"),
                  QStringLiteral("Sigla da UF de consumo"), kInvalido);
}

} // namespace

// Runs the items in list order. The nItem attribute comes from Prod.nItem and not from the loop
// index, so numbering is up to whoever fills the list.
void TNFeW::GerarDet()
{
    for (int i = 0; i < NFe.Det.Count(); ++i) {
        const TDetCollectionItem &det = NFe.Det[i];
        const QString nItem = QString::number(det.Prod.nItem);
        // The attribute is part of the opening text, for example det nItem="3" for item 3, whereas
        // the closing call below names only /det.
        Gerador.wGrupo(QLatin1String("det nItem=\"") + nItem + QLatin1Char('"'),
                       QStringLiteral("H01"));
        GerarProd(i);
        GerarImposto(i);
        // The returned-tax group depends on the percentage alone: with pDevol at zero it is left
        // out, whatever else the item holds.
        if (positivo(det.pDevol))
            GerarImpostoDevol(i);
        // The product and tax groups have moved the level to their own ids. infAdProd belongs to
        // det again, so the level must return to H01 before it is written.
        Gerador.IDNivel = QStringLiteral("H01");
        Gerador.wCampo(tcStr, QStringLiteral("V01"), QStringLiteral("infAdProd"), 1, 500, 0,
                       det.infAdProd, QStringLiteral("Informações adicionais do Produto"));
        Gerador.wGrupo(QStringLiteral("/det"));
    }
    // Checked once after the loop: with 991 items all 991 are written and a single alert follows.
    if (NFe.Det.Count() > 990)
        Gerador.wAlerta(QStringLiteral("H02"), QStringLiteral("nItem"), kDescItem,
                        QStringLiteral("Número de ocorrências maior que o máximo permitido - "
                                       "Máximo 990"));
}

// Writes the prod group in fixed order, with the sub-groups called at the point where their
// elements belong. Moving one of those calls moves its elements in the output, and fields after it
// may then run under the wrong level.
void TNFeW::GerarProd(int i)
{
    const TProd &p = NFe.Det[i].Prod;
    TGerador &g = Gerador;
    const double v = versao();
    // Used for both cEAN and cEANTrib. The field is written first, with occurrence 1 and minimum
    // size 0, so an empty code is still handed to the writer. The check is skipped for an empty
    // value and for the literal SEM GTIN, since neither is a barcode; otherwise a non-empty text
    // from validate is the error and becomes the alert message.
    const auto gtin = [&](const QString &id, const QString &tag, const QString &valor,
                          const QString &desc) {
        g.wCampo(tcStr, id, tag, 0, 14, 1, valor, desc);
        if (!valor.isEmpty() && valor != QLatin1String("SEM GTIN")) {
            const QString erro = DocumentValidator::validate(DocumentValidator::Gtin, valor);
            if (!erro.isEmpty())
                g.wAlerta(id, tag, desc, erro);
        }
    };

    g.wGrupo(QStringLiteral("prod"), QStringLiteral("I01"));
    g.wCampo(tcStr, QStringLiteral("I02"), QStringLiteral("cProd"), 1, 60, 1, p.cProd,
             QStringLiteral("Código do produto ou serviço"));
    gtin(QStringLiteral("I03"), QStringLiteral("cEAN"), p.cEAN,
         QStringLiteral("Código de Barra do Item"));
    // The fixed test text replaces the description only when all three hold: item number 1, test
    // environment and model 65. Item 2 of the same document keeps its own xProd, and so does item
    // 1 of a model 55 document.
    const bool homologacaoNFCe = p.nItem == 1 && NFe.Ide.tpAmb == taHomologacao
        && NFe.Ide.modelo == 65;
    const QString xProdHomologacao =
        QStringLiteral("NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
    g.wCampo(tcStr, QStringLiteral("I04"), QStringLiteral("xProd"), 1, 120, 1,
             homologacaoNFCe ? xProdHomologacao : p.xProd,
             QStringLiteral("Descrição do Produto ou Serviço"));
    // NCM is optional below version 2.00 and required from 2.00 on.
    g.wCampo(tcStr, QStringLiteral("I05"), QStringLiteral("NCM"), 2, 8, v >= 2.00 ? 1 : 0, p.NCM,
             QStringLiteral("Código NCM"));
    // The NVE codes sit between NCM and CEST. GerarNVE sets the level back to I01 itself, so the
    // product fields can go on directly.
    GerarNVE(i);
    const QString descCEST = QStringLiteral("Código Identificador da Substitução Tributária");
    if (v >= 4.00) {
        // From 4.00 on indEscala and CNPJFab depend on CEST: without a digit in CEST all three are
        // skipped, even if the other two are filled. cBenef below stands outside this condition.
        // Punctuation is dropped first, so 12.345.67 becomes the seven digits 1234567.
        if (!Format::onlyDigits(p.CEST).isEmpty()) {
            g.wCampo(tcStr, QStringLiteral("I05c"), QStringLiteral("CEST"), 7, 7, 1,
                     Format::onlyDigits(p.CEST), descCEST);
            g.wCampo(tcStr, QStringLiteral("I05d"), QStringLiteral("indEscala"), 1, 1, 0,
                     IndEscalaToStr(p.indEscala),
                     QStringLiteral("Indicador de Escala de Produção"));
            g.wCampo(tcStr, QStringLiteral("I05e"), QStringLiteral("CNPJFab"), 14, 14, 0,
                     p.CNPJFab, QStringLiteral("CNPJ do Fabricante da Mercadoria"));
        }
        g.wCampo(tcStr, QStringLiteral("I05f"), QStringLiteral("cBenef"), 8, 10, 0, p.cBenef,
                 QStringLiteral("Código de Benefício Fiscal na UF aplicado ao item"));
    } else {
        // Before 4.00 CEST has another id and no companions. It is passed on even when empty, and
        // occurrence 0 marks it as optional.
        g.wCampo(tcStr, QStringLiteral("I05w"), QStringLiteral("CEST"), 7, 7, 0,
                 Format::onlyDigits(p.CEST), descCEST);
    }
    g.wCampo(tcStr, QStringLiteral("I06"), QStringLiteral("EXTIPI"), 2, 3, 0, p.EXTIPI,
             QStringLiteral("EX_TIPI"));
    // Only digits are passed on, so a CFOP entered as 5.102 fits the exact size of four as 5102.
    g.wCampo(tcEsp, QStringLiteral("I08"), QStringLiteral("CFOP"), 4, 4, 1,
             Format::onlyDigits(p.CFOP), QStringLiteral("CFOP"));
    g.wCampo(tcStr, QStringLiteral("I09"), QStringLiteral("uCom"), 1, 6, 1, p.uCom,
             QStringLiteral("Unidade Comercial"));
    g.wCampo(tcDe4, QStringLiteral("I10"), QStringLiteral("qCom"), 0, 15, 1, p.qCom,
             QStringLiteral("Quantidade Comercial"));
    // Unit prices change from the four-decimal to the ten-decimal format at 2.00. vUnTrib below
    // follows the same rule, while the quantities keep four decimals in all versions.
    g.wCampo(v >= 2.00 ? tcDe10 : tcDe4, QStringLiteral("I10a"), QStringLiteral("vUnCom"), 0, 21,
             1, p.vUnCom, QStringLiteral("Valor Unitário de Comercialização"));
    g.wCampo(tcDe2, QStringLiteral("I11"), QStringLiteral("vProd"), 0, 15, 1, p.vProd,
             QStringLiteral("Valor Total Bruto dos Produtos ou Serviços"));
    gtin(QStringLiteral("I12"), QStringLiteral("cEANTrib"), p.cEANTrib,
         QStringLiteral("Código de Barra do Item Tributação"));
    g.wCampo(tcStr, QStringLiteral("I13"), QStringLiteral("uTrib"), 1, 6, 1, p.uTrib,
             QStringLiteral("Unidade Tributável"));
    g.wCampo(tcDe4, QStringLiteral("I14"), QStringLiteral("qTrib"), 0, 15, 1, p.qTrib,
             QStringLiteral("Quantidade Tributável"));
    g.wCampo(v >= 2.00 ? tcDe10 : tcDe4, QStringLiteral("I14a"), QStringLiteral("vUnTrib"), 0,
             21, 1, p.vUnTrib, QStringLiteral("Valor unitário de Tributação"));
    g.wCampo(tcDe2, QStringLiteral("I15"), QStringLiteral("vFrete"), 0, 15, 0, p.vFrete,
             QStringLiteral("Valor Total do Frete"));
    g.wCampo(tcDe2, QStringLiteral("I16"), QStringLiteral("vSeg"), 0, 15, 0, p.vSeg,
             QStringLiteral("Valor Total do Seguro"));
    g.wCampo(tcDe2, QStringLiteral("I17"), QStringLiteral("vDesc"), 0, 15, 0, p.vDesc,
             QStringLiteral("Valor do desconto"));
    g.wCampo(tcDe2, QStringLiteral("I17a"), QStringLiteral("vOutro"), 0, 15, 0, p.vOutro,
             QStringLiteral("Outras Despesas Acessórias"));
    if (v >= 2.00)
        g.wCampo(tcStr, QStringLiteral("I17b"), QStringLiteral("indTot"), 1, 1, 1,
                 IndicadorTotalToStr(p.IndTot),
                 QStringLiteral("Indicador de soma no total da NFe"));
    // Both lists open groups with levels of their own, which is why the level is set again before
    // xPed.
    GerarDI(i);
    GerarDetExport(i);
    // The TXT fields after the declarations and export details belong to the product again.
    g.IDNivel = QStringLiteral("I01");
    g.wCampo(tcStr, QStringLiteral("I30"), QStringLiteral("xPed"), 1, 15, 0, p.xPed,
             QStringLiteral("Pedido"));
    g.wCampo(tcStr, QStringLiteral("I31"), QStringLiteral("nItemPed"), 6, 6, 0,
             Format::onlyDigits(p.nItemPed),
             QStringLiteral("Item do Pedido de Compra da DI – adição"));
    g.wCampo(tcStr, QStringLiteral("I70"), QStringLiteral("nFCI"), 36, 36, 0, p.nFCI,
             QStringLiteral("Número de Controle da FCI"));
    // Traceability exists as a group of its own only from 4.00 on. In older layouts the lot fields
    // are written inside med by GerarMed.
    if (v >= 4.00)
        GerarRastro(i);
    // Each of the four decides for itself whether it has data: a chassis for vehicles, list
    // entries for medicines and firearms, a positive ANP code for fuel. Nothing here makes them
    // exclude one another, so an item filled for two kinds gets both groups.
    GerarVeicProd(i);
    GerarMed(i);
    GerarArma(i);
    GerarComb(i);
    // The groups of specific products may have moved the level, and nRECOPI is again a field of
    // the product.
    g.IDNivel = QStringLiteral("I01");
    g.wCampo(tcStr, QStringLiteral("L109"), QStringLiteral("nRECOPI"), 20, 20, 0, p.nRECOPI,
             QStringLiteral("Número do RECOPI"));
    // The number is optional, so a value of blanks counts as not given and raises no alert.
    if (!p.nRECOPI.trimmed().isEmpty() && !ValidarRECOPI(p.nRECOPI))
        g.wAlerta(QStringLiteral("L109"), QStringLiteral("nRECOPI"),
                  QStringLiteral("Número do RECOPI"), kInvalido);
    g.wGrupo(QStringLiteral("/prod"));
}

// Writes the NVE codes as repeated fields without a surrounding group, which is why the level is
// moved by hand here instead of by wGrupo. A ninth code is still written and then reported.
void TNFeW::GerarNVE(int i)
{
    const auto &lista = NFe.Det[i].Prod.NVE;
    const QString desc = QStringLiteral("Nomenclatura de Valor Aduaneiro e Estatística");
    for (const TNVECollectionItem &n : lista) {
        // Each code is a TXT record of its own.
        Gerador.gtNivel(QStringLiteral("I05A"));
        Gerador.wCampo(tcStr, QStringLiteral("I05a"), QStringLiteral("NVE"), 6, 6, 0, n.NVE, desc);
        if (!ValidarNVE(n.NVE))
            Gerador.wAlerta(QStringLiteral("I05a"), QStringLiteral("NVE"), desc, kInvalido);
    }
    if (lista.Count() > 8)
        alertaItens(Gerador, QStringLiteral("I05a"), QStringLiteral("NVE"), 8);
    // Undoes the level change made for the code records; without it the following CEST and the
    // rest of the product fields would run under I05A.
    Gerador.IDNivel = QStringLiteral("I01");
}

// Writes one DI group per import declaration, with its additions nested inside before the group
// closes.
void TNFeW::GerarDI(int i)
{
    const auto &lista = NFe.Det[i].Prod.DI;
    TGerador &g = Gerador;
    const double v = versao();
    for (int j = 0; j < lista.Count(); ++j) {
        const TDICollectionItem &di = lista[j];
        g.wGrupo(QStringLiteral("DI"), QStringLiteral("I18"));
        const QString descDI = QStringLiteral("Numero do Documento de Importação DI/DSI/DA");
        g.wCampo(tcStr, QStringLiteral("I19"), QStringLiteral("nDI"), 1, 12, 1, di.nDi, descDI);
        // Three kinds of document share this field, so one matching format is enough. The alert
        // comes only when the number fails all three checks.
        if (!ValidarNumeroDA(di.nDi) && !ValidarNumeroDI(di.nDi)
            && !ValidarNumeroDeclaracaoImpressa(di.nDi))
            g.wAlerta(QStringLiteral("I19"), QStringLiteral("nDI"), descDI, kInvalido);
        g.wCampo(tcDat, QStringLiteral("I20"), QStringLiteral("dDI"), 10, 10, 1, di.dDi,
                 QStringLiteral("Data de registro da DI/DSI/DA"));
        g.wCampo(tcStr, QStringLiteral("I21"), QStringLiteral("xLocDesemb"), 1, 60, 1,
                 di.xLocDesemb, QStringLiteral("Local de Desembaraço"));
        const QString descUF =
            QStringLiteral("Sigla da UF onde ocorreu o Desembaraço Aduaneiro");
        g.wCampo(tcStr, QStringLiteral("I22"), QStringLiteral("UFDesemb"), 2, 2, 1, di.UFDesemb,
                 descUF);
        if (!ValidarUF(di.UFDesemb))
            g.wAlerta(QStringLiteral("I22"), QStringLiteral("UFDesemb"), descUF, kInvalido);
        g.wCampo(tcDat, QStringLiteral("I23"), QStringLiteral("dDesemb"), 10, 10, 1, di.dDesemb,
                 QStringLiteral("Data do Desembaraço Aduaneiro"));
        // These fields stand between the clearance date and the exporter code, so the version
        // branch has to stay at this place and cannot move to the end of the group.
        if (v >= 3.00) {
            g.wCampo(tcStr, QStringLiteral("I23a"), QStringLiteral("tpViaTransp"), 2, 2, 1,
                     TipoViaTranspToStr(di.tpViaTransp),
                     QStringLiteral("Via de Transporte Internacional"));
            // The AFRMM amount is required for sea transport only; with any other route it is
            // passed on as optional.
            g.wCampo(tcDe2, QStringLiteral("I23b"), QStringLiteral("vAFRMM"), 0, 15,
                     di.tpViaTransp == tvMaritima ? 1 : 0, di.vAFRMM,
                     QStringLiteral("Valor da AFRMM"));
            g.wCampo(tcStr, QStringLiteral("I23c"), QStringLiteral("tpIntermedio"), 1, 1, 1,
                     TipoIntermedioToStr(di.tpIntermedio),
                     QStringLiteral("Forma de Importação"));
            g.wCampo(tcStr, QStringLiteral("I23d"), QStringLiteral("CNPJ"), 14, 14, 0, di.CNPJ,
                     QStringLiteral("CNPJ(MF)"));
            g.wCampo(tcStr, QStringLiteral("I23e"), QStringLiteral("UFTerceiro"), 2, 2, 0,
                     di.UFTerceiro, QStringLiteral("Sigla da UF"));
            // UFTerceiro is optional, so only a filled value is checked, unlike UFDesemb above,
            // which is always checked.
            if (!di.UFTerceiro.isEmpty() && !ValidarUF(di.UFTerceiro))
                g.wAlerta(QStringLiteral("I23e"), QStringLiteral("UFTerceiro"),
                          QStringLiteral("Sigla da UF"), kInvalido);
        }
        g.wCampo(tcStr, QStringLiteral("I24"), QStringLiteral("cExportador"), 1, 60, 1,
                 di.cExportador, QStringLiteral("Código do exportador"));
        // Needs both indexes, because the additions belong to declaration j of item i. It must run
        // before the DI group is closed.
        GerarAdi(i, j);
        g.wGrupo(QStringLiteral("/DI"));
    }
    if (lista.Count() > 100)
        alertaItens(g, QStringLiteral("I18"), QStringLiteral("DI"), 100);
}

// Writes the additions of one declaration. The limit of 100 therefore counts per declaration and
// not per item.
void TNFeW::GerarAdi(int i, int j)
{
    const auto &lista = NFe.Det[i].Prod.DI[j].adi;
    TGerador &g = Gerador;
    for (const TAdiCollectionItem &a : lista) {
        g.wGrupo(QStringLiteral("adi"), QStringLiteral("I25"));
        g.wCampo(tcInt, QStringLiteral("I26"), QStringLiteral("nAdicao"), 1, 3, 1, a.nAdicao,
                 QStringLiteral("Numero da Adição"));
        g.wCampo(tcInt, QStringLiteral("I27"), QStringLiteral("nSeqAdic"), 1, 3, 1, a.nSeqAdi,
                 QStringLiteral("Numero seqüencial do item dentro da adição"));
        g.wCampo(tcStr, QStringLiteral("I28"), QStringLiteral("cFabricante"), 1, 60, 1,
                 a.cFabricante, QStringLiteral("Fabricante"));
        g.wCampo(tcDe2, QStringLiteral("I29"), QStringLiteral("vDescDI"), 0, 15, 0, a.vDescDI,
                 QStringLiteral("Valor do desconto do item da DI – adição"));
        g.wCampo(tcStr, QStringLiteral("I29a"), QStringLiteral("nDraw"), 9, 11, 0, a.nDraw,
                 QStringLiteral("Número do Drawback"));
        // Drawback is optional: an empty or blank number passes silently, anything else must
        // satisfy the check or raises an alert.
        if (!a.nDraw.trimmed().isEmpty() && !ValidarDrawback(a.nDraw))
            g.wAlerta(QStringLiteral("I29a"), QStringLiteral("nDraw"),
                      QStringLiteral("Número do Drawback"), kInvalido);
        g.wGrupo(QStringLiteral("/adi"));
    }
    if (lista.Count() > 100)
        alertaItens(g, QStringLiteral("I25"), QStringLiteral("adi"), 100);
}

// Writes one detExport group per entry. The group is opened even when the entry has neither a
// drawback number nor indirect export data.
void TNFeW::GerarDetExport(int i)
{
    const auto &lista = NFe.Det[i].Prod.detExport;
    TGerador &g = Gerador;
    for (const TdetExportCollectionItem &e : lista) {
        g.wGrupo(QStringLiteral("detExport"), QStringLiteral("I50"));
        g.wCampo(tcStr, QStringLiteral("I51"), QStringLiteral("nDraw"), 9, 11, 0, e.nDraw,
                 QStringLiteral("Número do Drawback"));
        if (!e.nDraw.trimmed().isEmpty() && !ValidarDrawback(e.nDraw))
            g.wAlerta(QStringLiteral("I51"), QStringLiteral("nDraw"),
                      QStringLiteral("Número do Drawback"), kInvalido);
        // Either value opens the indirect export group, but inside it nRE, chNFe and qExport are
        // all required. With only nRE filled, chNFe still goes through its write and its check as
        // an empty value.
        if (!e.nRE.isEmpty() || !e.chNFe.isEmpty()) {
            g.wGrupo(QStringLiteral("exportInd"), QStringLiteral("I52"));
            const QString descRE = QStringLiteral("Número do Registro de Exportação");
            g.wCampo(tcStr, QStringLiteral("I53"), QStringLiteral("nRE"), 12, 12, 1, e.nRE, descRE);
            if (!ValidarNumeroRE(e.nRE))
                g.wAlerta(QStringLiteral("I53"), QStringLiteral("nRE"), descRE, kInvalido);
            const QString descChave = QStringLiteral("Chave de acesso das NF-e referenciadas");
            // The access key must have exactly 44 digits, so spaces or separators used for display
            // are removed before writing.
            g.wCampo(tcEsp, QStringLiteral("I54"), QStringLiteral("chNFe"), 44, 44, 1,
                     Format::onlyDigits(e.chNFe), descChave);
            if (!ValidarChaveAcesso(e.chNFe))
                g.wAlerta(QStringLiteral("I54"), QStringLiteral("chNFe"), descChave, kInvalido);
            g.wCampo(tcDe4, QStringLiteral("I55"), QStringLiteral("qExport"), 0, 15, 1, e.qExport,
                     QStringLiteral("Qtde Exportada"));
            g.wGrupo(QStringLiteral("/exportInd"));
        }
        g.wGrupo(QStringLiteral("/detExport"));
    }
    if (lista.Count() > 500)
        alertaItens(g, QStringLiteral("I50"), QStringLiteral("detExport"), 500);
}

// Called by GerarProd only from 4.00 on; there is no version test here, so another caller would
// have to make it.
void TNFeW::GerarRastro(int i)
{
    const auto &lista = NFe.Det[i].Prod.rastro;
    for (const TRastroCollectionItem &r : lista) {
        Gerador.wGrupo(QStringLiteral("rastro"), QStringLiteral("I80"));
        escreverCampos(Gerador, r, kRastro, versao());
        Gerador.wGrupo(QStringLiteral("/rastro"));
    }
    if (lista.Count() > 500)
        alertaItens(Gerador, QStringLiteral("I80"), QStringLiteral("rastro"), 500);
}

// Specific products ------------------------------------------------------------------------

void TNFeW::GerarVeicProd(int i)
{
    const TveicProd &veic = NFe.Det[i].Prod.veicProd;
    // The chassis number acts as the presence flag: without it the whole group is dropped, even
    // when other vehicle fields are filled.
    if (veic.chassi.trimmed().isEmpty())
        return;
    Gerador.wGrupo(QStringLiteral("veicProd"), QStringLiteral("J01"));
    escreverCampos(Gerador, veic, kVeicProd, versao());
    Gerador.wGrupo(QStringLiteral("/veicProd"));
}

// The content of med changes at 4.00: the ANVISA code and the exemption reason take the place of
// the lot fields. The maximum price closes the group in both layouts.
void TNFeW::GerarMed(int i)
{
    const auto &lista = NFe.Det[i].Prod.med;
    TGerador &g = Gerador;
    const bool v400 = versao() >= 4.00;
    for (const TmedCollectionItem &m : lista) {
        g.wGrupo(QStringLiteral("med"), QStringLiteral("K01"));
        if (v400) {
            const QString desc = QStringLiteral("Código de Produto da ANVISA");
            g.wCampo(tcStr, QStringLiteral("K01a"), QStringLiteral("cProdANVISA"), 6, 13, 1,
                     m.cProdANVISA, desc);
            if (!ValidarProdANVISA(m.cProdANVISA))
                g.wAlerta(QStringLiteral("K01a"), QStringLiteral("cProdANVISA"), desc,
                          QStringLiteral("Valor inválido."));
            g.wCampo(tcStr, QStringLiteral("K01b"), QStringLiteral("xMotivoIsencao"), 1, 255, 0,
                     m.xMotivoIsencao,
                     QStringLiteral("Motivo da isenção do registro na ANVISA"));
        } else {
            // Lot, quantity and dates are written here only for layouts below 4.00, where
            // GerarProd does not call GerarRastro.
            escreverCampos(g, m, kMedLote, versao());
        }
        g.wCampo(tcDe2, QStringLiteral("K06"), QStringLiteral("vPMC"), 0, 15, 1, m.vPMC,
                 QStringLiteral("Preço Máximo ao Consumidor"));
        g.wGrupo(QStringLiteral("/med"));
    }
    // The limit follows the layout too: two entries raise an alert at 4.00, where one is allowed,
    // but none at 3.10, where the limit is 500.
    const int limite = v400 ? 1 : 500;
    if (lista.Count() > limite)
        alertaItens(g, QStringLiteral("K01"), QStringLiteral("med"), limite);
}

// Writes one arma group per list entry, so an item without firearms produces nothing. Past 500
// entries an alert follows the complete list.
void TNFeW::GerarArma(int i)
{
    const auto &lista = NFe.Det[i].Prod.arma;
    for (const TarmaCollectionItem &a : lista) {
        Gerador.wGrupo(QStringLiteral("arma"), QStringLiteral("L01"));
        escreverCampos(Gerador, a, kArma, versao());
        Gerador.wGrupo(QStringLiteral("/arma"));
    }
    if (lista.Count() > 500)
        alertaItens(Gerador, QStringLiteral("L01"), QStringLiteral("arma"), 500);
}

void TNFeW::GerarComb(int i)
{
    const TComb &c = NFe.Det[i].Prod.comb;
    // A positive ANP code marks the item as fuel. At zero or below nothing of comb is written,
    // including CIDE and the ICMS groups called from here.
    if (c.cProdANP <= 0)
        return;
    TGerador &g = Gerador;
    const double v = versao();
    g.wGrupo(QStringLiteral("comb"), QStringLiteral("L01"));
    g.wCampo(tcInt, QStringLiteral("L102"), QStringLiteral("cProdANP"), 9, 9, 1, c.cProdANP,
             QStringLiteral("Código do produto ANP"));
    // pMixGN exists only below 4.00; from 4.00 on the description and, for one product code, the
    // GLP shares stand in this place.
    if (v < 4.00)
        g.wCampo(tcDe4, QStringLiteral("L102a"), QStringLiteral("pMixGN"), 0, 6, 0, c.pMixGN,
                 QStringLiteral("Percentual de Gás Natural"));
    if (v >= 4.00) {
        g.wCampo(tcStr, QStringLiteral("LA03"), QStringLiteral("descANP"), 2, 95, 1, c.descANP,
                 QStringLiteral("Descrição do produto conforme ANP"));
        // Only this product code gets the three shares and vPart; other fuels go straight on to
        // CODIF.
        if (c.cProdANP == 210203001) {
            // A whole 100 percent is written with two decimals and may be left out.
            const auto percentual = [&](const char *id, const char *tag, Currency valor,
                                        const char *desc) {
                // With four decimals 100 becomes 100.0000, eight characters with the point,
                // against a maximum size of 7, while 33.3333 takes exactly seven. A share of 0 is
                // not a full 100, so it takes the four-decimal path and is required.
                const bool cem = valor == Currency::fromDouble(100);
                // Ids and tags are plain ASCII, but the descriptions contain accented letters and
                // must be decoded as UTF-8.
                g.wCampo(cem ? tcDe2 : tcDe4, QString::fromLatin1(id), QString::fromLatin1(tag),
                         1, 7, cem ? 0 : 1, valor, QString::fromUtf8(desc));
            };
            percentual("LA03a", "pGLP", c.pGLP,
                       "Percentual do GLP derivado do petróleo no produto GLP");
            percentual("LA03b", "pGNn", c.pGNn,
                       "Percentual de Gás Natural Nacional – GLGNn para o produto GLP");
            percentual("LA03c", "pGNi", c.pGNi,
                       "Percentual de Gás Natural Importado – GLGNi para o produto GLP");
            g.wCampo(tcDe2, QStringLiteral("LA03d"), QStringLiteral("vPart"), 1, 15, 0, c.vPart,
                     QStringLiteral("Valor de partida"));
        }
    }
    // The field is marked required, so this test alone keeps an empty CODIF out. qTemp below works
    // the same way with zero.
    if (!c.CODIF.trimmed().isEmpty())
        g.wCampo(tcEsp, QStringLiteral("L103"), QStringLiteral("CODIF"), 0, 21, 1, c.CODIF,
                 QStringLiteral("Código de autorização / registro do CODIF"));
    if (!c.qTemp.isZero())
        g.wCampo(tcDe4, QStringLiteral("L104"), QStringLiteral("qTemp"), 1, 16, 1, c.qTemp,
                 QStringLiteral("Quantidade de combustível faturada à temperatura ambiente."));
    // The old ICMS groups need a version below 2.00 and at least one positive amount among the
    // eight. At 1.10 with only vICMSSTCons at 5.00 the old branch runs; at 1.10 with all eight at
    // zero the newer branch runs. A state in ICMSCons.UFcons alone does not select the old branch.
    const bool icmsAntigo = v < 2.00
        && (positivo(c.ICMS.vBCICMS) || positivo(c.ICMS.vICMS) || positivo(c.ICMS.vBCICMSST)
            || positivo(c.ICMS.vICMSST) || positivo(c.ICMSInter.vBCICMSSTDest)
            || positivo(c.ICMSInter.vICMSSTDest) || positivo(c.ICMSCons.vBCICMSSTCons)
            || positivo(c.ICMSCons.vICMSSTCons));
    if (icmsAntigo) {
        GerarCIDE(i);
        // Has no test of its own, so ICMSComb is written with zeros when only one of the other two
        // groups has amounts. Those two, ICMSInter and ICMSCons, drop themselves when empty.
        GerarICMSComb(i);
        GerarICMSInter(i);
        GerarICMSCons(i);
    } else {
        // Here the state comes from comb itself, whereas the old branch takes it from ICMSCons.
        // Both places must be filled by code that serves old and new layouts.
        g.wCampo(tcStr, QStringLiteral("L120"), QStringLiteral("UFCons"), 2, 2, 1, c.UFcons,
                 QStringLiteral("Sigla da UF de consumo"));
        checarUFConsumo(g, c.UFcons);
        GerarCIDE(i);
        // The nozzle number decides whether meter readings are written; readings without a nozzle
        // number are left out. No version test is made here.
        if (c.encerrante.nBico > 0)
            GerarEncerrante(i);
    }
    g.wGrupo(QStringLiteral("/comb"));
}

void TNFeW::GerarCIDE(int i)
{
    const TCIDE &c = NFe.Det[i].Prod.comb.CIDE;
    // One positive amount is enough to write the group; with none, CIDE is left out. Both branches
    // of GerarComb rely on this test.
    if (!(positivo(c.qBCProd) || positivo(c.vAliqProd) || positivo(c.vCIDE)))
        return;
    Gerador.wGrupo(QStringLiteral("CIDE"), QStringLiteral("L105"));
    escreverCampos(Gerador, c, kCIDE, versao());
    Gerador.wGrupo(QStringLiteral("/CIDE"));
}

// Opens the group without any test, because GerarComb has already checked nBico.
void TNFeW::GerarEncerrante(int i)
{
    Gerador.wGrupo(QStringLiteral("encerrante"), QStringLiteral("LA11"));
    escreverCampos(Gerador, NFe.Det[i].Prod.comb.encerrante, kEncerrante, versao());
    Gerador.wGrupo(QStringLiteral("/encerrante"));
}

// Writes the group unconditionally; the decision was made by icmsAntigo in GerarComb.
void TNFeW::GerarICMSComb(int i)
{
    Gerador.wGrupo(QStringLiteral("ICMSComb"), QStringLiteral("L109"));
    escreverCampos(Gerador, NFe.Det[i].Prod.comb.ICMS, kICMSComb, versao());
    Gerador.wGrupo(QStringLiteral("/ICMSComb"));
}

void TNFeW::GerarICMSInter(int i)
{
    const TICMSInter &c = NFe.Det[i].Prod.comb.ICMSInter;
    // Interstate amounts are optional within the old layout, so the group appears only when the
    // base or the tax is positive.
    if (!(positivo(c.vBCICMSSTDest) || positivo(c.vICMSSTDest)))
        return;
    Gerador.wGrupo(QStringLiteral("ICMSInter"), QStringLiteral("L114"));
    escreverCampos(Gerador, c, kICMSInter, versao());
    Gerador.wGrupo(QStringLiteral("/ICMSInter"));
}

void TNFeW::GerarICMSCons(int i)
{
    const TICMSCons &c = NFe.Det[i].Prod.comb.ICMSCons;
    // Unlike ICMSInter, a filled state is enough here: with both amounts at zero and UFcons set to
    // SP the group is still written.
    if (!(positivo(c.vBCICMSSTCons) || positivo(c.vICMSSTCons) || !c.UFcons.trimmed().isEmpty()))
        return;
    Gerador.wGrupo(QStringLiteral("ICMSCons"), QStringLiteral("L117"));
    escreverCampos(Gerador, c, kICMSCons, versao());
    Gerador.wCampo(tcStr, QStringLiteral("L120"), QStringLiteral("UFCons"), 2, 2, 1, c.UFcons,
                   QStringLiteral("Sigla da UF de consumo"));
    checarUFConsumo(Gerador, c.UFcons);
    Gerador.wGrupo(QStringLiteral("/ICMSCons"));
}

// The item's tax frame ----------------------------------------------------------------------

void TNFeW::GerarImposto(int i)
{
    // Builds the tax frame, choosing between the service and the goods branch; an item never gets
    // both ISSQN and ICMS from here. The approximate tax total comes first and the contributions
    // follow both branches.
    const TImposto &imp = NFe.Det[i].Imposto;
    const double v = versao();
    Gerador.wGrupo(QStringLiteral("imposto"), QStringLiteral("M01"));
    Gerador.wCampo(tcDe2, QStringLiteral("M02"), QStringLiteral("vTotTrib"), 1, 15, 0,
                   imp.vTotTrib, QStringLiteral("Valor Aproximado Total de Tributos"));
    // A set ISSQN situation makes the item a service in any version. The service list code alone
    // does so only above 3.00: an item with just cListServ is goods at 3.00 but a service at 3.10.
    const bool servico = imp.ISSQN.cSitTrib != ISSQNcSitTribVazio
        || (v > 3.00 && !imp.ISSQN.cListServ.isEmpty());
    if (servico) {
        // Services carry IPI from 3.00 on, and it has to come before ISSQN. This bound includes
        // 3.00, unlike the strict one in the test above.
        if (v >= 3.00)
            GerarIPI(i);
        GerarISSQN(i);
    } else {
        // Goods take the sequence ICMS, IPI, II, which fixes the element order inside imposto.
        GerarICMS(i);
        GerarIPI(i);
        GerarII(i);
    }
    GerarPIS(i);
    GerarPISST(i);
    GerarCOFINS(i);
    GerarCOFINSST(i);
    // The sharing percentage is the only switch for this group: at zero the destination state
    // values are left out even if they are filled.
    if (positivo(imp.ICMSUFDest.pICMSInterPart))
        GerarICMSUFDest(i);
    Gerador.wGrupo(QStringLiteral("/imposto"));
}
