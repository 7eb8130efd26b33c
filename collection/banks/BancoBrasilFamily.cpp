// Return reading that Banco do Brasil and Banco da Amazônia share.
#include "collection/banks/BancoBrasilFamily.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240Return.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

using Cnab240::Row;
using R = Cnab240::Record;

// A one-character field that the bank wants filled: the first character, or "0".
QString firstOr0(const QString &text)
{
    // left(1) keeps the field at one character even when the stored digit is longer: "12" gives
    // "1".
    return text.isEmpty() ? QStringLiteral("0") : text.left(1);
}

const Row kArquivoHeaderRows[] = {
    {58, 1, A, "Dígito da agência", [](const R &r) { return firstOr0(r.c.AgenciaDigito); }},
    {71, 1, A, "Dígito da conta", [](const R &r) { return firstOr0(r.c.ContaDigito); }},
};

// The same two digits as in the file header, each one column further right: 59 and 72 instead of
// 58 and 71.
const Row kLoteHeaderRows[] = {
    {59, 1, A, "Dígito da agência", [](const R &r) { return firstOr0(r.c.AgenciaDigito); }},
    {72, 1, A, "Dígito da conta", [](const R &r) { return firstOr0(r.c.ContaDigito); }},
};

// The first four rows join without a gap: agency 18 to 22, its digit 23, account 24 to 35, its
// digit 36. A change of one width moves the rest. The two dates are only copied from the record,
// so datasJurosDesconto240 must have filled them before the segment is built.
const Row kSegmentoPRows[] = {
    {18, 5, N, "Agência", [](const R &r) { return r.c.Agencia(); }},
    {23, 1, A, "Dígito da agência", [](const R &r) { return firstOr0(r.c.AgenciaDigito); }},
    {24, 12, N, "Conta", [](const R &r) { return r.c.Conta(); }},
    {36, 1, A, "Dígito da conta", [](const R &r) { return firstOr0(r.c.ContaDigito); }},
    {119, 8, A, "Data de juros", [](const R &r) { return r.dataJuros; }},
    {143, 8, A, "Data do desconto", [](const R &r) { return r.dataDesconto; }},
    {224, 1, Lit, "0"},
    {225, 3, Lit, "000"},
};

const Row kSegmentoQRows[] = {
    {18, 1, A, "Tipo de inscrição do pagador",
     [](const R &r) { return Cnab240::juridicaOuFisica(r.p().Pessoa); }},
};

// One row without a value covers columns 24 to 115, all the totals together.
const Row kLoteTrailerRows[] = {
    {24, 92, N},
};

} // namespace

const Cnab240::Rows BancoBrasilFamily::kArquivoHeader240(kArquivoHeaderRows);
const Cnab240::Rows BancoBrasilFamily::kLoteHeader240(kLoteHeaderRows);
const Cnab240::Rows BancoBrasilFamily::kSegmentoP240(kSegmentoPRows);
const Cnab240::Rows BancoBrasilFamily::kSegmentoQ240(kSegmentoQRows);
const Cnab240::Rows BancoBrasilFamily::kLoteTrailer240(kLoteTrailerRows);

bool BancoBrasilFamily::bancoNumera240(const TTucaTitulo &titulo) const
{
    // A carteira that is not a number becomes 0, which is not in the list below, so such a title
    // is never left to the bank's numbering.
    const int carteira = toIntOr(titulo.Carteira(), 0);
    const bool carteiraDoBanco = carteira == 11 || carteira == 12 || carteira == 15
                                 || carteira == 17 || carteira == 31 || carteira == 51;
    const QString &numero = titulo.NossoNumero();
    // A number made only of zeros counts as missing: "000" has three zeros in three characters.
    // "0000123" has four in seven and is the title's own number.
    const bool semNumero = !isNumber(numero) || numero.count('0') == numero.size();
    return carteiraDoBanco && cedente().ResponEmissao != TTucaResponEmissao::tbCliEmite
           && semNumero;
}

void BancoBrasilFamily::datasJurosDesconto240(Cnab240::Record &r)
{
    const TTucaTitulo &titulo = r.t();
    // The comparison is strict, so an amount of zero writes no date even when the title has one.
    const bool juros = titulo.ValorMoraJuros > Currency();
    r.dataJuros = juros && titulo.DataMoraJuros().isValid()
                      ? date(titulo.DataMoraJuros(), "ddmmyyyy")
                      : QStringLiteral("00000000");
    const bool desconto = titulo.ValorDesconto > Currency();
    r.dataDesconto = desconto && titulo.DataDesconto().isValid()
                         ? date(titulo.DataDesconto(), "ddmmyyyy")
                         : QStringLiteral("00000000");
}

int BancoBrasilFamily::motiveCode(const ReturnLine &line, int start)
{
    // Blanks have to be caught before integer(), which would refuse them. The 0 returned is also a
    // real code in some tables, such as kBaixa240Rows.
    if (Cnab::trimmedField(line.field(start, 2)).isEmpty())
        return 0;
    return line.integer(start, 2, "Motivo da ocorrência");
}

QString BancoBrasilFamily::numberOf(const QString &value, const QString &what)
{
    const QString t = value.trimmed();
    if (!isNumber(t))
        throw Error(QStringLiteral("%1 \"%2\" do cedente não é um número.").arg(what, value));
    int i = 0;
    // Stops before the last character so that one digit remains: "00120" becomes "120", and "000"
    // becomes "0" rather than an empty text.
    while (i < t.size() - 1 && t.at(i) == '0')
        ++i;
    return t.mid(i);
}

QString BancoBrasilFamily::codigoRemessa(Occurrences::Table table, TTucaTipoOcorrencia tipo)
{
    // The result depends on the table passed: toRemessaDispensarJuros finds row 11 in kComandos400
    // and row 31 in kMovimentos240.
    const Occurrences::Code *row = Occurrences::byTipo({table}, tipo);
    return row ? Occurrences::codeText(row->code) : QStringLiteral("01");
}

TTucaBancoClass::PayeeFromFile BancoBrasilFamily::payeeOfHeader400(const Cnab::ReturnLine &header,
                                                                   TTucaBoleto &boleto,
                                                                   const QString &convenio)
{
    // These two assignments change the component itself. readReturn400 calls this before it checks
    // the account, so number and date are already replaced if that check fails.
    boleto.NumeroArquivo = header.integerOr(101, 7, 0);
    boleto.DataArquivo = header.date(95, "ddmmyy");
    return {.tipoInscricao = std::nullopt,
            .codigo = convenio,
            .nome = header.at(47, 30).trimmed(),
            .agencia = header.at(27, 4).trimmed(),
            .agenciaDigito = header.at(31, 1),
            .conta = header.at(32, 8).trimmed(),
            .contaDigito = header.at(40, 1),
            .convenio = convenio};
}

TTucaBancoClass::PayeeFromFile
BancoBrasilFamily::contaDoCabecalho400(const PayeeFromFile &cabecalho)
{
    PayeeFromFile conta = cabecalho;
    // Works on a copy, so the caller's payee keeps its code for takePayee.
    conta.codigo = QString();
    return conta;
}

void BancoBrasilFamily::readReturn400(const Cnab::ReturnFile &aRetorno, const Return400Layout &layout)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    // A missing or unreadable bank number becomes -1, which matches no bank, so the file is
    // refused before anything is taken from it.
    if (header.integerOr(77, 3, -1) != Numero) {
        throw Error(boleto->NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ")
                    + Nome);
    }
    const PayeeFromFile payee = payeeOfHeader400(
        header, *boleto, (layout.convenio7 ? header.at(150, 7) : header.at(41, 6)).trimmed());
    ValidarDadosRetorno(payee.agencia, payee.conta);
    // Must come before takePayee: checked afterwards, the file's account would be compared with
    // itself.
    checkAccount(contaDoCabecalho400(payee));
    if (boleto->LeCedenteRetorno)
        takePayee(payee);

    static const TextField kTexts[] = {
        {117, 10, nullptr, &TTucaTitulo::keepNumeroDocumento},
    };
    // After the credits that most banks share: the collection tariff.
    static const AmountField kAmounts[] = {
        {182, 7, &TTucaTitulo::ValorDespesaCobranca, "Tarifa de cobrança"},
        {189, 13, &TTucaTitulo::ValorOutrasDespesas, "Outras despesas"},
    };
    static const DateField kDates[] = {
        {111, "ddmmyy", &TTucaTitulo::DataOcorrencia},
        {176, "ddmmyy", &TTucaTitulo::DataCredito},
    };

    // Details are of type "1", and of type "7" as well for convênios of seven digits.
    for (int n = 2; aRetorno.contains(n + 1); ++n) {
        // The loop runs only while another line follows, so the last line is not read as a detail.
        // With five lines, n takes the values 2, 3 and 4.
        const ReturnLine line = lineAt(aRetorno, n);
        // An empty line gives a null character, which matches no detail type and is skipped.
        const QChar kind = line.length() > 0 ? line.charAt(1) : QChar();
        if (!(kind == QLatin1Char('1') || (layout.convenio7 && kind == QLatin1Char('7'))))
            continue;
        TTucaTitulo &t = novoTitulo(line);
        t.setSeuNumero(line.at(layout.convenio7 ? 39 : 38, 25));
        readFields(t, line, kTexts, creditos400(), {});
        readFields(t, line, {}, kAmounts, kDates);
        // Has to precede the blocks below, which take their description and motive type from
        // OcorrenciaOriginal.
        applyReturnOccurrence(t, line, 109);
        const int codigo = line.integer(109, 2, "Código de ocorrência");
        // Settlements say how the title was paid.
        if ((codigo >= 5 && codigo <= 8) || codigo == 15 || codigo == 46) {
            // The two layouts store the code differently: occurrence 06 is kept as "06" for
            // seven-digit convênios and as "6" otherwise.
            t.CodigoLiquidacao = layout.convenio7 ? line.at(109, 2) : QString::number(codigo);
            t.CodigoLiquidacaoDescricao = t.OcorrenciaOriginal.Descricao();
        }
        if (codigo >= 2 && codigo <= 10) {
            const int at = layout.convenio7 ? 87 : 81;
            // The raw text and its description are added together, one each per detail, so the
            // same index in both lists refers to the same motive.
            t.MotivoRejeicaoComando() << line.at(at, 2);
            t.DescricaoMotivoRejeicaoComando()
                << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motiveCode(line, at));
        }
        t.setVencimento(line.date(147, "ddmmyy"));
        t.setValorDocumento(line.cents(153, 13, "Valor do título"));
        t.setCarteira(line.field(107, 2));
        t.keepNossoNumero(line.field(layout.nossoNumeroStart, layout.nossoNumeroWidth));
    }
}

Cnab::SegmentT BancoBrasilFamily::segmentoT240()
{
    Cnab::SegmentT t;
    t.tarifaLabel = "Tarifa de cobrança";
    t.motivos.code = Cnab::MotiveColumns::Code::Number;
    return t;
}
