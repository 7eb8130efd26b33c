/*
 * Fills NFe::TNFe models, exports them with GerarArquivoTXT and compares the resulting TXT files
 * byte for byte with stored golden files. One test also feeds the exported file to TNFeRTXT, which
 * loads it into the separate ::TNFe model, to show that values land in the right fields. Others
 * cover failed exports, the access key, text normalisation and the ownership rules of the lists.
 * The filler functions minimo, modeloA and modeloB supply the input, and each test that writes
 * uses its own temporary folder. A change to a filler therefore changes the expected golden file
 * as well.
 */
#include "fiscal/invoicing/txtexport/NFe.h"
#include "dfe/model/NFeRTXT.h"

#include "platform/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Reads without text translation, so line endings and encoding take part in the comparison. A file
// that cannot be opened gives a marker text, which keeps it distinct from an empty file.
QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sem arquivo)");
}

// The fixtures folder is a macro holding a string literal, joined to the subfolder at compile
// time; the name must match the exported file's name exactly.
QByteArray golden(const QString &nome)
{
    return conteudo(QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/fiscal/txt/") + nome);
}

// A model as the constructor leaves it, with the dates, series and number a file needs.
void minimo(NFe::TNFe &n)
{
    n.IDNFe.serie = QStringLiteral("1");
    n.IDNFe.nNF = QStringLiteral("123");
    // Dates are texts in day/month/year order. The export parses them, and the emission date also
    // goes into the file name without its slashes.
    n.IDNFe.dEmi = QStringLiteral("15/03/2017");
    n.IDNFe.dSaiEnt = QStringLiteral("15/03/2017");
}

// Takes UTF-8 literals, hence fromUtf8 for the accented names. The postal code and country have
// defaults because the pickup and delivery addresses below leave them out.
NFe::TEndereco endereco(const char *xLgr, const char *nro, const char *xCpl, const char *xBairro,
                        const char *cMun, const char *xMun, const char *UF, const char *CEP = "",
                        int cPais = 0, const char *xPais = "")
{
    NFe::TEndereco e;
    e.xLgr = QString::fromUtf8(xLgr);
    e.nro = QString::fromUtf8(nro);
    e.xCpl = QString::fromUtf8(xCpl);
    e.xBairro = QString::fromUtf8(xBairro);
    e.cMun = QString::fromUtf8(cMun);
    e.xMun = QString::fromUtf8(xMun);
    e.UF = QString::fromUtf8(UF);
    e.CEP = QString::fromUtf8(CEP);
    e.cPais = cPais;
    e.xPais = QString::fromUtf8(xPais);
    return e;
}

// One item whose ICMS record is the n-th of the ICMS kinds; PIS and COFINS without amounts.
NFe::TProdutosServicos item(int n)
{
    // Both tables are indexed by n - 1, so n must lie between 1 and 18. Items 1 to 12 carry a CST
    // and 13 to 18 a CSOSN. CST 10 and 41 each occur twice, which means that the code alone cannot
    // tell the record: TipoICMS has to.
    static const char *const csts[] = {"00", "10", "20", "30", "40", "41", "51", "60", "70",
                                       "90", "10", "41", "", "", "", "", "", ""};
    static const int csosns[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 101, 102, 201, 202, 500, 900};
    NFe::TProdutosServicos p;
    p.cProd = QStringLiteral("P%1").arg(n);
    p.cEAN = QStringLiteral("7891234567895");
    p.xProd = QStringLiteral("Produto número %1").arg(n);
    p.NCM = QStringLiteral("84713012");
    p.CFOP = QStringLiteral("6.102");
    p.uCom = QStringLiteral("UN");
    // 1.5 * 10.12345 = 15.185175, which rounds to the 15.19 of vProd.
    p.qCom = 1.5;
    p.vUnCom = 10.12345;
    p.vProd = 15.19;
    p.cEANTrib = QStringLiteral("7891234567895");
    p.uTrib = QStringLiteral("UN");
    p.qTrib = 1.5;
    p.vUnTrib = 10.12345;
    NFe::TICMS &i = p.ICMS;
    // The cast relies on the order of the enumerators matching the two tables; inserting or moving
    // one shifts the codes of the items after it.
    i.TipoICMS = NFe::TTipoICMS(n - 1);
    const bool icms41 = i.TipoICMS == NFe::ICMS41;
    // Cycles through the origins 0 to 8: item 8 gives 8, item 9 gives 0 and item 10 gives 1.
    i.orig = n % 9;
    i.CST = QLatin1String(csts[n - 1]);
    i.CSOSN = csosns[n - 1];
    i.modBC = 3;
    i.modBCST = 4;
    i.UFST = QStringLiteral("MG");
    i.motDesICMS = icms41 ? 0 : 12;
    // These amounts are filled in whatever the kind, leaving the exporter to pick the fields its
    // record takes. They agree with each other: 100 at 18% is 18, a margin of 40% makes the ST
    // base 140, and 140 at 18% less 18 is 7.2. The deferred part is 33.33% of 18, rounded to 6.
    i.vBC = 100;
    i.pICMS = 18;
    i.vICMS = 18;
    i.pMVAST = 40;
    i.pRedBCST = 5;
    i.vBCST = 140;
    i.pICMSST = 18;
    i.vICMSST = 7.2;
    i.pBCOp = 50;
    i.vBCSTRet = 10;
    i.vICMSSTRet = 1.8;
    i.vBCSTDest = 20;
    i.vICMSSTDest = 3.6;
    i.pCredSN = 1.25;
    i.vCredICMSSN = 0.19;
    i.vICMSDif = 6;
    i.PRedBC = 10;
    i.VICMSDeson = icms41 ? 0 : 1.5;
    i.VICMSop = 18;
    i.pDIF = 33.33;
    p.PIS.CST = QStringLiteral("49");
    p.Cofins.CST = QStringLiteral("49");
    return p;
}

// Sets just the codes. The caller adds a base with a rate or a quantity with a unit amount, and
// that choice must suit the CST it passes.
void ipi(NFe::TProdutosServicos &p, const char *cst)
{
    p.IPI.clEnq = QStringLiteral("999");
    p.IPI.cEnq = QStringLiteral("999");
    p.IPI.CST = QLatin1String(cst);
}

// Every ICMS record, every IPI, PIS and COFINS branch, D, F, G, W17, X03 with X04, X11, X18,
// X26, Y02, Y07, Z04 and ZA.
void modeloA(NFe::TNFe &n)
{
    NFe::TIDNFe &id = n.IDNFe;
    // Lower case on purpose: SetcUF turns the abbreviation into the numeric code 35 whatever its
    // case.
    id.SetcUF(QStringLiteral("sp"));
    id.cNF = 12345678;
    id.natOp = QStringLiteral("Venda de mercadoria");
    id.indPag = 1;
    id.modf = QStringLiteral("55");
    id.serie = QStringLiteral("1");
    // The leading zeros survive in the file name, NFE00000123115032017.TXT, while the reader gets
    // the number 123.
    id.nNF = QStringLiteral("00000123");
    id.dEmi = QStringLiteral("15/03/2017");
    id.dSaiEnt = QStringLiteral("16/03/2017");
    id.tpNF = 1;
    id.idDest = 3;
    id.cMunFG = 3509502;
    id.AAMM = QStringLiteral("1703");
    id.CNPJ = QStringLiteral("11.222.333/0001-81");
    id.tpImp = 1;
    id.tpEmis = 1;
    id.tpAmb = 2;
    id.finNFe = 1;
    id.indFinal = 1;
    id.indPres = 1;
    id.verProc = QStringLiteral("Brenta 1.0");

    NFe::TEmissor &e = n.Emissor;
    e.CNPJ = QStringLiteral("11.222.333/0001-81");
    e.xNome = QStringLiteral("Comércio Brenta Ltda");
    e.xFant = QStringLiteral("Brenta");
    e.IE = QStringLiteral("111222333444");
    e.IM = QStringLiteral("98765");
    e.CNAE = QStringLiteral("4751201");
    e.CRT = 1;
    e.fone = QStringLiteral("(19) 3234-5678");
    e.enderEmit = endereco("Rua das Flores", "100", "Sala 2", "Centro", "3509502", "Campinas",
                           "SP", "13010-000", 1058, "Brasil");

    NFe::TFisco &f = n.FIsco;
    f.CNPJ = QStringLiteral("46377222000129");
    f.xOrgao = QStringLiteral("Posto Fiscal");
    f.matr = QStringLiteral("77");
    f.xAgente = QStringLiteral("Agente");
    f.fone = QStringLiteral("(11) 3333-4444");
    f.UF = QStringLiteral("SP");
    f.nDAR = QStringLiteral("9");
    f.dEmi = QStringLiteral("14/03/2017");
    f.vDAR = 1234.5;
    f.repEmi = QStringLiteral("REP");
    f.dPag = QStringLiteral("15/03/2017");

    NFe::TDestinatario &d = n.Destinatario;
    d.CPF = QStringLiteral("000.000.000-00");
    // The name contains the '|' that separates the fields of a record, so the golden file also
    // fixes what becomes of it.
    d.xNome = QStringLiteral("João da Silva | Filho");
    d.indIEDest = 9;
    d.Email = QStringLiteral("joao@example.com");
    d.TipoPessoa = QStringLiteral("F");
    d.enderDest = endereco("Calle Mayor", "5", "", "Centro", "9999999", "Exterior", "EX", "",
                           1600, "China");

    n.LocalRetirada.CNPJ = QStringLiteral("11222333000181");
    n.LocalRetirada.endRetirada = endereco("Rua da Retirada", "7", "Galpão", "Industrial",
                                           "3509502", "Campinas", "SP");
    // The delivery place keeps its address in endRetirada too, the same member name as in the
    // pickup place.
    n.LocalEntrega.CNPJ = QStringLiteral("46377222000129");
    n.LocalEntrega.endRetirada = endereco("Rua da Entrega", "8", "", "Distrito", "3525904",
                                          "Jundiaí", "SP");

    // One item for each ICMS kind. The first six also take a tax variation from the switch; from
    // the seventh on the items stay as item() made them, with PIS and COFINS of CST 49 and no IPI
    // data.
    for (int k = 1; k <= 18; ++k) {
        NFe::TProdutosServicos p = item(k);
        switch (k) {
        case 1:
            p.vFrete = 2.5;
            p.vSeg = 0.35;
            p.vDesc = 1;
            p.vOutro = 0.5;
            p.xPed = QStringLiteral("PED-55");
            p.nItemPed = 3;
            p.nDI = QStringLiteral("DI-1");
            p.dDi = QStringLiteral("01/02/2017");
            p.xLocDesemb = QStringLiteral("Santos");
            p.UFDesemb = QStringLiteral("SP");
            p.dDesemb = QStringLiteral("03/02/2017");
            p.cExportador = QStringLiteral("EXP");
            p.nAdicao = 1;
            p.nSeqAdic = 2;
            p.cFabricante = QStringLiteral("FAB");
            p.vDescDI = 0.5;
            ipi(p, "50");
            p.IPI.CNPJProd = QStringLiteral("46377222000129");
            p.IPI.vBC = 15.19;
            p.IPI.pIPI = 10;
            p.IPI.vIPI = 1.52;
            p.Importacao = {200, 20, 30, 4};
            // The brace lists fill the members by position, so reordering those types would move
            // the values without a compile error. Here the tax is a percentage: 15.19 at 1.65% is
            // 0.25, and 15.19 at 7.6% is 1.15.
            p.PIS = {QStringLiteral("01"), 15.19, 1.65, 0.25, 0, 0};
            p.PISST = {18, 1.65, 0, 0, 0.3};
            p.Cofins = {QStringLiteral("02"), 15.19, 7.6, 1.15, 0, 0};
            p.CofinsST = {18, 7.6, 0, 0, 1.37};
            break;
        case 2:
            ipi(p, "99");
            p.IPI.cSelo = QStringLiteral("SELO");
            p.IPI.qSelo = 4;
            p.IPI.qUnid = 1.5;
            p.IPI.vUnid = 1;
            p.IPI.vIPI = 1.5;
            // The same taxes charged by quantity: base and rate stay zero and 1.5 units at 0.1
            // give 0.15. In the ST list below, 2 units at 0.1 give 0.2.
            p.PIS = {QStringLiteral("03"), 0, 0, 0.15, 1.5, 0.1};
            p.PISST = {0, 0, 2, 0.1, 0.2};
            p.Cofins = {QStringLiteral("03"), 0, 0, 0.75, 1.5, 0.5};
            p.CofinsST = {0, 0, 2, 0.25, 0.5};
            break;
        case 3:
            ipi(p, "53");
            p.PIS.CST = QStringLiteral("04");
            p.Cofins.CST = QStringLiteral("06");
            break;
        case 4:
            ipi(p, "05");
            // CST 99 occurs with a percentage here and with a quantity in the next case. The code
            // is the same in both, so the amounts have to decide which form is written.
            p.PIS = {QStringLiteral("99"), 15.19, 1.65, 0.25, 0, 0};
            p.Cofins = {QStringLiteral("99"), 15.19, 7.6, 1.15, 0, 0};
            break;
        case 5:
            p.PIS = {QStringLiteral("99"), 0, 0, 0.15, 1.5, 0.1};
            p.Cofins = {QStringLiteral("99"), 0, 0, 0.75, 1.5, 0.5};
            break;
        case 6:
            // Every field of the service group: a deduction, a retention, the municipality's
            // own code of the service and where it is rendered.
            p.ISSQN = {100, 5, 15, 3509502, 1401, QStringLiteral("N"), 10, 0, 0, 0, 1.5, 1,
                       QStringLiteral("0107"), 3509502, 1058, QString(), 2};
            break;
        }
        n.ListaProdutoServico.Add(p);
    }

    NFe::TTotalNFe &t = n.TotalNFe;
    t.vBC = 1000;
    t.vICMS = 180;
    // Eighteen items of 15.19 make 273.42. The totals are plain input: adding an item to the list
    // does not update them here.
    t.vProd = 273.42;
    t.vFrete = 2.5;
    t.vII = 30;
    t.vIPI = 1.52;
    t.vPIS = 0.25;
    t.vCOFINS = 1.15;
    t.vNF = 300.5;
    t.vTotalTrib = 50.75;
    t.vServ = 100;
    t.vISS = 5;
    t.vRetPIS = 1; // the service totals win

    NFe::TTransportadora &x = n.Transportadora;
    x.xNome = QStringLiteral("Transportes Rápidos");
    x.IE = QStringLiteral("999888777666");
    x.xEnder.xLgr = QStringLiteral("Rodovia 1, km 2");
    x.xEnder.xMun = QStringLiteral("Jundiaí");
    x.xEnder.UF = QStringLiteral("SP");
    x.CNPJ = QStringLiteral("46.377.222/0001-29");
    x.vServ = 150;
    x.vBCRet = 150;
    x.pICMSRet = 12;
    // 12% of the 150 in vBCRet.
    x.vICMSRet = 18;
    x.CFOP = QStringLiteral("5.352");
    x.cMunFG = QStringLiteral("3525904");
    x.placa = QStringLiteral("ABC1D23");
    x.UF = QStringLiteral("SP");
    x.RNTC = QStringLiteral("RNTC1");
    x.qVol = 3;
    x.esp = QStringLiteral("Caixa");
    x.marca = QStringLiteral("Brenta");
    x.nVol = QStringLiteral("1-3");
    x.pesoL = 10.5;
    x.pesoB = 11.25;
    x.nLacre = QStringLiteral("L1");

    // One type serves for both the invoice and its instalments: nFat marks the first and nDup the
    // second. The invoice is 300.5 less 0.5, leaving 300.
    NFe::TCobranca c;
    c.nFat = QStringLiteral("FAT-1");
    c.vOrig = 300.5;
    c.vDesc = 0.5;
    c.vLiq = 300;
    n.ListaCobranca.Add(c);
    // Starts from an empty entry; otherwise the invoice number and amounts would be carried into
    // the instalment.
    c = NFe::TCobranca();
    c.nDup = QStringLiteral("001");
    c.dVenc = QStringLiteral("15/04/2017");
    c.vDup = 150;
    n.ListaCobranca.Add(c);
    n.ListaCobranca.Add(NFe::TCobranca()); // neither invoice nor duplicate: nothing

    // A credit card with its data and cash with change.
    NFe::TPagamento pag;
    pag.indPag = 1;
    pag.tPag = QStringLiteral("03");
    pag.vPag = 200;
    pag.tpIntegra = QStringLiteral("1");
    pag.CNPJ = QStringLiteral("01.027.058/0001-91");
    pag.tBand = QStringLiteral("02");
    pag.cAut = QStringLiteral("AUT-77");
    n.ListaPagamento.Add(pag);
    // Reset for the same reason, or the cash payment would inherit the card's authorisation and
    // brand.
    pag = NFe::TPagamento();
    pag.tPag = QStringLiteral("01");
    pag.vPag = 110.5;
    n.ListaPagamento.Add(pag);
    // 200 by card plus 110.5 in cash less 10 of change equals vNF, 300.5.
    n.vTroco = 10;

    n.InfoNFe.infAdFisco = QStringLiteral("Fisco");
    n.InfoNFe.infCpl = QStringLiteral("Pedido 55");
    n.InfoNFe.xCampo = QStringLiteral("Campo");
    n.InfoNFe.xTexto = QStringLiteral("Texto");
    n.InfoNFe.nProc = QStringLiteral("PROC");
    n.InfoNFe.indProc = 1;
}

// An issuer and a consumer with CPFs, W23, X03 with X05, X26 without a vehicle, Y07 alone,
// Z10 and an emission date in summer time.
void modeloB(NFe::TNFe &n)
{
    NFe::TIDNFe &id = n.IDNFe;
    id.SetcUF(QStringLiteral("SP"));
    id.cNF = 1;
    id.natOp = QStringLiteral("Devolução");
    id.modf = QStringLiteral("55");
    id.serie = QStringLiteral("2");
    id.nNF = QStringLiteral("5");
    id.dEmi = QStringLiteral("15/01/2017");
    // The departure falls just after Brazilian summer time ended, while the emission date is
    // inside it, so the two dates of this document need different UTC offsets.
    id.dSaiEnt = QStringLiteral("20/02/2017");
    id.idDest = 1;
    id.cMunFG = 3550308;
    id.AAMM = QStringLiteral("1701");
    id.CNPJ = QStringLiteral("46377222000129");
    id.tpImp = 1;
    id.tpEmis = 1;
    id.tpAmb = 2;
    id.finNFe = 4;
    id.indPres = 9;
    id.verProc = QStringLiteral("Brenta");

    n.Emissor.CPF = QStringLiteral("123.456.789-09");
    n.Emissor.xNome = QStringLiteral("Produtor Rural");
    n.Emissor.CRT = 3;
    n.Emissor.enderEmit = endereco("Sítio Boa Vista", "S/N", "", "", "3550308", "São Paulo",
                                   "SP", "01001-000", 1058, "Brasil");
    n.Destinatario.CPF = QStringLiteral("987.654.321-00");
    n.Destinatario.xNome = QStringLiteral("Maria");
    n.Destinatario.indIEDest = 9;
    n.Destinatario.TipoPessoa = QStringLiteral("F");
    n.Destinatario.fone = QStringLiteral("(21) 2222-3333");
    n.Destinatario.enderDest = endereco("Rua A", "1", "", "", "3304557", "Rio de Janeiro", "RJ",
                                        "20000-000", 1058, "Brasil");

    NFe::TProdutosServicos p = item(1);
    // PIS takes 02 and COFINS 01, the reverse of the first item of modeloA, so that both codes are
    // exercised for both taxes.
    p.PIS = {QStringLiteral("02"), 15.19, 1.65, 0.25, 0, 0};
    p.Cofins = {QStringLiteral("01"), 15.19, 7.6, 1.15, 0, 0};
    n.ListaProdutoServico.Add(p);

    NFe::TTotalNFe &t = n.TotalNFe;
    t.vProd = 15.19;
    t.vNF = 15.19;
    // With no service totals in this model the retained amounts can be written. Each field has a
    // different value, so two swapped columns would show in the golden file.
    t.vRetPIS = 1.1;
    t.vRetCOFINS = 2.2;
    t.vRetCSLL = 3.3;
    t.vBCIRRF = 4.4;
    t.vIRRF = 5.5;
    t.vBCRetPrev = 6.6;
    t.vRetPrev = 7.7;

    n.Transportadora.modFrete = 1;
    n.Transportadora.xNome = QStringLiteral("José Carreteiro");
    n.Transportadora.CPF = QStringLiteral("123.456.789-09");
    n.Transportadora.qVol = 2;
    n.Transportadora.esp = QStringLiteral("Palete");

    NFe::TCobranca c;
    // No nFat anywhere in the list, hence an instalment without an invoice record before it.
    c.nDup = QStringLiteral("1");
    c.dVenc = QStringLiteral("15/02/2017");
    c.vDup = 15.19;
    n.ListaCobranca.Add(c);
    // A return: without payment.
    NFe::TPagamento semPagamento;
    semPagamento.tPag = QStringLiteral("90");
    n.ListaPagamento.Add(semPagamento);
    n.InfoNFe.nProc = QStringLiteral("PROC-1");
    n.InfoNFe.indProc = 1;
}

} // namespace

TEST(ExportacaoTXT, EachModelWritesItsLayoutFile)
{
    // Pairs a filler with the file name it must lead to. The name is NFE, then nNF and serie as
    // typed, then the emission date: number 5, series 2 and 15/01/2017 give NFE5215012017.TXT.
    struct Caso
    {
        const char *arquivo;
        void (*preencher)(NFe::TNFe &);
    };
    const Caso casos[] = {
        {"NFE123115032017.TXT", minimo},
        {"NFE00000123115032017.TXT", modeloA},
        {"NFE5215012017.TXT", modeloB},
    };
    QTemporaryDir dir;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.arquivo);
        NFe::TNFe n;
        caso.preencher(n);
        // Given without a final slash. GerarArquivoTXT appends one to CaminhoNFe and sets NomeArq,
        // so the two can be joined directly once it has returned.
        n.CaminhoNFe = dir.path();
        n.GerarArquivoTXT();
        EXPECT_EQ(n.CaminhoNFe, dir.path() + QLatin1Char('/'));
        EXPECT_EQ(n.NomeArq, QLatin1String(caso.arquivo));
        EXPECT_EQ(conteudo(n.CaminhoNFe + n.NomeArq), golden(QLatin1String(caso.arquivo)));
        for (int i = 0; i < n.ListaProdutoServico.Count(); ++i)
            EXPECT_EQ(n.ListaProdutoServico.Items(i).indTot, 1);
        // None of the fillers computes a key or sets cDV: the export does both. The field is a
        // number and DVChaveAcesso a text, hence the conversion.
        EXPECT_EQ(QString::number(n.IDNFe.cDV), n.DVChaveAcesso());
    }
}

// The file is the layout 4.00 the TXT reader knows: each value lands in its own field.
TEST(ExportacaoTXT, TheFileReadsBackAsALayout400Document)
{
    QTemporaryDir dir;
    NFe::TNFe n;
    modeloA(n);
    n.CaminhoNFe = dir.path();
    n.GerarArquivoTXT();
    ::TNFe lido;
    // The reader fills the object it is given, so lido must outlive it. Loading the file and
    // interpreting its records are separate steps, in this order.
    TNFeRTXT leitor(lido);
    ASSERT_TRUE(leitor.CarregarArquivo(n.CaminhoNFe + n.NomeArq));
    ASSERT_TRUE(leitor.LerTxt());

    EXPECT_EQ(lido.infNFe.Versao(), 4.00);
    EXPECT_EQ(lido.Ide.nNF, 123);
    EXPECT_EQ(lido.Ide.modelo, 55);
    EXPECT_EQ(lido.Ide.cNF, 12345678);
    // The payments: a credit card with its data, cash, and the change.
    ASSERT_EQ(lido.pag.Count(), 2);
    const TpagCollectionItem &cartao = lido.pag[0];
    EXPECT_EQ(cartao.indPag, ipPrazo);
    EXPECT_EQ(cartao.tPag, fpCartaoCredito);
    EXPECT_EQ(cartao.vPag, Currency::fromDouble(200));
    EXPECT_EQ(cartao.tpIntegra, tiPagIntegrado);
    // The model had 01.027.058/0001-91; the punctuation is gone from the file.
    EXPECT_EQ(cartao.CNPJ, QStringLiteral("01027058000191"));
    EXPECT_EQ(cartao.tBand, bcMasterCard);
    EXPECT_EQ(cartao.cAut, QStringLiteral("AUT-77"));
    EXPECT_EQ(lido.pag[1].tPag, fpDinheiro);
    EXPECT_EQ(lido.pag[1].vPag, Currency::fromDouble(110.5));
    EXPECT_EQ(lido.pag.vTroco, Currency::fromDouble(10));
    // Items after the fields layout 4.00 added before and inside them.
    ASSERT_EQ(lido.Det.Count(), 18);
    // Det counts from 0, so item k of modeloA is Det[k - 1]: Det[0] carries the import data and
    // Det[14] is the fifteenth item, with CSOSN 201.
    const TProd &p1 = lido.Det[0].Prod;
    EXPECT_EQ(p1.cProd, QStringLiteral("P1"));
    EXPECT_EQ(p1.CFOP, QStringLiteral("6102"));
    EXPECT_EQ(p1.vProd, Currency::fromDouble(15.19));
    EXPECT_EQ(p1.vFrete, Currency::fromDouble(2.5));
    ASSERT_EQ(p1.DI.Count(), 1);
    EXPECT_EQ(p1.DI[0].cExportador, QStringLiteral("EXP"));
    EXPECT_EQ(lido.Det[0].Imposto.IPI.vIPI, Currency::fromDouble(1.52));
    // Fields from different parts of the record are checked because one column too many or too few
    // would shift the values that follow it.
    const TICMS &n03 = lido.Det[1].Imposto.ICMS;
    EXPECT_EQ(n03.vICMS, Currency::fromDouble(18));
    EXPECT_EQ(n03.vBCST, Currency::fromDouble(140));
    EXPECT_EQ(n03.vICMSST, Currency::fromDouble(7.2));
    EXPECT_EQ(lido.Det[3].Imposto.ICMS.vICMSDeson, Currency::fromDouble(1.5)); // N05
    EXPECT_EQ(lido.Det[7].Imposto.ICMS.vICMSSTRet, Currency::fromDouble(1.8)); // N08
    EXPECT_EQ(lido.Det[14].Imposto.ICMS.vCredICMSSN, Currency::fromDouble(0.19)); // N10e
    const TICMSTot &t = lido.Total.ICMSTot;
    EXPECT_EQ(t.vII, Currency::fromDouble(30));
    EXPECT_EQ(t.vPIS, Currency::fromDouble(0.25));
    EXPECT_EQ(t.vNF, Currency::fromDouble(300.5));
    ASSERT_EQ(lido.Transp.Vol.Count(), 1);
    ASSERT_EQ(lido.Transp.Vol[0].Lacres.Count(), 1);
    EXPECT_EQ(lido.Transp.Vol[0].Lacres[0].nLacre, QStringLiteral("L1"));
}

TEST(ExportacaoTXT, TheFileIsReplacedOnlyWhenTheNewOneIsComplete)
{
    QTemporaryDir dir;
    NFe::TNFe n;
    minimo(n);
    n.CaminhoNFe = dir.filePath(QStringLiteral("nfe/exportadas"));
    // Worked out before the first export, as GerarArquivoTXT leaves CaminhoNFe with a slash at its
    // end and the path would then hold two.
    const QString arquivo = n.CaminhoNFe + QStringLiteral("/NFE123115032017.TXT");
    QDir().mkpath(n.CaminhoNFe);
    QFile antigo(arquivo);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("antigo");
    // Closing flushes the text, so the checks below find it on disk, and releases the file before
    // the export has to replace it.
    antigo.close();

    // A date that cannot be read stops the export and leaves the old file as it was.
    n.IDNFe.dSaiEnt = QStringLiteral("31/02/2017");
    try {
        n.GerarArquivoTXT();
        // Reached when no exception was thrown; without it a silent success would pass the test.
        ADD_FAILURE() << "sem erro";
    } catch (const ConversionError &e) {
        // The message gives the offending text with its record and field, which is what lets a
        // user find the value to correct.
        EXPECT_EQ(e.message(),
                  QStringLiteral("'31/02/2017' não é uma data válida "
                                 "(registro B, campo dhSaiEnt)"));
    }
    EXPECT_EQ(conteudo(arquivo), QByteArray("antigo"));
    // The old file is also the sole entry of the folder: the failed export left no partial or
    // temporary file beside it.
    EXPECT_EQ(QDir(n.CaminhoNFe).entryList(QDir::Files), QStringList{"NFE123115032017.TXT"});

    // The same model is exported again after the failure, so a failed attempt must not leave it in
    // a state that alters the next file.
    n.IDNFe.dSaiEnt = QStringLiteral("15/03/2017");
    n.GerarArquivoTXT();
    EXPECT_EQ(conteudo(arquivo), golden(QStringLiteral("NFE123115032017.TXT")));
    // Generating again gives the same file.
    n.GerarArquivoTXT();
    EXPECT_EQ(conteudo(arquivo), golden(QStringLiteral("NFE123115032017.TXT")));

    // A missing folder, parents included, is created.
    n.CaminhoNFe = dir.filePath(QStringLiteral("outra/pasta/"));
    // This folder already ends in a slash, unlike the ones before.
    n.GerarArquivoTXT();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("outra/pasta/NFE123115032017.TXT"))));
}

TEST(ExportacaoTXT, WhatCannotBeReadAsANumberOrDateStopsTheExport)
{
    // The lambdas capture nothing, which lets them convert to the plain function pointer. Each
    // spoils one thing in a model that minimo has made exportable, so the message can come from
    // that change alone.
    struct Caso
    {
        const char *caso;
        void (*estragar)(NFe::TNFe &);
        const char *mensagem;
    };
    // The first two cases fail at different stages. Series 1A is padded into the 43-position key
    // and stops at its check digit, before record B is reached. An empty number is padded with
    // zeros there, so the key passes and the error comes from record B.
    const Caso casos[] = {
        {"série com letra", [](NFe::TNFe &n) { n.IDNFe.serie = QStringLiteral("1A"); },
         "'A' não é um valor inteiro válido "
         "(chave de acesso 000000000000000000000001A000000123000000000)"},
        {"número vazio", [](NFe::TNFe &n) { n.IDNFe.nNF.clear(); },
         "'' não é um valor inteiro válido (registro B, campo nNF)"},
        {"data do fisco",
         [](NFe::TNFe &n) {
             // The CNPJ is what brings record D into the file; without it the empty dates of
             // minimo do no harm. The emission date is valid, so the error falls on the payment
             // date.
             n.FIsco.CNPJ = QStringLiteral("1");
             n.FIsco.dEmi = QStringLiteral("14/03/2017");
         },
         "'' não é uma data válida (registro D, campo dPag)"},
        {"vencimento",
         [](NFe::TNFe &n) {
             NFe::TCobranca c;
             c.nDup = QStringLiteral("1");
             // An existing date in year-first order is refused: the order is part of the format
             // and is not guessed.
             c.dVenc = QStringLiteral("2017-03-15");
             n.ListaCobranca.Add(c);
         },
         "'2017-03-15' não é uma data válida (registro Y07, campo dVenc)"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.caso);
        QTemporaryDir dir;
        NFe::TNFe n;
        minimo(n);
        caso.estragar(n);
        n.CaminhoNFe = dir.path();
        try {
            n.GerarArquivoTXT();
            ADD_FAILURE() << "sem erro";
        } catch (const ConversionError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(caso.mensagem));
        }
        // Checks that the folder holds no file at all, not even the beginning of one.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }
}

TEST(ExportacaoTXT, SeriesAndNumberLoseTheirZerosInRecordBButNotInTheKey)
{
    QTemporaryDir dir;
    NFe::TNFe n;
    minimo(n);
    n.IDNFe.serie = QStringLiteral("001");
    n.CaminhoNFe = dir.path();
    n.GerarArquivoTXT();
    // The name takes the series as typed, 001. The two adjacent literals form one string, split
    // between series and date.
    EXPECT_EQ(n.NomeArq, QStringLiteral("NFE123001" "15032017.TXT"));
    const QList<QByteArray> linhas = conteudo(n.CaminhoNFe + n.NomeArq).split('\n');
    EXPECT_TRUE(linhas.at(2).contains("|1  |123      |"));
    // The series starts at position 22, after 2 digits of state, 4 of year and month, 14 of CNPJ
    // and 2 of model. Record B above has it as a number padded to 3 characters.
    EXPECT_EQ(n.ChaveAcesso().mid(22, 3), QStringLiteral("001"));
}

TEST(ExportacaoTXT, TheAccessKeyIsBuiltFromTheIdentification)
{
    NFe::TNFe n;
    n.IDNFe.SetcUF(QStringLiteral("XX"));
    // An unknown state leaves the code empty, and the key then pads it to 00.
    EXPECT_EQ(n.IDNFe.cUF(), QString());
    n.SetChaveAcesso();
    EXPECT_TRUE(n.ChaveAcesso().startsWith(QStringLiteral("00")));
    n.IDNFe.SetcUF(QStringLiteral("sp"));
    EXPECT_EQ(n.IDNFe.cUF(), QStringLiteral("35"));
    n.IDNFe.SetcUF(QStringLiteral("35"));
    EXPECT_EQ(n.IDNFe.cUF(), QStringLiteral("35"));
    n.IDNFe.SetcUF(QStringLiteral("Df"));
    EXPECT_EQ(n.IDNFe.cUF(), QStringLiteral("53"));
    // The leading space makes the abbreviation unknown. SetcUF then keeps the previous code, the
    // 53 of DF, and does not clear it.
    n.IDNFe.SetcUF(QStringLiteral(" RO"));
    EXPECT_EQ(n.IDNFe.cUF(), QStringLiteral("53"));

    n.IDNFe.SetcUF(QStringLiteral("SP"));
    n.IDNFe.AAMM = QStringLiteral("1703");
    n.IDNFe.CNPJ = QStringLiteral("11.222.333/0001-81");
    n.IDNFe.modf = QStringLiteral("55");
    n.IDNFe.serie = QStringLiteral("1");
    n.IDNFe.nNF = QStringLiteral("00000123");
    n.IDNFe.tpEmis = 1;
    n.IDNFe.cNF = 123;
    // The argument has no effect: the key is rebuilt from the fields set above. It breaks down as
    // 35, 1703, 11222333000181, 55, 001, 000000123, 1 and 00000123, which is 43 digits; the check
    // digit is kept apart.
    n.SetChaveAcesso(QStringLiteral("qualquer valor"));
    EXPECT_EQ(n.ChaveAcesso(), QStringLiteral("3517031122233300018155001000000123100000123"));
    // With 15 digits the CNPJ is cut on the left, so its last 14 stay and the positions after it
    // do not move.
    n.IDNFe.CNPJ = QStringLiteral("911222333000181");
    n.SetChaveAcesso();
    EXPECT_EQ(n.ChaveAcesso().mid(6, 14), QStringLiteral("11222333000181"));

    // Only cNF differs from zero: its digit weighs 2, so cNF 0, 6 and 1 leave remainders 0,
    // 1 and 2.
    struct Caso
    {
        int cNF;
        const char *digito;
    };
    for (const Caso &caso : {Caso{0, "0"}, Caso{6, "0"}, Caso{1, "9"}, Caso{5, "1"}}) {
        NFe::TNFe z;
        z.IDNFe.cNF = caso.cNF;
        z.SetChaveAcesso();
        // Works on the key already stored, so SetChaveAcesso has to come first; the text passed in
        // is ignored here too. For cNF 5 the sum is 10 and 11 - 10 gives 1.
        z.SetDVChaveAcesso(QStringLiteral("x"));
        EXPECT_EQ(z.DVChaveAcesso(), QLatin1String(caso.digito)) << caso.cNF;
    }
    NFe::TNFe letra;
    letra.IDNFe.serie = QStringLiteral("1A");
    // Building the key accepts the letter, since it just pads and joins texts. The failure comes
    // when the check digit needs each position as a number.
    letra.SetChaveAcesso();
    EXPECT_THROW(letra.SetDVChaveAcesso(), ConversionError);
}

TEST(ExportacaoTXT, FormatarAndLimparTextoNormaliseFieldTexts)
{
    struct Caso
    {
        const char *texto;
        int largura;
        bool direita;
        char enche;
        const char *esperado;
    };
    // With direita true the text stays at the left, filled or cut on the right; with false it is
    // the other way round, so abcdef cut to 3 gives ABC or DEF. The results show the order of the
    // steps: outer spaces are trimmed first, then the text is cut or filled, and characters are
    // converted last. That is why the filler x comes out as X and the filler '.' as a space.
    const Caso casos[] = {
        {"  ação  ", 6, true, '.', "ACAO  "},
        {"  ação  ", 2, false, '0', "AO"},
        {"Preço?", 8, true, ' ', "PRECO   "},
        {"linha1\nlinha2\tfim\r\n", 20, true, ' ', "LINHA1 LINHA2 FIM   "},
        {"123", 5, false, 'x', "XX123"},
        {"abcdef", 3, true, ' ', "ABC"},
        {"abcdef", 3, false, ' ', "DEF"},
        {"Åæ×€a|b", 7, true, ' ', "    A|B"},
        {"", 2, false, '0', "00"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(NFe::TNFe::Formatar(QString::fromUtf8(c.texto), c.largura, c.direita,
                                      QLatin1Char(c.enche)),
                  QString::fromUtf8(c.esperado))
            << c.texto;

    // Unlike Formatar, LimparTexto keeps the case and deletes unwanted characters without putting
    // a space in their place. The text can therefore shrink, and removing the & between two spaces
    // leaves both.
    const char *const limpos[][2] = {
        {"11.222.333/0001-81", "11222333000181"},
        {"(19) 3234-5678", "19 32345678"},
        {"Ê", "Ê"},
        {"Ú", "U"},
        {"São João & Cia_ãçñ", "Sao Joao  Ciaacn"},
        {"a'b\\c", "a'b\\c"},
        {"@\"`<>!#$%¨*()+={}[]?;:,|~^´æÆø£ØƒªºÀ¿®½¼ßµþýÝ", "A"},
    };
    for (const auto &l : limpos)
        EXPECT_EQ(NFe::TNFe::LimparTexto(QString::fromUtf8(l[0])), QString::fromUtf8(l[1]))
            << l[0];
}

namespace {

// Adds nothing to its base; it exists so that FindInstanceOf can be asked for an exact type and
// for a type including its descendants.
class ItemEspecial : public NFe::TProdutosServicos
{
};

} // namespace

TEST(ExportacaoTXT, ListsOwnCopiesOfWhatIsAddedAndTheEntriesTheyAreGiven)
{
    NFe::TListaProdutosServicos lista;
    NFe::TProdutosServicos rascunho;
    rascunho.cProd = QStringLiteral("A");
    rascunho.ICMS.vICMS = 18;
    EXPECT_EQ(lista.Add(rascunho), 0);
    rascunho.cProd = QStringLiteral("B");
    // The draft is changed after it was added. Entry 0 must keep 18, nested tax groups included,
    // which proves that Add stored a copy and not a reference.
    rascunho.ICMS.vICMS = 7;
    EXPECT_EQ(lista.Add(rascunho), 1);
    EXPECT_EQ(lista.Items(0).cProd, QStringLiteral("A"));
    EXPECT_EQ(lista.Items(0).ICMS.vICMS, 18);
    EXPECT_EQ(lista.Items(1).ICMS.vICMS, 7);
    EXPECT_NE(&lista.Items(0), &rascunho);

    auto *especial = new ItemEspecial;
    // Insert takes the pointer itself, not a copy, so IndexOf finds this very address. The list
    // owns the object from here on, which is why the test has no delete for it.
    lista.Insert(1, especial);
    EXPECT_EQ(lista.IndexOf(especial), 1);
    EXPECT_EQ(lista.Items(2).cProd, QStringLiteral("B"));
    EXPECT_EQ(lista.FindInstanceOf<ItemEspecial>(true, 0), 1);
    // The list now holds A, the special item and B. The first argument asks for the exact type and
    // the second is the starting index: from 1, an exact search passes over the derived item and
    // finds 2, while the next line accepts it and finds 1.
    EXPECT_EQ(lista.FindInstanceOf<NFe::TProdutosServicos>(true, 1), 2);
    EXPECT_EQ(lista.FindInstanceOf<NFe::TProdutosServicos>(false, 1), 1);
    EXPECT_EQ(lista.FindInstanceOf<ItemEspecial>(true, 2), -1);
    // A start equal to Count is allowed and finds nothing; it does not throw as Items does for an
    // index out of range.
    EXPECT_EQ(lista.FindInstanceOf<NFe::TProdutosServicos>(false, lista.Count()), -1);
    EXPECT_EQ(lista.Remove(especial), 1);
    // The draft has the same content as the last entry and is still not found: entries are matched
    // by address.
    EXPECT_EQ(lista.Remove(&rascunho), -1);
    EXPECT_EQ(lista.Count(), 2);
    EXPECT_THROW(lista.Items(2), NFe::EListaIndice);
    EXPECT_THROW(lista.Items(-1), NFe::EListaIndice);

    NFe::TProdutosServicos copia;
    // Assign copies the nested groups as well, so the later change to 99 in the list does not
    // reach the copy.
    copia.Assign(lista.Items(1));
    lista.Items(1).ICMS.vICMS = 99;
    EXPECT_EQ(copia.cProd, QStringLiteral("B"));
    EXPECT_EQ(copia.ICMS.vICMS, 7);

    // The list of charges follows the same copying rule, which modeloA relies on when it reuses
    // one variable for several entries.
    NFe::TListaCobrancas cobrancas;
    NFe::TCobranca c;
    c.nDup = QStringLiteral("1");
    cobrancas.Add(c);
    c.nDup = QStringLiteral("2");
    cobrancas.Add(c);
    EXPECT_EQ(cobrancas.Items(0).nDup, QStringLiteral("1"));
    EXPECT_EQ(cobrancas.Items(1).nDup, QStringLiteral("2"));
}
