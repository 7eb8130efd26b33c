/*
 * Writes and reads CNAB 400 collection records and builds the pieces of the payment slip that
 * several banks share. On the way out, bradescoControl settles a title's identification once, and
 * the same control block feeds the detail and message records, which are laid out by two field
 * tables. On the way in, readCooperativeReturn400 checks the bank, settles the payee and then has
 * readTitles400 turn detail lines into titles, passing motives to a method that a bank may
 * override. Records keep no state here: the sequence number comes from the caller.
 */
#include "collection/banks/BradescoFamily400.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;

// There is no row for 1, since that is what an occurrence without a row of its own is written as.
// Code 31 is also the value that instrucoes400 tests to fill the instruction positions, so the two
// must stay in step.
const Code kInstrucoesBradesco[] = {
    {2, toRemessaBaixar, nullptr},
    {3, toRemessaProtestoFinsFalimentares, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {7, toRemessaAlterarControleParticipante, nullptr},
    {8, toRemessaAlterarNumeroControle, nullptr},
    {9, toRemessaProtestar, nullptr},
    {18, toRemessaCancelarInstrucaoProtestoBaixa, nullptr},
    {19, toRemessaCancelarInstrucaoProtesto, nullptr},
    {20, toRemessaAlterarValorTitulo, nullptr},
    {23, toRemessaTransferenciaCarteira, nullptr},
    {24, toRemessaDevTransferenciaCarteira, nullptr},
    {31, toRemessaOutrasOcorrencias, nullptr},
};

// Bradesco's CNAB 400 detail as the family writes it (see BradescoFamily400::Detalhe400).
using D = BradescoFamily400::Detalhe400;
// Built once, so that returning it for each title shares the same text instead of making a new
// one.
const QString kAceite = QStringLiteral("N");
// Each row gives the first position counted from 1, the width, the kind of field, its name and its
// source. The rows follow one another without gaps: 2 plus 19 is 21, where the next one starts,
// and the last, 395 with width 6, ends at 400. Changing a width therefore means moving what
// follows. Where the first source is {}, a second one supplies a whole number, as for amounts in
// cents.
const Field<D> kDetalhe[] = {
    {1, 1, Lit, "1"},
    {2, 19, N, "Identificação da empresa", [](const D &d) { return d.livre(19); }},
    {21, 1, Lit, "0"},
    {22, 3, N, "Carteira", [](const D &d) { return d.controle.carteira; }},
    {25, 5, N, "Agência", [](const D &d) { return d.controle.agencia; }},
    {30, 7, N, "Conta", [](const D &d) { return d.controle.conta; }},
    {37, 1, A, "Dígito da conta", [](const D &d) { return d.controle.contaDigito; }},
    {38, 25, A, "Seu número", [](const D &d) { return d.t.SeuNumero(); }},
    {63, 3, N, "Banco da câmara", [](const D &d) { return d.livre(3); }},
    {66, 1, A, "Código da multa",
     [](const D &d) {
         // The code and the percentage at 67-70 come from different places: this one looks at the
         // title, while the percentage is text the caller has put in percentualMulta. The caller
         // must keep the two in agreement.
         return d.t.PercentualMulta() > 0 ? QStringLiteral("2") : QStringLiteral("0");
     }},
    {67, 4, N, "Percentual de multa", [](const D &d) { return d.percentualMulta; }},
    {71, 11, N, "Nosso número", [](const D &d) { return d.controle.nossoNumero; }},
    {82, 1, A, "Dígito do nosso número", [](const D &d) { return d.controle.digito; }},
    {83, 10, N, "Desconto por dia de antecipação",
     [](const D &d) { return d.completo ? cents(d.t.ValorDescontoAntDia()) : d.livre(10); }},
    {93, 1, A, "Emissão do boleto",
     [](const D &d) {
         // Only tceCedente gives "2"; every other value of CarteiraEnvio gives "1".
         return d.t.CarteiraEnvio == TTucaCarteiraEnvio::tceCedente ? QStringLiteral("2")
                                                                    : QStringLiteral("1");
     }},
    {94, 12, A},
    {106, 1, Lit, "2"},
    {107, 2, A},
    {109, 2, A, "Ocorrência", [](const D &d) { return d.ocorrencia; }},
    {111, 10, A, "Número do documento", [](const D &d) { return d.t.NumeroDocumento(); }},
    {121, 6, A, "Vencimento", [](const D &d) { return date(d.t.Vencimento(), "ddmmyy"); }},
    {127, 13, N, "Valor do título", {}, [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
    {140, 8, N, "Agência cobradora", [](const D &d) { return d.livre(8); }},
    {148, 2, A, "Espécie do título", [](const D &d) { return d.especie; }},
    {150, 1, A, "Aceite", [](const D &d) { return d.completo ? kAceite : QString(); }},
    {151, 6, A, "Data de emissão", [](const D &d) { return date(d.t.DataDocumento(), "ddmmyy"); }},
    {157, 4, A, "Instruções", [](const D &d) { return d.instrucoes; }},
    {161, 13, N, "Juros de mora", {}, [](const D &d) { return centsOf(d.t.ValorMoraJuros); }},
    {174, 6, A, "Data limite do desconto", [](const D &d) { return d.dataDesconto; }},
    {180, 13, N, "Valor do desconto", {}, [](const D &d) { return centsOf(d.t.ValorDesconto); }},
    {193, 13, N, "Valor do IOF", {}, [](const D &d) { return centsOf(d.t.ValorIOF); }},
    {206, 13, N, "Valor do abatimento", {},
     [](const D &d) { return centsOf(d.t.ValorAbatimento); }},
    {219, 2, A, "Tipo de inscrição do pagador",
     [](const D &d) { return LayoutRules::inscricao(d.s().Pessoa); }},
    {221, 14, N, "CNPJ/CPF do pagador", [](const D &d) { return digits(d.s().CNPJCPF); }},
    {235, 40, AT, "Nome do pagador", [](const D &d) { return d.s().NomeSacado; }},
    {275, 40, AT, "Endereço do pagador",
     [](const D &d) { return BradescoFamily400::fullAddress(d.s()); }},
    {315, 12, A},
    {327, 8, A, "CEP do pagador", [](const D &d) { return digits(d.s().CEP); }},
    {335, 60, AT, "Mensagem",
     [](const D &d) {
         // The emptiness test must come before first(), which may not be called on an empty list.
         // Only the first line goes here; the next four belong to the message record.
         return d.completo && !d.t.Mensagem().isEmpty() ? d.t.Mensagem().first() : QString();
     }},
    {395, 6, N, "Sequencial", {}, [](const D &d) -> int64_t { return d.sequencia; }},
};

// The values of one message record, gathered so that the field table can read them from a single
// object. It is filled by position in messageRecord, so the order of its members matters.
struct Mensagem
{
    // A reference, not a copy: the title must outlive this object, which holds because
    // messageRecord builds and uses it within one call.
    const TTucaTitulo &t;
    // Either 38 zeros or empty, which leaves positions 322-359 blank.
    QString reservado;
    QString carteira;
    QString agencia;
    QString conta;
    QString contaDigito;
    QString nossoNumero;
    QString digito;
    int sequencia = 0;

    // The index counts from 0 and a missing line gives an empty text. With two messages, linha(1)
    // is the second and linha(2) to linha(4) are empty, so the record keeps its full length.
    QString linha(int i) const { return i < t.Mensagem().size() ? t.Mensagem().at(i) : QString(); }
};
using M = Mensagem;

// Starts at the second message because the first one travels in the detail. Four lines of 80 fill
// 2-321, and the control block begins at 367, with the same widths as in the detail: 3, 5, 7, 1,
// 11 and 1.
const Field<M> kMensagem[] = {
    {1, 1, Lit, "2"},
    {2, 80, AT, "Mensagem 2", [](const M &m) { return m.linha(1); }},
    {82, 80, AT, "Mensagem 3", [](const M &m) { return m.linha(2); }},
    {162, 80, AT, "Mensagem 4", [](const M &m) { return m.linha(3); }},
    {242, 80, AT, "Mensagem 5", [](const M &m) { return m.linha(4); }},
    {322, 38, A, "Reservado", [](const M &m) { return m.reservado; }},
    {360, 7, A},
    {367, 3, N, "Carteira", [](const M &m) { return m.carteira; }},
    {370, 5, N, "Agência", [](const M &m) { return m.agencia; }},
    {375, 7, N, "Conta", [](const M &m) { return m.conta; }},
    {382, 1, A, "Dígito da conta", [](const M &m) { return m.contaDigito; }},
    {383, 11, N, "Nosso número", [](const M &m) { return m.nossoNumero; }},
    {394, 1, A, "Dígito do nosso número", [](const M &m) { return m.digito; }},
    {395, 6, N, "Sequencial", {}, [](const M &m) -> int64_t { return m.sequencia; }},
};

} // namespace

BradescoFamily400::BradescoFamily400(TTucaBanco *owner) : PlainTrailer400(owner) {}

Occurrences::Table BradescoFamily400::bradescoRemittanceInstructions()
{
    return kInstrucoesBradesco;
}

// ---- slip fields

QString BradescoFamily400::nossoNumeroDigit(const QString &document, int maxWeight)
{
    // With weights up to 7, "1900000000002" sums 2x2 + 9x7 + 1x2 = 69, remainder 3, so the digit
    // is 8. "1900000000001" sums 67, remainder 1, and gives "P".
    const LayoutRules::CheckDigit r = LayoutRules::modulo11(Modulo, document, maxWeight);
    // 11 minus 1 would be 10, which does not fit in one position; hence the letter. The result is
    // text for this reason, and callers must not treat it as a number.
    if (r.remainder == 1)
        return QStringLiteral("P");
    // 11 minus 0 would be 11, two digits again. What is left, remainders 2 to 10, gives 9 down to
    // 1.
    if (r.remainder == 0)
        return QStringLiteral("0");
    return QString::number(11 - r.remainder);
}

// Joins 3 + 1 + 4 + 10 + 25 = 43 digits, and the general check digit completes the 44. The free
// field is appended as it comes, so the caller must already have it at 25 digits.
QString BradescoFamily400::barcode(const TTucaTitulo &titulo, const QString &freeField)
{
    const QString where = recordOf(titulo);
    // The amount is written in cents without a separator: 123.45 becomes 0000012345. The order of
    // the pieces is fixed by the barcode standard, and the check digit is worked out over all of
    // them.
    return barcodeWithCheckDigit(
        zeroPad(QString::number(Numero), 3, QStringLiteral("Número do banco"), where)
        + QStringLiteral("9") + CalcularFatorVencimento(titulo.Vencimento())
        + zeroPad(cents(titulo.ValorDocumento()), 10, QStringLiteral("Valor do título"), where)
        + freeField);
}

// Four positions here, while the agency field of the detail record has five; the two are not
// interchangeable.
QString BradescoFamily400::agencyField(const TTucaTitulo &titulo) const
{
    return LayoutRules::digitsField(cedente().Agencia(), 4, QStringLiteral("Agência"),
                                    recordOf(titulo));
}

QString BradescoFamily400::accountField(const TTucaTitulo &titulo) const
{
    return LayoutRules::digitsField(cedente().Conta(), 7, QStringLiteral("Conta"),
                                    recordOf(titulo));
}

// Takes the year from the title and not from today's date, so a slip printed again in a later year
// gets the same number.
QString BradescoFamily400::documentYear(const TTucaTitulo &titulo)
{
    // Checked first, because an invalid date has no year to give and the number would be built
    // without it.
    if (!titulo.DataDocumento().isValid()) {
        throw Error(QStringLiteral("Informe a data do documento do %1: o ano de emissão faz "
                                   "parte do nosso número deste banco.")
                        .arg(recordOf(titulo)));
    }
    return date(titulo.DataDocumento(), "yy");
}

// Gives, for example, 1234-5/67890-1. The values are used as the payee holds them, without
// padding, and the separators stay even when a digit is empty.
QString BradescoFamily400::MontarCampoCodigoCedente(const TTucaTitulo &)
{
    const TTucaCedente &c = cedente();
    return c.Agencia() + '-' + c.AgenciaDigito + '/' + c.Conta() + '-' + c.ContaDigito;
}

// ---- remittance

BradescoFamily400::TitleControl BradescoFamily400::bradescoControl(const TTucaTitulo &titulo)
{
    const TTucaCedente &c = cedente();
    const QString where = recordOf(titulo);
    TitleControl control;
    const QString carteira = titulo.Carteira().trimmed();
    // A blank carteira becomes "0". Otherwise the text passes through a number, so "09" turns into
    // "9" and the record pads it to its three positions.
    control.carteira =
        carteira.isEmpty()
            ? QStringLiteral("0")
            : QString::number(LayoutRules::requireNumber(carteira, QStringLiteral("A carteira"),
                                                         where));
    // Keeps the digits alone and drops leading zeros: "01.23" becomes "123". With no digits at all
    // the result is "0". The record's numeric fields restore the width.
    control.agencia = QString::number(digits(c.Agencia()).toLongLong());
    control.conta = QString::number(digits(c.Conta()).toLongLong());
    control.contaDigito = c.ContaDigito;
    const QString nossoNumero = titulo.NossoNumero();
    // An empty number also counts as zero here. Both conditions are needed: a zero number whose
    // payee issues the slips is treated as a real number below and gets a calculated digit.
    const bool bancoNumera = c.ResponEmissao == TTucaResponEmissao::tbBancoEmite
                             && digits(nossoNumero).toLongLong() == 0;
    // Leaves nossoNumero empty, which the numeric field fills with zeros, and skips the digit
    // calculation, as there is no number to calculate from.
    if (bancoNumera || nossoNumero.isEmpty()) {
        control.digito = QStringLiteral("0");
    } else {
        control.nossoNumero = nossoNumero;
        control.digito = CalcularDigitoVerificador(titulo);
    }
    return control;
}

// Takes the control as a parameter instead of working it out again, so the message record carries
// the same identification as the detail it goes with.
QString BradescoFamily400::messageRecord(const TTucaTitulo &titulo, const TitleControl &control,
                                         bool zerosBefore360, int sequence) const
{
    // The values are matched to the members of Mensagem by order alone. Most are texts, so
    // swapping two of them would compile and put them in the wrong fields.
    const M m{titulo,
              zerosBefore360 ? QString(38, '0') : QString(),
              control.carteira,
              control.agencia,
              control.conta,
              control.contaDigito,
              control.nossoNumero,
              control.digito,
              sequence};
    return buildRecord<M>(kMensagem, m, 400, recordOf(titulo));
}

QString BradescoFamily400::fullAddress(const TTucaSacado &s)
{
    // Made at its length at once (a remittance joins one address per title).
    QString out;
    // The extra 4 is for the blanks between the five parts.
    out.reserve(s.Logradouro.size() + s.Numero.size() + s.Bairro.size() + s.Cidade.size()
                + s.UF.size() + 4);
    // Goes through pointers so that no part is copied.
    for (const QString *part : {&s.Logradouro, &s.Numero, &s.Bairro, &s.Cidade, &s.UF}) {
        // Compares addresses, not contents: the first part is recognised even if another has the
        // same text. An empty part still brings its blank, so an address without a number has two
        // blanks after the street.
        if (part != &s.Logradouro)
            out.append(QLatin1Char(' '));
        out.append(*part);
    }
    return out;
}

// ---- return

void BradescoFamily400::checkReturnBank(const ReturnLine &header, int numero,
                                        const char *text) const
{
    // The default of -1 can match no bank number, so a header without a readable number is refused
    // as well.
    if (header.integerOr(77, 3, -1) != numero) {
        throw Error(TucaBoleto()->NomeArqRetorno + QString::fromUtf8(text) + Nome);
    }
}

// The order of the tests is the rule: a protest date after the due date wins over occurrence 31,
// and both win over the title's own instructions. Each path returns four characters, two codes of
// two.
QString BradescoFamily400::instrucoes400(const TTucaTitulo &titulo, const QString &ocorrencia,
                                         const QString &where)
{
    const QDate venc = titulo.Vencimento();
    const auto two = [&where](const QString &v, const QString &field) {
        return zeroPad(v.trimmed(), 2, field, where);
    };
    // The protest date must be later than the due date; on the same day or before, it is ignored.
    // Due on 10 March with protest on 15 March gives 5 days and "0605".
    if (titulo.DataProtesto().isValid() && titulo.DataProtesto() > venc) {
        return QStringLiteral("06")
               + two(QString::number(daysBetween(venc, titulo.DataProtesto())),
                     QStringLiteral("Dias para protesto"));
    }
    if (ocorrencia == QLatin1String("31"))
        return QStringLiteral("9999");
    return two(titulo.Instrucao1(), QStringLiteral("Instrução 1"))
           + two(titulo.Instrucao2(), QStringLiteral("Instrução 2"));
}

TTucaBancoClass::PayeeFromFile BradescoFamily400::payeeOfFirstDetail(const ReturnLine &first,
                                                                     const QString &codigo,
                                                                     const QString &nome,
                                                                     const QString &agencia,
                                                                     const QString &conta)
{
    // A kind that is missing or unreadable reads as 0 and so is taken as a company.
    const bool cpf = first.integerOr(2, 2, 0) == 11;
    // Both documents end at position 17: the field has 14 positions, and a CPF, with 11 digits,
    // begins three later.
    return {.tipoInscricao = cpf ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica,
            .documento = cpf ? first.at(7, 11) : first.at(4, 14),
            .codigo = codigo,
            .nome = nome,
            .agencia = agencia,
            .agenciaDigito = QStringLiteral("0"),
            .conta = conta,
            .contaDigito = first.at(37, 1)};
}

void BradescoFamily400::readCooperativeReturn400(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    // Comes before anything is stored, so a file of another bank leaves the component's file data
    // as it was.
    checkReturnBank(header, Numero, "não é um arquivo de retorno do ");

    const QString codigoEmpresa = header.at(27, 20).trimmed();
    const QString nomeCedente = header.at(47, 30).trimmed();
    boleto->NumeroArquivo = header.integerOr(109, 5, 0);
    boleto->DataArquivo = header.date(95, "ddmmyy");
    boleto->DataCreditoLanc = header.date(380, "ddmmyy");

    // The payee's account as the detail records carry it: agency in five digits at 25-29,
    // account at 30-36 and its digit at 37.
    const ReturnLine first = lineAt(aRetorno, 2);
    // Starts at 26 and not at 25 to pass over the first of the five digits: with a width of 4,
    // "01234" gives "1234".
    const QString agencia = first.at(26, TamanhoAgencia).trimmed();
    const QString conta = first.at(30, TamanhoConta).trimmed();

    // Runs in both cases below, before the payee is compared or replaced.
    ValidarDadosRetorno(agencia, conta);
    if (!boleto->LeCedenteRetorno) {
        // The header's code is 20 positions wide with zeros on the left, so the payee's code is
        // widened before the comparison: "123" becomes seventeen zeros and 123.
        if (cedente().CodigoCedente.rightJustified(20, '0') != codigoEmpresa)
            throw Error(QStringLiteral("Código da Empresa do arquivo inválido"));
    } else {
        takePayee(payeeOfFirstDetail(first, codigoEmpresa, nomeCedente, agencia, conta));
    }
    // Comes last, so titles are created only once the payee has been accepted or taken from the
    // file.
    readTitles400(aRetorno, {71, 11, 22, 3});
}

void BradescoFamily400::readTitles400(const Cnab::ReturnFile &aRetorno, const DetailPositions &p)
{
    static const TextField kTexts[] = {
        {38, 25, nullptr, &TTucaTitulo::keepSeuNumero},
        {117, 10, nullptr, &TTucaTitulo::keepNumeroDocumento},
    };
    // Zeros (no date) and impossible dates read as no date.
    static const DateField kDates[] = {
        {111, "ddmmyy", &TTucaTitulo::DataOcorrencia},
        {296, "ddmmyy", &TTucaTitulo::DataCredito},
    };

    // Asking for the line after n keeps the last line, the trailer, out of the loop. In a file of
    // five lines, n takes 2, 3 and 4; with two lines the loop does not run.
    for (int n = 2; aRetorno.contains(n + 1); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        // The length is tested first because an empty line has no first character. Records of
        // other types are passed over without an error.
        if (line.length() == 0 || line.charAt(1) != QLatin1Char('1'))
            continue;
        TTucaTitulo &t = novoTitulo(line);
        readFields(t, line, kTexts, despesasECreditos400(), kDates);
        applyReturnOccurrence(t, line, 109);
        // A day of "00" means that the file brings no due date, and the title's own is then left
        // alone.
        if (line.field(147, 2) != QLatin1String("00"))
            t.setVencimento(line.date(147, "ddmmyy"));
        t.setValorDocumento(line.cents(153, 13, "Valor do título"));
        // The field may be wider than the bank's nosso número: the number is taken by its
        // value, and one too long for the bank is refused by the title; a letter, a sign or a
        // blank among its digits is a damaged line, as in the other layouts.
        t.checkNossoNumeroRead(line.field(p.nossoNumero, p.nossoNumeroWidth));
        // The raw field is checked before this step because digits() would quietly drop a stray
        // letter. Leading zeros go next, so "00000000123" becomes "123".
        t.setNossoNumero(
            LayoutRules::withoutLeadingZeros(digits(line.at(p.nossoNumero, p.nossoNumeroWidth))));
        t.setCarteira(line.field(p.carteira, p.carteiraWidth));
        // Called last, once the title's fields and occurrence are set. The call is virtual, so a
        // bank with motives elsewhere replaces just this step.
        readMotives400(t, line, line.integer(109, 2, "Código de ocorrência"));
    }
}

void BradescoFamily400::readMotives400(TTucaTitulo &titulo, const ReturnLine &line, int code)
{
    readMotivesAt319(titulo, line, code, false);
}

// Returns the payer held by the title, so the reference is good only while the title exists.
const TTucaSacado &BradescoFamily400::Detalhe400::s() const
{
    return t.Sacado();
}

QString BradescoFamily400::Detalhe400::livre(int width) const
{
    // In a full detail the empty text lets the field's own filling apply, which means zeros in the
    // numeric fields.
    if (completo)
        return QString();
    // Blanks of each width the detail leaves free, made once.
    static const QString kBlanks(60, QLatin1Char(' '));
    // left() returns at most the 60 blanks there are, so a free field wider than that needs a
    // longer constant; the widest in use is 19.
    return kBlanks.left(width);
}

// Writes the values as they were prepared, without deciding anything about the title; `where` is
// passed on to identify the record.
QString BradescoFamily400::detailRecord(const Detalhe400 &detalhe, const QString &where)
{
    return buildRecord<D>(kDetalhe, detalhe, 400, where);
}
