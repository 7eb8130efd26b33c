// The nota's NF-e operations besides emission (TXT, preview, cancellation, voiding, correction
// letters), the number-range voiding screen and the several-sales TXT screen, driven through
// the in-process window against the fake tax authority.

#include "fiscal/emission/EmissionFixture.h"

#include "core/MasterPassword.h"
#include "core/SenhaMaster.h"
#include "fiscal/invoicing/emission/Progresso_NFe_NFCe_Vinco.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "sales/fiscal/GerarTXTVariasNotas.h"
#include "fiscal/invoicing/nota/InutilizarNFe.h"
#include "fiscal/invoicing/VendaFiscal.h"
#include "fiscal/invoicing/nota/NotaFiscal.h"
#include "platform/os/Cp1252.h"
#include "platform/ui/DataGrid.h"
#include "support/StoredPasswords.h"
#include "support/UserInput.h"
#include "support/Screenshots.h"
#include "support/TestPki.h"
#include "data/BusinessClock.h"
#include "core/SaleRecords.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Each test plays a user at a real screen while the dialogs that screen opens are answered by the
// fixture. SetUp installs janela as the dialog hook; it copies what the screen handed over into
// entregue, runs the job against the fake authority, then lets the test act inside the window
// through depois. Answers from the authority and replies to questions are therefore queued before
// the click that needs them. Results are read back from the database, the message list and the
// requests the fake received. The sales fixture at the end reuses all of this on sale records
// instead of a nota.
const QDate kDiaOperacoes(2019, 8, 10);

// What the nota handed to the in-process window, read before the window runs.
struct EntregueOperacoes
{
    TNFe_Executar job = obTransmitir;
    QString numero;
    // Instalment document numbers in the order of the window's billing rows; empty when nothing
    // was billed.
    QStringList documentos;
    // Kept as the text the window holds, with a decimal comma, so 7.5 in the database is compared
    // as "7,50".
    QString vST;
    TNFe_Finalidade finalidade = obNormal;
    TIndicador_Pagamento indicador = obVista;
    TTipo_Operacao_NF operacao = obSaida;
    QString chave;
    int carta = 0;
};

} // namespace

// Shared state lives for one test: counters add up over its clicks, and entregue, antes and depois
// keep their last value until something replaces them. A test that clicks twice must reset or
// replace what it does not want carried into the second click.
class NotaFiscalOperacoesTest : public EmissionTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because the lines below already use its database, settings
        // and temporary folder.
        EmissionTest::SetUp();
        setting("SERIE_NFE_PRINCIPAL_EMPRESA", "001");
        // With 1 the screens open the in-process window; the correction letter test switches this
        // to 0 and gets the integrator window instead.
        setting("FORMA_EMITIR_NFE", 1);
        setting("FORMA_VISUALIZAR_PREDANFE", 1);
        // This must be the same password that janela types into the master password dialog;
        // changing one without the other makes that dialog refuse.
        db().execute("update CONFIGURACOES_GERAIS set SENHA_MASTER = :pa0 where ID_EMPRESA = 1",
                     {StoredPasswords::master("654321")});
        // The starting point of the tests is a validated nota ('V') with NF-e situation 'E'. A
        // nota whose STATUS_NOTA is 'E' is refused by the TXT export, so the two columns must not
        // be confused.
        db().execute("update NOTAFISCAL set STATUS_NOTA = 'V', NFE_SITUACAO = 'E', SERIE = '001', "
                     "TIPO_NOTA = '1', INDICADOR_FORMA_PAGAMENTO = '0' where ID = :pa0",
                     {kNota});
        IniFile ini(m_dir.filePath(QStringLiteral("ConfigCaminhos.ini")));
        ini.writeString(QStringLiteral("NFe"), QStringLiteral("DiretorioNFe"), m_dir.path());
        // The TXT tests look for their files in this temporary folder, so a path that was not
        // saved must stop the test here. A fatal failure in SetUp keeps the test body from
        // running.
        ASSERT_TRUE(ini.save());
        config.set([this](IssuerConfigurationForTest::Registro &r) {
            r.Emit_Usar_NFe_Direto = QStringLiteral("S");
            // The edited issuer is copied so that abrir can put the same record back after it has
            // shown a screen.
            m_emissor = r;
        });
        onDialog = [this](QDialog *d) { return janela(d); };
    }

    // Answers the dialogs that the screens open, and gives -1 for a kind it does not know. Both
    // NF-e windows count in abertas and the password dialog in senhasPedidas, so a test can also
    // prove that something was not opened or not asked.
    int janela(QDialog *d)
    {
        if (auto *j = qobject_cast<TfProgresso_NFe_NFCe *>(d)) {
            ++abertas;
            // The copy is taken before antes and before the run, so it shows what the calling
            // screen filled in and not what the job made of it.
            entregue = ler(*j);
            // A false from antes closes the window as rejected with its job not run. Tests that
            // care just about what was handed over use this, and need no answers queued for the
            // authority.
            if (antes && !antes(*j))
                return int(QDialog::Rejected);
            // The wait function is replaced before the run, so pauses made through it cost the
            // test no time.
            j->Aguardar = [](int) {};
            prepararComponente(*j);
            executar(*j);
            // Cancelling and voiding need a justification and a click inside the window, which
            // depois supplies once executar has returned.
            if (depois)
                depois(*j);
            // Accepted is returned even after a refusal by the authority: the 573 and 563 cases
            // pass through here. The calling screen has to judge by the outcome the window holds
            // and not by the dialog's result.
            return int(QDialog::Accepted);
        }
        // The integrator window is not run; its three values are joined with '|', as in
        // "40|key|3". It leaves entregue alone, which still describes the last in-process window.
        if (auto *v = qobject_cast<TfProgresso_NFe_NFCe_Vinco *>(d)) {
            ++abertas;
            vinco = v->sID_NumeroNF_Vinco + QLatin1Char('|') + v->sChaveAcessoNFe + QLatin1Char('|')
                + v->nIDCarta;
            return int(QDialog::Accepted);
        }
        if (auto *s = qobject_cast<TfSenhaMaster *>(d)) {
            ++senhasPedidas;
            s->show();
            UserInput::type(s->EditSenhaMasterConfirma, QStringLiteral("654321"));
            UserInput::clickOn(s->bbOK);
            // The dialog's own result is passed on, so a password it rejects is not turned into a
            // success here.
            return s->result();
        }
        return -1;
    }

    // Reads the window's public fields and walks its billing rows from first to last. The walk
    // leaves that dataset past its last row, so code that runs afterwards cannot count on its
    // position.
    static EntregueOperacoes ler(TfProgresso_NFe_NFCe &j)
    {
        EntregueOperacoes e;
        e.job = j.NFe_Executar;
        e.numero = j.sNumNF;
        for (j.cdsCobranca->first(); !j.cdsCobranca->eof(); j.cdsCobranca->next())
            e.documentos << j.cdsCobranca->fieldByName(QStringLiteral("NumeroDoc"))->asString();
        e.vST = j.Total_ICMSTot_vST;
        e.finalidade = j.NFe_Finalidade;
        e.indicador = j.Indicador_Pagamento;
        e.operacao = j.Tipo_Operacao_NF;
        e.chave = j.sChaveAcessoNFe;
        e.carta = j.nIDCarta;
        return e;
    }

    // The screen of the given kind on the nota, with this test's issuer.
    std::unique_ptr<TfNotaFiscal> abrir(const QString &tipo, int id = kNota)
    {
        auto form = std::make_unique<TfNotaFiscal>(nullptr, tipo);
        // Anything but "Saida" gets the entry menu's action, so a misspelt kind would open under
        // the entry action without an error.
        form->setNameMenuAction(tipo == "Saida" ? QStringLiteral("ac_mov_nfsaida")
                                                : QStringLiteral("ac_mov_nfentrada"));
        form->resize(1366, 768);
        form->show();
        // The issuer saved by SetUp is written back after show(), so that whatever showing the
        // screen did to the record does not reach the test.
        config.set([this](IssuerConfigurationForTest::Registro &r) { r = m_emissor; });
        DMClient->cdsConfiguracoesGerais->close();
        // Found in the list of its day and viewed, as the user opens it.
        UserInput::typeDate(form->dtpInicio, kDiaOperacoes);
        // Both ends of the search are the same day, so a nota that a test adds must carry this
        // date to be found in the list.
        UserInput::typeDate(form->dtpFinal, kDiaOperacoes);
        UserInput::clickOn(form->bbLocalizar);
        // These checks are EXPECT because a function that returns a value cannot hold a fatal
        // assertion. After a failure here the test goes on with the wrong row, so this is the
        // first message to read.
        EXPECT_TRUE(invoicingData().cdsNotaFiscalRel_Resumido->locate("ID", id));
        // F4 switches between the list and the nota itself: pressed once it opens the row just
        // located, pressed again it returns to the list.
        UserInput::pressOnScreen(form.get(), Qt::Key_F4);
        EXPECT_EQ(invoicingData().cdsNotaFiscal->fieldByName("ID")->asInteger(), id);
        return form;
    }

    // The column name is put into the SQL text and the id is bound, so coluna must be a plain
    // column name. A null column comes back as an empty string, and surrounding blanks are dropped
    // before the comparison.
    QString daNota(const char *coluna, int id = kNota)
    {
        return scalar(QStringLiteral("select %1 from NOTAFISCAL where ID = :pa0").arg(QLatin1String(coluna)), {id})
            .toString()
            .trimmed();
    }
    // Counts in the fiscal archive, which has a connection apart from the main database. The
    // condition cannot be left empty, since the text ends in "where"; callers that want the whole
    // table pass "1 = 1".
    int arquivados(const QString &where)
    {
        return DMServer->ConexaoDBNFe->value(QStringLiteral("select count(*) from ARQUIVOSNFE where ") + where)
            .toInt();
    }
    // Adds one unpaid instalment for the supplier. No nota ID is stored: the link is the number
    // and series '001', so numero must have the same eight digits as the nota's. The instalment
    // number also sets the due date, so instalment 2 falls due on 10/10/2019. The total of
    // instalments stays 3 whatever is passed.
    void aPayable(int id, int parcela, double v, const QString &numero)
    {
        db().execute("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, "
                     "ID_CHEQUE_EXT, ID_CHEQUE_INT, ID_USUARIO, TIPO_LANCAMENTO, PARCELA, PARCELA_DE, "
                     "DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_NOTA, SERIE_NOTA, TOTAL_PAGO, TOTAL_MULTA, "
                     "TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, QTD_PAGTOS) values (:pa0, 1, :pa1, 1, 0, 0, "
                     "0, 'N', :pa2, 3, '2019-08-10', :pa3, :pa4, :pa5, '001', 0, 0, 0, 0, 0, 0)",
                     {id, kFornecedor, parcela, kDiaOperacoes.addMonths(parcela), v, numero});
    }
    // The nota authorised under this number, with its key.
    void autorizada(const QString &tipoOperacao, int numero = 57)
    {
        // Sets the authorised state straight in the database, with no request sent and no document
        // made. Number 57 is stored as "00000057", and the 44-digit key is split into 43 digits
        // and its check digit. It has to run before abrir, which loads the nota.
        const QString k = chaveDaNota(55, numero);
        db().execute("update NOTAFISCAL set TIPO_OPERACAO = :pa1, NUMERO = :pa2, NFE_SITUACAO = 'A', "
                     "CHAVE_ACESSO = :pa3, DIGITO_CHAVE_ACESSO = :pa4 where ID = :pa0",
                     {kNota, tipoOperacao, QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0')),
                      k.left(43), k.right(1)});
    }
    // The authority's answer to a cancellation of this key: registered (135) or refused (573),
    // both in a batch answered 128.
    static QByteArray eventoSobre(const QString &k, bool aceito)
    {
        QString texto = QString::fromUtf8(FakeTaxAuthority::answerFile("evento-128.xml"));
        const QString outra = QStringLiteral("35190811222333000181550010000000581000000106");
        const QString kChave = QStringLiteral("35190811222333000181550010000000571000000095");
        if (aceito) {
            texto.replace(kChave, k);
        } else {
            // The answer file carries one event per key. For a refusal the accepted event's key is
            // blanked first, so that the nota's key ends up on the refused event alone; otherwise,
            // if k were that same key, both events would answer for it.
            texto.replace(kChave, QStringLiteral("#"));
            texto.replace(outra, k);
        }
        return texto.toUtf8();
    }

    // Decides whether the window runs; when empty, it runs. It stays in force for later clicks of
    // the same test.
    std::function<bool(TfProgresso_NFe_NFCe &)> antes;
    std::function<void(TfProgresso_NFe_NFCe &)> depois;
    // Holds the last in-process window's values. When no window opens it keeps the defaults or the
    // previous click's values, so abertas should be checked with it.
    EntregueOperacoes entregue;
    int abertas = 0;
    int senhasPedidas = 0;
    QString vinco; // ID, key and letter handed to the last integrator window
};

// --- the nota's TXT ---------------------------------------------------------------------------------

TEST_F(NotaFiscalOperacoesTest, TheNotasTxtIsWrittenWithItsInstalmentsAndMarksIt)
{
    // The nota gets ID 123 while its number is 57, so that the two cannot be mistaken for each
    // other: the billing documents expected below are built from the ID ("00000123-001") and the
    // file name from the number. Its items are moved along to stay attached.
    db().execute("update NOTAFISCAL_ITEM set ID_NOTAFISCAL = 123");
    db().execute("update NOTAFISCAL set ID = 123, NUMERO = '00000057', TIPO_NOTA = '4', "
                 "INDICADOR_FORMA_PAGAMENTO = '1', VALOR_ICMS_ST = 7.5 where ID = :pa0",
                 {kNota});
    for (int p = 1; p <= 3; ++p)
        aPayable(p, p, 100, "00000057");
    aPayable(4, 4, 0, "00000057"); // nothing to bill
    auto form = abrir("Saida", 123);

    UserInput::pressOnScreen(form.get(), Qt::Key_F4); // back to the list
    UserInput::chooseInButtonMenu(form->tbtnExportacao, form->ac_GerarNFe);
    // From the list the export is refused with a message, even though a nota has already been
    // opened in this screen.
    EXPECT_TRUE(messages->contains("Atenção...\rÉ necessário ir para aba de Cadastro de Nota Fiscal."));
    UserInput::pressOnScreen(form.get(), Qt::Key_F4); // the nota again
    // The first confirmation is declined, and the count of windows must stay at zero: nothing may
    // be generated before the user agrees.
    messages->answerNo();
    UserInput::chooseInButtonMenu(form->tbtnExportacao, form->ac_GerarNFe);
    EXPECT_EQ(abertas, 0);

    // The window is left without its "Fechar": the key it showed is taken all the same.
    messages->answerYes();
    UserInput::chooseInButtonMenu(form->tbtnExportacao, form->ac_GerarNFe);
    ASSERT_EQ(abertas, 1) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(entregue.job, obArquivoTxt);
    // Three documents for four payables: the row worth 0 is left out and does not take a sequence
    // number.
    EXPECT_EQ(entregue.documentos, (QStringList{"00000123-001", "00000123-002", "00000123-003"}));
    EXPECT_EQ(entregue.vST, "7,50");
    // TIPO_NOTA '4' arrives as a return and payment indicator '1' as a term sale. Both differ from
    // the defaults in EntregueOperacoes, so these checks cannot pass on values that were not
    // filled in.
    EXPECT_EQ(entregue.finalidade, obDevolucao);
    EXPECT_EQ(entregue.indicador, obPrazo);
    // The file name joins the eight-digit number and the issue date as day, month and two-digit
    // year: 10/08/2019 gives 100819.
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("IntegracaoNFe_00000057_100819.txt"))))
        << QDir(m_dir.path()).entryList().join(' ').toStdString() << messages->texts().join('\n').toStdString();
    // Exporting leaves the nota in 'I', apart from the 'A' of an authorised one, although both XML
    // flags become 'S' and a key is stored.
    EXPECT_EQ(daNota("NFE_SITUACAO", 123), "I");
    EXPECT_EQ(daNota("XMLNFEGERADO", 123) + daNota("XMLNFEENVIADO", 123), "SS");
    EXPECT_EQ(daNota("CHAVE_ACESSO", 123).size(), 43);
    EXPECT_EQ(daNota("DIGITO_CHAVE_ACESSO", 123).size(), 1);
    // The archive keeps number and series as numbers, so "00000057" and "001" are looked up as 57
    // and 1.
    EXPECT_EQ(arquivados("NUMNFE = 57 and SERIE = 1 and ARQUIVO is not null"), 1);

    // A nota still in edition is refused before anything is asked.
    db().execute("update NOTAFISCAL set STATUS_NOTA = 'E' where ID = 123");
    // The row was changed behind the screen's back, so it is selected again to make the screen see
    // STATUS_NOTA 'E'.
    invoicingData().SelecionaNotaFiscalID(123);
    messages->clear();
    UserInput::chooseInButtonMenu(form->tbtnExportacao, form->ac_GerarNFe);
    // The whole list is compared, not just searched: an extra entry, such as the confirmation
    // question, would fail the test.
    EXPECT_EQ(messages->texts(), QStringList{"Atenção...\r Nota Fiscal deve ser validada para Gerar a NF-e."});
}

// --- cancellation and voiding ------------------------------------------------------------------------

TEST_F(NotaFiscalOperacoesTest, AnEntryNotaIsCancelledOnlyOnTheEventsOwnAcceptanceAndItsClosingFollows)
{
    // Authorised first, so that its document is at hand for the event.
    autorizarEmLote(chaveDaNota());
    {
        // The authorisation runs directly on a window in a scope of its own, so that window is
        // gone before the nota screen opens. The answers it needs were queued by the line before
        // the block.
        auto j = janelaDaNota();
        executar(*j);
        ASSERT_TRUE(j->bProcesso_Geracao_OK);
    }
    // Turns the nota into an entry under number 57. The key stays that of the document just
    // authorised, which is what lets the cancellation find it.
    autorizada("E");
    db().execute("insert into NOTAFISCALPAGAMENTO (ID, ID_NOTAFISCAL, ID_TIPOPAGAMENTO, VALOR) "
                 "values (1, :pa0, 1, 100)",
                 {kNota});
    aPayable(1, 1, 100, "00000057");
    db().execute("insert into PRODUTO_RATEIO_CUSTO (ID, ID_NOTAFISCAL, ID_PRODUTO, NUMERO, DT_EMISSAO, "
                 "VL_CUSTO) values (1, :pa0, :pa1, '57', '2019-08-10', 20)",
                 {kNota, m_product});
    // Counts payments, payables and cost rows in that order. One row of each was inserted above,
    // so {1, 1, 1} means untouched and {0, 0, 0} means the closing was fully undone.
    auto linhas = [this] {
        return QList<int>{count("NOTAFISCALPAGAMENTO", QStringLiteral("ID_NOTAFISCAL = %1").arg(kNota)),
                          count("LANCAMENTO_A_PAGAR"),
                          count("PRODUTO_RATEIO_CUSTO", QStringLiteral("ID_NOTAFISCAL = %1").arg(kNota))};
    };
    auto form = abrir("Entrada");
    const QString k = chaveDaNota();
    // One cancellation attempt from the queue to the click. Each attempt takes two service status
    // answers and one event answer; they are queued first because the whole exchange happens
    // during the click.
    auto cancelar = [&](bool aceito) {
        sefaz.queue(QStringLiteral("NfeStatusServico"),
                    {QStringLiteral("status-107.xml"), QStringLiteral("status-107.xml")});
        sefaz.queueBody(QStringLiteral("RecepcaoEvento"), eventoSobre(k, aceito));
        depois = [](TfProgresso_NFe_NFCe &j) {
            UserInput::type(j.EditJustificativa, QStringLiteral("Mercadoria devolvida ao fornecedor"));
            UserInput::clickOn(j.bbCancelarNFe);
        };
        UserInput::clickOnItsTab(form->bbCancelarNFe);
    };

    // 573 inside the batch's 128: nothing changes, nothing is reopened.
    cancelar(false);
    EXPECT_EQ(entregue.job, obCancelaNFe);
    EXPECT_EQ(entregue.chave, k);
    EXPECT_EQ(entregue.operacao, obEntrada);
    EXPECT_TRUE(messages->contains("Aviso:\rNF-e não foi cancelada\rProtocolo:"));
    EXPECT_TRUE(messages->contains("Código: 573-")) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(daNota("NFE_SITUACAO"), "A");
    EXPECT_EQ(linhas(), (QList<int>{1, 1, 1}));
    EXPECT_EQ(senhasPedidas, 0);
    // Still no archive row: the refusal added none, and neither did the authorisation above, which
    // was run on the window itself and not through the nota screen.
    EXPECT_EQ(arquivados("1 = 1"), 0);

    // 135: "C", the money and cost rows gone and the archive row; the nota's closing undone
    // with them, without asking for a password.
    cancelar(true);
    EXPECT_EQ(daNota("NFE_SITUACAO"), "C") << messages->texts().join('\n').toStdString();
    EXPECT_EQ(linhas(), (QList<int>{0, 0, 0}));
    // The archived code is 135, the event's own, and not the 128 that answers the batch around it.
    // Taking the batch's code for the result would also have accepted the 573 case.
    EXPECT_EQ(arquivados("TIPONOTAINTERNO = 'NFE' and STATUSINTERNO = 'C' and CODIGORETORNO = 135 and "
                         "ID_NF_CUPOM = 40 and NUMNFE = 57 and XML is not null"),
              1);
    EXPECT_EQ(count("LOG", "ACAO = 'C' and CAMPOS = 'Clicou Cancelar NF-e Entrada ID: 40 Número: 00000057'"), 1);
    EXPECT_EQ(senhasPedidas, 0);
    EXPECT_EQ(daNota("STATUS_NOTA"), "E") << messages->texts().join('\n').toStdString();
}

// A refusal (563) must leave the nota as it was, and 102 alone moves it to 'N'. Both attempts use
// the same screen and the same depois, so the second also shows that a refusal leaves the button
// usable.
TEST_F(NotaFiscalOperacoesTest, VoidingTheNotasNumberTakesOnly102)
{
    db().execute("update NOTAFISCAL set NUMERO = '00000058' where ID = :pa0", {kNota});
    auto form = abrir("Saida");
    depois = [](TfProgresso_NFe_NFCe &j) {
        UserInput::type(j.EditJustificativa, QStringLiteral("Numero pulado pelo sistema"));
        UserInput::clickOn(j.btnInutilizar);
    };
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queue(QStringLiteral("NfeInutilizacao"), {QStringLiteral("inutilizacao-563.xml")});
    UserInput::clickOnItsTab(form->btnInutilizar);
    EXPECT_TRUE(messages->contains("Aviso:\rNF-e não foi inutilizada\rProtocolo:"));
    EXPECT_TRUE(messages->contains("Código: 563-")) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(daNota("NFE_SITUACAO"), "E");

    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queue(QStringLiteral("NfeInutilizacao"), {QStringLiteral("inutilizacao-102.xml")});
    UserInput::clickOnItsTab(form->btnInutilizar);
    EXPECT_EQ(daNota("NFE_SITUACAO"), "N");
    EXPECT_TRUE(QString::fromUtf8(sefaz.received(QStringLiteral("NfeInutilizacao")).last().body)
                    .contains("<nNFIni>58</nNFIni>"));
    // One audit row after two attempts: the refused one left none.
    EXPECT_EQ(count("LOG", "ACAO = 'C' and CAMPOS = 'Clicou Inutilizar NF-e Saida ID: 40 Número: 00000058'"), 1);
    // A number is voided once; the button goes off as soon as the nota is in 'N'.
    EXPECT_FALSE(form->btnInutilizar->isEnabled());
}

// --- preview --------------------------------------------------------------------------------------

TEST_F(NotaFiscalOperacoesTest, ThePreviewOfANotaWithoutNumberDrawsAndRecordsTheFirstOne)
{
    auto form = abrir("Saida");
    // The number is drawn before the window opens, so it remains taken when the window is
    // rejected. It must then be on the nota and in the sequence, or the next nota could be given
    // the same one.
    antes = [](TfProgresso_NFe_NFCe &) { return false; }; // the preview fails
    UserInput::clickOnItsTab(form->btnPreVisualizar);
    ASSERT_EQ(abertas, 1) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(entregue.job, obPreVisualizarDANFE);
    EXPECT_EQ(entregue.numero, "00000001");
    EXPECT_EQ(daNota("NUMERO"), "00000001");
    EXPECT_EQ(daNota("SERIE"), "001");
    EXPECT_EQ(count("SEQUENCIAL_NFE", "NUM_NOTA = '00000001' and SERIE = '001'"), 1);
    // Drawing a number does not move the nota on: it is still 'E' and can be sent later under that
    // number.
    EXPECT_EQ(daNota("NFE_SITUACAO"), "E");
}

// --- correction letters ----------------------------------------------------------------------------

TEST_F(NotaFiscalOperacoesTest, CorrectionLettersAreNumberedPerNotaAndSentForTheNotaOnScreen)
{
    autorizada("S");
    auto form = abrir("Saida");
    UserInput::clickTab(form->PaginaExtra, form->TabCCe);
    // With no letters yet, sending and changing each give a message and open no window.
    UserInput::clickOnItsTab(form->ebEnviarCCe);
    EXPECT_TRUE(messages->contains("Não existe nenhum registro para ser enviado ao Sefaz!"));
    UserInput::clickOnItsTab(form->btnAlterarCCe);
    EXPECT_TRUE(messages->contains("Não existe nenhum registro para ser alterado!"));
    EXPECT_EQ(abertas, 0);

    // Writes one letter as the user does and checks the editing state on the way: while a letter
    // is open its box accepts text and sending is off; saving locks the box and allows the next
    // insertion.
    auto inserir = [&](const QString &texto) {
        UserInput::clickOnItsTab(form->BtnInserirCCe);
        EXPECT_FALSE(form->edtCCe->isReadOnly());
        EXPECT_FALSE(form->ebEnviarCCe->isEnabled());
        UserInput::typeText(form->edtCCe, texto);
        UserInput::clickOnItsTab(form->sbSalvarCCe);
        EXPECT_TRUE(form->edtCCe->isReadOnly());
        EXPECT_TRUE(form->BtnInserirCCe->isEnabled());
    };
    auto numeros = [this] {
        QStringList n;
        auto q = db().query("select NUMERO from NOTAFISCAL_CCE where ID_NOTA = 40 order by NUMERO");
        while (q.next())
            n << q.value(0).toString();
        return n;
    };
    inserir("Endereço de entrega: Rua das Flores, 100");
    inserir("Transportadora: Rápido Sul");
    EXPECT_EQ(numeros(), (QStringList{"1", "2"}));
    // Letter 1 of {1, 2} is deleted before a third is added. The new one must be 3, following the
    // highest number; counting the remaining rows would give 2 again, and filling the gap would
    // reuse 1.
    ASSERT_TRUE(invoicingData().cdsNotaFiscalCCE->locate(QStringLiteral("NUMERO"), 1));
    UserInput::clickOnItsTab(form->btnExcluirCCe);
    inserir("Volume: 2 caixas");
    EXPECT_EQ(numeros(), (QStringList{"2", "3"}));
    screenshotIfAsked(form.get(), "NotaFiscal_CCe");

    // In process: the current letter's number and the nota's key.
    ASSERT_TRUE(invoicingData().cdsNotaFiscalCCE->locate(QStringLiteral("NUMERO"), 3));
    antes = [](TfProgresso_NFe_NFCe &) { return false; };
    UserInput::clickOnItsTab(form->ebEnviarCCe);
    EXPECT_EQ(entregue.job, obCartaCorrecaoNFe);
    EXPECT_EQ(entregue.carta, 3);
    EXPECT_EQ(entregue.chave, chaveDaNota());

    // Through the integrator: the nota on screen, whatever row the search list is on.
    setting("FORMA_EMITIR_NFE", 0);
    // A second nota of the same day with a key made of nines, so that a mix-up with nota 40 would
    // show at once in the values handed over.
    db().execute("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, "
                 "ID_USUARIO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, TIPO_OPERACAO, "
                 "NUMERO, SERIE, CHAVE_ACESSO, DIGITO_CHAVE_ACESSO) values (41, 1, :pa0, '6.102', 0, 7, "
                 "'2019-08-10', '2019-08-10', '16:00:00', 'S', '00000099', '001', :pa1, '9')",
                 {kFornecedor, QString(43, QLatin1Char('9'))});
    // The result list is read again to include nota 41 and placed on it, while the screen still
    // shows nota 40. The letter has to follow the screen.
    invoicingData().RelNotaFiscal_Resumido(kDiaOperacoes, kDiaOperacoes, QString(), QStringLiteral("S"),
                                     true);
    ASSERT_TRUE(invoicingData().cdsNotaFiscalRel_Resumido->locate(QStringLiteral("ID"), 41));
    UserInput::clickOnItsTab(form->ebEnviarCCe);
    EXPECT_EQ(vinco, QStringLiteral("40|%1|3").arg(chaveDaNota()));
}

// --- the range voiding screen ----------------------------------------------------------------------

TEST_F(NotaFiscalOperacoesTest, TheRangeScreenChecksItsFieldsInOrder)
{
    TfrmInutilizarNFe tela;
    tela.show();
    // The series offered at opening is the configured main series set by SetUp.
    EXPECT_EQ(tela.edtSerie->text(), "001");
    const QString serie = QStringLiteral("Atenção...\rÉ necessário informar a Série da NF-e");
    const QString inicial = QStringLiteral("Atenção...\rÉ necessário informar a numeração inicial da NF-e");
    const QString final_ = QStringLiteral("Atenção...\rÉ necessário informar a numeração final da NF-e");
    const QString justif =
        QStringLiteral("Atenção...\rÉ necessário informar uma justificativa para a Inutilização da NF-e");
    const QString ordem = QStringLiteral("Atenção...\rA numerção final não pode ser inferior a numeração inicial");
    const QString minimo = QStringLiteral("Atenção...\rÉ necessário informar no minimo 15 caracteres na justificativa.");
    // A missing series stops the checks at once, while the checks after it add up: the second case
    // gives four messages, the empty justification causing two of them. The last case sits on both
    // limits, with exactly 15 characters and a range whose first and last numbers are equal.
    const struct
    {
        const char *serie, *inicial, *final_, *justificativa;
        QStringList mensagens;
    } casos[] = {
        {"", "", "", "", {serie}},
        {"1", "", "", "", {inicial, final_, justif, minimo}},
        {"1", "15", "12", "Numeros pulados na emissao", {ordem}},
        {"1", "12", "15", "  14 caracteres  ", {minimo}}, // 14 after trimming
        // Valid (a range of one number): sent; the window left without an answer.
        {"1", "12", "12", "15 caracteres!!", {QStringLiteral("Aviso:\rNF-e não foi inutilizada\rCódigo: 0-")}},
    };
    for (const auto &c : casos) {
        UserInput::typeAndLeave(tela.edtSerie, QString::fromUtf8(c.serie));
        UserInput::typeAndLeave(tela.edtInicial, QString::fromUtf8(c.inicial));
        UserInput::typeAndLeave(tela.edtFinal, QString::fromUtf8(c.final_));
        UserInput::typeAndLeave(tela.EditJustif, QString::fromUtf8(c.justificativa));
        messages->clear();
        // The valid case is stopped before its job runs, which is why its refusal message carries
        // code 0. The counter restarts in each round, so it tells whether this case opened a
        // window.
        antes = [](TfProgresso_NFe_NFCe &) { return false; };
        abertas = 0;
        UserInput::clickOn(tela.btnInutilizar);
        EXPECT_EQ(messages->texts(), c.mensagens) << c.inicial << "-" << c.final_ << " " << c.justificativa;
        // A window is expected just where the first message starts with "Aviso:"; the other cases
        // must fail their checks without opening one.
        EXPECT_EQ(abertas, c.mensagens.value(0).startsWith("Aviso:") ? 1 : 0) << c.inicial << "-" << c.final_;
    }

    // Leaving a number box writes it with eight digits: typed, then left with Tab.
    UserInput::typeAndLeave(tela.edtInicial, QStringLiteral("123"));
    EXPECT_EQ(tela.edtInicial->text(), "00000123");
}

TEST_F(NotaFiscalOperacoesTest, TheRangeScreenSendsTheRangeAndTellsARefusal)
{
    // NF-e number 12 of the series went to a document already.
    db().execute("insert into SEQUENCIAL_NFE (ID, NUM_NOTA, SERIE, ID_EMPRESA, MODELO) "
                 "values (900, '00000012', '001', 1, 55)");
    TfrmInutilizarNFe tela;
    tela.show();
    UserInput::typeAndLeave(tela.edtInicial, QStringLiteral("00000010"));
    UserInput::typeAndLeave(tela.edtFinal, QStringLiteral("00000014"));
    UserInput::typeAndLeave(tela.EditJustif, QStringLiteral("Numeros pulados na emissao"));
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queue(QStringLiteral("NfeInutilizacao"), {QStringLiteral("inutilizacao-102.xml")});
    UserInput::clickOn(tela.btnInutilizar);
    ASSERT_EQ(abertas, 1);
    EXPECT_EQ(entregue.job, obInutilizarFaixaNfe);
    // The body of this first request is kept and checked again at the end for its model, after a
    // second request has been sent.
    const QString pedido = QString::fromUtf8(sefaz.received(QStringLiteral("NfeInutilizacao")).last().body);
    EXPECT_TRUE(pedido.contains("<nNFIni>10</nNFIni>") && pedido.contains("<nNFFin>14</nNFFin>")) << pedido.toStdString();
    EXPECT_FALSE(messages->contains("Aviso:"));
    EXPECT_EQ(tela.nInicial, 10);
    EXPECT_EQ(tela.nFinal, 14);
    // The voided numbers are recorded where the NF-e numbers of the series are, each once,
    // with one audit row: no NF-e takes one of them, and the next NF-e drawn follows the range.
    // The NFC-e sequence of the series is left as it was.
    QStringList numeros;
    QSqlQuery q = db().query("select NUM_NOTA, MODELO from SEQUENCIAL_NFE where SERIE = '001' and ID_EMPRESA = 1 "
                             "order by NUM_NOTA");
    while (q.next())
        numeros << q.value(0).toString().trimmed() + "/" + q.value(1).toString();
    // The range has five numbers and 12 was there beforehand, so four rows are added and 12 is not
    // doubled.
    EXPECT_EQ(numeros, (QStringList{"00000010/55", "00000011/55", "00000012/55", "00000013/55", "00000014/55"}));
    EXPECT_EQ(count("LOG", "ACAO = 'I' and CAMPOS = 'Inutilizou a faixa de NF-e de 10 a 14 Série: 001 Modelo: 55'"),
              1);
    QString proximo;
    // Asking for the next number also records it, so 15 is now in the NF-e sequence; the final
    // count depends on that.
    ASSERT_TRUE(VendaFiscal::SortearNumeroDaSerie(kModeloNFe, QStringLiteral("001"), QStringLiteral("001"), proximo));
    EXPECT_EQ(proximo, "00000015");
    ASSERT_TRUE(VendaFiscal::SortearNumeroDaSerie(kModeloNFCe, QStringLiteral("001"), QStringLiteral("001"), proximo));
    EXPECT_EQ(proximo, "00000001");

    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queue(QStringLiteral("NfeInutilizacao"), {QStringLiteral("inutilizacao-563.xml")});
    // The fields still hold 10 to 14, so the same range is sent a second time and refused.
    UserInput::clickOn(tela.btnInutilizar);
    EXPECT_TRUE(messages->contains("Aviso:\rNF-e não foi inutilizada\rCódigo: 563-"))
        << messages->texts().join('\n').toStdString();
    EXPECT_TRUE(pedido.contains("<mod>55</mod>")) << "the issuer's NF-e by default";
    // Six rows are the five of the voided range plus number 15, drawn above to check the sequence.
    EXPECT_EQ(count("SEQUENCIAL_NFE", "SERIE = '001' and MODELO = 55"), 6) << "a refused range records nothing";
}

// The NFC-e has numbers of its own: a range of them is voided as model 65, which the screen
// proposes to an issuer of NFC-e alone.
TEST_F(NotaFiscalOperacoesTest, TheRangeScreenVoidsNFCeNumbersAsModel65)
{
    // Changed before the screen is created, because the model it proposes comes from the issuer's
    // settings. With direct NF-e off and NFC-e on, the choice starts at 65.
    config.set([](IssuerConfigurationForTest::Registro &r) {
        r.Emit_Usar_NFe_Direto = QStringLiteral("N");
        r.Emit_Usar_NFCe = QStringLiteral("S");
    });
    TfrmInutilizarNFe tela;
    tela.show();
    EXPECT_EQ(tela.cbModelo->currentText(), "65 - NFC-e");
    screenshotIfAsked(&tela, "InutilizarFaixaNFCe");
    UserInput::typeAndLeave(tela.edtSerie, QStringLiteral("2"));
    UserInput::typeAndLeave(tela.edtInicial, QStringLiteral("31"));
    UserInput::typeAndLeave(tela.edtFinal, QStringLiteral("33"));
    UserInput::typeAndLeave(tela.EditJustif, QStringLiteral("Numeros pulados na emissao"));
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queue(QStringLiteral("NfeInutilizacao"), {QStringLiteral("inutilizacao-102.xml")});
    UserInput::clickOn(tela.btnInutilizar);
    ASSERT_EQ(abertas, 1);
    const QString pedido = QString::fromUtf8(sefaz.received(QStringLiteral("NfeInutilizacao")).last().body);
    // The request's Id: "ID", the state, the year, the CNPJ, the model, the series and the
    // range's first and last numbers.
    EXPECT_TRUE(pedido.contains("<mod>65</mod>")) << pedido.toStdString();
    // Inside the Id the series is padded to three digits and each number to nine: series 2, from
    // 31 to 33, reads 002, 000000031 and 000000033. The year is matched as two digits of any
    // value, so the check does not depend on the clock.
    EXPECT_TRUE(pedido.contains(QRegularExpression(QStringLiteral("Id=\"ID35\\d{2}") + QString::fromLatin1(TestPki::kCNPJ)
                                                   + QStringLiteral("65002000000031000000033\""))))
        << pedido.toStdString();
    EXPECT_FALSE(messages->contains("Aviso:"));
    // The range is recorded in the NFC-e's sequence of the series: the next NFC-e follows it,
    // and the NF-e of the series still starts at 1.
    EXPECT_EQ(count("SEQUENCIAL_NFE", "SERIE = '2' and MODELO = 65"), 3);
    EXPECT_EQ(count("SEQUENCIAL_NFE", "SERIE = '2' and MODELO <> 65"), 0);
    QString proximo;
    ASSERT_TRUE(VendaFiscal::SortearNumeroDaSerie(kModeloNFCe, QStringLiteral("2"), QStringLiteral("2"), proximo));
    EXPECT_EQ(proximo, "00000034");
    ASSERT_TRUE(VendaFiscal::SortearNumeroDaSerie(kModeloNFe, QStringLiteral("2"), QStringLiteral("2"), proximo));
    EXPECT_EQ(proximo, "00000001");

    // The other model is one choice away.
    UserInput::chooseKey(tela.cbModelo, 55);
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queue(QStringLiteral("NfeInutilizacao"), {QStringLiteral("inutilizacao-102.xml")});
    UserInput::clickOn(tela.btnInutilizar);
    EXPECT_TRUE(QString::fromUtf8(sefaz.received(QStringLiteral("NfeInutilizacao")).last().body)
                    .contains("<mod>55</mod>"));
}

// --- several sales in one TXT ----------------------------------------------------------------------

class GerarTXTVariasNotasTest : public NotaFiscalOperacoesTest
{
protected:
    void SetUp() override
    {
        // The nota fixture goes first: its folder, series, issuer and dialog hook are used here
        // too. The company and customer data set below go into a file that one test compares as a
        // whole, so a change here may need the same change in the fixture text.
        NotaFiscalOperacoesTest::SetUp();
        db().execute("update EMPRESA set CNPJ = '11.222.333/0001-81', RAZAOSOCIAL = 'LOJA EXEMPLO LTDA', "
                     "NOMEFANTASIA = 'LOJA EXEMPLO', INSCRICAO_ESTADUAL = '110042490114', "
                     "ID_MUNICIPIO = 3550308, CEP = '01001-000', TIPO_REGIME = 'R' where ID = 1");
        db().execute("update MUNICIPIO set CD_PREVIDENCIA = 3550308 where ID = 3550308");
        aCustomer(Customer{});
        db().execute("update CLIENTE set ENDERECO = 'RUA B', ENDERECONUM = '5', BAIRRO = 'CENTRO', "
                     "CEP = '01001-000', EMAIL1 = 'maria@exemplo.com.br' where ID = 10");
        aSale(31, "S", "E", 50, 50, kDiaOperacoes);
        anItem(31, 1, 1, 50);
        aSale(32, "S", "E", 30, 30, kDiaOperacoes);
        // A quantity of 2.5 at 12.00 makes the 30.00 of sale 32; the fraction is there to show
        // that the file keeps it.
        anItem(32, 1, 2.5, 12);
        // Applies to each sale item in the table, so it has to come after the items are inserted.
        db().execute("update CUPOMITEM set NCM = '61091000', BASE_ICMS = VALORTOTAL");
        aSale(33, "N", "E", 70, 70, kDiaOperacoes); // not validated: never listed
        // Sale 31 is paid by a Mastercard, sale 32 in cash.
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO, "
                     "VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA) "
                     "values (101, 'DINHEIRO', 1, 0, 'N', 'N', 'S', 'N', 'N')");
        // Payment code 3 and card flag 2 come out as 03 and 02 in the file's YA record. The cash
        // type above has code 1 and flag 0, and its card fields are written empty.
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO, "
                     "VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA) "
                     "values (102, 'MASTERCARD', 3, 2, 'N', 'N', 'S', 'N', 'N')");
        db().execute("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) "
                     "values (1, 31, 1, 102, 50)");
        db().execute("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) "
                     "values (2, 32, 1, 101, 30)");
        // The clock is fixed at noon on the day of the sales, so dates taken from it are the same
        // in each run and can be compared with the stored text.
        businessClock().setClock(QDateTime(kDiaOperacoes, QTime(12, 0)));
    }

    // Searches customer 10 on the day of the sales. The customer is required, because the screen
    // refuses to make one file for several customers.
    void localizar(TfrmGerarTXTVariasNotas &tela)
    {
        UserInput::typeAndLeave(tela.edtCliente, QStringLiteral("10"));
        UserInput::typeDate(tela.edtDataInicial, kDiaOperacoes);
        UserInput::typeDate(tela.edtDataFinal, kDiaOperacoes);
        UserInput::clickOn(tela.bbLocalizar);
    }
    QString daVenda(int id, const char *coluna)
    {
        return scalar(QStringLiteral("select %1 from CUPOMFISCAL where IDCUPOM = :pa0").arg(QLatin1String(coluna)),
                      {id})
            .toString()
            .trimmed();
    }
};

TEST_F(GerarTXTVariasNotasTest, TwoSalesBecomeOneTxtUnderOneNumber)
{
    TfrmGerarTXTVariasNotas tela;
    tela.show();
    // A file per customer only.
    UserInput::clickOn(tela.bbLocalizar);
    EXPECT_TRUE(messages->contains("Não é permitido gerar um arquivo para vários clientes!"));

    localizar(tela);
    ClientDataSet *lista = saleRecords().cdsCupomRel;
    ASSERT_EQ(lista->recordCount(), 2) << messages->texts().join('\n').toStdString();
    // Marking all and then inverting leaves nothing marked, and a click on the first column of
    // each row marks both again. All three ways of marking are used, and the file is made from the
    // two sales only if each of them works.
    UserInput::clickOn(tela.sbMTodos);
    UserInput::clickOn(tela.sbInverter);
    UserInput::clickCell(tela.Grid, 0, 0);
    UserInput::clickCell(tela.Grid, 1, 0);
    screenshotIfAsked(&tela, "GerarTXTVariasNotas");
    // The user reads the columns by their titles, never by the query's field names.
    const QAbstractItemModel *colunas = tela.Grid->model();
    EXPECT_EQ(colunas->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Marcar"));
    for (int c = 0; c < colunas->columnCount(); ++c) {
        const QString titulo = colunas->headerData(c, Qt::Horizontal).toString();
        // A title is rejected when it is exactly the name of a field in the grid's dataset, which
        // is what a column without a title of its own would show.
        const Field *campo = tela.Grid->dataSet()->findField(titulo);
        EXPECT_FALSE(titulo.isEmpty() || (campo && campo->fieldName() == titulo))
            << "coluna " << c << ": " << titulo.toStdString();
    }
    UserInput::clickOn(tela.bbGravar);

    const QStringList gerados = QDir(m_dir.path()).entryList({QStringLiteral("NFE*.txt")});
    ASSERT_EQ(gerados.size(), 1) << messages->texts().join('\n').toStdString();
    QFile f(m_dir.filePath(gerados.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString texto = Cp1252::decode(f.readAll());
    // The key's code is drawn for the document: never its number, and the same in the key and
    // in the identification record.
    const QString chave = texto.section(QStringLiteral("\r\n"), 1, 1).section('|', 2, 2).mid(3);
    // The key is the third field of the file's second line, less a three-character prefix; with
    // any other length the positions used below would be wrong.
    ASSERT_EQ(chave.size(), 44) << texto.toStdString();
    // The code starts after 35 digits: state 2, year and month 4, CNPJ 14, model 2, series 3,
    // number 9 and emission type 1. Its eight digits and the check digit complete the 44.
    const QString codigo = chave.mid(35, 8);
    EXPECT_TRUE(CodigoNumericoValido(codigo.toInt(), 1)) << codigo.toStdString();
    QStringList linhas = texto.split(QStringLiteral("\r\n"));
    QStringList b = linhas[2].split('|');
    // Stops before the fields are indexed, since a shorter record would be read out of bounds.
    ASSERT_GT(b.size(), 14);
    EXPECT_EQ(b[2], codigo);
    EXPECT_EQ(b[14], chave.right(1)); // the check digit follows the code
    // Code, check digit and key differ from run to run, so they are swapped for fixed marks before
    // the comparison with the stored file. This has to come after they were checked against each
    // other above.
    b[2] = QStringLiteral("<codigo>");
    b[14] = QStringLiteral("<dv>");
    linhas[2] = b.join('|');
    texto = linhas.join(QStringLiteral("\r\n"));
    texto.replace(chave, QStringLiteral("<chave>"));
    QFile g(QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/fiscal/txt/varias-vendas.txt"));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(texto, Cp1252::decode(g.readAll())) << texto.toStdString();
    // Each sale's payments, by the fiscal code of its payment type.
    EXPECT_TRUE(texto.contains(QStringLiteral("\r\nYA|0|03|50.00|2||02||\r\nYA|0|01|30.00|||||\r\n")))
        << texto.toStdString();
    // The fraction sold goes as it is.
    EXPECT_TRUE(texto.contains("|2.5000|")) << texto.toStdString();

    // Both sales carry the same number and series because one document covers them. "ISS" joins
    // situation 'I' with the two XML flags, as for a nota exported to TXT.
    for (int venda : {31, 32}) {
        EXPECT_EQ(daVenda(venda, "NUMERO"), "00000001");
        EXPECT_EQ(daVenda(venda, "SERIE"), "001");
        EXPECT_EQ(daVenda(venda, "NFE_SITUACAO") + daVenda(venda, "XMLNFEGERADO") + daVenda(venda, "XMLNFEENVIADO"),
                  "ISS");
    }
    // Two sales use up a single number of the series.
    EXPECT_EQ(count("SEQUENCIAL_NFE", "NUM_NOTA = '00000001' and SERIE = '001'"), 1);
    EXPECT_EQ(arquivados("NUMNFE = 1 and SERIE = 1 and ARQUIVO is not null"), 1);
    EXPECT_TRUE(messages->contains(QStringLiteral("Arquivo gerado com sucesso em: ")));
    EXPECT_TRUE(messages->contains(QStringLiteral(" Nota Fiscal N°: 00000001 Série: 001")));
    // Written sales leave the list.
    EXPECT_EQ(lista->recordCount(), 0);
}

// What the customer handed over beyond the sales' value (40,00 in cash for 30,00) is written as
// the change given back, after the payments as they were made: 50,00 + 40,00 - 80,00.
TEST_F(GerarTXTVariasNotasTest, CashBeyondTheSalesIsTheChangeGivenBack)
{
    db().execute("update CUPOMPAGAMENTO set VALOR = 40 where ID = 2");
    // The sale's own change is set along with the payment, so its figures agree: 40.00 paid less
    // 10.00 returned is the sale's 30.00.
    db().execute("update CUPOMFISCAL set TROCO = 10 where IDCUPOM = 32");
    TfrmGerarTXTVariasNotas tela;
    tela.show();
    localizar(tela);
    ASSERT_EQ(saleRecords().cdsCupomRel->recordCount(), 2) << messages->texts().join('\n').toStdString();
    UserInput::clickOn(tela.sbMTodos);
    UserInput::clickOn(tela.bbGravar);
    const QStringList gerados = QDir(m_dir.path()).entryList({QStringLiteral("NFE*.txt")});
    ASSERT_EQ(gerados.size(), 1) << messages->texts().join('\n').toStdString();
    QFile f(m_dir.filePath(gerados.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = Cp1252::decode(f.readAll());
    // The cash record keeps the full 40.00 and the change has a record of its own; taking the
    // 10.00 off the payment would lose what was really handed over.
    EXPECT_TRUE(texto.contains(QStringLiteral("\r\nYA|0|03|50.00|2||02||\r\nYA|0|01|40.00|||||\r\nYA09|10.00|\r\n")))
        << texto.toStdString();
}

TEST_F(GerarTXTVariasNotasTest, AFileThatCannotBeWrittenMarksNothing)
{
    // The folder is a file: nothing can be written under it.
    QFile bloqueio(m_dir.filePath(QStringLiteral("bloqueio")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    IniFile ini(m_dir.filePath(QStringLiteral("ConfigCaminhos.ini")));
    // Replaces the folder written by SetUp, and is saved before the screen is created.
    ini.writeString(QStringLiteral("NFe"), QStringLiteral("DiretorioNFe"), bloqueio.fileName() + QStringLiteral("/nfe"));
    ASSERT_TRUE(ini.save());

    TfrmGerarTXTVariasNotas tela;
    tela.show();
    localizar(tela);
    UserInput::clickOn(tela.sbMTodos);
    UserInput::clickOn(tela.bbGravar);
    EXPECT_TRUE(messages->contains("Ocorreu um erro ao gerar o arquivo da NF-e. Erro: "))
        << messages->texts().join('\n').toStdString();
    // Both sales must stay as they were, still 'E' and without a number, so that they can be
    // exported again once the folder is usable.
    for (int venda : {31, 32}) {
        EXPECT_EQ(daVenda(venda, "NFE_SITUACAO"), "E");
        EXPECT_EQ(daVenda(venda, "NUMERO"), "");
    }
    // The failed file leaves no number taken and nothing archived; a number that stayed in the
    // sequence would be a gap in the series to be voided.
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 0);
    EXPECT_EQ(arquivados("1 = 1"), 0);
}
