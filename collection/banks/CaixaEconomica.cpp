/*
 * Produces the numbers, check digits and barcode of a bank 104 title, writes its CNAB 400
 * remittance records and reads the CNAB 400 return. MontarNossoNumeroCompleto is the root of the
 * number: the check digit, the printed field, the barcode and the records cut their parts out of
 * its 17 digits. The record tables pair columns with small getters; GerarRegistroTransacao400
 * fills one Detalhe per title, and the detail and message tables both read from it. The header has
 * to be the first line of the list, because titles number themselves from the list's size. The
 * modulo-11 steps share the Modulo member, which modulo11 sets up anew at every call.
 */
#include "collection/banks/CaixaEconomica.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The digits of a number sized for a field: zeros on the left beyond the width are dropped
// (an agency of five digits is a four-digit agency with a leading zero), a number that still
// does not fit is refused rather than cut.
QString fitDigits(const QString &text, int width, const QString &field, const QString &where)
{
    // Zeros go one at a time and only while the text is too long, so zeros that fit stay: for
    // width 4, "01234" becomes "1234" and "00123" becomes "0123". "12345" has no zero to give up
    // and reaches zeroPad with five digits.
    QString d = digits(text);
    while (d.size() > width && d.startsWith('0'))
        d.remove(0, 1);
    return zeroPad(d, width, field, where);
}

// A value other than pFisica is written as "02", so a payee or payer of some third kind would go
// out as a company.
QString tipoInscricao400(TTucaPessoa p)
{
    return p == TTucaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02");
}

// Two-digit code for columns 28-29 of the detail. The return after the switch repeats the code of
// tbCliEmite, so a value without a case is written as issued by the payee.
QString emissao(TTucaResponEmissao r)
{
    switch (r) {
    case TTucaResponEmissao::tbCliEmite: return QStringLiteral("20");
    case TTucaResponEmissao::tbBancoEmite: return QStringLiteral("11");
    case TTucaResponEmissao::tbBancoReemite: return QStringLiteral("41");
    case TTucaResponEmissao::tbBancoNaoReemite: return QStringLiteral("52");
    }
    return QStringLiteral("20");
}

// The comparison is exact and case-sensitive: "DM" gives "01", while "dm" or a kind missing from
// the table gives "00" without an error.
QString especie400(const QString &especieDoc)
{
    struct Row
    {
        const char *especie;
        const char *codigo;
    };
    static constexpr Row kRows[] = {{"DM", "01"}, {"NP", "02"}, {"DS", "03"},
                                    {"NS", "05"}, {"LC", "06"}, {"OU", "09"}};
    for (const Row &r : kRows) {
        if (especieDoc == QLatin1String(r.especie))
            return QString::fromLatin1(r.codigo);
    }
    return QStringLiteral("00");
}

// Values of the header record, in the order in which GerarRegistroHeader400 initialises them by
// position; a member inserted in the middle shifts the ones after it.
struct Header
{
    QString agencia;
    QString codigo;
    QString nome;
    QString hoje;
    int numeroRemessa;
};

// The rows are start column, width and kind, then a label and a getter. They follow each other
// without gaps from column 1 to 400 (1+11=12, 12+15=27, and so on to 395+6=401), so a changed
// width has to be made up in a neighbour. The sequence number is fixed at 000001 because this
// record opens the file.
const Field<Header> kHeader400[] = {
    {1, 11, Lit, "01REMESSA01"},
    {12, 15, Lit, "COBRANCA"},
    {27, 4, N, "Agência", [](const Header &h) { return h.agencia; }},
    {31, 6, N, "Código do beneficiário", [](const Header &h) { return h.codigo; }},
    {37, 10, A},
    {47, 30, AT, "Nome do beneficiário", [](const Header &h) { return h.nome; }},
    {77, 3, Lit, "104"},
    {80, 15, Lit, "C ECON FEDERAL"},
    {95, 6, A, "Data de gravação", [](const Header &h) { return h.hoje; }},
    {101, 289, A},
    {390, 5, N, "Número da remessa",
     [](const Header &h) { return QString::number(h.numeroRemessa); }},
    {395, 6, Lit, "000001"},
};

// Values of a title prepared once for its CNAB 400 records.
struct Detalhe
{
    // Both are references, so a Detalhe must not outlive the title and the payee it was made from.
    const TTucaTitulo &t;
    const TTucaCedente &c;
    QString agencia{};
    QString codigo{};
    QString modalidade{};
    QString nossoNumero{};
    QString comando{};
    QString instrucao1{};
    QString dataJuros{};
    QString codigoDesconto{};
    QString dataDesconto{};
    QString dataMulta{};
    QString valorMulta{};
    QString prazo{};
    // Number of the record being built. It is raised between the detail and the message record, so
    // its value matters at the moment buildRecord runs.
    int sequencia = 0;

    const TTucaSacado &p() const { return t.Sacado(); }
    // An index past the last line gives an empty text, which lets the message table ask for six
    // lines when the title has fewer.
    QString mensagem(int i) const { return i < t.Mensagem().size() ? t.Mensagem().at(i) : QString(); }
    QString seq() const { return QString::number(sequencia); }
};
using D = Detalhe;

// Covers columns 1 to 400 without gaps. Rows with {} in the place of the text getter take an
// amount through centsOf instead; the others take text already prepared in Detalhe or read
// straight from the title.
const Field<D> kDetalhe[] = {
    {1, 1, A, "Identificação do registro",
     [](const D &d) {
         // The length of the trimmed Convenio picks the record type: "1234567" has seven
         // characters and gives "7", "123456" gives "1". LerRetorno400 accepts the same two types.
         return d.c.Convenio.trimmed().size() > 6 ? QStringLiteral("7") : QStringLiteral("1");
     }},
    {2, 2, N, "Tipo de inscrição do beneficiário",
     [](const D &d) { return tipoInscricao400(d.c.TipoInscricao); }},
    {4, 14, N, "CNPJ/CPF do beneficiário", [](const D &d) { return digits(d.c.CNPJCPF()); }},
    {18, 4, N, "Agência", [](const D &d) { return d.agencia; }},
    {22, 6, N, "Código do beneficiário", [](const D &d) { return d.codigo; }},
    {28, 2, N, "Emissão e distribuição", [](const D &d) { return emissao(d.c.ResponEmissao); }},
    {30, 2, Lit, "00"},
    {32, 25, AR, "Seu número", [](const D &d) { return digits(d.t.SeuNumero()); }},
    {57, 2, N, "Modalidade", [](const D &d) { return d.modalidade; }},
    {59, 15, N, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {74, 4, A},
    {78, 6, N, "Data de juros", [](const D &d) { return d.dataJuros; }},
    {84, 1, N, "Código do desconto", [](const D &d) { return d.codigoDesconto; }},
    {85, 22, A},
    {107, 2, Lit, "01"},
    {109, 2, N, "Ocorrência", [](const D &d) { return d.comando; }},
    {111, 10, A, "Número do documento", [](const D &d) { return d.t.NumeroDocumento(); }},
    {121, 6, N, "Vencimento", [](const D &d) { return date(d.t.Vencimento(), "ddmmyy"); }},
    {127, 13, N, "Valor do título", {}, [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
    {140, 3, Lit, "104"},
    {143, 5, Lit, "00000"},
    {148, 2, N, "Espécie do título", [](const D &d) { return especie400(d.t.EspecieDoc); }},
    {150, 1, A, "Aceite",
     [](const D &d) {
         return d.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
     }},
    {151, 6, N, "Data de emissão", [](const D &d) { return date(d.t.DataDocumento(), "ddmmyy"); }},
    {157, 2, N, "Instrução 1", [](const D &d) { return d.instrucao1; }},
    {159, 2, Lit, "00"},
    {161, 13, N, "Juros de mora", {}, [](const D &d) { return centsOf(d.t.ValorMoraJuros); }},
    {174, 6, N, "Data do desconto", [](const D &d) { return d.dataDesconto; }},
    {180, 13, N, "Valor do desconto", {}, [](const D &d) { return centsOf(d.t.ValorDesconto); }},
    {193, 13, N, "Valor do IOF", {}, [](const D &d) { return centsOf(d.t.ValorIOF); }},
    {206, 13, N, "Valor do abatimento", {},
     [](const D &d) { return centsOf(d.t.ValorAbatimento); }},
    {219, 2, N, "Tipo de inscrição do pagador",
     [](const D &d) { return tipoInscricao400(d.p().Pessoa); }},
    {221, 14, N, "CNPJ/CPF do pagador", [](const D &d) { return digits(d.p().CNPJCPF); }},
    {235, 40, AT, "Nome do pagador", [](const D &d) { return d.p().NomeSacado; }},
    {275, 40, AT, "Endereço do pagador",
     [](const D &d) {
         // The comma is written even when the number is empty, and the blank before the complement
         // even when there is none: "Rua A", "10" and no complement give "Rua A, 10 " with a blank
         // at the end.
         return d.p().Logradouro.trimmed() + QStringLiteral(", ") + d.p().Numero.trimmed()
                + ' ' + d.p().Complemento.trimmed();
     }},
    {315, 12, AT, "Bairro do pagador", [](const D &d) { return d.p().Bairro; }},
    {327, 8, N, "CEP do pagador", [](const D &d) { return digits(d.p().CEP); }},
    {335, 15, AT, "Cidade do pagador", [](const D &d) { return d.p().Cidade.trimmed(); }},
    {350, 2, A, "UF do pagador", [](const D &d) { return d.p().UF; }},
    {352, 6, N, "Data da multa", [](const D &d) { return d.dataMulta; }},
    {358, 10, N, "Valor da multa", [](const D &d) { return d.valorMulta; }},
    {368, 22, AT, "Sacador/avalista", [](const D &d) { return d.p().SacadoAvalista().NomeAvalista; }},
    {390, 2, Lit, "00"},
    {392, 2, N, "Prazo de protesto ou devolução", [](const D &d) { return d.prazo; }},
    {394, 1, Lit, "1"},
    {395, 6, N, "Sequencial", [](const D &d) { return d.seq(); }},
};

// Up to six message lines printed on the boleto, right after the detail of their title.
const Field<D> kMensagem400[] = {
    {1, 1, Lit, "2"},
    {2, 2, N, "Tipo de inscrição do beneficiário",
     [](const D &d) { return tipoInscricao400(d.c.TipoInscricao); }},
    {4, 14, N, "CNPJ/CPF do beneficiário", [](const D &d) { return digits(d.c.CNPJCPF()); }},
    {18, 4, N, "Agência", [](const D &d) { return d.agencia; }},
    {22, 6, N, "Código do beneficiário", [](const D &d) { return d.codigo; }},
    {28, 29, A},
    {57, 2, NR, "Modalidade", [](const D &d) { return d.modalidade; }},
    {59, 15, N, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {74, 33, A},
    {107, 2, Lit, "01"},
    {109, 2, N, "Ocorrência", [](const D &d) { return d.comando; }},
    {111, 29, A},
    {140, 3, Lit, "104"},
    {143, 40, AT, "Mensagem 1", [](const D &d) { return d.mensagem(0); }},
    {183, 40, AT, "Mensagem 2", [](const D &d) { return d.mensagem(1); }},
    {223, 40, AT, "Mensagem 3", [](const D &d) { return d.mensagem(2); }},
    {263, 40, AT, "Mensagem 4", [](const D &d) { return d.mensagem(3); }},
    {303, 40, AT, "Mensagem 5", [](const D &d) { return d.mensagem(4); }},
    {343, 40, AT, "Mensagem 6", [](const D &d) { return d.mensagem(5); }},
    {383, 12, A},
    {395, 6, N, "Sequencial", [](const D &d) { return d.seq(); }},
};

// The last line of a return is its trailer; a file that ends elsewhere was cut short, and
// reading it would leave titles out without a word.
void requireTrailer400(const Cnab::ReturnFile &lines)
{
    // Lines count from 1, so the size of the file is also the number of its last line. The minimum
    // of two lines asks for a header and a separate trailer.
    const ReturnLine last = lineAt(lines, int(lines.size()));
    if (lines.size() < 2 || !last.text().startsWith('9'))
        last.fail(QStringLiteral("o arquivo termina sem o registro trailer (tipo 9)."));
}

} // namespace

// The values set here steer the shared code. The agency has five digits for CNAB 240, and the CNAB
// 400 records bring it down to four through fitDigits.
TTucaCaixaEconomica::TTucaCaixaEconomica(TTucaBanco *owner) : PlainTrailer400(owner)
{
    Numero = 104;
    Digito = 0;
    Nome = QStringLiteral("Caixa Economica Federal");
    TamanhoAgencia = 5;
    TamanhoMaximoNossoNum = 15;
    TamanhoCarteira = 2;
    // prepareTitle240 compares this value with 50 to decide whether the correspondent bank is sent
    // as zeros, so changing it alters segment Q as well.
    LayoutVersaoArquivo = 50;
    LayoutVersaoLote = 30;
    OrientacoesBanco.clear();
    // The + binds tighter than <<, so this adds one entry with two line breaks inside it, not
    // three entries.
    OrientacoesBanco << QStringLiteral("SAC CAIXA: 0800 726 0101 (informações, reclamações, "
                                       "sugestões e elogios) ")
                            + kCrLf
                            + QStringLiteral("Para pessoas com deficiência auditiva ou de fala: "
                                             "0800 726 2492 ")
                            + kCrLf + QStringLiteral("Ouvidoria: 0800 725 7474 - www.caixa.gov.br");
    Codigos = CaixaCodes::tabelas();
    // Keeps the address of a function-local static, which lives until the program ends, so nothing
    // here owns or frees it.
    Remessa240 = &remessa240();
}

QString TTucaCaixaEconomica::GetLocalPagamento()
{
    return QStringLiteral("Preferencialmente nas Casas Lotéricas até o valor limite");
}

// The tens digit comes from the carteira (1 for RG, 2 for SR) and the units digit from who sends
// the slip (4 for tceCedente, 1 otherwise). The match is exact, so "rg" is refused. The nosso
// número is built through this method, so a wrong carteira also stops the barcode and the printed
// fields.
int TTucaCaixaEconomica::CalcularModalidadeNumerica(const QString &carteira,
                                                    const TTucaTitulo &titulo) const
{
    const bool cedenteEmite = titulo.CarteiraEnvio == TTucaCarteiraEnvio::tceCedente;
    if (carteira == QLatin1String("RG"))
        return cedenteEmite ? 14 : 11;
    if (carteira == QLatin1String("SR"))
        return cedenteEmite ? 24 : 21;
    throw Error(QStringLiteral("Carteira Inválida.") + kCrLf
                + QStringLiteral("Utilize \"RG\" ou \"SR\""));
}

QString TTucaCaixaEconomica::CalcularModalidade(const TTucaTitulo &titulo) const
{
    return QString::number(CalcularModalidadeNumerica(titulo.Carteira(), titulo));
}

// An RG title sent by the payee with number "123" gives "14" and "000000000000123". The callers
// cut this text at fixed offsets, so the length of 17 has to hold; that is why the number is
// padded to 15 here.
QString TTucaCaixaEconomica::MontarNossoNumeroCompleto(const TTucaTitulo &titulo) const
{
    return CalcularModalidade(titulo)
           + zeroPad(digits(titulo.NossoNumero()), 15, QStringLiteral("Nosso número"),
                     recordOf(titulo));
}

// The weights and the document are set before Calcular on every call, because Modulo is a shared
// member. For "000012" the sum is 2×9 + 1×8 = 26 and the digit is 4; for "000006" the sum is 54,
// the remainder is 10 and the digit becomes 0. Not const for the same reason, nor are the methods
// that call it.
int TTucaCaixaEconomica::modulo11(const QString &digits)
{
    Modulo.CalculoPadrao();
    Modulo.MultiplicadorInicial = 9;
    Modulo.MultiplicadorFinal = 2;
    Modulo.Documento = digits;
    Modulo.Calcular();
    return Modulo.ModuloFinal == 10 ? 0 : Modulo.ModuloFinal;
}

// Taken over the 17 digits, modality included, so a change of carteira or of who issues the slip
// can change the digit of the same number.
QString TTucaCaixaEconomica::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    return QString::number(modulo11(MontarNossoNumeroCompleto(titulo)));
}

// The one place where the payee code is brought to six digits; the check digit, the barcode and
// both remittance layouts come through here. The argument only names the record in the error text.
QString TTucaCaixaEconomica::codigoCedente6(const QString &where) const
{
    return fitDigits(cedente().CodigoCedente, 6, QStringLiteral("Código do beneficiário"), where);
}

QString TTucaCaixaEconomica::CalcularDVCedente(const TTucaTitulo &titulo)
{
    // Over the same six digits that the barcode carries, so that the two always agree.
    return QString::number(modulo11(codigoCedente6(recordOf(titulo))));
}

QString TTucaCaixaEconomica::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    return MontarNossoNumeroCompleto(titulo) + '-' + CalcularDigitoVerificador(titulo);
}

// The code is printed as configured, while its digit is computed over the six-digit form. Agency
// "01234" and code "123456" print as "1234/123456-0": the sum is 54+40+28+18+10+4 = 154, which
// leaves 0.
QString TTucaCaixaEconomica::MontarCampoCodigoCedente(const TTucaTitulo &titulo)
{
    const TTucaCedente &c = cedente();
    return c.Agencia().right(4) + '/' + c.CodigoCedente + '-' + CalcularDVCedente(titulo);
}

QString TTucaCaixaEconomica::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    // With number "14000000000000123", code "123456" and digit 0, the body below is 123456, 0,
    // 000, 1, 000, 4, 000000123: 24 digits. The first two characters of the number are the
    // modality and end up split between the groups.
    const QString n = MontarNossoNumeroCompleto(titulo);
    // The free field interleaves the carteira and emission digits with the number.
    const QString corpo = codigoCedente6(where) + CalcularDVCedente(titulo) + n.mid(2, 3)
                          + n.at(0) + n.mid(5, 3) + n.at(1) + n.mid(8, 9);
    // The free field closes with a digit over its own 24, which makes 25. It has to be computed
    // before the general digit of the barcode, which covers the free field too.
    const QString campoLivre = corpo + QString::number(modulo11(corpo));
    // Bank and currency take 4 positions, the due-date factor 4, the amount 10 and the free field
    // 25. That makes 43, and the general check digit completes the 44.
    return barcodeWithCheckDigit(
        QStringLiteral("1049") + CalcularFatorVencimento(titulo.Vencimento())
        + zeroPad(cents(titulo.ValorDocumento()), 10, QStringLiteral("Valor do título"), where)
        + campoLivre);
}

void TTucaCaixaEconomica::GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa)
{
    const QString where = QStringLiteral("registro header");
    const TTucaCedente &c = cedente();
    // The date comes from the boleto's clock, not from the system's, and is stored already as
    // ddmmyy text.
    const Header h{fitDigits(c.Agencia(), 4, QStringLiteral("Agência"), where),
                   codigoCedente6(where), c.Nome, date(TucaBoleto()->now().date(), "ddmmyy"),
                   numeroRemessa};
    aRemessa << upperAscii(buildRecord<Header>(kHeader400, h, 400, where));
}

// Fills a Detalhe from the title, then renders the detail and, when there are messages, a second
// record. The order of the steps matters: the modality decides the number, and the interest date
// serves as a fallback for the fine date.
void TTucaCaixaEconomica::GerarRegistroTransacao400(const TTucaTitulo &titulo,
                                                    QStringList &aRemessa)
{
    const QString where = recordOf(titulo);
    // Six message fields: a seventh line would be lost on its way to the bank.
    if (titulo.Mensagem().size() > 6) {
        throw Error(QStringLiteral("O %1 tem %2 linhas de mensagem e o arquivo CNAB 400 da "
                                   "Caixa leva no máximo 6.")
                        .arg(where)
                        .arg(titulo.Mensagem().size()));
    }
    D d{titulo, cedente()};
    d.agencia = fitDigits(d.c.Agencia(), 4, QStringLiteral("Agência"), where);
    d.codigo = codigoCedente6(where);
    // Needed before the next step: "11" sends fifteen zeros, and the other modalities send the 15
    // digits without the first two, since the modality has columns 57-58 to itself.
    d.modalidade = CalcularModalidade(titulo);
    // Carteira RG issued by the bank: the bank numbers the title.
    d.nossoNumero = d.modalidade == QLatin1String("11") ? QString(15, '0')
                                                        : MontarNossoNumeroCompleto(titulo).mid(2);
    d.comando = comando400(titulo.OcorrenciaOriginal.Tipo);

    const QDate venc = titulo.Vencimento();
    const QDate protesto = titulo.DataProtesto();
    // The protest has to fall strictly after the due date; on the due date itself it does not
    // count. The flag decides the instruction here and the term in columns 392-393 further down.
    const bool protestar = protesto.isValid() && protesto > venc;
    d.instrucao1 = protestar ? QStringLiteral("01") : QStringLiteral("02");
    // The date is sent only along with an interest amount; otherwise zeros go in its place.
    d.dataJuros = titulo.ValorMoraJuros > Currency() && titulo.DataMoraJuros().isValid()
                      ? date(titulo.DataMoraJuros(), "ddmmyy")
                      : QStringLiteral("000000");
    if (titulo.ValorDesconto > Currency()) {
        const QDate dd = titulo.DataDesconto();
        // No date, or one too old to be meant, asks for the discount up to the due date.
        d.dataDesconto = !dd.isValid() || dd <= QDate(2000, 1, 1) ? QStringLiteral("777777")
                                                                  : date(dd, "ddmmyy");
        // The numeric value of the enumerator goes into the file, so renumbering the enum changes
        // what is sent. Values 1 to 6 pass as they are; 0 or 7, for example, becomes "1".
        const int tipo = int(titulo.TipoDesconto);
        d.codigoDesconto = tipo >= 1 && tipo <= 6 ? QString::number(tipo) : QStringLiteral("1");
    } else {
        d.dataDesconto = QStringLiteral("000000");
        d.codigoDesconto = QStringLiteral("0");
    }
    // Without a fine date the interest date is used, which may itself be zeros. For the amount
    // below, a title of 150.00 with a fine of 2% gives 150 × 2 = 300, which is 3.00 in cents.
    if (titulo.PercentualMulta() > 0) {
        d.dataMulta = titulo.DataMulta().isValid() ? date(titulo.DataMulta(), "ddmmyy")
                                                 : d.dataJuros;
    } else {
        d.dataMulta = QStringLiteral("000000");
    }
    // The percentage of the amount in reais is the fine in cents.
    d.valorMulta =
        QString::number(scaledHalfEven(titulo.ValorDocumento() * titulo.PercentualMulta(), 0));
    const QDate baixa = titulo.DataBaixa;
    // The protest term wins over the write-off date. A title due on the 10th with protest on the
    // 15th sends 5; with neither date after the due date it sends 99.
    if (protestar)
        d.prazo = QString::number(daysBetween(venc, protesto));
    else if (baixa.isValid() && baixa > venc)
        d.prazo = QString::number(daysBetween(venc, baixa));
    else
        d.prazo = QStringLiteral("99");
    // Relies on one list entry per record. After the header alone the size is 1, so the first
    // detail is 2, its message record 3 and the next title's detail 4.
    d.sequencia = int(aRemessa.size()) + 1;

    QStringList records;
    records << upperAscii(buildRecord<D>(kDetalhe, d, 400, where));
    if (!titulo.Mensagem().isEmpty()) {
        ++d.sequencia;
        records << upperAscii(buildRecord<D>(kMensagem400, d, 400, where));
    }
    // Added together at the end, so an exception while the message record is built does not leave
    // a detail without its messages in the list.
    aRemessa << records;
}

// Checks the bank and the trailer, takes the payee and file data from the header, then makes one
// title per detail line.
void TTucaCaixaEconomica::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    // Caixa's numbers have 15 digits whatever size the caller configured.
    const NossoNumSizeDuring size(*this, 15);
    const ReturnLine header = lineAt(aRetorno, 1);
    // A bank number that cannot be read becomes -1, which never equals Numero, so such a file is
    // refused too.
    if (header.integerOr(77, 3, -1) != Numero) {
        throw Error(boleto->NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ")
                    + Nome);
    }
    // Done before the boleto or the payee is changed, so a file that was cut short leaves no
    // header data behind.
    requireTrailer400(aRetorno);
    // Name, agency and code sit in the columns where kHeader400 writes them: 47, 27 and 31.
    const QString nome = header.at(47, 30).trimmed();
    const QString agencia = header.at(27, 4);
    const QString codigo = header.at(31, 6).trimmed();
    boleto->NumeroArquivo = header.integerOr(390, 5, 0);
    boleto->DataArquivo = header.date(95, "ddmmyy");

    // Called while cedente() still holds what was configured; the block below may replace it with
    // the file's own data. The document is passed empty, since none is read from this header.
    ValidarDadosRetorno(agencia, codigo, QString(), true);
    if (boleto->LeCedenteRetorno) {
        TTucaCedente &c = cedente();
        c.Nome = nome;
        c.setAgencia(agencia);
        c.CodigoCedente = codigo;
    }

    static const TextField kTexts[] = {
        {117, 10, nullptr, &TTucaTitulo::keepNumeroDocumento},
    };
    // The return has its own columns, not those of kDetalhe. The first six amounts lie side by
    // side, 13 wide, from 215 to 292; the collection expense stands apart at 176.
    static const AmountField kAmounts[] = {
        {215, 13, &TTucaTitulo::ValorIOF, "Valor do IOF"},
        {228, 13, &TTucaTitulo::ValorAbatimento, "Valor do abatimento"},
        {241, 13, &TTucaTitulo::ValorDesconto, "Valor do desconto"},
        {254, 13, &TTucaTitulo::ValorRecebido, "Valor pago"},
        {267, 13, &TTucaTitulo::ValorMoraJuros, "Juros de mora"},
        {280, 13, &TTucaTitulo::ValorOutrosCreditos, "Outros créditos"},
        {176, 13, &TTucaTitulo::ValorDespesaCobranca, "Despesas de cobrança"},
    };
    static const DateField kDates[] = {
        {111, "ddmmyy", &TTucaTitulo::DataOcorrencia},
        {294, "ddmmyy", &TTucaTitulo::DataCredito},
    };

    // Starts after the header and stops before the last line, because line n+1 has to exist: in a
    // file of five lines n takes 2, 3 and 4, and the trailer never becomes a title.
    for (int n = 2; aRetorno.contains(n + 1); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        if (!line.text().startsWith('1') && !line.text().startsWith('7'))
            continue;
        TTucaTitulo &t = novoTitulo(line);
        readFields(t, line, kTexts, kAmounts, kDates);
        // The payee's own number comes back where the remittance sent it.
        t.setSeuNumero(line.at(32, 25).trimmed());
        applyReturnOccurrence(t, line, 109);
        t.setVencimento(line.date(147, "ddmmyy"));
        t.setValorDocumento(line.cents(153, 13, "Valor do título"));
        // These are the columns where the remittance writes the modality, so the text read here is
        // its two digits and not "RG" or "SR".
        t.setCarteira(line.view(57, 2));
        t.keepNossoNumero(line.field(59, 15));
    }
}
