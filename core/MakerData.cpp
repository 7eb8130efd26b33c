// The maker's services: the versions the maker offers and the one this database was prepared for,
// and the reference tables (tax burden, NCM codes, municipalities) read from the maker's database
// and copied into the local one.
#include "core/MakerData.h"
#include "core/ScreenProgress_Processos.h"

#include "data/DMClient.h"
#include "data/DMServer.h"
#include "data/InstallationSettings.h"
#include "data/UpgradeServices.h"
#include "data/UserFeedback.h"
#include "platform/Exceptions.h"
#include "platform/Routines.h"

#include <QDate>
#include <QSqlQuery>

namespace {

using namespace DeclShorthands;

// The maker's tables: no generator of their own (or, in the scratch and municipality sets, keys
// their fillers set), so a new row gets no generated key.
// clang-format off
const DataSetDecl kMakerClientDataSets[] = {
    {"cdsFisco_IBPT_KORVA_Web", "FISCO_IBPT", "dspFisco_IBPT_KORVA", "sdsFisco_IBPT_KORVA_Web",
     kText, kAll,
     "ID integer req; EX integer req; TABELA integer req; DESCRICAO memo; "
     "ALIQ_NACIONAL decimal(20,2); ALIQ_IMPORTADO decimal(20,2); DATA_ALT date; "
     "NACIONAL_FEDERAL decimal(20,2); IMPORTADO_FEDERAL decimal(20,2); "
     "ESTADUAL decimal(20,2); MUNICIPAL decimal(20,2); VERSAO string(15); CHAVE string(15)"},
    {"cdsMunicipio_KORVA_Web", "MUNICIPIO_KORVA",
     "dspMunicipio_KORVA_Web", "sdsMunicipio_KORVA_Web", kBlobs | kText, kAll,
     "ID integer req; CD_FEDERAL integer; CD_ESTADUAL integer; CD_PREVIDENCIA integer; "
     "CD_ZONAFRANCA integer; NOME string(40); UF char(2); NOMEACENTUADO string(40)"},
    {"cdsClientes_KORVA", "CLIENTES_KORVA", "dspClientes_KORVA", "sdsClientes_KORVA", kText, kAll,
     "ID integer req; NOME string(100) req; RAZAO string(100) req; ENDERECO string(100) req; "
     "NUMERO string(10) req; BAIRRO string(50) req; ID_MUNICIPIO integer req; "
     "CEP string(10) req; UF string(2) req; FONE1 string(18) req; FONE2 string(18); "
     "CELULAR1 string(18); CELULAR2 string(18); EMAIL string(100); CPF string(14); "
     "RG string(13); CNPJ string(18); IE string(14); ATIVO char(1) req; VERSAO string(20); "
     "RODAR_REESTRUTURA string(1)"},
    {"cdsAuxiliarMySql", "", "dspAuxiliarMySql", "sdsAuxiliarMySql", kText, kAll},
    {"cdsMunicipiosSQL", "MUNICIPIOS", "dspMunicipiosSQL", "sdsMunicipiosSQL", kBlobs | kText, kAll,
     "ID integer req; NOME string(50) req"},
};
// clang-format on

// The maker's queries answer false on any error and show nothing.
bool makerOpenQuietly(ClientDataSet *target, const QString &sql, const QVariantList &params = {})
{
    // The busy state lives as long as this function, so it ends on each path out, including the
    // early return from the handler.
    UserFeedback::Busy wait;
    try {
        // The order matters: the dataset is closed and its old parameters dropped before the new
        // text goes in, so a statement with fewer values than the last one inherits none of them.
        target->close();
        target->clearParams();
        target->setCommandText(sql);
        // Values are bound by position to names: params[0] goes to :pa0, params[1] to :pa1. The
        // statement has to number its markers from zero in the same order.
        for (int i = 0; i < params.size(); ++i)
            target->setParam(QStringLiteral("pa%1").arg(i), params[i]);
        target->open();
        // A query that runs but finds no row also answers false, so a caller cannot tell an empty
        // result from a failed one. In the empty case the dataset stays open.
        return !target->isEmpty();
    } catch (const Error &) {
        // After a failure the dataset is left closed, so no caller goes on reading rows of an
        // earlier query.
        target->close();
        UserFeedback::bringApplicationToFront();
        return false;
    }
}

// The versions of a module the maker's ATUALIZA_KORVA lists, with their restructure flags and
// archive digests; nothing when the maker's database cannot answer.
struct MakerVersion
{
    QString versao;
    QString executarReestrutura;
    QString hash;
};

// Runs the query on a shared scratch dataset and copies the rows into a list, in the order the
// database returns them. No ORDER BY is given, so callers must look through the whole list and not
// trust its first or last entry.
QList<MakerVersion> makerVersionsOf(const QString &modulo, bool withHash)
{
    QList<MakerVersion> out;
    QString sql = QStringLiteral(" SELECT VERSAO, EXECUTAR_REESTRUTURA");
    // The digest column is asked for only when needed. Where the table lacks it, the plain version
    // checks still work and only the digest look-up comes back empty.
    if (withHash)
        sql += QStringLiteral(", HASH_SHA256");
    sql += QStringLiteral(" FROM ATUALIZA_KORVA  WHERE NOME = :pa0 ");
    // This dataset also serves the tax-burden statistics and the NCM search. Calling this function
    // replaces whatever rows those left in it, so their results must be read first.
    ClientDataSet *ds = DMServer->sdsAuxiliarMySql;
    // False covers both an error and a module without rows. The close below is for the second
    // case, where the dataset is still open.
    if (!makerOpenQuietly(ds, sql, {modulo})) {
        ds->close();
        return out;
    }
    for (ds->first(); !ds->eof(); ds->next()) {
        MakerVersion v;
        v.versao = ds->fieldByName(QStringLiteral("VERSAO"))->asString().trimmed();
        v.executarReestrutura =
            ds->fieldByName(QStringLiteral("EXECUTAR_REESTRUTURA"))->asString().trimmed();
        // Without the digest in the SELECT the result has no such field, so it is read under the
        // same condition that added the column.
        if (withHash)
            v.hash = ds->fieldByName(QStringLiteral("HASH_SHA256"))->asString().trimmed();
        out << v;
    }
    ds->close();
    return out;
}

} // namespace

MakerData::MakerData(QObject *parent) : DataModule(QStringLiteral("MakerData"), parent)
{
    // Collects the name of each declared dataset, so that a table added to the list above is also
    // passed on as one without generated keys.
    QStringList noKey;
    for (const DataSetDecl &decl : kMakerClientDataSets) {
        // Declaring comes before the look-ups by name below, which fill the public pointers. A
        // dataset renamed in the table has to be renamed there too.
        declare(decl);
        noKey << QString::fromLatin1(decl.name);
    }
    cdsFisco_IBPT_KORVA_Web = dataSet(QStringLiteral("cdsFisco_IBPT_KORVA_Web"));
    cdsMunicipio_KORVA_Web = dataSet(QStringLiteral("cdsMunicipio_KORVA_Web"));
    cdsClientes_KORVA = dataSet(QStringLiteral("cdsClientes_KORVA"));
    cdsAuxiliarMySql = dataSet(QStringLiteral("cdsAuxiliarMySql"));
    cdsMunicipiosSQL = dataSet(QStringLiteral("cdsMunicipiosSQL"));
    // The server datasets are the main server module's, on the maker's connection.
    joinClientModules(noKey);
}

MakerData::~MakerData() = default;

// --- the maker's reference tables -------------------------------------------------------------

bool MakerData::Pesquisa_WebKorva_IBPT(const QString &sWhere)
{
    // The condition is glued on after WHERE 1=1, so it is either empty or starts with its own AND,
    // for instance " AND EX = 0".
    return makerOpenQuietly(cdsFisco_IBPT_KORVA_Web,
                            QStringLiteral(" SELECT * FROM FISCO_IBPT  WHERE 1=1 ") + sWhere);
}

bool MakerData::Pesquisa_WebKorva_IBPT_Estatistica(const QString &sWhere, QString &sVersao,
                                                   int &iQtdRegistros, QString &sChave)
{
    // The outputs are reset before the query, so a false answer leaves an empty version, zero rows
    // and an empty key, not the caller's old values.
    sVersao.clear();
    iQtdRegistros = 0;
    sChave.clear();
    ClientDataSet *ds = DMServer->sdsAuxiliarMySql;
    // The condition follows the statement's end: callers pass none.
    if (!makerOpenQuietly(ds, QStringLiteral(" SELECT COUNT(id)AS QtdRegistros,VERSAO,CHAVE "
                                             "FROM FISCO_IBPT  WHERE 1=1  GROUP BY versao,chave; ")
                                  + sWhere))
        return false;
    // Only the first group is read. With 900 rows of one version and 50 of another, the count is
    // 900 or 50, whichever group comes first, and not 950.
    sVersao = ds->fieldByName(QStringLiteral("VERSAO"))->asString();
    iQtdRegistros = ds->fieldByName(QStringLiteral("QtdRegistros"))->asInteger();
    sChave = ds->fieldByName(QStringLiteral("CHAVE"))->asString();
    return true;
}

bool MakerData::Pesquisa_WebKorva_Municipios(const QString &sWhere, const QVariantList &params)
{
    const QString sql = QStringLiteral(" SELECT * FROM MUNICIPIO_KORVA  WHERE 1=1 ") + sWhere;
    // The result dataset of the look-up dialog reads the same text, with the same values, when
    // it opens.
    DMServer->dataSet(QStringLiteral("sdsMunicipio_KORVA_Web"))->setCommandText(sql);
    // The values are set on the client dataset as well as passed to the query below. It is not
    // opened here, so it needs its own copy for the time the dialog opens it.
    cdsMunicipio_KORVA_Web->clearParams();
    for (int i = 0; i < params.size(); ++i)
        cdsMunicipio_KORVA_Web->setParam(QStringLiteral("pa%1").arg(i), params[i]);
    return makerOpenQuietly(DMServer->sdsMunicipio_KORVA_Web, sql, params);
}

bool MakerData::Pesquisa_WebKorva_NCM(const QString &sWhere, const QVariantList &params)
{
    // The rows stay in the shared scratch dataset. Read them before calling a version check or the
    // statistics, which reuse it.
    return makerOpenQuietly(DMServer->sdsAuxiliarMySql,
                            QStringLiteral(" SELECT * FROM PRODUTO_NCM_SH  WHERE 1=1 ") + sWhere,
                            params);
}

bool MakerData::LocalizaClientes_KORVA(const QString &sWhere, const QVariantList &params)
{
    return openSelection(cdsClientes_KORVA,
                         QStringLiteral(" SELECT * FROM CLIENTES_KORVA  Where 1=1 ") + sWhere,
                         params, QStringLiteral("Localiza CLIENTES KORVA"));
}

int MakerData::LocalizaMunicipioPorCodIBGE(int iCodigo)
{
    // The code is compared with CD_PREVIDENCIA. Being an integer, it can be written straight into
    // the text without quoting.
    ClientDataSet *ds = DMServer->sdsMunicipiosSQL;
    if (!openSelection(ds,
                       QStringLiteral(" SELECT * FROM MUNICIPIO M  WHERE M.CD_PREVIDENCIA = %1")
                           .arg(iCodigo),
                       {}, QStringLiteral("Localiza Município IBGE")))
        return 0;
    // With SELECT * the answer depends on the column order of MUNICIPIO: the key has to remain its
    // first column.
    return ds->field(0)->asInteger();
}

// --- versions -----------------------------------------------------------------------------------

void MakerData::VerificaNecessidadeReestrutura()
{
    ClientDataSet *versao = DMClient->cdsVersao;
    try {
        {
            // The inner block bounds the life of the wait window: it is gone before the
            // application is brought to the front, and on an exception before the handler shows
            // its message.
            UserFeedback::WindowLook look;
            look.style = UserFeedback::WindowStyle::Process;
            look.text = QStringLiteral("Aguarde... Reestruturando Banco de Dados.");
            const auto espera = UserFeedback::openWindow(look);
            espera->refresh(UserFeedback::Events::All);
            // The callback holds the window and its text by reference, so this object must not
            // outlive them. Declared last, it is destroyed first.
            const EtapasDaReestruturacao etapas(
                [&](const QString &etapa) { espera->setText(look.text, etapa); });
            // Runs before the flag is cleared: an upgrade that throws skips the UPDATE below and
            // goes straight to the handlers.
            if (runSchemaUpgrade)
                runSchemaUpgrade();
            // By its key: the upgrade may have marked the row of this program's version
            // already, and the dataset still holds what it read before.
            const int id = versao->fieldByName(QStringLiteral("ID"))->asInteger();
            DMServer->Conexao->execute(QStringLiteral("UPDATE VERSAO SET REESTRUTURA = 'N' "
                                                      "WHERE ID = :pa0"),
                                       {id});
            // The UPDATE went past this dataset, directly to the connection, so the row is read
            // again to show the new flag.
            versao->refresh();
            // The run ends on its wait window: nothing waits for an OK that says nothing to do.
            espera->setText(look.text, kEstruturaAlterada);
            espera->refresh(UserFeedback::Events::All);
        }
        UserFeedback::bringApplicationToFront();
    } catch (const AbortError &) {
        // An abort passes through unchanged, without the error message of the next handler. This
        // handler has to stay first for that.
        throw;
    } catch (const std::exception &e) {
        UserFeedback::bringApplicationToFront();
        UserFeedback::error(QStringLiteral("Ocorreu um erro rodar o reestrutura! Erro: ")
                            + QString::fromUtf8(e.what()));
        abortSilently();
    }
}

void MakerData::SalvarVersaoAtual(const QString &sModulo, const QString &sVersao,
                                  const QString &sRodarReestrutura)
{
    // A version already recorded is left alone: its restructure flag is not overwritten by the one
    // given here.
    if (DMClient->SelecionaVersaoDB(sModulo, sVersao))
        return;
    ClientDataSet *versao = DMClient->cdsVersao;
    try {
        if (!versao->active())
            versao->open();
        versao->append();
        versao->fieldByName(QStringLiteral("MODULO"))->setAsString(sModulo);
        versao->fieldByName(QStringLiteral("VERSAO"))->setAsString(sVersao);
        versao->fieldByName(QStringLiteral("REESTRUTURA"))->setAsString(sRodarReestrutura);
        versao->post();
        // Rows refused by the database come back as a count, so the count is turned into an
        // exception to reach the same clean-up as other failures.
        if (versao->applyUpdates(0) > 0)
            throw DatabaseError(QStringLiteral("a linha foi recusada"));
    } catch (const Error &) {
        // Drops the row still pending in the dataset. Otherwise the next applyUpdates on it would
        // try to send the refused row again.
        if (versao->active())
            versao->cancelUpdates();
        UserFeedback::bringApplicationToFront();
        UserFeedback::error(QStringLiteral("Ocorreu um erro ao inserir a nova versão !"));
        abortSilently();
    }
}

bool MakerData::VerificaVersao(const QString &sModulo, const QString &sVersaoAtual)
{
    for (const MakerVersion &v : makerVersionsOf(sModulo, false)) {
        if (compareVersions(v.versao, sVersaoAtual) > 0)
            return true;
    }
    return false;
}

void MakerData::VerificaVersaoReestrutura(const QString &sModulo, const QString &sVersaoAtual,
                                          QString &sExecutarReestrutura)
{
    // The default is set first, so it stands when the list is empty or holds no equal version. A
    // match hands over the flag as read, which may be blank.
    sExecutarReestrutura = QStringLiteral("N");
    for (const MakerVersion &v : makerVersionsOf(sModulo, false)) {
        if (compareVersions(v.versao, sVersaoAtual) == 0) {
            sExecutarReestrutura = v.executarReestrutura;
            return;
        }
    }
}

bool MakerData::VerificaVersaoSalvaDB()
{
    const QString local = LerValorIni(PastaExecutavel() + QStringLiteral("VersaoLocal.ini"),
                                      QStringLiteral("VersaoLocal"), QStringLiteral("Numero"));
    UserFeedback::Busy wait;
    try {
        // The rows are compared here and not in the SQL, because as text "2.10" would sort before
        // "2.9".
        QSqlQuery q = DMServer->Conexao->query(QStringLiteral(" Select VERSAO FROM VERSAO "
                                                              " WHERE MODULO = :pa0 "),
                                               {LerNomeVersaoLocal()});
        while (q.next()) {
            if (compareVersions(q.value(0).toString(), local) >= 0)
                return true;
        }
        return false;
    } catch (const Error &e) {
        // An error is shown, unlike in the quiet look-ups, and then gives the same false as a
        // version that was not found.
        UserFeedback::bringApplicationToFront();
        UserFeedback::error(e.message());
        return false;
    }
}

bool MakerData::VerificaNovaVersaoKORVA()
{
    // The connection is tested before the maker's database is asked, so being offline ends here
    // without opening the update window.
    if (!VerificaConexaoInternet(InstallationSettings::makerWebSite()))
        return false;
    const QString local = LerValorIni(PastaExecutavel() + QStringLiteral("VersaoLocal.ini"),
                                      QStringLiteral("VersaoLocal"), QStringLiteral("Numero"));
    // An unanswered version query counts as no newer version, so the result is then true.
    if (VerificaVersao(LerNomeVersaoLocal(), local)) {
        // The hook is empty until the window's file fills it. The answer is false with or without
        // a window to open.
        if (openUpdateWindow)
            openUpdateWindow();
        return false;
    }
    return true;
}

QString MakerData::updateArchiveHash(const QString &sModulo, const QString &sVersao)
{
    // Versions are matched by compareVersions, not as text. The caller gets the same empty string
    // for no match and for a row without a digest.
    for (const MakerVersion &v : makerVersionsOf(sModulo, true)) {
        if (compareVersions(v.versao, sVersao) == 0)
            return v.hash;
    }
    return QString();
}

// --- the accessor --------------------------------------------------------------------------------

MakerData &makerData()
{
    // The name has to equal the one the constructor gives to DataModule, as the module is looked
    // up by it.
    return areaDataModule<MakerData>(QStringLiteral("MakerData"));
}
