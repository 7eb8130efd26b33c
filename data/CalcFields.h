#pragma once

#include "platform/data/ClientDataSet.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstddef>

// What the calculation handlers of the client data modules share: reading and writing the row
// being calculated, code letters turned into words, and the rules for amounts.

// The row a calculation handler computes (or the current row, outside a calculation).
class CalcRow
{
public:
    explicit CalcRow(ClientDataSet &dataSet) : m_ds(dataSet) {}

    // A number (null reads 0), a text without surrounding blanks, a date or moment (null:
    // invalid); a field the dataset lacks is an error of the program.
    double num(const char *field) const;
    int integer(const char *field) const;
    QString text(const char *field) const;
    QDate date(const char *field) const;
    QDateTime dateTime(const char *field) const;
    void set(const char *field, const QVariant &value) const;

private:
    Field *field(const char *name) const;

    ClientDataSet &m_ds;
};

// One code letter and the word a grid shows for it.
struct CodeWord
{
    const char *code;
    const char16_t *word;
};

// A word of the program's text as a string that shares the text instead of copying it, as
// every row of a grid shows one.
QString word(const char16_t *text);

// The word of a code; empty when the table has none for it.
QString wordFor(const CodeWord *table, std::size_t size, const QString &code);
template <std::size_t N>
QString wordFor(const CodeWord (&table)[N], const QString &code)
{
    return wordFor(table, N, code);
}

// "Sim" for the flag "S", "Não" for anything else.
QString simNao(const QString &flag);

// An amount to the cent, as money is carried, so that a settled balance is exactly 0.
double money(double value);

// How far a value stands above its base, in percent (a price over its cost); 0 for a base of 0,
// the one way such a computation fails.
double margin(double value, double base);

// Cheques or titles anticipated or deposited in a day: the totals copied for display and the
// discount the bank kept on the anticipation (0 without one).
void anticipationControl(const CalcRow &r, const char *total, const char *quantity,
                         const char *xTotal, const char *xQuantity);

// "2/5": the instalment and how many there are.
QString instalmentOf(const CalcRow &r);

// The shared rule of the receivable instalment datasets. The members differ in which charges the
// total to pay adds and in which fields they carry.
struct ReceivableRule
{
    bool honorarios = true;    // the total adds the collection fees
    bool outros = true;        // the total adds the other charges
    bool original = true;      // the original value and the IGP-M readjustment are shown
    bool saldado = true;       // "Sim"/"Não" for a settled balance
    const char *saldo = "xSaldoAPagar";
    const char *perc = "xPercReajusteIGPM";
};

// An instalment's value, charges, what was paid and the balance, by the rule given.
void receivableInstalment(const CalcRow &r, const ReceivableRule &rule);
