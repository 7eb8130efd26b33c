// A closing never goes on from a store that failed: the sale's, the nota's, the quote's and the
// service order's. Each document is as a failed store leaves it (its two units of 50,00 stored,
// its header's gross total still 0,00) and the database refuses or silently drops the header's
// new totals; the user opens it (F2) and closes it (F12). Nothing of a closing may follow: no
// payment asked before the store, none written, the document still open, no stock, cash,
// receivable or payable moved, and the user told why.

#include "support/SalesFixture.h"
#include "support/UserInput.h"

#include "core/SenhaMaster.h"
#include "data/ReferenceLookups.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/nota/NFEntradaEfetuaPagto.h"
#include "fiscal/invoicing/nota/NotaFiscal.h"
#include "finance/FormBaseEfetuaPagamento.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "sales/NFCupom.h"
#include "sales/SalesData.h"
#include "sales/quotes/Orcamento.h"
#include "sales/serviceorders/CadOrdemServico.h"
#include "screens/NotaFiscal_QtdParcelasFatura.h"
#include "core/SaleRecords.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <optional>

namespace {

// How the database lets the header's new totals down.
enum class Falha { Recusa, Silenciosa };

struct Fechamento
{
    const char *nome;
    const char *tabela;      // the header's table
    const char *total;       // its gross total column
    const char *chave;       // its key column
    const char *situacao;    // its open/closed column
    const char *pagamentos;  // the payments' table and the column naming the document
    bool viaTela;            // opened in edition (F2) before F12
    bool pagamentoAntes;     // the payment is taken before the store (a typed sale's)
};

void PrintTo(const Fechamento &f, std::ostream *os)
{
    *os << f.nome;
}

void PrintTo(Falha f, std::ostream *os)
{
    *os << (f == Falha::Recusa ? "recusa" : "silenciosa");
}

constexpr int kDocumento = 900;

// The sale viewed and the sale typed, the entry nota, the quote and the service order.
const Fechamento kFechamentos[] = {
    {"venda vista", "CUPOMFISCAL", "TOTALBRUTO", "IDCUPOM", "VALIDADO", "CUPOMPAGAMENTO where IDCUPOM", false, false},
    {"venda digitada", "CUPOMFISCAL", "TOTALBRUTO", "IDCUPOM", "VALIDADO", "CUPOMPAGAMENTO where IDCUPOM", true, true},
    {"nota", "NOTAFISCAL", "VALOR_TOTAL_PRODUTOS", "ID", "STATUS_NOTA", "NOTAFISCALPAGAMENTO where ID_NOTAFISCAL", true, false},
    {"orçamento", "ORCAMENTO", "TOTALBRUTO", "ID", "VALIDADO", "ORCAMENTO_PAGAMENTO where ID_ORCAMENTO", true, false},
    {"ordem de serviço", "ORDEMSERVICO", "TOTALBRUTO", "ID", "VALIDADO", "OSPAGAMENTO where IDOS", true, false},
};

class FailedStoreClosing : public SalesTest,
                           public ::testing::WithParamInterface<std::tuple<Fechamento, Falha>>
{
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        m_relatorios.emplace();
        aCustomer({});
        db().execute("update EMPRESA set TIPO_REGIME = 'R' where ID = 1");
        db().execute("update CFOP set MOV_ESTOQUE = 'S', CFOP_CREDITO_ATIVO_IMOB = 'N' where ID in ('1.102', '5.102')");
        setting("VENDA_A_VISTA_ID_PLANO_CONTA", 11);
        setting("VENDA_A_PRAZO_ID_PLANO_CONTA", 12);
        setting("ORDEMSERVICO_ID_PLANO_CONTA", 11);
        setting("OS_ID_PLANO_CONTA_A_PRAZO", 12);
        setting("CONTA_PAGAR_ID_PLANO_CONTA", 9);
        setting("UTILIZAR_PLANO_CONTA_FORNEC", "N");
        setting("SEPRAR_VENCTO_TPRODUTO", "N");
        setting("SERIE_NFE_PRINCIPAL_EMPRESA", "001");
        setting("UTILIZA_CAIXA_TESOURARIA", "N"); // the user's cash of the day opens by itself
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO, "
                     "VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA) "
                     "values (101, 'DINHEIRO', 1, 1, 'N', 'N', 'S', 'N', 'N')");
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO, "
                     "VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA) "
                     "values (103, 'BOLETO', 1, 1, 'N', 'S', 'N', 'N', 'N')");
        referenceLookups().cdsTipoPagamento->close();
        db().execute("update or insert into FORNECEDORTIPO (ID, DESCRICAO) values (0, 'GERAL')");
        db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, "
                     "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, ID_MUNICIPIO, UF, "
                     "INSESTADUAL, CNPJ, DEPOSITANTE) values (20, 0, 'TECELAGEM', 'TECELAGEM LTDA', 'J', 0, 0, "
                     "0, 1, 3550308, 'SP', 'ISENTO', '12.345.678/0001-95', 'N')");
        TfNotaFiscal::bCalcularDifal = false;
        TfNotaFiscal::bNotaImportacao = false;
    }

    void TearDown() override
    {
        m_relatorios.reset();
        SalesTest::TearDown();
    }

    // The document as a failed store leaves it: its two units of 50,00 stored, its header's
    // gross total 0,00.
    void documento(const Fechamento &f)
    {
        const QString tabela = QString::fromLatin1(f.tabela);
        if (tabela == "CUPOMFISCAL") {
            aSale(kDocumento, "N", "E", 0, 0);
            anItem(kDocumento, 1, 2, 50);
        } else if (tabela == "NOTAFISCAL") {
            db().execute("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, "
                         "ID_USUARIO, NUMERO, SERIE, STATUS_NOTA, NFE_SITUACAO, TIPO_OPERACAO, DATA_EMISSAO, "
                         "DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, VALOR_TOTAL_PRODUTOS, VALOR_TOTAL_NOTA, "
                         "VALOR_FRETE, VALOR_SEGURO, OUTRAS_DESPESAS_ACESSORIAS, VALOR_DESCONTO, VALOR_ICMS_ST, "
                         "TAXA_DESCONTO, TAXA_ACRESCIMO, REGIME_SIMPLES, FRETE_POR_CONTA, TIPO_NOTA, "
                         "INDICADOR_FORMA_PAGAMENTO) values (:pa0, 1, 20, '1.102', 0, 7, '000000321', '001', "
                         "'E', 'E', 'E', current_date, current_date, '10:00:00', 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                         "'N', '9', '1', '0')",
                         {kDocumento});
            db().execute("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
                         "VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, TAXA_IPI, TAXA_ICMS, BASE_ICMS, "
                         "VALOR_ICMS, RED_BASE_CALC_ICMS, CST, NCM) values (1, :pa0, :pa1, '1.102', 2, 50, 100, "
                         "0, 0, 12, 100, 12, 0, '000', '61091000')",
                         {kDocumento, m_product});
        } else if (tabela == "ORCAMENTO") {
            db().execute("insert into ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, "
                         "ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, VALIDADO, ID_TRANSPORTADORA, "
                         "TOTALBRUTO, TOTALLIQUIDO) values (:pa0, 1, 10, 1, 1, 1, '5.102', 7, 0, current_date, "
                         "current_time, 'N', 0, 0, 0)",
                         {kDocumento});
            db().execute("insert into ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO, "
                         "PRECOCUSTO, TAXADESCONTO, TAXAACRESCIMO) values (1, :pa0, :pa1, 2, 50, 25, 0, 0)",
                         {kDocumento, m_product});
        } else {
            db().execute("insert into ORDEMSERVICO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_VENDEDOR, "
                         "ID_CFOP, ID_USUARIO, DATA, HORA, TOTALBRUTO, TOTALLIQUIDO, VALIDADO, NUM_ORCAMENTO, "
                         "COMISSAO) values (:pa0, 1, 10, 1, 1, '5.102', 7, current_date, '10:00:00', 0, 0, 'N', "
                         "0, 5)",
                         {kDocumento});
            db().execute("insert into ORDEMSERVICOITEM (ID, IDOS, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, "
                         "VALORTOTAL) values (1, :pa0, 1, :pa1, 2, 50, 100)",
                         {kDocumento, m_product});
        }
    }

    // The failure injected in the store: the engine refuses the header's new gross total, or
    // keeps the old one without a word.
    void falha(const Fechamento &f, Falha tipo)
    {
        db().execute("create exception E_TOTAIS_RECUSADOS 'Totais recusados pelo servidor'");
        const QString corpo = tipo == Falha::Recusa
                                  ? QStringLiteral("if (new.%1 is distinct from old.%1) then exception "
                                                   "E_TOTAIS_RECUSADOS;")
                                  : QStringLiteral("new.%1 = old.%1;");
        db().execute(QStringLiteral("create trigger T_FALHA_TOTAIS for %1 before update as begin %2 end")
                         .arg(QLatin1String(f.tabela), corpo.arg(QLatin1String(f.total))));
    }

    // Every dialog of a payment is answered as a cashier pays the whole: 100,00 in cash (by
    // boleto, in one instalment, for the nota).
    void pagarTudo()
    {
        onDialog = [this](QDialog *d) {
            if (auto *p = qobject_cast<TfFormBaseEfetuaPagamento *>(d)) {
                m_pagamentoPedido = true;
                p->show();
                QApplication::setActiveWindow(p);
                choose(p->ComboTipoPagamento, qobject_cast<TfNFEntradaEfetuaPagto *>(d) ? 103 : 101);
                UserInput::typeAndLeave(p->EditValorPago, "100,00");
                UserInput::clickOn(p->botaoSim);
                if (p->isVisible())
                    UserInput::clickOn(p->btnFimSair);
                return p->result();
            }
            if (auto *q = qobject_cast<TfNotaFiscal_QtdParcelasFatura *>(d)) {
                q->show();
                UserInput::focus(q->editQtdParcelas);
                QTest::keyClick(q->editQtdParcelas, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(q->editQtdParcelas, "1");
                UserInput::clickOn(q->bbtOK);
                return int(QDialog::Accepted);
            }
            return -1;
        };
    }

    // The document opened from its screen's list (F2 to edit it, F4 only to see it) and
    // closed by F12.
    void abrirEFechar(const Fechamento &f)
    {
        const QString tabela = QString::fromLatin1(f.tabela);
        const Qt::Key abrir = f.viaTela ? Qt::Key_F2 : Qt::Key_F4;
        if (tabela == "CUPOMFISCAL") {
            auto form = openScreen();
            ASSERT_TRUE(saleRecords().cdsCupomRel->locate("IDCUPOM", kDocumento));
            UserInput::press(form->Grid, abrir);
            ASSERT_EQ(saleRecords().cdsCupomFiscal->isEditing(), f.viaTela);
            // A sale only viewed is closed by its button, one being typed by F12.
            if (f.viaTela)
                UserInput::pressOnScreen(form.get(), Qt::Key_F12);
            else
                UserInput::clickOnItsTab(form->btnFecharCupom);
        } else if (tabela == "NOTAFISCAL") {
            messages->answerYes(); // the cost prices redone
            auto form = std::make_unique<TfNotaFiscal>(nullptr, QStringLiteral("Entrada"));
            form->setNameMenuAction(QStringLiteral("ac_mov_nfentrada"));
            form->resize(1366, 768);
            form->show();
            UserInput::typeDate(form->dtpInicio, QDate::currentDate());
            UserInput::typeDate(form->dtpFinal, QDate::currentDate());
            UserInput::clickOn(form->bbLocalizar);
            ASSERT_TRUE(invoicingData().cdsNotaFiscalRel_Resumido->locate("ID", kDocumento));
            UserInput::pressOnScreen(form.get(), Qt::Key_F4);
            UserInput::pressOnScreen(form.get(), Qt::Key_F2);
            ASSERT_TRUE(invoicingData().cdsNotaFiscal->isEditing()) << messages->texts().join('|').toStdString();
            UserInput::pressOnScreen(form.get(), Qt::Key_F12);
        } else if (tabela == "ORCAMENTO") {
            fecharDaLista<TfOrcamento>("ac_mov_orcamento", salesData().cdsOrcamentoRel, salesData().cdsOrcamento);
        } else {
            fecharDaLista<TfCadOrdemServico>("ac_mov_ordemservico", salesData().cdsOrdemServicoRel,
                                             salesData().cdsOrdemServico);
        }
    }

    // A quote or service order found in its screen's list, edited by F2 and closed by F12.
    template <class Tela>
    void fecharDaLista(const char *acao, ClientDataSet *lista, ClientDataSet *documento)
    {
        auto form = std::make_unique<Tela>();
        form->setNameMenuAction(QString::fromLatin1(acao));
        form->resize(1366, 768);
        form->show();
        QApplication::setActiveWindow(form.get());
        UserInput::clickOn(form->bbLocalizar);
        ASSERT_TRUE(lista->locate("ID", kDocumento));
        form->Grid->setFocus();
        UserInput::pressOnScreen(form.get(), Qt::Key_F2);
        ASSERT_TRUE(documento->isEditing());
        UserInput::pressOnScreen(form.get(), Qt::Key_F12);
    }

    // What a closing writes, table by table.
    QStringList escrito(const Fechamento &f)
    {
        auto n = [this](const QString &sql) { return scalar(sql, {kDocumento}).toString(); };
        return {n(QStringLiteral("select %1 from %2 where %3 = :pa0").arg(QLatin1String(f.situacao), QLatin1String(f.tabela),
                                                                           QLatin1String(f.chave))),
                n(QStringLiteral("select count(*) from %1 = :pa0").arg(QLatin1String(f.pagamentos))),
                scalar("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = :pa0 and ID_EMPRESA = 1", {m_product})
                    .toString(),
                scalar("select count(*) from CAIXA_MOVIMENTO").toString(),
                scalar("select count(*) from LANCAMENTO_A_RECEBER").toString(),
                scalar("select count(*) from LANCAMENTO_A_PAGAR").toString()};
    }

    bool m_pagamentoPedido = false;
    std::optional<ReportModulesScope> m_relatorios; // the nota screen reads them
};

} // namespace

TEST_P(FailedStoreClosing, NothingOfTheClosingFollowsAStoreThatFailed)
{
    const auto &[f, tipo] = GetParam();
    documento(f);
    const QStringList antes = escrito(f);
    falha(f, tipo);
    pagarTudo();
    messages->clear();

    abrirEFechar(f);

    const QString ditos = messages->texts().join('|') + '|' + dialogTexts.join('|');
    EXPECT_EQ(escrito(f), antes) << ditos.toStdString();
    EXPECT_EQ(m_pagamentoPedido, f.pagamentoAntes) << ditos.toStdString();
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select %1 from %2 where %3 = :pa0")
                                .arg(QLatin1String(f.total), QLatin1String(f.tabela), QLatin1String(f.chave)),
                            {kDocumento})
                         .toDouble(),
                     0);
    // The user is told why: the engine's refusal of the closing's own store, or the totals the
    // database did not keep.
    if (tipo == Falha::Recusa && f.viaTela)
        EXPECT_TRUE(ditos.contains("Totais recusados pelo servidor")) << ditos.toStdString();
    else
        EXPECT_TRUE(ditos.contains("não foram gravados: o Total Bruto gravado é R$ 0,00 e os itens somam "
                                   "R$ 100,00."))
            << ditos.toStdString();
    EXPECT_FALSE(ditos.contains("COM SUCESSO")) << ditos.toStdString();
    EXPECT_FALSE(ditos.contains("com sucesso")) << ditos.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Fechamentos, FailedStoreClosing,
    ::testing::Combine(::testing::ValuesIn(kFechamentos), ::testing::Values(Falha::Recusa, Falha::Silenciosa)),
    [](const ::testing::TestParamInfo<std::tuple<Fechamento, Falha>> &info) {
        QString nome = QString::fromUtf8(std::get<0>(info.param).nome);
        nome.replace(QStringLiteral("ç"), QStringLiteral("c")).replace(QStringLiteral("ã"), QStringLiteral("a"));
        QString titulo;
        for (const QString &palavra : nome.split(' '))
            titulo += palavra.left(1).toUpper() + palavra.mid(1);
        return (titulo + (std::get<1>(info.param) == Falha::Recusa ? "Recusa" : "Silenciosa")).toStdString();
    });
