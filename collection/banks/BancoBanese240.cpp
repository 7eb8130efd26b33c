// Banese CNAB 240: one batch with segments P, Q and R per title, and the return with segments
// T, U and W.
#include "collection/banks/BancoBanese.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240.h"
#include "collection/Cnab240Return.h"
#include "collection/LayoutRules.h"
#include "collection/ReturnDetails.h"
#include "collection/banks/CaixaEconomica.h"

using namespace Cnab;

namespace {

using Cnab240::Row;
using R = Cnab240::Record;

// Free text right-aligned in its field, cut to it.
QString direita(const QString &text, int width)
{
    // Only trims and cuts, keeping the beginning: " Maria Silva " with width 5 gives "Maria".
    // Placing the text to the right is left to the row's AR kind.
    return text.trimmed().left(width);
}

// Holds only the fields in which the bank has its own say; remessa240 lists these rows after the
// common ones for the same record.
const Row kArquivoHeader[] = {
    {58, 1, N, "Dígito da agência", [](const R &r) { return r.c.AgenciaDigito; }},
    {59, 12, N, "Conta", [](const R &r) { return r.c.Conta(); }},
    {71, 1, N, "Dígito da conta", [](const R &r) { return r.c.ContaDigito; }},
    {103, 30, Lit, "BANESE"},
    {164, 3, Lit, "101"},
    {192, 20, AR, "Uso da empresa", [](const R &r) { return Cnab240::ambiente(r.homologacao); }},
};

// Agency digit, account and account digit stand one position further on than in the file header
// (59, 60 and 72 against 58, 59 and 71), so rows can't be copied from one table to the other.
const Row kLoteHeader[] = {
    {14, 3, Lit, "060"},
    {59, 1, N, "Dígito da agência", [](const R &r) { return r.c.AgenciaDigito; }},
    {60, 12, N, "Conta", [](const R &r) { return r.c.Conta(); }},
    {72, 1, N, "Dígito da conta", [](const R &r) { return r.c.ContaDigito; }},
    {74, 30, AR, "Nome do beneficiário", [](const R &r) { return direita(r.c.Nome, 30); }},
};

// The title's number in the batch, written in each of its three segments.
const Row kRegistro[] = {
    {9, 5, N, "Registro", [](const R &r) { return QString::number(r.tituloNoLote); }},
};

// The nosso número loses its first two digits and is filled to 17: "12345678" is passed on as
// 345678 with eleven zeros in front. The number is the title's own, without the check digit the
// CNAB 400 record adds.
const Row kSegmentoP[] = {
    {23, 1, N, "Dígito da agência", [](const R &r) { return r.c.AgenciaDigito; }},
    {24, 12, N, "Conta", [](const R &r) { return r.c.Conta(); }},
    {36, 1, N, "Dígito da conta", [](const R &r) { return r.c.ContaDigito; }},
    {38, 20, N, "Nosso número",
     [](const R &r) {
         // The bank's field starts at the number's third digit.
         return zeroPad(digits(r.t().NossoNumero()).mid(2), 17, QStringLiteral("Nosso número"),
                        recordOf(r.t()));
     }},
    {58, 5, Lit, "11122"},
    {142, 1, A, "Código do desconto",
     [](const R &r) {
         return r.t().ValorDesconto > Currency() ? QStringLiteral("1") : QStringLiteral("0");
     }},
    {196, 25, N, "Uso da empresa",
     [](const R &r) {
         // The title's own number goes first; the document number stands in only when that is
         // empty.
         return r.t().SeuNumero().isEmpty() ? r.t().NumeroDocumento() : r.t().SeuNumero();
     }},
    {240, 1, Lit, "1"},
};

const Row kSegmentoQ[] = {
    {18, 1, A, "Tipo de inscrição do pagador",
     [](const R &r) { return Cnab240::juridicaOuFisica(r.p().Pessoa); }},
    {34, 40, AR, "Nome do pagador", [](const R &r) { return direita(r.p().NomeSacado, 40); }},
    {74, 40, AR, "Endereço do pagador",
     [](const R &r) {
         // The complement comes last, so it is the first part lost when the address passes 40
         // characters. An empty one leaves no trace, since direita trims the space before it.
         return direita(r.p().Logradouro + ' ' + r.p().Numero + ' ' + r.p().Complemento, 40);
     }},
    {114, 15, AR, "Bairro do pagador", [](const R &r) { return direita(r.p().Bairro, 15); }},
    {137, 15, AR, "Cidade do pagador", [](const R &r) { return direita(r.p().Cidade, 15); }},
    {152, 2, AR, "UF do pagador", [](const R &r) { return r.p().UF; }},
    {154, 1, A, "Tipo de inscrição do avalista",
     [](const R &r) {
         // Here the guarantor's name decides whether there is one, whereas the CNAB 400 detail
         // looks at the document.
         if (r.a().NomeAvalista.isEmpty())
             return QStringLiteral("0");
         return Cnab240::juridicaOuFisica(r.a().Pessoa);
     }},
    {170, 40, AR, "Nome do avalista", [](const R &r) { return direita(r.a().NomeAvalista, 40); }},
    {213, 20, N},
};

// The penalty date is not worked out here: prepareTitle240 has to fill r.dataMulta before these
// rows are read.
const Row kSegmentoR[] = {
    {67, 8, A, "Data da multa", [](const R &r) { return r.dataMulta; }},
    {216, 1, Lit, "0"},
};

using enum TTucaTipoOcorrencia;
// The bank's own movement codes; remessa240 passes them along with the common table, which holds
// the other movements.
const Occurrences::Code kMovimentos[] = {
    {31, toRemessaOutrasOcorrencias, nullptr},
};

} // namespace

const Cnab240::Remittance &TTucaBancoBanese::remessa240()
{
    // Built on the first call and alive until the program ends, which the pointer kept by the
    // constructor needs. Names with Cnab240:: are the shared tables, and the same names without it
    // are the tables above.
    static const Cnab240::Remittance r{
        .arquivoHeader = {Cnab240::kArquivoHeader, kArquivoHeader},
        .loteHeader = {Cnab240::kLoteHeader, kLoteHeader},
        .segmentos = {{{Cnab240::kSegmentoP, kRegistro, kSegmentoP}},
                      {{Cnab240::kSegmentoQ, kRegistro, kSegmentoQ}},
                      {{Cnab240::kSegmentoR, kRegistro, kSegmentoR}}},
        .loteTrailer = {Cnab240::kLoteTrailer},
        .arquivoTrailer = {Cnab240::kArquivoTrailer},
        .movimentos = kMovimentos,
        .movimentosComuns = Cnab240::kMovimentos,
    };
    return r;
}

// Fills the computed values of the record that the segment rows read, so it must run before them
// for each title. The title itself is only read.
void TTucaBancoBanese::prepareTitle240(Cnab240::Record &r)
{
    const TTucaTitulo &titulo = r.t();
    r.especie = Cnab240::especieFebraban(titulo.EspecieDoc);
    // A code given in the title wins, cut to its first character. Without one the amount decides:
    // "1" for interest above zero, "3" for none.
    if (titulo.CodigoMora().isEmpty())
        r.codigoJuros = titulo.ValorMoraJuros > Currency() ? QStringLiteral("1") : QStringLiteral("3");
    else
        r.codigoJuros = titulo.CodigoMora().left(1);

    const QDate vencimento = titulo.Vencimento();
    const bool baixa = titulo.DataBaixa.isValid() && titulo.DataBaixa > vencimento;
    const bool protestoDepois =
        titulo.DataProtesto().isValid() && titulo.DataProtesto() > vencimento;
    // A write-off date after the due date outranks a protest: "2" is written only for a protest
    // after the due date with no such write-off, and "1" in the other cases.
    r.codigoBaixa = protestoDepois && !baixa ? QStringLiteral("2") : QStringLiteral("1");
    // Due on 10 March with a write-off on 9 April gives 30 days. Without a write-off after the due
    // date the field holds 060, also when the code is "2".
    r.diasBaixa = baixa ? QString::number(daysBetween(vencimento, titulo.DataBaixa))
                        : QStringLiteral("060");
    // A different test from protestoDepois: it asks for a valid date and a positive number of
    // days, not for a date after the due date. Code and days are set together, so "3" goes with no
    // days.
    const bool protesto = titulo.DataProtesto().isValid() && titulo.DiasDeProtesto() > 0;
    r.codigoProtesto = protesto ? QStringLiteral("1") : QStringLiteral("3");
    r.diasProtesto = protesto ? QString::number(titulo.DiasDeProtesto()) : QString();

    // Without a penalty date of its own, a title due on 10 March is charged from 11 March. No
    // percentage means eight zeros, even if the title has a date.
    if (titulo.PercentualMulta() > 0)
        r.dataMulta = date(
            titulo.DataMulta().isValid() ? titulo.DataMulta() : vencimento.addDays(1),
            "ddmmyyyy");
    else
        r.dataMulta = QStringLiteral("00000000");
}

void TTucaBancoBanese::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    LayoutRules::checkReturnBank(*this, header, 1, Numero);
    const ReturnLine lote = lineAt(aRetorno, 2);
    TTucaCedente &c = cedente();
    const QString nome = header.at(73, 30).trimmed();
    const QString agencia = header.at(53, 5).trimmed();
    const QString conta = header.at(59, 5).trimmed();
    const QString digitoConta = header.at(64, 1);
    boleto->NumeroArquivo = header.integerOr(158, 6, 0);
    boleto->DataArquivo = lote.date(192, "ddmmyyyy");
    boleto->DataCreditoLanc = lote.date(200, "ddmmyyyy");
    // The kind of the component's payee chooses the slice. Both slices end at position 33:
    // fourteen digits for a company, eleven for a person.
    const QString documento = c.TipoInscricao == TTucaPessoa::pJuridica
                                  ? lote.at(19, 15).trimmed().right(14)
                                  : lote.at(23, 11).trimmed().right(11);

    // Must stay ahead of the block below: once the payee is taken from the file, the comparison
    // would be of the file with itself.
    ValidarDadosRetorno(agencia, conta + digitoConta, documento, true);
    if (boleto->LeCedenteRetorno) {
        c.Nome = nome;
        c.setCNPJCPF(documento);
        c.setAgencia(agencia);
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(conta);
        c.ContaDigito = digitoConta;
        // The payee code is the account and its digit run together: 12345 and 6 give 123456.
        c.CodigoCedente = conta + digitoConta;
        // Only 1 means a person; another value, or one that can't be read, makes the payee a
        // company.
        c.TipoInscricao = lote.integerOr(18, 1, 0) == 1 ? TTucaPessoa::pFisica
                                                         : TTucaPessoa::pJuridica;
    }

    // Caixa's segment T, with the carteira trimmed and the nosso número without its zeros in
    // front.
    SegmentT segmentoT = CaixaCodes::segmentoT240();
    // segmentoT is a local copy, so these settings don't reach the description Caixa's own return
    // uses.
    segmentoT.carteira.keep = SegmentT::Keep::Trimmed;
    segmentoT.nossoNumero.keep = SegmentT::Keep::WithoutLeadingZeros;

    // The first function turns a segment T into a title and returns it; the second gets that title
    // back with the segments that follow it.
    forEachTitleSegment(
        aRetorno,
        [&](const ReturnLine &line) -> TTucaTitulo & {
            TTucaTitulo &t = readSegmentT240(line, segmentoT);
            // Caixa's routine does the work, but the texts for the payment channel are this
            // bank's, passed in as a function.
            CaixaCodes::liquidacao240(*this, t, line, &CodigoLiquidacao_Descricao);
            // A title without a number of the payee's goes by the bank's.
            if (QString(t.SeuNumero()).remove('0').isEmpty()) {
                // Reached when the number is empty or all zeros, as in "00000". It relies on
                // segment T having been read, which also took the zeros off the nosso número
                // copied here.
                t.setSeuNumero(t.NossoNumero());
                t.setNumeroDocumento(t.NossoNumero());
            }
            return t;
        },
        [&](TTucaTitulo &t, const ReturnLine &line) {
            // The segment letter is at position 14. Segments other than U and W are passed over
            // and leave the title as it is.
            const QChar segmento = line.charAt(14);
            if (segmento == 'U')
                readSegmentU(t, line);
            else if (segmento == 'W')
                readSegmentW240(t, line);
        });
}
