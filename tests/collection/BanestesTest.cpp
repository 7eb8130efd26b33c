/*
 * Pins down the Banestes rules of the collection component: check digits, ASBACE key, barcode,
 * typeable line, the 400-position remittance and return, and the code tables. SetUp selects the
 * bank first, because later calls go through Banco() to that bank's layout object. Titles made by
 * numerado are formatted directly or written by GerarRemessa. In the other direction, header and
 * detalhe build records as text, lerRetorno reads them, and the resulting titles and payee are
 * compared.
 */
#include "CollectionFixture.h"

#include "collection/banks/BancoBanestes.h"

namespace {

using enum TTucaTipoOcorrencia;

class Banestes : public CollectionTest
{
protected:
    // Agency 123 (three digits), account 2468013 with digit 5, no modality.
    void SetUp() override
    {
        // A fixed clock keeps any date or time taken from it from changing the bytes compared with
        // the stored remittance.
        boleto.setClock(fixedNow());
        boleto.Banco()->setTipoCobranca(TTucaTipoCobranca::cobBanestes);
        TTucaCedente &c = *boleto.Cedente();
        c.TipoInscricao = TTucaPessoa::pJuridica;
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
        c.Nome = QStringLiteral("Loja Exemplo Ltda");
        c.setAgencia(QStringLiteral("123"));
        c.setConta(QStringLiteral("2468013"));
        c.ContaDigito = QStringLiteral("5");
        boleto.DirArqRemessa = dir.path();
        boleto.DirArqRetorno = dir.path();
    }

    // The static_cast is unchecked, so it holds only while the bank chosen in SetUp is still
    // selected. The concrete type is needed to reach ASBACE.
    TTucaBancoBanestes &layout() const
    {
        return *static_cast<TTucaBancoBanestes *>(boleto.Banco()->BancoClass());
    }

    TTucaTitulo &numerado(const QString &documento, const QDate &vencimento, double valor,
                          const QString &nossoNumero)
    {
        TTucaTitulo &t = titulo(documento, vencimento, valor);
        t.setCarteira(QStringLiteral("11"));
        t.setNossoNumero(nossoNumero);
        return t;
    }

    // Interest, fine, discount and a message; protest in fifteen days, a rebate and a
    // guarantor; a write-off with instruction 6.
    void tresTitulos()
    {
        TTucaTitulo &a = numerado(QStringLiteral("000123"), QDate(2025, 3, 10), 150.00,
                                  QStringLiteral("4711"));
        a.setSeuNumero(QStringLiteral("123"));
        a.ValorMoraJuros = Currency::fromDouble(0.05);
        a.PercentualMulta() = 2;
        a.ValorDesconto = Currency::fromDouble(5);
        a.DataDesconto() = QDate(2025, 3, 8);
        a.Mensagem() = QStringList{QStringLiteral("Nao receber apos 30 dias")};
        TTucaSacado &s = a.Sacado();
        s.CNPJCPF = QStringLiteral("123.456.789-09");
        s.NomeSacado = QStringLiteral("Jose da Silva");
        s.Logradouro = QStringLiteral("Rua das Flores");
        s.Numero = QStringLiteral("10");
        s.Bairro = QStringLiteral("Centro");
        s.Cidade = QStringLiteral("Sao Paulo");
        s.UF = QStringLiteral("SP");
        s.CEP = QStringLiteral("01310-100");

        TTucaTitulo &b = numerado(QStringLiteral("000124"), QDate(2025, 3, 20), 1234.56,
                                  QStringLiteral("4712"));
        b.setSeuNumero(QStringLiteral("124"));
        b.Aceite = TTucaAceiteTitulo::atSim;
        b.setDataProtesto(QDate(2025, 4, 4));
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
        p.SacadoAvalista().CNPJCPF = QStringLiteral("123.456.789-09");

        TTucaTitulo &c = numerado(QStringLiteral("000125"), QDate(2025, 2, 21), 99.90,
                                  QStringLiteral("11"));
        c.OcorrenciaOriginal.Tipo = toRemessaBaixar;
        c.Instrucao1() = QStringLiteral("6");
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

    // Positions passed to at() count from 1, unlike the offsets given to mid(). The digits at 27
    // are the account and its check digit in one run: 2468013 and 5 become 00024680135.
    static QString header()
    {
        return RecordText(400)
            .at(1, QStringLiteral("02RETORNO01COBRANCA"))
            .at(27, QStringLiteral("00024680135"))
            .at(47, QStringLiteral("LOJA EXEMPLO LTDA"))
            .at(77, QStringLiteral("021BANESTES"))
            .at(95, QStringLiteral("060325"));
    }

    // The payee's CNPJ sits at position 4 of the detail, so a payee check needs this record as
    // well as the header. The ten digits at 63 are the nosso número 00004711 and its check 27.
    // Amounts are thirteen digits in cents. The two codes must be two characters wide, or the rest
    // of their string shifts.
    static QString detalhe(const QString &ocorrencia, const QString &motivos,
                           const QString &especie)
    {
        return RecordText(400)
            .at(1, QStringLiteral("102") + QStringLiteral("11222333000181"))
            .at(38, QStringLiteral("123"))
            .at(63, QStringLiteral("0000471127"))
            .at(83, QStringLiteral("03"))
            .at(108, QStringLiteral("1") + ocorrencia + QStringLiteral("060325000123    "))
            .at(147, QStringLiteral("100325") + QStringLiteral("0000000015000"))
            .at(174, especie + QStringLiteral("0000000000250"))
            .at(215, QString(39, '0') + QStringLiteral("0000000015100")
                         + QStringLiteral("0000000000100") + QString(13, '0'))
            .at(378, motivos);
    }
};

TEST_F(Banestes, TwoDigitNossoNumeroCheckAndTheAsbaceKey)
{
    TTucaTitulo &t = numerado(QStringLiteral("000300"), QDate(2025, 2, 21), 150.00,
                              QStringLiteral("4711"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("00004711"));
    // The expected 27 agrees with modulo 11 applied twice. Weights 5, 4, 3, 2 on 4711 sum to 53,
    // remainder 9, giving 2. With that 2 appended, weights 6 down to 2 sum to 70, remainder 4,
    // giving 7.
    EXPECT_EQ(boleto.Banco()->CalcularDigitoVerificador(t), QStringLiteral("27"));
    EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QStringLiteral("00004711-27"));
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(t), QStringLiteral("123/00002468013"));
    // The key is empty until a barcode is built, and MontarCodigoBarras leaves it behind for
    // ASBACE to return. The order of these statements is part of the test.
    EXPECT_EQ(layout().ASBACE(), QString());
    boleto.Banco()->MontarCodigoBarras(t);
    // Without the blanks this reads nosso número 00004711, account 00002468013, modality 4, bank
    // 021 and check digits 87. The 4 is used when the payee has no modality.
    EXPECT_EQ(layout().ASBACE(), QStringLiteral("0000 4711 0000 2468 0134 0218 7"));
    EXPECT_EQ(errorOf([&] { t.setNossoNumero(QStringLiteral("123456789")); }),
              QStringLiteral("Tamanho Máximo do Nosso Número é: 8"));
}

// The due date factor reaches 9999 on 21 February 2025 and starts again at 1000 the next day. It
// fills digits 6 to 9 of the barcode, followed by the amount in ten digits of cents.
TEST_F(Banestes, BarcodeAndTypeableLineAcrossTheFactorRestart)
{
    struct Case
    {
        const char *nossoNumero;
        QDate vencimento;
        double valor;
        const char *barras;
        const char *linha;
    };
    // The second key's first digit gives a remainder of 1 and is raised by one.
    const Case cases[] = {
        {"4711", QDate(2025, 2, 21), 150.00, "02198999900000150000000471100002468013402187",
         "02190.00049 71100.002469 80134.021874 8 99990000015000"},
        {"11", QDate(2025, 2, 22), 1.00, "02195100000000001000000001100002468013402148",
         "02190.00007 01100.002466 80134.021486 5 10000000000100"},
    };
    for (const Case &c : cases) {
        TTucaTitulo &t = numerado(QStringLiteral("1"), c.vencimento, c.valor,
                                  QString::fromLatin1(c.nossoNumero));
        const QString barras = boleto.Banco()->MontarCodigoBarras(t);
        EXPECT_EQ(barras, QLatin1String(c.barras)) << c.nossoNumero;
        // The line is the barcode rearranged: bank, currency digit and key in three fields with a
        // check digit each, then the general digit, factor and amount. In the first case the key's
        // opening 00004 ends up in 02190.00049, whose last 9 is the field's own digit.
        EXPECT_EQ(boleto.Banco()->MontarLinhaDigitavel(barras, t), QLatin1String(c.linha));
    }

    // The key holds exactly eleven digits of account and one of modality.
    TTucaTitulo &t =
        numerado(QStringLiteral("000300"), QDate(2025, 3, 10), 1, QStringLiteral("1"));
    // A modality of two digits makes 8 + 11 + 2 + 3 = 24 digits, one too many. The call fails
    // instead of cutting the value, and the message shows the key as built.
    boleto.Cedente()->Modalidade = QStringLiteral("12");
    EXPECT_EQ(errorOf([&] { boleto.Banco()->MontarCodigoBarras(t); }),
              QStringLiteral("A chave ASBACE do título 000300 deve ter 23 dígitos (nosso número "
                             "de 8, conta de 11, modalidade de 1 e o banco) e ficou "
                             "\"0000000100002468013" "12021\"."));
    boleto.Cedente()->Modalidade.clear();
    // Padded to eleven, this account would still give 23 characters, so a length check alone would
    // let it through. The hyphen has to be refused as a non-digit.
    boleto.Cedente()->setConta(QStringLiteral("2468-013"));
    EXPECT_TRUE(errorOf([&] { boleto.Banco()->MontarCodigoBarras(t); })
                    .startsWith(QStringLiteral("A chave ASBACE")));
}

TEST_F(Banestes, Cnab400RemittanceByteForByte)
{
    tresTitulos();
    boleto.NomeArqRemessa = QStringLiteral("remessa.rem");
    const QByteArray written = readFile(boleto.GerarRemessa(7));
    EXPECT_EQ(written, fixture(QStringLiteral("banestes-remessa-400.rem")));
    // Writing the same titles again must give the same bytes, so no total, counter or change to a
    // title may carry over into the next file.
    EXPECT_EQ(readFile(boleto.GerarRemessa(7)), written);
}

TEST_F(Banestes, Cnab400InstructionsAndDiscountDate)
{
    TTucaTitulo &t = numerado(QStringLiteral("000300"), QDate(2025, 3, 10), 10,
                              QStringLiteral("1"));
    // Each call starts from an empty list, so first() is the detail record for the title as it
    // stands now. The lambda hides the fixture's detalhe, which builds return records.
    const auto detalhe = [&] {
        QStringList lines;
        boleto.Banco()->GerarRegistroTransacao400(t, lines);
        return lines.first();
    };
    // Without a protest, positions 157 to 160 hold the instruction as 06 and then 00. A protest
    // date changes them to P, the one-digit instruction and the days: 10 to 25 March gives P615.
    t.Instrucao1() = QStringLiteral("6");
    EXPECT_EQ(detalhe().mid(156, 4), QStringLiteral("0600"));
    t.setDataProtesto(QDate(2025, 3, 25));
    EXPECT_EQ(detalhe().mid(156, 4), QStringLiteral("P615"));
    // 120 protest days are not 12.
    t.setDataProtesto(QDate(2025, 7, 8));
    EXPECT_TRUE(errorOf(detalhe).contains(QStringLiteral("Dias para protesto")));

    // The protest date is cleared first, since its 120 days would make each later call fail. The
    // discount year has two digits, and a date before 2000 is written as six zeros, like no date.
    t.setDataProtesto(QDate());
    t.DataDesconto() = QDate(2000, 1, 1);
    EXPECT_EQ(detalhe().mid(173, 6), QStringLiteral("010100"));
    t.DataDesconto() = QDate(1999, 12, 31);
    EXPECT_EQ(detalhe().mid(173, 6), QStringLiteral("000000"));

    // Free text longer than its field is shortened; the record keeps its length.
    t.Sacado().NomeSacado = QString(40, 'N') + QStringLiteral("XYZ");
    t.Sacado().Cidade = QStringLiteral("Cachoeiro de Itapemirim");
    EXPECT_EQ(detalhe().mid(234, 40), QString(40, 'N'));
    EXPECT_EQ(detalhe().mid(334, 15), QStringLiteral("CACHOEIRO DE IT"));
    EXPECT_EQ(detalhe().size(), 400);
}

TEST_F(Banestes, Cnab400ReturnGivesTitlesMotivesAndKinds)
{
    lerRetorno({header(), detalhe(QStringLiteral("03"), QStringLiteral("08      "),
                                  QStringLiteral("21")),
                detalhe(QStringLiteral("03"), QStringLiteral("99"), QStringLiteral("  ")),
                detalhe(QStringLiteral("06"), QStringLiteral("04"), QStringLiteral("07")),
                detalhe(QStringLiteral("28"), QStringLiteral("05"), QStringLiteral("01")),
                RecordText(400).at(1, QStringLiteral("9"))});

    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 4);
    const TTucaTitulo &recusado = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(recusado.OcorrenciaOriginal.Descricao(), QStringLiteral("03-Entrada Rejeitada"));
    // The eight positions are read as four pairs, and blank pairs come back as 00. The
    // descriptions leave those out, so the two lists can differ in length.
    EXPECT_EQ(recusado.MotivoRejeicaoComando(), (QStringList{"08", "00", "00", "00"}));
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("NOSSO NUMERO INVALIDO")});
    EXPECT_EQ(recusado.EspecieDoc, QStringLiteral("DM"));
    EXPECT_EQ(recusado.NossoNumero(), QStringLiteral("00004711"));
    EXPECT_EQ(recusado.Carteira(), QStringLiteral("01"));
    EXPECT_EQ(recusado.CodigoLiquidacao, QStringLiteral("03"));
    EXPECT_EQ(recusado.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(recusado.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(recusado.ValorDespesaCobranca, Currency::fromDouble(2.5));
    EXPECT_EQ(recusado.ValorRecebido, Currency::fromDouble(151));
    EXPECT_EQ(recusado.ValorMoraJuros, Currency::fromDouble(1));
    EXPECT_EQ(recusado.DataOcorrencia, QDate(2025, 3, 6));
    // The detail has no credit or write-off date of its own, so both equal the occurrence date.
    EXPECT_EQ(recusado.DataCredito, QDate(2025, 3, 6));
    EXPECT_EQ(recusado.DataBaixa, QDate(2025, 3, 6));

    const TTucaTitulo &outro = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(outro.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("99 - Outros Motivos")});
    EXPECT_EQ(outro.EspecieDoc, QStringLiteral("99"));
    const TTucaTitulo &pago = *boleto.ListadeBoletos()[2];
    EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("COMPENSAÇÃO ELETRONICA")});
    EXPECT_EQ(pago.EspecieDoc, QStringLiteral("DV"));
    // Tariff texts belong to the tariff occurrence, not to the debit of tariffs.
    const TTucaTitulo &tarifa = *boleto.ListadeBoletos()[3];
    EXPECT_EQ(tarifa.OcorrenciaOriginal.Descricao(),
              QStringLiteral("28-Débito de Tarifas/Custas"));
    EXPECT_EQ(tarifa.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("05 - Outros Motivos")});
}

// The steps run in order, and each one starts from the payee that the step before left behind.
TEST_F(Banestes, Cnab400ReturnChecksThePayeeThenTakesWhatTheFileNames)
{
    const QString linha = detalhe(QStringLiteral("02"), QString(), QStringLiteral("01"));
    const QString trailer = RecordText(400).at(1, QStringLiteral("9"));
    TTucaCedente &c = *boleto.Cedente();

    // A file of the payee's own gives it the name and account it names.
    lerRetorno({header(), linha, trailer});
    EXPECT_EQ(c.Nome, QStringLiteral("LOJA EXEMPLO LTDA"));
    EXPECT_EQ(c.Conta(), QStringLiteral("00024680135"));

    c.setConta(QStringLiteral("1357"));
    EXPECT_EQ(errorOf([&] { lerRetorno({header(), linha, trailer}); }),
              QStringLiteral("Agencia\\Conta do arquivo inválido"));
    // The account 1357 is still wrong too, so getting the CNPJ message shows that the CNPJ is
    // compared before the account.
    c.setCNPJCPF(QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(errorOf([&] { lerRetorno({header(), linha, trailer}); }),
              QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    EXPECT_EQ(errorOf([&] { lerRetorno({header()}); }),
              QStringLiteral("O arquivo de retorno tem 1 linhas e falta a linha 2."));

    // The same mismatched payee is now overwritten instead of compared. The bare digits of the
    // file's CNPJ come back with punctuation.
    boleto.LeCedenteRetorno = true;
    lerRetorno({header(), linha, trailer});
    EXPECT_EQ(c.Nome, QStringLiteral("LOJA EXEMPLO LTDA"));
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(c.Conta(), QStringLiteral("00024680135"));
    EXPECT_EQ(boleto.ListadeBoletos()[0]->OcorrenciaOriginal.Descricao(),
              QStringLiteral("02-Entrada Confirmada"));
}

// Lookups follow the LayoutRemessa set at the time of the call. Code 29 has a row only for c240;
// under c400 it falls back to toRetornoOutrasOcorrencias, and a type without a row gives an empty
// code and description.
TEST_F(Banestes, OccurrenceTableHasRowsOnlyForCnab240AndNoBorrowedText)
{
    TTucaBanco &b = *boleto.Banco();
    boleto.LayoutRemessa = TTucaLayoutRemessa::c400;
    EXPECT_EQ(b.CodOcorrenciaToTipo(9), toRetornoBaixado);
    EXPECT_EQ(b.CodOcorrenciaToTipo(29), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoOcorrenciasDoSacado), QString());
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoLiquidadoEmCartorio), QString());
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoLiquidadoEmCartorio), QString());
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoBaixado, 14), QStringLiteral("PROTESTADO"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoEntradaRejeitadaCarne, 68),
              QStringLiteral("DEBITO AUTOMATICO AGENDADO"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoTarifaOcorrencias, 2),
              QStringLiteral("TAFIFA DE MANUTENÇÃO DE TITULO VENCIDA"));
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    EXPECT_EQ(b.CodOcorrenciaToTipo(29), toRetornoOcorrenciasDoSacado);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoDesagendamentoDebitoAutomatico),
              QStringLiteral("35-Confirmação do Cancelamento do Débito Automático Agendado"));
}

} // namespace
