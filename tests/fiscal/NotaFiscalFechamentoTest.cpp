// Closing a nota into stock, costs, payables and its purchase order, reopening it, its payables
// tab and its romaneio tab, driven as a user drives the nota fiscal screen.
#include "products/warehouse/WarehouseData.h"
#include "support/SalesFixture.h"

#include "AssinaturaDeTeste.h"
#include "NFeDocumentos.h"
#include "dfe/services/documents/NotasFiscais.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "fiscal/invoicing/import/NFeImportData.h"
#include "products/purchasing/PedidoCompraExportacao.h"
#include "support/TestPki.h"

#include "core/SenhaMaster.h"
#include "data/ReferenceLookups.h"
#include "finance/accounts/payables/LancamentosAPagarBaixa.h"
#include "finance/accounts/payables/PayablesData.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/nota/CustoNotaFiscal.h"
#include "fiscal/invoicing/nota/NFEntradaEfetuaPagto.h"
#include "fiscal/invoicing/nota/NotaFiscal.h"
#include "screens/NotaFiscal_QtdParcelasFatura.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/LookupCombo.h"
#include "products/warehouse/ConsEnderecoEst.h"
#include "products/warehouse/EnderecoEstoque.h"
#include "products/warehouse/RealocarEndereco.h"
#include "fiscal/invoicing/nota/RomaneioProdutoNota.h"
#include "customers/reports/DMRelClient.h"
#include "customers/reports/DMRelServer.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace CustoNotaFiscal;

// --- the arithmetic -------------------------------------------------------------------------------

TEST(CustoNotaFiscalTest, WhichCstsCarrySubstitution)
{
    const std::pair<const char *, bool> casos[] = {{"010", true},  {"030", true}, {"070", true},
                                                   {"201", true},  {"202", true},  {"203", true}, {"999", true},
                                                   {"000", false}, {"020", false}, {"101", false}, {"060", false},
                                                   {"", false}};
    for (const auto &[cst, st] : casos)
        EXPECT_EQ(itemComST(QString::fromLatin1(cst)), st) << cst;
}

// A unit of 30,00 with 10% IPI, 12% ICMS credited, its share of freight 10,00, expenses 5,00 and
// a global discount of 2,00 on products of 100,00, and 3,00 of item discount over 3 units.
TEST(CustoNotaFiscalTest, TheUnitCostAddsSharesAndTakesCreditsAndDiscounts)
{
    Nota n;
    n.totalNota = 100;
    n.totalProdutos = 100;
    n.frete = 10;
    n.outrasDespesas = 4;
    n.seguro = 1;
    n.descontoGlobal = 2;
    n.creditaICMS = true;
    const Item item{30, 3, 10, 12, 3, QStringLiteral("000")};
    const Custo c = custoUnitario(n, item);
    EXPECT_DOUBLE_EQ(c.ipi, 3);
    EXPECT_DOUBLE_EQ(c.icms, 3.6);
    EXPECT_DOUBLE_EQ(c.despesas, 1.5); // 5% of 30
    EXPECT_DOUBLE_EQ(c.despesasRateio, 1.2);
    EXPECT_DOUBLE_EQ(c.frete, 3);
    EXPECT_DOUBLE_EQ(c.descontoGlobal, 0.6);
    EXPECT_DOUBLE_EQ(c.descontoItem, 1);
    EXPECT_DOUBLE_EQ(c.icmsST, 0);
    EXPECT_NEAR(c.custo, 30 + 1.5 + 3 - 3.6 + 3 - 1 - 0.6, 1e-9);

    // Outside the credit, with ST of 9,00 over the substitution items of 60,00.
    n.creditaICMS = false;
    n.icmsST = 9;
    n.somaItensST = 60;
    const Custo st = custoUnitario(n, Item{30, 3, 0, 12, 0, QStringLiteral("010")});
    EXPECT_DOUBLE_EQ(st.icms, 0);
    EXPECT_DOUBLE_EQ(st.icmsST, 4.5);

    // Shares over a zero total are no shares; a zero quantity gives no item discount.
    const Custo vazio = custoUnitario(Nota{}, Item{10, 0, 0, 0, 5, QStringLiteral("010")});
    EXPECT_DOUBLE_EQ(vazio.custo, 10);
}

TEST(CustoNotaFiscalTest, InstalmentsTakeTheRemainderFirstAndRunThirtyDaysApart)
{
    const QDate emissao(2026, 3, 1);
    struct Caso
    {
        QList<double> totais;
        int n;
        QList<double> valores;
        QList<int> dias;
    };
    const Caso casos[] = {
        {{100}, 3, {33.34, 33.33, 33.33}, {30, 60, 90}},
        // Separate due dates by product type: the second group runs on after the first.
        {{60, 40}, 2, {30, 30, 20, 20}, {30, 60, 90, 120}},
        {{10}, 1, {10}, {30}},
        {{0.02}, 3, {0, 0.01, 0.01}, {30, 60, 90}},
        {{100}, 0, {}, {}},
    };
    for (const Caso &c : casos) {
        const QList<Parcela> p = parcelas(c.totais, c.n, emissao);
        ASSERT_EQ(p.size(), c.valores.size());
        for (int i = 0; i < p.size(); ++i) {
            EXPECT_DOUBLE_EQ(p[i].valor, c.valores[i]) << i;
            EXPECT_EQ(emissao.daysTo(p[i].vencimento), c.dias[i]) << i;
            EXPECT_EQ(p[i].de, c.n);
            EXPECT_EQ(p[i].numero, i % c.n + 1);
        }
    }
    EXPECT_DOUBLE_EQ(totalGrupo(200, 10, 5), 190);
}

// --- the screen -----------------------------------------------------------------------------------

namespace {

class NotaFiscalFechamento : public SalesTest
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
        db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, "
                     "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, ID_MUNICIPIO, UF, "
                     "INSESTADUAL, CNPJ, DEPOSITANTE) values (20, 0, 'TECELAGEM', 'TECELAGEM LTDA', 'J', 0, 0, "
                     "0, 1, 3550308, 'SP', 'ISENTO', '12.345.678/0001-95', 'N')");
        db().execute("update EMPRESA set TIPO_REGIME = 'R' where ID = 1");
        db().execute("update CFOP set MOV_ESTOQUE = 'S', CFOP_CREDITO_ATIVO_IMOB = 'N' "
                     "where ID in ('1.102', '5.102')");
        setting("CONTA_PAGAR_ID_PLANO_CONTA", 9);
        setting("UTILIZAR_PLANO_CONTA_FORNEC", "N");
        setting("SEPRAR_VENCTO_TPRODUTO", "N");
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO, VINCULADO, "
                     "GERAR_A_RECEBER, SOMAR_CAIXA, CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA) values (103, 'BOLETO', "
                     "1, 1, 'N', 'S', 'N', 'N', 'N')");
        referenceLookups().cdsTipoPagamento->close();
        // A second product: 40 in stock.
        m_outro = m_product + 1;
        db().execute("insert into PRODUTO (ID, CODBAR, DESCRICAOECF, DESCRICAOLONGA, ID_PRODUTOSETOR, "
                     "ID_PRODUTOSUBSETOR, ID_NCM_SH, ID_PRODUTO_MARCA, ID_ICMS, ID_ESTACAO, ID_TIPOPRODUTO, "
                     "ID_CFOP, ATIVO, SERVICO, PRVENDA, ID_UNIDADEMEDIDA) values (:pa0, '7890000000024', "
                     "'BERMUDA', 'BERMUDA', 1, 1, 1, 1, 1, 0, 1, '5.102', 'S', 'N', 80, 59)",
                     {m_outro});
        db().execute("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, PRVENDA, "
                     "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) values (1, :pa0, 40, 35, 38, 80, 1, 1, 'S')",
                     {m_outro});
        TfNotaFiscal::bCalcularDifal = false;
        TfNotaFiscal::bNotaImportacao = false;
    }

    void TearDown() override
    {
        delete DMRelClient;
        delete DMRelServer;
        DMRelClient = nullptr;
        DMRelServer = nullptr;
        SalesTest::TearDown();
    }

    // An entry nota of 100,00 from supplier 20 with two items: 2 × 30,00 of the first product
    // (ICMS 12%) and 1 × 40,00 of the second (IPI 10%, ICMS 12%).
    void anEntryNota(int id, const QString &tipo = "E", const QString &cfop = "1.102")
    {
        db().execute("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, "
                     "ID_USUARIO, NUMERO, SERIE, STATUS_NOTA, NFE_SITUACAO, TIPO_OPERACAO, DATA_EMISSAO, "
                     "DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, VALOR_TOTAL_PRODUTOS, VALOR_TOTAL_NOTA, "
                     "VALOR_FRETE, VALOR_SEGURO, OUTRAS_DESPESAS_ACESSORIAS, VALOR_DESCONTO, VALOR_ICMS_ST, "
                     "TAXA_DESCONTO, TAXA_ACRESCIMO, REGIME_SIMPLES, FRETE_POR_CONTA, TIPO_NOTA, "
                     "INDICADOR_FORMA_PAGAMENTO) values (:pa0, 1, 20, :pa1, 5, 7, '000000321', '001', 'E', "
                     "'E', :pa2, :pa3, :pa3, '10:00:00', 100, 100, 0, 0, 0, 0, 0, 0, 0, 'N', '9', '1', '0')",
                     {id, cfop, tipo, m_emissao});
        anItem(id, 1, m_product, 2, 30, 0, 12);
        anItem(id, 2, m_outro, 1, 40, 10, 12);
    }

    void anItem(int nota, int linha, int produto, double q, double u, double ipi, double icms)
    {
        db().execute("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
                     "VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, TAXA_IPI, TAXA_ICMS, BASE_ICMS, VALOR_ICMS, "
                     "RED_BASE_CALC_ICMS, CST, NCM) values (:pa0, :pa1, :pa2, '1.102', :pa3, :pa4, :pa5, 0, "
                     ":pa6, :pa7, :pa5, :pa8, 0, '000', '61091000')",
                     {linha, nota, produto, q, u, q * u, ipi, icms, q * u * icms / 100});
    }

    std::unique_ptr<TfNotaFiscal> openNota(int id, const QString &tipo = "Entrada")
    {
        auto form = std::make_unique<TfNotaFiscal>(nullptr, tipo);
        form->setNameMenuAction(tipo == "Saida" ? QStringLiteral("ac_mov_nfsaida")
                                                : QStringLiteral("ac_mov_nfentrada"));
        form->resize(1366, 768);
        form->show();
        UserInput::typeDate(form->dtpInicio, m_emissao);
        UserInput::typeDate(form->dtpFinal, m_emissao);
        UserInput::clickOn(form->bbLocalizar);
        EXPECT_TRUE(invoicingData().cdsNotaFiscalRel_Resumido->locate("ID", id));
        press(*form, Qt::Key_F4);
        EXPECT_EQ(invoicingData().cdsNotaFiscal->fieldByName("ID")->asInteger(), id);
        return form;
    }

    void press(TfNotaFiscal &form, Qt::Key key) { UserInput::pressOnScreen(&form, key); }

    // F12 on the nota in edition.
    void closeByF12(TfNotaFiscal &form)
    {
        press(form, Qt::Key_F2);
        ASSERT_TRUE(invoicingData().cdsNotaFiscal->isEditing()) << messages->texts().join("|").toStdString();
        press(form, Qt::Key_F12);
    }

    // The payment dialog takes these values of the boleto type; the instalment dialog, n.
    void payAndSplit(const QString &valor, int n, bool *pagamentoAberto = nullptr, int tipo = 103)
    {
        onDialog = [=](QDialog *d) {
            if (auto *p = qobject_cast<TfNFEntradaEfetuaPagto *>(d)) {
                if (pagamentoAberto)
                    *pagamentoAberto = true;
                p->show();
                EXPECT_EQ(p->windowTitle(), "Efetua Pagamento para Finalizar a Compra");
                choose(p->ComboTipoPagamento, tipo);
                UserInput::typeAndLeave(p->EditValorPago, valor);
                screenshotIfAsked(p, "nfentrada_efetua_pagto");
                UserInput::clickOn(p->botaoSim);
                if (p->isVisible())
                    UserInput::clickOn(p->btnFimSair);
                return p->result();
            }
            if (auto *q = qobject_cast<TfNotaFiscal_QtdParcelasFatura *>(d)) {
                if (n <= 0)
                    return int(QDialog::Rejected);
                q->show();
                UserInput::focus(q->editQtdParcelas);
                QTest::keyClick(q->editQtdParcelas, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(q->editQtdParcelas, QString::number(n));
                UserInput::clickOn(q->bbtOK);
                return int(QDialog::Accepted);
            }
            if (auto *s = qobject_cast<TfSenhaMaster *>(d)) {
                s->bOKConfirmado = true;
                return int(QDialog::Accepted);
            }
            return -1;
        };
    }

    double stock(int produto)
    {
        return scalar("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = :pa0 and ID_EMPRESA = 1",
                      {produto})
            .toDouble();
    }
    QString status(int id) { return scalar("select STATUS_NOTA from NOTAFISCAL where ID = :pa0", {id}).toString(); }
    QString payables()
    {
        return scalar("select list(PARCELA || '/' || PARCELA_DE || ':' || VALOR || '@' || "
                      "datediff(day from DT_EMISSAO to DT_VENCIMENTO) || '#' || ID_PLANO_CONTA, ' ') from "
                      "(select * from LANCAMENTO_A_PAGAR order by DT_VENCIMENTO, PARCELA)")
            .toString();
    }

    const QDate m_emissao = QDate(2026, 3, 2);
    int m_outro = 0;
};

} // namespace

// F12 on an entry nota paid 100,00 by boleto in 3: stock rises, the products take the new
// purchase and cost prices with their cost records, three payables of 33,34, 33,33 and 33,33
// fall due 30, 60 and 90 days after the issue, the nota is "V" with an "F" audit row. Reopening
// with the master password takes it all back and writes "R".
TEST_F(NotaFiscalFechamento, AnEntryNotaClosesIntoStockCostsAndPayablesAndReopens)
{
    anEntryNota(500);
    auto form = openNota(500);
    messages->answerYes(); // redo the cost prices
    bool pagamento = false;
    payAndSplit("100,00", 3, &pagamento);
    closeByF12(*form);
    EXPECT_TRUE(pagamento);
    ASSERT_EQ(status(500), "V") << messages->texts().join("|").toStdString() << dialogTexts.join("|").toStdString();
    EXPECT_TRUE(dialogTexts.contains("NOTA FISCAL GRAVADA E FECHADA COM SUCESSO !!!"));
    EXPECT_DOUBLE_EQ(stock(m_product), 12);
    EXPECT_DOUBLE_EQ(stock(m_outro), 41);
    // 30 − 3,60 ICMS; 40 + 4,00 IPI − 4,80 ICMS.
    EXPECT_DOUBLE_EQ(scalar("select PRCUSTO from PRODUTO where ID = :pa0", {m_product}).toDouble(), 26.4);
    EXPECT_DOUBLE_EQ(scalar("select PRCOMPRA from PRODUTO where ID = :pa0", {m_product}).toDouble(), 30);
    EXPECT_DOUBLE_EQ(scalar("select PRCUSTO from PRODUTOESTOQUE where ID_PRODUTO = :pa0", {m_outro}).toDouble(), 39.2);
    EXPECT_EQ(count("PRODUTO_RATEIO_CUSTO", "ID_NOTAFISCAL = 500"), 2);
    EXPECT_DOUBLE_EQ(scalar("select PRECO_CUSTO from NOTAFISCAL_ITEM where ID = 2 and ID_NOTAFISCAL = 500")
                         .toDouble(),
                     39.2);
    EXPECT_EQ(count("NOTAFISCALPAGAMENTO", "ID_NOTAFISCAL = 500 and VALOR = 100 and ID_TIPOPAGAMENTO = 103"), 1);
    EXPECT_EQ(payables(), "1/3:33.34@30#9 2/3:33.33@60#9 3/3:33.33@90#9");
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR", "NUM_NOTA = '000000321' and SERIE_NOTA = '001' and ID_FORNECEDOR = 20 "
                                          "and TIPO_LANCAMENTO = 'F' and ID_USUARIO = 7"),
              3);
    EXPECT_EQ(count("LOG", "ACAO = 'F' and CAMPOS = 'Fechou Nota ID: 500 Número: 000000321'"), 1);
    EXPECT_FALSE(form->btnReabrirNota->isHidden());
    EXPECT_FALSE(form->ImageValidadorOK->isHidden());

    // The payables tab lists them; the payment types tab the boleto.
    press(*form, Qt::Key_F4);
    UserInput::clickTab(form->PaginaExtra, form->tshHistorio);
    EXPECT_EQ(payablesData().cdsLancamento_A_Pagar->recordCount(), 3);
    screenshotIfAsked(form.get(), "notafiscal_faturas");
    UserInput::clickTab(form->PaginaExtra, form->tshCadastroExtra);
    UserInput::clickTab(form->pgcItens, form->tbsTipoPagamento);
    EXPECT_EQ(invoicingData().cdsNOTAFISCALPAGAMENTO->recordCount(), 1);
    screenshotIfAsked(form.get(), "notafiscal_fechada");

    // Closing twice changes nothing. The button is hidden on a closed nota and F12 reopens it,
    // so its handler's own refusal is called.
    messages->clear();
    form->sbFecharNotaClick();
    EXPECT_EQ(messages->texts(), QStringList{"Atenção... \nNota válidada, não pode ser alterado."});
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR"), 3);

    dialogTexts.clear();
    press(*form, Qt::Key_F12);
    ASSERT_EQ(status(500), "E") << messages->texts().join("|").toStdString();
    EXPECT_TRUE(dialogTexts.contains("NOTA FISCAL RE-ABERTA COM SUCESSO !!!"));
    EXPECT_DOUBLE_EQ(stock(m_product), 10);
    EXPECT_DOUBLE_EQ(stock(m_outro), 40);
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR"), 0);
    EXPECT_EQ(count("NOTAFISCALPAGAMENTO"), 0);
    EXPECT_EQ(count("PRODUTO_RATEIO_CUSTO"), 0);
    EXPECT_EQ(count("LOG", "ACAO = 'R' and CAMPOS starting with 'Reabriu Nota ID: 500 Número: 000000321ID:500 | '"),
              1);
    EXPECT_TRUE(form->btnReabrirNota->isHidden());
}

// Paid in a type that becomes no payable, the nota still writes the instalments asked, each of
// 0,00, a month apart.
TEST_F(NotaFiscalFechamento, InstalmentsAskedAreWrittenAtZeroWhenNoPaymentBecomesAPayable)
{
    anEntryNota(502);
    db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO, VINCULADO, "
                 "GERAR_A_RECEBER, SOMAR_CAIXA, CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA) values (105, "
                 "'TRANSFERENCIA', 1, 1, 'N', 'N', 'N', 'N', 'N')");
    referenceLookups().cdsTipoPagamento->close();
    auto form = openNota(502);
    messages->answerYes();
    payAndSplit("100,00", 2, nullptr, 105);
    closeByF12(*form);
    ASSERT_EQ(status(502), "V") << messages->texts().join("|").toStdString();
    EXPECT_EQ(payables(), "1/2:0.00@30#9 2/2:0.00@60#9");
}

// Whatever stops a closing before it commits leaves every table as it was and the nota "E":
// giving up the payments or the instalments, no payables account, or a failure while the
// payables are written.
TEST_F(NotaFiscalFechamento, AClosingThatStopsWritesNothing)
{
    struct Caso
    {
        const char *nome;
        QString valor;
        int parcelas;
        bool semConta;
        bool falhaPagar;
        const char *mensagem;
    };
    const Caso casos[] = {
        {"pagamento cancelado", QString(), 3, false, false, nullptr},
        {"parcelas canceladas", "100,00", 0, false, false, nullptr},
        {"sem plano de contas", "100,00", 3, true, false, "É necessário fixar um Plano de Contas."},
        {"falha nas faturas", "100,00", 3, false, true, "A Nota não foi fechada."},
    };
    anEntryNota(501);
    db().execute("create exception FALHA_TESTE 'Falha ao gravar as faturas'");
    auto form = openNota(501);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        setting("CONTA_PAGAR_ID_PLANO_CONTA", c.semConta ? QVariant() : QVariant(9));
        if (c.falhaPagar)
            db().execute("create trigger FALHA_PAGAR for LANCAMENTO_A_PAGAR before insert as "
                         "begin exception FALHA_TESTE; end");
        messages->clear();
        messages->answerYes();
        if (c.valor.isEmpty()) {
            onDialog = [](QDialog *d) {
                if (auto *p = qobject_cast<TfNFEntradaEfetuaPagto *>(d)) {
                    p->show();
                    UserInput::clickOn(p->BotaoCancela);
                    return int(QDialog::Rejected);
                }
                return -1;
            };
        } else {
            payAndSplit(c.valor, c.parcelas);
        }
        closeByF12(*form);
        EXPECT_EQ(status(501), "E");
        EXPECT_DOUBLE_EQ(stock(m_product), 10);
        EXPECT_DOUBLE_EQ(stock(m_outro), 40);
        EXPECT_TRUE(scalar("select PRCUSTO from PRODUTO where ID = :pa0", {m_product}).isNull());
        EXPECT_EQ(count("PRODUTO_RATEIO_CUSTO"), 0);
        EXPECT_EQ(count("NOTAFISCALPAGAMENTO"), 0);
        EXPECT_EQ(count("LANCAMENTO_A_PAGAR"), 0);
        EXPECT_EQ(count("LOG", "ACAO = 'F'"), 0);
        EXPECT_DOUBLE_EQ(scalar("select coalesce(PRECO_CUSTO, 0) from NOTAFISCAL_ITEM where ID = 1").toDouble(), 0);
        if (c.mensagem) {
            EXPECT_TRUE(messages->contains(QString::fromUtf8(c.mensagem))) << messages->texts().join("|").toStdString();
        }
        EXPECT_FALSE(invoicingData().cdsNotaFiscal->isEditing());
        if (c.falhaPagar)
            db().execute("drop trigger FALHA_PAGAR");
    }
}

// An exit nota takes its items out of stock and posts no costs, payments or payables; its
// reopening puts them back.
TEST_F(NotaFiscalFechamento, AnExitNotaMovesOnlyStock)
{
    anEntryNota(502, "S", "5.102");
    auto form = openNota(502, "Saida");
    onDialog = [](QDialog *d) {
        if (auto *s = qobject_cast<TfSenhaMaster *>(d)) {
            s->bOKConfirmado = true;
            return int(QDialog::Accepted);
        }
        EXPECT_EQ(qobject_cast<TfNFEntradaEfetuaPagto *>(d), nullptr);
        return -1;
    };
    // A product without stock in the company is told and the closing goes on.
    db().execute("delete from PRODUTOESTOQUE where ID_PRODUTO = :pa0", {m_outro});
    closeByF12(*form);
    ASSERT_EQ(status(502), "V") << messages->texts().join("|").toStdString();
    // No cost question on an exit nota.
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("Atenção... \nO Estoque do ID :%1 , não foi acrescentado ao estoque.")
                              .arg(m_outro)});
    db().execute("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, ATIVO) values (1, :pa0, 39, 'S')",
                 {m_outro});
    EXPECT_DOUBLE_EQ(stock(m_product), 8);
    EXPECT_EQ(count("PRODUTO_RATEIO_CUSTO") + count("LANCAMENTO_A_PAGAR") + count("NOTAFISCALPAGAMENTO"), 0);
    press(*form, Qt::Key_F4); // the closing went back to the list
    UserInput::clickOn(form->btnReabrirNota);
    EXPECT_EQ(status(502), "E");
    EXPECT_DOUBLE_EQ(stock(m_product), 10);
    EXPECT_DOUBLE_EQ(stock(m_outro), 40);
}

// With the audit log switched off a nota closes and reopens all the same.
TEST_F(NotaFiscalFechamento, WithTheAuditLogOffANotaClosesAndReopens)
{
    setting("SALVAR_LOG", "N");
    anEntryNota(504, "S", "5.102");
    auto form = openNota(504, "Saida");
    onDialog = [](QDialog *d) {
        if (auto *s = qobject_cast<TfSenhaMaster *>(d)) {
            s->bOKConfirmado = true;
            return int(QDialog::Accepted);
        }
        return -1;
    };
    closeByF12(*form);
    ASSERT_EQ(status(504), "V") << messages->texts().join("|").toStdString();
    EXPECT_TRUE(dialogTexts.contains("NOTA FISCAL GRAVADA E FECHADA COM SUCESSO !!!"));
    EXPECT_DOUBLE_EQ(stock(m_product), 8);
    press(*form, Qt::Key_F4); // the closing went back to the list
    UserInput::clickOn(form->btnReabrirNota);
    EXPECT_EQ(status(504), "E");
    EXPECT_DOUBLE_EQ(stock(m_product), 10);
    EXPECT_EQ(count("LOG"), 0);
}

// Reopening is refused for a cancelled or authorised NF-e, a payable already paid and a wrong
// master password; nothing changes.
TEST_F(NotaFiscalFechamento, ReopeningRefusals)
{
    anEntryNota(503);
    db().execute("update NOTAFISCAL set STATUS_NOTA = 'V' where ID = 503");
    db().execute("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, "
                 "ID_CHEQUE_INT, ID_USUARIO, TIPO_LANCAMENTO, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, "
                 "VALOR, TOTAL_PAGO, QTD_PAGTOS, ID_FORNECEDOR, NUM_NOTA, SERIE_NOTA) values (1, 1, 1, 0, 0, 7, "
                 "'F', 1, 1, :pa0, :pa0, 100, 0, 0, 20, '000000321', '001')",
                 {m_emissao});
    struct Caso
    {
        const char *nome;
        const char *situacao;
        double pago;
        bool senha;
        const char *mensagem;
    };
    const Caso casos[] = {
        {"cancelada", "C", 0, true, "Atenção... \nNota CANCELADO!, não pode ser alterado."},
        {"autorizada", "A", 0, true, "NF-e AUTORIZADA!"},
        {"fatura paga", "E", 10, true, "Faturas a Pagar já pagas"},
        {"senha errada", "E", 0, false, nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        db().execute("update NOTAFISCAL set NFE_SITUACAO = :pa0 where ID = 503", {QString::fromLatin1(c.situacao)});
        db().execute("update LANCAMENTO_A_PAGAR set TOTAL_PAGO = :pa0", {c.pago});
        auto form = openNota(503);
        const bool senha = c.senha;
        onDialog = [senha](QDialog *d) {
            if (auto *s = qobject_cast<TfSenhaMaster *>(d))
                s->bOKConfirmado = senha;
            return -1;
        };
        messages->clear();
        UserInput::clickOn(form->btnReabrirNota);
        EXPECT_EQ(status(503), "V");
        EXPECT_EQ(count("LANCAMENTO_A_PAGAR"), 1);
        EXPECT_DOUBLE_EQ(stock(m_product), 10);
        if (c.mensagem)
            EXPECT_TRUE(messages->contains(QString::fromUtf8(c.mensagem))) << messages->texts().join("|").toStdString();
        else
            EXPECT_TRUE(messages->texts().isEmpty());
    }
}

// The nota came from purchase order 70: closing delivers its items and bills its forecast;
// reopening restores both. A second order without a forecast only takes the delivery.
TEST_F(NotaFiscalFechamento, ThePurchaseOrderIsSettledAndRestored)
{
    anEntryNota(504);
    db().execute("update NOTAFISCAL set ID_PEDIDO = 70 where ID = 504");
    db().execute("insert into PEDIDO_COMPRA (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, "
                 "ID_USUARIO, ID_USUARIO_AUTORIZACAO, DATA_EMISSAO, VALOR_TOTAL_NOTA, STATUS_PEDIDO) values (70, 1, "
                 "20, '1.102', 5, 7, 0, :pa0, 300, 'A')",
                 {m_emissao});
    db().execute("update UNIDADEMEDIDA set MULTIPLICADOR = 1 where ID = 59");
    db().execute("insert into PEDIDO_COMPRA_ITEM (ID, ID_PEDIDO_COMPRA, ID_PRODUTO, QUANTIDADE, "
                 "QUANTIDADE_ENTREGUE, SALDO_RECEBER, ID_UNIDADE_MEDIDA) values (1, 70, :pa0, 10, 3, 7, 59)",
                 {m_product});
    for (int p = 1; p <= 2; ++p)
        db().execute("insert into PEDIDO_COMPRA_PREV_FAT (ID, ID_PEDIDO_COMPRA, ID_EMPRESA, ID_FORNECEDOR, "
                     "ID_TIPO_DOCUMENTO, ID_USUARIO, TIPO_LANCAMENTO, PARCELA, PARCELA_DE, DT_EMISSAO, "
                     "DT_VENCIMENTO, VALOR, VALOR_FATURADO) values (:pa0, 70, 1, 20, 1, 7, 'F', :pa0, 2, :pa1, "
                     ":pa1, 150, 0)",
                     {p, m_emissao.addDays(30 * p)});
    auto form = openNota(504);
    messages->answerYes();
    payAndSplit("100,00", 1);
    closeByF12(*form);
    ASSERT_EQ(status(504), "V") << messages->texts().join("|").toStdString();
    auto item = [this] {
        return scalar("select QUANTIDADE_ENTREGUE || '/' || SALDO_RECEBER from PEDIDO_COMPRA_ITEM where ID = 1")
            .toString();
    };
    // Deliveries add up: 3 before, 2 on this nota.
    EXPECT_EQ(item(), "5.00/5.00");
    EXPECT_EQ(scalar("select list(VALOR_FATURADO) from PEDIDO_COMPRA_PREV_FAT").toString(), "150.00,150.00");
    press(*form, Qt::Key_F4); // the closing went back to the list
    UserInput::clickOn(form->btnReabrirNota);
    ASSERT_EQ(status(504), "E");
    EXPECT_EQ(item(), "3.00/7.00");
    EXPECT_EQ(scalar("select list(VALOR_FATURADO) from PEDIDO_COMPRA_PREV_FAT").toString(), "0.00,0.00");

    db().execute("delete from PEDIDO_COMPRA_PREV_FAT");
    form = openNota(504);
    messages->answerYes();
    payAndSplit("100,00", 1);
    closeByF12(*form);
    EXPECT_EQ(status(504), "V");
    EXPECT_EQ(item(), "5.00/5.00");
}

// "Salvar Alterações" applies the edited instalments and names every changed one with its
// fields, money included; "&Pagar / Baixar" settles through the settlement dialog.
TEST_F(NotaFiscalFechamento, ThePayablesTabEditsAndSettlesInstalments)
{
    anEntryNota(505);
    auto form = openNota(505);
    messages->answerYes();
    payAndSplit("100,00", 2);
    closeByF12(*form);
    ASSERT_EQ(status(505), "V");
    press(*form, Qt::Key_F4); // the closing went back to the list
    UserInput::clickTab(form->PaginaExtra, form->tshHistorio);
    ClientDataSet *pagar = payablesData().cdsLancamento_A_Pagar;
    ASSERT_EQ(pagar->recordCount(), 2);
    pagar->first();
    const int primeira = pagar->fieldByName("ID")->asInteger();
    pagar->edit();
    pagar->fieldByName("VALOR")->setAsFloat(45);
    pagar->post();
    pagar->next();
    const int segunda = pagar->fieldByName("ID")->asInteger();
    form->DBEditNumDocumento->setFocus();
    QTest::keyClicks(form->DBEditNumDocumento, "DUP-2");
    form->DBEditVencimento->setFocus();
    pagar->fieldByName("DT_VENCIMENTO")->setValue(QDate(2026, 5, 10));
    EXPECT_TRUE(TfNotaFiscal::ListarCamposAlterados(pagar).contains(
        "| DT_VENCIMENTO Antes: \"01/05/2026 Para: 10/05/2026"));
    UserInput::clickOn(form->sbSalvarAlteacaoVencimentos);
    EXPECT_EQ(scalar("select VALOR from LANCAMENTO_A_PAGAR where ID = :pa0", {primeira}).toDouble(), 45);
    EXPECT_EQ(scalar("select NUM_DOCUMENTO from LANCAMENTO_A_PAGAR where ID = :pa0", {segunda}).toString(), "DUP-2");
    const QString log = scalar("select CAMPOS from LOG where ACAO = 'U' and TABELA = 'Lancamento_A_Pagar'").toString();
    EXPECT_TRUE(log.startsWith(QStringLiteral("Clicou Salvar Alterações ID: %1Campos Alterados: ").arg(segunda)))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[Parcela 1 ID: %1] | VALOR Antes: \"50 Para: 45").arg(primeira)))
        << log.toStdString();
    EXPECT_TRUE(log.contains("| NUM_DOCUMENTO Antes: \" Para: DUP-2")) << log.toStdString();
    EXPECT_TRUE(log.contains("| DT_VENCIMENTO Antes: \"01/05/2026 Para: 10/05/2026")) << log.toStdString();

    // The settlement dialog records the payment; the tab then says so.
    int aberto = 0;
    onDialog = [&aberto](QDialog *d) {
        if (auto *b = qobject_cast<TfLancamentosAPagarBaixa *>(d)) {
            ++aberto;
            EXPECT_EQ(b->edtSaldo->text(), "50,00");
            b->bConfirmar = true;
            return int(QDialog::Accepted);
        }
        return -1;
    };
    messages->clear();
    UserInput::clickOn(form->sbPagarContasAPagar);
    EXPECT_EQ(aberto, 1);
    EXPECT_TRUE(messages->contains("Registro Pago / Baixado com sucesso."));
    EXPECT_EQ(pagar->fieldByName("ID")->asInteger(), segunda);
}

// The payment form combo stores its index on the nota in edition.
TEST_F(NotaFiscalFechamento, ThePaymentFormComboStoresItsIndex)
{
    anEntryNota(506);
    auto form = openNota(506);
    press(*form, Qt::Key_F2);
    UserInput::choose(form->cbTipoFormaPagto, 1);
    EXPECT_EQ(invoicingData().cdsNotaFiscal->fieldByName("INDICADOR_FORMA_PAGAMENTO")->asString(), "1");
}

// "Romanear Item" opens the package dialog until the item is covered (10 units: 2 × 3, 2 × 2);
// allocation needs every item packed, then places the marked packages with history rows;
// "Disponibilizar Tudo para Estoque" refuses a package without a place and otherwise closes the
// nota with the packages.
TEST_F(NotaFiscalFechamento, RomaneioPackagesArePlacedAndMadeAvailableByTheClosing)
{
    anEntryNota(507);
    db().execute("update NOTAFISCAL_ITEM set QUANTIDADE = 10, VALOR_TOTAL = 300 where ID = 1 and ID_NOTAFISCAL = 507");
    db().execute("update NOTAFISCAL set VALOR_TOTAL_PRODUTOS = 340, VALOR_TOTAL_NOTA = 340 where ID = 507");
    const int rua = scalar("select gen_id(GEN_ENDERECO_ESTOQUE_ID, 1) from rdb$database").toInt();
    db().execute("insert into ENDERECO_ESTOQUE (ID, ID_EMPRESA, ENDERECO, ATIVO) values (:pa0, 1, 'RUA 1', 'S')",
                 {rua});
    EnderecoEstoque::gerarAlturasNumeros(rua, 1, "A", "C", 1, 4);
    const QString unidade = scalar("select DESCRICAO from UNIDADEMEDIDA where ID = 59").toString();
    auto form = openNota(507);
    UserInput::clickTab(form->PaginaExtra, form->tbsRomaneio);
    EXPECT_TRUE(form->spbAlterarRomaneio->isEnabled());
    screenshotIfAsked(form.get(), "notafiscal_romaneio_vazio");

    using UserInput::choose;
    using UserInput::type;
    // A click on the mark column of a package's row.
    auto marcar = [&form](int linha) {
        DataGrid *grade = form->GridRomaneio;
        for (int coluna = 0; coluna < grade->model()->columnCount(); ++coluna) {
            Field *f = grade->dataModel()->fieldAt(coluna);
            if (f && f->fieldName() == "xMarcar") {
                UserInput::clickCell(grade, linha, coluna);
                return;
            }
        }
        ADD_FAILURE() << "no mark column";
    };
    int pacotes = 0;
    onDialog = [&](QDialog *d) {
        if (auto *r = qobject_cast<TfrmRomaneioProduto *>(d)) {
            ++pacotes;
            r->show();
            choose(r->dblkUnidade, unidade);
            EXPECT_EQ(r->lblQtdeARomanear->text(), pacotes == 1 ? "10,00" : "4,00");
            type(r->edtQuantidade, "2");
            type(r->edtQtdeEmbalagem, pacotes == 1 ? "3" : "2");
            UserInput::clickOn(r->bbGravar);
            return r->result();
        }
        return -1;
    };
    ClientDataSet *itens = invoicingData().cdsNotaFiscalItemRel;
    ASSERT_TRUE(itens->locate("ID", 1));
    UserInput::clickCell(form->GridItens, itens->recNo() - 1, 0); // the row, clicked
    UserInput::chooseInContextMenu(form->GridItens, form->RomanearItem1);
    // 2 × 3 leaves 4 to cover; 2 × 2 covers the item and no third dialog opens.
    EXPECT_EQ(pacotes, 2) << messages->texts().join("|").toStdString();
    EXPECT_EQ(scalar("select ROMANEIO_COMPLETO from NOTAFISCAL_ITEM where ID = 1 and ID_NOTAFISCAL = 507").toString(),
              "S");
    EXPECT_EQ(count("PRODUTO_ROMANEIO", "ID_NOTAFISCAL = 507 and ID_ITEM_NOTAFISCAL = 1 and STATUS = 'A'"), 2);
    ClientDataSet *lista = warehouseData().cdsConsProduto_Romaneio;
    EXPECT_EQ(lista->recordCount(), 2);

    // Item 2 has no package yet: allocation gives it its default one and stops.
    messages->clear();
    UserInput::clickOnItsTab(form->spbAlocar);
    EXPECT_TRUE(messages->contains("Atenção... Existem itens não romaneiados e serão adicinado como estão na nota."));
    EXPECT_EQ(count("PRODUTO_ROMANEIO", "ID_NOTAFISCAL = 507"), 3);
    EXPECT_EQ(count("PRODUTO_ROMANEIO_HIST"), 0);

    // Nothing marked; then two of the three placed.
    messages->clear();
    UserInput::clickOnItsTab(form->spbAlocar);
    EXPECT_TRUE(messages->contains("Nenhum item selecionado para alocar endereço!"));
    UserInput::clickOnItsTab(form->spbMarcarTodos);
    UserInput::clickOnItsTab(form->spbInverter);
    marcar(0);
    marcar(1);
    onDialog = [&](QDialog *d) {
        if (auto *picker = qobject_cast<TfrmConsEnderecoEst *>(d)) {
            picker->show();
            choose(picker->dblookEndereco, "RUA 1");
            choose(picker->JvDBLookupCombo1, "B");
            choose(picker->dblookNumero, "3");
            UserInput::clickOn(picker->btnContinuar);
            return picker->result();
        }
        if (auto *s = qobject_cast<TfSenhaMaster *>(d)) {
            s->bOKConfirmado = true;
            return int(QDialog::Accepted);
        }
        return -1;
    };
    UserInput::clickOnItsTab(form->spbAlocar);
    EXPECT_EQ(count("PRODUTO_ROMANEIO_HIST", "ID_USUARIO = 7 and ID_PRODUTO = " + QString::number(m_product)), 2);
    EXPECT_EQ(count("PRODUTO_ROMANEIO", "ENDERECO = 'RUA 1: B-3'"), 2);
    screenshotIfAsked(form.get(), "notafiscal_romaneio");

    // One package without a place stops everything.
    messages->clear();
    UserInput::clickOnItsTab(form->spbFecharRomaneio);
    EXPECT_TRUE(messages->contains(QStringLiteral("Atenção... O item %1 Não possui Endereço alocado!").arg(m_outro)));
    EXPECT_EQ(status(507), "E");
    EXPECT_EQ(count("PRODUTO_ROMANEIO", "STATUS = 'F'"), 0);

    // A closed package is neither altered nor deleted; an open one can be deleted.
    UserInput::clickOnItsTab(form->spbDesmarcarTodos);
    marcar(lista->recordCount() - 1);
    messages->answerYes();
    UserInput::clickOnItsTab(form->spbExcluirRomaneio);
    EXPECT_EQ(count("PRODUTO_ROMANEIO", "ID_NOTAFISCAL = 507"), 2);
    EXPECT_EQ(scalar("select ROMANEIO_COMPLETO from NOTAFISCAL_ITEM where ID = 2 and ID_NOTAFISCAL = 507").toString(),
              "N");

    // Item 2 is packed again, its packages deleted from the item's pop-up and packed once more.
    UserInput::clickOnItsTab(form->spbAlocar);
    EXPECT_EQ(count("PRODUTO_ROMANEIO", "ID_NOTAFISCAL = 507 and ID_ITEM_NOTAFISCAL = 2"), 1);
    ASSERT_TRUE(itens->locate("ID", 2));
    UserInput::clickCell(form->GridItens, itens->recNo() - 1, 0); // the row, clicked
    messages->answerYes();
    UserInput::chooseInContextMenu(form->GridItens, form->ExcluirRomaneiodoitemselecionado1);
    EXPECT_EQ(count("PRODUTO_ROMANEIO", "ID_NOTAFISCAL = 507 and ID_ITEM_NOTAFISCAL = 2"), 0);
    UserInput::clickOnItsTab(form->spbAlocar);
    EXPECT_EQ(count("PRODUTO_ROMANEIO", "ID_NOTAFISCAL = 507 and ID_ITEM_NOTAFISCAL = 2"), 1);

    // Placed too, making everything available closes the nota, whose closing asks its own
    // questions.
    UserInput::clickOnItsTab(form->spbDesmarcarTodos);
    marcar(lista->recordCount() - 1);
    UserInput::clickOnItsTab(form->spbAlocar);
    EXPECT_EQ(count("PRODUTO_ROMANEIO", "ID_END_ESTOQUE = 0 and ID_NOTAFISCAL = 507"), 0);
    press(*form, Qt::Key_F2);
    UserInput::clickTab(form->PaginaExtra, form->tbsRomaneio); // the edition opens on the items
    messages->answerYes();
    payAndSplit("340,00", 1);
    UserInput::clickOnItsTab(form->spbFecharRomaneio);
    ASSERT_EQ(status(507), "V") << messages->texts().join("|").toStdString();
    EXPECT_EQ(count("PRODUTO_ROMANEIO", "STATUS = 'F' and ID_NOTAFISCAL = 507"), 3);
    EXPECT_DOUBLE_EQ(stock(m_product), 20);
    messages->clear();
    press(*form, Qt::Key_F4); // the closing went back to the list
    UserInput::clickTab(form->PaginaExtra, form->tbsRomaneio);
    lista->first();
    UserInput::clickOnItsTab(form->spbExcluirRomaneio);
    EXPECT_TRUE(messages->contains("Romaneio fechado não é permitido excluir!"));
    UserInput::clickOnItsTab(form->spbAlterarRomaneio);
    EXPECT_TRUE(messages->contains("Romaneio fechado não é permitido alterar!"));
    ASSERT_TRUE(itens->locate("ID", 1));
    UserInput::clickCell(form->GridItens, itens->recNo() - 1, 0); // the row, clicked
    messages->answerYes();
    UserInput::chooseInContextMenu(form->GridItens, form->ExcluirRomaneiodoitemselecionado1);
    EXPECT_TRUE(messages->contains("Romaneio já disponível em estoque, não é permitido excluir!"));
    EXPECT_EQ(count("PRODUTO_ROMANEIO", "ID_NOTAFISCAL = 507"), 3);

    // The history of the package on the grid.
    int historico = 0;
    onDialog = [&](QDialog *d) {
        if (auto *h = qobject_cast<TfrmHistProdutoRomaneio *>(d))
            historico = h->nID_Romaneio;
        return -1;
    };
    lista->first();
    UserInput::chooseInContextMenu(form->GridRomaneio, form->HistricodeMovimentaodoRomaneio1);
    EXPECT_EQ(historico, lista->fieldByName("ID")->asInteger());
}

// Answering No to the cost question keeps the products' prices and writes no cost records, but
// the items still take their cost; "Refazer o Custo" then posts them with the master password.
// For a fixed-asset CFOP the correction only marks every item's cost 0,01.
TEST_F(NotaFiscalFechamento, TheCostQuestionAndTheCostCorrection)
{
    anEntryNota(508);
    auto form = openNota(508);
    messages->answerNo();
    payAndSplit("100,00", 1);
    closeByF12(*form);
    ASSERT_EQ(status(508), "V") << messages->texts().join("|").toStdString();
    EXPECT_TRUE(scalar("select PRCUSTO from PRODUTO where ID = :pa0", {m_product}).isNull());
    EXPECT_DOUBLE_EQ(scalar("select PRCUSTO from PRODUTOESTOQUE where ID_PRODUTO = :pa0", {m_product}).toDouble(), 25);
    EXPECT_EQ(count("PRODUTO_RATEIO_CUSTO"), 0);
    EXPECT_DOUBLE_EQ(scalar("select PRECO_CUSTO from NOTAFISCAL_ITEM where ID = 1 and ID_NOTAFISCAL = 508").toDouble(),
                     26.4);

    press(*form, Qt::Key_F4);
    for (int vez = 0; vez < 2; ++vez) {
        messages->answerYes();
        dialogTexts.clear();
        UserInput::clickOn(form->btnRefazerCusto);
        EXPECT_TRUE(dialogTexts.contains("PREÇO DE CUSTO DA NOTA RECALCULADO COM SUCESSO !!!"));
    }
    EXPECT_DOUBLE_EQ(scalar("select PRCUSTO from PRODUTO where ID = :pa0", {m_product}).toDouble(), 26.4);
    EXPECT_EQ(count("PRODUTO_RATEIO_CUSTO", "ID_NOTAFISCAL = 508"), 2);

    db().execute("update CFOP set CFOP_CREDITO_ATIVO_IMOB = 'S' where ID = '1.102'");
    db().execute("update PRODUTO set PRCUSTO = 99 where ID = :pa0", {m_product});
    messages->answerYes();
    UserInput::clickOn(form->btnRefazerCusto);
    EXPECT_EQ(count("NOTAFISCAL_ITEM", "ID_NOTAFISCAL = 508 and PRECO_CUSTO = 0.01"), 2);
    EXPECT_DOUBLE_EQ(scalar("select PRCUSTO from PRODUTO where ID = :pa0", {m_product}).toDouble(), 99);

    // Refused at the question: nothing changes.
    messages->answerNo();
    dialogTexts.clear();
    UserInput::clickOn(form->btnRefazerCusto);
    EXPECT_TRUE(dialogTexts.isEmpty());
}

// An entry with the returns CFOP of the settings moves stock and the items' cost, but posts no
// prices and no payables, and asks no instalments.
TEST_F(NotaFiscalFechamento, AReturnEntryPostsNoPricesAndNoPayables)
{
    db().execute("update CFOP set MOV_ESTOQUE = 'S', CFOP_CREDITO_ATIVO_IMOB = 'N' where ID = '1.202'");
    anEntryNota(509, "E", "1.202");
    auto form = openNota(509);
    messages->answerYes();
    bool parcelas = false;
    payAndSplit("100,00", 3);
    auto pagar = onDialog;
    onDialog = [&](QDialog *d) {
        parcelas = parcelas || qobject_cast<TfNotaFiscal_QtdParcelasFatura *>(d);
        return pagar(d);
    };
    closeByF12(*form);
    ASSERT_EQ(status(509), "V") << messages->texts().join("|").toStdString();
    EXPECT_FALSE(parcelas);
    EXPECT_DOUBLE_EQ(stock(m_product), 12);
    EXPECT_TRUE(scalar("select PRCUSTO from PRODUTO where ID = :pa0", {m_product}).isNull());
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR") + count("PRODUTO_RATEIO_CUSTO"), 0);
    EXPECT_DOUBLE_EQ(scalar("select PRECO_CUSTO from NOTAFISCAL_ITEM where ID = 1 and ID_NOTAFISCAL = 509").toDouble(),
                     26.4);
}

// With separate due dates by product type, each type's amount (less the nota's discount rate)
// gets its own instalments, the due dates running on from one type to the next, each on the
// supplier's account when the settings say so.
TEST_F(NotaFiscalFechamento, SeparateDueDatesByProductType)
{
    setting("SEPRAR_VENCTO_TPRODUTO", "S");
    setting("UTILIZAR_PLANO_CONTA_FORNEC", "S");
    db().execute("update FORNECEDOR set ID_PLANO_CONTA = 33 where ID = 20");
    db().execute("update or insert into TIPOPRODUTO (ID, DESCRICAO, ID_PLANO_CONTAS) values (1, 'REVENDA', 1)");
    db().execute("update or insert into TIPOPRODUTO (ID, DESCRICAO, ID_PLANO_CONTAS) values (2, 'USO', 2)");
    db().execute("update PRODUTO set ID_TIPOPRODUTO = 2 where ID = :pa0", {m_outro});
    anEntryNota(510);
    db().execute("update NOTAFISCAL set TAXA_DESCONTO = 10 where ID = 510");
    auto form = openNota(510);
    messages->answerYes();
    payAndSplit("100,00", 2);
    closeByF12(*form);
    ASSERT_EQ(status(510), "V") << messages->texts().join("|").toStdString();
    EXPECT_EQ(payables(), "1/2:27.00@30#33 2/2:27.00@60#33 1/2:18.00@90#33 2/2:18.00@120#33");
}

// A CFOP that moves no stock: the closing posts costs and payables but no stock; the reopening
// says so and leaves the stock alone.
TEST_F(NotaFiscalFechamento, ACfopWithoutStockMovement)
{
    db().execute("update CFOP set MOV_ESTOQUE = 'N' where ID = '1.102'");
    anEntryNota(511);
    auto form = openNota(511);
    messages->answerYes();
    payAndSplit("100,00", 1);
    closeByF12(*form);
    ASSERT_EQ(status(511), "V") << messages->texts().join("|").toStdString();
    EXPECT_DOUBLE_EQ(stock(m_product), 10);
    EXPECT_EQ(count("PRODUTO_RATEIO_CUSTO"), 2);
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR"), 1);
    press(*form, Qt::Key_F4);
    dialogTexts.clear();
    UserInput::clickOn(form->btnReabrirNota);
    EXPECT_EQ(status(511), "E");
    EXPECT_TRUE(dialogTexts.contains("A CFOP 1.102 não ira movimentar o Estoque !!!")) << dialogTexts.join("|").toStdString();
    EXPECT_DOUBLE_EQ(stock(m_product), 10);
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR"), 0);
}

// --- a supplier's NF-e entered as it came -------------------------------------------------------

namespace {

// A supplier's signed NF-e of 20 x 18,00 and 25 x 5,50 = 497,50 without freight, less a
// discount on its first item, with two duplicatas of half of what is left due 01/01/2027 and
// 16/01/2027, answering purchase order 600: the items name their GTIN (the first as its
// commercial code, the second as its taxable unit's) and the supplier's own codes, which are
// not our references.
QString notaDoFornecedor(TTucaNFe &emissor, double descontoDoPrimeiro)
{
    using nfe_teste::c;
    NotaFiscal &nota = emissor.NotasFiscais().Add();
    TNFe &nfe = nota.NFe();
    nfe_teste::cabecalho(nfe, 4.00, 55);
    nfe.signature = TSignature();
    nfe.Ide.nNF = 4711;
    nfe.Ide.idDest = doInterna;
    nfe.Ide.tpAmb = taHomologacao;
    nfe_teste::destinatario(nfe);
    nfe.Dest.EnderDest.UF = QStringLiteral("SP");
    nfe.Dest.EnderDest.cMun = 3550308;
    nfe.Dest.EnderDest.xMun = QStringLiteral("São Paulo");
    const struct
    {
        const char *codigo, *cEAN, *cEANTrib;
        double quantidade, preco;
    } itens[] = {{"TEC-20", "7890000000017", "7890000000017", 20, 18.00},
                 {"TEC-25", "SEM GTIN", "7890000000024", 25, 5.50}};
    for (const auto &i : itens) {
        TDetCollectionItem &d = nfe_teste::novoItem(nfe, QString::fromLatin1(i.codigo));
        d.Prod.cProd = QString::fromLatin1(i.codigo);
        d.Prod.cEAN = QString::fromLatin1(i.cEAN);
        d.Prod.cEANTrib = QString::fromLatin1(i.cEANTrib);
        d.Prod.qCom = c(i.quantidade);
        d.Prod.qTrib = c(i.quantidade);
        d.Prod.vUnCom = i.preco;
        d.Prod.vUnTrib = i.preco;
        d.Prod.vProd = c(i.quantidade * i.preco);
        d.Prod.xPed = QStringLiteral("600");
        if (&i == &itens[0])
            d.Prod.vDesc = c(descontoDoPrimeiro);
        d.Imposto.ICMS.orig = oeNacional;
        d.Imposto.ICMS.CSOSN = csosn102;
        d.Imposto.PIS.CST = pis99;
        d.Imposto.COFINS.CST = cof99;
    }
    nfe.compra.xPed = QStringLiteral("600");
    const double total = 497.50 - descontoDoPrimeiro;
    nfe.Total.ICMSTot.vProd = c(497.50);
    nfe.Total.ICMSTot.vDesc = c(descontoDoPrimeiro);
    nfe.Total.ICMSTot.vNF = c(total);
    nfe.Transp.modFrete = mfSemFrete;
    nfe.Cobr.Fat.nFat = QStringLiteral("4711");
    nfe.Cobr.Fat.vOrig = c(497.50);
    nfe.Cobr.Fat.vDesc = c(descontoDoPrimeiro);
    nfe.Cobr.Fat.vLiq = c(total);
    const struct
    {
        const char *numero;
        QDate vencimento;
    } duplicatas[] = {{"001", QDate(2027, 1, 1)}, {"002", QDate(2027, 1, 16)}};
    for (const auto &dup : duplicatas) {
        TDupCollectionItem &d = *nfe.Cobr.Dup.New();
        d.nDup = QString::fromLatin1(dup.numero);
        d.dVenc = QDateTime(dup.vencimento, QTime());
        d.vDup = c(total / 2);
    }
    TpagCollectionItem &pg = *nfe.pag.New();
    pg.tPag = fpBoletoBancario;
    pg.vPag = c(total);
    nota.Assinar();
    const QString xml = nota.XMLAssinado();
    emissor.NotasFiscais().Clear();
    return xml;
}


// The supplier's nota with or without a discount on an item: the nota keeps each item's value
// as the document gives it, its discount beside it.
struct NotaDoFornecedorCaso
{
    double desconto;
    const char *pago, *duplicatas;
};

class NotaDoFornecedor : public NotaFiscalFechamento, public ::testing::WithParamInterface<NotaDoFornecedorCaso>
{
};

} // namespace

// The supplier's nota imported from its XML and closed with F12 is entered as it came: its
// items are our products by their GTIN, its CFOP 5.102 becomes the entry's 1.102, no carrier is
// asked for a nota without freight, the closing speaks of a purchase, the payables are its two
// duplicatas (numbers, dates and values), and the purchase order it answers is settled and
// cannot be exported to a second entry. An item's discount does not stop the closing.
TEST_P(NotaDoFornecedor, IsEnteredAsItCame)
{
    const NotaDoFornecedorCaso caso = GetParam();
    nfe_teste::fusoFixo();
    db().execute("update EMPRESA set CNPJ = '11.444.777/0001-61' where ID = 1");
    db().execute("update or insert into CFOP (ID, DESCRICAO, MOV_ESTOQUE) values ('1.102', 'COMPRA', 'S') "
                 "matching (ID)");
    // Purchase order 600 of the supplier: 20 of the first product and 25 of the second.
    db().execute("insert into PEDIDO_COMPRA (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, "
                 "ID_USUARIO, ID_USUARIO_AUTORIZACAO, STATUS_AUTORIZACAO, ID_COLABORADOR, DATA_EMISSAO, "
                 "DATA_FATURAMENTO, STATUS_PEDIDO, SALDADO, FORMA_PAGAMENTO) values (600, 1, 20, '1.102', 0, "
                 "7, 7, 'A', 0, '2026-11-20', '2026-11-20', 'S', 'N', '1')");
    db().execute("insert into PEDIDO_COMPRA_ITEM (ID, ID_PEDIDO_COMPRA, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
                 "QUANTIDADE_ENTREGUE, SALDO_RECEBER, VALOR_UNITARIO, VALOR_TOTAL) values "
                 "(1, 600, :pa0, '1.102', 20, 0, 20, 18, 360)", {m_product});
    db().execute("insert into PEDIDO_COMPRA_ITEM (ID, ID_PEDIDO_COMPRA, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
                 "QUANTIDADE_ENTREGUE, SALDO_RECEBER, VALOR_UNITARIO, VALOR_TOTAL) values "
                 "(2, 600, :pa0, '1.102', 25, 0, 25, 5.5, 137.5)",
                 {m_outro});

    TTucaNFe emissor, recebido;
    nfe_teste::assinarComAEmpresaDeTeste(emissor);
    nfe_teste::assinarComAEmpresaDeTeste(recebido);
    ASSERT_TRUE(recebido.NotasFiscais().LoadFromString(notaDoFornecedor(emissor, caso.desconto)));
    messages->clear();
    const int id = nfeImportData().ImportaNotaFiscalTucaNFe(recebido, 1, 20);
    ASSERT_GT(id, 0) << messages->texts().join('\n').toStdString();
    EXPECT_TRUE(messages->contains(QString("Nota Fiscal de Entrada gradava com sucesso Número: %1").arg(id)));
    EXPECT_EQ(scalar("select ID_CFOP from NOTAFISCAL where ID = :pa0", {id}).toString(), "1.102");
    EXPECT_EQ(scalar("select list(ID_PRODUTO || ':' || ID_CFOP || ':' || QUANTIDADE, ' ') from "
                     "(select * from NOTAFISCAL_ITEM where ID_NOTAFISCAL = :pa0 order by ID)",
                     {id})
                  .toString(),
              QString("%1:1.102:20.0000 %2:1.102:25.0000").arg(m_product).arg(m_outro));
    // The order: everything delivered, settled, and no second entry of it.
    EXPECT_EQ(scalar("select list(QUANTIDADE_EXPORTADA || '/' || SALDO_RECEBER, ' ') from "
                     "(select * from PEDIDO_COMPRA_ITEM where ID_PEDIDO_COMPRA = 600 order by ID)")
                  .toString(),
              "20.00/0.00 25.00/0.00");
    EXPECT_EQ(scalar("select SALDADO from PEDIDO_COMPRA where ID = 600").toString().trimmed(), "S");
    EXPECT_EQ(PedidoCompraServico::RecusaExportacao(600), "Atenção...\rPedido ja saldado, não pode ser exportado.");

    // F12: no carrier asked, the payment dialog of a purchase, no count of instalments asked.
    db().execute("update NOTAFISCAL set DATA_EMISSAO = :pa0, DATA_ENTRADA_SAIDA = :pa0 where ID = :pa1",
                 {m_emissao, id});
    auto form = openNota(id);
    messages->answerYes();
    bool parcelasPerguntadas = false;
    QStringList resumo;
    onDialog = [&](QDialog *d) {
        if (auto *p = qobject_cast<TfNFEntradaEfetuaPagto *>(d)) {
            p->show();
            for (QLabel *l : p->findChildren<QLabel *>())
                resumo << l->text();
            resumo << p->gbResumo->title();
            choose(p->ComboTipoPagamento, 103);
            UserInput::typeAndLeave(p->EditValorPago, caso.pago);
            UserInput::clickOn(p->botaoSim);
            if (p->isVisible())
                UserInput::clickOn(p->btnFimSair);
            return p->result();
        }
        parcelasPerguntadas = parcelasPerguntadas || qobject_cast<TfNotaFiscal_QtdParcelasFatura *>(d);
        return int(QDialog::Rejected);
    };
    closeByF12(*form);
    ASSERT_EQ(status(id), "V") << messages->texts().join("|").toStdString();
    EXPECT_FALSE(messages->contains("É necessário informar a Transportadora."));
    EXPECT_FALSE(parcelasPerguntadas);
    EXPECT_TRUE(resumo.contains("Resumo da compra:")) << resumo.join('|').toStdString();
    EXPECT_TRUE(resumo.contains("Total a Pagar:"));
    EXPECT_FALSE(resumo.contains("Resumo da venda:"));
    EXPECT_FALSE(resumo.contains("Total a Receber:"));
    // The payables are the duplicatas as they came.
    EXPECT_EQ(scalar("select list(PARCELA || '/' || PARCELA_DE || ' ' || NUM_DOCUMENTO || ' ' || "
                     "VALOR || ' ' || DT_VENCIMENTO, '; ') from (select * from LANCAMENTO_A_PAGAR "
                     "where ID_FORNECEDOR = 20 order by PARCELA)")
                  .toString(),
              caso.duplicatas);
}

// 20 x 18,00 + 25 x 5,50 = 497,50; less 10,00 on the first item 487,50, two duplicatas of 243,75.
INSTANTIATE_TEST_SUITE_P(
    NotaFiscalFechamento, NotaDoFornecedor,
    ::testing::Values(NotaDoFornecedorCaso{0, "497,50", "1/2 001 248.75 2027-01-01; 2/2 002 248.75 2027-01-16"},
                      NotaDoFornecedorCaso{10, "487,50", "1/2 001 243.75 2027-01-01; 2/2 002 243.75 2027-01-16"}));
