// The receivables report parameters and the collection sheets: every model previewed as PDF
// and read back on two companies' receivables, the name and default-rate handlers, the export
// grid of each model, the municipality list and the returned cheques.
#include "ReceivablesFixture.h"
#include "support/UserInput.h"

#include "finance/banking/cheques/ChequesData.h"
#include "support/LotModules.h"
#include "support/Screenshots.h"

#include "core/GradeExportacaoOffice.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/accounts/reports/ParamRelCobranca.h"
#include "finance/accounts/reports/ParamRelLancamentosAReceber.h"
#include "platform/report/ReportPreview.h"
#include "finance/FinanceReportsData.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

// Sets up the receivables of two companies for each test, drives the report forms as a user would
// and checks the outcome by one of two routes. The preview button leaves its text in lastPreview;
// the export button leaves its data set in exported and exportedRows, through the dialog handler
// SetUp installs. These values outlast the click that filled them, so they are cleared before a
// click whose result is to be judged. Expected counts and sums come from the titles in SetUp plus
// the rows a test adds, so changing one title shifts figures in several tests.
class ReceivablesReportsTest : public ReceivablesTest
{
protected:
    void SetUp() override
    {
        // The base comes first: it creates seller 1, customer 1 and payment type 1, which the rows
        // below refer to by key.
        ReceivablesTest::SetUp();
        aMunicipality(9001, "CIDADE A", "SP");
        aMunicipality(9002, "CIDADE B", "SP");
        aMunicipality(9003, "CIDADE C", "MG");
        // Customer 1 already exists from the base, so its city is set by an update; customers 2, 3
        // and 9 receive theirs on creation.
        db().execute("update CLIENTE set ID_MUNICIPIO = 9001 where ID = 1");
        aCustomer(2, 1, "CLIENTE DOIS", 1, 9002);
        // Customer 2 gets a company name unlike its own name, so the printed text tells which of
        // the two a model used.
        db().execute("update CLIENTE set RAZAO = 'DOIS COMERCIO LTDA' where ID = 2");
        aCustomer(3, 1, "CLIENTE TRES", 1, 9003);
        // Customer 9 of company 2 lives in CIDADE A like customer 1, so a filter by city alone
        // would let it through; only the company condition keeps it out.
        aCompany(2, "OUTRA EMPRESA");
        aSeller(2, 2, "VENDEDOR OUTRO");
        aCustomer(9, 2, "CLIENTE OUTRA", 2, 9001);
        // Terms of 30, 31, 211 and -5 days; one anticipated land-lot instalment; one paid.
        aTitle(1, 1, 1, 100, kHoje, kHoje.addDays(-30), "DOC-1");
        aTitle(2, 1, 2, 200, kHoje.addDays(1), kHoje.addDays(-30), "DOC-2");
        // Issued 209 days ago and due in 2 days, hence the term of 211 days. Its due date lies
        // inside the period the tests type and its issue date outside, which separates a listing
        // by due date from one by issue date.
        aTitle(3, 1, 1, 300, kHoje.addDays(2), kHoje.addDays(2 - 211), "DOC-1", "L", 312, "S");
        aTitle(4, 1, 2, 50, kHoje.addDays(-1), kHoje.addDays(4), "DOC-2");
        aTitle(5, 1, 3, 70, kHoje, kHoje.addDays(-10), "DOC-5");
        // The 999,00 of company 2 matches no other amount, so finding it in a report means the
        // companies were mixed.
        aTitle(9, 2, 9, 999, kHoje, kHoje.addDays(-30), "DOC-9", "M", 0, "N", 2);
        // Title 4 is settled in full and was due yesterday: it counts in the totals of all titles,
        // drops out when only open balances are asked for, and adds nothing to the default rate.
        db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 50, QTD_PAGTOS = 1, "
                     "DT_ULT_PAGTO = :pa0 where ID = 4",
                     {kHoje});
        // The same 50,00 as a payment row, which carries the payment type and day. Keep it equal
        // to TOTAL_PAGO above, since the tests expect 50,00 both as paid on the titles and as
        // received in DINHEIRO.
        db().execute("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, "
                     "ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_CAIXA, PARCELA_PG, "
                     "DT_PAGAMENTO, VALOR, VALOR_JUROS, VALOR_MULTA, VALOR_DESCONTO, VALOR_OUTROS) "
                     "values (1, 4, 1, 1, :pa0, 0, 0, 1, :pa1, 50, 0, 0, 0, 0)",
                     {kUsuario, kHoje});
        // The handler notes what the export grid was given while the dialog still exists, then
        // closes it. The row count is taken at that moment because the data set belongs to the
        // program and can be read again later with other filters.
        onScreenDialog = [this](QDialog *d) {
            if (auto *grade = qobject_cast<TfGradeExportacaoOffice *>(d)) {
                exported = grade->dsPrinc();
                // -1 marks a grid opened without a data set, so it can't be mistaken for a data
                // set with no rows.
                exportedRows = exported ? exported->recordCount() : -1;
            }
            return int(QDialog::Rejected);
        };
    }

    // Unlike aReceivable, this takes the company, customer, seller and issue date. The due date
    // comes before the issue date, and swapping them turns the term's sign. The seller defaults to
    // 1, so a title of company 2 has to name its own.
    void aTitle(int id, int empresa, int cliente, double valor, const QDate &vencimento,
                const QDate &emissao, const char *documento, const char *tipo = "M",
                int numNota = 0, const char *antecipado = "N", int vendedor = 1)
    {
        db().execute("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_VENDEDOR, "
                     "ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, "
                     "PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO, "
                     "TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, "
                     "QTD_PAGTOS, NUM_DOCUMENTO, ANTECIPADO) values (:pa0, :pa1, :pa2, :pa3, 1, 0, "
                     ":pa4, :pa5, :pa6, 1, 1, :pa7, :pa8, :pa9, 0, 0, 0, 0, 0, 0, 0, :pa10, :pa11)",
                     {id, empresa, cliente, vendedor, kUsuario, QString::fromLatin1(tipo), numNota,
                      emissao, vencimento, valor, QString::fromLatin1(documento),
                      QString::fromLatin1(antecipado)});
    }

    // 30 days to each side of today takes in the due date of every title of SetUp. By issue date,
    // title 3 (209 days back) falls out, while those issued exactly 30 days back sit on the first
    // day.
    void period(TfFormBaseParamRelatorio &p)
    {
        typeDate(p.dtpInicio, kHoje.addDays(-30));
        typeDate(p.dtpFim, kHoje.addDays(30));
    }

    // Chooses the model, types the period and returns the text of the preview. Choosing a model
    // can also change the form's balance filter and order, and these stay changed for the next
    // call on the same form.
    QString preview(TfParamRelLancamentosAReceber &p, int modelo)
    {
        UserInput::clickOn(p.rgModeloRelatorio->button(modelo));
        period(p);
        // Without this, a report that shows nothing would hand back the text of the previous
        // model.
        lastPreview.clear();
        UserInput::clickOn(p.bbVisualizar);
        // Checked here so that each model previewed through this method is also tested for rows of
        // company 2.
        EXPECT_FALSE(lastPreview.contains("CLIENTE OUTRA")) << modelo;
        EXPECT_FALSE(lastPreview.contains("999,00")) << modelo;
        return lastPreview;
    }

    // For text whose spacing or line breaks depend on the layout: patterns use \s+ between caption
    // and amount. The pattern is a regular expression, so a literal $ must be escaped.
    static bool has(const QString &text, const QString &pattern)
    {
        return text.contains(QRegularExpression(pattern));
    }

    // Borrowed from the program's data modules, never owned here.
    ClientDataSet *exported = nullptr;
    int exportedRows = -1;
};

// The totals follow from the five titles of company 1: 100 + 200 + 300 + 50 + 70 = 720,00, less
// the 50,00 paid, leaves 670,00.
TEST_F(ReceivablesReportsTest, TheListingsWithTheirTermSumsAndDefaultRate)
{
    TfParamRelLancamentosAReceber p;
    p.show();
    const QString detalhada = preview(p, 1);
    EXPECT_TRUE(detalhada.contains("Relatório de Contas à Receber - Detalhado"))
        << detalhada.toStdString() << messages->texts().join("|").toStdString();
    EXPECT_TRUE(detalhada.contains("Quantidade de registros : 5"));
    // By term: 100 (30 days), 70 (10 days) and 50 (-5 days) make 220,00, so a negative term lands
    // in the first band. The 200,00 at 31 days and the 300,00 at 211 days sit on the lower edge of
    // their bands.
    EXPECT_TRUE(has(detalhada, "Até 30 dias :\\s+R\\$ 220,00")) << detalhada.toStdString();
    EXPECT_TRUE(has(detalhada, "de 31 à 60 dias :\\s+R\\$ 200,00"));
    EXPECT_TRUE(has(detalhada, "Acima de 211 dias :\\s+R\\$ 300,00"));
    EXPECT_TRUE(has(detalhada, "Total V.Original :\\s+720,00"));
    EXPECT_TRUE(has(detalhada, "Saldo a Receber :\\s+670,00"));
    // Nothing is overdue (the instalment due yesterday is paid): no default, whatever is open.
    EXPECT_TRUE(detalhada.contains("Inadimplência Período : 0,00 %")) << detalhada.toStdString();
    EXPECT_TRUE(detalhada.contains("Período de : " + kHoje.addDays(-30).toString("dd/MM/yyyy")));
    EXPECT_TRUE(has(detalhada, "Todos os Clientes\\s+\\|\\s+Todos os Vendedores"));

    // Only open balances: the balance is the whole amount due.
    UserInput::choose(p.cboxFiltroSaldo, 1);
    const QString simples = preview(p, 0);
    EXPECT_TRUE(simples.contains("Relatório de Contas à Receber - Simples"));
    EXPECT_TRUE(simples.contains("Inadimplência Período : 0,00 %")) << simples.toStdString();
    // The paid title 4 is gone, which leaves titles 1, 2, 3 and 5.
    EXPECT_TRUE(simples.contains("Quantidade de registros : 4"));
    UserInput::choose(p.cboxFiltroSaldo, 0);

    const struct
    {
        int modelo;
        const char *titulo;
        // The position the order group is expected to take by itself once the model is chosen.
        int ordem;
        const char *acima211; // by issue date the 211-day instalment falls out of the period
    } grupos[] = {{2, "Detalhado Agrupado por Cliente", 1, "300,00"},
                  {3, "Detalhado Agrupado\\s+por Vencimento", 3, "300,00"},
                  {4, "Detalhado Agrupado\\s+por Emissão", 5, "0,00"},
                  {5, "Detalhado Agrupado\\s+por Vendedor", 6, "300,00"}};
    for (const auto &g : grupos) {
        const QString texto = preview(p, g.modelo);
        EXPECT_TRUE(has(texto, g.titulo)) << g.modelo << texto.toStdString();
        // The amount must follow "R$ " directly, so the expected 0,00 isn't satisfied by the tail
        // of 300,00.
        EXPECT_TRUE(has(texto, QString("Acima de 211 dias :\\s+R\\$ ") + g.acima211)) << g.modelo;
        EXPECT_TRUE(texto.contains("Inadimplência Período :")) << g.modelo;
        EXPECT_EQ(p.rgOrdem->itemIndex(), g.ordem);
    }

    // The default customer type (key 0, as "Nenhum") is a filter like any other.
    EXPECT_FALSE(p.filtros().tipoCliente.has_value());
    UserInput::choose(p.comboTipoCliente, "Normal");
    // The position in the list is above 0 while the key is 0, so a filter that took key 0 for "no
    // choice" would fail on the next line.
    ASSERT_GT(p.comboTipoCliente->currentIndex(), 0);
    EXPECT_EQ(p.filtros().tipoCliente, std::optional<int>(0));
    UserInput::choose(p.comboTipoCliente, 0);

    // The anticipation and origin filters, and a customer typed as code.
    UserInput::choose(p.cboxTitulosAntecipados, 1);
    // Title 3 is the only anticipated one; it is also the only one of type "L", which the origin
    // filter below picks out.
    EXPECT_TRUE(preview(p, 0).contains("Quantidade de registros : 1"));
    UserInput::choose(p.cboxTitulosAntecipados, 0);
    UserInput::choose(p.cboxCupomOS, 4);
    const QString lotes = preview(p, 1);
    EXPECT_TRUE(lotes.contains("Quantidade de registros : 1"));
    EXPECT_TRUE(lotes.contains("\"Loteamentos\""));
    UserInput::choose(p.cboxCupomOS, 0);
    UserInput::type(p.edtCodigoCliente, "3");
    EXPECT_TRUE(preview(p, 0).contains("Quantidade de registros : 1"));
    // Text that is not a plain code must find no rows, rather than widen the listing to all
    // customers.
    UserInput::type(p.edtCodigoCliente, "1 or 1=1");
    preview(p, 0);
    EXPECT_TRUE(messages->contains("Atenção... \nNenhum registro a ser visualizado."));
}

// Every caption of the listings' totals is printed whole, on the portrait listings as on the
// landscape ones: each caption's text is no wider than its box (a caption cut at its box's left
// edge read "eceber : 25,89").
TEST_F(ReceivablesReportsTest, TheListingsTotalsCaptionsFitTheirBoxes)
{
    TfParamRelLancamentosAReceber p;
    p.show();
    std::vector<Report::TextRun> textos;
    int modeloAtual = 0;
    // Takes the place of the fixture's runner so that the open preview's document can be reached;
    // the earlier runner is kept to be put back.
    const auto anterior = ModalRunner::setRunner([&](QDialog *d) {
        if (auto *previa = qobject_cast<ReportPreview *>(d)) {
            const Report::Document &doc = previa->document();
            // Only a surface for the painter: the test wants the text runs collected while
            // drawing, not the picture, so its size doesn't matter.
            QImage folha(10, 10, QImage::Format_RGB32);
            for (int pagina = 0; pagina < doc.pageCount(); ++pagina) {
                QPainter pintor(&folha);
                doc.drawPage(pintor, pagina, 1.0, &textos); // millimetres
            }
            if (const QString pasta = qEnvironmentVariable("BRENTA_SCREENSHOTS"); !pasta.isEmpty())
                doc.pageImage(0, 110).save(
                    QDir(pasta).filePath(QStringLiteral("contas-receber-totais-%1.png").arg(modeloAtual)));
        }
        return int(QDialog::Accepted);
    });
    for (const int modelo : {0, 1, 2, 5}) {
        SCOPED_TRACE(modelo);
        // Runs gathered from the previous model would otherwise be measured again and counted as
        // captions of this one.
        textos.clear();
        modeloAtual = modelo;
        UserInput::clickOn(p.rgModeloRelatorio->button(modelo));
        period(p);
        UserInput::clickOn(p.bbVisualizar);
        int legendas = 0;
        for (const Report::TextRun &t : textos) {
            // A caption is recognised by its closing colon; amounts and headings are passed over.
            if (!t.text.trimmed().endsWith(':'))
                continue;
            ++legendas;
            // Both widths are in millimetres, and the 0.01 absorbs rounding.
            EXPECT_LE(Report::textWidthMm(t.text, t.style), t.area.width() + 0.01)
                << t.text.toStdString() << " in " << t.area.width() << " mm";
        }
        // Guards against passing with nothing measured, as when no preview opened or the captions
        // lost their colon.
        EXPECT_GE(legendas, 4);
    }
    // The runner above refers to this function's local variables, so it must be gone before they
    // are.
    ModalRunner::setRunner(anterior);
}

// The default rate is the open balance of what is already due over the total due: 80,00 open
// ten days late, of 720,00 + 80,00 due, is 10 %.
TEST_F(ReceivablesReportsTest, TheDefaultRateCountsOnlyWhatIsOverdue)
{
    aTitle(6, 1, 3, 80, kHoje.addDays(-10), kHoje.addDays(-20), "DOC-6");
    TfParamRelLancamentosAReceber p;
    p.show();
    const QString detalhada = preview(p, 1);
    EXPECT_TRUE(detalhada.contains("Inadimplência Período : 10,00 %")) << detalhada.toStdString();
}

// One form runs through all the models here, so the order of the steps matters: a filter set by
// one model is still in force for the next.
TEST_F(ReceivablesReportsTest, CollectionReceiptsCountAndDocumentModels)
{
    TfParamRelLancamentosAReceber p;
    p.show();
    const QString cobranca = preview(p, 6);
    // The collection model switches the form to open balances and to its own order without the
    // user asking.
    EXPECT_EQ(p.cboxFiltroSaldo->currentIndex(), 1);
    EXPECT_EQ(p.rgOrdem->itemIndex(), 7);
    EXPECT_TRUE(cobranca.contains("Conbrança Empresa")) << cobranca.toStdString();
    // The name handler: the company name when there is one.
    EXPECT_TRUE(cobranca.contains("DOIS COMERCIO LTDA"));
    EXPECT_TRUE(cobranca.contains("CLIENTE UM"));
    EXPECT_TRUE(cobranca.contains("Totalizador Cidade :"));
    EXPECT_TRUE(cobranca.contains("Inadimplência Período : 0,00 %"));
    EXPECT_TRUE(cobranca.contains("Região = (\"Nenhum\")"));
    const QString vendedor = preview(p, 7);
    EXPECT_TRUE(vendedor.contains("Conbrança do Vendedor(a)."));
    EXPECT_TRUE(vendedor.contains("Nº Cupom"));
    // 312 is the note number of title 3.
    EXPECT_TRUE(vendedor.contains("312"));

    // The collection models left the filter on open balances; the payment tested next belongs to
    // title 4, which has none.
    UserInput::choose(p.cboxFiltroSaldo, 0);
    const QString pagos = preview(p, 8);
    EXPECT_TRUE(has(pagos, "Pagos\\s+\"Agrupado\\s+por\\s+Dia\"")) << pagos.toStdString();
    EXPECT_TRUE(has(pagos, "Total Geral Recebido :\\s+50,00"));
    EXPECT_TRUE(pagos.contains("DINHEIRO -- 50,00"));
    EXPECT_TRUE(pagos.contains("DOIS COMERCIO LTDA"));
    EXPECT_FALSE(pagos.contains("CLIENTE DOIS"));
    EXPECT_TRUE(preview(p, 9).contains("Pagamentos Diários"));

    const QString parcelas = preview(p, 10);
    EXPECT_TRUE(parcelas.contains("Parcelas em Atraso:")) << parcelas.toStdString();
    // This model gives the default as a count of instalments, not as a percentage of the period.
    EXPECT_TRUE(parcelas.contains("Inadimplência : 0"));
    EXPECT_FALSE(parcelas.contains("Inadimplência Período"));

    // Sums per document: the balance is value less paid; any order chosen sorts by customer.
    UserInput::clickOn(p.rgModeloRelatorio->button(11));
    UserInput::clickOn(p.rgOrdem->button(4));
    const QString documentos = preview(p, 11);
    EXPECT_TRUE(documentos.contains("Agrupado por Número do Documento")) << documentos.toStdString();
    // DOC-2 joins titles 2 and 4: 200 + 50 = 250,00, less 50,00 paid. DOC-1 joins titles 1 and 3:
    // 100 + 300 = 400,00. With the 70,00 of DOC-5 the total is 720,00.
    EXPECT_TRUE(has(documentos, "DOC-2\\s+250,00\\s+50,00\\s+200,00"));
    EXPECT_TRUE(has(documentos, "DOC-1\\s+400,00\\s+0,00\\s+400,00"));
    EXPECT_TRUE(has(documentos, "Total Geral :\\s+720,00\\s+50,00\\s+670,00"));

    // With the company name setting every listing but the instalment count shows it.
    db().execute("update CONFIGURACOES_GERAIS set CONTA_RECEBER_VER_RAZAO = 'S' where ID_EMPRESA = 1");
    // The settings are selected again so that the program sees the updated row. The form stays the
    // same one, so the name to print has to be decided at each preview and not when the form is
    // built.
    DMClient->SelecionaConfig_Gerais_Empresa(1);
    EXPECT_TRUE(preview(p, 1).contains("DOIS COMERCIO LTDA"));
    EXPECT_TRUE(preview(p, 10).contains("CLIENTE DOIS"));
}

TEST_F(ReceivablesReportsTest, TheExportShowsTheRowsTheModelRead)
{
    TfParamRelLancamentosAReceber p;
    p.show();
    period(p);
    const struct
    {
        int modelo;
        ClientDataSet *dataSet;
        // Five titles, the single payment of title 4, and the three documents DOC-1, DOC-2 and
        // DOC-5.
        int linhas;
    } casos[] = {{1, receivablesData().cdsConsulta_A_Receber, 5},
                 {8, receivablesData().cdsConsulta_A_Receber_PG, 1},
                 {11, financeReportsData().cdsRelLanctoRecCLienteResumo, 3}};
    for (const auto &c : casos) {
        UserInput::clickOn(p.rgModeloRelatorio->button(c.modelo));
        // With the pointer cleared, a click that opens no grid fails the comparison instead of
        // passing on the previous case's data set.
        exported = nullptr;
        UserInput::clickOn(p.bbGradeExportacao);
        EXPECT_EQ(exported, c.dataSet) << c.modelo;
        EXPECT_EQ(exportedRows, c.linhas) << c.modelo;
    }

    // A typed code is looked up on Enter.
    UserInput::scan(p.edtCodigoCliente, "2");
    EXPECT_EQ(p.LClienteDescricao->text(), "CLIENTE DOIS");
    UserInput::scan(p.edtCodigoCliente, "77");
    EXPECT_TRUE(messages->contains("Atenção.. código do Cliente não localizado."));
    // The name found for code 2 must not stay beside a code that doesn't exist.
    EXPECT_TRUE(p.LClienteDescricao->text().isEmpty());
    UserInput::clickOn(p.LabelCliente);
    UserInput::choose(p.cboxFiltroSaldo, 1);
    UserInput::clickOn(p.rgModeloRelatorio->button(3));
    screenshotIfAsked(&p, "ParamRelLancamentosAReceber");
    if (qEnvironmentVariableIsEmpty("BRENTA_SCREENSHOTS"))
        return;
    // The detailed listing as its preview shows it.
    ModalRunner::Runner anterior = ModalRunner::setRunner(nullptr);
    ModalRunner::setRunner([&](QDialog *d) {
        if (auto *janela = qobject_cast<ReportPreview *>(d)) {
            janela->resize(1366, 768);
            showWindow(janela);
            screenshotIfAsked(janela, "ListagemDetalhadaReceber");
        }
        return anterior(d);
    });
    UserInput::choose(p.cboxFiltroSaldo, 0);
    preview(p, 1);
    ModalRunner::setRunner(anterior);
}

TEST_F(ReceivablesReportsTest, TheLotFilterOffersTheCompanysLotsAndKeepsTheirInstalments)
{
    // Without the land-lot module the filter offers nothing to choose.
    {
        TfParamRelLancamentosAReceber p;
        p.show();
        EXPECT_EQ(p.cboxRegiaoVendedor->count(), 1);
    }
    // Created after the first form is gone and held to the end of the test, so the second form is
    // built with the module present.
    auto modulos = std::make_unique<LotModules>();
    db().execute("insert into LT_EMPREENDIMENTO (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, "
                 "ID_MUNICIPIO_ADM) values (1, 1, 'RESIDENCIAL DAS FLORES', -1, -1)");
    db().execute("insert into LT_EMPREENDIMENTO (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, "
                 "ID_MUNICIPIO_ADM) values (2, 2, 'OUTRO RESIDENCIAL', -1, -1)");
    db().execute("insert into LT_CARTORIO_RI (ID, NOME, ID_MUNICIPIO) values (1, 'CARTORIO UM', 1)");
    db().execute("insert into LT_LOTE (ID, ID_EMPRESA, ID_EMPREENDIMENTO, ID_CLIENTE, ID_VENDEDOR, "
                 "ID_CARTORIO_RI, LOTE_NUM, QUADRA, TAXA_FINANCIAMENTO, STATUS) "
                 "values (7, 1, 1, 1, 1, 1, 7, 'B', 1, 'V')");
    db().execute("insert into LT_LOTE (ID, ID_EMPRESA, ID_EMPREENDIMENTO, ID_CLIENTE, ID_VENDEDOR, "
                 "ID_CARTORIO_RI, LOTE_NUM, QUADRA, TAXA_FINANCIAMENTO, STATUS) "
                 "values (8, 2, 2, 9, 2, 1, 8, 'C', 1, 'V')");
    // The contract of development 1, lot 7 is number 17.
    aTitle(6, 1, 1, 120, kHoje, kHoje.addDays(-5), "DOC-6", "L", 17);

    TfParamRelLancamentosAReceber p;
    p.show();
    // The first entry plus lot 7; lot 8 belongs to company 2 and is not offered.
    ASSERT_EQ(p.cboxRegiaoVendedor->count(), 2);
    // The lot number is padded to three digits, 7 becoming 007.
    EXPECT_EQ(p.cboxRegiaoVendedor->itemText(1), "Lote : 007 - Quadra: B");
    UserInput::choose(p.cboxRegiaoVendedor, 1);
    const QString lote = preview(p, 1);
    // Title 3 is of type "L" too, but with number 312, so a count of 1 shows that the filter goes
    // by the contract and not just by the type.
    EXPECT_TRUE(lote.contains("Quantidade de registros : 1")) << lote.toStdString();
    EXPECT_TRUE(lote.contains("DOC-6"));
}

TEST_F(ReceivablesReportsTest, TheCollectionSheetListsTheChosenMunicipalitiesOfTheCompany)
{
    TfParamRelCobranca p;
    p.show();
    period(p);
    // Inserting "Nenhum" is refused.
    UserInput::clickOn(p.sbInserirMunicipio);
    EXPECT_TRUE(messages->contains("Atenção...\nNão é permitido inserir valores em branco."));
    choose(p.cboxMunicipios, "CIDADE A-SP");
    UserInput::clickOn(p.sbInserirMunicipio);
    choose(p.cboxMunicipios, "CIDADE B-SP");
    UserInput::clickOn(p.sbInserirMunicipio);
    ASSERT_EQ(p.lboxMunicipios->count(), 2);
    // The entry carries the city's key padded to five digits, 9001 becoming 09001.
    EXPECT_EQ(p.lboxMunicipios->item(0)->text(), "09001-CIDADE A-SP");
    // With a list the combo is ignored.
    choose(p.cboxMunicipios, "CIDADE C-MG");
    lastPreview.clear();
    UserInput::clickOn(p.bbVisualizar);
    EXPECT_TRUE(lastPreview.contains("Conbrança Empresa")) << lastPreview.toStdString()
                                                           << messages->texts().join("|").toStdString();
    EXPECT_TRUE(lastPreview.contains("CLIENTE UM"));
    EXPECT_TRUE(lastPreview.contains("DOIS COMERCIO LTDA"));
    EXPECT_FALSE(lastPreview.contains("CLIENTE TRES"));
    EXPECT_FALSE(lastPreview.contains("CLIENTE OUTRA"));
    // Titles 1 and 3 of CIDADE A and title 2 of CIDADE B; title 4, also of CIDADE B, is paid and
    // left out.
    EXPECT_TRUE(lastPreview.contains("Quantidade de registros : 3"));

    // Delete removes the selected entry wherever the focus is; with none selected, nothing.
    auto pressDelete = [&p] {
        p.activateWindow();
        p.cboxFiltroSaldo->setFocus();
        QWidget *w = QApplication::focusWidget();
        // The key goes to the focused control, here the balance filter and not the list. If the
        // window didn't get the focus, the form itself receives it.
        QTest::keyClick(w && p.isAncestorOf(w) ? w : static_cast<QWidget *>(&p), Qt::Key_Delete);
    };
    p.lboxMunicipios->clearSelection();
    pressDelete();
    EXPECT_EQ(p.lboxMunicipios->count(), 2);
    p.lboxMunicipios->setCurrentRow(0);
    pressDelete();
    ASSERT_EQ(p.lboxMunicipios->count(), 1);
    EXPECT_EQ(p.lboxMunicipios->item(0)->text(), "09002-CIDADE B-SP");

    UserInput::clickOn(p.rgModeloRelatorio->button(1));
    lastPreview.clear();
    UserInput::clickOn(p.bbVisualizar);
    EXPECT_TRUE(lastPreview.contains("Conbrança do Vendedor(a)."));
    // With CIDADE A removed, title 2 is what remains open in CIDADE B.
    EXPECT_TRUE(lastPreview.contains("Quantidade de registros : 1"));
    exported = nullptr;
    UserInput::clickOn(p.bbGradeExportacao);
    EXPECT_EQ(exported, receivablesData().cdsConsulta_A_Receber);
    EXPECT_EQ(exportedRows, 1);
}

TEST_F(ReceivablesReportsTest, TheCollectionSheetOffersTheCompanysRegionsAndFiltersByTheirCities)
{
    db().execute("insert into VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) "
                 "values (1, 1, 1, 'REGIAO NORTE')");
    db().execute("insert into VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) "
                 "values (2, 2, 2, 'REGIAO DA OUTRA')");
    db().execute("insert into VENDEDOR_REGIAO_MUNICIPIO (ID_REGIAO, ID_EMPRESA, ID_VENDEDOR, "
                 "ID_MUNICIPIO) values (1, 1, 1, 9001)");
    TfParamRelCobranca p;
    p.show();
    period(p);
    // Another company's region is not offered.
    ASSERT_EQ(p.cboxRegiaoVendedor->count(), 2);
    EXPECT_EQ(p.cboxRegiaoVendedor->itemText(1), "REGIAO NORTE");

    // The region stands for its cities: the same rows as choosing its one city.
    choose(p.cboxMunicipios, "CIDADE A-SP");
    exported = nullptr;
    UserInput::clickOn(p.bbGradeExportacao);
    // The count for the city alone is kept as the measure for the region further down.
    const int daCidade = exportedRows;
    EXPECT_GT(daCidade, 0);
    choose(p.cboxMunicipios, "Nenhum");
    exported = nullptr;
    UserInput::clickOn(p.bbGradeExportacao);
    // More rows without the city prove that it did narrow the result; otherwise the equality at
    // the end would hold even with both filters ignored.
    EXPECT_GT(exportedRows, daCidade);
    choose(p.cboxRegiaoVendedor, "REGIAO NORTE");
    exported = nullptr;
    UserInput::clickOn(p.bbGradeExportacao);
    EXPECT_EQ(exported, receivablesData().cdsConsulta_A_Receber);
    EXPECT_EQ(exportedRows, daCidade);
}

TEST_F(ReceivablesReportsTest, ReturnedChequesNotYetSettledOfTheCompany)
{
    db().execute("insert into BANCO (ID, CODIGO, NOME) values (5, '001', 'BANCO DO BRASIL')");
    // Cheque 2 is settled and cheque 3 belongs to company 2, so cheques 1 and 4 are the two rows
    // expected.
    const struct
    {
        int id, empresa, cliente, vendedor;
        double valor;
        int prazo;
        const char *quitado;
    } cheques[] = {{1, 1, 1, 1, 120, 20, "N"}, {2, 1, 2, 1, 80, 45, "S"}, {3, 2, 9, 2, 500, 20, "N"},
                   {4, 1, 2, 1, 60, 240, "N"}};
    for (const auto &c : cheques) {
        // The parameter :pa0 appears twice, so the key also serves as the cheque number. The term
        // comes from moving the issue date back, with every cheque due today and thus inside the
        // period.
        db().execute("insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, "
                     "ID_VENDEDOR, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, PF_PJ, CH_DEVOLVIDO) "
                     "values (:pa0, :pa1, 5, :pa2, :pa3, :pa4, :pa0, :pa5, :pa6, :pa7, 'F', 'S')",
                     {c.id, c.empresa, c.cliente, kUsuario, c.vendedor, kHoje.addDays(-c.prazo), kHoje,
                      c.valor});
        // The returned cheque's own row carries QUITADO, the mark that sets cheque 2 apart from
        // the others.
        db().execute("insert into CHEQUE_EXTERNO_DEVOLVIDO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, "
                     "DATA_DEVOLUCAO, TOTAL_PAGO, QUITADO, VALOR) values (:pa0, :pa1, :pa2, :pa3, 0, "
                     ":pa4, :pa5)",
                     {c.id, c.empresa, kUsuario, kHoje, QString::fromLatin1(c.quitado), c.valor});
    }
    TfParamRelCobranca p;
    p.show();
    period(p);
    UserInput::clickOn(p.rgModeloRelatorio->button(2));
    // Asks whether the control would show inside the form, whatever the state of the window
    // itself.
    EXPECT_FALSE(p.cboxFiltroSaldo->isVisibleTo(&p));
    exported = nullptr;
    UserInput::clickOn(p.bbGradeExportacao);
    // This model fills a data set of the cheques module, not the receivables one the other two
    // models use.
    EXPECT_EQ(exported, chequesData().cdsConsulta_Cheque_Externo);
    EXPECT_EQ(exportedRows, 2);

    // They print on the customer-cheque list grouped by seller and city, with their terms.
    lastPreview.clear();
    UserInput::clickOn(p.bbVisualizar);
    EXPECT_TRUE(lastPreview.contains("Cheque Devolvido/Não Quitado")) << lastPreview.toStdString();
    EXPECT_TRUE(lastPreview.contains("Período :"));
    EXPECT_TRUE(lastPreview.contains("120,00"));
}
