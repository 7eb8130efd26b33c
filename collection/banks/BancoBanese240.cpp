// Banese CNAB 240: one batch with segments P, Q and R per title, and the return with segments
// T, U and W.
#include "collection/banks/BancoBanese.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240Return.h"
#include "collection/LayoutRules.h"
#include "collection/ReturnDetails.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

using LayoutRules::tipoInscricao;

// Free text right-aligned in its field, cut to it.
QString direita(const QString &text, int width)
{
    return text.trimmed().left(width);
}

struct Header240
{
    const TTucaCedente &c;
    QDateTime agora;
    int numeroRemessa;
    bool homologacao;
};
using H = Header240;

const Field<H> kArquivoHeader[] = {
    {1, 3, Lit, "047"},
    {4, 4, Lit, "0000"},
    {8, 1, Lit, "0"},
    {9, 9, A},
    {18, 1, A, "Tipo de inscrição", [](const H &h) { return tipoInscricao(h.c.TipoInscricao); }},
    {19, 14, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {33, 20, N, "Convênio", [](const H &h) { return h.c.Convenio.trimmed(); }},
    {53, 5, N, "Agência", [](const H &h) { return digits(h.c.Agencia()); }},
    {58, 1, N, "Dígito da agência", [](const H &h) { return h.c.AgenciaDigito; }},
    {59, 12, N, "Conta", [](const H &h) { return h.c.Conta(); }},
    {71, 1, N, "Dígito da conta", [](const H &h) { return h.c.ContaDigito; }},
    {72, 1, A},
    {73, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {103, 30, Lit, "BANESE"},
    {133, 10, A},
    {143, 1, Lit, "1"},
    {144, 8, A, "Data de geração", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {152, 6, A, "Hora de geração", [](const H &h) { return time(h.agora); }},
    {158, 6, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
    {164, 3, Lit, "101"},
    {167, 5, Lit, "00000"},
    {172, 20, A},
    {192, 20, AR, "Uso da empresa",
     [](const H &h) {
         return h.homologacao ? QStringLiteral("REMESSA-TESTE")
                              : QStringLiteral("REMESSA-PRODUCAO");
     }},
    {212, 29, A},
};

const Field<H> kLoteHeader[] = {
    {1, 3, Lit, "047"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "1"},
    {9, 1, Lit, "R"},
    {10, 2, Lit, "01"},
    {12, 2, A},
    {14, 3, Lit, "060"},
    {17, 1, A},
    {18, 1, A, "Tipo de inscrição", [](const H &h) { return tipoInscricao(h.c.TipoInscricao); }},
    {19, 15, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {34, 20, N, "Convênio", [](const H &h) { return h.c.Convenio.trimmed(); }},
    {54, 5, N, "Agência", [](const H &h) { return digits(h.c.Agencia()); }},
    {59, 1, N, "Dígito da agência", [](const H &h) { return h.c.AgenciaDigito; }},
    {60, 12, N, "Conta", [](const H &h) { return h.c.Conta(); }},
    {72, 1, N, "Dígito da conta", [](const H &h) { return h.c.ContaDigito; }},
    {73, 1, A},
    {74, 30, AR, "Nome do beneficiário", [](const H &h) { return direita(h.c.Nome, 30); }},
    {104, 80, A},
    {184, 8, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
    {192, 8, A, "Data de gravação", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {200, 8, N},
    {208, 33, A},
};

// Values of a title prepared once for its three segments.
struct Segmentos
{
    const TTucaTitulo &t;
    const TTucaCedente &c;
    int lote; // the title's number in the batch, written in its three segments
    QString movimento{};
    QString especie{};
    QString codigoJuros{};
    QString codigoBaixa{};
    QString diasBaixa{};
    QString dataMulta{};
    bool protesto = false;

    const TTucaSacado &s() const { return t.Sacado; }
    const TTucaSacadoAvalista &a() const { return t.Sacado.SacadoAvalista; }
};
using S = Segmentos;

using LayoutRules::dataSeValor;

QString centsSeValor(Currency valor)
{
    return valor > Currency() ? cents(valor) : QString();
}

const Field<S> kSegmentoP[] = {
    {1, 3, Lit, "047"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return QString::number(s.lote); }},
    {14, 1, Lit, "P"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 5, N, "Agência", [](const S &s) { return digits(s.c.Agencia()); }},
    {23, 1, N, "Dígito da agência", [](const S &s) { return s.c.AgenciaDigito; }},
    {24, 12, N, "Conta", [](const S &s) { return s.c.Conta(); }},
    {36, 1, N, "Dígito da conta", [](const S &s) { return s.c.ContaDigito; }},
    {37, 1, A},
    {38, 20, N, "Nosso número",
     [](const S &s) {
         // The bank's field starts at the number's third digit.
         return zeroPad(digits(s.t.NossoNumero()).mid(2), 17, QStringLiteral("Nosso número"),
                        recordOf(s.t));
     }},
    {58, 5, Lit, "11122"},
    {63, 15, A, "Número do documento", [](const S &s) { return s.t.NumeroDocumento; }},
    {78, 8, A, "Vencimento", [](const S &s) { return date(s.t.Vencimento(), "ddmmyyyy"); }},
    {86, 15, N, "Valor do título", [](const S &s) { return cents(s.t.ValorDocumento()); }},
    {101, 5, Lit, "00000"},
    {106, 1, A},
    {107, 2, AR, "Espécie do título", [](const S &s) { return s.especie; }},
    {109, 1, A, "Aceite",
     [](const S &s) {
         return s.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
     }},
    {110, 8, A, "Data de emissão", [](const S &s) { return date(s.t.DataDocumento, "ddmmyyyy"); }},
    {118, 1, A, "Código de juros", [](const S &s) { return s.codigoJuros; }},
    {119, 8, A, "Data de juros",
     [](const S &s) { return dataSeValor(s.t.ValorMoraJuros, s.t.DataMoraJuros); }},
    {127, 15, N, "Juros de mora", [](const S &s) { return centsSeValor(s.t.ValorMoraJuros); }},
    {142, 1, A, "Código do desconto",
     [](const S &s) {
         return s.t.ValorDesconto > Currency() ? QStringLiteral("1") : QStringLiteral("0");
     }},
    {143, 8, A, "Data do desconto",
     [](const S &s) { return dataSeValor(s.t.ValorDesconto, s.t.DataDesconto); }},
    {151, 15, N, "Valor do desconto", [](const S &s) { return centsSeValor(s.t.ValorDesconto); }},
    {166, 15, N, "Valor do IOF", [](const S &s) { return cents(s.t.ValorIOF); }},
    {181, 15, N, "Valor do abatimento", [](const S &s) { return cents(s.t.ValorAbatimento); }},
    {196, 25, N, "Uso da empresa",
     [](const S &s) {
         return s.t.SeuNumero.isEmpty() ? s.t.NumeroDocumento : s.t.SeuNumero;
     }},
    {221, 1, A, "Código de protesto",
     [](const S &s) { return s.protesto ? QStringLiteral("1") : QStringLiteral("3"); }},
    {222, 2, N, "Dias para protesto",
     [](const S &s) { return s.protesto ? QString::number(s.t.DiasDeProtesto()) : QString(); }},
    {224, 1, A, "Código de baixa", [](const S &s) { return s.codigoBaixa; }},
    {225, 3, N, "Dias para baixa", [](const S &s) { return s.diasBaixa; }},
    {228, 2, Lit, "09"},
    {230, 10, N},
    {240, 1, Lit, "1"},
};

const Field<S> kSegmentoQ[] = {
    {1, 3, Lit, "047"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return QString::number(s.lote); }},
    {14, 1, Lit, "Q"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 1, A, "Tipo de inscrição do pagador",
     [](const S &s) {
         return s.s().Pessoa == TTucaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1");
     }},
    {19, 15, N, "CNPJ/CPF do pagador", [](const S &s) { return digits(s.s().CNPJCPF); }},
    {34, 40, AR, "Nome do pagador", [](const S &s) { return direita(s.s().NomeSacado, 40); }},
    {74, 40, AR, "Endereço do pagador",
     [](const S &s) {
         return direita(s.s().Logradouro + ' ' + s.s().Numero + ' ' + s.s().Complemento, 40);
     }},
    {114, 15, AR, "Bairro do pagador", [](const S &s) { return direita(s.s().Bairro, 15); }},
    {129, 8, N, "CEP do pagador", [](const S &s) { return digits(s.s().CEP); }},
    {137, 15, AR, "Cidade do pagador", [](const S &s) { return direita(s.s().Cidade, 15); }},
    {152, 2, AR, "UF do pagador", [](const S &s) { return s.s().UF; }},
    {154, 1, A, "Tipo de inscrição do avalista",
     [](const S &s) {
         if (s.a().NomeAvalista.isEmpty())
             return QStringLiteral("0");
         return s.a().Pessoa == TTucaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1");
     }},
    {155, 15, N, "CNPJ/CPF do avalista", [](const S &s) { return digits(s.a().CNPJCPF); }},
    {170, 40, AR, "Nome do avalista", [](const S &s) { return direita(s.a().NomeAvalista, 40); }},
    {210, 3, Lit, "000"},
    {213, 20, N},
    {233, 8, A},
};

const Field<S> kSegmentoR[] = {
    {1, 3, Lit, "047"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return QString::number(s.lote); }},
    {14, 1, Lit, "R"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 48, N},
    {66, 1, A, "Código da multa",
     [](const S &s) {
         if (s.t.PercentualMulta <= 0)
             return QStringLiteral("0");
         return s.t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2");
     }},
    {67, 8, A, "Data da multa", [](const S &s) { return s.dataMulta; }},
    {75, 15, N, "Multa",
     [](const S &s) {
         return s.t.PercentualMulta > 0 ? LayoutRules::hundredths(s.t.PercentualMulta) : QString();
     }},
    {90, 110, A},
    {200, 8, N},
    {208, 3, Lit, "000"},
    {211, 5, Lit, "00000"},
    {216, 1, Lit, "0"},
    {217, 12, N},
    {229, 2, A},
    {231, 1, Lit, "0"},
    {232, 9, A},
};

struct Trailer240
{
    int titulos;
    int registros; // segment records of the batch
    Currency total;
};
using T = Trailer240;

const Field<T> kLoteTrailer[] = {
    {1, 3, Lit, "047"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "5"},
    {9, 9, A},
    {18, 6, N, "Registros do lote", [](const T &t) { return QString::number(t.registros + 2); }},
    {24, 6, N, "Títulos do lote", [](const T &t) { return QString::number(t.titulos); }},
    {30, 17, N, "Valor total dos títulos", [](const T &t) { return cents(t.total); }},
    {47, 69, N},
    {116, 125, A},
};

const Field<T> kArquivoTrailer[] = {
    {1, 3, Lit, "047"},
    {4, 4, Lit, "9999"},
    {8, 1, Lit, "9"},
    {9, 9, A},
    {18, 6, Lit, "000001"},
    {24, 6, N, "Registros do arquivo", [](const T &t) { return QString::number(t.registros + 4); }},
    {30, 6, N},
    {36, 205, A},
};

} // namespace

QString TTucaBancoBanese::GerarRegistroHeader240(int numeroRemessa)
{
    RegLote = 0;
    QtRegLote = 0;
    ValorTotalDocs = Currency();
    const H h{cedente(), TucaBoleto()->now(), numeroRemessa, TucaBoleto()->Homologacao};
    return buildRecord<H>(kArquivoHeader, h, 240, QStringLiteral("header do arquivo")) + kCrLf
           + buildRecord<H>(kLoteHeader, h, 240, QStringLiteral("header do lote"));
}

QString TTucaBancoBanese::GerarRegistroTransacao240(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    S s{titulo, cedente(), RegLote + 1};
    // Each title goes with its own movement: a write-off is not sent as a new registration.
    s.movimento = codigoMovimento240(titulo.OcorrenciaOriginal.Tipo);

    static const LayoutRules::Especie kEspecies[] = {
        {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"},
        {"DR", "06"},  {"LC", "07"},  {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"},
        {"NCR", "11"}, {"NP", "12"},  {"NPR", "13"}, {"TM", "14"},  {"TS", "15"},
        {"NS", "16"},  {"RC", "17"},  {"FAT", "18"}, {"ND", "19"},  {"AP", "20"},
        {"ME", "21"},  {"PC", "22"},  {"NF", "23"},  {"DD", "24"},  {"CPR", "25"},
    };
    s.especie = QStringLiteral("99");
    for (const auto &e : kEspecies) {
        if (titulo.EspecieDoc.compare(QLatin1String(e.especie), Qt::CaseInsensitive) == 0)
            s.especie = QString::fromLatin1(e.codigo);
    }

    if (titulo.CodigoMora().isEmpty())
        s.codigoJuros =
            titulo.ValorMoraJuros > Currency() ? QStringLiteral("1") : QStringLiteral("3");
    else
        s.codigoJuros = titulo.CodigoMora().left(1);

    const QDate vencimento = titulo.Vencimento();
    const bool baixa = titulo.DataBaixa.isValid() && titulo.DataBaixa > vencimento;
    const bool protestoDepois =
        titulo.DataProtesto().isValid() && titulo.DataProtesto() > vencimento;
    s.codigoBaixa = protestoDepois && !baixa ? QStringLiteral("2") : QStringLiteral("1");
    s.diasBaixa = baixa ? QString::number(daysBetween(vencimento, titulo.DataBaixa))
                        : QStringLiteral("060");
    s.protesto = titulo.DataProtesto().isValid() && titulo.DiasDeProtesto() > 0;

    if (titulo.PercentualMulta > 0)
        s.dataMulta = date(titulo.DataMulta.isValid() ? titulo.DataMulta : vencimento.addDays(1),
                           "ddmmyyyy");
    else
        s.dataMulta = QStringLiteral("00000000");

    const QString registros = buildRecord<S>(kSegmentoP, s, 240, where) + kCrLf
                              + buildRecord<S>(kSegmentoQ, s, 240, where) + kCrLf
                              + buildRecord<S>(kSegmentoR, s, 240, where);
    RegLote += 1;
    QtRegLote += 3;
    ValorTotalDocs += titulo.ValorDocumento();
    return registros;
}

QString TTucaBancoBanese::GerarRegistroTrailler240(const QStringList &aRemessa)
{
    const T t{int(aRemessa.size()) - 1, QtRegLote, ValorTotalDocs};
    const QString registros =
        buildRecord<T>(kLoteTrailer, t, 240, QStringLiteral("trailer do lote")) + kCrLf
        + buildRecord<T>(kArquivoTrailer, t, 240, QStringLiteral("trailer do arquivo"));
    RegLote = 0;
    QtRegLote = 0;
    ValorTotalDocs = Currency();
    return registros;
}

void TTucaBancoBanese::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    LayoutRules::checkReturnBank(*this, header, 1, Numero);
    const ReturnLine lote = lineAt(aRetorno, 2);
    TTucaCedente &c = cedente();
    const QString nome = header.at(73, 30).trimmed();
    const QString agencia = header.at(53, 5).trimmed();
    const QString conta = header.at(59, 5).trimmed();
    const QString digitoConta = header.at(64, 1);
    boleto->NumeroArquivo = header.integerOr(158, 6, 0);
    boleto->DataArquivo = lote.date(192, "ddmmyyyy");
    boleto->DataCreditoLanc = lote.date(200, "ddmmyyyy");
    const QString documento = c.TipoInscricao == TTucaPessoa::pJuridica
                                  ? lote.at(19, 15).trimmed().right(14)
                                  : lote.at(23, 11).trimmed().right(11);

    ValidarDadosRetorno(agencia, conta + digitoConta, documento, true);
    if (boleto->LeCedenteRetorno) {
        c.Nome = nome;
        c.setCNPJCPF(documento);
        c.setAgencia(agencia);
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(conta);
        c.ContaDigito = digitoConta;
        c.CodigoCedente = conta + digitoConta;
        c.TipoInscricao = lote.integerOr(18, 1, 0) == 1 ? TTucaPessoa::pFisica
                                                         : TTucaPessoa::pJuridica;
    }

    static const AmountField kAmountsT[] = {
        {199, 15, &TTucaTitulo::ValorDespesaCobranca, "Despesas de cobrança"},
    };

    forEachTitleSegment(
        aRetorno,
        [&](const ReturnLine &line) -> TTucaTitulo & {
            TTucaTitulo &t = novoTitulo();
            t.SeuNumero = line.at(106, 25).trimmed();
            t.NumeroDocumento = line.at(59, 11);
            applyReturnOccurrence(t, line, 16);
            const int codigo = line.integer(16, 2, "Código de ocorrência");
            t.Sacado.NomeSacado = line.at(149, 40);
            t.setVencimento(line.date(74, "ddmmyyyy"));
            t.setValorDocumento(line.cents(82, 15, "Valor do título"));
            readFields(t, line, {}, kAmountsT, {});
            t.setNossoNumero(LayoutRules::withoutLeadingZeros(line.at(42, 15).trimmed()));
            t.setCarteira(line.at(40, 2).trimmed());
            if (codigo == 6 || codigo == 9 || codigo == 17) {
                t.CodigoLiquidacao = line.at(214, 2);
                t.CodigoLiquidacaoDescricao =
                    CodigoLiquidacao_Descricao(toIntOr(t.CodigoLiquidacao, 0));
                switch (line.integerOr(216, 2, 0)) {
                case 1: t.Liquidacao.FormaPagto = QStringLiteral("Dinheiro"); break;
                case 2: t.Liquidacao.FormaPagto = QStringLiteral("Cheque"); break;
                default: break;
                }
            }
            if (QString(t.SeuNumero).remove('0').isEmpty()) {
                t.SeuNumero = t.NossoNumero();
                t.NumeroDocumento = t.NossoNumero();
            }
            const int motivo = line.integerOr(214, 2, 0);
            if ((codigo == 2 || codigo == 3 || codigo == 26 || codigo == 30) && motivo != 0) {
                t.MotivoRejeicaoComando << QString::number(motivo);
                t.DescricaoMotivoRejeicaoComando
                    << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo);
            }
            const int banco = line.integerOr(97, 3, -1);
            t.Liquidacao.Banco = banco == 0 ? 104 : banco;
            t.Liquidacao.Agencia = line.at(100, 5);
            t.Liquidacao.Origem.clear();
            return t;
        },
        [&](TTucaTitulo &t, const ReturnLine &line) {
            const QChar segmento = line.charAt(14);
            if (segmento == 'U') {
                readSegmentU(t, line);
            } else if (segmento == 'W') {
                const TTucaTipoOcorrencia tipo =
                    CodOcorrenciaToTipo(line.integer(16, 2, "Código de ocorrência"));
                t.MotivoRejeicaoComando << line.at(29, 2);
                t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(
                    tipo, line.integer(29, 2, "Motivo"));
            }
        });
}
