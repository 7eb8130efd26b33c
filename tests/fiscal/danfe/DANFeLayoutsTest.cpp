/*
 * Prints authorised NF-e documents, their events and a voided number range through a DANFE
 * component, and judges each print by what can be read back from it. The fixture links the
 * component to an NF-e component and gives it a temporary folder. A test loads documents, chooses
 * options and calls a print operation, then reads either the PDF named by the document's key or
 * the page texts taken from the preview. Dialogs are answered by a replaceable runner, so a test
 * that expects a print dialog must install its own before printing. The bar code and PDF
 * information checks need pdftoppm, zbarimg and pdfinfo installed.
 */
#include "DANFeFixture.h"

#include "fiscal/printing/danfe/DFeReportFortes.h"
#include "fiscal/printing/danfe/NFeDANFeRL.h"
#include "dfe/services/documents/NotasFiscais.h"
#include "dfe/services/messages/EventoNFe.h"
#include "dfe/services/messages/InutNFe.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QImage>
#include <QPainter>

#include <functional>

using namespace danfe_teste;

namespace {

// A DANFE component linked to its NF-e component, writing its PDFs into a folder of its own.
class DANFeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Print operations throw without this link, so it must be in place before a test prints.
        danfe.SetTucaNFe(&nfe);
        danfe.SetPathPDF(pasta.path());
        danfe.Sistema = QStringLiteral("Brenta - gestão comercial");
        danfe.Usuario = QStringLiteral("MARIA");
        // Previews are captured instead of shown.
        ModalRunner::setRunner([this](QDialog *dialogo) {
            // The two lists grow together, one entry per preview, so the same index in both means
            // the same preview. Other dialogs are answered without leaving a trace.
            if (auto *p = qobject_cast<ReportPreview *>(dialogo)) {
                previas << textos(p->document());
                titulos << p->windowTitle();
            }
            // Answers as if the user had dismissed the dialog, so no test waits for input.
            return int(QDialog::Rejected);
        });
    }
    // The runner is set through a static call and holds `this`, so it must be dropped before the
    // fixture is destroyed.
    void TearDown() override { ModalRunner::setRunner(nullptr); }

    // Documents accumulate in the component and a print call covers the loaded ones, so a second
    // call in the same test adds to the output. The returned reference lets a test change the
    // document before printing it.
    TNFe &novaNota(int itens = 2, int numero = 57)
    {
        TNFe &n = nfe.NotasFiscais().Add().NFe();
        notaAutorizada(n, itens, numero);
        return n;
    }

    // Every page's texts joined, one page per entry, as a preview would draw them.
    static QStringList textos(const Report::Document &doc)
    {
        QStringList paginas;
        // The pages are drawn only to collect their text runs. The pixels are thrown away, so a
        // tiny image is enough.
        QImage folha(10, 10, QImage::Format_RGB32);
        for (int i = 0; i < doc.pageCount(); ++i) {
            std::vector<Report::TextRun> runs;
            // An image accepts one active painter at a time, so this one is scoped to a single
            // pass and ends before the next page starts.
            QPainter p(&folha);
            doc.drawPage(p, i, 1, &runs);
            QStringList t;
            for (const auto &r : runs)
                t << r.text;
            paginas << t.join('\n');
        }
        return paginas;
    }

    // The name depends on the key alone, so printing a document again, in another layout too,
    // leads to the same path.
    QString pdf(const TNFe &n) const { return pasta.filePath(chaveDe(n) + "-nfe.pdf"); }

    // Members are destroyed in reverse order: `danfe` goes before the `nfe` it is linked to, and
    // the folder is removed last.
    QTemporaryDir pasta;
    TTucaNFe nfe;
    TTucaNFeDANFeRL danfe;
    QList<QStringList> previas;
    QStringList titulos;
};

// Tells each window of the application as it is shown, while it lives.
class JanelasMostradas : public QObject
{
public:
    explicit JanelasMostradas(std::function<void(QWidget *)> aoMostrar)
        : m_aoMostrar(std::move(aoMostrar))
    {
        // Installed on the application object, the filter also sees windows that a test has no
        // pointer to.
        qApp->installEventFilter(this);
    }
    // Ends the watch with the scope, so the callback is not called once the locals it captured are
    // gone.
    ~JanelasMostradas() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Child widgets receive Show events too, so `isWindow()` keeps only top-level ones. The
        // `isWidgetType()` test must come first, because the cast is valid only for a widget.
        if (e->type() == QEvent::Show && o->isWidgetType()
            && static_cast<QWidget *>(o)->isWindow())
            m_aoMostrar(static_cast<QWidget *>(o));
        // False lets the event go on to its receiver; true would swallow it and disturb the window
        // being watched.
        return false;
    }

private:
    std::function<void(QWidget *)> m_aoMostrar;
};

} // namespace

TEST_F(DANFeTest, EachLayoutWritesKeyProtocolNumberItemsAndTotalsAndAScannableKey)
{
    struct Caso
    {
        TpcnTipoImpressao tipo;
        // The simplified form prints number and series in one string, so its `serie` entry just
        // repeats a word of that string.
        const char *protocolo, *numero, *serie;
    } casos[] = {
        {tiRetrato, "PROTOCOLO DE AUTORIZAÇÃO DE USO", "Nº 000000057", "SÉRIE 001"},
        {tiPaisagem, "PROTOCOLO DE AUTORIZAÇÃO DE USO", "Nº 000.000.057", "SÉRIE 1"},
        {tiSimplificado, "Protocolo de Autorização", "Número: 000.000.057 - Série: 001", "Número"},
    };
    // Three items of 21 each give the 63,00 looked for in the totals and in the keywords.
    const TNFe &n = novaNota(3);
    const QString chave = chaveDe(n);
    for (const Caso &caso : casos) {
        SCOPED_TRACE(int(caso.tipo));
        danfe.SetTipoDANFE(caso.tipo);
        danfe.ImprimirDANFEPDF();
        // Every layout writes to the same path, so each PDF has to be read before the next pass
        // replaces it.
        ASSERT_EQ(danfe.ArquivoPDF(), pdf(n));
        ASSERT_TRUE(QFile::exists(pdf(n)));
        const QString texto = simples(pdfTextOf(pdf(n)));
        EXPECT_TRUE(texto.contains(agrupada(chave))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(caso.protocolo)));
        EXPECT_TRUE(texto.contains(kProtocolo + " 10/08/2019 14:35:12"));
        EXPECT_TRUE(texto.contains(QString::fromUtf8(caso.numero)));
        EXPECT_TRUE(texto.contains(QString::fromUtf8(caso.serie)));
        EXPECT_TRUE(texto.contains("PRODUTO NUMERO 3"));
        EXPECT_TRUE(texto.contains("63,00"));
        // zbarimg puts the symbology before each reading. The bar code carries the key as plain
        // digits, without the blanks of the printed groups.
        EXPECT_TRUE(codigosDaPagina(pdf(n)).contains("CODE-128:" + chave));
        // With this variable naming an existing folder, a copy is kept for viewing. `QFile::copy`
        // does not overwrite, so a copy from an earlier run stays as it was.
        const QString fotos = qEnvironmentVariable("BRENTA_SCREENSHOTS");
        if (!fotos.isEmpty())
            QFile::copy(pdf(n), fotos + QStringLiteral("/DANFe-%1.pdf").arg(int(caso.tipo)));
    }
    // After the loop the file holds the last layout printed, so these entries come from the
    // simplified form.
    EXPECT_EQ(infoDoPdf(pdf(n), "Title"), QStringLiteral("DANFE - Nota fiscal nº 000.000.057"));
    EXPECT_EQ(infoDoPdf(pdf(n), "Keywords"),
              QStringLiteral("Número:000.000.057; Data de emissão: 10/08/2019; Destinatário: "
                             "Cliente <Especial> Ltda; CNPJ: 11444777000161; Valor total: 63,00"));
}

// One document is altered and reprinted step by step. The changes add up: the contingency print
// still belongs to the homologation environment.
TEST_F(DANFeTest, HomologationCancelledAndContingencyMarks)
{
    TNFe &n = novaNota();
    n.Ide.tpAmb = taHomologacao;
    danfe.ImprimirDANFEPDF();
    EXPECT_TRUE(simples(pdfTextOf(pdf(n))).contains("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL"));

    // The cancellation marks belong to the print that asked for them.
    danfe.ImprimirDANFECancelado();
    // The ordinary print has to come second: a mark left over from the cancelled one would then
    // show in `previas[1]`.
    danfe.ImprimirDANFE();
    ASSERT_EQ(previas.size(), 2);
    EXPECT_TRUE(previas[0][0].contains("NF-e CANCELADA"));
    EXPECT_TRUE(previas[0][0].contains("PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO"));
    EXPECT_FALSE(previas[1][0].contains("NF-e CANCELADA"));
    EXPECT_FALSE(danfe.Cancelada);
    EXPECT_EQ(titulos, QStringList({"DANFe", "DANFe"}));

    n.Ide.tpEmis = teFSDA;
    danfe.ImprimirDANFEPDF();
    // This emission type puts a second key on the form. It has 36 digits, so `agrupada` gives nine
    // groups of four instead of the access key's eleven.
    const QString contingencia = nfe.GerarChaveContingencia(n);
    ASSERT_EQ(contingencia.size(), 36);
    const QString texto = simples(pdfTextOf(pdf(n)));
    EXPECT_TRUE(texto.contains("DADOS DA NF-E"));
    EXPECT_TRUE(texto.contains(agrupada(contingencia)));
    EXPECT_TRUE(texto.contains("DANFE em Contingência - Impresso em decorrência de problemas técnicos"));
    EXPECT_TRUE(codigosDaPagina(pdf(n)).contains("CODE-128:" + contingencia));
}

TEST_F(DANFeTest, ElevenLinesOfAdditionalDataContinueAfterTheItems)
{
    TNFe &n = novaNota(3);
    QStringList linhas;
    for (int i = 1; i <= 11; ++i)
        linhas << QStringLiteral("INFORMACAO COMPLEMENTAR LINHA %1").arg(i, 2, 10, QLatin1Char('0'));
    // Eleven lines are joined by ten semicolons. They mark line breaks and must not be printed,
    // which the last check confirms.
    n.InfAdic.infCpl = linhas.join(';');
    danfe.ImprimirDANFEPDF();
    const QString texto = pdfTextOf(pdf(n));
    const int continuacao = texto.indexOf("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES");
    // `indexOf` gives -1 for a missing heading, so the test stops here before the position
    // comparisons lose their meaning.
    ASSERT_GT(continuacao, 0) << texto.toStdString();
    EXPECT_GT(continuacao, texto.indexOf("PRODUTO NUMERO 3"));
    EXPECT_GT(texto.indexOf("LINHA 11"), continuacao);
    // Exactly once each: a line near the split must be neither lost nor repeated in both places.
    EXPECT_EQ(texto.count("LINHA 11"), 1);
    EXPECT_EQ(texto.count("LINHA 10"), 1);
    EXPECT_FALSE(texto.contains(';'));
}

TEST_F(DANFeTest, ChainedDocumentsNumberTheirOwnPages)
{
    novaNota(60, 57);
    novaNota(1, 58);
    danfe.ImprimirDANFE();
    // Both documents share one preview. Pages 1 and 2 belong to number 57 with its 60 items and
    // page 3 to number 58, whose numbering starts again at 1/1.
    ASSERT_EQ(previas.size(), 1);
    const QStringList paginas = previas[0];
    ASSERT_EQ(paginas.size(), 3);
    EXPECT_TRUE(paginas[0].contains("FL. 1/2"));
    EXPECT_TRUE(paginas[1].contains("FL. 2/2"));
    EXPECT_TRUE(paginas[1].contains("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS"));
    // Later pages have neither the stub nor the additional data.
    EXPECT_FALSE(paginas[1].contains("DADOS ADICIONAIS"));
    EXPECT_FALSE(paginas[1].contains("DATA DE RECEBIMENTO"));
    EXPECT_TRUE(paginas[2].contains("FL. 1/1"));
    EXPECT_TRUE(paginas[2].contains("Nº 000000058"));
}

// Printed without a preview or a named printer: the print dialog offers the sheets one-sided,
// and a progress window tells the pages while they are sent, when the component shows status.
TEST_F(DANFeTest, PrintingWithoutPreviewIsOneSidedWithItsProgressWindow)
{
    // A printer whose own setting is both sides gets one-sided sheets.
    Report::PrintSettings ajustes;
    // The settings are filled from the component first; `preparePrinter` then has to override the
    // duplex mode already set on the printer.
    TDFeReportFortes::AjustarReport(ajustes, danfe);
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setDuplex(QPrinter::DuplexLongSide);
    Report::preparePrinter(impressora, ajustes);
    EXPECT_EQ(impressora.duplex(), QPrinter::DuplexNone);

    novaNota(60, 57);
    danfe.MostraPreview = false;
    for (const bool status : {true, false}) {
        danfe.MostraStatus = status;
        const QString arquivo = pasta.filePath(status ? "com-status.pdf" : "sem-status.pdf");
        // Starts at a value the check does not accept, so the test fails if no print dialog was
        // offered.
        QPrinter::DuplexMode oferecido = QPrinter::DuplexAuto;
        // Takes the place of the fixture's runner. It captures locals of this pass by reference,
        // so the next pass installs its own and TearDown drops the last one.
        ModalRunner::setRunner([&](QDialog *dialogo) {
            auto *escolha = qobject_cast<QPrintDialog *>(dialogo);
            if (!escolha)
                return int(QDialog::Rejected);
            oferecido = escolha->printer()->duplex();
            // Accepting with a PDF file as output lets the print run to its end without a real
            // printer, and leaves pages that can be read.
            escolha->printer()->setOutputFormat(QPrinter::PdfFormat);
            escolha->printer()->setOutputFileName(arquivo);
            return int(QDialog::Accepted);
        });
        // The progress windows shown, as they showed.
        QStringList progresso;
        // Declared after `progresso`, so it stops watching before the list its callback writes to
        // is destroyed.
        JanelasMostradas espia([&](QWidget *w) {
            if (auto *janela = qobject_cast<QProgressDialog *>(w))
                progresso << janela->objectName() + QStringLiteral(" 0..%1").arg(janela->maximum());
        });
        danfe.ImprimirDANFE();
        EXPECT_EQ(oferecido, QPrinter::DuplexNone) << status;
        // Sixty items fill two pages, hence the range 0..2. With the status off, the same print
        // must show no progress window.
        EXPECT_EQ(progresso, status ? QStringList{"ProgressoImpressao 0..2"} : QStringList{})
            << status;
        EXPECT_TRUE(pdfTextOf(arquivo).contains("FL. 2/2")) << status;
    }
}

TEST_F(DANFeTest, OnePdfPerDocumentAndOperationsNeedTheLinkedComponent)
{
    novaNota(1, 57);
    novaNota(1, 58);
    novaNota(1, 59);
    danfe.ImprimirDANFEPDF();
    // The component reports the files it wrote as one string, a path per line.
    const QStringList arquivos = danfe.ArquivoPDF().split('\n');
    ASSERT_EQ(arquivos.size(), 3);
    for (const QString &a : arquivos)
        EXPECT_TRUE(QFile::exists(a)) << a.toStdString();

    TTucaNFeDANFeRL solto;
    // The four operations have the same signature, so one loop can call them through member
    // pointers. Each must throw before it prints; returning normally counts as a failure.
    for (auto operacao : {&TTucaNFeDANFeRL::ImprimirDANFE, &TTucaNFeDANFeRL::ImprimirDANFEPDF,
                          &TTucaNFeDANFeRL::ImprimirEVENTO, &TTucaNFeDANFeRL::ImprimirINUTILIZACAOPDF}) {
        try {
            (solto.*operacao)(nullptr);
            ADD_FAILURE() << "sem componente não deveria imprimir";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), "Componente TucaNFe não atribuído");
        }
    }

    // Portrait never shows the EAN column.
    danfe.SetTipoDANFE(tiRetrato);
    // In portrait the request is dropped, not kept for later: after the change to landscape the
    // column is still off and has to be asked for again.
    danfe.SetExibeEAN(true);
    EXPECT_FALSE(danfe.ExibeEAN());
    danfe.SetTipoDANFE(tiPaisagem);
    EXPECT_FALSE(danfe.ExibeEAN());
    danfe.SetExibeEAN(true);
    EXPECT_TRUE(danfe.ExibeEAN());
}

TEST_F(DANFeTest, EventPrintsFindTheirDocumentAndAreNamedByTheirDigits)
{
    novaNota(1, 57);
    // The correction letter refers to the second of two documents, so a print that merely took the
    // first would show the wrong customer and number.
    TNFe &segunda = novaNota(1, 58);
    segunda.Dest.xNome = QStringLiteral("SEGUNDO CLIENTE");
    const QString chave = chaveDe(segunda);
    TInfEventoCollectionItem &cce = *nfe.EventoNFe().Evento.New();
    cce.InfEvento.id = "ID110110" + chave + "01";
    cce.InfEvento.chNFe = chave;
    cce.InfEvento.tpEvento = teCCe;
    cce.InfEvento.nSeqEvento = 1;
    cce.InfEvento.versaoEvento = "1.00";
    cce.InfEvento.dhEvento = quando(2019, 8, 11, 9, 0);
    cce.InfEvento.detEvento.xCorrecao = "Onde se le caixa;leia-se pacote";
    cce.RetInfEvento.cStat = 135;
    cce.RetInfEvento.xMotivo = "Evento registrado e vinculado a NF-e";
    cce.RetInfEvento.nProt = "135190000000077";
    TInfEventoCollectionItem &cancelamento = *nfe.EventoNFe().Evento.New();
    // A forged identifier reaches the file name only as its digits.
    cancelamento.InfEvento.id = "ID../../110111" + nfe_teste::chaveDe(55, 99) + "01";
    // No loaded document has number 99, so this event has to print from its own data, without the
    // issuer's block.
    cancelamento.InfEvento.chNFe = nfe_teste::chaveDe(55, 99);
    cancelamento.InfEvento.tpEvento = teCancelamento;
    cancelamento.InfEvento.detEvento.xJust = "Pedido cancelado pelo cliente";
    danfe.ImprimirEVENTOPDF();
    const QStringList arquivos = danfe.ArquivoPDF().split('\n');
    ASSERT_EQ(arquivos.size(), 2);
    // The files follow the order of the events. Each name is the identifier's digits, here 110110,
    // the key and 01, plus a fixed suffix.
    EXPECT_EQ(arquivos[0], pasta.filePath("110110" + chave + "01-procEventoNFe.pdf"));
    EXPECT_EQ(arquivos[1], pasta.filePath("110111" + nfe_teste::chaveDe(55, 99) + "01-procEventoNFe.pdf"));

    const QString carta = simples(pdfTextOf(arquivos[0]));
    EXPECT_TRUE(carta.contains("CARTA DE CORREÇÃO ELETRÔNICA"));
    EXPECT_TRUE(carta.contains("Não possui valor fiscal. Simples representação do evento indicado abaixo."));
    EXPECT_TRUE(carta.contains("SEGUNDO CLIENTE"));
    EXPECT_TRUE(carta.contains("000.000.058"));
    EXPECT_TRUE(carta.contains("135 - Evento registrado e vinculado a NF-e"));
    // One ";" in the correction gives two lines.
    const QString cartaLinhas = pdfTextOf(arquivos[0]);
    // The text is searched as extracted, since `simples` would turn the line break into a blank
    // and hide the split.
    EXPECT_TRUE(cartaLinhas.contains(QRegularExpression("Onde se le caixa\\s*\\n\\s*leia-se pacote")));
    EXPECT_EQ(infoDoPdf(arquivos[0], "Title"), "Evento - Nota fiscal nº 000.000.058");

    const QString cancelado = simples(pdfTextOf(arquivos[1]));
    EXPECT_TRUE(cancelado.contains("CANCELAMENTO DE NF-E"));
    EXPECT_TRUE(cancelado.contains("JUSTIFICATIVA Pedido cancelado pelo cliente"));
    EXPECT_FALSE(cancelado.contains("EMITENTE"));

    // Voiding.
    TinutNFe &inut = nfe.InutNFe();
    inut.ID = "ID35191122233300018155001000000010000000010";
    inut.RetInutNFe.cStat = 102;
    inut.RetInutNFe.xMotivo = "Inutilizacao de numero homologado";
    inut.RetInutNFe.nNFIni = 10;
    inut.RetInutNFe.nNFFin = 10;
    inut.RetInutNFe.Serie = 1;
    inut.RetInutNFe.Modelo = 55;
    inut.RetInutNFe.xJust = "Falha no sistema ao emitir";
    danfe.ImprimirINUTILIZACAOPDF();
    // The voiding follows the same naming: the letters of its ID are left out and its digits kept.
    EXPECT_EQ(danfe.ArquivoPDF(), pasta.filePath("35191122233300018155001000000010000000010-procInutNFe.pdf"));
    const QString inutilizacao = simples(pdfTextOf(danfe.ArquivoPDF()));
    EXPECT_TRUE(inutilizacao.contains("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E"));
    EXPECT_TRUE(inutilizacao.contains("10 a 10"));
    EXPECT_TRUE(inutilizacao.contains("102 - Inutilizacao de numero homologado"));
}

TEST_F(DANFeTest, TheFirstSixtyDuplicatesPrintInRowsOfFour)
{
    TNFe &n = novaNota(1);
    for (int i = 1; i <= 61; ++i) {
        TDupCollectionItem &d = *n.Cobr.Dup.New();
        // Zero padding keeps the names distinct: unpadded, a search for D6 would also find D60.
        d.nDup = QStringLiteral("D%1").arg(i, 3, 10, QLatin1Char('0'));
        d.dVenc = quando(2019, 9, 10);
        d.vDup = c(i);
    }
    danfe.ImprimirDANFEPDF();
    const QString texto = pdfTextOf(pdf(n));
    EXPECT_TRUE(texto.contains("DUPLICATAS"));
    EXPECT_TRUE(texto.contains("D060"));
    EXPECT_FALSE(texto.contains("D061"));
    // Four to a row: the fifth starts the second row, under the first.
    const QStringList linhas = texto.split('\n');
    // Gives the index of the first line holding the text, or -1. Equal indexes mean the same
    // printed row, and a larger one means a row further down.
    const auto linhaCom = [&linhas](const QString &t) {
        for (int i = 0; i < linhas.size(); ++i) {
            if (linhas[i].contains(t))
                return i;
        }
        return -1;
    };
    EXPECT_EQ(linhaCom("D001"), linhaCom("D004"));
    EXPECT_GT(linhaCom("D005"), linhaCom("D004"));
    EXPECT_EQ(linhaCom("D005"), linhaCom("D008"));
}

// The landscape form heads its boxes at their left, so the first page keeps room for the
// items after the invoice and its duplicates: two items with one or four duplicates (one row)
// print on one page, as they do in portrait. Fifteen duplicates at most, five to a row: their
// three rows leave the first page room for one item, and the second goes on the next.
TEST_F(DANFeTest, TheLandscapeFirstPageHoldsTheItemsBesideTheInvoiceAndItsDuplicates)
{
    danfe.SetTipoDANFE(tiPaisagem);
    const struct
    {
        int duplicatas;
        // With one row of duplicates only the short heading is looked for; three rows must carry
        // the longer word.
        const char *titulo;
        int paginas;
    } casos[] = {{1, "DUPL", 1}, {4, "DUPL", 1}, {16, "DUPLICATA", 2}};
    int numero = 70;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.duplicatas);
        // Documents of earlier passes stay loaded and are printed again; the new number gives this
        // one its own key and so its own file.
        TNFe &n = novaNota(2, ++numero);
        n.Cobr.Fat.nFat = QString::number(numero);
        // Two items of 21 make an invoice of 42, divided equally among the duplicates: four of
        // them are worth 10,50 each.
        n.Cobr.Fat.vOrig = c(42);
        n.Cobr.Fat.vLiq = c(42);
        for (int i = 1; i <= caso.duplicatas; ++i) {
            TDupCollectionItem &d = *n.Cobr.Dup.New();
            d.nDup = QStringLiteral("D%1").arg(i, 3, 10, QLatin1Char('0'));
            d.dVenc = quando(2019, 9, 10).addMonths(i - 1);
            d.vDup = c(42.0 / caso.duplicatas);
        }
        danfe.ImprimirDANFEPDF();
        ASSERT_TRUE(QFile::exists(pdf(n)));
        EXPECT_EQ(infoDoPdf(pdf(n), "Pages"), QString::number(caso.paginas));
        const QString primeira = simples(textoDaPagina(pdf(n), 1));
        EXPECT_TRUE(primeira.contains("PRODUTO NUMERO 1")) << primeira.toStdString();
        // On a one-page form both items must be on the first page; otherwise the second item must
        // be found on page 2.
        const QString segundoItem = caso.paginas == 1 ? primeira : simples(textoDaPagina(pdf(n), 2));
        EXPECT_TRUE(segundoItem.contains("PRODUTO NUMERO 2"));
        EXPECT_TRUE(primeira.contains("D001"));
        // Sixteen duplicates exceed the limit, so D015 is the last one printed and D016 is left
        // out. With one or four, D015 must be absent too.
        EXPECT_EQ(primeira.contains("D015"), caso.duplicatas >= 15);
        EXPECT_FALSE(primeira.contains("D016"));
        // The box headings stand at the boxes' left, read upwards.
        EXPECT_TRUE(primeira.contains(QString::fromLatin1(caso.titulo)));
        EXPECT_TRUE(primeira.contains("DESTINATÁRIO"));
        EXPECT_TRUE(primeira.contains("CÁLCULO"));
        const QString fotos = qEnvironmentVariable("BRENTA_SCREENSHOTS");
        if (!fotos.isEmpty())
            QFile::copy(pdf(n), fotos + QStringLiteral("/DANFe-paisagem-%1-duplicatas.pdf").arg(caso.duplicatas));
    }
}
