// The counter's part in the customer registry: the VIP discounts it offers a customer, the
// workstations that are points of sale, where customers are registered in the PDV module, and
// the customer's credit analysis.
#include "customers/registry/CadClienteDizimista.h"
#include "data/ClientSession.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"
#include "sales/AnaliseClienteCompleta.h"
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

const bool analiseDeCreditoNoCadastro = customerCreditAnalysis().add(
    10, [](QWidget *owner, int idCliente, const ClientDataSet &cliente) {
        TfAnaliseClienteCompleta analise(owner);
        analise.iID_Cliente = idCliente;
        analise.iID_Empresa = clientSession().idEmpresa_DM;
        analise.PreencherCabecalho(cliente);
        ModalRunner::exec(&analise);
    });

} // namespace
