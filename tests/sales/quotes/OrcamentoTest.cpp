/*
 * Drives the sales quote screens the way a user would, with typed keys, scans and clicks, and
 * checks what ends up on the screen, in the database, at the printer port and in the PDF text of
 * the reports. The first fixture prepares the data, the workstation settings and a FIFO that
 * stands for the printer; the second adds the report data modules on top of it. Modal dialogs are
 * answered through the onDialog handler, so a test installs its handler before the key or click
 * that opens the dialog. Message boxes go through the messages object, which is cleared whenever a
 * later check must not be met by an earlier text. Expected amounts follow from the rates and
 * prices that the fixtures and tests insert, so changing one of those rows shifts figures in
 * several tests.
 */
#include "products/registry/ProductsData.h"
#include "sales/SalesData.h"
#include "support/SalesFixture.h"
#include "support/Screenshots.h"
#include "support/ScriptedMessages.h"
#include "support/UserInput.h"

#include "core/ParamRelDinamico.h"
#include "customers/reports/DMRelClient.h"
#include "sales/SalesReportsData.h"
#include "customers/reports/DMRelServer.h"
#include "core/SenhaMaster.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/IniFile.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/LookupCombo.h"
#include "screens/DescontoAcrescimo.h"
#include "sales/quotes/Orcamento.h"
#include "sales/quotes/OrcamentoEfetuaPagamento.h"
#include "sales/quotes/Orcamento_Item.h"
#include "sales/quotes/RelOrcamentoResumidoPeriodo.h"
#include "sales/quotes/ParamRelOrcamentoVenda.h"
#include "screens/ConsultaProduto.h"
#include "reports/ReportSearches.h"
#include "support/LookupInput.h"
#include "core/GradeExportacaoOffice.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/RadioGroup.h"
#include "data/ReferenceLookups.h"
#include <QToolButton>
#include <QRadioButton>
#include <QProcess>
#include <QDateEdit>
#include "sales/registries/CadDesconto_VIP.h"
#include "core/Utilities.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns the raw bytes, with no text mode, so the CR LF line ends of a receipt survive for the
// comparison. A file that cannot be opened gives an empty array, which then shows up as a mismatch
// in the caller's check.
QByteArray lerArquivo(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Fixture for the quote screen. It keeps the read end of the printer FIFO open from SetUp to
// TearDown, and supplies the steps the tests share: opening the screen, starting a quote, paying
// it, and reading back what was stored or printed.
class OrcamentoTela : public SalesTest
{
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        // The tests below count on this default customer being number 10, MARIA SOUZA, with seller
        // 1.
        aCustomer({});
        setting("SERIE_NFE_PRINCIPAL_EMPRESA", "001");
        // This 10 % reaches every line typed under payment form 1: a piece at 50,00 gets 5,00 off
        // and is sold at 45,00. The totals of 90, 135 and 45 in the tests rest on it.
        db().execute("update FORMAPAGAMENTO set DESCONTO = 10 where ID = 1");
        db().execute("update PRODUTO set ID_NCM_SH = 1 where ID = :pa0", {m_product});
        // Payment type 101 is the one payWith() chooses and quotesOfToday() refers to, so its
        // number must stay the same in all three places.
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO, "
                     "VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA) "
                     "values (101, 'DINHEIRO', 1, 1, 'N', 'N', 'S', 'N', 'N')");
        // The lookup is closed after the insert so that rows it may have read earlier are not
        // kept, and type 101 can be found when the list is opened again.
        referenceLookups().cdsTipoPagamento->close();
        // The printer's device: a FIFO held open for reading, so that each write finds a reader.
        m_porta = m_portas.filePath("impressora");
        // A fatal assertion here leaves SetUp at once and the test body is skipped, but TearDown
        // still runs. That is why m_leitor starts at -1 and is tested before it is closed.
        ASSERT_EQ(::mkfifo(m_porta.toLocal8Bit().constData(), 0600), 0);
        // The leading :: is needed because the fixture has its own open(), which would hide the
        // system call. With O_RDWR the open does not wait for a writer and the FIFO keeps one of
        // its own; with O_NONBLOCK a read from the empty FIFO returns an error instead of hanging
        // the test.
        m_leitor = ::open(m_porta.toLocal8Bit().constData(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(m_leitor, 0);
        // The screens find the printer through this file, so the port must be the FIFO's path and
        // the file must be saved before a screen prints. The header and footer lines are part of
        // the receipt text compared in the first test.
        IniFile ini(PastaExecutavel() + "ConfigCaminhos.ini");
        ini.writeString("ConfiguracaoImpressoras", "MODELO_ID", "1");
        ini.writeString("ConfiguracaoImpressoras", "PORTA", m_porta);
        ini.writeString("CabecalhoCupom", "Cabecalho1", "LOJA BRENTA");
        ini.writeString("CabecalhoCupom", "Cabecalho2", "SAO PAULO - SP");
        ini.writeString("RodapeCupom", "Rodape1", "OBRIGADO PELA PREFERENCIA");
        ASSERT_TRUE(ini.save());
    }

    // The caller owns the screen. Several tests change rows or settings before calling this, so
    // that the screen starts from them.
    std::unique_ptr<TfOrcamento> open()
    {
        auto form = std::make_unique<TfOrcamento>();
        form->setNameMenuAction("ac_mov_orcamento");
        form->resize(1366, 768);
        form->show();
        // Keyboard focus belongs to the active window. Without this call, keys meant for the
        // focused box could find no focus at all where no window manager activates the window.
        QApplication::setActiveWindow(form.get());
        return form;
    }

    // A key pressed where the focus is on the screen (the screen itself when no box has it).
    static void tecla(QWidget *tela, Qt::Key key) { UserInput::pressOnScreen(tela, key); }

    // The quote on the list's row, on its own page, as F4 opens it.
    static void naFicha(TfOrcamento &form)
    {
        // F4 switches between the list and the quote's page in both directions, so it is pressed
        // only from the list; pressed on the quote's page it would lead away from it.
        if (form.Paginas->currentWidget() == form.pagConsulta)
            UserInput::press(form.Grid, Qt::Key_F4);
        // A fatal assertion returns from this helper only, not from the test that called it. It
        // also obliges the helper to return void.
        ASSERT_EQ(form.Paginas->currentWidget(), form.pagCadastro);
    }

    // A date typed digit by digit from the day, and left with Tab.
    static void digitarData(QDateEdit *box, const QDate &data) { UserInput::typeDate(box, data); }

    // A new quote for customer 10, seller 1, payment form 1 (10 % off) and carrier 0.
    void newQuote(TfOrcamento &form)
    {
        // F1 puts the screen into insertion, and the customer comes first because the lookup of
        // the customer also proposes a seller. The seller and payment form are then chosen by hand
        // and checked in the data set, not just in the boxes.
        tecla(&form, Qt::Key_F1);
        UserInput::scan(form.DBEditIDCliente, "10");
        ClientDataSet *cab = salesData().cdsOrcamento;
        // Seller and payment form picked in their lists by their first letters.
        UserInput::type(form.dblID_Vendedor, "CARLOS");
        UserInput::typeAndLeave(form.dblID_FormaPagamento, "A");
        EXPECT_EQ(cab->fieldByName("ID_VENDEDOR")->asInteger(), 1);
        EXPECT_EQ(cab->fieldByName("ID_FORMAPAGAMENTO")->asInteger(), 1);
        UserInput::typeAndLeave(form.dbTransportadora, "T");
        // Carrier 0 is a real choice here, so the null check goes with the comparison: the value 0
        // alone would not prove that a carrier was picked.
        EXPECT_FALSE(cab->fieldByName("ID_TRANSPORTADORA")->isNull());
        EXPECT_EQ(cab->fieldByName("ID_TRANSPORTADORA")->asInteger(), 0);
    }

    // Only installs the handler that will pay the quote; nothing happens until the test clicks the
    // closing button. It replaces the handler set before it, and stays in place until another one
    // is assigned.
    void payWith(const QString &valor)
    {
        // The amount is captured by value because the handler runs after payWith() has returned.
        onDialog = [valor](QDialog *dlg) {
            if (auto *s = qobject_cast<TfSenhaMaster *>(dlg)) {
                // The master password dialog is accepted by setting its confirmation flag
                // directly, with no password typed. The same handler therefore serves actions that
                // ask for the password as well as those that open the payment window.
                s->bOKConfirmado = true;
                return int(QDialog::Accepted);
            }
            auto *d = qobject_cast<TfOrcamentoEfetuaPagamento *>(dlg);
            if (!d)
                return -1;
            d->show();
            // The new modal window is the active one, as the window system makes it.
            QApplication::setActiveWindow(d);
            choose(d->ComboTipoPagamento, 101);
            UserInput::typeAndLeave(d->EditValorPago, valor);
            UserInput::clickOn(d->botaoSim);
            // Confirming a payment may or may not close the window. If it is still showing, the
            // exit button ends it, so that result() is read from a finished dialog.
            if (d->isVisible())
                UserInput::clickOn(d->btnFimSair);
            return d->result();
        };
    }

    void TearDown() override
    {
        // The descriptor is released before the base fixture takes its own state down. It is still
        // -1 when SetUp stopped before the FIFO was opened.
        if (m_leitor >= 0)
            ::close(m_leitor);
        SalesTest::TearDown();
    }

    // What reached the printer's port since the last read.
    QByteArray recebido()
    {
        // Reads in pieces of up to 4096 bytes until the FIFO is empty, where the non-blocking read
        // returns -1 and ends the loop. Reading consumes the bytes, so a second call returns only
        // what was printed in between.
        QByteArray tudo;
        char buf[4096];
        ssize_t n;
        while ((n = ::read(m_leitor, buf, sizeof buf)) > 0)
            tudo.append(buf, int(n));
        return tudo;
    }

    // Reads the quote's stored row, not the form's data set, so a check through it shows that the
    // value was really written. Values come back as trimmed text, hence comparisons such as "9" or
    // "S".
    QString quoteValue(int id, const char *column)
    {
        // A column name cannot be a bound parameter, so it is put into the text of the statement,
        // while the id is bound. Callers pass column names as literals.
        return db().value(QString("select %1 from ORCAMENTO where ID = :pa0").arg(column), {id}).toString().trimmed();
    }
    // Returns the first value of the query as an integer; a null or missing value becomes 0.
    int count(const QString &sql, const QVariantList &pa = {}) { return db().value(sql, pa).toInt(); }

    // The directory is deleted with the fixture object, taking along the FIFO and the PDF files
    // the report tests write there.
    QTemporaryDir m_portas;
    QString m_porta;
    int m_leitor = -1;
};

// Follows one quote through its whole life: typed, discounted, paid and closed, printed, reopened,
// closed again and turned into a sale. Each stage starts from the state the one before left, so
// the order of the blocks cannot change.
TEST_F(OrcamentoTela, AQuoteByBarcodeClosesPrintsReopensAndBecomesASale)
{
    auto form = open();
    newQuote(*form);
    // Insert turns the typed number into the next line's quantity.
    UserInput::type(form->EdtCodigoBarra, "2");
    UserInput::press(form->EdtCodigoBarra, Qt::Key_Insert);
    EXPECT_EQ(form->lblQuantidade->text(), "2");
    // The pending quantity 2 applies to this scan: 2 × 50,00 is 100,00, the payment form's 10 %
    // takes 5,00 from each piece, and the line comes to 90,00.
    UserInput::scan(form->EdtCodigoBarra, "7890000000017");
    EXPECT_EQ(form->editValorDesconto->text(), "5,00");
    EXPECT_EQ(form->editItemValorTotal->text(), "90,00");
    // The scan left the focus in the quantity: its Enter records the line.
    ASSERT_TRUE(form->editItemQuantidade->hasFocus());
    UserInput::pressHere(Qt::Key_Return);
    const int id = salesData().cdsOrcamento->fieldByName("ID")->asInteger();
    ASSERT_EQ(count("select count(*) from ORCAMENTO_ITEM where ID_ORCAMENTO = :pa0", {id}), 1)
        << messages->texts().join(" | ").toStdString();
    // The line stores the rate, 10, rather than the 5,00 it takes off each piece.
    EXPECT_DOUBLE_EQ(db().value("select TAXADESCONTO from ORCAMENTO_ITEM where ID_ORCAMENTO = :pa0", {id}).toDouble(), 10);
    EXPECT_DOUBLE_EQ(form->vValorBruto, 90);

    // 10 % off the whole quote through F11.
    onDialog = [](QDialog *d) {
        if (auto *da = qobject_cast<TFDescontoAcrescimo *>(d)) {
            da->show();
            // Entry 1 of the list with 10 typed works as a percentage off the quote: 10 % of the
            // 90,00 already discounted by line is 9,00, leaving 81,00. The two discounts are
            // applied one after the other, not added to 20 %.
            UserInput::choose(da->ComboOperacao, 1);
            UserInput::type(da->EditEntrada, "10");
            UserInput::clickOn(da->botaoConfirma);
            return da->result();
        }
        return -1;
    };
    tecla(form.get(), Qt::Key_F11);
    EXPECT_EQ(quoteValue(id, "DESCONTO"), "9");
    EXPECT_EQ(form->lblValorTotal->text(), "R$ 81,00");
    screenshotIfAsked(form.get(), "orcamento");

    // Takes the place of the discount handler above, and has to come before the click that opens
    // the payment window.
    payWith("81");
    UserInput::clickOn(form->sbFecharCupom);
    EXPECT_EQ(quoteValue(id, "VALIDADO"), "S") << messages->texts().join(" | ").toStdString();
    EXPECT_EQ(count("select count(*) from ORCAMENTO_PAGAMENTO where ID_ORCAMENTO = :pa0", {id}), 1);
    EXPECT_TRUE(dialogTexts.contains("ORÇAMENTO GRAVADO E FECHADO COM SUCESSO !!!"));
    // The receipt file is the one worked out line by line, and its lines reach the port.
    QByteArray esperado = lerArquivo(QStringLiteral(BRENTA_TEST_FIXTURES_DIR) + "/sales/orcamento_auxiliar.txt");
    // The fixture text has marks where the run decides the value. The quote's id goes in as it is,
    // and the product code is filled with zeros to six digits, so 7 would become 000007.
    esperado.replace("@ID@", QByteArray::number(id));
    esperado.replace("@PRODUTO@", QString("%1").arg(m_product, 6, 10, QChar('0')).toLatin1());
    // Date and time differ on each run, so they are turned into the marks the expected text
    // carries. Latin-1 maps each byte to one character and back, which leaves the rest of the
    // receipt untouched by the conversion.
    auto semHora = [](const QByteArray &b) {
        return QString::fromLatin1(b)
            .replace(QRegularExpression("Data :[0-9/]{10}  Hora: [0-9:]{8}"), "Data :@DATA@  Hora: @HORA@")
            .toLatin1();
    };
    EXPECT_EQ(semHora(lerArquivo(PastaExecutavel() + "ImagemCupom/cupom_auxiliar.txt")), esperado);
    // The port gets the same lines ended by LF alone, where the file has CR LF. The replacement
    // works on a copy because QByteArray::replace changes the array it is called on. As this is
    // the first read of the FIFO, it also shows that nothing else had been printed before.
    EXPECT_EQ(semHora(recebido()), QByteArray(esperado).replace("\r\n", "\n"));

    // Editing a closed quote is refused (its discount button is off); reopening takes the
    // password and drops the payments.
    naFicha(*form);
    ASSERT_EQ(salesData().cdsOrcamento->fieldByName("ID")->asInteger(), id);
    EXPECT_FALSE(form->sbDescAcresc->isEnabled());
    screenshotIfAsked(form.get(), "orcamento_fechado");
    tecla(form.get(), Qt::Key_F2);
    EXPECT_TRUE(messages->contains("Orçamento válidado, não pode ser alterado."));
    // The handler left by payWith() is still installed and confirms the password asked for here.
    UserInput::clickOn(form->sbReabrirCupom);
    EXPECT_EQ(quoteValue(id, "VALIDADO"), "N");
    EXPECT_EQ(count("select count(*) from ORCAMENTO_PAGAMENTO where ID_ORCAMENTO = :pa0", {id}), 0);
    EXPECT_EQ(count("select count(*) from LOG where ACAO = 'R' and TABELA = 'Orcamento'"), 1);

    // Closed again, it becomes an open sale with the first number of the series.
    tecla(form.get(), Qt::Key_F2);
    payWith("81");
    UserInput::clickOn(form->sbFecharCupom);
    ASSERT_EQ(quoteValue(id, "VALIDADO"), "S") << messages->texts().join(" | ").toStdString();
    naFicha(*form);
    UserInput::clickOn(form->tbtnAuxiliar);
    // The quote keeps the id of the sale it became, and 0 or null means it has not been
    // transferred. The second click below is refused because of this value and names the same
    // sale.
    const int cupom = quoteValue(id, "ID_CUPOM_TRANSFERIDO").toInt();
    ASSERT_GT(cupom, 0) << messages->texts().join(" | ").toStdString();
    EXPECT_EQ(db().value("select NUMERO from CUPOMFISCAL where IDCUPOM = :pa0", {cupom}).toString(), "00000001");
    // Cleared so that the refusal can only come from the second click.
    messages->clear();
    UserInput::clickOn(form->tbtnAuxiliar);
    EXPECT_TRUE(messages->contains(QString("Orçamento já foi transferido para o Cupom Nº %1").arg(cupom)));
}

// A new installation has no counter-sale CFOP among its workstation settings: the quote is
// saved with the in-state sale of goods. The customer's code is typed and Enter looks it up.
TEST_F(OrcamentoTela, AQuoteOfAWorkstationWithoutItsCfopSettingIsSaved)
{
    IniFile ini(PastaExecutavel() + "ConfigCaminhos.ini");
    // The setting is blanked on disk before the screen is opened, so the screen meets the
    // workstation as a new installation would leave it.
    ini.writeString("CupomVenda", "ID_CFOP", "");
    ASSERT_TRUE(ini.save());
    auto form = open();
    tecla(form.get(), Qt::Key_F1);
    ASSERT_TRUE(form->DBEditIDCliente->hasFocus());
    UserInput::scan(form->DBEditIDCliente, "10");
    EXPECT_EQ(form->EditNomeCliente->text(), "MARIA SOUZA") << messages->texts().join(" | ").toStdString();
    ClientDataSet *cab = salesData().cdsOrcamento;
    // These fields are set straight in the data set because the test is about the CFOP, not about
    // the lists. They fill in the header so that F6 has just the missing setting to deal with.
    cab->fieldByName("ID_VENDEDOR")->setValue(1);
    cab->fieldByName("ID_FORMAPAGAMENTO")->setValue(1);
    cab->fieldByName("ID_TRANSPORTADORA")->setValue(0);
    const int id = cab->fieldByName("ID")->asInteger();
    tecla(form.get(), Qt::Key_F6);
    EXPECT_EQ(quoteValue(id, "ID_CFOP"), "5.102") << messages->texts().join(" | ").toStdString();
}

// Each key of the quote pressed where the focus is, in each state: Insert, F10, F11 and F12
// act only while the quote is typed; the transfer to a sale is offered when the quote shown
// is closed and a new one could be started.
TEST_F(OrcamentoTela, EachKeyOfTheQuoteActsOnlyWhileItIsTypedAndTheTransferFollowsTheInsert)
{
    auto form = open();
    newQuote(*form);
    // The quote is saved first, so that its row exists when the line below is inserted with its
    // id. The closed quote is written by SQL with an id 100 higher, which keeps it clear of the
    // first.
    tecla(form.get(), Qt::Key_F6);
    const int aberto = salesData().cdsOrcamento->fieldByName("ID")->asInteger();
    db().execute("insert into ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, "
                 "TAXADESCONTO, TAXAACRESCIMO) values (1, :pa0, :pa1, 1, 50, 25, 0, 0)",
                 {aberto, m_product});
    db().execute("insert into ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, "
                 "ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, VALIDADO, ID_TRANSPORTADORA, TOTALBRUTO, TOTALLIQUIDO) "
                 "values (:pa0, 1, 10, 1, 1, 1, '5.102', 7, 0, current_date, current_time, 'S', 0, 0, 0)",
                 {aberto + 100});
    QStringList visto;
    // Notes which dialog a key opened and rejects it, so no key changes the quote for the keys
    // that follow. A dialog that is not expected is noted by its class name, which makes the
    // failure tell what came up.
    onDialog = [&](QDialog *d) {
        if (qobject_cast<TfOrcamento_Item *>(d))
            visto << "item";
        else if (qobject_cast<TFDescontoAcrescimo *>(d))
            visto << "desconto";
        else if (qobject_cast<TfOrcamentoEfetuaPagamento *>(d))
            visto << "fechamento";
        else
            visto << d->metaObject()->className();
        return int(QDialog::Rejected);
    };
    auto pressionar = [&](Qt::Key k) { tecla(form.get(), k); };
    struct Caso
    {
        const char *estado;
        int orcamento;
        Qt::Key abrir; // none: the list
        QStringList esperado; // Insert (with "3" typed), F10, F11, F12
        bool transferir;
    };
    // The editing case stands last on purpose: the steps after the loop begin with F5 and F4,
    // which leave the edit and go back to the list.
    const QList<Caso> casos = {
        {"lista", aberto, Qt::Key_unknown, {"", "", "", ""}, false},
        {"orçamento aberto visualizado", aberto, Qt::Key_F4, {"", "", "", ""}, false},
        {"orçamento fechado visualizado", aberto + 100, Qt::Key_F4, {"", "", "", ""}, true},
        {"orçamento em edição", aberto, Qt::Key_F2, {"quantidade 3", "item", "desconto", "fechamento"}, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.estado);
        // Brings the screen back to the list whatever the previous case left: F5 ends an edit,
        // then F4 leaves the quote's page. The search then reads the list again, which is how the
        // rows inserted by SQL come into it.
        if (salesData().cdsOrcamento->isEditing())
            pressionar(Qt::Key_F5);
        if (form->Paginas->currentWidget() == form->pagCadastro)
            pressionar(Qt::Key_F4);
        ASSERT_EQ(form->Paginas->currentWidget(), form->pagConsulta);
        UserInput::clickOn(form->bbLocalizar);
        ASSERT_TRUE(salesData().cdsOrcamentoRel->locate("ID", c.orcamento));
        form->Grid->setFocus();
        if (c.abrir != Qt::Key_unknown)
            pressionar(c.abrir);
        // Only F2 may leave the quote in edit. This is checked before the keys are tried, because
        // their expected effects depend on it.
        ASSERT_EQ(salesData().cdsOrcamento->isEditing(), c.abrir == Qt::Key_F2);
        EXPECT_EQ(form->ac_transferir_para_venda->isEnabled(), c.transferir);
        const Qt::Key teclas[] = {Qt::Key_Insert, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            visto.clear();
            // The quantity is a label the screen shows, not a box: a key that takes the typed
            // quantity changes it.
            const QString quantidade = form->lblQuantidade->text();
            // The box takes no typing outside an edit, so the 3 is typed only when the box is
            // enabled. Insert is still pressed in the other states, where it must change nothing.
            if (teclas[i] == Qt::Key_Insert && form->EdtCodigoBarra->isEnabled())
                UserInput::type(form->EdtCodigoBarra, "3");
            pressionar(teclas[i]);
            if (form->lblQuantidade->text() != quantidade)
                visto << "quantidade " + form->lblQuantidade->text();
            // value(0) gives an empty string when nothing was noted, which is how the "" entries
            // of the table stand for a key without effect.
            EXPECT_EQ(visto.value(0), c.esperado[i]) << messages->texts().join('|').toStdString();
        }
    }
    // Without the right to insert, no transfer is offered either.
    pressionar(Qt::Key_F5);
    pressionar(Qt::Key_F4);
    // The right is withdrawn before the closed quote is opened again. It is the same quote for
    // which the transfer was enabled in the third case, so the missing right is the one thing that
    // differs.
    form->NivelIncluir = false;
    ASSERT_TRUE(salesData().cdsOrcamentoRel->locate("ID", aberto + 100));
    form->Grid->setFocus();
    pressionar(Qt::Key_F4);
    EXPECT_FALSE(form->ac_transferir_para_venda->isEnabled());
}

// Delete pressed on the lines' grid of a quote being typed asks, deletes the line clicked and
// shows and saves the totals again; the payments' grid deletes the current line the same way;
// once the quote is saved and only shown, the key does nothing.
TEST_F(OrcamentoTela, DeleteOnTheLinesGridDeletesTheLineWhileTheQuoteIsTyped)
{
    auto form = open();
    newQuote(*form);
    for (int i = 0; i < 3; ++i) {
        UserInput::scan(form->EdtCodigoBarra, "7890000000017");
        UserInput::clickOn(form->btGravarItem);
    }
    const int id = salesData().cdsOrcamento->fieldByName("ID")->asInteger();
    // The inner query puts the ids in order before list() joins them, so the result can be
    // compared as one text, such as "1,3" once the second line is gone.
    const QString linhas = "select list(ID, ',') from (select ID from ORCAMENTO_ITEM where ID_ORCAMENTO = :pa0 "
                           "order by ID)";
    ASSERT_EQ(db().value(linhas, {id}).toString(), "1,2,3") << messages->texts().join(" | ").toStdString();
    // Each line: 50,00 less the payment form's 10 %, 45,00; three of them 135,00.
    EXPECT_EQ(form->lblValorTotal->text(), "R$ 135,00");

    // Row 1 is the second line, as rows count from 0. The rectangle is in the viewport's
    // coordinates, so the click goes to the viewport and not to the grid around it.
    const QRect segunda = form->GridItens->visualRect(form->GridItens->model()->index(1, 0));
    QTest::mouseClick(form->GridItens->viewport(), Qt::LeftButton, {}, segunda.center());
    // The answer is prepared before the key, since the question comes up while the key press is
    // still being handled.
    messages->answerYes();
    UserInput::press(form->GridItens, Qt::Key_Delete);
    EXPECT_TRUE(messages->contains("Deseja realmente excluir o Item ?"));
    EXPECT_EQ(db().value(linhas, {id}).toString(), "1,3") << messages->texts().join(" | ").toStdString();
    EXPECT_EQ(form->lblValorTotal->text(), "R$ 90,00");
    // Two lines of 45,00 remain. The stored total is checked as well as the label, because
    // deleting a line must save the header again without waiting for F6.
    EXPECT_EQ(quoteValue(id, "TOTALBRUTO"), "90");

    // The lines come back on the first; Delete on the payments' grid deletes it.
    messages->answerYes();
    UserInput::press(form->GridTipoPagamento, Qt::Key_Delete);
    EXPECT_EQ(db().value(linhas, {id}).toString(), "3");
    EXPECT_EQ(form->lblValorTotal->text(), "R$ 45,00");

    tecla(form.get(), Qt::Key_F6);
    ASSERT_FALSE(salesData().cdsOrcamento->isEditing()) << messages->texts().join(" | ").toStdString();
    // The question was already asked twice above, so the old texts must go before its absence can
    // be checked.
    messages->clear();
    UserInput::press(form->GridItens, Qt::Key_Delete);
    EXPECT_FALSE(messages->contains("Deseja realmente excluir o Item ?"));
    EXPECT_EQ(db().value(linhas, {id}).toString(), "3");
}

// A quote is typed as a sale is: the customer's seller is proposed (the default seller for the
// consumer), no carrier is asked for (the quote carries no freight), and a scan that lands in
// the commission is refused at once, in plain words; the header checks still refuse an
// unknown customer.
TEST_F(OrcamentoTela, AQuoteProposesItsSellerNeedsNoCarrierAndRefusesAScanAsCommission)
{
    // The default seller has the id 0, the same number an empty field could be taken for. The
    // checks below therefore look at the null state and at the name shown, besides the number.
    db().execute("insert into VENDEDOR (ID, ID_EMPRESA, NOME, COMISSAO, ATIVO, ID_MUNICIPIO) "
                 "values (0, 1, 'VENDEDOR PADRÃO', 0, 'S', 3550308)");
    Customer consumidor;
    consumidor.id = 11;
    consumidor.nome = "CONSUMIDOR";
    consumidor.vendedor = 0;
    aCustomer(consumidor);
    auto form = open();
    ClientDataSet *cab = salesData().cdsOrcamento;
    tecla(form.get(), Qt::Key_F1);
    UserInput::scan(form->DBEditIDCliente, "11");
    EXPECT_EQ(cab->fieldByName("ID_VENDEDOR")->asInteger(), 0);
    EXPECT_FALSE(cab->fieldByName("ID_VENDEDOR")->isNull());
    EXPECT_EQ(form->dblID_Vendedor->currentText(), "VENDEDOR PADRÃO");
    // Changing the customer of the same unsaved quote changes the proposal too: seller 0 gives way
    // to seller 1.
    UserInput::scan(form->DBEditIDCliente, "10");
    EXPECT_EQ(cab->fieldByName("ID_VENDEDOR")->asInteger(), 1);
    UserInput::typeAndLeave(form->dblID_FormaPagamento, "A");
    EXPECT_TRUE(cab->fieldByName("ID_TRANSPORTADORA")->isNull());

    // The scanner's code in the commission: beyond the column, refused there; a number the
    // column holds but no rate is (150) is refused by the screen. The field is back to zero.
    messages->clear();
    // The code has 13 digits and the column holds 7 before the comma, so the field itself refuses
    // it. Comparing the whole list of messages also proves that one message came up, not two.
    UserInput::scan(form->DBEditComissao, "7890000000017");
    EXPECT_EQ(messages->texts(),
              QStringList{"Atenção...\nO valor informado em \"Comissão\" passa do limite do campo: "
                          "7890000000017 (no máximo 7 dígitos antes da vírgula)."});
    EXPECT_DOUBLE_EQ(cab->fieldByName("COMISSAO")->asFloat(), 0);
    messages->clear();
    UserInput::scan(form->DBEditComissao, "150");
    EXPECT_EQ(messages->texts(),
              QStringList{"Atenção...\rA comissão é um percentual de 0 a 100: \"150\" não foi aceito."});
    EXPECT_DOUBLE_EQ(cab->fieldByName("COMISSAO")->asFloat(), 0);
    // The decimal comma is accepted: 2,5 is stored as 2.5. This rate also serves to find the saved
    // quote further down.
    UserInput::scan(form->DBEditComissao, "2,5");
    EXPECT_DOUBLE_EQ(cab->fieldByName("COMISSAO")->asFloat(), 2.5);

    // No carrier: the line is recorded and the quote saved.
    messages->clear();
    UserInput::scan(form->EdtCodigoBarra, "7890000000017");
    UserInput::clickOn(form->btGravarItem);
    EXPECT_EQ(count("select count(*) from ORCAMENTO_ITEM"), 1) << messages->texts().join('|').toStdString();
    tecla(form.get(), Qt::Key_F6);
    EXPECT_FALSE(messages->contains("Transportadora")) << messages->texts().join('|').toStdString();
    EXPECT_EQ(count("select count(*) from ORCAMENTO where ID_TRANSPORTADORA is null and COMISSAO = 2.5"), 1);
    EXPECT_FALSE(messages->texts().join('|').contains("Korva - Captura"));

    // 99 is typed without leaving the box in a step of its own; the scan that follows is what
    // brings the header check and its message.
    tecla(form.get(), Qt::Key_F1);
    UserInput::type(form->DBEditIDCliente, "99");
    UserInput::scan(form->EdtCodigoBarra, "7890000000017");
    EXPECT_TRUE(messages->contains("Código do Cliente não localizado."));
}

TEST_F(OrcamentoTela, PaymentLinesOfThePeriodSummaryNeverCutAnAmount)
{
    // Amounts are filled with blanks on the left to 10 characters: "R$ 5,00" has 7 and gets 3. "R$
    // 1.000,00" has 11 and must come out whole, going past the width. Descriptions are filled with
    // dots to 35, so the 8 letters of DINHEIRO are followed by 27.
    EXPECT_EQ(TfRelOrcamentoResumidoPeriodo::LinhaValor(1000), "R$ 1.000,00");
    EXPECT_EQ(TfRelOrcamentoResumidoPeriodo::LinhaValor(5), "   R$ 5,00");
    EXPECT_EQ(TfRelOrcamentoResumidoPeriodo::LinhaDescricao("DINHEIRO"), "DINHEIRO" + QString(27, '.'));
}

// A class that gives its discount by product has no single rate, so the rate's box stays hidden
// until the check box is cleared. The last part shows that a description made of blanks counts as
// empty and that nothing is inserted.
TEST_F(OrcamentoTela, ANewVipClassIsActiveAndPerProduct)
{
    TfCadDesconto_VIP form;
    form.show();
    UserInput::press(&form, Qt::Key_F1);
    EXPECT_EQ(salesData().cdsDesconto_VIP->fieldByName("ATIVO")->asString(), "S");
    EXPECT_EQ(salesData().cdsDesconto_VIP->fieldByName("DESCONTO_POR_PRODUTO")->asString(), "S");
    EXPECT_FALSE(form.DBEditDesconto->isVisible());
    UserInput::press(form.dbcheckDescProduto, Qt::Key_Space);
    EXPECT_TRUE(form.DBEditDesconto->isVisible());
    form.resize(kPageArea);
    screenshotIfAsked(&form, "desconto_vip");
    // Counted before the save is tried, so the check holds whatever classes the table already has.
    const int antes = count("select count(*) from DESCONTO_VIP");
    UserInput::type(form.DBEditDescricao, "   ");
    UserInput::press(form.DBEditDescricao, Qt::Key_F6);
    EXPECT_TRUE(messages->contains("Descrição não pode ser nula!"));
    EXPECT_EQ(count("select count(*) from DESCONTO_VIP"), antes);
}

} // namespace

namespace {

// Turns a PDF into text with the pdftotext program. The -layout option keeps the columns of a row
// side by side, which the searches for a label followed by its amount depend on, and "-" sends the
// text to standard output. If the program cannot be started the result is empty, so the caller's
// text checks fail.
QString pdfText(const QString &file)
{
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Adds the two report data modules, held in global pointers, to the quote fixture. The server
// module is created first and deleted last. The screens are locals of each test body, so they are
// gone before the modules are deleted.
class ParamRelOrcamento : public OrcamentoTela
{
protected:
    void SetUp() override
    {
        OrcamentoTela::SetUp();
        DMRelServer = new TDMRelServer();
        DMRelClient = new TDMRelClient();
    }
    void TearDown() override
    {
        delete DMRelClient;
        DMRelClient = nullptr;
        delete DMRelServer;
        DMRelServer = nullptr;
        OrcamentoTela::TearDown();
    }
};

TEST_F(ParamRelOrcamento, TheConditionTakesTheFiltersChosenInTheSearches)
{
    TfParamRelOrcamentoVenda tela;
    // With no filter chosen, the company is the one condition left. The filters tested below are
    // added to it in a fixed order, and the checks compare the whole text, spaces included.
    EXPECT_EQ(tela.CondicaoW(), " and ORC.ID_EMPRESA = 1");
    tela.show();
    screenshotIfAsked(&tela, "param_rel_orcamento");
    EXPECT_EQ(tela.LegendaPeriodo().count(" - Status"), 0); // no status chosen yet
    pickInSearch(onDialog, tela.bbLocalizaVendedor, "CARLOS");
    EXPECT_EQ(tela.edtCodigoVendedor->text(), "1");
    // Entry 2 of the status list stands for closed quotes and entry 0 for open and closed ones.
    // The list opens with nothing selected, which is why the caption had no status before.
    UserInput::choose(tela.cboxFiltro, 2);
    EXPECT_EQ(tela.CondicaoW(), " and ORC.ID_EMPRESA = 1 and ORC.ID_Vendedor = 1 and Upper(ORC.VALIDADO) = 'S' ");
    pickInSearch(onDialog, tela.bbLocalizaCliente, "MARIA");
    // The product search is offered with the sector reports only.
    UserInput::press(tela.rgModeloRelatorio->button(8), Qt::Key_Space);
    pickInSearch(onDialog, tela.bbLocalizaProduto, "CAMISETA");
    EXPECT_TRUE(tela.CondicaoW().contains(QString(" and P.ID = %1").arg(m_product))) << tela.CondicaoW().toStdString();
    // This second condition keeps company, customer and seller but leaves out the product and the
    // status, although both are chosen at this point.
    EXPECT_EQ(tela.CondicaoW2(), " and ORC.ID_EMPRESA = 1 and ORC.ID_Cliente = 10 and ORC.ID_Vendedor = 1");
    UserInput::choose(tela.cboxFiltro, 0);
    EXPECT_TRUE(tela.LegendaPeriodo().endsWith(" - Status Orçamento = Aberto e Fechado  | Cliente = 10 | Vendedor(a) = 1"))
        << tela.LegendaPeriodo().toStdString();
}

// Quote 1: closed, seller 1, paid R$ 1.000,00 in cash, three shirts at 10.00 less 12.35 %;
// quote 2: open, seller 1, no payments, one shirt at 10.00 plus 5 %.
void quotesOfToday(SqlConnection &db, int produto)
{
    const char *cabecalho =
        "insert into ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, "
        "ID_USUARIO, ID_ECF, COO, DATA, HORA, TOTALBRUTO, TOTALLIQUIDO, DESCONTO, ACRESCIMO, TROCO, VALIDADO, "
        "ID_CUPOM_TRANSFERIDO, ID_TRANSPORTADORA) values (:pa0, 1, 10, 1, 1, 1, '5.102', 7, 0, '0', "
        "current_date, '10:00:00', :pa1, :pa2, 0, 0, :pa3, :pa4, 0, 0)";
    // The values are id, gross, net, change given and state. The two net totals make the 1.010,50
    // that many checks look for, and the change of 3 is on the first quote alone.
    db.execute(cabecalho, {1, 1000, 1000, 3, "S"});
    db.execute(cabecalho, {2, 10.5, 10.5, 0, "N"});
    const char *linha = "insert into ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, "
                        "TAXADESCONTO, TAXAACRESCIMO, ICMS, ISS, IPI, PIS, COFINS) values (:pa0, :pa1, :pa2, :pa3, "
                        "10, 4, :pa4, :pa5, 18, 0, 0, 0, 0)";
    // Three pieces at a cost of 4 with 12.35 % off. The line also carries a 7 % surcharge, which
    // lets the sector test show that a discounted line does not add it.
    db.execute(linha, {1, 1, produto, 3, 12.35, 7});
    db.execute(linha, {2, 2, produto, 1, 0, 5});
    db.execute("insert into ORCAMENTO_PAGAMENTO (ID, ID_ORCAMENTO, ID_TIPOPAGAMENTO, VALOR, DATA) "
               "values (1, 1, 101, 1000, current_date)");
    // 2 % of the R$ 1.000,00 paid gives the commission of 20 checked in the seller summary.
    db.execute("update TIPOPAGAMENTO set COMISSAO = 2 where ID = 101");
}

TEST_F(OrcamentoTela, TheSearchFindsByPeriodOrByTheStartOfAName)
{
    quotesOfToday(db(), m_product);
    auto form = open();
    // Clears the messages first, so that the check for an empty list after a search speaks of that
    // search alone. The count comes from the label the user sees.
    auto buscar = [&] {
        messages->clear();
        UserInput::clickOn(form->bbLocalizar);
        return form->LQuantidade->text().toInt();
    };
    UserInput::press(form->rgTipoPesquisa->button(0), Qt::Key_Space);
    UserInput::choose(form->cboxFiltro, 0);
    EXPECT_EQ(buscar(), 2);
    EXPECT_EQ(form->LQuantidadeNaoFechado->text(), "1");
    EXPECT_TRUE(form->LTotalValorLiquido->text().contains("1.010,50"));
    UserInput::choose(form->cboxFiltro, 2);
    EXPECT_EQ(buscar(), 1);

    UserInput::choose(form->cboxFiltro, 0);
    UserInput::press(form->rgTipoPesquisa->button(1), Qt::Key_Space);
    UserInput::choose(form->cbxCampos, QStringLiteral("Nome do Cliente"));
    UserInput::choose(form->cboxTipoConsulta, 2); // "que inicie com"
    const struct
    {
        const char *texto;
        // The match ignores case and holds at the start of the name: "maria" finds both quotes of
        // MARIA SOUZA, while "SOUZA" finds none. The apostrophe in "D'AVILA" must be searched as
        // an ordinary character, giving no rows and no message.
        int achados;
    } casos[] = {{"maria", 2}, {"SOUZA", 0}, {"D'AVILA", 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        UserInput::type(form->edtPesquisa, c.texto);
        EXPECT_EQ(buscar(), c.achados);
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
    }
}

// Takes each report position through the same route: choose it, set the period to today, preview
// it, then export it. The preview is saved as a PDF and read back as text, so the checks see what
// would be printed.
TEST_F(ParamRelOrcamento, EveryPositionPreviewsWithTitleAndPeriodAndExportsItsGrid)
{
    quotesOfToday(db(), m_product);
    const struct
    {
        int posicao;
        const char *titulo;
        const char *conteudo; // a text of the position's own layout
        // Rows that leave this out get -1, and the status list is then not touched. A chosen entry
        // is 0 or more.
        int status = -1;      // the status filter's entry (none chosen)
    } casos[] = {
        {0, "Relatório de Orçamento de Venda Resumido", "R$ 1.000,00"},
        {1, "Relatório de Cupom de Venda Detalhado", "R$ 1.010,50"}, // the period's net total
        // Only the closed quote listed; the period's totals still count the open one.
        {1, "Relatório de Cupom de Venda Detalhado", "R$ 1.010,50", 2},
        {2, "Relatório de Vendedor(a) resumido por Tipos de Pagamentos. - \"Orçamento\"", "Total Geral Pagamentos:"},
        {3, "Relatório de Vendedor(a) resumido por Formas de Pagamento. - \"Orçamento\"", "1.010,50"},
        {4, "Relatório de Orçamento de Venda agrupado por Vendedor(a)", "Total Vendedor(a)"},
        {5, "Relatório de Cupom de Venda agrupado por Setor dos Produtos. - \"Orçamento\"", "36,78"},
        {6, "Relatório de Cupom de Venda agrupado por Setor dos Produtos - Detalhe. - \"Orçamento\"", "CAMISETA"},
        {7, "Relatório de Cupom de Venda agrupado por Sub-Setor dos Produtos. - \"Orçamento\"", "Total Geral Setores:"},
        {8, "Relatório de Cupom de Venda agrupado por Sub-Setor dos Produtos - Detalhe. - \"Orçamento\"",
         "Total Geral Sub-Setor :"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.posicao);
        // A new screen for each row keeps filters chosen in one pass out of the next.
        TfParamRelOrcamentoVenda tela;
        tela.show();
        UserInput::press(tela.rgModeloRelatorio->button(c.posicao), Qt::Key_Space);
        if (c.status >= 0) // otherwise left as the screen opens it, with none chosen
            UserInput::choose(tela.cboxFiltro, c.status);
        digitarData(tela.dtpInicio, QDate::currentDate());
        digitarData(tela.dtpFim, QDate::currentDate());
        QString texto;
        const ClientDataSet *previsto = nullptr;
        // The handler writes into locals of this pass by reference, so each pass installs its own.
        // The document is rendered while the preview dialog exists, because it belongs to that
        // dialog.
        onDialog = [&](QDialog *d) {
            if (auto *p = qobject_cast<ReportPreview *>(d)) {
                const QString arquivo = m_portas.filePath("rel.pdf");
                p->document().toPdf(arquivo);
                texto = pdfText(arquivo);
                // Page images are written only when the variable names a directory. The two passes
                // of position 1 get different file names through the suffix for closed quotes.
                if (!qEnvironmentVariableIsEmpty("BRENTA_SCREENSHOTS"))
                    p->document().pageImage(0).save(
                        QDir(qEnvironmentVariable("BRENTA_SCREENSHOTS")).filePath(QString("rel_orcamento_%1%2.png").arg(c.posicao).arg(c.status == 2 ? "_fechados" : "")));
                return int(QDialog::Accepted);
            }
            return -1;
        };
        // Which data set the position lists: asked of the screen, as its own buttons do.
        Handlers::run([&] { previsto = tela.GerarConsultaSQL(); });
        UserInput::clickOn(tela.bbVisualizar);
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.titulo))) << texto.toStdString()
                                                                 << messages->texts().join('|').toStdString();
        EXPECT_TRUE(texto.contains("Período de : " + QDate::currentDate().toString("dd/MM/yyyy")));
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.conteudo))) << texto.toStdString();
        if (c.posicao == 0 || c.posicao == 1 || c.posicao == 4) {
            EXPECT_TRUE(texto.contains("R$ 1.000,00")); // the payment line keeps the whole amount
        }
        if (c.status == 2) {
            EXPECT_FALSE(texto.contains("Cupom Aberto."));
        }
        ClientDataSet *exportado = nullptr;
        // Notes the data set while the grid's dialog is open. If that dialog never comes up the
        // pointer stays null, and the assertion below stops the test before it is used.
        onDialog = [&](QDialog *d) {
            if (auto *g = qobject_cast<TfGradeExportacaoOffice *>(d))
                exportado = g->dsPrinc();
            return -1;
        };
        UserInput::clickOn(tela.bbGradeExportacao);
        EXPECT_EQ(exportado, previsto);
        ASSERT_TRUE(exportado);
        EXPECT_FALSE(exportado->isEmpty());
    }
}

TEST_F(ParamRelOrcamento, TheBySellerListingSumsEachSellersQuotesApart)
{
    quotesOfToday(db(), m_product);
    // ANA has the higher id but the earlier name, so her group coming first shows that the listing
    // goes by name. Her single quote of 5,00 must not run into CARLOS's 1.010,50.
    db().execute("insert into VENDEDOR (ID, ID_EMPRESA, NOME, COMISSAO, ATIVO, ID_MUNICIPIO) "
                 "values (2, 1, 'ANA', 5, 'S', 3550308)");
    db().execute("insert into ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, "
                 "ID_CFOP, ID_USUARIO, ID_ECF, COO, DATA, HORA, TOTALBRUTO, TOTALLIQUIDO, DESCONTO, ACRESCIMO, "
                 "TROCO, VALIDADO, ID_CUPOM_TRANSFERIDO, ID_TRANSPORTADORA) values (3, 1, 10, 1, 1, 2, '5.102', "
                 "7, 0, '0', current_date, '11:00:00', 5, 5, 0, 0, 0, 'S', 0, 0)");
    TfParamRelOrcamentoVenda tela;
    tela.show();
    UserInput::press(tela.rgModeloRelatorio->button(4), Qt::Key_Space);
    digitarData(tela.dtpInicio, QDate::currentDate());
    digitarData(tela.dtpFim, QDate::currentDate());
    QString texto;
    onDialog = [&](QDialog *d) {
        if (auto *p = qobject_cast<ReportPreview *>(d)) {
            const QString arquivo = m_portas.filePath("vendedores.pdf");
            p->document().toPdf(arquivo);
            texto = pdfText(arquivo);
            return int(QDialog::Accepted);
        }
        return -1;
    };
    UserInput::clickOn(tela.bbVisualizar);
    // ANA's quote first with its own sum, then CARLOS's two, then all three.
    const QRegularExpression somas("Total Vendedor\\(a\\)\\s+([0-9.,]+)");
    QStringList totais;
    // Collects the amount after each seller's total in the order printed. Comparing the whole list
    // checks the sums, their order and that there are just two groups.
    for (auto it = somas.globalMatch(texto); it.hasNext();)
        totais << it.next().captured(1);
    EXPECT_EQ(totais, QStringList({"5,00", "1.010,50"})) << texto.toStdString();
    EXPECT_LT(texto.indexOf("ANA"), texto.indexOf("CARLOS"));
    EXPECT_TRUE(QRegularExpression("Total Geral\\s+1.015,50").match(texto).hasMatch());
}

TEST_F(ParamRelOrcamento, SectorSumsCountWhatWasSoldAndSellerSumsCarryTheCommission)
{
    quotesOfToday(db(), m_product);
    const QDate hoje = QDate::currentDate();
    const QString w = " and ORC.ID_EMPRESA = 1";
    // 3 × (10.00 − 1.24) + 1 × (10.00 + 0.50): the line's rate to the cent (1.235 is 1.24),
    // the discount leaving the surcharge out.
    ASSERT_TRUE(salesReportsData().SelecionaRelOrcamentoResumoSubSetorProduto(hoje, hoje, w));
    ClientDataSet *sub = salesReportsData().cdsOrcamentoVendaSubSetorResumo;
    // 12.35 % of 10.00 is 1.235, rounded to 1.24, so a shirt goes for 8.76 and three for 26.28.
    // With the other quote's 10.50 this makes 36.78. The rounding is done on the piece, before
    // multiplying by the quantity.
    EXPECT_NEAR(sub->fieldByName("xSomaPrVendido")->asFloat(), 36.78, 1e-9);
    // Four pieces at a cost of 4 each; the cost takes no part in the discount or the surcharge.
    EXPECT_NEAR(sub->fieldByName("xSomaPrCustoVendido")->asFloat(), 16, 1e-9);
    EXPECT_EQ(sub->fieldByName("xSomaQuantidade")->asFloat(), 4);

    ASSERT_TRUE(salesReportsData().SelecionaRelOrcamentoItemDetalhado(hoje, hoje, w + " and Upper(ORC.VALIDADO) = 'S' "));
    ClientDataSet *det = salesReportsData().cdsOrcamentoVendaDetalhado;
    EXPECT_EQ(det->recordCount(), 1);
    EXPECT_NEAR(det->fieldByName("xSubTotal")->asFloat(), 26.28, 1e-9);
    EXPECT_EQ(det->fieldByName("xFechado")->asString(), "Cupom Fechado.");
    EXPECT_EQ(det->fieldByName("DESCR_SETOR")->asString(), "GERAL");

    ASSERT_TRUE(salesReportsData().SelecionaRelOrcamentoResumoVendedor(hoje, hoje, w));
    ClientDataSet *tp = salesReportsData().cdsResumoOrcamentoVendedorTPagto;
    EXPECT_EQ(tp->recordCount(), 1); // the open quote has no payments
    EXPECT_EQ(tp->fieldByName("xValorTipoPagamento")->asFloat(), 1000);
    EXPECT_EQ(tp->fieldByName("xCalculoComissao")->asFloat(), 20);

    // Another company's quotes stay out.
    EXPECT_FALSE(salesReportsData().SelecionaRelOrcamentoResumoVendedorFPagto(hoje, hoje, " and ORC.ID_EMPRESA = 2"));
    ASSERT_TRUE(salesReportsData().SelecionaRelOrcamentoResumoVendedorFPagto(hoje, hoje, w));
    EXPECT_NEAR(salesReportsData().cdsResumoOrcamentoVendedorFPagto->fieldByName("xValorNota")->asFloat(), 1010.5, 1e-9);

    // The detailed listing's totals: every quote of the customer and seller, whatever its state.
    salesData().RelOrcamentoRelatorio(hoje, hoje, w, QString());
    double bruto, desconto, acrescimo, liquido, troco;
    // The sums come back through the variables passed, and the cursor ends on the first record
    // again, as the last check shows. A listing built from the same data set afterwards would
    // otherwise start at its end.
    TfParamRelOrcamentoVenda::SomarTotaisVendasDataSet(salesData().cdsOrcamentoRel, bruto, desconto, acrescimo,
                                                       liquido, troco);
    EXPECT_NEAR(liquido, 1010.5, 1e-9);
    EXPECT_EQ(troco, 3);
    EXPECT_EQ(salesData().cdsOrcamentoRel->recNo(), 1);
}

TEST_F(ParamRelOrcamento, ParaTodosLinksAndSectorFiltersFollowThePosition)
{
    TfParamRelOrcamentoVenda tela;
    tela.show();
    UserInput::press(tela.rgModeloRelatorio->button(8), Qt::Key_Space);
    screenshotIfAsked(&tela, "param_rel_orcamento_setores");
    EXPECT_TRUE(tela.edtCodigoSetor->isVisible());
    // The product lookup: confirmed on a row it fills the code and name; confirmed on a search
    // that found nothing it tells.
    for (const bool comProduto : {false, true}) {
        onDialog = [&](QDialog *d) {
            auto *c = qobject_cast<TfConsultaProduto *>(d);
            if (!c)
                return -1;
            return UserInput::searchAndPick(c, comProduto ? "CAMISETA" : "NENHUMA PECA ASSIM");
        };
        messages->clear();
        UserInput::clickOn(tela.bbLocalizaProduto);
        EXPECT_EQ(messages->contains("Nenhum registro encontrado."), !comProduto);
    }
    EXPECT_EQ(tela.edtCodigoProduto->text(), QString::number(m_product));
    EXPECT_EQ(tela.lblProduto->text(), "CAMISETA");
    // A sub-sector is needed for the sector search below to pick by the letters INF, so it is
    // inserted before that search opens.
    db().execute("insert into PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO, SUBSETOR_MARGEM_PARA_VENDA) "
                 "values (1, 2, 'INFANTIL', 0)");
    pickInSearch(onDialog, tela.bbLocalizaCliente, "MARIA");
    EXPECT_EQ(tela.lblCliente->text(), "MARIA SOUZA");
    pickSector(onDialog, tela.bbLocalizarSetor, "1", "INF");
    EXPECT_EQ(tela.edtCodigoSubSetor->text(), "2");
    const QString produto = QString(" and P.ID = %1").arg(m_product);
    EXPECT_EQ(tela.CondicaoW(), " and ORC.ID_EMPRESA = 1 and ORC.ID_Cliente = 10" + produto
                                    + " and Pe.ID_PRODUTOSETOR = 1 and Pe.ID_PRODUTOSUBSETOR = 2");
    // A product chosen for a sector report is not applied to the listings.
    UserInput::press(tela.rgModeloRelatorio->button(4), Qt::Key_Space);
    EXPECT_FALSE(tela.edtCodigoProduto->isVisible());
    EXPECT_EQ(tela.CondicaoW(), " and ORC.ID_EMPRESA = 1 and ORC.ID_Cliente = 10");
    // Going back to a sector position brings the product filter into force again. It was left out
    // for the listing, not forgotten: its code is still in the box after the sector is cleared.
    UserInput::press(tela.rgModeloRelatorio->button(6), Qt::Key_Space);
    UserInput::clickOn(tela.LabelSetor); // the sector takes its sub-sector along
    EXPECT_EQ(tela.edtCodigoSetor->text(), "*");
    EXPECT_EQ(tela.edtCodigoSubSetor->text(), "*");
    EXPECT_EQ(tela.lblSubSetor->text(), "____________________________");
    EXPECT_EQ(tela.edtCodigoProduto->text(), QString::number(m_product));
    // Clicking a filter's label puts it back to all, shown as "*" with a blank line for the name.
    // With sector and customer cleared, company and product are the conditions left.
    UserInput::clickOn(tela.LabelCliente);
    EXPECT_EQ(tela.edtCodigoCliente->text(), "*");
    EXPECT_EQ(tela.lblCliente->text(), "____________________________");
    EXPECT_EQ(tela.CondicaoW(), " and ORC.ID_EMPRESA = 1" + produto);
    // Nothing in the period: told, nothing previewed.
    digitarData(tela.dtpInicio, QDate(2001, 1, 1));
    digitarData(tela.dtpFim, QDate(2001, 1, 31));
    UserInput::clickOn(tela.bbVisualizar);
    EXPECT_TRUE(messages->contains("Atenção... Nenhum registro a ser visualizado."));
}

TEST_F(ParamRelOrcamento, ThePrintedQuoteComesInThreeLayouts)
{
    {
        // This screen lives in its own block, so it is closed before the quote is inserted. It
        // shows that printing with no quote gives a message.
        auto vazia = open();
        UserInput::clickOn(vazia->tbtnImprimir);
        EXPECT_TRUE(messages->contains("Nenhum registro foi localizado para o relatório."));
    }
    db().execute("insert into ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, "
                 "ID_CFOP, ID_USUARIO, ID_ECF, COO, DATA, HORA, TOTALBRUTO, TOTALLIQUIDO, DESCONTO, ACRESCIMO, "
                 "TROCO, VALIDADO, ID_CUPOM_TRANSFERIDO, ID_TRANSPORTADORA) values (1, 1, 10, 1, 1, 1, '5.102', "
                 "7, 0, '0', current_date, '10:00:00', 90, 90, 0, 0, 0, 'S', 0, 0)");
    // Two pieces at 50 with 10 % off give 90, the same as the header's total and the amount looked
    // for in all three layouts.
    db().execute("insert into ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, "
                 "TAXADESCONTO, TAXAACRESCIMO, ICMS, ISS, IPI, PIS, COFINS) values (1, 1, :pa0, 2, 50, 25, 10, 0, "
                 "18, 0, 0, 0, 0)",
                 {m_product});
    auto form = open();
    // The first and third layouts share their title, so the title alone cannot tell them apart.
    // The column checks do: "Taxa Desc." is missing from the third, and "Markup" appears in the
    // second alone.
    const char *titulos[] = {"Orçamento de Venda -- ( Não é um Documento Fiscal )",
                             "Análise Administrativa do Orçamento de Venda",
                             "Orçamento de Venda -- ( Não é um Documento Fiscal )"};
    for (int layout = 0; layout < 3; ++layout) {
        QString texto;
        // One click brings two dialogs in turn, and this handler answers both: it picks the layout
        // in the first and turns the preview that follows into text.
        onDialog = [&](QDialog *d) {
            if (auto *p = qobject_cast<TfParamRelDinamico *>(d)) {
                p->show();
                UserInput::clickOn(p->rgTipoParam->button(layout));
                UserInput::clickOn(p->bbOK);
                return p->result();
            }
            if (auto *p = qobject_cast<ReportPreview *>(d)) {
                const QString arquivo = m_portas.filePath("orcamento.pdf");
                p->document().toPdf(arquivo);
                texto = pdfText(arquivo);
                return int(QDialog::Accepted);
            }
            return -1;
        };
        UserInput::clickOn(form->tbtnImprimir);
        SCOPED_TRACE(layout);
        EXPECT_TRUE(texto.contains(QString::fromUtf8(titulos[layout]))) << texto.toStdString();
        EXPECT_TRUE(texto.contains("CAMISETA"));
        EXPECT_TRUE(texto.contains("90,00")); // the line after its 10 % discount
        EXPECT_EQ(texto.contains("Taxa Desc."), layout != 2);
        EXPECT_EQ(texto.contains("Markup"), layout == 1);
    }
}

} // namespace
