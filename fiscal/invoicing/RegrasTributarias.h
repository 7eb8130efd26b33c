#pragma once

#include "core/Configuracao_NFe_NFCe.h"

#include <QString>

#include <optional>

class TNotaFiscal;
struct ItemDocumento;

// The rules every path that writes a nota follows before the invoice tax calculator works out
// its taxes: the sale's NF-e and NFC-e (and so the quote's and the service order's, which
// become sales), and the nota screen's NF-e. One issuer, one reading of the states and the
// product's NCM, one set of poverty funds and one CFOP for the destination, so that the same
// items to the same partner carry the same taxes whatever screen wrote them.
namespace RegrasTributarias {

// The issuer as each calculation takes it from its settings: its state, its regime and the
// Simples Nacional credit rate it declared (the company's "ICMS praticado"; none when it
// declared none, and then no credit is written).
void Emitente(TNotaFiscal &nota, const TConfiguracao_NFe_NFCe::Registro &cfg);

// Where the goods go, seen from the issuer's state: a partner abroad ("EX"), another state,
// or the issuer's own (also when the partner's state is not known).
enum class Destino { Interno, Interestadual, Exterior };
Destino DestinoDaOperacao(const QString &ufEmitente, const QString &ufDestino);

// The CFOP of the same operation for its destination: exits 5, 6 and 7, entries 1, 2 and 3
// (5.102 becomes 6.102 to another state and 7.102 abroad). A code of another group, or empty,
// is kept as it is; the form (with or without its point) is the one given.
QString CfopDoDestino(const QString &cfop, Destino destino);

// The CFOP under which the company enters goods a supplier's nota sent out under its exit CFOP:
// the same operation seen from the buyer (5.102 becomes 1.102, 6.102 2.102, an export's 7.xxx
// 3.xxx), the sales of goods made or bought (x.101, x.102) a purchase for resale (x.102), and
// those of goods under substitution (x.401, x.402, x.403, x.405) the purchase under
// substitution (x.403). A code that is no exit is kept. Where the CFOP table holds no such
// entry code, the same code with the entry's first digit.
QString CfopDeEntrada(const QString &cfopSaida);

// The rates the row of the product's NCM between two states gives an exit from one to the
// other: the interstate ICMS rate, the destination's internal rate for the substitution and
// the margin adjusted to them (the margin as registered where the adjustment gives nothing).
// The row of a state with itself gives the margin and the substitution rate of an operation
// inside it. Empty when no row is registered for the pair: the product's own rates stand.
struct TributosDoNCM
{
    double aliquotaICMS = 0, aliquotaICMSST = 0, mva = 0;
};
std::optional<TributosDoNCM> TributosEntreEstados(int idProduto, const QString &ufOrigem,
                                                  const QString &ufDestino);

// What an item of an exit takes from the operation: between two states the NCM's row
// replaces its ICMS rate, substitution rate and margin; inside the state the row gives its
// margin and substitution rate; then the poverty funds: the substitution's state's on the ST
// and, in an operation inside the issuer's state, the issuer's state's on the operation's own
// ICMS. Nothing for goods going abroad. `consumidor`: a consumer invoice, which stays in the
// issuer's state.
struct Operacao
{
    QString ufEmitente, ufDestino;
    bool consumidor = false;
    // The NCM's row is asked only where the item's rates are not the user's own (the nota
    // screen's panel already proposed them and the user may have typed over them).
    bool taxasDoNCM = true;
};
void AplicarOperacao(ItemDocumento &d, int idProduto, const Operacao &op);

// The refusal of a document whose Simples Nacional items credit the buyer (CSOSN 101, 201)
// while the shop declared no credit rate: the text says where the rate is set. Empty when the
// document may go.
QString RecusaSemAliquotaDeCredito(const TNotaFiscal &nota);

} // namespace RegrasTributarias
