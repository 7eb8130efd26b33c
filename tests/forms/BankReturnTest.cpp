// Reading a bank's return file and settling the paid titles into the receivables, the cash
// book, the account's statement and the collection history.
#include "BankCollectionFixture.h"
#include "support/UserInput.h"

#include "support/Screenshots.h"
#include "support/LotModules.h"

#include "collection/Boleto.h"
#include "data/LoggedUser.h"
#include "collection/Titulo.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/FinanceReportsData.h"
#include "finance/banking/cash/Caixa.h"
#include "finance/banking/bank/RetornoCobranca.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "finance/banking/bank/RetornoCobrancaBaixa.h"
#include "finance/banking/bank/CadBancoContas.h"
#include "finance/accounts/receivables/LancamentosAReceber.h"
#include "finance/accounts/receivables/LancamentosAReceberBaixa.h"
#include "finance/accounts/receivables/LancamentosAReceber_BaixaEmLote.h"
#include "finance/accounts/receivables/PaymentFields.h"
#include "platform/ui/RadioGroup.h"
#include "platform/os/UserDataFolder.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/Cp1252.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/DataGrid.h"
#include "verticals/lots/Refinanciamento.h"
#include "verticals/lots/LanctoARecRefinanciamento.h"
#include "verticals/lots/ConsultaRefinanciamento.h"
#include "verticals/lots/RenegociarDivida.h"
#include "finance/accounts/collection/ConsultaLanctoReceber.h"

#include <QDateEdit>
#include <QFileInfo>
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
        return writeFile(returnLines(numero, titulos));
    }

    // The lines of that file.
    QStringList returnLines(int numero, const QList<TituloRetorno> &titulos)
    {
        QStringList linhas{Linha(400)
                               .at(1, "02RETORNO01COBRANCA")
                               .at(27, "00000000000004567890")
                               .at(47, "LOJA EXEMPLO LTDA")
                               .at(77, "237BRADESCO")
                               .at(95, dataDoArquivo)
                               .at(109, QString::number(numero).rightJustified(5, '0'))
                               .at(380, dataDoArquivo)
                               .at(395, "000001")};
        for (const TituloRetorno &t : titulos)
            linhas << detalhe(t);
        if (comTrailer)
            linhas << trailer(int(linhas.size()) + 1);
        return linhas;
    }

    // A trailer that counts `registros` records.
    static QString trailer(int registros)
    {
        return Linha(400).at(1, "9").at(395, QString::number(registros).rightJustified(6, '0'));
    }

    // Writes the lines as a return file, with `depois` after its last line end; its path.
    QString writeFile(const QStringList &linhas, const QByteArray &depois = {})
    {
        const QString path = m_dir.filePath(QStringLiteral("CB-%1.RET").arg(++m_arquivos));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Cp1252::encode(linhas.join("\r\n") + "\r\n") + depois);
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

    // The money tables with the return's own records.
    QStringList moneyAndReturns()
    {
        return moneyTables()
               + tableRows({QStringLiteral("RETORNO_COBRANCA"), QStringLiteral("RETORNO_COBRANCA_LINHA"),
                            QStringLiteral("CLIENTE_TROCA_HAVER")});
    }

    // The customer's open balance, every receivable of the company.
    double owed(int cliente)
    {
        return scalar("select coalesce(sum(VALOR + TOTAL_JUROS + TOTAL_MULTA + TOTAL_OUTROS + "
                      "TOTAL_HONORARIOS - TOTAL_DESCONTO - TOTAL_PAGO), 0) from "
                      "LANCAMENTO_A_RECEBER where ID_CLIENTE = :pa0 and ID_EMPRESA = 1",
                      {cliente})
            .toDouble();
    }

    QString statement()
    {
        return scalar("select list(TIPO || ' ' || VALOR_CREDITO || ' ' || VALOR_DEBITO || ' ' || "
                      "DOCUMENTO || ' ' || DESCRICAO, ';') from (select * from "
                      "BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = 5 order by ID)")
            .toString();
    }

    const QDate venc{2026, 4, 10};
    QString dataDoArquivo = QStringLiteral("200426"); // the header's date, ddmmyy
    bool comTrailer = true;
    int m_arquivos = 0;
};

const QString kSemBoleto = QStringLiteral(
    "Nenhum boleto desta conta tem este nosso número: nada foi baixado. O que o banco creditou e "
    "debitou foi lançado no extrato como não identificado: identifique o pagador e baixe os "
    "títulos dele; a baixa oferece usar o crédito não identificado, sem lançar o dinheiro de "
    "novo, para um ou vários títulos, e o que sobrar dele fica como haver do cliente ou "
    "continua não identificado.");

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
    // The totals are of the three paid titles; the entry confirmation is listed, not counted.
    EXPECT_EQ(tela->lblTotalSelect->text(), "3");
    EXPECT_EQ(tela->lblValorTotalSelecionado->text(), "160,00");
    tela->cdsBoletos->first();
    EXPECT_EQ(tela->cdsBoletos->fieldByName("NOSSO_NUMERO")->asString(), "00000000011");
    // Each row shows what was paid and what the bank says happened.
    const QAbstractItemModel *grade = tela->Grid->model();
    QStringList pagoEOcorrencia;
    for (int r = 0; r < grade->rowCount(); ++r)
        pagoEOcorrencia << grade->index(r, 6).data().toString() + "|"
                               + grade->index(r, 7).data().toString();
    EXPECT_EQ(pagoEOcorrencia,
              (QStringList{"97,00|06-Liquidação Normal", "50,00|06-Liquidação Normal",
                           "0,00|02-Entrada Confirmada", "10,00|06-Liquidação Normal"}));
    // Bradesco's return carries no payer name: the receivable's customer is shown.
    EXPECT_EQ(tela->cdsBoletos->fieldByName("NOME_CLIENTE")->asString(), "CLIENTE UM");
    tela->cdsBoletos->last();
    EXPECT_EQ(tela->cdsBoletos->fieldByName("NOME_CLIENTE")->asString(), "");
    ASSERT_TRUE(tela->btnProcessarRetorno->isEnabled());
    screenshotIfAsked(tela.get(), "RetornoCobranca");

    UserInput::clickOn(tela->btnProcessarRetorno);
    // The paid title no boleto of the account carries is named by its line and settles
    // nothing; the bank's credit for it is on the statement, unidentified.
    EXPECT_TRUE(messages->contains("Processo concluído com sucesso!\n\n" + kSemBoleto
                                   + "\nLinha 5, nosso nº 00000000099: 06-Liquidação Normal em "
                                     "13/04/2026, crédito de R$ 10,00"))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(payment(1), "97.00|5.00|2.00|5.00|2.00|-3|2026-04-13|1");
    EXPECT_EQ(payment(2), "50.00|0.00|0.00|0.00|0.00|2|2026-04-18|1");
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG", "ID_LANCAMENTO_A_RECEBER in (3, 4)"), 0);
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 97);
    EXPECT_EQ(scalar("select list(DOCUMENTO || '|' || DESCRICAO || '|' || VALOR_CREDITO || '|' "
                     "|| DATA, ';') from (select * from BANCO_CONTA_EXTRATO order by DATA, DOCUMENTO)")
                  .toString(),
              QString::fromUtf8("00000000011|CLIENTE UM|97.00|2026-04-13;00000000099|NÃO "
                                "IDENTIFICADO|10.00|2026-04-13;00000000012|CLIENTE UM|50.00|"
                                "2026-04-18"));
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO", "ID_BANCO_CONTA = 5"), 3);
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
    // The run is in the audit log with its user.
    EXPECT_EQ(scalar("select list(ID_USUARIO || '|' || ACAO || '|' || CAMPOS) from LOG where "
                     "TABELA = 'RETORNO_COBRANCA'")
                  .toString(),
              QStringLiteral("%1|U|Retorno processado: %2, conta 5, 4 linhas (Retorno de "
                             "Cobrança)")
                  .arg(FormSession::loggedUser().id)
                  .arg(QFileInfo(arquivo).fileName()));
    // Every day from the first occurrence to the last has its saved balance.
    EXPECT_EQ(scalar("select list(SALDO, ';') from (select SALDO from BANCO_CONTA_SALDO_DIA "
                     "where ID_BANCO_CONTA = 5 and DATA in ('2026-04-13', '2026-04-18') order by DATA)")
                  .toString(),
              "107.00;157.00");

    const QString antes = written();
    messages->clear();
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_TRUE(messages->contains("Arquivo de retorno já processado! O processo será abortado."));
    EXPECT_EQ(written(), antes);
}

// A bank that does not number its returns: its fees are debited (2,50 beside the paid title,
// 1,00 for the registration, on the day's row). The same file read again is known by its
// lines, whatever its name or bytes: under another name, saved with other line ends, with a
// blank of its header changed, with another date in its header, it posts nothing twice.
// 100,00 in, 2,50 and 1,00 out: 96,50 on 13/04.
TEST_F(BankReturnTest, AFileSavedAgainOrAlteredPostsNothingTwice)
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
    const QStringList depoisDaPrimeira = moneyAndReturns();

    QFile lido(arquivo);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    const QByteArray bytes = lido.readAll();
    const struct
    {
        const char *como;
        QByteArray conteudo;
    } copias[] = {
        {"the same bytes under another name", bytes},
        {"line ends of LF alone", QByteArray(bytes).replace("\r\n", "\n")},
        {"a blank of the header changed", QByteArray(bytes).replace(200, 1, "X")},
        {"another date in the header", QByteArray(bytes).replace(94, 6, "190426")},
    };
    int n = 0;
    for (const auto &c : copias) {
        SCOPED_TRACE(c.como);
        messages->clear();
        const QString copia = m_dir.filePath(QStringLiteral("COPIA%1.RET").arg(++n));
        QFile f(copia);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.conteudo);
        f.close();
        tela = readFile(copia);
        ASSERT_TRUE(tela->btnProcessarRetorno->isEnabled()) << messages->texts().join("\n").toStdString();
        UserInput::clickOn(tela->btnProcessarRetorno);
        EXPECT_TRUE(messages->contains("Arquivo de retorno já processado! O processo será abortado."))
            << messages->texts().join("\n").toStdString();
        EXPECT_EQ(moneyAndReturns(), depoisDaPrimeira);
    }
}

// A file an earlier version processed kept no lines, only its content: read again, the same
// bytes are refused and nothing is posted twice (its registration fee of 1,00 included).
TEST_F(BankReturnTest, AFileAnEarlierVersionProcessedIsKnownByItsContent)
{
    anIssuedReceivable(1, 70, venc, 5, "12");
    TituloRetorno registrado{"02", "12", venc, QDate(2026, 4, 13), 70};
    registrado.tarifa = 1.00;
    const QString arquivo = returnFile(5, {registrado});
    db().execute("insert into RETORNO_COBRANCA (ID, ID_EMPRESA, ID_BANCO_CONTA, NUMERO_ARQUIVO, "
                 "DATA_ARQUIVO, HASH_SHA256) values (gen_id(GEN_RETORNO_COBRANCA_ID, 1), 1, 5, 5, "
                 "'2026-04-20', :pa0)",
                 {RetornoCobrancaBaixa::conteudoDoArquivo(arquivo)});
    const QStringList antes = moneyAndReturns();
    auto tela = readFile(arquivo);
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_TRUE(messages->contains("Arquivo de retorno já processado! O processo será abortado."))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(moneyAndReturns(), antes);
}

// The file number only numbers the file: file 8 read again with another date in its header is
// known by its lines and posts nothing (the 25,00 of file 7's registration once, title 11 paid
// once), while a new file the bank numbered 8 again, with another date and another title, is
// read and settles that title.
TEST_F(BankReturnTest, ANewFileThatReusesTheLastNumberIsReadAndAResentOneIsNot)
{
    anIssuedReceivable(1, 100, venc, 5, "11");
    anIssuedReceivable(2, 50, venc, 5, "12");
    TituloRetorno registro{"02", "12", venc, QDate(2026, 4, 13), 50};
    registro.tarifa = 25;
    const TituloRetorno pago11{"06", "11", venc, QDate(2026, 4, 14), 100};
    for (const auto &[numero, titulos] :
         {std::pair{7, QList<TituloRetorno>{registro}}, std::pair{8, QList<TituloRetorno>{pago11}}}) {
        auto tela = readFile(returnFile(numero, titulos));
        UserInput::clickOn(tela->btnProcessarRetorno);
    }
    ASSERT_EQ(messages->count("Processo concluído com sucesso!"), 2)
        << messages->texts().join("\n").toStdString();
    const QStringList depoisDoOito = moneyAndReturns();

    messages->clear();
    dataDoArquivo = "190426";
    auto tela = readFile(returnFile(8, {pago11}));
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_TRUE(messages->contains("Arquivo de retorno já processado! O processo será abortado."))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(moneyAndReturns(), depoisDoOito);

    messages->clear();
    tela = readFile(returnFile(8, {{"06", "12", venc, QDate(2026, 4, 19), 50}}));
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_TRUE(messages->contains("Processo concluído com sucesso!"))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(payment(2), "50.00|0.00|0.00|0.00|0.00|-9|2026-04-19|1");
    EXPECT_EQ(payment(1), "100.00|0.00|0.00|0.00|0.00|-4|2026-04-14|1");
    EXPECT_EQ(scalar("select list(VALOR_DEBITO) from BANCO_CONTA_EXTRATO where TIPO = 'D'").toString(),
              "25.00");
    EXPECT_EQ(account(5, "ULTIMO_RET_COBRANCA").toInt(), 8);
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
// whose boleto the bank paid cannot be told, and nothing is settled; the bank's 150,00 are on
// the statement, unidentified. Once the boleto is known to be customer 2's, the bank's next
// payment under the number pays only customer 2's receivable.
TEST_F(BankReturnTest, ANumberOfTwoCustomersPaysNoOneElsesReceivable)
{
    aCustomer(2, 1, "CLIENTE DOIS", 1);
    anIssuedReceivable(1, 150, venc, 5, "30");
    anIssuedReceivable(2, 150, venc, 5, "30");
    db().execute("update LANCAMENTO_A_RECEBER set ID_CLIENTE = 2 where ID = 2");
    auto tela = readFile(returnFile(9, {{"06", "30", venc, QDate(2026, 4, 13), 150}}));
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_TRUE(messages->contains(
        "O nosso número foi dado a lançamentos de mais de um cliente: nada foi baixado. O que o "
        "banco creditou e debitou foi lançado no extrato como não identificado. Emita novamente "
        "os boletos desses lançamentos e baixe os títulos deste pagamento; a baixa oferece usar "
        "o crédito não identificado, sem lançar o dinheiro de novo.\nLinha "
        "2, nosso nº 00000000030: 06-Liquidação Normal em 13/04/2026, crédito de R$ 150,00"))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(written(), "0 1 0 0");
    EXPECT_EQ(statement(), QString::fromUtf8("C 150.00 0.00 00000000030 NÃO IDENTIFICADO"));

    aBoleto(5, 30, 2);
    messages->clear();
    tela = readFile(returnFile(10, {{"06", "30", venc, QDate(2026, 4, 14), 150}}));
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_EQ(scalar("select list(ID_LANCAMENTO_A_RECEBER || ':' || VALOR) from "
                     "LANCAMENTO_A_RECEBER_PG")
                  .toString(),
              "2:150.00");
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 0);
}

// Lines the bank cannot mean refuse the whole file before anything is written, each named by
// its line and field. The boletos were issued on 11/03/2026 (30 days before they fall due).
// A line with a date or an amount the bank cannot mean is refused alone, named with its
// reason; the file's other lines post, and the line corrected by the bank is read again.
TEST_F(BankReturnTest, ALineOfImpossibleDatesOrAmountsIsRefusedAloneAndReadAgainCorrected)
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
        // A boleto of 100,00 owes at most its value and charges no greater than it: 100,00 +
        // 0,00 of charges, ten times that 1.000,00.
        {titulo([](TituloRetorno &t) { t.pago = 99999999999.99; }),
         "Linha 3, nosso nº 00000000012: valor pago (R$ 99.999.999.999,99) acima de 10 vezes o "
         "que o título pode dever (R$ 100,00)"},
        {titulo([](TituloRetorno &t) { t.pago = 1000.01; }),
         "Linha 3, nosso nº 00000000012: valor pago (R$ 1.000,01) acima de 10 vezes o que o "
         "título pode dever (R$ 100,00)"},
        // 100,00 + 99,00 of interest = 199,00, ten times 1.990,00.
        {titulo([](TituloRetorno &t) {
             t.juros = 99;
             t.pago = 10999;
         }),
         "Linha 3, nosso nº 00000000012: valor pago (R$ 10.999,00) acima de 10 vezes o que o "
         "título pode dever (R$ 199,00)"},
        // Interest as large as the payment is no longer a way past the bound: 10.899,00 of
        // interest on a title of 100,00.
        {titulo([](TituloRetorno &t) {
             t.juros = 10899;
             t.pago = 10999;
         }),
         "Linha 3, nosso nº 00000000012: juros e multa (R$ 10.899,00) acima do valor do título "
         "(R$ 100,00)"},
        // A title of no value is bound by what its boleto was issued for (100,00).
        {titulo([](TituloRetorno &t) {
             t.valor = 0;
             t.pago = 99999999999.99;
         }),
         "Linha 3, nosso nº 00000000012: valor pago (R$ 99.999.999.999,99) acima de 10 vezes o "
         "que o título pode dever (R$ 100,00)"},
        // A number no boleto of the account carries is bound by the value its line gives.
        {titulo([](TituloRetorno &t) {
             t.nossoNumero = "77";
             t.juros = 50000000;
             t.pago = 50000000;
         }),
         "Linha 3, nosso nº 00000000077: juros e multa (R$ 50.000.000,00) acima do valor do "
         "título (R$ 100,00)"},
        {titulo([](TituloRetorno &t) {
             t.desconto = 150;
             t.pago = 10;
         }),
         "Linha 3, nosso nº 00000000012: desconto e abatimento (R$ 150,00) acima do valor do "
         "título (R$ 100,00)"},
        // A registration's fee stands on its date too.
        {titulo([](TituloRetorno &t) {
             t.ocorrencia = "02";
             t.tarifa = 2.5;
             t.dataOcorrencia = "010100";
         }),
         "Linha 3, nosso nº 00000000012: data da ocorrência (01/01/2000) anterior à emissão do "
         "boleto (11/03/2026)"},
    };
    const QString recusadas = QStringLiteral(
        "Linhas com valores ou datas impossíveis: nada delas foi lançado (nem crédito, nem "
        "tarifa), e as outras linhas do arquivo foram lançadas. Confira-as com o banco: "
        "corrigidas, o arquivo pode ser lido de novo e só elas serão lançadas.\n");
    int numero = 20;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.defeito);
        messages->clear();
        const QStringList antes = moneyAndReturns();
        auto tela = readFile(returnFile(numero++, {bom, c.titulo}));
        UserInput::clickOn(tela->btnProcessarRetorno);
        EXPECT_TRUE(messages->contains(recusadas + QString::fromUtf8(c.defeito)))
            << messages->texts().join("\n").toStdString();
        // Nothing of the refused line: its receivable unpaid, no credit, fee or history of it.
        EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG", "ID_LANCAMENTO_A_RECEBER = 2"), 0);
        EXPECT_EQ(count("BANCO_CONTA_EXTRATO", "DOCUMENTO <> '00000000011'"), 0);
        EXPECT_EQ(count("HISTORICO_COBRANCA", "ID_LANCTO_A_RECEBER = 2"), 0);
        EXPECT_EQ(count("RETORNO_COBRANCA_LINHA", "NOSSO_NUMERO <> '11'"), 0);
        if (numero == 21) {
            // The good line beside it posted: 100,00 for receivable 1, on the statement once.
            EXPECT_EQ(payment(1), "100.00|0.00|0.00|0.00|0.00|-3|2026-04-13|1");
            EXPECT_EQ(statement(), "C 100.00 0.00 00000000011 CLIENTE UM");
            EXPECT_NE(moneyAndReturns(), antes);
        } else {
            EXPECT_TRUE(messages->contains("Linhas já lançadas por um retorno processado antes"));
        }
    }
    // Corrected by the bank, the file posts the line it refused, and only it.
    messages->clear();
    auto tela = readFile(returnFile(numero, {bom, titulo([](TituloRetorno &) {})}));
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_EQ(payment(2), "100.00|0.00|0.00|0.00|0.00|-3|2026-04-13|1");
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 2);
    EXPECT_EQ(statement(), "C 100.00 0.00 00000000011 CLIENTE UM;"
                           "C 100.00 0.00 00000000012 CLIENTE UM");
}

// A payer's cent over the title is money: a file whose line pays 100,01 for a title of 100,00
// (and one 102,01 for 100,00 with 2,00 of interest) posts every line, each title settled and
// its 0,01 listed and kept as the customer's credit; the statement has what the bank credited:
// 50,00 + 100,01 + 102,01 = 252,02.
TEST_F(BankReturnTest, APaymentACentAboveWhatTheTitleOwesSettlesItAndKeepsTheCent)
{
    anIssuedReceivable(1, 50, venc, 5, "11");
    anIssuedReceivable(2, 100, venc, 5, "12");
    anIssuedReceivable(3, 100, venc, 5, "13");
    TituloRetorno centavo{"06", "12", venc, QDate(2026, 4, 13), 100};
    centavo.pago = 100.01;
    TituloRetorno comJuros{"06", "13", venc, QDate(2026, 4, 13), 100};
    comJuros.juros = 2;
    comJuros.pago = 102.01;
    auto tela = readFile(returnFile(30, {{"06", "11", venc, QDate(2026, 4, 13), 50}, centavo,
                                         comJuros}));
    messages->answerYes();
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_TRUE(messages->contains("Linha 3, nosso nº 00000000012, CLIENTE UM: excedente de "
                                   "R$ 0,01\nLinha 4, nosso nº 00000000013, CLIENTE UM: "
                                   "excedente de R$ 0,01"))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(payment(1), "50.00|0.00|0.00|0.00|0.00|-3|2026-04-13|1");
    EXPECT_EQ(payment(2), "100.00|0.00|0.00|0.00|0.00|-3|2026-04-13|1");
    // 100,00 + 2,00 of interest: 102,00.
    EXPECT_EQ(payment(3), "102.00|0.00|2.00|0.00|2.00|-3|2026-04-13|1");
    EXPECT_DOUBLE_EQ(owed(1), 0.0);
    EXPECT_EQ(scalar("select sum(VALOR_CREDITO) from BANCO_CONTA_EXTRATO").toString(), "252.02");
    EXPECT_EQ(scalar("select list(ID_CLIENTE || ':' || (VALOR_HAVER - VALOR_HAVER_USADO), ';') "
                     "from (select * from CLIENTE_TROCA_HAVER order by ID_CLIENTE)")
                  .toString(),
              "1:0.02");
    EXPECT_EQ(count("RETORNO_COBRANCA_LINHA"), 3);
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

// Title 11 (100,00) paid at the bank in two parts on 15/04, 60,00 and 40,00, each with a fee
// of 1,50; the bank reports them in one file, or one in each of two files. Both are posted:
// the statement gets 60,00 - 1,50 + 40,00 - 1,50 = 97,00 on 15/04, the receivable two
// payments and owes nothing, and no line is called posted before. Read again, each file posts
// nothing; reversing both payments gives every table that holds money back.
TEST_F(BankReturnTest, TwoPaymentsOfOneTitleOnOneDayAreBothPosted)
{
    const QDate dia(2026, 4, 15);
    const auto parte = [&](const char *nossoNumero, double pago) {
        TituloRetorno t{"06", nossoNumero, venc, dia, 100};
        t.pago = pago;
        t.tarifa = 1.50;
        return t;
    };
    const struct
    {
        const char *como;
        const char *nossoNumero;
        int receber;
        bool umArquivo;
    } casos[] = {{"in one file", "11", 1, true}, {"in two files", "12", 2, false}};
    const auto semCaixaDoDia = [this] {
        QStringList linhas = moneyTables();
        linhas.removeIf([](const QString &l) { return l.startsWith("CAIXA: "); });
        return linhas;
    };
    int numero = 90;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.como);
        messages->clear();
        anIssuedReceivable(c.receber, 100, venc, 5, c.nossoNumero);
        const QStringList antes = semCaixaDoDia();
        const QList<QList<TituloRetorno>> arquivos =
            c.umArquivo ? QList<QList<TituloRetorno>>{{parte(c.nossoNumero, 60), parte(c.nossoNumero, 40)}}
                        : QList<QList<TituloRetorno>>{{parte(c.nossoNumero, 60)},
                                                      {parte(c.nossoNumero, 40)}};
        QStringList caminhos;
        for (const QList<TituloRetorno> &titulos : arquivos) {
            caminhos << returnFile(numero++, titulos);
            auto tela = readFile(caminhos.last());
            UserInput::clickOn(tela->btnProcessarRetorno);
        }
        EXPECT_EQ(messages->count("Processo concluído com sucesso!"), arquivos.size())
            << messages->texts().join("\n").toStdString();
        EXPECT_FALSE(messages->contains("Linhas já lançadas")) << messages->texts().join("\n").toStdString();
        EXPECT_EQ(scalar("select list(TIPO || ' ' || VALOR_CREDITO || ' ' || VALOR_DEBITO, ';') "
                         "from (select * from BANCO_CONTA_EXTRATO where DOCUMENTO = :pa0 order "
                         "by ID)",
                         {QString::fromLatin1(c.nossoNumero).rightJustified(11, '0')})
                      .toString(),
                  "C 60.00 0.00;D 0.00 1.50;C 40.00 0.00;D 0.00 1.50");
        EXPECT_EQ(scalar("select list(VALOR || '/' || DT_PAGAMENTO, ' ') from (select * from "
                         "LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = :pa0 order by ID)",
                         {c.receber})
                      .toString(),
                  "60.00/2026-04-15 40.00/2026-04-15");
        EXPECT_DOUBLE_EQ(receivable(c.receber, "VALOR - TOTAL_PAGO").toDouble(), 0);
        EXPECT_EQ(count("HISTORICO_COBRANCA", QStringLiteral("ID_LANCTO_A_RECEBER = %1").arg(c.receber)), 2);
        // The case before was reversed: 97,00 in on 15/04.
        EXPECT_DOUBLE_EQ(scalar("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 5 "
                                "and DATA = '2026-04-15'")
                             .toDouble(),
                         97.00);

        const QStringList depois = moneyAndReturns();
        for (const QString &caminho : std::as_const(caminhos)) {
            messages->clear();
            auto tela = readFile(caminho);
            UserInput::clickOn(tela->btnProcessarRetorno);
            EXPECT_TRUE(messages->contains("Arquivo de retorno já processado! O processo será abortado."))
                << messages->texts().join("\n").toStdString();
        }
        EXPECT_EQ(moneyAndReturns(), depois);

        QSqlQuery pagamentos = db().query("select ID from LANCAMENTO_A_RECEBER_PG where "
                                          "ID_LANCAMENTO_A_RECEBER = :pa0 order by ID desc",
                                          {c.receber});
        QList<int> ids;
        while (pagamentos.next())
            ids << pagamentos.value(0).toInt();
        for (const int id : std::as_const(ids)) {
            messages->answerYes();
            ASSERT_TRUE(ReceivableSettlement::estornar(id)) << messages->texts().join("\n").toStdString();
        }
        EXPECT_EQ(semCaixaDoDia(), antes);
    }
}

// An earlier version, which kept no lines, posted the first payment of title 11 on 15/04: its
// collection history, its statement credit of 60,00 and the payment. The bank sends that day
// again with the second payment of 40,00 (first in the file): the 40,00 is posted, the 60,00 is
// the line posted before. The title owes nothing; the statement holds 60,00 and 40,00 once.
TEST_F(BankReturnTest, ALineAnEarlierVersionPostedIsKnownByWhatItCredited)
{
    anIssuedReceivable(1, 100, venc, 5, "11");
    const QDate dia(2026, 4, 15);
    db().execute("insert into HISTORICO_COBRANCA (ID, ID_EMPRESA, ID_LANCTO_A_RECEBER, DATA, "
                 "OCORRENCIA, HORA) values (1, 1, 1, :pa0, '06-Liquidação Normal', '10:00')",
                 {dia});
    db().execute("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, ID_PLANO_CONTA, TIPO, "
                 "DESCRICAO, DOCUMENTO, DATA, NUM_CHEQUE, VALOR_CREDITO, VALOR_DEBITO) values "
                 "(1, 5, 2, 'C', 'CLIENTE UM', '00000000011', :pa0, 0, 60, 0)",
                 {dia});
    db().execute("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, "
                 "ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, "
                 "DT_PAGAMENTO, VALOR) values (1, 1, 1, 1, :pa1, 1, 0, 0, :pa0, 60)",
                 {dia, kUsuario});
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 60, QTD_PAGTOS = 1 where ID = 1");
    db().execute("alter sequence GEN_BANCO_CONTA_EXTRATO_ID restart with 100");
    db().execute("alter sequence GEN_LANCAMENTO_A_RECEBER_PG_ID restart with 100");
    db().execute("alter sequence GEN_HISTORICO_COBRANCA_ID restart with 100");

    TituloRetorno segunda{"06", "11", venc, dia, 100};
    segunda.pago = 40;
    TituloRetorno primeira{"06", "11", venc, dia, 100};
    primeira.pago = 60;
    auto tela = readFile(returnFile(95, {segunda, primeira}));
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_TRUE(messages->contains(
        "Processo concluído com sucesso!\n\nLinhas já lançadas por um retorno processado antes: "
        "nada foi lançado de novo.\nLinha 3, nosso nº 00000000011: 06-Liquidação Normal em "
        "15/04/2026, crédito de R$ 60,00"))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(statement(), "C 60.00 0.00 00000000011 CLIENTE UM;C 40.00 0.00 00000000011 CLIENTE UM");
    EXPECT_EQ(scalar("select list(VALOR, ' ') from (select * from LANCAMENTO_A_RECEBER_PG order "
                     "by ID)")
                  .toString(),
              "60.00 40.00");
    EXPECT_DOUBLE_EQ(owed(1), 0);
    // Both lines are kept: the file read again posts nothing.
    EXPECT_EQ(count("RETORNO_COBRANCA_LINHA"), 2);
}

// A line of a number no boleto of the account carries whose line gives the title no value has
// nothing to bound what it claims (500,00 paid, all of it interest): that line alone is
// refused, listed and not kept, while the file's other title (11, 100,00) is posted.
TEST_F(BankReturnTest, AnUnknownTitleOfNoValueRefusesItsLineAlone)
{
    anIssuedReceivable(1, 100, venc, 5, "11");
    const QDate dia(2026, 4, 13);
    TituloRetorno semValor{"06", "77", venc, dia, 0, 0, 500};
    semValor.tarifa = 1.50;
    auto tela = readFile(returnFile(96, {{"06", "11", venc, dia, 100}, semValor}));
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_TRUE(messages->contains(
        "Processo concluído com sucesso!\n\nNenhum boleto desta conta tem este nosso número e a "
        "linha não dá o valor do título: sem saber quanto ele vale, nada desta linha foi lançado "
        "(nem crédito, nem tarifa). Confira-a com o banco.\nLinha 3, nosso nº 00000000077: "
        "06-Liquidação Normal em 13/04/2026, crédito de R$ 500,00, tarifa de R$ 1,50"))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(statement(), "C 100.00 0.00 00000000011 CLIENTE UM");
    EXPECT_EQ(payment(1), "100.00|0.00|0.00|0.00|0.00|-3|2026-04-13|1");
    EXPECT_EQ(count("RETORNO_COBRANCA_LINHA"), 1);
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

// Every line of a return is read for what it is. Title 11 (100,00) is paid with its fee of
// 1,50; title 99, which no boleto of the account carries, is paid 40,00 with a fee of 1,50;
// title 98, also unknown, is registered with a fee of 0,90; eleven more unknown titles are
// registered without a fee. The statement holds all the bank did: 100,00 - 1,50 + 40,00 - 1,50
// - 0,90 = 136,10 on 13/04; every unknown line is listed, the first ten in the message and the
// whole list in a file beside the return.
TEST_F(BankReturnTest, LinesOfNoBoletoGoToTheStatementAsUnidentifiedAndAreListed)
{
    anIssuedReceivable(1, 100, venc, 5, "11");
    const QDate dia(2026, 4, 13);
    TituloRetorno pago{"06", "11", venc, dia, 100};
    pago.tarifa = 1.50;
    TituloRetorno desconhecido{"06", "99", venc, dia, 40};
    desconhecido.tarifa = 1.50;
    TituloRetorno entrada{"02", "98", venc, dia, 70};
    entrada.tarifa = 0.90;
    QList<TituloRetorno> titulos{pago, desconhecido, entrada};
    for (int n = 201; n <= 211; ++n)
        titulos << TituloRetorno{"02", QString::number(n), venc, dia, 10};
    auto tela = readFile(returnFile(15, titulos));
    const QStringList antes = moneyTables();
    UserInput::clickOn(tela->btnProcessarRetorno);

    const QString tarifa = QString::fromUtf8("TARIFAS DE COBRANÇA - RETORNO Nº 15");
    EXPECT_EQ(statement(), "C 100.00 0.00 00000000011 CLIENTE UM;D 0.00 1.50 00000000011 " + tarifa
                               + ";C 40.00 0.00 00000000099 NÃO IDENTIFICADO;D 0.00 1.50 "
                                 "00000000099 " + tarifa + ";D 0.00 0.90 RETORNO 15 " + tarifa);
    EXPECT_DOUBLE_EQ(scalar("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 5 and "
                            "DATA = '2026-04-13'")
                         .toDouble(),
                     136.10);
    EXPECT_EQ(payment(1), "100.00|0.00|0.00|0.00|0.00|-3|2026-04-13|1");
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);
    // Every line of the file is kept, once.
    EXPECT_EQ(count("RETORNO_COBRANCA_LINHA"), 14);

    const QString inicio =
        "Processo concluído com sucesso!\n\n" + kSemBoleto
        + "\nLinha 3, nosso nº 00000000099: 06-Liquidação Normal em 13/04/2026, crédito de "
          "R$ 40,00, tarifa de R$ 1,50\nLinha 4, nosso nº 00000000098: 02-Entrada Confirmada "
          "em 13/04/2026, tarifa de R$ 0,90\nLinha 5, nosso nº 00000000201: 02-Entrada "
          "Confirmada em 13/04/2026\n";
    const QStringList textos = messages->texts();
    ASSERT_FALSE(textos.isEmpty());
    const QString &texto = textos.first();
    EXPECT_TRUE(texto.startsWith(inicio)) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Linha 12, nosso nº 00000000208: 02-Entrada Confirmada em "
                               "13/04/2026\n... e mais 3 linhas."))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains("00000000209"));
    const qsizetype gravada = texto.indexOf("foi gravada em:\n");
    ASSERT_GT(gravada, 0) << texto.toStdString();
    const QString caminho = texto.mid(gravada + 16).trimmed();
    EXPECT_EQ(QFileInfo(caminho).absolutePath(), QFileInfo(m_dir.path()).absoluteFilePath());
    QFile lista(caminho);
    ASSERT_TRUE(lista.open(QIODevice::ReadOnly)) << caminho.toStdString();
    const QString completa = QString::fromUtf8(lista.readAll());
    EXPECT_TRUE(completa.startsWith(inicio)) << completa.toStdString();
    EXPECT_TRUE(completa.contains("Linha 15, nosso nº 00000000211: 02-Entrada Confirmada em "
                                  "13/04/2026\n"))
        << completa.toStdString();
    EXPECT_NE(moneyTables(), antes);
}

// A file the bank's file cannot be read from is refused at its first damaged line, named, and
// nothing of it is listed or posted: a file cut before its trailer (its last title would go
// unread), and nossos números that hold a letter, a sign or a control character (read as
// digits alone, 00000030A02 would pay title 3002, another customer's).
TEST_F(BankReturnTest, ADamagedFileIsRefusedAtItsLine)
{
    aCustomer(2, 1, "CLIENTE DOIS", 1);
    anIssuedReceivable(1, 100, venc, 5, "11");
    anIssuedReceivable(2, 80, venc, 5, "3002");
    db().execute("update LANCAMENTO_A_RECEBER set ID_CLIENTE = 2 where ID = 2");
    const TituloRetorno bom{"06", "11", venc, QDate(2026, 4, 13), 100};
    const struct
    {
        QString nossoNumero;
        bool trailer;
        const char *erro;
    } casos[] = {
        {"12", false,
         "Linha 3 do arquivo de retorno: o último registro do arquivo não é o trailer (tipo 9 na "
         "posição 1): o arquivo está incompleto."},
        {"00000030A02", true, "Linha 3 do arquivo de retorno: Nosso número não é um número: "
                              "\"00000030A02\"."},
        {"-0000003002", true, "Linha 3 do arquivo de retorno: Nosso número não é um número: "
                              "\"-0000003002\"."},
        {QString("0000003") + QChar(1) + "002", true,
         "Linha 3 do arquivo de retorno: Nosso número não é um número: \"0000003?002\"."},
    };
    const QStringList antes = moneyAndReturns();
    int numero = 50;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.erro);
        messages->clear();
        comTrailer = c.trailer;
        auto tela = readFile(returnFile(numero++, {bom, {"06", c.nossoNumero, venc, QDate(2026, 4, 13), 80}}));
        EXPECT_TRUE(messages->contains(QString::fromUtf8(c.erro)))
            << messages->texts().join("\n").toStdString();
        EXPECT_EQ(tela->cdsBoletos->recordCount(), 0);
        EXPECT_FALSE(tela->btnProcessarRetorno->isEnabled());
        EXPECT_EQ(moneyAndReturns(), antes);
    }
}

// A return is one whole file of one account. Titles 11 (100,00) and 12 (80,00) paid on 13/04,
// read through the screen from files the bank did not send as they are: a line of another
// agency and account, two files joined (a trailer before the end, a second header), a second
// trailer, a trailer that counts another number of records, a blank where the last digit of
// a nosso número stands. Each is refused at its line and nothing is listed or posted. What
// follows the trailer and is no record (the end-of-file mark of old programs, blank lines) is
// no line: that file is read and both titles posted.
TEST_F(BankReturnTest, AReturnIsOneWholeFileOfOneAccount)
{
    anIssuedReceivable(1, 100, venc, 5, "11");
    anIssuedReceivable(2, 80, venc, 5, "12");
    const QDate dia(2026, 4, 13);
    const QStringList sound = returnLines(97, {{"06", "11", venc, dia, 100}, {"06", "12", venc, dia, 80}});
    ASSERT_EQ(sound.size(), 4);
    const QString header = sound[0], d11 = sound[1], d12 = sound[2];
    const struct
    {
        const char *como;
        QStringList linhas;
        const char *erro;
    } casos[] = {
        {"a line of another account",
         {header, d11, QString(d12).replace(24, 13, "0432100543219"), trailer(4)},
         "Linha 3 do arquivo de retorno: a agência e a conta do beneficiário (posições 25 a 37) "
         "são \"0432100543219\", e as da primeira linha de títulos, \"0123400123456\": um "
         "retorno é de uma conta só. Nada foi lido."},
        {"two files joined", {header, d11, trailer(3), header, d12, trailer(6)},
         "Linha 3 do arquivo de retorno: um trailer (tipo 9 na posição 1) antes da última "
         "linha: o arquivo junta mais de um retorno ou foi emendado. Nada foi lido."},
        {"a second header", {header, d11, header, d12, trailer(5)},
         "Linha 3 do arquivo de retorno: um header de arquivo (tipo 0 na posição 1) depois da "
         "primeira linha: o arquivo junta mais de um retorno. Nada foi lido."},
        {"two trailers", {header, d11, d12, trailer(4), trailer(5)},
         "Linha 4 do arquivo de retorno: um trailer (tipo 9 na posição 1) antes da última "
         "linha: o arquivo junta mais de um retorno ou foi emendado. Nada foi lido."},
        {"a trailer of another count", {header, d11, d12, trailer(9)},
         "Linha 4 do arquivo de retorno: o trailer conta 9 registros e o arquivo tem 4: o "
         "arquivo foi alterado ou está incompleto. Nada foi lido."},
        {"a blank for the last digit",
         {header, d11, QString(d12).replace(70, 11, "0000000001 "), trailer(4)},
         "Linha 3 do arquivo de retorno: Nosso número não é um número: \"0000000001 \"."},
    };
    const QStringList antes = moneyAndReturns();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.como);
        messages->clear();
        auto tela = readFile(writeFile(c.linhas));
        EXPECT_TRUE(messages->contains(QString::fromUtf8(c.erro)))
            << messages->texts().join("\n").toStdString();
        EXPECT_EQ(tela->cdsBoletos->recordCount(), 0);
        EXPECT_FALSE(tela->btnProcessarRetorno->isEnabled());
        EXPECT_EQ(moneyAndReturns(), antes);
    }

    messages->clear();
    auto tela = readFile(writeFile(sound, QByteArray("\r\n   \r\n\x1a")));
    ASSERT_EQ(tela->cdsBoletos->recordCount(), 2) << messages->texts().join("\n").toStdString();
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_TRUE(messages->contains("Processo concluído com sucesso!"))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(statement(), "C 100.00 0.00 00000000011 CLIENTE UM;C 80.00 0.00 00000000012 CLIENTE UM");
    EXPECT_DOUBLE_EQ(owed(1), 0);
}

// Two accounts of the company at one bank, 1234/77777-6 and 1234/88888-6 at Bradesco (55555
// and 66666 at Itaú), each numbering its boletos from the start: both gave nosso número 11 to
// a title of 100,00. The bank's CNAB 240 return of account 88888 (100,00 paid on 13/04, fee
// 1,00) read on account 77777 is refused and writes nothing; read on its own account it posts:
// 100,00 in and 1,00 out of 88888's statement, 88888's title paid, 77777's title still owing
// 100,00.
TEST_F(BankReturnTest, AReturnOfAnotherAccountOfTheCompanyIsRefusedAndPostsOnItsOwn)
{
    bank(341, "ITAU");
    const struct
    {
        const char *banco;
        int idBanco;
        const char *contaNoCabecalho; // positions 53-72 of the file header
        int nossoNumero, tamanho;     // where the segment T has the nosso número
        const char *carteira;         // at 38, where the bank puts one there
        const char *outraConta, *propriaConta;
    } bancos[] = {
        {"237", 237, "01234" "5" "000000088888" "6" " ", 46, 11, "", "77777", "88888"},
        {"341", 341, "01234" " " "000000066666" " " "6", 41, 8, "109", "55555", "66666"}};
    int id = 10;
    for (const auto &b : bancos) {
        SCOPED_TRACE(b.banco);
        const int outra = id++, propria = id++;
        anAccount(outra, b.idBanco, "C240", "1234", b.outraConta);
        anAccount(propria, b.idBanco, "C240", "1234", b.propriaConta);
        const int tituloOutra = id++, tituloPropria = id++;
        anIssuedReceivable(tituloOutra, 100, venc, outra, "11");
        anIssuedReceivable(tituloPropria, 100, venc, propria, "11");
        const QString lote = QString::fromLatin1(b.banco) + "0001";
        const QStringList linhas{
            Linha(240)
                .at(1, QString::fromLatin1(b.banco) + "00000")
                .at(18, "211222333000181")
                .at(53, b.contaNoCabecalho)
                .at(73, "LOJA EXEMPLO LTDA")
                .at(143, "220042026")
                .at(158, "000001"),
            Linha(240)
                .at(1, lote + "3")
                .at(9, "00001T 06")
                .at(18, b.contaNoCabecalho)
                .at(38, b.carteira)
                .at(b.nossoNumero, QStringLiteral("11").rightJustified(b.tamanho, '0'))
                .at(59, "DOC")
                .at(74, "10042026000000000010000")
                .at(199, "000000000000100")
                .at(214, "00"),
            Linha(240)
                .at(1, lote + "3")
                .at(9, "00002U 06")
                .at(78, "000000000010000")
                .at(138, "1304202614042026"),
            Linha(240).at(1, QString::fromLatin1(b.banco) + "99999")};
        const QString arquivo = writeFile(linhas);
        const QStringList antes = moneyAndReturns();

        conta = outra;
        messages->clear();
        auto tela = readFile(arquivo);
        EXPECT_TRUE(messages->contains(
            QStringLiteral("O arquivo de retorno é de outra conta (agência 01234, conta "
                           "0000000%1), e não da conta escolhida (agência 1234, conta ")
                .arg(QLatin1String(b.propriaConta))))
            << messages->texts().join("\n").toStdString();
        EXPECT_FALSE(tela->btnProcessarRetorno->isEnabled());
        EXPECT_EQ(moneyAndReturns(), antes);

        conta = propria;
        messages->clear();
        tela = readFile(arquivo);
        ASSERT_EQ(tela->cdsBoletos->recordCount(), 1) << messages->texts().join("\n").toStdString();
        UserInput::clickOn(tela->btnProcessarRetorno);
        EXPECT_TRUE(messages->contains("Processo concluído com sucesso!"))
            << messages->texts().join("\n").toStdString();
        EXPECT_EQ(scalar("select list(ID_BANCO_CONTA || ' ' || TIPO || ' ' || VALOR_CREDITO || "
                         "' ' || VALOR_DEBITO, ';') from (select * from BANCO_CONTA_EXTRATO "
                         "where ID_BANCO_CONTA in (:pa0, :pa1) order by ID)",
                         {outra, propria})
                      .toString(),
                  QStringLiteral("%1 C 100.00 0.00;%1 D 0.00 1.00").arg(propria));
        EXPECT_DOUBLE_EQ(receivable(tituloPropria, "TOTAL_PAGO").toDouble(), 100);
        EXPECT_DOUBLE_EQ(receivable(tituloOutra, "TOTAL_PAGO").toDouble(), 0);
        EXPECT_EQ(count("RETORNO_COBRANCA_LINHA", QStringLiteral("ID_BANCO_CONTA = %1").arg(outra)),
                  0);
    }
}

// A CNAB 240 title reports what was paid and what the account is credited apart: a credit
// beyond what was paid (plus the bank's other credits) is a damaged line, and the file is
// refused before anything is written.
TEST_F(BankReturnTest, ACreditBeyondWhatWasPaidRefusesItsLine)
{
    anIssuedReceivable(1, 100, venc, 6, "11");
    TTucaBoleto boleto;
    boleto.Banco()->setTipoCobranca(TTucaTipoCobranca::cobSantander);
    TTucaTitulo &t = *boleto.CriarTituloNaLista();
    t.LinhaRetorno = 3;
    t.setNossoNumero("11");
    t.setVencimento(venc);
    t.DataOcorrencia = QDate(2026, 4, 13);
    t.setValorDocumento(Currency::fromDouble(100));
    t.ValorPago = Currency::fromDouble(100);
    t.ValorRecebido = Currency::fromDouble(99999999999.99);
    t.OcorrenciaOriginal.Tipo = TTucaTipoOcorrencia::toRetornoLiquidado;
    RetornoCobrancaBaixa::Execucao execucao;
    EXPECT_EQ(RetornoCobrancaBaixa::processar(boleto, 6, QString(64, QLatin1Char('a')), {},
                                              &execucao),
              RetornoCobrancaBaixa::Resultado::Concluido);
    ASSERT_EQ(execucao.listados.size(), 1);
    EXPECT_EQ(execucao.listados[0].second,
              QStringList{"Linha 3, nosso nº 000000000011: valor recebido "
                          "(R$ 99.999.999.999,99) acima do valor pago (R$ 100,00)"});
    EXPECT_EQ(execucao.lancadas, 0);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 0);
    EXPECT_EQ(count("RETORNO_COBRANCA_LINHA"), 0);
}

// Contract 55 owes receivable 1 (300,00, boleto 11 at the bank) and receivable 2 (200,00,
// boleto 12): both are renegotiated into 2 x 250,00 due 10/05 and 10/06. The customer then pays
// both old boletos on 15/04, 300,00 and 200,00, each with a fee of 1,50. The statement gets the
// bank's credits and fees (497,00 on 15/04, as the bank has it); the 300,00 pay instalment 1/2
// (250,00) and 50,00 of 2/2, the 200,00 the rest of 2/2, and the customer owes nothing.
// Reversing each boleto's payment gives every table back.
TEST_F(BankReturnTest, BoletosPaidAfterTheirDebtWasRenegotiatedPayTheNewInstalments)
{
    anIssuedReceivable(1, 300, venc, 5, "11");
    anIssuedReceivable(2, 200, QDate(2026, 4, 20), 5, "12");
    db().execute("update LANCAMENTO_A_RECEBER set NUM_NOTA = 55, PARCELA = ID, PARCELA_DE = 2");
    aBoleto(5, 11, 1);
    aBoleto(5, 12, 1);
    db().execute("insert into EMPRESA_COBRANCA (ID, ID_EMPRESA, ID_TIPO_COBRANCA, NOME, "
                 "ID_MUNICIPIO) values (1, 1, 2, 'COBRA BEM', -1)");
    ASSERT_TRUE(receivablesData().RenegociarVencimentos(
        1, 1, 1, 55, 1, 2, 2, "R", "55-REN", QDateTime(QDate(2026, 5, 10), QTime(10, 0)), 250, 1,
        0, 0, 0, 500))
        << messages->texts().join("\n").toStdString();
    ASSERT_EQ(count("LANCAMENTO_A_RECEBER", "ID_CLIENTE = 1 and ID_REFINANCIAMENTO is not null"), 2);
    EXPECT_DOUBLE_EQ(owed(1), 500);
    // The user's cash of the day, which the return's movement opens, stays open after the
    // reversal, as the day's cash does: it is left out of the comparison.
    const auto semCaixaDoDia = [this] {
        QStringList linhas = moneyTables();
        linhas.removeIf([](const QString &l) { return l.startsWith("CAIXA: "); });
        return linhas;
    };
    const QStringList antes = semCaixaDoDia();

    TituloRetorno primeiro{"06", "11", venc, QDate(2026, 4, 15), 300};
    primeiro.tarifa = 1.50;
    TituloRetorno segundo{"06", "12", QDate(2026, 4, 20), QDate(2026, 4, 15), 200};
    segundo.tarifa = 1.50;
    auto tela = readFile(returnFile(60, {primeiro, segundo}));
    ASSERT_EQ(tela->cdsBoletos->recordCount(), 2);
    tela->cdsBoletos->first();
    EXPECT_EQ(tela->cdsBoletos->fieldByName("NOME_CLIENTE")->asString(), "CLIENTE UM");
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_TRUE(messages->contains(
        "Processo concluído com sucesso!\n\nBoleto de lançamentos renegociados ou refinanciados: "
        "o valor pago foi baixado nas parcelas que os substituíram.\nLinha 2, nosso nº "
        "00000000011, CLIENTE UM: R$ 300,00 nas parcelas 1/2, 2/2\nLinha 3, nosso nº "
        "00000000012, CLIENTE UM: R$ 200,00 nas parcelas 2/2"))
        << messages->texts().join("\n").toStdString();
    const QString tarifa = QString::fromUtf8("TARIFAS DE COBRANÇA - RETORNO Nº 60");
    EXPECT_EQ(statement(), "C 300.00 0.00 00000000011 CLIENTE UM;D 0.00 1.50 00000000011 " + tarifa
                               + ";C 200.00 0.00 00000000012 CLIENTE UM;D 0.00 1.50 00000000012 "
                               + tarifa);
    EXPECT_DOUBLE_EQ(scalar("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 5 and "
                            "DATA = '2026-04-15'")
                         .toDouble(),
                     497.00);
    EXPECT_EQ(scalar("select list(R.PARCELA || ':' || P.VALOR, ' ') from (select * from "
                     "LANCAMENTO_A_RECEBER_PG order by ID) P join LANCAMENTO_A_RECEBER R on "
                     "R.ID = P.ID_LANCAMENTO_A_RECEBER")
                  .toString(),
              "1:250.00 2:50.00 2:200.00");
    EXPECT_DOUBLE_EQ(owed(1), 0);

    messages->answerYes();
    for (const char *documento : {"00000000012", "00000000011"}) {
        SCOPED_TRACE(documento);
        const QVariant pagamento = scalar(
            "select min(P.ID) from LANCAMENTO_A_RECEBER_PG P join BANCO_CONTA_EXTRATO E on E.ID "
            "= P.ID_BANCO_CONTA_EXTRATO where E.DOCUMENTO = :pa0",
            {QString::fromLatin1(documento)});
        ASSERT_FALSE(pagamento.isNull());
        messages->answerYes();
        ASSERT_TRUE(ReceivableSettlement::estornar(pagamento.toInt()))
            << messages->texts().join("\n").toStdString();
    }
    EXPECT_EQ(semCaixaDoDia(), antes);
}

// A boleto the bank collects is no money of the cash: after a return settled 17,50 today on an
// account whose collection payment type is DINHEIRO, and a payment of 10,00 at the counter, the
// cash book lists the counter's 10,00 alone among the receivables' payments and in its cash
// sales.
TEST_F(BankReturnTest, ABoletoPaidAtTheBankIsNoCashOfTheCashBook)
{
    anIssuedReceivable(1, 17.50, kHoje, 5, "11");
    aReceivable(2, 10, kHoje);
    auto tela = readFile(returnFile(70, {{"06", "11", kHoje, kHoje, 17.50}}));
    UserInput::clickOn(tela->btnProcessarRetorno);
    ASSERT_TRUE(messages->contains("Processo concluído com sucesso!"))
        << messages->texts().join("\n").toStdString();
    ASSERT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 17.50);
    ReceivableSettlement::Titulo t;
    t.id = 2;
    t.idEmpresa = 1;
    t.nomeCliente = "CLIENTE UM";
    t.vencimento = kHoje;
    ReceivableSettlement::Pagamento p;
    p.data = kHoje;
    p.idTipoPagamento = 1;
    p.valor = 10;
    ASSERT_GT(ReceivableSettlement::baixar(t, p, ReceivableSettlement::Destino::Caixa, 2), 0)
        << messages->texts().join("\n").toStdString();

    // The day's cash, which the first movement of the day opened, looked at as the user edits it.
    TfCaixa form;
    openScreen(form, "ac_mov_caixa_tesouraria");
    press(form, Qt::Key_F2);
    QStringList linhas;
    ClientDataSet *ds = financeReportsData().cdsRelContaReceberPagtoAgrupado;
    for (ds->first(); !ds->eof(); ds->next())
        linhas << ds->fieldByName("V_TIPODEPAGAMENTO")->asString() + " "
                      + ds->fieldByName("VVL_PAGO")->displayText();
    EXPECT_EQ(linhas, QStringList{"DINHEIRO 10,00"});
    EXPECT_EQ(form.editFaturamentoDinheiro->text(), "10,00");
}

// The land-lot contract 17 of customer 1, lot 7 of block B: ten instalments of 100,00 due on the
// 10th from 10/02/2026 (ids 101 to 110), issued on 10/01/2026, instalments 6 to 10 under one
// boleto of the account, nosso número 60 (500,00).
class BankReturnLotTest : public BankReturnTest
{
protected:
    void SetUp() override
    {
        BankReturnTest::SetUp();
        lotes = std::make_unique<LotModules>();
        TfLanctoARecRefinanciamento::pausaMs = 0;
        db().execute("insert into LT_EMPREENDIMENTO (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, "
                     "ID_MUNICIPIO_ADM) values (1, 1, 'RESIDENCIAL DAS FLORES', -1, -1)");
        db().execute("insert into LT_CARTORIO_RI (ID, NOME, ID_MUNICIPIO) values (1, 'CARTORIO UM', 1)");
        db().execute("insert into LT_LOTE (ID, ID_EMPRESA, ID_EMPREENDIMENTO, ID_CLIENTE, "
                     "ID_VENDEDOR, ID_CARTORIO_RI, LOTE_NUM, QUADRA, TAXA_FINANCIAMENTO, STATUS, "
                     "VALOR_LOTE) values (7, 1, 1, 1, 1, 1, 7, 'B', 1, 'V', 1000)");
        for (int p = 1; p <= 10; ++p) {
            aReceivable(100 + p, 100, QDate(2026, 1, 10).addMonths(p), "L", kContrato, p, 10);
            db().execute("insert into LT_LOTE_LANCAMENTO_A_RECEBER (ID_EMPRESA, ID_LOTE, "
                         "ID_EMPREENDIMENTO, ID_LANCAMENTO_A_RECEBER, DATA_ALT) values (1, 7, 1, "
                         ":pa0, current_timestamp)",
                         {100 + p});
        }
        db().execute("update LANCAMENTO_A_RECEBER set DT_EMISSAO = '2026-01-10' where NUM_NOTA = 17");
        db().execute("update LANCAMENTO_A_RECEBER set GEROUBOLETO = 'S', ID_BANCO_CONTA = 5, "
                     "NOSSONUMERO = '60' where ID between 106 and 110");
        aBoleto(5, 60, 1);
        // 10 % of IGP-M since the month of the first due date.
        db().execute("insert into IGPM (MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES) "
                     "values (2, 2026, 10, 10, 10)");
        const auto contaDoRetorno = onScreenDialog;
        onScreenDialog = [this, contaDoRetorno](QDialog *d) -> int {
            auto *baixa = qobject_cast<TfLanctoARecRefinanciamento *>(d);
            if (!baixa)
                return contaDoRetorno(d);
            showWindow(baixa);
            typeDate(baixa->JvDBDateEditPagamento, QDate(2026, 4, 18));
            UserInput::chooseKey(baixa->dblTipoPagamento, 1);
            UserInput::chooseKey(baixa->dblTipoDocumento, 1);
            UserInput::clickOn(baixa->bbGravar);
            return baixa->bConfirmar ? QDialog::Accepted : QDialog::Rejected;
        };
    }
    void TearDown() override
    {
        lotes.reset();
        BankReturnTest::TearDown();
    }

    // Instalments 1-3 paid now, the rest over 7 new ones of 100,00 on the 10th from 10/04,
    // as the registry opens the refinancing for the contract.
    bool refinance()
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
        TfrmRefinanciamento d;
        d.EditTaxaDeJuros->setValue(1);
        d.edtTaxaAplicar->setValue(1);
        d.EditParcelaApartir->setText("1");
        d.iParcela_De_geral = 10;
        d.iParcelaRestante = 10;
        d.EditParcelasRestante->setText("10");
        d.EditValorParcela->setValue(100);
        d.iID_Usuario = kUsuario;
        d.sNomeCliente = "CLIENTE UM";
        d.id_Empreendimento = 1;
        d.sQuadra = "B";
        d.sNumero_Lote = "7";
        d.iNum_Nota_Lancamento = kContrato;
        d.iID_Cliente = 1;
        d.iID_Empresa = 1;
        d.show();
        typeDate(d.edtPrimeiroVencto, {2026, 3, 15});
        clickRow(d.DBGrid1, 3);
        UserInput::clickOn(d.BitBtn1);
        return d.bConfirmar;
    }

    static constexpr int kContrato = 17;
    std::unique_ptr<LotModules> lotes;
};

// The lot is refinanced after its boleto of instalments 6 to 10 was sent: they are replaced by
// seven new instalments of 100,00 (4/10 to 10/10, due 10/04 to 10/10). The customer then pays
// the old boleto, 500,00 with a fee of 1,50, on 19/04: the statement gets both (498,50 on
// 19/04), the 500,00 pay new instalments 4/10 to 8/10 in due-date order, and the customer owes
// 9/10 and 10/10 alone, 200,00.
TEST_F(BankReturnLotTest, ABoletoPaidAfterTheLotWasRefinancedPaysTheNewInstalments)
{
    ASSERT_TRUE(refinance()) << messages->texts().join("\n").toStdString();
    ASSERT_EQ(count("LANCAMENTO_A_RECEBER", "ID between 104 and 110"), 0);
    ASSERT_DOUBLE_EQ(owed(1), 700);
    messages->clear();

    TituloRetorno antigo{"06", "60", QDate(2026, 7, 10), QDate(2026, 4, 19), 500};
    antigo.tarifa = 1.50;
    auto tela = readFile(returnFile(80, {antigo}));
    UserInput::clickOn(tela->btnProcessarRetorno);
    EXPECT_TRUE(messages->contains(
        "Linha 2, nosso nº 00000000060, CLIENTE UM: R$ 500,00 nas parcelas 4/10, 5/10, 6/10, "
        "7/10, 8/10"))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(statement(), "C 500.00 0.00 00000000060 CLIENTE UM;D 0.00 1.50 00000000060 "
                           + QString::fromUtf8("TARIFAS DE COBRANÇA - RETORNO Nº 80"));
    EXPECT_DOUBLE_EQ(scalar("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 5 and "
                            "DATA = '2026-04-19'")
                         .toDouble(),
                     498.50);
    EXPECT_EQ(scalar("select list(R.PARCELA || ':' || P.VALOR, ' ') from (select * from "
                     "LANCAMENTO_A_RECEBER_PG P where ID_BANCO_CONTA_EXTRATO is not null order by "
                     "ID) P join LANCAMENTO_A_RECEBER R on R.ID = P.ID_LANCAMENTO_A_RECEBER")
                  .toString(),
              "4:100.00 5:100.00 6:100.00 7:100.00 8:100.00");
    EXPECT_DOUBLE_EQ(owed(1), 200);
}

// Two boletos of 100,00 whose receivables were paid 30,00 each at the counter first, then
// paid whole at the bank: each receivable takes the 70,00 it owed and the 30,00 beyond it is
// kept as the customer's credit (60,00). Reversing a return's payment takes its credit back
// with the payment, the cash movement and the statement credit: every table that holds money
// is as before the return. Once the customer has spent 10,00 of it (20,00 left), the reversal
// of the second is refused and nothing changes.
TEST_F(BankReturnTest, ACreditKeptFromAReturnsExcessGoesBackWithItsPayment)
{
    anIssuedReceivable(1, 100, venc, 5, "70");
    anIssuedReceivable(2, 100, venc, 5, "71");
    for (const int id : {1, 2}) {
        ReceivableSettlement::Titulo t;
        t.id = id;
        t.idEmpresa = 1;
        t.nomeCliente = "CLIENTE UM";
        t.vencimento = venc;
        ReceivableSettlement::Pagamento p;
        p.data = QDate(2026, 4, 10);
        p.idTipoPagamento = 1;
        p.valor = 30;
        ASSERT_GT(ReceivableSettlement::baixar(t, p, ReceivableSettlement::Destino::Caixa, 2), 0)
            << messages->texts().join("\n").toStdString();
    }
    const QStringList semRetorno = moneyTables();
    auto tela = readFile(returnFile(50, {{"06", "70", venc, QDate(2026, 4, 15), 100},
                                         {"06", "71", venc, QDate(2026, 4, 15), 100}}));
    messages->answerYes(); // the excesses kept as the customers' credit
    UserInput::clickOn(tela->btnProcessarRetorno);
    ASSERT_TRUE(messages->contains("O excedente foi guardado como haver dos clientes."))
        << messages->texts().join("\n").toStdString();
    const auto haver = [&] {
        return scalar("select VALOR_HAVER || '|' || VALOR_HAVER_USADO from CLIENTE_TROCA_HAVER "
                      "where ID_CLIENTE = 1")
            .toString();
    };
    EXPECT_EQ(haver(), "60.00|0.00");
    const auto pagamento = [&](int receber) {
        return scalar("select ID from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = "
                      ":pa0 and ID_BANCO_CONTA_EXTRATO > 0",
                      {receber})
            .toInt();
    };
    EXPECT_EQ(scalar("select list(VALOR || '/' || VALOR_HAVER, ' ') from (select * from "
                     "LANCAMENTO_A_RECEBER_PG where ID_BANCO_CONTA_EXTRATO > 0 order by ID)")
                  .toString(),
              "70.00/30.00 70.00/30.00");

    // 10,00 of the credit spent: 50,00 left covers the 30,00 of the first payment...
    db().execute("update CLIENTE_TROCA_HAVER set VALOR_HAVER_USADO = 10 where ID_CLIENTE = 1");
    messages->answerYes();
    ASSERT_TRUE(ReceivableSettlement::estornar(pagamento(1)))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(haver(), "30.00|10.00");
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO", "TIPO = 'C'"), 1);
    // ...and 20,00 left does not cover the second one's.
    const QStringList comUmRetorno = moneyTables();
    messages->clear();
    messages->answerYes();
    EXPECT_FALSE(ReceivableSettlement::estornar(pagamento(2)));
    EXPECT_TRUE(messages->contains("O que o banco pagou além do devido neste título foi guardado "
                                   "como haver do cliente, e o cliente já o usou: o Saldo em "
                                   "Haver agora é de R$ 20,00, menos que os R$ 30,00 guardados."))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(moneyTables(), comUmRetorno);

    // The customer's purchase undone: the reversal goes, and only the credit row stays, at 0.
    db().execute("update CLIENTE_TROCA_HAVER set VALOR_HAVER_USADO = 0 where ID_CLIENTE = 1");
    messages->answerYes();
    ASSERT_TRUE(ReceivableSettlement::estornar(pagamento(2)))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(haver(), "0.00|0.00");
    db().execute("delete from CLIENTE_TROCA_HAVER where ID_CLIENTE = 1 and VALOR_HAVER = 0");
    // The user's cash of the day, which the return opened, stays open.
    const auto semCaixaDoDia = [](QStringList linhas) {
        linhas.removeIf([](const QString &l) { return l.startsWith("CAIXA: "); });
        return linhas;
    };
    EXPECT_EQ(semCaixaDoDia(moneyTables()), semCaixaDoDia(semRetorno));
}

// The bank credited 570,00 (fee 1,50) on 15/04 under number 99, which no boleto of account 5
// carries: the statement holds it as "NÃO IDENTIFICADO". The customer's receivable 1 of
// 570,00 (due today, nothing to add) is then settled by hand, on each path a clerk settles a
// title; each offers the unidentified credit of that value. Taken, the credit moves to the
// title: the statement keeps 570,00 in and 1,50 out (568,50 on 15/04) and nothing else, the
// cash book gets nothing, the title owes nothing and the return line names the payment.
// Reversing the payment gives every table back, the credit unidentified again. Refused, the
// clerk's own money comes in (570,00 in the cash) and the credit stays unidentified. Removed
// from the statement, the return line no longer names it and it is offered no more.
class UnidentifiedCreditTest : public BankReturnTest
{
protected:
    void SetUp() override
    {
        BankReturnTest::SetUp();
        m_lote = std::make_unique<BatchWithoutPauses>();
        const auto contaDoRetorno = onScreenDialog;
        onScreenDialog = [this, contaDoRetorno](QDialog *d) {
            if (const std::optional<int> resposta = answerSettlement(d))
                return *resposta;
            if (const std::optional<int> resposta = answerBatch(d))
                return *resposta;
            return contaDoRetorno(d);
        };
        aReceivable(1, 570, kHoje);
        TituloRetorno desconhecido{"06", "99", venc, QDate(2026, 4, 15), 570};
        desconhecido.tarifa = 1.50;
        auto tela = readFile(returnFile(60, {desconhecido}));
        UserInput::clickOn(tela->btnProcessarRetorno);
        messages->clear();
    }
    void TearDown() override
    {
        m_lote.reset();
        BankReturnTest::TearDown();
    }

    // The receivables screen on the receivable, as a clerk opens it.
    void openOn(TfLancamentosAReceber &form)
    {
        openScreen(form, "ac_mov_lancamentosareceber");
        form.resize(kPageArea);
        typeDate(form.dtpInicio, kHoje.addDays(-30));
        typeDate(form.dtpFinal, kHoje.addDays(30));
        UserInput::clickOn(form.bbLocalizar);
    }
    // The settlement dialog the customer registry opens, paying the whole 570,00 as DINHEIRO.
    int payInTheDialog()
    {
        TfLancamentosAReceberBaixa d;
        d.iID_Lancamentos = 1;
        d.iID_Cliente = 1;
        d.dtVencimento = kHoje;
        d.sNomeCliente = "CLIENTE UM";
        d.sDocumento = "DOC-1";
        d.edtSaldo->setText("570.00");
        showWindow(&d);
        choose(d.dblTipoPagamento, "DINHEIRO");
        UserInput::clickOn(d.bbGravar);
        return d.bConfirmar ? d.iID_Pagamento : 0;
    }
    // The receivables' payments the cash book lists for the day, looked at as the user edits
    // the day's cash.
    QStringList cashBookReceipts()
    {
        TfCaixa form;
        openScreen(form, "ac_mov_caixa_tesouraria");
        press(form, Qt::Key_F2);
        QStringList linhas;
        ClientDataSet *ds = financeReportsData().cdsRelContaReceberPagtoAgrupado;
        for (ds->first(); !ds->eof(); ds->next())
            linhas << ds->fieldByName("V_TIPODEPAGAMENTO")->asString() + " "
                          + ds->fieldByName("VVL_PAGO")->displayText();
        return linhas;
    }
    int paymentOf1()
    {
        return scalar("select max(ID) from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = 1")
            .toInt();
    }
    QString tarifa = QString::fromUtf8("TARIFAS DE COBRANÇA - RETORNO Nº 60");
    std::unique_ptr<BatchWithoutPauses> m_lote;
};

TEST_F(UnidentifiedCreditTest, TheClerkSettlesATitleWithTheCreditOnEveryPathAndItsReversalGivesItBack)
{
    const QString pergunta = QString::fromUtf8(
        "Atenção...\nO extrato da conta BRADESCO ag. 1234 c/c 12345 tem um crédito não "
        "identificado de R$ 570,00 em 15/04/2026, de um retorno do banco (arquivo nº 60, linha 2, "
        "nosso nº 99: \"NÃO IDENTIFICADO\").\nSe este recebimento é esse crédito, baixe com "
        "ele: o crédito passa para a baixa e nenhum dinheiro novo entra no caixa nem no banco. "
        "Ele paga os R$ 570,00 desta baixa.\n\nBaixar com este crédito não identificado?");
    ASSERT_EQ(statement(), "C 570.00 0.00 00000000099 NÃO IDENTIFICADO;D 0.00 1.50 00000000099 " + tarifa);
    const int credito = scalar("select ID from BANCO_CONTA_EXTRATO where TIPO = 'C'").toInt();
    const auto semCaixaDoDia = [this] {
        QStringList linhas = moneyAndReturns();
        linhas.removeIf([](const QString &l) { return l.startsWith("CAIXA: "); });
        return linhas;
    };
    const QStringList comRetorno = semCaixaDoDia();

    std::unique_ptr<TfLancamentosAReceber> tela;
    const struct
    {
        const char *caminho;
        std::function<void()> baixar, estornar;
    } caminhos[] = {
        {"the settlement dialog, into the cash",
         [&] {
             destino = 0;
             payInTheDialog();
         },
         {}},
        {"the settlement dialog, into the bank",
         [&] {
             destino = 1;
             payInTheDialog();
         },
         {}},
        {"the receivables screen",
         [&] {
             tela = std::make_unique<TfLancamentosAReceber>();
             openOn(*tela);
             press(*tela, Qt::Key_F1);
             choose(tela->dblTipoPagamento, "DINHEIRO");
             destino = 0;
             press(*tela, Qt::Key_F6);
         },
         [&] {
             ASSERT_TRUE(receivablesData().cdsConsulta_A_Receber->locate("ID", 1));
             press(*tela, Qt::Key_F4);
             UserInput::clickOn(tela->sbEstornarPagamento);
         }},
        {"the batch settlement",
         [&] {
             tela = std::make_unique<TfLancamentosAReceber>();
             openOn(*tela);
             UserInput::clickOn(tela->sbBaixarEmLote);
         },
         {}},
    };
    for (const auto &c : caminhos) {
        SCOPED_TRACE(c.caminho);
        messages->clear();
        extratoTitulo.clear();
        messages->answerYes();
        c.baixar();
        EXPECT_EQ(messages->count(pergunta), 1) << messages->texts().join("\n").toStdString();
        const int pagamento = paymentOf1();
        ASSERT_GT(pagamento, 0) << messages->texts().join("\n").toStdString();
        EXPECT_TRUE(extratoTitulo.isEmpty()); // no statement dialog: no new credit
        EXPECT_EQ(statement(), "C 570.00 0.00 00000000099 CLIENTE UM;D 0.00 1.50 00000000099 " + tarifa);
        EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 2);
        EXPECT_DOUBLE_EQ(scalar("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 5 "
                                "and DATA = '2026-04-15'")
                             .toDouble(),
                         568.50);
        EXPECT_EQ(scalar("select P.VALOR || '|' || P.ID_BANCO_CONTA_EXTRATO || '|' || M.VALOR_CREDITO "
                         "from LANCAMENTO_A_RECEBER_PG P join CAIXA_MOVIMENTO M on M.ID = "
                         "P.ID_CAIXA_MOVIMENTO where P.ID = :pa0",
                         {pagamento})
                      .toString(),
                  QStringLiteral("570.00|%1|0.00").arg(credito));
        EXPECT_EQ(scalar("select ID_LANCAMENTO_A_RECEBER_PG || '|' || VALOR from "
                         "RETORNO_COBRANCA_USO")
                      .toString(),
                  QStringLiteral("%1|570.00").arg(pagamento));
        EXPECT_DOUBLE_EQ(owed(1), 0);
        // The cash book lists no money received for it.
        EXPECT_DOUBLE_EQ(scalar("select coalesce(sum(VALOR_CREDITO), 0) from CAIXA_MOVIMENTO").toDouble(), 0);
        EXPECT_EQ(cashBookReceipts(), QStringList());

        if (c.estornar)
            c.estornar();
        else
            ASSERT_TRUE(ReceivableSettlement::estornar(pagamento)) << messages->texts().join("\n").toStdString();
        EXPECT_EQ(paymentOf1(), 0) << messages->texts().join("\n").toStdString();
        EXPECT_EQ(semCaixaDoDia(), comRetorno);
    }

    // Not this money: the clerk's cash comes in and the credit stays unidentified.
    messages->clear();
    destino = 0;
    messages->answerNo();
    ASSERT_GT(payInTheDialog(), 0) << messages->texts().join("\n").toStdString();
    EXPECT_TRUE(messages->contains(pergunta));
    EXPECT_EQ(statement(), "C 570.00 0.00 00000000099 NÃO IDENTIFICADO;D 0.00 1.50 00000000099 " + tarifa);
    EXPECT_DOUBLE_EQ(scalar("select sum(VALOR_CREDITO) from CAIXA_MOVIMENTO").toDouble(), 570);
    EXPECT_EQ(cashBookReceipts(), QStringList{"DINHEIRO 570,00"});
    EXPECT_EQ(count("RETORNO_COBRANCA_USO"), 0);
    messages->answerYes();
    ASSERT_TRUE(ReceivableSettlement::estornar(paymentOf1()));
    EXPECT_EQ(semCaixaDoDia(), comRetorno);
}

TEST_F(UnidentifiedCreditTest, TheCreditRemovedFromTheStatementIsNamedNoMoreAndOfferedNoMore)
{
    TfCadBancoContas contas;
    openScreen(contas, "ac_pcad_contasbancarias");
    ASSERT_TRUE(DMClient2->cdsBanco_Conta->locate("ID", 5));
    press(contas, Qt::Key_F4);
    for (QDateEdit *d : {contas.dtpInicio, contas.dtpInicioSaldoDia})
        typeDate(d, {2026, 4, 1});
    for (QDateEdit *d : {contas.dtpFinal, contas.dtpFinalSaldoDia})
        typeDate(d, {2026, 4, 30});
    openPageOf(contas.tshHistorio);
    ASSERT_TRUE(bankingData().cdsBanco_Conta_Extrato->locate("TIPO", "C"));
    messages->answerYes();
    UserInput::clickOn(contas.sbExcluir);
    ASSERT_EQ(statement(), "D 0.00 1.50 00000000099 " + tarifa) << messages->texts().join("\n").toStdString();
    EXPECT_TRUE(scalar("select ID_BANCO_CONTA_EXTRATO from RETORNO_COBRANCA_LINHA").isNull());

    messages->clear();
    destino = 0;
    messages->answerYes();
    ASSERT_GT(payInTheDialog(), 0) << messages->texts().join("\n").toStdString();
    EXPECT_FALSE(messages->contains("crédito não identificado"));
    EXPECT_DOUBLE_EQ(scalar("select sum(VALOR_CREDITO) from CAIXA_MOVIMENTO").toDouble(), 570);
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

// A debt changed twice: contract 55 of customer 1 owes 300,00 in one instalment (1/1, id 201,
// due 10/05/2026) under boleto 70 of account 5. It is renegotiated (at 0 %, no fees, agency 3)
// into 1/2 and 2/2 of 150,00 due 10/01 and 10/02/2027, whose boletos the collection screen
// issues as 11 and 12, and then again into 1/3 to 3/3 of 100,00 due 10/03 to 10/05/2027. The
// lot contract 17 and its boleto 60 stand beside it.
class BankReturnChainTest : public BankReturnLotTest
{
protected:
    void SetUp() override
    {
        BankReturnLotTest::SetUp();
        db().execute("insert into EMPRESA_COBRANCA (ID, ID_EMPRESA, ID_TIPO_COBRANCA, NOME, "
                     "ID_MUNICIPIO, ATIVO) values (3, 1, 2, 'COBRANCAS LTDA', -1, 'S')");
        anIssuedReceivable(201, 300, QDate(2026, 5, 10), 5, "70");
        db().execute("update LANCAMENTO_A_RECEBER set NUM_NOTA = 55, TIPO_LANCAMENTO = 'L' "
                     "where ID = 201");
        aBoleto(5, 70, 1);
    }

    // The contract's open instalments DE to ATE renegotiated on the renegotiation screen, as
    // the registry opens it on the contract: into N at 0 % from the first due date.
    void renegotiate(int nota, int de, int ate, int n, const QDate &primeiro)
    {
        ClientDataSet *ds = receivablesData().cdsLancamento_A_Receber;
        ds->close();
        ds->setFiltered(false);
        ds->setCommandText(QStringLiteral(
            "select * from LANCAMENTO_A_RECEBER where ID_CLIENTE = 1 and ID_EMPRESA = 1 and "
            "(VALOR + TOTAL_MULTA + TOTAL_JUROS - TOTAL_DESCONTO - TOTAL_PAGO) > 0 order by "
            "DT_VENCIMENTO"));
        ds->open();
        ds->setFilter(QStringLiteral("NUM_NOTA=%1").arg(nota));
        ds->setFiltered(true);
        ds->first();
        TfRenegociarDivida d;
        d.iNum_Nota = nota;
        d.EditParcelaApartir->setText(QString::number(ds->fieldByName("PARCELA")->asInteger()));
        d.EditParcelaAte->setText(QString::number(ds->fieldByName("PARCELA_DE")->asInteger()));
        d.EditValorParcela->setValue(ds->fieldByName("VALOR")->asFloat());
        d.lblCliente->setText("1-CLIENTE UM");
        d.id_Empreendimento = 1;
        d.sQuadra = "B";
        d.sNumero_Lote = "7";
        showWindow(&d);
        UserInput::typeAndLeave(d.EditParcelaApartir, QString::number(de));
        UserInput::typeAndLeave(d.EditParcelaAte, QString::number(ate));
        UserInput::typeAndLeave(d.EditQtdParcelasRenegociar, QString::number(n));
        typeDate(d.edtPrimeiroVencto, primeiro);
        UserInput::chooseKey(d.dblEmpresa_Cobranca, 3);
        UserInput::clickOn(d.btCalcular);
        messages->answerYes(3); // no fees, no expenses, and it cannot be undone
        UserInput::clickOn(d.bbGravar);
        ASSERT_TRUE(d.bConfirmar) << messages->texts().join("\n").toStdString();
        ds->setFiltered(false);
    }

    // The open instalments due between the two days issued as boletos of account 5 from the
    // collection screen.
    void issueBoletos(const QDate &de, const QDate &ate)
    {
        TfConsultaLanctoReceber tela;
        showWindow(&tela);
        typeDate(tela.dtIni, de);
        typeDate(tela.dtFim, ate);
        UserInput::clickOn(tela.bbLocalizar);
        UserInput::clickOn(tela.sbMarcar);
        messages->answerYes();
        UserInput::clickOn(tela.btnAdicionarVencto);
    }

    // Contract 55 renegotiated twice, with the boletos of the first renegotiation issued.
    void renegotiatedTwice()
    {
        renegotiate(55, 1, 1, 2, QDate(2027, 1, 10));
        issueBoletos(QDate(2027, 1, 1), QDate(2027, 2, 28));
        ASSERT_EQ(scalar("select list(PARCELA || '/' || PARCELA_DE || ':' || NOSSONUMERO, ' ') from "
                         "(select * from LANCAMENTO_A_RECEBER where NUM_NOTA = 55 order by ID)")
                      .toString(),
                  "1/2:11 2/2:12");
        renegotiate(55, 1, 2, 3, QDate(2027, 3, 10));
        ASSERT_EQ(contract(55), "1/3:100.00:0.00 2/3:100.00:0.00 3/3:100.00:0.00");
    }

    // A return of the titles processed on the return screen, the excess kept as credit.
    void processReturn(int numero, const QList<TituloRetorno> &titulos)
    {
        auto tela = readFile(returnFile(numero, titulos));
        messages->answerYes();
        UserInput::clickOn(tela->btnProcessarRetorno);
        ASSERT_TRUE(messages->contains("Processo concluído com sucesso!"))
            << messages->texts().join("\n").toStdString();
    }

    QString contract(int nota)
    {
        return scalar(QStringLiteral("select list(PARCELA || '/' || PARCELA_DE || ':' || VALOR || "
                                     "':' || TOTAL_PAGO, ' ') from (select * from "
                                     "LANCAMENTO_A_RECEBER where NUM_NOTA = %1 and PARCELA > 0 "
                                     "order by PARCELA_DE, PARCELA, ID)")
                          .arg(nota))
            .toString();
    }
    double owedOn(int nota)
    {
        return scalar(QStringLiteral("select coalesce(sum(VALOR + TOTAL_JUROS + TOTAL_MULTA + "
                                     "TOTAL_OUTROS + TOTAL_HONORARIOS - TOTAL_DESCONTO - "
                                     "TOTAL_PAGO), 0) from LANCAMENTO_A_RECEBER where NUM_NOTA = "
                                     "%1")
                          .arg(nota))
            .toDouble();
    }
    double credit()
    {
        return scalar("select coalesce(sum(VALOR_HAVER - VALOR_HAVER_USADO), 0) from "
                      "CLIENTE_TROCA_HAVER where ID_CLIENTE = 1")
            .toDouble();
    }

    const QDate hoje{2026, 4, 20};
};

// The boletos of a debt renegotiated twice, paid at the bank on 20/04/2026, through each path
// that pays them; every credit on the statement once, and the debt as owed:
// - the first boleto (70, 300,00): the series that stands, 1/3 to 3/3, 100,00 each; 0 owed;
// - a boleto of the second series (11, 150,00): 1/3 and 50,00 of 2/3; 150,00 owed;
// - both, the first in one file and the second in the next: the first pays the series, the
//   second finds nothing owed and its 150,00 is kept as the customer's credit; 0 owed.
// The replaced instalments are gone, so no settlement by hand can reach them.
TEST_F(BankReturnChainTest, ABoletoOfADebtRenegotiatedTwicePaysTheSeriesThatStands)
{
    struct Caminho
    {
        const char *nome;
        QList<QList<TituloRetorno>> arquivos;
        const char *contrato;
        double devido, haver, creditado;
    };
    const TituloRetorno primeiro{"06", "70", QDate(2026, 5, 10), hoje, 300};
    const TituloRetorno segundo{"06", "11", QDate(2027, 1, 10), hoje, 150};
    const Caminho caminhos[] = {
        {"first boleto", {{primeiro}}, "1/3:100.00:100.00 2/3:100.00:100.00 3/3:100.00:100.00",
         0, 0, 300},
        {"second-series boleto", {{segundo}},
         "1/3:100.00:100.00 2/3:100.00:50.00 3/3:100.00:0.00", 150, 0, 150},
        {"both", {{primeiro}, {segundo}},
         "1/3:100.00:100.00 2/3:100.00:100.00 3/3:100.00:100.00", 0, 150, 450},
    };
    int numero = 90;
    for (const Caminho &c : caminhos) {
        SCOPED_TRACE(c.nome);
        // Each path from the same start: the contract renegotiated twice, nothing paid.
        for (const char *tabela : {"RETORNO_COBRANCA_LINHA", "RETORNO_COBRANCA",
                                   "HISTORICO_COBRANCA", "LANCAMENTO_A_RECEBER_PG",
                                   "BANCO_CONTA_EXTRATO", "BANCO_CONTA_SALDO_DIA",
                                   "CLIENTE_TROCA_HAVER", "COBRANCA_LANCAMENTO_A_RECEBER",
                                   "LANCTO_A_REC_REFINAN", "LANCTO_A_REC_CONTRREFI"})
            db().execute(QString("delete from %1").arg(tabela));
        db().execute("delete from CAIXA_MOVIMENTO where ID > 0");
        db().execute("delete from LANCAMENTO_A_RECEBER where NUM_NOTA = 55");
        db().execute("delete from TITULO_COBRANCA where NOSSO_NUMERO <> 60");
        db().execute("update BANCO_CONTA set ULTIMO_NOSSO_NUMERO = 10 where ID = 5");
        anIssuedReceivable(201, 300, QDate(2026, 5, 10), 5, "70");
        db().execute("update LANCAMENTO_A_RECEBER set NUM_NOTA = 55, TIPO_LANCAMENTO = 'L' "
                     "where ID = 201");
        aBoleto(5, 70, 1);
        renegotiatedTwice();
        EXPECT_DOUBLE_EQ(owedOn(55), 300);
        EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "ID = 201 or (NUM_NOTA = 55 and PARCELA_DE = 2)"), 0);
        const double contrato17 = owedOn(17);
        const QStringList antes = moneyAndReturns();
        for (const QList<TituloRetorno> &arquivo : c.arquivos)
            processReturn(++numero, arquivo);
        EXPECT_EQ(contract(55), c.contrato);
        EXPECT_DOUBLE_EQ(owedOn(55), c.devido);
        EXPECT_DOUBLE_EQ(credit(), c.haver);
        EXPECT_DOUBLE_EQ(owedOn(17), contrato17);
        EXPECT_DOUBLE_EQ(scalar("select sum(VALOR_CREDITO) from BANCO_CONTA_EXTRATO where "
                                "ID_BANCO_CONTA = 5")
                             .toDouble(),
                         c.creditado);
        EXPECT_NE(moneyAndReturns(), antes);
    }
    EXPECT_TRUE(messages->contains("Linha 2, nosso nº 00000000011, CLIENTE UM: excedente de R$ "
                                   "150,00"))
        << messages->texts().join("\n").toStdString();
}

// The first renegotiation cannot be undone while the second stands on its instalments; the
// second undone gives back 1/2 and 2/2 with their boletos, as they were, and the first boleto
// then pays them: 150,00 each, nothing owed.
TEST_F(BankReturnChainTest, UndoingTheLaterRenegotiationGivesTheFirstBoletoItsSeriesBack)
{
    renegotiate(55, 1, 1, 2, QDate(2027, 1, 10));
    issueBoletos(QDate(2027, 1, 1), QDate(2027, 2, 28));
    const QStringList antesDaSegunda = moneyAndReturns();
    renegotiate(55, 1, 2, 3, QDate(2027, 3, 10));
    const int primeira = scalar("select min(ID) from LANCTO_A_REC_CONTRREFI").toInt();
    const int segunda = scalar("select max(ID) from LANCTO_A_REC_CONTRREFI").toInt();

    ASSERT_TRUE(receivablesData().Selecionar_Controle_Refinanciado(1, 1));
    TfConsultaRefinanciamento tela;
    showWindow(&tela);
    ClientDataSet *lista = receivablesData().cdsLancto_a_rec_contrrefi;
    ASSERT_TRUE(lista->locate("ID", primeira));
    EXPECT_EQ(lista->fieldByName("xDesfazer")->asString(), "Não");
    screenshotIfAsked(&tela, "ConsultaRefinanciamento-cadeia");
    messages->clear();
    UserInput::clickOn(tela.BitBtn1);
    EXPECT_EQ(messages->texts(),
              QStringList{QString("Atenção...\nAs parcelas deste refinanciamento foram "
                                  "renegociadas ou refinanciadas de novo (Nº %1).\nO processo "
                                  "não pode ser estornado: estorne primeiro o Nº %1.")
                              .arg(segunda)});
    EXPECT_EQ(contract(55), "1/3:100.00:0.00 2/3:100.00:0.00 3/3:100.00:0.00");

    ASSERT_TRUE(lista->locate("ID", segunda));
    masterPassword = "654321";
    UserInput::clickOn(tela.BitBtn1);
    EXPECT_TRUE(messages->contains("Refinanciamento desfeito com sucesso!!!"));
    EXPECT_EQ(moneyAndReturns(), antesDaSegunda);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", QString("NUM_NOTA = 55 and ID_REFINANCIAMENTO = %1")
                                                .arg(primeira)),
              2);

    processReturn(95, {{"06", "70", QDate(2026, 5, 10), hoje, 300}});
    EXPECT_EQ(contract(55), "1/2:150.00:150.00 2/2:150.00:150.00");
    EXPECT_DOUBLE_EQ(owedOn(55), 0);
}

// The lot is refinanced (4/10 to 10/10 of 100,00 in place of instalments 4 to 10) and the
// new series renegotiated into 1/2 and 2/2 of 350,00 due 10/01 and 10/02/2027. The old
// boleto of instalments 6 to 10, 500,00, paid on 20/04 pays 1/2 and 150,00 of 2/2: the
// contract owes 200,00, as after the refinancing alone.
TEST_F(BankReturnChainTest, ABoletoOfALotRefinancedAndThenRenegotiatedPaysTheLastSeries)
{
    ASSERT_TRUE(refinance()) << messages->texts().join("\n").toStdString();
    renegotiate(kContrato, 4, 10, 2, QDate(2027, 1, 10));
    ASSERT_EQ(contract(kContrato), "1/2:350.00:0.00 2/2:350.00:0.00 1/10:100.00:90.53 "
                                   "2/10:100.00:91.43 3/10:100.00:92.35");
    messages->clear();
    processReturn(96, {{"06", "60", QDate(2026, 7, 10), hoje, 500}});
    EXPECT_TRUE(messages->contains("Linha 2, nosso nº 00000000060, CLIENTE UM: R$ 500,00 nas "
                                   "parcelas 1/2, 2/2"))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(contract(kContrato), "1/2:350.00:350.00 2/2:350.00:150.00 1/10:100.00:90.53 "
                                   "2/10:100.00:91.43 3/10:100.00:92.35");
    EXPECT_DOUBLE_EQ(owedOn(kContrato), 200);
}

// A title of 100,00 due 10/04 paid in part at the bank twice, 40,00 on 13/04 and 20,00 on
// 18/04, each in a file of its own. Settled at the counter on 30/04, the 40,00 left owes the
// interest of the days since the last payment (the second), 3 % a month: 40,00 x 0,1 % x 12 days
// = 0,48 (from the first payment it would be 17 days, 0,68).
TEST_F(BankReturnTest, AfterPartialBankPaymentsTheInterestRunsFromTheLastOne)
{
    anIssuedReceivable(1, 100, venc, 5, "11");
    int numero = 40;
    for (const auto &[dia, pago] : {std::pair{QDate(2026, 4, 13), 40.0}, std::pair{QDate(2026, 4, 18), 20.0}}) {
        TituloRetorno t{"06", "11", venc, dia, 100};
        t.pago = pago;
        auto tela = readFile(returnFile(numero++, {t}));
        UserInput::clickOn(tela->btnProcessarRetorno);
    }
    ASSERT_EQ(messages->count("Processo concluído com sucesso!"), 2) << messages->texts().join("\n").toStdString();
    EXPECT_EQ(receivable(1, "DT_ULT_PAGTO").toDate(), QDate(2026, 4, 18));
    EXPECT_EQ(receivable(1, "QTD_PAGTOS").toInt(), 2);

    today(QDate(2026, 4, 30));
    TfLancamentosAReceberBaixa d;
    d.iID_Lancamentos = 1;
    d.iID_Cliente = 1;
    d.dtVencimento = venc;
    d.sNomeCliente = "CLIENTE UM";
    d.sDocumento = "DOC-1";
    d.edtSaldo->setText("40.00");
    showWindow(&d);
    EXPECT_EQ(d.Pagamento->EditVLJuros->text(), "0,48");
}
