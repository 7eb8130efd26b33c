// Cecred CNAB 240: one batch with segments P, Q and R per title, and the return with segments
// T and U.
#include "collection/banks/BancoCecred.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240.h"
#include "collection/Cnab240Return.h"
#include "collection/LayoutRules.h"
#include "collection/ReturnDetails.h"

using namespace Cnab;

namespace {

using Cnab240::Row;
using R = Cnab240::Record;

// Each row gives a start column, counted from 1, a width, a kind, a label and the function that
// reads the value from the record. The widths must meet the next field: the convênio takes columns
// 33 to 52 and the name 73 to 102, right before the literal at 103.
const Row kArquivoHeader[] = {
    {18, 1, A, "Tipo de inscrição",
     [](const R &r) { return Cnab240::juridicaOuFisica(r.c.TipoInscricao); }},
    {33, 20, A, "Convênio", [](const R &r) { return r.c.Convenio; }},
    {58, 1, NR, "Dígito da agência", [](const R &r) { return r.c.AgenciaDigito; }},
    {71, 1, NR, "Dígito da conta", [](const R &r) { return r.c.ContaDigito; }},
    {72, 1, A, "Dígito da agência/conta",
     [](const R &r) { return r.c.DigitoVerificadorAgenciaConta; }},
    {73, 30, AT, "Nome do beneficiário",
     [](const R &r) { return upperAscii(removeAccents(r.c.Nome)); }},
    {103, 30, Lit, "CEDRED"},
};

// From the convênio on, these fields sit one column later than in the file header: 33 becomes 34,
// 58 becomes 59, 71 becomes 72 and 72 becomes 73. A field changed in one table has to be changed
// in the other with that shift.
const Row kLoteHeader[] = {
    {18, 1, A, "Tipo de inscrição",
     [](const R &r) { return Cnab240::juridicaOuFisica(r.c.TipoInscricao); }},
    {34, 20, A, "Convênio", [](const R &r) { return r.c.Convenio; }},
    {59, 1, NR, "Dígito da agência", [](const R &r) { return r.c.AgenciaDigito; }},
    {72, 1, NR, "Dígito da conta", [](const R &r) { return r.c.ContaDigito; }},
    {73, 1, A, "Dígito da agência/conta",
     [](const R &r) { return r.c.DigitoVerificadorAgenciaConta; }},
};

// Simple collection has no case of its own. It takes the default "1", and so would a value newly
// added to the enum.
QString carteiraTitulo(TTucaCaracTitulo c)
{
    switch (c) {
    case TTucaCaracTitulo::tcVinculada: return QStringLiteral("2");
    case TTucaCaracTitulo::tcCaucionada: return QStringLiteral("3");
    case TTucaCaracTitulo::tcDescontada: return QStringLiteral("4");
    default: return QStringLiteral("1");
    }
}

// The default "3" also covers cjIsento, the value that temSegmentoR tests to leave segment R out.
QString codigoJuros(TTucaCodigoJuros c)
{
    switch (c) {
    case TTucaCodigoJuros::cjValorDia: return QStringLiteral("1");
    case TTucaCodigoJuros::cjTaxaMensal: return QStringLiteral("2");
    default: return QStringLiteral("3");
    }
}

// Calendar days and working days both become "1", so this column does not tell them apart.
QString codigoProtesto(TTucaCodigoNegativacao c)
{
    switch (c) {
    case TTucaCodigoNegativacao::cnProtestarCorrido:
    case TTucaCodigoNegativacao::cnProtestarUteis: return QStringLiteral("1");
    case TTucaCodigoNegativacao::cnNegativar: return QStringLiteral("2");
    default: return QStringLiteral("3");
    }
}

// Columns 18 to 36 are one unbroken run: branch (5), its digit (1), account (12) and its digit
// (1). A change to one width shifts the start of those after it.
const Row kSegmentoP[] = {
    {18, 5, N, "Agência", [](const R &r) { return r.c.Agencia(); }},
    {23, 1, NR, "Dígito da agência", [](const R &r) { return r.c.AgenciaDigito; }},
    {24, 12, N, "Conta", [](const R &r) { return r.c.Conta(); }},
    {36, 1, NR, "Dígito da conta", [](const R &r) { return r.c.ContaDigito; }},
    {58, 1, A, "Carteira", [](const R &r) { return carteiraTitulo(r.t().CaracTitulo); }},
    // The bank's code of the kind, in the file only: the title keeps its own.
    {107, 2, A, "Espécie do título",
     [](const R &r) {
         // The comparison is exact and case-sensitive: only "DM" gives "02", while "dm", an empty
         // kind or any other kind gives "04".
         return r.t().EspecieDoc == QLatin1String("DM") ? QStringLiteral("02")
                                                        : QStringLiteral("04");
     }},
    {118, 1, A, "Código de juros", [](const R &r) { return codigoJuros(r.t().CodigoMoraJuros); }},
    {142, 1, A, "Código do desconto",
     [](const R &r) {
         // The kinds of discount are not told apart here: whatever differs from cdSemDesconto is
         // sent as "1".
         return r.t().CodigoDesconto == TTucaCodigoDesconto::cdSemDesconto ? QStringLiteral("0")
                                                                           : QStringLiteral("1");
     }},
    {221, 1, A, "Código de protesto",
     [](const R &r) { return codigoProtesto(r.t().CodigoNegativacao); }},
    {224, 1, Lit, "2"},
    {225, 3, A},
};

const Row kSegmentoQ[] = {
    {18, 1, A, "Tipo de inscrição do pagador",
     [](const R &r) { return Cnab240::juridicaOuFisica(r.p().Pessoa); }},
};

// These rows read valorMulta, which prepareTitle240 works out, so that method must have run for
// the title first. It leaves the field as it was when the title has no fine.
const Row kSegmentoR[] = {
    {66, 1, A, "Código da multa",
     [](const R &r) {
         // This code tells the bank how to read the fine's value: "2" for a percentage, "1" for an
         // amount in cents. prepareTitle240 tests the same CodigoMulta to choose the unit, so the
         // two conditions must stay alike.
         return r.t().CodigoMulta == TTucaCodigoMulta::cmPercentual ? QStringLiteral("2")
                                                                    : QStringLiteral("1");
     }},
    {67, 8, A, "Data da multa",
     [](const R &r) {
         // The fine starts on the same date as the interest. The zeros are needed because
         // temSegmentoR also lets through a title with interest and no fine.
         return r.t().PercentualMulta() > 0 ? date(r.t().DataMoraJuros(), "ddmmyyyy")
                                          : QStringLiteral("00000000");
     }},
    {75, 15, N, "Valor da multa", [](const R &r) { return r.valorMulta; }},
};

// Segment R carries the fine: it goes unless the title is free of interest and has no fine.
bool temSegmentoR(const R &r)
{
    // A title with daily interest and a fine of 0 still gets segment R, while one with cjIsento
    // gets it only when its fine is above zero.
    return r.t().CodigoMoraJuros != TTucaCodigoJuros::cjIsento || r.t().PercentualMulta() > 0;
}

using enum TTucaTipoOcorrencia;
// Only the movements particular to this bank stand here; remessa240 hands over the shared ones
// separately as movimentosComuns. The texts are null because these rows serve to write codes.
const Occurrences::Code kMovimentos[] = {
    {31, toRemessaAlterarNomeEnderecoSacado, nullptr},
    {93, toRemessaNegativacaoSerasa, nullptr},
    {94, toRemessaExcluirNegativacaoSerasa, nullptr},
};

} // namespace

// The layout is built once, on the first call, and shared by all titles and payees. Nothing that
// belongs to one title may be stored in it; such values reach the rows through the Record.
const Cnab240::Remittance &TTucaBancoCecred::remessa240()
{
    // Segments are numbered on from those of the titles before each one in the list.
    static const Cnab240::Remittance r{
        .arquivoHeader = {Cnab240::kArquivoHeader, kArquivoHeader},
        .loteHeader = {Cnab240::kLoteHeader, kLoteHeader},
        .segmentos = {{{Cnab240::kSegmentoP, kSegmentoP}},
                      {{Cnab240::kSegmentoQ, Cnab240::kSemSacadorAvalista, kSegmentoQ}},
                      {{Cnab240::kSegmentoR, kSegmentoR}, temSegmentoR}},
        .loteTrailer = {Cnab240::kLoteTrailer},
        .arquivoTrailer = {Cnab240::kArquivoTrailer},
        .movimentos = kMovimentos,
        .movimentosComuns = Cnab240::kMovimentos,
        .numbering = Cnab240::Numbering::ByList,
    };
    return r;
}

// Fills the record fields that need working out before the rows can copy them: the nosso número,
// the days to protest and the fine.
void TTucaBancoCecred::prepareTitle240(Cnab240::Record &r)
{
    const TTucaTitulo &titulo = r.t();
    r.nossoNumero = FormatarNossoNumeroCecred(titulo);
    const QDate protesto = titulo.DataProtesto();
    // The protest date must fall after the due date: due on the 10th with protest on the 15th
    // gives "5". A missing date, an earlier one or the due date itself gives "00".
    r.diasProtesto = protesto.isValid() && protesto > titulo.Vencimento()
                         ? QString::number(daysBetween(titulo.Vencimento(), protesto))
                         : QStringLiteral("00");
    // For a fixed fine of 2% on 1,234.56, 123456 cents times 2 over 100 is 2469.12, sent as 2469.
    // An exact half goes to the even cent: 1% of 100.50 is 100.5 cents and becomes 100.
    if (titulo.PercentualMulta() > 0) {
        // With a fixed fine the percentage is taken of the title's amount.
        r.valorMulta = titulo.CodigoMulta == TTucaCodigoMulta::cmPercentual
                           ? LayoutRules::hundredths(titulo.PercentualMulta())
                           : QString::number(roundHalfEven(
                                 double(scaledHalfEven(titulo.ValorDocumento(), 2))
                                 * titulo.PercentualMulta() / 100.0));
    }
}

// Handles the header first, with its bank, document and account checks, and goes on to the titles
// only after that.
void TTucaBancoCecred::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    LayoutRules::checkReturnBank(*this, header, 1, Numero);
    boleto->DataArquivo = header.date(144, "ddmmyyyy");
    boleto->NumeroArquivo = header.integerOr(158, 6, 0);
    // Only a "1" means a person. An unreadable column falls back to 0 and so counts as a company.
    const bool pessoaFisica = header.integerOr(18, 1, 0) == 1;
    QString documento = digits(header.at(19, 14));
    // The header keeps the document in 14 columns, so a CPF arrives with three zeros in front:
    // "00012345678901" becomes "12345678901". Without the cut it would not match an 11-digit CPF.
    if (pessoaFisica && documento.size() > 11)
        documento = documento.right(11);

    ValidarDadosRetorno(QString(), QString(), documento);
    checkAccount(payeeOfHeader240(header));
    // The payee is replaced only after the checks above. Done earlier, the file's document would
    // be compared with itself.
    if (boleto->LeCedenteRetorno) {
        TTucaCedente &c = cedente();
        c.Nome = header.at(73, 30).trimmed();
        c.TipoInscricao = pessoaFisica ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica;
        c.setCNPJCPF(documento);
    }

    // One SegmentT serves the whole file, captured by reference in the reader below, so its
    // options must be set before the loop starts.
    SegmentT segmentoT;
    segmentoT.nossoNumero.keep = SegmentT::Keep::Trimmed;
    forEachTitleSegment(
        aRetorno,
        [&](const ReturnLine &line) -> TTucaTitulo & { return readSegmentT240(line, segmentoT); },
        [](TTucaTitulo &t, const ReturnLine &line) {
            // Column 14 holds the segment letter. A U line completes the title that its T line
            // found, and lines with another letter leave the title unchanged.
            if (line.charAt(14) == 'U')
                readFields(t, line, {}, kSegmentoUCreditosEm108, kSegmentoUDatas);
        });
}
