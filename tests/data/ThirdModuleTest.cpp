// What the third client data module held, now in the sales, payables, warehouse and customers
// modules: period summaries of sales and payable payments, the drawer's credits and debits,
// stock addresses, the romaneio history and a customer's open debt.
#include "ModuleRowsFixture.h"

#include "customers/CustomersData.h"
#include "finance/accounts/payables/PayablesData.h"
#include "products/warehouse/WarehouseData.h"
#include "sales/SalesData.h"

#include <gtest/gtest.h>

namespace {

// Adds to the rows fixture a way to compare a whole dataset with a list of texts, and a direct
// insert for payments of payables.
class ThirdModule : public ModuleRowsTest
{
protected:
    // The rows of a dataset, each its columns' shown texts joined by blanks.
    QStringList rows(ClientDataSet *ds, const QStringList &columns)
    {
        QStringList out;
        // Starts from the first row whatever the current one is, and leaves the cursor past the
        // last. Because displayText is the formatted value, the expected texts carry decimal
        // commas and day-first dates, and the row order is checked too.
        for (ds->first(); !ds->eof(); ds->next()) {
            QStringList values;
            for (const QString &c : columns)
                values << ds->fieldByName(c)->displayText();
            out << values.join(QLatin1Char(' '));
        }
        return out;
    }
    void aPayablePayment(int id, int payable, int tipo, const QDate &data, double valor,
                         int planoConta = 0)
    {
        // Company and instalment are fixed at 1, and user, cash movement, cash desk and cheque at
        // 0. The values in the list must keep the order of the placeholders: the account plan
        // comes before the date and the amount, unlike in the parameter list.
        db().execute("insert into LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, "
                     "ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, "
                     "ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR) values (:pa0, :pa1, 1, "
                     ":pa2, 0, 0, :pa3, 0, 0, 1, :pa4, :pa5)",
                     {id, payable, tipo, planoConta, data, valor});
    }
};

} // namespace

TEST_F(ThirdModule, TheDrawerTakesSalesInAndPayablePaymentsOutOfItsPaymentTypes)
{
    // The two flags are opposite on purpose: DINHEIRO has to appear in the drawer summary alone,
    // and CARTAO in the other credit and debit summary alone.
    aPaymentType(1, "DINHEIRO", "S", "N");
    aPaymentType(2, "CARTAO", "N", "S");
    aSale(1, QDate(2024, 3, 4), 100, 0, 100);
    aSale(2, QDate(2024, 3, 5), 50, 0, 50);
    aSale(3, QDate(2024, 3, 5), 70, 0, 70);
    // Gives the three sales an explicit flag before sale 3 is cancelled. Its 70 must then be
    // missing from the sales summaries below.
    db().execute("update CUPOMFISCAL set PDV_CANCELADO = 'N'");
    db().execute("update CUPOMFISCAL set PDV_CANCELADO = 'S' where IDCUPOM = 3");
    // Sale 2 is split: 20 in cash and 30 by card make up its 50, so one sale feeds two payment
    // types.
    aSalePayment(1, 1, 1, 100);
    aSalePayment(2, 2, 1, 20);
    aSalePayment(3, 2, 2, 30);
    aSalePayment(4, 3, 1, 70); // cancelled
    aSupplier(3);
    aPayable(8, 1, "1", "1", 3, 45);
    aPayablePayment(1, 8, 1, QDate(2024, 3, 6), 45);
    const QDate inicio(2024, 3, 1), fim(2024, 3, 31);

    ASSERT_TRUE(salesData().SelecionaSomaGavetaCredDeb(inicio, fim));
    ClientDataSet *gaveta = salesData().cdsSomaGavetaCredDeb;
    // Cash in is 100 + 20 = 120, without the cancelled 70. The supplier's 45 paid in cash comes
    // back negative, so a plain sum over the column gives 120 - 45 = 75.
    EXPECT_EQ(rows(gaveta, {"TIPO", "DESCRICAO", "TOTALTIPOPAGTO"}),
              QStringList({"Entradas DINHEIRO 120,00", "Saídas DINHEIRO -45,00"}));
    EXPECT_DOUBLE_EQ(gaveta->sum("TOTALTIPOPAGTO"), 75); // the drawer's balance
    ASSERT_TRUE(salesData().SelecionaGerarCobCredDeb(inicio, fim));
    EXPECT_EQ(rows(salesData().cdsGerarCobCredDeb, {"TIPO", "DESCRICAO", "TOTALTIPOPAGTO"}),
              QStringList({"Entradas CARTAO 30,00"}));

    ASSERT_TRUE(salesData().SelecionaCuponsPagtoPorDia(inicio, fim));
    // Grouped by day and payment type, in the order of date and then description: on 5 March
    // CARTAO comes before DINHEIRO.
    EXPECT_EQ(rows(salesData().cdsCuponsAgrupadosDia, {"DATA", "DESCRICAO", "TOTALTIPOPAGTO"}),
              QStringList({"04/03/2024 DINHEIRO 100,00", "05/03/2024 CARTAO 30,00",
                           "05/03/2024 DINHEIRO 20,00"}));
    ASSERT_TRUE(salesData().SelecionaResumoCuponsPagtoDia(inicio, fim));
    // Shares of the 150 received in the period: 30 / 150 is 20 % and 120 / 150 is 80 %.
    EXPECT_EQ(rows(salesData().cdsResumoCupomPagtos, {"DESCRICAO", "PERC"}),
              QStringList({"CARTAO 20,0000", "DINHEIRO 80,0000"}));
    ASSERT_TRUE(salesData().SelecionaResumoCuponsDia(inicio, fim));
    // Sales 2 and 3 share 5 March, so a total of 120 there would mean that the cancelled one was
    // counted.
    EXPECT_EQ(rows(salesData().cdsResumoCuponsDia, {"DATA", "TOTALLIQUIDO"}),
              QStringList({"04/03/2024 100,00", "05/03/2024 50,00"}));
    ASSERT_TRUE(payablesData().SelecionaLanctoPagarTipoPagto(inicio, fim));
    EXPECT_EQ(rows(payablesData().cdsLancto_Pagar_Periodo, {"DT_PAGAMENTO", "NOMEFANTASIA", "VALOR"}),
              QStringList({"06/03/2024 FORNECEDOR 45,00"}));
    ASSERT_TRUE(payablesData().SelecionaLanctoPagarAgrupadoTipoPagto(inicio, fim));
    // The only payment is dated 6 March, so April has no rows and the answer is false.
    EXPECT_FALSE(
        payablesData().SelecionaLanctoPagarAgrupadoTipoPagto(QDate(2024, 4, 1), QDate(2024, 4, 30)));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
}

TEST_F(ThirdModule, ThePreviousYearIsTwelveCalendarMonthsBack)
{
    // 29 February has no counterpart in 2023 and falls back to the 28th, while the end date keeps
    // its day. Subtracting 365 days would give 1 March 2023 instead.
    EXPECT_EQ(PayablesData::anoAnterior(QDate(2024, 2, 29), QDate(2024, 3, 31)),
              (QVariantList{QDate(2023, 2, 28), QDate(2023, 3, 31)}));
    EXPECT_EQ(PayablesData::anoAnterior(QDate(2024, 1, 1), QDate(2024, 12, 31)),
              (QVariantList{QDate(2023, 1, 1), QDate(2023, 12, 31)}));

    aPaymentType(1, "DINHEIRO");
    aSupplier(3);
    db().execute("update FORNECEDOR set ID_FORNECEDORTIPO = 1 where ID = 3");
    // The insert falls back to an update when type 1 is already in the table, so the test does not
    // depend on the rows it starts with.
    db().execute("update or insert into FORNECEDORTIPO (ID, DESCRICAO) values (1, 'INDUSTRIA')");
    db().execute(
        "insert into PLANO_CONTA (ID, CONTA, DESCRICAO, ID_EMPRESA) values (5, '2.1', 'ALUGUEL',"
        " 1)");
    aPayable(8, 1, "1", "1", 3, 100);
    aPayablePayment(1, 8, 1, QDate(2024, 2, 29), 100, 5);
    aPayablePayment(2, 8, 1, QDate(2023, 2, 28), 80, 5);
    aPayablePayment(3, 8, 1, QDate(2023, 2, 27), 60, 5); // before the previous period
    ASSERT_TRUE(
        payablesData().SelecionaLanctoAgrupadoPLanoConta(QDate(2024, 2, 29), QDate(2024, 3, 31)));
    // REALIZADO is the 100 paid in the asked period. PREVISTO is the 80 paid from 28 February to
    // 31 March 2023, so the 60 paid one day earlier must not raise it to 140.
    EXPECT_EQ(rows(payablesData().cdsAgruapdoPlanoConta, {"DESCRICAO", "REALIZADO", "PREVISTO"}),
              QStringList{"ALUGUEL 100,00 80,00"});
    ASSERT_TRUE(
        payablesData().SelecionaLanctoAgrupadoTipoFornecedor(QDate(2024, 2, 29), QDate(2024, 3, 31)));
    // The same payments grouped by the supplier's type. This dataset spells its column PREVISTPO,
    // and the lookup has to use that spelling.
    EXPECT_EQ(rows(payablesData().cdsAgruapdoTipoFornec, {"DESCRICAO", "REALIZADO", "PREVISTPO"}),
              QStringList{"INDUSTRIA 100,00 80,00"});
}

TEST_F(ThirdModule, ACustomersOpenDebtFacesTheCreditLimit)
{
    aSale(1, QDate(2024, 3, 1), 0, 0, 0); // customer 1
    db().execute("update CLIENTE set LIMITE_CREDITO = 500 where ID = 1");
    // Without an open receivable the customer still gets a row, and the debt reads 0,00 and not
    // blank.
    ASSERT_TRUE(customersData().SelecionaLimiteClienteSaldoDevedor(1, 1));
    EXPECT_EQ(rows(customersData().cdsLimiteCliente, {"SALDO_DEVEDOR", "LIMITE_CREDITO"}),
              QStringList{"0,00 500,00"});
    // There is no customer 77, so the answer is false, unlike for a customer who merely owes
    // nothing.
    EXPECT_FALSE(customersData().SelecionaLimiteClienteSaldoDevedor(1, 77));

    aReceivable(1, 1, 1, "C", 100); // nothing paid yet
    aReceivable(2, 1, 1, "C", 200);
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 50, TOTAL_DESCONTO = 10, "
                 "TOTAL_MULTA = 5, TOTAL_JUROS = 3 where ID = 2"); // 200 - (60 - 8) = 148
    aReceivable(3, 1, 1, "C", 90);
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 90 where ID = 3"); // paid
    ASSERT_TRUE(customersData().SelecionaLimiteClienteSaldoDevedor(1, 1));
    // 100 + 148 + 0 = 248: the untouched receivable, the partly paid one and the settled one,
    // which adds nothing.
    EXPECT_EQ(rows(customersData().cdsLimiteCliente, {"SALDO_DEVEDOR", "LIMITE_CREDITO"}),
              QStringList{"248,00 500,00"});
}

TEST_F(ThirdModule, StockAddressesHeightsAndPositionsWithTheirKeysAndActiveText)
{
    ClientDataSet *enderecos = warehouseData().cdsENDERECO_ESTOQUE;
    // Only the placeholder address "Não Alocado" so far.
    EXPECT_FALSE(warehouseData().SelecionaEndereco_Estoque(1, " and ID > 0"));
    enderecos->append(); // the key from the generator, the selected company
    enderecos->fieldByName("ENDERECO")->setAsString("RUA A");
    enderecos->fieldByName("ATIVO")->setAsString("S");
    enderecos->post();
    // The result counts the rows that failed to be written. The address has to reach the database
    // here, since the direct inserts below refer to its key.
    ASSERT_EQ(enderecos->applyUpdates(0), 0);
    const int rua = enderecos->fieldByName("ID")->asInteger();
    EXPECT_GT(rua, 0);
    EXPECT_EQ(enderecos->fieldByName("ID_EMPRESA")->asInteger(), 1);

    // An address without heights: false and an empty list.
    EXPECT_FALSE(warehouseData().SelecionaEnd_EstoqueAlturaPorEndereco(rua, 1, ""));
    EXPECT_TRUE(warehouseData().cdsEnd_Estoque_Altura->isEmpty());
    // Height B gets the lower key and is inserted before A, so the expected order A, B shows that
    // the list is sorted by height and not by key.
    db().execute("insert into END_ESTOQUE_ALTURA (ID, ID_END_ESTOQUE, ID_EMPRESA, ALTURA, ATIVO) "
                 "values (5, :pa0, 1, 'B', 'N')",
                 {rua});
    db().execute("insert into END_ESTOQUE_ALTURA (ID, ID_END_ESTOQUE, ID_EMPRESA, ALTURA, ATIVO) "
                 "values (6, :pa0, 1, 'A', 'S')",
                 {rua});
    db().execute("insert into END_ESTOQUE_NUMERO (ID, ID_END_EST_ALT, ID_END_ESTOQUE, ID_EMPRESA, "
                 "NUMERO, ATIVO) values (9, 6, :pa0, 1, 12, 'S')",
                 {rua});
    ASSERT_TRUE(warehouseData().SelecionaEnd_EstoqueAlturaPorEndereco(rua, 1, ""));
    // The xAtivo text is worked out from ATIVO: S shows as Sim and N as Não. Inactive heights are
    // listed too.
    EXPECT_EQ(rows(warehouseData().cdsEnd_Estoque_Altura, {"ALTURA", "xAtivo"}),
              QStringList({"A Sim", "B Não"}));
    ASSERT_TRUE(warehouseData().SelecionaEnd_EstoqueNumeroPorEnderecoAltura(rua, 6, 1, ""));
    EXPECT_EQ(rows(warehouseData().cdsEnd_Estoque_Numero, {"NUMERO", "xAtivo"}),
              QStringList{"12 Sim"});
    // Position 9 belongs to height 6, so height 5 of the same address has none and the answer is
    // false.
    EXPECT_FALSE(warehouseData().SelecionaEnd_EstoqueNumeroPorEnderecoAltura(rua, 5, 1, ""));

    // A package moved to the position: its history with the address as text.
    db().execute("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, UN_MED_ABREVIATURA) "
                 "values (1, 'UNIDADE', 'UN')");
    const int camisa = aProduct("1001");
    db().execute("insert into PRODUTO_ROMANEIO (ID, ID_EMPRESA, ID_PRODUTO, ID_UNIDADEMEDIDA) "
                 "values (1, 1, :pa0, 1)",
                 {camisa});
    db().execute("insert into PRODUTO_ROMANEIO_HIST (ID, ID_ROMANEIO, ID_EMPRESA, ID_PRODUTO, "
                 "ID_USUARIO, ID_ENDERECO, ID_END_ALTURA, ID_END_NUMERO, DATA, HORA) "
                 "values (1, 1, 1, :pa0, 0, :pa1, 6, 9, '2024-03-05', '10:00:00')",
                 {camisa, rua});
    ASSERT_TRUE(warehouseData().SelecioProduto_RomaneioHistPorProduto(camisa, 1));
    // The second argument is SQL appended to the query's condition, so it starts with " and" and
    // uses the query's own alias prh.
    ASSERT_TRUE(
        warehouseData().SelecionaProduto_RomaneioHistMontaSQL(1, " and prh.id_romaneio = 1"));
    // The address text is put together from the three keys in the history row: address RUA A,
    // height 6 (A) and position 9 (number 12) give RUA A:A-12. The user's name is looked up from
    // key 0.
    EXPECT_EQ(
        rows(warehouseData().cdsConsProduto_Romaneio_Hist, {"DATA", "ENDERECO", "NOME_USUARIO"}),
        QStringList{"05/03/2024 RUA A:A-12 MASTER KORVA"});
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
}
