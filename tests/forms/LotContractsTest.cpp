// Land-lot contracts: the present value of a contract's open instalments.
#include "ReceivablesFixture.h"

#include "support/LotModules.h"
#include "support/Screenshots.h"

#include "finance/accounts/lots/CalcularValorPresente.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Handlers.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <memory>

class LotContractsTest : public ReceivablesTest
{
protected:
    void SetUp() override
    {
        ReceivablesTest::SetUp();
        lotes = std::make_unique<LotModules>();
        db().execute("insert into LT_EMPREENDIMENTO (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, "
                     "ID_MUNICIPIO_ADM) values (1, 1, 'RESIDENCIAL DAS FLORES', 1, 1)");
        db().execute("insert into LT_CARTORIO_RI (ID, NOME, ID_MUNICIPIO) values (1, 'CARTORIO UM', 1)");
        db().execute("insert into LT_LOTE (ID, ID_EMPRESA, ID_EMPREENDIMENTO, ID_CLIENTE, "
                     "ID_VENDEDOR, ID_CARTORIO_RI, LOTE_NUM, QUADRA, TAXA_FINANCIAMENTO, STATUS) "
                     "values (7, 1, 1, 1, 1, 1, 7, 'B', 1, 'V')");
    }
    void TearDown() override
    {
        lotes.reset();
        ReceivablesTest::TearDown();
    }

    static constexpr int kContrato = 17; // development 1, lot 7

    // Instalments primeira..ultima of a contract of `de` monthly instalments of `valor`.
    void aContract(int primeira, int ultima, int de, double valor)
    {
        for (int p = primeira; p <= ultima; ++p)
            aReceivable(100 + p, valor, QDate(2026, 1, 10).addMonths(p), "L", kContrato, p, de);
    }

    // The customer's open receivables, by due date, as the registry lists them.
    void openList()
    {
        ClientDataSet *ds = DMClient2->cdsLancamento_A_Receber;
        ds->close();
        ds->setCommandText("select * from LANCAMENTO_A_RECEBER where ID_CLIENTE = 1 and "
                           "ID_EMPRESA = 1 and (VALOR + TOTAL_MULTA + TOTAL_JUROS - "
                           "TOTAL_DESCONTO - TOTAL_PAGO) > 0 order by DT_VENCIMENTO");
        ds->open();
    }

    // The dialog as the registry opens it for an instalment of the contract.
    std::unique_ptr<TfCalcularValorPresente> opened(int parcela)
    {
        openList();
        ClientDataSet *ds = DMClient2->cdsLancamento_A_Receber;
        EXPECT_TRUE(ds->locate("PARCELA", parcela));
        auto d = std::make_unique<TfCalcularValorPresente>();
        d->id_Empreendimento = 1;
        d->sNumero_Lote = "7";
        d->sQuadra = "B";
        d->iNum_Nota_Lancamento = kContrato;
        d->iID_Cliente = 1;
        d->iID_Empresa = 1;
        d->sNomeCliente = "CLIENTE UM";
        d->EditTaxaDeJuros->setValue(
            DMLoteamentoClient->Get_TaxaFinanciamento_Lote(7, 1, 1));
        d->setParcelaApartir(parcela);
        d->EditParcelasRestante->setText(QString::number(
            ds->fieldByName("PARCELA_DE")->asInteger() - parcela + 1));
        d->EditValorParcela->setValue(ds->fieldByName("VALOR")->asFloat());
        d->show();
        return d;
    }

    std::unique_ptr<LotModules> lotes;
};

TEST_F(LotContractsTest, TheSettlementValueOfTenInstalmentsWithAndWithoutIgpm)
{
    aContract(1, 10, 10, 100);
    auto d = opened(1);
    EXPECT_EQ(d->lblEmpreendimento->text(), "1-RESIDENCIAL DAS FLORES");
    EXPECT_EQ(d->lblLote->text(), "007");
    EXPECT_DOUBLE_EQ(d->EditSaldoRestante->value(), 1000);
    EXPECT_TRUE(d->lblParcelaDe->text().endsWith("\"Não ocorreu amortização\"."));
    d->bbGravar->click();
    EXPECT_EQ(d->EditVPL->text(), "947,13");
    EXPECT_EQ(d->EditVPL_mais_IGPM->text(), "947,13");
    EXPECT_TRUE(d->bQuitacao);

    d->EditTaxaDeIGPM->setValue(5);
    d->EditTaxaDeIGPMExit();
    EXPECT_EQ(d->EdtIndiceIGMP->text(), "1,050000");
    d->BitBtn1->click();
    EXPECT_EQ(d->EditVPL_mais_IGPM->text(), "994,49");
    EXPECT_FALSE(d->bQuitacao);
    screenshotIfAsked(d.get(), "CalcularValorPresente");

    // A rate of 0: the plain sum.
    d->EditTaxaDeJuros->setValue(0);
    d->bbGravar->click();
    EXPECT_DOUBLE_EQ(d->EditVPL->value(), 1000);
}

TEST_F(LotContractsTest, AfterAnAmortisationTheOpenInstalmentsAreTheLastPeriodsOfTheRest)
{
    // 100 instalments; 1-20 paid, the last 10 paid early: 21-90 open.
    aContract(21, 90, 100, 100);
    auto d = opened(21);
    EXPECT_TRUE(d->lblParcelaDe->text().endsWith("\"Já ocorreu amortização\"."));
    EXPECT_EQ(d->EditParcelasRestante->text(), "70");
    d->bbGravar->click();
    // n = 100 - 21 + 1 = 80, m = 70: periods 11 to 80.
    EXPECT_DOUBLE_EQ(d->EditVPL->value(), 4541.69);
}

TEST_F(LotContractsTest, ASettlementFromALaterInstalmentStartsAtTheFirstOpenOne)
{
    aContract(1, 10, 10, 100);
    auto d = opened(4);
    EXPECT_EQ(d->EditParcelasRestante->text(), "7");
    d->bbGravar->click();
    EXPECT_TRUE(messages->contains("Isso será corrido - Parcela a partir da: 1"));
    EXPECT_EQ(d->parcelaApartir(), 1);
    EXPECT_EQ(d->EditParcelasRestante->text(), "10");
    EXPECT_EQ(d->EditVPL->text(), "947,13");

    // An instalment the contract does not have leaves the summary as it was.
    d->setParcelaApartir(30);
    Handlers::run([&] { d->EditParcelaApartirExit(); }); // the edit losing the focus
    EXPECT_TRUE(messages->contains("Parcela digitada não foi localizada no Lote:7 Quadra: B"));
    EXPECT_EQ(d->EditParcelasRestante->text(), "10");
}

TEST_F(LotContractsTest, SettlingTheWholeLotWithoutIgpmIsRefusedWhenTheSettingsSaySo)
{
    aContract(1, 10, 10, 100);
    db().execute("update CONFIGURACOES_GERAIS set QUITARAMORTIZARSEMIGPM = 'N'");
    auto d = opened(3);
    d->cBoxQuitar_Amortizar->click(); // unticked: amortise from the start typed
    EXPECT_EQ(d->bbPagar->text(), "Amortizar Parcelas");
    d->cBoxQuitar_Amortizar->click();
    EXPECT_TRUE(messages->contains("Não é permitido Quitar/Amortizar sem valor de IGPM!"));
    EXPECT_FALSE(d->cBoxQuitar_Amortizar->isChecked());
    EXPECT_EQ(d->parcelaApartir(), 3);

    d->EditTaxaDeIGPM->setValue(5);
    d->EditTaxaDeIGPMExit();
    d->cBoxQuitar_Amortizar->click();
    EXPECT_EQ(d->bbPagar->text(), "Quitar o Lote");
    EXPECT_EQ(d->parcelaApartir(), 1);
    EXPECT_EQ(d->EditVPL_mais_IGPM->text(), "994,49");
}
