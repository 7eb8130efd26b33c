#include "products/registry/TaxData.h"
#include "support/SalesFixture.h"

#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/nota/NotaFiscal.h"
#include "fiscal/invoicing/nota/NotaFiscalItemCalculo.h"
#include "fiscal/invoicing/nota/NotaFiscal_Ajustar_RedBCICMS.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "customers/reports/DMRelClient.h"
#include "customers/reports/DMRelServer.h"
#include "screens/DescontoAcrescimo.h"
#include "support/IssuerConfigurationForTest.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"
#include "data/ServerConnections.h"

#include <QPlainTextEdit>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

// --- the save's values, as one function -------------------------------------------------------------

namespace {

NotaItemEntrada umItem()
{
    NotaItemEntrada e;
    e.quantidade = 2;
    e.unitario = 50;
    e.total = 100;
    e.outros = 10;
    e.aliqICMS = 18;
    e.aliqIPI = 10;
    e.valorIPI = 10;
    e.aliqST = 0;
    e.cst = "0102";
    e.precoCusto = 25;
    e.emitPis = 0.65;
    e.emitCofins = 3;
    return e;
}

} // namespace

// Each regime and case of the table: what CST, ICMS, IPI, ST and PIS/COFINS the item stores.
TEST(NotaFiscalItemCalculo, TheRegimesDecideTheTaxColumns)
{
    struct Caso
    {
        const char *nome;
        QString regime;
        bool importacao, parceiroSimples, credito, incide;
        QString cst;
        double reducao, aliqST;
        // expected
        QString cstGravado;
        double base, baseICMS, valorICMS, valorIPI, taxaST, valorST, valorPIS;
        bool pisDefinido;
    };
    // B = total 100 + other 10 = 110 unless said otherwise. An import's base holds the ICMS
    // itself: (100 + other 10 + II 5 + IPI 10) / (1 - 0,18) = 152,439... = 152,44, whose 18 % is
    // 27,44.
    const Caso casos[] = {
        {"S normal", "S", false, false, false, false, "0102", 0, 0, "0102", 110, 110, 19.8, 10, 0, 0, 0.65, true},
        {"S CST 050", "S", false, false, false, false, "050", 0, 0, "050", 110, 0, 0, 10, 0, 0, 0.65, true},
        {"S import", "S", true, false, false, false, "0102", 0, 0, "300", 152.44, 152.44, 0, 0, 0, 0, 0, true},
        {"P normal", "P", false, false, false, false, "0102", 0, 0, "900", 110, 110, 19.8, 10, 0, 0, 0.65, true},
        {"P import", "P", true, false, false, false, "0102", 0, 0, "300", 152.44, 152.44, 0, 0, 0, 0, 0, true},
        {"R with PIS", "R", false, false, false, true, "000", 0, 0, "000", 110, 110, 19.8, 10, 0, 0, 0.65, true},
        {"R without PIS", "R", false, false, false, false, "000", 0, 0, "000", 110, 110, 19.8, 10, 0, 0, 0, true},
        {"R import", "R", true, false, false, false, "000", 0, 0, "000", 152.44, 152.44, 27.44, 10, 0, 0, 0, true},
        {"Simples partner", "R", false, true, false, false, "000", 0, 0, "000", 0, 0, 0, 10, 0, 0, 0, true},
        {"fixed asset R", "R", false, false, true, false, "000", 0, 0, "000", 110, 0, 100, 10, 0, 0, 0, true},
        {"fixed asset, Simples partner", "S", false, true, true, false, "0102", 0, 0, "0102", 0, 0, 100, 10, 0, 0,
         0.65, true},
        // The ST rate has a base of its own: the item's stays the total with other expenses.
        {"ST rate", "R", false, false, false, false, "010", 0, 10, "010", 110, 110, 19.8, 10, 10, 0, 0, true},
        {"unknown regime", "", false, false, false, false, "000", 0, 10, "000", 110, 110, 19.8, 10, 10, 110, 0, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        NotaItemEntrada e = umItem();
        e.regime = c.regime;
        e.importacao = c.importacao;
        e.parceiroSimples = c.parceiroSimples;
        e.creditoAtivoImob = c.credito;
        e.incidePisCofins = c.incide;
        e.cst = c.cst;
        e.reducao = c.reducao;
        e.aliqST = c.aliqST;
        e.valorII = 5;
        const NotaItemValores v = CalcularItemNota(e);
        EXPECT_EQ(v.cst, c.cstGravado);
        EXPECT_NEAR(v.base, c.base, 1e-9);
        EXPECT_NEAR(v.baseICMS, c.baseICMS, 1e-9);
        EXPECT_NEAR(v.valorICMS, c.valorICMS, 1e-9);
        EXPECT_NEAR(v.valorIPI, c.valorIPI, 1e-9);
        EXPECT_NEAR(v.taxaST, c.taxaST, 1e-9);
        EXPECT_NEAR(v.valorST, c.valorST, 1e-9);
        EXPECT_EQ(v.pisCofinsDefinidos, c.pisDefinido);
        if (c.pisDefinido) {
            EXPECT_NEAR(v.valorPIS, c.valorPIS, 1e-9);
        }
        if (c.credito) {
            EXPECT_EQ(v.valorTotal, 0);
            EXPECT_EQ(v.valorUnitario, 0);
            EXPECT_DOUBLE_EQ(v.precoCusto, 0.01);
        } else {
            EXPECT_EQ(v.valorTotal, 100);
            EXPECT_EQ(v.precoCusto, 25);
        }
    }
}

// A reduction of 41.67 at 12 % on 100 applies the rounded effective rate of 5 %; a
// complementary nota of ICMS stores no quantity nor values but keeps its ICMS.
TEST(NotaFiscalItemCalculo, ReductionAndComplementOfICMS)
{
    NotaItemEntrada e = umItem();
    e.outros = 0;
    e.aliqICMS = 12;
    e.reducao = 41.67;
    for (const char *regime : {"S", "P", "R"}) {
        e.regime = regime;
        const NotaItemValores v = CalcularItemNota(e);
        EXPECT_NEAR(v.base, 100 * 0.05 / 0.12, 1e-9) << regime;
        EXPECT_DOUBLE_EQ(v.valorICMS, 5.00) << regime;
        EXPECT_DOUBLE_EQ(v.reducao, 41.67);
    }
    e.reducao = 0;
    e.complementoICMS = true;
    e.desconto = 20;
    const NotaItemValores v = CalcularItemNota(e);
    EXPECT_EQ(v.quantidade, 0);
    EXPECT_EQ(v.valorUnitario, 0);
    EXPECT_EQ(v.valorTotal, 0);
    EXPECT_EQ(v.precoCusto, 0);
    EXPECT_DOUBLE_EQ(v.valorICMS, 12);
    EXPECT_DOUBLE_EQ(v.taxaDesconto, 20);
}

TEST(NotaFiscalItemCalculo, DifalSharesByYearAndTheLinkKey)
{
    const DifalItem d = CalcularDifalItem(1000, 2, 18, 12, 2017);
    EXPECT_DOUBLE_EQ(d.valorFCP, 20);
    EXPECT_DOUBLE_EQ(d.participacao, 60);
    EXPECT_NEAR(d.valorDest, 36, 1e-9);
    EXPECT_NEAR(d.valorRemet, 24, 1e-9);
    const DifalItem todo = CalcularDifalItem(1000, 0, 18, 12, 2019);
    EXPECT_NEAR(todo.valorDest, 60, 1e-9);
    EXPECT_NEAR(todo.valorRemet, 0, 1e-9);
    const DifalItem antes = CalcularDifalItem(1000, 0, 18, 12, 2015);
    EXPECT_FALSE(antes.temParticipacao);
    EXPECT_NEAR(antes.valorDest, 0, 1e-9);
    EXPECT_NEAR(antes.valorRemet, 60, 1e-9);
    // Below the interstate rate the difference is negative and kept so.
    EXPECT_NEAR(CalcularDifalItem(1000, 0, 7, 12, 2016).valorDest, -20, 1e-9);
    EXPECT_EQ(RelacionadorDI(5, 12, 45), "000000500000120000045");
    EXPECT_DOUBLE_EQ(ValorIPIPainel(10, 100, 0, 0), 10);
    EXPECT_DOUBLE_EQ(ValorIPIPainel(10, 100, 5, 5), 10.5);
    EXPECT_DOUBLE_EQ(ValorIPIPainel(0, 100, 5, 5), 0);
}

// --- the screen -------------------------------------------------------------------------------------

namespace {

class NotaFiscalItens : public SalesTest
{
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        DMRelServer = new TDMRelServer();
        DMRelClient = new TDMRelClient();
        db().execute("update or insert into FORNECEDORTIPO (ID, DESCRICAO) values (0, 'GERAL')");
        db().execute("insert into TRANSPORTADORA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, ATIVO) "
                     "values (5, 'RAPIDO', 'RAPIDO LTDA', 3550308, 'S')");
        TfNotaFiscal::bCalcularDifal = false;
        TfNotaFiscal::bNotaImportacao = false;
        TfNotaFiscal::sUFFornecedor.clear();
        TfNotaFiscal::sModoItem = "I";
        emissor.set([](IssuerConfigurationForTest::Registro &r) {
            r.Emit_TipoRegime = "R";
            r.Emit_PIS = 0.65;
            r.Emit_COFINS = 3;
        });
        aPartner(20, "SP", "J", "123");
        aPartner(21, "RJ", "J", "");
        // A second product of the supplier with its own barcode.
        m_segundo = serverConnections().GenID("Produto");
        db().execute("insert into PRODUTO (ID, CODBAR, DESCRICAOECF, DESCRICAOLONGA, ID_PRODUTOSETOR, "
                     "ID_PRODUTOSUBSETOR, ID_NCM_SH, ID_PRODUTO_MARCA, ID_ICMS, ID_ESTACAO, ID_TIPOPRODUTO, "
                     "ID_CFOP, ATIVO, SERVICO, PRVENDA, ID_UNIDADEMEDIDA, CST, RED_BASE_CALC_ICMS) values (:pa0, "
                     "'7890000000024', 'BERMUDA', 'BERMUDA', 1, 1, 1, 1, 1, 0, 1, '5.102', 'S', 'N', 80, 59, "
                     "'040', 20)",
                     {m_segundo});
        db().execute("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, PRVENDA, "
                     "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) values (1, :pa0, 0, 40, 45, 80, 1, 1, 'S')",
                     {m_segundo});
        for (int produto : {m_product, m_segundo})
            for (int fornecedor : {20, 21})
                db().execute("insert into PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) values (:pa0, :pa1)",
                             {produto, fornecedor});
        db().execute("update CONFIGURACOES_GERAIS set SALVAR_LOG = 'S'");
    }

    void TearDown() override
    {
        delete DMRelClient;
        delete DMRelServer;
        DMRelClient = nullptr;
        DMRelServer = nullptr;
        SalesTest::TearDown();
    }

    void aPartner(int id, const QString &uf, const QString &pfPj, const QString &ie)
    {
        db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, "
                     "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, ID_MUNICIPIO, UF, "
                     "INSESTADUAL, CNPJ, DEPOSITANTE) values (:pa0, 0, :pa1, :pa1, :pa2, 0, 0, 0, 1, "
                     "3550308, :pa3, :pa4, '12.345.678/0001-95', 'N')",
                     {id, QStringLiteral("PARCEIRO %1").arg(id), pfPj, uf, ie});
    }

    void aNota(int id, const QString &tipo, int fornecedor, const QDate &dia = QDate::currentDate())
    {
        db().execute("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, "
                     "ID_USUARIO, NUMERO, SERIE, STATUS_NOTA, NFE_SITUACAO, TIPO_OPERACAO, DATA_EMISSAO, "
                     "DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, VALOR_TOTAL_PRODUTOS, VALOR_TOTAL_NOTA, "
                     "FRETE_POR_CONTA, TIPO_NOTA, REGIME_SIMPLES) values (:pa0, 1, :pa1, :pa2, 5, 7, '00000007', "
                     "'001', 'E', 'E', :pa3, :pa4, :pa4, '10:00:00', 0, 0, '9', '1', 'N')",
                     {id, fornecedor, tipo == "E" ? "1.102" : "6.102", tipo, dia});
    }

    void anItem(int nota, int line, int produto, double total, double taxa = 18)
    {
        db().execute("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
                     "VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, VALOR_ACRESCIMO, BASE_ICMS, TAXA_ICMS, "
                     "VALOR_ICMS, CST, NCM) values (:pa0, :pa1, :pa2, '1.102', 1, :pa3, :pa3, 0, 0, :pa3, :pa4, "
                     ":pa5, '000', '61091000')",
                     {line, nota, produto, total, taxa, total * taxa / 100});
    }

    // The nota on the screen in edit mode, as the user opens it from the list.
    std::unique_ptr<TfNotaFiscal> editNota(const QString &tipo, const QDate &dia = QDate::currentDate())
    {
        auto form = std::make_unique<TfNotaFiscal>(nullptr, tipo);
        form->setNameMenuAction(tipo == "Saida" ? QStringLiteral("ac_mov_nfsaida") : QStringLiteral("ac_mov_nfentrada"));
        form->resize(1366, 768);
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        invoicingData().RelNotaFiscal_Resumido(dia, dia, " and NF.ID_EMPRESA = 1", tipo == "Saida" ? "S" : "E", true);
        UserInput::press(form.get(), Qt::Key_F2);
        EXPECT_TRUE(invoicingData().cdsNotaFiscal->isEditing()) << messages->texts().join("|").toStdString();
        return form;
    }

    // Scans a barcode, types the item's values box by box, then clicks "Gravar Item". The
    // reduction comes last: leaving it takes the focus to the button.
    void typeItem(TfNotaFiscal &form, const QString &codbar, const QString &preco, const QString &icms,
                  const QString &reducao = "0")
    {
        UserInput::clickTab(form.pgcItens, form.tbsIncluirItem);
        UserInput::scan(form.EdtCodigoBarra, codbar);
        ASSERT_EQ(form.editItemQuantidade->text(), "1") << messages->texts().join("|").toStdString();
        UserInput::typeAndLeave(form.editItemValorItem, preco);
        UserInput::typeAndLeave(form.editItemAliqICMS, icms);
        UserInput::typeAndLeave(form.editItemNCM, "61091000");
        UserInput::typeAndLeave(form.edtRedBaseCalcICMS, reducao);
        UserInput::clickOn(form.btGravarItem);
    }

    double item(int nota, int line, const QString &coluna)
    {
        return scalar(QStringLiteral("select %1 from NOTAFISCAL_ITEM where ID_NOTAFISCAL = :pa0 and ID = :pa1")
                          .arg(coluna),
                      {nota, line})
            .toDouble();
    }

    IssuerConfigurationForTest emissor;
    int m_segundo = 0;
};

} // namespace

// An entry nota gets two items by barcode: the second with a reduction of 41.67 at 12 % on
// 100 stores an ICMS of 5.00; the nota's totals follow. Editing the first changes its row in
// place; Delete removes the selected row by its number.
TEST_F(NotaFiscalItens, EntryItemsByBarcodeWithReductionEditAndDelete)
{
    aNota(30, "E", 20);
    auto form = editNota("Entrada");
    typeItem(*form, "7890000000017", "50", "18");
    EXPECT_EQ(count("NOTAFISCAL_ITEM", "ID_NOTAFISCAL = 30"), 1) << messages->texts().join("|").toStdString();
    typeItem(*form, "7890000000024", "100", "12", "41,67");
    ASSERT_EQ(count("NOTAFISCAL_ITEM", "ID_NOTAFISCAL = 30"), 2) << messages->texts().join("|").toStdString();
    EXPECT_DOUBLE_EQ(item(30, 1, "VALOR_ICMS"), 9);
    EXPECT_DOUBLE_EQ(item(30, 1, "PRECO_CUSTO"), 25);
    EXPECT_DOUBLE_EQ(item(30, 2, "VALOR_TOTAL"), 100);
    EXPECT_DOUBLE_EQ(item(30, 2, "VALOR_ICMS"), 5);
    EXPECT_DOUBLE_EQ(item(30, 2, "RED_BASE_CALC_ICMS"), 41.67);
    EXPECT_NEAR(item(30, 2, "BASE_ICMS"), 41.67, 0.005);
    EXPECT_EQ(scalar("select CST from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 30 and ID = 2").toString().trimmed(),
              "040");
    EXPECT_EQ(scalar("select ID_CFOP from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 30 and ID = 2").toString(), "1.102");
    EXPECT_DOUBLE_EQ(scalar("select VALOR_TOTAL_PRODUTOS from NOTAFISCAL where ID = 30").toDouble(), 150);
    EXPECT_EQ(count("LOG", "ACAO = 'I' and TABELA = 'NotaFiscal_Item' and CAMPOS = "
                           "'Clicou Gravar Item Nota Entrada ID Nota: 30 ID Item: 2 Número: 00000007'"),
              1);
    EXPECT_EQ(form->editItemValorTotal->text(), "0");
    EXPECT_EQ(form->edtItemCST_IPI->text(), "000");
    screenshotIfAsked(form.get(), "nota-itens");

    // Edit the first: the panel takes the row's quantity and price; the save rewrites it.
    ClientDataSet *grade = invoicingData().cdsNotaFiscalItemRel;
    ASSERT_TRUE(grade->locate("ID", 1));
    UserInput::clickCell(form->GridItens, grade->recNo() - 1, 0); // the row, clicked
    UserInput::chooseInContextMenu(form->GridItens, form->AlterarItem1,
                                   form->GridItens->visualRect(form->GridItens->currentIndex()).center());
    EXPECT_EQ(TfNotaFiscal::sModoItem, "A");
    EXPECT_FALSE(form->EdtCodigoBarra->isEnabled());
    UserInput::typeAndLeave(form->editItemQuantidade, "3");
    UserInput::typeAndLeave(form->editItemNCM, "61091000");
    UserInput::clickOn(form->btGravarItem);
    EXPECT_EQ(count("NOTAFISCAL_ITEM", "ID_NOTAFISCAL = 30"), 2);
    EXPECT_DOUBLE_EQ(item(30, 1, "QUANTIDADE"), 3);
    EXPECT_DOUBLE_EQ(item(30, 1, "VALOR_TOTAL"), 150); // the row's price, not the product's 20
    EXPECT_EQ(TfNotaFiscal::sModoItem, "I");

    // Delete the first; the next item is numbered after the largest.
    db().execute("insert into NOTAFISCAL_ITEM_DI (ID_NOTAFISCAL_ITEM, ID_NOTAFISCAL, ID_PRODUTO, NUM_DI) "
                 "values (1, 30, :pa0, '123')",
                 {m_product});
    db().execute("insert into NF_ITEM_DI_ADICAO (ID_DI, NUM_ADICAO) select ID, 1 from NOTAFISCAL_ITEM_DI");
    ASSERT_TRUE(grade->locate("ID", 1));
    UserInput::clickCell(form->GridItens, grade->recNo() - 1, 0); // the row, clicked
    messages->answerYes();
    UserInput::press(form->GridItens, Qt::Key_Delete);
    EXPECT_EQ(count("NOTAFISCAL_ITEM", "ID_NOTAFISCAL = 30 and ID = 1"), 0);
    EXPECT_EQ(count("NOTAFISCAL_ITEM", "ID_NOTAFISCAL = 30 and ID = 2"), 1);
    EXPECT_EQ(count("NOTAFISCAL_ITEM_DI", "1 = 1"), 0);
    EXPECT_EQ(count("NF_ITEM_DI_ADICAO", "1 = 1"), 0);
    EXPECT_DOUBLE_EQ(scalar("select VALOR_TOTAL_PRODUTOS from NOTAFISCAL where ID = 30").toDouble(), 100);
}

// The panel's refusals, each before anything is written.
TEST_F(NotaFiscalItens, SaveRefusalsWriteNothing)
{
    aNota(30, "E", 20);
    auto form = editNota("Entrada");
    // A product of no supplier of the nota.
    db().execute("delete from PRODUTO_FORNECEDOR where ID_PRODUTO = :pa0 and ID_FORNECEDOR = 20", {m_segundo});
    UserInput::scan(form->EdtCodigoBarra, "7890000000024");
    EXPECT_TRUE(messages->contains("Código de barra não encontrado ou não pertence ao Fornecedor."));
    // A reduction without an ICMS rate.
    messages->clear();
    form->EdtCodigoBarra->clear();
    typeItem(*form, "7890000000017", "50", "0", "10");
    EXPECT_TRUE(messages->contains("exige uma alíquota de ICMS maior que zero"));
    // A discount as large as the total, refused as the box is left.
    messages->clear();
    UserInput::typeAndLeave(form->editItemAliqICMS, "18");
    UserInput::typeAndLeave(form->edtRedBaseCalcICMS, "0");
    UserInput::typeAndLeave(form->editItemDesconto, "50");
    EXPECT_TRUE(messages->contains("O valor do Desconto não pode ser maior ou igual ao Valor Total."));
    // The discount stays as typed: the save refuses it again, never storing the item at its
    // full price.
    EXPECT_EQ(form->editItemDesconto->text(), "50");
    messages->clear();
    UserInput::clickOn(form->btGravarItem);
    EXPECT_TRUE(messages->contains("O valor do Desconto não pode ser maior ou igual ao Valor Total."));
    EXPECT_EQ(QApplication::focusWidget(), form->editItemDesconto);
    EXPECT_EQ(count("NOTAFISCAL_ITEM", "ID_NOTAFISCAL = 30"), 0);
    UserInput::typeAndLeave(form->editItemDesconto, "0");
    // No NCM.
    messages->clear();
    UserInput::typeAndLeave(form->editItemNCM, "00000000");
    UserInput::clickOn(form->btGravarItem);
    EXPECT_TRUE(messages->contains("O NCM deve ser preenchio no Produto"));
    EXPECT_EQ(count("NOTAFISCAL_ITEM", "ID_NOTAFISCAL = 30"), 0);
}

// An exit nota to a company of another state without state registration: the item's DIFAL row
// with B 1000, rates 18/12, FCP 2 and the share of 2017.
TEST_F(NotaFiscalItens, ExitItemStoresItsDifalRow)
{
    const int rj = scalar("select ID from UF where UF_ESTADO = 'RJ'").toInt();
    const int sp = scalar("select ID from UF where UF_ESTADO = 'SP'").toInt();
    db().execute("update or insert into TRIB_DIFAL_ORI_DES (ID_UF_ORIGEM, ID_UF_DESTINO, ALIQUOTA_INTERNA, "
                 "ALIQUOTA_INTERESTADUAL) values (:pa0, :pa1, 18, 12)",
                 {sp, rj});
    db().execute("insert into TRIB_DIFAL_FCP (ID_NCM_SH, ID_UF, ALIQUOTA_FCP) values (1, :pa0, 2)", {rj});
    const QDate dia(2017, 5, 10);
    // A taxed item: its DIFAL row is the NF-e's, worked out on the item's ICMS base.
    db().execute("update PRODUTO set CST = '000' where ID = :pa0", {m_segundo});
    aNota(40, "S", 21, dia);
    auto form = editNota("Saida", dia);
    ASSERT_TRUE(TfNotaFiscal::bCalcularDifal);
    dialogTexts.clear();
    typeItem(*form, "7890000000024", "1000", "18");
    // Stock 0: the warning shows and does not block.
    EXPECT_TRUE(dialogTexts.join("|").contains("AVISO - ESTOQUE DO PRODUTO BARRA:(7890000000024) É MENOR QUE ZERO"));
    ASSERT_EQ(count("NOTAFISCAL_ITEM_DIFAL", "IDNOTA = 40 and IDNOTAITEM = 1"), 1)
        << messages->texts().join("|").toStdString();
    auto difal = [&](const char *coluna) {
        return scalar(QStringLiteral("select %1 from NOTAFISCAL_ITEM_DIFAL where IDNOTA = 40").arg(coluna)).toDouble();
    };
    EXPECT_DOUBLE_EQ(difal("ICMS_BC"), 1000);
    EXPECT_DOUBLE_EQ(difal("ALIQUOTA_FCP"), 2);
    EXPECT_DOUBLE_EQ(difal("VALOR_FCP"), 20);
    EXPECT_DOUBLE_EQ(difal("ALIQUOTA_ICMS_PART"), 60);
    EXPECT_DOUBLE_EQ(difal("VALOR_ICMS_DEST"), 36);
    EXPECT_DOUBLE_EQ(difal("VALOR_ICMS_REMET"), 24);
    UserInput::clickTab(form->PaginaExtra, form->tbsDifal);
    EXPECT_EQ(invoicingData().cdsNotaFiscal_Item_Difal->recordCount(), 1);

    // Editing keeps the row until the save, which replaces it; the items are on the first tab.
    UserInput::clickTab(form->PaginaExtra, form->tshCadastroExtra);
    ClientDataSet *itens = invoicingData().cdsNotaFiscalItemRel;
    ASSERT_TRUE(itens->locate("ID", 1));
    UserInput::clickCell(form->GridItens, itens->recNo() - 1, 0); // the row, clicked
    UserInput::chooseInContextMenu(form->GridItens, form->AlterarItem1);
    EXPECT_EQ(count("NOTAFISCAL_ITEM_DIFAL", "IDNOTA = 40"), 1); // still there until the save
    UserInput::typeAndLeave(form->editItemNCM, "61091000");
    UserInput::clickOn(form->btGravarItem);
    EXPECT_EQ(count("NOTAFISCAL_ITEM_DIFAL", "IDNOTA = 40"), 1);

    // A DIFAL row the database refuses takes the item's row and its audit row with it.
    db().execute("CREATE EXCEPTION E_DIFAL_RECUSADO 'difal recusado'");
    db().execute("CREATE TRIGGER T_DIFAL_RECUSADO FOR NOTAFISCAL_ITEM_DIFAL BEFORE INSERT AS "
                 "BEGIN EXCEPTION E_DIFAL_RECUSADO; END");
    const int logs = count("LOG");
    typeItem(*form, "7890000000017", "100", "18");
    EXPECT_TRUE(messages->contains("Ocorreu um erro ao inserir o Difal do produto. Erro: "));
    EXPECT_EQ(count("NOTAFISCAL_ITEM", "ID_NOTAFISCAL = 40"), 1);
    EXPECT_EQ(count("LOG"), logs);
}

// An exit item's IPI goes with an exit situation: the panel proposes 53 (not taxed) for a
// product without a rate, or the CFOP's own, and 50 (taxed) once a rate is typed over its
// proposal; a rate typed with a situation the user typed that carries no IPI is refused, the
// item not written.
TEST_F(NotaFiscalItens, AnExitItemsIpiRateGoesWithASituationThatCarriesIt)
{
    aNota(40, "S", 20);
    auto form = editNota("Saida");
    const auto digitar = [&](const char *situacaoDoPainel, const char *ipi, const char *situacao = "") {
        UserInput::clickTab(form->pgcItens, form->tbsIncluirItem);
        UserInput::scan(form->EdtCodigoBarra, "7890000000017");
        EXPECT_EQ(form->edtItemCST_IPI->text(), situacaoDoPainel);
        UserInput::typeAndLeave(form->editItemValorItem, "100");
        if (*situacao)
            UserInput::typeAndLeave(form->edtItemCST_IPI, QString::fromLatin1(situacao));
        UserInput::typeAndLeave(form->editItemAliqIPI, QString::fromLatin1(ipi));
        UserInput::typeAndLeave(form->editItemAliqICMS, "18");
        UserInput::typeAndLeave(form->editItemNCM, "61091000");
        UserInput::typeAndLeave(form->edtRedBaseCalcICMS, "0");
        UserInput::clickOn(form->btGravarItem);
    };
    const auto situacao = [&](int id) {
        return scalar(QStringLiteral("select CST_IPI from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 40 and ID = %1")
                          .arg(id))
            .toString()
            .trimmed();
    };
    // The product has no IPI rate: not taxed; the 10 % typed makes it taxed.
    digitar("53", "10");
    ASSERT_EQ(count("NOTAFISCAL_ITEM", "ID_NOTAFISCAL = 40"), 1) << messages->texts().join("|").toStdString();
    EXPECT_EQ(situacao(1), "50");
    EXPECT_DOUBLE_EQ(item(40, 1, "TAXA_IPI"), 10);
    EXPECT_DOUBLE_EQ(item(40, 1, "VALOR_IPI"), 10);
    digitar("53", "0");
    EXPECT_EQ(situacao(2), "53");

    // The CFOP proposes not taxed: a rate typed over its proposal makes the item taxed too.
    db().execute("insert into CFOP_CST_IPI (ID_CFOP, ID_EMPRESA, CST) values ('6.102', 1, '53')");
    digitar("53", "10");
    ASSERT_EQ(count("NOTAFISCAL_ITEM", "ID_NOTAFISCAL = 40"), 3) << messages->texts().join("|").toStdString();
    EXPECT_EQ(situacao(3), "50");
    EXPECT_DOUBLE_EQ(item(40, 3, "VALOR_IPI"), 10);

    // The user's own untaxed situation with a rate is refused: nothing written, the rate left
    // typed and the situation to mend.
    messages->clear();
    digitar("53", "10", "53");
    EXPECT_TRUE(messages->contains("A situação tributária 53 do IPI não comporta alíquota"))
        << messages->texts().join("|").toStdString();
    EXPECT_EQ(count("NOTAFISCAL_ITEM", "ID_NOTAFISCAL = 40"), 3);
    EXPECT_EQ(form->editItemAliqIPI->text(), "10");
    EXPECT_EQ(QApplication::focusWidget(), form->edtItemCST_IPI);
    // With the taxed situation typed over it, the item is saved with its IPI.
    UserInput::typeAndLeave(form->edtItemCST_IPI, "50");
    UserInput::clickOn(form->btGravarItem);
    ASSERT_EQ(count("NOTAFISCAL_ITEM", "ID_NOTAFISCAL = 40"), 4) << messages->texts().join("|").toStdString();
    EXPECT_DOUBLE_EQ(item(40, 4, "TAXA_IPI"), 10);
}

// --- batch adjustments ------------------------------------------------------------------------------

// The statements of the nota services: the reduction after the nota's discount share, one rate
// for all, no ICMS for Simples Nacional, and codes bound as typed.
TEST_F(NotaFiscalItens, AdjustmentServices)
{
    aNota(30, "E", 20);
    anItem(30, 1, m_product, 1000);
    anItem(30, 2, m_segundo, 500, 7);
    // Reduction 10, total 1000, rate 18, discount 50 of 1000 (5 %).
    ASSERT_TRUE(invoicingData().ReajustarReducaoBCICMS_ItemNF(1, 30, m_product, 10, 1000, 18, 5));
    EXPECT_DOUBLE_EQ(item(30, 1, "BASE_ICMS"), 855);
    EXPECT_DOUBLE_EQ(item(30, 1, "VALOR_ICMS"), 153.90);
    EXPECT_DOUBLE_EQ(item(30, 1, "RED_BASE_CALC_ICMS"), 10);
    ASSERT_TRUE(invoicingData().ReajustarBCICMS_ItemNF(30, 12));
    EXPECT_DOUBLE_EQ(item(30, 1, "BASE_ICMS"), 1000);
    EXPECT_DOUBLE_EQ(item(30, 2, "VALOR_ICMS"), 60);
    EXPECT_DOUBLE_EQ(item(30, 2, "TAXA_ICMS"), 12);
    ASSERT_TRUE(invoicingData().ReajustarCSTProduto(2, 30, m_segundo, "0'1"));
    EXPECT_EQ(scalar("select CST from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 30 and ID = 2").toString(), "0'1");
    ASSERT_TRUE(invoicingData().ReajustarBCICMS_SIMPLES_NACIONAL_ItemNF(30));
    EXPECT_EQ(count("NOTAFISCAL_ITEM", "ID_NOTAFISCAL = 30 and BASE_ICMS = 0 and VALOR_ICMS = 0 and TAXA_ICMS = 0"), 2);
    // A failing statement is told and answers false.
    EXPECT_FALSE(invoicingData().ReajustarNCMProduto(1, 30, m_product, QString(200, '9')));
    EXPECT_TRUE(messages->contains("Auxiliar Reajustar NCM"));
}

// The popup: codes from the products, the typed CST, a reduction with the dialog, each on the
// nota being edited; a validated nota refuses them.
TEST_F(NotaFiscalItens, PopupAdjustmentsOnTheScreen)
{
    aNota(30, "E", 20);
    db().execute("update NOTAFISCAL set VALOR_DESCONTO = 50, VALOR_TOTAL_PRODUTOS = 1000 where ID = 30");
    anItem(30, 1, m_product, 1000);
    auto form = editNota("Entrada");
    messages->answerYes();
    UserInput::chooseInContextMenu(form->GridItens, form->AjustarNCM1);
    EXPECT_EQ(scalar("select NCM from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 30").toString(), "61091000");
    EXPECT_TRUE(messages->contains("NCM reajustados com suceeso!"));
    messages->answerYes();
    messages->answerInput("0500");
    UserInput::chooseInContextMenu(form->GridItens, form->InformarCST1);
    EXPECT_EQ(scalar("select CST from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 30").toString(), "0500");

    onDialog = [](QDialog *d) {
        if (auto *r = qobject_cast<TfNotaFiscal_Ajustar_RedBCICMS *>(d)) {
            r->show();
            UserInput::clickOn(r->rgTipoAjuste->button(1));
            UserInput::type(r->edtRedBaseCalcICMS, "10");
            UserInput::clickOn(r->bbOK);
            return int(QDialog::Accepted);
        }
        return -1;
    };
    messages->answerYes();
    UserInput::chooseInContextMenu(form->GridItens, form->AjustarRedBC1);
    EXPECT_DOUBLE_EQ(item(30, 1, "VALOR_ICMS"), 153.90);
    EXPECT_TRUE(messages->contains("Redução Base de Calculo iCMS recalculado com suceeso!"));

    // "Ajustar ICMS nos Itens" from the products: no reduction, the product's 18 % on the
    // total less the nota's 5 %; the item keeps its own rate column.
    db().execute("update NOTAFISCAL_ITEM set TAXA_ICMS = 7 where ID_NOTAFISCAL = 30");
    onDialog = [](QDialog *d) {
        if (auto *r = qobject_cast<TfNotaFiscal_Ajustar_RedBCICMS *>(d)) {
            r->show();
            UserInput::clickOn(r->rgTipoAjuste->button(0));
            EXPECT_FALSE(r->edtRedBaseCalcICMS->isVisibleTo(r));
            UserInput::clickOn(r->bbOK);
            return int(QDialog::Accepted);
        }
        return -1;
    };
    messages->answerYes();
    UserInput::chooseInContextMenu(form->GridItens, form->AjustarICMS1);
    EXPECT_DOUBLE_EQ(item(30, 1, "BASE_ICMS"), 950);
    EXPECT_DOUBLE_EQ(item(30, 1, "VALOR_ICMS"), 171);
    EXPECT_DOUBLE_EQ(item(30, 1, "RED_BASE_CALC_ICMS"), 0);
    EXPECT_DOUBLE_EQ(item(30, 1, "TAXA_ICMS"), 7);
    // A cancelled dialog changes nothing.
    onDialog = [](QDialog *d) {
        if (auto *r = qobject_cast<TfNotaFiscal_Ajustar_RedBCICMS *>(d)) {
            r->show();
            UserInput::clickOn(r->bbCancelar);
            return int(QDialog::Rejected);
        }
        return -1;
    };
    messages->answerYes();
    UserInput::chooseInContextMenu(form->GridItens, form->AjustarRedBC1);
    EXPECT_TRUE(messages->contains("Processo cancelado pelo usuário."));
    EXPECT_DOUBLE_EQ(item(30, 1, "VALOR_ICMS"), 171);

    db().execute("update NOTAFISCAL set STATUS_NOTA = 'V' where ID = 30");
    invoicingData().cdsNotaFiscal->fieldByName("STATUS_NOTA")->setValue("V");
    messages->clear();
    UserInput::chooseInContextMenu(form->GridItens, form->AlterarCFOP1);
    EXPECT_TRUE(messages->contains("Nota válidada, não pode ser alterado."));
    EXPECT_EQ(scalar("select ID_CFOP from NOTAFISCAL_ITEM where ID_NOTAFISCAL = 30").toString(), "1.102");
}

// The nota's discount: the limits of a percentage and of an amount on a sub-total of 100.
TEST_F(NotaFiscalItens, NotaDiscountLimits)
{
    aNota(30, "E", 20);
    anItem(30, 1, m_product, 100);
    auto form = editNota("Entrada");
    struct Caso
    {
        int operacao;
        QString valor;
        double desconto, acrescimo; // stored
        const char *recusa;
    };
    const Caso casos[] = {
        {1, "99", 99, 0, nullptr},
        {1, "99,5", 0, 0, "Desconto não pode ser superior a 100%."},
        {0, "100", 0, 0, "Desconto não pode ser superior ou igual ao valor do Sub-Total."},
        {0, "99,99", 99.99, 0, nullptr},
        {2, "10", 0, 10, nullptr},
        {0, "0", 0, 0, "Valor zerado ou negativo. Operação não realizada."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.valor.toStdString());
        onDialog = [&](QDialog *d) {
            if (auto *x = qobject_cast<TFDescontoAcrescimo *>(d)) {
                x->show();
                UserInput::choose(x->ComboOperacao, c.operacao);
                UserInput::type(x->EditEntrada, c.valor);
                UserInput::clickOn(x->botaoConfirma);
                return int(QDialog::Accepted);
            }
            return -1;
        };
        messages->clear();
        UserInput::press(form.get(), Qt::Key_F11);
        EXPECT_DOUBLE_EQ(scalar("select VALOR_DESCONTO from NOTAFISCAL where ID = 30").toDouble(), c.desconto);
        EXPECT_DOUBLE_EQ(scalar("select VALOR_ACRESCIMO from NOTAFISCAL where ID = 30").toDouble(), c.acrescimo);
        if (c.recusa) {
            EXPECT_TRUE(messages->contains(c.recusa)) << messages->texts().join("|").toStdString();
        }
    }
    // A percentage surcharge changes nothing, not even the discount before it.
    db().execute("update NOTAFISCAL set VALOR_DESCONTO = 5 where ID = 30");
    onDialog = [](QDialog *d) {
        if (auto *x = qobject_cast<TFDescontoAcrescimo *>(d)) {
            x->show();
            UserInput::choose(x->ComboOperacao, 3);
            UserInput::type(x->EditEntrada, "5");
            UserInput::clickOn(x->botaoConfirma);
            return int(QDialog::Accepted);
        }
        return -1;
    };
    UserInput::press(form.get(), Qt::Key_F11);
    EXPECT_DOUBLE_EQ(scalar("select VALOR_DESCONTO from NOTAFISCAL where ID = 30").toDouble(), 5);

    // The CFOP's explanation replaces the additional information.
    db().execute("update CFOP set EXPLICACAO = 'Compra para comercialização' where ID = '1.102'");
    taxData().SelecionaListaCFOP();
    UserInput::chooseInContextMenu(form->memoInfoComplementares, form->ImportarExplicacaoCFOP1);
    EXPECT_EQ(scalar("select INFORMACOES_ADD_COMPLEMENTARES from NOTAFISCAL where ID = 30").toString(),
              "Compra para comercialização");
}

// A declaration of an item abroad: the link key in the declaration, its item and its
// additions; a maritime one without AFRMM writes nothing; deleting takes the additions.
TEST_F(NotaFiscalItens, ImportDeclarationsAndAdditions)
{
    // A supplier abroad: the nota opens as an import, with its declarations tab.
    aPartner(22, "EX", "J", "");
    aNota(30, "E", 22);
    anItem(30, 1, m_product, 100);
    auto form = editNota("Entrada");
    ASSERT_TRUE(form->PaginaExtra->isTabVisible(form->PaginaExtra->indexOf(form->tbsDeclaracaoImportacao)));
    UserInput::clickTab(form->PaginaExtra, form->tbsDeclaracaoImportacao);
    ClientDataSet *itens = invoicingData().cdsNotaFiscalItemRel;
    ASSERT_TRUE(itens->locate("ID", 1));
    UserInput::clickCell(form->GridItens, itens->recNo() - 1, 0); // the row, clicked
    UserInput::clickButtonOf(form.get(), form->ac_subIncluir);
    UserInput::type(form->edtNumDI, "DI123");
    UserInput::choose(form->cbViaTransp, 0);
    UserInput::clickButtonOf(form.get(), form->ac_subsalvar);
    EXPECT_TRUE(messages->contains("Por favor informar Valor de AFRMM"));
    EXPECT_EQ(count("NOTAFISCAL_ITEM_DI", "1 = 1"), 0);
    EXPECT_EQ(count("NOTAFISCAL_ITEM", "RELACIONADOR_DI is not null"), 0);
    UserInput::type(form->edtValorAFRMM, "12,5");
    UserInput::clickButtonOf(form.get(), form->ac_subsalvar);
    const QString chave = RelacionadorDI(1, 30, m_product);
    EXPECT_EQ(count("NOTAFISCAL_ITEM_DI", QStringLiteral("RELACIONADOR = '%1' and NUM_DI = 'DI123'").arg(chave)), 1)
        << messages->texts().join("|").toStdString();
    EXPECT_EQ(count("NOTAFISCAL_ITEM", QStringLiteral("RELACIONADOR_DI = '%1'").arg(chave)), 1);

    UserInput::clickButtonOf(form.get(), form->ac_Adic_Incluir);
    UserInput::type(form->edtNumAdicao, "1");
    UserInput::type(form->edtSeqAdicao, "2");
    UserInput::clickButtonOf(form.get(), form->ac_adic_Save);
    EXPECT_EQ(count("NF_ITEM_DI_ADICAO", QStringLiteral("RELACIONADOR = '%1'").arg(chave)), 1);

    messages->answerYes();
    UserInput::clickButtonOf(form.get(), form->ac_subexcluir);
    EXPECT_EQ(count("NOTAFISCAL_ITEM_DI", "1 = 1"), 0);
    EXPECT_EQ(count("NF_ITEM_DI_ADICAO", "1 = 1"), 0);
    screenshotIfAsked(form.get(), "nota-declaracoes");
}

// The stock warning of exit notas: a stock that reaches exactly zero is warned of; the
// consignment CFOPs never warn.
TEST_F(NotaFiscalItens, StockWarningOfExitNotas)
{
    aNota(40, "S", 20);
    auto form = editNota("Saida");
    UserInput::scan(form->EdtCodigoBarra, "7890000000017");
    EXPECT_TRUE(dialogTexts.isEmpty()) << dialogTexts.join("|").toStdString(); // 10 - 1 stays above zero
    // Leaving the quantity warns of the stock.
    UserInput::typeAndLeave(form->editItemQuantidade, "10");
    ASSERT_EQ(dialogTexts.size(), 1);
    EXPECT_EQ(dialogTexts[0], "AVISO - ESTOQUE DO PRODUTO BARRA:(7890000000017) VAI FICAR MENOR QUE ZERO !!! Estoque(10)");
    for (const char *cfop : {"5.914", "6.912"}) {
        invoicingData().cdsNotaFiscal->fieldByName("ID_CFOP")->setValue(cfop);
        UserInput::typeAndLeave(form->editItemQuantidade, "10");
    }
    EXPECT_EQ(dialogTexts.size(), 1);
}

// The panel's boxes as they are left: the CST takes the digits of the company's regime (letters
// never get in), the NCM its eight digits, the IPI rate its value on the total, and a total typed
// on an entry item without price gives the price, once the user agrees.
TEST_F(NotaFiscalItens, PanelBoxesRewriteTheirValuesAsTheyAreLeft)
{
    setting("NF_ENTRADA_CALC_VL_UNIT", "S");
    aNota(30, "E", 20);
    auto form = editNota("Entrada");
    UserInput::clickTab(form->pgcItens, form->tbsIncluirItem);
    UserInput::scan(form->EdtCodigoBarra, "7890000000017");
    ASSERT_EQ(form->editItemQuantidade->text(), "1") << messages->texts().join("|").toStdString();

    for (const auto &[regime, cst] : {std::pair{"R", "040"}, std::pair{"S", "0040"}}) {
        db().execute("update EMPRESA set TIPO_REGIME = :pa0 where ID = 1", {QString::fromLatin1(regime)});
        UserInput::typeAndLeave(form->editItemCST, "4x0");
        EXPECT_EQ(form->editItemCST->text(), cst) << regime;
    }
    UserInput::typeAndLeave(form->editItemNCM, "6109");
    EXPECT_EQ(form->editItemNCM->text(), "00006109");

    // Quantity 4 and no price (the panel says the total is not above the discount), then a
    // total of 100: 100 / 4 = 25 a unit, whose IPI at 10 % is 10,00.
    UserInput::typeAndLeave(form->editItemQuantidade, "4");
    UserInput::typeAndLeave(form->editItemValorItem, "0");
    messages->answerYes();
    UserInput::typeAndLeave(form->editItemValorTotal, "100");
    EXPECT_TRUE(messages->contains("Deseja calcular o valor unitário do item atraves do valor total?"))
        << messages->texts().join("|").toStdString();
    EXPECT_EQ(form->editItemValorItem->text(), "25,00");
    UserInput::typeAndLeave(form->editItemAliqIPI, "10");
    EXPECT_EQ(form->editItemValorIPI->text(), "10,00");
}
