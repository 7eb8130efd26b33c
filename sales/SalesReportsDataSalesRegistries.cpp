// The record sheets of the sale's registries: payment conditions and types, CFOP, fiscal
// printers.
#include "sales/SalesReportsData.h"

#include "data/CalcFields.h"
#include "data/ClientSession.h"

namespace {

using namespace DeclShorthands;

// clang-format off
const DataSetDecl kSalesRegistryDataSets[] = {
    {"cdsRelFormaPagto", "", "dspRelFormaPagto", "sdsRelFormaPagto", kText, kAll, "",
     "select * from formapagamento where id = 0"},
    {"cdsTipoPagamento", "", "dspRelTipoPagamento", "sdsRelTipoPagamento", kText, kKeyOnly,
     "ID integer; DESCRICAO string(30); VINCULADO char(1); GERAR_A_RECEBER char(1); "
     "COMISSAO decimal(15,2) fmt(0.00 %); CHAMA_CAD_CHEQUE_EXTERNO char(1); SOMAR_CAIXA char(1); "
     "xVinculado string(5) calc; xGerar_a_Receber string(5) calc",
     "select * from tipopagamento where id = 0"},
    {"cdsRelCFOP", "", "dspRelCFOP", "sdsRelCFOP", kBlobs | kText, kAll, "",
     "select * from cfop where id = ''"},
    {"cdsRelECF", "", "dspRelECF", "sdsRelECF", kText, kAll, "",
     "select * from ecf where id = 0"},
};
// clang-format on

} // namespace

// Has to run before the Seleciona methods below, since they pass openSelection the pointers that
// are set here.
void SalesReportsData::declareSalesRegistries()
{
    // Each entry is declared first, so that the lookups by name that follow have a data set to
    // find.
    for (const DataSetDecl &d : kSalesRegistryDataSets)
        declare(d);
    cdsRelFormaPagto = dataSet(QStringLiteral("cdsRelFormaPagto"));
    cdsTipoPagamento = dataSet(QStringLiteral("cdsTipoPagamento"));
    // The two flags are turned into display text on every calculated row. Both target fields are
    // declared as string(5), so a longer text from simNao would need a wider declaration.
    cdsTipoPagamento->onCalcFields = [](ClientDataSet &ds) {
        const CalcRow r(ds);
        r.set("xVinculado", simNao(r.text("VINCULADO")));
        r.set("xGerar_a_Receber", simNao(r.text("GERAR_A_RECEBER")));
    };
    cdsRelCFOP = dataSet(QStringLiteral("cdsRelCFOP"));
    cdsRelECF = dataSet(QStringLiteral("cdsRelECF"));
}

// The values are bound by position: pID fills :pa0 and the session's company fills :pa1, so the
// list must keep that order. An id that exists only under another company selects no row.
bool SalesReportsData::SelecionaFormaPagamentoID(int pID)
{
    // A condition belongs to its company: the sheet reads the selected company's row.
    return openSelection(cdsRelFormaPagto,
                         QStringLiteral(" select * from formapagamento where id = :pa0 "
                                        " and id_empresa = :pa1 "),
                         {pID, clientSession().idEmpresa_DM}, QStringLiteral("Relatório Forma Pagamento ID"));
}

// Unlike the payment condition, the type is looked up by id alone, with no company in the
// condition.
bool SalesReportsData::SelecionaTipoPagamentoID(int pID)
{
    return openSelection(cdsTipoPagamento,
                         QStringLiteral(" select * from tipopagamento where id = :pa0 "), {pID},
                         QStringLiteral("Relatório Tipo Pagamento ID"));
}

// The CFOP key is text, hence the QString parameter and the quoted empty id in the declared
// statement.
bool SalesReportsData::SelecionaCFOPID(const QString &pID)
{
    return openSelection(cdsRelCFOP, QStringLiteral(" select * from cfop where id = :pa0 "), {pID},
                         QStringLiteral("Relatório CFOP ID"));
}

// The printer is also found by id alone; the session's company plays no part in the condition.
bool SalesReportsData::SelecionaECFID(int pID)
{
    return openSelection(cdsRelECF, QStringLiteral(" select * from ecf where id = :pa0 "), {pID},
                         QStringLiteral("Relatório de ECF ID"));
}
