// Amounts a caller got wrong (a division by zero, a runaway sum) never reach a column: the
// statement is refused before it is sent, naming the column, and nothing is written. Left to
// the driver, NaN, an infinity and 1e20 were all stored as -92.233.720.368.547.758,08.
#include "FinanceFixture.h"

#include "platform/Exceptions.h"
#include "platform/data/SqlConnection.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class BoundAmounts : public FinanceTest
{
protected:
    // The statement's refusal, or "" when it ran.
    QString refusal(const QString &sql, const QVariantList &params)
    {
        try {
            db().execute(sql, params);
        } catch (const DatabaseError &e) {
            return e.message();
        }
        return QString();
    }
    // What receivable 1 has paid, as the column keeps it.
    QString pago()
    {
        return scalar("select cast(TOTAL_PAGO as varchar(24)) from LANCAMENTO_A_RECEBER "
                      "where ID = 1")
            .toString();
    }
};

const QString kMovimento = QStringLiteral(
    "insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DATA_HORA, DESCRICAO, "
    "TIPO, VALOR_CREDITO, VALOR_DEBITO) values (:pa0, 1, 0, 1, current_timestamp, 'TESTE', 'C', "
    ":pa1, 0)");

} // namespace

TEST_F(BoundAmounts, NotANumberOrBeyondTheColumnIsRefusedNamingItAndNothingIsWritten)
{
    aReceivable({.id = 1, .valor = 100});
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // A money column is DECIMAL(15,2): at most 9.999.999.999.999,99 either way.
    const struct
    {
        double valor;
        QString motivo;
    } casos[] = {
        {nan, "não é um número (NaN)"},
        {inf, "não é um número (infinito)"},
        {-inf, "não é um número (-infinito)"},
        {1e20, "(1E20) passa do limite da coluna (DECIMAL(15,2), até 9.999.999.999.999,99)"},
        {10000000000000.0,
         "(10000000000000) passa do limite da coluna (DECIMAL(15,2), até 9.999.999.999.999,99)"},
        {-10000000000000.0, "(-10000000000000) passa do limite"},
        // Rounded to the cent it is 10.000.000.000.000,00.
        {9999999999999.996, "passa do limite"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.motivo.toStdString());
        const QString movimento = refusal(kMovimento, {900, c.valor});
        EXPECT_TRUE(movimento.contains("CAIXA_MOVIMENTO.VALOR_CREDITO")) << movimento.toStdString();
        EXPECT_TRUE(movimento.contains(c.motivo)) << movimento.toStdString();
        EXPECT_TRUE(movimento.contains("o comando não foi enviado ao banco de dados"));
        const QString pago = refusal(
            "update LANCAMENTO_A_RECEBER set TOTAL_PAGO = :pa0 where ID = :pa1", {c.valor, 1});
        EXPECT_TRUE(pago.contains("LANCAMENTO_A_RECEBER.TOTAL_PAGO")) << pago.toStdString();
    }
    // Compared with a column, a value only has to be a number: beyond the column it finds no
    // row.
    for (const double valor : {nan, inf, -inf}) {
        const QString consulta =
            refusal("select count(*) from LANCAMENTO_A_RECEBER R where R.VALOR = :pa0", {valor});
        EXPECT_TRUE(consulta.startsWith("O valor de VALOR ")) << consulta.toStdString();
    }
    EXPECT_EQ(refusal("select count(*) from LANCAMENTO_A_RECEBER R where R.VALOR = :pa0", {1e20}),
              "");
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "ID = 900"), 0);
    EXPECT_EQ(pago(), "0.00");

    // The column's own limits go in whole, either sign.
    for (const double limite : {9999999999999.99, -9999999999999.99}) {
        EXPECT_EQ(refusal("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = :pa0 where ID = :pa1",
                          {limite, 1}),
                  "");
        EXPECT_EQ(pago(), QString(limite < 0 ? "-" : "") + "9999999999999.99");
    }
}

TEST_F(BoundAmounts, AWholeNumberColumnAndAFloatingOneHaveTheirOwnLimits)
{
    aReceivable({.id = 1, .valor = 100});
    // An INTEGER holds up to 2.147.483.647.
    EXPECT_EQ(refusal("update LANCAMENTO_A_RECEBER set QTD_PAGTOS = :pa0 where ID = :pa1",
                      {3e9, 1}),
              "O valor de LANCAMENTO_A_RECEBER.QTD_PAGTOS (3000000000) passa do limite da coluna "
              "(INTEGER, até 2.147.483.647): o comando não foi enviado ao banco de dados.");
    EXPECT_EQ(refusal("update LANCAMENTO_A_RECEBER set QTD_PAGTOS = :pa0 where ID = :pa1",
                      {2147483647.0, 1}),
              "");
    // A parameter that is no column's is named by its placeholder.
    EXPECT_EQ(refusal("select count(*) from LANCAMENTO_A_RECEBER where VALOR + :pa0 > 0",
                      {std::numeric_limits<double>::quiet_NaN()}),
              "O valor do parâmetro :pa0 não é um número (NaN): o comando não foi enviado ao "
              "banco de dados.");
}

// A text bound to a number or a date must read whole as that number or date: the driver would
// store "1e20" as the integer's limit, "NaN" as NaN, "abc" as 0 and "31.02.2024" as 17/11/1858.
TEST_F(BoundAmounts, TextsBoundToNumbersAndDatesAreHeldToWhatTheyStandFor)
{
    aReceivable({.id = 1, .valor = 100});
    const QString totalPago = "update LANCAMENTO_A_RECEBER set TOTAL_PAGO = :pa0 where ID = :pa1";
    const QString pagamentos = "update LANCAMENTO_A_RECEBER set QTD_PAGTOS = :pa0 where ID = :pa1";
    const QString vencimento =
        "update LANCAMENTO_A_RECEBER set DT_VENCIMENTO = :pa0 where ID = :pa1";
    const struct
    {
        QString sql, texto, motivo;
    } casos[] = {
        {totalPago, "1e20", "(1E20) passa do limite da coluna (DECIMAL(15,2)"},
        {totalPago, "NaN", "não é um número"},
        {totalPago, "inf", "não é um número"},
        {totalPago, "abc", "(\"abc\") não é um número:"},
        {totalPago, "12,50", "(\"12,50\") não é um número:"},
        {totalPago, "", "(\"\") não é um número:"},
        {pagamentos, "1.5", "(\"1.5\") não é um número inteiro:"},
        {pagamentos, "9999999999", "passa do limite da coluna (INTEGER"},
        {vencimento, "31.02.2024", "(\"31.02.2024\") não é uma data (aaaa-mm-dd):"},
        {vencimento, "2024-02-31", "(\"2024-02-31\") não é uma data (aaaa-mm-dd):"},
        {vencimento, "amanhã", "não é uma data"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const QString recusa = refusal(c.sql, {c.texto, 1});
        EXPECT_TRUE(recusa.startsWith("O valor de LANCAMENTO_A_RECEBER.")) << recusa.toStdString();
        EXPECT_TRUE(recusa.contains(c.motivo)) << recusa.toStdString();
        EXPECT_TRUE(recusa.endsWith("o comando não foi enviado ao banco de dados."));
    }
    // Compared with a column, a text that is no date is refused as well.
    EXPECT_TRUE(refusal("select count(*) from LANCAMENTO_A_RECEBER where DT_VENCIMENTO = :pa0",
                        {QString("31.02.2024")})
                    .contains("não é uma data"));
    EXPECT_EQ(pago(), "0.00");
    EXPECT_EQ(scalar("select QTD_PAGTOS from LANCAMENTO_A_RECEBER where ID = 1").toInt(), 0);

    // What does read as a number or a date goes in.
    EXPECT_EQ(refusal(totalPago, {QString(" 12.50 "), 1}), "");
    EXPECT_EQ(pago(), "12.50");
    EXPECT_EQ(refusal(pagamentos, {QString("3"), 1}), "");
    EXPECT_EQ(refusal(vencimento, {QString("2024-02-29"), 1}), "");
    EXPECT_EQ(scalar("select DT_VENCIMENTO from LANCAMENTO_A_RECEBER where ID = 1").toDate(),
              QDate(2024, 2, 29));
}
