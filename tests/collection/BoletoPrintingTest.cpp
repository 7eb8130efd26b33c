/*
 * Exports titles through the standard printer and judges the result from outside: texts, page
 * counts and barcodes read back from the PDF, pixels from the JPEG, font sizes from the HTML. A
 * test usually fills the list with the fixture's titles, sets layout and file name, exports, and
 * reads the file at once, because later exports often reuse the same name. An export prints the
 * whole list, so loops clear it before each case. The PDF checks need pdftotext, pdfinfo, pdftoppm
 * and zbarimg installed; a tool that cannot start yields empty text or zero pages.
 */
#include "BoletoPrintingFixture.h"

#include "platform/ui/Messages.h"
#include "platform/report/ReportPreview.h"

#include <QImage>
#include <QPainter>

namespace {

using enum TTucaBolLayOut;

TEST_F(BoletoPrintingTest, StandardBoletoReadsAndScansForBradescoAndItau)
{
    for (const bool isItau : {false, true}) {
        boleto.ListadeBoletos().Clear();
        // Both helpers also select their bank, so the expectations below can ask boleto.Banco()
        // without knowing which case is running.
        const TTucaTitulo &t = isItau ? itau() : bradesco();
        const QString file = pdf(lPadrao, isItau ? QStringLiteral("itau") : QStringLiteral("bradesco"));
        ASSERT_EQ(pdfPages(file), 1);
        // pdfinfo reports the document's metadata, so this text is looked for there and not on the
        // page.
        EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {file})
                        .contains(QStringLiteral("Boleto - %1 Ag:%2-5 Conta:%3-6")
                                      .arg(boleto.Banco()->Nome(), boleto.Cedente()->Agencia(),
                                           boleto.Cedente()->Conta())));
        const QString text = pdfText(file);
        // The expected code comes from the bank object for the same title, so the printed line and
        // the scanned bars must both agree with that one calculation.
        const QString barras = boleto.Banco()->MontarCodigoBarras(t);
        EXPECT_TRUE(text.contains(QStringLiteral("Recibo do Pagador")));
        EXPECT_TRUE(text.contains(QStringLiteral("Loja Exemplo Ltda - CNPJ: 11.222.333/0001-81")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(boleto.Banco()->MontarCampoNossoNumero(t)));
        EXPECT_TRUE(text.contains(boleto.Banco()->MontarLinhaDigitavel(barras, t)));
        // Comparing whole lists also requires that the page carries exactly one readable barcode.
        EXPECT_EQ(barcodes(file, 1), QStringList{barras});
    }
}

TEST_F(BoletoPrintingTest, PagesFollowTheLayoutsAndTheBandSizes)
{
    struct Case
    {
        TTucaBolLayOut layout;
        QList<bool> versos; // one title each
        int pages;
    };
    // The count depends on how many titles share a sheet and on back pages: three carnê titles at
    // two a sheet need 2 pages, and one title with a back plus one without need 2 + 1 = 3.
    const Case cases[] = {
        {lPadrao, {false, false, false}, 3}, // receipt and ficha fill a page per title
        {lFatura, {false}, 1},
        {lPadraoEntrega, {false}, 2},        // the ficha moves to the next page
        {lPadraoEntrega2, {false}, 2},
        {lCarne, {false, false, false}, 2},  // two strips a sheet
        {lReciboTopo, {false, false}, 1},    // two titles share a sheet
        {lFaturaDetal, {false}, 1},
        {lFaturaDetal, {true}, 2},           // front and back
        {lFaturaDetal, {true, false}, 3},    // each title decides its own back page
    };
    for (const Case &c : cases) {
        boleto.ListadeBoletos().Clear();
        // The document number doubles as the nosso número in the fixture, so each title of a case
        // is a distinct one.
        for (int i = 0; i < c.versos.size(); ++i)
            bradesco(QString::number(i + 1)).Verso = c.versos[i];
        EXPECT_EQ(pdfPages(pdf(c.layout)), c.pages) << int(c.layout) << " " << c.versos.size();
    }
}

TEST_F(BoletoPrintingTest, EveryFichaScansAndTitlesKeepTheirOrder)
{
    struct Case
    {
        TTucaBolLayOut layout;
        int titles;
        QList<int> titlesPerPage;
    };
    // An entry of 0 is a page that must have no barcode: with lPadraoEntrega the first page holds
    // the receipts and the ficha is on the second.
    const Case cases[] = {
        {lCarne, 3, {2, 1}},
        {lReciboTopo, 2, {2}},
        {lFaturaDetal, 1, {1}},
        {lPadraoEntrega, 1, {0, 1}},
    };
    for (const Case &c : cases) {
        boleto.ListadeBoletos().Clear();
        QStringList expected;
        for (int i = 1; i <= c.titles; ++i) {
            // Number and value both differ per title (101, 102, 103), so no two barcodes are alike
            // and a missing or repeated ficha shows up in the comparison.
            TTucaTitulo &t = bradesco(QString::number(i), 100 + i);
            // The total is written before the parcel because a linked lCarne printer refuses a
            // parcel above the total, and the layout of the previous case is still set while these
            // titles are built.
            t.setTotalParcelas(c.titles);
            t.setParcela(i);
            expected << boleto.Banco()->MontarCodigoBarras(t);
        }
        const QString file = pdf(c.layout);
        QStringList read;
        // Pages count from 1 as the tools do, hence the index less one. Checking the count per
        // page catches a ficha on the wrong sheet, which the sorted list alone would miss.
        for (int page = 1; page <= c.titlesPerPage.size(); ++page) {
            const QStringList codes = barcodes(file, page);
            EXPECT_EQ(codes.size(), c.titlesPerPage[page - 1]) << int(c.layout) << " page " << page;
            read << codes;
        }
        // zbarimg lists a page's codes in an order of its own.
        std::sort(read.begin(), read.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(read, expected) << int(c.layout);
    }
    // The carnê strips: parcels in list order, three digits each.
    boleto.ListadeBoletos().Clear();
    // Sorting the codes loses their order, so order is checked through the parcel texts: at two
    // strips a sheet, parcels 1 and 2 belong on page 1 and parcel 3 on page 2.
    for (int i = 1; i <= 3; ++i) {
        TTucaTitulo &t = bradesco(QString::number(i));
        t.setTotalParcelas(12);
        t.setParcela(i);
    }
    const QString carne = pdf(lCarne);
    EXPECT_TRUE(pdfText(carne, 1).contains(QStringLiteral("001 /012")));
    EXPECT_TRUE(pdfText(carne, 1).contains(QStringLiteral("002 /012")));
    EXPECT_TRUE(pdfText(carne, 2).contains(QStringLiteral("003 /012")));
}

TEST_F(BoletoPrintingTest, SettingsStartAtTheirDefaultsAndFileNamesResolveInTheProgramFolder)
{
    // A printer of its own is needed because SetUp has already changed settings on the fixture's
    // one.
    TTucaBoletoFCFortes fresh;
    EXPECT_EQ(fresh.LayOut, lPadrao);
    EXPECT_TRUE(fresh.MostrarPreview);
    EXPECT_TRUE(fresh.MostrarSetup);
    EXPECT_TRUE(fresh.MostrarProgresso);
    EXPECT_EQ(fresh.Filtro, TTucaBoletoFCFiltro::fiNenhum);
    EXPECT_EQ(fresh.NumCopias(), 1);
    // Zero and negative counts do not get through: the number of copies stays at 1.
    for (const int copies : {0, -3}) {
        fresh.setNumCopias(copies);
        EXPECT_EQ(fresh.NumCopias(), 1);
    }
    fresh.setNumCopias(4);
    EXPECT_EQ(fresh.NumCopias(), 4);

    // The path ends with a separator, which the concatenations below rely on.
    const QString folder = ProgramFolder::path();
    EXPECT_EQ(printer.NomeArquivo(), dir.filePath(QStringLiteral("boleto")));
    // An empty name falls back to "boleto" in the program folder. The export adds the extension
    // and leaves the full name in NomeArquivo, where callers can find the file.
    printer.setNomeArquivo(QString());
    bradesco();
    boleto.GerarPDF();
    EXPECT_EQ(printer.NomeArquivo(), folder + QStringLiteral("boleto.pdf"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("boleto.pdf")));

    // A Windows-style relative name lands in the program folder, its extension replaced.
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("saida")));
    // Blanks around the name are trimmed too. The subfolder was created just before, since the
    // export does not get past a folder that is missing.
    printer.setNomeArquivo(QStringLiteral("  saida\\x.txt "));
    boleto.GerarHTML();
    EXPECT_EQ(printer.NomeArquivo(), folder + QStringLiteral("saida/x.html"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("saida/x.html")));
    // A name ending in a separator is a folder and receives the default file name. No extension
    // appears yet, because that comes with an export.
    printer.setNomeArquivo(dir.filePath(QStringLiteral("pasta/")));
    EXPECT_EQ(printer.NomeArquivo(), dir.filePath(QStringLiteral("pasta/boleto")));
}

TEST_F(BoletoPrintingTest, TheBankLogoComesFromTheLogoFolderOrFromTheOwner)
{
    EXPECT_EQ(printer.DirLogo(), ProgramFolder::path() + QStringLiteral("Logos"));
    // Blanks and the closing separator are removed and backslashes turned, but the folder stays
    // relative, unlike the default, which is a full path.
    printer.setDirLogo(QStringLiteral(" Logos\\Colorido\\ "));
    EXPECT_EQ(printer.DirLogo(), QStringLiteral("Logos/Colorido"));
    useBank(TTucaTipoCobranca::cobBancoDoBrasil);
    // The file name is the bank number in three digits, so bank 1 gives 001.bmp.
    EXPECT_EQ(printer.ArquivoLogo(), QStringLiteral("Logos/Colorido/001.bmp"));

    QImage red(200, 50, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The picture is saved under the program folder although DirLogo is relative: CarregaLogo has
    // to resolve it from there for the load below to succeed.
    ASSERT_TRUE(QDir(ProgramFolder::path()).mkpath(QStringLiteral("Logos/Colorido")));
    ASSERT_TRUE(red.save(ProgramFolder::path() + QStringLiteral("Logos/Colorido/001.bmp")));
    QImage picture;
    printer.CarregaLogo(picture, 1);
    EXPECT_EQ(picture.size(), QSize(200, 50));

    // An owner that supplies logos is asked instead, even when it leaves the picture empty.
    QList<int> asked;
    printer.OnObterLogo = [&asked](QImage &, int numeroBanco) { asked << numeroBanco; };
    QImage none;
    printer.CarregaLogo(none, 1);
    // The file for bank 1 is still in place, so a null picture shows that the folder was not read
    // once a handler is set.
    EXPECT_EQ(asked, QList<int>{1});
    EXPECT_TRUE(none.isNull());

    // A missing file leaves the picture as it was.
    printer.OnObterLogo = nullptr;
    printer.setDirLogo(dir.filePath(QStringLiteral("sem-logos")));
    printer.CarregaLogo(picture, 1);
    EXPECT_EQ(picture.size(), QSize(200, 50));
}

TEST_F(BoletoPrintingTest, JpegExportWritesEachPageWithTheBankLogo)
{
    bradesco(QStringLiteral("1"));
    bradesco(QStringLiteral("2"));
    // 470 by 110 pixels has the proportions of the 47 x 11 mm logo box, so the red picture can
    // fill it without distortion.
    QImage red(470, 110, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(QDir(ProgramFolder::path()).mkpath(QStringLiteral("Logos")));
    ASSERT_TRUE(red.save(ProgramFolder::path() + QStringLiteral("Logos/237.bmp")));
    printer.setNomeArquivo(dir.filePath(QStringLiteral("boleto")));
    boleto.GerarJPG();
    EXPECT_EQ(printer.NomeArquivo(), dir.filePath(QStringLiteral("boleto.jpg")));
    // The first page takes the plain name and the second gets "-2" before the extension.
    for (const QString &name : {QStringLiteral("boleto.jpg"), QStringLiteral("boleto-2.jpg")}) {
        QImage page(dir.filePath(name));
        ASSERT_FALSE(page.isNull()) << name.toStdString();
        // Pages are rendered at 200 dpi, so pixels / 200 * 25.4 gives millimetres; A4's 210 mm are
        // about 1654 pixels.
        EXPECT_NEAR(page.width() / 200.0 * 25.4, 210, 1);
        // The logo box at the top left of the receipt (4 mm margin, 47 x 11 mm) is red.
        const QColor logo = page.pixelColor(int(20 / 25.4 * 200), int(10 / 25.4 * 200));
        // The sample taken 20 mm across and 10 mm down is pixel (157, 78), well inside the box.
        // The limits are loose because JPEG compression does not keep a pure red exact.
        EXPECT_GT(logo.red(), 200);
        EXPECT_LT(logo.green(), 60);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("boleto-3.jpg"))));
}

TEST_F(BoletoPrintingTest, ExportsRestoreThePrintSettingsEvenWhenTheReportFails)
{
    bradesco();
    // An export may change these settings for its own run, so they get values that differ from
    // what a silent file export needs and are compared after both failures.
    printer.MostrarPreview = true;
    printer.MostrarSetup = true;
    printer.PrinterName = QStringLiteral("Laser do Financeiro");
    // The folder does not exist, so writing the finished report fails. NomeArquivo still keeps the
    // resolved name with its extension.
    printer.setNomeArquivo(dir.filePath(QStringLiteral("nao-existe/boleto")));
    EXPECT_EQ(errorOf([&] { boleto.GerarPDF(); }),
              QStringLiteral("Não foi possível gravar o arquivo ")
                  + dir.filePath(QStringLiteral("nao-existe/boleto.pdf")));
    EXPECT_EQ(printer.NomeArquivo(), dir.filePath(QStringLiteral("nao-existe/boleto.pdf")));

    // A band that fails (a bank without a layout cannot build the barcode) ends the run.
    boleto.Banco()->setTipoCobranca(TTucaTipoCobranca::cobNenhum);
    printer.setNomeArquivo(dir.filePath(QStringLiteral("boleto")));
    EXPECT_EQ(errorOf([&] { boleto.GerarHTML(); }),
              QStringLiteral("Código de barras inválido: \"\" deveria ter 44 dígitos."));
    EXPECT_TRUE(printer.MostrarPreview);
    EXPECT_TRUE(printer.MostrarSetup);
    EXPECT_EQ(printer.Filtro, TTucaBoletoFCFiltro::fiNenhum);
    EXPECT_EQ(printer.PrinterName, QStringLiteral("Laser do Financeiro"));
    // The failed run must not leave a partial file behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("boleto.html"))));
}

TEST_F(BoletoPrintingTest, PrintingChecksItsComponentListAndPrinter)
{
    // Nothing is linked to this printer. The errors that follow pin the order of the checks:
    // component, then title list, then printer name.
    TTucaBoletoFCFortes solto;
    EXPECT_EQ(errorOf([&] { solto.Imprimir(); }),
              QStringLiteral("Componente não está associado a TucaBoleto"));
    useBank(TTucaTipoCobranca::cobBradesco);
    EXPECT_EQ(errorOf([&] { printer.Imprimir(); }), QStringLiteral("Lista de Boletos está vazia"));
    bradesco();
    // With preview and setup off, the run goes on to look up the named printer without opening a
    // dialog.
    printer.MostrarPreview = false;
    printer.MostrarSetup = false;
    printer.PrinterName = QStringLiteral("Fantasma");
    EXPECT_EQ(errorOf([&] { boleto.Imprimir(); }),
              QStringLiteral("Impressora não encontrada: Fantasma"));
}

TEST_F(BoletoPrintingTest, PreviewShowsThePagesAndOffersThePdfUnderTheFileName)
{
    bradesco(QStringLiteral("1"));
    bradesco(QStringLiteral("2"));
    printer.setNomeArquivo(dir.filePath(QStringLiteral("boletos.pdf")));
    int pages = 0;
    QString saveAs;
    const auto previous = ModalRunner::setRunner([&](QDialog *dialog) {
        auto *preview = qobject_cast<ReportPreview *>(dialog);
        if (preview) {
            pages = preview->document().pageCount();
            saveAs = preview->defaultSaveFile();
        }
        return int(QDialog::Accepted);
    });
    boleto.Imprimir();
    // The lambda refers to locals of this test, so the earlier runner must be back before they go
    // out of scope.
    ModalRunner::setRunner(previous);
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(saveAs, dir.filePath(QStringLiteral("boletos.pdf")));
}

TEST_F(BoletoPrintingTest, StandardLayoutFieldRules)
{
    // A zero value and a null due date have to leave their fields blank in the standard layout.
    // The check for 1899 guards against printing the zero date of Delphi and OLE.
    TTucaTitulo &t = bradesco(QStringLiteral("77"), 0);
    t.setVencimento(QDate());
    t.EspecieMod() = QStringLiteral("US$");
    t.Sacado().CNPJCPF = QStringLiteral("11222333000181");
    // A guarantor without a name prints nothing, whatever else is filled.
    t.Sacado().SacadoAvalista().Cidade = QStringLiteral("Osvaldo Cruz");
    boleto.Banco()->setOrientacoesBanco({QStringLiteral("Pagável em qualquer banco até o vencimento")});
    // A bank check digit of 10 prints as X, which gives 237-X below.
    boleto.Banco()->BancoClass()->Digito = 10;

    const QString padrao = pdfText(pdf(lPadrao));
    EXPECT_TRUE(padrao.contains(QStringLiteral("237-X")));
    EXPECT_TRUE(padrao.contains(QStringLiteral("US$")));
    EXPECT_FALSE(padrao.contains(QStringLiteral("0,00")));
    EXPECT_FALSE(padrao.contains(QStringLiteral("1899")));
    EXPECT_FALSE(padrao.contains(QStringLiteral("Osvaldo Cruz")));
    // The standard layout prints the payer's document without a label in front; only the bare
    // digits may appear.
    EXPECT_FALSE(padrao.contains(QStringLiteral("CNPJ: 11222333000181")));
    EXPECT_TRUE(padrao.contains(QStringLiteral("11222333000181")));
    EXPECT_TRUE(padrao.contains(QStringLiteral("Pagável em qualquer banco até o vencimento")));

    // The delivery receipts print the value even when it is zero, and label the payer's
    // document by its length.
    const QString entrega2 = pdfText(pdf(lPadraoEntrega2), 1);
    EXPECT_TRUE(entrega2.contains(QStringLiteral("0,00")));
    // The fixture's payer is still marked as pFisica, yet the label reads CNPJ: the 14 digits
    // decide, not Pessoa. With 11 digits the same payer gets CPF.
    EXPECT_TRUE(entrega2.contains(QStringLiteral("José da Silva - CNPJ: 11222333000181")));
    EXPECT_TRUE(pdfText(pdf(lPadraoEntrega), 1).contains(QStringLiteral("0,00")));
    t.Sacado().CNPJCPF = QStringLiteral("12345678909");
    EXPECT_TRUE(pdfText(pdf(lPadraoEntrega2), 1)
                    .contains(QStringLiteral("José da Silva - CPF: 12345678909")));

    // The payee is identified after its kind of person, and a blank currency kind is "R$".
    TTucaCedente &c = *boleto.Cedente();
    c.TipoInscricao = TTucaPessoa::pFisica;
    // The kind of person has to change before the document, because the setter validates the
    // digits against it.
    c.setCNPJCPF(QStringLiteral("52998224725"));
    t.EspecieMod() = QStringLiteral("  ");
    const QString fisica = pdfText(pdf(lPadrao));
    EXPECT_TRUE(fisica.contains(QStringLiteral("Loja Exemplo Ltda - CPF: 529.982.247-25")));
    EXPECT_TRUE(fisica.contains(QStringLiteral("R$")));
    EXPECT_FALSE(fisica.contains(QStringLiteral("US$")));
    // Identical pages for lFatura.
    EXPECT_EQ(pdfText(pdf(lFatura, QStringLiteral("fatura"))), fisica);
}

TEST_F(BoletoPrintingTest, ReceiptOnTopCarteiraCarriesBancoDoBrasilModality)
{
    struct Case
    {
        TTucaTipoCobranca bank;
        const char *modalidade;
        const char *carteira;
    };
    // For Banco do Brasil the modality is appended as a number: "019" prints as 19, a blank one
    // adds nothing and "A1", not being a number, becomes 0. Bradesco ignores it.
    const Case cases[] = {
        {TTucaTipoCobranca::cobBancoDoBrasil, "019", "17/19"},
        {TTucaTipoCobranca::cobBancoDoBrasil, " ", "17"},
        {TTucaTipoCobranca::cobBancoDoBrasil, "A1", "17/0"},
        {TTucaTipoCobranca::cobBradesco, "019", "17"},
    };
    for (const Case &c : cases) {
        boleto.ListadeBoletos().Clear();
        useBank(c.bank);
        endereco();
        boleto.Cedente()->Modalidade = QString::fromLatin1(c.modalidade);
        TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
        t.setCarteira(QStringLiteral("17"));
        t.setNossoNumero(QStringLiteral("1"));
        pagador(t);
        const QString text = pdfText(pdf(lReciboTopo));
        // The lookarounds reject a 17 that touches another digit or a slash, such as the start of
        // the payee's CEP 17800-000, while a one or two digit modality may follow it.
        static const QRegularExpression carteira(
            QStringLiteral("(?<![\\d/])17(/\\d{1,2})?(?![\\d/])"));
        QStringList found;
        for (auto it = carteira.globalMatch(text); it.hasNext();)
            found << it.next().captured();
        // One exact entry means that the carteira appears once on the sheet and carries no other
        // suffix.
        EXPECT_EQ(found, QStringList{QString::fromLatin1(c.carteira)}) << c.modalidade;
    }
}

TEST_F(BoletoPrintingTest, LongPayeeAddressesPrintSmaller)
{
    // Logradouro + " " + NumeroRes + " " + Complemento + ... of 73 and 74 characters.
    struct Case
    {
        TTucaBolLayOut layout;
        int length;
        const char *size;
    };
    // 73 characters is the longest address kept at 9 pt; one more drops it to 8 pt in both
    // layouts.
    const Case cases[] = {
        {lReciboTopo, 73, "font-size:9.0pt"},
        {lReciboTopo, 74, "font-size:8.0pt"},
        {lFaturaDetal, 73, "font-size:9.0pt"},
        {lFaturaDetal, 74, "font-size:8.0pt"},
    };
    for (const Case &c : cases) {
        boleto.ListadeBoletos().Clear();
        bradesco();
        TTucaCedente &ced = *boleto.Cedente();
        // The fixed part of each layout's address text.
        const QString fixed = c.layout == lReciboTopo
                                  ? QStringLiteral("Rua  100 Sala Centro Adamantina SP 17800-000")
                                  : QStringLiteral("Rua  100 Sala  CEP: 17800-000,  Centro, Adamantina SP");
        // Filler makes up the difference: the fixed text for lReciboTopo has 44 characters, so a
        // length of 73 takes 29 X, and the 53 of lFaturaDetal take 20.
        ced.Logradouro = QStringLiteral("Rua ") + QString(c.length - fixed.size(), QLatin1Char('X'));
        ced.Complemento = QStringLiteral("Sala");
        printer.LayOut = c.layout;
        printer.setNomeArquivo(dir.filePath(QStringLiteral("boleto")));
        boleto.GerarHTML();
        const QString html = QString::fromUtf8(readFile(printer.NomeArquivo()));
        const qsizetype at = html.indexOf(ced.Logradouro + QStringLiteral(" 100 Sala"));
        ASSERT_GE(at, 0) << c.length;
        // The font size sits on the element that encloses the address, so the search goes back
        // from the text to the nearest opening div and looks only at what lies between. HTML is
        // used because pdftotext gives no font sizes.
        const qsizetype div = html.lastIndexOf(QStringLiteral("<div"), at);
        EXPECT_TRUE(html.mid(div, at - div).contains(QLatin1String(c.size)))
            << int(c.layout) << " " << c.length;
    }
}

} // namespace
