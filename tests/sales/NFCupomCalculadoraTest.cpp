#include "support/SalesFixture.h"
#include "support/UserInput.h"

#include "platform/data/ClientDataSet.h"
#include "sales/NFCupom.h"
#include "core/SaleRecords.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// The counter's totals through the real invoice calculator: a normal-regime company in São
// Paulo selling to a customer of another state.
class NFCupomCalculadora : public SalesTest
{
protected:
    std::unique_ptr<TfNFCupom> newSale(const QString &ufCliente)
    {
        db().execute("update EMPRESA set ID_MUNICIPIO = 3550308, TIPO_REGIME = 'R' where ID = 1");
        aCustomer({.uf = ufCliente});
        auto form = openScreen();
        form->ac_incluirExecute();
        UserInput::scan(form->DBEditIDCliente, "10");
        return form;
    }
    int saleId() { return saleRecords().cdsCupomFiscal->fieldByName("IDCUPOM")->asInteger(); }
    double column(int sale, const QString &c)
    {
        return scalar(QStringLiteral("select %1 from CUPOMFISCAL where IDCUPOM = :pa0").arg(c), {sale})
            .toDouble();
    }
};

} // namespace

TEST_F(NFCupomCalculadora, ASaleIsTotalledWithFreightSharesIpiAndSubstitution)
{
    auto form = newSale("BA");
    const int id = saleId();
    // 3 x 10,00 less 2,00 plus 1,00 with IPI 10 % and substitution at 18 % on a margin of
    // 40 % ("0102" is CST 10 to a normal-regime company); 170,00 whose substitution was
    // charged before ("060").
    anItem(id, 1, 3, 10, 2, 1, "0102");
    anItem(id, 2, 1, 170, 0, 0, "060");
    db().execute("update CUPOMITEM set IPI = 10, TAXA_ICMS_ST = 18, MVA_IVA = 40 where ID = 1");
    saleRecords().SelecionaCupomItem(id);
    form->SubTotalizaCupomAtual();
    saleRecords().cdsCupomFiscal->fieldByName("TOTAL_FRETE")->setValue(10);
    messages->clear();
    form->GravarTotaisCupom();
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('\n').toStdString();

    // Freight 10,00 shared 30,00 / 170,00: 1,50 and 8,50. The first line is worth 30,00 +
    // 1,00 - 2,00 + 1,50 = 30,50; IPI 10 % = 3,05; for a consumer its ICMS base takes the IPI:
    // 33,55 at 18 % = 6,04; the ST base 33,55 x 1,40 = 46,97 at 18 % = 8,45, less 6,04 = 2,41.
    // The second line is 178,50 and carries no new ST.
    EXPECT_DOUBLE_EQ(column(id, "TOTALBRUTO"), 200);
    // 30,50 + 3,05 + 2,41 + 178,50.
    EXPECT_DOUBLE_EQ(column(id, "TOTALLIQUIDO"), 214.46);
    EXPECT_DOUBLE_EQ(form->vValorBaseICMS_ST, 46.97);
    EXPECT_DOUBLE_EQ(form->vValorICMS_ST, 2.41);

    // The tax burden stored with the totals: 29,00 + 170,00 at 13,45 %.
    form->GravarDadosIBPT(id);
    EXPECT_DOUBLE_EQ(column(id, "TOTAL_IBPT_NACIONAL_FEDERAL"), 26.77);
    EXPECT_DOUBLE_EQ(column(id, "TOTAL_IBPT_ESTADUAL"), 35.82);
    EXPECT_EQ(scalar("select VERSAO_IBPT from CUPOMFISCAL where IDCUPOM = :pa0", {id}).toString(),
              "24.1.A");
}

TEST_F(NFCupomCalculadora, AComplementarySaleKeepsTheScreensOwnTotals)
{
    auto form = newSale("SP");
    const int id = saleId();
    anItem(id, 1, 2, 50);
    db().execute("update CUPOMITEM set IPI = 10 where ID = 1");
    saleRecords().SelecionaCupomItem(id);
    form->SubTotalizaCupomAtual();
    saleRecords().cdsCupomFiscal->fieldByName("FINALIDADE")->setValue(2);
    form->GravarTotaisCupom();
    EXPECT_DOUBLE_EQ(column(id, "TOTALLIQUIDO"), 100);
    // The same sale as a normal one carries its IPI.
    saleRecords().cdsCupomFiscal->fieldByName("FINALIDADE")->setValue(1);
    form->GravarTotaisCupom();
    EXPECT_DOUBLE_EQ(column(id, "TOTALLIQUIDO"), 110);
}
