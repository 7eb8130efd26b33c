/*
 * Pins the rules that a boleto, its payee, its bank and its titles keep before anything is drawn:
 * occurrence numbering, padding and refusal in the setters, defaults of a new title, protest
 * dates, instalments and the checks ahead of printing. The bank decides widths and messages, so
 * tests select it with useBank or directly on Banco() before writing the fields that depend on it.
 * errorOf runs a call and answers its error text, empty on success, which lets a test compare the
 * message and then confirm that the refused write left the old value in place.
 */
#include "CollectionFixture.h"
#include "collection/BoletoFCClass.h"

namespace {

using enum TTucaTipoOcorrencia;

// Stands in for a real printer: it produces no output and counts print calls, so the checks made
// before a printer is called can be tested by themselves.
class FakePrinter : public TTucaBoletoFCClass
{
public:
    int printed = 0;
    void Imprimir() override { ++printed; }
    void GerarPDF() override {}
    void GerarHTML() override {}
    void GerarJPG() override {}
};

class BoletoModel : public CollectionTest
{
};

// The numbers are pinned as well as the names, so inserting or removing an enumerator ahead of a
// checked one fails here. Names are compared letter by letter as TipoOcorrenciaNome answers them,
// so a changed spelling fails too.
TEST(BoletoTypes, OccurrenceVocabularyKeepsItsOrderAndSpelling)
{
    EXPECT_EQ(int(toRemessaRegistrar), 0);
    EXPECT_EQ(int(toRemessaExcluirNegativacaoSerasaBaixar), 70);
    EXPECT_EQ(int(toRetornoAbatimentoCancelado), 71);
    EXPECT_EQ(int(toTipoOcorrenciaNenhum), 282);
    EXPECT_EQ(TipoOcorrenciaNome(toRetornoOcorrenciaInfOutrosMotivos),
              QStringLiteral("toRetornoOcorrenciaInfOutrosMotivos"));
    EXPECT_EQ(TipoOcorrenciaNome(toRemessaPedidoDesagendamentoDebietoAutom),
              QStringLiteral("toRemessaPedidoDesagendamentoDebietoAutom"));
    EXPECT_EQ(TipoOcorrenciaNome(toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo),
              QStringLiteral("toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo"));
    EXPECT_EQ(int(TTucaTipoCobranca::cobBradesco), 5);
    EXPECT_EQ(int(TTucaTipoCobranca::cobCitiBank), 28);

    const TTucaOcorrenciasRemessa ocorrencias = TTucaBoleto::GetOcorrenciasRemessa();
    // Stops the test before the indexing below could run past a shorter list. Those lookups use
    // the enum value as the index, so the list has to follow the order of the enum.
    ASSERT_EQ(ocorrencias.size(), 48);
    EXPECT_EQ(ocorrencias.last().Tipo, toRemessaNegativacaoSerasa);
    EXPECT_EQ(ocorrencias[0].Descricao, QStringLiteral("Remessa Registrar"));
    EXPECT_EQ(ocorrencias[int(toRemessaAlterarVencimentoSustarProtesto)].Descricao,
              QStringLiteral("Remessa Alterar Vencimento Sustar Protesto"));
    // Descriptions are not simply the enumerator names split at capitals: SeuNumero stays one word
    // here, while Baixapor becomes two words below.
    EXPECT_EQ(ocorrencias[int(toRemessaAlterarSeuNumero)].Descricao,
              QStringLiteral("Remessa Alterar SeuNumero"));
    EXPECT_EQ(ocorrencias[int(toRemessaTransfCessaoCreditoIDProd10)].Descricao,
              QStringLiteral("Remessa Transf Cessao Credito ID Prod10"));
    EXPECT_EQ(ocorrencias[int(toRemessaBaixaporPagtoDiretoCedente)].Descricao,
              QStringLiteral("Remessa Baixa Por Pagto Direto Cedente"));
}

TEST_F(BoletoModel, AgencyAndAccountAreSizedByTheBankAndNeverCut)
{
    useBank(TTucaTipoCobranca::cobBradesco); // account of 7 digits
    TTucaCedente &c = *boleto.Cedente();
    struct Case { const char *written; const char *stored; };
    // Plain digits are trimmed and padded with zeros to 7, so " 77 " becomes 0000077. A text with
    // a dash is kept as written, and a lone "0" is not padded.
    const Case cases[] = {
        {"246", "0000246"}, {"1234-5", "1234-5"}, {"0", "0"}, {" 77 ", "0000077"}};
    for (const Case &k : cases) {
        c.setConta(QString::fromLatin1(k.written));
        EXPECT_EQ(c.Conta(), QLatin1String(k.stored)) << k.written;
    }
    // Nine digits do not fit in 7, and the setter raises an error instead of cutting. The value of
    // the last loop case has to survive the refusal.
    EXPECT_EQ(
        errorOf([&] { c.setConta(QStringLiteral("123456789")); }),
        QStringLiteral("Conta 123456789 tem mais dígitos que os 7 aceitos pelo banco Bradesco."));
    EXPECT_EQ(c.Conta(), QStringLiteral("0000077"));
    c.setAgencia(QStringLiteral("57"));
    EXPECT_EQ(c.Agencia(), QStringLiteral("0057"));
}

TEST_F(BoletoModel, PayeeDocumentIsCheckedByPersonKindAndStoredFormatted)
{
    TTucaCedente &c = *boleto.Cedente();
    struct Case { TTucaPessoa pessoa; const char *written; const char *result; };
    // The result column holds either the stored, formatted document or the expected error. The
    // messages differ by cause: 14 digits given for a person and a CPF of one repeated digit are
    // refused with different texts, and both differ from the one for too few digits.
    const Case cases[] = {
        {TTucaPessoa::pJuridica, "11.222.333/0001-81", "11.222.333/0001-81"},
        {TTucaPessoa::pJuridica, "11222333000181", "11.222.333/0001-81"},
        {TTucaPessoa::pFisica, "123.456.789-09", "123.456.789-09"},
        {TTucaPessoa::pFisica, "11222333000181", "CPF inválido."},
        {TTucaPessoa::pFisica, "111.111.111-11", "CPF inválido !"},
        {TTucaPessoa::pFisica, "1234", "CPF deve ter 11 dígitos. (Apenas números)"},
        {TTucaPessoa::pJuridica, "123", "CNPJ deve ter 14 dígitos. (Apenas números)"},
        {TTucaPessoa::pJuridica, "00000000000000", "CNPJ inválido."},
        {TTucaPessoa::pJuridica, "11.222.333/0001-82", "CNPJ inválido."},
    };
    for (const Case &k : cases) {
        // Emptying the field first keeps a document accepted in an earlier case from passing as
        // the result of this one. An empty text is accepted without a check.
        c.setCNPJCPF(QString());
        c.TipoInscricao = k.pessoa;
        const QString error = errorOf([&] { c.setCNPJCPF(QString::fromLatin1(k.written)); });
        const QString result = QString::fromUtf8(k.result);
        // No error means the write was accepted, so the result column is compared with the stored
        // text; otherwise it is compared with the message.
        if (error.isEmpty())
            EXPECT_EQ(c.CNPJCPF(), result) << k.written;
        else
            EXPECT_EQ(error, result) << k.written;
    }
    c.TipoInscricao = TTucaPessoa::pJuridica;
    c.setCNPJCPF(QStringLiteral("11222333000181"));
    // The message does not matter here, only that the refused write keeps the previous document.
    errorOf([&] { c.setCNPJCPF(QStringLiteral("1")); });
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
    // A text without digits counts as empty and clears the field instead of raising the length
    // error.
    c.setCNPJCPF(QStringLiteral("-"));
    EXPECT_EQ(c.CNPJCPF(), QString());
}

TEST_F(BoletoModel, TitleWritersFollowTheSelectedBank)
{
    TTucaTitulo &t = *boleto.CriarTituloNaLista(); // no bank yet: at most 10 digits
    // The dash is dropped before padding: "12-3" leaves 123, filled with zeros to 10 digits.
    t.setNossoNumero(QStringLiteral("12-3"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("0000000123"));
    EXPECT_EQ(errorOf([&] { t.setNossoNumero(QStringLiteral("12345678901")); }),
              QStringLiteral("Tamanho Máximo do Nosso Número é: 10"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("0000000123"));

    EXPECT_EQ(errorOf([&] { t.setCodigoMora(QStringLiteral("3")); }),
              QStringLiteral("Código de Mora/Juros informado não é permitido para este banco!"));
    for (const char *code : {"1", "2", "12"}) {
        t.setCodigoMora(QString::fromLatin1(code));
        EXPECT_EQ(t.CodigoMora(), QLatin1String(code));
    }
    t.setCodigoGeracao(QStringLiteral("7"));
    EXPECT_EQ(errorOf([&] { t.setCodigoGeracao(QStringLiteral("X")); }),
              QStringLiteral("Código de Geração Inválido!"));

    // The title already exists when the bank changes. The setters ask for the bank at the moment
    // of writing, so carteira "9" is now padded to two characters, while "RG" already fills that
    // width and its letters are accepted.
    boleto.Banco()->setTipoCobranca(TTucaTipoCobranca::cobBradesco);
    t.setCarteira(QStringLiteral("9"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("09"));
    t.setCarteira(QStringLiteral("RG"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("RG"));

    struct Case { double written; double stored; };
    // Values are rounded to cents with ties going to the even digit: 10.125 falls to 10.12 and
    // 10.135 rises to 10.14. 10.1251 lies past the midpoint, so it goes up to 10.13.
    for (const Case &k : {Case{10.125, 10.12}, Case{10.135, 10.14}, Case{10.1251, 10.13}}) {
        t.setValorDocumento(Currency::fromDouble(k.written));
        EXPECT_EQ(t.ValorDocumento(), Currency::fromDouble(k.stored)) << k.written;
    }
}

TEST_F(BoletoModel, CarteiraAndNossoNumeroArePaddedByTheSelectedBank)
{
    struct Case
    {
        TTucaTipoCobranca banco;
        const char *carteira, *carteiraGuardada, *nossoNumero, *nossoNumeroGuardado, *longo;
        const char *erro;
    };
    // Each longo is one digit longer than its bank takes: 12 for Bradesco's 11, 9 for the 8 of
    // Itaú and Sicred, 11 for the 10 used without a bank. Carteira "9" becomes two digits for
    // Bradesco, three for Itaú and stays as it is without a bank.
    const Case cases[] = {
        {TTucaTipoCobranca::cobBradesco, "9", "09", "123", "00000000123", "123456789012",
         "Tamanho Máximo do Nosso Número é: 11"},
        {TTucaTipoCobranca::cobItau, "9", "009", "12-3", "00000123", "123456789",
         "Tamanho Máximo do Nosso Número é: 8"},
        {TTucaTipoCobranca::cobSicred, "1", "1", "7", "00000007", "123456789",
         "Tamanho Máximo do Nosso Número é: 8"},
        {TTucaTipoCobranca::cobNenhum, "9", "9", "1", "0000000001", "12345678901",
         "Tamanho Máximo do Nosso Número é: 10"},
    };
    for (const Case &c : cases) {
        boleto.Banco()->setTipoCobranca(c.banco);
        TTucaTitulo &t = *boleto.CriarTituloNaLista();
        t.setCarteira(QString::fromLatin1(c.carteira));
        t.setNossoNumero(QString::fromLatin1(c.nossoNumero));
        EXPECT_EQ(t.Carteira(), QLatin1String(c.carteiraGuardada)) << int(c.banco);
        EXPECT_EQ(t.NossoNumero(), QLatin1String(c.nossoNumeroGuardado)) << int(c.banco);
        EXPECT_EQ(errorOf([&] { t.setNossoNumero(QString::fromLatin1(c.longo)); }),
                  QString::fromUtf8(c.erro));
        EXPECT_EQ(t.NossoNumero(), QLatin1String(c.nossoNumeroGuardado));

        // The same from a return's line, whose characters the list keeps.
        TTucaTitulo &lido = *boleto.CriarTituloNaLista();
        lido.setCarteira(QString::fromLatin1(c.carteira));
        // This writer takes a Latin-1 view instead of a QString, yet must give the same digits,
        // padding and error as setNossoNumero.
        lido.keepNossoNumero(QLatin1StringView(c.nossoNumero));
        EXPECT_EQ(lido.NossoNumero(), QLatin1String(c.nossoNumeroGuardado)) << int(c.banco);
        EXPECT_EQ(errorOf([&] { lido.keepNossoNumero(QLatin1StringView(c.longo)); }),
                  QString::fromUtf8(c.erro));
        EXPECT_EQ(lido.NossoNumero(), QLatin1String(c.nossoNumeroGuardado));
    }
}

TEST_F(BoletoModel, NewTitleTakesItsDefaultsFromBankAndPayee)
{
    useBank(TTucaTipoCobranca::cobBradesco);
    // Payee settings and bank come before CriarTituloNaLista, because the title takes its defaults
    // while it is being created.
    boleto.Cedente()->ResponEmissao = TTucaResponEmissao::tbBancoEmite;
    boleto.Cedente()->CaracTitulo = TTucaCaracTitulo::tcCaucionada;
    const TTucaTitulo &t = *boleto.CriarTituloNaLista();
    EXPECT_EQ(t.LocalPagamento, QStringLiteral("Pagar preferencialmente nas agencias do Bradesco"));
    EXPECT_EQ(t.DataProcessamento, fixedNow());
    EXPECT_EQ(t.CarteiraEnvio, TTucaCarteiraEnvio::tceBanco);
    EXPECT_EQ(t.CaracTitulo, TTucaCaracTitulo::tcCaucionada);
    EXPECT_EQ(t.EspecieDoc, QStringLiteral("DM"));
    EXPECT_EQ(t.CodigoGeracao(), QStringLiteral("2"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRemessaRegistrar);
}

TEST_F(BoletoModel, ProtestDateAndDaysStayConsistent)
{
    TTucaTitulo &t = *boleto.CriarTituloNaLista();
    const QDate sexta(2025, 3, 7);
    t.setVencimento(sexta);
    // Counting starts after the due date: from Friday the 7th, three working days are the 10th,
    // 11th and 12th. Changing the kind of days recomputes the date from the same count, so three
    // calendar days end on the 10th.
    t.setTipoDiasProtesto(TTucaTipoDiasIntrucao::diUteis);
    t.setDiasDeProtesto(3);
    EXPECT_EQ(t.DataProtesto(), QDate(2025, 3, 12)); // the Wednesday after
    t.setTipoDiasProtesto(TTucaTipoDiasIntrucao::diCorridos);
    EXPECT_EQ(t.DataProtesto(), QDate(2025, 3, 10)); // the Monday after

    t.setTipoDiasProtesto(TTucaTipoDiasIntrucao::diUteis);
    // A date set directly moves off the weekend, and the day count is then derived from it: the
    // 10th to the 14th are five working days and Monday the 17th is the sixth.
    t.setDataProtesto(QDate(2025, 3, 15)); // a Saturday
    EXPECT_EQ(t.DataProtesto(), QDate(2025, 3, 17));
    EXPECT_EQ(t.DiasDeProtesto(), 6);

    // Moving the due date keeps the protest date and recounts the days: the 13th, 14th and 17th
    // make 3.
    t.setVencimento(QDate(2025, 3, 12));
    EXPECT_EQ(t.DataProtesto(), QDate(2025, 3, 17));
    EXPECT_EQ(t.DiasDeProtesto(), 3);
}

TEST_F(BoletoModel, BookletInstallmentsMayNotPassTheTotal)
{
    TTucaTitulo &t = *boleto.CriarTituloNaLista();
    t.setParcela(5);
    t.setTotalParcelas(3); // no printer: nothing to check against
    {
        // The inner scope ends the printer's life before the boleto's, so the link can be checked
        // after the destructor has run.
        FakePrinter carne;
        carne.LayOut = TTucaBolLayOut::lCarne;
        carne.setTucaBoleto(&boleto);
        EXPECT_EQ(boleto.TucaBoletoFC(), &carne);
        EXPECT_EQ(errorOf([&] { t.setParcela(4); }),
                  QStringLiteral("Numero da Parcela Atual deve ser menor que o Total de Parcelas "
                                 "do Carnê"));
        EXPECT_EQ(t.Parcela(), 5);
        // A parcel equal to the total is accepted, 3 of 3 here and 12 of 12 below; 4 of 3 was
        // refused and left the 5 written before the printer was linked.
        t.setParcela(3);
        EXPECT_EQ(errorOf([&] { t.setTotalParcelas(2); }),
                  QStringLiteral("Numero da Parcela Atual deve ser menor ou igual o Total de "
                                 "Parcelas do Carnê"));
        // The total has to rise first, since parcel 12 would be refused against a total of 3.
        t.setTotalParcelas(12);
        t.setParcela(12);
    }
    // A printer that goes away unlinks itself.
    EXPECT_EQ(boleto.TucaBoletoFC(), nullptr);
}

// Each step supplies just what the previous error asked for, which pins the order of the checks:
// printer, then bank, then payee name.
TEST_F(BoletoModel, PrintingChecksPrinterBankAndPayee)
{
    EXPECT_EQ(errorOf([&] { boleto.Imprimir(); }),
              QStringLiteral("Nenhum componente \"TucaBoletoFC\" associado"));
    FakePrinter printer;
    boleto.setTucaBoletoFC(&printer);
    EXPECT_EQ(printer.TucaBoleto(), &boleto);
    EXPECT_EQ(errorOf([&] { boleto.Imprimir(); }),
              QStringLiteral("Banco não definido, impossivel listar boleto"));
    boleto.Banco()->setTipoCobranca(TTucaTipoCobranca::cobBradesco);
    EXPECT_EQ(errorOf([&] { boleto.Imprimir(); }), QStringLiteral("Nome do cedente não informado"));
    useBank(TTucaTipoCobranca::cobBradesco);
    boleto.Imprimir();
    // A count of one shows that the refused calls did not reach the printer.
    EXPECT_EQ(printer.printed, 1);
    boleto.setTucaBoletoFC(nullptr);
}

} // namespace
