// The customers' cheque reports: the models of the parameter screen, their term sums and state
// totals, the returned cheques' payments, the export, and the registry's sheet and list.
#include "FinanceReportsFixture.h"
#include "support/UserInput.h"

#include "core/GradeExportacaoOffice.h"
#include "finance/banking/cheques/CadCheque_Externo.h"
#include "finance/banking/cheques/ChequesData.h"
#include "finance/banking/reports/ParamRelCheque_Externo.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>

namespace {

using Filtros = TfParamRelCheque_Externo::Filtros;

} // namespace

// This test calls the static condition builder directly, with no screen and no query. The strings
// are compared whole, so the two leading blanks and the trailing blank after some status fragments
// count as well.
TEST(ChequeReportCondition, EachFilterAddsItsFragmentAfterTheCompany)
{
    // Company 7 is fixed here, so a case differs from the others only in its five remaining
    // filters.
    auto f = [](const char *cliente, const char *vendedor, int status, int municipio,
                const char *cidades) {
        return Filtros{7, QString::fromLatin1(cliente), QString::fromLatin1(vendedor), status,
                       municipio, QString::fromLatin1(cidades)};
    };
    struct Caso
    {
        const char *nome;
        Filtros filtros;
        const char *esperado;
    };
    // An asterisk, a zero and an empty city list each add nothing. Codes are trimmed, so " 3 "
    // gives V.ID = 3, and text that is no number becomes -1 instead of reaching the SQL.
    // Municipality and region are added side by side, so a customer has to meet both.
    const Caso casos[] = {
        {"nothing chosen", f("*", "*", 0, 0, ""), "  and CHEX.ID_EMPRESA = 7"},
        {"customer and seller", f("12", " 3 ", 0, 0, ""),
         "  and CHEX.ID_EMPRESA = 7 and CLI.ID = 12 and V.ID = 3"},
        {"a code that is no number finds nobody", f("1 or 1=1", "*", 0, 0, ""),
         "  and CHEX.ID_EMPRESA = 7 and CLI.ID = -1"},
        {"deposited", f("*", "*", 1, 0, ""),
         "  and CHEX.ID_EMPRESA = 7 and CHEX.CH_DEPOSITADO = 'S' "},
        {"returned and owing", f("*", "*", 4, 0, ""),
         "  and CHEX.ID_EMPRESA = 7 and CHEX.CH_DEVOLVIDO = 'S' and CHEXDEV.QUITADO = 'N'"},
        {"open", f("*", "*", 6, 0, ""),
         "  and CHEX.ID_EMPRESA = 7 and CHEX.CH_DEPOSITADO <> 'S' and CHEX.CH_ANTECIPADO <> 'S' "
         "and CHEX.CH_REPASSADO <> 'S' and CHEX.CH_DEVOLVIDO <> 'S' "},
        {"municipality and region", f("*", "*", 0, 41, "41,42"),
         "  and CHEX.ID_EMPRESA = 7 and CLI.ID_MUNICIPIO = 41 and CLI.ID_MUNICIPIO in(41,42)"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TfParamRelCheque_Externo::montarCondicao(c.filtros), QString::fromLatin1(c.esperado))
            << c.nome;
    // Orders name columns: the city order sorts by the customer's address.
    EXPECT_EQ(TfParamRelCheque_Externo::ordemSql(2),
              " Order by M.NOMEACENTUADO, CLI.BAIRRO, CLI.ENDERECO, CLI.ENDERECONUM ");
}

// Holds the parameter screen open on April 2026 and by issue date. A test either reads a preview
// through view() or works the controls itself and reads the model's data set.
class CustomerChequeReports : public FinanceReportsTest
{
protected:
    void SetUp() override
    {
        // The base is set up before the screen is created, and TearDown goes the other way round,
        // so the screen never outlives what the base prepared.
        FinanceReportsTest::SetUp();
        param = std::make_unique<TfParamRelCheque_Externo>();
        showWindow(param.get());
        typeDate(param->dtpInicio, QDate(2026, 4, 1));
        typeDate(param->dtpFim, QDate(2026, 4, 30));
        // The period is the issue date: every cheque of company 1 was issued on 01/04/2026.
        UserInput::clickOn(param->rgTipoData->button(1));
    }
    void TearDown() override
    {
        param.reset();
        FinanceReportsTest::TearDown();
    }
    // Previews a model and answers the preview's text.
    QString view(int modelo)
    {
        // The model is clicked before the date choice because a model can preset the date: model 6
        // moves it to button 3. Clicked the other way round, the preset would win over the issue
        // date.
        UserInput::clickOn(param->rgModeloRelatorio->button(modelo));
        // Models 5 and 6 keep their own date. Model 5 hides the date group, so there would be no
        // button to click.
        if (modelo != 5 && modelo != 6)
            UserInput::clickOn(param->rgTipoData->button(1));
        // Counting the previews tells a new one from the text of an earlier one. When the screen
        // refuses to print, lastPreview still holds the old report and the empty string is
        // answered instead.
        const int antes = previews;
        UserInput::clickOn(param->bbVisualizar);
        return previews > antes ? lastPreview : QString();
    }
    std::unique_ptr<TfParamRelCheque_Externo> param;
};

// The five models print the same cheques one after the other. Sums that were not reset between
// prints would show at the second model, for example as 300,00 instead of 150,00 in the first
// term.
TEST_F(CustomerChequeReports, EveryListModelPrintsItsTitleTermSumsAndOnlyTheCompanysCheques)
{
    const struct
    {
        int modelo;
        const char *titulo;
    } modelos[] = {
        {0, "Listagem simples de Cheques de Clientes"},
        {1, "Listagem detalhada de Cheques de Clientes"},
        {2, "Listagem detalhada de Cheques de Clientes - Agrupado por Vendedor"},
        {3, "Listagem detalhada de Cheques de Clientes - Agrupado por Correntista"},
        {4, "Agrupado por Vendedor e Cidade \"Cobrança\""}, // the two blanks read as one
    };
    for (const auto &m : modelos) {
        const QString texto = view(m.modelo);
        SCOPED_TRACE(m.titulo);
        EXPECT_TRUE(texto.contains(QString::fromUtf8(m.titulo))) << texto.toStdString();
        EXPECT_TRUE(texto.contains("Período :01/04/2026 à 30/04/2026"));
        EXPECT_TRUE(texto.contains("-- por Data Emissão)"));
        // Terms 30 and 10, 31 and 60, 90, and 211 days.
        EXPECT_TRUE(texto.contains(QRegularExpression("Até 30 dias :\\s+R\\$ 150,00")));
        // The dollar sign is escaped because a bare one would anchor the pattern at the end of the
        // text, and \s+ takes up whatever padding stands between label and amount.
        EXPECT_TRUE(texto.contains(QRegularExpression("de 31 à 60 dias :\\s+R\\$ 600,00")));
        EXPECT_TRUE(texto.contains(QRegularExpression("de 61 à 90 dias :\\s+R\\$ 500,00")));
        EXPECT_TRUE(texto.contains(QRegularExpression("Acima de 211 dias :\\s+R\\$ 300,00")));
        // The grand total is the sum of the four terms: 150 + 600 + 500 + 300 = 1.550,00.
        EXPECT_TRUE(texto.contains("1.550,00"));
        // A name and an amount of another company's cheque; either one would mean that a model
        // lost its company condition.
        EXPECT_FALSE(texto.contains("OUTRA EMPRESA"));
        EXPECT_FALSE(texto.contains("999,00"));
    }
    // Grouped by seller and city: the customers of Curitiba and of Londrina apart.
    const QString cidades = view(4);
    EXPECT_TRUE(cidades.contains("LONDRINA"));
    // The seller's total equals the grand total, so one seller holds all the cheques. One of his
    // cities closes at 700,00, which leaves 850,00 for the rest.
    EXPECT_TRUE(cidades.contains(QRegularExpression("Total Valor Vendedor :\\s+1.550,00")));
    EXPECT_TRUE(cidades.contains(QRegularExpression("Total Valor Cidade :\\s+700,00")));
}

// Each state line carries an amount and a count of three digits. The four states add up to 100 +
// 200 + 300 + 900 = 1.500,00 in five cheques, so of the 1.550,00 in six cheques one open cheque of
// 50,00 is in none of them.
TEST_F(CustomerChequeReports, TheDetailedListCountsTheStatesAndTheReturnedBalanceLeavesSettledCheques)
{
    const QString texto = view(1);
    // The bar has to be escaped: a bare one would split the pattern into two alternatives, and the
    // count alone would then satisfy it.
    EXPECT_TRUE(texto.contains(QRegularExpression("Total Depositado \\(Depto.\\):\\s+R\\$ 100,00 \\| 001")));
    EXPECT_TRUE(texto.contains(QRegularExpression("Total Antecipado\\(Antec.\\):\\s+R\\$ 200,00 \\| 001")));
    EXPECT_TRUE(texto.contains(QRegularExpression("Total Repassado \\(Rep.\\):\\s+R\\$ 300,00 \\| 001")));
    EXPECT_TRUE(texto.contains(QRegularExpression("Total Devolvido \\(Devol.\\):\\s+R\\$ 900,00 \\| 002")));
    EXPECT_TRUE(texto.contains(QRegularExpression("Total Devolvido Quitado :\\s+R\\$ 400,00 \\| 001")));
    // The balance is 900 - 400 = 500,00 and the count 2 - 1 = 1. It leaves out the settled cheque
    // but does not subtract the 100,00 already paid on the owing one, unlike the payments report,
    // whose balance is 400,00.
    EXPECT_TRUE(texto.contains(QRegularExpression("Total Devolvido Saldo :\\s+R\\$ 500,00 \\| 001")));
    // A second print counts afresh.
    EXPECT_TRUE(view(1).contains(QRegularExpression("Total Depositado \\(Depto.\\):\\s+R\\$ 100,00 \\| 001")));
}

TEST_F(CustomerChequeReports, StatusFiltersAndDateChoicesKeepTheirCheques)
{
    // Reads the data set of the model chosen at the moment of the call. The ids are sorted, so the
    // comparisons hold in any print order; the cursor is left at the end.
    auto ids = [&] {
        QList<int> out;
        ClientDataSet *ds = param->dataSetDoModelo();
        for (ds->first(); !ds->eof(); ds->next())
            out << ds->fieldByName("ID")->asInteger();
        std::sort(out.begin(), out.end());
        return out;
    };
    UserInput::clickOn(param->rgModeloRelatorio->button(0));
    UserInput::clickOn(param->rgTipoData->button(1));
    // Index 6 is the status that excludes the deposited, anticipated, passed on and returned
    // cheques, as in the "open" case of the condition test.
    UserInput::choose(param->cboxStatusCheque, 6); // "Cheque em aberto"
    param->GerarConsultaSQL();
    EXPECT_EQ(ids(), QList<int>({6}));
    UserInput::choose(param->cboxStatusCheque, 5); // returned and settled
    param->GerarConsultaSQL();
    EXPECT_EQ(ids(), QList<int>({4}));
    // By the passing-on date only the cheque passed on has one.
    UserInput::choose(param->cboxStatusCheque, 0);
    // The status went back to 0 first; otherwise the passing-on date would be combined with
    // "returned and settled" and cheque 3 would not be found.
    UserInput::clickOn(param->rgTipoData->button(3));
    param->GerarConsultaSQL();
    EXPECT_EQ(ids(), QList<int>({3}));
    // The customer's city order puts Curitiba's cheques before Londrina's.
    UserInput::clickOn(param->rgTipoData->button(1));
    UserInput::clickOn(param->rgOrdem->button(2));
    param->GerarConsultaSQL();
    // The rows are read here in the order of the query, since ids() sorts them and would hide it.
    ClientDataSet *ds = param->dataSetDoModelo();
    ds->first();
    EXPECT_EQ(ds->fieldByName("CLIENTE_CIDADE")->asString(), "CURITIBA");
    ds->last();
    EXPECT_EQ(ds->fieldByName("CLIENTE_CIDADE")->asString(), "LONDRINA");
}

TEST_F(CustomerChequeReports, PassedOnAndReturnedPaymentModelsPresetTheirDatesAndOrders)
{
    UserInput::clickOn(param->rgModeloRelatorio->button(6));
    EXPECT_EQ(param->rgTipoData->itemIndex(), 3);
    EXPECT_EQ(param->rgOrdem->itemIndex(), 7);
    // The user may move the order, the view forces it back.
    UserInput::clickOn(param->rgOrdem->button(0));
    // The button is clicked directly because view() would click the model again first, and that
    // click could restore the order by itself.
    UserInput::clickOn(param->bbVisualizar);
    EXPECT_EQ(param->rgOrdem->itemIndex(), 7);
    EXPECT_TRUE(lastPreview.contains("Listagem detalhada de Cheques de Clientes Repassados"));
    EXPECT_TRUE(lastPreview.contains("PAGAMENTO DE FORNECEDOR"));
    EXPECT_TRUE(lastPreview.contains("JOSE REPASSADO"));
    EXPECT_FALSE(lastPreview.contains("MARIA DEPOSITO"));

    // Returned cheques' payments by payment day, whatever date was chosen.
    UserInput::clickOn(param->rgModeloRelatorio->button(5));
    // With the date group hidden the user cannot choose another date for this model.
    EXPECT_TRUE(param->rgTipoData->isHidden());
    const QString texto = view(5);
    EXPECT_TRUE(texto.contains("Pagamentos de Cheques Devolvidos"));
    EXPECT_TRUE(texto.contains("-- por Data Devolvido)"));
    EXPECT_TRUE(texto.contains("12/04/2026"));
    EXPECT_TRUE(texto.contains("15/04/2026"));
    // 400 + 100 paid; the owing cheque's balance is 500 - 100.
    EXPECT_TRUE(texto.contains(QRegularExpression("Total Geral :\\s+500,00\\s+400,00")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("Quantidade de registros selecionados : 2"));
    EXPECT_FALSE(texto.contains("999,00"));

    // A period without payments says so and previews nothing.
    typeDate(param->dtpInicio, QDate(2026, 5, 1));
    typeDate(param->dtpFim, QDate(2026, 5, 31));
    // Cleared so that the message found below comes from this empty period.
    messages->clear();
    // The April report is still in lastPreview; view() answers empty because no preview was added.
    EXPECT_TRUE(view(5).isEmpty());
    EXPECT_TRUE(messages->contains("Nenhum registro a ser visualizado."));
}

TEST_F(CustomerChequeReports, TheExportGridShowsTheRowsTheModelRead)
{
    // A count of -1 cannot come from a data set, so it shows that the grid never opened.
    int linhas = -1;
    QString dataSet;
    // The grid is modal, so the handler is set before the click and reads the data set while the
    // dialog exists. It refers to the two locals above and is valid only within this test.
    onDialog = [&](QDialog *d) {
        if (auto *g = qobject_cast<TfGradeExportacaoOffice *>(d)) {
            linhas = g->dsPrinc()->recordCount();
            dataSet = g->dsPrinc()->name();
        }
        return int(QDialog::Rejected);
    };
    UserInput::clickOn(param->rgModeloRelatorio->button(5));
    UserInput::clickOn(param->bbGradeExportacao);
    EXPECT_EQ(dataSet, "cdsConsulta_Cheque_Ext_Pagto");
    EXPECT_EQ(linhas, 2);
    // The same screen now has to hand the grid the other data set: the model decides which one is
    // exported, and six rows are all the company's cheques of the period.
    UserInput::clickOn(param->rgModeloRelatorio->button(0));
    UserInput::clickOn(param->rgTipoData->button(1));
    UserInput::clickOn(param->bbGradeExportacao);
    EXPECT_EQ(dataSet, "cdsConsulta_Cheque_Externo");
    EXPECT_EQ(linhas, 6);
}

TEST_F(CustomerChequeReports, TheRegistryPrintsTheChequeSheetAndTheSearchedList)
{
    permit("ac_cad_chequepreexterno", "IEACP");
    TfCadCheque_Externo f;
    openScreen(f, "ac_cad_chequepreexterno");
    EXPECT_TRUE(f.ac_imprimir->isEnabled());
    // The list of the search by guarantor.
    UserInput::clickOn(f.rgTipoPesquisa->button(1));
    UserInput::choose(f.cbxCampos, 4);
    UserInput::choose(f.cboxTipoConsulta, 2); // starting with
    UserInput::type(f.edtPesquisa, "PEDRO");
    UserInput::clickOn(f.bbLocalizar);
    // The print button follows the page shown: from the list page it prints the rows found, from
    // the record page the sheet of one cheque.
    UserInput::clickOn(f.tbtnImprimir);
    EXPECT_TRUE(lastPreview.contains("Listagem simples de Cheques de Clientes"));
    EXPECT_TRUE(lastPreview.contains("ANA ABERTO"));
    EXPECT_FALSE(lastPreview.contains("MARIA DEPOSITO"));

    // The sheet of a cheque passed on names whom to and why.
    auto sheet = [&](const char *numero) {
        // F4 switches between list and record. On the first call the list is already in front, and
        // pressing the key without the check would leave it.
        if (f.Paginas->currentWidget() != f.pagConsulta)
            press(f, Qt::Key_F4); // back to the list
        UserInput::choose(f.cbxCampos, 2);
        UserInput::choose(f.cboxTipoConsulta, 0);
        UserInput::type(f.edtPesquisa, QString::fromLatin1(numero));
        UserInput::clickOn(f.bbLocalizar);
        press(f, Qt::Key_F4);
        // If the record page did not open, the print button would give the list and the texts
        // checked later would be misleading.
        EXPECT_EQ(f.Paginas->currentWidget(), f.pagCadastro);
        UserInput::clickOn(f.tbtnImprimir);
        return lastPreview;
    };
    QString texto = sheet("1003");
    EXPECT_TRUE(texto.contains("Informações do Cheque cadastrado ID : 3") || texto.contains(QRegularExpression("Informações do Cheque cadastrado ID :\\s+3")));
    EXPECT_TRUE(texto.contains("O Cheque foi repassado para terceiros."));
    EXPECT_TRUE(texto.contains("Repassado para: JOAO TERCEIRO"));
    EXPECT_TRUE(texto.contains("Motivo: PAGAMENTO DE FORNECEDOR"));
    EXPECT_FALSE(texto.contains("O Cheque foi devolvido em"));
    // A returned cheque shows its return and payment.
    texto = sheet("1005");
    EXPECT_TRUE(texto.contains("O Cheque foi devolvido em :06/04/2026")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Informações do cheque devolvido :"));
    EXPECT_TRUE(texto.contains("15/04/2026"));
    EXPECT_FALSE(texto.contains("repassado para terceiros"));
    // One neither passed on nor returned prints both status lines empty.
    texto = sheet("1006");
    EXPECT_FALSE(texto.contains("repassado para terceiros"));
    EXPECT_FALSE(texto.contains("devolvido em"));
    EXPECT_FALSE(texto.contains("Informações do cheque devolvido :"));
    // The registry is whole again, on the cheque.
    EXPECT_FALSE(chequesData().cdsCheque_Externo->filtered());
    // Printing the sheet must leave the cursor on the cheque printed: number 1006 is id 6.
    EXPECT_EQ(chequesData().cdsCheque_Externo->fieldByName("ID")->asInteger(), 6);
}
