// The remote server whose address the maker's database publishes, and the statements on the
// maker's database: the main module's connection check applies them (the maker's other services
// are MakerData's, core/).
#include "data/DMClient.h"

#include "data/InstallationSettings.h"
#include "data/SelectedCompany.h"
#include "data/UserFeedback.h"
#include "platform/Routines.h"
#include "platform/data/SqlConnection.h"
#include "data/ServerConnections.h"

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

} // namespace

// --- remote server ------------------------------------------------------------------------------

bool TDMClient::Tratar_Conexao_Remota()
{
    SqlConnection *conexao = serverConnections().Conexao;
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
        serverConnections().ConexaoMySql->execute(pTextoSQL, params);
        return true;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Script MySql"), e.message());
        return false;
    }
}
