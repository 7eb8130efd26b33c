// Santander CNAB 240: one batch with segment P for every title and Q, R and S for a
// registration, and the return with segments T and U.
#include "collection/banks/BancoSantander.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240.h"
#include "collection/Cnab240Return.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

using Cnab240::Row;
using R = Cnab240::Record;

QString codigoTransmissao(const R &r)
{
    return r.c.CodigoTransmissao.trimmed();
}

const Row kArquivoHeader[] = {
    {9, 8, A},
    {17, 1, A, "Tipo de inscrição",
     [](const R &r) { return Cnab240::juridicaOuFisica(r.c.TipoInscricao); }},
    {18, 15, N, "CNPJ/CPF do beneficiário", [](const R &r) { return digits(r.c.CNPJCPF()); }},
    {33, 15, AR, "Código de transmissão", codigoTransmissao},
    {48, 25, A},
    {103, 30, Lit, "BANCO SANTANDER"},
    {152, 6, A},
    {164, 3, Lit, "040"},
    {167, 74, A},
};

const Row kLoteHeader[] = {
    {14, 3, Lit, "030"},
    {18, 1, A, "Tipo de inscrição",
     [](const R &r) { return Cnab240::juridicaOuFisica(r.c.TipoInscricao); }},
    {34, 20, A},
    {54, 15, AR, "Código de transmissão", codigoTransmissao},
    {69, 5, A},
    {200, 41, A},
};

// Agency (4) and its digit, the account (9) and its digit twice: the account and the
// collection account.
const Row kSegmentoP[] = {
    {18, 4, A, "Agência", {}, {}, [](const R &r) { return QStringView(r.agencia).left(4); }},
    {22, 1, A, "Dígito da agência", {}, {},
     [](const R &r) { return QStringView(r.agencia).mid(4); }},
    {23, 9, A, "Conta", {}, {}, [](const R &r) { return QStringView(r.conta).left(9); }},
    {32, 1, A, "Dígito da conta", {}, {}, [](const R &r) { return QStringView(r.conta).mid(9); }},
    {33, 9, A, "Conta de cobrança", {}, {},
     [](const R &r) { return QStringView(r.conta).left(9); }},
    {42, 1, A, "Dígito da conta de cobrança", {}, {},
     [](const R &r) { return QStringView(r.conta).mid(9); }},
    {43, 2, A},
    // The nosso número and its digit as one number (Record::numeros[0]).
    {45, 13, N, "Nosso número", {}, [](const R &r) { return r.numeros[0]; }},
    {58, 1, A, "Tipo de cobrança", {}, {}, [](const R &r) -> QStringView { return r.carteira; }},
    {59, 1, A, "Forma de cadastramento",
     [](const R &r) {
         return r.c.TipoCarteira == TTucaTipoCarteira::tctRegistrada ? QStringLiteral("1")
                                                                     : QStringLiteral("2");
     }},
    {60, 1, A, "Tipo de documento",
     [](const R &r) { return r.c.TipoDocumento == 2 ? QStringLiteral("2") : QStringLiteral("1"); }},
    {61, 2, A},
    // The digits of the date of interest, zeros without interest (Record::numeros[1]).
    {119, 8, N, "Data de juros", {}, [](const R &r) { return r.numeros[1]; }},
    {127, 15, N, "Juros de mora", {}, {}, [](const R &r) -> QStringView { return r.valorJuros; }},
    {151, 15, N, "Valor do desconto", {}, [](const R &r) { return centsOf(r.t().ValorDesconto); }},
    {225, 1, Lit, "0"},
    {226, 2, N, "Dias para baixa", {}, {}, [](const R &r) -> QStringView { return r.diasBaixa; }},
    {228, 2, Lit, "00"},
    {230, 11, A},
};

const Row kSegmentoQ[] = {
    {34, 40, AT, "Nome do pagador", {}, {},
     [](const R &r) { return QStringView(r.p().NomeSacado).trimmed(); }},
    {114, 15, AT, "Bairro do pagador", {}, {},
     [](const R &r) { return QStringView(r.p().Bairro).trimmed(); }},
    // The CEP's eight digits (Record::numeros[2]) in its five and three.
    {129, 5, N, "CEP do pagador", {}, [](const R &r) { return r.numeros[2] / 1000; }},
    {134, 3, N, "Sufixo do CEP do pagador", {}, [](const R &r) { return r.numeros[2] % 1000; }},
    {137, 15, AT, "Cidade do pagador", {}, {},
     [](const R &r) { return QStringView(r.p().Cidade).trimmed(); }},
    {210, 12, Lit, "000000000000"},
    {222, 19, A},
};

// The fine and the first two message lines.
const Row kSegmentoR[] = {
    {42, 24, A},
    {180, 61, A},
};

// Message lines 3 to 7, printed on the boleto.
const Row kSegmentoS[] = {
    {18, 1, Lit, "2"},
};

const Row kLoteTrailer[] = {
    {24, 217, A},
};

const Row kArquivoTrailer[] = {
    {30, 211, A},
};

bool registro(const R &r)
{
    const QString &m = r.movimento;
    return m.size() == 2 && m.at(0) == u'0' && m.at(1) == u'1';
}

QString especie240(const QString &especieDoc)
{
    struct Row
    {
        QLatin1StringView especie;
        QString codigo;
    };
    // The codes are texts made once, shared by every title.
    static const Row kRows[] = {{QLatin1StringView("DM"), QStringLiteral("02")},
                                {QLatin1StringView("DS"), QStringLiteral("04")},
                                {QLatin1StringView("NP"), QStringLiteral("12")},
                                {QLatin1StringView("NR"), QStringLiteral("13")},
                                {QLatin1StringView("RC"), QStringLiteral("17")},
                                {QLatin1StringView("AP"), QStringLiteral("20")},
                                {QLatin1StringView("CH"), QStringLiteral("97")},
                                {QLatin1StringView("ND"), QStringLiteral("98")}};
    const QStringView e = QStringView(especieDoc).trimmed();
    for (const Row &r : kRows) {
        if (e == r.especie || especieDoc == r.codigo)
            return r.codigo;
    }
    throw Error(QStringLiteral("Espécie de documento informada incorretamente!"));
}

QString tipoCobranca(TTucaCaracTitulo carac, const TTucaTitulo &titulo)
{
    switch (carac) {
    case TTucaCaracTitulo::tcSimples: return QStringLiteral("1");
    case TTucaCaracTitulo::tcVinculada: return QStringLiteral("5");
    case TTucaCaracTitulo::tcCaucionada: return QStringLiteral("3");
    case TTucaCaracTitulo::tcDescontada: return QStringLiteral("4");
    case TTucaCaracTitulo::tcVendor: break;
    }
    throw Error(QStringLiteral("A cobrança Vendor não é aceita pelo Santander no CNAB 240 (%1).")
                    .arg(recordOf(titulo)));
}

QString codigoDesconto(TTucaTipoDesconto tipo, const TTucaTitulo &titulo)
{
    switch (tipo) {
    case TTucaTipoDesconto::tdNaoConcederDesconto: return QStringLiteral("0");
    case TTucaTipoDesconto::tdValorFixoAteDataInformada: return QStringLiteral("1");
    case TTucaTipoDesconto::tdPercentualAteDataInformada: return QStringLiteral("2");
    default: break;
    }
    throw Error(QStringLiteral("O Santander aceita no CNAB 240 só desconto em valor fixo ou em "
                               "percentual até a data informada (%1).")
                    .arg(recordOf(titulo)));
}

} // namespace

const Cnab240::Remittance &TTucaBancoSantander::remessa240()
{
    // Segment P goes for every title; Q, R and S for a registration.
    static const Cnab240::Remittance r{
        .arquivoHeader = {Cnab240::kArquivoHeader, kArquivoHeader},
        .loteHeader = {Cnab240::kLoteHeader, kLoteHeader},
        .segmentos = {{{Cnab240::kSegmentoP, kSegmentoP}},
                      {{Cnab240::kSegmentoQ, kSegmentoQ}, registro},
                      {{Cnab240::kSegmentoR, Cnab240::kMensagensNoSegmentoR, kSegmentoR}, registro},
                      {{Cnab240::kSegmentoS, kSegmentoS}, registro}},
        .loteTrailer = {Cnab240::kLoteTrailer, kLoteTrailer},
        .arquivoTrailer = {Cnab240::kArquivoTrailer, kArquivoTrailer},
        .capitals = Cnab240::Capitals::Headers,
    };
    return r;
}

void TTucaBancoSantander::prepareTitle240(Cnab240::Record &r)
{
    const TTucaTitulo &titulo = r.t();
    const TTucaCedente &c = cedente();
    r.movimento = codigoMovimento240(titulo.OcorrenciaOriginal.Tipo);
    ContaSegmento240 &m = m_contaSegmento240;
    if (m.agenciaCampo.isNull() || m.agencia != c.Agencia() || m.agenciaDigito != c.AgenciaDigito
        || m.conta != c.Conta() || m.contaDigito != c.ContaDigito) {
        // Worked out in full before it is kept, so a refused value is refused for every title.
        const QString where = recordOf(titulo);
        const QString agenciaCampo = zeroPad(digits(c.Agencia()) + digits(c.AgenciaDigito), 5,
                                             QStringLiteral("Agência e dígito"), where);
        // Nine digits of account: leading zeros of a longer stored number are dropped, but a
        // number that needs more than nine digits is refused rather than sent cut.
        const QString conta = decimalText(digits(c.Conta()).toLongLong());
        const QString contaCampo =
            zeroPad(conta, 9, QStringLiteral("Conta"), where)
            + zeroPad(digits(c.ContaDigito), 1, QStringLiteral("Dígito da conta"), where);
        m = {c.Agencia(), c.AgenciaDigito, c.Conta(), c.ContaDigito, agenciaCampo, contaCampo};
    }
    r.agencia = m.agenciaCampo;
    r.conta = m.contaCampo;
    // The nosso número followed by its digit, read as one number: at once when both are
    // digits alone, as the text of the two would read otherwise.
    const QString &nosso = titulo.NossoNumero();
    const QString digito = CalcularDigitoVerificador(titulo);
    bool plain = !nosso.isEmpty() && nosso.size() <= 17 && digito.size() == 1
                 && digito.at(0).isDigit() && digito.at(0).unicode() < 0x80;
    int64_t numero = 0;
    for (qsizetype i = 0; plain && i < nosso.size(); ++i) {
        const unsigned d = unsigned(nosso.at(i).unicode()) - u'0';
        plain = d <= 9;
        numero = numero * 10 + d;
    }
    r.numeros[0] = plain ? numero * 10 + (digito.at(0).unicode() - u'0')
                         : (nosso + digito).toLongLong();
    r.carteira = tipoCobranca(c.CaracTitulo, titulo);
    r.especie = especie240(titulo.EspecieDoc);

    if (titulo.ValorMoraJuros > Currency()) {
        r.codigoJuros = titulo.CodigoMora().isEmpty() ? QStringLiteral("1") : titulo.CodigoMora();
        r.numeros[1] = ddmmyyyy(titulo.DataMoraJuros());
    } else {
        r.codigoJuros = QStringLiteral("3");
    }
    // Amounts of a single digit of cents (none, most of all) share their text.
    r.valorJuros = r.codigoJuros == QLatin1String("2") ? FormatarMoraJurosRemessa(15, titulo)
                                                        : digitText(centsOf(titulo.ValorMoraJuros));
    r.codigoDesconto = codigoDesconto(titulo.TipoDesconto, titulo);

    // Protest and write-off codes are worked out for this file only; the title keeps the
    // instructions the caller wrote.
    const QString instrucao1 = titulo.Instrucao1().trimmed();
    const QString instrucao2 = titulo.Instrucao2().trimmed();
    if (titulo.DataProtesto().isValid() && titulo.DiasDeProtesto() > 0) {
        static const QStringList kProtestos{"0", "1", "2", "3", "9"};
        if (kProtestos.contains(instrucao1))
            r.codigoProtesto = instrucao1;
        else if (titulo.TipoDiasProtesto() == TTucaTipoDiasIntrucao::diUteis)
            r.codigoProtesto = QStringLiteral("2");
        else
            r.codigoProtesto = QStringLiteral("1");
        r.diasProtesto = decimalText(titulo.DiasDeProtesto());
    } else {
        r.codigoProtesto = QStringLiteral("0");
        r.diasProtesto = QStringLiteral("00");
    }
    // The field holds one digit: an instruction kept with two ("02", as the account screens
    // store it) is the same code, and "00" is none.
    QString baixa = instrucao2;
    while (baixa.size() > 1 && baixa.startsWith(QLatin1Char('0')))
        baixa.remove(0, 1);
    if (baixa == QLatin1String("0"))
        baixa.clear();
    r.codigoBaixa = baixa.isEmpty() ? QStringLiteral("2") : baixa;
    if (r.codigoBaixa != QLatin1String("1") && r.codigoBaixa != QLatin1String("2")
        && r.codigoBaixa != QLatin1String("3")) {
        throw Error(QStringLiteral("Código de Baixa/Devolução informado incorretamente!"));
    }
    r.diasBaixa = titulo.DataBaixa.isValid()
                      ? decimalText(daysBetween(titulo.DataBaixa, titulo.Vencimento()))
                      : QStringLiteral("00");
    // The CEP's digits as one number, without a text; one of more than eight digits is
    // refused, naming the title.
    int64_t cep = 0;
    int cepDigits = 0;
    for (const QChar ch : titulo.Sacado().CEP) {
        const unsigned d = unsigned(ch.unicode()) - u'0';
        if (d <= 9) {
            cep = cep * 10 + d;
            ++cepDigits;
        }
    }
    if (cepDigits > 8) {
        zeroPad(digits(titulo.Sacado().CEP), 8, QStringLiteral("CEP do pagador"),
                recordOf(titulo));
    }
    r.numeros[2] = cep;
    if (titulo.Mensagem().size() > 2)
        r.mensagens = titulo.Mensagem().mid(2);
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
    // A file that passed the payee check (or any file, when the payee is taken from it) gives
    // the payee what it names of it.
    TTucaCedente &c = cedente();
    c.TipoInscricao = cpf ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica;
    c.Nome = nome;
    c.CodigoCedente = codigoCedente;
    c.setCNPJCPF(documento);
    c.setAgencia(agencia);
    c.AgenciaDigito = digitoAgencia;
    c.setConta(conta);
    c.ContaDigito = digitoConta;
    boleto->DataArquivo = header.date(144, "ddmmyyyy");
    boleto->NumeroArquivo = header.integerOr(158, 6, 0);

    // A CNAB 240 return carries the nosso número with its digit.
    const NossoNumSizeDuring size(*this, 13);

    static const TextField kTextsT[] = {
        {55, 15, nullptr, &TTucaTitulo::keepNumeroDocumento},
        {101, 25, nullptr, &TTucaTitulo::keepSeuNumero},
    };
    static const AmountField kAmountsT[] = {
        {194, 15, &TTucaTitulo::ValorDespesaCobranca, "Despesas de cobrança"},
    };

    TTucaTitulo *titulo = nullptr; // the title of the last T segment, until its U segment
    for (int n = 2; aRetorno.contains(n + 1); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        const QChar segmento = line.charAt(14);
        if (segmento == 'T') {
            TTucaTitulo &t = novoTitulo(line);
            titulo = &t;
            readFields(t, line, kTextsT, kAmountsT, {});
            t.keepNossoNumero(line.field(41, 13));
            t.setCarteira(line.field(54, 1));
            t.setVencimento(line.date(70, "ddmmyyyy"));
            t.setValorDocumento(line.cents(78, 15, "Valor do título"));
            const bool cpfPagador = line.charAt(128) == QLatin1Char('1');
            t.keepSacado(cpfPagador ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica,
                         trimmedField(cpfPagador ? line.field(133, 11) : line.field(129, 15)),
                         trimmedField(line.field(144, 40)));

            const int code = line.integer(16, 2, "Código de ocorrência");
            bool comMotivos = false;
            t.OcorrenciaOriginal.Tipo = ocorrenciaRetorno240(code, &comMotivos);
            t.OcorrenciaOriginal.keepCodeRead(line.field(16, 2));
            if (!comMotivos)
                continue;
            for (int i = 0; i < 5; ++i) {
                const int m = line.integerOr(209 + 2 * i, 2, 0);
                if (m <= 0)
                    continue;
                t.keepMotivo(code2(line.field(209 + 2 * i, 2)),
                             motiveDescription(t.OcorrenciaOriginal.Tipo, m));
            }
        } else if (segmento == 'U' && titulo) {
            // The face value stays the title's own; what was paid goes to ValorPago.
            readSegmentU(*titulo, line);
            titulo = nullptr;
        }
    }
}
