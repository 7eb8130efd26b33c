/*
 * Exercises the Uniprime bank (code 099) through the shared boleto component: barcodes and printed
 * fields, the CNAB 400 remittance, and return files in CNAB 400 and CNAB 240. The fixture selects
 * the bank, then a test either fills titles and looks at the text produced, or feeds in made-up
 * records and looks at the titles they become. State carries over inside a test, so some of them
 * finish by changing the beneficiary or the layout and asking again. RecordText positions count
 * from 1, while QString::mid counts from 0.
 */
#include "BradescoFamilyFixture.h"

namespace {

using enum TTucaTipoOcorrencia;

// SetUp runs in place of the base class's and does not call it, so a test starts from what
// construction and useBank leave.
class Uniprime : public BradescoFamilyTest
{
protected:
    void SetUp() override { useBank(TTucaTipoCobranca::cobUniprime); }

    // The twenty digits are the company code of a CNAB 400 file, which must fit the beneficiary's
    // CodigoCedente or the read is refused.
    static QString header()
    {
        return retornoHeader(QStringLiteral("099"), QStringLiteral("00000000000004567890"));
    }
};

// The due-date factor reaches 9999 on 21 February 2025 and restarts at 1000 the next day, so 1
// July, 129 days after the restart, gives 1129. The barcode holds 0999, a check digit, the factor,
// ten digits of cents, then agency 1234, wallet 09, the eleven-digit number, account 0012345 and a
// zero.
TEST_F(Uniprime, BarcodeTypeableLineAndPrintedFieldsOnBothSidesOfTheFactorRestart)
{
    // The printed check digit fits a modulo 11 sum over wallet and number, weighted 2 to 7 from
    // the right. For 09/00000000002 that is 2*2 + 9*7 = 67, remainder 1, and 11 - 1 = 10 is
    // written as P.
    expectBarcodes({
        {"09", "1", QDate(2025, 2, 21), 150.0, "09992999900000150001234090000000000100123450",
         "09991.23409 90000.000001 01001.234507 2 99990000015000", "09/00000000001-1"},
        {"09", "1", QDate(2025, 2, 22), 150.0, "09998100000000150001234090000000000100123450",
         "09991.23409 90000.000001 01001.234507 8 10000000015000", "09/00000000001-1"},
        {"19", "12345678901", QDate(2024, 12, 31), 1234.56,
         "09999994700001234561234191234567890100123450",
         "09991.23417 91234.567898 01001.234507 9 99470000123456", "19/12345678901-9"},
        {"09", "2", QDate(2025, 7, 1), 0.01, "09999112900000000011234090000000000200123450",
         "09991.23409 90000.000001 02001.234505 9 11290000000001", "09/00000000002-P"},
    });
    // Agency and account keep their check digits here, 5 and 6, which the barcode leaves out.
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(*boleto.ListadeBoletos()[0]),
              QStringLiteral("1234-5/0012345-6"));
}

TEST_F(Uniprime, ThreeTitlesGiveTheRemittanceByteForByte)
{
    tresTitulos();
    // An intended change to the record layout needs the stored file changed with it.
    expectRemittance(QStringLiteral("uniprime-remessa-400.rem"));
}

TEST_F(Uniprime, InstructionsBankNumberedTitlesAndMessages)
{
    // A reference, so each change below shows in the next call of detalhe.
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
    t.setCarteira(QStringLiteral("09"));
    t.setNossoNumero(QStringLiteral("2"));
    t.setDataProtesto(QDate(2025, 3, 10));
    t.OcorrenciaOriginal.Tipo = toRemessaOutrasOcorrencias;
    QString r = detalhe(t)[0];
    // With the protest date equal to 10 March, columns 157 to 160 hold 9999.
    EXPECT_EQ(r.mid(156, 4), QStringLiteral("9999"));
    EXPECT_EQ(r.mid(81, 1), QStringLiteral("P"));
    t.OcorrenciaOriginal.Tipo = toRemessaAlterarValorTitulo;
    EXPECT_EQ(detalhe(t)[0].mid(108, 2), QStringLiteral("20"));

    // When the bank issues the slip and the title has no number, the eleven digits and the check
    // digit go out as twelve zeros, with no digit computed.
    boleto.Cedente()->ResponEmissao = TTucaResponEmissao::tbBancoEmite;
    t.setNossoNumero(QString());
    EXPECT_EQ(detalhe(t)[0].mid(70, 12), QStringLiteral("000000000000"));
}

TEST_F(Uniprime, Cnab400ReturnGivesTitlesOccurrencesAndMotives)
{
    // The motive field is ten characters, read as two-character codes. For the tariff, the 00
    // pairs and the blanks after 13 add no description of their own.
    lerRetorno({header(), retornoDetalhe(QStringLiteral("28"), QStringLiteral("13000000  ")),
                retornoDetalhe(QStringLiteral("02"), QString(10, ' ')),
                retornoDetalhe(QStringLiteral("15")).at(147, QStringLiteral("00")),
                retornoDetalhe(QStringLiteral("99")), retornoTrailer()});
    EXPECT_EQ(boleto.NumeroArquivo, 42);
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 4);
    const TTucaTitulo &tarifa = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(tarifa.OcorrenciaOriginal.Descricao(), QStringLiteral("28-Débito de tarifas/custas"));
    EXPECT_EQ(tarifa.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("13-Tarifa titulo pago no Uniprime")});
    // Blank motives read as "00".
    const TTucaTitulo &entrada = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(entrada.MotivoRejeicaoComando(), QStringList{QStringLiteral("00")});
    EXPECT_EQ(entrada.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("00-Ocorrencia aceita")});
    // Zeros over the day of the due date leave the title without a valid date, but it is still
    // read.
    const TTucaTitulo &cartorio = *boleto.ListadeBoletos()[2];
    EXPECT_EQ(cartorio.OcorrenciaOriginal.Tipo, toRetornoLiquidadoEmCartorio);
    EXPECT_FALSE(cartorio.Vencimento().isValid());
    const TTucaTitulo &desconhecido = *boleto.ListadeBoletos()[3];
    EXPECT_EQ(desconhecido.OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    EXPECT_EQ(desconhecido.OcorrenciaOriginal.Descricao(),
              QStringLiteral("99-Ocorrência desconhecida"));

    // The same kind of file is now refused, because its company code no longer fits the
    // beneficiary.
    boleto.Cedente()->CodigoCedente = QStringLiteral("1");
    EXPECT_EQ(errorOf([&] {
                  lerRetorno({header(), retornoDetalhe(QStringLiteral("02")), retornoTrailer()});
              }),
              QStringLiteral("Código da Empresa do arquivo inválido"));
}

TEST_F(Uniprime, Cnab240ReturnReadsSegmentsTAndU)
{
    // Hides the fixture's header(), which builds the CNAB 400 one. The date starts at 144, after a
    // one-digit code, and the file number 42 at 158.
    const QString header = RecordText(240)
                               .at(1, QStringLiteral("09900000"))
                               .at(18, QStringLiteral("211222333000181"))
                               .at(33, QStringLiteral("1234567"))
                               .at(73, QStringLiteral("LOJA EXEMPLO LTDA"))
                               .at(143, QStringLiteral("206032025"))
                               .at(158, QStringLiteral("000042"));
    // A U segment with no T before it has no title to fill and must not create one, hence the
    // count of 1 below.
    const QString uSolto =
        RecordText(240).at(1, QStringLiteral("09900013")).at(14, QStringLiteral("U"));
    // Wallet digit 9 sits at 58 and is read as 09, with the document number right after it. The
    // fee at 199 is in cents, so 250 becomes 2.50, and 08A1 splits into two motives.
    const QString t = RecordText(240)
                          .at(1, QStringLiteral("09900013"))
                          .at(9, QStringLiteral("00001T 03"))
                          .at(38, QStringLiteral("12345678901"))
                          .at(58, QStringLiteral("9000123"))
                          .at(74, QStringLiteral("10032025000000000015000"))
                          .at(106, QStringLiteral("123"))
                          .at(199, QStringLiteral("000000000000250"))
                          .at(214, QStringLiteral("08A1"));
    // Completes the title opened by the T segment: 100 cents of interest, 15100 cents received,
    // and the credit date as the second of the two dates.
    const QString u = RecordText(240)
                          .at(1, QStringLiteral("09900013"))
                          .at(9, QStringLiteral("00002U 03"))
                          .at(18, QStringLiteral("000000000000100"))
                          .at(78, QStringLiteral("000000000015100"))
                          .at(138, QStringLiteral("0603202507032025"));
    // A segment of another kind carries other data at those positions.
    const QString y =
        RecordText(240).at(1, QStringLiteral("09900013")).at(14, QStringLiteral("Y"))
            .at(18, QStringLiteral("999999999999999"));
    lerRetorno({header, uSolto, t, u, y, RecordText(240).at(1, QStringLiteral("09999999"))});

    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    EXPECT_EQ(boleto.NumeroArquivo, 42);
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
    const TTucaTitulo &recusado = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(recusado.OcorrenciaOriginal.Descricao(), QStringLiteral("03-Entrada Rejeitada"));
    EXPECT_EQ(recusado.NossoNumero(), QStringLiteral("12345678901"));
    EXPECT_EQ(recusado.Carteira(), QStringLiteral("09"));
    EXPECT_EQ(recusado.NumeroDocumento().trimmed(), QStringLiteral("000123"));
    EXPECT_EQ(recusado.ValorDespesaCobranca, Currency::fromDouble(2.5));
    EXPECT_EQ(recusado.ValorMoraJuros, Currency::fromDouble(1));
    EXPECT_EQ(recusado.ValorRecebido, Currency::fromDouble(151));
    EXPECT_EQ(recusado.DataCredito, QDate(2025, 3, 7));
    EXPECT_EQ(recusado.MotivoRejeicaoComando(), (QStringList{"08", "A1"}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando(),
              (QStringList{"Nosso numero invalido", "A1 - Outros Motivos"}));
    // The 240 tables follow the file read; nothing of it stays in the layout.
    EXPECT_EQ(boleto.Banco()->CodOcorrenciaToTipo(15), toRetornoBaixadoFrancoPagamento);
    EXPECT_EQ(boleto.Banco()->TamanhoMaximoNossoNum(), 11);

    // A different CNPJ from the one in the header makes the read fail.
    boleto.Cedente()->setCNPJCPF(QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(errorOf([&] {
                  lerRetorno({header, t, RecordText(240).at(1, QStringLiteral("09999999"))});
              }),
              QStringLiteral("CNPJ\\CPF do arquivo inválido"));
}

// The same code means different things per layout: 15 is a settlement at the notary in CNAB 400
// and a write-off in CNAB 240.
TEST_F(Uniprime, OccurrenceTablesFollowTheLayoutSetting)
{
    TTucaBanco &b = *boleto.Banco();
    EXPECT_EQ(b.CodOcorrenciaToTipo(15), toRetornoLiquidadoEmCartorio);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoProtestoImediatoFalencia),
              QStringLiteral("25-Confirmação Recebimento Instrução de Protesto Falimentar"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoBaixaRejeitada, 42),
              QStringLiteral("42-Codigo para baixa/devolucao invalido"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoComandoRecusado, 28),
              QStringLiteral("28-Código de desconto inválido"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, 110),
              QStringLiteral("110-Tarifa reg/pagto Uniprime"));
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(68), toRemessaAcertarRateioCredito);
    // The two directions do not mirror each other: changing a title's value is written as 20,
    // while 20 maps back to a plain registration.
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(20), toRemessaRegistrar);
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    EXPECT_EQ(b.CodOcorrenciaToTipo(15), toRetornoBaixadoFrancoPagamento);
    // Codes 46 and 20 share one type in this layout, and going from type to code yields 46.
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoRecebimentoInstrucaoSustarProtesto),
              QStringLiteral("46"));
    EXPECT_EQ(b.CodOcorrenciaToTipo(20), toRetornoRecebimentoInstrucaoSustarProtesto);
}

} // namespace
