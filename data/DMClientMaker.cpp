// The maker's services: the remote server whose address the maker's database publishes, the
// versions the maker offers and the one this database was prepared for, and the reference
// tables (tax burden, NCM codes, municipalities) copied from the maker's database.
#include "data/DMClient.h"

#include "data/DMServer.h"
#include "data/InstallationSettings.h"
#include "data/SelectedCompany.h"
#include "data/UpgradeServices.h"
#include "data/UserFeedback.h"
#include "platform/Routines.h"
#include "platform/data/SqlConnection.h"

#include <QSqlQuery>

namespace {

const char *const kSecaoRemota = "SERVIDOR_REMOTO";
// Written before the defaults: on its own it reads as a heading of the remote options.
const char *const kSecaoObservacao = "\n\r***ABAIXO REMOTO***";
const char *const kAviso = ">>>>>>>>>>>>    AVISO  <<<<<<<<<<<<<<<";

// The options of the remote server with the values a new connection file receives.
const struct
{
    const char *key;
    const char *value;
} kPadroesRemotos[] = {
    {"gravar_host", "nao"},
    {"usar_remoto", "nao"},
    {"host", "ip ou dominio"},
    {"port", "3050"},
    {"caminho_db", "c:\\Korva\\DB\\Korva.fdb"},
    {"cnpj_cliente_korva", "00.000.000/0000-00"},
};

QString semInternet()
{
    return QString::fromLatin1(kAviso)
           + QStringLiteral("\n \nSem conexão com a Internet no momento.\n \n"
                            "\"Servidor Remoto não será atualizado.\"");
}

// The maker's queries answer false on any error and show nothing.
bool openQuietly(ClientDataSet *target, const QString &sql, const QVariantList &params = {})
{
    UserFeedback::Busy wait;
    try {
        target->close();
        target->clearParams();
        target->setCommandText(sql);
        for (int i = 0; i < params.size(); ++i)
            target->setParam(QStringLiteral("pa%1").arg(i), params[i]);
        target->open();
        return !target->isEmpty();
    } catch (const Error &) {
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

QList<MakerVersion> makerVersions(const QString &modulo, bool withHash)
{
    QList<MakerVersion> out;
    QString sql = QStringLiteral(" SELECT VERSAO, EXECUTAR_REESTRUTURA");
    if (withHash)
        sql += QStringLiteral(", HASH_SHA256");
    sql += QStringLiteral(" FROM ATUALIZA_KORVA  WHERE NOME = :pa0 ");
    ClientDataSet *ds = DMServer->sdsAuxiliarMySql;
    if (!openQuietly(ds, sql, {modulo})) {
        ds->close();
        return out;
    }
    for (ds->first(); !ds->eof(); ds->next()) {
        MakerVersion v;
        v.versao = ds->fieldByName(QStringLiteral("VERSAO"))->asString().trimmed();
        v.executarReestrutura =
            ds->fieldByName(QStringLiteral("EXECUTAR_REESTRUTURA"))->asString().trimmed();
        if (withHash)
            v.hash = ds->fieldByName(QStringLiteral("HASH_SHA256"))->asString().trimmed();
        out << v;
    }
    ds->close();
    return out;
}

} // namespace

// --- remote server ------------------------------------------------------------------------------

bool TDMClient::Tratar_Conexao_Remota()
{
    SqlConnection *conexao = DMServer->Conexao;
    conexao->close();
    // A remote server set by an earlier call of this run gives way to the file again.
    if (conexao->params().secureServer)
        conexao->clearParams();
    conexao->setLoadParamsOnConnect(true);
    bConexaoRemota_Usar = false;

    const QString arquivo = conexao->connectionFile();
    const QString secao = QString::fromLatin1(kSecaoRemota);
    const auto ler = [&](const char *key) {
        return LerValorIni(arquivo, secao, QString::fromLatin1(key)).trimmed();
    };
    if (ler("gravar_host").isEmpty()) {
        try {
            GravarValorIni(arquivo, QString::fromLatin1(kSecaoObservacao),
                           QStringLiteral("observacao"), QString());
            for (const auto &padrao : kPadroesRemotos)
                GravarValorIni(arquivo, secao, QString::fromLatin1(padrao.key),
                               QString::fromUtf8(padrao.value));
        } catch (const Error &) {
            // A file that cannot be written keeps the workstation on its local database.
        }
    }

    const QString site = InstallationSettings::makerWebSite();
    if (ler("usar_remoto") == QLatin1String("sim")) {
        bConexaoRemota_Usar = true;
        sCNPJEmpresaSelecionada = ler("cnpj_cliente_korva");
        if (!VerificaConexaoInternet(site)) {
            UserFeedback::bringApplicationToFront();
            UserFeedback::warning(semInternet());
            return false;
        }
        const QString host = LocalizaClientes_KORVA_Get_Host(sCNPJEmpresaSelecionada);
        conexao->close();
        GravarValorIni(arquivo, secao, QStringLiteral("host"), host);
    }

    if (ler("gravar_host") == QLatin1String("sim")) {
        sCNPJEmpresaSelecionada = ler("cnpj_cliente_korva");
        if (VerificaConexaoInternet(site)) {
            QString ip = Pega_IP_Externo_Obj();
            if (ip == QLatin1String("ERRO_IP"))
                ip = PegaIpExterno();
            if (ip != QLatin1String("ERRO_IP")) {
                ExecutaSQLMySql(QStringLiteral(" UPDATE CLIENTES_KORVA SET "
                                               " IP_DNS_SERVER_EXTERNO = :pa0 WHERE CNPJ = :pa1"),
                                {ip, sCNPJEmpresaSelecionada});
            } else {
                UserFeedback::bringApplicationToFront();
                UserFeedback::warning(QString::fromLatin1(kAviso)
                                      + QStringLiteral("\n \nNão foi possível atualiar o IP/DNS no "
                                                       "Servidor Korva.\n \n\"Problemas com a "
                                                       "conexão com a internet.\""));
            }
        } else {
            UserFeedback::bringApplicationToFront();
            UserFeedback::warning(semInternet());
        }
    }

    if (ler("usar_remoto") == QLatin1String("sim")) {
        bConexaoRemota_Usar = true;
        conexao->close();
        const QString database = ler("host") + QLatin1Char('/') + ler("port") + QLatin1Char(':')
                                 + ler("caminho_db");
        GravarValorIni(arquivo, QStringLiteral("KORVA"), QStringLiteral("Database"), database);
        // The address came from the maker's table: the server gets an SRP login over an
        // encrypted wire, and nothing else.
        ConnectionParams params = conexao->params();
        params.database = database;
        params.secureServer = true;
        conexao->setParams(params);
    }
    return true;
}

bool TDMClient::ExecutaSQLMySql(const QString &pTextoSQL, const QVariantList &params)
{
    UserFeedback::Busy wait;
    try {
        DMServer->ConexaoMySql->execute(pTextoSQL, params);
        return true;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Script MySql"), e.message());
        return false;
    }
}

// --- the maker's reference tables -------------------------------------------------------------

bool TDMClient::Pesquisa_WebKorva_IBPT(const QString &sWhere)
{
    return openQuietly(cdsFisco_IBPT_KORVA_Web,
                       QStringLiteral(" SELECT * FROM FISCO_IBPT  WHERE 1=1 ") + sWhere);
}

bool TDMClient::Pesquisa_WebKorva_IBPT_Estatistica(const QString &sWhere, QString &sVersao,
                                                   int &iQtdRegistros, QString &sChave)
{
    sVersao.clear();
    iQtdRegistros = 0;
    sChave.clear();
    ClientDataSet *ds = DMServer->sdsAuxiliarMySql;
    // The condition follows the statement's end: callers pass none.
    if (!openQuietly(ds, QStringLiteral(" SELECT COUNT(id)AS QtdRegistros,VERSAO,CHAVE FROM "
                                        "FISCO_IBPT  WHERE 1=1  GROUP BY versao,chave; ")
                             + sWhere))
        return false;
    sVersao = ds->fieldByName(QStringLiteral("VERSAO"))->asString();
    iQtdRegistros = ds->fieldByName(QStringLiteral("QtdRegistros"))->asInteger();
    sChave = ds->fieldByName(QStringLiteral("CHAVE"))->asString();
    return true;
}

bool TDMClient::Pesquisa_WebKorva_Municipios(const QString &sWhere, const QVariantList &params)
{
    const QString sql = QStringLiteral(" SELECT * FROM MUNICIPIO_KORVA  WHERE 1=1 ") + sWhere;
    // The result dataset of the look-up dialog reads the same text, with the same values, when
    // it opens.
    DMServer->dataSet(QStringLiteral("sdsMunicipio_KORVA_Web"))->setCommandText(sql);
    cdsMunicipio_KORVA_Web->clearParams();
    for (int i = 0; i < params.size(); ++i)
        cdsMunicipio_KORVA_Web->setParam(QStringLiteral("pa%1").arg(i), params[i]);
    return openQuietly(DMServer->sdsMunicipio_KORVA_Web, sql, params);
}

bool TDMClient::Pesquisa_WebKorva_NCM(const QString &sWhere, const QVariantList &params)
{
    return openQuietly(DMServer->sdsAuxiliarMySql,
                       QStringLiteral(" SELECT * FROM PRODUTO_NCM_SH  WHERE 1=1 ") + sWhere,
                       params);
}

// --- versions -----------------------------------------------------------------------------------

void TDMClient::VerificaNecessidadeReestrutura()
{
    try {
        {
            UserFeedback::WindowLook look;
            look.style = UserFeedback::WindowStyle::Process;
            look.text = QStringLiteral("Aguarde... Reestruturando Banco de Dados.");
            const auto espera = UserFeedback::openWindow(look);
            espera->refresh(UserFeedback::Events::All);
            if (runSchemaUpgrade)
                runSchemaUpgrade();
        }
        UserFeedback::bringApplicationToFront();
        // By its key: the upgrade may have marked the row of this program's version already,
        // and the dataset still holds what it read before.
        const int id = cdsVersao->fieldByName(QStringLiteral("ID"))->asInteger();
        DMServer->Conexao->execute(QStringLiteral("UPDATE VERSAO SET REESTRUTURA = 'N' "
                                                  "WHERE ID = :pa0"),
                                   {id});
        cdsVersao->refresh();
        UserFeedback::information(QStringLiteral("Estrutura alterada com sucesso."));
    } catch (const AbortError &) {
        throw;
    } catch (const std::exception &e) {
        UserFeedback::bringApplicationToFront();
        UserFeedback::error(QStringLiteral("Ocorreu um erro rodar o reestrutura! Erro: ")
                            + QString::fromUtf8(e.what()));
        abortSilently();
    }
}

void TDMClient::SalvarVersaoAtual(const QString &sModulo, const QString &sVersao,
                                  const QString &sRodarReestrutura)
{
    if (SelecionaVersaoDB(sModulo, sVersao))
        return;
    try {
        if (!cdsVersao->active())
            cdsVersao->open();
        cdsVersao->append();
        cdsVersao->fieldByName(QStringLiteral("MODULO"))->setAsString(sModulo);
        cdsVersao->fieldByName(QStringLiteral("VERSAO"))->setAsString(sVersao);
        cdsVersao->fieldByName(QStringLiteral("REESTRUTURA"))->setAsString(sRodarReestrutura);
        cdsVersao->post();
        if (cdsVersao->applyUpdates(0) > 0)
            throw DatabaseError(QStringLiteral("a linha foi recusada"));
    } catch (const Error &) {
        if (cdsVersao->active())
            cdsVersao->cancelUpdates();
        UserFeedback::bringApplicationToFront();
        UserFeedback::error(QStringLiteral("Ocorreu um erro ao inserir a nova versão !"));
        abortSilently();
    }
}

bool TDMClient::VerificaVersao(const QString &sModulo, const QString &sVersaoAtual)
{
    for (const MakerVersion &v : makerVersions(sModulo, false)) {
        if (compareVersions(v.versao, sVersaoAtual) > 0)
            return true;
    }
    return false;
}

void TDMClient::VerificaVersaoReestrutura(const QString &sModulo, const QString &sVersaoAtual,
                                          QString &sExecutarReestrutura)
{
    sExecutarReestrutura = QStringLiteral("N");
    for (const MakerVersion &v : makerVersions(sModulo, false)) {
        if (compareVersions(v.versao, sVersaoAtual) == 0) {
            sExecutarReestrutura = v.executarReestrutura;
            return;
        }
    }
}

bool TDMClient::VerificaVersaoSalvaDB()
{
    const QString local = LerValorIni(PastaExecutavel() + QStringLiteral("VersaoLocal.ini"),
                                      QStringLiteral("VersaoLocal"), QStringLiteral("Numero"));
    UserFeedback::Busy wait;
    try {
        QSqlQuery q = DMServer->Conexao->query(QStringLiteral(" Select VERSAO FROM VERSAO "
                                                              " WHERE MODULO = :pa0 "),
                                               {LerNomeVersaoLocal()});
        while (q.next()) {
            if (compareVersions(q.value(0).toString(), local) >= 0)
                return true;
        }
        return false;
    } catch (const Error &e) {
        UserFeedback::bringApplicationToFront();
        UserFeedback::error(e.message());
        return false;
    }
}

bool TDMClient::VerificaNovaVersaoKORVA()
{
    if (!VerificaConexaoInternet(InstallationSettings::makerWebSite()))
        return false;
    const QString local = LerValorIni(PastaExecutavel() + QStringLiteral("VersaoLocal.ini"),
                                      QStringLiteral("VersaoLocal"), QStringLiteral("Numero"));
    if (VerificaVersao(LerNomeVersaoLocal(), local)) {
        if (openUpdateWindow)
            openUpdateWindow();
        return false;
    }
    return true;
}

QString TDMClient::updateArchiveHash(const QString &sModulo, const QString &sVersao)
{
    for (const MakerVersion &v : makerVersions(sModulo, true)) {
        if (compareVersions(v.versao, sVersao) == 0)
            return v.hash;
    }
    return QString();
}
