/*
 * Runs the manual stock movement screen, where a sign given at construction decides whether the
 * typed quantity is added or taken away. A barcode, typed or picked in the product search, goes to
 * identifica, which fills the figures and remembers the product in m_produto. Leaving the quantity
 * box recomputes the balance preview. Saving needs an identified product; it passes the signed
 * quantity to the stock data module, which does the posting, and then clears the screen for the
 * next one.
 */
#include "products/registry/ProductsData.h"
#include "products/stock/MovimentoEstoqueManual.h"

#include "core/FormBaseConsulta.h"
#include "core/ScreenRights.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/EntryBehaviour.h"
#include "products/stock/BarcodeInput.h"
#include "products/stock/StockData.h"
#include "screens/ConsultaProduto.h"
#include "data/ClientSession.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The single format of the figures on this screen, which are later read back from their boxes by
// valorDe.
const QString kUmDecimal = QStringLiteral("0.0");

// The figures of the screen: a text that is not a number fails as a conversion does.
double valorDe(const QLineEdit *edit)
{
    bool ok = false;
    const double v = Format::typedValue(edit->text().trimmed(), &ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um valor numérico válido").arg(edit->text()));
    return v;
}

} // namespace

// The sign must be +1 or -1, since it is multiplied into the quantity and also added by itself as
// the preview of one unit. It also picks the caption and the "+" or "-" between the boxes.
TfMovimentoEstoqueManual::TfMovimentoEstoqueManual(int sinal, QWidget *owner)
    : TfFormBaseLancamentos(owner), m_sinal(sinal)
{
    // The base works on the stock row, while the product fields below are bound to the product
    // query. identifica loads both, and they must refer to the same product.
    setDataSet(stockData().cdsProdutoEstoque);
    const bool entrada = sinal > 0;
    auto edit = [this](const char *name, bool readOnly = false) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        return e;
    };
    EditCodigoBarra = edit("EditCodigoBarra");
    bbLocalizaProdutoBarra = new QPushButton(QStringLiteral("..."), this);
    bbLocalizaProdutoBarra->setObjectName(QStringLiteral("bbLocalizaProdutoBarra"));
    // In a dialog Qt lets an auto-default button answer Enter. Turned off, Enter in the barcode
    // box identifies the product instead of opening the search.
    bbLocalizaProdutoBarra->setAutoDefault(false);
    bbLocalizaProdutoBarra->setToolTip(QStringLiteral("Localizar Produto"));
    DBEditID_Produto = edit("DBEditID_Produto", true);
    DBEditDescricao = edit("DBEditDescricao", true);
    edtEstoqueAtual = edit("edtEstoqueAtual", true);
    edtQtdeASerBaixada = edit("edtQtdeASerBaixada");
    edtSaldoAtualizado = edit("edtSaldoAtualizado", true);
    for (QLineEdit *e : {edtEstoqueAtual, edtQtdeASerBaixada, edtSaldoAtualizado})
        e->setAlignment(Qt::AlignRight);
    // The screen's figures keep one decimal: a quantity with more is refused, not rounded, and
    // one beyond the stock column is refused too.
    EntryBehaviour::typedNumber(edtQtdeASerBaixada, 15, 2);
    EntryBehaviour::typedNumberWithin(edtQtdeASerBaixada, -1e13, 1e13, 1);
    ClientDataSet *produto = productsData().cdsConsProduto;
    FieldBinding::bind(DBEditID_Produto, produto, QStringLiteral("ID"));
    FieldBinding::bind(DBEditDescricao, produto, QStringLiteral("DESCRICAOECF"));

    auto *topo = new QGridLayout;
    topo->addWidget(new QLabel(QStringLiteral("Código de Barra"), this), 0, 0);
    topo->addWidget(new QLabel(QStringLiteral("Código"), this), 0, 2);
    topo->addWidget(new QLabel(QStringLiteral("Descrição"), this), 0, 3);
    topo->addWidget(EditCodigoBarra, 1, 0);
    topo->addWidget(bbLocalizaProdutoBarra, 1, 1);
    topo->addWidget(DBEditID_Produto, 1, 2);
    topo->addWidget(DBEditDescricao, 1, 3);
    topo->setColumnStretch(3, 1);

    lblQuantidade = new QLabel(entrada ? QStringLiteral("Quantidade de Entrada")
                                       : QStringLiteral("Quantidade a ser baixada"),
                               this);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    auto *contas = new QGridLayout;
    contas->addWidget(new QLabel(QStringLiteral("Estoque Atual"), this), 0, 0);
    contas->addWidget(lblQuantidade, 0, 2);
    contas->addWidget(new QLabel(QStringLiteral("Saldo atualizado"), this), 0, 4);
    contas->addWidget(edtEstoqueAtual, 1, 0);
    contas->addWidget(new QLabel(entrada ? QStringLiteral("+") : QStringLiteral("-"), this), 1, 1);
    contas->addWidget(edtQtdeASerBaixada, 1, 2);
    contas->addWidget(new QLabel(QStringLiteral("="), this), 1, 3);
    contas->addWidget(edtSaldoAtualizado, 1, 4);

    auto *painel = new QGroupBox(QStringLiteral("ABAIXO INFORMAÇÕES DO PRODUTO SELECIONADO"), this);
    painel->setObjectName(QStringLiteral("gbProduto"));
    auto *campos = new QGridLayout(painel);
    // Each entry holds the address of a member pointer, so the loop below can create the edit,
    // store it in the member and bind it. The order of the entries is the order of the rows.
    struct Campo
    {
        QLineEdit **edit;
        const char *name, *field, *caption;
    };
    const Campo lista[] = {
        {&DBEditPainelID, "DBEditPainelID", "ID", "Código"},
        {&DBEditDescricaoECF, "DBEditDescricaoECF", "DESCRICAOECF", "Descrição Cupom"},
        {&DBEditDescricaoLonga, "DBEditDescricaoLonga", "DESCRICAOLONGA", "Descrição Longa"},
        {&DBEditCodBar, "DBEditCodBar", "CODBAR", "Código de Barra"},
        {&DBEditFornecedor, "DBEditFornecedor", "NOMEFANTASIA", "Fornecedor ( Nome Fantasia )"},
        {&DBEditEstoqueMin, "DBEditEstoqueMin", "ESTOQUEMIN", "Estoque Minimo"},
        {&DBEditEstoque, "DBEditEstoque", "ESTOQUE", "Estoque Atual"},
    };
    int linha = 0;
    for (const Campo &c : lista) {
        *c.edit = edit(c.name, true);
        FieldBinding::bind(*c.edit, produto, QString::fromLatin1(c.field));
        // The captions contain accented letters and are read as UTF-8; object and field names are
        // plain ASCII, for which Latin-1 is enough.
        campos->addWidget(new QLabel(QString::fromUtf8(c.caption), painel), linha, 0);
        campos->addWidget(*c.edit, linha++, 1);
    }

    // The three blocks go after the first item of the base's layout, in this order. If the base
    // stopped using a QVBoxLayout, the cast would give null and they would not be laid out.
    if (auto *layout = qobject_cast<QVBoxLayout *>(this->layout())) {
        layout->insertLayout(1, topo);
        layout->insertLayout(2, contas);
        layout->insertWidget(3, painel);
    }
    resize(720, 470);

    BarcodeInput::install(EditCodigoBarra);
    Handlers::onEnter(EditCodigoBarra, [this] { EditCodigoBarraKeyPress(); });
    Handlers::connect(bbLocalizaProdutoBarra, &QPushButton::clicked, this,
                      [this] { bbLocalizaProdutoBarraClick(); });
    // Recomputes the balance when the quantity box loses focus; bbGravarClick calls the same
    // method itself, as saving may happen while the box still has it.
    Handlers::onFocusOut(edtQtdeASerBaixada, [this] { edtQtdeASerBaixadaExit(); });
}

void TfMovimentoEstoqueManual::FormShow()
{
    // The stock row is edited once a product is identified (identifica): before that the
    // stock set may hold no row at all (a company without products), and there is none to
    // put in edit.
    ClientDataSet *estoque = stockData().cdsProdutoEstoque;
    if (estoque->active() && !estoque->isEmpty())
        TfFormBaseLancamentos::FormShow();
    else
        LMensagem->setText(QStringLiteral("Alterando..."));
    // Both branches end with no product chosen and the cursor in the barcode box.
    limpa();
}

// Returns the screen to its starting state, both on opening and after a movement is saved.
void TfMovimentoEstoqueManual::limpa()
{
    productsData().cdsConsProduto->close();
    // The product set is shared through the data module, so a filter left on it could hide the
    // next product looked up.
    productsData().cdsConsProduto->setFiltered(false);
    // Zero means that no product is identified; bbGravarClick refuses to save while it holds.
    m_produto = 0;
    EditCodigoBarra->clear();
    // These boxes are not bound to a dataset, so closing the query does not reset them.
    for (QLineEdit *e : {edtEstoqueAtual, edtQtdeASerBaixada, edtSaldoAtualizado})
        e->setText(Format::formatFloat(kUmDecimal, 0));
    EditCodigoBarra->setFocus();
}

// Common path for typed and searched barcodes. The product is looked up within the current
// company, with the company and barcode passed as parameters and not joined into the SQL text.
// When nothing is found the abort skips the rest, so no figures are filled in.
void TfMovimentoEstoqueManual::identifica(const QString &codbar)
{
    const int empresa = clientSession().idEmpresa_DM;
    if (!productsData().LocalizaProdutoEmpresa(QStringLiteral(" and PE.id_empresa = :pa0 and P.CODBAR = :pa1"),
                                          {empresa, codbar})) {
        Messages::information(QStringLiteral("Atenção.. código de barra do Produto não localizado."));
        DBEditID_Produto->setFocus();
        abortSilently();
    }
    ClientDataSet *p = productsData().cdsConsProduto;
    m_produto = p->fieldByName(QStringLiteral("ID"))->asInteger();
    EditCodigoBarra->setText(p->fieldByName(QStringLiteral("CODBAR"))->asString().trimmed());
    const double estoque = p->fieldByName(QStringLiteral("ESTOQUE"))->asFloat();
    edtEstoqueAtual->setText(Format::formatFloat(kUmDecimal, estoque));
    edtQtdeASerBaixada->setText(Format::formatFloat(kUmDecimal, 1));
    // The quantity starts at 1, so adding the sign alone gives the preview: a stock of 12 shows 13
    // on entry and 11 on write-off.
    edtSaldoAtualizado->setText(Format::formatFloat(kUmDecimal, estoque + m_sinal));
    edtQtdeASerBaixada->setFocus();
    stockData().SelecionaProdutoEstoque(m_produto, empresa);
    // The company may have no stock row for the product, and an empty set has nothing to put in
    // edit.
    if (stockData().cdsProdutoEstoque->active() && !stockData().cdsProdutoEstoque->isEmpty())
        stockData().cdsProdutoEstoque->edit();
}

void TfMovimentoEstoqueManual::EditCodigoBarraKeyPress()
{
    // Enter on a blank box does nothing, so no "not found" message appears.
    const QString codbar = EditCodigoBarra->text().trimmed();
    if (codbar.isEmpty())
        return;
    identifica(codbar);
}

// Lets the user pick a product in a modal search, which leaves its result in cdsConsProdutoRes.
// Cancelling keeps the barcode as it was, while confirming an empty result clears it and says so.
void TfMovimentoEstoqueManual::bbLocalizaProdutoBarraClick()
{
    TfConsultaProduto consulta(this);
    // The flag has to be set before the search is run below.
    if (generalSettingIs(QStringLiteral("PR_COMPRA_NO_PEDIDO")))
        consulta.bNotaEntrada = true;
    ModalRunner::exec(&consulta);
    ClientDataSet *res = productsData().cdsConsProdutoRes;
    if (!consulta.Confirmou) {
        EditCodigoBarra->setFocus();
        return;
    }
    if (!res->active() || res->isEmpty()) {
        EditCodigoBarra->clear();
        EditCodigoBarra->setFocus();
        Messages::information(QStringLiteral("Nenhum registro encontrado."));
        return;
    }
    // Only the barcode is taken from the result; identifica then queries the product again, so the
    // figures come from the same source as for a typed code.
    const QString codbar = res->fieldByName(QStringLiteral("CODBAR"))->asString().trimmed();
    EditCodigoBarra->setText(codbar);
    identifica(codbar);
}

// Rewrites the quantity in the screen's format and reads it back, so the balance agrees with the
// figure displayed. On a write-off with a stock of 12, typing 3 gives 12 + (-1 * 3) = 9. Text that
// is not a number throws on the first line, before either box changes.
void TfMovimentoEstoqueManual::edtQtdeASerBaixadaExit()
{
    const double quantidade = valorDe(edtQtdeASerBaixada);
    edtQtdeASerBaixada->setText(Format::formatFloat(kUmDecimal, quantidade));
    const double saldo = valorDe(edtEstoqueAtual) + m_sinal * valorDe(edtQtdeASerBaixada);
    edtSaldoAtualizado->setText(Format::formatFloat(kUmDecimal, saldo));
}

// Tells whether a setting of the company holds exactly "S", ignoring blanks around it. The
// settings are loaded on first need. A missing dataset, row or column counts as false, which for
// BAIXAR_COM_ESTOQUE_ZERO means that negative stock is refused.
bool TfMovimentoEstoqueManual::generalSettingIs(const QString &campo) const
{
    ClientDataSet *cfg = clientSession().cdsConfiguracoesGerais;
    if (cfg && !cfg->active())
        clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    if (!cfg || !cfg->active() || cfg->isEmpty() || !cfg->findField(campo))
        return false;
    return cfg->fieldByName(campo)->asString().trimmed() == QLatin1String("S");
}

// Recomputes the figures, checks them, posts the movement and only then resets the screen. Each
// refusal leaves through abortSilently before the reset, so the user finds the typed values still
// there.
void TfMovimentoEstoqueManual::bbGravarClick()
{
    // Nothing is saved before a product is identified.
    if (m_produto == 0) {
        Messages::information(QStringLiteral("Atenção.. código de barra do Produto não localizado."));
        EditCodigoBarra->setFocus();
        abortSilently();
    }
    edtQtdeASerBaixadaExit();
    // The sign enters here once: 3 typed on a write-off is posted as -3, so the data module only
    // has to add.
    const double quantidade = m_sinal * valorDe(edtQtdeASerBaixada);
    const bool permiteNegativo = generalSettingIs(QStringLiteral("BAIXAR_COM_ESTOQUE_ZERO"));
    const QString recusa = QStringLiteral(
        " As configurações da empresa não permitem baixar o estoque do item para menor que Zero ");
    // The figure on the screen may be stale; the data module checks the rule again on the
    // stock it locks.
    if (!permiteNegativo && valorDe(edtSaldoAtualizado) < 0) {
        Messages::information(recusa);
        abortSilently();
    }
    double novo = 0;
    // The refusing cases have no break and rely on abortSilently not returning; if it did,
    // EstoqueNegativo would run on into the message of SemEstoque. Falhou shows no message of its
    // own here.
    switch (stockData().MovimentaEstoqueManual(m_produto, clientSession().idEmpresa_DM, quantidade,
                                             permiteNegativo, IDUsuario, &novo)) {
    case StockData::MovimentoManual::Gravado:
        break;
    case StockData::MovimentoManual::EstoqueNegativo:
        Messages::information(recusa);
        abortSilently();
    case StockData::MovimentoManual::SemEstoque:
        Messages::information(QStringLiteral("Atenção.. código de barra do Produto não localizado."));
        abortSilently();
    case StockData::MovimentoManual::Falhou:
        abortSilently();
    }
    // Reached only when the movement was recorded.
    bConfirmar = true;
    const int empresa = clientSession().idEmpresa_DM;
    // Drops the edit that identifica opened. The data module has already posted the movement, so
    // this row has nothing left to write.
    if (stockData().cdsProdutoEstoque->active())
        stockData().cdsProdutoEstoque->cancel();
    // Both sets are reloaded for product -1, an id meant to match nothing, so that the product
    // just moved does not stay loaded.
    productsData().LocalizaProdutoEmpresa(
        QStringLiteral(" and PE.id_empresa = %1 and p.id = -1").arg(empresa));
    stockData().SelecionaProdutoEstoque(-1, empresa);
    limpa();
    // With the flag set the screen closes after one movement; otherwise it stays open, cleared for
    // the next barcode.
    if (bFecharTelaAoGravar)
        accept();
}

// The manual entry and write-off post the stock (the base's save button asks the right to
// change; the data module logs the movement with its user).
static const bool escritasTfMovimentoEstoqueManual = ScreenRights::declararEscritas(
    "TfMovimentoEstoqueManual", {{QStringLiteral("bbGravar"), ScreenRights::Operacao::Alterar}});
