/*
 * Exercises the collection component with Banco do Nordeste selected, from barcode to remittance
 * to return. Titles built in memory go out through the CNAB 400 writer and are compared as whole
 * files or by column. Return files are assembled from fixed-column lines, read back, and checked
 * on the titles and the payee they leave behind. Both directions share the fixture's one boleto
 * object, so settings made early in a test, such as the payee or LeCedenteRetorno, still hold for
 * its later steps. Text offsets passed to mid and replace count from 0 while record columns count
 * from 1, so mid(156, 4) looks at columns 157 to 160.
 */
#include "CollectionFixture.h"

#include "collection/banks/BancoNordeste.h"

namespace {

// gtest builds a fresh object for each test, so a payee or title changed in one test does not
// reach the next.
class Nordeste : public CollectionTest
{
protected:
    void SetUp() override { useBank(TTucaTipoCobranca::cobBancoDoNordeste); }

    // The cast is unchecked: it holds only while the bank chosen in SetUp is still selected. A
    // test that switches banks must not call this afterwards.
    TTucaBancoNordeste &bnb()
    {
        return static_cast<TTucaBancoNordeste &>(*boleto.Banco()->BancoClass());
    }

    // Fills the list with the titles behind nordeste-remessa-400.rem. Their order and every value
    // that reaches a record are part of that file, so a change here needs the matching change
    // there.
    void tresTitulos()
    {
        TTucaTitulo &a = titulo(QStringLiteral("000123"), QDate(2025, 3, 10), 150.00);
        a.setSeuNumero(QStringLiteral("123"));
        a.setNossoNumero(QStringLiteral("1"));
        a.ValorMoraJuros = Currency::fromDouble(0.05);
        a.PercentualMulta() = 2.75;
        a.Instrucao1() = QStringLiteral("1");
        a.Mensagem() = QStringList{QStringLiteral("Nao receber apos 30 dias"),
                                 QStringLiteral("Segunda linha")};
        a.Sacado().Pessoa = TTucaPessoa::pFisica;
        a.Sacado().CNPJCPF = QStringLiteral("123.456.789-09");
        a.Sacado().NomeSacado = QStringLiteral("Jose da Silva");
        a.Sacado().Logradouro = QStringLiteral("Rua das Flores");
        a.Sacado().Numero = QStringLiteral("10");
        a.Sacado().Complemento = QStringLiteral("Apto 1");
        a.Sacado().Cidade = QStringLiteral("Sao Paulo");
        a.Sacado().UF = QStringLiteral("SP");
        a.Sacado().CEP = QStringLiteral("01310-100");

        TTucaTitulo &b = titulo(QStringLiteral("000124"), QDate(2025, 3, 20), 1234.56);
        b.setSeuNumero(QStringLiteral("124"));
        b.setNossoNumero(QStringLiteral("2"));
        // The blanks around the code are deliberate. A three-letter code is refused by the detail
        // record, so this four-character text passes only if it is trimmed before its width is
        // checked.
        b.EspecieDoc = QStringLiteral(" DM ");
        b.Aceite = TTucaAceiteTitulo::atSim;
        // Ten days after the due date of 20 March; the record carries the number of days, not this
        // date.
        b.setDataProtesto(QDate(2025, 3, 30));
        b.ValorDesconto = Currency::fromDouble(10);
        b.DataDesconto() = QDate(2025, 3, 15);
        b.ValorAbatimento = Currency::fromDouble(5);
        b.Sacado().Pessoa = TTucaPessoa::pJuridica;
        b.Sacado().CNPJCPF = QStringLiteral("11.444.777/0001-61");
        b.Sacado().NomeSacado = QStringLiteral("Comercio Beta Ltda");
        b.Sacado().Logradouro = QStringLiteral("Av. Brasil");
        b.Sacado().Numero = QStringLiteral("500");
        b.Sacado().Cidade = QStringLiteral("Campinas");
        b.Sacado().UF = QStringLiteral("SP");
        b.Sacado().CEP = QStringLiteral("13010-000");

        // A write-off with a fixed fine of 3.00, which goes as 2 % of 150.00.
        TTucaTitulo &c = titulo(QStringLiteral("000125"), QDate(2025, 2, 21), 150.00);
        c.setNossoNumero(QStringLiteral("3"));
        c.OcorrenciaOriginal.Tipo = TTucaTipoOcorrencia::toRemessaBaixar;
        c.MultaValorFixo = true;
        c.PercentualMulta() = 3;
        c.EspecieDoc = QStringLiteral("RC");
        c.DataDesconto() = QDate(1999, 12, 31);
        c.Sacado().Pessoa = TTucaPessoa::pOutras;
        c.Sacado().NomeSacado = QStringLiteral("Maria Souza");
    }

    // Builds the detail of one title without header, trailer or file, so a test can change a
    // single value and look at a single column. A refused value comes out as an exception, which
    // errorOf turns into its message.
    QString detalhe(const TTucaTitulo &t)
    {
        QStringList lines;
        boleto.Banco()->GerarRegistroTransacao400(t, lines);
        return lines.first();
    }

    // The file header for the payee the tests configure. From column 27 come agency 1234, two
    // zeros, account 0012345 and its digit 6; the bank code 004 is at 77, the file date at 95, the
    // file number at 109 and the credit date at 120.
    static QString header()
    {
        return RecordText(400)
            .at(1, QStringLiteral("02RETORNO01COBRANCA"))
            .at(27, QStringLiteral("1234000012345") + QStringLiteral("6"))
            .at(47, QStringLiteral("LOJA EXEMPLO LTDA"))
            .at(77, QStringLiteral("004B. DO NORDESTE"))
            .at(95, QStringLiteral("060325"))
            .at(109, QStringLiteral("00042"))
            .at(120, QStringLiteral("070325"));
    }

    // A detail line; `flags` go from column 280 on.
    static QString detalheRetorno(const QString &ocorrencia, const QString &flags,
                                  const QString &inscricao = QStringLiteral("0211222333000181"))
    {
        // Columns 2 to 17 hold two digits for the kind of payee and fourteen for its number: 02
        // and 11222333000181. Amounts are thirteen digits with the last two as cents, so
        // 0000000015000 is 150.00. The wallet is at 108, with the occurrence right after it at 109
        // and 110.
        return RecordText(400)
            .at(1, QStringLiteral("1") + inscricao)
            .at(38, QStringLiteral("123"))
            .at(63, QStringLiteral("0000001"))
            .at(108, QStringLiteral("4") + ocorrencia + QStringLiteral("060325000123    "))
            .at(147, QStringLiteral("100325") + QStringLiteral("0000000015000"))
            .at(176, QStringLiteral("0000000000250") + QStringLiteral("0000000000030"))
            .at(215, QStringLiteral("0000000000010"))
            .at(254, QStringLiteral("0000000015100") + QStringLiteral("0000000000100"))
            .at(280, flags);
    }
};

// The due-date factor in the barcode reaches 9999 on 21 February 2025 and restarts at 1000 the
// next day. The first two cases differ only by that day, so they isolate the restart and its
// effect on the check digit.
TEST_F(Nordeste, BarcodeAndPrintedFieldsOnBothSidesOfTheFactorRestart)
{
    struct Case
    {
        const char *nossoNumero;
        const char *carteira;
        QDate vencimento;
        double valor;
        const char *barras;
        const char *linha;
        const char *campo;
        const char *campoCarteira;
    };
    const Case cases[] = {
        {"1", "1", QDate(2025, 2, 21), 150, "00496999900000150001234001234560000001921000",
         "00491.23409 01234.560009 00019.210004 6 99990000015000", "0000001-9", "21"},
        {"1", "1", QDate(2025, 2, 22), 150, "00491100000000150001234001234560000001921000",
         "00491.23409 01234.560009 00019.210004 1 10000000015000", "0000001-9", "21"},
        {"1234567", "I", QDate(2025, 6, 30), 99.99, "00491112800000099991234001234561234567951000",
         "00491.23409 01234.561239 45679.510003 1 11280000009999", "1234567-9", "51"},
        {"10", "3", QDate(2024, 1, 15), 1.00, "00491959600000001001234001234560000010803000",
         "00491.23409 01234.560009 00108.030008 1 95960000000100", "0000010-8", "03"},
    };
    for (const Case &c : cases) {
        TTucaTitulo &t = titulo(QStringLiteral("1"), c.vencimento, c.valor);
        t.setCarteira(QString::fromLatin1(c.carteira));
        t.setNossoNumero(QString::fromLatin1(c.nossoNumero));
        // The typed line is derived from this barcode, so a wrong barcode makes the next check
        // fail too; look at the first failure.
        const QString barras = boleto.Banco()->MontarCodigoBarras(t);
        EXPECT_EQ(barras, QLatin1String(c.barras)) << c.nossoNumero;
        EXPECT_EQ(boleto.Banco()->MontarLinhaDigitavel(barras, t), QLatin1String(c.linha));
        EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QLatin1String(c.campo));
        EXPECT_EQ(boleto.Banco()->MontarCampoCarteira(t), QLatin1String(c.campoCarteira));
    }
    // The account is printed padded to seven digits, the same width it has in the barcode.
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(*boleto.ListadeBoletos()[0]),
              QStringLiteral("1234 / 0012345-6"));
    EXPECT_EQ(bnb().CarteiraToTipoOperacao(QStringLiteral("05")), QStringLiteral("41"));
    EXPECT_EQ(bnb().CarteiraToTipoOperacao(QStringLiteral("06")), QStringLiteral("31"));
}

TEST_F(Nordeste, ThreeTitlesGiveTheRemittanceByteForByte)
{
    tresTitulos();
    boleto.NomeArqRemessa = QStringLiteral("bnb.rem");
    const QString path = boleto.GerarRemessa(1);
    const QByteArray written = readFile(path);
    // The comparison covers line ends and padding as well as values. The length check below helps
    // to find a shifted field when this one fails.
    EXPECT_EQ(written, fixture(QStringLiteral("nordeste-remessa-400.rem")));
    for (const QString &r : records(written))
        EXPECT_EQ(r.size(), 400);
    // A second run over the same titles must give the same bytes, so writing may not leave padded
    // or converted values behind in them.
    boleto.GerarRemessa(1);
    EXPECT_EQ(readFile(path), written);
}

TEST_F(Nordeste, DetailCodesFollowTheTitleAndThePayee)
{
    TTucaTitulo &t = titulo(QStringLiteral("9"), QDate(2025, 3, 10), 10);
    t.setNossoNumero(QStringLiteral("9"));
    t.OcorrenciaOriginal.Tipo = TTucaTipoOcorrencia::toRemessaOutrasOcorrencias;
    // Without a protest date the four instruction columns hold 9999. With one they hold 06 and the
    // days from the due date: 10 to 20 March gives 0610.
    EXPECT_EQ(detalhe(t).mid(156, 4), QStringLiteral("9999"));
    t.setDataProtesto(QDate(2025, 3, 20));
    EXPECT_EQ(detalhe(t).mid(156, 4), QStringLiteral("0610"));

    // The wallet code in column 108 follows the payee's kind of title and who issues the slip, not
    // the title itself, so one title serves for every case.
    TTucaCedente &c = *boleto.Cedente();
    struct Case { TTucaCaracTitulo carac; TTucaResponEmissao emissao; const char *codigo; };
    const Case cases[] = {
        {TTucaCaracTitulo::tcSimples, TTucaResponEmissao::tbBancoEmite, "1"},
        {TTucaCaracTitulo::tcSimples, TTucaResponEmissao::tbCliEmite, "4"},
        {TTucaCaracTitulo::tcVinculada, TTucaResponEmissao::tbBancoEmite, "2"},
        {TTucaCaracTitulo::tcVinculada, TTucaResponEmissao::tbBancoReemite, "5"},
        {TTucaCaracTitulo::tcCaucionada, TTucaResponEmissao::tbBancoEmite, "I"},
    };
    for (const Case &k : cases) {
        c.CaracTitulo = k.carac;
        c.ResponEmissao = k.emissao;
        EXPECT_EQ(detalhe(t).mid(107, 1), QLatin1String(k.codigo));
    }
}

TEST_F(Nordeste, ValuesTheRecordCannotHoldAreRefused)
{
    TTucaTitulo &t = titulo(QStringLiteral("9"), QDate(2025, 3, 10), 10);
    t.setNossoNumero(QStringLiteral("9"));
    // Only two digits follow the 06, so 120 days cannot be written. Each bad value is put right
    // before the next is set, so that each error has a single cause.
    t.setDiasDeProtesto(120);
    EXPECT_TRUE(errorOf([&] { detalhe(t); }).contains(QStringLiteral("\"Dias para protesto\"")));
    t.setDiasDeProtesto(0);
    t.EspecieDoc = QStringLiteral("ABC");
    EXPECT_TRUE(errorOf([&] { detalhe(t); }).contains(QStringLiteral("\"Espécie do título\"")));
    t.EspecieDoc = QStringLiteral("DM");
    boleto.Cedente()->ContaDigito = QStringLiteral("X");
    EXPECT_EQ(errorOf([&] { detalhe(t); }),
              QStringLiteral("O dígito da conta \"X\" não serve para o título 9: o Banco do "
                             "Nordeste aceita um dígito de 0 a 9."));
}

TEST_F(Nordeste, ReturnReadsTitlesAndTheMotivesFlaggedByColumn)
{
    // A settlement keeps its credit date in columns 296-301, which are not motives then.
    QString liquidacao = detalheRetorno(QStringLiteral("06"), QStringLiteral("1"));
    // These digits would flag motives 17 and 18 if the columns were read as flags: the first two
    // are both 1. Expecting only motives 01 and 77 below proves that a settlement skips them.
    liquidacao.replace(295, 6, QStringLiteral("110325"));
    // Column 356 is the last one that flags a motive. The motive number is the column less 279, so
    // this is 77, and column 280 is 01.
    liquidacao.replace(355, 1, QStringLiteral("1"));
    // The ones fall in columns 296 and 320, motives 17 and 41. Column 296 counts here because a
    // rejection has no credit date in it.
    const QString rejeitado =
        detalheRetorno(QStringLiteral("03"), QString(16, '0') + '1' + QString(23, '0') + '1');
    // The record of type 4 between the details must give no title, which is why three are
    // expected.
    lerRetorno({header(), liquidacao, RecordText(400).at(1, QStringLiteral("4")), rejeitado,
                detalheRetorno(QStringLiteral("51"), QString()), RecordText(400).at(1, QStringLiteral("9"))});

    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    EXPECT_EQ(boleto.DataCreditoLanc, QDate(2025, 3, 7));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);

    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação normal"));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 11));
    EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando(),
              (QStringList{"01-Falta valor do IOC.",
                           "77-Dias vencidos superior ao prazo de devolução."}));
    // Motives flagged by column leave only their descriptions; the list of codes stays empty, so
    // the two lists cannot be paired by index.
    EXPECT_TRUE(pago.MotivoRejeicaoComando().isEmpty());
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("0000001"));
    // The single character in column 108 comes back as two digits.
    EXPECT_EQ(pago.Carteira(), QStringLiteral("04"));
    EXPECT_EQ(pago.SeuNumero().trimmed(), QStringLiteral("123"));
    EXPECT_EQ(pago.NumeroDocumento().trimmed(), QStringLiteral("000123"));
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 3, 6));
    EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(pago.ValorDespesaCobranca, Currency::fromDouble(2.5));
    EXPECT_EQ(pago.ValorOutrasDespesas, Currency::fromDouble(0.3));
    EXPECT_EQ(pago.ValorIOF, Currency::fromDouble(0.1));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(151));
    EXPECT_EQ(pago.ValorMoraJuros, Currency::fromDouble(1));

    const TTucaTitulo &rejeitadoTitulo = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(rejeitadoTitulo.DescricaoMotivoRejeicaoComando(),
              (QStringList{"17-Falta Valor do Título.", "41-Dígito Nosso Número com Erro."}));
    EXPECT_FALSE(rejeitadoTitulo.DataCredito.isValid());
    // Code 51 has a type of its own in the table tested below, yet its description falls back to
    // this text, which keeps the code that was read.
    EXPECT_EQ(boleto.ListadeBoletos()[2]->OcorrenciaOriginal.Descricao(),
              QStringLiteral("51-Ocorrência desconhecida"));
    // The configured payee is checked, then filled from the file.
    EXPECT_EQ(boleto.Cedente()->AgenciaDigito, QStringLiteral("0"));
}

TEST_F(Nordeste, ReturnChecksThePayeeOrTakesItFromTheFile)
{
    const QString trailer = RecordText(400).at(1, QStringLiteral("9"));
    // A natural person's file carries the CPF behind three zeros.
    TTucaCedente &c = *boleto.Cedente();
    // The kind of payee and its number must both match columns 2 to 17 of the detail, so they are
    // changed together.
    c.TipoInscricao = TTucaPessoa::pFisica;
    c.setCNPJCPF(QStringLiteral("123.456.789-09"));
    const QString pessoaFisica = detalheRetorno(QStringLiteral("02"), QString(),
                                                QStringLiteral("0100012345678909"));
    lerRetorno({header(), pessoaFisica, trailer});
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);

    // The same file that was just accepted is now refused, for the account alone.
    c.setConta(QStringLiteral("54321"));
    EXPECT_EQ(errorOf([&] { lerRetorno({header(), pessoaFisica, trailer}); }),
              QStringLiteral("Agencia: 1234 \\ Conta: 0012345 do arquivo não correspondem aos "
                             "dados do Cedente!"));

    // From here the file overrides the payee. The account 54321 and the CPF set above would both
    // fail the check, and are replaced by the file's values instead.
    boleto.LeCedenteRetorno = true;
    lerRetorno({header(), detalheRetorno(QStringLiteral("02"), QString()), trailer});
    EXPECT_EQ(c.Conta(), QStringLiteral("0012345"));
    EXPECT_EQ(c.TipoInscricao, TTucaPessoa::pJuridica);
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(c.Nome, QStringLiteral("LOJA EXEMPLO LTDA"));
    EXPECT_EQ(c.AgenciaDigito, QStringLiteral("0"));

    boleto.NomeArqRetorno = QStringLiteral("x.ret");
    QString outro = header();
    outro.replace(76, 3, QStringLiteral("237"));
    // The layout is called directly because, with LeCedenteRetorno on, reading through the
    // component can switch to the file's bank instead of refusing it.
    EXPECT_EQ(errorOf([&] { boleto.Banco()->LerRetorno400({outro, trailer}); }),
              QStringLiteral("x.retnão é um arquivo de retorno do Banco do Nordeste"));
}

TEST_F(Nordeste, OccurrenceTables)
{
    TTucaBanco &b = *boleto.Banco();
    using enum TTucaTipoOcorrencia;
    EXPECT_EQ(b.CodOcorrenciaToTipo(16), toRetornoLiquidado);
    EXPECT_EQ(b.CodOcorrenciaToTipo(33), toRetornoRecebimentoInstrucaoAlterarDados);
    EXPECT_EQ(b.CodOcorrenciaToTipo(51), toRetornoEntradaRejeitadaCarne);
    // A code without an entry of its own falls into the general type rather than failing.
    EXPECT_EQ(b.CodOcorrenciaToTipo(31), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoRegistroConfirmado),
              QStringLiteral("02-Entrada Confirmada"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoTituloPagamentoCancelado),
              QStringLiteral("22-Titulo com Pagamento Cancelado"));
    // In the other direction, a type the bank has no code for gives an empty text.
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoLiquidadoPorConta), QString());
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(6), toRemessaAlterarVencimento);
    // Motive 84 lies beyond the 77 that the columns can flag, so it is reachable by code but not
    // by column.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoDesagendamentoDebitoAutomatico, 84),
              QStringLiteral("84-Cancelado pelo sacado e baixado, conforme negociação"));
    // These are the columns just outside the flagged range of 280 to 356; both must give nothing,
    // so a scan that runs one column too far adds no motive.
    EXPECT_EQ(bnb().MotivoRejeicaoColuna(279), QString());
    EXPECT_EQ(bnb().MotivoRejeicaoColuna(357), QString());
}

} // namespace
