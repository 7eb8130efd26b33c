/*
 * Builds Banco Mercantil's slip fields, its barcode and the header and detail records of its CNAB
 * 400 remittance. One 14-character string of agency, modality, carteira and number is the root of
 * the title's identification: the check digit is computed over it, and string and digit together
 * go into the slip, the barcode and columns 63 to 77 of the detail. Two tables describe the record
 * columns, while the generating methods prepare the values and append a finished line to the
 * caller's list. The header must be appended first, because a detail takes its sequence number
 * from the length of that list.
 */
#include "collection/banks/BancoMercantil.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "collection/OccurrenceTable.h"

using namespace Cnab;

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;

// Command codes of the CNAB 400 detail, and the codes the remittance slot reads back.
const Code kComandos[] = {
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {8, toRemessaAlterarNumeroControle, nullptr},
    {9, toRemessaProtestar, nullptr},
    {18, toRemessaCancelarInstrucaoProtestoBaixa, nullptr},
    {19, toRemessaCancelarInstrucaoProtesto, nullptr},
    {31, toRemessaOutrasOcorrencias, nullptr},
};

struct Header
{
    const TTucaCedente &c;
    QString hoje;
    int numeroRemessa;
};

// A row gives the first column, the width, the kind of field and then a literal or a caption with
// its getter. The rows join without gaps: the agency starts at 27 and takes 4, so the next row
// starts at 31, and the last one, 395 with 6, ends at column 400. A changed width means moving the
// rows after it.
const Field<Header> kHeader400[] = {
    {1, 11, Lit, "01REMESSA01"},
    {12, 15, Lit, "COBRANCA"},
    {27, 4, A, "Agência", [](const Header &h) { return digits(h.c.Agencia()); }},
    {31, 15, N, "CNPJ/CPF do beneficiário", [](const Header &h) { return digits(h.c.CNPJCPF()); }},
    {46, 1, A},
    {47, 30, AT, "Nome do beneficiário", [](const Header &h) { return h.c.Nome; }},
    {77, 3, Lit, "389"},
    {80, 15, Lit, "BANCO MERCANTIL"},
    {95, 6, N, "Data de gravação", [](const Header &h) { return h.hoje; }},
    {101, 281, A},
    {382, 8, Lit, "01600"},
    {390, 5, N, "Número da remessa",
     [](const Header &h) { return QString::number(h.numeroRemessa); }},
    {395, 6, Lit, "000001"},
};

// Values of a title prepared once for its detail.
struct Detalhe
{
    // Both references point at the caller's objects, so a Detalhe must not outlive the title and
    // the payee it was made from.
    const TTucaTitulo &t;
    const TTucaCedente &c;
    QString codigo{};
    QString nossoNumero{};
    QString comando{};
    int sequencia = 0;

    const TTucaSacado &p() const { return t.Sacado(); }
};
using D = Detalhe;

// The fine's percentage is sent in hundredths, so 2.5 becomes 250, and its date is the day after
// the due date. The title's value appears twice, in 10 columns at 98 and in 13 at 127, and both
// read the same amount.
const Field<D> kDetalhe[] = {
    {1, 1, Lit, "1"},
    {2, 3, N, "Instrução de multa",
     [](const D &d) { return d.t.PercentualMulta() > 0 ? QStringLiteral("092") : QString(); }},
    {5, 13, N, "Percentual de multa",
     [](const D &d) { return QString::number(roundHalfEven(d.t.PercentualMulta() * 100.0)); }},
    {18, 6, N, "Data da multa",
     [](const D &d) { return date(d.t.Vencimento().addDays(1), "ddmmyy"); }},
    {24, 5, A},
    {29, 9, N, "Código do beneficiário", [](const D &d) { return d.codigo; }},
    {38, 25, N, "Seu número", [](const D &d) { return d.t.SeuNumero(); }},
    {63, 15, N, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {78, 5, A},
    {83, 15, N, "CNPJ/CPF do beneficiário", [](const D &d) { return digits(d.c.CNPJCPF()); }},
    {98, 10, N, "Valor do título", {}, [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
    {108, 1, Lit, "1"},
    {109, 2, N, "Ocorrência", [](const D &d) { return d.comando; }},
    {111, 10, A, "Número do documento", [](const D &d) { return d.t.NumeroDocumento(); }},
    {121, 6, N, "Vencimento", [](const D &d) { return date(d.t.Vencimento(), "ddmmyy"); }},
    {127, 13, N, "Valor do título", {}, [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
    {140, 3, Lit, "389"},
    {143, 5, Lit, "00000"},
    {148, 2, Lit, "01"},
    {150, 1, A, "Aceite",
     [](const D &d) {
         // Whatever is not an explicit atSim goes out as "N".
         return d.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("S") : QStringLiteral("N");
     }},
    {151, 6, N, "Data de emissão", [](const D &d) { return date(d.t.DataDocumento(), "ddmmyy"); }},
    // Instruction codes are numbers: "5" is instruction 05, as the account's screen sends it.
    {157, 2, N, "Instrução 1", [](const D &d) { return d.t.Instrucao1().trimmed(); }},
    {159, 2, N, "Instrução 2", [](const D &d) { return d.t.Instrucao2().trimmed(); }},
    {161, 13, N, "Juros de mora", {}, [](const D &d) { return centsOf(d.t.ValorMoraJuros); }},
    {174, 6, N, "Data do desconto", [](const D &d) { return date(d.t.DataDesconto(), "ddmmyy"); }},
    {180, 13, N, "Valor do desconto", {}, [](const D &d) { return centsOf(d.t.ValorDesconto); }},
    {193, 13, N},
    {206, 13, N},
    {219, 2, N, "Tipo de inscrição do pagador",
     [](const D &d) { return LayoutRules::inscricao(d.p().Pessoa); }},
    {221, 14, N, "CNPJ/CPF do pagador", [](const D &d) { return digits(d.p().CNPJCPF); }},
    {235, 40, AT, "Nome do pagador", [](const D &d) { return d.p().NomeSacado; }},
    {275, 40, AT, "Endereço do pagador",
     [](const D &d) {
         // The outer trim removes the joining blank when the street or the number is empty.
         return (d.p().Logradouro.trimmed() + ' ' + d.p().Numero.trimmed()).trimmed();
     }},
    {315, 12, AT, "Bairro do pagador", [](const D &d) { return d.p().Bairro; }},
    {327, 8, NR, "CEP do pagador", [](const D &d) { return digits(d.p().CEP); }},
    {335, 15, AT, "Cidade do pagador", [](const D &d) { return d.p().Cidade; }},
    {350, 2, A, "UF do pagador", [](const D &d) { return d.p().UF; }},
    {352, 30, AT, "Sacador/avalista", [](const D &d) { return d.p().Avalista(); }},
    {382, 12, A},
    {394, 1, Lit, "1"},
    {395, 6, N, "Sequencial", {}, [](const D &d) -> int64_t { return d.sequencia; }},
};

} // namespace

TTucaBancoMercantil::TTucaBancoMercantil(TTucaBanco *owner) : PlainTrailer400(owner)
{
    Numero = 389;
    Digito = 1;
    Nome = QStringLiteral("Banco Mercantil");
    // This limit agrees with the six positions composicao gives the number; a longer one would
    // shift the 15-character layout that the barcode and the detail rely on.
    TamanhoMaximoNossoNum = 6;
    TamanhoCarteira = 2;
    Codigos = MercantilCodes::tabelas();
}

QString TTucaBancoMercantil::modalidade() const
{
    // Blanks around the modality are not part of it: they would shift the whole number.
    const QString m = cedente().Modalidade.trimmed();
    // Two characters are needed to keep the layout's width, so an empty, one-character or
    // three-character modality is replaced by "22", while " 05 " is kept as "05".
    return m.size() == 2 ? m : QStringLiteral("22");
}

QString TTucaBancoMercantil::composicao(const TTucaTitulo &titulo) const
{
    // Agency and numbers with zeros on their left: agency 123 is 0123 to the bank, and its
    // check digit (whose weights run from the right) is the same with or without that zero.
    const QString where = recordOf(titulo);
    // The parts are 4, 2, 2 and 6 characters wide. Agency 123, no modality, carteira 6 and number
    // 45 give "0123" "22" "06" "000045".
    return zeroPad(digits(cedente().Agencia()), 4, QStringLiteral("Agência"), where)
           + modalidade()
           + zeroPad(titulo.Carteira(), 2, QStringLiteral("Carteira"), where)
           + zeroPad(titulo.NossoNumero(), 6, QStringLiteral("Nosso número"), where);
}

QString TTucaBancoMercantil::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    // Modulo is a shared member, so it is set up again for this title. The multiplier is assigned
    // after CalculoPadrao so that the 2 is what Calcular works with, and DigitoFinal is read right
    // after the calculation.
    Modulo.CalculoPadrao();
    Modulo.MultiplicadorAtual = 2;
    Modulo.Documento = composicao(titulo);
    Modulo.Calcular();
    return QString::number(Modulo.DigitoFinal);
}

QString TTucaBancoMercantil::MontarNossoNumeroComAgencia(const TTucaTitulo &titulo)
{
    return composicao(titulo) + CalcularDigitoVerificador(titulo);
}

QString TTucaBancoMercantil::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    // Drops the agency, which composicao pads to exactly four characters. What is left is 11
    // characters: modality, carteira, number and digit.
    return MontarNossoNumeroComAgencia(titulo).mid(4);
}

QString TTucaBancoMercantil::MontarCampoCodigoCedente(const TTucaTitulo &)
{
    const TTucaCedente &c = cedente();
    // The slip shows these values as the payee holds them, without the zero padding used in the
    // barcode and the detail.
    return c.Agencia() + '-' + c.AgenciaDigito + '/' + c.CodigoCedente;
}

QString TTucaBancoMercantil::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    // The free field is 25 characters: 15 of the number with agency and digit, 9 of the payee's
    // code and a final '2' for a title with a discount above zero, '0' otherwise. After the bank
    // prefix, the due date factor and the value in cents (150.00 is "0000015000") come 43
    // characters, and the check digit makes the 44 of a Brazilian boleto barcode.
    return barcodeWithCheckDigit(
        QStringLiteral("3899") + CalcularFatorVencimento(titulo.Vencimento())
        + zeroPad(cents(titulo.ValorDocumento()), 10, QStringLiteral("Valor do título"), where)
        + MontarNossoNumeroComAgencia(titulo)
        // The payee's code as a number, zeros on its left, as the remittance's detail sends it:
        // the bank reads the same payee in the barcode and in the file.
        + zeroPad(digits(cedente().CodigoCedente), 9, QStringLiteral("Código do beneficiário"),
                  where)
        + (titulo.ValorDesconto > Currency() ? '2' : '0'));
}

void TTucaBancoMercantil::GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa)
{
    const Header h{cedente(), date(TucaBoleto()->now().date(), "ddmmyy"), numeroRemessa};
    aRemessa << upperAscii(
        buildRecord<Header>(kHeader400, h, 400, QStringLiteral("registro header")));
}

void TTucaBancoMercantil::GerarRegistroTransacao400(const TTucaTitulo &titulo,
                                                    QStringList &aRemessa)
{
    const QString where = recordOf(titulo);
    D d{titulo, cedente()};
    d.codigo = zeroPad(digits(d.c.CodigoCedente), 9, QStringLiteral("Código do beneficiário"),
                       where);
    d.nossoNumero = MontarNossoNumeroComAgencia(titulo);
    // An occurrence without a row in kComandos is sent as command 1, which is why the table has no
    // row for it.
    const Code *row = Occurrences::byTipo({kComandos}, titulo.OcorrenciaOriginal.Tipo);
    d.comando = Occurrences::codeText(row ? row->code : 1);
    // The list already holds the header as record 1, so the first detail gets 2. This works as
    // long as one list entry is one record.
    d.sequencia = int(aRemessa.size()) + 1;
    aRemessa << upperAscii(buildRecord<D>(kDetalhe, d, 400, where));
}

Occurrences::BankCodes MercantilCodes::tabelas()
{
    // These are the same rows the detail looks its command up in, so a command added to kComandos
    // reaches both uses.
    return {.instrucoes = kComandos};
}
