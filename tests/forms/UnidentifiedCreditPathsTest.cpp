// A bank return's unidentified credit taken by each path that settles a customer's debt,
// whatever the values: the money is counted once, in the bank where the return put it.
#include "ReceivablesFixture.h"

#include "finance/accounts/receivables/LancamentosAReceber.h"
#include "finance/accounts/receivables/LancamentosAReceberBaixa.h"
#include "finance/accounts/receivables/LancamentosAReceber_BaixaEmLote.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/banking/cheques/LancamentosChequeDevolvidoBaixa.h"
#include "finance/banking/cheques/ReturnedChequeSettlement.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/RadioGroup.h"
#include "support/UserInput.h"

#include <QDateEdit>
#include <QPushButton>

namespace {

enum class Caminho {
    Dialogo, // the settlement dialog the customer registry opens, one title
    Lote,    // the receivables screen's batch settlement, every title marked
    Cheque,  // the returned cheque's payment dialog
};

struct Caso
{
    const char *nome;
    Caminho caminho;
    double credito;        // what the bank credited, unidentified
    QList<double> titulos; // the titles' (or the cheque's) open balances, due today
    bool haver;            // the clerk's answer: the credit's rest kept as the customer's
    // Worked out by hand: what each title is paid, what the customer keeps as credit and
    // what of the bank's credit stays unidentified.
    QList<double> pagos;
    double haverEsperado;
    double abertoEsperado;
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nome;
}

class UnidentifiedCreditPaths : public ReceivablesTest, public ::testing::WithParamInterface<Caso>
{
protected:
    void SetUp() override
    {
        ReceivablesTest::SetUp();
        m_lote = std::make_unique<BatchWithoutPauses>();
        onScreenDialog = [this](QDialog *d) {
            if (const std::optional<int> resposta = answerSettlement(d))
                return *resposta;
            if (const std::optional<int> resposta = answerBatch(d))
                return *resposta;
            return int(QDialog::Rejected);
        };
    }
    void TearDown() override
    {
        m_lote.reset();
        ReceivablesTest::TearDown();
    }

    void aReturnedCheque(int id, double valor)
    {
        db().execute("insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, "
                     "ID_USUARIO, ID_VENDEDOR, AGENCIA, NUM_CONTA, CORRENTISTA, NUM_CHEQUE, "
                     "EMISSAO, VENCIMENTO, VALOR, PF_PJ, NUM_NOTA, CH_REPASSADO, CH_DEVOLVIDO, "
                     "CH_DEPOSITADO, CH_ANTECIPADO) values (:pa0, 1, 0, 1, :pa1, 1, '0123', "
                     "'45678', 'CLIENTE UM', :pa0, :pa2, :pa2, :pa3, 'F', 1, 'N', 'S', 'N', 'N')",
                     {id, kUsuario, kHoje.addDays(-10), valor});
        db().execute("insert into CHEQUE_EXTERNO_DEVOLVIDO (ID_CHEQUE_EXTERNO, ID_EMPRESA, "
                     "ID_USUARIO, DATA_DEVOLUCAO, VALOR, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, "
                     "TOTAL_DESCONTO, QTD_PAGTOS, QUITADO) values (:pa0, 1, 1, :pa1, :pa2, 0, 0, "
                     "0, 0, 0, 'N')",
                     {id, kHoje, valor});
    }

    // Settles the titles (or the cheque) on the path, the clerk taking the credit.
    void settle(const Caso &c)
    {
        switch (c.caminho) {
        case Caminho::Dialogo: {
            TfLancamentosAReceberBaixa d;
            d.iID_Lancamentos = 1;
            d.iID_Cliente = 1;
            d.dtVencimento = kHoje;
            d.sNomeCliente = "CLIENTE UM";
            d.sDocumento = "DOC-1";
            d.edtSaldo->setText(QString::number(c.titulos.first(), 'f', 2));
            showWindow(&d);
            choose(d.dblTipoPagamento, "DINHEIRO");
            UserInput::clickOn(d.bbGravar);
            break;
        }
        case Caminho::Lote: {
            TfLancamentosAReceber tela;
            openScreen(tela, "ac_mov_lancamentosareceber");
            tela.resize(kPageArea);
            typeDate(tela.dtpInicio, kHoje.addDays(-30));
            typeDate(tela.dtpFinal, kHoje.addDays(30));
            UserInput::clickOn(tela.bbLocalizar);
            UserInput::clickOn(tela.sbBaixarEmLote);
            break;
        }
        case Caminho::Cheque: {
            TfLancamentosChequeDevolvidoBaixa d;
            d.iID_Lancamentos = 70;
            d.iID_Cliente = 1;
            d.edtSaldo->setText(QString::number(c.titulos.first(), 'f', 2));
            showWindow(&d);
            choose(d.dblTipoPagamento, "DINHEIRO");
            UserInput::clickOn(d.bbGravar);
            break;
        }
        }
    }

    // What each title (or the cheque) was paid, in order.
    QList<double> paid(const Caso &c)
    {
        QList<double> pagos;
        for (int i = 0; i < c.titulos.size(); ++i)
            pagos << scalar(c.caminho == Caminho::Cheque
                                ? "select coalesce(sum(VALOR), 0) from CHEQUE_EXTERNO_DEV_PAGTO "
                                  "where ID_CHEQUE_EXTERNO = :pa0"
                                : "select coalesce(sum(VALOR), 0) from LANCAMENTO_A_RECEBER_PG "
                                  "where ID_LANCAMENTO_A_RECEBER = :pa0",
                            {c.caminho == Caminho::Cheque ? 70 : i + 1})
                         .toDouble();
        return pagos;
    }
    double haver()
    {
        return scalar("select coalesce(sum(VALOR_HAVER - VALOR_HAVER_USADO), 0) from "
                      "CLIENTE_TROCA_HAVER where ID_CLIENTE = 1")
            .toDouble();
    }
    // What of the bank's credit no payment took.
    double open()
    {
        return scalar("select E.VALOR_CREDITO - coalesce((select sum(U.VALOR + U.VALOR_HAVER) "
                      "from RETORNO_COBRANCA_USO U where U.ID_BANCO_CONTA_EXTRATO = E.ID), 0) "
                      "from BANCO_CONTA_EXTRATO E where E.ID = 90")
            .toDouble();
    }
    QString statement()
    {
        return scalar("select list(TIPO || ' ' || VALOR_CREDITO || ' ' || VALOR_DEBITO || ' ' || "
                      "DESCRICAO, ';') from (select * from BANCO_CONTA_EXTRATO order by ID)")
            .toString();
    }
    double cashIn()
    {
        return scalar("select coalesce(sum(VALOR_CREDITO), 0) from CAIXA_MOVIMENTO").toDouble();
    }

    std::unique_ptr<BatchWithoutPauses> m_lote;
};

TEST_P(UnidentifiedCreditPaths, TheCreditPaysWhatItCoversAndTheMoneyIsCountedOnce)
{
    const Caso &c = GetParam();
    anUnidentifiedCredit(90, c.credito, kHoje.addDays(-5));
    if (c.caminho == Caminho::Cheque)
        aReturnedCheque(70, c.titulos.first());
    else
        for (int i = 0; i < c.titulos.size(); ++i)
            aReceivable(i + 1, c.titulos[i], kHoje);
    destino = 0; // the clerk's own choice, the cash book: the credit takes its place

    // Yes to the credit, and the clerk's answer on its rest when there is one.
    double total = 0;
    for (const double t : c.titulos)
        total += t;
    messages->answerYes();
    if (c.credito > total) {
        if (c.haver)
            messages->answerYes();
        else
            messages->answerNo();
    }
    settle(c);
    EXPECT_TRUE(messages->contains(unidentifiedCreditQuestion(c.credito)))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(paid(c), c.pagos) << messages->texts().join("\n").toStdString();
    EXPECT_DOUBLE_EQ(haver(), c.haverEsperado);
    EXPECT_DOUBLE_EQ(open(), c.abertoEsperado);
    // Counted once: the bank's credit alone on the statement, no cash came in.
    const QString cliente = c.abertoEsperado > 0 ? "NÃO IDENTIFICADO - PAGADOR" : "CLIENTE UM";
    EXPECT_EQ(statement(), QStringLiteral("C %1 0.00 %2").arg(c.credito, 0, 'f', 2).arg(cliente));
    EXPECT_DOUBLE_EQ(cashIn(), 0);

    // Reversing every payment gives the credit back whole, unidentified, and the customer's
    // credit it kept.
    messages->clear();
    messages->answerYes(8);
    QSqlQuery pagamentos = db().query(c.caminho == Caminho::Cheque
                                          ? "select ID from CHEQUE_EXTERNO_DEV_PAGTO order by ID"
                                          : "select ID from LANCAMENTO_A_RECEBER_PG order by ID");
    QList<int> ids;
    while (pagamentos.next())
        ids << pagamentos.value(0).toInt();
    for (const int id : ids) {
        if (c.caminho == Caminho::Cheque)
            EXPECT_TRUE(ReturnedChequeSettlement::estornar(id));
        else
            EXPECT_TRUE(ReceivableSettlement::estornar(id));
    }
    EXPECT_DOUBLE_EQ(open(), c.credito) << messages->texts().join("\n").toStdString();
    EXPECT_DOUBLE_EQ(haver(), 0);
    EXPECT_EQ(statement(),
              QStringLiteral("C %1 0.00 NÃO IDENTIFICADO - PAGADOR").arg(c.credito, 0, 'f', 2));
}

INSTANTIATE_TEST_SUITE_P(
    Caminhos, UnidentifiedCreditPaths,
    ::testing::Values(
        // 300,00 for a title of 300,00: paid, nothing left.
        Caso{"DialogoIgual", Caminho::Dialogo, 300, {300}, true, {300}, 0, 0},
        // 150,00 for 100,00: paid, 50,00 kept as the customer's credit, never as interest.
        Caso{"DialogoMaiorHaver", Caminho::Dialogo, 150, {100}, true, {100}, 50, 0},
        // The same, the clerk leaving the 50,00 unidentified.
        Caso{"DialogoMaiorNaoIdentificado", Caminho::Dialogo, 150, {100}, false, {100}, 0, 50},
        // 60,00 for 100,00: 60,00 paid, 40,00 still owed.
        Caso{"DialogoMenor", Caminho::Dialogo, 60, {100}, true, {60}, 0, 0},
        // One 300,00 payment for three instalments of 100,00 in the batch: all three paid.
        Caso{"LoteDeTres", Caminho::Lote, 300, {100, 100, 100}, true, {100, 100, 100}, 0, 0},
        // 250,00 for them: 100,00, 100,00 and 50,00 of the third.
        Caso{"LoteMenor", Caminho::Lote, 250, {100, 100, 100}, true, {100, 100, 50}, 0, 0},
        // 350,00 for them: all paid, 50,00 kept as the customer's credit.
        Caso{"LoteMaior", Caminho::Lote, 350, {100, 100, 100}, true, {100, 100, 100}, 50, 0},
        // A returned cheque of 300,00 paid by the bank's 300,00: no second credit.
        Caso{"ChequeIgual", Caminho::Cheque, 300, {300}, true, {300}, 0, 0},
        Caso{"ChequeMaior", Caminho::Cheque, 350, {300}, true, {300}, 50, 0},
        Caso{"ChequeMenor", Caminho::Cheque, 200, {300}, true, {200}, 0, 0}),
    [](const ::testing::TestParamInfo<Caso> &info) { return std::string(info.param.nome); });

} // namespace
