// Santander CNAB 240: one batch with segment P for every title and Q, R and S for a
// registration, and the return with segments T and U.
#include "collection/banks/BancoSantander.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240Return.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct Header240
{
    const TTucaCedente &c;
    QDate hoje;
    int numeroRemessa;

    QString tipoInscricao() const
    {
        return c.TipoInscricao == TTucaPessoa::pJuridica ? QStringLiteral("2")
                                                         : QStringLiteral("1");
    }
    QString remessa() const { return QString::number(numeroRemessa); }
};
using H = Header240;

const Field<H> kArquivoHeader[] = {
    {1, 8, Lit, "03300000"},
    {9, 8, A},
    {17, 1, A, "Tipo de inscrição", [](const H &h) { return h.tipoInscricao(); }},
    {18, 15, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {33, 15, AR, "Código de transmissão",
     [](const H &h) { return h.c.CodigoTransmissao.trimmed(); }},
    {48, 25, A},
    {73, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {103, 30, Lit, "BANCO SANTANDER"},
    {133, 10, A},
    {143, 1, Lit, "1"},
    {144, 8, A, "Data de geração", [](const H &h) { return date(h.hoje, "ddmmyyyy"); }},
    {152, 6, A},
    {158, 6, N, "Número da remessa", [](const H &h) { return h.remessa(); }},
    {164, 3, Lit, "040"},
    {167, 74, A},
};

const Field<H> kLoteHeader[] = {
    {1, 3, Lit, "033"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "1"},
    {9, 1, Lit, "R"},
    {10, 2, Lit, "01"},
    {12, 2, A},
    {14, 3, Lit, "030"},
    {17, 1, A},
    {18, 1, A, "Tipo de inscrição", [](const H &h) { return h.tipoInscricao(); }},
    {19, 15, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {34, 20, A},
    {54, 15, AR, "Código de transmissão",
     [](const H &h) { return h.c.CodigoTransmissao.trimmed(); }},
    {69, 5, A},
    {74, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {104, 40, A},
    {144, 40, A},
    {184, 8, N, "Número da remessa", [](const H &h) { return h.remessa(); }},
    {192, 8, A, "Data de gravação", [](const H &h) { return date(h.hoje, "ddmmyyyy"); }},
    {200, 41, A},
};

// Values of a title prepared once for its segments.
struct Segmentos
{
    const TTucaTitulo &t;
    const TTucaCedente &c;
    int registro = 0; // number of the segment being written
    QString movimento{};
    QString agencia{};     // agency (4) and its digit (1)
    QString conta{};       // account (9) and its digit (1)
    QString nossoNumero{}; // with its digit
    QString tipoCobranca{};
    QString especie{};
    QString codigoJuros{};
    QString dataJuros{};
    QString valorJuros{};
    QString codigoDesconto{};
    QString codigoProtesto{};
    QString diasProtesto{};
    QString codigoBaixa{};
    QString diasBaixa{};
    QString cep{}; // eight digits

    const TTucaSacado &p() const { return t.Sacado; }
    const TTucaSacadoAvalista &a() const { return t.Sacado.SacadoAvalista; }
    QString numero() const { return QString::number(registro); }
    QString mensagem(int i) const { return i < t.Mensagem.size() ? t.Mensagem.at(i) : QString(); }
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
    {1, 8, Lit, "03300013"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(); }},
    {14, 1, Lit, "P"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 4, A, "Agência", [](const S &s) { return s.agencia.left(4); }},
    {22, 1, A, "Dígito da agência", [](const S &s) { return s.agencia.mid(4); }},
    {23, 9, A, "Conta", [](const S &s) { return s.conta.left(9); }},
    {32, 1, A, "Dígito da conta", [](const S &s) { return s.conta.mid(9); }},
    {33, 9, A, "Conta de cobrança", [](const S &s) { return s.conta.left(9); }},
    {42, 1, A, "Dígito da conta de cobrança", [](const S &s) { return s.conta.mid(9); }},
    {43, 2, A},
    {45, 13, N, "Nosso número", [](const S &s) { return s.nossoNumero; }},
    {58, 1, A, "Tipo de cobrança", [](const S &s) { return s.tipoCobranca; }},
    {59, 1, A, "Forma de cadastramento",
     [](const S &s) {
         return s.c.TipoCarteira == TTucaTipoCarteira::tctRegistrada ? QStringLiteral("1")
                                                                     : QStringLiteral("2");
     }},
    {60, 1, A, "Tipo de documento",
     [](const S &s) { return s.c.TipoDocumento == 2 ? QStringLiteral("2") : QStringLiteral("1"); }},
    {61, 2, A},
    {63, 15, A, "Número do documento", [](const S &s) { return s.t.NumeroDocumento; }},
    {78, 8, A, "Vencimento", [](const S &s) { return date(s.t.Vencimento(), "ddmmyyyy"); }},
    {86, 15, N, "Valor do título", [](const S &s) { return cents(s.t.ValorDocumento()); }},
    {101, 4, Lit, "0000"},
    {105, 1, Lit, "0"},
    {106, 1, A},
    {107, 2, A, "Espécie do título", [](const S &s) { return s.especie; }},
    {109, 1, A, "Aceite",
     [](const S &s) {
         return s.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
     }},
    {110, 8, A, "Data de emissão", [](const S &s) { return date(s.t.DataDocumento, "ddmmyyyy"); }},
    {118, 1, A, "Código de juros", [](const S &s) { return s.codigoJuros; }},
    {119, 8, A, "Data de juros", [](const S &s) { return s.dataJuros; }},
    {127, 15, N, "Juros de mora", [](const S &s) { return s.valorJuros; }},
    {142, 1, A, "Código do desconto", [](const S &s) { return s.codigoDesconto; }},
    {143, 8, A, "Data do desconto",
     [](const S &s) {
         return s.t.ValorDesconto > Currency() && s.t.DataDesconto.isValid()
                    ? date(s.t.DataDesconto, "ddmmyyyy")
                    : QStringLiteral("00000000");
     }},
    {151, 15, N, "Valor do desconto", [](const S &s) { return cents(s.t.ValorDesconto); }},
    {166, 15, N, "Valor do IOF", [](const S &s) { return cents(s.t.ValorIOF); }},
    {181, 15, N, "Valor do abatimento", [](const S &s) { return cents(s.t.ValorAbatimento); }},
    {196, 25, A, "Seu número", [](const S &s) { return s.t.SeuNumero; }},
    {221, 1, A, "Código de protesto", [](const S &s) { return s.codigoProtesto; }},
    {222, 2, N, "Dias para protesto", [](const S &s) { return s.diasProtesto; }},
    {224, 1, A, "Código de baixa", [](const S &s) { return s.codigoBaixa; }},
    {225, 1, Lit, "0"},
    {226, 2, N, "Dias para baixa", [](const S &s) { return s.diasBaixa; }},
    {228, 2, Lit, "00"},
    {230, 11, A},
};

const Field<S> kSegmentoQ[] = {
    {1, 8, Lit, "03300013"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(); }},
    {14, 1, Lit, "Q"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 1, A, "Tipo de inscrição do pagador",
     [](const S &s) { return tipoPessoa240(s.p().Pessoa); }},
    {19, 15, N, "CNPJ/CPF do pagador", [](const S &s) { return digits(s.p().CNPJCPF); }},
    {34, 40, AT, "Nome do pagador", [](const S &s) { return s.p().NomeSacado.trimmed(); }},
    {74, 40, AT, "Endereço do pagador",
     [](const S &s) { return joinAddress(s.p().Logradouro, s.p().Numero, s.p().Complemento); }},
    {114, 15, AT, "Bairro do pagador", [](const S &s) { return s.p().Bairro.trimmed(); }},
    {129, 5, N, "CEP do pagador", [](const S &s) { return s.cep.left(5); }},
    {134, 3, N, "Sufixo do CEP do pagador", [](const S &s) { return s.cep.mid(5); }},
    {137, 15, AT, "Cidade do pagador", [](const S &s) { return s.p().Cidade.trimmed(); }},
    {152, 2, A, "UF do pagador", [](const S &s) { return s.p().UF; }},
    {154, 1, A, "Tipo de inscrição do sacador/avalista",
     [](const S &s) {
         return s.a().CNPJCPF.isEmpty() ? QStringLiteral("0") : tipoPessoa240(s.a().Pessoa);
     }},
    {155, 15, N, "CNPJ/CPF do sacador/avalista", [](const S &s) { return digits(s.a().CNPJCPF); }},
    {170, 40, AT, "Sacador/avalista", [](const S &s) { return s.a().NomeAvalista; }},
    {210, 12, Lit, "000000000000"},
    {222, 19, A},
};

// The fine and the first two message lines.
const Field<S> kSegmentoR[] = {
    {1, 8, Lit, "03300013"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(); }},
    {14, 1, Lit, "R"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 1, Lit, "0"},
    {19, 8, N},
    {27, 15, N},
    {42, 24, A},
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
    {90, 10, A},
    {100, 40, AT, "Mensagem 1", [](const S &s) { return s.mensagem(0); }},
    {140, 40, AT, "Mensagem 2", [](const S &s) { return s.mensagem(1); }},
    {180, 61, A},
};

// Message lines 3 to 7, printed on the boleto.
const Field<S> kSegmentoS[] = {
    {1, 8, Lit, "03300013"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(); }},
    {14, 1, Lit, "S"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 1, Lit, "2"},
    {19, 40, AT, "Mensagem 3", [](const S &s) { return s.mensagem(2); }},
    {59, 40, AT, "Mensagem 4", [](const S &s) { return s.mensagem(3); }},
    {99, 40, AT, "Mensagem 5", [](const S &s) { return s.mensagem(4); }},
    {139, 40, AT, "Mensagem 6", [](const S &s) { return s.mensagem(5); }},
    {179, 40, AT, "Mensagem 7", [](const S &s) { return s.mensagem(6); }},
    {219, 22, A},
};

struct Trailer240
{
    int segmentos; // detail segments of the batch
};
using T = Trailer240;

const Field<T> kLoteTrailer[] = {
    {1, 3, Lit, "033"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "5"},
    {9, 9, A},
    {18, 6, N, "Registros do lote", [](const T &t) { return QString::number(t.segmentos + 2); }},
    {24, 217, A},
};

const Field<T> kArquivoTrailer[] = {
    {1, 3, Lit, "033"},
    {4, 4, Lit, "9999"},
    {8, 1, Lit, "9"},
    {9, 9, A},
    {18, 6, Lit, "000001"},
    {24, 6, N, "Registros do arquivo",
     [](const T &t) { return QString::number(t.segmentos + 4); }},
    {30, 211, A},
};

QString especie240(const QString &especieDoc)
{
    struct Row
    {
        const char *especie;
        const char *codigo;
    };
    static constexpr Row kRows[] = {{"DM", "02"}, {"DS", "04"}, {"NP", "12"}, {"NR", "13"},
                                    {"RC", "17"}, {"AP", "20"}, {"CH", "97"}, {"ND", "98"}};
    const QString e = especieDoc.trimmed();
    for (const Row &r : kRows) {
        if (e == QLatin1String(r.especie) || especieDoc == QLatin1String(r.codigo))
            return QString::fromLatin1(r.codigo);
    }
    throw Error(QStringLiteral("Espécie de documento informada incorretamente!"));
}

QString tipoCobranca(TTucaCaracTitulo carac, const QString &where)
{
    switch (carac) {
    case TTucaCaracTitulo::tcSimples: return QStringLiteral("1");
    case TTucaCaracTitulo::tcVinculada: return QStringLiteral("5");
    case TTucaCaracTitulo::tcCaucionada: return QStringLiteral("3");
    case TTucaCaracTitulo::tcDescontada: return QStringLiteral("4");
    case TTucaCaracTitulo::tcVendor: break;
    }
    throw Error(QStringLiteral("A cobrança Vendor não é aceita pelo Santander no CNAB 240 (%1).")
                    .arg(where));
}

QString codigoDesconto(TTucaTipoDesconto tipo, const QString &where)
{
    switch (tipo) {
    case TTucaTipoDesconto::tdNaoConcederDesconto: return QStringLiteral("0");
    case TTucaTipoDesconto::tdValorFixoAteDataInformada: return QStringLiteral("1");
    case TTucaTipoDesconto::tdPercentualAteDataInformada: return QStringLiteral("2");
    default: break;
    }
    throw Error(QStringLiteral("O Santander aceita no CNAB 240 só desconto em valor fixo ou em "
                               "percentual até a data informada (%1).")
                    .arg(where));
}

} // namespace

QString TTucaBancoSantander::GerarRegistroHeader240(int numeroRemessa)
{
    // A new file: no segment of an earlier remittance counts in this one.
    fQtSegmentos = 0;
    const H h{cedente(), TucaBoleto()->now().date(), numeroRemessa};
    return upperAscii(buildRecord<H>(kArquivoHeader, h, 240, QStringLiteral("header do arquivo"))
                      + kCrLf
                      + buildRecord<H>(kLoteHeader, h, 240, QStringLiteral("header do lote")));
}

QString TTucaBancoSantander::GerarRegistroTransacao240(const TTucaTitulo &titulo)
{
    const TTucaCedente &c = cedente();
    const QString where = recordOf(titulo);
    S s{titulo, c};
    s.movimento = codigoMovimento240(titulo.OcorrenciaOriginal.Tipo);
    s.agencia = zeroPad(digits(c.Agencia()) + digits(c.AgenciaDigito), 5,
                        QStringLiteral("Agência e dígito"), where);
    // Nine digits of account: leading zeros of a longer stored number are dropped, but a
    // number that needs more than nine digits is refused rather than sent cut.
    const QString conta = QString::number(digits(c.Conta()).toLongLong());
    s.conta = zeroPad(conta, 9, QStringLiteral("Conta"), where)
              + zeroPad(digits(c.ContaDigito), 1, QStringLiteral("Dígito da conta"), where);
    s.nossoNumero = QString::number(
        (titulo.NossoNumero() + CalcularDigitoVerificador(titulo)).toLongLong());
    s.tipoCobranca = tipoCobranca(c.CaracTitulo, where);
    s.especie = especie240(titulo.EspecieDoc);

    if (titulo.ValorMoraJuros > Currency()) {
        s.codigoJuros = titulo.CodigoMora().isEmpty() ? QStringLiteral("1") : titulo.CodigoMora();
        s.dataJuros = date(titulo.DataMoraJuros, "ddmmyyyy");
    } else {
        s.codigoJuros = QStringLiteral("3");
        s.dataJuros = QStringLiteral("00000000");
    }
    s.valorJuros = s.codigoJuros == QLatin1String("2") ? FormatarMoraJurosRemessa(15, titulo)
                                                        : cents(titulo.ValorMoraJuros);
    s.codigoDesconto = codigoDesconto(titulo.TipoDesconto, where);

    // Protest and write-off codes are worked out for this file only; the title keeps the
    // instructions the caller wrote.
    const QString instrucao1 = titulo.Instrucao1.trimmed();
    const QString instrucao2 = titulo.Instrucao2.trimmed();
    if (titulo.DataProtesto().isValid() && titulo.DiasDeProtesto() > 0) {
        static const QStringList kProtestos{"0", "1", "2", "3", "9"};
        if (kProtestos.contains(instrucao1))
            s.codigoProtesto = instrucao1;
        else if (titulo.TipoDiasProtesto() == TTucaTipoDiasIntrucao::diUteis)
            s.codigoProtesto = QStringLiteral("2");
        else
            s.codigoProtesto = QStringLiteral("1");
        s.diasProtesto = QString::number(titulo.DiasDeProtesto());
    } else {
        s.codigoProtesto = QStringLiteral("0");
        s.diasProtesto = QStringLiteral("00");
    }
    s.codigoBaixa = instrucao2.isEmpty() ? QStringLiteral("2") : instrucao2;
    if (s.codigoBaixa != QLatin1String("1") && s.codigoBaixa != QLatin1String("2")
        && s.codigoBaixa != QLatin1String("3")) {
        throw Error(QStringLiteral("Código de Baixa/Devolução informado incorretamente!"));
    }
    s.diasBaixa = titulo.DataBaixa.isValid()
                      ? QString::number(daysBetween(titulo.DataBaixa, titulo.Vencimento()))
                      : QStringLiteral("00");
    s.cep = zeroPad(digits(titulo.Sacado.CEP), 8, QStringLiteral("CEP do pagador"), where);

    // Built in full before the batch counter moves, so a refused title changes nothing.
    QStringList segments;
    int registro = fQtSegmentos;
    const auto add = [&](std::span<const Field<S>> layout) {
        s.registro = ++registro;
        segments << buildRecord<S>(layout, s, 240, where);
    };
    add(kSegmentoP);
    if (s.movimento == QLatin1String("01")) {
        add(kSegmentoQ);
        add(kSegmentoR);
        add(kSegmentoS);
    }
    fQtSegmentos = registro;
    return segments.join(kCrLf);
}

QString TTucaBancoSantander::GerarRegistroTrailler240(const QStringList &)
{
    // The counts are those of the segments actually written: a write-off or another
    // instruction writes segment P alone.
    const T t{fQtSegmentos};
    fQtSegmentos = 0;
    return buildRecord<T>(kLoteTrailer, t, 240, QStringLiteral("trailer do lote")) + kCrLf
           + buildRecord<T>(kArquivoTrailer, t, 240, QStringLiteral("trailer do arquivo"));
}

void TTucaBancoSantander::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    if (header.integerOr(1, 3, -1) != Numero) {
        throw Error(boleto->NomeArqRetorno
                    + QStringLiteral("não é um arquivo de retorno do banco") + kCrLf + Nome);
    }
    const bool cpf = header.integerOr(17, 1, 0) == 1;
    const QString documento = cpf ? header.at(22, 11) : header.at(19, 14);
    const QString codigoCedente = header.at(53, 9);
    const QString nome = header.at(73, 30).trimmed();
    const QString agencia = header.at(33, 4);
    const QString digitoAgencia = header.at(37, 1);
    const QString conta = digits(header.at(38, 9)).rightJustified(TamanhoConta, '0');
    const QString digitoConta = header.at(47, 1);

    ValidarDadosRetorno(agencia, conta, documento);
    if (boleto->LeCedenteRetorno) {
        TTucaCedente &c = cedente();
        c.TipoInscricao = cpf ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica;
        c.Nome = nome;
        c.CodigoCedente = codigoCedente;
        c.setCNPJCPF(documento);
        c.setAgencia(agencia);
        c.AgenciaDigito = digitoAgencia;
        c.setConta(conta);
        c.ContaDigito = digitoConta;
    }
    boleto->DataArquivo = header.date(144, "ddmmyyyy");
    boleto->NumeroArquivo = header.integerOr(158, 6, 0);

    // A CNAB 240 return carries the nosso número with its digit.
    const NossoNumSizeDuring size(*this, 13);

    static const TextField kTextsT[] = {
        {55, 15, &TTucaTitulo::NumeroDocumento},
        {101, 25, &TTucaTitulo::SeuNumero},
    };
    static const AmountField kAmountsT[] = {
        {194, 15, &TTucaTitulo::ValorDespesaCobranca, "Despesas de cobrança"},
    };

    TTucaTitulo *titulo = nullptr; // the title of the last T segment, until its U segment
    for (int n = 2; n < aRetorno.size(); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        const QChar segmento = line.charAt(14);
        if (segmento == 'T') {
            TTucaTitulo &t = novoTitulo();
            titulo = &t;
            readFields(t, line, kTextsT, kAmountsT, {});
            t.setNossoNumero(line.at(41, 13));
            t.setCarteira(line.at(54, 1));
            t.setVencimento(line.date(70, "ddmmyyyy"));
            t.setValorDocumento(line.cents(78, 15, "Valor do título"));
            if (line.at(128, 1) == QLatin1String("1")) {
                t.Sacado.Pessoa = TTucaPessoa::pFisica;
                t.Sacado.CNPJCPF = line.at(133, 11).trimmed();
            } else {
                t.Sacado.Pessoa = TTucaPessoa::pJuridica;
                t.Sacado.CNPJCPF = line.at(129, 15).trimmed();
            }
            t.Sacado.NomeSacado = line.at(144, 40).trimmed();

            const int code = line.integer(16, 2, "Código de ocorrência");
            bool comMotivos = false;
            t.OcorrenciaOriginal.Tipo = ocorrenciaRetorno240(code, &comMotivos);
            t.OcorrenciaOriginal.setCodeRead(line.at(16, 2));
            if (!comMotivos)
                continue;
            for (int i = 0; i < 5; ++i) {
                const QString motivo = line.at(209 + 2 * i, 2);
                const int m = toIntOr(motivo, 0);
                if (m <= 0)
                    continue;
                t.MotivoRejeicaoComando << motivo;
                t.DescricaoMotivoRejeicaoComando
                    << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, m);
            }
        } else if (segmento == 'U' && titulo) {
            // The face value stays the title's own; what was paid goes to ValorPago.
            readSegmentU(*titulo, line);
            titulo = nullptr;
        }
    }
}
