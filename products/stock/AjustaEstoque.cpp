/*
 * Corrects the stock of one product to a counted quantity. The product is named by ID, by barcode
 * or through the search dialog, and a LocalizaProdutoEmpresa search leaves the one found in the
 * shared dataset cdsConsProduto, which feeds the description and stock boxes. The adjustment
 * itself is edited in cdsProdutoAjustaEstoque, the form's main dataset. Saving repeats the search,
 * checks quantity and reason, then writes row, audit entry and stock in one transaction. Checks
 * that fail while saving stop the action through abortSilently.
 */
#include "products/registry/ProductsData.h"
#include "core/ScreenRights.h"
#include "products/stock/AjustaEstoque.h"

#include "core/ScreenRegistry.h"
#include "core/SenhaMaster.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/stock/BarcodeInput.h"
#include "products/stock/StockData.h"
#include "screens/ConsultaProduto.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"

#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Turns the text of a box into a number and throws an Error quoting the text when typedValue
// refuses it, so the caller does not go on with a made-up value.
double numeroTexto(const QString &texto)
{
    bool ok = false;
    const double v = Format::typedValue(texto.trimmed(), &ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
    return v;
}

} // namespace

TfAjustaEstoque::TfAjustaEstoque(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fAjustaEstoque"));
    setWindowTitle(QStringLiteral("Ajuste de Estoque"));
    ClientDataSet *ajuste = stockData().cdsProdutoAjustaEstoque;
    const std::pair<const char *, const char *> rotulos[] = {
        {"ID", "Código"}, {"ID_PRODUTO", "Cód. Produto"}, {"ESTOQUEANTERIOR", "Estoque Anterior"},
        {"QUANTIDADE", "Quantidade"}, {"xDiferenca", "Diferença"}, {"OBS", "Motivo"},
        {"DATA_ALT", "Data"}};
    for (const auto &[campo, rotulo] : rotulos)
        ajuste->fieldByName(QString::fromLatin1(campo))->setDisplayLabel(QString::fromUtf8(rotulo));
    setDsPrinc(ajuste);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("ID_PRODUTO"),
                                   QStringLiteral("ESTOQUEANTERIOR"), QStringLiteral("QUANTIDADE"),
                                   QStringLiteral("xDiferenca"), QStringLiteral("OBS"),
                                   QStringLiteral("DATA_ALT")});

    GroupBox1->setTitle(QStringLiteral("  Ajuste de Estoque  "));
    auto *g = new QGridLayout(GroupBox1);
    auto edit = [this](const char *name, bool readOnly) {
        auto *e = new QLineEdit(GroupBox1);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        return e;
    };
    DBEditID_Produto = edit("DBEditID_Produto", false);
    FieldBinding::bind(DBEditID_Produto, ajuste, QStringLiteral("ID_PRODUTO"));
    // Not bound to a field: the adjustment row refers to the product by ID, so the code that finds
    // a product has to fill this box itself.
    EditCodigoBarra = edit("EditCodigoBarra", false);
    bbLocalizaProdutoBarra = new QPushButton(QStringLiteral("..."), GroupBox1);
    bbLocalizaProdutoBarra->setObjectName(QStringLiteral("bbLocalizaProdutoBarra"));
    bbLocalizaProdutoBarra->setAutoDefault(false);
    DBEditDescricao = edit("DBEditDescricao", true);
    // Description and stock come from the product search, not from the adjustment row. They show
    // whichever product the last search left in cdsConsProduto.
    FieldBinding::bind(DBEditDescricao, productsData().cdsConsProduto,
                       QStringLiteral("DESCRICAOLONGA"));
    DBEditEstoque = edit("DBEditEstoque", true);
    FieldBinding::bind(DBEditEstoque, productsData().cdsConsProduto, QStringLiteral("ESTOQUE"));
    DBEditQuantidade = edit("DBEditQuantidade", false);
    FieldBinding::bind(DBEditQuantidade, ajuste, QStringLiteral("QUANTIDADE"));
    DBMemoObs = new QPlainTextEdit(GroupBox1);
    DBMemoObs->setObjectName(QStringLiteral("DBMemoObs"));
    DBMemoObs->setMaximumHeight(80);
    FieldBinding::bind(DBMemoObs, ajuste, QStringLiteral("OBS"));
    LCalculo = new QLabel(QStringLiteral("Calcula diferença de Estoque com o Ajuste  : 0"), GroupBox1);
    LCalculo->setObjectName(QStringLiteral("LCalculo"));

    g->addWidget(new QLabel(QStringLiteral("Cód. Produto"), GroupBox1), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Código de Barra"), GroupBox1), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Descrição"), GroupBox1), 0, 3);
    g->addWidget(DBEditID_Produto, 1, 0);
    g->addWidget(EditCodigoBarra, 1, 1);
    g->addWidget(bbLocalizaProdutoBarra, 1, 2);
    g->addWidget(DBEditDescricao, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Estoque Atual"), GroupBox1), 2, 0);
    g->addWidget(new QLabel(QStringLiteral("Quantidade Ajuste"), GroupBox1), 2, 1);
    g->addWidget(DBEditEstoque, 3, 0);
    g->addWidget(DBEditQuantidade, 3, 1);
    g->addWidget(LCalculo, 3, 3);
    g->addWidget(new QLabel(QStringLiteral("Motivo do Ajuste"), GroupBox1), 4, 0);
    g->addWidget(DBMemoObs, 5, 0, 1, 4);
    g->setColumnStretch(3, 1);

    Handlers::onEnter(DBEditID_Produto, [this] { DBEditID_ProdutoKeyPress(); });
    BarcodeInput::install(EditCodigoBarra);
    Handlers::onEnter(EditCodigoBarra, [this] { EditCodigoBarraKeyPress(); });
    Handlers::connect(bbLocalizaProdutoBarra, &QPushButton::clicked, this,
                      [this] { bbLocalizaProdutoBarraClick(); });
    Handlers::onFocusOut(DBEditQuantidade, [this] { DBEditQuantidadeExit(); });
}

void TfAjustaEstoque::FormShow()
{
    TfFormBase::FormShow();
    stockData().LocalizaProdutoAjusteEstoque(clientSession().idEmpresa_DM);
}

void TfAjustaEstoque::bbLocalizarClick()
{
    TfFormBase::bbLocalizarClick();
    stockData().LocalizaProdutoAjusteEstoque(clientSession().idEmpresa_DM);
}

void TfAjustaEstoque::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    DBEditID_Produto->setFocus();
    // Set after the base has opened the new record. Zero rather than an empty value gives the
    // difference calculation a number to start from.
    DsPrinc()->fieldByName(QStringLiteral("QUANTIDADE"))->setAsFloat(0);
}

// Reports the failure and moves the focus, but does not stop the action: the callers follow it
// with abortSilently.
void TfAjustaEstoque::produtoNaoLocalizado()
{
    Messages::bringApplicationToFront();
    Messages::information(QStringLiteral("Atenção...\nCódigo do Produto não localizado."));
    EditCodigoBarra->setFocus();
}

// Searches the session's company for a product ID and leaves the hit in cdsConsProduto for the
// caller to read. Text such as '12a' or an empty box makes toInt fail, and the && then skips the
// search and returns false.
bool TfAjustaEstoque::localizaPorID(const QString &id)
{
    // Only a number reaches the search.
    bool ok = false;
    const int codigo = id.trimmed().toInt(&ok);
    return ok
           && productsData().LocalizaProdutoEmpresa(
               QStringLiteral(" and PE.id_empresa = %1 and P.ID = %2").arg(clientSession().idEmpresa_DM).arg(codigo));
}

// Handles Enter on the ID box. An empty box is ignored, so the operator can go on to the barcode
// instead; an unknown ID aborts before the barcode text is changed.
void TfAjustaEstoque::DBEditID_ProdutoKeyPress()
{
    if (DBEditID_Produto->text().trimmed().isEmpty())
        return;
    if (!localizaPorID(DBEditID_Produto->text())) {
        produtoNaoLocalizado();
        abortSilently();
    }
    EditCodigoBarra->setText(
        productsData().cdsConsProduto->fieldByName(QStringLiteral("CODBAR"))->asString().trimmed());
    DBEditQuantidade->setFocus();
}

void TfAjustaEstoque::EditCodigoBarraKeyPress()
{
    const QString codbar = EditCodigoBarra->text().trimmed();
    if (codbar.isEmpty())
        return;
    if (!productsData().LocalizaProdutoEmpresa(QStringLiteral(" and PE.id_empresa = :pa0 and P.CODBAR = :pa1"),
                                          {clientSession().idEmpresa_DM, codbar})) {
        Messages::information(QStringLiteral("Atenção.. código de barra do Produto não localizado."));
        DBEditID_Produto->setFocus();
        abortSilently();
    }
    // The barcode route must write the ID into the row, because saving looks the product up by the
    // ID box and not by the barcode.
    DsPrinc()->fieldByName(QStringLiteral("ID_PRODUTO"))
        ->setAsInteger(
            productsData().cdsConsProduto->fieldByName(QStringLiteral("ID"))->asInteger());
    DBEditQuantidade->setFocus();
}

void TfAjustaEstoque::bbLocalizaProdutoBarraClick()
{
    TfConsultaProduto consulta(this);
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
    EditCodigoBarra->setText(res->fieldByName(QStringLiteral("CODBAR"))->asString().trimmed());
    DsPrinc()->fieldByName(QStringLiteral("ID_PRODUTO"))
        ->setAsInteger(res->fieldByName(QStringLiteral("ID"))->asInteger());
    // The dialog's result sits in cdsConsProdutoRes, while the bound boxes read cdsConsProduto.
    // Running the barcode step searches again and fills the latter. A product without a barcode
    // makes that step return at once, leaving just the ID set.
    EditCodigoBarraKeyPress();
}

// Shows counted quantity minus current stock: 12 counted against 15 in stock gives -3, and the
// format puts a plus sign before a gain. The label is information for the operator; saving does
// not read it.
void TfAjustaEstoque::DBEditQuantidadeExit()
{
    if (DBEditEstoque->text().trimmed().isEmpty())
        DBEditEstoque->setText(QStringLiteral("0"));
    const double diferenca =
        numeroTexto(DBEditQuantidade->text()) - numeroTexto(DBEditEstoque->text());
    LCalculo->setText(QStringLiteral("Calcula diferença de Estoque com o Ajuste : ")
                      + Format::formatFloat(QStringLiteral("+0.0;-0.0;0.0"), diferenca));
}

void TfAjustaEstoque::ac_salvarExecute()
{
    ClientDataSet *ds = DsPrinc();
    // The product is searched again at save time, so ESTOQUEANTERIOR receives the stock of this
    // moment. If it was 15 when the product was picked and two were sold since, the row records
    // 13.
    if (!localizaPorID(DBEditID_Produto->text())) {
        produtoNaoLocalizado();
        abortSilently();
    }
    ClientDataSet *produto = productsData().cdsConsProduto;
    EditCodigoBarra->setText(produto->fieldByName(QStringLiteral("CODBAR"))->asString().trimmed());
    DBEditQuantidade->setFocus();
    if (DBEditEstoque->text().trimmed().isEmpty())
        DBEditEstoque->setText(QStringLiteral("0"));
    const double quantidade = ds->fieldByName(QStringLiteral("QUANTIDADE"))->asFloat();
    // Zero passes, since a count may find nothing left; negative quantities are refused.
    if (quantidade < 0) {
        Messages::information(QStringLiteral("Atenção...\nNão é permitido Quantidade menor que zero ( 0 )."));
        DBEditQuantidade->setFocus();
        abortSilently();
    }
    if (ds->fieldByName(QStringLiteral("OBS"))->asString().trimmed().isEmpty()) {
        Messages::information(QStringLiteral("Atenção...\nDescreva o ocorrido para ser ter feito o ajuste."));
        DBMemoObs->setFocus();
        abortSilently();
    }
    const int idProduto = produto->fieldByName(QStringLiteral("ID"))->asInteger();
    const int empresa = clientSession().idEmpresa_DM;
    ds->fieldByName(QStringLiteral("ESTOQUEANTERIOR"))
        ->setAsFloat(produto->fieldByName(QStringLiteral("ESTOQUE"))->asFloat());
    ds->fieldByName(QStringLiteral("ID_PRODUTO"))->setAsInteger(idProduto);
    ds->fieldByName(QStringLiteral("ID_USUARIO"))->setAsInteger(IDUsuario);
    ds->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDateTime::currentDateTime());

    const bool novo = ds->state() == DataSetState::Insert;
    const QString acao = novo ? QStringLiteral("I") : QStringLiteral("U");
    const QString texto = novo ? QStringLiteral("ID Inseridos: %1:%2")
                                     .arg(ds->field(0)->fieldName(), ds->field(0)->asString())
                               : QStringLiteral("Campo Alterados: ") + PegaCamposAlterados(ds);
    // The adjustment row, its audit row and the stock it sets are one unit of work.
    bool gravado = false;
    try {
        SqlTransaction tx(*serverConnections().Conexao);
        // A result of 0 means that no row was refused, and the && leaves the stock untouched
        // otherwise. The commit comes last, so a false result or an exception before it leaves
        // gravado false.
        if (ds->applyUpdates(0) == 0 && stockData().AjustaEstoque(idProduto, empresa, quantidade)) {
            gravaLog(acao, texto);
            tx.commit();
            gravado = true;
        }
    } catch (const AbortError &) {
        throw;
    } catch (const Error &e) {
        Messages::warning(e.message());
    }
    if (!gravado) {
        // The database has neither row nor stock: show what it holds and keep nothing pending.
        stockData().LocalizaProdutoAjusteEstoque(empresa);
        GroupBox1->setEnabled(false);
        showPage(pagConsulta);
        abortSilently();
    }
    bTela_Sofreu_Alteracoes = true;
    mostraQuantidade();
    GroupBox1->setEnabled(false);
    showPage(pagConsulta);
    // The product found belongs to the adjustment just saved; closing it and clearing the barcode
    // keeps them from showing beside the next one.
    produto->close();
    EditCodigoBarra->clear();
}

void TfAjustaEstoque::ac_excluirExecute()
{
    ClientDataSet *ds = DsPrinc();
    if (!ds->active() || ds->isEmpty()) {
        Messages::information(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
        return;
    }
    // A delete needs the master password; if askMasterPassword returns false, the base's delete is
    // not reached.
    if (askMasterPassword(this, QStringLiteral("Excluir um ajuste de estoque")))
        TfFormBase::ac_excluirExecute();
}

// After the base has shown the record, a search fills the barcode and product boxes, since the row
// refers to the product by ID. The stock shown is thus the current one, not the ESTOQUEANTERIOR of
// the row. Nothing is aborted when the product is missing: the adjustment stays on view.
void TfAjustaEstoque::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    if (Paginas->currentWidget() != pagCadastro || DBEditID_Produto->text().trimmed().isEmpty())
        return;
    if (localizaPorID(DBEditID_Produto->text())) {
        EditCodigoBarra->setText(
            productsData()
                .cdsConsProduto->fieldByName(QStringLiteral("CODBAR"))
                ->asString()
                .trimmed());
    } else {
        Messages::bringApplicationToFront();
        Messages::information(QStringLiteral("Atenção...\nCódigo do Produto não localizado."));
    }
}

// The initialiser matters for its side effect: it registers the class during static
// initialisation.
static const bool registeredTfAjustaEstoque = ScreenRegistry::add<TfAjustaEstoque>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfAjustaEstoque = ScreenRights::declararEscritas("TfAjustaEstoque", {});
