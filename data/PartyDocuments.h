#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class SqlConnection;

// The documents that name a customer or a supplier: the money the party owes or is owed and
// the papers of it (a customer's receivables, sales, cheques and credit; a supplier's payables
// and notas). A party that has any of them stays: its registry refuses the delete and says
// what holds it, and the database refuses it too, whatever the path or the workstation, by a
// foreign key of each document to the party.
//
// The documents write 0 where they name no party (a counter sale without a customer), a key no
// registry row has: the foreign key stands on a column of its own that holds the party's key,
// or nothing for 0, kept by a trigger of the table as the program writes its column.
namespace PartyDocuments {

enum class Parte { Cliente, Fornecedor };

struct Documento
{
    const char *tabela;
    const char *coluna; // the party's key as the program writes it
    const char *um;     // one of its rows in the user's words ("lançamento a receber")
    const char *varios; // several of them ("lançamentos a receber")
};

// The party's registry table: CLIENTE or FORNECEDOR.
QString tabelaDaParte(Parte parte);
// Whether the party is a company's own (a customer is copied into each company under the same
// key; a supplier is everyone's).
bool daEmpresa(Parte parte);
// The documents of the party, in the order the registry names them.
const QList<Documento> &documentos(Parte parte);
// The column of a document that the foreign key stands on, and the names of the key and of the
// trigger that keeps the column.
QString colunaDaChave(const Documento &d);
QString nomeDaChave(const Documento &d);
QString nomeDoGatilho(const Documento &d);

// What holds the party in the company (a supplier: in every company): one text per kind of
// document it has ("640 lançamentos a receber", "1 venda"), and the credit it has left to use
// ("crédito de R$ 75,00"); empty when nothing does.
QStringList oQueSegura(SqlConnection &conexao, Parte parte, int id, int idEmpresa);

// The refusal of a delete, in the user's words, from what oQueSegura found.
QString recusaDaExclusao(Parte parte, const QStringList &segura);

} // namespace PartyDocuments
