// Caixa SICOB: nosso números by carteira and their digit, the payee-code digits, barcode,
// printed fields, and the CNAB 400 remittance and return.
#include "collection/banks/CaixaEconomicaSICOB.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "collection/ReturnDetails.h"
#include "collection/banks/BancoBrasilFamily.h"

#include <algorithm>

using namespace Cnab;

namespace {

// The last `width` digits of a number: zeros in front are dropped, and a number with more
// significant digits is refused rather than cut.
QString ultimos(const QString &numero, int width, const QString &where)
{
    // The number is cut down to its digits before it is measured, so punctuation and zeros in
    // front take no room: "00012-3" in width 8 becomes 123 and then "00000123", while nine
    // significant digits in width 8 are refused, with `where` telling which record is meant.
    return zeroPad(LayoutRules::withoutLeadingZeros(digits(numero)), width,
                   QStringLiteral("Nosso número"), where);
}

// Only the first three characters count, so "870" and "870123" both match. An empty or non-numeric
// convênio becomes -1 and can't match.
bool convenio870(const QString &convenio)
{
    return toIntOr(convenio.left(3), -1) == 870;
}

// ---- CNAB 400

struct Header400
{
    const TTucaCedente &c;
    QString codigoCedente;
    QString hoje;
    int numeroRemessa;
};
using H = Header400;

// The rows cover positions 1 to 400 without a gap, each one starting where the last ended (27 + 16
// = 43). Changing a width therefore means moving every row after it. Rows without a label and a
// function, such as 43 and 101, are filler.
const Field<H> kHeader400[] = {
    {1, 11, Lit, "01REMESSA01"},
    {12, 15, Lit, "COBRANCA"},
    {27, 16, N, "Código do beneficiário", [](const H &h) { return h.codigoCedente; }},
    {43, 4, A},
    {47, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {77, 3, Lit, "104"},
    {80, 15, Lit, "C ECON FEDERAL"},
    {95, 6, A, "Data de gravação", [](const H &h) { return h.hoje; }},
    {101, 289, A},
    {390, 5, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
    {395, 6, Lit, "000001"},
};

// The functions in the table below capture nothing and see only this struct, so whatever needs the
// bank object (digits, payee code, occurrence) is worked out by GerarRegistroTransacao400 and
// stored here before the record is built. `t` and `c` are references: the struct must not outlive
// that call.
struct Detalhe400
{
    const TTucaTitulo &t;
    const TTucaCedente &c;
    QString where;
    QString codigoCedente{};
    QString nossoNumero{};
    QString digito{};
    QString ocorrencia{};
    QString instrucao1{};
    QString diasProtesto{};
    int sequencia = 0;

    const TTucaSacado &s() const { return t.Sacado(); }
};
using D = Detalhe400;

// These rows also run from 1 to 400 without a gap. Amounts leave the text function empty and give
// whole cents through the integer function that follows it; the other computed fields return text.
const Field<D> kDetalhe400[] = {
    {1, 1, A, "Tipo de registro",
     [](const D &d) {
         // A convênio of seven characters or more gives record type 7, and one of up to six, or
         // none, gives type 1. LerRetorno400 accepts both types.
         return d.c.Convenio.trimmed().size() > 6 ? QStringLiteral("7") : QStringLiteral("1");
     }},
    {2, 2, A, "Tipo de inscrição do beneficiário",
     [](const D &d) { return LayoutRules::inscricao(d.c.TipoInscricao); }},
    {4, 14, N, "CNPJ/CPF do beneficiário", [](const D &d) { return digits(d.c.CNPJCPF()); }},
    {18, 16, N, "Código do beneficiário", [](const D &d) { return d.codigoCedente; }},
    {34, 2, A},
    {36, 2, Lit, "00"},
    {38, 25, A, "Seu número", [](const D &d) { return d.t.SeuNumero(); }},
    {63, 10, AR, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {73, 1, A, "Dígito do nosso número", [](const D &d) { return d.digito; }},
    {74, 3, A},
    {77, 30, AT, "Mensagem",
     [](const D &d) { return d.t.Mensagem().isEmpty() ? QString() : d.t.Mensagem().first(); }},
    {107, 2, N, "Carteira",
     [](const D &d) {
         return QString::number(TTucaCaixaEconomicaSICOB::CarteiraToCod(d.t.Carteira()));
     }},
    {109, 2, A, "Ocorrência", [](const D &d) { return d.ocorrencia; }},
    {111, 10, A, "Número do documento", [](const D &d) { return d.t.NumeroDocumento(); }},
    {121, 6, A, "Vencimento", [](const D &d) { return date(d.t.Vencimento(), "ddmmyy"); }},
    {127, 13, N, "Valor do título", {}, [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
    {140, 3, Lit, "104"},
    {143, 5, Lit, "00000"},
    {148, 2, N, "Espécie do título",
     [](const D &d) { return CaixaSicobCodes::especie400(d.t.EspecieDoc); }},
    {150, 1, A, "Aceite",
     [](const D &d) {
         return d.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
     }},
    {151, 6, A, "Data de emissão", [](const D &d) { return date(d.t.DataDocumento(), "ddmmyy"); }},
    {157, 2, N, "Instrução 1", [](const D &d) { return d.instrucao1; }},
    {159, 2, N, "Instrução 2", [](const D &d) { return d.t.Instrucao2().trimmed(); }},
    {161, 13, N, "Juros de mora", {}, [](const D &d) { return centsOf(d.t.ValorMoraJuros); }},
    {174, 6, A, "Data do desconto",
     [](const D &d) {
         // The amount decides first: without a discount the date is zeros even if the title
         // carries one.
         if (d.t.ValorDesconto <= Currency())
             return QStringLiteral("000000");
         // A discount whose date is invalid or not later than 1 January 2000 is sent with 777777;
         // 2 January 2000 is the first date written as it is.
         if (!d.t.DataDesconto().isValid() || d.t.DataDesconto() <= QDate(2000, 1, 1))
             return QStringLiteral("777777");
         return date(d.t.DataDesconto(), "ddmmyy");
     }},
    {180, 13, N, "Valor do desconto", {}, [](const D &d) { return centsOf(d.t.ValorDesconto); }},
    {193, 13, N, "Valor do IOF", {}, [](const D &d) { return centsOf(d.t.ValorIOF); }},
    {206, 13, N, "Valor do abatimento", {},
     [](const D &d) { return centsOf(d.t.ValorAbatimento); }},
    {219, 2, A, "Tipo de inscrição do pagador",
     [](const D &d) {
         return d.s().Pessoa == TTucaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02");
     }},
    {221, 14, N, "CNPJ/CPF do pagador", [](const D &d) { return digits(d.s().CNPJCPF); }},
    {235, 40, AT, "Nome do pagador", [](const D &d) { return d.s().NomeSacado; }},
    {275, 40, AT, "Endereço do pagador",
     [](const D &d) {
         return d.s().Logradouro.trimmed() + QStringLiteral(", ") + d.s().Numero.trimmed() + ' '
                + d.s().Complemento.trimmed();
     }},
    {315, 12, AT, "Bairro do pagador", [](const D &d) { return d.s().Bairro; }},
    {327, 8, AR, "CEP do pagador", [](const D &d) { return digits(d.s().CEP); }},
    {335, 15, AT, "Cidade do pagador", [](const D &d) { return d.s().Cidade.trimmed(); }},
    {350, 2, A, "UF do pagador", [](const D &d) { return d.s().UF; }},
    {352, 6, A, "Data de juros",
     [](const D &d) {
         // The date needs both an interest amount and a valid date; with either missing it is
         // zeros. No day after the due date is supplied here, as prepareTitle240 does for CNAB
         // 240.
         return d.t.ValorMoraJuros > Currency() && d.t.DataMoraJuros().isValid()
                    ? date(d.t.DataMoraJuros(), "ddmmyy")
                    : QStringLiteral("000000");
     }},
    // The fine's amount, in cents like every amount of the record and like the fine Caixa
    // reads at these positions of its other CNAB 400 layout: whole reais would be read as a
    // hundredth of the fine (1.234,00 at 2 % is 2468).
    {358, 10, N, "Valor da multa",
     [](const D &d) {
         // Reais times a percentage is already a number of cents, because the division by 100 for
         // the percentage and the multiplication by 100 for cents cancel out. Ties go to the even
         // cent: 1.050,00 at 0,01 % is 10.5 and becomes 10.
         return QString::number(
             roundHalfEven(d.t.ValorDocumento().toDouble() * d.t.PercentualMulta()));
     }},
    {368, 22, AT, "Nome do pagador", [](const D &d) { return d.s().NomeSacado; }},
    {390, 2, Lit, "00"},
    {392, 2, N, "Dias para protesto", [](const D &d) { return d.diasProtesto; }},
    {394, 1, Lit, "1"},
    {395, 6, N, "Sequencial", {}, [](const D &d) -> int64_t { return d.sequencia; }},
};

} // namespace

QString CaixaSicobCodes::especie400(const QString &especieDoc)
{
    static const LayoutRules::Especie kEspecies[] = {
        {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"},
        {"LC", "08"}, {"DS", "12"}, {"ND", "13"},
    };
    for (const LayoutRules::Especie &e : kEspecies) {
        if (especieDoc == QLatin1String(e.especie))
            return QString::fromLatin1(e.codigo);
    }
    return QStringLiteral("00");
}

TTucaCaixaEconomicaSICOB::TTucaCaixaEconomicaSICOB(TTucaBanco *owner) : PlainTrailer400(owner)
{
    Numero = 104;
    Digito = 0;
    Nome = QStringLiteral("Caixa Economica Federal");
    // No single size fits the bank: CalcularTamMaximoNossoNumero answers by carteira and convênio.
    TamanhoMaximoNossoNum = 0;
    // The payee keeps five digits, but the barcode and the printed payee code take the last four,
    // and LerRetorno400 pads the file's agency back to this size before comparing.
    TamanhoAgencia = 5;
    TamanhoConta = 8;
    OrientacoesBanco.clear();
    // The + binds tighter than <<, so all the pieces are joined into one entry of the list, with
    // line breaks inside it.
    OrientacoesBanco << QStringLiteral(
                            "SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e "
                            "elogios) \r\nPara pessoas com deficiência auditiva ou de fala: 0800 "
                            "726 2492 \r\nOuvidoria: 0800 725 7474")
                            + QStringLiteral("\r\n")
                            + QStringLiteral("     www.caixa.gov.br      ");
    Codigos = CaixaSicobTabelas::tabelas();
    // The address stays valid because remessa240() returns a static object, which all instances of
    // the bank share.
    Remessa240 = &remessa240();
}

QString TTucaCaixaEconomicaSICOB::GetLocalPagamento()
{
    return QStringLiteral("Preferencialmente nas Casas Lotéricas até o valor limite");
}

// The comparison is exact, so "sr" or an empty carteira gives 11. That matters beyond the printed
// code: GerarRegistroTransacao400 sends 11 without a nosso número. "CS" has no case of its own and
// is 11 too.
int TTucaCaixaEconomicaSICOB::CarteiraToCod(const QString &carteira)
{
    if (carteira == QLatin1String("CR"))
        return 12;
    if (carteira == QLatin1String("SR"))
        return 14;
    if (carteira == QLatin1String("DE"))
        return 41;
    return 11;
}

int TTucaCaixaEconomicaSICOB::CalcularTamMaximoNossoNumero(const QString &carteira,
                                                           const QString &nossoNumero,
                                                           const QString &convenio)
{
    if (convenio870(convenio) && carteira == QLatin1String("SR"))
        return 15;
    if (carteira == QLatin1String("CR"))
        return 10;
    // Without a fixed size, the answer is the length of the number passed in, which may be 0.
    return int(nossoNumero.size());
}

// For the number 123 the forms are "8200000123" (SR), "800000000000123" (SR, electronic 870),
// "9000000123" (CS) and "0000000123" (the others). All have ten digits except the electronic one,
// with fifteen, and MontarCodigoBarras picks its layout by that length.
QString TTucaCaixaEconomicaSICOB::FormatarNossoNumero(const TTucaTitulo &titulo) const
{
    const QString where = recordOf(titulo);
    const QString n = titulo.NossoNumero();
    const QString carteira = titulo.Carteira();
    const TTucaCedente &c = cedente();
    // The number is zero-filled in every form: a barcode holds digits only.
    if (carteira == QLatin1String("SR")) {
        // Both conditions are needed: an SR title of convênio 870 that isn't electronic falls to
        // the "82" form below.
        if (convenio870(c.Convenio) && c.TipoCarteira == TTucaTipoCarteira::tctEletronica)
            return QStringLiteral("8") + ultimos(n, 14, where);
        return QStringLiteral("82") + ultimos(n, 8, where);
    }
    if (carteira == QLatin1String("CS"))
        return QStringLiteral("9") + ultimos(n, 9, where);
    return ultimos(n, 10, where);
}

// The digit covers the formatted number, prefix included. For "0000000123" the sum is 3×9 + 2×8 +
// 1×7 = 50, and 50 mod 11 leaves 6. For "0000000006" it is 54, which leaves 10 and so gives "0".
QString TTucaCaixaEconomicaSICOB::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    // Weights 9 down to 2 from the rightmost digit; the remainder is the digit, 10 gives 0.
    Modulo.CalculoPadrao();
    // Modulo is a member that the payee-code digits use as well, so the weights are set again on
    // each call, after CalculoPadrao and before Calcular.
    Modulo.MultiplicadorInicial = 9;
    Modulo.MultiplicadorFinal = 2;
    Modulo.Documento = FormatarNossoNumero(titulo);
    Modulo.Calcular();
    return Modulo.ModuloFinal < 10 ? QString::number(Modulo.ModuloFinal) : QStringLiteral("0");
}

QString TTucaCaixaEconomicaSICOB::CalcularDVCedente(bool comAgencia)
{
    const TTucaCedente &c = cedente();
    // With the agency the digit covers up to 15 digits (4 + 11); alone it covers only the last
    // eight of the code.
    const QString documento = comAgencia ? c.Agencia().right(4) + c.CodigoCedente.right(11)
                                         : c.CodigoCedente.right(8);
    return QString::number(LayoutRules::modulo11(Modulo, documento, 9).digit);
}

QString TTucaCaixaEconomicaSICOB::CalcularDVAgenciaConta(bool oitoDigitos)
{
    const TTucaCedente &c = cedente();
    // The zeros added for 12 digits weigh nothing themselves but move the agency four places to
    // the left, onto other weights, so the two forms can give different digits for the same payee.
    // The agency goes in whole here, not as its last four digits.
    const QString codigo = c.CodigoCedente.right(8).rightJustified(oitoDigitos ? 8 : 12, '0');
    return QString::number(LayoutRules::modulo11(Modulo, c.Agencia() + codigo, 9).digit);
}

QString TTucaCaixaEconomicaSICOB::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    const TTucaCedente &c = cedente();
    const QString f = FormatarNossoNumero(titulo);
    const QString codigo = c.CodigoCedente.right(11).rightJustified(11, '0');
    const QString agencia = c.Agencia().right(4);
    // Both branches give a free field of 25 digits: 10 + 4 + 11 for a ten-digit number, and 5 + 4
    // + 2 + 14 for a fifteen-digit one, whose leading 8 is left out. With 4 for bank and currency,
    // 4 for the due-date factor and 10 for the amount, that makes 43, and the check digit brings
    // the barcode to 44. The agency isn't padded, so it must hold at least four digits.
    const QString livre = f.size() <= 11 ? f + agencia + codigo
                                         : codigo.right(5) + agencia + QStringLiteral("87")
                                               + f.right(14);
    return barcodeWithCheckDigit(
        QStringLiteral("1049") + CalcularFatorVencimento(titulo.Vencimento())
        + zeroPad(cents(titulo.ValorDocumento()), 10, QStringLiteral("Valor do título"), where)
        + livre);
}

QString TTucaCaixaEconomicaSICOB::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    return FormatarNossoNumero(titulo) + '-' + CalcularDigitoVerificador(titulo);
}

// Agency 01234 and code 87000012345 print as "1234.870.00012345-" and the digit. The CNAB 400
// header and details strip the punctuation from this same text, leaving the 4 + 3 + 8 + 1 = 16
// digits of their payee field. The title plays no part in the result.
QString TTucaCaixaEconomicaSICOB::MontarCampoCodigoCedente(const TTucaTitulo &)
{
    const TTucaCedente &c = cedente();
    const QString &codigo = c.CodigoCedente;
    // For a code shorter than 11 characters the start would be negative, so it is held at 0.
    const int inicio = std::max(0, int(codigo.size()) - 11);
    return c.Agencia().right(4) + '.' + codigo.mid(inicio, 3) + '.' + codigo.right(8) + '-'
           + CalcularDVCedente(true);
}

void TTucaCaixaEconomicaSICOB::GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa)
{
    const TTucaTitulo *primeiro =
        TucaBoleto()->ListadeBoletos().Count() > 0 ? TucaBoleto()->ListadeBoletos()[0] : nullptr;
    QString codigo;
    // The first title only serves as the argument of MontarCampoCodigoCedente; with an empty list
    // the code stays empty.
    if (primeiro)
        codigo = digits(MontarCampoCodigoCedente(*primeiro));
    const H h{cedente(), codigo, date(TucaBoleto()->now().date(), "ddmmyy"), numeroRemessa};
    aRemessa << upperAscii(buildRecord<H>(kHeader400, h, 400, QStringLiteral("header")));
}

void TTucaCaixaEconomicaSICOB::GerarRegistroTransacao400(const TTucaTitulo &titulo,
                                                         QStringList &aRemessa)
{
    const QString where = recordOf(titulo);
    const TTucaCedente &c = cedente();
    D d{titulo, c, where};
    d.codigoCedente = digits(MontarCampoCodigoCedente(titulo));
    const int carteira = CarteiraToCod(titulo.Carteira());
    // Carteira 11 is sent without a number whoever issues the slip, while 12 is sent without one
    // unless the payee issues it. Codes 14 and 41 fall to the other branch and always send the
    // number and its digit.
    if (carteira == 11 || (carteira == 12 && c.ResponEmissao != TTucaResponEmissao::tbCliEmite)) {
        // The bank numbers these titles.
        d.nossoNumero = QStringLiteral("0000000000");
        d.digito = QStringLiteral(" ");
    } else {
        d.nossoNumero = FormatarNossoNumero(titulo);
        d.digito = CalcularDigitoVerificador(titulo);
    }
    d.ocorrencia = codigoOcorrencia400(titulo.OcorrenciaOriginal.Tipo);
    const QDate protesto = titulo.DataProtesto();
    // The protest date must be later than the due date. Due on the 10th with protest on the 15th
    // sends 5 days and keeps the title's own first instruction; a protest on the 10th counts as
    // none.
    if (protesto.isValid() && protesto > titulo.Vencimento()) {
        d.diasProtesto = QString::number(daysBetween(titulo.Vencimento(), protesto));
        d.instrucao1 = titulo.Instrucao1().trimmed();
    } else {
        // No protest: the first instruction is 07 ("do not protest"), in the file and in the
        // title, which a second file then sends the same.
        d.diasProtesto = QStringLiteral("00");
        d.instrucao1 = QStringLiteral("07");
        // The title received is const, so the change goes through the list's own object; a title
        // that isn't found there is left as it is.
        if (TTucaTitulo *proprio = tituloDaLista(titulo))
            proprio->Instrucao1() = d.instrucao1;
    }
    // The header is already in the list, so the first title gets 2. Each record must be appended
    // before the next one is built, or numbers would repeat.
    d.sequencia = int(aRemessa.size()) + 1;
    aRemessa << upperAscii(buildRecord<D>(kDetalhe400, d, 400, where));
}

void TTucaCaixaEconomicaSICOB::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    // The bank is checked before anything is taken from the file, and the payee is validated
    // before takePayee changes it.
    LayoutRules::checkReturnBank(*this, header, 77, Numero);
    // Banco do Brasil's header, with the payee's code at 150 and no convênio.
    PayeeFromFile payee = BancoBrasilFamily::payeeOfHeader400(header, *boleto, header.at(150, 7));
    payee.convenio = QString();
    // The file gives four digits of the agency that the payee keeps in five.
    ValidarDadosRetorno(payee.agencia.rightJustified(TamanhoAgencia, '0'), payee.conta);
    // A file of the payee's agency and account (or any file, when the payee is taken from it)
    // gives the payee its name, digits and code.
    takePayee(payee);

    static const TextField kTexts[] = {
        {39, 25, nullptr, &TTucaTitulo::keepSeuNumero},
        {117, 10, nullptr, &TTucaTitulo::keepNumeroDocumento},
    };
    static const DateField kDates[] = {
        {111, "ddmmyy", &TTucaTitulo::DataOcorrencia},
    };

    // The loop goes on only while a further line exists, so the last line, the trailer, is never
    // read as a title: in a file of five lines it handles 2, 3 and 4.
    for (int n = 2; aRetorno.contains(n + 1); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        if (line.text().isEmpty() || (line.charAt(1) != '7' && line.charAt(1) != '1'))
            continue;
        TTucaTitulo &t = novoTitulo(line);
        // The carteira first: it sets the size of the nosso número.
        t.setCarteira(line.view(107, 2));
        readFields(t, line, kTexts, creditos400(), {});
        readFields(t, line, {}, despesas400(), kDates);
        // The occurrence goes first because the motive's text below is looked up by the title's
        // occurrence type.
        applyReturnOccurrence(t, line, 109);
        const int codigo = line.integer(109, 2, "Código de ocorrência");
        if (codigo >= 2 && codigo <= 10) {
            t.MotivoRejeicaoComando() << line.at(87, 2);
            t.DescricaoMotivoRejeicaoComando() << CodMotivoRejeicaoToDescricao(
                t.OcorrenciaOriginal.Tipo, line.integer(87, 2, "Motivo"));
        }
        t.setVencimento(line.date(147, "ddmmyy"));
        t.setValorDocumento(line.cents(153, 13, "Valor do título"));
        t.setNossoNumero(LayoutRules::withoutLeadingZeros(line.at(63, 11).trimmed()));
        if (line.integerOr(176, 6, 0) != 0)
            t.DataCredito = line.date(294, "ddmmyy");
    }
}
