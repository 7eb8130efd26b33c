#pragma once

#include "data/ClientSession.h"
#include "finance/accounts/reports/CondicaoRelReceber.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <initializer_list>

class ClientDataSet;
class Field;

// Steps the finance report screens share: the period line, whether a selection came back
// empty, and the one-line-a-row memo of a summary.
namespace ParamRelFinanceiro {

// "dd/mm/yyyy".
QString dataTexto(const QDate &d);
// "Período de : <start> à <end>", or the given lead-in before the dates.
QString periodoTexto(const QDate &inicio, const QDate &fim,
                     const QString &inicioTexto = QStringLiteral("Período de : "));
// A text between double quotes, as the filter lines show a choice.
QString aspas(const QString &t);
// No dataset, closed, or without rows.
bool vazio(const ClientDataSet *ds);
// A field of the dataset by its name (an unknown name is the dataset's error).
Field *campo(ClientDataSet *ds, const char *nome);
// An amount as "#,##0.00".
QString valor(double v);
// One line per row: the description, " -- " and the amount as "#,##0.00".
QStringList linhasResumo(const ClientDataSet *ds, const QString &descricao, const QString &valor);

} // namespace ParamRelFinanceiro

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class RadioGroup;

namespace ParamRelFinanceiro {

// Runs a lookup screen modally and answers whether the user confirmed on it.
template <typename Consulta>
bool consultar(QWidget *owner)
{
    Consulta consulta(owner);
    ModalRunner::exec(&consulta);
    return consulta.Confirmou;
}
// What a lookup of a report screen leaves: confirmed on a row of its dataset, the row's ID goes
// into the code edit and its `campoNome` into the name label; confirmed without a row, "Nenhum
// registro encontrado.". The lookup's dataset is closed afterwards.
void localizar(bool confirmou, ClientDataSet *ds, QLineEdit *codigo, QLabel *nome,
               const QString &campoNome);
// The customer (seller) lookup: the name is NOME.
void localizarCliente(QWidget *owner, QLineEdit *codigo, QLabel *nome);
void localizarVendedor(QWidget *owner, QLineEdit *codigo, QLabel *nome);
// The customer column the receivables reports print as name: "RAZAO" when the general
// setting CONTA_RECEBER_VER_RAZAO is "S", else "NOME".
QString campoNomeCliente();
// The blank name label of "( * ) Para Todos".
inline const char *const kTodos = "____________________________";

// A code filter's row: the caption, the code edit ("*": every one), the lookup button "...",
// the name label (blank) and the "( * ) Para Todos" link, in columns 0 to 4 of the grid's row,
// each with its objectName (the name label only when one is given).
void linhaCodigo(QGridLayout *grade, int linha, QWidget *pai, const QString &rotulo,
                 QLineEdit *&codigo, const char *nomeCodigo, QPushButton *&busca,
                 const char *nomeBusca, QLabel *&descricao, const char *nomeDescricao,
                 QLabel *&todos, const char *nomeTodos);
// "( * ) Para Todos": the code back to "*" and the name label blank.
void paraTodos(QLineEdit *codigo, QLabel *descricao);
// "Todos os Clientes" or "Cliente: <code>-<name>", then "  |  Todos os Vendedores" or
// "  |  Vendedor(a): <code>-<name>".
QString textoClienteVendedor(const QLineEdit *cliente, const QLabel *nomeCliente,
                             const QLineEdit *vendedor, const QLabel *nomeVendedor);

// The receivables' filter line: "Filtros por (Saldo = "…" -- por Documento = "…" -- por
// Municipio = "…" -- por Origem = "…")", with " -- por Região = "…"" before the ")" when a
// region (lot) combo is given.
QString textoFiltroReceber(const QComboBox *saldo, const QComboBox *documento,
                           const QComboBox *municipio, const QComboBox *origem,
                           const QComboBox *regiao = nullptr);

// Runs a report's selection behind the wait screen, which shows for a moment first.
void consultarComEspera(const std::function<void()> &consulta);
// The order choices of the receivables reports, by customer, dates, city or seller.
QStringList ordensReceber();

// The dataset read afresh, on its first row.
void reabrir(ClientDataSet *ds);
// A row's column as text; empty when the dataset has no such column.
QString valor(const ClientDataSet *ds, int linha, const char *campo);
// Fills a filter combo with "Nenhum" and one item per row of the dataset that `incluir`
// accepts (every row without it); `ids` gets 0 and then each item's ID, by combo position.
// A missing or closed dataset leaves "Nenhum" alone.
void preencherCombo(QComboBox *combo, QVector<int> &ids, const ClientDataSet *ds,
                    const std::function<QString(int)> &texto,
                    const std::function<bool(int)> &incluir = {});
// The ID at a combo position: 0 for "Nenhum" or a position out of the list.
int idDaPosicao(const QVector<int> &ids, int posicao);

// The choices the receivables and the collection report screens read alike, from controls of
// the same names: the company, the customer and seller codes, the customer type (unless
// "Nenhum"), the balance, the document type, the municipality combo and the origin. Each
// screen adds the filters of its own.
template <typename Tela>
CondicaoRelReceber::Filtros filtrosReceber(const Tela &tela)
{
    CondicaoRelReceber::Filtros f;
    f.empresa = clientSession().idEmpresa_DM;
    f.cliente = tela.edtCodigoCliente->text();
    f.vendedor = tela.edtCodigoVendedor->text();
    const int tipo = tela.comboTipoCliente->currentIndex();
    if (tipo > 0 && tipo < tela.ListarTiposCliente.size()
        && tela.comboTipoCliente->currentText().trimmed() != QLatin1String("Nenhum"))
        f.tipoCliente = tela.ListarTiposCliente.at(tipo);
    f.saldo = tela.cboxFiltroSaldo->currentIndex();
    f.tipoDocumento = idDaPosicao(tela.ListarCampo, tela.cboxTipoDeDocumento->currentIndex());
    f.municipio = idDaPosicao(tela.ListarCampoMunicipio, tela.cboxMunicipios->currentIndex());
    f.origem = tela.cboxCupomOS->currentIndex();
    return f;
}

// Some report models print in one order only: `ordens` holds, by model, the position of the
// order to force, or -1 to leave the user's choice.
void forcarOrdem(RadioGroup *ordem, int modelo, std::initializer_list<int> ordens);

} // namespace ParamRelFinanceiro
