#pragma once

#include <QStringList>

// The statements of the nota screen's items that the client module has no method for: a whole
// item with what hangs on it, an item's DIFAL rows, a declaration with its additions, and the
// states a declaration names. They run on the main connection, inside the caller's
// transaction when there is one; a database error reaches the caller.
namespace NotaFiscalItensDados {

// The item with its DIFAL rows, its import declarations and their additions.
void ExcluirItem(int idNota, int idItem);
void ExcluirDifalItem(int idNota, int idItem);
void ExcluirDeclaracao(int idDeclaracao);
// The taxes of an item as the nota's recalculation gives them.
struct TributosItem
{
    double baseICMS = 0, valorICMS = 0, baseICMSST = 0, valorICMSST = 0;
    double valorIPI = 0, valorPIS = 0, valorCOFINS = 0;
};
void GravarTributosItem(int idNota, int idItem, const TributosItem &t);
// The abbreviations of the states (the foreign "EX" excluded), in order.
QStringList UFsDeclaracao();

} // namespace NotaFiscalItensDados
