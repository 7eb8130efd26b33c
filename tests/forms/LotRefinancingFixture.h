#pragma once

#include "ReceivablesFixture.h"
#include "finance/accounts/receivables/ReceivablesData.h"

#include "support/LotModules.h"

#include <memory>

// A land-lot refinancing test: development 1 "RESIDENCIAL DAS FLORES" with lot 7 of block B at
// 1 % a month sold to customer 1, its contract 17 of monthly instalments due on the 10th.
class LotRefinancingTest : public ReceivablesTest
{
protected:
    void SetUp() override
    {
        ReceivablesTest::SetUp();
        lotes = std::make_unique<LotModules>();
        db().execute("insert into LT_EMPREENDIMENTO (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, "
                     "ID_MUNICIPIO_ADM) values (1, 1, 'RESIDENCIAL DAS FLORES', -1, -1)");
        db().execute("insert into LT_CARTORIO_RI (ID, NOME, ID_MUNICIPIO) values (1, 'CARTORIO UM', 1)");
        db().execute("insert into LT_LOTE (ID, ID_EMPRESA, ID_EMPREENDIMENTO, ID_CLIENTE, "
                     "ID_VENDEDOR, ID_CARTORIO_RI, LOTE_NUM, QUADRA, TAXA_FINANCIAMENTO, STATUS, "
                     "VALOR_LOTE) values (7, 1, 1, 1, 1, 1, 7, 'B', 1, 'V', 1000)");
    }
    void TearDown() override
    {
        lotes.reset();
        ReceivablesTest::TearDown();
    }

    static constexpr int kContrato = 17;

    // Instalments primeira..ultima (ids 100 + number) of `de` of `valor`, due 10/02/2026 on,
    // each linked to lot 7.
    void aContract(int primeira, int ultima, int de, double valor)
    {
        for (int p = primeira; p <= ultima; ++p) {
            aReceivable(100 + p, valor, QDate(2026, 1, 10).addMonths(p), "L", kContrato, p, de);
            db().execute("insert into LT_LOTE_LANCAMENTO_A_RECEBER (ID_EMPRESA, ID_LOTE, "
                         "ID_EMPREENDIMENTO, ID_LANCAMENTO_A_RECEBER, DATA_ALT) values (1, 7, 1, "
                         ":pa0, current_timestamp)",
                         {100 + p});
        }
    }

    // The customer's open receivables of the contract, by due date, on its first one (as the
    // registry filters them for a lot dialog).
    void openContract()
    {
        ClientDataSet *ds = receivablesData().cdsLancamento_A_Receber;
        ds->close();
        ds->setFiltered(false);
        ds->setCommandText("select * from LANCAMENTO_A_RECEBER where ID_CLIENTE = 1 and "
                           "ID_EMPRESA = 1 and (VALOR + TOTAL_MULTA + TOTAL_JUROS - "
                           "TOTAL_DESCONTO - TOTAL_PAGO) > 0 order by DT_VENCIMENTO");
        ds->open();
        ds->setFilter(QStringLiteral("NUM_NOTA=%1").arg(kContrato));
        ds->setFiltered(true);
        ds->first();
    }

    std::unique_ptr<LotModules> lotes;
};
