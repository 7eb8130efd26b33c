// The queries start-up runs before any screen opens: the connection test, the companies and
// the selected company's general settings.
#include "data/DMClient.h"

#include "data/DMServer.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/WaitCursor.h"

namespace {

const char *const kEmpresaPadrao = "EMPRESA PADRÃO";
const char *const kEmpresaResumo =
    " Select ID, NOMEFANTASIA, RAZAOSOCIAL, CNPJ, TIPO_REGIME   From EMPRESA ";

} // namespace

bool TDMClient::VerificarConexao()
{
    WaitCursor wait(Qt::BusyCursor);
    connectionFault = FirebirdConnect::Fault::Other;
    connectionFaultText.clear();
    try {
        // A fresh login, so that the parameters of the connection file in force now count.
        DMServer->Conexao->close();
        openValueQuery(QStringLiteral(" SELECT ID FROM EMPRESA  WHERE ID=0 "));
        sds_Con_2Camadas->close();
        return true;
    } catch (const FirebirdConnect::ConnectionError &e) {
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

bool TDMClient::VerificaEmpresasExistentes()
{
    WaitCursor wait(Qt::BusyCursor);
    try {
        return connection()->exists(QStringLiteral(" Select * From EMPRESA  where nomefantasia <> ")
                                    + QuotedStr(QString::fromUtf8(kEmpresaPadrao)));
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Empresa (SDS)"), e.message());
        return false;
    }
}

int TDMClient::Quantidade_Empresa_Cadastradas_SDS()
{
    WaitCursor wait(Qt::BusyCursor);
    try {
        const QVariant v = sds_Exec_2Camadas->connection()->value(
            QStringLiteral(" Select Count(ID)As Qtd From EMPRESA "));
        return v.isValid() ? v.toInt() : 0;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Conta Empresa"), e.message());
        return 0;
    }
}

int TDMClient::ID_Empresa_Unica_SDS()
{
    WaitCursor wait(Qt::BusyCursor);
    try {
        const QVariant v =
            sds_Exec_2Camadas->connection()->value(QStringLiteral(" Select ID From EMPRESA "));
        return v.isValid() && !v.isNull() ? v.toInt() : 0;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("ID da Empresa unica"), e.message());
        return 0;
    }
}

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
