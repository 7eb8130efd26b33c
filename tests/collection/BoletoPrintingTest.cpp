#include "BoletoPrintingFixture.h"

namespace {

using enum TTucaBolLayOut;

TEST_F(BoletoPrintingTest, StandardBoletoReadsAndScansForBradescoAndItau)
{
    for (const bool isItau : {false, true}) {
        boleto.ListadeBoletos().Clear();
        const TTucaTitulo &t = isItau ? itau() : bradesco();
        const QString file = pdf(lPadrao, isItau ? QStringLiteral("itau") : QStringLiteral("bradesco"));
        ASSERT_EQ(pdfPages(file), 1);
        const QString text = pdfText(file);
        const QString barras = boleto.Banco()->MontarCodigoBarras(t);
        EXPECT_TRUE(text.contains(QStringLiteral("Recibo do Pagador")));
        EXPECT_TRUE(text.contains(QStringLiteral("Loja Exemplo Ltda - CNPJ: 11.222.333/0001-81")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(boleto.Banco()->MontarCampoNossoNumero(t)));
        EXPECT_TRUE(text.contains(boleto.Banco()->MontarLinhaDigitavel(barras, t)));
        EXPECT_EQ(barcodes(file, 1), QStringList{barras});
    }
}

} // namespace
