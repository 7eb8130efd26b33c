// Itaú CNAB 240: one batch with segments P and Q per title (and R for a registration), and
// the return with segments T and U.
#include "collection/banks/BancoItau.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240.h"
#include "collection/Cnab240Return.h"

using namespace Cnab;

namespace {

using Cnab240::Row;
using R = Cnab240::Record;

// First number is the start column and second the width, so each row ends where the next may
// begin: 54+4=58, 58+1=59, 59+7=66, 66+5=71, 71+1=72. Widening one field means moving those after
// it. remessa240() pairs this table with the standard one for the same record.
const Row kArquivoHeader[] = {
    {18, 1, A, "Tipo de inscrição",
     [](const R &r) { return Cnab240::fisicaOuJuridica(r.c.TipoInscricao); }},
    {33, 20, A},
    {53, 1, Lit, "0"},
    {54, 4, N, "Agência", [](const R &r) { return digits(r.c.Agencia()); }},
    {58, 1, A},
    {59, 7, Lit, "0000000"},
    {66, 5, N, "Conta", [](const R &r) { return digits(r.c.Conta()); }},
    {71, 1, A},
    {72, 1, N, "Dígito da conta", [](const R &r) { return r.c.ContaDigito; }},
    {103, 30, Lit, "BANCO ITAU SA"},
    {158, 6, Lit, "000000"},
    {164, 3, Lit, "040"},
    {172, 54, A},
    {226, 3, Lit, "000"},
    {229, 12, A},
};

// Agency and account sit one column further right than in kArquivoHeader (55 against 54, 67
// against 66), so the two tables cannot share those rows.
const Row kLoteHeader[] = {
    {12, 2, Lit, "00"},
    {14, 3, Lit, "030"},
    {18, 1, A, "Tipo de inscrição",
     [](const R &r) { return Cnab240::fisicaOuJuridica(r.c.TipoInscricao); }},
    {34, 20, A},
    {54, 1, Lit, "0"},
    {55, 4, N, "Agência", [](const R &r) { return digits(r.c.Agencia()); }},
    {59, 1, A},
    {60, 7, Lit, "0000000"},
    {67, 5, N, "Conta", [](const R &r) { return digits(r.c.Conta()); }},
    {72, 1, A},
    {73, 1, A, "Dígito da conta", [](const R &r) { return r.c.ContaDigito; }},
    {184, 8, Lit, "00000000"},
};

// Nosso número and its digit, and the days to write-off, are read from the record, so
// prepareTitle240() must have filled them for this title first. Carteira at 38 and nosso número at
// 41 are the same columns LerRetorno240() reads back from segment T.
const Row kSegmentoP[] = {
    {18, 1, Lit, "0"},
    {19, 4, N, "Agência", [](const R &r) { return digits(r.c.Agencia()); }},
    {23, 1, A},
    {24, 7, Lit, "0000000"},
    {31, 5, N, "Conta", [](const R &r) { return digits(r.c.Conta()); }},
    {36, 1, A},
    {37, 1, A, "Dígito da conta", [](const R &r) { return r.c.ContaDigito; }},
    {38, 3, AR, "Carteira", [](const R &r) { return r.t().Carteira(); }},
    {41, 8, N, "Nosso número", [](const R &r) { return r.nossoNumero; }},
    {49, 1, A, "Dígito do nosso número", [](const R &r) { return r.digitoNossoNumero; }},
    {50, 8, A},
    {58, 5, Lit, "00000"},
    {63, 10, A, "Número do documento", [](const R &r) { return r.t().NumeroDocumento(); }},
    {73, 5, A},
    {106, 1, Lit, "0"},
    {118, 1, Lit, "0"},
    {142, 1, Lit, "0"},
    {225, 2, N, "Dias para baixa", [](const R &r) { return r.diasBaixa; }},
    {227, 13, N},
};

// Both names take 30 columns, and the 10 after them are separate rows with no source: 34+30=64 and
// 170+30=200.
const Row kSegmentoQ[] = {
    {34, 30, AT, "Nome do pagador", [](const R &r) { return r.p().NomeSacado; }},
    {64, 10, A},
    {170, 30, AT, "Sacador/avalista", [](const R &r) { return r.a().NomeAvalista; }},
    {200, 10, A},
};

// The batch trailer counts segments where the standard counts titles.
const Row kLoteTrailer[] = {
    {24, 6, N, "Registros de títulos", [](const R &r) { return QString::number(r.segmentos); }},
    {116, 8, N},
};

using enum TTucaTipoOcorrencia;
// Differs from kInstrucoes in BancoItauCodes.cpp: 18 is toRemessaSustarProtesto here but
// toRemessaCancelarInstrucaoProtestoBaixa there, so the two tables cannot be merged.
const Occurrences::Code kMovimentos[] = {
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {18, toRemessaSustarProtesto, nullptr},
    {10, toRemessaCancelarInstrucaoProtesto, nullptr},
};

// Matches the whole text without trimming, so "dm" gives "01", while an empty or unlisted kind
// gives "99".
QString especie240(const QString &especieDoc)
{
    // Hides Cnab240::Row inside this function.
    struct Row
    {
        const char *especie;
        const char *codigo;
    };
    // The codes jump from 09 to 13 and from 13 to 15, so they cannot be computed from the position
    // in the list.
    static constexpr Row kRows[] = {{"DM", "01"},  {"NP", "02"},  {"NS", "03"},  {"ME", "04"},
                                    {"RC", "05"},  {"CTR", "06"}, {"CSG", "07"}, {"DS", "08"},
                                    {"LC", "09"},  {"ND", "13"},  {"DD", "15"},  {"EC", "16"},
                                    {"CPS", "17"}, {"BDP", "18"}};
    const QString e = especieDoc.toUpper();
    for (const Row &r : kRows) {
        if (e == QLatin1String(r.especie))
            return QString::fromLatin1(r.codigo);
    }
    return QStringLiteral("99");
}

// There is no default case, which lets a compiler warn when an enumerator is added without a code;
// a value outside the cases still ends as "0", the same as cnNenhum.
QString codigoProtesto(TTucaCodigoNegativacao c)
{
    using enum TTucaCodigoNegativacao;
    switch (c) {
    case cnNenhum: return QStringLiteral("0");
    case cnProtestarCorrido: return QStringLiteral("1");
    case cnProtestarUteis: return QStringLiteral("2");
    case cnNaoProtestar: return QStringLiteral("3");
    case cnNegativar: return QStringLiteral("7");
    case cnNaoNegativar: return QStringLiteral("8");
    }
    return QStringLiteral("0");
}

} // namespace

// Built once, on the first call, and returned by reference to every caller, so it may hold layout
// only. Anything that varies by title must come through the Record given to the row functions. P
// and Q have no condition, while R is tied to movement "01".
const Cnab240::Remittance &TTucaBancoItau::remessa240()
{
    // Segment R carries the fine of a registration only.
    static const Cnab240::Remittance r{
        .arquivoHeader = {Cnab240::kArquivoHeader, kArquivoHeader},
        .loteHeader = {Cnab240::kLoteHeader, kLoteHeader},
        .segmentos = {{{Cnab240::kSegmentoP, kSegmentoP}},
                      {{Cnab240::kSegmentoQ, kSegmentoQ}},
                      {{Cnab240::kSegmentoR},
                       [](const R &r) { return r.movimento == QLatin1String("01"); }}},
        .loteTrailer = {Cnab240::kLoteTrailer, kLoteTrailer},
        .arquivoTrailer = {Cnab240::kArquivoTrailer},
        .movimentos = kMovimentos,
    };
    return r;
}

void TTucaBancoItau::prepareTitle240(Cnab240::Record &r)
{
    const TTucaTitulo &titulo = r.t();
    r.nossoNumero = nossoNumero8(titulo);
    r.digitoNossoNumero = CalcularDigitoVerificador(titulo);
    r.especie = especie240(titulo.EspecieDoc);
    r.codigoProtesto = codigoProtesto(titulo.CodigoNegativacao);
    const QDate venc = titulo.Vencimento();
    // The date must fall strictly after the due date: a protest date equal to it gives "00".
    r.diasProtesto = titulo.DataProtesto().isValid() && titulo.DataProtesto() > venc
                         ? QString::number(titulo.DiasDeProtesto())
                         : QStringLiteral("00");
    // Code and days are set together in both branches, so a code of "0" is always paired with "00"
    // days. A write-off dated on the due date itself takes the second branch.
    if (titulo.DataBaixa.isValid() && titulo.DataBaixa > venc) {
        r.codigoBaixa = QStringLiteral("1");
        r.diasBaixa = QString::number(daysBetween(venc, titulo.DataBaixa));
    } else {
        r.codigoBaixa = QStringLiteral("0");
        r.diasBaixa = QStringLiteral("00");
    }
}

void TTucaBancoItau::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const Return240 file(*boleto, aRetorno, Numero, Nome);
    const ReturnLine &header = file.header();
    ValidarDadosRetorno(QString(), QString(), file.documentoCedente());
    // The digits as the file gives them, a blank included.
    PayeeFromFile payee = payeeOfHeader240(header);
    payee.agenciaDigito = header.at(58, 1);
    payee.contaDigito = header.at(71, 1);
    // Must follow the two digit assignments, or it would check the digits payeeOfHeader240() left
    // in the payee. takePayee() comes last and receives the same corrected payee.
    checkAccount(payee);
    if (boleto->LeCedenteRetorno)
        takePayee(payee);

    // Columns follow on from each other: 38+3=41 for nosso número. The motive codes read here get
    // their texts from the tables in BancoItauCodes.cpp.
    SegmentT segmentoT;
    segmentoT.carteira = {38, 3};
    segmentoT.nossoNumero = {41, 8};
    segmentoT.documento = {59, 10};
    segmentoT.motivos = {.count = 4,
                         .unused = MotiveColumns::Unused::BlankOr00,
                         .code = MotiveColumns::Code::NumberOrZero};
    // Every segment after a T is read as its U.
    forEachTitleSegment(
        aRetorno,
        [&](const ReturnLine &line) -> TTucaTitulo & { return readSegmentT240(line, segmentoT); },
        [](TTucaTitulo &t, const ReturnLine &line) {
            readFields(t, line, {}, kSegmentoUCreditosEm108, kSegmentoUDatas);
        });
}
