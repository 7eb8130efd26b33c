// Cheque books and own cheques: the number rules, the automatic statement debit, the status
// and its statement row, deletion, the lookup and the printed cheque.
#include "ReceivablesFixture.h"
#include "support/UserInput.h"

#include "finance/banking/cheques/ChequesData.h"
#include "support/Screenshots.h"

#include "finance/banking/bank/CadBancoContaExtrato.h"
#include "finance/banking/cheques/CadTalaoCheque.h"
#include "finance/banking/cheques/ChequeInternoStatus.h"
#include "finance/banking/cheques/ChequeIntertoCad.h"
#include "finance/banking/cheques/ConsultaChequesInternos.h"
#include "finance/banking/cheques/RelChequeInternoTalao.h"
#include "finance/banking/cheques/RelCopiaChequeInterno.h"
#include "platform/ui/DecimalEdit.h"
#include "finance/FinanceReportsData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>

// Drives the real cheque screens with simulated clicks and typing, then reads the result back with
// SQL. The dialogs those clicks open are answered by one handler installed in SetUp, which takes
// its input from `cheque`, `status` and `dataStatus`. A test therefore sets these members before
// the click that opens the dialog. The position of the shared cheque data sets decides which book
// or cheque the screen acts on, so a locate comes before the click that depends on it.
class OwnChequesTest : public ReceivablesTest
{
protected:
    void SetUp() override
    {
        ReceivablesTest::SetUp();
        db().execute("update CONFIGURACOES_GERAIS set INSERIR_CHEQUE_NO_EXTRATO_AUTO = 'S', "
                     "BANCO_CONTA_CONCILIAR = 'N'");
        // The settings are selected again after the direct update, so that the screens work with
        // the new flags. A test that changes the table itself repeats this call.
        DMClient->SelecionaConfig_Gerais_Empresa(1);
        // Books 000101-000120 and 000200-000250 of account 1.
        db().execute("insert into CHEQUE_TALAO (ID, ID_EMPRESA, ID_BANCO_CONTA, NUM_INICIO, NUM_FIM) "
                     "values (1, 1, 1, 101, 120)");
        // The two ranges do not overlap: 105 lies in book 1 alone until a test widens book 2. Both
        // books hang on account 1, which the duplicate rule needs.
        db().execute("insert into CHEQUE_TALAO (ID, ID_EMPRESA, ID_BANCO_CONTA, NUM_INICIO, NUM_FIM) "
                     "values (2, 1, 1, 200, 250)");
        // The handler reads the members when a dialog opens, not when it is installed here, so a
        // test can change its answers between clicks. A cast to the wrong dialog type gives null
        // and falls through to the next branch.
        onScreenDialog = [this](QDialog *d) -> int {
            if (auto *e = qobject_cast<TfCadBancoContaExtrato *>(d)) {
                showWindow(e);
                // The title is kept because the test checks it after the dialog has closed.
                extratoTitulo = e->windowTitle();
                UserInput::clickOn(e->bbGravar);
                // A click on the save button does not prove a save, so the result comes from the
                // dialog's own `bConfirmar`.
                return e->bConfirmar ? QDialog::Accepted : QDialog::Rejected;
            }
            if (auto *s = qobject_cast<TfChequeInternoStatus *>(d)) {
                showWindow(s);
                // `status` is the button's id in the group, not a status letter: 1 stores C and 3
                // stores X.
                UserInput::press(s->rgStatus->button(status), Qt::Key_Space);
                typeDate(s->dtpDataStatus, dataStatus);
                UserInput::clickOn(s->bbGravar);
                return s->bConfirmar ? QDialog::Accepted : QDialog::Rejected;
            }
            if (auto *c = qobject_cast<TfChequeIntertoCad *>(d)) {
                showWindow(c);
                // Calling an empty std::function would throw, so a test that sets no step just
                // gets the save click.
                if (cheque)
                    cheque(*c);
                if (c->isVisible()) // not closed by the step above
                    UserInput::clickOn(c->bbGravar);
                return c->bConfirmar ? QDialog::Accepted : QDialog::Rejected;
            }
            // Any other dialog counts as cancelled.
            return QDialog::Rejected;
        };
    }

    // The book screen on the "Emissão de Cheque" page of book 1.
    std::unique_ptr<TfCadTalaoCheque> bookPage(int book = 1)
    {
        auto f = std::make_unique<TfCadTalaoCheque>();
        openScreen(*f, "ac_mov_talaocheque");
        // F4 acts on the current book, so the data set is placed first. This is an EXPECT because
        // GoogleTest's ASSERT macros cannot be used in a function that returns a value.
        EXPECT_TRUE(chequesData().cdsCheque_Talao->locate("ID", book));
        press(*f, Qt::Key_F4);
        openPageOf(f->tshHistorio);
        return f;
    }

    // Types nothing yet: it stores a step that runs when the insert button opens the cheque
    // dialog. The arguments are captured by value because the call has ended by then. The step
    // stays in place for later dialogs until it is replaced.
    void fillCheque(const QString &numero, double valor, const QDate &vencimento)
    {
        cheque = [=](TfChequeIntertoCad &c) {
            type(c.DBEditNumCheque, numero);
            // QString::number writes a point whatever the locale, while the field is typed with a
            // comma: 250 becomes "250.00" and then "250,00".
            type(c.editValor, QString::number(valor, 'f', 2).replace('.', ','));
            typeDate(c.DBDateVencimento, vencimento);
            type(c.DBEditNominal, "FORNECEDOR UM");
        };
    }

    std::function<void(TfChequeIntertoCad &)> cheque;
    int status = 1;
    // Starts as a null date, so a test gives it a value before it opens the status dialog.
    QDate dataStatus;
};

TEST_F(OwnChequesTest, NumbersMustLieInTheBookAndNotRepeatOnTheAccount)
{
    auto f = bookPage();
    struct Caso
    {
        QString numero;
        bool aceito;
    };
    // Both ends of 101-120 belong to the book. 100 and 121 miss it by one, and an empty number
    // meets a different message.
    const Caso casos[] = {{"101", true}, {"120", true}, {"100", false}, {"121", false}, {"", false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.numero.toStdString());
        // Without this, a message from the previous case could satisfy the check below.
        messages->clear();
        fillCheque(c.numero, 10, kHoje);
        if (!c.aceito) // a refused cheque leaves its dialog open: close it unconfirmed
            cheque = [=](TfChequeIntertoCad &d) {
                type(d.DBEditNumCheque, c.numero);
                UserInput::clickOn(d.bbGravar);
                UserInput::clickOn(d.bbCancelar);
            };
        UserInput::clickOn(f->sbInserir);
        // An empty number would leave the SQL condition without a right-hand side, so -1 stands in
        // for it and matches no cheque.
        EXPECT_EQ(count("CHEQUE_INTERNO", "NUM_CHEQUE = " + (c.numero.isEmpty() ? "-1" : c.numero)),
                  c.aceito ? 1 : 0);
        if (!c.aceito) {
            EXPECT_TRUE(messages->contains(c.numero.isEmpty()
                                               ? "O campo \"Nº do Cheque\" deve ser preenchido."
                                               : "O Numero do cheque não pertence ao Talão"));
        }
    }
    // 105 in book 1, then a second 105 from book 2 of the same account.
    fillCheque("105", 10, kHoje);
    UserInput::clickOn(f->sbInserir);
    f.reset(); // one book screen open at a time
    // `cheque` still holds the step that types 105, so the next insert tries the same number in
    // the other book.
    auto g = bookPage(2);
    // Book 2's range refuses 105 before the duplicate is looked for.
    UserInput::clickOn(g->sbInserir);
    EXPECT_TRUE(messages->contains("O Numero do cheque não pertence ao Talão"));
    // Book 2 now covers 100-250, so 105 passes the range rule and reaches the duplicate rule. The
    // screen is closed and opened again after the change, to start from the new range.
    db().execute("update CHEQUE_TALAO set NUM_INICIO = 100 where ID = 2");
    g.reset();
    auto h = bookPage(2);
    messages->clear();
    cheque = [](TfChequeIntertoCad &d) {
        type(d.DBEditNumCheque, "105");
        UserInput::clickOn(d.bbGravar);
        UserInput::clickOn(d.bbCancelar);
    };
    UserInput::clickOn(h->sbInserir);
    EXPECT_TRUE(messages->contains("Cheque já cadastrado :\nNumero : 105"));
    // The one row left is the cheque from book 1.
    EXPECT_EQ(count("CHEQUE_INTERNO", "NUM_CHEQUE = 105"), 1);
}

TEST_F(OwnChequesTest, AnAutomaticChequeDebitsTheStatementAndFollowsItsStatus)
{
    // Today is set before the due date of 10 May, so the expected row shows which of the two dates
    // the debit takes.
    today({2026, 5, 2});
    auto f = bookPage();
    fillCheque("105", 250, {2026, 5, 10});
    UserInput::clickOn(f->sbInserir);
    ASSERT_EQ(count("CHEQUE_INTERNO", "NUM_CHEQUE = 105"), 1) << messages->texts().join("|").toStdString();
    EXPECT_EQ(extratoTitulo, "Movimento de Conta Bancária ( Débito )");
    // The debit is dated on the due date, 10 May, and starts unreconciled. The query needs no
    // condition because this is the table's single row.
    EXPECT_EQ(scalar("select TIPO || '|' || VALOR_DEBITO || '|' || DATA || '|' || CONCILIADO || "
                     "'|' || DOCUMENTO || '|' || NUM_CHEQUE from BANCO_CONTA_EXTRATO")
                  .toString(),
              "D|250.00|2026-05-10|N|EXTRATO BANCO/V.10/05/2026 C.N|105");
    // The join proves that the cheque holds the key of its statement row, not just that both
    // exist.
    EXPECT_EQ(scalar("select count(*) from CHEQUE_INTERNO c join BANCO_CONTA_EXTRATO e on "
                     "e.ID = c.ID_BANCO_CONTA_EXTRATO where c.NUM_CHEQUE = 105")
                  .toInt(),
              1);
    // The cash book keeps only a zero-valued link.
    EXPECT_EQ(scalar("select count(*) || '|' || sum(VALOR_CREDITO + VALOR_DEBITO) from "
                     "CAIXA_MOVIMENTO where ID > 0")
                  .toString(),
              "1|0.00");
    EXPECT_EQ(f->LQtdEmitidos->text(), "1");
    EXPECT_EQ(f->LTotalEmitidos->text(), "R$ 250,00");
    f->resize(kPageArea);
    screenshotIfAsked(f.get(), "CadTalaoCheque");

    // Cleared on the 12th: the row reconciled there and counted.
    ASSERT_TRUE(chequesData().cdsCheque_Interno->locate("NUM_CHEQUE", 105));
    status = 1;
    dataStatus = QDate(2026, 5, 12);
    UserInput::clickOn(f->sbStatus);
    // Clearing moves the row from the due date, the 10th, to the status date, the 12th.
    EXPECT_EQ(scalar("select DATA || CONCILIADO from BANCO_CONTA_EXTRATO").toString(), "2026-05-12S");
    EXPECT_EQ(scalar("select STATUS || DATA_STATUS from CHEQUE_INTERNO where NUM_CHEQUE = 105")
                  .toString(),
              "C2026-05-12");
    // The debit of 250 is the account's whole movement, so the day closes at -250.
    EXPECT_DOUBLE_EQ(scalar("select SALDO from BANCO_CONTA_SALDO_DIA where DATA = '2026-05-12'")
                         .toDouble(),
                     -250);
    // Back to open: the row stays on the 12th, not reconciled.
    status = 0;
    // `dataStatus` still holds the 12th, which is the date the reopened cheque passes on.
    UserInput::clickOn(f->sbStatus);
    EXPECT_EQ(scalar("select DATA || CONCILIADO from BANCO_CONTA_EXTRATO").toString(), "2026-05-12N");
    // Cancelled: the row goes.
    status = 3;
    UserInput::clickOn(f->sbStatus);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 0);
    // Cancelling removes the statement row but keeps the cheque, marked X.
    EXPECT_EQ(scalar("select STATUS from CHEQUE_INTERNO where NUM_CHEQUE = 105").toString(), "X");
}

TEST_F(OwnChequesTest, AChequeUsedByAPaymentCannotBeDeleted)
{
    // With the automatic debit off, the payment below is what sets 110 apart from 111.
    db().execute("update CONFIGURACOES_GERAIS set INSERIR_CHEQUE_NO_EXTRATO_AUTO = 'N'");
    DMClient->SelecionaConfig_Gerais_Empresa(1);
    auto f = bookPage();
    fillCheque("110", 80, kHoje);
    UserInput::clickOn(f->sbInserir);
    fillCheque("111", 90, kHoje);
    UserInput::clickOn(f->sbInserir);
    ASSERT_EQ(count("CHEQUE_INTERNO", "NUM_CHEQUE in (110, 111)"), 2);
    // The payment refers to the cheque by its key, not by its printed number.
    const int usado = scalar("select ID from CHEQUE_INTERNO where NUM_CHEQUE = 110").toInt();
    db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, "
                 "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, ID_MUNICIPIO) "
                 "values (3, 0, 'FORNECEDOR', 'FORNECEDOR LTDA', 'J', 0, 0, 0, 1, -1)");
    // The payable itself names no cheque (ID_CHEQUE_INT is 0). The link comes from the payment
    // inserted next, which needs this row and the supplier above.
    db().execute("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, "
                 "ID_CHEQUE_INT, ID_USUARIO, TIPO_LANCAMENTO, PARCELA, PARCELA_DE, DT_EMISSAO, "
                 "DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, ID_FORNECEDOR, NUM_NOTA, SERIE_NOTA) values "
                 "(8, 1, 1, 0, 0, 0, 'N', 1, 1, '2026-03-01', '2026-04-01', 80, 'NF', 3, '1', '1')");
    db().execute("insert into LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, "
                 "ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, "
                 "ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR) "
                 "values (4, 8, 1, 1, 7, 0, 0, 0, :pa0, 1, '2026-04-06', 80)",
                 {usado});
    ASSERT_TRUE(chequesData().cdsCheque_Interno->locate("NUM_CHEQUE", 110));
    // The answer is set before the click that raises the question. With Yes given, the cheque
    // survives because of the payment and not because of a No.
    messages->answerYes();
    windowTexts.clear();
    UserInput::clickOn(f->sbExcluir);
    ASSERT_EQ(windowTexts.size(), 1);
    EXPECT_TRUE(windowTexts.first().startsWith("Atenção... Cheque Vinculado ao Pagamento ID:4 | "
                                               "Data Pagto. 06/04/2026 | Valor : R$80,00"));
    EXPECT_EQ(count("CHEQUE_INTERNO", "NUM_CHEQUE = 110"), 1);

    ASSERT_TRUE(chequesData().cdsCheque_Interno->locate("NUM_CHEQUE", 111));
    messages->answerYes();
    UserInput::clickOn(f->sbExcluir);
    EXPECT_EQ(count("CHEQUE_INTERNO", "NUM_CHEQUE = 111"), 0);
    // The pipes are escaped because a bare one means "or" in a regular expression. One row
    // matches: the deletion of 111, with none for the refused 110.
    EXPECT_EQ(auditRows().filter(QRegularExpression("^D\\|Cheque_Interno\\|")).size(), 1);
}

TEST_F(OwnChequesTest, TheLookupMatchesExactlyAndByTheStart)
{
    // 1021 and 1022 share their start and differ in status, while 1021 and 2021 share their
    // ending. Each filter below thus gives a different set. Direct inserts bypass the book's
    // number range.
    for (const auto &[id, numero, st] : {std::tuple{21, 1021, "A"}, {22, 1022, "C"}, {23, 2021, "A"}})
        db().execute("insert into CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, "
                     "NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, NOMINAL_A, STATUS) values (:pa0, 1, "
                     "1, 7, :pa1, '2026-04-01', '2026-04-01', 10, 'X', :pa2)",
                     {id, numero, QString(st)});
    TfConsultaChequesInternos c;
    c.show();
    EXPECT_EQ(c.cboxFiltroTipoPessoa->currentText(), "Cheque em Aberto");
    struct Caso
    {
        // Positions in the combo boxes. Field 0 is the ID and 1 the number; type 0 is equal, 1
        // containing and 2 starting with.
        int campo, tipo;
        QString texto;
        int status;
        QList<int> ids;
    };
    const Caso casos[] = {
        {0, 0, "21", 1, {21}},       // ID, "igual"
        {1, 2, "10", 1, {21}},       // number starting with 10, open only
        {1, 2, "10", 0, {21, 22}},   // any status
        {1, 1, "21", 1, {21, 23}},   // containing
        {1, 2, "21", 1, {}},         // starting with 21: none
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.texto.toStdString());
        UserInput::choose(c.cbxCampos, k.campo);
        UserInput::choose(c.cboxTipoConsulta, k.tipo);
        UserInput::choose(c.cboxFiltroTipoPessoa, k.status);
        UserInput::type(c.edtPesquisa, k.texto);
        UserInput::clickOn(c.bbLocalizar);
        QList<int> ids;
        // The lookup leaves its result in this shared data set, so the rows are read there and not
        // from the form.
        ClientDataSet *ds = financeReportsData().cdsRelChequesEmitidos;
        for (ds->first(); ds->active() && !ds->eof(); ds->next())
            ids << ds->fieldByName("ID")->asInteger();
        // Sorted because the cases compare which cheques are found, not their order.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, k.ids);
    }
}

TEST_F(OwnChequesTest, TheChequeSheetWritesTheAmountInWordsAndThePostDate)
{
    today({2026, 5, 2});
    db().execute("update BANCO_CONTA set ID_BANCO = 0 where ID = 1");
    // The payee is stored in lower case but expected in capitals, so the test also covers the
    // change of case.
    db().execute("insert into CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, "
                 "NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, NOMINAL_A, STATUS) values (31, 1, 1, 7, "
                 "107, '2026-05-02', '2026-05-02', 1250.5, 'fornecedor um', 'A')");
    // Due one day after its issue, which makes this cheque post-dated; cheque 31 falls due on its
    // issue day.
    db().execute("insert into CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, "
                 "NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, NOMINAL_A, STATUS) values (32, 1, 1, 7, "
                 "108, '2026-05-02', '2026-05-03', 10, 'fornecedor dois', 'A')");
    struct Caso
    {
        int cheque;
        int layout; // 0 copy, 1 sheet, 2 form
        bool preDatado;
    };
    for (const Caso &c : {Caso{31, 0, false}, Caso{31, 1, false}, Caso{32, 2, true}, Caso{32, 0, true}}) {
        // Cheque and layout in one number: 31 with layout 1 traces as 311.
        SCOPED_TRACE(c.cheque * 10 + c.layout);
        TfRelCopiaChequeInterno rel;
        ASSERT_TRUE(c.layout == 0 ? rel.PrepararCopia(1, c.cheque, true)
                                  : rel.PrepararFolha(1, c.cheque, c.layout == 2));
        const QString pdf = m_dir.filePath(QString("cheque-%1-%2.pdf").arg(c.cheque).arg(c.layout));
        ASSERT_TRUE(rel.RenderizarEscolhido().toPdf(pdf));
        // Runs of blanks and line breaks become single spaces, so a phrase is found even where the
        // PDF text splits it.
        const QString texto = pdfText(pdf).simplified();
        // Comparing with the flag also checks that the phrase is absent from a cheque that is not
        // post-dated.
        EXPECT_EQ(texto.contains("Pré datado para :"), c.preDatado) << texto.toStdString();
        if (c.cheque == 31) {
            EXPECT_TRUE(texto.contains("MIL")) << texto.toStdString();
            EXPECT_TRUE(texto.contains("FORNECEDOR UM"));
        } else {
            EXPECT_TRUE(texto.contains("03/05/2026"));
        }
        if (c.layout == 1) {
            EXPECT_TRUE(texto.contains("maio"));
        }
    }
    // The sheet line: 23 blanks, the words, the filling, 140 characters at most.
    const QString linha = TfRelCopiaChequeInterno::LinhaExtensoFolha(10);
    // A short amount is filled up to the full 140 characters.
    EXPECT_EQ(linha.size(), 140);
    EXPECT_TRUE(linha.startsWith(QString(23, ' ') + "("));
    EXPECT_TRUE(linha.contains(") * * *"));
    // An amount with far longer words must still give a line of the same length.
    EXPECT_EQ(TfRelCopiaChequeInterno::LinhaExtensoFolha(987654321987.65).size(), 140);
}

TEST_F(OwnChequesTest, TheBookReportTotalsEachStatus)
{
    int id = 40;
    // Each amount doubles the one before, so no two groups of statuses give the same sum. The
    // issued total of 150 therefore proves that all four count, cancelled ones included.
    for (const auto &[st, valor] : {std::pair{"A", 10.0}, {"C", 20.0}, {"S", 40.0}, {"X", 80.0}})
        db().execute("insert into CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, "
                     "NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, NOMINAL_A, STATUS, OBS) values "
                     "(:pa0, 1, 1, 7, :pa0, '2026-04-01', '2026-04-01', :pa1, 'X', :pa2, :pa3)",
                     {id++, valor, QString(st), "OBS-" + QString(st)});
    // This fills the data before the report is rendered. Both arguments are pieces of SQL, hence
    // their leading blanks, and the first limits the rows to book 1.
    ASSERT_TRUE(financeReportsData().SelectionaRelChequeInternosEmitidos(" and CHT.ID=1", " Order By 5"));
    TfRelChequeInternoTalao rel(true);
    const QString pdf = m_dir.filePath("talao.pdf");
    ASSERT_TRUE(rel.Renderizar().toPdf(pdf));
    const QString texto = pdfText(pdf).simplified();
    for (const char *t : {"Total Emitido : 150,00", "Total Aberto : 10,00", "Total Compensado : 20,00",
                          "Total Sustado : 40,00", "Total Cancelado : 80,00", "OBS-S"})
        EXPECT_TRUE(texto.contains(t)) << t << "\n" << texto.toStdString();
}
