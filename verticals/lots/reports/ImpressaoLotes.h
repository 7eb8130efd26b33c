#pragma once

#include "core/ModulosVerticais.h"

class QWidget;

// The lot reports as the seller and customer registries print them from their lots tab, over
// the rows last selected into the lot list.
namespace ImpressaoLotes {

// 0 the plain listing, 1 the development analysis, 2 the analysis with the values received
// and to receive; the company and the registry's totals go into the report's labels, and the
// report shows in its preview, modal over the owner.
void imprimir(int tipo, const ModulosVerticais::TotaisLotes &totais, QWidget *owner);

} // namespace ImpressaoLotes
