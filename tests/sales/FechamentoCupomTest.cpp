#include "support/StoredPasswords.h"
#include "support/SalesFixture.h"
#include "support/ScriptedMessages.h"
#include "support/Screenshots.h"
#include "core/SaleRecords.h"

#include "data/ReferenceLookups.h"
#include "data/ServerConnections.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LookupCombo.h"
#include "sales/closing/CadCheque_Externo_Venda.h"
#include "sales/closing/FechamentoCupom.h"
#include "sales/closing/NFCupomEfetuaPagamento.h"

#include "core/MasterPassword.h"
#include "core/Mensagem.h"
#include "core/SenhaMaster.h"
#include "core/Utilities.h"
#include "platform/os/IniFile.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/EventWait.h"
#include "customers/reports/DMRelClient.h"
#include "customers/reports/DMRelServer.h"
#include "sales/NFCupom.h"
#include "support/UserInput.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "finance/banking/BankingData.h"
#include "finance/banking/cash/Caixa.h"
#include "reports/ParamRelCupomVenda.h"
#include "sales/closing/CancelamentoVenda.h"
#include "platform/ui/RadioGroup.h"
#include "support/PdfText.h"

#include <QDateEdit>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Closing sale 900 (two units of the 50,00 product, total 100,00) and reopening it.
class FechamentoCupom : public SalesTest
{
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        aCustomer({});
        aSale(900);
        anItem(900, 1, 2, 50);
        db().execute("update CFOP set MOV_ESTOQUE = 'S' where ID = '5.102'");
        setting("VENDA_A_VISTA_ID_PLANO_CONTA", 11);
        setting("VENDA_A_PRAZO_ID_PLANO_CONTA", 12);
        setting("UTILIZA_CAIXA_TESOURARIA", "N"); // the user's cash of the day opens by itself
        const char *tipos[][4] = {{"101", "DINHEIRO", "N", "S"}, {"102", "CARTAO", "N", "N"},
                                  {"103", "CREDIARIO", "S", "N"}};
        for (auto &t : tipos)
            db().execute(QStringLiteral("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, "
                                        "ID_NFCE_BANDEIRACARTAO, VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, "
                                        "CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA) values (%1, '%2', 1, 1, "
                                        "'N', '%3', '%4', 'N', 'N')")
                             .arg(t[0], t[1], t[2], t[3]));
        referenceLookups().cdsTipoPagamento->close();
    }

    // The payment dialog answered with these (type, value) pairs.
    void payWith(QList<std::pair<int, QString>> valores)
    {
        onDialog = [valores](QDialog *dlg) {
            auto *d = qobject_cast<TfNFCupomEfetuaPagamento *>(dlg);
            if (!d)
                return -1;
            d->show();
            for (const auto &[tipo, valor] : valores) {
                choose(d->ComboTipoPagamento, tipo);
                UserInput::typeAndLeave(d->EditValorPago, valor);
                UserInput::clickOn(d->botaoSim);
            }
            if (d->isVisible())
                UserInput::clickOn(d->btnFimSair);
            return d->result();
        };
    }
    // The closing as the sale screen runs it once the sale is saved (the screen's own roads to
    // it are driven by F12 and the close button below).
    bool fechar()
    {
        TFechamentoCupom f(900, "C");
        return f.Fechar();
    }
    double estoque()
    {
        return db().value("select ESTOQUE from PRODUTOESTOQUE where ID_EMPRESA = 1 and ID_PRODUTO = :pa0",
                          {m_product}).toDouble();
    }
    int count(const QString &sql) { return db().value(sql).toInt(); }
    // A payment type that asks for the cheques' details.
    void comCheque()
    {
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO, "
                     "VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA) "
                     "values (104, 'CHEQUE', 2, 1, 'N', 'N', 'N', 'S', 'N')");
        referenceLookups().cdsTipoPagamento->close();
    }
    // What a closing writes, table by table.
    QStringList snapshot()
    {
        return {db().value("select VALIDADO from CUPOMFISCAL where IDCUPOM = 900").toString(),
                QString::number(estoque()),
                QString::number(count("select count(*) from CUPOMPAGAMENTO")),
                QString::number(count("select count(*) from LANCAMENTO_A_RECEBER")),
                QString::number(count("select count(*) from CAIXA_MOVIMENTO where DESCRICAO = 'CUPOM DE VENDA'")),
                QString::number(count("select count(*) from CUPOMFISCAL_CAIXA_MOVIMENTO"))};
    }
};

TEST_F(FechamentoCupom, CashAndCardWithChangeCloseReachTheCashBookAndReopeningUndoesIt)
{
    // Another user opened the company's first cash row of the day.
    db().execute("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, ATIVO, ADMINISTRADOR, "
                 "IND_AUTORIZACAO, DT_ALT) values (8, 1, 'PEDRO', 'PEDRO', 'x', 'S', 'N', 'N', current_date)");
    const int caixaEmpresa = db().value("select gen_id(GEN_CAIXA_ID, 1) from rdb$database").toInt();
    db().execute("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, MOEDA, DINHEIRO, "
                 "CHEQUE_AVISTA, SALDO_INICIAL, SALDO_FINAL, CREDITO_MOVIMENTO, DEBITO_MOVIMENTO, "
                 "FATURAMENTO_DINHEIRO, DIFERENCA, FECHADO) values (:pa0, 1, 8, current_date, 'T', 0, 0, 0, "
                 "0, 0, 0, 0, 0, 0, 'N')",
                 {caixaEmpresa});
    const double antes = estoque();
    const QStringList aberto = snapshot();
    payWith({{101, "50,00"}, {102, "60,00"}});
    ASSERT_TRUE(fechar()) << messages->texts().join('|').toStdString();
    EXPECT_TRUE(dialogTexts.contains("CUPOM GRAVADO E FECHADO COM SUCESSO !!!"));
    EXPECT_EQ(db().value("select VALIDADO from CUPOMFISCAL where IDCUPOM = 900").toString().trimmed(), "S");
    EXPECT_DOUBLE_EQ(db().value("select TROCO from CUPOMFISCAL where IDCUPOM = 900").toDouble(), 10);
    EXPECT_DOUBLE_EQ(estoque(), antes - 2);
    EXPECT_EQ(count("select count(*) from CUPOMPAGAMENTO where IDCUPOM = 900"), 2);
    EXPECT_EQ(count("select count(*) from LANCAMENTO_A_RECEBER"), 0); // no receivable part
    // Cash less change, and the card as the other part; the movement goes into the user's
    // cash book and the links name the company's cash row of the day.
    auto q = db().query("select L.ID_PLANO_CONTA, L.VALOR, M.VALOR_CREDITO, C.ID_USUARIO, L.ID_CAIXA from "
                        "CUPOMFISCAL_CAIXA_MOVIMENTO L join CAIXA_MOVIMENTO M on M.ID = L.ID_CAIXA_MOVIMENTO "
                        "join CAIXA C on C.ID = M.ID_CAIXA where L.ID_CUPOM = 900 "
                        "order by L.ID_PLANO_CONTA");
    QStringList links;
    while (q.next())
        links << QStringLiteral("%1:%2:%3:%4:%5").arg(q.value(0).toInt()).arg(q.value(1).toDouble())
                     .arg(q.value(2).toDouble()).arg(q.value(3).toInt()).arg(q.value(4).toInt());
    const QString c = QString::number(caixaEmpresa);
    EXPECT_EQ(links, (QStringList{"11:40:40:7:" + c, "12:60:40:7:" + c}));
    EXPECT_EQ(count("select count(*) from LOG where ACAO = 'F' and CAMPOS like 'Fechou Cupom ID: 900%'"), 1);

    messages->clear();
    payWith({});
    TFechamentoCupom f(900, "C");
    ASSERT_TRUE(f.Reabrir()) << messages->texts().join('|').toStdString();
    EXPECT_TRUE(dialogTexts.contains("CUPOM RE-ABERTO COM SUCESSO !!!"));
    EXPECT_EQ(snapshot().mid(0, 1).first().trimmed(), "N");
    EXPECT_EQ(snapshot().mid(1), aberto.mid(1));
}

// A sale of yesterday, paid 100,00 in cash into yesterday's cash book, which was then closed
// and counted: reopened today, yesterday stays as counted (its 100,00 in, one movement) and the
// 100,00 go back out of today's open cash book by a refund that names the sale.
TEST_F(FechamentoCupom, ASaleOfAClosedDayReopenedRefundsInTodaysCashBook)
{
    const QDate ontem = QDate::currentDate().addDays(-1);
    db().execute("update CUPOMFISCAL set DATA = :pa0 where IDCUPOM = 900", {ontem});
    payWith({{101, "100,00"}});
    ASSERT_TRUE(fechar()) << messages->texts().join('|').toStdString();
    db().execute("update CAIXA set FECHADO = 'S' where DATA = :pa0", {ontem});
    auto doDia = [&](const QDate &dia) {
        return db().value("select coalesce(sum(M.VALOR_CREDITO - M.VALOR_DEBITO), 0) || '/' || count(*) "
                          "from CAIXA_MOVIMENTO M join CAIXA C on C.ID = M.ID_CAIXA and C.ID_EMPRESA = "
                          "M.ID_EMPRESA where C.DATA = :pa0 and M.ID <> 0",
                          {dia})
            .toString();
    };
    ASSERT_EQ(doDia(ontem), "100.00/1");
    const double antes = estoque();

    messages->clear();
    payWith({});
    TFechamentoCupom f(900, "C");
    ASSERT_TRUE(f.Reabrir()) << messages->texts().join('|').toStdString();
    EXPECT_EQ(doDia(ontem), "100.00/1");
    EXPECT_EQ(doDia(QDate::currentDate()), "-100.00/1");
    EXPECT_EQ(count("select count(*) from CAIXA_MOVIMENTO M join CAIXA C on C.ID = M.ID_CAIXA where "
                    "C.DATA = current_date and coalesce(C.FECHADO, 'N') = 'N' and M.DESCRICAO = "
                    "'ESTORNO CUPOM DE VENDA' "
                    "and M.NUM_DOCUMENTO starting with 'Nº 900 '"),
              1);
    EXPECT_EQ(count("select count(*) from CUPOMPAGAMENTO where IDCUPOM = 900"), 0);
    EXPECT_EQ(count("select count(*) from CUPOMFISCAL_CAIXA_MOVIMENTO where ID_CUPOM = 900"), 0);
    EXPECT_DOUBLE_EQ(estoque(), antes + 2);
}

// A day once closed stays as counted, whatever becomes of its sales later. Yesterday three
// sales were paid in cash into the user's cash book: 100,00 (sale 900), 35,80 (sale 901, its
// NFC-e authorised) and 20,00 (sale 902); 155,80 were counted in the drawer and the day was
// closed. Today, with today's book open, sale 900 is reopened and deleted and the authority
// cancels sale 901's NFC-e. By hand:
//   yesterday, before and after: credits 155,80, debits 0,00, drawer 155,80, difference 0,00;
//   today: the two refunds, 100,00 + 35,80 = 135,80 out, nothing in;
//   the sales that stand: sale 902 alone, 20,00 in cash = 155,80 - 135,80, the two days' books.
// The cash book screen, the cash report (its period summary) and the sales report's cash
// (over the two days, where both the sales and their refunds fall) tell the same money.
TEST_F(FechamentoCupom, ACountedDayStaysAsCountedAndTheCashReportsAgreeAfterItsSalesGoAway)
{
    ReportModulesScope relatorios;
    // The sales report lists the sales of sellers of a region.
    db().execute("insert into VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) values (1, 1, 1, 'CENTRO')");
    const QDate hoje = QDate::currentDate(), ontem = hoje.addDays(-1);
    db().execute("update CUPOMFISCAL set DATA = :pa0 where IDCUPOM = 900", {ontem});
    aSale(901, "N", "E", 35.80, 35.80, ontem);
    anItem(901, 1, 1, 35.80);
    aSale(902, "N", "E", 20, 20, ontem);
    anItem(902, 1, 1, 20);
    for (const auto &[venda, valor] : {std::pair{900, "100,00"}, std::pair{901, "35,80"}, std::pair{902, "20,00"}}) {
        payWith({{101, QString::fromLatin1(valor)}});
        TFechamentoCupom f(venda, "C");
        ASSERT_TRUE(f.Fechar()) << venda << messages->texts().join('|').toStdString();
    }
    db().execute("update CUPOMFISCAL set NFE_SITUACAO = 'A', NUMERO = '00000005', SERIE = '1' where IDCUPOM = 901");
    payWith({});

    // What a report shows, read from its PDF.
    QTemporaryDir pasta;
    int copias = 0;
    auto previa = [&](const std::function<void()> &acao) {
        QString texto;
        onDialog = [&](QDialog *d) {
            if (auto *p = qobject_cast<ReportPreview *>(d)) {
                const QString arquivo = pasta.filePath(QStringLiteral("rel.pdf"));
                p->document().toPdf(arquivo);
                texto = pdfTextOf(arquivo);
                // A copy for a person to look at, when pictures are asked for.
                if (const QString fotos = qEnvironmentVariable("BRENTA_SCREENSHOTS"); !fotos.isEmpty())
                    QFile::copy(arquivo, QDir(fotos).filePath(QStringLiteral("caixa_e_vendas_%1.pdf").arg(++copias)));
                return int(QDialog::Accepted);
            }
            return -1;
        };
        acao();
        onDialog = nullptr;
        return texto.simplified();
    };
    // The cash book screen on the user's book of a day, as the list's row opens it (F4), or
    // on the list of the books since yesterday.
    auto abrirCaixa = [&](TfCaixa &tela, const QDate &dia, bool registro = true) {
        tela.setNameMenuAction(QStringLiteral("ac_mov_caixa_tesouraria"));
        tela.resize(1366, 768);
        tela.show();
        QApplication::setActiveWindow(&tela);
        UserInput::typeDate(tela.dtpInicio, ontem);
        UserInput::clickOn(tela.bbLocalizar);
        ASSERT_TRUE(bankingData().cdsCaixa->locate("DATA", dia)) << dia.toString().toStdString();
        if (registro)
            UserInput::press(tela.Grid, Qt::Key_F4);
    };
    // Credits, debits and difference of a day's book on the screen.
    auto naTela = [&](const QDate &dia) {
        TfCaixa tela;
        abrirCaixa(tela, dia);
        return QStringList{tela.editReposicaoCaixa->text(), tela.editSangriaCaixa->text(),
                           tela.editDiferencaCaixa->text()};
    };
    // The cash report (its period summary, from yesterday on): a day's line, opening balance,
    // drawer, credits, debits, money taken, difference and final balance; and its totals.
    auto relatorioDeCaixa = [&] {
        TfCaixa tela;
        abrirCaixa(tela, ontem, false);
        return previa([&] { UserInput::clickOn(tela.sbRelCaixaPeriodo); });
    };
    auto linha = [](const QString &relatorio, const QDate &dia) {
        const QRegularExpressionMatch m =
            QRegularExpression(dia.toString(QStringLiteral("dd/MM/yyyy"))
                               + QStringLiteral(R"( [\d:]+ (?:[\d:]+ )?((?:-?[\d.]+,\d\d ?){7}))"))
                .match(relatorio);
        return m.hasMatch() ? m.captured(1).trimmed() : relatorio;
    };
    // The sales report's cash over a period.
    auto dinheiroDasVendas = [&](const QDate &de, const QDate &ate) {
        TfParamRelCupomVenda tela;
        tela.show();
        UserInput::typeDate(tela.dtpInicio, de);
        UserInput::typeDate(tela.dtpFim, ate);
        UserInput::clickOn(tela.rgModeloRelatorio->button(0));
        const QString texto = previa([&] { UserInput::clickOn(tela.bbVisualizar); });
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(R"(DINHEIRO\.+ R\$ ([\d.]+,\d\d))")).match(texto);
        return m.hasMatch() ? m.captured(1) : texto + messages->texts().join('|');
    };

    // Yesterday counted and closed: 155,80 in the drawer.
    {
        TfCaixa tela;
        abrirCaixa(tela, ontem);
        UserInput::pressOnScreen(&tela, Qt::Key_F2);
        UserInput::typeAndLeave(tela.DBEditDinheiro, QStringLiteral("155,80"));
        UserInput::pressOnScreen(&tela, Qt::Key_F6);
        UserInput::clickOn(tela.tbtnAuxiliar);
        ASSERT_EQ(db().value("select FECHADO from CAIXA where DATA = :pa0 and ID_USUARIO = 7", {ontem}).toString(), "S")
            << messages->texts().join('|').toStdString();
    }
    const QStringList ontemNaTela = naTela(ontem);
    EXPECT_EQ(ontemNaTela, (QStringList{"155,80", "0,00", "0,00"}));
    const QString ontemNoRelatorio = linha(relatorioDeCaixa(), ontem);
    EXPECT_EQ(ontemNoRelatorio, "0,00 155,80 155,80 0,00 155,80 0,00 155,80");
    EXPECT_EQ(dinheiroDasVendas(ontem, ontem), "155,80");

    // Today: sale 900 reopened and deleted from the sale screen, sale 901's cancellation
    // followed as the program does once the authority's answer is recorded.
    TFechamentoCupom reabertura(900, "C");
    ASSERT_TRUE(reabertura.Reabrir()) << messages->texts().join('|').toStdString();
    {
        auto form = openScreen();
        form->AbrirListaPeriodo(ontem, ontem);
        ASSERT_TRUE(saleRecords().cdsCupomRel->locate("IDCUPOM", 900));
        messages->answerYes();
        UserInput::press(form->Grid, Qt::Key_F3);
        ASSERT_EQ(count("select count(*) from CUPOMFISCAL where IDCUPOM = 900"), 0)
            << messages->texts().join('|').toStdString();
    }
    db().execute("update CUPOMFISCAL set NFE_SITUACAO = 'C' where IDCUPOM = 901");
    CancelamentoVenda::seguirPendentes();
    ASSERT_EQ(db().value("select VALIDADO from CUPOMFISCAL where IDCUPOM = 901").toString(), "N");

    // Yesterday as counted; today the refunds; the sales that stand, 20,00, are the two
    // days' books together.
    EXPECT_EQ(naTela(ontem), ontemNaTela);
    EXPECT_EQ(naTela(hoje).mid(0, 2), (QStringList{"0,00", "135,80"}));
    const QString depois = relatorioDeCaixa();
    EXPECT_EQ(linha(depois, ontem), ontemNoRelatorio);
    EXPECT_TRUE(linha(depois, hoje).contains(QRegularExpression(R"(^-?[\d.]+,\d\d 0,00 0,00 135,80 0,00 )")))
        << depois.toStdString();
    EXPECT_TRUE(depois.contains("Total Geral : 155,80 155,80 135,80 155,80")) << depois.toStdString();
    EXPECT_EQ(dinheiroDasVendas(ontem, hoje), "20,00");
    EXPECT_EQ(dinheiroDasVendas(ontem, ontem), "20,00");
}

// With the audit log switched off a sale closes and reopens; with the audit row failing (a
// trigger that raises stands for a full disk) nothing of the closing stays and the cashier is
// told once.
TEST_F(FechamentoCupom, AuditLogOffClosesAndAFailedAuditRowLeavesTheSaleOpen)
{
    const QStringList aberto = snapshot();
    setting("SALVAR_LOG", "N");
    payWith({{101, "100,00"}});
    ASSERT_TRUE(fechar()) << messages->texts().join('|').toStdString();
    EXPECT_EQ(snapshot().first().trimmed(), "S");
    EXPECT_TRUE(dialogTexts.contains("CUPOM GRAVADO E FECHADO COM SUCESSO !!!"));
    payWith({});
    TFechamentoCupom reabertura(900, "C");
    ASSERT_TRUE(reabertura.Reabrir()) << messages->texts().join('|').toStdString();
    EXPECT_EQ(snapshot(), aberto);
    EXPECT_EQ(count("select count(*) from LOG"), 0);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();

    setting("SALVAR_LOG", "S");
    db().execute("create exception E_DISCO_CHEIO 'disco cheio'");
    db().execute("create trigger T_DISCO_CHEIO for LOG before insert as begin "
                 "exception E_DISCO_CHEIO; end");
    dialogTexts.clear();
    payWith({{101, "100,00"}});
    EXPECT_FALSE(fechar());
    EXPECT_EQ(snapshot(), aberto);
    ASSERT_EQ(messages->texts().size(), 1) << messages->texts().join('|').toStdString();
    EXPECT_TRUE(messages->texts()[0].startsWith("Erro SQL \"Script SQL Log\":\n"));
    EXPECT_FALSE(dialogTexts.contains("CUPOM GRAVADO E FECHADO COM SUCESSO !!!"));
}

TEST_F(FechamentoCupom, CreditSaleWritesItsInstalmentsOnTheConditionsDays)
{
    db().execute("update FORMAPAGAMENTO set GERACREDIARIO = 'S', FORMACALCULO = '030/060/090/', "
                 "QTDPARCELAS = 3 where ID = 1");
    payWith({{103, "100"}});
    ASSERT_TRUE(fechar()) << messages->texts().join('|').toStdString();
    auto q = db().query("select PARCELA, PARCELA_DE, VALOR, DT_VENCIMENTO - DT_EMISSAO, NUM_NOTA from "
                        "LANCAMENTO_A_RECEBER order by PARCELA");
    QStringList parcelas;
    while (q.next())
        parcelas << QStringLiteral("%1/%2 %3 +%4 #%5").arg(q.value(0).toInt()).arg(q.value(1).toInt())
                        .arg(q.value(2).toDouble(), 0, 'f', 2).arg(q.value(3).toInt()).arg(q.value(4).toInt());
    EXPECT_EQ(parcelas, (QStringList{"1/3 33.34 +30 #900", "2/3 33.33 +60 #900", "3/3 33.33 +90 #900"}));
}

// 0,05 to receive in ten: five instalments of 0,01 and the user told why there are five;
// 0,30 in twelve: no negative instalment, 0,08 and eleven of 0,02.
TEST_F(FechamentoCupom, TinyCreditPartsGiveNoNegativeInstalments)
{
    QStringList dias;
    for (int i = 1; i <= 12; ++i)
        dias << QString::number(30 * i).rightJustified(3, '0');
    db().execute("update FORMAPAGAMENTO set GERACREDIARIO = 'S', FORMACALCULO = :pa0, "
                 "QTDPARCELAS = 10 where ID = 1",
                 {dias.join('/') + '/'});
    payWith({{101, "99,95"}, {103, "0,05"}});
    ASSERT_TRUE(fechar()) << messages->texts().join('|').toStdString();
    EXPECT_EQ(db().value("select list(PARCELA || '/' || PARCELA_DE || ':' || VALOR, ' ') from "
                         "(select * from LANCAMENTO_A_RECEBER order by PARCELA)")
                  .toString(),
              "1/5:0.01 2/5:0.01 3/5:0.01 4/5:0.01 5/5:0.01");
    EXPECT_TRUE(messages->contains("O valor a receber de R$ 0,05 não pode ser dividido em 10 "
                                   "parcelas de pelo menos R$ 0,01: foram geradas 5 parcelas."));

    TFechamentoCupom f(900, "C");
    payWith({});
    ASSERT_TRUE(f.Reabrir()) << messages->texts().join('|').toStdString();
    db().execute("update FORMAPAGAMENTO set QTDPARCELAS = 12 where ID = 1");
    payWith({{101, "99,70"}, {103, "0,30"}});
    ASSERT_TRUE(fechar()) << messages->texts().join('|').toStdString();
    EXPECT_EQ(db().value("select list(VALOR, ' ') from (select VALOR from LANCAMENTO_A_RECEBER "
                         "order by PARCELA)")
                  .toString(),
              "0.08 0.02 0.02 0.02 0.02 0.02 0.02 0.02 0.02 0.02 0.02 0.02");
    EXPECT_EQ(db().value("select count(*) from LANCAMENTO_A_RECEBER where VALOR <= 0").toInt(), 0);
}

// A credit condition paid in cash leaves nothing to receive: no instalments of 0,00; the
// cash movement is posted with its two links, the second at 0,00.
TEST_F(FechamentoCupom, ACreditConditionPaidInCashWritesNoInstalments)
{
    db().execute("update FORMAPAGAMENTO set GERACREDIARIO = 'S', FORMACALCULO = '030/060/090/', "
                 "QTDPARCELAS = 3 where ID = 1");
    payWith({{101, "100"}});
    ASSERT_TRUE(fechar()) << messages->texts().join('|').toStdString();
    EXPECT_EQ(count("select count(*) from LANCAMENTO_A_RECEBER"), 0);
    auto q = db().query("select ID_PLANO_CONTA, VALOR from CUPOMFISCAL_CAIXA_MOVIMENTO where ID_CUPOM = 900 "
                        "order by ID_PLANO_CONTA");
    QStringList links;
    while (q.next())
        links << QStringLiteral("%1:%2").arg(q.value(0).toInt()).arg(q.value(1).toDouble());
    EXPECT_EQ(links, (QStringList{"11:100", "12:0"}));
}

TEST_F(FechamentoCupom, AConditionWithoutDaysForEveryInstalmentIsRefusedBeforeThePayment)
{
    db().execute("update FORMAPAGAMENTO set GERACREDIARIO = 'S', FORMACALCULO = '030/060/', "
                 "QTDPARCELAS = 3 where ID = 1");
    bool dialogo = false;
    onDialog = [&](QDialog *) { dialogo = true; return -1; };
    EXPECT_FALSE(fechar());
    EXPECT_FALSE(dialogo);
    EXPECT_EQ(count("select count(*) from CUPOMPAGAMENTO"), 0);
}

// A condition that leaves the payment dialog without a type to choose is told before the
// dialog opens, with where to link one: the cashier saw an empty list and "Antes do valor
// selecione o Tipo de Pagamento.".
TEST_F(FechamentoCupom, AConditionWithoutAPaymentTypeSaysWhereToLinkOneBeforeThePayment)
{
    const struct
    {
        const char *todos, *geraCrediario;
        QList<int> ligados;
        const char *aviso;
    } casos[] = {
        {"N", "N", {},
         "Atenção...\rA Forma de Pagamento \"A VISTA\" não tem nenhum Tipo de Pagamento "
         "vinculado.\rVincule os tipos que ela aceita em Tributos - Movimentos > Formas de "
         "Pagamento, no quadro \"Tipos de Pagamento / Recebimento aceitos\", ou marque nela "
         "\"Aderir a todos os Tipos de Pagamento/Recebimento\"."},
        {"N", "N", {103},
         "Atenção...\rA Forma de Pagamento \"A VISTA\" não gera Contas à Receber, e todos os "
         "Tipos de Pagamento que ela aceita geram.\rVincule a ela um tipo que não gere "
         "(Dinheiro, Cartão...) em Tributos - Movimentos > Formas de Pagamento, no quadro "
         "\"Tipos de Pagamento / Recebimento aceitos\"."},
        {"N", "N", {101, 103}, nullptr}, // cash is offered
        {"S", "N", {}, nullptr},
    };
    for (const auto &c : casos) {
        db().execute("delete from FORMAPAGAMENTO_TIPOPAGAMENTO");
        db().execute("update FORMAPAGAMENTO set TODOS_TIPOPAGAMENTO = :pa0, GERACREDIARIO = :pa1 "
                     "where ID = 1",
                     {QString::fromLatin1(c.todos), QString::fromLatin1(c.geraCrediario)});
        for (int tipo : c.ligados)
            db().execute("insert into FORMAPAGAMENTO_TIPOPAGAMENTO (ID_EMPRESA, ID_FORMAPAGAMENTO, "
                         "ID_TIPOPAGAMENTO) values (1, 1, :pa0)",
                         {tipo});
        QStringList oferecidos;
        onDialog = [&](QDialog *dlg) {
            if (auto *d = qobject_cast<TfNFCupomEfetuaPagamento *>(dlg)) {
                d->show();
                for (int i = 0; i < d->ComboTipoPagamento->count(); ++i)
                    oferecidos << d->ComboTipoPagamento->itemText(i);
            }
            return int(QDialog::Rejected);
        };
        messages->clear();
        EXPECT_FALSE(fechar());
        if (c.aviso) {
            EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(c.aviso)});
            EXPECT_TRUE(oferecidos.isEmpty()) << "the dialog opened";
        } else {
            EXPECT_FALSE(oferecidos.isEmpty()) << c.todos << c.ligados.size();
            // The dialog opened; only its cancelling is told.
            EXPECT_FALSE(messages->contains("Tipo de Pagamento"))
                << messages->texts().join('|').toStdString();
        }
    }
    // With no payment type registered, a condition that takes all of them says so too.
    db().execute("delete from TIPOPAGAMENTO");
    messages->clear();
    EXPECT_FALSE(fechar());
    EXPECT_EQ(messages->texts(),
              QStringList{"Atenção...\rNenhum Tipo de Pagamento está cadastrado para a Forma de "
                          "Pagamento \"A VISTA\".\rCadastre os tipos que a loja recebe (Dinheiro, "
                          "Cartão, Crediário...) em Tributos - Movimentos > Tipo de Pagamentos."});
}

TEST_F(FechamentoCupom, AFailureAtTheCashStepLeavesEveryTableAsBefore)
{
    const QStringList antes = snapshot();
    serverConnections().Conexao->executeDirect(
        "create exception E_TESTE_CAIXA 'caixa indisponivel'");
    serverConnections().Conexao->executeDirect("create trigger T_TESTE_CAIXA for CAIXA_MOVIMENTO before insert as "
                                               "begin exception E_TESTE_CAIXA; end");
    payWith({{101, "100"}});
    EXPECT_FALSE(fechar());
    EXPECT_EQ(snapshot(), antes);
    EXPECT_EQ(count("select count(*) from LOG where ACAO = 'F'"), 0);
}

TEST_F(FechamentoCupom, CancellingThePaymentWritesNothing)
{
    onDialog = [](QDialog *dlg) {
        auto *d = qobject_cast<TfNFCupomEfetuaPagamento *>(dlg);
        d->show();
        UserInput::clickOn(d->BotaoCancela);
        return d->result();
    };
    const QStringList antes = snapshot();
    EXPECT_FALSE(fechar());
    EXPECT_TRUE(messages->contains("Operação de Fechamento Cancelada."));
    EXPECT_EQ(snapshot(), antes);
}

// A payment in cheque takes the cheques before anything is written. Leaving the cheque dialog
// takes the payment again: given up there, the sale stays open as it was, with no payment
// "CHEQUE" and no cheque anywhere; paid then in cash, it closes in cash alone.
TEST_F(FechamentoCupom, LeavingTheChequesTakesThePaymentAgainAndWritesNothing)
{
    comCheque();
    for (const bool desiste : {true, false}) {
        SCOPED_TRACE(desiste ? "payment given up" : "paid in cash");
        messages->clear();
        int pagamentos = 0, cheques = 0;
        onDialog = [&](QDialog *dlg) {
            if (auto *c = qobject_cast<TfCadCheque_Externo_Venda *>(dlg)) {
                ++cheques;
                c->show();
                EXPECT_EQ(c->editValorTotalCheques->text(), "100,00");
                UserInput::clickOn(c->bbCancelar);
                return c->result();
            }
            auto *d = qobject_cast<TfNFCupomEfetuaPagamento *>(dlg);
            if (!d)
                return -1;
            d->show();
            if (++pagamentos == 2 && desiste) {
                UserInput::clickOn(d->BotaoCancela);
                return d->result();
            }
            choose(d->ComboTipoPagamento, pagamentos == 1 ? 104 : 101);
            UserInput::typeAndLeave(d->EditValorPago, "100,00");
            UserInput::clickOn(d->botaoSim);
            return d->result();
        };
        const QStringList antes = snapshot();
        EXPECT_EQ(fechar(), !desiste);
        EXPECT_EQ(cheques, 1);
        EXPECT_EQ(pagamentos, 2);
        EXPECT_EQ(messages->texts().value(0),
                  "Atenção...\rOs cheques do pagamento não foram cadastrados: nada foi gravado.\r"
                  "Informe de novo o pagamento, ou cancele-o.");
        EXPECT_EQ(count("select count(*) from CHEQUE_EXTERNO where NUM_NOTA = 900"), 0);
        if (desiste) {
            EXPECT_EQ(messages->texts().value(1), "Atenção...\rOperação de Fechamento Cancelada.");
            EXPECT_EQ(snapshot(), antes);
            EXPECT_FALSE(dialogTexts.contains("CUPOM GRAVADO E FECHADO COM SUCESSO !!!"));
        } else {
            EXPECT_EQ(db().value("select list(ID_TIPOPAGAMENTO || ':' || cast(VALOR as integer)) from "
                                 "CUPOMPAGAMENTO where IDCUPOM = 900").toString(), "101:100");
            EXPECT_EQ(db().value("select VALIDADO from CUPOMFISCAL where IDCUPOM = 900").toString().trimmed(), "S");
        }
    }
}

// The cheques typed are written by the closing, in its transaction: with the sale when it
// closes, not at all when the closing fails after they were typed.
TEST_F(FechamentoCupom, TheChequesTypedAreWrittenWithTheClosingAndNotWithoutIt)
{
    comCheque();
    onDialog = [](QDialog *dlg) {
        if (auto *c = qobject_cast<TfCadCheque_Externo_Venda *>(dlg)) {
            c->show();
            UserInput::type(c->DBEditAgencia, "0001");
            UserInput::type(c->DBEditConta, "12345-6");
            UserInput::type(c->DBEditNum_Cheque, "000123");
            UserInput::clickOn(c->bbGravar);
            return c->result();
        }
        auto *d = qobject_cast<TfNFCupomEfetuaPagamento *>(dlg);
        if (!d)
            return -1;
        d->show();
        choose(d->ComboTipoPagamento, 104);
        UserInput::typeAndLeave(d->EditValorPago, "100,00");
        UserInput::clickOn(d->botaoSim);
        return d->result();
    };
    const QString cheques = "select count(*) from CHEQUE_EXTERNO where NUM_NOTA = 900";
    serverConnections().Conexao->executeDirect(
        "create exception E_TESTE_CAIXA 'caixa indisponivel'");
    serverConnections().Conexao->executeDirect("create trigger T_TESTE_CAIXA for CAIXA_MOVIMENTO before insert as "
                                               "begin exception E_TESTE_CAIXA; end");
    EXPECT_FALSE(fechar());
    EXPECT_EQ(count(cheques), 0);
    EXPECT_EQ(count("select count(*) from LOG where TABELA = 'Cheque_Externo'"), 0);
    serverConnections().Conexao->executeDirect("drop trigger T_TESTE_CAIXA");

    messages->clear();
    ASSERT_TRUE(fechar()) << messages->texts().join('|').toStdString();
    EXPECT_EQ(db().value("select NUM_CHEQUE || '|' || cast(VALOR as integer) || '|' || ID_CLIENTE || '|' || "
                         "CORRENTISTA || '|' || NUM_OS from CHEQUE_EXTERNO where NUM_NOTA = 900").toString(),
              "123|100|10|MARIA SOUZA|0");
    // The payment of the failed closing is not taken twice.
    EXPECT_EQ(db().value("select list(ID_TIPOPAGAMENTO || ':' || cast(VALOR as integer)) from "
                         "CUPOMPAGAMENTO where IDCUPOM = 900").toString(), "104:100");
    EXPECT_EQ(count("select count(*) from LOG where TABELA = 'Cheque_Externo'"), 1);
}

// The whole road from the sale screen: F12 on the sale being edited, the payment, the receipt
// on the workstation's printer, the customer's label, and the screen showing a closed sale.
TEST_F(FechamentoCupom, F12OnTheScreenClosesPrintsTheReceiptAndTheLabel)
{
    DMRelServer = new TDMRelServer();
    DMRelClient = new TDMRelClient();
    const int pausa = EventWait::resultPauseMs;
    EventWait::resultPauseMs = 0;
    setting("IMPRIMIR_ETIQUETA_NFCUPOM", "S");
    const QString porta = m_dir.filePath("impressora");
    IniFile ini(PastaExecutavel() + "ConfigCaminhos.ini");
    ini.writeString("ConfiguracaoImpressoras", "MODELO_ID", "1");
    ini.writeString("ConfiguracaoImpressoras", "PORTA", porta);
    ASSERT_TRUE(ini.save());
    auto form = openScreen();
    ASSERT_TRUE(saleRecords().cdsCupomRel->locate("IDCUPOM", 900));
    UserInput::press(form->Grid, Qt::Key_F2);
    ASSERT_TRUE(saleRecords().cdsCupomFiscal->isEditing());

    payWith({{101, "50,00"}, {102, "60,00"}});
    const auto pagamento = onDialog;
    QStringList previas;
    onDialog = [&](QDialog *d) {
        if (auto *p = qobject_cast<ReportPreview *>(d)) {
            previas << p->windowTitle();
            return int(QDialog::Accepted);
        }
        return pagamento(d);
    };
    // The wait windows shown on the way, by their first text.
    struct Esperas : QObject
    {
        QStringList textos;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Show)
                if (auto *m = qobject_cast<TfrmMensagem *>(o))
                    textos << m->lblMensagem->text();
            return false;
        }
    } esperas;
    qApp->installEventFilter(&esperas);
    {
        QWidget *foco = form->focusWidget();
        UserInput::press(foco && foco->isVisible() ? foco : form.get(), Qt::Key_F12);
    }
    qApp->removeEventFilter(&esperas);
    EXPECT_EQ(esperas.textos, (QStringList{"Validando registro inserido...", "Validando dados da Nota Fiscal...",
                                           "Aguarde... salvando cupom.",
                                           "Aguarde... iniciando processo de baixa de estoque.",
                                           "Aguarde... iniciando processo de impressão do cupom."}));
    EXPECT_EQ(db().value("select VALIDADO from CUPOMFISCAL where IDCUPOM = 900").toString().trimmed(), "S")
        << messages->texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(db().value("select TROCO from CUPOMFISCAL where IDCUPOM = 900").toDouble(), 10);
    QFile impressa(porta);
    ASSERT_TRUE(impressa.open(QIODevice::ReadOnly));
    const QByteArray recibo = impressa.readAll();
    EXPECT_TRUE(recibo.contains("Numero Cupom :900\n"));
    EXPECT_TRUE(recibo.contains("TROCO                   10,00\n")) << recibo.toStdString();
    EXPECT_EQ(previas, QStringList{"Etiqueta de remessa"});
    EXPECT_TRUE(dialogTexts.contains("CUPOM GRAVADO E FECHADO COM SUCESSO !!!"));
    EXPECT_TRUE(form->ac_reimpressao->isEnabled());
    EXPECT_FALSE(form->btnFecharCupom->isVisibleTo(form.get()));
    // The day's totals under the list count the sale among the closed ones (100,00 net).
    EXPECT_EQ(form->LQuantidade->text(), "1");
    EXPECT_EQ(form->LQuantidadeNaoFechado->text(), "0");
    EXPECT_EQ(form->LTotalValorLiquidoNaoFechado->text(), "R$ 0,00");
    activate(form.get());
    QWidget *foco = form->focusWidget();
    UserInput::press(foco && foco->isVisible() ? foco : form.get(), Qt::Key_F4);
    screenshotIfAsked(form.get(), "nfcupom_fechado");

    form.reset();
    delete DMRelClient;
    delete DMRelServer;
    DMRelClient = nullptr;
    DMRelServer = nullptr;
    EventWait::resultPauseMs = pausa;
}

TEST_F(FechamentoCupom, AProductWithoutStockIsToldAndTheClosingAndReopeningGoOn)
{
    db().execute("delete from PRODUTOESTOQUE where ID_PRODUTO = :pa0", {m_product});
    payWith({{101, "100"}});
    ASSERT_TRUE(fechar());
    EXPECT_TRUE(messages->contains(QStringLiteral("O Estoque do ID :%1 , não foi baixado.").arg(m_product)));
    TFechamentoCupom f(900, "C");
    ASSERT_TRUE(f.Reabrir());
    EXPECT_TRUE(messages->contains(QStringLiteral("Atenção... o Estoque do ID :%1 , não foi somado.").arg(m_product)));
}

// An exchange takes the goods back: no cash book, no payment, the net total becomes store credit.
TEST_F(FechamentoCupom, AnExchangeAddsTheStockBackAndCreditsTheCustomer)
{
    db().execute("update CUPOMFISCAL set TIPO_OPERACAO = 'T' where IDCUPOM = 900");
    setting("UTILIZA_CAIXA_TESOURARIA", "S"); // a closed cash book does not matter here
    db().execute("insert into CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, VALOR_HAVER, VALOR_HAVER_USADO) "
                 "values (10, 1, 5, 0)");
    bool dialogo = false;
    onDialog = [&](QDialog *d) {
        dialogo = dialogo || qobject_cast<TfNFCupomEfetuaPagamento *>(d);
        return -1;
    };
    const QStringList antes = snapshot();
    const double estoqueAntes = estoque();
    TFechamentoCupom f(900, "T");
    ASSERT_TRUE(f.Fechar()) << messages->texts().join('|').toStdString();
    EXPECT_FALSE(dialogo);
    EXPECT_DOUBLE_EQ(estoque(), estoqueAntes + 2);
    const QStringList depois = snapshot();
    EXPECT_EQ(depois.mid(2), antes.mid(2)); // no payments, instalments nor cash movement
    auto haver = [&] { return db().value("select VALOR_HAVER from CLIENTE_TROCA_HAVER where ID_CLIENTE = 10").toDouble(); };
    EXPECT_DOUBLE_EQ(haver(), 105);

    ASSERT_TRUE(f.Reabrir());
    EXPECT_DOUBLE_EQ(estoque(), estoqueAntes);
    EXPECT_DOUBLE_EQ(haver(), 5);
}

// The credit a sale uses is what the customer has when it closes, not when it was typed: with
// 50,00 left (the rest spent meanwhile), a sale using 60,00 of it is refused and writes
// nothing; with 60,00 it closes and the credit is spent to the cent. An exchange whose credit
// the customer has spent is not reopened: its 100,00 would leave a negative balance.
TEST_F(FechamentoCupom, CreditIsSpentAsItStandsAtTheClosingAndNeverBelowZero)
{
    db().execute("insert into CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, VALOR_HAVER, "
                 "VALOR_HAVER_USADO) values (10, 1, 110, 60)");
    db().execute("update CUPOMFISCAL set TOTALTROCA = 60, TOTALLIQUIDO = 40 where IDCUPOM = 900");
    const auto haver = [&] {
        return db().value("select VALOR_HAVER || '|' || VALOR_HAVER_USADO from "
                          "CLIENTE_TROCA_HAVER where ID_CLIENTE = 10").toString();
    };
    // The money tables but the user's cash of the day, which the closing opens first.
    const auto dinheiro = [&] {
        QStringList linhas = moneyTables();
        linhas.removeIf([](const QString &l) { return l.startsWith("CAIXA: "); });
        return linhas;
    };
    const QStringList antes = snapshot();
    const QStringList dinheiroAntes = dinheiro();
    payWith({{101, "40"}});
    EXPECT_FALSE(fechar());
    EXPECT_TRUE(messages->contains("O Saldo em Haver do cliente agora é de R$ 50,00, menos que os "
                                   "R$ 60,00 de Troca/Devolução deste cupom"))
        << messages->texts().join('|').toStdString();
    EXPECT_EQ(snapshot(), antes);
    EXPECT_EQ(dinheiro(), dinheiroAntes);

    db().execute("update CLIENTE_TROCA_HAVER set VALOR_HAVER_USADO = 50 where ID_CLIENTE = 10");
    messages->clear();
    // The payment window names the credit as what it is, apart from the discount: 100,00
    // less 60,00 of credit leaves 40,00 to receive.
    const auto pagar = onDialog;
    QStringList resumo;
    onDialog = [&](QDialog *d) {
        if (auto *p = qobject_cast<TfNFCupomEfetuaPagamento *>(d)) {
            p->show();
            resumo << p->LDesconto->text() << p->LCredito->text() << p->LTotalReceber->text();
            EXPECT_TRUE(p->LCredito->isVisible());
            screenshotIfAsked(p, "efetua-pagamento-credito");
        }
        return pagar(d);
    };
    ASSERT_TRUE(fechar()) << messages->texts().join('|').toStdString();
    EXPECT_EQ(resumo, (QStringList{"0,00", "60,00", "40,00"}));
    onDialog = pagar;
    EXPECT_EQ(haver(), "110.00|110.00");
    TFechamentoCupom venda(900, "C");
    ASSERT_TRUE(venda.Reabrir());
    EXPECT_EQ(haver(), "110.00|50.00");

    // An exchange of 100,00 credited, and 70,00 of the credit spent since.
    aSale(901, "N", "E", 100, 100);
    anItem(901, 1, 2, 50);
    db().execute("update CUPOMFISCAL set TIPO_OPERACAO = 'T' where IDCUPOM = 901");
    TFechamentoCupom troca(901, "T");
    ASSERT_TRUE(troca.Fechar()) << messages->texts().join('|').toStdString();
    EXPECT_EQ(haver(), "210.00|50.00");
    db().execute("update CLIENTE_TROCA_HAVER set VALOR_HAVER_USADO = 120 where ID_CLIENTE = 10");
    const double estoqueAntes = estoque();
    messages->clear();
    EXPECT_FALSE(troca.Reabrir());
    EXPECT_TRUE(messages->contains("O haver que esta troca deu ao cliente já foi usado: o Saldo "
                                   "em Haver agora é de R$ 90,00, menos que os R$ 100,00 da troca."))
        << messages->texts().join('|').toStdString();
    EXPECT_EQ(haver(), "210.00|120.00");
    EXPECT_DOUBLE_EQ(estoque(), estoqueAntes);
    EXPECT_EQ(db().value("select VALIDADO from CUPOMFISCAL where IDCUPOM = 901").toString().trimmed(),
              "S");
}

TEST_F(FechamentoCupom, AClosedCashBookStopsTheClosingInItsOwnWindow)
{
    setting("UTILIZA_CAIXA_TESOURARIA", "S"); // no cash of the day is opened by itself
    bool dialogo = false;
    onDialog = [&](QDialog *d) {
        dialogo = dialogo || qobject_cast<TfNFCupomEfetuaPagamento *>(d);
        return -1;
    };
    EXPECT_FALSE(fechar());
    EXPECT_FALSE(dialogo);
    EXPECT_TRUE(dialogTexts.join('|').contains("O Caixa esta FECHADO ou NÃO ABERTO para o Usuário !!!"));
}

TEST_F(FechamentoCupom, TheCfopsSharesOfTheNetTotalGoToTheAdditionalInformation)
{
    db().execute("update CFOP set PERC_RA = 10, PERC_SERVICO = 5 where ID = '5.102'");
    setting("INF_ADD_INDUSTRIALIZACAO", "Industrializacao:");
    setting("INF_ADD_MAO_OBRA", "Mao de obra:");
    db().execute("update CUPOMFISCAL set INFORMACOES_ADD_COMPLEMENTARES = 'Entrega na loja' where IDCUPOM = 900");
    payWith({{101, "100"}});
    ASSERT_TRUE(fechar()) << messages->texts().join('|').toStdString();
    EXPECT_EQ(db().value("select INFORMACOES_ADD_COMPLEMENTARES from CUPOMFISCAL where IDCUPOM = 900").toString(),
              "Entrega na loja Industrializacao: R$ 10,00 Mao de obra: R$ 5,00 Total: R$ 100,00");
}

// A dialog the test showed and closed took the activation: the screen gets it back, as it
// does on a desktop when the dialog goes, so that its keys reach it.
void reativar(QWidget *form)
{
    QApplication::setActiveWindow(form);
    form->activateWindow();
}

// The wait windows shown while a test runs, by their main text.
struct EsperasDoFechamento : QObject
{
    EsperasDoFechamento() { qApp->installEventFilter(this); }
    ~EsperasDoFechamento() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            if (auto *m = qobject_cast<TfrmMensagem *>(o))
                textos << m->lblMensagem->text();
        return false;
    }
    QStringList textos;
};

// Limit 1.000,00, 600,00 still owed and 500,00 more on credit: 1.100,00 is over the limit,
// whether the saved sale is closed from its view or while it is being edited. No, or a wrong
// supervisor password, leaves it open; Yes and the password close it.
TEST_F(FechamentoCupom, TheCreditLimitIsAskedOnEveryCloseFromTheViewAndFromTheEdit)
{
    db().execute("update CLIENTE set LIMITE_CREDITO = 1000 where ID = 10");
    aReceivable(500, 10, QDate::currentDate().addDays(10), 600);
    db().execute("update FORMAPAGAMENTO set GERACREDIARIO = 'S', FORMACALCULO = '030/', QTDPARCELAS = 1 "
                 "where ID = 1");
    db().execute("update CUPOMITEM set QUANTIDADE = 10, VALORTOTAL = 500 where IDCUPOM = 900");
    db().execute("update CUPOMFISCAL set TOTALBRUTO = 500, TOTALLIQUIDO = 500 where IDCUPOM = 900");
    aSale(901, "N", "E", 500, 500);
    anItem(901, 1, 10, 50);
    db().execute("update PRODUTOESTOQUE set ESTOQUE = 50");
    db().execute("update CONFIGURACOES_GERAIS set SENHA_MASTER = :pa0", {StoredPasswords::master("654321")});
    auto senha = [](QDialog *d, const QString &texto) {
        auto *s = qobject_cast<TfSenhaMaster *>(d);
        s->show();
        s->EditSenhaMasterConfirma->setFocus();
        QTest::keyClicks(s->EditSenhaMasterConfirma, texto);
        QTest::mouseClick(s->bbOK, Qt::LeftButton);
        return s->result();
    };
    auto form = openScreen();
    auto validado = [&](int id) {
        return db().value("select VALIDADO from CUPOMFISCAL where IDCUPOM = :pa0", {id}).toString().trimmed();
    };
    auto devido = [&] {
        return db().value("select sum(VALOR) from LANCAMENTO_A_RECEBER where ID_CLIENTE = 10").toDouble();
    };
    // Each road to the close, answered in three ways.
    const struct
    {
        const char *nome;
        int venda;
        bool editando;
    } caminhos[] = {{"da visualização", 900, false}, {"da edição", 901, true}};
    for (const auto &c : caminhos) {
        SCOPED_TRACE(c.nome);
        reativar(form.get());
        if (form->Paginas->currentWidget() == form->pagCadastro)
            QTest::keyClick(form->DBEditIDCliente, Qt::Key_F4); // back to the list
        UserInput::clickOn(form->bbLocalizar);
        ASSERT_TRUE(saleRecords().cdsCupomRel->locate("IDCUPOM", c.venda));
        form->Grid->setFocus();
        QTest::keyClick(form->Grid, c.editando ? Qt::Key_F2 : Qt::Key_F4);
        ASSERT_EQ(saleRecords().cdsCupomFiscal->isEditing(), c.editando);
        ASSERT_TRUE(form->btnFecharCupom->isVisible());
        auto fechar = [&] {
            reativar(form.get());
            if (c.editando)
                QTest::keyClick(form->DBEditIDCliente, Qt::Key_F12);
            else
                QTest::mouseClick(form->btnFecharCupom, Qt::LeftButton);
        };

        bool pagamento = false;
        onDialog = [&](QDialog *d) {
            pagamento = pagamento || qobject_cast<TfNFCupomEfetuaPagamento *>(d);
            return -1;
        };
        messages->clear();
        messages->answerNo();
        fechar();
        EXPECT_TRUE(messages->contains("O Cliente MARIA SOUZA excedeu o limite de crédito! Limite: 1.000,00."));
        EXPECT_FALSE(pagamento);
        EXPECT_EQ(validado(c.venda), "N");

        messages->answerYes();
        onDialog = [&](QDialog *d) {
            pagamento = pagamento || qobject_cast<TfNFCupomEfetuaPagamento *>(d);
            return qobject_cast<TfSenhaMaster *>(d) ? senha(d, "errada") : -1;
        };
        fechar();
        EXPECT_FALSE(pagamento);
        EXPECT_EQ(validado(c.venda), "N");

        messages->answerYes();
        payWith({{103, "500,00"}});
        const auto pagar = onDialog;
        onDialog = [&](QDialog *d) { return qobject_cast<TfSenhaMaster *>(d) ? senha(d, "654321") : pagar(d); };
        EsperasDoFechamento esperas;
        fechar();
        EXPECT_EQ(validado(c.venda), "S") << messages->texts().join('|').toStdString();
        // The close shows its wait windows on either road.
        EXPECT_EQ(esperas.textos.mid(0, 1), QStringList{"Validando registro inserido..."});
        EXPECT_TRUE(esperas.textos.contains("Aguarde... iniciando processo de baixa de estoque."));
    }
    EXPECT_DOUBLE_EQ(devido(), 600 + 500 + 500);
}

// A payment cancelled while the sale is being typed leaves it as it was before the close: not
// saved, still on the screen being edited, and saved later as any typed sale.
TEST_F(FechamentoCupom, ACancelledPaymentLeavesTheTypedSaleUnsavedOnTheScreen)
{
    auto form = openScreen();
    ASSERT_TRUE(saleRecords().cdsCupomRel->locate("IDCUPOM", 900));
    form->Grid->setFocus();
    QTest::keyClick(form->Grid, Qt::Key_F2);
    ASSERT_TRUE(saleRecords().cdsCupomFiscal->isEditing());
    form->DBEditNum_Orcamento->setFocus();
    form->DBEditNum_Orcamento->selectAll();
    QTest::keyClicks(form->DBEditNum_Orcamento, "77");
    const QStringList antes = snapshot();
    const int logs = count("select count(*) from LOG");
    ASSERT_EQ(db().value("select NUM_ORCAMENTO from CUPOMFISCAL where IDCUPOM = 900").toInt(), 0);
    onDialog = [](QDialog *dlg) {
        auto *d = qobject_cast<TfNFCupomEfetuaPagamento *>(dlg);
        if (!d)
            return -1;
        d->show();
        QTest::mouseClick(d->BotaoCancela, Qt::LeftButton);
        return d->result();
    };
    EsperasDoFechamento esperas;
    QTest::keyClick(form->DBEditNum_Orcamento, Qt::Key_F12);
    EXPECT_TRUE(messages->contains("Operação de Fechamento Cancelada."));
    EXPECT_EQ(esperas.textos, QStringList{"Validando registro inserido..."});
    EXPECT_EQ(snapshot(), antes);
    EXPECT_EQ(db().value("select NUM_ORCAMENTO from CUPOMFISCAL where IDCUPOM = 900").toInt(), 0);
    EXPECT_EQ(count("select count(*) from LOG"), logs) << "no save was audited";
    EXPECT_TRUE(saleRecords().cdsCupomFiscal->isEditing());
    EXPECT_EQ(form->DBEditNum_Orcamento->text(), "77");

    reativar(form.get());
    QTest::keyClick(form->DBEditNum_Orcamento, Qt::Key_F6);
    EXPECT_EQ(db().value("select NUM_ORCAMENTO from CUPOMFISCAL where IDCUPOM = 900").toInt(), 77);
    EXPECT_EQ(db().value("select VALIDADO from CUPOMFISCAL where IDCUPOM = 900").toString().trimmed(), "N");
}

// A cash book that will refuse the closing is told when the sale is opened (F1), not only at
// F12 after the items are rung up; opening it writes no cash book. Where the company makes
// the day's cash book at the first closing, nothing is said.
TEST_F(FechamentoCupom, AClosedCashBookIsToldWhenTheSaleIsOpened)
{
    auto form = openScreen();
    for (const char *tesouraria : {"S", "N"}) {
        SCOPED_TRACE(tesouraria);
        setting("UTILIZA_CAIXA_TESOURARIA", tesouraria);
        reativar(form.get());
        if (form->Paginas->currentWidget() == form->pagCadastro) {
            messages->answerYes(2);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        dialogTexts.clear();
        const int caixas = count("select count(*) from CAIXA where ID > 0");
        reativar(form.get());
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form->Grid,
                        Qt::Key_F1);
        ASSERT_TRUE(saleRecords().cdsCupomFiscal->isEditing());
        EXPECT_EQ(dialogTexts.join('|').contains("O Caixa esta FECHADO ou NÃO ABERTO para o Usuário !!!"),
                  QString(tesouraria) == "S")
            << dialogTexts.join('|').toStdString();
        EXPECT_EQ(count("select count(*) from CAIXA where ID > 0"), caixas);
        // The sale can still be typed: the customer box has the keyboard.
        EXPECT_EQ(QApplication::focusWidget(), form->DBEditIDCliente);
    }
}

// The cheque dialog left and the payment cancelled: the typed sale stays open and F12, pressed
// where the keyboard is, takes the closing again, as the button does.
TEST_F(FechamentoCupom, F12ClosesTheSaleAgainAfterTheChequesWereLeft)
{
    comCheque();
    auto form = openScreen();
    ASSERT_TRUE(saleRecords().cdsCupomRel->locate("IDCUPOM", 900));
    form->Grid->setFocus();
    QTest::keyClick(form->Grid, Qt::Key_F2);
    ASSERT_TRUE(saleRecords().cdsCupomFiscal->isEditing());
    form->DBEditNum_Orcamento->setFocus();
    int pagamentos = 0;
    onDialog = [&](QDialog *dlg) {
        if (auto *c = qobject_cast<TfCadCheque_Externo_Venda *>(dlg)) {
            c->show();
            UserInput::clickOn(c->bbCancelar);
            return c->result();
        }
        auto *d = qobject_cast<TfNFCupomEfetuaPagamento *>(dlg);
        if (!d)
            return -1;
        d->show();
        if (++pagamentos % 2 == 0) {
            UserInput::clickOn(d->BotaoCancela);
            return d->result();
        }
        choose(d->ComboTipoPagamento, 104);
        UserInput::typeAndLeave(d->EditValorPago, "100,00");
        UserInput::clickOn(d->botaoSim);
        return d->result();
    };
    QTest::keyClick(form->DBEditNum_Orcamento, Qt::Key_F12);
    ASSERT_EQ(pagamentos, 2);
    EXPECT_TRUE(saleRecords().cdsCupomFiscal->isEditing());
    // The window comes back to the front as the desktop brings it; the key goes to whatever
    // holds the keyboard there.
    reativar(form.get());
    QWidget *teclado = QApplication::focusWidget();
    ASSERT_TRUE(teclado && form->isAncestorOf(teclado))
        << (teclado ? teclado->objectName().toStdString() : std::string("nothing"));
    QTest::keyClick(teclado, Qt::Key_F12);
    EXPECT_EQ(pagamentos, 4);
}

// The sales list, the first time it opens, shows its amounts and rates with two decimals.
TEST_F(FechamentoCupom, TheSalesListShowsTwoDecimalsWhenItFirstOpens)
{
    aSale(901, "N", "E", 35.8, 43);
    db().execute("update CUPOMFISCAL set TAXADESCONTO = 2.5 where IDCUPOM = 901");
    auto form = openScreen();
    const QAbstractItemModel *m = form->Grid->model();
    int linha = -1;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == "901")
            linha = r;
    ASSERT_GE(linha, 0);
    QStringList colunas;
    for (int c = 0; c < m->columnCount(); ++c)
        colunas << m->headerData(c, Qt::Horizontal).toString();
    auto celula = [&](const char *titulo) {
        return m->index(linha, int(colunas.indexOf(QString::fromUtf8(titulo)))).data().toString();
    };
    EXPECT_EQ(celula("Total Bruto"), "35,80");
    EXPECT_EQ(celula("Total Líquido"), "43,00");
    EXPECT_EQ(celula("% Desconto"), "2,50");
    screenshotIfAsked(form.get(), "NFCupom-lista");
}

// A sale is its goods, and its change comes from the cash handed over. A sale without items is
// refused before the payment, on the screen (F12 on the sale typed or only viewed) and by the
// closing itself, writing nothing; a card above the balance with no cash is refused in the
// payment dialog, and leaving it closes nothing. Cash 50,00 and a card of 40,00 on 85,30 close
// with 4,70 of change: 45,30 reaches the cash book and 40,00 the other part.
TEST_F(FechamentoCupom, ASaleWithoutItemsOrWithChangeBeyondTheCashIsNotClosed)
{
    const QStringList antes = snapshot();
    const QStringList dinheiroAntes = moneyTables();
    db().execute("delete from CUPOMITEM where IDCUPOM = 900");
    bool dialogo = false;
    onDialog = [&](QDialog *d) {
        dialogo = dialogo || qobject_cast<TfNFCupomEfetuaPagamento *>(d);
        return -1;
    };
    const QString semItens =
        "Atenção...\rO Cupom não tem nenhum item: uma venda sem mercadorias não pode ser fechada.";
    for (const bool digitando : {false, true}) {
        SCOPED_TRACE(digitando ? "F12 on the sale being typed" : "the closing of a saved sale");
        messages->clear();
        if (digitando) {
            auto form = openScreen();
            ASSERT_TRUE(saleRecords().cdsCupomRel->locate("IDCUPOM", 900));
            UserInput::press(form->Grid, Qt::Key_F2);
            ASSERT_TRUE(saleRecords().cdsCupomFiscal->isEditing());
            UserInput::pressOnScreen(form.get(), Qt::Key_F12);
        } else {
            EXPECT_FALSE(fechar());
        }
        EXPECT_TRUE(messages->contains(semItens)) << messages->texts().join('|').toStdString();
        EXPECT_FALSE(dialogo);
        EXPECT_EQ(snapshot(), antes);
        EXPECT_EQ(moneyTables(), dinheiroAntes);
    }

    // 85,30: two units at 42,65.
    anItem(900, 1, 2, 42.65);
    db().execute("update CUPOMFISCAL set TOTALBRUTO = 85.30, TOTALLIQUIDO = 85.30 where IDCUPOM = 900");
    messages->clear();
    onDialog = [](QDialog *dlg) {
        auto *d = qobject_cast<TfNFCupomEfetuaPagamento *>(dlg);
        if (!d)
            return -1;
        d->show();
        choose(d->ComboTipoPagamento, 102);
        UserInput::typeAndLeave(d->EditValorPago, "90,00");
        EXPECT_FALSE(d->PanelPergunta->isVisible());
        QTest::mouseClick(d->BotaoCancela, Qt::LeftButton);
        return d->result();
    };
    EXPECT_FALSE(fechar());
    EXPECT_TRUE(messages->contains("Atenção...\rO troco só pode ser dado do dinheiro recebido.\r"
                                   "R$ 90,00 em CARTAO deixaria R$ 4,70 de troco, e o dinheiro "
                                   "recebido é de R$ 0,00.\rInforme no máximo R$ 85,30 em CARTAO."))
        << messages->texts().join('|').toStdString();
    EXPECT_TRUE(messages->contains("Operação de Fechamento Cancelada."));
    EXPECT_EQ(snapshot().mid(2), antes.mid(2));

    payWith({{101, "50,00"}, {102, "40,00"}});
    ASSERT_TRUE(fechar()) << messages->texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(db().value("select TROCO from CUPOMFISCAL where IDCUPOM = 900").toDouble(), 4.70);
    EXPECT_DOUBLE_EQ(db().value("select VALOR from CUPOMFISCAL_CAIXA_MOVIMENTO where ID_CUPOM = 900 "
                                "and ID_PLANO_CONTA = 11").toDouble(), 45.30);
    EXPECT_DOUBLE_EQ(db().value("select VALOR from CUPOMFISCAL_CAIXA_MOVIMENTO where ID_CUPOM = 900 "
                                "and ID_PLANO_CONTA = 12").toDouble(), 40);
    EXPECT_DOUBLE_EQ(db().value("select M.VALOR_CREDITO from CAIXA_MOVIMENTO M join "
                                "CUPOMFISCAL_CAIXA_MOVIMENTO L on L.ID_CAIXA_MOVIMENTO = M.ID "
                                "where L.ID_CUPOM = 900 and L.ID_PLANO_CONTA = 11").toDouble(), 45.30);
}

TEST(FechamentoCupomCalculo, AdditionalInformationOfTheCfopsShares)
{
    EXPECT_EQ(TFechamentoCupom::InformacoesAdicionais(0, 0, 100, "IND", "MO"), "");
    EXPECT_EQ(TFechamentoCupom::InformacoesAdicionais(10, 0, 1234.5, "IND", "MO"), "IND R$ 123,45");
    EXPECT_EQ(TFechamentoCupom::InformacoesAdicionais(0, 5, 2000, "IND", "MO"), " MO R$ 100,00 Total: R$ 2.000,00");
}

TEST(FechamentoCupomCalculo, InstalmentsAndConditionDays)
{
    EXPECT_EQ(TFechamentoCupom::ValoresParcelas(100, 3), (QList<double>{33.34, 33.33, 33.33}));
    EXPECT_EQ(TFechamentoCupom::ValoresParcelas(90, 3), (QList<double>{30, 30, 30}));
    // No instalment is zero or negative. 0,30 in 12: 0,03 each would be 0,36, so the cents
    // go evenly, 2 each, and the 6 left on the first: 0,08 + 11 x 0,02 = 0,30. 0,45 in 10:
    // 0,05 each is 0,50: 0,09 + 9 x 0,04. 0,05 in 10 has five cents: five instalments of 0,01.
    EXPECT_EQ(TFechamentoCupom::ValoresParcelas(0.30, 12),
              (QList<double>{0.08, 0.02, 0.02, 0.02, 0.02, 0.02, 0.02, 0.02, 0.02, 0.02, 0.02,
                             0.02}));
    EXPECT_EQ(TFechamentoCupom::ValoresParcelas(0.45, 10),
              (QList<double>{0.09, 0.04, 0.04, 0.04, 0.04, 0.04, 0.04, 0.04, 0.04, 0.04}));
    EXPECT_EQ(TFechamentoCupom::ValoresParcelas(0.05, 10), (QList<double>(5, 0.01)));
    EXPECT_EQ(TFechamentoCupom::ValoresParcelas(1000, 3), (QList<double>{333.34, 333.33, 333.33}));
    QList<int> dias;
    EXPECT_TRUE(TFechamentoCupom::DiasDaCondicao("030/060/090/x", dias));
    EXPECT_EQ(dias, (QList<int>{30, 60, 90}));
    EXPECT_FALSE(TFechamentoCupom::DiasDaCondicao("030/ab/", dias));
    // The database's instalment conditions: twenty slots, those past the instalments blank.
    EXPECT_TRUE(TFechamentoCupom::DiasDaCondicao("000/030/   /   /   /   /", dias));
    EXPECT_EQ(dias, (QList<int>{0, 30}));
}

} // namespace
