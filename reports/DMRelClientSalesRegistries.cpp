// The record sheets of the sale's registries: payment conditions and types, CFOP, fiscal
// printers.
#include "reports/DMRelClient.h"

#include "data/DMClient.h"

namespace {

using namespace DeclShorthands;

// clang-format off
const DataSetDecl kSalesRegistryDataSets[] = {
    {"cdsRelFormaPagto", "", "dspRelFormaPagto", "sdsRelFormaPagto", kText, kAll, "",
     "select * from formapagamento where id = 0"},
    {"cdsTipoPagamento", "", "dspTipoPagamento", "sdsTipoPagamento", kText, kAll, "",
     "select * from tipopagamento where id = 0"},
    {"cdsRelCFOP", "", "dspRelCFOP", "sdsRelCFOP", kBlobs | kText, kAll, "",
     "select * from cfop where id = ''"},
    {"cdsRelECF", "", "dspRelECF", "sdsRelECF", kText, kAll, "",
     "select * from ecf where id = 0"},
};
// clang-format on

} // namespace

// Each name fetched below must match one in the table, and the declarations must come first. The
// Seleciona methods that follow use these pointers, so this has to run before them. The table's
// queries ask for id 0 or an empty id; the methods replace them with a query for the wanted
// record.
void TDMRelClient::declareSalesRegistries()
{
    for (const DataSetDecl &d : kSalesRegistryDataSets)
        declare(d);
    cdsRelFormaPagto = dataSet(QStringLiteral("cdsRelFormaPagto"));
    cdsTipoPagamento = dataSet(QStringLiteral("cdsTipoPagamento"));
    cdsRelCFOP = dataSet(QStringLiteral("cdsRelCFOP"));
    cdsRelECF = dataSet(QStringLiteral("cdsRelECF"));
}

// The parameters are bound in order: :pa0 is the id, :pa1 the company. DMClient is read without a
// test, so the module must exist before this is called.
bool TDMRelClient::SelecionaFormaPagamentoID(int pID)
{
    // A condition belongs to its company: the sheet reads the selected company's row.
    return openSelection(cdsRelFormaPagto,
                         QStringLiteral(" select * from formapagamento where id = :pa0 "
                                        " and id_empresa = :pa1 "),
                         {pID, DMClient->idEmpresa_DM}, QStringLiteral("Relatório Forma de Pagamento ID"));
}

// Unlike payment conditions, a payment type is found by its id alone, with no company in the
// condition.
bool TDMRelClient::SelecionaTipoPagamentoID(int pID)
{
    return openSelection(cdsTipoPagamento,
                         QStringLiteral(" select * from tipopagamento where id = :pa0 "), {pID},
                         QStringLiteral("Relatório Tipo de Pagamento ID"));
}

// The key is text here, not a number as in the other sheets, and is bound as typed by the caller:
// leading zeros or spaces would count in the comparison.
bool TDMRelClient::SelecionaCFOPID(const QString &pID)
{
    return openSelection(cdsRelCFOP, QStringLiteral(" select * from cfop where id = :pa0 "), {pID},
                         QStringLiteral("Relatório CFOP ID"));
}

// Looks up by id alone, so no company needs to be selected.
bool TDMRelClient::SelecionaECFID(int pID)
{
    return openSelection(cdsRelECF, QStringLiteral(" select * from ecf where id = :pa0 "), {pID},
                         QStringLiteral("Relatório ECF ID"));
}
