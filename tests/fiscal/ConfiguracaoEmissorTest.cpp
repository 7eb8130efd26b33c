#include "core/StartupHooks.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "support/IssuerConfigurationForTest.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

class IssuerConfiguration : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db().execute("update or insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_PREVIDENCIA) "
                     "values (4205407, 'FLORIANOPOLIS', 'Florianópolis', 'SC', 4205407)");
        db().execute("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, UF, CEP, "
                     "FONE1, CNPJ, TIPO_REGIME, CODIGO_PAIS, ALIQUOTA_ICMS) values (2, 'LOJA', "
                     "'LOJA LTDA', 4205407, 'SC', '88.010-000', '(48) 3222.1234', "
                     "'12.345.678/0001-90', 'S', 1058, 17)");
        db().execute("insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, USAR_DESCRICAO_LONGA_CUPOM, "
                     "USAR_DESCRICAO_LONGA_NF) values (2, 2, 'S', 'N')");
    }
    // The instance lives for the process: each test starts from empty values and leaves the
    // earlier ones behind it.
    IssuerConfiguration() { m_config.clear(); }

    // The NF-e settings row of company 2 with the values that matter here.
    void nfeSettings(const char *ssllib)
    {
        db().execute(QStringLiteral(
                         "insert into NFE_CONFIGURACAO (ID, ID_EMPRESA, CERTIFICADO_DIGITAL_SENHA, "
                         "TIPO_EMISSAO, PROCESSO_EMISSAO, WEBSERVICE_AMBIENTE, "
                         "WEBSERVICE_PROXY_PORTA, EMAIL_PORTA, USAR_NFCE, CODIGO_CSC, SSLLIB, "
                         "CRYPTLIB, HTTPLIB, XMLSIGNLIB, SSLTYPE) values (2, 2, 'segredo', 1, 3, "
                         "2, 3128, 587, 'S', 'CSC123', %1, 3, 2, 4, 5)")
                         .arg(QLatin1String(ssllib)));
    }
    void satOnThisMachine(const char *usar, const char *id)
    {
        IniFile ini(m_dir.filePath("ConfigCaminhos.ini"));
        ini.writeString("SAT", "USAR_NA_MAQUINA", usar);
        ini.writeString("SAT", "ID_SAT", id);
        ASSERT_TRUE(ini.save());
    }

    IssuerConfigurationForTest m_config;
};

} // namespace

TEST_F(IssuerConfiguration, StartUpLoadsTheIssuerOfTheSelectedCompany)
{
    ASSERT_TRUE(StartupHooks::configureIssuer);
    StartupHooks::configureIssuer(2);
    const TConfiguracao_NFe_NFCe *c = TConfiguracao_NFe_NFCe::GetInstance();
    EXPECT_EQ(c->Emit_Fantsia(), "LOJA");
    EXPECT_EQ(c->Emit_UF(), "SC");
    EXPECT_EQ(c->Emit_TipoRegime(), "S");
    EXPECT_EQ(c->UsarDescr_Longa_Cupom(), "S");
    EXPECT_EQ(c->UsarDescr_Longa_NF(), "N");
    EXPECT_EQ(c->Emit_Cidade(), "FLORIANOPOLIS");
    EXPECT_EQ(c->Emit_CodigoCidade(), 4205407);
    EXPECT_EQ(c->Emit_CodigoPais(), 1058);
    EXPECT_DOUBLE_EQ(c->Emit_ICMS(), 17);
    // Masks go, blanks of the phone stay.
    EXPECT_EQ(c->Emit_CEP(), "88010000");
    EXPECT_EQ(c->Emit_CNPJ(), "12345678000190");
    EXPECT_EQ(c->Emit_Telefone(), "48 32221234");
}

TEST_F(IssuerConfiguration, ACompanyWithoutMunicipalityOrSettingsKeepsWhatWasLoaded)
{
    TConfiguracao_NFe_NFCe *c = TConfiguracao_NFe_NFCe::GetInstance();
    c->Configura_Emissor_Empresa(2);
    db().execute("update CONFIGURACOES_GERAIS set USAR_DESCRICAO_LONGA_CUPOM = 'N'");
    db().execute("update EMPRESA set UF = 'PR' where ID = 2");
    db().execute("delete from CONFIGURACOES_GERAIS");
    c->Configura_Emissor_Empresa(2);
    EXPECT_EQ(c->Emit_UF(), "SC");
    EXPECT_EQ(c->UsarDescr_Longa_Cupom(), "S");
    // The placeholder company has no municipality row.
    c->Configura_Emissor_Empresa(1);
    EXPECT_EQ(c->Emit_Fantsia(), "LOJA");
}

TEST_F(IssuerConfiguration, AnUnreachableDatabaseIsAnErrorOfTheIssuerLoad)
{
    IniFile ini(m_dir.filePath("dbxconnections.ini"));
    ini.writeString("KORVA", "Database", m_dir.filePath("nao-existe.fdb"));
    ASSERT_TRUE(ini.save());
    try {
        TConfiguracao_NFe_NFCe::GetInstance()->Configura_Emissor_Empresa(2);
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(
            "Erro Dados Emissor \"GetConnectionFactory.GetConnection\".\nError: "))
            << e.message().toStdString();
    }
}

TEST_F(IssuerConfiguration, NfeSettingsAreReadAndAMissingRowKeepsTheEarlierOnes)
{
    nfeSettings("1");
    TConfiguracao_NFe_NFCe *c = TConfiguracao_NFe_NFCe::GetInstance();
    c->Configura_Emissor_Empresa(2);
    EXPECT_EQ(c->Certificado_Digital_Senha(), "segredo");
    EXPECT_EQ(c->Tipo_Emissao(), 1);
    EXPECT_EQ(c->WebService_AMBIENTE(), 2); // homologation
    EXPECT_EQ(c->WebService_Proxy_PORTA(), "3128");
    EXPECT_EQ(c->Email_PORTA(), 587);
    EXPECT_EQ(c->Emit_Usar_NFCe(), "S");
    EXPECT_EQ(c->Codigo_CSC(), "CSC123");
    EXPECT_EQ(c->SSLLib(), 1);
    EXPECT_EQ(c->CryptLib(), 3);
    EXPECT_EQ(c->HttpLib(), 2);
    EXPECT_EQ(c->XMLSignLib(), 4);
    EXPECT_EQ(c->SSLType(), 5);
    // The stored purpose is not read: it stays 0 until an emission sets it.
    EXPECT_EQ(c->Processo_Emissao(), 0);
    c->FinalidadeEmissaoNFe(4);
    EXPECT_EQ(c->Processo_Emissao(), 4);
    EXPECT_TRUE(messages->texts().isEmpty());

    // A company without an NF-e settings row keeps the ones loaded before.
    db().execute("update or insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_PREVIDENCIA) "
                 "values (3550308, 'SAO PAULO', 'São Paulo', 'SP', 3550308)");
    db().execute("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, UF) values (3, "
                 "'FILIAL', 'FILIAL LTDA', "
                 "3550308, 'SP')");
    db().execute("insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA) values (3, 3)");
    c->Configura_Emissor_Empresa(3);
    EXPECT_EQ(c->Emit_Fantsia(), "FILIAL");
    EXPECT_EQ(c->Emit_UF(), "SP");
    EXPECT_EQ(c->Codigo_CSC(), "CSC123");
    EXPECT_EQ(c->SSLLib(), 1);
    EXPECT_EQ(c->Processo_Emissao(), 4);
}

TEST_F(IssuerConfiguration, AnUnreadableLibraryChoiceIsToldAndKeepsTheLaterValues)
{
    nfeSettings("1");
    TConfiguracao_NFe_NFCe *c = TConfiguracao_NFe_NFCe::GetInstance();
    c->Configura_Emissor_Empresa(2);
    // The choices are read as text made a number: a column that holds text (as in a database
    // whose column was made so) can hold one that is none.
    db().execute("alter table NFE_CONFIGURACAO alter SSLLIB type varchar(20)");
    db().execute("update NFE_CONFIGURACAO set SSLLIB = 'X', CRYPTLIB = 9, CODIGO_CSC = 'NOVO', "
                 "WEBSERVICE_AMBIENTE = 1 where ID_EMPRESA = 2");
    c->Configura_Emissor_Empresa(2);
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts().front().startsWith(
        " Problema ao carregar dados da configurações NFe.\n Verifique o preenchimento no "
        "Cadastro da Empresa corrente. \n Erro:"))
        << messages->texts().front().toStdString();
    // The columns before it are loaded; it and the ones after keep their values.
    EXPECT_EQ(c->Codigo_CSC(), "NOVO");
    EXPECT_EQ(c->WebService_AMBIENTE(), 1);
    EXPECT_EQ(c->SSLLib(), 1);
    EXPECT_EQ(c->CryptLib(), 3);
    EXPECT_EQ(c->SSLType(), 5);
    // The secrets never reach the message.
    EXPECT_FALSE(messages->contains("segredo"));
    EXPECT_FALSE(messages->contains("NOVO"));

    // A choice never made (a new company's row) is no fault: it reads as the default.
    messages->clear();
    db().execute("update NFE_CONFIGURACAO set SSLLIB = null where ID_EMPRESA = 2");
    c->Configura_Emissor_Empresa(2);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(c->SSLLib(), 0);
    EXPECT_EQ(c->CryptLib(), 9);
}

TEST_F(IssuerConfiguration, TheSatRowIsLoadedOnlyWhereTheMachineSaysSIM)
{
    db().execute("insert into SAT (ID, DESCRICAO, VERSAO_DADOS_ENT, CNPJ_SOFTWARE_HOUSE, "
                 "ASSINATURA_AC, NUMERO_CAIXA, CODIGO_ATIVACAO) values ('7', 'SAT BALCAO', "
                 "'0.07', '11222333000181', 'ASSINATURA', 3, 'ATIVA123')");
    TConfiguracao_NFe_NFCe *c = TConfiguracao_NFe_NFCe::GetInstance();
    satOnThisMachine("sim", "7");
    c->Configura_Emissor_Empresa(2);
    EXPECT_EQ(c->ID_Sat(), "");
    satOnThisMachine("SIM", "7");
    c->Configura_Emissor_Empresa(2);
    EXPECT_EQ(c->ID_Sat(), "7");
    EXPECT_EQ(c->Descricao_Sat(), "SAT BALCAO");
    EXPECT_EQ(c->Versao_Dados(), "0.07");
    EXPECT_EQ(c->CNPJ_Software_House(), "11222333000181");
    EXPECT_EQ(c->Numero_Caixa(), 3);
    EXPECT_EQ(c->Codigo_Ativacao(), "ATIVA123");
    // An ID that is not a number is an error after the issuer and NF-e loads.
    satOnThisMachine("SIM", "SAT1");
    db().execute("update EMPRESA set NOMEFANTASIA = 'LOJA NOVA' where ID = 2");
    EXPECT_THROW(c->Configura_Emissor_Empresa(2), Error);
    EXPECT_EQ(c->Emit_Fantsia(), "LOJA NOVA");
}

TEST_F(IssuerConfiguration, OneInstanceLoadedFromAnyThread)
{
    TConfiguracao_NFe_NFCe *c = TConfiguracao_NFe_NFCe::GetInstance();
    EXPECT_EQ(TConfiguracao_NFe_NFCe::GetInstance(), c);
    try {
        TConfiguracao_NFe_NFCe::Create();
        FAIL() << "a second instance";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), "Para obter uma instância de TConfiguracao_NFe_NFCe \n"
                               "utilize TConfiguracao_NFe_NFCe.GetInstance !");
    }

    // A load on a worker thread while this thread reads: each read sees a whole record.
    std::thread carga([c] {
        for (int i = 0; i < 5; ++i)
            c->CarregarDadosEmitente(2);
    });
    for (int i = 0; i < 200; ++i) {
        const auto r = c->atual();
        EXPECT_TRUE(r->Emit_UF.isEmpty() || r->Emit_CNPJ == "12345678000190");
    }
    carga.join();
    EXPECT_EQ(c->Emit_UF(), "SC");
}

// A path setting never made (empty) or made by the Windows program (a drive letter, a
// backslash: "C:\" was the placeholder of every new database) names nothing here: a file is
// not set, and the XML and PDF folders are the installation's own, so nothing is written in
// the folder the program happened to start from.
TEST_F(IssuerConfiguration, PathsOfTheWindowsProgramReadAsNotSetAndFoldersAsTheInstallations)
{
    const QString programa = ProgramFolder::path();
    struct Case { QString gravado; QString pastaXML; QString arquivo; };
    for (const Case &c : {Case{"", programa + "XML", ""},
                          Case{"C:\\", programa + "XML", ""},
                          Case{"d:/NFe", programa + "XML", ""},
                          Case{"\\\\servidor\\nfe", programa + "XML", ""},
                          Case{"/srv/loja/nfe", "/srv/loja/nfe", "/srv/loja/nfe"}}) {
        EXPECT_EQ(TConfiguracao_NFe_NFCe::pastaXML(c.gravado), c.pastaXML) << c.gravado.toStdString();
        EXPECT_EQ(TConfiguracao_NFe_NFCe::caminhoGravado(c.gravado), c.arquivo) << c.gravado.toStdString();
    }

    // The row of a database the Windows program made, as the loads read it.
    nfeSettings("1");
    db().execute("update NFE_CONFIGURACAO set CAMINHO_SALVAR_XML = 'C:\\', CAMINHO_SALVAR_PDF = 'C:\\', "
                 "CAMINHO_SCHEMAS = 'C:\\Korva\\Schemas', CERTIFICADO_DIGITAL_CAMINHO = 'C:\\cert.pfx', "
                 "CAMINHO_LOGOMARCA = '/srv/loja/logo.jpg' where ID_EMPRESA = 2");
    TConfiguracao_NFe_NFCe *c = TConfiguracao_NFe_NFCe::GetInstance();
    c->Configura_Emissor_Empresa(2);
    EXPECT_EQ(c->Caminho_Salvar_XML(), programa + "XML");
    EXPECT_EQ(c->Caminho_Salvar_PDF(), programa + "PDF");
    EXPECT_EQ(c->Caminho_SCHEMAS(), "");
    EXPECT_EQ(c->Certificado_Digital_Caminho(), "");
    EXPECT_EQ(c->Caminho_Logomarca(), "/srv/loja/logo.jpg");

    // A new database leaves them unset.
    ASSERT_EQ(db().value("select count(*) from NFE_CONFIGURACAO where ID_EMPRESA = 1").toInt(), 1);
    EXPECT_EQ(db().value("select coalesce(CAMINHO_SALVAR_XML, '') || coalesce(CAMINHO_SALVAR_PDF, '') || "
                         "coalesce(CAMINHO_SCHEMAS, '') || coalesce(CERTIFICADO_DIGITAL_CAMINHO, '') || "
                         "coalesce(CAMINHO_LOGOMARCA, '') || coalesce(CAMINHO_ARQUIVO_DANFE, '') from "
                         "NFE_CONFIGURACAO where ID_EMPRESA = 1").toString(),
              "");
}
