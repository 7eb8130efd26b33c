/*
 * Checks how a collection object is filled from INI text, which standard messages a title then
 * prints, and how titles are written back to an INI file. LerArqIni loads the payee, the bank and
 * the list of titles, and AdicionarMensagensPadroes turns a title's protest, discount, interest,
 * fine and limit fields into Portuguese sentences. The clock is fixed because dates absent from
 * the text fall back to the current day. State builds up inside a test, so the order of the
 * LerArqIni calls matters.
 */
#include "CollectionFixture.h"
#include "platform/os/IniFile.h"

namespace {

using enum TTucaTipoCobranca;

// The literal is raw, so \xE9 stays as four characters and the reader has to decode it into the é
// of "José". The first title gives dates and a monthly rate, the second day counts and a daily
// amount.
const char *const kIni = R"([CEDENTE]
TipoPessoa=1
Nome=Loja Exemplo Ltda
CNPJCPF=11.222.333/0001-81
CodigoCedente=4567890

[BANCO]
IndiceTuca=5
CNAB=1

[CONTA]
Conta=12345
DigitoConta=6
Agencia=1234
DigitoAgencia=5

[Titulo1]
NumeroDocumento=000123
Vencimento=10/03/2025
DataDocumento=01/02/2025
Carteira=9
NossoNumero=1
ValorDocumento=100,00
Sacado.NomeSacado=Jos\xE9 da Silva
Sacado.CEP=01310-100
DataProtesto=20/03/2025
ValorAbatimento=5
DataAbatimento=05/03/2025
PercentualMulta=2
CodigoMora=2
ValorMoraJuros=1,5
Mensagem=Linha 1|Linha 2|Linha 3
Instrucao1=6
Instrucao2=123

[Titulo2]
NumeroDocumento=000124
Vencimento=10/03/2025
ValorDocumento=33,33
PercentualMulta=2,5
ValorDesconto=1
ValorMoraJuros=1,5
CodigoMora=1
DataMoraJuros=10/03/2025
DataLimitePagto=09/04/2025
TipoDiasProtesto=1
DiasDeProtesto=1
)";

class MensagensIni : public CollectionTest
{
protected:
    void SetUp() override { boleto.setClock(fixedNow()); }

    QStringList mensagens(const TTucaTitulo &t) const
    {
        QStringList lines;
        boleto.AdicionarMensagensPadroes(t, lines);
        return lines;
    }
};

TEST_F(MensagensIni, IniTextLoadsPayeeAndTitlesWhoseStandardMessagesReadRight)
{
    EXPECT_TRUE(boleto.LerArqIni(QString::fromLatin1(kIni)));
    const TTucaCedente &c = *boleto.Cedente();
    EXPECT_EQ(boleto.Banco()->TipoCobranca(), cobBradesco);
    EXPECT_EQ(boleto.LayoutRemessa, TTucaLayoutRemessa::c400);
    EXPECT_EQ(c.Nome, QStringLiteral("Loja Exemplo Ltda"));
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(c.Conta(), QStringLiteral("0012345"));
    EXPECT_EQ(c.Agencia(), QStringLiteral("1234"));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);

    const TTucaTitulo &a = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(a.Carteira(), QStringLiteral("09"));
    EXPECT_EQ(a.NossoNumero(), QStringLiteral("00000000001"));
    EXPECT_EQ(a.Sacado().NomeSacado, QStringLiteral("José da Silva"));
    EXPECT_EQ(a.Sacado().CEP, QStringLiteral("01310100"));
    EXPECT_EQ(a.Mensagem().size(), 3);
    // Instructions are two characters wide: 6 gets a blank on the left, and 123 loses its last
    // digit.
    EXPECT_EQ(a.Instrucao1(), QStringLiteral(" 6"));
    EXPECT_EQ(a.Instrucao2(), QStringLiteral("12"));
    EXPECT_EQ(a.DataDocumento(), QDate(2025, 2, 1));
    // Protest on 20/03 is 10 days after the due date of 10/03. CodigoMora 2 reads ValorMoraJuros
    // as a monthly percentage, and a fine of 2% on 100,00 is 2,00.
    EXPECT_EQ(mensagens(a),
              (QStringList{"Protestar em 10 dias corridos após o vencimento",
                           "Conceder abatimento de R$ 5,00 para pagamento ate 05/03/2025",
                           "Cobrar juros de 1,5% ao mês de atraso",
                           "Multa de R$ 2,00 após o vencimento."}));

    const TTucaTitulo &b = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(b.DataDocumento(), fixedNow().date()); // absent: the day of reading
    // A discount with no date is worded per day of anticipation, and CodigoMora 1 makes 1,5 an
    // amount per day. The fine is 2,5% of 33,33, or 0,83325, shown as 0,83; the limit of 09/04 is
    // 30 days after 10/03.
    EXPECT_EQ(mensagens(b),
              (QStringList{"Protestar no 1º dia útil após o vencimento",
                           "Conceder desconto de R$ 1,00 por dia de antecipaçao",
                           "Cobrar juros de R$ 1,50 por dia de atraso para pagamento após o "
                           "vencimento.",
                           "Multa de R$ 0,83 após o vencimento.", "Não Receber após 30 dias"}));
}

TEST_F(MensagensIni, StandardMessageVariants)
{
    boleto.Banco()->setTipoCobranca(cobBradesco);
    TTucaTitulo &t = *boleto.CriarTituloNaLista();
    t.setVencimento(QDate(2025, 3, 10));
    t.setValorDocumento(Currency::fromDouble(1234.56));
    EXPECT_EQ(mensagens(t), QStringList());
    // A protest "on the due date" is no protest instruction: nothing is printed of it.
    t.setDataProtesto(t.Vencimento());
    EXPECT_EQ(mensagens(t), QStringList());
    // A day count above zero brings the protest message, and zero removes it again.
    t.setDiasDeProtesto(5);
    EXPECT_EQ(mensagens(t), QStringList{"Protestar em 5 dias corridos após o vencimento"});
    t.setDiasDeProtesto(0);
    EXPECT_EQ(mensagens(t), QStringList());

    t.ValorDesconto2() = Currency::fromDouble(12.5);
    t.DataDesconto2() = QDate(2025, 3, 5);
    t.PercentualMulta() = 5;
    // With this flag the 5 in PercentualMulta is an amount, R$ 5,00, and not 5% of 1234,56.
    t.MultaValorFixo = true;
    t.DataMulta() = QDate(2025, 3, 11);
    t.ValorMoraJuros = Currency::fromDouble(2);
    t.setCodigoMora(QStringLiteral("2"));
    t.DataMoraJuros() = QDate(2025, 3, 12);
    t.DataLimitePagto() = QDate(2025, 3, 10);
    // The list is not empty at the start, which shows that messages are appended after existing
    // text.
    QStringList lines{QStringLiteral("já estava")};
    boleto.AdicionarMensagensPadroes(t, lines);
    // Interest and fine dates later than the due date give "a partir de", while a payment limit
    // equal to the due date gives "após o Vencimento" instead of a number of days.
    EXPECT_EQ(lines, (QStringList{"já estava",
                                  "Conceder desconto de R$ 12,50 para pagamento até 05/03/2025",
                                  "Cobrar juros de 2% ao mês de atraso para pagamento a partir de "
                                  "12/03/2025",
                                  "Cobrar multa de R$ 5,00 para pagamento a partir de 11/03/2025",
                                  "Não Receber após o Vencimento"}));
    // Now the 5 is a percentage: 5% of 1234,56 is 61,728, and the expected 61,72 drops the third
    // decimal instead of rounding up.
    t.MultaValorFixo = false;
    t.DataMulta() = t.Vencimento();
    EXPECT_TRUE(mensagens(t).contains(
        QStringLiteral("Cobrar multa de R$ 61,72 para pagamento após o vencimento.")));

    boleto.ImprimirMensagemPadrao = false;
    EXPECT_EQ(mensagens(t), QStringList());
}

TEST_F(MensagensIni, IniSectionsAndTheirDefaults)
{
    EXPECT_FALSE(boleto.LerArqIni(QStringLiteral("[OUTRA]\nChave=1\n")));
    EXPECT_TRUE(boleto.LerArqIni(QStringLiteral("[CEDENTE]\nNome=Loja\n")));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
    // This has to run before a bank is chosen, because a title is refused while there is none. The
    // refused title is not kept: the list checked below starts with A.
    EXPECT_EQ(errorOf([&] { boleto.LerArqIni(QStringLiteral("[Titulo]\nNumeroDocumento=1\n")); }),
              QStringLiteral("Banco não definido ou não implementado no TucaBoleto!"));
    EXPECT_EQ(
        errorOf([&] { boleto.LerArqIni(QStringLiteral("[BANCO]\nNumero=999\n")); }),
        QStringLiteral("Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: 999"));
    EXPECT_EQ(errorOf([&] { boleto.LerArqIni(QStringLiteral("[BANCO]\nIndiceTuca=29\n")); }),
              QStringLiteral("Banco não definido ou não implementado no TucaBoleto!"));

    EXPECT_TRUE(
        boleto.LerArqIni(QStringLiteral("[BANCO]\nNumero=341\nCNAB=0\nVersaoArquivo=40\n")));
    EXPECT_EQ(boleto.Banco()->TipoCobranca(), cobItau);
    EXPECT_EQ(boleto.LayoutRemessa, TTucaLayoutRemessa::c240);
    EXPECT_EQ(boleto.Banco()->LayoutVersaoArquivo(), 40);
    // IndiceTuca wins over Numero: index 5 gives cobBradesco although 341 alone gave cobItau.
    EXPECT_TRUE(boleto.LerArqIni(QStringLiteral("[BANCO]\nIndiceTuca=5\nNumero=341\n")));
    EXPECT_EQ(boleto.Banco()->TipoCobranca(), cobBradesco);
    EXPECT_EQ(boleto.LayoutRemessa, TTucaLayoutRemessa::c240); // no CNAB key: unchanged

    // "Titulo" alone is read; with "Titulo1" present only the numbered ones are.
    EXPECT_TRUE(boleto.LerArqIni(QStringLiteral("[Titulo]\nNumeroDocumento=A\n")));
    // Each call adds to the list, so A stays from the call before and C follows it. The document
    // number FIM ends the reading, so D in [Titulo3] is not reached.
    EXPECT_TRUE(
        boleto.LerArqIni(QStringLiteral("[Titulo]\nNumeroDocumento=B\n[Titulo1]\nNumeroDocumento="
                                        "C\n[Titulo2]\nNumeroDocumento=FIM\n"
                                        "[Titulo3]\nNumeroDocumento=D\n")));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
    EXPECT_EQ(boleto.ListadeBoletos()[0]->NumeroDocumento(), QStringLiteral("A"));
    EXPECT_EQ(boleto.ListadeBoletos()[1]->NumeroDocumento(), QStringLiteral("C"));
    EXPECT_EQ(boleto.ListadeBoletos()[1]->Vencimento(), fixedNow().date());
    EXPECT_EQ(boleto.ListadeBoletos()[1]->Sacado().Pessoa, TTucaPessoa::pOutras);
    EXPECT_EQ(boleto.ListadeBoletos()[1]->CodigoMora(), QStringLiteral("1"));
}

TEST_F(MensagensIni, IniFileWithReturnDataForEachTitle)
{
    useBank(cobBradesco);
    TTucaTitulo &t = titulo(QStringLiteral("000123"), QDate(2025, 3, 10), 150.5);
    t.OcorrenciaOriginal.Tipo = TTucaTipoOcorrencia::toRetornoLiquidado;
    t.DescricaoMotivoRejeicaoComando() = QStringList{"um", "dois", "três"};
    t.ValorRecebido = Currency::fromDouble(151.25);
    boleto.GravarArqIni(dir.path(), QString());

    const IniFile ini(dir.filePath(QStringLiteral("Retorno.ini")));
    ASSERT_TRUE(ini.exists());
    EXPECT_EQ(ini.readString("BANCO", "Numero"), QStringLiteral("237"));
    EXPECT_EQ(ini.readString("BANCO", "IndiceTuca"), QStringLiteral("5"));
    EXPECT_EQ(ini.readString("CONTA", "Conta"), QStringLiteral("0012345"));
    // Amounts are written with a decimal comma and no trailing zeros, so 150,50 becomes 150,5.
    EXPECT_EQ(ini.readString("Titulo1", "ValorDocumento"), QStringLiteral("150,5"));
    EXPECT_EQ(ini.readString("Titulo1", "ValorRecebido"), QStringLiteral("151,25"));
    EXPECT_EQ(ini.readString("Titulo1", "Vencimento"), QStringLiteral("10/03/2025"));
    // The test sets no credit date, and an unset date is written as day zero of the serial date
    // count.
    EXPECT_EQ(ini.readString("Titulo1", "DataCredito"), QStringLiteral("30/12/1899"));
    EXPECT_EQ(ini.readString("Titulo1", "CodTipoOcorrencia"), QStringLiteral("toRetornoLiquidado"));
    EXPECT_EQ(ini.readString("Titulo1", "DescricaoTipoOcorrencia"),
              QStringLiteral("06-Liquidação Normal"));
    // Motives are numbered from 1 with one key for each, so three of them leave no
    // MotivoRejeicao4.
    EXPECT_EQ(ini.readString("Titulo1", "MotivoRejeicao3"), QStringLiteral("três"));
    EXPECT_FALSE(ini.valueExists("Titulo1", "MotivoRejeicao4"));
}

} // namespace
