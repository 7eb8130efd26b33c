// Sicredi CNAB 240: one batch with segments P, Q and R for every title, and the return with
// segments T and U.
#include "collection/banks/BancoSicredi.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240Return.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString tipoPessoa240(TTucaPessoa p)
{
    switch (p) {
    case TTucaPessoa::pFisica: return QStringLiteral("1");
    case TTucaPessoa::pJuridica: return QStringLiteral("2");
    case TTucaPessoa::pOutras: break;
    }
    return QStringLiteral("9");
}

struct Header240
{
    const TTucaCedente &c;
    QDateTime agora;
    int numeroRemessa;
    int versaoArquivo;
    int versaoLote;

    QString remessa() const { return QString::number(numeroRemessa); }
};
using H = Header240;

const Field<H> kArquivoHeader[] = {
    {1, 8, Lit, "74800000"},
    {9, 9, A},
    {18, 1, A, "Tipo de inscrição", [](const H &h) { return tipoPessoa240(h.c.TipoInscricao); }},
    {19, 14, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {33, 20, A},
    {53, 5, N, "Cooperativa", [](const H &h) { return digits(h.c.Agencia()); }},
    {58, 1, A},
    {59, 12, N, "Conta", [](const H &h) { return digits(h.c.Conta()); }},
    {71, 1, NR, "Dígito da conta", [](const H &h) { return h.c.ContaDigito; }},
    {72, 1, A, "Dígito da cooperativa/conta",
     [](const H &h) { return h.c.DigitoVerificadorAgenciaConta; }},
    {73, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {103, 30, Lit, "SICREDI"},
    {133, 10, A},
    {143, 1, Lit, "1"},
    {144, 8, A, "Data de geração", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {152, 6, A, "Hora de geração", [](const H &h) { return time(h.agora); }},
    {158, 6, N, "Número da remessa", [](const H &h) { return h.remessa(); }},
    {164, 3, N, "Versão do layout do arquivo",
     [](const H &h) { return QString::number(h.versaoArquivo); }},
    {167, 5, Lit, "01600"},
    {172, 69, A},
};

const Field<H> kLoteHeader[] = {
    {1, 3, Lit, "748"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "1"},
    {9, 1, Lit, "R"},
    {10, 2, Lit, "01"},
    {12, 2, A},
    {14, 3, N, "Versão do layout do lote",
     [](const H &h) { return QString::number(h.versaoLote); }},
    {17, 1, A},
    {18, 1, A, "Tipo de inscrição", [](const H &h) { return tipoPessoa240(h.c.TipoInscricao); }},
    {19, 15, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {34, 20, A},
    {54, 5, N, "Cooperativa", [](const H &h) { return digits(h.c.Agencia()); }},
    {59, 1, A},
    {60, 12, N, "Conta", [](const H &h) { return digits(h.c.Conta()); }},
    {72, 1, A, "Dígito da conta", [](const H &h) { return h.c.ContaDigito; }},
    {73, 1, A, "Dígito da cooperativa/conta",
     [](const H &h) { return h.c.DigitoVerificadorAgenciaConta; }},
    {74, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {104, 80, A},
    {184, 8, N, "Número da remessa", [](const H &h) { return h.remessa(); }},
    {192, 8, A, "Data de gravação", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {200, 8, N},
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
    QString protesto{};
    QString diasProtesto{};
    QString juros{};
    QString desconto{};
    QString desconto2{};
    QString cep{}; // eight digits

    const TTucaSacado &p() const { return t.Sacado; }
    const TTucaSacadoAvalista &a() const { return t.Sacado.SacadoAvalista; }
    QString numero(int offset) const { return QString::number(primeiro + offset); }
    QString mensagem(int i) const { return i < t.Mensagem.size() ? t.Mensagem.at(i) : QString(); }
};
using S = Segmentos;

// A discount's limit date: its own date, or the due date when none was given.
QString dataDesconto(Currency valor, const QDate &data, const QDate &vencimento)
{
    if (valor.isZero())
        return QStringLiteral("00000000");
    return date(data.isValid() ? data : vencimento, "ddmmyyyy");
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

const Field<S> kSegmentoP[] = {
    {1, 8, Lit, "74800013"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(0); }},
    {14, 1, Lit, "P"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 5, N, "Cooperativa", [](const S &s) { return digits(s.c.Agencia()); }},
    {23, 1, A},
    {24, 12, N, "Conta", [](const S &s) { return digits(s.c.Conta()); }},
    {36, 1, A, "Dígito da conta", [](const S &s) { return s.c.ContaDigito; }},
    {37, 1, A},
    {38, 20, NR, "Nosso número", [](const S &s) { return s.nossoNumero; }},
    {58, 1, Lit, "1"},
    {59, 1, Lit, "1"},
    {60, 1, A, "Tipo de documento", [](const S &s) { return QString::number(s.c.TipoDocumento); }},
    {61, 2, A, "Emissão e distribuição", [](const S &s) { return emissao(s.c.ResponEmissao); }},
    {63, 15, A, "Número do documento", [](const S &s) { return s.t.NumeroDocumento; }},
    {78, 8, A, "Vencimento", [](const S &s) { return date(s.t.Vencimento(), "ddmmyyyy"); }},
    {86, 15, N, "Valor do título", [](const S &s) { return cents(s.t.ValorDocumento()); }},
    {101, 5, Lit, "00000"},
    {106, 1, A},
    {107, 2, N, "Espécie do título",
     [](const S &s) {
         const QString &e = s.t.EspecieDoc;
         return e == QLatin1String("DM") || e == QLatin1String("DMI") ? QStringLiteral("03")
                                                                      : QStringLiteral("99");
     }},
    {109, 1, A, "Aceite",
     [](const S &s) {
         return s.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
     }},
    {110, 8, A, "Data de emissão", [](const S &s) { return date(s.t.DataDocumento, "ddmmyyyy"); }},
    {118, 1, A, "Código de juros", [](const S &s) { return s.juros; }},
    {119, 8, A, "Data de juros", [](const S &s) { return date(s.t.DataMoraJuros, "ddmmyyyy"); }},
    {127, 15, N, "Juros de mora", [](const S &s) { return cents(s.t.ValorMoraJuros); }},
    {142, 1, A, "Código do desconto", [](const S &s) { return s.desconto; }},
    {143, 8, A, "Data do desconto",
     [](const S &s) {
         return dataDesconto(s.t.ValorDesconto, s.t.DataDesconto, s.t.Vencimento());
     }},
    {151, 15, N, "Valor do desconto", [](const S &s) { return cents(s.t.ValorDesconto); }},
    {166, 15, N, "Valor do IOF", [](const S &s) { return cents(s.t.ValorIOF); }},
    {181, 15, N, "Valor do abatimento", [](const S &s) { return cents(s.t.ValorAbatimento); }},
    {196, 25, A, "Identificação do título", [](const S &s) { return s.t.NumeroDocumento; }},
    {221, 1, A, "Código de protesto", [](const S &s) { return s.protesto; }},
    {222, 2, N, "Dias para protesto", [](const S &s) { return s.diasProtesto; }},
    {224, 1, Lit, "1"},
    {225, 3, Lit, "060"},
    {228, 2, Lit, "09"},
    {230, 10, N},
    {240, 1, A},
};

const Field<S> kSegmentoQ[] = {
    {1, 8, Lit, "74800013"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(1); }},
    {14, 1, Lit, "Q"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 1, A, "Tipo de inscrição do pagador",
     [](const S &s) { return tipoPessoa240(s.p().Pessoa); }},
    {19, 15, N, "CNPJ/CPF do pagador", [](const S &s) { return digits(s.p().CNPJCPF); }},
    {34, 40, AT, "Nome do pagador", [](const S &s) { return removeAccents(s.p().NomeSacado); }},
    {74, 40, AT, "Endereço do pagador",
     [](const S &s) {
         QString endereco = s.p().Logradouro;
         if (!s.p().Numero.isEmpty())
             endereco += QStringLiteral(", ") + s.p().Numero;
         return endereco.trimmed();
     }},
    {114, 15, AT, "Bairro do pagador", [](const S &s) { return removeAccents(s.p().Bairro); }},
    {129, 5, N, "CEP do pagador", [](const S &s) { return s.cep.left(5); }},
    {134, 3, N, "Sufixo do CEP do pagador", [](const S &s) { return s.cep.mid(5); }},
    {137, 15, AT, "Cidade do pagador", [](const S &s) { return removeAccents(s.p().Cidade); }},
    {152, 2, AR, "UF do pagador", [](const S &s) { return s.p().UF; }},
    {154, 1, A, "Tipo de inscrição do sacador/avalista",
     [](const S &s) { return tipoPessoa240(s.a().Pessoa); }},
    {155, 15, N, "CNPJ/CPF do sacador/avalista", [](const S &s) { return digits(s.a().CNPJCPF); }},
    {170, 40, AT, "Sacador/avalista", [](const S &s) { return removeAccents(s.a().NomeAvalista); }},
    {210, 3, Lit, "000"},
    {213, 28, A},
};

// The second discount, the fine and two message lines.
const Field<S> kSegmentoR[] = {
    {1, 8, Lit, "74800013"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(2); }},
    {14, 1, Lit, "R"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 1, A, "Código do segundo desconto", [](const S &s) { return s.desconto2; }},
    {19, 8, A, "Data do segundo desconto",
     [](const S &s) {
         return dataDesconto(s.t.ValorDesconto2, s.t.DataDesconto2, s.t.Vencimento());
     }},
    {27, 15, N, "Valor do segundo desconto", [](const S &s) { return cents(s.t.ValorDesconto2); }},
    {42, 1, A, "Código do terceiro desconto", [](const S &s) { return s.desconto2; }},
    {43, 8, N},
    {51, 15, N},
    {66, 1, A, "Código da multa",
     [](const S &s) {
         if (s.t.PercentualMulta == 0)
             return QStringLiteral("0");
         return s.t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2");
     }},
    {67, 8, A, "Data da multa", [](const S &s) { return date(s.t.DataMulta, "ddmmyyyy"); }},
    {75, 15, N, "Valor da multa",
     [](const S &s) { return QString::number(roundHalfEven(s.t.PercentualMulta * 100.0)); }},
    {90, 10, A},
    {100, 40, AT, "Mensagem 1", [](const S &s) { return s.mensagem(0); }},
    {140, 40, AT, "Mensagem 2", [](const S &s) { return s.mensagem(1); }},
    {180, 20, A},
    {200, 8, N},
    {208, 3, N},
    {211, 5, N},
    {216, 1, A},
    {217, 12, N},
    {229, 2, A},
    {231, 1, Lit, "0"},
    {232, 9, A},
};

struct Trailer240
{
    int segmentos; // detail segments of the batch
};
using T = Trailer240;

const Field<T> kLoteTrailer[] = {
    {1, 3, Lit, "748"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "5"},
    {9, 9, A},
    {18, 6, N, "Registros do lote", [](const T &t) { return QString::number(t.segmentos + 2); }},
    {24, 6, N},
    {30, 17, N},
    {47, 6, N},
    {53, 17, N},
    {70, 6, N},
    {76, 17, N},
    {93, 6, N},
    {99, 17, N},
    {116, 8, A},
    {124, 117, A},
};

const Field<T> kArquivoTrailer[] = {
    {1, 3, Lit, "748"},
    {4, 4, Lit, "9999"},
    {8, 1, Lit, "9"},
    {9, 9, A},
    {18, 6, Lit, "000001"},
    {24, 6, N, "Registros do arquivo",
     [](const T &t) { return QString::number(t.segmentos + 4); }},
    {30, 6, N},
    {36, 205, A},
};

} // namespace

QString TTucaBancoSicredi::GerarRegistroHeader240(int numeroRemessa)
{
    const H h{cedente(), TucaBoleto()->now(), numeroRemessa, LayoutVersaoArquivo,
              LayoutVersaoLote};
    return upperAscii(buildRecord<H>(kArquivoHeader, h, 240, QStringLiteral("header do arquivo"))
                      + kCrLf
                      + buildRecord<H>(kLoteHeader, h, 240, QStringLiteral("header do lote")));
}

QString TTucaBancoSicredi::GerarRegistroTransacao240(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    // Three segments a title, numbered from the title's place in the list.
    const int index = TucaBoleto()->ListadeBoletos().IndexOf(&titulo);
    S s{titulo, cedente(), 3 * std::max(index, 0) + 1};
    s.movimento = codigoMovimento240(titulo.OcorrenciaOriginal.Tipo);
    s.nossoNumero = nossoNumeroCompleto(titulo);
    const QDate venc = titulo.Vencimento();
    if (titulo.DataProtesto().isValid() && titulo.DataProtesto() > venc) {
        s.protesto = QStringLiteral("1");
        s.diasProtesto = QString::number(daysBetween(venc, titulo.DataProtesto()));
    } else {
        s.protesto = QStringLiteral("3");
        s.diasProtesto = QStringLiteral("00");
    }
    const QString mora = titulo.CodigoMora();
    if (mora.isEmpty())
        s.juros = titulo.ValorMoraJuros > Currency() ? QStringLiteral("1") : QStringLiteral("3");
    else
        s.juros = mora.left(1);
    s.desconto = TipoDescontoToString(titulo.TipoDesconto);
    s.desconto2 = TipoDescontoToString(titulo.TipoDesconto2);
    s.cep = zeroPad(digits(titulo.Sacado.CEP), 8, QStringLiteral("CEP do pagador"), where);

    return upperAscii(buildRecord<S>(kSegmentoP, s, 240, where) + kCrLf
                      + buildRecord<S>(kSegmentoQ, s, 240, where) + kCrLf
                      + buildRecord<S>(kSegmentoR, s, 240, where));
}

QString TTucaBancoSicredi::GerarRegistroTrailler240(const QStringList &aRemessa)
{
    // The segments written: every record after the header's two.
    int segmentos = 0;
    for (qsizetype i = 1; i < aRemessa.size(); ++i)
        segmentos += int(aRemessa.at(i).split(kCrLf, Qt::SkipEmptyParts).size());
    const T t{segmentos};
    return buildRecord<T>(kLoteTrailer, t, 240, QStringLiteral("trailer do lote")) + kCrLf
           + buildRecord<T>(kArquivoTrailer, t, 240, QStringLiteral("trailer do arquivo"));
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
    if (boleto->LeCedenteRetorno) {
        TTucaCedente &c = cedente();
        c.TipoInscricao = TTucaPessoa::pJuridica;
        c.Nome = nome;
        if (!documento.startsWith(QLatin1String("0000000000")))
            c.setCNPJCPF(documento);
        c.CodigoCedente = codigoCedente;
        c.setAgencia(agencia);
        c.AgenciaDigito = digitoAgencia;
        c.setConta(conta);
        c.ContaDigito = digitoConta;
    }

    static const AmountField kAmountsT[] = {
        {199, 15, &TTucaTitulo::ValorDespesaCobranca, "Despesas de cobrança"},
    };

    for (int n = 2; n < aRetorno.size(); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        // Every T segment gives a title, the tariff debits (occurrence 28) too: their tariff
        // and its motives are what the caller books.
        if (line.charAt(14) != 'T')
            continue;
        TTucaTitulo &t = novoTitulo();
        switch (line.charAt(133).unicode()) {
        case '1':
            t.Sacado.Pessoa = TTucaPessoa::pFisica;
            t.Sacado.CNPJCPF = line.at(138, 11);
            break;
        case '2':
            t.Sacado.Pessoa = TTucaPessoa::pJuridica;
            t.Sacado.CNPJCPF = line.at(135, 14);
            break;
        default:
            t.Sacado.Pessoa = TTucaPessoa::pOutras;
            t.Sacado.CNPJCPF = line.at(134, 15);
            break;
        }
        t.Sacado.NomeSacado = line.at(149, 40).trimmed();
        t.NumeroDocumento = line.at(59, 15).trimmed();
        t.SeuNumero = t.NumeroDocumento;
        t.setCarteira(line.at(58, 1));
        t.setNossoNumero(line.at(38, 8).trimmed());
        t.setVencimento(line.date(74, "ddmmyyyy"));
        t.setValorDocumento(line.cents(82, 15, "Valor do título"));
        readFields(t, line, {}, kAmountsT, {});

        // The amounts and dates of a title come in its U segment, which follows it; a T
        // segment without one (followed by another T or by the batch trailer) has none.
        const ReturnLine next = lineAt(aRetorno, n + 1);
        if (next.length() >= 14 && next.charAt(14) == 'U') {
            readFields(t, next, {}, kSegmentoUValores, {});
            t.DataOcorrencia = next.date(138, "ddmmyyyy");
            t.DataCredito = next.at(146, 2).trimmed().isEmpty() ? t.DataOcorrencia
                                                                 : next.date(146, "ddmmyyyy");
        }

        applyReturnOccurrence(t, line, 16);
        for (int i = 0; i < 5; ++i) {
            const QString motivo = line.at(214 + 2 * i, 2).trimmed();
            // Unused motive places come as blanks or zeros.
            if (motivo.isEmpty() || motivo == QLatin1String("00"))
                continue;
            t.MotivoRejeicaoComando << motivo;
            t.DescricaoMotivoRejeicaoComando
                << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo);
        }
    }
}
