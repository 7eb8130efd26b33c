/*
 * Writes BRB's remittance, a 39-position header and one 400-position record per title, builds its
 * barcodes and printed fields, and reads its returns. The 25-digit ASBACE key is the centre:
 * MontarChaveASBACE() builds it, the barcode ends with it, and its last twelve digits are the
 * nosso número that slips and records carry. instrucoes() picks two instructions per title and
 * runs twice, in the header to mark the slips and again in each detail. The modality of the payee
 * enters the key and decides whether a title sends its own number.
 */
#include "collection/banks/BancoBRB.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;

// Codes 6 and 9 both count as a payment. A code without a row here is reported by
// CodOcorrenciaToTipo() as another occurrence.
const Code kOcorrencias[] = {
    {0, toRetornoBaixadoPorDevolucao, nullptr},
    {2, toRetornoRegistroConfirmado, nullptr},
    {5, toRetornoLiquidadoSemRegistro, nullptr},
    {6, toRetornoLiquidado, nullptr},
    {9, toRetornoLiquidado, nullptr},
};

const LayoutRules::Especie kEspecies[] = {
    {"DM", "21"}, {"NP", "22"}, {"RC", "25"}, {"DP", "31"},
};

struct Header
{
    // A reference, so the header value must not outlive the payee it was built from.
    const TTucaCedente &c;
    QDateTime agora{};
    // Titles alone; the quantity written adds one for the header itself, so three titles give 4.
    int titulos = 0;
};

// The DCB file's header has 39 positions.
const Field<Header> kHeader[] = {
    {1, 9, Lit, "DCB001075"},
    {10, 3, N, "Agência", [](const Header &h) { return digits(h.c.Agencia()); }},
    {13, 6, N, "Conta", [](const Header &h) { return digits(h.c.Conta()); }},
    {19, 1, N, "Dígito da conta", [](const Header &h) { return h.c.ContaDigito; }},
    {20, 8, A, "Data de gravação",
     [](const Header &h) { return date(h.agora.date(), "yyyymmdd"); }},
    {28, 6, A, "Hora de gravação", [](const Header &h) { return Cnab::time(h.agora); }},
    {34, 6, N, "Quantidade de registros",
     [](const Header &h) { return QString::number(h.titulos + 1); }},
};

// One instruction of the detail: its code and its parameter, two digits each.
struct Instrucao
{
    // The code "00" also means that the slot is free: instrucoes() looks for it when placing the
    // payment limit and the protest.
    QString codigo = QStringLiteral("00");
    QString parametro = QStringLiteral("00");
};

// Values of a title worked out once for its detail record.
struct Detalhe
{
    // The title and the payee are held by reference, so this value is for use while both exist.
    // The strings start empty because the header needs just the instructions, while the detail
    // fills in the rest.
    const TTucaTitulo &t;
    const TTucaCedente &c;
    QString modalidade{};
    QString convenio{};
    QString nossoNumero{};
    Instrucao instrucao1{};
    Instrucao instrucao2{};

    const TTucaSacado &s() const { return t.Sacado(); }
    bool comDesconto() const { return t.ValorDesconto > Currency(); }
};
using D = Detalhe;

const Field<D> kDetalhe[] = {
    {1, 2, Lit, "01"},
    {3, 3, N, "Agência", [](const D &d) { return d.c.Agencia(); }},
    {6, 6, N, "Conta", [](const D &d) { return d.c.Conta(); }},
    {12, 1, N, "Dígito da conta", [](const D &d) { return d.c.ContaDigito; }},
    {13, 14, A, "CNPJ/CPF do sacado", [](const D &d) { return digits(d.s().CNPJCPF); }},
    {27, 35, AT, "Nome do sacado", [](const D &d) { return d.s().NomeSacado; }},
    {62, 35, AT, "Endereço do sacado",
     [](const D &d) {
         // The final trim removes the space left when there is no complement: "Rua A", "10" and
         // nothing give "Rua A, 10".
         return (d.s().Logradouro + QStringLiteral(", ") + d.s().Numero + ' '
                 + d.s().Complemento)
             .trimmed();
     }},
    {97, 15, AT, "Cidade do sacado", [](const D &d) { return d.s().Cidade; }},
    {112, 2, A, "UF do sacado", [](const D &d) { return d.s().UF; }},
    {114, 8, NR, "CEP do sacado", [](const D &d) { return digits(d.s().CEP); }},
    {122, 1, A, "Tipo de pessoa do sacado",
     [](const D &d) {
         // A payer of another kind leaves the switch and gets "9". With no default case, a
         // compiler can warn when a new kind is added to the enumeration.
         switch (d.s().Pessoa) {
         case TTucaPessoa::pFisica: return QStringLiteral("1");
         case TTucaPessoa::pJuridica: return QStringLiteral("2");
         case TTucaPessoa::pOutras: break;
         }
         return QStringLiteral("9");
     }},
    {123, 13, A, "Seu número", [](const D &d) { return d.t.SeuNumero(); }},
    {136, 1, A, "Modalidade", [](const D &d) { return d.modalidade; }},
    {137, 8, A, "Data de emissão",
     [](const D &d) { return date(d.t.DataDocumento(), "ddmmyyyy"); }},
    {145, 2, A, "Espécie do título",
     [](const D &d) {
         // Any other kind of document is "39", others.
         const QString e = d.t.EspecieDoc.trimmed().toUpper();
         // The text compared is already trimmed and in capitals, so " dm " still finds "DM" and
         // gives "21".
         for (const LayoutRules::Especie &row : kEspecies) {
             if (e == QLatin1String(row.especie))
                 return QString::fromLatin1(row.codigo);
         }
         return QStringLiteral("39");
     }},
    {147, 1, Lit, "0"},
    {148, 1, Lit, "0"},
    {149, 2, Lit, "02"},
    {151, 3, Lit, "070"},
    {154, 4, N, "Convênio", [](const D &d) { return d.convenio; }},
    {158, 30, A},
    {188, 8, A, "Vencimento", [](const D &d) { return date(d.t.Vencimento(), "ddmmyyyy"); }},
    {196, 14, N, "Valor do título", {}, [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
    {210, 12, N, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {222, 2, A, "Código de juros",
     [](const D &d) {
         // The code follows the amount sent in the next field, so a title without interest sends
         // "00" beside a zero amount.
         return d.t.ValorMoraJuros > Currency() ? QStringLiteral("50") : QStringLiteral("00");
     }},
    {224, 14, N, "Juros de mora", {}, [](const D &d) { return centsOf(d.t.ValorMoraJuros); }},
    {238, 14, N, "Valor do abatimento", {},
     [](const D &d) { return centsOf(d.t.ValorAbatimento); }},
    {252, 2, A, "Código de desconto",
     [](const D &d) { return d.comDesconto() ? QStringLiteral("53") : QStringLiteral("00"); }},
    {254, 8, A, "Data limite do desconto",
     [](const D &d) {
         // Without a discount the date is eight zeros, even if the title still holds a limit date,
         // so that code, date and amount agree.
         return d.comDesconto() ? date(d.t.DataDesconto(), "ddmmyyyy") : QStringLiteral("00000000");
     }},
    {262, 14, N, "Valor do desconto", {}, [](const D &d) { return centsOf(d.t.ValorDesconto); }},
    {276, 2, A, "Instrução 1", [](const D &d) { return d.instrucao1.codigo; }},
    {278, 2, A, "Parâmetro da instrução 1", [](const D &d) { return d.instrucao1.parametro; }},
    {280, 2, A, "Instrução 2", [](const D &d) { return d.instrucao2.codigo; }},
    {282, 2, A, "Parâmetro da instrução 2", [](const D &d) { return d.instrucao2.parametro; }},
    {284, 5, N, "Percentual de multa",
     [](const D &d) { return LayoutRules::hundredths(d.t.PercentualMulta()); }},
    {289, 40, AT, "Nome do cedente", [](const D &d) { return d.c.Nome; }},
    {329, 72, A},
};

// Interest and fine take the two instructions first; the payment limit and the protest go
// into the first one still free, and are left out when both are taken.
void instrucoes(D &d, const QString &where)
{
    // With interest but no fine, a payment limit five days after the due date and a protest, the
    // slots become 01/01 and 94/05, and the protest is left out. Without interest the limit would
    // take the first slot and the protest the second.
    const TTucaTitulo &t = d.t;
    const auto dias = [&where](const QDate &a, const QDate &b, const char *field) {
        // The parameter has two positions, so the distance between the dates is padded: 5 days go
        // as "05".
        return zeroPad(QString::number(daysBetween(a, b)), 2, QString::fromUtf8(field), where);
    };
    // Interest has the first slot and the fine the second, whether or not the other is present.
    // Both must be set before livre() is called, or a limit or protest could be placed in a slot
    // and then overwritten.
    if (t.ValorMoraJuros > Currency())
        d.instrucao1 = {QStringLiteral("01"), QStringLiteral("01")};
    if (t.PercentualMulta() > 0)
        d.instrucao2 = {QStringLiteral("03"), QStringLiteral("01")};
    const auto livre = [&d]() -> Instrucao * {
        // Returns a pointer into d, so what the caller assigns goes straight into the record; null
        // means both slots are taken.
        if (d.instrucao1.codigo == QLatin1String("00"))
            return &d.instrucao1;
        if (d.instrucao2.codigo == QLatin1String("00"))
            return &d.instrucao2;
        return nullptr;
    };
    const QDate venc = t.Vencimento();
    // A limit on the due date itself is code 13 with "00" days; a limit on another date is code 94
    // with the distance in days.
    if (t.DataLimitePagto().isValid()) {
        if (Instrucao *i = livre()) {
            *i = {t.DataLimitePagto() != venc ? QStringLiteral("94") : QStringLiteral("13"),
                  dias(venc, t.DataLimitePagto(), "Dias para o limite de pagamento")};
        }
    }
    // A protest date on or before the due date is ignored. When the title counts in business days
    // its own number of days is sent; otherwise the parameter is the distance between the two
    // dates.
    if (t.DataProtesto().isValid() && t.DataProtesto() > venc) {
        if (Instrucao *i = livre()) {
            *i = {QStringLiteral("09"),
                  t.TipoDiasProtesto() == TTucaTipoDiasIntrucao::diUteis
                      ? zeroPad(QString::number(t.DiasDeProtesto()), 2,
                                QStringLiteral("Dias para protesto"), where)
                      : dias(venc, t.DataProtesto(), "Dias para protesto")};
        }
    }
}

} // namespace

TTucaBancoBRB::TTucaBancoBRB(TTucaBanco *owner) : TTucaBancoClass(owner)
{
    Numero = 70;
    Digito = 1;
    Nome = QStringLiteral("BRB");
    // Twelve is the length of the tail of the ASBACE key that is printed and sent: modality 1,
    // sequence 6, bank 3 and check digits 2.
    TamanhoMaximoNossoNum = 12;
    TamanhoAgencia = 3;
    TamanhoConta = 6;
    TamanhoCarteira = 3;
}

QString TTucaBancoBRB::modalidade() const
{
    // The key has one position for the modality, so a longer value would push the later digits
    // along. An empty one and one longer than a single character are both refused after trimming.
    const QString m = cedente().Modalidade.trimmed();
    if (m.isEmpty())
        throw Error(QStringLiteral("Campo Modalidade não informado, impossivel continuar."));
    if (m.size() != 1) {
        throw Error(QStringLiteral("A modalidade \"%1\" do cedente não serve para o BRB, que a "
                                   "identifica por um só caractere.")
                        .arg(m));
    }
    return m;
}

QString TTucaBancoBRB::CalcularModulo11(const QString &numero, int pesoMaximo, bool resto)
{
    // Refuses letters and blanks before the sum is made, which also catches a key or barcode built
    // from an account digit or modality that is not a digit.
    if (!isNumber(numero)) {
        throw Error(QStringLiteral("Não foi possível calcular o dígito do BRB: \"%1\" deveria ter "
                                   "só algarismos.")
                        .arg(numero));
    }
    // With resto true the caller gets the bare remainder, which may be "10". Otherwise the result
    // is one digit: 0 and 1 would give 11 and 10, so they become 1, and a remainder of 4 gives 7.
    const int r = LayoutRules::modulo11(Modulo, numero, pesoMaximo).remainder;
    if (resto)
        return QString::number(r);
    return QString::number(r == 0 || r == 1 || r == 10 ? 1 : 11 - r);
}

int TTucaBancoBRB::CalcularPrimeiroDigitoASBACE(const QString &chave)
{
    // Works on the first 23 digits, so it gives the same answer for a key with or without its two
    // check digits.
    return LayoutRules::modulo10(Modulo, chave.left(23)).digit;
}

int TTucaBancoBRB::CalcularSegundoDigitoASBACE(const QString &chave, int &primeiroDigito)
{
    // Raising the first digit changes the remainder, so a second pass always settles it.
    for (int tentativa = 0; tentativa < 10; ++tentativa) {
        // The remainder settles the second digit: 0 gives 0 and 3 gives 8. A remainder of 1 would
        // need the digit 10, so the first digit goes up by one, from 9 back to 0, and the sum is
        // made again. primeiroDigito is changed in place, and the caller must use the value it
        // holds on return.
        const int r =
            CalcularModulo11(chave.left(23) + QString::number(primeiroDigito), 7, true).toInt();
        if (r == 0)
            return 0;
        if (r > 1)
            return 11 - r;
        primeiroDigito = (primeiroDigito + 1) % 10;
    }
    throw Error(QStringLiteral("Não foi possível calcular os dígitos da chave ASBACE \"%1\".")
                    .arg(chave));
}

QString TTucaBancoBRB::CalculaDigitosChaveASBACE(const QString &chave)
{
    int primeiro = CalcularPrimeiroDigitoASBACE(chave);
    // This must finish before the text is joined, since it may change primeiro. Put into the same
    // expression as the line below, the old first digit could be printed with the new second one.
    const int segundo = CalcularSegundoDigitoASBACE(chave, primeiro);
    return QString::number(primeiro) + QString::number(segundo);
}

QString TTucaBancoBRB::MontarChaveASBACE(const TTucaTitulo &titulo)
{
    const QString m = modalidade();
    const TTucaCedente &c = cedente();
    const QString where = recordOf(titulo);
    // The key holds six digits of the nosso número; a longer number would be another title's.
    const qint64 sequencial = LayoutRules::requireNumber(titulo.NossoNumero(),
                                                         QStringLiteral("O nosso número"), where);
    // The parts make 3+3+6+1+1+6+3 = 23 digits. Agency 12, account 3456, digit 7, modality 1 and
    // number 89 give "00001200345671000089070". The two check digits that follow depend on every
    // part, and the offsets used elsewhere depend on these widths.
    const QString chave =
        QStringLiteral("000")
        + LayoutRules::digitsField(c.Agencia(), 3, QStringLiteral("Agência"), where)
        + LayoutRules::digitsField(c.Conta(), 6, QStringLiteral("Conta"), where)
        + zeroPad(c.ContaDigito, 1, QStringLiteral("Dígito da conta"), where) + m
        + zeroPad(QString::number(sequencial), 6, QStringLiteral("Nosso número"), where)
        + QStringLiteral("070");
    return chave + CalculaDigitosChaveASBACE(chave);
}

QString TTucaBancoBRB::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    const QString chave = MontarChaveASBACE(titulo);
    // Bank and currency take 4 digits, the due date factor 4, the amount 10 and the key 25, which
    // makes 43.
    const QString codigo43 =
        QString::number(Numero).rightJustified(3, '0') + QStringLiteral("9")
        + CalcularFatorVencimento(titulo.Vencimento())
        + zeroPad(cents(titulo.ValorDocumento()), 10, QStringLiteral("Valor do título"), where)
        + chave;
    // The check digit is worked out on all 43 digits and then placed fifth, after the bank and the
    // currency.
    return codigo43.left(4) + CalcularModulo11(codigo43, 9, false) + codigo43.mid(4);
}

QString TTucaBancoBRB::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    // Skips the 13 digits of "000", agency, account and account digit. What remains is the
    // modality, the sequence, "070" and the two check digits, twelve in all.
    return MontarChaveASBACE(titulo).mid(13);
}

QString TTucaBancoBRB::MontarCampoCodigoCedente(const TTucaTitulo &titulo)
{
    const TTucaCedente &c = cedente();
    // The account in groups of three digits, at least six of them.
    const qint64 conta =
        LayoutRules::requireNumber(c.Conta(), QStringLiteral("A conta"), recordOf(titulo));
    // Account 3456 becomes "003456" and then "003.456"; with agency 12 and digit 7 the field reads
    // "000-012.003.456-7".
    QString grupos = QString::number(conta).rightJustified(6, '0');
    // Goes from right to left, so a dot put in does not shift the places still to come: 1234567
    // becomes "1234.567" and then "1.234.567".
    for (int i = int(grupos.size()) - 3; i > 0; i -= 3)
        grupos.insert(i, '.');
    return QStringLiteral("000-") + c.Agencia().rightJustified(3, '0') + '.' + grupos + '-'
           + c.ContaDigito.rightJustified(1, '0');
}

void TTucaBancoBRB::GerarRegistroHeader400(int, QStringList &aRemessa)
{
    // Each slip of the file shows the two instructions its record sends. They come from its
    // amounts and dates alone, never from what it held, so a second file is the same.
    const TListadeBoletos &titulos = TucaBoleto()->ListadeBoletos();
    for (int i = 0; i < titulos.Count(); ++i) {
        TTucaTitulo &titulo = *titulos[i];
        // The modality and the nosso número stay empty here because instrucoes() does not read
        // them; a missing modality is therefore reported by the detail, not at this point.
        D d{titulo, cedente()};
        instrucoes(d, recordOf(titulo));
        // Just the codes are kept on the title. The parameters are not, which is one reason the
        // detail works the instructions out again.
        titulo.Instrucao1() = d.instrucao1.codigo;
        titulo.Instrucao2() = d.instrucao2.codigo;
    }
    // The count covers the whole list of titles, so each title in it must also produce its detail
    // record for the header's quantity to be right.
    const Header h{cedente(), TucaBoleto()->now(), TucaBoleto()->ListadeBoletos().Count()};
    aRemessa << upperAscii(buildRecord<Header>(kHeader, h, 39, QStringLiteral("registro header")));
}

void TTucaBancoBRB::GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa)
{
    const QString where = recordOf(titulo);
    D d{titulo, cedente()};
    // Throws when the modality is missing or too long, before the record is added to the list.
    d.modalidade = modalidade();
    const QString convenio = d.c.Convenio.trimmed();
    // A payee without a convênio sends "0050".
    d.convenio = convenio.isEmpty() ? QStringLiteral("0050") : convenio;
    // Titles of modality 1 and 2 carry their nosso número; the bank numbers the others.
    const int m = toIntOr(d.modalidade, 1);
    // The twelve digits from the key fill the field exactly. Modality 3, for example, leaves the
    // number empty, and the key is then not built for this record.
    d.nossoNumero = m == 1 || m == 2 ? MontarCampoNossoNumero(titulo) : QString();
    instrucoes(d, where);
    aRemessa << buildRecord<D>(kDetalhe, d, 400, where).toUpper();
}

TTucaTipoOcorrencia TTucaBancoBRB::CodOcorrenciaToTipo(int codOcorrencia)
{
    // A null row means a code outside the table, such as 3, and is reported as another occurrence
    // instead of stopping the reading.
    const Code *row = Occurrences::byCode({kOcorrencias}, codOcorrencia);
    return row ? row->tipo : toRetornoOutrasOcorrencias;
}

void TTucaBancoBRB::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    // The kind of file is checked first, and the bank only after it, both before any title is made
    // or the file's date is stored.
    if (header.at(3, 7).toUpper() != QLatin1String("RETORNO"))
        LayoutRules::refuseOtherBank(*this);
    LayoutRules::checkReturnBank(*this, header, 77, Numero);
    boleto->DataArquivo = header.date(95, "ddmmyyyy");

    // Both texts go through the title's keep methods instead of being assigned to a member, hence
    // the null pointers.
    static const TextField kTexts[] = {
        {93, 13, nullptr, &TTucaTitulo::keepSeuNumero},
        {129, 12, nullptr, &TTucaTitulo::keepNumeroDocumento},
    };
    static const AmountField kAmounts[] = {
        {219, 13, &TTucaTitulo::ValorIOF, "Valor do IOF"},
        {232, 13, &TTucaTitulo::ValorAbatimento, "Valor do abatimento"},
        {245, 13, &TTucaTitulo::ValorDesconto, "Valor do desconto"},
        {206, 13, &TTucaTitulo::ValorMoraJuros, "Juros de mora"},
        {284, 13, &TTucaTitulo::ValorOutrosCreditos, "Outros créditos"},
        {258, 13, &TTucaTitulo::ValorRecebido, "Valor recebido"},
        {180, 13, &TTucaTitulo::ValorDespesaCobranca, "Despesas de cobrança"},
    };
    static const DateField kDates[] = {
        {111, "ddmmyyyy", &TTucaTitulo::DataOcorrencia},
    };

    // Lines are counted from 1 and the header is the first. Asking for line n + 1 stops the loop
    // before the last line: a file of five lines has 2, 3 and 4 read.
    for (int n = 2; aRetorno.contains(n + 1); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        // Only lines that begin with "1" describe a title; the others are passed over without
        // ending the loop.
        if (!line.text().startsWith('1'))
            continue;
        TTucaTitulo &t = novoTitulo(line);
        readFields(t, line, kTexts, kAmounts, kDates);
        // The bank leaves the occurrence blank for a title given back ("00").
        const int ocorrencia = LayoutRules::codeOrZero(line, 109, 2, "Código de ocorrência");
        // The type is what the program works with, while the code as read is kept beside it, so
        // two codes with the same type, such as 6 and 9, can still be told apart.
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
        t.OcorrenciaOriginal.setCodeRead(Occurrences::codeText(ocorrencia));
        // A due date of zeros leaves the title's own due date as it was.
        if (line.integerOr(149, 8, 0) != 0)
            t.setVencimento(line.date(149, "ddmmyyyy"));
        t.setValorDocumento(line.cents(157, 13, "Valor do título"));
        t.keepNossoNumero(line.field(71, 12));
        // Positions 300-307 are the date the amount is credited to the payee.
        if (line.integerOr(300, 8, 0) != 0) {
            t.DataCredito = line.date(300, "ddmmyyyy");
            t.DataBaixa = t.DataCredito;
        }
    }
}
