/*
 * Drives the service-order screen and its reports through simulated keys, clicks and typed text,
 * then checks the database rows, the messages and the text of exported PDFs. A test opens the
 * form, types an order for a product whose price it has just set, and then closes, reopens,
 * transfers or prints it. Modal dialogs are answered by the onDialog callback, which has to be
 * installed before the click or key that opens the dialog and stays in force until it is replaced.
 * Amounts are picked so that each expected total can be worked out by hand from price, quantity,
 * discount and instalments. The report tests build on the same fixture and add the two report
 * modules that printing uses.
 */
#include "finance/banking/cheques/ChequesData.h"
#include "sales/SalesData.h"
#include "support/SalesFixture.h"
#include "support/Screenshots.h"
#include "support/ScriptedMessages.h"
#include "support/UserInput.h"

#include "core/SenhaMaster.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/LookupCombo.h"
#include "screens/DescontoAcrescimo.h"
#include "sales/closing/NFCupomEfetuaPagamento.h"
#include "sales/serviceorders/CadOrdemServico.h"
#include "sales/serviceorders/FechamentoOS.h"
#include "data/ReferenceLookups.h"
#include "data/ServerConnections.h"

#include <QToolButton>
#include <QRadioButton>
#include <QMenu>
#include <QApplication>
#include <QDateEdit>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// Fixture shared by the order tests. It prepares the settings and payment types a closing needs,
// and offers helpers that type an order, answer the payment dialog and read back what was written.
// The order typed by newOrder stays in editing, so a test can close it straight away.
class OrdemServicoTela : public SalesTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first: the settings, the customer and the inserts below go
        // through what it prepares.
        SalesTest::SetUp();
        aCustomer({});
        setting("SERIE_NFE_PRINCIPAL_EMPRESA", "001");
        // The two accounts are kept different so that the tests can tell the money apart in
        // ORDEMSERVICO_CAIXA_MOVIMENTO: cash received is looked up under 11, the part on credit
        // under 12.
        setting("ORDEMSERVICO_ID_PLANO_CONTA", 11);
        setting("OS_ID_PLANO_CONTA_A_PRAZO", 12);
        setting("UTILIZA_CAIXA_TESOURARIA", "N"); // the user's cash of the day opens by itself
        // The columns are ID, DESCRICAO, GERAR_A_RECEBER, SOMAR_CAIXA and
        // CHAMA_CAD_CHEQUE_EXTERNO. So 101 adds to the cash, 103 creates receivables and 104
        // brings up the cheque dialog; the tests pick a way of paying by these numbers.
        const char *tipos[][5] = {{"101", "DINHEIRO", "N", "S", "N"},
                                  {"103", "CREDIARIO", "S", "N", "N"},
                                  {"104", "CHEQUE", "N", "N", "S"}};
        for (auto &t : tipos)
            db().execute(QStringLiteral("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, "
                                        "ID_NFCE_BANDEIRACARTAO, VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, "
                                        "CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA) values (%1, '%2', 1, 1, "
                                        "'N', '%3', '%4', '%5', 'N')")
                             .arg(t[0], t[1], t[2], t[3], t[4]));
        // The lookup is closed after the inserts so that its next opening reads the three new
        // types; rows loaded earlier would not hold them.
        referenceLookups().cdsTipoPagamento->close();
    }

    // The caller owns the form, and its destruction at the end of the test closes the screen. The
    // fixed size keeps the layout the same for the clicks of each test.
    std::unique_ptr<TfCadOrdemServico> open()
    {
        auto form = std::make_unique<TfCadOrdemServico>();
        form->setNameMenuAction("ac_mov_ordemservico");
        form->resize(1366, 768);
        form->show();
        // Qt gives the keyboard focus only within the active window, and no window system can be
        // counted on to activate this one. The keys sent later depend on that focus.
        QApplication::setActiveWindow(form.get());
        return form;
    }

    // A key pressed where the focus is on the screen (the screen itself when no box has it).
    static void tecla(QWidget *tela, Qt::Key key) { UserInput::pressOnScreen(tela, key); }

    // A click on the tab of `pagina`.
    static void abrirAba(QTabWidget *abas, QWidget *pagina) { UserInput::clickTab(abas, pagina); }
    // The order's own page, as F4 on the list's row opens it.
    void naFicha(TfCadOrdemServico &form)
    {
        // F4 switches both ways between list and order page, so it is pressed only from the list;
        // pressed on the order's page it would leave it.
        if (form.Paginas->currentWidget() == form.pagConsulta)
            UserInput::press(form.Grid, Qt::Key_F4);
        // A failed ASSERT here returns from this helper only. The calling test is marked as failed
        // but goes on with its next statement.
        ASSERT_EQ(form.Paginas->currentWidget(), form.pagCadastro);
    }

    // A date typed digit by digit from the day, and left with Tab.
    static void digitarData(QDateEdit *box, const QDate &data) { UserInput::typeDate(box, data); }

    // A new order for customer 10, seller 1 and payment condition 1 with one line of the product
    // at this price and quantity; answers the order's number.
    int newOrder(TfCadOrdemServico &form, double preco, const QString &quantidade)
    {
        // The price is changed in the stock table before the barcode is scanned, because the line
        // takes its price from there. Lines already recorded keep theirs, so a test may call this
        // again with another price.
        db().execute("update PRODUTOESTOQUE set PRVENDA = :pa0 where ID_PRODUTO = :pa1", {preco, m_product});
        // F1 starts the order, and the customer is scanned before anything else since the screen
        // proposes a seller from the customer.
        tecla(&form, Qt::Key_F1);
        UserInput::scan(form.DBEditIDCliente, "10");
        // The form and the tests work on the same shared dataset, so its current record is the
        // order being typed. A second newOrder moves it to the new order.
        ClientDataSet *cab = salesData().cdsOrdemServico;
        // Seller and payment condition picked in their lists by their first letters.
        UserInput::type(form.dblID_Vendedor, "CARLOS");
        // Leaving the box is part of the step: it is what hands the choice to the dataset before
        // the fields are read below.
        UserInput::typeAndLeave(form.dblID_FormaPagamento, "A");
        // EXPECT is used because GoogleTest's ASSERT macros return without a value and do not
        // compile in a function that returns int.
        EXPECT_EQ(cab->fieldByName("ID_VENDEDOR")->asInteger(), 1);
        EXPECT_EQ(cab->fieldByName("ID_FORMAPAGAMENTO")->asInteger(), 1);
        UserInput::scan(form.EdtCodigoBarra, "7890000000017");
        UserInput::typeAndLeave(form.editItemQuantidade, quantidade);
        UserInput::typeAndLeave(form.edtDescricaoServico, "TROCA DO VISOR");
        // Recording the line also puts the order's header in the table, which is why callers can
        // query ORDEMSERVICO by the returned number while the order is still being typed.
        UserInput::clickOn(form.btGravarItem);
        return cab->fieldByName("ID")->asInteger();
    }

    // Installs the answers for a closing. Each pair is a payment type and the amount typed for it,
    // confirmed one after the other, so {101, 50,00} and {103, 60,00} pay an order of 110,00 in
    // two parts. Nothing is paid until the test presses F12 or the closing button.
    void payWith(QList<std::pair<int, QString>> valores)
    {
        // The list is captured by value because the handler runs later, after this call and its
        // argument are gone.
        onDialog = [valores](QDialog *dlg) {
            // The master password is accepted as well, so the handler left over from a closing
            // also serves the reopening that follows it in the same test.
            if (auto *s = qobject_cast<TfSenhaMaster *>(dlg)) {
                s->bOKConfirmado = true;
                return int(QDialog::Accepted);
            }
            auto *d = qobject_cast<TfNFCupomEfetuaPagamento *>(dlg);
            // Dialogs the handler does not know get -1, the answer the other handlers here also
            // give for a dialog that is not theirs.
            if (!d)
                return -1;
            d->show();
            // The new modal window is the active one, as the window system makes it.
            QApplication::setActiveWindow(d);
            for (const auto &[tipo, valor] : valores) {
                choose(d->ComboTipoPagamento, tipo);
                UserInput::typeAndLeave(d->EditValorPago, valor);
                UserInput::clickOn(d->botaoSim);
            }
            // The dialog may have closed itself once the balance was covered. The finish button is
            // clicked only while the window is still showing.
            if (d->isVisible())
                UserInput::clickOn(d->btnFimSair);
            return d->result();
        };
    }
    // A value that is missing or not a number converts to 0, so a count of 0 alone does not prove
    // that the query looked at the right rows.
    int count(const QString &sql, const QVariantList &pa = {}) { return db().value(sql, pa).toInt(); }
    // The column name is pasted into the SQL since a name cannot be a bound parameter; callers
    // pass literals. The value comes back as trimmed text, so padded columns compare cleanly and
    // numbers are compared as text, such as "110".
    QString osValue(int id, const char *column)
    {
        return db().value(QString("select %1 from ORDEMSERVICO where ID = :pa0").arg(column), {id}).toString().trimmed();
    }
    // What a closing writes, table by table.
    QStringList snapshot(int id)
    {
        // The first two entries belong to the order given, while the other three count rows of the
        // whole table. With several orders in a test, compare a snapshot with one taken earlier
        // instead of expecting zeros. The order is flag, payments, receivables, cash movements,
        // links.
        return {osValue(id, "VALIDADO"),
                QString::number(count("select count(*) from OSPAGAMENTO where IDOS = :pa0", {id})),
                QString::number(count("select count(*) from LANCAMENTO_A_RECEBER where TIPO_LANCAMENTO = 'O'")),
                QString::number(count("select count(*) from CAIXA_MOVIMENTO where DESCRICAO = 'ORDEM DE SERVIÇO'")),
                QString::number(count("select count(*) from ORDEMSERVICO_CAIXA_MOVIMENTO"))};
    }
};

// Walks one order through closing, reopening and closing again. The order is worth 2 x 55,00 =
// 110,00 on a three-instalment condition, first paid part in cash and part on credit, then
// entirely in cash.
TEST_F(OrdemServicoTela, ClosingPostsPaymentsInstalmentsCashAndLinksAndReopeningRemovesThem)
{
    // FORMACALCULO holds one group of days for each instalment, counted from today: 0, 30 and 60.
    // QTDPARCELAS has to agree with the number of groups or the closing is refused.
    db().execute("update FORMAPAGAMENTO set GERACREDIARIO = 'S', QTDPARCELAS = 3, "
                 "FORMACALCULO = '000/030/060/' where ID = 1");
    auto form = open();
    const int id = newOrder(*form, 55, "2");
    ASSERT_EQ(count("select count(*) from ORDEMSERVICOITEM where IDOS = :pa0", {id}), 1)
        << messages->texts().join(" | ").toStdString();
    EXPECT_EQ(osValue(id, "TOTALLIQUIDO"), "110");
    EXPECT_EQ(form->lblValorTotal->text(), "R$ 110,00");
    // The picture is taken at the page size, and the window then goes back to the size the rest of
    // the test works with.
    form->resize(kPageArea);
    screenshotIfAsked(form.get(), "ordem_servico");
    form->resize(1366, 768);

    // 50,00 in cash and 60,00 on credit cover the 110,00 exactly, so there is no change and each
    // account receives a different amount that the queries below can recognise.
    payWith({{101, "50,00"}, {103, "60,00"}});
    tecla(form.get(), Qt::Key_F12);
    ASSERT_EQ(osValue(id, "VALIDADO"), "S") << messages->texts().join(" | ").toStdString();
    EXPECT_TRUE(messages->contains("Ordem de Serviço Gravado e Fechado com sucesso."));
    const QDate hoje = QDate::currentDate();
    auto parcelas = db().query("select VALOR, DT_VENCIMENTO, PARCELA_DE from LANCAMENTO_A_RECEBER where NUM_NOTA = :pa0 "
                               "and TIPO_LANCAMENTO = 'O' order by PARCELA",
                               {id});
    // Only the 60,00 on credit is split: 60 / 3 = 20,00 for each instalment. Had the whole 110,00
    // been divided, the values would be 36,67.
    for (int dias : {0, 30, 60}) {
        ASSERT_TRUE(parcelas.next());
        EXPECT_DOUBLE_EQ(parcelas.value(0).toDouble(), 20);
        EXPECT_EQ(parcelas.value(1).toDate(), hoje.addDays(dias));
        EXPECT_EQ(parcelas.value(2).toInt(), 3);
    }
    // A fourth row would mean that the cash part had also produced a receivable.
    EXPECT_FALSE(parcelas.next());
    // The cash movement is reached through its link to the order, so this checks at once that the
    // movement exists, that it is tied to this order and that it carries just the 50,00 in cash.
    EXPECT_DOUBLE_EQ(db().value("select VALOR_CREDITO from CAIXA_MOVIMENTO M join ORDEMSERVICO_CAIXA_MOVIMENTO L on "
                                "L.ID_CAIXA_MOVIMENTO = M.ID where L.ID_OS = :pa0 and L.ID_PLANO_CONTA = 11",
                                {id})
                         .toDouble(),
                     50);
    // snapshot counts cash movements by this description; if the text changed, its count would
    // stay at zero and comparisons would prove nothing.
    EXPECT_EQ(db().value("select M.DESCRICAO from CAIXA_MOVIMENTO M join ORDEMSERVICO_CAIXA_MOVIMENTO L on "
                         "L.ID_CAIXA_MOVIMENTO = M.ID where L.ID_OS = :pa0 and L.ID_PLANO_CONTA = 11", {id}).toString().trimmed(), "ORDEM DE SERVIÇO");
    EXPECT_DOUBLE_EQ(db().value("select VALOR from ORDEMSERVICO_CAIXA_MOVIMENTO where ID_OS = :pa0 and "
                                "ID_PLANO_CONTA = 11", {id}).toDouble(), 50);
    // The link table records the part on credit too, under its own account: 50 + 60 gives the
    // order's 110.
    EXPECT_DOUBLE_EQ(db().value("select VALOR from ORDEMSERVICO_CAIXA_MOVIMENTO where ID_OS = :pa0 and "
                                "ID_PLANO_CONTA = 12", {id}).toDouble(), 60);
    EXPECT_EQ(form->sbReabrirCupom->isVisible(), true);

    // A closed order refuses changes (its discount button is off); reopening takes the master
    // password and undoes the closing.
    EXPECT_FALSE(form->sbDescAcresc->isEnabled());
    // F2 asks to edit the closed order and has to be turned down with a message, since a change
    // now would no longer match the payments and postings already written.
    tecla(form.get(), Qt::Key_F2);
    EXPECT_TRUE(messages->contains("Atenção... Ordem de Serviço válidado, não pode ser alterado."));
    // The handler installed by payWith is still in place and accepts the master password that this
    // click asks for.
    UserInput::clickOn(form->sbReabrirCupom);
    // Payments, receivables, cash movements and links all have to be gone along with the flag. A
    // row left behind would be counted twice once the order is closed again.
    EXPECT_EQ(snapshot(id), QStringList({"N", "0", "0", "0", "0"})) << messages->texts().join(" | ").toStdString();
    EXPECT_EQ(count("select count(*) from LOG where ACAO = 'R' and TABELA = 'OrdemServico'"), 1);
    EXPECT_TRUE(dialogTexts.contains("ORDEM DE SERVIÇO RE-ABERTO COM SUCESSO !!!"));

    // Closed again, all of it in cash: the credit condition still writes its three
    // instalments, each of 0,00.
    payWith({{101, "110,00"}});
    // The first closing went through F12; this one goes through the button, so both ways are
    // exercised.
    UserInput::clickOn(form->sbFecharCupom);
    ASSERT_EQ(osValue(id, "VALIDADO"), "S") << messages->texts().join(" | ").toStdString();
    auto zeradas = db().query("select VALOR, DT_VENCIMENTO, PARCELA, PARCELA_DE from LANCAMENTO_A_RECEBER "
                              "where NUM_NOTA = :pa0 and TIPO_LANCAMENTO = 'O' order by PARCELA",
                              {id});
    // Row i is instalment i + 1 of 3, due 30 x i days from today: today, then 30, then 60 days.
    // The value is zero because no part of the 110,00 was left on credit.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(zeradas.next()) << i;
        EXPECT_DOUBLE_EQ(zeradas.value(0).toDouble(), 0);
        EXPECT_EQ(zeradas.value(1).toDate(), hoje.addDays(30 * i));
        EXPECT_EQ(zeradas.value(2).toInt(), i + 1);
        EXPECT_EQ(zeradas.value(3).toInt(), 3);
    }
    EXPECT_FALSE(zeradas.next());
}

// With the audit log switched off an order still closes, and reopens, without a word about the
// log.
TEST_F(OrdemServicoTela, WithTheAuditLogOffAnOrderClosesAndReopens)
{
    // The setting is turned off before the form is opened, so typing, closing and reopening all
    // run without the log.
    setting("SALVAR_LOG", "N");
    auto form = open();
    const int id = newOrder(*form, 55, "2");
    payWith({{101, "110,00"}});
    UserInput::clickOn(form->sbFecharCupom);
    ASSERT_EQ(osValue(id, "VALIDADO"), "S") << messages->texts().join(" | ").toStdString();
    EXPECT_TRUE(messages->contains("Ordem de Serviço Gravado e Fechado com sucesso."));
    UserInput::clickOn(form->sbReabrirCupom);
    EXPECT_EQ(osValue(id, "VALIDADO"), "N") << messages->texts().join(" | ").toStdString();
    // The whole LOG table is counted without a filter, so an entry written at any step of the test
    // makes this fail.
    EXPECT_EQ(count("select count(*) from LOG"), 0);
}

// An order's change is given back from its cash: 150,00 handed over for 110,00 leaves 40,00
// of change, the order records it and the cash book gets the 110,00 kept. A cheque above the
// balance is refused in the payment dialog (no change is given from it), and an order without
// lines takes no payment at all.
TEST_F(OrdemServicoTela, TheCashBookKeepsWhatStaysAfterTheChangeAndAnOrderOfNothingIsNotClosed)
{
    auto form = open();
    const int id = newOrder(*form, 55, "2");
    ASSERT_GT(id, 0);
    // A handler of its own is used here because payWith confirms each amount, while this payment
    // has to be refused and the dialog cancelled.
    onDialog = [](QDialog *dlg) {
        auto *d = qobject_cast<TfNFCupomEfetuaPagamento *>(dlg);
        if (!d)
            return -1;
        d->show();
        QApplication::setActiveWindow(d);
        choose(d->ComboTipoPagamento, 104);
        // The order is worth 110,00, so a cheque of 120,00 would leave 10,00 of change with no
        // cash received to give it from. These are the figures the message below repeats.
        UserInput::typeAndLeave(d->EditValorPago, "120,00");
        // The confirmation panel must not appear: the amount is refused when its box is left,
        // before there is anything to confirm.
        EXPECT_FALSE(d->PanelPergunta->isVisible());
        QTest::mouseClick(d->BotaoCancela, Qt::LeftButton);
        return d->result();
    };
    // Taken after the order is typed and before the closing is tried, so the later comparison
    // shows only what the cancelled payment wrote.
    const QStringList antes = snapshot(id);
    UserInput::clickOn(form->sbFecharCupom);
    EXPECT_TRUE(messages->contains("Atenção...\rO troco só pode ser dado do dinheiro recebido.\r"
                                   "R$ 120,00 em CHEQUE deixaria R$ 10,00 de troco, e o dinheiro "
                                   "recebido é de R$ 0,00.\rInforme no máximo R$ 110,00 em CHEQUE."))
        << messages->texts().join(" | ").toStdString();
    EXPECT_EQ(snapshot(id), antes);

    payWith({{101, "150,00"}});
    UserInput::clickOn(form->sbFecharCupom);
    ASSERT_EQ(osValue(id, "VALIDADO"), "S") << messages->texts().join(" | ").toStdString();
    // Change is 150 - 110 = 40. The order keeps both the amount handed over and the change, while
    // the cash book receives only the difference.
    EXPECT_EQ(osValue(id, "TROCO"), "40");
    EXPECT_EQ(osValue(id, "VALORRECEBIDO"), "150");
    EXPECT_DOUBLE_EQ(db().value("select VALOR_CREDITO from CAIXA_MOVIMENTO M join ORDEMSERVICO_CAIXA_MOVIMENTO L on "
                                "L.ID_CAIXA_MOVIMENTO = M.ID where L.ID_OS = :pa0 and L.ID_PLANO_CONTA = 11",
                                {id})
                         .toDouble(),
                     110);
    // The link has to carry the same net 110,00 as the movement, not the 150,00 handed over.
    EXPECT_DOUBLE_EQ(db().value("select VALOR from ORDEMSERVICO_CAIXA_MOVIMENTO where ID_OS = :pa0 and "
                                "ID_PLANO_CONTA = 11", {id}).toDouble(), 110);

    // The first order is closed by now, so a second one can be started on the same form.
    const int vazia = newOrder(*form, 55, "1");
    // The line is removed directly in the table, behind the screen's back, which leaves a header
    // with nothing under it while the form still has the order open for typing.
    db().execute("delete from ORDEMSERVICOITEM where IDOS = :pa0", {vazia});
    bool dialogo = false;
    // The flag only ever goes from false to true, so a payment dialog that opened and was followed
    // by another one is still noticed.
    onDialog = [&](QDialog *d) {
        dialogo = dialogo || qobject_cast<TfNFCupomEfetuaPagamento *>(d);
        return -1;
    };
    // The first order's cash movement and link are still in the tables, which is why the empty
    // order is compared with its own earlier snapshot and not with zeros.
    const QStringList antesDaVazia = snapshot(vazia);
    // Older messages are dropped so that the check below can only be met by this closing.
    messages->clear();
    tecla(form.get(), Qt::Key_F12);
    EXPECT_TRUE(messages->contains("Atenção...\rA Ordem de Serviço não tem nenhum item: uma ordem "
                                   "sem produtos ou serviços não pode ser fechada."))
        << messages->texts().join(" | ").toStdString();
    EXPECT_FALSE(dialogo);
    EXPECT_EQ(snapshot(vazia), antesDaVazia);
}

// A closing writes to several tables, and a failure in one of them must leave the others as they
// were. The failure is provoked in the database itself, at the insert of the link between order
// and cash movement.
TEST_F(OrdemServicoTela, AClosingThatFailsAtTheLinksChangesNoTable)
{
    auto form = open();
    const int id = newOrder(*form, 55, "2");
    ASSERT_GT(id, 0);
    // The exception has to exist before the trigger, because the trigger's body names it.
    serverConnections().Conexao->executeDirect(
        "create exception E_TESTE_OS 'vinculo indisponivel'");
    // The trigger fires on each insert into the link table, so the closing runs its real path up
    // to that point and only then fails.
    serverConnections().Conexao->executeDirect("create trigger T_TESTE_OS for ORDEMSERVICO_CAIXA_MOVIMENTO before insert as "
                                               "begin exception E_TESTE_OS; end");
    const QStringList antes = snapshot(id);
    payWith({{101, "110,00"}});
    UserInput::clickOn(form->sbFecharCupom);
    // The five values equal those from before the closing, so whatever had been written before the
    // link failed was undone, the VALIDADO flag included.
    EXPECT_EQ(snapshot(id), antes);
    EXPECT_TRUE(messages->contains("A Ordem de Serviço não foi fechada.")) << messages->texts().join(" | ").toStdString();
}

// Missing accounts and an incomplete instalment plan must stop the closing before the payment
// dialog opens; otherwise the customer would pay for an order that cannot then be posted.
TEST_F(OrdemServicoTela, ClosingChecksTheSettingsAndTheConditionBeforeTakingPayment)
{
    // The first member has two uses: the name of a setting to be emptied, or a complete update
    // statement. The loop tells them apart by the word "update" at the start. The second member is
    // the part of the message that is expected.
    struct Caso
    {
        const char *sql;
        const char *mensagem;
    } casos[] = {
        {"OS_ID_PLANO_CONTA_A_PRAZO", "Ordem de Serviços À Prazo"},
        {"ORDEMSERVICO_ID_PLANO_CONTA", "Ordem de Serviço à Vista"},
        {"update FORMAPAGAMENTO set GERACREDIARIO = 'S', QTDPARCELAS = 3, FORMACALCULO = '000/030/' where ID = 1",
         "não tem os dias de vencimento de todas as 3 parcelas"},
    };
    auto form = open();
    // The order is typed while the settings are still complete, so that the cases can fail only in
    // the closing step.
    const int id = newOrder(*form, 55, "2");
    bool dialogoAberto = false;
    onDialog = [&](QDialog *d) {
        // The flag is kept across the cases: once a payment dialog has opened, that case and those
        // after it fail.
        dialogoAberto = dialogoAberto || qobject_cast<TfNFCupomEfetuaPagamento *>(d) != nullptr;
        return -1;
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql);
        // The change to FORMAPAGAMENTO is not undone at the end of the pass, so this case has to
        // stay the last one. A case after it would find three instalments with only two groups of
        // days.
        if (QString(c.sql).startsWith("update"))
            db().execute(c.sql);
        else
            setting(c.sql, QVariant());
        messages->clear();
        // The closing step itself, whose answer the screen's button and F12 only pass on.
        TFechamentoOS f(id);
        // The result has to be false as well as the message shown, because the callers rely on it
        // to know that the order is still open.
        EXPECT_FALSE(f.Fechar());
        EXPECT_TRUE(messages->contains(QString::fromUtf8(c.mensagem))) << messages->texts().join(" | ").toStdString();
        EXPECT_FALSE(dialogoAberto);
        EXPECT_EQ(osValue(id, "VALIDADO"), "N");
        // Both accounts are put back after each case, so the next one meets a single fault, its
        // own, and not the one left by the case before.
        setting("ORDEMSERVICO_ID_PLANO_CONTA", 11);
        setting("OS_ID_PLANO_CONTA_A_PRAZO", 12);
    }
}

// Follows a closed order into a sale: the transfer is refused from the list, works once from the
// order's page and is refused the second time. The order is 2 x 10,00 = 20,00 less the condition's
// 10 %, which gives 18,00.
TEST_F(OrdemServicoTela, AClosedOrderBecomesOneOpenSaleWithItsDiscountedLines)
{
    // The discount is set before the form is opened, so that the condition picked while typing
    // already carries it and the line takes it over.
    db().execute("update FORMAPAGAMENTO set DESCONTO = 10 where ID = 1");
    auto form = open();
    const int id = newOrder(*form, 10, "2");
    EXPECT_EQ(db().value("select TAXADESCONTO from ORDEMSERVICOITEM where IDOS = :pa0", {id}).toDouble(), 10);
    // 18,00 is the total after the discount, so the payment leaves neither a balance nor change.
    payWith({{101, "18,00"}});
    UserInput::clickOn(form->sbFecharCupom);
    ASSERT_EQ(osValue(id, "VALIDADO"), "S") << messages->texts().join(" | ").toStdString();
    // A service's ISS rate with a fraction.
    db().execute("update ORDEMSERVICOITEM set ISS = 2.5 where IDOS = :pa0", {id});
    // The product's CST is changed only after the order was typed and closed, so finding 102 on
    // the sale's line shows that the transfer reads it from the product.
    db().execute("update PRODUTO set CST = '102'");

    // The transfer is an entry of the export menu. From the list page it asks for the order's
    // page first.
    auto transferir = [&] {
        QApplication::processEvents(); // the toolbar laid out as the user sees it
        UserInput::chooseInButtonMenu(form->tbtnExportacao, form->ParaVendaCupom1);
    };
    // After the closing the form may be showing either page. F4 is pressed only from the order's
    // page, since from the list it would go the other way.
    if (form->Paginas->currentWidget() == form->pagCadastro)
        tecla(form.get(), Qt::Key_F4);
    ASSERT_EQ(form->Paginas->currentWidget(), form->pagConsulta);
    // Tried from the list on purpose: the transfer has to say which page it needs and do nothing
    // more.
    transferir();
    EXPECT_TRUE(messages->contains("Atenção... É necessário ir para aba de Cadastro do Ordem de Serviço."));
    UserInput::press(form->Grid, Qt::Key_F4);
    ASSERT_EQ(form->Paginas->currentWidget(), form->pagCadastro);
    screenshotIfAsked(form.get(), "ordem_servico_fechada");
    // The quote the order came from, as the order names it.
    db().execute("update ORDEMSERVICO set NUM_ORCAMENTO = 77 where ID = :pa0", {id});
    transferir();
    // An order that was not transferred has no number here and converts to 0, so the check for
    // more than zero also covers a transfer that did nothing.
    const int cupom = osValue(id, "ID_CUPOM_TRANSFERIDO").toInt();
    ASSERT_GT(cupom, 0) << messages->texts().join(" | ").toStdString();
    EXPECT_EQ(db().value("select NUM_ORCAMENTO from CUPOMFISCAL where IDCUPOM = :pa0", {cupom}).toInt(), 77);
    // The first sale of the database takes number 1, padded with zeros to eight places.
    EXPECT_EQ(db().value("select NUMERO from CUPOMFISCAL where IDCUPOM = :pa0", {cupom}).toString(), "00000001");
    // The order was closed but the sale it turns into is not: it still has to go through a closing
    // of its own.
    EXPECT_EQ(db().value("select VALIDADO from CUPOMFISCAL where IDCUPOM = :pa0", {cupom}).toString(), "N");
    // In typing, as a new sale: it can still be deleted or have its number adjusted.
    EXPECT_EQ(db().value("select NFE_SITUACAO from CUPOMFISCAL where IDCUPOM = :pa0", {cupom}).toString(), "E");
    auto linha = db().query("select VALORDESCONTO, VALORTOTAL, ID_CFOP, ISS, CST from CUPOMITEM "
                            "where IDCUPOM = :pa0", {cupom});
    ASSERT_TRUE(linha.next());
    // 10 % of 20,00 is 2,00 and leaves 18,00. Both are checked on the sale's line so that the
    // discount is neither lost nor applied twice on the way.
    EXPECT_DOUBLE_EQ(linha.value(0).toDouble(), 2);
    EXPECT_DOUBLE_EQ(linha.value(1).toDouble(), 18);
    EXPECT_EQ(linha.value(2).toString().trimmed(), "5.102");
    EXPECT_DOUBLE_EQ(linha.value(3).toDouble(), 2.5);
    EXPECT_EQ(linha.value(4).toString().trimmed(), "102"); // the product's, for the sale's taxes
    EXPECT_TRUE(messages->contains(QString("Transferência para o Cupom de Venda Nº %1 , efetuado com sucesso.").arg(cupom)));

    messages->clear();
    // The number kept on the order in ID_CUPOM_TRANSFERIDO makes the second attempt recognisable;
    // the message names that same sale and the count below stays at one.
    transferir();
    EXPECT_TRUE(messages->contains(QString("já foi transferida para o Cupom Nº %1").arg(cupom)));
    EXPECT_EQ(count("select count(*) from CUPOMFISCAL"), 1);
}

// Delete pressed on the lines' grid of an order being typed asks, deletes the line clicked and
// shows and saves the totals again; once the order is saved and only shown, the key does nothing.
TEST_F(OrdemServicoTela, DeleteOnTheLinesGridDeletesTheLineWhileTheOrderIsTyped)
{
    auto form = open();
    const int id = newOrder(*form, 55, "2");
    // No quantity is typed for this line, and it is recorded as 1, as the expected list below
    // shows.
    UserInput::scan(form->EdtCodigoBarra, "7890000000017");
    UserInput::type(form->edtDescricaoServico, "REGULAGEM");
    UserInput::clickOn(form->btGravarItem);
    const QString linhas = "select list(ID || ':' || QUANTIDADE, ',') from (select ID, QUANTIDADE from "
                           "ORDEMSERVICOITEM where IDOS = :pa0 order by ID)";
    ASSERT_EQ(db().value(linhas, {id}).toString(), "1:2,2:1") << messages->texts().join(" | ").toStdString();
    // 2 x 55,00 and 1 x 55,00.
    EXPECT_EQ(form->lblValorTotal->text(), "R$ 165,00");

    // visualRect answers in the coordinates of the viewport, and a table receives its mouse clicks
    // there too, so the click goes to the viewport and not to the grid.
    const QRect primeira = form->GridItens->visualRect(form->GridItens->model()->index(0, 0));
    QTest::mouseClick(form->GridItens->viewport(), Qt::LeftButton, {}, primeira.center());
    // The answer is prepared before the key is pressed, because the question is asked and answered
    // within that key press.
    messages->answerYes();
    UserInput::press(form->GridItens, Qt::Key_Delete);
    EXPECT_TRUE(messages->contains("Deseja realmente excluir o Item ?"));
    EXPECT_EQ(db().value(linhas, {id}).toString(), "2:1") << messages->texts().join(" | ").toStdString();
    // What remains is 1 x 55,00. The label and the stored total are both checked, since either
    // could be left with the old 165,00.
    EXPECT_EQ(form->lblValorTotal->text(), "R$ 55,00");
    EXPECT_EQ(osValue(id, "TOTALLIQUIDO"), "55");

    // F6 saves the order and ends the typing; from here on the same grid with the same line has to
    // ignore Delete.
    tecla(form.get(), Qt::Key_F6);
    ASSERT_FALSE(salesData().cdsOrdemServico->isEditing()) << messages->texts().join(" | ").toStdString();
    messages->clear();
    // The yes given earlier may still be in force, so the absence of the question is checked as
    // well as the line that stays.
    UserInput::press(form->GridItens, Qt::Key_Delete);
    EXPECT_FALSE(messages->contains("Deseja realmente excluir o Item ?"));
    EXPECT_EQ(db().value(linhas, {id}).toString(), "2:1");
}

// Several rules are checked in a row on one order of 2 x 10,00 = 20,00. The steps build on each
// other: the later amounts count on the refused lines not having been recorded.
TEST_F(OrdemServicoTela, LineRules)
{
    auto form = open();
    const int id = newOrder(*form, 10, "2");
    ASSERT_GT(id, 0);
    // A line priced 0 is refused.
    db().execute("update PRODUTOESTOQUE set PRVENDA = 0 where ID_PRODUTO = :pa0", {m_product});
    // The code is only typed, not left with a key, so the click on the record button is what makes
    // the screen look up the product and find the price of zero.
    UserInput::type(form->EdtCodigoBarra, "7890000000017");
    UserInput::clickOn(form->btGravarItem);
    EXPECT_TRUE(messages->contains("Atenção... o Preço de Venda deve ser maior que zero, verifique no cadastro de produtos."));
    EXPECT_EQ(count("select count(*) from ORDEMSERVICOITEM where IDOS = :pa0", {id}), 1);
    // A refusal must not leave the button off, or the next line could not be recorded after
    // correcting the price.
    EXPECT_TRUE(form->btGravarItem->isEnabled());

    // The exit check weighs the line's discount against its value.
    db().execute("update PRODUTOESTOQUE set PRVENDA = 10 where ID_PRODUTO = :pa0", {m_product});
    UserInput::scan(form->EdtCodigoBarra, "7890000000017");
    messages->clear();
    // One unit at 10,00 with 6,00 off is worth 4,00, and 6 is not below 4, so it is refused. With
    // 4,00 off the line is worth 6,00, and 4 is below 6, so it passes. The figures fit a
    // comparison with the total after the discount.
    UserInput::typeAndLeave(form->editValorDesconto, "6,00");
    EXPECT_TRUE(messages->contains("Atenção... o valor do Desconto não pode ser maior ou igual ao Valor Total."));
    messages->clear();
    UserInput::typeAndLeave(form->editValorDesconto, "4,00");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(" | ").toStdString();

    // A refused discount keeps the one the order had.
    auto desconto = [&](int operacao, const QString &valor) {
        // Operation and amount are captured by value: the handler stays installed after the lambda
        // that created it has returned.
        onDialog = [=](QDialog *d) {
            if (auto *da = qobject_cast<TFDescontoAcrescimo *>(d)) {
                da->show();
                // The operation is chosen before the amount is typed because it decides how the
                // amount is read: entry 1 as a percentage, entry 0 as a value in money.
                UserInput::choose(da->ComboOperacao, operacao);
                UserInput::type(da->EditEntrada, valor);
                UserInput::clickOn(da->botaoConfirma);
                return da->result();
            }
            return -1;
        };
        UserInput::clickOn(form->sbDescAcresc);
    };
    // 10 % of the 20,00 recorded gives 2,00. The line scanned above for the discount check was not
    // recorded and does not count.
    desconto(1, "10");
    EXPECT_EQ(osValue(id, "DESCONTO"), "2");
    // 50,00 is more than the subtotal of 20,00 and is refused, and the order must still show the
    // 2,00 from before, neither 50 nor zero.
    desconto(0, "50");
    EXPECT_TRUE(messages->contains("Desconto não pode ser superior ou igual ao valor do Sub-Total."));
    EXPECT_EQ(osValue(id, "DESCONTO"), "2");

    // Marking a line as a review paints it red: an entry of the lines' context menu.
    ASSERT_TRUE(form->GridItens->actions().contains(form->acRevisao));
    const QPoint linha = form->GridItens->visualRect(form->GridItens->model()->index(0, 0)).center();
    // The line is clicked first so that it is the current one when the menu entry acts on it.
    QTest::mouseClick(form->GridItens->viewport(), Qt::LeftButton, {}, linha);
    UserInput::chooseInContextMenu(form->GridItens, form->acRevisao, linha);
    // The colour itself is not checked, only the value 2 stored in TIPOITEM for the marked line.
    EXPECT_EQ(db().value("select TIPOITEM from ORDEMSERVICOITEM where IDOS = :pa0", {id}).toInt(), 2);

    // Deleting an open order deletes its lines.
    tecla(form.get(), Qt::Key_F6);
    // The discount handler is taken away, since the deletion is confirmed by a message and not by
    // one of these dialogs.
    onDialog = {};
    messages->answerYes();
    // F3 acts on the row the list stands on, so the list is placed on this order first. If it is
    // not found the test stops, instead of deleting another one.
    ASSERT_TRUE(salesData().cdsOrdemServicoRel->locate("ID", id));
    UserInput::press(form->Grid, Qt::Key_F3);
    EXPECT_EQ(count("select count(*) from ORDEMSERVICO where ID = :pa0", {id}), 0) << messages->texts().join(" | ").toStdString();
    EXPECT_EQ(count("select count(*) from ORDEMSERVICOITEM where IDOS = :pa0", {id}), 0);
}

// On a workstation that lets the order's price be typed, a price typed as nothing: the warning
// of the boxes after it does not hold the focus there, and the price can be typed again.
TEST_F(OrdemServicoTela, APriceTypedAsNothingCanBeTypedAgain)
{
    // The price box takes typed values only with this setting, so it is given before the form is
    // opened.
    setting("PERMITE_EDITAR_PRECO_OS", "S");
    auto form = open();
    const int id = newOrder(*form, 10, "1");
    ASSERT_GT(id, 0);
    UserInput::scan(form->EdtCodigoBarra, "7890000000017");
    UserInput::typeAndLeave(form->editItemQuantidade, "2");
    messages->clear();
    // Quantity 2 at price 0 makes a line worth nothing, and any discount, even 0, is then not
    // below the total. That is why leaving the discount box warns.
    UserInput::typeAndLeave(form->editItemValorItem, "0");
    UserInput::typeAndLeave(form->editValorDesconto, "0");
    EXPECT_TRUE(messages->contains("Atenção... o valor do Desconto não pode ser maior ou igual ao Valor Total."));
    // If the warning put the focus back in its own box, the user could not reach the price, which
    // is the only value that cures the warning.
    EXPECT_FALSE(form->editValorDesconto->hasFocus());
    // (leaving the surcharge's box for the price warns again: the line is still worth nothing)
    UserInput::typeAndLeave(form->editItemValorItem, "15");
    // Cleared only after the new price is in, because going back to the price still raises the
    // warning; from here on no message is expected.
    messages->clear();
    UserInput::typeAndLeave(form->edtDescricaoServico, "REVISAO");
    UserInput::clickOn(form->btGravarItem);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(" | ").toStdString();
    // 2 × 15,00 = 30,00
    EXPECT_EQ(count("select count(*) from ORDEMSERVICOITEM where IDOS = :pa0 and VALORTOTAL = 30", {id}), 1);
}

// F11 and F12 pressed where the focus is, in each state: they act only while the order is
// typed.
TEST_F(OrdemServicoTela, F11AndF12ActOnlyWhileTheOrderIsTyped)
{
    auto form = open();
    const int id = newOrder(*form, 55, "2");
    // The order is saved first, so the cases start from a stored order that is not being typed.
    tecla(form.get(), Qt::Key_F6);
    QStringList visto;
    // Notes which dialog came up, under a short name for the two expected ones and under its class
    // name for any other, so that a failure shows what opened instead.
    onDialog = [&](QDialog *d) {
        if (qobject_cast<TFDescontoAcrescimo *>(d))
            visto << "desconto";
        else if (qobject_cast<TfNFCupomEfetuaPagamento *>(d))
            visto << "fechamento";
        else
            visto << d->metaObject()->className();
        // Rejecting the dialogs leaves the order without discount and still open, so one case does
        // not change what the next one finds.
        return int(QDialog::Rejected);
    };
    // Inside the loop the name tecla stands for the key of the pair and hides the fixture's
    // helper; this lambda keeps the helper within reach.
    auto pressionar = [&](Qt::Key k) { tecla(form.get(), k); };
    // One row for each state: its name, the key that leads to it from the list, and the dialog
    // expected from F11 and from F12. Key_unknown means that no key is pressed and the list stays
    // in front.
    const struct
    {
        const char *estado;
        Qt::Key abrir;
        const char *f11, *f12;
    } casos[] = {{"lista", Qt::Key_unknown, "", ""},
                 {"visualizada", Qt::Key_F4, "", ""},
                 {"em edição", Qt::Key_F2, "desconto", "fechamento"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.estado);
        // Brings the form back to the list from whatever the case before left: F5 ends the editing
        // first, then F4 leaves the order's page.
        if (salesData().cdsOrdemServico->isEditing())
            pressionar(Qt::Key_F5);
        if (form->Paginas->currentWidget() == form->pagCadastro)
            pressionar(Qt::Key_F4);
        ASSERT_EQ(form->Paginas->currentWidget(), form->pagConsulta);
        UserInput::clickOn(form->bbLocalizar);
        ASSERT_TRUE(salesData().cdsOrdemServicoRel->locate("ID", id));
        // Keys go to the widget with the focus, so the grid needs it for F4 and F2 to act on the
        // row just located.
        form->Grid->setFocus();
        if (c.abrir != Qt::Key_unknown)
            pressionar(c.abrir);
        // Confirms that the state was really reached. Otherwise keys that do nothing would pass
        // for the wrong reason.
        ASSERT_EQ(salesData().cdsOrdemServico->isEditing(), c.abrir == Qt::Key_F2);
        for (const auto &[tecla, esperado] : {std::pair{Qt::Key_F11, c.f11}, std::pair{Qt::Key_F12, c.f12}}) {
            visto.clear();
            pressionar(tecla);
            // value(0) gives a default string when no dialog came up, where reading the first
            // element directly would go past the end of the list.
            EXPECT_EQ(visto.value(0), QString::fromUtf8(esperado)) << messages->texts().join('|').toStdString();
        }
    }
    EXPECT_EQ(osValue(id, "VALIDADO"), "N");
}

} // namespace

#include "core/ParamRelDinamico.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/RadioGroup.h"
#include "customers/reports/DMRelClient.h"
#include "sales/SalesReportsData.h"
#include "customers/reports/DMRelServer.h"
#include "support/PdfText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Adds to the order fixture the two global report modules and a way to read a report: the preview
// dialog is intercepted, its document written as a PDF, and the text taken from that.
class OrdemServicoRelatorios : public OrdemServicoTela
{
protected:
    void SetUp() override
    {
        OrdemServicoTela::SetUp();
        // The report screens reach these modules through global pointers, so they are created
        // before a test runs and after the base fixture is ready.
        DMRelServer = new TDMRelServer();
        DMRelClient = new TDMRelClient();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of their creation and before the base fixture. The
        // pointers are cleared so that none is left pointing at a deleted module in the next test.
        delete DMRelClient;
        DMRelClient = nullptr;
        delete DMRelServer;
        DMRelServer = nullptr;
        OrdemServicoTela::TearDown();
    }
    // The text of the report the next preview shows.
    void capturePreview(QString &texto, const std::function<int(QDialog *)> &outros = {})
    {
        // texto is captured by reference, so the caller's string has to live until the report was
        // shown; outros is copied because it may be a temporary. The text stays empty if no
        // preview appears.
        onDialog = [&texto, outros, this](QDialog *d) {
            if (auto *p = qobject_cast<ReportPreview *>(d)) {
                const QString arquivo = m_dir.filePath("rel.pdf");
                p->document().toPdf(arquivo);
                texto = pdfTextOf(arquivo);
                // Kept for a person to look at when pictures are asked for.
                if (const QString pasta = qEnvironmentVariable("BRENTA_SCREENSHOTS"); !pasta.isEmpty())
                    QFile::copy(arquivo, QDir(pasta).filePath(QString("os_relatorio_%1.pdf").arg(++m_impressos)));
                // The preview is answered as accepted without being shown; its document is
                // complete by then, so no window is needed.
                return int(QDialog::Accepted);
            }
            // Dialogs that come before the preview, such as the choice of layout, are passed on to
            // the caller's own handler.
            return outros ? outros(d) : -1;
        };
    }
    // Holds the exported PDF. The directory and its contents are removed with the fixture.
    QTemporaryDir m_dir;
    // Numbers the copies kept within one test; the fixture is created anew for each test, so it
    // begins at zero again.
    int m_impressos = 0;
};

// Closes one order on twelve instalments and prints it in each layout, looking for texts that set
// the layouts apart and for amounts that follow from the order's 120,00.
TEST_F(OrdemServicoRelatorios, ThePrintedOrderComesInFiveLayouts)
{
    QString dias;
    // Builds "000/030/060/" and so on up to "330/": twelve groups of three digits, 30 days apart,
    // as many as QTDPARCELAS says.
    for (int i = 0; i < 12; ++i)
        dias += QString("%1/").arg(i * 30, 3, 10, QChar('0'));
    db().execute("update FORMAPAGAMENTO set GERACREDIARIO = 'S', QTDPARCELAS = 12, FORMACALCULO = :pa0 where ID = 1",
                 {dias});
    setting("OBS_OS", "GARANTIA DE 90 DIAS");
    auto form = open();
    const int id = newOrder(*form, 60, "2");
    payWith({{103, "120,00"}});
    UserInput::clickOn(form->sbFecharCupom);
    ASSERT_EQ(osValue(id, "VALIDADO"), "S") << messages->texts().join(" | ").toStdString();

    // The amounts follow from 2 x 60,00 = 120,00. Over twelve instalments that is 10,00 each, with
    // "03/12" as the third. In layout 2 a profit of 70,00 leaves a cost of 50,00, and 70 / 50 is
    // the 140,00 % shown.
    const struct
    {
        int layout;
        QStringList textos;
    } casos[] = {
        {0, {"Ordem de Serviço -- ( Não é um Documento Fiscal )", "Razão Social :", "TROCA DO VISOR", "Quant.Serviços",
             "GARANTIA DE 90 DIAS"}},
        {1, {"Ordem de Serviço -- ( Não é um Documento Fiscal )", "Total OS", "Tipo de Pagamento :",
             "CREDIARIO -- 120,00", "03/12", "R$ 10,00"}},
        {2, {"Análise Administrativa da Ordem de Serviço", "Margem média", "Total Lucro :", "70,00", "140,00 %",
             "03/12"}},
        {3, {"RECIBO", "I.M. :", "Total Líquido", "120,00"}},
        {4, {"RECIBO", "1ª Via Cliente", "2ª Via Empresa", "Assinatura: ____"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.layout);
        QString texto;
        // One click on print opens the choice of layout and then the preview, and both are
        // answered by the same handler: the preview by capturePreview, the choice by this lambda.
        capturePreview(texto, [&c](QDialog *d) {
            if (auto *e = qobject_cast<TfParamRelDinamico *>(d)) {
                e->show();
                UserInput::clickOn(e->rgTipoParam->button(c.layout));
                UserInput::clickOn(e->bbOK);
                return e->result();
            }
            return -1;
        });
        // Printing from the list gives a report of the list, so each pass makes sure that the
        // order's page is in front.
        naFicha(*form);
        UserInput::clickOn(form->tbtnImprimir);
        for (const QString &t : c.textos)
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
        // Customer's and company's copies are on the same print, so the heading and the
        // observation have to appear twice; one alone would mean an incomplete second copy.
        if (c.layout == 4) {
            EXPECT_EQ(texto.count("RECIBO"), 2);
            EXPECT_EQ(texto.count("GARANTIA DE 90 DIAS"), 2);
        }
    }

    // Without its observation the two-copy receipt prints none.
    setting("OBS_OS", "   ");
    QString texto;
    capturePreview(texto, [](QDialog *d) {
        if (auto *e = qobject_cast<TfParamRelDinamico *>(d)) {
            e->show();
            UserInput::clickOn(e->rgTipoParam->button(4));
            UserInput::clickOn(e->bbOK);
            return e->result();
        }
        return -1;
    });
    UserInput::clickOn(form->tbtnImprimir);
    // Finding this text first shows that the receipt was really printed. Without it, an empty text
    // would also contain no GARANTIA and the next check would pass.
    EXPECT_TRUE(texto.contains("1ª Via Cliente"));
    EXPECT_FALSE(texto.contains("GARANTIA"));

    // A list without orders finds nothing to print (printing is off while an order is typed).
    tecla(form.get(), Qt::Key_F4);
    ASSERT_EQ(form->Paginas->currentWidget(), form->pagConsulta);
    UserInput::press(form->rgTipoPesquisa->button(1), Qt::Key_Space);
    // A name that no customer has empties the list. The count is asserted before printing, so that
    // the message can be put down to the empty list.
    UserInput::type(form->edtPesquisa, "NINGUEM");
    UserInput::clickOn(form->bbLocalizar);
    ASSERT_EQ(salesData().cdsOrdemServicoRel->recordCount(), 0);
    messages->clear();
    UserInput::clickOn(form->tbtnImprimir);
    EXPECT_TRUE(messages->contains("Nenhum registro foi localizado para o relatório."));
}

} // namespace

#include "core/GradeExportacaoOffice.h"
#include "sales/serviceorders/ParamRelOrdemServico.h"

#include <QComboBox>
#include <QDateEdit>

namespace {

// Checks the SQL condition and the caption that the parameter screen puts together, without
// running a report, and then that a code which is not a number is turned away.
TEST_F(OrdemServicoRelatorios, TheParameterScreenBuildsItsConditionFromNumbersOnly)
{
    TfParamRelOrdemServico tela;
    tela.show();
    screenshotIfAsked(&tela, "param_rel_ordem_servico");
    // An asterisk means all and adds nothing to the condition. Status 0 takes both states, 1 the
    // open orders and 2 the closed ones. In the second row service 7 is given, yet the condition
    // lacks it, because model 0 has no service box. For the caption only the ending is given.
    const struct
    {
        int modelo, status;
        const char *cliente, *vendedor, *servico, *condicao, *legendaFim;
    } casos[] = {
        {0, 0, "*", "*", "*", "  and os.id_empresa = 1", " - Status Ordem de Serviço = Aberto e Fechado "},
        {0, 1, "10", "*", "7", "  and os.id_empresa = 1 and os.ID_Cliente = 10 and Upper(OS.VALIDADO) <> 'S' ",
         " - Status Ordem de Serviço = Aberto  | Cliente = 10"},
        {1, 2, "*", "1", "7",
         "  and os.id_empresa = 1 and os.ID_Vendedor = 1 and osi.ID_PRODUTO = 7 and Upper(OS.VALIDADO) = 'S' ",
         " - Status Ordem de Serviço = Fechado  | Vendedor(a) = 1 | Serviço = 7"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.condicao);
        // The model is chosen before the boxes are filled, because it decides whether the service
        // box is on the screen at all.
        UserInput::press(tela.rgModeloRelatorio->button(c.modelo), Qt::Key_Space);
        UserInput::choose(tela.cboxFiltro, c.status);
        UserInput::type(tela.edtCodigoCliente, c.cliente);
        UserInput::type(tela.edtCodigoVendedor, c.vendedor);
        if (tela.edtCodigoProduto->isVisible())
            UserInput::type(tela.edtCodigoProduto, c.servico);
        EXPECT_EQ(tela.Condicao(), QString::fromUtf8(c.condicao));
        EXPECT_TRUE(tela.Legenda().endsWith(QString::fromUtf8(c.legendaFim))) << tela.Legenda().toStdString();
        EXPECT_EQ(tela.edtCodigoProduto->isVisibleTo(&tela), c.modelo == 1);
    }
    // A code that is not a number is refused before any query.
    UserInput::type(tela.edtCodigoCliente, "1 or 1=1");
    // The codes enter the condition as bare numbers, without quotes, so the text has to be refused
    // here and not reach the query.
    UserInput::clickOn(tela.bbVisualizar);
    EXPECT_TRUE(messages->contains("Atenção...\rO Código do Cliente deve ser um número ou * para todos."));
    // A click on the label puts the asterisk back, which is the quick way out of a refused code.
    UserInput::clickOn(tela.LabelCliente);
    EXPECT_EQ(tela.edtCodigoCliente->text(), "*");
}

// A listing that joins orders with their lines repeats the order on each line. This order has
// three lines, so a sum taken over the joined rows would show its total three times.
TEST_F(OrdemServicoRelatorios, TheListingsCountEachOrderOnce)
{
    auto form = open();
    const int id = newOrder(*form, 10, "1");
    // Together with the first line of 1 unit, two lines of 2 units make 5 units over three lines,
    // and 5 x 10,00 = 50,00.
    for (int i = 0; i < 2; ++i) {
        UserInput::scan(form->EdtCodigoBarra, "7890000000017");
        UserInput::typeAndLeave(form->editItemQuantidade, "2");
        UserInput::clickOn(form->btGravarItem);
    }
    tecla(form.get(), Qt::Key_F6);
    ASSERT_EQ(count("select count(*) from ORDEMSERVICOITEM where IDOS = :pa0", {id}), 3);
    ASSERT_EQ(osValue(id, "TOTALBRUTO"), "50");

    TfParamRelOrdemServico tela;
    tela.show();
    // The period is today on both ends, so the order just typed falls within it and the limits are
    // shown to be inclusive.
    digitarData(tela.dtpInicio, QDate::currentDate());
    digitarData(tela.dtpFim, QDate::currentDate());
    const struct
    {
        int modelo;
        QStringList textos;
    } casos[] = {{0, {"Relatório de Ordem de Serviço Resumido", "Quantidade de OS : 1", "50,00", "MARIA SOUZA"}},
                 {1, {"Relatório de Ordem de Serviço Detalhado", "Total Serviços:", "Qtde. de serviços:", "TROCA DO VISOR"}}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.modelo);
        UserInput::press(tela.rgModeloRelatorio->button(c.modelo), Qt::Key_Space);
        QString texto;
        capturePreview(texto);
        UserInput::clickOn(tela.bbVisualizar);
        // An empty text means that no preview opened. The test stops there with the messages,
        // which say more than a list of missing texts.
        ASSERT_FALSE(texto.isEmpty()) << messages->texts().join(" | ").toStdString();
        for (const QString &t : c.textos)
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
        EXPECT_TRUE(texto.contains("Período de : " + QDate::currentDate().toString("dd/MM/yyyy")));
        if (c.modelo == 1) {
            // Five services over three lines, and the order's gross total once, not three times.
            const QString resumo = texto.mid(texto.indexOf("Total Serviços:"));
            EXPECT_TRUE(resumo.contains(QRegularExpression("Total Serviços:\\s+5"))) << resumo.toStdString();
            EXPECT_TRUE(resumo.contains("50,00")) << resumo.toStdString();
            // This check decides: "150,00" also contains "50,00", so the line above would accept
            // the tripled total as well.
            EXPECT_FALSE(resumo.contains("150,00")) << resumo.toStdString();
        }
        ClientDataSet *exportado = nullptr;
        // Replaces the preview's handler. It notes the dataset handed to the export window and
        // leaves the window itself unanswered.
        onDialog = [&](QDialog *d) {
            if (auto *g = qobject_cast<TfGradeExportacaoOffice *>(d))
                exportado = g->dsPrinc();
            return -1;
        };
        UserInput::clickOn(tela.bbGradeExportacao);
        // Addresses are compared, so the export must receive the very dataset of the chosen model
        // and not one with similar contents.
        EXPECT_EQ(exportado, c.modelo == 1 ? salesReportsData().cdsRelOSDetal : salesReportsData().cdsRelOSResumo);
    }
    // An empty period shows nothing.
    digitarData(tela.dtpInicio, QDate::currentDate().addDays(-9));
    // The period ends eight days ago, before the only order. Both dates are moved so that the
    // start still lies before the end.
    digitarData(tela.dtpFim, QDate::currentDate().addDays(-8));
    messages->clear();
    UserInput::clickOn(tela.bbVisualizar);
    EXPECT_TRUE(messages->contains("Atenção...\rNenhum registro a ser visualizado."));
}

} // namespace

namespace {

// Sums per condition must stay within the company. The second company's order shares the day, the
// customer, the seller and the name of the condition, so that only the company's number keeps it
// out.
TEST_F(OrdemServicoRelatorios, ThePeriodSummaryListsTheOrdersAndTheCompanysSumsPerCondition)
{
    auto form = open();
    const int id = newOrder(*form, 10, "3");
    tecla(form.get(), Qt::Key_F6);
    ASSERT_EQ(osValue(id, "TOTALBRUTO"), "30");
    // An order of another company on the same day and condition stays out of the sums.
    db().execute("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, UF, CNPJ, DTCADASTRO) values "
                 "(2, 'OUTRA', 'OUTRA', 0, 'SP', '11.111.111/1111-11', current_date)");
    // The condition has another number but the same description, A VISTA, so sums gathered by
    // description alone would merge the two companies.
    db().execute("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, FORMACALCULO, TIPONOTA, DESCONTO, "
                 "ACRESCIMO, GERACREDIARIO, DATA_ALT, COMISSAO, TIPOAVISTA, TODOS_TIPOPAGAMENTO, LISTAR_VENDAS_EXTERNA, "
                 "ATIVO, ID_FORMAPAGAMENTO_GRUPO) values (2, 2, 'A VISTA', 1, '000/', 'N', 0, 0, 'N', current_date, 0, "
                 "'S', 'S', 'N', 'S', 0)");
    aCustomerRow(10, 2); // the customer in the other company too
    // 1.000,00 is chosen to stand out: if this order were counted, the sum would be 1.030,00
    // instead of 30,00.
    db().execute("insert into ORDEMSERVICO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_VENDEDOR, ID_CFOP, "
                 "ID_USUARIO, DATA, HORA, TOTALBRUTO, TOTALLIQUIDO, VALIDADO) values (900, 2, 10, 2, 1, '5.102', 7, "
                 "current_date, '10:00:00', 1000, 1000, 'S')");
    db().execute("insert into ORDEMSERVICOITEM (ID, IDOS, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, VALORTOTAL) "
                 "values (1, 900, 2, :pa0, 1, 1000, 1000)", {m_product});
    ASSERT_EQ(form->Paginas->currentWidget(), form->pagConsulta);
    // The list is searched again, so the report is printed from a list loaded after the other
    // company's rows were inserted.
    UserInput::clickOn(form->bbLocalizar);
    QString texto;
    capturePreview(texto);
    UserInput::clickOn(form->sbRelResumoPeriodo);
    for (const char *t : {"Relatório de Ordem de Serviço Resumido", "Quantidade de OS : 1", "MARIA SOUZA",
                          "A VISTA............................", "R$ 30,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains("1.030,00")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Período da OS : " + QDate::currentDate().toString("dd/MM/yyyy")));
}

} // namespace

#include "sales/closing/CadCheque_Externo_Venda.h"
#include "sales/closing/FechamentoCupom.h"

namespace {

// An order is typed as a quote is: the customer's seller is proposed (the default seller for
// the consumer), and a scan that lands in the commission is refused there, so the line is
// then recorded instead of failing on the header.
TEST_F(OrdemServicoTela, AnOrderProposesItsSellerAndRefusesAScanAsCommission)
{
    // The default seller has number 0, which is a real row here. The screen must not take that
    // number for "no seller".
    db().execute("insert into VENDEDOR (ID, ID_EMPRESA, NOME, COMISSAO, ATIVO, ID_MUNICIPIO) "
                 "values (0, 1, 'VENDEDOR PADRÃO', 0, 'S', 3550308)");
    Customer consumidor;
    consumidor.id = 11;
    consumidor.nome = "CONSUMIDOR";
    consumidor.vendedor = 0;
    aCustomer(consumidor);
    auto form = open();
    ClientDataSet *cab = salesData().cdsOrdemServico;
    tecla(form.get(), Qt::Key_F1);
    UserInput::scan(form->DBEditIDCliente, "11");
    // Checked for null before the number is read, because an empty field could also read as 0 and
    // look like the default seller.
    EXPECT_FALSE(cab->fieldByName("ID_VENDEDOR")->isNull());
    EXPECT_EQ(cab->fieldByName("ID_VENDEDOR")->asInteger(), 0);
    EXPECT_EQ(form->dblID_Vendedor->currentText(), "VENDEDOR PADRÃO");
    // Changing the customer of the same order has to replace the seller already proposed, from 0
    // to the seller of customer 10.
    UserInput::scan(form->DBEditIDCliente, "10");
    EXPECT_EQ(cab->fieldByName("ID_VENDEDOR")->asInteger(), 1);
    UserInput::typeAndLeave(form->dblID_FormaPagamento, "A");

    // A scanner's code is beyond the column: refused as the box is left; a number the column
    // holds but no rate is (150) is refused by the screen. The field is back to zero each time.
    messages->clear();
    UserInput::scan(form->DBEditComissao, "7890000000017");
    // The whole list of messages is compared, so a second warning about the same value would fail
    // the test too.
    EXPECT_EQ(messages->texts(),
              QStringList{"Atenção...\nO valor informado em \"Comissão\" passa do limite do campo: "
                          "7890000000017 (no máximo 9 dígitos antes da vírgula)."});
    EXPECT_DOUBLE_EQ(cab->fieldByName("COMISSAO")->asFloat(), 0);
    // The focus stays in the refused box, so the next value is typed where the wrong one was.
    EXPECT_TRUE(form->DBEditComissao->hasFocus());
    messages->clear();
    UserInput::scan(form->DBEditComissao, "150");
    EXPECT_EQ(messages->texts(),
              QStringList{"Atenção...\rA comissão é um percentual de 0 a 100: \"150\" não foi aceito."});
    EXPECT_DOUBLE_EQ(cab->fieldByName("COMISSAO")->asFloat(), 0);
    // A rate with a decimal comma is accepted, which shows that the refusals did not leave the box
    // unusable.
    UserInput::scan(form->DBEditComissao, "2,5");
    EXPECT_DOUBLE_EQ(cab->fieldByName("COMISSAO")->asFloat(), 2.5);

    messages->clear();
    UserInput::scan(form->EdtCodigoBarra, "7890000000017");
    UserInput::typeAndLeave(form->edtDescricaoServico, "TROCA DO VISOR");
    UserInput::clickOn(form->btGravarItem);
    EXPECT_EQ(count("select count(*) from ORDEMSERVICOITEM"), 1) << messages->texts().join('|').toStdString();
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
    // The header was stored with the accepted commission and with the second customer's seller, so
    // nothing of the refused values or of the first proposal remained.
    EXPECT_EQ(count("select count(*) from ORDEMSERVICO where COMISSAO = 2.5 and ID_VENDEDOR = 1"), 1);
}

// Cheques are tied to an order by NUM_OS. A sale may carry the same number, so the two must not be
// mixed up when one of them is reopened. The order is 2 x 40,00 = 80,00, paid with one cheque.
TEST_F(OrdemServicoTela, ChequesBelongToTheOrderThroughItsNumberAndGoWithItsReopening)
{
    auto form = open();
    const int id = newOrder(*form, 40, "2");
    // A sale with the same number as the order, whose reopening must leave the order's cheque.
    aSale(id, "S");
    setting("VENDA_A_VISTA_ID_PLANO_CONTA", 11);
    setting("VENDA_A_PRAZO_ID_PLANO_CONTA", 12);
    // The cheque dialog left the first time takes the payment again, writing nothing.
    int chequeAberto = 0;
    // One handler serves the whole exchange, as the dialogs come in turn: payment, cheque
    // cancelled, payment again, cheque recorded, and at the end the password for the reopening.
    onDialog = [&chequeAberto, id, this](QDialog *dlg) {
        if (auto *s = qobject_cast<TfSenhaMaster *>(dlg)) {
            s->bOKConfirmado = true;
            return int(QDialog::Accepted);
        }
        if (auto *c = qobject_cast<TfCadCheque_Externo_Venda *>(dlg)) {
            // The amount still to be registered equals the payment made by cheque, and it must be
            // the full 80,00 again on the second visit.
            EXPECT_EQ(c->editSaldoACadastrar->text(), "80,00");
            c->show();
            QApplication::setActiveWindow(c); // the new modal window is the active one
            // The first visit is cancelled, and the tables are read while the closing is still
            // under way: neither the flag nor a payment may have been written before the cheques
            // are registered.
            if (++chequeAberto == 1) {
                UserInput::clickOn(c->bbCancelar);
                EXPECT_EQ(osValue(id, "VALIDADO"), "N");
                EXPECT_EQ(count("select count(*) from OSPAGAMENTO where IDOS = :pa0", {id}), 0);
                return c->result();
            }
            UserInput::type(c->DBEditAgencia, "0001");
            UserInput::type(c->DBEditConta, "12345-6");
            UserInput::type(c->DBEditNum_Cheque, "000123");
            UserInput::typeAndLeave(c->DBEditValor, "80,00");
            UserInput::clickOn(c->bbGravar);
            return int(QDialog::Accepted);
        }
        auto *d = qobject_cast<TfNFCupomEfetuaPagamento *>(dlg);
        if (!d)
            return -1;
        d->show();
        QApplication::setActiveWindow(d); // the new modal window is the active one
        choose(d->ComboTipoPagamento, 104);
        UserInput::typeAndLeave(d->EditValorPago, "80,00");
        UserInput::clickOn(d->botaoSim);
        if (d->isVisible())
            UserInput::clickOn(d->btnFimSair);
        return d->result();
    };
    UserInput::clickOn(form->sbFecharCupom);
    // Two visits show that the cancelled cheque led back to the payment instead of ending the
    // closing or going on without the cheque.
    ASSERT_EQ(chequeAberto, 2) << messages->texts().join(" | ").toStdString();
    EXPECT_TRUE(messages->contains("Os cheques do pagamento não foram cadastrados"));
    // One payment, not two: the attempt that ended with the cancelled cheque left no row behind.
    EXPECT_EQ(count("select count(*) from OSPAGAMENTO where IDOS = :pa0", {id}), 1);
    EXPECT_EQ(count("select count(*) from CHEQUE_EXTERNO where NUM_OS = :pa0", {id}), 1)
        << messages->texts().join(" | ").toStdString();

    // The order's cheques tab lists it.
    naFicha(*form);
    abrirAba(form->PaginaExtra, form->tshChequeCadastrados);
    EXPECT_EQ(chequesData().cdsCheque_Externo->recordCount(), 1);

    // Reopening the sale of the same number leaves the order's cheque (the sale screen's step).
    salesData().ExcluirRegCupomCheques(id, 7);
    // The cheque is still there although the call used the order's number, because there it stood
    // for a sale.
    EXPECT_EQ(count("select count(*) from CHEQUE_EXTERNO where NUM_OS = :pa0", {id}), 1);

    abrirAba(form->PaginaExtra, form->tshCadastroExtra);
    UserInput::clickOn(form->sbReabrirCupom);
    EXPECT_EQ(osValue(id, "VALIDADO"), "N") << messages->texts().join(" | ").toStdString();
    // Reopening the order itself does remove its cheque, and the deletion leaves one entry in the
    // log.
    EXPECT_EQ(count("select count(*) from CHEQUE_EXTERNO where NUM_OS = :pa0", {id}), 0);
    EXPECT_EQ(count("select count(*) from LOG where ACAO = 'D' and TABELA = 'Cheques Externos'"), 1);
}

// An instalment may be changed after the closing, with old and new values kept in the log. Once
// something has been paid on it, the order can no longer be reopened.
TEST_F(OrdemServicoTela, AnInstalmentEditedOnTheReceivablesTabIsAudited)
{
    // Two instalments of an order of 100,00 make 50,00 each, which is the value the tab shows
    // first.
    db().execute("update FORMAPAGAMENTO set GERACREDIARIO = 'S', QTDPARCELAS = 2, FORMACALCULO = '000/030/' where ID = 1");
    auto form = open();
    const int id = newOrder(*form, 50, "2");
    payWith({{103, "100,00"}});
    UserInput::clickOn(form->sbFecharCupom);
    ASSERT_EQ(osValue(id, "VALIDADO"), "S") << messages->texts().join(" | ").toStdString();
    naFicha(*form);
    abrirAba(form->PaginaExtra, form->tshHistorio);
    ASSERT_EQ(receivablesData().cdsLancamento_A_Receber->recordCount(), 2);
    EXPECT_EQ(form->editValorParcela->text(), "50,00");
    UserInput::type(form->editValorParcela, "45,00");
    UserInput::type(form->editNumDocumento, "DOC-1");
    UserInput::clickOn(form->sbSalvarAlteacaoVencimentos);
    // Only the instalment on show changes, so the sum is 45 + 50 = 95; 90 would mean that both had
    // been rewritten.
    EXPECT_EQ(db().value("select sum(VALOR) from LANCAMENTO_A_RECEBER where NUM_NOTA = :pa0 and TIPO_LANCAMENTO = 'O'",
                         {id}).toDouble(),
              95);
    // The entry has to hold both VALOR:50 and VALOR:45, because the new value alone would not tell
    // what was changed.
    const QString log = db().value("select CAMPOS from LOG where ACAO = 'U' and TABELA = 'Lancamento_A_Receber'")
                            .toString();
    EXPECT_TRUE(log.contains("VALOR:50") && log.contains("VALOR:45")) << log.toStdString()
                                                                       << messages->texts().join(" | ").toStdString();
    // A paid instalment keeps the order closed.
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 10, QTD_PAGTOS = 1 where NUM_NOTA = :pa0", {id});
    abrirAba(form->PaginaExtra, form->tshCadastroExtra);
    // The password is still accepted by the handler from payWith, so the refusal comes from the
    // payment found on the instalments and not from the password.
    UserInput::clickOn(form->sbReabrirCupom);
    EXPECT_EQ(osValue(id, "VALIDADO"), "S");
    EXPECT_TRUE(messages->contains("já pagas e não pode ser reaberta")) << messages->texts().join(" | ").toStdString();
}

// The text typed in the search has to be compared with the names as it stands, quotes included,
// and must not become part of the query.
TEST_F(OrdemServicoTela, TheSearchTakesTheTypedTextAsAValue)
{
    auto form = open();
    newOrder(*form, 10, "1");
    tecla(form.get(), Qt::Key_F6);
    ASSERT_EQ(form->Paginas->currentWidget(), form->pagConsulta);
    UserInput::press(form->rgTipoPesquisa->button(1), Qt::Key_Space);
    // The customer is MARIA SOUZA. Type 2 matches the beginning of the name, so MARIA finds her
    // and SOUZA does not; type 1 matches anywhere; type 0 takes the full name. The last row is a
    // text with quotes that no name contains, so it must find nothing and raise no error in the
    // query.
    const struct
    {
        int tipo;
        const char *texto;
        int achados;
    } casos[] = {{2, "MARIA", 1}, {2, "SOUZA", 0}, {1, "SOUZA", 1}, {0, "MARIA SOUZA", 1}, {1, "' or 1=1 or '", 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        // Field and type are chosen again on each pass, so a row does not depend on what the one
        // before left in the boxes.
        UserInput::choose(form->cbxCampos, 0);
        UserInput::choose(form->cboxTipoConsulta, c.tipo);
        UserInput::type(form->edtPesquisa, c.texto);
        UserInput::clickOn(form->bbLocalizar);
        EXPECT_EQ(salesData().cdsOrdemServicoRel->recordCount(), c.achados) << messages->texts().join(" | ").toStdString();
    }
}

} // namespace
