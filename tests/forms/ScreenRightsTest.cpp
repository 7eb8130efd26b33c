// A screen obeys the profile of its own ribbon action however it is opened (every screen of the
// program opened so: tests/core/ScreenRightsTest.cpp). A profile that denies the action, or the
// right to view, keeps it closed; one that denies an operation leaves the screen read-only for
// it, whatever triggers the operation; and exporting follows the right to print. A window no
// action opens works under its opener's rights, and one that no screen opened under none.
#include "RegistriesFixture.h"
#include "support/CrmModules.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include "core/Base.h"
#include "core/FormBaseConsulta.h"
#include "core/FormBaseLancamentos.h"
#include "core/FormBaseParamRelatorio.h"
#include "core/GradeExportacaoOffice.h"
#include "core/ScreenRegistry.h"
#include "core/PartyLookups.h"
#include "core/ScreenRights.h"
#include "customers/registry/CadClienteDizimista.h"
#include "data/ReferenceLookups.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/GridExport.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Handlers.h"
#include "screens/ConsultaCliente.h"

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using Op = ScreenRights::Operacao;

QString refusal(Op operacao, const QString &tela)
{
    return ScreenRights::textoRecusa(operacao, tela);
}

// An action enabled by some rule of its screen that forgot the profile: what keeps it disabled
// is taken off first.
QAction *enabledAnyway(QAction *action)
{
    QObject::disconnect(action, &QAction::changed, nullptr, nullptr);
    action->setEnabled(true);
    return action;
}

// Small screens on each of the other form bases, on actions of their own.
class TfRelatorioDireitos : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    using TfFormBaseParamRelatorio::TfFormBaseParamRelatorio;
    int visualizou = 0, exportou = 0;
    void bbVisualizarClick() override
    {
        TfFormBaseParamRelatorio::bbVisualizarClick();
        ++visualizou;
    }
    void bbGradeExportacaoClick() override
    {
        TfFormBaseParamRelatorio::bbGradeExportacaoClick();
        ++exportou;
    }
};

class TfLancamentoDireitos : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfLancamentoDireitos(QWidget *owner = nullptr) : TfFormBaseLancamentos(owner)
    {
        setDataSet(referenceLookups().cdsUnidadeMedida);
    }
};

class TfConsultaDireitos : public TfFormBaseConsulta
{
    Q_OBJECT
public:
    using TfFormBaseConsulta::TfFormBaseConsulta;
};

// A screen of an action of its own, the opener of the windows below.
class TfTelaDireitos : public TfCadUnidadeTeste
{
    Q_OBJECT
public:
    using TfCadUnidadeTeste::TfCadUnidadeTeste;
};

// An entry and a report that no action opens: steps of their opener's work.
class TfPassoDireitos : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfPassoDireitos(QWidget *owner = nullptr) : TfFormBaseLancamentos(owner)
    {
        setWindowTitle("Passo dos Direitos");
        setDataSet(referenceLookups().cdsUnidadeMedida);
    }
};

class TfRelatorioDoPasso : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    using TfFormBaseParamRelatorio::TfFormBaseParamRelatorio;
};

// A settings screen whose own rule offers "Alterar" again whenever it is idle.
class TfConfiguracaoDireitos : public TfBase
{
    Q_OBJECT
public:
    explicit TfConfiguracaoDireitos(QWidget *owner = nullptr) : TfBase(owner)
    {
        ac_alterar->setEnabled(true);
    }
    int alterou = 0, salvou = 0;
    void ac_alterarExecute() override { ++alterou; }
    void ac_salvarExecute() override { ++salvou; }
    void ficaOcioso() { ac_alterar->setEnabled(true); }
};

const bool kAcoesDeTeste = [] {
    ScreenRegistry::addAction("TfRelatorioDireitos", "ac_rel_direitos", "Relatório dos Direitos");
    ScreenRegistry::addAction("TfLancamentoDireitos", "ac_lanc_direitos",
                              "Lançamento dos Direitos");
    ScreenRegistry::addAction("TfConsultaDireitos", "ac_cons_direitos", "Consulta dos Direitos");
    ScreenRegistry::addAction("TfConfiguracaoDireitos", "ac_conf_direitos",
                              "Configuração dos Direitos");
    ScreenRegistry::addAction("TfTelaDireitos", "ac_tela_direitos", "Tela dos Direitos");
    return true;
}();

} // namespace

class ScreenRightsTest : public RegistriesTest
{
protected:
    void SetUp() override
    {
        RegistriesTest::SetUp();
        ASSERT_TRUE(kAcoesDeTeste);
        m_crm = std::make_unique<CrmModules>();
    }

    void TearDown() override
    {
        m_crm.reset();
        RegistriesTest::TearDown();
    }

    // A customer of company 1 as the registry lists them: a seller, a type and a municipality.
    void aListedCustomer(int id, const QString &nome)
    {
        aSeller(1, 1, "VENDEDOR PADRAO");
        db().execute("update or insert into CLIENTETIPO (ID, DESCRICAO) values (1, 'VAREJO')");
        aCustomer(id, 1, nome, 1, kAdamantina);
    }

    static constexpr int kAdamantina = 3500105;
    std::unique_ptr<CrmModules> m_crm;

    // The registry of customers as the customer look-up's "Clientes" button opens it, handed
    // to `inside` while its window is up. The look-up is the sale's, opened from it.
    void openFromTheLookup(const std::function<void(TfCadClienteDizimista &)> &inside)
    {
        permit("ac_tela_direitos", "IEACP");
        TfTelaDireitos venda;
        open(venda, "ac_tela_direitos");
        onDialog = [&](QDialog *janela) {
            if (auto *cadastro = janela->findChild<TfCadClienteDizimista *>()) {
                janela->resize(kPageArea);
                UserInput::showWindow(janela);
                inside(*cadastro);
                janela->reject();
            }
            return int(QDialog::Rejected);
        };
        TfConsultaCliente consulta(&venda);
        UserInput::showWindow(&consulta);
        UserInput::clickOn(consulta.btnCadClientes);
        QTest::qWait(0);
        consulta.close();
    }
};

// The sale's customer look-up opens the customer registry only as the profile of "Cliente"
// says: refused when the action is denied, refused when viewing is.
TEST_F(ScreenRightsTest, TheLookupsClientesButtonIsRefusedTheRegistryTheProfileDenies)
{
    aListedCustomer(40, "MARIA SOUZA");
    for (const auto &[levels, action] : {std::pair{"IEACP", false}, std::pair{"IEA-P", true}}) {
        permit("ac_cliente", levels, action);
        messages->clear();
        bool abriu = false;
        openFromTheLookup([&](TfCadClienteDizimista &) { abriu = true; });
        EXPECT_FALSE(abriu) << levels;
        EXPECT_EQ(messages->texts(), QStringList{refusal(Op::Abrir, "Cliente")}) << levels;
    }
}

// Allowed to view only, the registry opened from the look-up lists and shows its customers but
// inserts, changes, deletes, prints and exports nothing, whether the key, the button or another
// handler asks.
TEST_F(ScreenRightsTest, TheRegistryFromTheLookupIsReadOnlyAsTheProfileSays)
{
    aListedCustomer(40, "MARIA SOUZA");
    permit("ac_cliente", "---C-");
    bool exportArquivo = false;
    GridExport::setFileNameChooser([&](const GridExport::ExportFormat &) {
        exportArquivo = true;
        return m_dir.filePath("clientes");
    });
    bool abriu = false;
    openFromTheLookup([&](TfCadClienteDizimista &form) {
        abriu = true;
        // The list shows what the profile lets the user see.
        UserInput::choose(form.cbxCampos, "Nome do Cliente");
        UserInput::choose(form.cboxTipoConsulta, QStringLiteral("que contenha a(s) palavra(s)"));
        UserInput::type(form.edtPesquisa, "souza");
        UserInput::clickOn(form.bbLocalizar);
        ClientDataSet *lista = partyLookups().cdsConsCliente;
        ASSERT_TRUE(lista->active());
        EXPECT_TRUE(lista->locate("ID", 40));
        screenshotIfAsked(form.window(), "direitos-cadastro-somente-consulta");
        for (QToolButton *b : {form.tbtnIncluir, form.tbtnAlterar, form.tbtnexcluir,
                               form.tbtnImprimir, form.tbtnExportacao})
            EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
        for (QAction *a : {form.ac_incluir, form.ac_alterar, form.ac_excluir, form.ac_imprimir,
                           form.ac_exportacao, form.menuParaCSV})
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();

        // The keys do nothing.
        messages->clear();
        for (Qt::Key key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3})
            pressOnScreen(&form, key);
        EXPECT_FALSE(form.DsPrinc()->isEditing());
        EXPECT_EQ(form.Paginas->currentWidget(), form.pagConsulta);
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();

        // Another path to the handlers is refused, each with what it was denied: a call from
        // another handler, or the action enabled by some rule of the screen and triggered.
        const std::vector<std::pair<std::function<void()>, Op>> caminhos = {
            {[&] { form.ac_incluirExecute(); }, Op::Incluir},
            {[&] { form.ac_alterarExecute(); }, Op::Alterar},
            {[&] { form.ac_excluirExecute(); }, Op::Excluir},
            {[&] { enabledAnyway(form.ac_imprimir)->trigger(); }, Op::Imprimir},
            {[&] { form.ac_exportacaoExecute(); }, Op::Exportar},
            {[&] { form.menuParaCSVClick(); }, Op::Exportar},
            {[&] { enabledAnyway(form.menuParaXML)->trigger(); }, Op::Exportar},
        };
        QStringList esperadas;
        for (const auto &[caminho, operacao] : caminhos) {
            Handlers::run(caminho);
            esperadas << refusal(operacao, "Cliente");
        }
        EXPECT_EQ(messages->texts(), esperadas);
        EXPECT_FALSE(form.DsPrinc()->isEditing());
        EXPECT_FALSE(exportArquivo);

        // Viewing is what the profile allows: the record shows, its fields closed.
        pressOnScreen(&form, Qt::Key_F4);
        EXPECT_EQ(form.Paginas->currentWidget(), form.pagCadastro);
        EXPECT_FALSE(form.GroupBox1->isEnabled());
        EXPECT_EQ(form.DBEditNome->text(), "MARIA SOUZA");

        // A record put into edit some other way is not saved by F6.
        ClientDataSet *ds = form.DsPrinc();
        ASSERT_TRUE(ds->active() && !ds->isEmpty());
        messages->clear();
        ds->edit();
        ds->fieldByName("NOME")->setAsString("OUTRO NOME");
        pressOnScreen(&form, Qt::Key_F6);
        EXPECT_EQ(messages->texts(), QStringList{refusal(Op::Alterar, "Cliente")});
        ds->cancel();
    });
    EXPECT_TRUE(abriu) << messages->texts().join("\n").toStdString();
    EXPECT_EQ(scalar("select NOME from CLIENTE where ID = 40").toString(), "MARIA SOUZA");
    EXPECT_TRUE(auditRows().isEmpty()) << auditRows().join("\n").toStdString();
}

// A report of an action: closed when the action is denied; open but neither previewed nor
// exported (the preview prints) without the right to print; both with it.
TEST_F(ScreenRightsTest, AReportPreviewsAndExportsOnlyWithThePrintRight)
{
    {
        permit("ac_rel_direitos", "IEACP", false);
        TfRelatorioDireitos relatorio;
        EXPECT_FALSE(UserInput::opensAsAScreenOpensIt(&relatorio));
        QTest::qWait(0);
        EXPECT_EQ(messages->texts(), QStringList{refusal(Op::Abrir, "Relatório dos Direitos")});
    }
    permit("ac_rel_direitos", "---C-");
    messages->clear();
    TfRelatorioDireitos relatorio;
    onDialog = [&](QDialog *d) {
        UserInput::showWindow(d);
        EXPECT_FALSE(relatorio.bbVisualizar->isEnabled());
        EXPECT_FALSE(relatorio.bbGradeExportacao->isEnabled());
        Handlers::run([&] { relatorio.bbVisualizarClick(); });
        Handlers::run([&] { relatorio.bbGradeExportacaoClick(); });
        // The button's own signal, as a click on it would send.
        emit relatorio.bbGradeExportacao->clicked();
        return int(QDialog::Rejected);
    };
    ModalRunner::exec(&relatorio);
    EXPECT_EQ(relatorio.visualizou + relatorio.exportou, 0);
    EXPECT_EQ(messages->texts(),
              (QStringList{refusal(Op::Imprimir, "Relatório dos Direitos"),
                           refusal(Op::Exportar, "Relatório dos Direitos"),
                           refusal(Op::Exportar, "Relatório dos Direitos")}));

    permit("ac_rel_direitos", "---CP");
    messages->clear();
    TfRelatorioDireitos comImpressao;
    onDialog = [&](QDialog *d) {
        UserInput::showWindow(d);
        UserInput::clickOn(comImpressao.bbVisualizar);
        UserInput::clickOn(comImpressao.bbGradeExportacao);
        return int(QDialog::Rejected);
    };
    ModalRunner::exec(&comImpressao);
    EXPECT_EQ(comImpressao.visualizou, 1);
    EXPECT_EQ(comImpressao.exportou, 1);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
}

// An entry dialog of an action saves a new record only with the right to insert.
TEST_F(ScreenRightsTest, AnEntryDialogSavesOnlyWhatTheProfileAllows)
{
    db().execute("delete from UNIDADEMEDIDA_DE_PARA");
    db().execute("delete from UNIDADEMEDIDA");
    for (const auto &[levels, grava] : {std::pair{"---C-", false}, std::pair{"I--C-", true}}) {
        permit("ac_lanc_direitos", levels);
        messages->clear();
        TfLancamentoDireitos lancamento;
        lancamento.bInserir = true;
        bool gravavel = false;
        onDialog = [&](QDialog *d) {
            UserInput::showWindow(d);
            gravavel = lancamento.bbGravar->isEnabled();
            ClientDataSet *ds = lancamento.dsPrinc();
            ds->fieldByName("DESCRICAO")->setAsString(QStringLiteral("CAIXA %1").arg(levels));
            ds->fieldByName("UN_MED_ABREVIATURA")->setAsString("CX");
            ds->fieldByName("MULTIPLICADOR")->setAsFloat(12);
            Handlers::run([&] { lancamento.bbGravarClick(); });
            return lancamento.result();
        };
        ModalRunner::exec(&lancamento);
        EXPECT_EQ(gravavel, grava) << levels;
        EXPECT_EQ(lancamento.bConfirmar, grava) << levels;
        EXPECT_EQ(scalar("select count(*) from UNIDADEMEDIDA where DESCRICAO = :pa0",
                         {QStringLiteral("CAIXA %1").arg(levels)})
                      .toInt(),
                  grava ? 1 : 0)
            << levels;
        EXPECT_EQ(messages->texts(),
                  grava ? QStringList{}
                        : QStringList{refusal(Op::Incluir, "Lançamento dos Direitos")})
            << levels;
        referenceLookups().cdsUnidadeMedida->cancelUpdates();
    }
}

// A look-up another screen opens to pick a row opens for whoever may run that screen, and one
// that no screen opened for no one; the same look-up opened as the ribbon's screen obeys its
// action, through the program's modal run.
TEST_F(ScreenRightsTest, ALookupPicksForItsOpenerButAsTheRibbonsScreenObeysItsAction)
{
    permit("ac_tela_direitos", "---C-");
    {
        TfTelaDireitos abridor;
        open(abridor, "ac_tela_direitos");
        TfConsultaDireitos picker(&abridor);
        EXPECT_TRUE(UserInput::opensAsAScreenOpensIt(&picker));
    }
    {
        messages->clear();
        TfConsultaDireitos solto;
        solto.setWindowTitle("Consulta Solta");
        EXPECT_FALSE(UserInput::opensAsAScreenOpensIt(&solto));
        QTest::qWait(0);
        EXPECT_EQ(messages->texts(), QStringList{refusal(Op::Abrir, "Consulta Solta")});
    }
    permit("ac_cons_direitos", "IEA-P");
    messages->clear();
    TfConsultaDireitos tela;
    tela.setNameMenuAction("ac_cons_direitos");
    EXPECT_EQ(tela.exec(), int(QDialog::Rejected));
    EXPECT_FALSE(tela.isVisible());
    QTest::qWait(0);
    EXPECT_EQ(messages->texts(), QStringList{refusal(Op::Abrir, "Consulta dos Direitos")});
}

// The windows a screen opens with no action of their own work under the screen's rights: an
// entry saves only what the screen may save; a report, a preview (also one a printing component
// shows with no window of its own over the screen the user works on) and the export viewer need
// the screen's right to print. With the rights, each opens and does its work.
TEST_F(ScreenRightsTest, TheWindowsAScreenOpensWorkUnderItsRights)
{
    db().execute("delete from UNIDADEMEDIDA_DE_PARA");
    db().execute("delete from UNIDADEMEDIDA");
    for (const auto &[levels, permitido] : {std::pair{"---C-", false}, std::pair{"I--CP", true}}) {
        SCOPED_TRACE(levels);
        permit("ac_tela_direitos", levels);
        messages->clear();
        TfTelaDireitos tela;
        open(tela, "ac_tela_direitos");

        TfPassoDireitos passo(&tela);
        passo.bInserir = true;
        UserInput::showWindow(&passo);
        ASSERT_TRUE(passo.isVisible()) << "the entry opens for whoever may open its screen";
        EXPECT_EQ(passo.bbGravar->isEnabled(), permitido);
        ClientDataSet *ds = passo.dsPrinc();
        ds->fieldByName("DESCRICAO")->setAsString("CAIXA");
        ds->fieldByName("UN_MED_ABREVIATURA")->setAsString("CX");
        ds->fieldByName("MULTIPLICADOR")->setAsFloat(12);
        Handlers::run([&] { passo.bbGravarClick(); });
        EXPECT_EQ(scalar("select count(*) from UNIDADEMEDIDA where DESCRICAO = 'CAIXA'").toInt(),
                  permitido ? 1 : 0);
        if (ds->isEditing())
            ds->cancel();
        passo.close();

        TfRelatorioDoPasso relatorio(&tela);
        ASSERT_EQ(UserInput::opensAsAScreenOpensIt(&relatorio), permitido);
        if (permitido) {
            EXPECT_TRUE(relatorio.bbVisualizar->isEnabled());
            EXPECT_TRUE(relatorio.bbGradeExportacao->isEnabled());
            relatorio.close();
        }

        Report::Definition definicao;
        definicao.title = "Prévia";
        ReportPreview pedida(Report::render(definicao), "Prévia", &tela);
        EXPECT_EQ(UserInput::opensAsAScreenOpensIt(&pedida), permitido);
        // The user back on the screen when a component prints.
        UserInput::focus(tela.edtPesquisa);
        ReportPreview doComponente(Report::render(definicao), "DANFe");
        EXPECT_EQ(UserInput::opensAsAScreenOpensIt(&doComponente), permitido);
        TfGradeExportacaoOffice grade(&tela);
        grade.setDsPrinc(referenceLookups().cdsUnidadeMedida);
        EXPECT_EQ(UserInput::opensAsAScreenOpensIt(&grade), permitido);
        QTest::qWait(0);

        EXPECT_EQ(messages->texts(),
                  permitido ? QStringList{}
                            : QStringList({refusal(Op::Incluir, "Tela dos Direitos"),
                                           refusal(Op::Imprimir, "Tela dos Direitos"),
                                           refusal(Op::Imprimir, "Tela dos Direitos"),
                                           refusal(Op::Imprimir, "Tela dos Direitos"),
                                           refusal(Op::Exportar, "Tela dos Direitos")}));
        referenceLookups().cdsUnidadeMedida->cancelUpdates();
    }
}

// A window of a screen's work that no screen opened has nothing to take its rights from: it
// stays closed for a profile, whatever the profile allows, and opens for an administrator.
TEST_F(ScreenRightsTest, NothingGrantsAWindowThatNoScreenOpened)
{
    permit("ac_tela_direitos", "IEACP");
    TfPassoDireitos passo;
    EXPECT_FALSE(UserInput::opensAsAScreenOpensIt(&passo));
    Report::Definition definicao;
    ReportPreview previa(Report::render(definicao), "Prévia");
    EXPECT_FALSE(UserInput::opensAsAScreenOpensIt(&previa));
    QTest::qWait(0);
    EXPECT_EQ(messages->texts(), QStringList({refusal(Op::Abrir, "Passo dos Direitos"),
                                              refusal(Op::Abrir, "Prévia")}));

    makeAdministrator();
    TfPassoDireitos doAdministrador;
    EXPECT_TRUE(UserInput::opensAsAScreenOpensIt(&doAdministrador));
    ReportPreview previaDoAdministrador(Report::render(definicao), "Prévia");
    EXPECT_TRUE(UserInput::opensAsAScreenOpensIt(&previaDoAdministrador));
}

// A settings screen without the right to change keeps "Alterar" hidden and disabled, even when
// its own rules offer it again, and its key and a direct trigger are refused.
TEST_F(ScreenRightsTest, ASettingsScreenKeepsADeniedOperationDisabled)
{
    permit("ac_conf_direitos", "---C-");
    TfConfiguracaoDireitos tela;
    tela.resize(800, 400);
    UserInput::showWindow(&tela);
    EXPECT_TRUE(tela.tbtnAlterar->isHidden());
    EXPECT_TRUE(tela.tbtnSalvar->isHidden());
    tela.ficaOcioso();
    EXPECT_FALSE(tela.ac_alterar->isEnabled());
    pressOnScreen(&tela, Qt::Key_F2);
    EXPECT_EQ(tela.alterou, 0);
    // Enabled by hand, the action still asks the profile before it runs.
    messages->clear();
    enabledAnyway(tela.ac_alterar)->trigger();
    EXPECT_EQ(tela.alterou, 0);
    EXPECT_EQ(messages->texts(), QStringList{refusal(Op::Alterar, "Configuração dos Direitos")});

    permit("ac_conf_direitos", "--AC-");
    TfConfiguracaoDireitos permitida;
    permitida.resize(800, 400);
    UserInput::showWindow(&permitida);
    EXPECT_FALSE(permitida.tbtnAlterar->isHidden());
    pressOnScreen(&permitida, Qt::Key_F2);
    EXPECT_EQ(permitida.alterou, 1);
}

#include "ScreenRightsTest.moc"
