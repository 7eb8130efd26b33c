/*
 * Builds the nosso número, barcode and CNAB 400 remittance of a bank whose slips and files carry
 * different bank numbers: the barcode uses Numero (237), while the remittance names 320 through
 * kBic. The nosso número has two check digits as well, one for the printed number and one for the
 * file, and they follow different rules. payeePart gives the five payee digits shared by the
 * barcode, the printed number and its check digit. Each title becomes two consecutive records,
 * built from one Detalhe by two field tables. The header goes first, because the sequence numbers
 * are counted from the output list.
 */
#include "collection/banks/BancoBic.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "collection/banks/ClassicCnab400Codes.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;

// Return occurrences: the classic CNAB 400 table with these rows over it (16 is only a
// payment by cheque, and 34 and 99 have texts).
const Code kOcorrencias[] = {
    // The entry refused keeps its own code (03) before 99, which reads as one too.
    {3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {16, toRetornoTituloPagoEmCheque, "16-Titulo Pago em Cheque - Vinculado"},
    {34, toRetornoRetiradoDeCartorio, "34-Retirado de Cartório e Manutenção Carteira"},
    {99, toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
};

// The codes don't follow the order of the rows: after CS at 04 come ND at 11 and DS at 12, so a
// new species needs its code written out.
const LayoutRules::Especie kEspecies[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"},
};

// The bank that the remittance names.
const char *const kBic = "320";

// Refers to the payee without copying it, so it lives only as long as the building of the record.
struct Header
{
    const TTucaCedente &c;
    QString hoje{};
    int numeroRemessa = 0;
};

// The rows run from 1 to 400 without a gap; a field that changes width has to be balanced by the
// blanks beside it.
const Field<Header> kHeader[] = {
    {1, 11, Lit, "01REMESSA02"},
    {12, 15, Lit, "COBRANCA"},
    {27, 10, N, "Código de transmissão", [](const Header &h) { return h.c.CodigoTransmissao; }},
    {37, 7, A},
    {44, 3, N, "Modalidade", [](const Header &h) { return h.c.Modalidade; }},
    {47, 30, AT, "Nome do cedente", [](const Header &h) { return h.c.Nome; }},
    {77, 3, Lit, kBic},
    {80, 15, Lit, "BICBANCO"},
    {95, 6, A, "Data de gravação", [](const Header &h) { return h.hoje; }},
    {101, 5, Lit, "01600"},
    {106, 3, Lit, "BPI"},
    {109, 7, N, "Número da remessa",
     [](const Header &h) { return QString::number(h.numeroRemessa); }},
    {116, 279, A},
    {395, 6, Lit, "000001"},
};

// Values of a title worked out once for its two detail records.
struct Detalhe
{
    const TTucaTitulo &t;
    const TTucaCedente &c;
    QString tipoInscricao{};
    QString nossoNumero{};
    QString carteira{};
    QString ocorrencia{};
    QString especie{};
    QString instrucoes{};
    // Stays empty unless a protest is asked for, which leaves positions 392 and 393 blank.
    QString diasProtesto{};
    QString tipoAvalista{};
    // The one value that changes between the two records of a title.
    int sequencia = 0;

    const TTucaSacado &s() const { return t.Sacado(); }
};
using D = Detalhe;

// Shared by both detail tables, so the two records of a title carry the same payee document.
QString cnpjCedente(const D &d)
{
    return digits(d.c.CNPJCPF());
}

// First record of a title, with its values, dates and payer. The nosso número has 7 positions: six
// digits and the file's check digit.
const Field<D> kDetalhe1[] = {
    {1, 1, Lit, "1"},
    {2, 2, A, "Tipo de inscrição do cedente", [](const D &d) { return d.tipoInscricao; }},
    {4, 15, N, "CNPJ/CPF do cedente", cnpjCedente},
    {19, 10, N, "Código de transmissão", [](const D &d) { return d.c.CodigoTransmissao; }},
    {29, 34, A},
    {63, 1, Lit, "0"},
    {64, 7, A, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {71, 37, A},
    {108, 1, A, "Código da carteira", [](const D &d) { return d.carteira; }},
    {109, 2, A, "Ocorrência", [](const D &d) { return d.ocorrencia; }},
    {111, 10, A, "Seu número", [](const D &d) { return d.t.SeuNumero(); }},
    {121, 6, A, "Vencimento", [](const D &d) { return date(d.t.Vencimento(), "ddmmyy"); }},
    {127, 13, N, "Valor do título", {}, [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
    {140, 3, Lit, kBic},
    {143, 5, Lit, "00900"},
    {148, 2, A, "Espécie do título", [](const D &d) { return d.especie; }},
    {150, 1, Lit, "N"},
    {151, 6, A, "Data de emissão", [](const D &d) { return date(d.t.DataDocumento(), "ddmmyy"); }},
    {157, 4, A, "Instruções", [](const D &d) { return d.instrucoes; }},
    {161, 13, N, "Juros de mora", {}, [](const D &d) { return centsOf(d.t.ValorMoraJuros); }},
    {174, 6, A, "Data limite do desconto",
     [](const D &d) { return LayoutRules::dataDesconto400(d.t.DataDesconto()); }},
    {180, 13, N, "Valor do desconto", {}, [](const D &d) { return centsOf(d.t.ValorDesconto); }},
    {193, 13, N, "Valor do IOF", {}, [](const D &d) { return centsOf(d.t.ValorIOF); }},
    {206, 13, N, "Valor do abatimento", {},
     [](const D &d) { return centsOf(d.t.ValorAbatimento); }},
    {219, 2, A, "Tipo de inscrição do sacado",
     [](const D &d) { return LayoutRules::inscricao(d.s().Pessoa); }},
    {221, 15, N, "CNPJ/CPF do sacado", [](const D &d) { return digits(d.s().CNPJCPF); }},
    {236, 40, AT, "Nome do sacado", [](const D &d) { return d.s().NomeSacado; }},
    {276, 40, AT, "Endereço do sacado",
     [](const D &d) { return (d.s().Logradouro + ' ' + d.s().Numero).trimmed(); }},
    {316, 12, AT, "Bairro do sacado", [](const D &d) { return d.s().Bairro; }},
    {328, 8, A, "CEP do sacado", [](const D &d) { return digits(d.s().CEP); }},
    {336, 15, AT, "Cidade do sacado", [](const D &d) { return d.s().Cidade; }},
    {351, 2, A, "UF do sacado", [](const D &d) { return d.s().UF; }},
    {353, 1, A, "Código da multa",
     [](const D &d) {
         // "2" announces a fine and "3" none, but the next two fields are filled either way. The
         // date is the day after the due date, so a title due on the 10th sends the 11th.
         return d.t.PercentualMulta() > 0 ? QStringLiteral("2") : QStringLiteral("3");
     }},
    {354, 6, A, "Data da multa",
     [](const D &d) { return date(d.t.Vencimento().addDays(1), "ddmmyy"); }},
    {360, 13, N, "Percentual de multa",
     [](const D &d) { return LayoutRules::hundredths(d.t.PercentualMulta()); }},
    {373, 19, A},
    {392, 2, A, "Dias para protesto", [](const D &d) { return d.diasProtesto; }},
    {394, 1, Lit, "9"},
    {395, 6, N, "Sequencial", {}, [](const D &d) -> int64_t { return d.sequencia; }},
};

// Second record of a title. Positions 2 to 107 have the same rows as kDetalhe1 and must stay equal
// to them; after them come the payer's name again and the guarantor.
const Field<D> kDetalhe2[] = {
    {1, 1, Lit, "2"},
    {2, 2, A, "Tipo de inscrição do cedente", [](const D &d) { return d.tipoInscricao; }},
    {4, 15, N, "CNPJ/CPF do cedente", cnpjCedente},
    {19, 10, N, "Código de transmissão", [](const D &d) { return d.c.CodigoTransmissao; }},
    {29, 34, A},
    {63, 1, Lit, "0"},
    {64, 7, A, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {71, 37, A},
    {108, 40, AT, "Nome do sacado", [](const D &d) { return d.s().NomeSacado; }},
    {148, 2, A, "Tipo de inscrição do avalista", [](const D &d) { return d.tipoAvalista; }},
    {150, 15, N, "CNPJ/CPF do avalista", [](const D &d) { return digits(d.s().Avalista()); }},
    {165, 230, A},
    {395, 6, N, "Sequencial", {}, [](const D &d) -> int64_t { return d.sequencia; }},
};

} // namespace

// Numero goes into the barcode and kBic into the remittance, so changing one leaves the other as
// it was. The sizes of 4, 2, 6 and 7 are also the widths that MontarCodigoBarras writes out for
// itself.
TTucaBancoBic::TTucaBancoBic(TTucaBanco *owner) : PlainTrailer400(owner)
{
    Numero = 237;
    Digito = 2;
    Nome = QStringLiteral("Bradesco");
    TamanhoMaximoNossoNum = 6;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
    Codigos = BicCodes::tabelas();
}

// Drops the first digit of the modality and appends the payee code: "123" and "456" give "23456".
// Throws unless both have three digits, so the printed number, its check digit and the barcode all
// fail for a payee not set up this way.
QString TTucaBancoBic::payeePart(const TTucaTitulo &titulo) const
{
    const TTucaCedente &c = cedente();
    const QString modalidade = c.Modalidade.trimmed();
    // The barcode's free field has room for exactly these five digits.
    if (modalidade.size() != 3 || !isNumber(modalidade) || c.CodigoCedente.size() != 3
        || !isNumber(c.CodigoCedente)) {
        throw Error(QStringLiteral("O nosso número do %1 não pode ser montado: o Bic Banco "
                                   "exige a modalidade do cedente com 3 dígitos (informada: "
                                   "\"%2\") e o código do cedente com 3 dígitos (informado: "
                                   "\"%3\").")
                        .arg(recordOf(titulo), c.Modalidade, c.CodigoCedente));
    }
    return modalidade.mid(1, 2) + c.CodigoCedente;
}

// The printed number's digit, modulo 11 with weights up to 7 over carteira, payee digits and
// number. A remainder of 1 would give 10, which has no single digit, and becomes "P"; 0 gives "0"
// and the rest 11 minus the remainder, so 4 gives "7".
QString TTucaBancoBic::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    const LayoutRules::CheckDigit r = LayoutRules::modulo11(
        Modulo, titulo.Carteira() + payeePart(titulo) + titulo.NossoNumero(), 7);
    if (r.remainder == 1)
        return QStringLiteral("P");
    if (r.remainder == 0)
        return QStringLiteral("0");
    return QString::number(11 - r.remainder);
}

// The file's digit covers the modality and the number, without carteira or payee code, and has no
// "P". A remainder of 0 gives "1" here where the printed digit would be "0", so the two can't
// stand in for each other.
QString TTucaBancoBic::CalcularDigitoVerificadorArquivo(const TTucaTitulo &titulo)
{
    const LayoutRules::CheckDigit r =
        LayoutRules::modulo11(Modulo, cedente().Modalidade + titulo.NossoNumero());
    if (r.remainder == 0 || r.remainder == 10)
        return QStringLiteral("1");
    // 11 - 1 would be 10, two characters in a field with room for one digit.
    if (r.remainder == 1)
        return QStringLiteral("0");
    return QString::number(11 - r.remainder);
}

// Pads each part to its fixed width before joining, since a short part would shift everything
// after it in the free field.
QString TTucaBancoBic::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const TTucaCedente &c = cedente();
    const QString where = recordOf(titulo);
    const QString agencia =
        LayoutRules::digitsField(c.Agencia(), 4, QStringLiteral("Agência"), where);
    const QString carteira = zeroPad(titulo.Carteira(), 2, QStringLiteral("Carteira"), where);
    const QString nossoNumero =
        zeroPad(titulo.NossoNumero(), 6, QStringLiteral("Nosso número"), where);
    const QString conta = LayoutRules::digitsField(c.Conta(), 7, QStringLiteral("Conta"), where);
    // The widths 4 + 2 + 5 + 6 + 7 + 1 make the 25 digits of the free field: agency 1234, carteira
    // 9, payee digits 23456, number 1 and account 1234567 give 1234 09 23456 000001 1234567 0.
    const QString campoLivre =
        agencia + carteira + payeePart(titulo) + nossoNumero + conta + QStringLiteral("0");
    // Bank (3), currency digit 9, due factor (4), value in cents (10) and free field (25) are 43
    // digits, and the barcode's check digit is the 44th.
    return barcodeWithCheckDigit(
        QString::number(Numero).rightJustified(3, '0') + QStringLiteral("9")
        + CalcularFatorVencimento(titulo.Vencimento())
        + zeroPad(cents(titulo.ValorDocumento()), 10, QStringLiteral("Valor do título"), where)
        + campoLivre);
}

// Carteira "09", payee digits "23456" and number "000001" read "09/23456000001-" followed by the
// printed check digit, not the file's.
QString TTucaBancoBic::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    return titulo.Carteira() + '/' + payeePart(titulo) + titulo.NossoNumero() + '-'
           + CalcularDigitoVerificador(titulo);
}

// Both halves carry their digit after a hyphen, so the shape is "1234-5/1234567-8".
QString TTucaBancoBic::MontarCampoCodigoCedente(const TTucaTitulo &)
{
    const TTucaCedente &c = cedente();
    return c.Agencia() + '-' + c.AgenciaDigito + '/' + c.Conta() + '-' + c.ContaDigito;
}

// The remittance number goes into seven positions at 109, and the date comes from the boleto's
// now().
void TTucaBancoBic::GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa)
{
    const Header h{cedente(), date(TucaBoleto()->now().date(), "ddmmyy"), numeroRemessa};
    aRemessa << upperAscii(buildRecord<Header>(kHeader, h, 400, QStringLiteral("registro header")));
}

// Prepares the values both records share, then appends the two together. The errors raised for the
// carteira or the fields come before anything is appended.
void TTucaBancoBic::GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa)
{
    const TTucaCedente &c = cedente();
    const QString where = recordOf(titulo);
    D d{titulo, c};

    // pOutras leaves the type empty, so it goes as blanks in both records.
    switch (c.TipoInscricao) {
    case TTucaPessoa::pFisica: d.tipoInscricao = QStringLiteral("01"); break;
    case TTucaPessoa::pJuridica: d.tipoInscricao = QStringLiteral("02"); break;
    case TTucaPessoa::pOutras: break;
    }

    // A title the bank numbers itself goes without the file's check digit.
    const bool bancoNumera =
        c.ResponEmissao != TTucaResponEmissao::tbCliEmite && titulo.NossoNumero().isEmpty();
    // "0" takes the place of the check digit when the payee doesn't issue the slip and the title
    // has no number. A title that already has a number gets a computed digit whoever issues it.
    d.nossoNumero =
        titulo.NossoNumero()
        + (bancoNumera ? QStringLiteral("0") : CalcularDigitoVerificadorArquivo(titulo));

    // The file has one position for the carteira: "4" stands for carteira 09, and another
    // carteira goes as its own one digit; a carteira that needs two digits has no code here.
    const QString carteira = titulo.Carteira().trimmed();
    // toInt() gives 0 for text that isn't a number, so isNumber has to guard it, or such a
    // carteira would go as "0". "9" and "09" both become "4", "06" becomes "6", and "12" raises
    // the error.
    const bool numerica = isNumber(carteira);
    if (numerica && carteira.toInt() == 9) {
        d.carteira = QStringLiteral("4");
    } else if (numerica && carteira.toInt() < 10) {
        d.carteira = QString::number(carteira.toInt());
    } else {
        throw Error(QStringLiteral("A carteira \"%1\" do %2 não tem código de uma posição no "
                                   "arquivo de remessa do Bic Banco.")
                        .arg(titulo.Carteira(), where));
    }

    // Has to be set before the instructions, which test it for "31".
    d.ocorrencia =
        LayoutRules::remittanceCode(ClassicCnab400::instrucoes(), titulo.OcorrenciaOriginal.Tipo);
    d.especie = LayoutRules::especieCode(kEspecies, titulo.EspecieDoc);

    const QDate venc = titulo.Vencimento();
    // A protest date after the due date comes first, even for occurrence 31: due on the 10th and
    // protested on the 15th sends "0700" here and "05" in the days field. Without one, 31 sends
    // "9999", and any other occurrence sends the title's two instructions.
    if (titulo.DataProtesto().isValid() && titulo.DataProtesto() > venc) {
        d.instrucoes = QStringLiteral("0700");
        d.diasProtesto = zeroPad(QString::number(daysBetween(venc, titulo.DataProtesto())), 2,
                                 QStringLiteral("Dias para protesto"), where);
    } else if (d.ocorrencia == QLatin1String("31")) {
        d.instrucoes = QStringLiteral("9999");
    } else {
        d.instrucoes = zeroPad(titulo.Instrucao1().trimmed(), 2, QStringLiteral("Instrução 1"), where)
                       + zeroPad(titulo.Instrucao2().trimmed(), 2, QStringLiteral("Instrução 2"),
                                 where);
    }

    // The type follows from the document's length: 14 digits is a company (02), any other length a
    // person (01). With no guarantor the type stays empty.
    const QString avalista = titulo.Sacado().Avalista().trimmed();
    if (!avalista.isEmpty())
        d.tipoAvalista =
            digits(avalista).size() == 14 ? QStringLiteral("02") : QStringLiteral("01");

    // With only the header in the list the first title takes 2 and 3, and the next takes 4 and 5.
    d.sequencia = int(aRemessa.size()) + 1;
    // Both records are built before either is appended, so an error in the second doesn't leave
    // the file with half a title.
    const QString registro1 = buildRecord<D>(kDetalhe1, d, 400, where);
    d.sequencia += 1;
    const QString registro2 = buildRecord<D>(kDetalhe2, d, 400, where);
    aRemessa << upperAscii(registro1) << upperAscii(registro2);
}

// This bank's own rows are listed ahead of the classic ones, so that they prevail for codes 3, 16,
// 34 and 99. The 400 and 240 layouts share one motive table.
Occurrences::BankCodes BicCodes::tabelas()
{
    return {.retornoComum = {kOcorrencias, ClassicCnab400::ocorrencias()},
            .instrucoes = ClassicCnab400::instrucoes(),
            .motivos400 = ClassicCnab400::motivos(),
            .motivos240 = ClassicCnab400::motivos()};
}
