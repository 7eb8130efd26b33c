// Upgrade steps of the system tables: general settings, NF-e settings, audit log, users and
// their companies, and the version table.
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"
#include "data/StoredSecrets.h"
#include "platform/Exceptions.h"
#include "platform/data/SqlConnection.h"

#include <QFile>
#include <QFileInfo>
#include <functional>

using Upgrade::addColumn;
using Upgrade::run;

void ReestruturarConfiguracoesGerais()
{
    struct Column { const char *name, *type, *defaultValue; };
    static const Column kColumns[] = {
        {"BANCO_CONTA_CONCILIAR", "CHAR(1)", "'S'"},
        {"VERIFICA_IGPM_BC", "CHAR(1)", "'N'"},
        {"INF_ADD_INDUSTRIALIZACAO", "VARCHAR(200)", nullptr},
        {"INF_ADD_MAO_OBRA", "VARCHAR(200)", nullptr},
        {"PERMITE_EDITAR_IMPOSTO_NF", "VARCHAR(1)", "'N'"},
        {"SERIE_NFE_PRINCIPAL_EMPRESA", "VARCHAR(3)", "'001'"},
        {"IMPRIMIR_ETIQUETA_NFCUPOM", "CHAR(1)", "'N'"},
        {"EMPRESA_SMS_PADRAO", "INTEGER", "1"},
        {"JUROS_QUITACAO_LOTE", "DECIMAL(12,2)", "0"},
        {"QUITARAMORTIZARSEMIGPM", "VARCHAR(1)", "'S'"},
        {"BUFFET_INF_PAC_PROMOCAO", "BLOB SUB_TYPE 1 SEGMENT SIZE 300 CHARACTER SET WIN1252", nullptr},
        {"BUFFET_INF_PAC_FORMAPGTO", "BLOB SUB_TYPE 1 SEGMENT SIZE 300 CHARACTER SET WIN1252", nullptr},
        {"IGPM_BLOQUEAR", "CHAR(1)", "'N'"},
        {"CONTA_RECEBER_SEG_DIAS_BAIXA", "INTEGER", "20"},
        {"CONTA_PAGAR_SEG_DIAS_BAIXA", "INTEGER", "20"},
        {"CAIXA_CONTROLAR_CX_UNICO", "CHAR(1)", "'N'"},
        {"VENDEDOR_COMISSAO_PADRAO", "DECIMAL(12,2)", "0"},
        {"CLIENTE_TIPO_PADRAO", "INTEGER", "0"},
        {"FORNECEDOR_TIPO_PADRAO", "INTEGER", "0"},
        {"BAIXAR_COM_ESTOQUE_ZERO", "CHAR(1)", "'N'"},
        {"GUARDAR_NUM_NF_NO_NUM_DOC", "CHAR(1)", "'N'"},
        {"INCLUIR_NF_JA_COM_NUMERO", "CHAR(1)", "'N'"},
        // The pair is added a second time; the repeat fails harmlessly.
        {"GUARDAR_NUM_NF_NO_NUM_DOC", "CHAR(1)", "'N'"},
        {"INCLUIR_NF_JA_COM_NUMERO", "CHAR(1)", "'N'"},
        {"CONSULTA_SETOR_ARVORE", "CHAR(1)", "'S'"},
        {"UTILIZA_CAIXA_TESOURARIA", "CHAR(1)", "'S'"},
        {"USAR_DESCRICAO_LONGA_CUPOM", "CHAR(1)", "'N'"},
        {"USAR_DESCRICAO_LONGA_NF", "CHAR(1)", "'N'"},
        {"USARANALISECLIENTECUPOM", "CHAR(1)", "'S'"},
        {"PERMITE_EDITAR_PRECO_OS", "CHAR(1)", "'N'"},
        {"FORMA_EMITIR_NFE", "INTEGER", "0"},
        {"USAR_EMPRESAS_USUARIO", "CHAR(1)", "'N'"},
        {"VER_CLIENTE_EMPRESA", "CHAR(1)", "'N'"},
        {"VER_FORMPAGTO_EMPRESA", "CHAR(1)", "'N'"},
        {"VER_PRODUTO_EMPRESA", "CHAR(1)", "'N'"},
        {"TAXA_SERVICO", "DECIMAL(18,2)", "0"},
        {"SALVAR_DESCR_OS_CAIXA", "CHAR(1)", "'N'"},
        {"SALVAR_DESCR_FORN_CAIXA", "CHAR(1)", "'N'"},
        {"UTILIZAR_AUTORIZACAO_PEDIDO", "CHAR(1)", "'N'"},
        {"SENHA_ATUAL", "INTEGER", "1"},
        {"PRODUTO_VERIFICA_PROMOCAO", "CHAR(1)", "'N'"},
        {"UTILIZAR_PLANO_CONTA_FORNEC", "CHAR(1)", "'N'"},
        {"ACORDO_MULTA", "DOUBLE PRECISION", "0"},
        {"ACORDO_JUROS", "DOUBLE PRECISION", "0"},
        {"LIMITE_DESCONTO_VENDA", "DECIMAL(18,2)", "0"},
        {"OBS_OS", "VARCHAR(1000)", nullptr},
        {"PRODUTO_ROMANEIO", "CHAR(1)", "'N'"},
    };
    for (const Column &c : kColumns)
        addColumn("CONFIGURACOES_GERAIS", c.name, c.type, c.defaultValue);

    addColumn("CUPOMFISCAL", "CARTA_CORRECAO", "VARCHAR(500)");
    addColumn("NOTAFISCAL", "CARTA_CORRECAO", "VARCHAR(500)");
    for (const char *c : {"VINCO_IDKEYSISTEMA_CCE", "VINCO_IDKEYSISTEMA_CCE_SAIDA"})
        addColumn("NFE_CONFIGURACAO", c, "VARCHAR(40)");
    for (const char *c : {"SSLLIB", "CRYPTLIB", "HTTPLIB", "XMLSIGNLIB", "SSLTYPE"})
        addColumn("NFE_CONFIGURACAO", c, "INTEGER");
    addColumn("EMPRESA", "ATIVO", "CHAR(1)", "'S'");
}

void ReestruturarLog()
{
    // The key is dropped and made again on every run, so its index is rebuilt each upgrade.
    run({"ALTER TABLE LOG DROP CONSTRAINT PKLOG",
         "ALTER TABLE LOG ADD CONSTRAINT PKLOG PRIMARY KEY (ID, ID_EMPRESA)"});
    addColumn("LOG", "JUSTIFICACAO", "BLOB SUB_TYPE 1 SEGMENT SIZE 80");
    addColumn("LOG", "SISTEMA", "CHAR(3)", "'RET'");
}

void ReestruturarUsuarioEmpresas()
{
    addColumn("USUARIO", "ID_VENDEDOR", "INTEGER");
    run({"CREATE TABLE USUARIO_EMPRESAS (ID_USUARIO INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL)",
         "ALTER TABLE USUARIO_EMPRESAS ADD CONSTRAINT PK_USUARIO_EMPRESAS PRIMARY KEY "
         "(ID_USUARIO, ID_EMPRESA)",
         "ALTER TABLE USUARIO_EMPRESAS ADD CONSTRAINT FK_USUARIO_EMPRESAS_USUARIO FOREIGN KEY "
         "(ID_USUARIO) REFERENCES USUARIO (PKIDUSUARIO)",
         "ALTER TABLE USUARIO_EMPRESAS ADD CONSTRAINT FK_USUARIO_EMPRESAS_EMPRESAS FOREIGN KEY "
         "(ID_EMPRESA) REFERENCES EMPRESA (ID)"});
}

void ReestruturarVersao()
{
    run({"CREATE TABLE VERSAO (ID INTEGER NOT NULL, MODULO VARCHAR(50), VERSAO VARCHAR(10), "
         "REESTRUTURA CHAR(1))",
         "ALTER TABLE VERSAO ADD CONSTRAINT PK_VERSAO PRIMARY KEY (ID)",
         "CREATE INDEX IDX_VERSAO_MODULO ON VERSAO (MODULO)",
         "CREATE INDEX IDX_VERSAO_VERSAO ON VERSAO (VERSAO)",
         "CREATE SEQUENCE GEN_VERSAO_ID",
         "CREATE TRIGGER TR_VERSAO_ID_BI FOR VERSAO ACTIVE BEFORE INSERT POSITION 0 AS "
         "BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_VERSAO_ID, 1); END"});
}

void recordOfUpkeep()
{
    // What is done from time to time for the database's upkeep, and when it was last done:
    // the refresh of the indexes' statistics.
    run("CREATE TABLE MANUTENCAO_BANCO (TAREFA VARCHAR(60) NOT NULL, DATA_ALT TIMESTAMP, "
        "CONSTRAINT PK_MANUTENCAO_BANCO PRIMARY KEY (TAREFA))");
}

void closingUserCashAuditor()
{
    addColumn("USUARIO", "AUDITOR_CAIXA", "CHAR(1)", "'N'");
}

namespace {

// Wide enough for the sealed text of the longest value a screen takes, and for the hashed
// passwords.
void widenSecretColumns()
{
    widenPasswordColumns();
    for (const StoredSecrets::Column &c : StoredSecrets::columns())
        run(QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE VARCHAR(%3)")
                .arg(QLatin1String(c.table), QLatin1String(c.column))
                .arg(c.width));
}

// Values typed before they were sealed are sealed now, all of them or none; the key file is
// made on the first one. Without a key file nothing is stored in the clear: the upgrade stops
// and says why. `antesDeGravar` runs when there was something to seal, before it is committed.
int sealClearValuesOrStop(const std::function<void()> &antesDeGravar = {})
{
    const auto parou = [](const QString &erro) {
        return UpgradeError(QStringLiteral("A atualização do banco de dados parou ao cifrar as "
                                           "senhas gravadas.\nErro: %1")
                                .arg(erro));
    };
    try {
        SqlConnection &conexao = *Upgrade::mainConnection();
        SqlTransaction tx(conexao);
        const int selados = StoredSecrets::sealClearValues(conexao) + hashWeakPasswords(conexao);
        if (selados > 0 && antesDeGravar)
            antesDeGravar();
        tx.commit();
        return selados;
    } catch (const UpgradeError &) {
        throw;
    } catch (const DatabaseError &e) {
        Upgrade::stopOnLostDatabase(e);
        throw parou(e.message());
    } catch (const Error &e) {
        throw parou(e.message());
    }
}

} // namespace

void closingSealedSecrets()
{
    widenSecretColumns();
    sealClearValuesOrStop();
}

UpgradeError stoppedAfterSealing(const UpgradeError &e)
{
    QString texto = e.message();
    for (const char *nada : {"Nada foi alterado.", "O banco de dados não foi alterado."})
        texto.replace(QString::fromUtf8(nada), QString());
    return UpgradeError(
        texto.trimmed()
            + QStringLiteral("\nAs senhas e códigos que o banco de dados guardava em claro já "
                             "foram cifrados, com a chave do arquivo %1 (guarde-o junto com o "
                             "banco de dados). O arquivo do banco ainda guarda os valores antigos "
                             "até ser regravado, o que a próxima atualização faz. Nada mais foi "
                             "alterado.")
                  .arg(StoredSecrets::keyFilePath()),
        e.backupPath(), e.databaseFailed());
}

bool sealSecretsBeforeCopy()
{
    widenSecretColumns();
    // The engine keeps the values it replaced (older versions of the rows, then the space they
    // freed) in the file until it is written anew, and any copy of the file would carry them.
    // The mark goes down before the sealed values are committed, so that a run cut short
    // still writes the file anew the next time.
    const QString marca = Upgrade::rewriteMarker();
    const bool selou = sealClearValuesOrStop([&] {
        QFile arquivo(marca);
        if (!marca.isEmpty() && !arquivo.open(QIODevice::WriteOnly))
            throw Error(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                            .arg(marca, arquivo.errorString()));
    }) > 0;
    if (marca.isEmpty() || !QFile::exists(marca))
        return selou;
    try {
        Upgrade::rewriteDatabaseFile();
    } catch (const UpgradeError &e) {
        if (!selou)
            throw;
        throw stoppedAfterSealing(e);
    }
    // The copies earlier upgrades kept were taken while the values were still in the clear.
    Upgrade::keepNewestCopies(QFileInfo(Upgrade::mainConnection()->params().database)
                                  .absoluteFilePath(),
                              0);
    QFile::remove(marca);
    return selou;
}
