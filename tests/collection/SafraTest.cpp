/*
 * Checks collection handled by Banco Safra itself, whose barcodes and return files both carry 422.
 * Titles made by the helpers go out as barcodes, printed fields and 400-column remittances,
 * compared with fixed text or a stored file. Hand-built return records go the other way, and the
 * tests read the titles and payee they leave in the shared boleto object. State in that object
 * lasts for a whole test, so the order of steps matters. Positions given to at() count from 1,
 * those given to mid() and replace() from 0.
 */
#include "CollectionFixture.h"

namespace {

// The nosso número has eight digits plus a check digit in this bank's fields, while the title
// itself holds nine, and several tests turn on that difference.
class Safra : public CollectionTest
{
protected:
    void SetUp() override { useBank(TTucaTipoCobranca::cobBancoSafra); }

    // The title is added to the boleto's list, so repeated calls in one test pile up titles there,
    // and a later GerarRemessa takes them in.
    TTucaTitulo &tituloSafra(const QString &documento, const QDate &vencimento, double valor,
                             const QString &nossoNumero)
    {
        TTucaTitulo &t = titulo(documento, vencimento, valor);
        t.setCarteira(QStringLiteral("1"));
        t.setNossoNumero(nossoNumero);
        return t;
    }

    // The two titles take opposite branches: a person with a document, a fine and no discount,
    // then another kind of payer with no document set, an abatement, a discount, acceptance and a
    // guarantor. The stored remittance file is compared byte for byte, so changing any value here
    // that reaches the file means changing that file too.
    void doisTitulos()
    {
        TTucaTitulo &a = tituloSafra(QStringLiteral("000123"), QDate(2025, 3, 10), 10.00,
                                     QStringLiteral("1"));
        // The payer's own number differs from the document number 000123, so a remittance that
        // mixed up the two would not match.
        a.setSeuNumero(QStringLiteral("123"));
        a.Instrucao1() = QStringLiteral("16");
        a.PercentualMulta() = 2;
        a.DataMulta() = QDate(2024, 3, 10);
        a.ValorAbatimento = Currency::fromDouble(1); // the fine takes its place
        a.Sacado().Pessoa = TTucaPessoa::pFisica;
        a.Sacado().CNPJCPF = QStringLiteral("123.456.789-09");
        a.Sacado().NomeSacado = QStringLiteral("Jose da Silva");
        a.Sacado().Logradouro = QStringLiteral("Rua das Flores");
        a.Sacado().Numero = QStringLiteral("10");
        a.Sacado().Bairro = QStringLiteral("Centro");
        a.Sacado().Cidade = QStringLiteral("Sao Paulo");
        a.Sacado().UF = QStringLiteral("SP");
        a.Sacado().CEP = QStringLiteral("01310-100");

        TTucaTitulo &b = tituloSafra(QStringLiteral("000124"), QDate(2025, 3, 20), 5.50,
                                     QStringLiteral("12345678"));
        b.setSeuNumero(QStringLiteral("124"));
        b.Instrucao3() = QStringLiteral("5");
        b.ValorAbatimento = Currency::fromDouble(0.5);
        b.Aceite = TTucaAceiteTitulo::atSim;
        b.EspecieDoc = QStringLiteral("DS");
        b.DataDesconto() = QDate(2025, 3, 15);
        b.ValorDesconto = Currency::fromDouble(0.25);
        b.Sacado().Pessoa = TTucaPessoa::pOutras;
        b.Sacado().NomeSacado = QStringLiteral("Comércio Beta Ltda");
        b.Sacado().Logradouro = QStringLiteral("Av. Brasil");
        b.Sacado().Numero = QStringLiteral("500");
        b.Sacado().Bairro = QStringLiteral("Jardim");
        b.Sacado().Cidade = QStringLiteral("Campinas");
        b.Sacado().UF = QStringLiteral("SP");
        b.Sacado().CEP = QStringLiteral("13010-000");
        b.Sacado().setAvalista(QStringLiteral("Fiador Exemplo"));
    }

    static QString header()
    {
        // The company code fills 27-40, the bank number starts at 77, the date 060325 at 95 means
        // 6 March 2025, and 392-394 hold the file number 042. The last six digits, 395-400, are
        // 000001.
        return RecordText(400)
            .at(1, QStringLiteral("02RETORNO01COBRANCA"))
            .at(27, QStringLiteral("00000004567890"))
            .at(47, QStringLiteral("LOJA EXEMPLO LTDA"))
            .at(77, QStringLiteral("422BANCO SAFRA"))
            .at(95, QStringLiteral("060325"))
            .at(392, QStringLiteral("042000001"));
    }

    static QString detalhe(const QString &ocorrencia, const QString &motivo = QStringLiteral("   "))
    {
        // The first 31 columns are the record type 1, the payee's kind 01, a 14-digit document,
        // agency 1234 with digit 5, and account 00012345 with digit 6. Amounts are 13 digits in
        // cents, so 0000000001000 is 10.00. Every amount is different, so a reader that swapped
        // two fields would be caught.
        return RecordText(400)
            .at(1, QStringLiteral("101112223330001811234500012345") + QStringLiteral("6"))
            .at(63, QStringLiteral("00000001"))
            .at(105, motivo + QStringLiteral("1") + ocorrencia + QStringLiteral("060325"))
            .at(117, QStringLiteral("123"))
            .at(147, QStringLiteral("100325") + QStringLiteral("0000000001000"))
            .at(174, QStringLiteral("01") + QStringLiteral("0000000000250")
                         + QStringLiteral("0000000000030"))
            .at(215, QStringLiteral("0000000000010") + QStringLiteral("0000000000050")
                         + QStringLiteral("0000000000020") + QStringLiteral("0000000001100")
                         + QStringLiteral("0000000000040") + QStringLiteral("0000000000060"))
            .at(296, QStringLiteral("070325"));
    }
};

// The check digit agrees with modulus 11, weights 2 to 9 from the right. For 12345678 the sum is
// 156, remainder 2, and 11 - 2 gives 9. For 45 it is 22, remainder 0, and for 37 it is 23,
// remainder 1; these are the two special results. The barcode's last 25 digits are 7, agency
// 12345, account 000123456, the nosso número with its check digit, and 2.
TEST_F(Safra, CheckDigitBarcodeAndPrintedFields)
{
    struct Case
    {
        const char *nossoNumero;
        QDate vencimento;
        double valor;
        const char *campo;
        const char *barras;
        const char *linha;
    };
    const Case cases[] = {
        {"1", QDate(2025, 2, 21), 150, "00000001-9", "42298999900000150007123450001234560000000192",
         "42297.12346 50001.234561 00000.001925 8 99990000015000"},
        {"1", QDate(2025, 2, 22), 150, "00000001-9", "42293100000000150007123450001234560000000192",
         "42297.12346 50001.234561 00000.001925 3 10000000015000"},
        {"12345678", QDate(2025, 12, 1), 5.50, "12345678-9",
         "42299128200000005507123450001234561234567892",
         "42297.12346 50001.234561 12345.678929 9 12820000000550"},
        // Remainder 0 gives 1, remainder 1 gives 0.
        {"45", QDate(2025, 3, 10), 10, "00000045-1", nullptr, nullptr},
        {"37", QDate(2025, 3, 10), 10, "00000037-0", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        TTucaTitulo &t = tituloSafra(QStringLiteral("1"), c.vencimento, c.valor,
                                     QString::fromLatin1(c.nossoNumero));
        EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QLatin1String(c.campo));
        // The two remainder cases give no barcode; they are there for the check digit only.
        if (!c.barras)
            continue;
        const QString barras = boleto.Banco()->MontarCodigoBarras(t);
        EXPECT_EQ(barras, QLatin1String(c.barras));
        EXPECT_EQ(boleto.Banco()->MontarLinhaDigitavel(barras, t), QLatin1String(c.linha));
    }
    // Agency and account each carry their own digit: 1234 and 5, then 00012345 and 6.
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(*boleto.ListadeBoletos()[0]),
              QStringLiteral("12345/000123456"));
}

TEST_F(Safra, ANineDigitNossoNumeroIsNeverSentWithoutItsFirstDigit)
{
    TTucaTitulo &t = tituloSafra(QStringLiteral("000300"), QDate(2025, 3, 10), 10,
                                 QStringLiteral("123456789"));
    // The title accepts nine digits; the refusal comes from the bank, on each of the three ways
    // out tested below. Cutting the number to eight would make it point to another title.
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("123456789"));
    const QString erro = QStringLiteral("O nosso número 123456789 do título 000300 não cabe no "
                                        "Banco Safra, que aceita 8 dígitos mais o dígito "
                                        "verificador.");
    EXPECT_EQ(errorOf([&] { boleto.Banco()->MontarCodigoBarras(t); }), erro);
    EXPECT_EQ(errorOf([&] { boleto.Banco()->MontarCampoNossoNumero(t); }), erro);
    EXPECT_EQ(errorOf([&] { boleto.GerarRemessa(1); }), erro);

    t.setNossoNumero(QStringLiteral("0"));
    QStringList lines;
    // The header goes in first, so the detail is lines[1].
    boleto.Banco()->GerarRegistroHeader400(1, lines);
    boleto.Banco()->GerarRegistroTransacao400(t, lines);
    // A zero number is sent as nine zeros. The usual rule would have ended it in 1, since a sum of
    // 0 leaves remainder 0.
    EXPECT_EQ(lines[1].mid(62, 9), QStringLiteral("000000000"));
}

TEST_F(Safra, TwoTitlesGiveTheRemittanceWithCountAndTotalEveryTime)
{
    doisTitulos();
    // A fixed name lets the second run's file be read back from the same path.
    boleto.NomeArqRemessa = QStringLiteral("safra.rem");
    const QString path = boleto.GerarRemessa(7);
    const QByteArray written = readFile(path);
    EXPECT_EQ(written, fixture(QStringLiteral("safra-remessa-400.rem")));
    for (const QString &r : records(written))
        EXPECT_EQ(r.size(), 400);
    // Count and total belong to each file: the second one does not add to the first.
    boleto.GerarRemessa(7);
    // The titles are unchanged and the file number is again 7, so a count or total left over from
    // the first run would be the difference seen here.
    EXPECT_EQ(readFile(path), written);

    // Another component writes its own files without touching these counts.
    TTucaBoleto outro;
    outro.Banco()->setTipoCobranca(TTucaTipoCobranca::cobBancoSafra);
    QStringList lines;
    outro.Banco()->GerarRegistroHeader400(1, lines);
    outro.Banco()->GerarRegistroTrailler400(lines);
    // With no titles, the 8-digit count and 15-digit total are all zeros. Counts shared between
    // components would show the two titles written above.
    EXPECT_EQ(lines[1].mid(368, 23), QString(23, '0'));
}

TEST_F(Safra, ReturnReadsTitlesOccurrencesAndRejections)
{
    // One payment, two rejections and one unknown code are read in a single pass, and the titles
    // come out in the order of the records. Here the trailer needs no more than its record type 9.
    lerRetorno({header(), detalhe(QStringLiteral("06")),
                detalhe(QStringLiteral("03"), QStringLiteral("011")),
                detalhe(QStringLiteral("03"), QStringLiteral("000")),
                detalhe(QStringLiteral("58")), RecordText(400).at(1, QStringLiteral("9"))});
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    EXPECT_EQ(boleto.NumeroArquivo, 42);
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 4);

    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("06-LIQUIDAÇÃO NORMAL"));
    // The eight digits at 63-70 come back as nine, padded with a zero on the left.
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("000000001"));
    EXPECT_EQ(pago.Carteira(), QStringLiteral("1"));
    // The number's field is wider than its text, so the value is trimmed before it is compared.
    EXPECT_EQ(pago.SeuNumero().trimmed(), QStringLiteral("123"));
    EXPECT_EQ(pago.EspecieDoc, QStringLiteral("01"));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 3, 6));
    EXPECT_EQ(pago.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(10));
    EXPECT_EQ(pago.ValorDespesaCobranca, Currency::fromDouble(2.5));
    EXPECT_EQ(pago.ValorOutrasDespesas, Currency::fromDouble(0.3));
    EXPECT_EQ(pago.ValorIOF, Currency::fromDouble(0.1));
    EXPECT_EQ(pago.ValorAbatimento, Currency::fromDouble(0.5));
    EXPECT_EQ(pago.ValorDesconto, Currency::fromDouble(0.2));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(11));
    EXPECT_EQ(pago.ValorMoraJuros, Currency::fromDouble(0.4));
    EXPECT_EQ(pago.ValorOutrosCreditos, Currency::fromDouble(0.6));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 7));
    // The motive columns of this record are three blanks, which count as no motive.
    EXPECT_TRUE(pago.MotivoRejeicaoComando().isEmpty());

    const TTucaTitulo &rejeitado = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(rejeitado.OcorrenciaOriginal.Descricao(), QStringLiteral("03-ENTRADA REJEITADA"));
    EXPECT_EQ(rejeitado.MotivoRejeicaoComando(), QStringList{QStringLiteral("011")});
    EXPECT_EQ(rejeitado.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("011-NOSSO NÚMERO FORA DA FAIXA")});
    // On a rejection "000" is kept as a motive without a text of its own, unlike the blanks of the
    // paid title.
    EXPECT_EQ(boleto.ListadeBoletos()[2]->DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("000 - Outros Motivos")});
    EXPECT_EQ(boleto.ListadeBoletos()[3]->OcorrenciaOriginal.Descricao(),
              QStringLiteral("58-Ocorrência desconhecida"));
    // Without LeCedenteRetorno only the payee's kind is the file's ("01" at 2-3: a person).
    EXPECT_EQ(boleto.Cedente()->TipoInscricao, TTucaPessoa::pFisica);
    EXPECT_EQ(boleto.Cedente()->Nome, QStringLiteral("Loja Exemplo Ltda"));
}

TEST_F(Safra, ReturnChecksThePayeeOrTakesItFromTheFile)
{
    const QString trailer = RecordText(400).at(1, QStringLiteral("9"));
    TTucaCedente &c = *boleto.Cedente();
    c.CodigoCedente = QStringLiteral("999");
    EXPECT_EQ(errorOf([&] { lerRetorno({header(), detalhe(QStringLiteral("02")), trailer}); }),
              QStringLiteral("Código da Empresa do arquivo inválido"));
    // The code 999 is still wrong here, yet the agency message is the one that comes: agency and
    // account are compared before the company code.
    c.setAgencia(QStringLiteral("4321"));
    EXPECT_EQ(errorOf([&] { lerRetorno({header(), detalhe(QStringLiteral("02")), trailer}); }),
              QStringLiteral("Agencia: 1234 \\ Conta: 00012345 do arquivo não correspondem aos "
                             "dados do Cedente!"));

    // The wrong code and agency are left in place on purpose: with this flag they are replaced
    // from the file instead of refused.
    boleto.LeCedenteRetorno = true;
    lerRetorno({header(), detalhe(QStringLiteral("02")), trailer});
    EXPECT_EQ(c.CodigoCedente, QStringLiteral("00000004567890"));
    EXPECT_EQ(c.Agencia(), QStringLiteral("1234"));
    EXPECT_EQ(c.Nome, QStringLiteral("LOJA EXEMPLO LTDA"));
    EXPECT_EQ(c.TipoInscricao, TTucaPessoa::pFisica);
    // The file's document is not a valid CPF: the old one stays.
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("11.222.333/0001-81"));

    boleto.NomeArqRetorno = QStringLiteral("x.ret");
    QString outro = header();
    // Index 76 is column 77, so 422 becomes 237 and the file belongs to another bank.
    outro.replace(76, 3, QStringLiteral("237"));
    EXPECT_EQ(errorOf([&] { boleto.Banco()->LerRetorno400({outro, trailer}); }),
              QStringLiteral("x.retnão é um arquivo de retorno do Banco Safra"));
}

TEST_F(Safra, OccurrenceAndInstructionTables)
{
    TTucaBanco &b = *boleto.Banco();
    using enum TTucaTipoOcorrencia;
    EXPECT_EQ(b.CodOcorrenciaToTipo(77), toRetornoRecebimentoInstrucaoAlterarJuros);
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoEqualizacaoVendor), QStringLiteral("60"));
    // A type with no code in this bank gives an empty string, so callers must be ready for one.
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoBaixaSimples), QString());
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(16), toRemessaCobrarJurosMora);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(3), toRemessaRegistrar);
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 29),
              QStringLiteral("029 - NOSSO NÚMERO COM DÍGITO DE CONTROLE ERRADO"));
    EXPECT_TRUE(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 100)
                    .startsWith(QStringLiteral("115 - ")));
    // Motive texts depend on the occurrence as well as the number: a paid title gets none.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 1), QString());

    TTucaTitulo &t = tituloSafra(QStringLiteral("1"), QDate(2025, 3, 10), 10, QStringLiteral("1"));
    t.OcorrenciaOriginal.Tipo = toRemessaNaoProtestar;
    // One dummy entry takes the header's place, so the detail lands at index 1. Its columns
    // 109-110 hold the code sent for the instruction not to protest.
    QStringList lines{QStringLiteral("header")};
    b.GerarRegistroTransacao400(t, lines);
    EXPECT_EQ(lines[1].mid(108, 2), QStringLiteral("10"));
}

} // namespace
