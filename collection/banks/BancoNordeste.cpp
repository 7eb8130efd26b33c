/*
 * Produces Banco do Nordeste's slip fields, barcode and CNAB 400 remittance, and reads the bank's
 * CNAB 400 return back into titles. For the remittance, the generating methods first work out the
 * values that depend on rules, then let a column table lay them out and append the line to the
 * caller's list; the header goes first, since details are numbered from the list's length. The
 * return runs the other way: bank and payee are checked against the file before the payee is
 * overwritten, and then a title is created for each detail line.
 */
#include "collection/banks/BancoNordeste.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "collection/banks/ClassicCnab400Codes.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

// Pairs the title's document kind with the code written in columns 148 and 149, so "DM" goes out
// as "01". The codes are not consecutive: they jump from "04" to "11".
const LayoutRules::Especie kEspecies[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"},
};

// Holds what the header table reads. It is filled by position, so the order of the fields must
// stay in step with GerarRegistroHeader400.
struct Header
{
    const TTucaCedente &c;
    QString digitoConta{};
    QString hoje{};
};

// Agency, account, account digit and payee name sit in columns 27, 33, 40 and 47, the same places
// where LerRetorno400 looks for them in the return's header.
const Field<Header> kHeader[] = {
    {1, 11, Lit, "01REMESSA01"},
    {12, 15, Lit, "COBRANCA"},
    {27, 4, N, "Agência", [](const Header &h) { return digits(h.c.Agencia()); }},
    {31, 2, Lit, "00"},
    {33, 7, N, "Conta", [](const Header &h) { return digits(h.c.Conta()); }},
    {40, 1, N, "Dígito da conta", [](const Header &h) { return h.digitoConta; }},
    {41, 6, A},
    {47, 30, AT, "Nome do cedente", [](const Header &h) { return h.c.Nome; }},
    {77, 3, Lit, "004"},
    {80, 15, Lit, "B. DO NORDESTE"},
    {95, 6, A, "Data de gravação", [](const Header &h) { return h.hoje; }},
    {101, 294, A},
    {395, 6, Lit, "000001"},
};

// Values of a title worked out once for its detail record.
struct Detalhe
{
    // The title and payee are borrowed for the time one record is built; the strings below hold
    // the results of rules that the column table itself does not apply.
    const TTucaTitulo &t;
    const TTucaCedente &c;
    QString digitoConta{};
    QString multa{};
    QString digito{};
    QString carteira{};
    QString ocorrencia{};
    QString especie{};
    QString instrucao{};
    QString diasProtesto{};
    int sequencia = 0;

    const TTucaSacado &s() const { return t.Sacado(); }
};
using D = Detalhe;

// The rows cover columns 1 to 400 without gaps, so a new width moves what follows. Agency and
// account pass through a number to lose their leading zeros: "00123" becomes "123" and fits the
// four columns, and an empty value becomes "0". The discount is written twice, at 87 and at 180.
const Field<D> kDetalhe[] = {
    {1, 1, Lit, "1"},
    {2, 16, A},
    {18, 4, N, "Agência",
     [](const D &d) { return QString::number(digits(d.c.Agencia()).toLongLong()); }},
    {22, 2, Lit, "00"},
    {24, 7, N, "Conta",
     [](const D &d) { return QString::number(digits(d.c.Conta()).toLongLong()); }},
    {31, 1, N, "Dígito da conta", [](const D &d) { return d.digitoConta; }},
    {32, 2, N, "Multa", [](const D &d) { return d.multa; }},
    {34, 4, A},
    {38, 25, A, "Seu número", [](const D &d) { return d.t.SeuNumero(); }},
    {63, 7, N, "Nosso número", [](const D &d) { return d.t.NossoNumero(); }},
    {70, 1, A, "Dígito do nosso número", [](const D &d) { return d.digito; }},
    {71, 10, Lit, "0000000000"},
    {81, 6, Lit, "000000"},
    {87, 13, N, "Valor do desconto", {}, [](const D &d) { return centsOf(d.t.ValorDesconto); }},
    {100, 8, A},
    {108, 1, A, "Código da carteira", [](const D &d) { return d.carteira; }},
    {109, 2, A, "Ocorrência", [](const D &d) { return d.ocorrencia; }},
    {111, 10, A, "Número do documento", [](const D &d) { return d.t.NumeroDocumento(); }},
    {121, 6, A, "Vencimento", [](const D &d) { return date(d.t.Vencimento(), "ddmmyy"); }},
    {127, 13, N, "Valor do título", {}, [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
    {140, 7, Lit, "0000000"},
    {147, 1, A},
    {148, 2, A, "Espécie do título", [](const D &d) { return d.especie; }},
    {150, 1, A, "Aceite",
     [](const D &d) {
         return d.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("S") : QStringLiteral("N");
     }},
    {151, 6, A, "Data de emissão", [](const D &d) { return date(d.t.DataDocumento(), "ddmmyy"); }},
    {157, 4, A, "Instrução", [](const D &d) { return d.instrucao; }},
    {161, 13, N, "Juros de mora", {}, [](const D &d) { return centsOf(d.t.ValorMoraJuros); }},
    {174, 6, A, "Data limite do desconto",
     [](const D &d) { return LayoutRules::dataDesconto400(d.t.DataDesconto()); }},
    {180, 13, N, "Valor do desconto", {}, [](const D &d) { return centsOf(d.t.ValorDesconto); }},
    {193, 13, N, "Valor do IOF", {}, [](const D &d) { return centsOf(d.t.ValorIOF); }},
    {206, 13, N, "Valor do abatimento", {},
     [](const D &d) { return centsOf(d.t.ValorAbatimento); }},
    {219, 2, A, "Tipo de inscrição do sacado",
     [](const D &d) { return LayoutRules::inscricao(d.s().Pessoa); }},
    {221, 14, N, "CNPJ/CPF do sacado", [](const D &d) { return digits(d.s().CNPJCPF); }},
    {235, 40, AT, "Nome do sacado", [](const D &d) { return d.s().NomeSacado; }},
    {275, 40, AT, "Endereço do sacado",
     [](const D &d) { return d.s().Logradouro + ' ' + d.s().Numero; }},
    {315, 12, AT, "Complemento do endereço", [](const D &d) { return d.s().Complemento; }},
    {327, 8, A, "CEP do sacado", [](const D &d) { return digits(d.s().CEP); }},
    {335, 15, AT, "Cidade do sacado", [](const D &d) { return d.s().Cidade; }},
    {350, 2, A, "UF do sacado", [](const D &d) { return d.s().UF; }},
    {352, 40, AT, "Mensagem",
     [](const D &d) { return d.t.Mensagem().isEmpty() ? QString() : d.t.Mensagem().first(); }},
    {392, 2, A, "Dias para protesto", [](const D &d) { return d.diasProtesto; }},
    {394, 1, Lit, "0"},
    {395, 6, N, "Sequencial", {}, [](const D &d) -> int64_t { return d.sequencia; }},
};

// The fine as a whole percentage of the title; a fixed fine is turned into its percentage.
QString multa(const TTucaTitulo &t)
{
    double percentual = t.PercentualMulta();
    // With a fixed fine, PercentualMulta holds an amount of money and not a percentage. A fine of
    // 10 on a title of 200 is 10 / 200 * 100 = 5, and a title without value gives 0 instead of a
    // division by zero.
    if (t.MultaValorFixo) {
        const double valor = t.ValorDocumento().toDouble();
        percentual = valor > 0 ? t.PercentualMulta() / valor * 100.0 : 0;
    }
    // The cast cuts the fraction off and does not round, so 2.5 is sent as "2"; the field has two
    // columns and no decimals.
    return QString::number(qint64(percentual));
}

// Position 108: who issues the boleto, by the payee's kind of collection.
QString codigoCarteira(const TTucaCedente &c)
{
    const bool bancoEmite = c.ResponEmissao == TTucaResponEmissao::tbBancoEmite;
    // Simple collection gives "1" or "4" and linked collection "2" or "5", the lower code when the
    // bank issues the slip. Other kinds give "I", whoever issues it.
    switch (c.CaracTitulo) {
    case TTucaCaracTitulo::tcSimples: return bancoEmite ? QStringLiteral("1") : QStringLiteral("4");
    case TTucaCaracTitulo::tcVinculada:
        return bancoEmite ? QStringLiteral("2") : QStringLiteral("5");
    default: return QStringLiteral("I");
    }
}

} // namespace

TTucaBancoNordeste::TTucaBancoNordeste(TTucaBanco *owner) : PlainTrailer400(owner)
{
    Numero = 4;
    Digito = 3;
    Nome = QStringLiteral("Banco do Nordeste");
    TamanhoMaximoNossoNum = 7;
    // The agency and account sizes are also the widths LerRetorno400 reads from the return's
    // header, so changing them changes what is compared with the payee.
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
    Codigos = NordesteCodes::tabelas();
}

QString TTucaBancoNordeste::digitoConta(const QString &where) const
{
    const QString digito = cedente().ContaDigito.trimmed();
    // A missing digit counts as "0", so a payee without one can still have slips and remittances.
    if (digito.isEmpty())
        return QStringLiteral("0");
    // A letter such as "X" or two characters such as "12" would not fit the single numeric
    // position, so the record or barcode stops here. The callers ask for the digit before they
    // append to the list, which therefore gets no half-made record.
    if (digito.size() != 1 || !isNumber(digito)) {
        throw Error(QStringLiteral("O dígito da conta \"%1\" não serve para o %2: o Banco do "
                                   "Nordeste aceita um dígito de 0 a 9.")
                        .arg(cedente().ContaDigito, where));
    }
    return digito;
}

QString TTucaBancoNordeste::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    // The digit covers the nosso número alone, without agency or account. The slip, the barcode
    // and column 70 of the detail take it from here, so the three agree.
    return QString::number(LayoutRules::modulo11(Modulo, titulo.NossoNumero(), 8).digit);
}

QString TTucaBancoNordeste::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const TTucaCedente &c = cedente();
    const QString where = recordOf(titulo);
    // The bank's free field has 25 characters: agency 4, account 7, its digit 1, nosso número 7,
    // its digit 1, operation type 2 and three zeros. Carteira "01" puts "21" in the operation
    // type.
    const QString campoLivre =
        LayoutRules::digitsField(c.Agencia(), 4, QStringLiteral("Agência"), where)
        + LayoutRules::digitsField(c.Conta(), 7, QStringLiteral("Conta"), where)
        + digitoConta(where)
        + zeroPad(titulo.NossoNumero(), 7, QStringLiteral("Nosso número"), where)
        + CalcularDigitoVerificador(titulo)
        + zeroPad(CarteiraToTipoOperacao(titulo.Carteira()), 2, QStringLiteral("Tipo de operação"),
                  where)
        + QStringLiteral("000");
    // Four characters of prefix, four of due date factor, ten of value and the 25 of the free
    // field make 43; the check digit completes the 44 of the barcode.
    return barcodeWithCheckDigit(
        QStringLiteral("0049") + CalcularFatorVencimento(titulo.Vencimento())
        + zeroPad(cents(titulo.ValorDocumento()), 10, QStringLiteral("Valor do título"), where)
        + campoLivre);
}

QString TTucaBancoNordeste::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    return titulo.NossoNumero() + '-' + CalcularDigitoVerificador(titulo);
}

QString TTucaBancoNordeste::MontarCampoCodigoCedente(const TTucaTitulo &)
{
    const TTucaCedente &c = cedente();
    return c.Agencia() + QStringLiteral(" / ") + c.Conta() + '-' + c.ContaDigito;
}

QString TTucaBancoNordeste::MontarCampoCarteira(const TTucaTitulo &titulo)
{
    // The slip shows the operation type and not the carteira itself, so "04" is printed as "21",
    // the same type the barcode carries.
    return CarteiraToTipoOperacao(titulo.Carteira());
}

// The remittance number is left unnamed because this bank's header has no column for it.
void TTucaBancoNordeste::GerarRegistroHeader400(int, QStringList &aRemessa)
{
    const QString where = QStringLiteral("registro header");
    const Header h{cedente(), digitoConta(where), date(TucaBoleto()->now().date(), "ddmmyy")};
    aRemessa << upperAscii(buildRecord<Header>(kHeader, h, 400, where));
}

void TTucaBancoNordeste::GerarRegistroTransacao400(const TTucaTitulo &titulo,
                                                   QStringList &aRemessa)
{
    const QString where = recordOf(titulo);
    D d{titulo, cedente()};
    d.digitoConta = digitoConta(where);
    d.multa = multa(titulo);
    d.digito = CalcularDigitoVerificador(titulo);
    d.carteira = codigoCarteira(d.c);
    // This code fills columns 109 and 110 and also takes part in choosing the instruction below,
    // so it must be known first.
    d.ocorrencia =
        LayoutRules::remittanceCode(ClassicCnab400::instrucoes(), titulo.OcorrenciaOriginal.Tipo);
    d.especie = LayoutRules::especieCode(kEspecies, titulo.EspecieDoc);

    const QDate venc = titulo.Vencimento();
    const auto two = [&where](const QString &v, const QString &field) {
        return zeroPad(v, 2, field, where);
    };
    // A protest date after the due date takes precedence over the title's own instructions: "06"
    // is followed by the days between the two dates, so five days give "0605". A protest date on
    // or before the due date is ignored here.
    if (titulo.DataProtesto().isValid() && titulo.DataProtesto() > venc) {
        d.instrucao = QStringLiteral("06")
                      + two(QString::number(daysBetween(venc, titulo.DataProtesto())),
                            QStringLiteral("Dias para protesto"));
    } else if (d.ocorrencia == QLatin1String("31")) {
        // Reached when no protest date applied; the title's own two instructions are then not
        // sent.
        d.instrucao = QStringLiteral("9999");
    } else {
        // Both instructions are padded to two digits so that together they fill the four columns:
        // "5" and "12" give "0512".
        d.instrucao = two(titulo.Instrucao1().trimmed(), QStringLiteral("Instrução 1"))
                      + two(titulo.Instrucao2().trimmed(), QStringLiteral("Instrução 2"));
    }
    // "99" tells the bank that the title is not to be protested.
    d.diasProtesto = titulo.DiasDeProtesto() > 0
                         ? two(QString::number(titulo.DiasDeProtesto()),
                               QStringLiteral("Dias para protesto"))
                         : QStringLiteral("99");

    // Counts the lines already written, header included, so the first detail is record 2.
    d.sequencia = int(aRemessa.size()) + 1;
    aRemessa << upperAscii(buildRecord<D>(kDetalhe, d, 400, where));
}

void TTucaBancoNordeste::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    // The bank number in column 77 is checked before anything of the file is stored in the boleto
    // or the payee.
    LayoutRules::checkReturnBank(*this, header, 77, Numero);

    const QString nomeCedente = header.at(47, 30).trimmed();
    const QString agencia = header.at(27, TamanhoAgencia).trimmed();
    const QString conta = header.at(33, TamanhoConta).trimmed();
    const QString digito = header.at(40, 1);
    boleto->NumeroArquivo = header.integerOr(109, 5, 0);
    // A day of "00" means an empty date, and DataArquivo then keeps the value it had. The other
    // dates tested this way below follow the same rule.
    if (header.view(95, 2) != QLatin1String("00"))
        boleto->DataArquivo = header.date(95, "ddmmyy");
    if (header.view(120, 2) != QLatin1String("00"))
        boleto->DataCreditoLanc = header.date(120, "ddmmyy");

    // The payee's document: a natural person (1 or 11) has a CPF in the last eleven
    // positions, anyone else a CNPJ in all fourteen.
    const ReturnLine first = lineAt(aRetorno, 2);
    const int tipoInscricao = first.integerOr(2, 2, 0);
    const bool cpf = tipoInscricao == 1 || tipoInscricao == 11;
    // The document field spans columns 4 to 17. A CPF fills its last eleven positions, 7 to 17, so
    // the three columns before it are left out.
    const QString documento = cpf ? first.at(7, 11) : first.at(4, 14);

    // This has to come before the assignments below, which replace the very payee data the file is
    // checked against.
    ValidarDadosRetorno(agencia, conta, documento);
    // A file that passed the payee check (or any file, when the payee is taken from it) gives
    // the payee what it names of it.
    TTucaCedente &c = cedente();
    // Codes other than 1, 11, 2 and 14 leave the payee's kind of person as it was.
    if (cpf)
        c.TipoInscricao = TTucaPessoa::pFisica;
    else if (tipoInscricao == 2 || tipoInscricao == 14)
        c.TipoInscricao = TTucaPessoa::pJuridica;
    c.Nome = nomeCedente;
    c.setCNPJCPF(documento);
    c.setAgencia(agencia);
    c.AgenciaDigito = QStringLiteral("0");
    c.setConta(conta);
    c.ContaDigito = digito;

    static const TextField kTexts[] = {
        {38, 25, nullptr, &TTucaTitulo::keepSeuNumero},
        {117, 10, nullptr, &TTucaTitulo::keepNumeroDocumento},
    };

    for (int n = 2; aRetorno.contains(n + 1); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        if (!line.text().startsWith('1'))
            continue;
        TTucaTitulo &t = novoTitulo(line);
        // The occurrence has to be applied first, because the settlement test on the next line
        // reads the type it sets.
        applyReturnOccurrence(t, line, 109);
        const bool liquidado = t.OcorrenciaOriginal.Tipo == TTucaTipoOcorrencia::toRetornoLiquidado;
        // A settlement holds its credit date in columns 296 to 301 instead of motives.
        for (int coluna = 280; coluna <= 356; ++coluna) {
            // Without this, a '1' in the date would be taken for a motive: a credit date starting
            // with "15" has a '1' at column 296, which is the flag of motive 17.
            if (liquidado && coluna >= 296 && coluna <= 301)
                continue;
            if (line.charAt(coluna) == '1')
                t.DescricaoMotivoRejeicaoComando() << MotivoRejeicaoColuna(coluna);
        }
        // Every amount but the other credits.
        readFields(t, line, kTexts, despesasECreditos400().first(7), {});
        if (line.view(111, 2) != QLatin1String("00"))
            t.DataOcorrencia = line.date(111, "ddmmyy");
        if (line.view(147, 2) != QLatin1String("00"))
            t.setVencimento(line.date(147, "ddmmyy"));
        t.setValorDocumento(line.cents(153, 13, "Valor do título"));
        t.keepNossoNumero(line.field(63, 7));
        t.setCarteira(line.view(108, 1));
        // The credit date is read for settlements alone, since in other occurrences these columns
        // are motive flags. Zeros mean that no date was given.
        if (liquidado && line.integerOr(296, 6, 0) != 0)
            t.DataCredito = line.date(296, "ddmmyy");
    }
}
