// The land-lot client module: the frame it stands on (keys, save errors, error titles), the
// lot list and its variants, the single values and the audited deletes.
#include "LotsFixture.h"

#include "data/ServerConnections.h"
#include "platform/data/ClientDataSet.h"

namespace {

// Runs the land-lot module against a database the fixture has filled with eight lots. A test adds
// its own rows by SQL or aReceivable, calls DMLoteamentoClient, then reads the dataset that call
// filled, the value it returned or the texts gathered in messages. Selects here return false both
// for an empty result and for broken SQL, so it is messages that tells the two apart. The datasets
// belong to the module and keep a current row, so a test has to select, then locate, then read the
// fields, in that order.
class LotModule : public LotsTest
{
protected:
    // Both the plain list and the one limited by due date load this same dataset, so a second
    // select replaces the rows and the position the first one left.
    ClientDataSet *lista() { return DMLoteamentoClient->cdsConsulta_LT_Lote; }
    // The list's row of a lot (development, lot).
    bool at(ClientDataSet *ds, int empreendimento, int lote)
    {
        // A match leaves the dataset standing on that row, which num and text then read. Callers
        // assert the result because after a failed search they would be reading some other lot.
        return ds->locate("ID_EMPREENDIMENTO;ID", QVariantList{empreendimento, lote});
    }
    static double num(ClientDataSet *ds, const char *campo)
    {
        return ds->fieldByName(QString::fromLatin1(campo))->asFloat();
    }
    static QString text(ClientDataSet *ds, const char *campo)
    {
        return ds->fieldByName(QString::fromLatin1(campo))->asString();
    }
};

TEST_F(LotModule, TheListWorksOutEachLotsFiguresFromItsStatus)
{
    // The caller's fragment is appended to the module's own conditions, so it starts with "and";
    // :pa0 takes the first value of the list, here company 1.
    ASSERT_TRUE(DMLoteamentoClient->SelecionarConsulta_LT_Lotes(
        " and L.ID_EMPRESA = :pa0 Order By E.ID, L.ID", {1}));
    // The eight rows are exactly the eight cases below, so the count and the searches together
    // prove that no lot is missing or doubled.
    EXPECT_EQ(lista()->recordCount(), 8);
    struct Caso
    {
        int empreendimento, lote;
        const char *status;
        double comissao, parcela, financiado, imovel;
    };
    // Columns follow the order of Caso. For 3/17 the price of 30000 less 6000 down leaves 24000
    // financed, with instalments of 8000. The transferred lot 3/21 is financed like a sold one but
    // pays no commission.
    const Caso casos[] = {
        {3, 17, "Vendido", 1500, 8000, 24000, 30000},
        {3, 18, "Disponível", 0, 0, 0, 0},
        {3, 19, "Reservado", 0, 0, 0, 0},
        // Given back: nothing financed, no property value, no instalment.
        {3, 20, "Devolvido", 0, 0, 0, 0},
        {3, 21, "Transferido", 0, 4000, 20000, 23000},
        // Sold without instalments: the commission on the down payment.
        {3, 22, "Vendido", 1250, 0, 0, 25000},
        // An unknown letter: no text, no commission, financed as a sold lot.
        {3, 23, "", 0, 5000, 25000, 26000},
        {31, 7, "Vendido", 800, 3000, 30000, 40000},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString("%1/%2").arg(c.empreendimento).arg(c.lote).toStdString());
        ASSERT_TRUE(at(lista(), c.empreendimento, c.lote));
        // The expected texts hold accented letters in UTF-8 ("Disponível"), so fromLatin1 would
        // turn one letter into two and the comparison would fail.
        EXPECT_EQ(text(lista(), "xStatus"), QString::fromUtf8(c.status));
        EXPECT_DOUBLE_EQ(num(lista(), "xComissaoPaga"), c.comissao);
        EXPECT_DOUBLE_EQ(num(lista(), "xValor_Parcela"), c.parcela);
        EXPECT_DOUBLE_EQ(num(lista(), "xValor_Financiado"), c.financiado);
        EXPECT_DOUBLE_EQ(num(lista(), "xValorImovel"), c.imovel);
        // The price is copied whatever the status: the returned lot 3/20, whose other figures are
        // all zero, still shows its own.
        EXPECT_DOUBLE_EQ(num(lista(), "xValor_Lote"), num(lista(), "VALOR_LOTE"));
    }
    // The aliases are the dataset's field names, the development's city among them.
    EXPECT_EQ(text(lista(), "NomeEmpreend"), "JARDIM TRINTA E UM");
    // The loop ended on 31/7, so the texts from here on are that lot's; reordering the cases would
    // change what is expected.
    EXPECT_EQ(text(lista(), "NomeVendedor"), "CARLOS CORRETOR");
    EXPECT_EQ(text(lista(), "Distingue_Uniao"), "Novo");
}

// Development 3 with lot 17 and development 31 with lot 7 both give the note 317. Sums matched by
// note alone would mix the two lots, so the receivables are told apart by development and lot.
TEST_F(LotModule, LotsWhoseNotesCollideKeepTheirReceivablesApart)
{
    // Lot 3/17: one paid, one overdue, one still to come; lot 31/7: one overdue. All "317".
    aReceivable(101, 317, 1000, 1000, {2024, 1, 10}, 1, 3, 17);
    aReceivable(102, 317, 1000, 0, {2024, 2, 10}, 1, 3, 17);
    aReceivable(103, 317, 1000, 0, {2030, 3, 10}, 1, 3, 17);
    aReceivable(201, 317, 500, 0, {2024, 1, 10}, 1, 31, 7);
    // Another customer's payment does not count as received by the owner.
    aReceivable(104, 317, 300, 300, {2024, 1, 10}, 2, 3, 17);

    ASSERT_TRUE(DMLoteamentoClient->SelecionarConsulta_LT_Lotes(" and L.ID_EMPRESA = 1 "));
    ASSERT_TRUE(at(lista(), 3, 17));
    // Only 101 counts as received, since the 300 of receivable 104 came from customer 2. To
    // receive are 102 and 103, 2000 together; the open balance leaves out 103, due only in 2030,
    // and stays at 1000.
    EXPECT_DOUBLE_EQ(num(lista(), "xValorRecebido"), 1000);
    EXPECT_DOUBLE_EQ(num(lista(), "xValorAReceber"), 2000);
    EXPECT_DOUBLE_EQ(num(lista(), "xSaldoAbertoAReceber"), 1000);
    ASSERT_TRUE(at(lista(), 31, 7));
    EXPECT_DOUBLE_EQ(num(lista(), "xValorRecebido"), 0);
    EXPECT_DOUBLE_EQ(num(lista(), "xValorAReceber"), 500);
    EXPECT_DOUBLE_EQ(num(lista(), "xSaldoAbertoAReceber"), 500);

    // Up to a due date: received of what fell due by then, balances of sold lots only.
    ASSERT_TRUE(DMLoteamentoClient->SelecionarConsulta_LT_LotesPorVencto(
        " and L.ID_EMPRESA = 1 ", QDateTime(QDate(2023, 12, 31), QTime(0, 0))));
    ASSERT_TRUE(at(lista(), 3, 17));
    // Instalment 101 is paid but falls due on 10/01/2024, after the limit of 31/12/2023, so its
    // 1000 is not counted as received. The unpaid 102 and 103 still make 2000.
    EXPECT_DOUBLE_EQ(num(lista(), "xValorRecebido"), 0);
    EXPECT_DOUBLE_EQ(num(lista(), "xValorAReceber"), 2000);
    ASSERT_TRUE(at(lista(), 3, 18));
    EXPECT_DOUBLE_EQ(num(lista(), "xValorAReceber"), 0);

    EXPECT_TRUE(DMLoteamentoClient->Get_ContaReceber_LoteID(17, 1));
    // Here the customer does not matter: 101 to 104 all hang on lot 17, the one paid by customer 2
    // included. Lot 18 has none, which gives false.
    EXPECT_EQ(DMLoteamentoClient->cdsLote_Lancamento_a_Receber->recordCount(), 4);
    EXPECT_FALSE(DMLoteamentoClient->Get_ContaReceber_LoteID(18, 1));
}

TEST_F(LotModule, FormerOwnersShowAsTransferredRowsAndTransfersCountFromMidnight)
{
    // Lot 3/21 went from customer 2 to customer 1 just after midnight of 01/04/2026.
    db().execute("insert into TRANSF_LOTE_CLIENTE (ID, ID_EMPRESA, ID_CLIENTE_ANTIGO, "
                 "ID_CLIENTE_NOVO, ID_LOTE, ID_EMPREENDIMENTO, LOTE_NUM, VALOR_TRANSFERIDO, "
                 "DATA_ALT) values (1, 1, 2, 1, 21, 3, 3, 18000, '2026-04-01 00:00:30')");
    aReceivable(301, 321, 2000, 2000, {2025, 1, 10}, 2, 3, 21);

    ClientDataSet *uniao = DMLoteamentoClient->cdsConsulta_LT_LoteUnion;
    ASSERT_TRUE(DMLoteamentoClient->SelecionarConsulta_LT_Lotes_Com_Cli_Transf(
        " and L.ID_EMPRESA = 1 and L.ID = 21 ", " Order By 1 "));
    // A single lot yields two rows, "Antigo" for customer 2 and "Novo" for customer 1. Receivable
    // 301 belongs to customer 2, so its 2000 appears on the former owner's row and the new owner's
    // shows 0.
    ASSERT_EQ(uniao->recordCount(), 2);
    ASSERT_TRUE(uniao->locate("DISTINGUE_UNIAO", "Antigo"));
    EXPECT_EQ(text(uniao, "xStatus"), "Transferiu");
    EXPECT_EQ(text(uniao, "NomeCliente"), "BRUNO ANTIGO");
    EXPECT_DOUBLE_EQ(num(uniao, "xValor_Lote"), 0);
    EXPECT_DOUBLE_EQ(num(uniao, "xValor_Parcela"), 0);
    EXPECT_DOUBLE_EQ(num(uniao, "xValorRecebido"), 2000);
    ASSERT_TRUE(uniao->locate("DISTINGUE_UNIAO", "Novo"));
    EXPECT_EQ(text(uniao, "xStatus"), "Transferido");
    EXPECT_DOUBLE_EQ(num(uniao, "xValorRecebido"), 0);

    ClientDataSet *transf = DMLoteamentoClient->cdsConsulta_Transf_Lote;
    // The two dates take :pa0 and :pa1, so the caller's own values start at :pa2. First and last
    // day are the same, yet the transfer at 00:00:30 is found: the last day has to count whole,
    // not just up to its midnight.
    ASSERT_TRUE(DMLoteamentoClient->SelecionarConsulta_LT_Lotes_Transferidos_Periodo(
        {2026, 4, 1}, {2026, 4, 1}, " and TLC.ID_EMPRESA = :pa2 ", " Order By TLC.ID ", {1}));
    EXPECT_EQ(text(transf, "ClienteAntigo"), "BRUNO ANTIGO");
    EXPECT_EQ(text(transf, "ClienteNovo"), "ANA COMPRADORA");
    EXPECT_DOUBLE_EQ(num(transf, "VALOR_LOTE"), 23000);
    EXPECT_FALSE(DMLoteamentoClient->SelecionarConsulta_LT_Lotes_Transferidos_Periodo(
        {2026, 4, 2}, {2026, 4, 30}, "", ""));

    // The sale view carries the customer's cities.
    ASSERT_TRUE(DMLoteamentoClient->SelecionarConsulta_Lotes_Disponiveis(" and L.ID = 21 "));
    ClientDataSet *venda = DMLoteamentoClient->cdsLoteVenda;
    EXPECT_EQ(text(venda, "xStatus"), "Transferido");
    EXPECT_DOUBLE_EQ(num(venda, "xValor_Parcela"), 4000);
    EXPECT_FALSE(venda->findField("CidadeCliente") == nullptr);
}

TEST_F(LotModule, AmountToReceiveFollowsTheLastPaymentDate)
{
    // Never paid: the open value of the instalments due after the date, unpaid ones only.
    aReceivable(401, 317, 1000, 0, {2026, 5, 10});
    aReceivable(402, 317, 1000, 0, {2026, 6, 10});
    aReceivable(403, 317, 1000, 0, {2026, 3, 10});
    const QDateTime dia(QDate(2026, 4, 30), QTime(0, 0));
    EXPECT_DOUBLE_EQ(DMLoteamentoClient->TotalizaValorReceberLote(1, 1, 317, dia), 2000);
    // A payment after the date (an instalment paid ahead): full values due after the date.
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 400, DT_ULT_PAGTO = '2026-05-02' "
                 "where ID = 401");
    // Instalments 401 and 402 count in full, 1000 each, although 400 of 401 is already paid: that
    // payment is dated 02/05, after the limit of 30/04. 403 fell due in March and stays out.
    EXPECT_DOUBLE_EQ(DMLoteamentoClient->TotalizaValorReceberLote(1, 1, 317, dia), 2000);
    // The same payment made by the date: the part-paid instalment no longer counts.
    db().execute("update LANCAMENTO_A_RECEBER set DT_ULT_PAGTO = '2026-04-29' where ID = 401");
    // With a payment on or before the limit, only wholly unpaid instalments count. That leaves 402
    // with 1000; the 600 still open on 401 is not added.
    EXPECT_DOUBLE_EQ(DMLoteamentoClient->TotalizaValorReceberLote(1, 1, 317, dia), 1000);
    EXPECT_DOUBLE_EQ(DMLoteamentoClient->TotalizaValorReceberLote(1, 2, 317, dia), 0);
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(LotModule, ValuesAnswerZeroWithoutARowAndShowTheirTitleOnError)
{
    EXPECT_DOUBLE_EQ(DMLoteamentoClient->PegaCoeficienteConversaoPrice(1, 12), 0);
    db().execute("insert into LT_CONVERSAO_COEFICIENTE (ID, QTD_MESES, COEFICIENTE, ID_EMPRESA) "
                 "values (1, 12, 0.088849, 1)");
    EXPECT_NEAR(DMLoteamentoClient->PegaCoeficienteConversaoPrice(1, 12), 0.088849, 1e-9);
    EXPECT_TRUE(DMLoteamentoClient->SelecionaCoeficienteConversaoPrice_Empresa(1));
    EXPECT_DOUBLE_EQ(DMLoteamentoClient->Get_TaxaFinanciamento_Empreendimento(1, 3), 0.9);
    EXPECT_DOUBLE_EQ(DMLoteamentoClient->Get_TaxaFinanciamento_Empreendimento(1, 4), 0);
    EXPECT_TRUE(messages->texts().isEmpty());

    // The generator is stepped by its name; anything but a name never reaches the database.
    const int antes = DMLoteamentoClient->Pega_Generator_ID_Dinamico("GEN_LT_LOTE_ID");
    EXPECT_EQ(DMLoteamentoClient->Pega_Generator_ID_Dinamico("GEN_LT_LOTE_ID"), antes + 1);
    EXPECT_EQ(DMLoteamentoClient->Pega_Generator_ID_Dinamico("GEN_LT_LOTE_ID, 1) from LT_LOTE --"), 0);
    EXPECT_TRUE(messages->contains("Erro SQL \"Recupera ID Generator:GEN_LT_LOTE_ID, 1)"));
    // A generator that does not exist gives 0, like a refused name. Callers have to treat 0 as
    // failure and not store it as a key.
    EXPECT_EQ(DMLoteamentoClient->Pega_Generator_ID_Dinamico("GEN_NAO_EXISTE"), 0);

    // A broken fragment: the method's title (or its whole head) and false.
    messages->clear();
    EXPECT_FALSE(DMLoteamentoClient->SelecionarConsulta_LT_Lotes(" and L.NADA = 1"));
    EXPECT_TRUE(messages->contains("Erro SQL \"Consulta Lotes\":"));
    EXPECT_FALSE(DMLoteamentoClient->SelecionarConsulta_Lotes_Disponiveis(" and L.NADA = 1"));
    EXPECT_TRUE(messages->contains("0101:Erro SQL \"Consulta Lotes Disponíveis\":"));
    EXPECT_FALSE(DMLoteamentoClient->SelecionarConsulta_LT_Lotes_Com_Cli_Transf(" and L.NADA = 1", ""));
    // Titles are matched letter for letter, "UINION" included, so rewording one in the module
    // breaks this test.
    EXPECT_TRUE(messages->contains("Erro SQL \"Consulta Lotes\" \"UINION\" :"));
    // An empty fragment lists every lot.
    EXPECT_TRUE(DMLoteamentoClient->Selecionar_LT_Lotes_CRUD(""));
    EXPECT_EQ(DMLoteamentoClient->cdsLT_LOTE->recordCount(), 8);
}

TEST_F(LotModule, NewRowsTakeTheirKeyFromTheTableNamedAfterTheDataSet)
{
    // Whatever the three-letter prefix, the rest names the table; no company field, no company.
    ClientDataSet outro("csdLT_SOCIO");
    outro.declareFields("ID integer key; NOME string(50)");
    outro.createDataSet();
    // GenID itself takes a number, so the row must receive the one after it.
    const int proximo = serverConnections().GenID("LT_SOCIO") + 1;
    outro.append();
    DMLoteamentoClient->GetID(outro);
    EXPECT_EQ(outro.field(0)->asInteger(), proximo);

    // The module's datasets: keyed and given the company, except the hand-keyed link.
    ClientDataSet *lote = DMLoteamentoClient->cdsLT_LOTE;
    // The impossible condition opens the dataset with its fields but no rows, which is all that
    // append needs.
    DMLoteamentoClient->Selecionar_LT_Lotes_CRUD(" and 1=2");
    lote->append();
    EXPECT_GT(lote->fieldByName("ID")->asInteger(), 0);
    EXPECT_EQ(lote->fieldByName("ID_EMPRESA")->asInteger(), 1);
    // Cancelling drops the new row before it is saved; the number drawn for its key stays used.
    lote->cancel();
    ClientDataSet *link = DMLoteamentoClient->cdsLote_Lancamento_a_Receber;
    DMLoteamentoClient->Get_ContaReceber_Lote(0, 1);
    link->append();
    EXPECT_TRUE(link->fieldByName("ID_EMPRESA")->isNull());
    link->cancel();

    // A refused row (a key taken meanwhile) tells the database's message once.
    db().execute("insert into LT_SOCIO (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, DTNASCIMENTO) "
                 "values (5, 1, 'SOCIA', -1, '1970-01-01')");
    ClientDataSet *socio = DMLoteamentoClient->cdsLT_SOCIO;
    DMLoteamentoClient->SelecionaSocio_CRUD(" and 1=2", "");
    socio->append();
    // Overwrites the key given on append with 5, which the insert above has already taken. post()
    // still accepts the row; the clash surfaces in applyUpdates, which returns one failed row.
    socio->fieldByName("ID")->setValue(5);
    socio->fieldByName("NOME")->setValue("OUTRA SOCIA");
    socio->fieldByName("ID_MUNICIPIO")->setValue(-1);
    socio->fieldByName("DTNASCIMENTO")->setValue(QDate(1980, 1, 1));
    socio->post();
    EXPECT_EQ(socio->applyUpdates(0), 1);
    EXPECT_EQ(messages->count("Ocorreu um erro ao gravar registro"), 1);
}

TEST_F(LotModule, DeletesAreAuditedAndALinkedLotWaitsForItsLinks)
{
    // Firebird's "update or insert" changes row 1 if it exists and creates it otherwise, so the
    // audit is switched on whatever the fixture left there.
    db().execute("update or insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, SALVAR_LOG) "
                 "values (1, 1, 'S') matching (ID)");
    // The setting was changed behind this dataset's back. Closing it discards rows already loaded,
    // so the next reading sees SALVAR_LOG = 'S'.
    DMClient->cdsConfiguracoesGerais->close();
    aReceivable(101, 317, 1000, 0, {2026, 5, 10}, 1, 3, 17);

    // Arguments are company, lot, development, user, lot number and block, as the log entry
    // checked below shows. Receivable 101 is still linked to the lot, so the delete is refused,
    // and a refused delete must leave no log entry.
    EXPECT_FALSE(DMLoteamentoClient->ExcluirRegLotes(1, 17, 3, 7, 1, "A"));
    EXPECT_TRUE(messages->contains("Erro SQL \"Auxiliar Excluir Lotes\":"));
    EXPECT_EQ(count("LOG", "ACAO = 'D'"), 0);

    // The links must go before the lot. Only the link is removed: receivable 101 itself is still
    // there afterwards.
    EXPECT_TRUE(DMLoteamentoClient->ExcluirRegLotesLanctoRec(1, 17, 3));
    EXPECT_TRUE(DMLoteamentoClient->ExcluirRegLotes(1, 17, 3, 7, 1, "A"));
    EXPECT_EQ(count("LT_LOTE", "ID = 17"), 0);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "ID = 101"), 1);
    EXPECT_EQ(scalar("select CAMPOS from LOG where ACAO = 'D'").toString(),
              "ID=17 | ID_EMPREENDIMENTO=3 | ID_EMPRESA=1 | LOTE_NUM=1 | QUADRA=A");
    // The log holds a readable label, not the table's name LT_LOTE, so searches of the log must
    // use the label.
    EXPECT_EQ(scalar("select TABELA from LOG where ACAO = 'D'").toString(), "Lotes");
    EXPECT_EQ(scalar("select ID_USUARIO from LOG where ACAO = 'D'").toInt(), 7);

    db().execute("insert into LT_SOCIO (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, DTNASCIMENTO) "
                 "values (5, 1, 'SOCIA', -1, '1970-01-01')");
    db().execute("insert into LT_EMPREENDIMENTO_SOCIO (ID_EMPRESA, ID_SOCIO, ID_EMPREENDIMENTO, "
                 "PERCENTUAL_COTA) values (1, 5, 3, 50)");
    ASSERT_TRUE(DMLoteamentoClient->Localiza_Empreendimento_Socios(" and ES.ID_EMPREENDIMENTO = 3"));
    EXPECT_EQ(text(DMLoteamentoClient->cdsConsulta_EMP_Socio, "NOME"), "SOCIA");
    ASSERT_TRUE(DMLoteamentoClient->LocalizaLT_Socios(" and S.ID = 5"));
    EXPECT_TRUE(DMLoteamentoClient->ExcluirRegEmpreendimento_Socio(1, 5, 3, 7));
    EXPECT_EQ(count("LT_EMPREENDIMENTO_SOCIO"), 0);
    // The lot deleted earlier also left a 'D' entry, so the count is narrowed by label and fields
    // to find this one alone.
    EXPECT_EQ(count("LOG", "ACAO = 'D' and TABELA = 'Empreendimento-Socios' and "
                           "CAMPOS = 'ID_SOCIO=5 | ID_EMPREENDIMENTO=3 | ID_EMPRESA=1'"),
              1);
}

TEST_F(LotModule, TheIncomeStatementSumsTheFullyPaidInstalmentsOfThePeriod)
{
    db().execute("update EMPRESA set ID_MUNICIPIO = -1 where ID = 1");
    aReceivable(101, 317, 1000, 1000, {2025, 2, 10}, 1, 3, 17);
    aReceivable(102, 317, 1000, 1000, {2025, 11, 10}, 1, 3, 17);
    aReceivable(103, 317, 1000, 400, {2025, 12, 10}, 1, 3, 17);
    // Lot 31/7's instalment is not lot 3/17's, whatever its note.
    aReceivable(201, 317, 500, 500, {2025, 6, 10}, 1, 31, 7);
    ASSERT_TRUE(DMLoteamentoClient->RelInformeRendimentos(" and lr.id_cliente = :pa2 ",
                                                          " Order By l.quadra ", {2025, 1, 1},
                                                          {2025, 12, 31}, {1}))
        << messages->texts().join("\n").toStdString();
    ClientDataSet *ir = DMLoteamentoClient->cdsRelInformeRendimentos;
    ASSERT_TRUE(ir->locate("LOTE_NUM", 1));
    // 101 and 102 make 2000 in two instalments. 103, with 400 paid of 1000, is left out
    // altogether, which is also why the last month is "Novembro" and not "Dezembro".
    EXPECT_DOUBLE_EQ(num(ir, "TOTAL_PAGO"), 2000);
    EXPECT_EQ(ir->fieldByName("QTDE_PARCELAS")->asInteger(), 2);
    EXPECT_EQ(text(ir, "MES_INICIAL"), "Fevereiro");
    EXPECT_EQ(text(ir, "MES_FINAL"), "Novembro");
    EXPECT_EQ(ir->fieldByName("ANO_FIM")->asInteger(), 2025);
    EXPECT_EQ(text(ir, "NOME_CLIENTE"), "ANA COMPRADORA");
    // Customer 1 holds both lots, so the statement has a row for each: 2000 for 3/17 and 500 for
    // 31/7, not 2500 under the shared note 317.
    ASSERT_TRUE(ir->locate("LOTE_NUM", 7));
    EXPECT_DOUBLE_EQ(num(ir, "TOTAL_PAGO"), 500);
}

} // namespace
