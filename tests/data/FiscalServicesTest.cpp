/*
 * Plants rows through fixture helpers and plain SQL, calls the invoicing data module, then checks
 * the returned value, the stored rows and the user messages it collected. The cases cover number
 * checks, the NF-e file archive, correction letters, the IBPT tax burden and cost breakdown rows.
 * Two databases take part: db() holds the documents, while archived files go through the
 * ConexaoDBNFe connection. A failing statement shows up as a false result plus an "Erro SQL"
 * message, so an empty message list also proves that the queries ran.
 */
#include "MainModuleFixture.h"

#include "core/Mensagem.h"
#include "data/ServerConnections.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "platform/data/SqlConnection.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class FiscalServices : public MainModuleTest
{
protected:
    // An exit or entry nota of company 1 for a partner, with its number and series.
    void aNota(int id, int parceiro, const char *numero, const char *serie, const char *tipo = "S",
               int empresa = 1)
    {
        // The nota has to exist before the update below, which finds it by ID: with no matching
        // row the update would change nothing and the checks would run against missing data.
        anInvoice(id, tipo, QDate(2026, 5, 4), 100);
        ensureSupplier(parceiro);
        // Number and series are stored exactly as given, leading zeros included. A test can
        // therefore store "000000042" and ask for "42" to see how the module compares them.
        db().execute("update NOTAFISCAL set ID_FORNECEDOR = :pa0, NUMERO = :pa1, SERIE = :pa2, "
                     "ID_EMPRESA = :pa3 where ID = :pa4",
                     {parceiro, numero, serie, empresa, id});
    }
    // Returns the full path under m_dir. The QFile closes when it goes out of scope, so the
    // content is on disk before the caller hands the path on. EXPECT is used because a gtest
    // ASSERT cannot stand in a function that returns a value.
    QString writeFile(const char *name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
};

} // namespace

TEST_F(FiscalServices, ANotaNumberIsFreeForItselfAndPerPartner)
{
    aSupplier(2);
    // The last argument of the check below is the ID of the nota being saved. Nota 10 holds the
    // number itself, so asking for ID 10 finds no rival, while asking for ID 11 does.
    aNota(10, 1, "000000042", "001");
    InvoicingData *dm = &invoicingData();

    // Only on the nota being saved, written with eight or nine digits: free, no message.
    EXPECT_TRUE(dm->VerificaNotaFiscalFornecedorNumeroSerie(1, "00000042", "001", "s", 10));
    EXPECT_TRUE(dm->VerificaNotaFiscalFornecedorNumeroSerie(1, "42", "1", "S", 10));
    EXPECT_TRUE(messages->texts().isEmpty());
    // Another partner, another series or the other operation: free.
    EXPECT_TRUE(dm->VerificaNotaFiscalFornecedorNumeroSerie(2, "00000042", "001", "S", 11));
    EXPECT_TRUE(dm->VerificaNotaFiscalFornecedorNumeroSerie(1, "00000042", "002", "S", 11));
    EXPECT_TRUE(dm->VerificaNotaFiscalFornecedorNumeroSerie(1, "00000042", "001", "E", 11));
    // This variant takes no ID, so it cannot exempt the nota being saved: a matching row is enough
    // to make the number taken.
    EXPECT_TRUE(dm->VerificaNotaFiscalFornecedorNumeroSerieSemCompara(2, "42", "001", "S"));
    EXPECT_TRUE(messages->texts().isEmpty());

    // Another nota being saved with that number: taken; the caller's wait window goes first.
    TfrmMensagem espera;
    // frmMensagem is a global pointer and espera lives on this test's stack. The pointer must go
    // back to null before the test ends, or later code would reach a destroyed window.
    frmMensagem = &espera;
    espera.show();
    EXPECT_FALSE(dm->VerificaNotaFiscalFornecedorNumeroSerie(1, "00000042", "001", "S", 11));
    EXPECT_FALSE(espera.isVisible());
    frmMensagem = nullptr;
    // The text quotes the number as it was asked, with eight digits, though nine are stored: the
    // match ignores leading zeros. Comparing the whole list also proves that just one message was
    // shown.
    EXPECT_EQ(messages->texts(),
              QStringList{"Atenção...\nNota Fiscal Numero : 00000042 e Série : 001 já cadastrada."});
    EXPECT_FALSE(dm->VerificaNotaFiscalFornecedorNumeroSerieSemCompara(1, "42", "001", "s"));

    // Two notas with the pair: taken even for one of them.
    aNota(11, 1, "42", "001");
    // Cleared so that the message looked for below can only come from the next call.
    messages->clear();
    EXPECT_FALSE(dm->VerificaNotaFiscalFornecedorNumeroSerie(1, "42", "001", "S", 10));
    EXPECT_TRUE(messages->contains("já cadastrada."));

    // Another company: the check with compare looks in the selected company only.
    aCompany(2);
    // Both notas leave company 1. The number becomes free for the check with an ID, while the
    // variant without one still finds them, as it is not limited to the selected company.
    db().execute("update NOTAFISCAL set ID_EMPRESA = 2 where ID in (10, 11)");
    EXPECT_TRUE(dm->VerificaNotaFiscalFornecedorNumeroSerie(1, "42", "001", "S", 12));
    EXPECT_FALSE(dm->VerificaNotaFiscalFornecedorNumeroSerieSemCompara(1, "42", "001", "S"));
}

TEST_F(FiscalServices, ASaleNumberIsCheckedPerCustomer)
{
    aSale(5, QDate(2026, 5, 4), 10, 0, 10);
    // Stored with zeros and a capital S, asked for below as "7", "1" and "s": the sale check
    // ignores leading zeros and letter case too.
    db().execute("update CUPOMFISCAL set NUMERO = '000000007', SERIE = '001', "
                 "TIPO_OPERACAO = 'S' where IDCUPOM = 5");
    EXPECT_FALSE(::invoicingData().VerificaCupomFiscalClienteNumeroSerieSemCompara(1, "7", "1", "s"));
    EXPECT_EQ(messages->texts(),
              QStringList{"Atenção...\nCupom Fiscal Numero : 7 e Série : 1 já cadastrada."});
    // Changing only the customer, or only the number, is enough to make it free.
    EXPECT_TRUE(::invoicingData().VerificaCupomFiscalClienteNumeroSerieSemCompara(2, "7", "1", "S"));
    EXPECT_TRUE(::invoicingData().VerificaCupomFiscalClienteNumeroSerieSemCompara(1, "8", "1", "S"));
}

// A key's 43 first digits: state, year and month, CNPJ, model, series, number, emission type and
// code.
static QString chave43(int modelo, int serie, int numero)
{
    return QStringLiteral("352605%1%2%3%41%5")
        .arg(QStringLiteral("11222333000181"))
        .arg(modelo)
        .arg(serie, 3, 10, QLatin1Char('0'))
        .arg(numero, 9, 10, QLatin1Char('0'))
        .arg(QStringLiteral("12345678"));
}

TEST_F(FiscalServices, AuthorisedNumbersOfAnyCompanyAreTakenInTheirModel)
{
    aCompany(2);
    aSale(5, QDate(2026, 5, 4), 10, 0, 10);
    ensureCustomer(1, 2);
    // The sale belongs to company 2 and is still found below, so this check crosses companies.
    db().execute("update CUPOMFISCAL set NUMERO = '00000007', SERIE = '001', ID_EMPRESA = 2, "
                 "NFE_SITUACAO = 'A', CHAVE_ACESSO = :pa0 where IDCUPOM = 5",
                 {chave43(65, 1, 7)});
    aNota(10, 1, "000000042", "002");
    InvoicingData *dm = &invoicingData();
    // True means taken here, the reverse of the checks per partner and per customer, where true
    // means free.
    EXPECT_TRUE(dm->VerificaNumeroSerieJaTransmitidos("7", "1", kModeloNFCe));
    // The NF-e is numbered on its own: its number 7 is free.
    EXPECT_FALSE(dm->VerificaNumeroSerieJaTransmitidos("7", "1", kModeloNFe));
    // A nota only counts once authorised with a key.
    EXPECT_FALSE(dm->VerificaNumeroSerieJaTransmitidos("42", "2", kModeloNFe));
    db().execute("update NOTAFISCAL set NFE_SITUACAO = 'A', CHAVE_ACESSO = '' where ID = 10");
    EXPECT_FALSE(dm->VerificaNumeroSerieJaTransmitidos("42", "2", kModeloNFe));
    // With the status already 'A', a key of model 55 makes number 42 taken for the NF-e. The same
    // number and series stay free for the NFC-e.
    db().execute("update NOTAFISCAL set CHAVE_ACESSO = :pa0 where ID = 10", {chave43(55, 2, 42)});
    EXPECT_TRUE(dm->VerificaNumeroSerieJaTransmitidos("00000042", "002", kModeloNFe));
    EXPECT_FALSE(dm->VerificaNumeroSerieJaTransmitidos("00000042", "002", kModeloNFCe));
    EXPECT_TRUE(messages->texts().isEmpty());

    // Letters in the number: both queries fail and say so.
    EXPECT_FALSE(dm->VerificaNumeroSerieJaTransmitidos("42A", "2", kModeloNFe));
    // A failed query also returns false, the same answer as a free number, so the messages are
    // what tells the two apart. There are two because sales and notas are searched by separate
    // statements.
    EXPECT_TRUE(messages->contains("Erro SQL \"Verifica se existe Cupom Já Transferido...\":\n"));
    EXPECT_TRUE(messages->contains("Erro SQL \"Verifica se existe Nota Já Transferida...\":\n"));
}

TEST_F(FiscalServices, ACfopExistsByItsCode)
{
    // The test inserts no CFOP itself, so 5.102 has to come with the fixture's database.
    EXPECT_TRUE(::invoicingData().VerificarCFOPExite("5.102"));
    EXPECT_FALSE(::invoicingData().VerificarCFOPExite("9.999"));
    // Typed text is a value, never part of the statement.
    EXPECT_FALSE(::invoicingData().VerificarCFOPExite("x' or '"));
    // A broken statement would have left an SQL message, so the text with quotes ran as an
    // ordinary value that matched nothing.
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(FiscalServices, TheArchiveKeepsFilesWithNumbersWithoutZeros)
{
    InvoicingData *dm = &invoicingData();
    const QString xml = writeFile("nfe.xml", "<NFe>autorizada</NFe>");
    const QString txt = writeFile("nfe.txt", "NOTAFISCAL|1|");
    // ASSERT stops the test here if saving fails, since the reads below count on both rows being
    // there.
    ASSERT_TRUE(dm->SalvarArquivoBancoDados_XML_Validado(1, 1, "000000042", "001", " A ", "NFS",
                                                         "135260000012345", 100, 10,
                                                         QDate(2026, 5, 4), xml));
    // The plain save takes no status, type, protocol or return code. Its content lands in ARQUIVO,
    // whereas the validated save fills XML.
    ASSERT_TRUE(dm->SalvarArquivoBancoDados(1, 1, " 43 ", "1", QDate(2026, 5, 5), txt));
    SqlConnection *archive = serverConnections().ConexaoDBNFe;
    QSqlQuery q = archive->query("select ID, NUMNFE, SERIE, STATUSINTERNO, TIPONOTAINTERNO, "
                                 "PROTOCOLO, CODIGORETORNO, ID_NF_CUPOM, XML, ARQUIVO, DATANFE "
                                 "from ARQUIVOSNFE order by ID");
    ASSERT_TRUE(q.next());
    // Only the distance between the two IDs is checked, so the test does not depend on where the
    // numbering starts.
    const int first = q.value(0).toInt();
    EXPECT_EQ(q.value(1).toInt(), 42);
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toString().trimmed(), "A");
    EXPECT_EQ(q.value(4).toString().trimmed(), "NFS");
    EXPECT_EQ(q.value(5).toString(), "135260000012345");
    EXPECT_EQ(q.value(6).toInt(), 100);
    EXPECT_EQ(q.value(7).toInt(), 10);
    EXPECT_EQ(q.value(8).toByteArray(), "<NFe>autorizada</NFe>");
    EXPECT_EQ(q.value(10).toDate(), QDate(2026, 5, 4));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), first + 1);
    EXPECT_EQ(q.value(1).toInt(), 43);
    EXPECT_EQ(q.value(9).toByteArray(), "NOTAFISCAL|1|");
    EXPECT_FALSE(q.next());

    // A number with letters or a missing file: told, nothing stored.
    EXPECT_FALSE(dm->SalvarArquivoBancoDados_XML_Validado(1, 1, "42B", "001", "A", "NFS", "", 100,
                                                          10, QDate(2026, 5, 4), xml));
    EXPECT_FALSE(dm->SalvarArquivoBancoDados(1, 1, "44", "1", QDate(2026, 5, 5),
                                             m_dir.filePath("nao-existe.txt")));
    // Both kinds of save report under the same title, hence one message for each of the two
    // refused calls.
    EXPECT_EQ(messages->count("Erro SQL \"Salvar Arquivo da NF-e no Banco de Dados\":\n"), 2);
    EXPECT_EQ(archive->value("select count(*) from ARQUIVOSNFE").toInt(), 2);
}

TEST_F(FiscalServices, CorrectionLettersAreNumberedPerDocument)
{
    aNota(10, 1, "1", "1");
    aNota(11, 1, "2", "1");
    // With no letters yet the selection answers false and the highest number is 0, not an error.
    EXPECT_FALSE(invoicingData().SelecionaCartaCorrecaoNotaNFe(10, 1));
    EXPECT_EQ(invoicingData().SelecionaMaxCartaCorrecaoNotaNFe(10, 1), 0);
    db().execute("insert into NOTAFISCAL_CCE (ID_NOTA, ID_EMPRESA, NUMERO, CARTA_CORRECAO) "
                 "values (10, 1, 1, 'PRIMEIRA')");
    db().execute("insert into NOTAFISCAL_CCE (ID_NOTA, ID_EMPRESA, NUMERO, CARTA_CORRECAO) "
                 "values (10, 1, 2, 'SEGUNDA')");
    EXPECT_TRUE(invoicingData().SelecionaCartaCorrecaoNotaNFe(10, 1));
    // The selection leaves its rows in cdsNotaFiscalCCE, so the count is read from there after the
    // call.
    EXPECT_EQ(invoicingData().cdsNotaFiscalCCE->recordCount(), 2);
    EXPECT_EQ(invoicingData().SelecionaMaxCartaCorrecaoNotaNFe(10, 1), 2);
    EXPECT_EQ(invoicingData().SelecionaMaxCartaCorrecaoNotaNFe(11, 1), 0);

    aSale(5, QDate(2026, 5, 4), 10, 0, 10);
    // The only letter carries number 3, so the 3 expected below is the highest number, not a count
    // of rows. Asking for company 2 gives 0, because the letter belongs to company 1.
    db().execute("insert into CUPOMFISCAL_CCE (IDCUPOM, ID_EMPRESA, NUMERO, CARTA_CORRECAO) "
                 "values (5, 1, 3, 'TEXTO')");
    EXPECT_EQ(invoicingData().SelecionaMaxCartaCorrecaoNFe(5, 1), 3);
    EXPECT_EQ(invoicingData().SelecionaMaxCartaCorrecaoNFe(5, 2), 0);

    // The text onto the document's own row of the selected company.
    EXPECT_TRUE(invoicingData().CartadeCorrecaoNFESaida(10, "Onde se lê 'A', leia-se B"));
    // Despite the similar names the two calls write to different tables: the previous one to
    // NOTAFISCAL by ID, this one to CUPOMFISCAL by IDCUPOM.
    EXPECT_TRUE(invoicingData().CartadeCorrecaoNFE(5, "CORRIGIDO"));
    EXPECT_EQ(db().value("select CARTA_CORRECAO from NOTAFISCAL where ID = 10").toString(),
              "Onde se lê 'A', leia-se B");
    // Nota 11 is of the same company and stays untouched, so the update is bound to the ID and not
    // just to the company.
    EXPECT_TRUE(db().value("select CARTA_CORRECAO from NOTAFISCAL where ID = 11").isNull());
    EXPECT_EQ(db().value("select CARTA_CORRECAO from CUPOMFISCAL where IDCUPOM = 5").toString(),
              "CORRIGIDO");
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(FiscalServices, TaxBurdenOfANotaIsWorkedOutOverAllItsItemsByOrigin)
{
    aNota(10, 1, "1", "1");
    const int linked = aProduct("7891000000011");
    const int unlinked = aProduct("7891000000028");
    anInvoiceItem(1, 10, linked, 3, 30);
    // The taxed base of the item is 3 x 10,00 + 1,00 - 2,00 = 29,00, not the 30 given when the
    // item was created.
    db().execute("update NOTAFISCAL_ITEM set VALOR_UNITARIO = 10, VALOR_ACRESCIMO = 1, "
                 "VALOR_DESCONTO = 2 where ID = 1");
    // Starting values that no result would give, so the zeros and the empty version below must
    // have been written by the call.
    double nac = -1, imp = -1, est = -1, mun = -1;
    QString versao = "x";
    // No item with an IBPT row: false, empty version and zeros.
    EXPECT_FALSE(invoicingData().CalculaIBPT_NotaFiscal(10, nac, imp, est, mun, versao));
    EXPECT_EQ(versao, "");
    EXPECT_EQ(nac + imp + est + mun, 0);

    db().execute("insert into FISCO_IBPT (ID, EX, TABELA, DESCRICAO, NACIONAL_FEDERAL, "
                 "IMPORTADO_FEDERAL, ESTADUAL, MUNICIPAL, VERSAO) values (61091000, 0, 0, 'X', "
                 "13.45, 20, 18, 2, '24.1.A')");
    // The rates are reached from the product through its NCM row to FISCO_IBPT. The link sits on
    // the NCM row, so every product sharing that row gets the same rates.
    db().execute("update PRODUTO_NCM_SH set ID_FISCO_IBPT = 61091000 where ID = "
                 "(select ID_NCM_SH from PRODUTO where ID = :pa0)",
                 {linked});
    anInvoiceItem(2, 10, unlinked, 1, 1000);
    db().execute("insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) values (2, '0101.21.00', "
                 "'CAVALOS')");
    // NCM row 2 has no IBPT link, so this item is left out. Its value of 1000 would swamp the
    // expected sums if it were counted.
    db().execute("update PRODUTO set ID_NCM_SH = 2 where ID = :pa0", {unlinked});
    ASSERT_TRUE(invoicingData().CalculaIBPT_NotaFiscal(10, nac, imp, est, mun, versao));
    EXPECT_EQ(versao, "24.1.A");
    // 29,00 of goods of national origin: 13,45 % federal = 3,9005, kept as 3,90; nothing at
    // the imported rate; 18 % of the state = 5,22; 2 % of the municipality = 0,58.
    EXPECT_DOUBLE_EQ(nac, 3.90);
    EXPECT_DOUBLE_EQ(imp, 0);
    EXPECT_DOUBLE_EQ(est, 5.22);
    EXPECT_DOUBLE_EQ(mun, 0.58);
    // Goods of foreign origin bear the imported federal rate instead: 29,00 x 20 % = 5,80.
    db().execute("update NOTAFISCAL_ITEM set CST = '2000' where ID = 1");
    // '2000' and '0000' differ only in the first digit of the CST, and that digit moves the
    // federal share from one rate to the other.
    ASSERT_TRUE(invoicingData().CalculaIBPT_NotaFiscal(10, nac, imp, est, mun, versao));
    EXPECT_DOUBLE_EQ(nac, 0);
    EXPECT_DOUBLE_EQ(imp, 5.80);
    // Back to national origin, so the 3,9005 of item 1 counts in the national sum again.
    db().execute("update NOTAFISCAL_ITEM set CST = '0000' where ID = 1");

    // Items of another table version count as well, under the first item's version: 100,00
    // at 10 % each adds 10,00 to every part (3,9005 + 10 = 13,9005, kept as 13,90).
    const int outraVersao = aProduct("7891000000035");
    db().execute("insert into FISCO_IBPT (ID, EX, TABELA, DESCRICAO, NACIONAL_FEDERAL, "
                 "IMPORTADO_FEDERAL, ESTADUAL, MUNICIPAL, VERSAO) values (1012100, 0, 0, 'Y', "
                 "10, 10, 10, 10, '25.1.B')");
    db().execute("insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO, ID_FISCO_IBPT) values (3, "
                 "'0102.21.00', 'CAVALOS', 1012100)");
    db().execute("update PRODUTO set ID_NCM_SH = 3 where ID = :pa0", {outraVersao});
    anInvoiceItem(3, 10, outraVersao, 2, 100);
    // The base is 2 x 50,00 = 100,00, with no surcharge or discount.
    db().execute("update NOTAFISCAL_ITEM set VALOR_UNITARIO = 50, VALOR_ACRESCIMO = 0, "
                 "VALOR_DESCONTO = 0 where ID = 3");
    ASSERT_TRUE(invoicingData().CalculaIBPT_NotaFiscal(10, nac, imp, est, mun, versao));
    EXPECT_EQ(versao, "24.1.A");
    EXPECT_DOUBLE_EQ(nac, 13.90);
    // The state share is 5,22 + 10,00 and the municipal one 0,58 + 10,00.
    EXPECT_DOUBLE_EQ(est, 15.22);
    EXPECT_DOUBLE_EQ(mun, 10.58);
}

TEST_F(FiscalServices, CostBreakdownRowsAreStoredAsGiven)
{
    aNota(10, 1, "000000042", "001", "E");
    const int product = aProduct("7891000000011");
    // The nine amounts all differ, so two arguments stored in each other's column would show up
    // below.
    ASSERT_TRUE(::invoicingData().InserirRateioProduto(10, product, "000000042", "001",
                                                 QDate(2026, 5, 4), 10.5, 1.25, 0.5, 1.8, 2,
                                                 15.05, 0.3, 0.2, 0.1));
    // Same nota, product, number and date as before: a second row is added, and the first is
    // neither replaced nor a reason to refuse.
    ASSERT_TRUE(::invoicingData().InserirRateioProduto(10, product, "000000042", "001",
                                                 QDate(2026, 5, 4), 1, 0, 0, 0, 0, 1, 0, 0, 0));
    QSqlQuery q = db().query("select ID, NUMERO, SERIE, DT_EMISSAO, VL_UNITARIO, VL_DESPESAS, "
                             "VL_IPI, VL_ICMS, VL_FFRETE, VL_CUSTO, VL_ICMS_ST, VL_DESCGLOBAL, "
                             "VL_DESCITEM from PRODUTO_RATEIO_CUSTO order by ID");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), "000000042");
    EXPECT_EQ(q.value(2).toString().trimmed(), "001");
    EXPECT_EQ(q.value(3).toDate(), QDate(2026, 5, 4));
    // Same order as the amount columns of the select, which begin at index 4 with VL_UNITARIO. A
    // new column before them would shift the offset used in the loop.
    const double esperados[] = {10.5, 1.25, 0.5, 1.8, 2, 15.05, 0.3, 0.2, 0.1};
    for (int i = 0; i < 9; ++i)
        EXPECT_DOUBLE_EQ(q.value(4 + i).toDouble(), esperados[i]) << i;
    ASSERT_TRUE(q.next());
    EXPECT_FALSE(q.next());

    // A nota that does not exist: refused by its key, told, false.
    EXPECT_FALSE(::invoicingData().InserirRateioProduto(999, product, "1", "1", QDate(2026, 5, 4), 1, 0,
                                                  0, 0, 0, 1, 0, 0, 0));
    EXPECT_TRUE(messages->contains("Erro SQL \"Criar - Produto Rateio\":\n"));
}
