// Caixa SICOB CNAB 240: one batch with segments P, Q and R per title, and the return with
// segments T and U.
#include "collection/banks/CaixaEconomicaSICOB.h"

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

// The payee's check digits, worked out once per record: of the code with the agency in front
// and alone, and of the agency with the code in 8 and in 12 digits.
enum Digito { ComAgencia, SemAgencia, AgenciaConta8, AgenciaConta12 };

// These rows are paired with Cnab240's common table in remessa240(). The `digitos` they print are
// filled by prepareHeader240 and picked by the Digito enum. Positions 48 and 71 differ in what
// they cover: the first is the digit of the code with the agency in front, the second of the code
// alone.
const Row kArquivoHeader[] = {
    {19, 14, NR, "CNPJ/CPF do beneficiário", [](const R &r) { return digits(r.c.CNPJCPF()); }},
    {33, 4, N, "Agência", [](const R &r) { return digits(r.c.Agencia()).right(4); }},
    {37, 11, NR, "Código do beneficiário", [](const R &r) { return r.c.CodigoCedente; }},
    {48, 1, A, "Dígito do código do beneficiário", [](const R &r) { return r.digitos[ComAgencia]; }},
    {49, 4, A},
    {58, 1, N, "Dígito da agência", [](const R &r) { return r.c.AgenciaDigito; }},
    {59, 12, N, "Código do beneficiário", [](const R &r) { return r.c.CodigoCedente.right(8); }},
    {71, 1, A, "Dígito do código", [](const R &r) { return r.digitos[SemAgencia]; }},
    {72, 1, A, "Dígito da agência/código", [](const R &r) { return r.digitos[AgenciaConta8]; }},
    {103, 40, Lit, "CAIXA ECONOMICA FEDERAL"},
    {164, 3, Lit, "030"},
    {192, 20, A, "Uso da empresa", [](const R &r) { return Cnab240::ambiente(r.homologacao); }},
};

// The payee block repeats the file header's, one position to the right (33 becomes 34, 71 becomes
// 72), so a change to one block normally has to be made in the other.
const Row kLoteHeader[] = {
    {12, 2, Lit, "00"},
    {14, 3, Lit, "020"},
    {34, 4, N, "Agência", [](const R &r) { return digits(r.c.Agencia()).right(4); }},
    {38, 11, NR, "Código do beneficiário", [](const R &r) { return r.c.CodigoCedente; }},
    {49, 1, A, "Dígito do código do beneficiário", [](const R &r) { return r.digitos[ComAgencia]; }},
    {50, 4, A},
    {59, 1, N, "Dígito da agência", [](const R &r) { return r.c.AgenciaDigito; }},
    {60, 12, N, "Código do beneficiário", [](const R &r) { return r.c.CodigoCedente.right(8); }},
    {72, 1, A, "Dígito do código", [](const R &r) { return r.digitos[SemAgencia]; }},
    {73, 1, A, "Dígito da agência/código", [](const R &r) { return r.digitos[AgenciaConta8]; }},
};

// Unlike the two headers, this segment prints the agency/code digit worked out over the code in 12
// digits (AgenciaConta12). The nosso número at 47 already includes its check digit, which is why
// it is 11 wide.
const Row kSegmentoP[] = {
    {23, 1, N, "Dígito da agência", [](const R &r) { return r.c.AgenciaDigito; }},
    {24, 12, N, "Código do beneficiário", [](const R &r) { return r.c.CodigoCedente.right(8); }},
    {36, 1, A, "Dígito do código", [](const R &r) { return r.digitos[SemAgencia]; }},
    {37, 1, A, "Dígito da agência/código", [](const R &r) { return r.digitos[AgenciaConta12]; }},
    {38, 9, A},
    {47, 11, N, "Nosso número", [](const R &r) { return r.nossoNumero; }},
    {58, 3, Lit, "112"},
    {63, 11, A, "Número do documento", [](const R &r) { return r.t().NumeroDocumento(); }},
    {74, 4, A},
    {106, 1, Lit, "0"},
    {118, 1, A, "Código de juros",
     [](const R &r) {
         // The code turns on the same test that prepareTitle240 uses for dataJuros, so code "0"
         // goes with a date of zeros. The two conditions have to change together.
         return r.t().ValorMoraJuros > Currency() ? QStringLiteral("1") : QStringLiteral("0");
     }},
    {119, 8, A, "Data de juros", [](const R &r) { return r.dataJuros; }},
    {127, 15, N, "Juros de mora", {}, [](const R &r) { return centsOf(r.t().ValorMoraJuros); }},
    {142, 1, A, "Código do desconto",
     [](const R &r) {
         return r.t().ValorDesconto > Currency() ? QStringLiteral("1") : QStringLiteral("0");
     }},
    {143, 8, A, "Data do desconto",
     [](const R &r) {
         return r.t().ValorDesconto > Currency() && r.t().DataDesconto().isValid()
                    ? date(r.t().DataDesconto(), "ddmmyyyy")
                    : QStringLiteral("00000000");
     }},
    {151, 15, N, "Valor do desconto", {}, [](const R &r) { return centsOf(r.t().ValorDesconto); }},
    {196, 25, A, "Uso da empresa",
     [](const R &r) {
         // A payee's number made only of blanks counts as missing, and the document number is sent
         // in its place.
         return r.t().SeuNumero().trimmed().isEmpty() ? r.t().NumeroDocumento() : r.t().SeuNumero();
     }},
    {230, 11, A},
};

const Row kSegmentoQ[] = {
    {74, 40, AT, "Endereço do pagador",
     [](const R &r) { return r.p().Logradouro + ' ' + r.p().Numero + ' ' + r.p().Complemento; }},
    // The guarantor's own kind; none ("0") when the title has no guarantor.
    {154, 1, A, "Tipo de inscrição do avalista",
     [](const R &r) {
         // A document or a name alone is enough to count as a guarantor; "0" needs both to be
         // blank.
         if (r.a().CNPJCPF.trimmed().isEmpty() && r.a().NomeAvalista.trimmed().isEmpty())
             return QStringLiteral("0");
         return LayoutRules::tipoInscricao(r.a().Pessoa);
     }},
    {210, 31, A},
};

const Row kSegmentoR[] = {
    {18, 48, A},
    {66, 1, A, "Código da multa",
     [](const R &r) {
         // The same test as for dataMulta in prepareTitle240, so a title without a fine sends code
         // "0" and a date of zeros.
         return r.t().PercentualMulta() > 0 ? QStringLiteral("2") : QStringLiteral("0");
     }},
    {67, 8, A, "Data da multa", [](const R &r) { return r.dataMulta; }},
    {75, 15, N, "Percentual de multa",
     [](const R &r) { return LayoutRules::hundredths(r.t().PercentualMulta()); }},
    {90, 151, A},
};

// Counted from the remittance's entries: the headers and three segments a title.
const Row kLoteTrailer[] = {
    {18, 6, N, "Registros do lote", [](const R &r) { return QString::number(3 * r.entradas - 1); }},
    {24, 6, Lit, "000000"},
    {30, 17, N},
    {47, 23, A},
    {70, 23, N},
    {93, 148, A},
};

// The two headers together count as one entry and each title as another. For two titles `entradas`
// is 3: the batch has 3×3 - 1 = 8 records (its header, six segments, its trailer), and the file
// has 3×2 + 4 = 10, with its own header and trailer added. A fourth segment per title would change
// both formulas.
const Row kArquivoTrailer[] = {
    {24, 6, N, "Registros do arquivo",
     [](const R &r) { return QString::number(3 * (r.entradas - 1) + 4); }},
    {30, 211, A},
};

} // namespace

// Pairs each common table with the bank's rows and lists the segments in the order P, Q, R. The
// object is built on the first call and kept for the life of the program, which the constructor
// relies on when it stores its address. Designated initializers must follow the order in which the
// struct declares its members.
const Cnab240::Remittance &TTucaCaixaEconomicaSICOB::remessa240()
{
    static const Cnab240::Remittance r{
        .arquivoHeader = {Cnab240::kArquivoHeader, kArquivoHeader},
        .loteHeader = {Cnab240::kLoteHeader, kLoteHeader},
        .segmentos = {{{Cnab240::kSegmentoP, kSegmentoP}},
                      {{Cnab240::kSegmentoQ, kSegmentoQ}},
                      {{Cnab240::kSegmentoR, kSegmentoR}}},
        .loteTrailer = {Cnab240::kLoteTrailer, kLoteTrailer},
        .arquivoTrailer = {Cnab240::kArquivoTrailer, kArquivoTrailer},
        .numbering = Cnab240::Numbering::ByList,
    };
    return r;
}

// All four digits are filled even though no single record prints them all: the headers use three,
// and segment P uses SemAgencia and AgenciaConta12. A digit left out here would reach its row
// unset.
void TTucaCaixaEconomicaSICOB::prepareHeader240(Cnab240::Record &r)
{
    r.digitos[ComAgencia] = CalcularDVCedente(true);
    r.digitos[SemAgencia] = CalcularDVCedente(false);
    r.digitos[AgenciaConta8] = CalcularDVAgenciaConta(true);
    r.digitos[AgenciaConta12] = CalcularDVAgenciaConta(false);
}

void TTucaCaixaEconomicaSICOB::prepareTitle240(Cnab240::Record &r)
{
    // Segment P prints digits of the payee as well, so they are filled for the title's record too.
    prepareHeader240(r);
    const TTucaTitulo &titulo = r.t();
    r.movimento = codigoMovimento240(titulo.OcorrenciaOriginal.Tipo);
    // Ten digits and the check digit fill the 11 positions at 47: "0000000123" with digit 6
    // becomes "00000001236".
    r.nossoNumero = FormatarNossoNumero(titulo) + CalcularDigitoVerificador(titulo);
    // The standard's kinds up to "PC", written as given.
    const QString especie = Cnab240::especieFebraban(titulo.EspecieDoc);
    // Two tests must hold for the kind to be kept: it is written in capitals, and its code is 22
    // or lower. A kind in small letters becomes 99 even if its code is in range, and so does a
    // code of 23.
    r.especie = titulo.EspecieDoc == titulo.EspecieDoc.toUpper() && especie.toInt() <= 22
                    ? especie
                    : QStringLiteral("99");

    const QDate vencimento = titulo.Vencimento();
    // Without a valid interest date the day after the due date is used, so a title due on 10 March
    // counts from 11 March. The fine takes this same date, even when the title has no interest
    // amount and dataJuros is zeros.
    const QDate juros = titulo.DataMoraJuros().isValid() ? titulo.DataMoraJuros()
                                                       : vencimento.addDays(1);
    r.dataJuros = titulo.ValorMoraJuros > Currency() ? date(juros, "ddmmyyyy")
                                                     : QStringLiteral("00000000");
    // The fine runs from the interest's date, or from the day after the due date.
    r.dataMulta =
        titulo.PercentualMulta() > 0 ? date(juros, "ddmmyyyy") : QStringLiteral("00000000");
    const QDate protesto = titulo.DataProtesto();
    // The protest must fall after the due date: due on the 10th and protest on the 15th give code
    // 1 and 5 days. A protest on or before the due date is sent like a missing one.
    // GerarRegistroTransacao400 applies the same rule.
    if (protesto.isValid() && protesto > vencimento) {
        r.codigoProtesto = QStringLiteral("1");
        r.diasProtesto = QString::number(daysBetween(vencimento, protesto));
    } else {
        r.codigoProtesto = QStringLiteral("3");
        r.diasProtesto = QStringLiteral("00");
    }
    // The write-off follows the protest's pattern, but independently of it, and its empty term has
    // three digits instead of two.
    if (titulo.DataBaixa.isValid() && titulo.DataBaixa > vencimento) {
        r.codigoBaixa = QStringLiteral("1");
        r.diasBaixa = QString::number(daysBetween(vencimento, titulo.DataBaixa));
    } else {
        r.codigoBaixa = QStringLiteral("2");
        r.diasBaixa = QStringLiteral("000");
    }
}

void TTucaCaixaEconomicaSICOB::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    LayoutRules::checkReturnBank(*this, header, 1, Numero);
    // Position 143 tells a return from a remittance, and only '2' is accepted. This and the bank
    // check come before any change to the boleto or the payee.
    if (header.charAt(143) != '2')
        LayoutRules::refuseOtherBank(*this);
    const ReturnLine lote = lineAt(aRetorno, 2);
    const QString agencia = header.at(53, 5).trimmed();
    // These are the last eight positions of the 12-wide code field that the remittance header
    // writes at 59. The digit at 72 is the one for agency and code together, not the code's own at
    // 71.
    const QString conta = header.at(63, 8).trimmed();
    const QString digitoConta = header.at(72, 1);
    const QString nome = header.at(73, 30).trimmed();
    boleto->DataArquivo = header.date(144, "ddmmyyyy");
    boleto->NumeroArquivo = header.integerOr(158, 6, 0);
    // A credit date of zeros or blanks leaves DataCreditoLanc as it was.
    if (lote.integerOr(200, 8, 0) != 0)
        boleto->DataCreditoLanc = lote.date(200, "ddmmyyyy");
    const TTucaPessoa tipo =
        lote.integerOr(18, 1, 0) == 1 ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica;
    // The field has 15 positions, 19 to 33. A CNPJ is its last 14 digits; a CPF is read from the
    // last 11 positions, 23 to 33, so the zeros in front stay out. Any kind other than 1, blanks
    // included, is taken as a company.
    const QString documento = tipo == TTucaPessoa::pJuridica ? lote.at(19, 15).trimmed().right(14)
                                                             : lote.at(23, 11).trimmed().right(11);

    // Validation compares the file with the payee, so it has to run before the payee's data are
    // replaced below.
    ValidarDadosRetorno(agencia, conta, documento);
    // The kind of person is the file's whether or not the payee is taken from it.
    TTucaCedente &c = cedente();
    c.TipoInscricao = tipo;
    if (boleto->LeCedenteRetorno) {
        c.Nome = nome;
        c.setCNPJCPF(documento);
        c.setAgencia(agencia);
        // The agency's digit isn't read from the file: it is set to "0" whenever the payee is
        // taken from it.
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(conta);
        c.ContaDigito = digitoConta;
    }

    // The payee's number and the document's change places, and there is no carteira.
    SegmentT segmentoT;
    segmentoT.seuNumero = {59, 11};
    segmentoT.documento = {106, 25};
    segmentoT.carteira.width = 0;
    // Ten digits only: position 57, where the remittance puts the check digit, stays out of the
    // number.
    segmentoT.nossoNumero = {47, 10};
    // The common reader is told to take no motives because the callback below reads the bank's
    // single one at 214.
    segmentoT.motivos.count = 0;

    // The first callback turns a title's opening segment into a title and returns it by reference;
    // the second receives that title with the lines that follow and reads only segment U.
    // readSegmentT240 has to run before the motive is described, since the text depends on the
    // occurrence type.
    forEachTitleSegment(
        aRetorno,
        [&](const ReturnLine &line) -> TTucaTitulo & {
            TTucaTitulo &t = readSegmentT240(line, segmentoT);
            // One motive, recorded unless it is "00" (blanks too).
            const QString motivo = line.at(214, 2);
            if (motivo.trimmed() != QLatin1String("00")) {
                t.MotivoRejeicaoComando() << motivo;
                t.DescricaoMotivoRejeicaoComando() << CodMotivoRejeicaoToDescricao(
                    t.OcorrenciaOriginal.Tipo, toIntOr(motivo, 0));
            }
            return t;
        },
        [&](TTucaTitulo &t, const ReturnLine &line) {
            if (line.charAt(14) == 'U')
                readSegmentU(t, line, kSegmentoUValorPagoRecebido);
        });
}
