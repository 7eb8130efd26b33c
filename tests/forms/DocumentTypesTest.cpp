// The document-type registry with its sheet and list, and the two-copy payment receipt.
#include "ReceivablesFixture.h"
#include "support/UserInput.h"

#include "finance/accounts/receivables/CadTipoDocumento.h"
#include "finance/accounts/receivables/RelComprovantePagtoAReceber.h"

#include <QAction>
#include <QLineEdit>
#include <QTabWidget>

// Drives the document-type screen by keys and clicks, then checks the stored row, both printouts
// and the list shared through DMClient2. The receipt test instead fills a plain struct and prints
// it directly. Both tests read the printed text from lastPreview, which holds the latest preview,
// so each check must follow its own print.
class DocumentTypesTest : public ReceivablesTest
{
};

TEST_F(DocumentTypesTest, ATypeIsStoredUpperCasePrintedAloneOrListedAndSharedAfterClosing)
{
    {
        // The inner block destroys the form before the last check, so the shared list is read with
        // the screen gone.
        TfCadTipoDocumento form;
        openScreen(form, "ac_pcad_tipodocumento");
        press(form, Qt::Key_F1);
        type(form.DBEditDescricao, "doc. boleto");
        press(form, Qt::Key_F6);
        EXPECT_TRUE(messages->shown().empty()) << messages->texts().join("|").toStdString();
        EXPECT_EQ(scalar("select DESCRICAO from TIPODOCUMENTO where DESCRICAO like '%BOLETO'")
                      .toString(),
                  "DOC. BOLETO");

        // From the list: every type; from the data page: the current one alone.
        UserInput::clickOn(form.tbtnImprimir);
        EXPECT_TRUE(lastPreview.contains("Listagem de Tipos de Documentos"));
        EXPECT_TRUE(lastPreview.contains("DOC. DUPLICATA"));
        EXPECT_TRUE(lastPreview.contains("DOC. BOLETO"));
        // Moves the shared list's cursor to the new type, because the sheet printed after F4 shows
        // the current record.
        ASSERT_TRUE(DMClient2->cdsTipoDocumento->locate("DESCRICAO", "DOC. BOLETO"));
        press(form, Qt::Key_F4);
        UserInput::clickOn(form.tbtnImprimir);
        EXPECT_TRUE(lastPreview.contains("Ficha de Tipos de Documento"));
        EXPECT_TRUE(lastPreview.contains("DOC. BOLETO"));
        EXPECT_FALSE(lastPreview.contains("DOC. DUPLICATA"));
        EXPECT_TRUE(lastPreview.contains("Quantidade de Registros selecionados : 1"));
        // Inserted by SQL behind the form's dataset, so the final locate succeeds only if the list
        // is read again.
        db().execute("insert into TIPODOCUMENTO (ID, DESCRICAO) values (77, 'DOC. PIX')");
        form.close();
    }
    // The other screens see the list as it stands after the change.
    EXPECT_TRUE(DMClient2->cdsTipoDocumento->locate("DESCRICAO", "DOC. PIX"));
}

TEST_F(DocumentTypesTest, TheReceiptPrintsBothCopiesOfOnePayment)
{
    TfRelComprovantePagtoAReceber recibo;
    TfRelComprovantePagtoAReceber::Dados d;
    d.id = 4021;
    d.parcela = 2;
    d.parcelaDe = 3;
    d.idCliente = 1;
    d.nomeCliente = "CLIENTE UM";
    d.vencimento = QDate(2026, 4, 10);
    d.valorOriginal = 1000;
    d.pagamento = QDate(2026, 4, 20);
    // 1000 original + 10.5 interest + 20 fine = 1030.5, which leaves the balance at 0.
    d.valorPago = 1030.5;
    d.juros = 10.5;
    d.multa = 20;
    d.saldo = 0;
    d.tipoPagamento = "DINHEIRO";
    recibo.preencher(d);
    recibo.PreviewModal();
    EXPECT_EQ(lastPreview.count("1ª Via - Cliente"), 1);
    EXPECT_EQ(lastPreview.count("2ª Via - Empresa"), 1);
    for (const char *texto : {"Contas a Receber",
                              "Tipo Pagto.:DINHEIRO", "1.030,50", "10/04/2026", "20/04/2026",
                              "2/3", "CLIENTE UM", "Tarifas correspondente ao pagamento"}) {
        SCOPED_TRACE(texto);
        // One occurrence per copy: a text missing from one copy, or repeated within one, breaks
        // the count. "2/3" comes from parcela and parcelaDe.
        EXPECT_EQ(lastPreview.count(QString::fromUtf8(texto)), 2);
    }
}
