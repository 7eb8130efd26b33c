/*
 * Builds and runs the inventory screen: a header row with month, year and file location, and under
 * it the items, each a product with quantity and unit value. Three shared datasets of stockData()
 * carry the data: one for the header, one through which items are written, and a query result that
 * feeds the grid and the exported text file. A barcode lookup fills the item boxes and the members
 * m_produto, m_fornecedor and m_prVenda, and saving the item turns them into a row. The header is
 * applied before items are added, and the grid's query is run again after items change, because it
 * does not follow the written dataset by itself.
 */
#include "products/stock/CadInventario.h"
#include "core/ScreenRights.h"

#include "core/ScreenProgress_Informar.h"
#include "core/ScreenRegistry.h"
#include "data/DMServer.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberSpinBox.h"
#include "products/registry/ProductsData.h"
#include "products/stock/BarcodeInput.h"
#include "products/stock/InventarioArquivo.h"
#include "products/stock/StockData.h"
#include "screens/ConsultaProduto.h"
#include "data/ClientSession.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace {

ClientDataSet *cabecalho()
{
    return stockData().cdsInventario;
}

// The rows that are appended, deleted and applied. The grid does not show this dataset but the one
// from vista(), so a change made here is visible only after ConsInventarioItensID runs again.
ClientDataSet *itens()
{
    return stockData().cdsInventario_Itens;
}

ClientDataSet *vista()
{
    return stockData().cdsConsInventarioItens;
}

// Writes a dataset's changes; on a refusal the database's message comes back in *erro
// instead of the general save-error message.
bool aplica(ClientDataSet *ds, QString *erro)
{
    // The dataset is shared, so its own error handler is kept and put back after the apply. The
    // temporary handler captures the caller's erro pointer, which must not stay behind once the
    // caller has returned.
    const auto anterior = ds->onReconcileError;
    ds->onReconcileError = [erro](ClientDataSet &, const DatabaseError &e, UpdateKind,
                                  ReconcileAction &acao) {
        *erro = e.message();
        acao = ReconcileAction::Cancel;
    };
    // A refusal can arrive as a count from applyUpdates or as a thrown Error. Both end up as a
    // count above zero, with the message in *erro, so callers test just one result.
    int recusas = 0;
    try {
        recusas = ds->applyUpdates(0);
    } catch (const Error &e) {
        *erro = e.message();
        recusas = 1;
    }
    ds->onReconcileError = anterior;
    // Drops the refused change from the pending ones. Left there, it would be sent again with the
    // next apply and make an unrelated save fail too.
    if (recusas > 0)
        ds->cancelUpdates();
    return recusas == 0;
}

// The small wait window with a text, closed when the scope ends.
class Aguarde
{
public:
    explicit Aguarde(const QString &texto) : m_janela(std::make_unique<TfScreenProgress_Informar>())
    {
        m_janela->lblInformacao->setText(texto);
        m_janela->show();
        // The work that follows runs in the same thread and keeps the event loop from turning, so
        // the window has to be painted here or its text might not appear until the work is over.
        QApplication::processEvents();
    }
    void informa(const QString &texto)
    {
        m_janela->lblInformacao->setText(texto);
        QApplication::processEvents();
    }

private:
    // Destroying the window closes it. Callers therefore open a block around the slow work, so
    // that the wait window is gone before the result message is shown.
    std::unique_ptr<TfScreenProgress_Informar> m_janela;
};

double valorCampo(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByLiteral(nome)->asFloat();
}

QDoubleSpinBox *caixaNumero(QWidget *parent, const char *nome, int casas)
{
    auto *e = new NumberSpinBox(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDecimals(casas);
    // A QDoubleSpinBox accepts 0 to 99.99 by default and clamps what lies outside. The wide range
    // lets large values through, and negative ones too, since the stock figure is loaded into the
    // quantity box as it comes.
    e->setRange(-1e12, 1e12);
    e->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Brazilian format: the decimal separator is a comma, so 2.5 is shown as 2,5 whatever the
    // system's locale is.
    e->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    e->setMinimumWidth(120);
    return e;
}

} // namespace

TfCadInventario::TfCadInventario(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fCadInventario"));
    setWindowTitle(QStringLiteral("Inventário"));
    ClientDataSet *ds = cabecalho();
    const std::pair<const char *, const char *> rotulos[] = {{"ID", "Código"},
                                                             {"MES", "Mês"},
                                                             {"ANO", "Ano"},
                                                             {"DATAGERACAO", "Data Geração"},
                                                             {"LOCALARQUIVO", "Local Arquivo"}};
    // The labels are set before the boxes are built, because the edit lambda below takes each
    // caption from displayLabel().
    for (const auto &[f, r] : rotulos)
        ds->fieldByName(QString::fromLatin1(f))->setDisplayLabel(QString::fromUtf8(r));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("MES"), QStringLiteral("ANO"),
                                   QStringLiteral("DATAGERACAO"), QStringLiteral("LOCALARQUIVO")});
    PaginaExtra->setVisible(false);

    GroupBox1->setTitle(QStringLiteral("  Dados do Inventário  "));
    auto *layout = new QVBoxLayout(GroupBox1);
    auto *dados = new QGroupBox(QStringLiteral("  Cabeçalho  "), GroupBox1);
    auto *grade = new QGridLayout(dados);
    // Creates a box bound to a header field, with its caption in row 0 and the box in row 1 of the
    // same column. A largura of 0 means no maximum width: LOCALARQUIVO uses it and, with the
    // stretch on column 4, takes the remaining space.
    auto edit = [&](const char *nome, const char *f, int coluna, int largura) {
        auto *e = new QLineEdit(dados);
        e->setObjectName(QString::fromLatin1(nome));
        FieldBinding::bind(e, ds, QString::fromLatin1(f));
        if (largura > 0)
            e->setMaximumWidth(largura);
        grade->addWidget(new QLabel(ds->fieldByName(QString::fromLatin1(f))->displayLabel(), dados), 0, coluna);
        grade->addWidget(e, 1, coluna);
        return e;
    };
    DBEditID = edit("DBEditID", "ID", 0, 100);
    DBEditID->setReadOnly(true);
    DBEditMes = edit("DBEditMes", "MES", 1, 60);
    DBEditAno = edit("DBEditAno", "ANO", 2, 80);
    DBEditDataGeracao = edit("DBEditDataGeracao", "DATAGERACAO", 3, 110);
    DBEditDataGeracao->setReadOnly(true);
    DBEditLocalArquivo = edit("DBEditLocalArquivo", "LOCALARQUIVO", 4, 0);
    grade->setColumnStretch(4, 1);
    layout->addWidget(dados);

    auto *item = new QGroupBox(QStringLiteral("  Item  "), GroupBox1);
    auto *linhas = new QGridLayout(item);
    EdtCodigoBarra = new QLineEdit(item);
    EdtCodigoBarra->setObjectName(QStringLiteral("EdtCodigoBarra"));
    // Installed without a refusal test, so this screen filters the characters but does not lock
    // the box.
    BarcodeInput::install(EdtCodigoBarra);
    bbLocalizaProduto = new QPushButton(QStringLiteral("..."), item);
    bbLocalizaProduto->setObjectName(QStringLiteral("bbLocalizaProduto"));
    bbLocalizaProduto->setAutoDefault(false);
    bbLocalizaProduto->setMaximumWidth(32);
    lblProduto = new QLabel(item);
    lblProduto->setObjectName(QStringLiteral("lblProduto"));
    editItemQuantidade = caixaNumero(item, "editItemQuantidade", 4);
    editItemValorItem = caixaNumero(item, "editItemValorItem", 6);
    editItemValorTotal = caixaNumero(item, "editItemValorTotal", 4);
    editItemValorTotal->setReadOnly(true);
    btGravarItem = new QPushButton(QStringLiteral("Gravar Item"), item);
    btGravarItem->setObjectName(QStringLiteral("btGravarItem"));
    BtnInserirCCe = new QPushButton(QStringLiteral("Inserir (Todos Produtos)"), item);
    BtnInserirCCe->setObjectName(QStringLiteral("BtnInserirCCe"));
    btnExcluirCCe = new QPushButton(QStringLiteral("Excluir (Todos Produtos)"), item);
    btnExcluirCCe->setObjectName(QStringLiteral("btnExcluirCCe"));
    // In a dialog, an auto-default button can be pressed by the Enter key. Switching this off
    // keeps typing in the item boxes from starting one of these steps, two of which act on all
    // products.
    for (QPushButton *b : {btGravarItem, BtnInserirCCe, btnExcluirCCe})
        b->setAutoDefault(false);
    linhas->addWidget(new QLabel(QStringLiteral("Código de Barra"), item), 0, 0);
    auto *barra = new QHBoxLayout;
    barra->addWidget(EdtCodigoBarra);
    barra->addWidget(bbLocalizaProduto);
    linhas->addLayout(barra, 1, 0);
    linhas->addWidget(new QLabel(QStringLiteral("Quantidade"), item), 0, 1);
    linhas->addWidget(editItemQuantidade, 1, 1);
    linhas->addWidget(new QLabel(QStringLiteral("Valor Unitário"), item), 0, 2);
    linhas->addWidget(editItemValorItem, 1, 2);
    linhas->addWidget(new QLabel(QStringLiteral("Valor Total"), item), 0, 3);
    linhas->addWidget(editItemValorTotal, 1, 3);
    linhas->addWidget(btGravarItem, 1, 4);
    linhas->addWidget(lblProduto, 2, 0, 1, 4);
    auto *todos = new QHBoxLayout;
    todos->addWidget(BtnInserirCCe);
    todos->addWidget(btnExcluirCCe);
    todos->addStretch(1);
    linhas->addLayout(todos, 3, 0, 1, 5);
    linhas->setColumnStretch(5, 1);
    layout->addWidget(item);

    GridItens = new DataGrid(GroupBox1);
    GridItens->setObjectName(QStringLiteral("GridItens"));
    GridItens->setReadOnly(true);
    GridItens->setDataSet(vista());
    // With this policy a right click lists the actions added to the grid, which is how
    // ExcluirItem1 is reached.
    GridItens->setContextMenuPolicy(Qt::ActionsContextMenu);
    ExcluirItem1 = new QAction(QStringLiteral("Excluir Item"), GridItens);
    ExcluirItem1->setObjectName(QStringLiteral("ExcluirItem1"));
    GridItens->addAction(ExcluirItem1);
    layout->addWidget(GridItens, 1);

    Handlers::onEnter(EdtCodigoBarra, [this] { EdtCodigoBarraEnter(); });
    Handlers::connect(bbLocalizaProduto, &QPushButton::clicked, this, [this] { bbLocalizaProdutoClick(); });
    // Quantity and unit value share one handler, as a change to either alters the total.
    Handlers::connect(editItemValorItem, &QDoubleSpinBox::editingFinished, this,
                      [this] { editItemValorItemExit(); });
    Handlers::connect(editItemQuantidade, &QDoubleSpinBox::editingFinished, this,
                      [this] { editItemValorItemExit(); });
    Handlers::connect(btGravarItem, &QPushButton::clicked, this, [this] { btGravarItemClick(); });
    Handlers::connect(BtnInserirCCe, &QPushButton::clicked, this, [this] { BtnInserirCCeClick(); });
    Handlers::connect(btnExcluirCCe, &QPushButton::clicked, this, [this] { btnExcluirCCeClick(); });
    Handlers::connect(ExcluirItem1, &QAction::triggered, this, [this] { ExcluirItem1Click(); });
}

int TfCadInventario::inventario() const
{
    return cabecalho()->fieldByName(QStringLiteral("ID"))->asInteger();
}

void TfCadInventario::FormShow()
{
    // Closing and opening again fetches the headers afresh. It comes before the base's FormShow so
    // that the base works on an open dataset.
    cabecalho()->close();
    cabecalho()->open();
    TfFormBase::FormShow();
}

void TfCadInventario::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    // The base has to start the new row first, since a field can be set only while the row is
    // being inserted or edited. The bound box is read-only, so the date comes from here and not
    // from typing.
    cabecalho()->fieldByName(QStringLiteral("DATAGERACAO"))->setAsDate(QDate::currentDate());
}

void TfCadInventario::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    // Hidden again after the base's step, as in the constructor, so that the extra page stays out
    // of sight whenever the record page is shown.
    PaginaExtra->setVisible(false);
    recarregaItens();
    sInserirAlterarItem = QStringLiteral("I");
}

// Loads the written rows and the grid's rows for the same inventory and company. Both are needed
// when the current header changes, or one of them would still hold the items of the former
// inventory.
void TfCadInventario::recarregaItens()
{
    const int empresa = clientSession().idEmpresa_DM;
    stockData().SelecionaInventarioItensID(inventario(), empresa);
    stockData().ConsInventarioItensID(inventario(), empresa);
}

void TfCadInventario::limpaItem()
{
    EdtCodigoBarra->setEnabled(true);
    EdtCodigoBarra->clear();
    lblProduto->clear();
    editItemQuantidade->setValue(0);
    editItemValorItem->setValue(0);
    editItemValorTotal->setValue(0);
    // Zero means that no product is looked up. btGravarItemClick refuses it, so after a save the
    // next item needs a new lookup before it can be stored.
    m_produto = 0;
    EdtCodigoBarra->setFocus();
}

// Looks the barcode up among the current company's products and fills the item boxes. An unknown
// code, a service or an inactive product ends with m_produto at 0, which keeps it from being saved
// as an item.
void TfCadInventario::EdtCodigoBarraEnter()
{
    const QString codbar = EdtCodigoBarra->text().trimmed();
    if (codbar.isEmpty()) {
        // With an empty box the search dialog opens instead. It only writes the chosen barcode
        // into the box, so this method has to run once more to load that product.
        bbLocalizaProdutoClick();
        EdtCodigoBarra->setFocus();
        return;
    }
    ClientDataSet *p = DMServer->sdsConsProduto;
    {
        Aguarde aguarde(QStringLiteral("Pesquisando código de barra..."));
        // The company and the barcode are bound in list order, :pa0 and then :pa1, so the typed
        // text does not become part of the SQL.
        if (!productsData().LocalizaProdutoEmpresa_SDS(QStringLiteral(" and PE.id_empresa = :pa0 and P.CODBAR = :pa1"),
                                                  {clientSession().idEmpresa_DM, codbar})) {
            m_produto = 0;
        } else {
            // Should several products match the code, the first row is taken.
            p->first();
            m_produto = p->fieldByName(QStringLiteral("ID"))->asInteger();
        }
    }
    if (m_produto == 0) {
        Messages::bringApplicationToFront();
        Messages::information(QStringLiteral("Atenção...\nCódigo de barra não encontrado."));
        EdtCodigoBarra->setFocus();
        return;
    }
    if (p->fieldByName(QStringLiteral("SERVICO"))->asString() == QLatin1String("S")) {
        m_produto = 0;
        Messages::bringApplicationToFront();
        Messages::information(QStringLiteral("Atenção...\nCódigo de barra está definido como \"SERVIÇO\"."));
        EdtCodigoBarra->setFocus();
        return;
    }
    if (p->fieldByName(QStringLiteral("ATIVO"))->asString() == QLatin1String("N")) {
        m_produto = 0;
        Messages::bringApplicationToFront();
        Messages::information(QStringLiteral("Atenção...\nO código de barra está \"INATIVO\"."));
        EdtCodigoBarra->setFocus();
        return;
    }
    // Supplier and sale price have no box on the screen. They wait in members until
    // btGravarItemClick writes them into the item, so they must come from the same lookup as
    // m_produto.
    m_fornecedor = p->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asInteger();
    m_prVenda = valorCampo(p, "PRVENDA");
    const double estoque = valorCampo(p, "ESTOQUE");
    const double compra = valorCampo(p, "PRCOMPRA");
    lblProduto->setText(QStringLiteral("Produto: ") + p->fieldByName(QStringLiteral("DESCRICAOECF"))->asString().trimmed()
                        + QStringLiteral("  Estoque: ") + QString::number(estoque));
    // The current stock and purchase price are only suggestions, and the user can type over them.
    // With a stock of 12 and a price of 2.5 the total starts at 30. The quantity is then selected,
    // so typing replaces it.
    editItemQuantidade->setValue(estoque);
    editItemValorItem->setValue(compra);
    editItemValorTotal->setValue(estoque * compra);
    editItemQuantidade->setFocus();
    editItemQuantidade->selectAll();
}

void TfCadInventario::bbLocalizaProdutoClick()
{
    TfConsultaProduto dialog(this);
    dialog.cbxCampos->setCurrentIndex(5);
    dialog.cboxTipoConsulta->setCurrentIndex(0);
    ModalRunner::exec(&dialog);
    // The dialog's result is read from the shared product dataset at its current row, so the
    // dataset is closed only at the end, after the fields are taken.
    ClientDataSet *ds = productsData().cdsConsProduto;
    if (dialog.Confirmou && ds->active() && !ds->isEmpty()) {
        lblProduto->setText(QStringLiteral("Produto: ") + ds->fieldByName(QStringLiteral("DESCRICAOECF"))->asString().trimmed()
                            + QStringLiteral("  Estoque: ") + ds->fieldByName(QStringLiteral("ESTOQUE"))->asString());
        EdtCodigoBarra->setText(ds->fieldByName(QStringLiteral("CODBAR"))->asString());
    } else if (dialog.Confirmou) {
        EdtCodigoBarra->clear();
        Messages::information(QStringLiteral("Nenhum registro encontrado para o Fornecedor."));
    }
    if (EdtCodigoBarra->isEnabled())
        EdtCodigoBarra->setFocus();
    ds->close();
}

void TfCadInventario::editItemValorItemExit()
{
    // The total is only displayed; the item row stores quantity and unit value. The box holds four
    // decimals, so 1.5 times 2.333333, which is 3.4999995, shows as 3.5.
    editItemValorTotal->setValue(editItemQuantidade->value() * editItemValorItem->value());
}

// Posts and applies the header, then puts it back into edit so that the user can go on changing
// it. Callers run it before adding items, because each item refers to the header through
// ID_INVENTARIO.
void TfCadInventario::gravaCabecalho()
{
    ClientDataSet *c = cabecalho();
    if (!c->isEditing())
        c->edit();
    c->post();
    QString erro;
    if (!aplica(c, &erro)) {
        Messages::information(QStringLiteral("Ocorreu um erro ao gravar o inventário! Erro: ") + erro);
        c->edit();
        // Ends the calling step as well, after the message: without a stored header no item is
        // appended. The row is put back into edit first, so the screen remains usable.
        abortSilently();
    }
    c->edit();
}

void TfCadInventario::btGravarItemClick()
{
    if (m_produto == 0) {
        Messages::information(QStringLiteral("Atenção...\nCódigo de barra não encontrado."));
        EdtCodigoBarra->setFocus();
        abortSilently();
    }
    ClientDataSet *c = cabecalho();
    if (c->state() == DataSetState::Insert
        && stockData().SelecionaInventarioItensID_Produto(inventario(), clientSession().idEmpresa_DM, m_produto)) {
        Messages::information(QStringLiteral("Atenção este item ja foi adicionado a este inventário!"));
        abortSilently();
    }
    // Loads this inventory's rows into the dataset that receives the append below.
    stockData().SelecionaInventarioItensID(inventario(), clientSession().idEmpresa_DM);
    gravaCabecalho();
    ClientDataSet *i = itens();
    i->append();
    i->fieldByName(QStringLiteral("ID_INVENTARIO"))->setAsInteger(inventario());
    i->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(c->fieldByName(QStringLiteral("ID_EMPRESA"))->value());
    i->fieldByName(QStringLiteral("ID_FORNECEDOR"))->setAsInteger(m_fornecedor);
    i->fieldByName(QStringLiteral("ID_PRODUTO"))->setAsInteger(m_produto);
    i->fieldByName(QStringLiteral("PRVENDA"))->setValue(m_prVenda);
    i->fieldByName(QStringLiteral("QUANTIDADE"))->setValue(editItemQuantidade->value());
    i->fieldByName(QStringLiteral("VL_UNITARIO"))->setValue(editItemValorItem->value());
    i->post();
    QString erro;
    // On a refusal aplica has already cancelled the appended row. limpaItem is not reached, so the
    // boxes and m_produto keep their values and the user can correct them and save again.
    if (!aplica(i, &erro)) {
        Messages::information(QStringLiteral("Ocorreu um erro ao adicionar o item no inventário! Erro: ") + erro);
        EdtCodigoBarra->setEnabled(true);
        abortSilently();
    }
    stockData().ConsInventarioItensID(inventario(), clientSession().idEmpresa_DM);
    limpaItem();
}

void TfCadInventario::BtnInserirCCeClick()
{
    if (!Messages::confirm(QStringLiteral("Deseja realmente inserir todos os itens?")))
        return;
    // Comes after the confirmation, so answering no leaves the header unsaved, and before the
    // loop, whose rows carry the header's ID.
    gravaCabecalho();
    const int empresa = clientSession().idEmpresa_DM;
    {
        Aguarde aguarde(QStringLiteral(" Aguarde localizando os produtos!"));
        stockData().SelecionaInventarioItensID(inventario(), empresa);
        // Only active products of type 3 of the current company are fetched. The company is an
        // integer, so it can be placed in the condition's text directly.
        if (productsData().LocalizaProdutoEmpresaComFornecedor(
                QStringLiteral(" and PE.id_empresa = %1 and p.id_tipoproduto = 3  and P.ATIVO = 'S' ").arg(empresa))) {
            ClientDataSet *p = productsData().cdsConsProduto;
            ClientDataSet *i = itens();
            for (p->first(); !p->eof(); p->next()) {
                // Products without a supplier link have no holder: they are left out.
                if (p->fieldByName(QStringLiteral("ID_FORNECEDOR"))->isNull())
                    continue;
                i->append();
                i->fieldByName(QStringLiteral("ID_INVENTARIO"))->setAsInteger(inventario());
                i->fieldByName(QStringLiteral("ID_EMPRESA"))->setAsInteger(empresa);
                i->fieldByName(QStringLiteral("ID_FORNECEDOR"))->setValue(p->fieldByName(QStringLiteral("ID_FORNECEDOR"))->value());
                i->fieldByName(QStringLiteral("ID_PRODUTO"))->setValue(p->fieldByName(QStringLiteral("ID"))->value());
                i->fieldByName(QStringLiteral("PRVENDA"))->setValue(valorCampo(p, "PRVENDA"));
                // Each product enters with its registered stock and purchase price, the same
                // values that the barcode lookup suggests for a single item.
                i->fieldByName(QStringLiteral("QUANTIDADE"))->setValue(valorCampo(p, "ESTOQUE"));
                i->fieldByName(QStringLiteral("VL_UNITARIO"))->setValue(valorCampo(p, "PRCOMPRA"));
                i->post();
                aguarde.informa(QStringLiteral(" Inserindo o item: ")
                                + p->fieldByName(QStringLiteral("DESCRICAOLONGA"))->asString());
                QString erro;
                // Each row is applied on its own, so a refusal stops the loop but does not take
                // back earlier rows. If the fifth of ten is refused, four have been applied and
                // five are not tried; the grid is reloaded to show this.
                if (!aplica(i, &erro)) {
                    Messages::information(QStringLiteral("Ocorreu um erro ao inserir o item. Erro: ") + erro);
                    stockData().ConsInventarioItensID(inventario(), empresa);
                    abortSilently();
                }
            }
            p->close();
        }
    }
    stockData().ConsInventarioItensID(inventario(), empresa);
    Messages::information(QStringLiteral("Itens inseridos com sucesso!"));
}

void TfCadInventario::btnExcluirCCeClick()
{
    // The name must match the one declared at the end of the file, where it is tied to the right
    // to change. The right is asked before the confirmation and the deletion.
    ScreenRights::exigirEscrita(this, "btnExcluirCCe");
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir todos os itens?")))
        return;
    {
        Aguarde aguarde(QStringLiteral(" Aguarde localizando os itens!"));
        stockData().ExcluirRegItensInventario(inventario(), clientSession().idEmpresa_DM);
    }
    // The deletion goes through the data module and not through the itens() dataset, so both
    // datasets still hold the old rows until they are loaded again.
    recarregaItens();
}

void TfCadInventario::ExcluirItem1Click()
{
    ClientDataSet *v = vista();
    if (!v->active() || v->isEmpty())
        return;
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir o item?")))
        return;
    const int empresa = clientSession().idEmpresa_DM;
    // The grid's row is only a query result, so its ID_ITEM is used to load the real row into
    // itens(), where it can be deleted and applied.
    const int item = v->fieldByName(QStringLiteral("ID_ITEM"))->asInteger();
    QString erro;
    if (stockData().SelecionaInventario_ItensPorID(item, inventario(), empresa) && !itens()->isEmpty()) {
        itens()->deleteRecord();
        if (!aplica(itens(), &erro))
            Messages::information(QStringLiteral("Ocorreu um erro ao excluir o item no inventário! Erro: ") + erro);
    }
    // Runs after a refusal as well, so the grid shows what is really stored.
    stockData().ConsInventarioItensID(inventario(), empresa);
}

void TfCadInventario::ac_exportacaoExecute()
{
    // The right to export is asked first, before the user is made to choose a file.
    exigirDireito(ScreenRights::Operacao::Exportar);
    QFileDialog dialog(this, QStringLiteral("Salvar"), QString(), QStringLiteral("txt (*.txt)"));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets this one: "estoque" becomes "estoque.txt".
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (ModalRunner::exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString arquivo = dialog.selectedFiles().constFirst();
    QString erro;
    // Declared outside the block because the result is reported after the wait window has closed.
    bool gravou = false;
    {
        Aguarde aguarde(QStringLiteral(" Aguarde gerando o arquivo!"));
        // Queries the items again, so the file is written from the rows now stored and not from
        // what the grid loaded earlier.
        stockData().ConsInventarioItensID(inventario(), clientSession().idEmpresa_DM);
        gravou = InventarioArquivo::Gravar(arquivo, *vista(), &erro);
    }
    if (gravou)
        Messages::information(QStringLiteral("Arquivo salvo em: ") + arquivo);
    else
        Messages::information(QStringLiteral("Ocorreu um erro ao gerar o arquivo de inventário. Erro: ") + erro);
}

// The variable exists for its initializer, which registers the screen during static
// initialization, without a call from elsewhere in this file.
static const bool registeredTfCadInventario = ScreenRegistry::add<TfCadInventario>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfCadInventario = ScreenRights::declararEscritas(
    "TfCadInventario",
    {
        {QStringLiteral("btnExcluirCCe"), ScreenRights::Operacao::Alterar},
    });
