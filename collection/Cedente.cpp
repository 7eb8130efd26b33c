/*
 * Checks and reshapes the payee's agency, account and document before storing them. Agency and
 * account are fitted to the widths of the bank that the boleto has selected; the document is
 * reduced to digits, its two check digits are recomputed and its punctuation is added. Each setter
 * assigns only after these steps return, so an exception leaves the old value.
 */
#include "collection/Cedente.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "platform/Exceptions.h"

namespace {

// Two modulo-11 check digits: weights run from the right, 2 up to maxWeight and over again.
int checkDigit(const QString &digits, int maxWeight)
{
    int sum = 0;
    int weight = 2;
    for (int i = digits.size() - 1; i >= 0; --i) {
        // Needs digits only; callers pass text already filtered by Cnab::digits().
        sum += (digits.at(i).unicode() - '0') * weight;
        weight = weight == maxWeight ? 2 : weight + 1;
    }
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

bool validCheckDigits(const QString &doc, int maxWeight)
{
    const QString base = doc.left(doc.size() - 2);
    const int d1 = checkDigit(base, maxWeight);
    // The second digit also covers the first, so d1 is appended before computing it.
    const int d2 = checkDigit(base + QString::number(d1), maxWeight);
    return doc.endsWith(QString::number(d1) + QString::number(d2));
}

QString checkedCpf(const QString &digits)
{
    const QString doc = digits.right(11);
    if (doc.size() != 11)
        throw Error(QStringLiteral("CPF deve ter 11 dígitos. (Apenas números)"));
    // Equal digits can satisfy the arithmetic: for eleven 1s the sums are 54 and 65, both with
    // remainder 10 and digit 1.
    if (doc.count(doc.at(0)) == 11)
        throw Error(QStringLiteral("CPF inválido !"));
    // CPF weights rise from 2 to 11 without repeating.
    if (!validCheckDigits(doc, 11))
        throw Error(QStringLiteral("CPF inválido."));
    return doc.left(3) + '.' + doc.mid(3, 3) + '.' + doc.mid(6, 3) + '-' + doc.right(2);
}

QString checkedCnpj(const QString &digits)
{
    const QString doc = digits.right(14);
    if (doc.size() != 14)
        throw Error(QStringLiteral("CNPJ deve ter 14 dígitos. (Apenas números)"));
    // Fourteen zeros would pass too, since a sum of 0 gives digits 0 and 0.
    if (doc.count('0') == 14 || !validCheckDigits(doc, 9))
        throw Error(QStringLiteral("CNPJ inválido."));
    return doc.left(2) + '.' + doc.mid(2, 3) + '.' + doc.mid(5, 3) + '/' + doc.mid(8, 4) + '-'
           + doc.right(2);
}

} // namespace

// The pointer is kept, not owned; setAgencia() and setConta() dereference it without a check.
TTucaCedente::TTucaCedente(TTucaBoleto *owner) : m_boleto(owner) {}

void TTucaCedente::setAgencia(const QString &value)
{
    if (value == m_agencia)
        return;
    const TTucaBanco *banco = m_boleto->Banco();
    m_agencia = Cnab::fitNumber(value, banco->TamanhoAgencia(), QStringLiteral("Agência"),
                                banco->Nome());
}

void TTucaCedente::setConta(const QString &value)
{
    if (value == m_conta)
        return;
    const TTucaBanco *banco = m_boleto->Banco();
    m_conta = Cnab::fitNumber(value, banco->TamanhoConta(), QStringLiteral("Conta"),
                              banco->Nome());
}

void TTucaCedente::setCNPJCPF(const QString &value)
{
    if (value == m_cnpjcpf)
        return;
    const QString digits = Cnab::digits(value);
    // Text without a single digit clears the document instead of raising.
    if (digits.isEmpty()) {
        m_cnpjcpf.clear();
        return;
    }
    m_cnpjcpf = TipoInscricao == TTucaPessoa::pFisica ? checkedCpf(digits) : checkedCnpj(digits);
}
