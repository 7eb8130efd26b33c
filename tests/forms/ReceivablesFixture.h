#pragma once

#include "CashBookFixture.h"

#include "support/ScriptedMessages.h"

#include "core/ParamRelDinamico.h"
#include "finance/accounts/receivables/LancamentosAReceber_BaixaEmLote.h"
#include "finance/banking/bank/CadBancoContaExtrato.h"
#include "platform/os/UserDataFolder.h"
#include "platform/ui/RadioGroup.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>

#include <optional>

// The receivables' batch settlement, while it lives, without the pauses that keep its gauge
// moving and with its list of rows written in a folder of its own; as it was after.
class BatchWithoutPauses
{
public:
    BatchWithoutPauses()
    {
        UserDataFolder::setPath(m_pasta.path());
        TfLancamentosAReceber_BaixaEmLote::pausaGravarMs = 0;
        TfLancamentosAReceber_BaixaEmLote::pausaRecalcularMs = 0;
    }
    ~BatchWithoutPauses()
    {
        TfLancamentosAReceber_BaixaEmLote::pausaGravarMs = 100;
        TfLancamentosAReceber_BaixaEmLote::pausaRecalcularMs = 50;
        UserDataFolder::setPath(QString());
    }

private:
    QTemporaryDir m_pasta;
};

// A receivables test: the cash-book company with customer 1 ("CLIENTE UM") of seller 1,
// payment type 1 ("DINHEIRO"), the cash opened on demand, receivable settings of 3 % a month
// interest, 2 % fine, no grace and 20 security days, bank account 1 and a fixed "today".
class ReceivablesTest : public CashBookTest
{
protected:
    void SetUp() override
    {
        CashBookTest::SetUp();
        aSeller(1, 1, "VENDEDOR UM");
        aCustomer(1, 1, "CLIENTE UM", 1);
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, ID_NFCE_PAGTO, "
                     "ID_NFCE_BANDEIRACARTAO) values (1, 'DINHEIRO', 'S', 1, 0)");
        db().execute("update CONFIGURACOES_GERAIS set UTILIZA_CAIXA_TESOURARIA = 'N', "
                     "CONTA_RECEBER_JUROS = 3, CONTA_RECEBER_MULTA = 2, "
                     "CONTA_RECEBER_DESCONTO = 0, CONTA_RECEBER_DIA_CARRENCIA = 0, "
                     "CONTA_RECEBER_SEG_DIAS_BAIXA = 20 where ID_EMPRESA = 1");
        db().execute("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, "
                     "TIPO_CONTA, AGENCIA, NUM_CONTA, CORRENTISTA) values (1, 0, 1, 2, 'C', "
                     "'1234', '5678-9', 'EMPRESA')");
        DMClient->SelecionaConfig_Gerais_Empresa(1);
        today(kHoje);
    }

    static inline const QDate kHoje{2026, 4, 20};

    // A receivable of customer 1, by hand, of the value given.
    void aReceivable(int id, double valor, const QDate &vencimento, const char *tipo = "M",
                     int numNota = 0, int parcela = 1, int parcelaDe = 1)
    {
        db().execute("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_VENDEDOR, "
                     "ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, "
                     "PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO, "
                     "TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, "
                     "QTD_PAGTOS, NUM_DOCUMENTO) values (:pa0, 1, 1, 1, 1, 0, :pa1, :pa2, :pa3, "
                     ":pa4, :pa5, :pa6, :pa7, :pa8, 0, 0, 0, 0, 0, 0, 0, 'DOC-1')",
                     {id, kUsuario, QString::fromLatin1(tipo), numNota, parcela, parcelaDe,
                      vencimento.addDays(-30), vencimento, valor});
    }

    // A stored column of a receivable.
    QVariant receivable(int id, const QString &column)
    {
        return scalar("select " + column + " from LANCAMENTO_A_RECEBER where ID = :pa0", {id});
    }
    int count(const QString &table, const QString &where = "1 = 1")
    {
        return scalar("select count(*) from " + table + " where " + where).toInt();
    }

    // The questions a settlement asks: the destination chooser answered with destino, the
    // bank statement that follows saved on account "5678-9" (its title kept). Nothing for
    // another dialog.
    std::optional<int> answerSettlement(QDialog *d)
    {
        if (auto *escolha = qobject_cast<TfParamRelDinamico *>(d)) {
            if (destino < 0)
                return int(QDialog::Rejected);
            showWindow(escolha);
            UserInput::press(escolha->rgTipoParam->button(destino), Qt::Key_Space);
            UserInput::clickOn(escolha->bbOK);
            return escolha->result();
        }
        if (auto *extrato = qobject_cast<TfCadBancoContaExtrato *>(d)) {
            showWindow(extrato);
            extratoTitulo = extrato->windowTitle();
            choose(extrato->DBLCBOxIDContaBancaria, "5678-9 - BANCO PADRÃO");
            UserInput::clickOn(extrato->bbGravar);
            return int(extrato->bConfirmar ? QDialog::Accepted : QDialog::Rejected);
        }
        return std::nullopt;
    }

    // The receivables' batch settlement as its clerk runs it: every title marked, into the cash
    // book, as DINHEIRO; its result. Nothing for another dialog.
    std::optional<int> answerBatch(QDialog *d)
    {
        auto *lote = qobject_cast<TfLancamentosAReceber_BaixaEmLote *>(d);
        if (!lote)
            return std::nullopt;
        showWindow(lote);
        UserInput::clickOn(lote->sbMTodos);
        UserInput::clickOn(lote->rgTipoParam->button(0));
        choose(lote->dblTipoRecebimento, "DINHEIRO");
        UserInput::clickOn(lote->bbGravar);
        return lote->result();
    }

    // A reconciled row of bank account 1's statement (under account 2 for a credit, 3 for a
    // debit); rows the program writes afterwards take keys from 100.
    void aStatementRow(int id, const QDate &dia, double credito, double debito)
    {
        db().execute("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, ID_PLANO_CONTA, TIPO, "
                     "DESCRICAO, DOCUMENTO, DATA, NUM_CHEQUE, VALOR_CREDITO, VALOR_DEBITO, "
                     "CONCILIADO) values (:pa0, 1, :pa1, :pa2, 'MOVIMENTO', 'DOC', :pa3, 0, :pa4, "
                     ":pa5, 'S')",
                     {id, credito > 0 ? 2 : 3, credito > 0 ? "C" : "D", dia, credito, debito});
        db().execute("alter sequence GEN_BANCO_CONTA_EXTRATO_ID restart with 100");
    }
    // A credit of `valor` a bank return wrote on bank account 1's statement on `dia` for a line
    // of no known boleto ("NÃO IDENTIFICADO - PAGADOR"), as the return's run records it: its
    // statement row `id`, the return file 60 and its line 2, nosso número 99.
    void anUnidentifiedCredit(int id, double valor, const QDate &dia)
    {
        db().execute("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, ID_PLANO_CONTA, TIPO, "
                     "DESCRICAO, DOCUMENTO, DATA, NUM_CHEQUE, VALOR_CREDITO, VALOR_DEBITO, "
                     "CONCILIADO) values (:pa0, 1, 2, 'C', 'NÃO IDENTIFICADO - PAGADOR', "
                     "'00000000099', :pa1, 0, :pa2, 0, 'S')",
                     {id, dia, valor});
        db().execute("insert into RETORNO_COBRANCA (ID, ID_EMPRESA, ID_BANCO_CONTA, "
                     "NUMERO_ARQUIVO, HASH_SHA256, LINHAS_REGISTRADAS) values (:pa0, 1, 1, 60, "
                     ":pa1, 'S')",
                     {id, QString(64, QLatin1Char('a'))});
        db().execute("insert into RETORNO_COBRANCA_LINHA (ID_BANCO_CONTA, IDENTIDADE, ID_EMPRESA, "
                     "ID_RETORNO_COBRANCA, LINHA, NOSSO_NUMERO, DATA_OCORRENCIA, "
                     "ID_BANCO_CONTA_EXTRATO, NAO_IDENTIFICADO, DESCRICAO_CREDITO) values (1, "
                     ":pa0, 1, :pa1, 2, '99', :pa2, :pa1, 'S', 'NÃO IDENTIFICADO - PAGADOR')",
                     {QString(64, QLatin1Char('b')), id, dia});
        db().execute("alter sequence GEN_BANCO_CONTA_EXTRATO_ID restart with 100");
    }
    // The credit as it was before a settlement took it: no payment's use of it, named on the
    // statement as the return named it, and no customer's credit kept from it.
    void expectTheUnidentifiedCreditBack()
    {
        EXPECT_EQ(count("RETORNO_COBRANCA_USO"), 0);
        EXPECT_EQ(scalar("select list(DESCRICAO) from BANCO_CONTA_EXTRATO where TIPO = 'C'")
                      .toString(),
                  QStringLiteral("NÃO IDENTIFICADO - PAGADOR"));
        EXPECT_DOUBLE_EQ(scalar("select coalesce(sum(VALOR_HAVER - VALOR_HAVER_USADO), 0) from "
                                "CLIENTE_TROCA_HAVER")
                             .toDouble(),
                         0);
    }
    // The question a settlement of `total` asks about that credit of `valor`, first part.
    static QString unidentifiedCreditQuestion(double valor)
    {
        return QStringLiteral("Atenção...\nO extrato da conta BANCO PADRÃO ag. 1234 c/c 5678-9 "
                              "tem um crédito não identificado de R$ %1")
            .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor, 'f', 2));
    }

    // A saved daily balance of bank account 1.
    void aSavedBalance(const QDate &dia, double saldo)
    {
        db().execute("insert into BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA, DATA, SALDO) values "
                     "(1, :pa0, :pa1)",
                     {dia, saldo});
    }
    // Bank account 1 as a back-dated posting finds it: 1.000,00 in five days back and 200,00 out
    // two days back, both days saved (1.000,00 and 800,00).
    void anAccountWithSavedDays()
    {
        aStatementRow(1, kHoje.addDays(-5), 1000, 0);
        aStatementRow(2, kHoje.addDays(-2), 0, 200);
        aSavedBalance(kHoje.addDays(-5), 1000);
        aSavedBalance(kHoje.addDays(-2), 800);
    }
    // The saved balances of bank account 1 as "yyyy-mm-dd=balance", in date order.
    QString savedBalances()
    {
        return scalar("select list(DATA || '=' || SALDO, ' ') from (select * from "
                      "BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 1 order by DATA)")
            .toString();
    }
    // The user's cash of the day, open.
    void anOpenCash(const QDate &dia)
    {
        db().execute("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO) "
                     "values (50, 1, :pa0, :pa1, 'T', 'N')",
                     {kUsuario, dia});
    }

    // Types into an edit and leaves it.
    static void leave(QLineEdit *e, const QString &text) { UserInput::typeAndLeave(e, text); }

    int destino = 0; // chooser answer: 0 cash, 1 bank, -1 cancel
    QString extratoTitulo;
};
