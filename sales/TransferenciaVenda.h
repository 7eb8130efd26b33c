#pragma once

#include "platform/Exceptions.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/SqlConnection.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <utility>

// What turning a quote or a service order into an open sale of the counter shares: reading the
// document, inserting the sale's rows, its key and its number of the series, and the one
// transaction that runs again when another workstation took the same number first.
namespace TransferenciaVenda {

SqlConnection &conexao();

// The row of `tabela` (one of our own table names) with that ID, its texts trimmed and its
// column names in upper case; empty when there is none.
QVariantMap lerRegistro(const QString &tabela, int id);

// Column and table names are our own constants; every value goes bound.
void inserir(const QString &tabela, const QList<std::pair<QString, QVariant>> &valores);

// A new sale key. A key drawn from the generator is never given back: a rolled-back sale
// leaves a gap.
int novoIdCupom();

// The document's closed flag and the sale it went to, as they stand now, its row (of `tabela`,
// one of our own table names) held until the transfer commits: another workstation
// transferring the same document waits, and then finds it transferred.
std::pair<QString, int> situacaoTravada(const QString &tabela, int id);

// The sale's lines take what a line typed at the counter takes from its product and its
// quote or order does not keep: the NCM and the substitution's rate, so that the sale's
// document is taxed as the counter's.
void completarLinhasDoProduto(int idCupom);

// The company's main NF-e series; empty when the general settings name none.
QString seriePrincipal();

// The next number of the series in the sequence of the model the sale is numbered in before
// its document is chosen (VendaFiscal::ModeloDaVenda), recorded inside the caller's
// transaction: a rollback gives it back, and a number another workstation recorded first makes
// the whole work run again. An empty series is refused (RecusaDaPostagem) with where to set the
// company's series.
std::pair<QString, QString> reservarNumero(const QString &serie);

inline const QString kErros = QStringLiteral("Ocorreram erros. Alterações descartadas.");

// Runs the work in one transaction, again (20 times at most) when it met another
// workstation's number or change. A refusal under lock gives its own text; another
// workstation's change still met at the last try, the one conflict message; a database error
// gives kErros with its text; another error its own text, after kErros when prefixarRecusa.
template <typename Resultado>
Resultado emTransacao(const std::function<void(Resultado &)> &trabalho, bool prefixarRecusa)
{
    constexpr int kTentativas = 20;
    for (int tentativa = 1;; ++tentativa) {
        Resultado r;
        try {
            SqlTransaction tx(conexao());
            trabalho(r);
            tx.commit();
            r.ok = true;
            return r;
        } catch (const DatabaseError &e) {
            if (tentativa < kTentativas && conflitoDeConcorrencia(e))
                continue;
            // The engine's own text means nothing to the clerk: a number still taken at the
            // last try is named, anything else is the plain refusal.
            r = Resultado();
            if (conflitoDeAtualizacao(e))
                r.mensagem = textoDaRecusa(e);
            else if (conflitoDeConcorrencia(e))
                r.mensagem = kErros + QStringLiteral("\nO próximo número da NF-e já está em uso: "
                                                     "tente novamente.");
            else
                r.mensagem = kErros;
            return r;
        } catch (const RecusaDaPostagem &e) {
            r = Resultado();
            r.mensagem = e.message();
            return r;
        } catch (const Error &e) {
            r = Resultado();
            r.mensagem = prefixarRecusa ? kErros + QLatin1Char('\n') + e.message() : e.message();
            return r;
        }
    }
}

} // namespace TransferenciaVenda
