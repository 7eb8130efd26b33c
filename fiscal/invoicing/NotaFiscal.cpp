#include "fiscal/invoicing/NotaFiscal.h"

#include "dfe/model/CodeTables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace {

// The states in the order of the rate table.
constexpr std::array<const char *, 27> kEstados = {
    "AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
    "PB", "PR", "PE", "PI", "RN", "RS", "RJ", "RO", "RR", "SC", "SP", "SE", "TO"};

// ICMS rate in percent, rows origin and columns destination. The south and south-east states
// (MG, PR, RS, RJ, SC, SP) charge 12 among themselves and 7 to the others; every other state
// charges 12; the diagonal is the internal rate.
constexpr unsigned char kAliquotas[27][27] = {
    // AC  AL  AM  AP  BA  CE  DF  ES  GO  MA  MT  MS  MG  PA  PB  PR  PE  PI  RN  RS  RJ  RO  RR  SC  SP  SE  TO
    /* AC */ {17, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
    /* AL */ {12, 17, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
    /* AM */ {12, 12, 17, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
    /* AP */ {12, 12, 12, 17, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
    /* BA */ {12, 12, 12, 12, 17, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
    /* CE */ {12, 12, 12, 12, 12, 17, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
    /* DF */ {12, 12, 12, 12, 12, 12, 17, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
    /* ES */ {12, 12, 12, 12, 12, 12, 12, 17, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
    /* GO */ {12, 12, 12, 12, 12, 12, 12, 12, 17, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
    /* MA */ {12, 12, 12, 12, 12, 12, 12, 12, 12, 17, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
    /* MT */ {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 17, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
    /* MS */ {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 17, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
    /* MG */ { 7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7, 18,  7,  7, 12,  7,  7,  7, 12, 12,  7,  7, 12, 12,  7,  7},
    /* PA */ {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 17, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
    /* PB */ {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 17, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
    /* PR */ { 7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7, 12,  7,  7, 18,  7,  7,  7, 12, 12,  7,  7, 12, 12,  7,  7},
    /* PE */ {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 17, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
    /* PI */ {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 17, 12, 12, 12, 12, 12, 12, 12, 12, 12},
    /* RN */ {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 17, 12, 12, 12, 12, 12, 12, 12, 12},
    /* RS */ { 7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7, 12,  7,  7, 12,  7,  7,  7, 17, 12,  7,  7, 12, 12,  7,  7},
    /* RJ */ { 7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7, 12,  7,  7, 12,  7,  7,  7, 12, 18,  7,  7, 12, 12,  7,  7},
    /* RO */ {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 17, 12, 12, 12, 12, 12},
    /* RR */ {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 17, 12, 12, 12, 12},
    /* SC */ { 7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7, 12,  7,  7, 12,  7,  7,  7, 12, 12,  7,  7, 17, 12,  7,  7},
    /* SP */ { 7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7, 12,  7,  7, 12,  7,  7,  7, 12, 12,  7,  7, 12, 18,  7,  7},
    /* SE */ {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 17, 12},
    /* TO */ {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 17},
};

int posicaoEstado(const QString &estado)
{
    for (size_t i = 0; i < kEstados.size(); ++i)
        if (estado == QLatin1String(kEstados[i]))
            return int(i);
    return -1;
}

constexpr std::array<const char *, 20> kCstIcmsNames = {
    "cst00", "cst10", "cst20", "cst30", "cst40", "cst41", "cst45", "cst50", "cst51", "cst60",
    "cst70", "cst80", "cst81", "cst90", "cstPart10", "cstPart90", "cstRep41", "cstVazio",
    "cstICMSOutraUF", "cstICMSSN"};
constexpr std::array<const char *, 3> kCrtNames = {"crtSimplesNacional",
                                                   "crtSimplesExcessoReceita", "crtRegimeNormal"};

template <typename Enum, size_t N>
bool fromName(const std::array<const char *, N> &names, const QString &name, Enum &value)
{
    for (size_t i = 0; i < N; ++i)
        if (name == QLatin1String(names[i])) {
            value = static_cast<Enum>(i);
            return true;
        }
    return false;
}

using Inteiro = __int128;

// Rates are taken to six places, so a rate typed with its decimals (4,65 %) is exactly that.
constexpr int64_t kEscalaTaxa = 1000000;

Inteiro taxa(double percentual)
{
    return Inteiro(std::llround(percentual * double(kEscalaTaxa)));
}

// The amount num / den (in the four-place units of Currency) in whole cents, halves away
// from zero, the rounding of the values a fiscal document writes.
Currency centavos(Inteiro num, Inteiro den)
{
    Inteiro d = den * 100;
    if (d == 0)
        return Currency();
    // Most amounts fit a machine word, where the division is much quicker.
    constexpr Inteiro limite = Inteiro(1) << 62;
    if (num < limite && num > -limite && d < limite && d > -limite) {
        int64_t n = int64_t(num), m = int64_t(d);
        const bool negativo = (n < 0) != (m < 0);
        n = n < 0 ? -n : n;
        m = m < 0 ? -m : m;
        int64_t q = n / m;
        if (2 * (n % m) >= m)
            ++q;
        return Currency::fromRaw((negativo ? -q : q) * 100);
    }
    const bool negativo = (num < 0) != (d < 0);
    if (num < 0)
        num = -num;
    if (d < 0)
        d = -d;
    Inteiro q = num / d;
    if (2 * (num % d) >= d)
        ++q;
    return Currency::fromRaw(int64_t(negativo ? -q : q) * 100);
}

// The percentage of an amount, in cents; nothing of an amount that is not above zero.
Currency percentual(Currency base, double pct)
{
    if (base <= Currency())
        return Currency();
    return centavos(Inteiro(base.raw()) * taxa(pct), Inteiro(100) * kEscalaTaxa);
}

// The amount with the share taken off, in cents.
Currency reduzido(Currency base, double reducao)
{
    return centavos(Inteiro(base.raw()) * (Inteiro(100) * kEscalaTaxa - taxa(reducao)),
                    Inteiro(100) * kEscalaTaxa);
}

// The substitution's base: the amount raised by the margin and, when the product has one,
// reduced by the ST base reduction, rounded once.
Currency baseComMargem(Currency base, double mva, double reducao)
{
    const Inteiro cem = Inteiro(100) * kEscalaTaxa;
    return centavos(Inteiro(base.raw()) * (cem + taxa(mva)) * (cem - taxa(reducao)), cem * cem);
}

// Quantity (to the sixth place) times unit price (to the tenth), in cents.
Currency bruto(const TItemNF &item)
{
    return centavos(Inteiro(item.ValorUnitario.raw())
                        * Inteiro(std::llround(item.Quantidade * double(kEscalaTaxa))),
                    Inteiro(kEscalaTaxa) * (PrecoUnitario::kEscala / Currency::kScale));
}

// A note amount shared over the items in proportion to their gross values, in whole cents:
// each item takes the cents its part holds whole, and the cents left over go one each to the
// items whose parts lost most (a later item first when two lost the same). Every share then
// lies between the part rounded down and rounded up, so none is negative and none passes the
// item's own value while the amount does not pass the products; the shares add up to the
// amount exactly. Without gross values to share by, the last item carries the amount.
std::vector<Currency> rateio(Currency total, const std::vector<Currency> &brutos,
                             Currency brutoNota)
{
    std::vector<Currency> partes(brutos.size());
    if (total.isZero() || partes.empty())
        return partes;
    // The weights in cents (the gross values are whole cents); an item below zero (goods
    // taken back) shares nothing.
    std::vector<Inteiro> pesos(brutos.size());
    Inteiro soma = 0;
    for (size_t i = 0; i < brutos.size(); ++i) {
        pesos[i] = std::max<int64_t>(0, brutos[i].raw() / 100);
        soma += pesos[i];
    }
    if (brutoNota <= Currency() || soma == 0) {
        partes.back() = total;
        return partes;
    }
    const bool negativo = total < Currency();
    const Inteiro centavosTotal = negativo ? -total.cents() : total.cents();
    std::vector<Inteiro> sobras(brutos.size());
    Inteiro distribuido = 0;
    for (size_t i = 0; i < brutos.size(); ++i) {
        const Inteiro peso = pesos[i];
        const Inteiro exato = centavosTotal * peso;
        const Inteiro inteiro = exato / soma;
        sobras[i] = exato % soma;
        partes[i] = Currency::fromRaw(int64_t(inteiro) * 100);
        distribuido += inteiro;
    }
    std::vector<size_t> ordem(brutos.size());
    for (size_t i = 0; i < ordem.size(); ++i)
        ordem[i] = i;
    std::stable_sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) {
        return sobras[a] != sobras[b] ? sobras[a] > sobras[b] : a > b;
    });
    for (size_t k = 0; distribuido < centavosTotal && k < ordem.size(); ++k, ++distribuido)
        partes[ordem[k]] += Currency::fromRaw(100);
    if (negativo)
        for (Currency &p : partes)
            p = -p;
    return partes;
}

// One item's share of the same distribution, without working out the others' (a single
// item's values read alone): its whole cents, and one more when fewer items than the cents
// left over lost more than it did.
Currency parteDoItem(Currency total, const std::vector<Currency> &brutos, Currency brutoNota,
                     size_t item)
{
    if (total.isZero() || item >= brutos.size())
        return Currency();
    int64_t soma = 0, maior = 1;
    for (Currency b : brutos) {
        const int64_t peso = std::max<int64_t>(0, b.raw() / 100);
        soma += peso;
        maior = std::max(maior, peso);
    }
    if (brutoNota <= Currency() || soma == 0)
        return item + 1 == brutos.size() ? total : Currency();
    const bool negativo = total < Currency();
    const int64_t centavosTotal = negativo ? -total.cents() : total.cents();
    // Whole cents and remainders of every item, in a machine word where the amounts allow it
    // (the common case, and much quicker).
    const auto contar = [&](auto zero) -> int64_t {
        using Tipo = decltype(zero);
        int64_t inteiroItem = 0, distribuido = 0;
        Tipo sobraItem = 0;
        const auto exato = [&](size_t i) {
            return Tipo(centavosTotal) * Tipo(std::max<int64_t>(0, brutos[i].raw() / 100));
        };
        for (size_t i = 0; i < brutos.size(); ++i) {
            const Tipo x = exato(i);
            const Tipo inteiro = x / Tipo(soma);
            distribuido += int64_t(inteiro);
            if (i == item) {
                inteiroItem = int64_t(inteiro);
                sobraItem = x - inteiro * Tipo(soma);
            }
        }
        int64_t antes = 0;
        for (size_t i = 0; i < brutos.size(); ++i) {
            const Tipo x = exato(i);
            const Tipo sobra = x - (x / Tipo(soma)) * Tipo(soma);
            if (sobra > sobraItem || (sobra == sobraItem && i > item))
                ++antes;
        }
        return inteiroItem + (antes < centavosTotal - distribuido ? 1 : 0);
    };
    const bool cabe = centavosTotal < (int64_t(1) << 62) / maior;
    const int64_t centavos = cabe ? contar(int64_t(0)) : contar(Inteiro(0));
    return Currency::fromRaw((negativo ? -centavos : centavos) * 100);
}

// The note's discount shares kept within each item's room (what it has left after its own
// discount): the cents a share would take past it go to the items with room left, shared by
// their gross values as before, until none is left over. A discount larger than all the room
// leaves what remains on the items the sharing put it on.
void limitarAoQueResta(std::vector<Currency> &partes, const std::vector<Currency> &folgas,
                       const std::vector<Currency> &brutos)
{
    const auto cortar = [&] {
        Currency sobra;
        for (size_t i = 0; i < partes.size(); ++i) {
            const Currency limite = std::max(Currency(), folgas[i]);
            if (partes[i] > limite) {
                sobra += partes[i] - limite;
                partes[i] = limite;
            }
        }
        return sobra;
    };
    Currency sobra = cortar();
    while (sobra > Currency()) {
        std::vector<Currency> pesos(brutos.size());
        Currency soma;
        for (size_t i = 0; i < brutos.size(); ++i)
            if (partes[i] < folgas[i] && brutos[i] >= Currency::fromRaw(100)) {
                pesos[i] = brutos[i];
                soma += brutos[i];
            }
        if (soma.isZero()) {
            partes.back() += sobra;
            return;
        }
        const std::vector<Currency> extra = rateio(sobra, pesos, soma);
        for (size_t i = 0; i < partes.size(); ++i)
            partes[i] += extra[i];
        const Currency antes = sobra;
        sobra = cortar();
        // Every round fills at least one item up to its room, so this ends; a round that
        // placed nothing would only repeat itself.
        if (sobra >= antes) {
            partes.back() += sobra;
            return;
        }
    }
}

// Codes with an ICMS of the operation itself.
bool comIcmsProprio(TCST_ICMS cst)
{
    using enum TCST_ICMS;
    return cst == cst00 || cst == cst10 || cst == cst20 || cst == cst51 || cst == cst70
           || cst == cst90 || cst == cstPart10 || cst == cstPart90;
}

bool comReducao(TCST_ICMS cst)
{
    using enum TCST_ICMS;
    return cst == cst20 || cst == cst70 || cst == cst90 || cst == cstPart90;
}

// Codes whose own operation is taxed only when the item has a rate.
bool conformeAliquota(TCST_ICMS cst)
{
    return cst == TCST_ICMS::cst90 || cst == TCST_ICMS::cstPart90;
}

// Codes that charge the substitution; the open codes (90, 900) charge it when the item has a
// substitution rate.
bool comSubstituicao(const TItemNF &item, bool simples, double aliquotaST)
{
    using enum TCST_ICMS;
    if (simples) {
        return item.CSOSN == TCSOSN::csosn201 || item.CSOSN == TCSOSN::csosn202
               || item.CSOSN == TCSOSN::csosn203
               || (item.CSOSN == TCSOSN::csosn900 && aliquotaST > 0);
    }
    const TCST_ICMS cst = item.CST_ICMS;
    return cst == cst10 || cst == cst30 || cst == cst70 || cst == cstPart10
           || (conformeAliquota(cst) && aliquotaST > 0);
}

} // namespace

bool cstIcmsFromName(const QString &name, TCST_ICMS &value)
{
    return fromName(kCstIcmsNames, name, value);
}

bool crtFromName(const QString &name, TCRT &value)
{
    return fromName(kCrtNames, name, value);
}

// --- parties ----------------------------------------------------------------------------------

void TPessoaFisJur::Inicializar()
{
    NomeRazaoSocial.clear();
    Estado.clear();
    CRT = TCRT::crtSimplesNacional;
    ALiqCSOSN = 0;
}

void TPessoaFisJur::Assign(const TPessoaFisJur &pPessoaFisJur)
{
    Inicializar();
    NomeRazaoSocial = pPessoaFisJur.NomeRazaoSocial;
    Estado = pPessoaFisJur.Estado;
    CRT = pPessoaFisJur.CRT;
    ALiqCSOSN = pPessoaFisJur.ALiqCSOSN;
}

// --- items ------------------------------------------------------------------------------------

TItemNF::TItemNF(TNotaFiscal *owner) : m_owner(owner) {}

void TItemNF::Inicializar()
{
    *this = TItemNF(m_owner);
}

void TItemNF::Assign(const TItemNF &pItemNF)
{
    TNotaFiscal *owner = m_owner;
    Inicializar();
    *this = pItemNF;
    m_owner = owner;
}

const TNotaFiscal &TItemNF::nota() const
{
    // Computed values only make sense within a nota.
    if (!m_owner)
        throw std::logic_error("TItemNF sem nota fiscal");
    return *m_owner;
}

TItemNF::Valores TItemNF::Calcular() const
{
    const TNotaFiscal &n = nota();
    const int indice = n.ItensNF.IndexOf(this);
    if (indice < 0)
        throw std::logic_error("TItemNF fora da lista de itens da nota fiscal");
    TNotaFiscal::Brutos b = n.brutos();
    // An item's discount share depends on the others' only where one of them could pass its
    // value; then all the shares are worked out together.
    if (n.descontoPodePassarItem(b))
        n.repartir(b);
    return n.calcularItem(indice, b);
}

Currency TItemNF::VL_TOTAL_BRT() const
{
    return bruto(*this);
}
double TItemNF::PC_PROP_NF() const { return Calcular().pcProp; }
Currency TItemNF::VL_FRETE_PROP() const { return Calcular().freteProp; }
Currency TItemNF::VL_SEGUR_PROP() const { return Calcular().segurProp; }
Currency TItemNF::VL_DESPAC_PROP() const { return Calcular().despacProp; }
Currency TItemNF::VL_DESCONTO_PROP() const { return Calcular().descontoProp; }
Currency TItemNF::VL_ACRESCIMO_PROP() const { return Calcular().acrescimoProp; }
Currency TItemNF::VL_PRODUTO() const { return Calcular().produto; }
Currency TItemNF::VL_DESCONTO() const { return Calcular().desconto; }
Currency TItemNF::VL_OUTROS() const { return Calcular().outros; }
Currency TItemNF::BC_ICMS_OP() const { return Calcular().bcIcmsOp; }
Currency TItemNF::VL_ICMS_OP() const { return Calcular().vlIcmsOp; }
Currency TItemNF::VL_ICMS_DIFERIDO() const { return Calcular().vlIcmsDiferido; }
Currency TItemNF::BC_IPI() const { return Calcular().bcIpi; }
Currency TItemNF::VL_IPI() const { return Calcular().vlIpi; }
double TItemNF::PC_MVA() const { return Calcular().pcMva; }
Currency TItemNF::VL_MVA() const { return Calcular().vlMva; }
Currency TItemNF::BC_ICMS_ST() const { return Calcular().bcIcmsSt; }
Currency TItemNF::VL_ICMS_ST() const { return Calcular().vlIcmsSt; }
Currency TItemNF::BC_FCP_ST() const { return Calcular().bcFcpSt; }
Currency TItemNF::VL_FCP_ST() const { return Calcular().vlFcpSt; }
Currency TItemNF::VL_CREDITO_CSOSN() const { return Calcular().creditoCsosn; }
Currency TItemNF::BC_PIS() const { return Calcular().bcPis; }
Currency TItemNF::VL_PIS() const { return Calcular().vlPis; }
Currency TItemNF::BC_COFINS() const { return Calcular().bcCofins; }
Currency TItemNF::VL_COFINS() const { return Calcular().vlCofins; }
Currency TItemNF::BC_ICMS_UF_DEST() const { return Calcular().bcUFDest; }
Currency TItemNF::VL_FCP_UF_DEST() const { return Calcular().vlFcpUFDest; }
Currency TItemNF::VL_ICMS_UF_DEST() const { return Calcular().vlIcmsUFDest; }
Currency TItemNF::VL_ICMS_UF_REMET() const { return Calcular().vlIcmsUFRemet; }
Currency TItemNF::VL_TOTAL_LIQ() const { return Calcular().totalLiq; }

// --- note values ------------------------------------------------------------------------------

void TValoresNF::Inicializar()
{
    VL_FRETE = VL_SEGURO = VL_DESPACESS = Currency();
    VL_DESCONTO_GLOBAL = VL_ACRESCIMO_GLOBAL = VL_TROCAS_DEV = Currency();
}

template <typename Field>
Currency TValoresNF::soma(Field field) const
{
    Currency total;
    for (const TItemNF::Valores &v : m_owner.CalcularItens())
        total += v.*field;
    return total;
}

Currency TValoresNF::VL_TOTAL_PROD() const
{
    return m_owner.totalBruto();
}

Currency TValoresNF::VL_PROD() const { return soma(&TItemNF::Valores::produto); }
Currency TValoresNF::VL_DESCONTO() const { return soma(&TItemNF::Valores::desconto); }
Currency TValoresNF::VL_OUTROS() const { return soma(&TItemNF::Valores::outros); }
Currency TValoresNF::BS_ICMS() const { return soma(&TItemNF::Valores::bcIcmsOp); }
Currency TValoresNF::VL_ICMS() const { return soma(&TItemNF::Valores::vlIcmsOp); }
Currency TValoresNF::BS_ICMS_ST() const { return soma(&TItemNF::Valores::bcIcmsSt); }
Currency TValoresNF::VL_ICMS_ST() const { return soma(&TItemNF::Valores::vlIcmsSt); }
Currency TValoresNF::VL_FCP_ST() const { return soma(&TItemNF::Valores::vlFcpSt); }
Currency TValoresNF::VL_IPI() const { return soma(&TItemNF::Valores::vlIpi); }
Currency TValoresNF::VL_PIS() const { return soma(&TItemNF::Valores::vlPis); }
Currency TValoresNF::VL_COFINS() const { return soma(&TItemNF::Valores::vlCofins); }
Currency TValoresNF::VL_CREDITO_CSOSN() const { return soma(&TItemNF::Valores::creditoCsosn); }
Currency TValoresNF::VL_FCP_UF_DEST() const { return soma(&TItemNF::Valores::vlFcpUFDest); }
Currency TValoresNF::VL_ICMS_UF_DEST() const { return soma(&TItemNF::Valores::vlIcmsUFDest); }
Currency TValoresNF::VL_ICMS_UF_REMET() const { return soma(&TItemNF::Valores::vlIcmsUFRemet); }

Currency TValoresNF::VL_TOTAL_NF() const
{
    return soma(&TItemNF::Valores::totalLiq) - VL_TROCAS_DEV;
}

// --- the nota ---------------------------------------------------------------------------------

TNotaFiscal::TNotaFiscal() : ValoresNF(*this) {}

void TNotaFiscal::Inicializar()
{
    EmitenteNF.Inicializar();
    DestinatarioNF.Inicializar();
    TransporteNF.Inicializar();
    ValoresNF.Inicializar();
    ItensNF.Clear();
    DuplicatasNF.Clear();
    Observacoes.clear();
    AliquotasDoItem = false;
    ConsumidorFinal = false;
    Exterior = false;
    Devolucao = false;
    IncidePisCofins = true;
    DevolucaoCompra = false;
}

double TNotaFiscal::Peso() const
{
    double peso = 0;
    for (const auto &item : ItensNF)
        peso += item->Peso;
    return peso;
}

TNotaFiscal::Brutos TNotaFiscal::brutos() const
{
    Brutos b;
    b.itens.reserve(size_t(NroItens()));
    for (const auto &item : ItensNF) {
        b.itens.push_back(bruto(*item));
        b.total += b.itens.back();
    }
    return b;
}

Currency TNotaFiscal::totalBruto() const
{
    Currency total;
    for (const auto &item : ItensNF)
        total += bruto(*item);
    return total;
}

void TNotaFiscal::repartir(Brutos &b) const
{
    b.frete = rateio(ValoresNF.VL_FRETE, b.itens, b.total);
    b.seguro = rateio(ValoresNF.VL_SEGURO, b.itens, b.total);
    b.despesas = rateio(ValoresNF.VL_DESPACESS, b.itens, b.total);
    b.acrescimo = rateio(ValoresNF.VL_ACRESCIMO_GLOBAL, b.itens, b.total);
    b.desconto = rateio(ValoresNF.VL_DESCONTO_GLOBAL, b.itens, b.total);
    if (b.desconto.empty() || ValoresNF.VL_DESCONTO_GLOBAL <= Currency())
        return;
    // The room of each item: its product value (its surcharges in) less its own discount.
    std::vector<Currency> folgas(b.itens.size());
    for (size_t i = 0; i < folgas.size(); ++i) {
        const TItemNF &it = ItensNF[int(i)];
        folgas[i] = b.itens[i] + it.ValorAcrescimo_Item
            + (b.acrescimo.empty() ? Currency() : b.acrescimo[i]) - it.ValorDesconto_Item;
    }
    limitarAoQueResta(b.desconto, folgas, b.itens);
}

bool TNotaFiscal::descontoPodePassarItem(const Brutos &b) const
{
    const Currency desconto = ValoresNF.VL_DESCONTO_GLOBAL;
    if (desconto <= Currency() || b.total <= Currency())
        return false;
    // A share is at most the item's part rounded up to the cent (the whole discount where
    // the sharing has no gross values to go by).
    const Inteiro centavos = Inteiro(desconto.cents());
    Inteiro soma = 0;
    for (Currency bruto : b.itens)
        soma += std::max<int64_t>(0, bruto.raw() / 100);
    for (size_t i = 0; i < b.itens.size(); ++i) {
        const TItemNF &it = ItensNF[int(i)];
        const Inteiro peso = std::max<int64_t>(0, b.itens[i].raw() / 100);
        const Inteiro teto = soma == 0 ? centavos : (centavos * peso + soma - 1) / soma;
        if (it.ValorDesconto_Item + Currency::fromRaw(int64_t(teto) * 100)
            > b.itens[i] + it.ValorAcrescimo_Item)
            return true;
    }
    return false;
}

std::vector<TItemNF::Valores> TNotaFiscal::CalcularItens() const
{
    Brutos b = brutos();
    repartir(b);
    std::vector<TItemNF::Valores> valores;
    valores.reserve(size_t(NroItens()));
    for (int i = 0; i < NroItens(); ++i)
        valores.push_back(calcularItem(i, b));
    return valores;
}

TItemNF::Valores TNotaFiscal::calcularItem(int indice, const Brutos &b) const
{
    const TItemNF &it = ItensNF[indice];
    const int itens = NroItens();
    const Currency brutoNota = b.total;
    const size_t i = size_t(indice);
    TItemNF::Valores v;
    v.brt = b.itens[i];
    v.pcProp = itens < 2 ? 100.0 : TFuncoes::RetornaPercentual(brutoNota, v.brt).toDouble();
    // The shares of all items worked out together, or this item's alone.
    const auto parte = [&](const std::vector<Currency> &partes, Currency total) {
        return partes.empty() ? parteDoItem(total, b.itens, brutoNota, i) : partes[i];
    };
    v.freteProp = parte(b.frete, ValoresNF.VL_FRETE);
    v.segurProp = parte(b.seguro, ValoresNF.VL_SEGURO);
    v.despacProp = parte(b.despesas, ValoresNF.VL_DESPACESS);
    v.descontoProp = parte(b.desconto, ValoresNF.VL_DESCONTO_GLOBAL);
    v.acrescimoProp = parte(b.acrescimo, ValoresNF.VL_ACRESCIMO_GLOBAL);
    v.produto = v.brt + it.ValorAcrescimo_Item + v.acrescimoProp;
    v.desconto = it.ValorDesconto_Item + v.descontoProp;
    v.outros = it.ValorOutros_Item + v.despacProp;
    // What the goods are sold for: products less discount, plus freight, insurance and other
    // expenses. The IPI, ICMS and ST bases start from it.
    const Currency operacao = v.produto - v.desconto + v.freteProp + v.segurProp + v.outros;

    const bool simples = SimplesNacional();
    const double aliquota = AliquotasDoItem
        ? it.AliquotaICMS
        : TEstados::AliquotaInterEstadual(EmitenteNF.Estado, DestinatarioNF.Estado);
    // The substitution uses the issuer's internal rate unless the item gives the destination's.
    const double aliquotaST =
        AliquotasDoItem ? it.AliquotaICMSST : TEstados::AliquotaInterEstadual(EmitenteNF.Estado);

    // A Simples Nacional issuer pays its IPI in the single collection and shows none; what it
    // gives back of a supplier's IPI is not its own.
    if (!simples || DevolucaoCompra) {
        v.bcIpi = operacao;
        v.vlIpi = percentual(v.bcIpi, it.AliqIPI);
    }
    const Currency baseOperacao = operacao + (ConsumidorFinal ? v.vlIpi : Currency());

    if (!simples) {
        if (comIcmsProprio(it.CST_ICMS) && !(conformeAliquota(it.CST_ICMS) && aliquota <= 0)) {
            v.bcIcmsOp = comReducao(it.CST_ICMS) ? reduzido(baseOperacao, it.ReducaoICMS)
                                                 : baseOperacao;
            const Currency icms = percentual(v.bcIcmsOp, aliquota);
            // A deferral (51) leaves the whole tax for a later stage.
            if (it.CST_ICMS == TCST_ICMS::cst51)
                v.vlIcmsDiferido = icms;
            else
                v.vlIcmsOp = icms;
        }
    } else if (it.CSOSN == TCSOSN::csosn900 && aliquota > 0) {
        v.bcIcmsOp = reduzido(baseOperacao, it.ReducaoICMS);
        v.vlIcmsOp = percentual(v.bcIcmsOp, aliquota);
    }
    // The poverty fund on the operation's own ICMS, on the same base, where the tax is paid now
    // (a deferral leaves it for later too). A Simples Nacional company pays no own fund apart:
    // its item's group carries none, and neither do its totals.
    if (!simples && it.AliquotaFCP > 0 && v.vlIcmsOp > Currency()) {
        v.bcFcp = v.bcIcmsOp;
        v.vlFcp = percentual(v.bcFcp, it.AliquotaFCP);
    }

    if (comSubstituicao(it, simples, aliquotaST)) {
        const Currency baseST = operacao + v.vlIpi;
        v.pcMva = it.AliqMVA;
        v.vlMva = percentual(baseST, it.AliqMVA);
        v.bcIcmsSt = baseComMargem(baseST, it.AliqMVA, it.ReducaoICMSST);
        // Less the issuer's own ICMS; under the Simples Nacional the ICMS its operation would
        // bear at the item's rate.
        const Currency proprio = simples && it.CSOSN != TCSOSN::csosn900
            ? percentual(baseOperacao, aliquota)
            : v.vlIcmsOp;
        v.vlIcmsSt = std::max(Currency(), percentual(v.bcIcmsSt, aliquotaST) - proprio);
        // The poverty fund of the substitution's state, on the same base.
        if (it.AliquotaFCPST > 0 && v.bcIcmsSt > Currency()) {
            v.bcFcpSt = v.bcIcmsSt;
            v.vlFcpSt = percentual(v.bcFcpSt, it.AliquotaFCPST);
        }
    }

    if (simples && (it.CSOSN == TCSOSN::csosn101 || it.CSOSN == TCSOSN::csosn201))
        v.creditoCsosn = percentual(baseOperacao, EmitenteNF.ALiqCSOSN);

    const Currency baseContribuicoes = v.produto - v.desconto;
    if (it.AliquotaPIS > 0) {
        v.bcPis = baseContribuicoes;
        v.vlPis = percentual(v.bcPis, it.AliquotaPIS);
    }
    if (it.AliquotaCOFINS > 0) {
        v.bcCofins = baseContribuicoes;
        v.vlCofins = percentual(v.bcCofins, it.AliquotaCOFINS);
    }

    if (it.Difal) {
        const Currency base = simples ? baseOperacao : v.bcIcmsOp;
        if (base > Currency()) {
            v.bcUFDest = base;
            v.vlFcpUFDest = percentual(base, it.AliquotaFCPDestino);
            const double diferenca =
                std::max(0.0, it.AliquotaInternaDestino - it.AliquotaInterestadual);
            const double partilha = std::clamp(it.PartilhaDestino, 0.0, 100.0);
            v.vlIcmsUFDest = percentual(base, diferenca * partilha / 100);
            v.vlIcmsUFRemet = percentual(base, diferenca * (100 - partilha) / 100);
        }
    }

    v.totalLiq = operacao + v.vlIpi + v.vlIcmsSt + v.vlFcpSt;
    return v;
}

// --- a document's items -----------------------------------------------------------------------

void SituacaoDoTexto(const QString &cst, bool simplesNacional, TCST_ICMS &cstIcms,
                     TCSOSN &csosn)
{
    static const std::pair<const char *, TCST_ICMS> kCst[] = {
        {"00", TCST_ICMS::cst00}, {"10", TCST_ICMS::cst10}, {"20", TCST_ICMS::cst20},
        {"30", TCST_ICMS::cst30}, {"40", TCST_ICMS::cst40}, {"41", TCST_ICMS::cst41},
        {"45", TCST_ICMS::cst45}, {"50", TCST_ICMS::cst50}, {"51", TCST_ICMS::cst51},
        {"60", TCST_ICMS::cst60}, {"70", TCST_ICMS::cst70}, {"80", TCST_ICMS::cst80},
        {"81", TCST_ICMS::cst81}, {"90", TCST_ICMS::cst90}};
    static const std::pair<const char *, TCSOSN> kCsosn[] = {
        {"101", TCSOSN::csosn101}, {"102", TCSOSN::csosn102}, {"103", TCSOSN::csosn103},
        {"201", TCSOSN::csosn201}, {"202", TCSOSN::csosn202}, {"203", TCSOSN::csosn203},
        {"300", TCSOSN::csosn300}, {"400", TCSOSN::csosn400}, {"500", TCSOSN::csosn500},
        {"900", TCSOSN::csosn900}};
    const QString texto = cst.trimmed();
    if (simplesNacional) {
        const QString codigo = texto.mid(1, 3);
        csosn = TCSOSN::csosn102;
        for (const auto &[nome, valor] : kCsosn)
            if (codigo == QLatin1String(nome))
                csosn = valor;
        return;
    }
    const QString codigo = texto.mid(1, 2);
    cstIcms = TCST_ICMS::cstVazio;
    for (const auto &[nome, valor] : kCst)
        if (codigo == QLatin1String(nome))
            cstIcms = valor;
}

QString CstIcmsTexto(TCST_ICMS cst)
{
    const QString nome = QString::fromLatin1(kCstIcmsNames[size_t(cst)]);
    return nome.startsWith(QLatin1String("cst")) && nome.size() == 5 ? nome.mid(3) : QString();
}

QString CsosnTexto(TCSOSN csosn)
{
    static const char *const kNomes[] = {"101", "102", "103", "201", "202",
                                         "203", "300", "400", "500", "900"};
    return QString::fromLatin1(kNomes[size_t(csosn)]);
}

bool IpiTributado(const QString &cstIPI)
{
    const QString c = cstIPI.trimmed();
    return c.isEmpty() || c == QLatin1String("00") || c == QLatin1String("49")
           || c == QLatin1String("50") || c == QLatin1String("99");
}

QString SituacaoIpiSaida(const QString &cstIPI, double aliquotaIPI)
{
    const QString c = cstIPI.trimmed();
    bool ok = false;
    const int codigo = c.toInt(&ok);
    if (ok && c.size() == 2 && ((codigo >= 50 && codigo <= 55) || codigo == 99))
        return c;
    return aliquotaIPI > 0 ? QStringLiteral("50") : QStringLiteral("53");
}

QString SituacaoIpiProposta(const QString &daCfop, double aliquotaIPI)
{
    const QString c = SituacaoIpiSaida(daCfop, aliquotaIPI);
    return aliquotaIPI > 0 && !IpiTributado(c) ? QStringLiteral("50") : c;
}

int AdicionarItem(TNotaFiscal &nota, const ItemDocumento &d)
{
    const bool simples = nota.SimplesNacional();
    TItemNF modelo;
    modelo.Item = d.item;
    modelo.CodProduto = d.codigo;
    modelo.DescProduto = d.descricao;
    modelo.NCMSH = d.ncm;
    modelo.Quantidade = d.quantidade;
    modelo.ValorUnitario = PrecoUnitario::fromDouble(d.valorUnitario);
    modelo.ValorDesconto_Item = Currency::fromDouble(d.valorDesconto);
    modelo.ValorAcrescimo_Item = Currency::fromDouble(d.valorAcrescimo);
    modelo.ValorOutros_Item = Currency::fromDouble(d.valorOutros);
    QString cst = d.cst.trimmed();
    if (simples) {
        // Goods leaving the country are immune; a return of a sale keeps the credit.
        if (nota.Exterior)
            cst = cst.left(1) + QStringLiteral("300");
        else if (nota.Devolucao && cst.mid(1, 3) == QLatin1String("000"))
            cst = cst.left(1) + QStringLiteral("101");
    }
    SituacaoDoTexto(cst, simples, modelo.CST_ICMS, modelo.CSOSN);
    modelo.AliquotaICMS = d.aliquotaICMS;
    // The item screens keep the share of the base that remains; the law takes off the rest.
    modelo.ReducaoICMS = d.reducaoBaseRestante > 0 && d.reducaoBaseRestante < 100
        ? 100 - d.reducaoBaseRestante
        : 0;
    modelo.AliquotaICMSST = d.aliquotaICMSST;
    modelo.AliqMVA = d.mva;
    modelo.AliqIPI = IpiTributado(d.cstIPI) ? d.aliquotaIPI : 0;
    // The Simples Nacional pays PIS and COFINS in its single collection.
    const bool contribuicoes = nota.IncidePisCofins && !simples;
    modelo.AliquotaPIS = contribuicoes ? d.aliquotaPIS : 0;
    modelo.AliquotaCOFINS = contribuicoes ? d.aliquotaCOFINS : 0;
    modelo.AliquotaFCPST = d.aliquotaFCPST;
    modelo.AliquotaFCP = d.aliquotaFCP;
    modelo.Difal = d.difal;
    modelo.AliquotaInternaDestino = d.aliquotaInternaDestino;
    modelo.AliquotaFCPDestino = d.aliquotaFCPDestino;
    modelo.AliquotaInterestadual = AliquotaInterestadualDifal(cst, d.aliquotaInterestadual);
    // A row of the years before the sharing keeps no share: the whole goes to the destination.
    modelo.PartilhaDestino = d.partilhaDestino > 0 ? d.partilhaDestino : 100;
    return nota.ItensNF.Add(&nota, modelo);
}

double AliquotaInterestadualDifal(const QString &cst, double daTabela)
{
    const QString origem = cst.trimmed().left(1);
    return origem == QLatin1String("1") || origem == QLatin1String("2")
                   || origem == QLatin1String("3") || origem == QLatin1String("8")
               ? 4
               : daTabela;
}

// --- states and percentages -------------------------------------------------------------------

double TEstados::AliquotaInterEstadual(const QString &pEstadoOrigem, const QString &pEstadoDestino)
{
    const int origem = posicaoEstado(pEstadoOrigem);
    if (origem < 0)
        return 0;
    return kAliquotas[origem][CodEstado(pEstadoDestino)];
}

double TEstados::AliquotaInterEstadual(const QString &pEstadoOrigem)
{
    return AliquotaInterEstadual(pEstadoOrigem, pEstadoOrigem);
}

short TEstados::CodEstado(const QString &pEstado)
{
    return short(std::max(0, posicaoEstado(pEstado)));
}

short TEstados::CodIBGEEstado(const QString &pEstado)
{
    return posicaoEstado(pEstado) < 0 ? 0 : short(SiglaUFToCodigoUF(pEstado));
}

Currency TFuncoes::Percentual(double pPercentual, Currency pValor)
{
    if (pValor <= Currency())
        return Currency();
    return pValor.scaledEven(pPercentual, 100);
}

Currency TFuncoes::RetornaPercentual(Currency pValorTotal, Currency pValor)
{
    if (pValorTotal <= Currency())
        return Currency();
    return Currency::fromDoubleEven(static_cast<long double>(pValor.raw())
                                    / static_cast<long double>(pValorTotal.raw()) * 100);
}
