/*
 * Checks two Unicred variants, bank codes 091 and 136, which share fixture data and occurrence
 * tables but differ in check digits, remittance codes and return checks. Tests write titles to
 * barcodes and CNAB 400 records, or read assembled return records and inspect the resulting
 * titles. The helpers inherited from the Bradesco family fixture use the bank chosen in SetUp, so
 * the same calls exercise either variant. Where a test changes the payee, the later steps depend
 * on that change.
 */
#include "BradescoFamilyFixture.h"

namespace {

using enum TTucaTipoOcorrencia;

class UnicredRS : public BradescoFamilyTest
{
protected:
    void SetUp() override { useBank(TTucaTipoCobranca::cobUnicredRS); }

    // The payee code is written with zeros up to twenty digits. The bank code defaults to 091, so
    // tests of the other variant must pass 136 or the file belongs to the wrong bank.
    static QString header(const char *banco = "091")
    {
        return retornoHeader(QString::fromLatin1(banco), QStringLiteral("00000000000004567890"));
    }
};

// Inherits the header helper, while its SetUp replaces the inherited one, so just one bank is
// selected for a test.
class UnicredES : public UnicredRS
{
protected:
    void SetUp() override { useBank(TTucaTipoCobranca::cobUnicredES); }
};

TEST_F(UnicredRS, BarcodeTypeableLineAndPrintedFieldsOnBothSidesOfTheFactorRestart)
{
    // After bank, currency, check digit, factor and amount, the free field holds agency 1234,
    // account with digit 0000123456, the ten-digit number and its digit. That digit covers the
    // carteira too: for 09 and 0000000002, weights 2 to 7 from the right give 58, remainder 3, and
    // 11 - 3 = 8.
    expectBarcodes({
        {"09", "2", QDate(2025, 2, 21), 150.0, "09199999900000150001234000012345600000000028",
         "09191.23406 00012.345609 00000.000281 9 99990000015000", "09/0000000002-8"},
        {"09", "2", QDate(2025, 2, 22), 150.0, "09194100000000150001234000012345600000000028",
         "09191.23406 00012.345609 00000.000281 4 10000000015000", "09/0000000002-8"},
        {"09", "1234567890", QDate(2024, 12, 31), 1234.56,
         "09193994700001234561234000012345612345678904",
         "09191.23406 00012.345617 23456.789041 3 99470000123456", "09/1234567890-4"},
    });
    EXPECT_EQ(boleto.Banco()->Nome(), QStringLiteral("Unicred"));
    // A digit "P" cannot go in a barcode: the title is refused, not given a broken barcode.
    TTucaTitulo &t = *boleto.ListadeBoletos()[0];
    // For number 1 the sum is 56 and the remainder 1. The printed field shows that case as P, but
    // a barcode takes digits only.
    t.setNossoNumero(QStringLiteral("1"));
    EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QStringLiteral("09/0000000001-P"));
    EXPECT_TRUE(errorOf([&] { boleto.Banco()->MontarCodigoBarras(t); })
                    .contains(QStringLiteral("dígito P")));
}

TEST_F(UnicredES, BarcodeTypeableLineAndPrintedFieldsOnBothSidesOfTheFactorRestart)
{
    // Here the digit covers the number alone, with weights 2 to 9. For 2 the sum is 4 and the
    // digit 11 - 4 = 7; for 1234567890 the sum is 231, which 11 divides exactly, and the digit is
    // 0.
    expectBarcodes({
        {"09", "2", QDate(2025, 2, 21), 150.0, "13694999900000150001234000012345600000000027",
         "13691.23409 00012.345609 00000.000273 4 99990000015000", "0000000002-7"},
        {"09", "2", QDate(2025, 2, 22), 150.0, "13691100000000150001234000012345600000000027",
         "13691.23409 00012.345609 00000.000273 1 10000000015000", "0000000002-7"},
        {"09", "1234567890", QDate(2024, 12, 31), 1234.56,
         "13694994700001234561234000012345612345678900",
         "13691.23409 00012.345617 23456.789009 4 99470000123456", "1234567890-0"},
        // Remainder 1 gives 0 (a "P" would leave the slip without a barcode).
        {"09", "6", QDate(2025, 3, 10), 150.0, "13699101600000150001234000012345600000000060",
         "13691.23409 00012.345609 00000.000604 9 10160000015000", "0000000006-0"},
    });
}

TEST_F(UnicredRS, ThreeTitlesGiveTheRemittanceByteForByte)
{
    tresTitulos();
    expectRemittance(QStringLiteral("unicred-rs-remessa-400.rem"));
}

TEST_F(UnicredES, ThreeTitlesGiveTheRemittanceByteForByte)
{
    tresTitulos();
    // The shared titles are changed before writing so that this fixture also covers fine and
    // discount codes, the early payment discount and an abatement instruction.
    TTucaTitulo &a = *boleto.ListadeBoletos()[0];
    a.CodigoMulta = TTucaCodigoMulta::cmPercentual;
    a.CodigoDesconto = TTucaCodigoDesconto::cdValorFixo;
    a.ValorDescontoAntDia() = Currency::fromDouble(0.10);
    boleto.ListadeBoletos()[1]->OcorrenciaOriginal.Tipo = toRemessaConcederAbatimento;
    expectRemittance(QStringLiteral("unicred-es-remessa-400.rem"));
}

TEST_F(UnicredRS, BankNumberedTitlesInstructionsAndFiveMessageLines)
{
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
    t.setCarteira(QStringLiteral("09"));
    t.setNossoNumero(QStringLiteral("2"));
    t.OcorrenciaOriginal.Tipo = toRemessaNaoProtestar;
    t.Mensagem() = {"linha 1", "linha 2", "linha 3", "linha 4", "linha 5"};
    // When the bank issues the slip it also assigns the number, so the detail record carries zeros
    // although the title has number 2.
    boleto.Cedente()->ResponEmissao = TTucaResponEmissao::tbBancoEmite;
    const QStringList r = detalhe(t);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].mid(67, 15), QStringLiteral("000000000000000"));
    EXPECT_EQ(r[0].mid(192, 11), QStringLiteral("00000000000"));
    EXPECT_EQ(r[0].mid(108, 2), QStringLiteral("10"));
    EXPECT_EQ(r[0].mid(156, 4), QStringLiteral("0000"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r[1].mid(1 + 80 * i, 80).trimmed(), QStringLiteral("LINHA %1").arg(i + 2));
    EXPECT_FALSE(r[1].contains(QStringLiteral("LINHA 1")));
    // The message record names the title by its own number.
    EXPECT_EQ(r[1].mid(382, 12), QStringLiteral("000000000020"));
}

// Writes the same title twice, first without amounts and then with them, to show which codes
// depend on a value being present.
TEST_F(UnicredES, FineInterestAndAbatementCodes)
{
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
    t.setCarteira(QStringLiteral("09"));
    t.setNossoNumero(QStringLiteral("2"));
    t.CodigoMoraJuros = TTucaCodigoJuros::cjTaxaMensal;
    t.ValorAbatimento = Currency::fromDouble(3);
    QString r = detalhe(t)[0];
    // Fine code, ten digits of fine and interest code lie together. Without a fine the first is 3,
    // and without interest the last is 5, although a monthly rate was chosen on the title.
    EXPECT_EQ(r.mid(93, 12), QStringLiteral("300000000005"));
    EXPECT_EQ(r.mid(205, 13), QStringLiteral("0000000000000"));
    t.PercentualMulta() = 2;
    t.CodigoMulta = TTucaCodigoMulta::cmPercentual;
    t.ValorMoraJuros = Currency::fromDouble(0.1);
    t.OcorrenciaOriginal.Tipo = toRemessaConcederAbatimento;
    r = detalhe(t)[0];
    // Now 2 percent is written as 0000000200 with two decimals behind code 2, and the final 2 is
    // the monthly rate, used once there is interest.
    EXPECT_EQ(r.mid(93, 12), QStringLiteral("200000002002"));
    // The abatement of 3.00 was already set for the first record but written as zeros. It appears
    // once the instruction is the one that grants it, code 04.
    EXPECT_EQ(r.mid(205, 13), QStringLiteral("0000000000300"));
    EXPECT_EQ(r.mid(108, 2), QStringLiteral("04"));
}

TEST_F(UnicredRS, ReturnGivesTitlesOccurrencesAndMotives)
{
    lerRetorno({header(), retornoDetalhe(QStringLiteral("32"), QStringLiteral("2800000000")),
                retornoDetalhe(QStringLiteral("03"), QStringLiteral("0945000000")),
                retornoDetalhe(QStringLiteral("24"), QStringLiteral("0000000000")),
                retornoTrailer()});
    EXPECT_EQ(boleto.NumeroArquivo, 0);
    EXPECT_EQ(boleto.DataCreditoLanc, QDate(2025, 3, 7));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
    const TTucaTitulo &instrucao = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(instrucao.OcorrenciaOriginal.Descricao(), QStringLiteral("32-Instrução Rejeitada"));
    EXPECT_EQ(instrucao.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("28-Código de desconto inválido")});
    EXPECT_EQ(instrucao.NossoNumero(), QStringLiteral("0000000001"));
    EXPECT_EQ(instrucao.Carteira(), QStringLiteral("09"));
    EXPECT_EQ(boleto.ListadeBoletos()[1]->DescricaoMotivoRejeicaoComando(),
              (QStringList{"09-Nosso numero duplicado", "45-Nome Sacado nao informado"}));
    // When all motives in the record are 00 the reader gives this text. The direct lookup below
    // shows that the table itself has an entry for 00 under this occurrence.
    EXPECT_EQ(boleto.ListadeBoletos()[2]->DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("Sem Motivo")});
    EXPECT_EQ(boleto.Banco()->CodMotivoRejeicaoToDescricao(toRetornoEntradaRejeitaCEPIrregular, 0),
              QStringLiteral("00-CEP invalido"));
    EXPECT_EQ(boleto.Banco()->CodMotivoRejeicaoToDescricao(
                  toRetornoDesagendamentoDebitoAutomatico, 81),
              QStringLiteral("81 - Outros Motivos"));

    // An occurrence that is not a number stops the whole reading. The message gives line and
    // positions, and no titles remain in the list.
    EXPECT_EQ(errorOf([&] {
                  lerRetorno({header(), retornoDetalhe(QStringLiteral("0X")), retornoTrailer()});
              }),
              QStringLiteral("Linha 2 do arquivo de retorno: Código de ocorrência (posições 109 "
                             "a 110) não é um número: \"0X\"."));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
    boleto.NomeArqRetorno = QStringLiteral("x.ret");
    EXPECT_EQ(errorOf([&] { boleto.Banco()->LerRetorno400({header("136"), retornoTrailer()}); }),
              QStringLiteral("x.retnão é um arquivo de retorno da Unicred"));
}

TEST_F(UnicredES, ReturnChecksAgencyAndAccountItself)
{
    // The account of the file (seven digits) is the end of the payee's ten-digit account.
    lerRetorno({header("136"), retornoDetalhe(QStringLiteral("02")).at(111, QStringLiteral("  ")),
                retornoTrailer()});
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
    EXPECT_FALSE(boleto.ListadeBoletos()[0]->DataOcorrencia.isValid());
    EXPECT_EQ(boleto.ListadeBoletos()[0]->OcorrenciaOriginal.Descricao(),
              QStringLiteral("02-Entrada Confirmada"));

    boleto.Cedente()->setConta(QStringLiteral("54321"));
    EXPECT_EQ(errorOf([&] {
                  lerRetorno({header("136"), retornoDetalhe(QStringLiteral("02")),
                              retornoTrailer()});
              }),
              QStringLiteral("Agencia\\Conta do arquivo inválido"));
    // The account is still the wrong one from the step above, yet the message is now about the
    // company code, so that check comes first.
    boleto.Cedente()->CodigoCedente = QStringLiteral("1");
    EXPECT_EQ(errorOf([&] {
                  lerRetorno({header("136"), retornoDetalhe(QStringLiteral("02")),
                              retornoTrailer()});
              }),
              QStringLiteral("Código da Empresa do arquivo inválido"));

    // With this switch the payee is filled from the file instead of being checked. Both wrong
    // values are replaced, and the leading zeros are kept.
    boleto.LeCedenteRetorno = true;
    lerRetorno({header("136"), retornoDetalhe(QStringLiteral("02")), retornoTrailer()});
    EXPECT_EQ(boleto.Cedente()->Conta(), QStringLiteral("0000012345"));
    EXPECT_EQ(boleto.Cedente()->CodigoCedente, QStringLiteral("00000000000004567890"));
}

// Uses the 136 variant to show that return codes, remittance codes and motives resolve through the
// tables of the other one.
TEST_F(UnicredES, OccurrenceTablesAreUnicredRS)
{
    TTucaBanco &b = *boleto.Banco();
    EXPECT_EQ(b.CodOcorrenciaToTipo(21), toRetornoAcertoControleParticipante);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoAcertoControleParticipante),
              QStringLiteral("21-Confirma Recebimento de Instrução de Não Protestar"));
    // An occurrence the table lacks reads as an entry confirmation.
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoTituloEmSer), QStringLiteral("02"));
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(8), toRemessaAlterarNumeroControle);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(9), toRemessaRegistrar);
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoBaixadoInstAgencia, 0),
              QStringLiteral("00-Baixado comandada"));
}

} // namespace
