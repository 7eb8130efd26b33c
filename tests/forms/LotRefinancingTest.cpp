// Land-lot contracts: refinancing the rest of a contract over a Price table.
#include "LotRefinancingFixture.h"

#include "support/Screenshots.h"
#include "support/UserInput.h"

#include "verticals/lots/Refinanciamento.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Handlers.h"
#include "core/RepassesLote.h"
#include "core/ScreenRights.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <optional>

class RefinancingDialogTest : public LotRefinancingTest
{
protected:
    void SetUp() override
    {
        LotRefinancingTest::SetUp();
        anterior = TfrmRefinanciamento::processar();
        TfrmRefinanciamento::processar() = [this](const DadosRefinanciamento &d, QWidget *) {
            entregue = d;
            return true;
        };
    }
    void TearDown() override
    {
        TfrmRefinanciamento::processar() = anterior;
        LotRefinancingTest::TearDown();
    }

    // The dialog as the customer registry fills it for the contract's first open instalment.
    std::unique_ptr<TfrmRefinanciamento> opened(double taxa = 1)
    {
        openContract();
        ClientDataSet *ds = receivablesData().cdsLancamento_A_Receber;
        auto d = std::make_unique<TfrmRefinanciamento>();
        // The two rates, the range, the instalment and the customer: filled by the registry
        // before it opens.
        d->EditTaxaDeJuros->setValue(taxa);
        d->edtTaxaAplicar->setValue(taxa);
        const int parcela = ds->fieldByName("PARCELA")->asInteger();
        const int de = ds->fieldByName("PARCELA_DE")->asInteger();
        d->EditParcelaApartir->setText(QString::number(parcela));
        d->iParcela_De_geral = de;
        d->iParcelaRestante = de - parcela + 1;
        d->EditParcelasRestante->setText(QString::number(de - parcela + 1));
        d->EditValorParcela->setValue(ds->fieldByName("VALOR")->asFloat());
        d->iID_Usuario = kUsuario;
        d->iID_TipoDocumento = 1;
        d->sNomeCliente = "CLIENTE UM";
        d->lblCliente->setText("1-CLIENTE UM");
        d->id_Empreendimento = 1;
        d->sQuadra = "B";
        d->sNumero_Lote = "7";
        d->iNum_Nota_Lancamento = kContrato;
        d->iID_Cliente = 1;
        d->iID_Empresa = 1;
        showWindow(d.get());
        return d;
    }

    // Clicks row `linha` of the Price table.
    static void clickRow(TfrmRefinanciamento &d, int linha) { ::clickRow(d.DBGrid1, linha); }

    static double price(TfrmRefinanciamento &d, int parcela, const char *campo)
    {
        return d.cdsPrice->lookup("Parcela", parcela, campo).toDouble();
    }

    TfrmRefinanciamento::Processar anterior;
    std::optional<DadosRefinanciamento> entregue;
};

// A refinancing writes the contract's new instalments: under a real profile that may do
// everything on customers but only view the receivables, the dialog does not open and its
// button refinances nothing; given the receivables' right to insert, it refinances.
TEST_F(RefinancingDialogTest, RefinancingNeedsTheReceivablesRightToInsert)
{
    aContract(1, 10, 10, 100);
    db().execute("update USUARIO set ADMINISTRADOR = 'N' where PKIDUSUARIO = :pa0", {kUsuario});
    permit("ac_cliente", "IEACP");
    permit("ac_mov_lancamentosareceber", "---C-");
    {
        messages->clear();
        auto d = opened();
        EXPECT_FALSE(d->isVisible());
        QTest::qWait(0); // the refusal is told once the opening is over
        const QString recusa =
            ScreenRights::textoRecusa(ScreenRights::Operacao::Incluir, "Contas à Receber");
        EXPECT_EQ(messages->texts(), QStringList{recusa});
        messages->clear();
        Handlers::run([&] { d->BitBtn1Click(); }); // reached some other way than its button
        EXPECT_EQ(messages->texts(), QStringList{recusa});
        EXPECT_FALSE(entregue.has_value());
    }

    permit("ac_mov_lancamentosareceber", "I--C-");
    auto d = opened();
    ASSERT_TRUE(d->isVisible());
    clickRow(*d, 3);
    UserInput::clickOn(d->BitBtn1);
    EXPECT_TRUE(entregue.has_value());
}

TEST_F(RefinancingDialogTest, ThePriceTableOfTenInstalmentsAndTheChoiceOfRowThree)
{
    aContract(1, 10, 10, 100);
    auto d = opened();
    EXPECT_EQ(d->EditValorPresente->text(), "947,13");
    EXPECT_EQ(d->EditValorFinanciado->text(), "1.000,00");
    EXPECT_EQ(d->lblEmpreendimento->text(), "1-RESIDENCIAL DAS FLORES");
    EXPECT_EQ(d->lblLote->text(), "007");
    EXPECT_TRUE(d->lblParcelaDe->text().endsWith("\"Não ocorreu amortização\"."));
    ASSERT_EQ(d->cdsPrice->recordCount(), 11);
    EXPECT_NEAR(price(*d, 0, "SaldoDevedor"), 947.13, 1e-9);
    EXPECT_NEAR(price(*d, 1, "Juros"), 9.4713, 1e-9);
    EXPECT_NEAR(price(*d, 1, "Amortizacao"), 90.5287, 1e-9);
    EXPECT_NEAR(price(*d, 1, "SaldoDevedor"), 856.6013, 1e-9);
    EXPECT_NEAR(price(*d, 3, "SomaAmortizado"), 274.31, 0.005);
    EXPECT_EQ(d->DBGrid1->model()->index(1, 5).data().toString(), "856,60");

    clickRow(*d, 3);
    EXPECT_EQ(d->edtValorPago->text(), "274,31");
    EXPECT_EQ(d->edtSaldoDevedor->text(), "672,82");
    EXPECT_EQ(d->EditParcelasRestante->text(), "7");
    EXPECT_EQ(d->edtCoeficiente->text(), "0,148628");
    EXPECT_EQ(d->EditVPL->text(), "100,00");
    EXPECT_EQ(d->EditTotalRefinanciamento->text(), "700,00");
    screenshotIfAsked(d.get(), "Refinanciamento");

    // Keeping the count continues the contract's numbering; rows 1-3 are paid now.
    UserInput::clickOn(d->BitBtn1);
    ASSERT_TRUE(entregue);
    EXPECT_TRUE(d->bConfirmar);
    EXPECT_EQ(entregue->numNovaParcela, 4);
    EXPECT_EQ(entregue->parcelaFimBaixa, 3);
    EXPECT_EQ(entregue->parcelasRestantes, 7);
    EXPECT_DOUBLE_EQ(entregue->valorPago, 274.31);
    EXPECT_DOUBLE_EQ(entregue->valorParcelasNovas, 100);
    EXPECT_EQ(entregue->primeiroVencto, kHoje);
    ASSERT_EQ(entregue->baixa.size(), 3);
    EXPECT_EQ(entregue->baixa[0].id, 101);
    EXPECT_EQ(entregue->baixa[2].parcela, 3);
}

TEST_F(RefinancingDialogTest, TheIgpmSinceTheFirstDueDateAndANewCountRenumberFromOne)
{
    aContract(1, 10, 10, 100);
    // No readjustment yet: accumulated from the month of the first due date (02/2026).
    db().execute("insert into IGPM (MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES) "
                 "values (2, 2026, 10, 10, 10)");
    auto d = opened();
    clickRow(*d, 3);
    EXPECT_EQ(d->lbl_DataIGPM->text(), "Acumulado desde:02/2026");
    EXPECT_EQ(d->edtTaxaIGPM->text(), "10,0000");
    EXPECT_EQ(d->edtValorPago_IGPM->text(), "301,74");
    EXPECT_EQ(d->edtSaldoDevedor->text(), "672,82");

    UserInput::typeAndLeave(d->EditParcelasRestante, "12");
    EXPECT_EQ(d->edtCoeficiente->text(), "0,088849");
    // 672,82 x 0,0888488 = 59,7788: eleven instalments of 59,78 and a last one of 59,76 that
    // ends the table at zero (each month's 1 % rounded to the cent), 717,34 in all.
    EXPECT_EQ(d->EditVPL->text(), "59,78");
    EXPECT_EQ(d->EditTotalRefinanciamento->text(), "717,34");

    UserInput::clickOn(d->BitBtn1);
    ASSERT_TRUE(entregue);
    EXPECT_DOUBLE_EQ(entregue->valorParcelasNovas, 59.78);
    EXPECT_DOUBLE_EQ(entregue->valorUltimaParcela, 59.76);
    EXPECT_EQ(entregue->numNovaParcela, 1);
    EXPECT_DOUBLE_EQ(entregue->parcelaIGPM, 27.43);
    EXPECT_DOUBLE_EQ(entregue->indiceIGPM, 1.1);
}

TEST_F(RefinancingDialogTest, RefusalsLeaveTheDialogOpen)
{
    aContract(1, 10, 10, 100);
    auto d = opened();
    // Row 0: nothing paid now.
    clickRow(*d, 0);
    UserInput::clickOn(d->BitBtn1);
    EXPECT_TRUE(messages->contains("Processo não permitido para valor pago zero(0)."));

    // No new instalment.
    clickRow(*d, 3);
    UserInput::typeAndLeave(d->EditParcelasRestante, "0");
    EXPECT_EQ(d->EditVPL->text(), "0,00");
    UserInput::clickOn(d->BitBtn1);
    EXPECT_TRUE(messages->contains("A quantidade de parcelas deve ser maior que zero (0)."));

    // The user's cash of the day closed.
    UserInput::typeAndLeave(d->EditParcelasRestante, "7");
    db().execute("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO) "
                 "values (50, 1, :pa0, :pa1, 'T', 'S')",
                 {kUsuario, kHoje});
    UserInput::clickOn(d->BitBtn1);
    ASSERT_FALSE(windowTexts.isEmpty());
    EXPECT_TRUE(windowTexts.last().contains("O Caixa esta FECHADO ou NÃO ABERTO"));
    EXPECT_FALSE(entregue);
    EXPECT_TRUE(d->isVisible());
}

// Ten instalments of 0,05 at no interest: paying the first nine leaves 0,05. Spread over seven,
// six instalments of 0,01 would overpay and the seventh would be -0,01: refused, naming the
// most the debt takes (five of 0,01).
TEST_F(RefinancingDialogTest, ADebtOfAFewCentsIsNeverSpreadIntoZeroOrNegativeInstalments)
{
    aContract(1, 10, 10, 0.05);
    auto d = opened(0);
    clickRow(*d, 9);
    EXPECT_EQ(d->edtSaldoDevedor->text(), "0,05");
    UserInput::typeAndLeave(d->EditParcelasRestante, "7");
    UserInput::clickOn(d->BitBtn1);
    EXPECT_TRUE(messages->contains("Atenção...\nO saldo devedor de R$ 0,05 não comporta 7 "
                                   "parcelas: nenhuma parcela pode ficar zerada ou negativa.\n"
                                   "Informe no máximo 5 parcela(s)."))
        << messages->texts().join("|").toStdString();
    EXPECT_FALSE(entregue);
    EXPECT_TRUE(d->isVisible());

    UserInput::typeAndLeave(d->EditParcelasRestante, "5");
    UserInput::clickOn(d->BitBtn1);
    ASSERT_TRUE(entregue);
    EXPECT_EQ(entregue->parcelasRestantes, 5);
    EXPECT_DOUBLE_EQ(entregue->valorParcelasNovas, 0.01);
    EXPECT_DOUBLE_EQ(entregue->valorUltimaParcela, 0.01);
}

TEST_F(RefinancingDialogTest, AtRateZeroTheDebtIsSpreadEvenly)
{
    aContract(1, 10, 10, 100);
    // The registry hands the dialog the lot's rate; the table is filled as it shows.
    auto d = opened(0);
    EXPECT_EQ(d->EditValorPresente->text(), "1.000,00");
    clickRow(*d, 4);
    EXPECT_EQ(d->edtSaldoDevedor->text(), "600,00");
    EXPECT_EQ(d->EditVPL->text(), "100,00");
}

TEST_F(RefinancingDialogTest, TheReceiptReadsBackTheCalculation)
{
    aContract(1, 10, 10, 100);
    auto d = opened();
    clickRow(*d, 3);
    UserInput::clickOn(d->BitBtn3);
    const QString pdf = previewText();
    for (const char *texto : {"Calculo para Refinanciamento", "1-CLIENTE UM", "947,13",
                              "274,31", "672,82", "100,00", "1.000,00"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(texto))) << texto;
}
