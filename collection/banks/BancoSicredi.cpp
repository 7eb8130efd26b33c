/*
 * Writes titles as 400-column remittance records, reads the bank's return lines back into titles,
 * and builds the check digit, printed number, barcode and file name for bank 748. Each record is a
 * table of columns whose lambdas pull their values from a small struct, and buildRecord turns
 * table and struct into one line. A remittance is written as header, then titles, then trailer
 * into the same list, because the size of that list gives the record numbers. The digit and
 * barcode methods share the Modulo calculator, so each one sets it up again before use.
 */
#include "collection/banks/BancoSicredi.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "platform/Exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <array>

using namespace Cnab;

namespace {

// The letters of the document kinds in a CNAB 400 record; any other kind goes as "A".
struct Especie
{
    const char *especie;
    const char *letra;
};
// Read in both directions: by kind when writing and by letter when reading. Each letter stands
// here once, so the way back has a single answer; a second kind with the same letter would never
// be found from a return.
constexpr Especie kEspecies400[] = {{"DMI", "A"}, {"DR", "B"},  {"NP", "C"}, {"NR", "D"},
                                    {"NS", "E"},  {"RC", "G"},  {"LC", "H"}, {"ND", "I"},
                                    {"DSI", "J"}, {"OS", "K"}};

QString especie400(const QString &especieDoc)
{
    for (const Especie &r : kEspecies400) {
        if (especieDoc == QLatin1String(r.especie))
            return QString::fromLatin1(r.letra);
    }
    // The fallback loses the original kind: "DM" is not in the table, goes out as "A", and a
    // return with "A" reads as "DMI".
    return QStringLiteral("A");
}

// The kind a return's letter stands for; a letter the bank does not list changes nothing.
QString especieDoRetorno(const QString &letra, const QString &atual)
{
    // A blank column is not treated like an unknown letter: it sets "OS", while a letter missing
    // from the table, such as "Z", leaves the title's current kind as it is.
    if (letra.isEmpty())
        return QStringLiteral("OS");
    for (const Especie &r : kEspecies400) {
        if (letra == QLatin1String(r.letra))
            return QString::fromLatin1(r.especie);
    }
    return atual;
}

// The month in a remittance file name: 1 to 9, then O, N and D.
QChar mesArquivo(int month)
{
    static const char kMeses[] = "123456789OND";
    // The month must be 1 to 12, since it indexes the text without a check: 9 gives index 8 and
    // '9', 10 gives index 9 and 'O', 12 gives index 11 and 'D'.
    return QChar(kMeses[month - 1]);
}

// Values of a title prepared once for its CNAB 400 records.
struct Detalhe400
{
    // Title and payee are held by reference, so both must outlive this struct; it is meant to live
    // only while the records of one title are being built.
    const TTucaTitulo &t;
    const TTucaCedente &c;
    // Decides the closing part of record 1, which fields stay blank through soA, and how record 5E
    // identifies the title.
    bool tipoA = true;     // collection type "A" (simple); "C" otherwise
    QString nossoNumero{}; // the nine digits of the printed nosso número
    QString hoje{};
    QString instrucao{};
    QString postagem{};
    QString protesto{};
    QString diasProtesto{};
    QString especie{};
    QString desconto{};
    QString juros{};
    // A zero-based index into the title's texts, 0 for the first 5E record and 4 for the second.
    // It has to be set before the record is built, because linha and linhaNumero count from it.
    int informativo = 0; // first informative line of a 5E record
    // The record's number in the whole file, counted from 1 with the header, and renewed before
    // every record of the title.
    int sequencia = 0;

    const TTucaSacado &p() const { return t.Sacado(); }
    const TTucaSacadoAvalista &a() const { return t.Sacado().SacadoAvalista(); }
    QString tipo() const { return tipoA ? QStringLiteral("A") : QStringLiteral("C"); }
    // A field that only a type "A" record fills.
    QString soA(const QString &value) const { return tipoA ? value : QString(); }
    // Gives two digits such as "03" for a booklet, and an empty text for other print types or a
    // number below 1, so the column is left without a value.
    QString parcela(int n) const
    {
        return t.TipoImpressao == TTucaTipoImpressao::tipCarne && n >= 1
                   ? QString::number(n).rightJustified(2, '0')
                   : QString();
    }
    // The printed number counts from 1 over both records: with informativo at 4, k = 0 gives "05"
    // and k = 3 gives "08".
    QString linhaNumero(int k) const
    {
        return QString::number(informativo + k + 1).rightJustified(2, '0');
    }
    QString linha(int k) const
    {
        // The last record may have fewer than four texts left. With five texts the second record
        // finds index 4 and gets empty texts for 5, 6 and 7, though their line numbers are still
        // written.
        const int i = informativo + k;
        return i < t.Informativo().size() ? t.Informativo().at(i) : QString();
    }
    QString seq() const { return QString::number(sequencia); }
};
using D = Detalhe400;

QString enderecoSacado400(const D &d)
{
    const TTucaSacado &p = d.p();
    QString endereco = p.Logradouro + ',' + p.Numero + ',' + p.Bairro;
    // Type C has its own columns for city and state at the end of record 1, while type A has none,
    // so there they travel inside the address.
    if (d.tipoA)
        endereco += ',' + p.Cidade + ',' + p.UF;
    return removeAccents(endereco);
}

struct Header400
{
    const TTucaCedente &c;
    QString hoje;
    int numeroRemessa;
};

// Every entry starts with its first column, counted from 1, and its width, and the entries follow
// each other without gaps: {391, 4} ends at 394 and {395, 6} at 400. Changing one width means
// moving all the entries after it. The sequence number is fixed at 1, so the header must be the
// first record in the list.
const Field<Header400> kHeader400[] = {
    {1, 11, Lit, "01REMESSA01"},
    {12, 15, Lit, "COBRANCA"},
    {27, 5, N, "Código do beneficiário", [](const Header400 &h) { return h.c.CodigoCedente; }},
    {32, 14, N, "CNPJ/CPF do beneficiário",
     [](const Header400 &h) { return digits(h.c.CNPJCPF()); }},
    {46, 31, A},
    {77, 3, Lit, "748"},
    {80, 15, Lit, "SICREDI"},
    {95, 8, A, "Data de gravação", [](const Header400 &h) { return h.hoje; }},
    {103, 8, A},
    {111, 7, N, "Número da remessa",
     [](const Header400 &h) { return QString::number(h.numeroRemessa); }},
    {118, 273, A},
    {391, 4, Lit, "2.00"},
    {395, 6, Lit, "000001"},
};

// Type 1 up to the payer's CEP; the rest differs between collection types A and C.
constexpr Field<D> kRegistro1[] = {
    {1, 1, Lit, "1"},
    {2, 1, A, "Tipo de cobrança", [](const D &d) { return d.tipo(); }},
    {3, 1, A, "Tipo de carteira", [](const D &d) { return d.soA(QStringLiteral("A")); }},
    {4, 1, A, "Tipo de impressão",
     [](const D &d) {
         return d.t.TipoImpressao == TTucaTipoImpressao::tipCarne ? QStringLiteral("B")
                                                                  : QStringLiteral("A");
     }},
    {5, 12, A},
    {17, 1, Lit, "A"},
    {18, 1, A, "Tipo de desconto", [](const D &d) { return d.desconto; }},
    {19, 1, A, "Tipo de juros", [](const D &d) { return d.juros; }},
    {20, 28, A},
    {48, 9, N, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {57, 6, A, "Cobrança com registro",
     [](const D &d) { return d.tipoA ? QString() : QStringLiteral(" B"); }},
    {63, 8, A, "Data da instrução", [](const D &d) { return d.soA(d.hoje); }},
    {71, 1, A},
    {72, 1, A, "Postagem do boleto",
     [](const D &d) {
         // Follows the same choice as column 74 but is written for both collection types, whereas
         // column 74 is filled for type A only.
         return d.postagem == QLatin1String("A") ? QStringLiteral("S") : QStringLiteral("N");
     }},
    {73, 1, A},
    {74, 1, A, "Emissão do boleto", [](const D &d) { return d.soA(d.postagem); }},
    {75, 2, A, "Parcela", [](const D &d) { return d.parcela(d.t.Parcela()); }},
    {77, 2, A, "Total de parcelas", [](const D &d) { return d.parcela(d.t.TotalParcelas()); }},
    {79, 4, A},
    {83, 10, N, "Desconto por dia de antecipação",
     {}, [](const D &d) { return centsOf(d.t.ValorDescontoAntDia()); }},
    {93, 4, N, "Percentual de multa",
     [](const D &d) { return QString::number(roundHalfEven(d.t.PercentualMulta() * 100.0)); }},
    {97, 12, A},
    {109, 2, A, "Instrução", [](const D &d) { return d.instrucao; }},
    {111, 10, A, "Número do documento", [](const D &d) { return d.t.NumeroDocumento(); }},
    {121, 6, A, "Vencimento", [](const D &d) { return date(d.t.Vencimento(), "ddmmyy"); }},
    {127, 13, N, "Valor do título", {}, [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
    {140, 9, A},
    {149, 1, A, "Espécie do documento", [](const D &d) { return d.especie; }},
    {150, 1, A, "Aceite",
     [](const D &d) {
         return d.soA(d.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("S")
                                                             : QStringLiteral("N"));
     }},
    {151, 6, A, "Data de emissão", [](const D &d) { return date(d.t.DataDocumento(), "ddmmyy"); }},
    {157, 2, A, "Instrução de protesto", [](const D &d) { return d.soA(d.protesto); }},
    {159, 2, A, "Dias para protesto", [](const D &d) { return d.soA(d.diasProtesto); }},
    {161, 13, N, "Juros de mora", {}, [](const D &d) { return centsOf(d.t.ValorMoraJuros); }},
    {174, 6, A, "Data limite do desconto",
     [](const D &d) { return LayoutRules::dataDesconto400(d.t.DataDesconto()); }},
    {180, 13, N, "Valor do desconto", {}, [](const D &d) { return centsOf(d.t.ValorDesconto); }},
    {193, 13, N},
    {206, 13, N, "Valor do abatimento",
     [](const D &d) { return d.soA(cents(d.t.ValorAbatimento)); }},
    {219, 1, A, "Tipo de pessoa do pagador",
     [](const D &d) {
         // The document's length tells person from company: the 11 digits of a CPF give "1" and
         // the 14 of a CNPJ give "2". Punctuation is removed before counting, and a missing
         // document counts as a person.
         return digits(d.p().CNPJCPF).size() > 11 ? QStringLiteral("2") : QStringLiteral("1");
     }},
    {220, 1, A, "Filler do pagador", [](const D &d) { return d.soA(QStringLiteral("0")); }},
    {221, 14, N, "CNPJ/CPF do pagador", [](const D &d) { return digits(d.p().CNPJCPF); }},
    {235, 40, AT, "Nome do pagador", [](const D &d) { return removeAccents(d.p().NomeSacado); }},
    {275, 40, AT, "Endereço do pagador", [](const D &d) { return enderecoSacado400(d); }},
    {315, 5, Lit, "00000"},
    {320, 6, Lit, "000000"},
    {326, 1, A},
    {327, 8, A, "CEP do pagador", [](const D &d) { return digits(d.p().CEP); }},
};

// Continues at column 335, right after the CEP that ends the common part at 334, and must end at
// 400. The guarantor's document and name go here.
constexpr Field<D> kRegistro1FimA[] = {
    {335, 5, Lit, "00000"},
    {340, 14, A, "CNPJ/CPF do sacador/avalista", [](const D &d) { return digits(d.a().CNPJCPF); }},
    {354, 41, AT, "Sacador/avalista", [](const D &d) { return removeAccents(d.p().Avalista()); }},
    {395, 6, N, "Sequencial", [](const D &d) { return d.seq(); }},
};

// Covers the same columns 335 to 400 as the type A ending, but gives them to the payer's city and
// state, so no guarantor is written in record 1.
constexpr Field<D> kRegistro1FimC[] = {
    {335, 25, AT, "Cidade do pagador", [](const D &d) { return removeAccents(d.p().Cidade); }},
    {360, 2, A, "UF do pagador", [](const D &d) { return d.p().UF; }},
    {362, 5, Lit, "00000"},
    {367, 28, A},
    {395, 6, N, "Sequencial", [](const D &d) { return d.seq(); }},
};

// A record layout made of a common part and the part of one collection type.
template <size_t N, size_t M>
constexpr std::array<Field<D>, N + M> juntar(const Field<D> (&a)[N], const Field<D> (&b)[M])
{
    // The second part is placed after the first without checking columns, so b has to begin at the
    // column where a ends.
    std::array<Field<D>, N + M> out{};
    for (size_t i = 0; i < N; ++i)
        out[i] = a[i];
    for (size_t i = 0; i < M; ++i)
        out[N + i] = b[i];
    return out;
}
// Both full layouts are put together at compile time. They have different lengths, hence different
// array types, which is why the caller picks between them through a span.
constexpr auto kRegistro1A = juntar(kRegistro1, kRegistro1FimA);
constexpr auto kRegistro1C = juntar(kRegistro1, kRegistro1FimC);

// Four informative lines of the boleto.
const Field<D> kRegistro5E[] = {
    {1, 2, Lit, "5E"},
    {3, 5, N, "Código do beneficiário", [](const D &d) { return d.c.CodigoCedente; }},
    {8, 10, A, "Identificação do título",
     [](const D &d) {
         // A nosso número has nine digits and the column ten, so 242000037 is written as
         // "0242000037"; type A identifies the title by its document number instead.
         return d.tipoA ? d.t.NumeroDocumento() : d.nossoNumero.rightJustified(10, '0');
     }},
    {18, 1, A},
    {19, 1, A, "Tipo",
     [](const D &d) { return d.informativo == 0 ? d.tipo() : QStringLiteral("A"); }},
    {20, 2, A, "Linha", [](const D &d) { return d.linhaNumero(0); }},
    {22, 80, A, "Informativo", [](const D &d) { return d.linha(0); }},
    {102, 2, A, "Linha", [](const D &d) { return d.linhaNumero(1); }},
    {104, 80, A, "Informativo", [](const D &d) { return d.linha(1); }},
    {184, 2, A, "Linha", [](const D &d) { return d.linhaNumero(2); }},
    {186, 80, A, "Informativo", [](const D &d) { return d.linha(2); }},
    {266, 2, A, "Linha", [](const D &d) { return d.linhaNumero(3); }},
    {268, 80, A, "Informativo", [](const D &d) { return d.linha(3); }},
    {348, 47, A},
    {395, 6, N, "Sequencial", [](const D &d) { return d.seq(); }},
};

// The guarantor.
const Field<D> kRegistro6[] = {
    {1, 1, Lit, "6"},
    {2, 15, AR, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {17, 10, A, "Número do documento", [](const D &d) { return d.t.NumeroDocumento(); }},
    {27, 5, Lit, "00000"},
    {32, 14, N, "CNPJ/CPF do sacador/avalista", [](const D &d) { return digits(d.a().CNPJCPF); }},
    {46, 41, AT, "Sacador/avalista", [](const D &d) { return removeAccents(d.a().NomeAvalista); }},
    {87, 45, AT, "Endereço do sacador/avalista",
     [](const D &d) {
         const TTucaSacadoAvalista &a = d.a();
         // The commas are written even when a part is empty, so an address without complement ends
         // in a comma.
         return removeAccents(a.Logradouro + ',' + a.Numero + ',' + a.Bairro + ','
                              + a.Complemento);
     }},
    {132, 20, AT, "Cidade do sacador/avalista",
     [](const D &d) { return removeAccents(d.a().Cidade); }},
    {152, 8, A, "CEP do sacador/avalista", [](const D &d) { return digits(d.a().CEP); }},
    {160, 2, A, "UF do sacador/avalista", [](const D &d) { return d.a().UF; }},
    {162, 233, A},
    {395, 6, N, "Sequencial", [](const D &d) { return d.seq(); }},
};

struct Trailer400
{
    const TTucaCedente &c;
    int sequencia;
};

const Field<Trailer400> kTrailer400[] = {
    {1, 5, Lit, "91748"},
    {6, 5, N, "Código do beneficiário", [](const Trailer400 &t) { return t.c.CodigoCedente; }},
    {11, 384, A},
    {395, 6, N, "Sequencial", {}, [](const Trailer400 &t) -> int64_t { return t.sequencia; }},
};

// Text made only of spaces counts as missing, so it does not lead to a guarantor record with blank
// fields.
bool preenchido(const QString &text)
{
    return !text.trimmed().isEmpty();
}

} // namespace

TTucaBancoSicredi::TTucaBancoSicredi(TTucaBanco *owner) : TTucaBancoClass(owner)
{
    Numero = 748;
    Digito = 10;
    Nome = QStringLiteral("Sicredi");
    // The length a title's own number may have, without year, generation code or digit. Only its
    // last five characters enter the printed number, and LerRetorno400 works with nine while it
    // reads.
    TamanhoMaximoNossoNum = 8;
    TamanhoAgencia = 4;
    TamanhoConta = 5;
    TamanhoCarteira = 1;
    // Accepts more codes than the CNAB 400 record can carry: there only "A" and "B" pass
    // unchanged, and "0", "1" and "2" are written as "A".
    CodigosMoraAceitos = QStringLiteral("AB012");
    CodigosGeracaoAceitos = QStringLiteral("23456789");
    LayoutVersaoArquivo = 81;
    LayoutVersaoLote = 40;
    Codigos = SicrediCodes::tabelas();
    // Only the address is kept, so the object behind remessa240() has to live as long as this one.
    Remessa240 = &remessa240();
}

QString TTucaBancoSicredi::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    const TTucaCedente &c = cedente();
    const QString where = recordOf(titulo);
    Modulo.CalculoPadrao();
    // The order of the parts is part of the calculation. Agency 0165, post 2, payee 623, year
    // 2024, generation code 2 and number 00000037 give 0165 02 00623 24 2 00037, without the
    // spaces. The year comes from the document date, so changing that date after printing changes
    // both number and digit.
    Modulo.Documento = c.Agencia()
                       + zeroPad(c.AgenciaDigito, 2, QStringLiteral("Posto"), where)
                       + zeroPad(c.CodigoCedente, 5, QStringLiteral("Código do beneficiário"),
                                 where)
                       + date(titulo.DataDocumento(), "yy") + titulo.CodigoGeracao()
                       + titulo.NossoNumero().right(5);
    Modulo.Calcular();
    return QString::number(Modulo.DigitoFinal);
}

QString TTucaBancoSicredi::nossoNumeroCompleto(const TTucaTitulo &titulo)
{
    // Keeps the digits of the printed form and drops '/' and '-', so record and barcode cannot
    // differ from what is printed: "24/200037-5" becomes "242000375".
    return digits(MontarCampoNossoNumero(titulo));
}

QString TTucaBancoSicredi::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    // Two digits of year, one of generation code, five of sequence and one check digit make nine
    // digits. Numbers that differ only before their last five characters print alike within the
    // same year and generation code.
    return date(titulo.DataDocumento(), "yy") + '/' + titulo.CodigoGeracao()
           + titulo.NossoNumero().right(5) + '-' + CalcularDigitoVerificador(titulo);
}

QString TTucaBancoSicredi::MontarCampoCodigoCedente(const TTucaTitulo &titulo)
{
    const TTucaCedente &c = cedente();
    const QString where = recordOf(titulo);
    return c.Agencia() + '.' + zeroPad(c.AgenciaDigito, 2, QStringLiteral("Posto"), where) + '.'
           + zeroPad(c.CodigoCedente, 5, QStringLiteral("Código do beneficiário"), where);
}

QString TTucaBancoSicredi::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const TTucaCedente &c = cedente();
    const QString where = recordOf(titulo);
    const QString modalidade = c.Modalidade.trimmed();
    // The free field is 1 + 1 + 9 + 4 + 2 + 5 + 2 = 24 digits, and its own check digit makes 25.
    // It must be complete before Modulo is set up below, because nossoNumeroCompleto runs the same
    // Modulo for the nosso número's digit and would overwrite a Documento set earlier.
    QString campoLivre =
        (modalidade.isEmpty() ? QStringLiteral("1") : modalidade.left(1)) + QStringLiteral("1")
        + zeroPad(nossoNumeroCompleto(titulo), 9, QStringLiteral("Nosso número"), where)
        + zeroPad(digits(c.Agencia()), 4, QStringLiteral("Agência"), where)
        + zeroPad(c.AgenciaDigito, 2, QStringLiteral("Posto"), where)
        + zeroPad(digits(c.CodigoCedente), 5, QStringLiteral("Código do beneficiário"), where)
        + QStringLiteral("10");
    Modulo.CalculoPadrao();
    Modulo.Documento = campoLivre;
    Modulo.Calcular();
    campoLivre += QString::number(Modulo.DigitoFinal);
    // Bank and currency (4), due date factor (4), value in cents (10) and free field (25) make 43
    // digits; the general check digit completes the 44 of a boleto barcode.
    return barcodeWithCheckDigit(
        QStringLiteral("7489") + CalcularFatorVencimento(titulo.Vencimento())
        + zeroPad(cents(titulo.ValorDocumento()), 10, QStringLiteral("Valor do título"), where)
        + campoLivre);
}

QString TTucaBancoSicredi::CalcularNomeArquivoRemessa()
{
    const TTucaBoleto *boleto = TucaBoleto();
    const QString dir = boleto->DirArqRemessa;
    auto inFolder = [&dir](const QString &name) {
        return dir.isEmpty() ? name : QDir(dir).filePath(name);
    };
    // A name chosen by the caller is used as it stands, with no look at whether the file already
    // exists.
    if (!boleto->NomeArqRemessa.isEmpty())
        return inFolder(boleto->NomeArqRemessa);
    // The bank names a day's files by payee, month and day: the first ".crm", then ".rm2" to
    // ".rm9" and ".rm0", ten in all.
    const QDate hoje = boleto->now().date();
    // Payee 00623 on 5 October gives "00623O05"; a payee code longer than five characters is cut
    // to its first five.
    const QString base = cedente().CodigoCedente.left(5) + mesArquivo(hoje.month())
                         + date(hoje, "dd");
    QStringList extensoes{QStringLiteral(".crm")};
    for (const char d : QByteArrayLiteral("234567890"))
        extensoes << QStringLiteral(".rm") + QChar(d);
    // The next free name is found on disk alone, so a file must be written before the next name is
    // asked for, or the same name comes back. After ten existing files the method throws rather
    // than overwrite one.
    for (const QString &extensao : extensoes) {
        const QString path = inFolder(base + extensao);
        if (!QFileInfo::exists(path))
            return path;
    }
    throw Error(QStringLiteral("Número máximo de 10 arquivos de remessa alcançado"));
}

void TTucaBancoSicredi::GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa)
{
    const Header400 h{cedente(), date(TucaBoleto()->now().date(), "yyyymmdd"), numeroRemessa};
    aRemessa << upperAscii(
        buildRecord<Header400>(kHeader400, h, 400, QStringLiteral("registro header")));
}

void TTucaBancoSicredi::GerarRegistroTransacao400(const TTucaTitulo &titulo,
                                                  QStringList &aRemessa)
{
    const TTucaCedente &c = cedente();
    const QString where = recordOf(titulo);
    D d{titulo, c};
    // An empty or non-numeric modality counts as 1, so type A is the default and any other number
    // selects type C.
    const int modalidade = toIntOr(c.Modalidade, 1);
    d.tipoA = modalidade == 1;
    d.nossoNumero = nossoNumeroCompleto(titulo);
    d.hoje = date(TucaBoleto()->now().date(), "yyyymmdd");
    d.instrucao = codigoInstrucao400(titulo.OcorrenciaOriginal.Tipo);
    // "B" needs both conditions: the client issues the boleto and the payee sends it. If either
    // fails, "A" is written and the posting column becomes "S".
    d.postagem = c.ResponEmissao != TTucaResponEmissao::tbCliEmite
                         || titulo.CarteiraEnvio != TTucaCarteiraEnvio::tceCedente
                     ? QStringLiteral("A")
                     : QStringLiteral("B");
    const QDate venc = titulo.Vencimento();
    // Protest is asked for only from the third day after the due date on. Due on the 10th with
    // protest on the 15th gives "06" and "05"; with protest on the 12th, or no protest date, both
    // fields are "00".
    if (titulo.DataProtesto().isValid() && titulo.DataProtesto() >= venc.addDays(3)) {
        d.protesto = QStringLiteral("06");
        d.diasProtesto =
            QString::number(daysBetween(venc, titulo.DataProtesto())).rightJustified(2, '0');
    } else {
        d.protesto = QStringLiteral("00");
        d.diasProtesto = QStringLiteral("00");
    }
    // The bank's letters for kind and interest go in the record only: the title keeps what
    // the caller wrote, so a second remittance of it is the same.
    d.especie = especie400(titulo.EspecieDoc);
    const QString mora = titulo.CodigoMora().trimmed();
    d.juros = mora == QLatin1String("A") || mora == QLatin1String("B") ? mora
                                                                       : QStringLiteral("A");
    d.desconto = TipoDescontoToString(titulo.TipoDesconto);

    QStringList records;
    const auto add = [&](std::span<const Field<D>> layout) {
        // Counts the records already in the file and those of this title still waiting in the
        // local list. With only the header written, a title with six informative texts and a
        // guarantor gets 2 for record 1, 3 and 4 for 5E and 5 for record 6.
        d.sequencia = int(aRemessa.size() + records.size()) + 1;
        records << upperAscii(buildRecord<D>(layout, d, 400, where));
    };
    add(d.tipoA ? std::span<const Field<D>>(kRegistro1A) : std::span<const Field<D>>(kRegistro1C));
    // Up to eight informative lines, four to a record.
    const int informativos = int(titulo.Informativo().size());
    // Five texts give two records, none gives no record at all, and texts after the eighth are not
    // sent.
    for (int base = 0; base < 8 && base < informativos; base += 4) {
        d.informativo = base;
        add(kRegistro5E);
    }
    const TTucaSacadoAvalista &a = titulo.Sacado().SacadoAvalista();
    // Record 6 is written only when all six of these are filled in; number, district and
    // complement may be missing.
    if (preenchido(a.NomeAvalista) && preenchido(a.CNPJCPF) && preenchido(a.Logradouro)
        && preenchido(a.CEP) && preenchido(a.UF) && preenchido(a.Cidade)) {
        add(kRegistro6);
    }
    // Appended in one step at the end, so an error while building any record leaves the file's
    // list without a half-written title.
    aRemessa << records;
}

void TTucaBancoSicredi::GerarRegistroTrailler400(QStringList &aRemessa)
{
    // The trailer takes the next number after the last record, so it has to be written after all
    // titles: 7 entries in the list give number 8.
    const Trailer400 t{cedente(), int(aRemessa.size()) + 1};
    aRemessa << buildRecord<Trailer400>(kTrailer400, t, 400, QStringLiteral("registro trailer"));
}

void TTucaBancoSicredi::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    // The fallback of -1 makes an unreadable bank number fail the test just like another bank's
    // number.
    if (header.integerOr(77, 3, -1) != 748) {
        throw Error(boleto->NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ")
                    + Nome);
    }
    const QString documento = header.at(32, 14).trimmed();
    const QString codigoCedente = header.at(27, 5).trimmed();
    boleto->NumeroArquivo = header.integerOr(111, 7, 0);
    boleto->DataArquivo = header.date(95, "yyyymmdd");

    TTucaCedente &c = cedente();
    // The two fallbacks differ on purpose of the comparison: if neither code can be read, -1 and
    // -2 still do not match and the file is refused. "00623" in the file matches "623" in the
    // payee.
    if (!boleto->LeCedenteRetorno) {
        // Compared as numbers: the file writes the code with zeros on the left.
        if (toIntOr(codigoCedente, -1) != toIntOr(digits(c.CodigoCedente), -2))
            throw Error(QStringLiteral("Agencia\\Conta do arquivo inválido"));
    }
    // A file that passed the payee check (or any file, when the payee is taken from it) gives
    // the payee its document and code; the header names nothing else of it.
    if (!documento.startsWith(QLatin1String("0000000000"))) {
        // The header's column is 14 wide, so an 11-digit CPF arrives with three zeros in front:
        // "00011122233344" is stored as "11122233344".
        const bool cpf = documento.startsWith(QLatin1String("000"));
        c.TipoInscricao = cpf ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica;
        try {
            c.setCNPJCPF(cpf ? documento.mid(3, 11) : documento);
        } catch (const Error &) {
            // The file's document is informative here: a wrong one does not stop the reading.
        }
    }
    c.CodigoCedente = codigoCedente;

    // Titles of a return carry the nosso número with its digit: nine digits.
    const NossoNumSizeDuring size(*this, 9);

    // The same ten columns fill both numbers of the title, so a return leaves them with the same
    // source text.
    static const TextField kTexts[] = {
        {117, 10, nullptr, &TTucaTitulo::keepSeuNumero},
        {117, 10, nullptr, &TTucaTitulo::keepNumeroDocumento},
    };
    static const AmountField kAmounts[] = {
        {228, 13, &TTucaTitulo::ValorAbatimento, "Valor do abatimento"},
        {241, 13, &TTucaTitulo::ValorDesconto, "Valor do desconto"},
        {254, 13, &TTucaTitulo::ValorRecebido, "Valor pago"},
        {267, 13, &TTucaTitulo::ValorMoraJuros, "Juros de mora"},
        {280, 13, &TTucaTitulo::ValorOutrosCreditos, "Outros créditos"},
    };
    static const DateField kDates[] = {
        {111, "ddmmyy", &TTucaTitulo::DataOcorrencia},
        {329, "yyyymmdd", &TTucaTitulo::DataCredito},
    };

    for (int n = 2; aRetorno.contains(n + 1); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        if (!line.text().startsWith('1'))
            continue;
        TTucaTitulo &t = novoTitulo(line);
        t.setCarteira(line.view(14, 1));
        // The portfolio column decides the layout of the rest of the line: only for "1" or "A" are
        // due date, kind and the two expense amounts read, so other titles keep what novoTitulo
        // gave them.
        const bool simples =
            t.Carteira() == QLatin1String("1") || t.Carteira() == QLatin1String("A");
        int motivos = 1;
        if (simples) {
            t.keepNossoNumero(line.field(48, 15));
            t.setVencimento(line.date(147, "ddmmyy"));
            t.EspecieDoc = especieDoRetorno(line.at(175, 1).trimmed(), t.EspecieDoc);
            t.ValorDespesaCobranca = line.cents(176, 13, "Despesas de cobrança");
            t.ValorOutrasDespesas = line.cents(189, 13, "Outras despesas");
            // Five motives of two characters fill columns 319 to 328, right up to the credit date
            // at 329. For other collection types only the first is read.
            motivos = 5;
        } else {
            t.keepNossoNumero(line.field(48, 9));
        }
        readFields(t, line, kTexts, kAmounts, kDates);
        t.setValorDocumento(line.cents(153, 13, "Valor do título"));
        applyReturnOccurrence(t, line, 109);

        // Read after applyReturnOccurrence has handled the code at column 109, because the motive
        // texts below are looked up by this occurrence.
        const TTucaTipoOcorrencia tipo = t.OcorrenciaOriginal.Tipo;
        // The protest confirmation says whether the protest was accepted.
        if (line.integer(109, 2, "Código de ocorrência") == 19) {
            // Any flag other than "A", a blank one included, is described as "D - Desprezado",
            // while the flag itself is kept as it came.
            const QString flag = line.at(295, 1);
            t.MotivoRejeicaoComando() << flag;
            t.DescricaoMotivoRejeicaoComando() << (flag == QLatin1String("A")
                                                     ? QStringLiteral("A - Aceito")
                                                     : QStringLiteral("D - Desprezado"));
            // The flag at column 295 is the only motive kept for this occurrence; the columns from
            // 319 on are not looked at.
            continue;
        }
        for (int i = 0; i < motivos; ++i) {
            const QString motivo = line.at(319 + 2 * i, 2);
            // The first motive is kept even when it is "00" or blank, so a title always has one.
            // Later empty ones are skipped without ending the loop: "A4", "00", "07" gives "A4"
            // and "07". Motive and description are added in pairs, which keeps both lists at
            // matching positions.
            if (i > 0 && (motivo == QLatin1String("00") || motivo.trimmed().isEmpty()))
                continue;
            t.MotivoRejeicaoComando() << motivo;
            t.DescricaoMotivoRejeicaoComando() << CodMotivoRejeicaoToDescricao(tipo, motivo);
        }
    }
}
