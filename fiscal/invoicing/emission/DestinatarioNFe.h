#pragma once

#include "dfe/model/CodeTables.h"

#include <QString>

// What the recipient of an NF-e is for the ICMS, from its registration and the operation: an
// ICMS contributor (it has a state registration), a contributor exempt from registration
// ("ISENTO" in the registry) or a non-contributor (a person, a company without registration, a
// party abroad); and whether the goods go to a final consumer. A non-contributor always is
// one; a contributor only when the nota marks the purchase for its own use or consumption (or
// its fixed assets).
struct DestinatarioNFe
{
    TpcnindIEDest indIEDest = inNaoContribuinte;
    // The registration the document carries: a contributor's digits, empty for the others.
    QString IE;
    bool consumidorFinal = true;
};

// pfPj: "J" for a company, anything else a person; ie: the state registration as the registry
// holds it; exterior: the recipient is abroad; usoConsumo: the nota's own-use mark.
DestinatarioNFe ClassificarDestinatario(const QString &pfPj, const QString &ie, bool exterior,
                                        bool usoConsumo);

// The consumer of an NFC-e. The document may go without a recipient (a consumer the shop does
// not identify), or with the CPF or CNPJ alone; the law asks for the consumer's document only
// on a sale from R$ 10.000,00 on (Ajuste SINIEF 19/16), or when the consumer asks for it (the
// shop then sells to the customer registered with it). Its address is written only whole.
namespace ConsumidorNFCe {

constexpr double kLimiteIdentificacao = 10000.00;

// Whether a document names someone: empty, zeros and the nines some registries use for "no
// document" do not.
bool Identifica(const QString &documento);
// Whether a sale of this value must name its consumer.
bool ExigeIdentificacao(double valorNota);
// The address fields the recipient's address group requires (street, number, district, town
// code and name, state) all given.
bool EnderecoCompleto(const QString &xLgr, const QString &nro, const QString &xBairro,
                      const QString &cMun, const QString &xMun, const QString &UF);
// What the user is told when a sale of that value has no consumer's document: the limit, and
// where the consumer's document is given.
QString MensagemSemIdentificacao(double valorNota);

} // namespace ConsumidorNFCe
