#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class ClientDataSet;

// Steps the finance report screens share: the period line, whether a selection came back
// empty, and the one-line-a-row memo of a summary.
namespace ParamRelFinanceiro {

// "dd/mm/yyyy".
QString dataTexto(const QDate &d);
// "Período de : <start> à <end>".
QString periodoTexto(const QDate &inicio, const QDate &fim);
// No dataset, closed, or without rows.
bool vazio(const ClientDataSet *ds);
// One line per row: the description, " -- " and the amount as "#,##0.00".
QStringList linhasResumo(const ClientDataSet *ds, const QString &descricao, const QString &valor);

} // namespace ParamRelFinanceiro

class QLabel;
class QLineEdit;
class QWidget;

namespace ParamRelFinanceiro {

// The customer (seller) lookup of a report screen: when the user confirms on a row, its ID
// goes into the code edit and its NOME into the name label; confirmed without a row, "Nenhum
// registro encontrado.". The lookup's dataset is closed afterwards.
void localizarCliente(QWidget *owner, QLineEdit *codigo, QLabel *nome);
void localizarVendedor(QWidget *owner, QLineEdit *codigo, QLabel *nome);
// The customer column the receivables reports print as name: "RAZAO" when the general
// setting CONTA_RECEBER_VER_RAZAO is "S", else "NOME".
QString campoNomeCliente();
// The blank name label of "( * ) Para Todos".
inline const char *const kTodos = "____________________________";

} // namespace ParamRelFinanceiro
