/*
 * Checks the receipt of a sale in two stages: the sale is first written from the database to a
 * text file under the executable's folder, and that file is then sent to a printer port in the
 * form its model expects. Plain files in a temporary folder stand for the ports, so the bytes sent
 * can be read back. The fixture supplies the sale, its payments and receivable, and the header and
 * footer lines.
 */
#include "support/SalesFixture.h"
#include "support/ScriptedMessages.h"
#include "platform/data/SqlConnection.h"

#include "core/Utilities.h"
#include "platform/os/IniFile.h"
#include "sales/closing/CupomTermica.h"
#include "core/ImpTermica.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// A file that is missing or cannot be opened reads as empty, so comparisons with expected text
// fail normally.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The receipt of a closed sale: 2 x 50,00 paid 50,00 cash and 60,00 card, one instalment.
class CupomTermicaTest : public SalesTest
{
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        aCustomer({});
        aSale(900, "S", "E", 100, 100, QDate(2026, 3, 10));
        anItem(900, 1, 2, 50);
        // 50 in cash plus 60 by card is 110 against a sale of 100, hence the change of 10.
        db().execute("update CUPOMFISCAL set TROCO = 10 where IDCUPOM = 900");
        // Each id serves both as the payment type's key and as the payment's own key, which is why
        // :pa0 appears twice in the second insert.
        for (auto [id, nome, valor] : {std::tuple{101, "DINHEIRO", 50}, std::tuple{102, "CARTAO", 60}}) {
            db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO, "
                         "VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA) "
                         "values (:pa0, :pa1, 1, 1, 'N', 'N', 'S', 'N', 'N')",
                         {id, QString::fromLatin1(nome)});
            db().execute("insert into CUPOMPAGAMENTO (ID, ID_EMPRESA, IDCUPOM, ID_TIPOPAGAMENTO, VALOR, DATA) "
                         "values (:pa0, 1, 900, :pa0, :pa1, '2026-03-10')",
                         {id, valor});
        }
        aReceivable(500, 10, QDate(2026, 4, 9), 100);
        // Ties the receivable to the sale by its number, as instalment 1 of 1.
        db().execute("update LANCAMENTO_A_RECEBER set NUM_NOTA = 900, PARCELA = 1, PARCELA_DE = 1 where ID = 500");
        IniFile ini(PastaExecutavel() + "ConfigCaminhos.ini");
        ini.writeString("CabecalhoCupom", "Cabecalho1", "LOJA MODELO");
        ini.writeString("RodapeCupom", "Rodape1", "OBRIGADO");
        ASSERT_TRUE(ini.save());
    }
    const QString arquivo = "ImagemCupom/cupom_auxiliar.txt";
};

TEST_F(CupomTermicaTest, TheReceiptFileMatchesTheLayout)
{
    ASSERT_TRUE(CupomTermica::ImprimirCupomTermica(arquivo, 900, "C"));
    QByteArray esperado = readAll(QStringLiteral(BRENTA_TEST_FIXTURES_DIR) + "/sales/cupom_auxiliar.txt");
    // The product number is known only at run time, so the stored layout holds a marker, replaced
    // by the number padded to six digits: 42 becomes 000042.
    esperado.replace("@PRODUTO@", QByteArray::number(m_product).rightJustified(6, '0'));
    EXPECT_EQ(readAll(PastaExecutavel() + arquivo), esperado);
}

TEST_F(CupomTermicaTest, AnotherCompanysCustomerIsNotPrintedAndStopsTheReceipt)
{
    withoutCustomerKeys();
    // The customer moves to company 2 while the sale's payments stay under company 1.
    db().execute("update CLIENTE set ID_EMPRESA = 2 where ID = 10");
    EXPECT_FALSE(CupomTermica::ImprimirCupomTermica(arquivo, 900, "C"));
    EXPECT_TRUE(messages->contains("Cliente não localizado para a impressão do comprovante!"));
    EXPECT_FALSE(readAll(PastaExecutavel() + arquivo).contains("MARIA SOUZA"));
}

TEST_F(CupomTermicaTest, EachPrinterModelGetsTheLinesItSpeaks)
{
    ASSERT_TRUE(CupomTermica::ImprimirCupomTermica(arquivo, 900, "C"));
    QByteArray linhas = readAll(PastaExecutavel() + arquivo);
    // The receipt file ends its lines with CR LF, but the ports are expected to receive LF alone.
    linhas.replace("\r\n", "\n");
    QTemporaryDir dir;
    for (const QString modelo : {"1", "3"}) {
        const QString porta = dir.filePath("porta" + modelo);
        QFile(porta).open(QIODevice::WriteOnly); // the device exists
        TImpTermica::EnviarArquivoParaTermica(arquivo, 1, modelo, porta);
        // Models 1 and 3 get the same text, except that 3 has a closing tag pair added after it.
        EXPECT_EQ(readAll(porta), modelo == "3" ? linhas + "<gui></gui>" : linhas) << modelo.toStdString();
    }
    const QString porta2 = dir.filePath("porta2");
    QFile(porta2).open(QIODevice::WriteOnly);
    TImpTermica::EnviarArquivoParaTermica(arquivo, 1, "2", porta2);
    const QByteArray escpos = readAll(porta2);
    EXPECT_TRUE(escpos.startsWith("\x1b@")) << escpos.left(8).toHex().toStdString();
    EXPECT_TRUE(escpos.contains("NOME :MARIA SOUZA\n"));
    // The ESC/POS stream opens with the initialise command and ends with the paper cut. The length
    // 3 is given because the last byte is zero, where a plain literal would be cut short.
    EXPECT_TRUE(escpos.endsWith(QByteArray("\x1dV\x00", 3))) << escpos.right(8).toHex().toStdString();

    // A second copy: the operator is told, and a separator with "2ª VIA" comes first.
    const QString porta3 = dir.filePath("porta3b");
    QFile(porta3).open(QIODevice::WriteOnly);
    messages->clear();
    TImpTermica::EnviarArquivoParaTermica(arquivo, 2, "1", porta3);
    EXPECT_TRUE(messages->contains("Destaque a 1ª VIA para prosseguir imprimindo a 2ª VIA."));
    // The ordinal sign is expected as the single Latin-1 byte AA, not as a two-byte UTF-8
    // sequence.
    EXPECT_TRUE(readAll(porta3).startsWith("-------------------------------------------\n"
                                           "                    2\xaa VIA                 \n"));
    messages->clear();
    // An empty model is answered with a message.
    TImpTermica::EnviarArquivoParaTermica(arquivo, 1, "", porta3);
    EXPECT_TRUE(messages->contains("Modelo de impressora não informado."));
}

} // namespace
