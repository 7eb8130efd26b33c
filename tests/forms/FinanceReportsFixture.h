/*
 * Fills a database for two companies with cheques in known states and offers inserts for the
 * sales, payables and receipts a test adds. SetUp builds on the base's rows (customer 1 and
 * payment type 1 are updated, not created), then adds the registries, the cheques, their flags and
 * at last the returns and payments that refer to them. Callers choose the ids, and these are what
 * tie rows together. The helpers write one row each and do not update totals or flags elsewhere,
 * so a test has to give matching figures itself.
 */
#pragma once

#include "ReceivablesFixture.h"


// The finance reports' database: two companies; in company 1 a customer without and one with
// a company name in Curitiba, seven customers' cheques of April 2026 in every state (deposited,
// anticipated, passed on, returned and settled, returned and owing, open), and a cheque of
// company 2 that no report of company 1 may show. Sales, receipts and payables come from the
// tests that need them.
class FinanceReportsTest : public ReceivablesTest
{
protected:
    void SetUp() override
    {
        ReceivablesTest::SetUp();
        // The municipalities come first because customers and aSupplier refer to them by these
        // numbers.
        aMunicipality(10, "CURITIBA", "PR");
        aMunicipality(11, "LONDRINA", "PR");
        aCompany(2, "OUTRA EMPRESA");
        db().execute("update CLIENTE set ID_MUNICIPIO = 10 where ID = 1");
        aCustomer(2, 1, "CLIENTE DOIS", 1, 11);
        db().execute("update CLIENTE set RAZAO = 'CLIENTE DOIS LTDA' where ID = 2");
        // Seller 2 and customer 3 are the pair that aSale uses for a company other than 1.
        aSeller(2, 2, "VENDEDOR OUTRA");
        aCustomer(3, 2, "CLIENTE OUTRA", 2, 10);
        // aCheque writes bank 5 into every cheque, so this row has to precede the first one.
        db().execute("insert into BANCO (ID, CODIGO, NOME) values (5, 341, 'BANCO ITAU')");
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, GERAR_COBRANCA, "
                     "ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO) values (2, 'CARTAO', 'N', 'S', 3, 0)");
        // Leaves the two payment types opposed in GERAR_COBRANCA: 'N' for type 1, 'S' for type 2.
        db().execute("update TIPOPAGAMENTO set GERAR_COBRANCA = 'N' where ID = 1");

        // Terms 30, 31, 211, 60, 90 and 10 days.
        aCheque(1, 1, 1, "MARIA DEPOSITO", 30, 100);
        // Counted from 1 April 2026, the terms of cheques 1 to 6 fall due on 1 May, 2 May, 29
        // October, 31 May, 30 June and 11 April.
        aCheque(2, 1, 1, "MARIA ANTECIPADO", 31, 200);
        aCheque(3, 1, 2, "JOSE REPASSADO", 211, 300);
        aCheque(4, 1, 2, "JOSE QUITADO", 60, 400);
        aCheque(5, 1, 1, "ANA DEVOLVIDO", 90, 500);
        aCheque(6, 1, 1, "ANA ABERTO", 10, 50);
        // The odd value makes a leak between companies easy to see: company 1's cheques add up to
        // 1550, and with this one the sum would be 2549.
        aCheque(7, 2, 3, "OUTRA EMPRESA", 30, 999, 2);
        // aCheque writes all four state flags as 'N', so each state is switched on here. Cheque 6
        // is in none of these updates and stays open.
        db().execute("update CHEQUE_EXTERNO set CH_DEPOSITADO = 'S' where ID = 1");
        db().execute("update CHEQUE_EXTERNO set CH_ANTECIPADO = 'S' where ID = 2");
        db().execute("update CHEQUE_EXTERNO set CH_REPASSADO = 'S' where ID = 3");
        db().execute("update CHEQUE_EXTERNO set CH_DEVOLVIDO = 'S' where ID in (4, 5, 7)");
        db().execute("insert into CHEQUE_EXTERNO_REPASSADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, "
                     "ID_USUARIO, DATA_REPASSE, NOME_REPASSE, MOTIVO) values (3, 1, 0, "
                     "'2026-04-10', 'JOAO TERCEIRO', 'PAGAMENTO DE FORNECEDOR')");
        // Cheque 4 is paid in full, 400 of 400; cheque 5 has 100 of 500 paid and still owes 400.
        // The payments inserted below for these two repeat the same amounts, because neither
        // helper derives one from the other.
        returned(4, 1, "S", 400, QDate(2026, 4, 5));
        returned(5, 1, "N", 100, QDate(2026, 4, 6));
        returned(7, 2, "N", 0, QDate(2026, 4, 6));
        aChequePayment(1, 4, 1, QDate(2026, 4, 12), 400);
        aChequePayment(2, 5, 1, QDate(2026, 4, 15), 100);
        aChequePayment(3, 7, 2, QDate(2026, 4, 15), 999);
    }

    void TearDown() override
    {
        ReceivablesTest::TearDown();
    }

    // A cheque issued on 01/04/2026 and due the term later.
    void aCheque(int id, int empresa, int cliente, const QString &correntista, int prazo,
                 double valor, int vendedor = 1)
    {
        // Also written as the registration date, so a report by either date finds the same
        // cheques. The cheque number is 1000 plus the id (1003 for cheque 3), and the guarantor's
        // name is filled for id 6 alone.
        const QDate emissao(2026, 4, 1);
        db().execute("insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, "
                     "ID_VENDEDOR, AGENCIA, NUM_CONTA, CORRENTISTA, NUM_CHEQUE, EMISSAO, "
                     "VENCIMENTO, VALOR, PF_PJ, DTCADASTRO, CH_REPASSADO, CH_DEVOLVIDO, "
                     "CH_DEPOSITADO, CH_ANTECIPADO, AVALISTA_TERCEIRO) values (:pa0, :pa1, 5, :pa2, "
                     "0, :pa3, '0123', '45678', :pa4, :pa5, :pa6, :pa7, :pa8, 'F', :pa6, 'N', 'N', "
                     "'N', 'N', :pa9)",
                     {id, empresa, cliente, vendedor, correntista, 1000 + id, emissao,
                      emissao.addDays(prazo), valor,
                      id == 6 ? QStringLiteral("PEDRO AVALISTA") : QString()});
    }

    // Adds the return's own row; CH_DEVOLVIDO on the cheque is set separately. The number of
    // payments is written as 1 whatever `pago` is, with no fine, interest or discount.
    void returned(int cheque, int empresa, const char *quitado, double pago, const QDate &dia)
    {
        db().execute("insert into CHEQUE_EXTERNO_DEVOLVIDO (ID_CHEQUE_EXTERNO, ID_EMPRESA, "
                     "ID_USUARIO, DATA_DEVOLUCAO, TOTAL_PAGO, QUITADO, TOTAL_MULTA, TOTAL_JUROS, "
                     "TOTAL_DESCONTO, QTD_PAGTOS) values (:pa0, :pa1, 0, :pa2, :pa3, :pa4, 0, 0, 0, 1)",
                     {cheque, empresa, dia, pago, QString::fromLatin1(quitado)});
    }

    // Recorded with payment type 1 as the first instalment, outside any cash register movement
    // (0). TOTAL_PAGO of the return does not change.
    void aChequePayment(int id, int cheque, int empresa, const QDate &dia, double valor)
    {
        db().execute("insert into CHEQUE_EXTERNO_DEV_PAGTO (ID, ID_CHEQUE_EXTERNO, ID_EMPRESA, "
                     "ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_CAIXA, PARCELA_PG, "
                     "DT_PAGAMENTO, VALOR, VALOR_JUROS, VALOR_MULTA, VALOR_DESCONTO) values "
                     "(:pa0, :pa1, :pa2, 1, 0, 0, 0, 1, :pa3, :pa4, 0, 0, 0)",
                     {id, cheque, empresa, dia, valor});
    }

    // A payment form of the company: at sight ("S") or on credit ("N").
    void aPaymentForm(int id, int empresa, const char *avista)
    {
        // The name comes from the id ("FORMA 7" for 7), which lets a test look for it in a report.
        // aSale needs the form's id, so this is called before it.
        db().execute("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, DATA_ALT, TIPOAVISTA, "
                     "TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) "
                     "values (:pa0, :pa1, :pa2, current_timestamp, :pa3, 'S', 0)",
                     {id, empresa, QStringLiteral("FORMA %1").arg(id), QString::fromLatin1(avista)});
    }

    // A validated sale of customer 1 and seller 1.
    void aSale(int id, int empresa, int forma, const QDate &dia, double liquido, double troco = 0)
    {
        // For a company other than 1 the customer is 3 and the seller 2. Gross, net and final
        // values are all `liquido`, as there is no discount or surcharge; change is added to what
        // was received: 100 with 5 of change is stored as 105 received and 5 given back.
        db().execute("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, "
                     "ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, TOTALBRUTO, "
                     "DESCONTO, ACRESCIMO, TOTALLIQUIDO, VALORFINAL, VALORRECEBIDO, TROCO, "
                     "VALIDADO, PDV_CANCELADO, ID_TRANSPORTADORA) values (:pa0, :pa1, :pa2, :pa3, "
                     "1, :pa4, '5.102', :pa5, 0, :pa6, '10:00:00', :pa7, 0, 0, :pa7, :pa7, :pa8, "
                     ":pa9, 'S', 'N', 0)",
                     {id, empresa, empresa == 1 ? 1 : 3, forma, empresa == 1 ? 1 : 2, kUsuario, dia,
                      liquido, liquido + troco, troco});
    }

    void aSalePayment(int id, int sale, int empresa, int tipo, double valor)
    {
        // The date is the day the test runs, not the day of the sale, so an expected result cannot
        // hold a fixed date from this column. A sale may be split over several calls with
        // different types.
        db().execute("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, "
                     "DATA) values (:pa0, :pa1, :pa2, :pa3, :pa4, current_date)",
                     {id, sale, empresa, tipo, valor});
    }

    // A supplier whose payables go to the chart account given.
    void aSupplier(int id, int planoConta)
    {
        // Municipality 10 is the one SetUp creates. The same text serves as trade name and company
        // name.
        db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, "
                     "PF_PJ, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, "
                     "ID_MUNICIPIO) values (:pa0, 0, :pa1, :pa1, 'J', 0, 0, :pa2, 1, 10)",
                     {id, QStringLiteral("FORNECEDOR %1").arg(id), planoConta});
    }

    void aPayable(int id, int empresa, int fornecedor, const char *tipo, const QDate &vencimento,
                  double valor, double pago)
    {
        // Issued 30 days before it is due: a due date of 10 May gives an issue date of 10 April.
        // The document and note numbers are the id. `pago` fills the total paid without creating a
        // payment, and the payment count stays 0, so a report that reads payment rows also needs
        // aPayablePayment.
        db().execute("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, "
                     "ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, ID_USUARIO, TIPO_LANCAMENTO, "
                     "PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, "
                     "NUM_NOTA, SERIE_NOTA, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, "
                     "TOTAL_OUTROS, QTD_PAGTOS) values (:pa0, :pa1, :pa2, 1, 0, 0, 0, :pa3, 1, 1, "
                     ":pa4, :pa5, :pa6, 'NF', :pa0, '1', :pa7, 0, 0, 0, 0, 0)",
                     {id, empresa, fornecedor, QString::fromLatin1(tipo), vencimento.addDays(-30),
                      vencimento, valor, pago});
    }

    void aPayablePayment(int id, int payable, int empresa, int tipo, const QDate &dia, double valor)
    {
        // The chart account is fixed at 3 and does not follow the one given to aSupplier.
        db().execute("insert into LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, "
                     "ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, "
                     "ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR, VALOR_JUROS, VALOR_MULTA, "
                     "VALOR_DESCONTO, VALOR_OUTROS) values (:pa0, :pa1, :pa2, :pa3, 0, 0, 3, 0, 0, "
                     "1, :pa4, :pa5, 0, 0, 0, 0)",
                     {id, payable, empresa, tipo, dia, valor});
    }

    void aReceipt(int id, int receivable, int empresa, int tipo, const QDate &dia, double valor)
    {
        // The type is bound before the company, following the column list and not the order of the
        // arguments. Both are integers, so a swap would compile and store the wrong ids.
        db().execute("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, "
                     "ID_TIPO_PAGAMENTO, ID_EMPRESA, ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, "
                     "ID_CAIXA, DT_PAGAMENTO, VALOR, VALOR_JUROS, VALOR_MULTA, VALOR_DESCONTO, "
                     "VALOR_OUTROS) values (:pa0, :pa1, :pa2, :pa3, 0, 1, 0, 0, :pa4, :pa5, 0, 0, "
                     "0, 0)",
                     {id, receivable, tipo, empresa, dia, valor});
    }
};
