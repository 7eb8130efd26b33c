#pragma once

#include <QString>

class TNFe;

// A counter sale's NF-e (model 55, layout 4.00, normal tax regime) of a given number of
// items, each with its product, ICMS 00, PIS and COFINS, and the totals that add them up.
namespace NFeFixture {

void preencher(TNFe &nfe, int itens);

// The official 4.00 schema of the NF-e (nfe_v4.00.xsd) shipped with the tests.
QString schemaNFe();

} // namespace NFeFixture
