#pragma once

// The emission window on a test database: company 1 issuing in São Paulo with the test
// company's certificate, a supplier in Rio de Janeiro with an e-mail address, an exit nota of
// one item, the fake tax authority, a loopback SMTP server and pauses that take no time.

#include "data/DMClient.h"
#include "data/DMServer.h"
#include "fiscal/invoicing/emission/Progresso_NFe_NFCe.h"
#include "dfe/model/TimeZoneConf.h"
#include "dfe/services/DFeUtilities.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "dfe/services/nfe/WebServices.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/data/SqlConnection.h"
#include "platform/net/DAVeZivo.h"
#include "platform/os/IniFile.h"
#include "platform/ui/Handlers.h"

#include "support/FakeTaxAuthority.h"
#include "support/IssuerConfigurationForTest.h"
#include "support/LoopbackSmtpServer.h"
#include "support/SalesFixture.h"
#include "support/TestPki.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <memory>

class EmissionTest : public SalesTest
{
protected:
    static constexpr int kNota = 40;
    static constexpr int kFornecedor = 7;
    // The access-key code the sales and notas of these tests keep, so that the canned answers
    // can name their keys beforehand; the code is drawn only where a test clears it.
    static constexpr int kCodigoChave = 24681357;

    void SetUp() override
    {
        SalesTest::SetUp();
        ASSERT_TRUE(m_xml.isValid());
        TimeZoneConfGlobal().SetModoDeteccao(tzManual);
        TimeZoneConfGlobal().SetTimeZoneStr(QStringLiteral("-03:00"));
        for (const char *tabela : {"NOTAFISCAL", "CUPOMFISCAL"})
            db().execute(QStringLiteral("alter table %1 alter CODIGO_NUMERICO_NFE set default %2")
                             .arg(QLatin1String(tabela))
                             .arg(kCodigoChave));
        db().execute("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, UN_MED_ABREVIATURA) "
                     "values (59, 'UNIDADE', 'UN')");
        db().execute("update or insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, "
                     "CD_PREVIDENCIA) values (3304557, 'RIO DE JANEIRO', 'Rio de Janeiro', 'RJ', "
                     "3304557)");
        db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, "
                     "PF_PJ, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, "
                     "ID_MUNICIPIO, CNPJ, INSESTADUAL, ENDERECO, ENDERECONUM, BAIRRO, CEP, UF, "
                     "FONE1, EMAIL1) values (:pa0, 0, 'CLIENTE ESPECIAL', 'CLIENTE ESPECIAL LTDA', "
                     "'J', 0, 0, 0, 1, 3304557, '11.444.777/0001-61', '81.234.567', "
                     "'AVENIDA ATLANTICA', '100', 'COPACABANA', '22010-000', 'RJ', "
                     "'(21)2222-3333', 'compras@cliente.com.br')",
                     {kFornecedor});
        db().execute("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, "
                     "ID_TRANSPORTADORA, ID_USUARIO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, "
                     "HORA_ENTRADA_SAIDA, TIPO_OPERACAO, VALOR_TOTAL_NOTA, NUM_ORCAMENTO) "
                     "values (:pa0, 1, :pa1, '6.102', 0, 7, '2019-08-10', '2019-08-10', "
                     "'16:00:00', 'S', 100, 0)",
                     {kNota, kFornecedor});
        anItemOfTheNota(1, 2, 50, 0, "0000");

        // The workstation probes the authority's own address for the connection.
        IniFile ini(m_dir.filePath(QStringLiteral("ConfigCaminhos.ini")));
        ini.writeString(QStringLiteral("Internet"), QStringLiteral("TesteConexao"),
                        sefaz.url(QStringLiteral("NfeStatusServico")));
        ASSERT_TRUE(ini.save());

        config.set([this](IssuerConfigurationForTest::Registro &r) {
            r.Emit_CNPJ = QString::fromLatin1(TestPki::kCNPJ);
            r.Emit_Razao = QStringLiteral("LOJA EXEMPLO LTDA");
            r.Emit_Fantsia = QStringLiteral("LOJA EXEMPLO");
            r.Emit_IE = QStringLiteral("110042490114");
            r.Emit_Logradouro = QStringLiteral("RUA DAS FLORES");
            r.Emit_Logra_numero = QStringLiteral("7");
            r.Emit_Bairro = QStringLiteral("CENTRO");
            r.Emit_CEP = QStringLiteral("01001000");
            r.Emit_UF = QStringLiteral("SP");
            r.Emit_Cidade = QStringLiteral("São Paulo");
            r.Emit_CodigoCidade = 3550308;
            r.Emit_CodigoPais = 1058;
            r.Emit_Pais = QStringLiteral("Brasil");
            r.Emit_Telefone = QStringLiteral("1133334444");
            r.Emit_TipoRegime = QStringLiteral("R");
            r.Emit_Email = QStringLiteral("nfe@loja.com.br");
            r.Versao_Processo_Emissao = QStringLiteral("4.00");
            r.Certificado_Digital_Caminho = TestPki::files().companyPfx;
            r.Certificado_Digital_Senha = QString::fromLatin1(TestPki::kSenha);
            r.Caminho_Salvar_XML = pastaXml();
            r.Caminho_SCHEMAS = qEnvironmentVariable("BRENTA_BIN_DIR") + QStringLiteral("/Schemas");
            r.Salvar_XML = QStringLiteral("S");
            r.WebService_UF = QStringLiteral("SP");
            r.WebService_AMBIENTE = 2;
            r.SSLLib = 1; // OpenSSL for keys, HTTPS and signatures
            r.CryptLib = 1;
            r.HttpLib = 3;
            r.XMLSignLib = 4;
            r.Formato_Impressao_Danfe = 1;
            r.Email_Servidor_SMTP = QStringLiteral("127.0.0.1");
            r.Email_PORTA = smtp.port();
            r.Email_USUARIO = QStringLiteral("nfe@loja.com.br");
            r.Email_SENHA = QStringLiteral("segredo-smtp");
            r.Email_Assunto = QStringLiteral("Sua NF-e");
            r.Codigo_CSC = QStringLiteral("0123456789ABCDEF");
            r.Codigo_CSC_IdToken = QStringLiteral("000001");
        });
    }

    QString pastaXml() const { return m_xml.path(); }

    void anItemOfTheNota(int id, double quantidade, double preco, double desconto,
                         const char *cst, double valorIpi = 0)
    {
        db().execute("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, "
                     "QUANTIDADE, VALOR_UNITARIO, VALOR_DESCONTO, VALOR_TOTAL, PRECO_CUSTO, CST, "
                     "TAXA_ICMS, BASE_ICMS, VALOR_ICMS, NCM, CST_IPI, TAXA_IPI, VALOR_IPI) values "
                     "(:pa0, :pa1, :pa2, '6.102', :pa3, :pa4, :pa5, :pa6, 20, :pa7, 12, :pa6, "
                     ":pa8, '61091000', '50', :pa10, :pa9)",
                     {id, kNota, m_product, quantidade, preco, desconto,
                      quantidade * preco - desconto, QString::fromLatin1(cst),
                      (quantidade * preco - desconto) * 0.12, valorIpi,
                      // the rate that gives the item's IPI
                      valorIpi / (quantidade * preco - desconto) * 100});
    }

    // The window set for the exit nota, as the nota screen sets it.
    std::unique_ptr<TfProgresso_NFe_NFCe> janelaDaNota(TNFe_Executar job = obTransmitir)
    {
        auto j = std::make_unique<TfProgresso_NFe_NFCe>();
        j->Aguardar = [](int) {};
        j->NFe_Executar = job;
        j->Modulo_Emissao_Sistema = mNotaSaida;
        j->iID_Nota_ou_Cupom = kNota;
        j->iID_Destinatario = kFornecedor;
        j->sNumNF = QStringLiteral("57");
        j->iSerie = 1;
        j->dtDataEntrada = QDateTime(QDate(2019, 8, 10), QTime(14, 30));
        j->dtDataSaida = QDateTime(QDate(2019, 8, 10), QTime(16, 0));
        j->sCFOPCompleta = QStringLiteral("VENDA DE MERCADORIA");
        j->sCFOP = QStringLiteral("6102");
        j->Total_ICMSTot_vBC = QStringLiteral("100");
        j->Total_ICMSTot_vICMS = QStringLiteral("12");
        for (QString *t : {&j->Total_ICMSTot_vBCST, &j->Total_ICMSTot_vST,
                           &j->Total_ICMSTot_vFrete, &j->Total_ICMSTot_vSeg,
                           &j->Total_ICMSTot_vDesc, &j->Total_ICMSTot_vII,
                           &j->Total_ICMSTot_vIPI, &j->Total_ICMSTot_vPIS,
                           &j->Total_ICMSTot_vCOFINS, &j->Total_ICMSTot_vOutro})
            *t = QStringLiteral("0");
        j->Total_ICMSTot_vProd = QStringLiteral("100");
        j->Total_ICMSTot_vNF = QStringLiteral("100");
        j->Modalidade_Frete = 9;
        j->cdsPagamentos->append();
        j->cdsPagamentos->fieldByName(QStringLiteral("tPag"))->setValue(1); // cash
        j->cdsPagamentos->fieldByName(QStringLiteral("vPag"))->setValue(100.0);
        j->cdsPagamentos->post();
        prepararComponente(*j);
        return j;
    }

    // What the workstation gives that the issuer settings do not: the authority's address
    // table and certificate authority of this test, and its clock.
    void prepararComponente(TfProgresso_NFe_NFCe &j)
    {
        TConfiguracoesNFe &conf = j.TucaNFe().Configuracoes();
        const QString tabela = m_dir.filePath(QStringLiteral("servicos.ini"));
        sefaz.writeServiceTable(tabela);
        conf.Arquivos().SetIniServicos(tabela);
        conf.WebServices().SetArquivoCAs(TestPki::files().caCert);
        j.DAVeZivo().CaBundleFile = TestPki::files().caCert;
        conf.Certificados().SetVerificarValidade(false);
        conf.WebServices().TimeZoneConf().SetModoDeteccao(tzManual);
        conf.WebServices().TimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
        j.TucaNFe().setClock(QDateTime(QDate(2019, 8, 10), QTime(14, 35)));
    }

    // Shows the window and lets its first activation run the job.
    void executar(TfProgresso_NFe_NFCe &j)
    {
        j.show();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    static QString chaveDaNota(int modelo = 55, int numero = 57, int tpEmis = 1, int uf = 35)
    {
        return GerarChaveAcesso(uf, QDateTime(QDate(2019, 8, 10), QTime(14, 30)),
                                QString::fromLatin1(TestPki::kCNPJ), 1, numero, tpEmis, kCodigoChave,
                                modelo);
    }

    // A canned answer about the document of this key.
    static QByteArray sobre(const QString &arquivo, const QString &chave)
    {
        QString texto = QString::fromUtf8(FakeTaxAuthority::answerFile(arquivo));
        texto.replace(QStringLiteral("35190811222333000181550010000000571000000095"), chave);
        return texto.toUtf8();
    }

    // A window of a sale of now: the authority's clock is now too, and it authorises at once
    // the document of the number and moment the window was given.
    void autorizarDocumentoDaJanela(TfProgresso_NFe_NFCe &j, int modelo)
    {
        j.TucaNFe().setClock(QDateTime::currentDateTime());
        const QString chave = GerarChaveAcesso(35, j.dtDataEntrada, QString::fromLatin1(TestPki::kCNPJ),
                                               j.iSerie, j.sNumNF.toInt(), 1, kCodigoChave, modelo);
        sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
        sefaz.queueBody(QStringLiteral("NfeAutorizacao"), sobre(QStringLiteral("autorizacao-104.xml"), chave));
    }

    void autorizarEmLote(const QString &chave)
    {
        sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
        sefaz.queue(QStringLiteral("NfeAutorizacao"), {QStringLiteral("autorizacao-103.xml")});
        sefaz.queueBody(QStringLiteral("NfeRetAutorizacao"), sobre(QStringLiteral("recibo-104.xml"), chave));
        sefaz.queueBody(QStringLiteral("NfeConsultaProtocolo"),
                        sobre(QStringLiteral("situacao-100.xml"), chave));
    }

    static QString lerArquivo(const QString &caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The test's issuer changed, and remembered: a screen that loads the company's settings
    // when it shows is given it back (voltarAoEmissor).
    void emissor(const std::function<void(IssuerConfigurationForTest::Registro &)> &mudar)
    {
        mudar(m_emissor);
        voltarAoEmissor();
    }
    void voltarAoEmissor()
    {
        config.set([this](IssuerConfigurationForTest::Registro &r) { r = m_emissor; });
    }

    // The issuer's mail server: it offers STARTTLS, and would take the login before it as a
    // lax server does (loginsInClear() tells whether one came).
    static LoopbackSmtpServer::Options servidorDeCorreio(const QByteArray &usuario = "nfe@loja.com.br",
                                                         const QByteArray &senha = "segredo-smtp")
    {
        LoopbackSmtpServer::Options o;
        o.tls = LoopbackSmtpServer::Tls::StartTls;
        o.certFile = TestPki::files().serverCert;
        o.keyFile = TestPki::files().serverKey;
        o.authBeforeTls = true;
        o.user = usuario;
        o.password = senha;
        return o;
    }

    QTemporaryDir m_xml;
    FakeTaxAuthority sefaz;
    LoopbackSmtpServer smtp{servidorDeCorreio()};
    IssuerConfigurationForTest config;
    IssuerConfigurationForTest::Registro m_emissor;
};
