/*
 * Runs the customer consignment report screen over three seeded loans and checks that each set of
 * filters picks the right rows. Each case sets the model, check boxes and product code, then opens
 * the preview, which the onDialog handler turns into a PDF whose text is searched. Row counts come
 * from the dataset behind the chosen model. A last step checks that a customer code that is not a
 * number is stopped with a message.
 */
#include "support/PdfText.h"
#include "support/SalesFixture.h"
#include "support/Screenshots.h"
#include "support/ScriptedMessages.h"
#include "support/UserInput.h"

#include "platform/report/ReportPreview.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/RadioGroup.h"
#include "customers/reports/DMRelClient.h"
#include "sales/SalesReportsData.h"
#include "customers/reports/DMRelServer.h"
#include "sales/customerconsignment/ParamRelConsignadoCliente.h"

#include <QRadioButton>
#include <QCheckBox>
#include <QPushButton>
#include <QDateEdit>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

class ParamRelConsignadoCliente : public SalesTest
{
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        aCustomer({});
        DMRelServer = new TDMRelServer();
        DMRelClient = new TDMRelClient();
        // Three rows lent today: one with a balance, one fully returned, one sold at the counter.
        const struct
        {
            int id;
            double quantidade, devolvida;
        } linhas[] = {{1, 3, 1}, {2, 2, 2}, {3, 4, 0}};
        // Lent minus returned leaves 2, 0 and 4 pieces. At 50 each, rows 1 and 3 give the 300,00
        // expected with the balance filter, and row 3 alone gives 200,00.
        for (const auto &l : linhas)
            db().execute("insert into CLIENTECONSIGNADO (ID, ID_EMPRESA, ID_VENDEDOR, ID_CLIENTE, ID_PRODUTO, DATA_SAIDA, "
                         "STATUS, QUANTIDADE, QUANT_DEVOLVIDA, PRECO, EXCLUIDO) values (:pa0, 1, 1, 10, :pa1, "
                         "current_date, 'C', :pa2, :pa3, 50, 'N')",
                         {l.id, m_product, l.quantidade, l.devolvida});
        // This receipt item is what makes row 3 count as a sale. It does not lower the row's
        // balance: the report still shows 4 x 50 = 200,00.
        db().execute("insert into CLIENTECONSIG_ITEM_CUPOM (ID_EMPRESA, ID_CONSIGNADO, ID_CUPOM, ID_CUPOM_ITEM, "
                     "QUANTIDADE) values (1, 3, 900, 1, 4)");
    }
    void TearDown() override
    {
        delete DMRelClient;
        DMRelClient = nullptr;
        delete DMRelServer;
        DMRelServer = nullptr;
        SalesTest::TearDown();
    }
    // A date typed digit by digit from the day, and left with Tab.
    static void digitarData(QDateEdit *box, const QDate &data) { UserInput::typeDate(box, data); }
    // A check box toggled with Space when it does not already show `marcado`.
    static void marcar(QCheckBox *box, bool marcado)
    {
        // One screen serves all the cases, so a box keeps its state from the case before. Space
        // only toggles, and pressing it without this test would clear a box that should stay
        // marked.
        if (box->isChecked() != marcado)
            UserInput::press(box, Qt::Key_Space);
        EXPECT_EQ(box->isChecked(), marcado);
    }
    QTemporaryDir m_dir;
};

TEST_F(ParamRelConsignadoCliente, TheFiltersPickTheRowsOfEachReport)
{
    TfParamRelConsignadoCliente tela;
    tela.show();
    digitarData(tela.dtpInicio, QDate::currentDate());
    digitarData(tela.dtpFim, QDate::currentDate());
    // Each case gives the report model, the two check boxes, the product code, the expected row
    // count and texts the PDF must contain. The last one matches no row and still expects its
    // filter printed, so an empty result has to open the preview too.
    const struct
    {
        int modelo;
        bool saldo, venda;
        const char *produto;
        int linhas;
        QStringList textos;
    } casos[] = {
        {0, false, false, "*", 3, {"Relatório Consignado Vendedor por Clientes", "Vendedor:", "CARLOS", "Total Cliente:"}},
        {0, true, false, "*", 2, {"Total Geral:", "300,00", " | Somente com saldo."}},
        {2, true, true, "*", 1, {"Relatório Consignado Clientes", "200,00", " | Somente que gerou venda."}},
        {1, false, false, "*", 1, {"Relatório Consignado Vendedor por Clientes - Resumo", "MARIA SOUZA", "300,00"}},
        {0, false, false, "999", 0, {"| Produto = 999"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.modelo);
        UserInput::press(tela.rgModeloRelatorio->button(c.modelo), Qt::Key_Space);
        marcar(tela.cboxMostrarApenasSaldo, c.saldo);
        marcar(tela.cboxGerouVenda, c.venda);
        UserInput::type(tela.edtCodigoProduto, c.produto);
        QString texto;
        // Installed again on each pass because it writes into texto, which is a new variable every
        // time round the loop.
        onDialog = [&](QDialog *d) {
            if (auto *p = qobject_cast<ReportPreview *>(d)) {
                // The same file name is reused, so the text has to be read before the next case
                // overwrites it.
                const QString arquivo = m_dir.filePath("rel.pdf");
                p->document().toPdf(arquivo);
                texto = pdfTextOf(arquivo);
                return int(QDialog::Accepted);
            }
            return -1;
        };
        UserInput::clickOn(tela.bbVisualizar);
        // Model 1 is the summary and fills its own dataset; models 0 and 2 share the detailed one.
        ClientDataSet *ds = c.modelo == 1 ? salesReportsData().cdsRelConsignadoCliResumo : salesReportsData().cdsRelConsignadoCliente;
        EXPECT_EQ(ds->recordCount(), c.linhas) << messages->texts().join(" | ").toStdString();
        for (const QString &t : c.textos)
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
    }
    // A code that is not a number never reaches the query.
    UserInput::type(tela.edtCodigoCliente, "10 or 1=1");
    UserInput::clickOn(tela.bbVisualizar);
    EXPECT_TRUE(messages->contains("Atenção...\rO Código do Cliente deve ser um número ou * para todos."));
}

} // namespace
