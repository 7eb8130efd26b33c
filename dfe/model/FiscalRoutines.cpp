/*
 * Checks and converts the small values that fiscal documents are built from, mostly by searching
 * delimited text tables and by modulus check digits. The key routines strip a key to its digits
 * and cut fields at fixed positions, with ValidarChaveAcesso combining the digit, state, month and
 * issuer checks. Text for XML goes through FiltrarTextoXML and comes back through
 * DecodificarTextoXML. DataHoraComFuso joins a date-time to its offset, which is either the one
 * read or one worked out from the time-zone mode, the state and the summer-time calendar, itself
 * derived from Easter. The only state consulted outside the arguments is the global time-zone
 * configuration and the system clock.
 */
#include "dfe/model/FiscalRoutines.h"

#include "dfe/model/DocumentValidator.h"
#include "dfe/model/FiscalText.h"
#include "dfe/model/TimeZoneConf.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/os/Cp1252.h"

#include <QRegularExpression>

namespace {

// State codes as dot-delimited texts of equal layout: a position found in one gives the
// entry at the same position of the other.
const QString kSiglas = QStringLiteral(
    ".AC.AL.AP.AM.BA.CE.DF.ES.GO.MA.MT.MS.MG.PA.PB.PR.PE.PI.RJ.RN.RS.RO.RR.SC.SP.SE.TO.");
const QString kCodigos = QStringLiteral(
    ".12.27.16.13.29.23.53.32.52.21.51.50.31.15.25.41.26.22.33.24.43.11.14.42.35.28.17.");
// The two extended tables must grow together: 90 and 91 each need a DF at the same position.
// UFToCodigoUF searches the unextended tables, so DF gives 53.
const QString kCodigosEstendidos = kCodigos + QStringLiteral("90.91.");
const QString kSiglasEstendidas = kSiglas + QStringLiteral("DF.DF.");
// EX is valid as a state text but has no code, so it stays out of the tables that are paired by
// position.
const QString kSiglasValidas = kSiglas + QStringLiteral("EX.");

// Municipality codes whose check digit does not follow the rule.
const QString kMunicipiosExcecao = QStringLiteral(
    "|2201919|2202251|2201988|2611533|3117836|3152131|4305871|5203939|5203962|");

// Countries of the table the layouts use.
const QString kPaises = QStringLiteral(
    "|0132|7560|0175|0230|0370|0400|0418|0434|0477|0531|0590|0639|0647|0655|0698|0728|0736"
    "|0779|0809|0817|0833|0850|0876|0884|2291|0906|0973|0981|1015|1058|1082|1112|0310|1155"
    "|1198|1279|1457|1414|1490|1511|1546|1376|1538|7889|1589|1600|1635|5118|7412|1651|1694"
    "|1732|1775|8885|1830|1872|1902|1937|1961|1988|1953|1996|2321|7838|2356|2402|6874|2445"
    "|2399|2437|2470|2461|2453|2496|2518|2534|2550|2593|8702|2674|2712|1619|2755|2810|2852"
    "|2895|2917|2933|2976|3018|3050|3093|3131|3174|1504|3379|3255|3298|3344|3310|3417|3450"
    "|3514|3557|3573|3611|3654|3727|3697|3751|3794|3832|3867|3913|3999|1508|3964|4030|4111"
    "|4200|4235|4260|4278|4316|4340|4383|4405|4421|4456|4472|4499|4502|4525|4553|4588|4618"
    "|4642|4677|3595|4723|4740|4766|4774|4855|4880|4936|0930|4995|4901|5053|4944|4952|4979"
    "|4985|5010|5070|5088|5177|5215|5258|5282|5312|5355|5380|5428|5487|5568|5665|5738|5754"
    "|5800|5452|5762|5860|5894|5932|5991|6033|6114|6076|6238|6254|6289|6408|6475|6602|6700"
    "|6750|6769|6858|6781|6777|6904|6912|6971|7102|7153|6955|7005|7056|7285|7358|7370|7315"
    "|7447|7480|7501|7544|7595|7641|7676|7706|7722|7765|7803|7919|7820|7951|8001|8109|8052"
    "|8150|8206|8230|8249|8273|8281|8311|8338|8451|8478|5517|8486|8508|8583|8630|8664|8737"
    "|8907|6653|");

// Items of the national list of services (1.01 written as 101), as ranges.
struct ItemRange
{
    // Both ends belong to the range.
    int first, last;
};
// The gaps are deliberate parts of the table: 714, 715 and 1707 match no range and are rejected.
constexpr ItemRange kItensServico[] = {
    {101, 108}, {201, 201}, {302, 305}, {401, 423}, {501, 509}, {601, 605}, {701, 713},
    {716, 722}, {801, 802}, {901, 903}, {1001, 1010}, {1101, 1104}, {1201, 1217},
    {1302, 1305}, {1401, 1413}, {1501, 1518}, {1601, 1601}, {1701, 1706}, {1708, 1724},
    {1801, 1801}, {1901, 1901}, {2001, 2003}, {2101, 2101}, {2201, 2201}, {2301, 2301},
    {2401, 2401}, {2501, 2504}, {2601, 2601}, {2701, 2701}, {2801, 2801}, {2901, 2901},
    {3001, 3001}, {3101, 3101}, {3201, 3201}, {3301, 3301}, {3401, 3401}, {3501, 3501},
    {3601, 3601}, {3701, 3701}, {3801, 3801}, {3901, 3901}, {4001, 4001},
};

// Check-digit weights of the 43 digits of the key.
const QString kPesosChave = QStringLiteral("4329876543298765432987654329876543298765432");

// The UFs that kept summer time in its last years, and the zones of the others.
const QString kUFsHorarioVerao = QStringLiteral(".MT.MS.GO.MG.ES.RJ.SP.PR.SC.RS.DF.");
// MT and MS also keep summer time, while AM, RR and RO do not. AC is in neither zone list and has
// its own branch in FusoHorarioPelaUF.
const QString kUFsMenos4 = QStringLiteral(".AM.RR.RO.MT.MS.");
const QString kUFsMenos3 = QStringLiteral(
    ".AP.PA.MA.PI.TO.GO.CE.RN.PB.PE.AL.SE.BA.MG.ES.RJ.SP.PR.SC.RS.DF.");

// Summer time was abolished in 2019: the 2018/2019 period was the last.
constexpr int kUltimoAnoHorarioVerao = 2018;

// Empty, non-numeric and overflowing text all give 0, so a caller cannot tell them from a real
// zero.
int toIntOrZero(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? v : 0;
}

bool isDigits(const QString &text)
{
    return FiscalText::isAllDigits(text);
}

// Removes characters up to and including the blank from both ends (blanks and controls).
QString trimControls(const QString &text)
{
    // QString::trimmed() would not do here: it leaves controls such as NUL in place and removes
    // the no-break space, which this loop keeps.
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b).unicode() <= 32)
        ++b;
    // The e > b test stops the second scan at the first, so a wholly blank text gives an empty
    // result.
    while (e > b && text.at(e - 1).unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

QString narrowToCodePage(const QString &text)
{
    return Cp1252::decode(Cp1252::encode(text));
}

} // namespace

// Only the date is compared, so any time on the zero date also counts as not set.
bool isEmptyDateTime(const QDateTime &value)
{
    return !value.isValid() || value.date() == fiscalZeroDate();
}

QDate fiscalZeroDate()
{
    return QDate(1899, 12, 30);
}

QString CodigoUFToUF(int codigo)
{
    // ValidarCodigoUF searches the same table, so a code that passes here is found below.
    if (!ValidarCodigoUF(codigo))
        return QString();
    const qsizetype p = kCodigosEstendidos.indexOf(QLatin1Char('.') + QString::number(codigo)
                                                   + QLatin1Char('.'));
    // p is the dot before the entry, hence p + 1. Code 29 is found at 12, and the two letters from
    // 13 are BA.
    return p < 0 ? QString() : kSiglasEstendidas.mid(p + 1, 2);
}

int UFToCodigoUF(const QString &UF)
{
    // EX passes ValidarUF, so it is excluded by name; 0 is the answer for it and for invalid text.
    if (UF.isEmpty() || UF == QLatin1String("EX") || !ValidarUF(UF))
        return 0;
    const qsizetype p = kSiglas.indexOf(QLatin1Char('.') + UF + QLatin1Char('.'));
    return p < 0 ? 0 : toIntOrZero(kCodigos.mid(p + 1, 2));
}

bool ValidarCodigoUF(int codigo)
{
    // The dots on both sides force a whole entry to match; a one-digit code can never be found. 90
    // and 91 are accepted.
    return kCodigosEstendidos.contains(QLatin1Char('.') + QString::number(codigo)
                                       + QLatin1Char('.'));
}

bool ValidarUF(const QString &UF)
{
    // Without the test for a dot, "AC.AL" would be found as a run of two entries. The comparison
    // is case-sensitive, so "sp" fails.
    return !UF.isEmpty() && !UF.contains(QLatin1Char('.'))
        && kSiglasValidas.contains(QLatin1Char('.') + UF + QLatin1Char('.'));
}

// digito is written even when the result is false. The result only tells whether there were
// exactly 43 digits, so a full 44-digit key gets its digit computed from the first 43 but returns
// false.
bool CalcularDigitoChave(int &digito, const QString &chave)
{
    const QString d = Format::onlyDigits(chave);
    int soma = 0;
    for (int i = 0; i < 43 && i < d.size(); ++i)
        soma += d.at(i).digitValue() * kPesosChave.at(i).digitValue();
    const int r = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so they become 0. A
    // remainder of 3 gives 8.
    digito = (r == 0 || r == 1) ? 0 : 11 - r;
    return d.size() == 43;
}

bool ValidarAnoMes(const QString &anoMes)
{
    // The order is two digits of year, then two of month: "1912" passes and "1913" fails. Checking
    // for digits first makes the conversion below certain to succeed.
    if (anoMes.size() != 4 || !isDigits(anoMes))
        return false;
    const int mes = anoMes.right(2).toInt();
    return mes >= 1 && mes <= 12;
}

bool ValidarChaveAcesso(const QString &chave)
{
    const QString d = Format::onlyDigits(chave);
    // This must come first: the fixed positions used below need all 44 digits.
    if (d.size() != 44)
        return false;
    int digito = 0;
    if (!CalcularDigitoChave(digito, d.left(43)) || digito != d.at(43).digitValue())
        return false;
    if (!ValidarCodigoUF(d.left(2).toInt()) || !ValidarAnoMes(d.mid(2, 4)))
        return false;
    // Series 920 to 969 belong to issuers identified by CPF.
    const int serie = d.mid(22, 3).toInt();
    // The issuer field is the 14 digits from position 6. A CPF has 11 and sits at its right end,
    // so it starts at 9.
    if (serie >= 920 && serie <= 969)
        return ValidarCPF(d.mid(9, 11));
    return ValidarCNPJ(d.mid(6, 14));
}

// An invalid key gives an empty text, which equals no model. Callers that compare with "59" then
// take their ordinary branch.
QString ModeloDaChave(const QString &chave)
{
    if (!ValidarChaveAcesso(chave))
        return QString();
    return Format::onlyDigits(chave).mid(20, 2);
}

// The key is not validated: the first two digits are returned even if they are no state code, and
// 0 when there are none.
int CodigoUFDaChave(const QString &chave)
{
    return toIntOrZero(Format::onlyDigits(chave).left(2));
}

int CodigoNumericoDaChave(const QString &chave)
{
    const QString d = Format::onlyDigits(chave);
    // A CF-e key keeps six digits of code after its cash-register number.
    if (ModeloDaChave(chave) == QLatin1String("59"))
        return toIntOrZero(d.mid(37, 6));
    // An invalid key also arrives here, because its model is empty. With fewer than 36 digits the
    // piece is empty and the result is 0.
    return toIntOrZero(d.mid(35, 8));
}

int TipoEmissaoDaChave(const QString &chave)
{
    // Position 34 is not an emission type in a model 59 key, so 0 is returned instead of reading
    // it.
    if (ModeloDaChave(chave) == QLatin1String("59"))
        return 0;
    return toIntOrZero(Format::onlyDigits(chave).mid(34, 1));
}

int DigitoDaChave(const QString &chave)
{
    return toIntOrZero(Format::onlyDigits(chave).right(1));
}

bool ValidarMunicipio(int codigo)
{
    // This code is accepted by itself, before the state and check-digit rules that would apply to
    // it.
    if (codigo == 9999999)
        return true;
    const QString s = QString::number(codigo);
    // The first search has no closing bar, so it finds a listed code by its first six digits. From
    // there only the exact code passes: 2201919 is accepted and 2201918 rejected, without
    // computing a digit.
    if (kMunicipiosExcecao.contains(QLatin1Char('|') + s.left(6)))
        return kMunicipiosExcecao.contains(QLatin1Char('|') + s + QLatin1Char('|'));
    if (s.size() != 7 || !isDigits(s) || !ValidarCodigoUF(s.left(2).toInt())
        || s.mid(2, 4) == QLatin1String("0000"))
        return false;
    // Weights 1,2,1,2,1,2,0; the digits of each product are added.
    static const int kPesos[] = {1, 2, 1, 2, 1, 2, 0};
    int soma = 0;
    for (int i = 0; i < 7; ++i) {
        const int p = s.at(i).digitValue() * kPesos[i];
        // Tens and units are added separately, so 5 times 2 counts as 1. For 3550308 the terms are
        // 3, 1, 5, 0, 3, 0 and 0, which sum to 12; 10 minus 2 gives the final 8.
        soma += p / 10 + p % 10;
    }
    const int m = soma % 10;
    const int digito = m == 0 ? 0 : 10 - m;
    return digito == s.at(6).digitValue();
}

int ValidarPais(int codigo)
{
    // The table holds four-character entries, so 132 must be searched as 0132.
    const QString s = (QStringLiteral("0000") + QString::number(codigo)).right(4);
    if (kPaises.contains(QLatin1Char('|') + s + QLatin1Char('|')))
        return 1;
    // A negative number leaves its sign in the text and is rejected here, before any digit is
    // read.
    if (!isDigits(s))
        return -1;
    // For 1058 the sum is 4 + 0 + 10 = 14, the remainder 3 and the expected last digit 8. That
    // code is listed and returns earlier, but it shows the rule.
    const int soma = s.at(0).digitValue() * 4 + s.at(1).digitValue() * 3
        + s.at(2).digitValue() * 2;
    const int r = soma % 11;
    const int quarto = s.at(3).digitValue();
    if (r == 0 || r == 1)
        return quarto == 0 ? 0 : -1;
    return quarto == 11 - r ? 0 : -1;
}

bool ValidarSUFRAMA(const QString &suframa)
{
    const QString d = Format::onlyDigits(suframa);
    if (d.size() < 9)
        return false;
    int soma = 0;
    // The weights fall from 9 to 2. For 12345678 the sum is 156, the remainder 2 and the digit 9,
    // so 123456789 is valid.
    for (int i = 0; i < 8; ++i)
        soma += d.at(i).digitValue() * (9 - i);
    int digito = 11 - soma % 11;
    // Remainders 1 and 0 give 10 and 11, which become 0.
    if (digito > 9)
        digito = 0;
    return digito == d.at(8).digitValue();
}

bool ValidarModeloNF(int modelo, double versao)
{
    // Model 2 is accepted only from version 4 on; the bars keep 1 from matching inside a longer
    // number.
    const QString lista = versao >= 4 ? QStringLiteral("|1|2|") : QStringLiteral("|1|");
    return lista.contains(QLatin1Char('|') + QString::number(modelo) + QLatin1Char('|'));
}

bool ValidarItemListaServicos(int item)
{
    for (const ItemRange &r : kItensServico) {
        if (item >= r.first && item <= r.last)
            return true;
    }
    return false;
}

bool ValidarCNPJ(const QString &cnpj)
{
    return DocumentValidator::isValidCnpj(cnpj);
}

bool ValidarCPF(const QString &cpf)
{
    return DocumentValidator::isValidCpf(cpf);
}

bool ValidarGTIN(const QString &gtin)
{
    return DocumentValidator::isValidGtin(gtin);
}

bool ValidarPrefixoGTIN(const QString &gtin)
{
    return DocumentValidator::isValidGtinPrefix(gtin);
}

bool ValidarIE(const QString &IE, const QString &UF)
{
    return DocumentValidator::isValidIE(IE, UF);
}

namespace {

// Plain printable ASCII without markup characters, blanks at the ends, double blanks or line
// breaks: the text that every filter leaves as it is. Nearly every field of a document is
// such a text, and the writer filters each of them.
bool textoJaFiltrado(const QString &texto)
{
    // Starting as if a blank came before makes a leading blank look like a double one, so it is
    // refused by the same test.
    char16_t anterior = u' ';
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 32 || u > 126 || u == u'&' || u == u'<' || u == u'>' || u == u'"'
            || u == u'\'' || (u == u' ' && anterior == u' '))
            return false;
        anterior = u;
    }
    // False for a trailing blank, and for an empty text, since anterior then still has its
    // starting value. Such texts simply take the full path.
    return anterior != u' ';
}

} // namespace

QString FiltrarTextoXML(bool RetirarEspacos, const QString &aTexto, bool RetirarAcentos,
                        bool SubstituirQuebrasLinha, const QString &QuebraLinha)
{
    if (textoJaFiltrado(aTexto))
        return aTexto;
    QString texto = narrowToCodePage(aTexto);
    if (RetirarAcentos) {
        texto = FiscalText::removeAccents(texto);
        // Backspace, line feed and carriage return are kept; a tab or other character outside
        // printable ASCII becomes a blank. This comes before the collapsing step so that these new
        // blanks are merged too.
        for (QChar &c : texto) {
            const char16_t u = c.unicode();
            if (u != 8 && u != 10 && u != 13 && (u < 32 || u > 126))
                c = QLatin1Char(' ');
        }
    }
    // Escaping comes before the line breaks are replaced, so QuebraLinha is inserted exactly as
    // the caller gave it.
    texto = FiscalText::escapeXml(texto);
    if (RetirarEspacos) {
        // One pass only halves a run, so it repeats: four blanks become two, then one.
        while (texto.contains(QLatin1String("  ")))
            texto.replace(QLatin1String("  "), QLatin1String(" "));
    }
    // A text of nothing but blanks and breaks is left for the final trim. Otherwise a lone line
    // break would come out as ";" instead of empty.
    if (SubstituirQuebrasLinha && !trimControls(texto).isEmpty()) {
        // The pair must go first, or each CR LF would count as two breaks.
        texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (QuebraLinha != QLatin1String("\n"))
            texto.replace(QLatin1Char('\n'), QuebraLinha);
    }
    // Breaks have been replaced by now, so with the default marker "abc" plus a line feed ends as
    // "abc;".
    return trimControls(texto);
}

int HexParaInteiro(const QString &hex)
{
    // Blanks around the digits are tolerated; empty text, other characters or a value too large
    // for int raise the error.
    bool ok = false;
    const int v = hex.trimmed().toInt(&ok, 16);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' não é um valor hexadecimal válido").arg(hex));
    return v;
}

QString HexParaTexto(const QString &hex)
{
    QString out;
    // Two digits make one character: "4142" gives "AB". With an odd length the last digit is read
    // alone, and a piece that does not convert raises ConversionError.
    for (qsizetype i = 0; i < hex.size(); i += 2)
        out += QChar(HexParaInteiro(hex.mid(i, 2)));
    return out;
}

QString DecodificarTextoXML(const QString &texto)
{
    // Most texts hold no reference at all: nothing to replace.
    if (!texto.contains(QLatin1Char('&')))
        return texto.trimmed();
    QString s = texto;
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&#39;"), QLatin1String("'"));
    // A hexadecimal character reference names one character, whatever its number of digits.
    qsizetype from = 0;
    while (true) {
        const qsizetype p = s.indexOf(QLatin1String("&#x"), from);
        if (p < 0)
            break;
        const qsizetype end = s.indexOf(QLatin1Char(';'), p);
        // Without a closing semicolon the reference runs to the end of the text. For "&#x41;" the
        // piece is 6 long, and taking off the 3 opening characters and the semicolon leaves "41".
        const qsizetype pieceLength = end < 0 ? s.size() - p : end - p + 1;
        const QString hex = s.mid(p + 3, pieceLength - 3 - (end < 0 ? 0 : 1));
        QString decoded;
        // A reference with no digits is not an error: decoded stays empty and the reference is
        // removed.
        if (!hex.isEmpty()) {
            bool ok = false;
            const uint code = hex.toUInt(&ok, 16);
            // toUInt accepts a leading sign, so signs are refused separately; 0x10FFFF is the last
            // Unicode code point.
            if (!ok || hex.contains(QLatin1Char('+')) || hex.contains(QLatin1Char('-'))
                || code > 0x10FFFF)
                throw ConversionError(
                    QStringLiteral("'%1' não é um valor hexadecimal válido").arg(hex));
            decoded = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        }
        s.replace(p, pieceLength, decoded);
        // The search resumes after the decoded text, so a decoded ampersand cannot start a new
        // reference. The size is used because a character above U+FFFF takes two QChars.
        from = p + decoded.size();
    }
    return s.trimmed();
}

QString CompletarTresDigitos(bool completar, const QString &texto)
{
    const QString t = texto.trimmed();
    // "7" becomes "007"; text with other characters, or with three or more digits, is only
    // trimmed.
    if (completar && isDigits(t) && t.size() < 3)
        return QString(3 - t.size(), QLatin1Char('0')) + t;
    return t;
}

QString IntToStrZeros(qint64 numero, int tamanho)
{
    // Taking the right end also cuts: 7 with width 3 gives "007", but 12345 with width 4 gives
    // "2345".
    return (QString(tamanho, QLatin1Char('0')) + QString::number(numero)).right(tamanho);
}

QString DataHoraToStrXML(const QDateTime &dataHora)
{
    // An invalid value is written as the zero date at midnight, "1899-12-30T00:00:00", rather than
    // as empty text. No offset is added here.
    const QDate d = dataHora.isValid() ? dataHora.date() : fiscalZeroDate();
    const QTime t = dataHora.isValid() ? dataHora.time() : QTime(0, 0);
    return IntToStrZeros(d.year(), 4) + QLatin1Char('-') + IntToStrZeros(d.month(), 2)
        + QLatin1Char('-') + IntToStrZeros(d.day(), 2) + QLatin1Char('T')
        + IntToStrZeros(t.hour(), 2) + QLatin1Char(':') + IntToStrZeros(t.minute(), 2)
        + QLatin1Char(':') + IntToStrZeros(t.second(), 2);
}

// Both values are evaluated before the call, so neither may depend on the condition being true or
// false.
QVariant IIfVariant(bool condicao, const QVariant &verdadeiro, const QVariant &falso)
{
    return condicao ? verdadeiro : falso;
}

// lista has the form "|a|b|". An item matches when the tag, or a part of the tag after a bar,
// starts with it, so "det" also matches "detPag".
bool TagNaLista(const QString &tag, const QString &lista)
{
    // The writer asks this for every group it opens: the list is walked in place.
    const auto listada = [&tag](QStringView item) {
        if (tag.startsWith(item))
            return true;
        for (qsizetype barra = tag.indexOf(QLatin1Char('|')); barra >= 0;
             barra = tag.indexOf(QLatin1Char('|'), barra + 1)) {
            if (QStringView(tag).mid(barra + 1).startsWith(item))
                return true;
        }
        return false;
    };
    QStringView resto(lista);
    while (!resto.isEmpty()) {
        resto = resto.mid(1);
        const qsizetype p = resto.indexOf(QLatin1Char('|'));
        // An item counts only when a bar closes it, so text after the last bar is ignored.
        if (p < 0)
            break;
        const QStringView item = resto.left(p);
        resto = resto.mid(p);
        // An empty item would be a prefix of every tag, so it is skipped.
        if (!item.isEmpty() && listada(item))
            return true;
    }
    return false;
}

int PosAPartirDe(const QString &sub, const QString &texto, int inicio)
{
    // Positions are 1-based outside and 0-based in Qt. A start below 1 counts as 1; "b" in "abcb"
    // from 3 gives 4.
    const qsizetype p = texto.indexOf(sub, qMax(inicio, 1) - 1);
    return p < 0 ? 0 : int(p + 1);
}

QString FusoHorarioDoSistema()
{
    // This is the offset in force now, not on the date of a document.
    const int segundos = QDateTime::currentDateTime().offsetFromUtc();
    // The sign is taken off before dividing and written separately: -12600 seconds are 210
    // minutes, giving "-03:30".
    const int minutos = qAbs(segundos) / 60;
    return QString(segundos < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        + IntToStrZeros(minutos / 60, 2) + QLatin1Char(':') + IntToStrZeros(minutos % 60, 2);
}

QString FusoDoTexto(const QString &texto)
{
    // A time must precede the offset, so the end of a plain date is not mistaken for one. Seconds
    // are optional, and a text ending in "Z" gives an empty result.
    static const QRegularExpression fuso(
        QStringLiteral("\\d{2}:\\d{2}(?::\\d{2})?([+-]\\d{2}:\\d{2})$"));
    return fuso.match(texto.trimmed()).captured(1);
}

QString DataHoraComFuso(const QDateTime &dataHora, const QString &fusoLido, const QString &UF)
{
    // An offset that was read takes precedence, so writing a document again keeps it whatever the
    // current mode.
    return DataHoraToStrXML(dataHora)
        + (fusoLido.isEmpty() ? FusoHorarioDaUF(UF, dataHora) : fusoLido);
}

QString FusoHorarioDaUF(const QString &UF, const QDateTime &dataHora)
{
    const TTimeZoneConf &conf = TimeZoneConfGlobal();
    // The system and manual modes ignore both the state and the date; only the remaining mode uses
    // the calendar.
    if (conf.ModoDeteccao() == tzSistema)
        return FusoHorarioDoSistema();
    if (conf.ModoDeteccao() == tzManual)
        return conf.TimeZoneStr();
    return FusoHorarioPelaUF(UF, dataHora);
}

QString FusoHorarioPelaUF(const QString &UF, const QDateTime &dataHora)
{
    QString uf = UF;
    // The state may arrive as one of the two national codes instead of letters. It is replaced
    // before the summer-time test, which knows letters only.
    if (uf.isEmpty() || uf == QLatin1String("90") || uf == QLatin1String("91"))
        uf = QStringLiteral("DF");
    const bool verao = EhHorarioDeVerao(uf, dataHora);
    const QString chave = QLatin1Char('.') + uf + QLatin1Char('.');
    // Summer time moves the clock one hour ahead: MT in January 2019 gives -03:00, while AM stays
    // at -04:00.
    if (kUFsMenos4.contains(chave))
        return verao ? QStringLiteral("-03:00") : QStringLiteral("-04:00");
    if (kUFsMenos3.contains(chave))
        return verao ? QStringLiteral("-02:00") : QStringLiteral("-03:00");
    if (uf == QLatin1String("AC"))
        return QStringLiteral("-05:00");
    // Any other text, EX included, gets this offset.
    return QStringLiteral("-03:00");
}

bool EhHorarioDeVerao(const QString &UF, const QDateTime &dataHora)
{
    if (isEmptyDateTime(dataHora) || UF.isEmpty()
        || !kUFsHorarioVerao.contains(QLatin1Char('.') + UF + QLatin1Char('.')))
        return false;
    const QDate data = dataHora.date();
    // A period spans two years and is named by its first. January 2019 belongs to 2018; months
    // from March to September are also given the earlier year and then fail the end test.
    const int inicioAno = data.month() < 10 ? data.year() - 1 : data.year();
    if (inicioAno > kUltimoAnoHorarioVerao)
        return false;
    // From the start day at 00:00 to the end day at 00:00 (compared as wall-clock values).
    const QDate inicio = InicioHorarioVerao(inicioAno);
    const QDate fim = FimHorarioVerao(inicioAno + 1);
    // The last period runs from 4 November 2018 to 17 February 2019, with midnight on the end day
    // still included.
    return data >= inicio && (data < fim || (data == fim && dataHora.time() == QTime(0, 0)));
}

QDate InicioHorarioVerao(int ano)
{
    // The start moved in 2018: 15 October in 2017, but 4 November in 2018.
    if (ano < 2018)
        return TerceiroDomingo(ano, 10);
    return PrimeiroDomingo(ano, 11);
}

QDate FimHorarioVerao(int ano)
{
    // In 2015 the third Sunday, 15 February, was carnival Sunday, so the end becomes 22 February.
    const QDate domingo = TerceiroDomingo(ano, 2);
    // Summer time never ends on carnival Sunday: it is kept one more week.
    if (domingo == TercaDeCarnaval(ano).addDays(-2))
        return domingo.addDays(7);
    return domingo;
}

QDate PrimeiroDomingo(int ano, int mes)
{
    // Seven days in a row hold one Sunday, so the null date is reached only for an invalid year or
    // month.
    for (int dia = 1; dia <= 7; ++dia) {
        const QDate d(ano, mes, dia);
        if (d.dayOfWeek() == Qt::Sunday)
            return d;
    }
    return QDate();
}

QDate TerceiroDomingo(int ano, int mes)
{
    return PrimeiroDomingo(ano, mes).addDays(14);
}

QDate TercaDeCarnaval(int ano)
{
    // Easter 2019 is 21 April, which puts the Tuesday on 5 March.
    return DomingoDePascoa(ano).addDays(-47);
}

QDate DomingoDePascoa(int ano)
{
    // Gauss's rule for the years 1900 to 2099, with its two corrections (26 April becomes
    // 19 April, and 25 April becomes 18 April when a is 28 and b is 6).
    const int a = (19 * (ano % 19) + 24) % 30;
    const int b = (2 * (ano % 4) + 4 * (ano % 7) + 6 * a + 5) % 7;
    if (a == 29 && b == 6)
        return QDate(ano, 4, 19);
    if (a == 28 && b == 6)
        return QDate(ano, 4, 18);
    // The sum counts days from 22 March, so above 9 it passes the 31st. In 2019 a is 29 and b is
    // 1, giving 21 April; in 2016 they are 2 and 3, giving 27 March.
    if (a + b > 9)
        return QDate(ano, 4, a + b - 9);
    return QDate(ano, 3, a + b + 22);
}
