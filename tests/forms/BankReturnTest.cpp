// Reading a bank's return file and settling the paid titles into the receivables, the cash
// book, the account's statement and the collection history.
#include "BankCollectionFixture.h"
#include "support/UserInput.h"

#include "support/Screenshots.h"

#include "collection/Boleto.h"
#include "finance/banking/bank/RetornoCobranca.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "finance/banking/bank/RetornoCobrancaBaixa.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/Cp1252.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

// A line of a flat file: blanks with values put at 1-based positions.
class Linha
{
public:
    explicit Linha(int tamanho) : m_texto(tamanho, QLatin1Char(' ')) {}
    Linha &at(int inicio, const QString &valor)
    {
        m_texto.replace(inicio - 1, valor.size(), valor);
        return *this;
    }
    operator QString() const { return m_texto; }

private:
    QString m_texto;
};

QString centavos(double v)
{
    return QString::number(qRound64(v * 100)).rightJustified(13, QLatin1Char('0'));
}

// One title of Bradesco's CNAB 400 return of account 1234 / 12345-6, carteira 09.
struct TituloRetorno
{
    QString ocorrencia; // "06" liquidation, "02" registration confirmed
    QString nossoNumero;
    QDate vencimento, pagamento;
    double valor, desconto = 0, juros = 0;
    double abatimento = 0, tarifa = 0; // the bank's rebate and its collection fee
    double pago = -1;                  // what the bank paid, when not the title's value
    QString dataOcorrencia{};          // the occurrence date as written, when not `pagamento`
};

QString detalhe(const TituloRetorno &t)
{
    const double recebido =
        t.pago >= 0 ? t.pago : t.valor - t.desconto - t.abatimento + t.juros;
    const QString dia =
        t.dataOcorrencia.isEmpty() ? t.pagamento.toString("ddMMyy") : t.dataOcorrencia;
    return Linha(400)
        .at(1, "102")
        .at(4, "11222333000181")
        .at(21, "00090123400123456")
        .at(71, t.nossoNumero.rightJustified(11, '0'))
        .at(109, t.ocorrencia + dia + "DOC       ")
        .at(147, t.vencimento.toString("ddMMyy") + centavos(t.valor))
        .at(176, centavos(t.tarifa))
        .at(228, centavos(t.abatimento))
        .at(241, centavos(t.desconto) + centavos(recebido) + centavos(t.juros))
        .at(296, t.pagamento.toString("ddMMyy"))
        .at(319, "0000000000");
}

class BankReturnTest : public BankCollectionTest
{
protected:
    // Writes the return file numbered `numero` with the titles given; its path.
    QString returnFile(int numero, const QList<TituloRetorno> &titulos)
    {
        QStringList linhas{Linha(400)
                               .at(1, "02RETORNO01COBRANCA")
                               .at(27, "00000000000004567890")
                               .at(47, "LOJA EXEMPLO LTDA")
                               .at(77, "237BRADESCO")
                               .at(95, "200426")
                               .at(109, QString::number(numero).rightJustified(5, '0'))
                               .at(380, "200426")
                               .at(395, "000001")};
        for (const TituloRetorno &t : titulos)
            linhas << detalhe(t);
        linhas << Linha(400).at(1, "9").at(395, QString::number(linhas.size() + 1).rightJustified(6, '0'));
        const QString path = m_dir.filePath(QStringLiteral("CB%1.RET").arg(numero));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Cp1252::encode(linhas.join("\r\n") + "\r\n"));
        return path;
    }

    // The screen after reading the file for account 5.
    std::unique_ptr<TfrmRetornoCobranca> readFile(const QString &path)
    {
        auto tela = std::make_unique<TfrmRetornoCobranca>();
        showWindow(tela.get());
        UserInput::type(tela->AbrirArquivo, path);
        UserInput::clickOn(tela->btnLer);
        return tela;
    }

    QString payment(int idReceber)
    {
        // The rates keep five places; shown here with two.
        return scalar("select VALOR || '|' || VALOR_DESCONTO || '|' || VALOR_JUROS || '|' || "
                      "cast(TAXA_DESCONTO as numeric(9, 2)) || '|' || "
                      "cast(TAXA_JUROS as numeric(9, 2)) || '|' || DIAS_PG || '|' || DT_PAGAMENTO "
                      "|| '|' || ID_TIPO_PAGAMENTO from LANCAMENTO_A_RECEBER_PG where "
                      "ID_LANCAMENTO_A_RECEBER = :pa0",
                      {idReceber})
            .toString();
    }

    // A boleto the account registered under a number for a customer.
    void aBoleto(int idConta, qint64 nossoNumero, int cliente)
    {
        db().execute("insert into TITULO_COBRANCA (ID_BANCO_CONTA, NOSSO_NUMERO, ID_EMPRESA, "
                     "ID_CLIENTE, NUM_REMESSA) values (:pa0, :pa1, 1, :pa2, 1)",
                     {idConta, nossoNumero, cliente});
    }

    // The rows a run writes, counted together.
    QString written()
    {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(count("LANCAMENTO_A_RECEBER_PG"))
            .arg(count("BANCO_CONTA_EXTRATO"))
            .arg(count("HISTORICO_COBRANCA"))
            .arg(count("CAIXA_MOVIMENTO", "ID > 0"));
    }

    const QDate venc{2026, 4, 10};
};

TEST_F(BankReturnTest, PaidTitlesSettleTheirReceivablesOnceAndTheSameFileIsRefused)
{
    anIssuedReceivable(1, 100, venc, 5, "11");
    anIssuedReceivable(2, 50, QDate(2026, 4, 20), 5, "00000000012");
    anIssuedReceivable(3, 70, venc, 5, "13");
    // The same number on another account, and on this account in another company, is not
    // this file's title.
    anIssuedReceivable(4, 100, venc, 6, "11");
    const QString arquivo = returnFile(
        7, {{"06", "11", venc, QDate(2026, 4, 13), 100, 5, 2},
            {"06", "12", QDate(2026, 4, 20), QDate(2026, 4, 18), 50},
            {"02", "13", venc, QDate(2026, 4, 13), 70},
            {"06", "99", venc, QDate(2026, 4, 13), 10}});

    auto tela = readFile(arquivo);
    ASSERT_EQ(tela->cdsBoletos->recordCount(), 4) << messages->texts().join("\n").toStdString();
    EXPECT_EQ(tela->lblTotalSelect->text(), "4");
    EXPECT_EQ(tela->lblValorTotalSelecionado->text(), "230,00");
    tela->cdsBoletos->first();
    EXPECT_EQ(tela->cdsBoletos->fieldByName("NOSSO_NUMERO")->asString(), "00000000011");
    // Bradesco's return carries no payer name: the receivable's customer is shown.
    EXPECT_EQ(tela->cdsBoletos->fieldByName("NOME_CLIENTE")->asString(), "CLIENTE UM");
    tela->cdsBoletos->last();
    EXPECT_EQ(tela->cdsBoletos->fieldByName("NOME_CLIENTE")->asString(), "");
    ASSERT_TRUE(tela->btnProcessarRetorno->isEnabled());
    screenshotIfAsked(tela.get(), "RetornoCobranca");

    UserInput::clickOn(tela->btnProcessarRetorno);
    // The paid title no boleto of the account carries is named by its line, nothing written.
    EXPECT_TRUE(messages->contains("Processo concluído com sucesso!\n\nNenhum boleto desta conta "
                                   "tem este nosso número: nada foi baixado.\nLinha 5, nosso nº "
                                   "00000000099"))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(payment(1), "97.00|5.00|2.00|5.00|2.00|-3|2026-04-13|1");
    EXPECT_EQ(payment(2), "50.00|0.00|0.00|0.00|0.00|2|2026-04-18|1");
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG", "ID_LANCAMENTO_A_RECEBER in (3, 4)"), 0);
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 97);
    EXPECT_EQ(scalar("select list(DOCUMENTO || '|' || DESCRICAO || '|' || VALOR_CREDITO || '|' "
                     "|| DATA, ';') from (select * from BANCO_CONTA_EXTRATO order by DATA)")
                  .toString(),
              "00000000011|CLIENTE UM|97.00|2026-04-13;00000000012|CLIENTE UM|50.00|2026-04-18");
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO", "ID_BANCO_CONTA = 5"), 2);
    EXPECT_EQ(scalar("select OCORRENCIA || '|' || DATA from HISTORICO_COBRANCA where "
                     "ID_LANCTO_A_RECEBER = 1")
                  .toString(),
              "06-Liquidação Normal|2026-04-13");
    // Bank payments move no money in the cash: their movements are zero.
    EXPECT_EQ(scalar("select list(distinct VALOR_CREDITO || '/' || VALOR_DEBITO) from "
                     "CAIXA_MOVIMENTO M join LANCAMENTO_A_RECEBER_PG P on P.ID_CAIXA_MOVIMENTO = M.ID")
                  .toString(),
              "0.00/0.00");
    EXPECT_EQ(account(5, "ULTIMO_RET_COBRANCA").toInt(), 7);
    // Every day from the first occurrence to the last has its saved balance.
    EXPECT_EQ(scalar("select list(SALDO, ';') from (select SALDO from BANCO_CONTA_SALDO_DIA "
                     "where ID_BANCO_CONTA = 5 and DATA in ('2026-04-13', '2026-04-18') order by DATA)")
                  .toString(),
              "97.00;147.00");

    const QString antes = written();
    messages->clear();
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_TRUE(messages->contains("Arquivo de retorno já processado! O processo será abortado."));
    EXPECT_EQ(written(), antes);
}

// A bank that does not number its returns: its fees are debited (2,50 beside the paid title,
// 1,00 for the registration, on the day's row), and the same file read again, under its name or
// another, is refused by its content: nothing is paid or charged twice.
// 100,00 in, 2,50 and 1,00 out: 96,50 on 13/04.
TEST_F(BankReturnTest, AFileNumberedZeroDebitsEveryFeeOnceAndIsRefusedWhenReadAgain)
{
    anIssuedReceivable(1, 100, venc, 5, "11");
    anIssuedReceivable(2, 70, venc, 5, "12");
    TituloRetorno pago{"06", "11", venc, QDate(2026, 4, 13), 100};
    pago.tarifa = 2.50;
    TituloRetorno registrado{"02", "12", venc, QDate(2026, 4, 13), 70};
    registrado.tarifa = 1.00;
    const QString arquivo = returnFile(0, {pago, registrado});
    auto tela = readFile(arquivo);
    UserInput::clickOn(tela->btnProcessarRetorno);
    ASSERT_TRUE(messages->contains("Processo concluído com sucesso!"))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(scalar("select list(TIPO || ' ' || VALOR_CREDITO || ' ' || VALOR_DEBITO, ';') from "
                     "(select * from BANCO_CONTA_EXTRATO order by ID)")
                  .toString(),
              "C 100.00 0.00;D 0.00 2.50;D 0.00 1.00");
    EXPECT_DOUBLE_EQ(scalar("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 5 and "
                            "DATA = '2026-04-13'")
                         .toDouble(),
                     96.50);
    EXPECT_EQ(scalar("select NUMERO_ARQUIVO || ' ' || ID_BANCO_CONTA || ' ' || DATA_ARQUIVO from "
                     "RETORNO_COBRANCA")
                  .toString(),
              "0 5 2026-04-20");
    const QString depoisDaPrimeira = written();

    messages->clear();
    UserInput::clickOn(tela->btnProcessarRetorno);
    const QString copia = m_dir.filePath("OUTRO-NOME.RET");
    ASSERT_TRUE(QFile::copy(arquivo, copia));
    tela = readFile(copia);
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_EQ(messages->count("Arquivo de retorno já processado! O processo será abortado."), 2)
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(written(), depoisDaPrimeira);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO", "TIPO = 'D'"), 2);
}

// A numbered file read again after a later one (file 7, then 8, then 7 once more, its content
// changed by the bank's resend) is refused by its number and date: the counter alone remembers
// only the last file.
TEST_F(BankReturnTest, AnOlderNumberedFileReadAgainIsRefused)
{
    anIssuedReceivable(1, 100, venc, 5, "11");
    anIssuedReceivable(2, 50, venc, 5, "12");
    TituloRetorno registro{"02", "12", venc, QDate(2026, 4, 13), 50};
    registro.tarifa = 25;
    for (const auto &[numero, titulos] :
         {std::pair{7, QList<TituloRetorno>{registro}},
          std::pair{8, QList<TituloRetorno>{{"06", "11", venc, QDate(2026, 4, 14), 100}}}}) {
        auto tela = readFile(returnFile(numero, titulos));
        UserInput::clickOn(tela->btnProcessarRetorno);
    }
    ASSERT_EQ(messages->count("Processo concluído com sucesso!"), 2)
        << messages->texts().join("\n").toStdString();
    messages->clear();
    registro.valor = 50.01; // resent with another line: another content, the same number
    auto tela = readFile(returnFile(7, {registro}));
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_TRUE(messages->contains("Arquivo de retorno já processado! O processo será abortado."))
        << messages->texts().join("\n").toStdString();
    // The registration's 25,00 once.
    EXPECT_EQ(scalar("select list(VALOR_DEBITO) from BANCO_CONTA_EXTRATO where TIPO = 'D'").toString(), "25.00");
}

// A boleto of two instalments of 100,00 (due 10/04 and 20/04) that the bank paid 80,00: the
// instalment due first takes the 80,00 and owes 20,00; the other one is not touched (no payment
// of zero, nothing negative). The account gets 80,00.
TEST_F(BankReturnTest, AGroupedBoletoPaidInPartPaysItsInstalmentsInDueDateOrder)
{
    anIssuedReceivable(1, 100, QDate(2026, 4, 20), 5, "20");
    anIssuedReceivable(2, 100, venc, 5, "20");
    aBoleto(5, 20, 1);
    TituloRetorno parcial{"06", "20", venc, QDate(2026, 4, 15), 200};
    parcial.pago = 80;
    auto tela = readFile(returnFile(8, {parcial}));
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_TRUE(messages->contains("Processo concluído com sucesso!"))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(scalar("select list(ID_LANCAMENTO_A_RECEBER || ':' || VALOR, ';') from "
                     "LANCAMENTO_A_RECEBER_PG")
                  .toString(),
              "2:80.00");
    EXPECT_DOUBLE_EQ(receivable(2, "TOTAL_PAGO").toDouble(), 80);
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 0);
    EXPECT_EQ(scalar("select list(VALOR_CREDITO) from BANCO_CONTA_EXTRATO").toString(), "80.00");
    EXPECT_EQ(count("HISTORICO_COBRANCA"), 1);
}

// One number on the receivables of two customers (given twice before the database refused it):
// whose boleto the bank paid cannot be told, and nothing is written; once the boleto is known to
// be customer 2's, only customer 2's receivable is paid.
TEST_F(BankReturnTest, ANumberOfTwoCustomersPaysNoOneElsesReceivable)
{
    aCustomer(2, 1, "CLIENTE DOIS", 1);
    anIssuedReceivable(1, 150, venc, 5, "30");
    anIssuedReceivable(2, 150, venc, 5, "30");
    db().execute("update LANCAMENTO_A_RECEBER set ID_CLIENTE = 2 where ID = 2");
    auto tela = readFile(returnFile(9, {{"06", "30", venc, QDate(2026, 4, 13), 150}}));
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_TRUE(messages->contains("O nosso número foi dado a lançamentos de mais de um cliente: "
                                   "nada foi baixado. Emita novamente os boletos desses "
                                   "lançamentos e baixe este pagamento à mão.\nLinha 2, nosso nº "
                                   "00000000030"))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(written(), "0 0 0 0");

    aBoleto(5, 30, 2);
    messages->clear();
    tela = readFile(returnFile(10, {{"06", "30", venc, QDate(2026, 4, 13), 150}}));
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_EQ(scalar("select list(ID_LANCAMENTO_A_RECEBER || ':' || VALOR) from "
                     "LANCAMENTO_A_RECEBER_PG")
                  .toString(),
              "2:150.00");
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 0);
}

// Lines the bank cannot mean refuse the whole file before anything is written, each named by
// its line and field. The boletos were issued on 11/03/2026 (30 days before they fall due).
TEST_F(BankReturnTest, ImpossibleDatesAndAmountsWriteNothing)
{
    anIssuedReceivable(1, 100, venc, 5, "11");
    anIssuedReceivable(2, 100, venc, 5, "12");
    TituloRetorno bom{"06", "11", venc, QDate(2026, 4, 13), 100};
    const auto titulo = [&](auto muda) {
        TituloRetorno t{"06", "12", venc, QDate(2026, 4, 13), 100};
        muda(t);
        return t;
    };
    const struct
    {
        TituloRetorno titulo;
        const char *defeito;
    } casos[] = {
        {titulo([](TituloRetorno &t) { t.dataOcorrencia = "310226"; }),
         "Linha 3, nosso nº 00000000012: data da ocorrência inválida ou em branco"},
        {titulo([](TituloRetorno &t) { t.pago = 0; }),
         "Linha 3, nosso nº 00000000012: valor pago zerado"},
        {titulo([](TituloRetorno &t) { t.tarifa = 99999999999.99; }),
         "Linha 3, nosso nº 00000000012: tarifa (R$ 99.999.999.999,99) acima do limite de "
         "R$ 1.000,00"},
        {titulo([](TituloRetorno &t) { t.tarifa = 100.01; }),
         "Linha 3, nosso nº 00000000012: tarifa (R$ 100,01) acima do valor pago (R$ 100,00)"},
        {titulo([](TituloRetorno &t) { t.dataOcorrencia = "010100"; }),
         "Linha 3, nosso nº 00000000012: data da ocorrência (01/01/2000) anterior à emissão do "
         "boleto (11/03/2026)"},
        {titulo([](TituloRetorno &t) { t.pago = 99999999999.99; }),
         "Linha 3, nosso nº 00000000012: valor pago (R$ 99.999.999.999,99) acima de 10 vezes o "
         "valor do título (R$ 100,00)"},
        // A registration's fee stands on its date too.
        {titulo([](TituloRetorno &t) {
             t.ocorrencia = "02";
             t.tarifa = 2.5;
             t.dataOcorrencia = "010100";
         }),
         "Linha 3, nosso nº 00000000012: data da ocorrência (01/01/2000) anterior à emissão do "
         "boleto (11/03/2026)"},
    };
    int numero = 20;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.defeito);
        messages->clear();
        auto tela = readFile(returnFile(numero++, {bom, c.titulo}));
        UserInput::clickOn(tela->btnProcessarRetorno);
        EXPECT_TRUE(messages->contains("O arquivo de retorno tem dados inválidos e nada foi "
                                       "gravado:\n" + QString::fromUtf8(c.defeito)))
            << messages->texts().join("\n").toStdString();
        EXPECT_EQ(written(), "0 0 0 0");
        EXPECT_TRUE(account(5, "ULTIMO_RET_COBRANCA").isNull());
        EXPECT_EQ(count("RETORNO_COBRANCA"), 0);
    }
}

// A grouped boleto of 100,00 (due 10/04) and 200,50 (due 20/04) whose first instalment was paid
// in cash, then paid whole at the bank: 300,50 with a fee of 2,50. The statement holds the bank's
// 300,50 and 2,50; the second instalment takes its 200,50 and owes nothing; the first is left as
// the cash paid it; 300,50 - 200,50 = 100,00 is the customer's, kept as its credit ("haver").
TEST_F(BankReturnTest, AGroupedBoletoWithAnInstalmentPaidInCashKeepsTheCreditAndTheExcess)
{
    anIssuedReceivable(1, 100, venc, 5, "50");
    anIssuedReceivable(2, 200.50, QDate(2026, 4, 20), 5, "50");
    aBoleto(5, 50, 1);
    ReceivableSettlement::Titulo t;
    t.id = 1;
    t.idEmpresa = 1;
    t.nomeCliente = "CLIENTE UM";
    t.vencimento = venc;
    ReceivableSettlement::Pagamento p;
    p.data = QDate(2026, 4, 10);
    p.idTipoPagamento = 1;
    p.valor = 100;
    ASSERT_GT(ReceivableSettlement::baixar(t, p, ReceivableSettlement::Destino::Caixa, 2), 0)
        << messages->texts().join("\n").toStdString();
    messages->clear();

    TituloRetorno grupo{"06", "50", venc, QDate(2026, 4, 15), 300.50};
    grupo.tarifa = 2.50;
    auto tela = readFile(returnFile(40, {grupo}));
    messages->answerYes();
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_TRUE(messages->contains(
        "Processo concluído com sucesso!\n\nO banco pagou mais do que os lançamentos deviam: o "
        "valor recebido foi lançado no extrato, e o excedente é do cliente, para devolver ou "
        "guardar como haver.\nLinha 2, nosso nº 00000000050, CLIENTE UM: excedente de R$ 100,00"))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(scalar("select list(TIPO || ' ' || VALOR_CREDITO || ' ' || VALOR_DEBITO, ';') from "
                     "(select * from BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = 5 order by ID)")
                  .toString(),
              "C 300.50 0.00;D 0.00 2.50");
    EXPECT_EQ(scalar("select list(ID_LANCAMENTO_A_RECEBER || ':' || VALOR, ';') from (select * "
                     "from LANCAMENTO_A_RECEBER_PG order by ID)")
                  .toString(),
              "1:100.00;2:200.50");
    EXPECT_DOUBLE_EQ(receivable(2, "TOTAL_PAGO").toDouble(), 200.50);
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 100);
    // 300,50 - 2,50 = 298,00 on 15/04.
    EXPECT_DOUBLE_EQ(scalar("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 5 and "
                            "DATA = '2026-04-15'")
                         .toDouble(),
                     298.00);
    EXPECT_DOUBLE_EQ(scalar("select VALOR_HAVER - VALOR_HAVER_USADO from CLIENTE_TROCA_HAVER "
                            "where ID_CLIENTE = 1 and ID_EMPRESA = 1")
                         .toDouble(),
                     100.00);
}

// A title of 300,00 paid at the counter and then at the bank: the bank's 300,00 and its fee of
// 2,00 are on the statement, nothing is paid twice, the collection history shows the bank's
// payment, and the 300,00 are listed for the user, who gives them back (no credit kept).
TEST_F(BankReturnTest, ATitlePaidTwiceKeepsTheBanksCreditAndListsIt)
{
    anIssuedReceivable(1, 300, venc, 5, "60");
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 300, QTD_PAGTOS = 1 where ID = 1");
    TituloRetorno duas{"06", "60", venc, QDate(2026, 4, 12), 300};
    duas.tarifa = 2;
    auto tela = readFile(returnFile(41, {duas}));
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_TRUE(messages->contains("Linha 2, nosso nº 00000000060, CLIENTE UM: excedente de "
                                   "R$ 300,00"))
        << messages->texts().join("\n").toStdString();
    EXPECT_TRUE(messages->contains("Guardar os excedentes como haver dos clientes"));
    EXPECT_EQ(scalar("select list(TIPO || ' ' || VALOR_CREDITO || ' ' || VALOR_DEBITO, ';') from "
                     "(select * from BANCO_CONTA_EXTRATO order by ID)")
                  .toString(),
              "C 300.00 0.00;D 0.00 2.00");
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "ID > 0"), 0);
    EXPECT_EQ(scalar("select OCORRENCIA || '|' || DATA from HISTORICO_COBRANCA where "
                     "ID_LANCTO_A_RECEBER = 1")
                  .toString(),
              "06-Liquidação Normal|2026-04-12");
    EXPECT_EQ(count("CLIENTE_TROCA_HAVER"), 0);
}

TEST_F(BankReturnTest, AGroupedTitleIsSharedByFaceValueWithOneCredit)
{
    anIssuedReceivable(1, 66.67, venc, 5, "20");
    anIssuedReceivable(2, 33.33, venc, 5, "20");
    auto tela = readFile(returnFile(8, {{"06", "20", venc, QDate(2026, 4, 10), 100, 0.01, 0}}));
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_EQ(scalar("select list(VALOR, ';') from (select VALOR from LANCAMENTO_A_RECEBER_PG "
                     "order by ID_LANCAMENTO_A_RECEBER)")
                  .toString(),
              "66.66;33.33");
    EXPECT_EQ(scalar("select sum(VALOR_DESCONTO) from LANCAMENTO_A_RECEBER_PG").toString(), "0.01");
    EXPECT_EQ(scalar("select list(VALOR_CREDITO) from BANCO_CONTA_EXTRATO").toString(), "99.99");
}

// One return of Bradesco's, every title of it charged a fee of 2,50 (1,00 for the
// registration):
// - title 31, 100,00 with a rebate of 9,99: 90,01 paid, the rebate is its discount, nothing
//   left open;
// - title 32, 200,00 anticipated with the bank: settled, no second credit (its money came when
//   it was anticipated);
// - title 33, grouped over 10,01 and 10,00 with 1,00 of interest and 0,01 of discount, 21,00
//   paid: the interest shared by what each owes (0,50 and 0,50), the discount likewise (0,01
//   and 0,00), so 10,01 + 0,50 - 0,01 = 10,50 and 10,00 + 0,50 = 10,50, each balance zero;
// - title 34, only registered.
// The statement: credits 90,01 and 21,00, debits of 2,50 x 3 + 1,00 = 8,50 for the fees:
// 90,01 + 21,00 - 8,50 = 102,51, as the bank's statement has it.
TEST_F(BankReturnTest, RebatesFeesAnticipatedAndGroupedTitlesLeaveTheStatementAsTheBanks)
{
    anIssuedReceivable(1, 100, venc, 5, "31");
    anIssuedReceivable(2, 200, venc, 5, "32");
    db().execute("update LANCAMENTO_A_RECEBER set ANTECIPADO = 'S' where ID = 2");
    anIssuedReceivable(3, 10.01, venc, 5, "33");
    anIssuedReceivable(4, 10.00, venc, 5, "33");
    anIssuedReceivable(5, 70, venc, 5, "34");
    const QDate dia(2026, 4, 13);
    TituloRetorno abatido{"06", "31", venc, dia, 100};
    abatido.abatimento = 9.99;
    abatido.tarifa = 2.50;
    TituloRetorno antecipado{"06", "32", venc, dia, 200};
    antecipado.tarifa = 2.50;
    TituloRetorno agrupado{"06", "33", venc, dia, 20.01, 0.01, 1.00};
    agrupado.tarifa = 2.50;
    TituloRetorno registrado{"02", "34", venc, dia, 70};
    registrado.tarifa = 1.00;
    auto tela = readFile(returnFile(12, {abatido, antecipado, agrupado, registrado}));
    UserInput::clickOn(tela->btnProcessarRetorno);
    ASSERT_TRUE(messages->contains("Processo concluído com sucesso!"))
        << messages->texts().join("\n").toStdString();

    const QString saldo = "VALOR + TOTAL_JUROS + TOTAL_MULTA + TOTAL_OUTROS + TOTAL_HONORARIOS - "
                          "TOTAL_DESCONTO - TOTAL_PAGO";
    EXPECT_EQ(scalar("select list(ID || ':' || (" + saldo + "), ' ') from (select * from "
                     "LANCAMENTO_A_RECEBER where ID <= 4 order by ID)")
                  .toString(),
              "1:0.00 2:0.00 3:0.00 4:0.00");
    EXPECT_EQ(payment(1), "90.01|9.99|0.00|9.99|0.00|-3|2026-04-13|1");
    EXPECT_EQ(scalar("select list(VALOR || '/' || VALOR_JUROS || '/' || VALOR_DESCONTO, ' ') from "
                     "(select * from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER in "
                     "(3, 4) order by ID_LANCAMENTO_A_RECEBER)")
                  .toString(),
              "10.50/0.50/0.01 10.50/0.50/0.00");
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG", "ID_LANCAMENTO_A_RECEBER = 5"), 0);
    // Each settled title's fee beside its credit (the anticipated one's alone), the
    // registration's in the day's row.
    const QString tarifa = QString::fromUtf8("TARIFAS DE COBRANÇA - RETORNO Nº 12 3");
    EXPECT_EQ(scalar("select list(TIPO || ' ' || VALOR_CREDITO || ' ' || VALOR_DEBITO || ' ' || "
                     "DOCUMENTO || ' ' || DESCRICAO || ' ' || ID_PLANO_CONTA, ';') from (select * "
                     "from BANCO_CONTA_EXTRATO order by TIPO, VALOR_CREDITO, VALOR_DEBITO, "
                     "DOCUMENTO)")
                  .toString(),
              "C 21.00 0.00 00000000033 CLIENTE UM 2;C 90.01 0.00 00000000031 CLIENTE UM 2;"
              "D 0.00 1.00 RETORNO 12 " + tarifa + ";D 0.00 2.50 00000000031 " + tarifa +
              ";D 0.00 2.50 00000000032 " + tarifa + ";D 0.00 2.50 00000000033 " + tarifa);
    EXPECT_DOUBLE_EQ(scalar("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 5 and "
                            "DATA = '2026-04-13'")
                         .toDouble(),
                     102.51);
}

TEST_F(BankReturnTest, AFailureLeavesNothingAndTheFileCanBeProcessedAgain)
{
    anIssuedReceivable(1, 100, venc, 5, "11");
    anIssuedReceivable(2, 50, venc, 5, "12");
    db().execute("create exception E_TESTE 'falha forçada'");
    db().execute("create trigger T_TESTE for HISTORICO_COBRANCA before insert position 99 as "
                 "begin if (new.ID_LANCTO_A_RECEBER = 2) then exception E_TESTE; end");
    auto tela = readFile(returnFile(9, {{"06", "11", venc, venc, 100}, {"06", "12", venc, venc, 50}}));
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_TRUE(messages->contains("Ocorreu um erro ao executar o processo de retorno do arquivo "
                                   "selecionado! Erro: "));
    EXPECT_EQ(written(), "0 0 0 0");
    EXPECT_TRUE(account(5, "ULTIMO_RET_COBRANCA").isNull());
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 0);

    db().execute("drop trigger T_TESTE");
    messages->clear();
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_TRUE(messages->contains("Processo concluído com sucesso!"));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 2);
}

TEST_F(BankReturnTest, AFailedReadingEmptiesTheListAndDisablesTheProcessing)
{
    anIssuedReceivable(1, 100, venc, 5, "11");
    auto tela = readFile(returnFile(3, {{"06", "11", venc, venc, 100}}));
    ASSERT_TRUE(tela->btnProcessarRetorno->isEnabled());

    QFile vazio(m_dir.filePath("vazio.ret"));
    ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
    vazio.close();
    UserInput::type(tela->AbrirArquivo, vazio.fileName());
    UserInput::clickOn(tela->btnLer);
    EXPECT_TRUE(messages->contains("está vazio"));
    EXPECT_EQ(tela->cdsBoletos->recordCount(), 0);
    EXPECT_FALSE(tela->btnProcessarRetorno->isEnabled());

    messages->clear();
    tela->AbrirArquivo->clear();
    UserInput::clickOn(tela->btnLer);
    EXPECT_TRUE(messages->contains("Nenhum arquivo selecionado!"));
}

TEST_F(BankReturnTest, ATitleOfNoValueGivesNoRates)
{
    anIssuedReceivable(1, 10, venc, 5, "11");
    auto tela = readFile(returnFile(4, {{"06", "11", venc, venc, 0, 0, 3}}));
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_EQ(payment(1), "3.00|0.00|3.00|0.00|0.00|0|2026-04-10|1");
}

// A boleto of two instalments (60,00 due 10/04, 40,00 due 20/04) paid 100,00 on 13/04 with a fee
// of 2,50, on an account whose statement and saved balances run from 01/04 to 18/04: reversing
// the return's payment (the boleto's payments go together) leaves every table that holds money
// as it was before the return, the saved balances of 13/04 to 18/04 included.
TEST_F(BankReturnTest, ReversingAGroupedBoletosReturnPaymentUndoesAllOfIt)
{
    anIssuedReceivable(1, 60, venc, 5, "40");
    anIssuedReceivable(2, 40, QDate(2026, 4, 20), 5, "40");
    aBoleto(5, 40, 1);
    anIssuedReceivable(3, 500, QDate(2026, 4, 1), 5, "41");
    anIssuedReceivable(4, 300, QDate(2026, 4, 18), 5, "42");
    // An earlier return: the statement from 01/04 to 18/04 and the user's cash of the day.
    auto antes = readFile(returnFile(30, {{"06", "41", QDate(2026, 4, 1), QDate(2026, 4, 1), 500},
                                          {"06", "42", QDate(2026, 4, 18), QDate(2026, 4, 18), 300}}));
    UserInput::clickOn(antes->btnProcessarRetorno);
    ASSERT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 2) << messages->texts().join("\n").toStdString();
    const QStringList semRetorno = moneyTables();

    TituloRetorno grupo{"06", "40", venc, QDate(2026, 4, 13), 100};
    grupo.tarifa = 2.50;
    auto tela = readFile(returnFile(31, {grupo}));
    UserInput::clickOn(tela->btnProcessarRetorno);
    // 500,00 + 100,00 - 2,50 = 597,50 from 13/04; 897,50 on 18/04.
    EXPECT_EQ(scalar("select list(SALDO, ';') from (select SALDO from BANCO_CONTA_SALDO_DIA where "
                     "ID_BANCO_CONTA = 5 and DATA in ('2026-04-13', '2026-04-18') "
                     "order by DATA)")
                  .toString(),
              "597.50;897.50");
    const QVariant pagamento = scalar("select min(ID) from LANCAMENTO_A_RECEBER_PG where "
                                      "ID_LANCAMENTO_A_RECEBER = 1");
    ASSERT_FALSE(pagamento.isNull());
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG", "ID_LANCAMENTO_A_RECEBER in (1, 2)"), 2);

    messages->answerYes();
    ASSERT_TRUE(ReceivableSettlement::estornar(pagamento.toInt()))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(moneyTables(), semRetorno);
}

TEST(BankReturnOccurrences, OnlyTheLiquidationKindsSettle)
{
    using enum TTucaTipoOcorrencia;
    for (const auto tipo : {toRetornoLiquidado, toRetornoLiquidadoAposBaixaOuNaoRegistro,
                            toRetornoLiquidadoEmCartorio, toRetornoLiquidadoParcialmente,
                            toRetornoLiquidadoPorConta, toRetornoLiquidadoSaldoRestante,
                            toRetornoLiquidadoSemRegistro})
        EXPECT_TRUE(RetornoCobrancaBaixa::liquidacao(tipo));
    for (const auto tipo : {toRetornoLiquidadoOnLine, toRetornoRegistroConfirmado,
                            toRetornoRegistroRecusado, toRetornoBaixaAutomatica})
        EXPECT_FALSE(RetornoCobrancaBaixa::liquidacao(tipo));
}

} // namespace
