/*
 * Drives the requisition windows with simulated keys and clicks against a Firebird database, then
 * checks the outcome in the tables, messages, print previews and audit log. The fixture seeds one
 * product with one batch, and state() condenses the numbers that the stock operations move into
 * one string. A click that opens a dialog runs the handler stored in onDialog before the click
 * returns, so a handler has to be set first and does its checks inside that click. The tests
 * follow a requisition from reservation through picking and back, its prints, its searches and its
 * audit rows, and one covers keyboard movement in the batch query.
 */
#include "ProductScreens.h"
#include "support/UserInput.h"

#include "products/warehouse/WarehouseData.h"
#include "support/StoredPasswords.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/RadioGroup.h"
#include "products/warehouse/CadRequisicao.h"
#include "products/warehouse/ConsProdutoRomaneio.h"
#include "products/warehouse/GerarSeparacao.h"
#include "products/warehouse/Requisicao.h"
#include "products/warehouse/SelecionaReqConsolidada.h"
#include "products/warehouse/RelRequisicao.h"
#include "core/Mensagem.h"
#include "core/ParamRelDinamico.h"
#include "core/PasswordHash.h"
#include "core/Usuario.h"
#include "platform/Format.h"

#include <QRadioButton>
#include <QComboBox>
#include <QDir>
#include <QDateEdit>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Fixture with product TM-1, tied to supplier 3, and one batch that is already closed (STATUS 'F')
// with balance 10 and nothing reserved. Requester 5 and cost centre 1 exist so that requisition
// rows can refer to them.
class RequisitionScreens : public ProductScreensTest
{
protected:
    // The base set-up runs first, since the helpers below work on what it prepares. "Update or
    // insert" overwrites a row that already has the same key, so seeds that happen to exist do not
    // stop the test.
    void SetUp() override
    {
        ProductScreensTest::SetUp();
        aSupplier(3, "MALHAS LTDA", "S");
        produto = aProduct({.descricao = "TECIDO MALHA", .ref = "TM-1"});
        aLink(produto, 3);
        db().execute("update or insert into COLABORADORES (ID, NOME, ATIVO) values (5, 'ANA', 'S')");
        db().execute("update or insert into CENTRO_CUSTO (ID, DESCRICAO) values (1, 'GERAL')");
        // The key comes from the generator and not from a fixed number, so a row numbered later
        // from the same generator cannot collide with this one.
        lote = scalar("select gen_id(GEN_PRODUTO_ROMANEIO_ID, 1) from rdb$database").toInt();
        db().execute("insert into PRODUTO_ROMANEIO (ID, ID_EMPRESA, ID_PRODUTO, ID_UNIDADEMEDIDA, "
                     "QUANTIDADE, QTDEEMBALAGEM, SALDO, STATUS, NR_ARMAZ_LOTE, NR_ARMAZ_SUBLOTE, "
                     "ENDERECO, ID_UNIEMABLAGEM, ID_END_ESTOQUE, ID_END_EST_ALTURA, ID_END_EST_NUM, "
                     "ID_NOTAFISCAL, QTDE_REQUISITADO, DEVOLUCAO) values (:pa0, 1, :pa1, 59, 1, 10, "
                     "10, 'F', '3', 1, :pa2, 59, 0, 0, 0, 0, 0, 'N')",
                     {lote, produto, QStringLiteral("Não Alocado")});
    }
    // Returns "balance/reserved/stock": the first two belong to the batch, the third to the
    // product in company 1. Reserving 4 of 10 gives "10/4/10", and consolidating them gives
    // "6/0/6". Comparing one string checks that the three numbers moved together.
    QString state()
    {
        return scalar("select cast(SALDO as integer) || '/' || cast(QTDE_REQUISITADO as integer) "
                      "from PRODUTO_ROMANEIO where ID = :pa0", {lote}).toString() + "/" +
               QString::number(scalar("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = :pa0 "
                                      "and ID_EMPRESA = 1", {produto}).toDouble());
    }
    static void clickMark(DataGrid *grid)
    {
        const int col = grid->dataModel()->columnOf("xMarcar");
        clickCell(grid, grid->currentIndex().row() < 0 ? 0 : grid->currentIndex().row(), col);
    }
    int produto = 0, lote = 0;
};

} // namespace

TEST_F(RequisitionScreens, ARequisitionReservesAndItsPickingMovesStockBothWays)
{
    TfrmCadRequisicao form;
    open(form, "ac_cadRequisicao");
    pressOn(&form, Qt::Key_F1);
    // A new requisition must come with its defaults filled in before the user types: PROG_RETIRADA
    // 'P' and a withdrawal date of tomorrow.
    EXPECT_EQ(warehouseData().cdsRequisicao->fieldByName("PROG_RETIRADA")->asString(), "P");
    EXPECT_EQ(warehouseData().cdsRequisicao->fieldByName("DATA_RETIRADA")->value().toDate(),
              QDate::currentDate().addDays(1));

    // Set before btnInserirItens is clicked, because that click opens the query window and waits
    // for this handler. The value returned stands for the dialog's result.
    onDialog = [&](QDialog *d) {
        auto *c = qobject_cast<TfrmConsProdutoRomaneio *>(d);
        EXPECT_NE(c, nullptr);
        c->show();
        type(c->edtPesquisa, "TM-1");
        UserInput::clickOn(c->bbLocalizar);
        ClientDataSet *r = warehouseData().cdsConsProduto_Romaneio;
        EXPECT_EQ(r->recordCount(), 1);
        // Asking more than the batch holds writes nothing.
        typeInCell(c->GridRomaneio, 0, "xQtdeRequisitado", "11");
        UserInput::clickOn(c->btnGravarItens);
        // 11 is one more than the balance of 10, so the save is refused and the window stays
        // usable for the second attempt.
        EXPECT_TRUE(messages->contains("possui um saldo menor que o requisitado"));
        // The quantity typed and entered counts in the total at once.
        typeInCell(c->GridRomaneio, 0, "xQtdeRequisitado", "4");
        EXPECT_DOUBLE_EQ(r->fieldByName("xQtdeRequisitado")->asFloat(), 4);
        // The total is formatted with a decimal comma and four places, so a quantity of 4 reads
        // "4,0000".
        EXPECT_EQ(c->lblTotalSelecionado->text(), "4,0000");
        screenshot(c, "consulta-produto-romaneio");
        UserInput::clickOn(c->btnGravarItens);
        EXPECT_TRUE(messages->contains("Itens inseridos com sucesso!"));
        return int(QDialog::Accepted);
    };
    UserInput::clickOn(form.btnInserirItens);
    // A reservation only raises the middle number. Balance and stock stay at 10 until the item is
    // consolidated, and the 11 refused earlier left no trace.
    EXPECT_EQ(state(), "10/4/10");
    EXPECT_EQ(warehouseData().cdsConsRequisicao_Item->recordCount(), 1);
    UserInput::clickOn(form.btnFecharRequisicao);
    // Closing turns SITUACAO into 'V', the state in which items can be consolidated, and brings up
    // the button that reopens the requisition.
    EXPECT_EQ(scalar("select SITUACAO from REQUISICAO").toString(), "V");
    EXPECT_TRUE(form.btnReabrirRequisicao->isVisible());
    clickTab(form.PaginaExtra, form.tshCadastroExtra);
    screenshot(&form, "cad-requisicao");
    pressOn(&form, Qt::Key_F6);

    // Picking changes the requisitions: under a real profile that may not change them, the
    // picking window does not open and nothing is picked.
    db().execute("insert into PERFIL (PKIDPERFIL, NOME, DESCRICAO) values (5, 'ESTOQUE', 'ESTOQUE')");
    // User 7 stops being an administrator and falls under profile 5. While the flag is 'S' the
    // profile does not hold the user back, which is why the test later restores only the flag.
    db().execute("update USUARIO set ADMINISTRADOR = 'N', FKIDPERFIL = 5 where PKIDUSUARIO = 7");
    // NOME matches the action name the form was opened with. The profile may open, insert, query
    // and print (V) but neither delete nor alter (F), and the missing right to alter is the one
    // that picking needs.
    db().execute("insert into PERFIL_PERMISSAO (PKIDPERFIL, NOME, PERMISSAO, INSERIR, EXCLUIR, "
                 "ALTERAR, CONSULTAR, IMPRIMIR) values (5, 'ac_cadRequisicao', 'V', 'V', 'F', 'F', "
                 "'V', 'V')");
    // Stays false both when no dialog is created and when one is created but refuses to show
    // itself. That is why the handler asks isVisible() after show() and does not take show() as
    // proof.
    bool abriu = false;
    onDialog = [&](QDialog *d) {
        d->show();
        abriu = d->isVisible();
        return int(QDialog::Rejected);
    };
    messages->clear();
    UserInput::clickOn(form.tbtnGerarSeparacao);
    QTest::qWait(0); // the refusal is told once the opening is over
    EXPECT_FALSE(abriu);
    EXPECT_TRUE(messages->contains("não permite alterar registros na tela \"Requisição de Material\""))
        << messages->texts().join(" | ").toStdString();
    EXPECT_NE(scalar("select SEPARACAO from REQUISICAO").toString(), "S");
    // Administrator again, so the same button now opens the picking window. The profile rows can
    // stay.
    db().execute("update USUARIO set ADMINISTRADOR = 'S' where PKIDUSUARIO = 7");

    // Picking: nothing marked is refused; then the requisition is picked.
    onDialog = [&](QDialog *d) {
        auto *s = qobject_cast<TfrmGerarSeparacao *>(d);
        EXPECT_NE(s, nullptr);
        s->show();
        // Cleared after show(), so the exact comparison below sees only what the click on
        // btnAnalisarItens says.
        messages->clear();
        UserInput::clickOn(s->btnAnalisarItens);
        EXPECT_EQ(messages->texts(), QStringList{"Nenhuma requisição selecionada."});
        EXPECT_EQ(warehouseData().cdsConsRequisicao->recordCount(), 1);
        UserInput::clickOn(s->spbMarcarTodos);
        UserInput::clickOn(s->btnAnalisarItens);
        EXPECT_EQ(warehouseData().cdsConsRequisicao_Item->recordCount(), 1);
        screenshot(s, "gerar-separacao");
        UserInput::clickOn(s->btnGerarSeparacao);
        // The window was closed by its own button, so its own result is handed back instead of a
        // fixed one.
        return s->result();
    };
    UserInput::clickOn(form.tbtnGerarSeparacao);
    // Picking consolidates the 4 reserved units: balance 10 - 4 = 6, reservation 4 - 4 = 0, stock
    // 10 - 4 = 6.
    EXPECT_EQ(state(), "6/0/6");
    EXPECT_EQ(scalar("select SEPARACAO from REQUISICAO").toString(), "S");
    // The picking list is previewed once generated.
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(lastPreview.contains("Separação agrupada por endereço!"));
    EXPECT_TRUE(lastPreview.contains("TECIDO MALHA"));

    // The same window again, now switched to the requisitions already picked. There the button
    // that generates a picking gives way to the one that sends a requisition back to pending.
    onDialog = [&](QDialog *d) {
        auto *s = qobject_cast<TfrmGerarSeparacao *>(d);
        s->show();
        clickOption(s->rgSeparacao->button(1));
        UserInput::clickOn(s->btnLocalizar);
        EXPECT_TRUE(s->btnVoltarPendente->isVisible());
        EXPECT_FALSE(s->btnGerarSeparacao->isVisible());
        UserInput::clickOn(s->btnImprimirSeparacao);
        EXPECT_TRUE(messages->contains("Nenhuma requisição selecionada."));
        UserInput::clickOn(s->spbMarcarTodos);
        UserInput::clickOn(s->btnImprimirSeparacao);
        // Generating the picking made the first preview. A count of 2 here means that the print
        // without a mark added none and the print with a mark added one.
        EXPECT_EQ(previews, 2);
        EXPECT_TRUE(lastPreview.contains("TECIDO MALHA"));
        UserInput::clickOn(s->btnVoltarPendente);
        EXPECT_TRUE(messages->contains("Processo concluído com sucesso!"));
        UserInput::clickOn(s->btnCancelar);
        return s->result();
    };
    UserInput::clickOn(form.tbtnGerarSeparacao);
    // Going back undoes each of the three moves: 6 + 4 in the balance, 4 reserved again, 6 + 4 in
    // stock. The requisition is closed but pending once more, SEPARACAO 'P'.
    EXPECT_EQ(state(), "10/4/10");
    EXPECT_EQ(scalar("select SEPARACAO from REQUISICAO").toString(), "P");
}

// Covers the print button's five choices: 0 to 3 print the current requisition directly, while 4
// opens a second window in which requisitions are searched and marked.
TEST_F(RequisitionScreens, PrintChoicesListTheRequisitionAndPickTheMarkedItems)
{
    // The row is written directly as still being typed ('D') and pending ('P'), dated today so
    // that the form lists it on opening.
    const int req = scalar("select gen_id(GEN_REQUISICAO_ID, 1) from rdb$database").toInt();
    db().execute("insert into REQUISICAO (ID, ID_EMPRESA, ID_COLABORADOR, ID_CENTRO_CUSTO, DATA_CADASTRO, "
                 "PROG_RETIRADA, SITUACAO, SEPARACAO) values (:pa0, 1, 5, 1, current_date, 'P', 'D', 'P')",
                 {req});
    // With false as the last argument the 4 units are only reserved, not written off. The prints
    // below depend on it: nothing is consolidated in this test.
    RequisicaoEstoque::inserirItens(req, 1, {{lote, 4, QString()}}, false);
    TfrmCadRequisicao form;
    open(form, "ac_cadRequisicao");
    ASSERT_EQ(form.DsPrinc()->recordCount(), 1);

    // Builds a dialog handler that picks the given option and confirms. The option is captured by
    // copy, because the handler runs after escolher() has returned and its parameter is gone.
    auto escolher = [&](int opcao) {
        return [&, opcao](QDialog *d) {
            auto *p = qobject_cast<TfParamRelDinamico *>(d);
            EXPECT_NE(p, nullptr);
            // EXPECT_NE records a failure but goes on, and ASSERT_NE cannot be used in a function
            // that returns a value, so the null case needs its own way out. The casts to int give
            // both returns one type, as a deduced return type requires.
            if (!p)
                return int(QDialog::Rejected);
            p->show();
            EXPECT_EQ(p->rgTipoParam->count(), 5);
            clickOption(p->rgTipoParam->button(opcao));
            UserInput::clickOn(p->bbOK);
            return int(QDialog::Accepted);
        };
    };
    // comItem tells whether the product must appear on the print. Choice 2 is expected to leave it
    // out, because the item is only reserved.
    struct Case
    {
        int opcao;
        const char *titulo;
        bool comItem;
    } cases[] = {
        {0, "Requisição de Material - Listagem Simples Conferência", true},
        {1, "Separação NÃO Consolidada Por Endereço", true},
        {2, "Separação Consolidada Por Endereço", false},
        {3, "Separação NÃO Consolidada Todas Requisições", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.opcao);
        // Taken again on each pass, so that a pass must add exactly one preview of its own.
        const int antes = previews;
        onDialog = escolher(c.opcao);
        UserInput::clickOn(form.tbtnImprimir);
        // Stops the test when nothing was printed, since lastPreview would still hold the text of
        // the pass before and the checks below would judge the wrong report.
        ASSERT_EQ(previews, antes + 1);
        // The titles are plain char literals with accented letters, so they are read as UTF-8
        // before being compared.
        EXPECT_TRUE(lastPreview.contains(QString::fromUtf8(c.titulo)));
        EXPECT_EQ(lastPreview.contains("TECIDO MALHA"), c.comItem);
    }
    // After the loop lastPreview still belongs to choice 3, which also has to show the batch's
    // address.
    EXPECT_TRUE(lastPreview.contains("Não Alocado"));
    // Runs only when the variable names a folder. It checks nothing, it just saves the first page
    // of two reports as images. Each query comes right before the render that shows its rows, and
    // that order has to stay.
    if (qEnvironmentVariableIsSet("BRENTA_SCREENSHOTS")) {
        const QDir fotos(qEnvironmentVariable("BRENTA_SCREENSHOTS"));
        TfrmRelRequisicao rel;
        rel.setDataSet(warehouseData().cdsRelRequisicao);
        warehouseData().RelRequisicao(1, req);
        Report::render(rel.RLReport).pageImage(0, 90).save(fotos.filePath("rel-requisicao.png"));
        warehouseData().RelRequisicaoNaoConsolidado(1, req);
        Report::render(rel.RLReport2).pageImage(0, 90).save(fotos.filePath("rel-separacao.png"));
    }

    // The selection: open items of today, none marked prints an empty list, then the marked.
    const QString hoje = Format::formatDate("dd/mm/yyyy", QDate::currentDate());
    // Counts the dialogs, since the one click on print opens two in turn: the first is answered
    // with choice 4, the second is the selection window. The final check for 2 proves that both
    // came up.
    int etapa = 0;
    onDialog = [&](QDialog *d) {
        if (etapa++ == 0)
            return escolher(4)(d);
        auto *s = qobject_cast<TfSelecionaReqConsolidada *>(d);
        EXPECT_NE(s, nullptr);
        if (!s)
            return int(QDialog::Rejected);
        s->show();
        // A start of tomorrow lies after the period's end, which is today, so the search must
        // complain. The start is then set back to today for the searches that follow.
        typeDate(s->JvDBDateEditInicio, QDate::currentDate().addDays(1));
        UserInput::clickOn(s->btnLocalizar);
        EXPECT_TRUE(messages->contains("Período inicial não pode maior que o final!"));
        typeDate(s->JvDBDateEditInicio, QDate::currentDate());
        UserInput::clickOn(s->btnLocalizar);
        EXPECT_EQ(warehouseData().cdsRelRequisicaoFiltro->recordCount(), 0); // nothing consolidated
        // The second option lists the requisitions that are not consolidated, which is where the
        // one seeded here belongs: the count goes from 0 to 1.
        clickOption(s->rgSituacao->button(1));
        UserInput::clickOn(s->btnLocalizar);
        EXPECT_EQ(warehouseData().cdsRelRequisicaoFiltro->recordCount(), 1);
        // Unlike the picking window, this one does not refuse a print without marks. It prints a
        // list without the item.
        UserInput::clickOn(s->btnImprimir);
        EXPECT_FALSE(lastPreview.contains("TECIDO MALHA"));
        UserInput::clickOn(s->spbMarcarTodos);
        screenshot(s, "seleciona-requisicao");
        UserInput::clickOn(s->btnImprimir);
        EXPECT_TRUE(lastPreview.contains("Separação Não Consolidada Por Endereço"));
        EXPECT_TRUE(lastPreview.contains("TECIDO MALHA"));
        EXPECT_TRUE(lastPreview.contains("Período: " + hoje + " até " + hoje));
        // The filter goes once printed.
        EXPECT_FALSE(warehouseData().cdsRelRequisicaoFiltro->filtered());
        return int(QDialog::Accepted);
    };
    UserInput::clickOn(form.tbtnImprimir);
    EXPECT_EQ(etapa, 2);
}

TEST_F(RequisitionScreens, TheFieldSearchFindsByNumberOrRequesterWhateverTheDate)
{
    // Inserts a requisition for a given requester and day and returns its key, so that a test can
    // place one inside and one outside the period shown on opening.
    const auto nova = [this](int colaborador, const QDate &dia) {
        const int id = scalar("select gen_id(GEN_REQUISICAO_ID, 1) from rdb$database").toInt();
        db().execute("insert into REQUISICAO (ID, ID_EMPRESA, ID_COLABORADOR, ID_CENTRO_CUSTO, "
                     "DATA_CADASTRO, PROG_RETIRADA, SITUACAO, SEPARACAO) values (:pa0, 1, :pa1, 1, "
                     ":pa2, 'P', 'D', 'P')",
                     {id, colaborador, dia});
        return id;
    };
    db().execute("update or insert into COLABORADORES (ID, NOME, ATIVO) values (6, 'BRUNO', 'S')");
    // Forty days back puts ANA's requisition outside the default period, so only a search that
    // ignores the date can find it.
    const int antiga = nova(5, QDate::currentDate().addDays(-40));
    nova(6, QDate::currentDate());
    TfrmCadRequisicao form;
    open(form, "ac_cadRequisicao");
    EXPECT_EQ(form.DsPrinc()->recordCount(), 1); // the period: today only
    EXPECT_FALSE(form.edtPesquisa->isVisible());

    // Switching to the search by field swaps the controls: the text box appears and the dates go
    // away.
    clickOption(form.rgTipoPesquisa->button(1));
    EXPECT_TRUE(form.edtPesquisa->isVisible());
    EXPECT_FALSE(form.dtpInicio->isVisible());
    // The comparison offered follows the field chosen: "igual" for the number, "que contenha" for
    // the requester's name further down.
    EXPECT_EQ(form.cboxTipoConsulta->currentText(), "igual");
    type(form.edtPesquisa, QString::number(antiga));
    UserInput::clickOn(form.bbLocalizar);
    EXPECT_EQ(column(form.DsPrinc(), "ID"), QStringList{QString::number(antiga)});

    chooseRow(form.cbxCampos, 1);
    EXPECT_EQ(form.cboxTipoConsulta->currentText(), "que contenha a(s) palavra(s)");
    type(form.edtPesquisa, "RUN");
    UserInput::clickOn(form.bbLocalizar);
    // "RUN" sits in the middle of BRUNO and not in ANA, so one row shows that the text is matched
    // anywhere in the name.
    EXPECT_EQ(column(form.DsPrinc(), "COLABORADOR"), QStringList{"BRUNO"});
    EXPECT_EQ(form.StatusPanel1->text(), "Quantidade de Registros : 1");
    screenshot(&form, "cad-requisicao-pesquisa");
    // A quote in the text is only text.
    type(form.edtPesquisa, "A' OR '1'='1");
    UserInput::clickOn(form.bbLocalizar);
    // Read as SQL, the text would carry a condition that is true for any row. Zero rows shows that
    // it was compared as a name.
    EXPECT_EQ(form.DsPrinc()->recordCount(), 0);
}

namespace {

// The message windows shown while a test runs, by their main text.
struct JanelasMostradas : QObject
{
    // Installed on the application, the filter sees the events of all its objects, so a wait
    // window is caught without the test knowing where it is created. The destructor takes the
    // filter off before the object goes.
    JanelasMostradas() { qApp->installEventFilter(this); }
    ~JanelasMostradas() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            if (auto *m = qobject_cast<TfrmMensagem *>(o)) {
                // The text is read at the moment the window is shown, because a wait window may be
                // gone again before the click that caused it returns.
                textos << m->lblMensagem->text();
                if (textos.size() == 1 && qEnvironmentVariableIsSet("BRENTA_SCREENSHOTS"))
                    m->grab().save(QDir(qEnvironmentVariable("BRENTA_SCREENSHOTS"))
                                       .filePath("requisicao-aguarde.png"));
            }
        // False lets the event go on to its receiver, so the windows behave as if nobody watched.
        return false;
    }
    // In order of appearance. A test clears it before a step to compare only that step's windows.
    // Clearing also makes the next window count as the first, so its picture replaces the one
    // saved earlier.
    QStringList textos;
};

// A key pressed where the focus is inside the screen, as the user presses it. A dialog the
// test showed and closed took the activation: the screen gets it back, as it does on a
// desktop when the dialog goes.
void pressionar(QWidget &form, Qt::Key tecla)
{
    if (QApplication::activeWindow() != &form) {
        QApplication::setActiveWindow(&form);
        form.activateWindow();
    }
    // The focus may be nowhere or in another window. The key then goes to the form itself, so it
    // is not lost.
    QWidget *foco = QApplication::focusWidget();
    QTest::keyClick(foco && form.isAncestorOf(foco) ? foco : &form, tecla);
}

} // namespace

// Every road that changes a requisition leaves its audit row, with the texts of the form
// base's save and delete; consolidation and the item writing show their wait windows.
TEST_F(RequisitionScreens, EveryChangeOfARequisitionIsAuditedAndLongStepsShowTheirWindows)
{
    // Reopening is an administrator's: JOANA logs in.
    db().execute("update USUARIO set LOGIN = 'JOANA', SENHA = :pa0 where PKIDUSUARIO = 7",
                 {StoredPasswords::user("segredo")});
    // Logging in for real makes user 7 the current user. Everything below depends on it, hence the
    // ASSERT.
    ASSERT_TRUE(TUsuario::GetInstance()->Login("JOANA", "segredo", {}));
    // Returns the audit rows written after the given ID, oldest first, each as "action table
    // fields". Used with ultimo(): note the last ID, act, then compare only what the action added.
    auto log = [this](int desde) {
        QStringList linhas;
        QSqlQuery q = db().query("select ACAO, TABELA, CAMPOS from LOG where ID > :pa0 order by ID",
                                 {desde});
        while (q.next())
            linhas << q.value(0).toString() + " " + q.value(1).toString() + " " + q.value(2).toString();
        return linhas;
    };
    // max() over an empty table is null, so coalesce turns a log without rows into 0 and log(0)
    // then reads it from the start.
    auto ultimo = [this] { return scalar("select coalesce(max(ID), 0) from LOG").toInt(); };
    TfrmCadRequisicao form;
    open(form, "ac_cadRequisicao");
    // Created once the form is open, so windows shown while opening are not counted.
    JanelasMostradas janelas;

    int marca = ultimo();
    pressionar(form, Qt::Key_F1);
    ASSERT_EQ(warehouseData().cdsRequisicao->state(), DataSetState::Insert);
    pressionar(form, Qt::Key_F6);
    const int id = scalar("select max(ID) from REQUISICAO").toInt();
    EXPECT_EQ(log(marca), QStringList{QStringLiteral("I Requisicao ID Inseridos: ID:%1").arg(id)});

    marca = ultimo();
    ASSERT_TRUE(clickRowOf(form.Grid, "ID", id));
    pressionar(form, Qt::Key_F2);
    type(form.DBMemoObservacao, "URGENTE");
    pressionar(form, Qt::Key_F6);
    // An update logs just the fields that changed: OBSERVACAO alone, although the whole record was
    // open for editing.
    EXPECT_EQ(log(marca), QStringList{"U Requisicao Campo Alterados: | OBSERVACAO:\"URGENTE\""});

    // Items written by the romaneio query and one deleted.
    auto requisitar = [&](double quantidade) {
        // Reserves the given quantity of TM-1 through the query window and returns the key of the
        // item written, the highest in the table. The quantity is copied into the handler because
        // onDialog keeps the handler after this call ends.
        onDialog = [&, quantidade](QDialog *d) {
            auto *c = qobject_cast<TfrmConsProdutoRomaneio *>(d);
            EXPECT_NE(c, nullptr);
            if (!c)
                return int(QDialog::Rejected);
            c->show();
            type(c->edtPesquisa, "TM-1");
            QTest::mouseClick(c->bbLocalizar, Qt::LeftButton);
            typeInCell(c->GridRomaneio, 0, "xQtdeRequisitado", QString::number(quantidade));
            QTest::mouseClick(c->btnGravarItens, Qt::LeftButton);
            return int(QDialog::Accepted);
        };
        QTest::mouseClick(form.btnInserirItens, Qt::LeftButton);
        return scalar("select max(ID) from REQUISICAO_ITEM").toInt();
    };
    ASSERT_TRUE(clickRowOf(form.Grid, "ID", id));
    pressionar(form, Qt::Key_F2);
    marca = ultimo();
    janelas.textos.clear();
    const int primeiro = requisitar(4);
    EXPECT_EQ(janelas.textos, QStringList{"Aguarde... Inserindo itens"});
    EXPECT_EQ(log(marca), QStringList{QStringLiteral("I Requisicao_Item ID Inseridos: ID:%1").arg(primeiro)});
    marca = ultimo();
    // Prepared beforehand, because deleting an item asks for confirmation during the click.
    messages->answerYes();
    QTest::mouseClick(form.btnExcluirItem, Qt::LeftButton);
    ASSERT_EQ(log(marca).size(), 1);
    // Only the start is compared. A delete logs the row's other fields too, and those are not
    // fixed by this test.
    EXPECT_TRUE(log(marca)[0].startsWith(QStringLiteral("D Requisicao_Item ID:%1 | ID_REQUISICAO:%2 | ")
                                             .arg(primeiro)
                                             .arg(id)))
        << log(marca)[0].toStdString();
    const int item = requisitar(3);
    // 3 and not 7: deleting the first item gave its 4 units back before the new item reserved 3.
    EXPECT_EQ(state(), "10/3/10");

    // Closing, consolidating both ways and reopening.
    marca = ultimo();
    janelas.textos.clear();
    QTest::mouseClick(form.btnFecharRequisicao, Qt::LeftButton);
    // Item by item, from the context menu of its row.
    ASSERT_EQ(form.GridItens->model()->rowCount(), 1);
    UserInput::clickCell(form.GridItens, 0, 0);
    // The centre of the current row's cell, so that the menu opens over the item it is meant to
    // act on.
    const QPoint linha = form.GridItens->visualRect(form.GridItens->currentIndex()).center();
    UserInput::chooseInContextMenu(form.GridItens, form.menuConsolidarItem, linha);
    EXPECT_EQ(state(), "7/0/7");
    UserInput::chooseInContextMenu(form.GridItens, form.menuDesconsolidarItem, linha);
    EXPECT_EQ(state(), "10/3/10");
    QTest::mouseClick(form.btnReabrirRequisicao, Qt::LeftButton);
    // Two windows for four steps: writing off and returning stock each show one, closing and
    // reopening the requisition show none.
    EXPECT_EQ(janelas.textos, (QStringList{"Aguarde... Baixando o estoque dos itens", "Aguarde... Retornando estoque"}));
    // One audit row for each of the four steps, in the order taken. The item goes to 'V' and back
    // to 'A' between the requisition's own change to 'V' and back to 'D'. Item rows carry their
    // ID, requisition updates do not.
    EXPECT_EQ(log(marca), (QStringList{"U Requisicao Campo Alterados: | SITUACAO:\"V\"",
                                      QStringLiteral("U Requisicao_Item Campo Alterados: ID:%1 | STATUS:\"V\"").arg(item),
                                      QStringLiteral("U Requisicao_Item Campo Alterados: ID:%1 | STATUS:\"A\"").arg(item),
                                      "U Requisicao Campo Alterados: | SITUACAO:\"D\""}));
    EXPECT_EQ(scalar("select SITUACAO from REQUISICAO").toString(), "D");

    // Back to the list (F4 leaves the record page) and deleted from there: its item and itself.
    pressionar(form, Qt::Key_F4);
    // The delete below is meant to start from the list, so the test stops here if the record page
    // is still showing.
    ASSERT_EQ(form.Paginas->currentWidget(), form.pagConsulta);
    ASSERT_TRUE(clickRowOf(form.Grid, "ID", id));
    marca = ultimo();
    messages->answerYes();
    pressionar(form, Qt::Key_F3);
    // The item is logged before the requisition it belongs to. A single F3 therefore leaves two
    // rows, and the reservation of 3 is released along with them.
    const QStringList excluidos = log(marca);
    ASSERT_EQ(excluidos.size(), 2) << excluidos.join('\n').toStdString();
    EXPECT_TRUE(excluidos[0].startsWith(QStringLiteral("D Requisicao_Item ID:%1 | ").arg(item)));
    EXPECT_TRUE(excluidos[1].startsWith(QStringLiteral("D Requisicao ID:%1 | ").arg(id)));
    EXPECT_EQ(scalar("select count(*) from REQUISICAO").toInt(), 0);
    EXPECT_EQ(state(), "10/0/10");
}

// Moving through the romaneio query's products with the arrow keys lists the batches of the
// product the cursor is on, as a click does: a batch must not be asked of the wrong product.
TEST_F(RequisitionScreens, TheArrowKeysListTheBatchesOfTheProductReached)
{
    // A second product whose reference also starts with "TM-", so the prefix search lists two
    // products. Its batch has balance 5 and is the only one tied to it, which lets a batch's ID
    // tell which product was listed.
    const int outro = aProduct({.descricao = "TECIDO MALHA LISA", .ref = "TM-2"});
    aLink(outro, 3);
    const int outroLote = scalar("select gen_id(GEN_PRODUTO_ROMANEIO_ID, 1) from rdb$database").toInt();
    db().execute("insert into PRODUTO_ROMANEIO (ID, ID_EMPRESA, ID_PRODUTO, ID_UNIDADEMEDIDA, "
                 "QUANTIDADE, QTDEEMBALAGEM, SALDO, STATUS, NR_ARMAZ_LOTE, NR_ARMAZ_SUBLOTE, "
                 "ENDERECO, ID_UNIEMABLAGEM, ID_END_ESTOQUE, ID_END_EST_ALTURA, ID_END_EST_NUM, "
                 "ID_NOTAFISCAL, QTDE_REQUISITADO, DEVOLUCAO) values (:pa0, 1, :pa1, 59, 1, 5, "
                 "5, 'F', '4', 1, :pa2, 59, 0, 0, 0, 0, 0, 'N')",
                 {outroLote, outro, QStringLiteral("Não Alocado")});
    TfrmConsProdutoRomaneio c;
    c.show();
    chooseRow(c.cboxTipoConsulta, c.cboxTipoConsulta->findText("que inicie com a(s) palavra(s)"));
    UserInput::type(c.edtPesquisa, "TM-");
    UserInput::clickOn(c.bbLocalizar);
    ClientDataSet *produtos = c.Grid->dataSet();
    ClientDataSet *lotes = warehouseData().cdsConsProduto_Romaneio;
    ASSERT_EQ(produtos->recordCount(), 2);
    // 0 stands for an empty list. No seeded batch has that key, so an empty list fails the
    // comparison instead of reading a field without a row.
    const auto loteListado = [&] { return lotes->isEmpty() ? 0 : lotes->fieldByName("ID")->asInteger(); };
    // The expected batch is worked out from the product under the cursor, so the test holds
    // whichever way the two products are sorted.
    const auto loteDe = [&](int id) { return id == produto ? lote : outroLote; };
    EXPECT_EQ(loteListado(), loteDe(produtos->fieldByName("ID")->asInteger()));
    UserInput::press(c.Grid, Qt::Key_Down);
    // Makes sure the cursor really moved. Without it, a key that did nothing would leave product
    // and batch matching and the next check would still pass.
    EXPECT_EQ(produtos->recNo(), 2);
    EXPECT_EQ(loteListado(), loteDe(produtos->fieldByName("ID")->asInteger()));
    UserInput::press(c.Grid, Qt::Key_Up);
    EXPECT_EQ(loteListado(), loteDe(produtos->fieldByName("ID")->asInteger()));
}
