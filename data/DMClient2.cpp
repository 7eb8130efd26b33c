#include "data/DMClient2.h"

#include "data/DMClient.h"
#include "data/DMServer.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"

TDMClient2 *DMClient2 = nullptr;

namespace {

using namespace DeclShorthands;

// clang-format off
const DataSetDecl kDataSets[] = {
    // The user's name comes from the users the main module lists (all but those of the
    // built-in profile 0), the same rows the server's user query reads.
    {"cdsAcessos", "ACESSOS", "dspAcessos", "sdsAcessos", kText, kAll,
     "USUARIOID integer req key; INCLUIR char(1); EXCLUIR char(1); ALTERAR char(1); "
     "CONSULTAR char(1); IMPRIMIR char(1); FORMULARIO string(75) req; "
     "USUARIO string(75) lookup(DMClient.cdsUsuario, USUARIOID=PKIDUSUARIO, NOME)"},
};
// clang-format on

// Datasets whose keys the caller sets (natural or composite keys): a new row gets no
// generated key.
const char *const kHandKeyed[] = {
    "cdsAcessos",
};

} // namespace

TDMClient2::TDMClient2(QObject *parent) : DataModule(QStringLiteral("DMClient2"), parent)
{
    for (const DataSetDecl &decl : kDataSets)
        declare(decl);
    cdsAcessos = dataSet(QStringLiteral("cdsAcessos"));
    std::vector<const DataModule *> others;
    if (DMClient)
        others.push_back(DMClient);
    resolveLookups(others);
    DataModuleCreate();
}

TDMClient2::~TDMClient2()
{
    if (DMClient2 == this)
        DMClient2 = nullptr;
}

void TDMClient2::DataModuleCreate()
{
    QStringList noKey;
    for (const char *name : kHandKeyed)
        noKey << QString::fromLatin1(name);
    wireHandlers(noKey, [this](ClientDataSet &d) { GetID(d); },
                 [this](ClientDataSet &d, const DatabaseError &e, UpdateKind k, ReconcileAction &a) {
                     GetError(d, e, k, a);
                 });
}

void TDMClient2::GetID(ClientDataSet &dataSet)
{
    fillGeneratedKey(dataSet, DMClient ? DMClient->idEmpresa_DM : 0);
}

void TDMClient2::GetError(ClientDataSet &, const DatabaseError &error, UpdateKind, ReconcileAction &)
{
    reportSaveError(error);
}

bool TDMClient2::ExecutaSQL_ExceptionDM2(const QString &pTextoSQL)
{
    WaitCursor wait(Qt::BusyCursor);
    try {
        DMServer->Conexao->execute(pTextoSQL);
        return true;
    } catch (const DatabaseError &e) {
        reportSqlError(QStringLiteral("Script SQL Direta DM2"), e.message());
        Messages::error(QStringLiteral("Script Error:\n%1\nFavor mandar um \"Print\" ao "
                                       "Administrador do Sistema.")
                            .arg(pTextoSQL));
        return false;
    }
}

bool TDMClient2::SelecionaFormularios()
{
    return openSelection(cdsAcessos,
                         QStringLiteral("select distinct formulario, incluir, excluir, alterar,  "
                                        "consultar, imprimir, USUARIOID from acessos"),
                         {}, QStringLiteral("Acessos"));
}
