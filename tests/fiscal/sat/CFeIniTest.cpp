/*
 * Loads a sale from INI text, given either directly or as the path of a file, and checks where
 * each key lands in TCFe. Sections are numbered per item, payment or note, and several keys have
 * more than one accepted name. Loading adds to the document already held, whereas a failed load
 * empties it. The layout version in the INI decides which of the two lists receives the tax
 * authority's notes.
 */
#include "support/Printers.h"

#include "fiscal/printing/sat/CFe.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

Currency moeda(const char *texto)
{
    return Currency::fromString(QString::fromUtf8(texto));
}

// Holds deliberate conflicts: two names for the issuer, both tpag and cMP in one payment, a
// decimal comma in one quantity and a point in the other, and a Produto004 that follows a gap in
// the numbering.
const char kVenda[] =
    "[infCFe]\n"
    "versao=0.07\n"
    "[Identificacao]\n"
    "signAC=ASSINATURA\n"
    "numeroCaixa=2\n"
    "Emissao=15/08/2018\n"
    "hEmi=14:05:07\n"
    "[Emitente]\n"
    "UF=SP\n"
    "CNPJ=08223516000107\n"
    "xNome=Nome pela tag\n"
    "Razao=Nome pelo alias\n"
    "indRatISSQN=N\n"
    "[Destinatario]\n"
    "CNPJCPF=11144477735\n"
    "[Produto001]\n"
    "Codigo=0001\n"
    "Descricao=Pao\n"
    "Quantidade=1,5\n"
    "vUnCom=2.00\n"
    "[ICMS001]\n"
    "CST=00\n"
    "Aliquota=18\n"
    "[PIS001]\n"
    "CST=01\n"
    "ValorBase=3.00\n"
    "[Produto002]\n"
    "Codigo=GAS\n"
    "Combustivel=1\n"
    "Quantidade=1.5\n"
    "[ISSQN002]\n"
    "cNatOp=1\n"
    "[Produto004]\n"
    "Codigo=NAO LIDO\n"
    "[Total]\n"
    "vTroco=1.00\n"
    "[ISSQNtot]\n"
    "vPIS=1.00\n"
    "vPISST=2.00\n"
    "[Pagto001]\n"
    "tpag=01\n"
    "cMP=03\n"
    "vMP=10.00\n"
    "[ObsFisco001]\n"
    "xCampo=Campo\n"
    "xTexto=Texto\n";

} // namespace

TEST(CFeIni, SaleFromIniText)
{
    TCFe cfe;
    ASSERT_TRUE(cfe.LoadFromIni(QString::fromLatin1(kVenda)));
    EXPECT_EQ(cfe.infCFe.versaoDadosEnt, moeda("0.07"));
    // The text gives only UF=SP; 35 is the IBGE code of that state.
    EXPECT_EQ(cfe.ide.cUF, 35);
    EXPECT_EQ(cfe.ide.numeroCaixa, 2);
    // Date and time come from separate keys, Emissao and hEmi, and are joined here.
    EXPECT_EQ(cfe.ide.dhEmi(), QDateTime(QDate(2018, 8, 15), QTime(14, 5, 7)));
    // When both xNome and its alias Razao are present, the alias wins.
    EXPECT_EQ(cfe.Emit.xNome, QStringLiteral("Nome pelo alias"));
    EXPECT_EQ(cfe.Emit.indRatISSQN, irNao);
    EXPECT_EQ(cfe.Dest.CNPJCPF, QStringLiteral("11144477735"));

    // A missing Produto003 ends the items.
    ASSERT_EQ(cfe.Det.Count(), 2);
    EXPECT_EQ(cfe.Det[0].nItem, 1);
    EXPECT_EQ(cfe.Det[0].Prod.cProd, QStringLiteral("0001"));
    EXPECT_EQ(cfe.Det[0].Prod.qCom, moeda("1.5"));
    EXPECT_EQ(cfe.Det[1].Prod.qCom, moeda("1.5"));
    EXPECT_DOUBLE_EQ(cfe.Det[0].Prod.vUnCom, 2.0);
    EXPECT_EQ(cfe.Det[0].Imposto.ICMS.pICMS, moeda("18"));
    EXPECT_EQ(cfe.Det[0].Imposto.PIS.vBC, moeda("3"));
    EXPECT_TRUE(cfe.Det[1].Prod.EhCombustivel);
    // Tax sections are tied to items by number: ISSQN002 belongs to Produto002, though there is no
    // ISSQN001.
    EXPECT_EQ(cfe.Det[1].Imposto.ISSQN.cNatOp, 1);

    EXPECT_EQ(cfe.Total.ISSQNtot.vPIS, moeda("1"));
    EXPECT_EQ(cfe.Total.ISSQNtot.vPISST, moeda("2"));
    // The change is given under [Total] but is stored with the payments.
    EXPECT_EQ(cfe.Pagto.vTroco, moeda("1"));
    ASSERT_EQ(cfe.Pagto.Count(), 1);
    // cMP=03 decides the means of payment; tpag=01 in the same section is not used.
    EXPECT_EQ(cfe.Pagto[0].cMP, mpCartaodeCredito);
    EXPECT_EQ(cfe.Pagto[0].vMP, moeda("10"));
    // Layout 0.07: the notes go inside infAdic.
    EXPECT_EQ(cfe.InfAdic.obsFisco.Count(), 1);
    EXPECT_EQ(cfe.obsFisco.Count(), 0);
}

TEST(CFeIni, LayoutFromNotesOutsideAndFromAFile)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("venda.ini"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[infCFe]\r\nversao=0.08\r\n[ObsFisco001]\r\nCampo=C\r\nTexto=T\r\n"
            "[pag001]\r\ncMP=04\r\nvPag=3.00\r\n");
    // Closing flushes the bytes to disk before the path is read by name.
    f.close();

    TCFe cfe;
    ASSERT_TRUE(cfe.LoadFromIni(arquivo));
    // From layout 0.08 on the notes belong to the document's own list, not to infAdic. Campo,
    // Texto, pag001 and vPag are accepted in place of xCampo, xTexto, Pagto001 and vMP.
    ASSERT_EQ(cfe.obsFisco.Count(), 1);
    EXPECT_EQ(cfe.obsFisco[0].xCampo, QStringLiteral("C"));
    EXPECT_EQ(cfe.InfAdic.obsFisco.Count(), 0);
    ASSERT_EQ(cfe.Pagto.Count(), 1);
    EXPECT_EQ(cfe.Pagto[0].cMP, mpCartaodeDebito);

    // Reading again appends; a one-line text that names no file is the INI itself.
    ASSERT_TRUE(cfe.LoadFromIni(QStringLiteral("[Produto001]\\x0aCodigo=X")));
    EXPECT_EQ(cfe.Det.Count(), 1);
    // The second text has no payment, so the one loaded from the file is still there.
    EXPECT_EQ(cfe.Pagto.Count(), 1);
}

TEST(CFeIni, FailureClearsTheDocument)
{
    TCFe cfe;
    cfe.Emit.xNome = QStringLiteral("Mercado");
    // A file that cannot be read.
    QTemporaryDir dir;
    QFile arquivo(dir.filePath(QStringLiteral("ilegivel.ini")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("[Emitente]\nxNome=X\n");
    arquivo.close();
    // The permissions are dropped only after the content is written, so the file exists and is
    // valid but cannot be opened.
    arquivo.setPermissions(QFileDevice::Permissions());
    // A privileged user such as root can open it all the same, and then there is no failure to
    // test.
    if (QFile(arquivo.fileName()).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    EXPECT_FALSE(cfe.LoadFromIni(arquivo.fileName()));
    // The name was set before the call, so the failure wipes what was already held and not just
    // what was being read.
    EXPECT_TRUE(cfe.Emit.xNome.isEmpty());
}
