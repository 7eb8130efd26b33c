// The NF-e of the nota screen: emission, contingency and situation query through the
// in-process window against the fake tax authority or the scripted integrator, the
// referenced documents, and the replication of a nota.

#include "fiscal/emission/EmissionFixture.h"

#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/emission/Progresso_NFe_NFCe_Vinco.h"
#include "fiscal/invoicing/nota/ConsNotasFiscaisEntrada.h"
#include "fiscal/invoicing/nota/NotaFiscal.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "platform/report/ReportPreview.h"
#include "core/Mensagem.h"
#include "core/SenhaMaster.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RadioGroup.h"
#include "screens/DescontoAcrescimo.h"
#include "support/ScriptedFiscalIntegrator.h"
#include "support/Screenshots.h"
#include "support/LookupInput.h"
#include "support/UserInput.h"

#include "../NFeDocumentos.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTabWidget>

namespace {

const QDate kDia(2019, 8, 10);

// What the screen handed to the in-process window, read before the window runs.
struct Entregue
{
    TNFe_Executar job = obTransmitir;
    QString numero;
    int serie = 0;
    TNFe_TipoEmissao tipoEmissao = obteNormal;
    TNFe_Finalidade finalidade = obNormal;
    TIndicador_Pagamento indicador = obVista;
    TTipo_Operacao_NF operacao = obSaida;
    TNFe_Referencia referencia = obSemReferencia;
    QString refModelo, refNumero;
    int frete = -1;
    QString vST, vProd, vNF;
    QStringList documentos;
    QStringList pagamentos; // "tPag vPag"
    QString chave;
};

} // namespace

class NotaFiscalEmissao : public EmissionTest
{
protected:
    void SetUp() override
    {
        EmissionTest::SetUp();
        config.set([this](IssuerConfigurationForTest::Registro &r) {
            r.Emit_Usar_NFe_Direto = QStringLiteral("S");
            r.Emit_Usar_NFCe = QStringLiteral("N");
            m_emissor = r;
        });
        db().execute("update or insert into FORNECEDORTIPO (ID, DESCRICAO) values (0, 'GERAL')");
        // A closed exit nota without number, issued on the day the authority's clock shows.
        db().execute("update NOTAFISCAL set SERIE = '1', STATUS_NOTA = 'V', NFE_SITUACAO = 'E', TIPO_NOTA = '1', "
                     "INDICADOR_FORMA_PAGAMENTO = '0', FRETE_POR_CONTA = '9', HORA_ENTRADA_SAIDA = '14:30:00', "
                     "VALOR_TOTAL_PRODUTOS = 100, BASE_CALC_ICMS = 100, VALOR_ICMS = 12, XMLNFEGERADO = 'N', "
                     "XMLNFEENVIADO = 'N', IDCUPOM = 0 where ID = :pa0",
                     {kNota});
        setting("SERIE_NFE_PRINCIPAL_EMPRESA", "1");
        setting("FORMA_EMITIR_NFE", 1);
        setting("FORMA_VISUALIZAR_PREDANFE", 1);
        IniFile ini(m_dir.filePath(QStringLiteral("ConfigCaminhos.ini")));
        ini.writeString(QStringLiteral("NFe"), QStringLiteral("DiretorioNFe"), m_dir.path());
        ASSERT_TRUE(ini.save());
        onDialog = [this](QDialog *d) { return janela(d); };
    }

    // The exit (or entry) screen on the nota, as the user opens it from the list.
    std::unique_ptr<TfNotaFiscal> abrir(const QString &tipo = "Saida", int id = kNota)
    {
        auto form = std::make_unique<TfNotaFiscal>(nullptr, tipo);
        form->setNameMenuAction(tipo == "Saida" ? QStringLiteral("ac_mov_nfsaida") : QStringLiteral("ac_mov_nfentrada"));
        form->resize(1366, 768);
        form->show();
        config.set([this](IssuerConfigurationForTest::Registro &r) { r = m_emissor; });
        UserInput::typeDate(form->dtpInicio, kDia);
        UserInput::typeDate(form->dtpFinal, kDia);
        UserInput::clickOn(form->bbLocalizar);
        EXPECT_TRUE(invoicingData().cdsNotaFiscalRel_Resumido->locate("ID", id));
        UserInput::pressOnScreen(form.get(), Qt::Key_F4);
        EXPECT_EQ(invoicingData().cdsNotaFiscal->fieldByName("ID")->asInteger(), id);
        return form;
    }
    // The nota read again after the database was changed behind the screen.
    void recarregar(TfNotaFiscal &form, int id = kNota)
    {
        invoicingData().SelecionaNotaFiscalID(id);
        form.AjustarTelaStatusNota();
    }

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
            resposta = j->lbl_RespostaSEFAZ->text();
            return int(QDialog::Accepted);
        }
        if (auto *v = qobject_cast<TfProgresso_NFe_NFCe_Vinco *>(d)) {
            ++abertas;
            vinco = v->sID_NumeroNF_Vinco + QLatin1Char('|') + QString::number(v->iTipoEmissao);
            v->Aguardar = [](int) {};
            v->show();
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            return int(QDialog::Accepted);
        }
        if (auto *c = qobject_cast<TfConsNotasFiscaisEntrada *>(d)) {
            ++abertas;
            EXPECT_EQ(c->sTipoOperacao, "E");
            if (escolherReferencia < 0)
                return int(QDialog::Rejected);
            // Found by its access key, as the user types it, and taken.
            const QVariant chave =
                scalar("select CHAVE_ACESSO from NOTAFISCAL where ID = :pa0", {escolherReferencia});
            return UserInput::searchAndPick(c, chave.toString());
        }
        return -1;
    }

    static Entregue ler(TfProgresso_NFe_NFCe &j)
    {
        Entregue e;
        e.job = j.NFe_Executar;
        e.numero = j.sNumNF;
        e.serie = j.iSerie;
        e.tipoEmissao = j.NFe_TipoEmissao;
        e.finalidade = j.NFe_Finalidade;
        e.indicador = j.Indicador_Pagamento;
        e.operacao = j.Tipo_Operacao_NF;
        e.referencia = j.NFe_Referencia;
        e.refModelo = j.Refmodelo;
        e.refNumero = j.RefnNF;
        e.frete = j.Modalidade_Frete;
        e.vST = j.Total_ICMSTot_vST;
        e.vProd = j.Total_ICMSTot_vProd;
        e.vNF = j.Total_ICMSTot_vNF;
        for (j.cdsCobranca->first(); !j.cdsCobranca->eof(); j.cdsCobranca->next())
            e.documentos << j.cdsCobranca->fieldByName(QStringLiteral("NumeroDoc"))->asString();
        if (j.cdsPagamentos->active())
            for (j.cdsPagamentos->first(); !j.cdsPagamentos->eof(); j.cdsPagamentos->next())
                e.pagamentos << j.cdsPagamentos->fieldByName(QStringLiteral("tPag"))->asString() + QLatin1Char(' ')
                                    + j.cdsPagamentos->fieldByName(QStringLiteral("vPag"))->asString();
        e.chave = j.sChaveAcessoNFe;
        return e;
    }

    QString daNota(const char *coluna, int id = kNota)
    {
        return scalar(QStringLiteral("select %1 from NOTAFISCAL where ID = :pa0").arg(QLatin1String(coluna)), {id})
            .toString()
            .trimmed();
    }
    int arquivados(const QString &where)
    {
        return DMServer->ConexaoDBNFe->value(QStringLiteral("select count(*) from ARQUIVOSNFE where ") + where).toInt();
    }
    static QString chave(int numero) { return chaveDaNota(55, numero); }
    // The authority's verdict on the document of this number.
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
    // The integrator keeps the authorised file where the settings say.
    void arquivoDoIntegrador(const QString &k)
    {
        const QString pasta = pastaXml() + QStringLiteral("/NFe/Autorizada/");
        QDir().mkpath(pasta);
        QFile xml(pasta + k + QStringLiteral("-procNFe.xml"));
        ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
        xml.write("<nfeProc/>");
    }

    std::function<bool(TfProgresso_NFe_NFCe &)> antes;
    Entregue entregue;
    int abertas = 0;
    int escolherReferencia = -1;
    QString memo;
    QString resposta; // the window's answer row
    QString vinco;
};

TEST_F(NotaFiscalEmissao, EmittingAClosedExitNotaDrawsTheFirstNumberAndStoresTheAuthorisation)
{
    const QString k = chave(1);
    autorizarEmLote(k);
    auto form = abrir();
    ASSERT_TRUE(form->sbEmitirNFe->isEnabled());
    UserInput::clickOnItsTab(form->sbEmitirNFe);
    ASSERT_EQ(abertas, 1) << messages->texts().join('\n').toStdString();

    EXPECT_EQ(entregue.numero, "00000001");
    EXPECT_EQ(entregue.serie, 1);
    EXPECT_EQ(entregue.pagamentos, QStringList{"1 100"}) << "no payment groups: one of the nota's total";
    ASSERT_EQ(daNota("NFE_SITUACAO"), "A") << memo.toStdString() << messages->texts().join('\n').toStdString();
    EXPECT_EQ(daNota("NUMERO"), "00000001");
    EXPECT_EQ(daNota("SERIE"), "1");
    EXPECT_EQ(daNota("CHAVE_ACESSO"), k.left(43));
    EXPECT_EQ(daNota("DIGITO_CHAVE_ACESSO"), k.right(1));
    EXPECT_EQ(daNota("XMLNFEGERADO") + daNota("XMLNFEENVIADO"), "SS");
    EXPECT_TRUE(daNota("RESPOSTA_SEFAZ").endsWith(" |Protocolo: 135190000000002")) << daNota("RESPOSTA_SEFAZ").toStdString();
    EXPECT_EQ(count("SEQUENCIAL_NFE", "NUM_NOTA = '00000001' and SERIE = '1' and ID_EMPRESA = 1"), 1);
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 1) << "the drawn number is recorded once";
    EXPECT_EQ(count("LOG", "ACAO = 'E' and TABELA = 'NotaFiscal' and CAMPOS = 'Emitiu NF-e Nota ID: 40 Número: 00000001'"), 1);
    EXPECT_EQ(arquivados("NUMNFE = 1 and SERIE = 1 and TIPONOTAINTERNO = 'NFS' and STATUSINTERNO = 'A' and "
                         "CODIGORETORNO = 100 and ID_NF_CUPOM = 40 and XML is not null"),
              1);

    // The page shows the new situation and the buttons follow it.
    UserInput::clickTab(form->PaginaExtra, form->tbsInfoNFe);
    EXPECT_TRUE(form->rgNFeSituacao->button(1)->isChecked()) << "A- Autorizada";
    EXPECT_TRUE(form->rgXMLNFeEnviado->button(0)->isChecked());
    EXPECT_EQ(form->DBEditChaveAcesso->text(), k.left(43));
    EXPECT_FALSE(form->sbEmitirNFe->isEnabled());
    EXPECT_TRUE(form->bbCancelarNFe->isEnabled());
    screenshotIfAsked(form.get(), "NotaFiscal_NFe_autorizada");

    // The same number and series again is refused before any window; the contingency does
    // not look. The emission button is disabled now, so its handler's own refusal is called.
    form->sbEmitirNFeClick();
    EXPECT_EQ(abertas, 1);
    EXPECT_TRUE(messages->contains("Número e Série já transmitido a SEFAZ, por favor confirme e sequência da NF-e!"));
    antes = [](TfProgresso_NFe_NFCe &) { return false; };
    UserInput::clickOnItsTab(form->btnEnviarNFeContingencia);
    EXPECT_EQ(abertas, 2);
    EXPECT_EQ(entregue.numero, "00000001");
    EXPECT_EQ(entregue.tipoEmissao, obteSVCAN); // São Paulo's contingency service
}

TEST_F(NotaFiscalEmissao, TheAuthoritysCodeBecomesTheNotasSituation)
{
    const struct
    {
        int cStat;
        const char *motivo;
        const char *situacao;
    } casos[] = {{110, "Uso Denegado", "D"},
                 {204, "Rejeição: Duplicidade de NF-e", "R"},
                 {150, "Autorizado o uso da NF-e, autorização fora de prazo", "A"},
                 {301, "Uso Denegado: Irregularidade fiscal do emitente", "D"}};
    auto form = abrir();
    int numero = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cStat);
        ++numero;
        db().execute("update NOTAFISCAL set NUMERO = null, NFE_SITUACAO = 'E' where ID = :pa0", {kNota});
        recarregar(*form);
        responder(numero, c.cStat, c.motivo);
        UserInput::clickOnItsTab(form->sbEmitirNFe);
        EXPECT_EQ(daNota("NUMERO"), QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0')));
        EXPECT_EQ(daNota("NFE_SITUACAO"), c.situacao) << memo.toStdString() << messages->texts().join("\n").toStdString();
        // The window tells a code in words; one the status table lacks (the denials 301 to
        // 303) by the authority's own reason.
        if (c.cStat == 301) {
            EXPECT_EQ(resposta, "NFe Status: Uso Denegado: Irregularidade fiscal do emitente");
        }
        EXPECT_TRUE(daNota("RESPOSTA_SEFAZ").contains(" |Protocolo:")) << daNota("RESPOSTA_SEFAZ").toStdString();
        // A denied document is kept like an authorised one; a rejected one is no document.
        EXPECT_EQ(arquivados(QStringLiteral("NUMNFE = %1").arg(numero)), c.situacao == QLatin1String("R") ? 0 : 1);
    }
}

// The authority denies the NF-e for the recipient's fiscal irregularity. The number is spent:
// the nota keeps the denial, its protocol and its key, the document with the denial protocol
// goes to the denied folder and the archive, the user is told why, and the recipient gets
// nothing: no mail reaches the SMTP server, no DANFE is printed or written.
TEST_F(NotaFiscalEmissao, ADenialIsRecordedAsDeniedAndNothingReachesTheRecipient)
{
    const QString k = chave(1);
    const char *motivo = "Uso Denegado: Irregularidade fiscal do destinatário";
    responder(1, 302, motivo);
    int previas = 0;
    onDialog = [this, &previas](QDialog *d) {
        if (qobject_cast<ReportPreview *>(d)) {
            ++previas;
            return int(QDialog::Accepted);
        }
        const int resultado = janela(d);
        screenshotIfAsked(d, "Progresso_NFe_denegada");
        return resultado;
    };
    auto form = abrir();
    UserInput::clickOnItsTab(form->sbEmitirNFe);
    ASSERT_EQ(abertas, 1);

    ASSERT_EQ(daNota("NFE_SITUACAO"), "D") << memo.toStdString() << messages->texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(daNota("CHAVE_ACESSO") + daNota("DIGITO_CHAVE_ACESSO"), k);
    EXPECT_EQ(daNota("RESPOSTA_SEFAZ"),
              QStringLiteral("302 - %1 |Protocolo: 135190000000002").arg(QString::fromUtf8(motivo)));
    EXPECT_EQ(daNota("XMLNFEGERADO") + daNota("XMLNFEENVIADO"), "SS");
    EXPECT_TRUE(messages->contains("O uso da NF-e nº 00000001 foi DENEGADO pela SEFAZ."))
        << messages->texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(messages->contains("Processo concluído com sucesso!"));
    EXPECT_TRUE(smtp.messages().isEmpty());
    EXPECT_EQ(previas, 0);
    const QString denegada = pastaXml() + "/NFe/Denegada/" + k + "-procNFe.xml";
    const QString proc = lerArquivo(denegada);
    EXPECT_TRUE(proc.contains("<cStat>302</cStat>")) << denegada.toStdString();
    EXPECT_EQ(nfe_teste::problemasXml(
                  proc, QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/fiscal/schemas/nfe-4.00/procNFe_v4.00.xsd")),
              QString());
    EXPECT_FALSE(QFile::exists(pastaXml() + "/NFe/Autorizada/" + k + "-procNFe.xml"));
    EXPECT_FALSE(QFile::exists(pastaXml() + "/NFe/Autorizada/" + k + "-nfe.pdf"));
    EXPECT_EQ(arquivados("NUMNFE = 1 and STATUSINTERNO = 'D' and CODIGORETORNO = 302 and "
                         "PROTOCOLO = '135190000000002' and XML is not null"),
              1);
    // The page says so, and the number is never drawn again.
    UserInput::clickTab(form->PaginaExtra, form->tbsInfoNFe);
    EXPECT_TRUE(form->rgNFeSituacao->button(3)->isChecked()) << "D- Denegada";
    EXPECT_EQ(count("SEQUENCIAL_NFE", "NUM_NOTA = '00000001' and SERIE = '1'"), 1);
}

// The contingency button of an issuer in São Paulo sends the NF-e to the contingency service
// that serves the state (SVC-AN), as emission type 6 with the moment and the reason it
// entered contingency; the state's own service gets nothing.
TEST_F(NotaFiscalEmissao, TheContingencyButtonSendsToTheStatesContingencyService)
{
    const QString k = chaveDaNota(55, 1, 6);
    sefaz.queue(QStringLiteral("SVC-AN/NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queue(QStringLiteral("SVC-AN/NfeAutorizacao"), {QStringLiteral("autorizacao-103.xml")});
    sefaz.queueBody(QStringLiteral("SVC-AN/NfeRetAutorizacao"), sobre(QStringLiteral("recibo-104.xml"), k));
    sefaz.queueBody(QStringLiteral("SVC-AN/NfeConsultaProtocolo"), sobre(QStringLiteral("situacao-100.xml"), k));
    auto form = abrir();
    UserInput::clickOnItsTab(form->btnEnviarNFeContingencia);
    ASSERT_EQ(abertas, 1);
    EXPECT_EQ(entregue.tipoEmissao, obteSVCAN);

    for (const char *servico : {"NfeStatusServico", "NfeAutorizacao", "NfeRetAutorizacao",
                                "NfeConsultaProtocolo"})
        EXPECT_TRUE(sefaz.received(QString::fromLatin1(servico)).isEmpty()) << servico;
    const auto pedidos = sefaz.received(QStringLiteral("SVC-AN/NfeAutorizacao"));
    ASSERT_EQ(pedidos.size(), 1);
    const QString enviado = QString::fromUtf8(pedidos.first().body);
    EXPECT_TRUE(enviado.contains("<tpEmis>6</tpEmis>"));
    EXPECT_TRUE(enviado.contains("Id=\"NFe" + k + "\""));
    EXPECT_TRUE(enviado.contains("<dhCont>2019-08-10T14:35:00-03:00</dhCont>")) << enviado.toStdString();
    EXPECT_TRUE(enviado.contains("<xJust>Site Receita fora do ar / sem internet.</xJust>"));
    ASSERT_EQ(daNota("NFE_SITUACAO"), "A") << memo.toStdString() << messages->texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(daNota("CHAVE_ACESSO") + daNota("DIGITO_CHAVE_ACESSO"), k);

    // Asked about later, it is rebuilt under that key and asked at the same service.
    sefaz.queue(QStringLiteral("SVC-AN/NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queueBody(QStringLiteral("SVC-AN/NfeConsultaProtocolo"), sobre(QStringLiteral("situacao-100.xml"), k));
    UserInput::clickOnItsTab(form->btnLoteProc);
    ASSERT_EQ(abertas, 2);
    EXPECT_EQ(sefaz.received(QStringLiteral("SVC-AN/NfeConsultaProtocolo")).size(), 2);
    EXPECT_EQ(daNota("NFE_SITUACAO"), "A") << memo.toStdString() << messages->texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(NotaFiscalEmissao, NumbersAreCheckedDrawnOrKeptBeforeTheWindow)
{
    db().execute("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000041', '7', 1)");
    auto form = abrir();
    antes = [](TfProgresso_NFe_NFCe &) { return false; };

    // No number and no series: refused, nothing drawn, no window.
    db().execute("update NOTAFISCAL set SERIE = null where ID = :pa0", {kNota});
    recarregar(*form);
    UserInput::clickOnItsTab(form->sbEmitirNFe);
    EXPECT_TRUE(messages->contains("Atenção...\rNúmero de série inválido ou inexistente."));
    EXPECT_EQ(abertas, 0);
    EXPECT_EQ(daNota("NUMERO"), "");
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 1);

    // A series typed: the next of that series, stored and recorded before the window, also
    // when the window then does nothing.
    messages->clear();
    db().execute("update NOTAFISCAL set SERIE = '7' where ID = :pa0", {kNota});
    recarregar(*form);
    UserInput::clickOnItsTab(form->btnEnviarNFeContingencia);
    EXPECT_EQ(abertas, 1);
    EXPECT_EQ(entregue.numero, "00000042");
    EXPECT_EQ(entregue.serie, 7);
    EXPECT_EQ(daNota("NUMERO"), "00000042");
    EXPECT_EQ(count("SEQUENCIAL_NFE", "NUM_NOTA = '00000042' and SERIE = '7'"), 1);

    // The integrator asks before it sends a numbered nota; No opens nothing.
    setting("FORMA_EMITIR_NFE", 0);
    messages->answerNo();
    UserInput::clickOnItsTab(form->sbEmitirNFe);
    EXPECT_EQ(abertas, 1);
    EXPECT_EQ(messages->texts().last(),
              "Nota já com nº \"00000042\" NF-e informado.\rSelecione \"SIM\" para continuar com o mesmo numero.");

    // A series never used starts at one.
    db().execute("update NOTAFISCAL set NUMERO = null, SERIE = '9' where ID = :pa0", {kNota});
    recarregar(*form);
    setting("FORMA_EMITIR_NFE", 1);
    UserInput::clickOnItsTab(form->sbEmitirNFe);
    EXPECT_EQ(entregue.numero, "00000001");
    EXPECT_EQ(entregue.serie, 9);
}

TEST_F(NotaFiscalEmissao, EachRoutineHandsOverTheNotasOwnData)
{
    // A return nota on credit with two payables (one of nothing), ICMS-ST, freight mode 3.
    db().execute("update NOTAFISCAL set NUMERO = '00000057', TIPO_NOTA = '4', INDICADOR_FORMA_PAGAMENTO = '1', "
                 "FRETE_POR_CONTA = '3', VALOR_ICMS_ST = 7.5, CHAVE_ACESSO = '3519081122233300018155001000000057100000005', "
                 "DIGITO_CHAVE_ACESSO = '7' where ID = :pa0",
                 {kNota});
    for (int parcela : {1, 2})
        db().execute("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, "
                     "ID_CHEQUE_EXT, ID_CHEQUE_INT, ID_USUARIO, TIPO_LANCAMENTO, PARCELA, PARCELA_DE, DT_EMISSAO, "
                     "DT_VENCIMENTO, VALOR, NUM_NOTA, SERIE_NOTA) values (:pa1, 1, :pa0, 1, 0, 0, 0, 'N', :pa1, 2, "
                     ":pa3, :pa3, :pa2, '00000057', '1')",
                     {kFornecedor, parcela, parcela == 1 ? 60.0 : 0.0, kDia.addDays(30 * parcela)});
    auto form = abrir();
    // The closed nota's header takes no choice: its list shows the nota's own "A Prazo".
    ASSERT_EQ(form->cbTipoFormaPagto->currentIndex(), 1);
    antes = [](TfProgresso_NFe_NFCe &) { return false; };

    struct Caso
    {
        const char *acao;
        std::function<void()> clicar;
        TNFe_Executar job;
        TNFe_TipoEmissao tipo;
        TNFe_Referencia referencia;
        QString chave;
    };
    const QList<Caso> casos = {
        // A return that lists no referenced document refers to none: the authority's rules then
        // refuse it by name (321) before anything is sent.
        {"emissão", [&] { UserInput::clickOnItsTab(form->sbEmitirNFe); }, obTransmitir, obteNormal,
         obSemReferencia, QString()},
        {"contingência", [&] { UserInput::clickOnItsTab(form->btnEnviarNFeContingencia); }, obTransmitir,
         obteSVCAN, obSemReferencia, QString()},
        {"consulta", [&] { UserInput::clickOnItsTab(form->btnLoteProc); }, obVerificarNFe_a, obteNormal,
         obSemReferencia,
         "35190811222333000181550010000000571000000057"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.acao);
        abertas = 0;
        entregue = Entregue();
        c.clicar();
        ASSERT_EQ(abertas, 1) << messages->texts().join('\n').toStdString();
        EXPECT_EQ(entregue.job, c.job);
        EXPECT_EQ(entregue.tipoEmissao, c.tipo);
        EXPECT_EQ(entregue.numero, "00000057");
        EXPECT_EQ(entregue.finalidade, obDevolucao);
        EXPECT_EQ(entregue.indicador, obPrazo);
        EXPECT_EQ(entregue.operacao, obSaida);
        EXPECT_EQ(entregue.referencia, c.referencia);
        EXPECT_EQ(entregue.frete, 9);
        EXPECT_EQ(entregue.vST, "7,50") << "the nota's own ICMS-ST";
        EXPECT_EQ(entregue.vNF, "100,00");
        EXPECT_EQ(entregue.documentos, QStringList{"00000057-001"}) << "the payable of nothing is left out";
        EXPECT_EQ(entregue.chave, c.chave);
    }
    EXPECT_EQ(daNota("NFE_SITUACAO"), "E") << "a window that reports nothing changes nothing";
}

TEST_F(NotaFiscalEmissao, TheSettingsChooseTheProviderOfEachButton)
{
    ScriptedFiscalIntegratorScope integrador;
    const QString k = chave(5);
    integrador.autorizacao.cStat = 100;
    integrador.autorizacao.ChaveAcesso = k;
    integrador.autorizacao.Protocolo = QStringLiteral("135190000000009");
    arquivoDoIntegrador(k);
    db().execute("update NOTAFISCAL set IDCUPOM = 77 where ID = :pa0", {kNota});
    setting("FORMA_EMITIR_NFE", 0);
    setting("FORMA_VISUALIZAR_PREDANFE", 1);
    auto form = abrir();

    // The integrator emits: the number drawn first, the key kept as it came, the model stored.
    UserInput::clickOnItsTab(form->sbEmitirNFe);
    ASSERT_EQ(abertas, 1) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(vinco, "40|1");
    EXPECT_EQ(daNota("NUMERO"), "00000001");
    EXPECT_EQ(daNota("NFE_SITUACAO"), "A") << messages->texts().join('\n').toStdString();
    EXPECT_EQ(daNota("CHAVE_ACESSO"), k.left(43));
    EXPECT_EQ(daNota("DIGITO_CHAVE_ACESSO"), k.right(1));
    EXPECT_EQ(daNota("MODELO_NF"), "55");
    EXPECT_EQ(arquivados("TIPONOTAINTERNO = 'NFS' and ID_NF_CUPOM = 77"), 1);
    EXPECT_EQ(count("LOG", "ACAO = 'E'"), 0) << "only the in-process emission writes its audit row";

    // Contingency and query go in process here.
    antes = [](TfProgresso_NFe_NFCe &) { return false; };
    UserInput::clickOnItsTab(form->btnEnviarNFeContingencia);
    UserInput::clickOnItsTab(form->btnLoteProc);
    EXPECT_EQ(abertas, 3);
    EXPECT_EQ(entregue.job, obVerificarNFe_a);

    // Both through the integrator: contingency is the emission type of the contingency
    // service that serves the state, 6 (SVC-AN) for São Paulo, 7 (SVC-RS) for Paraná.
    setting("FORMA_VISUALIZAR_PREDANFE", 0);
    messages->answerYes();
    UserInput::clickOnItsTab(form->btnEnviarNFeContingencia);
    EXPECT_EQ(abertas, 4);
    EXPECT_EQ(vinco, "40|6");
    m_emissor.Emit_UF = m_emissor.WebService_UF = QStringLiteral("PR");
    config.set([this](IssuerConfigurationForTest::Registro &r) { r = m_emissor; });
    messages->answerYes();
    UserInput::clickOnItsTab(form->btnEnviarNFeContingencia);
    EXPECT_EQ(abertas, 5);
    EXPECT_EQ(vinco, "40|7");
}

TEST_F(NotaFiscalEmissao, AnEntryNotaIsArchivedAsEntryWhenEmittedAndAsExitWhenQueried)
{
    db().execute("update NOTAFISCAL set TIPO_OPERACAO = 'E', IDCUPOM = 88 where ID = :pa0", {kNota});
    const QString k = chave(1);
    autorizarEmLote(k);
    auto form = abrir("Entrada");
    // The entry screen hides " Emitir NF-e - F10": the button's routine is called.
    form->sbEmitirNFeClick();
    ASSERT_EQ(daNota("NFE_SITUACAO"), "A") << memo.toStdString() << messages->texts().join('\n').toStdString();
    EXPECT_EQ(arquivados("TIPONOTAINTERNO = 'NFE' and ID_NF_CUPOM = 88"), 1);

    sefaz.queueBody(QStringLiteral("NfeConsultaProtocolo"), sobre(QStringLiteral("situacao-100.xml"), k));
    UserInput::clickOnItsTab(form->btnLoteProc);
    EXPECT_EQ(entregue.job, obVerificarNFe_a);
    EXPECT_EQ(entregue.operacao, obEntrada) << "the nota's own direction";
    EXPECT_EQ(entregue.chave, k);
    EXPECT_EQ(daNota("NFE_SITUACAO"), "A") << memo.toStdString();
    EXPECT_EQ(arquivados("TIPONOTAINTERNO = 'NFS' and ID_NF_CUPOM = 88"), 1) << memo.toStdString();
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 1) << "the query records no number";
}

TEST_F(NotaFiscalEmissao, ReferencedDocumentsAreAddedAndRemoved)
{
    db().execute("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, "
                 "NUMERO, SERIE, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, TIPO_OPERACAO, "
                 "CHAVE_ACESSO) values (41, 1, :pa0, '1.102', 0, 7, '00000321', '2', :pa1, :pa1, '10:00:00', 'E', "
                 "'3519081122233300018155002000000321100000032')",
                 {kFornecedor, kDia});
    auto form = abrir();
    UserInput::clickTab(form->PaginaExtra, form->tbsInfoNFe);
    ClientDataSet *vista = invoicingData().cdsConsNotaFiscal_Ref;

    // Nothing to remove yet; a dialog left without choosing adds nothing.
    UserInput::clickOnItsTab(form->BitBtn2);
    EXPECT_TRUE(messages->contains("Nenhum registro a ser excluído!"));
    UserInput::clickOnItsTab(form->BitBtn1);
    EXPECT_EQ(count("NOTAFISCAL_REFERENCIADA"), 0);

    escolherReferencia = 41;
    UserInput::clickOnItsTab(form->BitBtn1);
    EXPECT_EQ(count("NOTAFISCAL_REFERENCIADA", "ID_NOTA = 40 and ID_NOTA_REF = 41 and ID_EMPRESA = 1"), 1);
    ASSERT_TRUE(vista->active());
    ASSERT_EQ(vista->recordCount(), 1);
    EXPECT_EQ(vista->fieldByName("NUMERO")->asString().trimmed(), "00000321");

    messages->answerNo();
    UserInput::clickOnItsTab(form->BitBtn2);
    EXPECT_EQ(count("NOTAFISCAL_REFERENCIADA"), 1);
    messages->answerYes();
    UserInput::clickOnItsTab(form->BitBtn2);
    EXPECT_EQ(count("NOTAFISCAL_REFERENCIADA"), 0);
    EXPECT_TRUE(messages->contains("Nota fiscal excluida com sucesso!"));
    EXPECT_TRUE(vista->isEmpty());
}

// A complementary nota and a return refer to the NF-e their page lists by its access key, a
// paper nota by its issuer's state, month, CNPJ, series and number; each is authorised, valid
// against the schema, with a signature that verifies (the fake authority runs the authority's
// rules on it: 254 and 321 refuse a document without reference, 269 and 678 a complementary
// one of another issuer or state). Listed by "Inseir NF-e Ref.", found by its key.
TEST_F(NotaFiscalEmissao, AComplementaryNotaAndAReturnReferToTheirNFeByItsKey)
{
    const QDateTime julho(QDate(2019, 7, 20), QTime(10, 0));
    // The company's own NF-e that the complementary nota completes; the supplier's NF-e of a
    // purchase returned; a paper nota of the same supplier.
    const QString propria = GerarChaveAcesso(35, julho, QString::fromLatin1(TestPki::kCNPJ), 1, 300, 1, 12345679, 55);
    const QString doFornecedor = GerarChaveAcesso(33, julho, QStringLiteral("11444777000161"), 2, 321, 1, 98765432, 55);
    const struct
    {
        int id;
        const char *numero, *serie;
        QString chave;
    } referidas[] = {{41, "00000300", "1", propria}, {42, "000000321", "2", doFornecedor}, {43, "000000077", "3", {}}};
    for (const auto &r : referidas)
        db().execute("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, "
                     "NUMERO, SERIE, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, TIPO_OPERACAO, "
                     "NFE_SITUACAO, CHAVE_ACESSO, DIGITO_CHAVE_ACESSO) values (:pa0, 1, :pa1, '1.102', 0, 7, "
                     ":pa2, :pa3, :pa4, :pa4, '10:00:00', 'E', :pa5, :pa6, :pa7)",
                     {r.id, kFornecedor, QString::fromLatin1(r.numero), QString::fromLatin1(r.serie), julho.date(),
                      r.chave.isEmpty() ? QString() : QStringLiteral("A"),
                      r.chave.isEmpty() ? QVariant() : QVariant(r.chave.left(43)),
                      r.chave.isEmpty() ? QVariant() : QVariant(r.chave.right(1))});
    const struct
    {
        const char *caso, *tipo, *cfop;
        int referida;
        QString referencia; // what the document's NFref holds
    } casos[] = {
        {"complementar", "2", "6.102", 41, "<refNFe>" + propria + "</refNFe>"},
        {"devolução", "4", "6.202", 42, "<refNFe>" + doFornecedor + "</refNFe>"},
        {"devolução de nota em papel", "4", "6.202", 43,
         "<refNF><cUF>33</cUF><AAMM>1907</AAMM><CNPJ>11444777000161</CNPJ><mod>01</mod>"
         "<serie>3</serie><nNF>77</nNF></refNF>"},
    };
    auto form = abrir();
    int numero = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ++numero;
        db().execute("update NOTAFISCAL set NUMERO = null, NFE_SITUACAO = 'E', TIPO_NOTA = :pa1, ID_CFOP = :pa2 "
                     "where ID = :pa0",
                     {kNota, QString::fromLatin1(c.tipo), QString::fromLatin1(c.cfop)});
        db().execute("update NOTAFISCAL_ITEM set ID_CFOP = :pa1 where ID_NOTAFISCAL = :pa0", {kNota, QString::fromLatin1(c.cfop)});
        db().execute("delete from NOTAFISCAL_REFERENCIADA");
        recarregar(*form);
        if (c.referida == 43) {
            db().execute("insert into NOTAFISCAL_REFERENCIADA (ID_NOTA, ID_NOTA_REF, ID_EMPRESA) values (40, 43, 1)");
        } else {
            UserInput::clickTab(form->PaginaExtra, form->tbsInfoNFe);
            escolherReferencia = c.referida;
            UserInput::clickOnItsTab(form->BitBtn1);
            ASSERT_EQ(count("NOTAFISCAL_REFERENCIADA", QStringLiteral("ID_NOTA = 40 and ID_NOTA_REF = %1").arg(c.referida)), 1);
        }
        autorizarEmLote(chave(numero));
        UserInput::clickOnItsTab(form->sbEmitirNFe);
        ASSERT_EQ(daNota("NFE_SITUACAO"), "A") << memo.toStdString() << messages->texts().join('\n').toStdString();
        const auto pedidos = sefaz.received(QStringLiteral("NfeAutorizacao"));
        ASSERT_EQ(pedidos.size(), numero);
        const QString enviado = QString::fromUtf8(pedidos.last().body);
        EXPECT_TRUE(enviado.contains(QStringLiteral("<finNFe>%1</finNFe>").arg(QLatin1String(c.tipo))));
        EXPECT_TRUE(enviado.contains("<NFref>" + c.referencia + "</NFref>")) << enviado.toStdString();
        EXPECT_EQ(enviado.count("<NFref>"), 1);
        const QString arquivo = pastaXml() + "/NFe/Autorizada/" + chave(numero) + "-procNFe.xml";
        EXPECT_EQ(nfe_teste::problemasXml(
                      lerArquivo(arquivo), QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/fiscal/schemas/nfe-4.00/procNFe_v4.00.xsd")),
                  QString());
        EXPECT_EQ(TestPki::verifySignature(arquivo), QString());
    }

    // Without a referenced document a complementary nota is refused by name before it is sent.
    db().execute("delete from NOTAFISCAL_REFERENCIADA");
    db().execute("update NOTAFISCAL set NUMERO = null, NFE_SITUACAO = 'E', TIPO_NOTA = '2' where ID = :pa0", {kNota});
    recarregar(*form);
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    UserInput::clickOnItsTab(form->sbEmitirNFe);
    EXPECT_TRUE(memo.contains("254-Rejeição: NF-e complementar não possui NF referenciada")) << memo.toStdString();
    EXPECT_EQ(sefaz.received(QStringLiteral("NfeAutorizacao")).size(), 3);
    EXPECT_EQ(daNota("NFE_SITUACAO"), "E");
}

// An export to a buyer abroad whose address has no CEP: the address goes with its country
// and no CEP, the goods leave the country through the state and place the nota holds, and
// the document is authorised, valid against the schema.
TEST_F(NotaFiscalEmissao, AnExportWithoutCepLeavesFromTheNotasPlaceOfExit)
{
    db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, "
                 "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, ID_MUNICIPIO, CNPJ, "
                 "INSESTADUAL, ENDERECO, ENDERECONUM, BAIRRO, UF, FONE1, EMAIL1) values (12, 0, "
                 "'IMPORTADORA PORTEÑA', 'IMPORTADORA PORTEÑA SA', 'J', 0, 0, 0, 2, -1, '30500010912', '', "
                 "'AVENIDA CORRIENTES', '1234', 'SAN NICOLAS', 'EX', '541143214321', 'compras@portena.com.ar')");
    db().execute("update NOTAFISCAL set ID_FORNECEDOR = 12, ID_CFOP = '7.102', UF_EMBARQUE = 'PR', "
                 "LOCAL_EMBARQUE = 'PORTO DE PARANAGUA' where ID = :pa0",
                 {kNota});
    // Goods leaving the country bear no ICMS (41) and no IPI (53).
    db().execute("update NOTAFISCAL_ITEM set ID_CFOP = '7.102', CST = '041', TAXA_ICMS = 0, BASE_ICMS = 0, "
                 "VALOR_ICMS = 0, CST_IPI = '53' where ID_NOTAFISCAL = :pa0",
                 {kNota});
    db().execute("update NOTAFISCAL set BASE_CALC_ICMS = 0, VALOR_ICMS = 0 where ID = :pa0", {kNota});
    const QString k = chave(1);
    autorizarEmLote(k);
    auto form = abrir();
    UserInput::clickOnItsTab(form->sbEmitirNFe);
    ASSERT_EQ(daNota("NFE_SITUACAO"), "A") << memo.toStdString() << messages->texts().join('\n').toStdString();

    const QString proc = lerArquivo(pastaXml() + "/NFe/Autorizada/" + k + "-procNFe.xml");
    const QString destinatario = nfe_teste::entre(proc, "<dest>", "</dest>");
    EXPECT_TRUE(destinatario.contains("<idEstrangeiro>30500010912</idEstrangeiro>")) << destinatario.toStdString();
    EXPECT_TRUE(destinatario.contains("<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>"
                                      "<cPais>639</cPais><xPais>Argentina</xPais>"))
        << destinatario.toStdString();
    EXPECT_FALSE(destinatario.contains("<CEP>"));
    EXPECT_TRUE(destinatario.contains("<indIEDest>9</indIEDest>"));
    EXPECT_FALSE(destinatario.contains("<IE>"));
    EXPECT_TRUE(proc.contains("<idDest>3</idDest>"));
    EXPECT_TRUE(proc.contains("<exporta><UFSaidaPais>PR</UFSaidaPais><xLocExporta>PORTO DE PARANAGUA</xLocExporta>"
                              "<xLocDespacho>PORTO DE PARANAGUA</xLocDespacho></exporta>"))
        << nfe_teste::entre(proc, "<transp>", "</infNFe>").toStdString();
    EXPECT_EQ(nfe_teste::problemasXml(
                  proc, QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/fiscal/schemas/nfe-4.00/procNFe_v4.00.xsd")),
              QString());
}

// --- replication -----------------------------------------------------------------------------------

TEST_F(NotaFiscalEmissao, ReplicationCopiesHeaderAndItemsUnderTheNextNumberAllOrNothing)
{
    db().execute("update NOTAFISCAL set NUMERO = '00000030', NFE_SITUACAO = 'A', XMLNFEGERADO = 'S', "
                 "XMLNFEENVIADO = 'S', CHAVE_ACESSO = '3519', VALOR_FRETE = 12.5 where ID = :pa0",
                 {kNota});
    anItemOfTheNota(2, 2.5, 10, 0, "0000");
    anItemOfTheNota(3, 1, 7, 0, "0000");
    db().execute("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000041', '1', 1)");
    auto form = abrir();
    UserInput::pressOnScreen(form.get(), Qt::Key_F4); // back to the list, where the button is offered
    UserInput::press(form->Grid, Qt::Key_Return);
    ASSERT_FALSE(form->spImportaXML->isHidden()) << "offered for an exit nota opened from the list";

    messages->answerYes();
    UserInput::clickOn(form->spImportaXML);
    ASSERT_TRUE(messages->contains("Nota Fiscal de Saída replicada com sucesso Número: \"00000042"))
        << messages->texts().join('\n').toStdString();
    const int nova = scalar("select ID from NOTAFISCAL where NUMERO = '00000042'").toInt();
    ASSERT_TRUE(nova > 0 && nova != kNota);
    EXPECT_EQ(daNota("SERIE", nova), "1");
    EXPECT_EQ(daNota("STATUS_NOTA", nova), "E");
    EXPECT_EQ(daNota("XMLNFEGERADO", nova) + daNota("XMLNFEENVIADO", nova), "NN");
    EXPECT_EQ(daNota("CHAVE_ACESSO", nova), "");
    EXPECT_EQ(scalar("select DATA_EMISSAO from NOTAFISCAL where ID = :pa0", {nova}).toDate(), QDate::currentDate());
    EXPECT_DOUBLE_EQ(scalar("select VALOR_FRETE from NOTAFISCAL where ID = :pa0", {nova}).toDouble(), 12.5);
    EXPECT_EQ(scalar("select list(ID || ':' || ID_PRODUTO || ':' || cast(QUANTIDADE as varchar(20)) || ':' || "
                     "cast(VALOR_TOTAL as varchar(20)), ' ') from (select * from NOTAFISCAL_ITEM where "
                     "ID_NOTAFISCAL = :pa0 order by ID)",
                     {nova})
                  .toString(),
              scalar("select list(ID || ':' || ID_PRODUTO || ':' || cast(QUANTIDADE as varchar(20)) || ':' || "
                     "cast(VALOR_TOTAL as varchar(20)), ' ') from (select * from NOTAFISCAL_ITEM where "
                     "ID_NOTAFISCAL = :pa0 order by ID)",
                     {kNota})
                  .toString());
    EXPECT_DOUBLE_EQ(scalar("select QUANTIDADE from NOTAFISCAL_ITEM where ID_NOTAFISCAL = :pa0 and ID = 2", {nova})
                         .toDouble(),
                     2.5);
    EXPECT_EQ(count("SEQUENCIAL_NFE", "NUM_NOTA = '00000042' and SERIE = '1'"), 1);
    EXPECT_EQ(form->Paginas->currentWidget(), form->pagConsulta) << "the list is shown and searched again";

    // An item the database refuses: no nota, no item, no number.
    db().execute("create exception E_TESTE_ITEM 'item recusado'");
    db().execute("create trigger T_TESTE_ITEM for NOTAFISCAL_ITEM before insert as begin "
                 "if (new.ID_NOTAFISCAL <> 40 and new.ID = 3) then exception E_TESTE_ITEM; end");
    const int notas = count("NOTAFISCAL");
    invoicingData().cdsNotaFiscalRel_Resumido->locate("ID", kNota);
    UserInput::press(form->Grid, Qt::Key_Return);
    messages->clear();
    messages->answerYes();
    UserInput::clickOn(form->spImportaXML);
    EXPECT_TRUE(messages->contains("Erro SQL \"Replicar Nota Fiscal\":\r")) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(count("NOTAFISCAL"), notas);
    EXPECT_EQ(count("NOTAFISCAL_ITEM", "ID_NOTAFISCAL <> 40"), 3);
    EXPECT_EQ(count("SEQUENCIAL_NFE", "NUM_NOTA = '00000043'"), 0);
}

// F10, F11 and F12 pressed where the focus is, in each state of the exit nota: F10 is the
// emission button's key, F11 and F12 the discount and the close while the nota is typed, and
// F12 on a closed nota shown its reopening.
TEST_F(NotaFiscalEmissao, EachFunctionKeyOfTheNotaDoesWhatItsButtonSaysInEachState)
{
    QStringList visto;
    onDialog = [&](QDialog *d) {
        if (qobject_cast<TfProgresso_NFe_NFCe *>(d))
            visto << "NF-e";
        else if (qobject_cast<TFDescontoAcrescimo *>(d))
            visto << "desconto";
        else if (qobject_cast<TfSenhaMaster *>(d))
            visto << "reabrir";
        else if (auto *m = qobject_cast<TfrmMensagem *>(d))
            visto << m->lblMensagem->text();
        else
            visto << d->metaObject()->className();
        return int(QDialog::Rejected);
    };
    const struct
    {
        const char *estado, *status;
        Qt::Key abrir; // none: the list
        const char *f10, *f11, *f12;
    } casos[] = {
        {"lista", "V", Qt::Key_unknown, "", "", ""},
        {"nota fechada visualizada", "V", Qt::Key_F4, "NF-e", "", "reabrir"},
        // The situation "E" (in typing) enables the emission button of an open nota too.
        {"nota aberta visualizada", "E", Qt::Key_F4, "NF-e", "", ""},
        {"nota aberta em edição", "E", Qt::Key_F2, "NF-e", "desconto",
         "NOTA FISCAL GRAVADA E FECHADA COM SUCESSO !!!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.estado);
        db().execute("update NOTAFISCAL set STATUS_NOTA = :pa1 where ID = :pa0", {kNota, c.status});
        auto form = abrir();
        auto pressionar = [&](Qt::Key tecla) { UserInput::pressOnScreen(form.get(), tecla); };
        pressionar(Qt::Key_F4); // back to the list
        ASSERT_EQ(form->Paginas->currentWidget(), form->pagConsulta);
        ASSERT_TRUE(invoicingData().cdsNotaFiscalRel_Resumido->locate("ID", kNota));
        form->Grid->setFocus();
        if (c.abrir != Qt::Key_unknown)
            pressionar(c.abrir);
        ASSERT_EQ(invoicingData().cdsNotaFiscal->isEditing(), c.abrir == Qt::Key_F2);
        for (const auto &[tecla, esperado] :
             {std::pair{Qt::Key_F10, c.f10}, std::pair{Qt::Key_F11, c.f11}, std::pair{Qt::Key_F12, c.f12}}) {
            SCOPED_TRACE(QKeySequence(tecla).toString().toStdString());
            visto.clear();
            messages->clear();
            pressionar(tecla);
            // A button's key clicks it after its short press animation.
            for (int i = 0; i < 25 && visto.isEmpty(); ++i)
                QTest::qWait(10);
            EXPECT_EQ(visto.value(0), QString::fromUtf8(esperado)) << messages->texts().join('|').toStdString();
        }
    }
}
