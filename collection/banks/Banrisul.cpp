/*
 * Computes Banrisul's control digits, barcode and printed fields, and writes and reads its CNAB
 * 400 files. A remittance needs its calls in order: the header method clears the running total and
 * fills defaults into the titles, each detail adds one line and its amount, and the trailer closes
 * with that total. Record lines are built from column tables whose getters read a small struct
 * prepared beforehand. Line numbers come from the size of the output list, so the list must hold
 * this file alone. The return reader checks bank, trailer and payee before it creates a title.
 */
#include "collection/banks/Banrisul.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// What kind of title the bank registers, by who issues the boletos.
QString tipoTitulo(TTucaResponEmissao r)
{
    // The cases name each enumerator; the return after the switch serves a value outside them and
    // gives the same "08" as a boleto issued by the client.
    switch (r) {
    case TTucaResponEmissao::tbCliEmite: return QStringLiteral("08");
    case TTucaResponEmissao::tbBancoEmite: return QStringLiteral("06");
    case TTucaResponEmissao::tbBancoReemite: return QStringLiteral("04");
    case TTucaResponEmissao::tbBancoNaoReemite: return QStringLiteral("08");
    }
    return QStringLiteral("08");
}

QString carteira400(TTucaCaracTitulo c)
{
    // Only linked and vendor titles have a letter of their own; every other kind goes out as "1".
    switch (c) {
    case TTucaCaracTitulo::tcVinculada: return QStringLiteral("C");
    case TTucaCaracTitulo::tcVendor: return QStringLiteral("F");
    default: return QStringLiteral("1");
    }
}

// Values the header getters read, made ready by GerarRegistroHeader400: the thirteen-digit agency
// and payee code, the name, and today's date as "ddmmyy".
struct Header
{
    QString codigoEmpresa;
    QString nome;
    QString hoje;
};

// Each row gives start column, width, kind and either a literal or a getter. The rows join without
// gap or overlap from column 1 to 400 (10 + 17 = 27, the next start), so a changed width must be
// made up in a neighbouring row. The sequence number is a literal because the header is the first
// line.
const Field<Header> kHeader400[] = {
    {1, 9, Lit, "01REMESSA"},
    {10, 17, A},
    {27, 13, N, "Agência e código do beneficiário",
     [](const Header &h) { return h.codigoEmpresa; }},
    {40, 7, A},
    {47, 30, AT, "Nome do beneficiário", [](const Header &h) { return h.nome; }},
    {77, 11, Lit, "041BANRISUL"},
    {88, 7, A},
    {95, 6, N, "Data de gravação", [](const Header &h) { return h.hoje; }},
    {101, 294, A},
    {395, 6, Lit, "000001"},
};

// Values of a title prepared once for its CNAB 400 detail.
struct Detalhe
{
    // A reference, not a copy: the title must outlive this struct, which holds while it is a local
    // of GerarRegistroTransacao400.
    const TTucaTitulo &t;
    QString codigoEmpresa{};
    QString nossoNumero{};
    QString nc{};
    QString comando{};
    QString instrucao1{};
    QString instrucao2{};
    QString codigoMora{};
    QString diasJuros{};
    QString diasProtesto{};
    // Line number of the detail in the file, counting the header as 1.
    int sequencia = 0;

    const TTucaSacado &p() const { return t.Sacado(); }
    // An amount that is sent only when there is one: blanks otherwise.
    static QString seHouver(Currency v, int width)
    {
        return v > Currency() ? cents(v) : QString(width, ' ');
    }
};
using D = Detalhe;

// The rows cover columns 1 to 400 without gaps, as in the header. Getters either read the title
// directly or take a text that GerarRegistroTransacao400 worked out; values with a fallback, such
// as instructions and mora code, belong to the second group so that the rule stays in one place.
const Field<D> kDetalhe[] = {
    {1, 1, Lit, "1"},
    {2, 16, A},
    {18, 13, N, "Agência e código do beneficiário", [](const D &d) { return d.codigoEmpresa; }},
    {31, 32, A},
    {63, 8, N, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {71, 2, N, "NC do nosso número", [](const D &d) { return d.nc; }},
    {73, 32, AT, "Mensagem",
     [](const D &d) { return d.t.Mensagem().isEmpty() ? QString() : d.t.Mensagem().first(); }},
    {105, 3, A},
    {108, 1, A, "Carteira", [](const D &d) { return carteira400(d.t.CaracTitulo); }},
    {109, 2, N, "Ocorrência", [](const D &d) { return d.comando; }},
    {111, 10, A, "Número do documento", [](const D &d) { return d.t.NumeroDocumento(); }},
    {121, 6, N, "Vencimento", [](const D &d) { return date(d.t.Vencimento(), "ddmmyy"); }},
    {127, 13, N, "Valor do título", {}, [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
    {140, 3, Lit, "041"},
    {143, 5, A},
    {148, 2, N, "Tipo do título",
     [](const D &d) { return tipoTitulo(d.t.TucaBoleto()->Cedente()->ResponEmissao); }},
    {150, 1, A, "Aceite",
     [](const D &d) {
         return d.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
     }},
    {151, 6, N, "Data de emissão", [](const D &d) { return date(d.t.DataDocumento(), "ddmmyy"); }},
    {157, 2, AR, "Instrução 1", [](const D &d) { return d.instrucao1; }},
    {159, 2, AR, "Instrução 2", [](const D &d) { return d.instrucao2; }},
    {161, 1, AR, "Código de mora", [](const D &d) { return d.codigoMora; }},
    {162, 12, N, "Juros de mora", [](const D &d) { return D::seHouver(d.t.ValorMoraJuros, 12); }},
    {174, 6, A, "Data do desconto",
     [](const D &d) {
         return d.t.DataDesconto().isValid() ? date(d.t.DataDesconto(), "ddmmyy") : QString();
     }},
    {180, 13, N, "Valor do desconto", [](const D &d) { return D::seHouver(d.t.ValorDesconto, 13); }},
    {193, 13, N, "Valor do IOF", [](const D &d) { return D::seHouver(d.t.ValorIOF, 13); }},
    {206, 13, N, "Valor do abatimento",
     [](const D &d) { return D::seHouver(d.t.ValorAbatimento, 13); }},
    {219, 2, N, "Tipo de inscrição do pagador",
     [](const D &d) { return LayoutRules::inscricao(d.p().Pessoa); }},
    {221, 14, N, "CNPJ/CPF do pagador", [](const D &d) { return digits(d.p().CNPJCPF); }},
    {235, 35, AT, "Nome do pagador", [](const D &d) { return d.p().NomeSacado; }},
    {270, 5, A},
    {275, 40, AT, "Endereço do pagador",
     [](const D &d) { return joinAddress(d.p().Logradouro, d.p().Numero, d.p().Complemento); }},
    {315, 7, A},
    {322, 3, N, "Percentual de multa",
     [](const D &d) {
         // The percentage travels in tenths within three columns: 2.5 becomes "25", and 2.25 gives
         // 22.5, which rounds to the even "22". Without a fine the field gets three blanks instead
         // of zeros.
         return d.t.PercentualMulta() > 0
                    ? QString::number(roundHalfEven(d.t.PercentualMulta() * 10.0))
                    : QString(3, ' ');
     }},
    {325, 2, N, "Dias para juros", [](const D &d) { return d.diasJuros; }},
    {327, 8, NR, "CEP do pagador", [](const D &d) { return digits(d.p().CEP); }},
    {335, 15, AT, "Cidade do pagador", [](const D &d) { return d.p().Cidade; }},
    {350, 2, A, "UF do pagador", [](const D &d) { return d.p().UF; }},
    {352, 18, A},
    {370, 2, AR, "Dias para protesto", [](const D &d) { return d.diasProtesto; }},
    {372, 23, A},
    {395, 6, N, "Sequencial", {}, [](const D &d) -> int64_t { return d.sequencia; }},
};

// What the trailer sends: the sum of the titles written since the header and the number of its own
// line.
struct Trailer
{
    Currency total;
    int sequencia;
};
const Field<Trailer> kTrailer400[] = {
    {1, 1, Lit, "9"},
    {2, 26, A},
    {28, 13, N, "Valor total dos títulos", {}, [](const Trailer &t) { return centsOf(t.total); }},
    {41, 354, A},
    {395, 6, N, "Sequencial", {}, [](const Trailer &t) -> int64_t { return t.sequencia; }},
};

// Fails a return whose last line is not a type 9 record, the sign of a file cut short. A single
// line is refused too, since it cannot be header and trailer at once. It runs before any title is
// created, so a cut file adds none.
void requireTrailer400(const Cnab::ReturnFile &lines)
{
    const ReturnLine last = lineAt(lines, int(lines.size()));
    if (lines.size() < 2 || !last.text().startsWith('9'))
        last.fail(QStringLiteral("o arquivo termina sem o registro trailer (tipo 9)."));
}

} // namespace

TTucaBanrisul::TTucaBanrisul(TTucaBanco *owner) : TTucaBancoClass(owner)
{
    // Both return readers compare this number with the bank code in the file's first line.
    Numero = 41;
    Digito = 8;
    Nome = QStringLiteral("Banrisul");
    TamanhoMaximoNossoNum = 8;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 1;
    CodigosMoraAceitos = QStringLiteral("01");
    // Emptied first, so that no text set earlier stays beside the bank's two phone lines.
    OrientacoesBanco.clear();
    OrientacoesBanco << QStringLiteral("SAC       BANRISUL - 0800 646 1515") + kCrLf
                            + QStringLiteral("OUVIDORIA BANRISUL - 0800 644 2200");
    Codigos = BanrisulCodes::tabelas();
    // Keeps the address of a static object inside remessa240(), which stays valid for the rest of
    // the program.
    Remessa240 = &remessa240();
}

QString TTucaBanrisul::CalculaDigitosChaveASBACE(const QString &chaveASBACESemDigito)
{
    const QString &chave = chaveASBACESemDigito;
    // Comparing with the trimmed text also refuses a key with blanks at either end, which would
    // shift the weights of the digits.
    if (!isNumber(chave) || chave != chave.trimmed()) {
        throw Error(QStringLiteral("Não é possível calcular o NC do Banrisul: a chave \"%1\" "
                                   "deve ter só dígitos.")
                        .arg(chave));
    }
    int d1 = modulo10(chave);
    for (;;) {
        // The calculator is a member shared with other calculations, so every round sets it up
        // afresh. The highest weight is lowered to 7 after the defaults, which could otherwise
        // replace it.
        Modulo.CalculoPadrao();
        Modulo.MultiplicadorFinal = 7;
        Modulo.Documento = chave + QString::number(d1);
        Modulo.Calcular();
        // Remainder 0 gives digit 0 and remainders 2 to 10 give 9 to 1, always one character;
        // remainder 1 would give 10, hence the loop. Say the first digit is 2 and the remainder 1:
        // the first digit becomes 3, and if the next remainder is 3 the result is "38". A first
        // digit of 9 wraps to 0.
        const int r = Modulo.ModuloFinal;
        if (r != 1)
            return QString::number(d1) + QString::number(r == 0 ? 0 : 11 - r);
        // A remainder of 1 has no digit: the first digit goes up by one and is counted again.
        d1 = (d1 + 1) % 10;
    }
}

QString TTucaBanrisul::nossoNumero8(const TTucaTitulo &titulo) const
{
    // Punctuation goes before padding, so "123.45" becomes "00012345". Barcode, CNAB 400 detail
    // and printed field all use this form, which keeps their control digits equal.
    return zeroPad(digits(titulo.NossoNumero()), 8, QStringLiteral("Nosso número"),
                   recordOf(titulo));
}

QString TTucaBanrisul::agencia4(const QString &where) const
{
    // Cut to four characters before the test, so only those must be digits: "12345" gives "1234",
    // and a short "34" is filled up to "0034".
    const QString agencia = cedente().Agencia().trimmed().left(4);
    if (!isNumber(agencia)) {
        throw Error(QStringLiteral("A agência \"%1\" do beneficiário deve começar por quatro "
                                   "dígitos (%2).")
                        .arg(cedente().Agencia(), where));
    }
    return agencia.rightJustified(4, '0');
}

QString TTucaBanrisul::codigoEmpresa400(const QString &where) const
{
    // Four plus nine digits fill exactly the thirteen columns at 27 of the header and 18 of the
    // detail; LerRetorno400 splits the return header the same way.
    return agencia4(where)
           + zeroPad(digits(cedente().CodigoCedente), 9, QStringLiteral("Código do beneficiário"),
                     where);
}

QString TTucaBanrisul::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    // Gives eight digits, a dot and the two control digits. prepareTitle240 takes the dot out
    // again to fill its ten columns, so a change of this format reaches the CNAB 240 file too.
    const QString nn = nossoNumero8(titulo);
    return nn + '.' + CalculaDigitosChaveASBACE(nn);
}

QString TTucaBanrisul::MontarCampoCodigoCedente(const TTucaTitulo &)
{
    // For print only, so the stored texts are cut but not checked: agency "1234" with digit "5"
    // and code "123456789" give "1234-5/123456.7.89". Without an agency digit the hyphen is left
    // out as well.
    const TTucaCedente &c = cedente();
    QString text = c.Agencia().left(4);
    if (!c.AgenciaDigito.isEmpty())
        text += '-' + c.AgenciaDigito;
    const QString &codigo = c.CodigoCedente;
    return text + '/' + codigo.left(6) + '.' + codigo.mid(6, 1) + '.' + codigo.mid(7, 2);
}

QString TTucaBanrisul::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    const TTucaCedente &c = cedente();
    // The barcode carries the payee code of seven digits; stored with nine, its last two
    // are its control digits.
    QString codigo = digits(c.CodigoCedente);
    codigo = codigo.size() == 9 ? codigo.left(7)
                                : zeroPad(codigo, 7, QStringLiteral("Código do beneficiário"),
                                          where);
    const QString emissao =
        c.ResponEmissao == TTucaResponEmissao::tbCliEmite ? QStringLiteral("2") : QStringLiteral("1");
    // The key has 23 digits: 1 + 1 + 4 + 7 + 8 + 2. Its two control digits bring the free field to
    // 25.
    const QString chave =
        emissao + '1' + agencia4(where) + codigo + nossoNumero8(titulo) + QStringLiteral("40");
    // Bank and currency (4), due date factor (4), amount (10) and free field (25) make 43 digits,
    // and the check digit completes the 44 of a boleto. The amount is in whole cents: 150.00 is
    // "0000015000".
    return barcodeWithCheckDigit(
        QStringLiteral("0419") + CalcularFatorVencimento(titulo.Vencimento())
        + zeroPad(cents(titulo.ValorDocumento()), 10, QStringLiteral("Valor do título"), where)
        + chave + CalculaDigitosChaveASBACE(chave));
}

namespace {

// The title keeps what the detail record sends: no mora code is "0", no protest after the due
// date is "23", such a protest keeps an instruction already given ("09" when none), a fine
// without a second instruction is "18". The record reads the same values from the title, so a
// second file from the same titles is the same.
void keepSent400(TTucaTitulo &titulo)
{
    if (titulo.CodigoMora().isEmpty())
        titulo.setCodigoMora(QStringLiteral("0"));
    const QDate protesto = titulo.DataProtesto();
    // A protest date on or before the due date counts as none, and then "23" replaces even an
    // instruction the title already had.
    if (!(protesto.isValid() && protesto > titulo.Vencimento()))
        titulo.Instrucao1() = QStringLiteral("23");
    else if (titulo.Instrucao1().trimmed().isEmpty())
        titulo.Instrucao1() = QStringLiteral("09");
    if (titulo.PercentualMulta() > 0 && titulo.Instrucao2().trimmed().isEmpty())
        titulo.Instrucao2() = QStringLiteral("18");
}

} // namespace

void TTucaBanrisul::GerarRegistroHeader400(int, QStringList &aRemessa)
{
    // A new file: its trailer sums only its own titles, which keep what their records send.
    m_total400 = Currency();
    // The detail method gets its title as const, so the defaults have to be stored here, before
    // the first detail is written. The pass covers the whole list.
    const TListadeBoletos &titulos = TucaBoleto()->ListadeBoletos();
    for (int i = 0; i < titulos.Count(); ++i)
        keepSent400(*titulos[i]);
    const QString where = QStringLiteral("registro header");
    const Header h{codigoEmpresa400(where), cedente().Nome,
                   date(TucaBoleto()->now().date(), "ddmmyy")};
    aRemessa << upperAscii(buildRecord<Header>(kHeader400, h, 400, where));
}

void TTucaBanrisul::GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa)
{
    const QString where = recordOf(titulo);
    D d{titulo};
    d.codigoEmpresa = codigoEmpresa400(where);
    d.nossoNumero = nossoNumero8(titulo);
    d.nc = CalculaDigitosChaveASBACE(d.nossoNumero);
    d.comando = comando400(titulo.OcorrenciaOriginal.Tipo);

    // The instructions and mora code the bank gets (the header left them in the title).
    const QDate venc = titulo.Vencimento();
    const QDate protesto = titulo.DataProtesto();
    // The same test as in keepSent400: the protest must fall after the due date. It decides both
    // the first instruction and the days sent, so the two always agree.
    const bool protestar = protesto.isValid() && protesto > venc;
    const QString instrucao1 = titulo.Instrucao1().trimmed();
    // The fallbacks are applied again here, so the record is complete even for a title the header
    // pass did not touch. They must stay equal to those of keepSent400, or the title would hold
    // something other than what was sent.
    if (!protestar)
        d.instrucao1 = QStringLiteral("23");
    else
        d.instrucao1 = instrucao1.isEmpty() ? QStringLiteral("09") : instrucao1;
    d.instrucao2 = titulo.Instrucao2().trimmed();
    if (titulo.PercentualMulta() > 0 && d.instrucao2.isEmpty())
        d.instrucao2 = QStringLiteral("18");
    d.codigoMora = titulo.CodigoMora().trimmed();
    if (d.codigoMora.isEmpty())
        d.codigoMora = QStringLiteral("0");
    const QDate juros = titulo.DataMoraJuros();
    // Days from the due date to the start of interest: due on the 10th with interest from the 11th
    // gives "1". No date, or one not after the due date, gives "00".
    d.diasJuros = juros.isValid() && juros > venc ? QString::number(daysBetween(venc, juros))
                                                  : QStringLiteral("00");
    // Two digits, so five days become "05"; the text stays empty when there is no protest.
    d.diasProtesto = protestar ? QString::number(daysBetween(venc, protesto)).rightJustified(2, '0')
                               : QString();
    // The list already holds the header, so the first detail gets 2.
    d.sequencia = int(aRemessa.size()) + 1;

    aRemessa << upperAscii(buildRecord<D>(kDetalhe, d, 400, where));
    // Added only once the record is in the list: a title whose record fails leaves the total as it
    // was.
    m_total400 += titulo.ValorDocumento();
}

void TTucaBanrisul::GerarRegistroTrailler400(QStringList &aRemessa)
{
    // With a header and three details in the list this line is number 5. The record holds only
    // digits and blanks, so it needs no conversion to upper case.
    const Trailer t{m_total400, int(aRemessa.size()) + 1};
    aRemessa << buildRecord<Trailer>(kTrailer400, t, 400, QStringLiteral("registro trailer"));
}

void TTucaBanrisul::naoEhRetornoDoBanco() const
{
    // Shared by both return readers, which call it before they change anything in the boleto or
    // the payee.
    throw Error('"' + TucaBoleto()->NomeArqRetorno
                + QStringLiteral("\" não é um arquivo de retorno do(a) ") + Nome.toUpper());
}

void TTucaBanrisul::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    // The columns hold "041", read as 41. Anything that is not a number gives -1, which matches no
    // bank. This comes before the trailer check, so a file of another bank is reported as such.
    if (header.integerOr(77, 3, -1) != Numero)
        naoEhRetornoDoBanco();
    requireTrailer400(aRetorno);
    const QString nome = header.at(47, 30).trimmed();
    const QString agencia = header.at(27, 4).trimmed();
    const QString codigo = header.at(31, 9).trimmed();
    boleto->NumeroArquivo = header.integerOr(386, 9, 0);
    boleto->DataArquivo = header.date(95, "ddmmyy");

    TTucaCedente &c = cedente();
    // With LeCedenteRetorno set, the payee is taken from the file without a comparison. Otherwise
    // agency and code must match, and a mismatch throws before the payee is changed.
    if (!boleto->LeCedenteRetorno) {
        // The code is a number: the file's zeros on the left do not make it another payee.
        const auto nove = [](const QString &t) { return digits(t).rightJustified(9, '0'); };
        if (agencia != digits(c.Agencia()) || nove(codigo) != nove(c.CodigoCedente)) {
            throw Error(QStringLiteral("Agência\\Conta do arquivo inválido"));
        }
    }
    // A file that passed the payee check (or any file, when the payee is taken from it) leaves
    // the payee as the file names it: its name, agency and code, and nothing the file does not
    // carry, so that nothing of another payee stays behind.
    c.Nome = nome;
    c.setCNPJCPF(QString());
    c.Convenio.clear();
    c.setAgencia(agencia);
    c.AgenciaDigito.clear();
    c.CodigoCedente = codigo;
    c.setConta(QString());
    c.ContaDigito.clear();

    // Each row ties a column range to the title member that readFields fills, with a name for the
    // field. Document amount and due date are missing here because they go through setters in the
    // loop.
    static const AmountField kAmounts[] = {
        {228, 13, &TTucaTitulo::ValorAbatimento, "Valor do abatimento"},
        {241, 13, &TTucaTitulo::ValorDesconto, "Valor do desconto"},
        {254, 13, &TTucaTitulo::ValorRecebido, "Valor pago"},
        {267, 13, &TTucaTitulo::ValorMoraJuros, "Juros de mora"},
        {280, 13, &TTucaTitulo::ValorOutrosCreditos, "Outros créditos"},
        {176, 13, &TTucaTitulo::ValorDespesaCobranca, "Despesas de cobrança"},
        {189, 13, &TTucaTitulo::ValorOutrasDespesas, "Outras despesas"},
    };
    static const DateField kDates[] = {
        {296, "ddmmyy", &TTucaTitulo::DataCredito},
        {111, "ddmmyy", &TTucaTitulo::DataOcorrencia},
    };

    // Starts after the header and stops while one more line follows, so the trailer is never read
    // as a detail: in a file of five lines n runs from 2 to 4.
    for (int n = 2; aRetorno.contains(n + 1); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        if (!line.text().startsWith('1'))
            continue;
        TTucaTitulo &t = novoTitulo(line);
        readFields(t, line, {}, kAmounts, kDates);
        // Takes the eight digits alone; the remittance layout puts the two control digits right
        // after them, in columns 71 and 72.
        t.keepNossoNumero(line.field(63, 8));
        t.setNumeroDocumento(line.at(117, 10));
        t.setSeuNumero(t.NumeroDocumento());
        t.setValorDocumento(line.cents(153, 13, "Valor do título"));
        t.setVencimento(line.date(147, "ddmmyy"));
        // Comes before the motives, whose lookup below depends on the occurrence type held by the
        // title.
        applyReturnOccurrence(t, line, 109);

        const int ocorrencia = line.integer(109, 2, "Código de ocorrência");
        // Only these three occurrences have their motive columns read; for others the motive lists
        // get nothing here.
        if (ocorrencia == 3 || ocorrencia == 16 || ocorrencia == 18) {
            // Five codes of two characters, at columns 383, 385, 387, 389 and 391. A blank pair is
            // skipped and does not end the loop, so a code after a gap is still found.
            for (int i = 0; i < 5; ++i) {
                const QString motivo = line.at(383 + 2 * i, 2);
                if (motivo == QLatin1String("  "))
                    continue;
                // Code and description are added together, so both lists keep the same order and
                // length. The code is stored as the file has it and trimmed only for the lookup.
                t.MotivoRejeicaoComando() << motivo;
                t.DescricaoMotivoRejeicaoComando()
                    << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo.trimmed());
            }
        }
    }
}
