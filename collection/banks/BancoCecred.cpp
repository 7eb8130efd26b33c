// Cecred: nosso número and its digit, barcode, printed fields, and the CNAB 400 remittance and
// return.
#include "collection/banks/BancoCecred.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "collection/ReturnDetails.h"
#include "collection/banks/BancoBrasilFamily.h"
#include "collection/banks/CaixaEconomicaSICOB.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

using LayoutRules::numberField;

// ---- CNAB 400

struct Header400
{
    const TTucaCedente &c;
    // Already formatted as ddmmyy when the struct is built, unlike the payee's fields, which are
    // formatted while the record is written.
    QString hoje;
    int numeroRemessa;
};
using H = Header400;

// The rows cover positions 1 to 400 without a gap, so a changed width moves all the rows after it.
// The sequence number is the fixed text "000001", which is right only while the header is the
// first record of the file.
const Field<H> kHeader400[] = {
    {1, 19, Lit, "01REMESSA01COBRANCA"},
    {20, 7, A},
    {27, 4, N, "Agência",
     [](const H &h) { return numberField(h.c.Agencia(), 4, "Agência", "header"); }},
    {31, 1, A, "Dígito da agência", [](const H &h) { return h.c.AgenciaDigito; }},
    {32, 8, N, "Conta", [](const H &h) { return numberField(h.c.Conta(), 8, "Conta", "header"); }},
    {40, 1, A, "Dígito da conta", [](const H &h) { return h.c.ContaDigito; }},
    {41, 6, Lit, "000000"},
    {47, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {77, 18, Lit, "085CECRED"},
    {95, 6, A, "Data de gravação", [](const H &h) { return h.hoje; }},
    {101, 7, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
    {108, 22, A},
    {130, 7, N, "Convênio",
     [](const H &h) { return numberField(h.c.Convenio, 7, "Convênio", "header"); }},
    {137, 258, A},
    {395, 6, Lit, "000001"},
};

// One set of values serves the detail, its common ending and the fine record, so all parts of a
// title's output come from the same source.
struct Detalhe400
{
    const TTucaTitulo &t;
    const TTucaCedente &c;
    QString where;
    QString nossoNumero{};
    // Stays empty, and the field blank, unless the carteira is 11 or 17 and the title's
    // characteristic has a variation.
    QString variacao{};
    QString ocorrencia{};
    QString instrucao{};
    // Filled together with instruction "0006" and empty otherwise.
    QString diasProtesto{};
    // The number of the detail's own record. The fine record writes this number plus 1, because it
    // follows directly.
    int sequencia = 0;

    const TTucaSacado &s() const { return t.Sacado(); }
};
using D = Detalhe400;

// Covers positions 1 to 314 only. GerarRegistroTransacao400 completes the record with
// kFimDetalheCooperativa400, so a changed width here would also displace that part.
const Field<D> kDetalhe400[] = {
    {1, 1, Lit, "7"},
    {2, 2, A, "Tipo de inscrição do beneficiário",
     [](const D &d) { return LayoutRules::inscricao(d.c.TipoInscricao); }},
    {4, 14, N, "CNPJ/CPF do beneficiário", [](const D &d) { return digits(d.c.CNPJCPF()); }},
    {18, 4, N, "Agência",
     [](const D &d) { return numberField(d.c.Agencia(), 4, "Agência", d.where); }},
    {22, 1, A, "Dígito da agência", [](const D &d) { return d.c.AgenciaDigito; }},
    {23, 8, N, "Conta", [](const D &d) { return numberField(d.c.Conta(), 8, "Conta", d.where); }},
    {31, 1, A, "Dígito da conta", [](const D &d) { return d.c.ContaDigito; }},
    {32, 7, N, "Convênio", [](const D &d) { return digits(d.c.Convenio); }},
    {39, 25, A, "Seu número", [](const D &d) { return d.t.SeuNumero(); }},
    {64, 17, N, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {81, 4, Lit, "0000"},
    {85, 7, A},
    {92, 3, N, "Modalidade",
     [](const D &d) { return QString::number(toIntOr(d.c.Modalidade, 0)); }},
    {95, 7, Lit, "0000000"},
    {102, 5, A, "Variação da carteira", [](const D &d) { return d.variacao; }},
    {107, 2, A, "Carteira", [](const D &d) { return d.t.Carteira(); }},
    {109, 2, A, "Ocorrência", [](const D &d) { return d.ocorrencia; }},
    {111, 10, A, "Número do documento", [](const D &d) { return d.t.NumeroDocumento(); }},
    {121, 6, A, "Vencimento", [](const D &d) { return date(d.t.Vencimento(), "ddmmyy"); }},
    {127, 13, N, "Valor do título", {}, [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
    {140, 3, Lit, "085"},
    {143, 4, Lit, "0000"},
    {147, 1, A},
    {148, 2, N, "Espécie do título",
     [](const D &d) { return CaixaSicobCodes::especie400(d.t.EspecieDoc); }},
    {150, 1, A, "Aceite",
     [](const D &d) {
         // A value other than atSim is sent as "N".
         return d.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
     }},
    {151, 6, A, "Data de emissão", [](const D &d) { return date(d.t.DataDocumento(), "ddmmyy"); }},
    {157, 4, N, "Instrução", [](const D &d) { return d.instrucao; }},
    {161, 13, N, "Juros de mora", {}, [](const D &d) { return centsOf(d.t.ValorMoraJuros); }},
    {174, 6, Lit, "000000"},
    {180, 13, N, "Valor do desconto", {}, [](const D &d) { return centsOf(d.t.ValorDesconto); }},
    {193, 13, N},
    {206, 13, N, "Valor do abatimento", {},
     [](const D &d) { return centsOf(d.t.ValorAbatimento); }},
    {219, 2, A, "Tipo de inscrição do pagador",
     [](const D &d) { return LayoutRules::inscricao(d.s().Pessoa, "00"); }},
    {221, 14, N, "CNPJ/CPF do pagador", [](const D &d) { return digits(d.s().CNPJCPF); }},
    {235, 37, AT, "Nome do pagador", [](const D &d) { return d.s().NomeSacado; }},
    {272, 3, A},
    {275, 40, AT, "Endereço do pagador",
     [](const D &d) {
         // Both parts are trimmed so that stored padding does not use up the 40 places. The comma
         // is written even when the number is empty.
         return d.s().Logradouro.trimmed() + QStringLiteral(", ") + d.s().Numero.trimmed();
     }},
};

// The fine, in a record of its own after the detail.
const Field<D> kMulta400[] = {
    {1, 1, Lit, "5"},
    {2, 2, Lit, "99"},
    {4, 1, Lit, "2"},
    {5, 6, A, "Data da multa", [](const D &d) { return date(d.t.DataMoraJuros(), "ddmmyy"); }},
    {11, 12, N, "Percentual de multa",
     [](const D &d) { return LayoutRules::hundredths(d.t.PercentualMulta()); }},
    {23, 372, A},
    {395, 6, N, "Sequencial", [](const D &d) { return QString::number(d.sequencia + 1); }},
};

} // namespace

TTucaBancoCecred::TTucaBancoCecred(TTucaBanco *owner) : PlainTrailer400(owner)
{
    Numero = 85;
    Digito = 1;
    Nome = QStringLiteral("Banco Cecred");
    // The full number has 17 digits: 8 for the account with its digit and 9 for the title's own
    // number.
    TamanhoMaximoNossoNum = 17;
    TamanhoAgencia = 4;
    TamanhoConta = 8;
    TamanhoCarteira = 2;
    LayoutVersaoArquivo = 87;
    LayoutVersaoLote = 45;
    Codigos = CecredCodes::tabelas();
    // Keeps the address of what remessa240 returns, so that object has to live at least as long as
    // this bank.
    Remessa240 = &remessa240();
}

// Builds the number used by the check digit, the printed field and the CNAB 400 detail. Account
// 12345 with digit 6 and nosso número 42 give 00123456 and 000000042, joined as 00123456000000042.
QString TTucaBancoCecred::FormatarNossoNumeroCecred(const TTucaTitulo &titulo) const
{
    const QString where = recordOf(titulo);
    const TTucaCedente &c = cedente();
    const QString conta = c.Conta() + c.ContaDigito;
    // An account without digits is refused here, because padded with zeros it would look like a
    // valid number that belongs to no account.
    if (digits(conta).isEmpty())
        throw Error(QStringLiteral("A conta do beneficiário \"%1\" não tem dígitos.").arg(conta));
    // The same reasoning for the title: an empty nosso número must not turn into nine zeros, which
    // several titles could then share.
    if (digits(titulo.NossoNumero()).isEmpty()) {
        throw Error(
            QStringLiteral("O nosso número do %1 não tem dígitos.").arg(where));
    }
    return numberField(conta, 8, QStringLiteral("Conta"), where)
           + numberField(titulo.NossoNumero(), 9, QStringLiteral("Nosso número"), where);
}

int TTucaBancoCecred::CalcularTamMaximoNossoNumero(const QString &, const QString &,
                                                   const QString &)
{
    // The size is fixed and the arguments are not used, but the number cannot be built without the
    // account, so its absence is reported early. Only emptiness is tested here; an account without
    // digits is caught by FormatarNossoNumeroCecred.
    if (cedente().Conta().isEmpty())
        throw Error(QStringLiteral("Banco Cecred requer que a Conta seja informada."));
    return 17;
}

QString TTucaBancoCecred::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    // Weights 9 down to 2 from the rightmost digit; the remainder is the digit, and 10 gives 1.
    Modulo.CalculoPadrao();
    Modulo.MultiplicadorInicial = 9;
    Modulo.MultiplicadorFinal = 2;
    // The digit covers the account as well as the title's number, so equal sequences in two
    // accounts can have different digits.
    Modulo.Documento = FormatarNossoNumeroCecred(titulo);
    Modulo.Calcular();
    // A remainder of 4 gives "4" and one of 10 gives "1", not the "0" that TTucaBancoBrasilSICOOB
    // uses. The two rules must not be merged.
    return Modulo.ModuloFinal < 10 ? QString::number(Modulo.ModuloFinal) : QStringLiteral("1");
}

QString TTucaBancoCecred::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    // Printed without the check digit, as the 17 digits alone.
    return FormatarNossoNumeroCecred(titulo);
}

QString TTucaBancoCecred::MontarCampoCodigoCedente(const TTucaTitulo &)
{
    // Agency 1234 with digit 5 and account 678 with digit 9 print as 1234-5/00000678-9. An account
    // that is not a number prints as zeros.
    const TTucaCedente &c = cedente();
    return c.Agencia() + '-' + c.AgenciaDigito + '/'
           + QString::number(toIntOr(c.Conta(), 0)).rightJustified(8, '0') + '-' + c.ContaDigito;
}

QString TTucaBancoCecred::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    const TTucaCedente &c = cedente();
    const QString carteira = titulo.Carteira().trimmed();
    // The carteira closes the barcode and must fit its two places. It is checked first, so that
    // the message names the title and the value entered.
    if (carteira.size() > TamanhoCarteira || !isNumber(carteira)) {
        throw Error(QStringLiteral("A carteira \"%1\" do %2 deve ter até %3 dígitos.")
                        .arg(titulo.Carteira(), where)
                        .arg(TamanhoCarteira));
    }
    // The widths add up to 43: 3 + 1 + 4 + 10 for bank, literal 9, due date factor and amount,
    // then 6 + 8 + 9 + 2 for convênio, account with digit, nosso número and carteira. The convênio
    // has six places here but seven in the CNAB 400 records. The bank is written as text and must
    // agree with Numero.
    const QString codigo =
        QStringLiteral("085") + '9' + CalcularFatorVencimento(titulo.Vencimento())
        + zeroPad(cents(titulo.ValorDocumento()), 10, QStringLiteral("Valor do título"), where)
        + numberField(c.Convenio, 6, QStringLiteral("Convênio"), where)
        + numberField(c.Conta() + c.ContaDigito, 8, QStringLiteral("Conta"), where)
        + numberField(titulo.NossoNumero(), 9, QStringLiteral("Nosso número"), where)
        + carteira.leftJustified(TamanhoCarteira, '0');
    return barcodeWithCheckDigit(codigo);
}

void TTucaBancoCecred::GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa)
{
    const H h{cedente(), date(TucaBoleto()->now().date(), "ddmmyy"), numeroRemessa};
    // Added as the first entry of the list. The sequence numbers of the details are derived from
    // the size of that list.
    aRemessa << upperAscii(buildRecord<H>(kHeader400, h, 400, QStringLiteral("header")));
}

void TTucaBancoCecred::GerarRegistroTransacao400(const TTucaTitulo &titulo,
                                                 QStringList &aRemessa)
{
    const QString where = recordOf(titulo);
    D d{titulo, cedente(), where};
    d.nossoNumero = FormatarNossoNumeroCecred(titulo);
    d.ocorrencia = codigoOcorrencia400(titulo.OcorrenciaOriginal.Tipo);
    // Taken before anything is added: with only the header present the first detail is number 2.
    // If it has a fine, that record is 3 and the next title starts at 4.
    d.sequencia = int(aRemessa.size()) + 1;

    // Carteiras 11 and 17 name the variation of the title's characteristic.
    const qint64 carteira =
        LayoutRules::requireNumber(titulo.Carteira(), QStringLiteral("Carteira"), where);
    // The carteira is compared as a number, so the way it is padded does not matter. The
    // conversion above runs for every title, whether or not a variation follows.
    if (carteira == 11 || carteira == 17) {
        switch (titulo.CaracTitulo) {
        case TTucaCaracTitulo::tcVinculada: d.variacao = QStringLiteral("02VIN"); break;
        case TTucaCaracTitulo::tcDescontada: d.variacao = QStringLiteral("04DSC"); break;
        case TTucaCaracTitulo::tcVendor: d.variacao = QStringLiteral("08VDR"); break;
        default: break;
        }
    }

    const QDate protesto = titulo.DataProtesto();
    // Protest days are sent only for occurrences 01 and 09, and only when the date lies after the
    // due date, so the count is at least 1. A protest date equal to the due date leads to "0000".
    if ((d.ocorrencia == QLatin1String("01") || d.ocorrencia == QLatin1String("09"))
        && protesto.isValid() && protesto > titulo.Vencimento()) {
        d.instrucao = QStringLiteral("0006");
        // Counted from the due date: due on the 10th with protest on the 15th gives "5".
        d.diasProtesto = QString::number(daysBetween(titulo.Vencimento(), protesto));
    } else if (d.ocorrencia == QLatin1String("02")) {
        // A write-off request gets its own instruction, even if the title also has a protest date.
        d.instrucao = QStringLiteral("0044");
    } else {
        d.instrucao = QStringLiteral("0000");
    }

    // The two tables are joined into one record of 400 positions, the second continuing at 315
    // where kDetalhe400 stops.
    QString registro =
        buildRecordParts<D>({kDetalhe400, kFimDetalheCooperativa400<D>}, d, 400, where);
    if (titulo.PercentualMulta() > 0)
        registro += QStringLiteral("\r\n") + buildRecord<D>(kMulta400, d, 400, where);
    // Splits the text again so that the detail and the fine become separate entries. The sequence
    // number of the next title is taken from the number of entries, and would fall one short if
    // both stayed in one.
    aRemessa << upperAscii(registro).split(QStringLiteral("\r\n"));
}

void TTucaBancoCecred::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    // The bank number is looked for at position 77, where the remittance header writes "085". This
    // comes first, before any data is taken from the file.
    LayoutRules::checkReturnBank(*this, header, 77, Numero);
    // Banco do Brasil's header, with the payee's code at 41 and no convênio.
    PayeeFromFile payee = BancoBrasilFamily::payeeOfHeader400(header, *boleto, header.at(41, 6));
    // Cleared so that whatever the shared header reader put there does not reach takePayee as this
    // payee's convênio.
    payee.convenio = QString();
    // Must come before takePayee. Once the file's agency and account were stored, this check would
    // compare them with themselves.
    ValidarDadosRetorno(payee.agencia, payee.conta);
    // A file that passed the payee check (or any file, when the payee is taken from it) gives
    // the payee what it names of it.
    takePayee(payee);

    static const TextField kTexts[] = {
        {39, 25, nullptr, &TTucaTitulo::keepSeuNumero},
        {117, 10, nullptr, &TTucaTitulo::keepNumeroDocumento},
    };
    // Each row gives the start, the width, the field that receives the amount and the name of the
    // amount. The collection fee at 182 is only 7 wide and ends right before the other expenses at
    // 189.
    static const AmountField kAmounts[] = {
        {215, 13, &TTucaTitulo::ValorIOF, "Valor do IOF"},
        {228, 13, &TTucaTitulo::ValorAbatimento, "Valor do abatimento"},
        {241, 13, &TTucaTitulo::ValorDesconto, "Valor do desconto"},
        {306, 13, &TTucaTitulo::ValorRecebido, "Valor recebido"},
        {267, 13, &TTucaTitulo::ValorMoraJuros, "Juros de mora"},
        {280, 13, &TTucaTitulo::ValorOutrosCreditos, "Outros créditos"},
        {182, 7, &TTucaTitulo::ValorDespesaCobranca, "Despesas de cobrança"},
        {189, 13, &TTucaTitulo::ValorOutrasDespesas, "Outras despesas"},
    };
    static const DateField kDates[] = {
        {111, "ddmmyy", &TTucaTitulo::DataOcorrencia},
        {176, "ddmmyy", &TTucaTitulo::DataCredito},
    };

    for (int n = 2; aRetorno.contains(n + 1); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        // Emptiness is tested before the first character is read. Records of other types are
        // skipped, so only type 7 creates a title.
        if (line.text().isEmpty() || line.charAt(1) != '7')
            continue;
        // Called after the filter, so that a skipped line does not leave an empty title in the
        // list.
        TTucaTitulo &t = novoTitulo(line);
        readFields(t, line, kTexts, kAmounts, kDates);
        t.setVencimento(line.date(147, "ddmmyy"));
        t.setValorDocumento(line.cents(153, 13, "Valor do título"));
        // The 17 digits stand at 64, the same place as in the remittance, and include the account
        // in front of the title's own number.
        t.keepNossoNumero(line.field(64, 17));
        t.setCarteira(line.view(107, 2));
        // Has to run before the settlement description below, which is taken from the title's
        // occurrence.
        applyReturnOccurrence(t, line, 109);
        const int codigo = line.integer(109, 2, "Código de ocorrência");
        if (codigo == 5 || codigo == 6 || codigo == 7 || codigo == 8 || codigo == 15
            || codigo == 46) {
            // Kept as the two characters of the file, so code 6 remains "06".
            t.CodigoLiquidacao = line.at(109, 2);
            t.CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo);
        }
        // Independent of the settlement test above: code 6 gets both a settlement text and a
        // motive, 3 only a motive, and 15 only a settlement text. One motive is read, at position
        // 81.
        if (codigo >= 2 && codigo <= 10) {
            readMotives(t, line, {.start = 81, .count = 1});
        }
    }
}
