/*
 * Writes the tax groups of one item, NFe.Det[i], through the shared TGerador: each method opens
 * its group with wGrupo, writes the fields in turn and closes it with the same name behind a
 * slash. GerarICMS wraps the item's TICMS in an EscritorICMS and picks a row of kVariantesCSOSN or
 * kVariantesCST, whose function names the elements that campo looks up in kElementosICMS. PIS,
 * COFINS and their ST groups share EscritorContribuicao, told apart by a table of names and ids.
 * Amounts are taken from the model as they stand; nothing is calculated here except sums that
 * choose between two forms. Elements leave in the order of the calls, so moving a call moves the
 * element in the document.
 */
#include "dfe/model/NFeW.h"
#include "dfe/model/NFeWCampos.h"

#include "dfe/model/FiscalRoutines.h"

// The item taxes: ICMS in every CST and CSOSN variant, IPI, II, PIS, COFINS (and their ST
// groups), ISSQN, the interstate sharing group and the returned-tax group. The ICMS variants
// and the PIS/COFINS groups are driven by tables: one row per element, one row per variant.

using namespace nfe_escrita;

namespace {

// The %1 takes the rate tag of the contribution, so the same text names <pPIS> for PIS and
// <pCOFINS> for COFINS. GerarIPI has a text of its own because its tags differ on both sides.
const QString kConjunto =
    QStringLiteral("As TAG <vBC> e <%1> não podem ser informadas em conjunto com as TAG "
                   "<qBCProd> e <vAliqProd>");


// ICMS ----------------------------------------------------------------------------------------

enum class Forma { Taxa, Valor, Texto };

// One row describes an element independently of the variants that use it. Forma decides which of
// the last two members is read: Taxa and Valor go through the member pointer valor, Texto calls
// texto. A row must fill the one its Forma needs, because campo uses it without a null test.
struct ElementoICMS
{
    // Also the key by which campo finds the row, so it has to be unique in the table. The id
    // cannot serve as key: vICMSDeson and vBCFCPSTRet both carry N27a.
    const char *tag;
    const char *id;
    Forma forma;
    // Lengths for Texto and Valor rows. Taxa rows hold 0 and 0 here because campo sets their width
    // itself, 1-7 or 1-5, according to the rate notation.
    int min;
    int max;
    // 1 is a required element and 0 an optional one; a variant can override it through Ajuste.
    int ocorrencias;
    const char *descricao;
    Currency TICMS::*valor = nullptr;
    QString (*texto)(const TICMS &) = nullptr;
};

// Every ICMS element once; the variants below say where each is written and how a variant
// deviates from this row (id, occurrence, two fixed decimals, description).
const ElementoICMS kElementosICMS[] = {
    {"orig", "N11", Forma::Texto, 1, 1, 1, "Origem da mercadoria", nullptr,
     [](const TICMS &i) { return OrigemMercadoriaToStr(i.orig); }},
    {"CST", "N12", Forma::Texto, 2, 2, 1, "Código da situação tributária ", nullptr,
     [](const TICMS &i) { return CSTIcmsToStr(i.CST); }},
    {"CSOSN", "N12a", Forma::Texto, 3, 3, 1, "Código de Situação da Operação – Simples Nacional",
     nullptr, [](const TICMS &i) { return CSOSNIcmsToStr(i.CSOSN); }},
    {"modBC", "N13", Forma::Texto, 1, 1, 1, "Modalidade de determinação da BC do ICMS", nullptr,
     [](const TICMS &i) { return DeterminacaoBaseIcmsToStr(i.modBC); }},
    {"pRedBC", "N14", Forma::Taxa, 0, 0, 0, "Percentual da Redução de BC", &TICMS::pRedBC},
    {"vBC", "N15", Forma::Valor, 1, 15, 1, "Valor da BC do ICMS", &TICMS::vBC},
    {"pICMS", "N16", Forma::Taxa, 0, 0, 1, "Alíquota do imposto", &TICMS::pICMS},
    {"vICMSOp", "N16a", Forma::Valor, 1, 15, 0, "Valor do ICMS", &TICMS::vICMSOp},
    {"pDif", "N16b", Forma::Taxa, 0, 0, 0, "Alíquota do imposto", &TICMS::pDif},
    {"vICMSDif", "N16c", Forma::Valor, 1, 15, 0, "Valor do ICMS", &TICMS::vICMSDif},
    {"vICMS", "N17", Forma::Valor, 1, 15, 1, "Valor do ICMS", &TICMS::vICMS},
    {"vBCFCP", "N17a", Forma::Valor, 1, 15, 1, "Valor da Base de Cálculo do FCP",
     &TICMS::vBCFCP},
    {"pFCP", "N17b", Forma::Taxa, 0, 0, 1,
     "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)", &TICMS::pFCP},
    {"vFCP", "N17c", Forma::Valor, 1, 15, 1,
     "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)", &TICMS::vFCP},
    {"modBCST", "N18", Forma::Texto, 1, 1, 1, "Modalidade de determinação da BC do ICMS ST",
     nullptr, [](const TICMS &i) { return DeterminacaoBaseIcmsSTToStr(i.modBCST); }},
    {"pMVAST", "N19", Forma::Taxa, 0, 0, 0, "Percentual da margem de valor Adicionado do ICMS ST",
     &TICMS::pMVAST},
    {"pRedBCST", "N20", Forma::Taxa, 0, 0, 0, "Percentual da Redução de BC do ICMS ST",
     &TICMS::pRedBCST},
    {"vBCST", "N21", Forma::Valor, 1, 15, 1, "Valor da BC do ICMS ST", &TICMS::vBCST},
    {"pICMSST", "N22", Forma::Taxa, 0, 0, 1, "Alíquota do imposto do ICMS ST", &TICMS::pICMSST},
    {"vICMSST", "N23", Forma::Valor, 1, 15, 1, "Valor do ICMS Substituição Tributaria",
     &TICMS::vICMSST},
    {"vBCFCPST", "N23a", Forma::Valor, 1, 15, 1,
     "Valor da Base de Cálculo do FCP por Substituição Tributária", &TICMS::vBCFCPST},
    {"pFCPST", "N23b", Forma::Taxa, 0, 0, 1,
     "Percentual do FCP retido por Substituição Tributária", &TICMS::pFCPST},
    {"vFCPST", "N23d", Forma::Valor, 1, 15, 1, "Valor do FCP retido por Substituição Tributária",
     &TICMS::vFCPST},
    {"pBCOp", "N25", Forma::Taxa, 0, 0, 1, "Percentual da BC operação própria", &TICMS::pBCOp},
    {"UFST", "N24", Forma::Texto, 2, 2, 1, "UF para qual é devido o ICMS ST", nullptr,
     [](const TICMS &i) { return i.UFST; }},
    {"vICMSDeson", "N27a", Forma::Valor, 1, 15, 1, "Valor do ICMS Desoneração",
     &TICMS::vICMSDeson},
    {"motDesICMS", "N28", Forma::Texto, 1, 2, 1, "Motivo da desoneração do ICMS", nullptr,
     [](const TICMS &i) { return MotivoDesoneracaoICMSToStr(i.motDesICMS); }},
    {"vBCSTRet", "N26", Forma::Valor, 1, 15, 1, "Valor da BC do ICMS ST Retido",
     &TICMS::vBCSTRet},
    {"pST", "N26a", Forma::Taxa, 0, 0, 1, "Alíquota suportada pelo Consumidor Final",
     &TICMS::pST},
    {"vICMSSubstituto", "N26b", Forma::Valor, 1, 15, 0, "Valor do ICMS Substituto",
     &TICMS::vICMSSubstituto},
    {"vICMSSTRet", "N27", Forma::Valor, 1, 15, 1, "Valor do ICMS Substituição Tributaria Retido",
     &TICMS::vICMSSTRet},
    {"vBCFCPSTRet", "N27a", Forma::Valor, 1, 15, 1,
     "Valor da Base de Cálculo do FCP por Substituição Tributária", &TICMS::vBCFCPSTRet},
    {"pFCPSTRet", "N27b", Forma::Taxa, 0, 0, 1,
     "Percentual do FCP retido anteriormente por Substituição Tributária", &TICMS::pFCPSTRet},
    {"vFCPSTRet", "N27d", Forma::Valor, 1, 15, 1, "Valor do FCP retido por Substituição Tributária",
     &TICMS::vFCPSTRet},
    {"vBCSTDest", "N31", Forma::Valor, 1, 15, 1, "BC do ICMS ST da UF de destino",
     &TICMS::vBCSTDest},
    {"vICMSSTDest", "N32", Forma::Valor, 1, 15, 1, "BC do ICMS ST da UF de destino",
     &TICMS::vICMSSTDest},
    {"pRedBCEfet", "N34", Forma::Taxa, 0, 0, 1, "Percentual de redução da base de cálculo efetiva",
     &TICMS::pRedBCEfet},
    {"vBCEfet", "N35", Forma::Valor, 1, 15, 1, "Valor da base de cálculo efetiva",
     &TICMS::vBCEfet},
    {"pICMSEfet", "N36", Forma::Taxa, 0, 0, 1, "Alíquota do ICMS efetiva", &TICMS::pICMSEfet},
    {"vICMSEfet", "N37", Forma::Valor, 1, 15, 1, "Valor do ICMS efetivo", &TICMS::vICMSEfet},
    {"pCredSN", "N29", Forma::Taxa, 0, 0, 1,
     "Alíquota aplicável de cálculo do crédito (Simples Nacional).", &TICMS::pCredSN},
    {"vCredICMSSN", "N30", Forma::Valor, 1, 15, 1,
     "Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples "
     "Nacional)",
     &TICMS::vCredICMSSN},
};

// How a variant deviates from an element's row.
struct Ajuste
{
    // A null pointer or a negative number means "keep the row's value". The variants fill this
    // struct by position, so {nullptr, 0, true} reads as same id, optional, two decimals;
    // reordering the members would silently change those calls.
    const char *id = nullptr;
    // The neutral value is -1 and not 0, because 0 is a real setting: it makes a required element
    // optional.
    int ocorrencias = -1;
    bool duasCasas = false;     // a rate kept at tcDe2 1-5 in every layout
    const char *descricao = nullptr;
    // Only Texto elements look at this; campo ignores it for values and rates.
    int max = -1;
};

// Writes the elements of one item's ICMS group, by name and by block.
class EscritorICMS
{
public:
    // Keeps references to the engine, the document and the item's ICMS, so all three must outlive
    // the writer. GerarICMS builds it on the stack for a single item, which satisfies that.
    EscritorICMS(TGerador &g, const TNFe &nfe, const TICMS &icms, bool usarDe4,
                 TForcarGeracaoTag forcar)
        : g(g), nfe(nfe), i(icms), usarDe4(usarDe4)
    {
        const TpcnTipoAmbiente amb = nfe.Ide.tpAmb;
        // Resolves the option against the document's environment once. With fgtSomenteHomologacao,
        // for example, r938 is true for a document in taHomologacao and false for one in
        // taProducao; fgtNunca matches none of the three tests and leaves it false.
        r938 = forcar == fgtSempre || (forcar == fgtSomenteProducao && amb == taProducao)
            || (forcar == fgtSomenteHomologacao && amb == taHomologacao);
    }

    TGerador &g;
    const TNFe &nfe;
    const TICMS &i;
    bool usarDe4;
    bool r938 = false;

    double versao() const { return nfe.infNFe.Versao(); }
    // Turns the flag into an occurrence: 1 makes the element required, 0 leaves it optional. It is
    // used for vICMSSubstituto, and in icmsST for pST too.
    int ocorrencias938() const { return r938 ? 1 : 0; }
    // True only for a model 55 document whose indFinal is not cfConsumidorFinal. It decides
    // whether CST 60 and CSOSN 500 carry the retained-ST block of ret, so a model 65 document does
    // not get that block from them.
    bool varejoNFe() const
    {
        return nfe.Ide.indFinal != cfConsumidorFinal && nfe.Ide.modelo == 55;
    }

    // Writes one element: finds its row by tag, lays the variant's deviations over it and hands
    // the result to wCampo in the notation of its Forma. A tag with no row falls through the loop
    // and writes nothing, without an alert, so a misspelt name in a variant shows only as a
    // missing element.
    void campo(const char *tag, const Ajuste &a = {}) const
    {
        for (const ElementoICMS &e : kElementosICMS) {
            if (qstrcmp(e.tag, tag) != 0)
                continue;
            // Ids and tags are plain ASCII, while the descriptions carry accents and need
            // fromUtf8.
            const QString id = QString::fromLatin1(a.id ? a.id : e.id);
            const QString nome = QString::fromLatin1(e.tag);
            const int oc = a.ocorrencias >= 0 ? a.ocorrencias : e.ocorrencias;
            const QString desc = QString::fromUtf8(a.descricao ? a.descricao : e.descricao);
            switch (e.forma) {
            case Forma::Texto:
                // The length override serves motDesICMS, whose row allows two characters but which
                // icms40 limits to one in layouts before 3.10.
                g.wCampo(tcStr, id, nome, e.min, a.max >= 0 ? a.max : e.max, oc, e.texto(i),
                         desc);
                break;
            case Forma::Valor:
                g.wCampo(tcDe2, id, nome, e.min, e.max, oc, i.*e.valor, desc);
                break;
            case Forma::Taxa:
                // duasCasas wins over the four-decimal option: a rate marked with it stays at
                // tcDe2 with width 1-5 even when usarDe4 is set.
                if (usarDe4 && !a.duasCasas)
                    g.wCampo(tcDe4, id, nome, 1, 7, oc, i.*e.valor, desc);
                else
                    g.wCampo(tcDe2, id, nome, 1, 5, oc, i.*e.valor, desc);
                break;
            }
            return;
        }
    }

    // FCP: from 4.00, when any value is positive. ids: the three ids when a variant renames
    // them; opcional: all three 0-1.
    void fcp(bool opcional = false, const char *const *ids = nullptr) const
    {
        // One positive value is enough to bring out all three elements: pFCP of 2.00 with vBCFCP
        // and vFCP at zero still writes the three. Below 4.00 the values are ignored even when
        // filled.
        if (versao() < 4.00 || !(positivo(i.vBCFCP) || positivo(i.pFCP) || positivo(i.vFCP)))
            return;
        // -1 is the neutral value of Ajuste, so the rows' own occurrence of 1 applies when the
        // block is not optional.
        const int oc = opcional ? 0 : -1;
        campo("vBCFCP", {ids ? ids[0] : nullptr, oc});
        campo("pFCP", {ids ? ids[1] : nullptr, oc});
        campo("vFCP", {ids ? ids[2] : nullptr, oc});
    }
    // The ST block, without any condition of its own: callers for which ST may be absent, such as
    // CST 90 and CSOSN 900, test vBCST and vICMSST first. pMVAST and pRedBCST are optional by
    // their rows. mvaDuasCasas holds only pMVAST at two decimals; the other rates still follow
    // usarDe4.
    void st(bool mvaDuasCasas = false) const
    {
        campo("modBCST");
        campo("pMVAST", {nullptr, -1, mvaDuasCasas});
        campo("pRedBCST");
        campo("vBCST");
        campo("pICMSST");
        campo("vICMSST");
    }
    // The ST counterpart of fcp, with the same 4.00 limit and the same rule that any one positive
    // value writes all three elements. It looks at the FCP-ST values alone, so it can be written
    // even when the caller skipped st.
    void fcpst(bool opcional = false) const
    {
        if (versao() < 4.00
            || !(positivo(i.vBCFCPST) || positivo(i.pFCPST) || positivo(i.vFCPST)))
            return;
        const int oc = opcional ? 0 : -1;
        campo("vBCFCPST", {nullptr, oc});
        campo("pFCPST", {nullptr, oc});
        campo("vFCPST", {nullptr, oc});
    }
    // Writes the relieved amount and its reason as a pair, so a reason without an amount is left
    // out. desde is the first layout that carries them: deson(3.10) writes nothing in a 2.00
    // document however the amount is filled.
    void deson(double desde) const
    {
        if (versao() >= desde && positivo(i.vICMSDeson)) {
            campo("vICMSDeson");
            campo("motDesICMS");
        }
    }
    // Tells whether the item shares the ICMS between states: either the CST is the sharing variant
    // itself, or one of the two sharing fields is filled. pBCOp counts when it is not zero, and
    // UFST when it is not empty.
    bool condicaoPart(TpcnCSTIcms codigoPart) const
    {
        return !i.UFST.isEmpty() || !i.pBCOp.isZero() || i.CST == codigoPart;
    }
    // Once the condition holds both elements go out, even if only one of them was filled. With the
    // CST equal to codigoPart they are written although both are blank.
    void part(TpcnCSTIcms codigoPart) const
    {
        if (condicaoPart(codigoPart)) {
            campo("pBCOp");
            campo("UFST");
        }
    }
    // Retained ST for CST 60 and CSOSN 500. The two differ in the id of pST: a null idPST keeps
    // the N26a of its row, and CSOSN 500 passes N26.1. The layout 4.00 elements sit between the
    // base and the value, which is why the version test splits the block.
    void ret(const char *idPST = nullptr) const
    {
        campo("vBCSTRet");
        if (versao() >= 4.00) {
            campo("pST", {idPST});
            campo("vICMSSubstituto", {nullptr, ocorrencias938()});
        }
        campo("vICMSSTRet");
    }
    // Writes the three retained FCP elements when any of them is positive. It tests the values and
    // not the layout, so a caller that must keep them out of older layouts checks the version
    // first, as CST 60 and CSOSN 500 do.
    void fcpstRet(bool opcional = false, const char *const *ids = nullptr,
                  const char *const *descricoes = nullptr) const
    {
        if (!(positivo(i.vBCFCPSTRet) || positivo(i.pFCPSTRet) || positivo(i.vFCPSTRet)))
            return;
        const int oc = opcional ? 0 : -1;
        const char *const tags[] = {"vBCFCPSTRet", "pFCPSTRet", "vFCPSTRet"};
        // ids and descricoes, when given, must have three entries in the order of tags. A null
        // entry inside ids keeps the id of that element's row.
        for (int k = 0; k < 3; ++k)
            campo(tags[k], {ids ? ids[k] : nullptr, oc, false,
                            descricoes ? descricoes[k] : nullptr});
    }
    // The effective-taxation block goes out whole or not at all: a positive vBCEfet alone also
    // writes pRedBCEfet, pICMSEfet and vICMSEfet with whatever they hold. There is no version test
    // here either.
    void efet() const
    {
        if (!(positivo(i.pRedBCEfet) || positivo(i.vBCEfet) || positivo(i.pICMSEfet)
              || positivo(i.vICMSEfet)))
            return;
        campo("pRedBCEfet");
        campo("vBCEfet");
        campo("pICMSEfet");
        campo("vICMSEfet");
    }
    // modBC, vBC, pRedBC (optional), pICMS, vICMS: the own-operation block of ICMS90 and 900,
    // written when the base or the tax is positive.
    void operacaoPropria() const
    {
        // A rate by itself does not open the block: pICMS of 18.00 with vBC and vICMS at zero
        // writes none of the five elements.
        if (!(positivo(i.vBC) || positivo(i.vICMS)))
            return;
        campo("modBC");
        campo("vBC");
        campo("pRedBC");
        campo("pICMS");
        campo("vICMS");
    }
};

const char *const kIdsFCP70[] = {"N23a", "N23b", "N23d"};
// Indexed together with the tags of fcpstRet, so the order is base, percentage, value. Only the
// last entry differs from the rows of kElementosICMS, N27c in place of N27d.
const char *const kIdsFCPSTRetST[] = {"N27a", "N27b", "N27c"};
const char *const kDescFCPSTRetST[] = {
    "Valor da Base de Cálculo do FCP",
    "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)",
    "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)",
};

// Shared by CST 10 and its sharing variant. Both pass cstPart10, so for plain CST 10 the condition
// depends on UFST and pBCOp, while for cstPart10 it holds in every case.
void icms10(const EscritorICMS &w, TpcnCSTIcms codigoPart)
{
    w.campo("modBC");
    w.campo("vBC");
    // The base reduction belongs to the sharing form here, so plain CST 10 without UFST or pBCOp
    // does not carry it, even if pRedBC is filled. It is optional and stays at two decimals.
    if (w.condicaoPart(codigoPart))
        w.campo("pRedBC", {nullptr, 0, true});
    w.campo("pICMS");
    w.campo("vICMS");
    w.fcp();
    w.st();
    w.fcpst();
    w.part(codigoPart);
}

// Shared by CST 90 and its sharing variant; desoneracao is true for CST 90 only, so the variant
// never writes the relief pair. Each block tests its own values, and an item with none filled may
// end with nothing after orig and CST.
void icms90(const EscritorICMS &w, bool desoneracao, TpcnCSTIcms codigoPart)
{
    w.operacaoPropria();
    w.fcp(true);
    // st has no test of its own, and its required elements would appear for an item without ST if
    // this condition were dropped. A filled pICMSST alone does not count.
    if (positivo(w.i.vBCST) || positivo(w.i.vICMSST))
        w.st(true);
    w.fcpst(true);
    if (desoneracao)
        w.deson(3.10);
    w.part(codigoPart);
}

// Content of the ST group for cstRep41 and cstRep60. Unlike ret it does not depend on the model or
// on indFinal, and it adds the destination state's base and value. pST is optional here unless the
// 938 option forces it, whereas ret always requires it.
void icmsST(const EscritorICMS &w)
{
    w.campo("vBCSTRet", {nullptr, -1, false, "BC do ICMS ST retido"});
    if (w.versao() >= 4.00) {
        w.campo("pST", {nullptr, w.ocorrencias938()});
        w.campo("vICMSSubstituto", {nullptr, w.ocorrencias938()});
    }
    w.campo("vICMSSTRet");
    w.fcpstRet(true, kIdsFCPSTRetST, kDescFCPSTRetST);
    w.campo("vBCSTDest");
    w.campo("vICMSSTDest");
    w.efet();
}

// ICMS40 before 3.10 and from 3.10 differ only in which relief elements they carry.
void icms40(const EscritorICMS &w)
{
    // From 3.10 the group has at most the relief pair, under the ids N13a and N13b; without a
    // positive vICMSDeson it holds just orig and CST. Returning here keeps the older elements
    // below out of these layouts.
    if (w.versao() >= 3.10) {
        if (positivo(w.i.vICMSDeson)) {
            w.campo("vICMSDeson", {"N13a"});
            w.campo("motDesICMS", {"N13b"});
        }
        return;
    }
    // In the older layouts the relieved amount travels in vICMS itself, so a 2.00 item with vICMS
    // of 12.00 also gets its motDesICMS, while one with zero gets no reason.
    w.campo("vICMS", {nullptr, 0});
    if (positivo(w.i.vICMS))
        w.campo("motDesICMS", {nullptr, 0, false, nullptr, 1});
}

// One row per CST, each CST appearing once. Several rows may share a suffix: 40, 41 and 50 all go
// into ICMS40, and both sharing variants into ICMSPart.
struct VarianteCST
{
    TpcnCSTIcms cst;
    const char *sufixo;     // the group is "ICMS" + sufixo
    // Null when the group carries only orig and CST, as for 80 and 81; GerarICMS tests it before
    // the call.
    void (*escrever)(const EscritorICMS &);
};

const VarianteCST kVariantesCST[] = {
    {cst00, "00",
     [](const EscritorICMS &w) {
         w.campo("modBC");
         w.campo("vBC");
         w.campo("pICMS");
         w.campo("vICMS");
         // CST 00 has no vBCFCP, so fcp cannot be used: it would write the base as well. A filled
         // vBCFCP alone does not bring out the other two.
         if (w.versao() >= 4.00 && (positivo(w.i.pFCP) || positivo(w.i.vFCP))) {
             w.campo("pFCP");
             w.campo("vFCP");
         }
     }},
    {cst10, "10", [](const EscritorICMS &w) { icms10(w, cstPart10); }},
    {cstPart10, "Part", [](const EscritorICMS &w) { icms10(w, cstPart10); }},
    {cst20, "20",
     [](const EscritorICMS &w) {
         w.campo("modBC");
         // The row makes pRedBC optional; CST 20 exists for a reduced base, so the element is
         // required here, as it also is in CST 70.
         w.campo("pRedBC", {nullptr, 1});
         w.campo("vBC");
         w.campo("pICMS");
         w.campo("vICMS");
         w.fcp();
         w.deson(3.10);
     }},
    {cst30, "30",
     [](const EscritorICMS &w) {
         w.st();
         w.fcpst();
         w.deson(3.10);
     }},
    {cst40, "40", icms40},
    {cst41, "40", icms40},
    {cst50, "40", icms40},
    {cst51, "51",
     [](const EscritorICMS &w) {
         const TICMS &i = w.i;
         // Tested before the call because modBC is text: dbiNenhum means no mode was chosen, and
         // the element is then left out.
         if (i.modBC != dbiNenhum)
             w.campo("modBC", {nullptr, 0});
         w.campo("pRedBC");
         w.campo("vBC", {nullptr, 0});
         w.campo("pICMS", {nullptr, 0});
         w.campo("vICMSOp");
         w.campo("pDif");
         w.campo("vICMSDif");
         if (i.pICMS.isZero() && i.pDif.isZero())
             w.campo("vICMS", {nullptr, 0});
         else if (positivo(i.vICMS))
             w.campo("vICMS");
         w.fcp();
     }},
    {cst60, "60",
     [](const EscritorICMS &w) {
         // Layouts before 2.00 use the ordinary ST elements for this CST and have none of the
         // blocks below.
         if (w.versao() < 2.00) {
             w.campo("vBCST");
             w.campo("vICMSST");
             return;
         }
         if (w.varejoNFe())
             w.ret();
         if (w.versao() >= 4.00) {
             const char *const ids[] = {"N23a", nullptr, nullptr};
             w.fcpstRet(false, ids);
             w.efet();
         }
     }},
    {cst70, "70",
     [](const EscritorICMS &w) {
         w.campo("modBC");
         w.campo("pRedBC", {nullptr, 1});
         w.campo("vBC");
         w.campo("pICMS");
         w.campo("vICMS");
         w.fcp(false, kIdsFCP70);
         w.st();
         w.fcpst();
         w.deson(3.00);
     }},
    {cst80, "80", nullptr},
    {cst81, "81", nullptr},
    {cst90, "90", [](const EscritorICMS &w) { icms90(w, true, cstPart90); }},
    {cstPart90, "Part", [](const EscritorICMS &w) { icms90(w, false, cstPart90); }},
    {cstRep41, "ST", icmsST},
    {cstRep60, "ST", icmsST},
};

// One row per CSOSN that has elements beyond orig and CSOSN. A code without a row gets a group
// with those two alone, so adding a code with more content means adding a row.
struct VarianteCSOSN
{
    TpcnCSOSNIcms csosn;
    void (*escrever)(const EscritorICMS &);
};

void credito(const EscritorICMS &w)
{
    w.campo("pCredSN");
    w.campo("vCredICMSSN");
}

const VarianteCSOSN kVariantesCSOSN[] = {
    {csosn101, credito},
    {csosn201,
     [](const EscritorICMS &w) {
         w.st();
         // The FCP-ST elements are optional for 201 and required for 202 and 203, once any of them
         // is positive.
         w.fcpst(true);
         credito(w);
     }},
    {csosn202,
     [](const EscritorICMS &w) {
         w.st();
         w.fcpst();
     }},
    {csosn203,
     [](const EscritorICMS &w) {
         w.st();
         w.fcpst();
     }},
    {csosn500,
     [](const EscritorICMS &w) {
         if (w.varejoNFe())
             w.ret("N26.1");
         if (w.versao() >= 4.00) {
             w.fcpstRet();
             w.efet();
         }
     }},
    {csosn900,
     [](const EscritorICMS &w) {
         w.operacaoPropria();
         if (positivo(w.i.vBCST) || positivo(w.i.vICMSST))
             w.st();
         w.fcpst();
         // The credit pair hangs on the rate alone: vCredICMSSN with pCredSN at zero is not
         // written. Under 101 and 201 the pair is written without a test.
         if (positivo(w.i.pCredSN))
             credito(w);
     }},
};

// PIS and COFINS ------------------------------------------------------------------------------

// The names and ids of one of the two contributions; their groups are the same in shape.
struct Contribuicao
{
    // kPIS and kCOFINS fill these members by position, and all are plain strings, so a swapped or
    // missing entry still compiles and shows only as a wrong tag or id in the document.
    const char *grupo, *id;
    const char *aliq, *idAliq, *qtde, *idQtde, *nt, *idNt, *outr, *idOutr;
    // tagP, descP, tagV and descV serve the ordinary groups and the ST group alike; the ST group
    // has its own ids but no names of its own for the rate and the value.
    const char *idCST, *idVBC, *tagP, *idP, *descP, *idQBC, *idVAliq, *tagV, *idV, *descV;
    const char *descOutr;
    // The ST group.
    const char *grupoST, *idST, *idVBCST, *idPST, *idQBCST, *idVAliqST, *idVST, *descST;
};

const Contribuicao kPIS = {
    "PIS", "Q01", "PISAliq", "Q02", "PISQtde", "Q03", "PISNT", "Q04", "PISOutr", "Q05",
    "Q06", "Q07", "pPIS", "Q08", "Alíquota do PIS (em percentual)", "Q10", "Q11", "vPIS", "Q09",
    "Valor do PIS", "Grupo PIS outras operações",
    "PISST", "R01", "R02", "R03", "R04", "R05", "R06", "Grupo PIS outras operações",
};

const Contribuicao kCOFINS = {
    "COFINS", "S01", "COFINSAliq", "S02", "COFINSQtde", "S03", "COFINSNT", "S04", "COFINSOutr",
    "S05", "S06", "S07", "pCOFINS", "S08", "Alíquota da COFINS (em percentual)", "S09", "S10",
    "vCOFINS", "S11", "Valor do COFINS", "Grupo PIS outras operações",
    "COFINSST", "T01", "T02", "T03", "T04", "T05", "T06",
    "Grupo de COFINS Substituição Tributária",
};

// The values of one item's contribution. The two CST enumerations share their order:
// 01-02 by rate, 03 by quantity, 04-09 not taxed, 49 on other operations.
struct ValoresContribuicao
{
    int cst;            // ordinal in TpcnCstPis / TpcnCstCofins
    QString codigo;     // the CST as written
    // The callers' brace lists follow this order, with the tax value v third, before the quantity
    // pair, although it is written last. All five share one type, so the compiler would not notice
    // a swap.
    Currency vBC, p, v, qBCProd, vAliqProd;
};

// Limits for the ordinal comparisons in grupo. They come from the PIS enumeration and are applied
// to COFINS too, which holds only as long as both enumerations keep the same order.
constexpr int kCstNT = int(pis04);
constexpr int kCstOutr = int(pis49);

class EscritorContribuicao
{
public:
    // Holds the engine and the name table by reference. The Gerar methods use it as a temporary
    // for a single call, and the tables live for the whole program.
    EscritorContribuicao(TGerador &g, const Contribuicao &c, bool usarDe4)
        : g(g), c(c), usarDe4(usarDe4)
    {
    }

    // Writes the ordinary PIS or COFINS group, choosing the inner group by CST: below 03 by rate,
    // 03 by quantity, up to 09 the CST alone, and the rest in the "Outr" group, whose form follows
    // the filled values.
    void grupo(const ValoresContribuicao &x, bool modelo55) const
    {
        // Model 55 always carries the group. Other models drop it when there is nothing to tell:
        // CST 01 with all values zero writes nothing, while CST 06 with zeros still writes its
        // group, because a not-taxed code has no values to show. 49 and 99 are kept in the same
        // way.
        if (!modelo55) {
            const bool algum = !x.vBC.isZero() || !x.p.isZero() || !x.v.isZero()
                || !x.qBCProd.isZero() || !x.vAliqProd.isZero();
            const bool semValores = (x.cst >= kCstNT && x.cst < kCstOutr) || x.cst == kCstOutr
                || x.cst == int(pis99);
            if (!algum && !semValores)
                return;
        }
        g.wGrupo(s(c.grupo), s(c.id));
        if (x.cst < int(pis03)) {
            sub(c.aliq, c.idAliq, x, false);
        } else if (x.cst == int(pis03)) {
            sub(c.qtde, c.idQtde, x, true);
        } else if (x.cst < kCstOutr) {
            g.wGrupo(s(c.nt), s(c.idNt));
            cst(x);
            g.wGrupo(QLatin1Char('/') + s(c.nt));
        } else {
            // Either member of a pair marks its form as used: vBC of 100.00 with p at zero already
            // counts as the rate form, since the sum is positive.
            const bool porTaxa = positivo(x.vBC + x.p);
            const bool porQuantidade = positivo(x.qBCProd + x.vAliqProd);
            if (porTaxa && porQuantidade)
                g.wAlerta(s(c.idOutr), s(c.outr), s(c.descOutr), kConjunto.arg(s(c.tagP)));
            // With both forms filled the alert is raised and the quantity form is still written;
            // with neither, the rate form goes out with its zeros. This is the reverse of grupoST,
            // where the rate form takes precedence.
            sub(c.outr, c.idOutr, x, porQuantidade);
        }
        g.wGrupo(QLatin1Char('/') + s(c.grupo));
    }

    // The ST group: the rate form wins when both forms are filled.
    void grupoST(const ValoresContribuicao &x) const
    {
        if (!(positivo(x.vBC) || positivo(x.p) || positivo(x.qBCProd) || positivo(x.vAliqProd)
              || positivo(x.v)))
            return;
        const bool porTaxa = positivo(x.vBC + x.p);
        const bool porQuantidade = positivo(x.qBCProd + x.vAliqProd);
        if (porTaxa && porQuantidade)
            g.wAlerta(s(c.idST), s(c.grupoST), s(c.descST), kConjunto.arg(s(c.tagP)));
        // Reached with neither form when only the tax value is positive; there is then no base to
        // write it with, and the group is left out before it is opened.
        if (!porTaxa && !porQuantidade)
            return;
        g.wGrupo(s(c.grupoST), s(c.idST));
        if (porTaxa) {
            g.wCampo(tcDe2, s(c.idVBCST), QStringLiteral("vBC"), 1, 15, 1, x.vBC,
                     QStringLiteral("Valor da BC do ICMS"));
            taxa(s(c.idPST), x.p);
        } else {
            quantidade(s(c.idQBCST), s(c.idVAliqST), x);
        }
        // Common to both forms, after the base and rate or the quantity and unit value. It uses
        // the tag of the ordinary group, vPIS or vCOFINS.
        g.wCampo(tcDe2, s(c.idVST), s(c.tagV), 1, 15, 1, x.v, s(c.descV));
        g.wGrupo(QLatin1Char('/') + s(c.grupoST));
    }

private:
    TGerador &g;
    const Contribuicao &c;
    bool usarDe4;

    static QString s(const char *t) { return QString::fromUtf8(t); }

    void cst(const ValoresContribuicao &x) const
    {
        g.wCampo(tcStr, s(c.idCST), QStringLiteral("CST"), 2, 2, 1, x.codigo,
                 QStringLiteral("Código da situação tributária "));
    }
    // Same rule as TNFeW::wTaxa: four decimals and width 1-7 when usarDe4 is set, otherwise two
    // decimals and width 1-5.
    void taxa(const QString &id, Currency valor) const
    {
        if (usarDe4)
            g.wCampo(tcDe4, id, s(c.tagP), 1, 7, 1, valor, s(c.descP));
        else
            g.wCampo(tcDe2, id, s(c.tagP), 1, 5, 1, valor, s(c.descP));
    }
    // Quantity and value per unit keep four decimals in every layout, so usarDe4 plays no part
    // here.
    void quantidade(const QString &idQ, const QString &idA, const ValoresContribuicao &x) const
    {
        g.wCampo(tcDe4, idQ, QStringLiteral("qBCProd"), 1, 16, 1, x.qBCProd,
                 QStringLiteral("BC da CIDE"));
        g.wCampo(tcDe4, idA, QStringLiteral("vAliqProd"), 1, 15, 1, x.vAliqProd,
                 QStringLiteral("Valor da alíquota (em reais)"));
    }
    // Frames one inner group: CST, then the base in the chosen form, then the tax value. In the
    // quantity form vBC and the rate are not written, even if the model has them.
    void sub(const char *nome, const char *id, const ValoresContribuicao &x,
             bool porQuantidade) const
    {
        g.wGrupo(s(nome), s(id));
        cst(x);
        if (porQuantidade) {
            quantidade(s(c.idQBC), s(c.idVAliq), x);
        } else {
            g.wCampo(tcDe2, s(c.idVBC), QStringLiteral("vBC"), 1, 15, 1, x.vBC,
                     QStringLiteral("Valor da BC do ICMS"));
            taxa(s(c.idP), x.p);
        }
        g.wCampo(tcDe2, s(c.idV), s(c.tagV), 1, 15, 1, x.v, s(c.descV));
        g.wGrupo(QLatin1Char('/') + s(nome));
    }
};

} // namespace

// The issuer's CRT chooses the code system: crtSimplesNacional goes by CSOSN and ignores the
// item's CST, any other CRT does the opposite. orig and the code always come first, and the
// variant's function adds the rest inside the still open inner group.
void TNFeW::GerarICMS(int i)
{
    const TICMS &icms = NFe.Det[i].Imposto.ICMS;
    const EscritorICMS w(Gerador, NFe, icms, Usar_tcDe4, Opcoes.ForcarGerarTagRejeicao938);
    Gerador.wGrupo(QStringLiteral("ICMS"), QStringLiteral("N01"));
    QString grupo = QStringLiteral("ICMS");
    QString id;
    if (NFe.Emit.CRT == crtSimplesNacional) {
        grupo += QLatin1String("SN") + CSOSNIcmsToGrupo(icms.CSOSN);
        id = QLatin1Char('N') + CSOSNIcmsToIdGrupo(icms.CSOSN);
        Gerador.wGrupo(grupo, id);
        w.campo("orig");
        w.campo("CSOSN");
        for (const VarianteCSOSN &var : kVariantesCSOSN)
            if (var.csosn == icms.CSOSN)
                var.escrever(w);
    } else {
        const VarianteCST *variante = nullptr;
        for (const VarianteCST &var : kVariantesCST)
            if (var.cst == icms.CST)
                variante = &var;
        if (variante) {
            // The retained ST of cstRep60 has a group of its own only from 4.00.
            grupo += icms.CST == cstRep60 && versao() < 4.00
                ? QStringLiteral("60") : QString::fromLatin1(variante->sufixo);
        }
        id = QLatin1Char('N') + CSTIcmsToIdGrupo(icms.CST);
        Gerador.wGrupo(grupo, id);
        w.campo("orig");
        w.campo("CST");
        if (variante && variante->escrever)
            variante->escrever(w);
    }
    // grupo must not change between opening and closing, since the closing name is built from it.
    // The inner group closes before the outer ICMS.
    Gerador.wGrupo(QLatin1Char('/') + grupo);
    Gerador.wGrupo(QStringLiteral("/ICMS"));
}

// IPI and II ----------------------------------------------------------------------------------

void TNFeW::GerarIPI(int i)
{
    if (NFe.Ide.modelo != 55)
        return;
    const TIPI &ipi = NFe.Det[i].Imposto.IPI;
    // These four codes go into IPITrib with values; every other code goes into IPINT with the CST
    // alone.
    const bool tributado = ipi.CST == ipi00 || ipi.CST == ipi49 || ipi.CST == ipi50
        || ipi.CST == ipi99;
    if (!Opcoes.GerarTagIPIparaNaoTributado && !tributado)
        return;
    // CST 00 with no framework code and no values is taken as an IPI that was not filled in. The
    // test is limited to ipi00: another CST with zeros is written, and so is CST 00 once cEnq is
    // filled. clEnq, the producer's CNPJ and the seal fields do not keep the group alive.
    if (ipi.cEnq.isEmpty() && ipi.CST == ipi00 && ipi.vBC.isZero() && ipi.qUnid.isZero()
        && ipi.vUnid.isZero() && ipi.pIPI.isZero() && ipi.vIPI.isZero())
        return;
    TGerador &g = Gerador;
    g.wGrupo(QStringLiteral("IPI"), QStringLiteral("O01"));
    if (versao() < 4.00)
        g.wCampo(tcStr, QStringLiteral("O02"), QStringLiteral("clEnq"), 1, 5, 0, ipi.clEnq,
                 QStringLiteral("Classe de enquadramento do IPI para Cigarros e Bebidas"));
    g.wCampo(tcStr, QStringLiteral("O03"), QStringLiteral("CNPJProd"), 14, 14, 0, ipi.CNPJProd,
             QStringLiteral("CNPJ do produtor da mercadoria, quando diferente do emitente"));
    g.wCampo(tcStr, QStringLiteral("O04"), QStringLiteral("cSelo"), 1, 60, 0, ipi.cSelo,
             QStringLiteral("Código do selo"));
    g.wCampo(tcInt, QStringLiteral("O05"), QStringLiteral("qSelo"), 1, 12, 0, ipi.qSelo,
             QStringLiteral("Quantidade de selo de controle"));
    // An item without a legal framework code is written with the generic code 999.
    g.wCampo(tcStr, QStringLiteral("O06"), QStringLiteral("cEnq"), 3, 3, 1,
             ipi.cEnq.isEmpty() ? QStringLiteral("999") : ipi.cEnq,
             QStringLiteral("Código de Enquadramento Legal do IPI"));
    // Shared by IPITrib and IPINT, which both begin with the CST under the same id.
    const auto cst = [&] {
        g.wCampo(tcStr, QStringLiteral("O09"), QStringLiteral("CST"), 2, 2, 1,
                 CstIpiToStr(ipi.CST), QStringLiteral("Código da situação tributária "));
    };
    if (tributado) {
        // Percentage or per-unit taxation, decided by the filled pair: qUnid of 10 with vUnid of
        // 0.50 and no base gives the unit form. With both pairs filled an alert is raised and the
        // unit form is written; with neither, vBC and pIPI go out as zeros.
        const bool porTaxa = positivo(ipi.vBC + ipi.pIPI);
        const bool porUnidade = positivo(ipi.qUnid + ipi.vUnid);
        if (porTaxa && porUnidade)
            g.wAlerta(QStringLiteral("O07"), QStringLiteral("IPITrib"),
                      QStringLiteral("IPI Tributável"),
                      QStringLiteral("As TAG <vBC> e <pIPI> não podem ser informadas em conjunto "
                                     "com as TAG <qUnid> e <vUnid>"));
        g.wGrupo(QStringLiteral("IPITrib"), QStringLiteral("O07"));
        cst();
        if (porUnidade) {
            g.wCampo(tcDe4, QStringLiteral("O11"), QStringLiteral("qUnid"), 1, 16, 1, ipi.qUnid,
                     QStringLiteral("Quantidade total na unidade padrão para tributação "
                                    "(somente para os produtos tributados por unidade)"));
            g.wCampo(tcDe4, QStringLiteral("O12"), QStringLiteral("vUnid"), 1, 15, 1, ipi.vUnid,
                     QStringLiteral("Valor por Unidade Tributável"));
        } else {
            g.wCampo(tcDe2, QStringLiteral("O10"), QStringLiteral("vBC"), 1, 15, 1, ipi.vBC,
                     QStringLiteral("Valor da BC do ICMS"));
            wTaxa(QStringLiteral("O13"), QStringLiteral("pIPI"), 1, ipi.pIPI,
                  QStringLiteral("Alíquota do IPI"));
        }
        g.wCampo(tcDe2, QStringLiteral("O14"), QStringLiteral("vIPI"), 1, 15, 1, ipi.vIPI,
                 QStringLiteral("Valor do Imposto sobre Produtos Industrializados"));
        g.wGrupo(QStringLiteral("/IPITrib"));
    } else {
        g.wGrupo(QStringLiteral("IPINT"), QStringLiteral("O08"));
        cst();
        g.wGrupo(QStringLiteral("/IPINT"));
    }
    g.wGrupo(QStringLiteral("/IPI"));
}

void TNFeW::GerarII(int i)
{
    const TII &ii = NFe.Det[i].Imposto.II;
    // A CFOP beginning with 3 marks an entry from abroad, so an item with CFOP 3102 gets the group
    // even when all four import values are zero. For other items one positive value is required.
    const bool importacao = NFe.Det[i].Prod.CFOP.startsWith(QLatin1Char('3'));
    if (!(positivo(ii.vBc) || positivo(ii.vDespAdu) || positivo(ii.vII) || positivo(ii.vIOF)
          || importacao))
        return;
    TGerador &g = Gerador;
    g.wGrupo(QStringLiteral("II"), QStringLiteral("P01"));
    g.wCampo(tcDe2, QStringLiteral("P02"), QStringLiteral("vBC"), 1, 15, 1, ii.vBc,
             QStringLiteral("Valor da BC do ICMS"));
    g.wCampo(tcDe2, QStringLiteral("P03"), QStringLiteral("vDespAdu"), 1, 15, 1, ii.vDespAdu,
             QStringLiteral("Valor das despesas aduaneiras"));
    g.wCampo(tcDe2, QStringLiteral("P04"), QStringLiteral("vII"), 1, 15, 1, ii.vII,
             QStringLiteral("Valor do Imposto de Importação"));
    g.wCampo(tcDe2, QStringLiteral("P04"), QStringLiteral("vIOF"), 1, 15, 1, ii.vIOF,
             QStringLiteral("Valor do Imposto sobre operações Financeiras"));
    g.wGrupo(QStringLiteral("/II"));
}

// PIS and COFINS ------------------------------------------------------------------------------

void TNFeW::GerarPIS(int i)
{
    // The ordinal of the CST selects the group and the text is what gets written; passing one
    // without the other would put a code in the wrong group.
    const TPIS &p = NFe.Det[i].Imposto.PIS;
    EscritorContribuicao(Gerador, kPIS, Usar_tcDe4)
        .grupo({int(p.CST), CstPisToStr(p.CST), p.vBC, p.pPIS, p.vPIS, p.qBCProd, p.vAliqProd},
               NFe.Ide.modelo == 55);
}

void TNFeW::GerarPISST(int i)
{
    const TPISST &p = NFe.Det[i].Imposto.PISST;
    // The ST group has no CST, so the 0 and the empty string are placeholders that grupoST does
    // not read.
    EscritorContribuicao(Gerador, kPIS, Usar_tcDe4)
        .grupoST({0, QString(), p.vBc, p.pPis, p.vPIS, p.qBCProd, p.vAliqProd});
}

void TNFeW::GerarCOFINS(int i)
{
    const TCOFINS &c = NFe.Det[i].Imposto.COFINS;
    EscritorContribuicao(Gerador, kCOFINS, Usar_tcDe4)
        .grupo({int(c.CST), CstCofinsToStr(c.CST), c.vBC, c.pCOFINS, c.vCOFINS, c.qBCProd,
                c.vAliqProd},
               NFe.Ide.modelo == 55);
}

void TNFeW::GerarCOFINSST(int i)
{
    const TCOFINSST &c = NFe.Det[i].Imposto.COFINSST;
    EscritorContribuicao(Gerador, kCOFINS, Usar_tcDe4)
        .grupoST({0, QString(), c.vBC, c.pCOFINS, c.vCOFINS, c.qBCProd, c.vAliqProd});
}

// ISSQN, interstate sharing, returned tax -----------------------------------------------------

void TNFeW::GerarISSQN(int i)
{
    const TISSQN &s = NFe.Det[i].Imposto.ISSQN;
    // The municipality and the service code count as well as the amounts, so a service item with
    // no tax due is still written once either is given.
    if (!(positivo(s.vBC) || positivo(s.vAliq) || positivo(s.vISSQN) || s.cMunFG > 0
          || !s.cListServ.isEmpty()))
        return;
    TGerador &g = Gerador;
    const double v = versao();
    g.wGrupo(QStringLiteral("ISSQN"), QStringLiteral("U01"));
    g.wCampo(tcDe2, QStringLiteral("U02"), QStringLiteral("vBC"), 1, 15, 1, s.vBC,
             QStringLiteral("Valor da Base de Cálculo do ISSQN"));
    wTaxa(QStringLiteral("U03"), QStringLiteral("vAliq"), 1, s.vAliq, QStringLiteral("Alíquota"));
    g.wCampo(tcDe2, QStringLiteral("U04"), QStringLiteral("vISSQN"), 1, 15, 1, s.vISSQN,
             QStringLiteral("Valor do Imposto sobre Serviço de Qualquer Natureza"));
    g.wCampo(tcInt, QStringLiteral("U05"), QStringLiteral("cMunFG"), 7, 7, 1, s.cMunFG,
             QStringLiteral("Código do Município FG"));
    // The length check of wCampo cannot tell whether a seven-digit code belongs to a municipality.
    // The alert does not stop the writing; the element is already out.
    if (!ValidarMunicipio(s.cMunFG))
        g.wAlerta(QStringLiteral("U05"), QStringLiteral("cMunFG"),
                  QStringLiteral("Código do Município FG"), QStringLiteral("Conteúdo inválido"));
    const QString descLista = QStringLiteral("Lista Prestação de Serviços");
    // From 3.10 the service code has a dot and five characters, such as 14.01; before that it is
    // three or four digits, such as 1401.
    if (v >= 3.10)
        g.wCampo(tcStr, QStringLiteral("U06"), QStringLiteral("cListServ"), 5, 5, 1, s.cListServ,
                 descLista);
    else
        g.wCampo(tcStr, QStringLiteral("U06"), QStringLiteral("cListServ"), 3, 4, 1, s.cListServ,
                 descLista);
    if (Opcoes.ValidarListaServicos && !s.cListServ.isEmpty()) {
        // Takes the dot out by position, characters 0-1 and 3-4, to reach the numeric form of the
        // list: "14.01" becomes "1401" and then 1401, and "01.07" becomes 107. The older form has
        // no dot and is converted as it is.
        const QString codigo = v >= 3.10 ? s.cListServ.mid(0, 2) + s.cListServ.mid(3, 2)
                                         : s.cListServ;
        bool ok = false;
        const int item = codigo.toInt(&ok);
        // A code that is not a number is passed on as 0 instead of being skipped, so it is still
        // submitted to the list check.
        if (!ValidarItemListaServicos(ok ? item : 0))
            g.wAlerta(QStringLiteral("U06"), QStringLiteral("cListServ"), descLista,
                      QStringLiteral("Conteúdo inválido"));
    }
    // cSitTrib and vDeducao share the id U07 in different layouts; the two version tests exclude
    // each other, so a document has one or the other.
    if (v >= 2.00 && v < 3.00)
        g.wCampo(tcStr, QStringLiteral("U07"), QStringLiteral("cSitTrib"), 1, 1, 1,
                 ISSQNcSitTribToStr(s.cSitTrib), QStringLiteral("Código de Tributação do ISSQN"));
    // The amounts and the service, municipality, country and process fields are optional here;
    // indISS and indIncentivo are the two required elements of this part.
    if (v >= 3.10) {
        g.wCampo(tcDe2, QStringLiteral("U07"), QStringLiteral("vDeducao"), 1, 15, 0, s.vDeducao,
                 QStringLiteral("Valor da Dedução"));
        g.wCampo(tcDe2, QStringLiteral("U08"), QStringLiteral("vOutro"), 1, 15, 0, s.vOutro,
                 QStringLiteral("Valor Outras Deduções"));
        g.wCampo(tcDe2, QStringLiteral("U09"), QStringLiteral("vDescIncond"), 1, 15, 0,
                 s.vDescIncond, QStringLiteral("Valor Desconto Incondicionado"));
        g.wCampo(tcDe2, QStringLiteral("U10"), QStringLiteral("vDescCond"), 1, 15, 0, s.vDescCond,
                 QStringLiteral("Valor Desconto Condicionado"));
        g.wCampo(tcDe2, QStringLiteral("U12"), QStringLiteral("vISSRet"), 1, 15, 0, s.vISSRet,
                 QStringLiteral("Valor Retenção ISS"));
        g.wCampo(tcStr, QStringLiteral("U13"), QStringLiteral("indISS"), 1, 1, 1,
                 indISSToStr(s.indISS), QStringLiteral("Indicador da Exigibilidade do ISS"));
        g.wCampo(tcStr, QStringLiteral("U14"), QStringLiteral("cServico"), 1, 20, 0, s.cServico,
                 QStringLiteral("Código do Serviço"));
        g.wCampo(tcInt, QStringLiteral("U15"), QStringLiteral("cMun"), 1, 7, 0, s.cMun,
                 QStringLiteral("Código do Município"));
        g.wCampo(tcInt, QStringLiteral("U16"), QStringLiteral("cPais"), 1, 4, 0, s.cPais,
                 QStringLiteral("Código do País"));
        g.wCampo(tcStr, QStringLiteral("U17"), QStringLiteral("nProcesso"), 1, 30, 0, s.nProcesso,
                 QStringLiteral("Número do Processo"));
        g.wCampo(tcStr, QStringLiteral("U18"), QStringLiteral("indIncentivo"), 1, 1, 1,
                 indIncentivoToStr(s.indIncentivo),
                 QStringLiteral("Indicador de Incentivo Fiscal"));
    }
    g.wGrupo(QStringLiteral("/ISSQN"));
}

// Opens the group without looking at the values, so whether an item has interstate sharing must be
// decided before the call.
void TNFeW::GerarICMSUFDest(int i)
{
    const TICMSUFDest &d = NFe.Det[i].Imposto.ICMSUFDest;
    TGerador &g = Gerador;
    g.wGrupo(QStringLiteral("ICMSUFDest"), QStringLiteral("NA01"));
    g.wCampo(tcDe2, QStringLiteral("NA03"), QStringLiteral("vBCUFDest"), 1, 15, 1, d.vBCUFDest,
             QStringLiteral("Valor da BC do ICMS na UF do destinatário"));
    if (versao() >= 4.00)
        g.wCampo(tcDe2, QStringLiteral("NA04"), QStringLiteral("vBCFCPUFDest"), 1, 15, 1,
                 d.vBCFCPUFDest, QStringLiteral("Valor da BC do ICMS na UF do destinatário"));
    wTaxa(QStringLiteral("NA05"), QStringLiteral("pFCPUFDest"), 1, d.pFCPUFDest,
          QStringLiteral("Alíquota do ICMS realtivo ao Fundo de Combate à Pobreza"));
    wTaxa(QStringLiteral("NA07"), QStringLiteral("pICMSUFDest"), 1, d.pICMSUFDest,
          QStringLiteral("Alíquota interna da UF do destinatário"));
    // Stays at two decimals in every layout, unlike the other rates of this group, which follow
    // the notation chosen by wTaxa.
    g.wCampo(tcDe2, QStringLiteral("NA09"), QStringLiteral("pICMSInter"), 1, 5, 1, d.pICMSInter,
             QStringLiteral("Alíquota interestadual das UF envolvidas"));
    wTaxa(QStringLiteral("NA11"), QStringLiteral("pICMSInterPart"), 1, d.pICMSInterPart,
          QStringLiteral("Percentual provisório de partilha entre os Estados"));
    g.wCampo(tcDe2, QStringLiteral("NA13"), QStringLiteral("vFCPUFDest"), 1, 15, 1, d.vFCPUFDest,
             QStringLiteral("Valor do ICMS realtivo ao Fundo de Combate à Pobreza"));
    g.wCampo(tcDe2, QStringLiteral("NA15"), QStringLiteral("vICMSUFDest"), 1, 15, 1,
             d.vICMSUFDest, QStringLiteral("Valor do ICMS de partilha para a UF do destinatário"));
    g.wCampo(tcDe2, QStringLiteral("NA17"), QStringLiteral("vICMSUFRemet"), 1, 15, 1,
             d.vICMSUFRemet, QStringLiteral("Valor do ICMS de partilha para a UF do remetente"));
    g.wGrupo(QStringLiteral("/ICMSUFDest"));
}

// Like GerarICMSUFDest it has no condition of its own; the caller decides whether the item is
// returned goods. The percentage and the amount come from the item itself and not from its
// Imposto, and the IPI group here is nested inside impostoDevol, separate from the one GerarIPI
// writes.
void TNFeW::GerarImpostoDevol(int i)
{
    const TDetCollectionItem &det = NFe.Det[i];
    Gerador.wGrupo(QStringLiteral("impostoDevol"), QStringLiteral("U50"));
    Gerador.wCampo(tcDe2, QStringLiteral("U51"), QStringLiteral("pDevol"), 1, 5, 1, det.pDevol,
                   QStringLiteral("Percentual da Mercadoria Devolvida"));
    Gerador.wGrupo(QStringLiteral("IPI"), QStringLiteral("U60"));
    // The returned IPI is a field of the returned-goods TXT record.
    Gerador.IDNivel = QStringLiteral("U50");
    Gerador.wCampo(tcDe2, QStringLiteral("U61"), QStringLiteral("vIPIDevol"), 1, 15, 1,
                   det.vIPIDevol, QStringLiteral("Valor do IPI Devolvido"));
    Gerador.wGrupo(QStringLiteral("/IPI"));
    Gerador.wGrupo(QStringLiteral("/impostoDevol"));
}
