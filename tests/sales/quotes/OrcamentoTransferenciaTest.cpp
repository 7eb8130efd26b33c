#include "support/SalesFixture.h"
#include "support/Screenshots.h"
#include "support/ScriptedMessages.h"
#include "support/UserInput.h"

#include "sales/quotes/OrcamentoCalculos.h"
#include "sales/quotes/OrcamentoTransferencia.h"
#include "fiscal/invoicing/VendaFiscal.h"
#include "core/ScreenRights.h"
#include "data/ClientSession.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Handlers.h"
#include "sales/SalesData.h"
#include "sales/quotes/Orcamento.h"
#include "sales/quotes/ReplicarNota.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace OrcamentoCalculos;

TEST(OrcamentoCalculos, TotalsTakeEachLineAfterItsRate)
{
    // 2 x 50.00 with 10 % off, 1 x 20.00 with 5 % on; header discount 5.00.
    const Totais t = Totalizar({{1, 1, 2, 50, 30, 10, 0}, {2, 1, 1, 20, 0, 0, 5}}, 5, 0);
    EXPECT_DOUBLE_EQ(t.pecas, 3);
    EXPECT_DOUBLE_EQ(t.bruto, 111);
    EXPECT_DOUBLE_EQ(t.liquido, 106);
    EXPECT_NEAR(t.margem, (106.0 / 60.0 - 1) * 100, 1e-9);
    EXPECT_DOUBLE_EQ(Totalizar({{1, 1, 1, 20, 0, 0, 0}}, 0, 0).margem, 0); // no cost, no margin
    EXPECT_DOUBLE_EQ(TaxaDaLinha(5, 2, 50), 10);
}

TEST(OrcamentoCalculos, WholeQuoteDiscountOrSurcharge)
{
    const DescontoAcrescimo antes{2, 6.66, 0, 0};
    struct Caso
    {
        int operacao;
        double valor;
        DescontoAcrescimo esperado;
        const char *recusa;
    } casos[] = {
        {0, 10, {10, 33.33, 0, 0}, ""}, // truncated, not rounded
        {1, 50, {15, 50, 0, 0}, ""},
        {2, 3, {0, 0, 3, 10}, ""},
        {3, 10, {0, 0, 3, 10}, ""},
        {5, 0, {0, 0, 0, 0}, ""},
        {4, 0, antes, ""},
        {0, 30, antes, "Desconto não pode ser superior ou igual ao valor do Sub-Total."},
        {0, 0, antes, "Valor zerado ou negativo. Operação não realizada."},
        {1, 99.5, antes, "Desconto não pode ser superior a 100%."},
        {3, -1, antes, "Valor zerado ou negativo. Operação não realizada."},
    };
    for (const Caso &c : casos) {
        QString recusa;
        const DescontoAcrescimo r = AplicarOperacao(c.operacao, c.valor, 30, antes, &recusa);
        SCOPED_TRACE(testing::Message() << c.operacao << " " << c.valor);
        EXPECT_EQ(recusa, QString::fromUtf8(c.recusa));
        EXPECT_DOUBLE_EQ(r.vDesconto, c.esperado.vDesconto);
        EXPECT_DOUBLE_EQ(r.porcDesconto, c.esperado.porcDesconto);
        EXPECT_DOUBLE_EQ(r.vAcrescimo, c.esperado.vAcrescimo);
        EXPECT_DOUBLE_EQ(r.porcAcrescimo, c.esperado.porcAcrescimo);
    }
}

class OrcamentoParaVenda : public SalesTest
{
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        aCustomer({});
        setting("SERIE_NFE_PRINCIPAL_EMPRESA", "001");
    }
    void aQuote(int id, const QString &validado = "S", int transferido = 0)
    {
        db().execute("insert into ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, "
                     "ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, COO, DATA, HORA, TOTALBRUTO, TOTALLIQUIDO, "
                     "TAXADESCONTO, TAXAACRESCIMO, DESCONTO, ACRESCIMO, VALIDADO, ID_CUPOM_TRANSFERIDO, "
                     "ID_TRANSPORTADORA) values (:pa0, 1, 10, 1, 1, 1, '5.102', 7, 0, '0', current_date, "
                     "'10:00:00', 0, 0, 0, 0, 0, 0, :pa1, :pa2, 0)",
                     {id, validado, transferido});
    }
    void aLine(int quote, int line, int quantidade, double preco, double taxaDesconto = 0)
    {
        db().execute("insert into ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO, "
                     "PRECOCUSTO, TAXADESCONTO, TAXAACRESCIMO, ICMS, ISS, IPI, PIS, COFINS) values "
                     "(:pa0, :pa1, :pa2, :pa3, :pa4, 5, :pa5, 0, 18, 2.5, 0, 0, 0)",
                     {line, quote, m_product, quantidade, preco, taxaDesconto});
    }
    int count(const QString &sql) { return db().value(sql).toInt(); }
    int mark(int quote)
    {
        return db().value("select ID_CUPOM_TRANSFERIDO from ORCAMENTO where ID = :pa0", {quote}).toInt();
    }
};

TEST_F(OrcamentoParaVenda, TransferMakesAnOpenNumberedSaleAndMarksTheQuote)
{
    aQuote(1);
    aLine(1, 1, 3, 10, 10);
    aQuote(2);
    db().execute("update ORCAMENTO set ID_USUARIO = 0 where ID = 1"); // typed by MASTER
    db().execute("update PRODUTO set CST = '102'");
    const auto r = OrcamentoTransferencia::TransferirParaVenda(1, "5.102", "123.456.789-09");
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(r.numero, "00000001");
    EXPECT_EQ(r.mensagem, QString("Transferência para o Cupom de Venda Nº %1 , efetuado com sucesso.").arg(r.idCupom));
    EXPECT_EQ(mark(1), r.idCupom);
    QSqlQuery cab = db().query("select VALIDADO, TIPO_OPERACAO, NFE_SITUACAO, SERIE, ID_ORCAMENTO_TRANSFERIDO, "
                               "CPF_CNPJ_CLIENTE, LOCAL_EMBARQUE, NUM_ORCAMENTO, ID_USUARIO, MODELO_NF from CUPOMFISCAL "
                               "where IDCUPOM = :pa0",
                               {r.idCupom});
    ASSERT_TRUE(cab.next());
    EXPECT_EQ(cab.value(0).toString().trimmed(), "N");
    EXPECT_EQ(cab.value(1).toString().trimmed(), "C");
    EXPECT_EQ(cab.value(2).toString().trimmed(), "E");
    EXPECT_EQ(cab.value(3).toString().trimmed(), "001");
    EXPECT_EQ(cab.value(4).toInt(), 1);
    EXPECT_EQ(cab.value(5).toString(), "123.456.789-09");
    EXPECT_EQ(cab.value(6).toString(), "RUA A nº 10");
    // "Nº Orçamento" is the seller's own quote number, typed on the sale: the quote it came
    // from is ID_ORCAMENTO_TRANSFERIDO.
    EXPECT_EQ(cab.value(7).toInt(), 0);
    ASSERT_NE(clientSession().IDUsuario, 0);
    EXPECT_EQ(cab.value(8).toInt(), 0); // the quote's typist; who transferred it is in the log
    EXPECT_EQ(cab.value(9).toInt(), VendaFiscal::ModeloDaVenda()); // the sequence of its number
    QSqlQuery item = db().query("select ID, VALORDESCONTO, VALORTOTAL, ID_CFOP, ISS, CST from CUPOMITEM "
                                "where IDCUPOM = :pa0",
                                {r.idCupom});
    ASSERT_TRUE(item.next());
    EXPECT_EQ(item.value(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(item.value(1).toDouble(), 3);
    EXPECT_DOUBLE_EQ(item.value(2).toDouble(), 27);
    EXPECT_EQ(item.value(3).toString().trimmed(), "5.102");
    EXPECT_DOUBLE_EQ(item.value(4).toDouble(), 2.5); // the line's ISS rate, fractions kept
    EXPECT_EQ(item.value(5).toString().trimmed(), "102"); // the product's, for the sale's taxes
    EXPECT_EQ(count("select count(*) from CUPOMPAGAMENTO"), 0);

    // A quote with no lines still makes its sale; the next number follows.
    const auto r2 = OrcamentoTransferencia::TransferirParaVenda(2, "5.102", "");
    ASSERT_TRUE(r2.ok) << r2.mensagem.toStdString();
    EXPECT_EQ(r2.numero, "00000002");
    EXPECT_EQ(db().value("select NUM_ORCAMENTO from CUPOMFISCAL where IDCUPOM = :pa0", {r2.idCupom}).toInt(), 0);
    EXPECT_EQ(count(QString("select count(*) from CUPOMITEM where IDCUPOM = %1").arg(r2.idCupom)), 0);

    const auto again = OrcamentoTransferencia::TransferirParaVenda(1, "5.102", "");
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.mensagem, QString("Atenção... Orçamento já foi transferido para o Cupom Nº %1").arg(r.idCupom));
}

TEST_F(OrcamentoParaVenda, RefusalsLeaveEverythingUntouched)
{
    aQuote(1, "N");
    aQuote(2, "S", 57);
    EXPECT_EQ(OrcamentoTransferencia::TransferirParaVenda(1, "", "").mensagem,
              "Atenção... Orçamento deve ser validado para fazer a transferência.");
    EXPECT_EQ(OrcamentoTransferencia::TransferirParaVenda(2, "", "").mensagem,
              "Atenção... Orçamento já foi transferido para o Cupom Nº 57");
    EXPECT_TRUE(OrcamentoTransferencia::MotivoRecusa("X", 0).isEmpty()); // only "N" is open here
    EXPECT_EQ(count("select count(*) from CUPOMFISCAL"), 0);
    EXPECT_EQ(count("select count(*) from SEQUENCIAL_NFE"), 0);
}

TEST_F(OrcamentoParaVenda, FailedTransferLeavesNoSaleNoMarkAndNoNumber)
{
    aQuote(1);
    aLine(1, 1, 2, 50);
    db().execute("create exception E_LINHA_RECUSADA 'linha recusada'");
    db().execute("create trigger T_LINHA_RECUSADA for CUPOMITEM before insert as begin "
                 "exception E_LINHA_RECUSADA; end");
    const auto r = OrcamentoTransferencia::TransferirParaVenda(1, "5.102", "");
    EXPECT_FALSE(r.ok);
    // The clerk reads the refusal, never the engine's text.
    EXPECT_EQ(r.mensagem, "Ocorreram erros. Alterações descartadas.");
    EXPECT_EQ(count("select count(*) from CUPOMFISCAL"), 0);
    EXPECT_EQ(count("select count(*) from SEQUENCIAL_NFE"), 0);
    EXPECT_EQ(mark(1), 0);
}

// A new shop has no main series: the transfer says where it is set, and uses up nothing (no
// number, no sale key), however often it is tried. A number is never drawn without its series.
TEST_F(OrcamentoParaVenda, WithoutAMainSeriesTheTransferSaysWhereToSetItAndUsesNothing)
{
    aQuote(1);
    aLine(1, 1, 1, 10);
    const int chaveAntes = count("select gen_id(GEN_CUPOMFISCAL_ID, 0) from RDB$DATABASE");
    for (const QVariant &serie : {QVariant(QString()), QVariant(QStringLiteral("   ")), QVariant()}) {
        setting("SERIE_NFE_PRINCIPAL_EMPRESA", serie);
        for (int tentativa = 0; tentativa < 3; ++tentativa) {
            const auto r = OrcamentoTransferencia::TransferirParaVenda(1, "5.102", "");
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.mensagem, VendaFiscal::MensagemSemSerie());
        }
        QString numero, serieSorteada;
        EXPECT_FALSE(VendaFiscal::SortearNumero(VendaFiscal::ModeloDaVenda(), numero, serieSorteada));
    }
    EXPECT_TRUE(VendaFiscal::MensagemSemSerie().contains("\"Série NF-e Principal\""));
    EXPECT_TRUE(VendaFiscal::MensagemSemSerie().contains("\"Parâmetros Gerais\""));
    EXPECT_EQ(count("select count(*) from SEQUENCIAL_NFE"), 0);
    EXPECT_EQ(count("select count(*) from CUPOMFISCAL"), 0);
    EXPECT_EQ(count("select gen_id(GEN_CUPOMFISCAL_ID, 0) from RDB$DATABASE"), chaveAntes);
    EXPECT_EQ(mark(1), 0);

    // Once the series is set, the transfer goes through, past a number an earlier version
    // recorded without any series.
    db().execute("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000001', null, 1)");
    setting("SERIE_NFE_PRINCIPAL_EMPRESA", "1");
    const auto r = OrcamentoTransferencia::TransferirParaVenda(1, "5.102", "");
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(r.serie, "1");
    EXPECT_EQ(count("select gen_id(GEN_CUPOMFISCAL_ID, 0) from RDB$DATABASE"), chaveAntes + 1);
}

// A number a sale's preview drew in the sale's model is that sequence's last: the transfer takes
// the next one of the same series, with the sale key the next of the generator.
TEST_F(OrcamentoParaVenda, TheTransferNumbersAfterWhatTheSeriesHolds)
{
    aQuote(1);
    QString numero, serie;
    ASSERT_TRUE(VendaFiscal::SortearNumero(VendaFiscal::ModeloDaVenda(), numero, serie));
    EXPECT_EQ(numero, "00000001");
    EXPECT_EQ(serie, "001");
    const int chaveAntes = count("select gen_id(GEN_CUPOMFISCAL_ID, 0) from RDB$DATABASE");
    const auto r = OrcamentoTransferencia::TransferirParaVenda(1, "5.102", "");
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(r.numero, "00000002");
    EXPECT_EQ(r.serie, "001");
    EXPECT_EQ(r.idCupom, chaveAntes + 1);
}

TEST_F(OrcamentoParaVenda, ReplicationSplitsEveryLineBetweenTheTwoSales)
{
    struct Caso
    {
        double percentual;
        int escalada5, complemento5;
    } casos[] = {{30, 2, 3}, {100, 5, 0}, {50, 3, 2}};
    int quote = 0;
    for (const Caso &c : casos) {
        ++quote;
        aQuote(quote);
        aLine(quote, 1, 5, 10, 10);
        aLine(quote, 2, 1, 20);
        aLine(quote, 3, 7, 3);
        const auto r = OrcamentoTransferencia::Replicar(quote, c.percentual);
        SCOPED_TRACE(c.percentual);
        ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
        EXPECT_EQ(mark(quote), r.idCupom);
        EXPECT_EQ(db().value("select SERIE from CUPOMFISCAL where IDCUPOM = :pa0", {r.idComplemento})
                      .toString().trimmed(), "900");
        auto qtd = [&](int cupom, int linha) {
            return db().value("select QUANTIDADE from CUPOMITEM where IDCUPOM = :pa0 and ID = :pa1",
                              {cupom, linha}).toDouble();
        };
        EXPECT_EQ(qtd(r.idCupom, 1), c.escalada5);
        EXPECT_EQ(qtd(r.idComplemento, 4), c.complemento5);
        EXPECT_EQ(qtd(r.idCupom, 2), 1); // one unit goes whole, with no complement line
        EXPECT_EQ(count(QString("select count(*) from CUPOMITEM where IDCUPOM = %1 and ID = 5").arg(r.idComplemento)), 0);
        EXPECT_EQ(qtd(r.idCupom, 3) + qtd(r.idComplemento, 6), 7);
        // Every sale's totals come from its own lines.
        for (int cupom : {r.idCupom, r.idComplemento}) {
            const double soma = db().value("select coalesce(sum(VALORTOTAL), 0) from CUPOMITEM where IDCUPOM = :pa0",
                                           {cupom}).toDouble();
            EXPECT_NEAR(db().value("select TOTALBRUTO from CUPOMFISCAL where IDCUPOM = :pa0", {cupom}).toDouble(),
                        soma, 0.005);
        }
    }
    EXPECT_EQ(count("select count(*) from SEQUENCIAL_NFE where SERIE = '900'"), 3);
}

// Under a real profile that may only view quotes, "Replicar Nota" and "Transferir para Venda"
// create no sale, take no NF-e number and leave the quote as it was: making sales needs the
// sales' right to insert, whoever opens the window. Given that right, the sales keep the
// quote's user and each has its audit row naming the user who made it.
TEST_F(OrcamentoParaVenda, ReplicatingAQuoteNeedsTheSalesRightAndLogsTheUserWhoDidIt)
{
    aQuote(1);
    aLine(1, 1, 2, 50);
    db().execute("update ORCAMENTO set ID_USUARIO = 0 where ID = 1"); // typed by MASTER
    db().execute("insert into PERFIL (PKIDPERFIL, NOME, DESCRICAO) values (5, 'CAIXA', 'CAIXA')");
    db().execute("update USUARIO set ADMINISTRADOR = 'N', FKIDPERFIL = 5 where PKIDUSUARIO = 7");
    const auto permitir = [this](const QString &acao, const QString &nivel) {
        db().execute("update or insert into PERFIL_PERMISSAO (PKIDPERFIL, NOME, CAPTION, CATEGORIA, "
                     "PERMISSAO, INSERIR, EXCLUIR, ALTERAR, CONSULTAR, IMPRIMIR) values (5, :pa0, "
                     ":pa0, 'Movimento', 'V', :pa1, 'F', 'F', 'V', 'F') matching (PKIDPERFIL, NOME)",
                     {acao, nivel});
    };
    permitir("ac_mov_orcamento", "F"); // quotes: view only
    auto tela = std::make_unique<TfOrcamento>();
    tela->setNameMenuAction("ac_mov_orcamento");
    tela->resize(1366, 768);
    tela->show();
    QApplication::setActiveWindow(tela.get());
    // The quote on the screen, as its row opens it.
    ASSERT_TRUE(salesData().SelecionaOrcamentoID(1));

    QString percentual = "50";
    onDialog = [&](QDialog *d) {
        auto *replicar = qobject_cast<TfrmReplicarNota *>(d);
        if (!replicar)
            return -1;
        UserInput::showWindow(d);
        if (!d->isVisible())
            return int(QDialog::Rejected);
        screenshotIfAsked(d, "replicar-nota");
        UserInput::type(replicar->editPercentual, percentual);
        UserInput::clickOn(replicar->SpeedButton1);
        d->reject();
        return int(QDialog::Rejected);
    };
    const QString recusa = ScreenRights::textoRecusa(ScreenRights::Operacao::Incluir,
                                                     "Venda Administrativa (Cliente)");
    const auto nadaFeito = [&](const char *caminho) {
        SCOPED_TRACE(caminho);
        QTest::qWait(0); // the refusal is told once the opening is over
        EXPECT_TRUE(messages->contains(recusa)) << messages->texts().join(" | ").toStdString();
        EXPECT_EQ(count("select count(*) from CUPOMFISCAL"), 0);
        EXPECT_EQ(count("select count(*) from SEQUENCIAL_NFE"), 0);
        EXPECT_EQ(mark(1), 0);
        EXPECT_EQ(count("select count(*) from LOG where TABELA = 'CupomFiscal'"), 0);
    };
    // Without the sales' right: the dialog does not open, whatever opens it...
    for (const QString &vendas : {QString(), QString("F")}) {
        if (!vendas.isEmpty())
            permitir("ac_mov_cupom", vendas);
        messages->clear();
        messages->answerYes();
        tela->sbReplicarClick();
        nadaFeito("Replicar Nota");
    }
    // ... nor does its button replicate, nor the quote's transfer make a sale.
    {
        messages->clear();
        // Its handler, reached some other way than by showing the window.
        TfrmReplicarNota dialogo(tela.get(), 1);
        dialogo.editPercentual->setText("50");
        Handlers::run([&] { dialogo.SpeedButton1Click(); });
        nadaFeito("the dialog's button");
        messages->clear();
        Handlers::run([&] { tela->ac_transferir_para_vendaExecute(); });
        nadaFeito("Transferir para Venda");
    }

    // With it, the replication makes its two sales, under the user who made them.
    permitir("ac_mov_cupom", "V");
    messages->clear();
    messages->answerYes();
    tela->sbReplicarClick();
    ASSERT_EQ(count("select count(*) from CUPOMFISCAL"), 2) << messages->texts().join(" | ").toStdString();
    EXPECT_EQ(count("select count(*) from CUPOMFISCAL where ID_USUARIO = 0"), 2);
    EXPECT_NE(mark(1), 0);
    QSqlQuery log = db().query("select ID_USUARIO, ACAO, CAMPOS from LOG where TABELA = 'CupomFiscal' "
                               "order by ID");
    int linhas = 0;
    while (log.next()) {
        ++linhas;
        EXPECT_EQ(log.value(0).toInt(), 7);
        EXPECT_EQ(log.value(1).toString().trimmed(), "I");
        EXPECT_TRUE(log.value(2).toString().startsWith("ID Inseridos: IDCUPOM:"))
            << log.value(2).toString().toStdString();
    }
    EXPECT_EQ(linhas, 2);
}

TEST_F(OrcamentoParaVenda, ReplicationRefusesPercentagesOutsideTheQuote)
{
    aQuote(1);
    aLine(1, 1, 5, 10);
    EXPECT_EQ(OrcamentoTransferencia::Replicar(1, 0).mensagem, "Preencher o percentual de replicação!");
    for (double p : {-10.0, 100.5})
        EXPECT_FALSE(OrcamentoTransferencia::Replicar(1, p).ok);
    aQuote(2, "N");
    EXPECT_FALSE(OrcamentoTransferencia::Replicar(2, 30).ok);
    EXPECT_EQ(count("select count(*) from CUPOMFISCAL"), 0);
}

} // namespace
