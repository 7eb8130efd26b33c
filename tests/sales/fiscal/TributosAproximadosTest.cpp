// The approximate taxes a consumer bears (Lei 12.741) on sales of any amount: closed from the
// sale screen, stored on the sale, written as vTotTrib in the NFC-e the authority takes, and
// printed on the receipt.

#include "fiscal/emission/EmissionFixture.h"

#include "sales/NFCupom.h"
#include "sales/closing/NFCupomEfetuaPagamento.h"
#include "screens/DescontoAcrescimo.h"
#include "support/LoopbackRawPrinter.h"
#include "support/UserInput.h"
#include "core/SaleRecords.h"

#include "../../fiscal/NFeDocumentos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <optional>

namespace {

const QDate kDiaVenda(2019, 8, 10);

} // namespace

class TributosAproximados : public EmissionTest
{
protected:
    void SetUp() override
    {
        EmissionTest::SetUp();
        // The counter sells with NFC-e in Minas Gerais; the authority answers as one does.
        config.set([this](IssuerConfigurationForTest::Registro &r) {
            r.Emit_Usar_NFCe = QStringLiteral("S");
            r.Emit_Usar_NFe_Direto = QStringLiteral("N");
            r.Emit_UF = QStringLiteral("MG");
            r.Emit_IE = QStringLiteral("0623079040081");
            r.WebService_UF = QStringLiteral("MG");
            r.Emit_Cidade = QStringLiteral("Belo Horizonte");
            r.Emit_CodigoCidade = 3106200;
            m_emissor = r;
        });
        sefaz.answerAsAnAuthority();
        db().execute("update or insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_PREVIDENCIA) "
                     "values (3106200, 'BELO HORIZONTE', 'Belo Horizonte', 'MG', 3106200)");
        aCustomer(Customer{});
        db().execute("update CLIENTE set ENDERECO = 'RUA B', ENDERECONUM = '5', BAIRRO = 'CENTRO', "
                     "CEP = '30110-000', UF = 'MG', ID_MUNICIPIO = 3106200, CPF = '529.982.247-25' "
                     "where ID = 10");
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO, "
                     "VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA) "
                     "values (101, 'DINHEIRO', 1, 1, 'N', 'N', 'S', 'N', 'N')");
        // The product's NCM in the IBPT table: 13,45 % federal for national goods, 17,28 % for
        // imported ones, 18 % of the state, 0,50 % of the municipality.
        db().execute("update FISCO_IBPT set NACIONAL_FEDERAL = 13.45, IMPORTADO_FEDERAL = 17.28, "
                     "ESTADUAL = 18, MUNICIPAL = 0.5 where ID = 1");
        db().execute("update PRODUTOESTOQUE set ESTOQUE = 1000");
        setting("UTILIZA_CAIXA_TESOURARIA", "N");
        setting("VENDA_A_VISTA_ID_PLANO_CONTA", 11);
        setting("VENDA_A_PRAZO_ID_PLANO_CONTA", 12);
        setting("SERIE_NFE_PRINCIPAL_EMPRESA", "1");
        setting("FORMA_EMITIR_NFE", 1);
        setting("FORMA_VISUALIZAR_PREDANFE", 1);
        IniFile ini(m_dir.filePath(QStringLiteral("ConfigCaminhos.ini")));
        ini.writeString(QStringLiteral("NFe"), QStringLiteral("DiretorioNFe"), m_dir.path());
        ASSERT_TRUE(ini.save());
        onDialog = [this](QDialog *d) { return janela(d); };
    }

    int janela(QDialog *d)
    {
        if (auto *j = qobject_cast<TfProgresso_NFe_NFCe *>(d)) {
            j->Aguardar = [](int) {};
            prepararComponente(*j);
            executar(*j);
            // The reprint window waits for its button.
            if (j->NFe_Executar == obImprimirDANFE)
                UserInput::clickOn(j->bbDANFE);
            memo = j->MemoInfo->toPlainText();
            return int(QDialog::Accepted);
        }
        if (auto *p = qobject_cast<TfNFCupomEfetuaPagamento *>(d)) {
            p->show();
            choose(p->ComboTipoPagamento, 101);
            UserInput::typeAndLeave(p->EditValorPago, pago);
            UserInput::clickOn(p->botaoSim);
            if (p->isVisible())
                UserInput::clickOn(p->btnFimSair);
            return p->result();
        }
        return -1;
    }

    // The receipt printer of the workstation (none while the sale closes: the NFC-e's
    // receipt is the one looked at).
    void impressora(const QString &modelo, quint16 porta = 0)
    {
        IniFile ini(m_dir.filePath(QStringLiteral("ConfigCaminhos.ini")));
        ini.writeString("ConfiguracaoImpressoras", "MODELO_ID", modelo);
        ini.writeString("ConfiguracaoImpressoras", "PORTA", QStringLiteral("127.0.0.1:%1").arg(porta));
        ASSERT_TRUE(ini.save());
    }

    // A sale of the day typed into the database (one item, its situation; its stored totals
    // those of the item unless given) and the screen on it as the cashier finds it in the
    // day's list (F4).
    std::unique_ptr<TfNFCupom> vendaNaTela(int venda, double quantidade, double preco, const char *cst,
                                           std::optional<double> totalGravado = std::nullopt)
    {
        const double total = totalGravado.value_or(quantidade * preco);
        aSale(venda, "N", "E", total, total, kDiaVenda);
        db().execute("update CUPOMFISCAL set SERIE = '1', HORA = '14:30:00' where IDCUPOM = :pa0", {venda});
        anItem(venda, 1, quantidade, preco, 0, 0, QString::fromLatin1(cst));
        impressora(QStringLiteral("0"));
        messages->clear();
        auto form = openScreen("C");
        voltarAoEmissor();
        form->AbrirListaPeriodo(kDiaVenda, kDiaVenda);
        EXPECT_TRUE(saleRecords().cdsCupomRel->locate(QStringLiteral("IDCUPOM"), venda));
        UserInput::press(form->Grid, Qt::Key_F4);
        return form;
    }

    // The closed sale's NFC-e issued by its button: the document the authority took, or empty.
    QString emitirNFCe(TfNFCupom &form, int venda)
    {
        QTabBar *abas = form.PaginaExtra->tabBar();
        QTest::mouseClick(abas, Qt::LeftButton, {},
                          abas->tabRect(form.PaginaExtra->indexOf(form.tshCadastroExtra)).center());
        EXPECT_TRUE(form.btnEmitirNFCe->isEnabled());
        QTest::mouseClick(form.btnEmitirNFCe, Qt::LeftButton);
        EXPECT_EQ(scalar("select NFE_SITUACAO from CUPOMFISCAL where IDCUPOM = :pa0", {venda}).toString(), "A")
            << memo.toStdString() << messages->texts().join('\n').toStdString();
        const auto pedidos = sefaz.received(QStringLiteral("NfeAutorizacao"));
        return pedidos.isEmpty() ? QString() : QString::fromUtf8(pedidos.last().body);
    }

    QString pago;
    QString memo;
};

// Four sales, of 4.000,00, 5.000,00, 50.000,00 and 250.000,00 (two units each), closed from
// the screen (F2, F12 paid in cash) and issued as NFC-e. The approximate taxes are their value
// at the NCM's rates, the federal one by the goods' origin, worked out by hand:
//   4.000,00 national:  federal 13,45 % = 538,00; state 18 % = 720,00; municipal 0,50 % = 20,00;
//                       1.278,00 in all.
//   5.000,00 national:  672,50 + 900,00 + 25,00 = 1.597,50.
//   50.000,00 imported (origin 1): federal 17,28 % = 8.640,00; state 9.000,00; municipal
//                       250,00; 17.890,00.
//   250.000,00 national: 33.625,00 + 45.000,00 + 1.250,00 = 79.875,00.
// The engine overflowed on price x quantity x rate from about 4.611,69 at 20 %.
TEST_F(TributosAproximados, SalesOfAnyAmountCarryTheirApproximateTaxesOnTheSaleTheNFCeAndTheReceipt)
{
    const struct
    {
        int venda;
        double preco; // of each of the two units
        const char *cst, *total, *nacional, *importado, *estadual, *municipal, *soma;
    } casos[] = {
        {41, 2000, "0102", "4000.00", "538.00", "0.00", "720.00", "20.00", "1278.00"},
        {42, 2500, "0102", "5000.00", "672.50", "0.00", "900.00", "25.00", "1597.50"},
        {43, 25000, "1102", "50000.00", "0.00", "8640.00", "9000.00", "250.00", "17890.00"},
        {44, 125000, "0102", "250000.00", "33625.00", "0.00", "45000.00", "1250.00", "79875.00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.total);
        aSale(c.venda, "N", "E", 100, 100, kDiaVenda);
        db().execute("update CUPOMFISCAL set SERIE = '1', HORA = '14:30:00' where IDCUPOM = :pa0", {c.venda});
        anItem(c.venda, 1, 2, c.preco, 0, 0, QString::fromLatin1(c.cst));
        pago = QString::fromLatin1(c.total).replace(QLatin1Char('.'), QLatin1Char(','));
        impressora(QStringLiteral("0"));
        messages->clear();

        auto form = openScreen("C");
        voltarAoEmissor();
        form->AbrirListaPeriodo(kDiaVenda, kDiaVenda);
        ASSERT_TRUE(saleRecords().cdsCupomRel->locate(QStringLiteral("IDCUPOM"), c.venda));
        UserInput::press(form->Grid, Qt::Key_F4);
        UserInput::pressOnScreen(form.get(), Qt::Key_F2);
        ASSERT_TRUE(saleRecords().cdsCupomFiscal->isEditing());
        UserInput::pressOnScreen(form.get(), Qt::Key_F12);
        ASSERT_EQ(scalar("select VALIDADO from CUPOMFISCAL where IDCUPOM = :pa0", {c.venda}).toString(), "S")
            << messages->texts().join('\n').toStdString();
        EXPECT_FALSE(messages->contains("Integer overflow")) << messages->texts().join('\n').toStdString();
        EXPECT_FALSE(messages->contains("Erro SQL"));

        // On the sale, to the cent.
        auto naVenda = [&](const char *coluna) {
            return QString::number(
                scalar(QStringLiteral("select %1 from CUPOMFISCAL where IDCUPOM = :pa0").arg(QLatin1String(coluna)),
                       {c.venda})
                    .toDouble(),
                'f', 2);
        };
        EXPECT_EQ(naVenda("TOTALLIQUIDO"), c.total);
        EXPECT_EQ(naVenda("TOTAL_IBPT_NACIONAL_FEDERAL"), c.nacional);
        EXPECT_EQ(naVenda("TOTAL_IBPT_IMPORTADO_FEDERAL"), c.importado);
        EXPECT_EQ(naVenda("TOTAL_IBPT_ESTADUAL"), c.estadual);
        EXPECT_EQ(naVenda("TOTAL_IBPT_MUNICIPAL"), c.municipal);

        // In the NFC-e the authority took, on the item and in the totals: issued from the
        // screen opened again with the workstation's receipt printer.
        form.reset();
        LoopbackRawPrinter termica;
        impressora(QStringLiteral("1"), termica.port());
        form = openScreen("C");
        voltarAoEmissor();
        form->AbrirListaPeriodo(kDiaVenda, kDiaVenda);
        ASSERT_TRUE(saleRecords().cdsCupomRel->locate(QStringLiteral("IDCUPOM"), c.venda));
        UserInput::press(form->Grid, Qt::Key_F4);
        QTabBar *abas = form->PaginaExtra->tabBar();
        QTest::mouseClick(abas, Qt::LeftButton, {},
                          abas->tabRect(form->PaginaExtra->indexOf(form->tshCadastroExtra)).center());
        ASSERT_TRUE(form->btnEmitirNFCe->isEnabled());
        QTest::mouseClick(form->btnEmitirNFCe, Qt::LeftButton);
        ASSERT_EQ(scalar("select NFE_SITUACAO from CUPOMFISCAL where IDCUPOM = :pa0", {c.venda}).toString(), "A")
            << memo.toStdString() << messages->texts().join('\n').toStdString();
        const QString enviado = QString::fromUtf8(sefaz.received(QStringLiteral("NfeAutorizacao")).last().body);
        const QString det = nfe_teste::entre(enviado, "<det nItem=\"1\">", "</det>");
        EXPECT_EQ(nfe_teste::entre(det, "<vTotTrib>", "</vTotTrib>"), QLatin1String(c.soma)) << det.toStdString();
        const QString totais = nfe_teste::entre(enviado, "<ICMSTot>", "</ICMSTot>");
        EXPECT_EQ(nfe_teste::entre(totais, "<vTotTrib>", "</vTotTrib>"), QLatin1String(c.soma));
        EXPECT_EQ(nfe_teste::entre(totais, "<vNF>", "</vNF>"), QLatin1String(c.total));

        // And on the receipt, printed from the sale ("Visualizar DANFE"), as the law asks (the
        // line wraps at the roll's width).
        ASSERT_TRUE(form->bbReimprimirDANFE->isEnabled());
        UserInput::clickOnItsTab(form->bbReimprimirDANFE);
        const QString soma = QLocale(QLocale::Portuguese, QLocale::Brazil)
                                 .toString(QString::fromLatin1(c.soma).toDouble(), 'f', 2);
        ASSERT_TRUE(termica.contacted()) << messages->texts().join('\n').toStdString();
        const QString recibo = QString::fromLatin1(termica.received());
        EXPECT_TRUE(recibo.contains(QStringLiteral("Tributos Totais Incidentes")));
        EXPECT_TRUE(recibo.contains(QStringLiteral("R$ ") + soma)) << soma.toStdString();
        form.reset();
    }
}

// Machines sold at the counter: one of 131.579,00 and one of 1.000.000,00, each closed from the
// screen (F2, F12 paid in cash, no change) and issued as NFC-e. Their PIS (1,65 %) and COFINS
// (7,6 %), worked out by hand:
//   131.579,00:   PIS 2.171,05 (2.171,0535); COFINS 10.000,00 (10.000,004).
//   1.000.000,00: PIS 16.500,00; COFINS 76.000,00.
// The sale's totals held four digits before the comma: the header was refused, the payment
// asked for R$ 0,00 and the sale was closed with the goods given away.
TEST_F(TributosAproximados, MachinesSoldAtTheCounterAreStoredAndClosedWithTheirMoneyAndTheirNFCe)
{
    const struct
    {
        int venda;
        double preco;
        const char *total, *pis, *cofins;
    } casos[] = {
        {51, 131579, "131579.00", "2171.05", "10000.00"},
        {52, 1000000, "1000000.00", "16500.00", "76000.00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.total);
        auto form = vendaNaTela(c.venda, 1, c.preco, "0102");
        db().execute("update CUPOMITEM set PIS = 1.65, COFINS = 7.6, VALOR_PIS = :pa0, VALOR_COFINS = :pa1 "
                     "where IDCUPOM = :pa2",
                     {QString::fromLatin1(c.pis), QString::fromLatin1(c.cofins), c.venda});
        pago = QString::fromLatin1(c.total).replace(QLatin1Char('.'), QLatin1Char(','));
        UserInput::pressOnScreen(form.get(), Qt::Key_F2);
        ASSERT_TRUE(saleRecords().cdsCupomFiscal->isEditing());
        UserInput::pressOnScreen(form.get(), Qt::Key_F12);
        ASSERT_EQ(scalar("select VALIDADO from CUPOMFISCAL where IDCUPOM = :pa0", {c.venda}).toString(), "S")
            << messages->texts().join('\n').toStdString();
        EXPECT_FALSE(messages->contains("passa do limite do campo")) << messages->texts().join('\n').toStdString();
        auto naVenda = [&](const char *sql) {
            return QString::number(scalar(QString::fromLatin1(sql), {c.venda}).toDouble(), 'f', 2);
        };
        EXPECT_EQ(naVenda("select TOTALBRUTO from CUPOMFISCAL where IDCUPOM = :pa0"), c.total);
        EXPECT_EQ(naVenda("select TOTALLIQUIDO from CUPOMFISCAL where IDCUPOM = :pa0"), c.total);
        EXPECT_EQ(naVenda("select TOTPIS from CUPOMFISCAL where IDCUPOM = :pa0"), c.pis);
        EXPECT_EQ(naVenda("select TOTCOFINS from CUPOMFISCAL where IDCUPOM = :pa0"), c.cofins);
        EXPECT_EQ(naVenda("select TROCO from CUPOMFISCAL where IDCUPOM = :pa0"), "0.00");
        EXPECT_EQ(naVenda("select sum(VALOR) from CUPOMPAGAMENTO where IDCUPOM = :pa0"), c.total);

        const QString enviado = emitirNFCe(*form, c.venda);
        const QString totais = nfe_teste::entre(enviado, "<ICMSTot>", "</ICMSTot>");
        EXPECT_EQ(nfe_teste::entre(totais, "<vNF>", "</vNF>"), QLatin1String(c.total));
        form.reset();
    }
}

// A store that fails after the item was written (the database refuses the sale's new totals)
// leaves the sale's header as it was: its closing is refused, naming the totals, and no
// payment is asked, no stock leaves, no money is booked.
TEST_F(TributosAproximados, ASaleWhoseTotalsWereNotStoredIsNeverClosed)
{
    // The failure injected in the store: the engine refuses any new total of the sale.
    db().execute("create exception E_TOTAIS_RECUSADOS 'Totais recusados'");
    db().execute("create trigger T_RECUSA_TOTAIS for CUPOMFISCAL before update as begin "
                 "if (new.TOTALBRUTO is distinct from old.TOTALBRUTO) then exception "
                 "E_TOTAIS_RECUSADOS; end");
    bool pagamento = false;
    onDialog = [&](QDialog *d) {
        pagamento = pagamento || qobject_cast<TfNFCupomEfetuaPagamento *>(d);
        return janela(d);
    };
    pago = QStringLiteral("4000,00");
    const double estoqueAntes = scalar("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = :pa0",
                                       {m_product}).toDouble();

    const int movimentos = scalar("select count(*) from CAIXA_MOVIMENTO").toInt();
    auto nadaEscrito = [&] {
        EXPECT_EQ(scalar("select VALIDADO from CUPOMFISCAL where IDCUPOM = 61").toString(), "N");
        EXPECT_EQ(scalar("select count(*) from CUPOMPAGAMENTO where IDCUPOM = 61").toInt(), 0);
        EXPECT_EQ(scalar("select count(*) from CAIXA_MOVIMENTO").toInt(), movimentos);
        EXPECT_DOUBLE_EQ(scalar("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = :pa0",
                                {m_product}).toDouble(),
                         estoqueAntes);
    };

    auto form = vendaNaTela(61, 2, 2000, "0102", 0.0);
    // The sale as stored: 0,00 for 4.000,00 of goods, closed by its button. No payment is
    // asked.
    UserInput::clickOnItsTab(form->btnFecharCupom);
    EXPECT_FALSE(pagamento) << messages->texts().join('\n').toStdString();
    EXPECT_TRUE(messages->contains("Os totais do Cupom não foram gravados: o Total Bruto gravado é "
                                   "R$ 0,00 e os itens somam R$ 4.000,00."))
        << messages->texts().join('\n').toStdString() << dialogTexts.join('\n').toStdString();
    nadaEscrito();
    // Changed and closed again: the payment is taken, the store that follows is refused and
    // names why, and nothing of the closing is written.
    messages->clear();
    UserInput::pressOnScreen(form.get(), Qt::Key_F2);
    UserInput::pressOnScreen(form.get(), Qt::Key_F12);
    EXPECT_TRUE(messages->contains("Totais recusados")) << messages->texts().join('\n').toStdString();
    nadaEscrito();
    form.reset();
}

// A sale of 80,00 with a discount of 8,00 and 15,00 of the customer's credit: the document is
// of 72,00 (the credit is one of its payments, tPag 05) and its approximate taxes are on that:
// federal 13,45 % = 9,684; state 18 % = 12,96; municipal 0,50 % = 0,36; 23,004, 23,00. The sale
// stores the same, whatever came first. A discount typed after a credit that paid all but a
// cent takes the credit back to what the discount leaves due, less that cent: 80,00 - 8,00 =
// 72,00, a credit of 71,99 (it stayed at 79,99 and left a total of -7,99).
TEST_F(TributosAproximados, TheSaleStoresTheApproximateTaxesOfItsNFCeWithDiscountAndCredit)
{
    db().execute("insert into CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, VALOR_HAVER, VALOR_HAVER_USADO) "
                 "values (10, 1, 100, 0)");
    pago = QStringLiteral("57,00");
    QString desconto;
    onDialog = [&](QDialog *d) {
        if (auto *dd = qobject_cast<TFDescontoAcrescimo *>(d)) {
            dd->show();
            dd->ComboOperacao->setFocus();
            UserInput::choose(dd->ComboOperacao, 0);
            UserInput::typeAndLeave(dd->EditEntrada, desconto);
            UserInput::clickOn(dd->botaoConfirma);
            return dd->result();
        }
        return janela(d);
    };

    auto form = vendaNaTela(71, 1, 80, "0102");
    UserInput::pressOnScreen(form.get(), Qt::Key_F2);
    ASSERT_TRUE(saleRecords().cdsCupomFiscal->isEditing());
    auto daTela = [&](const char *campo) {
        return QString::number(saleRecords().cdsCupomFiscal->fieldByName(campo)->asFloat(), 'f', 2);
    };
    // All but a cent in credit, then the discount.
    UserInput::openPageOf(form->DBEditTOTALTROCA);
    UserInput::typeAndLeave(form->DBEditTOTALTROCA, QStringLiteral("79,99"));
    ASSERT_EQ(daTela("TOTALTROCA"), "79.99") << messages->texts().join('\n').toStdString();
    desconto = QStringLiteral("8,00");
    UserInput::clickOnItsTab(form->sbDescAcresc);
    EXPECT_EQ(daTela("DESCONTO"), "8.00") << messages->texts().join('\n').toStdString();
    EXPECT_EQ(daTela("TOTALTROCA"), "71.99");
    EXPECT_EQ(daTela("TOTALLIQUIDO"), "0.01");
    // The credit the customer means: 15,00 of it.
    UserInput::openPageOf(form->DBEditTOTALTROCA);
    UserInput::typeAndLeave(form->DBEditTOTALTROCA, QStringLiteral("15,00"));
    EXPECT_EQ(daTela("TOTALTROCA"), "15.00");
    UserInput::pressOnScreen(form.get(), Qt::Key_F12);
    ASSERT_EQ(scalar("select VALIDADO from CUPOMFISCAL where IDCUPOM = 71").toString(), "S")
        << messages->texts().join('\n').toStdString();
    auto naVenda = [&](const char *sql) {
        return QString::number(scalar(QString::fromLatin1(sql)).toDouble(), 'f', 2);
    };
    EXPECT_EQ(naVenda("select TOTALLIQUIDO from CUPOMFISCAL where IDCUPOM = 71"), "57.00");
    EXPECT_EQ(naVenda("select TOTAL_IBPT_NACIONAL_FEDERAL from CUPOMFISCAL where IDCUPOM = 71"), "9.68");
    EXPECT_EQ(naVenda("select TOTAL_IBPT_ESTADUAL from CUPOMFISCAL where IDCUPOM = 71"), "12.96");
    EXPECT_EQ(naVenda("select TOTAL_IBPT_MUNICIPAL from CUPOMFISCAL where IDCUPOM = 71"), "0.36");
    const QString armazenado = naVenda(
        "select TOTAL_IBPT_NACIONAL_FEDERAL + TOTAL_IBPT_IMPORTADO_FEDERAL + TOTAL_IBPT_ESTADUAL + "
        "TOTAL_IBPT_MUNICIPAL from CUPOMFISCAL where IDCUPOM = 71");
    EXPECT_EQ(armazenado, "23.00");

    const QString enviado = emitirNFCe(*form, 71);
    const QString totais = nfe_teste::entre(enviado, "<ICMSTot>", "</ICMSTot>");
    EXPECT_EQ(nfe_teste::entre(totais, "<vNF>", "</vNF>"), QLatin1String("72.00"));
    EXPECT_EQ(nfe_teste::entre(totais, "<vTotTrib>", "</vTotTrib>"), armazenado);
    form.reset();
}
