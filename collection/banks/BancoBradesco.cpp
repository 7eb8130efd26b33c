/*
 * Works out Bradesco's check digit, barcode and printed fields, writes the CNAB 400 remittance and
 * reads its return. Records come from tables of fields: a small context struct is filled once,
 * then each row takes its value from it through a lambda. Record numbers come from the size of the
 * output list, so the header has to go in first and the list must hold one text per record.
 * Reading goes the other way: the header and first detail identify the payee, then each detail
 * line fills a new title.
 */
#include "collection/banks/BancoBradesco.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Values of a title prepared once for its CNAB 400 records.
struct Detalhe400
{
    // Title and payee are held by reference, so a Detalhe400 must not outlive them; it is a local
    // of GerarRegistroTransacao400.
    const TTucaTitulo &t;
    const TTucaCedente &c;
    // Carteira, agency and account as numbers, written in their fields without a text.
    int64_t carteira = 0;
    int64_t agencia = 0;
    int64_t conta = 0;
    QString nossoNumero{};
    QString digito{};
    QString ocorrencia{};
    QString especie{};
    QString instrucoes{};
    QString tipoSacado{};
    QString codigoMulta{};
    // Hundredths of a percent: 2% is held as 200 and fills the four columns as 0200.
    int64_t percentualMulta = 0;
    QString dataDesconto{};
    // Read at the moment a record is built, so the same object can number two records if it is
    // raised between them.
    int sequencia = 0;

    QString mensagem(int i) const { return i < t.Mensagem().size() ? t.Mensagem().at(i) : QString(); }
};
using D = Detalhe400;

// Filled by position in GerarRegistroHeader400. The bank number and the remittance number are both
// int, so swapping these members would still compile and put each in the other's columns.
struct Header400
{
    const TTucaCedente &c;
    int numero;
    QString hoje{};
    int numeroRemessa;
};

// Each row gives the start column, the width and the kind of field, and begins where the row
// before ends, up to column 400. The closing 000001 is fixed text, which holds only while the
// header is the first record of the file.
const Field<Header400> kHeader400[] = {
    {1, 11, Lit, "01REMESSA01"},
    {12, 15, Lit, "COBRANCA"},
    {27, 20, N, "Código da empresa", [](const Header400 &h) { return h.c.CodigoCedente; }},
    {47, 30, AT, "Nome do beneficiário", [](const Header400 &h) { return h.c.Nome; }},
    {77, 3, N, "Número do banco", [](const Header400 &h) { return QString::number(h.numero); }},
    {80, 15, Lit, "BRADESCO"},
    {95, 6, A, "Data de gravação", [](const Header400 &h) { return h.hoje; }},
    {101, 8, A},
    {109, 2, Lit, "MX"},
    {111, 7, N, "Número da remessa",
     [](const Header400 &h) { return QString::number(h.numeroRemessa); }},
    {118, 277, A},
    {395, 6, Lit, "000001"},
};

// Columns 1 to 108. The detail is put together from three tables: this one, the shared
// kTituloBradesco400 (109 to 192) and kDetalhe400Fim (193 to 400). A change of width in one of
// them must keep these borders.
const Field<D> kDetalhe400[] = {
    {1, 1, Lit, "1"},
    {2, 19, N},
    {21, 1, Lit, "0"},
    {22, 3, N, "Carteira", {}, [](const D &d) { return d.carteira; }},
    {25, 5, N, "Agência", {}, [](const D &d) { return d.agencia; }},
    {30, 7, N, "Conta", {}, [](const D &d) { return d.conta; }},
    {37, 1, A, "Dígito da conta", [](const D &d) { return d.c.ContaDigito; }},
    {38, 25, A, "Seu número", [](const D &d) { return d.t.SeuNumero(); }},
    {63, 3, Lit, "000"},
    {66, 1, A, "Código da multa", [](const D &d) { return d.codigoMulta; }},
    {67, 4, N, "Percentual de multa", {}, [](const D &d) { return d.percentualMulta; }},
    {71, 11, N, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {82, 1, A, "Dígito do nosso número", [](const D &d) { return d.digito; }},
    {83, 10, N, "Desconto por dia de antecipação",
     {}, [](const D &d) { return centsOf(d.t.ValorDescontoAntDia()); }},
    {93, 1, A, "Emissão do boleto",
     [](const D &d) {
         // "2" when the payee sends the slip, "1" for the other values of CarteiraEnvio.
         return d.t.CarteiraEnvio == TTucaCarteiraEnvio::tceCedente ? QStringLiteral("2")
                                                                    : QStringLiteral("1");
     }},
    {94, 1, A},
    {95, 10, A},
    {105, 1, A},
    {106, 1, Lit, "2"},
    {107, 2, A},
};

// After the title's fields that Bradesco's detail shares (109 to 192).
const Field<D> kDetalhe400Fim[] = {
    {193, 13, N, "Valor do IOF", {}, [](const D &d) { return centsOf(d.t.ValorIOF); }},
    {206, 13, N, "Valor do abatimento", {},
     [](const D &d) { return centsOf(d.t.ValorAbatimento); }},
    {219, 2, A, "Tipo de inscrição do pagador", [](const D &d) { return d.tipoSacado; }},
    {221, 14, N, "CNPJ/CPF do pagador", {},
     [](const D &d) { return digitsNumber(d.t.Sacado().CNPJCPF); }},
    {235, 40, AT, "Nome do pagador", [](const D &d) { return d.t.Sacado().NomeSacado; }},
    {275, 40, AT, "Endereço do pagador",
     [](const D &d) {
         const TTucaSacado &s = d.t.Sacado();
         return joinAddress(s.Logradouro, s.Numero, s.Complemento);
     }},
    {315, 12, A},
    {327, 8, A, "CEP do pagador", [](const D &d) { return digits(d.t.Sacado().CEP); }},
    {335, 60, AT, "Mensagem", [](const D &d) { return d.mensagem(0); }},
    {395, 6, N, "Sequencial", {}, [](const D &d) -> int64_t { return d.sequencia; }},
};

// Lines two to five of the title's messages.
const Field<D> kMensagem400[] = {
    {1, 1, Lit, "2"},
    {2, 80, AT, "Mensagem 2", [](const D &d) { return d.mensagem(1); }},
    {82, 80, AT, "Mensagem 3", [](const D &d) { return d.mensagem(2); }},
    {162, 80, AT, "Mensagem 4", [](const D &d) { return d.mensagem(3); }},
    {242, 80, AT, "Mensagem 5", [](const D &d) { return d.mensagem(4); }},
    {322, 6, N},
    {328, 13, N},
    {341, 6, N},
    {347, 13, N},
    {360, 7, A},
    {367, 3, N, "Carteira", {}, [](const D &d) { return d.carteira; }},
    {370, 5, N, "Agência", {}, [](const D &d) { return d.agencia; }},
    {375, 7, N, "Conta", {}, [](const D &d) { return d.conta; }},
    {382, 1, A, "Dígito da conta", [](const D &d) { return d.c.ContaDigito; }},
    {383, 11, N, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {394, 1, A, "Dígito do nosso número", [](const D &d) { return d.digito; }},
    {395, 6, N, "Sequencial", {}, [](const D &d) -> int64_t { return d.sequencia; }},
};

// A type without a case is sent as 01 and not refused, so a type added to the enum needs its own
// case if it has another code. The result is also tested later: "31" changes the instruction
// columns of the detail.
QString instrucaoRemessa400(TTucaTipoOcorrencia tipo)
{
    using enum TTucaTipoOcorrencia;
    switch (tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaProtestoFinsFalimentares: return QStringLiteral("03");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarControleParticipante: return QStringLiteral("07");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("18");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("19");
    case toRemessaAlterarValorTitulo: return QStringLiteral("20");
    case toRemessaTransferenciaCarteira: return QStringLiteral("23");
    case toRemessaDevTransferenciaCarteira: return QStringLiteral("24");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

// Turns the short kind of document into the bank's two-digit code, for example " DM " into "01". A
// text not in the table is returned as it came, so a title that already carries a code such as
// "05" keeps it.
QString especie400(const QString &especieDoc)
{
    struct Row
    {
        QLatin1StringView especie;
        QString codigo;
    };
    // The codes are texts made once, shared by every title.
    static const Row kRows[] = {{QLatin1StringView("DM"), QStringLiteral("01")},
                                {QLatin1StringView("NP"), QStringLiteral("02")},
                                {QLatin1StringView("NS"), QStringLiteral("03")},
                                {QLatin1StringView("CS"), QStringLiteral("04")},
                                {QLatin1StringView("ND"), QStringLiteral("11")},
                                {QLatin1StringView("DS"), QStringLiteral("12")},
                                {QLatin1StringView("OU"), QStringLiteral("99")}};
    // The view is trimmed for the comparison only. The match is exact, capitals included: "dm"
    // does not find the DM row and falls through to the return at the end.
    const QStringView e = QStringView(especieDoc).trimmed();
    for (const Row &r : kRows) {
        if (e == r.especie)
            return r.codigo;
    }
    return especieDoc;
}

} // namespace

TTucaBancoBradesco::TTucaBancoBradesco(TTucaBanco *owner) : PlainTrailer400(owner)
{
    // Goes into columns 77 to 79 of the header. The barcode and the check of the CNAB 400 return
    // have 237 written in them and do not follow this value.
    Numero = 237;
    Digito = 2;
    Nome = QStringLiteral("Bradesco");
    // The same eleven as columns 71 to 81 of the detail and the share of the nosso número in the
    // barcode's free field; the three have to agree.
    TamanhoMaximoNossoNum = 11;
    ContaNoSegmentoT240 = true;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
    // Every detail of a CNAB 400 return names the agency (25-29) and account (30-37) and
    // gives the nosso número (71-81) as a number, zeros on the left.
    ContaNoDetalhe400 = {25, 37};
    NossoNumeroNumerico400 = true;
    Codigos = BradescoCodes::tabelas();
    // Keeps only the address. remessa240() returns a function-local static, so the layout outlives
    // this object.
    Remessa240 = &remessa240();
}

// Modulo 11 with weights 2 to 7 from the right. Carteira 19 with number 00000000002 sums 2x2 + 9x7
// + 1x2 = 69, which leaves 3, so the digit is 11 - 3 = 8. Remainders 1 and 0 would give 10 and 11,
// which do not fit one character, hence "P" and "0".
QString TTucaBancoBradesco::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    // Modulo is kept between calls, so its settings are made again each time, the standard ones
    // first and then Bradesco's lower top weight.
    Modulo.CalculoPadrao();
    Modulo.MultiplicadorFinal = 7;
    // Joined without padding. With a number shorter than eleven digits the carteira's digits would
    // meet other weights and the check digit would change, so both texts must come at full width.
    Modulo.Documento = titulo.Carteira() + titulo.NossoNumero();
    Modulo.Calcular();
    if (Modulo.ModuloFinal == 1)
        return QStringLiteral("P");
    if (Modulo.ModuloFinal == 0)
        return QStringLiteral("0");
    return digitText(11 - Modulo.ModuloFinal);
}

QString TTucaBancoBradesco::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    // The free field has 25 digits: agency 4, carteira 2, nosso número 11, account 7 and a closing
    // zero. Carteira and number are not padded here, so a short one would make the barcode short.
    const QString campoLivre =
        zeroPad(digits(cedente().Agencia()), 4, QStringLiteral("Agência"), where)
        + titulo.Carteira() + titulo.NossoNumero()
        + zeroPad(cedente().Conta().right(7), 7, QStringLiteral("Conta"), where)
        + QStringLiteral("0");
    // 237 is the bank and 9 the currency (real). With the due-date factor (4), the value in cents
    // (10) and the free field (25) this makes 43 digits; the check digit completes the 44.
    return barcodeWithCheckDigit(
        QStringLiteral("2379") + CalcularFatorVencimento(titulo.Vencimento())
        + zeroPad(cents(titulo.ValorDocumento()), 10, QStringLiteral("Valor do título"), where)
        + campoLivre);
}

// Gives, for example, 19/00000000002-8.
QString TTucaBancoBradesco::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    return titulo.Carteira() + '/' + titulo.NossoNumero() + '-'
           + CalcularDigitoVerificador(titulo);
}

// Only the payee counts here, so the title is ignored. The separators are written even when a
// check digit is empty.
QString TTucaBancoBradesco::MontarCampoCodigoCedente(const TTucaTitulo &)
{
    const TTucaCedente &c = cedente();
    return c.Agencia() + '-' + c.AgenciaDigito + '/' + c.Conta() + '-' + c.ContaDigito;
}

void TTucaBancoBradesco::GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa)
{
    const Header400 h{cedente(), Numero, date(TucaBoleto()->now().date(), "ddmmyy"),
                      numeroRemessa};
    aRemessa << upperAscii(
        buildRecord<Header400>(kHeader400, h, 400, QStringLiteral("registro header")));
}

void TTucaBancoBradesco::GerarRegistroTransacao400(const TTucaTitulo &titulo,
                                                   QStringList &aRemessa)
{
    const TTucaCedente &c = cedente();
    D d{titulo, c};

    const QString carteira = titulo.Carteira().trimmed();
    // toInt gives 0 for a text that is not a number, which would send the title under carteira 000
    // unnoticed; hence the refusal first. An empty carteira is let through and does become 0.
    if (!carteira.isEmpty() && !isNumber(carteira)) {
        throw Error(QStringLiteral("Carteira inválida no %1: \"%2\".")
                        .arg(recordOf(titulo), carteira));
    }
    d.carteira = carteira.toInt();
    d.agencia = digits(c.Agencia()).toLongLong();
    d.conta = digits(c.Conta()).toLongLong();

    // A title that the bank numbers itself goes without nosso número.
    const bool bancoNumera = c.ResponEmissao == TTucaResponEmissao::tbBancoEmite
                             && digits(titulo.NossoNumero()).toLongLong() == 0;
    // An empty number takes this path whoever issues the slip, while a number of zeros takes it
    // only when the bank issues. The digit is then a fixed "0", since there is nothing to
    // calculate it from.
    if (bancoNumera || titulo.NossoNumero().isEmpty()) {
        d.nossoNumero = QString();
        d.digito = QStringLiteral("0");
    } else {
        d.nossoNumero = titulo.NossoNumero();
        d.digito = CalcularDigitoVerificador(titulo);
    }

    // Has to be set before the instructions are chosen, because the choice below looks for "31".
    d.ocorrencia = instrucaoRemessa400(titulo.OcorrenciaOriginal.Tipo);
    d.especie = especie400(titulo.EspecieDoc);

    // The title is named only in a refusal (a value of more than two characters).
    const auto two = [&titulo](const QString &v, const QString &field) {
        // "6" becomes "06" and an empty text "00", which the test for "00" below relies on.
        const QString value = v.trimmed();
        return zeroPad(value, 2, field, value.size() > 2 ? recordOf(titulo) : QString());
    };
    const QDate venc = titulo.Vencimento();
    // The first case that holds decides all four columns, so a protest date after the due date
    // wins over occurrence 31 and over a write-off date. Due on 10 May with protest on 15 May and
    // no instruction gives "0605". A date on or before the due date does not count, and more than
    // 99 days is refused because two digits cannot hold it.
    if (titulo.DataProtesto().isValid() && titulo.DataProtesto() > venc) {
        QString instrucao = two(titulo.Instrucao1(), QStringLiteral("Instrução 1"));
        // Days need an instruction to belong to, so an empty or zero one is replaced by 06; one
        // given by the title stays.
        if (instrucao == QLatin1String("00"))
            instrucao = QStringLiteral("06");
        d.instrucoes = instrucao
                       + two(QString::number(daysBetween(venc, titulo.DataProtesto())),
                             QStringLiteral("Dias para protesto"));
    } else if (d.ocorrencia == QLatin1String("31")) {
        d.instrucoes = QStringLiteral("9999");
    } else if (titulo.DataBaixa.isValid() && titulo.DataBaixa > venc) {
        // Here the days follow Instrucao2, not Instrucao1: "5" and 30 days give "0530".
        d.instrucoes = two(titulo.Instrucao2(), QStringLiteral("Instrução 2"))
                       + two(QString::number(daysBetween(venc, titulo.DataBaixa)),
                             QStringLiteral("Dias para baixa"));
    } else if (QStringView(titulo.Instrucao1()).trimmed().isEmpty()
               && QStringView(titulo.Instrucao2()).trimmed().isEmpty()) {
        // No instruction (the usual title): the text every such title shares.
        d.instrucoes = QStringLiteral("0000");
    } else {
        // One of the two may be empty and is then written as 00, for example "0600".
        d.instrucoes = two(titulo.Instrucao1(), QStringLiteral("Instrução 1"))
                       + two(titulo.Instrucao2(), QStringLiteral("Instrução 2"));
    }

    switch (titulo.Sacado().Pessoa) {
    case TTucaPessoa::pFisica: d.tipoSacado = QStringLiteral("01"); break;
    case TTucaPessoa::pJuridica: d.tipoSacado = QStringLiteral("02"); break;
    case TTucaPessoa::pOutras: d.tipoSacado = QStringLiteral("99"); break;
    }

    double percentual = titulo.PercentualMulta();
    // With MultaValorFixo, PercentualMulta holds an amount of money and must be turned into a
    // percentage: 10.00 on a title of 500.00 is 2%, written as 0200. A title of value zero gives 0
    // and avoids the division.
    if (titulo.MultaValorFixo) {
        const double valor = titulo.ValorDocumento().toDouble();
        percentual = valor == 0 ? 0 : titulo.PercentualMulta() / valor * 100.0;
    }
    d.percentualMulta = roundHalfEven(percentual * 100.0);
    d.codigoMulta = titulo.PercentualMulta() > 0 ? QStringLiteral("2") : QStringLiteral("0");
    d.dataDesconto = LayoutRules::dataDesconto400(titulo.DataDesconto());

    // The header is already in the list, so the first title gets 2.
    d.sequencia = int(aRemessa.size()) + 1;
    // Both records are made before either goes into the list, so a refused message record
    // leaves nothing of the title; each is turned to capitals where it lies, not copied.
    QString detalhe = buildRecordParts<D>({kDetalhe400, kTituloBradesco400<D>, kDetalhe400Fim},
                                          d, 400, titulo);
    if (titulo.Mensagem().size() >= 2) {
        // The detail is already built with its own number, so raising it now affects the message
        // record only. With three records in the list, the two get 4 and 5. A single message needs
        // no second record, as the detail carries it from column 335.
        d.sequencia += 1;
        QString mensagem = buildRecord<D>(kMensagem400, d, 400, titulo);
        aRemessa << upperAscii(std::move(detalhe)) << upperAscii(std::move(mensagem));
    } else {
        aRemessa << upperAscii(std::move(detalhe));
    }
}

void TTucaBancoBradesco::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    // The default of -1 makes a field that is not a number fail the comparison too.
    if (header.integerOr(77, 3, -1) != 237) {
        throw Error(boleto->NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ")
                    + Nome);
    }
    const QString codigoCedente = header.at(27, 20).trimmed();
    const QString nomeCedente = header.at(47, 30).trimmed();
    boleto->NumeroArquivo = header.integerOr(109, 5, 0);
    boleto->DataArquivo = header.date(95, "ddmmyy");
    boleto->DataCreditoLanc = header.date(380, "ddmmyy");

    // The header has the payee's code and name only; agency, account and document are taken from
    // the first detail line.
    const ReturnLine first = lineAt(aRetorno, 2);
    // The remittance writes the agency in five columns, 25 to 29; the last four are its number.
    const QString agencia = first.at(26, 4).trimmed();
    const QString conta = first.at(30, 7).trimmed();
    const QString digitoConta = first.at(37, 1);
    const bool cpf = first.integerOr(2, 2, 0) == 11;
    // Both choices end at column 17: a CPF takes the last 11 of the 14 columns that a CNPJ fills.
    const QString documento = cpf ? first.at(7, 11) : first.at(4, 14);

    // Comes before the first change to the payee below.
    ValidarDadosRetorno(agencia, conta);
    TTucaCedente &c = cedente();
    if (!boleto->LeCedenteRetorno) {
        // The file has the code with zeros on the left, so 12345 is compared as fifteen zeros and
        // 12345. A code longer than 20 characters is not cut and cannot match.
        if (codigoCedente != c.CodigoCedente.rightJustified(20, '0'))
            throw Error(QStringLiteral("Código da Empresa do arquivo inválido"));
    }
    // The kind of person is the file's whether or not the payee is taken from it.
    c.TipoInscricao = cpf ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica;
    if (boleto->LeCedenteRetorno) {
        try {
            c.setCNPJCPF(documento);
        } catch (const Error &) {
            // The file's document is informative here: a wrong one does not stop the reading.
        }
        // Kept with the file's zeros; at 20 characters the padding in the comparison above leaves
        // it unchanged.
        c.CodigoCedente = codigoCedente;
        c.Nome = nomeCedente;
        c.setAgencia(agencia);
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(conta);
        c.ContaDigito = digitoConta;
    }

    static const TextField kTexts[] = {
        {38, 25, nullptr, &TTucaTitulo::keepSeuNumero},
        {117, 10, nullptr, &TTucaTitulo::keepNumeroDocumento},
    };
    static const AmountField kAmounts[] = {
        {215, 13, &TTucaTitulo::ValorIOF, "Valor do IOF"},
        {228, 13, &TTucaTitulo::ValorAbatimento, "Valor do abatimento"},
        {241, 13, &TTucaTitulo::ValorDesconto, "Valor do desconto"},
        {267, 13, &TTucaTitulo::ValorMoraJuros, "Juros de mora"},
        {280, 13, &TTucaTitulo::ValorOutrosCreditos, "Outros créditos"},
        {254, 13, &TTucaTitulo::ValorRecebido, "Valor pago"},
        {176, 13, &TTucaTitulo::ValorDespesaCobranca, "Despesas de cobrança"},
        {189, 13, &TTucaTitulo::ValorOutrasDespesas, "Outras despesas"},
    };
    static const DateField kDates[] = {
        {111, "ddmmyy", &TTucaTitulo::DataOcorrencia},
        {296, "ddmmyy", &TTucaTitulo::DataCredito},
    };

    // Runs only while another line follows, so the last line, the trailer, is not read: of five
    // lines, 2 to 4 are visited.
    for (int n = 2; aRetorno.contains(n + 1); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        // The length is tested before the first character is looked at. Only records of type 1 are
        // titles.
        if (line.length() == 0 || line.charAt(1) != QLatin1Char('1'))
            continue;
        TTucaTitulo &t = novoTitulo(line);
        readFields(t, line, kTexts, kAmounts, kDates);
        applyReturnOccurrence(t, line, 109);
        // A day of 00 means the bank gave no due date, and the title's own is left alone.
        if (line.field(147, 2) != QLatin1String("00"))
            t.setVencimento(line.date(147, "ddmmyy"));
        t.setValorDocumento(line.cents(153, 13, "Valor do título"));
        t.keepNossoNumero(line.field(71, 11));
        t.setCarteira(line.field(22, 3));
        readMotives400(t, line, line.integer(109, 2, "Código de ocorrência"));
    }
}

void TTucaBancoBradesco::readMotives400(TTucaTitulo &t, const ReturnLine &line, int code)
{
    readMotivesAt319(t, line, code, false);
}
