// The sale screen's receivables and cheques tabs: instalment edits and settlement, ticking,
// the remittance to a bank and the boleto print, and the period summary of the list page.
#include "support/SalesFixture.h"
#include "finance/banking/cheques/ChequesData.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include "collection/Boleto.h"
#include "core/ParamRelDinamico.h"
#include "finance/accounts/receivables/LancamentosAReceberBaixa.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/Cp1252.h"
#include "platform/os/IniFile.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/RadioGroup.h"
#include "sales/NFCupom.h"
#include "sales/closing/NFCupomRecebiveis.h"
#include "finance/banking/ConsultaContaCorrente.h"
#include "data/ReferenceLookups.h"
#include "data/FinanceLookups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Sale 900 of customer 10, closed on credit in three instalments, and the shop's Bradesco
// account 5 whose last "nosso número" is 41 and last remittance 6.
class NFCupomRecebiveisTest : public SalesTest
{
protected:
    // The base fixture runs first because the customer, the sale and the updates below write to
    // the database it prepares. The three instalments add up to the sale's 100,00 (33.34 + 33.33 +
    // 33.33) and fall due 30, 60 and 90 days from today; the tests rebuild their expected dates
    // from the same offsets.
    void SetUp() override
    {
        SalesTest::SetUp();
        aCustomer({});
        aSale(900, "S", "A");
        db().execute("update EMPRESA set CNPJ = '11.222.333/0001-81', RAZAOSOCIAL = 'LOJA EXEMPLO "
                     "LTDA', BAIRRO = 'CENTRO', CEP = '01001-000', ID_MUNICIPIO = 3550308, "
                     "FONE1 = '1133334444' where ID = 1");
        db().execute("update CLIENTE set ENDERECO = 'RUA B', ENDERECONUM = '20', BAIRRO = 'SE', "
                     "CEP = '01002-000' where ID = 10");
        db().execute("update or insert into PLANO_CONTA (ID, ID_EMPRESA, CONTA, DESCRICAO, SINAL, "
                     "TIPO, ATIVO, DATA_ALT) values (2, 1, '01.01.00.00.00', 'RECEITAS DIVERSAS', "
                     "'+', 'A', 'S', current_timestamp)");
        anAccount(5, bank(237, "BRADESCO"));
        const QDate hoje = QDate::currentDate();
        anInstalment(1, 1, 33.34, hoje.addDays(30));
        anInstalment(2, 2, 33.33, hoje.addDays(60));
        anInstalment(3, 3, 33.33, hoje.addDays(90));
        // Only the path is set here and written to the settings file before any screen opens. The
        // full-disk test relies on this to mount its own file system at the same place.
        remessas = m_dir.filePath("remessa");
        IniFile ini(m_dir.filePath("ConfigCaminhos.ini"));
        ini.writeString("Cobranca", "DIR_REMESSA", remessas);
        ASSERT_TRUE(ini.save());
    }

    // Looks the bank up by its code first, so a second call for the same code gives back the
    // existing row instead of inserting a duplicate. The returned value is the row's ID, which
    // equals the code only for a bank inserted here.
    int bank(int codigo, const QString &nome)
    {
        const QVariant id = scalar("select ID from BANCO where CODIGO = :pa0", {codigo});
        if (!id.isNull())
            return id.toInt();
        db().execute("insert into BANCO (ID, CODIGO, NOME) values (:pa0, :pa0, :pa1)", {codigo, nome});
        return codigo;
    }

    // Accounts differ only in ID, bank and layout. The tests depend on several of the fixed
    // values: the counters at 41 and 6, the discount 5 days before the due date, the interest 1
    // day after it, and the instructions ' 8' and '123', which come out as "08" and "12". The
    // chart account 2 must exist already; SetUp inserts it.
    void anAccount(int id, int idBanco, const QString &cnab = "C400")
    {
        db().execute("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, TIPO_CONTA, "
                     "AGENCIA, AGENCIA_DIGITO, NUM_CONTA, NUM_CONTA_DIGITO, CORRENTISTA, "
                     "CODIGO_CEDENTE, CONVENIO, CARTEIRA, PADRAO_CNAB, ESPECIE_DOC, ACEITE, "
                     "MENS_LOCAL_PAGTO, VALOR_MORA_JUROS, VALOR_DESCONTO, VALOR_ABATIMENTO, "
                     "VALOR_MULTA, DIAS_MORA_JUROS, DIAS_DESCONTO, DIAS_ABATIMENTO, PROTESTAR_APOS, "
                     "RESPONSAVEL_EMISSAO_BOLETO, TIPO_CARTEIRA, ULTIMO_NOSSO_NUMERO, "
                     "ULTIMA_REMESSA, MENSAGEM_INSTRUCOES, INSTRUCAO_1, INSTRUCAO_2) values (:pa0, "
                     ":pa1, 1, 2, 'C', '1234', 5, '12345', 6, 'LOJA', '4567890', '1234567', '09', "
                     ":pa2, 'DM', 'Não', 'PAGAVEL EM QUALQUER BANCO', 0.50, 1.00, 0, 2, 1, 5, 0, 0, "
                     "0, 1, 41, 6, 'NAO RECEBER APOS 30 DIAS', ' 8', '123')",
                     {id, idBanco, cnab});
    }

    // Takes the instalment's number before its row ID. The row belongs to sale 900 and customer 10
    // and is given no bank account and no "nosso número", which is how an instalment not yet
    // handed to a bank looks. The total is fixed at 3, even for a fourth instalment. An amount in
    // pago fills TOTAL_PAGO alone, without a payment record.
    void anInstalment(int parcela, int id, double valor, const QDate &vencimento, double pago = 0)
    {
        db().execute("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_VENDEDOR, "
                     "ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, "
                     "PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO, TOTAL_MULTA, "
                     "TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, QTD_PAGTOS, NUM_DOCUMENTO) values "
                     "(:pa0, 1, 10, 1, 1, 0, 7, 'C', 900, :pa1, 3, current_date, :pa2, :pa3, :pa4, "
                     "0, 0, 0, 0, 0, :pa5)",
                     {id, parcela, vencimento, valor, pago, QStringLiteral("900-%1").arg(parcela)});
    }

    // The sale viewed from the list, on its receivables tab.
    std::unique_ptr<TfNFCupom> receivablesTab()
    {
        auto form = openScreen();
        UserInput::press(form->Grid, Qt::Key_F4);
        UserInput::clickTab(form->PaginaExtra, form->tshHistorio);
        return form;
    }

    // A click on the tick column of the receivables grid's row.
    static void tick(NFCupomRecebiveis &r, int row)
    {
        // The column is found by its field name, so the helper does not depend on the order of the
        // grid's columns. Rows count from 0: row 1 is instalment 2.
        const QModelIndex marca =
            r.GridReceber->model()->index(row, r.GridReceber->dataModel()->columnOf("xCheck"));
        // Scrolling comes first because the click needs a rectangle inside the viewport, and a
        // cell out of view has none there.
        r.GridReceber->scrollTo(marca);
        QTest::mouseClick(r.GridReceber->viewport(), Qt::LeftButton, {},
                          r.GridReceber->visualRect(marca).center());
    }

    // The bank lookup answered with an account (0: left without one).
    void lookupAnswers(int conta)
    {
        // The handler stays in place until another one replaces it, so one call serves several
        // clicks. The account is captured by value because the handler outlives this function's
        // argument.
        onDialog = [this, conta](QDialog *d) {
            if (auto *c = qobject_cast<TfConsultaContaCorrente *>(d)) {
                c->show();
                if (conta == 0) {
                    UserInput::clickOn(c->bbSair);
                    return c->result();
                }
                // The account's row picked in the list, then Enter.
                if (financeLookups().cdsBanco_Conta->locate("ID", conta))
                    UserInput::press(c->Grid, Qt::Key_Return);
                return c->result();
            }
            // A report preview is saved as a PDF instead of waiting for a user. The current length
            // of the list numbers the file, so names do not collide and the size of pdfs tells how
            // many reports were shown.
            if (auto *p = qobject_cast<ReportPreview *>(d)) {
                const QString pdf = m_dir.filePath(QStringLiteral("preview%1.pdf").arg(pdfs.size()));
                p->saveAsPdf(pdf);
                pdfs << pdf;
                return int(QDialog::Accepted);
            }
            // Dialogs of other types get -1 rather than an accepted or rejected result.
            return -1;
        };
    }

    // Reads the stored row, not the screen's dataset, so an edit still pending on screen does not
    // show here. The column name is pasted into the statement and must be a plain column of the
    // table.
    QVariant instalment(int id, const QString &column)
    {
        return scalar("select " + column + " from LANCAMENTO_A_RECEBER where ID = :pa0", {id});
    }
    // Bound to account 5: what happens to the counters of accounts created by single tests is not
    // seen through it.
    QVariant account(const QString &column)
    {
        return scalar("select " + column + " from BANCO_CONTA where ID = 5");
    }

    // The records of the only remittance file of the folder.
    QStringList remittance()
    {
        // The folder must hold exactly one file. With none, the expectation fails and the empty
        // list returned lets the caller stop at its own size check.
        const QStringList files = QDir(remessas).entryList(QDir::Files);
        EXPECT_EQ(files.size(), 1) << files.join(",").toStdString();
        if (files.isEmpty())
            return {};
        QFile f(QDir(remessas).filePath(files.first()));
        f.open(QIODevice::ReadOnly);
        // Windows-1252 has one byte per character, so after decoding, character positions equal
        // the byte positions of the bank's layout. The last line break leaves no empty record
        // behind.
        QStringList lines = Cp1252::decode(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        f.close();
        // The file is removed once read, so the next remittance of the same test is again the only
        // one in the folder.
        f.remove();
        return lines;
    }

    // Runs the external pdftotext tool and takes the text from its standard output. The layout
    // option keeps columns and lines as printed, which the checks spanning a heading and the line
    // below it need. If the tool cannot start, the result is an empty string.
    static QString pdfText(const QString &file)
    {
        QProcess p;
        p.start("pdftotext", {"-layout", file, "-"});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QString remessas;
    QStringList pdfs;
};

// Bradesco's CNAB 400 transaction record: nosso número at 71-81, the document at 111-120, the
// due date at 121-126 and the amount at 127-139.
struct Transacao
{
    // The fields stay as text, so padding is checked too: the date as ddMMyy, the amount as 13
    // digits in cents.
    QString nossoNumero, documento, vencimento, valor;
};
QList<Transacao> transacoes(const QStringList &records)
{
    QList<Transacao> t;
    // Only records starting with 1 are transactions; the file's header and trailer are skipped.
    // Positions in the layout count from 1 and mid() counts from 0, so position 71 becomes mid(70,
    // 11).
    for (const QString &r : records)
        if (r.startsWith('1'))
            t.append({r.mid(70, 11), r.mid(110, 10).trimmed(), r.mid(120, 6), r.mid(126, 13)});
    return t;
}

// Follows one remittance through the instalment rows, the account's counters, the file and the
// titles in memory, then repeats it for a single instalment to show that numbering goes on from
// the stored counter.
TEST_F(NFCupomRecebiveisTest, ARemittanceNumbersTheTickedInstalmentsAndKeepsTheLastNumber)
{
    auto form = receivablesTab();
    NFCupomRecebiveis &r = *form->Recebiveis;
    ASSERT_EQ(receivablesData().cdsLancamento_A_Receber->recordCount(), 3);
    EXPECT_TRUE(r.sbMarcar->isEnabled());
    // With no instalment ticked yet there is nothing to hand over, so the button starts disabled.
    EXPECT_FALSE(r.btnGerarRemessa->isEnabled());
    screenshotIfAsked(form.get(), "NFCupomContasReceber");

    lookupAnswers(5);
    UserInput::clickOn(r.sbMarcar);
    // The answer is queued before the click because the question appears while the click is still
    // being handled.
    messages->answerYes(); // "Deseja definir todos os vencimentos para o banco: BRADESCO?"
    UserInput::clickOn(r.btnGerarRemessa);
    EXPECT_TRUE(messages->contains("Deseja definir todos os vencimentos para o banco: "))
        << messages->texts().join("|").toStdString();
    for (int id : {1, 2, 3}) {
        // Numbers are given in instalment order after the account's last one: with 41 stored,
        // instalments 1, 2 and 3 get 42, 43 and 44.
        EXPECT_EQ(instalment(id, "NOSSONUMERO").toString(), QString::number(41 + id));
        EXPECT_EQ(instalment(id, "GEROUBOLETO").toString(), "S");
        // Writing the file marks the boleto as generated but leaves the title as not sent.
        EXPECT_EQ(instalment(id, "TITULOENVIADO").toString(), "N");
        EXPECT_EQ(instalment(id, "ID_BANCO_CONTA").toInt(), 5);
        EXPECT_EQ(instalment(id, "DATADEFINIUTITULO").toDate(), QDate::currentDate());
    }
    // The counter keeps the last number used, not the next free one, so it ends at 44. The
    // remittance counter rises by one per file, not per title.
    EXPECT_EQ(account("ULTIMO_NOSSO_NUMERO").toInt(), 44);
    EXPECT_EQ(account("ULTIMA_REMESSA").toInt(), 7);

    // The bank's layout reads the three titles back from the file.
    const QList<Transacao> lidas = transacoes(remittance());
    ASSERT_EQ(lidas.size(), 3);
    const QDate hoje = QDate::currentDate();
    // Amounts go without a decimal separator: 33.34 becomes 3334 cents, padded with zeros to 13
    // digits.
    const char *valores[] = {"0000000003334", "0000000003333", "0000000003333"};
    for (int i = 0; i < 3; ++i) {
        // Nine zeros and two digits fill the 11 positions of the field, so the first title reads
        // 00000000042.
        EXPECT_EQ(lidas[i].nossoNumero, QStringLiteral("000000000%1").arg(42 + i));
        EXPECT_EQ(lidas[i].documento, QStringLiteral("900-%1").arg(i + 1));
        EXPECT_EQ(lidas[i].vencimento, hoje.addDays(30 * (i + 1)).toString("ddMMyy"));
        EXPECT_EQ(lidas[i].valor, QLatin1String(valores[i]));
    }
    // The titles carry the account's terms.
    const TTucaTitulo &t = *r.TucaBoleto().ListadeBoletos()[0];
    // Both dates are counted from the first instalment's due date, 30 days from today: the
    // discount ends 5 days earlier, on day 25, and the interest starts 1 day later, on day 31.
    EXPECT_EQ(t.DataDesconto(), hoje.addDays(30 - 5));
    EXPECT_EQ(t.DataMoraJuros(), hoje.addDays(31));
    // Instruction codes are brought to two digits: ' 8' is trimmed and padded to "08", and '123'
    // is cut to "12".
    EXPECT_EQ(t.Instrucao1(), "08");
    EXPECT_EQ(t.Instrucao2(), "12");
    EXPECT_EQ(t.Sacado().NomeSacado, "MARIA SOUZA");
    EXPECT_EQ(t.Sacado().CNPJCPF, "12345678909");
    EXPECT_EQ(t.Mensagem(), QStringList{"NAO RECEBER APOS 30 DIAS"});

    // A second remittance of one instalment already handed asks first, starts after 44 and
    // sends only that title.
    UserInput::clickOn(r.sbDesmarcar);
    // Row 1 is instalment 2, the only one ticked after the others were cleared.
    tick(r, 1);
    // Two answers are needed this time: the warning about the earlier remittance comes in addition
    // to the question about the bank.
    messages->answerYes(2);
    UserInput::clickOn(r.btnGerarRemessa);
    EXPECT_TRUE(messages->contains("Atenção... Este vencimento já foi gerado uma remessa. Deseja Continuar?"));
    // An instalment handed again does not keep its old 43; it takes the next number after 44.
    EXPECT_EQ(instalment(2, "NOSSONUMERO").toString(), "45");
    EXPECT_EQ(account("ULTIMO_NOSSO_NUMERO").toInt(), 45);
    EXPECT_EQ(account("ULTIMA_REMESSA").toInt(), 8);
    EXPECT_EQ(transacoes(remittance()).size(), 1);
}

// Goes through three refusals on one screen, changing only the answer of the bank lookup and the
// ticks between them. Each must leave the stored rows as they were.
TEST_F(NFCupomRecebiveisTest, NothingIsHandedWithoutAnAccountOrATickAndAnUnknownBankIsRefused)
{
    auto form = receivablesTab();
    NFCupomRecebiveis &r = *form->Recebiveis;

    // The lookup left without an account.
    lookupAnswers(0);
    UserInput::clickOn(r.sbMarcar);
    // No answer is queued, since leaving the lookup without an account ends the process before the
    // bank is confirmed.
    UserInput::clickOn(r.btnGerarRemessa);
    EXPECT_TRUE(instalment(1, "ID_BANCO_CONTA").isNull());

    // A bank the collection core has no layout for.
    anAccount(6, bank(999, "BANCO SEM COBRANCA"));
    lookupAnswers(6);
    // The bank is confirmed first and only then found to have no layout, so this refusal still
    // needs one yes.
    messages->answerYes();
    UserInput::clickOn(r.btnGerarRemessa);
    EXPECT_TRUE(messages->contains(
        "O Banco selecionado não possui cobrança implementada. O processo será abortado!"));
    EXPECT_TRUE(instalment(1, "NOSSONUMERO").isNull());

    // Nothing ticked: the component refuses the empty list and the remittance counter stays.
    UserInput::clickOn(r.sbDesmarcar);
    lookupAnswers(5);
    messages->answerYes();
    UserInput::clickOn(r.btnGerarRemessa);
    EXPECT_TRUE(messages->contains("Lista de Boletos está vazia"));
    // The list is refused after an account was chosen and confirmed, so the check on both counters
    // shows that choosing an account does not use up a number by itself.
    EXPECT_EQ(account("ULTIMO_NOSSO_NUMERO").toInt(), 41);
    EXPECT_EQ(account("ULTIMA_REMESSA").toInt(), 6);
}

TEST_F(NFCupomRecebiveisTest, TheAccountsLayoutChoosesCnab240OnlyForC240)
{
    // Santander is registered under 351, Bradesco under 237.
    const struct
    {
        const char *cnab;
        int banco;
        // Expected length of a record. The layout's text is compared without its outer spaces, so
        // " C240 " gives 240 positions, while "240" lacks the C and falls to 400 like "C400".
        int largura;
    } casos[] = {{" C240 ", 237, 240}, {"240", 237, 400}, {"C400", 351, 400}};
    // Accounts are numbered from 10 to stay clear of account 5 from SetUp, with a new one for each
    // case.
    int conta = 10;
    for (const auto &c : casos) {
        anAccount(conta, bank(c.banco, "BANCO"), c.cnab);
        // The round before has handed the same instalments to its own account. Clearing it returns
        // them to the state of not being handed, so the single yes queued below is enough.
        db().execute("update LANCAMENTO_A_RECEBER set ID_BANCO_CONTA = null");
        auto form = receivablesTab();
        lookupAnswers(conta);
        UserInput::clickOn(form->Recebiveis->sbMarcar);
        messages->answerYes();
        UserInput::clickOn(form->Recebiveis->btnGerarRemessa);
        const QStringList records = remittance();
        ASSERT_FALSE(records.isEmpty()) << c.cnab << messages->texts().join("|").toStdString();
        // The first record is enough to tell the two layouts apart, since its length is the
        // layout's width.
        EXPECT_EQ(records.first().size(), c.largura) << c.cnab;
        ++conta;
    }
}

// Instalments as the sale's closing writes them (unless the shop keeps the fiscal number
// there) hold the sale in NUM_NOTA and no document number: the bank gets the sale and the
// instalment as the boleto's document ("900/1"), to print and give back in its return. A
// document number of its own still goes as it is.
TEST_F(NFCupomRecebiveisTest, AnInstalmentWithoutADocumentNumberGoesAsTheSaleAndItsInstalment)
{
    // Covers both forms of a missing document number: null in instalment 1 and only spaces in
    // instalment 2. Instalment 3 keeps "900-3", whose hyphen sets it apart from the slash of the
    // composed form.
    db().execute("update LANCAMENTO_A_RECEBER set NUM_DOCUMENTO = null where ID = 1");
    db().execute("update LANCAMENTO_A_RECEBER set NUM_DOCUMENTO = '  ' where ID = 2");
    auto form = receivablesTab();
    NFCupomRecebiveis &r = *form->Recebiveis;
    lookupAnswers(5);
    UserInput::clickOn(r.sbMarcar);
    messages->answerYes();
    UserInput::clickOn(r.btnGerarRemessa);
    const QList<Transacao> lidas = transacoes(remittance());
    ASSERT_EQ(lidas.size(), 3) << messages->texts().join("|").toStdString();
    EXPECT_EQ(lidas[0].documento, "900/1");
    EXPECT_EQ(lidas[1].documento, "900/2");
    EXPECT_EQ(lidas[2].documento, "900-3");
    // The title in memory carries the composed number as well, so what is printed from it agrees
    // with the file.
    EXPECT_EQ(r.TucaBoleto().ListadeBoletos()[0]->NumeroDocumento(), "900/1");
}

namespace {

// A memory disk of 64 KB mounted over a folder for one test and filled to its last byte: a
// write there fails as on a full disk (ENOSPC). Unmounted when it goes.
class DiscoCheio
{
public:
    // Mounting needs the rights to do so. If it fails, nothing is filled and montado() is false;
    // the test must check that before relying on a full disk.
    explicit DiscoCheio(const QString &pasta) : m_pasta(pasta)
    {
        // The mount point has to exist before mount is called.
        QDir().mkpath(pasta);
        m_montado = QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", pasta}) == 0;
        if (!m_montado)
            return;
        QFile enche(QDir(pasta).filePath("enche"));
        // Without buffering, each write goes straight to the file system, so the lack of space
        // shows in the result of that very write and not later when the file is closed.
        enche.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        const QByteArray bloco(512, 'x');
        // The loop stops at the first write that returns fewer than 512 bytes or an error. At 64
        // KB that takes at most 128 full blocks.
        while (enche.write(bloco) == bloco.size()) {
        }
    }
    ~DiscoCheio()
    {
        // Unmounts only what this object mounted; the filler goes away with the memory disk.
        if (m_montado)
            QProcess::execute("umount", {m_pasta});
    }
    // A copy would unmount the same folder a second time in its destructor.
    DiscoCheio(const DiscoCheio &) = delete;
    DiscoCheio &operator=(const DiscoCheio &) = delete;
    bool montado() const { return m_montado; }
    // Makes room by deleting the filler only. The disk stays mounted, so a later file is still
    // written to it.
    void liberar() { QFile::remove(QDir(m_pasta).filePath("enche")); }

private:
    QString m_pasta;
    bool m_montado = false;
};

} // namespace

// The remittance folder is on a full disk: the file cannot be written, the user is told so, and
// nothing of the remittance stays (no number taken, no instalment handed to the bank, no boleto
// registered, no file). With room again the same numbers go out in a whole file.
TEST_F(NFCupomRecebiveisTest, ARemittanceOnAFullDiskIsRefusedAndTakesNoNumber)
{
    // Declared before the form so that it is destroyed after it: the screen is gone by the time
    // the folder is unmounted.
    DiscoCheio disco(remessas);
    ASSERT_TRUE(disco.montado()) << "mount tmpfs";
    auto form = receivablesTab();
    NFCupomRecebiveis &r = *form->Recebiveis;
    lookupAnswers(5);
    UserInput::clickOn(r.sbMarcar);
    messages->answerYes();
    UserInput::clickOn(r.btnGerarRemessa);
    EXPECT_TRUE(messages->contains("Não foi possível gravar o arquivo de remessa (não há espaço "
                                   "no disco):"))
        << messages->texts().join("|").toStdString();
    EXPECT_EQ(account("ULTIMO_NOSSO_NUMERO").toInt(), 41);
    EXPECT_EQ(account("ULTIMA_REMESSA").toInt(), 6);
    // The numbers had to be worked out to build the file, so these checks show that a failed write
    // leaves none of them on the instalments.
    for (int id : {1, 2, 3}) {
        EXPECT_TRUE(instalment(id, "NOSSONUMERO").isNull()) << id;
        EXPECT_TRUE(instalment(id, "ID_BANCO_CONTA").isNull()) << id;
    }
    EXPECT_EQ(count("TITULO_COBRANCA"), 0);
    // Hidden files are listed too, so a partial or temporary file left behind would be noticed.
    // Only the disk's own filler may be there.
    EXPECT_EQ(QDir(remessas).entryList(QDir::Files | QDir::Hidden), QStringList{"enche"});

    // Removing the filler also leaves the folder empty, which remittance() needs to find a single
    // file.
    disco.liberar();
    messages->answerYes();
    // The ticks survived the failure, so the same three instalments go out without being ticked
    // again. The account is asked for once more.
    UserInput::clickOn(r.btnGerarRemessa);
    const QList<Transacao> lidas = transacoes(remittance());
    ASSERT_EQ(lidas.size(), 3) << messages->texts().join("|").toStdString();
    EXPECT_EQ(lidas[0].nossoNumero, "00000000042");
    EXPECT_EQ(account("ULTIMO_NOSSO_NUMERO").toInt(), 44);
    EXPECT_EQ(account("ULTIMA_REMESSA").toInt(), 7);
    EXPECT_EQ(count("TITULO_COBRANCA"), 3);
}

TEST_F(NFCupomRecebiveisTest, TheBoletoPrintUsesEachInstalmentsOwnAccountAndNumber)
{
    auto form = receivablesTab();
    NFCupomRecebiveis &r = *form->Recebiveis;
    // Never handed to a bank: there is nothing to print yet.
    lookupAnswers(5);
    UserInput::clickOn(r.sbMarcar);
    UserInput::clickOn(r.sbImprimirBoleto);
    // Ticking alone is not enough to print: without an account on the instalment there is no
    // number to put on the boleto.
    EXPECT_TRUE(messages->contains("ainda não foi definida para um banco"));
    EXPECT_TRUE(pdfs.isEmpty());

    messages->answerYes();
    UserInput::clickOn(r.btnGerarRemessa);
    // Instalment 3 was handed to another Bradesco account afterwards, with its own number.
    anAccount(6, bank(237, "BRADESCO"));
    // The two accounts are otherwise alike, so the branch 4321 is what tells in the printed text
    // which of them was used.
    db().execute("update BANCO_CONTA set AGENCIA = '4321' where ID = 6");
    db().execute("update LANCAMENTO_A_RECEBER set ID_BANCO_CONTA = 6, NOSSONUMERO = '77' where ID = 3");
    // The rows were changed directly in the database, so the dataset is loaded again before
    // printing. The ticks are not stored there and have to be set again.
    receivablesData().SelecionarLancamento_Receber_Cupom(900, 10);
    UserInput::clickOn(r.sbMarcar);
    UserInput::clickOn(r.sbImprimirBoleto);
    // One preview per account: instalments 1 and 2 together under account 5, instalment 3 by
    // itself under account 6.
    ASSERT_EQ(pdfs.size(), 2) << messages->texts().join("|").toStdString();
    const QString primeiro = pdfText(pdfs[0]);
    // The printed form is the portfolio, a slash, the number padded to 11 digits and a hyphen.
    // What follows the hyphen is not checked.
    EXPECT_TRUE(primeiro.contains("09/00000000042-")) << primeiro.toStdString();
    EXPECT_TRUE(primeiro.contains("09/00000000043-"));
    EXPECT_FALSE(primeiro.contains("09/00000000044-"));
    const QString segundo = pdfText(pdfs[1]);
    EXPECT_TRUE(segundo.contains("09/00000000077-"));
    EXPECT_TRUE(segundo.contains("4321"));
    // Printing gives no new numbers.
    EXPECT_EQ(account("ULTIMO_NOSSO_NUMERO").toInt(), 44);
    EXPECT_EQ(instalment(3, "NOSSONUMERO").toString(), "77");
}

TEST_F(NFCupomRecebiveisTest, TickingMarksClearsAndInvertsEveryRow)
{
    auto form = receivablesTab();
    NFCupomRecebiveis &r = *form->Recebiveis;
    ClientDataSet *ds = receivablesData().cdsLancamento_A_Receber;
    // Gives the ticks of the rows as one string, with "_" for an empty tick so that it can be told
    // from an "N". The walk leaves the dataset past its last row.
    auto marcas = [ds] {
        QString s;
        for (ds->first(); !ds->eof(); ds->next())
            s += ds->fieldByName("xCheck")->asString().isEmpty() ? "_" : ds->fieldByName("xCheck")->asString();
        return s;
    };
    EXPECT_EQ(marcas(), "___");
    // Row 1 goes from empty to S, giving "_S_". Inverting turns that into "SNS", since an empty
    // tick counts as not ticked.
    tick(r, 1);
    UserInput::clickOn(r.sbInverter); // empty ticks become ticked
    EXPECT_EQ(marcas(), "SNS");
    EXPECT_TRUE(r.btnGerarRemessa->isEnabled());
    EXPECT_TRUE(r.sbImprimirBoleto->isEnabled());
    UserInput::clickOn(r.sbDesmarcar);
    // Clearing writes N into the rows; it does not bring back the empty value they had at first.
    EXPECT_EQ(marcas(), "NNN");
    UserInput::clickOn(r.sbMarcar);
    EXPECT_EQ(marcas(), "SSS");
}

// Works through saving, a refused save, a refused payment and a real payment on the same dataset.
// Each step first places the dataset on its row, because the buttons act on the current one.
TEST_F(NFCupomRecebiveisTest, AnEditedInstalmentIsSavedAndOnePaidIsSettledThroughTheDialog)
{
    setting("CONTA_RECEBER_ID_PLANO_CONTA", 2);
    setting("UTILIZA_CAIXA_TESOURARIA", "N");
    db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, ID_NFCE_PAGTO, "
                 "ID_NFCE_BANDEIRACARTAO) values (1, 'DINHEIRO', 'S', 1, 0)");
    // Closed so that the next opening reads the payment type just inserted.
    referenceLookups().cdsTipoPagamento->close();
    anInstalment(4, 4, 20, QDate::currentDate().addDays(120), 20); // paid in full
    auto form = receivablesTab();
    NFCupomRecebiveis &r = *form->Recebiveis;
    ClientDataSet *ds = receivablesData().cdsLancamento_A_Receber;

    // Ticks are the screen's own: saving them writes nothing and refuses nothing.
    UserInput::clickOn(r.sbMarcar);
    ASSERT_TRUE(ds->locate("ID", 2));
    UserInput::focus(r.DBDateEditVencimento);
    // Typing starts in the day section and moves on by itself as each section fills: 15, then 01,
    // then 2030.
    r.DBDateEditVencimento->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(r.DBDateEditVencimento, "15012030"); // typed digit by digit
    // Leaving the field hands the typed date over to the row before the next field is edited.
    QTest::keyClick(r.DBDateEditVencimento, Qt::Key_Tab);
    r.DBEditNumDocumento->selectAll();
    QTest::keyClicks(r.DBEditNumDocumento, "NOVO-2");
    UserInput::clickOn(r.sbSalvarAlteacaoVencimentos);
    EXPECT_EQ(instalment(2, "DT_VENCIMENTO").toDate(), QDate(2030, 1, 15));
    EXPECT_EQ(instalment(2, "NUM_DOCUMENTO").toString(), "NOVO-2");
    EXPECT_FALSE(messages->contains("Erro Salvar")) << messages->texts().join("|").toStdString();
    // A row gone from the database refuses the save; the change stays pending on screen.
    db().execute("delete from LANCAMENTO_A_RECEBER where ID = 3");
    ASSERT_TRUE(ds->locate("ID", 3));
    r.DBEditNumDocumento->selectAll();
    QTest::keyClicks(r.DBEditNumDocumento, "SUMIU");
    UserInput::clickOn(r.sbSalvarAlteacaoVencimentos);
    EXPECT_TRUE(messages->contains("Erro Salvar Alterações Vencimentos : "))
        << messages->texts().join("|").toStdString();
    EXPECT_GT(ds->changeCount(), 0);
    // Drops the change to the missing row; left pending, it would still be there in the steps that
    // follow.
    ds->cancelUpdates();

    ASSERT_TRUE(ds->locate("ID", 4));
    UserInput::clickOn(r.sbPagarAReceber);
    EXPECT_TRUE(messages->contains("Atenção...\rLançamento já Saldado, não pode ser mais pago."));

    ASSERT_TRUE(ds->locate("ID", 1));
    QString documento, saldo;
    // Replaces any earlier handler and answers both dialogs of a payment. The texts are copied out
    // while the dialog is open, because they are compared only after the click has returned.
    onDialog = [&](QDialog *d) {
        if (auto *b = qobject_cast<TfLancamentosAReceberBaixa *>(d)) {
            b->show();
            documento = b->sDocumento;
            saldo = b->edtSaldo->text();
            UserInput::type(b->dblTipoPagamento, "DINHEIRO"); // picked by its first letters
            EXPECT_EQ(b->dblTipoPagamento->currentText(), "DINHEIRO");
            UserInput::clickOn(b->bbGravar);
            // The result follows the dialog's own confirmation flag, so a payment it did not
            // accept is reported as rejected.
            return int(b->bConfirmar ? QDialog::Accepted : QDialog::Rejected);
        }
        if (auto *escolha = qobject_cast<TfParamRelDinamico *>(d)) {
            escolha->show();
            UserInput::press(escolha->rgTipoParam->button(0), Qt::Key_Space); // into the cash book
            UserInput::clickOn(escolha->bbOK);
            return escolha->result();
        }
        return -1;
    };
    UserInput::clickOn(r.sbPagarAReceber);
    EXPECT_TRUE(messages->contains("Registro Pago / Baixado com sucesso."))
        << messages->texts().join("|").toStdString();
    EXPECT_EQ(documento, QStringLiteral("VENC.%1 Parc.Nº1/3 900-1")
                             .arg(QDate::currentDate().addDays(30).toString("dd/MM/yyyy")));
    // Nothing has been paid on instalment 1 yet, so the balance offered is its full amount, with a
    // decimal comma.
    EXPECT_EQ(saldo, "33,34");
    EXPECT_DOUBLE_EQ(instalment(1, "TOTAL_PAGO").toDouble(), 33.34);
    // After the payment the dataset is still on the instalment that was paid, and its payment list
    // holds the one new entry.
    EXPECT_EQ(ds->fieldByName("ID")->asInteger(), 1);
    EXPECT_EQ(receivablesData().cdsLancamento_A_Receber_PG->recordCount(), 1);
}

TEST_F(NFCupomRecebiveisTest, TheChequesTabShowsTheSalesChequesWithTheirReturns)
{
    aCheque(50, 10, QDate::currentDate().addDays(10), 100);
    aCheque(51, 10, QDate::currentDate().addDays(20), 80, "CH_DEVOLVIDO = 'S'");
    aCheque(52, 10, QDate::currentDate().addDays(5), 70); // of another sale
    // The sale's number is what ties a cheque to the tab: 50 and 51 get it and 52 does not,
    // although all three belong to the same customer.
    db().execute("update CHEQUE_EXTERNO set NUM_NOTA = 900 where ID in (50, 51)");
    aReturnedCheque(51, "N");
    db().execute("update CHEQUE_EXTERNO_DEVOLVIDO set DATA_DEVOLUCAO = '2026-03-02', "
                 "TOTAL_PAGO = 30 where ID_CHEQUE_EXTERNO = 51");
    auto form = openScreen();
    UserInput::press(form->Grid, Qt::Key_F4);
    UserInput::clickTab(form->PaginaExtra, form->tshChequeCadastrados);
    ClientDataSet *cheques = chequesData().cdsCheque_Externo;
    ASSERT_EQ(cheques->recordCount(), 2);
    EXPECT_EQ(cheques->fieldByName("ID")->asInteger(), 50);
    // Row 1 is cheque 51, the returned one. Moving there and clicking it makes the return's record
    // and its fields follow the selected cheque.
    cheques->next();
    const QModelIndex linha = form->Recebiveis->GridCheques->model()->index(1, 1);
    QTest::mouseClick(form->Recebiveis->GridCheques->viewport(), Qt::LeftButton, {},
                      form->Recebiveis->GridCheques->visualRect(linha).center());
    EXPECT_EQ(chequesData().cdsCheque_Externo_Devolvido->recordCount(), 1);
    EXPECT_EQ(form->Recebiveis->DBEditDataDevolucao->text(), "02/03/2026");
    EXPECT_EQ(form->Recebiveis->DBEditTotalPago->text(), "30,00");
    EXPECT_FALSE(form->Recebiveis->DBCheckBoxQuitado->isChecked());
    screenshotIfAsked(form.get(), "NFCupomCheques");
}

TEST_F(NFCupomRecebiveisTest, ThePeriodSummaryListsThePaymentsOfTheModesSales)
{
    db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, ID_NFCE_PAGTO, "
                 "ID_NFCE_BANDEIRACARTAO) values (1, 'DINHEIRO', 'S', 1, 0)");
    db().execute("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) "
                 "values (1, 900, 1, 1, 100)");
    auto form = openScreen();
    NFCupomRecebiveis &r = *form->Recebiveis;
    // Used here only for its part that saves report previews; no bank lookup is expected.
    lookupAnswers(0);

    // Only for a search by period; nothing is previewed for the other kind.
    UserInput::press(form->rgTipoPesquisa->button(1), Qt::Key_Space);
    UserInput::clickOn(r.sbRelResumoPeriodo);
    EXPECT_TRUE(messages->contains("Atenção...\rRelatório para consulta do tipo Período e não Campos."));
    EXPECT_TRUE(pdfs.isEmpty());

    // Back to the search by period, which has to be run again so that the report has the period's
    // sales to sum up.
    UserInput::press(form->rgTipoPesquisa->button(0), Qt::Key_Space);
    UserInput::clickOn(form->bbLocalizar);
    screenshotIfAsked(form.get(), "NFCupomLista");
    UserInput::clickOn(r.sbRelResumoPeriodo);
    ASSERT_EQ(pdfs.size(), 1) << messages->texts().join("|").toStdString();
    const QString texto = pdfText(pdfs[0]);
    const QString hoje = QDate::currentDate().toString("dd/MM/yyyy");
    // Both ends of the default period are today, so the same date fills the two places.
    EXPECT_TRUE(texto.contains(QStringLiteral("Período de Venda : %1 à %1").arg(hoje))) << texto.toStdString();
    EXPECT_TRUE(texto.contains("DINHEIRO......"));
    EXPECT_TRUE(texto.contains("R$ 100,00"));
    // No cost known: the average margin shows zero; one sale of 100,00 is the average ticket.
    EXPECT_TRUE(texto.contains(QRegularExpression("Margem Média.*\\n.*0,00 %"))) << texto.toStdString();
    // The dot does not match a line break, so the value must stand on the line right below the
    // heading.
    EXPECT_TRUE(texto.contains(QRegularExpression("Ticket Médio\\s*\\n.*100,00")));

    // The exchanges' screen: nothing in the period, then an exchange of its own title.
    auto trocas = openScreen("T");
    UserInput::clickOn(trocas->Recebiveis->sbRelResumoPeriodo);
    EXPECT_TRUE(messages->contains("Atenção...\rNenhum registro a ser visualizado."));
    // The sale is created as an ordinary one and then turned into an exchange. The open screen
    // finds it only after a new search.
    aSale(901);
    db().execute("update CUPOMFISCAL set TIPO_OPERACAO = 'T' where IDCUPOM = 901");
    UserInput::clickOn(trocas->bbLocalizar);
    UserInput::clickOn(trocas->Recebiveis->sbRelResumoPeriodo);
    // Still only one more than before: the attempt without records ended in its message and showed
    // no preview.
    ASSERT_EQ(pdfs.size(), 2);
    const QString troca = pdfText(pdfs[1]);
    EXPECT_TRUE(troca.contains("Relatório de Cupom de Troca Resumido"));
    EXPECT_TRUE(troca.contains(QStringLiteral("Período da Troca : %1 à %1").arg(hoje)));
    EXPECT_FALSE(troca.contains("DINHEIRO")); // the sale's payment is not an exchange's
}

} // namespace
