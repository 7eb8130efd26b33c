// Caixa SICOB CNAB 240: one batch with segments P, Q and R per title, and the return with
// segments T and U.
#include "collection/banks/CaixaEconomicaSICOB.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240Return.h"
#include "collection/LayoutRules.h"
#include "collection/ReturnDetails.h"
#include "platform/Exceptions.h"

#include <algorithm>

using namespace Cnab;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

using LayoutRules::tipoInscricao;

// The payee's codes and digits, worked out once per file.
struct Cedente240
{
    QString dvComAgencia;
    QString dvSemAgencia;
    QString dvAgenciaConta8;
    QString dvAgenciaConta12;
};

struct Header240
{
    const TTucaCedente &c;
    Cedente240 dv;
    QDateTime agora;
    int numeroRemessa;
    bool homologacao;
};
using H = Header240;

const Field<H> kArquivoHeader[] = {
    {1, 3, Lit, "104"},
    {4, 4, Lit, "0000"},
    {8, 1, Lit, "0"},
    {9, 9, A},
    {18, 1, A, "Tipo de inscrição", [](const H &h) { return tipoInscricao(h.c.TipoInscricao); }},
    {19, 14, NR, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {33, 4, N, "Agência", [](const H &h) { return digits(h.c.Agencia()).right(4); }},
    {37, 11, NR, "Código do beneficiário", [](const H &h) { return h.c.CodigoCedente; }},
    {48, 1, A, "Dígito do código do beneficiário", [](const H &h) { return h.dv.dvComAgencia; }},
    {49, 4, A},
    {53, 5, N, "Agência", [](const H &h) { return digits(h.c.Agencia()); }},
    {58, 1, N, "Dígito da agência", [](const H &h) { return h.c.AgenciaDigito; }},
    {59, 12, N, "Código do beneficiário", [](const H &h) { return h.c.CodigoCedente.right(8); }},
    {71, 1, A, "Dígito do código", [](const H &h) { return h.dv.dvSemAgencia; }},
    {72, 1, A, "Dígito da agência/código", [](const H &h) { return h.dv.dvAgenciaConta8; }},
    {73, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {103, 40, Lit, "CAIXA ECONOMICA FEDERAL"},
    {143, 1, Lit, "1"},
    {144, 8, A, "Data de geração", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {152, 6, A, "Hora de geração", [](const H &h) { return time(h.agora); }},
    {158, 6, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
    {164, 3, Lit, "030"},
    {167, 5, Lit, "00000"},
    {172, 20, A},
    {192, 20, A, "Uso da empresa",
     [](const H &h) {
         return h.homologacao ? QStringLiteral("REMESSA-TESTE")
                              : QStringLiteral("REMESSA-PRODUCAO");
     }},
    {212, 29, A},
};

const Field<H> kLoteHeader[] = {
    {1, 3, Lit, "104"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "1"},
    {9, 1, Lit, "R"},
    {10, 2, Lit, "01"},
    {12, 2, Lit, "00"},
    {14, 3, Lit, "020"},
    {17, 1, A},
    {18, 1, A, "Tipo de inscrição", [](const H &h) { return tipoInscricao(h.c.TipoInscricao); }},
    {19, 15, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {34, 4, N, "Agência", [](const H &h) { return digits(h.c.Agencia()).right(4); }},
    {38, 11, NR, "Código do beneficiário", [](const H &h) { return h.c.CodigoCedente; }},
    {49, 1, A, "Dígito do código do beneficiário", [](const H &h) { return h.dv.dvComAgencia; }},
    {50, 4, A},
    {54, 5, N, "Agência", [](const H &h) { return digits(h.c.Agencia()); }},
    {59, 1, N, "Dígito da agência", [](const H &h) { return h.c.AgenciaDigito; }},
    {60, 12, N, "Código do beneficiário", [](const H &h) { return h.c.CodigoCedente.right(8); }},
    {72, 1, A, "Dígito do código", [](const H &h) { return h.dv.dvSemAgencia; }},
    {73, 1, A, "Dígito da agência/código", [](const H &h) { return h.dv.dvAgenciaConta8; }},
    {74, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {104, 80, A},
    {184, 8, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
    {192, 8, A, "Data de gravação", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {200, 8, Lit, "00000000"},
    {208, 33, A},
};

// Values of a title prepared once for its three segments.
struct Segmentos
{
    const TTucaTitulo &t;
    const TTucaCedente &c;
    Cedente240 dv;
    int primeiro; // number of the P segment in the batch
    QString movimento{};
    QString nossoNumero{};
    QString especie{};
    QString dataJuros{};
    QString dataMulta{};
    QString codigoProtesto{};
    QString diasProtesto{};
    QString codigoBaixa{};
    QString diasBaixa{};

    const TTucaSacado &s() const { return t.Sacado; }
    const TTucaSacadoAvalista &a() const { return t.Sacado.SacadoAvalista; }
    QString numero(int offset) const { return QString::number(primeiro + offset); }
};
using S = Segmentos;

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

const Field<S> kSegmentoP[] = {
    {1, 3, Lit, "104"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(0); }},
    {14, 1, Lit, "P"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 5, N, "Agência", [](const S &s) { return digits(s.c.Agencia()); }},
    {23, 1, N, "Dígito da agência", [](const S &s) { return s.c.AgenciaDigito; }},
    {24, 12, N, "Código do beneficiário", [](const S &s) { return s.c.CodigoCedente.right(8); }},
    {36, 1, A, "Dígito do código", [](const S &s) { return s.dv.dvSemAgencia; }},
    {37, 1, A, "Dígito da agência/código", [](const S &s) { return s.dv.dvAgenciaConta12; }},
    {38, 9, A},
    {47, 11, N, "Nosso número", [](const S &s) { return s.nossoNumero; }},
    {58, 3, Lit, "112"},
    {61, 2, A, "Emissão e distribuição", [](const S &s) { return emissao(s.c.ResponEmissao); }},
    {63, 11, A, "Número do documento", [](const S &s) { return s.t.NumeroDocumento; }},
    {74, 4, A},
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
    {118, 1, A, "Código de juros",
     [](const S &s) {
         return s.t.ValorMoraJuros > Currency() ? QStringLiteral("1") : QStringLiteral("0");
     }},
    {119, 8, A, "Data de juros", [](const S &s) { return s.dataJuros; }},
    {127, 15, N, "Juros de mora", [](const S &s) { return cents(s.t.ValorMoraJuros); }},
    {142, 1, A, "Código do desconto",
     [](const S &s) {
         return s.t.ValorDesconto > Currency() ? QStringLiteral("1") : QStringLiteral("0");
     }},
    {143, 8, A, "Data do desconto",
     [](const S &s) {
         return s.t.ValorDesconto > Currency() && s.t.DataDesconto.isValid()
                    ? date(s.t.DataDesconto, "ddmmyyyy")
                    : QStringLiteral("00000000");
     }},
    {151, 15, N, "Valor do desconto", [](const S &s) { return cents(s.t.ValorDesconto); }},
    {166, 15, N, "Valor do IOF", [](const S &s) { return cents(s.t.ValorIOF); }},
    {181, 15, N, "Valor do abatimento", [](const S &s) { return cents(s.t.ValorAbatimento); }},
    {196, 25, A, "Uso da empresa",
     [](const S &s) {
         return s.t.SeuNumero.trimmed().isEmpty() ? s.t.NumeroDocumento : s.t.SeuNumero;
     }},
    {221, 1, A, "Código de protesto", [](const S &s) { return s.codigoProtesto; }},
    {222, 2, N, "Dias para protesto", [](const S &s) { return s.diasProtesto; }},
    {224, 1, A, "Código de baixa", [](const S &s) { return s.codigoBaixa; }},
    {225, 3, N, "Dias para baixa", [](const S &s) { return s.diasBaixa; }},
    {228, 2, Lit, "09"},
    {230, 11, A},
};

const Field<S> kSegmentoQ[] = {
    {1, 3, Lit, "104"},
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
     [](const S &s) {
         return s.s().Logradouro + ' ' + s.s().Numero + ' ' + s.s().Complemento;
     }},
    {114, 15, AT, "Bairro do pagador", [](const S &s) { return s.s().Bairro; }},
    {129, 8, N, "CEP do pagador", [](const S &s) { return digits(s.s().CEP); }},
    {137, 15, AT, "Cidade do pagador", [](const S &s) { return s.s().Cidade; }},
    {152, 2, A, "UF do pagador", [](const S &s) { return s.s().UF; }},
    // The guarantor's own kind; none ("0") when the title has no guarantor.
    {154, 1, A, "Tipo de inscrição do avalista",
     [](const S &s) {
         if (s.a().CNPJCPF.trimmed().isEmpty() && s.a().NomeAvalista.trimmed().isEmpty())
             return QStringLiteral("0");
         return tipoInscricao(s.a().Pessoa);
     }},
    {155, 15, N, "CNPJ/CPF do avalista", [](const S &s) { return digits(s.a().CNPJCPF); }},
    {170, 40, AT, "Nome do avalista", [](const S &s) { return s.a().NomeAvalista; }},
    {210, 31, A},
};

const Field<S> kSegmentoR[] = {
    {1, 3, Lit, "104"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(2); }},
    {14, 1, Lit, "R"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 48, A},
    {66, 1, A, "Código da multa",
     [](const S &s) {
         return s.t.PercentualMulta > 0 ? QStringLiteral("2") : QStringLiteral("0");
     }},
    {67, 8, A, "Data da multa", [](const S &s) { return s.dataMulta; }},
    {75, 15, N, "Percentual de multa",
     [](const S &s) { return LayoutRules::hundredths(s.t.PercentualMulta); }},
    {90, 151, A},
};

struct Trailer240
{
    int entradas; // the remittance's entries: the headers and one per title
};
using T = Trailer240;

const Field<T> kLoteTrailer[] = {
    {1, 3, Lit, "104"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "5"},
    {9, 9, A},
    {18, 6, N, "Registros do lote", [](const T &t) { return QString::number(3 * t.entradas - 1); }},
    {24, 6, Lit, "000000"},
    {30, 17, N},
    {47, 23, A},
    {70, 23, N},
    {93, 148, A},
};

const Field<T> kArquivoTrailer[] = {
    {1, 3, Lit, "104"},
    {4, 4, Lit, "9999"},
    {8, 1, Lit, "9"},
    {9, 9, A},
    {18, 6, Lit, "000001"},
    {24, 6, N, "Registros do arquivo",
     [](const T &t) { return QString::number(3 * (t.entradas - 1) + 4); }},
    {30, 211, A},
};

} // namespace

QString TTucaCaixaEconomicaSICOB::GerarRegistroHeader240(int numeroRemessa)
{
    const Cedente240 dv{CalcularDVCedente(true), CalcularDVCedente(false),
                        CalcularDVAgenciaConta(true), CalcularDVAgenciaConta(false)};
    const H h{cedente(), dv, TucaBoleto()->now(), numeroRemessa, TucaBoleto()->Homologacao};
    return buildRecord<H>(kArquivoHeader, h, 240, QStringLiteral("header do arquivo")) + kCrLf
           + buildRecord<H>(kLoteHeader, h, 240, QStringLiteral("header do lote"));
}

QString TTucaCaixaEconomicaSICOB::GerarRegistroTransacao240(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    const Cedente240 dv{CalcularDVCedente(true), CalcularDVCedente(false),
                        CalcularDVAgenciaConta(true), CalcularDVAgenciaConta(false)};
    // The title's place in the list numbers its segments.
    const int indice = int(TucaBoleto()->ListadeBoletos().IndexOf(&titulo));
    S s{titulo, cedente(), dv, 3 * std::max(indice, 0) + 1};
    s.movimento = codigoMovimento240(titulo.OcorrenciaOriginal.Tipo);
    s.nossoNumero = FormatarNossoNumero(titulo) + CalcularDigitoVerificador(titulo);

    static const LayoutRules::Especie kEspecies[] = {
        {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"},
        {"DR", "06"},  {"LC", "07"},  {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"},
        {"NCR", "11"}, {"NP", "12"},  {"NPR", "13"}, {"TM", "14"},  {"TS", "15"},
        {"NS", "16"},  {"RC", "17"},  {"FAT", "18"}, {"ND", "19"},  {"AP", "20"},
        {"ME", "21"},  {"PC", "22"},
    };
    s.especie = QStringLiteral("99");
    for (const auto &e : kEspecies) {
        if (titulo.EspecieDoc == QLatin1String(e.especie))
            s.especie = QString::fromLatin1(e.codigo);
    }

    const QDate vencimento = titulo.Vencimento();
    const QDate juros = titulo.DataMoraJuros.isValid() ? titulo.DataMoraJuros
                                                       : vencimento.addDays(1);
    s.dataJuros = titulo.ValorMoraJuros > Currency() ? date(juros, "ddmmyyyy")
                                                     : QStringLiteral("00000000");
    // The fine runs from the interest's date, or from the day after the due date.
    s.dataMulta = titulo.PercentualMulta > 0 ? date(juros, "ddmmyyyy") : QStringLiteral("00000000");
    const QDate protesto = titulo.DataProtesto();
    if (protesto.isValid() && protesto > vencimento) {
        s.codigoProtesto = QStringLiteral("1");
        s.diasProtesto = QString::number(daysBetween(vencimento, protesto));
    } else {
        s.codigoProtesto = QStringLiteral("3");
        s.diasProtesto = QStringLiteral("00");
    }
    if (titulo.DataBaixa.isValid() && titulo.DataBaixa > vencimento) {
        s.codigoBaixa = QStringLiteral("1");
        s.diasBaixa = QString::number(daysBetween(vencimento, titulo.DataBaixa));
    } else {
        s.codigoBaixa = QStringLiteral("2");
        s.diasBaixa = QStringLiteral("000");
    }

    return buildRecord<S>(kSegmentoP, s, 240, where) + kCrLf
           + buildRecord<S>(kSegmentoQ, s, 240, where) + kCrLf
           + buildRecord<S>(kSegmentoR, s, 240, where);
}

QString TTucaCaixaEconomicaSICOB::GerarRegistroTrailler240(const QStringList &aRemessa)
{
    const T t{int(aRemessa.size())};
    return buildRecord<T>(kLoteTrailer, t, 240, QStringLiteral("trailer do lote")) + kCrLf
           + buildRecord<T>(kArquivoTrailer, t, 240, QStringLiteral("trailer do arquivo"));
}

void TTucaCaixaEconomicaSICOB::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    LayoutRules::checkReturnBank(*this, header, 1, Numero);
    if (header.charAt(143) != '2')
        LayoutRules::refuseOtherBank(*this);
    const ReturnLine lote = lineAt(aRetorno, 2);
    const QString agencia = header.at(53, 5).trimmed();
    const QString conta = header.at(63, 8).trimmed();
    const QString digitoConta = header.at(72, 1);
    const QString nome = header.at(73, 30).trimmed();
    boleto->DataArquivo = header.date(144, "ddmmyyyy");
    boleto->NumeroArquivo = header.integerOr(158, 6, 0);
    if (lote.integerOr(200, 8, 0) != 0)
        boleto->DataCreditoLanc = lote.date(200, "ddmmyyyy");
    const TTucaPessoa tipo =
        lote.integerOr(18, 1, 0) == 1 ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica;
    const QString documento = tipo == TTucaPessoa::pJuridica ? lote.at(19, 15).trimmed().right(14)
                                                             : lote.at(23, 11).trimmed().right(11);

    ValidarDadosRetorno(agencia, conta, documento);
    if (boleto->LeCedenteRetorno) {
        TTucaCedente &c = cedente();
        c.TipoInscricao = tipo;
        c.Nome = nome;
        c.setCNPJCPF(documento);
        c.setAgencia(agencia);
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(conta);
        c.ContaDigito = digitoConta;
    }

    static const TextField kTextsT[] = {
        {59, 11, &TTucaTitulo::SeuNumero},
        {106, 25, &TTucaTitulo::NumeroDocumento},
    };
    static const AmountField kAmountsT[] = {
        {199, 15, &TTucaTitulo::ValorDespesaCobranca, "Despesas de cobrança"},
    };

    forEachTitleSegment(
        aRetorno,
        [&](const ReturnLine &line) -> TTucaTitulo & {
            TTucaTitulo &t = novoTitulo();
            readFields(t, line, kTextsT, kAmountsT, {});
            t.setNossoNumero(line.at(47, 10));
            applyReturnOccurrence(t, line, 16);
            const QString motivo = line.at(214, 2);
            if (motivo.trimmed() != QLatin1String("00")) {
                t.MotivoRejeicaoComando << motivo;
                t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(
                    t.OcorrenciaOriginal.Tipo, toIntOr(motivo, 0));
            }
            t.setVencimento(line.date(74, "ddmmyyyy"));
            t.setValorDocumento(line.cents(82, 15, "Valor do título"));
            return t;
        },
        [&](TTucaTitulo &t, const ReturnLine &line) {
            if (line.charAt(14) == 'U')
                readSegmentU(t, line, kSegmentoUValorPagoRecebido);
        });
}
