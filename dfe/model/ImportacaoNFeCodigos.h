#pragma once

#include "dfe/model/NFeCodeTables.h"
#include "dfe/model/TaxCodeTables.h"

#include <QString>
#include <QVector>

struct TICMS;

// The codes and texts a received NF-e becomes in the registries, the entry notas and the
// sales.
namespace ImportacaoNFe {

// A party's document as the registries keep it. The number, trimmed of blanks, is a CPF with
// 11 characters ("123.456.789-09", person "F") and a CNPJ with 12 or more
// ("12.345.678/0001-90", person "J"); anything shorter is neither (person "F").
struct DocumentoParte
{
    QString cpf;
    QString cnpj;
    QString pessoa; // "F" or "J"
};
DocumentoParte documentoParte(const QString &cnpjcpf);

// The postal code as the registries keep it: eight digits, a lost leading zero put back
// (1310100 gives "01.310-100"); 0 gives an empty text.
QString formataCEP(int cep);

// The tax situation code of an item as the product registry composes it: the origin digit
// followed by the two-digit CST ("010") or, under the simplified regimes, by the CSOSN
// ("0102"); empty when the item carries neither.
QString codigoCST(const TICMS &icms);

// The freight responsibility code ("0" issuer, "1" recipient, "2" third party, "3" none);
// the sender's or the recipient's own transport keeps `anterior`.
QString codigoFrete(TpcnModalidadeFrete modFrete, const QString &anterior);

// The document number of an entry nota in the nine digits of the NF-e and the series in
// three, as the nota screen writes them; a sale keeps the number in nine digits too.
QString numeroNota(int nNF);
QString numeroVenda(int nNF);
QString serieNota(int serie);

// The code that ties an item's line to its import declarations and their additions: its
// position in the document, the nota and the product, seven digits each.
QString relacionador(int posicao, int idNota, int idProduto);

// The 44 digits of an access key, any "NFe" prefix or other character dropped.
QString digitosChave(const QString &id);

// A value shared among lines in proportion to their weights, in cents, the last line taking
// what the others leave so that the shares add up to the value. Without weight (all zero)
// the first line takes it all.
QVector<double> rateia(double valor, const QVector<double> &pesos);

// A part of a total in percent, 0 when the total is 0.
double taxa(double parte, double total);

} // namespace ImportacaoNFe
