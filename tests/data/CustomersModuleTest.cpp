// The customers module holds the parties every area shows by name: the modules made before it
// (the client modules and the other areas) and after it (the verticals) find its datasets for
// their lookups, and let go of them when it goes.
#include "MainModuleFixture.h"

#include "customers/CustomersData.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/banking/cheques/ChequesData.h"
#include "products/registry/ProductsData.h"
#include "verticals/events/DMEventosClient.h"

#include <gtest/gtest.h>

namespace {

using CustomersModule = MainModuleTest;

const ClientDataSet *lookupOf(const ClientDataSet *ds, const char *field)
{
    return ds->fieldByName(field)->lookupDataSet();
}

} // namespace

TEST_F(CustomersModule, ModulesMadeBeforeAndAfterItShowItsPartiesAndLetGoWhenItGoes)
{
    CustomersData &partes = customersData();
    struct Case
    {
        const char *what;
        const ClientDataSet *ds;
        const char *field;
        const ClientDataSet *target;
    };
    const Case before[] = {
        {"the general settings' SMS account", clientSession().cdsConfiguracoesGerais,
         "lookUpEmpresa_Padrao_SMS", partes.cdsEmpresas_SMS},
        {"a product's supplier", productsData().cdsProdForn, "xNomeFantasia", partes.cdsFornecedor},
        {"a cheque's customer", chequesData().cdsCheque_Externo, "lookupCliente",
         partes.cdsClienteLookup},
        {"an instalment's seller", receivablesData().cdsLancamento_A_Receber, "lookupVendedor",
         partes.cdsVendedor},
        // Its own lookups reach the client modules and its own datasets.
        {"a region's city", partes.cdsVendedor_Regiao_Municipio, "lookupMunicipio",
         referenceLookups().cdsMunicipio},
        {"a customer's type", partes.cdsConsCliente, "lookTipoCliente", partes.cdsClienteTipo},
    };
    for (const Case &c : before)
        EXPECT_EQ(lookupOf(c.ds, c.field), c.target) << c.what;

    // A vertical module is made after it and finds it as well.
    DM_Eventos_Server = new TDM_Eventos_Server();
    DM_Eventos_Client = new TDM_Eventos_Client();
    EXPECT_EQ(lookupOf(DM_Eventos_Client->cdsEventos_Agendamento, "lookupVendedor"),
              partes.cdsVendedor);
    delete DM_Eventos_Client;
    delete DM_Eventos_Server;

    // Going, it leaves no lookup pointing at its freed datasets.
    delete &partes;
    EXPECT_EQ(lookupOf(clientSession().cdsConfiguracoesGerais, "lookUpEmpresa_Padrao_SMS"),
              nullptr);
    EXPECT_EQ(lookupOf(chequesData().cdsCheque_Externo, "lookupCliente"), nullptr);
    EXPECT_EQ(lookupOf(receivablesData().cdsLancamento_A_Receber, "lookupVendedor"), nullptr);
}

TEST_F(CustomersModule, ARegionShowsItsSellersNameThroughTheSellersOfTheCompany)
{
    aSeller(7, 1, "JOANA");
    db().execute("insert into VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) "
                 "values (3, 1, 7, 'NORTE')");
    CustomersData &partes = customersData();
    ASSERT_TRUE(partes.Seleciona_Vendedor(QString(), " order by ID"));
    ASSERT_TRUE(partes.SelecionaRegiaoVendedorGeral());
    EXPECT_EQ(partes.cdsVendedor_Regiao->fieldByName("DESCRICAO")->asString(), "NORTE");
    EXPECT_EQ(partes.cdsVendedor_Regiao->fieldByName("lookupVendedor")->asString(), "JOANA");
}
