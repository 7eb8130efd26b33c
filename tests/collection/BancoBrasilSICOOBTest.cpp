/*
 * Checks Banco do Brasil collection through SICOOB: the seventeen-digit nosso número, barcodes,
 * the CNAB 240 remittance, and a return reader that refuses foreign or damaged files whole. The
 * cooperative fixture supplies the payee, the three sample titles and the helpers that write files
 * and build barcodes, and SetUp adds the convênio that each number starts with. Return tests put
 * together a header, segments T and U and trailers, where a segment U completes the segment T
 * before it. A separate test compares how three banks treat occurrences that their tables do not
 * list.
 */
#include "CooperativasFixture.h"

namespace {

class BrasilSICOOB : public CooperativaTest
{
protected:
    void SetUp() override
    {
        // The bank is selected first, and the convênio set after it. Its seven digits become the
        // ten that open each nosso número, 0001234567.
        useBank(TTucaTipoCobranca::cobBancoDoBrasilSICOOB);
        boleto.Cedente()->Convenio = QStringLiteral("1234567");
    }

    // The bank code is a parameter so that a test can pass 001 and see it refused. A return must
    // carry 756, even though the barcodes of this same bank start with 001.
    static QString header(const QString &banco = QStringLiteral("756"))
    {
        return RecordText(240)
            .at(1, banco + QStringLiteral("00001R"))
            .at(19, QStringLiteral("1234"))
            .at(30, QStringLiteral("0000012345") + QStringLiteral("6"))
            .at(71, QStringLiteral("LOJA EXEMPLO LTDA"))
            .at(143, QStringLiteral("2"))
            .at(158, QStringLiteral("000042"))
            .at(189, QStringLiteral("06032025"));
    }

    // A segment T of the payee's CNPJ, for the nosso número 0001234567 0000001.
    static QString segmentoT(const QString &ocorrencia, const QString &motivos = QString())
    {
        // Both arguments must keep to two-character groups: the occurrence fills positions 16 and
        // 17, and the motives are read in pairs from 215 on. The payee's CNPJ starts at position
        // 136, after the 02 at 134.
        return RecordText(240)
            .at(1, QStringLiteral("0000000300001T ") + ocorrencia)
            .at(38, QStringLiteral("00012345670000001   ") + QStringLiteral("17"))
            .at(60, QStringLiteral("000123         ") + QStringLiteral("10032025"))
            .at(83, QStringLiteral("000000000015000"))
            .at(106, QStringLiteral("SEU-123"))
            .at(134, QStringLiteral("0211222333000181"))
            .at(200, QStringLiteral("000000000000250"))
            .at(215, motivos);
    }

    // Eight amounts in cents, all different, so that a swapped pair would show. The first two at
    // position 78 are 151.00 paid and 148.50 received.
    static QString segmentoU()
    {
        return RecordText(240)
            .at(1, QStringLiteral("0000000300002U 06"))
            .at(18, QStringLiteral("000000000000100") + QStringLiteral("000000000000200")
                        + QStringLiteral("000000000000300") + QStringLiteral("000000000000040"))
            .at(78, QStringLiteral("000000000015100") + QStringLiteral("000000000014850")
                        + QStringLiteral("000000000000070") + QStringLiteral("000000000000080"))
            .at(138, QStringLiteral("06032025") + QStringLiteral("07032025"));
    }

    // The batch's trailer and the file's, which the file ends with.
    static QString trailer()
    {
        // Two records joined into one list entry with a line break between them. The conversion is
        // spelt out so that + works on QStrings.
        return RecordText(240).at(1, QStringLiteral("00000005")).operator QString() + "\r\n"
               + RecordText(240).at(1, QStringLiteral("00099999")).operator QString();
    }
};

TEST_F(BrasilSICOOB, NossoNumeroCarriesTheConvenioAndAModulo11Digit)
{
    // The digit covers all seventeen places, with weights 2 to 9 from the right. For number 1 the
    // sum is 142, which leaves 10, and 11 - 10 gives 1. For number 2 it is 144, which leaves 1,
    // and the resulting 10 is written as 0. That makes the second row the edge case.
    const struct
    {
        const char *nossoNumero;
        const char *digito;
    } cases[] = {{"1", "1"}, {"2", "0"}, {"1234567", "1"}, {"42", "9"}};
    for (const auto &c : cases) {
        TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
        t.setNossoNumero(QString::fromLatin1(c.nossoNumero));
        EXPECT_EQ(boleto.Banco()->CalcularDigitoVerificador(t), QLatin1String(c.digito))
            << c.nossoNumero;
    }
    TTucaTitulo &t = *boleto.ListadeBoletos()[0];
    // The printed form is the convênio in ten digits and the number in seven, without the check
    // digit.
    EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QStringLiteral("00012345670000001"));
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(t), QStringLiteral("1234-5/00012345-6"));

    // An eleven-digit convênio would make another nosso número: it is refused, not cut.
    boleto.Cedente()->Convenio = QStringLiteral("12345678901");
    EXPECT_TRUE(errorOf([&] { boleto.Banco()->MontarCampoNossoNumero(t); })
                    .startsWith(QStringLiteral("O campo \"Convênio\"")));
    EXPECT_EQ(errorOf([&] { t.setNossoNumero(QStringLiteral("12345678")); }),
              QStringLiteral("Tamanho Máximo do Nosso Número é: 7"));
}

TEST_F(BrasilSICOOB, BarcodeAndTypeableLineOnBothSidesOfTheFactorRestart)
{
    // The last 25 digits are six zeros, the seventeen-digit nosso número and the carteira 17. The
    // factor runs 9947 on the last day of 2024, 9999 on 21 February 2025, then 1000 the next day
    // and 1016 on 10 March.
    const struct
    {
        QDate vencimento;
        const char *nossoNumero;
        double valor;
        const char *barras;
        const char *linha;
    } cases[] = {
        {QDate(2025, 2, 21), "1", 150.00, "00192999900000150000000000001234567000000117",
         "00190.00009 00001.234566 70000.001175 2 99990000015000"},
        {QDate(2025, 2, 22), "2", 150.00, "00194100000000150000000000001234567000000217",
         "00190.00009 00001.234566 70000.002173 4 10000000015000"},
        {QDate(2025, 3, 10), "1234567", 1234.56, "00198101600001234560000000001234567123456717",
         "00190.00009 00001.234566 71234.567171 8 10160000123456"},
        {QDate(2024, 12, 31), "42", 0.01, "00198994700000000010000000001234567000004217",
         "00190.00009 00001.234566 70000.042179 8 99470000000001"},
    };
    for (const auto &c : cases) {
        TTucaTitulo &t = titulo(QStringLiteral("1"), c.vencimento, c.valor);
        t.setCarteira(QStringLiteral("17"));
        t.setNossoNumero(QString::fromLatin1(c.nossoNumero));
        const Barras b = barras(t);
        EXPECT_EQ(b.barras, QLatin1String(c.barras)) << c.nossoNumero;
        EXPECT_EQ(b.linha, QLatin1String(c.linha)) << c.nossoNumero;
    }
}

TEST_F(BrasilSICOOB, ThreeTitlesGiveTheRemittanceWithTheFineInItsOwnSegment)
{
    tresTitulos();
    const QByteArray written = escrever(TTucaLayoutRemessa::c240, QStringLiteral("bb.rem"));
    EXPECT_EQ(written, fixture(QStringLiteral("bbsicoob-remessa-240.rem")));
    const QStringList lines = records(written);
    ASSERT_EQ(lines.size(), 9);
    for (const QString &r : lines)
        EXPECT_EQ(r.size(), 240);
    // The first title's interest goes as interest (code 2, 5 cents) and its fine of 2% with
    // the fine code in segment R; the fine never takes the interest's place.
    EXPECT_EQ(lines[1].mid(117, 16), QStringLiteral("2000000000000005"));
    // Read in pieces: segment letter R, code 2, the date 11 March 2025, and 2% with two decimals
    // in fifteen digits.
    EXPECT_EQ(lines[3].mid(13, 1) + lines[3].mid(65, 24),
              QStringLiteral("R211032025000000000000200"));
    // The closing record counts itself: nine records in all.
    EXPECT_EQ(lines[8].mid(17, 6), QStringLiteral("000009"));

    // The title keeps the bank's code of its kind; a second file is the same.
    EXPECT_EQ(boleto.ListadeBoletos()[0]->EspecieDoc, QStringLiteral("02"));
    EXPECT_EQ(boleto.ListadeBoletos()[1]->EspecieDoc, QStringLiteral("12"));
    // The kinds are now the bank's codes 02 and 12, so this run also shows that a code already
    // converted is written unchanged.
    EXPECT_EQ(escrever(TTucaLayoutRemessa::c240, QStringLiteral("bb.rem")), written);
}

TEST_F(BrasilSICOOB, ValuesTooLongForTheirFieldsAreRefused)
{
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
    t.setNossoNumero(QStringLiteral("1"));
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    t.setDataProtesto(QDate(2025, 7, 8)); // 120 days
    EXPECT_TRUE(errorOf([&] { boleto.Banco()->GerarRegistroTransacao240(t); })
                    .contains(QStringLiteral("\"Dias para protesto\"")));
    // The protest has to go first, or the next call would be refused for its days before the name
    // could be checked.
    t.setDataProtesto(QDate());
    // A long name is shortened, as the bank expects.
    t.Sacado().NomeSacado = QString(50, 'X');
    const QString q = boleto.Banco()->GerarRegistroTransacao240(t).split(QStringLiteral("\r\n"))[1];
    EXPECT_EQ(q.mid(33, 40), QString(40, 'X'));
}

TEST_F(BrasilSICOOB, ReturnReadsSegmentUForThePaidAmounts)
{
    // Four segments T make four titles, and the single segment U belongs to the first. The motives
    // "48  14" have a blank pair in the middle, which is skipped and does not end the list.
    lerRetorno({header(), segmentoT(QStringLiteral("06"), QStringLiteral("01")), segmentoU(),
                segmentoT(QStringLiteral("03"), QStringLiteral("48  14")),
                segmentoT(QStringLiteral("02"), QStringLiteral("05")),
                segmentoT(QStringLiteral("44")), trailer()});

    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 4);

    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    // The seventeen digits of the file are padded to twenty, well past the seven that a title may
    // be given for sending.
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("00000012345670000001"));
    EXPECT_EQ(pago.Carteira(), QStringLiteral("17"));
    EXPECT_EQ(pago.NumeroDocumento().trimmed(), QStringLiteral("000123"));
    EXPECT_EQ(pago.SeuNumero().trimmed(), QStringLiteral("SEU-123"));
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(pago.ValorDespesaCobranca, Currency::fromDouble(2.5));
    EXPECT_EQ(pago.ValorMoraJuros, Currency::fromDouble(1));
    EXPECT_EQ(pago.ValorDesconto, Currency::fromDouble(2));
    EXPECT_EQ(pago.ValorAbatimento, Currency::fromDouble(3));
    EXPECT_EQ(pago.ValorIOF, Currency::fromDouble(0.4));
    EXPECT_EQ(pago.ValorPago, Currency::fromDouble(151));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(148.5));
    EXPECT_EQ(pago.ValorOutrasDespesas, Currency::fromDouble(0.7));
    EXPECT_EQ(pago.ValorOutrosCreditos, Currency::fromDouble(0.8));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 3, 6));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 7));
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, TTucaTipoOcorrencia::toRetornoLiquidado);
    EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação Normal"));
    EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("01-Liquidação normal")});

    const TTucaTitulo &recusado = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(recusado.OcorrenciaOriginal.Descricao(), QStringLiteral("03-Comando recusado"));
    EXPECT_EQ(recusado.MotivoRejeicaoComando(), (QStringList{"48", "14"}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando(),
              (QStringList{"48 – CEP inválido",
                           "14 - Identificação da distribuição do bloqueto inválida"}));
    // A title without a segment U has no paid amounts.
    EXPECT_EQ(recusado.ValorPago, Currency());

    const TTucaTitulo &entrada = *boleto.ListadeBoletos()[2];
    EXPECT_EQ(entrada.OcorrenciaOriginal.Descricao(),
              QStringLiteral("02-Confirmação de Entrada de Título"));
    // A motive the bank's table lacks has no text.
    EXPECT_EQ(entrada.MotivoRejeicaoComando(), QStringList{QStringLiteral("05")});
    EXPECT_EQ(entrada.DescricaoMotivoRejeicaoComando(), QStringList{QString()});

    // A code the bank's table lacks is not taken for an entry confirmation.
    const TTucaTitulo &desconhecido = *boleto.ListadeBoletos()[3];
    EXPECT_EQ(desconhecido.OcorrenciaOriginal.Tipo,
              TTucaTipoOcorrencia::toRetornoOutrasOcorrencias);
    EXPECT_EQ(desconhecido.OcorrenciaOriginal.Descricao(),
              QStringLiteral("44-Ocorrência desconhecida"));

    // The long nosso número of a return is for the reading only.
    EXPECT_EQ(boleto.Banco()->TamanhoMaximoNossoNum(), 7);
    // The payee is the one the file names, its document having matched.
    EXPECT_EQ(boleto.Cedente()->Nome, QStringLiteral("LOJA EXEMPLO LTDA"));
    EXPECT_EQ(boleto.Cedente()->TipoInscricao, TTucaPessoa::pJuridica);
    EXPECT_EQ(boleto.Cedente()->CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
}

// An occurrence the bank's table does not list reads as an entry confirmation, save the one
// a code the table lacks reads as (its title names the code it read, above).
TEST(BancoOcorrenciasSemLinha, ReadAsAnEntryConfirmation)
{
    const struct
    {
        TTucaTipoCobranca banco;
        const char *texto;
    } bancos[] = {
        {TTucaTipoCobranca::cobBancoDoBrasilSICOOB, "02-Confirmação de Entrada de Título"},
        {TTucaTipoCobranca::cobUnicredRS, "02-Entrada Confirmada"},
        {TTucaTipoCobranca::cobUnicredES, "02-Entrada Confirmada"},
    };
    for (const auto &b : bancos) {
        // Each bank gets a boleto of its own, so nothing set up for one carries over to the next.
        TTucaBoleto boleto;
        boleto.Banco()->setTipoCobranca(b.banco);
        TTucaBanco &banco = *boleto.Banco();
        const std::string caso = banco.Nome().toStdString();
        for (auto tipo : {TTucaTipoOcorrencia::toRetornoLiquidadoParcialmente,
                          TTucaTipoOcorrencia::toRemessaRegistrar}) {
            EXPECT_EQ(banco.TipoOCorrenciaToCod(tipo), QStringLiteral("02")) << caso;
            EXPECT_EQ(banco.TipoOcorrenciaToDescricao(tipo), QString::fromUtf8(b.texto)) << caso;
        }
        EXPECT_EQ(banco.TipoOCorrenciaToCod(TTucaTipoOcorrencia::toRetornoOutrasOcorrencias),
                  QString())
            << caso;
    }
}

TEST_F(BrasilSICOOB, ReturnOfAnotherPayeeOrBankOrWithABadLineIsRefusedWhole)
{
    boleto.NomeArqRetorno = QStringLiteral("ret.txt");
    // Index 135 is position 136, where the CNPJ starts. The two digits in front of it stay as they
    // are.
    const QString outroPagador = QString(segmentoT(QStringLiteral("06")))
                                     .replace(135, 14, QStringLiteral("11444777000161"));
    EXPECT_EQ(errorOf([&] { lerRetorno({header(), outroPagador, trailer()}); }),
              QStringLiteral("CNPJ\\CPF: 11444777000161 do arquivo não corresponde aos dados "
                             "do Cedente!"));
    // Unless the payee is to be taken from the file.
    boleto.LeCedenteRetorno = true;
    // The lines refused above are now accepted, and the payee's CNPJ is taken from segment T,
    // since this header has none.
    lerRetorno({header(), outroPagador, trailer()});
    EXPECT_EQ(boleto.Cedente()->CNPJCPF(), QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(boleto.Cedente()->Nome, QStringLiteral("LOJA EXEMPLO LTDA"));
    boleto.LeCedenteRetorno = false;
    boleto.Cedente()->setCNPJCPF(QStringLiteral("11222333000181"));

    // Banco do Brasil's own file is not SICOOB's.
    boleto.LeCedenteRetorno = false;
    // The reader is called directly with the lines, so its message starts with the file name still
    // set after the lerRetorno calls above.
    EXPECT_EQ(errorOf([&] {
                  boleto.Banco()->LerRetorno240({header(QStringLiteral("001")), trailer()});
              }),
              QStringLiteral("retorno.retnão é um arquivo de retorno do Banco do Brasil"));

    EXPECT_EQ(errorOf([&] {
                  lerRetorno({header(), segmentoT(QStringLiteral("06")),
                              segmentoT(QStringLiteral("X6")), trailer()});
              }),
              QStringLiteral("Linha 3 do arquivo de retorno: Código de ocorrência (posições 16 "
                             "a 17) não é um número: \"X6\"."));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
    // The longer limit used while reading is undone after a failure too, so numbers for sending
    // are again held to seven digits.
    EXPECT_EQ(boleto.Banco()->TamanhoMaximoNossoNum(), 7);
}

} // namespace
