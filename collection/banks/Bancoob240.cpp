// SICOOB CNAB 240: one batch with segments P, Q, R and S per title, and the return with
// segments T, U and W.
#include "collection/banks/Bancoob.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240.h"
#include "collection/Cnab240Return.h"
#include "collection/LayoutRules.h"
#include "collection/ReturnDetails.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

using Cnab240::Row;
using R = Cnab240::Record;

// Columns count from 1, and a row gives the position and then the length: 33 + 20 = 53 is where
// the next row starts, and 53 + 1 = 54 the one after. Changing a length means moving the rows
// behind it.
const Row kArquivoHeader[] = {
    {33, 20, A},
    {53, 1, Lit, "0"},
    {54, 4, N, "Cooperativa", [](const R &r) { return digits(r.c.Agencia()); }},
    {58, 1, N, "Dígito da cooperativa", [](const R &r) { return r.c.AgenciaDigito; }},
    {71, 1, N, "Dígito da conta", [](const R &r) { return r.c.ContaDigito; }},
    {72, 1, A, "Dígito da cooperativa/conta",
     [](const R &r) { return r.c.DigitoVerificadorAgenciaConta; }},
    {103, 30, Lit, "SICOOB"},
};

const Row kLoteHeader[] = {
    {34, 20, A},
    {54, 1, Lit, "0"},
    {55, 4, N, "Cooperativa", [](const R &r) { return digits(r.c.Agencia()); }},
    {59, 1, N, "Dígito da cooperativa", [](const R &r) { return r.c.AgenciaDigito; }},
    {72, 1, N, "Dígito da conta", [](const R &r) { return r.c.ContaDigito; }},
};

// Gives the code for column 61 of segment P. The final return answers for a value outside the four
// cases, with the same "2" as tbCliEmite.
QString emissao(TTucaResponEmissao r)
{
    switch (r) {
    case TTucaResponEmissao::tbCliEmite: return QStringLiteral("2");
    case TTucaResponEmissao::tbBancoEmite: return QStringLiteral("1");
    case TTucaResponEmissao::tbBancoReemite: return QStringLiteral("3");
    case TTucaResponEmissao::tbBancoNaoReemite: return QStringLiteral("4");
    }
    return QStringLiteral("2");
}

// Columns 38 to 57 form one block of 20: number 10, instalment 2, modality 2, the fixed "4" and a
// 5-wide text field. Instalment 0 goes as 1. The number, modality and interest code come from the
// record, so prepareTitle240 must have filled them before these rows are read.
const Row kSegmentoP[] = {
    {18, 1, Lit, "0"},
    {19, 4, N, "Cooperativa", [](const R &r) { return digits(r.c.Agencia()); }},
    {23, 1, N, "Dígito da cooperativa", [](const R &r) { return r.c.AgenciaDigito; }},
    {36, 1, N, "Dígito da conta", [](const R &r) { return r.c.ContaDigito; }},
    {38, 10, N, "Nosso número", [](const R &r) { return r.nossoNumero; }},
    {48, 2, N, "Parcela",
     [](const R &r) { return QString::number(r.t().Parcela() == 0 ? 1 : r.t().Parcela()); }},
    {50, 2, N, "Modalidade", [](const R &r) { return r.modalidade; }},
    {52, 1, Lit, "4"},
    {53, 5, A},
    {58, 1, A, "Carteira", [](const R &r) { return r.t().Carteira(); }},
    {59, 1, Lit, "0"},
    {60, 1, A},
    {61, 1, A, "Emissão do boleto", [](const R &r) { return emissao(r.c.ResponEmissao); }},
    {62, 1, A, "Distribuição do boleto",
     [](const R &r) {
         return r.t().CarteiraEnvio == TTucaCarteiraEnvio::tceCedente ? QStringLiteral("2")
                                                                      : QStringLiteral("1");
     }},
    {127, 15, N, "Juros de mora",
     [](const R &r) {
         // Code "0" empties the amount, so a value left in the title does not go out beside the
         // code used when no interest applies.
         return r.codigoJuros == QLatin1String("0") ? QString() : cents(r.t().ValorMoraJuros);
     }},
    {224, 1, Lit, "0"},
    {225, 3, A},
};

const Row kSegmentoQ[] = {
    {170, 30, AT, "Nome do avalista", [](const R &r) { return r.a().NomeAvalista; }},
    {200, 10, A},
};

const Row kSegmentoR[] = {
    {18, 1, A, "Código do segundo desconto", [](const R &r) { return r.codigoDesconto2; }},
    {19, 8, A, "Data do segundo desconto",
     [](const R &r) {
         return LayoutRules::dataSeValor(r.t().ValorDesconto2(), r.t().DataDesconto2());
     }},
    {27, 15, N, "Valor do segundo desconto",
     [](const R &r) { return Cnab240::centsIfAny(r.t().ValorDesconto2()); }},
    {67, 8, A, "Data da multa", [](const R &r) { return date(r.t().DataMulta(), "ddmmyyyy"); }},
    {200, 8, A, "Data limite de pagamento",
     [](const R &r) { return date(r.t().DataLimitePagto(), "ddmmyyyy"); }},
};

const Row kLoteTrailer[] = {
    {30, 17, N},
};

using enum TTucaTipoOcorrencia;
const Occurrences::Code kMovimentos[] = {
    {31, toRemessaOutrasOcorrencias, nullptr},
};

} // namespace

const Cnab240::Remittance &TTucaBancoob::remessa240()
{
    // Built once, on the first call, and shared by every later one. Where the bank has rows of its
    // own, they are listed after the shared CNAB 240 rows; segment R also takes the shared message
    // rows, while segment S and the file trailer use shared rows alone.
    static const Cnab240::Remittance r{
        .arquivoHeader = {Cnab240::kArquivoHeader, kArquivoHeader},
        .loteHeader = {Cnab240::kLoteHeader, kLoteHeader},
        .segmentos = {{{Cnab240::kSegmentoP, kSegmentoP}},
                      {{Cnab240::kSegmentoQ, kSegmentoQ}},
                      {{Cnab240::kSegmentoR, Cnab240::kMensagensNoSegmentoR, kSegmentoR}},
                      {{Cnab240::kSegmentoS}}},
        .loteTrailer = {Cnab240::kLoteTrailer, kLoteTrailer},
        .arquivoTrailer = {Cnab240::kArquivoTrailer},
        .movimentos = kMovimentos,
        .movimentosComuns = Cnab240::kMovimentos,
    };
    return r;
}

// Works out the values that the row getters only read from the record, among them number, kind,
// interest, discounts, protest and message. All results go into r; the title is read through a
// const reference.
void TTucaBancoob::prepareTitle240(Cnab240::Record &r)
{
    const TTucaTitulo &titulo = r.t();
    // A title without a number goes without a digit; the bank numbers it.
    const QString nn = titulo.NossoNumero();
    if (LayoutRules::withoutLeadingZeros(nn).isEmpty())
        r.nossoNumero = nn;
    else
        r.nossoNumero = nn + CalcularDigitoVerificador(titulo);

    static const char *const kEspecies[][2] = {
        {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"},
        {"DR", "06"},  {"LC", "07"},  {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"},
        {"NCR", "11"}, {"NP", "12"},  {"NPR", "13"}, {"TM", "14"},  {"TS", "15"},
        {"NS", "16"},  {"RC", "17"},  {"FAT", "18"}, {"ND", "19"},  {"AP", "20"},
        {"ME", "21"},  {"PC", "22"},  {"NF", "23"},  {"DD", "24"},  {"BDP", "32"},
    };
    // Compared as written: a kind in small letters or with blanks is not one of the bank's.
    r.especie = QStringLiteral("99");
    // No break is needed, as each kind appears once in the table; with a duplicate the last row
    // would win. No match leaves the "99" set above.
    for (const auto &e : kEspecies) {
        if (titulo.EspecieDoc == QLatin1String(e[0]))
            r.especie = QString::fromLatin1(e[1]);
    }

    // The interest code the title gives, else the one its interest calls for. The title
    // itself is left as it is, so a second file comes out the same.
    r.codigoJuros = titulo.CodigoMora();
    if (r.codigoJuros.isEmpty()) {
        r.codigoJuros = QStringLiteral("0");
        // A zero amount, or a CodigoMoraJuros other than the two tested, keeps "0", and segment P
        // then leaves the amount empty. A code given by the title skips this block, so it is used
        // even when the amount is zero.
        if (titulo.ValorMoraJuros > Currency()) {
            if (titulo.CodigoMoraJuros == TTucaCodigoJuros::cjValorDia)
                r.codigoJuros = QStringLiteral("1");
            else if (titulo.CodigoMoraJuros == TTucaCodigoJuros::cjTaxaMensal)
                r.codigoJuros = QStringLiteral("2");
        }
    }
    r.modalidade = cedente().Modalidade.trimmed().isEmpty() ? QStringLiteral("02")
                                                            : cedente().Modalidade;
    r.codigoDesconto = TipoDescontoToString(titulo.TipoDesconto);
    r.codigoDesconto2 = TipoDescontoToString(titulo.TipoDesconto2);
    r.codigoProtesto = titulo.DataProtesto().isValid() ? QStringLiteral("1") : QStringLiteral("3");
    r.diasProtesto = QString::number(titulo.DiasDeProtesto());
    // Segment S carries the message as one text in five pieces of 40, its line breaks left out.
    QString texto = titulo.Mensagem().join(QString());
    texto.remove('\r');
    texto.remove('\n');
    // Five pieces are added whatever the length: 95 characters give 40, 40, 15 and two empty ones,
    // and text past 200 is dropped. mid returns an empty string beyond the end.
    for (int i = 0; i < 5; ++i)
        r.mensagens << texto.mid(40 * i, 40);
}

void TTucaBancoob::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    LayoutRules::checkReturnBank(*this, header, 1, Numero);
    const ReturnLine lote = lineAt(aRetorno, 2);
    TTucaCedente &c = cedente();
    // Comes before documento is cut, since the person type decides which columns hold it. Anything
    // but 1, an unreadable digit included, counts as pJuridica.
    if (boleto->LeCedenteRetorno)
        c.TipoInscricao = lote.integerOr(18, 1, 0) == 1 ? TTucaPessoa::pFisica
                                                         : TTucaPessoa::pJuridica;
    const QString nome = header.at(73, 30).trimmed();
    const QString agencia = header.at(53, 5).trimmed();
    const QString conta = header.at(59, 12).trimmed();
    const QString digitoConta = header.at(71, 1);
    boleto->NumeroArquivo = header.integerOr(158, 6, 0);
    boleto->DataArquivo = header.date(144, "ddmmyyyy");
    // Six of the eight digits are enough to tell a date from zeros: 15032024 tests 150320, while
    // 00000000 gives 0 and leaves DataCreditoLanc as it was.
    if (lote.integerOr(200, 6, 0) != 0)
        boleto->DataCreditoLanc = lote.date(200, "ddmmyyyy");
    // Both cuts end at column 33: 19 + 15 - 1 and 23 + 11 - 1. right(14) drops the leading
    // character of a full 15-wide field.
    const QString documento = c.TipoInscricao == TTucaPessoa::pJuridica
                                  ? lote.at(19, 15).trimmed().right(14)
                                  : lote.at(23, 11).trimmed().right(11);

    if (!boleto->LeCedenteRetorno) {
        if (documento != digits(c.CNPJCPF()))
            throw Error(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        // The fallbacks differ, so two unreadable agencies do not pass as equal. Compared as
        // numbers, "01234" and "1234" are the same agency.
        if (toIntOr(agencia, -1) != toIntOr(digits(c.Agencia()), -2)) {
            throw Error(QStringLiteral("Agencia do arquivo %1 inválida, config %2")
                            .arg(agencia, digits(c.Agencia())));
        }
        // Accounts are numbers: zeros in front do not make another account.
        const QString daConfig = digits(c.Conta()) + c.ContaDigito;
        if (LayoutRules::withoutLeadingZeros(conta + digitoConta)
            != LayoutRules::withoutLeadingZeros(daConfig)) {
            throw Error(
                QStringLiteral("Conta do arquivo %1 inválida, config %2").arg(conta, daConfig));
        }
    } else {
        c.Nome = nome;
        c.setCNPJCPF(documento);
        c.setAgencia(agencia);
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(conta);
        c.ContaDigito = digitoConta;
        c.CodigoCedente = conta + digitoConta;
    }

    SegmentT segmentoT;
    segmentoT.seuNumero.keep = SegmentT::Keep::Trimmed;
    // Columns 40 to 46. In segment P a seven-digit number and its digit, right-aligned in 38 to
    // 47, put the number in these same columns and the digit in 47.
    segmentoT.nossoNumero = {40, 7};
    segmentoT.motivos.unused = MotiveColumns::Unused::BlankOrZero;
    segmentoT.pagador = SegmentT::Payer::Document;
    // The first callback turns a segment T into its title; the second gets a title with a further
    // line of it. A segment other than U or W changes nothing.
    forEachTitleSegment(
        aRetorno,
        [&](const ReturnLine &line) -> TTucaTitulo & {
            TTucaTitulo &t = readSegmentT240(line, segmentoT);
            t.CodigoLiquidacao = code2(line.field(214, 2));
            return t;
        },
        [&](TTucaTitulo &t, const ReturnLine &line) {
            const QChar segmento = line.charAt(14);
            if (segmento == 'U')
                readSegmentU(t, line);
            else if (segmento == 'W')
                readSegmentW240(t, line);
        });
}
