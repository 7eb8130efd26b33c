// Banco da Amazônia CNAB 240: one batch with segments P, Q and R per title; the CNAB 240 and
// CNAB 400 returns, read as Banco do Brasil's are. There is no CNAB 400 remittance.
#include "collection/banks/BancoAmazonia.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240Return.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString firstOr0(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("0") : text.left(1);
}

struct Header240
{
    const TTucaCedente &c;
    QDateTime agora;
    int numeroRemessa;
    bool homologacao;

    QString tipoInscricao() const
    {
        return c.TipoInscricao == TTucaPessoa::pFisica ? QStringLiteral("1") : QStringLiteral("2");
    }
};
using H = Header240;

const Field<H> kArquivoHeader[] = {
    {1, 3, Lit, "003"},
    {4, 4, Lit, "0000"},
    {8, 1, Lit, "0"},
    {9, 9, A},
    {18, 1, A, "Tipo de inscrição", [](const H &h) { return h.tipoInscricao(); }},
    {19, 14, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {33, 20, A, "Convênio", [](const H &h) { return digits(h.c.Convenio); }},
    {53, 5, N, "Agência", [](const H &h) { return digits(h.c.Agencia()); }},
    {58, 1, A, "Dígito da agência", [](const H &h) { return firstOr0(h.c.AgenciaDigito); }},
    {59, 12, N, "Conta", [](const H &h) { return h.c.Conta(); }},
    {71, 1, A, "Dígito da conta", [](const H &h) { return firstOr0(h.c.ContaDigito); }},
    {72, 1, A},
    {73, 30, AT, "Nome do beneficiário", [](const H &h) { return removeAccents(h.c.Nome); }},
    {103, 30, Lit, "BANCO DA AMAZONIA"},
    {133, 10, A},
    {143, 1, Lit, "1"},
    {144, 8, A, "Data de geração", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {152, 6, A, "Hora de geração", [](const H &h) { return time(h.agora); }},
    {158, 6, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
    {164, 3, Lit, "090"},
    {167, 5, Lit, "00000"},
    {172, 20, A},
    {192, 20, A, "Ambiente",
     [](const H &h) {
         return h.homologacao ? QStringLiteral("REMESSA-TESTE")
                              : QStringLiteral("REMESSA-PRODUCAO");
     }},
    {212, 29, A},
};

const Field<H> kLoteHeader[] = {
    {1, 3, Lit, "003"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "1"},
    {9, 1, Lit, "R"},
    {10, 2, Lit, "01"},
    {12, 2, A},
    {14, 3, Lit, "047"},
    {17, 1, A},
    {18, 1, A, "Tipo de inscrição", [](const H &h) { return h.tipoInscricao(); }},
    {19, 15, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {34, 20, A, "Convênio", [](const H &h) { return digits(h.c.Convenio); }},
    {54, 5, N, "Agência", [](const H &h) { return digits(h.c.Agencia()); }},
    {59, 1, A, "Dígito da agência", [](const H &h) { return firstOr0(h.c.AgenciaDigito); }},
    {60, 12, N, "Conta", [](const H &h) { return h.c.Conta(); }},
    {72, 1, A, "Dígito da conta", [](const H &h) { return firstOr0(h.c.ContaDigito); }},
    {73, 1, A},
    {74, 30, AT, "Nome do beneficiário", [](const H &h) { return removeAccents(h.c.Nome); }},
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
    int registro = 0;
    char segmento = 'P';
    QString movimento{};
    QString nossoNumero{};
    QString carteira{};
    QString tipoDocumento{};
    QString emissao{};
    QString especie{};
    QString codigoMora{};
    QString dataMora{};
    QString codigoDesconto{};
    QString dataDesconto{};
    QString codigoProtesto{};
    QString diasProtesto{};
    QString codigoMulta{};
    QString dataMulta{};
    QString valorMulta{};

    const TTucaSacado &p() const { return t.Sacado; }
};
using S = Segmentos;

// Positions 1 to 17, the same in every segment.
const Field<S> kSegmento[] = {
    {1, 3, Lit, "003"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return QString::number(s.registro); }},
    {14, 1, A, "Segmento", [](const S &s) { return QString(QChar(s.segmento)); }},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
};

const Field<S> kSegmentoP[] = {
    {18, 5, N, "Agência", [](const S &s) { return s.c.Agencia(); }},
    {23, 1, A, "Dígito da agência", [](const S &s) { return firstOr0(s.c.AgenciaDigito); }},
    {24, 12, N, "Conta", [](const S &s) { return s.c.Conta(); }},
    {36, 1, A, "Dígito da conta", [](const S &s) { return firstOr0(s.c.ContaDigito); }},
    {37, 1, A},
    {38, 20, A, "Nosso número", [](const S &s) { return s.nossoNumero; }},
    {58, 1, A, "Carteira", [](const S &s) { return s.carteira; }},
    {59, 1, Lit, "1"},
    {60, 1, A, "Tipo de documento", [](const S &s) { return s.tipoDocumento; }},
    {61, 2, A, "Emissão do boleto", [](const S &s) { return s.emissao; }},
    {63, 15, A, "Número do documento", [](const S &s) { return s.t.NumeroDocumento; }},
    {78, 8, A, "Vencimento", [](const S &s) { return date(s.t.Vencimento(), "ddmmyyyy"); }},
    {86, 15, N, "Valor do título", [](const S &s) { return cents(s.t.ValorDocumento()); }},
    {101, 5, N, "Agência cobradora", [](const S &s) { return s.c.Agencia(); }},
    {106, 1, A, "Dígito da agência cobradora",
     [](const S &s) { return firstOr0(s.c.AgenciaDigito); }},
    {107, 2, A, "Espécie do título", [](const S &s) { return s.especie; }},
    {109, 1, A, "Aceite",
     [](const S &s) {
         return s.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
     }},
    {110, 8, A, "Data de emissão", [](const S &s) { return date(s.t.DataDocumento, "ddmmyyyy"); }},
    {118, 1, A, "Código de juros", [](const S &s) { return s.codigoMora; }},
    {119, 8, A, "Data de juros", [](const S &s) { return s.dataMora; }},
    {127, 15, N, "Juros de mora",
     [](const S &s) {
         return s.t.ValorMoraJuros > Currency() ? cents(s.t.ValorMoraJuros) : QString();
     }},
    {142, 1, A, "Código do desconto", [](const S &s) { return s.codigoDesconto; }},
    {143, 8, A, "Data do desconto", [](const S &s) { return s.dataDesconto; }},
    {151, 15, N, "Valor do desconto",
     [](const S &s) {
         return s.t.ValorDesconto > Currency() ? cents(s.t.ValorDesconto) : QString();
     }},
    {166, 15, N, "Valor do IOF", [](const S &s) { return cents(s.t.ValorIOF); }},
    {181, 15, N, "Valor do abatimento", [](const S &s) { return cents(s.t.ValorAbatimento); }},
    {196, 25, A, "Seu número", [](const S &s) { return s.t.SeuNumero; }},
    {221, 1, A, "Código de protesto", [](const S &s) { return s.codigoProtesto; }},
    {222, 2, N, "Dias para protesto", [](const S &s) { return s.diasProtesto; }},
    {224, 1, Lit, "0"},
    {225, 3, Lit, "000"},
    {228, 2, Lit, "09"},
    {230, 10, N},
    {240, 1, A},
};

// The payer's texts stand to the right of their fields, without accents; like any free text
// they are shortened to the field, keeping their first characters.
QString cut(const QString &text, int width)
{
    return text.left(width);
}

const Field<S> kSegmentoQ[] = {
    {18, 1, A, "Tipo de inscrição do pagador",
     [](const S &s) {
         return s.p().Pessoa == TTucaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1");
     }},
    {19, 15, N, "CNPJ/CPF do pagador", [](const S &s) { return digits(s.p().CNPJCPF); }},
    {34, 40, AR, "Nome do pagador",
     [](const S &s) { return cut(removeAccents(s.p().NomeSacado), 40); }},
    {74, 40, AR, "Endereço do pagador",
     [](const S &s) {
         const TTucaSacado &p = s.p();
         return cut(removeAccents(joinAddress(p.Logradouro, p.Numero, p.Complemento)), 40);
     }},
    {114, 15, AR, "Bairro do pagador",
     [](const S &s) { return cut(removeAccents(s.p().Bairro), 15); }},
    {129, 8, AR, "CEP do pagador", [](const S &s) { return digits(s.p().CEP); }},
    {137, 15, AR, "Cidade do pagador",
     [](const S &s) { return cut(removeAccents(s.p().Cidade), 15); }},
    {152, 2, AR, "UF do pagador", [](const S &s) { return removeAccents(s.p().UF); }},
    {154, 1, Lit, "0"},
    {155, 15, N},
    {170, 40, A},
    {210, 3, Lit, "000"},
    {213, 28, A},
};

const Field<S> kSegmentoR[] = {
    {18, 48, N},
    {66, 1, A, "Código da multa", [](const S &s) { return s.codigoMulta; }},
    {67, 8, A, "Data da multa", [](const S &s) { return s.dataMulta; }},
    {75, 15, N, "Valor da multa", [](const S &s) { return s.valorMulta; }},
    {90, 110, A},
    {200, 32, N},
    {232, 9, A},
};

struct Trailer240
{
    int segmentos;
    bool nossoNumero20;
};
using T = Trailer240;

const Field<T> kLoteTrailer[] = {
    {1, 3, Lit, "003"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "5"},
    {9, 9, A},
    {18, 6, N, "Registros do lote", [](const T &t) { return QString::number(t.segmentos + 2); }},
    {24, 92, N},
    {116, 125, A},
};

const Field<T> kArquivoTrailer[] = {
    {1, 3, Lit, "003"},
    {4, 4, Lit, "9999"},
    {8, 1, Lit, "9"},
    {9, 9, A},
    {18, 6, Lit, "000001"},
    {24, 6, N, "Registros do arquivo",
     [](const T &t) { return QString::number(t.segmentos + 4); }},
    {30, 6, A, "Contas",
     [](const T &t) { return t.nossoNumero20 ? QStringLiteral("000003") : QString(); }},
    {36, 205, A},
};

QString especie240(const QString &especieDoc)
{
    struct Row
    {
        const char *especie;
        const char *codigo;
    };
    static constexpr Row kRows[] = {{"DM", "02"}, {"RC", "17"}, {"NP", "12"},
                                    {"NS", "16"}, {"ND", "19"}, {"DS", "04"}};
    for (const Row &r : kRows) {
        if (especieDoc == QLatin1String(r.especie))
            return QString::fromLatin1(r.codigo);
    }
    return especieDoc;
}

QString emissao240(TTucaResponEmissao r)
{
    switch (r) {
    case TTucaResponEmissao::tbCliEmite: return QStringLiteral("22");
    case TTucaResponEmissao::tbBancoEmite: return QStringLiteral("11");
    case TTucaResponEmissao::tbBancoReemite: return QStringLiteral("41");
    case TTucaResponEmissao::tbBancoNaoReemite: return QStringLiteral("52");
    }
    return QStringLiteral("22");
}

} // namespace

void TTucaBancoAmazonia::GerarRegistroHeader400(int, QStringList &)
{
    throw Error(QStringLiteral("CNAB 400 não implementado."));
}

void TTucaBancoAmazonia::GerarRegistroTransacao400(const TTucaTitulo &, QStringList &)
{
    throw Error(QStringLiteral("CNAB 400 não implementado."));
}

void TTucaBancoAmazonia::GerarRegistroTrailler400(QStringList &)
{
    throw Error(QStringLiteral("CNAB 400 não implementado."));
}

QString TTucaBancoAmazonia::GerarRegistroHeader240(int numeroRemessa)
{
    // A new file: no segment of an earlier remittance counts in this one.
    m_segmentos = 0;
    const H h{cedente(), TucaBoleto()->now(), numeroRemessa, TucaBoleto()->Homologacao};
    return buildRecord<H>(kArquivoHeader, h, 240, QStringLiteral("header do arquivo")) + kCrLf
           + buildRecord<H>(kLoteHeader, h, 240, QStringLiteral("header do lote"));
}

QString TTucaBancoAmazonia::GerarRegistroTransacao240(const TTucaTitulo &titulo)
{
    const TTucaCedente &c = cedente();
    const QString where = recordOf(titulo);
    S s{titulo, c};

    // When the bank issues the slip and numbers the title itself, the number goes as "0".
    const int carteira = toIntOr(titulo.Carteira(), 0);
    const bool carteiraDoBanco = carteira == 11 || carteira == 12 || carteira == 15
                                 || carteira == 17 || carteira == 31 || carteira == 51;
    const QString &numero = titulo.NossoNumero();
    const bool semNumero = !isNumber(numero) || numero.count('0') == numero.size();
    QString nc;
    QString digito;
    if (carteiraDoBanco && c.ResponEmissao != TTucaResponEmissao::tbCliEmite && semNumero) {
        nc = QString(20, '0');
        digito = QStringLiteral(" ");
    } else {
        nc = MontarNossoNumeroCompleto(titulo);
        const bool semDigito =
            CalcularTamMaximoNossoNumero(titulo.Carteira(), numero, QString()) == 20
            || c.Convenio.trimmed().size() == 7;
        if (!semDigito)
            digito = CalcularDigitoVerificador(titulo);
    }
    // The bank takes the number without its leading zeros.
    while (nc.size() > 1 && nc.startsWith('0'))
        nc.remove(0, 1);
    s.nossoNumero = nc + digito;

    s.movimento = codigoRemessa(BancoBrasilCodes::kMovimentos240, titulo.OcorrenciaOriginal.Tipo);
    s.especie = especie240(titulo.EspecieDoc);
    s.emissao = emissao240(c.ResponEmissao);
    s.tipoDocumento =
        c.TipoDocumento > 0 ? QString::number(c.TipoDocumento) : QStringLiteral("1");
    s.carteira = QString::number(carteira).left(1);

    const bool juros = titulo.ValorMoraJuros > Currency();
    s.codigoMora = juros ? QStringLiteral("1") : QStringLiteral("3");
    s.dataMora = juros && titulo.DataMoraJuros.isValid() ? date(titulo.DataMoraJuros, "ddmmyyyy")
                                                         : QStringLiteral("00000000");

    const bool desconto = titulo.ValorDesconto > Currency();
    if (!desconto)
        s.codigoDesconto = QStringLiteral("0");
    else if (titulo.DataDesconto.isValid())
        s.codigoDesconto = QStringLiteral("1");
    else
        s.codigoDesconto = QStringLiteral("3");
    s.dataDesconto = desconto && titulo.DataDesconto.isValid()
                         ? date(titulo.DataDesconto, "ddmmyyyy")
                         : QStringLiteral("00000000");

    // Protest after more than five days is counted in calendar days, within five in business
    // days.
    const QDate venc = titulo.Vencimento();
    if (titulo.DataProtesto().isValid() && titulo.DataProtesto() > venc) {
        const int dias = daysBetween(venc, titulo.DataProtesto());
        s.codigoProtesto = dias > 5 ? QStringLiteral("1") : QStringLiteral("2");
        s.diasProtesto = QString::number(dias);
    } else {
        s.codigoProtesto = QStringLiteral("3");
        s.diasProtesto = QStringLiteral("00");
    }

    if (titulo.PercentualMulta > 0) {
        // A fixed amount is not a percentage: code 1 says so.
        s.codigoMulta = titulo.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2");
        // The fine runs from the day interest starts.
        s.dataMulta = date(titulo.DataMoraJuros, "ddmmyyyy");
        s.valorMulta = QString::number(roundHalfEven(titulo.PercentualMulta * 100.0));
    } else {
        s.codigoMulta = QStringLiteral("0");
        s.dataMulta = QStringLiteral("00000000");
    }

    // Built in full before the batch counter moves, so a refused title changes nothing.
    QStringList segments;
    int registro = m_segmentos;
    const auto add = [&](Part<S> layout, char segmento) {
        s.registro = ++registro;
        s.segmento = segmento;
        segments << buildRecordParts<S>({kSegmento, layout}, s, 240, where);
    };
    add(kSegmentoP, 'P');
    add(kSegmentoQ, 'Q');
    add(kSegmentoR, 'R');
    m_segmentos = registro;
    return segments.join(kCrLf);
}

QString TTucaBancoAmazonia::GerarRegistroTrailler240(const QStringList &)
{
    const T t{m_segmentos, TamanhoMaximoNossoNum == 20};
    m_segmentos = 0;
    return buildRecord<T>(kLoteTrailer, t, 240, QStringLiteral("trailer do lote")) + kCrLf
           + buildRecord<T>(kArquivoTrailer, t, 240, QStringLiteral("trailer do arquivo"));
}

void TTucaBancoAmazonia::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const Return240 file(*boleto, aRetorno, Numero, Nome);
    const ReturnLine &header = file.header();
    QString convenioLido = header.at(33, 20);
    while (convenioLido.size() > 1 && convenioLido.startsWith('0'))
        convenioLido.remove(0, 1);
    convenioLido = convenioLido.trimmed();

    TTucaCedente &c = cedente();
    if (!boleto->LeCedenteRetorno) {
        if (file.documentoCedente() != digits(c.CNPJCPF()))
            throw Error(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    } else {
        // The kind of person first: the CNPJ/CPF is checked as one or the other.
        c.TipoInscricao = header.integerOr(18, 1, 0) == 1 ? TTucaPessoa::pFisica
                                                          : TTucaPessoa::pJuridica;
        c.Nome = header.at(73, 30).trimmed();
        c.setCNPJCPF(file.documentoCedente());
        c.Convenio = convenioLido;
        c.setAgencia(header.at(53, 5).trimmed());
        c.AgenciaDigito = header.at(58, 1).trimmed();
        c.setConta(header.at(59, 12).trimmed());
        c.ContaDigito = header.at(71, 1).trimmed();
    }

    // A six-digit convênio puts the number in the 20 positions after it.
    const bool convenio6 = c.Convenio.trimmed().size() == 6;
    const NossoNumSizeDuring size(*this, 20);
    file.readTitles(
        [&](const ReturnLine &line) -> TTucaTitulo & {
            TTucaTitulo &t = novoTitulo();
            readSegmentT(t, line, convenio6 ? line.at(44, 20) : line.at(38, 20));
            return t;
        },
        [](TTucaTitulo &t, const ReturnLine &line) {
            readSegmentU(t, line, kSegmentoUValorPagoRecebido);
        });
}

void TTucaBancoAmazonia::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    // The payee's convênio chooses the layout; the file's header does not.
    const bool convenio7 = cedente().Convenio.trimmed().size() > 6;
    readReturn400(aRetorno, {convenio7, convenio7 ? 71 : 63, convenio7 ? 10 : 11});
}
