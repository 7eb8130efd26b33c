// Companies, their general and NF-e settings, the schema version, the fixed chart-of-accounts
// ids of automatic postings, and the maker's vendor database: what start-up reads before any
// screen opens, and what the registries and payment screens read of it later.
#include "data/DMClient.h"

#include "data/DMServer.h"
#include "data/EngineWarmUp.h"
#include "data/UserFeedback.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/DadosPC_Net.h"

#include <QRegularExpression>

#include <arpa/inet.h>

namespace {

// Holds an accented letter, so it has to be read with fromUtf8(); fromLatin1() would turn the à
// into two characters and the comparison with NOMEFANTASIA would match nothing.
const char *const kEmpresaPadrao = "EMPRESA PADRÃO";
// Ends in a blank because callers append their own where or order by. Its five columns are the
// persistent fields of cdsEmpresaConsulta, so the two lists change together.
const char *const kEmpresaResumo =
    " Select ID, NOMEFANTASIA, RAZAOSOCIAL, CNPJ, TIPO_REGIME   From EMPRESA ";

// A host name (letters, digits and hyphens in dot-separated labels) or an IPv4 or IPv6
// address: what the vendor table may give as the host of a remote database server. Anything
// else would end up inside a database connection string.
bool isHostOrAddress(const QString &text)
{
    // Characters outside Latin-1 become other bytes here, which inet_pton() refuses. The in6_addr
    // buffer is large enough for both families, and its content is never read.
    const QByteArray latin = text.toLatin1();
    in6_addr buffer;
    if (inet_pton(AF_INET, latin.constData(), &buffer) == 1
        || inet_pton(AF_INET6, latin.constData(), &buffer) == 1)
        return true;
    // The lookahead holds the whole name to 253 characters; each label has 1 to 63 and neither
    // starts nor ends with a hyphen. Thus "db-1" passes, while "db:3050", "db server" and an empty
    // text fail.
    static const QRegularExpression hostName(QStringLiteral(
        "^(?=.{1,253}$)[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?"
        "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$"));
    // An all-numeric dotted text that is no valid address (999.1.1.1) is no host name either.
    static const QRegularExpression numeric(QStringLiteral("^[0-9.]+$"));
    // A shortened address such as 10.0.0 fits the host pattern, since digits are legal in labels,
    // and is turned down only by the numeric test.
    return hostName.match(text).hasMatch() && !numeric.match(text).hasMatch();
}

} // namespace

// Answers whether the database can be reached now. On false, connectionFault and
// connectionFaultText hold what is known of the reason, and both may be read until the next call
// resets them.
bool TDMClient::VerificarConexao()
{
    UserFeedback::Busy wait;
    // The start's early attachment goes once this one is made (or has failed), on its own time.
    struct WarmUpEnd
    {
        // Being a destructor, it runs on each way out, including the early return when
        // Tratar_Conexao_Remota() says no.
        ~WarmUpEnd() { EngineWarmUp::release(); }
    } warmUpEnd;
    // Reset before anything can fail, so that a fault from an earlier attempt is not taken for
    // this one. Other also remains the answer for failures that carry no fault kind.
    connectionFault = FirebirdConnect::Fault::Other;
    connectionFaultText.clear();
    if (!Tratar_Conexao_Remota())
        return false;
    try {
        // A fresh login, so that the parameters of the connection file in force now count.
        DMServer->Conexao->close();
        // Only the fact that the statement runs matters; whether a row with ID 0 exists is not
        // looked at.
        openValueQuery(QStringLiteral(" SELECT ID FROM EMPRESA  WHERE ID=0 "));
        sds_Con_2Camadas->close();
        return true;
    } catch (const FirebirdConnect::ConnectionError &e) {
        // This is the one handler that knows the kind of fault. The next keeps the text alone, and
        // the last leaves the text empty.
        connectionFault = e.fault();
        connectionFaultText = e.message();
        return false;
    } catch (const Error &e) {
        connectionFaultText = e.message();
        return false;
    } catch (const std::exception &) {
        return false;
    }
}

// The default company does not count, so a database holding only that row gives false. A failed
// statement is reported and gives false too.
bool TDMClient::VerificaEmpresasExistentes()
{
    UserFeedback::Busy wait;
    try {
        return connection()->exists(QStringLiteral(" Select * From EMPRESA  where nomefantasia <> ")
                                    + QuotedStr(QString::fromUtf8(kEmpresaPadrao)));
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Empresa (SDS)"), e.message());
        return false;
    }
}

// Zero means either no company or a failed count, the latter after a message. The default company
// is counted here, unlike in VerificaEmpresasExistentes().
int TDMClient::Quantidade_Empresa_Cadastradas_SDS()
{
    UserFeedback::Busy wait;
    try {
        const QVariant v = sds_Exec_2Camadas->connection()->value(
            QStringLiteral(" Select Count(ID)As Qtd From EMPRESA "));
        return v.isValid() ? v.toInt() : 0;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Conta Empresa"), e.message());
        return 0;
    }
}

// The statement has neither filter nor order, so the ID is only meaningful when the table holds a
// single company. Zero stands for no row, a null or a reported failure.
int TDMClient::ID_Empresa_Unica_SDS()
{
    UserFeedback::Busy wait;
    try {
        const QVariant v =
            sds_Exec_2Camadas->connection()->value(QStringLiteral(" Select ID From EMPRESA "));
        return v.isValid() && !v.isNull() ? v.toInt() : 0;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("ID da Empresa unica"), e.message());
        return 0;
    }
}

// Same query as SelecionaEmpresa_DadosResumo(), but into the server module's dataset, so whatever
// cdsEmpresaConsulta is showing stays as it is.
bool TDMClient::SelecionaEmpresa_DadosResumo_SDS(int iID_Empresa)
{
    return openSelection(DMServer->sdsEmpresaConsulta,
                         QString::fromLatin1(kEmpresaResumo)
                             + QStringLiteral(" where ID = %1").arg(iID_Empresa),
                         {}, QStringLiteral("Empresa Dados Resumido(SDS)"));
}

bool TDMClient::SelecionaEmpresaConsulta()
{
    return openSelection(cdsEmpresaConsulta,
                         QString::fromLatin1(kEmpresaResumo) + QStringLiteral(" ORDER BY ID "), {},
                         QStringLiteral("Empresa Consulta"));
}

// The inner join lists only companies linked to the user in USUARIO_EMPRESAS; a user with no link
// gets an empty list, not all companies.
bool TDMClient::SelecionaEmpresaConsultaPorUsuario(int iID_Usuario)
{
    return openSelection(
        cdsEmpresaConsulta,
        QStringLiteral(" Select ID, NOMEFANTASIA, RAZAOSOCIAL, CNPJ, TIPO_REGIME "
                       " From EMPRESA e, usuario_empresas ue  where e.id = ue.id_empresa"
                       " and ue.id_usuario = %1 ORDER BY E.ID ")
            .arg(iID_Usuario),
        {}, QStringLiteral("Empresa Consulta"));
}

bool TDMClient::SelecionaConfig_Gerais_Empresa(int iID_Empresa)
{
    return openSelection(cdsConfiguracoesGerais,
                         QStringLiteral(" select *  from CONFIGURACOES_GERAIS  where ID_EMPRESA = %1 ")
                             .arg(iID_Empresa),
                         {}, QStringLiteral("Seleciona Configurações Gerais Empresa..."));
}

bool TDMClient::SelecionaEmpresa(int iID_Empresa)
{
    return openSelection(cdsEmpresa,
                         QStringLiteral(" Select * From EMPRESA  where ID = %1").arg(iID_Empresa), {},
                         QStringLiteral("Empresa"));
}

bool TDMClient::SelecionaEmpresa_DadosResumo(int iID_Empresa)
{
    return openSelection(cdsEmpresaConsulta,
                         QString::fromLatin1(kEmpresaResumo)
                             + QStringLiteral(" where ID = %1").arg(iID_Empresa),
                         {}, QStringLiteral("Empresa Dados Resumido"));
}

// The city name comes through an inner join, so a company whose ID_MUNICIPIO matches no MUNICIPIO
// row is not found at all.
bool TDMClient::SelecionaEmpresa_SDS(int iID_Empresa)
{
    return openSelection(DMServer->sdsEmpresaCompleta,
                         QStringLiteral(" Select Emp.*, (Mun.nomeacentuado)as Cidade "
                                        " from Empresa Emp, Municipio Mun "
                                        " where Emp.id_municipio = Mun.id  and Emp.ID = %1")
                             .arg(iID_Empresa),
                         {}, QStringLiteral("Empresa"));
}

bool TDMClient::EmpresaPadrao()
{
    return openSelection(cdsEmpresa,
                         QStringLiteral(" Select * From EMPRESA  where nomefantasia = ")
                             + QuotedStr(QString::fromUtf8(kEmpresaPadrao)),
                         {}, QStringLiteral("Empresa"));
}

// The 1=1 lets sWhere be empty or a further condition; a condition must begin with "and", as it is
// appended to the statement unchanged.
bool TDMClient::Selecionar_Config_NFe(const QString &sWhere)
{
    return openSelection(cdsNFE_Configuracao,
                         QStringLiteral(" Select * from NFE_CONFIGURACAO  Where 1=1 ") + sWhere, {},
                         QStringLiteral("Configura NFe"));
}

bool TDMClient::Selecionar_Config_NFe_SDS(const QString &sWhere)
{
    return openSelection(DMServer->sdsNFE_Configuracao,
                         QStringLiteral(" Select * from NFE_CONFIGURACAO  Where 1=1 ") + sWhere, {},
                         QStringLiteral("Configura NFe - SDS"));
}

bool TDMClient::SelecionaVersaoDB(const QString &sModulo, const QString &sVersao)
{
    return openSelection(cdsVersao,
                         QStringLiteral(" select *  from versao  where modulo = :pa0"
                                        " and versao = :pa1 "),
                         {sModulo, sVersao}, QStringLiteral("Versão"));
}

// --- fixed chart-of-accounts ids -------------------------------------------------------------

int TDMClient::fixedAccount(const char *column, const char *area)
{
    // A missing, empty or non-numeric setting converts to 0, so it falls into the same case as an
    // account never chosen. A setting of 12 returns 12 without any message.
    const int id = generalSetting(QString::fromLatin1(column)).toInt();
    if (id > 0)
        return id;
    // The posting that asked would go to no account: the whole action stops here.
    UserFeedback::bringApplicationToFront();
    UserFeedback::warning(
        QStringLiteral("Atenção... \nÉ necessário fixar um Plano de Contas.\n\"%1\".\n"
                       "Contate o Administrador do Sistema.")
            .arg(QString::fromUtf8(area)));
    // No value is returned after this call: control leaves through it, so callers can rely on an
    // id above zero.
    abortSilently();
}

int TDMClient::RetornaIDFixoPlanoConta_Cheque_Dev_Pagto()
{
    return fixedAccount("CHEQUE_DEV_PG_ID_PLANO_CONTA",
                        "Pagamento de Cheques Devolvidos / Configurações Gerais.");
}

int TDMClient::RetornaIDFixoPlanoConta_Conta_Pagar()
{
    return fixedAccount("CONTA_PAGAR_ID_PLANO_CONTA",
                        "Pagamento de Contas a Pagar / Configurações Gerais.");
}

int TDMClient::RetornaIDFixoPlanoConta_Conta_Receber()
{
    return fixedAccount("CONTA_RECEBER_ID_PLANO_CONTA",
                        "Pagamento de Contas a Receber / Configurações Gerais.");
}

int TDMClient::RetornaIDFixoPlanoConta_Venda_A_Prazo()
{
    return fixedAccount("VENDA_A_PRAZO_ID_PLANO_CONTA", "Vendas À Prazo / Configurações Gerais.");
}

int TDMClient::RetornaIDFixoPlanoConta_Venda_A_Vista()
{
    return fixedAccount("VENDA_A_VISTA_ID_PLANO_CONTA", "Vendas À Vista / Configurações Gerais.");
}

int TDMClient::RetornaIDFixoPlanoConta_OS()
{
    // Covers service orders paid at once; the separate column OS_ID_PLANO_CONTA_A_PRAZO is not
    // read here.
    return fixedAccount("ORDEMSERVICO_ID_PLANO_CONTA",
                        "Ordem de Serviço à Vista/ Configurações Gerais.");
}

// --- this machine and the maker's vendor database ---------------------------------------------

QString TDMClient::Pega_IP_Externo_Obj()
{
    QString result = QStringLiteral("ERRO_IP");
    const TDadosPC_Net pc;
    result = pc.IpExterno();
    return result;
}

QString TDMClient::LocalizaClientes_KORVA_Get_Host(const QString &sCNPJ)
{
    ClientDataSet *ds = DMServer->sdsAuxiliarMySql;
    QString host;
    // The CNPJ is bound: the maker's server reads backslashes in quoted text as escapes.
    if (openSelection(ds,
                      QStringLiteral(" SELECT IP_DNS_SERVER_EXTERNO FROM CLIENTES_KORVA "
                                     " Where cnpj = :pa0 "),
                      {sCNPJ}, QStringLiteral("Localiza CLIENTES KORVA Get Host")))
        host = ds->fieldByName(QStringLiteral("IP_DNS_SERVER_EXTERNO"))->asString().trimmed();
    ds->close();
    // An unknown CNPJ, a failed query, a blank column and a text that is no host all end as an
    // empty string, so callers have one case to test.
    return isHostOrAddress(host) ? host : QString();
}
