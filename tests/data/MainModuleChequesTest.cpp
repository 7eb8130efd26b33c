/*
 * Exercises the cheque data module against a test database: the check for a cheque that is already
 * registered, the totals kept for a returned cheque, and the sums over a customer's cheques. The
 * fixture writes its rows with plain SQL, then the tests call the module and read back its output
 * arguments, its datasets or the tables. A returned cheque is built in steps that share the
 * cheque's ID: the cheque, its returned row, its payments, and then a selection followed by the
 * recalculation. What the module tells the user is collected in messages, which is how a search
 * that finds nothing is told apart from a query that fails.
 */
#include "MainModuleQueriesFixture.h"

#include "finance/banking/cheques/ChequesData.h"

#include <gtest/gtest.h>

namespace {

class Cheques : public MainModuleQueriesTest
{
protected:
    // A customer's cheque of 1.000,50 from account 12345-6, agency 0001, bank 0, issued on the
    // 1st and due after the given days.
    void aCheque(int id, int company, int numero, const QString &cpf, int dias = 30,
                 double valor = 1000.50)
    {
        // The insert below names customer 1 whatever the company, so that customer is put in place
        // first.
        ensureCustomer(1, company);
        // Bank, customer, user and seller are fixed in the text, and the rest is bound in list
        // order, the first value to :pa0. The due date is derived from the issue date: 30 days
        // after 2024-05-01 is 2024-05-31.
        db().execute("insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, "
                     "ID_USUARIO, AGENCIA, NUM_CONTA, CORRENTISTA, CPF, NUM_CHEQUE, EMISSAO, "
                     "VENCIMENTO, VALOR, PF_PJ, ID_VENDEDOR) values (:pa0, :pa1, 0, 1, 0, "
                     "'0001', '12345-6', 'JOSE DA SILVA', :pa2, :pa3, :pa4, :pa5, :pa6, 'F', 1)",
                     {id, company, cpf, numero, QDate(2024, 5, 1),
                      QDate(2024, 5, 1).addDays(dias), valor});
    }
    void returned(int cheque, double valor)
    {
        // The payment totals are not set here, so what a test later reads in them does not come
        // from this insert.
        db().execute("insert into CHEQUE_EXTERNO_DEVOLVIDO (ID_CHEQUE_EXTERNO, ID_EMPRESA, "
                     "ID_USUARIO, VALOR) values (:pa0, 1, 0, :pa1)",
                     {cheque, valor});
    }
    void aPayment(int cheque, int parcela, const QDate &dia, double valor, double juros,
                  double multa, double desconto)
    {
        // The row's own ID comes from the generator, while the caller picks PARCELA_PG, so
        // payments can be inserted out of their order.
        db().execute("insert into CHEQUE_EXTERNO_DEV_PAGTO (ID, ID_CHEQUE_EXTERNO, ID_EMPRESA, "
                     "ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_CAIXA, PARCELA_PG, "
                     "DT_PAGAMENTO, VALOR, VALOR_JUROS, VALOR_MULTA, VALOR_DESCONTO) values "
                     "(gen_id(GEN_CHEQUE_EXTERNO_DEV_PAGTO_ID, 1), :pa0, 1, 1, 0, 0, 0, :pa1, "
                     ":pa2, :pa3, :pa4, :pa5, :pa6)",
                     {cheque, parcela, dia, valor, juros, multa, desconto});
    }
};

} // namespace

TEST_F(Cheques, TheSameChequeIsRefusedWhateverItsCompanyButNotWhenItIsTheOneEdited)
{
    aCompany(2);
    aCheque(7, 2, 850, "111.222.333-96");
    // The message describes the stored cheque and not the typed one. Its value 1000.50 appears
    // with a dot for thousands and a comma for decimals.
    const QString refused = QString::fromUtf8(
        "Cheque já cadastrado :\nID : 7\nVencimento : 31/05/2024\nValor : 1.000,50\n"
        "Nome : JOSE DA SILVA");

    // The two zeros are the bank and the ID of the cheque being edited. With 0 as that ID no
    // stored cheque is left out of the search.
    EXPECT_TRUE(chequesData().VerificaChequeExternoCadastrado("CPF", "111.222.333-96", "12345-6",
                                                              "0001", "850", 0, 0, ""));
    ASSERT_EQ(messages->texts(), QStringList({refused}));

    // Each row repeats the arguments that found cheque 7 with one of them changed, so a row that
    // fails points at the condition that stopped working. The CNPJ row keeps the same number but
    // looks for it in the other document column.
    const struct
    {
        const char *campo, *documento, *conta, *agencia, *numero;
        int banco, id;
        const char *complemento;
    } notDuplicates[] = {
        {"CPF", "111.222.333-96", "12345-6", "0001", "850", 0, 7, ""}, // the cheque itself
        {"CPF", "111.222.333-96", "12345-6", "0001", "851", 0, 0, ""},
        {"CPF", "111.222.333-96", "12345-7", "0001", "850", 0, 0, ""},
        {"CPF", "111.222.333-96", "12345-6", "0002", "850", 0, 0, ""},
        {"CPF", "111.222.333-96", "12345-6", "0001", "850", 1, 0, ""},
        {"CPF", "999.999.999-99", "12345-6", "0001", "850", 0, 0, ""},
        {"CNPJ", "111.222.333-96", "12345-6", "0001", "850", 0, 0, ""},
        {"CPF", "111.222.333-96", "12345-6", "0001", "850", 0, 0, " and ID_EMPRESA = 1"},
        // Typed values are values, never text of the statement.
        {"CPF", "111.222.333-96", "1' or '1'='1", "0001", "850", 0, 0, ""},
    };
    for (const auto &c : notDuplicates) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4 %5 %6").arg(c.campo, c.documento, c.conta,
                                                             c.agencia, c.numero, c.complemento)
                         .toStdString());
        // The refusal above has left a message behind, and none of these cases may show one.
        messages->clear();
        EXPECT_FALSE(chequesData().VerificaChequeExternoCadastrado(c.campo, c.documento, c.conta,
                                                                   c.agencia, c.numero, c.banco, c.id,
                                                                   c.complemento));
        EXPECT_TRUE(messages->shown().empty()) << messages->texts().join("\n").toStdString();
    }

    // A cheque number or column that is not one ends in the query error.
    for (const auto &[campo, numero] :
         {std::pair{"CPF", "85O"}, std::pair{"CPF or 1=1 --", "850"}}) {
        // The last character of 85O is a letter, and the second pair carries SQL text in the
        // column name. Both calls return false just as an unsuccessful search does, so the message
        // is what shows that the query failed.
        messages->clear();
        EXPECT_FALSE(chequesData().VerificaChequeExternoCadastrado(campo, "111.222.333-96", "12345-6",
                                                                   "0001", numero, 0, 0, ""));
        ASSERT_EQ(messages->shown().size(), 1u);
        EXPECT_TRUE(messages->texts()[0].startsWith(
            "Erro SQL \"Verifica Cheque Externo Cadastrado\":\n"));
    }
}

TEST_F(Cheques, AReturnedChequeStoresWhatWasPaidTheNumberOfPaymentsAndTheLatestDay)
{
    aCheque(5, 1, 100, "111.222.333-96");
    returned(5, 1000.50);
    // Rows come in the database's order, not by day.
    aPayment(5, 1, QDate(2024, 6, 10), 300, 5, 2, 0);
    // Payment 3 has the latest day but goes in before payment 2. Taking the day of the last
    // inserted row would give 20 June instead of 30 June.
    aPayment(5, 3, QDate(2024, 6, 30), 200.25, 0, 0, 1.5);
    aPayment(5, 2, QDate(2024, 6, 20), 100, 2.5, 0, 0);
    ASSERT_TRUE(chequesData().SelecionarChequeExternoDevolvidoID(5));
    chequesData().RecalcularTotaisCheque_Externo_Devolvido(5);

    // A separate query reads the totals, so the checks see what reached the table and not what a
    // dataset holds in memory.
    QSqlQuery q = db().query("select TOTAL_PAGO, TOTAL_JUROS, TOTAL_MULTA, TOTAL_DESCONTO, "
                             "QTD_PAGTOS, DT_ULT_PAGTO from CHEQUE_EXTERNO_DEVOLVIDO "
                             "where ID_CHEQUE_EXTERNO = 5");
    ASSERT_TRUE(q.next());
    // Paid is 300 + 200.25 + 100 = 600.25. Interest (5 + 2.5 = 7.5), fine and discount stay in
    // totals of their own and do not change it.
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 600.25);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 2);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 1.5);
    EXPECT_EQ(q.value(4).toInt(), 3);
    EXPECT_EQ(q.value(5).toDate(), QDate(2024, 6, 30));
    // Adding up the payments must leave their dataset on its first row.
    EXPECT_EQ(chequesData().cdsCheque_Externo_Dev_Pagto->recNo(), 1);
    EXPECT_EQ(chequesData().SelecionarCheque_Externo_Dev_PG_MAX(5), 3);

    // Without payments: nothing paid, no payment and no day.
    aCheque(6, 1, 101, "111.222.333-96");
    returned(6, 50);
    ASSERT_TRUE(chequesData().SelecionarChequeExternoDevolvidoID(6));
    chequesData().RecalcularTotaisCheque_Externo_Devolvido(6);
    q = db().query("select TOTAL_PAGO, TOTAL_JUROS, TOTAL_MULTA, TOTAL_DESCONTO, QTD_PAGTOS, "
                   "DT_ULT_PAGTO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = 6");
    ASSERT_TRUE(q.next());
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(q.value(i).toDouble(), 0) << i;
    // Without payments there is no latest day, and the column has to say so with null.
    EXPECT_TRUE(q.value(5).isNull());
    // No payment gives 0 and not an error, so a caller that adds 1 numbers the first payment 1.
    EXPECT_EQ(chequesData().SelecionarCheque_Externo_Dev_PG_MAX(6), 0);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join("\n").toStdString();
}

TEST_F(Cheques, SumsOfACustomersChequesAndOfTheReturnedOnes)
{
    // Starting at -1 shows whether the call really sets each result, because 0 is the right answer
    // for an empty sum.
    double soma = -1, prazo = -1, pago = -1, multa = -1, juros = -1, desconto = -1;
    int quantidade = -1;
    EXPECT_TRUE(chequesData().PegaSomaChequeExterno(" and ID_CLIENTE = 99", soma, prazo, quantidade));
    EXPECT_EQ(std::make_tuple(soma, prazo, quantidade), std::make_tuple(0.0, 0.0, 0));

    aCompany(2);
    aCheque(1, 1, 10, "111.222.333-96", 30, 100);
    aCheque(2, 1, 11, "111.222.333-96", 60, 200);
    aCheque(3, 2, 12, "111.222.333-96", 90, 400); // another company's
    EXPECT_TRUE(chequesData().PegaSomaChequeExterno(" and ID_CLIENTE = 1", soma, prazo, quantidade));
    // The term is the plain average of the days, (30 + 60) / 2 = 45; weighted by value it would be
    // 50. Counting the other company's cheque would give 700, 60 and 3.
    EXPECT_EQ(std::make_tuple(soma, prazo, quantidade), std::make_tuple(300.0, 45.0, 2));

    returned(2, 200);
    aPayment(2, 1, QDate(2024, 8, 1), 50, 3, 1, 0.5);
    ASSERT_TRUE(chequesData().SelecionarChequeExternoDevolvidoID(2));
    chequesData().RecalcularTotaisCheque_Externo_Devolvido(2);
    // The condition filters on the cheque and not on its returned row, hence the ch prefix.
    // Results come with the fine before the interest, the reverse of aPayment: 3 and 1 go in, 1
    // and 3 come out.
    EXPECT_TRUE(chequesData().PegaSomaChequeExternoDevolvido(" and ch.ID_CLIENTE = 1", soma, prazo,
                                                             pago, multa, juros, desconto,
                                                             quantidade));
    EXPECT_EQ(std::make_tuple(soma, prazo, pago, multa, juros, desconto, quantidade),
              std::make_tuple(200.0, 60.0, 50.0, 1.0, 3.0, 0.5, 1));

    ASSERT_TRUE(chequesData().SelecionarChequeExterno(" and ID_CLIENTE = 1", " order by ID"));
    EXPECT_EQ(column(chequesData().cdsCheque_Externo, "ID"), QStringList({"1", "2"}));
    EXPECT_TRUE(chequesData().SelecionarChequeExternoDevolvido_PG(2));
    // A cheque that was not passed on gives a plain false, with no message.
    EXPECT_FALSE(chequesData().SelecionarChequeExternoRepassadoID(2));
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join("\n").toStdString();

    // An unknown column makes the query itself fail, which is reported under the title of the
    // operation.
    EXPECT_FALSE(chequesData().PegaSomaChequeExterno(" and NAO_EXISTE = 1", soma, prazo, quantidade));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_TRUE(
        messages->texts()[0].startsWith("Erro SQL \"Soma Valores - Cheques de Clientes.\":\n"));
}
