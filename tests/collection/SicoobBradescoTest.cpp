/*
 * Checks the boletos SICOOB issues through Bradesco, from the barcode to the remittance and back
 * from the return file. The fixture selects the bank before each test, and its helpers build
 * return records by overwriting columns of the family's generic ones. Titles pass through the
 * shared boleto object, whose bank turns them into barcodes or 400-column records; in the other
 * direction lerRetorno feeds it records and the tests read the titles and payee it is left with.
 * That object keeps its state between the steps of a test, so their order matters.
 */
#include "BradescoFamilyFixture.h"

namespace {

using enum TTucaTipoOcorrencia;

class SicoobBradesco : public BradescoFamilyTest
{
protected:
    void SetUp() override
    {
        useBank(TTucaTipoCobranca::cobBradescoSICOOB);
        // One digit on purpose, so that the padding shows: the numbers built from it must carry
        // 007.
        boleto.Cedente()->Convenio = QStringLiteral("7");
    }

    // SICOOB's return header: BANCOOB's number, the agency at 101-105 and the account at
    // 106-113.
    static QString header()
    {
        return retornoHeader(QStringLiteral("756"), QString(20, ' '))
            .at(101, QStringLiteral("1234500123456"));
    }
    // SICOOB's detail: the six-digit nosso número at 76-81 and the carteira at 108.
    static QString detalheSicoob(const QString &ocorrencia,
                                 const QString &motivos = QStringLiteral("0000000000"))
    {
        // The text from column 71 is year 25, convênio 007 and number 000001. A reader that starts
        // at the wrong column would pick up digits of the year or the convênio.
        return retornoDetalhe(ocorrencia, motivos)
            .at(71, QStringLiteral("25007000001"))
            .at(108, QStringLiteral("9"));
    }
};

// The first free field reads 1234 09 24007000123 0012345 0: agency, carteira, number, account and
// a zero. Its year is 24, from the document date, although the title falls due in 2025. The
// due-date factor reaches 9999 on 21 February 2025 and restarts at 1000 the next day, so 10 March
// gives 1016. In the last row, weights 2 to 7 from the right over 09 and 25007000004 add up to
// 122, remainder 1; 11 - 1 = 10 is no digit, hence the P.
TEST_F(SicoobBradesco, NossoNumeroBarcodeAndTypeableLineOnBothSidesOfTheFactorRestart)
{
    // Year of the document date, convênio in three digits and the six-digit number; the
    // barcode carries those eleven digits without the check digit.
    expectBarcodes({
        {"09", "123", QDate(2025, 2, 21), 150.0, "23793999900000150001234092400700012300123450",
         "23791.23405 92400.700016 23001.234501 3 99990000015000", "240070001237",
         QDate(2024, 6, 1)},
        {"09", "123", QDate(2025, 2, 22), 150.0, "23799100000000150001234092400700012300123450",
         "23791.23405 92400.700016 23001.234501 9 10000000015000", "240070001237",
         QDate(2024, 6, 1)},
        {"02", "1", QDate(2025, 3, 10), 99.9, "23799101600000099901234022500700000100123450",
         "23791.23405 22500.700004 01001.234507 9 10160000009990", "250070000015"},
        {"09", "4", QDate(2025, 7, 1), 0.01, "23796112900000000011234092500700000400123450",
         "23791.23405 92500.700007 04001.234501 6 11290000000001", "25007000004P"},
    });
    // The number has six digits whatever the carteira.
    TTucaTitulo &t = *boleto.ListadeBoletos()[0];
    EXPECT_TRUE(errorOf([&] { t.setNossoNumero(QStringLiteral("1234567")); })
                    .startsWith(QStringLiteral("Tamanho Máximo do Nosso Número é: 6")));
    // The number opens with the year of this date, so without it no barcode can be built.
    t.DataDocumento() = QDate();
    EXPECT_TRUE(errorOf([&] { boleto.Banco()->MontarCodigoBarras(t); })
                    .startsWith(QStringLiteral("Informe a data do documento")));
}

TEST_F(SicoobBradesco, ThreeTitlesGiveTheRemittanceByteForByte)
{
    tresTitulos();
    expectRemittance(QStringLiteral("sicoob-bradesco-remessa-400.rem"));
}

TEST_F(SicoobBradesco, InstructionsAndMessageLines)
{
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
    t.setCarteira(QStringLiteral("09"));
    t.setNossoNumero(QStringLiteral("1"));
    t.OcorrenciaOriginal.Tipo = toRemessaOutrasOcorrencias;
    EXPECT_EQ(detalhe(t)[0].mid(156, 4), QStringLiteral("9999"));
    t.setDataProtesto(QDate(2025, 3, 10));
    EXPECT_EQ(detalhe(t)[0].mid(156, 4), QStringLiteral("9999"));
    // 120 protest days are refused, not written as 12.
    t.setDataProtesto(QDate(2025, 7, 8));
    // From 10 March to 8 July there are 21 + 30 + 31 + 30 + 8 = 120 days.
    EXPECT_TRUE(errorOf([&] { detalhe(t); }).contains(QStringLiteral("Dias para protesto")));

    // Takes away the 120 days that made detalhe fail, so that the message checks start from a
    // title it accepts.
    t.setDataProtesto(QDate());
    t.OcorrenciaOriginal.Tipo = toRemessaRegistrar;
    t.Mensagem() = {QStringLiteral("uma linha mais longa que doze")};
    QStringList r = detalhe(t);
    ASSERT_EQ(r.size(), 1);
    // A single message line stays in the detail, in capitals and cut to the twelve columns
    // 315-326; a second line adds a record.
    EXPECT_EQ(r[0].mid(314, 12), QStringLiteral("UMA LINHA MA"));
    t.Mensagem() << QStringLiteral("segunda");
    r = detalhe(t);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1].mid(1, 80).trimmed(), QStringLiteral("SEGUNDA"));
    EXPECT_EQ(r[1].mid(366, 3), QStringLiteral("009"));
}

TEST_F(SicoobBradesco, ReturnGivesTitlesOccurrencesAndMotivesAndThePayee)
{
    boleto.Cedente()->Nome = QStringLiteral("Nome Configurado");
    // Motives come as five pairs of digits. In 0713000000 the zero pairs are filler and leave 07
    // and 13, but for occurrence 10 the pair 00 is itself a motive and is reported once.
    lerRetorno({header(), detalheSicoob(QStringLiteral("10")),
                detalheSicoob(QStringLiteral("03"), QStringLiteral("0713000000")),
                detalheSicoob(QStringLiteral("29")), retornoTrailer()});
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);

    const TTucaTitulo &baixado = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(baixado.OcorrenciaOriginal.Descricao(),
              QStringLiteral("10-Baixado conforme instruções da Agência"));
    EXPECT_EQ(baixado.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("00-Baixa Comandada")});
    EXPECT_EQ(baixado.NossoNumero(), QStringLiteral("000001"));
    EXPECT_EQ(baixado.Carteira(), QStringLiteral("09"));
    EXPECT_EQ(baixado.ValorDocumento(), Currency::fromDouble(150));

    // Motive 13 is not one SICOOB reports for a refused entry.
    const TTucaTitulo &recusado = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(recusado.MotivoRejeicaoComando(), (QStringList{"07", "13"}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando(),
              (QStringList{"Agencia\\Conta\\Digito invalido", "13 - Outros Motivos"}));
    EXPECT_EQ(boleto.ListadeBoletos()[2]->OcorrenciaOriginal.Descricao(),
              QStringLiteral("29-Ocorrência desconhecida"));
    // Without LeCedenteRetorno as well, the payee is the one the file names.
    EXPECT_EQ(boleto.Cedente()->Nome, QStringLiteral("LOJA EXEMPLO LTDA"));

    boleto.LeCedenteRetorno = true;
    lerRetorno({header(), detalheSicoob(QStringLiteral("02")), retornoTrailer()});
    EXPECT_EQ(boleto.Cedente()->Nome, QStringLiteral("LOJA EXEMPLO LTDA"));
    EXPECT_EQ(boleto.Cedente()->AgenciaDigito, QStringLiteral("5"));
}

TEST_F(SicoobBradesco, ReturnOfAnotherBankOrPayeeIsRefused)
{
    boleto.Cedente()->setCNPJCPF(QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(errorOf([&] {
                  lerRetorno({header(), detalheSicoob(QStringLiteral("02")), retornoTrailer()});
              }),
              QStringLiteral("CNPJ\\CPF: 11222333000181 do arquivo não corresponde aos dados do "
                             "Cedente!"));
    boleto.NomeArqRetorno = QStringLiteral("bradesco.ret");
    QString outro = header();
    // Columns 77-79 must hold 756. The 237 that opens the barcodes is refused here, and being
    // equally long it leaves the other columns in place.
    outro.replace(76, 3, QStringLiteral("237"));
    EXPECT_EQ(errorOf([&] { boleto.Banco()->LerRetorno400({outro, retornoTrailer()}); }),
              QStringLiteral("bradesco.retnão é um arquivo de retorno do Bradesco"));
}

TEST_F(SicoobBradesco, OccurrenceTables)
{
    TTucaBanco &b = *boleto.Banco();
    // Codes and types are not one to one: 99 reads as a refused entry, but that type is written
    // back as 03.
    EXPECT_EQ(b.CodOcorrenciaToTipo(99), toRetornoRegistroRecusado);
    EXPECT_EQ(b.CodOcorrenciaToTipo(29), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoRegistroRecusado), QStringLiteral("03"));
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoOcorrenciasDoSacado), QString());
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoDebitoTarifas),
              QStringLiteral("28-Débito de tarifas/custas"));
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(19), toRemessaCancelarInstrucaoProtesto);
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoEntradaRejeitaCEPIrregular, 48),
              QStringLiteral("48-CEP invalido"));
    // The type decides what a motive means: 0 has no text here, though on a write-off it reads as
    // Baixa Comandada.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 0),
              QStringLiteral("00 - Outros Motivos"));
}

} // namespace
