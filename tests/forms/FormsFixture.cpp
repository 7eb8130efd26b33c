/*
 * Prepares the database rows, session user and sample screen that form tests run on. SetUp layers
 * an audited company setting, a profile and a user of that profile over the base database, then
 * makes that user the session's user. The other helpers work through the same connection:
 * permission rows and units are written with SQL, and audit rows are read back the same way.
 * Permissions hang on the profile key and the action name, so a test calls permit with the same
 * name it later passes to open.
 */
#include "FormsFixture.h"
#include "support/StoredPasswords.h"
#include "support/UserInput.h"

#include "support/Screenshots.h"

#include "core/Utilities.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/FieldBinding.h"

#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

TfCadUnidadeTeste::TfCadUnidadeTeste(QWidget *owner) : TfFormBase(owner)
{
    setWindowTitle(QStringLiteral("Manutenção de Unidade de Medida"));
    // The data source must be set before the edits are bound, because each bind call below takes
    // whatever DsPrinc() returns at that moment.
    setDsPrinc(referenceLookups().cdsUnidadeMedida);
    auto *form = new QFormLayout(GroupBox1);
    DBEditDescricao = new QLineEdit(GroupBox1);
    DBEditDescricao->setObjectName("DBEditDescricao");
    DBEditAbreviatura = new QLineEdit(GroupBox1);
    DBEditAbreviatura->setObjectName("DBEditAbreviatura");
    DBEditMultiplicador = new QLineEdit(GroupBox1);
    DBEditMultiplicador->setObjectName("DBEditMultiplicador");
    form->addRow("Descrição", DBEditDescricao);
    form->addRow("Abreviatura", DBEditAbreviatura);
    form->addRow("Multiplicador", DBEditMultiplicador);
    FieldBinding::bind(DBEditDescricao, DsPrinc(), "DESCRICAO");
    FieldBinding::bind(DBEditAbreviatura, DsPrinc(), "UN_MED_ABREVIATURA");
    FieldBinding::bind(DBEditMultiplicador, DsPrinc(), "MULTIPLICADOR");
}

void FormsTest::SetUp()
{
    DatabaseTest::SetUp();
    EventWait::showPauseMs = 0;
    db().execute("insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, SALVAR_LOG) values (1, 1, 'S')");
    db().execute("insert into PERFIL (PKIDPERFIL, NOME, DESCRICAO) values (:pa0, 'CAIXA', "
                 "'OPERADOR DE CAIXA')",
                 {kPerfil});
    db().execute("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, ATIVO, "
                 "FKIDPERFIL, ADMINISTRADOR, IND_AUTORIZACAO, DT_ALT) values (:pa0, 1, 'JOANA', "
                 "'JOANA', :pa1, 'S', :pa2, 'N', 'N', current_date)",
                 {kUsuario, StoredPasswords::user("segredo"), kPerfil});
    clientSession().IDUsuario = kUsuario;
}

void FormsTest::TearDown()
{
    // Clears the file name chooser a test may have installed, so that it does not outlive the test
    // and answer for the next one.
    GridExport::setFileNameChooser({});
    DatabaseTest::TearDown();
}

void FormsTest::permit(const QString &action, const QString &levels, bool actionAllowed)
{
    // Position decides, not the letter: "I-A" gives V, F, V, V, V, since reading past the end
    // yields an empty string, which is not "-". To deny a trailing level the dash must be written
    // out.
    auto flag = [&](int i) { return levels.mid(i, 1) == "-" ? QString("F") : QString("V"); };
    // The row is matched on profile and action, so a second call for the same action replaces the
    // earlier levels. The values follow the placeholder numbers, not their order in the text: :pa7
    // is the last value, the action's own flag.
    db().execute("update or insert into PERFIL_PERMISSAO (PKIDPERFIL, NOME, CAPTION, CATEGORIA, "
                 "PERMISSAO, INSERIR, EXCLUIR, ALTERAR, CONSULTAR, IMPRIMIR) values (:pa0, :pa1, "
                 ":pa1, 'Cadastros', :pa7, :pa2, :pa3, :pa4, :pa5, :pa6) "
                 "matching (PKIDPERFIL, NOME)",
                 {kPerfil, action, flag(0), flag(1), flag(2), flag(3), flag(4),
                  actionAllowed ? QString("V") : QString("F")});
}

void FormsTest::makeAdministrator()
{
    // Changes the stored user row alone; the session set in SetUp is left as it is.
    db().execute("update USUARIO set ADMINISTRADOR = 'S' where PKIDUSUARIO = :pa0", {kUsuario});
}

void FormsTest::aUnit(int id, const QString &descricao, const QString &abreviatura)
{
    db().execute("insert into UNIDADEMEDIDA (ID, DESCRICAO, UN_MED_ABREVIATURA, MULTIPLICADOR) "
                 "values (:pa0, :pa1, :pa2, 1)",
                 {id, descricao, abreviatura});
}

void FormsTest::open(TfFormBase &form, const QString &action)
{
    form.setNameMenuAction(action);
    // The page area the main window gives a screen on a 1366x768 display.
    form.resize(kPageArea);
    form.show();
    QApplication::setActiveWindow(&form);
    form.activateWindow();
    // A failed assertion here returns from this helper, not from the test that called it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

void FormsTest::press(TfFormBase &form, Qt::Key key)
{
    pressOnScreen(&form, key);
}

QStringList FormsTest::auditRows()
{
    QStringList rows;
    // The trim below drops padding around the action code, so expected rows can be written as
    // plain "D|...".
    QSqlQuery q = db().query("select ACAO, TABELA, CAMPOS, ID_USUARIO from LOG order by ID");
    while (q.next())
        rows << q.value(0).toString().trimmed() + "|" + q.value(1).toString() + "|"
                    + q.value(2).toString();
    return rows;
}
