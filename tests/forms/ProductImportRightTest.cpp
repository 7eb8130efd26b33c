// Importing the issuer's file adds products: the product registry's "Importar" follows the
// profile's insert right on the registry, as its Incluir does.
#include "FormsFixture.h"
#include "support/SalesFixture.h"
#include "support/UserInput.h"

#include "data/ClientSession.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PathEdit.h"
#include "products/registry/CadProduto.h"
#include "products/registry/ImportarProdutos.h"

#include <QFile>
#include <QPushButton>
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
        // What an imported product names: no ICMS and no unit yet, the first sector and
        // brand.
        db().execute("insert into ICMS (ID, PORCICMS) values (0, 0)");
        db().execute("insert into UNIDADEMEDIDA (ID, DESCRICAO) values (0, 'NENHUMA')");
        db().execute("insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (1, 'GERAL')");
        db().execute("insert into PRODUTO_MARCA (ID, DESCRICAO) values (1, 'MARCA BOA')");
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
    EXPECT_TRUE(messages->contains("Importação concluída com sucesso!"))
        << messages->texts().join('\n').toStdString();
    EXPECT_EQ(products(), 1);
}
