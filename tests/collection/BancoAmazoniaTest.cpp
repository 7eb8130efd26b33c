/*
 * Checks the Banco da Amazônia code: widths of the nosso número, barcodes, the CNAB 240
 * remittance, file names, and returns in both layouts. SetUp selects the bank and the payee first,
 * because the convênio and the carteira decide how many digits a number gets when it is set.
 * Remittance tests build titles and compare whole files or slices of records, while return tests
 * place text at fixed positions and check the titles and the payee afterwards. Layout, convênio
 * and payee are shared state that tests change midway, so later checks depend on the statements
 * before them.
 */
#include "CollectionFixture.h"

#include <QDir>

namespace {

using enum TTucaTipoOcorrencia;

class BancoDaAmazonia : public CollectionTest
{
protected:
    // Agency 123-4 (three digits), account 12345-6, convênio 1234, payee code 12345.
    void SetUp() override
    {
        boleto.setClock(fixedNow());
        boleto.Banco()->setTipoCobranca(TTucaTipoCobranca::cobBancoDaAmazonia);
        TTucaCedente &c = *boleto.Cedente();
        c.TipoInscricao = TTucaPessoa::pJuridica;
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
        c.Nome = QStringLiteral("Loja Exemplo Ltda");
        c.CodigoCedente = QStringLiteral("12345");
        c.Convenio = QStringLiteral("1234");
        c.setAgencia(QStringLiteral("123"));
        c.AgenciaDigito = QStringLiteral("4");
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
        boleto.DirArqRemessa = dir.path();
        boleto.DirArqRetorno = dir.path();
    }

    // Sets the carteira before the nosso número, since the setter pads the number to a width that
    // depends on the carteira. An empty number is not set at all, which leaves the title for the
    // bank to number.
    TTucaTitulo &numerado(const QString &documento, const QDate &vencimento, double valor,
                          const QString &carteira, const QString &nossoNumero)
    {
        TTucaTitulo &t = titulo(documento, vencimento, valor);
        t.setCarteira(carteira);
        if (!nossoNumero.isEmpty())
            t.setNossoNumero(nossoNumero);
        return t;
    }

    // Interest, fine, discount and an accented payer; protest in ten days and a rebate; a
    // write-off with protest in three days.
    void tresTitulos()
    {
        TTucaTitulo &a = numerado(QStringLiteral("000123"), QDate(2025, 3, 10), 150.00,
                                  QStringLiteral("2"), QStringLiteral("31415926535"));
        a.setSeuNumero(QStringLiteral("123"));
        a.ValorMoraJuros = Currency::fromDouble(0.05);
        a.DataMoraJuros() = QDate(2025, 3, 11);
        a.PercentualMulta() = 2;
        a.DataMulta() = QDate(2025, 3, 11);
        a.ValorDesconto = Currency::fromDouble(5);
        a.DataDesconto() = QDate(2025, 3, 8);
        TTucaSacado &s = a.Sacado();
        s.CNPJCPF = QStringLiteral("123.456.789-09");
        s.NomeSacado = QStringLiteral("José da Conceição");
        s.Logradouro = QStringLiteral("Rua das Flores");
        s.Numero = QStringLiteral("10");
        s.Complemento = QStringLiteral("Apto 1");
        s.Bairro = QStringLiteral("Centro");
        s.Cidade = QStringLiteral("São Paulo");
        s.UF = QStringLiteral("SP");
        s.CEP = QStringLiteral("01310-100");

        TTucaTitulo &b = numerado(QStringLiteral("000124"), QDate(2025, 3, 20), 1234.56,
                                  QStringLiteral("2"), QStringLiteral("4242"));
        b.setSeuNumero(QStringLiteral("124"));
        b.EspecieDoc = QStringLiteral("DS");
        b.Aceite = TTucaAceiteTitulo::atSim;
        b.setDataProtesto(QDate(2025, 3, 30));
        b.ValorAbatimento = Currency::fromDouble(5);
        TTucaSacado &p = b.Sacado();
        p.Pessoa = TTucaPessoa::pJuridica;
        p.CNPJCPF = QStringLiteral("11.444.777/0001-61");
        p.NomeSacado = QStringLiteral("Comercio Beta Ltda");
        p.Logradouro = QStringLiteral("Av. Brasil");
        p.Numero = QStringLiteral("500");
        p.Bairro = QStringLiteral("Jardim");
        p.Cidade = QStringLiteral("Campinas");
        p.UF = QStringLiteral("SP");
        p.CEP = QStringLiteral("13010-000");

        TTucaTitulo &c = numerado(QStringLiteral("000125"), QDate(2025, 2, 21), 99.90,
                                  QStringLiteral("2"), QStringLiteral("27182818284"));
        c.OcorrenciaOriginal.Tipo = toRemessaBaixar;
        c.setDataProtesto(QDate(2025, 2, 24));
        TTucaSacado &m = c.Sacado();
        m.CNPJCPF = QStringLiteral("529.982.247-25");
        m.NomeSacado = QStringLiteral("Maria Souza");
        m.Logradouro = QStringLiteral("Rua Um");
        m.Numero = QStringLiteral("1");
        m.Bairro = QStringLiteral("Bela Vista");
        m.Cidade = QStringLiteral("Sao Paulo");
        m.UF = QStringLiteral("SP");
        m.CEP = QStringLiteral("01310-000");
    }

    // File header of a return, with the kind of payee as a parameter: 1 for a natural person, 2
    // for a company. The document follows it, then twenty positions for the convênio, here sixteen
    // zeros and 1234. Position 53 holds the agency with its digit (001234) and the account in
    // twelve digits, then the account's own digit.
    static QString header240(const QString &tipo)
    {
        return RecordText(240)
            .at(1, QStringLiteral("00300000"))
            .at(18, tipo + QStringLiteral("11222333000181") + QString(16, '0')
                        + QStringLiteral("1234"))
            .at(53, QStringLiteral("001234000000012345") + QStringLiteral("6"))
            .at(73, QStringLiteral("LOJA EXEMPLO LTDA"))
            .at(143, QStringLiteral("206032025"))
            .at(158, QStringLiteral("000042"));
    }
};

// One title goes through all the cases. Carteira 2 gives sixteen digits with a four-digit convênio
// and ten with a five-digit one, and carteira 1 gives twenty. Only the sixteen-digit form is
// printed with a check digit, which may be the letter X and so cannot be handled as a number.
TEST_F(BancoDaAmazonia, NossoNumeroIsSizedByCarteiraAndConvenio)
{
    struct Case
    {
        const char *convenio;
        const char *carteira;
        const char *escrito;
        const char *guardado;
        const char *impresso;
    };
    const Case cases[] = {
        {"1234", "2", "31415926535", "0000031415926535", "0000031415926535.7"},
        {"1234", "2", "500000", "0000000000500000", "0000000000500000.X"},
        {"1234", "2", "123", "0000000000000123", "0000000000000123.0"},
        {"12345", "2", "123", "0000000123", "0000000123"},
        {"1234", "1", "7654321", "00000000000007654321", "00000000000007654321"},
    };
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
    for (const Case &c : cases) {
        // Convênio and carteira must be in place before the number is set, because the padding
        // happens in the setter and not when the number is printed.
        boleto.Cedente()->Convenio = QString::fromLatin1(c.convenio);
        t.setCarteira(QString::fromLatin1(c.carteira));
        t.setNossoNumero(QString::fromLatin1(c.escrito));
        EXPECT_EQ(t.NossoNumero(), QLatin1String(c.guardado)) << c.convenio << " " << c.escrito;
        EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QLatin1String(c.impresso));
    }
    EXPECT_EQ(t.Carteira(), QStringLiteral("001"));
    EXPECT_EQ(boleto.Banco()->MontarCampoCarteira(t), QStringLiteral("001"));
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(t), QStringLiteral("123-4 / 12345-6"));

    // Without a convênio the width cannot be chosen, so the setter throws. The title must keep the
    // twenty-digit number of the last case and not a half-made one.
    boleto.Cedente()->Convenio.clear();
    EXPECT_EQ(errorOf([&] { t.setNossoNumero(QStringLiteral("1")); }),
              QStringLiteral("Banco da Amazonia requer que o número do convênio seja "
                             "informado."));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("00000000000007654321"));
}

TEST_F(BancoDaAmazonia, BarcodeAndTypeableLineInBothFormsAcrossTheFactorRestart)
{
    struct Case
    {
        const char *carteira;
        const char *nossoNumero;
        QDate vencimento;
        double valor;
        const char *barras;
        const char *linha;
    };
    // With carteira 2 the last 25 digits are the agency with its digit and the convênio (both 1234
    // here), the sixteen-digit number and an 8. With carteira 1 they are 1234, the seven-digit
    // number, the due date as 220225 and eight zeros. The factor is 9999 on 21 February 2025, 1000
    // on the 22nd and 1016 on 10 March, sixteen days later.
    const Case cases[] = {
        {"2", "31415926535", QDate(2025, 2, 21), 150.00,
         "00391999900000150001234123400000314159265358",
         "00391.23419 23400.000313 41592.653582 1 99990000015000"},
        {"1", "7654321", QDate(2025, 2, 22), 10.00, "00394100000000010001234765432122022500000000",
         "00391.23476 65432.122029 25000.000007 4 10000000001000"},
        {"2", "4242", QDate(2025, 3, 10), 1234.56, "00395101600001234561234123400000000000042428",
         "00391.23419 23400.000008 00000.424283 5 10160000123456"},
    };
    for (const Case &c : cases) {
        TTucaTitulo &t = numerado(QStringLiteral("1"), c.vencimento, c.valor,
                                  QString::fromLatin1(c.carteira),
                                  QString::fromLatin1(c.nossoNumero));
        const QString barras = boleto.Banco()->MontarCodigoBarras(t);
        EXPECT_EQ(barras, QLatin1String(c.barras)) << c.nossoNumero;
        EXPECT_EQ(boleto.Banco()->MontarLinhaDigitavel(barras, t), QLatin1String(c.linha));
    }

    // The barcode keeps four digits for the convênio: a longer one is refused, not cut.
    boleto.Cedente()->Convenio = QStringLiteral("12345");
    TTucaTitulo &t = numerado(QStringLiteral("000300"), QDate(2025, 3, 10), 10,
                              QStringLiteral("2"), QStringLiteral("1"));
    EXPECT_TRUE(errorOf([&] { boleto.Banco()->MontarCodigoBarras(t); })
                    .contains(QStringLiteral("\"Convênio\"")));
}

TEST_F(BancoDaAmazonia, Cnab240RemittanceByteForByte)
{
    tresTitulos();
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    boleto.NomeArqRemessa = QStringLiteral("remessa.rem");
    const QByteArray written = readFile(boleto.GerarRemessa(7));
    EXPECT_EQ(written, fixture(QStringLiteral("amazonia-remessa-240.rem")));
    // Writing again must give the same bytes, so the first run may not leave converted values in
    // the titles. The kind DM, for one, is still DM afterwards and not the bank's code.
    EXPECT_EQ(readFile(boleto.GerarRemessa(7)), written);
    EXPECT_EQ(boleto.ListadeBoletos()[0]->EspecieDoc, QStringLiteral("DM"));

    boleto.Homologacao = true;
    EXPECT_EQ(records(readFile(boleto.GerarRemessa(7))).first().mid(191, 20),
              QStringLiteral("REMESSA-TESTE       "));
}

TEST_F(BancoDaAmazonia, Cnab240SegmentPForTitlesTheBankNumbersAndKindsItDoesNotKnow)
{
    // The bank is to issue the title and no number was set, so the twenty places of the nosso
    // número hold a single 0 and spaces.
    boleto.Cedente()->ResponEmissao = TTucaResponEmissao::tbBancoEmite;
    TTucaTitulo &t = numerado(QStringLiteral("000300"), QDate(2025, 3, 10), 10,
                              QStringLiteral("17"), QString());
    // The call returns the title's segments in one string, separated by line breaks. The first 240
    // characters are segment P, and segment Q is the second piece of the split further down.
    const QString p = boleto.Banco()->GerarRegistroTransacao240(t).left(240);
    EXPECT_EQ(p.mid(37, 20), QStringLiteral("0") + QString(19, ' '));
    EXPECT_EQ(p.mid(57, 1), QStringLiteral("1")); // first digit of carteira 17

    // A kind of two letters the bank has no code for goes as it is; a longer one is refused.
    t.EspecieDoc = QStringLiteral("CH");
    EXPECT_EQ(boleto.Banco()->GerarRegistroTransacao240(t).mid(106, 2), QStringLiteral("CH"));
    t.EspecieDoc = QStringLiteral("DMI");
    EXPECT_TRUE(errorOf([&] { boleto.Banco()->GerarRegistroTransacao240(t); })
                    .contains(QStringLiteral("Espécie do título")));

    // The payer's texts, right-aligned, keep their first characters when too long.
    t.EspecieDoc = QStringLiteral("DM");
    t.Sacado().NomeSacado = QString(40, 'N') + QStringLiteral("XYZ");
    // Twenty-four characters for fifteen places. The cut falls just after "da", so the expected
    // text ends in a space that must not be trimmed.
    t.Sacado().Cidade = QStringLiteral("Sao Gabriel da Cachoeira");
    const QString q =
        boleto.Banco()->GerarRegistroTransacao240(t).split(QStringLiteral("\r\n")).at(1);
    EXPECT_EQ(q.mid(33, 40), QString(40, 'N'));
    EXPECT_EQ(q.mid(136, 15), QStringLiteral("Sao Gabriel da "));
    EXPECT_EQ(q.size(), 240);
}

TEST_F(BancoDaAmazonia, Cnab400RemittanceIsRefusedAndWritesNoFile)
{
    // The layout is not set here, and the one in force is CNAB 400. The empty directory afterwards
    // shows that the refusal comes before any file is created.
    tresTitulos();
    EXPECT_EQ(errorOf([&] { boleto.GerarRemessa(1); }),
              QStringLiteral("CNAB 400 não implementado."));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

TEST_F(BancoDaAmazonia, RemittanceFilesAreNamedByDatePayeeCodeAndLayout)
{
    tresTitulos();
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    // With no NomeArqRemessa the name is worked out: the date of the fixed clock (20250305), the
    // payee code 12345 padded to ten digits, and the layout.
    const QString stem = QStringLiteral("VAN_AMZ202503050000012345_CNAB240REM");
    EXPECT_EQ(boleto.GerarRemessa(1), dir.filePath(stem + QStringLiteral(".001")));
    EXPECT_EQ(boleto.GerarRemessa(2), dir.filePath(stem + QStringLiteral(".002")));
    boleto.LayoutRemessa = TTucaLayoutRemessa::c400;
    // The directory already holds .001 and .002 of the 240 layout, yet the 400 name starts at
    // .001.
    EXPECT_EQ(boleto.Banco()->CalcularNomeArquivoRemessa(),
              dir.filePath(QStringLiteral("VAN_AMZ202503050000012345_CNAB400REM.001")));
}

TEST_F(BancoDaAmazonia, Cnab240ReturnChecksThePayeeAndTakesItsKindInEveryCase)
{
    // Segment T carries the title: the occurrence at position 16, the number at 38 with the
    // carteira at 58, the due date and fifteen digits of cents at 74, and the motive at 214.
    const QString t = RecordText(240)
                          .at(1, QStringLiteral("00300013"))
                          .at(9, QStringLiteral("00001T 06"))
                          .at(38, QStringLiteral("0000031415926535    2"))
                          .at(59, QStringLiteral("000123"))
                          .at(74, QStringLiteral("10032025000000000015000"))
                          .at(214, QStringLiteral("01"));
    // Segment U carries what was paid. Its two amounts are 151.00 and 999.99, kept far apart so
    // the test can tell which one is read: ValorRecebido takes the first, and ValorPago stays
    // zero.
    const QString u = RecordText(240)
                          .at(1, QStringLiteral("00300013"))
                          .at(9, QStringLiteral("00002U 06"))
                          .at(78, QStringLiteral("000000000015100000000000099999"))
                          .at(138, QStringLiteral("0603202507032025"));
    const QString trailer = RecordText(240).at(1, QStringLiteral("00399999"));
    TTucaCedente &c = *boleto.Cedente();

    // The file says the payee is a natural person: its kind is taken, the rest of the payee
    // only when asked.
    lerRetorno({header240(QStringLiteral("1")), t, u, trailer});
    EXPECT_EQ(c.TipoInscricao, TTucaPessoa::pFisica);
    EXPECT_EQ(c.Nome, QStringLiteral("Loja Exemplo Ltda"));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("06 – Liquidação"));
    EXPECT_EQ(pago.Carteira(), QStringLiteral("002"));
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("0000031415926535"));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(151));
    EXPECT_EQ(pago.ValorPago, Currency());
    EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("01-Liquidação normal")});
    EXPECT_EQ(boleto.Banco()->TamanhoMaximoNossoNum(), 16);

    // The read above left the payee as a natural person, so the kind is put back before another
    // company's number is set. That number no longer matches the header's, and the file is
    // refused.
    c.TipoInscricao = TTucaPessoa::pJuridica;
    c.setCNPJCPF(QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(errorOf([&] { lerRetorno({header240(QStringLiteral("2")), t, trailer}); }),
              QStringLiteral("CNPJ\\CPF do arquivo inválido"));

    // A six-digit convênio puts the number in the twenty positions after it, over the
    // carteira's position (here 1, carteira 001, whose numbers have twenty digits).
    boleto.LeCedenteRetorno = true;
    QString t6 = t;
    // Index 37 is position 38. Six digits of convênio and twenty of number fill 26 places,
    // reaching position 63, so they also cover the first five characters of the document number at
    // 59.
    t6.replace(37, 26, QStringLiteral("123456") + QStringLiteral("00000000000000100042"));
    QString header6 = header240(QStringLiteral("2"));
    header6.replace(32, 20, QString(14, '0') + QStringLiteral("123456"));
    lerRetorno({header6, t6, trailer});
    // The payee now comes from the file, replacing the CNPJ set above. Leading zeros are dropped:
    // the convênio's twenty places give 123456, and agency 00123 gives 123.
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(c.Convenio, QStringLiteral("123456"));
    EXPECT_EQ(c.Agencia(), QStringLiteral("123"));
    EXPECT_EQ(boleto.ListadeBoletos()[0]->Carteira(), QStringLiteral("001"));
    EXPECT_EQ(boleto.ListadeBoletos()[0]->NossoNumero(), QStringLiteral("00000000000000100042"));
}

TEST_F(BancoDaAmazonia, Cnab400ReturnIsReadAsBancoDoBrasilsWithItsOwnCodes)
{
    const QString header = RecordText(400)
                               .at(1, QStringLiteral("02RETORNO01COBRANCA"))
                               .at(27, QStringLiteral(" 1234 0012345") + QStringLiteral("6"))
                               .at(47, QStringLiteral("LOJA EXEMPLO LTDA"))
                               .at(77, QStringLiteral("003"))
                               .at(95, QStringLiteral("060325"));
    // Builds a title record from two-character codes; another length would shift the date joined
    // to the occurrence. Dates have a two-digit year in this layout, and amounts have thirteen
    // digits. The 117 zeros from position 176 on make the remaining amounts read as zero.
    const auto detalhe = [](const QString &ocorrencia, const QString &motivo) {
        return RecordText(400)
            .at(1, QStringLiteral("1"))
            .at(63, QStringLiteral("31415926535"))
            .at(81, motivo)
            .at(107, QStringLiteral("02") + ocorrencia + QStringLiteral("060325"))
            .at(147, QStringLiteral("100325") + QStringLiteral("0000000015000"))
            .at(176, QString(117, '0'));
    };
    lerRetorno({header, detalhe(QStringLiteral("03"), QStringLiteral("08")),
                detalhe(QStringLiteral("09"), QStringLiteral("00")),
                RecordText(400).at(1, QStringLiteral("9"))});
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
    const TTucaTitulo &recusado = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(recusado.OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(recusado.OcorrenciaOriginal.Descricao(), QStringLiteral("03-Comando recusado"));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("08 - Outros Motivos")});
    // The record has eleven digits at position 63, and the title holds them padded to the sixteen
    // of its carteira.
    EXPECT_EQ(recusado.NossoNumero(), QStringLiteral("0000031415926535"));
    const TTucaTitulo &baixa = *boleto.ListadeBoletos()[1];
    // In this layout 09 is not a known code, so the title falls under other occurrences. Under
    // CNAB 240 the same 9 is an automatic write-off, as the code tables below show.
    EXPECT_EQ(baixa.OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    EXPECT_EQ(baixa.OcorrenciaOriginal.Descricao(), QStringLiteral("09-Ocorrência desconhecida"));
}

TEST_F(BancoDaAmazonia, CodeTables)
{
    // The same bank object serves both halves of the test. Its tables are chosen by the layout at
    // the time of each call, so LayoutRemessa has to be set before the lookups.
    TTucaBanco &b = *boleto.Banco();
    boleto.LayoutRemessa = TTucaLayoutRemessa::c400;
    EXPECT_EQ(b.CodOcorrenciaToTipo(3), toRetornoRegistroRecusado);
    // Code 3 goes to a refused registration and back. The refused command is a type of its own
    // with no code in this layout, so it gives an empty string, although its motives still have
    // texts.
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoRegistroRecusado), QStringLiteral("03"));
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoComandoRecusado), QString());
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoBaixaAutomatica), QString());
    EXPECT_EQ(b.CodOcorrenciaToTipo(7), toRetornoLiquidadoPorConta);
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoDespesasSustacaoProtesto), QStringLiteral("97"));
    // Motives 14 and 15 share one text here, whereas under CNAB 240 motive 15 means something
    // else.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoBaixado, 15),
              QStringLiteral("15-Protestado"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoBaixado, 14),
              QStringLiteral("14-Protestado"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidadoPorConta, 4),
              QStringLiteral("04-Liquidação com cheque a compensar"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoComandoRecusado, 80),
              QStringLiteral("80-Nosso número inválido"));
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(2), toRemessaRegistrar);

    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    EXPECT_EQ(b.CodOcorrenciaToTipo(9), toRetornoBaixaAutomatica);
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoBaixado, 15),
              QStringLiteral("15-Título Excluído"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, 3),
              QStringLiteral("03-Tarifa de Sustação"));
}

} // namespace
