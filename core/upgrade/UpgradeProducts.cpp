// Upgrade steps of products, stock and purchasing: VIP discount levels, prices and sectors per
// company, purchase-order collaborators and authorisation, cost sharing of entry invoices,
// product complements, observations and accompaniments, billing places, and the last entry
// date of every product.
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/WaitCursor.h"

#include <QSqlQuery>
#include <QSqlRecord>

using Upgrade::addColumn;
using Upgrade::addRequiredColumn;
using Upgrade::run;

namespace {


struct LastEntry
{
    int idEmpresa;
    int idProduto;
    QDate data;
};

} // namespace

void AtualizarDataUltimaEntrada()
{
    // A failure of this query is not caught: it ends the whole upgrade run.
    QList<LastEntry> rows;
    {
        WaitCursor wait(Qt::BusyCursor);
        QSqlQuery q = Upgrade::mainConnection()->query(QStringLiteral(
            " select nfi.id_produto, Max(nf.data_emissao)as Data, nf.id_empresa from  NOTAFISCAL "
            "nf inner join notafiscal_item nfi    on(nf.id = nfi.id_notafiscal)  Group by "
            "nfi.id_produto, nf.id_empresa  "));
        const QSqlRecord r = q.record();
        const int produto = r.indexOf(QStringLiteral("ID_PRODUTO"));
        const int data = r.indexOf(QStringLiteral("DATA"));
        const int empresa = r.indexOf(QStringLiteral("ID_EMPRESA"));
        if (produto < 0 || data < 0 || empresa < 0)
            throw Error(QStringLiteral("Campos da última entrada não encontrados"));
        while (q.next())
            rows << LastEntry{q.value(empresa).toInt(), q.value(produto).toInt(),
                              q.value(data).toDate()};
    }
    // In the server's order: for a product with invoices in several companies the company
    // written last decides the date.
    for (const LastEntry &e : rows)
        upgradeServices().aplicaDataUltimaEntradaEstoque(e.idEmpresa, e.idProduto, e.data);
}

void ReestruturarProdutoVip()
{
    // Defaults copied from another column touch only the rows that get a value: a row whose
    // source is NULL too would be rewritten on every run, and the table's triggers would
    // stamp a change that never happened.
    addColumn("PRODUTO", "DT_ULTIMA_ENTRADA", "DATE");
    run({"CREATE INDEX IDX_PRODUTO_DT_ULTENTR ON PRODUTO (DT_ULTIMA_ENTRADA)",
         "UPDATE PRODUTO SET DT_ULTIMA_ENTRADA = DTCADASTRO WHERE DT_ULTIMA_ENTRADA IS NULL "
         "AND DTCADASTRO IS NOT NULL"});

    // VIP discount levels; level 0 is where every customer starts.
    run({"CREATE SEQUENCE GEN_DESCONTO_VIP_ID",
         "CREATE TABLE DESCONTO_VIP (ID INTEGER NOT NULL, DESCRICAO VARCHAR(50), ATIVO CHAR(1), "
         "DATA_ALT DATE NOT NULL)",
         "ALTER TABLE DESCONTO_VIP ADD CONSTRAINT PK_DESCONTO_VIP PRIMARY KEY (ID)",
         "CREATE TRIGGER TR_DESCONTO_VIP_BI FOR DESCONTO_VIP ACTIVE BEFORE INSERT POSITION 0 AS "
         "BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_DESCONTO_VIP_ID, 1); END",
         "INSERT INTO DESCONTO_VIP (ID, DESCRICAO, ATIVO, DATA_ALT) "
         "VALUES (0, 'Sem Desconto VIP', 'S', CURRENT_DATE)"});
    addRequiredColumn("CLIENTE", "ID_DESCONTO_VIP", "INTEGER", "0");
    run({"ALTER TABLE CLIENTE ADD CONSTRAINT FK_CLIENTE_DESCONTO_VIP FOREIGN KEY (ID_DESCONTO_VIP) "
         "REFERENCES DESCONTO_VIP (ID)",
         "CREATE TABLE PRODUTO_DESCONTO_VIP (ID_PRODUTO INTEGER NOT NULL, ID_DESCONTO_VIP INTEGER "
         "NOT NULL, DATA_ALT TIMESTAMP, DESCONTO DECIMAL(18,2))",
         "ALTER TABLE PRODUTO_DESCONTO_VIP ADD CONSTRAINT PK_PRODUTO_DESCONTO_VIP PRIMARY KEY "
         "(ID_PRODUTO, ID_DESCONTO_VIP)",
         "ALTER TABLE PRODUTO_DESCONTO_VIP ADD CONSTRAINT FK_PRODUTO_DESCVIP_DID FOREIGN KEY "
         "(ID_DESCONTO_VIP) REFERENCES DESCONTO_VIP (ID)",
         "ALTER TABLE PRODUTO_DESCONTO_VIP ADD CONSTRAINT FK_PRODUTO_DESCVIP_PID FOREIGN KEY "
         "(ID_PRODUTO) REFERENCES PRODUTO (ID) ON DELETE CASCADE ON UPDATE CASCADE",
         "CREATE INDEX IDX_PRODDESC_DATA_ALT ON PRODUTO_DESCONTO_VIP (DATA_ALT)"});

    // Prices per company.
    for (const char *price : {"PRCOMPRA", "PRCUSTO", "PRVENDA", "PRVIAGEM"})
        addColumn("PRODUTOESTOQUE", price, "DECIMAL(18,6)");
    addColumn("CONFIGURACOES_GERAIS", "USAR_PRECO_PROD_EMPRESA", "CHAR(1)", "'N'");
    addColumn("TIPOPRODUTO", "ID_PLANO_CONTAS", "INTEGER", "0");
    addColumn("CONFIGURACOES_GERAIS", "SEPRAR_VENCTO_TPRODUTO", "CHAR(1)", "'N'");
    addColumn("LANCAMENTO_A_PAGAR", "ID_PLANO_CONTA", "INTEGER");
    run("UPDATE LANCAMENTO_A_PAGAR L SET ID_PLANO_CONTA = (SELECT F.ID_PLANO_CONTA FROM FORNECEDOR "
        "F WHERE F.ID = L.ID_FORNECEDOR) WHERE L.ID_PLANO_CONTA IS NULL AND EXISTS (SELECT 1 FROM "
        "FORNECEDOR F WHERE F.ID = L.ID_FORNECEDOR AND F.ID_PLANO_CONTA IS NOT NULL)");

    // The key trigger's first form; the products step replaces it with the full one.
    run("CREATE TRIGGER TR_PRODUTO_ID_BI FOR PRODUTO ACTIVE BEFORE INSERT POSITION 0 AS "
        "BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_PRODUTO_ID, 1); END");

    // Sector, sub-sector and activity per company start as the product's own.
    for (const char *c : {"ID_PRODUTOSETOR", "ID_PRODUTOSUBSETOR", "ATIVO"}) {
        const QLatin1String column(c);
        addColumn("PRODUTOESTOQUE", c, column == QLatin1String("ATIVO") ? "CHAR(1)" : "INTEGER");
        run(QStringLiteral("UPDATE PRODUTOESTOQUE E SET %1 = (SELECT P.%1 FROM PRODUTO P "
                           "WHERE P.ID = E.ID_PRODUTO) WHERE E.%1 IS NULL AND EXISTS (SELECT 1 "
                           "FROM PRODUTO P WHERE P.ID = E.ID_PRODUTO AND P.%1 IS NOT NULL)")
                .arg(column));
    }
    run({"ALTER TABLE PRODUTOESTOQUE ADD CONSTRAINT FK_PRODUTOESTOQUE_SETOR FOREIGN KEY "
         "(ID_PRODUTOSETOR) REFERENCES PRODUTOSETOR (IDSETOR)",
         "ALTER TABLE PRODUTO ALTER DESCRICAOLONGA TYPE VARCHAR(2000)"});
}

void ReestruturarPedidoCompra()
{
    addColumn("PEDIDO_COMPRA_ITEM", "IND_AUTORIZACAO", "CHAR(1)", "'S'");

    // The people who place purchase orders.
    run({"CREATE SEQUENCE GEN_COLABORADORES_ID",
         "CREATE TABLE COLABORADORES (ID INTEGER NOT NULL, NOME VARCHAR(100), ATIVO CHAR(1))",
         "ALTER TABLE COLABORADORES ADD CONSTRAINT PK_COLABORADORES PRIMARY KEY (ID)",
         "CREATE TRIGGER TR_COLABORADORES_ID_BI FOR COLABORADORES ACTIVE BEFORE INSERT POSITION 0 "
         "AS BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_COLABORADORES_ID, 1); END",
         "INSERT INTO COLABORADORES (ID, NOME, ATIVO) VALUES (0, 'Colaborador Padrão', 'S')"});

    addColumn("PEDIDO_COMPRA", "ID_COLABORADOR", "INTEGER", "0");
    run("ALTER TABLE PEDIDO_COMPRA ADD CONSTRAINT FK_PEDIDO_COMPRA_COLABORADORES FOREIGN KEY "
        "(ID_COLABORADOR) REFERENCES COLABORADORES (ID)");
    addColumn("PEDIDO_COMPRA", "STATUS_AUTORIZACAO", "CHAR(1)", "'A'");
    addRequiredColumn("PEDIDO_COMPRA", "ID_USUARIO_AUTORIZACAO", "INTEGER", "0");
    addColumn("PEDIDO_COMPRA", "DATA_AUTORIZACAO", "TIMESTAMP", "CURRENT_TIMESTAMP");

    addColumn("CONFIGURACOES_GERAIS", "PERMITE_EDITAR_PRECO_PEDIDO", "CHAR(1)", "'N'");
    addColumn("CONFIGURACOES_GERAIS", "PR_COMPRA_NO_PEDIDO", "CHAR(1)", "'N'");
}

void ReestruturarDescontoVip()
{
    addColumn("DESCONTO_VIP", "DESCONTO_POR_PRODUTO", "CHAR(1)", "'S'");
    addColumn("DESCONTO_VIP", "DESCONTO", "DECIMAL(12,8)", "0");
}

void ReestruturarProduto()
{
    // The cost of a product as shared out from an entry invoice.
    run({"CREATE SEQUENCE GEN_PRODUTO_RATEIO_CUSTO_ID",
         "CREATE TABLE PRODUTO_RATEIO_CUSTO (ID INTEGER NOT NULL, ID_NOTAFISCAL INTEGER NOT NULL, "
         "ID_PRODUTO INTEGER NOT NULL, NUMERO VARCHAR(9), SERIE CHAR(3), DT_EMISSAO DATE, "
         "VL_UNITARIO DECIMAL(18,6), VL_DESPESAS DECIMAL(18,6), VL_IPI DECIMAL(18,6), "
         "VL_ICMS DECIMAL(18,6), VL_FFRETE DECIMAL(18,6), VL_CUSTO DECIMAL(18,6), "
         "VL_ICMS_ST DECIMAL(18,6))"});
    addColumn("PRODUTO_RATEIO_CUSTO", "VL_DESCGLOBAL", "DECIMAL(18,6)");
    addColumn("PRODUTO_RATEIO_CUSTO", "VL_DESCITEM", "DECIMAL(18,6)");
    run({"ALTER TABLE PRODUTO_RATEIO_CUSTO ADD CONSTRAINT PK_PRODUTO_RATEIO_CUSTO PRIMARY KEY (ID)",
         "ALTER TABLE PRODUTO_RATEIO_CUSTO ADD CONSTRAINT FK_PRODUTO_RC_NF FOREIGN KEY "
         "(ID_NOTAFISCAL) REFERENCES NOTAFISCAL (ID)",
         "ALTER TABLE PRODUTO_RATEIO_CUSTO ADD CONSTRAINT FK_PRODUTO_RC_PRODUTO FOREIGN KEY "
         "(ID_PRODUTO) REFERENCES PRODUTO (ID)",
         "CREATE INDEX IDX_PRODUTO_RATEIO_CUSTO ON PRODUTO_RATEIO_CUSTO (NUMERO, SERIE)",
         "CREATE TRIGGER TR_PRODUTO_RATEIO_CUSTO_ID_BI FOR PRODUTO_RATEIO_CUSTO ACTIVE BEFORE "
         "INSERT POSITION 0 AS BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = "
         "GEN_ID(GEN_PRODUTO_RATEIO_CUSTO_ID, 1); END"});

    // The keys of the product.
    run({"ALTER TABLE PRODUTO ADD CONSTRAINT PKPRODUTO PRIMARY KEY (ID)",
         "ALTER TABLE PRODUTO ADD CONSTRAINT FK_PRODUTO_ICMS FOREIGN KEY (ID_ICMS) "
         "REFERENCES ICMS (ID)",
         "ALTER TABLE PRODUTO ADD CONSTRAINT FK_PRODUTO_MARCA FOREIGN KEY (ID_PRODUTO_MARCA) "
         "REFERENCES PRODUTO_MARCA (ID)",
         "ALTER TABLE PRODUTO ADD CONSTRAINT FK_PRODUTO_NCM_SH FOREIGN KEY (ID_NCM_SH) "
         "REFERENCES PRODUTO_NCM_SH (ID)",
         "ALTER TABLE PRODUTO ADD CONSTRAINT FK_PRODUTO_SETOR FOREIGN KEY (ID_PRODUTOSETOR) "
         "REFERENCES PRODUTOSETOR (IDSETOR)",
         "ALTER TABLE PRODUTO ADD CONSTRAINT FK_PRODUTO_UNIDADE FOREIGN KEY (ID_UNIDADEMEDIDA) "
         "REFERENCES UNIDADEMEDIDA (ID)"});
    for (const char *c : {"ATIVO", "CODBAR", "DESCRICAOECF", "DESCRICAOLONGA", "REFFABRICANTE",
                          "SERVICO"})
        run(QStringLiteral("CREATE INDEX IDX_PRODUTO_%1 ON PRODUTO (%1)").arg(QLatin1String(c)));

    // Made again on every run: a product inserted without key takes the next one and today as
    // its registration and last entry date; every change stamps DATA_ALT.
    run({"DROP TRIGGER TR_PRODUTO_ID_BI",
         "CREATE TRIGGER TR_PRODUTO_ID_BI FOR PRODUTO ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS "
         "BEGIN "
         "IF (NEW.ID IS NULL) THEN BEGIN "
         "NEW.ID = GEN_ID(GEN_PRODUTO_ID, 1); "
         "NEW.DTCADASTRO = CURRENT_DATE; "
         "NEW.DT_ULTIMA_ENTRADA = CURRENT_DATE; "
         "END "
         "NEW.DATA_ALT = CURRENT_TIMESTAMP; "
         "END"});

    run({"ALTER TABLE PRODUTO ADD DESCONTO_COMERCIAL DECIMAL(12,2), ADD "
         "VALOR_DESC_COMERCIAL_AVISTA DECIMAL(18,2), ADD VALOR_DESC_COMERCIAL_APRAZO DECIMAL(18,2)",
         "UPDATE PRODUTO SET DESCONTO_COMERCIAL = 0, VALOR_DESC_COMERCIAL_AVISTA = 0, "
         "VALOR_DESC_COMERCIAL_APRAZO = 0 WHERE DESCONTO_COMERCIAL IS NULL"});
    addColumn("PRODUTO", "CONSUMO_MEDIO", "DECIMAL(18,6)", "0");

    // Complements and observations offered for a product type.
    run({"CREATE SEQUENCE GEN_PRODUTO_COMPLEMENTO_ID",
         "CREATE SEQUENCE GEN_PRODUTO_OBSERVACAO_ID",
         "CREATE TABLE PRODUTO_COMPLEMENTO (ID INTEGER NOT NULL, DESCRICAO VARCHAR(50), "
         "VALOR DECIMAL(7,2))",
         "ALTER TABLE PRODUTO_COMPLEMENTO ADD CONSTRAINT PKPRODUTO_COMPLEMENTO PRIMARY KEY (ID)",
         "CREATE TRIGGER TR_PRODUTO_COMPLEMENTO_ID_BI FOR PRODUTO_COMPLEMENTO ACTIVE BEFORE INSERT "
         "OR UPDATE POSITION 0 AS BEGIN IF (NEW.ID IS NULL) THEN "
         "NEW.ID = GEN_ID(GEN_PRODUTO_COMPLEMENTO_ID, 1); END",
         "CREATE TABLE PRODUTO_OBSERVACAO (ID INTEGER NOT NULL, DESCRICAO VARCHAR(50))",
         "ALTER TABLE PRODUTO_OBSERVACAO ADD CONSTRAINT PKPRODUTO_OBSERVACAO PRIMARY KEY (ID)",
         "CREATE TRIGGER TR_PRODUTO_OBSERVACAO_ID_BI FOR PRODUTO_OBSERVACAO ACTIVE BEFORE INSERT "
         "OR UPDATE POSITION 0 AS BEGIN IF (NEW.ID IS NULL) THEN "
         "NEW.ID = GEN_ID(GEN_PRODUTO_OBSERVACAO_ID, 1); END",
         "CREATE TABLE TIPOPRODUTO_COMPLEMENTO (ID_TIPO INTEGER NOT NULL, "
         "ID_COMPLEMENTO INTEGER NOT NULL)",
         "ALTER TABLE TIPOPRODUTO_COMPLEMENTO ADD CONSTRAINT PK_TIPOPRODUTO_COMPLEMENTO PRIMARY "
         "KEY (ID_TIPO, ID_COMPLEMENTO)",
         "ALTER TABLE TIPOPRODUTO_COMPLEMENTO ADD CONSTRAINT FK_TIPOPRODUTO_COMPLEMENTO_TID "
         "FOREIGN KEY (ID_TIPO) REFERENCES TIPOPRODUTO (ID)",
         "ALTER TABLE TIPOPRODUTO_COMPLEMENTO ADD CONSTRAINT FK_TIPOPRODUTO_COMPLEMENTO_CID "
         "FOREIGN KEY (ID_COMPLEMENTO) REFERENCES PRODUTO_COMPLEMENTO (ID)",
         "CREATE TABLE TIPOPRODUTO_OBSERVACAO (ID_TIPO INTEGER NOT NULL, "
         "ID_OBSERVACAO INTEGER NOT NULL)",
         "ALTER TABLE TIPOPRODUTO_OBSERVACAO ADD CONSTRAINT PK_TIPOPRODUTO_OBSERVACAO PRIMARY KEY "
         "(ID_TIPO, ID_OBSERVACAO)",
         "ALTER TABLE TIPOPRODUTO_OBSERVACAO ADD CONSTRAINT FK_TIPOPRODUTO_OBSERVACAO_TID FOREIGN "
         "KEY (ID_TIPO) REFERENCES TIPOPRODUTO (ID)",
         "ALTER TABLE TIPOPRODUTO_OBSERVACAO ADD CONSTRAINT FK_TIPOPRODUTO_OBSERVACAO_OID FOREIGN "
         "KEY (ID_OBSERVACAO) REFERENCES PRODUTO_OBSERVACAO (ID)"});

    for (const char *table : {"PRODUTOSETOR", "PRODUTOSUBSETOR", "PRODUTO_FORNECEDOR",
                              "PRODUTO_RELACIONADO"})
        addColumn(table, "DATA_ALT", "TIMESTAMP", "CURRENT_DATE");
    run("ALTER TABLE CUPOMFISCAL ADD PDV_CANCELADO CHAR(1), ADD ID_PDV INTEGER");
    addColumn("PRODUTO", "PRVIAGEM", "DECIMAL(18,6)", "0");
    addColumn("PRODUTO", "PERC_PERCA", "DECIMAL(18,6)", "0");
    addColumn("PRODUTOSETOR", "ORDEM", "INTEGER", "0");
    addColumn("PRODUTOSETOR", "ITEM_UNICO_GRUPO_VENDA", "CHAR(1)", "'N'");
    addColumn("PRODUTOSETOR", "MOSTRAR_PDV", "CHAR(1)", "'S'");
    run({"ALTER TABLE TIPOPRODUTO ADD DATA_ALT TIMESTAMP, ADD MOSTRAR_NO_PDV CHAR(1)",
         "UPDATE TIPOPRODUTO SET DATA_ALT = CURRENT_TIMESTAMP WHERE DATA_ALT IS NULL",
         "UPDATE TIPOPRODUTO SET MOSTRAR_NO_PDV = 'S' WHERE MOSTRAR_NO_PDV IS NULL"});

    // How many accompaniments a product takes, and which products may accompany it.
    run({"CREATE TABLE PRODUTO_ACOMPAN (ID_PRODUTO INTEGER NOT NULL, QTDE_ACOMPAN INTEGER, "
         "DATA_ALT TIMESTAMP)",
         "ALTER TABLE PRODUTO_ACOMPAN ADD CONSTRAINT PK_PRODUTO_ACOMPAN PRIMARY KEY (ID_PRODUTO)",
         "ALTER TABLE PRODUTO_ACOMPAN ADD CONSTRAINT FK_PRODUTO_ACOMPAN_PID FOREIGN KEY "
         "(ID_PRODUTO) REFERENCES PRODUTO (ID) ON DELETE CASCADE ON UPDATE CASCADE",
         "CREATE TABLE PRODUTO_ACOMPAN_ITEM (ID_PRODUTO INTEGER NOT NULL, ID_ACOMPAN INTEGER NOT "
         "NULL, PR_VENDA DECIMAL(18,6), DATA_ALT TIMESTAMP)",
         "ALTER TABLE PRODUTO_ACOMPAN_ITEM ADD CONSTRAINT PK_PRODUTO_ACOMPAN_ITEM PRIMARY KEY "
         "(ID_PRODUTO, ID_ACOMPAN)",
         "ALTER TABLE PRODUTO_ACOMPAN_ITEM ADD CONSTRAINT FK_PRODUTO_ACOMPAN_ITEM_AID FOREIGN KEY "
         "(ID_ACOMPAN) REFERENCES PRODUTO (ID) ON DELETE CASCADE ON UPDATE CASCADE",
         "ALTER TABLE PRODUTO_ACOMPAN_ITEM ADD CONSTRAINT FK_PRODUTO_ACOMPAN_ITEM_PID FOREIGN KEY "
         "(ID_PRODUTO) REFERENCES PRODUTO (ID) ON DELETE CASCADE ON UPDATE CASCADE"});

    // A unit always multiplies by something: 0 is repaired on every run.
    run({"UPDATE UNIDADEMEDIDA SET MULTIPLICADOR = 1 WHERE MULTIPLICADOR IS NULL",
         "UPDATE UNIDADEMEDIDA SET MULTIPLICADOR = 1 WHERE MULTIPLICADOR = 0"});
    addColumn("SAT", "NUMERO_SERIE", "VARCHAR(12)");
    addColumn("PRODUTO_RELACIONADO", "ITEM_VIAGEM", "CHAR(1)", "'N'");
}

void closingPurchaseUnitsAndProducts()
{
    run("ALTER TABLE PEDIDO_COMPRA DROP INDICADOR_FORMA_PAGAMENTO");
    addColumn("PEDIDO_COMPRA", "FORMA_PAGAMENTO", "CHAR(1)", "'0'");
    addColumn("UNIDADEMEDIDA", "MULTIPLICADOR", "DECIMAL(18,2)", "1");
    // The unit a product is bought in starts as the unit it is sold in.
    addColumn("PRODUTO", "ID_UNIDADE_MEDIDA_ENTRADA", "INTEGER");
    run("UPDATE PRODUTO SET ID_UNIDADE_MEDIDA_ENTRADA = ID_UNIDADEMEDIDA "
        "WHERE ID_UNIDADE_MEDIDA_ENTRADA IS NULL AND ID_UNIDADEMEDIDA IS NOT NULL");
}

void closingPurchaseItemBalance()
{
    addColumn("PEDIDO_COMPRA_ITEM", "SALDO_RECEBER", "NUMERIC(12,2)",
              "QUANTIDADE - QUANTIDADE_ENTREGUE");
}

// What of each purchase-order line the entry notas already took, apart from what was delivered:
// a delivered quantity typed lower and then higher again must not send the same goods twice.
// Lines of orders exported before count what they had delivered as exported.
void closingPurchaseItemExported()
{
    addColumn("PEDIDO_COMPRA_ITEM", "QUANTIDADE_EXPORTADA", "DECIMAL(15,2)",
              "CASE WHEN EXISTS (SELECT 1 FROM PEDIDO_COMPRA P WHERE "
              "P.ID = PEDIDO_COMPRA_ITEM.ID_PEDIDO_COMPRA AND P.ID_NOTAFISCAL_EXPORTADO > 0) "
              "THEN COALESCE(QUANTIDADE_ENTREGUE, 0) ELSE 0 END");
}

void closingProductMarkupAndSectors()
{
    addColumn("PRODUTO", "MARK_UP", "DECIMAL(18,2)");
    // Products of sector 1 left in sub-sector 0 move to its sub-sector 1 (on every run).
    run("UPDATE PRODUTO SET ID_PRODUTOSUBSETOR = 1 WHERE ID_PRODUTOSETOR = 1 "
        "AND ID_PRODUTOSUBSETOR = 0");
    addColumn("PEDIDO_COMPRA", "DESCR_FORMA_PAGTO", "VARCHAR(200)");
}

void closingProductVip()
{
    addColumn("PRODUTO", "DESCONTO_VIP", "DECIMAL(18,2)", "0");
}

void closingBillingPlaces()
{
    run({"CREATE SEQUENCE GEN_PRACA_FATURAMENTO_ID",
         "CREATE TABLE PRACA_FATURAMENTO (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, "
         "LOCAL_EMPRESA VARCHAR(50) NOT NULL, ENDERECO VARCHAR(50), ENDERECONUM INTEGER, "
         "COMPLEMENTO VARCHAR(30), BAIRRO VARCHAR(30), ID_MUNICIPIO INTEGER NOT NULL, "
         "CEP VARCHAR(10), UF CHAR(2), TELEFONE VARCHAR(18), CELULAR VARCHAR(18), "
         "CONTATOS VARCHAR(50) CHARACTER SET WIN1252)",
         "ALTER TABLE PRACA_FATURAMENTO ADD CONSTRAINT PK_PRACA_FATURAMENTO PRIMARY KEY (ID)",
         "ALTER TABLE PRACA_FATURAMENTO ADD CONSTRAINT FK_PRACA_FATURA_EMPRESA FOREIGN KEY "
         "(ID_EMPRESA) REFERENCES EMPRESA (ID) ON UPDATE CASCADE",
         "ALTER TABLE PRACA_FATURAMENTO ADD CONSTRAINT FK_PRACA_FATURA_MUNICIP FOREIGN KEY "
         "(ID_MUNICIPIO) REFERENCES MUNICIPIO (ID) ON UPDATE CASCADE",
         "CREATE TRIGGER TR_PRACA_FATURAMENTO_ID_BI FOR PRACA_FATURAMENTO ACTIVE BEFORE INSERT "
         "POSITION 0 AS BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_PRACA_FATURAMENTO_ID, "
         "1); END"});
}

void closingProductSupplierIndex()
{
    // The product row with its supplier (the sale line, the purchase screens) reaches the
    // supplier links by product: without this index every link is read for each product.
    run("CREATE INDEX IDX_PRODUTO_FORNECEDOR_PRODUTO ON PRODUTO_FORNECEDOR (ID_PRODUTO)");
}

void closingProductSearchIndexes()
{
    // The registry's searches reach a product by what is typed, in any case: its barcode, its
    // descriptions and its maker's reference through an index of their upper case (an equality
    // or a start typed with letters compares the upper case); its price in the company by an
    // index of the price, which also hands over a list ordered by price a packet at a time.
    run({"CREATE INDEX IDX_PRODUTO_CODBAR_UPPER ON PRODUTO COMPUTED BY (UPPER(CODBAR))",
         "CREATE INDEX IDX_PRODUTO_DESCRLONGA_UPPER ON PRODUTO COMPUTED BY (UPPER(DESCRICAOLONGA))",
         "CREATE INDEX IDX_PRODUTO_DESCRECF_UPPER ON PRODUTO COMPUTED BY (UPPER(DESCRICAOECF))",
         "CREATE INDEX IDX_PRODUTO_REFFABR_UPPER ON PRODUTO COMPUTED BY (UPPER(REFFABRICANTE))",
         "CREATE INDEX IDX_PRODUTOESTOQUE_PRVENDA ON PRODUTOESTOQUE (PRVENDA)"});
    // A brand's products are read from the brand found through its upper-case name, in that
    // index's order: none is sorted before the first ones show.
    run("CREATE INDEX IDX_PRODUTO_MARCA_DESCR_UPPER ON PRODUTO_MARCA COMPUTED BY "
        "(UPPER(DESCRICAO))");
    // The brands' and the stock addresses' lists, ordered by their names, hand their first rows
    // over from these indexes, none sorted before they show.
    run({"CREATE INDEX IDX_PRODUTO_MARCA_DESCRICAO ON PRODUTO_MARCA (DESCRICAO)",
         "CREATE INDEX IDX_ENDERECO_ESTOQUE_ENDERECO ON ENDERECO_ESTOQUE (ENDERECO)"});
}
