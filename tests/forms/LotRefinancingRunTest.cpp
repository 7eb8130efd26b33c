// Land-lot contracts: carrying out a refinancing, its history and its undo.
#include "LotRefinancingFixture.h"
#include "support/UserInput.h"

#include "support/Screenshots.h"

#include "verticals/lots/ConsultaRefinanciamento.h"
#include "verticals/lots/LanctoARecRefinanciamento.h"
#include "verticals/lots/Refinanciamento.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/RadioGroup.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class RefinancingRunTest : public LotRefinancingTest
{
protected:
    void SetUp() override
    {
        LotRefinancingTest::SetUp();
        TfLanctoARecRefinanciamento::pausaMs = 0;
        aContract(1, 10, 10, 100);
        // 10 % of IGP-M since the month of the first due date.
        db().execute("insert into IGPM (MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES) "
                     "values (2, 2026, 10, 10, 10)");
        onScreenDialog = [this](QDialog *d) -> int {
            auto *baixa = qobject_cast<TfLanctoARecRefinanciamento *>(d);
            if (!baixa)
                return QDialog::Rejected;
            showWindow(baixa);
            typeDate(baixa->JvDBDateEditPagamento, pagamento);
            UserInput::chooseKey(baixa->dblTipoPagamento, 1);
            UserInput::chooseKey(baixa->dblTipoDocumento, 1);
            if (banco) {
                UserInput::clickOn(baixa->rgTipoParam->button(1));
                UserInput::chooseKey(baixa->dblBancoConta, 1);
            }
            progressoVisto = baixa->lblProgresso;
            screenshotIfAsked(baixa, "LanctoARecRefinanciamento");
            UserInput::clickOn(baixa->bbGravar);
            return baixa->bConfirmar ? QDialog::Accepted : QDialog::Rejected;
        };
    }

    static inline const QDate kPagamento{2026, 4, 18};
    // The cash-book entries a refinancing posts (the day's opening entry is not one).
    static inline const QString kDoRefinanciamento =
        "(DESCRICAO starting with 'Quita' or DESCRICAO starting with 'IGP-M')";

    // Instalments 1-3 paid now, the rest over 7 new ones from 15/03 on the 10th, IGP-M 10 %.
    bool refinance()
    {
        openContract();
        TfrmRefinanciamento d;
        // The two rates, the range and the instalment: filled by the registry before it opens.
        d.EditTaxaDeJuros->setValue(1);
        d.edtTaxaAplicar->setValue(1);
        d.EditParcelaApartir->setText("1");
        d.iParcela_De_geral = 10;
        d.iParcelaRestante = 10;
        d.EditParcelasRestante->setText("10");
        d.EditValorParcela->setValue(100);
        d.iID_Usuario = kUsuario;
        d.sNomeCliente = "CLIENTE UM";
        d.id_Empreendimento = 1;
        d.sQuadra = "B";
        d.sNumero_Lote = "7";
        d.iNum_Nota_Lancamento = kContrato;
        d.iID_Cliente = 1;
        d.iID_Empresa = 1;
        d.show();
        typeDate(d.edtPrimeiroVencto, {2026, 3, 15});
        clickRow(d.DBGrid1, 3);
        EXPECT_EQ(d.edtValorPago_IGPM->text(), "301,74");
        UserInput::clickOn(d.BitBtn1);
        EXPECT_FALSE(d.isVisible());
        return d.bConfirmar;
    }

    QString rows(const QString &sql)
    {
        return scalar("select list(x, ' ') from (" + sql + ")").toString();
    }
    // Every row of the tables a refinancing touches, as text.
    QStringList snapshot()
    {
        QStringList out;
        for (const char *table : {"LANCAMENTO_A_RECEBER", "LANCAMENTO_A_RECEBER_PG",
                                  "CAIXA_MOVIMENTO", "LANCTO_A_REC_CONTRREFI",
                                  "LANCTO_A_REC_REFINAN", "BANCO_CONTA_EXTRATO",
                                  "LANCTO_A_REC_REFIN_BANCO"}) {
            QSqlQuery q = db().query(QStringLiteral("select * from %1 order by 1").arg(table));
            const int columns = q.record().count();
            while (q.next()) {
                QStringList values;
                for (int i = 0; i < columns; ++i)
                    values << q.value(i).toString();
                out << QString::fromLatin1(table) + ": " + values.join('|');
            }
        }
        return out;
    }

    bool banco = false;
    QDate pagamento = kPagamento;
    QPointer<QLabel> progressoVisto;
};

TEST(RefinancingDueDates, OnAFixedDayOfTheMonth)
{
    using T = TfLanctoARecRefinanciamento;
    auto serie = [](int dia, QDate d, int n) {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << (d = T::ProcessaAnalisaDataFutura(dia, d)).toString("dd/MM");
        return out.join(' ');
    };
    EXPECT_EQ(serie(10, {2026, 3, 15}, 3), "10/04 10/05 10/06");
    EXPECT_EQ(serie(31, {2026, 1, 31}, 5), "28/02 31/03 30/04 31/05 30/06");
    EXPECT_EQ(serie(1, {2026, 1, 1}, 3), "01/02 01/03 01/04");
    // February of a leap year has its 29th, as every monthly series of the program.
    EXPECT_EQ(serie(30, {2028, 1, 30}, 2), "29/02 30/03");
    EXPECT_EQ(serie(31, {2027, 12, 31}, 4), "31/01 29/02 31/03 30/04");
    // From the first of a long month the next month, never the same one.
    EXPECT_EQ(serie(15, {2026, 3, 1}, 2), "15/04 15/05");
}

TEST_F(RefinancingRunTest, IntoTheCashBookPaysTheRangeAndReplacesTheRest)
{
    ASSERT_TRUE(refinance());
    EXPECT_TRUE(windowTexts.contains("PARCELAS REFINACIADAS COM SUCESSO !!!"));
    const int f = scalar("select ID from LANCTO_A_REC_CONTRREFI").toInt();
    EXPECT_EQ(count("LANCTO_A_REC_CONTRREFI"), 1);
    EXPECT_EQ(scalar("select CAIXA_OU_BANCO || '|' || PARC_INIC_AMORT || '|' || PARC_FIM_AMORT "
                     "|| '|' || QUANT_PARC_REFIN || '|' || VALOR_PRESTACAO from "
                     "LANCTO_A_REC_CONTRREFI").toString(),
              "C|1|3|7|100.00");
    // Each instalment of the range at its amortisation, the interest as discount, on the day
    // chosen.
    EXPECT_EQ(rows("select P.VALOR || '/' || P.VALOR_DESCONTO || '/' || P.DT_PAGAMENTO as x "
                   "from LANCAMENTO_A_RECEBER_PG P where P.ID_LANCAMENTO_A_RECEBER between 101 "
                   "and 103 order by P.ID_LANCAMENTO_A_RECEBER"),
              "90.53/9.47/2026-04-18 91.43/8.57/2026-04-18 92.35/7.65/2026-04-18");
    EXPECT_EQ(rows("select VALOR_CREDITO as x from CAIXA_MOVIMENTO where " + kDoRefinanciamento + " order by ID"),
              "90.53 91.43 92.35 27.43");
    EXPECT_EQ(rows("select ID_REFINANCIAMENTO || IND_QUITADO as x from LANCAMENTO_A_RECEBER "
                   "where ID between 101 and 103"),
              QString("%1S %1S %1S").arg(f));
    // 4-10 replaced by new keys, on the 10th from 15/03, none readjusted yearly.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "ID between 104 and 110"), 0);
    EXPECT_EQ(rows("select PARCELA || '/' || PARCELA_DE || ' ' || VALOR || ' ' || DT_VENCIMENTO "
                   "|| ' ' || LT_REAJUSTE_IGPM as x from LANCAMENTO_A_RECEBER where PARCELA >= 4 "
                   "order by PARCELA rows 2"),
              "4/10 100.00 2026-04-10 N 5/10 100.00 2026-05-10 N");
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", QString("PARCELA >= 4 and ID_REFINANCIAMENTO = %1").arg(f)),
              7);
    // The IGP-M instalment, paid at once.
    EXPECT_EQ(scalar("select PARCELA_DE || ' ' || VALOR || ' ' || TOTAL_PAGO || ' ' || "
                     "IND_QUITADO || ' ' || DT_VENCIMENTO from LANCAMENTO_A_RECEBER where "
                     "PARCELA = 0").toString(),
              "0 27.43 27.43 S 2026-04-20");
    EXPECT_EQ(count("LANCTO_A_REC_REFINAN", QString("ID_REFINANCIAMENTO = %1").arg(f)), 10);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 0);
}

TEST_F(RefinancingRunTest, ThroughTheBankEachPaymentIsAStatementCreditWithItsLink)
{
    banco = true;
    ASSERT_TRUE(refinance());
    EXPECT_EQ(rows("select VALOR_CREDITO as x from BANCO_CONTA_EXTRATO order by ID"),
              "90.53 91.43 92.35 27.43");
    EXPECT_EQ(count("LANCTO_A_REC_REFIN_BANCO"), 4);
    EXPECT_EQ(rows("select VALOR_CREDITO as x from CAIXA_MOVIMENTO where " + kDoRefinanciamento + " order by ID"), "0.00 0.00 0.00 0.00");
    EXPECT_EQ(scalar("select CAIXA_OU_BANCO from LANCTO_A_REC_CONTRREFI").toString(), "B");
}

// The refinancing pays 90,53 + 91,43 + 92,35 and the IGP-M's 27,43 = 301,74. A bank return's
// unidentified credit of that money, whatever its value, covers what it can, each payment in
// turn; the rest comes in as the clerk chose (the cash book): 200,00 covers 90,53, 91,43 and
// 18,04 of the third, whose cash entry is 92,35 - 18,04 = 74,31, and the IGP-M's 27,43 is cash.
// 400,00 leaves 98,26 as the customer's credit. The statement keeps the bank's credit alone;
// undoing the refinancing gives the credit back whole.
TEST_F(RefinancingRunTest, AnUnidentifiedCreditPaysWhatItCoversWhateverItsValue)
{
    const struct
    {
        double credito;
        const char *caixa;
        double haver;
    } casos[] = {{301.74, "0.00 0.00 0.00 0.00", 0},
                 {200, "0.00 0.00 74.31 27.43", 0},
                 {400, "0.00 0.00 0.00 0.00", 98.26}};
    const QStringList antes = snapshot();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.credito);
        anUnidentifiedCredit(90, c.credito, kHoje.addDays(-5));
        messages->clear();
        messages->answerYes(2); // the credit, and its rest kept as the customer's
        ASSERT_TRUE(refinance()) << messages->texts().join("\n").toStdString();
        EXPECT_TRUE(messages->contains(unidentifiedCreditQuestion(c.credito)));
        EXPECT_EQ(rows("select VALOR_CREDITO as x from CAIXA_MOVIMENTO where " +
                       kDoRefinanciamento + " order by ID"),
                  QString::fromLatin1(c.caixa));
        EXPECT_EQ(rows("select VALOR_CREDITO as x from BANCO_CONTA_EXTRATO"),
                  QString::number(c.credito, 'f', 2));
        EXPECT_DOUBLE_EQ(scalar("select coalesce(sum(VALOR_HAVER), 0) from CLIENTE_TROCA_HAVER")
                             .toDouble(),
                         c.haver);

        ASSERT_TRUE(receivablesData().Selecionar_Controle_Refinanciado(1, 1));
        TfConsultaRefinanciamento tela;
        tela.show();
        messages->clear();
        UserInput::clickOn(tela.BitBtn1);
        EXPECT_TRUE(messages->contains("Refinanciamento desfeito com sucesso!!!"))
            << messages->texts().join("\n").toStdString();
        expectTheUnidentifiedCreditBack();
        // Ready for the next value: the contract as it was, no credit.
        for (const char *tabela : {"RETORNO_COBRANCA_LINHA", "RETORNO_COBRANCA",
                                   "BANCO_CONTA_EXTRATO", "CLIENTE_TROCA_HAVER",
                                   "LANCTO_A_REC_CONTRREFI"})
            db().execute(QStringLiteral("delete from %1").arg(QLatin1String(tabela)));
        db().execute("delete from CAIXA_MOVIMENTO where " + kDoRefinanciamento);
    }
    Q_UNUSED(antes);
}

TEST_F(RefinancingRunTest, AFailureAtTheNewInstalmentsLeavesEveryTableAsBefore)
{
    const QStringList antes = snapshot();
    db().execute("create exception E_TESTE 'falha forçada'");
    db().execute("create trigger T_TESTE for LANCAMENTO_A_RECEBER before insert position 99 as "
                 "begin if (new.PARCELA > 3) then exception E_TESTE; end");
    EXPECT_FALSE(refinance());
    EXPECT_TRUE(messages->contains("Erro no processo de refinanciamento:"));
    EXPECT_TRUE(messages->contains("Operação abortada"));
    db().execute("drop trigger T_TESTE");
    EXPECT_EQ(snapshot(), antes);
}

TEST_F(RefinancingRunTest, APaymentDateBeyondTheSecurityDaysAsksTheMasterPassword)
{
    pagamento = kHoje.addDays(-30);
    masterPassword.clear(); // the prompt cancelled
    EXPECT_FALSE(refinance());
    EXPECT_EQ(count("LANCTO_A_REC_CONTRREFI"), 0);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);

    masterPassword = "654321";
    ASSERT_TRUE(refinance());
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG", "DT_PAGAMENTO = '2026-03-21'"), 4);
}

TEST_F(RefinancingRunTest, TheUndoRestoresTheContractAndIsRefusedTwice)
{
    const QStringList antes = rows("select ID || ':' || PARCELA || ':' || VALOR || ':' || "
                                   "TOTAL_PAGO || ':' || DT_VENCIMENTO as x from "
                                   "LANCAMENTO_A_RECEBER order by ID")
                                  .split(' ');
    ASSERT_TRUE(refinance());
    const int f = scalar("select ID from LANCTO_A_REC_CONTRREFI").toInt();

    ASSERT_TRUE(receivablesData().Selecionar_Controle_Refinanciado(1, 1));
    TfConsultaRefinanciamento tela;
    tela.show();
    EXPECT_EQ(receivablesData().cdsLancto_a_rec_contrrefi->fieldByName("xDesfazer")->asString(),
              "Sim");
    screenshotIfAsked(&tela, "ConsultaRefinanciamento");

    // A forced failure in the middle changes nothing.
    const QStringList refinanciado = snapshot();
    db().execute("create exception E_TESTE 'falha forçada'");
    db().execute("create trigger T_TESTE for LANCAMENTO_A_RECEBER before insert position 99 as "
                 "begin exception E_TESTE; end");
    UserInput::clickOn(tela.BitBtn1);
    EXPECT_TRUE(messages->contains("Ocorreu um erro ao excluir parcelas do refinanciamento!"));
    db().execute("drop trigger T_TESTE");
    EXPECT_EQ(snapshot(), refinanciado);

    messages->clear();
    UserInput::clickOn(tela.BitBtn1);
    EXPECT_TRUE(messages->contains("Refinanciamento desfeito com sucesso!!!"));
    EXPECT_EQ(rows("select ID || ':' || PARCELA || ':' || VALOR || ':' || TOTAL_PAGO || ':' || "
                   "DT_VENCIMENTO as x from LANCAMENTO_A_RECEBER order by ID")
                  .split(' '),
              antes);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO", kDoRefinanciamento), 0);
    EXPECT_EQ(count("LANCTO_A_REC_REFINAN"), 0);
    EXPECT_EQ(scalar("select DESFEITO || ID_USUARIO_DESFEZ from LANCTO_A_REC_CONTRREFI").toString(),
              QString("S%1").arg(kUsuario));
    EXPECT_EQ(receivablesData().cdsLancto_a_rec_contrrefi->fieldByName("xDesfazer")->asString(),
              "Estornado");

    messages->clear();
    UserInput::clickOn(tela.BitBtn1);
    EXPECT_TRUE(messages->contains("Refinanciamento já estornado."));
    Q_UNUSED(f);
}

TEST_F(RefinancingRunTest, PaymentsOnTheNewInstalmentsBlockTheUndoAndBankCreditsGoWithIt)
{
    banco = true;
    ASSERT_TRUE(refinance());
    const int f = scalar("select ID from LANCTO_A_REC_CONTRREFI").toInt();
    // Its own payments do not block it.
    EXPECT_DOUBLE_EQ(TfConsultaRefinanciamento::totalPagoBloqueante(f), 0);
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 40 where PARCELA = 4");
    ASSERT_TRUE(receivablesData().Selecionar_Controle_Refinanciado(1, 1));
    {
        TfConsultaRefinanciamento tela;
        tela.show();
        EXPECT_EQ(receivablesData().cdsLancto_a_rec_contrrefi->fieldByName("xDesfazer")->asString(),
                  "Não");
        UserInput::clickOn(tela.BitBtn1);
        EXPECT_TRUE(messages->contains("As parcelas refinanciadas já ocorreu pagamento no "
                                       "valor.R$ 40,00"));
    }
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 0 where PARCELA = 4");
    ASSERT_TRUE(TfConsultaRefinanciamento::Desfazer_Refinanciamento(f));
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 0);
    EXPECT_EQ(count("LANCTO_A_REC_REFIN_BANCO"), 0);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "ID between 101 and 110 and TOTAL_PAGO = 0"), 10);
}

namespace {

// The contract's instalments as "number/of:value:paid", in number order.
const char *const kParcelasDoContrato =
    "select list(PARCELA || '/' || PARCELA_DE || ':' || VALOR || ':' || TOTAL_PAGO, ' ') from "
    "(select * from LANCAMENTO_A_RECEBER where NUM_NOTA = 17 order by PARCELA, ID)";

} // namespace

// A refinancing over instalments of which one was paid in part at the counter, the lot at 0 %
// a month and no IGP-M: the table and the new series start from what each instalment still
// owes, the instalment the series replaces is closed at what was paid, and the contract reads
// each instalment once.
class RefinancingFromWhatIsOwedTest : public RefinancingRunTest
{
protected:
    void SetUp() override
    {
        RefinancingRunTest::SetUp();
        db().execute("delete from IGPM");
        db().execute("update LT_LOTE set TAXA_FINANCIAMENTO = 0");
    }

    // 30,00 of instalment `parcela` paid at the counter, as the receivables screen pays it.
    void paidInPart(int parcela, double valor = 30)
    {
        ReceivableSettlement::Titulo t;
        t.id = 100 + parcela;
        t.idEmpresa = 1;
        t.nomeCliente = "CLIENTE UM";
        t.vencimento = QDate(2026, 1, 10).addMonths(parcela);
        t.parcela = parcela;
        t.parcelaDe = 10;
        t.numNota = kContrato;
        t.tipoLancamento = "L";
        ReceivableSettlement::Pagamento p;
        p.data = kHoje;
        p.idTipoPagamento = 1;
        p.valor = valor;
        ASSERT_GT(ReceivableSettlement::baixar(t, p, ReceivableSettlement::Destino::Caixa, 2), 0)
            << messages->texts().join("\n").toStdString();
    }

    // The dialog as the registry opens it on the contract's first open instalment, at 0 %.
    std::unique_ptr<TfrmRefinanciamento> opened()
    {
        openContract();
        auto d = std::make_unique<TfrmRefinanciamento>();
        d->EditTaxaDeJuros->setValue(0);
        d->edtTaxaAplicar->setValue(0);
        d->EditParcelaApartir->setText("1");
        d->iParcela_De_geral = 10;
        d->iParcelaRestante = 10;
        d->EditParcelasRestante->setText("10");
        d->EditValorParcela->setValue(100);
        d->iID_Usuario = kUsuario;
        d->sNomeCliente = "CLIENTE UM";
        d->id_Empreendimento = 1;
        d->sQuadra = "B";
        d->sNumero_Lote = "7";
        d->iNum_Nota_Lancamento = kContrato;
        d->iID_Cliente = 1;
        d->iID_Empresa = 1;
        d->show();
        typeDate(d->edtPrimeiroVencto, {2026, 4, 15});
        return d;
    }

    double owed()
    {
        return scalar("select sum(VALOR + TOTAL_MULTA + TOTAL_JUROS + TOTAL_OUTROS + "
                      "TOTAL_HONORARIOS - TOTAL_DESCONTO - TOTAL_PAGO) from LANCAMENTO_A_RECEBER "
                      "where NUM_NOTA = 17")
            .toDouble();
    }
};

// Instalment 6 (replaced by the new series) or instalment 2 (paid now) paid 30,00 before;
// row 3 chosen, into the cash book or the bank.
// Instalment 6: the ten owe 970,00; the payment is rows 1 to 3, 300,00; 670,00 is spread over
// 7 new instalments, 670 / 7 = 95,714 -> six of 95,71 (574,26) and a last of 95,74. Instalment
// 6 is closed at its 30,00, and the new series, which would read 4/10 to 10/10 beside 6/10,
// goes on after it: 7/13 to 13/13. The customer owes 670,00 (not 770,00).
// Instalment 2: the ten owe 970,00; rows 1 to 3 are 100 + 70 + 100 = 270,00; 700,00 over 7 new
// instalments of 100,00, 4/10 to 10/10; instalment 2 gets its 70,00. The customer owes
// 700,00.
TEST_F(RefinancingFromWhatIsOwedTest, APartPaidInstalmentGoesInForWhatItStillOwes)
{
    struct Caso
    {
        int paga;
        bool banco;
        const char *valorPago, *saldo, *novaParcela;
        const char *pagamentos; // of the run, by instalment
        const char *contrato;
        double devido;
    };
    const Caso casos[] = {
        {6, false, "300,00", "670,00", "95,71", "1:100.00 2:100.00 3:100.00",
         "1/10:100.00:100.00 2/10:100.00:100.00 3/10:100.00:100.00 6/10:30.00:30.00 "
         "7/13:95.71:0.00 8/13:95.71:0.00 9/13:95.71:0.00 10/13:95.71:0.00 11/13:95.71:0.00 "
         "12/13:95.71:0.00 13/13:95.74:0.00",
         670.00},
        {6, true, "300,00", "670,00", "95,71", "1:100.00 2:100.00 3:100.00",
         "1/10:100.00:100.00 2/10:100.00:100.00 3/10:100.00:100.00 6/10:30.00:30.00 "
         "7/13:95.71:0.00 8/13:95.71:0.00 9/13:95.71:0.00 10/13:95.71:0.00 11/13:95.71:0.00 "
         "12/13:95.71:0.00 13/13:95.74:0.00",
         670.00},
        {2, false, "270,00", "700,00", "100,00", "1:100.00 2:70.00 3:100.00",
         "1/10:100.00:100.00 2/10:100.00:100.00 3/10:100.00:100.00 4/10:100.00:0.00 "
         "5/10:100.00:0.00 6/10:100.00:0.00 7/10:100.00:0.00 8/10:100.00:0.00 9/10:100.00:0.00 "
         "10/10:100.00:0.00",
         700.00},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(QString("instalment %1, %2").arg(caso.paga).arg(caso.banco ? "bank" : "cash").toStdString());
        for (const char *tabela : {"LANCTO_A_REC_REFIN_BANCO", "BANCO_CONTA_EXTRATO",
                                   "LANCAMENTO_A_RECEBER_PG", "LANCTO_A_REC_REFINAN",
                                   "LANCTO_A_REC_CONTRREFI", "LT_LOTE_LANCAMENTO_A_RECEBER",
                                   "LANCAMENTO_A_RECEBER"})
            db().execute(QString("delete from %1").arg(tabela));
        db().execute("delete from CAIXA_MOVIMENTO where ID > 0");
        aContract(1, 10, 10, 100);
        paidInPart(caso.paga);
        const int pagamentoDoBalcao = scalar("select max(ID) from LANCAMENTO_A_RECEBER_PG").toInt();
        EXPECT_DOUBLE_EQ(owed(), 970.00);
        banco = caso.banco;

        auto d = opened();
        EXPECT_EQ(d->EditValorFinanciado->text(), "970,00");
        EXPECT_EQ(d->EditValorPresente->text(), "970,00");
        clickRow(d->DBGrid1, 3);
        EXPECT_EQ(d->edtValorPago->text(), caso.valorPago);
        EXPECT_EQ(d->edtSaldoDevedor->text(), caso.saldo);
        EXPECT_EQ(d->EditParcelasRestante->text(), "7");
        EXPECT_EQ(d->EditVPL->text(), caso.novaParcela);
        EXPECT_EQ(d->EditTotalRefinanciamento->text(), caso.saldo);
        if (caso.paga == 6 && !caso.banco)
            screenshotIfAsked(d.get(), "Refinanciamento-parcela-paga-em-parte");
        UserInput::clickOn(d->BitBtn1);
        ASSERT_TRUE(d->bConfirmar) << messages->texts().join("\n").toStdString();

        EXPECT_EQ(scalar(kParcelasDoContrato).toString(), caso.contrato);
        EXPECT_DOUBLE_EQ(owed(), caso.devido);
        EXPECT_EQ(rows(QString("select R.PARCELA || ':' || P.VALOR as x from LANCAMENTO_A_RECEBER_PG "
                               "P join LANCAMENTO_A_RECEBER R on R.ID = P.ID_LANCAMENTO_A_RECEBER "
                               "where P.ID <> %1 order by R.PARCELA")
                           .arg(pagamentoDoBalcao)),
                  caso.pagamentos);
        // Each instalment of the contract reads once.
        EXPECT_EQ(count("LANCAMENTO_A_RECEBER L", "NUM_NOTA = 17 and exists (select 1 from "
                                                  "LANCAMENTO_A_RECEBER O where O.NUM_NOTA = 17 "
                                                  "and O.ID <> L.ID and O.PARCELA = L.PARCELA "
                                                  "and O.PARCELA_DE = L.PARCELA_DE)"),
                  0);
        // The counter's 30,00 stays with its instalment and its cash entry.
        EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG", QString("ID = %1 and VALOR = 30").arg(pagamentoDoBalcao)), 1);
        const double recebido = caso.banco
                                    ? scalar("select sum(VALOR_CREDITO) from BANCO_CONTA_EXTRATO").toDouble()
                                    : scalar("select sum(VALOR_CREDITO) from CAIXA_MOVIMENTO where "
                                             + kDoRefinanciamento)
                                          .toDouble();
        EXPECT_DOUBLE_EQ(recebido, caso.paga == 6 ? 300.00 : 270.00);
    }
}

// The undo of such a refinancing gives the contract back as it was: the closed instalment
// owes its 70,00 again beside the counter's 30,00, and the customer owes 970,00.
TEST_F(RefinancingFromWhatIsOwedTest, TheUndoGivesBackTheInstalmentClosedAtWhatWasPaid)
{
    paidInPart(6);
    const auto contrato = [&] {
        return rows("select ID || ':' || PARCELA || ':' || VALOR || ':' || TOTAL_PAGO || ':' || "
                    "QTD_PAGTOS || ':' || coalesce(DT_ULT_PAGTO, '-') || ':' || DT_VENCIMENTO as x "
                    "from LANCAMENTO_A_RECEBER order by ID");
    };
    const QString antes = contrato();
    const QStringList pagamentosAntes = tableRows({"LANCAMENTO_A_RECEBER_PG"});
    {
        auto d = opened();
        clickRow(d->DBGrid1, 3);
        UserInput::clickOn(d->BitBtn1);
        ASSERT_TRUE(d->bConfirmar);
    }
    EXPECT_DOUBLE_EQ(owed(), 670.00);
    const int f = scalar("select ID from LANCTO_A_REC_CONTRREFI").toInt();
    ASSERT_TRUE(receivablesData().Selecionar_Controle_Refinanciado(1, 1));
    TfConsultaRefinanciamento tela;
    tela.show();
    EXPECT_EQ(receivablesData().cdsLancto_a_rec_contrrefi->fieldByName("xDesfazer")->asString(),
              "Sim");
    UserInput::clickOn(tela.BitBtn1);
    EXPECT_TRUE(messages->contains("Refinanciamento desfeito com sucesso!!!"));
    EXPECT_EQ(contrato(), antes);
    EXPECT_EQ(tableRows({"LANCAMENTO_A_RECEBER_PG"}), pagamentosAntes);
    EXPECT_DOUBLE_EQ(owed(), 970.00);
    Q_UNUSED(f);
}

// Another workstation pays 20,00 of instalment 8 while the table is on the screen: the
// refinancing is refused and writes nothing; opened again it starts from the 980,00 owed
// (700,00 - 20,00 to refinance after rows 1 to 3).
TEST_F(RefinancingFromWhatIsOwedTest, AnInstalmentPaidMeanwhileRefusesTheRefinancing)
{
    auto d = opened();
    clickRow(d->DBGrid1, 3);
    EXPECT_EQ(d->edtSaldoDevedor->text(), "700,00");
    paidInPart(8, 20);
    const QStringList antes = snapshot();
    messages->clear();
    UserInput::clickOn(d->BitBtn1);
    EXPECT_FALSE(d->bConfirmar);
    EXPECT_TRUE(messages->contains(
        "As parcelas deste contrato foram pagas ou alteradas em outra estação de trabalho"))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(snapshot(), antes);
    d.reset();
    d = opened();
    EXPECT_EQ(d->EditValorFinanciado->text(), "980,00");
    clickRow(d->DBGrid1, 3);
    EXPECT_EQ(d->edtSaldoDevedor->text(), "680,00");
}
