/*
 * Reads the sections of a document INI into the fields of a document and writes them back, both
 * driven by tables of rows. A row ties its key aliases to a Campo, whose closures hold a reference
 * to the field and convert its text in each direction. Reading goes from ler through lerLinha to
 * those closures, row by row, so a later row can rely on what an earlier one stored. Numbered
 * groups go through lerSequencia, which picks each section's name, asks a marker whether it counts
 * and hands it to the caller. The fields must outlive the tables that refer to them.
 */
#include "dfe/services/documents/NFeIniTabelas.h"

#include "dfe/model/FiscalRoutines.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/os/IniFile.h"

#include <QRegularExpression>

#include <optional>

namespace NFeIni {

namespace {

// Gives nullopt for empty, malformed or out-of-range text, and the caller decides what that means.
// "0x1F" gives 31; "0x" alone goes down the decimal branch and fails there.
std::optional<int> lerInteiro(const QString &texto)
{
    const QString t = texto.trimmed();
    bool ok = false;
    int v = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) && t.size() > 2)
        v = t.mid(2).toInt(&ok, 16);
    else
        v = t.toInt(&ok, 10);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// "." and "," both mark the decimals; a text with both, or with two marks, is no number.
std::optional<double> lerDecimal(const QString &texto)
{
    static const QRegularExpression numero(
        QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$)"));
    QString t = texto.trimmed();
    // With one mark for both, "1,5" gives 1.5, while "1.234,56" becomes "1.234.56" and fails the
    // pattern. "1.234" is a little over one, not a thousand.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!numero.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    // The conversion can still fail after the pattern matched: "1e999" overflows and gives
    // nullopt.
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// Empty text and "0" both mean no date; "0" is what textoDataHora writes for one, so an empty date
// survives a write and a read.
QDateTime lerData(const QString &texto, const QString &onde)
{
    QString t = texto.trimmed();
    if (t.isEmpty() || t == QLatin1String("0"))
        return QDateTime();
    // Makes "10-08-2019" read like "10/08/2019". It would also alter the minus of a UTC offset, so
    // an offset has to be cut off before the text comes here.
    t.replace(QLatin1Char('-'), QLatin1Char('/'));
    bool ok = false;
    const QDateTime v = Format::parseDateTime(t, &ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' não é uma data e hora válida (%2)")
                                  .arg(texto, onde));
    return isEmptyDateTime(v) ? QDateTime() : v;
}

// A value never spans lines, and the reader cannot carry a line break in one (its "\x"
// escapes are undone before the text is split into lines), so each line break inside a
// value is written as ";", as the XML of the document gets it.
QString semQuebras(const QString &valor)
{
    if (!valor.contains(QLatin1Char('\r')) && !valor.contains(QLatin1Char('\n')))
        return valor;
    QString v = valor;
    // The pair goes first: "a\r\nb" must give "a;b", and replacing the single characters first
    // would give "a;;b".
    v.replace(QLatin1String("\r\n"), QLatin1String(";"));
    v.replace(QLatin1Char('\r'), QLatin1Char(';'));
    v.replace(QLatin1Char('\n'), QLatin1Char(';'));
    return v;
}

// Builds the place quoted in conversion errors, such as "[Secao] chave".
QString onde(const QString &secao, const QString &chave)
{
    return QLatin1Char('[') + secao + QLatin1String("] ") + chave;
}

// "[Outra]chave" reads a key of another section.
std::pair<QString, QString> secaoEChave(const QString &secao, const QString &chave)
{
    if (chave.startsWith(QLatin1Char('['))) {
        // For "[Outra]chave" the bracket is at 6, so the section is the 5 characters from 1 and
        // the key starts at 7.
        const int fim = chave.indexOf(QLatin1Char(']'));
        return {chave.mid(1, fim - 1), chave.mid(fim + 1)};
    }
    return {secao, chave};
}

void lerLinha(const IniFile &ini, const QString &secao, const Linha &linha)
{
    // A row without keys exists for writing alone, and reading leaves its field as it is.
    if (linha.chaves.isEmpty())
        return;
    struct Lido
    {
        QString texto;
        QString onde;
    };
    std::vector<Lido> presentes;
    bool algumTexto = false;
    for (const QString &chave : linha.chaves) {
        const auto [s, c] = secaoEChave(secao, chave);
        if (const std::optional<QString> v = ini.readValue(s, c)) {
            presentes.push_back({*v, onde(s, c)});
            // A key that is present but empty counts as present, yet not as text; the difference
            // matters to kept rows alone.
            algumTexto = algumTexto || !v->isEmpty();
        }
    }
    // Leaves before the default is applied, so a kept field holds its earlier value even when its
    // keys are there but empty.
    if (linha.mantido && !algumTexto)
        return;
    // Computed here and not when the table is built, so it sees the fields that earlier rows have
    // just filled. Moving a row can change its default.
    const QString padrao = linha.padraoCalculado ? linha.padraoCalculado() : linha.padrao;
    const QString ondePadrao = onde(secao, linha.chaves.first());
    if (presentes.empty()) {
        linha.campo.definirPadrao(padrao, ondePadrao);
        return;
    }
    // The default goes in first, then each text over it: with default "0" and the texts "5" and
    // "abc", the field goes 0, 5 and stays 5.
    if (linha.campo.dobraAliases) {
        linha.campo.definirPadrao(padrao, ondePadrao);
        for (const Lido &lido : presentes)
            linha.campo.definir(lido.texto, lido.onde);
    } else {
        // An unreadable date under an earlier alias raises nothing, as its text is not converted.
        // An empty last key still wins over a filled earlier one.
        linha.campo.definir(presentes.back().texto, presentes.back().onde);
    }
}

} // namespace

Campo texto(QString &f)
{
    Campo c;
    c.definir = [&f](const QString &t, const QString &) { f = t; };
    c.definirPadrao = c.definir;
    c.escrever = [&f] { return f; };
    return c;
}

// The two setters differ in their fallback: an unreadable key keeps the current value, an
// unreadable default gives 0.
Campo inteiro(int &f)
{
    Campo c;
    c.dobraAliases = true;
    c.definir = [&f](const QString &t, const QString &) { f = lerInteiro(t).value_or(f); };
    c.definirPadrao = [&f](const QString &t, const QString &) { f = lerInteiro(t).value_or(0); };
    c.escrever = [&f] { return QString::number(f); };
    return c;
}

// The default passes through the same check, so a row of this form needs a readable default: an
// empty one raises when no key is present.
Campo inteiroEstrito(int &f)
{
    Campo c;
    c.definir = [&f](const QString &t, const QString &onde) {
        const std::optional<int> v = lerInteiro(t);
        if (!v)
            throw ConversionError(
                QStringLiteral("'%1' não é um valor inteiro válido (%2)").arg(t, onde));
        f = *v;
    };
    c.definirPadrao = c.definir;
    c.escrever = [&f] { return QString::number(f); };
    return c;
}

// Works through a getter and a setter so that a field not stored as a double, such as a Currency,
// shares the same reading and fallback rules.
Campo decimal(std::function<double()> get, std::function<void(double)> set)
{
    Campo c;
    c.dobraAliases = true;
    c.definir = [get, set](const QString &t, const QString &) {
        set(lerDecimal(t).value_or(get()));
    };
    c.definirPadrao = [set](const QString &t, const QString &) {
        set(lerDecimal(t).value_or(0));
    };
    c.escrever = [get] { return textoDecimal(get()); };
    return c;
}

Campo decimal(double &f)
{
    return decimal([&f] { return f; }, [&f](double v) { f = v; });
}

Campo decimal4(Currency &f)
{
    return decimal([&f] { return f.toDouble(); },
                   [&f](double v) { f = Currency::fromDouble(v); });
}

Campo dataHora(QDateTime &f)
{
    Campo c;
    c.definir = [&f](const QString &t, const QString &onde) { f = lerData(t, onde); };
    c.definirPadrao = c.definir;
    c.escrever = [&f] { return textoDataHora(f); };
    return c;
}

Campo dataHora(QDateTime &f, QString &fuso)
{
    Campo c;
    c.definir = [&f, &fuso](const QString &t, const QString &onde) {
        // Set on each read, even to empty, so an offset from an earlier text does not stay with
        // the new date.
        fuso = FusoDoTexto(t);
        f = lerData(fuso.isEmpty() ? t : t.trimmed().chopped(fuso.size()), onde);
    };
    c.definirPadrao = c.definir;
    c.escrever = [&f, &fuso] {
        // With an offset the time is written even at midnight, as in "10/08/2019 00:00:00-02:00",
        // where textoDataHora would leave it out. An empty date gives "0" and no offset.
        if (fuso.isEmpty() || isEmptyDateTime(f))
            return textoDataHora(f);
        return f.date().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ')
            + f.time().toString(QStringLiteral("hh:mm:ss")) + fuso;
    };
    return c;
}

// Replaces just the writing closure; a time found in the text is still kept in the field.
Campo data(QDateTime &f)
{
    Campo c = dataHora(f);
    c.escrever = [&f] {
        return isEmptyDateTime(f) ? QStringLiteral("0")
                                  : f.date().toString(QStringLiteral("dd/MM/yyyy"));
    };
    return c;
}

Linha mantida(Linha linha)
{
    linha.mantido = true;
    return linha;
}

Linha padraoDe(std::function<QString()> padrao, Linha linha)
{
    linha.padraoCalculado = std::move(padrao);
    return linha;
}

Linha escritaSe(std::function<bool()> condicao, Linha linha)
{
    linha.escreverSe = std::move(condicao);
    return linha;
}

// 7 gives "007", but 1000 gives "100", the same as 100, so numbers above kUltimoNumero would
// collide.
QString numero(int n)
{
    return QString::number(n).rightJustified(3, QLatin1Char('0')).left(3);
}

// The second name is returned without checking that it exists; a caller finds out when its marker
// fails there.
QString nomeLido(const IniFile &ini, const QString &primeiro, const QString &segundo)
{
    if (segundo.isEmpty() || ini.sectionHasKeys(primeiro))
        return primeiro;
    return segundo;
}

// A later key that is present but empty replaces an earlier text, so preenchido is then false.
QString valor(const IniFile &ini, const QString &secao, const QStringList &chaves,
              const QString &padrao)
{
    QString resultado = padrao;
    for (const QString &chave : chaves) {
        const auto [s, c] = secaoEChave(secao, chave);
        if (const std::optional<QString> v = ini.readValue(s, c))
            resultado = *v;
    }
    return resultado;
}

bool preenchido(const IniFile &ini, const QString &secao, const QStringList &chaves)
{
    return !valor(ini, secao, chaves).isEmpty();
}

void ler(const IniFile &ini, const QString &secao, const Secao &tabela)
{
    for (const Linha &linha : tabela.linhas)
        lerLinha(ini, secao, linha);
}

void lerSequencia(const IniFile &ini, const QString &nome, const QString &segundoNome,
                  const QString &prefixo, const std::function<bool(const QString &)> &marcador,
                  const std::function<void(const QString &secao, int n)> &lerEntrada)
{
    for (int n = 1; n <= kUltimoNumero; ++n) {
        const QString sufixo = prefixo + numero(n);
        const QString secao =
            nomeLido(ini, nome + sufixo, segundoNome.isEmpty() ? QString() : segundoNome + sufixo);
        // The first gap ends the group: with 001, 002 and 004 in the file, 004 is not read. The
        // name is chosen anew for each number, so one group may mix both names.
        if (!marcador(secao))
            return;
        lerEntrada(secao, n);
    }
}

// Holds the INI by reference and the keys by copy, so the returned function must not outlive the
// INI.
std::function<bool(const QString &)> marcador(const IniFile &ini, const QStringList &chaves)
{
    return [&ini, chaves](const QString &secao) { return preenchido(ini, secao, chaves); };
}

void escrever(IniFile &ini, const QString &secao, const Secao &tabela)
{
    const auto escreverLinha = [&](const Linha &linha) {
        if (linha.escrita.isEmpty() || (linha.escreverSe && !linha.escreverSe()))
            return;
        ini.writeString(secao, linha.escrita, semQuebras(linha.campo.escrever()));
    };
    if (tabela.ordem.isEmpty()) {
        for (const Linha &linha : tabela.linhas)
            escreverLinha(linha);
        return;
    }
    // When an order is given it is also the filter: a row whose key is not listed here is not
    // written.
    for (const QString &chave : tabela.ordem) {
        for (const Linha &linha : tabela.linhas) {
            if (linha.escrita == chave) {
                escreverLinha(linha);
                // The first row with the key settles it, even when its condition keeps it from
                // being written.
                break;
            }
        }
    }
}

QString textoDecimal(double v)
{
    return Format::generalText(v).replace(QLatin1Char('.'), Format::kDecimalSeparator);
}

QString textoDataHora(const QDateTime &v)
{
    if (isEmptyDateTime(v))
        return QStringLiteral("0");
    QString texto = v.date().toString(QStringLiteral("dd/MM/yyyy"));
    // Exactly midnight is written as the date alone, which reads back as the same moment.
    if (v.time() != QTime(0, 0))
        texto += QLatin1Char(' ') + v.time().toString(QStringLiteral("hh:mm:ss"));
    return texto;
}

} // namespace NFeIni
