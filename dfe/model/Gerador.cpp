/*
 * Builds the XML and, when a template is loaded, the TXT text of a fiscal document from a stream
 * of group and field calls. wGrupo opens and closes groups, keeping the indentation level and the
 * tag path that alerts quote, and wCampo formats one value, checks it and appends its element.
 * They pass through gtNivel and gtCampo, which copy template records and fill their markers. Calls
 * must follow layout order, because a field goes to the end of the XML and to the group opened
 * last. gtAjustarRegistros then finishes the TXT, and SalvarArquivo writes one of the two texts.
 */
#include "dfe/model/Gerador.h"

#include "dfe/model/FiscalRoutines.h"
#include "dfe/model/FiscalText.h"
#include "dfe/model/GeradorAlertas.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/os/Cp1252.h"

#include <QFile>
#include <QSet>
#include <cmath>

using gerador_alertas::kInvalido;
using gerador_alertas::kNenhumValor;

namespace {

const QString kMenorMinimo = QStringLiteral("Tamanho menor que o mínimo permitido");
const QString kMaiorMaximo = QStringLiteral("Tamanho maior que o máximo permitido");
const QChar kMarcaCampo = QChar(0x00A8); // "¨": a TXT field still to be filled

bool isCurrency(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Currency>();
}

bool isNumeric(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// The value as the alerts show it.
QString valueText(const QVariant &v)
{
    if (isCurrency(v))
        return v.value<Currency>().toString(4);
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 15);
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    return v.toString();
}

// A number from the variant; false when a value that is there does not convert. A null or
// blank value is zero.
bool toDouble(const QVariant &v, double &out)
{
    // Zero is set first, so a null or blank value can return success without touching the result
    // again.
    out = 0;
    if (!v.isValid() || v.isNull())
        return true;
    if (isCurrency(v)) {
        out = v.value<Currency>().toDouble();
        return true;
    }
    if (isNumeric(v) || v.metaType().id() == QMetaType::Bool) {
        out = v.toDouble();
        // NaN and infinity count as values that do not convert.
        return std::isfinite(out);
    }
    const QString s = v.toString().trimmed();
    if (s.isEmpty())
        return true;
    bool ok = false;
    out = Format::parseDecimal(s, &ok);
    if (!ok)
        out = 0;
    return ok;
}

// Reads a 32-bit integer by two routes. Numbers, Currency and booleans are rounded, halves away
// from zero, so 2.5 gives 3; text must be a whole number, so "2.5" fails and gives 0. Null and
// blank values are a valid zero.
bool toInt(const QVariant &v, qint64 &out)
{
    double d = 0;
    if (isNumeric(v) || isCurrency(v) || v.metaType().id() == QMetaType::Bool) {
        if (!toDouble(v, d))
            return false;
        out = std::llround(d);
        // The result is 64 bits wide so that a number outside the int range is reported instead of
        // wrapping; out still holds that number when false is returned.
        return out >= INT_MIN && out <= INT_MAX;
    }
    out = 0;
    if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty())
        return true;
    bool ok = false;
    out = v.toString().trimmed().toInt(&ok);
    if (!ok)
        out = 0;
    return ok;
}

// Date-times arrive as QDateTime, QDate, QTime, a day count from 30 December 1899, or text.
QDateTime toDateTime(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QDateTime();
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return QDateTime(fiscalZeroDate(), v.toTime());
    default:
        break;
    }
    if (isNumeric(v)) {
        const double serial = v.toDouble();
        // floor, not truncation, keeps the time part positive for negative counts: 1.5 is noon of
        // 31 December 1899, and -0.25 splits into day -1 and 0.75, which is 18:00 of 29 December.
        const double days = std::floor(serial);
        const qint64 ms = std::llround((serial - days) * 86400000.0);
        return QDateTime(fiscalZeroDate().addDays(qint64(days)), QTime(0, 0)).addMSecs(ms);
    }
    const QString s = v.toString().trimmed();
    if (s.isEmpty())
        return QDateTime();
    // Text is tried as an ISO date-time, then as an ISO date at midnight, and last by the general
    // parser.
    QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    if (!dt.isValid()) {
        bool ok = false;
        dt = Format::parseDateTime(s, &ok);
        if (!ok)
            dt = QDateTime();
    }
    // Text that is not a date stops the caller with an exception, unlike a bad number, which
    // wCampo only turns into an alert.
    if (!dt.isValid())
        throw ConversionError(QStringLiteral("'%1' não é uma data válida").arg(s));
    return dt;
}

// Null and blank values are neither true nor false here and raise ConversionError, as does the
// text "1"; the number 1 is true.
bool toBool(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    if (isNumeric(v))
        return v.toDouble() != 0;
    const QString s = v.toString().trimmed().toLower();
    if (s == QLatin1String("true"))
        return true;
    if (s == QLatin1String("false"))
        return false;
    throw ConversionError(QStringLiteral("'%1' não é um valor lógico válido").arg(s));
}

int decimalsOf(TpcnTipoCampo tipo)
{
    switch (tipo) {
    case tcDe2: return 2;
    case tcDe3: return 3;
    case tcDe4: return 4;
    case tcDe6: return 6;
    case tcDe10: return 10;
    default: return 0;
    }
}

QString padLeft(const QString &text, int min)
{
    return text.size() < min ? QString(min - text.size(), QLatin1Char('0')) + text : text;
}

QString twoDigits(int v)
{
    return IntToStrZeros(v, 2);
}

QString dateText(const QDate &d, const QString &separator)
{
    return IntToStrZeros(d.year(), 4) + separator + twoDigits(d.month()) + separator
        + twoDigits(d.day());
}

QString timeText(const QTime &t, const QString &separator)
{
    return twoDigits(t.hour()) + separator + twoDigits(t.minute()) + separator
        + twoDigits(t.second());
}

// An invalid date-time counts as midnight, and milliseconds are ignored.
bool zeroTime(const QDateTime &dt)
{
    const QTime t = dt.isValid() ? dt.time() : QTime(0, 0);
    return t.hour() == 0 && t.minute() == 0 && t.second() == 0;
}

} // namespace

void TGerador::appendIndentation(QString &xml) const
{
    // The level can drop below zero through unmatched closings or IgnorarTagIdentacao, and a
    // negative width must not shorten the text already written.
    const int largura = qMax(0, Opcoes.TamanhoIdentacao * m_nivelIdentacao);
    xml.resize(xml.size() + largura, QLatin1Char(' '));
}

void TGerador::wGrupo(const QString &TAG, const QString &ID, bool Identar)
{
    // Comes before the attribute is handled: gtCampo fills records of the current group, and this
    // call is what sets that group and copies its records.
    gtNivel(ID);

    // An attribute of the opening tag is a TXT field of the group.
    if (TAG.contains(QLatin1String("=\"")) || TAG.contains(QLatin1String("= \""))) {
        // Only the first attribute is taken. In det nItem="1" the blank is at 3 and the equals
        // sign at 9, which gives the name nItem and the value 1.
        const qsizetype q1 = TAG.indexOf(QLatin1Char('"'));
        const qsizetype q2 = TAG.indexOf(QLatin1Char('"'), q1 + 1);
        const qsizetype blank = TAG.indexOf(QLatin1Char(' '));
        const qsizetype equals = TAG.indexOf(QLatin1Char('='));
        const QString valor = q2 > q1 ? TAG.mid(q1 + 1, q2 - q1 - 1) : QString();
        const QString nome = blank >= 0 && equals > blank
            ? TAG.mid(blank + 1, equals - blank - 1).trimmed() : QString();
        gtCampo(nome, valor);
    }

    const bool fechamento = TAG.startsWith(QLatin1Char('/'));
    if (!TagNaLista(TAG, IgnorarTagNivel)) {
        if (!fechamento) {
            // Attributes stay in the path. That is why the closing of an item below searches for
            // "<det" without the closing bracket: "/det" could not match <det nItem="1"> in full.
            TagNivel += QLatin1Char('<') + TAG + QLatin1Char('>');
        } else {
            const QString nome = TAG.mid(1);
            if (nome.startsWith(QLatin1String("det"))) {
                // Closing an item (or a payment or export detail) drops everything below it.
                const qsizetype p = TagNivel.indexOf(QLatin1String("<det"));
                TagNivel = p < 0 ? QString() : TagNivel.left(p);
            } else {
                const QString aberto = QLatin1Char('<') + nome + QLatin1Char('>');
                const qsizetype p = TagNivel.indexOf(aberto);
                if (p >= 0)
                    TagNivel.remove(p, aberto.size());
            }
        }
    }

    // A closing tag steps back before it is written, so that it lines up with its opening tag; an
    // opening tag steps forward only after it is written, so that just its children move in.
    if (fechamento && Identar)
        --m_nivelIdentacao;
    // This step back is not undone by itself. A listed opening tag met at level 2 is written at
    // level 1 and, with Identar on, leaves the level at 2 again.
    if (TagNaLista(TAG, IgnorarTagIdentacao))
        --m_nivelIdentacao;

    QString &xml = ArquivoFormatoXML;
    if (Opcoes.IdentarXML)
        appendIndentation(xml);
    xml += QLatin1Char('<');
    xml += TAG;
    xml += QLatin1Char('>');
    if (Opcoes.IdentarXML)
        xml += QLatin1String("\r\n");

    if (!fechamento && Identar)
        ++m_nivelIdentacao;
}

// Works in four stages: format the value by its type and decide whether it counts as empty, check
// the text against min and max, fill the TXT field, append the XML element. Breaches become alerts
// and the writing goes on, but a date or boolean that cannot be read raises ConversionError before
// anything is written.
void TGerador::wCampo(TpcnTipoCampo Tipo, const QString &aID, const QString &aTAG, int min,
                      int max, int ocorrencias, const QVariant &valor, const QString &Descricao,
                      bool ParseTextoXML, const QString &aAtributo)
{
    const QString ID = aID.trimmed();
    const QString TAG = aTAG.trimmed();
    QString atributo = aAtributo.trimmed();

    QString conteudo;
    bool vazio = false;
    switch (Tipo) {
    case tcStr:
        conteudo = valor.toString().trimmed();
        vazio = conteudo.isEmpty();
        break;
    case tcStrOrig:
        // Surrounding blanks are kept, so a text of blanks only is not empty here, while tcStr
        // treats it as empty.
        conteudo = valor.toString();
        vazio = conteudo.isEmpty();
        break;
    case tcNumStr:
        conteudo = valor.toString().trimmed();
        vazio = conteudo.isEmpty();
        // Padding skips an empty text; otherwise a missing value would turn into a row of zeros
        // and no longer be noticed as missing.
        if (!vazio)
            conteudo = padLeft(conteudo, min);
        break;
    case tcInt: {
        qint64 n = 0;
        if (!toInt(valor, n))
            wAlerta(ID, TAG, Descricao, kInvalido + QLatin1String(" [") + valueText(valor)
                                            + QLatin1Char(']'));
        conteudo = padLeft(QString::number(n), min);
        // Zero counts as missing only in an optional field. A mandatory zero with min 3 is written
        // as 000, so integers never get the alert for a missing value.
        vazio = n == 0 && ocorrencias == 0;
        break;
    }
    case tcDe2: case tcDe3: case tcDe4: case tcDe6: case tcDe10: {
        const int casas = decimalsOf(Tipo);
        // Both bounds are local copies, so the caller's numbers stay as they are: a layout of 3 to
        // 15 digits is checked as 4 to 16 characters.
        if (!Opcoes.SuprimirDecimais) {
            // The decimal separator counts in the padding and in the length checks.
            ++min;
            ++max;
        }
        double v = 0;
        // Text that does not convert leaves v at zero, so after the alert an optional field is
        // left out and a mandatory one is written as zero.
        if (!toDouble(valor, v)) {
            wAlerta(ID, TAG, Descricao, kInvalido + QLatin1String(" [") + valueText(valor)
                                            + QLatin1Char(']'));
            conteudo = QStringLiteral("0.00");
        } else {
            conteudo = Format::roundedText(v, casas);
            conteudo.replace(QLatin1Char('.'), Opcoes.DecimalChar);
            const qsizetype posSeparador = conteudo.indexOf(Opcoes.DecimalChar) + 1;
            bool ok = false;
            // Reads up to ten characters beyond the allowed places. With two places, a text 1.234
            // leaves 4 and raises the alert, while 1.230 leaves 0 and does not. When nothing is
            // left the conversion fails, and ok keeps that from counting as excess.
            const qlonglong excesso = conteudo.mid(posSeparador + casas, 10).toLongLong(&ok);
            if (ok && excesso > 0)
                wAlerta(ID, TAG, Descricao,
                        QStringLiteral("Numero máximo de casas decimais permitidas ")
                            + QString::number(casas));
            if (Opcoes.SuprimirDecimais && v == std::trunc(v))
                conteudo = Format::roundedText(v, 0);
        }
        conteudo = padLeft(conteudo, min);
        vazio = v == 0 && ocorrencias == 0;
        break;
    }
    case tcDat: case tcDatCFe: case tcDatVcto: case tcDatHor: {
        const QDateTime dt = toDateTime(valor);
        vazio = isEmptyDateTime(dt);
        if (!vazio) {
            const QDate d = dt.date();
            // For 5 March 2024 at 14:07:09 the four forms are 2024-03-05, 20240305, 05/03/2024 and
            // 2024-03-05T14:07:09, with no time zone.
            if (Tipo == tcDat)
                conteudo = dateText(d, QStringLiteral("-"));
            else if (Tipo == tcDatCFe)
                conteudo = dateText(d, QString());
            else if (Tipo == tcDatVcto)
                conteudo = twoDigits(d.day()) + QLatin1Char('/') + twoDigits(d.month())
                    + QLatin1Char('/') + IntToStrZeros(d.year(), 4);
            else
                conteudo = dateText(d, QStringLiteral("-")) + QLatin1Char('T')
                    + timeText(dt.time(), QStringLiteral(":"));
        }
        break;
    }
    case tcHor: case tcHorCFe: {
        const QDateTime dt = toDateTime(valor);
        // Midnight means no value for the time types: an optional field is left out and a
        // mandatory one becomes an empty element.
        vazio = zeroTime(dt);
        if (!vazio)
            conteudo = timeText(dt.time(), Tipo == tcHor ? QStringLiteral(":") : QString());
        break;
    }
    case tcEsp:
        conteudo = valor.toString().trimmed();
        if (!FiscalText::isAllDigits(conteudo))
            wAlerta(ID, TAG, Descricao, kInvalido);
        vazio = valor.toString().isEmpty();
        break;
    case tcBoolStr:
        conteudo = toBool(valor) ? QStringLiteral("true") : QStringLiteral("false");
        // False is a value like true, so an optional boolean is written too.
        vazio = false;
        break;
    case tcDatHorCFe:
        vazio = false;
        break;
    }

    QString alerta;
    if (ocorrencias == 1 && vazio && min > 0)
        alerta = kNenhumValor;
    // Texts of zero or one character do not raise this alert, whatever min is.
    if (alerta.isEmpty() && conteudo.size() < min && conteudo.size() > 1)
        alerta = kMenorMinimo;
    // Runs last and replaces an earlier alert, so at most one length alert comes out per field.
    if (conteudo.size() > max)
        alerta = kMaiorMaximo;
    if (!alerta.isEmpty() && alerta != kNenhumValor && !vazio)
        alerta += QLatin1String(" [") + valueText(valor) + QLatin1Char(']');
    // Called even when there is nothing to report, because wAlerta drops a blank text.
    wAlerta(ID, TAG, Descricao, alerta);

    // Must stay below the alerts and above both outputs: in this mode the field is fully checked,
    // yet neither the TXT nor the XML changes.
    if (Opcoes.SomenteValidar)
        return;

    // An empty value is passed on as well, since it removes the field's marker and leaves an empty
    // TXT column.
    gtCampo(TAG, vazio ? QString() : conteudo);

    if (!atributo.isEmpty())
        atributo.prepend(QLatin1Char(' '));

    // The element goes straight into the document's text, piece by piece.
    QString &xml = ArquivoFormatoXML;
    // A missing mandatory value still gets its element, as <TAG/> or <TAG></TAG>, so the element
    // keeps its place in the layout. A missing optional value leaves no trace in the XML.
    if (ocorrencias == 1 && vazio) {
        if (Opcoes.IdentarXML)
            appendIndentation(xml);
        xml += QLatin1Char('<');
        xml += TAG;
        // An indented empty element has never carried its attribute.
        if (!Opcoes.IdentarXML)
            xml += atributo;
        if (Opcoes.TagVaziaNoFormatoResumido) {
            xml += QLatin1String("/>");
        } else {
            xml += QLatin1String("></");
            xml += TAG;
            xml += QLatin1Char('>');
        }
        if (Opcoes.IdentarXML)
            xml += QLatin1String("\r\n");
        return;
    }
    if (vazio)
        return;

    if (Opcoes.IdentarXML)
        appendIndentation(xml);
    xml += QLatin1Char('<');
    xml += TAG;
    xml += atributo;
    xml += QLatin1Char('>');
    // The length checks ran on the text before this step, so characters the filter adds or removes
    // do not count against min and max.
    if (ParseTextoXML)
        xml += FiltrarTextoXML(Opcoes.RetirarEspacos, conteudo, Opcoes.RetirarAcentos, true,
                               QStringLiteral(";"));
    else
        xml += conteudo;
    xml += QLatin1String("</");
    xml += TAG;
    xml += QLatin1Char('>');
    if (Opcoes.IdentarXML)
        xml += QLatin1String("\r\n");
}

// Up to 11 digits are taken as a CPF, and more, or none, as a CNPJ. With filling on, 123 becomes
// the CPF 00000000123. The digits typed are counted before filling, because that count, not the
// filled length, picks the branch.
void TGerador::wCampoCNPJCPF(const QString &ID1, const QString &ID2, const QString &CNPJCPF,
                             bool obrigatorio, bool PreencheZeros)
{
    QString digitos = Format::onlyDigits(CNPJCPF.trimmed());
    const qsizetype informado = digitos.size();
    const int ocorrencias = obrigatorio ? 1 : 0;
    if (informado >= 1 && informado <= 11) {
        if (PreencheZeros && informado != 11)
            digitos = digitos.rightJustified(11, QLatin1Char('0'));
        wCampo(tcStr, ID2, QStringLiteral("CPF"), 0, 11, ocorrencias, digitos);
        if (!ValidarCPF(digitos))
            wAlerta(ID2, QStringLiteral("CPF"), QStringLiteral("CPF"), kInvalido);
    } else {
        // With filling on, an empty mandatory number becomes fourteen zeros, an optional one stays
        // empty, and anything longer than 14 is cut.
        if (PreencheZeros && informado != 14 && (obrigatorio || informado > 0))
            digitos = informado < 14 ? digitos.rightJustified(14, QLatin1Char('0'))
                                     : digitos.left(14);
        wCampo(tcStr, ID1, QStringLiteral("CNPJ"), 0, 14, ocorrencias, digitos);
        // An empty input skips this check, so the zeros filled in above raise no alert.
        if (informado > 0 && !ValidarCNPJ(digitos))
            wAlerta(ID1, QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), kInvalido);
    }
    const qsizetype final = digitos.size();
    // With filling on, the length is already 0, 11 or 14. This catches unfilled input, such as 10
    // digits with PreencheZeros off.
    if (final != 0 && final != 11 && final != 14)
        wAlerta(ID1 + QLatin1Char('-') + ID2, QStringLiteral("CNPJ-CPF"),
                QStringLiteral("CNPJ/CPF"), kInvalido);
}

void TGerador::wCampoCNPJ(const QString &ID, const QString &CNPJ, int cPais, bool obrigatorio)
{
    if (cPais != 1058) {
        // The element is mandatory and has no value; min 0 keeps wCampo from raising the alert for
        // a missing one.
        wCampo(tcStr, ID, QStringLiteral("CNPJ"), 0, 0, 1, QString());
        return;
    }
    const QString digitos = Format::onlyDigits(CNPJ.trimmed());
    // Digits are not filled up here, unlike in wCampoCNPJCPF: 13 digits stay 13 and break the
    // minimum.
    wCampo(tcEsp, ID, QStringLiteral("CNPJ"), 14, 14, obrigatorio ? 1 : 0, digitos,
           QStringLiteral("CNPJ(MF)"));
    if (!ValidarCNPJ(digitos))
        wAlerta(ID, QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"), kInvalido);
}

void TGerador::wCampoCPF(const QString &ID, const QString &CPF, int cPais, bool obrigatorio)
{
    // Same rule as in wCampoCNPJ: obrigatorio has no effect for other countries, whose empty
    // element is always written.
    if (cPais != 1058) {
        wCampo(tcStr, ID, QStringLiteral("CPF"), 0, 0, 1, QString());
        return;
    }
    const QString digitos = Format::onlyDigits(CPF.trimmed());
    wCampo(tcEsp, ID, QStringLiteral("CPF"), 11, 11, obrigatorio ? 1 : 0, digitos,
           QStringLiteral("CPF"));
    if (!ValidarCPF(digitos))
        wAlerta(ID, QStringLiteral("CPF"), QStringLiteral("CPF"), kInvalido);
}

void TGerador::wAlerta(const QString &ID, const QString &TAG, const QString &Descricao,
                       const QString &Alerta)
{
    if (Alerta.trimmed().isEmpty())
        return;
    // With the default format, a field cUF with ID B02 in group ide gives "TAG:<ide>
    // ID:B02/cUF(...) - Nenhum valor informado.", the description standing in the parentheses.
    QString linha = Opcoes.FormatoAlerta;
    linha.replace(QLatin1String("%TAGNIVEL%"), TagNivel);
    linha.replace(QLatin1String("%TAG%"), TAG);
    linha.replace(QLatin1String("%ID%"), ID);
    linha.replace(QLatin1String("%MSG%"), Alerta);
    linha.replace(QLatin1String("%DESCRICAO%"), Descricao.trimmed());
    ListaDeAlertas << linha;
}

void TGerador::wTexto(const QString &Texto)
{
    ArquivoFormatoXML += Texto;
}

// The prefix goes behind the slash of a closing tag: with the prefix "ns2:", "/Rps" becomes
// "/ns2:Rps", which then matches its opening in TagNivel.
void TGerador::wGrupoNFSe(const QString &TAG, const QString &ID, bool Identar)
{
    if (TAG.startsWith(QLatin1Char('/')))
        wGrupo(QLatin1Char('/') + Prefixo + TAG.mid(1), ID, Identar);
    else
        wGrupo(Prefixo + TAG, ID, Identar);
}

void TGerador::wCampoNFSe(TpcnTipoCampo Tipo, const QString &ID, const QString &TAG, int min,
                          int max, int ocorrencias, const QVariant &valor,
                          const QString &Descricao, bool ParseTextoXML, const QString &Atributo)
{
    // The tag is trimmed before the prefix is added, because the trim in wCampo could no longer
    // reach blanks between the two.
    wCampo(Tipo, ID, Prefixo + TAG.trimmed(), min, max, ocorrencias, valor, Descricao,
           ParseTextoXML, Atributo);
}

void TGerador::gtNivel(const QString &ID)
{
    // Set even for a call without an ID, as closing tags may be. Fields that follow such a call
    // then look for the marker "<>" and no longer reach the group before it.
    IDNivel = ID.toUpper();
    if (!txtMode() || ID.isEmpty())
        return;
    const QString marcador = QLatin1Char('<') + IDNivel + QLatin1Char('>');
    // Counted before the records are appended, so it is the index of the first new line. Opening
    // the same ID again moves it past the earlier records.
    m_inicioRegistros[IDNivel] = FiscalText::splitLines(ArquivoFormatoTXT).size();
    for (const QString &linha : std::as_const(LayoutArquivoTXT)) {
        if (linha.toUpper().contains(marcador))
            ArquivoFormatoTXT += linha + QLatin1Char('\r');
    }
}

// Replaces the marker of one field in the records of the current group. In "<B>B|CUF¨|CNF¨|" the
// value 35 for cUF gives "<B>B|35|CNF¨|". The marker is used up, so a second value for the same
// field finds nothing to replace and the first one stays.
void TGerador::gtCampo(const QString &Tag, const QString &ConteudoProcessado)
{
    if (!txtMode())
        return;
    const QString marcador = QLatin1Char('<') + IDNivel + QLatin1Char('>');
    // The bar in front and the mark behind make the match exact: NAT cannot hit a field named
    // NATOP.
    const QString campo = QLatin1Char('|') + Tag.trimmed().toUpper() + kMarcaCampo;
    // A value must not end its field or its record: the separator and line breaks go in as
    // character references, which the TXT reader decodes.
    QString conteudo = ConteudoProcessado;
    conteudo.replace(QLatin1Char('|'), QLatin1String("&#x7C;"))
        .replace(QLatin1Char('\r'), QLatin1String("&#x0D;"))
        .replace(QLatin1Char('\n'), QLatin1String("&#x0A;"));
    QStringList linhas = FiscalText::splitLines(ArquivoFormatoTXT);
    for (qsizetype i = m_inicioRegistros.value(IDNivel, 0); i < linhas.size(); ++i) {
        QString &linha = linhas[i];
        if (!linha.contains(marcador) || !linha.toUpper().contains(campo))
            continue;
        const qsizetype p = linha.indexOf(campo);
        if (p >= 0)
            linha.replace(p, campo.size(), QLatin1Char('|') + conteudo);
    }
    ArquivoFormatoTXT = FiscalText::joinLines(linhas);
}

// Final pass over the TXT, to be run once the fields are written: it removes the markers gtCampo
// needs and forgets where the groups' records begin.
void TGerador::gtAjustarRegistros(const QString &ID)
{
    if (!txtMode())
        return;
    const QSet<QString> modelo(LayoutArquivoTXT.cbegin(), LayoutArquivoTXT.cend());

    // Every field marker of the template ("|NAME¨").
    QStringList marcadores;
    for (const QString &linha : std::as_const(LayoutArquivoTXT)) {
        qsizetype fim = linha.indexOf(kMarcaCampo);
        while (fim >= 0) {
            const qsizetype inicio = linha.lastIndexOf(QLatin1Char('|'), fim);
            if (inicio >= 0) {
                const QString m = linha.mid(inicio, fim - inicio + 1);
                if (!marcadores.contains(m))
                    marcadores << m;
            }
            fim = linha.indexOf(kMarcaCampo, fim + 1);
        }
    }

    QStringList saida;
    for (QString linha : FiscalText::splitLines(ArquivoFormatoTXT)) {
        // A record none of whose fields was filled is an alternative that was not taken.
        if (linha.contains(kMarcaCampo) && modelo.contains(linha))
            continue;
        const qsizetype id = linha.indexOf(QLatin1String("^ID^"), 1);
        if (id >= 0)
            linha.replace(id, 4, ID);
        // Fields never filled become empty columns, so later columns keep their position:
        // "B|35|CNF¨|" turns into "B|35||".
        for (const QString &m : std::as_const(marcadores))
            linha.replace(m, QLatin1String("|"));
        const qsizetype fimMarcador = linha.indexOf(QLatin1Char('>'));
        if (fimMarcador >= 0) {
            // Drops the group marker, which only served to find the record.
            linha = linha.mid(fimMarcador + 1).trimmed();
            const QString registro = linha.section(QLatin1Char('|'), 0, 0);
            // Record names longer than two characters that end in a letter get that letter in
            // lower case: C02A becomes C02a, while B and C02 stay.
            if (registro.size() > 2 && registro != QLatin1String("NOTA FISCAL")
                && registro.back().isLetter()) {
                const qsizetype p = linha.indexOf(registro);
                linha[p + registro.size() - 1] = registro.back().toLower();
            }
        }
        saida << linha;
    }
    m_inicioRegistros.clear();
    ArquivoFormatoTXT = FiscalText::joinLines(saida);
}

bool TGerador::SalvarArquivo(const QString &CaminhoArquivo, TpcnFormatoGravacao FormatoGravacao)
{
    // Brings mixed line breaks to CR LF, including the lone CR that gtNivel appends. An empty text
    // has no lines and gives an empty file.
    const QString texto = FiscalText::joinLines(FiscalText::splitLines(
        FormatoGravacao == fgXML ? ArquivoFormatoXML : ArquivoFormatoTXT));
    QFile file(CaminhoArquivo);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                        .arg(CaminhoArquivo, file.errorString()));
    // The XML declares UTF-8; the TXT layout is read by Windows tools in their code page.
    const QByteArray bytes = FormatoGravacao == fgXML ? texto.toUtf8() : Cp1252::encode(texto);
    // A short write is an error too, so true is returned only when the file took the full count of
    // bytes.
    if (file.write(bytes) != bytes.size())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                        .arg(CaminhoArquivo, file.errorString()));
    return true;
}
