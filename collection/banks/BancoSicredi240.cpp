// Sicredi CNAB 240: one batch with segments P, Q and R for every title, and the return with
// segments T and U.
#include "collection/banks/BancoSicredi.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240.h"
#include "collection/Cnab240Return.h"
#include "collection/LayoutRules.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

using Cnab240::Row;
using R = Cnab240::Record;

const Row kArquivoHeader[] = {
    {33, 20, A},
    {58, 1, A},
    {71, 1, NR, "Dígito da conta", [](const R &r) { return r.c.ContaDigito; }},
    {72, 1, A, "Dígito da cooperativa/conta",
     [](const R &r) { return r.c.DigitoVerificadorAgenciaConta; }},
    {103, 30, Lit, "SICREDI"},
    {167, 5, Lit, "01600"},
};

const Row kLoteHeader[] = {
    {34, 20, A},
    {59, 1, A},
    {73, 1, A, "Dígito da cooperativa/conta",
     [](const R &r) { return r.c.DigitoVerificadorAgenciaConta; }},
};

// A discount's limit date: its own date, or the due date when none was given.
QString dataDesconto(Currency valor, const QDate &data, const QDate &vencimento)
{
    if (valor.isZero())
        return QStringLiteral("00000000");
    return date(data.isValid() ? data : vencimento, "ddmmyyyy");
}

const Row kSegmentoP[] = {
    {23, 1, A},
    {38, 20, NR, "Nosso número", [](const R &r) { return r.nossoNumero; }},
    {58, 1, Lit, "1"},
    {60, 1, A, "Tipo de documento", [](const R &r) { return QString::number(r.c.TipoDocumento); }},
    {107, 2, N, "Espécie do título",
     [](const R &r) {
         const QString &e = r.t().EspecieDoc;
         return e == QLatin1String("DM") || e == QLatin1String("DMI") ? QStringLiteral("03")
                                                                      : QStringLiteral("99");
     }},
    {119, 8, A, "Data de juros",
     [](const R &r) { return date(r.t().DataMoraJuros(), "ddmmyyyy"); }},
    {127, 15, N, "Juros de mora", {}, [](const R &r) { return centsOf(r.t().ValorMoraJuros); }},
    {143, 8, A, "Data do desconto",
     [](const R &r) {
         return dataDesconto(r.t().ValorDesconto, r.t().DataDesconto(), r.t().Vencimento());
     }},
    {151, 15, N, "Valor do desconto", {}, [](const R &r) { return centsOf(r.t().ValorDesconto); }},
    {196, 25, A, "Identificação do título", [](const R &r) { return r.t().NumeroDocumento(); }},
    {224, 1, Lit, "1"},
    {225, 3, Lit, "060"},
};

const Row kSegmentoQ[] = {
    {34, 40, AT, "Nome do pagador", [](const R &r) { return removeAccents(r.p().NomeSacado); }},
    {74, 40, AT, "Endereço do pagador",
     [](const R &r) {
         QString endereco = r.p().Logradouro;
         if (!r.p().Numero.isEmpty())
             endereco += QStringLiteral(", ") + r.p().Numero;
         return endereco.trimmed();
     }},
    {114, 15, AT, "Bairro do pagador", [](const R &r) { return removeAccents(r.p().Bairro); }},
    {137, 15, AT, "Cidade do pagador", [](const R &r) { return removeAccents(r.p().Cidade); }},
    {152, 2, AR, "UF do pagador", [](const R &r) { return r.p().UF; }},
    {154, 1, A, "Tipo de inscrição do sacador/avalista",
     [](const R &r) { return LayoutRules::tipoInscricao(r.a().Pessoa); }},
    {170, 40, AT, "Sacador/avalista",
     [](const R &r) { return removeAccents(r.a().NomeAvalista); }},
};

// The second discount (also the code of the third), the fine and two message lines.
const Row kSegmentoR[] = {
    {18, 1, A, "Código do segundo desconto", [](const R &r) { return r.codigoDesconto2; }},
    {19, 8, A, "Data do segundo desconto",
     [](const R &r) {
         return dataDesconto(r.t().ValorDesconto2(), r.t().DataDesconto2(), r.t().Vencimento());
     }},
    {27, 15, N, "Valor do segundo desconto", {},
     [](const R &r) { return centsOf(r.t().ValorDesconto2()); }},
    {42, 1, A, "Código do terceiro desconto", [](const R &r) { return r.codigoDesconto2; }},
    {66, 1, A, "Código da multa",
     [](const R &r) {
         if (r.t().PercentualMulta() == 0)
             return QStringLiteral("0");
         return r.t().MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2");
     }},
    {67, 8, A, "Data da multa", [](const R &r) { return date(r.t().DataMulta(), "ddmmyyyy"); }},
    {75, 15, N, "Valor da multa",
     [](const R &r) { return QString::number(roundHalfEven(r.t().PercentualMulta() * 100.0)); }},
};

const Row kLoteTrailer[] = {
    {24, 23, N},
};

using enum TTucaTipoOcorrencia;
const Occurrences::Code kMovimentos[] = {
    {12, toRemessaAlterarJurosMora, nullptr},
    {13, toRemessaDispensarJuros, nullptr},
    {16, toRemessaAlterarDesconto, nullptr},
    {17, toRemessaNaoConcederDesconto, nullptr},
    {31, toRemessaOutrasOcorrencias, nullptr},
    {45, toRemessaNegativacaoSerasa, nullptr},
    {75, toRemessaExcluirNegativacaoSerasa, nullptr},
    {76, toRemessaExcluirNegativacaoSerasaBaixar, nullptr},
};

} // namespace

const Cnab240::Remittance &TTucaBancoSicredi::remessa240()
{
    // Three segments a title, numbered from the title's place in the list; the whole file
    // in capitals.
    static const Cnab240::Remittance r{
        .arquivoHeader = {Cnab240::kArquivoHeader, kArquivoHeader},
        .loteHeader = {Cnab240::kLoteHeader, kLoteHeader},
        .segmentos = {{{Cnab240::kSegmentoP, kSegmentoP}},
                      {{Cnab240::kSegmentoQ, Cnab240::kCepEmDuasPartes, kSegmentoQ}},
                      {{Cnab240::kSegmentoR, Cnab240::kMensagensNoSegmentoR, kSegmentoR}}},
        .loteTrailer = {Cnab240::kLoteTrailer, kLoteTrailer},
        .arquivoTrailer = {Cnab240::kArquivoTrailer},
        .movimentos = kMovimentos,
        .movimentosComuns = Cnab240::kMovimentos,
        .numbering = Cnab240::Numbering::ByList,
        .capitals = Cnab240::Capitals::HeadersAndSegments,
    };
    return r;
}

void TTucaBancoSicredi::prepareTitle240(Cnab240::Record &r)
{
    const TTucaTitulo &titulo = r.t();
    r.nossoNumero = nossoNumeroCompleto(titulo);
    const QDate venc = titulo.Vencimento();
    if (titulo.DataProtesto().isValid() && titulo.DataProtesto() > venc) {
        r.codigoProtesto = QStringLiteral("1");
        r.diasProtesto = QString::number(daysBetween(venc, titulo.DataProtesto()));
    } else {
        r.codigoProtesto = QStringLiteral("3");
        r.diasProtesto = QStringLiteral("00");
    }
    const QString mora = titulo.CodigoMora();
    if (mora.isEmpty())
        r.codigoJuros = titulo.ValorMoraJuros > Currency() ? QStringLiteral("1") : QStringLiteral("3");
    else
        r.codigoJuros = mora.left(1);
    r.codigoDesconto = TipoDescontoToString(titulo.TipoDesconto);
    r.codigoDesconto2 = TipoDescontoToString(titulo.TipoDesconto2);
    r.cep = zeroPad(digits(titulo.Sacado().CEP), 8, QStringLiteral("CEP do pagador"),
                    r.whereText());
}

void TTucaBancoSicredi::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    if (header.integerOr(1, 3, -1) != 748) {
        throw Error(QStringLiteral("\"") + boleto->NomeArqRetorno + QStringLiteral("\"")
                    + QStringLiteral(" não é um arquivo de retorno do(a) ") + Nome.toUpper());
    }
    const QString nome = header.at(73, 30).trimmed();
    const QString documento = header.at(19, 14);
    const QString codigoCedente = header.at(33, 5);
    const QString agencia = header.at(54, 4);
    const QString digitoAgencia = header.at(58, 1);
    const QString conta = header.at(59, 12);
    const QString digitoConta = header.at(71, 1);
    boleto->NumeroArquivo = header.integerOr(158, 6, 0);
    boleto->DataArquivo = header.date(144, "ddmmyyyy");

    const ReturnLine lote = lineAt(aRetorno, 2);
    const QString credito = lote.at(200, 2);
    if (credito != QLatin1String("00") && !credito.trimmed().isEmpty())
        boleto->DataCreditoLanc = lote.date(200, "ddmmyyyy");

    ValidarDadosRetorno(agencia, codigoCedente, QString(), true);
    // A file that passed the payee check (or any file, when the payee is taken from it) gives
    // the payee what it names of it. The kind of person is the header's, as the remittance
    // writes it, so that a person's CPF is never read as a company's CNPJ.
    TTucaCedente &c = cedente();
    c.TipoInscricao = header.view(18, 1) == QLatin1String("1") ? TTucaPessoa::pFisica
                                                             : TTucaPessoa::pJuridica;
    c.Nome = nome;
    if (!documento.startsWith(QLatin1String("0000000000")))
        c.setCNPJCPF(documento);
    c.CodigoCedente = codigoCedente;
    c.setAgencia(agencia);
    c.AgenciaDigito = digitoAgencia;
    c.setConta(conta);
    c.ContaDigito = digitoConta;

    SegmentT segmentoT;
    segmentoT.seuNumero.width = 0;
    segmentoT.documento.keep = SegmentT::Keep::Trimmed;
    segmentoT.nossoNumero = {38, 8, SegmentT::Keep::Trimmed};
    // Unused motive places come as blanks or zeros.
    segmentoT.motivos = {.unused = MotiveColumns::Unused::BlankOr00,
                         .code = MotiveColumns::Code::Text,
                         .trimmed = true};
    segmentoT.pagador = SegmentT::Payer::DocumentOrOther;

    for (int n = 2; aRetorno.contains(n + 1); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        // Every T segment gives a title, the tariff debits (occurrence 28) too: their tariff
        // and its motives are what the caller books.
        if (line.charAt(14) != 'T')
            continue;
        TTucaTitulo &t = readSegmentT240(line, segmentoT);

        // The amounts and dates of a title come in its U segment, which follows it; a T
        // segment without one (followed by another T or by the batch trailer) has none.
        const ReturnLine next = lineAt(aRetorno, n + 1);
        if (next.length() >= 14 && next.charAt(14) == 'U') {
            readFields(t, next, {}, kSegmentoUValores, {});
            t.DataOcorrencia = next.date(138, "ddmmyyyy");
            t.DataCredito = next.view(146, 2).trimmed().isEmpty() ? t.DataOcorrencia
                                                                 : next.date(146, "ddmmyyyy");
        }
    }
}
