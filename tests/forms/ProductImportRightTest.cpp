// Importing the issuer's file adds products: the product registry's "Importar" follows the
// profile's insert right on the registry, as its Incluir does.
#include "FormsFixture.h"
#include "support/SalesFixture.h"
#include "support/UserInput.h"

#include "data/ClientSession.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PathEdit.h"
#include "products/registry/CadProduto.h"
#include "products/registry/ImportarProdutos.h"

#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>
#include <optional>

namespace {

class ProductImportRight : public FormsTest
{
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        // The registry's supplier and related-product grids read through the report modules.
        reports.emplace();
        clientSession().idEmpresa_DM = 1;
        // The database as `brenta-db create` leaves it: no ICMS rate, brand, sector or
        // supplier yet, and no unit 0.
        QFile f(dir.filePath("produtos.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PRODUTO|1\r\nI|CAFE TORRADO|7891000100103|09012100|x|y|z|12,50\r\n");
        file = f.fileName();
        // The dialog, where it opens, imports the file as a user would.
        ModalRunner::setRunner([this](QDialog *d) {
            auto *importar = qobject_cast<TfImportarProdutos *>(d);
            if (!importar)
                return int(QDialog::Rejected);
            ++dialogs;
            importar->show();
            UserInput::type(importar->EdtDiretorio->edit(), file);
            UserInput::clickOn(importar->bbImportar);
            return int(QDialog::Accepted);
        });
    }
    void TearDown() override
    {
        ModalRunner::setRunner(nullptr);
        reports.reset();
        FormsTest::TearDown();
    }

    // The registry opened from its ribbon action and its "Importar" clicked.
    void clickImport()
    {
        TfCadProduto form;
        open(form, "ac_cad_produto");
        ASSERT_TRUE(form.tbtnAuxiliar->isVisible());
        ASSERT_EQ(form.tbtnAuxiliar->text(), "Importar");
        messages->clear();
        UserInput::clickOn(form.tbtnAuxiliar);
    }

    int products() { return count("PRODUTO", "CODBAR = '7891000100103'"); }

    std::optional<ReportModulesScope> reports;
    QTemporaryDir dir;
    QString file;
    int dialogs = 0;
};

} // namespace

TEST_F(ProductImportRight, AProfileWithoutTheInsertRightIsRefusedAndImportsNothing)
{
    // Everything else on the registry is allowed: only the insert right is missing.
    permit("ac_cad_produto", "-EACP");
    clickImport();
    EXPECT_EQ(messages->texts(),
              QStringList{"Atenção... O seu perfil de usuário não permite incluir registros na "
                          "tela \"Produto\".\nSolicite a liberação ao administrador do sistema."});
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(products(), 0);
}

TEST_F(ProductImportRight, AProfileWithTheInsertRightReachesTheImport)
{
    permit("ac_cad_produto", "I--C-");
    clickImport();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(messages->texts(),
              (QStringList{"Importação concluída com sucesso!",
                           "Atenção...\nOs códigos NCM abaixo não estavam cadastrados e foram "
                           "cadastrados pela importação; confira-os no cadastro de NCM:\n"
                           "0901.21.00",
                           "Atenção...\nA empresa não tinha cadastros que os produtos importados "
                           "precisam; a importação cadastrou: ICMS 0,00 %, marca SEM MARCA, "
                           "setor GERAL. Confira-os nos cadastros."}));
    EXPECT_EQ(products(), 1);
    // What the product names exists: the zero rate, the unit "UNIDADE" of the unit list, the
    // brand and the sector registered; no supplier link, the shop having no supplier yet.
    QSqlQuery q = db().query(
        "select i.PORCICMS, u.DESCRICAO, m.DESCRICAO, s.DESCRICAO, e.ID_PRODUTOSETOR, "
        "(select count(*) from PRODUTO_FORNECEDOR f where f.ID_PRODUTO = p.ID), p.PRVENDA "
        "from PRODUTO p join ICMS i on i.ID = p.ID_ICMS "
        "join UNIDADEMEDIDA u on u.ID = p.ID_UNIDADEMEDIDA "
        "join PRODUTO_MARCA m on m.ID = p.ID_PRODUTO_MARCA "
        "join PRODUTOSETOR s on s.IDSETOR = p.ID_PRODUTOSETOR "
        "join PRODUTOESTOQUE e on e.ID_PRODUTO = p.ID and e.ID_EMPRESA = 1 "
        "where p.CODBAR = '7891000100103'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDouble(), 0.0);
    EXPECT_EQ(q.value(1).toString(), "UNIDADE");
    EXPECT_EQ(q.value(2).toString(), "SEM MARCA");
    EXPECT_EQ(q.value(3).toString(), "GERAL");
    EXPECT_EQ(q.value(5).toInt(), 0);
    EXPECT_EQ(q.value(6).toDouble(), 12.5);

    // A second file uses what the first registered: nothing more is registered.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PRODUTO|1\r\nI|CHA MATE|7891000100110|09012100|x|y|z|3,10\r\n");
    f.close();
    clickImport();
    EXPECT_EQ(messages->texts(), QStringList{"Importação concluída com sucesso!"});
    EXPECT_EQ(count("ICMS"), 1);
    EXPECT_EQ(count("PRODUTO_MARCA"), 1);
    EXPECT_EQ(count("PRODUTOSETOR"), 1);
}
