/*
 * Writes rows straight into the test database with parameterised SQL, so a test can set up just
 * the payments, debts and cheques it needs, and reads back the audit texts left afterwards.
 * Callers choose the row ids, and dates not taken as arguments are fixed in March and April 2024,
 * which keeps results repeatable. Receivables, payables and cheques first ensure the customer or
 * supplier they name; the payment helpers insert only their own row. Auditing has to be switched
 * on before the action whose log rows a test wants to read.
 */
#include "ModuleRowsFixture.h"

#include "data/ClientSession.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"

#include <QSqlQuery>

void ModuleRowsTest::auditOn()
{
    db().execute("update or insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, SALVAR_LOG) "
                 "values (1, 1, 'S') matching (ID)");
    // Closing the dataset drops settings it may have loaded before the update, which would still
    // hold the old SALVAR_LOG.
    clientSession().cdsConfiguracoesGerais->close();
}

QStringList ModuleRowsTest::auditTexts(const QString &caption, const QString &acao)
{
    QStringList out;
    // Ordering by ID makes the list comparable entry by entry; with no matching row it comes back
    // empty.
    QSqlQuery q = db().query(
        "select CAMPOS from LOG where TABELA = :pa0 and ACAO = :pa1 order by ID", {caption, acao});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

void ModuleRowsTest::aPaymentType(int id, const QString &descricao, const QString &somarCaixa,
                                  const QString &gerarCobranca)
{
    db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, GERAR_COBRANCA, "
                 "ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO) values (:pa0, :pa1, :pa2, :pa3, 1, 0)",
                 {id, descricao, somarCaixa, gerarCobranca});
}

void ModuleRowsTest::aReceivable(int id, int empresa, int numNota, const QString &tipo,
                                 double valor, const QDate &vencimento, int parcela)
{
    ensureCustomer(1, empresa);
    // The values follow the placeholders, not the parameter order: tipo is bound before numNota.
    // PARCELA_DE is fixed at 3, so the default parcela is 1 of 3, and id 7 gets the document
    // number DOC-7.
    db().execute(
        "insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, "
        "ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, "
        "DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO) values (:pa0, :pa1, 1, 1, 0, 0, "
        ":pa2, :pa3, :pa4, 3, '2024-03-01', :pa5, :pa6, :pa7)",
        {id, empresa, tipo, numNota, parcela, vencimento, valor, QStringLiteral("DOC-%1").arg(id)});
}

void ModuleRowsTest::aPayable(int id, int empresa, const QString &numNota, const QString &serie,
                              int fornecedor, double valor)
{
    ensureSupplier(fornecedor);
    // Each payable is a single instalment, 1 of 1, and all share the document number NF, so tell
    // them apart by id, note, series or supplier.
    db().execute(
        "insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, "
        "ID_CHEQUE_INT, ID_USUARIO, TIPO_LANCAMENTO, PARCELA, PARCELA_DE, DT_EMISSAO, "
        "DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, ID_FORNECEDOR, NUM_NOTA, SERIE_NOTA) "
        "values (:pa0, :pa1, 1, 0, 0, 0, 'N', 1, 1, '2024-03-01', '2024-04-01', :pa2, "
        "'NF', :pa3, :pa4, :pa5)",
        {id, empresa, valor, fornecedor, numNota, serie});
}

void ModuleRowsTest::aCustomerCheque(int id, int empresa, int numNota, int numOs, double valor,
                                     int banco)
{
    ensureCustomer(1, empresa);
    // A numNota or numOs of 0 is stored as null, meaning no such origin. The cheque number derives
    // from the id: id 5 gives 1005.
    db().execute("insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, "
                 "NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, PF_PJ, ID_VENDEDOR, NUM_NOTA, NUM_OS, "
                 "CORRENTISTA, CPF) values (:pa0, :pa1, :pa2, 1, 0, :pa3, '2024-03-01', "
                 "'2024-04-01', :pa4, 'F', 1, :pa5, :pa6, 'JOSE', '12345678909')",
                 {id, empresa, banco, 1000 + id, valor, numNota ? QVariant(numNota) : QVariant(),
                  numOs ? QVariant(numOs) : QVariant()});
}

void ModuleRowsTest::aBank(int id, int codigo, const QString &nome)
{
    // Without a matching clause Firebird matches on the primary key, so repeating an id rewrites
    // that bank instead of failing.
    db().execute("update or insert into BANCO (ID, CODIGO, NOME) values (:pa0, :pa1, :pa2)",
                 {id, codigo, nome});
}

void ModuleRowsTest::aSalePayment(int id, int sale, int tipo, double valor, int empresa)
{
    db().execute(
        "insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) "
        "values (:pa0, :pa1, :pa2, :pa3, :pa4, '2024-03-01')",
        {id, sale, empresa, tipo, valor});
}

void ModuleRowsTest::aServiceOrderPayment(int id, int os, int tipo, double valor)
{
    // The company is fixed at 1 here, whereas aSalePayment lets the caller choose it.
    db().execute("insert into OSPAGAMENTO (ID, IDOS, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) "
                 "values (:pa0, :pa1, 1, :pa2, :pa3, '2024-03-01')",
                 {id, os, tipo, valor});
}

void ModuleRowsTest::aQuotePayment(int id, int quote, int tipo, double valor)
{
    db().execute(
        "insert into ORCAMENTO_PAGAMENTO (ID, ID_ORCAMENTO, ID_TIPOPAGAMENTO, VALOR, DATA) "
        "values (:pa0, :pa1, :pa2, :pa3, '2024-03-01')",
        {id, quote, tipo, valor});
}
