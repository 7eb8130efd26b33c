#include "data/DMClient.h"

#include "core/Utilities.h"
#include "data/DMServer.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"

TDMClient *DMClient = nullptr;

namespace {

QString sqlError(const QString &title, const QString &message)
{
    return QStringLiteral("Erro SQL \"%1\":\n%2").arg(title, message);
}

} // namespace

TDMClient::TDMClient(QObject *parent) : DataModule(QStringLiteral("DMClient"), parent)
{
    using namespace ProviderOption;
    cdsAuxiliar__ = declare({"cdsAuxiliar__", "", "dspAuxiliar", "sdsAuxiliar",
                             AllowCommandText | UseQuoteChar});
    cdsExecSQL__ = declare({"cdsExecSQL__", "", "dspExcSQL", "sdsExecSQL",
                            AllowCommandText | UseQuoteChar});
    cdsConfiguracoesGerais = declare(
        {"cdsConfiguracoesGerais", "CONFIGURACOES_GERAIS", "dspConfiguracoesGerais",
         "sdsConfiguracoesGerais",
         FetchBlobsOnDemand | CascadeDeletes | CascadeUpdates | AllowCommandText | UseQuoteChar,
         UpdateMode::WhereKeyOnly, "", "", ""});
    cdsUnidadeMedida = declare({"cdsUnidadeMedida", "UNIDADEMEDIDA", "dspUnidadeMedida",
                                "sdsUnidadeMedida", FetchBlobsOnDemand | AllowCommandText | UseQuoteChar,
                                UpdateMode::WhereAll,
                                "ID integer key; DESCRICAO string(20); UN_MED_ABREVIATURA string(3)"});
    DataModuleCreate();
}

TDMClient::~TDMClient()
{
    if (DMClient == this)
        DMClient = nullptr;
}

void TDMClient::DataModuleCreate()
{
    wireHandlers({QStringLiteral("cdsAuxiliar__")});
}

void TDMClient::wireHandlers(const QStringList &handKeyed)
{
    for (ClientDataSet *ds : m_order) {
        ds->onNewRecord = [this](ClientDataSet &d) { GetID(d); };
        ds->onReconcileError = [this](ClientDataSet &d, const DatabaseError &e, UpdateKind k,
                                      ReconcileAction &a) { GetError(d, e, k, a); };
    }
    for (const QString &name : handKeyed) {
        if (ClientDataSet *ds = dataSet(name))
            ds->onNewRecord = nullptr;
    }
}

SqlConnection *TDMClient::connection() const
{
    return DMServer->Conexao;
}

bool TDMClient::ExecutaSQL(const QString &pTextoSQL)
{
    WaitCursor wait(Qt::BusyCursor);
    try {
        connection()->execute(pTextoSQL);
        return true;
    } catch (const DatabaseError &) {
        Messages::bringApplicationToFront();
        return false;
    }
}

bool TDMClient::ExecutaSQL_Exception(const QString &pTextoSQL)
{
    WaitCursor wait(Qt::BusyCursor);
    try {
        connection()->execute(pTextoSQL);
        return true;
    } catch (const DatabaseError &e) {
        Messages::error(sqlError(QStringLiteral("Script"), e.message()));
        return false;
    }
}

bool TDMClient::ExecutaSQLLog(int pID_Usuario, const QString &pAcao,
                              const QString &pCamposAlterados, const QDateTime &pDataHora,
                              const QString &pTabela)
{
    WaitCursor wait(Qt::BusyCursor);
    try {
        if (!cdsConfiguracoesGerais->active())
            cdsConfiguracoesGerais->open();
        const Field *salvar = cdsConfiguracoesGerais->findField(QStringLiteral("SALVAR_LOG"));
        if (!salvar || salvar->asString() != QLatin1String("S"))
            return false;
        connection()->execute(
            QStringLiteral(" INSERT INTO LOG (ID_USUARIO,ACAO,TABELA,DATAHORA,CAMPOS,IP,SERIEHD,ID_EMPRESA)"
                           "  Values(:pa0,:pa1,:pa2,:pa3,:pa4,:pa5,:pa6,:pa7) "),
            QVariantList{pID_Usuario, pAcao, pTabela.left(30), pDataHora, pCamposAlterados,
                         PegaIpLocal(), SerialVolumeDisco(QStringLiteral("C")), idEmpresa_DM});
        return true;
    } catch (const Error &e) {
        Messages::error(sqlError(QStringLiteral("Script SQL Log"), e.message()));
        return false;
    }
}

int TDMClient::Obter_ID_GenId(const QString &sGenerator)
{
    WaitCursor wait(Qt::BusyCursor);
    try {
        static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9_$]+$"));
        if (!identifier.match(sGenerator).hasMatch())
            throw DatabaseError(QStringLiteral("Nome de generator inválido: %1").arg(sGenerator));
        const QVariant v = connection()->value(
            QStringLiteral("select gen_id(%1,0)as xID from rdb$database").arg(sGenerator));
        return v.isValid() ? int(v.toLongLong()) : 0;
    } catch (const DatabaseError &e) {
        Messages::error(sqlError(QStringLiteral("Script - Obeter GenID"), e.message()));
        return 0;
    }
}

int TDMClient::MaxIDProduto()
{
    WaitCursor wait(Qt::BusyCursor);
    try {
        const QVariant v = connection()->value(QStringLiteral(" select max(id) as maxid from produto "));
        return v.isValid() && !v.isNull() ? v.toInt() : 0;
    } catch (const DatabaseError &e) {
        Messages::error(sqlError(QStringLiteral("Auxiliar Max Produto"), e.message()));
        return 0;
    }
}

bool TDMClient::ExisteEstoqueProduto(int iCodigo, int iEmpresa)
{
    WaitCursor wait(Qt::BusyCursor);
    try {
        return connection()->exists(
            QStringLiteral(" Select ID_EMPRESA,ID_PRODUTO FROM PRODUTOESTOQUE   Where ID_EMPRESA = :pa0 "
                           " and ID_PRODUTO = :pa1 "),
            QVariantList{iEmpresa, iCodigo});
    } catch (const DatabaseError &e) {
        Messages::error(sqlError(QStringLiteral("Existe Estoque para Produto/Empresa"), e.message()));
        return false;
    }
}

bool TDMClient::Verificar_Registro_Existe(const QString &sTextoSQL)
{
    WaitCursor wait(Qt::BusyCursor);
    try {
        return connection()->exists(sTextoSQL);
    } catch (const DatabaseError &e) {
        Messages::error(sqlError(QStringLiteral("Script - Verificar se Registro Existe"), e.message()));
        return false;
    }
}

void TDMClient::GetID(ClientDataSet &dataSet)
{
    // The table name is the dataset's name without its "cds" prefix.
    const QString table = dataSet.name().mid(3);
    dataSet.field(0)->setValue(DMServer->GenID(table));
    if (Field *empresa = dataSet.findField(QStringLiteral("ID_EMPRESA")))
        empresa->setValue(idEmpresa_DM);
}

void TDMClient::GetError(ClientDataSet &, const DatabaseError &error, UpdateKind, ReconcileAction &)
{
    Messages::bringApplicationToFront();
    Messages::error(QStringLiteral("Ocorreu um erro ao gravar registro\nErro: ") + error.message());
}

void TDMClient::ManipulaExcecoes(const std::exception &e)
{
    Messages::bringApplicationToFront();
    Messages::error(QStringLiteral("Korva - Captura de Erro interno\nError:%1\n"
                                   ">>>Se o problema persistir reinicie a \"Aplicação-Korva\".<<<")
                        .arg(QString::fromUtf8(e.what())));
    LiberarMemoria();
}
