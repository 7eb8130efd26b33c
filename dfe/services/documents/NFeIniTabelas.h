#pragma once

// The building blocks of the document INI: value forms, table rows and sections, and the
// primitives that read and write one section. Only the document INI's own sources use them.

#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class IniFile;
class TNFe;
struct PadroesNFeIni;

namespace NFeIni {

// How one field is read and written. definirPadrao puts the default text into the field;
// definir puts a key's text into it. A number that cannot be read falls back to the value
// the field holds at that moment (the default, or the key read before it); a date or a
// strict integer that cannot be read raises ConversionError naming where it stood.
struct Campo
{
    std::function<void(const QString &texto, const QString &onde)> definir;
    std::function<void(const QString &padrao, const QString &onde)> definirPadrao;
    std::function<QString()> escrever;
    // Numbers fold their aliases one by one, each falling back to the value before it;
    // every other form converts only the text of the last key present.
    bool dobraAliases = false;
};

// Value forms.
Campo texto(QString &f);
Campo inteiro(int &f);                  // decimal, or "0x" hexadecimal
Campo inteiroEstrito(int &f);           // any other text raises
Campo decimal(double &f);               // "." or "," as the mark, no thousands separator
Campo decimal(std::function<double()> get, std::function<void(double)> set);
Campo decimal4(Currency &f);            // held with four places
Campo dataHora(QDateTime &f);           // written with its time (left out at midnight)
// A date and time with the UTC offset the document carries for it ("10/08/2019 14:30:00-02:00"),
// kept through a read and a write; the offset is written only when the document has one.
Campo dataHora(QDateTime &f, QString &fuso);
Campo data(QDateTime &f);               // read as dataHora, written as the date alone

// A code through the model's code tables: an unlisted code gives the table's first member.
template <typename E>
Campo codigo(E &f, E (*de)(bool &, const QString &), QString (*para)(E))
{
    Campo c;
    c.definir = [&f, de](const QString &t, const QString &) {
        bool ok = false;
        f = de(ok, t);
    };
    c.definirPadrao = c.definir;
    c.escrever = [&f, para] { return para(f); };
    return c;
}

// One row of a section table.
struct Linha
{
    Linha(QStringList chaves, Campo campo, QString padrao, QString escrita)
        : chaves(std::move(chaves)), campo(std::move(campo)), padrao(std::move(padrao)),
          escrita(std::move(escrita))
    {
    }

    // Keys read, in alias order (the last present wins); empty when the field is not read.
    // "[Secao]chave" names a key of another section.
    QStringList chaves;
    Campo campo;
    QString padrao;   // default text, converted by the field's form
    QString escrita;  // key written; empty when the field is not written
    // "Kept": the field changes only when one of its keys holds a text.
    bool mantido = false;
    // A default computed when the row is read (from fields read just before it).
    std::function<QString()> padraoCalculado;
    // The key is written only when this holds.
    std::function<bool()> escreverSe;
};

Linha mantida(Linha linha);
Linha padraoDe(std::function<QString()> padrao, Linha linha);
Linha escritaSe(std::function<bool()> condicao, Linha linha);

// A four-place decimal row: "0" by default, written under its first key.
inline Linha d4(QStringList chaves, Currency &f)
{
    return {chaves, decimal4(f), "0", chaves.first()};
}

// A section table with the order its keys are written in, when that is not table order.
struct Secao
{
    std::vector<Linha> linhas;
    QStringList ordem;
};

// The number of a numbered section: three digits, zero-padded; longer numbers keep their
// first three digits.
QString numero(int n);
// The last numbered section a reader visits.
constexpr int kUltimoNumero = 999;

// The name the reader reads a group with two names under: the first when a section of that
// name holding keys exists, else the second.
QString nomeLido(const IniFile &ini, const QString &primeiro, const QString &segundo);
// The text of the keys by the alias rule (the last present wins); padrao when none is.
QString valor(const IniFile &ini, const QString &secao, const QStringList &chaves,
              const QString &padrao = QString());
// True when the keys by the alias rule give a text that is not empty.
bool preenchido(const IniFile &ini, const QString &secao, const QStringList &chaves);

void ler(const IniFile &ini, const QString &secao, const Secao &tabela);
// A numbered group: sections nome + prefixo + 001, 002, ... (or the second name), read until
// the first whose marker fails; lerEntrada appends and reads one entry.
void lerSequencia(const IniFile &ini, const QString &nome, const QString &segundoNome,
                  const QString &prefixo, const std::function<bool(const QString &)> &marcador,
                  const std::function<void(const QString &secao, int n)> &lerEntrada);
// The marker of most groups: the keys by the alias rule give a text.
std::function<bool(const QString &)> marcador(const IniFile &ini, const QStringList &chaves);
void escrever(IniFile &ini, const QString &secao, const Secao &tabela);

// Date and number texts as the writer produces them and the reader reads them.
QString textoDecimal(double v);
QString textoDataHora(const QDateTime &v);

// The groups, in the order of the document: the header groups, the items, and the groups
// after the items. Each reads its part of the text into the document, or writes it.
void lerCabecalho(const IniFile &ini, TNFe &nfe, const PadroesNFeIni &padroes);
void escreverCabecalho(IniFile &ini, TNFe &nfe);
void lerItens(const IniFile &ini, TNFe &nfe);
void escreverItens(IniFile &ini, TNFe &nfe);
void lerRodape(const IniFile &ini, TNFe &nfe);
void escreverRodape(IniFile &ini, TNFe &nfe);

} // namespace NFeIni
