// CrediSIS: nosso-número digit, printed fields, barcode, and the CNAB 400 remittance and return.
#include "collection/banks/BancoCredisis.h"
#include "collection/banks/BancoBrasilFamily.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

using LayoutRules::numberField;

// Trims the convênio before its size is measured. The record form depends on that size, so a
// stored "123456 " still counts as six characters, and the header, the detail and
// FormatarNossoNumeroConvenio agree on it.
QString convenioCurto(const TTucaCedente &c)
{
    return c.Convenio.trimmed();
}

// Seven or more characters select the long form. Both the writing of a remittance and the reading
// of a return ask this about the registered convênio, so changing it between sending a file and
// reading its return changes the positions the return is read from.
bool convenioLongo(const TTucaCedente &c)
{
    return convenioCurto(c).size() >= 7;
}

// ---- CNAB 400

struct Header400
{
    // Held by reference: the struct is filled and used up within one call of
    // GerarRegistroHeader400.
    const TTucaCedente &c;
    QString hoje;
    int numeroRemessa;
};
using H = Header400;

// The positions both forms of the header share up to the remittance number; the convênio goes
// in 41-46 (short form) or in 130-136 (long form).
const Field<H> kHeader400Inicio[] = {
    {1, 11, Lit, "01REMESSA01"},
    {12, 15, Lit, "COBRANCA"},
    {27, 4, N, "Agência",
     [](const H &h) { return numberField(h.c.Agencia(), 4, QStringLiteral("Agência"), "header"); }},
    {31, 1, A, "Dígito da agência", [](const H &h) { return h.c.AgenciaDigito; }},
    {32, 8, N, "Conta",
     [](const H &h) { return numberField(h.c.Conta(), 8, QStringLiteral("Conta"), "header"); }},
    {40, 1, A, "Dígito da conta", [](const H &h) { return h.c.ContaDigito; }},
    {41, 6, N, "Convênio",
     [](const H &h) { return convenioLongo(h.c) ? QString() : convenioCurto(h.c); }},
    {47, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {77, 3, Lit, "097"},
    {80, 15, Lit, "097CENTRALCRED"},
    {95, 6, A, "Data de gravação", [](const H &h) { return h.hoje; }},
    {101, 7, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
};

// The blank field ends where the sequence number begins: 108 + 287 = 395. The shared table ends at
// 107 (101 + 7 = 108), so the two together cover the 400 positions without a gap.
const Field<H> kHeader400Curto[] = {
    {108, 287, A},
    {395, 6, Lit, "000001"},
};

// The same stretch as in the short form, opened for the convênio: 108 + 22 = 130, 130 + 7 = 137,
// 137 + 258 = 395. Moving one start means changing the blank field on either side of it.
const Field<H> kHeader400Longo[] = {
    {108, 22, A},
    {130, 7, N, "Convênio", [](const H &h) { return convenioCurto(h.c); }},
    {137, 258, A},
    {395, 6, Lit, "000001"},
};

// Values of a title prepared once for its detail and fine records.
struct Detalhe400
{
    // The title and the payee are references, so this struct must not outlive the
    // GerarRegistroTransacao400 call that fills it.
    const TTucaTitulo &t;
    const TTucaCedente &c;
    // Names the title in the errors raised while its fields are formatted.
    QString where;
    QString nossoNumero{};
    QString digito{};
    QString caracteristica{};
    QString ocorrencia{};
    QString instrucoes{};
    // Two characters: blanks, or the days until the protest when the instruction chosen for them
    // is 06.
    QString diasProtesto{};
    // Sequence number of the detail record. The fine record, built from the same values, prints
    // this number plus one.
    int sequencia = 0;

    const TTucaSacado &s() const { return t.Sacado(); }
};
using D = Detalhe400;

// Starts at position 2 because the record type differs between the forms, and stops at 31 (31 + 1
// = 32), where each form places its own convênio.
const Field<D> kDetalhe400Inicio[] = {
    {2, 2, A, "Tipo de inscrição do beneficiário",
     [](const D &d) { return LayoutRules::inscricao(d.c.TipoInscricao, "02"); }},
    {4, 14, N, "CNPJ/CPF do beneficiário", [](const D &d) { return digits(d.c.CNPJCPF()); }},
    {18, 4, N, "Agência",
     [](const D &d) { return numberField(d.c.Agencia(), 4, QStringLiteral("Agência"), d.where); }},
    {22, 1, A, "Dígito da agência", [](const D &d) { return d.c.AgenciaDigito; }},
    {23, 8, N, "Conta",
     [](const D &d) { return numberField(d.c.Conta(), 8, QStringLiteral("Conta"), d.where); }},
    {31, 1, A, "Dígito da conta", [](const D &d) { return d.c.ContaDigito; }},
};

// The long form marks its details with 7 and the short one with 1; the type sits in a table of its
// own so that the next positions can be shared.
const Field<D> kTipoLongo[] = {{1, 1, Lit, "7"}};
const Field<D> kTipoCurto[] = {{1, 1, Lit, "1"}};

// Positions 32 to 101 of the long form. The nosso número takes 17 places, seven of convênio and
// ten of number, and has no field for its digit, so the digit worked out for the title is not
// printed here.
const Field<D> kDetalhe400Longo[] = {
    {32, 7, AR, "Convênio", [](const D &d) { return convenioCurto(d.c); }},
    {39, 25, A, "Seu número", [](const D &d) { return d.t.SeuNumero(); }},
    {64, 17, N, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {81, 4, Lit, "0000"},
    {85, 7, A},
    {92, 3, N, "Modalidade", [](const D &d) { return d.c.Modalidade.trimmed(); }},
    {95, 7, Lit, "0000000"},
};

// Positions 32 to 101 of the short form: an eleven-place nosso número followed by its digit. It
// must end at 101 like the long table (89 + 13 = 102), since the same closing fields follow both.
const Field<D> kDetalhe400Curto[] = {
    {32, 6, AR, "Convênio", [](const D &d) { return convenioCurto(d.c); }},
    {38, 25, A, "Seu número", [](const D &d) { return d.t.SeuNumero(); }},
    {63, 11, AR, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {74, 1, A, "Dígito do nosso número", [](const D &d) { return d.digito; }},
    {75, 4, Lit, "0000"},
    {79, 7, A},
    {86, 3, N, "Modalidade", [](const D &d) { return d.c.Modalidade.trimmed(); }},
    {89, 13, Lit, "0000000000000"},
};

// Field of the discount date, with two values that are not dates: zeros for no discount, and
// sevens for one that runs until the due date.
QString dataDesconto(const TTucaTitulo &t)
{
    // The amount is tested first, so a date left in a title without a discount is not sent.
    if (t.ValorDesconto <= Currency())
        return QStringLiteral("000000");
    // A discount without a date of its own (or an old one) runs until the due date.
    if (!t.DataDesconto().isValid() || t.DataDesconto() <= QDate(2000, 1, 1))
        return QStringLiteral("777777");
    return date(t.DataDesconto(), "ddmmyy");
}

// The parts are trimmed one by one and joined with fixed separators, so an empty part still leaves
// its comma in the address.
QString endereco400(const TTucaSacado &s)
{
    return s.Logradouro.trimmed() + QStringLiteral(", ") + s.Numero.trimmed()
           + QStringLiteral(", ") + s.Complemento.trimmed();
}

// Positions 102 to 314, the same in both forms. The rest of the record, up to 400, comes from
// kFimDetalheCooperativa400, which is listed after this table when the detail is built. Amounts
// use the last member of a field, which gives cents, in place of the text one.
const Field<D> kDetalhe400Fim[] = {
    {102, 5, A, "Característica", [](const D &d) { return d.caracteristica; }},
    {107, 2, A, "Carteira", [](const D &d) { return d.t.Carteira(); }},
    {109, 2, A, "Ocorrência", [](const D &d) { return d.ocorrencia; }},
    {111, 10, A, "Número do documento", [](const D &d) { return d.t.NumeroDocumento(); }},
    {121, 6, A, "Vencimento", [](const D &d) { return date(d.t.Vencimento(), "ddmmyy"); }},
    {127, 13, N, "Valor do título", {}, [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
    {140, 3, Lit, "001"},
    {143, 4, Lit, "0000"},
    {147, 1, A},
    {148, 2, N, "Espécie do título",
     [](const D &d) {
         static const LayoutRules::Especie kEspecies[] = {
             {"DMI", "03"}, {"DSI", "05"}, {"NP", "12"}, {"RC", "17"}, {"ME", "21"}, {"NF", "23"},
         };
         return LayoutRules::especieCode(kEspecies, d.t.EspecieDoc);
     }},
    {150, 1, A, "Aceite",
     [](const D &d) {
         return d.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
     }},
    {151, 6, A, "Data de emissão", [](const D &d) { return date(d.t.DataDocumento(), "ddmmyy"); }},
    {157, 4, A, "Instruções", [](const D &d) { return d.instrucoes; }},
    {161, 13, N, "Juros de mora", {}, [](const D &d) { return centsOf(d.t.ValorMoraJuros); }},
    {174, 6, A, "Data do desconto", [](const D &d) { return dataDesconto(d.t); }},
    {180, 13, N, "Valor do desconto", {}, [](const D &d) { return centsOf(d.t.ValorDesconto); }},
    {193, 13, N, "Valor do IOF", {}, [](const D &d) { return centsOf(d.t.ValorIOF); }},
    {206, 13, N, "Valor do abatimento", {},
     [](const D &d) { return centsOf(d.t.ValorAbatimento); }},
    {219, 2, A, "Tipo de inscrição do pagador",
     [](const D &d) { return LayoutRules::inscricao(d.s().Pessoa, "00"); }},
    {221, 14, N, "CNPJ/CPF do pagador", [](const D &d) { return digits(d.s().CNPJCPF); }},
    {235, 37, AT, "Nome do pagador", [](const D &d) { return d.s().NomeSacado; }},
    {272, 3, A},
    {275, 40, AT, "Endereço do pagador", [](const D &d) { return endereco400(d.s()); }},
};

// The fine follows every detail, with code 9 when there is none.
const Field<D> kMulta400[] = {
    {1, 1, Lit, "5"},
    {2, 2, Lit, "99"},
    {4, 1, A, "Código da multa",
     [](const D &d) {
         return d.t.PercentualMulta() > 0 ? QStringLiteral("2") : QStringLiteral("9");
     }},
    {5, 6, A, "Data da multa",
     [](const D &d) {
         // The fine has no date of its own here: it takes the one from which interest runs, or six
         // zeros when the percentage is zero.
         return d.t.PercentualMulta() > 0 ? date(d.t.DataMoraJuros(), "ddmmyy")
                                        : QStringLiteral("000000");
     }},
    {11, 12, N, "Percentual de multa",
     [](const D &d) { return LayoutRules::hundredths(d.t.PercentualMulta()); }},
    {23, 372, A},
    {395, 6, N, "Sequencial", [](const D &d) { return QString::number(d.sequencia + 1); }},
};

// Carteiras 11 and 17 say whether the title is bound, discounted or vendor.
QString caracteristica(qint64 carteira, TTucaCaracTitulo carac)
{
    if (carteira != 11 && carteira != 17)
        return QString();
    switch (carac) {
    case TTucaCaracTitulo::tcVinculada: return QStringLiteral("02VIN");
    case TTucaCaracTitulo::tcDescontada: return QStringLiteral("04DSC");
    case TTucaCaracTitulo::tcVendor: return QStringLiteral("08VDR");
    // These two kinds have no code and leave the field blank. They are listed without a default so
    // that a compiler can warn when a new kind is added to the enumeration.
    case TTucaCaracTitulo::tcSimples:
    case TTucaCaracTitulo::tcCaucionada: break;
    }
    return QString();
}

} // namespace

TTucaBancoCredisis::TTucaBancoCredisis(TTucaBanco *owner) : PlainTrailer400(owner)
{
    Numero = 97;
    Digito = 3;
    Nome = QStringLiteral("CrediSIS");
    // Six is also the width the sequence takes at the end of MontarCampoNossoNumero. lerRetorno400
    // replaces it for the time of a reading.
    TamanhoMaximoNossoNum = 6;
    TamanhoAgencia = 4;
    TamanhoConta = 12;
    TamanhoCarteira = 2;
    CodigosMoraAceitos = QStringLiteral("123");
    Codigos = CredisisCodes::tabelas();
    // The pointer stays valid for the life of the object because remessa240() returns a static.
    Remessa240 = &remessa240();
}

// Digit of the title's number. Eleven minus the remainder gives one figure for remainders 2 to 10
// (remainder 4 gives 7), but 11 and 10 for remainders 0 and 1, which are replaced by 1 and 0.
QString TTucaBancoCredisis::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    const LayoutRules::CheckDigit r = LayoutRules::modulo11(Modulo, titulo.NossoNumero());
    if (r.remainder == 0)
        return QStringLiteral("1");
    if (r.remainder == 1)
        return QStringLiteral("0");
    return QString::number(11 - r.remainder);
}

// Joins twenty digits: bank (3), payee digit (1), agência (4), convênio (6) and number (6). With
// payee digit 5, agência 1234, convênio 123456 and number 000042 the result is
// 09751234123456000042. The barcode relies on this size, and segment Q of the CNAB 240 on the bank
// coming first.
QString TTucaBancoCredisis::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    const TTucaCedente &c = cedente();
    // The fourth digit identifies the payee: the modulo-11 digit of its CNPJ/CPF (weights 2
    // to 9 from the right, 11 minus the remainder, 0, 10 and 11 becoming 1), as the bank
    // computes it; the digit of the sequence would make slips the bank does not recognise.
    const QString documento = digits(c.CNPJCPF());
    // An empty document would still yield a digit below, and with it a number that belongs to no
    // payee, so the title is refused with a message that tells the user what to fill in.
    if (documento.isEmpty()) {
        throw Error(QStringLiteral("O nosso número da CrediSIS leva um dígito do CNPJ/CPF do "
                                   "beneficiário: informe-o no cadastro do beneficiário."));
    }
    const int resto = LayoutRules::modulo11(Modulo, documento).remainder;
    // Remainder 4 gives 7, while 0 and 1 both give 1. This is not the rule of
    // CalcularDigitoVerificador, where remainder 1 gives 0, so the two cannot share one function.
    const int digitoCedente = resto <= 1 ? 1 : 11 - resto;
    return zeroPad(QString::number(Numero), 3, QStringLiteral("Banco"), where)
           + QString::number(digitoCedente)
           + numberField(c.Agencia(), 4, QStringLiteral("Agência"), where)
           + numberField(c.Convenio, 6, QStringLiteral("Convênio"), where)
           + numberField(titulo.NossoNumero(), 6, QStringLiteral("Nosso número"), where);
}

// Joins the 43 digits that surround the check digit: bank (3), currency 9, due date factor (4),
// amount in cents (10), five zeros and the twenty of the nosso número. An amount of 150,00 goes in
// as 0000015000. barcodeWithCheckDigit then adds the 44th.
QString TTucaBancoCredisis::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    return barcodeWithCheckDigit(
        zeroPad(QString::number(Numero), 3, QStringLiteral("Banco"), where) + '9'
        + CalcularFatorVencimento(titulo.Vencimento())
        + zeroPad(cents(titulo.ValorDocumento()), 10, QStringLiteral("Valor do título"), where)
        + QStringLiteral("00000") + MontarCampoNossoNumero(titulo));
}

QString TTucaBancoCredisis::MontarCampoCodigoCedente(const TTucaTitulo &)
{
    const TTucaCedente &c = cedente();
    const QString conta = c.Conta().trimmed();
    // Leading zeros are dropped for print, so account 00012345 with digit 6 ends the field as
    // 12345-6. An account that is not a number gives an empty text here and is printed as 0.
    const QString semZeros = isNumber(conta) ? LayoutRules::withoutLeadingZeros(conta) : QString();
    return c.Agencia() + '-' + c.AgenciaDigito + '/'
           + (semZeros.isEmpty() ? QStringLiteral("0") : semZeros) + '-' + c.ContaDigito;
}

// Prints carteira 17 with modalidade 019 as 17/019, and the carteira alone when there is no
// modalidade.
QString TTucaBancoCredisis::MontarCampoCarteira(const TTucaTitulo &titulo)
{
    const QString &modalidade = cedente().Modalidade;
    return modalidade.isEmpty() ? titulo.Carteira() : titulo.Carteira() + '/' + modalidade;
}

// Puts the convênio in front of the number, padded to fill the field of the form. For number 42,
// convênio 1234 gives 12340000042, 123456 gives 12345600042, and 1234567 gives 12345670000000042:
// eleven digits in the short form, seventeen in the long one.
QString TTucaBancoCredisis::FormatarNossoNumeroConvenio(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    // The convênio chooses the form the same way the remittance does: blanks around it do
    // not make it longer.
    const QString conv = convenioCurto(cedente());
    const QString &n = titulo.NossoNumero();
    const QString k = titulo.Carteira().trimmed();
    const int tamanho = CalcularTamMaximoNossoNumero(titulo.Carteira(), n, conv);
    // Zeros in front are removed before padding, so a number stored as 0000000042 still fits the
    // five places left beside a six-digit convênio.
    const auto parte = [&where](const QString &v, int width, const QString &what) {
        return zeroPad(LayoutRules::withoutLeadingZeros(v), width, what, where);
    };
    const QString nn = QStringLiteral("Nosso número");
    if ((k == QLatin1String("16") || k == QLatin1String("18")) && conv.size() == 6
        && tamanho == 17)
        return parte(n, 17, nn);
    if (conv.size() <= 4)
        return zeroPad(conv, 4, QStringLiteral("Convênio"), where) + parte(n, 7, nn);
    // A convênio of five characters gets a zero in front, 12345 becoming 012345, so that the whole
    // keeps its eleven digits.
    if (conv.size() <= 6)
        return zeroPad(conv, 6, QStringLiteral("Convênio"), where) + parte(n, 5, nn);
    if (conv.size() == 7)
        return conv + parte(n, 10, nn);
    // With a convênio of more than seven characters the number goes as the title holds it, without
    // prefix or padding.
    return n;
}

void TTucaBancoCredisis::GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa)
{
    const TTucaCedente &c = cedente();
    const H h{c, date(TucaBoleto()->now().date(), "ddmmyy"), numeroRemessa};
    const QString where = QStringLiteral("header");
    // The opening table is joined with the ending of the form in use. Its line must be the first
    // in the list, because the details take their sequence from the size of the list.
    aRemessa << upperAscii(convenioLongo(c)
                               ? buildRecordParts<H>({kHeader400Inicio, kHeader400Longo}, h, 400,
                                                     where)
                               : buildRecordParts<H>({kHeader400Inicio, kHeader400Curto}, h, 400,
                                                     where));
}

namespace {

// The instruction of a title sent without a protest.
constexpr const char *kNaoProtestar = "07";

} // namespace

// Adds two records per title, the detail and its fine. The tables only read from d, so the values
// that depend on the carteira, the convênio or the protest are settled first.
void TTucaBancoCredisis::GerarRegistroTransacao400(const TTucaTitulo &titulo,
                                                   QStringList &aRemessa)
{
    const QString where = recordOf(titulo);
    const TTucaCedente &c = cedente();
    const bool longo = convenioLongo(c);
    D d{titulo, c, where};

    // In these carteiras the bank numbers the title itself.
    const qint64 carteira =
        LayoutRules::requireNumber(titulo.Carteira(), QStringLiteral("Carteira"), where);
    // Carteiras 11, 31 and 51 leave the number to the bank whoever issues the slip; 12, 15 and 17
    // do so unless the payee issues it.
    const bool bancoNumera =
        carteira == 11 || carteira == 31 || carteira == 51
        || ((carteira == 12 || carteira == 15 || carteira == 17)
            && c.ResponEmissao != TTucaResponEmissao::tbCliEmite);
    if (bancoNumera) {
        // Zeros over the full width of the field stand for a number still to be given: 17 in the
        // long form, 11 in the short one. The digit is left blank, as there is nothing to compute
        // it from.
        d.nossoNumero = QString(longo ? 17 : 11, '0');
        d.digito = QStringLiteral(" ");
    } else {
        d.nossoNumero = FormatarNossoNumeroConvenio(titulo);
        d.digito = CalcularDigitoVerificador(titulo);
    }
    d.caracteristica = caracteristica(carteira, c.CaracTitulo);
    d.ocorrencia = codigoOcorrencia400(titulo.OcorrenciaOriginal.Tipo);

    const auto dois = [&where](const QString &v, const QString &what) {
        return zeroPad(v.trimmed(), 2, what, where);
    };
    const QString i1 = titulo.Instrucao1().trimmed();
    const QString i2 = dois(titulo.Instrucao2(), QStringLiteral("Instrução 2"));
    const QDate venc = titulo.Vencimento();
    d.diasProtesto = QStringLiteral("  ");
    // A protest date equal to the due date or earlier counts as no protest and takes the other
    // branch.
    if (titulo.DataProtesto().isValid() && titulo.DataProtesto() > venc) {
        // Protest in 3, 4 or 5 days has an instruction of its own; any other term is 06 with
        // the days. An instruction the title already gives in its first place is kept, save
        // the "do not protest" this layout leaves in a title it sent without a protest: a
        // protest date set since replaces it.
        const int dias = daysBetween(venc, titulo.DataProtesto());
        QString k;
        // Due on the 10th with protest on the 14th gives 4 days and instruction 04, and the days
        // field stays blank. Protest on the 20th gives 06 with 10 in the days field; one or two
        // days also go as 06.
        if (dias >= 3 && dias <= 5) {
            k = dois(QString::number(dias), QStringLiteral("Instrução de protesto"));
        } else {
            k = QStringLiteral("06");
            d.diasProtesto = dois(QString::number(dias), QStringLiteral("Dias para protesto"));
        }
        // When the title's own instruction wins, the days set above still go in the record.
        const QString propria = i1.isEmpty() || i1 == QLatin1String(kNaoProtestar)
                                    ? k
                                    : dois(i1, QStringLiteral("Instrução 1"));
        d.instrucoes = propria + i2;
    } else {
        // No protest: the first instruction is "do not protest", and the title keeps it.
        d.instrucoes = QLatin1String(kNaoProtestar) + i2;
        // The parameter is const, so the change is made on the same title in the list. If it is
        // not found there, the record alone carries the 07. When the remittance is generated
        // again, the 07 kept here is what the protest branch recognises and may replace.
        if (TTucaTitulo *proprio = tituloDaLista(titulo))
            proprio->Instrucao1() = QLatin1String(kNaoProtestar);
    }

    // The list already holds the header and two records for each earlier title: the first detail
    // is 2 and its fine 3, the next detail 4. The detail must therefore be appended right after
    // this count, with the fine behind it.
    d.sequencia = int(aRemessa.size()) + 1;
    const QString detalhe =
        longo ? buildRecordParts<D>({kTipoLongo, kDetalhe400Inicio, kDetalhe400Longo,
                                     kDetalhe400Fim, kFimDetalheCooperativa400<D>},
                                    d, 400, where)
              : buildRecordParts<D>({kTipoCurto, kDetalhe400Inicio, kDetalhe400Curto,
                                     kDetalhe400Fim, kFimDetalheCooperativa400<D>},
                                    d, 400, where);
    const QString multa = buildRecord<D>(kMulta400, d, 400, where);
    aRemessa << upperAscii(detalhe) << upperAscii(multa);
}

// What differs between the two forms of the CNAB 400 return.
struct TTucaBancoCredisis::Retorno400
{
    int tamanhoNossoNumero;
    int convenioStart;
    int convenioWidth;
    // A set of characters and not a code: "17" accepts a detail that begins with 1 or with 7.
    const char *tiposDetalhe; // first characters of a detail record
    int seuNumeroStart;
    int motivoStart;
    // In the long form this points past the seven digits of convênio, so only the number itself is
    // read.
    int nossoNumeroStart;
    int nossoNumeroWidth;
    bool codigoLiquidacaoComoLido; // "06" as read, or "6"
};

// The registered convênio chooses the form; the file is not examined for it.
void TTucaBancoCredisis::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    if (convenioLongo(cedente()))
        LerRetorno400Convenio7(aRetorno);
    else
        LerRetorno400Convenio6(aRetorno);
}

void TTucaBancoCredisis::LerRetorno400Convenio6(const Cnab::ReturnFile &aRetorno)
{
    // The values follow the order of the fields in Retorno400, so a field inserted there shifts
    // the ones after it in both forms.
    lerRetorno400(aRetorno, {11, 41, 6, "1", 38, 81, 63, 11, false});
}

void TTucaBancoCredisis::LerRetorno400Convenio7(const Cnab::ReturnFile &aRetorno)
{
    // The number is read from 71, since the remittance writes the seventeen digits from 64 and the
    // first seven are the convênio (64 + 7 = 71). The convênio of the header is read at 150 here,
    // not at 130 as the remittance writes it.
    lerRetorno400(aRetorno, {20, 150, 7, "17", 39, 87, 71, 10, true});
}

// Reads both forms, which differ in the values of forma. The bank and the payee's account are
// checked before the first title is created, so an exception there leaves the list without titles
// from that file.
void TTucaBancoCredisis::lerRetorno400(const Cnab::ReturnFile &aRetorno, const Retorno400 &forma)
{
    // The file's nosso números are wider than the ones this bank prints; the configured size
    // comes back however the reading ends.
    const NossoNumSizeDuring size(*this, forma.tamanhoNossoNumero);

    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    LayoutRules::checkReturnBank(*this, header, 77, Numero);
    const PayeeFromFile payee = BancoBrasilFamily::payeeOfHeader400(
        header, *boleto, header.at(forma.convenioStart, forma.convenioWidth));
    ValidarDadosRetorno(payee.agencia, payee.conta);
    checkAccount(BancoBrasilFamily::contaDoCabecalho400(payee));
    if (boleto->LeCedenteRetorno)
        takePayee(payee);

    static const TextField kTexts[] = {
        {117, 10, nullptr, &TTucaTitulo::keepNumeroDocumento},
    };
    static const DateField kDates[] = {
        {111, "ddmmyy", &TTucaTitulo::DataOcorrencia},
        {176, "ddmmyy", &TTucaTitulo::DataCredito},
    };
    const QString tipos = QString::fromLatin1(forma.tiposDetalhe);

    // The last line is the trailer.
    for (int n = 2; aRetorno.contains(n + 1); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        // Blank lines are tested first because they have no first character to compare. Records of
        // other types are passed over.
        if (line.text().isEmpty() || !tipos.contains(line.charAt(1)))
            continue;
        TTucaTitulo &t = novoTitulo(line);
        t.setSeuNumero(line.at(forma.seuNumeroStart, 25));
        readFields(t, line, kTexts, creditos400(), {});
        // A second pass because one call takes a single table of amounts: credits went in the
        // first and expenses go in this one.
        readFields(t, line, {}, despesas400(), kDates);
        applyReturnOccurrence(t, line, 109);
        const int codigo = line.integer(109, 2, "Código de ocorrência");
        // Read after applyReturnOccurrence, which sets the occurrence of the title from position
        // 109; the descriptions below depend on it.
        const TTucaTipoOcorrencia tipo = t.OcorrenciaOriginal.Tipo;
        if ((codigo >= 5 && codigo <= 8) || codigo == 15 || codigo == 46) {
            // For occurrence 06 the long form stores "06" and the short one "6", so code that
            // compares this value has to know the form.
            t.CodigoLiquidacao =
                forma.codigoLiquidacaoComoLido ? line.at(109, 2) : QString::number(codigo);
            t.CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(tipo);
        }
        // The motive and its description are added together, which keeps the two lists at the same
        // size and in the same order.
        if (codigo >= 2 && codigo <= 10) {
            // Blanks are motive 00; anything else that is not a number fails the line.
            t.MotivoRejeicaoComando() << line.at(forma.motivoStart, 2);
            t.DescricaoMotivoRejeicaoComando() << CodMotivoRejeicaoToDescricao(
                tipo, LayoutRules::codeOrZero(line, forma.motivoStart, 2, "Motivo"));
        }
        t.setVencimento(line.date(147, "ddmmyy"));
        t.setValorDocumento(line.cents(153, 13, "Valor do título"));
        t.setCarteira(line.view(107, 2));
        // The number is stored while the wider size set at the top is still in force, which ends
        // when this method returns.
        t.keepNossoNumero(line.field(forma.nossoNumeroStart, forma.nossoNumeroWidth));
    }
}
