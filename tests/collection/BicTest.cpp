/*
 * Pins down how the Bic collection class builds barcodes, printed fields and 400-column remittance
 * records, and what it refuses to write. SetUp selects the bank and fills in the cedente's codes;
 * titulo then adds titles to boleto, and the results are read through boleto.Banco(). Expected
 * values are literal digits or a stored fixture, so a shifted column or a changed check digit
 * fails a comparison. Refusals are checked through errorOf, which hands back the message of the
 * error raised inside the lambda.
 */
#include "CollectionFixture.h"

#include "collection/banks/BancoBic.h"

namespace {

class Bic : public CollectionTest
{
protected:
    void SetUp() override
    {
        useBank(TTucaTipoCobranca::cobBicBanco);
        TTucaCedente &c = *boleto.Cedente();
        // Modalidade and CodigoCedente become part of the bank's title number: 018 contributes 18,
        // then comes 123, so number 1 turns into 18123000001 in the barcode and the printed field.
        // Changing either code here invalidates the expected strings below.
        c.Modalidade = QStringLiteral("018");
        c.CodigoCedente = QStringLiteral("123");
        c.CodigoTransmissao = QStringLiteral("123456789");
    }

    // Holds only while the bank chosen in SetUp is selected, because static_cast makes no run-time
    // check of the object's class.
    TTucaBancoBic &bic() { return static_cast<TTucaBancoBic &>(*boleto.Banco()->BancoClass()); }

    // The three titles of the remittance fixture.
    void tresTitulos()
    {
        // A natural person with a full address, a one-digit carteira, daily interest and a
        // percentage fine, but no discount, protest or instruction.
        TTucaTitulo &a = titulo(QStringLiteral("000123"), QDate(2025, 3, 10), 150.00);
        a.setSeuNumero(QStringLiteral("123"));
        a.setCarteira(QStringLiteral("9"));
        a.setNossoNumero(QStringLiteral("1"));
        a.ValorMoraJuros = Currency::fromDouble(0.05);
        a.PercentualMulta() = 2;
        a.Sacado().Pessoa = TTucaPessoa::pFisica;
        a.Sacado().CNPJCPF = QStringLiteral("123.456.789-09");
        a.Sacado().NomeSacado = QStringLiteral("Jose da Silva");
        a.Sacado().Logradouro = QStringLiteral("Rua das Flores");
        a.Sacado().Numero = QStringLiteral("10");
        a.Sacado().Bairro = QStringLiteral("Centro");
        a.Sacado().Cidade = QStringLiteral("Sao Paulo");
        a.Sacado().UF = QStringLiteral("SP");
        a.Sacado().CEP = QStringLiteral("01310-100");

        // The fullest title: a company with a guarantor, a discount whose deadline is before the
        // due date, a rebate, an instruction and a protest date ten days after the due date.
        TTucaTitulo &b = titulo(QStringLiteral("000124"), QDate(2025, 3, 20), 1234.56);
        b.setSeuNumero(QStringLiteral("124"));
        b.setCarteira(QStringLiteral("06"));
        b.setNossoNumero(QStringLiteral("2"));
        b.EspecieDoc = QStringLiteral("DS");
        b.Instrucao1() = QStringLiteral("5");
        b.setDataProtesto(QDate(2025, 3, 30));
        b.ValorDesconto = Currency::fromDouble(10);
        b.DataDesconto() = QDate(2025, 3, 15);
        b.ValorAbatimento = Currency::fromDouble(5);
        b.Sacado().Pessoa = TTucaPessoa::pJuridica;
        b.Sacado().CNPJCPF = QStringLiteral("11.444.777/0001-61");
        b.Sacado().NomeSacado = QStringLiteral("Comercio Beta Ltda");
        b.Sacado().Logradouro = QStringLiteral("Av. Brasil");
        b.Sacado().Numero = QStringLiteral("500");
        b.Sacado().Bairro = QStringLiteral("Jardim");
        b.Sacado().Cidade = QStringLiteral("Campinas");
        b.Sacado().UF = QStringLiteral("SP");
        b.Sacado().CEP = QStringLiteral("13010-000");
        b.Sacado().setAvalista(QStringLiteral("12.345.678/0001-95"));

        // The sparse case: a write-off request with an empty document number and a payer who has
        // neither tax number nor address, so the file also shows how absent values are filled.
        TTucaTitulo &c = titulo(QStringLiteral(""), QDate(2025, 2, 21), 99.90);
        c.setCarteira(QStringLiteral("09"));
        c.setNossoNumero(QStringLiteral("3"));
        c.OcorrenciaOriginal.Tipo = TTucaTipoOcorrencia::toRemessaBaixar;
        c.Instrucao1() = QStringLiteral("3");
        c.Sacado().Pessoa = TTucaPessoa::pOutras;
        c.Sacado().NomeSacado = QStringLiteral("Maria Souza");
    }

    // Returns only the first line the bank appends for the title; a second one follows it, which
    // the instructions test reads directly. When the bank refuses the title, the error leaves
    // before first() is reached, so errorOf can wrap this call.
    QString detalhe(TTucaTitulo &t)
    {
        QStringList lines;
        boleto.Banco()->GerarRegistroTransacao400(t, lines);
        return lines.first();
    }
};

// The due-date factor reaches 9999 on 21 February 2025 and starts again at 1000 the next day. The
// first two cases differ only in that day, so just the factor and the general check digit change,
// from 1 to 5.
TEST_F(Bic, BarcodeTypeableLineAndPrintedFieldsOnBothSidesOfTheFactorRestart)
{
    struct Case
    {
        const char *carteira;
        const char *nossoNumero;
        QDate vencimento;
        double valor;
        const char *barras;
        const char *linha;
        const char *campo;
    };
    // The first barcode splits into 237, currency 9, check digit 1, factor 9999, amount 0000015000
    // and a free field of 25 digits: agency 1234, carteira 09, number 18123000001, account 0012345
    // and a closing 0. The typeable line cuts that free field into 5, 10 and 10 digits, each block
    // followed by its own check digit, and puts the factor and amount last.
    const Case cases[] = {
        {"09", "1", QDate(2025, 2, 21), 150.00, "23791999900000150001234091812300000100123450",
         "23791.23405 91812.300001 01001.234507 1 99990000015000", "09/18123000001-5"},
        {"09", "1", QDate(2025, 2, 22), 150.00, "23795100000000150001234091812300000100123450",
         "23791.23405 91812.300001 01001.234507 5 10000000015000", "09/18123000001-5"},
        {"06", "123456", QDate(2024, 12, 31), 1234.56,
         "23796994700001234561234061812312345600123450",
         "23791.23405 61812.312348 56001.234501 6 99470000123456", "06/18123123456-6"},
        // Remainder 1 prints "P".
        {"09", "777", QDate(2025, 7, 1), 0.01, "23792112900000000011234091812300077700123450",
         "23791.23405 91812.300076 77001.234507 2 11290000000001", "09/18123000777-P"},
    };
    for (const Case &c : cases) {
        TTucaTitulo &t = titulo(QStringLiteral("1"), c.vencimento, c.valor);
        t.setCarteira(QString::fromLatin1(c.carteira));
        t.setNossoNumero(QString::fromLatin1(c.nossoNumero));
        const QString barras = boleto.Banco()->MontarCodigoBarras(t);
        EXPECT_EQ(barras, QLatin1String(c.barras)) << c.nossoNumero;
        EXPECT_EQ(boleto.Banco()->MontarLinhaDigitavel(barras, t), QLatin1String(c.linha));
        EXPECT_EQ(boleto.Banco()->MontarCampoNossoNumero(t), QLatin1String(c.campo));
    }
    // Agency and account come from the cedente, not the title, so the first title serves as well
    // as another. The account is zero-filled to seven digits, as in the barcode.
    EXPECT_EQ(boleto.Banco()->MontarCampoCodigoCedente(*boleto.ListadeBoletos()[0]),
              QStringLiteral("1234-5/0012345-6"));
    // The class reports a different name from the one in its enum value. The carteira refusal
    // further down still says Bic Banco.
    EXPECT_EQ(boleto.Banco()->Nome(), QStringLiteral("Bradesco"));
}

// The expected digits fit weights 2 to 7, repeating from the right, over 18123 and the six-digit
// number, leaving out the carteira that the printed digit includes. Number 1 sums to 64, remainder
// 9, digit 2; number 8 sums to 78, remainder 1, digit 0, where the printed field would show P.
TEST_F(Bic, FileCheckDigitIsItsOwnCalculation)
{
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
    t.setCarteira(QStringLiteral("09"));
    // Remainder 0 and 10 give "1", remainder 1 gives "0".
    const std::pair<const char *, const char *> cases[] = {
        {"1", "2"}, {"2", "1"}, {"7", "1"}, {"8", "0"}, {"11", "0"}};
    for (const auto &[nossoNumero, digito] : cases) {
        t.setNossoNumero(QString::fromLatin1(nossoNumero));
        EXPECT_EQ(bic().CalcularDigitoVerificadorArquivo(t), QLatin1String(digito)) << nossoNumero;
    }
}

TEST_F(Bic, ThreeTitlesGiveTheRemittanceByteForByte)
{
    tresTitulos();
    boleto.NomeArqRemessa = QStringLiteral("bic.rem");
    const QString path = boleto.GerarRemessa(7);
    const QByteArray written = readFile(path);
    EXPECT_EQ(written, fixture(QStringLiteral("bic-remessa-400.rem")));
    const QStringList lines = records(written);
    // Asserted before the loop, since an empty list would otherwise pass the width check without
    // testing a single record.
    ASSERT_EQ(lines.size(), 8);
    for (const QString &r : lines)
        EXPECT_EQ(r.size(), 400);
    // Writing the same titles again gives the same file.
    boleto.GerarRemessa(7);
    // A second run has to replace the file rather than append to it, and the first run must not
    // have altered the titles in a way that shows in the output.
    EXPECT_EQ(readFile(path), written);
}

// One title is changed step by step to show which source wins the four instruction columns: a
// protest date beats the occurrence, and the occurrence beats Instrucao1. The order matters,
// because each step keeps what the previous ones set.
TEST_F(Bic, InstructionsComeFromProtestOccurrenceOrTheTitle)
{
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
    t.setCarteira(QStringLiteral("09"));
    t.setNossoNumero(QStringLiteral("1"));
    t.Instrucao1() = QStringLiteral("6");
    t.OcorrenciaOriginal.Tipo = TTucaTipoOcorrencia::toRemessaOutrasOcorrencias;
    QString r = detalhe(t);
    // mid counts from 0, so offset 108 is column 109 of the record. Here the occurrence gives 9999
    // although Instrucao1 holds 6, and the protest days stay blank.
    EXPECT_EQ(r.mid(108, 2), QStringLiteral("31"));
    EXPECT_EQ(r.mid(156, 4), QStringLiteral("9999"));
    EXPECT_EQ(r.mid(391, 2), QStringLiteral("  "));

    t.setDataProtesto(QDate(2025, 3, 20));
    r = detalhe(t);
    // The protest date now decides: 07 is written, and the days are counted from the due date, 10
    // to 20 March, giving 10.
    EXPECT_EQ(r.mid(156, 4), QStringLiteral("0700"));
    EXPECT_EQ(r.mid(391, 2), QStringLiteral("10"));

    // Protest days that two positions cannot hold are refused, not cut.
    t.setDataProtesto(QDate(2025, 7, 8));
    // From 10 March to 8 July is 120 days, which needs three digits.
    EXPECT_TRUE(errorOf([&] { detalhe(t); }).contains(QStringLiteral("\"Dias para protesto\"")));

    // With the protest date cleared and an ordinary registration, Instrucao1 finally counts: 6 is
    // written as 06 followed by 00.
    t.setDataProtesto(QDate());
    t.OcorrenciaOriginal.Tipo = TTucaTipoOcorrencia::toRemessaRegistrar;
    t.DataDesconto() = QDate(1999, 12, 31);
    t.Sacado().setAvalista(QStringLiteral("123.456.789-09"));
    r = detalhe(t);
    EXPECT_EQ(r.mid(156, 4), QStringLiteral("0600"));
    // A discount date of 31 December 1999 is written as zeros, not as 311299.
    EXPECT_EQ(r.mid(173, 6), QStringLiteral("000000"));
    QStringList both;
    boleto.Banco()->GerarRegistroTransacao400(t, both);
    // The guarantor goes into the second record: 01, then the 11 digits without punctuation,
    // zero-filled to 15.
    EXPECT_EQ(both[1].mid(147, 17), QStringLiteral("01000012345678909"));
}

TEST_F(Bic, WhatTheFileCannotHoldIsRefused)
{
    TTucaTitulo &t = titulo(QStringLiteral("77"), QDate(2025, 3, 10), 10);
    t.setCarteira(QStringLiteral("12"));
    t.setNossoNumero(QStringLiteral("1"));
    EXPECT_EQ(errorOf([&] { detalhe(t); }),
              QStringLiteral("A carteira \"12\" do título 77 não tem código de uma posição no "
                             "arquivo de remessa do Bic Banco."));

    // A valid carteira is restored first, so that the next error can only come from the cedente
    // code. Four digits there would make the title number 12 digits long instead of 11 and push
    // the free field past its 25.
    t.setCarteira(QStringLiteral("09"));
    boleto.Cedente()->CodigoCedente = QStringLiteral("4567");
    EXPECT_TRUE(errorOf([&] { boleto.Banco()->MontarCodigoBarras(t); })
                    .contains(QStringLiteral("o código do cedente com 3 dígitos (informado: "
                                             "\"4567\")")));
}

TEST_F(Bic, OccurrenceAndMotiveTables)
{
    TTucaBanco &b = *boleto.Banco();
    using enum TTucaTipoOcorrencia;
    // The code tables are not inverses of each other: 99 reads as a refused record, yet that type
    // is written back as 03.
    EXPECT_EQ(b.CodOcorrenciaToTipo(99), toRetornoRegistroRecusado);
    EXPECT_EQ(b.CodOcorrenciaToTipo(1), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoRegistroRecusado), QStringLiteral("03"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoTituloPagamentoCancelado),
              QStringLiteral("22-Titulo com Pagamento Cancelado"));
    // A type without a description gives an empty string, not an error.
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoLiquidadoPorConta), QString());
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(19), toRemessaCancelarInstrucaoProtesto);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(3), toRemessaRegistrar);
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoEntradaRejeitaCEPIrregular, 48),
              QStringLiteral("48-CEP invalido"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 0),
              QStringLiteral("00-Titulo pago com dinheiro"));
    // The same motive number means different things under different occurrences, so 7 is looked up
    // twice. The prefix also varies: none here, "07 - " below and "48-" above.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 7),
              QStringLiteral("Agencia\\Conta\\Digito invalido"));
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoTituloEmSer, 7),
              QStringLiteral("07 - Outros Motivos"));
}

TEST_F(Bic, HasNoReturnReader)
{
    // RecordText::at counts columns from 1, unlike mid, so 237 starts in column 77.
    const QString header = RecordText(400)
                               .at(1, QStringLiteral("02RETORNO01COBRANCA"))
                               .at(77, QStringLiteral("237"));
    // The message is compared whole, including its two spaces before "para".
    EXPECT_EQ(errorOf([&] { lerRetorno({header, RecordText(400).at(1, QStringLiteral("9"))}); }),
              QStringLiteral("Função LerRetorno400 não implementada  para o banco Bradesco"));
}

} // namespace
