/*
 * Checks what one closed sale looks like once printed, and how store credit is applied to it. The
 * fixture writes the sale with SQL, a test opens the sales screen and places the list on sale 900,
 * and the print or reprint action does the rest. Page layouts go through the report preview into a
 * PDF whose text is searched; thermal receipts are read back as bytes from a FIFO or a plain file
 * standing for the port. Rows changed by SQL after the screen has loaded them need a reload before
 * the screen is asked again.
 */
#include "support/PdfText.h"
#include "support/SalesFixture.h"
#include "support/ScriptedMessages.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"
#include "core/SaleRecords.h"

#include "core/ParamRelDinamico.h"
#include "core/Utilities.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/RadioGroup.h"
#include "customers/reports/DMRelClient.h"
#include "sales/SalesReportsData.h"
#include "customers/reports/DMRelServer.h"
#include "sales/NFCupom.h"
#include "sales/closing/RelCupom.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QAction>
#include <QDir>
#include <QTabWidget>
#include <QTest>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closed sale 900 of customer 10: two shirts at 50,00 and one at 30,00 (cost 25,00 each),
// paid 130,00 in cash, with one instalment of 100,00 on record.
class ReciboVenda : public SalesTest
{
protected:
    // The base set-up comes first because the statements that follow need its database. The result
    // pause is a static shared by the whole program, so its old value is kept for TearDown before
    // it is set to zero, which spares the tests that wait.
    void SetUp() override
    {
        SalesTest::SetUp();
        m_resultPause = EventWait::resultPauseMs;
        EventWait::resultPauseMs = 0;
        DMRelServer = new TDMRelServer();
        DMRelClient = new TDMRelClient();
        db().execute("update EMPRESA set RAZAOSOCIAL = 'LOJA MODELO LTDA', NOMEFANTASIA = 'LOJA MODELO', "
                     "EMAIL1 = 'contato@loja.test' where ID = 1");
        aCustomer({});
        aSale(900, "S", "E", 130, 130);
        db().execute("update CUPOMFISCAL set COMISSAO = 5, TROCO = 0 where IDCUPOM = 900");
        anItem(900, 1, 2, 50);
        anItem(900, 2, 1, 30);
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO, "
                     "VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA) "
                     "values (101, 'DINHEIRO', 1, 1, 'N', 'N', 'S', 'N', 'N')");
        db().execute("insert into CUPOMPAGAMENTO (ID, ID_EMPRESA, IDCUPOM, ID_TIPOPAGAMENTO, VALOR, DATA) "
                     "values (1, 1, 900, 101, 130, current_date)");
        // The payment type above was inserted behind this dataset's back; closing it drops rows
        // loaded earlier, so a stale list can't hide type 101.
        referenceLookups().cdsTipoPagamento->close();
        // The instalment is created on its own and then tied to the sale through NUM_NOTA. Without
        // that update the receipt would have no instalment of 100,00 to show for sale 900.
        aReceivable(500, 10, QDate(2026, 4, 9), 100);
        db().execute("update LANCAMENTO_A_RECEBER set NUM_NOTA = 900 where ID = 500");
    }
    // Undoes SetUp in reverse: the client module goes before the server module, both globals are
    // nulled so that no later test finds a dangling pointer, and the base closes last.
    void TearDown() override
    {
        delete DMRelClient;
        delete DMRelServer;
        DMRelClient = nullptr;
        DMRelServer = nullptr;
        EventWait::resultPauseMs = m_resultPause;
        SalesTest::TearDown();
    }

    // The print action run with the chooser answered with the option given (-1: no chooser
    // expected); each preview is saved as a PDF whose text comes back, in order.
    QStringList imprimir(TfNFCupom &form, int opcao)
    {
        // The previews open while the action is still running, so their texts are gathered here by
        // the dialog hook and returned once the click is over. An empty list means that no preview
        // opened.
        QStringList textos;
        int n = 0;
        onDialog = [&](QDialog *d) {
            // The chooser is shown before it is clicked since the clicks imitate a user on visible
            // widgets. Its own result is handed back, so OK has to have accepted the dialog for
            // the print to go on.
            if (auto *e = qobject_cast<TfParamRelDinamico *>(d)) {
                EXPECT_GE(opcao, 0) << "the commercial view prints without asking";
                EXPECT_EQ(e->rgTipoParam->itemText(3), "Etiqueta de remessa");
                e->show();
                UserInput::clickOn(e->rgTipoParam->button(opcao));
                UserInput::clickOn(e->bbOK);
                return e->result();
            }
            if (auto *p = qobject_cast<ReportPreview *>(d)) {
                // The counter moves on here, so the second preview of one call gets its own file.
                // A picture saved below uses the value after the step: the first preview of option
                // 0 gives rel0.pdf and relcupom_0_1.png.
                const QString pdf = m_dir.filePath(QStringLiteral("rel%1.pdf").arg(n++));
                EXPECT_TRUE(p->saveAsPdf(pdf));
                textos << pdfTextOf(pdf);
                // Pictures are written only when the variable names a folder; an ordinary run
                // leaves none behind.
                if (const QString pasta = qEnvironmentVariable("BRENTA_SCREENSHOTS"); !pasta.isEmpty())
                    p->document().pageImage(0, 110).save(
                        QDir(pasta).filePath(QStringLiteral("relcupom_%1_%2.png").arg(opcao).arg(n)));
                return int(QDialog::Accepted);
            }
            // Reached by a dialog that is neither the chooser nor a preview.
            return -1;
        };
        // Through the toolbar's action, as the user prints.
        UserInput::clickAction(form.ac_imprimir);
        // The hook captures the local list, counter and option by reference; left in place, it
        // would reach dead variables at the next dialog after this method returns.
        onDialog = nullptr;
        return textos;
    }

    // Value of EventWait::resultPauseMs found by SetUp and put back by TearDown.
    int m_resultPause = 0;
};

// Walks one open screen through the chooser's options in turn. The order matters: the label is
// first tried with its setting untouched, and the commercial view is switched on last because from
// then on the chooser no longer appears.
TEST_F(ReciboVenda, EachLayoutOfThePageReceiptPrintsTheSaleFromTheList)
{
    auto form = openScreen();
    ASSERT_EQ(form->Paginas->currentWidget(), form->pagConsulta);
    ASSERT_TRUE(saleRecords().cdsCupomRel->locate("IDCUPOM", 900));

    const QStringList normal = imprimir(*form, 0);
    // The size is asserted rather than expected because normal[0] is read next. The calls further
    // down take value(0) instead, which yields an empty string when nothing was printed, so their
    // text checks fail without reading past the list.
    ASSERT_EQ(normal.size(), 1);
    for (const char *t : {"LOJA MODELO LTDA", "contato@loja.test Fone:", "Cupom de Venda -- ( Não é um Documento Fiscal )",
                          "Cupom Fechado.", "10 - MARIA SOUZA", "7890000000017", "CAMISETA", "Taxa Acresc.",
                          "Total Líquido", "130,00", "Tipo de Pagamento :", "DINHEIRO -- 130,00",
                          "09/04/2026 | 01/01 | R$ 100,00", "Sistema Korva - Versão:"})
        EXPECT_TRUE(normal[0].contains(QString::fromUtf8(t))) << t << "\n" << normal[0].toStdString();

    // The masked layout shows the net price per unit and the sale's total only.
    const QString mascarado = imprimir(*form, 1).value(0);
    EXPECT_TRUE(mascarado.contains("Total Cupom")) << mascarado.toStdString();
    EXPECT_TRUE(mascarado.contains("50,0000"));
    EXPECT_FALSE(mascarado.contains("Taxa Acresc."));

    // Cost 75,00 against 130,00: profit 55,00, margin 73,33 %, 5 % commission 6,50.
    const QString admin = imprimir(*form, 2).value(0);
    for (const char *t : {"Análise Administrativa do Cupom de Venda", "Razão Social :", "Pr.Custo", "Markup",
                          "Total Lucro :", "55,00", "Margem média", "73,33 %", "Valor Comissão:", "6,50",
                          "100,00 %" /* the line margin of 50,00 over 25,00 */})
        EXPECT_TRUE(admin.contains(QString::fromUtf8(t))) << t << "\n" << admin.toStdString();

    // The label prints only where the company's settings ask for it.
    EXPECT_TRUE(imprimir(*form, 3).isEmpty());
    // The setting is changed with the screen already open, so this also shows that it is read at
    // printing time and not only when the screen is created.
    setting("IMPRIMIR_ETIQUETA_NFCUPOM", "S");
    const QString etiqueta = imprimir(*form, 3).value(0);
    EXPECT_TRUE(etiqueta.contains("MARIA SOUZA")) << etiqueta.toStdString();
    EXPECT_TRUE(etiqueta.contains("SAO PAULO/SP"));

    // With this flag the print goes straight to a single preview, hence the -1, and its text
    // carries the "Total Cupom" also found in the masked layout.
    clientSession().bVisao_Comercial = true;
    const QStringList comercial = imprimir(*form, -1);
    ASSERT_EQ(comercial.size(), 1);
    EXPECT_TRUE(comercial[0].contains("Total Cupom"));
}

TEST_F(ReciboVenda, AnExchangeIsPrintedAsAnExchangeVoucher)
{
    // The type is changed before the screen opens, and the screen is opened for "T" so that its
    // list holds the exchange and locate can find it.
    db().execute("update CUPOMFISCAL set TIPO_OPERACAO = 'T' where IDCUPOM = 900");
    auto form = openScreen("T");
    ASSERT_TRUE(saleRecords().cdsCupomRel->locate("IDCUPOM", 900));
    EXPECT_TRUE(imprimir(*form, 0).value(0).contains("Cupom de Troca -- ( Não é um Documento Fiscal )"));
    EXPECT_TRUE(imprimir(*form, 2).value(0).contains("Análise Administrativa do Cupom de Troca"));

    // Straight to a printer: one the print system does not know is refused with its name.
    ASSERT_TRUE(salesReportsData().SelecionaRelCupomItemPorCupom(900, 1));
    TfRelCupom rel;
    QString erro;
    EXPECT_FALSE(TfRelCupom::Imprimir(rel.RLReport, "IMPRESSORA_INEXISTENTE", &erro));
    EXPECT_EQ(erro, "Impressora não encontrada: IMPRESSORA_INEXISTENTE");
}

TEST_F(ReciboVenda, WithoutASaleThereIsNothingToPrint)
{
    // Ten days back takes the sale out of the period the screen lists on opening. The print action
    // then has no current sale, so no preview opens and a message is shown instead.
    db().execute("update CUPOMFISCAL set DATA = DATA - 10");
    auto form = openScreen();
    EXPECT_TRUE(imprimir(*form, 0).isEmpty());
    EXPECT_TRUE(messages->contains("Nenhum registro foi localizado para o relatório."));
}

// The line values of the page receipt, one line a case.
TEST_F(ReciboVenda, LineSubtotalsMarginsAndMaskedPrices)
{
    // The first five values are written to the item; the other five are the calculated fields
    // expected from it.
    struct Caso
    {
        double quantidade, preco, custo, taxaDesc, taxaAcresc;
        double subTotal, margem, markup, lucro, mascara;
    };
    // Margin compares the net unit price with the cost, markup the list price with the cost. In
    // the first case 9,99 less 1,00 gives 8,99, so the margin is 3,99 / 5 = 79,8 % and the markup
    // 4,99 / 5 = 99,8 %. In the third, 10 plus 20 % is 12, twice 12 is 24, and taking off the cost
    // of 10 leaves a profit of 14.
    const Caso casos[] = {
        {1, 9.99, 5, 10, 0, 8.99, 79.8, 99.8, 3.99, 8.99},  // unit discount 0,999 counts 1,00
        {2, 10, 5, 10, 20, 18, 80, 100, 8, 9},              // a discount rate leaves the surcharge out
        {2, 10, 5, 0, 20, 24, 140, 100, 14, 12},            // no discount: the surcharge counts
        {3, 10, 0, 0, 0, 30, 0, 0, 30, 10},                 // no cost: no margin nor markup
        {0, 10, 5, 0, 0, 0, 0, 100, 0, 0},                  // no quantity: no masked price
    };
    // The fixture's two shirts would take item numbers 1 and 2, which the cases need for
    // themselves.
    db().execute("delete from CUPOMITEM");
    int linha = 0;
    for (const Caso &c : casos) {
        ++linha;
        anItem(900, linha, c.quantidade, c.preco);
        db().execute("update CUPOMITEM set PRECOCUSTO = :pa0, TAXADESCONTO = :pa1, TAXAACRESCIMO = :pa2 "
                     "where IDCUPOM = 900 and ID = :pa3",
                     {c.custo, c.taxaDesc, c.taxaAcresc, linha});
    }
    db().execute("update CUPOMFISCAL set VALIDADO = 's' where IDCUPOM = 900");
    ASSERT_TRUE(salesReportsData().SelecionaRelCupomItemPorCupom(900, 1));
    ClientDataSet *r = salesReportsData().cdsRelCupomItem;
    linha = 0;
    // Rows and cases are paired by position alone, so the report has to return the items in the
    // order of their numbers.
    for (r->first(); !r->eof(); r->next()) {
        const Caso &c = casos[linha++];
        SCOPED_TRACE(linha);
        EXPECT_NEAR(r->fieldByName("xSubTotal")->asFloat(), c.subTotal, 1e-9);
        EXPECT_NEAR(r->fieldByName("xMargemVendida")->asFloat(), c.margem, 1e-9);
        EXPECT_NEAR(r->fieldByName("xMarkup")->asFloat(), c.markup, 1e-9);
        EXPECT_NEAR(r->fieldByName("xLucro")->asFloat(), c.lucro, 1e-9);
        EXPECT_NEAR(r->fieldByName("xPrecoMascara")->asFloat(), c.mascara, 1e-9);
        EXPECT_EQ(r->fieldByName("xFechado")->asString(), "Cupom Aberto."); // "s" is not "S"
    }
    // Without this count a report that returned no rows would pass, as the loop's checks would
    // never run.
    EXPECT_EQ(linha, 5);
}

// A FIFO stands for the receipt printer's port: what the reprint sends is read back from it.
TEST_F(ReciboVenda, TheReprintSendsTheReceiptToThePortInTheModelsOwnForm)
{
    auto form = openScreen();
    ASSERT_TRUE(saleRecords().cdsCupomRel->locate("IDCUPOM", 900));
    form->ac_visualizarExecute(); // the sale viewed, as a double click on the list shows it
    const QString fifo = m_dir.filePath("porta");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // Held open for reading, so that each write finds a reader and nothing waits.
    const int leitor = ::open(fifo.toLocal8Bit().constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(leitor, 0);
    // Drains the FIFO, so each model's bytes are looked at alone. Because the descriptor is
    // non-blocking, read returns -1 once the pipe is empty and the loop ends; a blocking one would
    // hang here.
    auto recebido = [&] {
        QByteArray tudo;
        char buf[4096];
        ssize_t n;
        while ((n = ::read(leitor, buf, sizeof buf)) > 0)
            tudo.append(buf, int(n));
        return tudo;
    };
    // The printer is set on the form itself, with the FIFO's path as its port, so the values hold
    // for this screen only.
    form->bImpressoraConfigurada = true;
    form->bDuasVias = false;
    form->sPortaImpressora = fifo;
    for (const QString modelo : {"3", "1", "2"}) {
        SCOPED_TRACE(modelo.toStdString());
        form->sModeloImpressora = modelo;
        ASSERT_TRUE(form->ac_reimpressao->isEnabled()) << "a closed sale can be reprinted";
        UserInput::clickAction(form->ac_reimpressao);
        const QByteArray bytes = recebido();
        EXPECT_TRUE(bytes.contains("Numero Cupom :900\n")) << bytes.left(200).toStdString();
        EXPECT_TRUE(bytes.contains("NOME :MARIA SOUZA\n"));
        if (modelo != "2") {
            EXPECT_FALSE(bytes.contains('\r')); // raw text: each line ends with LF
        }
        if (modelo == "3") {
            EXPECT_TRUE(bytes.endsWith("<gui></gui>"));
        } else if (modelo == "1") {
            EXPECT_TRUE(bytes.endsWith("\n") && !bytes.contains("<gui>"));
        } else {
            // The length is given because the expected ending holds a zero byte, where a plain C
            // string would stop one byte short.
            EXPECT_TRUE(bytes.endsWith(QByteArray("\x1dV\x00", 3))) << bytes.right(8).toHex().toStdString();
        }
    }
    ::close(leitor);
    EXPECT_TRUE(QFile::exists(PastaExecutavel() + "ImagemCupom/cupom_auxiliar.txt"));

    // At closing a receipt that cannot be printed is told and the closing goes on.
    withoutCustomerKeys();
    // Moved to another company, the customer is no longer found for the receipt. The call must
    // report this in two messages and return normally; the customer is moved back afterwards so
    // that the next checks meet only the printer's refusal.
    db().execute("update CLIENTE set ID_EMPRESA = 2 where ID = 10");
    messages->clear();
    form->imprimirCupom(900);
    EXPECT_TRUE(messages->contains("Cliente não localizado para a impressão do comprovante!"));
    EXPECT_TRUE(messages->contains("Erro no processo de Impressão termica selecionada.\rErro :Cliente não localizado."));
    db().execute("update CLIENTE set ID_EMPRESA = 1 where ID = 10");

    form->bImpressoraConfigurada = false;
    messages->clear();
    form->imprimirCupom(900);
    EXPECT_TRUE(messages->contains("Impressora Termica não selecionada para impressão."));
    messages->clear();
    // Calling the handler directly skips the action's enabled state, so it is the handler's own
    // check that answers.
    form->ac_reimpressaoExecute();
    EXPECT_TRUE(messages->contains("Impressora Termica não selecionada para impressão."));
    db().execute("update CUPOMFISCAL set VALIDADO = 'N' where IDCUPOM = 900");
    // The screen still holds the sale as validated. Both the list and the selected sale are read
    // again so that the handler sees the 'N' just written.
    form->AbrirListaPeriodo(QDate::currentDate(), QDate::currentDate());
    saleRecords().SelecionaCupomID(900);
    form->ac_reimpressaoExecute();
    EXPECT_TRUE(messages->contains("Cupom não está válidado, não pode ser reimpresso."));
}

// Store credit of 50,00: what the typed amount makes the sale use.
TEST_F(ReciboVenda, TheStoreCreditNeverPaysTheWholeSale)
{
    // The sale is reopened so that the screen lets it be altered; the cases below write straight
    // into its fields, which needs the dataset in edit state.
    db().execute("update CUPOMFISCAL set VALIDADO = 'N' where IDCUPOM = 900");
    auto form = openScreen();
    ASSERT_TRUE(saleRecords().cdsCupomRel->locate("IDCUPOM", 900));
    form->ac_alterarExecute();
    ClientDataSet *cab = saleRecords().cdsCupomFiscal;
    ASSERT_TRUE(cab->isEditing());
    struct Caso
    {
        double saldo, bruto, digitado, usado;
        bool aviso, somenteLeitura;
    };
    // The amount used is the smallest of what was typed, the balance, and the sale less 0,01. With
    // a balance of 50 and 50 typed on a sale of 30, that is 29,99 and no warning; only an amount
    // above the balance, such as 60, brings the warning.
    const Caso casos[] = {
        {50, 30, 50, 29.99, false, false}, // a cent is left to pay
        {50, 80, 20, 20, false, false},
        {50, 80, 60, 50, true, false},     // no more than the balance
        {0, 80, 20, 0, false, true},       // no credit: nothing to type
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        // The customer has one balance row per company, overwritten by each case. With nothing
        // marked as used, the whole VALOR_HAVER is available.
        db().execute("update or insert into CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, VALOR_HAVER, "
                     "VALOR_HAVER_USADO) values (10, 1, :pa0, 0) matching (ID_CLIENTE, ID_EMPRESA)",
                     {c.saldo});
        messages->clear();
        // Surcharges and discounts would shift the sale's total; at zero the limit follows from
        // TOTALBRUTO alone.
        for (const char *f : {"ACRESCIMO", "ACRESCIMO_NO_ITEM", "DESCONTO", "DESCONTO_NO_ITEM"})
            cab->fieldByName(f)->setValue(0.0);
        cab->fieldByName("TOTALBRUTO")->setValue(c.bruto);
        cab->fieldByName("TOTALTROCA")->setValue(c.digitado);
        form->Funcao_da_Troca_Devolucao();
        EXPECT_NEAR(cab->fieldByName("TOTALTROCA")->asFloat(), c.usado, 1e-9);
        EXPECT_NEAR(form->vValorTrocaUsar, c.usado, 1e-9);
        EXPECT_EQ(messages->contains("não pode ser maior que o Saldo em Haver!!!"), c.aviso);
        EXPECT_EQ(form->DBEditTOTALTROCA->isReadOnly(), c.somenteLeitura);
        if (c.saldo > 0 && c.digitado == 50)
            screenshotIfAsked(form.get(), "nfcupom_saldo_troca");
        // The label tells the whole balance, not what is left of it: the first case uses 29,99 and
        // still shows 50,00.
        EXPECT_TRUE(form->lblInformacao->text().contains(
            QStringLiteral("SALDO DE TROCAS/DEVOLUÇÕES EM HAVER : R$ %1 <<<")
                .arg(c.saldo > 0 ? "50,00" : "0,00")));
    }
    // Typed in the field, as the operator does: the amount is checked on leaving it.
    db().execute("update CLIENTE_TROCA_HAVER set VALOR_HAVER = 50 where ID_CLIENTE = 10");
    // The last case left a balance of zero and a read-only field. Run again with 50 on record, the
    // function opens the field for typing. The gross total is still 80, so of the two limits only
    // the balance can stop the 60.
    form->Funcao_da_Troca_Devolucao();
    messages->clear();
    form->DBEditTOTALTROCA->setFocus();
    form->DBEditTOTALTROCA->selectAll();
    QTest::keyClicks(form->DBEditTOTALTROCA, "60");
    QTest::keyClick(form->DBEditTOTALTROCA, Qt::Key_Return);
    EXPECT_TRUE(messages->contains("não pode ser maior que o Saldo em Haver!!!"));
    EXPECT_NEAR(cab->fieldByName("TOTALTROCA")->asFloat(), 50, 1e-9);
    // Leaves the edit begun by ac_alterarExecute without saving the amounts tried.
    form->ac_cancelarExecute();
}

} // namespace

namespace {

// The receipt reprinted from the sale screen speaks of this sale alone: a service order of the
// customer numbered like the sale (75,00) is not its balance, and another company's payment
// condition and seller of the same ids are not its condition and seller. Balance: the sale's
// one instalment of 100,00, nothing paid.
TEST_F(ReciboVenda, TheReprintedReceiptShowsTheSalesOwnBalanceConditionAndSeller)
{
    // Shares both the customer and the number 900 with the sale's instalment; only TIPO_LANCAMENTO
    // tells the two apart.
    aReceivable(501, 10, QDate(2026, 5, 9), 75);
    db().execute("update LANCAMENTO_A_RECEBER set NUM_NOTA = 900, TIPO_LANCAMENTO = 'O' where ID = 501");
    db().execute("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) select 2, 'OUTRA', "
                 "'OUTRA LTDA', ID_MUNICIPIO from EMPRESA where ID = 1");
    db().execute("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, FORMACALCULO, "
                 "TIPONOTA, DESCONTO, ACRESCIMO, GERACREDIARIO, DATA_ALT, COMISSAO, TIPOAVISTA, "
                 "TODOS_TIPOPAGAMENTO, LISTAR_VENDAS_EXTERNA, ATIVO, ID_FORMAPAGAMENTO_GRUPO) "
                 "values (1, 2, 'OUTRA CONDICAO', 1, '000/', 'N', 0, 0, 'N', current_date, 0, 'S', 'S', "
                 "'N', 'S', 0)");
    db().execute("insert into VENDEDOR (ID, ID_EMPRESA, NOME, COMISSAO, ATIVO, ID_MUNICIPIO) "
                 "values (1, 2, 'OUTRO VENDEDOR', 5, 'S', 3550308)");
    auto form = openScreen();
    ASSERT_TRUE(saleRecords().cdsCupomRel->locate("IDCUPOM", 900));
    form->ac_visualizarExecute();
    const QString porta = m_dir.filePath("impressora");
    // Opening for writing creates the empty file, and the temporary closes it at the end of the
    // statement, before the receipt is written to it.
    QFile(porta).open(QIODevice::WriteOnly); // the device exists
    form->bImpressoraConfigurada = true;
    form->bDuasVias = false;
    form->sPortaImpressora = porta;
    form->sModeloImpressora = "1";
    UserInput::clickAction(form->ac_reimpressao);
    QFile impressa(porta);
    ASSERT_TRUE(impressa.open(QIODevice::ReadOnly));
    const QByteArray recibo = impressa.readAll();
    EXPECT_TRUE(recibo.contains("SALDO A RECEBER........:100,00\n")) << recibo.toStdString();
    // This catches the service order in either form: printed alone as 75,00, or added to the
    // instalment as 175,00, which contains the same text.
    EXPECT_FALSE(recibo.contains("75,00"));
    EXPECT_TRUE(recibo.contains("Forma Pagto. :A VISTA\n"));
    EXPECT_TRUE(recibo.contains("Vendedor:                    CARLOS\n"));
    // A lookup by id without the company would match two sellers or two conditions and could print
    // the line twice, which the contains checks above would let through.
    EXPECT_EQ(recibo.count("Vendedor:"), 1);
    EXPECT_EQ(recibo.count("Forma Pagto."), 1);
}

} // namespace
