/*
 * Dialog that records what has been shipped of a sale and closes its dispatch. A search by coupon
 * number loads the sale and its items and sets m_cupom, which scanning, recording and closing rely
 * on. A scan may first leave a quantity in nQtdeItens and then a product in m_produto; recording
 * writes the item's new shipped total and searches again to refresh the screen. Reversal sets an
 * item's shipped total back to 0, and closing requires that no balance is left. Each of these
 * writes asks for the right first and is registered afterwards.
 */
#include "sales/dispatch/FecharExpedicao.h"

#include "core/ScreenRegistry.h"
#include "core/ScreenRights.h"
#include "core/WaitScreenProgram.h"
#include "data/DMClient.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CodeBox.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/registry/ProductsData.h"
#include "products/stock/BarcodeInput.h"
#include "sales/dispatch/RelPedidoExpedicao.h"
#include "sales/SalesReportsData.h"
#include "sales/SalesData.h"

#include <QAction>
#include <QColor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Used for display alone: a quantity of 2.25 is shown with one decimal, while nQtdeItens keeps the
// full value for checks and writes.
const QString kUmDecimal = QStringLiteral("0.0");

// Reads the dataset's current row, so the caller must have placed the cursor first.
double valorDoCampo(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByName(QString::fromLatin1(nome))->asFloat();
}

} // namespace

TfrmFecharExpedicao::TfrmFecharExpedicao(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmFecharExpedicao"));
    setWindowTitle(QStringLiteral("Fechar Expedição"));
    auto *pesquisa = new QGroupBox(QStringLiteral("  Pesquisa  "), this);
    auto *p = new QGridLayout(pesquisa);
    edtPesquisa = new QLineEdit(pesquisa);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->setValidator(nullptr);
    btnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), pesquisa);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    lblCliente = new QLabel(pesquisa);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    lblData = new QLabel(pesquisa);
    lblData->setObjectName(QStringLiteral("lblData"));
    lblExpedicao = new QLabel(pesquisa);
    lblExpedicao->setObjectName(QStringLiteral("lblExpedicao"));
    p->addWidget(new QLabel(QStringLiteral("Num. do Cupom"), pesquisa), 0, 0);
    p->addWidget(edtPesquisa, 1, 0);
    p->addWidget(btnPesquisar, 1, 1);
    p->addWidget(new QLabel(QStringLiteral("Cliente:"), pesquisa), 0, 2);
    p->addWidget(lblCliente, 1, 2);
    p->addWidget(new QLabel(QStringLiteral("Data:"), pesquisa), 0, 3);
    p->addWidget(lblData, 1, 3);
    p->addWidget(new QLabel(QStringLiteral("Expedição:"), pesquisa), 0, 4);
    p->addWidget(lblExpedicao, 1, 4);
    p->setColumnStretch(2, 1);

    // The grid shows the same shared dataset that the search fills and the scan handler positions
    // with locate.
    ClientDataSet *itens = salesData().cdsCupomItemRel;
    GridItens = new DataGrid(this);
    GridItens->setObjectName(QStringLiteral("GridItens"));
    GridItens->setReadOnly(true);
    GridItens->setDataSet(itens);
    // Items with nothing left to ship stand out.
    GridItens->dataModel()->setRowStyle([](const ClientDataSet &ds, int row) {
        // Styling concerns any visible row, so the value is read by row index and not from the
        // cursor. Where the field is missing the default colours apply. A balance of 0 gets the
        // red and yellow pair; 0.5 does not.
        const Field *saldo = ds.findField(QStringLiteral("xSaldoExpedir"));
        if (saldo && ds.valueAt(row, saldo).toDouble() <= 0)
            return DataSetModel::RowColors{QColor(Qt::red), QColor(Qt::yellow)};
        return DataSetModel::RowColors{};
    });
    // Fields and titles are paired by position, so both lists must change together.
    GridItens->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("CODBAR"), QStringLiteral("DESCRICAOECF"),
         QStringLiteral("QUANTIDADE"), QStringLiteral("QTDE_EXPEDIDO"), QStringLiteral("xSaldoExpedir"),
         QStringLiteral("PRECO"), QStringLiteral("TAXADESCONTO"), QStringLiteral("TAXAACRESCIMO"),
         QStringLiteral("xSubTotal")},
        {QStringLiteral("ID"), QStringLiteral("CODBAR"), QStringLiteral("DESCRICAOECF"),
         QStringLiteral("QUANTIDADE"), QStringLiteral("Expedido"), QStringLiteral("Saldo a Expedir"),
         QStringLiteral("Preço"), QStringLiteral("% Desconto"), QStringLiteral("% Acréscimo"),
         QStringLiteral("Sub-Total Liquido")});
    // With this policy Qt builds the context menu from the actions added to the grid, in the order
    // they are added.
    GridItens->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *extornar = new QAction(QStringLiteral("Extornar Lançamento"), GridItens);
    extornar->setObjectName(QStringLiteral("ExtornarLancamento"));
    auto *sair = new QAction(QStringLiteral("Sair"), GridItens);
    GridItens->addAction(extornar);
    GridItens->addAction(sair);

    // The labels start as a formatted zero, the same state that a failed search puts them back to.
    auto total = [this](const char *name) {
        auto *l = new QLabel(Format::formatFloat(kUmDecimal, 0), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lblQtdeItens = total("lblQtdeItens");
    lblQtdeExpedido = total("lblQtdeExpedido");
    lblQtdeAExpedir = total("lblQtdeAExpedir");
    auto *totais = new QHBoxLayout;
    totais->addStretch(1);
    totais->addWidget(new QLabel(QStringLiteral("Quantidade de Itens do Cupom :"), this));
    totais->addWidget(lblQtdeItens);
    totais->addWidget(new QLabel(QStringLiteral("Quantidade Expedido  :"), this));
    totais->addWidget(lblQtdeExpedido);
    totais->addWidget(new QLabel(QStringLiteral("Quantidade A Expedir :"), this));
    totais->addWidget(lblQtdeAExpedir);

    EdtCodigoBarra = new QLineEdit(this);
    EdtCodigoBarra->setObjectName(QStringLiteral("EdtCodigoBarra"));
    // "X" and a quantity (decimal comma) comes before the product it ships.
    CodeBox::install(EdtCodigoBarra, 20, QStringLiteral("-,."));
    lblDescricao = new QLabel(this);
    lblDescricao->setObjectName(QStringLiteral("lblDescricao"));
    btnGravarItem = new QPushButton(QStringLiteral("Gravar Item"), this);
    btnGravarItem->setObjectName(QStringLiteral("btnGravarItem"));
    // Nothing can be recorded until a scan has been handled; EdtCodigoBarraExit turns the button
    // on and off.
    btnGravarItem->setEnabled(false);
    btnFecharExpedicao = new QPushButton(QStringLiteral("Fechar Expedição"), this);
    btnFecharExpedicao->setObjectName(QStringLiteral("btnFecharExpedicao"));
    btnGerarPedido = new QPushButton(QStringLiteral("Gerar Pedido - Faltas"), this);
    btnGerarPedido->setObjectName(QStringLiteral("btnGerarPedido"));
    btnSair = new QPushButton(QStringLiteral("&Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    // Push buttons inside a QDialog are auto-default, so Enter in a text box could press one of
    // them. Turning this off lets Enter end the number or the barcode without starting an action.
    for (QPushButton *b : {btnPesquisar, btnGravarItem, btnFecharExpedicao, btnGerarPedido, btnSair})
        b->setAutoDefault(false);
    auto *leitura = new QGridLayout;
    leitura->addWidget(new QLabel(QStringLiteral("Código de Barras"), this), 0, 0);
    leitura->addWidget(EdtCodigoBarra, 1, 0);
    leitura->addWidget(btnGravarItem, 1, 1);
    leitura->addWidget(lblDescricao, 2, 0, 1, 2);
    leitura->setColumnStretch(0, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnFecharExpedicao);
    botoes->addWidget(btnGerarPedido);
    botoes->addWidget(btnSair);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pesquisa);
    layout->addWidget(GridItens, 1);
    layout->addLayout(totais);
    layout->addLayout(leitura);
    layout->addLayout(botoes);
    resize(1000, 600);
    installEnterAsTab(this);

    Handlers::connect(btnPesquisar, &QPushButton::clicked, this, [this] { btnPesquisarClick(); });
    Handlers::connect(btnGravarItem, &QPushButton::clicked, this, [this] { btnGravarItemClick(); });
    Handlers::connect(btnFecharExpedicao, &QPushButton::clicked, this,
                      [this] { btnFecharExpedicaoClick(); });
    Handlers::connect(btnGerarPedido, &QPushButton::clicked, this, [this] { btnGerarPedidoClick(); });
    Handlers::connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
    Handlers::connect(extornar, &QAction::triggered, this, [this] { ExtornarLancamentoClick(); });
    Handlers::connect(sair, &QAction::triggered, this, [this] { close(); });
    // editingFinished comes both from Enter and from losing the focus, so a barcode is handled
    // however the box is left.
    Handlers::connect(EdtCodigoBarra, &QLineEdit::editingFinished, this,
                      [this] { EdtCodigoBarraExit(); });
    // Every number typed and left is searched, the first and each one after it.
    Handlers::connect(edtPesquisa, &QLineEdit::editingFinished, this, [this] {
        // Leaving the box empty starts no search, while the search button does run with an empty
        // box. After a search the focus goes to the barcode box, ready for scanning.
        if (!edtPesquisa->text().trimmed().isEmpty()) {
            btnPesquisarClick();
            EdtCodigoBarra->setFocus();
        }
    });
}

// The datasets are shared and outlive the dialog, so their rows are released here, but only while
// the data module still exists.
TfrmFecharExpedicao::~TfrmFecharExpedicao()
{
    if (DMClient) {
        salesData().cdsCupomRel->close();
        salesData().cdsCupomItemRel->close();
    }
}

// Also serves as the refresh after an item is recorded or reversed, so it must rebuild everything
// shown from the datasets.
void TfrmFecharExpedicao::btnPesquisarClick()
{
    // Restricts the search to sales whose expedicao is 'S'; one without that mark ends in the
    // not-found branch even if its number exists.
    QString condicao = QStringLiteral(" and cu.expedicao = 'S' ");
    const QString digitado = edtPesquisa->text().trimmed();
    if (!digitado.isEmpty()) {
        bool ok = false;
        // Text that isn't an integer, such as "12a", searches for -1 and so finds nothing.
        // Dropping the condition instead would bring up an unrelated sale.
        const int cupom = digitado.toInt(&ok);
        condicao += QStringLiteral(" and CU.IDCUPOM = %1").arg(ok ? cupom : -1);
    }
    ClientDataSet *cupons = salesData().cdsCupomRel;
    {
        // The inner block limits the wait screen to the two queries; it has ended by the time the
        // labels are filled.
        ScreenProgressGuard espera;
        if (!salesData().RelCupom(QDate(), QDate(), condicao, false)) {
            // The guard is still alive in this branch, so the wait screen is ended explicitly
            // before the message appears.
            EncerrarScreenProgress();
            // Nothing of the sale shown before stays on screen under the number not found.
            m_cupom = 0;
            m_produto = 0;
            nQtdeItens = 0;
            salesData().cdsCupomItemRel->close();
            for (QLabel *l : {lblCliente, lblData, lblExpedicao, lblDescricao})
                l->clear();
            for (QLabel *l : {lblQtdeItens, lblQtdeExpedido, lblQtdeAExpedir})
                l->setText(Format::formatFloat(kUmDecimal, 0));
            btnGravarItem->setEnabled(false);
            Messages::information(QStringLiteral("Pedido não encotrado ou ja expedido!"));
            return;
        }
        // Items are loaded for the coupon on the current row. With no number typed, that is
        // whichever row the query leaves current.
        salesData().SelecionaCupomItem(
            cupons->fieldByName(QStringLiteral("IDCUPOM"))->asInteger());
    }
    // From here on the screen has a sale. The later steps use this id, not the text in the number
    // box.
    m_cupom = cupons->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    lblCliente->setText(cupons->fieldByName(QStringLiteral("NOMEDIZIMISTA"))->asString().trimmed());
    lblData->setText(cupons->fieldByName(QStringLiteral("DATA"))->asString());
    QString inicio;
    // Start date and time are optional fields: if both are absent the label stays empty, and a
    // time that is present and not null follows the date after two spaces.
    if (const Field *dia = cupons->findField(QStringLiteral("DT_INICIO_EXP")))
        inicio = dia->asString();
    if (const Field *hora = cupons->findField(QStringLiteral("HR_INICIO_EXP"));
        hora && !hora->isNull())
        inicio += QStringLiteral("  ") + hora->asString();
    lblExpedicao->setText(inicio);
    ClientDataSet *itens = salesData().cdsCupomItemRel;
    // Each total is summed from its own field; the balance isn't derived from the other two. Items
    // with quantities 10 and 5, shipped 4 and 5, and balances 6 and 0 show 15, 9 and 6.
    double quantidade = 0, expedido = 0, saldo = 0;
    for (itens->first(); !itens->eof(); itens->next()) {
        quantidade += valorDoCampo(itens, "QUANTIDADE");
        expedido += valorDoCampo(itens, "QTDE_EXPEDIDO");
        saldo += valorDoCampo(itens, "xSaldoExpedir");
    }
    // The loop leaves the cursor past the last row, so it is moved back to give the grid a current
    // item.
    itens->first();
    lblQtdeItens->setText(Format::formatFloat(kUmDecimal, quantidade));
    lblQtdeExpedido->setText(Format::formatFloat(kUmDecimal, expedido));
    lblQtdeAExpedir->setText(Format::formatFloat(kUmDecimal, saldo));
}

// Depends on the cursor: the scan handler calls it right after locate has found the scanned item.
double TfrmFecharExpedicao::saldoDoItem() const
{
    return valorDoCampo(salesData().cdsCupomItemRel, "xSaldoExpedir");
}

// Handles both kinds of input in one box: text starting with X sets the quantity for the next
// scan, and other text is a barcode. Nothing is written to the sale here; that waits for
// btnGravarItemClick.
void TfrmFecharExpedicao::EdtCodigoBarraExit()
{
    const QString texto = EdtCodigoBarra->text().trimmed();
    // Without a sale there are no items to match, so the scan is ignored and the button is left as
    // it was.
    if (texto.isEmpty() || m_cupom == 0)
        return;
    // Enabled up front and switched off again by each barcode refusal below. The recording method
    // still tests product and quantity itself.
    btnGravarItem->setEnabled(true);
    ClientDataSet *itens = salesData().cdsCupomItemRel;
    if (texto.startsWith(QLatin1Char('X'), Qt::CaseInsensitive)) {
        // The quantity after the X is read as any typed number ("X1.000" is a thousand).
        const Format::TypedNumber lido = Format::readTypedNumber(texto.mid(1));
        // Anything not read as a clear number becomes 0 and ends in one of the refusals below.
        // "X2,5" stores 2.5.
        nQtdeItens = lido.reading == Format::TypedNumber::Number ? lido.value : 0;
        lblDescricao->setText(QStringLiteral("QTDE: ") + Format::formatFloat(kUmDecimal, nQtdeItens));
        // The quantity belongs to the product scanned next: it is checked against that
        // item's balance then, not against whichever row is current now.
        if (lido.reading == Format::TypedNumber::Ambiguous) {
            Messages::information(
                Format::typedNumberRefusal(QStringLiteral("Quantidade"), texto.mid(1)));
            // An ambiguous quantity stays in the box, selected, so that typing replaces it.
            EdtCodigoBarra->setFocus();
            EdtCodigoBarra->selectAll();
        } else if (nQtdeItens <= 0) {
            Messages::information(QStringLiteral("Quantidade inferior a zero não permitida!"));
            nQtdeItens = 0;
        } else {
            // An accepted quantity empties the box for the barcode. After "X3" the value 3 waits
            // in nQtdeItens until a product is scanned.
            EdtCodigoBarra->clear();
            EdtCodigoBarra->setFocus();
        }
        return;
    }
    // The order of the two tests matters: the product is first looked up by barcode in the
    // company, and only then does cdsConsProduto hold the id used to find the item in this sale. A
    // product that exists but isn't part of the sale gets the same message as an unknown barcode.
    if (!productsData().LocalizaProdutoEmpresa(QStringLiteral(" and PE.id_empresa = :pa0 and p.codbar = :pa1"),
                                          {DMClient->idEmpresa_DM, texto})
        || !itens->locate(
            QStringLiteral("ID_PRODUTO"),
            productsData().cdsConsProduto->fieldByName(QStringLiteral("ID"))->value())) {
        btnGravarItem->setEnabled(false);
        Messages::information(QStringLiteral("Atenção... \nCódigo de barra não encontrado."));
        return;
    }
    // locate has moved the cursor to the item, so the product id and the balance both come from
    // that row.
    m_produto = itens->fieldByName(QStringLiteral("ID_PRODUTO"))->asInteger();
    const double saldo = saldoDoItem();
    if (saldo <= 0) {
        Messages::information(QStringLiteral("Item totalmente expedido!"));
        btnGravarItem->setEnabled(false);
        return;
    }
    // Checked against what this item still has to ship, not its whole quantity.
    if (nQtdeItens > saldo) {
        // With a balance of 4, "X5" is refused and "X4" passes. Quantity and product are both
        // cleared, so the quantity has to be scanned again before the barcode.
        Messages::information(QStringLiteral("Quantidade superior a quantidade do pedido!"));
        nQtdeItens = 0;
        m_produto = 0;
        btnGravarItem->setEnabled(false);
        lblDescricao->clear();
        return;
    }
    // Without a quantity scan the item's remaining balance ships.
    if (nQtdeItens == 0)
        nQtdeItens = saldo;
    // Shows what would be recorded: with no quantity scanned and a balance of 4, that is 4 of this
    // product. The description comes from the product lookup above.
    lblDescricao->setText(QStringLiteral("QTDE: ") + Format::formatFloat(kUmDecimal, nQtdeItens)
                          + QStringLiteral(" | ")
                          + productsData()
                                .cdsConsProduto->fieldByName(QStringLiteral("DESCRICAOECF"))
                                ->asString()
                                .trimmed());
}

// Writes the pending scan. It relies on m_produto and nQtdeItens from EdtCodigoBarraExit and
// returns quietly if either is missing.
void TfrmFecharExpedicao::btnGravarItemClick()
{
    ScreenRights::exigirEscrita(this, "btnGravarItem");
    ClientDataSet *itens = salesData().cdsCupomItemRel;
    // The item is located again because the grid's cursor may have moved since the scan, and the
    // shipped quantity below is read from the current row.
    if (m_produto == 0 || nQtdeItens <= 0 || !itens->active()
        || !itens->locate(QStringLiteral("ID_PRODUTO"), m_produto))
        return;
    // The call takes the item's new shipped total, not the increment: 6 already shipped plus 4
    // scanned writes 10.
    const double expedido = valorDoCampo(itens, "QTDE_EXPEDIDO") + nQtdeItens;
    salesData().ExpedirItemCupom(m_cupom, DMClient->idEmpresa_DM, m_produto, expedido);
    ScreenRights::registrarEscrita(this, "btnGravarItem", QStringLiteral("CUPOMITEM"),
                                   QStringLiteral("Venda %1: produto %2 expedido, %3 no total")
                                       .arg(m_cupom)
                                       .arg(m_produto)
                                       .arg(expedido));
    // Reloads the items, so that balances, totals and row colours reflect the write.
    btnPesquisarClick();
    EdtCodigoBarra->clear();
    lblDescricao->clear();
    EdtCodigoBarra->setFocus();
    // A leftover quantity would be applied to the next product; at 0, a scan without a quantity
    // ships that item's own balance.
    nQtdeItens = 0;
    m_produto = 0;
    btnGravarItem->setEnabled(false);
}

// Works on the grid's current row, not on the last scanned product.
void TfrmFecharExpedicao::ExtornarLancamentoClick()
{
    ScreenRights::exigirEscrita(this, "ExtornarLancamento");
    ClientDataSet *itens = salesData().cdsCupomItemRel;
    if (!itens->active() || itens->isEmpty())
        return;
    // Read before the write, because the search at the end reloads the items and moves the cursor.
    const int produto = itens->fieldByName(QStringLiteral("ID_PRODUTO"))->asInteger();
    // A shipped total of 0 takes back everything recorded for the item, not just the latest scan.
    salesData().ExpedirItemCupom(m_cupom, DMClient->idEmpresa_DM, produto, 0);
    ScreenRights::registrarEscrita(this, "ExtornarLancamento", QStringLiteral("CUPOMITEM"),
                                   QStringLiteral("Venda %1: expedição do produto %2 estornada")
                                       .arg(m_cupom)
                                       .arg(produto));
    btnPesquisarClick();
}

// Closes the dispatch once no balance remains; a refusal leaves the dialog open so that scanning
// can go on.
void TfrmFecharExpedicao::btnFecharExpedicaoClick()
{
    ScreenRights::exigirEscrita(this, "btnFecharExpedicao");
    ClientDataSet *itens = salesData().cdsCupomItemRel;
    if (m_cupom == 0 || !itens->active())
        return;
    // The balance is summed again from the loaded items and not taken from the label, which is
    // rounded to one decimal.
    double saldo = 0;
    for (itens->first(); !itens->eof(); itens->next())
        saldo += valorDoCampo(itens, "xSaldoExpedir");
    if (saldo > 0) {
        // The number is turned into text without the fixed single decimal, and its point becomes a
        // comma: 2.5 reads "2,5".
        Messages::information(QStringLiteral("Exite(m): ") + Format::generalText(saldo).replace('.', ',')
                              + QStringLiteral(" item(ns) para ser expedido! "));
        return;
    }
    // If the closing reports failure, nothing is registered, no success message appears and the
    // dialog stays open.
    if (!salesData().FecharExpedicaoCupom(m_cupom, DMClient->idEmpresa_DM))
        return;
    ScreenRights::registrarEscrita(this, "btnFecharExpedicao", QStringLiteral("CUPOM"),
                                   QStringLiteral("Venda %1: expedição fechada").arg(m_cupom));
    Messages::information(QStringLiteral("Pedido expedido com sucesso!"));
    // Ends the dialog with the accepted result, unlike the exit button and menu entry, which
    // merely close it.
    accept();
}

// Previews the report of missing items for the current sale and changes nothing in it. The
// selection has to succeed before the report is built; otherwise a message is shown.
void TfrmFecharExpedicao::btnGerarPedidoClick()
{
    // The sale the screen found and shows, whatever the number box holds now.
    if (!salesReportsData().SelecionaRelCupomItemPorCupom(m_cupom, DMClient->idEmpresa_DM)) {
        Messages::information(QStringLiteral("Nenhum registro a ser visuzalido!"));
        return;
    }
    // Company data is loaded only when it isn't open yet, so an already active dataset is left as
    // it is.
    if (!DMClient->cdsEmpresa->active())
        DMClient->SelecionaEmpresa(DMClient->idEmpresa_DM);
    TfRelPedidoExpedicao rel;
    rel.PreviewModal(this);
}

// Both constants here matter for their initialisers, which register the screen and declare its
// writes during static initialisation. The names declared are the ones the handlers pass to
// exigirEscrita and registrarEscrita, so a rename must be made in both places.
static const bool registeredTfrmFecharExpedicao = ScreenRegistry::add<TfrmFecharExpedicao>();
// Each item marked as dispatched, its reversal and the closing change the sale's dispatch.
static const bool escritasTfrmFecharExpedicao = ScreenRights::declararEscritas(
    "TfrmFecharExpedicao", {{QStringLiteral("btnGravarItem"), ScreenRights::Operacao::Alterar},
                            {QStringLiteral("ExtornarLancamento"), ScreenRights::Operacao::Alterar},
                            {QStringLiteral("btnFecharExpedicao"), ScreenRights::Operacao::Alterar}});
