#pragma once

#include "ReceivablesFixture.h"

#include "finance/accounts/payables/LancamentosAPagar_BaixaEmLote.h"

// A payables test: the receivables company (cash book, payment type "DINHEIRO", bank account
// "5678-9", fixed today) with supplier 1 ("FORNECEDOR UM") of a municipality, payables
// security days of 20 and the fixed payables account "DESPESAS DIVERSAS".
class PayablesTest : public ReceivablesTest
{
protected:
    void SetUp() override
    {
        ReceivablesTest::SetUp();
        aMunicipality(9001, "CIDADE TESTE", "SP");
        db().execute("insert into FORNECEDORTIPO (ID, DESCRICAO) values (901, 'INSUMOS')");
        db().execute("insert into FORNECEDORTIPO (ID, DESCRICAO) values (902, 'SERVICOS')");
        aSupplier(1, "FORNECEDOR UM", 9001, 901);
        db().execute("update CONFIGURACOES_GERAIS set CONTA_PAGAR_SEG_DIAS_BAIXA = 20, "
                     "IND_AUTORIZACAO = 'N', UTILIZAR_PLANO_CONTA_FORNEC = 'N' where ID_EMPRESA = 1");
        DMClient->SelecionaConfig_Gerais_Empresa(1);
        TfLancamentosAPagar_BaixaEmLote::pausaGravarMs = 0;
        TfLancamentosAPagar_BaixaEmLote::pausaRecalcularMs = 0;
    }

    void TearDown() override
    {
        TfLancamentosAPagar_BaixaEmLote::pausaGravarMs = 100;
        TfLancamentosAPagar_BaixaEmLote::pausaRecalcularMs = 50;
        ReceivablesTest::TearDown();
    }

    // A supplier; municipio null leaves it without one.
    void aSupplier(int id, const QString &nome, const QVariant &municipio, int tipo)
    {
        db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, "
                     "PF_PJ, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_MUNICIPIO, ID_PAIS) "
                     "values (:pa0, :pa1, :pa2, :pa3, 'J', 0, 0, 3, :pa4, 1)",
                     {id, tipo, nome, nome + " LTDA", municipio});
    }

    // A payable entered by hand for a supplier.
    void aPayable(int id, double valor, const QDate &vencimento, int fornecedor = 1,
                  const QString &documento = "NF-1", const QDate &emissao = QDate())
    {
        db().execute("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, "
                     "ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, ID_USUARIO, "
                     "TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, "
                     "DT_VENCIMENTO, VALOR, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, "
                     "TOTAL_OUTROS, QTD_PAGTOS, NUM_DOCUMENTO, IND_AUTORIZACAO, ID_PLANO_CONTA) "
                     "values (:pa0, 1, :pa1, 1, 0, 0, :pa2, 'D', '123', '0', 1, 1, :pa3, :pa4, "
                     ":pa5, 0, 0, 0, 0, 0, 0, :pa6, 'N', 3)",
                     {id, fornecedor, kUsuario,
                      emissao.isValid() ? emissao : vencimento.addDays(-30), vencimento, valor,
                      documento});
    }

    QVariant payable(int id, const QString &column)
    {
        return scalar("select " + column + " from LANCAMENTO_A_PAGAR where ID = :pa0", {id});
    }
    int payments(int id)
    {
        return count("LANCAMENTO_A_PAGAR_PG", QString("ID_LANCAMENTO_A_PAGAR = %1").arg(id));
    }

    // The payables' totals can no longer be written: a trigger that raises stands for the
    // failure of the update.
    void failTotalsUpdate()
    {
        db().execute("create exception E_TOTAIS_RECUSADOS 'totais recusados'");
        db().execute("create trigger T_TOTAIS_RECUSADOS for LANCAMENTO_A_PAGAR before update as "
                     "begin exception E_TOTAIS_RECUSADOS; end");
    }
    // After a payment whose totals failed: no payment row, no cash or statement movement, the
    // payable as open as before, and one message that tells the failure.
    void expectNothingPaid(int id)
    {
        EXPECT_EQ(payments(id), 0);
        EXPECT_EQ(count("CAIXA_MOVIMENTO", "ID > 0"), 0);
        EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 0);
        EXPECT_DOUBLE_EQ(payable(id, "coalesce(TOTAL_PAGO, 0)").toDouble(), 0);
        EXPECT_EQ(messages->texts().filter("totais recusados").size(), 1)
            << messages->texts().join("|").toStdString();
    }
};
