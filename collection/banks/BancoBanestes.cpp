/*
 * Computes the check digits, ASBACE key and barcode of Banestes titles, writes their CNAB 400
 * remittance records and reads the return file. Each remittance record is described by a table of
 * fields over a small struct: the GerarRegistro methods fill the struct and buildRecord turns
 * table and struct into a line of 400 positions. Sequence numbers come from the size of the output
 * list, so the header has to be appended before the titles. The account form made by contaArquivo
 * serves both directions, written in the remittance and compared with the return header.
 * MontarCodigoBarras leaves its key in fASBACE, where ASBACE() reads it.
 */
#include "collection/banks/BancoBanestes.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

// Kept as text because the key and the barcode need the leading zero, which the integer Numero
// (21) doesn't hold.
const QString kBanco = QStringLiteral("021");

// The last character is always kept, so "00120" gives "120", "000" gives "0" and an empty string
// stays empty.
QString withoutLeadingZeros(const QString &number)
{
    int i = 0;
    while (i < number.size() - 1 && number.at(i) == '0')
        ++i;
    return number.mid(i);
}

// Holds the payee by reference, so it must not outlive the call that builds the record.
struct Header400
{
    const TTucaCedente &c;
    QString conta;
    QString hoje;
};

// A row gives the first position, the width, the kind, a literal or a label, and then a text
// getter or, after {}, an integer one. The rows cover positions 1 to 400 with no gap or overlap,
// so a change of one width has to be made up in its neighbours.
const Field<Header400> kHeader400[] = {
    {1, 11, Lit, "01REMESSA01"},
    {12, 15, Lit, "COBRANCA"},
    {27, 11, N, "Conta com dígito", [](const Header400 &h) { return h.conta; }},
    {38, 9, A},
    {47, 30, AT, "Nome do beneficiário", [](const Header400 &h) { return h.c.Nome; }},
    {77, 3, Lit, "021"},
    {80, 8, Lit, "BANESTES"},
    {88, 7, A},
    {95, 6, A, "Data de gravação", [](const Header400 &h) { return h.hoje; }},
    {101, 294, A},
    {395, 6, Lit, "000001"},
};

// Values of a title prepared once for its detail record.
struct Detalhe400
{
    const TTucaTitulo &t;
    const TTucaCedente &c;
    QString conta{};
    QString nossoNumero{};
    QString carteira{};
    QString movimento{};
    QString emissao1{};
    QString emissao2{};
    QString instrucoes{};
    QString tipoAvalista{};
    QString tipoSacado{};
    int sequencia = 0;

    const TTucaSacado &p() const { return t.Sacado(); }
};
using D = Detalhe400;

// These rows also cover 1 to 400 without a gap. The title's value has 10 positions after a literal
// "000" at 127.
const Field<D> kDetalhe400[] = {
    {1, 1, Lit, "1"},
    {2, 2, A, "Tipo de inscrição do beneficiário",
     [](const D &d) {
         // Any type of person other than pFisica is sent as "02".
         return d.c.TipoInscricao == TTucaPessoa::pFisica ? QStringLiteral("01")
                                                          : QStringLiteral("02");
     }},
    {4, 14, NR, "CNPJ/CPF do beneficiário", [](const D &d) { return digits(d.c.CNPJCPF()); }},
    {18, 11, N, "Conta com dígito", [](const D &d) { return d.conta; }},
    {29, 9, A},
    {38, 25, A, "Seu número", [](const D &d) { return d.t.SeuNumero(); }},
    {63, 10, NR, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {73, 1, A, "Código da multa",
     [](const D &d) {
         // The flag and the percentage go together: a fine of 2.5 sends "1" here and 250, its
         // hundredths, in the next field.
         return d.t.PercentualMulta() > 0 ? QStringLiteral("1") : QStringLiteral("0");
     }},
    {74, 9, N, "Multa",
     [](const D &d) { return QString::number(roundHalfEven(d.t.PercentualMulta() * 100.0)); }},
    {83, 6, A},
    {89, 2, Lit, "00"},
    {91, 2, Lit, "00"},
    {93, 1, A, "Tipo de inscrição do sacador/avalista", [](const D &d) { return d.tipoAvalista; }},
    {94, 14, N, "CNPJ/CPF do sacador/avalista",
     [](const D &d) { return digits(d.p().SacadoAvalista().CNPJCPF); }},
    {108, 1, A, "Carteira", [](const D &d) { return d.carteira; }},
    {109, 2, A, "Movimento", [](const D &d) { return d.movimento; }},
    {111, 10, A, "Número do documento", [](const D &d) { return d.t.NumeroDocumento(); }},
    {121, 6, A, "Vencimento", [](const D &d) { return date(d.t.Vencimento(), "ddmmyy"); }},
    {127, 3, Lit, "000"},
    {130, 10, N, "Valor do título", {}, [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
    {140, 3, Lit, "021"},
    {143, 5, A, "Emissão do boleto", [](const D &d) { return d.emissao1; }},
    {148, 2, A, "Tipo de emissão", [](const D &d) { return d.emissao2; }},
    {150, 1, A, "Aceite",
     [](const D &d) {
         return d.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
     }},
    {151, 6, A, "Data de emissão", [](const D &d) { return date(d.t.DataDocumento(), "ddmmyy"); }},
    {157, 4, A, "Instruções", [](const D &d) { return d.instrucoes; }},
    {161, 1, A, "Código de juros",
     [](const D &d) {
         // The sense is the reverse of the fine's flag: "0" means that there is interest and "9"
         // that there is none.
         return d.t.ValorMoraJuros > Currency() ? QStringLiteral("0") : QStringLiteral("9");
     }},
    {162, 12, N, "Juros de mora", {}, [](const D &d) { return centsOf(d.t.ValorMoraJuros); }},
    {174, 6, A, "Data limite do desconto",
     [](const D &d) { return LayoutRules::dataDesconto400(d.t.DataDesconto()); }},
    {180, 13, N, "Valor do desconto", {}, [](const D &d) { return centsOf(d.t.ValorDesconto); }},
    {193, 13, N, "Valor do IOF", {}, [](const D &d) { return centsOf(d.t.ValorIOF); }},
    {206, 13, N, "Valor do abatimento", {},
     [](const D &d) { return centsOf(d.t.ValorAbatimento); }},
    {219, 2, A, "Tipo de inscrição do pagador", [](const D &d) { return d.tipoSacado; }},
    {221, 14, N, "CNPJ/CPF do pagador", [](const D &d) { return digits(d.p().CNPJCPF); }},
    {235, 40, AT, "Nome do pagador", [](const D &d) { return d.p().NomeSacado; }},
    {275, 40, AT, "Endereço do pagador",
     [](const D &d) { return d.p().Logradouro + d.p().Numero; }},
    {315, 12, AT, "Bairro do pagador", [](const D &d) { return d.p().Bairro; }},
    {327, 8, A, "CEP do pagador", [](const D &d) { return digits(d.p().CEP); }},
    {335, 15, AT, "Cidade do pagador", [](const D &d) { return d.p().Cidade; }},
    {350, 2, A, "UF do pagador", [](const D &d) { return d.p().UF; }},
    {352, 40, AT, "Mensagem",
     [](const D &d) { return d.t.Mensagem().isEmpty() ? QString() : d.t.Mensagem().first(); }},
    {392, 2, Lit, "00"},
    {394, 1, Lit, "0"},
    {395, 6, N, "Sequencial", {}, [](const D &d) -> int64_t { return d.sequencia; }},
};

// The species of a return detail: the bank sends the code, or the code + 20.
QString especieRetorno(const QString &codigo)
{
    struct Row
    {
        int codigo;
        const char *especie;
    };
    // Codes 1 to 5, 10 and 11 and the same plus 20 (21 to 25, 30 and 31) don't overlap, so the
    // order of the rows doesn't matter. For example, 24 is 4 + 20 and gives "CS".
    static constexpr Row kRows[] = {{1, "DM"}, {2, "NP"}, {3, "NS"},  {4, "CS"},
                                    {5, "RC"}, {10, "LC"}, {11, "DS"}};
    // A blank species is told apart from an unknown one: blank gives "99", a code without a row
    // gives "DV".
    if (codigo.trimmed().isEmpty())
        return QStringLiteral("99");
    // Text that isn't a number becomes -1, which matches no row and ends as "DV".
    const int n = toIntOr(codigo, -1);
    for (const Row &r : kRows) {
        if (n == r.codigo || n == r.codigo + 20)
            return QString::fromLatin1(r.especie);
    }
    return QStringLiteral("DV");
}

} // namespace

// The sizes of 8 for the nosso número and 11 for the account are the widths CalcularCampoASBACE
// cuts to; changing them here doesn't change the key.
TTucaBancoBanestes::TTucaBancoBanestes(TTucaBanco *owner) : PlainTrailer400(owner)
{
    Numero = 21;
    Digito = 3;
    Nome = QStringLiteral("Banestes");
    TamanhoMaximoNossoNum = 8;
    TamanhoAgencia = 3;
    TamanhoConta = 11;
    TamanhoCarteira = 2;
    Codigos = BanestesCodes::tabelas();
}

// Two modulo-11 digits, weights 2 to 13 from the right: the first over the number, the
// second over the number followed by the first.
QString TTucaBancoBanestes::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    // Modulo is a member reused by every calculation, so each call sets it up again from the
    // standard settings before raising the last weight to 13.
    const auto digito = [this](const QString &documento) {
        Modulo.CalculoPadrao();
        Modulo.MultiplicadorFinal = 13;
        Modulo.Documento = documento;
        Modulo.Calcular();
        return QString::number(Modulo.DigitoFinal);
    };
    // The first digit has to be ready before the second, because it is part of the second's input.
    const QString d1 = digito(titulo.NossoNumero());
    return d1 + digito(titulo.NossoNumero() + d1);
}

// Leading zeros are dropped before the digit is appended: account "00000012345" with digit "6"
// gives "123456". LerRetorno400 compares this same form with the return header, so both uses have
// to change together.
QString TTucaBancoBanestes::contaArquivo() const
{
    const TTucaCedente &c = cedente();
    return withoutLeadingZeros(digits(c.Conta().trimmed())) + digits(c.ContaDigito.trimmed());
}

// Joins the 23 digits, then adds a modulo-10 digit and a modulo-11 digit that also weighs the
// first, making 25. Throws when the joined text isn't 23 digits.
QString TTucaBancoBanestes::CalcularCampoASBACE(const TTucaTitulo &titulo)
{
    const TTucaCedente &c = cedente();
    const QString modalidade = c.Modalidade.isEmpty() ? QStringLiteral("4") : c.Modalidade;
    // left() cuts a long part but doesn't pad a short one. With the other parts at full width, a
    // nosso número of 7 digits leaves 22 characters and raises the error below.
    const QString chave =
        titulo.NossoNumero().left(8) + c.Conta().trimmed().left(11) + modalidade + kBanco;
    // Eight digits of nosso número, eleven of account, one of modality and the bank's three:
    // the check digits weigh exactly these 23.
    if (chave.size() != 23 || !isNumber(chave)) {
        throw Error(QStringLiteral("A chave ASBACE do %1 deve ter 23 dígitos (nosso número de "
                                   "8, conta de 11, modalidade de 1 e o banco) e ficou \"%2\".")
                        .arg(recordOf(titulo), chave));
    }
    // Subtracting '0' is meaningful for digits alone, which the isNumber check above has to
    // establish first.
    const auto digit = [](const QString &s, int i) { return s.at(i).unicode() - '0'; };

    // The weights alternate 2 and 1, with a 2 at both ends. A product above 9 loses 9, which
    // equals adding its two digits: 7 * 2 = 14 counts as 5.
    static const char kPesos1[] = "21212121212121212121212";
    int soma = 0;
    for (int i = 0; i < 23; ++i) {
        int p = digit(chave, i) * (kPesos1[i] - '0');
        if (p > 9)
            p -= 9;
        soma += p;
    }
    // The digit brings the sum up to the next multiple of ten: a sum of 47 gives 3, and 50 gives 0
    // rather than 10.
    int d1 = soma % 10 == 0 ? 0 : 10 - soma % 10;

    // 765432 four times over, one weight for each of the 23 digits and the last one, 2, for d1.
    static const char kPesos2[] = "765432765432765432765432";
    // Runs at most twice. As d1 weighs 2, raising it by one turns a remainder of 1 into 3, which
    // gives the digit 8. When d1 wraps from 9 to 0 the sum falls by 18 and the remainder becomes
    // 5, which gives 6.
    for (;;) {
        const QString base = chave + QString::number(d1);
        soma = 0;
        for (int i = 0; i < 24; ++i)
            soma += digit(base, i) * (kPesos2[i] - '0');
        const int r = soma % 11;
        // A remainder of 1 has no digit: the first digit moves up by one and both are
        // computed again.
        if (r == 1) {
            d1 = (d1 + 1) % 10;
            continue;
        }
        // Remainders 2 to 10 give 9 down to 1, and 0 gives 0, so the second check digit is always
        // a single character.
        return base + QString::number(r == 0 ? 0 : 11 - r);
    }
}

// A key of 25 digits comes out as six groups of four and a last group of one. Before a barcode is
// built or a key is set, the result is empty.
QString TTucaBancoBanestes::ASBACE() const
{
    QStringList grupos;
    for (int i = 0; i < fASBACE.size(); i += 4)
        grupos << fASBACE.mid(i, 4);
    return grupos.join(' ');
}

// Joins the bank (3), the currency digit 9, the due factor (4), the value in cents (10) and the
// key (25). These 43 digits become 44 with the barcode's own check digit.
QString TTucaBancoBanestes::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const QString chave = CalcularCampoASBACE(titulo);
    const QString barras = barcodeWithCheckDigit(
        kBanco + QStringLiteral("9") + CalcularFatorVencimento(titulo.Vencimento())
        + zeroPad(cents(titulo.ValorDocumento()), 10, QStringLiteral("Valor do título"),
                  recordOf(titulo))
        + chave);
    // Stored after the barcode is complete, so a title that raises an error leaves the previous
    // key in place.
    fASBACE = chave;
    return barras;
}

QString TTucaBancoBanestes::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    return titulo.NossoNumero() + '-' + CalcularDigitoVerificador(titulo);
}

// Shows the account as the payee holds it, without ContaDigito, unlike contaArquivo.
QString TTucaBancoBanestes::MontarCampoCodigoCedente(const TTucaTitulo &)
{
    return cedente().Agencia() + '/' + cedente().Conta();
}

// The layout has no field for the remittance number, so that argument is ignored. The date comes
// from the boleto's now().
void TTucaBancoBanestes::GerarRegistroHeader400(int, QStringList &aRemessa)
{
    const Header400 h{cedente(), contaArquivo(), date(TucaBoleto()->now().date(), "ddmmyy")};
    aRemessa << upperAscii(
        buildRecord<Header400>(kHeader400, h, 400, QStringLiteral("registro header")));
}

// Appends one line per title. The line is built in full first, so an error raised while preparing
// it adds nothing to aRemessa.
void TTucaBancoBanestes::GerarRegistroTransacao400(const TTucaTitulo &titulo,
                                                   QStringList &aRemessa)
{
    const TTucaCedente &c = cedente();
    const QString where = recordOf(titulo);
    D d{titulo, c};
    d.conta = contaArquivo();
    // Eight digits of number and two check digits fill the 10 positions of the field.
    d.nossoNumero = titulo.NossoNumero().left(8) + CalcularDigitoVerificador(titulo);
    // Reading as a number drops leading zeros before the first digit is taken: "011" becomes 11
    // and goes as "1". Text that isn't a number goes as "0".
    d.carteira = QString::number(toIntOr(titulo.Carteira(), 0)).left(1);
    d.movimento = movimentoRemessa(titulo.OcorrenciaOriginal.Tipo);
    // The two codes go as a pair: 00501 with 01 for these two ways of issuing, 00000 with 21 for
    // the others.
    if (c.ResponEmissao == TTucaResponEmissao::tbCliEmite
        || c.ResponEmissao == TTucaResponEmissao::tbBancoNaoReemite) {
        d.emissao1 = QStringLiteral("00501");
        d.emissao2 = QStringLiteral("01");
    } else {
        d.emissao1 = QStringLiteral("00000");
        d.emissao2 = QStringLiteral("21");
    }

    const QDate venc = titulo.Vencimento();
    // A protest date after the due date takes all four instruction positions: due on the 10th and
    // protested on the 15th gives "P605", and instructions 1 and 2 aren't sent. Otherwise the two
    // instructions share the field, so "6" and "10" give "0610".
    if (titulo.DataProtesto().isValid() && titulo.DataProtesto() > venc) {
        d.instrucoes = QStringLiteral("P6")
                       + zeroPad(QString::number(daysBetween(venc, titulo.DataProtesto())), 2,
                                 QStringLiteral("Dias para protesto"), where);
    } else {
        d.instrucoes =
            zeroPad(titulo.Instrucao1().trimmed(), 2, QStringLiteral("Instrução 1"), where)
            + zeroPad(titulo.Instrucao2().trimmed(), 2, QStringLiteral("Instrução 2"), where);
    }

    const TTucaSacadoAvalista &avalista = titulo.Sacado().SacadoAvalista();
    // The document is tested before the type of person, so a guarantor without CNPJ/CPF is "0"
    // whatever its Pessoa says.
    if (avalista.CNPJCPF.isEmpty())
        d.tipoAvalista = QStringLiteral("0");
    else if (avalista.Pessoa == TTucaPessoa::pFisica)
        d.tipoAvalista = QStringLiteral("1");
    else if (avalista.Pessoa == TTucaPessoa::pJuridica)
        d.tipoAvalista = QStringLiteral("2");
    else
        d.tipoAvalista = QStringLiteral("9");

    d.tipoSacado = LayoutRules::inscricao(titulo.Sacado().Pessoa);

    // Taken before the line is appended: with just the header in the list, the first title gets 2.
    d.sequencia = int(aRemessa.size()) + 1;
    aRemessa << upperAscii(buildRecord<D>(kDetalhe400, d, 400, where));
}

// Checks the bank, then the payee, and reads titles after both pass, so a file refused here adds
// no title and leaves the payee's data alone. DataArquivo is already set when the payee check
// fails.
void TTucaBancoBanestes::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    // Compared as a number, so "021" matches 21. A field that can't be read as one becomes -1 and
    // is refused.
    if (header.integerOr(77, 3, -1) != 21) {
        throw Error(boleto->NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ")
                    + Nome);
    }
    const QString nome = header.at(47, 30).trimmed();
    const QString conta = header.at(27, 11).trimmed();
    boleto->DataArquivo = header.date(95, "ddmmyy");

    // The payee's document is taken from the first detail, since it isn't read from the header.
    const ReturnLine primeiro = lineAt(aRetorno, 2);
    const bool pessoaFisica = primeiro.integerOr(2, 2, 0) == 1;
    // A CPF sits at the right of the 14 positions that start at 4, so its 11 digits start at 7.
    const QString documento = pessoaFisica ? primeiro.at(7, 11) : primeiro.at(4, 14);

    TTucaCedente &c = cedente();
    if (!boleto->LeCedenteRetorno) {
        if (documento != digits(c.CNPJCPF()))
            throw Error(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        // The bank writes the account with its digit, as the remittance sends it; an account
        // kept with its digit inside reads the same way.
        const QString doCedente = digits(c.Conta());
        // With "00000123456" in the file, account "12345" and digit "6" match by the first
        // comparison. An account kept as "00000123456" beside a separate digit "6" fails that one,
        // as the digit would count twice, and matches by the second.
        const bool mesmaConta = isNumber(conta)
                                && (withoutLeadingZeros(conta) == contaArquivo()
                                    || conta == doCedente.right(conta.size()));
        if (!mesmaConta)
            throw Error(QStringLiteral("Agencia\\Conta do arquivo inválido"));
    }
    // A file that passed the payee check (or any file, when the payee is taken from it) gives
    // the payee what it names of it.
    c.TipoInscricao = pessoaFisica ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica;
    // These assignments have to follow the checks, which compare the file with the payee's earlier
    // data. The account set here includes its digit, the form the second comparison above accepts.
    c.Nome = nome;
    c.setCNPJCPF(documento);
    c.setConta(conta);

    static const TextField kTexts[] = {
        {38, 25, nullptr, &TTucaTitulo::keepSeuNumero},
        {117, 10, nullptr, &TTucaTitulo::keepNumeroDocumento},
        {83, 2, &TTucaTitulo::CodigoLiquidacao},
    };
    static const AmountField kAmounts[] = {
        {215, 13, &TTucaTitulo::ValorIOF, "Valor do IOF"},
        {228, 13, &TTucaTitulo::ValorAbatimento, "Valor do abatimento"},
        {241, 13, &TTucaTitulo::ValorDesconto, "Valor do desconto"},
        {267, 13, &TTucaTitulo::ValorMoraJuros, "Juros de mora"},
        {280, 13, &TTucaTitulo::ValorOutrosCreditos, "Outros créditos"},
        {254, 13, &TTucaTitulo::ValorRecebido, "Valor recebido"},
        {176, 13, &TTucaTitulo::ValorDespesaCobranca, "Tarifa de cobrança"},
    };
    // One date, at position 111, fills all three members for every title, whatever its occurrence.
    static const DateField kDates[] = {
        {111, "ddmmyy", &TTucaTitulo::DataOcorrencia},
        {111, "ddmmyy", &TTucaTitulo::DataCredito},
        {111, "ddmmyy", &TTucaTitulo::DataBaixa},
    };

    for (int n = 2; aRetorno.contains(n + 1); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        if (!line.text().startsWith('1'))
            continue;
        TTucaTitulo &t = novoTitulo(line);
        readFields(t, line, kTexts, kAmounts, kDates);
        // Comes before the motives, whose texts are looked up by OcorrenciaOriginal.Tipo.
        applyReturnOccurrence(t, line, 109);
        // Four motives; blanks are "no motive".
        for (int i = 0; i < 4; ++i) {
            // The four motives are two characters each, at 378, 380, 382 and 384.
            const int at = 378 + 2 * i;
            QString motivo = line.at(at, 2);
            if (motivo.trimmed().isEmpty())
                motivo = QStringLiteral("00");
            t.MotivoRejeicaoComando() << motivo;
            // Each motive enters the first list, but "00" gets no description, so the two lists
            // can differ in length: "05", blank, "12", blank gives four motives and two texts, and
            // their indexes don't correspond.
            if (motivo != QLatin1String("00")) {
                t.DescricaoMotivoRejeicaoComando() << CodMotivoRejeicaoToDescricao(
                    t.OcorrenciaOriginal.Tipo, line.integer(at, 2, "Motivo da ocorrência"));
            }
        }
        t.EspecieDoc = especieRetorno(line.at(174, 2));
        t.setVencimento(line.date(147, "ddmmyy"));
        t.setValorDocumento(line.cents(156, 10, "Valor do título"));
        // Reads 8 positions, the number without its two check digits.
        t.keepNossoNumero(line.field(63, 8));
        t.setCarteira(line.view(108, 1));
    }
}
