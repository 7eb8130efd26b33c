#include "core/StartupHooks.h"
#include "fiscal/invoicing/Configuracao_NFe_NFCe.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/IniFile.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class IssuerConfiguration : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db().execute("insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_PREVIDENCIA) "
                     "values (4205407, 'FLORIANOPOLIS', 'Florianópolis', 'SC', 4205407)");
        db().execute("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, UF, CEP, "
                     "FONE1, CNPJ, TIPO_REGIME, CODIGO_PAIS, ALIQUOTA_ICMS) values (2, 'LOJA', "
                     "'LOJA LTDA', 4205407, 'SC', '88.010-000', '(48) 3222.1234', "
                     "'12.345.678/0001-90', 'S', 1058, 17)");
        db().execute("insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, USAR_DESCRICAO_LONGA_CUPOM, "
                     "USAR_DESCRICAO_LONGA_NF) values (2, 2, 'S', 'N')");
    }
    void TearDown() override
    {
        // The instance lives for the process; the next test starts from empty fields.
        TConfiguracao_NFe_NFCe *c = TConfiguracao_NFe_NFCe::GetInstance();
        c->Emit_UF.clear();
        c->UsarDescr_Longa_Cupom.clear();
        c->Emit_TipoRegime.clear();
        DatabaseTest::TearDown();
    }
};

} // namespace

TEST_F(IssuerConfiguration, StartUpLoadsTheIssuerOfTheSelectedCompany)
{
    ASSERT_TRUE(StartupHooks::configureIssuer);
    StartupHooks::configureIssuer(2);
    const TConfiguracao_NFe_NFCe *c = TConfiguracao_NFe_NFCe::GetInstance();
    EXPECT_EQ(c->Emit_Fantsia, "LOJA");
    EXPECT_EQ(c->Emit_UF, "SC");
    EXPECT_EQ(c->Emit_TipoRegime, "S");
    EXPECT_EQ(c->UsarDescr_Longa_Cupom, "S");
    EXPECT_EQ(c->UsarDescr_Longa_NF, "N");
    EXPECT_EQ(c->Emit_Cidade, "FLORIANOPOLIS");
    EXPECT_EQ(c->Emit_CodigoCidade, 4205407);
    EXPECT_EQ(c->Emit_CodigoPais, 1058);
    EXPECT_DOUBLE_EQ(c->Emit_ICMS, 17);
    // Masks go, blanks of the phone stay.
    EXPECT_EQ(c->Emit_CEP, "88010000");
    EXPECT_EQ(c->Emit_CNPJ, "12345678000190");
    EXPECT_EQ(c->Emit_Telefone, "48 32221234");
}

TEST_F(IssuerConfiguration, ACompanyWithoutMunicipalityOrSettingsKeepsWhatWasLoaded)
{
    TConfiguracao_NFe_NFCe *c = TConfiguracao_NFe_NFCe::GetInstance();
    c->Configura_Emissor_Empresa(2);
    db().execute("update CONFIGURACOES_GERAIS set USAR_DESCRICAO_LONGA_CUPOM = 'N'");
    db().execute("update EMPRESA set UF = 'PR' where ID = 2");
    db().execute("delete from CONFIGURACOES_GERAIS");
    c->Configura_Emissor_Empresa(2);
    EXPECT_EQ(c->Emit_UF, "SC");
    EXPECT_EQ(c->UsarDescr_Longa_Cupom, "S");
    // The placeholder company has no municipality row.
    c->Configura_Emissor_Empresa(1);
    EXPECT_EQ(c->Emit_Fantsia, "LOJA");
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
