// NF-e and NFC-e numbers used per company, model and series: the last one found whatever zeros
// it was stored with, each model on its own sequence, a number recorded once, given back, and
// two workstations that draw the same number.
#include "support/ClassicEngine.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "support/TestDatabase.h"

#include "data/ClientSession.h"
#include "data/DMServer2.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class NFeSequence : public DatabaseTest
{
protected:
    // A number used (model 0: drawn before the models were numbered apart).
    void number(const QString &numero, const QString &serie, int empresa = 1, int modelo = kModeloNFe)
    {
        db().execute("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA, MODELO) "
                     "values (:pa0, :pa1, :pa2, :pa3)",
                     {numero, serie, empresa, modelo});
    }
    // What a caller reads after SelecionaSequencialNFe: the last number's text, empty for none.
    QString last(const QString &serie, int modelo = kModeloNFe)
    {
        invoicingData().SelecionaSequencialNFe(serie, modelo);
        ClientDataSet *ultimo = DMServer2->sdsSequencial_Nfe;
        return ultimo->isEmpty() ? QString() : ultimo->fieldByName("NUM_NOTA")->asString();
    }
};

} // namespace

TEST_F(NFeSequence, TheLastNumberIsTheLargestValueOfTheCompanysSeries)
{
    db().execute("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, UF) "
                 "values (2, 'FILIAL', 'FILIAL', -1, 'SP')");
    number("00000009", "1");
    number("00000010", "1");
    number("00000099", "2");
    number("00000500", "1", 2);
    EXPECT_TRUE(invoicingData().SelecionaSequencialNFe("1", kModeloNFe));
    EXPECT_EQ(last("1"), "00000010");
    // An empty series: no row, and the caller starts at 1.
    EXPECT_FALSE(invoicingData().SelecionaSequencialNFe("3", kModeloNFe));
    EXPECT_EQ(last("3"), QString());

    // Whatever zeros a number was stored with, the value decides.
    struct Case
    {
        QStringList numeros;
        QString ultimo;
    };
    const Case cases[] = {
        {{"9", "00000010"}, "00000010"},
        {{"00000124", "125"}, "125"},
        {{"00000010", "0000010"}, "0000010"}, // the same value twice: either row gives 11
        {{"000000999", "00001000"}, "00001000"},
    };
    int serie = 10;
    for (const Case &c : cases) {
        const QString s = QString::number(serie++);
        for (const QString &n : c.numeros)
            number(n, s);
        const QString found = last(s);
        EXPECT_EQ(found.toInt(), c.ultimo.toInt()) << c.numeros.join(',').toStdString();
    }
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(NFeSequence, ANumberIsRecordedOnceAndGivenBackWithAuditRows)
{
    db().execute("update or insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, SALVAR_LOG) "
                 "values (1, 1, 'S') matching (ID)");
    clientSession().IDUsuario = 4;
    number("00000009", "1");
    number("00000010", "1");
    ASSERT_TRUE(invoicingData().NFe_Inserir_Sequencia("00000011", "1", kModeloNFe));
    EXPECT_EQ(last("1"), "00000011");
    // The key comes from the generator.
    EXPECT_GT(scalar("select ID from SEQUENCIAL_NFE where NUM_NOTA = '00000011'").toInt(), 0);

    EXPECT_FALSE(invoicingData().numberTakenElsewhere());
    // The same number again is refused without a word: the caller draws the next one.
    EXPECT_FALSE(invoicingData().NFe_Inserir_Sequencia("00000011", "1", kModeloNFe));
    EXPECT_TRUE(invoicingData().numberTakenElsewhere());
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
    EXPECT_EQ(count("SEQUENCIAL_NFE", "NUM_NOTA = '00000011'"), 1);
    // Another series or company may use it.
    EXPECT_TRUE(invoicingData().NFe_Inserir_Sequencia("00000011", "2", kModeloNFe));

    ASSERT_TRUE(invoicingData().NFe_Ecluir_Sequencia("00000011", "1", kModeloNFe));
    EXPECT_EQ(last("1"), "00000010");
    QSqlQuery q = db().query("select ACAO, TABELA, CAMPOS, ID_USUARIO from LOG order by ID");
    QStringList log;
    while (q.next())
        log << QStringLiteral("%1 %2 %3 %4")
                   .arg(q.value(0).toString().trimmed(), q.value(1).toString(),
                        q.value(2).toString(), q.value(3).toString());
    EXPECT_EQ(log,
              QStringList({
                  "I SEQUENCIAL_NFE Inseriu Sequencia para NF-e Nota Número: 00000011 Série: 1 Modelo: 55 4",
                  "I SEQUENCIAL_NFE Inseriu Sequencia para NF-e Nota Número: 00000011 Série: 2 Modelo: 55 4",
                  "D SEQUENCIAL_NFE Apagou a Sequencia para NF-e Nota Número: 00000011 Série: 1 Modelo: 55 4",
              }));
}

TEST_F(NFeSequence, ANumberThatIsNoNumberStopsTheCallerAndQuotesStayInTheirPlace)
{
    number("ABC", "1");
    EXPECT_THROW(invoicingData().SelecionaSequencialNFe("1", kModeloNFe), DatabaseError);
    number("00000007", "A'1");
    EXPECT_EQ(last("A'1"), "00000007");
    EXPECT_TRUE(invoicingData().NFe_Inserir_Sequencia("00000008", "A'1", kModeloNFe));
    EXPECT_EQ(last("A'1"), "00000008");
}

TEST_F(NFeSequence, TheRegistrySelectorsReadTheCompanysRows)
{
    number("00000009", "1");
    number("00000010", "1");
    ASSERT_TRUE(invoicingData().SelecionarSequencialNFe_Empresa(1));
    EXPECT_EQ(invoicingData().cdsSequencial_NFe->fieldByName("NUM_NOTA")->asString(), "00000010");
    EXPECT_FALSE(invoicingData().SelecionarSequencialNFe_Empresa(2));
    ASSERT_TRUE(invoicingData().SelecionarSequencialNFe_PorNumeroSerie("00000009", "1", kModeloNFe));
    const int id = invoicingData().cdsSequencial_NFe->fieldByName("ID")->asInteger();
    EXPECT_TRUE(invoicingData().SelecionaSequencialNFe_Insert(id));
    EXPECT_FALSE(invoicingData().SelecionarSequencialNFe_PorNumeroSerie("00000009", "2", kModeloNFe));
    EXPECT_FALSE(invoicingData().SelecionarSequencialNFe_PorNumeroSerie("00000009", "1", kModeloNFCe));
}

// The NF-e and the NFC-e are numbered each on its own sequence of the series; the numbers drawn
// before they were (model 0, from one sequence for both) count as used by either, so neither
// model gives one of them again, and none of them is given back.
TEST_F(NFeSequence, EachModelHasItsOwnSequenceAndNumbersDrawnBeforeCountForBoth)
{
    number("00000009", "1", 1, 0);
    number("00000010", "1", 1, 0);
    EXPECT_EQ(last("1", kModeloNFe), "00000010");
    EXPECT_EQ(last("1", kModeloNFCe), "00000010");
    ASSERT_TRUE(invoicingData().NFe_Inserir_Sequencia("00000011", "1", kModeloNFe));
    EXPECT_EQ(last("1", kModeloNFe), "00000011");
    EXPECT_EQ(last("1", kModeloNFCe), "00000010");
    // The same number in the other model's sequence is another document's.
    ASSERT_TRUE(invoicingData().NFe_Inserir_Sequencia("00000011", "1", kModeloNFCe));
    ASSERT_TRUE(invoicingData().NFe_Inserir_Sequencia("00000012", "1", kModeloNFCe));
    EXPECT_EQ(last("1", kModeloNFCe), "00000012");
    EXPECT_EQ(last("1", kModeloNFe), "00000011");
    // A number of both models is used in either.
    EXPECT_TRUE(invoicingData().NumeroRegistrado("10", "1", kModeloNFCe));
    EXPECT_TRUE(invoicingData().NumeroRegistrado("00000011", "1", kModeloNFe));
    EXPECT_FALSE(invoicingData().NumeroRegistrado("00000012", "1", kModeloNFe));

    // Giving back touches only the model's own last number.
    EXPECT_FALSE(invoicingData().NFe_Devolver_Sequencia("00000011", "1", kModeloNFCe));
    EXPECT_TRUE(invoicingData().NFe_Devolver_Sequencia("00000012", "1", kModeloNFCe));
    EXPECT_TRUE(invoicingData().NFe_Devolver_Sequencia("00000011", "1", kModeloNFCe));
    EXPECT_EQ(last("1", kModeloNFCe), "00000010");
    EXPECT_EQ(last("1", kModeloNFe), "00000011");
    EXPECT_FALSE(invoicingData().NFe_Devolver_Sequencia("00000010", "1", kModeloNFCe));
    EXPECT_EQ(count("SEQUENCIAL_NFE", "SERIE = '1'"), 3);

    // Inside a caller's transaction, the next of the model passes over one recorded meanwhile.
    number("00000012", "1", 1, kModeloNFe);
    {
        SqlTransaction tx(db());
        const auto [numero, serie] = invoicingData().ReservarNumero(db(), kModeloNFCe, "1");
        EXPECT_EQ(numero, "00000011");
        EXPECT_EQ(serie, "1");
        const auto [outro, s2] = invoicingData().ReservarNumero(db(), kModeloNFe, "1");
        EXPECT_EQ(outro, "00000013");
        tx.commit();
    }
    EXPECT_EQ(count("SEQUENCIAL_NFE", "SERIE = '1' and MODELO = 65"), 1);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
}

// --- two workstations
// ------------------------------------------------------------------------------

namespace {

// A workstation of its own (tests/support/workstation) on a database file shared in Classic mode.
class Workstation
{
public:
    Workstation(const QString &folder, const QString &database, const QStringList &args)
    {
        QProcessEnvironment env = ClassicEngine::environment(folder);
        // A posting here waits for the other's lock as long as that one takes to let go: on
        // a loaded machine it may take longer than a shop's limit, which these tests are not
        // about.
        env.insert(QStringLiteral("BRENTA_TEST_LOCK_TIMEOUT"), QStringLiteral("120"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(
            QDir(qEnvironmentVariable("BRENTA_BIN_DIR", QCoreApplication::applicationDirPath()))
                .filePath("test_workstation"),
            QStringList{database} + args);
    }
    ~Workstation()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // The lines said up to the one that starts with `until` (included); empty when the
    // workstation stops or takes longer than a minute.
    QStringList readUntil(const QString &until)
    {
        QStringList lines;
        while (true) {
            while (!m_process.canReadLine()) {
                if (!m_process.waitForReadyRead(60000))
                    return lines << QStringLiteral("(no answer)");
            }
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            lines << line;
            if (line.startsWith(until))
                return lines;
        }
    }
    void release() { m_process.write("\n"); }
    bool finish() { return m_process.waitForFinished(60000) && m_process.exitCode() == 0; }

private:
    QProcess m_process;
};

QStringList runAlone(const QString &folder, const QString &database, const QStringList &args)
{
    Workstation w(folder, database, args);
    const QStringList lines = w.readUntil("done");
    w.finish();
    return lines;
}

} // namespace

TEST(TwoWorkstations, BothDrawTheSameNFeNumberAndOnlyOneRecordsIt)
{
    const auto folder = newDatabaseFolder();
    QTemporaryDir &dir = *folder;
    const QString database = dir.filePath("KORVA.FDB");
    ASSERT_TRUE(QFile::copy(templateDatabasePath(), database));
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_EQ(runAlone(dir.path(), database, {"insert", "00000010", "1"}),
              QStringList({"recorded 00000010 true", "done"}));

    // The first records 11 and keeps its transaction open; the second draws 11 too, and its
    // insert meets the first one's.
    Workstation primeira(dir.path(), database, {"record", "1", "--hold"});
    ASSERT_EQ(primeira.readUntil("held"),
              QStringList({"drew 00000011", "recorded 00000011 true", "held"}));
    Workstation segunda(dir.path(), database, {"record", "1"});
    ASSERT_EQ(segunda.readUntil("drew"), QStringList{"drew 00000011"});
    primeira.release();
    ASSERT_EQ(primeira.readUntil("done"), QStringList{"done"});
    EXPECT_TRUE(primeira.finish());

    // The number taken is not told: the caller draws the next one.
    EXPECT_EQ(segunda.readUntil("done"),
              QStringList({"recorded 00000011 false", "drew 00000012", "recorded 00000012 true",
                           "done"}));
    EXPECT_TRUE(segunda.finish());

    EXPECT_EQ(runAlone(dir.path(), database, {"list", "1"}),
              QStringList({"numbers 00000010,00000011,00000012", "done"}));
}

TEST(TwoWorkstations, TwoReservationsOfALotGetDifferentNumbers)
{
    const auto folder = newDatabaseFolder();
    QTemporaryDir &dir = *folder;
    const QString database = dir.filePath("KORVA.FDB");
    ASSERT_TRUE(QFile::copy(templateDatabasePath(), database));
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);

    // The first reservation's caller keeps its transaction open: the second does not wait.
    Workstation primeira(dir.path(), database, {"lot", "--hold"});
    const QStringList a = primeira.readUntil("held");
    Workstation segunda(dir.path(), database, {"lot"});
    const QStringList b = segunda.readUntil("done");
    primeira.release();
    primeira.readUntil("done");
    EXPECT_TRUE(primeira.finish());
    EXPECT_TRUE(segunda.finish());
    ASSERT_EQ(a.size(), 2) << a.join('\n').toStdString();
    ASSERT_EQ(b.size(), 2) << b.join('\n').toStdString();
    EXPECT_EQ(a[0], "lot 2"); // the new database's counter stands at 1
    EXPECT_EQ(b[0], "lot 3");
}
