#pragma once

#include <QList>
#include <QString>

#include <optional>

// The conditions and orders of the receivables and collection report screens, built from the
// screens' choices alone so that they can be checked without a screen. A condition is a text
// that starts with a blank and gets one fragment beginning " and " per active filter; the
// customer and seller codes go in as bound values (":paN", numbered after the period's two),
// never as the typed text.
namespace CondicaoRelReceber {

// Choices of the report screens. Positions are those of the screens' combos; IDs are the
// ones the combos' lists hold (0: no filter, but for the customer type).
struct Filtros
{
    int empresa = 0;                 // the company of the listing (0: every company)
    QString cliente = QStringLiteral("*"); // the customer code as typed ("*": every customer)
    QString vendedor = QStringLiteral("*");
    // The customer type ID; none for "Nenhum" (the default type's ID is 0, a real choice).
    std::optional<int> tipoCliente;
    int saldo = 0;         // 0 "Nenhum", 1 "Somente com Saldo", 2 "Somente Saldados"
    int tipoDocumento = 0; // document type ID
    int municipio = 0;     // municipality ID of the combo
    QList<int> municipios; // the collection screen's list of municipalities
    QString cidadesRegiao; // municipality IDs of the chosen seller region, separated by ","
    int numeroNotaLote = 0; // the note number of the chosen land lot
    int origem = 0;        // 0 "Nenhum", 1 sale, 2 service order, 3 invoice, 4 land lots
    int antecipados = 0;   // 0 "Nenhum", 1 "Antecipados", 2 "Não Antecipados"
};

struct Condicao
{
    QString sql;
};

// The receivables report screen: company, anticipation, customer, customer type, seller,
// balance (with other charges and fees), document, municipality, land lot and origin.
Condicao receber(const Filtros &f);
// The collection screen: customer, customer type, seller, balance (without other charges
// and fees), document, municipalities (the list before the combo), region and origin,
// within the company.
Condicao cobranca(const Filtros &f);
// The collection screen's returned cheques not yet settled, within the company.
Condicao chequeDevolvido(const Filtros &f);
// The sub-condition of the instalments counted by the quantity-of-instalments listing.
QString subCondicaoQtdeParcelas(int saldo);

// A land lot's receivables carry as note number the development's ID written before the
// lot's own (development 3, lot 12: 312); 0 when that does not make a number.
int numeroNotaDoLote(int idEmpreendimento, int idLote);

// The order texts of the eight orders of the receivables screens, naming the columns of the
// receivables consultation (C customer, M municipality, V seller, LAR receivable); nameColumn
// is the customer column printed as name ("NOME" or "RAZAO").
QString ordem(int posicao, const QString &nameColumn);

} // namespace CondicaoRelReceber
