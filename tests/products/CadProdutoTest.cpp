#include "products/registry/ProductsData.h"
#include "support/IssuerConfigurationForTest.h"
#include "ProductsFixture.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include "products/registry/IntegraWeb_Korva_NCM.h"
#include "data/DMServer.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Messages.h"
#include "products/registry/CadProduto.h"
#include "products/registry/ConsultaSetorSubSetor.h"
#include "support/IssuerConfigurationForTest.h"
#include "products/registry/ProductsReportsData.h"
#include "data/ReferenceLookups.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

class CadProduto : public ProductsTest
{
protected:
    void SetUp() override
    {
        ProductsTest::SetUp();
        aSector(2, "BEBIDAS", {"REFRIGERANTES", "SUCOS"});
        aSupplier(3, "TECIDOS SA");
        aSupplier(4, "MALHAS LTDA");
    }

    void open(TfCadProduto &form)
    {
        form.setNameMenuAction("ac_cad_produto");
        form.resize(1366, 768);
        form.show();
        QApplication::setActiveWindow(&form);
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    static void choose(QComboBox *box, const QVariant &key) { chooseKey(box, key); }

    static void type(QWidget *edit, const QString &text) { UserInput::type(edit, text); }

    // A new product with the required fields typed, one supplier added and the given prices.
    void fill(TfCadProduto &form, const QString &descricao, const QString &venda = "12,50",
              const QString &custo = "8,00", int fornecedor = 3)
    {
        pressOn(&form, Qt::Key_F1);
        type(form.DBEditDescrECF, descricao);
        type(form.DBEditDescricaoLonga, descricao);
        type(form.edtEstoquePRCompra, "7,00");
        type(form.edtEstoquePRCusto, custo);
        type(form.edtEstoquePRVenda, venda);
        type(form.edtEstoquePRViagem, "13,00");
        type(form.edtEstoqueMinimo, "2");
        // Its NCM is chosen: a new product has none.
        clickTab(form.PaginaExtra, form.tbsTributacaoCadastros);
        choose(form.dblID_NCM_SH, 1);
        clickTab(form.PaginaExtra, form.tshCadastroExtra);
        if (fornecedor > 0) {
            type(form.edtCodigoFornecedor, QString::number(fornecedor));
            UserInput::clickOn(form.sbInserirFornecedor);
        }
    }

    QString stockRow(int produto, int empresa)
    {
        QSqlQuery q = db().query("select PRCOMPRA, PRCUSTO, PRVENDA, PRVIAGEM, ID_PRODUTOSETOR, "
                                 "ID_PRODUTOSUBSETOR, ATIVO, ESTOQUE, ESTOQUEMIN from PRODUTOESTOQUE "
                                 "where ID_PRODUTO = :pa0 and ID_EMPRESA = :pa1",
                                 {produto, empresa});
        if (!q.next())
            return "none";
        QStringList out;
        for (int i = 0; i < 9; ++i)
            out << (q.value(i).typeId() == QMetaType::QString ? q.value(i).toString().trimmed()
                                                               : QString::number(q.value(i).toDouble()));
        return out.join(' ');
    }

    QString productPrices(int produto)
    {
        QSqlQuery q = db().query("select PRCOMPRA, PRCUSTO, PRVENDA, PRVIAGEM from PRODUTO "
                                 "where ID = :pa0",
                                 {produto});
        q.next();
        return QStringList{QString::number(q.value(0).toDouble()), QString::number(q.value(1).toDouble()),
                           QString::number(q.value(2).toDouble()), QString::number(q.value(3).toDouble())}
            .join(' ');
    }

    // A JPEG file of exactly `size` bytes (the picture padded after its end marker).
    QString jpegOfSize(qint64 size)
    {
        QImage img(40, 40, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "JPEG");
        bytes.append(QByteArray(size - bytes.size(), '\0'));
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("foto%1.jpg").arg(size));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
};

} // namespace

TEST_F(CadProduto, ANewProductWithSupplierSectorAndTaxCodeReachesEveryCompany)
{
    db().execute("set generator GEN_PRODUTO_ID to 41");
    TfCadProduto form;
    open(form);
    EXPECT_EQ(form.windowTitle(), "Produto");
    pressOn(&form, Qt::Key_F1);
    ASSERT_EQ(form.DBEditID->text(), "42");
    EXPECT_EQ(form.DBEditCodigoBarra->text(), "000042");
    EXPECT_EQ(form.edtCodigoSubSetor->text(), "1");
    EXPECT_EQ(form.edtEstoqueMinimo->text(), "1");
    EXPECT_TRUE(form.DBcBoxAtivo->isChecked());
    // The lists' first rows are the new product's first choices, shown in their boxes.
    EXPECT_EQ(form.dblID_Produto_Marca->currentText(), "MARCA BOA");
    EXPECT_EQ(form.dblID_ICMS->currentText(), "18,00");

    UserInput::typeAndLeave(form.DBEditDescrECF, "camiseta azul");
    type(form.DBEditDescricaoLonga, "camiseta azul gola v");
    type(form.edtEstoquePRCompra, "7,00");
    type(form.edtEstoquePRCusto, "8,00");
    type(form.edtEstoquePRVenda, "12,00");
    type(form.edtEstoquePRViagem, "13,00");

    // The sector is chosen in its box, the sub-sector in the tree.
    choose(form.dblID_ProdutoSetor, 2);
    ModalRunner::setRunner([](QDialog *d) {
        auto *picker = qobject_cast<TfConsultaSetorSubSetor *>(d);
        d->show();
        QTreeWidgetItem *bebidas = picker->TreeView1->topLevelItem(0)->child(0);
        QTreeWidgetItem *sucos = bebidas->child(1);
        picker->TreeView1->scrollToItem(sucos);
        QTest::mouseClick(picker->TreeView1->viewport(), Qt::LeftButton, {},
                          picker->TreeView1->visualItemRect(sucos).center());
        UserInput::clickOn(picker->bbOK);
        return d->result();
    });
    UserInput::clickOn(form.bbLocalizarSetor);
    ModalRunner::setRunner(nullptr);
    EXPECT_EQ(form.edtCodigoSubSetor->text(), "2");
    EXPECT_TRUE(form.LSubSetorDescricao->text().contains("SUCOS"));

    // Origin 0 and the normal regime's situation 20.
    IssuerConfigurationForTest regime;
    regime.set([](auto &r) { r.Emit_TipoRegime = "R"; });
    clickTab(form.PaginaExtra, form.tbsTributacaoCadastros);
    EXPECT_FALSE(form.lbl_crt_empresa->text().isEmpty());
    choose(form.dblID_CST_A, 0);
    choose(form.dblID_CST_B, 20);
    EXPECT_EQ(form.DBEditCST->text(), "020");
    EXPECT_EQ(form.dblID_NCM_SH->currentIndex(), -1); // the product's own, to be chosen
    choose(form.dblID_NCM_SH, 1);
    // The on-line NCM button opens the maker's NCM look-up.
    bool consultaNcm = false;
    ModalRunner::setRunner([&](QDialog *d) {
        consultaNcm = qobject_cast<TfIntegraWeb_Korva_NCM *>(d) != nullptr;
        return int(QDialog::Rejected);
    });
    UserInput::clickOn(form.sbIntegraWebKorva_NCM);
    ModalRunner::setRunner(nullptr);
    EXPECT_TRUE(consultaNcm);
    clickTab(form.PaginaExtra, form.tshCadastroExtra);

    // The supplier stores the pending product first.
    type(form.edtCodigoFornecedor, "3");
    UserInput::clickOn(form.sbInserirFornecedor);
    EXPECT_TRUE(messages->contains("Fornecedor incluido com sucesso.")) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(count("PRODUTO_FORNECEDOR", "ID_PRODUTO = 42 and ID_FORNECEDOR = 3"), 1);
    EXPECT_EQ(productsReportsData().cdsRelProdFornecedores->recordCount(), 1);

    form.grab().save(QDir(m_dir.path()).filePath("cadproduto.png"));
    screenshotIfAsked(&form, "cadproduto");

    messages->clear();
    pressOn(&form, Qt::Key_F6);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(form.Paginas->currentWidget(), form.pagConsulta);

    EXPECT_EQ(scalar("select DESCRICAOLONGA from PRODUTO where ID = 42").toString(), "CAMISETA AZUL GOLA V");
    EXPECT_EQ(scalar("select CODBAR from PRODUTO where ID = 42").toString().trimmed(), "000042");
    EXPECT_EQ(scalar("select CST from PRODUTO where ID = 42").toString().trimmed(), "020");
    EXPECT_EQ(scalar("select ID_PRODUTOSETOR from PRODUTO where ID = 42").toInt(), 2);
    EXPECT_EQ(scalar("select ID_PRODUTOSUBSETOR from PRODUTO where ID = 42").toInt(), 2);
    EXPECT_EQ(scalar("select NCM_SH from PRODUTO where ID = 42").toString().trimmed(), "61091000");
    EXPECT_DOUBLE_EQ(scalar("select MARK_UP from PRODUTO where ID = 42").toDouble(), 50);
    EXPECT_EQ(count("LOG", "TABELA = 'Produto' and ACAO = 'I'"), 1);
    EXPECT_EQ(scalar("select CAMPOS from LOG where TABELA = 'Produto'").toString(), "ID Inseridos: ID:42");
    EXPECT_EQ(stockRow(42, 1), "7 8 12 13 2 2 S 0 1");
    EXPECT_EQ(stockRow(42, 2), "7 8 12 13 2 2 S 0 0");
    // The search result shows the new product alone.
    EXPECT_EQ(column(productsData().cdsProdutoConsResumo, "ID"), QStringList{"42"});
}

// A Simples Nacional shop is proposed a CSOSN from its filled list, not a normal-regime CST, and
// a new product's NCM is its own: the box stays empty until one is chosen, and saving without
// one says so.
TEST_F(CadProduto, ASimplesNacionalShopIsProposedItsCsosnAndChoosesTheNcm)
{
    IssuerConfigurationForTest emissor;
    emissor.set([](auto &r) { r.Emit_TipoRegime = "S"; });
    db().execute("set generator GEN_PRODUTO_ID to 41");
    TfCadProduto form;
    open(form);
    pressOn(&form, Qt::Key_F1);
    EXPECT_EQ(form.DBEditCST->text(), "0102");
    clickTab(form.PaginaExtra, form.tbsTributacaoCadastros);
    EXPECT_EQ(form.lbl_crt_empresa->text(), "Empresa Optante : Simples Nacional.");
    EXPECT_TRUE(form.dblID_CSOSN->isVisibleTo(&form));
    EXPECT_FALSE(form.dblID_CST_B->isVisibleTo(&form));
    EXPECT_EQ(form.dblID_CSOSN->count(), 10);
    EXPECT_TRUE(form.dblID_CSOSN->currentText().startsWith("102 - ")) << form.dblID_CSOSN->currentText().toStdString();
    EXPECT_EQ(form.dblID_NCM_SH->currentIndex(), -1);
    EXPECT_TRUE(form.dblID_NCM_SH->currentText().isEmpty());
    clickTab(form.PaginaExtra, form.tshCadastroExtra);

    UserInput::typeAndLeave(form.DBEditDescrECF, "camiseta azul");
    type(form.DBEditDescricaoLonga, "camiseta azul gola v");
    type(form.edtEstoquePRVenda, "12,00");
    messages->clear();
    pressOn(&form, Qt::Key_F6);
    EXPECT_TRUE(messages->contains("É necessário informar o NCM do Produto."))
        << messages->texts().join('\n').toStdString();
    EXPECT_NE(form.Paginas->currentWidget(), form.pagConsulta);

    clickTab(form.PaginaExtra, form.tbsTributacaoCadastros);
    choose(form.dblID_NCM_SH, 1);
    clickTab(form.PaginaExtra, form.tshCadastroExtra);
    type(form.edtCodigoFornecedor, "3");
    UserInput::clickOn(form.sbInserirFornecedor);
    messages->clear();
    pressOn(&form, Qt::Key_F6);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(scalar("select trim(CST) || '|' || ID_CST_A || '|' || ID_CST_CSOSN || '|' || NCM_SH "
                     "from PRODUTO where ID = 42")
                  .toString(),
              "0102|0|102|61091000");
}

TEST_F(CadProduto, PricesReachTheStockRowsAsTheSettingSays)
{
    struct Case
    {
        QVariant setting;
        QString empresa1, empresa2, produto;
    };
    const Case cases[] = {
        // Per company: only the current company's row follows the screen.
        {"S", "7 8 20 13", "5 6 20 0", "0 0 10 0"},
        // Shared prices: every company's row and the product row.
        {"N", "7 8 20 13", "7 8 20 13", "7 8 20 13"},
        // Anything else: every company's row; the product row keeps its own.
        {QVariant(), "7 8 20 13", "7 8 20 13", "0 0 10 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting.toString().toStdString());
        setting("USAR_PRECO_PROD_EMPRESA", c.setting);
        const int id = aProduct({.descricao = "CANECA " + c.setting.toString()});
        db().execute("update PRODUTOESTOQUE set PRVENDA = 20, PRVIAGEM = 0 where ID_PRODUTO = :pa0",
                     {id});
        db().execute("update PRODUTO set PRCOMPRA = 0, PRCUSTO = 0, PRVIAGEM = 0 where ID = :pa0", {id});
        aLink(id, 3);
        TfCadProduto form;
        open(form);
        productsData().LocalizaProdutoEmpresa_SemFornecedor(
            QStringLiteral(" and P.ID = %1").arg(id));
        pressOn(&form, Qt::Key_F2);
        ASSERT_TRUE(referenceLookups().cdsProduto->isEditing());
        EXPECT_EQ(form.edtEstoquePRVenda->text(), "20,00");
        type(form.edtEstoquePRCompra, "7,00");
        type(form.edtEstoquePRCusto, "8,00");
        type(form.edtEstoquePRViagem, "13,00");
        pressOn(&form, Qt::Key_F6);
        EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
        auto prices = [&](int empresa) { return stockRow(id, empresa).section(' ', 0, 3); };
        EXPECT_EQ(prices(1), c.empresa1);
        EXPECT_EQ(prices(2), c.empresa2);
        EXPECT_EQ(productPrices(id), c.produto);
        messages->clear();
    }
}

// The product's own sector is the one it was inserted with; a sector chosen later reaches the
// stock rows only, here the current company's, so each company keeps its own.
TEST_F(CadProduto, ALaterSectorReachesOnlyTheStockRowsOfTheCompany)
{
    setting("USAR_PRECO_PROD_EMPRESA", "S");
    const int id = aProduct({.descricao = "GARRAFA"});
    aLink(id, 3);
    TfCadProduto form;
    open(form);
    productsData().LocalizaProdutoEmpresa_SemFornecedor(QStringLiteral(" and P.ID = %1").arg(id));
    UserInput::press(form.Grid, Qt::Key_F2);
    ASSERT_TRUE(referenceLookups().cdsProduto->isEditing());
    // The sector chosen by its first letters, as a user picks it from the list.
    type(form.dblID_ProdutoSetor, "BEB");
    ASSERT_EQ(form.dblID_ProdutoSetor->currentData().toInt(), 2);
    UserInput::press(form.dblID_ProdutoSetor, Qt::Key_F6);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(scalar("select ID_PRODUTOSETOR from PRODUTO where ID = :pa0", {id}).toInt(), 1);
    EXPECT_EQ(stockRow(id, 1).section(' ', 4, 4), "2");
    EXPECT_EQ(stockRow(id, 2).section(' ', 4, 4), "1");
}

TEST_F(CadProduto, SavesAreRefusedWithTheirMessages)
{
    const int semGtin = aProduct({.descricao = "PRODUTO SEM GTIN", .codbar = "SEM GTIN"});
    const int outro = aProduct({.descricao = "PRODUTO COM BARRA", .codbar = "7891234567895"});
    (void)semGtin;
    TfCadProduto form;
    open(form);

    struct Case
    {
        const char *name;
        std::function<void(TfCadProduto &)> change;
        QString message;
    };
    const Case cases[] = {
        {"duplicate barcode", [&](TfCadProduto &f) { type(f.DBEditCodigoBarra, "7891234567895"); },
         QStringLiteral("Código de Barra já Existe :\nID : %1\nDESCRIÇÃO : PRODUTO COM BARRA").arg(outro)},
        {"minimum -1", [](TfCadProduto &f) { type(f.edtEstoqueMinimo, "-1"); },
         "Atenção...\nÉ necessário informar o Estoque Minino maior ou igual a zero (0)."},
        // The sub-sector box is read-only to the user: these two stand for what the screen's
        // own fill may leave in it.
        {"sub-sector *", [](TfCadProduto &f) { f.edtCodigoSubSetor->setText("*"); },
         "Atenção...\nÉ necessário informar Sub-Setor do Produto."},
        {"sub-sector empty", [](TfCadProduto &f) { f.edtCodigoSubSetor->clear(); },
         "Atenção...\nÉ necessário informar Sub-Setor do Produto."},
        {"empty purchase price", [](TfCadProduto &f) { type(f.edtEstoquePRCompra, ""); },
         "Atenção...\nÉ necessário informar o Preço de Compra."},
        {"empty take-away price", [](TfCadProduto &f) { type(f.edtEstoquePRViagem, ""); },
         "Atenção...\nÉ necessário informar o Preço de Viagem."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fill(form, "CAMISETA " + QString::fromLatin1(c.name));
        const int id = form.DBEditID->text().toInt();
        // The row stored for its supplier is all the database holds of it.
        const int produtos = count("PRODUTO");
        const int estoques = count("PRODUTOESTOQUE");
        messages->clear();
        c.change(form);
        pressOn(&form, Qt::Key_F6);
        EXPECT_TRUE(messages->contains(c.message)) << messages->texts().join('\n').toStdString();
        EXPECT_TRUE(referenceLookups().cdsProduto->isEditing());
        EXPECT_EQ(form.Paginas->currentWidget(), form.pagCadastro);
        EXPECT_EQ(count("PRODUTO"), produtos);
        EXPECT_EQ(count("PRODUTOESTOQUE"), estoques);
        EXPECT_EQ(count("LOG", "TABELA = 'Produto'"), 0);
        // Cancelling removes the row stored early and its links.
        pressOn(&form, Qt::Key_F5);
        EXPECT_EQ(count("PRODUTO", QStringLiteral("ID = %1").arg(id)), 0);
        EXPECT_EQ(count("PRODUTO_FORNECEDOR", QStringLiteral("ID_PRODUTO = %1").arg(id)), 0);
    }

    // No supplier.
    messages->clear();
    fill(form, "CAMISETA SEM FORNECEDOR", "12,50", "8,00", 0);
    pressOn(&form, Qt::Key_F6);
    EXPECT_TRUE(messages->contains("Atenção...\nÉ necessário informar o Fornecedor."));
    EXPECT_TRUE(referenceLookups().cdsProduto->isEditing());
    pressOn(&form, Qt::Key_F5);

    // Any number of products may go without GTIN; a cost of 0 saves a mark-up of 0.
    messages->clear();
    fill(form, "CAMISETA SEM GTIN", "12,50", "0,00");
    type(form.DBEditCodigoBarra, "SEM GTIN");
    const int id = form.DBEditID->text().toInt();
    messages->clear();
    pressOn(&form, Qt::Key_F6);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(count("PRODUTO", "CODBAR = 'SEM GTIN'"), 2);
    EXPECT_DOUBLE_EQ(scalar("select MARK_UP from PRODUTO where ID = :pa0", {id}).toDouble(), 0);
}

TEST_F(CadProduto, ThePhotoIsStoredWithItsSizeBelowTheLimit)
{
    TfCadProduto form;
    open(form);
    QString arquivo;
    form.escolherArquivoFoto = [&] { return arquivo; };

    fill(form, "CAMISETA COM FOTO");
    const int id = form.DBEditID->text().toInt();
    clickTab(form.PaginaExtra, form.tbsFoto);
    messages->clear();
    arquivo = jpegOfSize(102000);
    UserInput::clickOn(form.sbInserirFoto);
    EXPECT_TRUE(messages->contains("Atenção... \nTamanho da imagem excedeu 100Kb"));
    EXPECT_DOUBLE_EQ(referenceLookups().cdsProduto->fieldByName("FOTO_SIZE")->asFloat(), 0);

    messages->clear();
    arquivo = jpegOfSize(101999);
    UserInput::clickOn(form.sbInserirFoto);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(form.DBEditFotoSize->text().left(3), "102");
    clickTab(form.PaginaExtra, form.tshCadastroExtra);
    pressOn(&form, Qt::Key_F6);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(scalar("select FOTO_SIZE from PRODUTO where ID = :pa0", {id}).toDouble(), 102);
    QImage stored;
    EXPECT_TRUE(stored.loadFromData(scalar("select FOTO from PRODUTO where ID = :pa0", {id}).toByteArray()));
    EXPECT_EQ(stored.size(), QSize(40, 40));

    // Outside an insert or edit (the product viewed) the photo cannot change.
    pressOn(&form, Qt::Key_F4);
    clickTab(form.PaginaExtra, form.tbsFoto);
    UserInput::clickOn(form.sbInserirFoto);
    EXPECT_TRUE(messages->contains("Para inserir foto tem que estar em mode de Inclusão/Alteração."));

    // Taking it out clears the stored photo at the next save.
    pressOn(&form, Qt::Key_F2);
    clickTab(form.PaginaExtra, form.tbsFoto);
    UserInput::clickOn(form.sbExcluirFoto);
    pressOn(&form, Qt::Key_F6);
    EXPECT_TRUE(scalar("select FOTO from PRODUTO where ID = :pa0", {id}).isNull());
    EXPECT_DOUBLE_EQ(scalar("select FOTO_SIZE from PRODUTO where ID = :pa0", {id}).toDouble(), 0);
}

// The turnover figures are those of the product they were worked out for: showing the related
// products or the photo of a product clears them.
TEST_F(CadProduto, RelatedProductsAndPhotoTabsClearTheTurnoverFigures)
{
    TfCadProduto form;
    open(form);
    fill(form, "CAFETEIRA");
    pressOn(&form, Qt::Key_F6);
    pressOn(&form, Qt::Key_F4);
    auto *giro30 = form.findChild<QLineEdit *>("editGiroQtd30d");
    auto *saida150 = form.findChild<QLineEdit *>("editSaidaQtd150d");
    ASSERT_TRUE(giro30 && saida150);
    for (QWidget *aba : {static_cast<QWidget *>(form.tbsProdutoRelacionado),
                         static_cast<QWidget *>(form.tbsFoto)}) {
        // The figures another product left.
        giro30->setText("25,00");
        saida150->setText("15,00");
        clickTab(form.PaginaExtra, aba);
        EXPECT_EQ(giro30->text(), "0,00") << aba->objectName().toStdString();
        EXPECT_EQ(saida150->text(), "0,00") << aba->objectName().toStdString();
        clickTab(form.PaginaExtra, form.tshCadastroExtra);
    }
}

TEST_F(CadProduto, SuppliersAndRelatedProductsAreWrittenAtOnce)
{
    const int caneca = aProduct({.descricao = "CANECA"});
    TfCadProduto form;
    open(form);
    fill(form, "KIT CAFE");
    const int id = form.DBEditID->text().toInt();

    // The same supplier twice, and one that does not exist.
    messages->clear();
    type(form.edtCodigoFornecedor, "3");
    UserInput::clickOn(form.sbInserirFornecedor);
    EXPECT_TRUE(messages->contains("Atenção...\nCódigo do Fornecedor já cadastrado para o produto."));
    type(form.edtCodigoFornecedor, "99");
    UserInput::clickOn(form.sbInserirFornecedor);
    EXPECT_TRUE(messages->contains("Atenção...\nCódigo do Fornecedor não localizado."));
    EXPECT_EQ(count("PRODUTO_FORNECEDOR", QStringLiteral("ID_PRODUTO = %1").arg(id)), 1);

    // A link the database refuses is told, never taken for a success.
    db().execute("create exception E_TESTE_FORN 'fornecedor bloqueado'");
    db().execute("create trigger T_TESTE_FORN for PRODUTO_FORNECEDOR before insert as "
                 "begin if (new.ID_FORNECEDOR = 4) then exception E_TESTE_FORN; end");
    messages->clear();
    type(form.edtCodigoFornecedor, "4");
    UserInput::clickOn(form.sbInserirFornecedor);
    EXPECT_FALSE(messages->contains("Fornecedor incluido com sucesso."));
    EXPECT_TRUE(messages->contains("fornecedor bloqueado")) << messages->texts().join('\n').toStdString();

    // Related products: the quantity first, then the product.
    // Their page shows outside an insert or edit: the product saved and viewed.
    pressOn(&form, Qt::Key_F6);
    pressOn(&form, Qt::Key_F4);
    clickTab(form.PaginaExtra, form.tbsProdutoRelacionado);
    messages->clear();
    type(form.edtID_Produto_Relacionado, QString::number(caneca));
    type(form.editQuantidade, "0");
    UserInput::clickOn(form.sbInserirProdRelacionado);
    EXPECT_TRUE(messages->contains("A quantidade deve ser maior que zero!"));
    type(form.editQuantidade, "0,5");
    UserInput::clickOn(form.sbInserirProdRelacionado);
    EXPECT_DOUBLE_EQ(scalar("select QUANTIDADE from PRODUTO_RELACIONADO where ID_PRODUTO = :pa0 "
                            "and ID_PRODUTO_RELACIONADO = :pa1",
                            {id, caneca})
                         .toDouble(),
                     0.5);
    EXPECT_EQ(scalar("select ITEM_VIAGEM from PRODUTO_RELACIONADO where ID_PRODUTO = :pa0", {id})
                  .toString(),
              "P");
    type(form.edtID_Produto_Relacionado, QString::number(caneca));
    type(form.editQuantidade, "1");
    UserInput::clickOn(form.sbInserirProdRelacionado);
    EXPECT_TRUE(messages->contains("Atenção...\nCódigo do Produto Relacionado já cadastrado para o produto."));
    EXPECT_EQ(count("PRODUTO_RELACIONADO", QStringLiteral("ID_PRODUTO = %1").arg(id)), 1);

    // Removing a supplier asks first and writes its audit row.
    pressOn(&form, Qt::Key_F2);
    clickTab(form.PaginaExtra, form.tshCadastroExtra);
    ASSERT_TRUE(clickRowOf(form.JvGridProdForn, "ID_FORNECEDOR", 3));
    messages->answerYes();
    UserInput::clickOn(form.sbExcluirFornecedor);
    EXPECT_EQ(count("PRODUTO_FORNECEDOR", QStringLiteral("ID_PRODUTO = %1").arg(id)), 0);
    EXPECT_EQ(count("LOG", "TABELA = 'Produto-Fornecedor' and ACAO = 'D'"), 1);
}

TEST_F(CadProduto, TheSuggestedSalePriceIsTheOneSaved)
{
    setting("USARMARGEMSUBSETOR", "N");
    setting("PRODUTO_MARGEM_PARA_VENDA", 50);
    TfCadProduto form;
    open(form);
    fill(form, "CANECA GRANDE", "0,00", "8,00");
    const int id = form.DBEditID->text().toInt();
    // Typing the purchase price and leaving it suggests the sale price with the margin.
    UserInput::typeAndLeave(form.edtEstoquePRCompra, "10");
    EXPECT_EQ(form.edtEstoquePRCompra->text(), "10,00");
    EXPECT_EQ(form.edtEstoquePRVenda->text(), "15,00");
    messages->clear();
    pressOn(&form, Qt::Key_F6);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(stockRow(id, 1).section(' ', 0, 2), "10 8 15");
}

// A long list shows its first packet and reads no more while the screen waits: the next rows
// come as the user scrolls to the last one shown or asks for them ("Próximo pacote", the last
// row), so that a search that finds many rows holds about what the screen shows.
TEST_F(CadProduto, ALongListReadsItsRowsAsTheUserScrollsOrAsks)
{
    // Two hundred and fifty active products, listed by description.
    for (int i = 250; i >= 1; --i)
        aProduct({.descricao = QStringLiteral("ITEM %1").arg(i, 3, 10, QLatin1Char('0')),
                  .empresas = {1}});
    TfCadProduto form;
    open(form);
    chooseRow(form.cbxCampos, form.cbxCampos->findText("Produto Ativos"));
    UserInput::clickOn(form.bbLocalizar);
    ClientDataSet *lista = productsData().cdsProdutoConsResumo;
    const auto linhas = [&] { return form.Grid->model()->rowCount(); };
    EXPECT_EQ(linhas(), 100);
    EXPECT_EQ(form.StatusPanel1->text(), "Quantidade de Registros : 100 (há mais registros)");
    EXPECT_TRUE(form.LProximoPacote->isVisible());
    EXPECT_EQ(lista->fieldByName("DESCRICAOLONGA")->asString(), "ITEM 001");
    screenshotIfAsked(&form, "cadproduto_lista_pacote");
    // Idle, nothing more is read.
    for (int round = 0; round < 50; ++round)
        QApplication::processEvents();
    EXPECT_EQ(linhas(), 100);

    // "Próximo pacote": a hundred more.
    UserInput::clickLink(form.LProximoPacote);
    EXPECT_EQ(linhas(), 200);
    EXPECT_EQ(form.Pacotes, 100);
    EXPECT_EQ(form.StatusPanel1->text(), "Quantidade de Registros : 200 (há mais registros)");

    // Down to the last row shown: the rest comes, and the count is whole.
    form.Grid->setFocus();
    UserInput::press(form.Grid, Qt::Key_End, Qt::ControlModifier);
    for (int round = 0; round < 200 && lista->canFetchMore(); ++round)
        QApplication::processEvents();
    EXPECT_EQ(linhas(), 250);
    EXPECT_EQ(form.StatusPanel1->text(), "Quantidade de Registros : 250");
    EXPECT_FALSE(form.LProximoPacote->isVisible());

    // The last row asked for comes at once, read backwards with its packet; the rows between
    // come while the screen is idle.
    UserInput::clickOn(form.bbLocalizar);
    EXPECT_EQ(linhas(), 100);
    lista->last();
    EXPECT_EQ(lista->fieldByName("DESCRICAOLONGA")->asString(), "ITEM 250");
    EXPECT_EQ(form.StatusPanel1->text(), "Quantidade de Registros : 200 (carregando...)");
    for (int round = 0; round < 200 && lista->canFetchMore(); ++round)
        QApplication::processEvents();
    EXPECT_EQ(linhas(), 250);
    EXPECT_EQ(lista->fieldByName("DESCRICAOLONGA")->asString(), "ITEM 250");
    EXPECT_EQ(form.StatusPanel1->text(), "Quantidade de Registros : 250");
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
}

// The product search reaches its rows through an index wherever one can serve, so that the
// catalogue is never read whole for an equality, a start, a price or a brand: a barcode or a
// description typed in any case, the company's price, the brand's products. "%" and "_" typed
// are only characters; a price is read as it is typed in Brazil, and one that reads two ways is
// refused.
TEST_F(CadProduto, TheSearchReachesProductsThroughIndexesAndReadsWhatIsTypedAsMeant)
{
    for (int i = 1; i <= 120; ++i)
        aProduct({.descricao = QStringLiteral("ITEM %1").arg(i, 3, 10, QLatin1Char('0')),
                  .codbar = QStringLiteral("789%1").arg(i, 10, 10, QLatin1Char('0')),
                  .empresas = {1},
                  .prVenda = 10.0 + i,
                  .ref = QStringLiteral("REF-%1").arg(i)});
    aProduct({.descricao = "ARMARIO 10% OFF", .codbar = "AB-12", .empresas = {1}, .prVenda = 1234,
              .marca = 2});
    TfCadProduto form;
    open(form);
    struct Busca
    {
        const char *campo, *tipo, *texto;
        QStringList achados; // descriptions, in the list's order
        bool indice;         // reached through indexes alone
    };
    QStringList item11x;
    for (int i = 110; i <= 119; ++i)
        item11x << QStringLiteral("ITEM %1").arg(i);
    const Busca buscas[] = {
        {"Código de Barra", "igual", "7890000000042", {"ITEM 042"}, true},
        {"Código de Barra", "igual", "ab-12", {"ARMARIO 10% OFF"}, true},
        {"Código de Barra", "que inicie com a(s) palavra(s)", "789000000011", item11x, true},
        {"Descrição Longa", "que inicie com a(s) palavra(s)", "item 11", item11x, true},
        {"Descrição Curta", "igual", "item 042", {"ITEM 042"}, true},
        {"Referencia do Fabricante", "que inicie com a(s) palavra(s)", "ref-11",
         QStringList{"ITEM 011"} + item11x, true},
        // 10 + i above 128: items 119 and 120, then the wardrobe, in the order of the price.
        {"Preço de Venda", "maior", "128", {"ITEM 119", "ITEM 120", "ARMARIO 10% OFF"}, true},
        {"Preço de Venda", "igual", "1.234", {"ARMARIO 10% OFF"}, true},
        {"Preço de Venda", "maior ou igual", "1.234,00", {"ARMARIO 10% OFF"}, true},
        {"Marca / Fabricante", "igual", "outra marca", {"ARMARIO 10% OFF"}, true},
        {"Descrição Longa", "que contenha a(s) palavra(s)", "_", {}, false},
        {"Descrição Longa", "que contenha a(s) palavra(s)", "10%", {"ARMARIO 10% OFF"}, false},
    };
    for (const Busca &b : buscas) {
        const qint64 produtos = rowsRead("PRODUTO"), estoque = rowsRead("PRODUTOESTOQUE");
        chooseRow(form.cbxCampos, form.cbxCampos->findText(QString::fromUtf8(b.campo)));
        chooseRow(form.cboxTipoConsulta, form.cboxTipoConsulta->findText(QString::fromUtf8(b.tipo)));
        UserInput::type(form.edtPesquisa, QString::fromUtf8(b.texto));
        messages->clear();
        UserInput::press(form.edtPesquisa, Qt::Key_Return);
        const QString onde = QStringLiteral("%1 %2 \"%3\"").arg(b.campo, b.tipo, b.texto);
        EXPECT_EQ(column(productsData().cdsProdutoConsResumo, "DESCRICAOLONGA"), b.achados)
            << onde.toStdString() << messages->texts().join('\n').toStdString();
        // Reached through indexes, a search reads about the rows it lists, far fewer than the
        // catalogue's 121; a word anywhere in a description has no index to serve it, and
        // every product is read.
        if (b.indice) {
            EXPECT_LT(rowsRead("PRODUTO") - produtos, 30) << onde.toStdString();
            EXPECT_LT(rowsRead("PRODUTOESTOQUE") - estoque, 30) << onde.toStdString();
        } else {
            EXPECT_GE(rowsRead("PRODUTO") - produtos, 121) << onde.toStdString();
        }
        EXPECT_EQ(messages->texts(), b.achados.isEmpty()
                                         ? QStringList{"Nenhum registro de produto foi localizado."}
                                         : QStringList())
            << onde.toStdString();
    }

    screenshotIfAsked(&form, "cadproduto_pesquisa");

    // A price that reads two ways is refused, saying how to type it; the list stays as it was.
    chooseRow(form.cbxCampos, form.cbxCampos->findText("Preço de Venda"));
    chooseRow(form.cboxTipoConsulta, form.cboxTipoConsulta->findText("igual"));
    UserInput::type(form.edtPesquisa, "1,234.56");
    messages->clear();
    UserInput::press(form.edtPesquisa, Qt::Key_Return);
    EXPECT_EQ(messages->texts(),
              QStringList{"Atenção... \"1,234.56\" pode ser lido de mais de um jeito: informe o "
                          "valor a pesquisar em \"Preço de Venda\" com o ponto só entre os "
                          "milhares e a vírgula antes dos decimais, como em 1.234,56."});
    EXPECT_TRUE(form.edtPesquisa->hasFocus());
}

// Two products in a row, each with the barcode the scanner sends into "Código de Barra" right
// after F1: the code the registry proposes is replaced, never joined, also when the focus was
// left in the box by the save before (the supplier's button puts it there). A code longer than
// the box takes is refused with a message, whole, and nothing is saved with it cut.
TEST_F(CadProduto, BarcodesScannedAfterF1ReplaceTheProposedCodeAndTooLongOnesAreRefused)
{
    TfCadProduto form;
    open(form);
    const QStringList codigos = {"7891000100400", "7891000100417"};
    for (const QString &codigo : codigos) {
        SCOPED_TRACE(codigo.toStdString());
        pressOn(&form, Qt::Key_F1);
        ASSERT_TRUE(form.DBEditCodigoBarra->hasFocus());
        const QString proposto = form.DBEditCodigoBarra->text();
        EXPECT_EQ(proposto, form.DBEditID->text().rightJustified(6, '0'));
        UserInput::scanHere(codigo);
        EXPECT_EQ(form.DBEditCodigoBarra->text(), codigo);
        // Enter went on to the short description (the window's focus: the check's passing
        // window may leave the screen inactive here, where no window manager gives it back).
        EXPECT_EQ(form.focusWidget(), form.DBEditDescrECF);
        type(form.DBEditDescrECF, "meia " + codigo.right(3));
        type(form.DBEditDescricaoLonga, "meia " + codigo.right(3));
        type(form.edtEstoquePRCusto, "8,00");
        type(form.edtEstoquePRVenda, "12,50");
        choose(form.dblID_NCM_SH, 1); // a new product's NCM is chosen by the user
        type(form.edtCodigoFornecedor, "3");
        UserInput::clickOn(form.sbInserirFornecedor);
        screenshotIfAsked(&form, "cadproduto-codigo-lido");
        pressOn(&form, Qt::Key_F6);
        EXPECT_EQ(form.Paginas->currentWidget(), form.pagConsulta) << messages->texts().join('\n').toStdString();
    }
    EXPECT_EQ(column(productsReportsData().cdsRelProdFornecedores, "ID_FORNECEDOR"), QStringList{"3"});
    QStringList gravados;
    auto q = db().query("select CODBAR from PRODUTO where DESCRICAOECF starting with 'MEIA' order by ID");
    while (q.next())
        gravados << q.value(0).toString().trimmed();
    EXPECT_EQ(gravados, codigos);

    // A code of 17: shown whole and refused by its Enter, then by the save; the next scan
    // replaces it.
    messages->clear();
    pressOn(&form, Qt::Key_F1);
    UserInput::scanHere("78910001004001234");
    EXPECT_EQ(form.DBEditCodigoBarra->text(), "78910001004001234");
    const QString recusa = "Atenção...\nO código de barra \"78910001004001234\" tem 17 caracteres; este "
                           "campo aceita no máximo 14.\nO código não foi usado.";
    EXPECT_EQ(messages->count(recusa), 1) << messages->texts().join('\n').toStdString();
    EXPECT_TRUE(form.DBEditCodigoBarra->hasFocus());
    type(form.DBEditDescrECF, "lenco");
    type(form.DBEditDescricaoLonga, "lenco");
    type(form.edtEstoquePRCusto, "8,00");
    type(form.edtEstoquePRVenda, "12,50");
    choose(form.dblID_NCM_SH, 1);
    pressOn(&form, Qt::Key_F6);
    EXPECT_EQ(messages->count(recusa), 2) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(count("PRODUTO", "DESCRICAOECF = 'LENCO'"), 0);
    EXPECT_TRUE(form.DBEditCodigoBarra->hasFocus());
    UserInput::scanHere("7891000100424");
    EXPECT_EQ(form.DBEditCodigoBarra->text(), "7891000100424");
    type(form.edtCodigoFornecedor, "3");
    UserInput::clickOn(form.sbInserirFornecedor);
    pressOn(&form, Qt::Key_F6);
    EXPECT_EQ(scalar("select CODBAR from PRODUTO where DESCRICAOECF = 'LENCO'").toString().trimmed(),
              "7891000100424")
        << messages->texts().join('\n').toStdString();
    screenshotIfAsked(&form, "cadproduto-lista");
}
