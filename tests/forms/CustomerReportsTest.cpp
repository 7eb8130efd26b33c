// The customer report screen: its condition and orders, the filter text, the customer lists,
// the current-company box, the empty result, the export, and the customer analysis in both
// layouts with its credit picture read once per customer.
#include "FinanceReportsFixture.h"
#include "support/LookupInput.h"
#include "support/UserInput.h"

#include "core/SaleRecords.h"
#include "support/CrmModules.h"
#include "support/Screenshots.h"

#include "core/GradeExportacaoOffice.h"
#include "shell/Principal.h"
#include "core/PartyLookups.h"
#include "customers/registry/RelClientes.h"
#include "reports/ParamRelClientes.h"
#include "reports/RelAnaliseCliente.h"
#include "screens/ConsultaCliente.h"
#include "customers/ConsultaVendedor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

#include <optional>

TEST(CustomerReportCondition, EachRealChoiceAddsItsClauseAndNothingElse)
{
    using F = TfParamRelClientes::Filtros;
    auto com = [](auto muda) {
        F f;
        f.empresa = 7;
        muda(f);
        return f;
    };
    struct Caso
    {
        const char *nome;
        F filtros;
        const char *esperado;
    };
    const Caso casos[] = {
        {"nothing chosen", com([](F &) {}), " "},
        // The box asks for the company and a land lot the customer owns in it.
        {"current company", com([](F &f) { f.somenteEmpresa = true; }),
         "  and C.ID_Empresa = 7 and exists (select * from lt_lote l where l.id_cliente = c.id "
         "and l.id_empresa = c.id_empresa) "},
        {"customer and seller", com([](F &f) { f.cliente = "12"; f.vendedor = "3"; }),
         "  and C.ID = 12 and C.ID_VENDEDOR = 3"},
        {"active", com([](F &f) { f.ativo = 1; }), "  and C.ATIVO = 'S' "},
        {"inactive", com([](F &f) { f.ativo = 2; }), "  and C.ATIVO = 'N' "},
        {"registries", com([](F &f) {
             f.municipio = 41;
             f.tipoCliente = 2;
             f.grauEscolar = 3;
             f.formacao = 4;
             f.ocupacao = 5;
         }),
         "  and C.ID_MUNICIPIO = 41 and C.ID_CLIENTETIPO = 2 and C.ID_GRAU_ESCOLAR = 3"
         " and C.ID_FORMACAO = 4 and C.ID_OCUPACAO = 5"},
        // Key 0 is the default customer type, a real choice.
        {"default customer type", com([](F &f) { f.tipoCliente = 0; }), "  and C.ID_CLIENTETIPO = 0"},
        {"seller's region", com([](F &f) { f.regiao = 9; }),
         "  and exists (select 1 from VENDEDOR_REGIAO VRF where VRF.ID = 9 and VRF.ID_VENDEDOR = "
         "C.ID_VENDEDOR and VRF.ID_EMPRESA = C.ID_EMPRESA) "},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TfParamRelClientes::montarCondicao(c.filtros), QString::fromLatin1(c.esperado))
            << c.nome;
    EXPECT_EQ(TfParamRelClientes::ordemSql(0), " Order by 2,1 ");
    EXPECT_EQ(TfParamRelClientes::ordemSql(3),
              " Order by M.nomeacentuado,C.Bairro,C.Endereco,C.EnderecoNum ");
}

// Company 1 holds CLIENTE UM (seller 1, Curitiba, cheques in every state) and CLIENTE DOIS
// (Londrina); company 2 holds CLIENTE OUTRA. Added here: CLIENTE SEM NADA of company 1, who
// bought but owes nothing, a second customer type without customers, CRM lists, a region for
// seller 1, and sales of CLIENTE UM in two payment types.
class CustomerReports : public FinanceReportsTest
{
protected:
    // The customer look-up answered as a user does: "dois" searched and the row confirmed.
    void escolherClienteDois()
    {
        onDialog = [](QDialog *d) -> int {
            if (auto *c = qobject_cast<TfConsultaCliente *>(d)) {
                return UserInput::searchAndPick(c, "dois");
            }
            return QDialog::Rejected;
        };
        UserInput::clickOn(tela->bbLocalizaCliente);
    }

    void SetUp() override
    {
        FinanceReportsTest::SetUp();
        crm.emplace();
        aCustomer(4, 1, "CLIENTE SEM NADA", 1, 10);
        db().execute("insert into CLIENTETIPO (ID, DESCRICAO) values (2, 'ATACADO')");
        db().execute("insert into CRM_OCUPACAO (ID, DESCRICAO) values (5, 'PROFESSOR')");
        db().execute("insert into VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) "
                     "values (1, 1, 1, 'REGIAO NORTE')");
        aPaymentForm(1, 1, "S");
        aSale(1, 1, 1, QDate(2026, 4, 2), 300);
        aSalePayment(1, 1, 1, 1, 100);
        aSalePayment(2, 1, 1, 2, 200);
        aSale(2, 1, 1, QDate(2026, 4, 3), 40);
        db().execute("update CUPOMFISCAL set ID_CLIENTE = 4 where IDCUPOM = 2");
        aSalePayment(3, 2, 1, 1, 40);
        // Customers 1 and 4 own a land lot in company 1; customer 2 owns none.
        for (const auto &[lote, cliente] : {std::pair{1, 1}, std::pair{2, 4}})
            db().execute("insert into LT_LOTE (ID, ID_EMPRESA, ID_EMPREENDIMENTO, ID_CLIENTE, "
                         "ID_VENDEDOR, ID_CARTORIO_RI, LOTE_NUM, QUADRA, STATUS) values "
                         "(:pa0, 1, 1, :pa1, 1, 1, :pa0, 'A', 'V')",
                         {lote, cliente});
        sNomeEmpresaSelecionada = "EMPRESA TESTE";
        tela = std::make_unique<TfParamRelClientes>();
        showWindow(tela.get());
    }
    void TearDown() override
    {
        tela.reset();
        sNomeEmpresaSelecionada.clear();
        crm.reset();
        FinanceReportsTest::TearDown();
    }

    QList<int> listados()
    {
        QList<int> ids;
        ClientDataSet *ds = partyLookups().cdsConsCliente;
        for (ds->first(); !ds->eof(); ds->next())
            ids << ds->fieldByName("ID")->asInteger();
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    QString visualizar(int modelo)
    {
        UserInput::clickOn(tela->rgModeloRelatorio->button(modelo));
        const int antes = previews;
        UserInput::clickOn(tela->bbVisualizar);
        return previews > antes ? lastPreview : QString();
    }

    std::optional<CrmModules> crm;
    std::unique_ptr<TfParamRelClientes> tela;
};

TEST_F(CustomerReports, NoFilterListsEveryCompanysCustomersAndSaysSoInTheFilterText)
{
    EXPECT_EQ(tela->cboxAtivo->currentText(), "Nenhum");
    EXPECT_EQ(tela->cboxMunicipios->currentText(), "Nenhum");
    EXPECT_TRUE(tela->dtpInicio->isHidden());
    // Every combo lists its registry after "Nenhum", its keys in step: the customer types are
    // the default one of every database (key 0), VAREJO and ATACADO.
    EXPECT_EQ(tela->comboTipoCliente->count(), 4);
    EXPECT_EQ(tela->comboTipoCliente->itemText(1), "Normal");
    EXPECT_EQ(tela->ListarCamposClientesTipo, QVector<int>({0, 0, 1, 2}));
    EXPECT_GE(tela->cboxMunicipios->findText("CURITIBA-PR"), 1);
    const int professor = tela->cboxCRM_Ocupacao->findText("PROFESSOR");
    ASSERT_GE(professor, 1);
    EXPECT_EQ(tela->ListarCampoCRM_Ocupacao.value(professor), 5);
    EXPECT_EQ(tela->comboRegiao->itemText(1), "REGIAO NORTE");

    EXPECT_EQ(tela->textoFiltro(), "Filtro por Cliente Ativo = \"Nenhum\" -- Filtro por Municipio = "
                                   "\"Nenhum\" -- Todos Vendedores");
    const QString texto = visualizar(0);
    EXPECT_EQ(listados(), QList<int>({1, 2, 3, 4}));
    EXPECT_TRUE(texto.contains("Listagem de Clientes - Simples"));
    EXPECT_TRUE(texto.contains("Filtro por Cliente Ativo = \"Nenhum\" -- Filtro por Municipio = "
                               "\"Nenhum\" -- Todos Vendedores"))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("CLIENTE OUTRA"));
    if (const QString pasta = qEnvironmentVariable("BRENTA_SCREENSHOTS"); !pasta.isEmpty()) {
        TfRelClientes lista(TfRelClientes::Layout::RLReport);
        lista.rlTextoSimples->Caption = tela->textoFiltro();
        lista.Renderizar().toImages(QDir(pasta).filePath("RelClientes_Simples.png"), 80);
    }

    // A customer type and a seller join the filter text.
    choose(tela->comboTipoCliente, "VAREJO");
    // The seller is found through the look-up: the code box takes no typing.
    onDialog = [](QDialog *d) -> int {
        auto *c = qobject_cast<TfConsultaVendedor *>(d);
        if (!c)
            return QDialog::Rejected;
        showWindow(c);
        UserInput::type(c->edtPesquisa, "VENDEDOR UM");
        UserInput::clickOn(c->bbLocalizar);
        UserInput::press(c->Grid, Qt::Key_Return);
        return QDialog::Accepted;
    };
    UserInput::clickOn(tela->bbLocalizaVendedor);
    EXPECT_EQ(tela->edtCodigoVendedor->text(), "1");
    EXPECT_EQ(tela->textoFiltro(), "Filtro por Cliente Ativo = \"Nenhum\" -- Filtro por Municipio = "
                                   "\"Nenhum\" -- Filtro por Vendedor = \"VENDEDOR UM\" -- Filtro por "
                                   "Tipo de Cliente = \"VAREJO\"");
    UserInput::clickOn(tela->LabelVendedor);
    EXPECT_EQ(tela->edtCodigoVendedor->text(), "*");
    EXPECT_EQ(tela->LVendedorDescricao->text(), "____________________________");

    // The default type is a choice like the others, though its key is the one of "Nenhum".
    db().execute("update CLIENTE set ID_CLIENTETIPO = 0 where ID = 4");
    choose(tela->comboTipoCliente, "Normal");
    EXPECT_TRUE(visualizar(0).contains("Filtro por Tipo de Cliente = \"Normal\""));
    EXPECT_EQ(listados(), QList<int>({4}));
}

TEST_F(CustomerReports, TheCustomerLookupNarrowsTheListAndTheLinkWidensItAgain)
{
    escolherClienteDois();
    EXPECT_EQ(tela->edtCodigoCliente->text(), "2");
    EXPECT_EQ(tela->LClienteDescricao->text(), "CLIENTE DOIS");
    const QString texto = visualizar(1);
    EXPECT_EQ(listados(), QList<int>({2}));
    EXPECT_TRUE(texto.contains("CLIENTE DOIS"));
    EXPECT_FALSE(texto.contains("CLIENTE UM"));
    UserInput::clickOn(tela->LabelCliente);
    EXPECT_EQ(tela->edtCodigoCliente->text(), "*");
    EXPECT_EQ(tela->LClienteDescricao->text(), "____________________________");
    visualizar(1);
    EXPECT_EQ(listados(), QList<int>({1, 2, 3, 4}));
}

TEST_F(CustomerReports, TheCurrentCompanyBoxListsThatCompanysCustomersWhoOwnALandLot)
{
    UserInput::clickOn(tela->cBoxClienteEmpresa);
    ASSERT_TRUE(tela->cBoxClienteEmpresa->isChecked());
    choose(tela->comboRegiao, "REGIAO NORTE");
    const QString texto = visualizar(2);
    // Customer 2 owns no lot; customer 3 is of company 2.
    EXPECT_EQ(listados(), QList<int>({1, 4}));
    EXPECT_TRUE(texto.contains("CPF / CNPJ"));
    EXPECT_TRUE(texto.contains("| Região = REGIAO NORTE | Empresa Corrente= EMPRESA TESTE"))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains("CLIENTE OUTRA"));

    // Without the box, customer 2 is listed again; ordered by city, Curitiba's customers
    // before Londrina's.
    UserInput::clickOn(tela->cBoxClienteEmpresa);
    UserInput::clickOn(tela->rgOrdem->button(3));
    visualizar(1);
    EXPECT_EQ(listados(), QList<int>({1, 2, 4}));
    partyLookups().cdsConsCliente->last();
    EXPECT_EQ(partyLookups().cdsConsCliente->fieldByName("ID")->asInteger(), 2);
}

TEST_F(CustomerReports, AnEmptyResultSaysSoAndPreviewsNothingForEveryModel)
{
    choose(tela->comboTipoCliente, "ATACADO");
    for (int modelo : {0, 3}) {
        messages->clear();
        EXPECT_TRUE(visualizar(modelo).isEmpty()) << modelo;
        EXPECT_EQ(messages->texts(), QStringList{"Atenção...\rNenhum registro a ser visualizado."});
    }
    // A customer who never bought is listed, but has nothing to analyse.
    choose(tela->comboTipoCliente, "Nenhum");
    escolherClienteDois();
    ASSERT_EQ(tela->edtCodigoCliente->text(), "2");
    messages->clear();
    EXPECT_FALSE(visualizar(0).isEmpty());
    EXPECT_TRUE(visualizar(4).isEmpty());
    EXPECT_EQ(messages->texts(), QStringList{"Atenção...\rNenhum registro a ser visualizado."});
}

TEST_F(CustomerReports, TheExportAlwaysShowsTheCustomerList)
{
    QString dataSet;
    onDialog = [&](QDialog *d) {
        if (auto *g = qobject_cast<TfGradeExportacaoOffice *>(d))
            dataSet = g->dsPrinc()->name();
        return int(QDialog::Rejected);
    };
    UserInput::clickOn(tela->rgModeloRelatorio->button(3));
    UserInput::clickOn(tela->bbGradeExportacao);
    EXPECT_EQ(dataSet, "cdsConsCliente");
    EXPECT_EQ(listados(), QList<int>({1, 2, 3, 4}));
}

TEST_F(CustomerReports, TheAnalysisPrintsEachCustomersCreditPictureInBothLayouts)
{
    // Due today with a balance: falling due, not overdue. One overdue, one settled.
    aReceivable(1, 150, kHoje);
    aReceivable(2, 80, kHoje.addDays(-5));
    aReceivable(3, 60, kHoje.addDays(10));
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 60, DIAS_PG = 4 where ID = 3");
    UserInput::clickOn(tela->cBoxClienteEmpresa);
    ASSERT_TRUE(tela->cBoxClienteEmpresa->isChecked());

    const QString horizontal = visualizar(3);
    ASSERT_FALSE(horizontal.isEmpty());
    EXPECT_TRUE(horizontal.contains(QRegularExpression("Relatório de\\s+Analise de Clientes")));
    // Ordered by name: the customer without anything first.
    const qsizetype um = horizontal.indexOf("CLIENTE UM");
    const qsizetype semNada = horizontal.indexOf("CLIENTE SEM NADA");
    ASSERT_GT(um, semNada);
    const QString nada = horizontal.mid(semNada, um - semNada);
    const QString cliente = horizontal.mid(um);
    auto tem = [](const QString &texto, const QString &padrao) {
        return texto.contains(QRegularExpression(padrao));
    };
    for (const char *rotulo : {"Total Vencido:", "Total a Vencer:", "Total à Vencer Repassado:",
                               "Total Devolvido :", "Total Devolvido Saldo :"})
        EXPECT_TRUE(tem(nada, QRegularExpression::escape(QString::fromUtf8(rotulo))
                                  + "\\s+R\\$ 0,00 \\| 000"))
            << rotulo << nada.toStdString();
    EXPECT_TRUE(tem(nada, "Média de atrazo:\\s+00"));
    EXPECT_TRUE(tem(nada, "Total Tipos de Pagamentos:\\s+0\\s+40,00"));

    EXPECT_TRUE(tem(cliente, "Total a Vencer:\\s+R\\$ 150,00 \\| 001")) << cliente.toStdString();
    EXPECT_TRUE(tem(cliente, "Total Vencido:\\s+R\\$ 80,00 \\| 001"));
    EXPECT_TRUE(tem(cliente, "Média de Prazo à Vencer :\\s+30"));
    EXPECT_TRUE(tem(cliente, "Média de atrazo:\\s+04"));
    EXPECT_TRUE(cliente.contains("Mês: 4 Ano: 2026 A Pagar: 230,00 Pago: 0,00 Saldo: 230,00"));
    // Cheques: open and overdue 50; returned but due later 500; anticipated 200.
    EXPECT_TRUE(tem(cliente, "Total Vencido:\\s+R\\$ 50,00 \\| 001"));
    EXPECT_TRUE(tem(cliente, "Total a Vencer:\\s+R\\$ 500,00 \\| 001"));
    EXPECT_TRUE(tem(cliente, "Total à Vencer Antecipado:\\s+R\\$ 200,00 \\| 001"));
    EXPECT_TRUE(tem(cliente, "Total Devolvido Saldo :\\s+R\\$ 500,00 \\| 001"));
    EXPECT_TRUE(cliente.contains("Soma Cheque: 500,00 Devolvido: 500,00"));
    EXPECT_TRUE(tem(cliente, "DINHEIRO\\s+0\\s+100,00"));
    EXPECT_TRUE(tem(cliente, "Total Geral:\\s+0\\s+340,00"));

    // The vertical layout: the same figures, without the cheques' term, passed-on and
    // anticipated totals.
    const QString vertical = visualizar(4);
    EXPECT_TRUE(vertical.contains("Resumo de Vencimentos"));
    EXPECT_TRUE(tem(vertical, "Total a Vencer:\\s+R\\$ 150,00 \\| 001"));
    EXPECT_FALSE(vertical.contains("Repassado"));
    EXPECT_FALSE(vertical.contains("Antecipado"));
    EXPECT_TRUE(vertical.contains("Empresa Corrente= EMPRESA TESTE"));
}

TEST_F(CustomerReports, TheAnalysisReadsEachCustomersFiguresOnceWhateverItsPaymentTypes)
{
    UserInput::clickOn(tela->cBoxClienteEmpresa);
    ASSERT_TRUE(tela->cBoxClienteEmpresa->isChecked());
    UserInput::clickOn(tela->rgModeloRelatorio->button(3));
    tela->GerarConsultaSQL();
    // CLIENTE UM bought in two payment types, CLIENTE SEM NADA in one.
    ASSERT_EQ(saleRecords().cdsCupomAnaliseCliente->recordCount(), 3);
    TfRelAnaliseCliente rel;
    const Report::Document horizontal = rel.Renderizar();
    EXPECT_EQ(rel.clientesCalculados(), 2);
    // A second print reads them afresh.
    const Report::Document vertical = Report::render(rel.RLReport1);
    EXPECT_EQ(rel.clientesCalculados(), 4);
    // The pages, for a person to look at.
    if (const QString pasta = qEnvironmentVariable("BRENTA_SCREENSHOTS"); !pasta.isEmpty()) {
        horizontal.toImages(QDir(pasta).filePath("RelAnaliseCliente_Horizontal.png"), 80);
        vertical.toImages(QDir(pasta).filePath("RelAnaliseCliente_Vertical.png"), 80);
    }
}

TEST_F(CustomerReports, TheScreenFitsTheDisplay)
{
    tela->adjustSize();
    EXPECT_LE(tela->width(), 1366);
    EXPECT_LE(tela->height(), 740);
    screenshotIfAsked(tela.get(), "ParamRelClientes");
}
