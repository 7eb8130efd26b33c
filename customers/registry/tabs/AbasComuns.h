#pragma once

// Small pieces the customer registry's tab pages share.

#include <QString>
#include <QStringList>

class ClientDataSet;
class DataGrid;
class QDateEdit;
class QLabel;
class QObject;
class QPushButton;
class QTabWidget;
class QValidator;
class QWidget;

namespace AbasCliente {

// The session's company.
int empresa();
// The customer's name, from the data page's row when it stands on that customer.
QString nomeCliente(int idCliente);
// "Cliente : 12 - MARIA SOUZA", or nothing without a customer.
QString cabecalhoCliente(int idCliente);
QLabel *rotulo(QWidget *parent, const char *nome, const QString &texto = QString());
QDateEdit *campoData(QWidget *parent, const char *nome);
QPushButton *botao(QWidget *parent, const char *nome, const QString &texto);
QString dinheiro(double v);
// Shows a grid column in navy bold (the amount a list is about).
void destacarColuna(DataGrid *grid, const QString &field);
// The message window of the registry ("Korva - Brenta" and the module line), modal.
void janelaMensagem(const QString &texto, const QString &modulo, bool amarelo = false);

} // namespace AbasCliente

namespace AbasCliente {

// The rows of a payments-by-type query, one line each under the summary's captions: the type
// dotted out to 35 letters, the value padded to larguraValor.
void listarPagamentos(ClientDataSet *p, QStringList &tipos, QStringList &valores, int larguraValor);

} // namespace AbasCliente

namespace AbasCliente {

// The supervisor's password, asked modally; whether it was confirmed.
// Deletes the current row and writes its audit row "D" with every field as "NAME:value | ";
// false (nothing removed) when the database refused it.
bool excluirComAuditoria(ClientDataSet *ds, const QString &tabela);

} // namespace AbasCliente

// The pieces the customer and supplier registries share.
namespace AbasCliente {

// A setting of the company's general settings row, trimmed ("" when absent); the row is
// read when it is not open yet.
QString configuracaoGeral(const char *campo);
// A validator that turns the letters typed into lower case as they are typed.
QValidator *validadorMinusculas(QObject *dono);
// Refuses the step: warns (bringing the data tab `cadastro` of `paginas` to the front when
// asked), puts the focus on `foco` and ends the step silently.
[[noreturn]] void recusa(QTabWidget *paginas, QWidget *cadastro, const QString &texto,
                         QWidget *foco, bool cadastroNaFrente);

} // namespace AbasCliente
