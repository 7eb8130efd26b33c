// Land-lot contracts: the present value of a contract's open instalments.
#include "ReceivablesFixture.h"

#include "support/LotModules.h"
#include "support/Screenshots.h"
#include "support/LookupInput.h"
#include "support/UserInput.h"

#include "verticals/lots/CalcularValorPresente.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "verticals/lots/LancamentosAReceberBaixa_LotesQuitar.h"
#include "verticals/lots/Mostrar_Dados_Lotes_QuitadosAmortizados.h"
#include "core/GradeExportacaoOffice.h"
#include "verticals/lots/ReajusteIGPM.h"
#include "verticals/lots/RelComprovanteValorPresente.h"
#include "verticals/lots/TransferirLoteCliente.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "screens/ConsultaCliente.h"
#include "finance/customertabs/AbaContasReceber.h"
#include "finance/accounts/receivables/LancamentosAReceber.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LookupCombo.h"
#include "core/ModulosVerticais.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Handlers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <QTest>

#include <memory>

// Gives the lot tests one sold lot, number 7 in block B of development 1, held by customer 1 and
// financed at a rate of 1. Tests add instalments with aContract and then get the present-value
// dialog from opened, which reads the first receivable through the shared dataset. The contract
// has to exist before the dialog is opened.
class LotContractsTest : public ReceivablesTest
{
protected:
    void SetUp() override
    {
        ReceivablesTest::SetUp();
        lotes = std::make_unique<LotModules>();
        db().execute("insert into LT_EMPREENDIMENTO (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, "
                     "ID_MUNICIPIO_ADM) values (1, 1, 'RESIDENCIAL DAS FLORES', -1, -1)");
        db().execute("insert into LT_CARTORIO_RI (ID, NOME, ID_MUNICIPIO) values (1, 'CARTORIO UM', 1)");
        // The rate of 1 is the 1 % a month behind the discounted figures in these tests, and
        // status V is the one shown as "Vendido".
        db().execute("insert into LT_LOTE (ID, ID_EMPRESA, ID_EMPREENDIMENTO, ID_CLIENTE, "
                     "ID_VENDEDOR, ID_CARTORIO_RI, LOTE_NUM, QUADRA, TAXA_FINANCIAMENTO, STATUS) "
                     "values (7, 1, 1, 1, 1, 1, 7, 'B', 1, 'V')");
    }
    void TearDown() override
    {
        // Released by hand while the base fixture still stands. Left to the member's destructor,
        // the modules would go only after TearDown had finished.
        lotes.reset();
        ReceivablesTest::TearDown();
    }

    static constexpr int kContrato = 17; // development 1, lot 7

    // Instalments primeira..ultima of a contract of `de` monthly instalments of `valor`.
    void aContract(int primeira, int ultima, int de, double valor)
    {
        // Instalment p gets ID 100 + p and falls due p months after January 2026: the first in
        // February, the tenth in November. `de` is only recorded as the contract's length, so a
        // range such as 21 to 90 of 100 leaves gaps that stand for instalments already paid.
        for (int p = primeira; p <= ultima; ++p)
            aReceivable(100 + p, valor, QDate(2026, 1, 10).addMonths(p), "L", kContrato, p, de);
    }

    // The customer's open receivables, by due date, as the registry lists them.
    void openList()
    {
        // This is the shared dataset that opened positions on an instalment, so reopening it here
        // also replaces the rows an earlier call left there.
        ClientDataSet *ds = receivablesData().cdsLancamento_A_Receber;
        ds->close();
        // Open means that value plus fine and interest, less discount and payments, is still above
        // zero; a partly paid instalment therefore stays in the list.
        ds->setCommandText("select * from LANCAMENTO_A_RECEBER where ID_CLIENTE = 1 and "
                           "ID_EMPRESA = 1 and (VALOR + TOTAL_MULTA + TOTAL_JUROS - "
                           "TOTAL_DESCONTO - TOTAL_PAGO) > 0 order by DT_VENCIMENTO");
        ds->open();
    }

    // The dialog as the registry opens it for an instalment of the contract.
    std::unique_ptr<TfCalcularValorPresente> opened(int parcela)
    {
        openList();
        ClientDataSet *ds = receivablesData().cdsLancamento_A_Receber;
        // Leaves the cursor on the instalment whose PARCELA_DE and VALOR are read below.
        // ASSERT_TRUE cannot be used here, because it returns without a value and this function
        // returns a pointer.
        EXPECT_TRUE(ds->locate("PARCELA", parcela));
        auto d = std::make_unique<TfCalcularValorPresente>();
        d->id_Empreendimento = 1;
        d->sNumero_Lote = "7";
        d->sQuadra = "B";
        d->iNum_Nota_Lancamento = kContrato;
        d->iID_Cliente = 1;
        d->iID_Empresa = 1;
        d->sNomeCliente = "CLIENTE UM";
        // The rate, the instalments and their value: filled by the registry before it opens.
        d->EditTaxaDeJuros->setValue(
            DMLoteamentoClient->Get_TaxaFinanciamento_Lote(7, 1, 1));
        d->setParcelaApartir(parcela);
        // Counts to the end of the contract as if nothing later had been paid: from 4 of 10 gives
        // 7, from 21 of 100 gives 80. The amortisation test expects 70 once the window is up, so
        // the dialog corrects this figure itself.
        d->EditParcelasRestante->setText(QString::number(
            ds->fieldByName("PARCELA_DE")->asInteger() - parcela + 1));
        d->EditValorParcela->setValue(ds->fieldByName("VALOR")->asFloat());
        // Shown last, because the dialog fills its labels and summary from the fields set above.
        showWindow(d.get());
        return d;
    }

    std::unique_ptr<LotModules> lotes;
};

TEST_F(LotContractsTest, TheLotModuleLooksUpTheLinkTheRateAndTheDevelopment)
{
    aReceivable(50, 100, QDate(2026, 5, 10), "L", kContrato);
    // Links receivable 50 to lot 7. Receivable 51 gets no such row and serves as the failing
    // lookup below.
    db().execute("insert into LT_LOTE_LANCAMENTO_A_RECEBER (ID_EMPRESA, ID_LOTE, "
                 "ID_EMPREENDIMENTO, ID_LANCAMENTO_A_RECEBER, DATA_ALT) values (1, 7, 1, 50, "
                 "current_timestamp)");
    ASSERT_TRUE(DMLoteamentoClient->Get_ContaReceber_Lote(50, 1));
    EXPECT_EQ(DMLoteamentoClient->cdsLote_Lancamento_a_Receber->fieldByName("ID_LOTE")->asInteger(),
              7);
    EXPECT_FALSE(DMLoteamentoClient->Get_ContaReceber_Lote(51, 1));
    EXPECT_DOUBLE_EQ(DMLoteamentoClient->Get_TaxaFinanciamento_Lote(7, 1, 1), 1);
    // Lot 8 does not exist: a missing lot gives a rate of 0, not an error, so a caller cannot tell
    // it from a lot financed at 0.
    EXPECT_DOUBLE_EQ(DMLoteamentoClient->Get_TaxaFinanciamento_Lote(8, 1, 1), 0);
    EXPECT_EQ(DMLoteamentoClient->SelecionarNomeEmpreendimento(" and ID = :pa0", {1}),
              "RESIDENCIAL DAS FLORES");
    EXPECT_EQ(DMLoteamentoClient->SelecionarNomeEmpreendimento(" and ID = :pa0", {2}), "");
    // The argument is a piece of SQL condition appended to the query, with its value bound to pa0;
    // the alias L must match the one the query uses for the lot.
    ASSERT_TRUE(DMLoteamentoClient->SelecionarConsulta_LT_Lotes(" and L.ID = :pa0", {7}));
    ClientDataSet *lote = DMLoteamentoClient->cdsConsulta_LT_Lote;
    EXPECT_EQ(lote->fieldByName("xStatus")->asString(), "Vendido");
    EXPECT_DOUBLE_EQ(lote->fieldByName("xValorAReceber")->asFloat(), 100);
    EXPECT_EQ(lote->fieldByName("NomeEmpreend")->asString(), "RESIDENCIAL DAS FLORES");
    // The seller registry's lots tab reads the same list.
    ASSERT_TRUE(ModulosVerticais::fontes().lotes);
    // The condition uses the seller alias V here. Seller 1 owns the lot; for seller 2, who has
    // none, the source gives a null dataset and not an empty one.
    ClientDataSet *doVendedor = ModulosVerticais::fontes().lotes(" and V.ID=1 ");
    ASSERT_TRUE(doVendedor);
    EXPECT_EQ(doVendedor->fieldByName("LOTE_NUM")->asInteger(), 7);
    EXPECT_FALSE(ModulosVerticais::fontes().lotes(" and V.ID=2 "));

    // No row gives an empty text; a failing statement one blank after its message.
    const QString sql = " Select NOME From LT_EMPREENDIMENTO Where ID = :pa0 ";
    EXPECT_EQ(DMLoteamentoClient->PegarResultadoCampoTabela("NOME", sql, {9}), "");
    EXPECT_EQ(DMLoteamentoClient->PegarResultadoCampoTabela("NOME", " Select NOME From NADA "),
              " ");
    EXPECT_TRUE(messages->contains("SQL Dinamico Resulta Campo NOME"));
}

TEST_F(LotContractsTest, TheSettlementValueOfTenInstalmentsWithAndWithoutIgpm)
{
    aContract(1, 10, 10, 100);
    auto d = opened(1);
    EXPECT_EQ(d->lblEmpreendimento->text(), "1-RESIDENCIAL DAS FLORES");
    EXPECT_EQ(d->lblLote->text(), "007");
    // Ten open instalments of 100. Since they run unbroken to the contract's last one, the label
    // reports no amortisation.
    EXPECT_DOUBLE_EQ(d->EditSaldoRestante->value(), 1000);
    EXPECT_TRUE(d->lblParcelaDe->text().endsWith("\"Não ocorreu amortização\"."));
    UserInput::clickOn(d->bbGravar);
    // Each instalment is divided by 1.01 once per period: 99.01 for the first down to 90.53 for
    // the tenth, 947.13 together. With no IGP-M typed yet, both results agree.
    EXPECT_EQ(d->EditVPL->text(), "947,13");
    EXPECT_EQ(d->EditVPL_mais_IGPM->text(), "947,13");
    EXPECT_TRUE(d->bQuitacao);

    UserInput::typeAndLeave(d->EditTaxaDeIGPM, "5");
    EXPECT_EQ(d->EdtIndiceIGMP->text(), "1,050000");
    // BitBtn1 applies the index to the present value and not to the instalments: 947.13 x 1.05 =
    // 994.4865, shown as 994,49. It leaves bQuitacao false, where bbGravar had left it true.
    UserInput::clickOn(d->BitBtn1);
    EXPECT_EQ(d->EditVPL_mais_IGPM->text(), "994,49");
    EXPECT_FALSE(d->bQuitacao);
    screenshotIfAsked(d.get(), "CalcularValorPresente");

    // A rate of 0: the plain sum.
    UserInput::typeAndLeave(d->EditTaxaDeJuros, "0");
    // With a rate of 0 each divisor is 1, so nothing is taken off and the result is 10 x 100.
    UserInput::clickOn(d->bbGravar);
    EXPECT_DOUBLE_EQ(d->EditVPL->value(), 1000);
}

TEST_F(LotContractsTest, TheReceiptShowsTheCalculationItsValidityAndTheIgpmMonth)
{
    aContract(1, 10, 10, 100);
    auto d = opened(1);
    UserInput::typeAndLeave(d->EditTaxaDeIGPM, "5");
    UserInput::clickOn(d->bbGravar);
    UserInput::clickOn(d->bbImpressao);
    // The receipt is checked through the text of its preview, so both results, the index and the
    // captions must be printed, wherever they stand on the page.
    const QString pdf = previewText();
    for (const char *texto : {"Calculo do Valor Presente para Quitação", "Valor para Quitação :",
                              "947,13", "994,49", "5,000000", "Validade : (30/04/2026)",
                              "IGP-M Referênte Mês (03/2026)", "\"Quitação\""})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(texto))) << texto;

    using R = TfRelComprovanteValorPresente;
    // The validity runs to the last day of the given date's month. The two Februaries cover a leap
    // and a common year, and December must not spill into the next year.
    EXPECT_EQ(R::validade({2028, 2, 10}), "Validade : (29/02/2028)");
    EXPECT_EQ(R::validade({2026, 2, 10}), "Validade : (28/02/2026)");
    EXPECT_EQ(R::validade({2026, 12, 1}), "Validade : (31/12/2026)");
    // The index month is the one before the date, so January has to step back to December of the
    // previous year.
    EXPECT_EQ(R::mesIGPM({2026, 1, 15}), QString::fromUtf8("  % <- IGP-M Referênte Mês (12/2025)"));
}

TEST_F(LotContractsTest, AfterAnAmortisationTheOpenInstalmentsAreTheLastPeriodsOfTheRest)
{
    // 100 instalments; 1-20 paid, the last 10 paid early: 21-90 open.
    aContract(21, 90, 100, 100);
    // opened puts 100 - 21 + 1 = 80 in the remaining box, but only 21 to 90 are open; the dialog
    // itself must bring it down to 70.
    auto d = opened(21);
    EXPECT_TRUE(d->lblParcelaDe->text().endsWith("\"Já ocorreu amortização\"."));
    EXPECT_EQ(d->EditParcelasRestante->text(), "70");
    UserInput::clickOn(d->bbGravar);
    // n = 100 - 21 + 1 = 80, m = 70: periods 11 to 80.
    EXPECT_DOUBLE_EQ(d->EditVPL->value(), 4541.69);
}

TEST_F(LotContractsTest, ASettlementFromALaterInstalmentStartsAtTheFirstOpenOne)
{
    aContract(1, 10, 10, 100);
    // Instalments 1 to 3 are still open, so a settlement cannot start at 4. The dialog keeps 4 and
    // its 7 remaining until bbGravar is pressed, then says so, moves the start to 1 and calculates
    // all ten.
    auto d = opened(4);
    EXPECT_EQ(d->EditParcelasRestante->text(), "7");
    UserInput::clickOn(d->bbGravar);
    EXPECT_TRUE(messages->contains("Isso será corrido - Parcela a partir da: 1"));
    EXPECT_EQ(d->parcelaApartir(), 1);
    EXPECT_EQ(d->EditParcelasRestante->text(), "10");
    EXPECT_EQ(d->EditVPL->text(), "947,13");

    // An instalment the contract does not have leaves the summary as it was.
    UserInput::typeAndLeave(d->EditParcelaApartir, "30");
    EXPECT_TRUE(messages->contains("Parcela digitada não foi localizada no Lote:7 Quadra: B"));
    EXPECT_EQ(d->EditParcelasRestante->text(), "10");
}

TEST_F(LotContractsTest, SettlingTheWholeLotWithoutIgpmIsRefusedWhenTheSettingsSaySo)
{
    aContract(1, 10, 10, 100);
    // With this setting at N, settling the whole lot needs an IGP-M value; amortising from a later
    // instalment is not stopped by it here.
    db().execute("update CONFIGURACOES_GERAIS set QUITARAMORTIZARSEMIGPM = 'N'");
    auto d = opened(3);
    // Unticked: amortise from the start typed.
    UserInput::press(d->cBoxQuitar_Amortizar, Qt::Key_Space);
    EXPECT_EQ(d->bbPagar->text(), "Amortizar Parcelas");
    // The second press tries to tick the box again while the index is still empty. The refusal has
    // to put back both the tick and the start, or the dialog would show a settlement it does not
    // allow.
    UserInput::press(d->cBoxQuitar_Amortizar, Qt::Key_Space);
    EXPECT_TRUE(messages->contains("Não é permitido Quitar/Amortizar sem valor de IGPM!"));
    EXPECT_FALSE(d->cBoxQuitar_Amortizar->isChecked());
    EXPECT_EQ(d->parcelaApartir(), 3);

    UserInput::typeAndLeave(d->EditTaxaDeIGPM, "5");
    // With an index typed the same key press goes through: the start jumps from 3 to 1 and the
    // amounts are recalculated at once, without pressing bbGravar.
    UserInput::press(d->cBoxQuitar_Amortizar, Qt::Key_Space);
    EXPECT_EQ(d->bbPagar->text(), "Quitar o Lote");
    EXPECT_EQ(d->parcelaApartir(), 1);
    EXPECT_EQ(d->EditVPL_mais_IGPM->text(), "994,49");
}

// --- the IGP-M adjustment -----------------------------------------------------------------

class LotAdjustmentTest : public LotContractsTest
{
protected:
    std::unique_ptr<TfReajusteIGPM> adjustment(int primeira, int ultima)
    {
        auto d = std::make_unique<TfReajusteIGPM>();
        d->id_Cliente = 1;
        d->id_Empreendimento = 1;
        d->sQuadra = "B";
        d->sNumero_Lote = "7";
        d->sNumDocumentoFiltro = "DOC-1";
        d->iNum_Nota = kContrato;
        // The value the factor is applied to; it matches the 1000 that the saving tests give their
        // instalments.
        d->dValor_Anterior = 1000;
        // The range, the caption and the customer: filled by the registry before it opens.
        d->EditParcelaInicio->setText(QString::number(primeira));
        d->EditParcelaFim->setText(QString::number(ultima));
        d->LMensagem->setText("Reajuste Anual IGP-M");
        d->lblCliente->setText("1-CLIENTE UM");
        showWindow(d.get());
        return d;
    }
    // Joins value, document type, index and month into one string, so a single comparison covers
    // all that an adjustment may touch. The coalesce calls matter because one null would turn the
    // whole concatenation into null. The instalment number alone finds the row, as these tests
    // hold one contract.
    QString row(int parcela)
    {
        return scalar("select VALOR || '|' || ID_TIPO_DOCUMENTO || '|' || "
                      "coalesce(INDICE_REAJUSTE, 0) || '|' || coalesce(trim(MES_ANO_REAJUSTE), '') "
                      "from LANCAMENTO_A_RECEBER where PARCELA = :pa0",
                      {parcela})
            .toString();
    }
};

TEST_F(LotAdjustmentTest, TheFactorAndTheNewValueFollowThePercentage)
{
    auto d = adjustment(1, 7);
    EXPECT_EQ(d->lblEmpreendimento->text(), "1-RESIDENCIAL DAS FLORES");
    // 1 + 4.5678 / 100 = 1.045678, which the factor box rounds to 1,04568. The new value comes
    // from that rounded factor: 1000 x 1.04568 = 1045.68.
    UserInput::typeAndLeave(d->edtPercentual, "4,5678");
    EXPECT_EQ(d->EditTaxaDeJuros->text(), "1,04568");
    EXPECT_EQ(d->edtValor->text(), "1.000,00"); // only leaving the factor recomputes it
    UserInput::press(d->EditTaxaDeJuros, Qt::Key_Tab); // the user passes through the factor
    EXPECT_EQ(d->edtValor->text(), "1.045,68");

    // The twelve months up to the month picked.
    db().execute("insert into IGPM (MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES) "
                 "values (3, 2026, 0.5, 1.5, 6.5)");
    typeDate(d->dtReajuste, QDate(2026, 3, 1));
    UserInput::clickOn(d->btnCarregar);
    EXPECT_EQ(d->edtPercentual->text(), "6,5000");
    EXPECT_EQ(d->EditTaxaDeJuros->text(), "1,06500");
}

TEST_F(LotAdjustmentTest, SavingChangesTheUnpaidInstalmentsFromTheFirstOnAndTheTypeUpToTheLast)
{
    aContract(1, 6, 6, 1000);
    // Ten paid out of 1000 is enough to count as paid here: the instalment lies inside the range 2
    // to 4 and must still keep its value and type.
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 10 where PARCELA = 3");
    // The two ends of the range act differently: the new value runs from 2 to the end of the
    // contract, while the new document type stops at 4. Instalment 5 shows the difference.
    auto d = adjustment(2, 4);
    UserInput::typeAndLeave(d->edtPercentual, "4,5678");
    UserInput::press(d->EditTaxaDeJuros, Qt::Key_Tab); // the user passes through the factor
    UserInput::chooseKey(d->dblTipoDeDocumento, 2);
    screenshotIfAsked(d.get(), "ReajusteIGPM");
    messages->answerYes();
    UserInput::clickOn(d->bbGravar);
    EXPECT_TRUE(messages->contains("Reajuste efetuado com sucesso !!!"));
    EXPECT_TRUE(d->bConfirmar);
    EXPECT_EQ(row(1), "1000.00|1|0.000000|");           // before the first
    EXPECT_EQ(row(2), "1045.68|2|1.045680|04/2026");    // in the range
    EXPECT_EQ(row(3), "1000.00|1|0.000000|");           // paid
    EXPECT_EQ(row(4), "1045.68|2|1.045680|04/2026");
    EXPECT_EQ(row(5), "1045.68|1|1.045680|04/2026");    // after the last: keeps its type
    // The value from before the adjustment is kept in VALOR_ORIGINAL, also for an instalment after
    // the range's last one.
    EXPECT_EQ(scalar("select VALOR_ORIGINAL from LANCAMENTO_A_RECEBER where PARCELA = 5")
                  .toDouble(),
              1000);
}

TEST_F(LotAdjustmentTest, RefusalsAndAFailedStatementLeaveEveryInstalmentAsItWas)
{
    aContract(1, 2, 2, 1000);
    auto d = adjustment(1, 2);
    // The document type is asked for before the value is checked, so each refusal is reached by
    // correcting only the one before it.
    UserInput::clickOn(d->bbGravar);
    EXPECT_TRUE(messages->contains("É necessário informar o Tipo de Documento."));
    UserInput::chooseKey(d->dblTipoDeDocumento, 2);
    UserInput::typeAndLeave(d->edtValor, "0");
    UserInput::clickOn(d->bbGravar);
    EXPECT_TRUE(messages->contains("É necessário um valor maior que zero (0)."));
    // The database refuses the new value: the factor already written is undone too.
    db().execute("create exception E_RECUSADO 'valor recusado'");
    // Makes the update fail inside the database, after the dialog's own checks have passed. 777 is
    // a value no other step writes, so creating and reading the instalments is not disturbed.
    db().execute("create trigger TR_TESTE_RECUSA for LANCAMENTO_A_RECEBER before update as "
                 "begin if (new.VALOR = 777) then exception E_RECUSADO; end");
    UserInput::typeAndLeave(d->edtValor, "777");
    messages->answerYes();
    UserInput::clickOn(d->bbGravar);
    EXPECT_TRUE(messages->contains("Erro ao aplicar o reajuste IGP-M"));
    EXPECT_FALSE(messages->contains("Reajuste efetuado com sucesso !!!"));
    EXPECT_FALSE(d->bConfirmar);
    EXPECT_EQ(row(1), "1000.00|1|0.000000|");
    // VALOR_ORIGINAL still being null shows that the undo covers the whole change and not only the
    // new value.
    EXPECT_TRUE(scalar("select VALOR_ORIGINAL from LANCAMENTO_A_RECEBER where PARCELA = 1")
                    .isNull());
}

// --- settling at present value --------------------------------------------------------------

class LotSettlementTest : public LotContractsTest
{
protected:
    // Pays from the present-value dialog as the user does: the settlement dialog gets the
    // payment type (and the bank account), then "Gravar".
    void settle(TfCalcularValorPresente &vpl, bool banco = false)
    {
        // Installed before bbPagar is clicked, because the click does not return until the dialog
        // has been answered. banco is captured by value, as the handler stays in onScreenDialog
        // after settle has returned.
        onScreenDialog = [this, banco](QDialog *dialog) {
            auto *d = qobject_cast<TfLancamentosAReceberBaixa_LotesQuitar *>(dialog);
            // A dialog of another type is rejected, so a settlement that stops at an unexpected
            // window fails the caller's checks. The cast to int keeps the lambda's return types
            // the same.
            if (!d)
                return int(QDialog::Rejected);
            showWindow(d);
            UserInput::chooseKey(d->dblTipoPagamento, 1);
            // The second option of rgTipoParam sends the money to a bank account, so the account
            // is chosen after it; without it the money goes to the cash book.
            if (banco) {
                UserInput::clickOn(d->rgTipoParam->button(1));
                UserInput::chooseKey(d->dblBancoConta, 1);
            }
            // A bank settlement is captured each time, a cash one only if no settlement was
            // captured before it in the same test.
            if (banco || !settlementShot) {
                screenshotIfAsked(d, "LancamentosAReceberBaixa_LotesQuitar");
                settlementShot = true;
            }
            UserInput::clickOn(d->bbGravar);
            return d->result();
        };
        UserInput::clickOn(vpl.bbPagar);
    }
    // Returns one payment column from instalment 10 down to 1, so the first entry is the last
    // instalment and last() is instalment 1. The column name goes in as text because a bound
    // parameter can only carry a value. An instalment without payment gives 0.
    QList<double> paid(const char *coluna = "PG.VALOR")
    {
        QList<double> valores;
        for (int p = 10; p >= 1; --p)
            valores << scalar(QStringLiteral("select %1 from LANCAMENTO_A_RECEBER_PG PG join "
                                             "LANCAMENTO_A_RECEBER L on L.ID = "
                                             "PG.ID_LANCAMENTO_A_RECEBER where L.PARCELA = :pa0")
                                  .arg(QLatin1String(coluna)),
                              {p})
                           .toDouble();
        return valores;
    }
    bool settlementShot = false;
};

TEST_F(LotSettlementTest, EachInstalmentIsPaidAtItsDiscountedValueAndTheCashGetsTheWhole)
{
    aContract(1, 10, 10, 100);
    auto d = opened(1);
    settle(*d);
    EXPECT_TRUE(windowTexts.contains("LOTE QUITADO COM SUCESSO !!!"));
    QList<int> centavos;
    // Compared in whole cents, so that binary fractions cannot make equal amounts differ.
    for (double v : paid())
        centavos << qRound(v * 100);
    // The list starts with instalment 10, which is discounted least (99.01), and ends with
    // instalment 1 at 90.53. The entries are the steps between running totals rounded to cents, so
    // they add up to exactly 947.13: the fifth is 485.34 - 390.20 = 95.14, although 100 / 1.01^5
    // alone rounds to 95.15.
    EXPECT_EQ(centavos, (QList<int>{9901, 9803, 9706, 9610, 9514, 9421, 9327, 9235, 9143, 9053}));
    // Payments and discounts together make up the face value: 947.13 + 52.87 = 1000.
    EXPECT_DOUBLE_EQ(scalar("select sum(VALOR) from LANCAMENTO_A_RECEBER_PG").toDouble(), 947.13);
    EXPECT_DOUBLE_EQ(scalar("select sum(VALOR_DESCONTO) from LANCAMENTO_A_RECEBER_PG").toDouble(),
                     52.87);
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "DESCRICAO = 'Quitado-CLIENTE UM'"), 1);
    EXPECT_EQ(scalar("select VALOR_CREDITO || '|' || NUM_DOCUMENTO from CAIXA_MOVIMENTO "
                     "where DESCRICAO = 'Quitado-CLIENTE UM'")
                  .toString(),
              "947.13|B-7 -PARC.1 A 10");
    // The discount is booked on each instalment, so nothing is left owing although less than 100
    // was paid.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "IND_QUITADO = 'S' and VALOR + TOTAL_JUROS - "
                                            "TOTAL_DESCONTO - TOTAL_PAGO = 0"),
              10);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG", "DT_PAGAMENTO = '2026-04-20'"), 10);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 0);
    EXPECT_TRUE(scalar("select OBS from LANCAMENTO_A_RECEBER where PARCELA = 1")
                    .toString()
                    .endsWith(" | Aplicado o Valor Presente para Quitação"));
}

TEST_F(LotSettlementTest, TheIgpmSurplusFallsOnTheStartInstalmentAsInterest)
{
    aContract(1, 10, 10, 100);
    auto d = opened(1);
    UserInput::typeAndLeave(d->EditTaxaDeIGPM, "5");
    settle(*d);
    const QList<double> valores = paid();
    // The surplus is 994.49 - 947.13 = 47.36. Added to the 90.53 of instalment 1 it gives 137.89;
    // the 37.89 above its face value of 100 is booked as interest.
    EXPECT_DOUBLE_EQ(valores.last(), 137.89);
    EXPECT_DOUBLE_EQ(paid("PG.VALOR_JUROS").last(), 37.89);
    EXPECT_DOUBLE_EQ(scalar("select sum(VALOR) from LANCAMENTO_A_RECEBER_PG").toDouble(), 994.49);
    EXPECT_DOUBLE_EQ(scalar("select VALOR_CREDITO from CAIXA_MOVIMENTO where DESCRICAO = "
                            "'Quitado-CLIENTE UM'")
                         .toDouble(),
                     994.49);
}

TEST_F(LotSettlementTest, IntoABankOneStatementCreditAndTheDaysBalance)
{
    aContract(1, 10, 10, 100);
    auto d = opened(1);
    settle(*d, true);
    // Ten payments but a single statement line, carrying the whole amount and the instalment range
    // in its document text.
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 1);
    EXPECT_EQ(scalar("select VALOR_CREDITO || '|' || DESCRICAO || '|' || DOCUMENTO || '|' || "
                     "ID_PLANO_CONTA || '|' || CONCILIADO from BANCO_CONTA_EXTRATO")
                  .toString(),
              QString::fromUtf8("947.13|QUITAÇÃO/CLIENTE UM|B-7 -PARC.1 A 10|2|S"));
    EXPECT_DOUBLE_EQ(scalar("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 1 "
                            "and DATA = '2026-04-20'")
                         .toDouble(),
                     947.13);
    // Nothing may enter the cash book as well, or the same money would count twice. The coalesce
    // covers a cash book without rows.
    EXPECT_DOUBLE_EQ(scalar("select coalesce(sum(VALOR_CREDITO), 0) from CAIXA_MOVIMENTO")
                         .toDouble(),
                     0);
    EXPECT_DOUBLE_EQ(scalar("select sum(VALOR) from LANCAMENTO_A_RECEBER_PG").toDouble(), 947.13);
}

TEST_F(LotSettlementTest, AmortisingTheLastInstalmentsLeavesTheFirstOpen)
{
    // 100 instalments, all open: amortising from 91 pays 100 down to 91.
    aContract(1, 100, 100, 100);
    auto d = opened(91);
    UserInput::press(d->cBoxQuitar_Amortizar, Qt::Key_Space); // unticked: amortisation
    settle(*d);
    EXPECT_TRUE(windowTexts.contains("PARCELAS AMORTIZADAS COM SUCESSO !!!"));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 10);
    // IND_QUITADO must still be null, not N: the first 90 instalments were never written to. A
    // reversed settlement leaves N instead.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "PARCELA < 91 and TOTAL_PAGO = 0 and "
                                            "IND_QUITADO is null"),
              90);
    // Compared with the dialog's own figure, so what was shown to the user is what was booked.
    EXPECT_DOUBLE_EQ(scalar("select sum(VALOR) from LANCAMENTO_A_RECEBER_PG").toDouble(),
                     d->EditVPL->value());
}

TEST_F(LotSettlementTest, TheSettledPaymentsAreListedPrintedAndExported)
{
    aContract(1, 10, 10, 100);
    aCustomer(2, 1, "CLIENTE DOIS", 1);
    // Customer 2 has no lot, so the selection fails with a message and there is no list to open.
    EXPECT_FALSE(TfMostrar_Dados_Lotes_QuitadosAmortizados::selecionarLotes(1, 2));
    EXPECT_TRUE(messages->contains("Nenhum Lote a ser visualizado."));
    auto d = opened(1);
    settle(*d);

    // Must succeed before the window is built: it fills the shared lot dataset that cboxLotes then
    // shows.
    ASSERT_TRUE(TfMostrar_Dados_Lotes_QuitadosAmortizados::selecionarLotes(1, 1))
        << messages->texts().join("|").toStdString();
    // The settled lot is still listed, with nothing left to receive.
    EXPECT_DOUBLE_EQ(DMLoteamentoClient->cdsConsulta_LT_Lote->fieldByName("xValorAReceber")
                         ->asFloat(),
                     0);
    TfMostrar_Dados_Lotes_QuitadosAmortizados lista;
    lista.show();
    ASSERT_EQ(lista.cboxLotes->currentText(), "Lote : 007 - Quadra: B");
    // The period goes by payment date: all ten payments were made in April, although the
    // instalments fall due from February to November.
    typeDate(lista.dtpInicio, QDate(2026, 4, 1));
    typeDate(lista.dtpFim, QDate(2026, 4, 30));
    screenshotIfAsked(&lista, "Mostrar_Dados_Lotes_QuitadosAmortizados");
    UserInput::clickOn(lista.bbVisualizar);
    const QString pdf = previewText();
    for (const char *texto : {"Demonstrativo de Pagamentos", "CLIENTE UM", "Total :", "947,13",
                              "52,87", "Quantidade de registros : 10", "10/10", "99,01"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(texto))) << texto;

    bool exportou = false;
    // Only looks at what the export window was given, the shared payments dataset with its ten
    // rows, and then turns the window down so that nothing is exported.
    onScreenDialog = [&exportou](QDialog *dialog) {
        if (auto *g = qobject_cast<TfGradeExportacaoOffice *>(dialog))
            exportou = g->dsPrinc() == receivablesData().cdsConsulta_A_Receber_PG
                       && g->dsPrinc()->recordCount() == 10;
        return int(QDialog::Rejected);
    };
    UserInput::clickOn(lista.bbGradeExportacao);
    EXPECT_TRUE(exportou);

    // Nothing paid in the period.
    typeDate(lista.dtpInicio, QDate(2026, 5, 1));
    typeDate(lista.dtpFim, QDate(2026, 5, 31));
    UserInput::clickOn(lista.bbVisualizar);
    EXPECT_TRUE(messages->contains("Nenhum registro a ser visualizado."));
}

TEST_F(LotSettlementTest, APaymentDateBeyondTheSecurityDaysNeedsTheMasterPassword)
{
    aContract(1, 10, 10, 100);
    auto d = opened(1);
    // Counted beforehand and compared afterwards, so the check does not depend on the cash book
    // being empty at the start.
    const int movimentos = count("CAIXA_MOVIMENTO");
    masterPassword.clear(); // the user cancels the password
    onScreenDialog = [](QDialog *dialog) {
        auto *b = qobject_cast<TfLancamentosAReceberBaixa_LotesQuitar *>(dialog);
        if (!b)
            return int(QDialog::Rejected);
        showWindow(b);
        UserInput::chooseKey(b->dblTipoPagamento, 1);
        // The other settlements here are dated 20 April, so 1 March lies weeks back and brings up
        // the master password.
        typeDate(b->JvDBDateEditPagamento, QDate(2026, 3, 1));
        UserInput::clickOn(b->bbGravar);
        // The refused save leaves the dialog open and unconfirmed, so the handler has to cancel it
        // to let the click on bbPagar return.
        EXPECT_FALSE(b->bConfirmar);
        UserInput::clickOn(b->bbCancelar);
        return b->result();
    };
    UserInput::clickOn(d->bbPagar);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO"), movimentos);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "IND_QUITADO = 'S'"), 0);
}

// --- reversing a settlement ---------------------------------------------------------------------

namespace {

// Gives the number of the first row whose field holds the value, for clickRow, or -1 if there is
// none. Callers must check for -1 before using it as a row.
int rowOf(ClientDataSet *ds, const char *campo, int valor)
{
    for (int r = 0; r < ds->recordCount(); ++r)
        if (ds->valueAt(r, ds->fieldByName(QString::fromLatin1(campo))).toInt() == valor)
            return r;
    return -1;
}

} // namespace

// The ten instalments of 100,00 settled at 1 % a month for 947,13: one cash movement (or one
// statement credit) carries the ten payments. Reversing any one of them undoes the settlement,
// as its dialog warns: every payment, every instalment back to owing 100,00 (10 x 100,00 =
// 1.000,00), the movement and the credit gone.
TEST_F(LotSettlementTest, ReversingOnePaymentOnTheRegistryUndoesTheWholeSettlement)
{
    aContract(1, 10, 10, 100);
    auto d = opened(1);
    settle(*d);
    ASSERT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 10);
    ASSERT_EQ(count("CAIXA_MOVIMENTO", "DESCRICAO = 'Quitado-CLIENTE UM'"), 1);

    AbaContasReceber aba;
    aba.resize(1200, 600);
    aba.show();
    aba.mostrarCliente(1);
    // Settled instalments owe nothing and so are not among the open ones; showing everything
    // brings them into the grid.
    UserInput::clickOn(aba.sbMostrarTudo);
    // An instalment from the middle, to show that the reversal need not start at the first or the
    // last payment.
    const int linha = rowOf(receivablesData().cdsLancamento_A_Receber, "PARCELA", 5);
    ASSERT_GE(linha, 0);
    clickRow(aba.JvDBUltimGridAReceber, linha);
    ASSERT_EQ(receivablesData().cdsLancamento_A_Receber_PG->recordCount(), 1);
    // The instalment has to be clicked first, as that loads its payments; this click then selects
    // the one to reverse.
    clickRow(aba.JvDBUltimGridPagamentos, 0);

    // Said No first: nothing changes.
    messages->clear();
    messages->answerNo();
    UserInput::clickOn(aba.sbEstornarPagamento);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 10);
    // The question must state the full reach before anything is undone: ten instalments, the total
    // and the range, although only one payment was selected.
    const QStringList perguntas = messages->texts().filter("O PROCESSO É TODO DESFEITO");
    ASSERT_EQ(perguntas.size(), 1) << messages->texts().join("|").toStdString();
    EXPECT_TRUE(perguntas[0].contains("10 parcelas") && perguntas[0].contains("R$ 947,13")
                && perguntas[0].contains("parcelas 1 a 10"))
        << perguntas[0].toStdString();

    messages->answerYes();
    UserInput::clickOn(aba.sbEstornarPagamento);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0) << messages->texts().join("|").toStdString();
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "DESCRICAO = 'Quitado-CLIENTE UM'"), 0);
    // Each entry reads instalment, amount owing, number of payments and settled flag, so
    // 5:100.00:0N is instalment 5 owing its full value again. The inner query sorts the rows
    // before they are joined.
    EXPECT_EQ(scalar("select list(PARCELA || ':' || (VALOR + TOTAL_JUROS + TOTAL_MULTA + "
                     "TOTAL_OUTROS - TOTAL_DESCONTO - TOTAL_PAGO) || ':' || QTD_PAGTOS || "
                     "IND_QUITADO, ' ') from (select * from LANCAMENTO_A_RECEBER order by PARCELA)")
                  .toString(),
              "1:100.00:0N 2:100.00:0N 3:100.00:0N 4:100.00:0N 5:100.00:0N 6:100.00:0N "
              "7:100.00:0N 8:100.00:0N 9:100.00:0N 10:100.00:0N");
    EXPECT_DOUBLE_EQ(scalar("select sum(VALOR - TOTAL_PAGO) from LANCAMENTO_A_RECEBER").toDouble(),
                     1000);
    // One audit row per deleted payment, so the trail shows all ten and not only the payment the
    // user picked.
    EXPECT_EQ(auditRows().filter("D|Lancamento_A_Receber_PG|").size(), 10);
}

TEST_F(LotSettlementTest, ReversingOnTheReceivablesScreenTakesTheBankCreditAndItsSavedDayOff)
{
    aContract(1, 10, 10, 100);
    auto d = opened(1);
    settle(*d, true);
    // Both rows are checked before the reversal; otherwise the zero counts at the end would also
    // pass if the settlement had never reached the bank.
    ASSERT_EQ(count("BANCO_CONTA_EXTRATO"), 1);
    ASSERT_EQ(count("BANCO_CONTA_SALDO_DIA"), 1);

    TfLancamentosAReceber form;
    openScreen(form, "ac_mov_lancamentosareceber");
    // The period covers the due dates from February to November, so all instalments of the
    // contract can be found.
    typeDate(form.dtpInicio, QDate(2026, 1, 1));
    typeDate(form.dtpFinal, QDate(2026, 12, 31));
    UserInput::clickOn(form.bbLocalizar);
    ASSERT_TRUE(receivablesData().cdsConsulta_A_Receber->locate("PARCELA", 8));
    // F4 on the located instalment loads its payments, which the reversal button then works on.
    UserInput::press(form.Grid, Qt::Key_F4);
    ASSERT_EQ(receivablesData().cdsLancamento_A_Receber_PG->recordCount(), 1);
    messages->clear();
    messages->answerYes();
    UserInput::clickOn(form.sbEstornarPagamento);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0) << messages->texts().join("|").toStdString();
    EXPECT_EQ(messages->texts().filter("O PROCESSO É TODO DESFEITO").size(), 1);
    // The 947,13 left the statement, and the day it alone made holds no saved balance.
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 0);
    EXPECT_EQ(count("BANCO_CONTA_SALDO_DIA"), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "DESCRICAO = 'Quitado-CLIENTE UM'"), 0);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "IND_QUITADO = 'N' and TOTAL_PAGO = 0 and VALOR = 100"),
              10);
}

// A lot settled at present value (947,13 for the ten instalments of 100,00) with a bank
// return's unidentified credit, whatever its value: the credit covers what it can, the rest
// comes in as the clerk chose (the cash book here), and a credit larger than the settlement
// leaves its rest as the customer's credit. Each figure by hand: 947,13 - 500,00 = 447,13 in
// the cash; 1.000,00 - 947,13 = 52,87 kept. Reversing the settlement gives the credit back.
TEST_F(LotSettlementTest, AnUnidentifiedCreditPaysTheSettlementWhateverItsValue)
{
    const struct
    {
        double credito, caixa, haver;
    } casos[] = {{947.13, 0, 0}, {500, 447.13, 0}, {1000, 0, 52.87}};
    // aContract uses the IDs 101 to 110 again in each round, so the old instalments go first,
    // along with the previous credit, statement and customer balance. The cash book is not emptied
    // here: the reversal at the end of a round removes that round's movement.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.credito);
        db().execute("delete from RETORNO_COBRANCA_USO");
        db().execute("delete from RETORNO_COBRANCA_LINHA");
        db().execute("delete from RETORNO_COBRANCA");
        db().execute("delete from BANCO_CONTA_EXTRATO");
        db().execute("delete from CLIENTE_TROCA_HAVER");
        db().execute("delete from LANCAMENTO_A_RECEBER");
        aContract(1, 10, 10, 100);
        anUnidentifiedCredit(90, c.credito, kHoje.addDays(-5));
        messages->clear();
        // The answers are set before the dialog opens, since the questions come up while settle is
        // still running.
        messages->answerYes(2); // the credit, and its rest kept as the customer's
        auto d = opened(1);
        settle(*d);
        ASSERT_TRUE(windowTexts.contains("LOTE QUITADO COM SUCESSO !!!"))
            << messages->texts().join("\n").toStdString();
        EXPECT_TRUE(messages->contains(unidentifiedCreditQuestion(c.credito)));
        EXPECT_DOUBLE_EQ(scalar("select sum(VALOR) from LANCAMENTO_A_RECEBER_PG").toDouble(),
                         947.13);
        // The cash movement exists even when the credit covers everything; its value is then 0.
        // Only the part the credit does not cover is booked here.
        EXPECT_DOUBLE_EQ(scalar("select VALOR_CREDITO from CAIXA_MOVIMENTO where DESCRICAO = "
                                "'Quitado-CLIENTE UM'")
                             .toDouble(),
                         c.caixa);
        // The bank's credit alone on the statement.
        EXPECT_EQ(scalar("select count(*) || '|' || sum(VALOR_CREDITO) from BANCO_CONTA_EXTRATO")
                      .toString(),
                  QStringLiteral("1|%1").arg(c.credito, 0, 'f', 2));
        EXPECT_DOUBLE_EQ(scalar("select coalesce(sum(VALOR_HAVER), 0) from CLIENTE_TROCA_HAVER")
                             .toDouble(),
                         c.haver);

        messages->answerYes(4);
        // One payment is enough to name the settlement; the lowest ID is simply one that exists.
        ASSERT_TRUE(ReceivableSettlement::estornar(
            scalar("select min(ID) from LANCAMENTO_A_RECEBER_PG").toInt(), true))
            << messages->texts().join("\n").toStdString();
        EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
        expectTheUnidentifiedCreditBack();
    }
}

// No cascade removes payment rows unseen: the movement cannot go while they name it.
TEST_F(LotSettlementTest, TheDatabaseKeepsThePaymentsWhenTheirMovementIsDeleted)
{
    aContract(1, 10, 10, 100);
    auto d = opened(1);
    settle(*d);
    const int movimento =
        scalar("select ID from CAIXA_MOVIMENTO where DESCRICAO = 'Quitado-CLIENTE UM'").toInt();
    // The payments point to this movement, so the database itself refuses the delete, even for a
    // statement that bypasses the screens.
    EXPECT_THROW(db().execute("delete from CAIXA_MOVIMENTO where ID = :pa0", {movimento}),
                 DatabaseError);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 10);
}

// --- handing a lot to another customer -------------------------------------------------------

class LotTransferTest : public LotContractsTest
{
protected:
    void SetUp() override
    {
        LotContractsTest::SetUp();
        aCustomer(2, 1, "CLIENTE DOIS", 1);
        aContract(1, 4, 4, 100);
        db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 100 where PARCELA = 1");
        db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 30 where PARCELA = 2");
    }
    std::unique_ptr<TfTransferirLoteCliente> transfer()
    {
        auto d = std::make_unique<TfTransferirLoteCliente>();
        d->iID = 7;
        d->iId_Cliente = 1;
        d->iId_Empreendimento = 1;
        d->sQuadra = "B";
        d->sNumero_Lote = "7";
        // The balance, the customer and the caption: filled by the registry before it opens.
        d->edtSaldo->setValue(270);
        d->lblCliente->setText("1-CLIENTE UM");
        d->LMensagem->setText("Transferir Lote");
        showWindow(d.get());
        return d;
    }
    // Answers the customer search opened by bbLocalizaCliente. The handler is set before the
    // click, and holds its own copy of the name because it remains installed after this function
    // returns.
    void chooseCustomer(TfTransferirLoteCliente &d, const QString &nome)
    {
        onScreenDialog = [nome](QDialog *dialog) {
            auto *c = qobject_cast<TfConsultaCliente *>(dialog);
            if (!c)
                return int(QDialog::Rejected);
            return UserInput::searchAndPick(c, nome);
        };
        UserInput::clickOn(d.bbLocalizaCliente);
    }
    // Lists the customer of instalments 1 to 4 in order, so "1,1,2,2" means that the last two have
    // moved.
    QString owners()
    {
        QStringList donos;
        for (int p = 1; p <= 4; ++p)
            donos << scalar("select ID_CLIENTE from LANCAMENTO_A_RECEBER where PARCELA = :pa0", {p})
                         .toString();
        return donos.join(',');
    }
};

TEST_F(LotTransferTest, TheUnpaidInstalmentsMoveWithTheLotAndOneRowRecordsIt)
{
    auto d = transfer();
    EXPECT_EQ(d->lblEmpreendimento->text(), "1-RESIDENCIAL DAS FLORES");
    EXPECT_EQ(d->lblLote->text(), "007");
    chooseCustomer(*d, "DOIS");
    EXPECT_EQ(d->edtCodigoCliente->text(), "2");
    EXPECT_EQ(d->LClienteDescricao->text(), "CLIENTE DOIS");
    UserInput::typeText(d->MemoObs, "VENDA DO DIREITO");
    screenshotIfAsked(d.get(), "TransferirLoteCliente");
    messages->answerYes();
    UserInput::clickOn(d->bbGravar);
    EXPECT_TRUE(messages->contains("Operação de transferência efetuada com sucesso !!!"));
    // Instalment 2 has only 30 of its 100 paid, but that payment is enough to keep it with the old
    // customer.
    EXPECT_EQ(owners(), "1,1,2,2");
    // The lot takes the new customer, and its status goes from V to T.
    EXPECT_EQ(scalar("select ID_CLIENTE || STATUS from LT_LOTE where ID = 7").toString(), "2T");
    EXPECT_EQ(count("TRANSF_LOTE_CLIENTE"), 1);
    EXPECT_EQ(scalar("select ID_CLIENTE_ANTIGO || '|' || ID_CLIENTE_NOVO || '|' || ID_LOTE || "
                     "'|' || LOTE_NUM || '|' || VALOR_TRANSFERIDO || '|' || OBS "
                     "from TRANSF_LOTE_CLIENTE")
                  .toString(),
              "1|2|7|7|270.00|VENDA DO DIREITO");
}

TEST_F(LotTransferTest, RefusalsAndACancelledQuestionChangeNothing)
{
    auto d = transfer();
    UserInput::clickOn(d->bbGravar);
    EXPECT_TRUE(messages->contains("O Cliente destino de ser informado."));
    // The same customer is refused before the question.
    chooseCustomer(*d, "CLIENTE UM");
    ASSERT_EQ(d->edtCodigoCliente->text(), "1");
    UserInput::clickOn(d->bbGravar);
    EXPECT_TRUE(messages->contains("Não é permitido transferir lote para o mesmo cliente."));
    // Checked before the next attempt, because the messages add up and that attempt does raise the
    // question.
    EXPECT_FALSE(messages->contains("Deseja realmente transferir"));
    chooseCustomer(*d, "DOIS");
    messages->answerNo();
    UserInput::clickOn(d->bbGravar);
    EXPECT_TRUE(messages->contains("Operação abortada !!!"));
    // Instalments, lot and transfer record are all checked, since a transfer writes to all three.
    EXPECT_EQ(owners(), "1,1,1,1");
    EXPECT_EQ(scalar("select ID_CLIENTE || STATUS from LT_LOTE where ID = 7").toString(), "1V");
    EXPECT_EQ(count("TRANSF_LOTE_CLIENTE"), 0);
    EXPECT_FALSE(d->bConfirmar);
}
