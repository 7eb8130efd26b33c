// CrediSIS CNAB 240: one batch with segments P, Q and R per title, and the return with segments
// T and U.
#include "collection/banks/BancoCredisis.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240.h"
#include "collection/Cnab240Return.h"
#include "collection/banks/BancoBrasilFamily.h"
#include "collection/LayoutRules.h"
#include "collection/ReturnDetails.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

using Cnab240::Row;
using R = Cnab240::Record;

// Holds the positions this bank fills in its own way; remessa240() lists them after the common
// rows of the same record. The other bank tables below work alike.
const Row kArquivoHeader[] = {
    {18, 1, A, "Tipo de inscrição",
     [](const R &r) { return Cnab240::juridicaOuFisica(r.c.TipoInscricao); }},
    {53, 5, N, "Agência", [](const R &r) { return r.c.Agencia(); }},
    {58, 1, A},
    {71, 1, NR, "Dígito da conta", [](const R &r) { return r.c.ContaDigito; }},
    {73, 30, AT, "Nome do beneficiário",
     [](const R &r) { return upperAscii(removeAccents(r.c.Nome)); }},
    {103, 30, Lit, "097CENTRALCREDI"},
    {164, 3, Lit, "101"},
    {167, 56, A},
    {223, 3, Lit, "CSP"},
    {226, 15, A},
};

// The payee's positions lie one place further than in the file header: agência at 54 and not 53,
// account digit at 72 and not 71.
const Row kLoteHeader[] = {
    {14, 3, Lit, "060"},
    {18, 1, A, "Tipo de inscrição",
     [](const R &r) { return Cnab240::juridicaOuFisica(r.c.TipoInscricao); }},
    {54, 5, N, "Agência", [](const R &r) { return r.c.Agencia(); }},
    {59, 1, A},
    {72, 1, NR, "Dígito da conta", [](const R &r) { return r.c.ContaDigito; }},
    {200, 41, A},
};

// The bank reads these amounts with two more places: the cents are followed by "00".
QString valorComCasas(Currency valor)
{
    // Thirteen digits of cents and two zeros fill the fifteen places of the field: 1,50 is 150
    // cents and becomes 000000000015000. Zero or less gives an empty text, which leaves the
    // filling to the field.
    return valor > Currency() ? cents(valor).rightJustified(13, '0') + QStringLiteral("00")
                              : QString();
}

// Code 3 means no protest. With a date, 2 counts the term in business days and 1 in calendar days.
QString codigoProtesto(const TTucaTitulo &t)
{
    if (!t.DataProtesto().isValid())
        return QStringLiteral("3");
    return t.TipoDiasProtesto() == TTucaTipoDiasIntrucao::diUteis ? QStringLiteral("2")
                                                                  : QStringLiteral("1");
}

const Row kSegmentoP[] = {
    {18, 5, N, "Agência", [](const R &r) { return r.c.Agencia(); }},
    {23, 1, A},
    {24, 12, N, "Conta", [](const R &r) { return r.c.Conta(); }},
    {36, 1, NR, "Dígito da conta", [](const R &r) { return r.c.ContaDigito; }},
    {58, 2, Lit, "11"},
    {60, 1, A},
    {101, 5, N, "Agência cobradora", [](const R &r) { return r.c.Agencia(); }},
    {118, 1, A, "Código de juros",
     [](const R &r) {
         return r.t().ValorMoraJuros > Currency() ? QStringLiteral("1") : QStringLiteral("3");
     }},
    {127, 15, N, "Juros de mora", [](const R &r) { return valorComCasas(r.t().ValorMoraJuros); }},
    {142, 1, A, "Código do desconto",
     [](const R &r) {
         // The amount decides first, so a date without a discount still gives 0. A discount with a
         // date gives 1, and one without a date gives 3.
         if (r.t().ValorDesconto <= Currency())
             return QStringLiteral("0");
         return r.t().DataDesconto().isValid() ? QStringLiteral("1") : QStringLiteral("3");
     }},
    {151, 15, N, "Valor do desconto", [](const R &r) { return valorComCasas(r.t().ValorDesconto); }},
    {166, 30, A},
    {221, 1, A, "Código de protesto", [](const R &r) { return codigoProtesto(r.t()); }},
    {224, 4, A},
    {230, 11, A},
};

// The last row drops the first three digits of the nosso número because the row before it already
// writes 097, leaving seventeen of the twenty. It depends on prepareTitle240 having filled
// r.nossoNumero.
const Row kSegmentoQ[] = {
    {18, 1, A, "Tipo de inscrição do pagador",
     [](const R &r) { return Cnab240::juridicaOuFisica(r.p().Pessoa); }},
    {154, 56, A},
    {210, 3, Lit, "097"},
    {213, 20, A, "Nosso número no banco", [](const R &r) { return r.nossoNumero.mid(3); }},
};

const Row kSegmentoR[] = {
    {66, 1, A, "Código da multa",
     [](const R &r) {
         // No fine is code 0 here, while the CNAB 400 record uses 9.
         return r.t().PercentualMulta() > 0 ? QStringLiteral("2") : QStringLiteral("0");
     }},
    {67, 8, A, "Data da multa",
     [](const R &r) {
         return r.t().PercentualMulta() > 0 ? date(r.t().DataMoraJuros(), "ddmmyyyy")
                                          : QStringLiteral("00000000");
     }},
    {75, 15, N, "Multa",
     [](const R &r) {
         // Padded like the amounts: 2 percent is 200 hundredths and becomes 000000000020000.
         return r.t().PercentualMulta() > 0
                    ? LayoutRules::hundredths(r.t().PercentualMulta()).rightJustified(13, '0')
                          + QStringLiteral("00")
                    : QString();
     }},
    {90, 151, A},
};

const Row kLoteTrailer[] = {
    {24, 23, N},
    {47, 194, A},
};

const Row kArquivoTrailer[] = {
    {30, 211, A},
};

} // namespace

// Built on the first call and kept for the life of the program, which the pointer stored by the
// constructor needs. Segment Q has a third table because the CEP goes in two parts.
const Cnab240::Remittance &TTucaBancoCredisis::remessa240()
{
    // Three segments for each title before this one in the list.
    static const Cnab240::Remittance r{
        .arquivoHeader = {Cnab240::kArquivoHeader, kArquivoHeader},
        .loteHeader = {Cnab240::kLoteHeader, kLoteHeader},
        .segmentos = {{{Cnab240::kSegmentoP, kSegmentoP}},
                      {{Cnab240::kSegmentoQ, Cnab240::kCepEmDuasPartes, kSegmentoQ}},
                      {{Cnab240::kSegmentoR, kSegmentoR}}},
        .loteTrailer = {Cnab240::kLoteTrailer, kLoteTrailer},
        .arquivoTrailer = {Cnab240::kArquivoTrailer, kArquivoTrailer},
        .movimentos = BancoBrasilCodes::kMovimentos240,
        .numbering = Cnab240::Numbering::ByList,
    };
    return r;
}

// Works out the values of one title that the segment rows take from the record, so it has to run
// before they are written. It throws when the payee has no CNPJ/CPF, through
// MontarCampoNossoNumero.
void TTucaBancoCredisis::prepareTitle240(Cnab240::Record &r)
{
    const TTucaTitulo &titulo = r.t();
    const QString where = r.whereText();
    r.nossoNumero = MontarCampoNossoNumero(titulo);

    // The bank's code of the kind goes in the file only: the title keeps its own.
    static const LayoutRules::Especie kEspecies[] = {
        {"DMI", "03"}, {"DSI", "05"}, {"NP", "12"}, {"RC", "17"}, {"NE", "21"}, {"NF", "23"},
    };
    r.especie = LayoutRules::especieCode(kEspecies, titulo.EspecieDoc);
    // Brought to eight digits, 12345-678 becoming 12345678, because segment Q splits it by
    // position.
    r.cep = zeroPad(digits(titulo.Sacado().CEP), 8, QStringLiteral("CEP do pagador"), where);

    const QDate protesto = titulo.DataProtesto();
    // Due on the 10th with protest on the 15th gives 05; without a date, or with one not after the
    // due date, the field is 00.
    r.diasProtesto =
        protesto.isValid() && protesto > titulo.Vencimento()
            ? zeroPad(QString::number(daysBetween(titulo.Vencimento(), protesto)), 2,
                      QStringLiteral("Dias para protesto"), where)
            : QStringLiteral("00");
}

void TTucaBancoCredisis::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const Return240 file(*boleto, aRetorno, Numero, Nome);
    const ReturnLine &header = file.header();
    // A kind that cannot be read counts as 0, and the document then keeps its fourteen positions.
    const bool pessoaFisica = header.integerOr(18, 1, 0) == 1;
    // The file writes the CNPJ/CPF in fourteen positions: zeros in front of a CPF are no part
    // of it.
    QString documento = file.documentoCedente();
    // Keeps the last eleven digits: 00011122233344 becomes 11122233344.
    if (pessoaFisica && documento.size() > 11)
        documento = documento.right(11);

    TTucaCedente &c = cedente();
    // Zeros in front are ignored on both sides, so a document registered without them matches the
    // padded one of the file. The test is skipped when the payee is to be taken from the file,
    // since a difference is then expected.
    if (!boleto->LeCedenteRetorno) {
        if (LayoutRules::withoutLeadingZeros(documento)
            != LayoutRules::withoutLeadingZeros(digits(c.CNPJCPF())))
            throw Error(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    }
    PayeeFromFile payee = payeeOfHeader240(header);
    // Replaces the document with the shortened one before the payee is handed on; the convênio
    // below likewise loses its zeros.
    payee.documento = documento;
    payee.convenio = LayoutRules::withoutLeadingZeros(header.at(33, 9)).trimmed();
    takeKindOrPayee(payee);

    SegmentT segmentoT;
    // Six digits from position 52, the size of the sequence that ends the number built by
    // MontarCampoNossoNumero.
    segmentoT.nossoNumero = {52, 6};
    file.readTitles(
        [&](const ReturnLine &line) -> TTucaTitulo & {
            TTucaTitulo &t = readSegmentT240(line, segmentoT);
            // A title returned without a document number takes its nosso número, so that it can
            // still be identified by that field.
            if (t.NumeroDocumento().trimmed().isEmpty())
                t.setNumeroDocumento(t.NossoNumero());
            return t;
        },
        [](TTucaTitulo &t, const ReturnLine &line) {
            // Completes the title that the segment T before it produced.
            readSegmentU(t, line, kSegmentoUValorPagoRecebido);
        });
}
