// Banrisul CNAB 240: one batch with segments P and Q per title and R for a fine, and the
// return with segments T and U. Amounts are whole cents: never a text in the locale's format.
#include "collection/banks/Banrisul.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240.h"
#include "collection/Cnab240Return.h"
#include "collection/LayoutRules.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

using Cnab240::Row;
using R = Cnab240::Record;

// Only the columns this bank settles itself; remessa240() pairs these rows with the shared file
// header rows. The batch and segment tables below work the same way.
const Row kArquivoHeader[] = {
    {33, 13, N, "Convênio", [](const R &r) { return digits(r.c.Convenio); }},
    {46, 7, A},
    {53, 1, Lit, "0"},
    {54, 4, N, "Agência", [](const R &r) { return digits(r.c.Agencia()); }},
    {58, 1, A},
    {164, 3, Lit, "040"},
};

const Row kLoteHeader[] = {
    {12, 2, Lit, "00"},
    {14, 3, Lit, "020"},
    {34, 13, N, "Convênio", [](const R &r) { return digits(r.c.Convenio); }},
    {47, 7, A},
    {74, 30, AR, "Nome do beneficiário", [](const R &r) { return r.c.Nome.left(30); }},
    {200, 8, Lit, "00000000"},
};

// Getters that read a plain field of the record, such as the interest code or discount date,
// depend on prepareTitle240 having filled it for the current title; the others read the title
// itself.
const Row kSegmentoP[] = {
    {38, 10, N, "Nosso número", [](const R &r) { return r.nossoNumero; }},
    {48, 10, A},
    {59, 4, Lit, "1020"},
    {78, 8, N, "Vencimento", [](const R &r) { return date(r.t().Vencimento(), "ddmmyyyy"); }},
    {101, 8, Lit, "00000002"},
    {110, 8, N, "Data de processamento",
     [](const R &r) { return date(r.t().DataProcessamento.date(), "ddmmyyyy"); }},
    {118, 1, N, "Código de juros", [](const R &r) { return r.codigoJuros; }},
    {119, 8, N, "Data de juros", [](const R &r) { return r.dataJuros; }},
    {127, 15, N, "Juros de mora",
     [](const R &r) {
         // Depends on the interest date, as do the code and date that prepareTitle240 sets, so the
         // three interest columns are filled or left empty together.
         return r.t().DataMoraJuros().isValid() ? cents(r.t().ValorMoraJuros) : QString();
     }},
    {142, 1, N, "Código do desconto", [](const R &r) { return r.codigoDesconto; }},
    {143, 8, N, "Data do desconto", [](const R &r) { return r.dataDesconto; }},
    {151, 15, N, "Valor do desconto", [](const R &r) { return r.valorDesconto; }},
    {196, 15, A, "Número do documento", [](const R &r) { return r.t().NumeroDocumento(); }},
    {211, 10, A},
    {221, 1, N, "Código de protesto", [](const R &r) { return r.codigoProtesto; }},
    {225, 3, AR, "Dias para baixa/devolução", [](const R &r) { return r.diasBaixa; }},
};

// The fine, in money.
const Row kSegmentoR[] = {
    {66, 1, Lit, "1"},
    {67, 8, N, "Data da multa", [](const R &r) { return date(r.t().DataMulta(), "ddmmyyyy"); }},
    {75, 15, N, "Valor da multa", [](const R &r) { return r.valorMulta; }},
    {180, 28, N},
    {208, 33, A},
};

const Row kLoteTrailer[] = {
    {116, 8, N},
};

bool comMulta(const R &r)
{
    // Used twice: as the condition of segment R in remessa240() and before the fine is computed in
    // prepareTitle240. Both need the same test, or a segment R could go out without its amount.
    return r.t().PercentualMulta() > 0;
}

using enum TTucaTipoOcorrencia;
// Pairs the movement codes of the remittance with their occurrence types; the text column stays
// null. The return's occurrences are not looked up here.
const Occurrences::Code kMovimentos[] = {
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {9, toRemessaProtestar, nullptr},
    {18, toRemessaCancelarInstrucaoProtestoBaixa, nullptr},
    {19, toRemessaCancelarInstrucaoProtesto, nullptr},
    {31, toRemessaOutrasOcorrencias, nullptr},
};

// A date of the return "ddmmyyyy", or none.
QDate data(const ReturnLine &line, int start)
{
    return line.date(start, "ddmmyyyy");
}

} // namespace

const Cnab240::Remittance &TTucaBanrisul::remessa240()
{
    // Built on the first call and kept from then on, as the constructor stores its address.
    // Segments P and Q have no condition, while R carries comMulta, so a title without a fine gets
    // no R.
    static const Cnab240::Remittance r{
        .arquivoHeader = {Cnab240::kArquivoHeader, kArquivoHeader},
        .loteHeader = {Cnab240::kLoteHeader, kLoteHeader},
        .segmentos = {{{Cnab240::kSegmentoP, kSegmentoP}},
                      {{Cnab240::kSegmentoQ, Cnab240::kSemSacadorAvalista}},
                      {{Cnab240::kSegmentoR, kSegmentoR}, comMulta}},
        .loteTrailer = {Cnab240::kLoteTrailer, kLoteTrailer},
        .arquivoTrailer = {Cnab240::kArquivoTrailer},
        .movimentos = kMovimentos,
    };
    return r;
}

void TTucaBanrisul::prepareTitle240(Cnab240::Record &r)
{
    const TTucaTitulo &titulo = r.t();
    // Eight digits, dot and two control digits lose the dot and fill the ten columns at 38 of
    // segment P.
    r.nossoNumero = digits(MontarCampoNossoNumero(titulo));
    switch (titulo.CaracTitulo) {
    case TTucaCaracTitulo::tcVinculada: r.carteira = QStringLiteral("2"); break;
    case TTucaCaracTitulo::tcCaucionada: r.carteira = QStringLiteral("3"); break;
    case TTucaCaracTitulo::tcDescontada: r.carteira = QStringLiteral("4"); break;
    default: r.carteira = QStringLiteral("1"); break;
    }

    const QDate venc = titulo.Vencimento();
    const QDate protesto = titulo.DataProtesto();
    // A missing protest date, or one equal to the due date, gives zero days and code "0"; any
    // other distance gives code "1".
    const int dias = protesto.isValid() ? daysBetween(protesto, venc) : 0;
    r.codigoProtesto = dias == 0 ? QStringLiteral("0") : QStringLiteral("1");
    r.diasProtesto = QString::number(dias);

    // The write-off instruction sent; the title keeps what it holds.
    const QDate baixa = titulo.DataBaixa;
    // An empty instruction lets the write-off date decide: "1" when it falls after the due date,
    // nothing otherwise. A given "0", "1" or "2" is sent as it stands, and any other text, "09"
    // for instance, ends in the error. The comparison is exact, without trimming.
    if (titulo.Instrucao1().isEmpty()) {
        r.codigoBaixa = baixa.isValid() && baixa > venc ? QStringLiteral("1") : QString();
    } else if (titulo.Instrucao1() == QLatin1String("0") || titulo.Instrucao1() == QLatin1String("1")
               || titulo.Instrucao1() == QLatin1String("2")) {
        r.codigoBaixa = titulo.Instrucao1();
    } else {
        throw Error(QStringLiteral("Código de Baixa/Devolução informado incorretamente!"));
    }
    // Three digits, so a distance of 30 days is sent as "030"; without a write-off date the text
    // stays empty.
    r.diasBaixa = baixa.isValid() ? QString::number(daysBetween(baixa, venc)).rightJustified(3, '0')
                                  : QString();

    if (titulo.DataMoraJuros().isValid()) {
        r.codigoJuros = QStringLiteral("1");
        r.dataJuros = date(titulo.DataMoraJuros(), "ddmmyyyy");
    }
    // Code "1" is a discount with a limit date, "3" one without, and then the date stays empty;
    // "0" means no discount, whatever date the title holds.
    if (titulo.ValorDesconto > Currency()) {
        const bool comData = titulo.DataDesconto().isValid();
        r.codigoDesconto = comData ? QStringLiteral("1") : QStringLiteral("3");
        r.dataDesconto = comData ? date(titulo.DataDesconto(), "ddmmyyyy") : QString();
        r.valorDesconto = cents(titulo.ValorDesconto);
    } else {
        r.codigoDesconto = QStringLiteral("0");
    }
    if (comMulta(r)) {
        // Segment R carries the fine as money, so the percentage is applied to the document amount
        // and rounded to whole cents: 2 percent of 200.00 is 4.00, sent as "400".
        r.valorMulta = QString::number(scaledHalfEven(
            titulo.ValorDocumento() * (titulo.PercentualMulta() / 100.0), 2));
    }
}

void TTucaBanrisul::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    // Stands outside the try block, so the message for a file of another bank is not wrapped in
    // the general reading error.
    if (header.integerOr(1, 3, -1) != Numero)
        naoEhRetornoDoBanco();

    // Every later failure names the file and the bank, followed by what went wrong.
    try {
        const ReturnLine last = lineAt(aRetorno, int(aRetorno.size()));
        // Two headers and two trailers make four lines the minimum, which also guarantees the
        // batch header read next. Column 8 holds the record type, 9 for the file trailer.
        if (aRetorno.size() < 4 || last.charAt(8) != '9')
            last.fail(QStringLiteral("o arquivo termina sem o registro trailer do arquivo."));
        const ReturnLine lote = lineAt(aRetorno, 2);
        const QString nome = header.at(73, 30).trimmed();
        boleto->NumeroArquivo = header.integerOr(158, 6, 0);
        boleto->DataArquivo = data(header, 144);
        // The kind of document is the file's own, so that a CPF is never read as a CNPJ.
        const bool cpf = header.view(18, 1) == QLatin1String("1");
        // A CPF fills only the last 11 of the 14 columns; the zeros on its left are dropped before
        // it is compared and stored.
        const QString documento = digits(header.at(19, 14)).right(cpf ? 11 : 14);
        const QString convenio = lote.at(34, 13).trimmed();
        const QString agencia = lote.at(55, 4).trimmed();
        const QString digitoAgencia = lote.at(59, 1).trimmed();
        const QString conta = lote.at(64, 7).trimmed();
        const QString digitoConta = lote.at(72, 1).trimmed();
        boleto->DataCreditoLanc = data(lote, 200);

        // Must stay ahead of the assignments below: once the payee holds the file's values, the
        // check would compare the file with itself. File number, file date and credit date are
        // already set on the boleto by then.
        ValidarDadosRetorno(agencia, conta, documento, false);
        // A file that passed the payee check (or any file, when the payee is taken from it)
        // gives the payee what it names of it.
        TTucaCedente &c = cedente();
        c.Nome = nome;
        c.TipoInscricao = cpf ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica;
        c.setCNPJCPF(documento);
        c.Convenio = convenio;
        c.setAgencia(agencia);
        c.AgenciaDigito = digitoAgencia;
        c.setConta(conta);
        c.ContaDigito = digitoConta;

        SegmentT segmentoT;
        segmentoT.seuNumero.width = 0;
        segmentoT.documento.keep = SegmentT::Keep::Trimmed;
        // The remittance sends ten digits from column 38; here only the first eight are taken,
        // without the control digits.
        segmentoT.nossoNumero = {38, 8, SegmentT::Keep::Trimmed};
        // Motive codes may contain letters, so they are kept as text and not turned into numbers.
        segmentoT.motivos.code = MotiveColumns::Code::Text;
        segmentoT.pagador = SegmentT::Payer::DocumentOrOther;
        // Amounts that come from segment U; each row links a column range to the title member
        // readSegmentU fills.
        static const AmountField kAmountsU[] = {
            {18, 15, &TTucaTitulo::ValorMoraJuros, "Juros de mora"},
            {33, 15, &TTucaTitulo::ValorDesconto, "Valor do desconto"},
            {48, 15, &TTucaTitulo::ValorAbatimento, "Valor do abatimento"},
            {63, 15, &TTucaTitulo::ValorIOF, "Valor do IOF"},
            {93, 15, &TTucaTitulo::ValorRecebido, "Valor líquido"},
            {108, 15, &TTucaTitulo::ValorOutrasDespesas, "Outras despesas"},
            {123, 15, &TTucaTitulo::ValorOutrosCreditos, "Outros créditos"},
        };

        // Details run from the third line to the one before the batch trailer; each T is
        // followed by its U.
        const int ultimoDetalhe = int(aRetorno.size()) - 2;
        for (int n = 3; n <= ultimoDetalhe; ++n) {
            const ReturnLine line = lineAt(aRetorno, n);
            // The loop moves one line at a time, and this test passes over the U lines already
            // read with their T, along with any other segment.
            if (line.charAt(14) != 'T')
                continue;
            const ReturnLine u = lineAt(aRetorno, n + 1);
            // The first condition catches a T on the last detail line, where the next line is the
            // batch trailer and must not be taken for a U whatever its column 14 holds.
            if (n + 1 > ultimoDetalhe || u.charAt(14) != 'U')
                u.fail(QStringLiteral("falta o segmento U do segmento T da linha %1.").arg(n));
            // The T line yields the title and the U line adds its amounts to that same title, so
            // the two calls cannot change places.
            TTucaTitulo &t = readSegmentT240(line, segmentoT);
            readSegmentU(t, u, kAmountsU);
        }
    } catch (const Error &e) {
        // Throws a new error with the file name, the bank and, on a second line, the first
        // message. Nothing is undone here: payee data and titles already read stay as they are.
        throw Error(QStringLiteral("Não foi possível realizar a leitura do arquivo de retorno \"")
                    + boleto->NomeArqRetorno + QStringLiteral("\" do(a) ") + Nome.toUpper()
                    + kCrLf + e.message());
    }
}
