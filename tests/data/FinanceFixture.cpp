/*
 * Prepares a database with one company's finance records and answers the modal windows that the
 * code under test opens. SetUp seeds the settings and base rows, then installs a runner that
 * records message windows and operates the supervisor dialog. The insert helpers write rows
 * directly by SQL, bypassing the services being tested, so a test states its starting point
 * exactly. TearDown puts back the process-wide runner and pause that SetUp replaced.
 */
#include "FinanceFixture.h"

#include "core/Mensagem.h"
#include "core/SenhaMaster.h"
#include "data/ClientSession.h"
#include "platform/ui/EventWait.h"
#include "support/StoredPasswords.h"
#include "support/UserInput.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void FinanceTest::SetUp()
{
    MainModuleTest::SetUp();
    // The pause is a static shared by the whole process, so its old value is kept for TearDown;
    // zero spares the tests the wait.
    m_previousResultPause = EventWait::resultPauseMs;
    EventWait::resultPauseMs = 0;
    // The password is stored in the form StoredPasswords produces, so a test types the plain
    // 654321 and the dialog does its own check.
    db().execute("insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, UTILIZA_CAIXA_TESOURARIA, "
                 "SALVAR_LOG, SENHA_MASTER) values (1, 1, 'N', 'S', :pa0)",
                 {StoredPasswords::master("654321")});
    // The program holds the company's settings open from its start.
    clientSession().SelecionaConfig_Gerais_Empresa(1);
    aSeller(1, 1, "VENDEDOR UM");
    aCustomer(1, 1, "CLIENTE UM");
    db().execute("update CLIENTE set RAZAO = 'CLIENTE UM LTDA' where ID = 1 and ID_EMPRESA = 1");
    aPaymentType(1, "DINHEIRO");
    anAccount(1, "1.1", "RECEBIMENTOS");

    // The runner captures this fixture, so it must be removed before the fixture is destroyed. It
    // stands in for running a dialog: its return value is the dialog's result.
    m_previousRunner = ModalRunner::setRunner([this](QDialog *d) {
        if (auto *janela = qobject_cast<TfrmMensagem *>(d)) {
            // Text and colour are appended together, so the same index in both lists describes one
            // window.
            windowTexts << janela->lblMensagem->text();
            windowColours << janela->PainelMensagem->palette().color(QPalette::Window);
            return int(QDialog::Accepted);
        }
        if (auto *senha = qobject_cast<TfSenhaMaster *>(d)) {
            // The dialog is really shown and driven by typing and clicks, so its own handlers run
            // and decide the result returned below.
            UserInput::showWindow(senha);
            if (supervisorPassword.isEmpty()) {
                UserInput::clickOn(senha->bbCancelar);
            } else {
                UserInput::type(senha->EditSenhaMasterConfirma, supervisorPassword);
                UserInput::clickOn(senha->bbOK);
            }
            return senha->result();
        }
        // Any other dialog is answered as cancelled and leaves no record.
        return int(QDialog::Rejected);
    });
}

void FinanceTest::TearDown()
{
    // The runner goes first, while the fixture is still whole, and the base teardown comes last,
    // mirroring SetUp.
    ModalRunner::setRunner(m_previousRunner);
    EventWait::resultPauseMs = m_previousResultPause;
    MainModuleTest::TearDown();
}

void FinanceTest::setting(const char *column, const QVariant &value)
{
    // A column name cannot be a bound parameter, so it is placed into the text; the value is still
    // bound.
    db().execute(QStringLiteral("update CONFIGURACOES_GERAIS set %1 = :pa0 where ID_EMPRESA = 1")
                     .arg(QLatin1String(column)),
                 {value});
    // The session holds the settings open, so without this second read the code under test would
    // go on seeing the old value.
    clientSession().SelecionaConfig_Gerais_Empresa(1);
}

void FinanceTest::aReceivable(const Receivable &r)
{
    // Values are bound in the order of :pa0 to :pa17, so a new column must be added at the same
    // position in both lists. QTD_PAGTOS stays 0 even when r.pago is given, and a document number
    // left unset is stored as null.
    db().execute(
        "insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_VENDEDOR, "
        "ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, "
        "PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO, TOTAL_MULTA, "
        "TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, QTD_PAGTOS, NUM_DOCUMENTO, "
        "NOSSONUMERO) values (:pa0, :pa1, :pa2, :pa3, 1, 0, 0, :pa4, :pa5, :pa6, :pa7, "
        ":pa8, :pa9, :pa10, :pa11, :pa12, :pa13, :pa14, :pa15, 0, :pa16, :pa17)",
        {r.id, r.empresa, r.cliente, r.vendedor, QString::fromLatin1(r.tipo), r.numNota, r.parcela,
         r.parcelaDe, r.emissao, r.vencimento, r.valor, r.pago, r.multa, r.juros, r.desconto,
         r.outros, r.numDocumento, r.nossoNumero});
}

void FinanceTest::aReceivablePayment(int id, int receivable, int parcelaPg, const QDate &data,
                                     double valor, double juros, int tipoPagamento)
{
    // The receivable must already exist, since the database refuses a payment pointing at a
    // missing one. The statement does not touch the receivable's own totals; a test that needs
    // them sets them through Receivable.
    db().execute(
        "insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, "
        "ID_TIPO_PAGAMENTO, ID_EMPRESA, ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, "
        "ID_CAIXA, DT_PAGAMENTO, VALOR, VALOR_JUROS, VALOR_MULTA, VALOR_DESCONTO, "
        "VALOR_OUTROS) values (:pa0, :pa1, :pa2, 1, 0, :pa3, 0, 0, :pa4, :pa5, :pa6, 0, 0, "
        "0)",
        {id, receivable, tipoPagamento, parcelaPg, data, valor, juros});
}

void FinanceTest::aPayable(const Payable &p)
{
    // A payable starts as instalment 1 of 1 with nothing paid; unlike a receivable, its totals
    // cannot be preset here.
    db().execute(
        "insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, "
        "ID_CHEQUE_EXT, ID_CHEQUE_INT, ID_USUARIO, TIPO_LANCAMENTO, PARCELA, PARCELA_DE, "
        "DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_NOTA, SERIE_NOTA, TOTAL_PAGO, TOTAL_MULTA, "
        "TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, QTD_PAGTOS) values (:pa0, :pa1, :pa2, "
        "1, 0, 0, 0, 'N', 1, 1, :pa3, :pa4, :pa5, :pa6, :pa7, 0, 0, 0, 0, 0, 0)",
        {p.id, p.empresa, p.fornecedor, p.emissao, p.vencimento, p.valor,
         QString::fromLatin1(p.numNota), QString::fromLatin1(p.serie)});
}

void FinanceTest::aPayablePayment(int id, int payable, int parcelaPg, const QDate &data,
                                  double valor, int tipoPagamento)
{
    // The payment is booked to chart account 1, which SetUp creates.
    db().execute("insert into LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, "
                 "ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, "
                 "ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR, VALOR_JUROS, VALOR_MULTA, "
                 "VALOR_DESCONTO, VALOR_OUTROS) values (:pa0, :pa1, 1, :pa2, 0, 0, 1, 0, 0, :pa3, "
                 ":pa4, :pa5, 0, 0, 0, 0)",
                 {id, payable, tipoPagamento, parcelaPg, data, valor});
}

void FinanceTest::aPaymentType(int id, const QString &descricao, const char *somarCaixa)
{
    db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, ID_NFCE_PAGTO, "
                 "ID_NFCE_BANDEIRACARTAO) values (:pa0, :pa1, :pa2, 1, 0)",
                 {id, descricao, QString::fromLatin1(somarCaixa)});
}

void FinanceTest::anAccount(int id, const QString &conta, const QString &descricao)
{
    db().execute("insert into PLANO_CONTA (ID, CONTA, DESCRICAO, ID_EMPRESA) "
                 "values (:pa0, :pa1, :pa2, 1)",
                 {id, conta, descricao});
}

void FinanceTest::aBankAccount(int id, int planoConta)
{
    // The account number is derived from the key, so accounts stay distinct: id 3 gives "3-0".
    db().execute("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, TIPO_CONTA, "
                 "AGENCIA, NUM_CONTA, CORRENTISTA) values (:pa0, 0, 1, :pa1, 'C', '1234', :pa2, "
                 "'EMPRESA')",
                 {id, planoConta, QStringLiteral("%1-0").arg(id)});
}

void FinanceTest::aStatementLine(int id, int conta, const QDate &dia, double credito, double debito,
                                 bool conciliado, int planoConta)
{
    // The type follows the credit alone: credit 50 gives 'C', while credit 0 gives 'D' even if the
    // debit is 0 too.
    db().execute("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, "
                 "VALOR_CREDITO, VALOR_DEBITO, TIPO, ID_PLANO_CONTA, CONCILIADO) values (:pa0, "
                 ":pa1, :pa2, 'DOC', 'LANCAMENTO', :pa3, :pa4, :pa5, :pa6, :pa7)",
                 {id, conta, dia, credito, debito, QString(credito > 0 ? "C" : "D"), planoConta,
                  QString(conciliado ? "S" : "N")});
}

QList<int> FinanceTest::ints(ClientDataSet *ds, const char *field)
{
    QList<int> out;
    // Walks the dataset's own cursor and leaves it past the last row, so a caller that needs a
    // current row must position it again. An empty dataset gives an empty list.
    for (ds->first(); !ds->eof(); ds->next())
        out << ds->fieldByName(QString::fromLatin1(field))->asInteger();
    return out;
}

QStringList FinanceTest::texts(ClientDataSet *ds, const char *field)
{
    QStringList out;
    // Moves the cursor in the same way as ints().
    for (ds->first(); !ds->eof(); ds->next())
        out << ds->fieldByName(QString::fromLatin1(field))->asString();
    return out;
}
