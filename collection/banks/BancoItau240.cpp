// Itaú CNAB 240: one batch with segments P and Q per title (and R for a registration), and
// the return with segments T and U.
#include "collection/banks/BancoItau.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240Return.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct Header
{
    const TTucaCedente &c;
    int banco;
    QDateTime agora;

    QString tipoInscricao() const
    {
        return c.TipoInscricao == TTucaPessoa::pFisica ? QStringLiteral("1") : QStringLiteral("2");
    }
};
using H = Header;

const Field<H> kArquivoHeader[] = {
    {1, 3, N, "Banco", [](const H &h) { return QString::number(h.banco); }},
    {4, 4, Lit, "0000"},
    {8, 1, Lit, "0"},
    {9, 9, A},
    {18, 1, A, "Tipo de inscrição", [](const H &h) { return h.tipoInscricao(); }},
    {19, 14, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {33, 20, A},
    {53, 1, Lit, "0"},
    {54, 4, N, "Agência", [](const H &h) { return digits(h.c.Agencia()); }},
    {58, 1, A},
    {59, 7, Lit, "0000000"},
    {66, 5, N, "Conta", [](const H &h) { return digits(h.c.Conta()); }},
    {71, 1, A},
    {72, 1, N, "Dígito da conta", [](const H &h) { return h.c.ContaDigito; }},
    {73, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {103, 30, Lit, "BANCO ITAU SA"},
    {133, 10, A},
    {143, 1, Lit, "1"},
    {144, 8, A, "Data de geração", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {152, 6, A, "Hora de geração", [](const H &h) { return time(h.agora); }},
    {158, 6, Lit, "000000"},
    {164, 3, Lit, "040"},
    {167, 5, Lit, "00000"},
    {172, 54, A},
    {226, 3, Lit, "000"},
    {229, 12, A},
};

const Field<H> kLoteHeader[] = {
    {1, 3, N, "Banco", [](const H &h) { return QString::number(h.banco); }},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "1"},
    {9, 1, Lit, "R"},
    {10, 2, Lit, "01"},
    {12, 2, Lit, "00"},
    {14, 3, Lit, "030"},
    {17, 1, A},
    {18, 1, A, "Tipo de inscrição", [](const H &h) { return h.tipoInscricao(); }},
    {19, 15, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {34, 20, A},
    {54, 1, Lit, "0"},
    {55, 4, N, "Agência", [](const H &h) { return digits(h.c.Agencia()); }},
    {59, 1, A},
    {60, 7, Lit, "0000000"},
    {67, 5, N, "Conta", [](const H &h) { return digits(h.c.Conta()); }},
    {72, 1, A},
    {73, 1, A, "Dígito da conta", [](const H &h) { return h.c.ContaDigito; }},
    {74, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {104, 80, A},
    {184, 8, Lit, "00000000"},
    {192, 8, A, "Data de gravação", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {200, 8, Lit, "00000000"},
    {208, 33, A},
};

// Values of a title prepared once for its segments.
struct Segmentos
{
    const TTucaTitulo &t;
    const TTucaCedente &c;
    int banco;
    int registro = 0; // number of the segment being written
    QString movimento{};
    QString nossoNumero{};
    QString digito{};
    QString especie{};
    QString codigoProtesto{};
    QString diasProtesto{};
    QString codigoBaixa{};
    QString diasBaixa{};

    const TTucaSacado &p() const { return t.Sacado; }
    const TTucaSacadoAvalista &a() const { return t.Sacado.SacadoAvalista; }
    QString numero() const { return QString::number(registro); }
};
using S = Segmentos;

QString tipoPessoa240(TTucaPessoa p)
{
    switch (p) {
    case TTucaPessoa::pFisica: return QStringLiteral("1");
    case TTucaPessoa::pJuridica: return QStringLiteral("2");
    case TTucaPessoa::pOutras: break;
    }
    return QStringLiteral("9");
}

const Field<S> kSegmentoP[] = {
    {1, 3, N, "Banco", [](const S &s) { return QString::number(s.banco); }},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(); }},
    {14, 1, Lit, "P"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 1, Lit, "0"},
    {19, 4, N, "Agência", [](const S &s) { return digits(s.c.Agencia()); }},
    {23, 1, A},
    {24, 7, Lit, "0000000"},
    {31, 5, N, "Conta", [](const S &s) { return digits(s.c.Conta()); }},
    {36, 1, A},
    {37, 1, A, "Dígito da conta", [](const S &s) { return s.c.ContaDigito; }},
    {38, 3, AR, "Carteira", [](const S &s) { return s.t.Carteira(); }},
    {41, 8, N, "Nosso número", [](const S &s) { return s.nossoNumero; }},
    {49, 1, A, "Dígito do nosso número", [](const S &s) { return s.digito; }},
    {50, 8, A},
    {58, 5, Lit, "00000"},
    {63, 10, A, "Número do documento", [](const S &s) { return s.t.NumeroDocumento; }},
    {73, 5, A},
    {78, 8, A, "Vencimento", [](const S &s) { return date(s.t.Vencimento(), "ddmmyyyy"); }},
    {86, 15, N, "Valor do título", [](const S &s) { return cents(s.t.ValorDocumento()); }},
    {101, 5, Lit, "00000"},
    {106, 1, Lit, "0"},
    {107, 2, A, "Espécie do título", [](const S &s) { return s.especie; }},
    {109, 1, A, "Aceite",
     [](const S &s) {
         return s.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
     }},
    {110, 8, A, "Data de emissão", [](const S &s) { return date(s.t.DataDocumento, "ddmmyyyy"); }},
    {118, 1, Lit, "0"},
    {119, 8, A, "Data de juros",
     [](const S &s) {
         return s.t.ValorMoraJuros > Currency() ? date(s.t.DataMoraJuros, "ddmmyyyy")
                                                : QStringLiteral("00000000");
     }},
    {127, 15, N, "Juros de mora",
     [](const S &s) {
         return s.t.ValorMoraJuros > Currency() ? cents(s.t.ValorMoraJuros) : QString();
     }},
    {142, 1, Lit, "0"},
    {143, 8, A, "Data do desconto",
     [](const S &s) {
         return s.t.ValorDesconto > Currency() ? date(s.t.DataDesconto, "ddmmyyyy")
                                               : QStringLiteral("00000000");
     }},
    {151, 15, N, "Valor do desconto",
     [](const S &s) {
         return s.t.ValorDesconto > Currency() ? cents(s.t.ValorDesconto) : QString();
     }},
    {166, 15, N, "Valor do IOF", [](const S &s) { return cents(s.t.ValorIOF); }},
    {181, 15, N, "Valor do abatimento", [](const S &s) { return cents(s.t.ValorAbatimento); }},
    {196, 25, A, "Seu número", [](const S &s) { return s.t.SeuNumero; }},
    {221, 1, A, "Código de protesto", [](const S &s) { return s.codigoProtesto; }},
    {222, 2, N, "Dias para protesto", [](const S &s) { return s.diasProtesto; }},
    {224, 1, A, "Código de baixa", [](const S &s) { return s.codigoBaixa; }},
    {225, 2, N, "Dias para baixa", [](const S &s) { return s.diasBaixa; }},
    {227, 13, N},
    {240, 1, A},
};

const Field<S> kSegmentoQ[] = {
    {1, 3, N, "Banco", [](const S &s) { return QString::number(s.banco); }},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(); }},
    {14, 1, Lit, "Q"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 1, A, "Tipo de inscrição do pagador",
     [](const S &s) { return tipoPessoa240(s.p().Pessoa); }},
    {19, 15, N, "CNPJ/CPF do pagador", [](const S &s) { return digits(s.p().CNPJCPF); }},
    {34, 30, AT, "Nome do pagador", [](const S &s) { return s.p().NomeSacado; }},
    {64, 10, A},
    {74, 40, AT, "Endereço do pagador",
     [](const S &s) { return joinAddress(s.p().Logradouro, s.p().Numero, s.p().Complemento); }},
    {114, 15, AT, "Bairro do pagador", [](const S &s) { return s.p().Bairro; }},
    {129, 8, N, "CEP do pagador", [](const S &s) { return digits(s.p().CEP); }},
    {137, 15, AT, "Cidade do pagador", [](const S &s) { return s.p().Cidade; }},
    {152, 2, A, "UF do pagador", [](const S &s) { return s.p().UF; }},
    {154, 1, A, "Tipo de inscrição do sacador/avalista",
     [](const S &s) {
         return s.a().CNPJCPF.isEmpty() ? QStringLiteral("0") : tipoPessoa240(s.a().Pessoa);
     }},
    {155, 15, N, "CNPJ/CPF do sacador/avalista", [](const S &s) { return digits(s.a().CNPJCPF); }},
    {170, 30, AT, "Sacador/avalista", [](const S &s) { return s.a().NomeAvalista; }},
    {200, 10, A},
    {210, 3, Lit, "000"},
    {213, 28, A},
};

// The fine of a registration.
const Field<S> kSegmentoR[] = {
    {1, 3, N, "Banco", [](const S &s) { return QString::number(s.banco); }},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(); }},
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
         if (s.t.PercentualMulta <= 0)
             return QStringLiteral("0");
         return s.t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2");
     }},
    {67, 8, A, "Data da multa",
     [](const S &s) {
         return s.t.PercentualMulta > 0 ? date(s.t.DataMulta, "ddmmyyyy")
                                        : QStringLiteral("00000000");
     }},
    {75, 15, N, "Valor da multa",
     [](const S &s) {
         return s.t.PercentualMulta > 0
                    ? QString::number(roundHalfEven(s.t.PercentualMulta * 100.0))
                    : QString();
     }},
    {90, 110, A},
    {200, 16, N},
    {216, 1, A},
    {217, 12, N},
    {229, 2, A},
    {231, 1, Lit, "0"},
    {232, 9, A},
};

struct Trailer
{
    int banco;
    int registros; // detail segments of the batch
    Currency total;
};
using T = Trailer;

const Field<T> kLoteTrailer[] = {
    {1, 3, N, "Banco", [](const T &t) { return QString::number(t.banco); }},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "5"},
    {9, 9, A},
    {18, 6, N, "Registros do lote", [](const T &t) { return QString::number(t.registros + 2); }},
    {24, 6, N, "Registros de títulos", [](const T &t) { return QString::number(t.registros); }},
    {30, 17, N, "Valor total dos títulos", [](const T &t) { return cents(t.total); }},
    {47, 6, N},
    {53, 17, N},
    {70, 46, N},
    {116, 8, N},
    {124, 117, A},
};

const Field<T> kArquivoTrailer[] = {
    {1, 3, N, "Banco", [](const T &t) { return QString::number(t.banco); }},
    {4, 4, Lit, "9999"},
    {8, 1, Lit, "9"},
    {9, 9, A},
    {18, 6, Lit, "000001"},
    {24, 6, N, "Registros do arquivo", [](const T &t) { return QString::number(t.registros + 4); }},
    {30, 6, Lit, "000000"},
    {36, 205, A},
};

QString movimento240(TTucaTipoOcorrencia tipo)
{
    using enum TTucaTipoOcorrencia;
    switch (tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaSustarProtesto: return QStringLiteral("18");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    default: return QStringLiteral("01");
    }
}

QString especie240(const QString &especieDoc)
{
    struct Row
    {
        const char *especie;
        const char *codigo;
    };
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

QString TTucaBancoItau::GerarRegistroHeader240(int)
{
    // A new file: no segment or amount of an earlier remittance counts in this one.
    fQtRegLote = 0;
    fValorTotalDocs = Currency();
    const H h{cedente(), Numero, TucaBoleto()->now()};
    return buildRecord<H>(kArquivoHeader, h, 240, QStringLiteral("header do arquivo")) + kCrLf
           + buildRecord<H>(kLoteHeader, h, 240, QStringLiteral("header do lote"));
}

QString TTucaBancoItau::GerarRegistroTransacao240(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    S s{titulo, cedente(), Numero};
    s.movimento = movimento240(titulo.OcorrenciaOriginal.Tipo);
    s.nossoNumero = nossoNumero8(titulo);
    s.digito = CalcularDigitoVerificador(titulo);
    s.especie = especie240(titulo.EspecieDoc);
    s.codigoProtesto = codigoProtesto(titulo.CodigoNegativacao);
    const QDate venc = titulo.Vencimento();
    s.diasProtesto = titulo.DataProtesto().isValid() && titulo.DataProtesto() > venc
                         ? QString::number(titulo.DiasDeProtesto())
                         : QStringLiteral("00");
    if (titulo.DataBaixa.isValid() && titulo.DataBaixa > venc) {
        s.codigoBaixa = QStringLiteral("1");
        s.diasBaixa = QString::number(daysBetween(venc, titulo.DataBaixa));
    } else {
        s.codigoBaixa = QStringLiteral("0");
        s.diasBaixa = QStringLiteral("00");
    }

    // Built in full before the batch counters move, so a refused title changes nothing.
    QStringList segments;
    int registro = fQtRegLote;
    const auto add = [&](std::span<const Field<S>> layout) {
        s.registro = ++registro;
        segments << buildRecord<S>(layout, s, 240, where);
    };
    add(kSegmentoP);
    add(kSegmentoQ);
    if (s.movimento == QLatin1String("01"))
        add(kSegmentoR);
    fQtRegLote = registro;
    fValorTotalDocs += titulo.ValorDocumento();
    return segments.join(kCrLf);
}

QString TTucaBancoItau::GerarRegistroTrailler240(const QStringList &)
{
    // The counts are those of the segments actually written, whatever mix of registrations
    // (three segments) and other movements (two) the batch holds.
    const T t{Numero, fQtRegLote, fValorTotalDocs};
    const QString text =
        buildRecord<T>(kLoteTrailer, t, 240, QStringLiteral("trailer do lote")) + kCrLf
        + buildRecord<T>(kArquivoTrailer, t, 240, QStringLiteral("trailer do arquivo"));
    fQtRegLote = 0;
    fValorTotalDocs = Currency();
    return text;
}

void TTucaBancoItau::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    if (header.integerOr(1, 3, -1) != 341) {
        throw Error(boleto->NomeArqRetorno + QStringLiteral("não")
                    + QStringLiteral("é um arquivo de retorno do ") + Nome);
    }
    boleto->DataArquivo = header.date(144, "ddmmyyyy");
    boleto->NumeroArquivo = header.integerOr(158, 6, 0);
    const QString nome = header.at(73, 30).trimmed();
    const QString documento = digits(header.at(19, 14));

    ValidarDadosRetorno(QString(), QString(), documento);
    if (boleto->LeCedenteRetorno) {
        TTucaCedente &c = cedente();
        c.TipoInscricao = header.integerOr(18, 1, 0) == 1 ? TTucaPessoa::pFisica
                                                          : TTucaPessoa::pJuridica;
        c.Nome = nome;
        c.setCNPJCPF(documento);
        c.setAgencia(header.at(53, 5).trimmed());
        c.AgenciaDigito = header.at(58, 1);
        c.setConta(header.at(59, 12).trimmed());
        c.ContaDigito = header.at(71, 1);
    }

    static const TextField kTextsT[] = {
        {106, 25, &TTucaTitulo::SeuNumero},
        {59, 10, &TTucaTitulo::NumeroDocumento},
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

    TTucaTitulo *titulo = nullptr;
    for (int n = 2; n < aRetorno.size(); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        if (line.text().isEmpty() || line.charAt(8) != '3')
            continue;
        if (line.charAt(14) == 'T') {
            TTucaTitulo &t = novoTitulo();
            titulo = &t;
            readFields(t, line, kTextsT, kAmountsT, {});
            t.setCarteira(line.at(38, 3));
            t.setVencimento(line.date(74, "ddmmyyyy"));
            t.setValorDocumento(line.cents(82, 15, "Valor do título"));
            t.setNossoNumero(line.at(41, 8));
            applyReturnOccurrence(t, line, 16);
            for (int i = 0; i < 4; ++i) {
                const QString motive = line.at(214 + 2 * i, 2);
                const QString trimmed = motive.trimmed();
                if (trimmed.isEmpty() || trimmed == QLatin1String("00"))
                    continue;
                t.MotivoRejeicaoComando << motive;
                t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(
                    t.OcorrenciaOriginal.Tipo, toIntOr(motive, 0));
            }
        } else if (titulo) {
            readFields(*titulo, line, {}, kAmountsU, kSegmentoUDatas);
        }
    }
}
