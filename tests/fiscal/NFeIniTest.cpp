/*
 * Exercises the INI form of an NF-e in both directions: LerNFeIni fills a TNFe from text and
 * GerarNFeIni writes one back. The early tests call these functions directly, many of them through
 * tables whose cases prepare a text or a document and then check the result with a lambda. The
 * later tests go through TNotasFiscais, which takes defaults from the component's configuration
 * and builds the XML and the access key after reading. Writing requires a valid key in infNFe.ID
 * and reading does not bring one back, so a document that was merely read needs its ID restored,
 * or its XML built, before it can be written.
 */
#include "NFeIniDocumento.h"

#include "dfe/services/documents/NFeIni.h"
#include "dfe/services/documents/NotasFiscais.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "platform/Exceptions.h"
#include "platform/os/Cp1252.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace nfe_ini;

namespace {

// A fixture that cannot be opened yields a marker text holding its path instead of an empty
// string, so the comparison in the calling test fails and shows which path was tried.
QString goldenIni(const char *nome)
{
    // The directory macro has to expand to a string literal, because it is joined to "/fiscal/" by
    // literal concatenation at compile time.
    QFile f(QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/fiscal/") + QLatin1String(nome));
    // Opened without QIODevice::Text, so the CR LF pairs reach the test unchanged. With that flag
    // Windows would turn them into LF and the exact comparison with the writer's output would
    // fail.
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("(sem arquivo %1)").arg(f.fileName());
    return QString::fromUtf8(f.readAll());
}

// Reads into a fresh TNFe, so what a test sees comes from the constructors, the text or padroes.
// When a conversion throws, the partly filled document is lost with this frame; tests that inspect
// it call LerNFeIni on a document of their own.
TNFe lido(const QString &ini, const PadroesNFeIni &padroes = PadroesNFeIni())
{
    TNFe n;
    LerNFeIni(n, ini, padroes);
    return n;
}

// Lines of INI text joined with CR LF.
QString ini(std::initializer_list<const char *> linhas)
{
    QString t;
    // The last line gets its ending too: ini({"[ide]", "nNF=7"}) gives "[ide]\r\nnNF=7\r\n". The
    // literals are taken as UTF-8.
    for (const char *l : linhas)
        t += QString::fromUtf8(l) + QStringLiteral("\r\n");
    return t;
}

// The smallest document the writer accepts: one with a valid key.
TNFe comChave()
{
    TNFe n;
    n.infNFe.ID = QStringLiteral("NFe") + chaveValida();
    // The version selects the layout of some groups. The medicine case below sets 3.10 over this
    // value to get the section that carries the lot.
    n.infNFe.SetVersao(4.0);
    return n;
}

} // namespace

TEST(NFeIni, AFullDocumentIsWrittenAsTheTablesLayItOut)
{
    TNFe a = nfeCompleta();
    a.Ide.cUF = 43; // read back from the issuer's state
    const QString texto = GerarNFeIni(a);
    EXPECT_EQ(texto, goldenIni("nfe-completa.ini"));
    // A section header directly follows the last value of the section before it, with no blank
    // line between them, and the text ends in a single CR LF.
    EXPECT_TRUE(texto.endsWith(QStringLiteral("Autorizado o uso da NF-e\r\n")));
    EXPECT_FALSE(texto.contains(QStringLiteral("\r\n\r\n")));
}

TEST(NFeIni, AWrittenDocumentReadsBackWhole)
{
    TNFe a = nfeCompleta();
    // 43 disagrees with the issuer's state, whose code is 35. The check on b.Ide.cUF below can
    // therefore tell a derived value from one that was kept.
    a.Ide.cUF = 43;
    const TNFe b = lido(GerarNFeIni(a));

    // What the format leaves out or changes on the way.
    const auto semHora = [](const QDateTime &d) { return d.time() == QTime(0, 0); };
    // One known difference between the document written and the one read back. The predicates
    // capture a and b by reference, so they must run while both are alive, and caso names the
    // failing entry in the output.
    struct Assimetria
    {
        const char *caso;
        std::function<bool()> vale;
    };
    const Assimetria assimetrias[] = {
        {"ID não é lido", [&] { return b.infNFe.ID.isEmpty(); }},
        {"cUF vem do estado do emitente", [&] { return b.Ide.cUF == 35; }},
        {"o modelo de ECF é escrito como modelo e lido de mod",
         [&] { return b.Ide.NFref[4].RefECF.modelo == ECFModRefVazio; }},
        {"itens numerados pelas seções",
         [&] { return b.Det[0].Prod.nItem == 1 && b.Det[1].Prod.nItem == 2; }},
        {"hSaiEnt não é escrita", [&] { return b.Ide.hSaiEnt.isNull(); }},
        {"procNFe não é lido", [&] { return b.procNFe.cStat == 0 && b.procNFe.nProt.isEmpty(); }},
        {"datas escritas sem hora; a entrada em contingência com a sua",
         [&] {
             // dhCont is compared with its time of day, while the other dates must come back at
             // midnight.
             return b.Ide.dhCont == a.Ide.dhCont && semHora(b.Avulsa.dEmi) && semHora(b.Det[0].Prod.DI[0].dDi)
                 && b.Cobr.Dup[0].dVenc == quando(2017, 4, 15);
         }},
        {"medicamento 4.00 volta sem o lote",
         [&] {
             // In version 4.00 the product code and vPMC make the round trip. The lot number, its
             // quantity and the manufacturing date come back empty.
             const TmedCollectionItem &m = b.Det[0].Prod.med[0];
             return m.cProdANVISA == QLatin1String("1234567890123") && m.nLote.isEmpty()
                 && m.qLote.isZero() && m.dFab.isNull() && m.vPMC == c(99.9);
         }},
    };
    for (const Assimetria &x : assimetrias)
        EXPECT_TRUE(x.vale()) << x.caso;
    // Kept as they were: the taxable event's own municipality (not the issuer's), the
    // recipient's municipal registration, the partition group of the second item.
    EXPECT_NE(a.Ide.cMunFG, a.Emit.EnderEmit.cMun);
    // The check before this one guards it: if the two municipalities were equal in the source
    // document, this comparison would pass even when the reader took the issuer's.
    EXPECT_EQ(b.Ide.cMunFG, a.Ide.cMunFG);
    // Another guard. With an empty registration in the source, the comparison below would hold
    // even if the field were lost.
    EXPECT_FALSE(a.Dest.IM.isEmpty());
    EXPECT_EQ(b.Dest.IM, a.Dest.IM);
    EXPECT_EQ(b.Det[1].Imposto.ICMS.CST, cstPart10);

    // Everything else comes back: the original, changed as listed, writes the same text.
    TNFe esperado = a;
    // From here esperado receives by hand the differences checked above that would show in the
    // text. hSaiEnt and the medicine's lot need no entry, because the writer puts neither in a
    // 4.00 text.
    esperado.Ide.cUF = 35;
    esperado.Ide.NFref[4].RefECF.modelo = ECFModRefVazio;
    esperado.Avulsa.dEmi = quando(2017, 3, 14);
    esperado.Det[0].Prod.nItem = 1;
    esperado.Det[1].Prod.nItem = 2;
    esperado.Det[0].Prod.DI[0].dDi = quando(2017, 2, 1);
    esperado.Cobr.Dup[0].dVenc = quando(2017, 4, 15);
    esperado.Cobr.Dup[1].dVenc = quando(2017, 5, 15);
    // The reader skips the authorization result, so the expected document carries a default one.
    // Left as in the original, it would put different values in the text.
    esperado.procNFe = TProcNFe();
    TNFe relido = b;
    // Reading left the ID empty and GerarNFeIni refuses a document without a valid key, so the
    // original's is put back before writing.
    relido.infNFe.ID = a.infNFe.ID;
    // Comparing texts covers whatever the writer emits without a check per field. A field that it
    // does not write can differ unnoticed here, which is why such fields have their own checks
    // above.
    EXPECT_EQ(GerarNFeIni(relido), GerarNFeIni(esperado));
    EXPECT_EQ(b.InfAdic.infCpl, QStringLiteral("Linha 1;Linha 2")); // a value has one line
    // The places and the parties allowed to fetch the XML come back whole.
    for (const auto &[lido, escrito] :
         {std::pair<const TLocal *, const TLocal *>{&b.Retirada, &a.Retirada},
          std::pair<const TLocal *, const TLocal *>{&b.Entrega, &a.Entrega}}) {
        EXPECT_EQ(lido->xNome, escrito->xNome);
        EXPECT_EQ(lido->CEP, escrito->CEP);
        EXPECT_EQ(lido->fone, escrito->fone);
        EXPECT_EQ(lido->IE, escrito->IE);
    }
    // A fatal check, because indexing autXML below needs the entry to exist.
    ASSERT_EQ(b.autXML.Count(), a.autXML.Count());
    EXPECT_EQ(b.autXML[0].CNPJCPF, a.autXML[0].CNPJCPF);
    // Exact comparison of doubles: ten decimal places here and a digit in the seventh place below
    // must survive both the formatting and the parsing, with no rounding to the two places of a
    // money amount.
    EXPECT_EQ(b.Det[0].Prod.vUnCom, 10.1234567891);
    EXPECT_EQ(b.cana.qTotAnt, 0.0000001);
}

TEST(NFeIni, AnEmptyTextGivesTheDefaultsAndTheConfiguration)
{
    // The three values set here differ from what a plain 4.00 production or test setup would give
    // together, so the checks on Versao, tpEmis and tpAmb below show that they came from this
    // structure.
    PadroesNFeIni padroes;
    padroes.VersaoDF = ve310;
    padroes.FormaEmissao = teContingencia;
    padroes.Ambiente = taProducao;
    const TNFe n = lido(QString(), padroes);
    EXPECT_EQ(n.Ide.modelo, 65);
    EXPECT_EQ(n.Ide.serie, 1);
    EXPECT_EQ(n.Ide.tpNF, tnSaida);
    EXPECT_EQ(n.Ide.idDest, doInterna);
    EXPECT_EQ(n.Ide.tpImp, tiRetrato);
    EXPECT_EQ(n.Ide.finNFe, fnNormal);
    EXPECT_EQ(n.Ide.verProc, QStringLiteral("TucaNFe"));
    EXPECT_EQ(n.Ide.tpEmis, teContingencia);
    EXPECT_EQ(n.Ide.tpAmb, taProducao);
    // ve310 arrives as the number 3.10. The text itself names no version.
    EXPECT_EQ(n.infNFe.Versao(), 3.10);
    EXPECT_EQ(n.Emit.CRT, crtRegimeNormal);
    EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(n.Dest.EnderDest.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(n.Dest.indIEDest, inContribuinte);
    EXPECT_EQ(n.Total.ISSQNtot.cRegTrib, RTISSMicroempresaMunicipal);
    // Counts cannot be negative, so a sum of zero proves that the four collections are empty.
    EXPECT_EQ(n.Ide.NFref.Count() + n.Det.Count() + n.Transp.Vol.Count() + n.pag.Count(), 0);
    // A missing date is left null without an error. An impossible one, such as 31/02/2017, stops
    // the read, as a later test shows.
    EXPECT_TRUE(n.Ide.dEmi.isNull());
}

// Each case reads one text into a new document.
TEST(NFeIni, TheReaderFollowsAliasesDefaultsAndPresenceRules)
{
    // One text and the checks on the document read from it. The section and key names in the texts
    // are the interface under test, so an alias dropped from the reader shows up as a failed case.
    struct Caso
    {
        const char *caso;
        QString texto;
        std::function<void(const TNFe &)> verificar;
    };
    const Caso casos[] = {
        {"o último alias presente vence",
         ini({"[Identificacao]", "NaturezaOperacao=B", "natOp=A", "mod=55", "Modelo=x"}),
         [](const TNFe &n) {
             // Precedence belongs to the reader's list of aliases and not to the order of the
             // lines: NaturezaOperacao stands first in the text and still wins over natOp.
             EXPECT_EQ(n.Ide.natOp, "B");
             EXPECT_EQ(n.Ide.modelo, 55); // an unreadable alias falls back to the one before
         }},
        {"[ide] quando não há [Identificacao]", ini({"[ide]", "nNF=7"}),
         [](const TNFe &n) { EXPECT_EQ(n.Ide.nNF, 7); }},
        {"[Identificacao] vence [ide]; um cabeçalho sem chaves não conta",
         ini({"[ide]", "nNF=7", "[Identificacao]", "nNF=8", "[emit]", "xNome=E",
              "[Emitente]"}),
         [](const TNFe &n) {
             EXPECT_EQ(n.Ide.nNF, 8);
             // [Emitente] is present but has no keys under it, so the reader still goes to [emit]
             // for the name.
             EXPECT_EQ(n.Emit.xNome, "E");
         }},
        {"códigos fora da tabela dão o primeiro membro",
         ini({"[Identificacao]", "tpNF=5", "[Emitente]", "CRT=7"}),
         [](const TNFe &n) {
             // A default covers a missing key and not a bad code. Without tpNF the document gets
             // tnSaida, but a value outside the table gives tnEntrada.
             EXPECT_EQ(n.Ide.tpNF, tnEntrada);
             EXPECT_EQ(n.Emit.CRT, crtRegimeNormal);
         }},
        {"CRT vazio é o regime normal; um código vazio não toma o padrão",
         ini({"[Emitente]", "CRT=", "[Identificacao]", "tpNF="}),
         [](const TNFe &n) {
             EXPECT_EQ(n.Emit.CRT, crtRegimeNormal);
             EXPECT_EQ(n.Ide.tpNF, tnEntrada);
         }},
        {"datas com - ou /, com hora, e 0 sem data",
         ini({"[Identificacao]", "dEmi=15-03-2017 10:20", "dSaiEnt=15/03/2017", "dhCont=0",
              "[Avulsa]", "CNPJ=1", "dEmi=", "vDAR=1.234,50", "[Total]", "vNF=1234,5",
              "vProd= 1234.5 "}),
         [](const TNFe &n) {
             // The date is read day first, with either separator, and the time is optional.
             // Without one, as in dSaiEnt, the result is midnight.
             EXPECT_EQ(n.Ide.dEmi, quando(2017, 3, 15, 10, 20));
             EXPECT_EQ(n.Ide.dSaiEnt, quando(2017, 3, 15));
             // 0 is also what the writer puts for an empty date, as dVal=0 in the medicine case
             // further down shows, so the reader has to take it as null and not as an error.
             EXPECT_TRUE(n.Ide.dhCont.isNull());
             EXPECT_TRUE(n.Avulsa.dEmi.isNull());
             EXPECT_TRUE(n.Avulsa.vDAR.isZero()); // no thousands separator
             EXPECT_EQ(n.Total.ICMSTot.vNF, c(1234.5));
             // Both the comma and the point are accepted as decimal separator, and blanks around
             // the number are ignored. vDAR above holds both signs, cannot be read as a number and
             // becomes zero without an error.
             EXPECT_EQ(n.Total.ICMSTot.vProd, c(1234.5));
         }},
        {"inteiros decimais ou 0x, o padrão quando ilegíveis",
         ini({"[Identificacao]", "Codigo=0x1F", "Serie=", "nNF=abc"}),
         [](const TNFe &n) {
             // Hexadecimal 1F is 1 * 16 + 15 = 31.
             EXPECT_EQ(n.Ide.cNF, 31);
             // The empty Serie falls back to its default of 1 and the unreadable nNF to 0. These
             // keys tolerate bad input, unlike qVol or the cMunFG of an ISSQN section, which raise
             // ConversionError.
             EXPECT_EQ(n.Ide.serie, 1);
             EXPECT_EQ(n.Ide.nNF, 0);
         }},
        {"cUF lido do emitente; cMunFG da identificação vence o do emitente",
         ini({"[Identificacao]", "cUF=43", "cMunFG=3118601", "[Emitente]", "UF=MG",
              "CidadeCod=3106200"}),
         [](const TNFe &n) {
             // The 43 in the text is overruled by the issuer's side: 31 is the code of MG.
             EXPECT_EQ(n.Ide.cUF, 31);
             EXPECT_EQ(n.Ide.cMunFG, 3118601);
             EXPECT_EQ(n.Emit.EnderEmit.cMun, 3106200);
         }},
        {"sem cMunFG na identificação, CidadeCod vale para os dois",
         ini({"[Identificacao]", "cUF=43", "[Emitente]", "UF=MG", "CidadeCod=3106200"}),
         [](const TNFe &n) {
             // CidadeCod fills the issuer's address and also stands in for the missing cMunFG. In
             // the case before this one the explicit 3118601 kept the two apart.
             EXPECT_EQ(n.Ide.cMunFG, 3106200);
             EXPECT_EQ(n.Emit.EnderEmit.cMun, 3106200);
         }},
        {"número do endereço: Numero presente e vazio vence nro",
         ini({"[Emitente]", "nro=10", "Numero=", "[Destinatario]", "Complemento=B"}),
         [](const TNFe &n) {
             // For a text key, being present is enough to win, even with no value. That differs
             // from the integer alias above, where the unreadable Modelo=x gave way to mod=55.
             EXPECT_EQ(n.Emit.EnderEmit.nro, "");
             EXPECT_EQ(n.Dest.EnderDest.xCpl, "B");
         }},
        {"referências por Tipo ou pela chave que têm; a primeira lacuna encerra",
         ini({"[NFref001]", "Tipo=nfe", "refNFe=K1", "[NFref002]", "IE=ISENTO", "CPF=1",
              "[NFref003]", "Tipo=XYZ", "refNFe=K3", "[NFref004]", "Tipo=", "nECF=5",
              "ModECF=2c", "[NFref006]", "refNFe=K6"}),
         [](const TNFe &n) {
             // [NFref005] is missing, so the walk stops there and [NFref006] is not reached.
             ASSERT_EQ(n.Ide.NFref.Count(), 4);
             EXPECT_EQ(n.Ide.NFref[0].refNFe, "K1");
             // Without Tipo, the keys present decide the kind: IE marks this reference as
             // belonging to RefNFP, and CPF is stored in the same CNPJCPF field that a CNPJ would
             // use.
             EXPECT_EQ(n.Ide.NFref[1].RefNFP.IE, "ISENTO");
             EXPECT_EQ(n.Ide.NFref[1].RefNFP.CNPJCPF, "1");
             EXPECT_TRUE(n.Ide.NFref[2].refNFe.isEmpty()); // an unknown kind fills nothing
             // An empty Tipo counts as no Tipo, so nECF decides the kind. An unknown one such as
             // XYZ does not fall through to this search, and its refNFe is ignored.
             EXPECT_EQ(n.Ide.NFref[3].RefECF.modelo, ECFModRef2C);
         }},
        {"avulsa só com CNPJ; retirada só com documento",
         ini({"[Avulsa]", "CNPJ=", "xOrgao=X", "[Retirada]", "CNPJ=", "xLgr=R", "[Entrega]",
              "CPF=123", "xLgr=E"}),
         [](const TNFe &n) {
             // The group depends on a CNPJ with a value. Here the key is present but empty, so
             // xOrgao is dropped along with it.
             EXPECT_TRUE(n.Avulsa.xOrgao.isEmpty());
             EXPECT_TRUE(n.Retirada.xLgr.isEmpty());
             // Either document opens the group, and both kinds go into CNPJCPF.
             EXPECT_EQ(n.Entrega.CNPJCPF, "123");
             EXPECT_EQ(n.Entrega.xLgr, "E");
         }},
        {"autXML pelos dígitos", ini({"[autXML001]", "CNPJ=11.222.333/0001-81", "[autXML002]",
                                      "CPF=abc"}),
         [](const TNFe &n) {
             // Punctuation is removed before the entry is judged. "abc" has no digits left, so it
             // adds no entry.
             ASSERT_EQ(n.autXML.Count(), 1);
             EXPECT_EQ(n.autXML[0].CNPJCPF, "11222333000181");
         }},
        {"itens: cProd vazio ainda é item; a primeira lacuna encerra; nItem pela seção",
         ini({"[Produto001]", "cProd=", "nItem=5", "uCom=KG", "qCom=1,5", "vUnCom=2",
              "[det002]", "Codigo=C2", "uTrib=UN", "[Produto004]", "cProd=C4"}),
         [](const TNFe &n) {
             // An item exists when its cProd key does, whatever its value. The absent third
             // section ends the list, so C4 is not read.
             ASSERT_EQ(n.Det.Count(), 2);
             EXPECT_EQ(n.Det[0].Prod.nItem, 1);
             // The taxable unit, quantity and price that the text leaves out are copied from the
             // commercial ones: KG, 1.5 and 2. The second item gives its own uTrib and keeps it.
             EXPECT_EQ(n.Det[0].Prod.uTrib, "KG");
             EXPECT_EQ(n.Det[0].Prod.qTrib, c(1.5));
             EXPECT_EQ(n.Det[0].Prod.vUnTrib, 2.0);
             EXPECT_EQ(n.Det[1].Prod.cProd, "C2");
             EXPECT_EQ(n.Det[1].Prod.nItem, 2);
             EXPECT_EQ(n.Det[1].Prod.uTrib, "UN");
             EXPECT_EQ(n.Det[0].Prod.IndTot, itSomaTotalNFe);
         }},
        {"código de barras: EAN vazio vence cEAN; sem os dois fica como estava",
         ini({"[Produto001]", "cProd=A", "cEAN=789", "EAN=", "[Produto002]", "cProd=B",
              "cEANTrib="}),
         [](const TNFe &n) {
             EXPECT_EQ(n.Det[0].Prod.cEAN, "");
             // Comparing with a new TProd ties the expectation to whatever the constructor sets,
             // so changing that initial value does not break this case.
             EXPECT_EQ(n.Det[1].Prod.cEAN, TProd().cEAN);
             EXPECT_EQ(n.Det[1].Prod.cEANTrib, TProd().cEANTrib);
         }},
        {"declarações de importação e adições, também como adi",
         ini({"[Produto001]", "cProd=A", "[DI001001]", "nDi=D1", "dDi=01/02/2017",
              "[LADI001001001]", "nAdicao=1", "[LADI001001002]", "NumeroAdicao=2",
              "cFabricante=F", "[DI001002]", "NumeroDI=D2", "[adi001002001]", "nAdicao=7",
              "nSeqAdi=9"}),
         [](const TNFe &n) {
             // Nested sections are numbered by concatenation, three digits per level:
             // [LADI001001002] is item 1, declaration 1, addition 2. A number out of step attaches
             // the section to another parent or leaves it unread.
             const TProd &p = n.Det[0].Prod;
             ASSERT_EQ(p.DI.Count(), 2);
             ASSERT_EQ(p.DI[0].adi.Count(), 2);
             EXPECT_EQ(p.DI[0].adi[1].nAdicao, 2);
             EXPECT_EQ(p.DI[0].adi[1].nSeqAdi, 2); // its own number by default
             EXPECT_EQ(p.DI[0].tpViaTransp, tvMaritima);
             ASSERT_EQ(p.DI[1].adi.Count(), 1);
             EXPECT_EQ(p.DI[1].nDi, "D2");
             // An explicit nSeqAdi is kept apart from nAdicao, which is 7 here.
             EXPECT_EQ(p.DI[1].adi[0].nSeqAdi, 9);
         }},
        {"ICMS só com CSOSN; sem CST nem CSOSN não é lido",
         ini({"[Produto001]", "cProd=A", "[ICMS001]", "CSOSN=102", "[Produto002]", "cProd=B",
              "[ICMS002]", "CST=", "orig=2"}),
         [](const TNFe &n) {
             // A CSOSN alone is enough for the group to be read. The absent CST then becomes
             // cst00, so the CST of such an item says nothing about the text.
             EXPECT_EQ(n.Det[0].Imposto.ICMS.CST, cst00);
             EXPECT_EQ(n.Det[0].Imposto.ICMS.CSOSN, csosn102);
             // orig=2 is not stored because the whole section is skipped, which leaves the value
             // the document started with.
             EXPECT_EQ(n.Det[1].Imposto.ICMS.orig, oeNacional);
         }},
        {"IPI com CST 88 lê só a CST; PIS fora da tabela também",
         ini({"[Produto001]", "cProd=A", "[IPI001]", "CST=88", "vIPI=5", "[PIS001]",
              "CST=00", "vPIS=3", "[COFINS001]", "CST=99", "Valor=4"}),
         [](const TNFe &n) {
             const TImposto &t = n.Det[0].Imposto;
             // An unknown code falls to the first member as elsewhere, but the amounts are skipped
             // as well: vIPI=5 and vPIS=3 are not stored. 99 is a known COFINS code, so its
             // Valor=4 is read.
             EXPECT_EQ(t.IPI.CST, ipi00);
             EXPECT_TRUE(t.IPI.vIPI.isZero());
             EXPECT_EQ(t.PIS.CST, pis01);
             EXPECT_TRUE(t.PIS.vPIS.isZero());
             EXPECT_EQ(t.COFINS.CST, cof99);
             EXPECT_EQ(t.COFINS.vCOFINS, c(4));
         }},
        {"PIS-ST pela base ou quantidade; ValorBase e Quantidade vazios não",
         ini({"[Produto001]", "cProd=A", "[PISST001]", "qBCProd=2", "[COFINSST001]",
              "ValorBase=", "Quantidade=", "vBC=9"}),
         [](const TNFe &n) {
             EXPECT_EQ(n.Det[0].Imposto.PISST.qBCProd, c(2));
             // ValorBase is present and hides vBC=9 although it is empty, so neither a base nor a
             // quantity remains to open the group.
             EXPECT_TRUE(n.Det[0].Imposto.COFINSST.vBC.isZero());
         }},
        {"ISSQN com base 0 não é lido", ini({"[Produto001]", "cProd=A", "[ISSQN001]", "vBC=0",
                                             "vAliq=5"}),
         [](const TNFe &n) { EXPECT_TRUE(n.Det[0].Imposto.ISSQN.vAliq.isZero()); }},
        {"combustível só com cProdANP; ICMSInter só com sua base",
         ini({"[Produto001]", "cProd=A", "[comb001]", "cProdANP=5", "[CIDE001]", "vCIDE=1",
              "[ICMSInter001]", "vICMSSTDest=2", "[ICMSCons001]", "vBCICMSSTCons=3",
              "[Produto002]", "cProd=B", "[CIDE002]", "vCIDE=1"}),
         [](const TNFe &n) {
             // cProdANP opens the fuel group, and the subsections depend on it. The second item
             // has a [CIDE002] but no fuel section, so its vCIDE stays zero.
             EXPECT_EQ(n.Det[0].Prod.comb.cProdANP, 5);
             EXPECT_EQ(n.Det[0].Prod.comb.CIDE.vCIDE, c(1));
             // This subsection also needs its own base. vICMSSTDest by itself is not enough, while
             // ICMSCons is read because its base is present.
             EXPECT_TRUE(n.Det[0].Prod.comb.ICMSInter.vICMSSTDest.isZero());
             EXPECT_EQ(n.Det[0].Prod.comb.ICMSCons.vBCICMSSTCons, c(3));
             EXPECT_TRUE(n.Det[1].Prod.comb.CIDE.vCIDE.isZero());
         }},
        {"totais: ValorNota vence vNF; ValorServicos de [Total] vence vServ",
         ini({"[Total]", "vNF=1", "ValorNota=2", "ValorServicos=9", "[ISSQNtot]", "vServ=3"}),
         [](const TNFe &n) {
             EXPECT_EQ(n.Total.ICMSTot.vNF, c(2));
             // This total has a source outside its own section: ValorServicos under [Total] gives
             // 9 and beats the 3 found under [ISSQNtot].
             EXPECT_EQ(n.Total.ISSQNtot.vServ, c(9));
         }},
        {"o troco é o do último pagamento",
         ini({"[pag001]", "tpag=01", "vTroco=5", "[pag002]", "tpag=03", "vPag=1"}),
         [](const TNFe &n) {
             ASSERT_EQ(n.pag.Count(), 2);
             // vTroco is a field of the collection and not of one payment, and reading a payment
             // overwrites it. The second payment has no vTroco, so the 5 of the first is replaced
             // by zero.
             EXPECT_TRUE(n.pag.vTroco.isZero());
             EXPECT_EQ(n.pag[1].tPag, fpCartaoCredito);
             EXPECT_EQ(n.pag[1].tBand, bcOutros);
         }},
        {"volumes com e sem lacres, lacres também como Lacre",
         ini({"[vol001]", "Quantidade=2", "[lacres001001]", "nLacre=A", "[Lacre001002]",
              "nLacre=B", "[Volume002]", "qVol=1", "[Volume003]", "qVol=", "[Lacre002001]",
              "nLacre=C"}),
         [](const TNFe &n) {
             // An empty qVol means there is no volume, so the third section adds nothing. Seals
             // are matched by volume number first: [Lacre002001] is seal 1 of volume 2.
             ASSERT_EQ(n.Transp.Vol.Count(), 2);
             EXPECT_EQ(n.Transp.Vol[0].qVol, 2);
             EXPECT_EQ(n.Transp.Vol[0].Lacres.Count(), 2);
             EXPECT_EQ(n.Transp.Vol[1].Lacres[0].nLacre, "C");
         }},
        {"compra só com xPed; exportação só com UFSaidaPais",
         ini({"[compra]", "xPed=P", "[exporta]", "UFSaidaPais=SP", "xLocExporta=X"}),
         [](const TNFe &n) {
             EXPECT_EQ(n.compra.xPed, "P");
             EXPECT_EQ(n.exporta.UFSaidaPais, "SP");
             EXPECT_TRUE(n.exporta.UFembarq.isEmpty());
         }},
        {"infRespTec com chaves; procNFe nunca",
         ini({"[infRespTec]", "xContato=C", "[procNFe]", "cStat=100"}),
         [](const TNFe &n) {
             EXPECT_EQ(n.infRespTec.xContato, "C");
             // cStat=100 in the text is ignored, so loading an INI does not make a document look
             // authorized.
             EXPECT_EQ(n.procNFe.cStat, 0);
         }},
        {"observações como obsCont ou InfAdic", ini({"[InfAdic001]", "Campo=C", "Texto=T",
                                                     "[obsFisco001]", "xCampo=", "xTexto=T"}),
         [](const TNFe &n) {
             // [InfAdic001] with Campo and Texto is another spelling of a taxpayer observation.
             // The tax authority's observation has an empty xCampo and is therefore not added, in
             // spite of its text.
             ASSERT_EQ(n.InfAdic.obsCont.Count(), 1);
             EXPECT_EQ(n.InfAdic.obsCont[0].xTexto, "T");
             EXPECT_EQ(n.InfAdic.obsFisco.Count(), 0);
         }},
        {"\\x com dois dígitos hexadecimais num texto de uma linha",
         QStringLiteral("[Identificacao]\\x0D\\x0AnatOp=B\\xE7\\x80\\xZZ\\x4\\x0D\\x0AnNF=5"),
         [](const TNFe &n) {
             // The escapes 0D and 0A are decoded before the text is split, which is how one line
             // can hold several keys. E7 gives ç and 80 gives €, as in Windows-1252 and not as in
             // Unicode. ZZ is not hexadecimal and a single digit is too short, so both sequences
             // stay as they were typed.
             EXPECT_EQ(n.Ide.natOp, QStringLiteral("Bç€\\xZZ\\x4"));
             EXPECT_EQ(n.Ide.nNF, 5);
         }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.caso);
        // An ASSERT that fails inside a case's lambda returns from that lambda alone, so the
        // remaining cases still run. The trace names the case in their messages.
        caso.verificar(lido(caso.texto));
    }
}

TEST(NFeIni, ReadingKeepsWhatTheDocumentHeldAndAppendsToItsCollections)
{
    TNFe n = comChave();
    n.Emit.EnderEmit.nro = QStringLiteral("55");
    n.Emit.xNome = QStringLiteral("ANTES");
    n.Det.New()->Prod.cProd = QStringLiteral("JÁ HAVIA");
    LerNFeIni(n, ini({"[Produto001]", "cProd=NOVO", "cEAN=1"}), PadroesNFeIni());
    // The key is untouched because the reader does not read an ID.
    EXPECT_EQ(n.infNFe.ID, comChave().infNFe.ID);
    // The house number stays as it was when the text has no key for it, unlike the name below,
    // which is reset. The document list relies on this to keep the SEM NUMERO of a new document.
    EXPECT_EQ(n.Emit.EnderEmit.nro, "55");
    EXPECT_EQ(n.Emit.xNome, ""); // a group that is read takes its defaults
    // [Produto001] becomes the second item: section numbers count within the text and are not
    // positions in a collection that already has entries.
    ASSERT_EQ(n.Det.Count(), 2);
    EXPECT_EQ(n.Det[1].Prod.cProd, "NOVO");
}

TEST(NFeIni, AValueThatMustConvertStopsTheReadAndKeepsWhatWasRead)
{
    // Pairs the expected message with checks on what had been read when the conversion failed. The
    // message quotes the raw value and then names its section and key, so a user can find the
    // line.
    struct Caso
    {
        const char *caso;
        QString texto;
        const char *mensagem;
        std::function<void(const TNFe &)> verificar;
    };
    const Caso casos[] = {
        {"31 de fevereiro", ini({"[Identificacao]", "nNF=9", "dEmi=31/02/2017"}),
         "'31/02/2017' não é uma data e hora válida ([Identificacao] dEmi)",
         [](const TNFe &n) { EXPECT_EQ(n.Ide.nNF, 9); }},
        {"ISSQN sem cMunFG",
         ini({"[Identificacao]", "nNF=9", "[Produto001]", "cProd=A", "[ICMS001]", "CST=00",
              "vBC=5", "[ISSQN001]", "vBC=10", "vAliq=2"}),
         "'' não é um valor inteiro válido ([ISSQN001] cMunFG)",
         [](const TNFe &n) {
             // The reader fills the document as it goes and undoes nothing. The item, its ICMS
             // base and the ISSQN rate are stored before cMunFG fails to convert.
             ASSERT_EQ(n.Det.Count(), 1);
             EXPECT_EQ(n.Det[0].Imposto.ICMS.vBC, c(5));
             EXPECT_EQ(n.Det[0].Imposto.ISSQN.vAliq, c(2));
             EXPECT_TRUE(n.Total.ICMSTot.vNF.isZero());
         }},
        {"qVol 2.5", ini({"[Volume001]", "qVol=1", "[Volume002]", "qVol=2.5"}),
         "'2.5' não é um valor inteiro válido ([Volume002] qVol)",
         [](const TNFe &n) { EXPECT_EQ(n.Transp.Vol.Count(), 2); }},
        {"dia do fornecimento de cana", ini({"[forDia001]", "dia=x"}),
         "'x' não é um valor inteiro válido ([forDia001] dia)", [](const TNFe &) {}},
        {"vencimento", ini({"[Duplicata001]", "nDup=1", "dVenc=2017-03-15"}),
         "'2017-03-15' não é uma data e hora válida ([Duplicata001] dVenc)",
         [](const TNFe &) {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Declared outside the try block so that it outlives the exception and can be inspected
        // afterwards.
        TNFe n;
        try {
            LerNFeIni(n, caso.texto, PadroesNFeIni());
            // Reached if no exception came. Without it, a reader that silently accepted the value
            // could pass.
            ADD_FAILURE() << "sem erro";
        } catch (const ConversionError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(caso.mensagem));
        }
        caso.verificar(n);
    }
}

TEST(NFeIni, TheWriterLeavesOutWhatItsConditionsExclude)
{
    // preparar alters a document that already has a valid key; verificar receives the text written
    // from it and the document read back from that text.
    struct Caso
    {
        const char *caso;
        std::function<void(TNFe &)> preparar;
        std::function<void(const QString &texto, const TNFe &relido)> verificar;
    };
    const Caso casos[] = {
        {"sem pagamentos o troco não volta",
         [](TNFe &n) { n.pag.vTroco = c(3); },
         [](const QString &t, const TNFe &r) {
             // With no payment to number, the change is written under section 000. The reader
             // starts counting at 001, so the value does not return.
             EXPECT_TRUE(t.contains(QStringLiteral("[pag000]\r\nvTroco=3\r\n")));
             EXPECT_TRUE(r.pag.vTroco.isZero());
         }},
        {"compra sem empenho é escrita e volta",
         [](TNFe &n) { n.compra.xPed = QStringLiteral("P"); },
         [](const QString &t, const TNFe &r) {
             EXPECT_TRUE(t.contains(QStringLiteral("[Compra]\r\nxNEmp=\r\nxPed=P\r\n")));
             EXPECT_EQ(r.compra.xPed, QStringLiteral("P"));
         }},
        {"exportação indireta sem drawback é escrita e volta; sem nada não",
         [](TNFe &n) {
             // Three entries in a row: one with nRE, one empty and one with nDraw. The empty one
             // in the middle shows what happens to the numbering around it.
             TProd &p = n.Det.New()->Prod;
             p.detExport.New()->nRE = QStringLiteral("RE1");
             p.detExport.New();
             p.detExport.New()->nDraw = QStringLiteral("D3");
         },
         [](const QString &t, const TNFe &r) {
             EXPECT_TRUE(t.contains(QStringLiteral("[detExport001001]\r\nnDraw=\r\nnRe=RE1\r\n")));
             // The empty entry is left out but keeps its number, so the next section is 003 and
             // the sequence has a gap.
             EXPECT_FALSE(t.contains(QStringLiteral("[detExport001002]")));
             EXPECT_TRUE(t.contains(QStringLiteral("[detExport001003]\r\nnDraw=D3\r\n")));
             // The empty entry ends the sequence the reader walks.
             ASSERT_EQ(r.Det[0].Prod.detExport.Count(), 1);
             EXPECT_EQ(r.Det[0].Prod.detExport[0].nRE, QStringLiteral("RE1"));
         }},
        {"referência sem campo de tipo salta o número e encerra a leitura",
         [](TNFe &n) {
             n.Ide.NFref.New();
             n.Ide.NFref.New()->refCTe = QStringLiteral("C2");
         },
         [](const QString &t, const TNFe &r) {
             // The section number follows the position in the collection. The first reference has
             // nothing to identify its kind and is not written, so the reader finds no 001 and
             // stops before this one.
             EXPECT_TRUE(t.contains(QStringLiteral("[NFRef002]\r\nTipo=CTe\r\nrefCTe=C2\r\n")));
             EXPECT_FALSE(t.contains(QStringLiteral("[NFRef001]")));
             EXPECT_EQ(r.Ide.NFref.Count(), 0);
         }},
        {"referência a CT-e volta pelo refCTe",
         [](TNFe &n) { n.Ide.NFref.New()->refCTe = QStringLiteral("C1"); },
         [](const QString &, const TNFe &r) {
             // The writer spells the section [NFRef001] and the earlier texts spell it [NFref001];
             // the reader accepts both.
             ASSERT_EQ(r.Ide.NFref.Count(), 1);
             EXPECT_EQ(r.Ide.NFref[0].refCTe, "C1");
         }},
        {"medicamento em 3.10 leva o lote e não volta",
         [](TNFe &n) {
             n.infNFe.SetVersao(3.10);
             TmedCollectionItem *m = n.Det.New()->Prod.med.New();
             m->cProdANVISA = QStringLiteral("A");
             m->nLote = QStringLiteral("L");
             m->dFab = quando(2017, 1, 2, 3, 4, 5);
         },
         [](const QString &t, const TNFe &r) {
             // The 3.10 section begins at nLote and has no cProdANVISA line, and reading it back
             // gives no medicine. The time in dFab is dropped, and dVal, which was not set, is
             // written as 0.
             EXPECT_TRUE(t.contains(QStringLiteral(
                 "[Medicamento001001]\r\nnLote=L\r\nqLote=0\r\ndFab=02/01/2017\r\ndVal=0\r\n"
                 "vPMC=0\r\n")));
             EXPECT_EQ(r.Det[0].Prod.med.Count(), 0);
         }},
        {"combustível com cProdANP 0 não tem seções; IPI com cEnq 999 tem",
         [](TNFe &n) {
             // cProdANP is left at 0 on purpose, so the vCIDE set below has no fuel group to
             // appear in.
             TDetCollectionItem &d = *n.Det.New();
             d.Prod.comb.CIDE.vCIDE = c(1);
             d.Imposto.IPI.cEnq = QStringLiteral("999");
             d.Imposto.IPI.CST = ipi53;
         },
         [](const QString &t, const TNFe &r) {
             EXPECT_FALSE(t.contains(QStringLiteral("CIDE001")));
             // A cEnq of 999 is enough for the IPI section to be written, even with no amounts.
             EXPECT_TRUE(t.contains(QStringLiteral("[IPI001]\r\nCST=53\r\ncEnq=999\r\n")));
             EXPECT_EQ(r.Det[0].Imposto.IPI.CST, ipi53);
         }},
        {"PIS 04 só com a CST; o valor não volta",
         [](TNFe &n) {
             TDetCollectionItem &d = *n.Det.New();
             d.Imposto.PIS.CST = pis04;
             d.Imposto.PIS.vPIS = c(5);
             d.Imposto.ICMS.CST = cstVazio;
             d.Imposto.ICMS.CSOSN = csosnVazio;
         },
         [](const QString &t, const TNFe &r) {
             // The [COFINS001] header right after CST=04 proves that the amount of 5 set above was
             // left out.
             EXPECT_TRUE(t.contains(QStringLiteral("[PIS001]\r\nCST=04\r\n[COFINS001]")));
             EXPECT_TRUE(t.contains(QStringLiteral("[ICMS001]\r\norig=0\r\nCST=\r\nCSOSN=0\r\n")));
             EXPECT_TRUE(r.Det[0].Imposto.PIS.vPIS.isZero());
             // cstVazio does not survive: it is written as an empty value and read back as cst00.
             // The section is read at all because csosnVazio is written as 0, which counts as a
             // CSOSN and comes back as csosnVazio.
             EXPECT_EQ(r.Det[0].Imposto.ICMS.CST, cst00);
             EXPECT_EQ(r.Det[0].Imposto.ICMS.CSOSN, csosnVazio);
         }},
        {"os grupos de partilha e de repasse voltam como foram",
         [](TNFe &n) {
             // These groups share their two digits with the ordinary codes, so the text needs a
             // suffix to keep them apart, as in 60rep. Without it the reader could not choose
             // cstRep60 over the plain 60.
             for (const TpcnCSTIcms cst : {cstRep60, cstRep41, cstPart10, cstPart90})
                 n.Det.New()->Imposto.ICMS.CST = cst;
         },
         [](const QString &t, const TNFe &r) {
             EXPECT_TRUE(t.contains(QStringLiteral("[ICMS001]\r\norig=0\r\nCST=60rep\r\n")));
             ASSERT_EQ(r.Det.Count(), 4);
             EXPECT_EQ(r.Det[0].Imposto.ICMS.CST, cstRep60);
             EXPECT_EQ(r.Det[1].Imposto.ICMS.CST, cstRep41);
             EXPECT_EQ(r.Det[2].Imposto.ICMS.CST, cstPart10);
             EXPECT_EQ(r.Det[3].Imposto.ICMS.CST, cstPart90);
         }},
        {"declaração aérea por conta própria sem AFRMM nem terceiro",
         [](TNFe &n) {
             TDICollectionItem *di = n.Det.New()->Prod.DI.New();
             di->nDi = QStringLiteral("D");
             di->tpViaTransp = tvAerea;
             di->vAFRMM = c(9);
         },
         [](const QString &t, const TNFe &) {
             // The bracket at the end of the expected text is the next header, so nothing follows
             // tpIntermedio: the vAFRMM of 9 is dropped for transport by air, and no third party
             // was named.
             EXPECT_TRUE(t.contains(QStringLiteral("tpViaTransp=4\r\ntpIntermedio=1\r\n[")));
         }},
        {"declaração por conta própria que nomeia o adquirente o leva junto",
         [](TNFe &n) {
             TDICollectionItem *di = n.Det.New()->Prod.DI.New();
             di->nDi = QStringLiteral("D");
             di->tpViaTransp = tvAerea;
             di->CNPJ = QStringLiteral("46377222000129");
             di->UFTerceiro = QStringLiteral("RJ");
         },
         [](const QString &t, const TNFe &r) {
             // tpIntermedio is still 1, so it is the presence of the party and not the kind of
             // intermediation that brings these two lines in.
             EXPECT_TRUE(t.contains(QStringLiteral("tpIntermedio=1\r\nCNPJ=46377222000129\r\n"
                                                   "UFTerceiro=RJ\r\n")));
             EXPECT_EQ(r.Det[0].Prod.DI[0].CNPJ, QStringLiteral("46377222000129"));
             EXPECT_EQ(r.Det[0].Prod.DI[0].UFTerceiro, QStringLiteral("RJ"));
         }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.caso);
        TNFe n = comChave();
        caso.preparar(n);
        const QString texto = GerarNFeIni(n);
        // The text is read back for every case, including those that ignore the result, so what
        // the writer produces here must at least be readable without a ConversionError.
        caso.verificar(texto, lido(texto));
    }
}

TEST(NFeIni, ADocumentWithoutAValidKeyIsNotWritten)
{
    // Refusal comes as an exception, not as an empty text, and the document list lets the same
    // exception through.
    TNFe semChave = comChave();
    semChave.infNFe.ID.clear();
    TNFe digitoErrado = comChave();
    digitoErrado.infNFe.ID.chop(1);
    digitoErrado.infNFe.ID += QLatin1Char(digitoErrado.infNFe.ID.endsWith('0') ? '1' : '0');
    for (const TNFe *n : {&semChave, &digitoErrado}) {
        try {
            GerarNFeIni(*n);
            ADD_FAILURE() << "sem erro";
        } catch (const ETucaNFeException &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("NFe Inconsistente para gerar INI. Chave Inválida."));
        }
    }
}

TEST(NFeIni, ATextNamingAFileIsReadFromItWithItsEncoding)
{
    QTemporaryDir dir;
    const QString cp1252 = dir.filePath(QStringLiteral("nota-1252.ini"));
    const QString utf8 = dir.filePath(QStringLiteral("nota utf8.ini"));
    QFile f1(cp1252);
    ASSERT_TRUE(f1.open(QIODevice::WriteOnly));
    // In Windows-1252 the letters Ç and Ã are the bytes C7 C3, which are not valid UTF-8, so a
    // correct result means that the file was recognized as being in the other encoding.
    f1.write(Cp1252::encode(QStringLiteral("[Identificacao]\r\nnatOp=DEVOLUÇÃO \\x41\r\n")));
    // Closing flushes the buffered bytes, which the reader needs because it opens the file again
    // by name.
    f1.close();
    QFile f2(utf8);
    ASSERT_TRUE(f2.open(QIODevice::WriteOnly));
    // This file starts with a byte order mark and ends its lines with LF alone. If the mark stayed
    // in the text, the first header would not be recognized and natOp would be lost.
    f2.write(QStringLiteral("\uFEFF[Identificacao]\nnatOp=REMESSA Ç\n").toUtf8());
    f2.close();
    // Escapes are a text's, not a file's.
    EXPECT_EQ(lido(cp1252).Ide.natOp, QStringLiteral("DEVOLUÇÃO \\x41"));
    EXPECT_EQ(lido(utf8).Ide.natOp, QStringLiteral("REMESSA Ç"));
    // A name of a file that does not exist is an INI text without sections.
    EXPECT_EQ(lido(dir.filePath(QStringLiteral("nenhum.ini"))).Ide.modelo, 65);
}

TEST(NFeIni, TheDocumentListReadsIntoANewDocumentBuildsItsXmlAndWritesTheFirst)
{
    TTucaNFe componente;
    // The emission form and the environment are set before loading because LoadFromIni uses the
    // configuration for keys that the text leaves out.
    componente.Configuracoes().Geral().SetFormaEmissao(teContingencia);
    componente.Configuracoes().WebServices().SetAmbiente(taProducao);
    TNotasFiscais &notas = componente.NotasFiscais();
    // An empty list gives an empty text. The exception for a missing key needs a document to be
    // present.
    EXPECT_EQ(notas.GerarIni(), QString());

    // Keys a text leaves out take the configuration's values or what the new document had.
    ASSERT_TRUE(notas.LoadFromIni(ini({"[Emitente]", "CNPJCPF=11222333000181", "UF=SP",
                                       "[Identificacao]", "Modelo=55", "nNF=7",
                                       "dEmi=15/03/2017 10:00"})));
    ASSERT_EQ(notas.Count(), 1);
    // Refers to the document inside the list and is not used after Delete(0) below.
    const TNFe &lida = notas[0].NFe();
    EXPECT_EQ(lida.Ide.tpEmis, teContingencia);
    EXPECT_EQ(lida.Ide.tpAmb, taProducao);
    EXPECT_EQ(lida.Emit.EnderEmit.nro, QStringLiteral("SEM NUMERO"));
    EXPECT_TRUE(notas[0].XMLOriginal().contains(QLatin1String("<nNF>7</nNF>")));
    // The text held no ID, so this key was made while the XML was built. That step is what allows
    // a loaded document to be written again.
    EXPECT_TRUE(ValidarChaveAcesso(lida.infNFe.ID));

    // The full document through the list: what it writes reads back to the same text.
    ASSERT_TRUE(notas.LoadFromIni(goldenIni("nfe-completa.ini")));
    ASSERT_EQ(notas.Count(), 2);
    // GerarIni writes the document at the front of the list, so the small one is removed to bring
    // the full one there.
    notas.Delete(0);
    const QString texto = notas.GerarIni();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("[infNFe]\r\nID=") + notas[0].NFe().infNFe.ID));
    TTucaNFe outro;
    outro.NotasFiscais().LoadFromIni(texto);
    // The ID in the text is not read, so equal texts also mean that the second component arrived
    // at the same key from the fields.
    EXPECT_EQ(outro.NotasFiscais().GerarIni(), texto);
}

// A payment of another kind (99) integrated with the shop's system keeps its integration on
// the way through the document list: in its XML and in the INI written back.
TEST(NFeIni, AnIntegratedPaymentOfAnotherKindKeepsItsIntegration)
{
    TTucaNFe componente;
    TNotasFiscais &notas = componente.NotasFiscais();
    ASSERT_TRUE(notas.LoadFromIni(ini({"[Emitente]", "CNPJCPF=11222333000181", "UF=SP",
                                       "[Identificacao]", "Modelo=55", "nNF=7",
                                       "dEmi=15/03/2017 10:00", "[pag001]", "tpag=99", "vPag=5",
                                       "tpIntegra=2"})));
    const QString xml = notas[0].XMLOriginal();
    // The card group appears for a kind that is not a card and has neither brand nor CNPJ:
    // tpIntegra alone is enough to open it.
    EXPECT_TRUE(xml.contains(QLatin1String("<tPag>99</tPag><vPag>5.00</vPag><card><tpIntegra>2</tpIntegra></card>")))
        << nfe_teste::entre(xml, "<pag>", "</pag>").toStdString();
    const QString texto = notas.GerarIni();
    EXPECT_TRUE(texto.contains(QLatin1String("tpIntegra=2"))) << texto.toStdString();
}

// A card paid on a terminal apart names its brand without its operator's CNPJ; a payment that
// gives no brand has none written.
TEST(NFeIni, ACardsBrandGoesWithoutTheOperatorsCNPJ)
{
    TTucaNFe componente;
    TNotasFiscais &notas = componente.NotasFiscais();
    ASSERT_TRUE(notas.LoadFromIni(ini({"[Emitente]", "CNPJCPF=11222333000181", "UF=SP",
                                       "[Identificacao]", "Modelo=55", "nNF=7",
                                       "dEmi=15/03/2017 10:00", "[pag001]", "tpag=04", "vPag=20",
                                       "tpIntegra=2", "tBand=06", "[pag002]", "tpag=01",
                                       "vPag=50", "vTroco=4.50"})));
    const QString xml = notas[0].XMLOriginal();
    // tBand directly follows tpIntegra, with no CNPJ element between them.
    EXPECT_TRUE(xml.contains(QLatin1String("<tPag>04</tPag><vPag>20.00</vPag><card><tpIntegra>2</tpIntegra>"
                                           "<tBand>06</tBand></card>")))
        << nfe_teste::entre(xml, "<pag>", "</pag>").toStdString();
    // The change stands after the closing detPag because it belongs to the whole group. It
    // survives here because the last payment is the one that gives it. The cash payment has no
    // card element.
    EXPECT_TRUE(xml.contains(QLatin1String("<tPag>01</tPag><vPag>50.00</vPag></detPag><vTroco>4.50</vTroco>")))
        << nfe_teste::entre(xml, "<pag>", "</pag>").toStdString();
    const QString texto = notas.GerarIni();
    // One occurrence for two payments: the second gave no brand, and none was made up for it on
    // the way back to INI.
    EXPECT_EQ(texto.count(QLatin1String("tBand=")), 1) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QLatin1String("tBand=06"))) << texto.toStdString();
}

TEST(NFeIni, AConversionErrorLeavesThePartlyReadDocumentInTheList)
{
    TTucaNFe componente;
    TNotasFiscais &notas = componente.NotasFiscais();
    EXPECT_THROW(notas.LoadFromIni(ini({"[Identificacao]", "nNF=9", "[Volume001]", "qVol=x"})),
                 ConversionError);
    // The document enters the list before its text is read and stays there when the read fails. A
    // caller that catches the error still has this entry to deal with.
    ASSERT_EQ(notas.Count(), 1);
    EXPECT_EQ(notas[0].NFe().Ide.nNF, 9);
    // The exception left LoadFromIni before the XML was built.
    EXPECT_TRUE(notas[0].XMLOriginal().isEmpty());
    EXPECT_THROW(notas.GerarIni(), ETucaNFeException); // no XML built, so no key
}
