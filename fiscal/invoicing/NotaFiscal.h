#pragma once

#include "platform/Currency.h"

#include <QString>
#include <QStringList>
#include <cmath>
#include <memory>
#include <vector>

// The invoice tax calculator: an in-memory invoice whose items and totals work out the taxes
// of a document as the law computes them and the tax authority checks them: the shares of the
// note's freight, insurance, other expenses, discount and surcharge over its items, the ICMS of
// the operation by situation code (with the base reduction and the deferral), the ICMS
// substitution (ST) on the added-value margin (MVA), the Simples Nacional credit, the IPI,
// PIS and COFINS, and the interstate difference due to the destination (DIFAL).
//
// Use: create a TNotaFiscal, Inicializar, fill EmitenteNF (Estado, CRT, ALiqCSOSN) and
// DestinatarioNF (Estado), fill the inputs of ValoresNF, add each item through ItensNF.Add
// from a filled template (or AdicionarItem from a document's row), then read the items'
// computed values and the sums of ValoresNF. Nothing is cached: every computed value is worked
// out afresh from the current inputs at each read, so inputs may change between reads.
//
// Every amount is rounded to the cent, halves away from zero, where the document writes it;
// a note amount is shared in whole cents by the largest remainders, so each item's share lies
// between its part rounded down and rounded up (never below zero) and the shares add up to
// the note's amount; sums and differences are exact. The note's discount never takes an item
// below nothing: what its share would take past the item's value left after its own discount
// goes to the items that have room for it, shared the same way.

// ICMS situation codes (the ordinals are those of the fiscal component).
enum class TCST_ICMS {
    cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70, cst80, cst81,
    cst90, cstPart10, cstPart90, cstRep41, cstVazio, cstICMSOutraUF, cstICMSSN
};
enum class TCST_IPI {
    ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52, ipi53, ipi54,
    ipi55
};
enum class TCST_PIS {
    pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09, pis49, pis50, pis51, pis52,
    pis53, pis54, pis55, pis56, pis60, pis61, pis62, pis63, pis64, pis65, pis66, pis67, pis70,
    pis71, pis72, pis73, pis74, pis75, pis98, pis99
};
enum class TCST_COFINS {
    cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09, cof49, cof50, cof51, cof52,
    cof53, cof54, cof55, cof56, cof60, cof61, cof62, cof63, cof64, cof65, cof66, cof67, cof70,
    cof71, cof72, cof73, cof74, cof75, cof98, cof99
};
enum class TCSOSN {
    csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300, csosn400, csosn500,
    csosn900
};
enum class TCRT { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };

// The code of a name as the enumeration spells it ("cst10", "crtRegimeNormal"); false when the
// name is not one of them (the value is then left alone).
bool cstIcmsFromName(const QString &name, TCST_ICMS &value);
bool crtFromName(const QString &name, TCRT &value);

class TNotaFiscal;

// A unit price as the document writes it (vUnCom, vUnTrib): up to ten decimal places, so the
// product's value is worked out from the very price the document carries.
class PrecoUnitario
{
public:
    static constexpr int64_t kEscala = 10000000000LL; // 10^10
    PrecoUnitario() = default;
    PrecoUnitario(Currency valor) : m_raw(valor.raw() * (kEscala / Currency::kScale)) {}
    // The price to its tenth decimal place, halves away from zero.
    static PrecoUnitario fromDouble(double valor)
    {
        PrecoUnitario p;
        p.m_raw = std::llround(valor * double(kEscala));
        return p;
    }
    int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(kEscala); }

private:
    int64_t m_raw = 0;
};

// A party of the invoice.
class TPessoaFisJur
{
public:
    virtual ~TPessoaFisJur() = default;
    virtual void Inicializar();
    void Assign(const TPessoaFisJur &pPessoaFisJur);

    QString NomeRazaoSocial;
    QString Estado; // state abbreviation, upper case ("SP")
    TCRT CRT = TCRT::crtSimplesNacional;
    double ALiqCSOSN = 0; // Simples Nacional credit rate, percent
};
class TEmitenteNF : public TPessoaFisJur {};
class TDestinatarioNF : public TPessoaFisJur {};
class TTransporteNF : public TPessoaFisJur {};

// One item. A template item (no nota) holds inputs only; reading a computed value needs the
// nota the item belongs to.
class TItemNF
{
public:
    explicit TItemNF(TNotaFiscal *owner = nullptr);
    virtual ~TItemNF() = default;
    virtual void Inicializar();
    // Inicializar, then every input of pItemNF.
    void Assign(const TItemNF &pItemNF);
    TNotaFiscal *Owner() const { return m_owner; }

    // --- inputs ---------------------------------------------------------------------------
    int Item = 0;
    QString CodProduto;
    QString DescProduto;
    double Quantidade = 0;
    PrecoUnitario ValorUnitario;
    Currency ValorDesconto_Item;  // the item's own discount, beside its share of the note's
    Currency ValorAcrescimo_Item; // the item's own surcharge: part of the value of the product
    Currency ValorOutros_Item;    // the item's own other expenses, beside its share of the note's
    QString NCMSH;
    double AliqIPI = 0;
    double AliqMVA = 0; // the margin of the substitution, percent (already adjusted between states)
    double Peso = 0;
    TCST_ICMS CST_ICMS = TCST_ICMS::cst41;
    TCST_IPI CST_IPI = TCST_IPI::ipi99;
    TCST_PIS CST_PIS = TCST_PIS::pis99;
    TCST_COFINS CST_COFINS = TCST_COFINS::cof99;
    TCSOSN CSOSN = TCSOSN::csosn900;
    double ReducaoICMS = 0;   // share of the ICMS base taken off, percent
    double AliquotaICMS = 0;  // ICMS rate of the operation; used when the nota takes the items' rates
    double AliquotaICMSST = 0; // ICMS rate of the substitution; likewise
    double ReducaoICMSST = 0;  // share of the ST base taken off, percent
    double AliquotaPIS = 0, AliquotaCOFINS = 0; // percent of the base; 0 when not due
    // The poverty fund the state of the substitution adds to it (FCP-ST), percent of the ST
    // base; 0 where that state has none for the goods.
    double AliquotaFCPST = 0;
    // The poverty fund the state adds to the ICMS of the operation itself (FCP), percent of the
    // ICMS base; 0 where that state has none for the goods or the operation bears none.
    double AliquotaFCP = 0;
    // The interstate sale to a final consumer who pays no ICMS: the destination's internal rate
    // and poverty fund, the interstate rate and the destination's share of the difference.
    bool Difal = false;
    double AliquotaInternaDestino = 0, AliquotaFCPDestino = 0, AliquotaInterestadual = 0;
    double PartilhaDestino = 100;

    // --- computed (each read recomputes) ---------------------------------------------------
    Currency VL_TOTAL_BRT() const; // unit price x quantity (four places), in cents
    double PC_PROP_NF() const;     // the item's share of the products total, percent
    Currency VL_FRETE_PROP() const;
    Currency VL_SEGUR_PROP() const;
    Currency VL_DESPAC_PROP() const;
    Currency VL_DESCONTO_PROP() const;  // share of the note's discount
    Currency VL_ACRESCIMO_PROP() const; // share of the note's surcharge
    Currency VL_PRODUTO() const;  // the document's vProd: gross plus the surcharges
    Currency VL_DESCONTO() const; // the document's vDesc: own discount plus the share
    Currency VL_OUTROS() const;   // the document's vOutro: own other expenses plus the share
    Currency BC_ICMS_OP() const;
    Currency VL_ICMS_OP() const;
    Currency VL_ICMS_DIFERIDO() const; // the deferred ICMS of a CST 51 (all of it)
    Currency BC_IPI() const;
    Currency VL_IPI() const;
    double PC_MVA() const;
    Currency VL_MVA() const;
    Currency BC_ICMS_ST() const;
    Currency VL_ICMS_ST() const;
    Currency BC_FCP_ST() const;
    Currency VL_FCP_ST() const;
    Currency VL_CREDITO_CSOSN() const;
    Currency BC_PIS() const;
    Currency VL_PIS() const;
    Currency BC_COFINS() const;
    Currency VL_COFINS() const;
    Currency BC_ICMS_UF_DEST() const;
    Currency VL_FCP_UF_DEST() const;
    Currency VL_ICMS_UF_DEST() const;
    Currency VL_ICMS_UF_REMET() const;
    Currency VL_TOTAL_LIQ() const; // what the item adds to the note total

    // Every computed value of the item at once.
    struct Valores
    {
        Currency brt, freteProp, segurProp, despacProp, descontoProp, acrescimoProp;
        Currency produto, desconto, outros;
        Currency bcIcmsOp, vlIcmsOp, vlIcmsDiferido, bcFcp, vlFcp;
        Currency bcIpi, vlIpi, vlMva, bcIcmsSt, vlIcmsSt, bcFcpSt, vlFcpSt, creditoCsosn;
        Currency bcPis, vlPis, bcCofins, vlCofins;
        Currency bcUFDest, vlFcpUFDest, vlIcmsUFDest, vlIcmsUFRemet;
        Currency totalLiq;
        double pcProp = 0, pcMva = 0;
    };
    Valores Calcular() const;

private:
    friend class TNotaFiscal;
    const TNotaFiscal &nota() const;

    TNotaFiscal *m_owner = nullptr;
};

// An instalment of the invoice: carries no data in this model.
class TDuplicataNF
{
public:
    explicit TDuplicataNF(TNotaFiscal *owner = nullptr) : m_owner(owner) {}
    virtual ~TDuplicataNF() = default;
    virtual void Inicializar() {}
    void Assign(const TDuplicataNF &) {}
    TNotaFiscal *Owner() const { return m_owner; }

private:
    TNotaFiscal *m_owner = nullptr;
};

// The note values: six inputs and the sums over the items.
class TValoresNF
{
public:
    explicit TValoresNF(TNotaFiscal &owner) : m_owner(owner) {}
    virtual ~TValoresNF() = default;
    virtual void Inicializar(); // the six inputs to 0
    void Assign(const TValoresNF &) {}

    Currency VL_FRETE;
    Currency VL_SEGURO;
    Currency VL_DESPACESS; // other expenses
    Currency VL_DESCONTO_GLOBAL;
    Currency VL_ACRESCIMO_GLOBAL;
    Currency VL_TROCAS_DEV; // goods returned in exchange

    Currency VL_TOTAL_PROD() const; // the items' gross values
    Currency VL_PROD() const;       // the document's vProd (surcharges included)
    Currency VL_DESCONTO() const;   // the document's vDesc
    Currency VL_OUTROS() const;     // the document's vOutro
    Currency BS_ICMS() const;
    Currency VL_ICMS() const;
    Currency BS_ICMS_ST() const;
    Currency VL_ICMS_ST() const;
    Currency VL_FCP_ST() const;
    Currency VL_IPI() const;
    Currency VL_PIS() const;
    Currency VL_COFINS() const;
    Currency VL_CREDITO_CSOSN() const;
    Currency VL_FCP_UF_DEST() const;
    Currency VL_ICMS_UF_DEST() const;
    Currency VL_ICMS_UF_REMET() const;
    // The document's total (products less discounts, plus freight, insurance, other expenses,
    // IPI, the substitution and its poverty fund), less the goods taken back in exchange.
    Currency VL_TOTAL_NF() const;

private:
    template <typename Field>
    Currency soma(Field field) const;

    TNotaFiscal &m_owner;
};

// A list that owns its elements; indexed access by position.
template <typename T>
class TListaNF
{
public:
    int Count() const { return int(m_items.size()); }
    T &operator[](int index) const { return *m_items.at(size_t(index)); }
    // A new element owned by the nota with a copy of the template; its index. The caller
    // keeps the template.
    int Add(TNotaFiscal *ANotaFiscal, const T &modelo)
    {
        auto item = std::make_unique<T>(ANotaFiscal);
        item->Assign(modelo);
        m_items.push_back(std::move(item));
        return Count() - 1;
    }
    // The element itself, owned by the list from now on.
    void Insert(int Index, std::unique_ptr<T> elemento)
    {
        m_items.insert(m_items.begin() + Index, std::move(elemento));
    }
    // Frees the element; the index it had, or -1 when it is not in the list.
    int Remove(const T *elemento)
    {
        const int i = IndexOf(elemento);
        if (i >= 0)
            m_items.erase(m_items.begin() + i);
        return i;
    }
    int IndexOf(const T *elemento) const
    {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].get() == elemento)
                return int(i);
        return -1;
    }
    void Clear() { m_items.clear(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<T>> m_items;
};
using TItensNF = TListaNF<TItemNF>;
using TDuplicatasNF = TListaNF<TDuplicataNF>;

class TNotaFiscal
{
public:
    TNotaFiscal();
    virtual ~TNotaFiscal() = default;
    TNotaFiscal(const TNotaFiscal &) = delete;
    TNotaFiscal &operator=(const TNotaFiscal &) = delete;

    // The parties and the values to their defaults; the items, instalments and notes emptied.
    virtual void Inicializar();

    TEmitenteNF EmitenteNF;
    TDestinatarioNF DestinatarioNF;
    TTransporteNF TransporteNF;
    TItensNF ItensNF;
    TDuplicatasNF DuplicatasNF;
    TValoresNF ValoresNF;
    QStringList Observacoes;
    // True: the ICMS and ST rates are the items' own (the product's and the operation's
    // settings); false: the state table's, the issuer's internal rate for the substitution.
    bool AliquotasDoItem = false;
    // The goods go to a final consumer (use, consumption or fixed assets): the IPI is part of
    // the ICMS base.
    bool ConsumidorFinal = false;
    // How AdicionarItem reads a document's items: a partner abroad (a Simples Nacional issuer's
    // goods then go as immune, 300), a return (its "000" keeps the credit, 101), and whether
    // the operation's CFOP owes PIS and COFINS.
    bool Exterior = false;
    bool Devolucao = false;
    bool IncidePisCofins = true;
    // A return of goods bought: the IPI the supplier charged on them goes back with them,
    // whatever the issuer's regime (a Simples Nacional issuer shows no IPI of its own).
    bool DevolucaoCompra = false;

    int NroItens() const { return ItensNF.Count(); }
    // The items' weights, not multiplied by their quantities.
    double Peso() const;
    bool SimplesNacional() const { return EmitenteNF.CRT == TCRT::crtSimplesNacional; }
    // Every item's values in one pass, in the items' order.
    std::vector<TItemNF::Valores> CalcularItens() const;

private:
    friend class TItemNF;
    friend class TValoresNF;
    // The items' gross values, read once for a computation, their sum and, when all items
    // are computed together, each item's share of the note's freight, insurance, other
    // expenses, discount and surcharge (empty: each item works out its own).
    struct Brutos
    {
        std::vector<Currency> itens;
        Currency total;
        std::vector<Currency> frete, seguro, despesas, desconto, acrescimo;
    };
    Brutos brutos() const;
    // Every share of the note's amounts, the discount's kept within what each item has left.
    void repartir(Brutos &b) const;
    // Whether a share of the note's discount, rounded up, could pass what an item has left
    // after its own discount: only then do the items' shares depend on one another.
    bool descontoPodePassarItem(const Brutos &b) const;
    TItemNF::Valores calcularItem(int indice, const Brutos &brutos) const;
    Currency totalBruto() const;
};

// An item as a document keeps it (a sale's row, a nota's row, the emission's item query), for
// AdicionarItem. The situation text is the origin digit followed by the CST (3 digits) or
// the CSOSN (4 digits); the reduction is the share of the base that remains, as the item
// screens keep it.
struct ItemDocumento
{
    int item = 0;
    QString codigo, descricao, ncm;
    double quantidade = 0, valorUnitario = 0;
    double valorDesconto = 0, valorAcrescimo = 0, valorOutros = 0;
    QString cst;
    QString cstIPI; // empty: taxed
    double aliquotaICMS = 0, reducaoBaseRestante = 0;
    double aliquotaICMSST = 0, mva = 0;
    double aliquotaIPI = 0, aliquotaPIS = 0, aliquotaCOFINS = 0;
    double aliquotaFCPST = 0; // the poverty fund of the substitution's state (TRIB_DIFAL_FCP)
    double aliquotaFCP = 0;   // the poverty fund on the operation's own ICMS (TRIB_DIFAL_FCP)
    bool difal = false;
    // The state pair's rates; the interstate one gives way to 4 % for imported goods.
    double aliquotaInternaDestino = 0, aliquotaFCPDestino = 0, aliquotaInterestadual = 0;
    double partilhaDestino = 100; // 0: not kept (years before the sharing), read as 100
};

// The item's codes from its situation text for the nota's issuer: a Simples Nacional issuer
// reads the CSOSN (an unknown one as 102), any other the CST (an unknown one as empty).
void SituacaoDoTexto(const QString &cst, bool simplesNacional, TCST_ICMS &cstIcms,
                     TCSOSN &csosn);
// The code's text as the document writes it ("10", "102").
QString CstIcmsTexto(TCST_ICMS cst);
QString CsosnTexto(TCSOSN csosn);
// True for an IPI situation that carries the tax (00, 49, 50, 99, or none given).
bool IpiTributado(const QString &cstIPI);
// The IPI situation of an exit item: an exit code (50 to 55, 99) stays; none, or an entry code
// (00 to 05, 49), becomes 50 (taxed) when the item has an IPI rate and 53 (not taxed) when
// it has none.
QString SituacaoIpiSaida(const QString &cstIPI, double aliquotaIPI);
// The exit situation a screen proposes for the rate typed: the CFOP's own (an entry code read
// as SituacaoIpiSaida reads it), unless a rate is typed over one that does not carry the tax,
// which becomes the taxed exit (50); without a CFOP's, SituacaoIpiSaida's.
QString SituacaoIpiProposta(const QString &daCfop, double aliquotaIPI);
// Adds the document's item to the nota with the rules every document follows: the situation
// as the nota's issuer and partner read it, the base reduction as the share taken off, no IPI
// outside a taxed situation, no PIS and COFINS where the CFOP owes none nor for a Simples
// Nacional issuer (paid in its single collection). Returns the item's index.
int AdicionarItem(TNotaFiscal &nota, const ItemDocumento &d);

// The interstate rate of the difference due to the destination for an item of the situation
// text (origin digit first): goods of foreign origin or of more than 40 % imported content
// (origins 1, 2, 3 and 8) cross a state line at 4 %; any other at the state pair's rate.
double AliquotaInterestadualDifal(const QString &cst, double daTabela);

// The ICMS rates between the 27 states.
class TEstados
{
public:
    // Percent for an operation from one state to another; 0 for an unknown origin, and an
    // unknown destination reads as "AC". Abbreviations compare exactly (upper case).
    static double AliquotaInterEstadual(const QString &pEstadoOrigem,
                                        const QString &pEstadoDestino);
    // The internal rate of the state.
    static double AliquotaInterEstadual(const QString &pEstadoOrigem);
    // The state's position in the table (0 also for an abbreviation outside it).
    static short CodEstado(const QString &pEstado);
    // The IBGE code (11 for RO ... 53 for DF); 0 outside the table.
    static short CodIBGEEstado(const QString &pEstado);
};

class TFuncoes
{
public:
    // pValor x pPercentual / 100 on four places; 0 unless pValor is above 0.
    static Currency Percentual(double pPercentual, Currency pValor);
    // pValor / pValorTotal x 100 on four places; 0 unless pValorTotal is above 0.
    static Currency RetornaPercentual(Currency pValorTotal, Currency pValor);
};
