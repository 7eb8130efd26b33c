/*
 * Drives the sales screen TfNFCupom as a seller would, with keys, clicks and typed text, and
 * checks the outcome in the widgets, the open datasets and the database rows. Tests seed
 * customers, debts, sales or settings, open the screen and act on it through UserInput. Dialogs
 * are answered by the onDialog callback and message boxes by the scripted messages object, so an
 * answer has to be in place before the key or click that asks for it. The sale being typed lives
 * in the shared dataset saleRecords().cdsCupomFiscal, which screen and tests both read and write.
 * Items are inserted straight into the database, so the dataset must be reloaded and subtotalled
 * before totals are compared.
 */
#include "support/SalesFixture.h"

#include "core/SenhaMaster.h"
#include "sales/AnaliseClienteCompleta.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "sales/ConsCupomFiscal.h"
#include "screens/DescontoAcrescimo.h"
#include "sales/NFCupom.h"
#include "sales/VisualizaItensCupom.h"
#include "screens/ConsultaCliente.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"
#include "data/ClientSession.h"
#include "core/SaleRecords.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QDir>
#include <QScreen>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <QPointer>
#include <QTimer>

namespace {

// Under a real X server with BRENTA_SCREENSHOTS set: the button clicked once more with the
// desktop's own message boxes, and the screen saved while the warning it brings is up.
void pictureOfTheDesktopWarning(QPushButton *button, const QString &name)
{
    const QString folder = qEnvironmentVariable("BRENTA_SCREENSHOTS");
    // Without the variable the helper returns before the extra click, so a caller may not rely on
    // that click having happened.
    if (folder.isEmpty())
        return;
    // setHandler hands back the handler it replaces; it is kept because the last line has to put
    // it back for the rest of the test.
    Messages::Handler *scripted = Messages::setHandler(nullptr);
    bool taken = false;
    // The timer is started before the click because a modal box runs its own event loop: the click
    // may not return until the box is closed, and only something already ticking can act
    // meanwhile.
    int ticks = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The tick counter is last in the condition, so it grows only while a visible box is up.
        // The picture is taken at the fifth such poll, about 100 ms at 20 ms a tick, which gives
        // the box time to be painted.
        if (!box || !box->isVisible() || ++ticks < 5)
            return;
        // Window id 0 asks for the whole screen, so the picture shows the box over the sale and
        // not the box alone.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            screen->grabWindow(0).save(QDir(folder).filePath(name + QStringLiteral(".png")));
        taken = true;
        poll.stop();
        // The box is closed from the timer since nobody else answers it; left open, it would hold
        // the modal loop for good.
        box->accept();
    });
    poll.start(20);
    UserInput::clickOn(button);
    // The warning can also come after the click has returned, so the event loop is turned here for
    // up to five seconds until the timer reports the picture.
    EXPECT_TRUE(QTest::qWaitFor([&] { return taken; }, 5000)) << "no picture of " << name.toStdString();
    // Stops the poll after a timeout too, before the handler goes back; the lambda would otherwise
    // keep answering boxes while the loop runs.
    poll.stop();
    Messages::setHandler(scripted);
}

// Adds the steps these tests share to the sales fixture. The helpers work on the current record of
// the shared sale dataset, so they depend on which sale was last begun, opened or navigated to.
class NFCupom : public SalesTest
{
protected:
    // Answers the discount dialog with an operation and a typed value, confirmed by its button.
    void answerDiscount(int operacao, const QString &valor)
    {
        // The values are captured by copy because the callback runs later, when the dialog opens,
        // after this method has returned. It replaces any callback set before; a test that meets
        // other dialogs as well needs one callback that handles them all. Dialogs it does not
        // recognise get -1.
        onDialog = [operacao, valor](QDialog *d) {
            if (auto *dlg = qobject_cast<TFDescontoAcrescimo *>(d)) {
                dlg->show();
                UserInput::choose(dlg->ComboOperacao, operacao);
                UserInput::type(dlg->EditEntrada, valor);
                UserInput::clickOn(dlg->botaoConfirma);
                // The result is read after the click, so it is the one the dialog's own confirm
                // handler has set.
                return dlg->result();
            }
            return -1;
        };
    }

    // A key pressed where the screen's focus is, as the seller presses it.
    static void press(TfNFCupom &form, Qt::Key key)
    {
        // The form's focusWidget() remembers the child that last took the focus even while the
        // window is inactive. If that child is missing or sits on a hidden page, the key goes to
        // the form itself.
        QWidget *foco = form.focusWidget();
        UserInput::press(foco && foco->isVisible() ? foco : &form, key);
    }
    // The customer's code typed, then Enter.
    static void enterCustomer(TfNFCupom &form, int id)
    {
        UserInput::scan(form.DBEditIDCliente, QString::number(id));
    }
    // A date typed digit by digit from the day on, then Tab.
    static void typeDate(QDateEdit *edit, const QDate &date) { UserInput::typeDate(edit, date); }

    // A new sale with customer 10 typed by code, saved once so its items can be written.
    std::unique_ptr<TfNFCupom> newSaleWithCustomer()
    {
        // The customer has to exist before its code is typed, and code 10 relies on the default id
        // that aCustomer gives. The header is saved at the end because anItem writes rows that
        // point to an IDCUPOM. The caller owns the returned form and must keep it for as long as
        // it works on the sale.
        aCustomer({});
        auto form = openScreen();
        press(*form, Qt::Key_F1);
        enterCustomer(*form, 10);
        // The item panel writes the header itself before its first line.
        form->GravarTotaisCupom();
        return form;
    }

    // Reads the current record, so the value changes with navigation; tests copy it once the sale
    // has begun.
    int saleId() { return saleRecords().cdsCupomFiscal->fieldByName("IDCUPOM")->asInteger(); }
    QVariant column(int sale, const QString &c)
    {
        // A column name cannot be a bound parameter, so it is put into the text, while the sale id
        // is bound as :pa0.
        return scalar(QStringLiteral("select %1 from CUPOMFISCAL where IDCUPOM = :pa0").arg(c), {sale});
    }
    void reloadItems(TfNFCupom &form)
    {
        // Rows inserted by SQL are unknown to the open item dataset. They are fetched first and
        // summed second; in the other order the subtotal would be taken over the old rows.
        saleRecords().SelecionaCupomItem(saleId());
        form.SubTotalizaCupomAtual();
    }
};

// The counter from "Venda Balcão": a new sale, a debtor picked in the lookup, 10 % off within
// the limit and a save; the row holds the defaults and totals and the period list sums it.
TEST_F(NFCupom, ACounterSaleWithADebtorFromTheLookupIsSavedWithItsTotals)
{
    clientSession().bVisao_Comercial = true;
    aCustomer({.id = 10, .nome = "MARIA SOUZA", .lembrete = "Cobrar carnê"});
    // Due yesterday and still unpaid, this 80,00 is what makes the customer a debtor and sets off
    // the analysis when she is picked.
    aReceivable(1, 10, QDate::currentDate().addDays(-1), 80);
    setting("LIMITE_DESCONTO_VENDA", 10);
    auto form = openScreen();
    EXPECT_FALSE(form->LMargem->isVisible()) << "the commercial view hides the margin";

    QString veredito;
    bool cadastroAberto = false;
    // One callback serves the whole chain, since picking a customer in the look-up leads on to the
    // analysis dialog. The registry is answered too, but only to record that it opened, which the
    // test later denies.
    onDialog = [&](QDialog *d) {
        if (d->objectName() == "JanelaCadastroClientes") {
            cadastroAberto = true;
            return int(QDialog::Rejected);
        }
        if (auto *c = qobject_cast<TfConsultaCliente *>(d)) {
            c->show();
            // Enter in the search box searches, as the button does.
            UserInput::type(c->edtPesquisa, "souza");
            UserInput::press(c->edtPesquisa, Qt::Key_Return);
            // The row proves that Return ran the search and that lower-case text finds the
            // upper-case name; the next Return, on the grid, picks it.
            EXPECT_EQ(c->Grid->model()->rowCount(), 1);
            UserInput::press(c->Grid, Qt::Key_Return);
            return c->result();
        }
        if (auto *a = qobject_cast<TfAnaliseClienteCompleta *>(d)) {
            // The analysis is run by hand and its verdict copied out at once, because the test
            // compares it only after the dialog has been dismissed.
            a->Analisar();
            veredito = a->lblStatus->text();
            return int(QDialog::Rejected);
        }
        return -1;
    };
    press(*form, Qt::Key_F1);
    ASSERT_EQ(saleRecords().cdsCupomFiscal->state(), DataSetState::Insert);
    UserInput::clickOn(form->bbLocalizaCliente);
    EXPECT_EQ(veredito, "Atenção - Existe pendências a serem resolvidas !!!")
        << messages->texts().join("|").toStdString() << dialogTexts.join("|").toStdString();
    EXPECT_TRUE(dialogTexts.join('|').contains("AVISO - ANALISAR O CLIENTE !!!  (Contas à Receber Vencida)|"));
    EXPECT_TRUE(dialogTexts.contains("Lembrete... : Cobrar carnê"));
    EXPECT_EQ(form->EditNomeCliente->text(), "MARIA SOUZA");
    // In a QDialog, Return may also press a default button, so the two Returns in the look-up
    // could have set off the registry button as well.
    EXPECT_FALSE(cadastroAberto) << "Enter opened the customer registry";
    EXPECT_EQ(saleRecords().cdsCupomFiscal->fieldByName("ID_VENDEDOR")->asInteger(), 1);

    // The item panel writes the header before its first line (items come with their dialog):
    // the program's own call.
    form->GravarTotaisCupom();
    const int id = saleId();
    // Two pieces at 50,00 give the 100,00 from which the discount and the tax burden below are
    // worked out.
    anItem(id, 1, 2, 50);
    reloadItems(*form);
    EXPECT_DOUBLE_EQ(form->vValorLiquido, 100);

    // Operation 1 takes a percentage: 10 % of 100,00 leaves 90,00. The rate equals the limit set
    // above, so the limit itself is still allowed.
    answerDiscount(1, "10");
    press(*form, Qt::Key_F11);
    EXPECT_EQ(form->lblValorTotal->text(), "R$ 90,00");
    UserInput::clickTab(form->PaginaExtra, form->tshCadastroExtra);
    screenshotIfAsked(form.get(), "nfcupom_record");

    // The analysis' progress window took the activation; the user is back on the sale.
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Here the application's real focus decides, not the form's memory of it as in press(). If the
    // focus lies outside the form, F6 goes to the form.
    QWidget *foco = QApplication::focusWidget();
    QTest::keyClick(foco && form->isAncestorOf(foco) ? foco : form.get(), Qt::Key_F6);
    // Asserted and not just expected, because the columns below are read from the row that F6
    // writes. The messages are printed to show what refused the save.
    ASSERT_FALSE(saleRecords().cdsCupomFiscal->isEditing()) << messages->texts().join("\n").toStdString();
    // This list and the column list below are matched by position, 21 entries each, so a change to
    // one needs the same change in the other. Values are compared as trimmed text, which lets
    // 100.0 match "100" and padded character columns match their plain value.
    const QVariantList expected = {10, 1, 1, "5.102", 7, 0, "0", 100.0, 90.0, 10.0, 10.0, "N", "E",
                                   "C", 9, "N", "N", "S", 1, "N", 0};
    const QStringList columns = {"ID_CLIENTE", "ID_VENDEDOR", "ID_FORMAPAGAMENTO", "ID_CFOP",
                                 "ID_USUARIO", "ID_ECF", "COO", "TOTALBRUTO", "TOTALLIQUIDO",
                                 "DESCONTO", "TAXADESCONTO", "VALIDADO", "NFE_SITUACAO",
                                 "TIPO_OPERACAO", "TIPO_FRETE", "PDV_CANCELADO", "EXPEDICAO",
                                 "TRANSFERIU_CENTRAL", "ID_PDV", "XMLNFEGERADO", "NUM_ORCAMENTO"};
    for (int i = 0; i < columns.size(); ++i)
        EXPECT_EQ(column(id, columns[i]).toString().trimmed(), expected[i].toString()) << columns[i].toStdString();
    // The state burden (18 %) of the 100,00 scaled to the net 90,00.
    EXPECT_DOUBLE_EQ(column(id, "TOTAL_IBPT_ESTADUAL").toDouble(), 16.20);
    EXPECT_EQ(column(id, "VERSAO_IBPT").toString(), "24.1.A");
    // The period list has been refreshed by the save. The sale is stored with VALIDADO "N", so the
    // same 90,00 appears both in the general total and in the total of sales not yet closed.
    EXPECT_EQ(form->LQuantidade->text(), "1");
    EXPECT_EQ(form->LTotalValorLiquido->text(), "R$ 90,00");
    EXPECT_EQ(form->LTotalValorLiquidoNaoFechado->text(), "R$ 90,00");
    // The direct GravarTotaisCupom call wrote the header as well, yet each kind of entry is
    // expected just once: one for the F1 that began the sale and one for the F6 that saved it.
    EXPECT_EQ(count("LOG", "ACAO = 'I' and CAMPOS starting with 'Clicou Incluir Cupom ID: '"), 1);
    EXPECT_EQ(count("LOG", "ACAO = 'U' and CAMPOS starting with 'Clicou Salvar Cupom ID: '"), 1);
}

// The seller's profile allows the sale and denies the customer registry ("Cliente"): the sale's
// customer look-up still picks the customer, but its "Clientes" button opens no registry and
// says why, as the ribbon would.
TEST_F(NFCupom, TheCustomerLookupOfASaleOpensNoRegistryTheProfileDenies)
{
    // The profile row comes first because the user row then points to it. User 7 is the one the
    // screen records as ID_USUARIO; no longer an administrator, he gets his rights from profile 5.
    db().execute("insert into PERFIL (PKIDPERFIL, NOME, DESCRICAO) values (5, 'CAIXA', "
                 "'OPERADOR DE CAIXA')");
    db().execute("update USUARIO set ADMINISTRADOR = 'N', FKIDPERFIL = 5 where PKIDUSUARIO = 7");
    // The three rows differ only in PERMISSAO, with the finer rights all "V", so the refusal can
    // come from nothing else. The two sale actions stay granted, otherwise F1 would not begin the
    // sale the look-up belongs to.
    for (const auto &[acao, permissao] : {std::pair{"ac_mov_cupom", "V"},
                                          std::pair{"ac_vendabalcao", "V"},
                                          std::pair{"ac_cliente", "F"}})
        db().execute("insert into PERFIL_PERMISSAO (PKIDPERFIL, NOME, PERMISSAO, INSERIR, EXCLUIR, "
                     "ALTERAR, CONSULTAR, IMPRIMIR) values (5, :pa0, :pa1, 'V', 'V', 'V', 'V', "
                     "'V')",
                     {QString::fromLatin1(acao), QString::fromLatin1(permissao)});
    // Switches off the check on the customer's debts, so the look-up is the only dialog expected
    // on this road.
    setting("USARANALISECLIENTECUPOM", "N");
    aCustomer({.id = 10, .nome = "MARIA SOUZA"});
    const QString recusa = "Atenção... O seu perfil de usuário não permite abrir a tela "
                           "\"Cliente\".\nSolicite a liberação ao administrador do sistema.";
    auto form = openScreen();
    bool cadastroAberto = false;
    onDialog = [&](QDialog *d) {
        // The registry is recognised either by a child widget's name or by the window's own name;
        // one match is enough to record it and turn it away.
        if (d->findChild<QWidget *>("fFormBase") || d->objectName() == "JanelaCadastroClientes") {
            cadastroAberto = true;
            return int(QDialog::Rejected);
        }
        if (auto *c = qobject_cast<TfConsultaCliente *>(d)) {
            UserInput::showWindow(c);
            UserInput::clickOn(c->btnCadClientes);
            QTest::qWait(0); // the refusal is told once the button's handler is done
            EXPECT_TRUE(c->isVisible()) << "the look-up stays for the seller";
            // The optional second click runs with the scripted handler taken out, so its warning
            // does not reach the list in which the refusal is counted once below.
            pictureOfTheDesktopWarning(c->btnCadClientes, "direitos-recusa");
            // The search goes on in the same look-up window, which shows that the refusal neither
            // closed it nor spoiled the choice of a customer.
            UserInput::type(c->edtPesquisa, "souza");
            UserInput::clickOn(c->bbLocalizar);
            UserInput::press(c->Grid, Qt::Key_Return);
            return c->result();
        }
        return -1;
    };
    press(*form, Qt::Key_F1);
    ASSERT_EQ(saleRecords().cdsCupomFiscal->state(), DataSetState::Insert);
    UserInput::clickOn(form->bbLocalizaCliente);
    EXPECT_FALSE(cadastroAberto);
    EXPECT_EQ(messages->count(recusa), 1) << messages->texts().join("|").toStdString();
    EXPECT_EQ(form->EditNomeCliente->text(), "MARIA SOUZA");
}

// Walks the header check through its refusals in turn: no customer, unknown customer 99, inactive
// customer 12, valid customer 11, then an empty budget number. Each step mends the fault before
// it, so each message belongs to one condition only.
TEST_F(NFCupom, TheHeaderIsRefusedUntilEveryFieldIsThere)
{
    aCustomer({.id = 11});
    aCustomer({.id = 12, .ativo = "N"});
    auto form = openScreen();
    press(*form, Qt::Key_F1);
    UserInput::type(form->DBEditIDCliente, "");
    // The check the save, the discount and the closing run first.
    auto refusal = [&] {
        // Clearing first makes the returned text belong to this run alone. The flag stays false
        // whether the check returns false or leaves by an exception that Handlers::run takes in,
        // so both count as a refusal; an empty string means the header passed.
        messages->clear();
        bool ok = false;
        Handlers::run([&] { ok = form->ValidarCabecalhoCupom(); });
        return ok ? QString() : messages->texts().join("|");
    };
    EXPECT_EQ(refusal(), "Atenção...\nÉ necessário informar o ID do Cliente.");
    enterCustomer(*form, 99);
    EXPECT_EQ(refusal(), "Atenção...\nCliente não localizado.");
    enterCustomer(*form, 12);
    // This is the warning given on entry, worded differently from the one the check gives. It has
    // to be read before refusal() is called, which empties the messages.
    EXPECT_TRUE(messages->contains("O Cliente esta INATIVO"));
    EXPECT_EQ(refusal(), "Atenção...\nO Cliente esta com Status = \"INATIVO\". Antes de vender atualize o cadastro.");
    enterCustomer(*form, 11);
    EXPECT_EQ(refusal(), QString());
    // The field is emptied and left so that the blank reaches the dataset; a zero would have been
    // enough to pass.
    UserInput::typeAndLeave(form->DBEditNum_Orcamento, "");
    EXPECT_EQ(refusal(), "Atenção...\nÉ necessário informar no minimo Zero para o Numero do Orçamento.");
}

// DIFAL marks a legal person of another state without IE; a foreign customer gets the
// export CFOP of the mode. Each customer entered resets both marks.
TEST_F(NFCupom, CustomerMarksFollowTheLastCustomerEntered)
{
    // The rows change one thing at a time. A legal person in RJ without IE is marked; giving an
    // IE, making it a natural person or moving it to SP each removes the mark. Mode "C" expects
    // 5.102 at home and 7.102 abroad, mode "T" 1.202 and 7.202.
    struct Case
    {
        QString modo, uf, pfPj, ie;
        // The first flag is not compared as it stands. For a foreign natural person the
        // expectation below turns it off: with "EX" and "F", true && !(true && true) gives false.
        bool difal, estrangeiro;
        QString cfop;
    } cases[] = {
        {"C", "RJ", "J", "", true, false, "5.102"},
        {"C", "RJ", "J", "12345", false, false, "5.102"},
        {"C", "RJ", "F", "", false, false, "5.102"},
        {"C", "SP", "J", "", false, false, "5.102"},
        {"C", "EX", "F", "", true, true, "7.102"},
        {"T", "EX", "F", "", true, true, "7.202"},
        {"T", "SP", "F", "", false, false, "1.202"},
    };
    // Each row gets a customer id of its own, so no case can read what an earlier one stored.
    int id = 20;
    for (const Case &c : cases) {
        aCustomer({.id = id, .uf = c.uf, .pfPj = c.pfPj, .ie = c.ie});
        auto form = openScreen(c.modo);
        press(*form, Qt::Key_F1);
        enterCustomer(*form, id);
        // "EX" differs from SP too: a foreign legal person would also be marked for DIFAL.
        EXPECT_EQ(TfNFCupom::bCalcularDifal, c.difal && !(c.uf == "EX" && c.pfPj == "F")) << id;
        // Both marks are static members and outlive the form of the previous row. The rows with
        // false that follow a row with true therefore show that entering a customer resets them.
        EXPECT_EQ(TfNFCupom::bClienteEstrangeiro, c.estrangeiro) << id;
        EXPECT_EQ(saleRecords().cdsCupomFiscal->fieldByName("ID_CFOP")->asString(), c.cfop) << id;
        // The tab is addressed by its position, so inserting a page before it in PaginaExtra would
        // make this look at another one.
        EXPECT_EQ(form->PaginaExtra->isTabVisible(5), TfNFCupom::bCalcularDifal) << id;
        // F5 gives up the new sale, which takes the shared dataset out of insert before the next
        // row opens its own screen.
        press(*form, Qt::Key_F5);
        ++id;
    }
}

TEST_F(NFCupom, TheOverdueCheckCanBeSwitchedOffAndNeedsOverdueDebt)
{
    aCustomer({.id = 10});
    aReceivable(1, 10, QDate::currentDate(), 80); // due today: not overdue
    // Three days past its date but marked as deposited, this cheque does not count as overdue.
    // Cheque 6 below has the same date without that mark and does count.
    aCheque(5, 10, QDate::currentDate().addDays(-3), 100, "CH_DEPOSITADO = 'S'");
    auto form = openScreen();
    press(*form, Qt::Key_F1);
    // The check the customer's entry runs (its road by Enter is below).
    EXPECT_TRUE(form->VerificarSituacaoCliente(1, 10));
    aCheque(6, 10, QDate::currentDate().addDays(-3), 100);
    EXPECT_FALSE(form->VerificarSituacaoCliente(1, 10));
    EXPECT_TRUE(dialogTexts.last().endsWith("(Cheque(s) Vencido)|"));

    // Changed while the screen is open, and obeyed at the next customer entered. The check before
    // has left a dialog text, so the list is emptied first.
    setting("USARANALISECLIENTECUPOM", "N");
    dialogTexts.clear();
    int analises = 0;
    onDialog = [&](QDialog *d) {
        // The comparison adds 1 for each analysis dialog and 0 for others.
        analises += qobject_cast<TfAnaliseClienteCompleta *>(d) != nullptr;
        return -1;
    };
    // Cheque 6 is still overdue, so only the setting can be keeping the check quiet.
    enterCustomer(*form, 10);
    EXPECT_TRUE(dialogTexts.isEmpty());
    EXPECT_EQ(analises, 0);
    EXPECT_EQ(form->EditNomeCliente->text(), "MARIA SOUZA") << "the entry goes on";
}

// The limit question is asked from debt + net equal to the limit, only for instalment
// conditions, never with limit 0; No or a refused password stops the closing.
TEST_F(NFCupom, TheCreditLimitAsksAtTheLimitAndWantsTheSupervisor)
{
    // Every customer here already owes 600,00. With a limit of 1000, a sale of 400 gives exactly
    // 1000 and asks, while 399,99 gives 999,99 and does not. The last two rows repeat the 400 with
    // limit 0 and with payment condition 1, and neither asks.
    struct Case
    {
        double limite, liquido;
        int forma;
        bool pergunta;
    } cases[] = {{1000, 400, 17, true}, {1000, 399.99, 17, false}, {0, 400, 17, false}, {1000, 400, 1, false}};
    int id = 30;
    for (const Case &c : cases) {
        aCustomer({.id = id, .limite = c.limite});
        // Due in ten days, the 600,00 counts as debt but not as overdue, so entering the customer
        // does not set off the analysis.
        aReceivable(id, id, QDate::currentDate().addDays(10), 600);
        auto form = openScreen();
        press(*form, Qt::Key_F1);
        enterCustomer(*form, id);
        saleRecords().cdsCupomFiscal->fieldByName("ID_FORMAPAGAMENTO")->setValue(c.forma);
        // The net value is set straight on the form, which spares the test any items; it is the
        // figure the check adds to the debt.
        form->vValorLiquido = c.liquido;
        messages->clear();
        if (c.pergunta)
            messages->answerNo();
        // Set only after the check has returned. If the check aborts by an exception,
        // Handlers::run takes it in and the flag stays false, which is how a stopped closing is
        // told from one that goes on.
        bool passou = false;
        // The check the closing runs (the closing's own roads are in the closing's tests).
        Handlers::run([&] {
            form->VerificarLimiteCliente();
            passou = true;
        });
        EXPECT_EQ(messages->contains("excedeu o limite de crédito! Limite: 1.000,00. Deseja continuar?"), c.pergunta) << id;
        EXPECT_EQ(passou, !c.pergunta) << id;
        press(*form, Qt::Key_F5);
        ++id;
    }
    // Yes and the supervisor's password let the closing go on.
    auto form = openScreen();
    press(*form, Qt::Key_F1);
    // Customer 30 comes from the first row of the table: limit 1000 and 600,00 still owed, so a
    // net of 400 reaches the limit again.
    enterCustomer(*form, 30);
    saleRecords().cdsCupomFiscal->fieldByName("ID_FORMAPAGAMENTO")->setValue(17);
    form->vValorLiquido = 400;
    // The question is answered Yes both times, so only the password decides. The refused one runs
    // first and must leave the sale as it was for the second try.
    for (bool senhaCerta : {false, true}) {
        messages->answerYes();
        onDialog = [senhaCerta](QDialog *d) {
            // No password is typed: the flag the dialog leaves behind is set directly, and it
            // alone settles the outcome.
            if (auto *s = qobject_cast<TfSenhaMaster *>(d))
                s->bOKConfirmado = senhaCerta;
            return -1;
        };
        bool passou = false;
        Handlers::run([&] {
            form->VerificarLimiteCliente();
            passou = true;
        });
        EXPECT_EQ(passou, senhaCerta);
    }
}

TEST_F(NFCupom, TheSubtotalCutsRatesAndTheDiscountDialogKeepsItsLimits)
{
    auto form = newSaleWithCustomer();
    const int id = saleId();
    anItem(id, 1, 1, 3);
    // A discount of 2,00 on 3,00 is 66,666... %. The rate is cut after two decimals, giving 66,66
    // where rounding would give 66,67, and the net is 1,00.
    saleRecords().cdsCupomFiscal->fieldByName("DESCONTO")->setValue(2);
    reloadItems(*form);
    EXPECT_DOUBLE_EQ(saleRecords().cdsCupomFiscal->fieldByName("TAXADESCONTO")->asFloat(), 66.66);
    EXPECT_DOUBLE_EQ(form->vValorLiquido, 1);

    // Starts the sale over with 100,00 of goods and no discount, so that percentages and amounts
    // in the table below are the same figures.
    db().execute("delete from CUPOMITEM");
    anItem(id, 1, 2, 50);
    saleRecords().cdsCupomFiscal->fieldByName("DESCONTO")->setValue(0);
    reloadItems(*form);
    setting("LIMITE_DESCONTO_VENDA", 10);
    // The rows run in order on one sale, each starting from what the last one left. First 10 %
    // takes 10,00 off; 10,01 % exceeds the limit of 10 and leaves the 10,00 in place; the
    // surcharge then replaces the discount. The refused 100,00 expects both columns at zero, and
    // the last row clears the 8,00 given before it.
    struct Case
    {
        int operacao;
        QString valor;
        QString recusa;
        double desconto, acrescimo;
    } cases[] = {
        {1, "10", "", 10, 0},
        {1, "10,01", "Valor do desconto maior que Limite permitido. Operação não realizada.", 10, 0},
        {3, "5", "", 0, 4.5}, // 5 % of the net 90,00 the last discount left
        {0, "100", "Desconto não pode ser superior ou igual ao valor do Sub-Total.", 0, 0},
        {2, "0", "Valor zerado ou negativo. Operação não realizada.", 0, 0},
        {0, "8", "", 8, 0},
        {5, "", "", 0, 0},
    };
    for (const Case &c : cases) {
        // With the messages emptied, the joined text is this row's alone, and an empty expected
        // text means that no message at all was shown.
        messages->clear();
        answerDiscount(c.operacao, c.valor);
        press(*form, Qt::Key_F11);
        EXPECT_EQ(messages->texts().join("|"), c.recusa) << c.valor.toStdString();
        // Read from the database and not from the form: F11 alone, without a save by F6, has to
        // have stored the new values.
        EXPECT_DOUBLE_EQ(column(id, "DESCONTO").toDouble(), c.desconto) << c.valor.toStdString();
        EXPECT_DOUBLE_EQ(column(id, "ACRESCIMO").toDouble(), c.acrescimo) << c.valor.toStdString();
    }
    // With the setting at 0 the shop's limit no longer applies, but a fixed ceiling remains: 99 %
    // goes through and 99,01 % is refused.
    setting("LIMITE_DESCONTO_VENDA", 0);
    for (const auto &[valor, aceito] : {std::pair{"99", true}, std::pair{"99,01", false}}) {
        messages->clear();
        answerDiscount(1, valor);
        press(*form, Qt::Key_F11);
        EXPECT_EQ(messages->contains("Desconto não pode ser superior a 100%."), !aceito) << valor;
    }
}

TEST_F(NFCupom, TaxesGoToTheCalculatorRowByRowAndTheBurdenIsScaled)
{
    // In these examples the two characters after the first one pick the value: "10" in "0102",
    // "60" in "060", and "02" in "102", which gives the empty one.
    EXPECT_EQ(TfNFCupom::CstIcmsDoItem("0102"), "cst10");
    EXPECT_EQ(TfNFCupom::CstIcmsDoItem("060"), "cst60");
    EXPECT_EQ(TfNFCupom::CstIcmsDoItem("102"), "cstVazio");

    auto form = newSaleWithCustomer();
    const int id = saleId();
    // Row 1 is 3 x 10,00 less 2,00 plus 1,00, so 29,00; row 2 is 170,00. Before those row
    // adjustments the sale comes to 30,00 + 170,00 = 200,00, after them to 199,00, the two totals
    // checked below.
    anItem(id, 1, 3, 10, 2, 1, "0102");
    anItem(id, 2, 1, 170, 0, 0, "102");
    // Only row 1 gets this NCM, so a value carried from one row to the other would show. It is
    // stored as bare digits and must reach the calculator with dots, as 6109.10.00.
    db().execute("update CUPOMITEM set NCM = '61091000' where ID = 1");
    reloadItems(*form);
    QList<TfNFCupom::ItemCalculo> vistos;
    // The calculator is a replaceable static hook. The wrapper keeps a copy of the rows it is
    // given and then calls the original, because the totals checked below still have to be worked
    // out.
    auto padrao = TfNFCupom::CalculadoraNotaFiscal;
    TfNFCupom::CalculadoraNotaFiscal = [&](TfNFCupom::DocumentoCalculo &doc) {
        vistos = doc.ItensNF;
        padrao(doc);
    };
    // Saving the new sale may already have left messages; only those of the next call are to be
    // counted.
    messages->clear();
    form->GravarTotaisCupom();
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_EQ(vistos[0].CodProduto, QString::number(m_product)) << "each row's own product";
    EXPECT_EQ(vistos[0].NCMSH, "6109.10.00") << "and its own NCM";
    EXPECT_EQ(vistos[0].CST_ICMS, "cst10");
    EXPECT_EQ(vistos[1].CST_ICMS, "cstVazio");
    // The warning comes once, for the row with "102", and does not stop the totals from being
    // written.
    EXPECT_EQ(messages->count("CST do item vazia para o Calculo dos Tributos."), 1);
    EXPECT_DOUBLE_EQ(column(id, "TOTALBRUTO").toDouble(), 200);
    EXPECT_DOUBLE_EQ(column(id, "TOTALLIQUIDO").toDouble(), 199);

    // 3 x 10,00 + 1,00 - 2,00 at 13,45 % gives 3,90. Rows of 29,00 and 171,00 with a sale
    // discount of 20,00: the document shares it as 2,90 and 17,10, so the rows sell for 26,10
    // and 153,90, and the state rate of 18 % gives 4,698 + 27,702 = 32,40 (36,00 on the gross).
    double nac = 0, imp = 0, est = 0, mun = 0;
    QString versao;
    // Leaves only the row of 29,00: at 13,45 % that is 3,9005, which comes out as 3,90.
    db().execute("delete from CUPOMITEM where ID = 2");
    ASSERT_TRUE(invoicingData().CalculaIBPT_Cupom(id, nac, imp, est, mun, versao));
    EXPECT_DOUBLE_EQ(nac, 3.90);
    anItem(id, 2, 1, 171, 0, 0, "0102");
    db().execute("update CUPOMITEM set VALORDESCONTO = 0, VALORACRESCIMO = 0, QUANTIDADE = 1, PRECO = 29 where ID = 1");
    reloadItems(*form);
    // Set only in the open dataset; GravarTotaisCupom then stores it together with the totals,
    // 200,00 - 20,00 = 180,00.
    saleRecords().cdsCupomFiscal->fieldByName("DESCONTO")->setValue(20);
    form->GravarTotaisCupom();
    EXPECT_DOUBLE_EQ(column(id, "TOTALLIQUIDO").toDouble(), 180);
    form->GravarDadosIBPT(id);
    EXPECT_DOUBLE_EQ(column(id, "TOTAL_IBPT_ESTADUAL").toDouble(), 32.40);

    // Without the calculator a sale with rows stops before any total is written.
    TfNFCupom::CalculadoraNotaFiscal = nullptr;
    messages->clear();
    // Called directly and not through Handlers::run, so the abort reaches the test and can be
    // checked by its type.
    EXPECT_THROW(form->GravarTotaisCupom(), AbortError);
    EXPECT_TRUE(messages->contains("Cálculo dos tributos indisponível"));
    // A sale without a row with an IBPT link: empty version and zeros.
    db().execute("delete from CUPOMITEM");
    // The variables still hold figures from the call before, such as 3,90, so the zeros show that
    // the function overwrites its outputs even when it returns false.
    EXPECT_FALSE(invoicingData().CalculaIBPT_Cupom(id, nac, imp, est, mun, versao));
    EXPECT_EQ(versao, "");
    EXPECT_EQ(nac + imp + est + mun, 0);
}

TEST_F(NFCupom, AReservedNumberIsTakenAndFreedWithTheNewSale)
{
    // With this setting the number is taken when the sale begins and not when it is issued, so a
    // row in SEQUENCIAL_NFE exists while the sale is still being typed.
    setting("INCLUIR_NF_JA_COM_NUMERO", "S");
    setting("SERIE_NFE_PRINCIPAL_EMPRESA", "1");
    auto form = openScreen();
    press(*form, Qt::Key_F1);
    EXPECT_EQ(saleRecords().cdsCupomFiscal->fieldByName("NUMERO")->asString(), "00000001");
    EXPECT_EQ(count("SEQUENCIAL_NFE", "NUM_NOTA = 1 and ID_EMPRESA = 1"), 1);
    // Giving up the sale removes the reservation, so the number does not stay taken by a sale that
    // was never saved.
    press(*form, Qt::Key_F5);
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 0);
    // Another workstation's number is never taken twice.
    db().execute("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values (41, '1', 1)");
    // The next number follows the highest one on record: 41 + 1, padded to eight digits.
    press(*form, Qt::Key_F1);
    EXPECT_EQ(saleRecords().cdsCupomFiscal->fieldByName("NUMERO")->asString(), "00000042");
}

TEST_F(NFCupom, APointOfSaleConnectionRefusesSalesAndNegatesExchanges)
{
    // This row makes the shop's connection a point-of-sale one. It is written before either screen
    // opens, and the two modes then react differently: a sale is refused, an exchange begins with
    // a negative id.
    db().execute("insert into PDV (ID, ID_EMPRESA, TIPO_CONEXAO) values (1, 1, 1)");
    auto venda = openScreen("C");
    press(*venda, Qt::Key_F1);
    EXPECT_TRUE(messages->contains("Não é permitido incluir cupom. Utilize o Modulo PDV"));
    EXPECT_FALSE(saleRecords().cdsCupomFiscal->isEditing());
    // The sale form is destroyed before the exchange opens, because both would work on the same
    // shared datasets.
    venda.reset();
    auto troca = openScreen("T");
    EXPECT_EQ(troca->windowTitle(), "TROCAS/DEVOLUÇÕES");
    press(*troca, Qt::Key_F1);
    EXPECT_LT(saleRecords().cdsCupomFiscal->fieldByName("IDCUPOM")->asInteger(), 0);
    EXPECT_EQ(saleRecords().cdsCupomFiscal->fieldByName("TIPO_OPERACAO")->asString(), "T");
    // isVisibleTo asks whether the grid itself is hidden within the form, whatever the state of
    // the window.
    EXPECT_FALSE(troca->GridTipoPagamento->isVisibleTo(troca.get()));
}

// Delete asks first; a No leaves the sale, its consignment link and its number; a Yes
// removes them together. Closed or issued sales are never deleted.
TEST_F(NFCupom, OnlyOpenSalesBeingTypedAreDeletedAndNoChangesNothing)
{
    aCustomer({});
    // Sale 1 is closed, sale 2 is open but has left the typing status, and sale 3 is open and
    // still being typed, so only the third may go.
    aSale(1, "S");
    aSale(2, "N", "A");
    aSale(3, "N", "E");
    db().execute("update CUPOMFISCAL set NUMERO = '00000007', SERIE = '1' where IDCUPOM = 3");
    db().execute("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000007', '1', 1)");
    anItem(3, 1, 1, 50);
    // Builds the consignment behind sale 3: five pieces handed out, two of them settled through
    // this sale. Deleting it has to take those two back, 2 - 2 = 0, drop the link row and empty
    // ID_CUPOM_TRANSF.
    db().execute("insert into VENDEDORCONSIGNADO (ID, ID_VENDEDOR, ID_USUARIO, ID_EMPRESA, ID_CUPOM_TRANSF) "
                 "values (1, 1, 7, 1, 3)");
    db().execute("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, QUANTIDADE, "
                 "QTD_ACERTADO, STATUS) values (1, 1, :pa0, 5, 2, 'V')",
                 {m_product});
    db().execute("insert into VENDEDORCONSIG_ITEM_CUPOM (ID_VENDEDORCONSIGNADO, ID_VENDEDORCONSIGNADO_ITEM, "
                 "ID_CUPOM, ID_CUPOM_ITEM, QUANTIDADE) values (1, 1, 3, 1, 2)");
    auto form = openScreen();
    for (const auto &[id, recusa] : {std::pair{1, "Cupom válidado, não pode ser excluido."},
                                     std::pair{2, "Cupom com status do SEFAZ difrente de \"Em Digitação\""}}) {
        // F3 acts on the current row of the list, so the row is sought before each key press.
        saleRecords().cdsCupomRel->locate("IDCUPOM", id);
        messages->clear();
        UserInput::press(form->Grid, Qt::Key_F3);
        EXPECT_TRUE(messages->contains(recusa)) << id;
    }
    saleRecords().cdsCupomRel->locate("IDCUPOM", 3);
    // The answer is queued before the key, because the question comes up while the key is being
    // handled.
    messages->answerNo();
    UserInput::press(form->Grid, Qt::Key_F3);
    EXPECT_EQ(count("CUPOMFISCAL", "IDCUPOM = 3"), 1);
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 1);
    EXPECT_EQ(count("VENDEDORCONSIG_ITEM_CUPOM"), 1);
    EXPECT_EQ(scalar("select QTD_ACERTADO from VENDEDORCONSIGNADO_ITEM").toDouble(), 2);

    // The row is sought again, so the second try does not depend on where the declined delete left
    // the list.
    saleRecords().cdsCupomRel->locate("IDCUPOM", 3);
    messages->answerYes();
    UserInput::press(form->Grid, Qt::Key_F3);
    EXPECT_EQ(count("CUPOMFISCAL", "IDCUPOM = 3"), 0);
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 0);
    EXPECT_EQ(count("VENDEDORCONSIG_ITEM_CUPOM"), 0);
    EXPECT_EQ(scalar("select QTD_ACERTADO from VENDEDORCONSIGNADO_ITEM").toDouble(), 0);
    EXPECT_TRUE(scalar("select ID_CUPOM_TRANSF from VENDEDORCONSIGNADO").isNull());
    // One entry after two tries: the declined delete left none in the log.
    EXPECT_EQ(count("LOG", "ACAO = 'D' and CAMPOS starting with 'Clicou Excluir Cupom ID: 3'"), 1);
}

TEST_F(NFCupom, TheListSearchesFiltersAndSumsTheSalesOfThePeriod)
{
    aCustomer({.nome = "JOSE SILVA"});
    aCustomer({.id = 11, .nome = "SILVANA"});
    aCustomer({.id = 12, .nome = "D'AVILA"});
    // The list opens on today's sales, so it shows 1 and 2 with 90,00 + 50,00 = 140,00, while sale
    // 3, dated yesterday, stays out.
    aSale(1, "S", "A", 100, 90);
    aSale(2, "s", "A", 50, 50);
    aSale(3, "N", "E", 30, 30, QDate::currentDate().addDays(-1));
    // Sales are seeded for the default customer; these updates give sales 2 and 3 customers of
    // their own for the name searches.
    db().execute("update CUPOMFISCAL set ID_CLIENTE = 11 where IDCUPOM = 2");
    db().execute("update CUPOMFISCAL set ID_CLIENTE = 12 where IDCUPOM = 3");
    auto form = openScreen();
    EXPECT_EQ(form->LQuantidade->text(), "2");
    EXPECT_EQ(form->LTotalValorLiquido->text(), "R$ 140,00");
    EXPECT_EQ(form->LQuantidadeNaoFechado->text(), "1") << "a lower-case s is not closed";
    screenshotIfAsked(form.get(), "nfcupom_list");

    UserInput::choose(form->cboxFiltro, 2);
    UserInput::choose(form->cboxFiltroSEFAZ, 2);
    // Moving the start back to yesterday brings sale 3 into the period, so the count of 2 is now
    // the work of the two filters.
    typeDate(form->dtpInicio, QDate::currentDate().addDays(-1));
    UserInput::clickOn(form->bbLocalizar);
    EXPECT_EQ(form->LQuantidade->text(), "2") << "Cupom Fechado with Autorizada: both closed ones";

    // A start after the end is refused before any search runs, and the list keeps the two rows it
    // had.
    typeDate(form->dtpInicio, QDate::currentDate().addDays(1));
    messages->clear();
    UserInput::clickOn(form->bbLocalizar);
    EXPECT_TRUE(messages->contains("A data inicial deve ser menor ou igual a data final."));
    EXPECT_EQ(form->LQuantidade->text(), "2");

    UserInput::choose(form->cboxFiltro, 0);
    UserInput::choose(form->cboxFiltroSEFAZ, 0);
    UserInput::press(form->rgTipoPesquisa->button(1), Qt::Key_Space);
    UserInput::choose(form->cbxCampos, QStringLiteral("Nome do Cliente - \"Fantasia\""));
    // Lower-case text finds upper-case names. Type 1 matches both JOSE SILVA and SILVANA, type 2
    // only one of them. The apostrophe in D'AVILA must reach the query as part of the value and
    // not end a string.
    for (const auto &[tipo, texto, quantos] :
         {std::tuple{1, "silva", 2}, std::tuple{2, "SILVA", 1}, std::tuple{0, "d'avila", 1}}) {
        UserInput::choose(form->cboxTipoConsulta, tipo);
        UserInput::type(form->edtPesquisa, texto);
        UserInput::clickOn(form->bbLocalizar);
        EXPECT_EQ(form->LQuantidade->text(), QString::number(quantos)) << texto;
    }
    // With the box ticked, the same search that has just found one sale finds none.
    UserInput::press(form->cbCancelado, Qt::Key_Space);
    ASSERT_TRUE(form->cbCancelado->isChecked());
    UserInput::clickOn(form->bbLocalizar);
    EXPECT_EQ(form->LQuantidade->text(), "0");

    // No sale has this id, so the filter must answer with a message.
    UserInput::type(form->edtFiltroID, "999");
    messages->clear();
    UserInput::clickOn(form->sbFiltraID);
    EXPECT_TRUE(messages->contains("Nenhum registro encontrado para o Filtro !"));
}

TEST_F(NFCupom, FunctionKeysOfTheSaleActOnlyWhileEditing)
{
    aCustomer({});
    auto form = openScreen();
    int dialogos = 0;
    onDialog = [&](QDialog *) {
        ++dialogos;
        return -1;
    };
    // Without a sale in edit the discount key is ignored in silence, with neither a dialog nor a
    // message.
    press(*form, Qt::Key_F11);
    EXPECT_EQ(dialogos, 0);
    EXPECT_TRUE(messages->texts().isEmpty());
    // Editing a closed sale is refused.
    aSale(5, "S");
    // Sale 5 was inserted after the screen had opened, so the list is searched again before the
    // row can be located.
    UserInput::clickOn(form->bbLocalizar);
    saleRecords().cdsCupomRel->locate("IDCUPOM", 5);
    UserInput::press(form->Grid, Qt::Key_F2);
    EXPECT_TRUE(messages->contains("Cupom válidado, não pode ser alterado."));
    EXPECT_FALSE(saleRecords().cdsCupomFiscal->isEditing());
}

} // namespace

namespace {

// The sale is stored with totals of 130 and 120, yet the viewer must show 123,00 and 113,00: it
// works its sums out from the rows. Row 1 is 2 x 50,00 less 10 %, so 90,00, row 2 is 30,00 plus 10
// %, so 33,00, and the sale's own discount of 10,00 comes off their sum.
TEST_F(NFCupom, TheItemViewerSumsTheLinesByTheirRates)
{
    aCustomer({});
    aSale(1, "S", "A", 130, 120);
    db().execute("update CUPOMFISCAL set DESCONTO = 10, TAXADESCONTO = 7.69, TROCO = 5 where IDCUPOM = 1");
    anItem(1, 1, 2, 50);
    anItem(1, 2, 1, 30);
    db().execute("update CUPOMITEM set TAXADESCONTO = 10 where ID = 1");
    db().execute("update CUPOMITEM set TAXAACRESCIMO = 10 where ID = 2");
    TfVisualizaItensCupom v;
    // The id has to be set before the window is shown, since showing it is what loads the sale.
    v.pID_Cupom = 1;
    v.show();
    EXPECT_EQ(v.LSomaPecas->text(), "  Total quantidade peças : 3,0");
    EXPECT_EQ(v.lblSubTotal->text(), "R$ 123,00"); // 2 x 45,00 + 33,00
    EXPECT_EQ(v.lblValorTotal->text(), "R$ 113,00");
    EXPECT_EQ(v.lblDescAcrescDescricao->text(), "Desconto : 7,69%");
    EXPECT_EQ(v.lblTroco->text(), "R$ 5,00");

    // Hidden first because a window already on screen is not shown anew, and the load would not
    // run. Sale 2 does not exist, so zeros and an empty payment list prove that nothing of sale 1
    // stays behind.
    v.hide();
    v.pID_Cupom = 2;
    v.show();
    EXPECT_EQ(v.lblSubTotal->text(), "R$ 0,00");
    EXPECT_EQ(v.LSomaPecas->text(), "  Total quantidade peças : 0,0");
    EXPECT_TRUE(saleRecords().cdsCupomPagamento->isEmpty());
}

} // namespace

namespace {

// Editing and saving a sale keeps what the user did not touch, and the edit is an update.
TEST_F(NFCupom, EditingASaleKeepsItsFreightModeAndIsAuditedAsAnUpdate)
{
    aCustomer({});
    aSale(4);
    // Zero differs from the 9 a new sale gets, so a save that filled in the defaults again would
    // be noticed.
    db().execute("update CUPOMFISCAL set TIPO_FRETE = 0 where IDCUPOM = 4");
    auto form = openScreen();
    ASSERT_TRUE(saleRecords().cdsCupomRel->locate("IDCUPOM", 4));
    UserInput::press(form->Grid, Qt::Key_F2);
    ASSERT_TRUE(saleRecords().cdsCupomFiscal->isEditing());
    EXPECT_EQ(form->EditNomeCliente->text(), "MARIA SOUZA");
    press(*form, Qt::Key_F6);
    EXPECT_FALSE(saleRecords().cdsCupomFiscal->isEditing()) << messages->texts().join("\n").toStdString();
    EXPECT_EQ(column(4, "TIPO_FRETE").toInt(), 0);
    // The entry names an alteration of sale 4, so the edit is not logged as a new sale.
    EXPECT_EQ(count("LOG", "ACAO = 'U' and CAMPOS starting with 'Clicou Alterar Cupom ID: 4'"), 1);
}

} // namespace

namespace {

// A referenced document is picked in the issued-sale lookup, added once (the key refuses a
// second), listed on the taxes page and removed after a Yes.
TEST_F(NFCupom, ReferencedDocumentsAreAddedFromTheLookupAndRemoved)
{
    aCustomer({});
    aSale(1, "S", "A");
    aSale(2);
    // The number is what the look-up searches for below; sale 2 is the one that will refer to this
    // one.
    db().execute("update CUPOMFISCAL set NUMERO = '00000031', CHAVE_ACESSO = '3524' where IDCUPOM = 1");
    auto form = openScreen();
    // Sale 2 opened from the list, on its taxes tab.
    ASSERT_TRUE(saleRecords().cdsCupomRel->locate("IDCUPOM", 2));
    UserInput::press(form->Grid, Qt::Key_F4);
    UserInput::clickTab(form->PaginaExtra, form->tbsTributacao);
    onDialog = [](QDialog *d) {
        if (auto *c = qobject_cast<TfConsCupomFiscal *>(d)) {
            c->show();
            // The look-up opens on the access key, so the field must be switched to the number
            // before the search text is typed.
            EXPECT_EQ(c->cbxCampos->currentText(), "Chave de Acesso");
            UserInput::choose(c->cbxCampos, QStringLiteral("Número"));
            UserInput::choose(c->cboxTipoConsulta, 0);
            UserInput::type(c->edtPesquisa, "00000031");
            UserInput::clickOn(c->bbLocalizar);
            UserInput::press(c->Grid, Qt::Key_Return);
            return c->result();
        }
        return -1;
    };
    UserInput::clickOn(form->BitBtn1);
    EXPECT_EQ(count("CUPOMFISCAL_REFERENCIADO", "ID_CUPOM = 2 and ID_CUPOM_REF = 1 and ID_EMPRESA = 1"), 1);
    // Away from the tab and back, as the user looks at it again.
    UserInput::clickTab(form->PaginaExtra, form->tshCadastroExtra);
    UserInput::clickTab(form->PaginaExtra, form->tbsTributacao);
    EXPECT_EQ(invoicingData().cdsConsCupomFiscal_Ref->recordCount(), 1);
    EXPECT_FALSE(form->btnVisualizarCCe->isEnabled());

    messages->clear();
    // The same callback is still in place and picks sale 1 again, so the second insert meets the
    // same key; the error is told and the single row stays.
    UserInput::clickOn(form->BitBtn1);
    EXPECT_TRUE(messages->contains("Ocorreu um erro ao gravar registro")) << "the key refuses a second one";
    EXPECT_EQ(count("CUPOMFISCAL_REFERENCIADO"), 1);

    messages->answerNo();
    UserInput::clickOn(form->BitBtn2);
    EXPECT_EQ(count("CUPOMFISCAL_REFERENCIADO"), 1);
    messages->answerYes();
    UserInput::clickOn(form->BitBtn2);
    EXPECT_EQ(count("CUPOMFISCAL_REFERENCIADO"), 0);
    EXPECT_TRUE(messages->contains("Cupom fiscal excluido com sucesso!"));
    messages->clear();
    // With no row left the button tells so at once, and no answer needs to be queued for it.
    UserInput::clickOn(form->BitBtn2);
    EXPECT_TRUE(messages->contains("Nenhum registro a ser excluído!"));
}

} // namespace

namespace {

TEST_F(NFCupom, NavigationRefreshesTheActiveTabForTheListRow)
{
    aCustomer({});
    aSale(1, "S", "A");
    aSale(2, "S", "A");
    // Sale 2 has no instalment of its own, so the count on the history tab changes from 1 to 0
    // when the list moves from sale 1 to sale 2.
    aReceivable(1, 10, QDate::currentDate().addDays(30), 60); // of sale 1 (NUM_NOTA 1)
    auto form = openScreen();
    // The navigation buttons are the list page's: the tab to refresh is the one the record
    // page was left on (F4 opens a sale and goes back to the list).
    auto deixarNaAba = [&](QWidget *aba) {
        UserInput::press(form->Grid, Qt::Key_F4);
        ASSERT_EQ(form->Paginas->currentWidget(), form->pagCadastro);
        UserInput::clickTab(form->PaginaExtra, aba);
        press(*form, Qt::Key_F4);
        ASSERT_EQ(form->Paginas->currentWidget(), form->pagConsulta);
        // The toolbar lays the navigation buttons out again before the user clicks them.
        QCoreApplication::processEvents();
    };
    deixarNaAba(form->tshHistorio);
    UserInput::clickOn(form->tbtnPrimeiro);
    EXPECT_EQ(receivablesData().cdsLancamento_A_Receber->recordCount(), 1);
    // A click on the check column marks the instalment in memory, a second one clears it.
    UserInput::press(form->Grid, Qt::Key_F4);
    UserInput::clickTab(form->PaginaExtra, form->tshHistorio);
    // The column is sought by its field name, so the test survives a change in the order of the
    // grid's columns.
    const QModelIndex marca = form->GridReceber->model()->index(
        0, form->GridReceber->dataModel()->columnOf("xCheck"));
    // The cell has to be scrolled into view first, because the click is aimed at its rectangle
    // inside the viewport, the widget that receives an item view's mouse events.
    form->GridReceber->scrollTo(marca);
    QTest::mouseClick(form->GridReceber->viewport(), Qt::LeftButton, {},
                      form->GridReceber->visualRect(marca).center());
    EXPECT_EQ(receivablesData().cdsLancamento_A_Receber->fieldByName("xCheck")->asString(), "S");
    QTest::mouseClick(form->GridReceber->viewport(), Qt::LeftButton, {},
                      form->GridReceber->visualRect(marca).center());
    EXPECT_EQ(receivablesData().cdsLancamento_A_Receber->fieldByName("xCheck")->asString(), "N");
    press(*form, Qt::Key_F4);
    QCoreApplication::processEvents();
    UserInput::clickOn(form->tbtnProximo);
    EXPECT_EQ(receivablesData().cdsLancamento_A_Receber->recordCount(), 0);
    // Left on this tab, the same buttons refresh the sale's header and the customer's name in
    // place of the instalments.
    deixarNaAba(form->tshCadastroExtra);
    UserInput::clickOn(form->tbtnPrimeiro);
    EXPECT_EQ(saleRecords().cdsCupomFiscal->fieldByName("IDCUPOM")->asInteger(), 1);
    UserInput::clickOn(form->tbtnUltimo);
    EXPECT_EQ(saleRecords().cdsCupomFiscal->fieldByName("IDCUPOM")->asInteger(), 2);
    EXPECT_EQ(form->EditNomeCliente->text(), "MARIA SOUZA");
}

} // namespace

// The exchange screen of a shop that named no return CFOP: the clerk begins an exchange and meets
// the notice (the desktop's own box, answered with Enter), types the customer and Enter, and
// goes on typing. The notice is told once for the exchange: the customer typed stays, with the
// CFOP of a return, and no second notice takes the keys typed after it.
TEST_F(NFCupom, TheExchangeKeepsTheTypedCustomerBehindItsCfopNotice)
{
    aCustomer({});
    // A null value stands for a shop that named no return CFOP, the condition that brings up the
    // notice.
    setting("CFOPDEVOLUCAO", QVariant());
    auto troca = openScreen("T");
    Messages::Handler *scripted = Messages::setHandler(nullptr);
    QStringList avisos;
    // A QPointer becomes null when its box is destroyed, so a later box that happens to get the
    // same address is not mistaken for the one already answered.
    QPointer<QMessageBox> respondida;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The box answered last may still be visible at the next tick; the comparison keeps it
        // from being recorded and answered twice.
        if (!box || !box->isVisible() || box == respondida)
            return;
        respondida = box;
        // The text is taken before Enter is sent, since that key closes the box.
        avisos << box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    // Running before F1, because the notice may hold the key press inside its own event loop until
    // it is answered.
    poll.start(20);
    UserInput::pressOnScreen(troca.get(), Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !avisos.isEmpty(); }, 5000));
    UserInput::scan(troca->DBEditIDCliente, QStringLiteral("10"));
    // The poll stays alive for some five more ticks after the customer is entered, long enough to
    // record a second notice if one came up.
    QTest::qWait(100);
    poll.stop();
    Messages::setHandler(scripted);
    // The whole list is compared, so a second notice would fail the test just as a wrong text
    // would.
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Aviso...\nInformar a CFOP de Devolução na aba "
                                                 "Configurações Gerais do Sistema Korva.")});
    ClientDataSet *cab = saleRecords().cdsCupomFiscal;
    EXPECT_EQ(cab->fieldByName("ID_CLIENTE")->asInteger(), 10);
    EXPECT_EQ(troca->DBEditIDCliente->text(), "10");
    EXPECT_EQ(troca->EditNomeCliente->text(), "MARIA SOUZA");
    // With no CFOP configured, the exchange still ends with the return code 1.202; the value is
    // trimmed because the column may be padded.
    EXPECT_EQ(cab->fieldByName("ID_CFOP")->asString().trimmed(), "1.202");
    // The exchange is still being typed: answering the notice has neither saved it nor given it
    // up.
    EXPECT_EQ(cab->state(), DataSetState::Insert);
}
