/*
 * Checks a DANFE report first on its own and then tied to a TTucaNFe component: number formats,
 * PDF folder, composed text and print operations. Settings changed on a report stay in force for
 * the lines after them, so the order of statements within a test matters. The folder and print
 * tests link report and component first, because the results then depend on the component's
 * configuration and notes. Printing is observed through a subclass that records calls instead of
 * producing output.
 */
#include "TucaNFeTestSupport.h"

#include "dfe/services/reports/TucaDFeDANFeReport.h"
#include "platform/os/ProgramFolder.h"

using namespace TucaNFeTest;

namespace {

// Replaces a single print operation, so the others keep the base behaviour of raising an error.
// That error names the class, so renaming it means changing the message expected in the last test.
class DANFeQueContaImpressoes : public TTucaDFeDANFeReport
{
public:
    using TTucaDFeDANFeReport::TTucaDFeDANFeReport;
    QList<bool> impressoes; // Cancelada at each print
    // The flag is copied during the call because it is state of the report that may have changed
    // by the time a test looks.
    void ImprimirDANFE(const TNFe *) override { impressoes << Cancelada; }
};

} // namespace

TEST(TucaDFeReport, DecimalPlacesAreClampedAndCopiesMustBePositive)
{
    TTucaDFeReport relatorio;
    TCasasDecimais &casas = relatorio.CasasDecimais();
    EXPECT_EQ(QStringLiteral("CasasDecimais"), casas.objectName());
    // Values out of range are pulled to the nearest limit without an error: 7 becomes 4, -1
    // becomes 0, and the unit value's 12 becomes 10.
    casas.SetqCom(7);
    EXPECT_EQ(4, casas.qCom());
    casas.SetqCom(-1);
    EXPECT_EQ(0, casas.qCom());
    casas.SetvUnCom(12);
    EXPECT_EQ(10, casas.vUnCom());
    relatorio.SetNumCopias(0);
    EXPECT_EQ(1, relatorio.NumCopias());
    relatorio.SetNumCopias(3);
    EXPECT_EQ(3, relatorio.NumCopias());
    EXPECT_EQ(QStringLiteral("Emitido pelo Brenta"), relatorio.Sistema);
}

TEST(TucaDFeReport, BrazilianNumberFormats)
{
    TTucaDFeReport r;
    // With false as second argument a whole number drops its decimals, while a number with a
    // fraction still gets all the configured places, as 2.5 does below with three.
    EXPECT_EQ(QStringLiteral("3"), r.FormatarQuantidade(3, false));
    EXPECT_EQ(QStringLiteral("2,5"), [] {
        TTucaDFeReport semForcar;
        semForcar.CasasDecimais().SetqCom(1);
        return semForcar.FormatarQuantidade(2.5, false);
    }());
    r.CasasDecimais().SetqCom(3);
    EXPECT_EQ(QStringLiteral("2,500"), r.FormatarQuantidade(2.5, false));
    r.CasasDecimais().SetqCom(2);
    EXPECT_EQ(QStringLiteral("1.234,50"), r.FormatarQuantidade(1234.5, true));
    // Without decimal places the thousands point goes too: 1234.5 rounds to "1235", not "1.235".
    r.CasasDecimais().SetqCom(0);
    EXPECT_EQ(QStringLiteral("1235"), r.FormatarQuantidade(1234.5, true));
    // In mask mode the mask overrules qCom, still 0 here. Its comma asks for grouping and its
    // point marks the decimals; the output swaps the two signs.
    r.CasasDecimais().Formato = tdetMascara;
    r.CasasDecimais().MaskqCom = QStringLiteral(",0.000");
    EXPECT_EQ(QStringLiteral("1.234,500"), r.FormatarQuantidade(1234.5, true));
    r.CasasDecimais().MaskvUnCom = QStringLiteral("0.0000");
    EXPECT_EQ(QStringLiteral("10,5000"), r.FormatarValorUnitario(10.5));
    // Back in this mode the mask set above is ignored and vUnCom counts again, with grouping.
    r.CasasDecimais().Formato = tdetInteger;
    r.CasasDecimais().SetvUnCom(4);
    EXPECT_EQ(QStringLiteral("1.010,5000"), r.FormatarValorUnitario(1010.5));
}

TEST(TucaDFeReport, PdfFolderDefaultsToTheProgramsAndFollowsTheConfiguration)
{
    TTucaDFeDANFeReport danfe;
    EXPECT_EQ(ProgramFolder::path() + QLatin1String("pdf/"), danfe.PathPDF());
    danfe.SetPathPDF(QStringLiteral("  /tmp/danfes  "));
    EXPECT_EQ(QStringLiteral("/tmp/danfes/"), danfe.PathPDF());

    QTemporaryDir pasta;
    TTucaNFe nfe;
    nfe.setClock(emissao());
    nfe.Configuracoes().Arquivos().SetSepararPorCNPJ(true);
    nfe.Configuracoes().Arquivos().SetAdicionarLiteral(true);
    preencherNFe(nfe.NotasFiscais().Add().NFe());
    danfe.SetTucaNFe(&nfe);
    danfe.SetPathPDF(pasta.path());
    // From here the folder is built below the base path from the component's file settings, here
    // the CNPJ and the literal.
    danfe.UsaSeparadorPathPDF = true;
    const QString pdf = danfe.PathPDF();
    EXPECT_TRUE(pdf.startsWith(pasta.path() + QLatin1Char('/'))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(kCNPJ)) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QLatin1String("NFe"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.endsWith(QLatin1Char('/')));
    // Nothing else in the test makes the subfolders, so reading PathPDF() has to create them.
    EXPECT_TRUE(QDir(pdf).exists());
}

TEST(TucaDFeReport, HooksComposeThePrintedFields)
{
    TTucaDFeDANFeReport d;
    TNFe doc;
    preencherNFe(doc);
    doc.Det[0].infAdProd = QStringLiteral(" lote 7;validade 12/2020 ");
    doc.InfAdic.obsCont.New()->xCampo = QStringLiteral("A");
    doc.InfAdic.obsCont[0].xTexto = QStringLiteral("x");
    doc.InfAdic.obsCont.New()->xCampo = QStringLiteral("B");
    doc.InfAdic.obsCont[1].xTexto = QStringLiteral("y");
    TprocRefCollectionItem &proc = *doc.InfAdic.procRef.New();
    proc.nProc = QStringLiteral("123");
    proc.indProc = ipSEFAZ;

    d.ImprimeCodigoEan = true;
    // "SEM GTIN" stands for a missing bar code, so the trimmed product code is printed instead.
    EXPECT_EQ(QStringLiteral("1001"), d.ManterCodigo(QStringLiteral("SEM GTIN"), QStringLiteral(" 1001 ")));
    EXPECT_EQ(QStringLiteral("7891234567895"),
              d.ManterCodigo(QStringLiteral(" 7891234567895 "), QStringLiteral("1001")));
    EXPECT_EQ(QStringLiteral("A: x;B: y; "), d.ManterInfContr(doc));
    EXPECT_EQ(QString(), d.ManterObsFisco(doc));
    EXPECT_TRUE(d.ManterProcreferenciado(doc).startsWith(
        QStringLiteral("PROCESSO OU ATO CONCESSÓRIO Nº: 123 - ORIGEM: ")));
    EXPECT_EQ(QStringLiteral("Parafuso sextavado\r\nlote 7\r\nvalidade 12/2020"), d.ManterXProd(doc, 0));
    // Each ";" in infAdProd began a new line above; with this off, " - " precedes each part
    // instead.
    d.QuebraLinhaEmDetalhamentos = false;
    EXPECT_EQ(QStringLiteral(" - lote 7 - validade 12/2020"), d.ManterinfAdProd(doc, 0));
    EXPECT_EQ(QString(), d.ManterXProd(doc, 5));
    EXPECT_EQ(QStringLiteral("UN\r\nKG"), d.ManterUnidades(QStringLiteral(" UN "), QStringLiteral("KG")));
    EXPECT_EQ(QStringLiteral("2,00\r\n1,50"), d.ManterQuantidades(2, 1.5));
    // A second value of 0 adds no second line.
    EXPECT_EQ(QStringLiteral("10,50"), d.ManterValoresUnitarios(10.5, 0));
    // The discount is taken off by default, 21 - 2 = 19; with ImprimeTotalLiquido off the gross 21
    // is printed.
    EXPECT_EQ(QStringLiteral("19,00"), d.ManterVprod(21, 2));
    d.ImprimeTotalLiquido = false;
    EXPECT_EQ(QStringLiteral("21,00"), d.ManterVprod(21, 2));
    EXPECT_EQ(QStringLiteral("0,00"), d.ManterdvTotTrib(3.5));
    // The number of digits picks label and punctuation: 14 for a CNPJ, 11 for a CPF; empty input
    // gets no label.
    EXPECT_EQ(QStringLiteral(" CNPJ: 11.222.333/0001-81"), d.TrataDocumento(kCNPJ));
    EXPECT_EQ(QStringLiteral(" CPF: 529.982.247-25"), d.TrataDocumento(QStringLiteral("52998224725")));
    EXPECT_EQ(QString(), d.TrataDocumento(QString()));
    EXPECT_EQ(QStringLiteral("102"), d.ManterCst(crtSimplesNacional, csosn102, cst00));
    EXPECT_EQ(QStringLiteral("00"), d.ManterCst(crtRegimeNormal, csosn102, cst00));
    doc.InfAdic.infAdFisco = QStringLiteral("Fisco");
    doc.InfAdic.infCpl = QStringLiteral("Contribuinte");
    EXPECT_EQ(QStringLiteral("Fisco; "), d.ManterInfAdFisco(doc));
    d.ImprimeNomeFantasia = true;
    EXPECT_EQ(QStringLiteral("Brenta"), d.ManterNomeImpresso(QStringLiteral("Razão"), QStringLiteral("Brenta")));
    EXPECT_EQ(QStringLiteral("<b>Total</b>: <b>Total</b>"),
              TTucaDFeDANFeReport::EnvolverTag(QStringLiteral("Total: Total"), QStringLiteral("Total"),
                                               QStringLiteral("<b>")));
}

TEST(TucaDFeReport, PrintOperationsOfTheBasesAndTheTwoWayLink)
{
    TTucaNFe nfe1, nfe2;
    TTucaDFeDANFeReport base;
    EXPECT_EQ(QStringLiteral("ImprimirDANFE não implementado em: TTucaDFeDANFeReport"),
              SecurityTest::dfeError([&] { base.ImprimirDANFE(); }));
    EXPECT_EQ(QStringLiteral("ImprimirEVENTOPDF não implementado em: TTucaDFeDANFeReport"),
              SecurityTest::dfeError([&] { base.ImprimirEVENTOPDF(); }));
    QObject outro;
    EXPECT_EQ(QStringLiteral("TucaDANFE.NFE deve ser do tipo TTucaNFe"),
              SecurityTest::dfeError([&] { base.SetTucaNFe(&outro); }));

    DANFeQueContaImpressoes rl;
    rl.SetTucaNFe(&nfe1);
    EXPECT_EQ(&rl, nfe1.DANFE());
    // Moving the report to another component has to clear the first one's pointer, or both would
    // print through it.
    rl.SetTucaNFe(&nfe2);
    EXPECT_EQ(nullptr, nfe1.DANFE());
    EXPECT_EQ(&rl, nfe2.DANFE());
    EXPECT_EQ(&nfe2, rl.TucaNFe());

    preencherNFe(nfe2.NotasFiscais().Add().NFe());
    nfe2.NotasFiscais().ImprimirCancelado();
    EXPECT_EQ(QList<bool>{true}, rl.impressoes);
    EXPECT_EQ(QStringLiteral("ImprimirEVENTO não implementado em: DANFeQueContaImpressoes"),
              SecurityTest::dfeError([&] { nfe2.ImprimirEvento(); }));

    {
        // The inner scope destroys the report while nfe1 lives on; nfe1 must forget it, or DANFE()
        // would return a dangling pointer.
        DANFeQueContaImpressoes temporario;
        nfe1.SetDANFE(&temporario);
        EXPECT_EQ(&nfe1, temporario.TucaNFe());
    }
    EXPECT_EQ(nullptr, nfe1.DANFE());
    EXPECT_EQ(QStringLiteral("Componente DANFE não associado."),
              SecurityTest::dfeError([&] { nfe1.ImprimirEvento(); }));
}
