// The fiscal actions of the sale screen, driven through the emission windows against the
// fake tax authority (in-process window) or a scripted integrator (integrator window).

#include "fiscal/emission/EmissionFixture.h"

#include "core/MasterPassword.h"
#include "core/SenhaMaster.h"
#include "fiscal/invoicing/emission/Progresso_NFe_NFCe_Vinco.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "sales/NFCupom.h"
#include "sales/closing/FechamentoCupom.h"
#include "sales/closing/NFCupomEfetuaPagamento.h"
#include "sales/quotes/OrcamentoTransferencia.h"
#include "fiscal/invoicing/VendaFiscal.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "support/StoredPasswords.h"
#include "support/LoopbackRawPrinter.h"
#include "support/ScriptedFiscalIntegrator.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LookupCombo.h"
#include "customers/reports/DMRelClient.h"
#include "customers/reports/DMRelServer.h"
#include "screens/DescontoAcrescimo.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"
#include "core/SaleRecords.h"

#include "../../fiscal/NFeDocumentos.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QTest>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

constexpr int kVenda = 31;
const QDate kDia(2019, 8, 10);

// What the sale handed to the in-process window, read before the window runs.
struct Entregue
{
    TNFe_Executar job = obTransmitir;
    QString numero;
    int serie = 0;
    int modalidadeFrete = -1;
    QString vProd, vST, vNF;
    int volumes = -1;
    QStringList documentos; // NumeroDoc of each instalment
    int pagamentos = 0;
    TNFe_TipoEmissao tipoEmissao = obteNormal;
    TNFe_Finalidade finalidade = obNormal;
    TIndicador_Pagamento indicador = obVista;
    bool abortar = true;
    QString chave;
};

} // namespace

class VendaFiscalTest : public EmissionTest
{
protected:
    void SetUp() override
    {
        EmissionTest::SetUp();
        config.set([this](IssuerConfigurationForTest::Registro &r) {
            r.Emit_Usar_NFe_Direto = QStringLiteral("S");
            r.Emit_Usar_NFCe = QStringLiteral("N");
            r.Processo_Emissao = 1;
            r.IDKeyEmpresa = QStringLiteral("EMP-1");
            r.IdKeySistemaNFE = QStringLiteral("K-NFE");
            r.IdKeySistemaNFCE = QStringLiteral("K-NFCE");
            r.IdKeySistemaCCe = QStringLiteral("K-CCE");
            m_emissor = r;
        });
        db().execute("update MUNICIPIO set CD_PREVIDENCIA = 3550308 where ID = 3550308");
        aCustomer(Customer{});
        db().execute("update CLIENTE set ENDERECO = 'RUA B', ENDERECONUM = '5', BAIRRO = 'CENTRO', "
                     "CEP = '01001-000', EMAIL1 = 'maria@exemplo.com.br' where ID = 10");
        aSale(kVenda, "S", "E", 100, 100, kDia);
        db().execute("update CUPOMFISCAL set SERIE = '1', VALOR_ICMS_ST = 0, TOTALBRUTO = 100 "
                     "where IDCUPOM = :pa0",
                     {kVenda});
        anItem(kVenda, 1, 2, 50, 0, 0, "0000");
        db().execute("update CUPOMITEM set NCM = '61091000'");
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO, "
                     "VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA) "
                     "values (101, 'DINHEIRO', 1, 1, 'N', 'N', 'S', 'N', 'N')");
        setting("SERIE_NFE_PRINCIPAL_EMPRESA", "1");
        setting("FORMA_EMITIR_NFE", 1);
        setting("FORMA_VISUALIZAR_PREDANFE", 1);
        IniFile ini(m_dir.filePath(QStringLiteral("ConfigCaminhos.ini")));
        ini.writeString(QStringLiteral("NFe"), QStringLiteral("DiretorioNFe"), m_dir.path());
        ASSERT_TRUE(ini.save());
        onDialog = [this](QDialog *d) { return janela(d); };
    }

    // The screen on the sale, with this test's issuer (showing the screen loads the company's).
    std::unique_ptr<TfNFCupom> abrir(const QString &modo = "C", int venda = kVenda)
    {
        auto form = openScreen(modo);
        config.set([this](IssuerConfigurationForTest::Registro &r) { r = m_emissor; });
        DMClient->cdsConfiguracoesGerais->close();
        DMClient->cdsConfiguracoesGerais->open();
        mostrarVenda(*form, venda);
        return form;
    }
    // The sale opened as the user opens it: back on the list, the day's sales listed, its row
    // picked and F4.
    void mostrarVenda(TfNFCupom &form, int venda = kVenda)
    {
        if (form.Paginas->currentWidget() == form.pagCadastro) {
            QWidget *foco = form.focusWidget();
            UserInput::press(foco && foco->isVisible() ? foco : &form, Qt::Key_F4);
        }
        ASSERT_EQ(form.Paginas->currentWidget(), form.pagConsulta);
        form.AbrirListaPeriodo(kDia, kDia); // what the period search lists
        ASSERT_TRUE(saleRecords().cdsCupomRel->locate(QStringLiteral("IDCUPOM"), venda));
        UserInput::press(form.Grid, Qt::Key_F4);
        ASSERT_EQ(form.Paginas->currentWidget(), form.pagCadastro);
    }
    // A click on a button of the sale's tabs: the user goes to its tab first.
    static void clicar(TfNFCupom &form, QWidget *botao)
    {
        EXPECT_TRUE(form.isAncestorOf(botao));
        UserInput::clickOnItsTab(botao);
    }

    // The dialogs the actions open: the in-process window runs its job against the fake
    // authority (after `antes`, which may stop it by answering false), the integrator window
    // runs against the scripted integrator, the supervisor asks for the password.
    int janela(QDialog *d)
    {
        if (auto *j = qobject_cast<TfProgresso_NFe_NFCe *>(d)) {
            ++abertas;
            entregue = ler(*j);
            if (antes && !antes(*j))
                return int(QDialog::Rejected);
            j->Aguardar = [](int) {};
            prepararComponente(*j);
            executar(*j);
            memo = j->MemoInfo->toPlainText() + QStringLiteral("\ncStat: %1").arg(j->WS_cStat);
            if (depois)
                depois(*j);
            return int(QDialog::Accepted);
        }
        if (auto *v = qobject_cast<TfProgresso_NFe_NFCe_Vinco *>(d)) {
            ++abertas;
            numeroAoAbrir = scalar("select NUMERO from CUPOMFISCAL where IDCUPOM = :pa0", {kVenda}).toString();
            vinco = v->sChaveAcessoNFe;
            cartaVinco = v->nIDCarta + QLatin1Char('|') + v->EditJustificativa->text();
            v->Aguardar = [](int) {};
            v->show();
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            return int(QDialog::Accepted);
        }
        if (auto *s = qobject_cast<TfSenhaMaster *>(d)) {
            ++senhasPedidas;
            s->show();
            UserInput::type(s->EditSenhaMasterConfirma, QStringLiteral("654321"));
            UserInput::clickOn(s->bbOK);
            return s->result();
        }
        if (auto *p = qobject_cast<TfNFCupomEfetuaPagamento *>(d)) {
            p->show();
            choose(p->ComboTipoPagamento, 101);
            UserInput::typeAndLeave(p->EditValorPago, QStringLiteral("100,00"));
            UserInput::clickOn(p->botaoSim);
            if (p->isVisible())
                UserInput::clickOn(p->btnFimSair);
            return p->result();
        }
        return -1;
    }

    static Entregue ler(TfProgresso_NFe_NFCe &j)
    {
        Entregue e;
        e.job = j.NFe_Executar;
        e.numero = j.sNumNF;
        e.serie = j.iSerie;
        e.modalidadeFrete = j.Modalidade_Frete;
        e.vProd = j.Total_ICMSTot_vProd;
        e.vST = j.Total_ICMSTot_vST;
        e.vNF = j.Total_ICMSTot_vNF;
        e.volumes = j.Volume_Quantidade;
        for (j.cdsCobranca->first(); !j.cdsCobranca->eof(); j.cdsCobranca->next())
            e.documentos << j.cdsCobranca->fieldByName(QStringLiteral("NumeroDoc"))->asString();
        e.pagamentos = j.cdsPagamentos->active() ? j.cdsPagamentos->recordCount() : 0;
        e.tipoEmissao = j.NFe_TipoEmissao;
        e.finalidade = j.NFe_Finalidade;
        e.indicador = j.Indicador_Pagamento;
        e.abortar = j.btnAbortar->isEnabled();
        e.chave = j.sChaveAcessoNFe;
        return e;
    }

    QString daVenda(const char *coluna)
    {
        return scalar(QStringLiteral("select %1 from CUPOMFISCAL where IDCUPOM = :pa0").arg(QLatin1String(coluna)),
                      {kVenda})
            .toString()
            .trimmed();
    }
    static QString chave(int numero) { return chaveDaNota(55, numero); }
    // The authority's answer for the document of this number, with its protocol's code.
    void responder(int numero, int cStat, const char *motivo)
    {
        const QString k = chave(numero);
        QString recibo = QString::fromUtf8(sobre(QStringLiteral("recibo-104.xml"), k));
        recibo.replace(QStringLiteral("<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"),
                       QStringLiteral("<cStat>%1</cStat><xMotivo>%2</xMotivo>").arg(cStat).arg(QString::fromUtf8(motivo)));
        sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
        sefaz.queue(QStringLiteral("NfeAutorizacao"), {QStringLiteral("autorizacao-103.xml")});
        sefaz.queueBody(QStringLiteral("NfeRetAutorizacao"), recibo.toUtf8());
        // A denied document is not asked about again.
        if (!CstatDenegada(cStat))
            sefaz.queueBody(QStringLiteral("NfeConsultaProtocolo"), sobre(QStringLiteral("situacao-100.xml"), k));
    }
    // The authority's answer to an NFC-e, sent alone and answered at once, with this verdict
    // on it (100 keeps the protocol number; a refusal has none).
    static QByteArray sincrona(const QString &k, int cStat, const QString &motivo)
    {
        QString texto = QString::fromUtf8(sobre(QStringLiteral("autorizacao-104.xml"), k));
        if (cStat != 100 && !CstatDenegada(cStat))
            texto.remove(QStringLiteral("<nProt>135190000000002</nProt>"));
        texto.replace(QStringLiteral("<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"),
                      QStringLiteral("<cStat>%1</cStat><xMotivo>%2</xMotivo>").arg(cStat).arg(motivo));
        return texto.toUtf8();
    }

    // The counter sells with NFC-e in Minas Gerais, the sale paid in cash and printed on the
    // workstation's receipt printer.
    void nfceEmMinas(LoopbackRawPrinter &impressora)
    {
        emissor([](IssuerConfigurationForTest::Registro &r) {
            r.Emit_Usar_NFCe = QStringLiteral("S");
            r.Emit_UF = QStringLiteral("MG");
            r.Emit_IE = QStringLiteral("0623079040081"); // a registration of Minas Gerais
            r.WebService_UF = QStringLiteral("MG");
            r.Emit_Cidade = QStringLiteral("Belo Horizonte");
            r.Emit_CodigoCidade = 3106200;
        });
        db().execute("update or insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_PREVIDENCIA) "
                     "values (3106200, 'BELO HORIZONTE', 'Belo Horizonte', 'MG', 3106200)");
        db().execute("update CLIENTE set UF = 'MG', CEP = '30110-000', ID_MUNICIPIO = 3106200 "
                     "where ID = 10");
        umPagamentoEmDinheiro(kVenda);
        // Sold a few minutes before the authority's clock: a consumer invoice of a day before
        // would be refused as late.
        db().execute("update CUPOMFISCAL set HORA = '14:30:00' where IDCUPOM = :pa0", {kVenda});
        IniFile ini(m_dir.filePath(QStringLiteral("ConfigCaminhos.ini")));
        ini.writeString("ConfiguracaoImpressoras", "MODELO_ID", "1");
        ini.writeString("ConfiguracaoImpressoras", "PORTA",
                        QStringLiteral("127.0.0.1:%1").arg(impressora.port()));
        ASSERT_TRUE(ini.save());
    }
    // The user goes to a page of the sale by its tab.
    static void aba(TfNFCupom &form, QWidget *pagina)
    {
        QTabBar *abas = form.PaginaExtra->tabBar();
        QTest::mouseClick(abas, Qt::LeftButton, {},
                          abas->tabRect(form.PaginaExtra->indexOf(pagina)).center());
        ASSERT_EQ(form.PaginaExtra->currentWidget(), pagina);
    }

    // The authority's answer to a cancellation of this key: registered (135) or refused (573).
    static QByteArray eventoSobre(const QString &k, bool aceito)
    {
        QString texto = QString::fromUtf8(FakeTaxAuthority::answerFile("evento-128.xml"));
        const QString outra = QStringLiteral("35190811222333000181550010000000581000000106");
        const QString kChave = QStringLiteral("35190811222333000181550010000000571000000095");
        if (aceito) {
            texto.replace(kChave, k);
        } else {
            texto.replace(kChave, QStringLiteral("#"));
            texto.replace(outra, k);
        }
        return texto.toUtf8();
    }
    void umPagamentoEmDinheiro(int venda)
    {
        db().execute("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) "
                     "values (:pa0, :pa0, 1, 101, 100)",
                     {venda});
    }

    std::function<bool(TfProgresso_NFe_NFCe &)> antes;
    std::function<void(TfProgresso_NFe_NFCe &)> depois;
    Entregue entregue;
    int abertas = 0;
    int senhasPedidas = 0;
    QString numeroAoAbrir;
    QString memo; // what the in-process window told of its last job
    QString vinco;      // the key handed to the last integrator window
    QString cartaVinco; // its letter number and text
};

TEST_F(VendaFiscalTest, EmittingAClosedSaleDrawsTheFirstNumberAndStoresTheAuthorisation)
{
    const QString k = chave(1);
    autorizarEmLote(k);
    umPagamentoEmDinheiro(kVenda);
    auto form = abrir();
    ASSERT_TRUE(form->btnEmitirNFe->isEnabled());
    clicar(*form, form->btnEmitirNFe);
    ASSERT_EQ(abertas, 1) << messages->texts().join('\n').toStdString();
    UserInput::clickTab(form->PaginaExtra, form->TabInfoAdicionais);
    screenshotIfAsked(form.get(), "NFCupom_NFe_autorizada");

    EXPECT_EQ(entregue.numero, "00000001");
    EXPECT_EQ(entregue.serie, 1);
    EXPECT_EQ(daVenda("NUMERO"), "00000001");
    EXPECT_EQ(daVenda("SERIE"), "1");
    EXPECT_EQ(daVenda("CHAVE_ACESSO"), k.left(43));
    EXPECT_EQ(daVenda("DIGITO_CHAVE_ACESSO"), k.right(1));
    ASSERT_EQ(daVenda("NFE_SITUACAO"), "A") << memo.toStdString() << messages->texts().join('\n').toStdString();
    EXPECT_EQ(daVenda("XMLNFEGERADO") + daVenda("XMLNFEENVIADO"), "SS");
    EXPECT_TRUE(daVenda("RESPOSTA_SEFAZ").endsWith(" |Protocolo: 135190000000002")) << daVenda("RESPOSTA_SEFAZ").toStdString();
    EXPECT_EQ(count("SEQUENCIAL_NFE", "NUM_NOTA = '00000001' and SERIE = '1' and ID_EMPRESA = 1"), 1);
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 1);
    EXPECT_EQ(count("LOG", "ACAO = 'E' and CAMPOS = 'Emitiu NF-e Cupom ID: 31 Número: 00000001'"), 1);
    SqlConnection *arquivo = DMServer->ConexaoDBNFe;
    EXPECT_EQ(arquivo->value("select count(*) from ARQUIVOSNFE where NUMNFE = 1 and SERIE = 1 and "
                             "TIPONOTAINTERNO = 'NFS' and STATUSINTERNO = 'A' and CODIGORETORNO = 100 "
                             "and ID_NF_CUPOM = 31 and XML is not null")
                  .toInt(),
              1);

    const QString xml = pastaXml() + QStringLiteral("/NFe/Autorizada/") + k + QStringLiteral("-procNFe.xml");
    const QString proc = lerArquivo(xml);
    EXPECT_EQ(nfe_teste::problemasXml(
                  proc, QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/fiscal/schemas/nfe-4.00/procNFe_v4.00.xsd")),
              QString());
    EXPECT_EQ(TestPki::verifySignature(xml), QString());
    EXPECT_TRUE(proc.contains("<mod>55</mod>"));
    EXPECT_TRUE(proc.contains("<vProd>100.00</vProd>"));

    // The screen follows: an authorised NF-e is cancelled, not emitted again.
    EXPECT_FALSE(form->btnEmitirNFe->isEnabled());
    EXPECT_TRUE(form->bbCancelarNFe->isEnabled());
    EXPECT_FALSE(form->btnInutilizar->isEnabled());
    EXPECT_EQ(form->lblSituacaoNFe->text(), "A- Autorizada");

    // The same number and series again is refused before any window (the emission's own check:
    // the button it sits behind is disabled for an authorised sale).
    form->EmitirNFeTuca();
    EXPECT_EQ(abertas, 1);
    EXPECT_TRUE(messages->contains("Número e Série já transmitido a SEFAZ, por favor confirme e sequência da NF-e!"));
}

TEST_F(VendaFiscalTest, TheAuthoritysCodeBecomesTheSalesStatus)
{
    const struct
    {
        int cStat;
        const char *motivo;
        const char *situacao;
    } casos[] = {{110, "Uso Denegado", "D"}, {204, "Rejeição: Duplicidade de NF-e", "R"},
                 {150, "Autorizado o uso da NF-e, autorização fora de prazo", "A"}};
    umPagamentoEmDinheiro(kVenda);
    auto form = abrir();
    int numero = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cStat);
        ++numero;
        db().execute("update CUPOMFISCAL set NUMERO = null, NFE_SITUACAO = 'E' where IDCUPOM = :pa0", {kVenda});
        saleRecords().SelecionaCupomID(kVenda);
        responder(numero, c.cStat, c.motivo);
        clicar(*form, form->btnEmitirNFe);
        EXPECT_EQ(daVenda("NUMERO"), QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0')));
        EXPECT_EQ(daVenda("NFE_SITUACAO"), c.situacao) << memo.toStdString() << messages->texts().join("\n").toStdString();
    }
    // A rejected sale may be emitted again; an authorised one not.
    EXPECT_FALSE(form->btnEmitirNFe->isEnabled());
}

TEST_F(VendaFiscalTest, EachActionHandsOverItsOwnNumberInstalmentsFreightAndTotals)
{
    // Sale 152 with number 00000047 on a credit condition: instalment 3 of 30,00 and one of 0,00.
    db().execute("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, FORMACALCULO, "
                 "TIPONOTA, DESCONTO, ACRESCIMO, GERACREDIARIO, DATA_ALT, COMISSAO, TIPOAVISTA, "
                 "TODOS_TIPOPAGAMENTO, LISTAR_VENDAS_EXTERNA, ATIVO, ID_FORMAPAGAMENTO_GRUPO) values "
                 "(2, 1, 'PRAZO', 3, '30/60/90/', 'N', 0, 0, 'S', current_date, 0, 'N', 'S', 'N', 'S', 0)");
    aSale(152, "S", "E", 110, 100, kDia);
    anItem(152, 1, 2, 55, 10, 0, "0000");
    db().execute("update CUPOMITEM set NCM = '61091000'");
    db().execute("update CUPOMFISCAL set NUMERO = '00000047', SERIE = '1', ID_FORMAPAGAMENTO = 2, "
                 "TIPO_FRETE = 1, QTDEVOLUME = 4, VALOR_ICMS_ST = 7.5, DESCONTO = 10 where IDCUPOM = 152");
    aReceivable(1, 10, kDia.addDays(30), 0);
    aReceivable(2, 10, kDia.addDays(60), 30);
    db().execute("update LANCAMENTO_A_RECEBER set NUM_NOTA = 152, TIPO_LANCAMENTO = 'C', PARCELA = ID + 1");
    umPagamentoEmDinheiro(152);
    auto form = abrir();
    saleRecords().SelecionaCupomID(152);
    antes = [](TfProgresso_NFe_NFCe &) { return false; }; // read what was handed over, run nothing

    struct Caso
    {
        const char *acao;
        std::function<void()> clicar;
        TNFe_Executar job;
        QString documento;
        int frete;
        int volumes;
        int pagamentos;
        TNFe_TipoEmissao tipo;
        bool abortar;
    };
    const QList<Caso> casos = {
        {"emissão", [&] { clicar(*form, form->btnEmitirNFe); }, obTransmitir, "003", 1, 4, 1,
         obteNormal, true},
        {"contingência", [&] { clicar(*form, form->btnEmitirNFeContigencia); }, obTransmitir,
         "00000047-003", 1, 0, 1, obteSVCAN, true},
        {"consulta", [&] { clicar(*form, form->btnLoteProc); }, obVerificarNFe_a, "00000152-003", 9,
         0, 0, obteNormal, true},
        {"prévia", [&] { clicar(*form, form->btnPreVisualizar); }, obPreVisualizarDANFE,
         "00000047-003", 1, 4, 0, obteNormal, false},
        // From the "Exp / Imp" menu, which asks first.
        {"txt",
         [&] {
             messages->answerYes();
             UserInput::chooseInButtonMenu(form->tbtnExpImp, form->ac_GerarNFe);
         },
         obArquivoTxt, "00000152-003", 9, 0, 0, obteNormal, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.acao);
        abertas = 0;
        entregue = Entregue();
        messages->answerYes(); // keep the number where the action asks
        c.clicar();
        ASSERT_EQ(abertas, 1) << messages->texts().join('\n').toStdString();
        EXPECT_EQ(entregue.job, c.job);
        EXPECT_EQ(entregue.numero, "00000047");
        EXPECT_EQ(entregue.documentos, QStringList{c.documento}) << "the instalment of 0,00 is left out";
        EXPECT_EQ(entregue.modalidadeFrete, c.frete);
        EXPECT_EQ(entregue.volumes, c.volumes);
        EXPECT_EQ(entregue.pagamentos, c.pagamentos);
        EXPECT_EQ(entregue.tipoEmissao, c.tipo);
        EXPECT_EQ(entregue.abortar, c.abortar);
        // The products at their gross value and the sale's own ICMS-ST, in every action.
        EXPECT_EQ(entregue.vProd, "110,00");
        EXPECT_EQ(entregue.vST, "7,50");
        EXPECT_EQ(entregue.vNF, "100,00");
        EXPECT_EQ(entregue.indicador, obPrazo);
        messages->clear();
    }
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 0) << "a kept number is not drawn again";
    EXPECT_EQ(scalar("select NFE_SITUACAO from CUPOMFISCAL where IDCUPOM = 152").toString(), "E");

    // Any freight mode but 0, 1 and 2 is handed over as 9 (no freight).
    for (int tipo : {3, 7}) {
        db().execute("update CUPOMFISCAL set TIPO_FRETE = :pa0 where IDCUPOM = 152", {tipo});
        saleRecords().SelecionaCupomID(152);
        clicar(*form, form->btnEmitirNFe);
        EXPECT_EQ(entregue.modalidadeFrete, 9) << tipo;
    }
}

TEST_F(VendaFiscalTest, ReturnsAreHandedOverAsReturnsWithoutPayment)
{
    db().execute("update CUPOMFISCAL set TIPO_OPERACAO = 'T', NUMERO = '00000009' where IDCUPOM = :pa0", {kVenda});
    auto form = abrir("T");
    antes = [](TfProgresso_NFe_NFCe &) { return false; };
    // Called directly: the exchange screen keeps its emit buttons hidden, no click reaches it.
    form->EmitirNFeTuca();
    ASSERT_EQ(abertas, 1);
    EXPECT_EQ(entregue.finalidade, obDevolucao);
    EXPECT_EQ(entregue.indicador, obOutras);
    EXPECT_TRUE(form->btnEmitirNFe->isHidden()) << "a return never shows the emit buttons";
}

TEST_F(VendaFiscalTest, NumbersAreKeptAskedOrDrawnByTheActionsScheme)
{
    ScriptedFiscalIntegratorScope integrador;
    integrador.autorizacao.cStat = 100;
    integrador.autorizacao.ChaveAcesso = chave(20);
    integrador.autorizacao.Protocolo = QStringLiteral("135190000000009");
    db().execute("update CUPOMFISCAL set NUMERO = '00000020' where IDCUPOM = :pa0", {kVenda});
    db().execute("insert into SEQUENCIAL_NFE (ID, NUM_NOTA, SERIE, ID_EMPRESA) values (900, '00000039', '1', 1)");
    umPagamentoEmDinheiro(kVenda);
    auto form = abrir();
    const QString pergunta = "Nota já com nº \"00000020\" NF-e informado.\rSelecione \"SIM\" para continuar "
                             "com o mesmo numero.";

    // Ask and stop (integrator): No shows nothing else and opens nothing; with an empty series
    // the series message comes first.
    setting("FORMA_EMITIR_NFE", 0);
    messages->answerNo();
    clicar(*form, form->btnEmitirNFe);
    EXPECT_EQ(abertas, 0);
    EXPECT_EQ(messages->texts(), QStringList{pergunta});
    messages->clear();
    db().execute("update CUPOMFISCAL set SERIE = null where IDCUPOM = :pa0", {kVenda});
    saleRecords().SelecionaCupomID(kVenda);
    messages->answerNo();
    clicar(*form, form->btnEmitirNFe);
    EXPECT_TRUE(messages->contains("Atenção...\rNúmero de série inválido ou inexistente."));
    EXPECT_EQ(abertas, 0);
    db().execute("update CUPOMFISCAL set SERIE = '1' where IDCUPOM = :pa0", {kVenda});
    saleRecords().SelecionaCupomID(kVenda);

    // Keep silently (in-process emission): no question.
    messages->clear();
    setting("FORMA_EMITIR_NFE", 1);
    antes = [](TfProgresso_NFe_NFCe &) { return false; };
    clicar(*form, form->btnEmitirNFe);
    EXPECT_EQ(abertas, 1);
    EXPECT_EQ(entregue.numero, "00000020");
    EXPECT_TRUE(messages->texts().isEmpty());

    // Ask and redraw (in-process contingency): No builds the document with the next number,
    // recorded at once; the sale takes it only when the document is authorised. A window that
    // never sent the document gives its number back: the next document takes it.
    messages->answerNo();
    clicar(*form, form->btnEmitirNFeContigencia);
    EXPECT_EQ(entregue.numero, "00000040");
    EXPECT_EQ(entregue.tipoEmissao, obteSVCAN);
    EXPECT_EQ(daVenda("NUMERO"), "00000020");
    EXPECT_EQ(count("SEQUENCIAL_NFE", "NUM_NOTA = '00000040'"), 0);

    // Authorised with a redrawn number, the contingency's document gives the sale its number
    // and series; the number is recorded once. It went to São Paulo's contingency service
    // (SVC-AN) as emission type 6.
    antes = nullptr;
    const QString k = GerarChaveAcesso(35, QDateTime(kDia, QTime(10, 0)), QString::fromLatin1(TestPki::kCNPJ),
                                       1, 40, 6, kCodigoChave, 55);
    sefaz.queue(QStringLiteral("SVC-AN/NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queue(QStringLiteral("SVC-AN/NfeAutorizacao"), {QStringLiteral("autorizacao-103.xml")});
    sefaz.queueBody(QStringLiteral("SVC-AN/NfeRetAutorizacao"), sobre(QStringLiteral("recibo-104.xml"), k));
    sefaz.queueBody(QStringLiteral("SVC-AN/NfeConsultaProtocolo"), sobre(QStringLiteral("situacao-100.xml"), k));
    messages->answerNo();
    clicar(*form, form->btnEmitirNFeContigencia);
    EXPECT_EQ(entregue.numero, "00000040");
    ASSERT_EQ(daVenda("NFE_SITUACAO"), "A") << memo.toStdString() << daVenda("RESPOSTA_SEFAZ").toStdString()
        << messages->texts().join('\n').toStdString();
    EXPECT_EQ(daVenda("NUMERO"), "00000040");
    EXPECT_EQ(daVenda("CHAVE_ACESSO"), k.left(43));
    EXPECT_EQ(count("SEQUENCIAL_NFE", "NUM_NOTA = '00000040' and MODELO = 55"), 1);
    EXPECT_EQ(count("LOG", "ACAO = 'E'"), 0) << "only the normal emission writes its audit row";
    db().execute("update CUPOMFISCAL set NFE_SITUACAO = 'E' where IDCUPOM = :pa0", {kVenda});

    // The in-process preview of a sale without number stores the drawn number on the sale at
    // once, and keeps it once the preview is made.
    db().execute("update CUPOMFISCAL set NUMERO = null where IDCUPOM = :pa0", {kVenda});
    // The screen opened anew: the authorised state of the moment before left the preview
    // disabled, and nothing but a new screen enables it again.
    form.reset();
    form = abrir();
    clicar(*form, form->btnPreVisualizar);
    EXPECT_EQ(entregue.numero, "00000041");
    EXPECT_EQ(daVenda("NUMERO"), "00000041");
    EXPECT_EQ(count("SEQUENCIAL_NFE", "NUM_NOTA = '00000041'"), 1);
}

// A sale whose NF-e went to the authority and whose answer never came keeps its number: the
// contingency does not draw another (the authority is asked about the first before anything
// is sent again), nor does the number menu, until the authority says it has no such document.
TEST_F(VendaFiscalTest, ASaleWhoseDocumentWentWithoutAnswerNeverTakesASecondNumber)
{
    db().execute("update CUPOMFISCAL set NUMERO = '00000020' where IDCUPOM = :pa0", {kVenda});
    db().execute("insert into SEQUENCIAL_NFE (ID, NUM_NOTA, SERIE, ID_EMPRESA) values (900, '00000039', '1', 1)");
    umPagamentoEmDinheiro(kVenda);
    auto form = abrir();
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queueBody(QStringLiteral("NfeAutorizacao"), "<html>Gateway Timeout</html>", 504);
    clicar(*form, form->btnEmitirNFe);
    ASSERT_EQ(abertas, 1);
    ASSERT_NE(daVenda("NFE_SITUACAO"), "A");
    QDirIterator enviadas(pastaXml() + "/NFe/Enviadas", {"*-nfe.xml"}, QDir::Files);
    ASSERT_TRUE(enviadas.hasNext());
    const QString k = enviadas.next().section('/', -1).left(44);
    EXPECT_EQ(k.mid(25, 9), "000000020");

    // The contingency keeps the number without asking to change it.
    const QString aviso = "Atenção...\rO nº \"00000020\" desta venda já foi enviado à SEFAZ e pode "
                          "estar autorizado: a venda mantém o número, e a SEFAZ será consultada antes "
                          "de um novo envio.";
    messages->clear();
    antes = [](TfProgresso_NFe_NFCe &) { return false; };
    clicar(*form, form->btnEmitirNFeContigencia);
    ASSERT_EQ(abertas, 2);
    EXPECT_EQ(entregue.numero, "00000020");
    EXPECT_EQ(messages->texts(), QStringList{aviso});
    EXPECT_EQ(count("SEQUENCIAL_NFE", "NUM_NOTA = '00000040'"), 0);

    // Nor does the number menu give the sale the next number.
    messages->clear();
    messages->answerYes();
    UserInput::chooseInButtonMenu(form->btnFuncAdm,
                                  form->AjustarnmerodessaNFeSeroprximovalordasequencia1);
    EXPECT_TRUE(messages->contains("Use \"Verificar NF-e\" antes de alterar o número."))
        << messages->texts().join('\n').toStdString();
    EXPECT_EQ(daVenda("NUMERO"), "00000020");

    // Asked, the authority has no document of that key: the number is free again, and the
    // contingency asks whether to keep it, as for any number.
    antes = nullptr;
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queueBody(QStringLiteral("NfeConsultaProtocolo"), sobre(QStringLiteral("situacao-217.xml"), k));
    clicar(*form, form->btnLoteProc);
    ASSERT_EQ(abertas, 3);
    EXPECT_EQ(sefaz.received(QStringLiteral("NfeConsultaProtocolo")).size(), 1);
    EXPECT_TRUE(QDir(pastaXml() + "/NFe/Enviadas").entryList(QDir::Files).isEmpty());
    messages->clear();
    messages->answerNo();
    antes = [](TfProgresso_NFe_NFCe &) { return false; };
    clicar(*form, form->btnEmitirNFeContigencia);
    ASSERT_EQ(abertas, 4);
    EXPECT_EQ(entregue.numero, "00000040");
    EXPECT_TRUE(messages->contains("Nota já com nº \"00000020\" NF-e informado."));
}

TEST_F(VendaFiscalTest, TheIntegratorPathDrawsBeforeTheWindowAndStoresTheModel)
{
    ScriptedFiscalIntegratorScope integrador;
    integrador.autorizacao.cStat = 100;
    integrador.autorizacao.Protocolo = QStringLiteral("135190000000009");
    integrador.autorizacao.xMotivo = QStringLiteral("Autorizado o uso da NFC-e");
    auto form = abrir();
    setting("FORMA_EMITIR_NFE", 0);

    struct Caso
    {
        const char *nome;
        QString nfce, nfe;
        bool sat;
        std::function<void()> clicar;
        int modelo;
        int tipoNota; // the model in the key the integrator answers, whose sequence numbers it
        QString chaveGuardada; // what CHAVE_ACESSO keeps of key k (empty: its first 43 digits)
        int numero; // each model numbered on its own
    };
    const QList<Caso> casos = {
        {"NFC-e", "S", "N", false, [&] { clicar(*form, form->btnEmitirNFCe); }, 65, 65, {}, 1},
        {"NF-e", "N", "S", false, [&] { clicar(*form, form->btnEmitirNFe); }, 55, 55, {}, 1},
        {"NFC-e de quem emite os dois", "S", "S", false, [&] { clicar(*form, form->btnEmitirNFCe); },
         55, 65, {}, 2},
        {"CF-e num SAT", "S", "N", true, [&] { clicar(*form, form->btnEmitirNFCe); }, 65, 65,
         "inteira", 3},
    };
    int arquivados = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const int numero = c.numero;
        emissor([&](IssuerConfigurationForTest::Registro &r) {
            r.Emit_Usar_NFCe = c.nfce;
            r.Emit_Usar_NFe_Direto = c.nfe;
        });
        form->bSAT = c.sat;
        db().execute("update CUPOMFISCAL set NUMERO = null, NFE_SITUACAO = 'E', MODELO_NF = null "
                     "where IDCUPOM = :pa0",
                     {kVenda});
        mostrarVenda(*form);
        const QString k = chaveDaNota(c.tipoNota, numero);
        integrador.autorizacao.ChaveAcesso = k;
        integrador.autorizacao.SatCodigoRetorno = c.sat ? QStringLiteral("06000") : QString();
        integrador.autorizacao.ChaveSAT = "CFe" + k;
        // The integrator stores the authorised XML where the settings say.
        const QString pasta = pastaXml() + (c.tipoNota == 65 && !c.sat ? "/NFCe/Autorizada/" : "/NFe/Autorizada/");
        QDir().mkpath(pasta);
        QFile xml(pasta + k + (c.sat ? "-procSAT.xml" : "-procNFe.xml"));
        ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
        xml.write("<nfeProc/>");
        xml.close();
        abertas = 0;
        c.clicar();
        ASSERT_EQ(abertas, 1) << messages->texts().join('\n').toStdString();
        const QString esperado = QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0'));
        EXPECT_EQ(numeroAoAbrir.trimmed(), esperado) << "drawn and stored before the window opened";
        EXPECT_EQ(daVenda("MODELO_NF").toInt(), c.modelo);
        EXPECT_EQ(daVenda("NFE_SITUACAO"), "A") << messages->texts().join('\n').toStdString();
        EXPECT_EQ(daVenda("CHAVE_ACESSO"), c.chaveGuardada.isEmpty() ? k.left(43) : k);
        EXPECT_EQ(daVenda("DIGITO_CHAVE_ACESSO"), k.right(1));
        EXPECT_EQ(integrador.parametros, QStringList{QString::number(kVenda)});
        EXPECT_EQ(count("SEQUENCIAL_NFE",
                        QStringLiteral("NUM_NOTA = '%1' and MODELO = %2").arg(esperado).arg(c.tipoNota)),
                  1);
        ++arquivados;
        EXPECT_EQ(DMServer->ConexaoDBNFe->value("select count(*) from ARQUIVOSNFE").toInt(), arquivados)
            << messages->texts().join('\n').toStdString();
    }
}

TEST_F(VendaFiscalTest, TheIntegratorsQueryNumbersTheReceivables)
{
    ScriptedFiscalIntegratorScope integrador;
    const QString k = chave(7);
    integrador.autorizacao.cStat = 100;
    integrador.autorizacao.ChaveAcesso = k;
    integrador.autorizacao.Protocolo = QStringLiteral("135190000000009");
    db().execute("update CUPOMFISCAL set NUMERO = '00000007' where IDCUPOM = :pa0", {kVenda});
    for (int i = 1; i <= 3; ++i)
        aReceivable(i, 10, kDia.addDays(30 * i), 30);
    db().execute("update LANCAMENTO_A_RECEBER set NUM_NOTA = :pa0, TIPO_LANCAMENTO = 'C'", {kVenda});
    setting("FORMA_EMITIR_NFE", 0);
    auto form = abrir();
    clicar(*form, form->btnLoteProc);
    ASSERT_EQ(abertas, 1) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "NUM_DOCUMENTO = '00000007'"), 3);
    EXPECT_EQ(daVenda("CHAVE_ACESSO"), k.left(43));
    EXPECT_EQ(daVenda("NFE_SITUACAO"), "A");
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 0) << "a query draws and records nothing";
}

TEST_F(VendaFiscalTest, CancellationIsTakenOnlyFromTheEventsOwnAcceptance)
{
    // A sale closed at the counter (cash into the user's cash book, stock lowered), then
    // authorised.
    setting("UTILIZA_CAIXA_TESOURARIA", "N"); // the user's cash of the day opens by itself
    setting("VENDA_A_VISTA_ID_PLANO_CONTA", 11);
    setting("VENDA_A_PRAZO_ID_PLANO_CONTA", 12);
    db().execute("update CFOP set MOV_ESTOQUE = 'S' where ID = '5.102'");
    db().execute("update CUPOMFISCAL set VALIDADO = 'N' where IDCUPOM = :pa0", {kVenda});
    db().execute("update CONFIGURACOES_GERAIS set SENHA_MASTER = :pa0 where ID_EMPRESA = 1",
                 {StoredPasswords::master("654321")});
    auto estoque = [this] {
        return scalar("select ESTOQUE from PRODUTOESTOQUE where ID_EMPRESA = 1 and ID_PRODUTO = :pa0",
                      {m_product}).toDouble();
    };
    const double antes_ = estoque();
    {
        TFechamentoCupom fechamento(kVenda, "C");
        ASSERT_TRUE(fechamento.Fechar()) << messages->texts().join('|').toStdString();
    }
    ASSERT_EQ(estoque(), antes_ - 2);
    const QString k = chave(1);
    autorizarEmLote(k);
    auto form = abrir();
    clicar(*form, form->btnEmitirNFe);
    ASSERT_EQ(daVenda("NFE_SITUACAO"), "A") << messages->texts().join('\n').toStdString();
    auto dinheiro = [this] {
        return QStringList{QString::number(count("CUPOMPAGAMENTO", "IDCUPOM = 31")),
                           QString::number(count("CUPOMFISCAL_CAIXA_MOVIMENTO", "ID_CUPOM = 31")),
                           QString::number(count("CAIXA_MOVIMENTO", "DESCRICAO = 'CUPOM DE VENDA'"))};
    };
    const QStringList fechado = dinheiro();
    ASSERT_EQ(fechado.first(), "1");

    // Refused: the batch's 128 with the event's 573 cancels nothing and reopens nothing.
    auto cancelar = [&](bool aceito) {
        sefaz.queue(QStringLiteral("NfeStatusServico"),
                    {QStringLiteral("status-107.xml"), QStringLiteral("status-107.xml")});
        sefaz.queueBody(QStringLiteral("RecepcaoEvento"), eventoSobre(k, aceito));
        depois = [](TfProgresso_NFe_NFCe &j) {
            j.show();
            UserInput::type(j.EditJustificativa, QStringLiteral("Venda desfeita a pedido do cliente"));
            UserInput::clickOn(j.bbCancelarNFe);
        };
        clicar(*form, form->bbCancelarNFe);
    };
    // A window that ends without an answer changes nothing and asks for nothing.
    antes = [](TfProgresso_NFe_NFCe &) { return false; };
    messages->clear();
    clicar(*form, form->bbCancelarNFe);
    EXPECT_EQ(entregue.job, obCancelaNFe);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(daVenda("NFE_SITUACAO"), "A");
    EXPECT_EQ(senhasPedidas, 0);
    antes = nullptr;

    cancelar(false);
    EXPECT_TRUE(messages->contains("Aviso:\rNF-e não foi cancelada\rProtocolo:"));
    EXPECT_TRUE(messages->contains("Código: 573-")) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(daVenda("NFE_SITUACAO"), "A");
    EXPECT_EQ(dinheiro(), fechado);
    EXPECT_EQ(senhasPedidas, 0);
    EXPECT_EQ(estoque(), antes_ - 2);

    // Accepted (135): "C", the money side and the stock follow it at once, with no password:
    // the authority's cancellation is the fact they follow. The sale is of an earlier day:
    // that day keeps its movement, and today's cash book gives the money back.
    cancelar(true);
    EXPECT_EQ(daVenda("NFE_SITUACAO"), "C");
    EXPECT_EQ(dinheiro(), (QStringList{"0", "0", "1"}));
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "DESCRICAO = 'ESTORNO CUPOM DE VENDA' and NUM_DOCUMENTO "
                                       "starting with 'Nº 31 '"),
              1);
    EXPECT_EQ(senhasPedidas, 0);
    EXPECT_EQ(estoque(), antes_);
    EXPECT_EQ(daVenda("VALIDADO"), "N");
    EXPECT_EQ(DMServer->ConexaoDBNFe->value("select count(*) from ARQUIVOSNFE where STATUSINTERNO = 'C' "
                                            "and CODIGORETORNO = 135 and ID_NF_CUPOM = 31")
                  .toInt(),
              1);
    EXPECT_FALSE(form->bbCancelarNFe->isEnabled());
}

TEST_F(VendaFiscalTest, CancellationNeedsTheUsersCashBookBeforeAnythingIsSent)
{
    db().execute("update CUPOMFISCAL set NUMERO = '00000001', NFE_SITUACAO = 'A', CHAVE_ACESSO = :pa1, "
                 "DIGITO_CHAVE_ACESSO = :pa2 where IDCUPOM = :pa0",
                 {kVenda, chave(1).left(43), chave(1).right(1)});
    auto form = abrir();
    clicar(*form, form->bbCancelarNFe);
    EXPECT_EQ(abertas, 0);
    EXPECT_TRUE(messages->contains("Atenção o Caixa precisa ser aberto para este Dia e Usuário. Erro de Lógica."));
    EXPECT_EQ(daVenda("NFE_SITUACAO"), "A");
    EXPECT_EQ(senhasPedidas, 0);
}

// A sale the program still shows authorised whose NF-e the authority has cancelled (the
// cancellation was not recorded here): asked about, it becomes cancelled, with the
// cancellation's protocol.
TEST_F(VendaFiscalTest, AQueryRecordsTheCancellationTheSaleMissed)
{
    db().execute("update CUPOMFISCAL set NUMERO = '00000001', NFE_SITUACAO = 'A', CHAVE_ACESSO = :pa1, "
                 "DIGITO_CHAVE_ACESSO = :pa2 where IDCUPOM = :pa0",
                 {kVenda, chave(1).left(43), chave(1).right(1)});
    sefaz.queueBody(QStringLiteral("NfeConsultaProtocolo"), sobre(QStringLiteral("situacao-101.xml"), chave(1)));
    auto form = abrir();
    clicar(*form, form->btnLoteProc);
    ASSERT_EQ(abertas, 1);
    EXPECT_EQ(daVenda("NFE_SITUACAO"), "C") << memo.toStdString();
    EXPECT_TRUE(daVenda("RESPOSTA_SEFAZ").endsWith("|Protocolo: 135190000000301")) << daVenda("RESPOSTA_SEFAZ").toStdString();
}

TEST_F(VendaFiscalTest, VoidingTakesOnly102)
{
    db().execute("update CUPOMFISCAL set NUMERO = '00000058' where IDCUPOM = :pa0", {kVenda});
    auto form = abrir();
    depois = [](TfProgresso_NFe_NFCe &j) {
        j.show();
        UserInput::type(j.EditJustificativa, QStringLiteral("Numero pulado pelo sistema"));
        UserInput::clickOn(j.btnInutilizar);
    };
    QString recusa = QString::fromUtf8(FakeTaxAuthority::answerFile("inutilizacao-563.xml"));
    recusa.replace(QRegularExpression(QStringLiteral("<cStat>563</cStat><xMotivo>[^<]*</xMotivo>")),
                   QStringLiteral("<cStat>206</cStat><xMotivo>Rejeição: NF-e já está inutilizada na Base de "
                                  "dados da SEFAZ</xMotivo>"));
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queueBody(QStringLiteral("NfeInutilizacao"), recusa.toUtf8());
    clicar(*form, form->btnInutilizar);
    EXPECT_TRUE(messages->contains("Aviso:\rNF-e não foi inutilizada\rProtocolo:"))
        << messages->texts().join('\n').toStdString();
    EXPECT_TRUE(messages->contains("Código: 206-"));
    EXPECT_EQ(daVenda("NFE_SITUACAO"), "E");

    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queue(QStringLiteral("NfeInutilizacao"), {QStringLiteral("inutilizacao-102.xml")});
    clicar(*form, form->btnInutilizar);
    EXPECT_EQ(daVenda("NFE_SITUACAO"), "N");
    const QString pedido = QString::fromUtf8(sefaz.received(QStringLiteral("NfeInutilizacao")).last().body);
    EXPECT_TRUE(pedido.contains("<nNFIni>58</nNFIni>"));
    EXPECT_FALSE(form->btnLoteProc->isEnabled());
}

TEST_F(VendaFiscalTest, CorrectionLettersAreNumberedFromTheHighestOfTheSale)
{
    auto form = abrir();
    UserInput::clickTab(form->PaginaExtra, form->tbsTributacao);
    // Nothing to change, delete or send yet.
    clicar(*form, form->btnAlterarCCe);
    EXPECT_TRUE(messages->contains("Não existe nenhum registro para ser alterado!"));
    EXPECT_TRUE(form->BtnInserirCCe->isEnabled());
    EXPECT_FALSE(form->sbSalvarCCe->isEnabled());
    clicar(*form, form->ebEnviarCCe);
    EXPECT_TRUE(messages->contains("Não existe nenhum registro para ser enviado para o Sefaz!"));

    auto inserir = [&](const QString &texto) {
        clicar(*form, form->BtnInserirCCe);
        EXPECT_FALSE(form->edtCCe->isReadOnly());
        EXPECT_FALSE(form->BtnInserirCCe->isEnabled());
        UserInput::typeOver(form->edtCCe, texto);
        clicar(*form, form->sbSalvarCCe);
        EXPECT_TRUE(form->edtCCe->isReadOnly());
    };
    inserir("Endereço de entrega: Rua das Flores, 100");
    inserir("Transportadora: Rápido Sul");
    auto numeros = [this] {
        QStringList n;
        auto q = db().query("select NUMERO from CUPOMFISCAL_CCE where IDCUPOM = 31 order by NUMERO");
        while (q.next())
            n << q.value(0).toString();
        return n;
    };
    EXPECT_EQ(numeros(), (QStringList{"1", "2"}));
    ASSERT_TRUE(invoicingData().cdsCupomFiscalCCE->locate(QStringLiteral("NUMERO"), 1));
    clicar(*form, form->btnExcluirCCe);
    inserir("Volume: 2 caixas");
    EXPECT_EQ(numeros(), (QStringList{"2", "3"}));
    screenshotIfAsked(form.get(), "NFCupom_CCe");

    // Sending the current letter through the in-process window: its number and text.
    db().execute("update CUPOMFISCAL set NFE_SITUACAO = 'A', CHAVE_ACESSO = :pa1, DIGITO_CHAVE_ACESSO = :pa2 "
                 "where IDCUPOM = :pa0",
                 {kVenda, chave(1).left(43), chave(1).right(1)});
    saleRecords().SelecionaCupomID(kVenda);
    ASSERT_TRUE(invoicingData().cdsCupomFiscalCCE->locate(QStringLiteral("NUMERO"), 3));
    int carta = 0;
    QString texto;
    antes = [&](TfProgresso_NFe_NFCe &j) {
        carta = j.nIDCarta;
        texto = j.EditJustificativa->text();
        return false;
    };
    clicar(*form, form->ebEnviarCCe);
    EXPECT_EQ(entregue.job, obCartaCorrecaoNFe);
    EXPECT_EQ(entregue.chave, chave(1));
    EXPECT_EQ(carta, 3);
    EXPECT_EQ(texto, "Volume: 2 caixas");
    EXPECT_EQ(numeros(), (QStringList{"2", "3"})) << "sending changes no letter";
}

TEST_F(VendaFiscalTest, TheTxtFileIsCheckedNamedAndMarksTheSale)
{
    auto form = abrir();
    // On the search page (F4 goes back to it), or with an open sale, nothing is asked.
    QWidget *foco = form->focusWidget();
    UserInput::press(foco && foco->isVisible() ? foco : form.get(), Qt::Key_F4);
    ASSERT_EQ(form->Paginas->currentWidget(), form->pagConsulta);
    UserInput::chooseInButtonMenu(form->tbtnExpImp, form->ac_GerarNFe);
    EXPECT_TRUE(messages->contains("Atenção...\rÉ necessário ir para aba de Cadastro de Venda de Cliente."));
    mostrarVenda(*form);
    db().execute("update CUPOMFISCAL set VALIDADO = 'N' where IDCUPOM = :pa0", {kVenda});
    saleRecords().SelecionaCupomID(kVenda);
    UserInput::chooseInButtonMenu(form->tbtnExpImp, form->ac_GerarNFe);
    EXPECT_TRUE(messages->contains("Atenção...\rVenda deve ser validada para Gerar a NF-e."));
    EXPECT_EQ(abertas, 0);

    db().execute("update CUPOMFISCAL set VALIDADO = 'S' where IDCUPOM = :pa0", {kVenda});
    saleRecords().SelecionaCupomID(kVenda);
    messages->answerNo(); // "Deseja realmente gerar..."
    UserInput::chooseInButtonMenu(form->tbtnExpImp, form->ac_GerarNFe);
    EXPECT_EQ(abertas, 0);

    // A sale without number gets the drawn one only after the file was written.
    messages->answerYes();
    UserInput::chooseInButtonMenu(form->tbtnExpImp, form->ac_GerarNFe);
    ASSERT_EQ(abertas, 1) << messages->texts().join('\n').toStdString();
    const QString nome = QStringLiteral("IntegracaoNFe_00000001_100819.txt");
    EXPECT_TRUE(QFile::exists(m_dir.filePath(nome))) << QDir(m_dir.path()).entryList().join(' ').toStdString();
    EXPECT_EQ(daVenda("NFE_SITUACAO"), "I");
    EXPECT_EQ(daVenda("NUMERO"), "00000001");
    EXPECT_EQ(daVenda("XMLNFEGERADO") + daVenda("XMLNFEENVIADO"), "SS");
    EXPECT_EQ(DMServer->ConexaoDBNFe->value("select count(*) from ARQUIVOSNFE where NUMNFE = 1 and "
                                            "ARQUIVO is not null").toInt(),
              1);
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 1);

    // Again, keeping the number: one more archive row, the number not recorded twice.
    messages->answerYes(2);
    UserInput::chooseInButtonMenu(form->tbtnExpImp, form->ac_GerarNFe);
    EXPECT_EQ(DMServer->ConexaoDBNFe->value("select count(*) from ARQUIVOSNFE").toInt(), 2);
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 1);
}

TEST_F(VendaFiscalTest, TheNumberAdjustmentTakesTheNextNumberOfAnUnsentSale)
{
    db().execute("update CUPOMFISCAL set NUMERO = '00000003', NFE_SITUACAO = 'A' where IDCUPOM = :pa0", {kVenda});
    db().execute("insert into SEQUENCIAL_NFE (ID, NUM_NOTA, SERIE, ID_EMPRESA) values (900, '00000011', '1', 1)");
    auto form = abrir();
    messages->answerYes();
    UserInput::chooseInButtonMenu(form->btnFuncAdm,
                                  form->AjustarnmerodessaNFeSeroprximovalordasequencia1);
    EXPECT_TRUE(messages->contains("Atenção...\r Cupom ja foi enviado a Sefaz, não pode ser alterado!"));
    EXPECT_EQ(daVenda("NUMERO"), "00000003");

    db().execute("update CUPOMFISCAL set NFE_SITUACAO = 'E' where IDCUPOM = :pa0", {kVenda});
    mostrarVenda(*form);
    messages->answerYes();
    UserInput::chooseInButtonMenu(form->btnFuncAdm,
                                  form->AjustarnmerodessaNFeSeroprximovalordasequencia1);
    EXPECT_EQ(daVenda("NUMERO"), "00000012");
    EXPECT_EQ(count("SEQUENCIAL_NFE", "NUM_NOTA = '00000012' and SERIE = '1'"), 1);
}

TEST_F(VendaFiscalTest, TheTwoSwitchesChooseTheWindowOfEachAction)
{
    ScriptedFiscalIntegratorScope integrador;
    db().execute("update CUPOMFISCAL set NUMERO = '00000005' where IDCUPOM = :pa0", {kVenda});
    setting("FORMA_EMITIR_NFE", 0);
    setting("FORMA_VISUALIZAR_PREDANFE", 1);
    // An issuer of both documents: the screen shows both emission buttons.
    emissor([](IssuerConfigurationForTest::Registro &r) { r.Emit_Usar_NFCe = QStringLiteral("S"); });
    auto form = abrir();
    QStringList janelas;
    onDialog = [&](QDialog *d) {
        janelas << (qobject_cast<TfProgresso_NFe_NFCe_Vinco *>(d) ? "integrador" : "tuca");
        return int(QDialog::Rejected);
    };
    messages->answerYes(10);
    clicar(*form, form->btnEmitirNFe);
    clicar(*form, form->btnEmitirNFCe);
    clicar(*form, form->btnPreVisualizar);
    clicar(*form, form->btnEmitirNFeContigencia);
    clicar(*form, form->btnLoteProc);
    EXPECT_EQ(janelas, (QStringList{"integrador", "integrador", "tuca", "tuca", "integrador"}));
}

TEST_F(VendaFiscalTest, TheFiscalControlsFollowTheIssuerTheModeAndTheSale)
{
    auto form = abrir();
    struct Caso
    {
        const char *nome;
        const char *nfce, *nfe, *validado, *situacao;
        bool nfeVisivel, nfceVisivel, emitir, danfe, cancelar, previa, inutilizar, filtro;
    };
    // Start values of the buttons that a case leaves alone are those of the case before; each
    // case sets a known state first.
    const Caso casos[] = {
        {"NF-e, fechada, em digitação", "N", "S", "S", "E", true, false, true, false, false, true, true, true},
        {"NF-e, fechada, autorizada", "N", "S", "S", "A", true, false, false, true, true, false, false, true},
        {"NF-e, fechada, rejeitada", "N", "S", "S", "R", true, false, true, false, false, true, false, true},
        {"NF-e, aberta, rejeitada", "N", "S", "N", "R", true, false, false, false, false, true, false, true},
        {"NF-e, cancelada", "N", "S", "S", "C", true, false, false, false, false, false, false, true},
        {"NF-e, inutilizada", "N", "S", "S", "N", true, false, false, false, false, false, false, true},
        // An NFC-e issuer leaves the NF-e button as it was (here enabled by the closing state).
        {"NFC-e (e NF-e), autorizada", "S", "S", "S", "A", true, true, true, true, true, true, true, true},
        {"nenhum", "N", "N", "S", "E", false, false, true, false, false, true, true, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        emissor([&](IssuerConfigurationForTest::Registro &r) {
            r.Emit_Usar_NFCe = QString::fromLatin1(c.nfce);
            r.Emit_Usar_NFe_Direto = QString::fromLatin1(c.nfe);
        });
        db().execute("update CUPOMFISCAL set VALIDADO = :pa1, NFE_SITUACAO = :pa2 where IDCUPOM = :pa0",
                     {kVenda, c.validado, c.situacao});
        for (QPushButton *b : {form->btnEmitirNFe, form->btnEmitirNFCe, form->bbReimprimirDANFE, form->bbCancelarNFe,
                               form->btnPreVisualizar, form->btnInutilizar, form->btnLoteProc})
            b->setEnabled(true);
        form->btnEmitirNFe->setVisible(true);
        form->btnEmitirNFCe->setVisible(true);
        form->bbReimprimirDANFE->setEnabled(false);
        form->bbCancelarNFe->setEnabled(false);
        saleRecords().SelecionaCupomID(kVenda);
        // The routine the screen runs on every opening, saving and closing of a sale, from a
        // known state of the buttons.
        form->AjustarTelaConfigNFe();
        EXPECT_EQ(!form->btnEmitirNFe->isHidden(), c.nfeVisivel);
        EXPECT_EQ(!form->btnEmitirNFCe->isHidden(), c.nfceVisivel);
        EXPECT_EQ(form->btnEmitirNFe->isEnabled(), c.emitir);
        EXPECT_EQ(form->bbReimprimirDANFE->isEnabled(), c.danfe);
        EXPECT_EQ(form->bbCancelarNFe->isEnabled(), c.cancelar);
        EXPECT_EQ(form->btnPreVisualizar->isEnabled(), c.previa);
        EXPECT_EQ(form->btnInutilizar->isEnabled(), c.inutilizar);
        EXPECT_EQ(!form->cboxFiltroSEFAZ->isHidden(), c.filtro);
        EXPECT_EQ(form->btnReabrirCupom->isHidden(), QLatin1String(c.validado) == "N");
    }
    EXPECT_EQ(form->bbCancelarNFe->text(), "Cancelar NFC-e");

    // Choosing a complementary NF-e shows its kind; any other purpose hides it.
    UserInput::openTabsOf(form->cbFinalidade);
    UserInput::choose(form->cbFinalidade, 1);
    EXPECT_FALSE(form->cbTipoComplemento->isHidden());
    UserInput::choose(form->cbFinalidade, 3);
    EXPECT_TRUE(form->cbTipoComplemento->isHidden());
}

TEST(VendaFiscal, AnswersAndKeysAreReadAsTheSaleKeepsThem)
{
    using namespace VendaFiscal;
    const std::pair<int, const char *> situacoes[] = {{100, "A"}, {150, "A"}, {101, "C"}, {151, "C"},
                                                      {155, "C"}, {104, "L"}, {110, "D"}, {204, "R"},
                                                      {135, "R"}, {0, "R"}};
    for (const auto &[cStat, letra] : situacoes)
        EXPECT_EQ(SituacaoDoStatus(cStat), letra) << cStat;
    // Only the event's own acceptance cancels, or the document found cancelled by the query
    // after a repeated event; 128 is the batch's code, 573 the repetition itself, 136 an event
    // the authority did not link to the document.
    for (int cStat : {135, 155, 101, 151})
        EXPECT_TRUE(CancelamentoAceito(cStat)) << cStat;
    for (int cStat : {128, 573, 136, 0})
        EXPECT_FALSE(CancelamentoAceito(cStat)) << cStat;

    const QString k = QStringLiteral("35190811222333000181550010000000571000000095");
    const struct
    {
        const char *nome;
        QString chave;
        bool prefixo, cfe;
        QString chaveAcesso, digito;
    } chaves[] = {
        {"janela Tuca", "NFe" + k, true, false, k.left(43), "5"},
        {"integrador", k, false, false, k.left(43), "5"},
        {"CF-e do SAT", "CFe" + k, true, true, k, "5"},
    };
    for (const auto &c : chaves) {
        QString chaveAcesso, digito;
        DividirChave(c.chave, c.prefixo, c.cfe, chaveAcesso, digito);
        EXPECT_EQ(chaveAcesso, c.chaveAcesso) << c.nome;
        EXPECT_EQ(digito, c.digito) << c.nome;
    }
}

TEST_F(VendaFiscalTest, AReturnsCancellationTouchesNoMoneyAndTheIntegratorSendsLettersWithTheSatKey)
{
    // A return of an authorised sale, which it names, closed (its 100,00 credited to the
    // customer): authorised, then cancelled without any cash book.
    db().execute("update CUPOMFISCAL set TIPO_OPERACAO = 'T', NUMERO = '00000001' where IDCUPOM = :pa0", {kVenda});
    db().execute("insert into CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, VALOR_HAVER, VALOR_HAVER_USADO) "
                 "values (10, 1, 100, 0)");
    aSale(30, "S", "A", 100, 100, kDia);
    const QString vendida = chave(9);
    db().execute("update CUPOMFISCAL set CHAVE_ACESSO = :pa0, DIGITO_CHAVE_ACESSO = :pa1 where IDCUPOM = 30",
                 {vendida.left(43), vendida.right(1)});
    db().execute("insert into CUPOMFISCAL_REFERENCIADO (ID_CUPOM, ID_CUPOM_REF, ID_EMPRESA) "
                 "values (:pa0, 30, 1)",
                 {kVenda});
    db().execute("update CONFIGURACOES_GERAIS set SENHA_MASTER = :pa0 where ID_EMPRESA = 1",
                 {StoredPasswords::master("654321")});
    const QString k = chave(1);
    autorizarEmLote(k);
    auto form = abrir("T");
    form->EmitirNFeTuca(); // direct: the exchange screen keeps its emit buttons hidden
    ASSERT_EQ(daVenda("NFE_SITUACAO"), "A") << memo.toStdString();
    EXPECT_EQ(DMServer->ConexaoDBNFe->value("select TIPONOTAINTERNO from ARQUIVOSNFE").toString().trimmed(), "NFE");
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml"), QStringLiteral("status-107.xml")});
    sefaz.queueBody(QStringLiteral("RecepcaoEvento"), eventoSobre(k, true));
    depois = [](TfProgresso_NFe_NFCe &j) {
        j.show();
        UserInput::type(j.EditJustificativa, QStringLiteral("Devolucao registrada em duplicidade"));
        UserInput::clickOn(j.bbCancelarNFe);
    };
    clicar(*form, form->bbCancelarNFe);
    EXPECT_EQ(daVenda("NFE_SITUACAO"), "C") << messages->texts().join('\n').toStdString();
    EXPECT_FALSE(messages->contains("Caixa")) << messages->texts().join('\n').toStdString();
    // The credit the return gave goes back with it, with no password asked.
    EXPECT_EQ(senhasPedidas, 0);
    EXPECT_EQ(daVenda("VALIDADO"), "N");
    EXPECT_DOUBLE_EQ(scalar("select VALOR_HAVER from CLIENTE_TROCA_HAVER where ID_CLIENTE = 10").toDouble(), 0);

    // A workstation with a SAT hands the integrator the whole CF-e key with the letter.
    ScriptedFiscalIntegratorScope integrador;
    setting("FORMA_EMITIR_NFE", 0);
    db().execute("update CUPOMFISCAL set CHAVE_ACESSO = :pa1, DIGITO_CHAVE_ACESSO = '5' where IDCUPOM = :pa0",
                 {kVenda, k});
    db().execute("insert into CUPOMFISCAL_CCE (IDCUPOM, ID_EMPRESA, NUMERO, CARTA_CORRECAO) "
                 "values (:pa0, 1, 4, 'Quantidade de volumes: 3')",
                 {kVenda});
    saleRecords().SelecionaCupomID(kVenda);
    invoicingData().SelecionaCartaCorrecaoNFe(kVenda, 1);
    form->bSAT = true;
    clicar(*form, form->ebEnviarCCe);
    EXPECT_EQ(vinco, k);
    EXPECT_EQ(cartaVinco, "4|Quantidade de volumes: 3");
}

// Each function key of the sale screen pressed in each state, where the focus is: the
// emission keys are their buttons' (F10 the NF-e, F8 the NFC-e, on a closed sale's record
// page), F9, F11 and F12 act only while the sale is being typed, and nothing acts on the list.
TEST_F(VendaFiscalTest, EachFunctionKeyOfTheSaleScreenDoesWhatItsButtonSaysInEachState)
{
    ReportModulesScope relatorios;
    setting("UTILIZA_CAIXA_TESOURARIA", "N");
    db().execute("update CUPOMFISCAL set NUM_ORCAMENTO = 0 where IDCUPOM = :pa0", {kVenda});
    std::unique_ptr<TfNFCupom> form;
    QStringList visto;
    QString botaoEmissao;
    onDialog = [&](QDialog *d) {
        // An issuer that emits directly sends its NFC-e through the same window as the NF-e:
        // the button pressed tells them apart.
        if (qobject_cast<TfProgresso_NFe_NFCe *>(d))
            visto << botaoEmissao;
        else if (qobject_cast<TfProgresso_NFe_NFCe_Vinco *>(d))
            visto << "NFC-e";
        else if (qobject_cast<TFDescontoAcrescimo *>(d))
            visto << "desconto";
        else if (qobject_cast<TfNFCupomEfetuaPagamento *>(d))
            visto << "fechamento";
        else
            visto << d->metaObject()->className();
        return int(QDialog::Rejected);
    };
    auto pressionar = [&](Qt::Key tecla) {
        QApplication::setActiveWindow(form.get());
        QWidget *foco = QApplication::focusWidget();
        QTest::keyClick(foco && form->isAncestorOf(foco) ? foco : form.get(), tecla);
    };
    // Back on the list, the sale located and opened with F4 (view) or F2 (edit).
    auto naLista = [&] {
        if (saleRecords().cdsCupomFiscal->isEditing())
            pressionar(Qt::Key_F5);
        if (form->Paginas->currentWidget() == form->pagCadastro)
            pressionar(Qt::Key_F4);
        ASSERT_EQ(form->Paginas->currentWidget(), form->pagConsulta);
        form->AbrirListaPeriodo(kDia, kDia); // what the period search lists
        ASSERT_TRUE(saleRecords().cdsCupomRel->locate(QStringLiteral("IDCUPOM"), kVenda));
        form->Grid->setFocus();
    };
    const QList<Qt::Key> teclas = {Qt::Key_F8, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12};
    struct Caso
    {
        const char *estado;
        const char *nfce, *nfe, *validado;
        Qt::Key abrir; // the key that opens the record page (none: the list)
        QStringList esperado; // what F8, F9, F10, F11 and F12 do, in this order
    };
    const QList<Caso> casos = {
        {"lista", "N", "S", "S", Qt::Key_unknown, {"", "", "", "", ""}},
        {"venda fechada, emissor de NF-e", "N", "S", "S", Qt::Key_F4, {"", "", "NF-e", "", ""}},
        // An NFC-e issuer leaves the NF-e button as the screen has it, shown: its key with it.
        {"venda fechada, emissor de NFC-e", "S", "N", "S", Qt::Key_F4, {"NFC-e", "", "NF-e", "", ""}},
        {"venda fechada, emissor de nenhuma", "N", "N", "S", Qt::Key_F4, {"", "", "", "", ""}},
        {"venda aberta visualizada", "N", "S", "N", Qt::Key_F4, {"", "", "", "", ""}},
        {"venda aberta em edição", "N", "S", "N", Qt::Key_F2,
         {"", "consignado", "", "desconto", "fechamento"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.estado);
        emissor([&](IssuerConfigurationForTest::Registro &r) {
            r.Emit_Usar_NFCe = QString::fromLatin1(c.nfce);
            r.Emit_Usar_NFe_Direto = QString::fromLatin1(c.nfe);
        });
        db().execute("update CUPOMFISCAL set VALIDADO = :pa1, NFE_SITUACAO = 'E', NUMERO = null "
                     "where IDCUPOM = :pa0",
                     {kVenda, c.validado});
        // A screen of its own for each state: the emission buttons start from the issuer's.
        form.reset();
        form = abrir();
        QObject::connect(form->btnEmitirNFCe, &QPushButton::pressed, [&] { botaoEmissao = "NFC-e"; });
        QObject::connect(form->btnEmitirNFe, &QPushButton::pressed, [&] { botaoEmissao = "NF-e"; });
        naLista();
        if (c.abrir != Qt::Key_unknown)
            pressionar(c.abrir);
        ASSERT_EQ(form->Paginas->currentWidget() == form->pagCadastro, c.abrir != Qt::Key_unknown);
        ASSERT_EQ(saleRecords().cdsCupomFiscal->isEditing(), c.abrir == Qt::Key_F2);
        for (int i = 0; i < teclas.size(); ++i) {
            SCOPED_TRACE(QKeySequence(teclas[i]).toString().toStdString());
            visto.clear();
            messages->clear();
            messages->answerYes(2);
            pressionar(teclas[i]);
            if (messages->contains("Status de Consignado"))
                visto << "consignado";
            EXPECT_EQ(visto.value(0), c.esperado[i]) << messages->texts().join('|').toStdString();
        }
    }
    form.reset();
}

// The counter sells with NFC-e in Minas Gerais; the authority's service is stopped, so the
// user presses "Emitir NFC-e", takes the contingency, and the NFC-e is issued off-line and
// printed; later "Verificar NF-e" sends that very document and records its authorisation.
TEST_F(VendaFiscalTest, AnNFCeTakenInContingencyFromTheScreenIsIssuedOffLineAndSentByVerificar)
{
    LoopbackRawPrinter impressora;
    nfceEmMinas(impressora);
    // The sale has no key code yet: the window draws one and keeps it with the sale.
    db().execute("update CUPOMFISCAL set CODIGO_NUMERICO_NFE = null where IDCUPOM = :pa0", {kVenda});

    auto form = abrir();
    aba(*form, form->TabInfoAdicionais);
    ASSERT_TRUE(form->btnEmitirNFCe->isVisible());
    ASSERT_TRUE(form->btnEmitirNFCe->isEnabled());
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-108.xml")});
    messages->answerYes();
    QTest::mouseClick(form->btnEmitirNFCe, Qt::LeftButton);

    ASSERT_EQ(abertas, 1) << messages->texts().join('\n').toStdString();
    EXPECT_TRUE(messages->contains("Deseja o DANFE em Contigência ?"));
    EXPECT_TRUE(sefaz.received(QStringLiteral("NfeAutorizacao")).isEmpty());
    ASSERT_EQ(daVenda("NFE_SITUACAO"), "X") << memo.toStdString()
                                            << messages->texts().join('\n').toStdString();
    EXPECT_EQ(daVenda("MODELO_NF"), "65");
    EXPECT_EQ(daVenda("XMLNFEGERADO") + daVenda("XMLNFEENVIADO"), "SN");
    const QString chave = daVenda("CHAVE_ACESSO") + daVenda("DIGITO_CHAVE_ACESSO");
    ASSERT_EQ(chave.size(), 44);
    EXPECT_EQ(chave.mid(20, 2), "65");
    EXPECT_EQ(chave.mid(34, 1), "9"); // issued off-line
    const int codigo = chave.mid(35, 8).toInt();
    EXPECT_EQ(daVenda("CODIGO_NUMERICO_NFE").toInt(), codigo);
    EXPECT_TRUE(CodigoNumericoValido(codigo, chave.mid(25, 9).toLongLong()));
    const QString pendente = pastaXml() + "/NFCe/Contingencia/" + chave + "-nfe.xml";
    const QString xml = lerArquivo(pendente);
    EXPECT_TRUE(xml.contains("<tpEmis>9</tpEmis>")) << pendente.toStdString();
    EXPECT_TRUE(impressora.received().contains("Documento Auxiliar da Nota Fiscal de Consumidor"));
    aba(*form, form->TabInfoAdicionais);
    EXPECT_EQ(form->lblSituacaoNFe->text(), "X- Contigência");
    screenshotIfAsked(form.get(), "NFCupom_NFCe_contingencia");

    // The NFC-e issued off-line is the sale's document: the NF-e in contingency is refused for
    // the same sale (its button is off, and its action says why), and nothing goes to SVC-AN.
    EXPECT_FALSE(form->btnEmitirNFeContigencia->isEnabled());
    messages->clear();
    form->btnEmitirNFeContigenciaClick();
    EXPECT_EQ(abertas, 1);
    EXPECT_TRUE(messages->contains("Esta venda já tem a NFC-e nº " + daVenda("NUMERO")
                                   + " emitida em contingência: ela é o documento da venda e a NF-e "
                                     "em contingência não pode ser emitida para a mesma venda."))
        << messages->texts().join('\n').toStdString();
    EXPECT_EQ(daVenda("CHAVE_ACESSO") + daVenda("DIGITO_CHAVE_ACESSO"), chave);

    // Later the service is back: "Verificar NF-e" sends the document printed.
    sefaz.queueBody(QStringLiteral("NfeAutorizacao"),
                    sobre(QStringLiteral("autorizacao-104.xml"), chave));
    aba(*form, form->TabInfoAdicionais);
    ASSERT_TRUE(form->btnLoteProc->isVisible());
    ASSERT_TRUE(form->btnLoteProc->isEnabled());
    QTest::mouseClick(form->btnLoteProc, Qt::LeftButton);
    ASSERT_EQ(abertas, 2);
    const auto pedidos = sefaz.received(QStringLiteral("NfeAutorizacao"));
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_TRUE(QString::fromUtf8(pedidos[0].body)
                    .contains(nfe_teste::entre(xml, "<SignatureValue>", "</SignatureValue>")));
    EXPECT_EQ(daVenda("NFE_SITUACAO"), "A") << memo.toStdString()
                                            << messages->texts().join('\n').toStdString();
    EXPECT_TRUE(daVenda("RESPOSTA_SEFAZ").endsWith(" |Protocolo: 135190000000002"))
        << daVenda("RESPOSTA_SEFAZ").toStdString();
    EXPECT_EQ(daVenda("XMLNFEENVIADO"), "S");
    EXPECT_FALSE(QFile::exists(pendente));
}

// The reverse: a sale whose NF-e went in contingency to SVC-AN has its document, and its NFC-e
// is refused, so that "Verificar NF-e" follows that one document.
TEST_F(VendaFiscalTest, ASaleWithAContingencyNFeIsRefusedItsNFCe)
{
    LoopbackRawPrinter impressora;
    nfceEmMinas(impressora);
    const QString chave = GerarChaveAcesso(31, QDateTime(QDate(2019, 8, 10), QTime(14, 30)),
                                           QString::fromLatin1(TestPki::kCNPJ), 1, 77, 6, 12345678, 55);
    db().execute("update CUPOMFISCAL set NUMERO = '77', SERIE = '1', MODELO_NF = 55, NFE_SITUACAO = 'A', "
                 "CHAVE_ACESSO = :pa0, DIGITO_CHAVE_ACESSO = :pa1 where IDCUPOM = :pa2",
                 {chave.left(43), chave.right(1), kVenda});
    auto form = abrir();
    aba(*form, form->TabInfoAdicionais);
    messages->clear();
    form->sbEmitirNFCeClick();
    EXPECT_EQ(abertas, 0);
    EXPECT_TRUE(sefaz.received(QStringLiteral("NfeAutorizacao")).isEmpty());
    EXPECT_TRUE(messages->contains("Esta venda já tem a NF-e nº 77 emitida em contingência: ela é o "
                                   "documento da venda e a NFC-e não pode ser emitida para a mesma venda."))
        << messages->texts().join('\n').toStdString();
    EXPECT_EQ(daVenda("MODELO_NF"), "55");
}

// The counter's NFC-e is answered at once. Refused, the sale keeps the authority's code and
// reason. Sent again, the authority authorises it but the answer is lost on the way; sent once
// more, it answers that it already holds the document (204): the program asks for the key
// and records the first authorisation on the sale.
TEST_F(VendaFiscalTest, AnNFCeWhoseAnswerWasLostEndsAuthorisedOnTheResend)
{
    LoopbackRawPrinter impressora;
    nfceEmMinas(impressora);
    auto form = abrir();
    aba(*form, form->tshCadastroExtra);
    const QString k = chaveDaNota(65, 1, 1, 31);
    const auto emitir = [&] {
        ASSERT_TRUE(form->btnEmitirNFCe->isEnabled());
        QTest::mouseClick(form->btnEmitirNFCe, Qt::LeftButton);
    };

    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queueBody(QStringLiteral("NfeAutorizacao"),
                    sincrona(k, 778, QStringLiteral("Rejeição: Informado NCM inexistente")));
    emitir();
    ASSERT_EQ(abertas, 1);
    EXPECT_EQ(daVenda("NFE_SITUACAO"), "R") << memo.toStdString();
    EXPECT_TRUE(daVenda("RESPOSTA_SEFAZ").startsWith("778 - Rejeição: Informado NCM inexistente"))
        << daVenda("RESPOSTA_SEFAZ").toStdString();

    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queueBody(QStringLiteral("NfeAutorizacao"), "<html>Gateway Timeout</html>", 504);
    emitir();
    ASSERT_EQ(abertas, 2);
    EXPECT_EQ(daVenda("NFE_SITUACAO"), "R");
    // The authority keeps the digest of the document it authorised.
    QDirIterator enviadas(pastaXml() + "/NFe/Enviadas", {k + "-*-nfe.xml"}, QDir::Files);
    ASSERT_TRUE(enviadas.hasNext());
    const QString digestHex = enviadas.next().section('/', -1).section('-', 1, 1);
    const QString digVal = QString::fromLatin1(QByteArray::fromHex(digestHex.toLatin1()).toBase64());

    // Asked first, the authority has no record of the key yet; the resend gets 204, a
    // duplicate of the document it holds by then.
    QString situacao = QString::fromUtf8(sobre(QStringLiteral("situacao-100.xml"), k));
    situacao.replace(QStringLiteral("q2Y0yyqWJtO9yFfH3l0Z1lWkq8c="), digVal);
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queueBody(QStringLiteral("NfeConsultaProtocolo"), sobre(QStringLiteral("situacao-217.xml"), k));
    sefaz.queueBody(QStringLiteral("NfeAutorizacao"),
                    sincrona(k, 204, QStringLiteral("Rejeição: Duplicidade de NF-e")));
    sefaz.queueBody(QStringLiteral("NfeConsultaProtocolo"), situacao.toUtf8());
    emitir();
    ASSERT_EQ(abertas, 3);
    ASSERT_EQ(daVenda("NFE_SITUACAO"), "A") << memo.toStdString()
                                            << messages->texts().join('\n').toStdString();
    EXPECT_EQ(daVenda("CHAVE_ACESSO") + daVenda("DIGITO_CHAVE_ACESSO"), k);
    EXPECT_TRUE(daVenda("RESPOSTA_SEFAZ").endsWith(" |Protocolo: 135190000000002"))
        << daVenda("RESPOSTA_SEFAZ").toStdString();
    EXPECT_TRUE(messages->contains("já havia sido autorizado"));
    // Nothing was asked before the second sending: the first one's refusal was an answer.
    EXPECT_EQ(sefaz.received(QStringLiteral("NfeConsultaProtocolo")).size(), 2);
    EXPECT_EQ(sefaz.received(QStringLiteral("NfeAutorizacao")).size(), 3);
    const QString proc = lerArquivo(pastaXml() + "/NFe/Autorizada/" + k + "-procNFe.xml");
    EXPECT_TRUE(proc.contains("<DigestValue>" + digVal + "</DigestValue>"));
    EXPECT_TRUE(proc.contains("<nProt>135190000000002</nProt>"));
    EXPECT_EQ(nfe_teste::problemasXml(
                  proc, QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/fiscal/schemas/nfe-4.00/procNFe_v4.00.xsd")),
              QString());
}

// An NFC-e whose use the authority denies (the issuer's fiscal irregularity): the sale is
// denied with its key and protocol, the document kept in the archive, the user told why, and
// neither the receipt printer nor the customer's mail gets anything.
TEST_F(VendaFiscalTest, ADeniedNFCeIsRecordedAndNeitherPrintedNorMailed)
{
    LoopbackRawPrinter impressora;
    nfceEmMinas(impressora);
    auto form = abrir();
    aba(*form, form->tshCadastroExtra);
    const QString k = chaveDaNota(65, 1, 1, 31);
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queueBody(QStringLiteral("NfeAutorizacao"),
                    sincrona(k, 301, QStringLiteral("Uso Denegado: Irregularidade fiscal do emitente")));
    QTest::mouseClick(form->btnEmitirNFCe, Qt::LeftButton);
    ASSERT_EQ(abertas, 1);

    ASSERT_EQ(daVenda("NFE_SITUACAO"), "D") << memo.toStdString()
                                            << messages->texts().join('\n').toStdString();
    EXPECT_EQ(daVenda("CHAVE_ACESSO") + daVenda("DIGITO_CHAVE_ACESSO"), k);
    EXPECT_EQ(daVenda("RESPOSTA_SEFAZ"),
              "301 - Uso Denegado: Irregularidade fiscal do emitente |Protocolo: 135190000000002");
    EXPECT_TRUE(messages->contains("O uso da NFC-e nº 00000001 foi DENEGADO pela SEFAZ."));
    EXPECT_FALSE(impressora.contacted());
    EXPECT_TRUE(smtp.messages().isEmpty());
    EXPECT_EQ(DMServer->ConexaoDBNFe
                  ->value("select count(*) from ARQUIVOSNFE where NUMNFE = 1 and STATUSINTERNO = 'D' "
                          "and CODIGORETORNO = 301 and XML is not null")
                  .toInt(),
              1);
    EXPECT_FALSE(QFile::exists(pastaXml() + "/NFe/Autorizada/" + k + "-procNFe.xml"));
    aba(*form, form->TabInfoAdicionais);
    EXPECT_EQ(form->lblSituacaoNFe->text(), "D- Denegada");
}

// The number of an NFC-e sale is voided as an NFC-e's (model 65).
TEST_F(VendaFiscalTest, AnNFCeSalesNumberIsVoidedAsModel65)
{
    LoopbackRawPrinter impressora;
    nfceEmMinas(impressora);
    db().execute("update CUPOMFISCAL set NUMERO = '00000058', MODELO_NF = 65 where IDCUPOM = :pa0",
                 {kVenda});
    auto form = abrir();
    depois = [](TfProgresso_NFe_NFCe &j) {
        UserInput::type(j.EditJustificativa, QStringLiteral("Numero pulado pelo sistema"));
        UserInput::clickOn(j.btnInutilizar);
    };
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queue(QStringLiteral("NfeInutilizacao"), {QStringLiteral("inutilizacao-102.xml")});
    clicar(*form, form->btnInutilizar);
    ASSERT_EQ(abertas, 1);
    EXPECT_EQ(daVenda("NFE_SITUACAO"), "N") << memo.toStdString();
    const QString pedido = QString::fromUtf8(sefaz.received(QStringLiteral("NfeInutilizacao")).last().body);
    EXPECT_TRUE(pedido.contains("<mod>65</mod>")) << pedido.toStdString();
    EXPECT_TRUE(pedido.contains("<nNFIni>58</nNFIni>"));
}

// An NFC-e issuer closes a sale (F12, paid in cash), typed at the counter or made from a closed
// quote: the sale's "Informações Adicionais NFe" page shows "Emitir NFC-e - F8" enabled beside
// the document's other actions, and the button, and F8 from that page or from "Dados Cupom",
// open the NFC-e emission.
TEST_F(VendaFiscalTest, TheClosedSalesNFCeIsEmittedByItsButtonAndByF8)
{
    ReportModulesScope relatorios;
    setting("UTILIZA_CAIXA_TESOURARIA", "N");
    setting("VENDA_A_VISTA_ID_PLANO_CONTA", 11);
    setting("VENDA_A_PRAZO_ID_PLANO_CONTA", 12);
    db().execute("update CUPOMFISCAL set VALIDADO = 'N', NUM_ORCAMENTO = 0 where IDCUPOM = :pa0", {kVenda});
    // A closed quote of the same day: 2 x 50,00 of the product, made into an open sale.
    db().execute("insert into ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, "
                 "ID_CFOP, ID_USUARIO, ID_ECF, COO, DATA, HORA, TOTALBRUTO, TOTALLIQUIDO, TAXADESCONTO, "
                 "TAXAACRESCIMO, DESCONTO, ACRESCIMO, VALIDADO, ID_CUPOM_TRANSFERIDO, ID_TRANSPORTADORA) "
                 "values (5, 1, 10, 1, 1, 1, '5.102', 7, 0, '0', :pa0, '10:00:00', 100, 100, 0, 0, 0, 0, "
                 "'S', 0, 0)",
                 {kDia});
    db().execute("insert into ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, "
                 "TAXADESCONTO, TAXAACRESCIMO, ICMS, ISS, IPI, PIS, COFINS) "
                 "values (1, 5, :pa0, 2, 50, 25, 0, 0, 18, 0, 0, 0, 0)",
                 {m_product});
    db().execute("update PRODUTO set CST = '0102'");
    const auto doOrcamento = OrcamentoTransferencia::TransferirParaVenda(5, QStringLiteral("5.102"), QString());
    ASSERT_TRUE(doOrcamento.ok) << doOrcamento.mensagem.toStdString();

    emissor([](IssuerConfigurationForTest::Registro &r) {
        r.Emit_Usar_NFCe = QStringLiteral("S");
        r.Emit_Usar_NFe_Direto = QStringLiteral("N");
    });
    int emissoes = 0; // the emission windows opened (either kind: the settings choose)
    const auto padrao = onDialog;
    onDialog = [&](QDialog *d) {
        if (qobject_cast<TfProgresso_NFe_NFCe_Vinco *>(d) || qobject_cast<TfProgresso_NFe_NFCe *>(d)) {
            ++emissoes;
            return int(QDialog::Rejected);
        }
        return padrao(d);
    };
    const struct
    {
        const char *origem;
        int venda;
    } vendas[] = {{"digitada no balcão", kVenda}, {"feita do orçamento", doOrcamento.idCupom}};
    for (const auto &v : vendas) {
        SCOPED_TRACE(v.origem);
        emissoes = 0;
        messages->clear();
        auto form = abrir("C", v.venda); // the sale on its record page
        UserInput::pressOnScreen(form.get(), Qt::Key_F2);
        ASSERT_TRUE(saleRecords().cdsCupomFiscal->isEditing());
        UserInput::pressOnScreen(form.get(), Qt::Key_F12);
        ASSERT_EQ(scalar("select VALIDADO from CUPOMFISCAL where IDCUPOM = :pa0", {v.venda}).toString(), "S")
            << messages->texts().join('\n').toStdString();
        ASSERT_EQ(form->Paginas->currentWidget(), form->pagCadastro);
        aba(*form, form->TabInfoAdicionais);
        EXPECT_EQ(form->lblSituacaoNFe->text(), QStringLiteral("E- Em digitação"));
        EXPECT_TRUE(form->btnEmitirNFCe->isVisible());
        EXPECT_TRUE(form->btnEmitirNFCe->isEnabled());
        EXPECT_FALSE(form->lblEmissorNaoConfigurado->isVisible());
        if (v.venda != kVenda)
            screenshotIfAsked(form.get(), "venda-do-orcamento-nfce");
        UserInput::clickOn(form->btnEmitirNFCe);
        EXPECT_EQ(emissoes, 1) << messages->texts().join('\n').toStdString();
        UserInput::pressOnScreen(form.get(), Qt::Key_F8);
        EXPECT_EQ(emissoes, 2) << messages->texts().join('\n').toStdString();
        aba(*form, form->tshCadastroExtra);
        UserInput::pressOnScreen(form.get(), Qt::Key_F8);
        EXPECT_EQ(emissoes, 3) << messages->texts().join('\n').toStdString();
        form.reset();
    }
}

// The counter's usual sales, typed on the sale screen, closed with F12 through the payment
// dialog and sent as NFC-e to the authority on this computer, which applies its rules: a
// consumer the shop does not identify (a customer without CPF or CNPJ) gets no recipient; a
// customer with a CPF and no address gets the CPF alone; a customer with 30,00 of credit who
// uses it on a sale of 85,30 and pays 60,00 in cash has the credit written as a payment of
// store credit (05), the document's value staying 85,30 and the change (4,70) coming from the
// cash: 30,00 + 60,00 - 85,30. Each NFC-e is authorised.
TEST_F(VendaFiscalTest, TheCountersConsumerPaymentsAndChangeGoInTheNFCeAsTheLawWritesThem)
{
    LoopbackRawPrinter impressora;
    nfceEmMinas(impressora);
    ReportModulesScope relatorios;
    setting("UTILIZA_CAIXA_TESOURARIA", "N");
    setting("VENDA_A_VISTA_ID_PLANO_CONTA", 11);
    setting("VENDA_A_PRAZO_ID_PLANO_CONTA", 12);
    sefaz.answerAsAnAuthority();
    // 20: registered without a document nor an address; 21: a CPF and no address; customer 10
    // has a CPF and a whole address, and 30,00 of credit.
    for (const int id : {20, 21}) {
        Customer c;
        c.id = id;
        c.nome = id == 20 ? "CONSUMIDOR" : "ANA LIMA";
        aCustomer(c);
    }
    db().execute("update CLIENTE set CPF = null, CNPJ = null, UF = 'MG', ID_MUNICIPIO = 3106200 "
                 "where ID = 20");
    db().execute("update CLIENTE set CPF = '111.444.777-35', CNPJ = null, UF = 'MG', "
                 "ID_MUNICIPIO = 3106200 where ID = 21");
    db().execute("insert into CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, VALOR_HAVER, "
                 "VALOR_HAVER_USADO) values (10, 1, 30, 0)");
    const struct
    {
        int venda;
        int cliente;
        const char *haver; // the credit typed on the sale
        QList<std::pair<int, QString>> pagamentos;
        QStringList noXml, foraDoXml;
    } vendas[] = {
        {41, 20, nullptr, {{101, "100,00"}},
         {"<vNF>85.30</vNF>",
          "<detPag><tPag>01</tPag><vPag>100.00</vPag></detPag><vTroco>14.70</vTroco>"},
         {"<dest>"}},
        {42, 21, nullptr, {{101, "85,30"}},
         {"<dest><CPF>11144477735</CPF>", "<indIEDest>9</indIEDest></dest>",
          "<detPag><tPag>01</tPag><vPag>85.30</vPag></detPag></pag>"},
         {"<enderDest>", "<vTroco>"}},
        {43, 10, "30,00", {{101, "60,00"}},
         {"<vNF>85.30</vNF>", "<dest><CPF>12345678909</CPF>", "<enderDest><xLgr>RUA B</xLgr>",
          "<detPag><tPag>05</tPag><vPag>30.00</vPag></detPag><detPag><tPag>01</tPag>"
          "<vPag>60.00</vPag></detPag><vTroco>4.70</vTroco>"},
         {}},
    };
    const auto padrao = onDialog;
    QList<std::pair<int, QString>> pagamentos;
    onDialog = [&](QDialog *d) {
        auto *p = qobject_cast<TfNFCupomEfetuaPagamento *>(d);
        if (!p)
            return padrao(d);
        p->show();
        for (const auto &[tipo, valor] : pagamentos) {
            choose(p->ComboTipoPagamento, tipo);
            UserInput::typeAndLeave(p->EditValorPago, valor);
            UserInput::clickOn(p->botaoSim);
        }
        if (p->isVisible())
            UserInput::clickOn(p->btnFimSair);
        return p->result();
    };
    for (const auto &v : vendas) {
        SCOPED_TRACE(v.venda);
        // 85,30: two units at 42,65, sold a few minutes before the authority's clock.
        aSale(v.venda, "N", "E", 85.30, 85.30, kDia);
        db().execute("update CUPOMFISCAL set ID_CLIENTE = :pa0, HORA = '14:30:00', SERIE = '1', "
                     "VALOR_ICMS_ST = 0, NUM_ORCAMENTO = 0 where IDCUPOM = :pa1",
                     {v.cliente, v.venda});
        anItem(v.venda, 1, 2, 42.65, 0, 0, "0000");
        db().execute("update CUPOMITEM set NCM = '61091000' where IDCUPOM = :pa0", {v.venda});
        pagamentos = v.pagamentos;
        messages->clear();
        auto form = abrir("C", v.venda);
        UserInput::pressOnScreen(form.get(), Qt::Key_F2);
        ASSERT_TRUE(saleRecords().cdsCupomFiscal->isEditing());
        if (v.haver)
            UserInput::typeAndLeave(form->DBEditTOTALTROCA, QString::fromLatin1(v.haver));
        UserInput::pressOnScreen(form.get(), Qt::Key_F12);
        ASSERT_EQ(scalar("select VALIDADO from CUPOMFISCAL where IDCUPOM = :pa0", {v.venda})
                      .toString()
                      .trimmed(),
                  "S")
            << messages->texts().join('\n').toStdString();
        aba(*form, form->TabInfoAdicionais);
        const int enviados = sefaz.received(QStringLiteral("NfeAutorizacao")).size();
        UserInput::clickOn(form->btnEmitirNFCe);
        const auto pedidos = sefaz.received(QStringLiteral("NfeAutorizacao"));
        ASSERT_EQ(pedidos.size(), enviados + 1) << memo.toStdString()
                                                << messages->texts().join('\n').toStdString();
        const QString xml = QString::fromUtf8(pedidos.last().body);
        for (const QString &parte : v.noXml)
            EXPECT_TRUE(xml.contains(parte)) << parte.toStdString() << "\n" << xml.toStdString();
        for (const QString &parte : v.foraDoXml)
            EXPECT_FALSE(xml.contains(parte)) << parte.toStdString() << "\n" << xml.toStdString();
        EXPECT_EQ(FakeTaxAuthority::findingsOfDocuments(pedidos.last().body), QStringList());
        EXPECT_EQ(scalar("select NFE_SITUACAO from CUPOMFISCAL where IDCUPOM = :pa0", {v.venda})
                      .toString()
                      .trimmed(),
                  "A")
            << memo.toStdString();
        form.reset();
    }
    EXPECT_EQ(scalar("select VALOR_HAVER_USADO from CLIENTE_TROCA_HAVER where ID_CLIENTE = 10")
                  .toDouble(),
              30);
}

// A sale from R$ 10.000,00 on names its consumer in the NFC-e: for a customer without a CPF or
// CNPJ the closing stops before the payment and says why and where the document is given; the
// same sale to a customer with a CPF closes. A sale just under the limit needs none.
TEST_F(VendaFiscalTest, FromTheLegalLimitTheNFCeSaleIsClosedOnlyForAnIdentifiedConsumer)
{
    LoopbackRawPrinter impressora;
    nfceEmMinas(impressora);
    setting("UTILIZA_CAIXA_TESOURARIA", "N");
    setting("VENDA_A_VISTA_ID_PLANO_CONTA", 11);
    setting("VENDA_A_PRAZO_ID_PLANO_CONTA", 12);
    Customer c;
    c.id = 20;
    c.nome = "CONSUMIDOR";
    aCustomer(c);
    db().execute("update CLIENTE set CPF = '000.000.000-00', CNPJ = null where ID = 20");
    int pagamentos = 0;
    const auto padrao = onDialog;
    onDialog = [&](QDialog *d) {
        if (auto *p = qobject_cast<TfNFCupomEfetuaPagamento *>(d)) {
            ++pagamentos;
            p->show();
            choose(p->ComboTipoPagamento, 101);
            UserInput::typeAndLeave(p->EditValorPago, p->EditValorPago->text());
            UserInput::clickOn(p->botaoSim);
            if (p->isVisible())
                UserInput::clickOn(p->btnFimSair);
            return p->result();
        }
        return padrao(d);
    };
    const struct
    {
        int venda;
        int cliente;
        double preco; // of each of two units
        bool fecha;
    } casos[] = {{51, 20, 5000.00, false}, {52, 10, 5000.00, true}, {53, 20, 4999.99, true}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.venda);
        aSale(k.venda, "N", "E", 2 * k.preco, 2 * k.preco, kDia);
        db().execute("update CUPOMFISCAL set ID_CLIENTE = :pa0, NUM_ORCAMENTO = 0 where IDCUPOM = :pa1",
                     {k.cliente, k.venda});
        anItem(k.venda, 1, 2, k.preco, 0, 0, "0000");
        db().execute("update PRODUTOESTOQUE set ESTOQUE = 100");
        messages->clear();
        const int antes = pagamentos;
        auto form = abrir("C", k.venda);
        UserInput::pressOnScreen(form.get(), Qt::Key_F2);
        UserInput::pressOnScreen(form.get(), Qt::Key_F12);
        EXPECT_EQ(scalar("select VALIDADO from CUPOMFISCAL where IDCUPOM = :pa0", {k.venda})
                      .toString()
                      .trimmed(),
                  k.fecha ? "S" : "N")
            << messages->texts().join('\n').toStdString();
        EXPECT_EQ(pagamentos - antes, k.fecha ? 1 : 0);
        EXPECT_EQ(messages->contains("A NFC-e desta venda, de R$ 10.000,00, precisa do CPF ou do CNPJ "
                                     "do consumidor: a partir de R$ 10.000,00 a lei exige a "
                                     "identificação do comprador.\rEscolha na venda um cliente com "
                                     "CPF ou CNPJ (cadastre-o em Cadastros > \"Cliente\")."),
                  !k.fecha)
            << messages->texts().join('\n').toStdString();
        form.reset();
    }
}

// A preview that stops (the window finds a setting missing) made no document: the number it
// drew goes back to the series and the sale has none; when another workstation drew a later
// number meanwhile, the sale keeps the drawn one and the user is told which.
TEST_F(VendaFiscalTest, AnAbortedPreviewLeavesNoNumberUsedOrSaysWhichItKept)
{
    db().execute("update CUPOMFISCAL set NUMERO = null, NFE_SITUACAO = 'E' where IDCUPOM = :pa0", {kVenda});
    db().execute("insert into SEQUENCIAL_NFE (ID, NUM_NOTA, SERIE, ID_EMPRESA) values (900, '00000039', '1', 1)");
    for (const int caminho : {1, 0}) { // the in-process window, then the integrator's
        SCOPED_TRACE(caminho);
        setting("FORMA_VISUALIZAR_PREDANFE", caminho);
        antes = [](TfProgresso_NFe_NFCe &) { return false; };
        auto form = abrir();
        abertas = 0;
        clicar(*form, form->btnPreVisualizar);
        EXPECT_EQ(abertas, 1);
        EXPECT_EQ(daVenda("NUMERO"), "");
        EXPECT_EQ(daVenda("SERIE"), "1");
        EXPECT_EQ(count("SEQUENCIAL_NFE"), 1);
        EXPECT_EQ(scalar("select max(NUM_NOTA) from SEQUENCIAL_NFE").toString(), "00000039");
        EXPECT_FALSE(messages->contains("A venda ficou com o número"));
    }
    // Another workstation recorded 00000041 while the window was up.
    setting("FORMA_VISUALIZAR_PREDANFE", 1);
    antes = [this](TfProgresso_NFe_NFCe &) {
        db().execute("insert into SEQUENCIAL_NFE (ID, NUM_NOTA, SERIE, ID_EMPRESA) values (901, '00000041', '1', 1)");
        return false;
    };
    auto form = abrir();
    clicar(*form, form->btnPreVisualizar);
    EXPECT_EQ(daVenda("NUMERO"), "00000040");
    EXPECT_EQ(count("SEQUENCIAL_NFE", "NUM_NOTA = '00000040'"), 1);
    EXPECT_TRUE(messages->contains("A venda ficou com o número 00000040 da série 1, que será o da sua NF-e."))
        << messages->texts().join('\n').toStdString();
}

// A document's emission names what it misses, before any window or number: the company's NF-e
// settings, then the sale's purpose (the tab shows none then).
TEST_F(VendaFiscalTest, AnEmissionWithoutSettingsOrPurposeSaysWhichIsMissing)
{
    const struct
    {
        const char *caso;
        const char *sql;
        const char *mensagem;
    } casos[] = {
        {"sem finalidade", "update CUPOMFISCAL set FINALIDADE = null",
         "Atenção...\rA venda está sem a Finalidade da NF-e: escolha-a na aba \"Informações Adicionais NFe\"."},
        {"sem configurações", "delete from NFE_CONFIGURACAO where ID_EMPRESA = 1",
         "Atenção...\rA empresa não tem as configurações da NF-e: cadastre-as no Cadastro da Empresa, "
         "aba \"Configura Dados NF-e\"."},
    };
    umPagamentoEmDinheiro(kVenda);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        db().execute(QString::fromLatin1(c.sql));
        auto form = abrir();
        if (QByteArray(c.caso) == "sem finalidade") {
            EXPECT_EQ(form->cbFinalidade->currentText(), "");
        }
        messages->clear();
        abertas = 0;
        clicar(*form, form->btnEmitirNFe);
        EXPECT_EQ(abertas, 0);
        EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(daVenda("NUMERO"), "");
        EXPECT_EQ(count("SEQUENCIAL_NFE"), 0);
    }
}

// A shop that never set its main series: the preview and the emission say where it is set,
// and no number is drawn or recorded without its series.
TEST_F(VendaFiscalTest, WithoutAMainSeriesNoNumberIsDrawnAndTheUserIsToldWhere)
{
    db().execute("update CUPOMFISCAL set NUMERO = null, SERIE = null, NFE_SITUACAO = 'E' where IDCUPOM = :pa0",
                 {kVenda});
    umPagamentoEmDinheiro(kVenda);
    for (const QVariant &serie : {QVariant(QString()), QVariant()}) {
        setting("SERIE_NFE_PRINCIPAL_EMPRESA", serie);
        auto form = abrir();
        for (QPushButton *botao : {form->btnPreVisualizar, form->btnEmitirNFe}) {
            messages->clear();
            abertas = 0;
            clicar(*form, botao);
            EXPECT_EQ(abertas, 0) << botao->objectName().toStdString();
            EXPECT_EQ(messages->texts(), QStringList{VendaFiscal::MensagemSemSerie()});
        }
        EXPECT_EQ(daVenda("NUMERO"), "");
        EXPECT_EQ(count("SEQUENCIAL_NFE"), 0);
    }
    // With the series set, a sale without a number of its own draws in it: the emission needs
    // no series typed on the sale. The window closed before sending, the number goes back.
    setting("SERIE_NFE_PRINCIPAL_EMPRESA", "1");
    antes = [this](TfProgresso_NFe_NFCe &) {
        EXPECT_EQ(count("SEQUENCIAL_NFE", "NUM_NOTA = '00000001' and SERIE = '1' and MODELO = 55"), 1);
        return false;
    };
    auto form = abrir();
    messages->clear();
    clicar(*form, form->btnEmitirNFe);
    EXPECT_EQ(abertas, 1) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(entregue.numero, "00000001");
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 0);
    EXPECT_EQ(daVenda("NUMERO"), "");
}

// An emission key that cannot act on the sale shown says why, and where that is set: the
// company that issues no NFC-e (or neither document), a sale still open, the list page.
TEST_F(VendaFiscalTest, AnEmissionKeyThatCannotActSaysWhyAndWhere)
{
    struct Caso
    {
        const char *estado;
        const char *nfce, *nfe, *validado;
        bool naLista;
        Qt::Key tecla;
        const char *mensagem; // a part of what the user is told
    };
    const Caso casos[] = {
        {"nenhuma, F8", "N", "N", "S", false, Qt::Key_F8, "\"Usar NFC-e na venda ao Cliente\""},
        {"nenhuma, F10", "N", "N", "S", false, Qt::Key_F10, "\"Usar NF-e direto ( sem integração )\""},
        {"só NF-e, F8", "N", "S", "S", false, Qt::Key_F8, "aba \"Configurações NF-e / NFC-e ( Funcional Vendas )\""},
        {"NFC-e, venda aberta", "S", "N", "N", false, Qt::Key_F8, "feche a venda (F12)"},
        {"NFC-e, na lista", "S", "N", "S", true, Qt::Key_F8, "Abra a venda (F4)"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.estado);
        emissor([&](IssuerConfigurationForTest::Registro &r) {
            r.Emit_Usar_NFCe = QString::fromLatin1(c.nfce);
            r.Emit_Usar_NFe_Direto = QString::fromLatin1(c.nfe);
        });
        db().execute("update CUPOMFISCAL set VALIDADO = :pa1 where IDCUPOM = :pa0", {kVenda, c.validado});
        auto form = abrir();
        const bool nenhuma = QByteArray(c.nfce) == "N" && QByteArray(c.nfe) == "N";
        EXPECT_EQ(!form->lblEmissorNaoConfigurado->isHidden(), nenhuma);
        if (c.naLista)
            UserInput::pressOnScreen(form.get(), Qt::Key_F4);
        messages->clear();
        abertas = 0;
        UserInput::pressOnScreen(form.get(), c.tecla);
        EXPECT_EQ(abertas, 0);
        ASSERT_EQ(messages->texts().size(), 1) << messages->texts().join('|').toStdString();
        EXPECT_TRUE(messages->texts().first().contains(QString::fromUtf8(c.mensagem)))
            << messages->texts().first().toStdString();
    }
}

// A shop that issues both documents numbers its NF-e and its NFC-e each on its own sequence of
// the series, whatever order the sales are emitted in; a number is drawn only for a document
// that goes. An NFC-e of R$ 10.000,00 to a consumer without a CPF or CNPJ is refused before any
// number is drawn; one that the window refuses before sending it (a consumer's CPF that is no
// CPF) gives its number back. The next NFC-e takes that number, and neither sequence has a gap.
TEST_F(VendaFiscalTest, TheNFeAndTheNFCeAreNumberedEachOnItsOwnWithoutGaps)
{
    LoopbackRawPrinter impressora;
    nfceEmMinas(impressora);
    emissor([](IssuerConfigurationForTest::Registro &r) { r.Emit_Usar_NFe_Direto = QStringLiteral("S"); });
    Customer semDocumento;
    semDocumento.id = 20;
    semDocumento.nome = "CONSUMIDOR";
    aCustomer(semDocumento);
    Customer cpfErrado;
    cpfErrado.id = 21;
    cpfErrado.nome = "JOANA";
    aCustomer(cpfErrado);
    db().execute("update CLIENTE set CPF = null, CNPJ = null, PF_PJ = 'F' where ID = 20");
    db().execute("update CLIENTE set CPF = '123.456.789-00', PF_PJ = 'F' where ID = 21");
    // Sales 32 to 36 like the day's sale 31: closed, paid in cash.
    for (int venda = 32; venda <= 36; ++venda) {
        aSale(venda, "S", "E", 100, 100, kDia);
        db().execute("update CUPOMFISCAL set SERIE = '1', VALOR_ICMS_ST = 0, TOTALBRUTO = 100, "
                     "HORA = '14:30:00' where IDCUPOM = :pa0",
                     {venda});
        anItem(venda, 1, 2, 50, 0, 0, "0000");
        umPagamentoEmDinheiro(venda);
    }
    db().execute("update CUPOMITEM set NCM = '61091000'");
    db().execute("update CUPOMFISCAL set ID_CLIENTE = 20, TOTALBRUTO = 10000, TOTALLIQUIDO = 10000 "
                 "where IDCUPOM = 35");
    db().execute("update CUPOMFISCAL set ID_CLIENTE = 21 where IDCUPOM = 36");
    auto form = abrir();
    auto numero = [&](int venda) {
        return scalar("select NUMERO || '/' || MODELO_NF from CUPOMFISCAL where IDCUPOM = :pa0", {venda})
            .toString()
            .trimmed();
    };
    // The sale opened and its document's button clicked: the NFC-e answered at once, the NF-e
    // in a batch.
    auto emitir = [&](int venda, int modelo, int esperado) {
        SCOPED_TRACE(venda);
        mostrarVenda(*form, venda);
        const QString k = chaveDaNota(modelo, esperado, 1, 31);
        QPushButton *botao = modelo == 65 ? form->btnEmitirNFCe : form->btnEmitirNFe;
        if (modelo == 65) {
            sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
            sefaz.queueBody(QStringLiteral("NfeAutorizacao"),
                            sincrona(k, 100, QStringLiteral("Autorizado o uso da NF-e")));
        } else {
            autorizarEmLote(k);
        }
        aba(*form, form->tshCadastroExtra);
        ASSERT_TRUE(botao->isEnabled());
        QTest::mouseClick(botao, Qt::LeftButton);
    };

    emitir(31, 65, 1);
    EXPECT_EQ(numero(31), "00000001/65") << memo.toStdString() << messages->texts().join('\n').toStdString();
    emitir(32, 55, 1);
    EXPECT_EQ(numero(32), "00000001/55") << memo.toStdString() << messages->texts().join('\n').toStdString();

    // Refused before the window: no number drawn.
    messages->clear();
    const int janelas = abertas;
    mostrarVenda(*form, 35);
    aba(*form, form->tshCadastroExtra);
    QTest::mouseClick(form->btnEmitirNFCe, Qt::LeftButton);
    EXPECT_EQ(abertas, janelas);
    EXPECT_TRUE(messages->contains("precisa do CPF ou do CNPJ do consumidor")) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(numero(35), "");

    // Refused by the window before it is sent: the number drawn goes back.
    messages->clear();
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    mostrarVenda(*form, 36);
    aba(*form, form->tshCadastroExtra);
    QTest::mouseClick(form->btnEmitirNFCe, Qt::LeftButton);
    EXPECT_EQ(abertas, janelas + 1);
    EXPECT_EQ(entregue.numero, "00000002");
    EXPECT_TRUE(memo.contains("CPF/CNPJ Destinatário  inválido")) << memo.toStdString();
    EXPECT_TRUE(sefaz.received(QStringLiteral("NfeAutorizacao")).size() == 2);
    EXPECT_EQ(scalar("select NUMERO from CUPOMFISCAL where IDCUPOM = 36").toString().trimmed(), "");

    emitir(33, 65, 2);
    EXPECT_EQ(numero(33), "00000002/65") << memo.toStdString() << messages->texts().join('\n').toStdString();
    emitir(34, 55, 2);
    EXPECT_EQ(numero(34), "00000002/55") << memo.toStdString() << messages->texts().join('\n').toStdString();

    QStringList usados;
    QSqlQuery q = db().query("select MODELO, NUM_NOTA from SEQUENCIAL_NFE where SERIE = '1' order by MODELO, NUM_NOTA");
    while (q.next())
        usados << q.value(0).toString() + "/" + q.value(1).toString().trimmed();
    EXPECT_EQ(usados, (QStringList{"55/00000001", "55/00000002", "65/00000001", "65/00000002"}));
    EXPECT_EQ(count("CUPOMFISCAL", "NFE_SITUACAO = 'A'"), 4);
}

// The poverty fund on the operation's own ICMS where the issuer's state has one for the goods
// (2 % for the product's NCM, in São Paulo and in Minas Gerais): a Simples Nacional company pays
// none apart, so its items (CSOSN 102, 201, 900) carry none, in the item nor in the totals, on
// the sale's NF-e as on its NFC-e; a normal-regime item (CST 00) carries it in both. Two units
// of 50,00, by hand: 100,00 × 2 % = 2,00 for CST 00; the document's value stays 100,00 (the
// own fund is inside the ICMS, not added to it). The NFC-e takes no CSOSN 201 (the authority
// refuses a substitution on a consumer invoice), so that one goes on the NF-e only, with its
// substitution of 18 % on a margin of 50 %: base 150,00; 27,00 less the 18,00 its own operation
// would bear = 9,00; the fund of the substitution, which the law does give, 2 % of 150,00 =
// 3,00; the document 100,00 + 9,00 + 3,00 = 112,00.
TEST_F(VendaFiscalTest, TheSalesDocumentsCarryTheOwnFundOnlyOutsideTheSimplesNacional)
{
    db().execute("insert into TRIB_DIFAL_FCP (ID_NCM_SH, ID_UF, ALIQUOTA_FCP) values (1, 35, 2)");
    db().execute("insert into TRIB_DIFAL_FCP (ID_NCM_SH, ID_UF, ALIQUOTA_FCP) values (1, 31, 2)");
    db().execute("update or insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_PREVIDENCIA) "
                 "values (3106200, 'BELO HORIZONTE', 'Belo Horizonte', 'MG', 3106200)");
    const IssuerConfigurationForTest::Registro paulista = m_emissor;
    const struct
    {
        int venda;
        bool nfce;
        bool simples;
        const char *cst; // origin and situation, as the sale's item keeps them
        const char *doItem, *total;
    } casos[] = {
        {41, false, true, "0102", nullptr, "0.00"}, {42, false, true, "0201", nullptr, "0.00"},
        {43, false, true, "0900", nullptr, "0.00"}, {44, false, false, "0000", "2.00", "2.00"},
        {45, true, true, "0102", nullptr, "0.00"},  {46, true, true, "0900", nullptr, "0.00"},
        {47, true, false, "0000", "2.00", "2.00"},
    };
    int numeroNFe = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.nfce ? "NFC-e" : "NF-e", QLatin1String(c.cst)).toStdString());
        aSale(c.venda, "S", "E", 100, 100, kDia);
        db().execute("update CUPOMFISCAL set SERIE = '1', VALOR_ICMS_ST = 0, HORA = '14:30:00' where IDCUPOM = :pa0",
                     {c.venda});
        anItem(c.venda, 1, 2, 50, 0, 0, QString::fromLatin1(c.cst));
        // The substitution of CSOSN 201: 18 % on a margin of 50 %.
        db().execute("update CUPOMITEM set NCM = '61091000', TAXA_ICMS_ST = iif(CST = '0201', 18, 0), "
                     "MVA_IVA = iif(CST = '0201', 50, 0) where IDCUPOM = :pa0",
                     {c.venda});
        umPagamentoEmDinheiro(c.venda);
        db().execute("update EMPRESA set TIPO_REGIME = :pa0 where ID = 1", {c.simples ? "S" : "R"});
        m_emissor = paulista;
        m_emissor.Emit_TipoRegime = c.simples ? QStringLiteral("S") : QStringLiteral("R");
        m_emissor.Emit_ICMS = 2.56; // the Simples Nacional credit its range of revenue gives
        if (c.nfce) {
            // The counter sells with NFC-e in Minas Gerais; the authority answers at once.
            m_emissor.Emit_Usar_NFCe = QStringLiteral("S");
            m_emissor.Emit_Usar_NFe_Direto = QStringLiteral("N");
            m_emissor.Emit_UF = m_emissor.WebService_UF = QStringLiteral("MG");
            m_emissor.Emit_IE = QStringLiteral("0623079040081");
            m_emissor.Emit_Cidade = QStringLiteral("Belo Horizonte");
            m_emissor.Emit_CodigoCidade = 3106200;
            db().execute("update CLIENTE set UF = 'MG', CEP = '30110-000', ID_MUNICIPIO = 3106200 where ID = 10");
            sefaz.answerAsAnAuthority();
        } else {
            db().execute("update CLIENTE set UF = 'SP', CEP = '01001-000', ID_MUNICIPIO = 3550308 where ID = 10");
            autorizarEmLote(chave(++numeroNFe));
        }
        IniFile ini(m_dir.filePath(QStringLiteral("ConfigCaminhos.ini")));
        ini.writeString("ConfiguracaoImpressoras", "MODELO_ID", "0");
        ASSERT_TRUE(ini.save());
        messages->clear();

        auto form = abrir("C", c.venda);
        QPushButton *emitir = c.nfce ? form->btnEmitirNFCe : form->btnEmitirNFe;
        ASSERT_TRUE(emitir->isEnabled());
        clicar(*form, emitir);
        ASSERT_EQ(scalar("select NFE_SITUACAO from CUPOMFISCAL where IDCUPOM = :pa0", {c.venda}).toString(), "A")
            << memo.toStdString() << messages->texts().join('\n').toStdString();
        const QString enviado = QString::fromUtf8(sefaz.received(QStringLiteral("NfeAutorizacao")).last().body);
        ASSERT_TRUE(enviado.contains(QStringLiteral("<mod>%1</mod>").arg(c.nfce ? 65 : 55)));
        const QString icms = nfe_teste::entre(enviado, "<ICMS>", "</ICMS>");
        const QString totais = nfe_teste::entre(enviado, "<ICMSTot>", "</ICMSTot>");
        if (c.doItem)
            EXPECT_EQ(nfe_teste::entre(icms, "<vFCP>", "</vFCP>"), QLatin1String(c.doItem)) << icms.toStdString();
        else
            EXPECT_FALSE(icms.contains("FCP>")) << icms.toStdString();
        EXPECT_EQ(nfe_teste::entre(totais, "<vFCP>", "</vFCP>"), QLatin1String(c.total));
        const bool st = c.cst == QLatin1String("0201");
        EXPECT_EQ(nfe_teste::entre(totais, "<vFCPST>", "</vFCPST>"), st ? "3.00" : "0.00") << totais.toStdString();
        EXPECT_EQ(nfe_teste::entre(totais, "<vST>", "</vST>"), st ? "9.00" : "0.00");
        EXPECT_EQ(nfe_teste::entre(totais, "<vNF>", "</vNF>"), st ? "112.00" : "100.00");
        EXPECT_EQ(sefaz.documentFindings(), QStringList());
        form.reset();
    }
}
