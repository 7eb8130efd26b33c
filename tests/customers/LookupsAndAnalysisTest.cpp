/*
 * Drives the customer lookup, the seller lookup and the customer analysis with typed text and
 * clicks, and compares what they show with rows inserted just before. The lookup tests go through
 * search(), which fills in the dialog, clicks bbLocalizar and reads the identifiers back with
 * ids(). The rows sit in datasets reached through partyLookups() and receivablesData() rather than
 * through the forms, so a test can go on reading fields from them after a search. The analysis
 * form needs iID_Cliente and iID_Empresa set before it runs, whether through Analisar() or through
 * show().
 */
#include "support/SalesFixture.h"
#include "forms/ScreenInput.h"
#include "support/NumberedCustomers.h"

#include "sales/AnaliseClienteCompleta.h"
#include "customers/ConsultaVendedor.h"
#include "core/PartyLookups.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Handlers.h"
#include "screens/ConsultaCliente.h"
#include "support/Screenshots.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTableWidget>
#include <QApplication>
#include <QTest>
#include <algorithm>

namespace {

class Lookups : public SalesTest
{
protected:
    // Walks the dataset from first to eof, so the cursor no longer stands where the search left
    // it, and rows that come in packets get read to the last one. A test that cares about the
    // first packet or the current row must search again afterwards.
    static QStringList ids(ClientDataSet *ds)
    {
        QStringList out;
        // A closed dataset gives an empty list, just as a search without matches does. The caller
        // has to look at the messages to tell a failed statement from an empty result.
        if (!ds->active())
            return out;
        for (ds->first(); !ds->eof(); ds->next())
            out << ds->fieldByName("ID")->asString();
        return out;
    }
    // Runs one search of the lookup with a field entry, a search type and a text.
    template <typename Dialog>
    QStringList search(Dialog &d, const QString &campo, int tipo, const QString &texto, ClientDataSet *ds)
    {
        // Shown on the first search only, so one test can run many searches on the same dialog.
        if (!d.isVisible())
            d.show();
        if (d.cbxCampos->findText(campo) >= 0)
            UserInput::choose(d.cbxCampos, campo);
        else // a field the list does not offer, typed into its box
            UserInput::type(d.cbxCampos->lineEdit(), campo);
        // The type is chosen after the field because picking a field may change the type by
        // itself. In the other order the dialog could replace the type that the caller asked for.
        UserInput::choose(d.cboxTipoConsulta, tipo);
        UserInput::type(d.edtPesquisa, texto);
        UserInput::clickOn(d.bbLocalizar);
        return ids(ds);
    }
};

TEST_F(Lookups, TheCustomerLookupKeepsToTheCompanyAndItsJoins)
{
    // Company 2 and its seller exist to be kept out: a lookup that forgot the company in one of
    // its joins would list their customers too.
    db().execute("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, UF) "
                 "values (2, 'FILIAL', 'FILIAL LTDA', -1, 'SP')");
    db().execute("insert into VENDEDOR (ID, ID_EMPRESA, NOME, ATIVO, ID_MUNICIPIO) values (2, 2, 'OUTRO', 'S', 3550308)");
    // The apostrophe in the name is there for the search on d'avila below, which fails if the
    // typed text ends the SQL string early.
    aCustomer({.id = 12, .nome = "ANA D'AVILA"});
    aCustomer({.id = 13, .nome = "BRUNO SILVA"});
    aCustomer({.id = 14, .nome = "SILVIO COSTA"});
    // The same code 12 again, in company 2: a customer is told apart by code and company together.
    aCustomer({.id = 12, .nome = "ANA DA FILIAL", .vendedor = 2, .empresa = 2});
    aCustomer({.id = 15, .nome = "CLARA SILVA", .vendedor = 2}); // her seller is of company 2
    db().execute("insert into CLIENTETIPO (ID, DESCRICAO) values (2, 'ATACADO')");
    aCustomer({.id = 16, .nome = "DORA SILVA", .clienteTipo = 2});
    // A type that does not exist: the customer is listed all the same.
    aCustomer({.id = 17, .nome = "EVA SILVA", .clienteTipo = 3});

    TfConsultaCliente d;
    EXPECT_EQ(d.windowTitle(), "Consulta Cliente");
    EXPECT_EQ(d.cbxCampos->currentText(), "Nome do Cliente");
    EXPECT_EQ(d.cboxTipoConsulta->currentIndex(), 1);
    ClientDataSet *ds = partyLookups().cdsConsCliente;
    // Two customers carry code 12, and the single row returned shows that the company is part of
    // the condition.
    EXPECT_EQ(search(d, "Código", 0, "12", ds), QStringList({"12"}));
    EXPECT_EQ(d.cboxTipoConsulta->currentIndex(), 0) << "Código switches the type to igual";
    EXPECT_EQ(ds->fieldByName("NOME")->asString(), "ANA D'AVILA");
    // Type 1 matches the text anywhere in the name and ignores case. SILVIO COSTA has no "silva"
    // in it and stays out, while BRUNO, DORA and EVA come in name order.
    EXPECT_EQ(search(d, "Nome do Cliente", 1, "silva", ds), QStringList({"13", "16", "17"}))
        << "ordered by name; customer 15's seller is of another company";
    // An empty text matches every name the joins let through: 12, 13, 14, 16 and 17. Customer 15
    // and the other company's 12 are the two left out.
    EXPECT_EQ(search(d, "Nome do Cliente", 1, "", ds).size(), 5);
    EXPECT_EQ(search(d, "Nome do Cliente", 1, "d'avila", ds), QStringList({"12"}));
    // BRUNO SILVA contains SIL too, but not at the start, so SILVIO COSTA is the one match.
    EXPECT_EQ(search(d, "Nome do Cliente", 2, "SIL", ds), QStringList({"14"})) << "starts with";
    EXPECT_EQ(ds->fieldByName("xAtivo")->asString(), "Sim");
    d.resize(1000, 500);
    d.show();
    screenshotIfAsked(&d, "consulta_cliente");
    // Cleared so that the message checked next can come only from the search that follows.
    messages->clear();
    EXPECT_TRUE(search(d, "Nome do Cliente", 1, "ninguem", ds).isEmpty());
    EXPECT_TRUE(messages->contains("Nenhum registro foi localizado."));
    // A field typed by hand that names no column makes the statement fail: told, nothing found.
    messages->clear();
    search(d, "Apelido", 1, "x", ds);
    EXPECT_TRUE(messages->contains("Erro SQL \"Localiza Cliente\""));
    EXPECT_TRUE(messages->contains("Nenhum registro foi localizado."));
    UserInput::clickOn(d.bbSair);
    EXPECT_FALSE(d.Confirmou);
}

// The sale's customer look-up lists a long search a packet at a time, as the registry does:
// its count says more are to come, "Próximo pacote" brings the next hundred, and Ctrl+End in the
// list goes to the last customer at once (the rows between come while the dialog is idle).
TEST_F(Lookups, TheCustomerLookupCountsItsRowsAndReadsMoreAsAsked)
{
    // 250 rows make two full packets of 100 and a last one of 50, enough to see the count both
    // with and without more rows to come.
    insertNumberedCustomers(db(), 250);
    TfConsultaCliente d;
    d.resize(1000, 500);
    ClientDataSet *ds = partyLookups().cdsConsCliente;
    search(d, "Nome do Cliente", 2, "fregues", ds);
    // (ids() walked the list to its end: search again to see it as the user does.)
    UserInput::clickOn(d.bbLocalizar);
    EXPECT_EQ(d.Grid->model()->rowCount(), 100);
    EXPECT_EQ(d.lblQuantidade->text(), "Quantidade de Registros : 100 (há mais registros)");
    EXPECT_TRUE(d.LProximoPacote->isVisible());
    screenshotIfAsked(&d, "consulta_cliente_pacote");
    UserInput::clickLink(d.LProximoPacote);
    EXPECT_EQ(d.Pacotes, 100);
    EXPECT_EQ(d.Grid->model()->rowCount(), 200);
    EXPECT_EQ(d.lblQuantidade->text(), "Quantidade de Registros : 200 (há mais registros)");

    // The jump must land on the last customer although at most 200 rows have been read in order so
    // far.
    UserInput::press(d.Grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(ds->fieldByName("NOME")->asString(), "FREGUES 250");
    // The grid counts rows from 0 and recNo() from 1, hence the difference of one.
    EXPECT_EQ(d.Grid->currentIndex().row(), ds->recNo() - 1);
    // Each round lets the idle reading bring in more rows. The limit of 500 rounds makes a reading
    // that never finishes fail in the checks below instead of hanging the test.
    for (int round = 0; round < 500 && ds->canFetchMore(); ++round)
        QApplication::processEvents();
    EXPECT_EQ(d.Grid->model()->rowCount(), 250);
    EXPECT_EQ(d.lblQuantidade->text(), "Quantidade de Registros : 250");
    EXPECT_FALSE(d.LProximoPacote->isVisible());
    EXPECT_EQ(ds->fieldByName("NOME")->asString(), "FREGUES 250");
    // The rows read in between go in above the current one, so its row number has to grow while
    // the customer stays the same: the last of 250 rows is row 249.
    EXPECT_EQ(d.Grid->currentIndex().row(), 249);
    QStringList nomes;
    for (int r = 0; r < 250; ++r)
        nomes << ds->valueAt(r, ds->fieldByName("NOME")).toString();
    EXPECT_EQ(nomes.first(), "FREGUES 001");
    // removeDuplicates() returns how many entries it took out. With 250 rows, none repeated and
    // the order kept, the rows fetched from the end and those filled in later join without
    // overlap.
    EXPECT_EQ(nomes.removeDuplicates(), 0);
    EXPECT_TRUE(std::is_sorted(nomes.begin(), nomes.end()));
}

// Seller 1 comes from the fixture and the test adds two more. Both searches with an empty text
// list whatever the join with the municipality keeps.
TEST_F(Lookups, TheSellerLookupListsTheCompanysSellersByTheSearchedColumn)
{
    db().execute("update or insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) values (3304557, 'RIO DE JANEIRO', "
                 "'RIO DE JANEIRO', 'RJ')");
    db().execute("insert into VENDEDOR (ID, ID_EMPRESA, NOME, ATIVO, ID_MUNICIPIO) values (2, 1, 'ANDRE', 'S', 3304557)");
    // No municipality 999 is inserted here, so the join finds nothing for this seller and drops
    // him from the results.
    db().execute("insert into VENDEDOR (ID, ID_EMPRESA, NOME, ATIVO, ID_MUNICIPIO) values (3, 1, 'SEM CIDADE', 'S', 999)");
    TfConsultaVendedor d;
    EXPECT_EQ(d.windowTitle(), "Consulta Vendedor");
    ClientDataSet *ds = partyLookups().cdsConsVendedor;
    EXPECT_EQ(search(d, "Nome do Vendedor(a)", 1, "", ds), QStringList({"2", "1"}))
        << "a seller without a municipality is never found";
    // RIO DE JANEIRO sorts before SÃO PAULO, which puts seller 2 first again.
    EXPECT_EQ(search(d, "Cidade", 1, "", ds), QStringList({"2", "1"})) << "ordered by the city";
    EXPECT_EQ(search(d, "Código", 0, "1", ds), QStringList({"1"}));
    EXPECT_EQ(ds->fieldByName("CIDADE")->asString(), "SÃO PAULO");
    screenshotIfAsked(&d, "consulta-vendedor");
}

// The verdict of the analysis: pending with an overdue receivable, an overdue cheque in the
// drawer or a returned cheque not settled; not with what is settled, passed on or due later.
TEST_F(Lookups, TheAnalysisVerdictFollowsWhatIsStillToSettle)
{
    const QDate ontem = QDate::currentDate().addDays(-1);
    // One situation per entry: prepara inserts the rows for the customer it is given, and pendente
    // is the verdict expected. The lambdas use the customer's code as the code of the receivable
    // or cheque too, so codes do not collide between cases.
    struct Case
    {
        const char *nome;
        std::function<void(int)> prepara;
        bool pendente;
    } cases[] = {
        {"nothing", [](int) {}, false},
        {"overdue receivable", [&](int c) { aReceivable(c, c, ontem, 0.01); }, true},
        {"receivable due today", [&](int c) { aReceivable(c, c, QDate::currentDate(), 50); }, false},
        {"paid overdue receivable", [&](int c) { aReceivable(c, c, ontem, 50, 50); }, false},
        {"overdue cheque", [&](int c) { aCheque(c, c, ontem, 100); }, true},
        {"overdue cheque passed on", [&](int c) { aCheque(c, c, ontem, 100, "CH_REPASSADO = 'S'"); }, false},
        {"overdue cheque advanced", [&](int c) { aCheque(c, c, ontem, 100, "CH_ANTECIPADO = 'S'"); }, false},
        {"returned and settled", [&](int c) { aCheque(c, c, QDate::currentDate().addDays(20), 100); aReturnedCheque(c, "S"); }, false},
        {"returned not settled", [&](int c) { aCheque(c, c, QDate::currentDate().addDays(20), 100); aReturnedCheque(c, "N"); }, true},
    };
    // Each case gets a customer of its own, from 40 upwards, because rows of earlier cases stay in
    // the database while the loop runs and would otherwise change the later verdicts.
    int cliente = 40;
    for (const Case &c : cases) {
        aCustomer({.id = cliente, .nome = QString::fromLatin1(c.nome).toUpper()});
        c.prepara(cliente);
        // A new form for each case, so no label or picture is left over from the case before.
        TfAnaliseClienteCompleta a;
        a.iID_Cliente = cliente;
        a.iID_Empresa = 1;
        a.Analisar();
        // One cent overdue is enough to be pending, while a receivable due today is not yet
        // overdue.
        EXPECT_EQ(a.bPendente, c.pendente) << c.nome;
        EXPECT_EQ(a.lblStatus->text(), c.pendente ? "Atenção - Existe pendências a serem resolvidas !!!"
                                                  : "Sem restrições !!!")
            << c.nome;
        // Two pictures tell the verdict at a glance: the warning ones, or the approval ones.
        for (QLabel *aviso : {a.imgPendente1, a.imgPendente2})
            EXPECT_EQ(aviso->isVisibleTo(&a), c.pendente) << c.nome;
        // The form is not shown in this loop, so isVisible() would be false for every picture.
        // isVisibleTo() tells whether the picture would appear if the form did.
        for (QLabel *aprovado : {a.imgAprovado1, a.imgAprovado2})
            EXPECT_EQ(aprovado->isVisibleTo(&a), !c.pendente) << c.nome;
        // The detail panels show the first cheque's return record.
        if (QString::fromLatin1(c.nome).startsWith("returned")) {
            // Both "returned" cases differ in the settled flag alone, so the expected verdict also
            // gives the expected label: "S" shows Sim and is not pending, "N" shows Não and is.
            EXPECT_EQ(a.lblQuitado->text(), c.pendente ? "Não" : "Sim") << c.nome;
        }
        ++cliente;
    }
}

TEST_F(Lookups, TheAnalysisSumsThreeYearsOfClosedSales)
{
    aCustomer({});
    // The sale that counts has two amounts, 100 and 90, and the total expected below is built from
    // the second.
    aSale(1, "S", "A", 100, 90);
    aSale(2, "N", "E", 50, 50);                                        // not closed
    // Three years are 36 months, so a sale 37 months old falls just outside the period.
    aSale(3, "S", "A", 70, 70, QDate::currentDate().addMonths(-37));  // too old
    anItem(1, 1, 3, 30);
    // The payment type refers to two other tables, so it borrows the lowest code found in each
    // instead of assuming a fixed number.
    db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO) "
                 "values (1, 'DINHEIRO', :pa0, :pa1)",
                 {scalar("select min(ID) from NFCE_FORMAPAGTO"), scalar("select min(ID) from NFCE_BANDEIRACARTAO")});
    db().execute("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) "
                 "values (1, 1, 1, 1, 90)");
    TfAnaliseClienteCompleta a;
    a.iID_Cliente = 10;
    a.iID_Empresa = 1;
    a.Analisar();
    // One sale of 90 gives "R$ 90,00" and the count "001,0". Had the open sale or the old one been
    // let in, the total would be 140 or 160.
    EXPECT_EQ(a.lblTotalCompras->text(), "R$ 90,00 | 001,0");
    EXPECT_EQ(a.lblTotalPecas->text(), "03");
    ASSERT_EQ(a.GridTipoPagamento->rowCount(), 1);
    EXPECT_EQ(a.lblReceberVencido->text(), "R$ 0,00 | 000,0");
    EXPECT_EQ(a.lblStatus->text(), "Sem restrições !!!");
    a.show();
    screenshotIfAsked(&a, "analise_cliente");
}

// The open receivables are listed by due date, and the payments of the first one come with
// them.
TEST_F(Lookups, TheAnalysisSelectsThePaymentsOfTheFirstOpenReceivable)
{
    aCustomer({});
    const QDate hoje = QDate::currentDate();
    // Inserted before receivable 70 but due 30 days after it, so the insertion order would give a
    // different list from the one expected.
    aReceivable(71, 10, hoje.addDays(40), 80, 30);
    aReceivable(70, 10, hoje.addDays(10), 100, 40);
    // This one is due first, so it would head the list if a full payment did not take it out.
    aReceivable(72, 10, hoje.addDays(5), 60, 60); // settled: not listed
    // Fees are posted as zero, as the program posts them.
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_HONORARIOS = 0");
    db().execute("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, "
                 "ID_NFCE_BANDEIRACARTAO) values (1, 'DINHEIRO', :pa0, :pa1)",
                 {scalar("select min(ID) from NFCE_FORMAPAGTO"), scalar("select min(ID) from NFCE_BANDEIRACARTAO")});
    // Code, receivable, instalment and amount. The amounts add up to what each receivable has as
    // paid: 25 and 15 make the 40 of number 70.
    const std::tuple<int, int, int, double> pagamentos[] = {
        {1, 70, 1, 25}, {2, 70, 2, 15}, {3, 71, 1, 30}, {4, 72, 1, 60}};
    // The payment date goes back one day per instalment, so the second payment of receivable 70 is
    // dated before the first.
    for (const auto &[id, receber, parcela, valor] : pagamentos)
        db().execute("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, "
                     "ID_TIPO_PAGAMENTO, ID_EMPRESA, ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, "
                     "ID_CAIXA, DT_PAGAMENTO, VALOR, VALOR_JUROS, VALOR_MULTA, VALOR_DESCONTO, "
                     "VALOR_OUTROS) values (:pa0, :pa1, 1, 1, 7, :pa2, 0, 0, :pa3, :pa4, 0, 0, 0, 0)",
                     {id, receber, parcela, hoje.addDays(-parcela), valor});
    TfAnaliseClienteCompleta a;
    a.iID_Cliente = 10;
    a.iID_Empresa = 1;
    // Showing the form runs the analysis, with no call to Analisar() here.
    a.show();
    ClientDataSet *receber = receivablesData().cdsConsulta_A_Receber;
    // ids() leaves the receivables on their last row, yet the payments read below still belong to
    // 70: they were selected when the analysis ran and do not follow this cursor.
    EXPECT_EQ(ids(receber), QStringList({"70", "71"}));
    ClientDataSet *pagos = receivablesData().cdsLancamento_A_Receber_PG;
    ASSERT_TRUE(pagos->active());
    QStringList recebimentos;
    for (pagos->first(); !pagos->eof(); pagos->next())
        recebimentos << pagos->fieldByName("ID_LANCAMENTO_A_RECEBER")->asString() + ":"
                            + QString::number(pagos->fieldByName("VALOR")->asFloat());
    EXPECT_EQ(recebimentos, QStringList({"70:25", "70:15"}));
    // Nothing overdue, nothing pending: the approval pictures frame the verdict.
    EXPECT_TRUE(a.imgAprovado1->isVisible());
    EXPECT_TRUE(a.imgAprovado2->isVisible());
    EXPECT_FALSE(a.imgPendente1->isVisible());
    screenshotIfAsked(&a, "analise_cliente_aprovado");
}

} // namespace
