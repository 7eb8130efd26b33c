// Banco da Amazônia CNAB 240: one batch with segments P, Q and R per title; the CNAB 240 and
// CNAB 400 returns, read as Banco do Brasil's are. There is no CNAB 400 remittance.
#include "collection/banks/BancoAmazonia.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240.h"
#include "collection/Cnab240Return.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

using Cnab240::Row;
using R = Cnab240::Record;

// Fills a one-character position: an empty agency digit goes as "0", and a longer text keeps its
// first character.
QString firstOr0(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("0") : text.left(1);
}

// Each row gives a start position, a width, a kind, a label for messages and a function that takes
// the value from the record. These are the bank's own rows, laid after the shared and the Banco do
// Brasil ones in remessa240().
const Row kArquivoHeader[] = {
    {18, 1, A, "Tipo de inscrição",
     [](const R &r) { return Cnab240::fisicaOuJuridica(r.c.TipoInscricao); }},
    {33, 20, A, "Convênio", [](const R &r) { return digits(r.c.Convenio); }},
    {59, 12, N, "Conta", [](const R &r) { return r.c.Conta(); }},
    {73, 30, AT, "Nome do beneficiário", [](const R &r) { return removeAccents(r.c.Nome); }},
    {103, 30, Lit, "BANCO DA AMAZONIA"},
    {164, 3, Lit, "090"},
    {192, 20, A, "Ambiente", [](const R &r) { return Cnab240::ambiente(r.homologacao); }},
};

const Row kLoteHeader[] = {
    {14, 3, Lit, "047"},
    {18, 1, A, "Tipo de inscrição",
     [](const R &r) { return Cnab240::fisicaOuJuridica(r.c.TipoInscricao); }},
    {34, 20, A, "Convênio", [](const R &r) { return digits(r.c.Convenio); }},
    {60, 12, N, "Conta", [](const R &r) { return r.c.Conta(); }},
    {74, 30, AT, "Nome do beneficiário", [](const R &r) { return removeAccents(r.c.Nome); }},
};

const Row kSegmentoP[] = {
    {60, 1, A, "Tipo de documento",
     [](const R &r) {
         // A document type of zero or less counts as not set and goes as "1".
         return r.c.TipoDocumento > 0 ? QString::number(r.c.TipoDocumento) : QStringLiteral("1");
     }},
    {101, 5, N, "Agência cobradora", [](const R &r) { return r.c.Agencia(); }},
    {106, 1, A, "Dígito da agência cobradora",
     [](const R &r) { return firstOr0(r.c.AgenciaDigito); }},
};

// The payer's texts stand to the right of their fields, without accents; like any free text
// they are shortened to the field, keeping their first characters.
QString cut(const QString &text, int width)
{
    // Needed because these fields are aligned to the right; cutting here settles that the start of
    // the text is what survives.
    return text.left(width);
}

const Row kSegmentoQ[] = {
    {34, 40, AR, "Nome do pagador",
     [](const R &r) { return cut(removeAccents(r.p().NomeSacado), 40); }},
    {74, 40, AR, "Endereço do pagador",
     [](const R &r) {
         const TTucaSacado &p = r.p();
         return cut(removeAccents(joinAddress(p.Logradouro, p.Numero, p.Complemento)), 40);
     }},
    {114, 15, AR, "Bairro do pagador", [](const R &r) { return cut(removeAccents(r.p().Bairro), 15); }},
    {129, 8, AR, "CEP do pagador", [](const R &r) { return digits(r.p().CEP); }},
    {137, 15, AR, "Cidade do pagador",
     [](const R &r) { return cut(removeAccents(r.p().Cidade), 15); }},
    {152, 2, AR, "UF do pagador", [](const R &r) { return removeAccents(r.p().UF); }},
};

// The fine's code, date and amount are filled by prepareTitle240() before the segment is written;
// these rows just place them, one after the other, in positions 66 to 89.
const Row kSegmentoR[] = {
    {66, 1, A, "Código da multa", [](const R &r) { return r.codigoMulta; }},
    {67, 8, A, "Data da multa", [](const R &r) { return r.dataMulta; }},
    {75, 15, N, "Valor da multa", [](const R &r) { return r.valorMulta; }},
    {200, 32, N},
    {232, 9, A},
};

// Position 30 tells the bank that the titles carry the 20-digit nosso número.
const Row kArquivoTrailer[] = {
    {30, 6, A, "Contas",
     [](const R &r) {
         return r.layout.TamanhoMaximoNossoNum == 20 ? QStringLiteral("000003") : QString();
     }},
};

// A kind outside the table goes out unchanged, so a title that already holds the bank's own code
// keeps it: "DM" becomes "02" and "02" stays "02". The comparison is exact, so "dm" is not
// translated.
QString especie240(const QString &especieDoc)
{
    struct Row
    {
        const char *especie;
        const char *codigo;
    };
    static constexpr Row kRows[] = {{"DM", "02"}, {"RC", "17"}, {"NP", "12"},
                                    {"NS", "16"}, {"ND", "19"}, {"DS", "04"}};
    for (const Row &r : kRows) {
        if (especieDoc == QLatin1String(r.especie))
            return QString::fromLatin1(r.codigo);
    }
    return especieDoc;
}

} // namespace

// Throws before touching the list, as do the other two CNAB 400 writers below, so a request for
// that layout ends at its first record.
void TTucaBancoAmazonia::GerarRegistroHeader400(int, QStringList &)
{
    throw Error(QStringLiteral("CNAB 400 não implementado."));
}

void TTucaBancoAmazonia::GerarRegistroTransacao400(const TTucaTitulo &, QStringList &)
{
    throw Error(QStringLiteral("CNAB 400 não implementado."));
}

void TTucaBancoAmazonia::GerarRegistroTrailler400(QStringList &)
{
    throw Error(QStringLiteral("CNAB 400 não implementado."));
}

const Cnab240::Remittance &TTucaBancoAmazonia::remessa240()
{
    // Each record is a stack of row tables running from the general to the particular: shared
    // rows, then Banco do Brasil's, then this bank's. Segment R has no Banco do Brasil layer, and
    // segment Q adds the shared rows for a title without a guarantor. The rows hold no payee data,
    // which is why one static object can serve every instance.
    static const Cnab240::Remittance r{
        .arquivoHeader = {Cnab240::kArquivoHeader, kArquivoHeader240, kArquivoHeader},
        .loteHeader = {Cnab240::kLoteHeader, kLoteHeader240, kLoteHeader},
        .segmentos = {{{Cnab240::kSegmentoP, kSegmentoP240, kSegmentoP}},
                      {{Cnab240::kSegmentoQ, kSegmentoQ240, Cnab240::kSemSacadorAvalista, kSegmentoQ}},
                      {{Cnab240::kSegmentoR, kSegmentoR}}},
        .loteTrailer = {Cnab240::kLoteTrailer, kLoteTrailer240},
        .arquivoTrailer = {Cnab240::kArquivoTrailer, kArquivoTrailer},
        .movimentos = BancoBrasilCodes::kMovimentos240,
    };
    return r;
}

void TTucaBancoAmazonia::prepareTitle240(Cnab240::Record &r)
{
    // Fills the fields of the record that the segment rows later read. The payee and the title are
    // the sources; the title itself is not changed.
    const TTucaTitulo &titulo = r.t();
    const TTucaCedente &c = cedente();

    // When the bank issues the slip and numbers the title itself, the number goes as "0".
    QString nc;
    QString digito;
    if (bancoNumera240(titulo)) {
        // The zeros are cut down to a single "0" below, and the space stands in the digit's place,
        // so the bank receives "0 ".
        nc = QString(20, '0');
        digito = QStringLiteral(" ");
    } else {
        nc = MontarNossoNumeroCompleto(titulo);
        // No digit goes with a 20-digit number or a seven-character convênio. The digit is worked
        // out from the title's own number, not from nc, so stripping the zeros afterwards does not
        // affect it.
        const bool semDigito =
            CalcularTamMaximoNossoNumero(titulo.Carteira(), titulo.NossoNumero(), QString()) == 20
            || c.Convenio.trimmed().size() == 7;
        if (!semDigito)
            digito = CalcularDigitoVerificador(titulo);
    }
    // The bank takes the number without its leading zeros.
    while (nc.size() > 1 && nc.startsWith('0'))
        nc.remove(0, 1);
    // The digit is added after the zeros are gone, so it is kept even when it is "0". With a
    // four-digit convênio, "0012345678901234" sums to 293, remainder 7, digit 4, and goes as
    // "123456789012344".
    r.nossoNumero = nc + digito;

    r.especie = especie240(titulo.EspecieDoc);
    // Just the first significant digit is sent: "001" and "17" both give "1". A carteira that is
    // not a number gives "0".
    r.carteira = QString::number(toIntOr(titulo.Carteira(), 0)).left(1);

    datasJurosDesconto240(r);
    r.codigoJuros = titulo.ValorMoraJuros > Currency() ? QStringLiteral("1") : QStringLiteral("3");
    // Code 0 means no discount, whatever date the title holds. With a discount, a valid limit date
    // gives 1 and a missing one gives 3.
    if (titulo.ValorDesconto <= Currency())
        r.codigoDesconto = QStringLiteral("0");
    else if (titulo.DataDesconto().isValid())
        r.codigoDesconto = QStringLiteral("1");
    else
        r.codigoDesconto = QStringLiteral("3");

    // Protest after more than five days is counted in calendar days, within five in business
    // days.
    const QDate venc = titulo.Vencimento();
    // A protest date on or before the due date counts as no protest. Due on the 10th, a protest on
    // the 15th is 5 days and code 2; on the 16th it is 6 days and code 1.
    if (titulo.DataProtesto().isValid() && titulo.DataProtesto() > venc) {
        const int dias = daysBetween(venc, titulo.DataProtesto());
        r.codigoProtesto = dias > 5 ? QStringLiteral("1") : QStringLiteral("2");
        r.diasProtesto = QString::number(dias);
    } else {
        r.codigoProtesto = QStringLiteral("3");
        r.diasProtesto = QStringLiteral("00");
    }

    if (titulo.PercentualMulta() > 0) {
        // A fixed amount is not a percentage: code 1 says so.
        r.codigoMulta = titulo.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2");
        // The fine runs from the day interest starts.
        r.dataMulta = date(titulo.DataMoraJuros(), "ddmmyyyy");
        // Two decimal places are implied in both forms: a fine of 2.5 percent goes as 250, and a
        // fixed one of 10.50 goes as 1050.
        r.valorMulta = QString::number(roundHalfEven(titulo.PercentualMulta() * 100.0));
    } else {
        r.codigoMulta = QStringLiteral("0");
        r.dataMulta = QStringLiteral("00000000");
    }
}

void TTucaBancoAmazonia::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const Return240 file(*boleto, aRetorno, Numero, Nome);
    const ReturnLine &header = file.header();
    // The zeros go first and the spaces after, so "00001234" followed by blanks becomes "1234". A
    // field of zeros alone keeps one "0".
    QString convenioLido = header.at(33, 20);
    while (convenioLido.size() > 1 && convenioLido.startsWith('0'))
        convenioLido.remove(0, 1);
    convenioLido = convenioLido.trimmed();

    TTucaCedente &c = cedente();
    // Unless the payee is to be taken from the file, its document must match the configured one.
    // The check comes before any title is read, so a return of another payee changes none of them.
    if (!boleto->LeCedenteRetorno) {
        if (file.documentoCedente() != digits(c.CNPJCPF()))
            throw Error(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    }
    PayeeFromFile payee = payeeOfHeader240(header);
    // Replaces whatever convênio the family's header reading found with the one cleaned above, so
    // this must come before takeKindOrPayee().
    payee.convenio = convenioLido;
    takeKindOrPayee(payee);

    // A six-digit convênio puts the number in the 20 positions after it.
    SegmentT segmentoT = segmentoT240();
    // c is a reference to the payee, so this test sees the convênio as it stands after
    // takeKindOrPayee(), not as it was on entry.
    if (c.Convenio.trimmed().size() == 6)
        segmentoT.nossoNumero = {44, 20};
    // A named object, so it lasts until the function returns and covers the whole of readTitles();
    // an unnamed one would be destroyed at the end of this statement.
    const NossoNumSizeDuring size(*this, 20);
    // The first function finds or makes the title from its segment T, and the second completes
    // that same title with the amounts of segment U.
    file.readTitles(
        [&](const ReturnLine &line) -> TTucaTitulo & { return readSegmentT240(line, segmentoT); },
        [](TTucaTitulo &t, const ReturnLine &line) {
            readSegmentU(t, line, kSegmentoUValorPagoRecebido);
        });
}

void TTucaBancoAmazonia::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    // The payee's convênio chooses the layout; the file's header does not.
    const bool convenio7 = cedente().Convenio.trimmed().size() > 6;
    // Seven or more characters of convênio give {true, 71, 10}; a shorter or empty one gives
    // {false, 63, 11}. The three values belong together and must change together.
    readReturn400(aRetorno, {convenio7, convenio7 ? 71 : 63, convenio7 ? 10 : 11});
}
