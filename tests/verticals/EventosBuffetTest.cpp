// The children's-party buffet: package prices, orders with their honourees and extra menu
// items, and the period reports over the orders and their receivables.
#include "core/PartyLookups.h"
#include "EventosFixture.h"

namespace {

// Theme 1 "PIRATAS", package 1 "FESTA KIDS" with price 1 (50 paying guests, 1500, "Sábado");
// orders are added per test, each on a booking of its own.
class EventosBuffet : public EventosTest
{
protected:
    // The base SetUp has to run first: it opens the test database, inserts customer 1, seller 1,
    // user 7 and the halls that the rows below refer to, and builds the events modules that the
    // tests call.
    void SetUp() override
    {
        EventosTest::SetUp();
        // The rows here belong to company 1, so the module's current company must be 1 as well.
        // The menu item test relies on it: it sets no company on the new item and still expects
        // the row with ID_EMPRESA = 1.
        DMClient->idEmpresa_DM = 1;
        db().execute("insert into EVENTOS_TEMA (ID, ID_EMPRESA, DESCRICAO) values (1, 1, 'PIRATAS')");
        db().execute("insert into BUFFET_INF_PACOTES (ID, ID_EMPRESA, NOME_PACOTE) values "
                     "(1, 1, 'FESTA KIDS')");
        aPrice(1, 1, 50, 1500, QString::fromUtf8("Sábado"));
    }

    // The period is a QVariant so that a test can store a null, which is not the same as an empty
    // text. The list handed to execute follows the numbers of the :pa markers, not the order of
    // the parameters: the period is :pa2 and the number of paying guests comes last as :pa4.
    void aPrice(int id, int pacote, int pagantes, double valor, const QVariant &periodo)
    {
        db().execute("insert into BUFFET_INF_PACOTES_PRECOS (ID, ID_EMPRESA, ID_BUFFET_INF_PACOTES, "
                     "DESCRICAO_PERIODO, VALOR, PAGANTES) values (:pa0, 1, :pa1, :pa2, :pa3, :pa4)",
                     {id, pacote, periodo, valor, pagantes});
    }

    // Tests fill this with designated initialisers, which must follow the order of declaration; a
    // member left out keeps its default. The id has no default and should be given, since it keys
    // both the order and its booking.
    struct Pedido
    {
        int id;
        QDate dia;
        // Stored twice by anOrder: as the order's STATUS_PEDIDO and as the booking's FECHADO. The
        // tests use "A" for an open order, "F" for a closed one and "C" for a booking without an
        // order.
        const char *status = "A";
        double bruto = 0, adPessoa = 0, adCardapio = 0, problemas = 0;
        double desconto = 0, liquido = 0;
        // The one inserted theme is 1. Another number, such as the 99 in the period totals test,
        // gives an order whose theme has no row.
        int tema = 1;
        int qtdAdicional = 0;
    };

    // Stores the amounts exactly as given, with no check that they add up, so a test can choose a
    // net total that the other figures would not produce. Each order has a fixed commission rate
    // of 10, a stored commission value of 0 and a price of 50 per additional person; the reports'
    // expected figures build on these.
    void anOrder(const Pedido &p)
    {
        // The booking goes in first because the order names it: :pa0 fills both ID and
        // ID_AGENDAMENTO, so booking and order share one number. The day likewise serves as
        // DATA_EVENTO and DATA, so filtering on either column finds the same orders.
        aBooking(p.id, p.dia, "C", QString::fromLatin1(p.status));
        db().execute("insert into BUFFET_INF_PEDIDO (ID, ID_EMPRESA, ID_TEMA, ID_CLIENTE, "
                     "ID_LOCAL_SALAO, ID_TIPO_EVENTO, ID_BUFFET_INF_PACOTES, "
                     "ID_BUFFET_INF_PACOTES_PRECO, ID_AGENDAMENTO, ID_USUARIO, ID_VENDEDOR, "
                     "DATA_EVENTO, DATA, STATUS_PEDIDO, PACOTE_PRECO_FIXO, TOTALBRUTO, "
                     "TOTAL_ADICIONAL_PESSOA, TOTAL_ADICIONAL_CARDAPIO, TOTAL_CUSTO_PROBLEMAS, "
                     "DESCONTO, ACRESCIMO, TOTALLIQUIDO, COMISSAO, COMISSAO_VALOR, "
                     "QTD_PESSOAS_ADICIONAL, VALOR_PESSOA_ADICIONAL, QTD_CONVIDADOS) values "
                     "(:pa0, 1, :pa9, 1, 1, 1, 1, 1, :pa0, 7, 1, :pa1, :pa1, :pa2, 'S', :pa3, :pa4, "
                     ":pa5, :pa6, :pa7, 0, :pa8, 10, 0, :pa10, 50, 60)",
                     {p.id, p.dia, QString::fromLatin1(p.status), p.bruto, p.adPessoa,
                      p.adCardapio, p.problemas, p.desconto, p.liquido, p.tema, p.qtdAdicional});
    }

    // The link to an order is numNota, which carries the order's id; there is no other reference
    // to it in the row. Customer, seller and document type are fixed at 1, so a document type 1
    // should exist before this is used.
    void aReceivable(int id, int numNota, double valor, double pago, double multa, double juros,
                     double desconto)
    {
        db().execute("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_VENDEDOR, "
                     "ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, "
                     "PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO, "
                     "TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, "
                     "QTD_PAGTOS) values (:pa0, 1, 1, 1, 1, 0, 7, 'C', :pa1, 1, 1, '2024-05-01', "
                     "'2024-06-01', :pa2, :pa3, :pa4, :pa5, :pa6, 0, 0, 0)",
                     {id, numNota, valor, pago, multa, juros, desconto});
    }

    // Reads the row the dataset currently stands on, so a test must locate or step to the right
    // row first. A null field reads as 0, which the report over no orders depends on.
    static double num(ClientDataSet *ds, const char *campo)
    {
        return ds->fieldByName(QString::fromLatin1(campo))->asFloat();
    }
};

TEST_F(EventosBuffet, PriceChoicesAndPackageListsComeFromTheDatabase)
{
    // In SQL, joining a null to a text gives null, so this price is expected to lose its whole
    // PACOTE description and not just the part about the days.
    aPrice(2, 1, 80, 2200.5, QVariant()); // no period text
    aPrice(3, 1, 100, 2600, QString::fromUtf8("Domingo"));
    db().execute("insert into BUFFET_INF_PACOTES (ID, ID_EMPRESA, NOME_PACOTE) values "
                 "(2, 1, 'SEM PRECO')");

    ASSERT_TRUE(DM_Eventos_Client->Selecionar_Buffet_Inf_Pacotes_Precos(" and ID_EMPRESA = :pa0",
                                                                        " Order By ID", {1}));
    ClientDataSet *precos = DM_Eventos_Client->cdsBuffet_inf_pac_Precos_select;
    ASSERT_EQ(precos->recordCount(), 3);
    EXPECT_EQ(text(precos, "PACOTE"), QString::fromUtf8("Pagantes: 50 - Valor: R$ 1500.00 Dia(s): Sábado"));
    // The rows are ordered by ID, so the second one is price 2, the one stored without a period.
    precos->next();
    EXPECT_TRUE(precos->fieldByName("PACOTE")->isNull());

    // One row per price: the package without prices is not listed.
    ASSERT_TRUE(DM_Eventos_Client->Selecionar_Buffet_Inf_Pacotes_Rel("", " Order By BIP_P.PAGANTES"));
    ClientDataSet *rel = DM_Eventos_Client->cdsBuffet_Pac_Rel_Resumo;
    EXPECT_EQ(rel->recordCount(), 3);
    EXPECT_FALSE(rel->locate("NOME_PACOTE", "SEM PRECO"));
    // The failed locate says nothing about where the dataset stands, so go back to the start.
    // Sorted by paying guests (50, 80, 100), the first row is price 1 with its 1500.
    rel->first();
    EXPECT_DOUBLE_EQ(num(rel, "xValor"), 1500);
}

TEST_F(EventosBuffet, AnOrdersTotalsAndStatusTexts)
{
    // The gross figure over everything is 1000 + 150 for persons + 80 for the menu + 20 for
    // problems = 1250. The second order has no extras, so its figure stays at 500.
    anOrder({.id = 1, .dia = QDate(2024, 5, 4), .status = "F", .bruto = 1000, .adPessoa = 150,
             .adCardapio = 80, .problemas = 20, .liquido = 1250, .qtdAdicional = 3});
    anOrder({.id = 2, .dia = QDate(2024, 5, 5), .status = "C", .bruto = 500, .liquido = 500});

    ASSERT_TRUE(DM_Eventos_Client->Selecionar_Buffet_Inf_Pedido_CRUD(" and ID = :pa0", "", {1}));
    EXPECT_DOUBLE_EQ(num(DM_Eventos_Client->cdsBuffet_Inf_Pedido, "xTotalBrutoTudo"), 1250);
    EXPECT_EQ(text(DM_Eventos_Client->cdsBuffet_Inf_Pedido, "xPacotePrFixo"), "Sim");

    // The two dates take :pa0 and :pa1, so the caller's own filter has to start at :pa2, and the
    // list at the end holds only the values from there on. Queries without a period start at :pa0
    // instead.
    ASSERT_TRUE(DM_Eventos_Client->Consulta_Buffet_Inf_Periodo(
        "BIP.DATA_EVENTO", QDate(2024, 5, 1), QDate(2024, 5, 31), " and BIP.ID_EMPRESA = :pa2",
        false, {1}));
    ClientDataSet *ds = DM_Eventos_Client->cdsConsulta_Buffet_Inf_Pedido;
    ASSERT_EQ(ds->recordCount(), 2);
    struct Caso
    {
        int id;
        const char *longo, *curto;
        double brutoTudo;
    };
    // The rows are found by order id, so the loop does not depend on the order in which the query
    // returns them. Both the long and the short text are derived from the same status letter.
    for (const Caso &c : {Caso{1, "Pedido Fechado", "Fechado", 1250},
                          Caso{2, "Sem Pedido", "Nenhum", 500}}) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(ds->locate("PED_ID", c.id));
        EXPECT_EQ(text(ds, "xStatus_Pedido"), c.longo);
        EXPECT_EQ(text(ds, "xStatus_PedidoResumo"), c.curto);
        EXPECT_DOUBLE_EQ(num(ds, "xTotalBrutoTudo"), c.brutoTudo);
        EXPECT_EQ(text(ds, "TEMA_DA_FESTA"), "PIRATAS");
    }
    ASSERT_TRUE(ds->locate("PED_ID", 1));
    // This figure comes from the count times the price, 3 × 50, and agrees with the stored
    // adPessoa of 150 because the test chose them to match.
    EXPECT_DOUBLE_EQ(num(ds, "xTotalAdicional"), 150); // 3 persons at 50
    EXPECT_EQ(text(ds, "xDiaSemana"), QString::fromUtf8("Sábado"));

    // A date column outside the list is refused; a failing query also shows what it ran.
    EXPECT_FALSE(DM_Eventos_Client->Consulta_Buffet_Inf_Periodo(
        "BIP.OBSERVACAO", QDate(2024, 5, 1), QDate(2024, 5, 31), "", true));
    // Counted after the refused call above, so whatever that one reported is left out. BIP.DATA is
    // an accepted column; here it is the unknown column in the filter that makes the database
    // fail, which must add exactly two messages: the error, then the query text.
    const int antes = messages->texts().size();
    EXPECT_FALSE(DM_Eventos_Client->Consulta_Buffet_Inf_Periodo(
        "BIP.DATA", QDate(2024, 5, 1), QDate(2024, 5, 31), " and NAO_EXISTE = 1", true));
    ASSERT_EQ(messages->texts().size(), antes + 2);
    EXPECT_TRUE(messages->texts()[antes].startsWith(
        "Erro SQL \"Consulta Periodo Buffet Infantil Pedido\":"));
    EXPECT_TRUE(messages->texts()[antes + 1].contains("NAO_EXISTE"));
}

TEST_F(EventosBuffet, HonoureesAndExtraMenuItemsOfAnOrder)
{
    anOrder({.id = 1, .dia = QDate(2024, 5, 4)});
    // With no honourees there is no highest number, and the method answers 0 instead of failing.
    // After the insert below the same call gives 1.
    EXPECT_EQ(DM_Eventos_Client->SelecionaHomenageadosBuffet_Inf_MaxID(
                  " and ID_BUFFET_INF_PEDIDO = :pa0", {1}),
              0);

    // The order screen numbers the honourees itself.
    ClientDataSet *h = DM_Eventos_Client->cdsBuffet_Inf_Homenageados;
    // The condition 1=2 matches no row, so the dataset opens with its columns but empty, ready for
    // an append without loading existing honourees.
    DM_Eventos_Client->Selecionar_Buffet_Inf_Homenageados_CRUD(" and 1=2", "");
    h->append();
    // Unlike the unit and the menu item further down, an honouree gets no number on append. A row
    // posted without setting ID would have no key.
    EXPECT_TRUE(h->fieldByName("ID")->isNull());
    h->fieldByName("ID")->setAsInteger(1);
    h->fieldByName("ID_EMPRESA")->setAsInteger(1);
    h->fieldByName("ID_BUFFET_INF_PEDIDO")->setAsInteger(1);
    h->fieldByName("ID_CLIENTE")->setAsInteger(1);
    h->fieldByName("NOME")->setAsString("JOAOZINHO");
    // Counted back from today so that the expected age of 5 holds on whatever day the test runs; a
    // fixed birth date would break it a year later.
    h->fieldByName("DTNASCIMENTO")->setValue(QDate::currentDate().addYears(-5));
    h->post();
    // The post keeps the row in the dataset, and applyUpdates sends it to the database. The
    // argument 0 tolerates no errors and the result is the number of errors, so 0 means the row
    // was stored.
    EXPECT_EQ(h->applyUpdates(0), 0);
    EXPECT_EQ(DM_Eventos_Client->SelecionaHomenageadosBuffet_Inf_MaxID(
                  " and ID_BUFFET_INF_PEDIDO = :pa0", {1}),
              1);
    ASSERT_TRUE(DM_Eventos_Client->SelecionaHomenageadosBuffet_Inf(" and EV.ID = :pa0", "", {1}));
    ClientDataSet *c = DM_Eventos_Client->cdsConsulta_Buffet_Inf_Homenageados;
    EXPECT_EQ(c->fieldByName("xIdade")->asInteger(), 5);
    EXPECT_EQ(text(c, "NOMECLIENTE"), "ANA FESTEIRA");

    // The menu: a unit and an item from their generators, the extra item keyed by the order.
    db().execute("set generator GEN_BUFFET_INF_UNIDADE_ID to 10");
    // A generator adds one before it hands out a value, so from 10 and 20 the next keys are 11 for
    // the unit and 21 for the item. The literal 11 and 21 below depend on these two settings.
    db().execute("set generator GEN_BUFFET_INF_CARDAPIO_ID to 20");
    ClientDataSet *u = DM_Eventos_Client->cdsBuffet_Inf_Unidade;
    u->open();
    u->append();
    u->fieldByName("UNIDADE_MEDIDA")->setAsString("CENTO");
    u->post();
    EXPECT_EQ(u->applyUpdates(0), 0);
    ClientDataSet *m = DM_Eventos_Client->cdsBuffet_Inf_Cardapio;
    m->open();
    m->append();
    // The unit applied just above. It has to be in the database before the item refers to it.
    m->fieldByName("ID_UNIDADE")->setAsInteger(11);
    m->fieldByName("DESCRICAO")->setAsString("COXINHA");
    m->fieldByName("VALOR")->setAsFloat(45);
    m->post();
    EXPECT_EQ(m->applyUpdates(0), 0);
    // The test set neither column: the key comes from the generator and the company from the
    // module.
    EXPECT_EQ(count("BUFFET_INF_CARDAPIO", "ID = 21 and ID_EMPRESA = 1"), 1);

    ClientDataSet *a = DM_Eventos_Client->cdsBuffet_Inf_Ped_Card_Adic;
    DM_Eventos_Client->Selecionar_Buffet_Inf_Pedido_Card_Adicional_CRUD(" and 1=2", "");
    a->append();
    a->fieldByName("ID_PEDIDO")->setAsInteger(1);
    a->fieldByName("ID_EMPRESA")->setAsInteger(1);
    a->fieldByName("ID_CARDAPIO")->setAsInteger(21);
    a->fieldByName("QUANTIDADE")->setAsFloat(2);
    // The total for the quantity, 2 × 45, is entered by hand; nothing in this test has it
    // calculated from the item's price.
    a->fieldByName("VALOR")->setAsFloat(90);
    a->fieldByName("CORTESIA")->setAsString("S");
    a->post();
    EXPECT_EQ(a->applyUpdates(0), 0);
    ASSERT_TRUE(DM_Eventos_Client->Consulta_Buffet_Inf_Pedido_Card_Adicional(
        " and BIPCA.ID_PEDIDO = :pa0", "", {1}));
    ClientDataSet *extras = DM_Eventos_Client->cdsConsulta_Buffet_inf_Ped_Card_Adic;
    // Neither text is stored in the extra item. The description is reached through ID_CARDAPIO 21,
    // and the unit of measure through that item's ID_UNIDADE 11.
    EXPECT_EQ(text(extras, "DESCRICAO"), "COXINHA");
    EXPECT_EQ(text(extras, "UNIDADE_MEDIDA"), "CENTO");
    EXPECT_EQ(text(extras, "xCortesia"), "Sim");
}

TEST_F(EventosBuffet, TheOrderScreensDataIsTheCompanys)
{
    // A package of company 2 as a counterexample: if the order screen dropped its company filter,
    // the count of packages below would be 2.
    db().execute("insert into BUFFET_INF_PACOTES (ID, ID_EMPRESA, NOME_PACOTE) values "
                 "(9, 2, 'DE OUTRA EMPRESA')");
    DM_Eventos_Client->Prepara_SQL_Abertura_Buffet_Inf_Pedido();
    // Opening the screen's datasets reports failures as messages, so an empty list shows that no
    // query complained before the counts are looked at.
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(DM_Eventos_Client->cdsBuffet_Inf_Pacotes->recordCount(), 1);
    EXPECT_EQ(DM_Eventos_Client->cdsBuffet_inf_pac_Precos->recordCount(), 1);
    EXPECT_TRUE(DM_Eventos_Client->cdsEventos_Local_Salao->active());
    // Customers and sellers are not datasets of the events module. They come from the shared party
    // lookups, which the same preparation call must have opened.
    EXPECT_TRUE(partyLookups().cdsClienteLookup->locate("ID", 1));
    EXPECT_TRUE(partyLookups().cdsConsVendedor->active());
}

TEST_F(EventosBuffet, PeriodTotalsSplitOpenAndClosedOrders)
{
    // One dataset serves both calls of the summary. The second call replaces the rows, so the
    // pointer stays valid but the empty figures must be checked before the orders are added.
    ClientDataSet *resumo = DM_Eventos_Client->cdsRel_Pedido_Buffet_inf_Resumo;
    // No orders: one row of nulls, rates 0; the grouped members find nothing.
    ASSERT_TRUE(DM_Eventos_Client->Relatorio_Buffet_Inf_Periodo_Resumo(
        "BIP.DATA_EVENTO", QDate(2024, 5, 1), QDate(2024, 5, 31), "", true));
    EXPECT_EQ(resumo->fieldByName("CONTAR_PEDIDO")->asInteger(), 0);
    EXPECT_DOUBLE_EQ(num(resumo, "xTotalBruto"), 0);
    // The rate divides the discount by the gross total, which is 0 here; the expected 0 shows that
    // the division is avoided.
    EXPECT_DOUBLE_EQ(num(resumo, "xTaxaDesconto"), 0);
    // A sum without grouping returns one row even over nothing, while a grouped query returns
    // none. The daily report therefore answers false for an empty period where the summary answers
    // true.
    EXPECT_FALSE(DM_Eventos_Client->Relatorio_Buffet_Inf_Periodo_Diario(
        "BIP.DATA_EVENTO", QDate(2024, 5, 1), QDate(2024, 5, 31), "", true));

    // The net total of 900 is deliberately not 1250 - 125 = 1125. A report that worked out the net
    // itself instead of reading the stored one would fail the checks below.
    anOrder({.id = 1, .dia = QDate(2024, 5, 4), .status = "A", .bruto = 1000, .adPessoa = 200,
             .adCardapio = 50, .desconto = 125, .liquido = 900, .qtdAdicional = 4});
    anOrder({.id = 2, .dia = QDate(2024, 5, 4), .status = "F", .liquido = 1100});
    // An order whose theme is gone counts nowhere.
    anOrder({.id = 3, .dia = QDate(2024, 5, 5), .status = "F", .liquido = 5000, .tema = 99});

    ASSERT_TRUE(DM_Eventos_Client->Relatorio_Buffet_Inf_Periodo_Resumo(
        "BIP.DATA_EVENTO", QDate(2024, 5, 1), QDate(2024, 5, 31), " and BIP.ID_EMPRESA = :pa2",
        true, {1}));
    // Status "A" goes into PEDIDO_VENDA and status "F" into VENDA_REALIZADA. Order 3 is closed
    // too, so if its missing theme did not drop it, the second figure would be 6100 and the count
    // 3.
    EXPECT_DOUBLE_EQ(num(resumo, "PEDIDO_VENDA"), 900);
    EXPECT_DOUBLE_EQ(num(resumo, "VENDA_REALIZADA"), 1100);
    EXPECT_EQ(resumo->fieldByName("PEDIDO_VENDA_CONTA")->asInteger(), 1);
    EXPECT_EQ(resumo->fieldByName("VENDA_REALIZADA_CONTA")->asInteger(), 1);
    EXPECT_EQ(resumo->fieldByName("CONTAR_PEDIDO")->asInteger(), 2);
    // Gross is 1000 + 200 + 50 = 1250, and the discount of 125 is 10 percent of that, not of the
    // 1000 alone.
    EXPECT_DOUBLE_EQ(num(resumo, "xTotalBruto"), 1250);
    EXPECT_DOUBLE_EQ(num(resumo, "xTaxaDesconto"), 10);
    // The additional persons' total as it stands, not again times their count.
    EXPECT_DOUBLE_EQ(num(resumo, "PED_TOTAL_ADICIONAL_PESSOA"), 200);
    // Worked out from the rate and not from the stored commission value, which is 0: 10 percent of
    // 900 plus 10 percent of 1100 gives 90 + 110 = 200.
    EXPECT_DOUBLE_EQ(num(resumo, "PED_COMISSAO_PAGAR"), 200);

    ASSERT_TRUE(DM_Eventos_Client->Relatorio_Buffet_Inf_Periodo_Diario(
        "BIP.DATA_EVENTO", QDate(2024, 5, 1), QDate(2024, 5, 31), "", true));
    ClientDataSet *diario = DM_Eventos_Client->cdsRel_Pedido_inf_Diario;
    // Both counted orders fall on 4 May and share a row with 900 + 1100 = 2000 net. Order 3 on the
    // 5th would have made a second row.
    ASSERT_EQ(diario->recordCount(), 1);
    EXPECT_DOUBLE_EQ(num(diario, "xTotalLiquido"), 2000);
    EXPECT_DOUBLE_EQ(num(diario, "xDesconto"), 125);

    // The first argument names the column to group by, and it becomes part of the query text. It
    // is therefore checked like the date column: C.NOME is accepted, while a list that adds a
    // second column is refused with an error message.
    ASSERT_TRUE(DM_Eventos_Client->Relatorio_Buffet_Inf_Periodo_Cliente(
        "C.NOME", "BIP.DATA", QDate(2024, 5, 1), QDate(2024, 5, 31), "", true));
    EXPECT_EQ(text(DM_Eventos_Client->cdsRel_Pedido_inf_Cliente, "NOME"), "ANA FESTEIRA");
    EXPECT_FALSE(DM_Eventos_Client->Relatorio_Buffet_Inf_Periodo_Cliente(
        "C.NOME, C.SENHA", "BIP.DATA", QDate(2024, 5, 1), QDate(2024, 5, 31), "", true));
    EXPECT_TRUE(messages->texts().last().startsWith(
        "Erro SQL \"Relatório Resumo Cliente/Vendedor - Periodo Buffet Infantil Pedido\":"));
}

// Month first, then year: January 2024 comes before March 2023.
TEST_F(EventosBuffet, TheMonthlyTotalsRunMonthFirst)
{
    anOrder({.id = 1, .dia = QDate(2023, 3, 10), .status = "F", .liquido = 300});
    anOrder({.id = 2, .dia = QDate(2024, 1, 20), .status = "A", .liquido = 400});
    // A second January order with the other status: the month must come out as one row with 400
    // open and 100 closed, not as a row per status.
    anOrder({.id = 3, .dia = QDate(2024, 1, 21), .status = "F", .liquido = 100});
    ASSERT_TRUE(DM_Eventos_Client->Relatorio_Buffet_Inf_Periodo_Mensal(
        "BIP.DATA_EVENTO", QDate(2023, 3, 1), QDate(2024, 2, 29), "", true));
    ClientDataSet *m = DM_Eventos_Client->cdsRel_Pedido_inf_Mensal;
    ASSERT_EQ(m->recordCount(), 2);
    m->first();
    EXPECT_EQ(m->fieldByName("ANO")->asInteger(), 2024);
    EXPECT_EQ(m->fieldByName("MES")->asInteger(), 1);
    EXPECT_DOUBLE_EQ(num(m, "PEDIDO_VENDA"), 400);
    EXPECT_DOUBLE_EQ(num(m, "VENDA_REALIZADA"), 100);
    m->next();
    EXPECT_EQ(m->fieldByName("ANO")->asInteger(), 2023);
    EXPECT_EQ(m->fieldByName("MES")->asInteger(), 3);
}

TEST_F(EventosBuffet, ReceivablesOfTheOrdersAndWhatIsLeftToPay)
{
    // The receivable's number must equal this order's id. Document type 1 and payment type 1
    // follow because the receivable and its receipt name them.
    anOrder({.id = 1, .dia = QDate(2024, 5, 4), .liquido = 500});
    db().execute("update or insert into TIPODOCUMENTO (ID, DESCRICAO) values (1, 'BOLETO')");
    db().execute("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, "
                 "ID_NFCE_BANDEIRACARTAO) values (1, 'DINHEIRO', 1, 1)");
    aReceivable(101, 1, 500, 300, 10, 5, 15);
    aReceivable(102, 77, 999, 0, 0, 0, 0); // not an order's
    // The receipt repeats the amounts already stored as totals on receivable 101: 300 paid, 5
    // interest, 10 penalty, 15 discount. Nothing here carries them over from one table to the
    // other, so the two must be kept equal by hand.
    db().execute("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, "
                 "ID_TIPO_PAGAMENTO, ID_EMPRESA, ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, "
                 "ID_CAIXA, DT_PAGAMENTO, VALOR, VALOR_JUROS, VALOR_MULTA, VALOR_DESCONTO, "
                 "VALOR_OUTROS) values (1, 101, 1, 1, 7, 1, 0, 0, '2024-05-04', 300, 5, 10, 15, 0)");

    ASSERT_TRUE(DM_Eventos_Client->Relatorio_Buffet_Inf_Periodo_CR_Resumo(
        "BIP.DATA_EVENTO", QDate(2024, 5, 1), QDate(2024, 5, 31), "", true));
    ClientDataSet *cr = DM_Eventos_Client->cdsRel_Pedido_inf_CR_Resumo;
    ASSERT_EQ(cr->recordCount(), 1);
    EXPECT_DOUBLE_EQ(num(cr, "xTotalPagar"), 500);
    // The penalty and interest, 10 + 5, cancel the discount of 15, so what is left is 500 - 300 =
    // 200.
    EXPECT_DOUBLE_EQ(num(cr, "xTotalSaldo"), 200);

    // The period now applies to the day of payment, 4 May. The receivable itself falls due in
    // June, outside the period.
    ASSERT_TRUE(DM_Eventos_Client->Relatorio_Buffet_Inf_Periodo_CRP_Vendedor_Resumo(
        "LARP.DT_PAGAMENTO", QDate(2024, 5, 1), QDate(2024, 5, 31), "", true));
    ClientDataSet *crp = DM_Eventos_Client->cdsRel_Pedido_inf_CRP_Vendedor_Resumo;
    EXPECT_EQ(text(crp, "NOME_VENDEDOR"), "CARLOS");
    // The value of the receipt, 300, and not the 500 of the receivable it pays.
    EXPECT_DOUBLE_EQ(num(crp, "xValor_Documento"), 300);
    EXPECT_DOUBLE_EQ(num(crp, "xTotal_Multa"), 10);

    // Each of the other members runs over the same rows.
    ASSERT_TRUE(DM_Eventos_Client->Relatorio_Buffet_Inf_Periodo_CR_Vendedor_Resumo(
        "BIP.DATA", QDate(2024, 5, 1), QDate(2024, 5, 31), "", true));
    EXPECT_DOUBLE_EQ(num(DM_Eventos_Client->cdsRel_Pedido_inf_CR_Vendedor_Resumo, "xTotalSaldo"),
                     200);
    ASSERT_TRUE(DM_Eventos_Client->Relatorio_Buffet_Inf_Periodo_CRP_Resumo(
        "LARP.DT_PAGAMENTO", QDate(2024, 5, 1), QDate(2024, 5, 31), "", true));
    // This summary has no dataset of its own. The scratch dataset holds the result of the latest
    // query that used it, so read it before calling the next such member.
    EXPECT_DOUBLE_EQ(num(DM_Eventos_Client->sds_Con_2Camadas, "TOTAL_JUROS"), 5);
    ASSERT_TRUE(DM_Eventos_Client->Relatorio_Buffet_Inf_Periodo_CR_Resumo_SemVinculoPedido(
        "LARP.DT_PAGAMENTO", QDate(2024, 5, 1), QDate(2024, 5, 31), "", true));
    EXPECT_DOUBLE_EQ(num(cr, "xTotal_Pago"), 300);

    // Every receipt, tied to an order or not, lands in the module's scratch dataset.
    ASSERT_TRUE(DM_Eventos_Client->Relatorio_Buffet_Inf_Periodo_CRP_Resumo_SemVinculoPedido(
        "LARP.DT_PAGAMENTO", QDate(2024, 5, 1), QDate(2024, 5, 31), "", true));
    EXPECT_DOUBLE_EQ(num(DM_Eventos_Client->sds_Con_2Camadas, "TOTAL_PAGO"), 300);
}

} // namespace
