#include "fiscal/invoicing/NotaFiscal.h"

#include "fiscal/model/CodeTables.h"

#include <array>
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

// Codes without an own ICMS of the operation.
bool semIcmsProprio(TCST_ICMS cst)
{
    using enum TCST_ICMS;
    return cst == cst30 || cst == cst40 || cst == cst41 || cst == cst50 || cst == cst51
           || cst == cst60;
}

bool comReducao(TCST_ICMS cst)
{
    using enum TCST_ICMS;
    return cst == cst20 || cst == cst70 || cst == cst90;
}

// Codes without ICMS substitution; cst10, cst30, cst45, cst60 and every later code have it.
bool semSubstituicao(TCST_ICMS cst)
{
    using enum TCST_ICMS;
    return cst == cst00 || cst == cst20 || cst == cst40 || cst == cst41 || cst == cst50
           || cst == cst51;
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

TItemNF::Valores TItemNF::calcular() const
{
    const TNotaFiscal &n = nota();
    return calcular(n.ValoresNF.VL_TOTAL_PROD(), n.NroItens());
}

TItemNF::Valores TItemNF::calcular(Currency totalProdutos, int itens) const
{
    const TNotaFiscal &n = nota();
    const TValoresNF &nf = n.ValoresNF;
    const bool simples = n.SimplesNacional();
    Valores v;
    v.brt = ValorUnitario.scaledEven(Quantidade);
    v.pcProp = itens < 2 ? 100.0 : TFuncoes::RetornaPercentual(totalProdutos, v.brt).toDouble();
    v.freteProp = TFuncoes::Percentual(v.pcProp, nf.VL_FRETE);
    v.segurProp = TFuncoes::Percentual(v.pcProp, nf.VL_SEGURO);
    v.despacProp = TFuncoes::Percentual(v.pcProp, nf.VL_DESPACESS);
    const Currency comAcessorios = v.brt + v.freteProp + v.segurProp + v.despacProp;

    if (!simples && !semIcmsProprio(CST_ICMS)) {
        v.bcIcmsOp = comAcessorios;
        if (comReducao(CST_ICMS))
            v.bcIcmsOp -= TFuncoes::Percentual(ReducaoICMS, v.bcIcmsOp);
        v.vlIcmsOp = TFuncoes::Percentual(
            TEstados::AliquotaInterEstadual(n.EmitenteNF.Estado, n.DestinatarioNF.Estado),
            v.bcIcmsOp);
    }
    if (!simples) {
        v.bcIpi = comAcessorios;
        v.vlIpi = TFuncoes::Percentual(AliqIPI, v.bcIpi);
        v.vlMva = TFuncoes::Percentual(AliqMVA, comAcessorios + v.vlIpi);
    }
    if (!simples && !semSubstituicao(CST_ICMS)) {
        v.bcIcmsSt = comAcessorios + v.vlIpi + v.vlMva;
        // The substitution uses the issuer's internal rate, whatever the recipient's state.
        v.vlIcmsSt = TFuncoes::Percentual(TEstados::AliquotaInterEstadual(n.EmitenteNF.Estado),
                                          v.bcIcmsSt)
                     - v.vlIcmsOp;
    }
    if (simples && (CSOSN == TCSOSN::csosn101 || CSOSN == TCSOSN::csosn201))
        v.creditoCsosn = TFuncoes::Percentual(n.EmitenteNF.ALiqCSOSN, v.brt);
    v.totalLiq = v.brt + v.vlIpi + v.freteProp + v.segurProp + v.despacProp + v.vlIcmsSt;
    return v;
}

Currency TItemNF::VL_TOTAL_BRT() const
{
    return ValorUnitario.scaledEven(Quantidade);
}
double TItemNF::PC_PROP_NF() const { return calcular().pcProp; }
Currency TItemNF::VL_FRETE_PROP() const { return calcular().freteProp; }
Currency TItemNF::VL_SEGUR_PROP() const { return calcular().segurProp; }
Currency TItemNF::VL_DESPAC_PROP() const { return calcular().despacProp; }
Currency TItemNF::BC_ICMS_OP() const { return calcular().bcIcmsOp; }
Currency TItemNF::VL_ICMS_OP() const { return calcular().vlIcmsOp; }
Currency TItemNF::BC_IPI() const { return calcular().bcIpi; }
Currency TItemNF::VL_IPI() const { return calcular().vlIpi; }
Currency TItemNF::VL_MVA() const { return calcular().vlMva; }
Currency TItemNF::BC_ICMS_ST() const { return calcular().bcIcmsSt; }
Currency TItemNF::VL_ICMS_ST() const { return calcular().vlIcmsSt; }
Currency TItemNF::VL_CREDITO_CSOSN() const { return calcular().creditoCsosn; }
Currency TItemNF::VL_TOTAL_LIQ() const { return calcular().totalLiq; }

// --- note values ------------------------------------------------------------------------------

void TValoresNF::Inicializar()
{
    VL_FRETE = VL_SEGURO = VL_DESPACESS = Currency();
    VL_DESCONTO_GLOBAL = VL_ACRESCIMO_GLOBAL = VL_TROCAS_DEV = Currency();
}

template <typename Field>
Currency TValoresNF::soma(Field field) const
{
    const Currency produtos = VL_TOTAL_PROD();
    const int itens = m_owner.NroItens();
    Currency total;
    for (const auto &item : m_owner.ItensNF)
        total += item->calcular(produtos, itens).*field;
    return total;
}

Currency TValoresNF::VL_TOTAL_PROD() const
{
    Currency total;
    for (const auto &item : m_owner.ItensNF)
        total += item->VL_TOTAL_BRT();
    return total;
}

Currency TValoresNF::BS_ICMS() const { return soma(&TItemNF::Valores::bcIcmsOp); }
Currency TValoresNF::VL_ICMS() const { return soma(&TItemNF::Valores::vlIcmsOp); }
Currency TValoresNF::BS_ICMS_ST() const { return soma(&TItemNF::Valores::bcIcmsSt); }
Currency TValoresNF::VL_ICMS_ST() const { return soma(&TItemNF::Valores::vlIcmsSt); }
Currency TValoresNF::VL_IPI() const { return soma(&TItemNF::Valores::vlIpi); }

Currency TValoresNF::VL_CREDITO_CSOSN() const
{
    if (!m_owner.SimplesNacional())
        return Currency();
    return soma(&TItemNF::Valores::creditoCsosn);
}

Currency TValoresNF::VL_TOTAL_NF() const
{
    Currency descontos, acrescimos;
    for (const auto &item : m_owner.ItensNF) {
        descontos += item->ValorDesconto_Item;
        acrescimos += item->ValorAcrescimo_Item;
    }
    return VL_TOTAL_PROD() - VL_DESCONTO_GLOBAL + VL_ACRESCIMO_GLOBAL + VL_FRETE + VL_SEGURO
           + VL_DESPACESS + VL_IPI() - descontos + acrescimos - VL_TROCAS_DEV;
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
}

double TNotaFiscal::Peso() const
{
    double peso = 0;
    for (const auto &item : ItensNF)
        peso += item->Peso;
    return peso;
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
