/*
 * Turns a title into one or two Unicred RS remittance lines, and supplies the digit and printed
 * form of its nosso número. GerarRegistroTransacao400 gathers the computed values in a Detalhe,
 * builds the detail from kDetalhe and two tables shared with Unicred ES, and adds a message record
 * when the title has at least two message lines. Both kinds of line take their sequence number
 * from the length of aRemessa, so header, details and messages must be appended in file order.
 */
#include "collection/banks/BancoUnicredRS.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "collection/banks/BancoBradesco.h"

using namespace Cnab;

namespace {

// Values of a title worked out once for its detail and message records.
struct Detalhe
{
    // References, so a Detalhe must not outlive the title and payee; it lives only within
    // GerarRegistroTransacao400. The first three members are filled there by position, which fixes
    // their order.
    const TTucaTitulo &t;
    const TTucaCedente &c;
    BradescoFamily400::TitleControl controle;
    QString agenciaConta{};
    QString ocorrencia{};
    QString instrucoes{};
    QString dataDesconto{};
    int sequencia = 0;

    const TTucaSacado &s() const { return t.Sacado(); }
};
using D = Detalhe;

// Positions 25 to 218, between the title's identification and the payer, which both Unicred
// banks write alike.
const Field<D> kDetalhe[] = {
    {25, 13, N, "Agência e conta", [](const D &d) { return d.agenciaConta; }},
    {38, 25, A, "Seu número", [](const D &d) { return d.t.SeuNumero(); }},
    {63, 3, Lit, "091"},
    {66, 2, Lit, "00"},
    {68, 15, N, "Nosso número",
     [](const D &d) { return d.controle.nossoNumero + d.controle.digito; }},
    {83, 10, N, "Desconto por dia de antecipação",
     {}, [](const D &d) { return centsOf(d.t.ValorDescontoAntDia()); }},
    {93, 1, Lit, "0"},
    {94, 12, A},
    {106, 1, Lit, "0"},
    {107, 2, A},
    {109, 2, A, "Ocorrência", [](const D &d) { return d.ocorrencia; }},
    {111, 10, A, "Número do documento", [](const D &d) { return d.t.NumeroDocumento(); }},
    {121, 6, A, "Vencimento", [](const D &d) { return date(d.t.Vencimento(), "ddmmyy"); }},
    {127, 13, N, "Valor do título", {}, [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
    {140, 11, N},
    {151, 6, A, "Data de emissão", [](const D &d) { return date(d.t.DataDocumento(), "ddmmyy"); }},
    {157, 4, A, "Instruções", [](const D &d) { return d.instrucoes; }},
    {161, 13, N, "Juros de mora", {}, [](const D &d) { return centsOf(d.t.ValorMoraJuros); }},
    {174, 6, A, "Data limite do desconto", [](const D &d) { return d.dataDesconto; }},
    {180, 13, N, "Valor do desconto", {}, [](const D &d) { return centsOf(d.t.ValorDesconto); }},
    {193, 10, N, "Nosso número", [](const D &d) { return d.controle.nossoNumero; }},
    {203, 1, A, "Dígito do nosso número", [](const D &d) { return d.controle.digito; }},
    {204, 2, Lit, "00"},
    {206, 13, N, "Valor do abatimento", {},
     [](const D &d) { return centsOf(d.t.ValorAbatimento); }},
};

} // namespace

TTucaBancoUnicredRS::TTucaBancoUnicredRS(TTucaBanco *owner) : Unicred400(owner)
{
    // The detail writes the bank as the literal "091" at position 63, so it does not follow a
    // change made here.
    Numero = 91;
    Digito = 4;
    Nome = QStringLiteral("Unicred");
    TamanhoMaximoNossoNum = 10;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
    Codigos.instrucoes = BradescoCodes::tabelas().instrucoes;
}

QString TTucaBancoUnicredRS::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    // The carteira goes in front of the number, so the same number under another carteira can have
    // a different digit. Unicred ES uses the number alone.
    return nossoNumeroDigit(titulo.Carteira() + titulo.NossoNumero());
}

QString TTucaBancoUnicredRS::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    return titulo.Carteira() + '/' + titulo.NossoNumero() + '-' + CalcularDigitoVerificador(titulo);
}

void TTucaBancoUnicredRS::GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa)
{
    aRemessa << headerRecord(numeroRemessa, "113");
}

void TTucaBancoUnicredRS::GerarRegistroTransacao400(const TTucaTitulo &titulo,
                                                    QStringList &aRemessa)
{
    const QString where = recordOf(titulo);
    D d{titulo, cedente(), unicredControl(titulo)};
    // Five, seven and one characters fill the 13 positions from 25. Agency 1234, account 56789 and
    // digit 0 give "0123400567890".
    d.agenciaConta = zeroPad(d.controle.agencia, 5, QStringLiteral("Agência"), where)
                     + zeroPad(d.controle.conta, 7, QStringLiteral("Conta"), where)
                     + d.controle.contaDigito;
    d.ocorrencia =
        LayoutRules::remittanceCode(remittanceInstructions(), titulo.OcorrenciaOriginal.Tipo);
    const QDate venc = titulo.Vencimento();
    // A protest date after the due date wins over occurrence 31. Due on 10 March with protest on
    // 15 March gives "0605": the code, then the days in two digits, so 99 is the most that fits. A
    // protest date on or before the due date is ignored. The occurrence must already be set, since
    // the next branch tests it.
    if (titulo.DataProtesto().isValid() && titulo.DataProtesto() > venc) {
        d.instrucoes = QStringLiteral("06")
                       + zeroPad(QString::number(daysBetween(venc, titulo.DataProtesto())), 2,
                                 QStringLiteral("Dias para protesto"), where);
    } else if (d.ocorrencia == QLatin1String("31")) {
        d.instrucoes = QStringLiteral("9999");
    } else {
        d.instrucoes = QStringLiteral("0000");
    }
    d.dataDesconto = LayoutRules::dataDesconto400(titulo.DataDesconto());

    d.sequencia = int(aRemessa.size()) + 1;
    aRemessa << upperAscii(
        buildRecordParts<D>({kControleUnicred400<D>, kDetalhe, kPagadorUnicred400<D>}, d,
                            400, where));
    if (titulo.Mensagem().size() >= 2) {
        // The message record names the title by its own number, also when the detail sends
        // zeros for the bank to number it.
        TitleControl controle = d.controle;
        controle.nossoNumero = titulo.NossoNumero();
        // The detail is already in the list, so its number plus one is this line's place. After
        // the header, a first title with two message lines takes 2 and 3, and the next title
        // starts at 4.
        aRemessa << upperAscii(messageRecord(titulo, controle, false, d.sequencia + 1));
    }
}

void TTucaBancoUnicredRS::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    readReturn400(aRetorno, false);
}

