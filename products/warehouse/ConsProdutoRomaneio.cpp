/*
 * Searches products, lists the batches of the current one and turns the quantities typed on them
 * into requisition items. A search builds an SQL condition from the filters and fills the product
 * grid; a click or a released key there reloads the batch dataset, and the selected total is
 * summed again after each reload or edit. Saving walks that same dataset and either adds to
 * idRequisicao or, with bInserirDireto, creates a requisition first. The batch dataset belongs to
 * the shared warehouse data, so the grid, the total and the saving all work on one cursor.
 */
#include "products/registry/ProductsData.h"
#include "products/warehouse/ConsProdutoRomaneio.h"

#include "core/ScreenRegistry.h"
#include "core/ScreenRights.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "products/warehouse/AbaRomaneio.h"
#include "products/warehouse/Requisicao.h"
#include "products/warehouse/TelasArmazem.h"
#include "products/warehouse/WarehouseData.h"
#include "data/ClientSession.h"
#include "core/PartyLookups.h"
#include "core/SearchCondition.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// Pairs the caption shown in cbxCampos with the SQL column it searches; the table aliases must
// match those of the product query the condition is appended to.
struct Campo
{
    const char *titulo, *coluna;
};
// The position in this table is the combo's index: bbLocalizarClick looks the column up by it, and
// index 2, the manufacturer's reference, is the one preselected. Reordering the rows changes that
// default.
const Campo kCampos[] = {
    {"Descrição Longa", "P.DESCRICAOLONGA"},   {"Descrição Curta", "P.DESCRICAOECF"},
    {"Referencia do Fabricante", "P.REFFABRICANTE"}, {"Nome Fornecedor", "F.NOMEFANTASIA"},
    {"Código de Barra", "P.CODBAR"},           {"Código do Fornecedor", "PF.ID_FORNECEDOR"},
    {"Preço de Venda", "P.PRVENDA"},           {"Marca / Fabricante", "PM.DESCRICAO"},
    {"Endereço - Romaneio", "PR.ENDERECO"},    {"Número Nota Entrada", "nf.numero"},
};

ClientDataSet *romaneios()
{
    return warehouseData().cdsConsProduto_Romaneio;
}

// Runs its function when a key is released in the watched widget (the key has moved the
// product grid's cursor by then).
class RomaneioProdutoTeclaSolta : public QObject
{
public:
    // The grid becomes the parent, so the filter is destroyed together with it and needs no owner
    // elsewhere.
    RomaneioProdutoTeclaSolta(QWidget *grid, std::function<void()> fn)
        : QObject(grid), m_fn(std::move(fn))
    {
        grid->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Not once the key (Enter, Esc) has closed the dialog.
        if (event->type() == QEvent::KeyRelease && static_cast<QWidget *>(watched)->isVisible())
            m_fn();
        // False lets the grid go on handling the key as usual.
        return false;
    }

private:
    std::function<void()> m_fn;
};

} // namespace

TfrmConsProdutoRomaneio::TfrmConsProdutoRomaneio(QWidget *owner) : TfFormBaseConsulta(owner)
{
    setObjectName(QStringLiteral("frmConsProdutoRomaneio"));
    setWindowTitle(QStringLiteral("Consulta Produto Romaneio"));
    resize(1200, 700);
    // The base form's choices are replaced by the rows of kCampos, in the same order.
    cbxCampos->clear();
    for (const Campo &c : kCampos)
        cbxCampos->addItem(QString::fromUtf8(c.titulo));
    cbxCampos->setCurrentIndex(2);
    setDataSet(productsData().cdsConsProdutoRes);
    Grid->dataModel()->setColumns({"ID", "CODBAR", "DESCRICAOLONGA", "REFFABRICANTE", "ESTOQUE"},
                                  {"Código", "Cód. Barras", "Descrição", "Ref. Fabricante",
                                   "Estoque Total"});

    auto *filtros = new QWidget(this);
    auto *f = new QHBoxLayout(filtros);
    f->setContentsMargins(0, 0, 0, 0);
    edtNomeFornecedor = new QComboBox(filtros);
    edtNomeFornecedor->setObjectName(QStringLiteral("edtNomeFornecedor"));
    edtNomeFornecedor->setEditable(true);
    edtNomeFornecedor->setMinimumWidth(220);
    edtCodigoSetor = new QLineEdit(QStringLiteral("*"), filtros);
    edtCodigoSetor->setObjectName(QStringLiteral("edtCodigoSetor"));
    edtCodigoSetor->setMaximumWidth(70);
    lblTodosSetores = new QLabel(QStringLiteral("<a href=\"#\">( * ) Para Todos</a>"), filtros);
    connect(lblTodosSetores, &QLabel::linkActivated, this, [this] { edtCodigoSetor->setText("*"); });
    rgPosicaoEstoque = new RadioGroup(QStringLiteral("  Posição do Estoque  "), filtros);
    rgPosicaoEstoque->setObjectName(QStringLiteral("rgPosicaoEstoque"));
    rgPosicaoEstoque->setItems({QStringLiteral("Somente COM estoque"),
                                QStringLiteral("Somente SEM estoque"), QStringLiteral("Todos")});
    rgPosicaoEstoque->setItemIndex(0);
    f->addWidget(new QLabel(QStringLiteral("Fornecedor:"), filtros));
    f->addWidget(edtNomeFornecedor);
    f->addWidget(new QLabel(QStringLiteral("Setor:"), filtros));
    f->addWidget(edtCodigoSetor);
    f->addWidget(lblTodosSetores);
    f->addWidget(rgPosicaoEstoque);
    f->addStretch();

    GridRomaneio = new DataGrid(this);
    GridRomaneio->setObjectName(QStringLiteral("GridRomaneio"));
    GridRomaneio->setDataSet(romaneios());
    GridRomaneio->dataModel()->setColumns(
        {"ID", "NOMEFANTASIA", "QUANTIDADE", "UNI_EMBALAGEM", "QTDEEMBALAGEM", "SALDO",
         "QTDE_REQUISITADO", "xSaldoMenosReq", "UNI_ITEMEMB", "ENDERECO", "xQtdeRequisitado",
         "xMarcar", "NUMERO", "DATA_EMISSAO", "xObs"},
        {"Romaneio", "Fornecedor", "Qtde.", "Uni.", "Qtde. Emb.", "Estoque", "Requisitado",
         "Disponível", "Uni. Rom.", "Endereço", "Requisitar", "Marcar", "Num. NF", "Data NF.",
         "Observação"});
    // Clicks on this column are handled below through alternarMarca, which is why it is not among
    // the editable fields.
    GridRomaneio->setCheckBoxColumn(QStringLiteral("xMarcar"));
    // The quantity to ask for and its note are typed in the batch's row; the rest only shows.
    GridRomaneio->setReadOnly(false);
    GridRomaneio->dataModel()->setEditableFields({QStringLiteral("xQtdeRequisitado"), QStringLiteral("xObs")});
    lblTotalSelecionado = new QLabel(QStringLiteral("0,0000"), this);
    lblTotalSelecionado->setObjectName(QStringLiteral("lblTotalSelecionado"));
    btnGravarItens = new QPushButton(QStringLiteral("Gravar Itens"), this);
    btnGravarItens->setObjectName(QStringLiteral("btnGravarItens"));
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Total Selecionado:"), this));
    rodape->addWidget(lblTotalSelecionado);
    rodape->addStretch();
    rodape->addWidget(btnGravarItens);

    // The base form's own layout is extended: the filters go in as its second item, and the
    // batches and footer at the end.
    if (auto *v = qobject_cast<QVBoxLayout *>(layout())) {
        v->insertWidget(1, filtros);
        v->addWidget(GridRomaneio, 1);
        v->addLayout(rodape);
    }

    auto lista = [this] { Handlers::run([this] { listarRomaneios(); }); };
    connect(Grid, &QAbstractItemView::clicked, this, lista);
    // The arrow keys move through the products as a click does: their batches are listed.
    new RomaneioProdutoTeclaSolta(Grid, lista);
    // Only a click in the mark column toggles the mark, but the total is summed again after a
    // click in whichever column.
    connect(GridRomaneio, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        Handlers::run([this, i] {
            Field *f = GridRomaneio->dataModel()->fieldAt(i.column());
            if (f && f->fieldName() == QLatin1String("xMarcar"))
                AbaRomaneio::alternarMarca(romaneios());
            recalcularTotal();
        });
    });
    // A quantity typed and entered counts in the selected total at once (the grid has written
    // the cell and let its editor go when it says the editor is closed).
    connect(GridRomaneio->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this] { Handlers::run([this] { recalcularTotal(); }); });
    Handlers::connect(btnGravarItens, &QPushButton::clicked, this, [this] { btnGravarItensClick(); });
}

void TfrmConsProdutoRomaneio::FormShow()
{
    TfFormBaseConsulta::FormShow();
    cbxCampos->setCurrentIndex(2);
    lblTotalSelecionado->setText(Format::formatFloat(QStringLiteral("#,##0.0000"), 0));
    // Product -1 stands for "no product", as in listarRomaneios, so the batches of an earlier use
    // are not carried into this one.
    warehouseData().ConsProdutoRomaneioPorProdutoSomenteSaldo(-1, clientSession().idEmpresa_DM);
    edtNomeFornecedor->clear();
    // The blank first entry means no supplier filter: bbLocalizarClick adds the clause only for a
    // non-empty text.
    edtNomeFornecedor->addItem(QString());
    if (partyLookups().SelecionaFornecedor(QStringLiteral(" and DEPOSITANTE = 'S'"))) {
        ClientDataSet *f = partyLookups().cdsFornecedor;
        for (f->first(); !f->eof(); f->next())
            edtNomeFornecedor->addItem(f->fieldByName("NOMEFANTASIA")->asString());
    }
}

// Builds one condition out of pieces that each begin with " and ", so any filter can be left out
// without disturbing the others. With sector "12" and stock position 0, for example, the fixed
// company and active clauses are followed by " and pe.ID_PRODUTOSETOR = 12" and " and pe.estoque >
// 0 ".
void TfrmConsProdutoRomaneio::bbLocalizarClick()
{
    QString cond = QStringLiteral(" and PE.id_empresa = %1  and P.ATIVO = 'S' ")
                       .arg(clientSession().idEmpresa_DM);
    const QString fornecedor = edtNomeFornecedor->currentText().trimmed();
    // The supplier is matched by "contains" whatever comparison cboxTipoConsulta shows, since that
    // one applies to the searched field only. The combo is editable, so part of a name is enough.
    if (!fornecedor.isEmpty())
        cond += QStringLiteral(" and ")
                + SearchCondition::sql(QStringLiteral("F.NOMEFANTASIA"), SearchCondition::Kind::Text,
                                       SearchCondition::Type::Contains, fornecedor);
    const QString setor = edtCodigoSetor->text().trimmed();
    // Both "*" and an empty box mean all sectors.
    if (setor != QLatin1String("*") && !setor.isEmpty()) {
        // The sector goes in as a number only.
        bool ok = false;
        const int codigo = setor.toInt(&ok);
        // A text such as "12a" fails the conversion, and the search ends before the query runs,
        // leaving the product list as it was.
        if (!ok) {
            Messages::information(QStringLiteral("Código do setor inválido!"));
            edtCodigoSetor->setFocus();
            return;
        }
        cond += QStringLiteral(" and pe.ID_PRODUTOSETOR = %1").arg(codigo);
    }
    if (rgPosicaoEstoque->itemIndex() == 0)
        cond += QStringLiteral(" and pe.estoque > 0 ");
    else if (rgPosicaoEstoque->itemIndex() == 1)
        cond += QStringLiteral(" and pe.estoque <= 0 ");
    const int campo = cbxCampos->currentIndex();
    // With no search text the other filters alone decide the list. The range check keeps the index
    // inside kCampos, as a combo without a selection gives -1.
    if (!edtPesquisa->text().trimmed().isEmpty() && campo >= 0 && campo < int(std::size(kCampos))) {
        const QString coluna = QLatin1String(kCampos[campo].coluna);
        // The price is a number, read as any typed number is ("1.234" is 1.234,00).
        cond += QStringLiteral(" and ")
                + (coluna == QStringLiteral("P.PRVENDA")
                       ? SearchCondition::sql(coluna, SearchCondition::Kind::Number,
                                              SearchCondition::typeNamed(cboxTipoConsulta->currentText())
                                                  .value_or(SearchCondition::Type::Contains),
                                              edtPesquisa->text(), cbxCampos->currentText())
                       : CondicaoPesquisa(coluna));
    }
    productsData().LocalizaProdutoEmpresaCDS_ResumoRomaneio(
        cond, QStringLiteral(" Order by P.DESCRICAOLONGA"));
    if (dsPrinc()->active() && !dsPrinc()->isEmpty()) {
        // The batches shown must belong to the row the cursor is on, so it is placed on the first
        // product before they are listed.
        dsPrinc()->first();
        listarRomaneios();
    } else {
        Messages::information(QStringLiteral("Nenhum registro de produto foi localizado."));
    }
}

// Every reload of the batches after the form is shown passes here: product click, key release,
// search and saving. A closed or empty product list gives -1 instead of reading a field with no
// row behind it.
void TfrmConsProdutoRomaneio::listarRomaneios()
{
    ClientDataSet *p = dsPrinc();
    const int produto = p->active() && !p->isEmpty() ? p->fieldByName("ID")->asInteger() : -1;
    warehouseData().ConsProdutoRomaneioPorProdutoSomenteSaldo(produto,
                                                              clientSession().idEmpresa_DM);
    recalcularTotal();
}

// Sums the requested quantity of all listed batches, marked or not: rows with 2.5, 0 and 1.25 give
// 3.75. The sum covers the batches of the current product, since only those are in the dataset.
void TfrmConsProdutoRomaneio::recalcularTotal()
{
    ClientDataSet *r = romaneios();
    double total = 0;
    if (r->active()) {
        // The walk moves the cursor the grid shows, so the current batch's ID is kept and located
        // again afterwards; 0 means there was no row to return to.
        const int atual = r->isEmpty() ? 0 : r->fieldByName("ID")->asInteger();
        for (r->first(); !r->eof(); r->next())
            total += r->fieldByName("xQtdeRequisitado")->asFloat();
        if (atual)
            r->locate(QStringLiteral("ID"), atual);
    }
    lblTotalSelecionado->setText(Format::formatFloat(QStringLiteral("#,##0.0000"), total));
}

void TfrmConsProdutoRomaneio::btnGravarItensClick()
{
    // Comes before the dataset is touched or anything is written; the button name must match the
    // one declared in declararEscritas below.
    ScreenRights::exigirEscrita(this, "btnGravarItens");
    ClientDataSet *r = romaneios();
    // A row still being edited is posted first, so that the quantity and note just typed are among
    // the values read below.
    if (r->state() == DataSetState::Edit || r->state() == DataSetState::Insert)
        r->post();
    QList<RequisicaoEstoque::ItemNovo> itens;
    for (r->first(); !r->eof(); r->next()) {
        const double q = r->fieldByName("xQtdeRequisitado")->asFloat();
        // The quantity alone decides: rows with zero or a negative value are left out, and the
        // mark is not consulted.
        if (q > 0)
            itens.append({r->fieldByName("ID")->asInteger(), q, r->fieldByName("xObs")->asString()});
    }
    const int empresa = clientSession().idEmpresa_DM;
    try {
        // Lives only inside the try block, so the waiting window is gone before any of the
        // messages below appears, after a failure as well.
        TelasArmazem::JanelaAguarde espera(this, QStringLiteral("Aguarde... Inserindo itens"));
        // Works on a local copy; the member takes the new number only once inserirItens has
        // returned, so a failed attempt leaves idRequisicao as it was.
        int requisicao = idRequisicao;
        if (bInserirDireto)
            requisicao = RequisicaoEstoque::novaRequisicaoDireta(empresa);
        RequisicaoEstoque::inserirItens(requisicao, empresa, itens, bInserirDireto);
        idRequisicao = requisicao;
    } catch (const AbortError &) {
        throw;
    } catch (const Error &e) {
        Messages::warning(e.message());
        return;
    }
    Messages::information(QStringLiteral("Item(s) salvos com sucesso!"));
    // A direct write-off ends with this one saving. Otherwise the dialog stays open, so that items
    // of further products can be added to the same requisition.
    if (bInserirDireto) {
        accept();
        return;
    }
    Messages::information(QStringLiteral("Itens inseridos com sucesso!"));
    // Queries the batches again, so that the grid and the total reflect what has just been
    // written.
    listarRomaneios();
}

// The main window's "Baixar Estoque Romaneio" opens it for a direct write-off.
class TfrmConsProdutoRomaneioBaixa : public TfrmConsProdutoRomaneio
{
public:
    explicit TfrmConsProdutoRomaneioBaixa(QWidget *owner) : TfrmConsProdutoRomaneio(owner)
    {
        // The flag is read only when saving, so setting it after the base constructor has built
        // the form is early enough.
        bInserirDireto = true;
    }
};

// Runs during static initialisation, before the main window can ask for the screen. The name and
// meta-object are the base class's while the factory builds the write-off variant; that class has
// no Q_OBJECT, so its metaObject() also reports TfrmConsProdutoRomaneio. Code that creates
// TfrmConsProdutoRomaneio directly gets bInserirDireto false and must set idRequisicao itself.
static const bool registeredTfrmConsProdutoRomaneio = ScreenRegistry::add(
    QStringLiteral("TfrmConsProdutoRomaneio"), &TfrmConsProdutoRomaneio::staticMetaObject,
    [](QWidget *owner) -> QWidget * { return new TfrmConsProdutoRomaneioBaixa(owner); });
// The marked items are written into a requisition (and, from the ribbon, off the stock); each
// item's insert is logged with its user where it is written.
static const bool escritasTfrmConsProdutoRomaneio = ScreenRights::declararEscritas(
    "TfrmConsProdutoRomaneio",
    {{QStringLiteral("btnGravarItens"), ScreenRights::Operacao::Incluir}});
