/*
 * Writes the rows that tests start from by running SQL directly on the test connection. Rows point
 * to one another by fixed keys, so a product first gets the catalogue rows with key 1, and a sale
 * or invoice also gets seller 1, customer 1 and supplier 1. Two flags in the test object stop
 * these parents from being written again. Item and stock helpers create no parents: the product,
 * and the sale or invoice, must be there before them.
 */
#include "MainModuleFixture.h"

#include "data/ServerConnections.h"
#include "platform/data/SqlConnection.h"

void MainModuleTest::aCompany(int id)
{
    // A placeholder used twice takes the same value, so both names of company 2 become FILIAL 2.
    db().execute("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, UF) "
                 "values (:pa0, :pa1, :pa1, -1, 'SP')",
                 {id, QStringLiteral("FILIAL %1").arg(id)});
}

void MainModuleTest::ensureCatalogueParents()
{
    if (m_catalogue)
        return;
    m_catalogue = true;
    // The sector comes before the sub-sector that refers to it. An update or insert matches on the
    // primary key, so a row already stored under key 1 is overwritten instead of rejected.
    db().execute("update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (1, 'GERAL')");
    db().execute("update or insert into PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) "
                 "values (1, 1, 'GERAL')");
    db().execute("update or insert into PRODUTO_MARCA (ID, DESCRICAO) values (1, 'MARCA')");
    db().execute("update or insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) "
                 "values (1, '6109.10.00', 'CAMISETAS')");
    db().execute("update or insert into ICMS (ID, PORCICMS) values (1, 18)");
}

int MainModuleTest::aProduct(const QString &barcode, double prCusto)
{
    ensureCatalogueParents();
    // The key is drawn first because it is both bound below and returned; tests should use the
    // returned id and not assume a number.
    const int id = serverConnections().GenID("Produto");
    // The barcode doubles as the description. The first five 1s are the rows of
    // ensureCatalogueParents; the product type 1 is not written there.
    db().execute("insert into PRODUTO (ID, CODBAR, DESCRICAOECF, ID_PRODUTOSETOR, "
                 "ID_PRODUTOSUBSETOR, ID_NCM_SH, ID_PRODUTO_MARCA, ID_ICMS, ID_ESTACAO, "
                 "ID_TIPOPRODUTO, ID_CFOP, PRCUSTO) "
                 "values (:pa0, :pa1, :pa1, 1, 1, 1, 1, 1, 0, 1, '5.102', :pa2)",
                 {id, barcode, prCusto});
    return id;
}

void MainModuleTest::aStockRow(int product, int company, double estoque, double prCusto)
{
    // The values go in as company, then product, the reverse of the parameter order. Sector and
    // sub-sector 1 exist once aProduct has run.
    db().execute("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCUSTO, "
                 "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) values (:pa0, :pa1, :pa2, :pa3, 1, 1, "
                 "'S')",
                 {company, product, estoque, prCusto});
}

double MainModuleTest::stockOf(int product, int company)
{
    // Reads the table itself, so a test sees the stored quantity and not what a dataset holds.
    return scalar("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = :pa0 and ID_EMPRESA = :pa1",
                  {product, company})
        .toDouble();
}

void MainModuleTest::aSeller(int id, int company, const QString &nome)
{
    db().execute("insert into VENDEDOR (ID, ID_EMPRESA, NOME, COMISSAO) values (:pa0, :pa1, :pa2, 5)",
                 {id, company, nome});
}

void MainModuleTest::aCustomer(int id, int company, const QString &nome, int seller)
{
    // Runs for every customer, hence an update or insert. The seller, by contrast, is only
    // referred to and must be written by the caller.
    db().execute("update or insert into CLIENTETIPO (ID, DESCRICAO) values (1, 'VAREJO')");
    db().execute("insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, ID_MUNICIPIO, "
                 "ID_VENDEDOR, PF_PJ, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, "
                 "ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) "
                 "values (:pa0, :pa1, 1, :pa2, -1, :pa3, 'F', -1, -1, 0, 0, 0, 0, 1)",
                 {id, company, nome, seller});
}

void MainModuleTest::aSupplier(int id)
{
    db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, "
                 "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, ID_MUNICIPIO) "
                 "values (:pa0, 0, 'FORNECEDOR', 'FORNECEDOR LTDA', 'J', 0, 0, 0, 1, -1)",
                 {id});
}

void MainModuleTest::ensureCustomer(int id, int company)
{
    // A customer is identified by id and company together: customer 9 of company 1 does not
    // satisfy a request for customer 9 of company 2.
    if (id != 0
        && count(QStringLiteral("CLIENTE"),
                 QStringLiteral("ID = %1 and ID_EMPRESA = %2").arg(id).arg(company))
               == 0)
        aCustomer(id, company, QStringLiteral("CLIENTE %1").arg(id));
}

void MainModuleTest::ensureSupplier(int id)
{
    if (id != 0 && count(QStringLiteral("FORNECEDOR"), QStringLiteral("ID = %1").arg(id)) == 0)
        aSupplier(id);
}

void MainModuleTest::ensureSalesParents()
{
    if (m_sales)
        return;
    m_sales = true;
    ensureCatalogueParents();
    // Inserted without a check, so tests leave seller 1 of company 1 to this method. It precedes
    // the customer, whose default seller is 1.
    aSeller(1, 1, "VENDEDOR");
    if (count(QStringLiteral("CLIENTE"), QStringLiteral("ID = 1 and ID_EMPRESA = 1")) == 0)
        aCustomer(1, 1, "CONSUMIDOR");
    ensureSupplier(1);
}

void MainModuleTest::aSale(int id, const QDate &date, double totalBruto, double desconto,
                           double liquido)
{
    ensureSalesParents();
    // The net amount also fills the final and received values, with no change given. Nothing is
    // calculated here, so the caller passes amounts that agree, such as 10, 0 and 10.
    db().execute("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, "
                 "ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, TOTALBRUTO, "
                 "DESCONTO, ACRESCIMO, TOTALLIQUIDO, VALORFINAL, VALORRECEBIDO, TROCO, "
                 "ID_TRANSPORTADORA) values (:pa0, 1, 1, 17, 1, 1, '5.102', 0, 0, :pa1, "
                 "'10:00:00', :pa2, :pa3, 0, :pa4, :pa4, :pa4, 0, 0)",
                 {id, date, totalBruto, desconto, liquido});
}

void MainModuleTest::aSaleItem(int id, int sale, int product, double quantidade, double custo)
{
    db().execute("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
                 "PRECOCUSTO) values (:pa0, :pa1, 1, :pa2, '5.102', :pa3, :pa4)",
                 {id, sale, product, quantidade, custo});
}

void MainModuleTest::anInvoice(int id, const QString &tipoOperacao, const QDate &emissao,
                               double total, int numOrcamento)
{
    ensureSalesParents();
    // The issue date also serves as the entry date.
    db().execute("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, "
                 "ID_TRANSPORTADORA, ID_USUARIO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, "
                 "HORA_ENTRADA_SAIDA, TIPO_OPERACAO, VALOR_TOTAL_NOTA, NUM_ORCAMENTO) "
                 "values (:pa0, 1, 1, '1.102', 0, 0, :pa1, :pa1, '09:00:00', :pa2, :pa3, :pa4)",
                 {id, emissao, tipoOperacao, total, numOrcamento});
}

void MainModuleTest::anInvoiceItem(int id, int invoice, int product, double quantidade,
                                   double total)
{
    // The cost is fixed at 5, whatever the total.
    db().execute("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
                 "VALOR_TOTAL, PRECO_CUSTO) values (:pa0, :pa1, :pa2, '1.102', :pa3, :pa4, 5)",
                 {id, invoice, product, quantidade, total});
}
