#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class SqlConnection;

// The rows that name a customer or a supplier: the documents of the party (a customer's
// receivables, sales, cheques, credit, quotes, service orders, consignments, boletos, lots,
// rentals ...; a supplier's payables, notas, purchase orders, products ...) and the few rows
// that are parts of the party's own registry (a customer's children). A party that has any
// document stays: its registry refuses the delete and says what holds it, and the database
// refuses it too, whatever the path or the workstation, by a foreign key of each document to
// the party. The registry's own parts go with it.
//
// The documents write 0 where they name no party (a counter sale without a customer), a key no
// registry row has: the foreign key stands on a column of its own that holds the party's key,
// or nothing for 0, kept by a trigger of the table as the program writes its column. A few
// tables were made with a key on the column itself; they keep it.
namespace PartyDocuments {

enum class Parte { Cliente, Fornecedor };

// How a row stands to its party when the party is deleted.
enum class Vinculo {
    Segura,   // a document: it keeps the party, whose delete is refused
    Acompanha // a part of the party's registry: it goes with the party
};

struct Documento
{
    const char *tabela;
    const char *coluna; // the party's key as the program writes it
    const char *um;     // one of its rows in the user's words ("lançamento a receber")
    const char *varios; // several of them ("lançamentos a receber")
    Vinculo vinculo = Vinculo::Segura;
    // The key the table was made with, on the column itself: no column of its own.
    const char *chavePropria = nullptr;
    // The name the key and the trigger take after (the table's, when the table names its
    // party in one column only).
    const char *nome = nullptr;
    // A customer's document without a company column of its own: the table whose row gives
    // the company, and the document's column that names that row.
    const char *empresaDe = nullptr;
    const char *chaveDaEmpresaDe = nullptr;
};

// The party's registry table: CLIENTE or FORNECEDOR.
QString tabelaDaParte(Parte parte);
// Whether the party is a company's own (a customer is copied into each company under the same
// key; a supplier is everyone's).
bool daEmpresa(Parte parte);
// The rows that name the party, in the order the registry names them.
const QList<Documento> &documentos(Parte parte);
// The column of a document that the foreign key stands on, the company column beside it (a
// customer's), and the names of the key and of the trigger that keeps the column.
QString colunaDaChave(const Documento &d);
QString colunaDaEmpresa(const Documento &d);
QString nomeDaChave(const Documento &d);
QString nomeDoGatilho(const Documento &d);
// Whether the key and its column are the upgrade's to make (not the table's own).
bool chaveDoCadastro(const Documento &d);

// What holds the party in the company (a supplier: in every company): one text per kind of
// document it has ("640 lançamentos a receber", "1 venda"), and the credit it has left to use
// ("crédito de R$ 75,00"); empty when nothing does.
QStringList oQueSegura(SqlConnection &conexao, Parte parte, int id, int idEmpresa);

// The refusal of a delete, in the user's words, from what oQueSegura found.
QString recusaDaExclusao(Parte parte, const QStringList &segura);

} // namespace PartyDocuments
