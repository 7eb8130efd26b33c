#pragma once

#include <QString>
#include <functional>

class ClientDataSet;
class QGridLayout;
class QLineEdit;
class QWidget;
class TfFormBase;
class TfFormBaseRelatorio;

// What the small reference registries of the catalogue share.
namespace ReferenceRegistry {

// A line edit bound to a field, with its caption above it, in the given cell of a grid.
QLineEdit *edit(QGridLayout *grid, int row, int column, const char *name, ClientDataSet *dataSet,
                const char *field, const QString &caption, int width = 0);

// The record page of a registry of descriptions: the code (read only), the description typed
// in upper case up to `tamanho` letters, and when it was last changed (read only), one under the
// other.
struct CamposDescricao
{
    QLineEdit *DBEditID, *DBEditDescricao, *DBEditDataAlt;
};
CamposDescricao camposDescricao(QWidget *grupo, ClientDataSet *dataSet,
                                const QString &rotuloDescricao, int tamanho,
                                const QString &rotuloDataAlt);

// A row being saved carries the moment it was changed (DATA_ALT).
void marcaAlteracao(ClientDataSet *dataSet);

// The registry's print action: the list on the search page, the current row as a sheet
// (selected again by the report module, titled `tituloFicha`) on the data page. An empty list
// prints nothing.
void imprime(TfFormBase &form, TfFormBaseRelatorio &relatorio,
             const std::function<bool(int)> &selecionaFicha, ClientDataSet *ficha,
             const QString &tituloFicha, const std::function<void(const QString &)> &titulo);

// The same for a registry whose key is not a number (the sheet selected by the key's text).
void imprimePorChave(TfFormBase &form, TfFormBaseRelatorio &relatorio,
                     const std::function<bool(const QString &)> &selecionaFicha,
                     ClientDataSet *ficha, const QString &tituloFicha,
                     const std::function<void(const QString &)> &titulo);

// Closing a registry whose rows other screens look up: the closing wait window, and when the
// screen saved changes, the list read again.
void fechaRelendo(TfFormBase &form, ClientDataSet *lista, const std::function<void()> &fecha);
// The same, with what the other screens read again given as a step.
void fechaRelendo(TfFormBase &form, const std::function<void()> &fecha,
                  const std::function<void()> &releitura);

} // namespace ReferenceRegistry
