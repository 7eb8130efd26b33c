// A supplier's NF-e becomes an entry nota (or a sale): its issuer a supplier or a customer, its
// items the catalogue's products, split among several where the user said so, in one
// transaction.
#include "AssinaturaDeTeste.h"
#include "NFeDocumentos.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/import/NFeImportData.h"
#include "products/registry/ProductsData.h"
#include "support/TestDatabase.h"
#include "support/TestPki.h"

#include "data/ClientSession.h"
#include "dfe/model/ImportacaoNFeCodigos.h"
#include "dfe/model/NFeRTXT.h"
#include "dfe/services/documents/NotasFiscais.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "platform/data/ClientDataSet.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace ImportacaoNFe;
using nfe_teste::c;
using nfe_teste::quando;

// --- the codes ----------------------------------------------------------------------------

TEST(ImportacaoNFeCodigos, APartyIsAPersonByItsCPFAndACompanyFromTwelveCharacters)
{
    // Eleven digits make a CPF and twelve or more a CNPJ, with surrounding blanks trimmed first.
    // The CNPJ mask is filled as far as the digits go, so twelve give "11.222.333/0001-" and
    // thirteen end in "-8". Anything shorter leaves both numbers empty and still counts as a
    // person, "F".
    const struct
    {
        const char *numero, *cpf, *cnpj, *pessoa;
    } casos[] = {
        {"52998224725", "529.982.247-25", "", "F"},
        {" 52998224725 ", "529.982.247-25", "", "F"},
        {"11222333000181", "", "11.222.333/0001-81", "J"},
        {"112223330001", "", "11.222.333/0001-", "J"},
        {"1122233300018", "", "11.222.333/0001-8", "J"},
        {"1234", "", "", "F"},
        {"", "", "", "F"},
    };
    for (const auto &k : casos) {
        // The raw number is streamed after each check because all rows share these three lines,
        // and the failure text would not otherwise tell which row broke.
        const DocumentoParte d = documentoParte(k.numero);
        EXPECT_EQ(d.cpf, k.cpf) << k.numero;
        EXPECT_EQ(d.cnpj, k.cnpj) << k.numero;
        EXPECT_EQ(d.pessoa, k.pessoa) << k.numero;
    }
}

TEST(ImportacaoNFeCodigos, APostalCodeKeepsItsLeadingZero)
{
    // The code arrives as an integer, so 01310100 comes in as 1310100 and has to be padded back to
    // eight digits before the mask is applied. Zero means no postal code and gives an empty text,
    // not "00.000-000".
    EXPECT_EQ(formataCEP(1310100), "01.310-100");
    EXPECT_EQ(formataCEP(22010000), "22.010-000");
    EXPECT_EQ(formataCEP(0), "");
}

TEST(ImportacaoNFeCodigos, TheTaxSituationIsTheOriginAndTheCSTOrTheCSOSN)
{
    // The result is the origin digit followed by two CST digits or three CSOSN digits. The "Part"
    // and "Rep" variants give the same digits as the plain situation, so cstPart10 is "010" and
    // cstRep41 is "041". With cstICMSSN or an empty CST the CSOSN decides: origin 2 with csosn102
    // is "2102". When both are empty the result is empty too, without a lone origin digit.
    const struct
    {
        TpcnOrigemMercadoria orig;
        TpcnCSTIcms cst;
        TpcnCSOSNIcms csosn;
        const char *codigo;
    } casos[] = {
        {oeNacional, cst10, csosnVazio, "010"},
        {oeEstrangeiraImportacaoDireta, cst00, csosnVazio, "100"},
        {oeNacional, cstPart10, csosnVazio, "010"},
        {oeNacional, cstRep41, csosnVazio, "041"},
        {oeNacional, cstRep60, csosnVazio, "060"},
        {oeNacional, cst45, csosnVazio, "045"},
        {oeEstrangeiraAdquiridaBrasil, cstICMSSN, csosn102, "2102"},
        {oeNacional, cstVazio, csosn900, "0900"},
        {oeNacional, cstVazio, csosnVazio, ""},
    };
    for (const auto &k : casos) {
        TICMS icms;
        icms.orig = k.orig;
        icms.CST = k.cst;
        icms.CSOSN = k.csosn;
        EXPECT_EQ(codigoCST(icms), k.codigo) << int(k.cst) << " " << int(k.csosn);
    }
}

TEST(ImportacaoNFeCodigos, FreightOwnTransportKeepsThePreviousDocumentsCode)
{
    // The second argument is the code of the previous document. A freight mode with a code of its
    // own ignores it, which is why "2" goes in here and "0" comes out.
    EXPECT_EQ(codigoFrete(mfContaEmitente, "2"), "0");
    EXPECT_EQ(codigoFrete(mfContaDestinatario, ""), "1");
    EXPECT_EQ(codigoFrete(mfContaTerceiros, ""), "2");
    EXPECT_EQ(codigoFrete(mfSemFrete, ""), "3");
    // Own transport, by sender or recipient, has no code here, so the second argument comes back
    // unchanged, even when it is empty.
    EXPECT_EQ(codigoFrete(mfProprioRemetente, "1"), "1");
    EXPECT_EQ(codigoFrete(mfProprioDestinatario, ""), "");
}

TEST(ImportacaoNFeCodigos, NumbersKeysAndLinks)
{
    EXPECT_EQ(numeroNota(57), "000000057");
    EXPECT_EQ(numeroVenda(57), "000000057");
    EXPECT_EQ(serieNota(1), "001");
    // Three numbers padded to seven digits each and joined: 0000002, 0000015 and 0000301. The
    // fixed widths let the entry nota test further down compare just the first fourteen digits.
    EXPECT_EQ(relacionador(2, 15, 301), "000000200000150000301");
    const QString chave = "35190811222333000181550010000000571123456780";
    EXPECT_EQ(digitosChave("NFe" + chave), chave);
    // A zero base gives a rate of 0 in place of a division by zero. Otherwise the result is a
    // percentage: 1 over 4 is 25.
    EXPECT_EQ(taxa(1, 0), 0);
    EXPECT_DOUBLE_EQ(taxa(1, 4), 25);
}

TEST(ImportacaoNFeCodigos, SharesFollowTheWeightsAndAddUpToTheValue)
{
    // Each share is rounded to cents and the last takes what is left. 20/32 of 1.00 is 0.625,
    // rounded to 0.63, and the second share is 1.00 - 0.63 = 0.37; rounding it by itself would
    // give 0.38 and a sum of 1.01.
    EXPECT_EQ(rateia(1.00, {20, 12}), (QVector<double>{0.63, 0.37}));
    EXPECT_EQ(rateia(10.00, {1, 1, 1}), (QVector<double>{3.33, 3.33, 3.34}));
    // Without a weight to go by, the whole value falls on the first share, so the sum still holds.
    // An empty list of weights yields an empty result.
    EXPECT_EQ(rateia(5.00, {0, 0}), (QVector<double>{5.00, 0}));
    EXPECT_EQ(rateia(0, {3, 2}), (QVector<double>{0, 0}));
    EXPECT_TRUE(rateia(1, {}).isEmpty());
}

// --- the database side --------------------------------------------------------------------

namespace {

const QString kCNPJFornecedor = nfe_teste::kCNPJEmitente; // 11.222.333/0001-81
const QString kCNPJEmpresa = nfe_teste::kCNPJCliente;     // 11.444.777/0001-61
// Key of the brand row that SetUp writes. Products are registered under it and the imports receive
// the same key.
constexpr int kMarca = 5;

// A supplier's document to the company: three items, the first to be split by the user
// among two products, the second imported under two declarations of three additions each,
// the third plain.
void preencherDocumento(TNFe &nfe, int numero)
{
    nfe_teste::cabecalho(nfe, 4.00, 55);
    // The document starts unsigned: carregarAssinado signs it after filling it, while other tests
    // use it without any signature.
    nfe.signature = TSignature();
    nfe.Ide.nNF = numero;
    nfe.Ide.tpAmb = taHomologacao;
    nfe_teste::destinatario(nfe);
    nfe.Dest.CNPJCPF = kCNPJEmpresa;
    // These add up to 63, the vProd and vBC of the document's totals below. A change to one of
    // them has to be carried there and into the sums the tests expect.
    const double totais[] = {32, 21, 10};
    for (int i = 0; i < 3; ++i) {
        TDetCollectionItem &d = nfe_teste::novoItem(nfe, QStringLiteral("Item %1").arg(i + 1));
        d.Prod.cEAN = QStringLiteral("789000000000%1").arg(i + 1);
        d.Prod.cEANTrib = d.Prod.cEAN;
        d.Prod.vProd = c(totais[i]);
        // Only the second item gets cst10, so its line is the one expected with CST "010" while
        // the others carry "000".
        nfe_teste::icmsNormal(d.Imposto.ICMS, i == 1 ? cst10 : cst00, true);
        d.Imposto.PIS.CST = pis01;
        d.Imposto.COFINS.CST = cof01;
        d.Imposto.IPI.CST = ipi50;
        d.Imposto.IPI.cEnq = QStringLiteral("999");
    }
    // The numbers agree with each other: 5 units at 6.40 make the 32 of the item, and 18% of 32 is
    // the 5.76 of ICMS. Tests split it as 2 x 10 + 3 x 4, again 32, and check that discount, base
    // and tax survive the split.
    TDetCollectionItem &dividido = nfe.Det[0];
    dividido.Prod.qCom = c(5);
    dividido.Prod.vUnCom = 6.4;
    dividido.Prod.vDesc = c(1);
    dividido.Imposto.ICMS.vBC = c(32);
    dividido.Imposto.ICMS.vICMS = c(5.76);
    TDetCollectionItem &imp = nfe.Det[1];
    imp.Imposto.II.vBc = c(21);
    imp.Imposto.II.vDespAdu = c(1);
    imp.Imposto.II.vII = c(2.1);
    imp.Imposto.II.vIOF = c(0.3);
    // The two declarations differ in number, exporter and transport route. The route is stored as
    // 1 for sea and 4 for air, which lets a query tell which declaration it is looking at.
    for (int k = 0; k < 2; ++k) {
        TDICollectionItem &di = *imp.Prod.DI.New();
        di.nDi = nfe_teste::anoAtual() + QStringLiteral("000001234%1").arg(k);
        di.dDi = quando(2019, 8, 1);
        di.xLocDesemb = QStringLiteral("Santos");
        di.UFDesemb = QStringLiteral("SP");
        di.dDesemb = quando(2019, 8, 2);
        di.tpViaTransp = k == 0 ? tvMaritima : tvAerea;
        di.vAFRMM = c(12.5);
        di.tpIntermedio = tiContaOrdem;
        di.CNPJ = kCNPJEmpresa;
        di.UFTerceiro = QStringLiteral("SP");
        di.cExportador = QStringLiteral("EXP0%1").arg(k);
        for (int a = 0; a < 3; ++a) {
            TAdiCollectionItem &adi = *di.adi.New();
            adi.nAdicao = a + 1;
            adi.nSeqAdi = a + 1;
            // Declaration and addition both go into the manufacturer's code, FAB00 to FAB02 and
            // FAB10 to FAB12, so an addition stored under the wrong declaration can be noticed.
            adi.cFabricante = QStringLiteral("FAB%1%2").arg(k).arg(a);
            adi.vDescDI = c(0.5);
        }
    }
    // The first two follow from the items: 32 + 21 + 10 = 63, and 18% of 63 is 11.34. vNF is what
    // the nota and the sale are expected to store as their total, and the single payment further
    // down repeats it.
    TICMSTot &t = nfe.Total.ICMSTot;
    t.vBC = c(63);
    t.vICMS = c(11.34);
    t.vBCST = c(29.4);
    t.vST = c(1.51);
    t.vProd = c(63);
    t.vDesc = c(1);
    t.vII = c(2.1);
    t.vNF = c(63.61);
    nfe.Transp.modFrete = mfContaDestinatario;
    nfe.Transp.veicTransp.placa = QStringLiteral("ABC1234");
    TpagCollectionItem &pg = *nfe.pag.New();
    pg.tPag = fpDinheiro;
    pg.vPag = c(63.61);
}


} // namespace

// Fixture with two components: emissor plays the supplier and signs, recebido plays the company
// and holds what is imported. SetUp writes the rows the products and documents refer to; the
// helpers then load a document, register its supplier and products, and run the import, in that
// order.
class ImportacaoNFeTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        nfe_teste::fusoFixo();
        // The same CNPJ as the document's recipient, in masked form. If they differed, the import
        // would stop to ask the user whether to go on.
        db().execute("update EMPRESA set CNPJ = '11.444.777/0001-61' where ID = 1");
        db().execute("update or insert into PRODUTO_MARCA (ID, DESCRICAO) values (:pa0, 'FORNECEDORA') "
                     "matching (ID)",
                     {kMarca});
        // Key 18 here and key 40 of the next statement are the values cadastrarProdutos hands to
        // InserirNovoProduto.
        db().execute("update or insert into ICMS (ID, PORCICMS) values (18, 18) matching (ID)");
        db().execute("update or insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) values "
                     "(40, '2202.10.00', 'AGUAS') matching (ID)");
        // A product's stock row goes into sector 0. Without this row InserirNovoProduto returns 0
        // and the product is not kept.
        db().execute("update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (0, 'GERAL') "
                     "matching (IDSETOR)");
        // São Paulo as a database older than the country's list holds it: under a key of its
        // own, with its IBGE code (the issuer's cMun finds the key by the code).
        db().execute("delete from MUNICIPIO where CD_PREVIDENCIA = 3550308");
        db().execute("update or insert into MUNICIPIO (ID, CD_PREVIDENCIA, NOME, UF) values "
                     "(3830, 3550308, 'SAO PAULO', 'SP') matching (ID)");
        // Municipality 1 is where a party ends up when its cMun matches no registered code.
        db().execute("update or insert into MUNICIPIO (ID, CD_PREVIDENCIA, NOME, UF) values "
                     "(1, 0, 'NAO INFORMADO', 'SP') matching (ID)");
        // Products are registered with 5102, and the entry nota turns the supplier's 5.102 into
        // 1.102, so both rows are provided. The stored keys have the dot, the codes passed in do
        // not.
        for (const char *cfop : {"5.102", "1.102"})
            db().execute("update or insert into CFOP (ID, DESCRICAO) values (:pa0, 'VENDA') "
                         "matching (ID)",
                         {QString::fromLatin1(cfop)});
        nfe_teste::assinarComAEmpresaDeTeste(emissor);
        nfe_teste::assinarComAEmpresaDeTeste(recebido);
    }

    // The document signed by the supplier and loaded as a received file is.
    void carregarAssinado(int numero = 57)
    {
        // Sends the document through its XML, so the tests import what was parsed and not the
        // object that was filled in. Signing comes after filling because the signature covers the
        // content. An ASSERT that fails in here ends only this helper, and the calling test goes
        // on.
        NotaFiscal &nota = emissor.NotasFiscais().Add();
        preencherDocumento(nota.NFe(), numero);
        nota.Assinar();
        const QString xml = nota.XMLAssinado();
        emissor.NotasFiscais().Clear();
        // The helpers read Items(0), so an earlier document has to go before the next is loaded.
        // The sale test relies on this when it loads number 58 after 57.
        recebido.NotasFiscais().Clear();
        ASSERT_TRUE(recebido.NotasFiscais().LoadFromString(xml));
        QString erros;
        ASSERT_TRUE(recebido.NotasFiscais().VerificarAssinatura(erros)) << erros.toStdString();
    }

    int fornecedor()
    {
        // Needs a loaded document, since it reads the issuer of item 0. It returns the key of the
        // supplier row, which the products are then linked to.
        return nfeImportData().ImportarFonrcedor(recebido.NotasFiscais().Items(0).NFe().Emit);
    }

    // The catalogue products of the supplier's codes (and of the split item's two products).
    void cadastrarProdutos(int idFornecedor,
                           const QStringList &refs = {"1001", "1002", "1003", "KV-A", "KV-B"})
    {
        // 1001 to 1003 are the codes the document's items carry, KV-A and KV-B the targets of the
        // split. The products go into the session's current company, so a test can place one
        // elsewhere by changing idEmpresa_DM first.
        for (const QString &ref : refs)
            ASSERT_GT(productsData().InserirNovoProduto(18, 1, 40, "", "000", "PRODUTO " + ref, ref,
                                                        5, kMarca, "22021000", "5102", 0,
                                                        idFornecedor),
                      0);
    }

    void dePara(int item, const QString &ref, double qtde, double unit)
    {
        // The split rows live in a dataset shared with the import. It is created only when
        // inactive, so a second call adds its row to the first one's. Item numbers count from 1,
        // and the rows of one item should add up to its total.
        ClientDataSet *ds = invoicingData().cdsItemDePara;
        if (!ds->active())
            ds->createDataSet();
        ds->append();
        ds->fieldByName("Id")->setAsInteger(item);
        ds->fieldByName("cRefFabrDePara")->setAsString(ref);
        ds->fieldByName("cDescrDePara")->setAsString("PRODUTO " + ref);
        ds->fieldByName("uQuantDePara")->setAsFloat(qtde);
        ds->fieldByName("uValorUnitDePara")->setAsFloat(unit);
        ds->post();
    }

    int importar(int escolhido = 0)
    {
        // Returns the key of the new nota, or 0 when the import was refused. With escolhido at 0
        // the supplier is looked up by the document's issuer.
        return nfeImportData().ImportaNotaFiscalTucaNFe(recebido, kMarca, escolhido);
    }

    TTucaNFe emissor;
    TTucaNFe recebido;
};

TEST_F(ImportacaoNFeTest, ASupplierOrCustomerIsWrittenFromTheIssuer)
{
    TEmit e;
    e.CNPJCPF = "52998224725";
    // Several values here are longer than their columns, to show that they are cut instead of
    // failing the insert: 90 characters of name are stored as 79, 60 of trade name as 49, the 13
    // of the street number as 10, and "SPX" as "SP".
    e.xNome = QString("R").repeated(90);
    e.xFant = QString("F").repeated(60);
    e.EnderEmit.xLgr = "Rua Augusta";
    e.EnderEmit.nro = "1234567890123";
    e.EnderEmit.cMun = 3550308;
    e.EnderEmit.UF = "SPX";
    e.EnderEmit.CEP = 1310100;
    e.EnderEmit.fone = "11999998888";
    e.IE = "ISENTO";
    const int id = nfeImportData().ImportarFonrcedor(e);
    ASSERT_GT(id, 0);
    QSqlQuery q = db().query("select PF_PJ, CPF, CNPJ, CEP, ID_MUNICIPIO, char_length(RAZAOSOCIAL), "
                             "char_length(NOMEFANTASIA), ENDERECONUM, UF, INSESTADUAL from FORNECEDOR "
                             "where ID = :pa0",
                             {id});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), "F");
    EXPECT_EQ(q.value(1).toString(), "529.982.247-25");
    EXPECT_EQ(q.value(2).toString(), "");
    EXPECT_EQ(q.value(3).toString(), "01.310-100");
    // The IBGE code 3550308 was translated to the key of its row, 3830. The code itself is not
    // stored as the municipality.
    EXPECT_EQ(q.value(4).toInt(), 3830);
    EXPECT_EQ(q.value(5).toInt(), 79);
    EXPECT_EQ(q.value(6).toInt(), 49);
    EXPECT_EQ(q.value(7).toString(), "1234567890");
    EXPECT_EQ(q.value(8).toString().trimmed(), "SP");
    EXPECT_EQ(q.value(9).toString().trimmed(), "ISENTO") << "the issuer's state registration";
    // A person is found again by the CPF, however it is written.
    EXPECT_EQ(nfeImportData().FornecedorDoDocumento("529.982.247-25"), id);
    EXPECT_EQ(nfeImportData().FornecedorDoDocumento("52998224725"), id);

    // The same issuer goes on as a company, now without a trade name and with a municipality code
    // that is not registered.
    e.CNPJCPF = "11222333000181";
    e.xFant.clear();
    e.EnderEmit.cMun = 999;
    e.IE = "110042490114";
    const int cliente = nfeImportData().ImportarCliente(e);
    ASSERT_GT(cliente, 0) << messages->texts().join('\n').toStdString();
    q = db().query("select PF_PJ, CPF, CNPJ, ID_MUNICIPIO, NOME, ID_EMPRESA, char_length(RAZAO), "
                   "ID_MUNICIPIO_COBR, IE from CLIENTE where ID = :pa0",
                   {cliente});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), "J");
    EXPECT_EQ(q.value(1).toString(), "");
    EXPECT_EQ(q.value(2).toString(), "11.222.333/0001-81");
    // Code 999 matches no row, so the customer falls back to municipality 1, for the billing
    // address as well.
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(4).toString(), "");
    EXPECT_EQ(q.value(5).toInt(), 1);
    // The customer's company name is cut at 49 characters, where the supplier's kept 79 of the
    // same 90.
    EXPECT_EQ(q.value(6).toInt(), 49);
    EXPECT_EQ(q.value(7).toInt(), 1);
    EXPECT_EQ(q.value(8).toString().trimmed(), "110042490114");
    EXPECT_EQ(nfeImportData().ClienteDoDocumento("11222333000181"), cliente);
}

TEST_F(ImportacaoNFeTest, ARowWithoutADocumentIsNeverMatched)
{
    // An issuer without a number still makes a supplier row, with blank documents. Looking up an
    // empty or too short number must not hit that row, or the import would take an unidentified
    // supplier for the issuer.
    ASSERT_GT(nfeImportData().ImportarFonrcedor(TEmit()), 0);
    EXPECT_EQ(nfeImportData().FornecedorDoDocumento(""), 0);
    EXPECT_EQ(nfeImportData().FornecedorDoDocumento("123"), 0);
}

TEST_F(ImportacaoNFeTest, ANewProductComesWithItsSupplierLinkAndStockRow)
{
    TEmit e;
    e.CNPJCPF = kCNPJFornecedor;
    const int idFornecedor = nfeImportData().ImportarFonrcedor(e);
    ASSERT_GT(idFornecedor, 0);

    // A stock row that cannot be written (no sector 0) takes the product back with it.
    db().execute("delete from PRODUTOSETOR where IDSETOR = 0");
    // Taken before the failed attempt, because other products may already be in the table; only
    // the difference matters.
    const int antes = count("PRODUTO");
    EXPECT_EQ(productsData().InserirNovoProduto(18, 1, 40, "", "000", "LAPIS", "REF-2", 1, kMarca,
                                                "22021000", "1102", 0, idFornecedor),
              0);
    EXPECT_EQ(count("PRODUTO"), antes);
    EXPECT_EQ(count("PRODUTO_FORNECEDOR"), 0);
    EXPECT_TRUE(messages->contains("Criar - Produto"));

    // Sector 0 is back, so the same kind of call can now succeed.
    db().execute("insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (0, 'GERAL')");
    // Fixes the key of the next product at 42, which the following checks name outright.
    db().execute("alter sequence GEN_PRODUTO_ID restart with 41");
    // A blank barcode is replaced by the product's key padded to six digits, "000042". The CFOP
    // goes in as 1102 and is stored in the dotted form of the CFOP table, and 2.5 becomes the cost
    // price in the stock row.
    const int id = productsData().InserirNovoProduto(18, 1, 40, " ", "010", "CANETA", "REF-1", 2.5,
                                                     kMarca, "22021000", "1102", 0, idFornecedor);
    ASSERT_EQ(id, 42);
    EXPECT_EQ(scalar("select CODBAR from PRODUTO where ID = 42").toString(), "000042");
    EXPECT_EQ(scalar("select ID_CFOP from PRODUTO where ID = 42").toString(), "1.102");
    EXPECT_EQ(count("PRODUTO_FORNECEDOR", QString("ID_PRODUTO = 42 and ID_FORNECEDOR = %1").arg(idFornecedor)), 1);
    EXPECT_EQ(count("PRODUTOESTOQUE", "ID_PRODUTO = 42 and ID_EMPRESA = 1 and PRCUSTO = 2.5 and "
                                      "ID_PRODUTOSETOR = 0 and ID_PRODUTOSUBSETOR = 1"),
              1);
    // It is found as the import looks for it.
    ASSERT_TRUE(productsData().LocalizaProdutoEmpresa(" and p.REFFABRICANTE = 'REF-1' and pe.id_empresa = 1"));
    EXPECT_EQ(productsData().cdsConsProduto->recordCount(), 1);
}

TEST_F(ImportacaoNFeTest, AnEntryNotaTakesTheDocumentItsSplitItemAndItsDeclarations)
{
    carregarAssinado();
    // The order matters: the supplier has to exist before products can be linked to it, and the
    // products before the import looks for them.
    const int idFornecedor = fornecedor();
    ASSERT_GT(idFornecedor, 0);
    cadastrarProdutos(idFornecedor);
    dePara(1, "KV-A", 2, 10);
    dePara(1, "KV-B", 3, 4);
    // Counted beforehand to show that an entry nota, which bears the supplier's number, adds no
    // row to SEQUENCIAL_NFE.
    const int sequencias = count("SEQUENCIAL_NFE");

    const int id = importar();
    ASSERT_GT(id, 0) << messages->texts().join('\n').toStdString();
    EXPECT_TRUE(messages->contains(QString("Nota Fiscal de Entrada gradava com sucesso Número: %1").arg(id)));
    EXPECT_EQ(count("NOTAFISCAL"), 1);
    QSqlQuery h = db().query("select ID_FORNECEDOR, NUMERO, SERIE, STATUS_NOTA, TIPO_OPERACAO, ID_CFOP, "
                             "VALOR_TOTAL_NOTA, VALOR_DESCONTO, FRETE_POR_CONTA, PLACA_VEICULO, "
                             "TOTAL_IMPOSTO_IMPORT, TOTAL_IOF_IMPOSTO_IMPORT, DATA_EMISSAO, ID_EMPRESA "
                             "from NOTAFISCAL where ID = :pa0",
                             {id});
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toInt(), idFornecedor);
    // Number and series are stored padded, 57 as nine digits and 1 as three, the same form the
    // refusal of a repeated document shows.
    EXPECT_EQ(h.value(1).toString(), "000000057");
    EXPECT_EQ(h.value(2).toString().trimmed(), "001");
    EXPECT_EQ(h.value(3).toString().trimmed(), "E");
    EXPECT_EQ(h.value(4).toString().trimmed(), "E");
    // The supplier's sale is the company's purchase for resale.
    EXPECT_EQ(h.value(5).toString(), "1.102");
    EXPECT_DOUBLE_EQ(h.value(6).toDouble(), 63.61);
    EXPECT_DOUBLE_EQ(h.value(7).toDouble(), 1);
    EXPECT_EQ(h.value(8).toString().trimmed(), "1");
    EXPECT_EQ(h.value(9).toString().trimmed(), "ABC1234");
    EXPECT_DOUBLE_EQ(h.value(10).toDouble(), 2.1);
    EXPECT_DOUBLE_EQ(h.value(11).toDouble(), 0.3);
    EXPECT_EQ(h.value(12).toDate(), QDate(2019, 8, 10));
    EXPECT_EQ(h.value(13).toInt(), 1);

    // Two lines for the split item, adding up to it; one for each other item.
    QSqlQuery l = db().query("select i.ID, p.REFFABRICANTE, i.QUANTIDADE, i.VALOR_TOTAL, i.VALOR_DESCONTO, "
                             "i.BASE_ICMS, i.VALOR_ICMS, i.CST, i.RELACIONADOR_DI from NOTAFISCAL_ITEM i "
                             "join PRODUTO p on p.ID = i.ID_PRODUTO where i.ID_NOTAFISCAL = :pa0 order by i.ID",
                             {id});
    QStringList refs, csts, links;
    QList<double> totais;
    double desconto = 0, base = 0, icms = 0;
    while (l.next()) {
        refs << l.value(1).toString();
        totais << l.value(3).toDouble();
        csts << l.value(7).toString();
        links << l.value(8).toString();
        // Line keys start at 1 within the nota, so 1 and 2 are the two halves of the split item.
        // Their discount, base and tax are summed to be compared with the item's own 1, 32 and
        // 5.76.
        if (l.value(0).toInt() <= 2) {
            desconto += l.value(4).toDouble();
            base += l.value(5).toDouble();
            icms += l.value(6).toDouble();
        }
    }
    EXPECT_EQ(refs, (QStringList{"KV-A", "KV-B", "1002", "1003"}));
    EXPECT_EQ(totais, (QList<double>{20, 12, 21, 10}));
    // Just the sums are checked, not the single shares: whatever rounding does to one line, the
    // other has to make up for it.
    EXPECT_NEAR(desconto, 1, 1e-9);
    EXPECT_NEAR(base, 32, 1e-9);
    EXPECT_NEAR(icms, 5.76, 1e-9);
    EXPECT_EQ(csts, (QStringList{"000", "000", "010", "000"}));
    // The nota's key as the seven digits it takes up in the middle of the link.
    const QString nota = QString("%1").arg(id, 7, 10, QChar('0'));
    ASSERT_EQ(links.size(), 4);
    // The link starts with the document's item number, not the line's. Both halves of the split
    // carry item 1, and the third line, product 1002, carries item 2. The last seven digits are
    // left out of the comparison.
    EXPECT_TRUE(links[0].startsWith("0000001" + nota));
    EXPECT_TRUE(links[1].startsWith("0000001" + nota));
    EXPECT_TRUE(links[2].startsWith("0000002" + nota));

    // Two declarations of the imported item's line, each with its own three additions.
    QSqlQuery d = db().query("select d.ID_NOTAFISCAL_ITEM, d.VIA_TRANSP, d.INTERMEDIO, d.RELACIONADOR, "
                             "(select count(*) from NF_ITEM_DI_ADICAO a where a.ID_DI = d.ID), "
                             "(select count(*) from NF_ITEM_DI_ADICAO a where a.ID_DI = d.ID and "
                             "a.COD_FABRICANTE starting with 'FAB' || (d.VIA_TRANSP / 4)) "
                             "from NOTAFISCAL_ITEM_DI d where d.ID_NOTAFISCAL = :pa0 order by d.ID",
                             {id});
    QList<int> vias;
    while (d.next()) {
        // The imported item is the document's second, but its line is the third, because the first
        // item took two.
        EXPECT_EQ(d.value(0).toInt(), 3);
        EXPECT_EQ(d.value(2).toInt(), 2);
        EXPECT_EQ(d.value(3).toString(), links[2]);
        EXPECT_EQ(d.value(4).toInt(), 3);
        EXPECT_EQ(d.value(5).toInt(), 3);
        vias << d.value(1).toInt();
    }
    EXPECT_EQ(vias, (QList<int>{1, 4}));

    EXPECT_EQ(count("SEQUENCIAL_NFE"), sequencias);
    // A successful import uses up the splits. The dataset may be closed or left open and empty;
    // either will do.
    EXPECT_FALSE(invoicingData().cdsItemDePara->active() && invoicingData().cdsItemDePara->recordCount() > 0);

    // The nota screen reads it back with its lines.
    ASSERT_TRUE(invoicingData().SelecionaNotaFiscalID(id));
    EXPECT_EQ(invoicingData().cdsNotaFiscal->recordCount(), 1);
    ASSERT_TRUE(invoicingData().SelecionaNotaFiscalItem(id));
    EXPECT_EQ(invoicingData().cdsNotaFiscalItemRel->recordCount(), 4);
}

TEST_F(ImportacaoNFeTest, TheSameDocumentTwiceIsRefusedAndWritesNothing)
{
    carregarAssinado();
    // KV-A is registered too but not used by the first import: with no split rows, the first item
    // goes whole to product 1001.
    cadastrarProdutos(fornecedor());
    ASSERT_GT(importar(), 0);
    const int linhas = count("NOTAFISCAL_ITEM");
    // Messages pile up through a test, so the list is emptied before each attempt whose refusal is
    // to be checked.
    messages->clear();
    // The split matches the item, 5 x 6.4 = 32, so the repeated number is the only ground for
    // refusal. The row also serves the last check, that a refusal leaves the user's splits in
    // place.
    dePara(1, "KV-A", 5, 6.4);

    EXPECT_EQ(importar(), 0);
    EXPECT_TRUE(messages->contains("Nota Fiscal Numero : 000000057 e Série : 001 já cadastrada."))
        << messages->texts().join('\n').toStdString();

    // A nota stored before with eight digits is the same number.
    db().execute("update NOTAFISCAL set NUMERO = '00000057'");
    messages->clear();
    EXPECT_EQ(importar(), 0);
    EXPECT_TRUE(messages->contains("já cadastrada.")) << messages->texts().join('\n').toStdString();
    EXPECT_TRUE(messages->contains("Erro SQL \"Inserir Nota Fiscal\""));
    EXPECT_EQ(count("NOTAFISCAL"), 1);
    EXPECT_EQ(count("NOTAFISCAL_ITEM"), linhas);
    // The user's splits stay for another try.
    EXPECT_EQ(invoicingData().cdsItemDePara->recordCount(), 1);
}

TEST_F(ImportacaoNFeTest, AnItemWithoutAProductOfTheCompanyTakesEverythingBack)
{
    carregarAssinado();
    const int idFornecedor = fornecedor();
    cadastrarProdutos(idFornecedor, {"1001", "1002"});
    // The third item's product exists, but in another company only.
    clientSession().idEmpresa_DM = 2;
    cadastrarProdutos(idFornecedor, {"1003"});
    // Has to be switched back before the import, which searches the session's company. Left at 2,
    // it would miss 1001 and 1002 instead of 1003.
    clientSession().idEmpresa_DM = 1;

    EXPECT_EQ(importar(), 0);
    EXPECT_TRUE(messages->contains("Item não cadastrado! Código de Barras EAN: 7890000000003"))
        << messages->texts().join('\n').toStdString();
    // Items 1 and 2 have their products, and item 2 its declarations and additions, yet the
    // failure of the third leaves none of the four tables with a row.
    EXPECT_EQ(count("NOTAFISCAL"), 0);
    EXPECT_EQ(count("NOTAFISCAL_ITEM"), 0);
    EXPECT_EQ(count("NOTAFISCAL_ITEM_DI"), 0);
    EXPECT_EQ(count("NF_ITEM_DI_ADICAO"), 0);
}

TEST_F(ImportacaoNFeTest, TheSupplierIsTheChosenOneOrTheIssuersAndNeverOneWithoutADocument)
{
    carregarAssinado();
    const int semDocumento = nfeImportData().ImportarFonrcedor(TEmit());
    ASSERT_GT(semDocumento, 0);
    // The issuer is not registered here, only the supplier without a document. The import must not
    // fall back on that row, nor accept it when it is chosen by key just below.
    EXPECT_EQ(importar(), 0);
    EXPECT_TRUE(messages->contains("Fornecedor não encontrado! O processo será abortado"));
    messages->clear();
    EXPECT_EQ(importar(semDocumento), 0);
    EXPECT_TRUE(messages->contains("Fornecedor não encontrado! O processo será abortado"));
    EXPECT_EQ(count("NOTAFISCAL"), 0);

    // The supplier the user switched to is the nota's, though the file names another.
    TEmit distribuidor;
    distribuidor.CNPJCPF = "52998224725";
    const int escolhido = nfeImportData().ImportarFonrcedor(distribuidor);
    // The products are linked to the chosen supplier this time, not to the issuer named in the
    // file.
    cadastrarProdutos(escolhido);
    const int id = importar(escolhido);
    ASSERT_GT(id, 0);
    EXPECT_EQ(scalar("select ID_FORNECEDOR from NOTAFISCAL where ID = :pa0", {id}).toInt(), escolhido);
}

TEST_F(ImportacaoNFeTest, ADocumentToAnotherCompanyGoesInOnlyWhenTheUserAgrees)
{
    carregarAssinado();
    cadastrarProdutos(fornecedor());
    // Changed only after loading, so the document itself stays valid and just the comparison with
    // the company's CNPJ fails.
    db().execute("update EMPRESA set CNPJ = '99.888.777/0001-66' where ID = 1");
    messages->answerNo();
    EXPECT_EQ(importar(), 0);
    EXPECT_TRUE(messages->contains("O CNPJ do destinatário do XML da NF-e (11.444.777/0001-61) é diferente "
                                   "do CNPJ da empresa atual (99.888.777/0001-66). Deseja continuar?"));
    EXPECT_EQ(count("NOTAFISCAL"), 0);
    // The same loaded document is imported again. The "no" before wrote nothing, so it does not
    // count as already registered.
    messages->answerYes();
    EXPECT_GT(importar(), 0);
}

TEST_F(ImportacaoNFeTest, ASaleIsWrittenForTheIssuerCreatedOnce)
{
    carregarAssinado();
    cadastrarProdutos(fornecedor());
    // The key without its "NFe" prefix is 44 digits long. The sale stores it in two columns, the
    // first 43 digits and the final check digit.
    const QString chave = digitosChave(recebido.NotasFiscais().Items(0).NFe().infNFe.ID);
    ASSERT_EQ(chave.size(), 44);

    // In a sale the issuer becomes a customer, created here by the import itself. The "C" is what
    // TIPO_OPERACAO is expected to hold afterwards.
    ASSERT_TRUE(nfeImportData().ImportaCupomFiscalTucaNFe(recebido, kMarca, "C"))
        << messages->texts().join('\n').toStdString();
    EXPECT_EQ(count("CLIENTE", "CNPJ = '11.222.333/0001-81'"), 1);
    const int cliente = nfeImportData().ClienteDoDocumento(kCNPJFornecedor);
    QSqlQuery h = db().query("select IDCUPOM, ID_CLIENTE, NUMERO, SERIE, TIPO_OPERACAO, CHAVE_ACESSO, "
                             "DIGITO_CHAVE_ACESSO, CPF_CNPJ_CLIENTE, MODELO_NF, TIPO_FRETE, TOTALLIQUIDO, "
                             "DESCONTO from CUPOMFISCAL");
    ASSERT_TRUE(h.next());
    const int idCupom = h.value(0).toInt();
    EXPECT_TRUE(messages->contains(QString("Cupom Fiscal gradava com sucesso Número: %1").arg(idCupom)));
    EXPECT_EQ(h.value(1).toInt(), cliente);
    EXPECT_EQ(h.value(2).toString().trimmed(), "000000057");
    EXPECT_EQ(h.value(3).toString().trimmed(), "001");
    EXPECT_EQ(h.value(4).toString().trimmed(), "C");
    EXPECT_EQ(h.value(5).toString(), chave.left(43));
    EXPECT_EQ(h.value(6).toString(), chave.right(1));
    EXPECT_EQ(h.value(7).toString(), "11.222.333/0001-81");
    EXPECT_EQ(h.value(8).toInt(), 55);
    EXPECT_EQ(h.value(9).toString().trimmed(), "1");
    EXPECT_DOUBLE_EQ(h.value(10).toDouble(), 63.61);
    EXPECT_DOUBLE_EQ(h.value(11).toDouble(), 1);
    QSqlQuery i = db().query("select ci.ID, p.REFFABRICANTE, ci.CST, ci.VALORTOTAL from CUPOMITEM ci "
                             "join PRODUTO p on p.ID = ci.ID_PRODUTO where ci.IDCUPOM = :pa0 order by ci.ID",
                             {idCupom});
    // Each line is put into one text of key, reference, CST and total, so a single comparison
    // covers contents and order. Without split rows the first item stays whole, on product 1001
    // with 32.
    QStringList linhas;
    while (i.next())
        linhas << QString("%1 %2 %3 %4").arg(i.value(0).toInt()).arg(i.value(1).toString(),
                                                                     i.value(2).toString())
                      .arg(i.value(3).toDouble());
    EXPECT_EQ(linhas, (QStringList{"1 1001 000 32", "2 1002 010 21", "3 1003 000 10"}));

    // The issuer's next document finds its customer; the same one again is refused.
    carregarAssinado(58);
    EXPECT_TRUE(nfeImportData().ImportaCupomFiscalTucaNFe(recebido, kMarca, "C"));
    EXPECT_EQ(count("CLIENTE", "CNPJ = '11.222.333/0001-81'"), 1);
    EXPECT_EQ(count("CUPOMFISCAL", QString("ID_CLIENTE = %1").arg(cliente)), 2);
    messages->clear();
    EXPECT_FALSE(nfeImportData().ImportaCupomFiscalTucaNFe(recebido, kMarca, "C"));
    EXPECT_TRUE(messages->contains("Cupom Fiscal Numero : 000000058 e Série : 001 já cadastrada."));
    EXPECT_EQ(count("CUPOMFISCAL"), 2);
}

TEST_F(ImportacaoNFeTest, ASaleFromAPersonFindsTheCustomerByItsCPF)
{
    TEmit fornecedora;
    fornecedora.CNPJCPF = kCNPJFornecedor;
    // The products hang on the supplier with the CNPJ, while the sales below come from a CPF. The
    // sale finds them all the same.
    cadastrarProdutos(nfeImportData().ImportarFonrcedor(fornecedora));
    for (int numero : {70, 71}) {
        // The document is filled straight into recebido, without signature or XML, and the list is
        // emptied first so that each round imports its own number as item 0.
        recebido.NotasFiscais().Clear();
        TNFe &nfe = recebido.NotasFiscais().Add().NFe();
        preencherDocumento(nfe, numero);
        // Must come after preencherDocumento, which fills in the company issuer.
        nfe.Emit.CNPJCPF = "52998224725";
        // A document without an issue date is dated the day it comes in.
        if (numero == 71)
            nfe.Ide.dEmi = QDateTime();
        ASSERT_TRUE(nfeImportData().ImportaCupomFiscalTucaNFe(recebido, kMarca, "C"))
            << messages->texts().join('\n').toStdString();
    }
    // Both rounds were to end at one customer: the first creates it, the second finds it by the
    // CPF, though the file gives bare digits and the row holds the mask.
    EXPECT_EQ(count("CLIENTE", "CPF = '529.982.247-25'"), 1);
    const int cliente = nfeImportData().ClienteDoDocumento("52998224725");
    EXPECT_GT(cliente, 0);
    EXPECT_EQ(count("CUPOMFISCAL", QString("ID_CLIENTE = %1 and CPF_CNPJ_CLIENTE = '529.982.247-25'")
                                       .arg(cliente)),
              2);
    EXPECT_EQ(scalar("select DATA from CUPOMFISCAL where NUMERO = '000000070'").toDate(), QDate(2019, 8, 10));
    EXPECT_EQ(scalar("select DATA from CUPOMFISCAL where NUMERO = '000000071'").toDate(), QDate::currentDate());
}

TEST_F(ImportacaoNFeTest, TheDocumentReadFromItsTXTLayoutImportsAlike)
{
    TNFe original;
    preencherDocumento(original, 57);
    TNFeW w(original);
    // Has to be set before GerarXml, since the TXT is produced along with the XML and
    // SalvarArquivo then writes it out.
    w.Opcoes.GerarTXTSimultaneamente = true;
    w.GerarXml();
    const QString caminho = m_dir.filePath("nota.txt");
    ASSERT_TRUE(w.Gerador.SalvarArquivo(caminho, fgTXT));
    TNFe &lido = recebido.NotasFiscais().Add().NFe();
    // The reader is bound to the document inside recebido, so LerTxt fills the very object that
    // importar takes as item 0.
    TNFeRTXT leitor(lido);
    ASSERT_TRUE(leitor.CarregarArquivo(caminho));
    ASSERT_TRUE(leitor.LerTxt());

    TEmit fornecedora;
    fornecedora.CNPJCPF = kCNPJFornecedor;
    cadastrarProdutos(nfeImportData().ImportarFonrcedor(fornecedora));
    dePara(1, "KV-A", 2, 10);
    dePara(1, "KV-B", 3, 4);
    const int id = importar();
    ASSERT_GT(id, 0) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(scalar("select NUMERO || '/' || SERIE from NOTAFISCAL where ID = :pa0", {id}).toString(),
              "000000057/001");
    // Three items with the first split in two make four lines, as in the import from XML, and
    // their totals 20 + 12 + 21 + 10 give 63.
    EXPECT_EQ(count("NOTAFISCAL_ITEM", QString("ID_NOTAFISCAL = %1").arg(id)), 4);
    EXPECT_DOUBLE_EQ(scalar("select sum(VALOR_TOTAL) from NOTAFISCAL_ITEM where ID_NOTAFISCAL = :pa0", {id})
                         .toDouble(),
                     63);
    EXPECT_EQ(count("NOTAFISCAL_ITEM", QString("ID_NOTAFISCAL = %1 and CST = '010'").arg(id)), 1);
    EXPECT_EQ(count("NOTAFISCAL_ITEM_DI", QString("ID_NOTAFISCAL = %1").arg(id)), 2);
    // Two declarations of three additions each. The join goes through the declaration because the
    // addition refers to it by ID_DI.
    EXPECT_EQ(scalar("select count(*) from NF_ITEM_DI_ADICAO a join NOTAFISCAL_ITEM_DI d on d.ID = a.ID_DI "
                     "where d.ID_NOTAFISCAL = :pa0",
                     {id})
                  .toInt(),
              6);
}
