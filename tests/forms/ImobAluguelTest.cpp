// The real-estate module as the receivables screen meets it: the owners' payables that a rent
// payment posts and its reversal takes back, the rent receipts, and the module's own reads and
// writes of rentals, key receipts and receivables.
#include "PayablesFixture.h"
#include "support/UserInput.h"

#include "support/PdfText.h"
#include "support/Screenshots.h"

#include "finance/accounts/receivables/LancamentosAReceber.h"
#include "finance/accounts/receivables/PaymentFields.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"
#include "verticals/realestate/DMImobClient.h"
#include "verticals/realestate/ServicosAluguelImob.h"
#include "verticals/realestate/reports/RelReciboAluguel.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSqlQuery>

namespace {

// Shared by the rows of SetUp and by the lookups: receivables are created with this rental key,
// and the owners' payables carry it as text in NUM_NOTA.
constexpr int kAluguel = 55;
constexpr int kImovel = 10;

} // namespace

// Rental 55 of customer 1 on property 10 ("RUA DAS FLORES" 120, residential) owned by
// suppliers 1 (main) and 2, with a fee of 100,00. Charge kinds: rent "A" (the fee comes off
// the owners' share) and condominium "D" (it does not).
class ImobAluguelTest : public PayablesTest
{
protected:
    // The base rows come first, because several statements below are updates of company 1,
    // customer 1 and supplier 1, and an update of a missing row would change nothing without
    // failing.
    void SetUp() override
    {
        PayablesTest::SetUp();
        // The two data modules are globals that the fixture owns; TearDown deletes them, client
        // before server.
        DM_IMOB_SERVER = new TDM_Imob_Server();
        DM_Imob_Client = new TDM_Imob_Client();
        // Connects the module's rent handling to the settlement of receivables. Without it a
        // payment on the screen would have nothing to post the owners' payables; TearDown
        // disconnects it again.
        ServicosAluguelImob::instalar();
        aSupplier(2, "FORNECEDOR DOIS", 9001, 901);
        db().execute("update EMPRESA set RAZAOSOCIAL = 'IMOBILIARIA MODELO LTDA', "
                     "ENDERECO = 'AV BRASIL', ENDERECONUM = '900', BAIRRO = 'JARDIM', "
                     "ID_MUNICIPIO = 9001 where ID = 1");
        db().execute("update CLIENTE set RAZAO = 'LOCATARIO UM', RG = '12.345', "
                     "ESTCIVIL = 'Solteiro(a)', PROFISSAO = 'Professor' where ID = 1");
        // Supplier 1 becomes the lessor in the key receipts, whose text quotes this CPF, RG and
        // marital status word for word.
        db().execute("update FORNECEDOR set CPF = '111.111.111-11', RG = '99.999', "
                     "ESTCIVIL = 'Casado(a)' where ID = 1");
        db().execute("insert into IM_IMOVEL (ID, ID_TIPOTRANSACAO, ID_TIPOIMOVEL, ID_MUNICIPIO, "
                     "ENDERECO, ENDERECONUM, BAIRRO, SITUACAO) values (:pa0, 2, 3, 9001, "
                     "'RUA DAS FLORES', '120', 'CENTRO', 'A')",
                     {kImovel});
        db().execute("insert into IM_IMOVEL_PROP (ID_IMOVEL, ID_FORNEC, PRINCIPAL) values "
                     "(:pa0, 1, 'S')",
                     {kImovel});
        db().execute("insert into IM_IMOVEL_PROP (ID_IMOVEL, ID_FORNEC, PRINCIPAL) values "
                     "(:pa0, 2, 'N')",
                     {kImovel});
        // The split amounts in the tests rest on the rent of 1000 and the fee of 100: (1000 - 100)
        // / 2 owners = 450 each.
        db().execute("insert into IM_ALUGUEL (ID, ID_EMPRESA, ID_IMOVEL, ID_VENDEDOR, "
                     "ID_TIPO_DOCUMENTO, DT_INICIAL, DT_FINAL, VL_ALUGUEL, VL_HONORARIO, STATUS) "
                     "values (:pa0, 1, :pa1, 1, :pa2, '2024-01-01', '2026-12-31', 1000, 100, 'E')",
                     {kAluguel, kImovel, firstReferencedKey("IM_ALUGUEL", "ID_TIPO_DOCUMENTO")});
        db().execute("insert into IM_ALUGUEL_CLIENTE (ID_ALUGUEL, ID_CLIENTE, PRINCIPAL) values "
                     "(:pa0, 1, 'S')",
                     {kAluguel});
        // SUBTRAIR_HONORARIO decides whether the fee is taken from a charge before the owners'
        // split: a receivable of 1000 gives each owner 450 under "A" and 500 under "D".
        db().execute("insert into IM_ADICIONAIS (ID, DESCRICAO, IDENTIDICADOR, SUBTRAIR_HONORARIO) "
                     "values (2, 'ALUGUEL', 'A', 'S')");
        db().execute("insert into IM_ADICIONAIS (ID, DESCRICAO, IDENTIDICADOR, SUBTRAIR_HONORARIO) "
                     "values (3, 'CONDOMINIO', 'D', 'N')");
        // Settlement dialogs get their scripted answer. A dialog that answerSettlement does not
        // recognise is rejected, so an unexpected question cancels the action instead of leaving
        // the test waiting.
        onScreenDialog = [this](QDialog *d) {
            if (const std::optional<int> resposta = answerSettlement(d))
                return *resposta;
            return int(QDialog::Rejected);
        };
    }

    void TearDown() override
    {
        // The settlement lets go of the rent services before the modules are deleted, so no hook
        // is left that could reach freed objects.
        ReceivableSettlement::ServicosAluguel::definir(nullptr);
        delete DM_Imob_Client;
        delete DM_IMOB_SERVER;
        PayablesTest::TearDown();
    }

    // The receivable is tied to rental 55 by the last argument. The default due date of today
    // keeps it inside the period that openOn searches.
    void aRentReceivable(int id, double valor, const char *tipo = "A", const QDate &vence = kHoje)
    {
        aReceivable(id, valor, vence, tipo, kAluguel);
    }

    // Searches 30 days either side of today. A receivable due outside that window would not be
    // listed, and the locate in pay or reverseLast would then fail.
    void openOn(TfLancamentosAReceber &form)
    {
        openScreen(form, "ac_mov_lancamentosareceber");
        form.resize(kPageArea);
        typeDate(form.dtpInicio, kHoje.addDays(-30));
        typeDate(form.dtpFinal, kHoje.addDays(30));
        UserInput::clickOn(form.bbLocalizar);
    }

    // Pays the receivable as the user types it (empty: the whole balance), in cash.
    void pay(TfLancamentosAReceber &form, int receivable, const QString &valor = {})
    {
        // The screen acts on the current record of this dataset, so the receivable must be located
        // before the key is pressed. A failure leaves only this helper, which is why callers check
        // payments or payables afterwards.
        ASSERT_TRUE(receivablesData().cdsConsulta_A_Receber->locate("ID", receivable));
        press(form, Qt::Key_F1);
        choose(form.dblTipoPagamento, "DINHEIRO");
        if (!valor.isEmpty())
            leave(form.Pagamento->DBEditAPagar, valor);
        destino = 0;
        // Confirms last, once the payment type and any partial value are in their fields.
        press(form, Qt::Key_F6);
    }

    // Reverses the receivable's newest payment with the master password.
    void reverseLast(TfLancamentosAReceber &form, int receivable)
    {
        ASSERT_TRUE(receivablesData().cdsConsulta_A_Receber->locate("ID", receivable));
        press(form, Qt::Key_F4);
        // Moves to the last payment row before the click, since the reversal works on the current
        // one; with two receipts the first would otherwise be at risk of being picked.
        receivablesData().cdsLancamento_A_Receber_PG->last();
        UserInput::clickOn(form.sbEstornarPagamento);
    }

    int payments(int receivable)
    {
        return count("LANCAMENTO_A_RECEBER_PG",
                     QString("ID_LANCAMENTO_A_RECEBER = %1").arg(receivable));
    }

    // The owners' payables of a receivable, as "supplier:value" in supplier order.
    QStringList ownerPayables(int receivable)
    {
        QStringList rows;
        // Nothing but the two text columns leads from a payable back to its receivable: NUM_NOTA
        // holds the rental and NUM_DOCUMENTO the receivable's ID. Ordering by ID within a supplier
        // keeps the shares of successive payments in posting order.
        QSqlQuery q = db().query("select ID_FORNECEDOR, VALOR from LANCAMENTO_A_PAGAR "
                                 "where NUM_NOTA = :pa0 and NUM_DOCUMENTO = :pa1 "
                                 "order by ID_FORNECEDOR, ID",
                                 {QString::number(kAluguel), QString::number(receivable)});
        while (q.next())
            rows << QString("%1:%2").arg(q.value(0).toInt()).arg(q.value(1).toDouble(), 0, 'f', 2);
        return rows;
    }

    // Writes the payment straight to the tables, without the screen's settlement, so no owner
    // payable is posted by it. Report tests use it to place payments on fixed past dates.
    void aPayment(int id, int receivable, double valor, const QDate &data)
    {
        db().execute("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, "
                     "ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, "
                     "ID_CAIXA, DT_PAGAMENTO, VALOR, VALOR_DESCONTO, VALOR_JUROS, VALOR_MULTA, "
                     "VALOR_OUTROS) values (:pa0, :pa1, 1, 1, :pa2, 1, 0, 0, :pa3, :pa4, 0, 0, 0, 0)",
                     {id, receivable, kUsuario, data, valor});
        // The receivable's running total must follow the inserted payment, or the queries would
        // see a payment on a receivable that still looks wholly open.
        db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = TOTAL_PAGO + :pa1 "
                     "where ID = :pa0",
                     {receivable, valor});
    }

    QString pdfOf(const Report::Document &doc, const QString &name)
    {
        const QString file = m_dir.filePath(name);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failed export the text is still read, and the test goes on.
        EXPECT_TRUE(doc.toPdf(file));
        return pdfTextOf(file);
    }
};

TEST_F(ImobAluguelTest, ARentPaymentPassesEachOwnerHisShareOfWhatItCollectedOnce)
{
    aRentReceivable(1, 1000);
    aRentReceivable(2, 1000);
    aRentReceivable(3, 1000, "D");
    TfLancamentosAReceber form;
    openOn(form);

    // The whole rent: the fee comes off, the rest is split between the two owners.
    pay(form, 1);
    // The messages shown on the screen are printed on failure, since a refused settlement tells
    // its reason there.
    ASSERT_EQ(payments(1), 1) << messages->texts().join("|").toStdString();
    EXPECT_EQ(ownerPayables(1), QStringList({"1:450.00", "2:450.00"}));
    // The distinct list folds equal rows together, so a single entry proves that both owners'
    // payables agree: kind A, instalment 1/1, series 000, due today, nothing paid yet, posted by
    // the logged-in user.
    EXPECT_EQ(scalar("select list(distinct TIPO_LANCAMENTO || '|' || PARCELA || '/' || PARCELA_DE "
                     "|| '|' || SERIE_NOTA || '|' || DT_VENCIMENTO || '|' || TOTAL_PAGO || '|' || "
                     "ID_USUARIO) from LANCAMENTO_A_PAGAR where NUM_DOCUMENTO = '1'")
                  .toString(),
              QString("A|1/1|000|%1|0.00|%2").arg(kHoje.toString(Qt::ISODate)).arg(kUsuario));

    // Two receipts of one receivable: each passes on its own value, the fee only once.
    pay(form, 2, "600,00");
    // 600 less the fee of 100 leaves 500, or 250 for each owner.
    EXPECT_EQ(ownerPayables(2), QStringList({"1:250.00", "2:250.00"}));
    pay(form, 2, "400,00");
    // The fee was already taken from the first receipt, so the remaining 400 is halved whole into
    // 200 each. The earlier rows stay as they were; the second payment adds its own.
    EXPECT_EQ(ownerPayables(2),
              QStringList({"1:250.00", "1:200.00", "2:250.00", "2:200.00"}));

    // A charge that keeps the fee out of it goes to the owners whole.
    pay(form, 3);
    EXPECT_EQ(ownerPayables(3), QStringList({"1:500.00", "2:500.00"}));
}

TEST_F(ImobAluguelTest, AnOwnerRowThatCannotBeWrittenLeavesNoPayableAndNoPayment)
{
    db().execute("create exception E_PAGAR_RECUSADO 'pagar recusado'");
    // The trigger refuses supplier 2 but lets supplier 1 through. The empty list expected below
    // therefore shows that one refused owner undoes the other's row too, and the payment with it.
    db().execute("create trigger TEST_RECUSA_PAGAR for LANCAMENTO_A_PAGAR before insert as "
                 "begin if (new.ID_FORNECEDOR = 2) then exception E_PAGAR_RECUSADO; end");
    aRentReceivable(1, 1000);
    TfLancamentosAReceber form;
    openOn(form);
    pay(form, 1);
    EXPECT_TRUE(messages->texts().join("|").contains("pagar recusado"))
        << messages->texts().join("|").toStdString();
    EXPECT_EQ(ownerPayables(1), QStringList());
    EXPECT_EQ(payments(1), 0);
    // The receivable's own total is checked as well, because it is stored apart from the payment
    // rows and could be left raised.
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 0);
}

TEST_F(ImobAluguelTest, AReversalTakesTheOwnersPayablesBackUnlessAnOwnerWasPaid)
{
    aRentReceivable(1, 1000);
    aRentReceivable(2, 1000, "D");
    TfLancamentosAReceber form;
    openOn(form);
    pay(form, 1);
    // Two payables must exist first, otherwise the empty list after the reversal would prove
    // nothing.
    ASSERT_EQ(ownerPayables(1).size(), 2);
    reverseLast(form, 1);
    EXPECT_EQ(payments(1), 0) << messages->texts().join("|").toStdString();
    EXPECT_EQ(ownerPayables(1), QStringList());

    // Paid again, and the agency has paid the second owner his share: the reversal is refused.
    pay(form, 1);
    ASSERT_EQ(ownerPayables(1).size(), 2);
    // No receivable is named in the condition; at this point the payables of receivable 1 are the
    // only ones, as receivable 2 is paid further down. 450 is the owner's full share.
    db().execute("update LANCAMENTO_A_PAGAR set TOTAL_PAGO = 450 where ID_FORNECEDOR = 2");
    // Earlier messages are dropped so that the refusal found below can only come from this
    // reversal.
    messages->clear();
    reverseLast(form, 1);
    EXPECT_TRUE(messages->contains("Atenção... Ja foi realizado um pagamento para o Proprietario. "
                                   "Não é permitido extornar o lançamento!"));
    EXPECT_EQ(payments(1), 1);
    EXPECT_EQ(ownerPayables(1).size(), 2);

    // A charge other than the rent itself is not reversed here: quietly abandoned.
    pay(form, 2);
    messages->clear();
    reverseLast(form, 2);
    EXPECT_EQ(payments(2), 1);
    EXPECT_EQ(ownerPayables(2).size(), 2);
    // The unchanged counts alone would not tell a silent stop from a refusal; the empty message
    // list does.
    EXPECT_EQ(messages->texts(), QStringList());
}

TEST_F(ImobAluguelTest, TheReferenceMonthIsTheMonthBeforeTheDueDate)
{
    // The cases cover a plain month, a day that February lacks (31 March still gives 02/2024), the
    // step back over a year's end (January 2024 gives 12/2023) and a null date, which gives an
    // empty text.
    const struct
    {
        QDate vencimento;
        const char *mes;
    } casos[] = {{{2024, 3, 10}, "02/2024"},
                 {{2024, 3, 31}, "02/2024"},
                 {{2024, 1, 15}, "12/2023"},
                 {{}, ""}};
    for (const auto &c : casos)
        EXPECT_EQ(TfRelReciboAluguel::MesReferencia(c.vencimento), c.mes)
            << c.vencimento.toString(Qt::ISODate).toStdString();
}

TEST_F(ImobAluguelTest, TheRentReceiptsSumTheirRowsInWordsForTheMonthTheyPay)
{
    // Rent and condominium of March 2024 paid together; April's rent still open.
    aRentReceivable(1, 800, "A", QDate(2024, 3, 10));
    aRentReceivable(2, 200, "D", QDate(2024, 3, 10));
    // Due in March as well but without a payment, so it must stay out of the paid receipt and turn
    // up in the open one.
    aRentReceivable(3, 1000, "A", QDate(2024, 3, 31));
    aPayment(1, 1, 800, QDate(2024, 3, 12));
    aPayment(2, 2, 200, QDate(2024, 3, 12));

    ASSERT_TRUE(DM_Imob_Client->Seleciona_RelReciboAluguel(1, 1, QDate(2024, 3, 12)));
    // The two payments of 12 March share one receipt: 800 + 200 make the 1.000,00 and the "UM MIL
    // REAIS" looked for below.
    EXPECT_EQ(DM_Imob_Client->cdsRelRecibo->recordCount(), 2);
    {
        TfRelReciboAluguel recibo;
        for (int layout : {0, 2}) {
            const QString texto = pdfOf(recibo.RenderizarLayout(layout),
                                        QString("recibo-%1.pdf").arg(layout));
            for (const char *esperado :
                 {"Recibo de Aluguel", "Residencial", "ALUGUEL", "CONDOMINIO", "1.000,00",
                  "UM MIL REAIS", "02/2024", "LOCATARIO UM", "RUA DAS FLORES nº 120",
                  "10/03/2024", "12/03/2024", "IMOBILIARIA MODELO LTDA",
                  "AV BRASIL, 900-JARDIM", "CIDADE TESTE-SP"})
                EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado)))
                    << layout << ": " << esperado << "\n" << texto.toStdString();
            // Layout 2 prints the receipt twice, one copy for the company and one for the
            // customer, so the amount in words appears twice; layout 0 prints it once.
            EXPECT_EQ(texto.count("UM MIL REAIS"), layout == 2 ? 2 : 1);
        }
        const QString duasVias = pdfOf(recibo.RenderizarLayout(2), "recibo-vias.pdf");
        EXPECT_TRUE(duasVias.contains("Via da Empresa") && duasVias.contains("Via do Cliente"));
        EXPECT_TRUE(duasVias.contains("Valor Pago"));
    }

    // Not yet paid: its due date stands for the payment's, which is left to be filled in.
    ASSERT_TRUE(DM_Imob_Client->Seleciona_RelReciboAluguelNaoPago(1, 1, kAluguel,
                                                                  QDate(2024, 3, 31)));
    TfRelReciboAluguel recibo;
    const QString texto = pdfOf(recibo.RenderizarLayout(1), "recibo-aberto.pdf");
    // Layout 1 also holds two copies, so each text is counted twice. The amount is now receivable
    // 3 alone, and its due date of 31 March gives the month 02/2024.
    EXPECT_EQ(texto.count("UM MIL REAIS"), 2) << texto.toStdString();
    EXPECT_EQ(texto.count("02/2024"), 2);
    EXPECT_EQ(texto.count("Pago em:_________/________/_________________"), 2);
    EXPECT_TRUE(texto.contains("Data e Hora da Impressão : "));

    // A period's open receipts, one row per customer, rental and due date.
    ASSERT_TRUE(DM_Imob_Client->Seleciona_RelReciboAluguelNaoPagoRel(1, QDate(2024, 3, 1),
                                                                     QDate(2024, 3, 31), ""));
    // March holds three receivables, but 1 and 2 are fully paid, which leaves the row of
    // receivable 3.
    EXPECT_EQ(DM_Imob_Client->cdsAuxiliar->recordCount(), 1);
}

TEST_F(ImobAluguelTest, TheReceivablesScreenPrintsTheRentReceiptOfThePaymentsDay)
{
    aRentReceivable(1, 1000);
    TfLancamentosAReceber form;
    openOn(form);
    pay(form, 1);
    // The receivable is located anew after the payment, so the receipt does not depend on where
    // the settlement left the cursor.
    ASSERT_TRUE(receivablesData().cdsConsulta_A_Receber->locate("ID", 1));
    press(form, Qt::Key_F4);
    UserInput::clickOn(form.tbtnImprimir);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(lastPreview.contains("Recibo de Aluguel")) << lastPreview.toStdString();
    EXPECT_TRUE(lastPreview.contains("UM MIL REAIS"));
    // The receivable is due today by default, so the reference month printed is last month,
    // whatever day the test runs.
    EXPECT_TRUE(lastPreview.contains(kHoje.addMonths(-1).toString("MM/yyyy")));
}

TEST_F(ImobAluguelTest, KeyReceiptsNameTheTenantAsLesseeAndTheOwnerAsLessor)
{
    ASSERT_TRUE(DM_Imob_Client->Seleciona_RelReciboChavesEntrega(kAluguel));
    // Both key receipts fill this one dataset, so the pointer taken here reads the handover text
    // first and, after the second selection, the return text.
    ClientDataSet *ds = DM_Imob_Client->cdsRelReciboChaves;
    EXPECT_EQ(ds->fieldByName("LOCADOR")->asString(), "FORNECEDOR UM LTDA");
    EXPECT_EQ(ds->fieldByName("LOCATARIO")->asString(), "LOCATARIO UM");
    // A tenant without CPF: the number is simply missing.
    EXPECT_EQ(ds->fieldByName("TEXTO")->asString(),
              QString::fromUtf8(
                  "           Eu, LOCATARIO UM, Solteiro(a), Professor, inscrito(a) no CPF sob o "
                  "nº  e no RG nº 12.345, na qualidade de locatário(a), recebi de FORNECEDOR UM "
                  "LTDA, Casado(a), inscrito no CPF sob nº 111.111.111-11 e no RG nº 99.999, na "
                  "qualidade de locador(a), as chaves do imóvel localizado à RUA DAS FLORES nº "
                  "120 bairro CENTRO, em decorrência do início do contrato de locação entre as "
                  "partes. "));
    ASSERT_TRUE(DM_Imob_Client->Seleciona_RelReciboChavesDevolucao(kAluguel));
    EXPECT_TRUE(ds->fieldByName("TEXTO")->asString().endsWith(
        QString::fromUtf8(", em decorrência do encerramento do contrato de locação havido entre "
                          "as partes. ")));

    // Without a main owner there is no receipt, nor a row in the rental list.
    db().execute("update IM_IMOVEL_PROP set PRINCIPAL = 'N'");
    // The update above has no condition and strips the main mark from both owners. The selection
    // then finds no lessor and answers false, although the rental and its tenant are still there.
    EXPECT_FALSE(DM_Imob_Client->Seleciona_RelReciboChavesEntrega(kAluguel));
    EXPECT_FALSE(DM_Imob_Client->Selecionar_AluguelRel(QDate(2024, 1, 1), QDate(2024, 1, 31), ""));
}

TEST_F(ImobAluguelTest, TheModuleListsPropertiesRentalsAndTheLedgerCard)
{
    // An available property lists once per owner.
    db().execute("update IM_IMOVEL set SITUACAO = 'D'");
    // The second argument is appended to the query as it stands, which is why it begins with a
    // space.
    ASSERT_TRUE(DM_Imob_Client->Consultar_ImoveisDisponiveis("", " order by f.nomefantasia"));
    EXPECT_EQ(DM_Imob_Client->cdsConsImovies->recordCount(), 2);
    ASSERT_TRUE(DM_Imob_Client->Selecionar_Imovel(kImovel));
    EXPECT_EQ(DM_Imob_Client->cdsIM_Imovel->fieldByName("xSituacao")->asString(),
              QString::fromUtf8("Disponível"));
    ASSERT_TRUE(DM_Imob_Client->Selecionar_ImovelProprietarios(kImovel));
    EXPECT_EQ(DM_Imob_Client->cdsImovel_Prop->recordCount(), 2);
    // The main owner and the main tenant are both number 1 here, found through PRINCIPAL = 'S' in
    // their link tables; supplier 2 is marked 'N' and is passed over.
    EXPECT_EQ(DM_Imob_Client->Localiza_Fornecedor_Pincipal(kImovel), 1);
    EXPECT_EQ(DM_Imob_Client->Localiza_AlguelCliente_Pincipal(kAluguel), 1);
    // The rental has no additional charges recorded, and the maximum over no rows comes back as 0.
    EXPECT_EQ(DM_Imob_Client->SelecionaMaximoImoviesAdicionas(kAluguel), 0);
    // The filter is a fragment joined to an existing condition, so it starts with " and" and uses
    // the query's alias for the rental. The status 'E' stored in SetUp is read back as its
    // caption.
    ASSERT_TRUE(DM_Imob_Client->Selecionar_RelAluguel({}, {}, " and a.id = 55", false));
    EXPECT_EQ(DM_Imob_Client->cdsRelAluguel->fieldByName("STATUS")->asString(),
              QString::fromUtf8("Em Vigência"));
    ASSERT_TRUE(DM_Imob_Client->Seleciona_RelCadImovel(kImovel));
    ASSERT_TRUE(DM_Imob_Client->Seleciona_RelAssinaturaVistoria(kAluguel));

    // The ledger card: a rent row nets the charge less the fee, once; another charge nets
    // itself.
    aRentReceivable(1, 1000, "A", QDate(2024, 3, 10));
    aRentReceivable(2, 200, "D", QDate(2024, 3, 10));
    aPayment(1, 1, 1000, QDate(2024, 3, 10));
    ASSERT_TRUE(DM_Imob_Client->RelFichaAluguelPeriodo(QDate(2024, 3, 1), QDate(2024, 3, 31),
                                                       " and l.id_cliente = 1"));
    ClientDataSet *ficha = DM_Imob_Client->cdsRelFichaAluguel;
    ASSERT_EQ(ficha->recordCount(), 2);
    QStringList linhas;
    for (ficha->first(); !ficha->eof(); ficha->next())
        linhas << ficha->fieldByName("DESCRICAO")->asString() + ":"
                      + QString::number(ficha->fieldByName("xTaxa_Admin")->asFloat()) + ":"
                      + QString::number(ficha->fieldByName("xValorLiquido")->asFloat());
    // Sorted so that the comparison does not depend on the order in which the query returns the
    // rows.
    linhas.sort();
    // Rent: 1000 less the fee of 100 gives 900. Condominium: no fee, so 200 stays 200, although it
    // has not been paid.
    EXPECT_EQ(linhas, QStringList({"ALUGUEL:100:900", "CONDOMINIO:0:200"}));

    // The annual statement takes the paid rent only.
    ASSERT_TRUE(DM_Imob_Client->Selecionar_RelComprovanteAnual(QDate(2024, 1, 1),
                                                               QDate(2024, 12, 31), ""));
    // Two charges fall in 2024, but the condominium is neither rent nor paid, so one row remains,
    // with its fee of 100.
    EXPECT_EQ(DM_Imob_Client->cdsComprovanteAnual->recordCount(), 1);
    EXPECT_DOUBLE_EQ(DM_Imob_Client->cdsComprovanteAnual->fieldByName("xHonorarios")->asFloat(),
                     100);
}

TEST_F(ImobAluguelTest, TheOpenRentInstalmentsTakeTheirDiscountAndOnlyUnpaidRentIsRemoved)
{
    // IDs, instalment numbers and due dates deliberately run in different orders, so a method that
    // returned an ID or took the lowest number would be caught.
    aRentReceivable(1, 1000, "A", QDate(2024, 4, 10));
    aRentReceivable(2, 1000, "A", QDate(2024, 3, 10));
    db().execute("update LANCAMENTO_A_RECEBER set PARCELA = 2 where ID = 1");
    aRentReceivable(3, 200, "D", QDate(2024, 3, 10));
    aRentReceivable(4, 300, "A", QDate(2024, 2, 10));
    // Receivable 4 is left partly paid, 100 of 300: still open for the search below, yet protected
    // from removal.
    aPayment(1, 4, 100, QDate(2024, 2, 10));
    db().execute("update LANCAMENTO_A_RECEBER set PARCELA = 3 where ID = 4");
    aReceivable(5, 50, QDate(2024, 3, 10), "M"); // an ordinary receivable of the customer

    // The earliest open rent instalment, partly paid or not.
    EXPECT_EQ(DM_Imob_Client->SelecionaPrimeiroLanctoRecAluguelAberto(1, 1), 3);
    // An unknown key finds no instalment and gives 0 rather than an error.
    EXPECT_EQ(DM_Imob_Client->SelecionaPrimeiroLanctoRecAluguelAberto(1, 99), 0);
    // The last argument is the instalment number, so the discount lands on receivable 1, which was
    // given number 2 above. The apostrophe in the note checks that the text reaches the database
    // unharmed.
    ASSERT_TRUE(DM_Imob_Client->SetarDivisaoDescontoLanctoRec(25.5, "DESC. D'AGUA", 1, 1, 2));
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_DESCONTO").toDouble(), 25.5);
    EXPECT_EQ(receivable(1, "OBS").toString(), "DESC. D'AGUA");

    // Removes the rental's receivables without payments: 1, 2 and the condominium 3. Number 4
    // stays because of its partial payment, and 5 because it belongs to no rental.
    ASSERT_TRUE(DM_Imob_Client->ExcluirLacntoRec(1));
    EXPECT_EQ(scalar("select list(ID, ',') from (select ID from LANCAMENTO_A_RECEBER "
                     "order by ID)")
                  .toString(),
              "4,5");
    // Each removed receivable leaves its own audit row, three in all, so the deletion is logged
    // per record and not once for the batch.
    EXPECT_EQ(count("LOG", "ACAO = 'D' and TABELA = 'Lancamento_A_Receber'"), 3);

    // Several instalments for the main owner.
    ASSERT_TRUE(DM_Imob_Client->InserirContasPagarProprietarionoRecVariasParc(kAluguel, kImovel, 4,
                                                                              3, "A", 80));
    // The value of 80 is posted in full on each of the three instalments, not divided among them,
    // and supplier 2 gets none. The inner ordering fixes the sequence that the list is built from.
    EXPECT_EQ(scalar("select list(ID_FORNECEDOR || ':' || PARCELA || '/' || PARCELA_DE || ':' || "
                     "VALOR, ' ') from (select * from LANCAMENTO_A_PAGAR where NUM_DOCUMENTO = '4' "
                     "order by PARCELA)")
                  .toString(),
              "1:1/3:80.00 1:2/3:80.00 1:3/3:80.00");
}
