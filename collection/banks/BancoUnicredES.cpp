/*
 * Writes Unicred ES header and detail lines, works out the digit of the nosso número, and hands a
 * return file to the reader inherited from Unicred400. For each title, GerarRegistroTransacao400
 * first fills a Detalhe with codes, dates and a sequence number, and the field tables then read it
 * to lay out one 400-character line. kDetalhe gives the middle of that line; the tables for its
 * two ends are shared with Unicred RS. Lines collect in aRemessa, whose size numbers the next
 * detail, so the header has to be appended first.
 */
#include "collection/banks/BancoUnicredES.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"

using namespace Cnab;

namespace {

using enum TTucaTipoOcorrencia;

// The constructor installs this table as Codigos.instrucoes. Code 4 is tied to the field table
// below, which compares the occurrence with "04" before it writes the rebate amount, so the two
// must change together.
const Occurrences::Code kInstrucoesLidas[] = {
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {8, toRemessaAlterarNumeroControle, nullptr},
    {31, toRemessaOutrasOcorrencias, nullptr},
};

// Values of a title worked out once for its detail record.
struct Detalhe
{
    const TTucaTitulo &t;
    const TTucaCedente &c;
    BradescoFamily400::TitleControl controle;
    QString codigoMulta{};
    QString codigoMora{};
    QString codigoDesconto{};
    QString ocorrencia{};
    QString dataDesconto{};
    int sequencia = 0;

    const TTucaSacado &s() const { return t.Sacado(); }
};
using D = Detalhe;

// Positions 25 to 218, between the title's identification and the payer, which both Unicred
// banks write alike.
const Field<D> kDetalhe[] = {
    {25, 13, N},
    {38, 25, A, "Seu número", [](const D &d) { return d.t.SeuNumero(); }},
    {63, 3, Lit, "136"},
    {66, 2, N},
    {68, 25, A},
    {93, 1, Lit, "0"},
    {94, 1, A, "Código da multa", [](const D &d) { return d.codigoMulta; }},
    {95, 10, N, "Multa", [](const D &d) { return LayoutRules::hundredths(d.t.PercentualMulta()); }},
    {105, 1, A, "Código dos juros", [](const D &d) { return d.codigoMora; }},
    {106, 1, Lit, "0"},
    {107, 2, A},
    {109, 2, A, "Ocorrência", [](const D &d) { return d.ocorrencia; }},
    {111, 10, A, "Seu número", [](const D &d) { return d.t.SeuNumero(); }},
    {121, 6, A, "Vencimento", [](const D &d) { return date(d.t.Vencimento(), "ddmmyy"); }},
    {127, 13, N, "Valor do título", {}, [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
    {140, 10, N},
    {150, 1, A, "Código do desconto", [](const D &d) { return d.codigoDesconto; }},
    {151, 6, A, "Data de emissão", [](const D &d) { return date(d.t.DataDocumento(), "ddmmyy"); }},
    {157, 4, N},
    {161, 13, N, "Juros de mora", {}, [](const D &d) { return centsOf(d.t.ValorMoraJuros); }},
    {174, 6, A, "Data limite do desconto", [](const D &d) { return d.dataDesconto; }},
    {180, 13, N, "Desconto por dia de antecipação",
     {}, [](const D &d) { return centsOf(d.t.ValorDescontoAntDia()); }},
    {193, 11, N, "Nosso número",
     [](const D &d) { return d.controle.nossoNumero + d.controle.digito; }},
    {204, 2, N},
    // The rebate goes only with the instruction that grants it.
    {206, 13, N, "Valor do abatimento",
     [](const D &d) {
         // Reads the code already stored in ocorrencia, so that has to be set before the record is
         // built. With any other code the text is null and the title's rebate is left out.
         return d.ocorrencia == QLatin1String("04") ? cents(d.t.ValorAbatimento) : QString();
     }},
};

} // namespace

TTucaBancoUnicredES::TTucaBancoUnicredES(TTucaBanco *owner) : Unicred400(owner)
{
    Numero = 136;
    Digito = 8;
    Nome = QStringLiteral("Unicred");
    // Ten digits plus the check digit make the 11 positions of the field at 193.
    TamanhoMaximoNossoNum = 10;
    TamanhoAgencia = 4;
    TamanhoConta = 10;
    TamanhoCarteira = 2;
    Codigos.instrucoes = kInstrucoesLidas;
}

QString TTucaBancoUnicredES::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    // The bank's rule gives 0 for remainders 0 and 1: the digit goes into the barcode, which
    // holds digits only.
    const LayoutRules::CheckDigit r = LayoutRules::modulo11(Modulo, titulo.NossoNumero());
    // Remainder 2 gives 9 and remainder 10 gives 1. Without the special case, remainder 1 would
    // give 10 and remainder 0 would give 11, two characters where one fits.
    return QString::number(r.remainder <= 1 ? 0 : 11 - r.remainder);
}

QString TTucaBancoUnicredES::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    return titulo.NossoNumero() + '-' + CalcularDigitoVerificador(titulo);
}

void TTucaBancoUnicredES::GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa)
{
    aRemessa << headerRecord(numeroRemessa, "000");
}

QString TTucaBancoUnicredES::CodigoDescontoToCod(const TTucaTitulo &titulo)
{
    switch (titulo.CodigoDesconto) {
    case TTucaCodigoDesconto::cdSemDesconto: return QStringLiteral("0");
    case TTucaCodigoDesconto::cdValorFixo: return QStringLiteral("1");
    }
    return QStringLiteral("0");
}

// The amount is tested before the code, so a title with cjTaxaMensal and a zero ValorMoraJuros
// gets "5", the same as cjIsento, and not "2". A code outside the switch also ends as "5".
QString TTucaBancoUnicredES::CodigoMoraJurosToCod(const TTucaTitulo &titulo)
{
    // Without an amount there is no interest to charge, whatever the code.
    if (titulo.ValorMoraJuros.isZero())
        return QStringLiteral("5");
    switch (titulo.CodigoMoraJuros) {
    case TTucaCodigoJuros::cjValorDia: return QStringLiteral("1");
    case TTucaCodigoJuros::cjTaxaMensal: return QStringLiteral("2");
    case TTucaCodigoJuros::cjIsento: return QStringLiteral("5");
    case TTucaCodigoJuros::cjValorMensal: return QStringLiteral("3");
    case TTucaCodigoJuros::cjTaxaDiaria: return QStringLiteral("4");
    }
    return QStringLiteral("5");
}

// Called only when the fine percentage is above zero; the caller writes "3" otherwise. That is why
// the fallback here is "1", a fine, and not the code for none.
QString TTucaBancoUnicredES::CodigoMultaToCod(const TTucaTitulo &titulo)
{
    switch (titulo.CodigoMulta) {
    case TTucaCodigoMulta::cmValorFixo: return QStringLiteral("1");
    case TTucaCodigoMulta::cmPercentual: return QStringLiteral("2");
    }
    return QStringLiteral("1");
}

void TTucaBancoUnicredES::GerarRegistroTransacao400(const TTucaTitulo &titulo,
                                                    QStringList &aRemessa)
{
    const QString where = recordOf(titulo);
    D d{titulo, cedente(), unicredControl(titulo)};
    // "3": no fine.
    d.codigoMulta = titulo.PercentualMulta() > 0 ? CodigoMultaToCod(titulo) : QStringLiteral("3");
    d.codigoMora = CodigoMoraJurosToCod(titulo);
    d.codigoDesconto = CodigoDescontoToCod(titulo);
    d.ocorrencia =
        LayoutRules::remittanceCode(remittanceInstructions(), titulo.OcorrenciaOriginal.Tipo);
    d.dataDesconto = LayoutRules::dataDesconto400(titulo.DataDesconto());
    d.sequencia = int(aRemessa.size()) + 1;
    // The three parts must add up to 400 positions. In kDetalhe each field starts where the one
    // before it ends, for example 193 plus 11 is 204, so a changed width has to move its
    // neighbours too.
    aRemessa << upperAscii(
        buildRecordParts<D>({kControleUnicred400<D>, kDetalhe, kPagadorUnicred400<D>}, d,
                            400, where));
}

void TTucaBancoUnicredES::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    // Unicred RS calls the same reader with false.
    readReturn400(aRetorno, true);
}

