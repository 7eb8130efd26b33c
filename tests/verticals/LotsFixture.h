/*
 * Seeds the database of each lot test and fixes its clock, then hands the test a fresh set of lot
 * modules. SetUp inserts the rows that others point to first: seller and customer type before
 * customers, registry office and developments before lots. Every test starts from the same eight
 * lots and no receivables; a test adds the receivables it needs through aReceivable. The modules
 * are made last, on seeded data, and TearDown drops them before the base fixture cleans up.
 */
#pragma once

#include "support/LotModules.h"
#include "support/TestDatabase.h"

#include "data/BusinessClock.h"
#include "data/DMClient.h"
#include "platform/data/SqlConnection.h"

#include <QDate>
#include <memory>

// Two developments whose lots' receivable notes collide: development 3 (RESIDENCIAL AURORA)
// with lots 17 (block A, sold), 18 (A, available), 19 (B, reserved), 20 (B, returned),
// 21 (B, transferred), 22 (C, sold without instalments) and 23 (C, an unknown status), and
// development 31 (JARDIM TRINTA E UM) with lot 7 (sold); "317" names lot 3/17 and lot 31/7
// alike. Customer 1 "ANA COMPRADORA" and customer 2 "BRUNO ANTIGO" of seller 1 "CARLOS
// CORRETOR"; today is 20/04/2026.
class LotsTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The clock is set before the modules exist, so whatever they read from it is already the
        // fixed day, at 10:00.
        businessClock().setClock(QDateTime(kHoje, QTime(10, 0)));
        db().execute("insert into VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO) values "
                     "(1, 1, 'CARLOS CORRETOR', -1)");
        // "Update or insert" lets this pass whether or not the database already holds customer
        // type 1, where a plain insert would fail on a duplicate key.
        db().execute("update or insert into CLIENTETIPO (ID, DESCRICAO) values (1, 'VAREJO')");
        for (auto [id, nome] : {std::pair{1, "ANA COMPRADORA"}, std::pair{2, "BRUNO ANTIGO"}})
            db().execute("insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, ID_MUNICIPIO, "
                         "ID_VENDEDOR, PF_PJ, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, "
                         "ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) "
                         "values (:pa0, 1, 1, :pa1, -1, 1, 'F', -1, -1, 0, 0, 0, 0, 1)",
                         {id, QString::fromLatin1(nome)});
        db().execute("insert into LT_CARTORIO_RI (ID, NOME, ID_MUNICIPIO) values (1, 'CARTORIO UM', -1)");
        for (auto [id, nome] : {std::pair{3, "RESIDENCIAL AURORA"}, std::pair{31, "JARDIM TRINTA E UM"}})
            db().execute("insert into LT_EMPREENDIMENTO (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, "
                         "ID_MUNICIPIO_ADM, TAXA_FINANCIAMENTO) values (:pa0, 1, :pa1, -1, -1, 0.9)",
                         {id, QString::fromLatin1(nome)});
        // In the lots with a price plan, down payment plus financed amount gives the price, and
        // the instalments divide evenly: 6000 + 24000 = 30000, and 24000 / 3 = 8000 each. Keep
        // both when changing a row.
        aLot(3, 17, "A", 1, "V", 30000, 6000, 24000, 3, 5);
        aLot(3, 18, "A", 2, "D", 20000, 0, 0, 0, 0);
        aLot(3, 19, "B", 1, "R", 21000, 0, 0, 0, 0);
        aLot(3, 20, "B", 2, "E", 22000, 2000, 20000, 4, 5);
        aLot(3, 21, "B", 3, "T", 23000, 3000, 20000, 5, 5);
        aLot(3, 22, "C", 1, "V", 25000, 25000, 0, 0, 5);
        aLot(3, 23, "C", 2, "X", 26000, 1000, 25000, 5, 5);
        aLot(31, 7, "A", 7, "V", 40000, 10000, 30000, 10, 2);
        lotes = std::make_unique<LotModules>();
    }
    void TearDown() override
    {
        // The modules must go while the base fixture is still up, hence before its TearDown.
        lotes.reset();
        DatabaseTest::TearDown();
    }

    static inline const QDate kHoje{2026, 4, 20};

    // Arguments run development, then lot, while the bound list starts with the lot's id. Area is
    // fixed at 300, so the price per square metre follows from the price: 30000 / 300 = 100. With
    // the default customer, the eight seeded lots all belong to customer 1, the available one
    // included.
    void aLot(int empreendimento, int id, const char *quadra, int numero, const char *status,
              double valor, double entrada, double financiado, int parcelas, double comissao,
              int cliente = 1)
    {
        db().execute("insert into LT_LOTE (ID, ID_EMPRESA, ID_EMPREENDIMENTO, ID_CLIENTE, "
                     "ID_VENDEDOR, ID_CARTORIO_RI, LOTE_NUM, QUADRA, STATUS, VALOR_LOTE, "
                     "VALOR_ENTRADA, VALOR_FINANCIADO, QUANTIDADE_PARCELAS, COMISSAO, AREA, "
                     "VALOR_METRO2, TAXA_FINANCIAMENTO) values (:pa0, 1, :pa1, :pa2, 1, 1, :pa3, "
                     ":pa4, :pa5, :pa6, :pa7, :pa8, :pa9, :pa10, 300, :pa11, 1)",
                     {id, empreendimento, cliente, numero, QString::fromLatin1(quadra),
                      QString::fromLatin1(status), valor, entrada, financiado, parcelas, comissao,
                      valor / 300});
    }

    // A receivable of a customer; with a lot, its link row too.
    void aReceivable(int id, int numNota, double valor, double pago, const QDate &vencimento,
                     int cliente = 1, int empreendimento = 0, int lote = 0,
                     const QDate &ultimoPagamento = QDate())
    {
        // Issue and due date share :pa3. The last payment date is the one given; failing that, the
        // due date when something was paid; otherwise null. So 500 paid without a date on a note
        // due 10/03 counts as paid on 10/03.
        db().execute("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_VENDEDOR, "
                     "ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, "
                     "PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO, "
                     "TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, "
                     "QTD_PAGTOS, DT_ULT_PAGTO) values (:pa0, 1, :pa1, 1, 1, 0, 1, 'L', :pa2, 1, "
                     "1, :pa3, :pa3, :pa4, :pa5, 0, 0, 0, 0, 0, 0, :pa6)",
                     {id, cliente, numNota, vencimento, valor, pago,
                      ultimoPagamento.isValid() ? QVariant(ultimoPagamento)
                      : pago > 0               ? QVariant(vencimento)
                                               : QVariant()});
        // Lot 0 means no link row; a caller that passes a lot must pass its development as well.
        if (lote)
            db().execute("insert into LT_LOTE_LANCAMENTO_A_RECEBER (ID_EMPRESA, ID_LOTE, "
                         "ID_EMPREENDIMENTO, ID_LANCAMENTO_A_RECEBER, DATA_ALT) values (1, :pa0, "
                         ":pa1, :pa2, current_timestamp)",
                         {lote, empreendimento, id});
    }

    std::unique_ptr<LotModules> lotes;
};
