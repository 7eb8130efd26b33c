/*
 * Fills a test database with the rows a catalogue test relies on and passes the user's gestures on
 * to UserInput. SetUp writes the companies' settings, the user and the lookup rows first, because
 * aProduct refers to several of them by fixed keys. Tests then add products, suppliers and links
 * through the helpers, which write SQL directly and so bypass the screens being tested. The lookup
 * and grid helpers combine several gestures and report whether they reached their target.
 */
#include "ProductsFixture.h"

#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/EventWait.h"
#include "customers/reports/DMRelClient.h"
#include "customers/reports/DMRelServer.h"
#include "core/FormBaseConsulta.h"
#include "platform/data/Field.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "support/UserInput.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>

void ProductsTest::SetUp()
{
    DatabaseTest::SetUp();
    // Removes the pause that would otherwise be spent on showing waits in each test.
    EventWait::showPauseMs = 0;
    // The registry's supplier and related-product grids read through the report modules.
    DMRelServer = new TDMRelServer();
    DMRelClient = new TDMRelClient();
    db().execute("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, UF) "
                 "values (2, 'FILIAL', 'FILIAL LTDA', -1, 'SP')");
    // One value serves both places of :pa0, so a settings row has the same number as its company.
    for (int empresa : {1, 2})
        db().execute("insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, SALVAR_LOG) "
                     "values (:pa0, :pa0, 'S')",
                     {empresa});
    // An administrator, so every registry action is allowed.
    db().execute("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, ATIVO, "
                 "ADMINISTRADOR, IND_AUTORIZACAO, DT_ALT) values (7, 1, 'JOANA', 'JOANA', 'x', "
                 "'S', 'S', 'N', current_date)");
    // The session has to name the user just inserted, since no login takes place here.
    clientSession().IDUsuario = 7;
    // Sectors a test writes itself take low numbers; the registry's start above them.
    db().execute("alter sequence GEN_PRODUTOSETOR_ID restart with 100");
    // The default argument also creates sub-sector 1. aProduct writes sector 1, sub-sector 1, NCM
    // 1 and ICMS 1 as literals, so these keys cannot change here alone.
    aSector(1, "GERAL");
    db().execute("insert into PRODUTO_MARCA (ID, DESCRICAO) values (1, 'MARCA BOA')");
    db().execute("insert into PRODUTO_MARCA (ID, DESCRICAO) values (2, 'OUTRA MARCA')");
    db().execute("insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) "
                 "values (1, '6109.10.00', 'CAMISETAS')");
    db().execute("insert into ICMS (ID, PORCICMS) values (1, 18)");
    db().execute("insert into TIPOPRODUTO (ID, DESCRICAO) values (2, 'Matéria Prima')");
}

void ProductsTest::TearDown()
{
    delete DMRelClient;
    delete DMRelServer;
    // The module pointers are globals that outlive the test; cleared, they do not point to freed
    // objects.
    DMRelClient = nullptr;
    DMRelServer = nullptr;
    DatabaseTest::TearDown();
}

void ProductsTest::aSector(int id, const QString &descricao, const QStringList &subSetores)
{
    db().execute("insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (:pa0, :pa1)",
                 {id, descricao});
    // Sub-sectors are numbered from the list position plus one: {"A", "B"} gives 1 and 2, and an
    // empty list gives a sector without any.
    for (int i = 0; i < subSetores.size(); ++i)
        db().execute("insert into PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO, "
                     "SUBSETOR_MARGEM_PARA_VENDA) values (:pa0, :pa1, :pa2, 0)",
                     {id, i + 1, subSetores[i]});
}

// Without a barcode the product's own key serves as one, so products created with defaults do not
// share it. The short description is the first 30 characters of the long one. The order of the
// value list must match :pa0 to :pa9.
int ProductsTest::aProduct(const Product &p)
{
    const int id = serverConnections().GenID("Produto");
    db().execute("insert into PRODUTO (ID, CODBAR, DESCRICAOECF, DESCRICAOLONGA, REFFABRICANTE, "
                 "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_NCM_SH, ID_PRODUTO_MARCA, ID_ICMS, "
                 "ID_ESTACAO, ID_TIPOPRODUTO, ID_CFOP, ATIVO, SERVICO, PRVENDA, ID_UNIDADEMEDIDA) "
                 "values (:pa0, :pa1, :pa2, :pa3, :pa4, 1, 1, 1, :pa5, 1, 0, :pa6, '5.102', :pa7, "
                 ":pa8, :pa9, 59)",
                 {id, p.codbar.isEmpty() ? QString::number(id) : p.codbar, p.descricao.left(30),
                  p.descricao, p.ref, p.marca, p.tipo, p.ativo, p.servico, p.prVenda});
    // Stock and price are multiplied by the company number so that a test can tell which company's
    // row was read: with the default price, company 1 has stock 10 at 10 and company 2 has stock
    // 20 at 20.
    for (int empresa : p.empresas)
        db().execute("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, "
                     "PRCUSTO, PRVENDA, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) "
                     "values (:pa0, :pa1, :pa2, 5, 6, :pa3, 1, 1, 'S')",
                     {empresa, id, 10 * empresa, p.prVenda * empresa});
    return id;
}

// The type and the city are written with "update or insert", so a test can call this for several
// suppliers. The supplier itself is a plain insert and needs a new id at each call.
void ProductsTest::aSupplier(int id, const QString &nome, const QString &depositante)
{
    db().execute("update or insert into FORNECEDORTIPO (ID, DESCRICAO) values (0, 'GERAL')");
    db().execute("update or insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) "
                 "values (3550308, 'SAO PAULO', 'SÃO PAULO', 'SP')");
    db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, "
                 "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, ID_MUNICIPIO, "
                 "DEPOSITANTE, CNPJ) values (:pa0, 0, :pa1, :pa1, 'J', 0, 0, 0, 1, 3550308, :pa2, "
                 "'12.345.678/0001-95')",
                 {id, nome, depositante});
}

void ProductsTest::aLink(int product, int supplier)
{
    db().execute("insert into PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR, DATA_ALT) "
                 "values (:pa0, :pa1, current_timestamp)",
                 {product, supplier});
}

void ProductsTest::setting(const QString &column, const QVariant &value)
{
    // A column name cannot be a bound parameter, so it goes into the SQL text. With no where
    // clause the update reaches both companies.
    db().execute(QStringLiteral("update CONFIGURACOES_GERAIS set %1 = :pa0").arg(column), {value});
    // Rows the session loaded before the update would still hold the old value; closing the
    // dataset drops them.
    clientSession().cdsConfiguracoesGerais->close();
}

QStringList ProductsTest::column(ClientDataSet *dataSet, const QString &field)
{
    QStringList out;
    // A closed dataset gives the same empty list as one without rows.
    if (!dataSet->active())
        return out;
    Field *f = dataSet->fieldByName(field);
    for (int r = 0; r < dataSet->recordCount(); ++r)
        out << f->textOf(dataSet->valueAt(r, f));
    return out;
}

void ProductsTest::pressOn(QWidget *screen, int key)
{
    UserInput::pressOnScreen(screen, Qt::Key(key));
}

void ProductsTest::chooseRow(QComboBox *box, int row)
{
    UserInput::choose(box, row);
}

void ProductsTest::typeDate(QDateEdit *box, const QDate &date)
{
    UserInput::typeDate(box, date);
}

void ProductsTest::clickTab(QTabWidget *tabs, QWidget *page)
{
    UserInput::clickTab(tabs, page);
}

void ProductsTest::clickCell(QAbstractItemView *grid, int row, int column)
{
    UserInput::clickCell(grid, row, column);
}

void ProductsTest::chooseKey(QComboBox *box, const QVariant &key)
{
    const int row = box->findData(key);
    // findData gives -1 for a key that is not in the list. The check stops before choosing, but
    // the calling test continues with the old selection.
    ASSERT_GE(row, 0) << box->objectName().toStdString() << " " << key.toString().toStdString();
    chooseRow(box, row);
}

void ProductsTest::clickOption(QAbstractButton *option)
{
    UserInput::clickOn(option);
}

int ProductsTest::answerLookup(QDialog *dialog, const QString &campo, const QString &texto)
{
    auto *consulta = qobject_cast<TfFormBaseConsulta *>(dialog);
    EXPECT_NE(consulta, nullptr) << dialog->metaObject()->className();
    // ASSERT cannot be used in a function that returns a value, hence the EXPECT followed by an
    // explicit return.
    if (!consulta)
        return int(QDialog::Rejected);
    // Shown without a modal loop: exec() would block here and the steps below would never run.
    consulta->show();
    const int row = consulta->cbxCampos->findText(campo);
    EXPECT_GE(row, 0) << campo.toStdString();
    chooseRow(consulta->cbxCampos, row);
    UserInput::type(consulta->edtPesquisa, texto);
    UserInput::clickOn(consulta->bbLocalizar);
    UserInput::press(consulta->Grid, Qt::Key_Return);
    return consulta->result();
}

void ProductsTest::clickInView(QWidget *control)
{
    // The walk goes on past the first scroll area found, so nested areas are scrolled too, from
    // the innermost outwards.
    for (QWidget *w = control->parentWidget(); w; w = w->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(w))
            area->ensureWidgetVisible(control);
    UserInput::clickOn(control);
}

void ProductsTest::typeInCell(DataGrid *grid, int row, const QString &field, const QString &text)
{
    UserInput::typeInCell(grid, row, field, text);
}

// locate finds the row, the cursor is moved off it, and the click must bring it back. For record
// 3, row is 2, the cursor goes to record 1 and the click on row 2 has to restore record 3. With a
// single record there is nowhere to move it, so the click itself is not proved.
bool ProductsTest::clickRowOf(DataGrid *grid, const QString &field, const QVariant &value)
{
    ClientDataSet *ds = grid->dataSet();
    if (!ds || !ds->locate(field, value))
        return false;
    // Records count from 1, grid rows from 0.
    const int row = ds->recNo() - 1;
    if (ds->recordCount() > 1)
        ds->setRecNo(row == 0 ? 2 : 1);
    clickCell(grid, row);
    return ds->recNo() == row + 1 && ds->fieldByName(field)->asString() == value.toString();
}
