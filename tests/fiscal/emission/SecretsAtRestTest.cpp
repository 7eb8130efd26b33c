// The installation's secrets as a shop types them: the certificate, e-mail and proxy passwords
// and the NFC-e CSC in the company registry, the SMS password in its account registry. None of
// them is readable from the database file or its audit rows afterwards, and each still does
// its work where it is used: the NF-e is signed, the mail server takes the password, the QR
// code carries the CSC's hash, the SMS provider gets its password.
#include "EmissionFixture.h"

#include "customers/company/CadEmpresa.h"
#include "customers/CustomersData.h"
#include "customers/messaging/CadEmpresas_SMS.h"
#include "data/StoredSecrets.h"
#include "support/FakeSmsProviders.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include <QAction>
#include <QCryptographicHash>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

namespace {

const QString kSenhaSmtp = QStringLiteral("Smtp#Senha-41");
const QString kSenhaProxy = QStringLiteral("Proxy!Senha-52");
const QString kCsc = QStringLiteral("7C1F0E53AB914D2F8A6B3C5D9E0F1A2B");
const QString kIdCsc = QStringLiteral("042917");
const QString kSenhaSms = QStringLiteral("SmsSenha#93");
const QByteArray kUsuarioSmtp = "nfe@loja.com.br";

// Types into a box as a user does, over what it shows.
void digitar(QLineEdit *caixa, const QString &texto)
{
    UserInput::type(caixa, texto);
}

const char *const kSegredosDaEmpresa =
    "select CERTIFICADO_DIGITAL_SENHA || '/' || EMAIL_SENHA || '/' || WEBSERVICE_PROXY_SENHA || "
    "'/' || CODIGO_CSC || '/' || CODIGO_CSC_IDTOKEN from NFE_CONFIGURACAO where ID_EMPRESA = 1";

class SecretsAtRest : public EmissionTest
{
protected:
    void SetUp() override
    {
        EmissionTest::SetUp();
        providers = std::make_unique<FakeSmsProviders>(m_dir.path());
        // The company as the issuer settings of the fixture describe it, so that the company
        // registry's save loads the same issuer from the database.
        db().execute("update MUNICIPIO set CD_PREVIDENCIA = 3550308 where ID = 3550308");
        db().execute("update EMPRESA set NOMEFANTASIA = 'LOJA EXEMPLO', RAZAOSOCIAL = 'LOJA "
                     "EXEMPLO LTDA', CNPJ = :pa0, INSCRICAO_ESTADUAL = '110042490114', ENDERECO = "
                     "'RUA DAS FLORES', ENDERECONUM = '7', BAIRRO = 'CENTRO', CEP = '01001-000', "
                     "UF = 'SP', ID_MUNICIPIO = 3550308, FONE1 = '(11)3333-4444', EMAIL1 = "
                     "'nfe@loja.com.br', TIPO_REGIME = 'R', CRT = '3', CODIGO_PAIS = 1058, "
                     "NOME_PAIS = 'Brasil' where ID = 1",
                     {QString::fromLatin1(TestPki::kCNPJ)});
        // The company emits through the program's own stack: its certificate tab is shown.
        setting("FORMA_EMITIR_NFE", 1);
        // The settings that are no secret, as the registry would hold them.
        db().execute("update NFE_CONFIGURACAO set CERTIFICADO_DIGITAL_CAMINHO = :pa0, "
                     "CAMINHO_SALVAR_XML = :pa1, CAMINHO_SCHEMAS = :pa2, SALVAR_XML = 'S', "
                     "WEBSERVICE_UF = 'SP', WEBSERVICE_AMBIENTE = 2, SSLLIB = 1, CRYPTLIB = 1, "
                     "HTTPLIB = 3, XMLSIGNLIB = 4, SSLTYPE = 0, FORMATO_IMPRESSAO_DANFE = 1, "
                     "TIPO_EMISSAO = 1, VERSAO_PROCESSO_EMISSAO = '4.00', "
                     "WEBSERVICE_PROXY_USUARIO = 'proxyuser', EMAIL_SERVIDOR_SMTP = '127.0.0.1', "
                     "EMAIL_PORTA = :pa3, EMAIL_USUARIO = :pa4, EMAIL_ASSUNTO = 'Sua NF-e', "
                     "EMAIL_AUTENTICA_SSL = 'N', CERTIFICADO_DIGITAL_SENHA = null, "
                     "EMAIL_SENHA = null, WEBSERVICE_PROXY_SENHA = null, CODIGO_CSC = null, "
                     "CODIGO_CSC_IDTOKEN = null where ID_EMPRESA = 1",
                     {TestPki::files().companyPfx, pastaXml(),
                      qEnvironmentVariable("BRENTA_BIN_DIR") + QStringLiteral("/Schemas"),
                      correio.port(), QString::fromLatin1(kUsuarioSmtp)});
        db().execute("update EMPRESAS_SMS set USUARIO = null, SENHA = null");
    }

    void TearDown() override
    {
        providers.reset();
        EmissionTest::TearDown();
    }

    // The company registry opened on company 1 for a change.
    std::unique_ptr<TfCadEmpresa> cadastroDaEmpresa()
    {
        auto f = std::make_unique<TfCadEmpresa>();
        f->setNameMenuAction(QStringLiteral("ac_cad_empresa"));
        f->resize(kPageArea);
        f->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(DMClient->cdsEmpresa->locate(QStringLiteral("ID"), 1));
        UserInput::press(f.get(), Qt::Key_F2);
        EXPECT_TRUE(DMClient->cdsEmpresa->isEditing());
        return f;
    }

    void salvar(TfCadEmpresa &f)
    {
        messages->clear();
        UserInput::press(&f, Qt::Key_F6);
        ASSERT_FALSE(DMClient->cdsEmpresa->isEditing()) << messages->texts().join('\n').toStdString();
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('\n').toStdString();
    }

    void digitarSenhaSms(const QString &senha)
    {
        TfCadEmpresas_SMS f;
        f.setNameMenuAction(QStringLiteral("ac_empresas_sms"));
        f.resize(kPageArea);
        f.show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(customersData().cdsEmpresas_SMS->locate(QStringLiteral("ID"), 1));
        UserInput::press(&f, Qt::Key_F2);
        ASSERT_TRUE(customersData().cdsEmpresas_SMS->isEditing());
        if (f.DBEditUsuario->text().isEmpty())
            digitar(f.DBEditUsuario, QStringLiteral("loja01"));
        digitar(f.edtSenha, senha);
        EXPECT_TRUE(f.edtSenha->displayText() != senha) << "typed in a password box";
        UserInput::press(&f, Qt::Key_F6);
        ASSERT_FALSE(customersData().cdsEmpresas_SMS->isEditing()) << messages->texts().join('\n').toStdString();
    }

    // Every text column of every table that holds the text (letter case aside).
    QStringList colunasCom(const QString &texto)
    {
        QStringList colunas;
        QSqlQuery q = db().query(
            "select trim(rf.rdb$relation_name), trim(rf.rdb$field_name) from rdb$relation_fields rf "
            "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source join rdb$relations r on "
            "r.rdb$relation_name = rf.rdb$relation_name where coalesce(r.rdb$system_flag, 0) = 0 "
            "and r.rdb$view_blr is null and (f.rdb$field_type in (14, 37) or "
            "(f.rdb$field_type = 261 and f.rdb$field_sub_type = 1))");
        QList<std::pair<QString, QString>> todas;
        while (q.next())
            todas.append({q.value(0).toString(), q.value(1).toString()});
        EXPECT_GT(todas.size(), 1000);
        for (const auto &[tabela, coluna] : todas) {
            const int n = scalar(QStringLiteral("select count(*) from %1 where cast(%2 as blob sub_type 1 "
                                                "character set utf8) containing :pa0")
                                     .arg(tabela, coluna),
                                 {texto})
                              .toInt();
            if (n > 0)
                colunas << tabela + '.' + coluna;
        }
        return colunas;
    }

    QString registrosDeAuditoria()
    {
        return scalar("select list(cast(CAMPOS as varchar(4000)), ' || ') from LOG").toString();
    }

    // The access key of the NFC-e of the sale: number 58, model 65.
    void umaVendaDeNFCe(int venda)
    {
        aCustomer(Customer{});
        db().execute("update CLIENTE set ENDERECO = 'RUA B', ENDERECONUM = '5', BAIRRO = 'CENTRO', "
                     "CEP = '01001-000', EMAIL1 = 'maria@exemplo.com.br' where ID = 10");
        aSale(venda, "S", "E", 100, 100, QDate(2019, 8, 10));
        anItem(venda, 1, 2, 50, 0, 0, "0000");
    }

    std::unique_ptr<TfProgresso_NFe_NFCe> janelaDaNFCe(int venda)
    {
        auto janela = janelaDaNota();
        janela->Modulo_Emissao_Sistema = mVendaCupom;
        janela->Tipo_Geracao_NF = obNFCe;
        janela->iID_Nota_ou_Cupom = venda;
        janela->iID_Destinatario = 10;
        janela->sNumNF = QStringLiteral("58");
        janela->sCFOP = QStringLiteral("5.102");
        janela->Total_ICMSTot_vBC = QStringLiteral("0");
        janela->Total_ICMSTot_vICMS = QStringLiteral("0");
        return janela;
    }

    LoopbackSmtpServer correio{servidorDeCorreio(kUsuarioSmtp, kSenhaSmtp.toUtf8())};
    std::unique_ptr<FakeSmsProviders> providers;
};

} // namespace

TEST_F(SecretsAtRest, SecretsTypedInTheirScreensAreNowhereInTheFileAndStillSignMailAndMakeTheQrCode)
{
    {
        auto empresa = cadastroDaEmpresa();
        UserInput::clickTab(empresa->PaginaExtra, empresa->tshHistorio);
        digitar(empresa->DBEditProxySenha, kSenhaProxy);
        digitar(empresa->DBEditEmailSenha, kSenhaSmtp);
        digitar(empresa->DBEditCSCToken, kIdCsc);
        digitar(empresa->DBEditCSC, kCsc);
        screenshotIfAsked(empresa.get(), "cad-empresa-senhas-nfe");
        UserInput::clickTab(empresa->PaginaExtra, empresa->TabTuca);
        digitar(empresa->DBEditCertSenha, QString::fromLatin1(TestPki::kSenha));
        screenshotIfAsked(empresa.get(), "cad-empresa-senha-certificado");
        for (QLineEdit *caixa : {empresa->DBEditCertSenha, empresa->DBEditEmailSenha,
                                 empresa->DBEditProxySenha, empresa->DBEditCSC,
                                 empresa->DBEditCSCToken})
            EXPECT_EQ(caixa->echoMode(), QLineEdit::Password) << caixa->objectName().toStdString();
        salvar(*empresa);

        // The boxes never show what is stored: opened again, they are empty and say so.
        UserInput::press(empresa.get(), Qt::Key_F2);
        UserInput::clickTab(empresa->PaginaExtra, empresa->tshHistorio);
        for (QLineEdit *caixa : {empresa->DBEditCertSenha, empresa->DBEditEmailSenha,
                                 empresa->DBEditProxySenha, empresa->DBEditCSC,
                                 empresa->DBEditCSCToken}) {
            EXPECT_TRUE(caixa->text().isEmpty()) << caixa->objectName().toStdString();
            EXPECT_EQ(caixa->placeholderText(), "vazia: mantém o valor gravado");
        }
        screenshotIfAsked(empresa.get(), "cad-empresa-senhas-gravadas");
        // Empty boxes keep the values while another field changes.
        const QString selados = scalar(kSegredosDaEmpresa).toString();
        EXPECT_EQ(selados.count(QStringLiteral("ENC1:")), 5) << selados.toStdString();
        digitar(empresa->DBEditEmailAssunto, QStringLiteral("Sua NF-e da loja"));
        salvar(*empresa);
        EXPECT_EQ(scalar(kSegredosDaEmpresa).toString(), selados);
        EXPECT_EQ(scalar("select EMAIL_ASSUNTO from NFE_CONFIGURACAO where ID_EMPRESA = 1"),
                  "Sua NF-e da loja");
    }
    digitarSenhaSms(kSenhaSms);

    const QStringList segredos{QString::fromLatin1(TestPki::kSenha), kSenhaSmtp, kSenhaProxy,
                               kCsc, kIdCsc, kSenhaSms};
    for (const QString &segredo : segredos)
        EXPECT_EQ(colunasCom(segredo), QStringList()) << segredo.toStdString();
    const QString auditoria = registrosDeAuditoria();
    EXPECT_FALSE(auditoria.isEmpty());
    for (const QString &segredo : segredos)
        EXPECT_FALSE(auditoria.contains(segredo)) << auditoria.toStdString();
    EXPECT_TRUE(QFile::exists(StoredSecrets::keyFilePath()));

    // The registry's save loaded the issuer from the database: the NF-e is signed with the
    // certificate and mailed through the account that asks for the password.
    const QString chave = chaveDaNota();
    autorizarEmLote(chave);
    {
        auto janela = janelaDaNota();
        executar(*janela);
        const QString arquivo = pastaXml() + QStringLiteral("/NFe/Autorizada/") + chave
            + QStringLiteral("-procNFe.xml");
        ASSERT_TRUE(QFile::exists(arquivo)) << janela->MemoInfo->toPlainText().toStdString()
                                            << messages->texts().join('\n').toStdString();
        EXPECT_EQ(janela->sWS_Protocolo, "135190000000002");
        EXPECT_EQ(TestPki::verifySignature(arquivo), QString());
    }
    ASSERT_EQ(correio.messages().size(), 1) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(correio.messages().first().user, kUsuarioSmtp);
    EXPECT_EQ(correio.failedLogins(), 0);
    EXPECT_EQ(correio.messages().first().recipients, QList<QByteArray>{"compras@cliente.com.br"});

    // The NFC-e's QR code: the SHA-1 of the key, the QR version, the environment and the
    // CSC's identifier as a number, followed by the CSC itself.
    umaVendaDeNFCe(31);
    const QString chaveNFCe = chaveDaNota(65, 58);
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queueBody(QStringLiteral("NfeAutorizacao"), sobre(QStringLiteral("autorizacao-104.xml"), chaveNFCe));
    {
        auto janela = janelaDaNFCe(31);
        executar(*janela);
        EXPECT_TRUE(janela->bProcesso_Geracao_OK) << messages->texts().join('\n').toStdString();
    }
    const QString proc = lerArquivo(pastaXml() + QStringLiteral("/NFe/Autorizada/") + chaveNFCe
                                    + QStringLiteral("-procNFe.xml"));
    const QRegularExpressionMatch qr =
        QRegularExpression(QStringLiteral("<qrCode>(?:<!\\[CDATA\\[)?([^<\\]]*)")).match(proc);
    ASSERT_TRUE(qr.hasMatch()) << proc.left(300).toStdString();
    const QString dados = chaveNFCe + QStringLiteral("|2|2|42917");
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash((dados + kCsc).toLatin1(), QCryptographicHash::Sha1).toHex().toUpper());
    EXPECT_TRUE(qr.captured(1).endsWith(QStringLiteral("?p=") + dados + '|' + hash))
        << qr.captured(1).toStdString();

    // The SMS provider gets the account's password for the balance.
    {
        TfCadEmpresas_SMS sms;
        sms.setNameMenuAction(QStringLiteral("ac_empresas_sms"));
        sms.show();
        ASSERT_TRUE(customersData().cdsEmpresas_SMS->locate(QStringLiteral("ID"), 1));
        providers->result(QStringLiteral("VerCredito"), QStringLiteral("12"));
        UserInput::press(&sms, Qt::Key_F4); // the account, viewed
        UserInput::clickOn(sms.btnAtualizarSaldo);
        ASSERT_FALSE(providers->calls().isEmpty()) << messages->texts().join('\n').toStdString();
        EXPECT_EQ(providers->calls().last().field(QStringLiteral("Senha")), kSenhaSms);
    }

    // Nothing the emission and the screens wrote put a secret in a column or the audit rows,
    // and the database file itself holds none of them.
    for (const QString &segredo : segredos)
        EXPECT_EQ(colunasCom(segredo), QStringList()) << segredo.toStdString();
    for (const QString &segredo : segredos)
        EXPECT_FALSE(registrosDeAuditoria().contains(segredo));
    DMServer->Conexao->releaseThreadConnection();
    DMServer->ConexaoDBNFe->releaseThreadConnection();
    QFile arquivo(m_databasePath);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray bytes = arquivo.readAll();
    for (const QString &segredo : segredos)
        EXPECT_FALSE(bytes.contains(segredo.toLatin1())) << segredo.toStdString();
}

// The database moved to a workstation whose key file is another (or none): every secret says
// which field to type again, nothing goes out without it, and typing it again is enough.
TEST_F(SecretsAtRest, AnotherKeyFileStopsEachUseWithTheFieldToTypeAgainAndTypingItAgainWorks)
{
    {
        auto empresa = cadastroDaEmpresa();
        UserInput::clickTab(empresa->PaginaExtra, empresa->tshHistorio);
        digitar(empresa->DBEditEmailSenha, kSenhaSmtp);
        UserInput::clickTab(empresa->PaginaExtra, empresa->TabTuca);
        digitar(empresa->DBEditCertSenha, QString::fromLatin1(TestPki::kSenha));
        salvar(*empresa);
    }
    digitarSenhaSms(kSenhaSms);

    // This workstation's key file is set to one of its own, not yet made.
    QTemporaryDir outraEstacao;
    IniFile ini(m_dir.filePath(QStringLiteral("ConfigCaminhos.ini")));
    ini.writeString(QStringLiteral("Seguranca"), QStringLiteral("ArquivoChave"),
                    outraEstacao.filePath(QStringLiteral("ChaveSegredos.key")));
    ASSERT_TRUE(ini.save());

    const QString chave = chaveDaNota();
    autorizarEmLote(chave);
    messages->clear();
    {
        auto janela = janelaDaNota();
        executar(*janela);
        EXPECT_FALSE(janela->bProcesso_Geracao_OK);
    }
    EXPECT_TRUE(messages->contains(
        "Atenção...\rNão foi possível ler o valor gravado de \"Senha do Certificado\" (Cadastro "
        "da Empresa, aba \"Configurações NF-e Tuca\"): o arquivo de chave não existe neste "
        "computador.\nDigite o valor de novo nesse campo e salve o cadastro, ou copie para este "
        "computador o arquivo de chave do computador em que ele foi gravado: "
        + outraEstacao.filePath(QStringLiteral("ChaveSegredos.key"))))
        << messages->texts().join('\n').toStdString();
    EXPECT_TRUE(sefaz.received(QStringLiteral("NfeStatusServico")).isEmpty());
    EXPECT_TRUE(sefaz.received(QStringLiteral("NfeAutorizacao")).isEmpty());
    EXPECT_FALSE(QFile::exists(outraEstacao.filePath(QStringLiteral("ChaveSegredos.key"))))
        << "opening makes no key";

    // The SMS account tells the same, and the provider hears nothing.
    {
        TfCadEmpresas_SMS sms;
        sms.setNameMenuAction(QStringLiteral("ac_empresas_sms"));
        sms.show();
        ASSERT_TRUE(customersData().cdsEmpresas_SMS->locate(QStringLiteral("ID"), 1));
        messages->clear();
        UserInput::press(&sms, Qt::Key_F4); // the account, viewed
        UserInput::clickOn(sms.btnAtualizarSaldo);
        EXPECT_TRUE(messages->contains("Não foi possível ler o valor gravado de \"Senha\" da conta "
                                       "de SMS (cadastro Sms Corporativo)"))
            << messages->texts().join('\n').toStdString();
        EXPECT_TRUE(providers->calls().isEmpty());
    }

    // The certificate's password typed again: this workstation's key file is made, the NF-e
    // goes out; the e-mail password sealed under the other key is told, and no login is tried.
    {
        auto empresa = cadastroDaEmpresa();
        UserInput::clickTab(empresa->PaginaExtra, empresa->TabTuca);
        digitar(empresa->DBEditCertSenha, QString::fromLatin1(TestPki::kSenha));
        salvar(*empresa);
    }
    messages->clear();
    {
        auto janela = janelaDaNota();
        executar(*janela);
        EXPECT_TRUE(janela->bProcesso_Geracao_OK) << messages->texts().join('\n').toStdString();
        EXPECT_EQ(janela->sWS_Protocolo, "135190000000002");
    }
    EXPECT_TRUE(messages->contains(
        "Atenção...\rNão foi possível ler o valor gravado de \"Senha\" do e-mail (SMTP) (Cadastro "
        "da Empresa, aba \"Configura Dados NF-e\"): o valor foi gravado com outra chave, não com "
        "a do arquivo de chave deste computador."))
        << messages->texts().join('\n').toStdString();
    EXPECT_EQ(correio.connections(), 0);

    // And the e-mail password typed again sends the mail.
    {
        auto empresa = cadastroDaEmpresa();
        UserInput::clickTab(empresa->PaginaExtra, empresa->tshHistorio);
        digitar(empresa->DBEditEmailSenha, kSenhaSmtp);
        salvar(*empresa);
    }
    {
        auto janela = janelaDaNota(obImprimirDANFE);
        janela->sChaveAcessoNFe = "NFe" + chave;
        executar(*janela);
        messages->clear();
        UserInput::clickOn(janela->bbEnviarEmail);
    }
    ASSERT_EQ(correio.messages().size(), 1) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(correio.messages().first().user, kUsuarioSmtp);
}
