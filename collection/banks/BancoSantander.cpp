/*
 * Writes and reads Santander's CNAB 400 files and makes the check digit, barcode and printed
 * fields of a slip. Records are described by tables of fixed positions, which buildRecord fills
 * from a small struct of values prepared for the title. A remittance must be written in the order
 * header, titles, trailer, all into the same list: record numbers come from the list's size, and
 * the running total is cleared by the header, raised by each title and written by the trailer.
 * Reading goes the other way, from the header's bank number through the payee's data to one title
 * per detail line.
 */
#include "collection/banks/BancoSantander.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

// The carteiras that the bank codes with one digit in a CNAB 400 record, and prints with
// three: 101 is 5, 201 is 6, 102 is 4.
struct CarteiraSantander
{
    // The digit stored in position 108 of a detail.
    int codigo;
    const char *carteira;
};
constexpr CarteiraSantander kCarteiras[] = {{5, "101"}, {6, "201"}, {4, "102"}};

// Turns the printed carteira into the record's digit, so "101" gives 5. A number outside the table
// comes back unchanged, which lets a title that already holds 5 pass as 5. Text that is not a
// number becomes 0. MontarCampoCarteira does the opposite for the slip.
int codigoCarteira(const QString &carteira)
{
    const int n = toIntOr(carteira, 0);
    for (const CarteiraSantander &c : kCarteiras) {
        if (n == QByteArray(c.carteira).toInt())
            return c.codigo;
    }
    return n;
}

struct Especie
{
    const char *especie;
    const char *codigo;
};
// Used in both directions, by especie400 for the remittance and by especieDoRetorno for the
// return, so names and codes must both stay unique.
constexpr Especie kEspecies400[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"},  {"RC", "05"},
                                    {"DS", "06"}, {"LC", "07"}, {"BDP", "08"}, {"BCC", "19"}};

// Compares without surrounding spaces but with exact case. An unlisted value is returned as the
// caller wrote it, so a title may also carry the bank's code itself, such as "02".
QString especie400(const QString &especieDoc)
{
    const QString e = especieDoc.trimmed();
    for (const Especie &r : kEspecies400) {
        if (e == QLatin1String(r.especie))
            return QString::fromLatin1(r.codigo);
    }
    return especieDoc;
}

// Compares as numbers, so 1 finds "01" and gives "DM". An unlisted code, including the 0 that
// LerRetorno400 passes for an unreadable field, gives a null string.
QString especieDoRetorno(int codigo)
{
    for (const Especie &r : kEspecies400) {
        if (QByteArray(r.codigo).toInt() == codigo)
            return QString::fromLatin1(r.especie);
    }
    return QString();
}

// A date the bank takes only from 2000 on; earlier or missing dates go as zeros.
QString data2000(const QDate &d)
{
    // 31/12/1999 goes as "000000" and 01/01/2000 as "010100". The validity test comes first
    // because a missing date is an invalid QDate.
    return d.isValid() && d >= QDate(2000, 1, 1) ? date(d, "ddmmyy") : QStringLiteral("000000");
}

// Supplies position 384 of the detail and message records: account 12345 gives "5". LerRetorno400
// reads the same position back as the last digit of the account.
QString lastChar(const QString &text)
{
    return text.isEmpty() ? QString() : text.right(1);
}

// Lives only while the header is built, since it refers to the payee without copying it.
struct Header400
{
    const TTucaCedente &c;
    QString hoje;
};

// Entries give start, width, kind, name and source of the value. They must cover positions 1 to
// 400 without gap or overlap, each starting where the one before ends (47 + 30 = 77), so a changed
// width moves everything after it. The sequence number is fixed because the header is always
// record 1.
const Field<Header400> kHeader400[] = {
    {1, 11, Lit, "01REMESSA01"},
    {12, 15, Lit, "COBRANCA"},
    {27, 20, N, "Código de transmissão",
     [](const Header400 &h) { return h.c.CodigoTransmissao.trimmed(); }},
    {47, 30, AT, "Nome do beneficiário", [](const Header400 &h) { return h.c.Nome; }},
    {77, 3, Lit, "033"},
    {80, 15, Lit, "SANTANDER"},
    {95, 6, A, "Data de gravação", [](const Header400 &h) { return h.hoje; }},
    {101, 16, N},
    {117, 275, A},
    {392, 3, Lit, "000"},
    {395, 6, Lit, "000001"},
};

// Values of a title prepared once for its CNAB 400 records.
struct Detalhe400
{
    // The two references come first because GerarRegistroTransacao400 fills them by position; the
    // other members start empty and are set afterwards. Both objects must outlive this struct.
    const TTucaTitulo &t;
    const TTucaCedente &c;
    QString nossoNumero{};
    QString digito{};
    QString carteira{};
    QString agencia{};
    QString ocorrencia{};
    QString especie{};
    QString instrucao1{};
    QString instrucao2{};
    QString diasProtesto{};
    QString mensagem{};
    // Changes from record to record, together with mensagem, while the other values serve all
    // records of the title.
    int sequencia = 0;

    const TTucaSacado &p() const { return t.Sacado(); }
    QString seq() const { return QString::number(sequencia); }
};
using D = Detalhe400;

// The payer's type has a third value, "99", for whoever is neither a natural nor a legal person.
// The payee's type in kDetalhe400 has only "01" and "02".
QString tipoPessoa400(TTucaPessoa p)
{
    switch (p) {
    case TTucaPessoa::pFisica: return QStringLiteral("01");
    case TTucaPessoa::pJuridica: return QStringLiteral("02");
    case TTucaPessoa::pOutras: break;
    }
    return QStringLiteral("99");
}

// Fields with a getter in the last place take an amount in cents; those with it one place earlier
// take text. As in the header table, the entries must fill 400 positions exactly. The percentage
// of the fine goes with two implied decimals, so 2.5% is sent as 250.
const Field<D> kDetalhe400[] = {
    {1, 1, Lit, "1"},
    {2, 2, A, "Tipo de inscrição do beneficiário",
     [](const D &d) {
         return d.c.TipoInscricao == TTucaPessoa::pJuridica ? QStringLiteral("02")
                                                            : QStringLiteral("01");
     }},
    {4, 14, N, "CNPJ/CPF do beneficiário", [](const D &d) { return digits(d.c.CNPJCPF()); }},
    {18, 20, NR, "Código de transmissão",
     [](const D &d) { return d.c.CodigoTransmissao.trimmed(); }},
    {38, 25, A, "Seu número", [](const D &d) { return d.t.SeuNumero(); }},
    {63, 7, N, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {70, 1, A, "Dígito do nosso número", [](const D &d) { return d.digito; }},
    {71, 6, A, "Data limite do abatimento",
     [](const D &d) { return data2000(d.t.DataAbatimento()); }},
    {77, 1, A},
    {78, 1, A, "Código da multa",
     [](const D &d) {
         return d.t.PercentualMulta() > 0 ? QStringLiteral("4") : QStringLiteral("0");
     }},
    {79, 4, N, "Percentual de multa",
     [](const D &d) { return QString::number(roundHalfEven(d.t.PercentualMulta() * 100.0)); }},
    {83, 2, Lit, "00"},
    {85, 13, N},
    {98, 4, A},
    {102, 6, A, "Data da multa",
     [](const D &d) {
         return d.t.DataMulta().isValid() ? date(d.t.DataMulta(), "ddmmyy")
                                          : QStringLiteral("000000");
     }},
    {108, 1, A, "Carteira", [](const D &d) { return d.carteira; }},
    {109, 2, A, "Ocorrência", [](const D &d) { return d.ocorrencia; }},
    {111, 10, A, "Número do documento", [](const D &d) { return d.t.NumeroDocumento(); }},
    {121, 6, A, "Vencimento", [](const D &d) { return date(d.t.Vencimento(), "ddmmyy"); }},
    {127, 13, N, "Valor do título", {}, [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
    {140, 3, Lit, "033"},
    {143, 5, N, "Agência cobradora", [](const D &d) { return d.agencia; }},
    {148, 2, AR, "Espécie do título", [](const D &d) { return d.especie; }},
    {150, 1, Lit, "N"},
    {151, 6, A, "Data de emissão", [](const D &d) { return date(d.t.DataDocumento(), "ddmmyy"); }},
    {157, 2, N, "Instrução 1", [](const D &d) { return d.instrucao1; }},
    {159, 2, N, "Instrução 2", [](const D &d) { return d.instrucao2; }},
    {161, 13, N, "Juros de mora", {}, [](const D &d) { return centsOf(d.t.ValorMoraJuros); }},
    {174, 6, A, "Data limite do desconto", [](const D &d) { return data2000(d.t.DataDesconto()); }},
    {180, 13, N, "Valor do desconto", {}, [](const D &d) { return centsOf(d.t.ValorDesconto); }},
    {193, 13, N, "Valor do IOF", {}, [](const D &d) { return centsOf(d.t.ValorIOF); }},
    {206, 13, N, "Valor do abatimento", {},
     [](const D &d) { return centsOf(d.t.ValorAbatimento); }},
    {219, 2, A, "Tipo de inscrição do pagador",
     [](const D &d) { return tipoPessoa400(d.p().Pessoa); }},
    {221, 14, N, "CNPJ/CPF do pagador", [](const D &d) { return digits(d.p().CNPJCPF); }},
    {235, 40, AT, "Nome do pagador", [](const D &d) { return d.p().NomeSacado; }},
    {275, 40, AT, "Endereço do pagador",
     [](const D &d) { return d.p().Logradouro + ' ' + d.p().Numero; }},
    {315, 12, AT, "Bairro do pagador", [](const D &d) { return d.p().Bairro; }},
    {327, 8, A, "CEP do pagador", [](const D &d) { return digits(d.p().CEP); }},
    {335, 15, AT, "Cidade do pagador", [](const D &d) { return d.p().Cidade; }},
    {350, 2, A, "UF do pagador", [](const D &d) { return d.p().UF; }},
    {352, 30, A},
    {382, 2, Lit, " I"},
    {384, 1, A, "Final da conta", [](const D &d) { return lastChar(d.c.Conta()); }},
    {385, 1, AR, "Dígito da conta", [](const D &d) { return d.c.ContaDigito; }},
    {386, 6, A},
    {392, 2, N, "Dias para protesto", [](const D &d) { return d.diasProtesto; }},
    {394, 1, A},
    {395, 6, N, "Sequencial", [](const D &d) { return d.seq(); }},
};

// One line of the title's messages.
const Field<D> kMensagem400[] = {
    {1, 1, Lit, "2"},
    {2, 16, A},
    {18, 20, N, "Código de transmissão",
     [](const D &d) { return d.c.CodigoTransmissao.trimmed(); }},
    {38, 10, A},
    {48, 2, Lit, "01"},
    {50, 50, AT, "Mensagem", [](const D &d) { return d.mensagem; }},
    {100, 283, A},
    {383, 1, Lit, "I"},
    {384, 1, A, "Final da conta", [](const D &d) { return lastChar(d.c.Conta()); }},
    {385, 1, AR, "Dígito da conta", [](const D &d) { return d.c.ContaDigito; }},
    {386, 9, A},
    {395, 6, N, "Sequencial", [](const D &d) { return d.seq(); }},
};

struct Trailer400
{
    // Written twice, as the count and as the trailer's own sequence number, which are equal
    // because the trailer is the last record.
    int registros; // records of the file, the trailer included
    Currency total;
};

const Field<Trailer400> kTrailer400[] = {
    {1, 1, Lit, "9"},
    {2, 6, N, "Quantidade de registros",
     [](const Trailer400 &t) { return QString::number(t.registros); }},
    {8, 13, N, "Valor total dos títulos", {}, [](const Trailer400 &t) { return centsOf(t.total); }},
    {21, 374, N},
    {395, 6, N, "Sequencial", [](const Trailer400 &t) { return QString::number(t.registros); }},
};

} // namespace

// Sets the values by which the base class handles this bank. TamanhoConta is also the width to
// which LerRetorno400 pads the account before it is checked.
TTucaBancoSantander::TTucaBancoSantander(TTucaBanco *owner) : TTucaBancoClass(owner)
{
    Numero = 33;
    Digito = 7;
    Nome = QStringLiteral("Santander");
    TamanhoMaximoNossoNum = 12;
    TamanhoCarteira = 3;
    TamanhoConta = 11;
    // Every detail of a CNAB 400 return names the agency (18-21) and account (22-29).
    ContaNoDetalhe400 = {18, 29};
    Codigos = SantanderCodes::tabelas();
    Remessa240 = &remessa240();
}

// Modulo is a member that keeps its settings between calculations, so the standard ones are
// restored before the number is set, and the digit is read only after Calcular.
QString TTucaBancoSantander::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    Modulo.CalculoPadrao();
    Modulo.Documento = titulo.NossoNumero();
    Modulo.Calcular();
    return Cnab::digitText(Modulo.DigitoFinal);
}

QString TTucaBancoSantander::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const TTucaCedente &c = cedente();
    const QString where = recordOf(titulo);
    // The bank's free field has 25 digits: 1 + 7 + 13 + 1 + 3. The check digit is joined to the
    // number before padding, so the zeros go on the left and the digit stays last.
    const QString campoLivre =
        QStringLiteral("9")
        + zeroPad(c.CodigoCedente.trimmed(), 7, QStringLiteral("Código do beneficiário"), where)
        + zeroPad(titulo.NossoNumero() + CalcularDigitoVerificador(titulo), 13,
                  QStringLiteral("Nosso número"), where)
        + QStringLiteral("0")
        + zeroPad(c.Modalidade.trimmed(), 3, QStringLiteral("Modalidade"), where);
    // The 4 digits of bank and currency, 4 of the due date factor, 10 of the value and 25 of the
    // free field make 43; the general check digit completes the 44 of the barcode.
    return barcodeWithCheckDigit(
        QStringLiteral("0339") + CalcularFatorVencimento(titulo.Vencimento())
        + zeroPad(cents(titulo.ValorDocumento()), 10, QStringLiteral("Valor do título"), where)
        + campoLivre);
}

QString TTucaBancoSantander::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    // Number 12345 prints as "000000012345", a space and the digit. A number longer than 12 digits
    // is not cut.
    return titulo.NossoNumero().rightJustified(12, '0') + ' ' + CalcularDigitoVerificador(titulo);
}

QString TTucaBancoSantander::MontarCampoCodigoCedente(const TTucaTitulo &)
{
    const TTucaCedente &c = cedente();
    return c.Agencia() + '-' + c.AgenciaDigito + '/' + c.CodigoCedente;
}

// The carteira that a title keeps as its one-digit code is printed as the bank names it
// (5 as 101, 6 as 201, 4 as 102); the title itself is left as the caller wrote it.
QString TTucaBancoSantander::MontarCampoCarteira(const TTucaTitulo &titulo)
{
    // The fallback -1 matches no code, so text that is not a number is printed as it stands, and
    // so is a carteira already written as 101.
    const int n = toIntOr(titulo.Carteira(), -1);
    for (const CarteiraSantander &c : kCarteiras) {
        if (n == c.codigo)
            return QString::fromLatin1(c.carteira);
    }
    return titulo.Carteira();
}

// The remittance number is unnamed because the Santander header has no field for it.
void TTucaBancoSantander::GerarRegistroHeader400(int, QStringList &aRemessa)
{
    // A new file: no amount of an earlier remittance counts in this one.
    FvTotalTitulos = Currency();
    const Header400 h{cedente(), date(TucaBoleto()->now().date(), "ddmmyy")};
    aRemessa << upperAscii(
        buildRecord<Header400>(kHeader400, h, 400, QStringLiteral("registro header")));
}

// Prepares the title's values, builds a detail record and one more record for each message line,
// and only then adds them to the file and the value to the total.
void TTucaBancoSantander::GerarRegistroTransacao400(const TTucaTitulo &titulo,
                                                    QStringList &aRemessa)
{
    const TTucaCedente &c = cedente();
    const QString where = recordOf(titulo);
    D d{titulo, c};

    // The record has room for the last seven digits of the number: a number with more
    // significant digits is refused rather than sent as another title's.
    d.nossoNumero = QString::number(digits(titulo.NossoNumero()).toLongLong());
    d.digito = CalcularDigitoVerificador(titulo);
    const int carteira = codigoCarteira(titulo.Carteira());
    d.carteira = QString::number(carteira);
    // Only carteira 5 (101) names the collecting agency, as agency plus digit: 1234 and 5 give
    // 12345.
    d.agencia = carteira == 5 ? digits(c.Agencia()) + c.AgenciaDigito : QString();
    d.ocorrencia = codigoRemessa400(titulo.OcorrenciaOriginal.Tipo);
    d.especie = especie400(titulo.EspecieDoc);

    // A protest asks for instruction 06 in the first free instruction, on this record only:
    // the title keeps its instructions as written.
    d.instrucao1 = titulo.Instrucao1().trimmed();
    d.instrucao2 = titulo.Instrucao2().trimmed();
    const QDate venc = titulo.Vencimento();
    // The protest date must fall after the due date. Due on the 10th with protest on the 15th
    // gives 5 days; protest on the due date itself counts as none and sends "00".
    if (titulo.DataProtesto().isValid() && titulo.DataProtesto() > venc) {
        d.diasProtesto = QString::number(daysBetween(venc, titulo.DataProtesto()));
        const QLatin1String protesto("06");
        if (d.instrucao1 != protesto && d.instrucao2 != protesto) {
            if (d.instrucao1.isEmpty())
                d.instrucao1 = protesto;
            else
                d.instrucao2 = protesto;
        }
    } else {
        d.diasProtesto = QStringLiteral("00");
    }

    // Counts the records already in the list, so the first title after the header gets 2. It has
    // to be read before this title's own records are added.
    d.sequencia = int(aRemessa.size()) + 1;
    // Records are gathered apart first, so an exception while a message line is built leaves
    // neither half a title in the file nor its value in the total.
    QStringList records{buildRecord<D>(kDetalhe400, d, 400, where)};
    for (const QString &linha : titulo.Mensagem()) {
        ++d.sequencia;
        d.mensagem = linha;
        records << buildRecord<D>(kMensagem400, d, 400, where);
    }
    // Each record turned to capitals where it lies, not copied first.
    for (QString &r : records)
        aRemessa << upperAscii(std::move(r));
    FvTotalTitulos += titulo.ValorDocumento();
}

void TTucaBancoSantander::GerarRegistroTrailler400(QStringList &aRemessa)
{
    // Adds 1 for the trailer itself: a header, two details and one message line make 4 records, so
    // both fields carry 5.
    const Trailer400 t{int(aRemessa.size()) + 1, FvTotalTitulos};
    aRemessa << buildRecord<Trailer400>(kTrailer400, t, 400, QStringLiteral("registro trailer"));
    FvTotalTitulos = Currency();
}

void TTucaBancoSantander::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    // An unreadable bank number becomes -1 and is refused like that of another bank, before
    // anything in the boleto is changed.
    const int banco = header.integerOr(77, 3, -1);
    if (banco != 33 && banco != 353) {
        throw Error(boleto->NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ")
                    + Nome);
    }
    const QString nome = header.at(47, 30).trimmed();
    boleto->DataArquivo = header.date(95, "ddmmyy");
    boleto->DataCreditoLanc = boleto->DataArquivo;

    const ReturnLine first = lineAt(aRetorno, 2);
    const QString agencia = first.at(18, 4).trimmed();
    // The return splits the account: eight characters at 22 and the last at 384. "01234567" and
    // "8" become "012345678", then "00012345678" at 11 digits, the form that ValidarDadosRetorno
    // receives.
    const QString conta =
        digits(first.at(22, 8).trimmed() + first.at(384, 1)).rightJustified(TamanhoConta, '0');
    // Starts from the payee data common to CNAB 400 details, then replaces the name, agency and
    // account with those read at Santander's positions.
    PayeeFromFile payee = payeeOfFirstDetail400(first);
    payee.nome = nome;
    payee.agencia = agencia;
    payee.conta = conta;
    payee.contaDigito = first.at(385, 1);
    // Runs before the payee is taken from the file and before a title is created.
    ValidarDadosRetorno(agencia, conta, payee.documento);
    if (boleto->LeCedenteRetorno)
        takePayee(payee);

    static const TextField kTexts[] = {
        {38, 25, nullptr, &TTucaTitulo::keepSeuNumero},
        {117, 10, nullptr, &TTucaTitulo::keepNumeroDocumento},
    };
    // Amounts copied straight into a member. The document value goes through a setter and the
    // interest is a sum of two fields, so both are read separately in the loop.
    static const AmountField kAmounts[] = {
        {176, 13, &TTucaTitulo::ValorDespesaCobranca, "Despesas de cobrança"},
        {189, 13, &TTucaTitulo::ValorOutrasDespesas, "Outras despesas"},
        {215, 13, &TTucaTitulo::ValorIOF, "Valor do IOF"},
        {228, 13, &TTucaTitulo::ValorAbatimento, "Valor do abatimento"},
        {241, 13, &TTucaTitulo::ValorDesconto, "Valor do desconto"},
        {254, 13, &TTucaTitulo::ValorRecebido, "Valor pago"},
        {280, 13, &TTucaTitulo::ValorOutrosCreditos, "Outros créditos"},
    };
    static const DateField kDates[] = {
        {111, "ddmmyy", &TTucaTitulo::DataOcorrencia},
        {296, "ddmmyy", &TTucaTitulo::DataCredito},
    };

    // Goes on only while a further line exists, which leaves the last line, the trailer, unread.
    // With four lines, titles are read from 2 and 3.
    for (int n = 2; aRetorno.contains(n + 1); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        if (!line.text().startsWith('1'))
            continue;
        TTucaTitulo &t = novoTitulo(line);
        readFields(t, line, kTexts, kAmounts, kDates);
        t.keepNossoNumero(line.field(63, 7));
        t.setCarteira(line.view(108, 1));
        // Comes before the motives below, whose texts depend on the title's occurrence type.
        applyReturnOccurrence(t, line, 109);
        t.setVencimento(line.date(147, "ddmmyy"));
        t.setValorDocumento(line.cents(153, 13, "Valor do título"));
        t.EspecieDoc = especieDoRetorno(line.integerOr(174, 2, 0));
        // Interest comes in two parts: the interest of the payment and other additions.
        t.ValorMoraJuros = line.cents(202, 13, "Juros de mora")
                           + line.cents(267, 13, "Outros acréscimos");
        t.Aceite = line.view(294, 1) == QLatin1String("N") ? TTucaAceiteTitulo::atNao
                                                         : TTucaAceiteTitulo::atSim;
        t.Sacado().NomeSacado = line.at(302, 36);

        // Positions 135-136 must hold a number above zero for the motives to be read at all.
        if (line.integerOr(135, 2, 0) > 0) {
            // Up to three motives of three characters each, side by side from 137 to 145.
            for (int start : {137, 140, 143}) {
                const QString motivo = line.at(start, 3);
                if (motivo.trimmed().isEmpty())
                    continue;
                // Code and text are added together, and a blank motive adds neither, so the same
                // index in both lists refers to the same motive.
                t.MotivoRejeicaoComando() << motivo;
                t.DescricaoMotivoRejeicaoComando() << CodMotivoRejeicaoToDescricao(
                    t.OcorrenciaOriginal.Tipo, toIntOr(motivo, 0));
            }
        }
    }
}
