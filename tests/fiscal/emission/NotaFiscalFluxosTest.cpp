// The nota screen's NF-e beyond its first sending: a complement or a return sent in
// contingency, the reference to a paper nota, a cancellation the authority registered whatever
// the fiscal archive does, the query that finds a cancellation the nota missed, and a
// correction letter whose author is unknown.

#include "fiscal/emission/EmissionFixture.h"

#include "core/SenhaMaster.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/nota/NotaFiscal.h"
#include "support/StoredPasswords.h"
#include "support/UserInput.h"

#include "../NFeDocumentos.h"

#include <QDateEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QTabWidget>

namespace {

const QDate kDiaFluxos(2019, 8, 10);
const QDateTime kJulho(QDate(2019, 7, 20), QTime(10, 0));

} // namespace

class NotaFiscalFluxos : public EmissionTest
{
protected:
    void SetUp() override
    {
        EmissionTest::SetUp();
        config.set([this](IssuerConfigurationForTest::Registro &r) {
            r.Emit_Usar_NFe_Direto = QStringLiteral("S");
            m_emissor = r;
        });
        db().execute("update or insert into FORNECEDORTIPO (ID, DESCRICAO) values (0, 'GERAL')");
        db().execute("update NOTAFISCAL set SERIE = '1', STATUS_NOTA = 'V', NFE_SITUACAO = 'E', TIPO_NOTA = '1', "
                     "INDICADOR_FORMA_PAGAMENTO = '0', FRETE_POR_CONTA = '9', HORA_ENTRADA_SAIDA = '14:30:00', "
                     "VALOR_TOTAL_PRODUTOS = 100, BASE_CALC_ICMS = 100, VALOR_ICMS = 12, XMLNFEGERADO = 'N', "
                     "XMLNFEENVIADO = 'N', IDCUPOM = 0 where ID = :pa0",
                     {kNota});
        db().execute("update CONFIGURACOES_GERAIS set SENHA_MASTER = :pa0 where ID_EMPRESA = 1",
                     {StoredPasswords::master("654321")});
        setting("SERIE_NFE_PRINCIPAL_EMPRESA", "1");
        setting("FORMA_EMITIR_NFE", 1);
        setting("FORMA_VISUALIZAR_PREDANFE", 1);
        IniFile ini(m_dir.filePath(QStringLiteral("ConfigCaminhos.ini")));
        ini.writeString(QStringLiteral("NFe"), QStringLiteral("DiretorioNFe"), m_dir.path());
        ASSERT_TRUE(ini.save());
        onDialog = [this](QDialog *d) { return janela(d); };
    }

    // The screen of the nota's kind on the nota, as the user opens it from the list.
    std::unique_ptr<TfNotaFiscal> abrir(const QString &tipo = QStringLiteral("Saida"))
    {
        auto form = std::make_unique<TfNotaFiscal>(nullptr, tipo);
        form->setNameMenuAction(tipo == "Saida" ? QStringLiteral("ac_mov_nfsaida") : QStringLiteral("ac_mov_nfentrada"));
        form->resize(1366, 768);
        form->show();
        voltarAoEmissor();
        DMClient->cdsConfiguracoesGerais->close();
        UserInput::typeDate(form->dtpInicio, kDiaFluxos);
        UserInput::typeDate(form->dtpFinal, kDiaFluxos);
        UserInput::clickOn(form->bbLocalizar);
        EXPECT_TRUE(invoicingData().cdsNotaFiscalRel_Resumido->locate("ID", kNota));
        UserInput::pressOnScreen(form.get(), Qt::Key_F4);
        EXPECT_EQ(invoicingData().cdsNotaFiscal->fieldByName("ID")->asInteger(), kNota);
        return form;
    }

    int janela(QDialog *d)
    {
        if (auto *j = qobject_cast<TfProgresso_NFe_NFCe *>(d)) {
            ++abertas;
            j->Aguardar = [](int) {};
            prepararComponente(*j);
            executar(*j);
            if (depois)
                depois(*j);
            memo = j->MemoInfo->toPlainText() + QStringLiteral("\ncStat: %1").arg(j->WS_cStat);
            return int(QDialog::Accepted);
        }
        if (auto *s = qobject_cast<TfSenhaMaster *>(d)) {
            ++senhasPedidas;
            s->show();
            UserInput::type(s->EditSenhaMasterConfirma, QStringLiteral("654321"));
            UserInput::clickOn(s->bbOK);
            return s->result();
        }
        return -1;
    }

    QString daNota(const char *coluna)
    {
        return scalar(QStringLiteral("select %1 from NOTAFISCAL where ID = :pa0").arg(QLatin1String(coluna)), {kNota})
            .toString()
            .trimmed();
    }
    int arquivados(const QString &where)
    {
        return DMServer->ConexaoDBNFe->value(QStringLiteral("select count(*) from ARQUIVOSNFE where ") + where).toInt();
    }
    // A nota this one refers to, issued on 20/07/2019.
    void referida(int id, const char *operacao, const char *numero, const char *serie, const QString &chave)
    {
        db().execute("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, "
                     "NUMERO, SERIE, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, TIPO_OPERACAO, "
                     "NFE_SITUACAO, CHAVE_ACESSO, DIGITO_CHAVE_ACESSO) values (:pa0, 1, :pa1, '1.102', 0, 7, "
                     ":pa2, :pa3, :pa4, :pa4, '10:00:00', :pa5, :pa6, :pa7, :pa8)",
                     {id, kFornecedor, QString::fromLatin1(numero), QString::fromLatin1(serie), kJulho.date(),
                      QString::fromLatin1(operacao), chave.isEmpty() ? QString() : QStringLiteral("A"),
                      chave.isEmpty() ? QVariant() : QVariant(chave.left(43)),
                      chave.isEmpty() ? QVariant() : QVariant(chave.right(1))});
    }
    // This nota made a complement (2) or a return (4) of the one referred to, without number.
    void fazer(const char *tipo, const char *operacao, const char *cfop, int referida)
    {
        db().execute("update NOTAFISCAL set NUMERO = null, NFE_SITUACAO = 'E', TIPO_NOTA = :pa1, ID_CFOP = :pa2, "
                     "TIPO_OPERACAO = :pa3 where ID = :pa0",
                     {kNota, QString::fromLatin1(tipo), QString::fromLatin1(cfop), QString::fromLatin1(operacao)});
        db().execute("update NOTAFISCAL_ITEM set ID_CFOP = :pa1 where ID_NOTAFISCAL = :pa0",
                     {kNota, QString::fromLatin1(cfop)});
        db().execute("delete from NOTAFISCAL_REFERENCIADA");
        db().execute("insert into NOTAFISCAL_REFERENCIADA (ID_NOTA, ID_NOTA_REF, ID_EMPRESA) values (:pa0, :pa1, 1)",
                     {kNota, referida});
    }
    // The nota authorised under its first number, with its document at hand for events.
    QString autorizada()
    {
        const QString k = chaveDaNota(55, 1);
        autorizarEmLote(k);
        auto form = abrir();
        UserInput::clickOnItsTab(form->sbEmitirNFe);
        EXPECT_EQ(daNota("NFE_SITUACAO"), "A") << memo.toStdString();
        return k;
    }
    // The authority's answer to a cancellation of this key: registered (135) in a batch 128.
    static QByteArray cancelamentoRegistrado(const QString &k)
    {
        QString texto = QString::fromUtf8(FakeTaxAuthority::answerFile("evento-128.xml"));
        texto.replace(QStringLiteral("35190811222333000181550010000000571000000095"), k);
        return texto.toUtf8();
    }

    std::function<void(TfProgresso_NFe_NFCe &)> depois;
    int abertas = 0;
    int senhasPedidas = 0;
    QString memo;
};

// A complement of the company's own NF-e and a return of a supplier's NF-e (CFOP 6.202), each
// sent in the contingency of its state's service: São Paulo's by the contingency button
// (SVC-AN), Paraná's when the state's service is stopped and the user takes the contingency
// (SVC-RS). The document is the same as in a normal sending: its purpose and its reference go
// with it, and the contingency service takes it.
TEST_F(NotaFiscalFluxos, AComplementAndAReturnKeepTheirPurposeAndReferenceInContingency)
{
    const QString doFornecedor =
        GerarChaveAcesso(33, kJulho, QStringLiteral("11444777000161"), 2, 321, 1, 98765432, 55);
    referida(42, "E", "000000321", "2", doFornecedor);
    const struct
    {
        const char *caso, *uf;
        int codigoUF, tpEmis;
        const char *servico;
        bool botao; // the contingency button, or the stopped service
        const char *tipo, *cfop;
    } casos[] = {
        {"complemento, SVC-AN", "SP", 35, 6, "SVC-AN", true, "2", "6.102"},
        {"devolução, SVC-AN", "SP", 35, 6, "SVC-AN", true, "4", "6.202"},
        {"complemento, SVC-RS", "PR", 41, 7, "SVC-RS", false, "2", "6.102"},
        {"devolução, SVC-RS", "PR", 41, 7, "SVC-RS", false, "4", "6.202"},
    };
    int numero = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ++numero;
        const QString servico = QString::fromLatin1(c.servico);
        if (QLatin1String(c.uf) == QLatin1String("PR")) {
            emissor([](IssuerConfigurationForTest::Registro &r) {
                r.Emit_UF = r.WebService_UF = QStringLiteral("PR");
                r.Emit_IE = QStringLiteral("1234567850"); // a registration of Paraná
                r.Emit_Cidade = QStringLiteral("Curitiba");
                r.Emit_CodigoCidade = 4106902;
                r.Emit_CEP = QStringLiteral("80010000");
            });
        }
        // The company's own NF-e, of its own state, that the complement completes.
        const QString propria =
            GerarChaveAcesso(c.codigoUF, kJulho, QString::fromLatin1(TestPki::kCNPJ), 1, 300, 1, 12345679, 55);
        db().execute("delete from NOTAFISCAL_REFERENCIADA");
        db().execute("delete from NOTAFISCAL where ID = 41");
        referida(41, "S", "00000300", "1", propria);
        const bool complemento = QLatin1String(c.tipo) == QLatin1String("2");
        fazer(c.tipo, "S", c.cfop, complemento ? 41 : 42);

        const QString k = chaveDaNota(55, numero, c.tpEmis, c.codigoUF);
        if (c.botao) {
            sefaz.queue(servico + "/NfeStatusServico", {QStringLiteral("status-107.xml")});
        } else {
            sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-108.xml")});
            messages->answerYes();
        }
        sefaz.queue(servico + "/NfeAutorizacao", {QStringLiteral("autorizacao-103.xml")});
        sefaz.queueBody(servico + "/NfeRetAutorizacao", sobre(QStringLiteral("recibo-104.xml"), k));
        sefaz.queueBody(servico + "/NfeConsultaProtocolo", sobre(QStringLiteral("situacao-100.xml"), k));
        auto form = abrir();
        UserInput::clickOnItsTab(c.botao ? form->btnEnviarNFeContingencia : form->sbEmitirNFe);
        ASSERT_EQ(daNota("NFE_SITUACAO"), "A") << memo.toStdString() << messages->texts().join('\n').toStdString();
        if (!c.botao)
            EXPECT_TRUE(messages->contains("Deseja o DANFE em Contigência ?"));

        const auto pedidos = sefaz.received(servico + "/NfeAutorizacao");
        ASSERT_FALSE(pedidos.isEmpty());
        const QString enviado = QString::fromUtf8(pedidos.last().body);
        EXPECT_TRUE(enviado.contains(QStringLiteral("<tpEmis>%1</tpEmis>").arg(c.tpEmis)));
        EXPECT_TRUE(enviado.contains(QStringLiteral("<finNFe>%1</finNFe>").arg(QLatin1String(c.tipo))))
            << nfe_teste::entre(enviado, "<ide>", "</ide>").toStdString();
        EXPECT_TRUE(enviado.contains("<NFref><refNFe>" + (complemento ? propria : doFornecedor) + "</refNFe></NFref>"))
            << nfe_teste::entre(enviado, "<ide>", "</ide>").toStdString();
        if (!complemento) {
            EXPECT_TRUE(enviado.contains("<CFOP>6202</CFOP>"));
            EXPECT_TRUE(enviado.contains("<tPag>90</tPag>")); // a return is paid by nobody
        }
        EXPECT_EQ(daNota("CHAVE_ACESSO") + daNota("DIGITO_CHAVE_ACESSO"), k);
    }
    EXPECT_TRUE(sefaz.received(QStringLiteral("NfeAutorizacao")).isEmpty());
}

// A paper nota (model 01) the company issued was issued by the company: a complement or a
// return of it names the company's CNPJ and state, whatever customer the nota was made out to;
// a supplier's paper nota keeps naming the supplier. The authority takes each (its rule 269
// refuses a complement of another issuer's nota).
TEST_F(NotaFiscalFluxos, AReferenceToOnesOwnPaperNotaNamesTheCompany)
{
    referida(43, "S", "000000077", "3", QString()); // sold to the customer in Rio on paper
    referida(44, "E", "000000088", "4", QString()); // bought from the same partner on paper
    const QString propria = QStringLiteral("<refNF><cUF>35</cUF><AAMM>1907</AAMM><CNPJ>%1</CNPJ><mod>01</mod>"
                                           "<serie>3</serie><nNF>77</nNF></refNF>")
                                .arg(QLatin1String(TestPki::kCNPJ));
    const struct
    {
        const char *caso, *tipo, *operacao, *cfop;
        int referida;
        QString referencia;
    } casos[] = {
        {"complemento da própria nota", "2", "S", "6.102", 43, propria},
        {"devolução de venda da própria nota", "4", "E", "2.202", 43, propria},
        {"devolução de compra da nota do fornecedor", "4", "S", "6.202", 44,
         "<refNF><cUF>33</cUF><AAMM>1907</AAMM><CNPJ>11444777000161</CNPJ><mod>01</mod><serie>4</serie>"
         "<nNF>88</nNF></refNF>"},
    };
    int numero = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ++numero;
        fazer(c.tipo, c.operacao, c.cfop, c.referida);
        autorizarEmLote(chaveDaNota(55, numero));
        const bool entrada = QLatin1String(c.operacao) == QLatin1String("E");
        auto form = abrir(entrada ? QStringLiteral("Entrada") : QStringLiteral("Saida"));
        // The entry screen hides " Emitir NF-e - F10" but for an import: the button's routine
        // is called.
        if (entrada)
            form->sbEmitirNFeClick();
        else
            UserInput::clickOnItsTab(form->sbEmitirNFe);
        ASSERT_EQ(daNota("NFE_SITUACAO"), "A") << memo.toStdString() << messages->texts().join('\n').toStdString();
        const QString enviado = QString::fromUtf8(sefaz.received(QStringLiteral("NfeAutorizacao")).last().body);
        EXPECT_TRUE(enviado.contains("<NFref>" + c.referencia + "</NFref>"))
            << nfe_teste::entre(enviado, "<ide>", "</ide>").toStdString();
    }
}

// The authority registered the cancellation (135) but the fiscal archive refuses its copy: the
// nota is cancelled all the same, with its audit row, and what its closing posted follows it
// without asking for a password; the archive's error is told. Cancelling again is not offered.
TEST_F(NotaFiscalFluxos, ACancellationTheAuthorityRegisteredIsKeptWhateverTheArchiveDoes)
{
    const QString k = autorizada();
    ASSERT_EQ(arquivados("1 = 1"), 1);
    SqlConnection &arquivo = *DMServer->ConexaoDBNFe;
    arquivo.execute("create exception E_ARQUIVO_CHEIO 'arquivo fiscal indisponivel'");
    arquivo.execute("create trigger T_ARQUIVO_CHEIO for ARQUIVOSNFE before insert as begin "
                    "exception E_ARQUIVO_CHEIO; end");

    auto form = abrir();
    ASSERT_TRUE(form->bbCancelarNFe->isEnabled());
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml"), QStringLiteral("status-107.xml")});
    sefaz.queueBody(QStringLiteral("RecepcaoEvento"), cancelamentoRegistrado(k));
    depois = [](TfProgresso_NFe_NFCe &j) {
        UserInput::type(j.EditJustificativa, QStringLiteral("Venda desfeita a pedido do cliente"));
        UserInput::clickOn(j.bbCancelarNFe);
    };
    UserInput::clickOnItsTab(form->bbCancelarNFe);

    EXPECT_EQ(daNota("NFE_SITUACAO"), "C") << memo.toStdString() << messages->texts().join('\n').toStdString();
    EXPECT_EQ(count("LOG", "ACAO = 'C' and CAMPOS = 'Clicou Cancelar NF-e Saida ID: 40 Número: 00000001'"), 1);
    EXPECT_TRUE(messages->contains("Salvar Arquivo da NF-e no Banco de Dados"));
    EXPECT_TRUE(messages->contains("arquivo fiscal indisponivel"));
    EXPECT_FALSE(messages->contains("não foi gravado na nota"));
    EXPECT_EQ(arquivados("1 = 1"), 1);
    EXPECT_EQ(senhasPedidas, 0);
    EXPECT_EQ(daNota("STATUS_NOTA"), "E"); // its closing undone
    EXPECT_TRUE(daNota("RESPOSTA_SEFAZ").endsWith("|Protocolo: 135190000000301"))
        << daNota("RESPOSTA_SEFAZ").toStdString();
    EXPECT_EQ(sefaz.received(QStringLiteral("RecepcaoEvento")).size(), 1);
}

// A nota the program still shows authorised is asked about ("Verificar NF-e"): when the
// authority's answer holds a registered cancellation (its own code, or a cancellation event
// inside an answer that opens with the authorisation), the nota becomes cancelled with the
// cancellation's protocol; an answer with a correction letter only keeps it authorised.
TEST_F(NotaFiscalFluxos, AQueryRepairsANotaWhoseEventsSayItIsCancelled)
{
    const QString k = autorizada();
    const QString cancelada = QString::fromUtf8(sobre(QStringLiteral("situacao-101.xml"), k));
    QString porEvento = cancelada;
    porEvento.replace(QStringLiteral("<cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo><cUF>35"),
                      QStringLiteral("<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo><cUF>35"));
    porEvento.remove(QRegularExpression(QStringLiteral("<retCancNFe.*</retCancNFe>")));
    ASSERT_TRUE(porEvento.contains("<tpEvento>110111</tpEvento>"));
    const struct
    {
        const char *caso;
        QByteArray resposta;
        const char *situacao;
        const char *protocolo;
    } casos[] = {
        {"carta de correção apenas", sobre(QStringLiteral("situacao-100.xml"), k), "A", "135190000000002"},
        {"cancelada (101)", cancelada.toUtf8(), "C", "135190000000301"},
        {"evento de cancelamento", porEvento.toUtf8(), "C", "135190000000301"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        db().execute("update NOTAFISCAL set NFE_SITUACAO = 'A' where ID = :pa0", {kNota});
        sefaz.queueBody(QStringLiteral("NfeConsultaProtocolo"), c.resposta);
        auto form = abrir();
        UserInput::clickTab(form->PaginaExtra, form->tbsInfoNFe);
        UserInput::clickOnItsTab(form->btnLoteProc);
        EXPECT_EQ(daNota("NFE_SITUACAO"), c.situacao) << memo.toStdString();
        EXPECT_TRUE(daNota("RESPOSTA_SEFAZ").endsWith(QStringLiteral("|Protocolo: ") + QLatin1String(c.protocolo)))
            << daNota("RESPOSTA_SEFAZ").toStdString();
    }
}

// A company whose registry lacks its municipality has no author for its correction letter:
// the letter is stopped before anything goes to the authority, and the user is told where to
// look.
TEST_F(NotaFiscalFluxos, ACorrectionLetterWithoutItsAuthorIsStoppedBeforeSending)
{
    autorizada();
    db().execute("update EMPRESA set ID_MUNICIPIO = 9999990 where ID = 1"); // no such municipality
    db().execute("insert into NOTAFISCAL_CCE (ID_NOTA, ID_EMPRESA, NUMERO, CARTA_CORRECAO) values (:pa0, 1, 1, "
                 "'Endereco de entrega: Rua das Flores, 100')",
                 {kNota});
    auto form = abrir();
    UserInput::clickTab(form->PaginaExtra, form->TabCCe);
    sefaz.queue(QStringLiteral("RecepcaoEvento"), {QStringLiteral("evento-128.xml")});
    UserInput::clickOnItsTab(form->ebEnviarCCe);
    EXPECT_EQ(abertas, 2) << messages->texts().join('\n').toStdString();
    EXPECT_TRUE(messages->contains("O CNPJ do emitente não foi encontrado")) << messages->texts().join('\n').toStdString();
    EXPECT_TRUE(sefaz.received(QStringLiteral("RecepcaoEvento")).isEmpty());
}
