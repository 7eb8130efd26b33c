// Banrisul CNAB 240: one batch with segments P and Q per title and R for a fine, and the
// return with segments T and U. Amounts are whole cents: never a text in the locale's format.
#include "collection/banks/Banrisul.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240Return.h"
#include "collection/LayoutRules.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

using LayoutRules::tipoInscricao;

struct Header
{
    const TTucaCedente &c;
    QDateTime agora;
    QString banco;
    int numeroRemessa;
};
using H = Header;

const Field<H> kArquivoHeader[] = {
    {1, 3, Lit, "041"},
    {4, 4, Lit, "0000"},
    {8, 1, Lit, "0"},
    {9, 9, A},
    {18, 1, N, "Tipo de inscrição", [](const H &h) { return tipoInscricao(h.c.TipoInscricao); }},
    {19, 14, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {33, 13, N, "Convênio", [](const H &h) { return digits(h.c.Convenio); }},
    {46, 7, A},
    {53, 1, Lit, "0"},
    {54, 4, N, "Agência", [](const H &h) { return digits(h.c.Agencia()); }},
    {58, 1, A},
    {59, 12, N, "Conta", [](const H &h) { return digits(h.c.Conta()); }},
    {71, 1, A, "Dígito da conta", [](const H &h) { return h.c.ContaDigito; }},
    {72, 1, A},
    {73, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {103, 30, A, "Nome do banco", [](const H &h) { return h.banco; }},
    {133, 10, A},
    {143, 1, Lit, "1"},
    {144, 8, N, "Data de geração", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {152, 6, N, "Hora de geração", [](const H &h) { return time(h.agora); }},
    {158, 6, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
    {164, 3, Lit, "040"},
    {167, 5, Lit, "00000"},
    {172, 69, A},
};

const Field<H> kLoteHeader[] = {
    {1, 3, Lit, "041"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "1"},
    {9, 1, Lit, "R"},
    {10, 2, Lit, "01"},
    {12, 2, Lit, "00"},
    {14, 3, Lit, "020"},
    {17, 1, A},
    {18, 1, N, "Tipo de inscrição", [](const H &h) { return tipoInscricao(h.c.TipoInscricao); }},
    {19, 15, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {34, 13, N, "Convênio", [](const H &h) { return digits(h.c.Convenio); }},
    {47, 7, A},
    {54, 5, N, "Agência", [](const H &h) { return digits(h.c.Agencia()); }},
    {59, 1, A, "Dígito da agência", [](const H &h) { return h.c.AgenciaDigito; }},
    {60, 12, N, "Conta", [](const H &h) { return digits(h.c.Conta()); }},
    {72, 1, A, "Dígito da conta", [](const H &h) { return h.c.ContaDigito; }},
    {73, 1, A},
    {74, 30, AR, "Nome do beneficiário", [](const H &h) { return h.c.Nome.left(30); }},
    {104, 80, A},
    {184, 8, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
    {192, 8, N, "Data de gravação", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {200, 8, Lit, "00000000"},
    {208, 33, A},
};

// Values of a title prepared once for its segments.
struct Segmentos
{
    const TTucaTitulo &t;
    const TTucaCedente &c;
    int registro = 0; // number of the segment being written
    QString movimento{};
    QString nossoNumero{};
    QString carteira{};
    QString codigoJuros{};
    QString dataJuros{};
    QString codigoDesconto{};
    QString dataDesconto{};
    QString valorDesconto{};
    QString codigoProtesto{};
    QString diasProtesto{};
    QString codigoBaixa{};
    QString diasBaixa{};
    QString valorMulta{};

    const TTucaSacado &p() const { return t.Sacado; }
    QString numero() const { return QString::number(registro); }
};
using S = Segmentos;

const Field<S> kSegmentoP[] = {
    {1, 8, Lit, "04100013"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(); }},
    {14, 2, Lit, "P"},
    {16, 2, N, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 5, N, "Agência", [](const S &s) { return digits(s.c.Agencia()); }},
    {23, 1, A, "Dígito da agência", [](const S &s) { return s.c.AgenciaDigito; }},
    {24, 12, N, "Conta", [](const S &s) { return digits(s.c.Conta()); }},
    {36, 1, A, "Dígito da conta", [](const S &s) { return s.c.ContaDigito; }},
    {37, 1, A},
    {38, 10, N, "Nosso número", [](const S &s) { return s.nossoNumero; }},
    {48, 10, A},
    {58, 1, A, "Carteira", [](const S &s) { return s.carteira; }},
    {59, 4, Lit, "1020"},
    {63, 15, A, "Número do documento", [](const S &s) { return s.t.NumeroDocumento; }},
    {78, 8, N, "Vencimento", [](const S &s) { return date(s.t.Vencimento(), "ddmmyyyy"); }},
    {86, 15, N, "Valor do título", [](const S &s) { return cents(s.t.ValorDocumento()); }},
    {101, 8, Lit, "00000002"},
    {109, 1, A, "Aceite",
     [](const S &s) {
         return s.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
     }},
    {110, 8, N, "Data de processamento",
     [](const S &s) { return date(s.t.DataProcessamento.date(), "ddmmyyyy"); }},
    {118, 1, N, "Código de juros", [](const S &s) { return s.codigoJuros; }},
    {119, 8, N, "Data de juros", [](const S &s) { return s.dataJuros; }},
    {127, 15, N, "Juros de mora",
     [](const S &s) {
         return s.t.DataMoraJuros.isValid() ? cents(s.t.ValorMoraJuros) : QString();
     }},
    {142, 1, N, "Código do desconto", [](const S &s) { return s.codigoDesconto; }},
    {143, 8, N, "Data do desconto", [](const S &s) { return s.dataDesconto; }},
    {151, 15, N, "Valor do desconto", [](const S &s) { return s.valorDesconto; }},
    {166, 15, N, "Valor do IOF", [](const S &s) { return cents(s.t.ValorIOF); }},
    {181, 15, N, "Valor do abatimento", [](const S &s) { return cents(s.t.ValorAbatimento); }},
    {196, 15, A, "Número do documento", [](const S &s) { return s.t.NumeroDocumento; }},
    {211, 10, A},
    {221, 1, N, "Código de protesto", [](const S &s) { return s.codigoProtesto; }},
    {222, 2, N, "Dias para protesto", [](const S &s) { return s.diasProtesto; }},
    {224, 1, A, "Código de baixa/devolução", [](const S &s) { return s.codigoBaixa; }},
    {225, 3, AR, "Dias para baixa/devolução", [](const S &s) { return s.diasBaixa; }},
    {228, 2, Lit, "09"},
    {230, 10, N},
    {240, 1, A},
};

const Field<S> kSegmentoQ[] = {
    {1, 8, Lit, "04100013"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(); }},
    {14, 2, Lit, "Q"},
    {16, 2, N, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 1, N, "Tipo de inscrição do pagador",
     [](const S &s) { return tipoInscricao(s.p().Pessoa); }},
    {19, 15, N, "CNPJ/CPF do pagador", [](const S &s) { return digits(s.p().CNPJCPF); }},
    {34, 40, AT, "Nome do pagador", [](const S &s) { return s.p().NomeSacado; }},
    {74, 40, AT, "Endereço do pagador",
     [](const S &s) { return joinAddress(s.p().Logradouro, s.p().Numero, s.p().Complemento); }},
    {114, 15, AT, "Bairro do pagador", [](const S &s) { return s.p().Bairro; }},
    {129, 8, N, "CEP do pagador", [](const S &s) { return digits(s.p().CEP); }},
    {137, 15, AT, "Cidade do pagador", [](const S &s) { return s.p().Cidade; }},
    {152, 2, A, "UF do pagador", [](const S &s) { return s.p().UF; }},
    {154, 16, N},
    {170, 40, A},
    {210, 3, Lit, "000"},
    {213, 28, A},
};

// The fine, in money.
const Field<S> kSegmentoR[] = {
    {1, 8, Lit, "04100013"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(); }},
    {14, 2, Lit, "R"},
    {16, 2, N, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 48, N},
    {66, 1, Lit, "1"},
    {67, 8, N, "Data da multa", [](const S &s) { return date(s.t.DataMulta, "ddmmyyyy"); }},
    {75, 15, N, "Valor da multa", [](const S &s) { return s.valorMulta; }},
    {90, 90, A},
    {180, 28, N},
    {208, 33, A},
};

struct Trailer
{
    int segmentos;
    int titulos;
    Currency total;
};
using T = Trailer;

const Field<T> kLoteTrailer[] = {
    {1, 8, Lit, "04100015"},
    {9, 9, A},
    {18, 6, N, "Registros do lote", [](const T &t) { return QString::number(t.segmentos + 2); }},
    {24, 6, N, "Quantidade de títulos", [](const T &t) { return QString::number(t.titulos); }},
    {30, 17, N, "Valor total dos títulos", [](const T &t) { return cents(t.total); }},
    {47, 77, N},
    {124, 117, A},
};

const Field<T> kArquivoTrailer[] = {
    {1, 8, Lit, "04199999"},
    {9, 9, A},
    {18, 6, Lit, "000001"},
    {24, 6, N, "Registros do arquivo", [](const T &t) { return QString::number(t.segmentos + 4); }},
    {30, 6, N},
    {36, 205, A},
};

// A date of the return "ddmmyyyy", or none.
QDate data(const ReturnLine &line, int start)
{
    return line.date(start, "ddmmyyyy");
}

} // namespace

QString TTucaBanrisul::GerarRegistroHeader240(int numeroRemessa)
{
    // A new file: no segment, title or amount of an earlier remittance counts in this one.
    m_segmentos = 0;
    m_titulos = 0;
    FiQtdSegmentoR = 0;
    m_total240 = Currency();
    const H h{cedente(), TucaBoleto()->now(), Nome.toUpper(), numeroRemessa};
    return buildRecord<H>(kArquivoHeader, h, 240, QStringLiteral("header do arquivo")) + kCrLf
           + buildRecord<H>(kLoteHeader, h, 240, QStringLiteral("header do lote"));
}

QString TTucaBanrisul::GerarRegistroTransacao240(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    S s{titulo, cedente()};
    s.movimento = movimento240(titulo.OcorrenciaOriginal.Tipo);
    s.nossoNumero = digits(MontarCampoNossoNumero(titulo));
    switch (titulo.CaracTitulo) {
    case TTucaCaracTitulo::tcVinculada: s.carteira = QStringLiteral("2"); break;
    case TTucaCaracTitulo::tcCaucionada: s.carteira = QStringLiteral("3"); break;
    case TTucaCaracTitulo::tcDescontada: s.carteira = QStringLiteral("4"); break;
    default: s.carteira = QStringLiteral("1"); break;
    }

    const QDate venc = titulo.Vencimento();
    const QDate protesto = titulo.DataProtesto();
    const int dias = protesto.isValid() ? daysBetween(protesto, venc) : 0;
    s.codigoProtesto = dias == 0 ? QStringLiteral("0") : QStringLiteral("1");
    s.diasProtesto = QString::number(dias);

    // The write-off instruction sent; the title keeps what it holds.
    const QDate baixa = titulo.DataBaixa;
    if (titulo.Instrucao1.isEmpty()) {
        s.codigoBaixa = baixa.isValid() && baixa > venc ? QStringLiteral("1") : QString();
    } else if (titulo.Instrucao1 == QLatin1String("0") || titulo.Instrucao1 == QLatin1String("1")
               || titulo.Instrucao1 == QLatin1String("2")) {
        s.codigoBaixa = titulo.Instrucao1;
    } else {
        throw Error(QStringLiteral("Código de Baixa/Devolução informado incorretamente!"));
    }
    s.diasBaixa = baixa.isValid() ? QString::number(daysBetween(baixa, venc)).rightJustified(3, '0')
                                  : QString();

    if (titulo.DataMoraJuros.isValid()) {
        s.codigoJuros = QStringLiteral("1");
        s.dataJuros = date(titulo.DataMoraJuros, "ddmmyyyy");
    }
    if (titulo.ValorDesconto > Currency()) {
        const bool comData = titulo.DataDesconto.isValid();
        s.codigoDesconto = comData ? QStringLiteral("1") : QStringLiteral("3");
        s.dataDesconto = comData ? date(titulo.DataDesconto, "ddmmyyyy") : QString();
        s.valorDesconto = cents(titulo.ValorDesconto);
    } else {
        s.codigoDesconto = QStringLiteral("0");
    }
    const bool multa = titulo.PercentualMulta > 0;
    if (multa) {
        s.valorMulta = QString::number(scaledHalfEven(
            titulo.ValorDocumento() * (titulo.PercentualMulta / 100.0), 2));
    }

    // Built in full before the batch counters move, so a refused title changes nothing.
    QStringList segments;
    int registro = m_segmentos;
    const auto add = [&](std::span<const Field<S>> layout) {
        s.registro = ++registro;
        segments << buildRecord<S>(layout, s, 240, where);
    };
    add(kSegmentoP);
    add(kSegmentoQ);
    if (multa)
        add(kSegmentoR);
    m_segmentos = registro;
    ++m_titulos;
    if (multa)
        ++FiQtdSegmentoR;
    m_total240 += titulo.ValorDocumento();
    return segments.join(kCrLf);
}

QString TTucaBanrisul::GerarRegistroTrailler240(const QStringList &)
{
    const T t{m_segmentos, m_titulos, m_total240};
    const QString text =
        buildRecord<T>(kLoteTrailer, t, 240, QStringLiteral("trailer do lote")) + kCrLf
        + buildRecord<T>(kArquivoTrailer, t, 240, QStringLiteral("trailer do arquivo"));
    m_segmentos = 0;
    m_titulos = 0;
    FiQtdSegmentoR = 0;
    m_total240 = Currency();
    return text;
}

void TTucaBanrisul::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    if (header.integerOr(1, 3, -1) != Numero)
        naoEhRetornoDoBanco();

    // Every later failure names the file and the bank, followed by what went wrong.
    try {
        const ReturnLine last = lineAt(aRetorno, int(aRetorno.size()));
        if (aRetorno.size() < 4 || last.charAt(8) != '9')
            last.fail(QStringLiteral("o arquivo termina sem o registro trailer do arquivo."));
        const ReturnLine lote = lineAt(aRetorno, 2);
        const QString nome = header.at(73, 30).trimmed();
        boleto->NumeroArquivo = header.integerOr(158, 6, 0);
        boleto->DataArquivo = data(header, 144);
        // The kind of document is the file's own, so that a CPF is never read as a CNPJ.
        const bool cpf = header.at(18, 1) == QLatin1String("1");
        const QString documento = digits(header.at(19, 14)).right(cpf ? 11 : 14);
        const QString convenio = lote.at(34, 13).trimmed();
        const QString agencia = lote.at(55, 4).trimmed();
        const QString digitoAgencia = lote.at(59, 1).trimmed();
        const QString conta = lote.at(64, 7).trimmed();
        const QString digitoConta = lote.at(72, 1).trimmed();
        boleto->DataCreditoLanc = data(lote, 200);

        ValidarDadosRetorno(agencia, conta, documento, false);
        if (boleto->LeCedenteRetorno) {
            TTucaCedente &c = cedente();
            c.Nome = nome;
            c.TipoInscricao = cpf ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica;
            c.setCNPJCPF(documento);
            c.Convenio = convenio;
            c.setAgencia(agencia);
            c.AgenciaDigito = digitoAgencia;
            c.setConta(conta);
            c.ContaDigito = digitoConta;
        }

        static const AmountField kAmountsT[] = {
            {199, 15, &TTucaTitulo::ValorDespesaCobranca, "Despesas de cobrança"},
        };
        static const AmountField kAmountsU[] = {
            {18, 15, &TTucaTitulo::ValorMoraJuros, "Juros de mora"},
            {33, 15, &TTucaTitulo::ValorDesconto, "Valor do desconto"},
            {48, 15, &TTucaTitulo::ValorAbatimento, "Valor do abatimento"},
            {63, 15, &TTucaTitulo::ValorIOF, "Valor do IOF"},
            {93, 15, &TTucaTitulo::ValorRecebido, "Valor líquido"},
            {108, 15, &TTucaTitulo::ValorOutrasDespesas, "Outras despesas"},
            {123, 15, &TTucaTitulo::ValorOutrosCreditos, "Outros créditos"},
        };

        // Details run from the third line to the one before the batch trailer; each T is
        // followed by its U.
        const int ultimoDetalhe = int(aRetorno.size()) - 2;
        for (int n = 3; n <= ultimoDetalhe; ++n) {
            const ReturnLine line = lineAt(aRetorno, n);
            if (line.charAt(14) != 'T')
                continue;
            const ReturnLine u = lineAt(aRetorno, n + 1);
            if (n + 1 > ultimoDetalhe || u.charAt(14) != 'U')
                u.fail(QStringLiteral("falta o segmento U do segmento T da linha %1.").arg(n));

            TTucaTitulo &t = novoTitulo();
            const QChar pessoa = line.charAt(133);
            TTucaSacado &sacado = t.Sacado;
            if (pessoa == '1') {
                sacado.Pessoa = TTucaPessoa::pFisica;
                sacado.CNPJCPF = line.at(138, 11);
            } else if (pessoa == '2') {
                sacado.Pessoa = TTucaPessoa::pJuridica;
                sacado.CNPJCPF = line.at(135, 14);
            } else {
                sacado.Pessoa = TTucaPessoa::pOutras;
                sacado.CNPJCPF = line.at(134, 15);
            }
            sacado.NomeSacado = line.at(149, 40).trimmed();
            t.NumeroDocumento = line.at(59, 15).trimmed();
            t.SeuNumero = t.NumeroDocumento;
            t.setCarteira(line.at(58, 1));
            t.setNossoNumero(line.at(38, 8).trimmed());
            t.setVencimento(data(line, 74));
            t.setValorDocumento(line.cents(82, 15, "Valor do título"));
            readFields(t, line, {}, kAmountsT, {});
            applyReturnOccurrence(t, line, 16);
            for (int i = 0; i < 5; ++i) {
                const QString motivo = line.at(214 + 2 * i, 2);
                if (motivo == QLatin1String("  "))
                    continue;
                t.MotivoRejeicaoComando << motivo;
                t.DescricaoMotivoRejeicaoComando
                    << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo.trimmed());
            }
            readFields(t, u, {}, kAmountsU, kSegmentoUDatas);
        }
    } catch (const Error &e) {
        throw Error(QStringLiteral("Não foi possível realizar a leitura do arquivo de retorno \"")
                    + boleto->NomeArqRetorno + QStringLiteral("\" do(a) ") + Nome.toUpper()
                    + kCrLf + e.message());
    }
}
