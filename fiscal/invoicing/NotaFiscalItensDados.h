#pragma once

#include <QHash>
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
// The rates an item's DIFAL row was written with (the destination's poverty fund and
// internal rate, the interstate rate and the destination's share, 0 when not kept), by item.
struct LinhaDifal
{
    double aliqFCP = 0, aliqDest = 0, aliqInter = 0, partilha = 0;
};
QHash<int, LinhaDifal> LinhasDifal(int idNota);
// The row's base, interstate rate and values as the nota's recalculation gives them.
struct ValoresDifal
{
    double base = 0, aliqInter = 0, valorFCP = 0, valorDest = 0, valorRemet = 0;
};
void GravarDifalItem(int idNota, int idItem, const ValoresDifal &v);
// The abbreviations of the states (the foreign "EX" excluded), in order.
QStringList UFsDeclaracao();

} // namespace NotaFiscalItensDados
