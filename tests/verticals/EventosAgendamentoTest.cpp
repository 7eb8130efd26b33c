// The events module's booking side: the registries' keys, the agenda of a period and of a
// month with the booking texts, and the day count of a hall.
#include "EventosFixture.h"

namespace {

// Six bookings, one for each combination of letters, go through three queries that must agree on
// the texts. The summary is read first through the module's source function, then one row is read
// through the booking registry and one through the full agenda.
TEST_F(EventosTest, TheRegistriesAgendaTabShowsEachBookingsStatusTexts)
{
    struct Caso
    {
        // Also the day of May 2024 the booking falls on, so a single day later picks out a single
        // case.
        int id;
        // QVariant rather than a string, so that a case can store null as well as an empty text.
        QVariant status, fechado;
        const char *xStatus, *xFechado;
    };
    // The two columns are worked out independently: in case 3 the status is known while the order
    // text falls back to "Sem Pedido".
    const Caso casos[] = {
        {1, "R", "A", "Reservado", "Pedido Aberto"},
        {2, "C", "F", "Confirmado", "Pedido Fechado"},
        {3, "X", "", "Prazo Vencido", "Sem Pedido"},
        // The letters are compared exactly: lower case and empty are not known.
        {4, "r", "f", "Não Informado", "Sem Pedido"},
        {5, "", QVariant(), "Não Informado", "Sem Pedido"},
        {6, QVariant(), "a", "Não Informado", "Sem Pedido"},
    };
    // Days 1 to 6 all lie inside the period of 1 to 31 May asked for below, hence the six records.
    for (const Caso &c : casos)
        aBooking(c.id, QDate(2024, 5, c.id), c.status, c.fechado);

    // As the customer registry asks, through the module's narrow source.
    ASSERT_TRUE(ModulosVerticais::fontes().agendamentos);
    // The condition is a fragment that starts with " and" and names the columns through the alias
    // EA, because it is added to a statement that already has its own.
    ClientDataSet *ds = ModulosVerticais::fontes().agendamentos(
        QDate(2024, 5, 1), QDate(2024, 5, 31), " and EA.ID_EMPRESA=1 and EA.ID_CLIENTE=1",
        " Order By EA.data DESC,EA.horario_inicio");
    // The source hands back the data module's own data set, not a copy, so the caller must not
    // delete it and a later summary query refills it.
    ASSERT_EQ(ds, DM_Eventos_Client->cdsConsulta_Agendamento_Resumo);
    EXPECT_EQ(ds->recordCount(), 6);
    for (const Caso &c : casos) {
        // Puts the booking's id into the message of a failing check, which would otherwise not
        // tell the case.
        SCOPED_TRACE(c.id);
        // Moves the current row, which the reads below depend on. Without the assert a missed id
        // would have them compare another booking's texts.
        ASSERT_TRUE(ds->locate("ID_AGENDA", c.id));
        EXPECT_EQ(text(ds, "xStatus"), QString::fromUtf8(c.xStatus));
        EXPECT_EQ(text(ds, "xFechado"), QString::fromUtf8(c.xFechado));
        EXPECT_EQ(text(ds, "LOCAL_SALAO_EVENTO"), "SALAO AZUL");
        EXPECT_EQ(text(ds, "VENDEDORAGENDA"), "CARLOS");
    }
    EXPECT_EQ(ds->fieldByName("VENDEDORAGENDA")->displayLabel(), "Vendedor(a)");

    // The booking registry and the full agenda work out the same texts (the halls open, as
    // the booking screen opens them for its lookups).
    DM_Eventos_Client->cdsEventos_Local_Salao->open();
    // Booking 4 holds the lower-case "r", so the registry must reach the same "Não Informado" as
    // the summary did.
    ASSERT_TRUE(DM_Eventos_Client->Selecionar_Agendamento_Evento_CRUD(" and ID = :pa0", "", {4}));
    EXPECT_EQ(text(DM_Eventos_Client->cdsEventos_Agendamento, "xStatus"), "Não Informado");
    EXPECT_EQ(text(DM_Eventos_Client->cdsEventos_Agendamento, "lookupLocalSalao"), "SALAO AZUL");
    ClientDataSet *completa = DM_Eventos_Client->cdsConsulta_Eventos_Agendamento;
    // Both bounds on 1 May leave booking 1 alone, status "R". That day was a Wednesday, hence
    // "Quarta".
    ASSERT_TRUE(DM_Eventos_Client->Selecionar_Consulta_Agendamento_Eventos(
        QDate(2024, 5, 1), QDate(2024, 5, 1), " and EA.ID_EMPRESA=1", ""));
    EXPECT_EQ(completa->recordCount(), 1);
    EXPECT_EQ(text(completa, "xStatus"), "Reservado");
    EXPECT_EQ(text(completa, "xSemana"), "Quarta");
    EXPECT_EQ(text(completa, "NOME"), "ANA FESTEIRA");
}

// The bookings sit on the edges: the first and last day of a leap-year February, the day after it,
// and the same month a year earlier.
TEST_F(EventosTest, ThePeriodAndMonthQueriesTakeWholeDays)
{
    aBooking(1, QDate(2024, 2, 1), "R", "");
    aBooking(2, QDate(2024, 2, 29), "C", "");
    aBooking(3, QDate(2024, 3, 1), "C", "");
    // Booking 4 belongs to company 2, so that company gets its own seller and event type before
    // the booking is made.
    db().execute("insert into VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO) values "
                 "(1, 2, 'CARLOS', -1)");
    db().execute("insert into EVENTOS_TIPO_EVENTO (ID, ID_EMPRESA, DESCRICAO) values "
                 "(2, 2, 'ANIVERSARIO')");
    aBooking(4, QDate(2024, 2, 10), "C", "", 1, 2);
    aBooking(5, QDate(2023, 2, 10), "C", "");
    auto *resumo = DM_Eventos_Client->cdsConsulta_Agendamento_Resumo;

    // A start after the end finds nothing.
    EXPECT_FALSE(DM_Eventos_Client->Selecionar_Consulta_Agendamento_Resumo(
        QDate(2024, 2, 29), QDate(2024, 2, 1), "", ""));
    // False alone only means that nothing was found; the empty message list shows that no error
    // was reported.
    EXPECT_TRUE(messages->texts().isEmpty());
    // One day, both bounds on it.
    ASSERT_TRUE(DM_Eventos_Client->Selecionar_Consulta_Agendamento_Resumo(
        QDate(2024, 2, 29), QDate(2024, 2, 29), "", ""));
    // Booking 2 on the 29th. It would be missed if either bound were exclusive.
    EXPECT_EQ(resumo->recordCount(), 1);

    // February 2024 of every company unless the condition restricts it.
    ASSERT_TRUE(DM_Eventos_Client->Selecionar_Consulta_Agendamento_ResumoMesAno(2, 2024, "", ""));
    // Bookings 1, 2 and 4. Booking 3 is in March, and booking 5 is in February but of 2023, so the
    // year has to be compared too.
    EXPECT_EQ(resumo->recordCount(), 3);
    // The caller's values are numbered after the query's own: the first one is :pa2 here, :pa1 in
    // the day count of a hall and :pa0 in a registry's condition.
    ASSERT_TRUE(DM_Eventos_Client->Selecionar_Consulta_Agendamento_ResumoMesAno(
        2, 2024, " and EA.ID_EMPRESA = :pa2", "", {1}));
    // Booking 4 of company 2 drops out, leaving 1 and 2.
    EXPECT_EQ(resumo->recordCount(), 2);
}

TEST_F(EventosTest, TheDayCountOfAHall)
{
    const QDate dia(2024, 6, 15);
    EXPECT_EQ(DM_Eventos_Client->Verificar_Local_Agendamento_Dia(dia, "", ""), 0);
    aBooking(1, dia, "R", "", 1);
    aBooking(2, dia, "C", "", 1);
    aBooking(3, dia, "C", "", 2);
    // Bookings 1 and 2 count although one is "R" and the other "C"; booking 3 is in hall 2.
    EXPECT_EQ(DM_Eventos_Client->Verificar_Local_Agendamento_Dia(
                  dia, " and ID_LOCAL_SALAO = :pa1 and ID_EMPRESA = :pa2", "", {1, 1}),
              2);
    // Leaving out the booking being edited.
    EXPECT_EQ(DM_Eventos_Client->Verificar_Local_Agendamento_Dia(
                  dia, " and ID_LOCAL_SALAO = :pa1 and ID <> :pa2", "", {1, 2}),
              1);
    // A failing statement tells and counts nothing.
    EXPECT_EQ(DM_Eventos_Client->Verificar_Local_Agendamento_Dia(dia, " and NAO_EXISTE = 1", ""),
              0);
    // Must stop the test when it fails, since last() may not be called on an empty list.
    ASSERT_FALSE(messages->texts().isEmpty());
    // The count is 0 for a free day as well, so the message is what tells a failure apart. Only
    // its beginning is compared.
    EXPECT_TRUE(messages->texts().last().startsWith(
        "Erro SQL \"Verificar mais de um Agendamento no Local/Salão\":"));
}

// A generator is raised before its value is used, so 40 gives key 41 and 60 gives key 61. Neither
// row sets its ID by hand.
TEST_F(EventosTest, NewRegistryRowsTakeTheirKeysFromTheirGenerators)
{
    db().execute("set generator GEN_EVENTOS_TIPO_EVENTO_ID to 40");
    db().execute("set generator GEN_EVENTOS_LOCAL_SALAO_ID to 60");
    // Set before the append, as the new event type is expected to carry this company without the
    // test filling it in.
    DMClient->idEmpresa_DM = 1;

    auto *tipos = DM_Eventos_Client->cdsEventos_Tipo_Evento;
    // The condition is never true, so the data set opens with its columns but without rows, ready
    // for an append.
    DM_Eventos_Client->Selecionar_Tipo_Evento_CRUD(" and 1=2", "");
    tipos->append();
    tipos->fieldByName("DESCRICAO")->setAsString("CASAMENTO");
    tipos->post();
    // The post only changes the data set in memory; this writes to the database. It returns the
    // number of errors, so 0 is success.
    EXPECT_EQ(tipos->applyUpdates(0), 0);
    EXPECT_EQ(scalar("select ID_EMPRESA from EVENTOS_TIPO_EVENTO where ID = 41").toInt(), 1);

    // A hall belongs to no company.
    auto *saloes = DM_Eventos_Client->cdsEventos_Local_Salao;
    saloes->open();
    saloes->append();
    saloes->fieldByName("DESCRICAO_LOCAL")->setAsString("SALAO NOVO");
    saloes->fieldByName("ID_MUNICIPIO")->setAsInteger(-1);
    saloes->post();
    EXPECT_EQ(saloes->applyUpdates(0), 0);
    EXPECT_EQ(count("EVENTOS_LOCAL_SALAO", "ID = 61 and DESCRICAO_LOCAL = 'SALAO NOVO'"), 1);
}

// Sale 5 of customer 1 with three payments and a receivable of its own; customer 2's
// receivable of another document carries the same number.
class EventosVendaExclusoes : public EventosTest
{
protected:
    // Builds rows that differ from the sale's own in just one respect, so a delete with too wide a
    // condition takes one of them and fails a count.
    void SetUp() override
    {
        // Comes first because the statements below use what the base fixture prepares.
        EventosTest::SetUp();
        // Switches the audit log on for company 1; the tests count the rows it produces.
        db().execute("update or insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, SALVAR_LOG) "
                     "values (1, 1, 'S') matching (ID)");
        // Closed so that the settings are read again with the row just written, not kept from an
        // earlier opening.
        DMClient->cdsConfiguracoesGerais->close();
        DMClient->idEmpresa_DM = 1;
        db().execute("insert into EVENTOS_VENDAS (ID, ID_EMPRESA, ID_TEMA, ID_CLIENTE, "
                     "ID_LOCAL_SALAO, ID_TIPO_EVENTO, ID_PACOTES, ID_AGENDAMENTO, ID_USUARIO, "
                     "ID_ICMS, ID_CFOP, ID_VENDEDOR, ID_FORMAPAGAMENTO, DATA, HORA, "
                     "QTD_CONVIDADO_ADULTO, QTD_CONVIDADO_CRIANCA, QTD_PESSOAS_ADICIONAL, "
                     "CUSTO_GARCAO, CUSTO_DO_PACOTE, STATUS_VENDA) values (5, 1, 1, 1, 1, 1, 1, "
                     "1, 7, 1, '5.102', 1, 1, '2024-05-01', '10:00', 50, 10, 0, 0, 'S', 'F')");
        for (int id : {1, 2, 3})
            db().execute("insert into EVENTOS_VENDAS_PAGAMENTO (ID, ID_EVENTOS_VENDAS, ID_EMPRESA, "
                         "ID_TIPOPAGAMENTO, VALOR, DATA) values (:pa0, 5, 1, 1, 100, '2024-05-01')",
                         {id});
        // Another sale's payment stays.
        db().execute("insert into EVENTOS_VENDAS_PAGAMENTO (ID, ID_EVENTOS_VENDAS, ID_EMPRESA, "
                     "ID_TIPOPAGAMENTO, VALOR, DATA) values (1, 6, 1, 1, 100, '2024-05-01')");
        db().execute("insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, ID_MUNICIPIO, "
                     "ID_VENDEDOR, PF_PJ, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, "
                     "ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) "
                     "values (2, 1, 1, 'OUTRO', -1, 1, 'F', -1, -1, 0, 0, 0, 0, 1)");
        // Receivable 101 is the sale's own; 102 shares number and origin but has the other
        // customer.
        aReceivable(101, 1, "E");
        aReceivable(102, 2, "E");
    }

    // A receivable numbered 5: of an event sale (origin "E") or of a counter sale ("C").
    void aReceivable(int id, int cliente, const char *origem)
    {
        // NUM_NOTA is fixed at 5, the sale's number, so rows made here can be told apart only by
        // id, customer and origin.
        db().execute("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_VENDEDOR, "
                     "ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, "
                     "PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO, "
                     "TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, "
                     "QTD_PAGTOS) values (:pa0, 1, :pa1, 1, 1, 0, 7, :pa2, 5, 1, 1, '2024-05-01', "
                     "'2024-06-01', 300, 0, 0, 0, 0, 0, 0, 0)",
                     {id, cliente, QString::fromLatin1(origem)});
    }
};

TEST_F(EventosVendaExclusoes, ASalesPaymentsGoWithTheirAuditRows)
{
    EXPECT_TRUE(DM_Eventos_Client->ExcluirRegEventos_VendasPagamentos(5, 7));
    EXPECT_EQ(count("EVENTOS_VENDAS_PAGAMENTO", "ID_EVENTOS_VENDAS = 5"), 0);
    // Sale 6's payment also has ID 1, so a delete by payment ID alone would have removed it.
    EXPECT_EQ(count("EVENTOS_VENDAS_PAGAMENTO"), 1);
    EXPECT_EQ(count("LOG", "ACAO = 'D' and TABELA = 'Cupom Pagamentos' and ID_USUARIO = 7"), 3);
    // The audit text joins name=value pairs with " | ", writing the date day first and the amount
    // without decimals. Ordered by ID, the first row is that of payment 1.
    EXPECT_EQ(scalar("select first 1 CAMPOS from LOG where ACAO = 'D' order by ID").toString(),
              "ID=1 | ID_EVENTOS_VENDAS=5 | ID_TIPOPAGAMENTO=1 | DATA=01/05/2024 | VALOR=100");

    // Nothing left: false, and no further audit row.
    EXPECT_FALSE(DM_Eventos_Client->ExcluirRegEventos_VendasPagamentos(5, 7));
    EXPECT_EQ(count("LOG", "ACAO = 'D'"), 3);
}

TEST_F(EventosVendaExclusoes, OnlyTheSalesOwnReceivablesGo)
{
    // The same customer's counter sale numbered 5 has a receivable of its own.
    aReceivable(103, 1, "C");
    EXPECT_TRUE(DM_Eventos_Client->ExcluirRegEventos_VendasAReceber(5, 7));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "ID = 101"), 0);
    // 102 differs by customer and 103 by origin, so number, customer and origin must all match
    // before a receivable goes.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "ID in (102, 103)"), 2);
    EXPECT_EQ(count("LOG", "ACAO = 'D' and TABELA = 'Lançamentos A Receber'"), 1);
    EXPECT_FALSE(DM_Eventos_Client->ExcluirRegEventos_VendasAReceber(5, 7));
    // The sale has no cheques, and as with the other deletes, finding nothing gives false.
    EXPECT_FALSE(DM_Eventos_Client->ExcluirRegEventos_VendasCheques(5, 7));
}

TEST_F(EventosVendaExclusoes, ARefusedDeleteLeavesRowsAndAuditAsTheyWere)
{
    // The exception has to exist before the trigger that names it can be created.
    db().execute("create exception E_EVENTO_PAGO 'Pagamento conferido'");
    // Only payment 3 is refused; 1 and 2 could be deleted on their own.
    db().execute("create trigger TR_EVENTO_PAGO for EVENTOS_VENDAS_PAGAMENTO before delete as "
                 "begin if (old.ID = 3) then exception E_EVENTO_PAGO; end");
    EXPECT_FALSE(DM_Eventos_Client->ExcluirRegEventos_VendasPagamentos(5, 7));
    // All three remain, so the delete is all or nothing: one refused row also keeps the others,
    // and no audit row claims a deletion that did not happen.
    EXPECT_EQ(count("EVENTOS_VENDAS_PAGAMENTO", "ID_EVENTOS_VENDAS = 5"), 3);
    EXPECT_EQ(count("LOG", "ACAO = 'D'"), 0);
}

} // namespace
