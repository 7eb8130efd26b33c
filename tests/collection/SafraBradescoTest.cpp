/*
 * Checks collection for Banco Safra routed through Bradesco: barcodes open with 237, while return
 * files carry 422. The outgoing tests set up titles and compare barcodes, a whole remittance or
 * single columns with fixed text. The return tests build records, pass them to the reader and then
 * look at the titles and the payee held by the shared boleto object. That object keeps its state
 * through a test, so later steps often rest on values set earlier. Positions given to at() count
 * from 1, those given to mid() and replace() from 0.
 */
#include "BradescoFamilyFixture.h"

#include "collection/banks/BancoSafraBradesco.h"

namespace {

using enum TTucaTipoOcorrencia;

// SetUp picks the bank before each test body runs, so the titles and records made there follow its
// rules. The return helpers start from the family's common records and overwrite the columns where
// this bank differs.
class SafraBradesco : public BradescoFamilyTest
{
protected:
    void SetUp() override { useBank(TTucaTipoCobranca::cobSafraBradesco); }

    // Safra's company code is the agency and its digit, the account and its digit.
    static constexpr const char *kCodigoEmpresa = "12345001234506";

    QString header()
    {
        // Blanks fill 41-46. The file number sits at 392-394, so "042" is read back as 42.
        return retornoHeader(QStringLiteral("422"), QString::fromLatin1(kCodigoEmpresa))
            .at(41, QString(6, ' '))
            .at(392, QStringLiteral("042"));
    }
    // Safra's detail: nosso número at 63-71, motive at 105-107, carteira at 108.
    static QString detalheSafra(const QString &ocorrencia,
                                const QString &motivo = QStringLiteral("000"))
    {
        // Blanks fill 72-82 too. The carteira is one digit here but comes back from the reader as
        // "01". The default motive "000", sent with occurrence 02, leaves the title with no motive
        // at all.
        return retornoDetalhe(ocorrencia, QString(10, ' '))
            .at(63, QStringLiteral("000000001"))
            .at(72, QString(11, ' '))
            .at(105, motivo)
            .at(108, QStringLiteral("1"));
    }
};

// The due factor is 9999 on 21 February 2025 and starts again at 1000 the next day. The printed
// check digits agree with modulus 11, weights 2 to 7 repeating from the right over carteira, year
// and number. For 09, 25 and 000000001 the sum is 102, remainder 3, so 11 - 3 gives 8. Number 14
// sums to 111, remainder 1, printed as P; the 02/24 case sums to 220, remainder 0, printed as 0.
TEST_F(SafraBradesco, BarcodeTypeableLineAndPrintedFieldsOnBothSidesOfTheFactorRestart)
{
    // The year in the nosso número is the title's document year, not today's.
    expectBarcodes({
        {"09", "1", QDate(2025, 2, 21), 150.0, "23794999900000150001234092500000000100123450",
         "23791.23405 92500.000002 01001.234507 4 99990000015000", "09/25 000000001-8"},
        {"09", "1", QDate(2025, 2, 22), 150.0, "23791100000000150001234092500000000100123450",
         "23791.23405 92500.000002 01001.234507 1 10000000015000", "09/25 000000001-8"},
        {"02", "123456789", QDate(2024, 12, 31), 1234.56,
         "23798994700001234561234022412345678900123450",
         "23791.23405 22412.345674 89001.234502 8 99470000123456", "02/24 123456789-0",
         QDate(2024, 11, 30)},
        {"09", "14", QDate(2025, 7, 1), 0.01, "23794112900000000011234092500000001400123450",
         "23791.23405 92500.000002 14001.234500 4 11290000000001", "09/25 000000014-P"},
    });
    EXPECT_EQ(boleto.Banco()->Nome(), QStringLiteral("Banco Safra"));
    // The bank is known by 422 although the barcodes above start with 237, so the two codes must
    // stay separate.
    EXPECT_EQ(boleto.Banco()->NumeroCorrespondente(), 422);
}

TEST_F(SafraBradesco, ThreeTitlesGiveTheRemittanceWithCountAndTotal)
{
    tresTitulos();
    expectRemittance(QStringLiteral("safra-bradesco-remessa-400.rem"));

    // Each file counts only its own titles: a second file of two titles.
    boleto.ListadeBoletos().Clear();
    titulo(QStringLiteral("1"), QDate(2025, 3, 10), 100.00).setNossoNumero(QStringLiteral("1"));
    titulo(QStringLiteral("2"), QDate(2025, 3, 10), 50.50).setNossoNumero(QStringLiteral("2"));
    const QStringList r = records(readFile(boleto.GerarRemessa(8)));
    ASSERT_EQ(r.size(), 4);
    // Columns 369-394 of the trailer split into a count of 8 digits, a total of 15 in cents and a
    // file number of 3: 00000002, then 100.00 + 50.50 as 000000000015050, then 008. Totals carried
    // over from the three-title file would show up here.
    EXPECT_EQ(r[3].mid(368, 26), QStringLiteral("00000002000000000015050008"));
}

TEST_F(SafraBradesco, ProtestDaysAbatementAndFine)
{
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 100);
    t.setNossoNumero(QStringLiteral("1"));
    t.setDataProtesto(QDate(2025, 3, 15));
    // Instruction 10 sends the days from due date to protest date, 10 to 15 March, as "05" at
    // 106-107. Instruction 06 sends "00" there even though the protest date is still set.
    t.Instrucao2() = QStringLiteral("10");
    EXPECT_EQ(detalhe(t)[0].mid(105, 2), QStringLiteral("05"));
    t.Instrucao2() = QStringLiteral("06");
    EXPECT_EQ(detalhe(t)[0].mid(105, 2), QStringLiteral("00"));

    // The abatement goes in the whole field, never cut to its last three digits.
    t.ValorAbatimento = Currency::fromDouble(1.25);
    EXPECT_EQ(detalhe(t)[0].mid(205, 13), QStringLiteral("0000000000125"));
    t.ValorAbatimento = Currency::fromDouble(1234.56);
    EXPECT_EQ(detalhe(t)[0].mid(205, 13), QStringLiteral("0000000123456"));

    // At registration a fine takes that field: its date, its percentage and "000".
    t.ValorAbatimento = Currency();
    t.PercentualMulta() = 2.5;
    t.DataMulta() = QDate(2025, 3, 11);
    // The 13 digits are 110325 for the date, 0250 for 2.50 percent and 000. A fine and an
    // abatement share columns 206-218, so at registration a title with both is an error rather
    // than a silent choice of one.
    EXPECT_EQ(detalhe(t)[0].mid(205, 13), QStringLiteral("1103250250000"));
    t.ValorAbatimento = Currency::fromDouble(1);
    EXPECT_TRUE(errorOf([&] { detalhe(t); }).contains(QStringLiteral("multa e abatimento")));
    // A grant of abatement sends the abatement, whatever fine the title has.
    t.OcorrenciaOriginal.Tipo = toRemessaConcederAbatimento;
    // The fine of 2.5 percent is still set at this point; the occurrence alone decides that 1.00
    // is sent, under code 04.
    EXPECT_EQ(detalhe(t)[0].mid(108, 2), QStringLiteral("04"));
    EXPECT_EQ(detalhe(t)[0].mid(205, 13), QStringLiteral("0000000000100"));

    // The occurrence is still the grant of abatement, which has just been accepted, so this error
    // comes from the title's kind alone.
    t.CaracTitulo = TTucaCaracTitulo::tcDescontada;
    EXPECT_TRUE(errorOf([&] { detalhe(t); }).contains(QStringLiteral("simples ou vinculada")));
}

TEST_F(SafraBradesco, ReturnGivesTitlesOccurrencesAndMotives)
{
    // The payee's code must equal the one in the header, or the file is refused before its titles
    // can be checked.
    boleto.Cedente()->CodigoCedente = QString::fromLatin1(kCodigoEmpresa);
    lerRetorno({header(), detalheSafra(QStringLiteral("02")),
                detalheSafra(QStringLiteral("03"), QStringLiteral("029")),
                detalheSafra(QStringLiteral("03"), QStringLiteral("120")),
                detalheSafra(QStringLiteral("01")), retornoTrailer()});
    EXPECT_EQ(boleto.NumeroArquivo, 42);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 6));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 4);

    const TTucaTitulo &entrada = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(entrada.OcorrenciaOriginal.Descricao(), QStringLiteral("02-Entrada Confirmada"));
    EXPECT_TRUE(entrada.MotivoRejeicaoComando().isEmpty());
    EXPECT_EQ(entrada.NossoNumero(), QStringLiteral("000000001"));
    EXPECT_EQ(entrada.Carteira(), QStringLiteral("01"));
    EXPECT_EQ(entrada.ValorRecebido, Currency::fromDouble(151));
    EXPECT_EQ(entrada.DataCredito, QDate(2025, 3, 7));

    const TTucaTitulo &recusado = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(recusado.OcorrenciaOriginal.Descricao(), QStringLiteral("03-Entrada Rejeitada"));
    EXPECT_EQ(recusado.MotivoRejeicaoComando(), QStringList{QStringLiteral("029")});
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("029-Nosso Numero com Digito de Controle Errado")});
    // A motive with no text of its own keeps its number and gets a general description. An unknown
    // occurrence, like 01 below, likewise still yields a title instead of stopping the read.
    EXPECT_EQ(boleto.ListadeBoletos()[2]->DescricaoMotivoRejeicaoComando(),
              QStringList{QStringLiteral("120 - Outros Motivos")});
    EXPECT_EQ(boleto.ListadeBoletos()[3]->OcorrenciaOriginal.Descricao(),
              QStringLiteral("01-Ocorrência desconhecida"));
}

TEST_F(SafraBradesco, ReturnOfAnotherBankOrPayeeIsRefused)
{
    // Each call reads the same file against the payee as it stands at that moment, and returns the
    // error text, or an empty string when the read succeeds.
    const auto ler = [&] {
        return errorOf([&] {
            lerRetorno({header(), detalheSafra(QStringLiteral("02")), retornoTrailer()});
        });
    };
    boleto.Cedente()->CodigoCedente = QStringLiteral("999");
    EXPECT_EQ(ler(), QStringLiteral("Código da Empresa do arquivo inválido."));
    boleto.Cedente()->CodigoCedente = QString::fromLatin1(kCodigoEmpresa);
    // The right code was put back first, so the agency is the one thing that can fail here.
    boleto.Cedente()->setAgencia(QStringLiteral("4321"));
    EXPECT_TRUE(ler().startsWith(QStringLiteral("Agencia: 1234 \\ Conta: 0012345")));

    boleto.NomeArqRetorno = QStringLiteral("bradesco.ret");
    QString outro = header();
    // Index 76 is column 77, where the bank's number starts. The reader is called directly with
    // the records, and its message quotes the file name set above.
    outro.replace(76, 3, QStringLiteral("237"));
    EXPECT_EQ(errorOf([&] { boleto.Banco()->LerRetorno400({outro, retornoTrailer()}); }),
              QStringLiteral("bradesco.ret não é um arquivo de retorno do Banco Safra"));

    // Taking the payee from the file.
    boleto.LeCedenteRetorno = true;
    boleto.Cedente()->Nome = QStringLiteral("Outro");
    // The agency is still 4321 from the step above. With LeCedenteRetorno set the mismatch is no
    // error: the file's values replace the payee's.
    EXPECT_EQ(ler(), QString());
    EXPECT_EQ(boleto.Cedente()->Nome, QStringLiteral("LOJA EXEMPLO LTDA"));
    EXPECT_EQ(boleto.Cedente()->Agencia(), QStringLiteral("1234"));
    EXPECT_EQ(boleto.Cedente()->ContaDigito, QStringLiteral("6"));
}

TEST_F(SafraBradesco, ReturnGivesThePayeesKindOfPersonWhetherOrNotThePayeeIsTaken)
{
    // The first detail's 2-3: 1 a person, anything else a company; the rest of the payee only
    // when it is taken from the file.
    struct Case
    {
        const char *tipo;
        bool leCedente;
        TTucaPessoa esperado;
        const char *nome;
    };
    const Case cases[] = {
        {"01", false, TTucaPessoa::pFisica, "Outro"},
        {"02", false, TTucaPessoa::pJuridica, "Outro"},
        {"99", false, TTucaPessoa::pJuridica, "Outro"},
        {"02", true, TTucaPessoa::pJuridica, "LOJA EXEMPLO LTDA"},
    };
    TTucaCedente &c = *boleto.Cedente();
    for (const Case &k : cases) {
        c.CodigoCedente = QString::fromLatin1(kCodigoEmpresa);
        // Starts from the opposite kind, so a reader that left the field alone would fail every
        // case.
        c.TipoInscricao = k.esperado == TTucaPessoa::pFisica ? TTucaPessoa::pJuridica
                                                             : TTucaPessoa::pFisica;
        c.Nome = QStringLiteral("Outro");
        boleto.LeCedenteRetorno = k.leCedente;
        QString detalhe = detalheSafra(QStringLiteral("02"));
        detalhe.replace(1, 2, QLatin1String(k.tipo));
        lerRetorno({header(), detalhe, retornoTrailer()});
        EXPECT_EQ(c.TipoInscricao, k.esperado) << k.tipo << k.leCedente;
        EXPECT_EQ(c.Nome, QLatin1String(k.nome)) << k.tipo << k.leCedente;
    }

    // A file refused for another payee leaves the payee's kind as it was.
    boleto.LeCedenteRetorno = false;
    c.CodigoCedente = QStringLiteral("999");
    // The detail says "01", a person, so a reader that stored the kind before checking the payee's
    // code would change this value.
    c.TipoInscricao = TTucaPessoa::pJuridica;
    QString pessoa = detalheSafra(QStringLiteral("02"));
    pessoa.replace(1, 2, QStringLiteral("01"));
    EXPECT_EQ(errorOf([&] { lerRetorno({header(), pessoa, retornoTrailer()}); }),
              QStringLiteral("Código da Empresa do arquivo inválido."));
    EXPECT_EQ(c.TipoInscricao, TTucaPessoa::pJuridica);
}

TEST_F(SafraBradesco, OccurrenceTables)
{
    TTucaBanco &b = *boleto.Banco();
    EXPECT_EQ(b.CodOcorrenciaToTipo(43), toRetornoDespesasProtesto);
    // Codes and types are looked up separately for returns and remittances. These tables belong to
    // this bank: remittance code 16 means registration here, but interest on arrears in the direct
    // Safra tests.
    EXPECT_EQ(b.CodOcorrenciaToTipo(17), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.TipoOCorrenciaToCod(toRetornoBaixaAutomatica), QStringLiteral("09"));
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoLiquidadoParcialmente),
              QStringLiteral("07-Liquidacao Parcial"));
    // A type without a description gives an empty string, not an error.
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(toRetornoDebitoTarifas), QString());
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(11), toRemessaDispensarJuros);
    EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(16), toRemessaRegistrar);
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 115),
              QStringLiteral("115-Especie Doc Invalido Para Modal/Ramo de Atividade "
                             "(Reservador Cto)"));
    // Motive numbers are padded to three digits in the text, so 7 reads "007". A paid title still
    // gets a description here.
    EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 7),
              QStringLiteral("007-CEP Nao Corresponde UF"));
}

} // namespace
