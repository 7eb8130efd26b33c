// The report queries of the customer, supplier and seller registries' sheets.
#include "customers/reports/DMRelClient.h"

#include "data/DMClient.h"

namespace {

using namespace DeclShorthands;

// clang-format off
// The sheets take their columns from the query ("select *" over the registry and its
// municipality).
const DataSetDecl kCustomerDataSets[] = {
    {"cdsRelClientesTipo", "", "dspRelClientesTipo", "sdsRelClientesTipo", kText, kAll,
     "ID integer; DESCRICAO string(30)", "select * from clientetipo c where c.id = -1"},
    {"cdsRelFornecedorTipo", "", "dspRelFornecedorTipo", "sdsRelFornecedorTipo", kText, kAll,
     "ID integer; DESCRICAO string(30)", "select * from fornecedortipo f where f.id = -1"},
    {"cdsRelClientes", "", "dspRelClientes", "sdsRelClientes", kText, kAll},
    {"cdsRelFornec", "", "dspRelFornec", "sdsRelFornec", kText, kAll},
    {"cdsRelVendedor", "", "dspRelVendedor", "sdsRelVendedor", kText, kAll},
};
// clang-format on

} // namespace

void TDMRelClient::declareCustomers()
{
    for (const DataSetDecl &d : kCustomerDataSets)
        declare(d);
    cdsRelClientesTipo = dataSet(QStringLiteral("cdsRelClientesTipo"));
    cdsRelFornecedorTipo = dataSet(QStringLiteral("cdsRelFornecedorTipo"));
    cdsRelClientes = dataSet(QStringLiteral("cdsRelClientes"));
    cdsRelFornec = dataSet(QStringLiteral("cdsRelFornec"));
    cdsRelVendedor = dataSet(QStringLiteral("cdsRelVendedor"));
}

bool TDMRelClient::SelecionaClientesTipoID(int pID)
{
    return openSelection(cdsRelClientesTipo,
                         QStringLiteral(" select * from clientetipo c where c.id = :pa0 "), {pID},
                         QStringLiteral("Relatório Tipos de Clientes ID"));
}

bool TDMRelClient::SelecionaFornecedorTipo(int pID)
{
    return openSelection(cdsRelFornecedorTipo,
                         QStringLiteral(" select * from fornecedortipo f where f.id = :pa0 "), {pID},
                         QStringLiteral("Relatório Fornecedor Tipo ID"));
}

bool TDMRelClient::SelecionaClienteID(int pIDCliente)
{
    // A customer copied into other companies keeps its key there: the sheet is the one of the
    // company the user works in, not one sheet per copy.
    return openSelection(cdsRelClientes,
                         QStringLiteral(" select * from cliente c, municipio m "
                                        " where c.id_municipio = m.id   and c.ID = %1"
                                        " and c.ID_EMPRESA = %2")
                             .arg(pIDCliente)
                             .arg(DMClient ? DMClient->idEmpresa_DM : 0),
                         {}, QStringLiteral("Seleciona Cliente ID"));
}

bool TDMRelClient::SelecionaFornecedorID(int pIDFornec)
{
    return openSelection(cdsRelFornec,
                         QStringLiteral(" select * from fornecedor f, municipio m "
                                        " where f.id_municipio = m.id   and f.ID = ")
                             + QString::number(pIDFornec),
                         {}, QStringLiteral("Seleciona Fornecedor ID"));
}

bool TDMRelClient::SelecionaVendedorID(int pIDVendedor)
{
    // Sellers are copied into the companies under their key, as customers are.
    return openSelection(cdsRelVendedor,
                         QStringLiteral(" select V.*  ,(M.Nome)as Cidade  ,(M.NomeAcentuado)as "
                                        "CidadeAcentuado  ,M.CD_FEDERAL  ,M.CD_ESTADUAL  "
                                        ",M.CD_PREVIDENCIA  ,M.CD_ZONAFRANCA  from vendedor v, "
                                        "municipio m  where v.id_municipio = m.id  and v.ID = %1"
                                        " and v.ID_EMPRESA = %2")
                             .arg(pIDVendedor)
                             .arg(DMClient ? DMClient->idEmpresa_DM : 0),
                         {}, QStringLiteral("Seleciona Vendedor ID"));
}
