// Upgrade steps of sales documents, NF-e and NFC-e.
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeCatalogue.h"
#include "core/upgrade/UpgradeColumn.h"
#include "core/upgrade/UpgradeSteps.h"
#include "platform/data/SqlConnection.h"

#include <QStringList>

#include <iterator>

using Upgrade::addColumn;
using Upgrade::addRequiredColumn;
using Upgrade::run;

namespace {


// Adds a column as Upgrade::addColumn does, and tells whether this run is the one that added
// it: a fix that selects rows by value must happen only then, or a later run would rewrite
// values written since.
bool addColumnFirstTime(const char *table, const char *column, const char *type,
                        const char *defaultValue)
{
    const bool added = ExecutarScript(QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                                          .arg(QLatin1String(table), QLatin1String(column),
                                               QLatin1String(type)),
                                      Upgrade::mainConnection());
    if (defaultValue)
        run(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL")
                .arg(QLatin1String(table), QLatin1String(column), QLatin1String(defaultValue)));
    return added;
}

// The archive database is left as it was found: a login the upgrade opened is closed again, so
// that the upgrade holds no second attachment to a database it does not otherwise use.
void runOnArchive(std::initializer_list<const char *> statements)
{
    SqlConnection *archive = Upgrade::archiveConnection();
    const bool wasOpen = archive->isOpen();
    for (const char *s : statements)
        ExecutarScript(QString::fromUtf8(s), archive);
    if (!wasOpen)
        archive->close();
}

using UpgradeSchema::Column;

struct Row
{
    int id;
    const char *descricao;
};

// NFC-e payment means (tPag) and card brands (tBand).
const Row kNfcePaymentForms[] = {
    {1, "Dinheiro"}, {2, "Cheque"}, {3, "Cartão de Crédito"}, {4, "Cartão de Débito"},
    {5, "Crédito Loja"}, {10, "Vale Alimentação"}, {11, "Vale Refeição"}, {12, "Vale Presente"},
    {13, "Vale Combustível"}, {99, "Outros"},
};
const Row kCardBrands[] = {
    {0, "Nenhuma"}, {1, "Visa"}, {2, "Mastercard"}, {3, "American Express"}, {4, "Sorocred"},
    {99, "Outros"},
};
const Row kRegions[] = {
    {0, "Exterior"}, {1, "Região Norte"}, {2, "Região Nordeste"}, {3, "Região Sudeste"},
    {4, "Região Sul"}, {5, "Região Centro-Oeste"},
};

// The states, keyed by their IBGE code.
struct State
{
    int id;
    int regiao;
    const char *estado;
    const char *uf;
};
const State kStates[] = {
    {99, 0, "Exterior", "EX"},
    {11, 1, "Rondônia", "RO"},
    {12, 1, "Acre", "AC"},
    {13, 1, "Amazonas", "AM"},
    {14, 1, "Roraima", "RR"},
    {15, 1, "Pará", "PA"},
    {16, 1, "Amapá", "AP"},
    {17, 1, "Tocantins", "TO"},
    {21, 2, "Maranhão", "MA"},
    {22, 2, "Piauí", "PI"},
    {23, 2, "Ceará", "CE"},
    {24, 2, "Rio Grande do Norte", "RN"},
    {25, 2, "Paraíba", "PB"},
    {26, 2, "Pernambuco", "PE"},
    {27, 2, "Alagoas", "AL"},
    {28, 2, "Sergipe", "SE"},
    {29, 2, "Bahia", "BA"},
    {31, 3, "Minas Gerais", "MG"},
    {32, 3, "Espírito Santo", "ES"},
    {33, 3, "Rio de Janeiro", "RJ"},
    {35, 3, "São Paulo", "SP"},
    {41, 4, "Paraná", "PR"},
    {42, 4, "Santa Catarina", "SC"},
    {43, 4, "Rio Grande do Sul", "RS"},
    {50, 5, "Mato Grosso do Sul", "MS"},
    {51, 5, "Mato Grosso", "MT"},
    {52, 5, "Goiás", "GO"},
    {53, 5, "Distrito Federal", "DF"},
};

void insertRows(const char *table, const char *textColumn, const Row *rows, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        run(QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (%3, '%4')")
                .arg(QLatin1String(table), QLatin1String(textColumn))
                .arg(rows[i].id)
                .arg(QString::fromUtf8(rows[i].descricao)));
}

// Retypes of the sale and its items to the precision of sale amounts: nine digits before the
// comma at least, as every document's money has.
const Column kSaleItemTypes[] = {
    {"PRECO", "DECIMAL(17,8)", nullptr},        {"PRECOCUSTO", "DECIMAL(17,8)", nullptr},
    {"ICMS", "DECIMAL(17,8)", nullptr},         {"ISS", "DECIMAL(17,8)", nullptr},
    {"IPI", "DECIMAL(17,8)", nullptr},          {"PIS", "DECIMAL(17,8)", nullptr},
    {"COFINS", "DECIMAL(17,8)", nullptr},       {"VALORDESCONTO", "DECIMAL(17,8)", nullptr},
    {"VALORACRESCIMO", "DECIMAL(17,8)", nullptr}, {"VALORTOTAL", "DECIMAL(17,8)", nullptr},
    {"TAXADESCONTO", "DECIMAL(14,5)", nullptr}, {"TAXAACRESCIMO", "DECIMAL(14,5)", nullptr},
    {"VALOR_ICMS", "DECIMAL(18,8)", nullptr},   {"BASE_ICMS", "DECIMAL(18,8)", nullptr},
    {"VALOR_ISS", "DECIMAL(18,8)", nullptr},    {"VALOR_IPI", "DECIMAL(18,8)", nullptr},
    {"VALOR_PIS", "DECIMAL(18,8)", nullptr},    {"VALOR_COFINS", "DECIMAL(18,8)", nullptr},
    {"TAXA_ICMS_ST", "DECIMAL(18,8)", nullptr}, {"VALOR_ICMS_ST", "DECIMAL(18,8)", nullptr},
};
const Column kSaleTypes[] = {
    {"TOTALBRUTO", "DECIMAL(17,8)", nullptr},   {"TOTALLIQUIDO", "DECIMAL(17,8)", nullptr},
    {"TOTICMS", "DECIMAL(17,8)", nullptr},      {"TOTISS", "DECIMAL(17,8)", nullptr},
    {"TOTPIS", "DECIMAL(17,8)", nullptr},       {"TOTCOFINS", "DECIMAL(17,8)", nullptr},
    {"TAXAPIS", "DECIMAL(17,8)", nullptr},      {"TAXACOFINS", "DECIMAL(17,8)", nullptr},
    {"DESCONTO", "DECIMAL(17,8)", nullptr},     {"ACRESCIMO", "DECIMAL(17,8)", nullptr},
    {"VALORFINAL", "DECIMAL(17,8)", nullptr},   {"TAXAACRESCIMO", "DECIMAL(14,5)", nullptr},
    {"TAXADESCONTO", "DECIMAL(14,5)", nullptr}, {"BASE_CALC_ICMS_ST", "DECIMAL(18,8)", nullptr},
};

void retype(const char *table, const Column *columns, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        run(QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE %3")
                .arg(QLatin1String(table), QLatin1String(columns[i].name),
                     QLatin1String(columns[i].type)));
}

// Export and access-key data of an NF-e, common to sales and invoices.
const Column kExportColumns[] = {
    {"DIGITO_CHAVE_ACESSO", "VARCHAR(1)", nullptr}, {"UF_EMBARQUE", "VARCHAR(2)", nullptr},
    {"LOCAL_EMBARQUE", "VARCHAR(60)", nullptr},     {"UF_SAIDAPAIS", "VARCHAR(2)", nullptr},
    {"LOCAL_EXPORTA", "VARCHAR(60)", nullptr},      {"LOCAL_DESPACHO", "VARCHAR(60)", nullptr},
};

const char kSituacaoComment[] =
    "E=Em digitação A=Autorizada D=Denegada  C=Cancelada R=Rejeitada I=Integra txt NFe SEFAZ.";

// The NF-e columns of a sale or an invoice, up to the document model, with its indexes.
void addDocumentColumns(const char *table, const char *keyIndex, const char *situacaoIndex,
                        const char *modeloIndex, bool sale)
{
    const QString t = QLatin1String(table);
    addColumn(table, "CHAVE_ACESSO", "VARCHAR(44)");
    run(QStringLiteral("CREATE INDEX %1 ON %2 (CHAVE_ACESSO)").arg(QLatin1String(keyIndex), t));
    if (sale) {
        addColumn(table, "BASE_CALC_ICMS_ST", "DECIMAL(18,6)");
        addColumn(table, "VALOR_ICMS_ST", "DECIMAL(18,6)");
    }
    for (const Column &c : kExportColumns)
        addColumn(table, c.name, c.type);
    if (sale) {
        for (const char *c : {"INFORMACOES_ADD_FISCO", "INFORMACOES_ADD_CONTRIBUINTE",
                              "INFORMACOES_ADD_COMPLEMENTARES"})
            addColumn(table, c, "BLOB SUB_TYPE 1");
    }
    addColumn(table, "NFE_SITUACAO", "VARCHAR(1)");
    run(QStringLiteral("COMMENT ON COLUMN %1.NFE_SITUACAO IS '%2'")
            .arg(t, QString::fromUtf8(kSituacaoComment)));
    run(QStringLiteral("CREATE INDEX %1 ON %2 (NFE_SITUACAO)")
            .arg(QLatin1String(situacaoIndex), t));
    addColumn(table, "RESPOSTA_SEFAZ", "BLOB SUB_TYPE 1");
    addColumn(table, "MODELO_NF", "INTEGER");
    run(QStringLiteral("CREATE INDEX %1 ON %2 (MODELO_NF)").arg(QLatin1String(modeloIndex), t));
}

// Documents already issued are NF-e (model 55); the others get model 0. Only documents still
// without a model are touched.
void fixDocumentModel(const char *table)
{
    const QString t = QLatin1String(table);
    for (const char *situacao : {"I", "A", "C", "E"})
        run(QStringLiteral("UPDATE %1 SET MODELO_NF = 55 WHERE MODELO_NF IS NULL AND NFE_SITUACAO "
                           "= '%2'")
                .arg(t, QLatin1String(situacao)));
    run(QStringLiteral("UPDATE %1 SET MODELO_NF = 0 WHERE MODELO_NF IS NULL").arg(t));
}

// The placeholder NF-e settings of a company; the company registry replaces them. Its
// passwords are left empty: a value here would be sealed under the key of whichever machine
// ran the upgrade (the template's build machine), and no installation could open it. Its
// paths are left unset too: each installation reads an unset folder as its own (the Windows
// program's "C:\" named a folder of the working directory here).
void insertIssuerSettings(int empresa)
{
    run(QStringLiteral(
            "INSERT INTO NFE_CONFIGURACAO (ID, ID_EMPRESA, CERTIFICADO_DIGITAL_SERIE, "
            "CERTIFICADO_DIGITAL_CAMINHO, CERTIFICADO_DIGITAL_SENHA, TIPO_EMISSAO, "
            "FORMATO_IMPRESSAO_DANFE, PROCESSO_EMISSAO, VERSAO_PROCESSO_EMISSAO, "
            "CAMINHO_LOGOMARCA, SALVAR_XML, CAMINHO_SALVAR_XML, CAMINHO_SCHEMAS, "
            "CAMINHO_ARQUIVO_DANFE, CAMINHO_SALVAR_PDF, WEBSERVICE_UF, WEBSERVICE_AMBIENTE, "
            "WEBSERVICE_PROXY_HOST, WEBSERVICE_PROXY_PORTA, WEBSERVICE_PROXY_USUARIO, "
            "WEBSERVICE_PROXY_SENHA, WEBSERVICE_VISUALIZAR, EMAIL_SERVIDOR_SMTP, EMAIL_PORTA, "
            "EMAIL_USUARIO, EMAIL_SENHA, EMAIL_ASSUNTO, EMAIL_AUTENTICA_SSL, EMAIL_TEXTO, "
            "USAR_NFCE, USAR_NFE_DIRETO) VALUES (%1, %1, '001', NULL, NULL, 1, 0, 1, '3.10', "
            "NULL, 'N', NULL, NULL, NULL, NULL, 'SP', 0, 'host_ip', 0, 'qzvk', NULL, "
            "'0', 'smtp.empresa.com.br', 45, 'user_email', NULL, 'Empresa Envio XML', 'S', "
            "'Mensagem', 'N', 'N')")
            .arg(QString::number(empresa)));
}

struct Comment
{
    const char *column;
    const char *text;
};
const Comment kIssuerSettingsComments[] = {
    {"CERTIFICADO_DIGITAL_SERIE", "Número de série do certificado digital (uso com CAPICOM)"},
    {"CERTIFICADO_DIGITAL_CAMINHO", "Caminho do arquivo do certificado digital (uso com OpenSSL)"},
    {"CERTIFICADO_DIGITAL_SENHA", "Senha do certificado digital (uso com OpenSSL)"},
    {"SALVAR_XML", "S ou N"},
    {"WEBSERVICE_VISUALIZAR", "S ou N"},
    {"EMAIL_AUTENTICA_SSL", "S ou N"},
    {"WEBSERVICE_AMBIENTE", "tpAmb: 1 = Produção, 2 = Homologação"},
    {"FORMATO_IMPRESSAO_DANFE", "tpImp: 1 = Retrato, 2 = Paisagem"},
    {"VERSAO_PROCESSO_EMISSAO", "verProc: versão do aplicativo emissor"},
};

} // namespace

void ReestruturarCupomItem()
{
    addColumn("CUPOMFISCAL", "CPF_CNPJ_CLIENTE", "VARCHAR(18)");

    // Product types; every existing product is a final product for sale.
    run({"CREATE TABLE TIPOPRODUTO (ID INTEGER NOT NULL, DESCRICAO VARCHAR(50) NOT NULL)",
         "INSERT INTO TIPOPRODUTO (ID, DESCRICAO) VALUES (1, 'Produto Final para Venda')",
         "ALTER TABLE TIPOPRODUTO ADD CONSTRAINT PKTIPOPRODUTO PRIMARY KEY (ID)",
         "CREATE SEQUENCE GEN_TIPOPRODUTO_ID",
         "CREATE TRIGGER TR_TIPOPRODUTO_ID_BI FOR TIPOPRODUTO ACTIVE BEFORE INSERT POSITION 0 AS "
         "BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_TIPOPRODUTO_ID, 1); END"});
    addRequiredColumn("PRODUTO", "ID_TIPOPRODUTO", "INTEGER", "1");
    run("ALTER TABLE PRODUTO ADD CONSTRAINT FK_PRODUTO_TIPOPRODUTO FOREIGN KEY (ID_TIPOPRODUTO) "
        "REFERENCES TIPOPRODUTO (ID)");

    // Daily stock snapshot: every update of a stock row records the stock and the product's cost.
    addColumn("PRODUTOESTOQUE", "DTULTIMABAIXA", "TIMESTAMP");
    run({"CREATE TABLE PRODUTOESTOQUEDIARIO (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, "
         "ID_PRODUTO INTEGER NOT NULL, ESTOQUEDIA DECIMAL(18,2), DIA TIMESTAMP, PR_CUSTO_MEDIO "
         "DECIMAL(18,6))",
         "ALTER TABLE PRODUTOESTOQUEDIARIO ADD CONSTRAINT PKPRODUTOESTOQUEDIARIO PRIMARY KEY (ID)",
         "ALTER TABLE PRODUTOESTOQUEDIARIO ADD CONSTRAINT FK_PRODESTDI_PRODEST FOREIGN KEY "
         "(ID_EMPRESA, ID_PRODUTO) REFERENCES PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO)",
         "CREATE SEQUENCE GEN_PRODUTOESTOQUEDIARIO_ID",
         "CREATE TRIGGER TR_PRODUTOESTOQUEDIARIO_ID_BI FOR PRODUTOESTOQUEDIARIO ACTIVE BEFORE "
         "INSERT POSITION 0 AS BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = "
         "GEN_ID(GEN_PRODUTOESTOQUEDIARIO_ID, 1); END",
         "CREATE TRIGGER tr_produtoestoque_bu FOR PRODUTOESTOQUE ACTIVE AFTER UPDATE POSITION 0 AS "
         "DECLARE VARIABLE CUSTO DECIMAL(18,6); BEGIN SELECT PRCUSTO FROM PRODUTO WHERE ID = "
         "NEW.ID_PRODUTO INTO :CUSTO; INSERT INTO PRODUTOESTOQUEDIARIO (ID_EMPRESA, ID_PRODUTO, "
         "ESTOQUEDIA, DIA, PR_CUSTO_MEDIO) VALUES (NEW.ID_EMPRESA, NEW.ID_PRODUTO, NEW.ESTOQUE, "
         "CURRENT_TIMESTAMP, :CUSTO); END"});

    addColumn("BANCO_CONTA_EXTRATO", "CONCILIADO", "CHAR(1)", "'S'");
    addColumn("EMPRESA", "VINCO_IDKEYEMPRESA", "VARCHAR(40)");
    for (const char *c :
         {"VINCO_IDKEYSISTEMA_NFSAIDA", "VINCO_IDKEYSISTEMA_NFE", "VINCO_IDKEYSISTEMA_NFCE"})
        addColumn("NFE_CONFIGURACAO", c, "VARCHAR(40)");
    addColumn("CFOP", "PERC_RA", "DECIMAL(18,6)");
    addColumn("CFOP", "PERC_SERVICO", "DECIMAL(18,6)");
    run("UPDATE CFOP SET PERC_RA = 0, PERC_SERVICO = 0 WHERE PERC_RA IS NULL AND PERC_SERVICO IS "
        "NULL");
    addColumn("CHEQUE_INTERNO", "ID_BANCO_CONTA_EXTRATO", "INTEGER");
    run("ALTER TABLE PRODUTOSUBSETOR ALTER DESCRICAO TYPE VARCHAR(40)");
    retype("CUPOMITEM", kSaleItemTypes, std::size(kSaleItemTypes));
    retype("CUPOMFISCAL", kSaleTypes, std::size(kSaleTypes));
    run("ALTER TABLE PRODUTOSETOR ALTER DESCRICAO TYPE VARCHAR(50)");
    addColumn("CFOP", "INCIDE_PIS_CONFIS", "CHAR(1)", "'N'");

    run({"CREATE TABLE NOTAFISCAL_REFERENCIADA (ID_NOTA INTEGER NOT NULL, ID_NOTA_REF INTEGER NOT "
         "NULL)",
         "ALTER TABLE NOTAFISCAL_REFERENCIADA ADD ID_EMPRESA INTEGER",
         "ALTER TABLE NOTAFISCAL_REFERENCIADA ADD CONSTRAINT PK_NOTAFISCAL_REFERENCIADA PRIMARY "
         "KEY (ID_NOTA, ID_NOTA_REF)",
         "ALTER TABLE NOTAFISCAL_REFERENCIADA ADD CONSTRAINT FK_NOTAFISCAL_REFERENCIADA_NID "
         "FOREIGN KEY (ID_NOTA) REFERENCES NOTAFISCAL (ID)",
         "ALTER TABLE NOTAFISCAL_REFERENCIADA ADD CONSTRAINT FK_NOTAFISCAL_REFERENCIADA_RID "
         "FOREIGN KEY (ID_NOTA_REF) REFERENCES NOTAFISCAL (ID)"});

    // 0 previews the DANFE with the fiscal integrator's form, 1 with the program's own.
    addColumn("CONFIGURACOES_GERAIS", "FORMA_VISUALIZAR_PREDANFE", "INTEGER", "0");
    addColumn("CFOP", "CFOP_CREDITO_ATIVO_IMOB", "CHAR(1)", "'N'");
    addColumn("CONFIGURACOES_GERAIS", "SUBTRAIR_CHEQUE_PRE", "CHAR(1)", "'N'");
    addColumn("CONFIGURACOES_GERAIS", "INSERIR_CHEQUE_NO_EXTRATO_AUTO", "CHAR(1)", "'N'");
}

void ReestruturarTransferenciaCentral()
{
    addColumn("CUPOMITEM", "NUM_ORCAMENTO", "INTEGER");
    addColumn("CUPOMFISCAL", "TRANSFERIU_CENTRAL", "CHAR(1)", "'S'");
    addColumn("FORMAPAGAMENTO", "LISTAR_VENDAS_EXTERNA", "CHAR(1)", "'N'");
}

void ReestruturarNFe()
{
    // Expedition of sales and their items; ICMS base, IPI, freight and insurance totals.
    addColumn("CUPOMFISCAL", "EXPEDICAO", "CHAR(2)", "'OK'");
    run("ALTER TABLE CUPOMFISCAL ADD DT_INICIO_EXP DATE, ADD HR_INICIO_EXP TIME, ADD DT_FIM_EXP "
        "DATE, ADD HR_FIM_EXP TIME, ADD ID_USER_EXP INTEGER");
    const bool itemsBeforeNFe =
        addColumnFirstTime("CUPOMITEM", "QTDE_EXPEDIDO", "INTEGER", "QUANTIDADE");
    addColumn("CUPOMFISCAL", "TAXA_ICMS", "DECIMAL(9,2)", "18");
    // Sales recorded without ICMS are taxed at 18 % on their ICMS base, once, when that base is
    // brought in; a later exempt sale keeps its zero.
    if (addColumnFirstTime("CUPOMFISCAL", "BASE_CALC_ICMS", "DECIMAL(18,2)", "TOTALLIQUIDO"))
        run("UPDATE CUPOMFISCAL SET TOTICMS = BASE_CALC_ICMS * 18 / 100 WHERE TOTICMS = 0");
    addColumn("CUPOMFISCAL", "TOTIPI", "DECIMAL(9,2)", "0");
    addColumn("CUPOMFISCAL", "TOTAL_FRETE", "DECIMAL(12,2)", "0");
    addColumn("CUPOMFISCAL", "TOTAL_SEGURO", "DECIMAL(12,2)", "0");

    // Units, countries of suppliers and customers, and reference rows for foreign trade.
    addColumn("UNIDADEMEDIDA", "UN_MED_ABREVIATURA", "VARCHAR(6)", "'UN'");
    addRequiredColumn("FORNECEDOR", "ID_PAIS", "INTEGER", "1");
    addRequiredColumn("CLIENTE", "ID_PAIS", "INTEGER", "1");
    run({"INSERT INTO PAIS (ID, CODIGO, NOME_EN, NOME_PTBR, SIGLA2, SIGLA3) VALUES (1, 1058, "
         "'Brazil', 'Brasil', 'BR', 'BR')",
         "INSERT INTO PAIS (ID, CODIGO, NOME_EN, NOME_PTBR, SIGLA2, SIGLA3) VALUES (2, 639, "
         "'Argentina', 'Argentina', ' ', ' ')",
         "INSERT INTO PAIS (ID, CODIGO, NOME_EN, NOME_PTBR, SIGLA2, SIGLA3) VALUES (3, 5860, "
         "'Paraguay', 'Paraguai', ' ', ' ')",
         "INSERT INTO PAIS (ID, CODIGO, NOME_EN, NOME_PTBR, SIGLA2, SIGLA3) VALUES (4, 1589, "
         "'Chile', 'Chile', ' ', ' ')",
         "INSERT INTO PAIS (ID, CODIGO, NOME_EN, NOME_PTBR, SIGLA2, SIGLA3) VALUES (5, 8451, "
         "'Uruguai', 'Uruguai', ' ', ' ')",
         // After the countries, so that the customers' country 1 exists when it is checked.
         "ALTER TABLE CLIENTE ADD CONSTRAINT FK_CLIENTE_PAIS FOREIGN KEY (ID_PAIS) REFERENCES PAIS "
         "(ID)",
         "INSERT INTO MUNICIPIO (ID, CD_FEDERAL, CD_ESTADUAL, CD_PREVIDENCIA, CD_ZONAFRANCA, NOME, "
         "UF, NOMEACENTUADO) VALUES (-1, 0, 0, 0, 0, 'EXTERIOR', 'EX', 'Exterior')",
         "INSERT INTO CFOP (ID, DESCRICAO, TIPO, DESCRICAOLONGA) VALUES ('7.102', 'Venda mercad. "
         "ext.', 'D', 'Venda mercadoria adquirida ou recebida de terceiros exterior')"});

    // Consignment transfers, manufacturer reference; the company's and the items' ICMS.
    addColumn("VENDEDORCONSIGNADO", "ID_CUPOM_TRANSF", "INTEGER");
    addColumn("PRODUTO", "BASE_REFFABRICANTE", "VARCHAR(30)");
    // No rate is preset for the company: under the Simples Nacional it is the credit rate of
    // its revenue band, which only the shop knows (a document that needs it says where to set it).
    addColumn("EMPRESA", "ALIQUOTA_ICMS", "DECIMAL(18,6)");
    run({"UPDATE EMPRESA SET ALIQUOTA_PIS = 1.65 WHERE ALIQUOTA_PIS IS NULL",
         "UPDATE EMPRESA SET ALIQUOTA_COFINS = 7.60 WHERE ALIQUOTA_COFINS IS NULL",
         "UPDATE CUPOMITEM SET ICMS = 18, VALOR_ICMS = BASE_ICMS * 18 / 100 WHERE ICMS IS NULL"});
    // Items recorded before the NF-e layout with no rate or the old 4 % get 18 %; only in the
    // run that brings that layout, so later items taxed at 0 or 4 % keep their tax.
    if (itemsBeforeNFe)
        run("UPDATE CUPOMITEM SET ICMS = 18, VALOR_ICMS = BASE_ICMS * 18 / 100 WHERE ICMS = 0 OR "
            "ICMS = 4");

    // NF-e numbering per company; ICMS base reductions; product lookups.
    addRequiredColumn("SEQUENCIAL_NFE", "ID_EMPRESA", "INTEGER", "1");
    run({"ALTER TABLE SEQUENCIAL_NFE ADD CONSTRAINT PK_SEQUENCIAL_NFE_EMPRESA PRIMARY KEY (ID)",
         "ALTER TABLE SEQUENCIAL_NFE ADD CONSTRAINT FK_SEQUENCIAL_NFE_EMPRESA FOREIGN KEY "
         "(ID_EMPRESA) REFERENCES EMPRESA (ID)",
         "CREATE INDEX IDX_SEQ_NFE_EMPRESA ON SEQUENCIAL_NFE (ID_EMPRESA)"});
    addColumn("PRODUTO", "RED_BASE_CALC_ICMS", "DECIMAL(18,6)", "0");
    addColumn("NOTAFISCAL_ITEM", "RED_BASE_CALC_ICMS", "DECIMAL(18,6)", "0");
    addColumn("NOTAFISCAL_ITEM", "VALOR_ISS", "DECIMAL(18,6)", "0");
    addColumn("CUPOMITEM", "RED_BASE_CALC_ICMS", "DECIMAL(18,6)", "0");
    run({"CREATE INDEX IDX_PRODUTO_CODBAR ON PRODUTO (CODBAR)",
         "CREATE INDEX IDX_PRODUTO_ATIVO ON PRODUTO (ATIVO)",
         "CREATE INDEX IDX_PRODUTO_SERVICO ON PRODUTO (SERVICO)"});

    // NFC-e payment means and card brands; a payment type without one is "Outros".
    run("CREATE TABLE NFCE_FORMAPAGTO (ID INTEGER NOT NULL, DESCRICAO VARCHAR(40) NOT NULL, "
        "CONSTRAINT PK_NFCE_FORMAPAGTO PRIMARY KEY (ID))");
    insertRows("NFCE_FORMAPAGTO", "DESCRICAO", kNfcePaymentForms, std::size(kNfcePaymentForms));
    addRequiredColumn("TIPOPAGAMENTO", "ID_NFCE_PAGTO", "INTEGER", "99");
    run("ALTER TABLE TIPOPAGAMENTO ADD CONSTRAINT FK_TIPOPAGAMENTO_NFCE_FORMPAGTO FOREIGN KEY "
        "(ID_NFCE_PAGTO) REFERENCES NFCE_FORMAPAGTO (ID)");
    run("CREATE TABLE NFCE_BANDEIRACARTAO (ID INTEGER NOT NULL, DESCRICAO VARCHAR(40) NOT NULL, "
        "CONSTRAINT PK_NFCE_BANDEIRACARTAO PRIMARY KEY (ID))");
    insertRows("NFCE_BANDEIRACARTAO", "DESCRICAO", kCardBrands, std::size(kCardBrands));
    addRequiredColumn("TIPOPAGAMENTO", "ID_NFCE_BANDEIRACARTAO", "INTEGER", "99");
    run("ALTER TABLE TIPOPAGAMENTO ADD CONSTRAINT FK_TIPOPAGAMENTO_NFCE_BANDEIRA FOREIGN KEY "
        "(ID_NFCE_BANDEIRACARTAO) REFERENCES NFCE_BANDEIRACARTAO (ID)");

    // The fiscal XML archive lives in its own database; older archives get the later columns.
    runOnArchive({"CREATE TABLE ARQUIVOSNFE (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, "
                  "ID_SUBEMPRESA INTEGER NOT NULL, DATANFE DATE, NUMNFE INTEGER, SERIE INTEGER, "
                  "PROTOCOLO VARCHAR(50), CodigoRetorno INTEGER, StatusInterno CHAR(1), "
                  "TipoNotaInterno CHAR(3), ID_NF_CUPOM INTEGER, ARQUIVO BLOB SUB_TYPE 0 SEGMENT "
                  "SIZE 8000, XML BLOB SUB_TYPE 0 SEGMENT SIZE 8000)",
                  "ALTER TABLE ARQUIVOSNFE ADD XML BLOB SUB_TYPE 0 SEGMENT SIZE 8000",
                  "ALTER TABLE ARQUIVOSNFE ADD PROTOCOLO VARCHAR(50)",
                  "ALTER TABLE ARQUIVOSNFE ADD CodigoRetorno INTEGER",
                  "ALTER TABLE ARQUIVOSNFE ADD StatusInterno CHAR(1)",
                  "ALTER TABLE ARQUIVOSNFE ADD TipoNotaInterno CHAR(3)",
                  "ALTER TABLE ARQUIVOSNFE ADD ID_NF_CUPOM INTEGER",
                  "CREATE INDEX IDX_NUMNFE ON ARQUIVOSNFE (NUMNFE)",
                  "CREATE INDEX IDX_ID_NF_CUPOM ON ARQUIVOSNFE (ID_NF_CUPOM)",
                  "CREATE INDEX IDX_ID_EMPRESA ON ARQUIVOSNFE (ID_EMPRESA)",
                  "CREATE INDEX IDX_ID_DATANFE ON ARQUIVOSNFE (DATANFE)",
                  "ALTER TABLE ARQUIVOSNFE ALTER PROTOCOLO TYPE VARCHAR(50)",
                  // The inserts name no key: the archive gives each row its own.
                  "CREATE SEQUENCE GEN_ARQUIVOSNFE_ID",
                  "CREATE TRIGGER TR_ARQUIVOSNFE_ID_BI FOR ARQUIVOSNFE ACTIVE BEFORE INSERT "
                  "POSITION 0 AS BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = "
                  "GEN_ID(GEN_ARQUIVOSNFE_ID, 1); END"});

    // Regions and states.
    run("CREATE TABLE UF_REGIAO (ID INTEGER NOT NULL, REGIAO_UF VARCHAR(50) NOT NULL, CONSTRAINT "
        "PK_UF_REGIAO PRIMARY KEY (ID))");
    insertRows("UF_REGIAO", "REGIAO_UF", kRegions, std::size(kRegions));
    run({"CREATE TABLE UF (ID INTEGER NOT NULL, ID_UF_REGIAO INTEGER NOT NULL, UF_ESTADO CHAR(2) "
         "NOT NULL, ESTADO VARCHAR(50) NOT NULL, CONSTRAINT PK_UF PRIMARY KEY (ID))",
         "CREATE INDEX IDX_UF_ESTADO ON UF (UF_ESTADO)"});
    for (const State &s : kStates)
        run(QStringLiteral("INSERT INTO UF (ID, ID_UF_REGIAO, ESTADO, UF_ESTADO) VALUES (%1, %2, "
                           "'%3', '%4')")
                .arg(s.id)
                .arg(s.regiao)
                .arg(QString::fromUtf8(s.estado), QLatin1String(s.uf)));
    run("ALTER TABLE UF ADD CONSTRAINT FK_UF_ESTADO_REGIAO FOREIGN KEY (ID_UF_REGIAO) REFERENCES "
        "UF_REGIAO (ID)");

    run("CREATE TABLE FISCO_IBPT (ID INTEGER NOT NULL, EX INTEGER NOT NULL, TABELA INTEGER NOT "
        "NULL, DESCRICAO BLOB SUB_TYPE 1, ALIQ_NACIONAL DECIMAL(18,2), ALIQ_IMPORTADO "
        "DECIMAL(18,2), DATA_ALT DATE, NACIONAL_FEDERAL DECIMAL(18,2), IMPORTADO_FEDERAL "
        "DECIMAL(18,2), ESTADUAL DECIMAL(18,2), MUNICIPAL DECIMAL(18,2), VERSAO VARCHAR(15), CHAVE "
        "VARCHAR(15), CONSTRAINT PK_FISCO_IBPT PRIMARY KEY (ID, EX, TABELA))");

    // The issuer configuration, one row per company, keyed by the company.
    run("CREATE TABLE NFE_CONFIGURACAO (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, "
        "CERTIFICADO_DIGITAL_SERIE VARCHAR(100), CERTIFICADO_DIGITAL_CAMINHO BLOB SUB_TYPE 1, "
        "CERTIFICADO_DIGITAL_SENHA VARCHAR(100), TIPO_EMISSAO INTEGER, FORMATO_IMPRESSAO_DANFE "
        "INTEGER, PROCESSO_EMISSAO INTEGER, VERSAO_PROCESSO_EMISSAO VARCHAR(20), CAMINHO_LOGOMARCA "
        "BLOB SUB_TYPE 1, SALVAR_XML CHAR(1), CAMINHO_SALVAR_XML BLOB SUB_TYPE 1, CAMINHO_SCHEMAS "
        "BLOB SUB_TYPE 1, CAMINHO_ARQUIVO_DANFE BLOB SUB_TYPE 1, CAMINHO_SALVAR_PDF BLOB SUB_TYPE "
        "1, WEBSERVICE_UF CHAR(2), WEBSERVICE_AMBIENTE INTEGER, WEBSERVICE_PROXY_HOST "
        "VARCHAR(100), WEBSERVICE_PROXY_PORTA INTEGER, WEBSERVICE_PROXY_USUARIO VARCHAR(100), "
        "WEBSERVICE_PROXY_SENHA VARCHAR(100), WEBSERVICE_VISUALIZAR CHAR(1), EMAIL_SERVIDOR_SMTP "
        "VARCHAR(100), EMAIL_PORTA INTEGER, EMAIL_USUARIO VARCHAR(100), EMAIL_SENHA VARCHAR(100), "
        "EMAIL_ASSUNTO VARCHAR(100), EMAIL_AUTENTICA_SSL CHAR(1), EMAIL_TEXTO BLOB SUB_TYPE 1, "
        "USAR_NFCE CHAR(1), USAR_NFE_DIRETO CHAR(1), INFO_COMPL_PADRAO BLOB SUB_TYPE 1)");
    // A company whose row exists makes its insert fail; one added since gets its row now.
    const QList<int> empresas = upgradeServices().empresas();
    for (int empresa : empresas)
        insertIssuerSettings(empresa);
    addColumn("NFE_CONFIGURACAO", "CODIGO_CSC_IDTOKEN", "VARCHAR(50)");
    run({"UPDATE NFE_CONFIGURACAO SET USAR_NFCE = 'N' WHERE USAR_NFCE IS NULL",
         "UPDATE NFE_CONFIGURACAO SET USAR_NFE_DIRETO = 'N' WHERE USAR_NFE_DIRETO IS NULL",
         "UPDATE EMPRESA SET CRT = '3' WHERE CRT IS NULL"});
    addColumn("EMPRESA", "CNAE", "VARCHAR(7)", "'4672900'");
    addColumn("EMPRESA", "NOME_PAIS", "VARCHAR(60)", "'BRASIL'");
    addColumn("EMPRESA", "CODIGO_PAIS", "INTEGER", "1058");
    run({"ALTER TABLE NFE_CONFIGURACAO ADD PRIMARY KEY (ID)",
         // The key to the company has no name of its own, so a repeated declaration would not
         // be refused; it is declared only while the table has none.
         "EXECUTE BLOCK AS BEGIN IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS RC JOIN "
         "RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME WHERE RC.RDB$RELATION_NAME "
         "= 'NFE_CONFIGURACAO' AND RC.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' AND S.RDB$FIELD_NAME = "
         "'ID_EMPRESA')) THEN EXECUTE STATEMENT 'ALTER TABLE NFE_CONFIGURACAO ADD FOREIGN KEY "
         "(ID_EMPRESA) REFERENCES EMPRESA (ID) ON DELETE NO ACTION ON UPDATE NO ACTION'; END",
         "CREATE INDEX FK_EMPRESA_NFE_CONFIG ON NFE_CONFIGURACAO (ID_EMPRESA)"});
    for (const Comment &c : kIssuerSettingsComments)
        run(QStringLiteral("COMMENT ON COLUMN NFE_CONFIGURACAO.%1 IS '%2'")
                .arg(QLatin1String(c.column), QString::fromUtf8(c.text)));
    run({"CREATE SEQUENCE GEN_NFE_CONFIGURACAO_ID",
         "CREATE TRIGGER tr_nfe_configuracao_bi FOR NFE_CONFIGURACAO ACTIVE BEFORE INSERT POSITION "
         "0 AS BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_NFE_CONFIGURACAO_ID, 1); END"});

    // NF-e data of sales: the documents' model, then the status of those sent as XML.
    addDocumentColumns("CUPOMFISCAL", "IDX_CHAVE_ACESSO_CUPOM", "IDX_NFE_SITUACAO_CUPOM",
                       "IDX_MODELO_NF_CUPOM", true);
    addColumn("CUPOMFISCAL", "OUTRAS_DESPESAS_ACESSORIAS", "DECIMAL(18,6)", "0");
    fixDocumentModel("CUPOMFISCAL");
    run("UPDATE CUPOMFISCAL SET NFE_SITUACAO = 'I' WHERE XMLNFEENVIADO = 'S' AND NFE_SITUACAO IS "
        "NULL");
    addColumn("CUPOMITEM", "BASE_ICMS_ST", "DECIMAL(18,6)");
    addColumn("CUPOMITEM", "MVA_IVA", "DECIMAL(18,2)", "0");
    addColumn("NOTAFISCAL_ITEM", "MVA_IVA", "DECIMAL(18,2)", "0");
    addColumn("NOTAFISCAL_ITEM", "BASE_ICMS_ST", "DECIMAL(18,6)");
    addDocumentColumns("NOTAFISCAL", "IDX_CHAVE_ACESSO_NOTAFISCAL", "IDX_NFE_SITUACAO_NOTAFISCAL",
                       "IDX_MODELO_NF_NOTAFISCAL", false);
    fixDocumentModel("NOTAFISCAL");

    // Every item and product has a CFOP; an item or product without one sells as 5.101.
    addRequiredColumn("CUPOMITEM", "ID_CFOP", "VARCHAR(8)", "'5.101'");
    run("ALTER TABLE CUPOMITEM ADD CONSTRAINT FK_CUPOMITEM_CFOP FOREIGN KEY (ID_CFOP) REFERENCES "
        "CFOP (ID)");
    addRequiredColumn("PRODUTO", "ID_CFOP", "VARCHAR(8)", "'5.101'");
    run({"ALTER TABLE PRODUTO ADD CONSTRAINT FK_PRODUTO_CFOP FOREIGN KEY (ID_CFOP) REFERENCES CFOP "
         "(ID)",
         "ALTER TABLE NOTAFISCAL_ITEM ALTER ID_CFOP SET NOT NULL"});
    addColumn("CUPOMFISCAL", "INDICADOR_FORMA_PAGAMENTO", "CHAR(1)", "'0'");
    run("CREATE INDEX IDX_IND_PAGAMENTO_NFE_CUPOM ON CUPOMFISCAL (INDICADOR_FORMA_PAGAMENTO)");
    addColumn("NFE_CONFIGURACAO", "CODIGO_CSC", "VARCHAR(50)");
}

void ReestruturarSAT()
{
    run({"CREATE TABLE ETIQUETA_EMPRESA (ID_EMPRESA INTEGER NOT NULL, LOGO_ETIQUETA BLOB SUB_TYPE "
         "0, DATA_ALT TIMESTAMP, CONSTRAINT PK_ETIQUETA_EMPRESA PRIMARY KEY (ID_EMPRESA))",

         "CREATE TABLE SAT (ID VARCHAR(7) NOT NULL, DESCRICAO VARCHAR(50) NOT NULL, STATUS "
         "CHAR(1), VERSAO_DADOS_ENT VARCHAR(4), CNPJ_SOFTWARE_HOUSE CHAR(18), ASSINATURA_AC "
         "VARCHAR(344), NUMERO_CAIXA INTEGER, CODIGO_ATIVACAO VARCHAR(50))",
         "ALTER TABLE SAT ADD CONSTRAINT PKSAT PRIMARY KEY (ID)",
         "CREATE SEQUENCE GEN_SAT_ID",
         // The generated number goes into the character key.
         "CREATE TRIGGER TR_SAT_ID_BI FOR SAT ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS BEGIN "
         "IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_SAT_ID, 1); END",
         "CREATE INDEX SAT_DESCRI ON CFOP (DESCRICAO)",

         "CREATE TABLE CAIXA_VALORES_ADIC (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, "
         "ID_CAIXA INTEGER NOT NULL, ID_TIPOPAGTO INTEGER NOT NULL, VALOR DECIMAL(18,2))",
         "ALTER TABLE CAIXA_VALORES_ADIC ADD CONSTRAINT PK_CAIXA_VALORES_ADIC PRIMARY KEY (ID, "
         "ID_EMPRESA)",
         "ALTER TABLE CAIXA_VALORES_ADIC ADD CONSTRAINT FK_CAIXA_VALORES_ADIC_CX FOREIGN KEY "
         "(ID_CAIXA, ID_EMPRESA) REFERENCES CAIXA (ID, ID_EMPRESA) ON DELETE CASCADE ON UPDATE "
         "CASCADE USING INDEX FK_CAIXA_VALORES_ADIC_1",
         "ALTER TABLE CAIXA_VALORES_ADIC ADD CONSTRAINT FK_CAIXA_VALORES_ADIC_TIPOPAGTO FOREIGN "
         "KEY (ID_TIPOPAGTO) REFERENCES TIPOPAGAMENTO (ID) USING INDEX FK_CAIXA_VALORES_ADIC_2",
         "CREATE SEQUENCE GEN_CAIXA_VALORES_ADIC_ID",
         "CREATE TRIGGER TR_CAIXA_VALORES_ADIC_ID_BI FOR CAIXA_VALORES_ADIC ACTIVE BEFORE INSERT "
         "OR UPDATE POSITION 0 AS BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = "
         "GEN_ID(GEN_CAIXA_VALORES_ADIC_ID, 1); END"});
    addColumn("TIPOPAGAMENTO", "INFORMAR_VALORES_PDV", "CHAR(1)", "'N'");
}

void closingNFeNumbers()
{
    // A number stored twice in a series (two workstations drew it at once) is one number used:
    // the later copies go, and a unique key keeps it from happening again. The key of a row
    // comes from the generator, kept above the keys given before. The descending index follows
    // the order of the numbers, so the last one is read without reading the series.
    run({"CREATE SEQUENCE GEN_SEQUENCIAL_NFE_ID",
         "CREATE TRIGGER TR_SEQUENCIAL_NFE_ID_BI FOR SEQUENCIAL_NFE ACTIVE BEFORE INSERT POSITION "
         "0 AS BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_SEQUENCIAL_NFE_ID, 1); END"});
    // The NF-e (55) and the NFC-e (65) are numbered each on its own sequence, as the authority
    // numbers them. The numbers drawn before came from one sequence for both: they keep model 0,
    // which counts as used by either, so that neither model is ever given one of them again
    // and each goes on after the last one drawn. A row written without its model (a workstation
    // of an earlier version) counts for both too.
    addRequiredColumn("SEQUENCIAL_NFE", "MODELO", "SMALLINT DEFAULT 0", "0");
    run({"ALTER TABLE SEQUENCIAL_NFE DROP CONSTRAINT UK_SEQUENCIAL_NFE_NUMERO",
         "DROP INDEX IDX_SEQ_NFE_ULTIMO",
         "DELETE FROM SEQUENCIAL_NFE S WHERE EXISTS (SELECT 1 FROM SEQUENCIAL_NFE D WHERE "
         "D.ID_EMPRESA = S.ID_EMPRESA AND D.MODELO = S.MODELO AND D.SERIE = S.SERIE AND "
         "D.NUM_NOTA = S.NUM_NOTA AND D.ID < S.ID)",
         "ALTER TABLE SEQUENCIAL_NFE ADD CONSTRAINT UK_SEQUENCIAL_NFE_MODELO UNIQUE (ID_EMPRESA, "
         "MODELO, SERIE, NUM_NOTA)",
         "CREATE DESCENDING INDEX IDX_SEQ_NFE_MODELO_ULTIMO ON SEQUENCIAL_NFE COMPUTED BY "
         "(ID_EMPRESA || '/' || MODELO || '/' || SERIE || '/' || LPAD(TRIM(NUM_NOTA), 9, '0'))"});
    keepGeneratorAboveKeys(QStringLiteral("GEN_SEQUENCIAL_NFE_ID"), QStringLiteral("SEQUENCIAL_NFE"));
}

void closingNFeNumericCode()
{
    // The random code of a document's access key, drawn once and kept, so that the document
    // sent again after a lost answer has the same key.
    addColumn("CUPOMFISCAL", "CODIGO_NUMERICO_NFE", "INTEGER");
    addColumn("NOTAFISCAL", "CODIGO_NUMERICO_NFE", "INTEGER");
}

void closingNotaOwnUse()
{
    // A contributor buying for its own use or consumption (or its fixed assets) is a final
    // consumer: the nota says so, since the registry cannot.
    addColumn("NOTAFISCAL", "USO_CONSUMO", "CHAR(1) DEFAULT 'N'", "'N'");
}

void closingNotaDuplicatas()
{
    // The instalments (duplicatas) of a supplier's NF-e as it came: its payables are due on
    // their dates, for their values and under their numbers.
    run({"CREATE TABLE NOTAFISCAL_DUPLICATA (ID_NOTAFISCAL INTEGER NOT NULL, "
         "SEQUENCIA INTEGER NOT NULL, NUMERO VARCHAR(60), VENCIMENTO DATE, "
         "VALOR DECIMAL(18,2) NOT NULL)",
         "ALTER TABLE NOTAFISCAL_DUPLICATA ADD CONSTRAINT PK_NOTAFISCAL_DUPLICATA PRIMARY KEY "
         "(ID_NOTAFISCAL, SEQUENCIA)",
         "ALTER TABLE NOTAFISCAL_DUPLICATA ADD CONSTRAINT FK_NOTAFISCAL_DUPLICATA_NOTA FOREIGN KEY "
         "(ID_NOTAFISCAL) REFERENCES NOTAFISCAL (ID) ON DELETE CASCADE"});
}

void closingNotaItemPricePlaces()
{
    // A nota's item keeps its unit price as typed, to the ten places the NF-e writes it with,
    // so that its product value is that very price times the quantity. No decimal of the
    // engine holds ten places beside the whole digits a price needs and still multiplies by a
    // quantity and a rate without overflowing: the price is kept as a floating number, which
    // holds every price of ten places a shop types.
    Upgrade::retypeFloat(QStringLiteral("NOTAFISCAL_ITEM"), QStringLiteral("VALOR_UNITARIO"));
    // The column was dropped and renamed behind the script's own statements.
    Upgrade::Catalogue::reset();
}
