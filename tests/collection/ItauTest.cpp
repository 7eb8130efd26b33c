/*
 * Checks how the collection component handles the bank Itaú: check digits, barcodes, the
 * remittance files it writes and the return files it reads, in both the 400- and 240-column
 * layouts. Each test fills in titles through the shared fixture, then either calls the bank object
 * directly, or writes a file and slices its records, or feeds hand-built records in and inspects
 * the resulting titles. Slices made with mid() count from 0, while bank layouts and
 * RecordText::at() count from 1, so mid(62, 8) reads positions 63 to 70. Expected values depend on
 * the payee the fixture sets up: agency 1234, account 12345, digit 6.
 */
#include "CollectionFixture.h"

namespace {

class Itau : public CollectionTest
{
protected:
    // GoogleTest builds a fresh fixture and runs this before each TEST_F, so the bank is already
    // chosen when a test starts and titles added by one test don't reach the next.
    void SetUp() override { useBank(TTucaTipoCobranca::cobItau); }

    // Adds a title due on 10 March 2025 for 150.00 and returns a reference to it, so a test can
    // change it after it has joined the list. Many expected strings rest on these values: 100325
    // or 10032025 for the date, 15000 for the amount in cents, and 01310100 for the postcode
    // without its hyphen.
    TTucaTitulo &titulo109(const QString &documento, const QString &nossoNumero)
    {
        TTucaTitulo &t = titulo(documento, QDate(2025, 3, 10), 150.00);
        t.setCarteira(QStringLiteral("109"));
        t.setNossoNumero(nossoNumero);
        t.Sacado().Pessoa = TTucaPessoa::pFisica;
        t.Sacado().CNPJCPF = QStringLiteral("12345678909");
        t.Sacado().NomeSacado = QStringLiteral("Jose da Silva");
        t.Sacado().CEP = QStringLiteral("01310-100");
        return t;
    }

    // Writes the titles now in the list and returns the file split into records. The list is not
    // emptied, so a test can change a title and call this again to compare the two files. A
    // refused title surfaces as an error from GerarRemessa, which tests catch with errorOf.
    QStringList escrever(TTucaLayoutRemessa layout)
    {
        boleto.LayoutRemessa = layout;
        boleto.NomeArqRemessa = QStringLiteral("itau.rem");
        return records(readFile(boleto.GerarRemessa(1)));
    }
};

TEST_F(Itau, NossoNumeroDigitUsesAgencyAndAccountExceptForSomeCarteiras)
{
    struct Case
    {
        const char *agencia;
        const char *conta;
        const char *carteira;
        const char *nn;
        const char *dv;
    };
    // The digit is modulo 10: weights 2 and 1 alternate from the right, the digits of each product
    // are added, and the sum is taken up to the next ten. Row one, 0057 24680 109 00000123, adds
    // up to 54 and gives 6. Row three leaves out agency and account: 112 00000123 adds up to 17
    // and gives 3.
    const Case cases[] = {
        {"0057", "24680", "109", "123", "6"},
        {"0057", "12345", "110", "12345678", "8"},
        {"0057", "24680", "112", "123", "3"}, // carteira 112: carteira and number only
        {"0057", "24680", "146", "123", "1"}, // 146 too, as the bank lists it
        {"0057", "24680", "145", "123", "3"}, // and 145, which older lists had
    };
    for (const Case &c : cases) {
        boleto.Cedente()->setAgencia(QString::fromLatin1(c.agencia));
        boleto.Cedente()->setConta(QString::fromLatin1(c.conta));
        TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 1);
        t.setCarteira(QString::fromLatin1(c.carteira));
        t.setNossoNumero(QString::fromLatin1(c.nn));
        EXPECT_EQ(boleto.Banco()->CalcularDigitoVerificador(t), QLatin1String(c.dv)) << c.carteira;
    }
    // Title 0 comes from the first row, but the payee still holds the agency and account of the
    // last row. Both rows use 0057 and 24680, so the digit is 6 again; a new last row with another
    // account would break this check.
    const TTucaTitulo &t = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QStringLiteral("109/00000123-6"));
    // The final 6 is the account's own digit, which the loop never changes. It isn't worked out
    // from the new account: modulo 10 over 0057 24680 would give 3.
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(t), QStringLiteral("0057/24680-6"));
}

TEST_F(Itau, BarcodeAndTypeableLineCheckOut)
{
    TTucaTitulo &t = titulo109(QStringLiteral("1"), QStringLiteral("123"));
    const QString barras = boleto.Banco()->MontarCodigoBarras(t);
    // Reads as bank 341, currency 9, check digit 3, due-date factor 1016, amount 0000015000, then
    // the 25-digit free field: 109, 00000123, its digit 2, agency 1234, account 12345, digit 6 and
    // 000. The factor restarted at 1000 on 22 February 2025, and 10 March is 16 days later.
    EXPECT_EQ(barras, QStringLiteral("34193101600000150001090000012321234123456000"));
    // The free field is cut into 5, 10 and 10 digits, each block closed by its own check digit:
    // 10900 after 3419 gives 8, 0001232123 gives 8 and 4123456000 gives 5. The barcode's check
    // digit 3, the factor and the amount follow.
    EXPECT_EQ(boleto.Banco()->MontarLinhaDigitavel(barras, t),
              QStringLiteral("34191.09008 00012.321238 41234.560005 3 10160000015000"));
    EXPECT_EQ(boleto.Banco()->LocalPagamento(),
              QStringLiteral("Pagar preferencialmente nas agencias do Banco Itau"));
}

// Carteiras whose slips carry the document number and the client code: carteira, nosso
// número, document number (7), client code (5), the modulo-10 digit of those 23 digits, "0".
TEST_F(Itau, SeuNumeroCarteirasBuildTheirOwnFreeField)
{
    boleto.Cedente()->CodigoCedente = QStringLiteral("12345");
    TTucaTitulo &t = titulo109(QStringLiteral("000123"), QStringLiteral("123"));
    t.setCarteira(QStringLiteral("198"));
    const QString barras = boleto.Banco()->MontarCodigoBarras(t);
    // The free field is 198, 00000123, 0000123, 12345, then 9 and 0. The 23 digits add up to 51
    // under modulo 10, hence the 9. The document number 000123 is padded to seven digits.
    EXPECT_EQ(barras, QStringLiteral("34198101600000150001980000012300001231234590"));
    for (const char *carteira : {"106", "107", "122", "142", "143", "195", "196", "198"}) {
        t.setCarteira(QString::fromLatin1(carteira));
        const QString b = boleto.Banco()->MontarCodigoBarras(t);
        // The free field starts at offset 19, after bank, currency, check digit, factor and amount
        // (3 + 1 + 1 + 4 + 10). The modulo-10 digit at offset 42 changes with the carteira, so it
        // is left out of this comparison.
        EXPECT_EQ(b.mid(19, 23), QLatin1String(carteira) + "00000123" "0000123" "12345")
            << carteira;
        EXPECT_TRUE(b.endsWith('0')) << carteira;
    }
    // Any other carteira keeps the agency and account in its free field.
    t.setCarteira(QStringLiteral("109"));
    // Offset 31 is the start of the free field plus carteira, number and digit: 19 + 3 + 8 + 1.
    EXPECT_EQ(boleto.Banco()->MontarCodigoBarras(t).mid(31, 10), QStringLiteral("1234123456"));

    t.setCarteira(QStringLiteral("198"));
    // A missing client code must stop the barcode, since blanks or zeros there would still print
    // as a plausible slip. The code is put back before the document number is cleared, so each
    // error has a single cause.
    boleto.Cedente()->CodigoCedente.clear();
    EXPECT_EQ(errorOf([&] { boleto.Banco()->MontarCodigoBarras(t); }),
              QStringLiteral("O código de barras da carteira 198 do Itaú leva o código do cliente "
                             "do beneficiário: informe-o no cadastro do beneficiário."));
    boleto.Cedente()->CodigoCedente = QStringLiteral("12345");
    t.setNumeroDocumento(QString());
    EXPECT_EQ(errorOf([&] { boleto.Banco()->MontarCodigoBarras(t); }),
              QStringLiteral("O código de barras da carteira 198 do Itaú leva o número do "
                             "documento: informe-o no título de nosso número 00000123."));
    t.setNumeroDocumento(QStringLiteral("12345678")); // more than seven digits is refused
    EXPECT_TRUE(errorOf([&] { boleto.Banco()->MontarCodigoBarras(t); })
                    .startsWith(QStringLiteral("O campo \"Número do documento\"")));
}

TEST_F(Itau, Cnab400WritesFineAndGuarantorRecordsInSequence)
{
    TTucaTitulo &t = titulo109(QStringLiteral("000123"), QStringLiteral("123"));
    t.PercentualMulta() = 2;
    t.Sacado().SacadoAvalista().Email = QStringLiteral("avalista@exemplo.com.br");
    t.setDataProtesto(QDate(2025, 3, 20));
    t.EspecieDoc = QStringLiteral("dm"); // kinds compare exactly: lower case is no kind
    const QStringList lines = escrever(TTucaLayoutRemessa::c400);
    // Header, title record 1, fine record 2, guarantor record 5 and trailer 9. The fine percentage
    // brings in record 2, and the guarantor's e-mail is enough for record 5, with no guarantor
    // name or tax number set.
    ASSERT_EQ(lines.size(), 5);
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), 400);
        // Positions 395 to 400 number the records of the whole file, so the optional records 2 and
        // 5 must advance the same counter as the title record.
        EXPECT_EQ(lines[i].right(6), QString::number(i + 1).rightJustified(6, '0'));
    }
    EXPECT_EQ(lines[0].left(79), QStringLiteral("01REMESSA01COBRANCA       123400123456        "
                                                 "LOJA EXEMPLO LTDA             341"));
    const QString &r1 = lines[1];
    EXPECT_EQ(r1.left(37), QStringLiteral("10211222333000181123400123456    0000"));
    EXPECT_EQ(r1.mid(62, 8), QStringLiteral("00000123"));
    EXPECT_EQ(r1.mid(83, 3), QStringLiteral("109"));
    EXPECT_EQ(r1.mid(107, 3), QStringLiteral("I01"));
    // Due date 100325 followed by the amount in 13 digits of cents, 0000000015000.
    EXPECT_EQ(r1.mid(120, 19), QStringLiteral("1003250000000015000"));
    // The unmatched kind "dm" is written as 00 rather than stopping the file; the N after it
    // belongs to the next field.
    EXPECT_EQ(r1.mid(147, 3), QStringLiteral("00N"));
    EXPECT_EQ(r1.mid(326, 8), QStringLiteral("01310100"));
    // Protest days are worked out from the dates: 20 March less the due date, 10 March, gives 10.
    EXPECT_EQ(r1.mid(391, 2), QStringLiteral("10"));
    // Record type 2, fine code 2 for a percentage, eight zeros because no fine date was set, and
    // 2.00% as 0000000000200.
    EXPECT_EQ(lines[2].left(23), QStringLiteral("22000000000000000000200"));
    EXPECT_EQ(lines[3].left(24), QStringLiteral("5AVALISTA@EXEMPLO.COM.BR"));
    EXPECT_EQ(lines[4].left(1), QStringLiteral("9"));
}

TEST_F(Itau, DirectMailCarteiraWritesRecords61And62WithFiveMessageLines)
{
    TTucaTitulo &t = titulo109(QStringLiteral("000123"), QStringLiteral("123"));
    t.setCarteira(QStringLiteral("102"));
    t.EspecieDoc = QStringLiteral("DV");
    t.LocalPagamento = QStringLiteral("Pagável em qualquer banco");
    QStringList mensagens;
    for (int i = 1; i <= 7; ++i)
        mensagens << QStringLiteral("Mensagem %1").arg(i);
    t.Mensagem() = mensagens;
    QStringList lines = escrever(TTucaLayoutRemessa::c400);
    // For carteira 102 the title is written as record 61 in place of record 1, and its messages go
    // to record 62, between the header and the trailer.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1].left(17), QStringLiteral("6112340012345610" "2"));
    EXPECT_EQ(lines[1].mid(17, 9),
              QStringLiteral("00000123") + boleto.Banco()->CalcularDigitoVerificador(t));
    EXPECT_EQ(lines[1].mid(60, 2), QStringLiteral("99"));
    EXPECT_EQ(lines[1].mid(236, 25), QStringLiteral("PAGAVEL EM QUALQUER BANCO"));
    // Record 62 holds five message fields of 69 characters after its two-digit type, so the fifth
    // starts at 2 + 4 * 69 = 278. Messages 6 and 7 are dropped without an error, and the space up
    // to the sequence number at offset 394 stays blank.
    EXPECT_EQ(lines[2].mid(278, 69).trimmed(), QStringLiteral("MENSAGEM 5"));
    EXPECT_EQ(lines[2].mid(347, 47).trimmed(), QString());
    EXPECT_EQ(lines[2].right(6), QStringLiteral("000003"));

    // Without messages record 62 is left out altogether, and the file shrinks to header, record 61
    // and trailer.
    t.Mensagem().clear();
    lines = escrever(TTucaLayoutRemessa::c400);
    EXPECT_EQ(lines.size(), 3);
}

TEST_F(Itau, ProtestDaysThatDoNotFitAreRefused)
{
    TTucaTitulo &t = titulo109(QStringLiteral("000123"), QStringLiteral("123"));
    // The field has two positions, so 120 must raise an error: cut to 12 or 20 it would be a valid
    // but wrong instruction to the bank.
    t.setDiasDeProtesto(120);
    EXPECT_TRUE(
        errorOf([&] { escrever(TTucaLayoutRemessa::c400); })
            .startsWith(QStringLiteral("O campo \"Dias para protesto\" (posições 392 a 393) "
                                       "do título 000123 aceita 2 caracteres")));
}

TEST_F(Itau, Cnab240CountsTheSegmentsActuallyWrittenAndStartsEachFileAfresh)
{
    for (int i = 1; i <= 3; ++i)
        titulo109(QStringLiteral("00012%1").arg(i), QString::number(i));
    QStringList lines = escrever(TTucaLayoutRemessa::c240);
    // Two headers (file and lot), segments P, Q and R for each of the three titles, and two
    // trailers (lot and file).
    ASSERT_EQ(lines.size(), 2 + 9 + 2);
    for (const QString &r : lines)
        EXPECT_EQ(r.size(), 240);
    // Segment numbers run on through the lot and don't restart per title: the second title's P is
    // 00004.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(lines[2 + i].mid(8, 6),
                  QString::number(i + 1).rightJustified(5, '0') + "PQR"[i % 3]);
    // The lot trailer counts 11 records, its own header and trailer included, then 9 segments
    // rather than 3 titles, then the total of 3 * 150.00 as 45000 cents.
    EXPECT_EQ(lines[11].mid(17, 29),
              QStringLiteral("000011000009") + QStringLiteral("00000000000045000"));
    EXPECT_EQ(lines[12].mid(23, 6), QStringLiteral("000013"));

    // One registration and two write-offs count seven segments, not nine or six.
    boleto.ListadeBoletos().Objects(2)->OcorrenciaOriginal.Tipo =
        TTucaTipoOcorrencia::toRemessaBaixar;
    boleto.ListadeBoletos().Objects(1)->OcorrenciaOriginal.Tipo =
        TTucaTipoOcorrencia::toRemessaBaixar;
    const QStringList again = escrever(TTucaLayoutRemessa::c240);
    ASSERT_EQ(again.size(), 2 + 7 + 2);
    // Numbering starts at 00001 again although the same object has just written a file; counters
    // carried over would give 00010 here and wrong totals in both trailers.
    EXPECT_EQ(again[2].mid(8, 6), QStringLiteral("00001P"));
    EXPECT_EQ(again[9].mid(17, 12), QStringLiteral("000009000007"));
    EXPECT_EQ(again[10].mid(23, 6), QStringLiteral("000011"));
}

TEST_F(Itau, Cnab240SegmentFields)
{
    TTucaTitulo &t = titulo109(QStringLiteral("000123"), QStringLiteral("123"));
    t.EspecieDoc = QStringLiteral("cps");
    t.setDiasDeProtesto(5);
    t.CodigoNegativacao = TTucaCodigoNegativacao::cnProtestarCorrido;
    t.PercentualMulta() = 2;
    t.DataMulta() = QDate(2025, 3, 11);
    t.Sacado().SacadoAvalista().CNPJCPF = QStringLiteral("11.444.777/0001-61");
    t.Sacado().SacadoAvalista().Pessoa = TTucaPessoa::pJuridica;
    const QStringList lines = escrever(TTucaLayoutRemessa::c240);
    ASSERT_EQ(lines.size(), 7);
    // Creation date and time, 05/03/2025 14:30:15. Nothing in this test sets them, so the match
    // relies on the fixture keeping them fixed.
    EXPECT_EQ(lines[0].mid(143, 14), QStringLiteral("05032025143015"));
    const QString &p = lines[2];
    // Movement 01, agency 01234, account 000000012345 and its digit 6, each set off by a blank,
    // then carteira 109, number 00000123 and digit 2, the same digit as in the barcode.
    EXPECT_EQ(p.mid(15, 34), QStringLiteral("0101234 000000012345 6109000001232"));
    // In this layout the lower-case kind "cps" is matched and gives 17.
    EXPECT_EQ(p.mid(106, 3), QStringLiteral("17N"));
    // Protest code 1, for cnProtestarCorrido, then the five days as 05, then zeros.
    EXPECT_EQ(p.mid(220, 6), QStringLiteral("105000"));
    EXPECT_EQ(lines[3].mid(128, 8), QStringLiteral("01310100"));
    // Person type 2 for a company, then the guarantor's number stripped of punctuation and padded
    // to 15 digits.
    EXPECT_EQ(lines[3].mid(153, 16), QStringLiteral("2011444777000161"));
    // The same 2% fine as in the 400-column record, but with its date filled in and the value in
    // 15 digits: 2, 11032025, 000000000000200.
    EXPECT_EQ(lines[4].mid(65, 24), QStringLiteral("211032025000000000000200"));

    t.EspecieDoc = QStringLiteral("XYZ");
    // Setting the date replaces the five days given earlier, and a protest on the due date counts
    // as 0 days. The unknown kind XYZ falls back to 99 here, where the 400-column layout writes
    // 00.
    t.setDataProtesto(QDate(2025, 3, 10)); // on the due date: no protest days
    const QStringList other = escrever(TTucaLayoutRemessa::c240);
    EXPECT_EQ(other[2].mid(106, 2), QStringLiteral("99"));
    EXPECT_EQ(other[2].mid(221, 2), QStringLiteral("00"));
}

TEST_F(Itau, Cnab400ReturnGivesTitlesOccurrencesAndMotives)
{
    const QString header = RecordText(400)
                               .at(1, QStringLiteral("02RETORNO01COBRANCA"))
                               .at(27, QStringLiteral("1234001234" "5" "6"))
                               .at(47, QStringLiteral("LOJA EXEMPLO LTDA"))
                               .at(77, QStringLiteral("341BANCO ITAU SA"))
                               .at(95, QStringLiteral("060325"))
                               .at(109, QStringLiteral("00042070325"));
    // Builds a title record that differs only in occurrence code and number. The occurrence date
    // 060325 follows the code directly, the amount received is 15100 cents, or 151.00, and kind 01
    // is read back as DM.
    const auto detalhe = [](const QString &ocorrencia, const QString &nn) {
        return RecordText(400)
            .at(1, QStringLiteral("10211222333000181"))
            .at(38, QStringLiteral("SEU123"))
            .at(63, nn)
            .at(83, QStringLiteral("109"))
            .at(109, ocorrencia + QStringLiteral("060325000123"))
            .at(147, QStringLiteral("1003250000000015000"))
            .at(174, QStringLiteral("01"))
            .at(254, QStringLiteral("0000000015100"))
            .at(296, QStringLiteral("070325"))
            .at(393, QStringLiteral("AA"));
    };
    QString recusado = detalhe(QStringLiteral("03"), QStringLiteral("00000124"));
    // replace() counts from 0, so the motives start at position 378. They are read as pairs, 00 03
    // 00 05, and the 00 pairs are skipped, leaving 03 and 05.
    recusado.replace(377, 8, QStringLiteral("00030005"));
    QString alegacao = detalhe(QStringLiteral("25"), QStringLiteral("00000125"));
    // For occurrence 25 the motive is a single four-digit code at position 302, not a row of
    // pairs, so the reader must choose the place and width by occurrence.
    alegacao.replace(301, 4, QStringLiteral("1313"));
    lerRetorno({header, detalhe(QStringLiteral("06"), QStringLiteral("00000123")), recusado,
                alegacao, detalhe(QStringLiteral("58"), QStringLiteral("00000126")),
                RecordText(400).at(1, QStringLiteral("9"))});

    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataCreditoLanc, QDate(2025, 3, 7));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 4);
    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação Normal"));
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("00000123"));
    EXPECT_EQ(pago.Carteira(), QStringLiteral("109"));
    EXPECT_EQ(pago.EspecieDoc, QStringLiteral("DM"));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(151));
    EXPECT_EQ(pago.DataBaixa, QDate(2025, 3, 6));
    EXPECT_EQ(pago.CodigoLiquidacao, QStringLiteral("AA"));
    EXPECT_TRUE(pago.MotivoRejeicaoComando().isEmpty());

    const TTucaTitulo &rejeitado = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(rejeitado.OcorrenciaOriginal.Descricao(), QStringLiteral("03-Entrada Rejeitada"));
    EXPECT_EQ(rejeitado.MotivoRejeicaoComando(), (QStringList{"03", "05"}));
    EXPECT_EQ(rejeitado.DescricaoMotivoRejeicaoComando(),
              (QStringList{"AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP "
                           "INVÁLIDO",
                           "DATA VENCIMENTO -PRAZO DA OPERAÇÃO MENOR QUE PRAZO MÍNIMO OU MAIOR "
                           "QUE O MÁXIMO"}));

    const TTucaTitulo &alegou = *boleto.ListadeBoletos()[2];
    EXPECT_EQ(alegou.OcorrenciaOriginal.Descricao(), QStringLiteral("25-Alegações do Pagador"));
    EXPECT_EQ(alegou.MotivoRejeicaoComando(), QStringList{QStringLiteral("1313")});
    EXPECT_EQ(alegou.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA")});

    const TTucaTitulo &desconhecido = *boleto.ListadeBoletos()[3];
    EXPECT_EQ(desconhecido.OcorrenciaOriginal.Tipo,
              TTucaTipoOcorrencia::toRetornoOutrasOcorrencias);
    // An unknown occurrence still yields a title, and its description keeps the code 58 from the
    // file, so the user can look it up at the bank.
    EXPECT_EQ(desconhecido.OcorrenciaOriginal.Descricao(),
              QStringLiteral("58-Ocorrência desconhecida"));

    // The configured payee is checked, then filled from the file.
    EXPECT_EQ(boleto.Cedente()->AgenciaDigito, QStringLiteral("0"));
    // The payee now has another tax number than the file, so reading must fail instead of posting
    // someone else's payments. The message quotes the file's number as bare digits.
    boleto.Cedente()->setCNPJCPF(QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(errorOf([&] { lerRetorno({header, detalhe("06", "00000123"), RecordText(400).at(1, QStringLiteral("9"))}); }),
              QStringLiteral("CNPJ\\CPF: 11222333000181 do arquivo não corresponde aos dados do "
                             "Cedente!"));
}

TEST_F(Itau, Cnab240ReturnReadsSegmentsTAndU)
{
    const QString header = RecordText(240)
                               .at(1, QStringLiteral("34100000"))
                               .at(18, QStringLiteral("211222333000181"))
                               .at(53, QStringLiteral("01234 000000012345 6"))
                               .at(73, QStringLiteral("LOJA EXEMPLO LTDA"))
                               .at(143, QStringLiteral("206032025"))
                               .at(158, QStringLiteral("000042"));
    // Segment T opens a title: identification, due date, amount, fee (250 is 2.50) and up to
    // several two-digit motives from position 214. Payment amounts and dates are not here; they
    // come in the U segment after it.
    const auto segmentoT = [](const QString &ocorrencia, const QString &nn,
                              const QString &motivos) {
        return RecordText(240)
            .at(1, QStringLiteral("34100013"))
            .at(9, QStringLiteral("00001T ") + ocorrencia)
            .at(38, QStringLiteral("109") + nn)
            .at(59, QStringLiteral("000123"))
            .at(74, QStringLiteral("10032025000000000015000"))
            .at(106, QStringLiteral("SEU123"))
            .at(199, QStringLiteral("000000000000250"))
            .at(214, motivos);
    };
    // Segment U carries interest of 1.00, 151.00 received, the occurrence date and the credit
    // date. It has no title number, so it can be tied to a title only by its place after a T.
    const QString u = RecordText(240)
                          .at(1, QStringLiteral("34100013"))
                          .at(9, QStringLiteral("00002U 06"))
                          .at(18, QStringLiteral("000000000000100"))
                          .at(78, QStringLiteral("000000000015100"))
                          .at(138, QStringLiteral("0603202507032025"));
    lerRetorno(
        {header, u,
         segmentoT(QStringLiteral("06"), QStringLiteral("00000123"), QStringLiteral("00")), u,
         segmentoT(QStringLiteral("17"), QStringLiteral("00000124"), QStringLiteral("0009  61")),
         segmentoT(QStringLiteral("94"), QStringLiteral("00000125"), QString()),
         RecordText(240).at(1, QStringLiteral("34199999"))});

    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
    const TTucaTitulo &pago = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, TTucaTipoOcorrencia::toRetornoLiquidado);
    EXPECT_EQ(pago.NossoNumero(), QStringLiteral("00000123"));
    EXPECT_EQ(pago.Carteira(), QStringLiteral("109"));
    EXPECT_EQ(pago.NumeroDocumento().trimmed(), QStringLiteral("000123"));
    EXPECT_EQ(pago.ValorDocumento(), Currency::fromDouble(150));
    EXPECT_EQ(pago.ValorDespesaCobranca, Currency::fromDouble(2.5));
    EXPECT_EQ(pago.ValorRecebido, Currency::fromDouble(151));
    EXPECT_EQ(pago.ValorMoraJuros, Currency::fromDouble(1));
    EXPECT_EQ(pago.DataOcorrencia, QDate(2025, 3, 6));
    EXPECT_EQ(pago.DataCredito, QDate(2025, 3, 7));
    EXPECT_TRUE(pago.MotivoRejeicaoComando().isEmpty());

    const TTucaTitulo &rejeitado = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(rejeitado.OcorrenciaOriginal.Tipo,
              TTucaTipoOcorrencia::toRetornoAlteracaoDadosRejeitados);
    // The motives "0009  61" split into 00, 09, two blanks and 61; zero and blank pairs are
    // skipped rather than ending the list.
    EXPECT_EQ(rejeitado.MotivoRejeicaoComando(), (QStringList{"09", "61"}));
    EXPECT_EQ(rejeitado.DescricaoMotivoRejeicaoComando()[1],
              QStringLiteral("TÍTULO JÁ BAIXADO OU LIQUIDADO OU NÃO EXISTE TÍTULO CORRESPONDENTE "
                             "NO SISTEMA"));
    EXPECT_FALSE(rejeitado.DataCredito.isValid()); // its U segment was not in the file

    EXPECT_EQ(boleto.ListadeBoletos()[2]->OcorrenciaOriginal.Descricao(),
              QStringLiteral("94-Confirma Recebimento de Instrução de não Negativar"));
}

TEST_F(Itau, Cnab240ReturnTakesThePayeeFromTheHeaderWhenAsked)
{
    const QString header = RecordText(240)
                               .at(1, QStringLiteral("34100000"))
                               .at(18, QStringLiteral("211222333000181"))
                               .at(53, QStringLiteral("01234 0000000543217"))
                               .at(73, QStringLiteral("LOJA NOVA LTDA"))
                               .at(143, QStringLiteral("206032025"))
                               .at(158, QStringLiteral("000042"));
    TTucaCedente &c = *boleto.Cedente();
    c.Nome = QStringLiteral("Outro Nome");
    // With this set, the header overwrites the configured payee instead of being checked against
    // it, so the differing name and account cause no error. A file with no titles is enough, as
    // the payee comes from the header alone.
    boleto.LeCedenteRetorno = true;
    lerRetorno({header, RecordText(240).at(1, QStringLiteral("34199999"))});
    EXPECT_EQ(c.TipoInscricao, TTucaPessoa::pJuridica);
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(c.Nome, QStringLiteral("LOJA NOVA LTDA"));
    EXPECT_EQ(c.Agencia(), QStringLiteral("1234"));
    EXPECT_EQ(c.Conta(), QStringLiteral("54321"));
    // The digits as the file gives them: Itaú leaves the agency's blank.
    EXPECT_EQ(c.AgenciaDigito, QStringLiteral(" "));
    EXPECT_EQ(c.ContaDigito, QStringLiteral("7"));
}

TEST_F(Itau, OccurrenceCodesAndMotiveTexts)
{
    TTucaBanco &b = *boleto.Banco();
    using enum TTucaTipoOcorrencia;
    // The layout selects the occurrence table, so it must be set before each group of lookups.
    // Code 7 is a partial settlement at 400 columns but unlisted at 240, and the instruction not
    // to blacklist has code 94 only at 240.
    boleto.LayoutRemessa = TTucaLayoutRemessa::c400;
    EXPECT_EQ(b.CodOcorrenciaToTipo(7), toRetornoLiquidadoParcialmente);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoLiquidadoParcialmente),
              QStringLiteral("07-Liquidação Parcial – Cobrança Inteligente"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoBaixaCreditoCCAtravesSispag),
              QStringLiteral("59-Baixa Por Crédito em C/C Através do Sispag"));
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoConfirmaRecebimentoInstrucaoNaoNegativar), QString());
    boleto.LayoutRemessa = TTucaLayoutRemessa::c240;
    EXPECT_EQ(b.CodOcorrenciaToTipo(7), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoConfirmaRecebimentoInstrucaoNaoNegativar),
              QStringLiteral("94"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoBaixaSimples),
              QStringLiteral("09-Baixa Simples"));
    // Given only the type, no code is left to name, so the text is empty; the "desconhecida"
    // wording above needs the code kept by the title.
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), QString());
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(37), toRemessaAlterarVencimentoSustarProtesto);
    // Motive texts depend on the occurrence as well as the number, since the bank numbers motives
    // separately for different occurrences.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 92),
              QStringLiteral("DAC -DAC AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO INVÁLIDO"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoEntradaRejeitadaCarne, 7),
              QStringLiteral("VALOR DO TÍTULO -VALOR DO TÍTULO MAIOR QUE 10.000.000,00"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoInstrucaoCancelada, 1156),
              QStringLiteral("NÃO PROTESTAR"));
    // A motive the bank does not list keeps all its digits.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoAlegacaoDoSacado, 1999),
              QStringLiteral("1999 - Outros Motivos"));
    // A settlement has no text for motive 3, so the fallback is used, with the number padded to
    // two digits.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 3),
              QStringLiteral("03 - Outros Motivos"));
}

} // namespace
