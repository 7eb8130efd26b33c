// The counter's part in the customer registry: the VIP discounts it offers a customer, and the
// workstations that are points of sale, where customers are registered in the PDV module.
#include "customers/registry/CadClienteDizimista.h"
#include "platform/data/ClientDataSet.h"
#include "sales/SalesData.h"

namespace {

const bool descontosVipNoCadastro = customerVipDiscounts().add(10, [](bool selecionarAtivos) {
    if (selecionarAtivos)
        salesData().SelecionaDescontoVIP(QStringLiteral(" and d.ativo = 'S'"));
    return salesData().cdsDesconto_VIP;
});

const bool pontoDeVendaNoCadastro = customerRegistryAtPointOfSale().add(10, [] {
    return salesData().SelecinaPDVPadrao()
           && salesData().cdsPDV->fieldByName(QStringLiteral("TIPO_CONEXAO"))->asInteger() > 0;
});

} // namespace
