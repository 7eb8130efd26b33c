// The report queries of the receivables and of the registries they classify by.
#include "reports/DMRelClient.h"

namespace {

using namespace DeclShorthands;

// clang-format off
const DataSetDecl kReceivableDataSets[] = {
    {"cdsRelTipoDocumento", "", "dspRelTipoDocumento", "sdsRelTipoDocumento", kText, kAll,
     "ID integer; DESCRICAO string(30)", "select * from tipodocumento t where t.id = 0"},
};
// clang-format on

} // namespace

void TDMRelClient::declareReceivables()
{
    for (const DataSetDecl &d : kReceivableDataSets)
        declare(d);
    cdsRelTipoDocumento = dataSet(QStringLiteral("cdsRelTipoDocumento"));
}

bool TDMRelClient::SelecionaTipoDocumentoID(int pID)
{
    return openSelection(cdsRelTipoDocumento,
                         QStringLiteral(" select * from tipodocumento t where t.id = :pa0 "), {pID},
                         QStringLiteral("Relatório Tipo Documento ID"));
}
