// Re-synchronisation of generators with the keys stored in their tables, so that the next key
// a generator hands out follows the largest one in use.
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"
#include "data/ServerConnections.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QStringList>

namespace {

// Sets each listed generator from the largest key stored in its table, so keys written without the
// generator are not handed out again. An entry of kGenerators goes through synchronise, which
// works out the table, reads its maximum with RetornarMaximo and passes that to
// ReiniciarGenerator. AjustarGenerators walks the whole list and closingCrmGenerators its leading
// entries, so the order of the list matters. closingGeneratorsAboveSeededKeys leaves the list
// aside and finds its generators in the database's system tables. A lost database ends the run
// with an exception; other read errors let it go on.
struct GeneratorEntry
{
    const char *generator;
    // Needed where the name does not lead to the table: GEN_FORMACAO_ID would give FORMACAO, but
    // its keys are in CRM_FORMACAO.
    const char *table = nullptr; // the generator's name without GEN_ and _ID when null
    const char *key = "ID";
};

// clang-format off
const GeneratorEntry kGenerators[] = {
    {"GEN_CRM_CONTA_ID"}, {"GEN_CRM_CONTATO_ID"},
    {"GEN_FORMACAO_ID", "CRM_FORMACAO"}, {"GEN_GRAU_ESCOLAR_ID", "CRM_GRAU_ESCOLAR"},
    {"GEN_OCUPACAO_ID", "CRM_OCUPACAO"}, {"GEN_OPORTUNIDADE_ID", "CRM_OPORTUNIDADE"},
    {"GEN_ORIGEM_CONTATO_ID", "CRM_ORIGEM_CONTATO"}, {"GEN_RAMO_ATIVIDADE_ID", "CRM_RAMO_ATIVIDADE"},
    {"GEN_RAMO_ATUACAO_ID", "CRM_RAMO_ATUACAO"}, {"GEN_REDE_SOCIAL_ID", "CRM_REDE_SOCIAL"},
    {"GEN_SITUACAO_CONTA_ID", "CRM_SITUACAO_CONTA"}, {"GEN_SITUACAO_CONTATO_ID", "CRM_SITUACAO_CONTATO"},
    {"GEN_PLANO_CONTA_ID"}, {"GEN_CAIXA_ID"}, {"GEN_CAIXA_MOVIMENTO_ID"}, {"GEN_TIPOPAGAMENTO_ID"},
    {"GEN_TIPODOCUMENTO_ID"}, {"GEN_EMPRESA_ID"}, {"GEN_ICMS_ID"}, {"GEN_MUNICIPIO_ID"}, {"GEN_BANCO_ID"},
    {"GEN_PRODUTO_ID"}, {"GEN_PRODUTO_MARCA_ID"}, {"GEN_PRODUTOSETOR_ID", nullptr, "IDSETOR"},
    {"GEN_PRODUTO_NCM_SH_ID"}, {"GEN_PRODUTOAJUSTAESTOQUE_ID"}, {"GEN_BALANCO_ID", nullptr, "IDBALANCO"},
    {"GEN_VENDEDOR_ID"}, {"GEN_FORNECEDOR_ID"}, {"GEN_FORNECEDORTIPO_ID"}, {"GEN_CLIENTE_ID"},
    {"GEN_CLIENTETIPO_ID"}, {"GEN_BANCO_CONTA_EXTRATO_ID"}, {"GEN_BANCO_CONTA_ID"},
    {"GEN_CHEQUE_EXTERNO_DEV_PAGTO_ID"}, {"GEN_CHEQUE_EXTERNO_ID"}, {"GEN_CHEQUE_INTERNO_ID"},
    {"GEN_CHEQUE_TALAO_ID"}, {"GEN_CLIENTECONSIGNADO_ID"}, {"GEN_CLIENTE_ACOMPANHAR_ID"},
    {"GEN_CONFIGURACOES_GERAIS_ID"}, {"GEN_CRM_CANAL_CONTATO_ID"}, {"GEN_CRM_CONTA_ACOMPANHAR_ID"},
    {"GEN_CRM_CONTA_REDE_SOCIAL_ID"}, {"GEN_CRM_FORMACAO_ID"}, {"GEN_CRM_GRAU_ESCOLAR_ID"},
    {"GEN_CRM_GRAU_PARENTESCO_ID"}, {"GEN_CRM_OCUPACAO_ID"}, {"GEN_CRM_OPORTUNIDADE_ID"},
    {"GEN_CRM_ORIGEM_CONTATO_ID"}, {"GEN_CRM_RAMO_ATIVIDADE_ID"}, {"GEN_CRM_RAMO_ATUACAO_ID"},
    {"GEN_CRM_REDE_SOCIAL_ID"}, {"GEN_CRM_SITUACAO_CONTATO_ID"}, {"GEN_CRM_SITUACAO_CONTA_ID"},
    {"GEN_CRM_VINCULO_CONTATO_ID"}, {"GEN_CRM_VINCULO_CONTA_ID"}, {"GEN_CUPOMFISCAL_ID", nullptr, "IDCUPOM"},
    {"GEN_CUPOMITEM_ID"}, {"GEN_CUPOMPAGAMENTO_ID"}, {"GEN_ECF_ID"}, {"GEN_EVENTOS_AGENDAMENTO_ID"},
    {"GEN_EVENTOS_LOCAL_SALAO_ID"}, {"GEN_EVENTOS_PACOTES_ID"}, {"GEN_EVENTOS_TEMA_ID"},
    {"GEN_EVENTOS_TIPO_EVENTO_ID"}, {"GEN_EVENTOS_VENDAS_ID"}, {"GEN_EVENTOS_VENDAS_ITEM_ID"},
    {"GEN_EVENTOS_VENDAS_PAGAMENTO_ID"}, {"GEN_FORMAPAGAMENTO_ID"}, {"GEN_FORNECEDOR_ACOMPANHAR_ID"},
    {"GEN_LANCAMENTO_ANTECIPACAO_ID"}, {"GEN_LANCAMENTO_A_PAGAR_ID"}, {"GEN_LANCAMENTO_A_PAGAR_PG_ID"},
    {"GEN_LANCAMENTO_A_RECEBER_ANT_ID"}, {"GEN_LANCAMENTO_A_RECEBER_ID"}, {"GEN_LANCAMENTO_A_RECEBER_PG_ID"},
    {"GEN_LOG_ID"}, {"GEN_LT_CARTORIO_RI_ID"}, {"GEN_LT_CONVERSAO_COEFICIENTE_ID"},
    {"GEN_LT_EMPREENDIMENTO_ID"}, {"GEN_LT_LOTE_ID"}, {"GEN_LT_SOCIO_ID"}, {"GEN_NOTAFISCALPAGAMENTO_ID"},
    {"GEN_NOTAFISCAL_ID"}, {"GEN_NOTAFISCAL_ITEM_ID"}, {"GEN_ORCAMENTO_ID"}, {"GEN_ORCAMENTO_ITEM_ID"},
    {"GEN_ORCAMENTO_PAGAMENTO_ID"}, {"GEN_ORDEMSERVICOITEM_ID"}, {"GEN_ORDEMSERVICO_ID"},
    {"GEN_OSPAGAMENTO_ID"}, {"GEN_PEDIDO_COMPRA_ID"}, {"GEN_PEDIDO_COMPRA_ITEM_ID"},
    {"GEN_PEDIDO_COMPRA_PREV_FAT_ID"}, {"GEN_PERFIL_ID", nullptr, "PKIDPERFIL"},
    {"GEN_PRACA_FATURAMENTO_ID"}, {"GEN_SEQUENCIAL_NFE_ID"}, {"GEN_TRANSF_LOTE_CLIENTE_ID"},
    {"GEN_TRANSPORTADORA_ID"}, {"GEN_UNIDADEMEDIDA_ID"}, {"GEN_USUARIO_ID", nullptr, "PKIDUSUARIO"},
    {"GEN_VENDEDORCONSIGNADO_ID"}, {"GEN_VENDEDORCONSIGNADO_ITEM_ID"}, {"GEN_VENDEDOR_REGIAO_ID"},
    {"GEN_SMS_CLIENTES_ID"}, {"GEN_SMS_FORNECEDORES_ID"}, {"GEN_BUFFET_INF_PEDIDO_ID"},
    {"GEN_BUFFET_INF_PAC_PRECOS_ID", "BUFFET_INF_PACOTES_PRECOS"}, {"GEN_BUFFET_INF_PACOTES_ITENS_ID"},
    {"GEN_BUFFET_INF_PACOTES_ID"},
};
// clang-format on

constexpr int kCrmGenerators = 12;

QString tableOf(const GeneratorEntry &e)
{
    if (e.table)
        return QString::fromLatin1(e.table);
    QString t = QString::fromLatin1(e.generator);
    // Drops the 4 characters of GEN_ and the 3 of _ID: GEN_CAIXA_ID has 12, so mid(4, 5) gives
    // CAIXA. A generator named otherwise needs its table written in the entry.
    return t.mid(4, t.size() - 7); // GEN_<table>_ID
}

void synchronise(const GeneratorEntry &e)
{
    // Taken directly, not through Upgrade::mainConnection(), which would first write out the
    // column fills still waiting.
    SqlConnection *c = serverConnections().Conexao;
    const int maximo = RetornarMaximo(tableOf(e), QString::fromLatin1(e.key), c);
    ReiniciarGenerator(QString::fromLatin1(e.generator), maximo, c);
}

} // namespace

// Answers 0 for an empty table and 1 when the read fails, after telling the user; synchronise
// passes either on to ReiniciarGenerator.
int RetornarMaximo(const QString &tabela, const QString &campo, SqlConnection *conexao)
{
    int result = 1;
    try {
        // Declared inside the try, so it is destroyed before the handler shows its message.
        WaitCursor wait(Qt::BusyCursor);
        // Table and column names cannot be bound as parameters, so both go into the text as they
        // are and must be valid identifiers.
        const QVariant v =
            conexao->value(QStringLiteral(" Select Max(%1)As Maximo From %2").arg(campo, tabela));
        // Max over no rows still returns one row, holding NULL.
        result = v.isNull() || !v.isValid() ? 0 : int(v.toLongLong());
    } catch (const Error &e) {
        // Must come first: on a lost database it throws UpgradeError, so no message is shown and
        // the caller can put the copy back.
        Upgrade::stopOnLostDatabase(e);
        Messages::bringApplicationToFront();
        result = 1;
        Messages::error(QStringLiteral("Erro SQL \"Script\":\n Tabela:%1\n%2").arg(tabela, e.message()));
    }
    QCoreApplication::processEvents();
    return result;
}

void AjustarGenerators()
{
    for (const GeneratorEntry &e : kGenerators)
        synchronise(e);
}

// Relies on the CRM entries being the first kCrmGenerators of the list: one inserted among them
// pushes the last out of this step unless the constant grows too.
void closingCrmGenerators()
{
    for (int i = 0; i < kCrmGenerators; ++i)
        synchronise(kGenerators[i]);
}

void closingGeneratorsAboveSeededKeys()
{
    // Every generator named after a table's key (GEN_<table>_ID) is kept above the keys its
    // table holds: the rows a new database is given (countries, payment forms, product types,
    // ...) were written with their keys, and the first row a user registers would otherwise be
    // handed one of them and refused as a repeated key.
    SqlConnection *c = serverConnections().Conexao;
    // Names are gathered first, so the query is finished before any generator is changed.
    QStringList generators;
    try {
        // Names in the system tables are padded with blanks, hence the trim before measuring.
        // GEN_BANCO_ID has 12 characters: from position 5, for 12 - 7 = 5, gives BANCO. Tables
        // without an ID column are passed over.
        QSqlQuery q = c->query(QStringLiteral(
            "select trim(g.RDB$GENERATOR_NAME) from RDB$GENERATORS g "
            "where coalesce(g.RDB$SYSTEM_FLAG, 0) = 0 and g.RDB$GENERATOR_NAME starting with 'GEN_' "
            "and exists (select 1 from RDB$RELATION_FIELDS f "
            "  where f.RDB$RELATION_NAME = substring(g.RDB$GENERATOR_NAME from 5 "
            "        for char_length(trim(g.RDB$GENERATOR_NAME)) - 7) "
            "    and f.RDB$FIELD_NAME = 'ID')"));
        while (q.next())
            generators << q.value(0).toString();
    } catch (const Error &e) {
        Upgrade::stopOnLostDatabase(e);
        // Without the list no generator is touched, and the run goes on.
        return;
    }
    // Outside the try, so an error thrown here reaches the caller. The same cut as in the query,
    // counted from 0 instead of 1.
    for (const QString &generator : generators)
        keepGeneratorAboveKeys(generator, generator.mid(4, generator.size() - 7));
}
