/*
 * Turns pieces that a seller holds on consignment into lines of the open coupon, and settles the
 * consigned lines they came from in the same transaction. A scan finds the product, fills the
 * entry and filters the consigned list to that product; the filtered balance then caps the
 * quantity, and saving checks again before it writes and reloads both lists. The datasets are
 * reached through shared accessors, so results depend on the record and filter they were left
 * with. A refusal ends the running handler. The sale screen's launcher selects the seller's open
 * lines, hands over the ids before the dialog runs, and renews the coupon's totals afterwards.
 */
#include "sales/consignment/ConsignadoVendedorImportar.h"

#include "core/Mensagem.h"
#include "core/ScreenProgress_Informar.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/CodeBox.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/EntryBehaviour.h"
#include "products/registry/ProductsData.h"
#include "sales/SalesReportsData.h"
#include "screens/CodigoBarraTeclas.h"
#include "sales/NFCupom.h"
#include "sales/consignment/ConsignadoCalculos.h"
#include "sales/consignment/FormatoConsignado.h"
#include "screens/ConsultaProduto.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "data/ServerConnections.h"
#include "core/SaleRecords.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kAtencao = QStringLiteral("Atenção...\n");
const QString kDuplicado = QStringLiteral(
    "O código de barra já incluso no Cupom, no momento o sistema não aceita duplicidade de produto Cupom vs "
    "Consignado.");

// The grid, the balance totals and the settlement in IncluirItem() all read this one dataset, so a
// filter set on it changes what the three of them see.
ClientDataSet *consignados()
{
    return salesReportsData().cdsVendedorConsigRel;
}

// Reads the record the dataset stands on, so the answer depends on the last search or selection
// made on it.
QString textoDe(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByName(QString::fromLatin1(nome))->asString();
}

double valorDe(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByName(QString::fromLatin1(nome))->asFloat();
}

// Sends the number through its two-decimal text and back, so that stored amounts carry no more
// decimals than the screen shows.
double dec2PeloTexto(double v)
{
    return Format::parseDecimal(Format::formatFloat(QStringLiteral("0.00"), v));
}

using FormatoConsignado::dinheiro;

} // namespace

// Stacks three blocks under the hidden entry of the base: the consigned list with its balance, the
// entry of the sold item, and the coupon's totals. The handlers are connected last, when the
// controls they use exist.
TfConsignadoVendedorImportar::TfConsignadoVendedorImportar(QWidget *owner)
    : TfFormBaseItem(owner, saleRecords().cdsCupomItem)
{
    setObjectName(QStringLiteral("fConsignadoVendedorImportar"));
    setWindowTitle(QStringLiteral("Importar dados do consignado"));
    // The base's entry is not used: its edits no longer answer, its group is hidden.
    for (QLineEdit *e : {DBEditID_Produto, EdtCodigoBarra, DBEditQuantidade})
        disconnect(e, &QLineEdit::returnPressed, this, nullptr);
    gbProduto->setVisible(false);
    ac_descacresc->setVisible(false);
    ac_salvar->setVisible(false);
    ac_cancelar->setVisible(false);
    ac_sair->setShortcut(QKeySequence(Qt::Key_Escape));

    // The base must have laid itself out with a QVBoxLayout: the cast gives null for any other
    // kind, and the three blocks are added through this pointer.
    auto *principal = qobject_cast<QVBoxLayout *>(layout());
    auto *grupo = new QGroupBox(QStringLiteral("  Itens em consignado com o vendedor  "), this);
    grupo->setObjectName(QStringLiteral("gbConsignado"));
    auto *lg = new QVBoxLayout(grupo);
    GridConsignado = new DataGrid(grupo);
    GridConsignado->setObjectName(QStringLiteral("GridConsignado"));
    // The grid shows the shared dataset itself, so filtering by product narrows the list without
    // any further call here.
    GridConsignado->setDataSet(consignados());
    GridConsignado->dataModel()->setColumns(
        {QStringLiteral("DATA_SAIDA"), QStringLiteral("ID_PRODUTO"), QStringLiteral("CODBAR"),
         QStringLiteral("DESCRICAOECF"), QStringLiteral("xSaldoQtd"), QStringLiteral("PRECO"),
         QStringLiteral("xSubTotal")},
        {QStringLiteral("Data Saída"), QStringLiteral("ID Produto"), QStringLiteral("Código de Barra"),
         QStringLiteral("Descrição"), QStringLiteral("Saldo Qtd."), QStringLiteral("Preço"),
         QStringLiteral("SubTotal Saldo")});
    lg->addWidget(GridConsignado, 1);
    auto *saldo = new QHBoxLayout;
    auto *titulo = new QLabel(QStringLiteral("ABAIXO VALORES RESTANTES NO CONSIGNADO"), grupo);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; color: #8b0000"));
    saldo->addWidget(titulo);
    auto leitura = [](QWidget *pai, const char *nome, int largura) {
        auto *e = new QLineEdit(pai);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(largura);
        return e;
    };
    edtQtdConsignado = leitura(grupo, "edtQtdConsignado", 70);
    edtConsignado = leitura(grupo, "edtConsignado", 120);
    edtConsignadoCusto = leitura(grupo, "edtConsignadoCusto", 120);
    saldo->addWidget(new QLabel(QStringLiteral("Total Qtd. :"), grupo));
    saldo->addWidget(edtQtdConsignado);
    saldo->addWidget(new QLabel(QStringLiteral("Total Saldo Pr.Venda:"), grupo));
    saldo->addWidget(edtConsignado);
    saldo->addWidget(new QLabel(QStringLiteral("Total Saldo Pr.Custo:"), grupo));
    saldo->addWidget(edtConsignadoCusto);
    saldo->addStretch(1);
    lg->addLayout(saldo);
    principal->addWidget(grupo, 1);

    auto *entrada = new QGroupBox(QStringLiteral("  Item vendido :  "), this);
    entrada->setObjectName(QStringLiteral("gbItem"));
    auto *g = new QGridLayout(entrada);
    auto campo = [entrada](const char *nome, int largura) {
        auto *e = new QLineEdit(entrada);
        e->setObjectName(QString::fromLatin1(nome));
        e->setFixedWidth(largura);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    EdtCodigoBarraX = campo("EdtCodigoBarraX", 150);
    EdtCodigoBarraX->setAlignment(Qt::AlignLeft);
    CodeBox::install(EdtCodigoBarraX, 14, QStringLiteral("-"));
    BitBtn1 = new QPushButton(QStringLiteral("..."), entrada);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setFixedWidth(32);
    BitBtn1->setToolTip(QStringLiteral("Clique para abrir a tela de consulta Produtos..."));
    editItemQuantidade = campo("editItemQuantidade", 80);
    editItemValorItem = campo("editItemValorItem", 100);
    editItemValorItem->setReadOnly(true);
    editItemAliqICMS = campo("editItemAliqICMS", 60);
    editItemAliqIPI = campo("editItemAliqIPI", 60);
    editItemAliqICMS_ST = campo("editItemAliqICMS_ST", 60);
    // These rates are copied from the product by PreencherDadosItem() and go into the sale line as
    // they stand, so typing in them is blocked.
    for (QLineEdit *e : {editItemAliqICMS, editItemAliqIPI, editItemAliqICMS_ST})
        e->setReadOnly(true);
    editValorDesconto = campo("editValorDesconto", 90);
    editValorAcrescimo = campo("editValorAcrescimo", 90);
    editItemValorTotal = campo("editItemValorTotal", 110);
    editItemNCM = campo("editItemNCM", 90);
    editItemNCM->setMaxLength(8);
    editItemCST = campo("editItemCST", 50);
    editItemValorIPI = campo("editItemValorIPI", 70);
    editCFOP = campo("editCFOP", 60);
    for (QLineEdit *e : {editItemNCM, editItemCST, editItemValorIPI, editCFOP})
        e->setReadOnly(true);
    for (QLineEdit *e : {editItemQuantidade, editValorDesconto, editValorAcrescimo, editItemValorTotal})
        EntryBehaviour::typedNumber(e);
    btGravarItem = new QPushButton(QStringLiteral("Gravar Item"), entrada);
    btGravarItem->setObjectName(QStringLiteral("btGravarItem"));
    labelDescricaoFornecedor = new QLabel(entrada);
    labelDescricaoFornecedor->setObjectName(QStringLiteral("labelDescricaoFornecedor"));
    labelDescricaoFornecedor->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f3f6f"));
    int coluna = 0;
    // Puts a caption in row 0 and its control in row 1 of the same column, then moves one column
    // on. The two buttons have no caption and go straight into row 1, advancing the counter
    // themselves.
    auto poe = [&](const QString &rotulo, QWidget *w) {
        g->addWidget(new QLabel(rotulo, entrada), 0, coluna);
        g->addWidget(w, 1, coluna++);
    };
    poe(QStringLiteral("Código de Barra"), EdtCodigoBarraX);
    g->addWidget(BitBtn1, 1, coluna++);
    poe(QStringLiteral("Quantidade"), editItemQuantidade);
    poe(QStringLiteral("Preço Unit."), editItemValorItem);
    poe(QStringLiteral("Desc. Unit."), editValorDesconto);
    poe(QStringLiteral("Acrésc. Unit."), editValorAcrescimo);
    poe(QStringLiteral("Total do Item"), editItemValorTotal);
    g->addWidget(btGravarItem, 1, coluna++);
    // Six captioned controls and two buttons have used columns 0 to 7, so coluna is 8 here: the
    // empty ninth column takes the spare width and the fields stay together on the left.
    g->setColumnStretch(coluna, 1);
    // The second pair of rows starts again from the left edge, under the first.
    coluna = 0;
    auto poe2 = [&](const QString &rotulo, QWidget *w) {
        g->addWidget(new QLabel(rotulo, entrada), 2, coluna);
        g->addWidget(w, 3, coluna++);
    };
    poe2(QStringLiteral("% ICMS"), editItemAliqICMS);
    poe2(QStringLiteral("% IPI"), editItemAliqIPI);
    poe2(QStringLiteral("% ICMS ST"), editItemAliqICMS_ST);
    poe2(QStringLiteral("Valor IPI"), editItemValorIPI);
    poe2(QStringLiteral("NCM"), editItemNCM);
    poe2(QStringLiteral("CST"), editItemCST);
    poe2(QStringLiteral("CFOP"), editCFOP);
    // Spans columns 0 to 8, the stretching one included, so a long description does not widen the
    // narrow entry columns.
    g->addWidget(labelDescricaoFornecedor, 4, 0, 1, 9);
    principal->addWidget(entrada);

    auto *totais = new QHBoxLayout;
    auto rotulo = [this](const char *nome) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nome));
        QFont f = l->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 2);
        l->setFont(f);
        return l;
    };
    LSomaPecas = rotulo("LSomaPecas");
    lblSubTotal = rotulo("lblSubTotal");
    lblValorTotal = rotulo("lblValorTotal");
    totais->addWidget(LSomaPecas);
    totais->addStretch(1);
    totais->addWidget(new QLabel(QStringLiteral("Total Bruto :"), this));
    totais->addWidget(lblSubTotal);
    totais->addSpacing(24);
    totais->addWidget(new QLabel(QStringLiteral("Total Líquido:"), this));
    totais->addWidget(lblValorTotal);
    principal->addLayout(totais);

    // Eight zeros stand for a missing NCM: btGravarItemClick() refuses a line that still has this
    // value.
    editItemNCM->setText(QStringLiteral("00000000"));
    editItemCST->setText(QStringLiteral("000"));
    editItemValorIPI->setText(QStringLiteral("0,00"));
    EdtCodigoBarraX->setProperty("handlesEnter", true);
    connect(EdtCodigoBarraX, &QLineEdit::returnPressed, this,
            [this] { Handlers::run([this] { EdtCodigoBarraXKeyPress(); }); });
    Handlers::connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    Handlers::connect(btGravarItem, &QPushButton::clicked, this, [this] { btGravarItemClick(); });
    Handlers::onFocusOut(editItemQuantidade, [this] { editItemQuantidadeExit(); });
    // The discount and surcharge are per piece, so leaving one of them has to price the whole line
    // again and repeat the limit checks.
    for (QLineEdit *e : {editItemValorItem, editValorDesconto, editValorAcrescimo})
        Handlers::onFocusOut(e, [this] { editItemValorItemExit(); });
    Handlers::onFocusOut(editItemValorTotal, [this] { editItemValorTotalExit(); });
    // Enter moves on to the next control, after the control itself took it.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        e->installEventFilter(this);
    // A scan and one key per piece: Enter in the quantity records the line and the next scan
    // follows in the barcode box.
    Handlers::onEnter(editItemQuantidade, [this] {
        // Without a product there is nothing to price or save, so Enter merely moves on.
        if (m_idProduto == 0) {
            focusNextChild();
            return;
        }
        // The checks run before the save on purpose: a refusal here ends the handler with the
        // typed entry intact, while a refusal inside btGravarItemClick() clears it.
        editItemQuantidadeExit();
        btGravarItemClick();
        // Needed after a successful save too, since btGravarItemClick() leaves the focus in the
        // quantity when it finds it there.
        EdtCodigoBarraX->setFocus();
    });
    resize(1000, 600);
}

// Enter is observed here, not consumed: the event goes on to the base and the control. The barcode
// box is left out because its own handler decides where the focus goes.
bool TfConsignadoVendedorImportar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched != EdtCodigoBarraX) {
            auto *w = qobject_cast<QWidget *>(watched);
            // The move is queued so that it happens after the key has been delivered; moving at
            // once would take the focus away while the control is still handling Enter. Hidden
            // edits, such as those of the base's entry, are skipped.
            if (w && w->isVisible())
                QMetaObject::invokeMethod(this, [this] { focusNextChild(); }, Qt::QueuedConnection);
        }
    }
    return TfFormBaseItem::eventFilter(watched, event);
}

// The calculations read their operands back from the edits, so they work with the decimals on
// display: two for the price, four for the unit discount and surcharge.
double TfConsignadoVendedorImportar::numero(QLineEdit *e) const
{
    return Format::typedValue(e->text().trimmed());
}

// Only 4 selects four decimals; any other value of casas gives two.
void TfConsignadoVendedorImportar::mostrar(QLineEdit *e, double v, int casas)
{
    e->setText(Format::formatFloat(casas == 4 ? QStringLiteral("0.0000") : QStringLiteral("0.00"), v));
}

// Callers rely on this not returning: the statements after a refusal assume that the check passed.
// The focus is therefore placed before the abort, and a null foco leaves it where it is.
void TfConsignadoVendedorImportar::recusa(const QString &textoDe, QWidget *foco)
{
    Messages::warning(kAtencao + textoDe);
    if (foco)
        foco->setFocus();
    abortSilently();
}

// Returns the entry to one piece of no product. The zero in m_idProduto is what the focus-out
// handlers test, so walking through the empty fields raises no refusal.
void TfConsignadoVendedorImportar::limparEntrada()
{
    EdtCodigoBarraX->clear();
    EdtCodigoBarraX->setEnabled(true);
    editItemQuantidade->setText(QStringLiteral("1"));
    mostrar(editItemValorItem, 0, 2);
    mostrar(editValorDesconto, 0, 4);
    mostrar(editValorAcrescimo, 0, 4);
    mostrar(editItemValorTotal, 0, 2);
    m_idProduto = 0;
}

// The balance is computed before anything can be typed because it also fills dSaldoQtd, the
// ceiling for the quantity.
void TfConsignadoVendedorImportar::FormShow()
{
    // No row of the base is inserted: lines are written by "Gravar Item".
    CalculaTotaisConsignado();
    CalculaTotaisCupom();
    pFecharAposGravar = false;
    limparEntrada();
    EdtCodigoBarraX->setFocus();
}

// The dataset outlives the dialog, so the product filter is taken off on closing; otherwise the
// next user of the list would still see one product.
void TfConsignadoVendedorImportar::done(int result)
{
    consignados()->setFiltered(false);
    TfFormBaseItem::done(result);
}

// Compares the whole barcode with the trimmed CODBAR of the coupon's loaded lines, so barra must
// arrive trimmed. A closed dataset counts as a coupon without lines. The answer is only as fresh
// as the last selection, which is why IncluirItem() selects the lines again after saving.
bool TfConsignadoVendedorImportar::produtoNoCupom(const QString &barra) const
{
    ClientDataSet *linhas = saleRecords().cdsCupomItemRel;
    if (!linhas->active())
        return false;
    const Field *f = linhas->fieldByName(QStringLiteral("CODBAR"));
    for (int r = 0; r < linhas->recordCount(); ++r)
        if (linhas->valueAt(r, f).toString().trimmed() == barra)
            return true;
    return false;
}

// Takes a barcode into the entry. The refusals come first, so a service, an inactive product or
// one already on the coupon leaves the fields and the filter untouched. An empty box does nothing.
void TfConsignadoVendedorImportar::EdtCodigoBarraXKeyPress()
{
    const QString barra = EdtCodigoBarraX->text().trimmed();
    if (barra.isEmpty())
        return;
    ClientDataSet *prod = productsData().cdsConsProduto;
    // Besides telling whether the barcode exists for the company, the search leaves the product in
    // cdsConsProduto, where the checks below, PreencherDadosItem() and the save read it.
    if (!productsData().LocalizaProdutoEmpresa(QStringLiteral(" and PE.id_empresa = :pa0 and P.CODBAR = :pa1"),
                                          {clientSession().idEmpresa_DM, barra}))
        recusa(QStringLiteral("Código de barra não encontrado."), EdtCodigoBarraX);
    if (textoDe(prod, "SERVICO").trimmed() == QStringLiteral("S"))
        recusa(QStringLiteral("O código de barra está definido como \"SERVIÇO\"."), EdtCodigoBarraX);
    if (textoDe(prod, "ATIVO").trimmed() == QStringLiteral("N"))
        recusa(QStringLiteral("O código de barra está \"INATIVO\"."), EdtCodigoBarraX);
    if (produtoNoCupom(barra))
        recusa(kDuplicado, EdtCodigoBarraX);
    // Set before PreencherDadosItem(), which multiplies by this quantity to get the total. A
    // quantity typed earlier is lost here, so btGravarItemClick() keeps its own copy.
    editItemQuantidade->setText(QStringLiteral("1"));
    // The user has already been warned and the focus is back in the barcode box, so the product
    // must not be filtered or its quantity asked for.
    if (!PreencherDadosItem())
        return;
    VerificarStatusEstoque();
    editItemQuantidade->setFocus();
    editItemQuantidade->selectAll();
    // Without this step dSaldoQtd would still be the sum of the seller's products, and the
    // quantity would be measured against the wrong ceiling.
    FiltraId_Produto_consignado(prod->fieldByName(QStringLiteral("ID"))->asInteger());
}

// Fills the entry from the product that the search left current. It returns false in one case, a
// product without stock where the settings do not allow selling it; then no price and no product
// id are set.
bool TfConsignadoVendedorImportar::PreencherDadosItem()
{
    ClientDataSet *prod = productsData().cdsConsProduto;
    labelDescricaoFornecedor->setText(QStringLiteral("Produto: ") + textoDe(prod, "DESCRICAOECF").trimmed()
                                      + QStringLiteral("  | Estoque: ")
                                      + Format::generalText(valorDe(prod, "ESTOQUE")));
    // The company's settings are loaded on first need; once open, they are used as they are.
    ClientDataSet *geral = clientSession().cdsConfiguracoesGerais;
    if (!geral->active())
        clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    // Any value other than "S", an empty one included, forbids the sale when the stock is zero or
    // less.
    if (textoDe(geral, "VENDER_COM_ESTOQUE_ZERO") != QStringLiteral("S") && valorDe(prod, "ESTOQUE") <= 0) {
        Messages::warning(kAtencao + QStringLiteral("Não é permitido a venda com o Estoque Zero ( 0 )."));
        EdtCodigoBarraX->setFocus();
        return false;
    }
    const double preco = valorDe(prod, "PRVENDA");
    // The payment condition's rate, as the sale's own entry gives it: the discount first.
    const double desconto = dTaxaDesconto > 0 ? dTaxaDesconto * preco / 100 : 0;
    const double acrescimo = dTaxaDesconto > 0 || dTaxaAcrescimo <= 0 ? 0 : dTaxaAcrescimo * preco / 100;
    mostrar(editValorDesconto, desconto, 4);
    mostrar(editValorAcrescimo, acrescimo, 4);
    // A missing cost or purchase price only warns at this point and the entry goes on;
    // btGravarItemClick() turns both cases into refusals.
    if (valorDe(prod, "PRCUSTO") <= 0)
        Messages::warning(kAtencao + QStringLiteral("Não é permitido a venda com o Preço de Custo Zero ( 0 )."));
    if (valorDe(prod, "PRCOMPRA") <= 0)
        Messages::warning(kAtencao + QStringLiteral("Não é permitido a venda com o Preço de Compra Zero ( 0 )."));
    mostrar(editItemValorItem, preco, 2);
    mostrar(editItemAliqICMS, valorDe(prod, "PORCICMS"), 2);
    // The dots are removed so that the code fits the eight characters of the field: "6109.10.00"
    // becomes "61091000".
    editItemNCM->setText(textoDe(prod, "NCM_SH_1").remove(QLatin1Char('.')).trimmed());
    editItemCST->setText(textoDe(prod, "CST").trimmed());
    mostrar(editItemAliqIPI, valorDe(prod, "TAXA_IPI"), 2);
    mostrar(editItemAliqICMS_ST, valorDe(prod, "TAXA_ICMS_ST"), 2);
    editCFOP->setText(sID_CFOP);
    // From here on the focus-out handlers treat the entry as a real item and check it.
    m_idProduto = prod->fieldByName(QStringLiteral("ID"))->asInteger();
    calcularTotal();
    return true;
}

// Warns and does not block: whatever the stock, the caller carries on once the message is closed.
// It runs after a scan, on leaving the quantity and on saving, so the same warning can appear more
// than once for an item.
void TfConsignadoVendedorImportar::VerificarStatusEstoque()
{
    ClientDataSet *prod = productsData().cdsConsProduto;
    if (!prod->active() || prod->isEmpty())
        return;
    // A stock of 5 with 5 pieces typed gives 5 - 5 = 0 and already triggers the second warning;
    // with 4 pieces one remains and nothing is shown.
    const double estoque = valorDe(prod, "ESTOQUE");
    QString aviso;
    if (estoque <= 0)
        aviso = QStringLiteral("AVISO - ESTOQUE DO PRODUTO BARRA:(%1) É MENOR QUE ZERO !!! Estoque(%2)");
    else if (estoque - numero(editItemQuantidade) <= 0)
        aviso = QStringLiteral("AVISO - ESTOQUE DO PRODUTO BARRA:(%1) VAI FICAR MENOR QUE ZERO !!! Estoque(%2)");
    if (aviso.isEmpty())
        return;
    TfrmMensagem frm(this);
    frm.lblMensagem->setText(aviso.arg(textoDe(prod, "CODBAR").trimmed(), Format::generalText(estoque)));
    frm.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
    frm.sLabel009Mens->setText(QStringLiteral("Modulo - Cupom de Venda"));
    frm.BBOK->setVisible(true);
    frm.destacarAviso(10);
    ModalRunner::exec(&frm);
}

// Narrows the list to one product and totals it again, which turns dSaldoQtd into that product's
// consigned balance. A product the seller does not hold leaves no rows and a balance of 0, so any
// quantity above zero is refused later.
void TfConsignadoVendedorImportar::FiltraId_Produto_consignado(int idProduto)
{
    ClientDataSet *ds = consignados();
    if (!ds->active())
        return;
    ds->setFilter(QStringLiteral("ID_PRODUTO = %1").arg(idProduto));
    ds->setFiltered(true);
    ds->first();
    CalculaTotaisConsignado();
}

// Sums the rows the dataset currently offers: the whole list without a filter, one product with
// it. Besides feeding the three boxes, dSaldoQtd is the limit used by the quantity checks. A
// closed dataset gives zeros.
void TfConsignadoVendedorImportar::CalculaTotaisConsignado()
{
    dSaldoQtd = dSaldoVenda = dSaldoCusto = 0;
    ClientDataSet *ds = consignados();
    if (ds->active()) {
        const Field *qtd = ds->fieldByName(QStringLiteral("xSaldoQtd"));
        const Field *sub = ds->fieldByName(QStringLiteral("xSubTotal"));
        const Field *custo = ds->fieldByName(QStringLiteral("PRECOCUSTO"));
        for (int r = 0; r < ds->recordCount(); ++r) {
            const double saldo = ds->valueAt(r, qtd).toDouble();
            dSaldoQtd += saldo;
            dSaldoVenda += ds->valueAt(r, sub).toDouble();
            // The cost is per piece and has to be multiplied by the balance, 3 pieces at 12.50
            // making 37.50, whereas xSubTotal is added as it comes.
            dSaldoCusto += ds->valueAt(r, custo).toDouble() * saldo;
        }
    }
    edtQtdConsignado->setText(Format::formatFloat(QStringLiteral("0"), dSaldoQtd));
    edtConsignado->setText(dinheiro(dSaldoVenda));
    edtConsignadoCusto->setText(dinheiro(dSaldoCusto));
}

// Shows the coupon as it stands after the saved lines. For 2 pieces at 10.00 and one at 5.50, with
// 1.50 of line discount, the gross is 25.50 and the net 24.00 before the header's own amounts. It
// changes labels and writes nothing to the datasets.
void TfConsignadoVendedorImportar::CalculaTotaisCupom()
{
    double pecas = 0, bruto = 0, descontoItens = 0, acrescimoItens = 0;
    ClientDataSet *linhas = saleRecords().cdsCupomItemRel;
    if (linhas->active()) {
        const Field *q = linhas->fieldByName(QStringLiteral("QUANTIDADE"));
        const Field *p = linhas->fieldByName(QStringLiteral("PRECO"));
        const Field *d = linhas->fieldByName(QStringLiteral("VALORDESCONTO"));
        const Field *a = linhas->fieldByName(QStringLiteral("VALORACRESCIMO"));
        for (int r = 0; r < linhas->recordCount(); ++r) {
            pecas += linhas->valueAt(r, q).toDouble();
            bruto += linhas->valueAt(r, q).toDouble() * linhas->valueAt(r, p).toDouble();
            // Line discounts and surcharges are stored for the whole quantity, as IncluirItem()
            // writes them, so they are not multiplied by the pieces again.
            descontoItens += linhas->valueAt(r, d).toDouble();
            acrescimoItens += linhas->valueAt(r, a).toDouble();
        }
    }
    // Rounded once, on the sum, before the adjustments, so that the net starts from the same gross
    // that is displayed.
    bruto = dec2PeloTexto(bruto);
    // The lines' own discounts and surcharges as they stand now: the header's copies of them are
    // rewritten only when the dialog closes.
    double liquido = bruto + acrescimoItens - descontoItens;
    // The header's surcharge, discount and exchange total apply to the coupon as a whole and come
    // on top of the line amounts. Without an open header record they count as zero.
    ClientDataSet *cab = saleRecords().cdsCupomFiscal;
    if (cab->active() && !cab->isEmpty())
        liquido += valorDe(cab, "ACRESCIMO") - valorDe(cab, "DESCONTO") - valorDe(cab, "TOTALTROCA");
    lblSubTotal->setText(dinheiro(bruto));
    lblValorTotal->setText(dinheiro(liquido));
    LSomaPecas->setText(QStringLiteral("  Total quantidade peças : ") + Format::formatFloat(QStringLiteral("0.0"), pecas));
}

bool TfConsignadoVendedorImportar::calcularTotal()
{
    // An empty NCM ends up as eight zeros, the value refused on saving; a shorter one is padded on
    // the left, "123456" becoming "00123456".
    if (editItemNCM->text().trimmed().isEmpty())
        editItemNCM->setText(QStringLiteral("0"));
    editItemNCM->setText(editItemNCM->text().trimmed().rightJustified(8, QLatin1Char('0')));
    const double q = numero(editItemQuantidade);
    const double desconto = numero(editValorDesconto);
    const double total = q * (numero(editItemValorItem) - desconto + numero(editValorAcrescimo));
    mostrar(editItemValorTotal, total, 2);
    return total > desconto && total > 0;
}

// Prices the line again, then applies the consigned ceiling. The total is already on screen when a
// refusal comes, so the user sees the figure that caused it.
void TfConsignadoVendedorImportar::editItemValorItemExit()
{
    if (m_idProduto == 0)
        return;
    if (!calcularTotal())
        recusa(QStringLiteral("O valor do Desconto não pode ser maior ou igual ao Valor Total."));
    // With a balance of zero no quantity could satisfy the check, so the focus is not sent back to
    // the quantity, where the user would be caught.
    if (numero(editItemQuantidade) > dSaldoQtd)
        recusa(QStringLiteral("A quantidade digitada é maior que o Consignado."),
               dSaldoQtd > 0 ? editItemQuantidade : nullptr);
}

// The stock warning comes last, so a quantity that has just been refused does not raise a second
// message.
void TfConsignadoVendedorImportar::editItemQuantidadeExit()
{
    if (m_idProduto == 0)
        return;
    editItemValorItemExit();
    VerificarStatusEstoque();
}

void TfConsignadoVendedorImportar::editItemValorTotalExit()
{
    if (m_idProduto == 0)
        return;
    const double total = numero(editItemValorTotal);
    if (total <= 0) {
        // The computed total is put back first, so the refused figure does not stay in the field.
        calcularTotal();
        recusa(QStringLiteral("O Valor Total não pode ser menor ou igual a zero"));
    }
    const double q = numero(editItemQuantidade);
    const double bruto = q * numero(editItemValorItem);
    // Testing q first also keeps the division below from running with a quantity of zero.
    if (q > 0 && total < bruto) {
        mostrar(editValorDesconto, (bruto - total) / q, 4);
        mostrar(editValorAcrescimo, 0, 4);
    } else if (q > 0 && total > bruto) {
        mostrar(editValorAcrescimo, (total - bruto) / q, 4);
        mostrar(editValorDesconto, 0, 4);
    }
    // The total is derived again from the four-decimal unit amount, so that it agrees with the
    // fields that get saved. For 3 pieces at 10.00 and a typed 20.00, the discount is 3.3333 and 3
    // x 6.6667 = 20.0001, shown as 20.00.
    calcularTotal();
    btGravarItem->setFocus();
}

// Repeats the limits at the moment of saving and then hands over to IncluirItem(). Whatever the
// outcome, the entry is emptied on the way out, so a refused item has to be scanned again.
void TfConsignadoVendedorImportar::btGravarItemClick()
{
    VerificarStatusEstoque();
    // The button stays disabled while the save and its messages run, so a second click cannot
    // start the same save again.
    btGravarItem->setEnabled(false);
    // Its destructor restores the entry on every way out, an abort included. The focus stays in
    // the quantity if it is there, for instance after a refusal placed it there, and goes to the
    // barcode box otherwise.
    struct Reabre
    {
        TfConsignadoVendedorImportar *f;
        ~Reabre()
        {
            f->btGravarItem->setEnabled(true);
            const bool foco = f->editItemQuantidade->hasFocus();
            f->limparEntrada();
            if (foco)
                f->editItemQuantidade->setFocus();
            else
                f->EdtCodigoBarraX->setFocus();
        }
    } reabre{this};
    const QString barra = EdtCodigoBarraX->text().trimmed();
    if (produtoNoCupom(barra))
        recusa(kDuplicado, EdtCodigoBarraX);
    if (m_idProduto == 0 && !barra.isEmpty()) {
        // A barcode typed without Enter is taken now, so the line is priced and checked
        // against that product's consigned balance, with the quantity typed.
        const QString q = editItemQuantidade->text();
        // Runs the full set of scan checks, and a refusal in them ends this save as well. It also
        // resets the quantity to 1, hence the copy taken just before.
        EdtCodigoBarraXKeyPress();
        // Still no product means that the scan gave up after showing its own message, so the save
        // ends without another one.
        if (m_idProduto == 0)
            abortSilently();
        editItemQuantidade->setText(q);
        // The scan priced a single piece, so the total must follow the restored quantity: with 3
        // typed at 10.00, it goes from 10.00 to 30.00.
        calcularTotal();
    }
    ClientDataSet *cab = saleRecords().cdsCupomFiscal;
    // A validated coupon accepts no more lines; the test comes before anything is written.
    if (cab->active() && textoDe(cab, "VALIDADO").trimmed() == QStringLiteral("S"))
        recusa(QStringLiteral("Cupom válidado, não pode ser alterado."));
    ClientDataSet *prod = productsData().cdsConsProduto;
    // The cost checks need a current product record, and the product search button closes that
    // dataset when it is done.
    const bool temProduto = !barra.isEmpty() && prod->active() && !prod->isEmpty();
    // With an empty barcode these checks have nothing to examine, and IncluirItem() then returns 0
    // without writing.
    if (!barra.isEmpty()) {
        const QString ncm = editItemNCM->text().trimmed();
        if (ncm.isEmpty() || ncm == QStringLiteral("00000000"))
            recusa(QStringLiteral("O NCM deve ser preenchio no Produto, para evitar possíveis problemas com a NFe."));
        if (temProduto && valorDe(prod, "PRCUSTO") <= 0)
            recusa(QStringLiteral("Não é permitido a venda com o Preço de Custo Zero ( 0 )."), EdtCodigoBarraX);
        if (temProduto && valorDe(prod, "PRCOMPRA") <= 0)
            recusa(QStringLiteral("Não é permitido a venda com o Preço de Compra Zero ( 0 )."));
        // Checked again because a quantity restored after the late scan above has not passed
        // through editItemQuantidadeExit().
        const double q = numero(editItemQuantidade);
        if (q > dSaldoQtd)
            recusa(QStringLiteral("A quantidade digitada é maior que o Consignado."),
                   dSaldoQtd > 0 ? editItemQuantidade : nullptr);
        if (q <= 0)
            recusa(QStringLiteral("A quantidade digitada deve ser maior que zero ( 0 )."));
    }
    IncluirItem();
    // Has to follow the save, since it sums the coupon lines that IncluirItem() has just selected
    // again.
    CalculaTotaisCupom();
}

// Writes one sale line and settles the consigned lines behind it, then reloads both lists. Returns
// the number of the new line, or 0 when the barcode is empty. It does not compare the quantity
// with the balance itself: btGravarItemClick() must have done so.
int TfConsignadoVendedorImportar::IncluirItem()
{
    const QString barra = EdtCodigoBarraX->text().trimmed();
    if (barra.isEmpty())
        return 0;
    ClientDataSet *prod = productsData().cdsConsProduto;
    const int empresa = clientSession().idEmpresa_DM;
    // The product is searched again because the dataset is shared and may have been closed or
    // moved since the scan; the id and cost stored below come from this record.
    if (!productsData().LocalizaProdutoEmpresa(QStringLiteral(" and PE.id_empresa = :pa0 and P.CODBAR = :pa1"),
                                          {empresa, barra})) {
        recusa(QStringLiteral("Código de barra não encontrado."), EdtCodigoBarraX);
    }
    labelDescricaoFornecedor->setText(QStringLiteral("Fornecedor: ") + textoDe(prod, "NOMEFANTASIA").trimmed()
                                      + QStringLiteral("  Estoque: ") + Format::generalText(valorDe(prod, "ESTOQUE")));
    // This tests the registered price, while the line stores the price shown in the entry.
    if (valorDe(prod, "PRVENDA") <= 0)
        recusa(QStringLiteral("O Preço de Venda deve ser maior que zero, verifique no cadastro de produtos."),
               EdtCodigoBarraX);
    const int idProduto = prod->fieldByName(QStringLiteral("ID"))->asInteger();
    const double q = numero(editItemQuantidade);
    const double p = numero(editItemValorItem);
    const double d = numero(editValorDesconto);
    const double a = numero(editValorAcrescimo);
    const double total = numero(editItemValorTotal);
    const double icms = numero(editItemAliqICMS);
    // Share of a part in a whole as a percentage with two decimals: 7.50 of 60.00 gives 12.50. A
    // whole of zero gives 0 instead of a division by zero.
    auto taxa = [](double parte, double todo) { return todo != 0 ? dec2PeloTexto(parte / todo * 100) : 0.0; };

    // The consigned lines of the product, oldest departure first, that this line settles.
    QList<Consignado::LinhaAberta> abertas;
    ClientDataSet *cons = consignados();
    if (cons->active()) {
        const Field *fp = cons->fieldByName(QStringLiteral("ID_PRODUTO"));
        const Field *fc = cons->fieldByName(QStringLiteral("ID_VENDEDORCONSIGNADO"));
        const Field *fl = cons->fieldByName(QStringLiteral("ID_1"));
        const Field *fs = cons->fieldByName(QStringLiteral("xSaldoQtd"));
        // Rows are taken in the order of the dataset, and the date and time in the selection's
        // Order By are what put the oldest departure first. Changing that ordering changes which
        // consignment is settled first.
        for (int r = 0; r < cons->recordCount(); ++r)
            if (cons->valueAt(r, fp).toInt() == idProduto)
                abertas << Consignado::LinhaAberta{cons->valueAt(r, fc).toInt(), cons->valueAt(r, fl).toInt(),
                                                   cons->valueAt(r, fs).toDouble()};
    }
    // Splits the sold quantity over the open lines. Each result names a consignment and its line,
    // the pieces to settle there and whether that line is now fully sold. It is worked out before
    // the transaction opens, so the database part only has to write.
    const QList<Consignado::Abatimento> abatimentos = Consignado::abaterItemConsignado(abertas, q);

    ClientDataSet *item = saleRecords().cdsCupomItem;
    int linha = 0;
    {
        // The sale line, its settlements and their links: all or nothing.
        SqlTransaction tx(*serverConnections().Conexao);
        // The transaction covers the database, not the rows held in memory: this discards the
        // pending line from cdsCupomItem when the block is left early. Declared after tx, it is
        // destroyed before it.
        struct Desfaz
        {
            ClientDataSet *item;
            bool ok = false;
            ~Desfaz()
            {
                if (!ok && item->active())
                    item->cancelUpdates();
            }
        } desfaz{item};
        // Lines are numbered per coupon, so a coupon without lines, whose maximum is 0, starts at
        // 1. The number is taken inside the transaction, next to the insert that uses it.
        linha = saleRecords().SelecionaCupomItemMax(iID_Cupom) + 1;
        // Line numbers start at 1, so asking for -1 opens the dataset without rows, ready for the
        // append.
        saleRecords().SelecionaCupomItemID(-1, iID_Cupom);
        item->append();
        // The entry holds amounts per piece and the line stores them for the whole quantity. For 4
        // pieces at 25.00 with 2.50 off, VALORDESCONTO is 10.00, TAXADESCONTO is 10 / 100 x 100 =
        // 10 and VALORTOTAL is 90.00. The ICMS is taken on that discounted total: at 18 it is
        // 16.20.
        auto set = [item](const char *nome, const QVariant &v) {
            item->fieldByName(QString::fromLatin1(nome))->setValue(v);
        };
        set("ID", linha);
        set("ID_EMPRESA", empresa);
        set("IDCUPOM", iID_Cupom);
        set("ID_PRODUTO", idProduto);
        set("PRECO", p);
        set("PRECOCUSTO", valorDe(prod, "PRCUSTO"));
        set("QUANTIDADE", q);
        set("TAXADESCONTO", taxa(q * d, q * p));
        set("VALORDESCONTO", dec2PeloTexto(q * d));
        set("TAXAACRESCIMO", taxa(q * a, q * p));
        set("VALORACRESCIMO", dec2PeloTexto(q * a));
        set("VALORTOTAL", total);
        set("ICMS", icms);
        set("IPI", numero(editItemAliqIPI));
        // Amounts that this screen does not calculate are stored as 0, not left null.
        for (const char *zero : {"ISS", "PIS", "COFINS", "VALOR_IPI", "VALOR_ICMS_ST", "VALOR_PIS",
                                 "VALOR_COFINS", "VALOR_ISS"})
            set(zero, 0);
        set("BASE_ICMS", total);
        set("VALOR_ICMS", icms * total / 100);
        set("TAXA_ICMS_ST", numero(editItemAliqICMS_ST));
        set("CST", editItemCST->text().trimmed());
        set("NCM", editItemNCM->text().trimmed());
        set("ID_CFOP", sID_CFOP);
        item->post();
        // The line must reach the database before the links below, which carry its number. A
        // result above zero counts as a failed save and undoes everything.
        if (item->applyUpdates(0) > 0)
            abortSilently();
        for (const Consignado::Abatimento &ab : abatimentos) {
            // A fully sold line also gets status 'V', which removes it from the list, since the
            // selection asks for 'C'. A partly sold one keeps its status and merely has more
            // settled. Adding to QTD_ACERTADO in the statement, not writing a total computed here,
            // preserves what another station may have settled meanwhile.
            const QString sql = ab.vendido
                                    ? QStringLiteral(" update VENDEDORCONSIGNADO_ITEM  set QTD_ACERTADO = QTD_ACERTADO"
                                                     " + :pa0 , STATUS = 'V'  Where ID_VENDEDORCONSIGNADO = :pa1"
                                                     " and ID = :pa2 and ID_PRODUTO = :pa3 ")
                                    : QStringLiteral(" update VENDEDORCONSIGNADO_ITEM  set QTD_ACERTADO = QTD_ACERTADO"
                                                     " + :pa0 Where ID_VENDEDORCONSIGNADO = :pa1 and ID = :pa2"
                                                     " and ID_PRODUTO = :pa3 ");
            if (!clientSession().ExecutaSQL_Exception(sql, {ab.quantidade, ab.consignado, ab.linha, idProduto}))
                abortSilently();
            // Records which coupon line settled which consigned line, and with how many pieces.
            // NumeroItem holds the coupon's id here, not a line number: the launcher sets it to
            // the same value as iID_Cupom.
            if (!clientSession().ExecutaSQL_Exception(
                    QStringLiteral(" insert into VENDEDORCONSIG_ITEM_CUPOM( ID_VENDEDORCONSIGNADO,"
                                   "ID_VENDEDORCONSIGNADO_ITEM, ID_CUPOM,ID_CUPOM_ITEM,QUANTIDADE) Values(:pa0,:pa1,"
                                   ":pa2,:pa3,:pa4)"),
                    {ab.consignado, ab.linha, NumeroItem, linha, ab.quantidade}))
                abortSilently();
        }
        tx.commit();
        // Set after the commit, so a commit that throws still discards the line in memory.
        desfaz.ok = true;
    }
    // Selects the coupon's lines again, so the duplicate check and the totals include the new one.
    saleRecords().SelecionaCupomItemID_Cupom(iID_Cupom);
    saleRecords().SelecionaCupomItem(iID_Cupom);
    saleRecords().cdsCupomItemRel->locate(QStringLiteral("ID"), linha);

    // The settled lines leave the list; the balance shown is the seller's whole balance again.
    salesReportsData().SelecionaRelVendedorConsignadoItensDinamico(
        QStringLiteral(" and VC.ID_VENDEDOR = :pa1 and VCI.Status = 'C'  and PE.ID_EMPRESA = :pa0 "
                       " Order By VCI.ID_PRODUTO,VC.DATA_SAIDA,VC.HORA_SAIDA,VC.ID "),
        {iID_Vendedor});
    // dSaldoQtd now covers several products again, and becomes a limit for one of them at the next
    // scan.
    CalculaTotaisConsignado();
    // Leaves the list on the same product if it still has open pieces.
    cons->locate(QStringLiteral("ID_PRODUTO"), idProduto);
    vDesconto = 0;
    vAcrescimo = 0;
    labelDescricaoFornecedor->clear();
    return linha;
}

// Only brings a barcode back from the search window: the product is not priced or checked until
// Enter or the save button passes it through EdtCodigoBarraXKeyPress().
void TfConsignadoVendedorImportar::BitBtn1Click()
{
    ClientDataSet *prod = productsData().cdsConsProduto;
    bool confirmou = false;
    {
        // The inner block destroys the search window before its result is used; the answer is
        // copied out first, while the chosen product stays in the shared dataset.
        TfConsultaProduto consulta(this);
        ModalRunner::exec(&consulta);
        confirmou = consulta.Confirmou;
    }
    if (confirmou) {
        if (prod->active() && !prod->isEmpty()) {
            labelDescricaoFornecedor->setText(QStringLiteral("Produto: ") + textoDe(prod, "DESCRICAOLONGA").trimmed()
                                              + QStringLiteral("  Estoque: ")
                                              + Format::generalText(valorDe(prod, "ESTOQUE")));
            EdtCodigoBarraX->setText(textoDe(prod, "CODBAR").trimmed());
            EdtCodigoBarraX->setFocus();
        } else {
            EdtCodigoBarraX->clear();
            Messages::information(QStringLiteral("Nenhum registro encontrado."));
        }
    }
    // Closed last, because the description and barcode above are read from it. The next scan opens
    // it again.
    prod->close();
}

// --- the sale screen's launcher ---------------------------------------------------------------

void TfNFCupom::sbImportaConsignadoClick()
{
    ClientDataSet *cab = saleRecords().cdsCupomFiscal;
    const int vendedor = cab->fieldByName(QStringLiteral("ID_VENDEDOR"))->asInteger();
    // Held by a smart pointer so that the window goes away on the early returns too, and can be
    // closed at a chosen moment with reset().
    auto espera = std::make_unique<TfScreenProgress_Informar>(this);
    espera->lblInformacao->setText(QStringLiteral("Verificando Consignado Vendedor..."));
    espera->show();
    // Lets the waiting window paint itself before the query blocks the event loop.
    QApplication::processEvents();
    // The selection does two jobs: it tells whether there is anything to import and loads the rows
    // the dialog shows. Its order by date and time is also the order in which IncluirItem()
    // settles them.
    if (!salesReportsData().SelecionaRelVendedorConsignadoItensDinamico(
            QStringLiteral(" and VC.ID_VENDEDOR = :pa1 and VCI.Status = 'C'  and PE.ID_EMPRESA = :pa0 "
                           " Order By VCI.ID_PRODUTO,VC.DATA_SAIDA,VC.HORA_SAIDA,VC.ID "),
            {vendedor})) {
        // The waiting window is closed first so that it does not stand beside the warning.
        espera.reset();
        Messages::warning(QStringLiteral("Atenção...\nNenhum registro a ser visualizado para este Vendedor com o "
                                         "Status de Consignado."));
        return;
    }
    espera->lblInformacao->setText(QStringLiteral("Abrindo Importa Consignado Vendedor..."));
    QApplication::processEvents();
    if (!ValidarCabecalhoCupom())
        return;
    const int idCupom = cab->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    // A maximum of 0 means that the coupon has no line yet; the header is then applied before the
    // first one is added. The dataset is switched to editing beforehand unless it already is.
    if (saleRecords().SelecionaCupomItemMax(idCupom) == 0) {
        if (!cab->isEditing())
            cab->edit();
        aplicarCabecalho();
    }
    {
        TfConsignadoVendedorImportar dialogo(this);
        // The ids must be in place before the dialog runs: the saved lines, their links and the
        // reload of the seller's list are all keyed by them.
        dialogo.NumeroItem = idCupom;
        dialogo.iID_Cupom = idCupom;
        dialogo.NomeCampoNumero = QStringLiteral("IDCUPOM");
        dialogo.NomeCampoPCusto = QStringLiteral("PRECOCUSTO");
        dialogo.NomeCampoQtd = QStringLiteral("QUANTIDADE");
        dialogo.iID_Vendedor = vendedor;
        dialogo.sID_CFOP = cab->fieldByName(QStringLiteral("ID_CFOP"))->asString().trimmed();
        ClientDataSet *forma = referenceLookups().cdsFormaPagamento;
        // With no payment condition loaded the rates are left as the dialog initialised them. The
        // text shown follows the same precedence as PreencherDadosItem(): the discount, or the
        // surcharge when there is no discount.
        if (forma->active() && !forma->isEmpty()) {
            dialogo.dTaxaDesconto = valorDe(forma, "DESCONTO");
            dialogo.dTaxaAcrescimo = valorDe(forma, "ACRESCIMO");
            if (dialogo.dTaxaDesconto > 0)
                dialogo.edtDescAcresc->setText(textoDe(forma, "DESCONTO"));
            if (dialogo.dTaxaAcrescimo > 0 && dialogo.dTaxaDesconto <= 0)
                dialogo.edtDescAcresc->setText(textoDe(forma, "ACRESCIMO"));
        }
        espera.reset();
        ModalRunner::exec(&dialogo);
    }
    // Done however the dialog was closed, because its lines are committed one at a time and remain
    // on the coupon. The lines are selected again first, then totalled, and the totals are saved
    // last.
    saleRecords().SelecionaCupomItem(idCupom);
    SubTotalizaCupomAtual();
    GravarTotaisCupom();
    EdtCodigoBarra->clear();
    editItemQuantidade->setText(QStringLiteral("1"));
    EdtCodigoBarra->setFocus();
}
