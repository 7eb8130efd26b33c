#pragma once

#include <QString>

// The values of a nota item as the item panel stores them: what the user typed, what the nota,
// its CFOP and the company's regime say, and the columns that follow. Kept apart from the
// screen so every regime can be checked without one.

struct NotaItemEntrada
{
    QString regime;                // the issuer's tax regime: "S", "P", "R"
    bool importacao = false;       // the nota's partner is abroad
    bool creditoAtivoImob = false; // the nota's CFOP credits ICMS on fixed assets
    bool incidePisCofins = false;  // the nota's CFOP owes PIS and COFINS (regime "R")
    bool parceiroSimples = false;  // the partner opts for Simples Nacional
    bool complementoICMS = false;  // a complementary nota of ICMS
    double quantidade = 0, unitario = 0, total = 0, desconto = 0, outros = 0;
    double aliqICMS = 0, reducao = 0, aliqST = 0, aliqIPI = 0, valorIPI = 0;
    double baseII = 0, valorII = 0;
    // What else the import declaration charged the item: the customs expenses (AFRMM, Siscomex
    // fee and the like), the IOF, and the rates of PIS and COFINS on imports.
    double despesasAduaneiras = 0, iof = 0;
    double aliqPisImportacao = 0, aliqCofinsImportacao = 0;
    double precoCusto = 0;
    QString cst;
    double emitPis = 0, emitCofins = 0;
};

struct NotaItemValores
{
    double base = 0; // the working ICMS base, also the base of the item's DIFAL row
    double quantidade = 0, valorUnitario = 0, precoCusto = 0, valorTotal = 0;
    double taxaDesconto = 0, valorDesconto = 0, valorOutro = 0;
    double baseImpostoImport = 0, valorImpostoImport = 0;
    double baseICMS = 0, taxaICMS = 0, valorICMS = 0;
    double taxaIPI = 0, valorIPI = 0, taxaST = 0, valorST = 0;
    double reducao = 0;
    QString cst;
    // False for a regime the table does not know: PIS, COFINS and ISS keep what the row has.
    bool pisCofinsDefinidos = true;
    double taxaPIS = 0, valorPIS = 0, taxaCOFINS = 0, valorCOFINS = 0, valorISS = 0;
};

// Two decimals, halves away from zero, as a value written with "0.00" reads back.
double ArredondaNota(double valor);

// The ICMS of goods cleared at customs. The base is the customs value with the import tax, the
// IPI, the IOF, PIS and COFINS on imports, the customs expenses and any other charge, and the
// ICMS itself: the sum divided by one less the rate. A reduction of the base (the percentage
// that remains) applies to the effective rate the ICMS inside the base is worked out at.
struct ImportacaoItem
{
    double valorAduaneiro = 0, outros = 0, valorII = 0, valorIPI = 0, iof = 0, despesasAduaneiras = 0;
    double aliqPis = 0, aliqCofins = 0;
    double aliqICMS = 0, reducao = 0;
};
struct ImpostosImportacao
{
    double pis = 0, cofins = 0; // on the customs value
    double base = 0, icms = 0;
};
ImpostosImportacao CalcularImportacao(const ImportacaoItem &i);

// The columns of the item from the panel's values. A base reduction needs an ICMS rate above
// zero: the caller refuses the pair before it gets here.
NotaItemValores CalcularItemNota(const NotaItemEntrada &e);

// The panel's total: quantity times unit price less the discount.
double TotalItemPainel(double quantidade, double unitario, double desconto);
// Whether the item's own discount leaves something of the goods' value before it (quantity
// times unit price): a discount of the whole, or more, is none the law allows.
bool DescontoCabeNoItem(double bruto, double desconto);
// The IPI of the panel: on the total, plus the import tax when there is an import-tax rate.
double ValorIPIPainel(double aliqIPI, double total, double taxaII, double valorII);

// The DIFAL row of an item: the interstate difference on the base B split between the origin
// and the destination state by the year's share, and the poverty fund of the destination.
struct DifalItem
{
    double base = 0;
    double aliqFCP = 0, valorFCP = 0;
    double aliqDest = 0, aliqInter = 0;
    bool temParticipacao = false; // years before the sharing began leave the share empty
    double participacao = 0;
    double valorDest = 0, valorRemet = 0;
};
DifalItem CalcularDifalItem(double base, double aliqFCP, double aliqInterna, double aliqInterestadual,
                            int ano);

// The key shared by an import declaration, its additions and its item: the item, the nota
// and the product, seven digits each.
QString RelacionadorDI(int idItem, int idNota, int idProduto);
