/*
 * Types in one product line of a sale. FormShow appends a row to the dataset given to the
 * constructor, the ID, barcode and search-window routes end in preencherProduto, which copies the
 * product found into that row, and AtualizaTotais recomputes the shown total from the edits and
 * the two rates. ac_salvarExecute checks the edits, stamps number and rates on the row and sends
 * it to the database. The row stays in editing state from FormShow until it is posted or
 * cancelled. vincularCampos has to run before a product is looked up, because its column names are
 * used to write the row.
 */
#include "sales/FormBaseItem.h"

#include "core/FormBase.h"
#include "core/Money.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/CodeBox.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/registry/ProductsData.h"
#include "screens/CodigoBarraTeclas.h"
#include "screens/DescontoAcrescimo.h"
#include "sales/VendaComum.h"
#include "screens/ConsultaProduto.h"
#include "data/ClientSession.h"
#include "core/SaleRecords.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kTituloInformacao = QStringLiteral("Informação do Sistema");

// The parent widget owns the edit, so callers keep the pointer without deleting it.
QLineEdit *campo(QWidget *parent, const char *nome, int largura)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setFixedWidth(largura);
    return e;
}

using VendaComum::texto;
using VendaComum::valor;

} // namespace

// The dataset is kept as a plain pointer and is not deleted by the dialog, so it has to outlive
// it.
TfFormBaseItem::TfFormBaseItem(QWidget *owner, ClientDataSet *itens) : QDialog(owner), m_itens(itens)
{
    setObjectName(QStringLiteral("fFormBaseItem"));
    setWindowFlag(Qt::Tool);
    auto *principal = new QVBoxLayout(this);
    auto *barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("ToolBar"));
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    principal->addWidget(barra);
    // Builds one action. Adding it to the dialog itself makes its key work without a toolbar
    // button.
    auto acao = [this](const char *nome, const QString &texto, const QKeySequence &tecla) {
        auto *a = new QAction(texto, this);
        a->setObjectName(QString::fromLatin1(nome));
        // ac_sair passes no key although its caption names ESC: QDialog turns Escape into
        // reject(), which is what ac_sairExecute calls too.
        if (!tecla.isEmpty())
            a->setShortcut(tecla);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    ac_incluir = acao("ac_incluir", QStringLiteral("&Incluir"), {});
    ac_alterar = acao("ac_alterar", QStringLiteral("&Alterar"), {});
    ac_excluir = acao("ac_excluir", QStringLiteral("&Excluir"), {});
    ac_visualizar = acao("ac_visualizar", QStringLiteral("&Visualizar"), {});
    ac_cancelar = acao("ac_cancelar", QStringLiteral("&Cancelar - F5"), QKeySequence(Qt::Key_F5));
    ac_salvar = acao("ac_salvar", QStringLiteral("&Salvar - F6"), QKeySequence(Qt::Key_F6));
    ac_descacresc = acao("ac_descacresc", QStringLiteral("Desconto / Acréscimo - F7"), QKeySequence(Qt::Key_F7));
    ac_sair = acao("ac_sair", QStringLiteral("Sai&r - ESC"), {});
    for (QAction *a : {ac_cancelar, ac_salvar, ac_descacresc, ac_sair})
        barra->addAction(a);
    Handlers::onTriggered(ac_cancelar, this, &TfFormBaseItem::ac_cancelarExecute);
    Handlers::onTriggered(ac_salvar, this, &TfFormBaseItem::ac_salvarExecute);
    Handlers::onTriggered(ac_descacresc, this, &TfFormBaseItem::ac_descacrescExecute);
    Handlers::onTriggered(ac_sair, this, &TfFormBaseItem::ac_sairExecute);

    gbProduto = new QGroupBox(QStringLiteral("  Digite o Produto :  "), this);
    gbProduto->setObjectName(QStringLiteral("GroupBox1"));
    principal->addWidget(gbProduto);
    auto *g = new QGridLayout(gbProduto);
    DBEditID_Produto = campo(gbProduto, "DBEditID_Produto", 90);
    EdtCodigoBarra = campo(gbProduto, "EdtCodigoBarra", 160);
    CodeBox::install(EdtCodigoBarra, 100);
    bbLocalizaProduto = new QPushButton(QStringLiteral("..."), gbProduto);
    bbLocalizaProduto->setObjectName(QStringLiteral("bbLocalizaProduto"));
    bbLocalizaProduto->setToolTip(QStringLiteral("Clique para abrir a tela de consulta Produtos..."));
    bbLocalizaProduto->setFixedWidth(32);
    DBEditQuantidade = campo(gbProduto, "DBEditQuantidade", 90);
    DBEditPreco = campo(gbProduto, "DBEditPreco", 100);
    // Price, rate and total are disabled for the user and filled by code; setText still works on a
    // disabled edit.
    DBEditPreco->setEnabled(false);
    edtDescAcresc = campo(gbProduto, "edtDescAcresc", 80);
    edtDescAcresc->setEnabled(false);
    editTotalItem = campo(gbProduto, "editTotalItem", 110);
    editTotalItem->setEnabled(false);
    for (QLineEdit *e : {DBEditQuantidade, DBEditPreco, edtDescAcresc, editTotalItem})
        e->setAlignment(Qt::AlignRight);
    labelDescricaoProduto = new QLabel(gbProduto);
    labelDescricaoProduto->setObjectName(QStringLiteral("labelDescricaoProduto"));
    labelDescricaoProduto->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f3f6f"));
    g->addWidget(new QLabel(QStringLiteral("ID Produto"), gbProduto), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Código de Barra"), gbProduto), 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Quantidade"), gbProduto), 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Preço Unitário"), gbProduto), 0, 4);
    g->addWidget(DBEditID_Produto, 1, 0);
    g->addWidget(EdtCodigoBarra, 1, 1);
    g->addWidget(bbLocalizaProduto, 1, 2);
    g->addWidget(DBEditQuantidade, 1, 3);
    g->addWidget(DBEditPreco, 1, 4);
    g->addWidget(labelDescricaoProduto, 2, 0, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("% Desc. / Acrésc."), gbProduto), 3, 3);
    g->addWidget(new QLabel(QStringLiteral("Total do Item"), gbProduto), 3, 4);
    g->addWidget(edtDescAcresc, 4, 3);
    g->addWidget(editTotalItem, 4, 4);
    g->setColumnStretch(5, 1);
    // Follows the scanning routine: barcode first, then quantity, then the ID for the rarer typed
    // entry.
    setTabOrder(EdtCodigoBarra, DBEditQuantidade);
    setTabOrder(DBEditQuantidade, DBEditID_Produto);

    connect(DBEditID_Produto, &QLineEdit::returnPressed, this,
            [this] { Handlers::run([this] { DBEditID_ProdutoKeyPress(); }); });
    connect(EdtCodigoBarra, &QLineEdit::returnPressed, this,
            [this] { Handlers::run([this] { EdtCodigoBarraKeyPress(); }); });
    connect(DBEditQuantidade, &QLineEdit::returnPressed, this,
            [this] { Handlers::run([this] { DBEditQuantidadeKeyPress(); }); });
    Handlers::connect(bbLocalizaProduto, &QPushButton::clicked, this, [this] { bbLocalizaProdutoClick(); });
    // Leaving the quantity or the price recomputes the total through the same handler.
    Handlers::onFocusOut(DBEditQuantidade, [this] { DBEditQuantidadeExit(); });
    Handlers::onFocusOut(DBEditPreco, [this] { DBEditQuantidadeExit(); });
    resize(620, 220);
}

TfFormBaseItem::~TfFormBaseItem()
{
    Handlers::retire(this);
}

// ID and price names are stored because preencherProduto writes by them. The quantity name is only
// bound: the row's quantity is written through NomeCampoQtd, so both have to name the same column.
void TfFormBaseItem::vincularCampos(const QString &idProduto, const QString &quantidade,
                                    const QString &preco)
{
    m_campoID = idProduto;
    m_campoPreco = preco;
    FieldBinding::bind(DBEditID_Produto, m_itens, idProduto);
    FieldBinding::bind(DBEditQuantidade, m_itens, quantidade);
    FieldBinding::bind(DBEditPreco, m_itens, preco);
}

// Reads the text on screen and not the row, so a quantity still being typed counts.
double TfFormBaseItem::quantidade() const
{
    return Format::typedValue(DBEditQuantidade->text().trimmed());
}

double TfFormBaseItem::preco() const
{
    return Format::typedValue(DBEditPreco->text().trimmed());
}

void TfFormBaseItem::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Handlers::run([this] { FormShow(); });
}

// Begins the line. Being virtual and called from showEvent, it runs again each time the dialog is
// shown, hence the test for a row already in editing state.
void TfFormBaseItem::FormShow()
{
    if (m_itens->isEditing())
        return; // shown again: the row is already there
    m_itens->setFiltered(false);
    m_itens->append();
    vDesconto = 0;
    vAcrescimo = 0;
    pFecharAposGravar = true;
    // Starts as plain 1 also for a return; preencherProduto or the Enter handler gives it the
    // minus sign.
    m_itens->fieldByName(NomeCampoQtd)->setValue(1);
    DBEditQuantidade->setText(QStringLiteral("1"));
    DBEditPreco->setText(QStringLiteral("0"));
    edtDescAcresc->setText(QStringLiteral("0"));
    // One more than the highest line of the document, also when lower numbers are free.
    m_itens->fieldByName(QStringLiteral("ID"))->setValue(saleRecords().SelecionaCupomItemMax(NumeroItem) + 1);
}

void TfFormBaseItem::informar(const QString &texto)
{
    Messages::information(texto, kTituloInformacao);
}

// Copies the current row of cdsConsProduto into the line, so that dataset has to stand on the
// product. With comImpostos the label also shows the stock and the tax members are refilled;
// without it those members keep their values.
void TfFormBaseItem::preencherProduto(bool comImpostos)
{
    ClientDataSet *prod = productsData().cdsConsProduto;
    if (comImpostos)
        labelDescricaoProduto->setText(QStringLiteral("Produto: ") + texto(prod, "DESCRICAOECF").trimmed()
                                       + QStringLiteral("  | Estoque: ")
                                       + Format::generalText(valor(prod, "ESTOQUE")));
    else
        labelDescricaoProduto->setText(texto(prod, "DESCRICAOECF"));
    m_itens->fieldByName(m_campoID)->setValue(prod->fieldByName(QStringLiteral("ID"))->value());
    EdtCodigoBarra->setText(texto(prod, "CODBAR").trimmed());
    m_itens->fieldByName(m_campoPreco)->setValue(valor(prod, "PRVENDA"));
    m_itens->fieldByName(NomeCampoPCusto)->setValue(valor(prod, "PRCUSTO"));
    // A return line starts at -1 and a sale line at 1, so the total takes its sign from the
    // quantity.
    m_itens->fieldByName(NomeCampoQtd)->setValue(bPodeQtdNegativa ? -1 : 1);
    // Shown after the row took its values: the bound edits show the row again on each change.
    DBEditPreco->setText(Format::formatFloat(QStringLiteral("0.00"), valor(prod, "PRVENDA")));
    DBEditQuantidade->setText(bPodeQtdNegativa ? QStringLiteral("-1") : QStringLiteral("1"));
    if (comImpostos) {
        dAliqICMS = valor(prod, "PORCICMS");
        // The NCM table's code, without its points as the line's column holds it.
        sNCM = texto(prod, "NCM_SH_1").remove(QLatin1Char('.'));
        sCST = texto(prod, "CST");
        dAliqIPI = valor(prod, "TAXA_IPI");
        dAliqICMS_ST = valor(prod, "TAXA_ICMS_ST");
    }
    // Last of the value steps, because it reads the edits: price 12.50 with quantity -1 and no
    // rates shows -12.50.
    AtualizaTotais();
    DBEditQuantidade->setFocus();
}

void TfFormBaseItem::DBEditID_ProdutoKeyPress()
{
    const QString id = DBEditID_Produto->text().trimmed();
    if (id.isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... é necessário informar o ID Produto."));
        return;
    }
    bool ok = false;
    const int produto = id.toInt(&ok);
    // The typed code is bound as a number: anything else finds nothing.
    if (!ok || !productsData().LocalizaProdutoEmpresa(QStringLiteral(" and PE.id_empresa = :pa0 and P.ID = :pa1"),
                                                 {clientSession().idEmpresa_DM, produto}))
        return;
    // The typed ID takes the short form: description alone, tax members untouched.
    preencherProduto(false);
}

void TfFormBaseItem::EdtCodigoBarraKeyPress()
{
    // Kept as text, so leading zeros of a barcode are not lost as they would be in a number.
    const QString codigo = EdtCodigoBarra->text().trimmed();
    if (!productsData().LocalizaProdutoEmpresa(QStringLiteral(" and PE.id_empresa = :pa0 and P.CODBAR = :pa1"),
                                          {clientSession().idEmpresa_DM, codigo}))
        return;
    preencherProduto(true);
}

void TfFormBaseItem::bbLocalizaProdutoClick()
{
    ClientDataSet *prod = productsData().cdsConsProduto;
    // Closes the product dataset on each way out of the method, also when a step throws. As it is
    // destroyed last, preencherProduto still reads an open dataset.
    struct Fecha
    {
        ClientDataSet *ds;
        ~Fecha() { ds->close(); }
    } fecha{prod};
    // Copied out of the window, which is destroyed at the end of the inner block.
    bool confirmou = false;
    {
        TfConsultaProduto consulta(this);
        ModalRunner::exec(&consulta);
        confirmou = consulta.Confirmou;
    }
    if (!confirmou) {
        EdtCodigoBarra->setFocus();
        return;
    }
    if (!prod->active() || prod->isEmpty()) {
        EdtCodigoBarra->setFocus();
        Messages::information(QStringLiteral("Nenhum registro encontrado."));
        return;
    }
    preencherProduto(true);
}

// An empty quantity sends the focus back, so no total is computed from it.
void TfFormBaseItem::DBEditQuantidadeExit()
{
    if (DBEditQuantidade->text().trimmed().isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... é necessário informar uma quantidade."));
        DBEditQuantidade->setFocus();
        return;
    }
    AtualizaTotais();
}

void TfFormBaseItem::DBEditQuantidadeKeyPress()
{
    // Empty, a lone minus sign or 0 is not a quantity yet: Enter then does nothing.
    const QString t = DBEditQuantidade->text().trimmed();
    if (t.isEmpty() || t == QStringLiteral("-") || t == QStringLiteral("0"))
        return;
    // An exchange line is typed as a plain count and stored as a return.
    const double q = quantidade();
    // Typed 3 becomes -3 in the row and in the edit. A -3 fails the test and stays, so a second
    // Enter does not turn the sign again.
    if (bPodeQtdNegativa && q >= 1) {
        m_itens->fieldByName(NomeCampoQtd)->setValue(-q);
        DBEditQuantidade->setText(Format::generalText(-q));
    }
    AtualizaTotais();
    // A product found: the scan and this Enter make the line.
    if (!DBEditID_Produto->text().trimmed().isEmpty())
        ac_salvarExecute();
}

// Works from the edits and the two rates and writes only to the screen; the row gets the rates in
// ac_salvarExecute. Quantity 2 at 10.00 gives 21.00 with a surcharge of 5 and 18.00 with a
// discount of 10.
void TfFormBaseItem::AtualizaTotais()
{
    if (DBEditQuantidade->text().trimmed().isEmpty())
        return;
    const double q = quantidade();
    const double p = preco();
    double total = 0;
    double taxa = 0;
    // A surcharge takes precedence; the branches of ac_descacrescExecute that set one rate clear
    // the other.
    if (vAcrescimo > 0) {
        total = q * (p + p * vAcrescimo / 100);
        taxa = vAcrescimo;
    } else {
        total = q * (p - p * vDesconto / 100);
        taxa = vDesconto;
    }
    editTotalItem->setText(Format::formatFloat(QStringLiteral("#,##0.00"), total));
    edtDescAcresc->setText(Format::formatFloat(QStringLiteral("0.00"), taxa));
}

// Turns the answer of the discount window into one of the two rates. Amounts are converted to a
// percentage of the unit price, so a later change of quantity keeps the rate.
void TfFormBaseItem::ac_descacrescExecute()
{
    if (DBEditPreco->text().trimmed().isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... antes de dar desconto é necessário ter o preço do produto."));
        return;
    }
    const double p = preco();
    if (p <= 0) {
        Messages::warning(QStringLiteral("Atenção... preço unitário do produto menor ou igual a Zero (0) ."));
        return;
    }
    TFDescontoAcrescimo dialogo(this);
    ModalRunner::exec(&dialogo);
    if (!dialogo.confirmou)
        return;
    const int operacao = dialogo.ComboOperacao->currentIndex();
    double v = dialogo.valor();
    // The total of a return is negative, so typed amounts (operations 0 and 2) are negated to be
    // compared with it; percentages stay positive.
    const bool troca = bPodeQtdNegativa;
    if (troca && (operacao == 0 || operacao == 2))
        v = -v;
    const double total = Format::parseDecimal(editTotalItem->text());
    const QString zerado = troca ? QStringLiteral("Valor zerado. Operação não realizada.")
                                 : QStringLiteral("Valor zerado ou negativo. Operação não realizada.");
    switch (operacao) {
    case 0:
        // The comparison turns with the sign: on a return of -50.00 a discount of 50 becomes -50
        // and is refused, while 10 becomes -10 and passes.
        if (troca ? v <= total : v >= total) {
            informar(QStringLiteral("Desconto não pode ser superior ou igual ao valor do Sub-Total."));
            return;
        }
        if (troca ? v == 0 : v <= 0) {
            informar(zerado);
            return;
        }
        // Price 40.00 and discount 5 give 12.5. On a return both -5 and -40 are negative, so the
        // rate is still 12.5.
        vDesconto = TruncaValor(v / (troca ? -p : p) * 100, 2);
        vAcrescimo = 0;
        break;
    case 1:
        // 99 is the highest percentage accepted.
        if (v > 99) {
            informar(QStringLiteral("Desconto não pode ser superior a 100%."));
            return;
        }
        if (v <= 0) {
            informar(QStringLiteral("Valor zerado ou negativo. Operação não realizada."));
            return;
        }
        vDesconto = v;
        vAcrescimo = 0;
        break;
    case 2:
        if (troca ? v == 0 : v <= 0) {
            informar(zerado);
            return;
        }
        vAcrescimo = TruncaValor(v / (troca ? -p : p) * 100, 2);
        vDesconto = 0;
        break;
    case 3:
        if (v <= 0) {
            informar(QStringLiteral("Valor zerado ou negativo. Operação não realizada."));
            return;
        }
        vAcrescimo = v;
        vDesconto = 0;
        break;
    // Removes both rates and falls to the recalculation below.
    case 5:
        vDesconto = 0;
        vAcrescimo = 0;
        break;
    default:
        break;
    }
    AtualizaTotais();
}

// Checks the edits in order and stops at the first that fails, then completes the row, posts it
// and applies it. Nothing reaches the row before the checks have passed.
void TfFormBaseItem::ac_salvarExecute()
{
    // The checks below have no return of their own: they count on abortSilently leaving the
    // method.
    auto recusa = [](const QString &texto, QLineEdit *foco) {
        Messages::warning(texto);
        foco->setFocus();
        abortSilently();
    };
    const QString id = DBEditID_Produto->text().trimmed();
    if (id.isEmpty())
        recusa(QStringLiteral("Atenção... é necessário informar o ID do Produto."), DBEditID_Produto);
    // toInt gives 0 for text that is not a number, so letters are refused here as well.
    if (id.toInt() <= 0)
        recusa(QStringLiteral("Atenção... é necessário informar o ID do Produto maior que zero."), DBEditID_Produto);
    if (EdtCodigoBarra->text().trimmed().isEmpty())
        recusa(QStringLiteral("Atenção... é necessário informar o Código de Barra."), EdtCodigoBarra);
    if (DBEditQuantidade->text().trimmed().isEmpty())
        recusa(QStringLiteral("Atenção... é necessário informar a Quantidade."), DBEditQuantidade);
    // The sign is tested only for sales, since return lines are negative.
    if (!bPodeQtdNegativa && quantidade() <= 0)
        recusa(QStringLiteral("Atenção... é necessário informar a Quantidade maior que zero."), DBEditQuantidade);
    m_itens->fieldByName(NomeCampoNumero)->setValue(NumeroItem);
    m_itens->fieldByName(QStringLiteral("TAXADESCONTO"))->setValue(vDesconto);
    m_itens->fieldByName(QStringLiteral("TAXAACRESCIMO"))->setValue(vAcrescimo);
    // post ends the editing in memory; applyUpdates writes to the database and gives the number of
    // rows refused.
    m_itens->post();
    if (m_itens->applyUpdates(0) > 0) {
        // The refused row stays for another try.
        m_itens->edit();
        abortSilently();
    }
    // FormShow sets this flag back to true with each new row, so a descendant that keeps the
    // dialog open has to clear it after that.
    if (pFecharAposGravar)
        accept();
}

void TfFormBaseItem::ac_cancelarExecute()
{
    if (m_itens->active())
        m_itens->cancelUpdates();
    reject();
}

// Needs no cancelling of its own: reject() reaches done(), which drops the open row.
void TfFormBaseItem::ac_sairExecute()
{
    reject();
}

// accept() passes here too, but by then the row was posted and is no longer being edited, so
// nothing is undone.
void TfFormBaseItem::done(int result)
{
    // Closing by any means drops a row still being typed.
    if (m_itens->active() && m_itens->isEditing())
        m_itens->cancelUpdates();
    QDialog::done(result);
}
