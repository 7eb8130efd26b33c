#include "RegistriesFixture.h"
#include "support/UserInput.h"
#include "support/Screenshots.h"

#include "customers/company/CadEmpresa.h"
#include "customers/company/CadEmpresaSetup.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "core/EmpresaDados.h"
#include "core/StartupHooks.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/AppLifecycle.h"
#include "platform/ui/PathEdit.h"
#include "platform/ui/RadioGroup.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

class CadEmpresa : public RegistriesTest
{
protected:
    void SetUp() override
    {
        RegistriesTest::SetUp();
        makeAdministrator();
        // The settings row of the fixture was written with its key: the key generator follows.
        db().executeDirect("set generator GEN_CONFIGURACOES_GERAIS_ID to 100");
        aMunicipality(900001, "ADAMANTINA", "SP");
        referenceLookups().cdsMunicipio->close();
        referenceLookups().cdsMunicipio->open();
        m_previousIssuer = StartupHooks::configureIssuer;
        StartupHooks::configureIssuer = [this](int id) { issuers << id; };
    }

    void TearDown() override
    {
        StartupHooks::configureIssuer = m_previousIssuer;
        RegistriesTest::TearDown();
    }

    // A file of that many bytes, beginning as a JPEG does.
    QString aLogo(int bytes)
    {
        const QString file = m_dir.filePath(QString("logo-%1.jpg").arg(bytes));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray data(bytes, '\0');
        data[0] = char(0xFF);
        data[1] = char(0xD8);
        f.write(data);
        return file;
    }

    void fill(TfCadEmpresa &form, const QString &nome)
    {
        UserInput::typeAndLeave(form.pnlDados->DBEditNome, nome);
        type(form.pnlDados->DBEditCNPJ, "11222333000181");
        type(form.pnlDados->DBEditCEP, "17800000");
        choose(form.pnlDados->dblIDMunicipio, "ADAMANTINA");
    }

    // The registry on company 1 in change, its required fields filled, of the Simples Nacional.
    void openCompanyOne(TfCadEmpresa &form)
    {
        db().execute("update EMPRESA set CEP = '17800-000', ID_MUNICIPIO = 900001, UF = 'SP', "
                     "TIPO_REGIME = 'S' where ID = 1");
        openScreen(form, "ac_cad_empresa");
        ASSERT_TRUE(clientSession().cdsEmpresa->locate("ID", 1));
        press(form, Qt::Key_F2);
        ASSERT_TRUE(clientSession().cdsEmpresa->isEditing()) << messages->texts().join("\n").toStdString();
    }

    QList<int> issuers;
    std::function<void(int)> m_previousIssuer;
};

TEST_F(CadEmpresa, ANewCompanyIsSeededAndAnEditSeedsNothing)
{
    // The current company's settings hold a NULL decimal; its customers and sellers are
    // copied into a new company when customers are kept per company.
    db().execute("update CONFIGURACOES_GERAIS set CONTA_RECEBER_JUROS = null, TAXA_SERVICO = 2.5, "
                 "VER_CLIENTE_EMPRESA = 'N' where ID_EMPRESA = 1");
    aSeller(501, 1, "ANA");
    aCustomer(801, 1, "JOSE DA SILVA", 501, 900001);
    const QString xml = m_dir.filePath("xml");

    TfCadEmpresa form;
    openScreen(form, "ac_cad_empresa");
    press(form, Qt::Key_F1);
    fill(form, "loja nova");
    EXPECT_EQ(form.pnlDados->DBEditRazao->text(), "LOJA NOVA");
    UserInput::clickOnItsTab(form.DBRadioGroupTipoRegime->button(1)); // presumed profit: CRT 2
    UserInput::type(form.edt_caminho_salvar_xml->edit(), xml);
    screenshotIfAsked(&form, "cad-empresa-registro");
    press(form, Qt::Key_F6);
    ASSERT_EQ(clientSession().cdsEmpresa->state(), DataSetState::Browse) << messages->texts().join("\n").toStdString();
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();

    const int id = scalar("select ID from EMPRESA where NOMEFANTASIA = 'LOJA NOVA'").toInt();
    ASSERT_GT(id, 1);
    EXPECT_EQ(scalar("select TIPO_REGIME from EMPRESA where ID = :pa0", {id}).toString().trimmed(), "P");
    EXPECT_EQ(scalar("select CRT from EMPRESA where ID = :pa0", {id}).toString().trimmed(), "2");
    EXPECT_EQ(scalar("select DTCADASTRO from EMPRESA where ID = :pa0", {id}).toDate(), QDate::currentDate());
    EXPECT_EQ(count("CONFIGURACOES_GERAIS", QString("ID_EMPRESA = %1").arg(id)), 1);
    EXPECT_TRUE(scalar("select CONTA_RECEBER_JUROS from CONFIGURACOES_GERAIS where ID_EMPRESA = :pa0", {id})
                    .isNull());
    EXPECT_DOUBLE_EQ(
        scalar("select TAXA_SERVICO from CONFIGURACOES_GERAIS where ID_EMPRESA = :pa0", {id}).toDouble(), 2.5);
    for (const char *tabela : {"CAIXA", "CAIXA_MOVIMENTO", "CHEQUE_EXTERNO", "BANCO_CONTA", "CHEQUE_TALAO",
                               "CHEQUE_INTERNO"})
        EXPECT_EQ(count(tabela, QString("ID = 0 and ID_EMPRESA = %1").arg(id)), 1) << tabela;
    EXPECT_EQ(count("VENDEDOR", QString("NOME = 'ANA' and ID_EMPRESA = %1").arg(id)), 1);
    EXPECT_EQ(count("CLIENTE", QString("NOME = 'JOSE DA SILVA' and ID_EMPRESA = %1").arg(id)), 1);
    for (const char *pasta : {"Cancelado", "CCe", "Inutilizado", "DPEC", "Evento_Log"})
        EXPECT_TRUE(QDir(xml).exists(pasta)) << pasta;
    EXPECT_EQ(issuers, QList<int>{1});

    // An edit seeds nothing more.
    const int configuracoes = count("CONFIGURACOES_GERAIS");
    const int caixas = count("CAIXA");
    ASSERT_TRUE(clientSession().cdsEmpresa->locate("ID", id));
    press(form, Qt::Key_F2);
    type(form.pnlDados->DBEditBairro, "CENTRO");
    press(form, Qt::Key_F6);
    ASSERT_EQ(clientSession().cdsEmpresa->state(), DataSetState::Browse) << messages->texts().join("\n").toStdString();
    EXPECT_EQ(scalar("select BAIRRO from EMPRESA where ID = :pa0", {id}).toString(), "CENTRO");
    EXPECT_EQ(count("CONFIGURACOES_GERAIS"), configuracoes);
    EXPECT_EQ(count("CAIXA"), caixas);
    EXPECT_EQ(scalar("select DTCADASTRO from EMPRESA where ID = :pa0", {id}).toDate(), QDate::currentDate());
}

// The folders of a database the Windows program made ("C:\" as every new database once had)
// show as not set, with the installation's own folder the box stands for; saving the company
// makes the documents' tree there, and nothing in the folder the program was started from.
TEST_F(CadEmpresa, AWindowsFolderShowsAsNotSetAndTheTreeIsMadeInTheInstallation)
{
    db().execute("update NFE_CONFIGURACAO set CAMINHO_SALVAR_XML = 'C:\\', CAMINHO_SALVAR_PDF = 'C:\\', "
                 "USAR_NFCE = 'S' where ID_EMPRESA = 1");
    QDir partida(m_dir.filePath("partida"));
    ASSERT_TRUE(partida.mkpath("."));
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(partida.path()));
    struct Volta
    {
        QString pasta;
        ~Volta() { QDir::setCurrent(pasta); }
    } volta{antes};

    TfCadEmpresa form;
    openCompanyOne(form);
    UserInput::clickTab(form.PaginaExtra, form.tshHistorio);
    EXPECT_EQ(form.edt_caminho_salvar_xml->text(), "");
    EXPECT_EQ(form.edt_caminho_salvar_xml->edit()->placeholderText(), ProgramFolder::path() + "XML");
    screenshotIfAsked(&form, "cad-empresa-pastas");
    press(form, Qt::Key_F6);
    ASSERT_EQ(clientSession().cdsEmpresa->state(), DataSetState::Browse) << messages->texts().join("\n").toStdString();

    for (const char *pasta : {"Cancelado", "CCe", "Inutilizado", "DPEC", "Evento_Log"})
        EXPECT_TRUE(QDir(ProgramFolder::path() + "XML").exists(pasta)) << pasta;
    EXPECT_EQ(partida.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // Saved as not set.
    EXPECT_EQ(scalar("select coalesce(CAMINHO_SALVAR_XML, '') from NFE_CONFIGURACAO where ID_EMPRESA = 1").toString(), "");
}

// A company's PIS and COFINS rates are its tax regime's: none under the Simples Nacional (also
// above its sublimit), whose single collection holds them; the normal regime's 1.65 % and 7.6 %
// otherwise, proposed whenever the regime is chosen.
TEST_F(CadEmpresa, TheTaxRegimeBringsItsPisAndCofinsRates)
{
    TfCadEmpresa form;
    openCompanyOne(form);
    ClientDataSet *empresa = clientSession().cdsEmpresa;
    auto aliquotas = [&] {
        return QString::number(empresa->fieldByName("ALIQUOTA_PIS")->asFloat(), 'f', 2) + "|"
               + QString::number(empresa->fieldByName("ALIQUOTA_COFINS")->asFloat(), 'f', 2);
    };
    struct Case { int botao; QString regime; QString esperado; };
    for (const Case &c : {Case{2, "R", "1.65|7.60"}, Case{0, "S", "0.00|0.00"}, Case{1, "P", "0.00|0.00"}}) {
        UserInput::clickOnItsTab(form.DBRadioGroupTipoRegime->button(c.botao));
        EXPECT_EQ(aliquotas(), c.esperado) << c.regime.toStdString();
    }
    screenshotIfAsked(&form, "cad-empresa-aliquotas");
    press(form, Qt::Key_F6);
    ASSERT_EQ(clientSession().cdsEmpresa->state(), DataSetState::Browse) << messages->texts().join("\n").toStdString();
    EXPECT_EQ(scalar("select TIPO_REGIME || '|' || cast(ALIQUOTA_PIS as numeric(5,2)) || '|' || "
                     "cast(ALIQUOTA_COFINS as numeric(5,2)) from EMPRESA where ID = 1").toString(),
              "P|0.00|0.00");
}

TEST_F(CadEmpresa, ALogoUpTo101999BytesIsKeptAndALargerOneRefused)
{
    TfCadEmpresa form;
    openScreen(form, "ac_cad_empresa");
    ASSERT_TRUE(clientSession().cdsEmpresa->locate("ID", 1));
    press(form, Qt::Key_F2);
    fileToChoose = aLogo(101999);
    UserInput::clickOn(form.pnlDados->sbInserirFoto);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
    EXPECT_DOUBLE_EQ(clientSession().cdsEmpresa->fieldByName("LOGO_SIZE")->asFloat(), 102.0);
    EXPECT_EQ(clientSession().cdsEmpresa->fieldByName("LOGO")->asBytes().size(), 101999);

    fileToChoose = aLogo(102000);
    UserInput::clickOn(form.pnlDados->sbInserirFoto);
    EXPECT_EQ(messages->texts(), QStringList{"Atenção... \nTamanho da imagem excedeu 100Kb"});
    EXPECT_EQ(clientSession().cdsEmpresa->fieldByName("LOGO")->asBytes().size(), 101999);
}

TEST_F(CadEmpresa, TheCompanySheetAndListRenderToPdf)
{
    aCompany(2, "FILIAL NORTE", "11.222.333/0001-81", 900001);
    TfCadEmpresa form;
    openScreen(form, "ac_cad_empresa");
    UserInput::clickOn(form.tbtnImprimir);
    EXPECT_TRUE(lastPreview.contains("Listagem de EMPRESAS"));
    EXPECT_TRUE(lastPreview.contains("FILIAL NORTE"));
    ASSERT_TRUE(clientSession().cdsEmpresa->locate("ID", 2));
    press(form, Qt::Key_F4);
    screenshotIfAsked(&form, "cad-empresa-ficha");
    UserInput::clickOn(form.tbtnImprimir);
    EXPECT_TRUE(lastPreview.contains("Ficha de Empresa"));
    EXPECT_TRUE(lastPreview.contains("FILIAL NORTE")) << lastPreview.toStdString();
    EXPECT_EQ(previews, 2);
}

TEST_F(CadEmpresa, FirstRunRefusesThePlaceholderNamesAndCnpjThenSeedsLinkedRows)
{
    TfCadEmpresaSetup setup;
    setup.show();
    QApplication::processEvents();
    ClientDataSet *empresa = clientSession().cdsEmpresa;
    ASSERT_TRUE(empresa->isEditing());
    auto tenta = [&] {
        messages->clear();
        UserInput::clickOn(setup.btnProximo);
        return messages->texts().join("\n").toStdString();
    };
    type(setup.pnlDados->DBEditCEP, "17800000");
    choose(setup.pnlDados->dblIDMunicipio, "ADAMANTINA");
    type(setup.pnlDados->DBEditNome, "  EMPRESA PADRÃO ");
    type(setup.pnlDados->DBEditRazao, "LOJA DO POVO LTDA");
    screenshotIfAsked(&setup, "cad-empresa-setup");
    // The database's placeholder CNPJ is no CNPJ.
    EXPECT_EQ(tenta(), "Atenção...\nÉ necessário informar o CNPJ.");
    type(setup.pnlDados->DBEditCNPJ, "11222333000181");
    EXPECT_EQ(tenta(), "Atenção...\nÉ necessário informar o Nome Fantasia -> \"EMPRESA PADRÃO\" inválido.");
    type(setup.pnlDados->DBEditNome, "LOJA DO POVO");
    type(setup.pnlDados->DBEditRazao, "EMPRESA PADRÃO");
    EXPECT_EQ(tenta(), "Atenção...\nÉ necessário informar o Razão Social -> \"EMPRESA PADRÃO\" inválido.");
    type(setup.pnlDados->DBEditRazao, "LOJA DO POVO LTDA");
    UserInput::clickOn(setup.DBRadioGroupTipoRegime->button(1));
    // The phone's two-digit area code and eight digits, the mobile's nine, as typed.
    UserInput::clickOn(setup.pnlDados->DBEditFone1);
    UserInput::typeKeys(setup.pnlDados->DBEditFone1, "1835221234");
    UserInput::clickOn(setup.pnlDados->DBEditCelular1);
    UserInput::typeKeys(setup.pnlDados->DBEditCelular1, "18991234567");
    EXPECT_EQ(setup.pnlDados->DBEditFone1->text(), "(18)3522-1234");
    EXPECT_EQ(tenta(), std::string());
    EXPECT_EQ(setup.result(), QDialog::Accepted);

    EXPECT_EQ(scalar("select NOMEFANTASIA from EMPRESA where ID = 1").toString(), "LOJA DO POVO");
    EXPECT_EQ(scalar("select FONE1 || '|' || CELULAR1 from EMPRESA where ID = 1").toString(),
              "(18)3522-1234|(18)99123-4567");
    EXPECT_EQ(scalar("select CRT from EMPRESA where ID = 1").toString().trimmed(), "2");
    // The placeholder's rates are the normal regime's; above the Simples sublimit there are none.
    EXPECT_EQ(scalar("select cast(ALIQUOTA_PIS as numeric(5,2)) || '|' || cast(ALIQUOTA_COFINS as "
                     "numeric(5,2)) from EMPRESA where ID = 1").toString(),
              "0.00|0.00");
    // The new own cheque hangs on the new cheque book, the book on the new account: the ids
    // the database gave them.
    const int conta = scalar("select max(ID) from BANCO_CONTA where ID_EMPRESA = 1").toInt();
    const int talao = scalar("select max(ID) from CHEQUE_TALAO where ID_EMPRESA = 1").toInt();
    EXPECT_GT(conta, 0);
    EXPECT_EQ(scalar("select ID_BANCO_CONTA from CHEQUE_TALAO where ID = :pa0", {talao}).toInt(), conta);
    EXPECT_EQ(scalar("select ID_CHEQUE_TALAO from CHEQUE_INTERNO where ID = (select max(ID) from "
                     "CHEQUE_INTERNO where ID_EMPRESA = 1)")
                  .toInt(),
              talao);

    // A counter sale starts with customer 0 and its seller 0: the company's consumer, of the
    // default type, in the company's municipality.
    EXPECT_EQ(scalar("select NOME || '|' || ID_CLIENTETIPO || '|' || ID_MUNICIPIO || '|' || UF || '|' "
                     "|| ID_VENDEDOR || '|' || ATIVO from CLIENTE where ID = 0 and ID_EMPRESA = 1")
                  .toString(),
              "CONSUMIDOR|0|900001|SP|0|S");
    EXPECT_EQ(scalar("select NOME || '|' || ID_MUNICIPIO from VENDEDOR where ID = 0 and "
                     "ID_EMPRESA = 1")
                  .toString(),
              QStringLiteral("VENDEDOR PADRÃO|900001"));
    // It works in a region, as every seller the seller registry saves: the sales reports list
    // only the sales of sellers that have one.
    EXPECT_EQ(scalar("select list(DESCRICAO) from VENDEDOR_REGIAO where ID_VENDEDOR = 0 and "
                     "ID_EMPRESA = 1")
                  .toString(),
              QStringLiteral("REGIAO PADRAO DO VENDEDOR: VENDEDOR PADRÃO"));
    // An inspection names the default inspector when nobody in particular did it: the new
    // database could not give it to the placeholder company.
    EXPECT_EQ(scalar("select NOME || '|' || ID_MUNICIPIO || '|' || ATIVO from IM_VISTORIADOR "
                     "where ID = 0 and ID_EMPRESA = 1")
                  .toString(),
              QStringLiteral("Vistoriador Padrão|900001|S"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
}

// The country's municipalities come by name: typing a town's name picks it, not a longer name
// of another state ("Campinas do Piauí" comes after "Campinas"), and its state follows.
TEST_F(CadEmpresa, TypingTheNameOfTheTownPicksItAndItsState)
{
    TfCadEmpresaSetup setup;
    setup.show();
    QApplication::processEvents();
    QComboBox *municipio = setup.pnlDados->dblIDMunicipio;
    municipio->setFocus();
    QTest::keyClicks(municipio, "Campinas");
    EXPECT_EQ(municipio->currentText(), "Campinas");
    EXPECT_EQ(clientSession().cdsEmpresa->fieldByName("ID_MUNICIPIO")->asInteger(), 3509502);
    EXPECT_EQ(setup.pnlDados->DBEditUF->text(), "SP");
}

// A stop request (SIGTERM, SIGINT) ends the program also while the first-run setup is up,
// which Esc does not leave: the setup ends as cancelled.
TEST_F(CadEmpresa, AStopRequestEndsTheFirstRunSetupThatEscDoesNotLeave)
{
    TfCadEmpresaSetup setup;
    bool ficouComEsc = false;
    QTimer::singleShot(0, &setup, [&] {
        QTest::keyClick(&setup, Qt::Key_Escape);
        ficouComEsc = setup.isVisible();
        AppLifecycle::requestStop();
    });
    // Were the stop ignored, the setup would wait for ever: this ends it with another code.
    QTimer::singleShot(10000, &setup, [&] { setup.done(42); });
    const int resultado = setup.exec();
    AppLifecycle::clearTerminated();
    EXPECT_TRUE(ficouComEsc);
    EXPECT_EQ(resultado, QDialog::Rejected);
    EXPECT_FALSE(setup.isVisible());
}
