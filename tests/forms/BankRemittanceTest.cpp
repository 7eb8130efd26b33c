// Handing open receivables to a bank: marking them on the query screen, numbering them, the
// remittance file and the printed boletos.
#include "BankCollectionFixture.h"
#include "support/UserInput.h"

#include "support/Screenshots.h"

#include "collection/Boleto.h"
#include "collection/Titulo.h"
#include "finance/accounts/collection/ConsultaLanctoReceber.h"
#include "finance/accounts/collection/ContaCobranca.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/Cp1252.h"
#include "platform/ui/DataGrid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the receivables query screen through clicks and typed dates, then checks what a run
// leaves in the database, the remittance folder and the print preview. Each screen test starts
// from three seeded open receivables, lists them, marks rows and confirms the issue; numbers() and
// account() read the stored result back. The inherited `conta` selects the account a run issues
// under, so a test changes it before issue(). One plain test needs no screen and checks how a bank
// number maps to a layout.
class BankRemittanceTest : public BankCollectionTest
{
protected:
    void SetUp() override
    {
        BankCollectionTest::SetUp();
        // The due dates rise with the ids, so in the list row n holds receivable n + 1. The
        // amounts differ so that a total tells which rows are marked: all three give 600,50, the
        // last two 500,50.
        anOpenReceivable(1, 100, QDate(2026, 5, 10));
        anOpenReceivable(2, 200.5, QDate(2026, 5, 20));
        anOpenReceivable(3, 300, QDate(2026, 6, 10));
    }

    // The screen listing May and June's receivables not yet issued.
    std::unique_ptr<TfConsultaLanctoReceber> listed()
    {
        // The caller owns the screen and keeps it alive after the run, because some tests inspect
        // the boleto component it holds.
        auto tela = std::make_unique<TfConsultaLanctoReceber>();
        showWindow(tela.get());
        typeDate(tela->dtIni, QDate(2026, 5, 1));
        typeDate(tela->dtFim, QDate(2026, 6, 30));
        UserInput::clickOn(tela->bbLocalizar);
        return tela;
    }

    void issue(TfConsultaLanctoReceber &tela)
    {
        // The answer is set before the click, since the confirmation is asked while the click is
        // still being handled.
        messages->answerYes();
        UserInput::clickOn(tela.btnAdicionarVencto);
    }

    QString numbers()
    {
        // Gives one number/account/issued item per receivable in id order, such as 11/5/S, or
        // -/0/N for one not issued. Without the coalesces a null would make the whole item null,
        // and list() would leave that receivable out.
        return scalar("select list(coalesce(NOSSONUMERO, '-') || '/' || coalesce(ID_BANCO_CONTA, 0) "
                      "|| '/' || GEROUBOLETO, ' ') from (select * from LANCAMENTO_A_RECEBER "
                      "order by ID)")
            .toString();
    }

    // Takes a zero-based grid row, not a receivable's id: row 1 is receivable 2 here.
    void clickRow(TfConsultaLanctoReceber &tela, int row)
    {
        const QModelIndex i = tela.Grid->model()->index(row, 1);
        clickCell(tela.Grid, i);
    }
};

TEST_F(BankRemittanceTest, ThreeMarkedReceivablesGetTheNextNumbersOneFileAndTheirBoletos)
{
    auto tela = listed();
    ASSERT_EQ(tela->Grid->dataSet()->recordCount(), 3);
    EXPECT_EQ(tela->lblTotal->text(), "3");
    // This label already shows the sum of the listed rows before anything is marked; the marked
    // sum is in lblValorTotalSelecionado.
    EXPECT_EQ(tela->lblTotalSelecionado->text(), "600,50");
    ASSERT_TRUE(tela->btnAdicionarVencto->isEnabled());
    UserInput::clickOn(tela->sbMarcar);
    EXPECT_EQ(tela->lblValorTotalSelecionado->text(), "600,50");
    screenshotIfAsked(tela.get(), "ConsultaLanctoReceber");
    issue(*tela);

    EXPECT_EQ(numbers(), "11/5/S 12/5/S 13/5/S") << messages->texts().join("\n").toStdString();
    // The payment-account look-up named each account's bank.
    EXPECT_TRUE(listadoNaConsulta.contains("BRADESCO|12345")) << listadoNaConsulta.join(", ").toStdString();
    EXPECT_TRUE(listadoNaConsulta.contains("SANTANDER|54321"));
    // Account 5 starts at 10, so three titles take 11, 12 and 13 and the counter stays on the last
    // number used.
    EXPECT_EQ(account(5, "ULTIMO_NOSSO_NUMERO").toInt(), 13);
    EXPECT_EQ(account(5, "ULTIMA_REMESSA").toInt(), 1);
    const QStringList files = remittanceFiles();
    ASSERT_EQ(files.size(), 1);
    QFile gerado(QDir(remessas).filePath(files.first()));
    ASSERT_TRUE(gerado.open(QIODevice::ReadOnly));
    QFile golden(QStringLiteral(BRENTA_TEST_FIXTURES_DIR) + "/cobranca/remessa-bradesco-400.rem");
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QStringList esperadas = Cp1252::decode(golden.readAll()).split("\r\n");
    const QStringList linhas = Cp1252::decode(gerado.readAll()).split("\r\n");
    // The sizes must match before the loop, which indexes both lists with the same i.
    ASSERT_EQ(linhas.size(), esperadas.size());
    for (qsizetype i = 0; i < linhas.size(); ++i)
        EXPECT_EQ(linhas[i], esperadas[i]) << "record " << i + 1;
    // The printed boletos show each number padded with zeros to eleven digits.
    for (const char *n : {"00000000011", "00000000012", "00000000013"})
        EXPECT_TRUE(lastPreview.contains(n)) << n;
}

TEST_F(BankRemittanceTest, AGroupedRunIssuesOneTitleOfTheSumUnderOneNumber)
{
    auto tela = listed();
    UserInput::clickOn(tela->chkAgrupar);
    ASSERT_TRUE(tela->chkAgrupar->isChecked());
    clickRow(*tela, 1);
    clickRow(*tela, 2);
    // Rows 1 and 2 are receivables 2 and 3: 200,50 + 300,00 = 500,50.
    EXPECT_EQ(tela->lblTotalSelect->text(), "2");
    EXPECT_EQ(tela->lblValorTotalSelecionado->text(), "500,50");
    issue(*tela);
    // Both grouped receivables carry the single number 11, the unmarked one stays untouched, and
    // the counter moves by one only.
    EXPECT_EQ(numbers(), "-/0/N 11/5/S 11/5/S");
    EXPECT_EQ(account(5, "ULTIMO_NOSSO_NUMERO").toInt(), 11);
    ASSERT_EQ(tela->TucaBoleto().ListadeBoletos().Count(), 1);
    const TTucaTitulo &t = *tela->TucaBoleto().ListadeBoletos()[0];
    EXPECT_EQ(t.ValorDocumento(), Currency::fromDouble(500.5));
    // The title is the first marked receivable's, not the list's first row.
    EXPECT_EQ(t.Vencimento(), QDate(2026, 5, 20));
    EXPECT_EQ(t.NumeroDocumento(), "DOC-2");
    EXPECT_TRUE(t.SeuNumero().isEmpty());
}

TEST_F(BankRemittanceTest, AGroupedClickOnAnotherCustomerIsRefused)
{
    aCustomer(2, 1, "CLIENTE DOIS", 1);
    // The customer is changed before the search, so that the listed rows already belong to two
    // customers.
    db().execute("update LANCAMENTO_A_RECEBER set ID_CLIENTE = 2 where ID = 3");
    auto tela = listed();
    UserInput::clickOn(tela->chkAgrupar);
    ASSERT_TRUE(tela->chkAgrupar->isChecked());
    clickRow(*tela, 0);
    clickRow(*tela, 2);
    EXPECT_TRUE(messages->contains("Atenção... CLientes selecionados não são os mesmos!"));
    // The refused click leaves the first mark as it was: one row, 100,00.
    EXPECT_EQ(tela->lblTotalSelect->text(), "1");
    EXPECT_EQ(tela->lblValorTotalSelecionado->text(), "100,00");
}

TEST_F(BankRemittanceTest, ARunThatCannotCompleteChangesNothing)
{
    // Bic numbers titles with six digits at most: the next number does not fit.
    bank(320, "BIC");
    anAccount(7, 320, "C400", "1234", "1234567");
    // 999999 is the last number of six digits; the next, 1000000, has seven.
    db().execute("update BANCO_CONTA set ULTIMO_NOSSO_NUMERO = 999999 where ID = 7");
    conta = 7;
    auto tela = listed();
    UserInput::clickOn(tela->sbMarcar);
    issue(*tela);
    EXPECT_TRUE(messages->contains("Tamanho Máximo do Nosso Número é: 6"))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(numbers(), "-/0/N -/0/N -/0/N");
    EXPECT_EQ(account(7, "ULTIMO_NOSSO_NUMERO").toInt(), 999999);
    EXPECT_TRUE(account(7, "ULTIMA_REMESSA").isNull());
    EXPECT_TRUE(remittanceFiles().isEmpty());

    // Nothing marked: the empty list is told and the counters stay.
    conta = 5;
    // Account 5 can number titles, so it is the lack of marks that stops this second run.
    UserInput::clickOn(tela->sbDesmarcar);
    // Cleared before each further run, so that a message found afterwards belongs to that run.
    messages->clear();
    issue(*tela);
    EXPECT_TRUE(messages->contains("Lista de Boletos está vazia"));
    EXPECT_EQ(account(5, "ULTIMO_NOSSO_NUMERO").toInt(), 10);
    EXPECT_TRUE(remittanceFiles().isEmpty());

    // A payee without its name is refused when the file is written, before anything stays.
    db().execute("update EMPRESA set RAZAOSOCIAL = '' where ID = 1");
    UserInput::clickOn(tela->sbMarcar);
    messages->clear();
    issue(*tela);
    EXPECT_TRUE(messages->contains("Nome do cedente não informado"))
        << messages->texts().join("\n").toStdString();
    EXPECT_EQ(numbers(), "-/0/N -/0/N -/0/N");
    // The counter still at 10 shows that a refusal as late as the file writing uses up no number.
    EXPECT_EQ(account(5, "ULTIMO_NOSSO_NUMERO").toInt(), 10);
    EXPECT_TRUE(remittanceFiles().isEmpty());
}

// The fourteen banks the screens issue boletos for; Safra's own layout for 422 (not the one
// through Bradesco that a return file of 422 selects), and every other number refused.
TEST(BankCollectionKinds, TheAccountsBankNumberChoosesTheLayout)
{
    using enum TTucaTipoCobranca;
    // The blanks around 748 are ignored, while an empty or non-numeric code gives cobNenhum, just
    // as an unsupported bank does.
    const std::pair<const char *, TTucaTipoCobranca> casos[] = {
        {"001", cobBancoDoBrasil}, {"004", cobBancoDoNordeste}, {"021", cobBanestes},
        {"041", cobBanrisul},      {"070", cobBRB},             {"104", cobCaixaEconomica},
        {"237", cobBradesco},      {"320", cobBicBanco},        {"341", cobItau},
        {"351", cobSantander},     {"389", cobBancoMercantil},  {"399", cobHSBC},
        {"422", cobBancoSafra},    {" 748 ", cobSicred},
        {"033", cobNenhum},        {"003", cobNenhum},          {"047", cobNenhum},
        {"085", cobNenhum},        {"097", cobNenhum},          {"136", cobNenhum},
        {"745", cobNenhum},        {"756", cobNenhum},          {"353", cobNenhum},
        {"999", cobNenhum},        {"", cobNenhum},             {"ABC", cobNenhum},
    };
    for (const auto &[codigo, tipo] : casos)
        EXPECT_EQ(ContaCobranca::tipoCobranca(codigo), tipo) << codigo;
    // The component's own table, for return files and its INI exchange, keeps 422 on Safra
    // through Bradesco.
    EXPECT_EQ(TTucaBoleto::GetTipoCobranca(422), cobSafraBradesco);
}

TEST_F(BankRemittanceTest, ASantanderAccountWritesCnab240)
{
    conta = 6;
    db().execute("update BANCO_CONTA set INSTRUCAO_2 = '2' where ID = 6");
    auto tela = listed();
    UserInput::clickOn(tela->sbMarcar);
    issue(*tela);
    EXPECT_EQ(tela->TucaBoleto().LayoutRemessa, TTucaLayoutRemessa::c240)
        << messages->texts().join("\n").toStdString();
    const QStringList files = remittanceFiles();
    ASSERT_EQ(files.size(), 1) << messages->texts().join("\n").toStdString();
    QFile f(QDir(remessas).filePath(files.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting on the line feed alone leaves the carriage return in the size, and counting bytes
    // checks the record's width as written. The empty piece after the last line end is skipped.
    for (const QByteArray &linha : f.readAll().split('\n'))
        if (!linha.isEmpty()) {
            EXPECT_EQ(linha.size(), 241); // 240 and the carriage return
        }
    EXPECT_EQ(account(6, "ULTIMO_NOSSO_NUMERO").toInt(), 13);
}

TEST_F(BankRemittanceTest, ABradescoAccountDigitOfTwoCharactersWritesCnab240)
{
    // The account's digit and the agency/account digit kept together (16): the account's digit
    // goes at file header 71, batch header 72 and segment P 36, the second only at batch
    // header 73.
    db().execute("update BANCO_CONTA set PADRAO_CNAB = 'C240', NUM_CONTA_DIGITO = 16 "
                 "where ID = 5");
    auto tela = listed();
    UserInput::clickOn(tela->sbMarcar);
    issue(*tela);
    EXPECT_EQ(numbers(), "11/5/S 12/5/S 13/5/S") << messages->texts().join("\n").toStdString();
    const QStringList files = remittanceFiles();
    ASSERT_EQ(files.size(), 1) << messages->texts().join("\n").toStdString();
    QFile f(QDir(remessas).filePath(files.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList linhas = Cp1252::decode(f.readAll()).split("\r\n");
    // A file that ends with a line end splits into one extra empty piece, which would spoil the
    // record count.
    if (!linhas.isEmpty() && linhas.back().isEmpty())
        linhas.removeLast();
    // Two headers, three segments for each of the three titles, and two trailers: 11 records.
    ASSERT_EQ(linhas.size(), 2 + 3 * 3 + 2);
    // mid() counts from zero, so this reads positions 59 to 71: account 12345 padded to twelve
    // digits, then its digit 1.
    EXPECT_EQ(linhas[0].mid(58, 13), "0000000123451");
    // Positions 60 to 73: the same account and digit 1, then the second digit 6 at 73.
    EXPECT_EQ(linhas[1].mid(59, 14), "00000001234516");
    // After the two headers each title takes three records, so its segment P stands at index 2, 5
    // and 8.
    for (int p : {2, 5, 8}) {
        EXPECT_EQ(linhas[p].mid(13, 1), "P");
        // Positions 24 to 37: the digit 1 falls at 36, and 37 stays blank because the 6 is not
        // repeated here.
        EXPECT_EQ(linhas[p].mid(23, 14), "0000000123451 ") << "segment P " << p;
    }
}

} // namespace
