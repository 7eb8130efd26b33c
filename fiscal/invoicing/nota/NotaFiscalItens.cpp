// The nota's items: the panel that finds a product by barcode, prices and taxes it and saves
// it; the items grid with editing and deletion; the stock warning of exit notas.
#include "fiscal/invoicing/nota/NotaFiscal.h"

#include "core/Mensagem.h"
#include "data/DMServer.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/NotaFiscal.h"
#include "fiscal/invoicing/NotaFiscalItensDados.h"
#include "fiscal/invoicing/RegrasTributarias.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "fiscal/invoicing/nota/NotaFiscalEspera.h"
#include "fiscal/invoicing/nota/NotaFiscalHelpers.h"
#include "fiscal/invoicing/nota/NotaFiscalItemCalculo.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/CodeBox.h"
#include "platform/ui/EntryBehaviour.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "products/registry/ProductsData.h"
#include "products/registry/TaxData.h"
#include "products/registry/ProductsReportsData.h"
#include "screens/CodigoBarraTeclas.h"
#include "screens/ConsultaProduto.h"
#include "data/ClientSession.h"
#include "core/PartyLookups.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using notafiscal::kAtencao;
using notafiscal::set;
using notafiscal::temLinha;
using notafiscal::texto;
using notafiscal::valor;

namespace {

const QString kNotaValidada = QStringLiteral("Atenção...\nNota válidada, não pode ser alterado.");
const QString kNaoEncontrado =
    QStringLiteral("Atenção...\nCódigo de barra não encontrado ou não pertence ao Fornecedor.");

// Gives an empty text when the general settings are closed or have no row, so a comparison with
// "S" simply fails and the option counts as off.
QString geral(const char *coluna)
{
    ClientDataSet *g = clientSession().cdsConfiguracoesGerais;
    return temLinha(g) ? texto(g, coluna).trimmed() : QString();
}

// The panel keeps its numbers as text in the boxes, so what is written here is what the next
// calculation reads: an IPI of 3,3333 goes on as 3,33.
QString num2(double v)
{
    return Format::formatFloat(QStringLiteral("0.00"), v);
}

// Keys of the items grid: Delete removes the selected item; any key reloads an import item.
class TeclasGradeItens : public QObject
{
public:
    // The filter is made a child of the grid it watches and lives as long as it does; the form is
    // only borrowed.
    TeclasGradeItens(QObject *parent, TfNotaFiscal *form) : QObject(parent), m_form(form) {}

protected:
    // Delete is swallowed, so the grid does not handle it as well. Releases are passed on after
    // the reload, because by then the arrow keys have already moved the current row and the reload
    // reads that row.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Delete) {
                Handlers::run([this, key] { m_form->GridItensKeyDown(key); });
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            Handlers::run([this] { m_form->GridItensCellClick(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TfNotaFiscal *m_form;
};

// Codes such as the barcode, CST and NCM pass numerico as false: they are texts whose leading
// zeros count, and they stay left-aligned without the number entry.
QLineEdit *campoDaNota(QWidget *pai, const char *nome, int largura, bool numerico = true)
{
    QLineEdit *e = NamedWidgets::edit(pai, nome);
    e->setMinimumWidth(largura);
    if (numerico) {
        e->setAlignment(Qt::AlignRight);
        EntryBehaviour::typedNumber(e);
    }
    return e;
}

} // namespace

// --- building ------------------------------------------------------------------------------------

void TfNotaFiscal::construirItens()
{
    // The widgets are created first, then placed in the grid, then given their starting values,
    // and only at the end connected to the handlers, which read several boxes at once and need
    // them all to exist.
    auto *item = new QVBoxLayout(tbsIncluirItem);
    item->setContentsMargins(4, 2, 4, 2);
    pnlItem = new QFrame(tbsIncluirItem);
    pnlItem->setObjectName(QStringLiteral("pnlItem"));
    item->addWidget(pnlItem);
    item->addStretch(1);
    auto *g = new QGridLayout(pnlItem);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(1);
    EdtCodigoBarra = campoDaNota(pnlItem, "EdtCodigoBarra", 130, false);
    CodeBox::install(EdtCodigoBarra, 14, QStringLiteral("-"));
    bbLocalizaProduto = NamedWidgets::botao(QStringLiteral("..."), pnlItem, "bbLocalizaProduto");
    bbLocalizaProduto->setToolTip(QStringLiteral("Clique para abrir a tela de consulta Produtos..."));
    bbLocalizaProduto->setFixedWidth(32);
    lblDescricaoProduto = NamedWidgets::rotulo(QString(), pnlItem, "labelDescricaoFornecedor");
    lblDescricaoProduto->setStyleSheet(
        QStringLiteral("QLabel { background: #2f4f6f; color: white; font-weight: bold; padding: 2px 6px; }"));
    cBoxItemCFOP = NamedWidgets::combo(pnlItem, "cBoxItemCFOP");
    cBoxItemCFOP->setEditable(true);
    cBoxItemCFOP->setMinimumWidth(75);
    editItemQuantidade = campoDaNota(pnlItem, "editItemQuantidade", 60);
    editItemValorItem = campoDaNota(pnlItem, "editItemValorItem", 70);
    editItemDesconto = campoDaNota(pnlItem, "editItemDesconto", 60);
    editItemValorOutros = campoDaNota(pnlItem, "editItemValorOutros", 60);
    editItemValorTotal = campoDaNota(pnlItem, "editItemValorTotal", 75);
    editItemAliqICMS = campoDaNota(pnlItem, "editItemAliqICMS", 45);
    edtRedBaseCalcICMS = campoDaNota(pnlItem, "edtRedBaseCalcICMS", 50);
    editItemAliqICMS_ST = campoDaNota(pnlItem, "editItemAliqICMS_ST", 45);
    editItemMVA = campoDaNota(pnlItem, "editItemMVA", 45);
    editItemAliqIPI = campoDaNota(pnlItem, "editItemAliqIPI", 45);
    editItemValorIPI = campoDaNota(pnlItem, "editItemValorIPI", 55);
    // The IPI value is only ever worked out, by leaving the IPI rate, a price box or the
    // import-tax rate, so the user changes it through those boxes.
    editItemValorIPI->setReadOnly(true);
    edtTaxaII = campoDaNota(pnlItem, "edtTaxaII", 45);
    editItemCST = campoDaNota(pnlItem, "editItemCST", 45, false);
    editItemCST->setMaxLength(4);
    // The CST takes digits and "-"; any other character beeps.
    EntryBehaviour::takeOnly(editItemCST, [](QChar c) {
        return c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    });
    edtItemCST_IPI = campoDaNota(pnlItem, "edtItemCST_IPI", 40, false);
    edtItemCST_IPI->setMaxLength(3);
    editItemNCM = campoDaNota(pnlItem, "editItemNCM", 75, false);
    editItemNCM->setMaxLength(8);
    btGravarItem = NamedWidgets::botao(QStringLiteral("Gravar Item"), pnlItem, "btGravarItem");

    g->addWidget(new QLabel(QStringLiteral("Código de Barra"), pnlItem), 0, 0);
    g->addWidget(EdtCodigoBarra, 1, 0);
    g->addWidget(bbLocalizaProduto, 1, 1);
    g->addWidget(lblDescricaoProduto, 1, 2, 1, 7);
    // Two rows of values: the price of the item, then its taxes and codes.
    const std::pair<const char *, QWidget *> campos[] = {
        {"Quantidade", editItemQuantidade},  {"Preço", editItemValorItem},
        {"Vl.Desconto", editItemDesconto},   {"Vl.Outros", editItemValorOutros},
        {"Valor Total", editItemValorTotal}, {"CFOP", cBoxItemCFOP},
        {"CST", editItemCST},                {"CST-IPI", edtItemCST_IPI},
        {"NCM", editItemNCM},                {"(%)-ICMS", editItemAliqICMS},
        {"(%)-R.B.C.ICMS", edtRedBaseCalcICMS}, {"(%)-ICMS ST", editItemAliqICMS_ST},
        {"(%)-MVA", editItemMVA},            {"(%)-IPI", editItemAliqIPI},
        {"Vl. IPI", editItemValorIPI},       {"(%)-II", edtTaxaII}};
    // The first nine fields have their labels on row 2 and boxes on row 3, the others on rows 4
    // and 5. The last one, index 15, lands on column 6, just before the save button on columns 7
    // and 8; one more field would land under the button.
    int indice = 0;
    for (const auto &[rotulo, w] : campos) {
        const int linha = indice < 9 ? 2 : 4;
        const int coluna = indice < 9 ? indice : indice - 9;
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), pnlItem), linha, coluna);
        g->addWidget(w, linha + 1, coluna);
        ++indice;
    }
    g->addWidget(btGravarItem, 5, 7, 1, 2);
    g->setColumnStretch(9, 1);
    pgcItens->setMaximumHeight(190);

    // The import-tax page: the panel's base and value of the import tax and the item's
    // customs and IOF values.
    auto *imp = qobject_cast<QGridLayout *>(tbsImpostoImportacao->layout());
    edtBaseII = campoDaNota(tbsImpostoImportacao, "edtBaseII", 90);
    edtValorII = campoDaNota(tbsImpostoImportacao, "edtValorII", 90);
    DBEditValorAduaneiras = campoDaNota(tbsImpostoImportacao, "DBEditValorAduaneiras", 90);
    DBEditValorIOF = campoDaNota(tbsImpostoImportacao, "DBEditValorIOF", 90);
    edtAliqPISImportacao = campoDaNota(tbsImpostoImportacao, "edtAliqPISImportacao", 90);
    edtAliqCOFINSImportacao = campoDaNota(tbsImpostoImportacao, "edtAliqCOFINSImportacao", 90);
    BitBtn4 = NamedWidgets::botao(QStringLiteral("Salvar Imposto de Importação no item"),
                                                 tbsImpostoImportacao, "BitBtn4");
    // The page's layout comes from elsewhere. If it is not a grid the boxes still exist and can be
    // read and written, but they are not placed.
    if (imp) {
        const std::pair<const char *, QWidget *> linhas[] = {
            {"Base Imposto Importação", edtBaseII},
            {"Valor Imposto Importação", edtValorII},
            {"Valor despesas Aduaneiras", DBEditValorAduaneiras},
            {"Valor de IOF", DBEditValorIOF},
            {"(%) PIS Importação", edtAliqPISImportacao},
            {"(%) COFINS Importação", edtAliqCOFINSImportacao}};
        // Beside the totals, then a second row with what else the declaration charged the
        // item: its customs expenses, IOF and the rates of PIS and COFINS on imports.
        int i = 0;
        for (const auto &[rotulo, w] : linhas) {
            const int linha = i < 2 ? 0 : 2;
            // The first two fields take columns 2 and 3 of the top row; the other four start again
            // at column 0 two rows lower, since each label has its box on the row beneath it.
            const int coluna = i < 2 ? i + 2 : i - 2;
            imp->addWidget(new QLabel(QString::fromUtf8(rotulo), tbsImpostoImportacao), linha, coluna);
            imp->addWidget(w, linha + 1, coluna);
            ++i;
        }
        imp->addWidget(BitBtn4, 4, 2, 1, 2);
        imp->setRowStretch(2, 0);
        imp->setRowStretch(5, 1);
    }

    // Gives the number boxes their starting zeros through the same routine that empties the panel
    // after a save.
    limparPainelItem();

    EdtCodigoBarra->setProperty("handlesEnter", true);
    connect(EdtCodigoBarra, &QLineEdit::returnPressed, this,
            [this] { Handlers::run([this] { EdtCodigoBarraKeyPress(); }); });
    Handlers::connect(bbLocalizaProduto, &QPushButton::clicked, this, [this] { bbLocalizaProdutoClick(); });
    Handlers::connect(btGravarItem, &QPushButton::clicked, this, [this] { btGravarItemClick(); });
    // The quantity has a handler of its own because it also affects the stock: it recalculates
    // like the other price boxes and then warns.
    Handlers::onFocusOut(editItemQuantidade, [this] { editItemQuantidadeExit(); });
    for (QLineEdit *e : {editItemValorItem, editItemDesconto, editItemValorOutros})
        Handlers::onFocusOut(e, [this] { editItemValoresExit(); });
    Handlers::onFocusOut(editItemValorTotal, [this] { editItemValorTotalExit(); });
    Handlers::onFocusOut(editItemAliqIPI, [this] { editItemAliqIPIExit(); });
    // A situation the user types is the user's: the rate no longer changes it.
    connect(edtItemCST_IPI, &QLineEdit::textEdited, this, [this] { m_cstIpiDoPainel.clear(); });
    Handlers::onFocusOut(editItemCST, [this] { editItemCSTExit(); });
    Handlers::onFocusOut(editItemNCM, [this] { editItemNCMExit(); });
    Handlers::onFocusOut(edtTaxaII, [this] { edtTaxaIIExit(); });
    Handlers::onFocusOut(cBoxItemCFOP, [this] {
        // Leaving the CFOP leads to the base reduction, and leaving the reduction leads to the
        // save button. A disabled panel must not pull the focus to itself, hence the test.
        if (pnlItem->isEnabled())
            edtRedBaseCalcICMS->setFocus();
    });
    Handlers::onFocusOut(edtRedBaseCalcICMS, [this] {
        // Going back from the reduction to the CFOP is allowed. Without this exception the step
        // back would be undone at once, the focus being thrown forward to the save button.
        if (pnlItem->isEnabled() && QApplication::focusWidget() != cBoxItemCFOP)
            btGravarItem->setFocus();
    });

}

// Connects the grid, its menu, the complementary notes and the page change to the form's handlers.
// The grid and the page widgets must have been built before this runs.
void TfNotaFiscal::ligarItens()
{
    // The grid: Delete removes, the right button alters or adjusts, red rows are complete
    // romaneios.
    GridItens->installEventFilter(new TeclasGradeItens(GridItens, this));
    connect(GridItens, &QAbstractItemView::clicked, this,
            [this] { Handlers::run([this] { GridItensCellClick(); }); });
    // The colour is asked for by row number while painting, so the value is read with valueAt for
    // that row and not from the dataset's current record. A dataset without the column leaves the
    // rows in their ordinary colours.
    GridItens->dataModel()->setRowStyle([](const ClientDataSet &ds, int row) {
        DataSetModel::RowColors c;
        Field *f = ds.findField(QStringLiteral("ROMANEIO_COMPLETO"));
        if (f && ds.valueAt(row, f).toString().trimmed() == QStringLiteral("S")) {
            c.background = Qt::red;
            c.text = Qt::yellow;
        }
        return c;
    });
    PopupMenuItens = new QMenu(GridItens);
    PopupMenuItens->setObjectName(QStringLiteral("PopupMenuItens"));
    // Each action goes into the menu and onto the grid itself, because the grid's
    // ActionsContextMenu policy shows the widget's own actions. The function is captured by copy:
    // the argument is gone long before the user triggers the action.
    auto acao = [this](const char *nome, const QString &rotulo, std::function<void()> fn) {
        auto *a = PopupMenuItens->addAction(rotulo);
        a->setObjectName(QString::fromLatin1(nome));
        GridItens->addAction(a);
        connect(a, &QAction::triggered, this, [fn] { Handlers::run(fn); });
        return a;
    };
    AlterarItem1 = acao("AlterarItem1", QStringLiteral("Alterar Item selecionado"), [this] { AlterarItem1Click(); });
    AjustarNCM1 = acao("AjustarNCM1", QStringLiteral("Ajustar NCM dos Itens"),
                       [this] { AjustarCodigosItens(CodigoItens::NCM); });
    AjustarCST1 = acao("AjustarCST1", QStringLiteral("Ajustar CST dos Itens"),
                       [this] { AjustarCodigosItens(CodigoItens::CST); });
    AlterarCFOP1 = acao("AlterarCFOP1", QStringLiteral("Alterar CFOP dos itens"),
                        [this] { AjustarCodigosItens(CodigoItens::CFOP); });
    InformarCST1 = acao("InformarCST1", QStringLiteral("Informar manualmente CST dos itens"),
                        [this] { AjustarCodigosItens(CodigoItens::CSTManual); });
    AjustarICMS1 = acao("AjustarICMS1", QStringLiteral("Ajustar ICMS nos Itens"), [this] { AjustarICMSItens(); });
    AjustarRedBC1 = acao("AjustarRedBC1", QStringLiteral("Ajustar Red.Base.Calc. ICMS e Recalcular"),
                         [this] { AjustarReducaoBCItens(); });
    AjustarBCSimples1 = acao("AjustarBCSimples1", QStringLiteral("Ajustar Base ICMS por ser Simples Nacional"),
                             [this] { AjustarBaseSimplesNacional(); });
    GridItens->setContextMenuPolicy(Qt::ActionsContextMenu);

    memoInfoComplementares->setContextMenuPolicy(Qt::ActionsContextMenu);
    ImportarExplicacaoCFOP1 = new QAction(QStringLiteral("Importar Explicação da CFOP"), memoInfoComplementares);
    ImportarExplicacaoCFOP1->setObjectName(QStringLiteral("ImportarExplicacaoCFOP1"));
    memoInfoComplementares->addAction(ImportarExplicacaoCFOP1);
    Handlers::onTriggered(ImportarExplicacaoCFOP1, this, &TfNotaFiscal::ImportarExplicacaoCFOP);
    Handlers::connect(sbDescAcresc, &QPushButton::clicked, this, [this] { sbDescAcrescClick(); });
    // Switching pages runs the import page's handler each time that page comes to the front, and
    // the other pages do nothing here.
    connect(pgcItens, &QTabWidget::currentChanged, this, [this] {
        if (pgcItens->currentWidget() == tbsImpostoImportacao)
            Handlers::run([this] { TabImposto_ImportShow(); });
    });
}

// The CFOP, the CST, the base reduction, the substitution rate and the MVA are left as they were
// too. PreencherItemProduto later writes the CST, the substitution rate and the MVA from the next
// product, but not the CFOP or the reduction, which carry over until the user changes them.
void TfNotaFiscal::limparPainelItem()
{
    EdtCodigoBarra->clear();
    editItemNCM->clear();
    // The rates of PIS and COFINS on imports stay for the next item, as the ICMS rate does.
    for (QLineEdit *e : {editItemQuantidade, editItemValorItem, editItemValorTotal, editItemDesconto,
                         editItemAliqIPI, editItemValorIPI, editItemValorOutros, edtTaxaII, edtBaseII,
                         edtValorII, DBEditValorAduaneiras, DBEditValorIOF})
        e->setText(QStringLiteral("0"));
    edtItemCST_IPI->setText(QStringLiteral("000"));
    // With no proposal remembered, the "000" just written counts as nobody's suggestion, so a
    // change of the IPI rate does not replace it.
    m_cstIpiDoPainel.clear();
}

// --- helpers -------------------------------------------------------------------------------------

double TfNotaFiscal::numeroPainel(QLineEdit *e) const
{
    // An empty box or a text that is no number counts as 0 and raises no error. The callers rely
    // on that and refuse a zero themselves where it is not acceptable, such as the total on
    // saving.
    bool ok = false;
    const double v = Format::typedValue(e->text().trimmed(), &ok);
    return ok ? v : 0;
}

// Looks at the CFOP in the item's box, which may differ from the nota's own. On an entry nota it
// decides whether the product must belong to the nota's supplier.
bool TfNotaFiscal::cfopDevolucao() const
{
    return cBoxItemCFOP->currentText().trimmed() == geral("CFOPDEVOLUCAO");
}

// Looks the typed barcode up in the current company and leaves the row found in
// DMServer->sdsConsProduto, from which the other methods read the product. The supplier is added
// only on an entry that is not a return, and only when the caller asks for it.
bool TfNotaFiscal::localizarProdutoItem(bool comFornecedor)
{
    // The barcode is bound: it is typed text.
    QString condicao = QStringLiteral(" and PE.id_empresa = :pa0 and P.CODBAR = :pa1");
    // The values are bound by position and must keep the order of :pa0, :pa1 and :pa2: company,
    // barcode and, when asked for, supplier.
    QVariantList valores{clientSession().idEmpresa_DM, EdtCodigoBarra->text().trimmed()};
    if (comFornecedor && vTipo_Operacao == QStringLiteral("E") && !cfopDevolucao()) {
        condicao += QStringLiteral(" and PF.ID_FORNECEDOR = :pa2");
        valores << nota()->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asInteger();
    }
    // A query that runs but finds no row counts as not found, so a true result guarantees a
    // current product row.
    return productsData().LocalizaProdutoEmpresa_SDS(condicao, valores) && temLinha(DMServer->sdsConsProduto);
}

// Reopening the items loses the grid's position. Passing an item's ID puts the cursor back on it;
// a negative one leaves the cursor wherever the reload puts it.
void TfNotaFiscal::recarregarItens(int idItem)
{
    ClientDataSet *nf = nota();
    invoicingData().SelecionaNotaFiscalItem(nf->fieldByName(QStringLiteral("ID"))->asInteger());
    if (idItem >= 0 && invoicingData().cdsNotaFiscalItemRel->active())
        invoicingData().cdsNotaFiscalItemRel->locate(QStringLiteral("ID"), idItem);
}

// --- finding the product -------------------------------------------------------------------------

void TfNotaFiscal::EdtCodigoBarraKeyPress()
{
    // Runs on Enter in the barcode box. It finds the product, checks that it may go on this nota
    // and fills the panel; nothing is saved until btGravarItemClick.
    ClientDataSet *nf = nota();
    if (temLinha(nf) && texto(nf, "STATUS_NOTA").trimmed() == QStringLiteral("V")) {
        Messages::warning(kNotaValidada);
        abortSilently();
    }
    // With nothing typed, Enter opens the product search instead. The search only brings a barcode
    // back, so a second Enter is needed to look it up and fill the panel.
    if (EdtCodigoBarra->text().trimmed().isEmpty()) {
        bbLocalizaProdutoClick();
        EdtCodigoBarra->setFocus();
        return;
    }
    ClientDataSet *prod = DMServer->sdsConsProduto;
    {
        // The wait notice is confined to this block, and on a failure it is closed explicitly
        // before the warning, so that it does not stand over the message the user has to answer.
        NotaFiscalEspera espera(this, QStringLiteral("Pesquisando código de barra..."));
        if (!localizarProdutoItem(true)) {
            espera.fecha();
            Messages::warning(kNaoEncontrado);
            EdtCodigoBarra->setFocus();
            return;
        }
    }
    if (vTipo_Operacao == QStringLiteral("E") && !cfopDevolucao()
        && prod->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asInteger()
               != nf->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asInteger()) {
        Messages::warning(kAtencao + QStringLiteral("O produto não pertence ao fornecedor da Nota Fiscal."));
        return;
    }
    if (texto(prod, "SERVICO").trimmed() == QStringLiteral("S")) {
        Messages::warning(kAtencao + QStringLiteral("Código de barra está definido como \"SERVIÇO\"."));
        EdtCodigoBarra->setFocus();
        return;
    }
    // Only an explicit "N" refuses the product; an empty ATIVO passes.
    if (texto(prod, "ATIVO").trimmed() == QStringLiteral("N")) {
        Messages::warning(kAtencao + QStringLiteral("O código de barra está \"INATIVO\"."));
        EdtCodigoBarra->setFocus();
        return;
    }
    PreencherItemProduto();
    // The quantity box has not been set to 1 yet. On a freshly cleared panel it holds 0, so at
    // this point only a stock already at zero or below warns; leaving the quantity repeats the
    // test with the real figure.
    AvisarEstoqueNegativo();
    if (cBoxItemCFOP->currentText().trimmed().isEmpty())
        cBoxItemCFOP->setCurrentText(texto(nf, "ID_CFOP"));
    // One is the usual quantity, and it is left selected so that typing replaces it instead of
    // adding digits to it.
    editItemQuantidade->setText(QStringLiteral("1"));
    editItemQuantidade->setFocus();
    editItemQuantidade->selectAll();
}

// Opens the product search and brings back only the barcode and the description. The panel's
// prices and taxes are filled later, when Enter in the barcode box looks the product up again with
// the nota's own checks.
void TfNotaFiscal::bbLocalizaProdutoClick()
{
    ClientDataSet *nf = nota();
    if (temLinha(nf) && texto(nf, "STATUS_NOTA").trimmed() == QStringLiteral("V")) {
        Messages::warning(kNotaValidada);
        return;
    }
    ClientDataSet *prod = productsData().cdsConsProduto;
    // Closes the search's dataset on whichever return is taken, including the cancelled and the
    // empty ones. The code below may read the product from it only until the method ends.
    struct Fecha
    {
        ClientDataSet *ds;
        ~Fecha() { ds->close(); }
    } fecha{prod};
    bool confirmou = false;
    {
        TfConsultaProduto consulta(this);
        consulta.cbxCampos->setCurrentIndex(5);
        consulta.cboxTipoConsulta->setCurrentIndex(0);
        consulta.bNotaEntrada = false;
        // On an entry the window opens with the products of the nota's supplier already searched.
        // bNotaEntrada goes up only after that first search, which therefore runs with it still
        // false.
        if (vTipo_Operacao == QStringLiteral("E")) {
            consulta.edtPesquisa->setText(nf->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asString());
            consulta.LocalizarInformacoes();
            consulta.bNotaEntrada = true;
        }
        ModalRunner::exec(&consulta);
        // The answer is copied out because the window is destroyed at the end of this block, while
        // the dataset with the chosen row stays open.
        confirmou = consulta.Confirmou;
    }
    if (!confirmou) {
        EdtCodigoBarra->setFocus();
        return;
    }
    if (!temLinha(prod)) {
        EdtCodigoBarra->clear();
        EdtCodigoBarra->setFocus();
        Messages::information(QStringLiteral("Nenhum registro encontrado para o Fornecedor."));
        return;
    }
    const QString descricao = geral("USAR_DESCRICAO_LONGA_NF") == QStringLiteral("S") ? texto(prod, "DESCRICAOLONGA")
                                                                                       : texto(prod, "DESCRICAOECF");
    lblDescricaoProduto->setText(QStringLiteral("Produto: ") + descricao.trimmed() + QStringLiteral("  Estoque: ")
                                 + Format::generalText(valor(prod, "ESTOQUE")));
    EdtCodigoBarra->setText(texto(prod, "CODBAR").trimmed());
    // The box is disabled while a saved item is being altered, and then it must not be given the
    // focus.
    if (EdtCodigoBarra->isEnabled())
        EdtCodigoBarra->setFocus();
}

// Fills the panel from the current row of DMServer->sdsConsProduto, so localizarProdutoItem must
// have succeeded just before. The product's own values go in first; the rates between states and
// the IPI situation may then replace them.
void TfNotaFiscal::PreencherItemProduto()
{
    ClientDataSet *prod = DMServer->sdsConsProduto;
    const QString descricao = geral("USAR_DESCRICAO_LONGA_NF") == QStringLiteral("S") ? texto(prod, "DESCRICAOLONGA")
                                                                                       : texto(prod, "DESCRICAOECF");
    lblDescricaoProduto->setText(QStringLiteral("Produto: ") + descricao.trimmed() + QStringLiteral("  Estoque: ")
                                 + Format::generalText(valor(prod, "ESTOQUE")));
    // This test uses the nota's CFOP, where cfopDevolucao uses the item's. It decides which price
    // is proposed: PRVENDA on a return, PRCOMPRA otherwise.
    const bool devolucao = texto(nota(), "ID_CFOP").trimmed() == geral("CFOPDEVOLUCAO");
    editItemValorItem->setText(num2(valor(prod, devolucao ? "PRVENDA" : "PRCOMPRA")));
    editItemAliqICMS->setText(Format::generalText(valor(prod, "PORCICMS")));
    // The box holds eight characters. "8471.30.12" written with its dots would be cut to
    // "8471.30.", so they are removed first and the full 84713012 fits.
    editItemNCM->setText(texto(prod, "NCM_SH_1").remove(QLatin1Char('.')).trimmed());
    editItemCST->setText(texto(prod, "CST").trimmed());
    editItemAliqIPI->setText(Format::generalText(valor(prod, "TAXA_IPI")));
    editItemAliqICMS_ST->setText(Format::generalText(valor(prod, "TAXA_ICMS_ST")));
    // Zero stands unless a rule between the states is found below, so the margin of an earlier
    // product does not pass to this one.
    editItemMVA->setText(QStringLiteral("0"));
    // A sale to another state takes the rates its NCM has between the two states: the
    // interstate rate, the destination's internal rate for the substitution and the margin
    // the law adjusts to the difference between them (the same rule a sale's NF-e follows).
    const QString ufDestino = sUFFornecedor.trimmed().toUpper();
    // The state of origin comes from the company's record, which is selected anew here. Without a
    // record the origin stays empty and the rates between states are skipped.
    clientSession().SelecionaEmpresa(clientSession().idEmpresa_DM);
    const QString ufOrigem = temLinha(clientSession().cdsEmpresa)
                                 ? texto(clientSession().cdsEmpresa, "UF").trimmed().toUpper()
                                 : QString();
    // Inside the state the row of the state with itself gives the substitution's rate and
    // margin, the product's ICMS rate standing.
    const RegrasTributarias::Destino destino = RegrasTributarias::DestinoDaOperacao(ufOrigem, ufDestino);
    if (vTipo_Operacao == QStringLiteral("S") && !ufOrigem.isEmpty()
        && destino != RegrasTributarias::Destino::Exterior) {
        const QString uf = destino == RegrasTributarias::Destino::Interno ? ufOrigem : ufDestino;
        // When no rule exists for the product and the pair of states, nothing is written and the
        // rates taken from the product remain.
        if (const auto t = RegrasTributarias::TributosEntreEstados(
                prod->fieldByName(QStringLiteral("ID"))->asInteger(), ufOrigem, uf)) {
            // Only a sale between states replaces the ICMS rate. Inside the state the rule serves
            // the substitution alone, and the product's rate stays in the box.
            if (destino == RegrasTributarias::Destino::Interestadual)
                editItemAliqICMS->setText(Format::generalText(t->aliquotaICMS));
            editItemAliqICMS_ST->setText(Format::generalText(t->aliquotaICMSST));
            editItemMVA->setText(Format::generalText(t->mva));
        }
    }
    // m_cstIpiDoPainel holds the situation the panel itself suggested, and m_cstIpiDaCfop the one
    // that came from the CFOP. Both are emptied first because they belong to the previous product;
    // while m_cstIpiDoPainel is empty, a change of the rate leaves the box alone.
    m_cstIpiDoPainel.clear();
    m_cstIpiDaCfop.clear();
    if (taxData().SelecionaCFOP_CST_IPI_PorEmpresa(texto(nota(), "ID_CFOP"),
                                                        clientSession().idEmpresa_DM)
        && temLinha(taxData().cdsCFOP_CST_IPI)) {
        edtItemCST_IPI->setText(texto(taxData().cdsCFOP_CST_IPI, "CST").trimmed());
        // On an exit the CFOP's situation is the panel's proposal too: a rate typed over it
        // follows the rule below.
        if (vTipo_Operacao == QStringLiteral("S")) {
            m_cstIpiDaCfop = edtItemCST_IPI->text();
            m_cstIpiDoPainel = m_cstIpiDaCfop;
        }
    } else if (vTipo_Operacao == QStringLiteral("S")) {
        // An exit: taxed when the item has an IPI rate, not taxed otherwise.
        m_cstIpiDoPainel = SituacaoIpiSaida(QString(), valor(prod, "TAXA_IPI"));
        edtItemCST_IPI->setText(m_cstIpiDoPainel);
    } else {
        // On an entry this default is not remembered as a proposal, so typing an IPI rate does not
        // change it.
        edtItemCST_IPI->setText(QStringLiteral("01"));
    }
}

// Both leaving the rate box and saving ask here, so the situation is the same whether or not the
// user left the box before saving.
QString TfNotaFiscal::cstIpiProposto(double aliquota) const
{
    return SituacaoIpiProposta(m_cstIpiDaCfop, aliquota);
}

// Only informs: the item can still be saved after the message is closed. Entries, the two CFOPs
// named below and a missing product row give no warning.
void TfNotaFiscal::AvisarEstoqueNegativo()
{
    const QString cfop = texto(nota(), "ID_CFOP").trimmed();
    ClientDataSet *prod = DMServer->sdsConsProduto;
    if (vTipo_Operacao != QStringLiteral("S") || cfop == QStringLiteral("6.912") || cfop == QStringLiteral("5.914")
        || !temLinha(prod))
        return;
    const double estoque = valor(prod, "ESTOQUE");
    const double quantidade = numeroPainel(editItemQuantidade);
    const QString codbar = texto(prod, "CODBAR").trimmed();
    QString mensagem;
    // With 5 in stock, a quantity of 5 warns, because reaching exactly zero counts, while 4 does
    // not. A stock already at zero or below takes the other message, whatever the quantity.
    if (estoque > 0 && estoque - quantidade <= 0)
        mensagem = QStringLiteral("AVISO - ESTOQUE DO PRODUTO BARRA:(%1) VAI FICAR MENOR QUE ZERO !!! Estoque(%2)")
                       .arg(codbar, Format::generalText(estoque));
    else if (estoque <= 0)
        mensagem = QStringLiteral("AVISO - ESTOQUE DO PRODUTO BARRA:(%1) É MENOR QUE ZERO !!! Estoque(%2)")
                       .arg(codbar, Format::generalText(estoque));
    if (mensagem.isEmpty())
        return;
    // The window lives on the stack and is dressed up before it is shown; ModalRunner::exec holds
    // the caller until the user answers, so the focus changes that follow come after the message.
    TfrmMensagem frm(this);
    QFont f = frm.lblMensagem->font();
    f.setPointSize(10);
    frm.lblMensagem->setFont(f);
    frm.lblMensagem->setText(mensagem);
    frm.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
    frm.sLabel009Mens->setText(QStringLiteral("Modulo - Nota Fiscal"));
    frm.BBOK->setVisible(true);
    frm.ImageInformacao->setVisible(false);
    frm.ImageAtencao->setVisible(true);
    QPalette p = frm.PainelMensagem->palette();
    p.setColor(QPalette::Window, Qt::yellow);
    frm.PainelMensagem->setPalette(p);
    frm.PainelMensagem->setAutoFillBackground(true);
    ModalRunner::exec(&frm);
}

// --- field exits ---------------------------------------------------------------------------------

void TfNotaFiscal::editItemValoresExit()
{
    // A disabled panel has nothing being typed, and leaving one of its boxes must not rewrite
    // values or raise a warning.
    if (!pnlItem->isEnabled())
        return;
    // Three units at 10,00 less a discount of 5,00 give 25,00. A total typed by hand is replaced
    // whenever the quantity, the price, the discount or the other expenses are left.
    const double total = TotalItemPainel(numeroPainel(editItemQuantidade), numeroPainel(editItemValorItem),
                                         numeroPainel(editItemDesconto));
    editItemValorTotal->setText(num2(total));
    // Must come after the total is written, because the IPI is worked out from the text in that
    // box.
    editItemAliqIPIExit();
    if (cBoxItemCFOP->currentText().trimmed().isEmpty())
        cBoxItemCFOP->setCurrentText(texto(nota(), "ID_CFOP"));
    const double desconto = numeroPainel(editItemDesconto);
    // The discount is weighed against what the goods are worth before it, not against what
    // it leaves. Refused, the discount stays as typed for the user to mend: the item is never
    // saved at a price the user did not give.
    if (!DescontoCabeNoItem(numeroPainel(editItemQuantidade) * numeroPainel(editItemValorItem), desconto)) {
        Messages::warning(QStringLiteral("Atenção...\n O valor do Desconto não pode ser maior ou igual ao Valor Total."));
        abortSilently();
    }
}

void TfNotaFiscal::editItemQuantidadeExit()
{
    if (!pnlItem->isEnabled())
        return;
    // A refused discount aborts in here, so the stock warning is reached only when the values hold
    // together.
    editItemValoresExit();
    AvisarEstoqueNegativo();
}

// Offers the opposite calculation, from the total to the unit price, and only on an entry with the
// option switched on and the price still zero. A price already typed is not touched.
void TfNotaFiscal::editItemValorTotalExit()
{
    if (!pnlItem->isEnabled() || vTipo_Operacao != QStringLiteral("E")
        || geral("NF_ENTRADA_CALC_VL_UNIT") != QStringLiteral("S") || numeroPainel(editItemValorItem) != 0)
        return;
    // A refusal moves on to the ICMS rate and ends the handler, leaving the price at zero.
    if (!Messages::confirm(QStringLiteral("Deseja calcular o valor unitário do item atraves do valor total?"))) {
        editItemAliqICMS->setFocus();
        abortSilently();
    }
    const double quantidade = numeroPainel(editItemQuantidade);
    // Undoes TotalItemPainel: a total of 95,00 with a discount of 5,00 over 4 units gives 25,00,
    // and 4 times 25,00 less 5,00 is 95,00 again. Only two decimals are kept, so 10,00 over 3
    // gives 3,33 while the total box keeps 10,00. A zero quantity cannot be divided by and leaves
    // the price as it is.
    if (quantidade != 0)
        editItemValorItem->setText(
            num2((numeroPainel(editItemValorTotal) + numeroPainel(editItemDesconto)) / quantidade));
}

// Called when the rate is left and also by editItemValoresExit, since a new total changes the tax
// even when the rate stays the same.
void TfNotaFiscal::editItemAliqIPIExit()
{
    // The situation the panel proposed (the CFOP's, or the product's by its rate) follows the
    // rate typed over it; one the user typed stays.
    if (!m_cstIpiDoPainel.isEmpty() && edtItemCST_IPI->text().trimmed() == m_cstIpiDoPainel) {
        // The new proposal is remembered before it is shown, so the next comparison still
        // recognises the box as the panel's. Writing it with setText does not emit textEdited, and
        // so does not count as the user's own typing.
        m_cstIpiDoPainel = cstIpiProposto(numeroPainel(editItemAliqIPI));
        edtItemCST_IPI->setText(m_cstIpiDoPainel);
    }
    const double total = numeroPainel(editItemValorTotal);
    // The import tax enters the base only when its rate is above zero; a value left in its box
    // with a zero rate is ignored.
    editItemValorIPI->setText(num2(ValorIPIPainel(numeroPainel(editItemAliqIPI), total, numeroPainel(edtTaxaII),
                                                  numeroPainel(edtValorII))));
}

void TfNotaFiscal::editItemCSTExit()
{
    if (!pnlItem->isEnabled())
        return;
    bool ok = false;
    // The box accepts "-" as well as digits, so its text may still not be a number. An empty box
    // fails here too and raises the error.
    const int cst = editItemCST->text().trimmed().toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um número válido.").arg(editItemCST->text()));
    // The number of digits depends on the issuer's regime, read from the company's record; when
    // there is none, the longer form is used.
    clientSession().SelecionaEmpresa(clientSession().idEmpresa_DM);
    const bool normal = temLinha(clientSession().cdsEmpresa)
                        && texto(clientSession().cdsEmpresa, "TIPO_REGIME").trimmed() == QStringLiteral("R");
    // For regime "R" a typed 0 becomes "000"; for the others 102 becomes "0102". The calculation
    // compares the CST as text, so the zeros matter.
    editItemCST->setText(QStringLiteral("%1").arg(cst, normal ? 3 : 4, 10, QLatin1Char('0')));
}

// Completes the code to eight digits with zeros on the left: 1234567 becomes 01234567. An empty
// box becomes 00000000, which the save treats as not filled in unless the nota's CFOP is a
// fixed-asset credit.
void TfNotaFiscal::editItemNCMExit()
{
    if (!pnlItem->isEnabled())
        return;
    QString ncm = editItemNCM->text().trimmed();
    if (ncm.isEmpty())
        ncm = QStringLiteral("0");
    bool ok = false;
    const qlonglong n = ncm.toLongLong(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um número válido.").arg(ncm));
    editItemNCM->setText(QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')));
}

void TfNotaFiscal::edtTaxaIIExit()
{
    // The item's total is the base of the import tax. A total of 1000 at 12% gives 120,00, and an
    // IPI of 10% then becomes 112,00, being charged on 1120.
    const double total = numeroPainel(editItemValorTotal);
    const double taxa = numeroPainel(edtTaxaII);
    edtBaseII->setText(Format::formatFloat(QStringLiteral("#,##0.00"), total));
    // Has to be written before the IPI is worked out, which reads the import tax back from this
    // box.
    edtValorII->setText(Format::formatFloat(QStringLiteral("#,##0.00"), taxa / 100 * total));
    // The IPI of goods brought in is levied on the import tax too, whichever was typed first.
    editItemValorIPI->setText(num2(ValorIPIPainel(numeroPainel(editItemAliqIPI), total, taxa,
                                                  numeroPainel(edtValorII))));
}

// --- saving --------------------------------------------------------------------------------------

void TfNotaFiscal::btGravarItemClick()
{
    // Saves the panel as a new item or over the one being altered. It checks everything first,
    // then has CalcularItemNota work out the columns, and only then writes; a failed check ends
    // the method before anything of the item is stored.
    ClientDataSet *nf = nota();
    ClientDataSet *prod = DMServer->sdsConsProduto;
    NotaFiscalEspera espera(this, QStringLiteral("Validando registro inserido..."));
    // Closes the wait notice, warns, points at the box to mend and aborts. It does not come back
    // to the caller: the checks below have no return of their own and count on that.
    auto para = [&](const QString &mensagem, QWidget *foco) {
        espera.fecha();
        Messages::warning(mensagem);
        if (foco && foco->isEnabled())
            foco->setFocus();
        abortSilently();
    };
    ValidarNota();
    AvisarEstoqueNegativo();
    // The product is looked up again because sdsConsProduto is shared and the barcode may have
    // been changed without Enter since the panel was filled. The product's ID and cost are read
    // from this row further down.
    if (vTipo_Operacao == QStringLiteral("E") && !localizarProdutoItem(true))
        para(kNaoEncontrado, EdtCodigoBarra);
    btGravarItem->setEnabled(false);
    // The button is disabled so that a second click cannot save the item twice. The destructor
    // enables it again however the method ends, including through the aborts in para.
    struct Religa
    {
        QPushButton *b;
        ~Religa() { b->setEnabled(true); }
    } religa{btGravarItem};

    const double quantidade = numeroPainel(editItemQuantidade);
    const double unitario = numeroPainel(editItemValorItem);
    const double desconto = numeroPainel(editItemDesconto);
    const double total = numeroPainel(editItemValorTotal);
    if (!DescontoCabeNoItem(quantidade * unitario, desconto))
        para(kAtencao + QStringLiteral("O valor do Desconto não pode ser maior ou igual ao Valor Total."),
             editItemDesconto);
    const QString codbar = EdtCodigoBarra->text().trimmed();
    if (codbar.isEmpty())
        para(kAtencao + QStringLiteral("É necessário informar o código de barra."), EdtCodigoBarra);
    // On an exit the supplier plays no part, so the barcode only has to exist in the company. As
    // on an entry, the search also leaves the right product row for the save.
    if (vTipo_Operacao == QStringLiteral("S") && !localizarProdutoItem(false))
        para(kAtencao + QStringLiteral("O Produto não encotrado para o Código de barra informado : ") + codbar,
             EdtCodigoBarra);
    const bool complementar = texto(nf, "TIPO_NOTA").trimmed() == QStringLiteral("2");
    if (!complementar && quantidade <= 0)
        para(kAtencao + QStringLiteral("A Quantidade deve ser maior que zero."), editItemQuantidade);
    const QString cfopItem = cBoxItemCFOP->currentText().trimmed();
    if (cfopItem.isEmpty())
        para(kAtencao + QStringLiteral("O CFOP do Item deve ser preenchida."), cBoxItemCFOP);
    if (!(total > 0))
        para(kAtencao + QStringLiteral("O Valor Total deve ser maior que zero."), editItemValorTotal);
    ClientDataSet *cfop = taxData().cdsCFOP;
    const QString cfopNota = texto(nf, "ID_CFOP").trimmed();
    // The flags below are read only when the nota's CFOP was found; otherwise they would describe
    // whichever CFOP the table happened to be on. They follow the nota's CFOP, while the item's
    // own goes only to its column.
    const bool achouCfop = cfop->active() && cfop->locate(QStringLiteral("ID"), cfopNota);
    const bool credito = achouCfop && texto(cfop, "CFOP_CREDITO_ATIVO_IMOB").trimmed() == QStringLiteral("S");
    const bool incidePisCofins = achouCfop && texto(cfop, "INCIDE_PIS_CONFIS").trimmed() == QStringLiteral("S");
    const QString ncm = editItemNCM->text().trimmed();
    // Besides an empty code, the eight zeros that editItemNCMExit writes for an empty box are
    // refused. A nota that credits fixed assets is let through without an NCM.
    if (!credito && (ncm.isEmpty() || ncm == QStringLiteral("00000000")))
        para(kAtencao + QStringLiteral("O NCM deve ser preenchio no Produto, para evitar possíveis problemas com a NFe."),
             editItemNCM);
    // An exit item goes with an exit situation of the IPI; a rate is never dropped by a
    // situation that does not carry the tax.
    const double aliqIPI = numeroPainel(editItemAliqIPI);
    if (vTipo_Operacao == QStringLiteral("S")) {
        // The panel's own proposal follows the rate even when its box was never left.
        if (!m_cstIpiDoPainel.isEmpty() && edtItemCST_IPI->text().trimmed() == m_cstIpiDoPainel) {
            m_cstIpiDoPainel = cstIpiProposto(aliqIPI);
            edtItemCST_IPI->setText(m_cstIpiDoPainel);
        }
        // The situation may come back different from what was typed. The box is brought into line
        // with it because the column is saved from the box, and what was checked must be what is
        // stored.
        const QString cstIpi = SituacaoIpiSaida(edtItemCST_IPI->text(), aliqIPI);
        if (cstIpi != edtItemCST_IPI->text().trimmed())
            edtItemCST_IPI->setText(cstIpi);
        if (aliqIPI > 0 && !IpiTributado(cstIpi))
            para(kAtencao
                     + QStringLiteral("A situação tributária %1 do IPI não comporta alíquota: informe a "
                                      "situação 50 (saída tributada) ou 99 (outras saídas), ou a "
                                      "alíquota do IPI zero.")
                           .arg(cstIpi),
                 edtItemCST_IPI);
    }
    const double aliqICMS = numeroPainel(editItemAliqICMS);
    const double reducao = numeroPainel(edtRedBaseCalcICMS);
    // The base would be divided by a rate of zero.
    if (reducao > 0 && aliqICMS <= 0)
        para(kAtencao + QStringLiteral("A Redução da Base de Cálculo do ICMS exige uma alíquota de ICMS maior que zero."),
             editItemAliqICMS);

    TConfiguracao_NFe_NFCe *cfg = TConfiguracao_NFe_NFCe::GetInstance();
    // Gathers everything the calculation needs, so that it touches neither the screen nor the
    // datasets. Values not assigned keep the zeros and false the structure starts with.
    NotaItemEntrada e;
    e.regime = cfg->Emit_TipoRegime();
    e.importacao = bNotaImportacao;
    e.creditoAtivoImob = credito;
    e.incidePisCofins = incidePisCofins;
    e.parceiroSimples = dbOpSimples->currentIndex() == 0;
    // Both codes must match: only a complementary nota whose complement is of ICMS saves its item
    // with zero quantity and prices.
    e.complementoICMS = complementar && texto(nf, "TIPO_COMPLEMENTO").trimmed() == QStringLiteral("2");
    e.quantidade = quantidade;
    e.unitario = unitario;
    e.total = total;
    e.desconto = desconto;
    e.outros = numeroPainel(editItemValorOutros);
    e.aliqICMS = aliqICMS;
    e.reducao = reducao;
    e.aliqST = numeroPainel(editItemAliqICMS_ST);
    e.aliqIPI = aliqIPI;
    e.valorIPI = numeroPainel(editItemValorIPI);
    e.baseII = numeroPainel(edtBaseII);
    e.valorII = numeroPainel(edtValorII);
    // On other notas these stay at zero even if the boxes still hold something from an earlier
    // item.
    if (bNotaImportacao) {
        e.despesasAduaneiras = numeroPainel(DBEditValorAduaneiras);
        e.iof = numeroPainel(DBEditValorIOF);
        e.aliqPisImportacao = numeroPainel(edtAliqPISImportacao);
        e.aliqCofinsImportacao = numeroPainel(edtAliqCOFINSImportacao);
    }
    e.precoCusto = valor(prod, "PRCUSTO");
    e.cst = editItemCST->text().trimmed();
    e.emitPis = cfg->Emit_PIS();
    e.emitCofins = cfg->Emit_COFINS();
    const NotaItemValores v = CalcularItemNota(e);
    const int idProduto = prod->fieldByName(QStringLiteral("ID"))->asInteger();

    // Any mode other than "A" inserts. AlterarItem1Click sets "A" together with iIDItemAlteracao,
    // and the end of this method goes back to "I".
    const bool inclusao = sModoItem != QStringLiteral("A");
    if (geral("INCLUIR_NF_JA_COM_NUMERO") == QStringLiteral("S") && vTipo_Operacao == QStringLiteral("S"))
        tbtnCancelar->setEnabled(false);

    // The row, the replaced DIFAL row, the audit row and the nota's totals are one unit: a
    // refusal of any of them leaves the nota as it was.
    ClientDataSet *item = invoicingData().cdsNotaFiscalItem;
    int idNota = nf->fieldByName(QStringLiteral("ID"))->asInteger();
    int idItem = iIDItemAlteracao;
    if (inclusao) {
        // Items are numbered inside their nota: after a highest number of 4 the new one is 5. A
        // result of 1 means the nota has no items yet.
        idItem = invoicingData().SelecionaNotaFiscalItemMax(idNota) + 1;
        // The nota's row exists before its first item.
        if (idItem == 1) {
            // The nota is put into editing first so that it can be posted even when the user
            // changed nothing in it. This save comes before the transaction below, so the nota's
            // row stays even if its first item is then refused.
            if (!nf->isEditing())
                nf->edit();
            nf->post();
            // A count above zero means the row was refused. The nota returns to editing, so the
            // user can mend it, and the item is not attempted.
            if (nf->applyUpdates(0) > 0) {
                nf->edit();
                abortSilently();
            }
            nf->edit();
            // Read again after the save, so that the item is tied to the ID the nota has once
            // stored.
            idNota = nf->fieldByName(QStringLiteral("ID"))->asInteger();
        }
    }
    // The row, the replaced DIFAL row, the audit row and the nota's totals are one unit: a
    // refusal of any of them leaves the items as they were.
    {
        // From here to the commit everything goes together; an abort or an error on the way leaves
        // the block without reaching the commit.
        SqlTransaction tx(*DMServer->Conexao);
        if (inclusao) {
            // Items are numbered from 1, so asking for -1 opens the dataset without an existing
            // item, and the new row is appended to an empty set.
            invoicingData().SelecionaNotaFiscalItemID(idNota, -1);
            item->append();
            set(item, "ID", idItem);
            set(item, "ID_NOTAFISCAL", idNota);
            set(item, "ID_PRODUTO", idProduto);
        } else {
            invoicingData().SelecionaNotaFiscalItemID(idNota, iIDItemAlteracao);
            // The item may have been removed since it was chosen for altering; without a row there
            // is nothing to edit and the save stops.
            if (!temLinha(item))
                abortSilently();
            item->edit();
            // The old DIFAL row goes before the new values are written. A new one is inserted
            // below only if the nota calculates DIFAL, so switching that off leaves the item
            // without one.
            NotaFiscalItensDados::ExcluirDifalItem(idNota, iIDItemAlteracao);
        }
        set(item, "VALOR_UNITARIO", v.valorUnitario);
        set(item, "PRECO_CUSTO", v.precoCusto);
        set(item, "VALOR_TOTAL", v.valorTotal);
        set(item, "QUANTIDADE", v.quantidade);
        set(item, "TAXA_DESCONTO", v.taxaDesconto);
        // On other notas the import columns are not assigned at all, and an altered row keeps what
        // it had in them.
        if (bNotaImportacao) {
            set(item, "BASE_IMPOSTO_IMPORT", v.baseImpostoImport);
            set(item, "VALOR_IMPOSTO_IMPORT", v.valorImpostoImport);
            set(item, "VALOR_ADUANEIRAS", e.despesasAduaneiras);
            set(item, "VALOR_IOF_IMPOSTO_IMPORT", e.iof);
        }
        set(item, "VALOR_DESCONTO", v.valorDesconto);
        set(item, "TAXA_ACRESCIMO", 0);
        set(item, "VALOR_ACRESCIMO", 0);
        set(item, "VALOR_OUTRO", v.valorOutro);
        set(item, "BASE_ICMS", v.baseICMS);
        set(item, "TAXA_ICMS", v.taxaICMS);
        set(item, "VALOR_ICMS", v.valorICMS);
        set(item, "TAXA_IPI", v.taxaIPI);
        set(item, "VALOR_IPI", v.valorIPI);
        set(item, "TAXA_ICMS_ST", v.taxaST);
        set(item, "VALOR_ICMS_ST", v.valorST);
        set(item, "MVA_IVA", numeroPainel(editItemMVA));
        set(item, "ID_CFOP", cfopItem);
        set(item, "CST", v.cst);
        set(item, "CST_IPI", edtItemCST_IPI->text().trimmed());
        set(item, "NCM", ncm);
        set(item, "RED_BASE_CALC_ICMS", v.reducao);
        if (v.pisCofinsDefinidos) {
            set(item, "TAXA_PIS", v.taxaPIS);
            set(item, "VALOR_PIS", v.valorPIS);
            set(item, "TAXA_COFINS", v.taxaCOFINS);
            set(item, "VALOR_COFINS", v.valorCOFINS);
            set(item, "VALOR_ISS", v.valorISS);
        }
        item->post();
        if (item->applyUpdates(0) > 0) {
            // Drops the refused change from the dataset, so that it is not sent again with the
            // next item saved.
            item->cancelUpdates();
            abortSilently();
        }
        // Written inside the transaction, so the audit trail records only saves that were
        // completed.
        clientSession().ExecutaSQLLog(
            IDUsuario, inclusao ? QStringLiteral("I") : QStringLiteral("U"),
            QStringLiteral("Clicou Gravar Item Nota %1 ID Nota: %2 ID Item: %3 Número: %4")
                .arg(vEntradaSaida)
                .arg(idNota)
                .arg(idItem)
                .arg(texto(nf, "NUMERO")),
            QDateTime::currentDateTime(), QStringLiteral("NotaFiscal_Item"));
        // Takes the working base and not BASE_ICMS, which is zero for an untaxed item while the
        // DIFAL is still worked out on the goods' value.
        if (bCalcularDifal)
            InserirDifalItem(idItem, idProduto, v.base);
        // The items are read again before the totals are worked out and stored, so the saved item
        // is among the rows; deleting an item keeps the same order.
        recarregarItens(idItem);
        CalcularTotaisNota();
        GravarTotaisNota();
        tx.commit();
    }
    espera.fecha();
    // Only reached once the commit is done, so a refused item stays in the panel for the user to
    // correct.
    limparPainelItem();
    // Without this, the next save would write over the item that has just been altered instead of
    // adding a new one.
    sModoItem = QStringLiteral("I");
    recarregarItens(idItem);
    // Undoes the lock that AlterarItem1Click puts on the barcode.
    EdtCodigoBarra->setEnabled(true);
    EdtCodigoBarra->setFocus();
}

// --- editing and deleting ------------------------------------------------------------------------

void TfNotaFiscal::AlterarItem1Click()
{
    // The nota's save button is enabled only while it is being edited, and serves here as the sign
    // of that mode; GridItensKeyDown uses it the same way.
    if (!tbtnSalvar->isEnabled()) {
        Messages::warning(kAtencao + QStringLiteral("É necessário que a Nota Fiscal esteja em mode de Edição."));
        return;
    }
    ClientDataSet *grade = invoicingData().cdsNotaFiscalItemRel;
    if (!temLinha(grade))
        return;
    ClientDataSet *nf = nota();
    pgcItens->setCurrentWidget(tbsIncluirItem);
    // While an item is being altered its product is fixed. Each early return after this point has
    // to unlock the box again, or no further barcode could be typed.
    EdtCodigoBarra->setEnabled(false);
    EdtCodigoBarra->setText(texto(grade, "CODBAR").trimmed());
    if (!localizarProdutoItem(true)) {
        Messages::warning(kNaoEncontrado);
        EdtCodigoBarra->setEnabled(true);
        EdtCodigoBarra->setFocus();
        return;
    }
    ClientDataSet *prod = DMServer->sdsConsProduto;
    const int idProduto = prod->fieldByName(QStringLiteral("ID"))->asInteger();
    // On an entry the nota's supplier must be among those registered for the product. The list is
    // fetched for this product alone and searched for the supplier; a list that did not open
    // counts as a refusal.
    if (vTipo_Operacao == QStringLiteral("E")) {
        productsReportsData().SelecionaRelProdFornecedores(QStringLiteral(" And PF.ID_PRODUTO = %1").arg(idProduto));
        ClientDataSet *fornecedores = productsReportsData().cdsRelProdFornecedores;
        if (!fornecedores->active()
            || !fornecedores->locate(QStringLiteral("ID_FORNECEDOR"),
                                     nf->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asInteger())) {
            Messages::warning(kAtencao + QStringLiteral("O produto não pertence ao fornecedor da Nota Fiscal."));
            EdtCodigoBarra->setEnabled(true);
            return;
        }
    }
    if (texto(prod, "SERVICO").trimmed() == QStringLiteral("S")) {
        Messages::warning(kAtencao + QStringLiteral("Código de barra está definido como \"SERVIÇO\"."));
        EdtCodigoBarra->setEnabled(true);
        EdtCodigoBarra->setFocus();
        return;
    }
    // The product's registry values go in first and the item's own are written over them below. In
    // the opposite order the saved quantity, price and discount would be replaced by what the
    // product proposes.
    PreencherItemProduto();
    AvisarEstoqueNegativo();
    // Tells the save which row to open. It is set only after the checks above, so a refused
    // alteration leaves the earlier number and mode untouched.
    iIDItemAlteracao = grade->fieldByName(QStringLiteral("ID"))->asInteger();
    editItemQuantidade->setText(Format::generalText(valor(grade, "QUANTIDADE")));
    // The price as the item keeps it, every decimal place the document may carry.
    editItemValorItem->setText(Format::formatFloat(QStringLiteral("0.00########"), valor(grade, "VALOR_UNITARIO")));
    editItemDesconto->setText(num2(valor(grade, "VALOR_DESCONTO")));
    // Uses the formula of the panel, so opening an item shows the same total as retyping its
    // values: 2 units at 10,50 less 1,00 show 20,00.
    editItemValorTotal->setText(num2(TotalItemPainel(valor(grade, "QUANTIDADE"), valor(grade, "VALOR_UNITARIO"),
                                                     valor(grade, "VALOR_DESCONTO"))));
    edtItemCST_IPI->setText(texto(grade, "CST_IPI").trimmed());
    // An imported item keeps what its declaration charged unless the clerk changes it.
    if (bNotaImportacao) {
        const double baseII = valor(grade, "BASE_IMPOSTO_IMPORT");
        const double valorII = valor(grade, "VALOR_IMPOSTO_IMPORT");
        // The import-tax rate is not kept in the item and is worked back from its two amounts:
        // 120,00 on a base of 1000,00 gives 12,00. A zero base shows a rate of 0 instead of
        // dividing by it.
        edtTaxaII->setText(num2(baseII != 0 ? valorII / baseII * 100 : 0));
        edtBaseII->setText(num2(baseII));
        edtValorII->setText(num2(valorII));
        // The rate and value of the IPI are restored as they were saved; they are not worked out
        // again from the total, so what the declaration charged is kept.
        editItemAliqIPI->setText(num2(valor(grade, "TAXA_IPI")));
        editItemValorIPI->setText(num2(valor(grade, "VALOR_IPI")));
        mostrarImportacaoDoItem(grade);
    }
    // The item's DIFAL row is replaced when the item is saved, together with it.
    sModoItem = QStringLiteral("A");
    editItemQuantidade->setFocus();
}

void TfNotaFiscal::GridItensKeyDown(int key)
{
    // The key is ignored in silence when the nota is not being edited, since Delete in a grid is
    // easily pressed by chance.
    if (key != Qt::Key_Delete || !tbtnSalvar->isEnabled())
        return;
    ClientDataSet *nf = nota();
    if (temLinha(nf) && texto(nf, "STATUS_NOTA").trimmed() == QStringLiteral("V")) {
        Messages::warning(QStringLiteral("Atenção... Nota válidada, não pode ser alterado."));
        return;
    }
    ClientDataSet *grade = invoicingData().cdsNotaFiscalItemRel;
    if (!temLinha(grade))
        return;
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir o Item ?")))
        return;
    // The three numbers are taken before anything is removed: they name the row to delete and then
    // describe it in the audit log.
    const int idNota = nf->fieldByName(QStringLiteral("ID"))->asInteger();
    const int idItem = grade->fieldByName(QStringLiteral("ID"))->asInteger();
    const int idProduto = grade->fieldByName(QStringLiteral("ID_PRODUTO"))->asInteger();
    // The selected item goes with its DIFAL row, its declarations and their additions; the
    // payables are the closing's business and stay.
    {
        // The deletion, its log entry and the new totals are committed together, so the nota is
        // not left with totals that still include the item.
        SqlTransaction tx(*DMServer->Conexao);
        NotaFiscalItensDados::ExcluirItem(idNota, idItem);
        clientSession().ExecutaSQLLog(
            IDUsuario, QStringLiteral("D"),
            QStringLiteral("Apagou o item: ID: %1 ID_NOTAFISCAL: %2 ID_PRODUTO: %3"
                           " VALOR_UNITARIO: %4")
                .arg(idItem)
                .arg(idNota)
                .arg(idProduto)
                .arg(num2(valor(grade, "VALOR_UNITARIO"))),
            QDateTime::currentDateTime(), QStringLiteral("Nota Fiscal Item"));
        // The grid still holds the deleted row up to here, which is why the log above could read
        // its unit price. No item is passed, as there is none to return to.
        recarregarItens();
        CalcularTotaisNota();
        GravarTotaisNota();
        tx.commit();
    }
    // The label may still describe the removed product; it is cleared only after the commit, when
    // the item is really gone.
    lblDescricaoProduto->clear();
}

void TfNotaFiscal::GridItensCellClick()
{
    // Shows the customs values of the selected item, and only matters on entries from a supplier
    // abroad. It runs on each click and key release in the grid, so the cheap tests come before
    // the queries.
    if (vTipo_Operacao != QStringLiteral("E"))
        return;
    ClientDataSet *grade = invoicingData().cdsNotaFiscalItemRel;
    ClientDataSet *c = consulta();
    if (!temLinha(grade))
        return;
    // The supplier comes from the open nota or, when none is open, from the current row of the
    // consultation. Without either the ID is 0.
    const int fornecedor = temLinha(nota()) ? nota()->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asInteger()
                           : temLinha(c)    ? c->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asInteger()
                                            : 0;
    // The state "EX" marks a supplier abroad. For one inside the country the import boxes are left
    // as they are.
    if (!partyLookups().SelecionaFornecedorID(fornecedor)
        || texto(partyLookups().cdsFornecedor, "UF").trimmed().toUpper() != QStringLiteral("EX"))
        return;
    // Loads the complete item into cdsNotaFiscalItem, the dataset the save writes through. That
    // does no harm to a later save, which selects its own row before editing or appending.
    invoicingData().SelecionaNotaFiscalItemID_Produto(grade->fieldByName(QStringLiteral("ID_NOTAFISCAL"))->asInteger(),
                                                grade->fieldByName(QStringLiteral("ID"))->asInteger(),
                                                grade->fieldByName(QStringLiteral("ID_PRODUTO"))->asInteger());
    ClientDataSet *item = invoicingData().cdsNotaFiscalItem;
    if (temLinha(item))
        mostrarImportacaoDoItem(item);
}

// Serves both the grid's dataset and the single item's, so both need these four columns. It only
// fills the boxes and changes nothing in the row.
void TfNotaFiscal::mostrarImportacaoDoItem(ClientDataSet *item)
{
    DBEditValorAduaneiras->setText(num2(valor(item, "VALOR_ADUANEIRAS")));
    DBEditValorIOF->setText(num2(valor(item, "VALOR_IOF_IMPOSTO_IMPORT")));
    // On an imported item the save stores the import rates in the ordinary PIS and COFINS columns,
    // so they are read back from there; saving again without changes sends the same rates to the
    // calculation, to two decimals.
    edtAliqPISImportacao->setText(num2(valor(item, "TAXA_PIS")));
    edtAliqCOFINSImportacao->setText(num2(valor(item, "TAXA_COFINS")));
}
