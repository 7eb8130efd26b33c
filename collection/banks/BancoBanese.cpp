// Banese: nosso número and its digit, the ASBACE key, barcode, printed fields, and the CNAB 400
// remittance and return.
#include "collection/banks/BancoBanese.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "collection/ReturnDetails.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

// The payee's account in the eleven positions of the CNAB 400 records: its digits, refused
// when there are more than eleven.
QString conta11(const TTucaCedente &c, const QString &where)
{
    return zeroPad(digits(c.Conta().trimmed()), 11, QStringLiteral("Conta"), where);
}

// ---- CNAB 400

struct Header400
{
    // A reference to the component's payee, so the struct may not outlive the call that builds the
    // record.
    const TTucaCedente &c;
    // Already formatted as ddmmyy by the caller; the row at 95 copies it as it stands.
    QString hoje;
};
using H = Header400;

// Each row gives a start, counted from 1, and a width. The rows run without a gap: 1 + 11 = 12, 12
// + 15 = 27, and so on to 395 + 6 = 401, one past the record. A changed width therefore moves the
// start of the rows after it.
const Field<H> kHeader400[] = {
    {1, 11, Lit, "01REMESSA01"},
    {12, 15, Lit, "COBRANCA"},
    {27, 11, N, "Conta", [](const H &h) { return conta11(h.c, QStringLiteral("header")); }},
    {38, 9, A},
    {47, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {77, 3, Lit, "047"},
    {80, 8, Lit, "Banese"},
    {88, 7, A},
    {95, 6, A, "Data de gravação", [](const H &h) { return h.hoje; }},
    {101, 294, A},
    {395, 6, Lit, "000001"},
};

// What the rows of one detail read. The four values after the references are worked out by
// GerarRegistroTransacao400 before buildRecord runs; a row only reads them, so one left unset goes
// out with its default.
struct Detalhe400
{
    const TTucaTitulo &t;
    const TTucaCedente &c;
    QString where;
    QString nossoNumero{};
    QString ocorrencia{};
    QString instrucao{};
    int sequencia = 0;

    const TTucaSacado &s() const { return t.Sacado(); }
    const TTucaSacadoAvalista &a() const { return t.Sacado().SacadoAvalista(); }
    // Issuing and reissuing by the bank count alike. The answer drives two fields that have to
    // agree: "00000" at 143 with "21" at 148 when the bank issues, "00501" with "01" otherwise.
    bool bancoEmite() const
    {
        return c.ResponEmissao == TTucaResponEmissao::tbBancoEmite
               || c.ResponEmissao == TTucaResponEmissao::tbBancoReemite;
    }
};
using D = Detalhe400;

QString tipoAvalista(const TTucaSacadoAvalista &a)
{
    // The document, not the name, decides whether there is a guarantor: one with a name but no
    // document is written as "0".
    if (a.CNPJCPF.trimmed().isEmpty())
        return QStringLiteral("0");
    switch (a.Pessoa) {
    case TTucaPessoa::pFisica: return QStringLiteral("1");
    case TTucaPessoa::pJuridica: return QStringLiteral("2");
    case TTucaPessoa::pOutras: break;
    }
    return QStringLiteral("9");
}

// As in the header, the rows cover positions 1 to 400 without a gap. Values that need the layout's
// methods or the size of the remittance come through Detalhe400, because these functions see
// nothing else.
const Field<D> kDetalhe400[] = {
    {1, 1, Lit, "1"},
    {2, 2, A, "Tipo de inscrição do beneficiário",
     [](const D &d) { return LayoutRules::inscricao(d.c.TipoInscricao); }},
    {4, 14, NR, "CNPJ/CPF do beneficiário", [](const D &d) { return digits(d.c.CNPJCPF()); }},
    {18, 11, N, "Conta", [](const D &d) { return conta11(d.c, d.where); }},
    {29, 9, A},
    {38, 25, A, "Seu número", [](const D &d) { return d.t.SeuNumero(); }},
    {63, 10, NR, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {73, 1, A, "Multa",
     [](const D &d) {
         // The flag follows the percentage at 74: above zero gives "1", zero gives "0". Both rows
         // read the same property, so they can't disagree.
         return d.t.PercentualMulta() > 0 ? QStringLiteral("1") : QStringLiteral("0");
     }},
    {74, 9, N, "Percentual de multa",
     [](const D &d) { return LayoutRules::hundredths(d.t.PercentualMulta()); }},
    {83, 6, A},
    {89, 4, Lit, "0000"},
    {93, 1, A, "Tipo de inscrição do avalista", [](const D &d) { return tipoAvalista(d.a()); }},
    {94, 14, N, "CNPJ/CPF do avalista", [](const D &d) { return digits(d.a().CNPJCPF); }},
    {108, 1, N, "Carteira",
     [](const D &d) { return QString::number(toIntOr(d.t.Carteira().trimmed(), 0)); }},
    {109, 2, A, "Ocorrência", [](const D &d) { return d.ocorrencia; }},
    {111, 10, A, "Número do documento", [](const D &d) { return d.t.NumeroDocumento(); }},
    {121, 6, A, "Vencimento", [](const D &d) { return date(d.t.Vencimento(), "ddmmyy"); }},
    {127, 3, Lit, "000"},
    {130, 10, N, "Valor do título", {}, [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
    {140, 3, Lit, "047"},
    {143, 5, A, "Código de emissão",
     [](const D &d) { return d.bancoEmite() ? QStringLiteral("00000") : QStringLiteral("00501"); }},
    {148, 2, A, "Emissão do boleto",
     [](const D &d) { return d.bancoEmite() ? QStringLiteral("21") : QStringLiteral("01"); }},
    {150, 1, A, "Aceite",
     [](const D &d) {
         return d.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
     }},
    {151, 6, A, "Data de emissão", [](const D &d) { return date(d.t.DataDocumento(), "ddmmyy"); }},
    {157, 4, A, "Instruções", [](const D &d) { return d.instrucao; }},
    {161, 1, A, "Código de juros",
     [](const D &d) {
         // "0" announces an amount of interest per the field at 162, "9" says there is none. The
         // amount is written in both cases, as zeros when there is no interest.
         return d.t.ValorMoraJuros > Currency() ? QStringLiteral("0") : QStringLiteral("9");
     }},
    {162, 12, N, "Juros de mora", {}, [](const D &d) { return centsOf(d.t.ValorMoraJuros); }},
    {174, 6, A, "Data do desconto",
     [](const D &d) { return LayoutRules::dataDesconto400(d.t.DataDesconto()); }},
    {180, 13, N, "Valor do desconto", {}, [](const D &d) { return centsOf(d.t.ValorDesconto); }},
    {193, 13, N, "Valor do IOF", {}, [](const D &d) { return centsOf(d.t.ValorIOF); }},
    {206, 13, N, "Valor do abatimento", {},
     [](const D &d) { return centsOf(d.t.ValorAbatimento); }},
    {219, 2, A, "Tipo de inscrição do pagador",
     [](const D &d) { return LayoutRules::inscricao(d.s().Pessoa); }},
    {221, 14, N, "CNPJ/CPF do pagador", [](const D &d) { return digits(d.s().CNPJCPF); }},
    {235, 40, AT, "Nome do pagador", [](const D &d) { return d.s().NomeSacado; }},
    {275, 40, AT, "Endereço do pagador",
     [](const D &d) { return d.s().Logradouro + d.s().Numero; }},
    {315, 12, AT, "Bairro do pagador", [](const D &d) { return d.s().Bairro; }},
    {327, 8, A, "CEP do pagador", [](const D &d) { return digits(d.s().CEP); }},
    {335, 15, AT, "Cidade do pagador", [](const D &d) { return d.s().Cidade; }},
    {350, 2, A, "UF do pagador", [](const D &d) { return d.s().UF; }},
    {352, 40, AT, "Mensagem",
     [](const D &d) { return d.t.Mensagem().isEmpty() ? QString() : d.t.Mensagem().first(); }},
    {392, 3, Lit, "000"},
    {395, 6, N, "Sequencial", {}, [](const D &d) -> int64_t { return d.sequencia; }},
};

// The key's digits, from a text the caller has made of digits only.
QVector<int> algarismos(const QString &text)
{
    // digitValue() gives -1 for a character that is not a digit, and that would enter the weighted
    // sums without an error; hence the demand on the caller.
    QVector<int> out;
    for (QChar ch : text)
        out << ch.digitValue();
    return out;
}

} // namespace

TTucaBancoBanese::TTucaBancoBanese(TTucaBanco *owner) : PlainTrailer400(owner)
{
    // The same number is what checkReturnBank compares with the bank named in a return file, in
    // both the 400 and the 240 layout.
    Numero = 47;
    Digito = 7;
    Nome = QStringLiteral("Banese");
    TamanhoMaximoNossoNum = 9;
    TamanhoAgencia = 2;
    TamanhoConta = 9;
    TamanhoCarteira = 2;
    Codigos = BaneseCodes::tabelas();
    // Only the address is kept: the description is one static object shared by the instances of
    // this class, and none of them owns it.
    Remessa240 = &remessa240();
}

// Works on the number as the title holds it, while nossoNumeroComDigito writes it zero-filled. The
// digit is the same for both, since zeros in front add nothing to a sum weighted from the right.
QString TTucaBancoBanese::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    // Modulo 11, weights 2 up to 13 from the rightmost digit.
    return QString::number(LayoutRules::modulo11(Modulo, titulo.NossoNumero(), 13).digit);
}

QString TTucaBancoBanese::nossoNumeroComDigito(const TTucaTitulo &titulo)
{
    // Zeros in front go first, so a number stored longer than eight positions still fits if its
    // significant digits do: "0000001234" becomes "1234" and then "00001234". Nine significant
    // digits are refused.
    const QString numero = zeroPad(LayoutRules::withoutLeadingZeros(titulo.NossoNumero()), 8,
                                   QStringLiteral("Nosso número"), recordOf(titulo));
    return numero + CalcularDigitoVerificador(titulo);
}

QString TTucaBancoBanese::CalcularCampoASBACE(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    const TTucaCedente &c = cedente();
    // Two digits of agency, eight of account and its digit, the nosso número with its digit:
    // a part that does not fit is refused, since a cut one would name another account.
    const QString conta = zeroPad(LayoutRules::withoutLeadingZeros(digits(c.Conta())), 8,
                                  QStringLiteral("Conta"), where)
                          + zeroPad(digits(c.ContaDigito), 1, QStringLiteral("Dígito da conta"),
                                    where);
    // The parts are 2 + 9 + 9 + 3 = 23 digits. The loops below index by fixed position, so each
    // part must keep its exact width; that is why each one passes through zeroPad.
    QString chave =
        zeroPad(LayoutRules::withoutLeadingZeros(digits(c.Agencia())), 2, QStringLiteral("Agência"),
                where)
        + conta + nossoNumeroComDigito(titulo) + QStringLiteral("047");

    // First digit: modulo 10 with weights 2, 1, 2 ... from the left, 9 taken from a product
    // above 9.
    static const char kPesos1[] = "21212121212121212121212";
    const QVector<int> d = algarismos(chave);
    int soma = 0;
    for (int i = 0; i < 23; ++i) {
        // Taking 9 away equals adding the two digits of the product: 8 x 2 = 16 gives 7, which is
        // 1 + 6.
        int p = d[i] * (kPesos1[i] - '0');
        soma += p > 9 ? p - 9 : p;
    }
    // A sum of 37 gives 3. A sum of 40 gives 0, as 10 minus 0 would need two positions.
    int primeiro = soma % 10 == 0 ? 0 : 10 - soma % 10;

    // Second digit: modulo 11 with weights 7 down to 2 from the left; a remainder of 1 raises
    // the first digit and counts again.
    static const char kPesos2[] = "765432765432765432765432";
    // Ends after at most two passes. The first digit has weight 2 here, so raising it by one moves
    // the remainder from 1 to 3; going from 9 to 0 takes 18 away and leaves a remainder of 5.
    // Neither is 1 again.
    for (;;) {
        // Rebuilt on each pass, because the first digit is the 24th of the digits summed and may
        // just have changed.
        const QVector<int> k = algarismos(chave + QString::number(primeiro));
        int s = 0;
        for (int i = 0; i < 24; ++i)
            s += k[i] * (kPesos2[i] - '0');
        const int r = s % 11;
        // A remainder of 1 would make the second digit 11 - 1 = 10, which has no single position.
        if (r == 1) {
            primeiro = (primeiro + 1) % 10;
            continue;
        }
        // The remainders left are 0 and 2 to 10, giving 0 and 9 down to 1. After a raised first
        // digit the result is 8 (remainder 3), or 6 when the digit wrapped to 0.
        const int segundo = r == 0 ? 0 : 11 - r;
        return chave + QString::number(primeiro) + QString::number(segundo);
    }
}

// Empty until MontarCodigoBarras has run. The 25 digits make six groups of four and a last one of
// a single digit, which mid() returns short.
QString TTucaBancoBanese::ASBACE() const
{
    QString grupos;
    for (int i = 0; i < m_asbace.size(); i += 4) {
        if (!grupos.isEmpty())
            grupos += ' ';
        grupos += m_asbace.mid(i, 4);
    }
    return grupos;
}

QString TTucaBancoBanese::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    // Kept for ASBACE(). There is room for one key only, so ASBACE() must be read before the
    // barcode of the next title is built.
    m_asbace = CalcularCampoASBACE(titulo);
    // Bank 3, currency 1, due factor 4, value 10 and key 25 make 43 digits; the general check
    // digit completes the 44 of the barcode. A value of 123.45 enters as 0000012345.
    return barcodeWithCheckDigit(
        QStringLiteral("0479") + CalcularFatorVencimento(titulo.Vencimento())
        + zeroPad(cents(titulo.ValorDocumento()), 10, QStringLiteral("Valor do título"),
                  recordOf(titulo))
        + m_asbace);
}

QString TTucaBancoBanese::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    // Eight digits and the check digit, printed without a separator between them.
    return nossoNumeroComDigito(titulo).rightJustified(9, '0');
}

QString TTucaBancoBanese::MontarCampoCodigoCedente(const TTucaTitulo &)
{
    const TTucaCedente &c = cedente();
    // Agency "12", account "345" and digit "6" print as 12/000003456: the account is filled to
    // eight and its digit follows directly.
    return c.Agencia() + '/'
           + QString::number(toIntOr(c.Conta().trimmed(), 0)).rightJustified(8, '0')
           + c.ContaDigito;
}

void TTucaBancoBanese::GerarRegistroHeader400(int, QStringList &aRemessa)
{
    // The remittance number is left out of the signature's names because no row of this header
    // carries it. The date comes from the component's clock.
    const H h{cedente(), date(TucaBoleto()->now().date(), "ddmmyy")};
    // Capitals are applied to the finished record, so the table's literals are converted too:
    // "Banese" goes out as BANESE.
    aRemessa << upperAscii(buildRecord<H>(kHeader400, h, 400, QStringLiteral("header")));
}

void TTucaBancoBanese::GerarRegistroTransacao400(const TTucaTitulo &titulo,
                                                 QStringList &aRemessa)
{
    const QString where = recordOf(titulo);
    D d{titulo, cedente(), where};
    d.nossoNumero = nossoNumeroComDigito(titulo);
    d.ocorrencia = codigoOcorrencia400(titulo.OcorrenciaOriginal.Tipo);
    // Counts the lines already in the list, so the header must have been added before: it is
    // 000001 and the first title becomes 2.
    d.sequencia = int(aRemessa.size()) + 1;
    const QDate protesto = titulo.DataProtesto();
    // A protest date after the due date replaces both of the title's own instructions: five days
    // gives "P605". A protest on the due date or before it counts as none, and the instructions
    // are sent instead.
    if (protesto.isValid() && protesto > titulo.Vencimento()) {
        // More days than the two positions hold is refused: 120 days are not 12.
        d.instrucao = QStringLiteral("P6")
                      + zeroPad(QString::number(daysBetween(titulo.Vencimento(), protesto)), 2,
                                QStringLiteral("Dias para protesto"), where);
    } else {
        // Each instruction fills two of the four positions, so "6" and "12" become "0612".
        d.instrucao = zeroPad(titulo.Instrucao1().trimmed(), 2, QStringLiteral("Instrução 1"), where)
                      + zeroPad(titulo.Instrucao2().trimmed(), 2, QStringLiteral("Instrução 2"),
                                where);
    }
    aRemessa << upperAscii(buildRecord<D>(kDetalhe400, d, 400, where));
}

void TTucaBancoBanese::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    LayoutRules::checkReturnBank(*this, header, 77, Numero);
    // The header names the payee but not its document, which is therefore taken from the first
    // detail.
    const ReturnLine primeiro = lineAt(aRetorno, 2);
    const QString nome = header.at(47, 30).trimmed();
    const QString conta = header.at(27, 11).trimmed();
    const bool fisica = primeiro.integerOr(2, 2, 0) == 1;
    // The document field runs from 4 to 17. A CPF is its last eleven positions, 7 to 17, so the
    // three in front are skipped.
    const QString documento = fisica ? primeiro.at(7, 11) : primeiro.at(4, 14);
    boleto->DataArquivo = header.date(95, "ddmmyy");

    // A reference: the assignments below change the component's own payee. They come after the
    // check, because once assigned the payee would always match the file.
    TTucaCedente &c = cedente();
    if (!boleto->LeCedenteRetorno) {
        if (documento != digits(c.CNPJCPF()))
            throw Error(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        // The file writes the account zero-filled to eleven: zeros in front do not make
        // another account.
        if (LayoutRules::withoutLeadingZeros(conta)
            != LayoutRules::withoutLeadingZeros(digits(c.Conta())))
            throw Error(QStringLiteral("Agencia\\Conta do arquivo inválido"));
    }
    // A file that passed the payee check (or any file, when the payee is taken from it) gives
    // the payee what it names of it; its document is read as the kind the file gives.
    c.TipoInscricao = fisica ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica;
    c.Nome = nome;
    c.setCNPJCPF(documento);
    c.setConta(conta);

    // A row with nullptr in place of a member hands its text to the method named after it; the
    // others write straight into the member.
    static const TextField kTexts[] = {
        {38, 25, nullptr, &TTucaTitulo::keepSeuNumero},
        {117, 10, nullptr, &TTucaTitulo::keepNumeroDocumento},
        {83, 2, &TTucaTitulo::CodigoLiquidacao},
    };
    static const AmountField kAmounts[] = {
        {176, 13, &TTucaTitulo::ValorDespesaCobranca, "Despesas de cobrança"},
    };
    // One date in the file serves as occurrence, credit and write-off date, whatever the
    // occurrence was.
    static const DateField kDates[] = {
        {111, "ddmmyy", &TTucaTitulo::DataOcorrencia},
        {111, "ddmmyy", &TTucaTitulo::DataCredito},
        {111, "ddmmyy", &TTucaTitulo::DataBaixa},
    };

    // Line n is read only when a line follows it, which keeps the trailer out: a header, two
    // details and a trailer give n = 2 and 3.
    for (int n = 2; aRetorno.contains(n + 1); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        if (line.text().isEmpty() || line.charAt(1) != '1')
            continue;
        TTucaTitulo &t = novoTitulo(line);
        readFields(t, line, kTexts, creditos400(), {});
        readFields(t, line, {}, kAmounts, kDates);
        // Has to come before the motives, whose texts are looked up by the occurrence type of the
        // title.
        applyReturnOccurrence(t, line, 109);
        t.setVencimento(line.date(147, "ddmmyy"));
        t.setValorDocumento(line.cents(156, 10, "Valor do título"));
        // Only the eight digits of the number are taken, without the check digit after them.
        // "00001234" is stored as "1234", and nossoNumeroComDigito fills it again to the same
        // text.
        t.setNossoNumero(LayoutRules::withoutLeadingZeros(line.at(63, 8)));
        t.setCarteira(line.view(108, 1).trimmed());

        const QString especie = line.at(174, 2).trimmed();
        if (especie.isEmpty()) {
            t.EspecieDoc = QStringLiteral("99");
        } else {
            // A kind and the same kind plus 20 mean the same: 1 and 21 are both DM. Text that is
            // not a number becomes -1 and falls to DV with the unlisted codes, while a blank field
            // was given "99" above.
            switch (toIntOr(especie, -1)) {
            case 1: case 21: t.EspecieDoc = QStringLiteral("DM"); break;
            case 2: case 22: t.EspecieDoc = QStringLiteral("NP"); break;
            case 3: case 23: t.EspecieDoc = QStringLiteral("NS"); break;
            case 4: case 24: t.EspecieDoc = QStringLiteral("CS"); break;
            case 5: case 25: t.EspecieDoc = QStringLiteral("RC"); break;
            case 10: case 30: t.EspecieDoc = QStringLiteral("LC"); break;
            case 11: case 31: t.EspecieDoc = QStringLiteral("DS"); break;
            default: t.EspecieDoc = QStringLiteral("DV"); break;
            }
        }

        // Four motive columns; two blanks are "00", which has no text.
        for (int coluna = 0; coluna < 4; ++coluna) {
            // The columns start at 378, 380, 382 and 384.
            QString motivo = line.at(378 + 2 * coluna, 2);
            if (motivo.trimmed().isEmpty())
                motivo = QStringLiteral("00");
            t.MotivoRejeicaoComando() << motivo;
            // The two lists don't run in step: "00" is kept as a motive but adds no description.
            // Columns 00, 05, 00, 00 add four motives and one text, so an index into one list is
            // not an index into the other.
            if (motivo != QLatin1String("00")) {
                t.DescricaoMotivoRejeicaoComando() << CodMotivoRejeicaoToDescricao(
                    t.OcorrenciaOriginal.Tipo, line.integer(378 + 2 * coluna, 2, "Motivo"));
            }
        }
    }
}
