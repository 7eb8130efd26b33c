/*
 * Writes and reads Banco Safra's 400-column files and builds the fields printed on its slips. The
 * record layouts are tables: each Gerar method gathers the values of one record in a small struct,
 * and buildRecord lays them out by the matching table. The header has to be written first, because
 * it stores the remittance number and clears the count and total that the details raise and the
 * trailer reports. Record numbers come from the size of the list, so one list must take the whole
 * file in order. Reading a return checks the bank and the payee before any title is created.
 */
#include "collection/banks/BancoSafra.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

// The codes have gaps (RC is 05, DS is 09), so a new kind needs its own number here and cannot
// take it from its place in the list.
const LayoutRules::Especie kEspecies[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "09"},
};

struct Header
{
    // Held by reference, so the record must be built while the payee is still alive.
    const TTucaCedente &c;
    QString hoje{};
    int numeroRemessa = 0;
};

// Each row starts with a 1-based column and a width, and each start is the previous start plus its
// width: 12 + 15 = 27. The last row ends at column 400, so widening one field means taking the
// same number of columns from another.
const Field<Header> kHeader[] = {
    {1, 11, Lit, "01REMESSA01"},
    {12, 15, Lit, "COBRANCA"},
    {27, 14, N, "Código da empresa", [](const Header &h) { return h.c.CodigoCedente; }},
    {41, 6, A},
    {47, 30, AT, "Nome do cedente", [](const Header &h) { return h.c.Nome; }},
    {77, 3, Lit, "422"},
    {80, 15, Lit, "BANCO SAFRA"},
    {95, 6, A, "Data de gravação", [](const Header &h) { return h.hoje; }},
    {101, 291, A},
    {392, 3, N, "Número da remessa",
     [](const Header &h) { return QString::number(h.numeroRemessa); }},
    {395, 6, Lit, "000001"},
};

// Values of a title worked out once for its detail record.
struct Detalhe
{
    // The title and the payee stay the first two members because the detail is started as {titulo,
    // cedente()}, in this order.
    const TTucaTitulo &t;
    const TTucaCedente &c;
    // Nine digits for columns 63 to 71: eight of the number and the check digit.
    QString nossoNumero{};
    // Zero stands for no third instruction. A positive value also changes what the second
    // instruction field receives.
    int instrucao3 = 0;
    QString ocorrencia{};
    QString especie{};
    // Thirteen digits with two readings: an amount in cents, or a fine as date, percentage and
    // three zeros.
    QString abatimentoOuMulta{};
    int numeroRemessa = 0;
    int sequencia = 0;

    const TTucaSacado &s() const { return t.Sacado(); }
};
using D = Detalhe;

// Rows with a text getter send a string; rows with {} in its place send an integer from the getter
// that follows. The rows cover columns 1 to 400 without a gap, so positions must be moved
// together.
const Field<D> kDetalhe[] = {
    {1, 1, Lit, "1"},
    {2, 2, A, "Tipo de inscrição do cedente",
     [](const D &d) {
         // A payee of any kind other than pFisica is written as 02.
         return d.c.TipoInscricao == TTucaPessoa::pFisica ? QStringLiteral("01")
                                                          : QStringLiteral("02");
     }},
    {4, 14, N, "CNPJ/CPF do cedente", [](const D &d) { return digits(d.c.CNPJCPF()); }},
    {18, 4, N, "Agência", [](const D &d) { return d.c.Agencia(); }},
    {22, 1, N, "Dígito da agência", [](const D &d) { return d.c.AgenciaDigito; }},
    {23, 8, N, "Conta", [](const D &d) { return d.c.Conta(); }},
    {31, 1, N, "Dígito da conta", [](const D &d) { return d.c.ContaDigito; }},
    {32, 31, A},
    {63, 9, N, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {72, 30, A},
    {102, 1, Lit, "0"},
    {103, 2, Lit, "00"},
    {105, 1, A},
    {106, 2, N, "Instrução 3", [](const D &d) { return QString::number(d.instrucao3); }},
    {108, 1, A, "Carteira", [](const D &d) { return d.t.Carteira(); }},
    {109, 2, A, "Ocorrência", [](const D &d) { return d.ocorrencia; }},
    {111, 10, A, "Seu número", [](const D &d) { return d.t.SeuNumero(); }},
    {121, 6, A, "Vencimento", [](const D &d) { return date(d.t.Vencimento(), "ddmmyy"); }},
    {127, 13, N, "Valor do título", {}, [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
    {140, 3, Lit, "422"},
    {143, 5, Lit, "00000"},
    {148, 2, A, "Espécie do título", [](const D &d) { return d.especie; }},
    {150, 1, A, "Aceite",
     [](const D &d) {
         // Only atSim gives A; every other value of Aceite is written as N.
         return d.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
     }},
    {151, 6, A, "Data de emissão", [](const D &d) { return date(d.t.DataDocumento(), "ddmmyy"); }},
    {157, 2, N, "Instrução 1", [](const D &d) { return d.t.Instrucao1().trimmed(); }},
    {159, 2, N, "Instrução 2",
     [](const D &d) { return d.instrucao3 > 0 ? QStringLiteral("10") : d.t.Instrucao2().trimmed(); }},
    {161, 13, N, "Juros de mora", {}, [](const D &d) { return centsOf(d.t.ValorMoraJuros); }},
    {174, 6, A, "Data limite do desconto",
     [](const D &d) { return date(d.t.DataDesconto(), "ddmmyy"); }},
    {180, 13, N, "Valor do desconto", {}, [](const D &d) { return centsOf(d.t.ValorDesconto); }},
    {193, 13, N, "Valor do IOF", {}, [](const D &d) { return centsOf(d.t.ValorIOF); }},
    {206, 13, N, "Abatimento ou multa", [](const D &d) { return d.abatimentoOuMulta; }},
    {219, 2, A, "Tipo de inscrição do sacado",
     [](const D &d) { return LayoutRules::inscricao(d.s().Pessoa, "03"); }},
    {221, 14, N, "CNPJ/CPF do sacado", [](const D &d) { return digits(d.s().CNPJCPF); }},
    {235, 40, AT, "Nome do sacado", [](const D &d) { return d.s().NomeSacado; }},
    {275, 40, AT, "Endereço do sacado",
     [](const D &d) { return d.s().Logradouro + ' ' + d.s().Numero; }},
    {315, 10, AT, "Bairro do sacado", [](const D &d) { return d.s().Bairro; }},
    {325, 2, A},
    {327, 8, A, "CEP do sacado", [](const D &d) { return digits(d.s().CEP); }},
    {335, 15, AT, "Cidade do sacado", [](const D &d) { return d.s().Cidade; }},
    {350, 2, A, "UF do sacado", [](const D &d) { return d.s().UF; }},
    {352, 30, AT, "Sacador/avalista", [](const D &d) { return d.s().Avalista(); }},
    {382, 7, A},
    {389, 3, Lit, "422"},
    {392, 3, N, "Número da remessa", [](const D &d) { return QString::number(d.numeroRemessa); }},
    {395, 6, N, "Sequencial", {}, [](const D &d) -> int64_t { return d.sequencia; }},
};

struct Trailer
{
    int quantidade = 0;
    // Sum of the face values of the titles, turned into cents only when the record is laid out.
    Currency total;
    int numeroRemessa = 0;
    int sequencia = 0;
};

// The blank stretch of 367 columns puts the count at 369 (2 + 367); the total takes columns 377 to
// 391.
const Field<Trailer> kTrailer[] = {
    {1, 1, Lit, "9"},
    {2, 367, A},
    {369, 8, N, "Quantidade de títulos",
     [](const Trailer &t) { return QString::number(t.quantidade); }},
    {377, 15, N, "Valor total dos títulos", {}, [](const Trailer &t) { return centsOf(t.total); }},
    {392, 3, N, "Número da remessa",
     [](const Trailer &t) { return QString::number(t.numeroRemessa); }},
    {395, 6, N, "Sequencial", {}, [](const Trailer &t) -> int64_t { return t.sequencia; }},
};

} // namespace

// Works from its arguments alone and touches no state of a bank object, so each caller passes its
// own counters. A change here or in kTrailer alters the files of both callers.
QString SafraRecords::trailer(int quantidade, Currency total, int numeroRemessa, int sequencia)
{
    // The values are matched to the members by position. The remittance number and the sequence
    // are both int, so swapping those members would compile and exchange the two numbers in the
    // file.
    const Trailer t{quantidade, total, numeroRemessa, sequencia};
    return buildRecord<Trailer>(kTrailer, t, 400, QStringLiteral("registro trailer"));
}

TTucaBancoSafra::TTucaBancoSafra(TTucaBanco *owner) : TTucaBancoClass(owner)
{
    Numero = 422;
    Digito = 7;
    Nome = QStringLiteral("Banco Safra");
    TamanhoMaximoNossoNum = 9;
    // This size and the account's are also the widths that LerRetorno400 reads: 4 columns from 18
    // and 8 columns from 23. Changing them changes how a return is cut.
    TamanhoAgencia = 4;
    TamanhoConta = 8;
    TamanhoCarteira = 1;
    // Every detail of a return names the agency (18-22) and account (23-31).
    ContaNoDetalhe400 = {18, 31};
    Codigos = SafraCodes::tabelas();
}

// Looks at the digits to the left of the last eight and throws when they hold anything but zeros,
// so a number is never shortened silently. For "012345678" the left part is "0" and the result is
// "12345678".
QString TTucaBancoSafra::nossoNumeroBanco(const TTucaTitulo &titulo) const
{
    const QString nn = titulo.NossoNumero();
    if (nn.size() > 8 && digits(nn.left(nn.size() - 8)).toLongLong() != 0) {
        throw Error(QStringLiteral("O nosso número %1 do %2 não cabe no Banco Safra, que aceita "
                                   "8 dígitos mais o dígito verificador.")
                        .arg(nn, recordOf(titulo)));
    }
    // A shorter number is filled with zeros on the left: "123" becomes "00000123".
    return nn.right(8).rightJustified(8, '0');
}

QString TTucaBancoSafra::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    // Takes the title's whole number, not the eight digits of the bank's fields. The two agree
    // because the only digits dropped there are zeros, which add nothing to a weighted sum.
    const LayoutRules::CheckDigit r = LayoutRules::modulo11(Modulo, titulo.NossoNumero());
    // A remainder of 0 has a fixed digit of 1 here instead of the one worked out by modulo11.
    if (r.remainder == 0)
        return QStringLiteral("1");
    return QString::number(r.digit);
}

QString TTucaBancoSafra::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const TTucaCedente &c = cedente();
    const QString where = recordOf(titulo);
    // The bank's free part of the barcode adds up to 25 digits: 1 + 4 + 1 + 8 + 1 + 8 + 1 + 1.
    // Each padded piece carries its own label and the title's description for the error message.
    const QString campoLivre =
        QStringLiteral("7") + zeroPad(c.Agencia(), 4, QStringLiteral("Agência"), where)
        + zeroPad(c.AgenciaDigito, 1, QStringLiteral("Dígito da agência"), where)
        + zeroPad(c.Conta(), 8, QStringLiteral("Conta"), where)
        + zeroPad(c.ContaDigito, 1, QStringLiteral("Dígito da conta"), where)
        + nossoNumeroBanco(titulo) + CalcularDigitoVerificador(titulo) + QStringLiteral("2");
    return barcodeWithCheckDigit(
        QString::number(Numero) + QStringLiteral("9") + CalcularFatorVencimento(titulo.Vencimento())
        + zeroPad(cents(titulo.ValorDocumento()), 10, QStringLiteral("Valor do título"), where)
        + campoLivre);
}

QString TTucaBancoSafra::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    return nossoNumeroBanco(titulo) + '-' + CalcularDigitoVerificador(titulo);
}

// Pads for print only: agency 123-4 and account 56789-0 give "01234/000567890". A value longer
// than its width is kept whole, since rightJustified does not cut by default.
QString TTucaBancoSafra::MontarCampoCodigoCedente(const TTucaTitulo &)
{
    const TTucaCedente &c = cedente();
    return c.Agencia().rightJustified(4, '0') + c.AgenciaDigito.rightJustified(1, '0') + '/'
           + c.Conta().rightJustified(8, '0') + c.ContaDigito.rightJustified(1, '0');
}

void TTucaBancoSafra::GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa)
{
    NumeroRemessa = numeroRemessa;
    // Without this reset a second file written by the same object would carry the count and total
    // of the first into its trailer.
    m_quantidade = 0;
    m_total = Currency();
    const Header h{cedente(), date(TucaBoleto()->now().date(), "ddmmyy"), numeroRemessa};
    aRemessa << upperAscii(buildRecord<Header>(kHeader, h, 400, QStringLiteral("registro header")));
}

void TTucaBancoSafra::GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa)
{
    const QString where = recordOf(titulo);
    D d{titulo, cedente()};
    // A number of nine zeros goes out unchanged. Through the usual path its remainder of 0 would
    // give digit 1, and the field would read "000000001".
    d.nossoNumero = titulo.NossoNumero() == QLatin1String("000000000")
                        ? QStringLiteral("000000000")
                        : nossoNumeroBanco(titulo) + CalcularDigitoVerificador(titulo);
    // Empty text becomes 0 without being parsed; anything else has to be a number. With "5",
    // columns 106-107 receive 5 and the second instruction field receives "10" instead of the
    // title's own second instruction.
    const QString instrucao3 = titulo.Instrucao3().trimmed();
    d.instrucao3 = instrucao3.isEmpty()
                       ? 0
                       : int(LayoutRules::requireNumber(instrucao3, QStringLiteral("A instrução 3"),
                                                        where));
    d.ocorrencia = ocorrenciaRemessa(titulo);
    d.especie = LayoutRules::especieCode(kEspecies, titulo.EspecieDoc);

    // A registration whose instructions ask for a fine (16) sends the fine where the rebate
    // would go.
    const bool multa = d.ocorrencia == QLatin1String("01") && titulo.PercentualMulta() > 0
                       && (titulo.Instrucao1().left(2) == QLatin1String("16")
                           || titulo.Instrucao2().left(2) == QLatin1String("16"));
    // Both forms fit the 13 columns from 206: 6 for the date, 4 for the percentage, 3 zeros. A
    // fine of 2% dated 15/03/24 gives "1503240200000", while a rebate of 12.34 is sent as 1234
    // cents.
    d.abatimentoOuMulta =
        multa ? date(titulo.DataMulta(), "ddmmyy")
                    + zeroPad(LayoutRules::hundredths(titulo.PercentualMulta()), 4,
                              QStringLiteral("Percentual de multa"), where)
                    + QStringLiteral("000")
              : cents(titulo.ValorAbatimento);
    d.numeroRemessa = NumeroRemessa;
    // The header is already in the list, so the first detail gets 2, the second 3 and so on.
    d.sequencia = int(aRemessa.size()) + 1;
    aRemessa << buildRecord<D>(kDetalhe, d, 400, where);
    // Count and total change only after the record has been built, so a title refused with an
    // error does not reach the trailer.
    m_total += titulo.ValorDocumento();
    ++m_quantidade;
}

// Has to follow the last detail: after a header and three titles the list holds four records and
// the trailer is number 5.
void TTucaBancoSafra::GerarRegistroTrailler400(QStringList &aRemessa)
{
    aRemessa << SafraRecords::trailer(m_quantidade, m_total, NumeroRemessa,
                                      int(aRemessa.size()) + 1);
}

// Takes the company code, name and file data from the header, and the agency and account from the
// first line after it. All checks that concern the whole file come before the loop, so a file of
// another bank or payee adds no titles.
void TTucaBancoSafra::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    LayoutRules::checkReturnBank(*this, header, 77, Numero);

    const QString codigoEmpresa = header.at(27, 14).trimmed();
    const QString nomeCedente = header.at(47, 30).trimmed();
    const ReturnLine first = lineAt(aRetorno, 2);
    const QString agencia = first.at(18, TamanhoAgencia).trimmed();
    const QString digitoAgencia = first.at(22, 1).trimmed();
    const QString conta = first.at(23, TamanhoConta).trimmed();
    const QString digitoConta = first.at(31, 1);
    boleto->DataArquivo = header.date(95, "ddmmyy");
    boleto->NumeroArquivo = header.integerOr(392, 3, 0);

    ValidarDadosRetorno(agencia, conta);
    TTucaCedente &c = cedente();
    // Without LeCedenteRetorno the file must belong to the payee already set up; with it, the
    // payee is overwritten with the file's data.
    if (!boleto->LeCedenteRetorno) {
        // The stored code is filled to the 14 columns of the field before comparing: "123456789"
        // is compared as "00000123456789".
        if (c.CodigoCedente.rightJustified(14, '0') != codigoEmpresa)
            throw Error(QStringLiteral("Código da Empresa do arquivo inválido"));
    } else {
        c.TipoInscricao =
            first.integerOr(2, 2, 0) == 1 ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica;
        try {
            c.setCNPJCPF(first.at(4, 14));
        } catch (const Error &) {
            // The file's document is informative here: a wrong one does not stop the reading.
        }
        c.CodigoCedente = codigoEmpresa;
        c.Nome = nomeCedente;
        c.setAgencia(agencia);
        c.AgenciaDigito = digitoAgencia;
        c.setConta(conta);
        c.ContaDigito = digitoConta;
    }

    // The first row goes through a method of the title, the second straight into a member, which
    // is why one of them has nullptr in the member's place.
    static const TextField kTexts[] = {
        {117, 10, nullptr, &TTucaTitulo::keepSeuNumero},
        {174, 2, &TTucaTitulo::EspecieDoc},
    };
    static const DateField kDates[] = {
        {111, "ddmmyy", &TTucaTitulo::DataOcorrencia},
    };

    // The loop needs a line after the current one, so the last line is never read as a title. In a
    // file of five lines n takes 2, 3 and 4.
    for (int n = 2; aRetorno.contains(n + 1); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        if (!line.text().startsWith('1'))
            continue;
        TTucaTitulo &t = novoTitulo(line);
        // Stops at column 70, so the title receives eight digits and not the one in column 71.
        t.keepNossoNumero(line.field(63, 8));
        applyReturnOccurrence(t, line, 109);
        t.setCarteira(line.view(108, 1));
        readFields(t, line, kTexts, despesasECreditos400(), kDates);
        // Columns 105 to 107 are read as a rejection motive only for occurrence 3.
        if (line.integer(109, 2, "Código de ocorrência") == 3) {
            const int motivo = LayoutRules::codeOrZero(line, 105, 3, "Motivo da rejeição");
            // The raw code and its description are added as a pair, so the same index in the two
            // lists speaks of the same motive.
            t.MotivoRejeicaoComando() << line.at(105, 3);
            t.DescricaoMotivoRejeicaoComando() << CodMotivoRejeicaoToDescricao(
                TTucaTipoOcorrencia::toRetornoRegistroRecusado, motivo);
        }
        // The first two columns of the date are its day. A day of "00" means no date, and the
        // title's due date is then left as it was.
        if (line.view(147, 2) != QLatin1String("00"))
            t.setVencimento(line.date(147, "ddmmyy"));
        t.setValorDocumento(line.cents(153, 13, "Valor do título"));
        // The same test on the day keeps an empty credit date from being parsed.
        if (line.view(296, 2) != QLatin1String("00"))
            t.DataCredito = line.date(296, "ddmmyy");
    }
}
