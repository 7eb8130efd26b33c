// Cecred CNAB 240: one batch with segments P, Q and R per title, and the return with segments
// T and U.
#include "collection/banks/BancoCecred.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240Return.h"
#include "collection/LayoutRules.h"
#include "collection/ReturnDetails.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString tipoInscricao(TTucaPessoa p)
{
    return p == TTucaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1");
}

struct Header240
{
    const TTucaCedente &c;
    QDateTime agora;
    int numeroRemessa;
    int versaoArquivo;
    int versaoLote;
};
using H = Header240;

const Field<H> kArquivoHeader[] = {
    {1, 3, Lit, "085"},
    {4, 4, Lit, "0000"},
    {8, 1, Lit, "0"},
    {9, 9, A},
    {18, 1, A, "Tipo de inscrição", [](const H &h) { return tipoInscricao(h.c.TipoInscricao); }},
    {19, 14, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {33, 20, A, "Convênio", [](const H &h) { return h.c.Convenio; }},
    {53, 5, N, "Agência", [](const H &h) { return digits(h.c.Agencia()); }},
    {58, 1, NR, "Dígito da agência", [](const H &h) { return h.c.AgenciaDigito; }},
    {59, 12, N, "Conta", [](const H &h) { return digits(h.c.Conta()); }},
    {71, 1, NR, "Dígito da conta", [](const H &h) { return h.c.ContaDigito; }},
    {72, 1, A, "Dígito da agência/conta",
     [](const H &h) { return h.c.DigitoVerificadorAgenciaConta; }},
    {73, 30, AT, "Nome do beneficiário",
     [](const H &h) { return upperAscii(removeAccents(h.c.Nome)); }},
    {103, 30, Lit, "CEDRED"},
    {133, 10, A},
    {143, 1, Lit, "1"},
    {144, 8, A, "Data de geração", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {152, 6, A, "Hora de geração", [](const H &h) { return time(h.agora); }},
    {158, 6, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
    {164, 3, N, "Versão do layout do arquivo",
     [](const H &h) { return QString::number(h.versaoArquivo); }},
    {167, 5, Lit, "00000"},
    {172, 69, A},
};

const Field<H> kLoteHeader[] = {
    {1, 3, Lit, "085"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "1"},
    {9, 1, Lit, "R"},
    {10, 2, Lit, "01"},
    {12, 2, A},
    {14, 3, N, "Versão do layout do lote",
     [](const H &h) { return QString::number(h.versaoLote); }},
    {17, 1, A},
    {18, 1, A, "Tipo de inscrição", [](const H &h) { return tipoInscricao(h.c.TipoInscricao); }},
    {19, 15, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {34, 20, A, "Convênio", [](const H &h) { return h.c.Convenio; }},
    {54, 5, N, "Agência", [](const H &h) { return digits(h.c.Agencia()); }},
    {59, 1, NR, "Dígito da agência", [](const H &h) { return h.c.AgenciaDigito; }},
    {60, 12, N, "Conta", [](const H &h) { return digits(h.c.Conta()); }},
    {72, 1, NR, "Dígito da conta", [](const H &h) { return h.c.ContaDigito; }},
    {73, 1, A, "Dígito da agência/conta",
     [](const H &h) { return h.c.DigitoVerificadorAgenciaConta; }},
    {74, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {104, 80, A},
    {184, 8, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
    {192, 8, A, "Data de gravação", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {200, 8, Lit, "00000000"},
    {208, 33, A},
};

// Values of a title prepared once for its segments.
struct Segmentos
{
    const TTucaTitulo &t;
    const TTucaCedente &c;
    int primeiro; // number of the P segment in the batch
    QString movimento{};
    QString nossoNumero{};
    QString diasProtesto{};
    QString valorMulta{};

    const TTucaSacado &s() const { return t.Sacado; }
    QString numero(int offset) const { return QString::number(primeiro + offset); }
};
using S = Segmentos;

QString carteiraTitulo(TTucaCaracTitulo c)
{
    switch (c) {
    case TTucaCaracTitulo::tcVinculada: return QStringLiteral("2");
    case TTucaCaracTitulo::tcCaucionada: return QStringLiteral("3");
    case TTucaCaracTitulo::tcDescontada: return QStringLiteral("4");
    default: return QStringLiteral("1");
    }
}

QString emissao(TTucaResponEmissao r)
{
    switch (r) {
    case TTucaResponEmissao::tbCliEmite: return QStringLiteral("22");
    case TTucaResponEmissao::tbBancoEmite: return QStringLiteral("11");
    case TTucaResponEmissao::tbBancoReemite: return QStringLiteral("41");
    case TTucaResponEmissao::tbBancoNaoReemite: return QStringLiteral("52");
    }
    return QStringLiteral("22");
}

QString codigoJuros(TTucaCodigoJuros c)
{
    switch (c) {
    case TTucaCodigoJuros::cjValorDia: return QStringLiteral("1");
    case TTucaCodigoJuros::cjTaxaMensal: return QStringLiteral("2");
    default: return QStringLiteral("3");
    }
}

QString codigoProtesto(TTucaCodigoNegativacao c)
{
    switch (c) {
    case TTucaCodigoNegativacao::cnProtestarCorrido:
    case TTucaCodigoNegativacao::cnProtestarUteis: return QStringLiteral("1");
    case TTucaCodigoNegativacao::cnNegativar: return QStringLiteral("2");
    default: return QStringLiteral("3");
    }
}

using LayoutRules::dataSeValor;

const Field<S> kSegmentoP[] = {
    {1, 3, Lit, "085"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(0); }},
    {14, 1, Lit, "P"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 5, N, "Agência", [](const S &s) { return s.c.Agencia(); }},
    {23, 1, NR, "Dígito da agência", [](const S &s) { return s.c.AgenciaDigito; }},
    {24, 12, N, "Conta", [](const S &s) { return s.c.Conta(); }},
    {36, 1, NR, "Dígito da conta", [](const S &s) { return s.c.ContaDigito; }},
    {37, 1, A},
    {38, 20, A, "Nosso número", [](const S &s) { return s.nossoNumero; }},
    {58, 1, A, "Carteira", [](const S &s) { return carteiraTitulo(s.t.CaracTitulo); }},
    {59, 1, Lit, "1"},
    {60, 1, Lit, "1"},
    {61, 2, A, "Emissão e distribuição", [](const S &s) { return emissao(s.c.ResponEmissao); }},
    {63, 15, A, "Número do documento", [](const S &s) { return s.t.NumeroDocumento; }},
    {78, 8, A, "Vencimento", [](const S &s) { return date(s.t.Vencimento(), "ddmmyyyy"); }},
    {86, 15, N, "Valor do título", [](const S &s) { return cents(s.t.ValorDocumento()); }},
    {101, 6, Lit, "00000 "},
    // The bank's code of the kind, in the file only: the title keeps its own.
    {107, 2, A, "Espécie do título",
     [](const S &s) {
         return s.t.EspecieDoc == QLatin1String("DM") ? QStringLiteral("02")
                                                      : QStringLiteral("04");
     }},
    {109, 1, A, "Aceite",
     [](const S &s) {
         return s.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
     }},
    {110, 8, A, "Data de emissão", [](const S &s) { return date(s.t.DataDocumento, "ddmmyyyy"); }},
    {118, 1, A, "Código de juros", [](const S &s) { return codigoJuros(s.t.CodigoMoraJuros); }},
    {119, 8, A, "Data de juros",
     [](const S &s) { return dataSeValor(s.t.ValorMoraJuros, s.t.DataMoraJuros); }},
    {127, 15, N, "Juros de mora",
     [](const S &s) {
         return s.t.ValorMoraJuros > Currency() ? cents(s.t.ValorMoraJuros) : QString();
     }},
    {142, 1, A, "Código do desconto",
     [](const S &s) {
         return s.t.CodigoDesconto == TTucaCodigoDesconto::cdSemDesconto ? QStringLiteral("0")
                                                                         : QStringLiteral("1");
     }},
    {143, 8, A, "Data do desconto",
     [](const S &s) { return dataSeValor(s.t.ValorDesconto, s.t.DataDesconto); }},
    {151, 15, N, "Valor do desconto",
     [](const S &s) {
         return s.t.ValorDesconto > Currency() ? cents(s.t.ValorDesconto) : QString();
     }},
    {166, 15, N, "Valor do IOF", [](const S &s) { return cents(s.t.ValorIOF); }},
    {181, 15, N, "Valor do abatimento", [](const S &s) { return cents(s.t.ValorAbatimento); }},
    {196, 25, A, "Seu número", [](const S &s) { return s.t.SeuNumero; }},
    {221, 1, A, "Código de protesto",
     [](const S &s) { return codigoProtesto(s.t.CodigoNegativacao); }},
    {222, 2, N, "Dias para protesto", [](const S &s) { return s.diasProtesto; }},
    {224, 1, Lit, "2"},
    {225, 3, A},
    {228, 2, Lit, "09"},
    {230, 10, Lit, "0000000000"},
    {240, 1, A},
};

const Field<S> kSegmentoQ[] = {
    {1, 3, Lit, "085"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(1); }},
    {14, 1, Lit, "Q"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 1, A, "Tipo de inscrição do pagador",
     [](const S &s) { return tipoInscricao(s.s().Pessoa); }},
    {19, 15, N, "CNPJ/CPF do pagador", [](const S &s) { return digits(s.s().CNPJCPF); }},
    {34, 40, AT, "Nome do pagador", [](const S &s) { return s.s().NomeSacado; }},
    {74, 40, AT, "Endereço do pagador",
     [](const S &s) { return joinAddress(s.s().Logradouro, s.s().Numero, s.s().Complemento); }},
    {114, 15, AT, "Bairro do pagador", [](const S &s) { return s.s().Bairro; }},
    {129, 8, N, "CEP do pagador", [](const S &s) { return digits(s.s().CEP); }},
    {137, 15, AT, "Cidade do pagador", [](const S &s) { return s.s().Cidade; }},
    {152, 2, A, "UF do pagador", [](const S &s) { return s.s().UF; }},
    {154, 1, Lit, "0"},
    {155, 15, N},
    {170, 40, A},
    {210, 3, Lit, "000"},
    {213, 28, A},
};

const Field<S> kSegmentoR[] = {
    {1, 3, Lit, "085"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(2); }},
    {14, 1, Lit, "R"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 1, Lit, "0"},
    {19, 8, N},
    {27, 15, N},
    {42, 1, Lit, "0"},
    {43, 8, N},
    {51, 15, N},
    {66, 1, A, "Código da multa",
     [](const S &s) {
         return s.t.CodigoMulta == TTucaCodigoMulta::cmPercentual ? QStringLiteral("2")
                                                                  : QStringLiteral("1");
     }},
    {67, 8, A, "Data da multa",
     [](const S &s) {
         return s.t.PercentualMulta > 0 ? date(s.t.DataMoraJuros, "ddmmyyyy")
                                        : QStringLiteral("00000000");
     }},
    {75, 15, N, "Valor da multa", [](const S &s) { return s.valorMulta; }},
    {90, 110, A},
    {200, 8, N},
    {208, 3, N},
    {211, 5, N},
    {216, 1, A},
    {217, 12, N},
    {229, 2, A},
    {231, 1, Lit, "0"},
    {232, 9, A},
};

// Segment R carries the fine: it goes unless the title is free of interest and has no fine.
bool temSegmentoR(const TTucaTitulo &t)
{
    return t.CodigoMoraJuros != TTucaCodigoJuros::cjIsento || t.PercentualMulta > 0;
}

struct Trailer240
{
    int titulos;
    int segmentosR;
    Currency total;

    int segmentos() const { return 2 * titulos + segmentosR; }
};
using T = Trailer240;

const Field<T> kLoteTrailer[] = {
    {1, 3, Lit, "085"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "5"},
    {9, 9, A},
    {18, 6, N, "Registros do lote", [](const T &t) { return QString::number(t.segmentos() + 2); }},
    {24, 6, N, "Títulos do lote", [](const T &t) { return QString::number(t.titulos); }},
    {30, 17, N, "Valor dos títulos", [](const T &t) { return cents(t.total); }},
    {47, 6, N},
    {53, 17, N},
    {70, 6, N},
    {76, 17, N},
    {93, 6, N},
    {99, 17, N},
    {116, 125, A},
};

const Field<T> kArquivoTrailer[] = {
    {1, 3, Lit, "085"},
    {4, 4, Lit, "9999"},
    {8, 1, Lit, "9"},
    {9, 9, A},
    {18, 6, Lit, "000001"},
    {24, 6, N, "Registros do arquivo",
     [](const T &t) { return QString::number(t.segmentos() + 4); }},
    {30, 6, Lit, "000000"},
    {36, 205, A},
};

} // namespace

QString TTucaBancoCecred::GerarRegistroHeader240(int numeroRemessa)
{
    CountRegR = 0;
    ValorTotalDocs = Currency();
    const H h{cedente(), TucaBoleto()->now(), numeroRemessa, LayoutVersaoArquivo,
              LayoutVersaoLote};
    return buildRecord<H>(kArquivoHeader, h, 240, QStringLiteral("header do arquivo")) + kCrLf
           + buildRecord<H>(kLoteHeader, h, 240, QStringLiteral("header do lote"));
}

QString TTucaBancoCecred::GerarRegistroTransacao240(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    // Segments are numbered on from those of the titles before this one.
    int anteriores = 0;
    for (const auto &t : TucaBoleto()->ListadeBoletos()) {
        if (t.get() == &titulo)
            break;
        anteriores += temSegmentoR(*t) ? 3 : 2;
    }
    S s{titulo, cedente(), anteriores + 1};
    s.movimento = codigoMovimento240(titulo.OcorrenciaOriginal.Tipo);
    s.nossoNumero = FormatarNossoNumeroCecred(titulo);
    const QDate protesto = titulo.DataProtesto();
    s.diasProtesto = protesto.isValid() && protesto > titulo.Vencimento()
                         ? QString::number(daysBetween(titulo.Vencimento(), protesto))
                         : QStringLiteral("00");
    if (titulo.PercentualMulta > 0) {
        // With a fixed fine the percentage is taken of the title's amount.
        s.valorMulta = titulo.CodigoMulta == TTucaCodigoMulta::cmPercentual
                           ? LayoutRules::hundredths(titulo.PercentualMulta)
                           : QString::number(roundHalfEven(
                                 double(scaledHalfEven(titulo.ValorDocumento(), 2))
                                 * titulo.PercentualMulta / 100.0));
    }

    QString registros = buildRecord<S>(kSegmentoP, s, 240, where) + kCrLf
                        + buildRecord<S>(kSegmentoQ, s, 240, where);
    if (temSegmentoR(titulo)) {
        registros += kCrLf + buildRecord<S>(kSegmentoR, s, 240, where);
        ++CountRegR;
    }
    ValorTotalDocs += titulo.ValorDocumento();
    return registros;
}

QString TTucaBancoCecred::GerarRegistroTrailler240(const QStringList &aRemessa)
{
    // One entry for the headers, then one per title.
    const T t{int(aRemessa.size()) - 1, CountRegR, ValorTotalDocs};
    return buildRecord<T>(kLoteTrailer, t, 240, QStringLiteral("trailer do lote")) + kCrLf
           + buildRecord<T>(kArquivoTrailer, t, 240, QStringLiteral("trailer do arquivo"));
}

void TTucaBancoCecred::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    LayoutRules::checkReturnBank(*this, header, 1, Numero);
    boleto->DataArquivo = header.date(144, "ddmmyyyy");
    boleto->NumeroArquivo = header.integerOr(158, 6, 0);
    const bool pessoaFisica = header.integerOr(18, 1, 0) == 1;
    QString documento = digits(header.at(19, 14));
    if (pessoaFisica && documento.size() > 11)
        documento = documento.right(11);

    ValidarDadosRetorno(QString(), QString(), documento);
    if (boleto->LeCedenteRetorno) {
        TTucaCedente &c = cedente();
        c.Nome = header.at(73, 30).trimmed();
        c.TipoInscricao = pessoaFisica ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica;
        c.setCNPJCPF(documento);
    }

    static const TextField kTextsT[] = {
        {106, 25, &TTucaTitulo::SeuNumero},
        {59, 15, &TTucaTitulo::NumeroDocumento},
    };
    static const AmountField kAmountsT[] = {
        {199, 15, &TTucaTitulo::ValorDespesaCobranca, "Despesas de cobrança"},
    };
    static const AmountField kAmountsU[] = {
        {63, 15, &TTucaTitulo::ValorIOF, "Valor do IOF"},
        {48, 15, &TTucaTitulo::ValorAbatimento, "Valor do abatimento"},
        {33, 15, &TTucaTitulo::ValorDesconto, "Valor do desconto"},
        {18, 15, &TTucaTitulo::ValorMoraJuros, "Juros de mora"},
        {108, 15, &TTucaTitulo::ValorOutrosCreditos, "Outros créditos"},
        {78, 15, &TTucaTitulo::ValorRecebido, "Valor pago"},
    };

    forEachTitleSegment(
        aRetorno,
        [&](const ReturnLine &line) -> TTucaTitulo & {
            TTucaTitulo &t = novoTitulo();
            readFields(t, line, kTextsT, kAmountsT, {});
            t.setCarteira(line.at(58, 1));
            t.setVencimento(line.date(74, "ddmmyyyy"));
            t.setValorDocumento(line.cents(82, 15, "Valor do título"));
            t.setNossoNumero(line.at(38, 20).trimmed());
            applyReturnOccurrence(t, line, 16);
            readMotives(t, line, 214, 5, false, [&](int motivo) {
                return CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo);
            });
            return t;
        },
        [&](TTucaTitulo &t, const ReturnLine &line) {
            if (line.charAt(14) == 'U')
                readFields(t, line, {}, kAmountsU, kSegmentoUDatas);
        });
}
