/*
 * Drives the pages of the customer registry one by one, as stand-alone windows over a test
 * database. A test inserts rows by SQL, tells a page which customer to show, then clicks and types
 * as a user would and reads the outcome from labels, shared data sets and tables. The pages do not
 * own their lists: sales and exchanges use the same data set, so the page loaded last decides what
 * both show. Dialogs pass through the onDialog callback, which fills them in and supplies their
 * result, while messages are collected for checking. Rows have to be inserted before the page
 * loads or queries again, or it will not list them.
 */
#include "finance/banking/cheques/ChequesData.h"
#include "forms/ScreenInput.h"
#include "sales/SalesData.h"
#include "support/CrmModules.h"
#include "support/SalesFixture.h"

#include "core/SenhaMaster.h"
#include "customers/CustomersData.h"
#include "sales/serviceorders/VisualizaItensOS.h"
#include "customers/crm/CadAcompanhamentoCliente.h"
#include "customers/crm/CadAcompanhamentoFornecedor.h"
#include "customers/crm/CadClienteFilhos.h"
#include "customers/crm/Cad_CRM_Canal_Contato.h"
#include "customers/crm/DMCRM_Client.h"
#include "customers/registry/tabs/ClienteAbas.h"
#include "finance/customertabs/AbaHistoricoCheques.h"
#include "sales/customertabs/AbasVendasCliente.h"
#include "verticals/clinic/AbasClinicaCliente.h"
#include "data/DMServer.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/RadioGroup.h"
#include "sales/VisualizaItensCupom.h"
#include "support/Screenshots.h"
#include "data/ClientSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

namespace {

// The customer registry's tabs, each driven on its own for customer 10 of company 1.
class ClienteAbas : public SalesTest
{
protected:
    void SetUp() override
    {
        // The base comes first, because the lines below already use the database and the helpers
        // it offers.
        SalesTest::SetUp();
        crm = std::make_unique<CrmModules>();
        aCustomer({});
        // "Update or insert" copes with payment types that exist already. The two NFC-e references
        // take the lowest key present in their tables, so no fixed key is assumed there.
        for (auto [id, nome] : {std::pair{1, "DINHEIRO"}, std::pair{2, "CARTAO"}})
            db().execute("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, ID_NFCE_PAGTO, "
                         "ID_NFCE_BANDEIRACARTAO) values (:pa0, :pa1, 'S', :pa2, :pa3)",
                         {id, QString::fromLatin1(nome), scalar("select min(ID) from NFCE_FORMAPAGTO"),
                          scalar("select min(ID) from NFCE_BANDEIRACARTAO")});
        // The channel keys are fixed because tests compare them literally, as in "ID_CANAL=902".
        db().execute("update or insert into CRM_CANAL_CONTATO (ID, DESCRICAO) values (901, 'TELEFONE')");
        db().execute("update or insert into CRM_CANAL_CONTATO (ID, DESCRICAO) values (902, 'VISITA')");
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the CRM modules go before the base undoes its
        // own part.
        crm.reset();
        SalesTest::TearDown();
    }

    // The company is always 1. A payment in another company needs its own insert, as in the
    // summary report test.
    void aPayment(int id, int sale, int tipo, double valor)
    {
        db().execute("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) "
                     "values (:pa0, :pa1, 1, :pa2, :pa3)",
                     {id, sale, tipo, valor});
    }
    // The order is dated today, so it falls in the period the page starts with. The totals are
    // stored as given and not worked out from the items, so a test has to keep the two in step
    // itself. The SQL takes validado after the two totals, unlike the parameter list.
    void aServiceOrder(int id, int cliente, const QString &validado, double bruto, double liquido,
                       double desconto = 0, double acrescimo = 0)
    {
        db().execute("insert into ORDEMSERVICO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, "
                     "ID_VENDEDOR, ID_CFOP, ID_USUARIO, DATA, HORA, TOTALBRUTO, TOTALLIQUIDO, "
                     "VALIDADO, DESCONTO, ACRESCIMO) values (:pa0, 1, :pa1, 1, 1, '5.102', 7, "
                     "current_date, '10:00:00', :pa2, :pa3, :pa4, :pa5, :pa6)",
                     {id, cliente, bruto, liquido, validado, desconto, acrescimo});
    }
    // Both rates apply to quantity times price and are not compounded: 2 x 10,00 with 10 % added
    // is 20 x 1.10 = 22,00, and 1 x 5,00 less 20 % is 4,00.
    void anOrderItem(int os, int line, double quantidade, double preco, double descontoPct,
                     double acrescimoPct)
    {
        db().execute("insert into ORDEMSERVICOITEM (ID, IDOS, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, "
                     "PRECO, TAXADESCONTO, TAXAACRESCIMO, VALORDESCONTO, VALORACRESCIMO, VALORTOTAL) "
                     "values (:pa0, :pa1, 1, :pa2, :pa3, :pa4, :pa5, :pa6, :pa7, :pa8, :pa9)",
                     {line, os, m_product, quantidade, preco, descontoPct, acrescimoPct,
                      quantidade * preco * descontoPct / 100, quantidade * preco * acrescimoPct / 100,
                      quantidade * preco * (1 + (acrescimoPct - descontoPct) / 100)});
    }
    // Customer 10, user 7, contact ANA, type 'R' and the text "conversa" are fixed; tests vary the
    // date, the reasons and the channel.
    void aFollowUp(int id, const QDate &data, const QString &motivo, const QString &tipo, int canal)
    {
        db().execute("insert into CLIENTE_ACOMPANHAR (ID, ID_CLIENTE, ID_EMPRESA, ID_USUARIO, ID_CANAL, "
                     "CONTATO, DATA, HORA, MOTIVO, MOTIVO_TIPO, TIPO_CONTATO, CONVERSA) values (:pa0, "
                     "10, 1, 7, :pa1, 'ANA', :pa2, '09:00:00', :pa3, :pa4, 'R', 'conversa')",
                     {id, canal, data, motivo, tipo});
    }
    // The texts of every page of the report the last preview showed.
    QStringList previewTexts() const { return m_previewTexts; }
    // Captures previews and supervisor passwords (answered with senhaCerta).
    void watchDialogs(bool senhaCerta = true)
    {
        // Each call replaces the callback set before, including one a test wrote itself. The flag
        // is captured by value because the callback runs long after this method has returned.
        // Dialogs it does not know get -1, the same answer the tests' own callbacks give.
        onDialog = [this, senhaCerta](QDialog *d) {
            if (auto *p = qobject_cast<ReportPreview *>(d)) {
                // Cleared for each preview, so a test never finds texts of an earlier report.
                m_previewTexts.clear();
                const QString pasta = qEnvironmentVariable("BRENTA_SCREENSHOTS");
                // A picture of the first page is saved only when the environment variable names a
                // folder; the counter keeps several reports of one test apart.
                if (!pasta.isEmpty())
                    p->document().pageImage(0).save(
                        QDir(pasta).filePath(QStringLiteral("relatorio_%1.png").arg(++m_relatorios)));
                // The pages are drawn for the text runs that drawPage hands back. The picture
                // itself is thrown away, so its small size does not matter.
                QImage scratch(10, 10, QImage::Format_RGB32);
                QPainter painter(&scratch);
                for (int i = 0; i < p->document().pageCount(); ++i) {
                    std::vector<Report::TextRun> runs;
                    p->document().drawPage(painter, i, 1.0, &runs);
                    for (const Report::TextRun &r : runs)
                        m_previewTexts << r.text;
                }
                return int(QDialog::Accepted);
            }
            if (auto *s = qobject_cast<TfSenhaMaster *>(d)) {
                // The flag and the dialog result are set to agree, so a caller gets the same
                // answer whichever of the two it reads.
                s->bOKConfirmado = senhaCerta;
                return int(senhaCerta ? QDialog::Accepted : QDialog::Rejected);
            }
            return -1;
        };
    }
    static QString text(QWidget *page, const char *label)
    {
        auto *l = page->findChild<QLabel *>(QString::fromLatin1(label));
        // A missing label gives a telling text instead of a null pointer, so the comparison fails
        // with the label's name in it.
        return l ? l->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(label));
    }
    QStringList m_previewTexts;
    std::unique_ptr<CrmModules> crm;
    int m_relatorios = 0;
};

// Picks an entry of a list as the user does.
void escolher(QComboBox *combo, const QString &texto)
{
    const int i = combo->findText(texto);
    // A fatal assertion leaves only this helper: the entry is not chosen, the failure is recorded,
    // and the calling test carries on.
    ASSERT_GE(i, 0) << texto.toStdString();
    UserInput::choose(combo, i);
}

// Types a text as the user does.
void digitar(QLineEdit *edit, const QString &texto)
{
    UserInput::type(edit, texto);
}

// The first three texts are count, gross and net of the whole list; the last three repeat them for
// the sales not yet closed. The suffix picks the labels of another page, such as "Trocas" or "OS",
// and a label that is not found gives "?".
QStringList totals(QWidget *page, const QString &suffix = {})
{
    QStringList out;
    for (const char *base : {"LQuantidade", "LTotalValorBruto", "LTotalValorLiquido",
                             "LQuantidadeNaoFechados", "LTotalValorBrutoNaoFechados",
                             "LTotalValorLiquidoNaoFechados"}) {
        auto *l = page->findChild<QLabel *>(QString::fromLatin1(base) + suffix);
        out << (l ? l->text() : QStringLiteral("?"));
    }
    return out;
}

TEST_F(ClienteAbas, SalesAndExchangesShareTheListAndItsSixTotals)
{
    aSale(1, "S", "E", 100, 90);
    aSale(2, "S", "E", 50, 50);
    // The open sale counts in both groups: 100 + 50 + 40 = 190,00 gross and 90 + 50 + 35,50 =
    // 175,50 net overall, of which 40,00 and 35,50 are not closed.
    aSale(3, "N", "E", 40, 35.5);
    aSale(4, "S", "E", 30, 30);
    // Sale 4 becomes an exchange, so it has to be missing from the sales list and be the one row
    // of the exchanges list.
    db().execute("update CUPOMFISCAL set TIPO_OPERACAO = 'T' where IDCUPOM = 4");
    aCustomer({.id = 11, .nome = "OUTRO CLIENTE"});
    aSale(5, "N", "E", 999, 999);
    // Moved to customer 11 after it was made; its 999,00 would stand out in the totals if the
    // customer filter failed.
    db().execute("update CUPOMFISCAL set ID_CLIENTE = 11 where IDCUPOM = 5");

    AbaHistoricoVendas vendas;
    vendas.resize(kPageArea);
    vendas.show();
    AbaHistoricoTrocas trocas;
    trocas.resize(kPageArea);
    trocas.show();
    // Only the sales page is loaded here. The exchanges page was never given a customer and still
    // shows totals, because both pages follow the same data set.
    vendas.mostrarCliente(10);
    EXPECT_EQ(text(&vendas, "lblCliente"), "Cliente : 10 - MARIA SOUZA");
    EXPECT_EQ(salesData().cdsCupomRel->recordCount(), 3);
    EXPECT_EQ(totals(&vendas), QStringList({"3", "R$ 190,00", "R$ 175,50", "1", "R$ 40,00", "R$ 35,50"}));
    EXPECT_EQ(totals(&trocas, "Trocas"), totals(&vendas)) << "the exchanges page shows the same totals";

    trocas.mostrarCliente(10);
    EXPECT_EQ(totals(&vendas), QStringList({"1", "R$ 30,00", "R$ 30,00", "0", "R$ 0,00", "R$ 0,00"}))
        << "after the exchanges loaded, the sales page shows them too";
    EXPECT_EQ(vendas.JvDBUltimGridVendas->model()->rowCount(), 1);

    // A period whose end lies before its start lists nothing.
    typeDate(vendas.dtpInicio, QDate::currentDate());
    typeDate(vendas.dtpFinal, QDate::currentDate().addDays(-1));
    UserInput::clickOn(vendas.sbConsultarConsignado);
    EXPECT_EQ(totals(&vendas), QStringList({"0", "R$ 0,00", "R$ 0,00", "0", "R$ 0,00", "R$ 0,00"}));

    // Without a customer nothing is loaded.
    vendas.mostrarCliente(0);
    EXPECT_EQ(salesData().cdsCupomRel->recordCount(), 0);
}

TEST_F(ClienteAbas, ADoubleClickOpensTheItemsOfTheSaleOrServiceOrderUnderTheCursor)
{
    aSale(1, "S");
    aSale(2, "S");
    aServiceOrder(31, 10, "S", 10, 10);
    QStringList abertos;
    // Each viewer is recognised by its type and noted with the key it was given. Returning
    // Rejected ends it at once, so the test does not wait on a modal window.
    onDialog = [&](QDialog *d) {
        if (auto *v = qobject_cast<TfVisualizaItensCupom *>(d))
            abertos << QStringLiteral("cupom %1").arg(v->pID_Cupom);
        if (auto *v = qobject_cast<TfVisualizaItensOS *>(d))
            abertos << QStringLiteral("os %1").arg(v->pID_OS);
        return int(QDialog::Rejected);
    };
    AbaHistoricoVendas vendas;
    vendas.resize(kPageArea);
    vendas.show();
    AbaHistoricoOS os;
    os.resize(kPageArea);
    os.show();
    vendas.mostrarCliente(10);
    // This moves the cursor of the shared data set to sale 2. The grid has to open that record and
    // not the first one, hence "cupom 2" below.
    salesData().cdsCupomRel->last();
    UserInput::press(vendas.JvDBUltimGridVendas, Qt::Key_Return);
    os.mostrarCliente(10);
    UserInput::press(os.JvDBUltimGrid7, Qt::Key_Return);
    EXPECT_EQ(abertos, QStringList({"cupom 2", "os 31"}));

    // An empty list opens nothing on a double-click.
    abertos.clear();
    // Customer 99 has no sales, so the list is empty and there is no key to open a viewer with.
    vendas.mostrarCliente(99);
    UserInput::press(vendas.JvDBUltimGridVendas, Qt::Key_Return);
    EXPECT_TRUE(abertos.isEmpty());
}

TEST_F(ClienteAbas, TheServiceOrderViewerTotalsItsItemsWithTheirOwnRates)
{
    // The header's gross of 25 differs on purpose from the items' sum, so the 26,00 expected as
    // subtotal can only come from the items: 22,00 + 4,00.
    aServiceOrder(40, 10, "S", 25, 26);
    anOrderItem(40, 1, 2, 10.00, 0, 10);  // 2 x 10,00 plus 10 %
    anOrderItem(40, 2, 1, 5.00, 20, 0);   // 1 x 5,00 less 20 %
    db().execute("insert into OSPAGAMENTO (ID, IDOS, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) "
                 "values (1, 40, 1, 1, 26)");
    aServiceOrder(41, 10, "S", 0, 0, 0, 0);

    TfVisualizaItensOS viewer;
    EXPECT_EQ(viewer.windowTitle(), "Itens da Ordem de Serviço");
    // The key has to be set before the window shows, since showing is what loads the order.
    viewer.pID_OS = 40;
    viewer.show();
    screenshotIfAsked(&viewer, "visualiza_itens_os");
    // The pieces are the sum of the quantities, 2 + 1, not the number of lines.
    EXPECT_EQ(viewer.LSomaPecas->text(), "  Total quantidade peças : 3,0");
    EXPECT_EQ(viewer.lblSubTotal->text(), "R$ 26,00");
    EXPECT_EQ(viewer.lblValorTotal->text(), "R$ 26,00");
    EXPECT_TRUE(viewer.lblDescAcrescDescricao->text().isEmpty());
    EXPECT_EQ(salesData().cdsOSPagamento->recordCount(), 1);

    // The order's own discount comes off the total, shown with its rate.
    db().execute("update ORDEMSERVICO set DESCONTO = 2.60, TAXADESCONTO = 10 where ID = 40");
    viewer.hide(); // opened again
    viewer.show();
    // 26,00 less the order's 2,60 is 23,40; the rate in the caption is the stored 10 %. The change
    // made by SQL shows up because the viewer was hidden and shown again.
    EXPECT_EQ(viewer.lblValorTotal->text(), "R$ 23,40");
    EXPECT_EQ(viewer.lblDescAcrescDescricao->text(), "Desconto : 10,00%");
    EXPECT_EQ(viewer.lblDescontoAcrescimo->text(), "R$ 2,60");

    // Enter moves on; Escape closes.
    viewer.show();
    QTest::keyClick(viewer.GridPagamentos, Qt::Key_Return);
    EXPECT_TRUE(viewer.isVisible());
    QTest::keyClick(&viewer, Qt::Key_Escape);
    EXPECT_FALSE(viewer.isVisible());

    // Order 41 has no items. The viewer last showed order 40 with a payment, so the empty payments
    // list proves that the old one was cleared.
    viewer.pID_OS = 41;
    viewer.show();
    EXPECT_EQ(viewer.LSomaPecas->text(), "  Total quantidade peças : 0,0");
    EXPECT_EQ(viewer.lblSubTotal->text(), "R$ 0,00");
    EXPECT_EQ(salesData().cdsOSPagamento->recordCount(), 0) << "no items: no payments";
}

TEST_F(ClienteAbas, TheSummaryReportsListThePaymentsOfThisCustomerOnly)
{
    watchDialogs();
    AbaHistoricoVendas vendas;
    vendas.resize(kPageArea);
    vendas.show();
    vendas.mostrarCliente(10);
    // With no sales the button gives a message and no preview.
    UserInput::clickOn(vendas.sbVendasCliente);
    EXPECT_TRUE(messages->contains("Atenção... Nenhum registro a ser visualizado."));

    // One sale of 80 paid in two ways, 50 in cash and 30 by card, so the report must split it by
    // payment type.
    aSale(1, "S", "E", 80, 80);
    aPayment(1, 1, 1, 50);
    aPayment(2, 1, 2, 30);
    // The same code in the other company is another customer.
    db().execute("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, UF) "
                 "values (2, 'FILIAL', 'FILIAL LTDA', 3550308, 'SP')");
    db().execute("insert into VENDEDOR (ID, ID_EMPRESA, NOME, ATIVO, ID_MUNICIPIO) values (1, 2, 'V', 'S', 3550308)");
    // The sale is made in company 1 and then moved. Company 2, its seller and its own customer 10
    // are put in place before the update, so the moved sale finds its partners there.
    aSale(2, "S", "E", 700, 700);
    ensureCustomer(10, 2);
    db().execute("update CUPOMFISCAL set ID_EMPRESA = 2 where IDCUPOM = 2");
    db().execute("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) "
                 "values (3, 2, 2, 1, 700)");
    // The list was loaded while there were no sales; it has to be queried again before the report
    // can find any.
    UserInput::clickOn(vendas.sbConsultarConsignado);
    UserInput::clickOn(vendas.sbVendasCliente);
    const QStringList t = previewTexts();
    EXPECT_TRUE(t.contains("Período Geral - Cliente :10-MARIA SOUZA")) << t.join('|').toStdString();
    EXPECT_TRUE(t.contains("     Tipo de Pagamento \nCARTAO.............................\n"
                           "DINHEIRO..........................."))
        << t.join('|').toStdString();
    // Names and amounts are two separate text blocks that belong together line by line: CARTAO
    // with 30,00 and DINHEIRO with 50,00. Sorting one without the other would print wrong pairs.
    EXPECT_TRUE(t.contains("   Valor \nR$ 30,00  \nR$ 50,00  "));
    EXPECT_FALSE(t.join('|').contains("700,00"));

    // Service orders: today's of this customer, per payment form.
    AbaHistoricoOS os;
    os.resize(kPageArea);
    os.show();
    os.mostrarCliente(10);
    UserInput::clickOn(os.spRelOSPeriodo);
    EXPECT_TRUE(messages->contains("Atenção...\nNenhum registro a ser visualizado."));
    aServiceOrder(50, 10, "S", 20, 20);
    anOrderItem(50, 1, 2, 10, 0, 0);
    aCustomer({.id = 11, .nome = "OUTRO"});
    // This order of another customer, dated the same day, must not reach the report; its 300,00 is
    // looked for at the end.
    aServiceOrder(51, 11, "S", 300, 300);
    anOrderItem(51, 1, 3, 100, 0, 0);
    os.mostrarCliente(10);
    EXPECT_EQ(totals(&os, "OS"), QStringList({"1", "R$ 20,00", "R$ 20,00", "0", "R$ 0,00", "R$ 0,00"}));
    UserInput::clickOn(os.spRelOSPeriodo);
    const QString hoje = QDate::currentDate().toString("dd/MM/yyyy");
    const QStringList o = previewTexts();
    EXPECT_TRUE(o.contains("Período da OS : " + hoje + " à " + hoje)) << o.join('|').toStdString();
    // No payment row is stored for this order, so the line comes from the payment form in its
    // header.
    EXPECT_TRUE(o.contains("     Tipo de Pagamento \nA VISTA............................"));
    EXPECT_TRUE(o.contains("   Valor \nR$ 20,00          ")) << o.join('|').toStdString();
    EXPECT_FALSE(o.join('|').contains("300,00"));
}

TEST_F(ClienteAbas, ACustomersChequesShowTheirPassOnReturnAndTheAccountOfTheOperation)
{
    const QDate venc = QDate::currentDate().addDays(10);
    // Cheque 1 is marked as both deposited and anticipated, with a different account for each
    // below, so the page has to choose which account to show.
    aCheque(1, 10, venc, 120, "CH_DEPOSITADO = 'S', CH_ANTECIPADO = 'S'");
    aCheque(2, 10, venc.addDays(1), 80);
    aReturnedCheque(2, "N");
    // A cheque of customer 11, which the count of two must leave out.
    aCheque(3, 11, venc, 999);
    db().execute("update or insert into BANCO (ID, CODIGO, NOME) values (1, 1, 'BANCO UM') matching (ID)");
    db().execute("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, AGENCIA, NUM_CONTA) "
                 "values (1, 1, 1, '0001', 'DEP-111')");
    db().execute("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, AGENCIA, NUM_CONTA) "
                 "values (2, 1, 1, '0001', 'ANT-222')");
    db().execute("insert into CHEQUE_EXTERNO_DEPOSITADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, "
                 "ID_BANCO_CONTA, DATA_DEPOSITO) values (1, 1, 7, 1, current_date)");
    db().execute("insert into CHEQUE_EXTERNO_ANTECIPADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, "
                 "ID_BANCO_CONTA, DATA_ANTECIPADO) values (1, 1, 7, 2, current_date)");

    AbaHistoricoCheques cheques;
    cheques.resize(kPageArea);
    cheques.show();
    cheques.mostrarCliente(10);
    ClientDataSet *ds = chequesData().cdsCheque_Externo;
    ASSERT_EQ(ds->recordCount(), 2);
    EXPECT_EQ(ds->fieldByName("ID")->asInteger(), 1);
    EXPECT_TRUE(cheques.chkDepositado->isChecked());
    EXPECT_TRUE(cheques.chkAntecipado->isChecked());
    // isHidden tells whether the label itself was hidden, whatever the state of its parents.
    EXPECT_FALSE(cheques.lblNumContaOperacao->isHidden());
    EXPECT_EQ(cheques.lblNumContaOperacao->text(), "ANT-222") << "the anticipation wins";

    ds->next();
    // The data set is moved first and the click then lands on that same row, so cursor and grid
    // agree when the marks of cheque 2 are read.
    clickRow(cheques.JvDBUltimGrid4, cheques.JvDBUltimGrid4->currentIndex().row());
    EXPECT_TRUE(cheques.chkDevolvido->isChecked());
    EXPECT_EQ(cheques.edtQuitado->text(), "N");
    // Cheque 2 was neither deposited nor anticipated, so there is no account to show.
    EXPECT_TRUE(cheques.lblNumContaOperacao->isHidden());
}

TEST_F(ClienteAbas, FollowUpFiltersAddOnlyTheChosenConditionsAndBindThePeriod)
{
    AbaAcompanhamento aba;
    aba.resize(kPageArea);
    aba.show();
    aba.mostrarCliente(10);
    EXPECT_EQ(aba.cbFiltrarCanal->count(), 3) << "Nenhum and the two channels";
    UserInput::choose(aba.cbFiltrarMotivo, QStringLiteral("Venda"));
    // The dates stay as placeholders in the text and are bound when the query runs, while the
    // chosen reason is written in as a literal. Whoever changes the order of conditions must keep
    // :pa0 as the start and :pa1 as the end.
    EXPECT_EQ(aba.condicaoAcompanhamento(),
              " and ID_CLIENTE=10 and ID_EMPRESA=1 and DATA>=:pa0 and DATA<=:pa1 and MOTIVO = 'Venda'");
    UserInput::choose(aba.cbFiltrarMotivoTipo, QStringLiteral("Prospecção"));
    // The list shows descriptions but the condition uses the key, so VISITA becomes ID_CANAL=902.
    UserInput::choose(aba.cbFiltrarCanal, QStringLiteral("VISITA"));
    EXPECT_EQ(aba.condicaoAcompanhamento(),
              " and ID_CLIENTE=10 and ID_EMPRESA=1 and DATA>=:pa0 and DATA<=:pa1 and MOTIVO = 'Venda'"
              " and MOTIVO_TIPO = 'Prospecção' and ID_CANAL=902");

    const QDate d(2026, 5, 10);
    // Only row 1 meets all the conditions: row 2 lies one day before the period, and row 3 differs
    // in reason, sub-reason and channel.
    aFollowUp(1, d, "Venda", "Prospecção", 902);
    aFollowUp(2, d.addDays(-1), "Venda", "Prospecção", 902);
    aFollowUp(3, d, "Atendimento", "Suporte", 901);
    typeDate(aba.dtpInicioAcompanhamento, d);
    typeDate(aba.dtpFimAcompanhamento, d);
    UserInput::clickOn(aba.sbFiltrarAcompanhamento);
    EXPECT_EQ(aba.lblConversasSelecionadas->text(), "1");
    EXPECT_TRUE(messages->contains("Registro(s) localizado(s) com sucesso!!!"));
    EXPECT_EQ(aba.mmoConversa->toPlainText(), "conversa");
    // The period's report heads the list with the customer's address and contacts.
    db().execute("update CLIENTE set ENDERECO = 'RUA B', ENDERECONUM = '5', BAIRRO = 'CENTRO', "
                 "FONE1 = '(011)3333-4444' where ID = 10");
    // Closing the data set drops the customer row read before the update, so the report has to
    // fetch the new address.
    customersData().cdsCliente->close();
    watchDialogs();
    UserInput::clickOn(aba.sbHistoricoAcompanhamento);
    const QString relatorio = previewTexts().join('|');
    EXPECT_TRUE(relatorio.contains("Período de :10/05/2026 à 10/05/2026")) << relatorio.toStdString();
    EXPECT_TRUE(relatorio.contains("RUA B  Nº 5 Bairro :CENTRO"));
    EXPECT_TRUE(relatorio.contains("SAO PAULO|")) << "the municipality";
    EXPECT_TRUE(relatorio.contains("(011)3333-4444"));
    EXPECT_TRUE(relatorio.contains("Prospecção"));

    // 10/05 to 09/05 is refused and selects nothing.
    messages->clear();
    typeDate(aba.dtpFimAcompanhamento, d.addDays(-1));
    UserInput::clickOn(aba.sbFiltrarAcompanhamento);
    EXPECT_EQ(messages->texts(), QStringList{"Atenção...\nData inicial deve ser menor ou igual a data final."});
    // The refusal comes before the query, so the row found earlier is still listed.
    EXPECT_EQ(DMCRM_Client->cdsCliente_Acompanhar->recordCount(), 1) << "the list stays as it was";

    messages->clear();
    typeDate(aba.dtpInicioAcompanhamento, d.addDays(-30));
    UserInput::choose(aba.cbFiltrarMotivo, 0);
    UserInput::choose(aba.cbFiltrarMotivoTipo, 0);
    // The end date is still 09/05, from the step before. The one TELEFONE row is dated 10/05, so
    // the period from 10/04 to 09/05 finds nothing, even with both reason filters off.
    UserInput::choose(aba.cbFiltrarCanal, QStringLiteral("TELEFONE"));
    UserInput::clickOn(aba.sbFiltrarAcompanhamento);
    EXPECT_EQ(aba.lblConversasSelecionadas->text(), "0");
    EXPECT_TRUE(messages->contains("Nenhum registro foi localizado."));
}

TEST_F(ClienteAbas, AFollowUpIsRecordedEditedAndDeletedThroughItsDialogAndThePassword)
{
    AbaAcompanhamento aba;
    aba.resize(kPageArea);
    aba.show();
    aba.mostrarCliente(10);
    // The dialog's checks, in order, each with its message.
    struct Passo
    {
        // Each step fills one field more than the step before and so reaches the next check:
        // channel, then contact, then sub-reason. The contact is typed with blanks around it and
        // still counts as filled.
        std::function<void(TfCadAcompanhamentoCliente &)> preenche;
        const char *mensagem;
    } passos[] = {
        {[](auto &) {}, "Atenção...\nO campo \"Tipo de Contato\" deve ser preenchido."},
        {[](auto &d) { escolher(d.dblCanalContato, "TELEFONE"); },
         "Atenção...\nO campo \"Contato\" deve ser preenchido."},
        {[](auto &d) {
             escolher(d.dblCanalContato, "TELEFONE");
             digitar(d.edtContato, "  ANA  ");
         },
         "Atenção...\nO campo \"Motivo Tipo\" deve ser preenchido."},
    };
    for (const Passo &p : passos) {
        messages->clear();
        // The dialog is opened afresh for each step, so the defaults are checked each time. Saving
        // must be refused with exactly one message, after which cancelling closes the window.
        onDialog = [&](QDialog *d) {
            auto *f = qobject_cast<TfCadAcompanhamentoCliente *>(d);
            if (!f)
                return -1;
            showWindow(f);
            p.preenche(*f);
            EXPECT_EQ(f->rgMotivo->itemText(f->rgMotivo->itemIndex()), "Atendimento");
            EXPECT_EQ(f->rgTipoContato->itemIndex(), 0) << "Ativo";
            UserInput::clickOn(f->bbGravar);
            UserInput::clickOn(f->bbCancelar);
            return int(QDialog::Rejected);
        };
        UserInput::clickOn(aba.sbInseirAcomapanhamento);
        EXPECT_EQ(messages->texts(), QStringList{p.mensagem});
    }

    // A complete entry is saved; the reason "Venda" offers the sales sub-reasons.
    messages->clear();
    const QString conversa = QStringLiteral("Cliente disse não; você ligará amanhã.");
    onDialog = [&](QDialog *d) {
        auto *f = qobject_cast<TfCadAcompanhamentoCliente *>(d);
        if (!f)
            return -1;
        showWindow(f);
        escolher(f->dblCanalContato, "VISITA");
        digitar(f->edtContato, "ANA");
        // Button 1 is "Venda". It has to be chosen before the sub-reason, because the reason
        // decides which entries the second list holds.
        UserInput::clickOn(f->rgMotivo->button(1));
        EXPECT_EQ(f->cbMotivoTipo->count(), 4);
        UserInput::choose(f->cbMotivoTipo, QStringLiteral("Apresentação"));
        UserInput::typeOver(f->mmoConversa, conversa);
        screenshotIfAsked(f, "acompanhamento_cliente");
        UserInput::clickOn(f->bbGravar);
        // The dialog's own result is passed on, so the page reacts to what the save really did and
        // not to a value made up by the test.
        return f->result();
    };
    UserInput::clickOn(aba.sbInseirAcomapanhamento);
    EXPECT_TRUE(messages->contains("Registro inserido com sucesso.")) << messages->texts().join('\n').toStdString();
    const int id = scalar("select max(ID) from CLIENTE_ACOMPANHAR").toInt();
    EXPECT_EQ(DMCRM_Client->cdsCliente_Acompanhar->fieldByName("ID")->asInteger(), id);
    EXPECT_EQ(scalar("select CONVERSA from CLIENTE_ACOMPANHAR where ID = :pa0", {id}).toString(), conversa);
    // In one text: the sub-reason, 'A' for the default contact type "Ativo", the channel key and
    // the user who recorded it.
    EXPECT_EQ(scalar("select MOTIVO_TIPO || '/' || TIPO_CONTATO || '/' || ID_CANAL || '/' || ID_USUARIO "
                     "from CLIENTE_ACOMPANHAR where ID = :pa0", {id}).toString(),
              "Apresentação/A/902/7");
    // Selecting again replaces the loaded rows, so the text compared next was stored and not just
    // left over from typing.
    aba.SelecionarAcompanhamentoCliente();
    EXPECT_EQ(aba.mmoConversa->toPlainText(), conversa) << "read back from the database";

    // Another user edits it: the row names the editing user; changing the reason swaps the
    // sub-reasons. The page stands alone here, outside the registry whose rights it would
    // take: the user is an administrator.
    db().execute("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, ATIVO, "
                 "ADMINISTRADOR, IND_AUTORIZACAO, DT_ALT) values (8, 1, 'PEDRO', 'PEDRO', 'x', "
                 "'S', 'S', 'N', current_date)");
    clientSession().IDUsuario = 8;
    messages->clear();
    onDialog = [&](QDialog *d) {
        auto *f = qobject_cast<TfCadAcompanhamentoCliente *>(d);
        if (!f)
            return -1;
        // The dialog carries its own user key, set before it shows; the row saved below names user
        // 8 instead of 7.
        f->IDUsuario = 8;
        showWindow(f);
        EXPECT_EQ(f->cbMotivoTipo->currentText(), "Apresentação");
        // Back to "Atendimento": the list of sub-reasons is exchanged, so a new one is picked
        // before saving.
        UserInput::clickOn(f->rgMotivo->button(0));
        EXPECT_EQ(f->cbMotivoTipo->count(), 3);
        UserInput::choose(f->cbMotivoTipo, QStringLiteral("Suporte"));
        UserInput::clickOn(f->bbGravar);
        return f->result();
    };
    UserInput::clickOn(aba.sbAlterarAcompanhamento);
    EXPECT_TRUE(messages->contains("Registro alterado com sucesso."));
    EXPECT_EQ(scalar("select ID_USUARIO || '/' || MOTIVO || '/' || MOTIVO_TIPO from CLIENTE_ACOMPANHAR "
                     "where ID = :pa0", {id}).toString(),
              "8/Atendimento/Suporte");

    // Deleting needs the confirmation and the supervisor password.
    watchDialogs(false);
    // The question is answered with yes but the password is refused, so the row must survive: both
    // are needed.
    messages->answerYes();
    UserInput::clickOn(aba.sbExcluirAcompanhamento);
    EXPECT_EQ(count("CLIENTE_ACOMPANHAR"), 1);
    watchDialogs(true);
    messages->clear();
    messages->answerYes();
    UserInput::clickOn(aba.sbExcluirAcompanhamento);
    EXPECT_EQ(count("CLIENTE_ACOMPANHAR"), 0);
    EXPECT_TRUE(messages->contains("Registro excluido com sucesso."));
    // The deletion leaves an audit entry with the former fields as "NAME:value | ", holding the
    // values after the edit.
    const QString log = scalar("select CAMPOS from LOG where ACAO = 'D' and TABELA = 'Cliente_Acompanhar'").toString();
    EXPECT_TRUE(log.contains("CONTATO:ANA | ")) << log.toStdString();
    EXPECT_TRUE(log.contains("MOTIVO_TIPO:Suporte | ")) << log.toStdString();

    // With nothing listed, the message window says so.
    dialogTexts.clear();
    UserInput::clickOn(aba.sbExcluirAcompanhamento);
    UserInput::clickOn(aba.sbAlterarAcompanhamento);
    // These two notices are found in dialogTexts and not among the collected messages, so they are
    // checked there.
    EXPECT_EQ(dialogTexts, QStringList({"Atenção...Nenhum Registro para ser Excluido.",
                                        "Atenção...Nenhum Registro para ser Alterado."}));
}

TEST_F(ClienteAbas, ASupplierFollowUpIsRecordedForTheSupplierGiven)
{
    db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, "
                 "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, ID_MUNICIPIO, DEPOSITANTE) "
                 "values (3, 0, 'TECIDOS', 'TECIDOS SA', 'J', 0, 0, 0, 1, 3550308, 'N')");
    TfCadAcompanhamentoFornecedor f;
    EXPECT_EQ(f.windowTitle(), "Acompanhamento do Fornecedor");
    // The dialog is used directly, without a page. The insert mode and the supplier have to be set
    // before it shows, and after saving bConfirmar tells the success and iID the new key.
    f.bInserir = true;
    f.id_Fornecedor = 3;
    f.show();
    escolher(f.dblCanalContato, "TELEFONE");
    digitar(f.edtContato, "JOAO");
    UserInput::clickOn(f.rgTipoContato->button(1));
    UserInput::choose(f.cbMotivoTipo, QStringLiteral("Financeiro"));
    UserInput::clickOn(f.bbGravar);
    ASSERT_TRUE(f.bConfirmar) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(scalar("select ID_FORNECEDOR || '/' || ID_EMPRESA || '/' || TIPO_CONTATO || '/' || MOTIVO "
                     "from FORNECEDOR_ACOMPANHAR where ID = :pa0", {f.iID}).toString(),
              "3/1/R/Atendimento");
    ASSERT_TRUE(DMCRM_Client->Selecionar_Acompanhar_Fornecedor_CRUD(" and ID_FORNECEDOR = 3", QString()));
    // The table stores the letter 'R'; this field of the data set gives the word shown to the
    // user.
    EXPECT_EQ(DMCRM_Client->cdsFornecedor_Acompanhar->fieldByName("xTipo_Contato")->asString(), "Receptivo");
}

TEST_F(ClienteAbas, ChildrenAreAddedChangedAndDeletedForTheCustomer)
{
    AbaFilhos aba;
    aba.resize(kPageArea);
    aba.show();
    aba.mostrarCliente(10);
    messages->clear();
    // One run covers both outcomes: the first save without a name is refused and leaves the dialog
    // open, the second succeeds. The name is stored without its outer blanks.
    onDialog = [&](QDialog *d) {
        auto *f = qobject_cast<TfCadClienteFilhos *>(d);
        if (!f)
            return -1;
        showWindow(f);
        UserInput::clickOn(f->bbGravar);
        EXPECT_TRUE(messages->contains("Atenção...\nÉ necessario informar o Nome."));
        digitar(f->edtNome, "  PEDRO  ");
        typeDate(f->dtpNascimento, QDate(2015, 3, 4));
        UserInput::clickOn(f->bbGravar);
        return f->result();
    };
    UserInput::clickOn(aba.SpeedButton2);
    EXPECT_TRUE(messages->contains("Registro inserido com sucesso."));
    EXPECT_EQ(scalar("select NOME || '/' || SEXO || '/' || ID_CLIENTE || '/' || ID_EMPRESA || '/' || "
                     "DTNASCFILHOS from CLIENTEFILHOS").toString(),
              "PEDRO/Masculino/10/1/2015-03-04");
    EXPECT_EQ(customersData().cdsClienteFilhos->recordCount(), 1);

    // Any text other than "Masculino" shows as Feminino.
    db().execute("update CLIENTEFILHOS set SEXO = 'masculino'");
    aba.mostrarCliente(10);
    onDialog = [&](QDialog *d) {
        auto *f = qobject_cast<TfCadClienteFilhos *>(d);
        if (!f)
            return -1;
        showWindow(f);
        EXPECT_EQ(f->edtNome->text(), "PEDRO");
        // The comparison respects letter case, so "masculino" selects the second button. Saving
        // without touching the group then writes "Feminino" over the stored text, as checked
        // below.
        EXPECT_EQ(f->rgSexo->itemIndex(), 1);
        UserInput::clickOn(f->bbGravar);
        return f->result();
    };
    messages->clear();
    UserInput::clickOn(aba.SpeedButton3);
    EXPECT_TRUE(messages->contains("Registro alterado com sucesso."));
    EXPECT_EQ(scalar("select SEXO from CLIENTEFILHOS").toString(), "Feminino");

    watchDialogs(true);
    messages->answerYes();
    UserInput::clickOn(aba.SpeedButton1);
    EXPECT_EQ(count("CLIENTEFILHOS"), 0);
    EXPECT_TRUE(scalar("select CAMPOS from LOG where ACAO = 'D' and TABELA = 'ClienteFilhos'")
                    .toString()
                    .contains("NOME:PEDRO | "));
}

TEST_F(ClienteAbas, ResettingTheStoreCreditZeroesItAndAuditsTheFormerBalance)
{
    // 50 granted and 20 used leave a balance of 30,00, the figure the audit entry must keep.
    db().execute("insert into CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, VALOR_HAVER, VALOR_HAVER_USADO) "
                 "values (10, 1, 50, 20)");
    aCustomer({.id = 11, .nome = "OUTRO"});
    db().execute("insert into CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, VALOR_HAVER, VALOR_HAVER_USADO) "
                 "values (11, 1, 70, 0)");
    AbaTrocaHaver box;
    box.resize(kPageArea);
    box.show();
    box.mostrarCliente(10);
    EXPECT_EQ(box.edtValorHaver->text(), "50,00");
    EXPECT_EQ(box.edtSaldoHaver->text(), "30,00");

    // Without the password nothing changes.
    watchDialogs(false);
    // Confirming is not enough: with the password refused, the credit keeps its 50.
    messages->answerYes();
    UserInput::clickOn(box.sbResetHaver);
    EXPECT_EQ(scalar("select VALOR_HAVER from CLIENTE_TROCA_HAVER where ID_CLIENTE = 10").toDouble(), 50);

    watchDialogs(true);
    messages->answerYes();
    dialogTexts.clear();
    UserInput::clickOn(box.sbResetHaver);
    EXPECT_TRUE(messages->contains("Atenção...\nProcesso irreversivel, deseja realmente continuar ?"));
    for (QLineEdit *e : {box.edtValorHaver, box.edtValorHaverUsado, box.edtSaldoHaver})
        EXPECT_EQ(e->text(), "0,00") << e->objectName().toStdString();
    EXPECT_EQ(scalar("select VALOR_HAVER from CLIENTE_TROCA_HAVER where ID_CLIENTE = 11").toDouble(), 70)
        << "only the customer shown";
    // The entry holds the balance from before the reset. It has to be read before the amounts are
    // zeroed, or the log would say 0,00.
    EXPECT_EQ(scalar("select CAMPOS from LOG where ACAO = 'D' and TABELA = 'Cliente Troca Haver'").toString(),
              "ID_CLIENTE=10 | ID_EMPRESA=1 | SALDO=30,00");
    EXPECT_EQ(dialogTexts, QStringList{"Atenção... O Haver foi zerado com sucesso !!!"});
}

TEST_F(ClienteAbas, ALegalPersonsLoyaltyPointsAreSearchedByItsMaskedCnpj)
{
    // The person type decides which document the points are searched by: for 'J' it is the CNPJ,
    // so the entry under a CPF is left out.
    db().execute("update CLIENTE set PF_PJ = 'J' where ID = 10");
    db().execute("insert into FIDELIDADE (ID, ID_EMPRESA, DESCRICAO, DATA_ALT, ID_FORMAPAGTO) "
                 "values (1, 1, 'PONTOS', current_date, 1)");
    aSale(1, "S");
    aSale(2, "S");
    aSale(3, "S");
    // The amounts are written as 10.0 and 0.0 because the tuples of such a list must share one
    // type. The two CNPJ rows give 10 + 5,50 = 15,50 credit, 3,00 debit and a balance of 12,50;
    // the 100 points under the CPF must not appear.
    for (auto [cupom, doc, cred, deb] : {std::tuple{1, "12.345.678/0001-95", 10.0, 0.0},
                                         std::tuple{2, "12.345.678/0001-95", 5.5, 3.0},
                                         std::tuple{3, "123.456.789-09", 100.0, 0.0}})
        db().execute("insert into FIDELIDADE_CUPOM (ID_CUPOM, ID_EMPRESA, ID_FIDELIDADE, DATA, CPF_CNPJ, "
                     "CREDITO, DEBITO) values (:pa0, 1, 1, current_date, :pa1, :pa2, :pa3)",
                     {cupom, QString::fromLatin1(doc), cred, deb});
    AbaFidelidade aba;
    aba.resize(kPageArea);
    aba.show();
    aba.mostrarCliente(10);
    EXPECT_EQ(aba.dblFidelidade->currentText(), "PONTOS");
    UserInput::clickOn(aba.spbFilrarFidelidade);
    EXPECT_EQ(salesData().cdsFidelidade_Cupom->recordCount(), 2);
    EXPECT_EQ(aba.lblTotalCredito->text(), "15,50");
    EXPECT_EQ(aba.lblTotalDebito->text(), "3,00");
    EXPECT_EQ(aba.lblSaldoPontos->text(), "12,50");
}

TEST_F(ClienteAbas, TheFollowUpListingJoinsCustomersChannelsAndThePeriod)
{
    aFollowUp(1, QDate(2026, 5, 10), "Venda", "Qualificação", 902);
    aFollowUp(2, QDate(2026, 6, 10), "Venda", "Qualificação", 902);
    // The period is passed apart from the condition and the sorting. Of the two entries only the
    // one of 10 May lies between 1 and 31 May.
    ASSERT_TRUE(DMCRM_Client->Selecionar_Consulta_Acompanhar_Cliente(
        QString(), " order by CA.DATA", QDate(2026, 5, 1), QDate(2026, 5, 31)));
    ClientDataSet *ds = DMCRM_Client->cdsConsulta_Acompanhar_Cliente;
    EXPECT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(ds->fieldByName("CANALCONTATO")->asString(), "VISITA");
    EXPECT_EQ(ds->fieldByName("ID_ACOMPANHAR")->asInteger(), 1);
    EXPECT_EQ(ds->fieldByName("CIDADE")->asString(), "SAO PAULO");

    // A broken condition is reported under the listing's title.
    messages->clear();
    // A column that does not exist makes the query fail. The caller gets false and the user a
    // message, not an exception.
    EXPECT_FALSE(DMCRM_Client->Selecionar_Acompanhar_Cliente_CRUD(" and NAO_EXISTE = 1", QString()));
    EXPECT_TRUE(messages->contains("Erro SQL \"Seleciona Acompanhamento Cliente CRUD\":\n"));
}

TEST_F(ClienteAbas, TheContactChannelRegistryKeysNewChannelsFromTheGenerator)
{
    // The filter is set beforehand to show that the screen removes it; left on, it would hide
    // every channel except 901, the new one included.
    DMCRM_Client->cdsCRM_Canal_Contato->setFilter("ID = 901");
    DMCRM_Client->cdsCRM_Canal_Contato->setFiltered(true);
    TfCad_CRM_Canal_Contato form;
    EXPECT_EQ(form.windowTitle(), "Canal do Contato");
    form.setNameMenuAction("ac_pcad_canalcontato");
    form.resize(900, 600);
    form.show();
    // focusWidget looks at the active window, so without this the check after F1 could find no
    // widget at all.
    QApplication::setActiveWindow(&form);
    // F1 starts a new record with the cursor in the description, and F6 saves it. No key is typed,
    // so "ID > 0" shows that one was assigned.
    pressOnScreen(&form, Qt::Key_F1);
    EXPECT_EQ(QApplication::focusWidget(), form.DBEditDescricao);
    digitar(form.DBEditDescricao, "WHATSAPP");
    pressOnScreen(&form, Qt::Key_F6);
    EXPECT_EQ(scalar("select count(*) from CRM_CANAL_CONTATO where DESCRICAO = 'WHATSAPP' and ID > 0").toInt(), 1)
        << messages->texts().join('\n').toStdString();
    EXPECT_FALSE(DMCRM_Client->cdsCRM_Canal_Contato->filtered()) << "the filter is off on this screen";
}

// The pages are filled and, if asked for, photographed. Without pictures the test still proves
// that they load and show without raising a message.
TEST_F(ClienteAbas, TheShellsAndTheFilledPagesLookFinished)
{
    aSale(1, "S", "E", 120, 110);
    aSale(2, "N", "E", 60, 60);
    AbaHistoricoVendas vendas;
    vendas.resize(kPageArea);
    vendas.show();
    vendas.mostrarCliente(10);
    screenshotIfAsked(&vendas, "aba_historico_vendas");
    AbaAcompanhamento acompanhamento;
    // Inserted after the page was built but before mostrarCliente, which is the call that reads
    // the rows.
    aFollowUp(1, QDate::currentDate(), "Venda", "Qualificação", 902);
    acompanhamento.resize(kPageArea);
    acompanhamento.show();
    acompanhamento.mostrarCliente(10);
    screenshotIfAsked(&acompanhamento, "aba_acompanhamento");
    aCheque(1, 10, QDate::currentDate().addDays(5), 150);
    aCheque(2, 10, QDate::currentDate().addDays(35), 150);
    aReturnedCheque(2, "N");
    AbaHistoricoCheques cheques;
    cheques.resize(kPageArea);
    cheques.show();
    cheques.mostrarCliente(10);
    screenshotIfAsked(&cheques, "aba_cheques");
    db().execute("insert into CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, VALOR_HAVER, VALOR_HAVER_USADO) "
                 "values (10, 1, 80, 25.5)");
    AbaTrocaHaver haver;
    haver.show();
    haver.mostrarCliente(10);
    screenshotIfAsked(&haver, "troca_haver");
    AbaFidelidade fidelidade;
    fidelidade.resize(kPageArea);
    fidelidade.show();
    fidelidade.mostrarCliente(10);
    screenshotIfAsked(&fidelidade, "aba_fidelidade");
    AbaTratamentos tratamentos;
    tratamentos.resize(kPageArea);
    tratamentos.show();
    tratamentos.mostrarCliente(10);
    screenshotIfAsked(&tratamentos, "aba_tratamentos");
    AbaProntuario prontuario;
    prontuario.resize(kPageArea);
    prontuario.show();
    screenshotIfAsked(&prontuario, "aba_prontuario");
    // The treatments page opens with a period of one year back from today up to today.
    EXPECT_EQ(tratamentos.dtpInicioTratamento->date(), QDate::currentDate().addYears(-1));
    EXPECT_EQ(tratamentos.dtpFimTratamento->date(), QDate::currentDate());
    // Loading the pages must stay silent; any message collected along the way fails the test and
    // is printed.
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
}

} // namespace
