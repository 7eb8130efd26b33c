/*
 * Builds a batch of new products in a local dataset and later writes the whole batch to the
 * database in one transaction. bbNovoClick appends a row and opens the entry panel, bbSalvarClick
 * copies the controls into that row and posts it, and bbProcessarClick turns the rows into
 * products. The brand, supplier, sector and sub-sector codes live outside the panel and are
 * stamped on a row when it is saved. The list is written to its file after each change and on
 * closing, so an unfinished batch returns at the next opening. botoes switches between browsing
 * and editing.
 */
#include "products/registry/ProductsData.h"
#include "products/registry/Produto_Inserir_Varios.h"

#include "core/ScreenRegistry.h"
#include "core/ScreenRights.h"
#include "customers/ConsultaFornecedor.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/UserDataFolder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Messages.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/EntryBehaviour.h"
#include "platform/ui/Handlers.h"
#include "products/registry/Produto_ReferenciaRelacionadas.h"
#include "products/registry/ConsultaProduto_Marca.h"
#include "products/registry/ConsultaSetorSubSetor.h"
#include "products/registry/NewProducts.h"
#include "products/registry/TaxData.h"
#include "data/ReferenceLookups.h"
#include "data/ServerConnections.h"
#include "core/PartyLookups.h"

#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shown in place of a name while nothing is chosen. sbLocSetorClick also puts it back when the
// chosen sector comes without a sub-sector.
const QString kSemDescricao = QStringLiteral("____________________________");

// Saving and the mark-up labels both read the numeric fields through this function, so the figure
// on screen and the stored one come from the same reading of the text.
double valorDe(const QLineEdit *edit)
{
    return Format::typedValue(edit->text().trimmed());
}

// An open dataset is left as it is: these lookups belong to shared data modules, and other code
// may already be using them.
void abre(ClientDataSet *ds)
{
    if (!ds->active())
        ds->open();
}

} // namespace

TfProduto_Inserir_Varios::TfProduto_Inserir_Varios(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fProduto_Inserir_Varios"));
    setWindowTitle(QStringLiteral("Inserir Produtos em Lote"));

    cdsProdutosEmLote = new ClientDataSet(QStringLiteral("cdsProdutosEmLote"), this);
    // The fields must be declared before createDataSet. Their names, including the spelling
    // "prococusto", are repeated in the grid columns, in bbSalvarClick and in bbProcessarClick,
    // and they go with the saved file, so a rename has to be made in all these places.
    cdsProdutosEmLote->declareFields(
        QStringLiteral("id integer; id_fornecedor integer; descrecf string(30); "
                       "descrlonga string(100); reffabricante string(50); id_ncm_sh integer; "
                       "ncm_sh string(20); precocompra float fmt(#,##0.00); "
                       "prococusto float fmt(#,##0.00); precovenda float fmt(#,##0.00); "
                       "comissao float fmt(0.00); markup float fmt(0.00); id_icms integer; "
                       "icms float fmt(0.00); id_produtosetor integer; id_produtosubsetor integer; "
                       "id_unidademedida integer; id_produtomarca integer; setor string(20); "
                       "subsetor string(20); unidade string(20); fornecedor string(80)"));
    // Creating the empty dataset first means there is a list to work with even when no file exists
    // yet.
    cdsProdutosEmLote->createDataSet();
    if (QFile::exists(arquivoLista())) {
        try {
            cdsProdutosEmLote->loadFromFile(arquivoLista());
        } catch (const Error &e) {
            // A file that cannot be read is reported and construction goes on, so the screen still
            // opens.
            Messages::error(QStringLiteral("Não foi possível ler a lista de produtos em lote:\n") +
                            e.message());
        }
    }

    auto *layout = new QVBoxLayout(this);
    auto *cabecalho = new QGroupBox(this);
    auto *grade = new QGridLayout(cabecalho);
    // Builds one header row and assigns the member pointers through the reference parameters. The
    // code fields are read-only and start at "0", so they change only through the lookups. A null
    // busca means that the row has no search button.
    auto linhaCabecalho = [&](int row, const QString &caption, QLineEdit *&codigo, QLabel *&nome,
                              QPushButton **busca, const char *objeto) {
        grade->addWidget(new QLabel(caption, cabecalho), row, 0);
        codigo = new QLineEdit(QStringLiteral("0"), cabecalho);
        codigo->setObjectName(QString::fromLatin1(objeto));
        codigo->setReadOnly(true);
        codigo->setMaximumWidth(90);
        grade->addWidget(codigo, row, 1);
        if (busca) {
            *busca = new QPushButton(QStringLiteral("..."), cabecalho);
            (*busca)->setMaximumWidth(32);
            grade->addWidget(*busca, row, 2);
        }
        nome = new QLabel(kSemDescricao, cabecalho);
        grade->addWidget(nome, row, 3);
    };
    linhaCabecalho(0, QStringLiteral("Marca / Fabricante"), edtCodMarca, lblMarca, &sbLocMarca,
                   "edtCodMarca");
    linhaCabecalho(1, QStringLiteral("Código do Fornecedor"), edtCodFornecedor, lblFornecedor,
                   &sbLocFornecedor, "edtCodFornecedor");
    linhaCabecalho(2, QStringLiteral("Código do Setor"), edtCodSetor, lblSetor, &sbLocSetor,
                   "edtCodSetor");
    // The sub-sector has no button of its own because the sector lookup returns both codes
    // together.
    linhaCabecalho(3, QStringLiteral("Código do Sub-Setor"), edtCodSubSetor, lblSubSetor, nullptr,
                   "edtCodSubSetor");
    grade->setColumnStretch(3, 1);
    layout->addWidget(cabecalho);

    pnlDados = new QFrame(this);
    pnlDados->setObjectName(QStringLiteral("pnlDados"));
    pnlDados->setFrameShape(QFrame::StyledPanel);
    auto *dados = new QGridLayout(pnlDados);
    // Puts the caption at the given row and the field one row below, so each line of the form
    // takes two grid rows. That is why the calls use rows 0, 2 and 4.
    auto edit = [&](const char *name, int row, int col, const QString &caption) {
        auto *e = new QLineEdit(pnlDados);
        e->setObjectName(QString::fromLatin1(name));
        dados->addWidget(new QLabel(caption, pnlDados), row, col);
        dados->addWidget(e, row + 1, col);
        return e;
    };
    edtDescrECF = edit("edtDescrECF", 0, 0, QStringLiteral("Descrição do Cupom"));
    // The limits of 30, 100 and 50 characters on the three text fields equal the sizes declared
    // for descrecf, descrlonga and reffabricante. Change a limit and its field size together.
    edtDescrECF->setMaxLength(30);
    edtDescrLonga = edit("edtDescrLonga", 0, 1, QStringLiteral("Descrição Longa"));
    edtDescrLonga->setMaxLength(100);
    edtRefFabricante = edit("edtRefFabricante", 0, 2, QStringLiteral("Referencia do Fabricante"));
    edtRefFabricante->setMaxLength(50);
    auto combo = [&](const char *name, int row, int col, const QString &caption) {
        auto *c = new LookupCombo(pnlDados);
        c->setObjectName(QString::fromLatin1(name));
        dados->addWidget(new QLabel(caption, pnlDados), row, col);
        dados->addWidget(c, row + 1, col);
        return c;
    };
    cboNCM = combo("cboNCM", 0, 3, QStringLiteral("NCM/SH"));
    edtPrecoCompra = edit("edtPrecoCompra", 2, 0, QStringLiteral("Preço de Compra"));
    edtPrecoCusto = edit("edtPrecoCusto", 2, 1, QStringLiteral("Preço de Custo"));
    edtPrecoVenda = edit("edtPrecoVenda", 2, 2, QStringLiteral("Preço de Venda"));
    edtComissao = edit("edtComissao", 2, 3, QStringLiteral("% Comissão"));
    for (QLineEdit *e : {edtPrecoCompra, edtPrecoCusto, edtPrecoVenda, edtComissao})
        EntryBehaviour::typedNumber(e);
    cboICMS = combo("cboICMS", 4, 0, QStringLiteral("ICMS"));
    cboUnidade = combo("cboUnidade", 4, 1, QStringLiteral("Unidade de Medida"));
    dados->addWidget(new QLabel(QStringLiteral("Mark-up para Venda x Custo"), pnlDados), 4, 2);
    lblMarkupCusto = new QLabel(QStringLiteral("0,00 %"), pnlDados);
    lblMarkupCusto->setObjectName(QStringLiteral("lblMarkupCusto"));
    dados->addWidget(lblMarkupCusto, 5, 2);
    dados->addWidget(new QLabel(QStringLiteral("Mark-up para Venda x Compra"), pnlDados), 4, 3);
    lblMarkupCompra = new QLabel(QStringLiteral("0,00 %"), pnlDados);
    lblMarkupCompra->setObjectName(QStringLiteral("lblMarkupCompra"));
    dados->addWidget(lblMarkupCompra, 5, 3);
    for (int c = 0; c < 4; ++c)
        dados->setColumnStretch(c, 1);
    layout->addWidget(pnlDados);
    pnlDados->hide();
    // editingFinished comes on Enter or when the field loses focus, so the mark-ups are worked out
    // from a complete entry and not on each keystroke.
    for (QLineEdit *e : {edtPrecoCompra, edtPrecoCusto, edtComissao, edtPrecoVenda})
        connect(e, &QLineEdit::editingFinished, this, &TfProduto_Inserir_Varios::calculaMarkups);

    auto *barra = new QHBoxLayout;
    auto botao = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an entry
        // field could then click one of them.
        b->setAutoDefault(false);
        barra->addWidget(b);
        return b;
    };
    bbNovo = botao("bbNovo", QStringLiteral("&Novo"));
    bbSalvar = botao("bbSalvar", QStringLiteral("&Salvar"));
    bbCancelar = botao("bbCancelar", QStringLiteral("&Cancelar"));
    bbExcluirItem = botao("bbExcluirItem", QStringLiteral("Excluir Item Selecionado"));
    bbLimparTudo = botao("bbLimparTudo", QStringLiteral("&Limpar Tudo"));
    bbProcessar = botao("bbProcessar", QStringLiteral("Processar"));
    barra->addStretch(1);
    bbFechar = botao("bbFechar", QStringLiteral("&Fechar"));
    bbPesquisarRef = botao("bbPesquisarRef", QStringLiteral("Pesquisar Ref.Fabricante"));
    layout->addLayout(barra);
    Gauge = new QProgressBar(this);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->hide();
    layout->addWidget(Gauge);

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Rows are entered through the panel only. There is no way to reopen a saved row, so a
    // correction means deleting it and adding it again.
    DBGrid1->setReadOnly(true);
    DBGrid1->setDataSet(cdsProdutosEmLote);
    DBGrid1->dataModel()->setColumns(
        {QStringLiteral("descrecf"), QStringLiteral("descrlonga"), QStringLiteral("reffabricante"),
         QStringLiteral("ncm_sh"), QStringLiteral("precocompra"), QStringLiteral("prococusto"),
         QStringLiteral("precovenda"), QStringLiteral("comissao"), QStringLiteral("markup"),
         QStringLiteral("icms"), QStringLiteral("setor"), QStringLiteral("subsetor"),
         QStringLiteral("unidade"), QStringLiteral("fornecedor")});
    layout->addWidget(DBGrid1, 1);

    connect(bbNovo, &QPushButton::clicked, this, &TfProduto_Inserir_Varios::bbNovoClick);
    connect(bbSalvar, &QPushButton::clicked, this, &TfProduto_Inserir_Varios::bbSalvarClick);
    connect(bbCancelar, &QPushButton::clicked, this, &TfProduto_Inserir_Varios::bbCancelarClick);
    connect(bbExcluirItem, &QPushButton::clicked, this,
            &TfProduto_Inserir_Varios::bbExcluirItemClick);
    connect(bbLimparTudo, &QPushButton::clicked, this,
            &TfProduto_Inserir_Varios::bbLimparTudoClick);
    connect(bbProcessar, &QPushButton::clicked, this, &TfProduto_Inserir_Varios::bbProcessarClick);
    Handlers::connect(bbPesquisarRef, &QPushButton::clicked, this,
                      [this] { bbPesquisarRefClick(); });
    // Leaving the reference field starts the search for products that already have this reference.
    // pesquisarReferencia drops blank text, so passing through an empty field does nothing.
    Handlers::connect(edtRefFabricante, &QLineEdit::editingFinished, this,
                      [this] { pesquisarReferencia(edtRefFabricante->text()); });
    connect(bbFechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(sbLocMarca, &QPushButton::clicked, this, &TfProduto_Inserir_Varios::sbLocMarcaClick);
    connect(sbLocFornecedor, &QPushButton::clicked, this,
            &TfProduto_Inserir_Varios::sbLocFornecedorClick);
    connect(sbLocSetor, &QPushButton::clicked, this, &TfProduto_Inserir_Varios::sbLocSetorClick);

    abre(taxData().cdsICMS);
    abre(referenceLookups().cdsUnidadeMedida);
    // A filter left on this shared dataset would hide some codes from the combo, so it is switched
    // off before the list is attached.
    productsData().cdsProduto_ncm_sh->setFiltered(false);
    abre(productsData().cdsProduto_ncm_sh);
    cboNCM->setList(productsData().cdsProduto_ncm_sh, QStringLiteral("ID"),
                    QStringLiteral("NCM_SH"));
    cboICMS->setList(taxData().cdsICMS, QStringLiteral("ID"), QStringLiteral("PORCICMS"));
    cboUnidade->setList(referenceLookups().cdsUnidadeMedida, QStringLiteral("ID"),
                        QStringLiteral("DESCRICAO"));
    // Starts in the browsing state, with the panel hidden. Rows loaded from the file can be
    // processed at once.
    botoes(false);
    resize(1200, 640);
}

TfProduto_Inserir_Varios::~TfProduto_Inserir_Varios() = default;

// The constructor and gravaLista both take the path from here, so the list is read from the place
// where it was written.
QString TfProduto_Inserir_Varios::arquivoLista()
{
    return UserDataFolder::filePath(QStringLiteral("CadProdutoEmLote.xml"));
}

// A sale of 150 over a base of 100 gives (1.5 - 1) x 100 = 50. A sale below the base comes out
// negative: 80 over 100 gives -20. The zero test avoids a division by zero while the base is still
// empty.
double TfProduto_Inserir_Varios::markup(double venda, double base)
{
    if (base == 0)
        return 0;
    return (venda / base - 1) * 100;
}

void TfProduto_Inserir_Varios::calculaMarkups()
{
    // With no sale price, a base of 100 would show -100 %. Returning here leaves the labels with
    // their last text.
    if (valorDe(edtPrecoVenda) <= 0)
        return;
    // The two labels differ only in the base. With a sale of 150, a cost of 120 and a purchase
    // price of 100, they show 25 and 50 percent. Only the cost-based figure is stored in the row.
    lblMarkupCusto->setText(Format::formatFloat(
        QStringLiteral("0.00 %"), markup(valorDe(edtPrecoVenda), valorDe(edtPrecoCusto))));
    lblMarkupCompra->setText(Format::formatFloat(
        QStringLiteral("0.00 %"), markup(valorDe(edtPrecoVenda), valorDe(edtPrecoCompra))));
}

// The two states exclude each other: while a row is being typed, starting another or deleting one
// is blocked, and saving or cancelling is possible only then. Call it after each change of the
// dataset's state so that the buttons follow it.
void TfProduto_Inserir_Varios::botoes(bool editando)
{
    pnlDados->setVisible(editando);
    bbNovo->setEnabled(!editando);
    bbExcluirItem->setEnabled(!editando);
    bbSalvar->setEnabled(editando);
    bbCancelar->setEnabled(editando);
}

void TfProduto_Inserir_Varios::bbNovoClick()
{
    // Only the typed fields are emptied. The header codes and the three combos keep their values,
    // which then carry over to the next row.
    for (QLineEdit *e : {edtDescrECF, edtDescrLonga, edtRefFabricante, edtPrecoCompra,
                         edtPrecoCusto, edtPrecoVenda, edtComissao})
        e->clear();
    lblMarkupCusto->setText(QStringLiteral("0,00 %"));
    lblMarkupCompra->setText(QStringLiteral("0,00 %"));
    botoes(true);
    // Puts the dataset into the insert state that bbSalvarClick tests for. The row joins the list
    // only when it is posted; until then cancel() removes it.
    cdsProdutosEmLote->append();
    edtDescrECF->setFocus();
}

void TfProduto_Inserir_Varios::bbSalvarClick()
{
    ClientDataSet *ds = cdsProdutosEmLote;
    // Field values can be set only while a row is being inserted or edited, so the method stops
    // here when there is no such row.
    if (!ds->isEditing()) {
        Messages::warning(QStringLiteral("Os dados não estão em modo de inclusão ou edição."));
        return;
    }
    auto set = [&](const char *f, const QVariant &v) { ds->fieldByName(QString::fromLatin1(f))->setValue(v); };
    set("id", 0);
    set("id_fornecedor", edtCodFornecedor->text().toInt());
    set("descrecf", edtDescrECF->text());
    set("descrlonga", edtDescrLonga->text());
    set("reffabricante", edtRefFabricante->text());
    set("precocompra", valorDe(edtPrecoCompra));
    set("prococusto", valorDe(edtPrecoCusto));
    set("precovenda", valorDe(edtPrecoVenda));
    set("comissao", valorDe(edtComissao));
    set("markup", markup(valorDe(edtPrecoVenda), valorDe(edtPrecoCusto)));
    // Without a choice both fields stay unset. With one, the ID and the code are stored together:
    // the grid shows the code, and processing passes both on.
    if (cboNCM->hasKey()) {
        set("id_ncm_sh", cboNCM->key());
        set("ncm_sh", productsData().cdsProduto_ncm_sh->lookup(QStringLiteral("ID"), cboNCM->key(),
                                                          QStringLiteral("NCM_SH")));
    }
    // The rate is copied next to its ID for the grid's sake; processing passes on only the ID.
    if (cboICMS->hasKey()) {
        set("id_icms", cboICMS->key());
        set("icms", taxData().cdsICMS->lookup(QStringLiteral("ID"), cboICMS->key(),
                                              QStringLiteral("PORCICMS")));
    }
    if (cboUnidade->hasKey())
        set("id_unidademedida", cboUnidade->key());
    set("id_produtosetor", edtCodSetor->text().toInt());
    // A sector chosen without a sub-sector goes to its sub-sector 1, as every sector has.
    bool ok = false;
    // A code of "7" is kept as 7. The "*" written by sbLocSetorClick is not a number, so ok is
    // false and 1 is stored; the initial "0" also becomes 1.
    const int sub = edtCodSubSetor->text().toInt(&ok);
    set("id_produtosubsetor", ok && sub > 0 ? sub : 1);
    set("id_produtomarca", edtCodMarca->text().toInt());
    // The row must be posted before the list is written, so that the file holds it as a finished
    // record.
    ds->post();
    gravaLista();
    botoes(false);
}

void TfProduto_Inserir_Varios::bbCancelarClick()
{
    // Cancelling drops the appended row. The file needs no rewrite, because the pending row was
    // never saved to it.
    if (cdsProdutosEmLote->isEditing())
        cdsProdutosEmLote->cancel();
    botoes(false);
}

void TfProduto_Inserir_Varios::bbExcluirItemClick()
{
    // With no rows there is no current record to delete. Otherwise the record removed is the
    // dataset's current one, and the file is rewritten at once.
    if (cdsProdutosEmLote->isEmpty())
        return;
    cdsProdutosEmLote->deleteRecord();
    gravaLista();
}

void TfProduto_Inserir_Varios::bbLimparTudoClick()
{
    if (!Messages::confirm(QStringLiteral("Deseja realmente limpar todos os dados da Tela ?")))
        return;
    // The file is overwritten with the empty list straight away; otherwise the cleared rows would
    // come back at the next opening.
    cdsProdutosEmLote->emptyDataSet();
    gravaLista();
    Messages::information(QStringLiteral("Dados limpos com sucesso."));
}

// Writes the batch as a whole or not at all: the rows go through one transaction, and the list is
// emptied only after the commit. After an error the rows stay in the list and in its file, so the
// user can correct the batch and try again.
void TfProduto_Inserir_Varios::bbProcessarClick()
{
    // Checked before anything else happens. The name must stay the same as in the write declared
    // at the end of the file and in the registrarEscrita call below.
    ScreenRights::exigirEscrita(this, "bbProcessar");
    ClientDataSet *ds = cdsProdutosEmLote;
    if (ds->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum registro para ser processado."));
        return;
    }
    if (!Messages::confirm(QStringLiteral("Deseja processar e gravar este lote acima ?")))
        return;
    // Hidden during the run because the loop handles pending events, and a click on this button
    // would empty the dataset being walked.
    bbLimparTudo->hide();
    Gauge->setRange(0, ds->recordCount());
    Gauge->setValue(0);
    Gauge->show();
    SqlConnection &conexao = *serverConnections().Conexao;
    // Becomes true only after the commit has returned, and so carries the outcome past the catch
    // block.
    bool gravou = false;
    QStringList descricoes;
    try {
        conexao.beginTransaction();
        // The company list is read once and passed to each product, which saves a query per row.
        const QList<int> empresas = todasEmpresas(conexao);
        auto inteiro = [&](const char *f) { return ds->fieldByName(QString::fromLatin1(f))->asInteger(); };
        auto real = [&](const char *f) { return ds->fieldByName(QString::fromLatin1(f))->asFloat(); };
        auto texto = [&](const char *f) { return ds->fieldByName(QString::fromLatin1(f))->asString(); };
        // The cursor stands on whatever row the user last selected, so the walk has to start from
        // first() to take in the whole list.
        for (ds->first(); !ds->eof(); ds->next()) {
            NovoProduto p;
            p.descricaoEcf = texto("descrecf");
            p.descricaoLonga = texto("descrlonga");
            p.refFabricante = texto("reffabricante");
            p.idNcmSh = inteiro("id_ncm_sh");
            p.ncmSh = texto("ncm_sh");
            p.prCompra = real("precocompra");
            p.prCusto = real("prococusto");
            p.prVenda = real("precovenda");
            p.comissao = real("comissao");
            p.markup = real("markup");
            p.idIcms = inteiro("id_icms");
            p.idUnidadeMedida = inteiro("id_unidademedida");
            p.idMarca = inteiro("id_produtomarca");
            p.idSetor = inteiro("id_produtosetor");
            // Repeats the fallback of bbSalvarClick for rows that come from the file: a missing or
            // zero sub-sector becomes 1.
            p.idSubSetor = inteiro("id_produtosubsetor") > 0 ? inteiro("id_produtosubsetor") : 1;
            p.idFornecedor = inteiro("id_fornecedor");
            // An Error thrown here leaves the loop for the catch below. If the third of five
            // products fails, the two already inserted are undone as well.
            gravaNovoProduto(conexao, p, empresas);
            descricoes << p.descricaoEcf;
            Gauge->setValue(Gauge->value() + 1);
            // Lets the gauge repaint between products, since the loop otherwise keeps the
            // interface thread busy.
            EventWait::processEventsFor(0);
        }
        conexao.commit();
        gravou = true;
    } catch (const Error &e) {
        // Rolled back before the message appears, so the transaction is not held open while the
        // user reads it.
        conexao.rollback();
        Messages::error(QStringLiteral("Ocorreu um erro ao gravar o lote de produtos! "
                                       "Nenhum produto foi gravado.\nErro: ") +
                        e.message());
    }
    // Reached after a commit and after a caught Error alike, so the screen gets its normal look
    // back in both cases.
    Gauge->hide();
    bbLimparTudo->show();
    if (!gravou)
        return;
    // Logged after the commit, so a batch that was rolled back leaves no entry. It must come
    // before emptyDataSet, because the text takes its count from the dataset: two rows give "Lote
    // de 2 produtos incluídos: " and their receipt descriptions.
    ScreenRights::registrarEscrita(this, "bbProcessar", QStringLiteral("PRODUTO"),
                                   QStringLiteral("Lote de %1 produtos incluídos: %2")
                                       .arg(ds->recordCount())
                                       .arg(descricoes.join(QStringLiteral(", "))));
    // Emptying the list and its file together keeps the same products from being processed a
    // second time.
    ds->emptyDataSet();
    gravaLista();
    Messages::information(QStringLiteral("Lote de produtos gravados com sucesso."));
}

void TfProduto_Inserir_Varios::sbLocMarcaClick()
{
    TfConsultaProduto_Marca dialogo(this);
    ModalRunner::exec(&dialogo);
    ClientDataSet *marcas = productsData().cdsProduto_Marca;
    // A cancelled lookup leaves the brand chosen earlier in place.
    if (!dialogo.Confirmou)
        return;
    if (!marcas->active() || marcas->isEmpty()) {
        Messages::information(QStringLiteral("Nenhum registro encontrado."));
        return;
    }
    // The code is what bbSalvarClick stores and what the reference search uses; the label is only
    // for the user to read.
    edtCodMarca->setText(marcas->fieldByName(QStringLiteral("ID"))->asString());
    lblMarca->setText(marcas->fieldByName(QStringLiteral("DESCRICAO"))->asString());
}

void TfProduto_Inserir_Varios::sbLocFornecedorClick()
{
    TfConsultaFornecedor dialogo(this);
    ModalRunner::exec(&dialogo);
    ClientDataSet *fornecedores = partyLookups().cdsConsFornecedor;
    if (dialogo.Confirmou) {
        if (!fornecedores->active() || fornecedores->isEmpty()) {
            Messages::information(QStringLiteral("Nenhum registro encontrado."));
        } else {
            edtCodFornecedor->setText(fornecedores->fieldByName(QStringLiteral("ID"))->asString());
            lblFornecedor->setText(
                fornecedores->fieldByName(QStringLiteral("NOMEFANTASIA"))->asString());
        }
    }
    // Closed on each path, and only after the code and name have been copied into the controls.
    fornecedores->close();
}

void TfProduto_Inserir_Varios::sbLocSetorClick()
{
    TfConsultaSetorSubSetor dialogo(this);
    // Set to -1 beforehand so that a confirmed dialog in which no sector was picked can be
    // recognised by the test below.
    dialogo.ID_Setor = -1;
    ModalRunner::exec(&dialogo);
    if (!dialogo.Confirmou)
        return;
    if (dialogo.ID_Setor < 0) {
        Messages::information(QStringLiteral("Nenhum registro encontrado."));
        return;
    }
    edtCodSetor->setText(QString::number(dialogo.ID_Setor));
    lblSetor->setText(dialogo.NomeSetor);
    if (dialogo.ID_SubSetor > 0) {
        edtCodSubSetor->setText(QString::number(dialogo.ID_SubSetor));
        lblSubSetor->setText(dialogo.NomeSubSetor);
    } else {
        // Replaces a sub-sector left from an earlier choice, which may belong to another sector.
        // The asterisk does not convert to a number, so bbSalvarClick turns it into 1.
        edtCodSubSetor->setText(QStringLiteral("*"));
        lblSubSetor->setText(kSemDescricao);
    }
}

// An Error while writing is reported here and goes no further, so a caller such as done() can
// still finish and close the dialog.
void TfProduto_Inserir_Varios::gravaLista()
{
    try {
        cdsProdutosEmLote->saveToFile(arquivoLista());
    } catch (const Error &e) {
        Messages::error(QStringLiteral("Não foi possível gravar a lista de produtos em lote:\n") +
                        e.message());
    }
}

// QDialog sends both accept() and reject() through done(), so the close button and Esc end up here
// alike. A half-typed row is cancelled first, which keeps it out of the saved list.
void TfProduto_Inserir_Varios::done(int result)
{
    if (cdsProdutosEmLote->isEditing())
        cdsProdutosEmLote->cancel();
    gravaLista();
    QDialog::done(result);
}

// Runs during static initialization, so the class is registered without a call from any other
// code.
static const bool registeredTfProduto_Inserir_Varios = ScreenRegistry::add<TfProduto_Inserir_Varios>();

void TfProduto_Inserir_Varios::pesquisarReferencia(const QString &referencia)
{
    // A blank reference is no reference: it would list every product of the brand.
    if (referencia.trimmed().isEmpty())
        return;
    // The search is limited to the brand in the header; the code passed is 0 while none has been
    // chosen.
    TfProduto_ReferenciaRelacionadas::consultar(this, referencia.trimmed(),
                                                edtCodMarca->text().trimmed().toInt());
}

void TfProduto_Inserir_Varios::bbPesquisarRefClick()
{
    QString referencia;
    // Asks for the reference in a prompt, so the search also works while the entry panel is
    // hidden. Cancelling the prompt ends it without a search.
    if (!Messages::inputQuery(QStringLiteral("Pesquisar Ref.Fabricante"),
                              QStringLiteral("Entre com a referência a ser pesquisada :"), referencia))
        return;
    pesquisarReferencia(referencia);
}

// The batch is written as new products.
static const bool escritasTfProduto_Inserir_Varios = ScreenRights::declararEscritas(
    "TfProduto_Inserir_Varios", {{QStringLiteral("bbProcessar"), ScreenRights::Operacao::Incluir}});
