/*
 * Runs a stock count and, on closing, makes it the company's stock. Scanned, typed and imported
 * barcodes pass through InserirProduto, which hands the item to a stored procedure, reloads the
 * items and recomputes the totals. The header lives in cdsBalanco, the items in cdsBalancoItemRel,
 * and cdsConsProduto holds the latest product search. A header with VALIDADO = 'S' is closed, and
 * changing, deleting, scanning, importing and closing are then refused. Closing must keep its
 * order inside one transaction: mark the header, save the old stock, zero the company, apply the
 * count.
 */
#include "products/registry/ProductsData.h"
#include "core/ScreenRights.h"
#include "products/stock/Balanco.h"

#include "core/FormSupport.h"
#include "core/Mensagem.h"
#include "core/ScreenRegistry.h"
#include "core/SenhaMaster.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/stock/BarcodeInput.h"
#include "products/stock/RelBalancoInventario.h"
#include "products/stock/StockData.h"
#include "products/stock/ConsignmentLookups.h"
#include "screens/ConsultaProduto.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "platform/ui/EntryBehaviour.h"

#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared by several refusals, so that a closed count answers with the same words when it is
// changed, scanned into or has an item deleted.
const QString kFechado = QStringLiteral("Atenção...\nBalanço válidado, não pode ser alterado.");

QString campo(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByName(QString::fromLatin1(nome))->asString();
}

double valor(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByName(QString::fromLatin1(nome))->asFloat();
}

} // namespace

TfBalanco::TfBalanco(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fBalanco"));
    setWindowTitle(QStringLiteral("Balanço"));
    ClientDataSet *balanco = stockData().cdsBalanco;
    const std::pair<const char *, const char *> rotulos[] = {
        {"IDBALANCO", "Número"}, {"DATA", "Data"}, {"TOTALPRVENDA", "Total Pr.Venda"},
        {"TOTALPRCUSTO", "Total Pr.Custo"}, {"xFechado", "Fechado"}, {"DATA_VALIDACAO", "Data Fechamento"}};
    for (const auto &[c, r] : rotulos)
        balanco->fieldByName(QString::fromLatin1(c))->setDisplayLabel(QString::fromUtf8(r));
    setDsPrinc(balanco);
    Grid->dataModel()->setColumns({QStringLiteral("IDBALANCO"), QStringLiteral("DATA"),
                                   QStringLiteral("TOTALPRVENDA"), QStringLiteral("TOTALPRCUSTO"),
                                   QStringLiteral("xFechado"), QStringLiteral("DATA_VALIDACAO")});
    tbtnExportacao->hide();
    tbtnAuxiliar->hide();

    GroupBox1->setTitle(QStringLiteral("  Balanço  "));
    auto *cab = new QGridLayout(GroupBox1);
    DBEditIDBalanco = new QLineEdit(GroupBox1);
    DBEditIDBalanco->setObjectName(QStringLiteral("DBEditIDBalanco"));
    DBEditIDBalanco->setReadOnly(true);
    FieldBinding::bind(DBEditIDBalanco, balanco, QStringLiteral("IDBALANCO"));
    DBEditData = new QLineEdit(GroupBox1);
    DBEditData->setObjectName(QStringLiteral("DBEditData"));
    FieldBinding::bind(DBEditData, balanco, QStringLiteral("DATA"));
    DBMemo1 = new QPlainTextEdit(GroupBox1);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setMaximumHeight(60);
    FieldBinding::bind(DBMemo1, balanco, QStringLiteral("OBS"));
    imgAberto = new QLabel(QStringLiteral("BALANÇO ABERTO"), GroupBox1);
    imgAberto->setObjectName(QStringLiteral("imgAberto"));
    imgAberto->setStyleSheet(QStringLiteral("color: #1a7f1a; font-weight: bold;"));
    imgFechado = new QLabel(QStringLiteral("BALANÇO FECHADO"), GroupBox1);
    imgFechado->setObjectName(QStringLiteral("imgFechado"));
    imgFechado->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    sbFecharBalanco = new QPushButton(QStringLiteral(" Fechar Balanço - F12"), GroupBox1);
    sbFecharBalanco->setObjectName(QStringLiteral("sbFecharBalanco"));
    sbFecharBalanco->setAutoDefault(false);
    cab->addWidget(new QLabel(QStringLiteral("Número"), GroupBox1), 0, 0);
    cab->addWidget(new QLabel(QStringLiteral("Data"), GroupBox1), 0, 1);
    cab->addWidget(new QLabel(QStringLiteral("Observações"), GroupBox1), 0, 2);
    cab->addWidget(DBEditIDBalanco, 1, 0);
    cab->addWidget(DBEditData, 1, 1);
    cab->addWidget(DBMemo1, 1, 2, 2, 1);
    cab->addWidget(imgAberto, 2, 0);
    cab->addWidget(imgFechado, 2, 1);
    cab->addWidget(sbFecharBalanco, 1, 3);
    edtIdConsignado = new QLineEdit(GroupBox1);
    edtIdConsignado->setObjectName(QStringLiteral("edtIdConsignado"));
    // The upper limit fits a 32-bit int, so the toInt in sbImportarConsignadoClick does not
    // overflow on an accepted entry.
    EntryBehaviour::typedWholeNumber(edtIdConsignado, 0, 999999999);
    edtIdConsignado->setMaximumWidth(100);
    sbImportarConsignado = new QPushButton(QStringLiteral("Importar Consignado"), GroupBox1);
    sbImportarConsignado->setObjectName(QStringLiteral("sbImportarConsignado"));
    sbImportarConsignado->setAutoDefault(false);
    lblTotalConsignado = new QLabel(GroupBox1);
    lblTotalConsignado->setObjectName(QStringLiteral("lblTotalConsignado"));
    auto *consignado = new QHBoxLayout;
    consignado->addWidget(new QLabel(QStringLiteral("Id - Consignado"), GroupBox1));
    consignado->addWidget(edtIdConsignado);
    consignado->addWidget(sbImportarConsignado);
    consignado->addWidget(lblTotalConsignado);
    cab->addLayout(consignado, 2, 3);
    cab->setColumnStretch(2, 1);

    gbItens = new QGroupBox(QStringLiteral("  Itens  (Para altear a quantidade digite o valor no campo "
                                           "código de barra e aperto a tecla INSERT do teclado)"),
                            GroupBox1->parentWidget());
    gbItens->setObjectName(QStringLiteral("gbItens"));
    auto *itens = new QGridLayout(gbItens);
    EdtCodigoBarra = new QLineEdit(gbItens);
    EdtCodigoBarra->setObjectName(QStringLiteral("EdtCodigoBarra"));
    bbLocalizaProduto = new QPushButton(QStringLiteral("..."), gbItens);
    bbLocalizaProduto->setObjectName(QStringLiteral("bbLocalizaProduto"));
    bbLocalizaProduto->setAutoDefault(false);
    // The quantity for the next scan. It is a label, not an input box: FormKeyDown sets it from
    // the barcode box and InserirProduto puts it back to 1 after a stored item.
    lblQuantidade = new QLabel(QStringLiteral("1"), gbItens);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    QFont grande = lblQuantidade->font();
    grande.setPointSize(grande.pointSize() + 6);
    grande.setBold(true);
    lblQuantidade->setFont(grande);
    lblProduto = new QLabel(gbItens);
    lblProduto->setObjectName(QStringLiteral("lblProduto"));
    edtTotalPecas = new QLineEdit(gbItens);
    edtTotalPecas->setObjectName(QStringLiteral("edtTotalPecas"));
    edtTotalPecas->setReadOnly(true);
    edtTotalPecas->setAlignment(Qt::AlignRight);
    edtTotalPecas->setMaximumWidth(140);
    ClientDataSet *rel = stockData().cdsBalancoItemRel;
    const std::pair<const char *, const char *> colunas[] = {
        {"ID_PRODUTO", "Cód.Produto"}, {"CODBAR", "Código de Barra"}, {"DESCRICAOECF", "Descrição"},
        {"QUANTIDADE", "Quantidade"}, {"ESTOQUEDIA", "Estoque Dia"}, {"xDiferencaQtd", "Diferença Qtd."},
        {"xDiferencaPorc", "Diferença %"}, {"PRECOCUSTO", "Pr.Custo"}, {"xSubTotal", "Sub-Total Pr.Custo"},
        {"STATUS", "Status"}};
    QStringList nomes, titulos;
    for (const auto &[c, t] : colunas) {
        nomes << QString::fromLatin1(c);
        titulos << QString::fromUtf8(t);
    }
    GridItens = new DataGrid(gbItens);
    GridItens->setObjectName(QStringLiteral("GridItens"));
    GridItens->setReadOnly(true);
    GridItens->setDataSet(rel);
    GridItens->dataModel()->setColumns(nomes, titulos);
    GridItens->setMinimumHeight(220);
    itens->addWidget(new QLabel(QStringLiteral("Código de Barra"), gbItens), 0, 0);
    itens->addWidget(new QLabel(QStringLiteral("Quantidade"), gbItens), 0, 2);
    itens->addWidget(EdtCodigoBarra, 1, 0);
    itens->addWidget(bbLocalizaProduto, 1, 1);
    itens->addWidget(lblQuantidade, 1, 2);
    itens->addWidget(lblProduto, 1, 3);
    itens->addWidget(GridItens, 2, 0, 1, 5);
    itens->addWidget(new QLabel(QStringLiteral("Total Quantidade Peças"), gbItens), 3, 3,
                     Qt::AlignRight);
    itens->addWidget(edtTotalPecas, 3, 4);
    itens->setColumnStretch(3, 1);
    // Puts the items directly below the header box with stretch 1, so that spare height goes to
    // them. If the page has some other kind of layout, the cast gives null and the insertion is
    // skipped.
    if (auto *pagina = qobject_cast<QVBoxLayout *>(GroupBox1->parentWidget()->layout()))
        pagina->insertWidget(pagina->indexOf(GroupBox1) + 1, gbItens, 1);

    BarcodeInput::install(EdtCodigoBarra, [this] { return recusaFechado(); });
    Handlers::onEnter(EdtCodigoBarra, [this] { EdtCodigoBarraKeyPress(); });
    Handlers::onKey(EdtCodigoBarra, Qt::Key_Insert, [this] { FormKeyDown(); });
    Handlers::connect(bbLocalizaProduto, &QPushButton::clicked, this,
                      [this] { bbLocalizaProdutoClick(); });
    Handlers::connect(sbFecharBalanco, &QPushButton::clicked, this, [this] { sbFecharBalancoClick(); });
    Handlers::connect(sbImportarConsignado, &QPushButton::clicked, this,
                      [this] { sbImportarConsignadoClick(); });
    auto *insert = new QShortcut(QKeySequence(Qt::Key_Insert), this);
    insert->setContext(Qt::WidgetWithChildrenShortcut);
    Handlers::connect(insert, &QShortcut::activated, this, [this] { FormKeyDown(); });
    auto *f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    f12->setContext(Qt::WidgetWithChildrenShortcut);
    Handlers::connect(f12, &QShortcut::activated, this, [this] {
        // The button is hidden on a closed count, and isVisible is also false while its page is
        // not showing, so F12 does nothing in either case.
        if (sbFecharBalanco->isVisible())
            sbFecharBalancoClick();
    });
    auto *apagar = new QShortcut(QKeySequence(Qt::Key_Delete), GridItens);
    // Limited to the grid itself: with a wider context, Delete pressed while correcting text in a
    // box could remove an item.
    apagar->setContext(Qt::WidgetShortcut);
    Handlers::connect(apagar, &QShortcut::activated, this, [this] { GridItensKeyDown(); });
    connect(GridItens, &DataGrid::titleClicked, this, [this](Field *field, int column) {
        Handlers::run([&] { OrdenarPeloTitulo(GridItens, field, column); });
    });
    // Nothing is in edit yet, so both boxes start disabled until an action enables them.
    habilitaEdicao(false);
}

// Answers for the current header row. With the dataset inactive or empty, the && stops before the
// field is read and the count passes as open.
bool TfBalanco::fechado() const
{
    ClientDataSet *ds = DsPrinc();
    return ds->active() && !ds->isEmpty() && campo(ds, "VALIDADO").trimmed() == QLatin1String("S");
}

int TfBalanco::numero() const
{
    return DsPrinc()->fieldByName(QStringLiteral("IDBALANCO"))->asInteger();
}

// Returns true when the caller has to stop, having already told the user why.
bool TfBalanco::recusaFechado()
{
    if (!fechado())
        return false;
    Messages::bringApplicationToFront();
    Messages::information(kFechado);
    return true;
}

void TfBalanco::habilitaEdicao(bool on)
{
    gbItens->setEnabled(on);
    GroupBox1->setEnabled(on);
}

// The open and closed labels exclude each other, and the closing button goes with the open one.
// Since F12 checks that button, hiding it also turns the key off.
void TfBalanco::ImagemValidada()
{
    const bool f = fechado();
    imgAberto->setVisible(!f);
    imgFechado->setVisible(f);
    sbFecharBalanco->setVisible(!f);
}

// Once the base has opened the new header, both totals start at 0 and the items are loaded for the
// new number. A new count has none, so this clears the items of the count seen before, and
// SubTotalizaBalanco then resets the displayed sums.
void TfBalanco::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    ClientDataSet *ds = DsPrinc();
    habilitaEdicao(true);
    imgAberto->show();
    imgFechado->hide();
    sbFecharBalanco->show();
    ds->fieldByName(QStringLiteral("ID_USUARIO"))->setAsInteger(IDUsuario);
    ds->fieldByName(QStringLiteral("DATA"))->setValue(QDate::currentDate());
    ds->fieldByName(QStringLiteral("TOTALPRVENDA"))->setAsFloat(0);
    ds->fieldByName(QStringLiteral("TOTALPRCUSTO"))->setAsFloat(0);
    DBMemo1->setFocus();
    stockData().SelecionaBalancoItem(numero());
    SubTotalizaBalanco();
}

// The checks come before the base action, so a refused change does not put the header in edit.
// Items are loaded before the totals, because SubTotalizaBalanco adds up whatever
// cdsBalancoItemRel holds.
void TfBalanco::ac_alterarExecute()
{
    ClientDataSet *ds = DsPrinc();
    if (!ds->active() || ds->isEmpty()) {
        Messages::information(QStringLiteral("Atenção...\nNenhum registro a ser alterado."));
        return;
    }
    if (fechado()) {
        Messages::information(kFechado);
        return;
    }
    TfFormBase::ac_alterarExecute();
    habilitaEdicao(true);
    DBEditData->setFocus();
    stockData().SelecionaBalancoItem(numero());
    SubTotalizaBalanco();
    ImagemValidada();
}

void TfBalanco::ac_excluirExecute()
{
    ClientDataSet *ds = DsPrinc();
    if (!ds->active() || ds->isEmpty()) {
        Messages::information(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
        return;
    }
    if (fechado()) {
        Messages::information(QStringLiteral("Atenção...\nBalanço válidado, não pode ser excluido."));
        return;
    }
    if (askMasterPassword(this, QStringLiteral("Excluir um balanço de estoque")))
        TfFormBase::ac_excluirExecute();
}

void TfBalanco::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    if (Paginas->currentWidget() != pagCadastro)
        return;
    // Enabling the item box lets the grid be scrolled, while GroupBox1 is left as it was. The
    // totals shown are not written to the header unless it is in Insert or Edit.
    gbItens->setEnabled(true);
    ImagemValidada();
    stockData().SelecionaBalancoItem(numero());
    SubTotalizaBalanco();
}

void TfBalanco::ac_salvarExecute()
{
    TfFormBase::ac_salvarExecute();
    habilitaEdicao(false);
    ImagemValidada();
}

void TfBalanco::ac_imprimirExecute()
{
    ClientDataSet *ds = DsPrinc();
    if (!ds->active() || ds->isEmpty()) {
        Messages::information(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        return;
    }
    // Loaded here because the list may have moved to another header since the items were last
    // read.
    stockData().SelecionaBalancoItem(numero());
    TfRelBalancoInventario rel;
    rel.PreviewModal(this);
}

// Insert turns the text of the barcode box into the quantity of the next scan: typing 12, pressing
// Insert and scanning a code counts 12 pieces of it. It acts only while the header is in Insert or
// Edit. The text is not checked here; InserirProduto throws if it is no number.
void TfBalanco::FormKeyDown()
{
    const DataSetState estado = DsPrinc()->state();
    if (estado != DataSetState::Insert && estado != DataSetState::Edit)
        return;
    const QString texto = EdtCodigoBarra->text().trimmed();
    if (texto.isEmpty()) {
        Messages::information(
            QStringLiteral("Atenção... \nNenhuma quantidade foi informada para ser alterado."));
        return;
    }
    lblQuantidade->setText(texto);
    EdtCodigoBarra->clear();
}

void TfBalanco::EdtCodigoBarraKeyPress()
{
    if (recusaFechado())
        return;
    InserirProduto();
}

// Writes the header to the database at once. A result above 0 from applyUpdates means the row was
// refused, and the scan is then aborted before its item is sent.
void TfBalanco::gravaCabecalho()
{
    // The header is stored with its first item, before "Salvar", and stays in edit.
    ClientDataSet *ds = DsPrinc();
    if (ds->state() != DataSetState::Insert && ds->state() != DataSetState::Edit)
        ds->edit();
    ds->post();
    if (ds->applyUpdates(0) > 0)
        abortSilently();
    ds->edit();
}

// The values follow the order of the procedure's parameters: count number, product, quantity, sale
// price, cost price, stock. InserirProduto sends the quantity counted, while fechamento sends 0
// and uses the call to hand over the stock.
void TfBalanco::executaProcedimento(int produto, double quantidade, double prVenda,
                                    double prCusto, double estoque)
{
    serverConnections().Conexao->execute(
        QStringLiteral("EXECUTE PROCEDURE SP_BALANCOITEM_INS_UP(:pa0, :pa1, :pa2, :pa3, :pa4, :pa5)"),
        QVariantList{numero(), produto, quantidade, prVenda, prCusto, estoque});
}

// Stores one item from the barcode box and the quantity label. If the barcode is unknown or the
// procedure fails, the label keeps its value, so the operator can try again without retyping it;
// after success it returns to 1.
void TfBalanco::InserirProduto()
{
    const QString codbar = EdtCodigoBarra->text().trimmed();
    if (codbar.isEmpty())
        return;
    const int empresa = clientSession().idEmpresa_DM;
    ClientDataSet *p = productsData().cdsConsProduto;
    if (!productsData().LocalizaProdutoEmpresa(QStringLiteral(" and PE.id_empresa = :pa0 and P.CODBAR = :pa1"),
                                          {empresa, codbar})) {
        Messages::information(QStringLiteral("Atenção... \nCódigo de barra não encontrado."));
        EdtCodigoBarra->setFocus();
        return;
    }
    const int produto = p->fieldByName(QStringLiteral("ID"))->asInteger();
    const double estoque = valor(p, "ESTOQUE");
    const QString fornecedor = p->findField(QStringLiteral("NOMEFANTASIA"))
                                   ? campo(p, "NOMEFANTASIA").trimmed()
                                   : QString();
    lblProduto->setText(QStringLiteral("Fornecedor: ") + fornecedor + QStringLiteral("  Estoque: ")
                        + Format::generalText(estoque).replace(QLatin1Char('.'), QLatin1Char(',')));
    bool ok = false;
    const double quantidade = Format::parseDecimal(lblQuantidade->text().trimmed(), &ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um valor numérico válido").arg(lblQuantidade->text()));
    // With no items stored yet, the header may not be in the database either, so it is saved
    // first; later scans skip this.
    if (stockData().SelecionaBalancoItemCont(numero()) == 0)
        gravaCabecalho();
    try {
        executaProcedimento(produto, quantidade, valor(p, "PRVENDA"), valor(p, "PRCUSTO"), estoque);
    } catch (const DatabaseError &e) {
        Messages::error(QStringLiteral("Erro SQL\n") + e.message());
        abortSilently();
    }
    // Reload first, then total, then locate: the scanned product can be found only in the reloaded
    // items, and the cursor is placed on it last.
    stockData().SelecionaBalancoItem(numero());
    SubTotalizaBalanco();
    stockData().cdsBalancoItemRel->locate(QStringLiteral("ID_PRODUTO"), produto);
    EdtCodigoBarra->clear();
    lblQuantidade->setText(QStringLiteral("1"));
    EdtCodigoBarra->setFocus();
}

void TfBalanco::bbLocalizaProdutoClick()
{
    if (recusaFechado())
        return;
    TfConsultaProduto consulta(this);
    ModalRunner::exec(&consulta);
    ClientDataSet *res = productsData().cdsConsProdutoRes;
    if (!consulta.Confirmou) {
        EdtCodigoBarra->setFocus();
    } else if (!res->active() || res->isEmpty()) {
        EdtCodigoBarra->clear();
        EdtCodigoBarra->setFocus();
        Messages::information(QStringLiteral("Nenhum registro encontrado."));
    } else {
        // The dialog's choice just fills the barcode box. This method counts nothing; that happens
        // when the code is entered there.
        const QString codbar = campo(res, "CODBAR").trimmed();
        lblProduto->setText(QStringLiteral("Barra: ") + codbar + QStringLiteral("  Estoque: ")
                            + Format::generalText(valor(res, "ESTOQUE")).replace('.', ','));
        EdtCodigoBarra->setText(codbar);
        EdtCodigoBarra->setFocus();
    }
    res->close();
}

void TfBalanco::GridItensKeyDown()
{
    if (fechado()) {
        Messages::information(kFechado);
        return;
    }
    ClientDataSet *rel = stockData().cdsBalancoItemRel;
    if (!rel->active() || rel->isEmpty())
        return;
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir o Item ?")))
        return;
    // Deletes by product and count number. The items must then be reloaded and the totals
    // recomputed, or grid and header would still include the deleted item.
    stockData().ExcluirRegBalancoItem(rel->fieldByName(QStringLiteral("ID_PRODUTO"))->asInteger(), numero());
    stockData().SelecionaBalancoItem(numero());
    SubTotalizaBalanco();
    lblProduto->clear();
}

// Adds up the items loaded in cdsBalancoItemRel. Two items, 3 pieces at price 10 and cost 6 and 2
// pieces at price 5 and cost 4, give 5 pieces, 40 for sale and 26 for cost. With the dataset
// inactive the sums are 0. The totals go to the header only in Insert or Edit, so viewing a count
// changes nothing in it.
void TfBalanco::SubTotalizaBalanco()
{
    ClientDataSet *rel = stockData().cdsBalancoItemRel;
    double pecas = 0, venda = 0, custo = 0;
    int itens = 0;
    if (rel->active()) {
        // Controls are detached during the walk so that the grid does not follow the cursor, and
        // the product that was current is found again afterwards.
        rel->disableControls();
        const QVariant atual = rel->fieldByName(QStringLiteral("ID_PRODUTO"))->value();
        for (rel->first(); !rel->eof(); rel->next()) {
            const double q = valor(rel, "QUANTIDADE");
            pecas += q;
            venda += valor(rel, "PRECOVENDA") * q;
            custo += valor(rel, "PRECOCUSTO") * q;
            ++itens;
        }
        if (!rel->isEmpty())
            rel->locate(QStringLiteral("ID_PRODUTO"), atual);
        rel->enableControls();
    }
    ClientDataSet *ds = DsPrinc();
    if (ds->state() == DataSetState::Insert || ds->state() == DataSetState::Edit) {
        // Rounded once at the end, so that rounding errors of single items do not add up.
        ds->fieldByName(QStringLiteral("TOTALPRVENDA"))->setAsFloat(Format::roundHalfAway(venda, 2));
        ds->fieldByName(QStringLiteral("TOTALPRCUSTO"))->setAsFloat(Format::roundHalfAway(custo, 2));
    }
    edtTotalPecas->setText(Format::formatFloat(QStringLiteral("0.0"), pecas));
    StatusPanel1->setText(QStringLiteral("Quantidade de Registros Scaneados : %1").arg(itens));
}

// Marks the header closed and applies it. Returns false if it is already closed or the row is
// refused. It runs inside the transaction of sbFecharBalancoClick, so the mark lasts only if the
// stock update succeeds too.
bool TfBalanco::ValidarBalanco()
{
    ClientDataSet *ds = DsPrinc();
    if (fechado())
        return false;
    if (ds->state() != DataSetState::Insert && ds->state() != DataSetState::Edit)
        ds->edit();
    // One reading of the clock serves both fields; two readings around midnight could pair the old
    // date with the new time.
    const QDateTime agora = QDateTime::currentDateTime();
    ds->fieldByName(QStringLiteral("VALIDADO"))->setAsString(QStringLiteral("S"));
    ds->fieldByName(QStringLiteral("DATA_VALIDACAO"))->setValue(agora.date());
    ds->fieldByName(QStringLiteral("HORA_VALIDACAO"))->setValue(agora.time());
    ds->post();
    if (ds->applyUpdates(0) > 0)
        return false;
    // Back in edit for ac_salvarExecute, which sbFecharBalancoClick calls on this header once the
    // closing is committed.
    ds->edit();
    return true;
}

// Turns the count into the stock of the company. The caller supplies the items as a list and owns
// the transaction, so an exception thrown here fails the closing as a whole. The steps depend on
// each other: the old stock has to be saved before it is zeroed, and zeroing has to come before
// the counted quantities are set.
void TfBalanco::fechamento(const QList<QPair<int, double>> &itens)
{
    SqlConnection &conn = *serverConnections().Conexao;
    const int empresa = clientSession().idEmpresa_DM;
    const int n = numero();
    ClientDataSet *p = productsData().cdsConsProduto;
    // Fills p with the product or throws, so the loop below does not pass on prices and stock of
    // the previous product.
    auto produtoOuFalha = [&](const QString &condicao) {
        if (!productsData().LocalizaProdutoEmpresa(condicao))
            throw Error(QStringLiteral("Produto não localizado: %1").arg(condicao.trimmed()));
    };
    // The wait window tells each step while the closing runs.
    TfrmMensagem aguarde(this);
    aguarde.sLabelVias->setText(QStringLiteral("Balanço"));
    aguarde.lblMensagem->setText(QStringLiteral("Aguarde... iniciando processo de gravar balanço."));
    aguarde.sLabel009Mens->setText(QStringLiteral("executando..."));
    aguarde.show();
    // Lets the window repaint between the steps while holding back clicks and keys, so the clerk
    // cannot start another action in the middle of the transaction.
    auto passo = [this, &aguarde](const QString &texto) {
        StatusPanel0->setText(texto);
        aguarde.lblMensagem->setText(texto);
        aguarde.sLabel009Mens->setText(QStringLiteral("Processando... "));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };

    conn.execute(QStringLiteral(" Delete From BALANCOITEM   Where  IDBALANCO = %1 and Quantidade <= 0").arg(n));
    // Rows present now get 'B'; those still without a status after the uncounted stock has been
    // added get 'X' below. Run later, this update would mark both kinds alike.
    conn.execute(
        QStringLiteral(" update BALANCOITEM SET STATUS = 'B'  Where IDBALANCO = %1 and STATUS is null").arg(n));
    passo(QStringLiteral("Aguarde... guardar o estoque anterior ao balanço."));
    // Sends quantity 0 with the product's stock as it is now, not as it was when the item was
    // scanned.
    for (const auto &[produto, quantidade] : itens) {
        produtoOuFalha(QStringLiteral(" and PE.id_empresa = %1 and P.ID= %2").arg(empresa).arg(produto));
        executaProcedimento(produto, 0, valor(p, "PRVENDA"), valor(p, "PRCUSTO"), valor(p, "ESTOQUE"));
    }
    passo(QStringLiteral("Aguarde... guardar o Estoque não Contado."));
    // The search covers products whose stock is not 0, counted ones included, and would find none
    // after the zeroing below. Finding nothing is no failure here: there is simply no further
    // stock to record.
    if (productsData().LocalizaProdutoEmpresa(
            QStringLiteral(" and PE.id_empresa = %1 and PE.Estoque <> 0 ").arg(empresa))) {
        QList<std::array<double, 4>> restantes;
        // The rows are copied before the procedure runs, so the walk is finished when the calls
        // start. The ID travels as a double, which holds any 32-bit integer exactly, so the cast
        // back loses nothing.
        for (p->first(); !p->eof(); p->next())
            restantes.append({valor(p, "ID"), valor(p, "PRVENDA"), valor(p, "PRCUSTO"), valor(p, "ESTOQUE")});
        for (const auto &r : restantes)
            executaProcedimento(int(r[0]), 0, r[1], r[2], r[3]);
    }
    passo(QStringLiteral("Aguarde... marcar o Estoque não Contado."));
    conn.execute(
        QStringLiteral(" update BALANCOITEM SET STATUS = 'X'  Where IDBALANCO = %1 and STATUS is null").arg(n));
    passo(QStringLiteral("Aguarde... Zerar o Estoque geral."));
    conn.execute(QStringLiteral(" UPDATE PRODUTOESTOQUE Set ESTOQUE = 0  WHERE ID_EMPRESA = :pa0"),
                 QVariantList{empresa});
    passo(QStringLiteral("Aguarde... Atualizar Estoque com o Balanço."));
    for (const auto &[produto, quantidade] : itens) {
        // A product whose stock cannot be set throws and fails the whole closing, rather than
        // staying at the 0 set above.
        if (!stockData().AjustaEstoque(produto, empresa, quantidade))
            throw Error(QStringLiteral("Atenção... o Estoque do ID :%1 , não foi baixado.").arg(produto));
    }
}

void TfBalanco::sbFecharBalancoClick()
{
    // Closing is started by its own button and not by the base's save action, so the right to
    // change records is demanded before anything else.
    exigirDireitoDeMudarRegistro();
    if (fechado()) {
        Messages::information(QStringLiteral("Atenção... Balanço válidado, não pode ser alterado."));
        return;
    }
    const int n = numero();
    // The count replaces the company's whole stock: a product it does not hold goes to zero.
    // The clerk is told how many of them have stock before anything is applied.
    const QVariantList chave{clientSession().idEmpresa_DM, n};
    SqlConnection &conexao = *serverConnections().Conexao;
    // Counts stocked products that have no row in this count. With 120 stocked products of which
    // 95 were counted, the clerk reads that 25 will go to zero. The figure in contados can be
    // higher than 95, since it includes counted products whose recorded stock is 0.
    const int naoContados =
        conexao
            .value(QStringLiteral("select count(*) from PRODUTOESTOQUE PE where PE.ID_EMPRESA = :pa0 "
                                  "and PE.ESTOQUE <> 0 and not exists (select 1 from BALANCOITEM BI "
                                  "where BI.IDBALANCO = :pa1 and BI.ID_PRODUTO = PE.ID_PRODUTO)"),
                   chave)
            .toInt();
    const int contados =
        conexao.value(QStringLiteral("select count(distinct ID_PRODUTO) from BALANCOITEM where IDBALANCO = :pa0"),
                      {n})
            .toInt();
    QString pergunta = QStringLiteral("O balanço contou %1 produto(s).").arg(contados);
    pergunta += naoContados > 0
                    ? QStringLiteral("\r%1 produto(s) com estoque que não foram contados ficarão com estoque "
                                     "zero (0).")
                          .arg(naoContados)
                    : QStringLiteral("\rNenhum outro produto tem estoque.");
    pergunta += QStringLiteral("\r\rEste processo é irreversível. Deseja realmente prosseguir ?");
    if (!Messages::confirm(pergunta))
        return;
    // The items are read again after the question and copied to a list, so the closing does not
    // depend on the cursor of the shared dataset while it runs.
    stockData().SelecionaBalancoItem(n);
    SubTotalizaBalanco();
    QList<QPair<int, double>> itens;
    ClientDataSet *rel = stockData().cdsBalancoItemRel;
    if (rel->active())
        for (rel->first(); !rel->eof(); rel->next())
            itens.append({rel->fieldByName(QStringLiteral("ID_PRODUTO"))->asInteger(), valor(rel, "QUANTIDADE")});

    // The whole closing is one transaction holding the company's stock rows: a failure
    // leaves the count open and the stock as it was, and no other workstation's move is lost.
    QString falha;
    try {
        SqlTransaction tx(*serverConnections().Conexao);
        stockData().TravaEstoqueEmpresa(clientSession().idEmpresa_DM);
        if (!ValidarBalanco())
            return;
        StatusPanel0->setText(QStringLiteral("Aguarde... iniciando processo de gravar balanço."));
        fechamento(itens);
        tx.commit();
    } catch (const AbortError &) {
        // A fixed text is set here because an empty falha is read below as success.
        falha = QStringLiteral("registro recusado");
    } catch (const Error &e) {
        falha = e.message();
    }
    StatusPanel0->setText(QString());
    if (!falha.isEmpty()) {
        // Nothing of the closing reached the database: show the count as it is stored.
        ClientDataSet *ds = DsPrinc();
        // ValidarBalanco may already have set VALIDADO on the local row. Dropping pending changes
        // and refreshing brings back the stored values, and locate returns to this count in case
        // the refresh moved the cursor. The header goes back to edit so that scanning can
        // continue.
        ds->cancelUpdates();
        ds->refresh();
        ds->locate(QStringLiteral("IDBALANCO"), n);
        if (ds->state() == DataSetState::Browse)
            ds->edit();
        stockData().SelecionaBalancoItem(n);
        SubTotalizaBalanco();
        ImagemValidada();
        Messages::bringApplicationToFront();
        Messages::error(QStringLiteral("Atenção... o balanço não foi fechado e o estoque não foi "
                                       "alterado.\n")
                        + falha);
        abortSilently();
    }
    // The commit is done at this point. Saving now deals with the edit left open by ValidarBalanco
    // and disables both boxes.
    ImagemValidada();
    ac_salvarExecute();
    stockData().SelecionaBalancoItem(n);
    Messages::information(QStringLiteral("Balanço Gravado e Fechado com sucesso."));
}

// Walks the loaded consignment and adds up the pieces and value still open. An item with 10 taken,
// 3 returned and 2 settled has a balance of 5, worth 100 at a price of 20. The sums go to the
// label and back to the caller, which uses them in its question.
QPair<double, double> TfBalanco::SubTotalizaConsignadoSelecionado()
{
    ClientDataSet *c = consignmentLookups().cdsVendedorConsigRel;
    double pecas = 0, total = 0;
    for (c->first(); !c->eof(); c->next()) {
        const double saldo = valor(c, "QUANTIDADE") - valor(c, "QUANT_DEVOLVIDA") - valor(c, "QTD_ACERTADO");
        pecas += saldo;
        total += valor(c, "PRECO") * saldo;
    }
    lblTotalConsignado->setText(QStringLiteral("Total Consignado : ") + Format::formatFloat(QStringLiteral("0.0"), pecas)
                                + QStringLiteral("  ") + Format::formatFloat(QStringLiteral("R$ #,##0.00"), total));
    return {pecas, total};
}

// Brings the open balance of a consignment into the count. The consignment must exist, be closed
// and have more than 0 pieces left, and the user must agree; a refusal after the load closes the
// dataset again.
void TfBalanco::sbImportarConsignadoClick()
{
    if (recusaFechado())
        return;
    const QString id = edtIdConsignado->text().trimmed();
    if (id.isEmpty()) {
        Messages::bringApplicationToFront();
        Messages::information(QStringLiteral("Atenção...\nÉ necessário informar o ID ( Código ) do "
                                             "consignado que deseja importar para o Balanço."));
        return;
    }
    ClientDataSet *c = consignmentLookups().cdsVendedorConsigRel;
    if (!consignmentLookups().SelecionaVendedorConsignadoIDItens(id.toInt())) {
        Messages::information(QStringLiteral("Atenção...\nNenhum registro selecionado para este ID ( Código ) = \"")
                              + id + QStringLiteral("\"."));
        return;
    }
    if (campo(c, "FECHADO") != QLatin1String("S")) {
        Messages::information(QStringLiteral("Atenção...\nO Consignado ID = \"") + id
                              + QStringLiteral("\" tem que estar Fechado."));
        c->close();
        return;
    }
    const auto [pecas, total] = SubTotalizaConsignadoSelecionado();
    if (pecas <= 0) {
        Messages::information(QStringLiteral("Atenção...\nSaldo igual a Zero (0) para este Consignado."));
        c->close();
        return;
    }
    if (!Messages::confirm(QStringLiteral("Deseja importar o Saldo do Consignado ID:") + id + QStringLiteral(" Saldo: ")
                           + Format::formatFloat(QStringLiteral("0.0"), pecas) + QStringLiteral("  ")
                           + Format::formatFloat(QStringLiteral("R$ #,##0.00"), total) + QStringLiteral(" ? "))) {
        c->close();
        return;
    }
    // Each item counts its balance, one after the other, as a scan would.
    QList<QPair<QString, double>> itens;
    for (c->first(); !c->eof(); c->next())
        itens.append({campo(c, "CODBAR"),
                      valor(c, "QUANTIDADE") - valor(c, "QUANT_DEVOLVIDA") - valor(c, "QTD_ACERTADO")});
    c->close();
    // InserirProduto takes its input from the box and the label, so each item is placed there
    // first. A balance of 4.5 is written as 4,5, the comma form this screen uses when it shows
    // stock.
    for (const auto &[codbar, saldo] : itens) {
        EdtCodigoBarra->setText(codbar);
        lblQuantidade->setText(Format::generalText(saldo).replace(QLatin1Char('.'), QLatin1Char(',')));
        InserirProduto();
    }
    Messages::information(QStringLiteral("Importação efetuada com sucesso."));
}

static const bool registeredTfBalanco = ScreenRegistry::add<TfBalanco>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfBalanco = ScreenRights::declararEscritas("TfBalanco", {});
