/*
 * Keeps a list of products with a label count for each and turns it into printed label sheets or
 * romaneio labels. Items enter CDS through gravarItem, whether typed, searched, taken from a batch
 * or imported from a nota, and that method reads the entry boxes, so these must be filled first.
 * For a preview GerarEtiquetas expands CDS into CDSEtiqueta, one row per label, and the chosen
 * layout decides which report runs and which parts of it show. CalcularTotais follows changes to
 * the list, and both data sets are written to the user's data folder once, on closing or
 * destruction.
 */
#include "products/labels/GerarEtiquetaLaserComCodigo.h"
#include "core/ScreenRights.h"

#include "core/FormSupport.h"
#include "core/ScreenRegistry.h"
#include "core/Utilities.h"
#include "data/DMServer.h"
#include "data/MessageWindow.h"
#include "products/labels/RelEtiquetaRomaneio.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/UserDataFolder.h"
#include "platform/ui/CodeBox.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "products/labels/Etiqueta_ImportarDados.h"
#include "products/labels/RelEtiquetas5Colunas.h"
#include "products/registry/ProductsData.h"
#include "products/warehouse/WarehouseData.h"
#include "screens/ConsultaProduto.h"
#include "data/ClientSession.h"
#include "platform/ui/EntryBehaviour.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QStyle>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

// Registers the screen during static initialisation, before main() runs; the variable exists for
// that side effect.
static const bool registered = ScreenRegistry::add<TfGerarEtiquetaLaserComCodigo>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfGerarEtiquetaLaserComCodigo = ScreenRights::declararEscritas(
    "TfGerarEtiquetaLaserComCodigo",
    {
        {QStringLiteral("btnSalvarInfo"), ScreenRights::Operacao::Alterar},
    });

namespace {

// Labels on one sheet of the 65-label layouts, the unit in which textoFolhas counts sheets.
constexpr int kEtiquetasPorFolha = 65;

// The name is appended directly, so PastaExecutavel() has to end with a path separator.
QString arquivoConfig()
{
    return PastaExecutavel() + QStringLiteral("TAV_CONFIG.ini");
}

const QString kSecao = QStringLiteral("ETIQUETAESPECIAL");

// Throws on text that is no number instead of returning 0, so a caller that converts before it
// writes leaves the list untouched when the input is bad.
double numero(const QString &texto)
{
    bool ok = false;
    const double v = Format::typedValue(texto.trimmed(), &ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
    return v;
}

// A max of 0 keeps the line edit's own default length; the limits passed by the callers match the
// field sizes where the text goes to CDS.
QLineEdit *campo(QWidget *pai, const char *nome, int max = 0)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (max > 0)
        e->setMaxLength(max);
    return e;
}

// The caption is read as UTF-8 because it can hold accents, while the object and icon names are
// plain ASCII. Without an icon name the button has text only.
QPushButton *botao(QWidget *pai, const char *nome, const char *texto, const char *icone = nullptr)
{
    auto *b = new QPushButton(QString::fromUtf8(texto), pai);
    b->setObjectName(QLatin1String(nome));
    if (icone)
        b->setIcon(QIcon::fromTheme(QLatin1String(icone)));
    return b;
}

} // namespace

TfGerarEtiquetaLaserComCodigo::TfGerarEtiquetaLaserComCodigo(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("fGerarEtiquetaLaserComCodigo"));
    setWindowTitle(QStringLiteral("Gerar Grade de  Etiqutas ( Jato de Tinta / Laser ) com Código"));

    CDS = new ClientDataSet(QStringLiteral("CDS"), this);
    // One row per product. Romaneio is not required and stays null for an item without a batch,
    // which visualizarRomaneio relies on.
    CDS->declareFields(QStringLiteral(
        "Preco currency req fmt(0.00); Quantidade currency req fmt(0); Codigo string(13); "
        "Descricao string(100); Referencia string(30); Romaneio integer"));
    CDS->createDataSet();
    // GerarEtiquetas walks the list in this order, so the labels come out sorted by price and not
    // by order of entry.
    CDS->setIndexFieldNames(QStringLiteral("Preco"));
    CDSEtiqueta = new ClientDataSet(QStringLiteral("CDSEtiqueta"), this);
    // One row per physical label, so a product with Quantidade 3 appears here three times. ID is
    // the running label number.
    CDSEtiqueta->declareFields(QStringLiteral(
        "ID integer req; Preco float req fmt(0.00); Codigo string(13); Descricao string(100); "
        "Referencia string(30)"));
    CDSEtiqueta->createDataSet();

    auto *titulo = new QLabel(windowTitle(), this);
    QFont ft = titulo->font();
    ft.setBold(true);
    ft.setPointSize(ft.pointSize() + 3);
    titulo->setFont(ft);

    // --- the item being entered ---------------------------------------------------------
    auto *gbItem = new QGroupBox(QStringLiteral(" Item da Etiqueta "), this);
    edtCodBarra = campo(gbItem, "edtCodBarra");
    // The 13 matches the size of the Codigo field in both data sets.
    CodeBox::install(edtCodBarra, 13);
    btnPesquisarProduto = new QToolButton(gbItem);
    btnPesquisarProduto->setObjectName(QStringLiteral("btnPesquisarProduto"));
    btnPesquisarProduto->setIcon(QIcon::fromTheme(
        QStringLiteral("edit-find"), style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    btnPesquisarProduto->setToolTip(QStringLiteral("Pesquisar Produto"));
    edtDescricao = campo(gbItem, "edtDescricao", 100);
    edtReferencia = campo(gbItem, "edtReferencia", 30);
    // The price, the quantity and the batch read what is typed as any number box does, and
    // refuse when left what is no number or does not fit.
    edtPreco = campo(gbItem, "edtPreco");
    edtPreco->setAlignment(Qt::AlignRight);
    edtPreco->setText(QStringLiteral("0,00"));
    EntryBehaviour::typedNumber(edtPreco, 15, 2);
    edtQuantidade = campo(gbItem, "edtQuantidade");
    edtQuantidade->setAlignment(Qt::AlignRight);
    edtQuantidade->setText(QStringLiteral("0"));
    EntryBehaviour::typedWholeNumber(edtQuantidade, 0, 999999);
    edtLote = campo(gbItem, "edtLote");
    EntryBehaviour::typedWholeNumber(edtLote, 0, 999999999);
    btnInserir = botao(gbItem, "btnInserir", "Inserir", "list-add");
    auto *gi = new QGridLayout(gbItem);
    gi->addWidget(new QLabel(QStringLiteral("Cód.Barra:"), gbItem), 0, 0);
    auto *codigo = new QHBoxLayout;
    codigo->addWidget(edtCodBarra);
    codigo->addWidget(btnPesquisarProduto);
    gi->addLayout(codigo, 0, 1);
    gi->addWidget(new QLabel(QStringLiteral("Número do Lote:"), gbItem), 0, 2);
    gi->addWidget(edtLote, 0, 3);
    gi->addWidget(new QLabel(QStringLiteral("Descrição:"), gbItem), 1, 0);
    gi->addWidget(edtDescricao, 1, 1, 1, 3);
    gi->addWidget(new QLabel(QStringLiteral("Referência:"), gbItem), 2, 0);
    gi->addWidget(edtReferencia, 2, 1);
    gi->addWidget(new QLabel(QStringLiteral("Preço:"), gbItem), 3, 0);
    gi->addWidget(edtPreco, 3, 1);
    gi->addWidget(new QLabel(QStringLiteral("Qtde. Etiquetas:"), gbItem), 3, 2);
    gi->addWidget(edtQuantidade, 3, 3);
    auto *li = new QHBoxLayout;
    li->addStretch();
    li->addWidget(btnInserir);
    gi->addLayout(li, 4, 0, 1, 4);

    rgTipoEtiqueta = new RadioGroup(QStringLiteral("Tipo Etiqueta : "), this);
    rgTipoEtiqueta->setObjectName(QStringLiteral("rgTipoEtiqueta"));
    // The position of each text is the value btnVisualizarClick compares with its layout
    // constants. Adding or moving an entry means changing those constants and the switch as well.
    rgTipoEtiqueta->setItems({
        QStringLiteral("5 Colunas - 65 etiquetas ( com barra )"),
        QStringLiteral("5 Colunas - 65 etiquetas ( sem barra )"),
        QStringLiteral("5 Colunas - 65 etiquetas ( sem barra e preço )"),
        QStringLiteral("4 Colunas - 20 etiquetas ( com barra )"),
        QStringLiteral("3 Colunas - 30 etiquetas ( com barra e preço )"),
        QStringLiteral("3 Colunas - 30 etiquetas ( somente com barra )"),
        QStringLiteral("3 Colunas - 30 etiquetas ( somente com preço )"),
        QStringLiteral("3 Colunas - 30 etiquetas ( Código e preço )"),
        QStringLiteral("3 Colunas - 30 etiquetas ( Somente Código )"),
        QStringLiteral("1 Coluna - Impressora Zebra"),
        QStringLiteral("1 Coluna - Impressora Zebra - Fornecedor"),
    });
    rgTipoEtiqueta->setItemIndex(0);

    // --- special label texts ---------------------------------------------------------------
    auto *gbEspecial = new QGroupBox(QStringLiteral(" Etiqueta Especial "), this);
    edtLinha1 = campo(gbEspecial, "edtLinha1", 25);
    edtLinha2 = campo(gbEspecial, "edtLinha2", 25);
    // Hidden, yet still loaded by FormShow and written by btnSalvarInfoClick, so a LINHA2 already
    // in the INI file survives a save.
    edtLinha2->setVisible(false);
    edtTipoPagto1 = campo(gbEspecial, "edtTipoPagto1", 25);
    // A starting text only: FormShow replaces it with the value read from the INI file when the
    // screen is first shown.
    edtTipoPagto1->setText(QStringLiteral("À Vista"));
    edtTipoPagto2 = campo(gbEspecial, "edtTipoPagto2", 25);
    edtTipoPagto2->setText(QStringLiteral("Cartão"));
    edtTipoPagto3 = campo(gbEspecial, "edtTipoPagto3", 25);
    btnSalvarInfo
        = botao(gbEspecial, "btnSalvarInfo", "Salvar Informações Etiqueta", "document-save");
    auto *ge = new QGridLayout(gbEspecial);
    ge->addWidget(new QLabel(QStringLiteral("1ª Linha:"), gbEspecial), 0, 0);
    ge->addWidget(edtLinha1, 0, 1);
    ge->addWidget(new QLabel(QStringLiteral("1º Tipo Pagto:"), gbEspecial), 1, 0);
    ge->addWidget(edtTipoPagto1, 1, 1);
    ge->addWidget(new QLabel(QStringLiteral("2º Tipo Pagto:"), gbEspecial), 2, 0);
    ge->addWidget(edtTipoPagto2, 2, 1);
    ge->addWidget(new QLabel(QStringLiteral("3º Tipo Pagto:"), gbEspecial), 3, 0);
    ge->addWidget(edtTipoPagto3, 3, 1);
    ge->addWidget(btnSalvarInfo, 4, 0, 1, 2);

    // --- the list --------------------------------------------------------------------------
    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Rows are not edited in place; they come in through gravarItem and leave through the delete
    // and clear buttons, which refresh the totals.
    DBGrid1->setReadOnly(true);
    DBGrid1->setDataSet(CDS);
    DBGrid1->dataModel()->setColumns(
        {"Codigo", "Descricao", "Referencia", "Quantidade", "Preco"},
        {"Cód.Barra", "Descrição", "Referência", "Quantidade", "Preço"});
    // Section 1 is Descricao, second in the column list above; reordering the columns means
    // changing this index.
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    auto *navegador = new QHBoxLayout;
    // Captures by reference, which holds because the lambda is called only while the constructor
    // runs. The standard pixmap stands in when the icon theme lacks the named icon.
    auto nav = [&](const char *nome, const char *icone, QStyle::StandardPixmap padrao,
                   const char *dica) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome));
        b->setIcon(QIcon::fromTheme(QLatin1String(icone), style()->standardIcon(padrao)));
        b->setToolTip(QString::fromUtf8(dica));
        navegador->addWidget(b);
        return b;
    };
    nvPrimeiro = nav("nvPrimeiro", "go-first", QStyle::SP_MediaSkipBackward, "Primeiro");
    nvAnterior = nav("nvAnterior", "go-previous", QStyle::SP_ArrowLeft, "Anterior");
    nvProximo = nav("nvProximo", "go-next", QStyle::SP_ArrowRight, "Próximo");
    nvUltimo = nav("nvUltimo", "go-last", QStyle::SP_MediaSkipForward, "Último");
    nvApagar
        = nav("nvApagar", "edit-delete", QStyle::SP_TrashIcon, "Apagar o Registro selecionado");
    navegador->addStretch();
    lblTotalEtiquetas = new QLabel(this);
    lblTotalEtiquetas->setObjectName(QStringLiteral("lblTotalEtiquetas"));
    lblQtdFolhas = new QLabel(this);
    lblQtdFolhas->setObjectName(QStringLiteral("lblQtdFolhas"));
    QFont fTotal = lblTotalEtiquetas->font();
    fTotal.setBold(true);
    lblTotalEtiquetas->setFont(fTotal);
    lblQtdFolhas->setFont(fTotal);
    navegador->addWidget(new QLabel(QStringLiteral("Total de Etiquetas:"), this));
    navegador->addWidget(lblTotalEtiquetas);
    navegador->addSpacing(20);
    navegador->addWidget(lblQtdFolhas);

    btnImportar
        = botao(this, "btnImportar", "Importar Dados de Notas ou Pedidos", "document-import");
    btnVisualizar = botao(this, "btnVisualizar", "Visualizar Etiquetas", "document-print-preview");
    btnLimpar = botao(this, "btnLimpar", "Limpa Listagem de Etiquetas", "edit-clear");
    btnSair = botao(this, "btnSair", "&Sair", "application-exit");

    auto *topo = new QHBoxLayout;
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(gbItem);
    esquerda->addWidget(gbEspecial);
    esquerda->addStretch();
    topo->addLayout(esquerda, 3);
    topo->addWidget(rgTipoEtiqueta, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnImportar);
    botoes->addWidget(btnVisualizar);
    botoes->addWidget(btnLimpar);
    botoes->addStretch();
    botoes->addWidget(btnSair);
    auto *v = new QVBoxLayout(this);
    v->addWidget(titulo);
    v->addLayout(topo);
    v->addWidget(DBGrid1, 1);
    v->addLayout(navegador);
    v->addLayout(botoes);

    // These boxes get the Enter key handling of eventFilter. The hidden edtLinha2 cannot take the
    // focus, so it is not in the list.
    for (QLineEdit *e : {edtCodBarra, edtDescricao, edtReferencia, edtPreco, edtQuantidade, edtLote,
                         edtLinha1, edtTipoPagto1, edtTipoPagto2, edtTipoPagto3})
        e->installEventFilter(this);
    // The lookup hangs on losing focus, so it runs whether the user leaves by Tab, by mouse or by
    // Enter, which eventFilter turns into a focus change.
    Handlers::onFocusOut(edtCodBarra, [this] { edtCodBarraExit(); });
    Handlers::onFocusOut(edtLote, [this] { edtLoteExit(); });
    Handlers::connect(btnPesquisarProduto, &QToolButton::clicked, this,
                      [this] { btnPesquisarProdutoClick(); });
    Handlers::connect(btnInserir, &QPushButton::clicked, this, [this] { btnInserirClick(); });
    Handlers::connect(btnImportar, &QPushButton::clicked, this, [this] { btnImportarClick(); });
    Handlers::connect(btnVisualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });
    Handlers::connect(btnLimpar, &QPushButton::clicked, this, [this] { btnLimparClick(); });
    Handlers::connect(btnSalvarInfo, &QPushButton::clicked, this, [this] { btnSalvarInfoClick(); });
    Handlers::connect(btnSair, &QPushButton::clicked, this, [this] { FecharFormulario(this); });
    // The step is captured by value because the click handler outlives this constructor.
    // CalcularTotais puts the cursor back after summing, so the row the step moved to stays
    // current.
    auto navegar = [this](QToolButton *b, std::function<void()> passo) {
        Handlers::connect(b, &QToolButton::clicked, this, [this, passo] {
            passo();
            CalcularTotais();
        });
    };
    navegar(nvPrimeiro, [this] { CDS->first(); });
    navegar(nvAnterior, [this] { CDS->prior(); });
    navegar(nvProximo, [this] { CDS->next(); });
    navegar(nvUltimo, [this] { CDS->last(); });
    // Deleting is skipped on an empty list, where there is no current row; the totals are still
    // recalculated.
    navegar(nvApagar, [this] {
        if (!CDS->isEmpty())
            CDS->deleteRecord();
    });
    CalcularTotais();
}

// CDS and CDSEtiqueta are children of this widget and are destroyed by the QObject base
// afterwards, so they still exist here.
TfGerarEtiquetaLaserComCodigo::~TfGerarEtiquetaLaserComCodigo()
{
    // A page the main window drops without closing it keeps its list too.
    salvarLista();
}

// Called from both closeEvent and the destructor; the first call writes and the later one returns
// at once.
void TfGerarEtiquetaLaserComCodigo::salvarLista()
{
    if (m_salvo)
        return;
    // Set before the write, so a save that fails in closeEvent is not tried again by the
    // destructor.
    m_salvo = true;
    Handlers::run([this] {
        MessageWindow espera(QStringLiteral("Salvando item na grade de Etiqueta..."));
        CDS->checkBrowseMode();
        CDS->saveToFile(arquivoLista());
        // The label rows of the last preview are kept beside it.
        CDSEtiqueta->saveToFile(UserDataFolder::filePath(QStringLiteral("Etiquetas.xml")));
    });
}

QString TfGerarEtiquetaLaserComCodigo::arquivoLista()
{
    return UserDataFolder::filePath(QStringLiteral("etiquetaprecocodbarraLonga.xml"));
}

// Estimates the sheets for a label count. For 100 labels: 100 / 65 rounds to 1.54, which takes 2
// sheets with 130 places, so the remainder is 100 - 130 = -30. The remainder is zero or negative,
// its size being the places left empty on the last sheet.
QString TfGerarEtiquetaLaserComCodigo::textoFolhas(int total)
{
    // Two decimals are enough to keep a barely started sheet: one label is 1/65, about 0.015,
    // which rounds to 0.02. So 66 labels give 1.02 and count as 2 sheets.
    const double folhas = Format::roundHalfAway(double(total) / kEtiquetasPorFolha, 2);
    // The tiny subtraction keeps floating-point noise just above a whole number from adding a
    // sheet: 130 labels give 2.00 and stay at 2.
    const int inteiras = int(std::ceil(folhas - 1e-9));
    const int sobra = total - inteiras * kEtiquetasPorFolha;
    return QStringLiteral("  Qtd.Folhas aproximada: ")
           + Format::formatFloat(QStringLiteral("0.0"), folhas) + QStringLiteral("   Sobra : ")
           + Format::formatFloat(QStringLiteral("0"), sobra);
}

void TfGerarEtiquetaLaserComCodigo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Once: coming back to its page keeps what was typed.
    if (m_mostrado)
        return;
    // Set before FormShow runs, so a failure while loading is not repeated on the next show.
    m_mostrado = true;
    Handlers::run([this] { FormShow(); });
}

// Loads the special label texts under the same keys btnSalvarInfoClick writes. The focus ends on
// the barcode box, where an entry starts.
void TfGerarEtiquetaLaserComCodigo::FormShow()
{
    const QString ini = arquivoConfig();
    edtLinha1->setText(LerValorIni(ini, kSecao, QStringLiteral("LINHA1")).trimmed());
    edtLinha2->setText(LerValorIni(ini, kSecao, QStringLiteral("LINHA2")).trimmed());
    edtTipoPagto1->setText(LerValorIni(ini, kSecao, QStringLiteral("TIPO_PAGTO1")).trimmed());
    edtTipoPagto2->setText(LerValorIni(ini, kSecao, QStringLiteral("TIPO_PAGTO2")).trimmed());
    edtTipoPagto3->setText(LerValorIni(ini, kSecao, QStringLiteral("TIPO_PAGTO3")).trimmed());
    CalcularTotais();
    edtCodBarra->setFocus();
}

void TfGerarEtiquetaLaserComCodigo::closeEvent(QCloseEvent *event)
{
    salvarLista();
    QWidget::closeEvent(event);
}

// Makes Enter act like Tab in the entry boxes. The move takes the focus away, so Enter in the
// barcode or batch box also triggers its lookup.
bool TfGerarEtiquetaLaserComCodigo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        focusNextChild();
        // Returning true ends the key press here, so the line edit never sees it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Fills the product boxes but leaves quantity and batch alone; callers set the quantity
// themselves, since its source differs for a search, a batch and a nota.
void TfGerarEtiquetaLaserComCodigo::preencher(const QString &codigo, const QString &descricao,
                                              const QString &referencia, double preco)
{
    edtCodBarra->setText(codigo);
    edtDescricao->setText(descricao);
    edtReferencia->setText(referencia);
    edtPreco->setText(Format::formatFloat(QStringLiteral("0.00"), preco));
}

// Completes the entry from the typed barcode. When no product matches, a message appears and the
// other boxes keep their contents, so an item can still be described by hand.
void TfGerarEtiquetaLaserComCodigo::edtCodBarraExit()
{
    const QString codigo = edtCodBarra->text().trimmed();
    // An empty box or a code that does not fit is passed over without a query or message, so the
    // user can tab through.
    if (codigo.isEmpty() || !CodeBox::fits(edtCodBarra))
        return;
    ClientDataSet *p = productsData().cdsConsProduto;
    // Restricts the match to the current company; the values are listed in the order of the
    // placeholders, pa0 then pa1.
    const bool achou = productsData().LocalizaProdutoEmpresa(
        QStringLiteral(" and PE.id_empresa = :pa0 and P.CODBAR = :pa1 "),
        {clientSession().idEmpresa_DM, codigo});
    if (achou && !p->isEmpty()) {
        edtDescricao->setText(p->fieldByName("DESCRICAOLONGA")->asString());
        edtPreco->setText(
            Format::formatFloat(QStringLiteral("0.00"), p->fieldByName("PRVENDA")->asFloat()));
        edtReferencia->setText(p->fieldByName("REFFABRICANTE")->asString());
    } else {
        Messages::information(QStringLiteral("Nenhum registro a ser visualizado !"));
    }
}

// Lets the user choose a product in the search screen and copies it from the shared
// cdsConsProduto. That data set must stay open until preencher has read it, hence the close near
// the end.
void TfGerarEtiquetaLaserComCodigo::btnPesquisarProdutoClick()
{
    ClientDataSet *p = productsData().cdsConsProduto;
    {
        TfConsultaProduto consulta(this);
        ModalRunner::exec(&consulta);
        // Without confirmation the boxes stay as they were; the data set is still closed and the
        // focus returns to the barcode.
        if (consulta.Confirmou) {
            if (p->active() && !p->isEmpty()) {
                preencher(p->fieldByName("CODBAR")->asString(),
                          p->fieldByName("DESCRICAOLONGA")->asString(),
                          p->fieldByName("REFFABRICANTE")->asString(),
                          p->fieldByName("PRVENDA")->asFloat());
                // One label is suggested, which already passes the greater-than-zero check in
                // btnInserirClick.
                edtQuantidade->setText(QStringLiteral("1"));
            } else {
                edtCodBarra->clear();
                edtCodBarra->setFocus();
                p->close();
                Messages::information(QStringLiteral("Nenhum registro encontrado."));
                return;
            }
        }
    }
    p->close();
    edtCodBarra->setFocus();
}

// Fills the entry from a batch: the product comes from the first row and the quantity is the
// number of rows, so a batch with 12 rows proposes 12 labels.
void TfGerarEtiquetaLaserComCodigo::edtLoteExit()
{
    const QString texto = edtLote->text().trimmed();
    if (texto.isEmpty())
        return;
    ClientDataSet *r = warehouseData().cdsRelEtiquetaRomaneio;
    // An unknown or empty batch leaves the boxes as they are and shows no message.
    if (!warehouseData().RelEtiquetaRomaneioPorLote(texto.toInt(), clientSession().idEmpresa_DM)
        || r->isEmpty())
        return;
    r->first();
    // The price goes in as 0 here. The focus then moves to the barcode box, and leaving that box
    // runs edtCodBarraExit, which puts in the sale price if the product is found.
    preencher(r->fieldByName("CODBAR")->asString(), r->fieldByName("DESCRICAOLONGA")->asString(),
              r->fieldByName("REFFABRICANTE")->asString(), 0);
    edtQuantidade->setText(QString::number(r->recordCount()));
    edtCodBarra->setFocus();
}

// Appends the contents of the entry boxes as one list row; the import uses it too, after filling
// the boxes. It does not look for repeated codes, a check btnInserirClick makes before calling it.
void TfGerarEtiquetaLaserComCodigo::gravarItem()
{
    // Both numbers are converted before append(), so a ConversionError cannot leave a half-filled
    // row open.
    const double preco = numero(edtPreco->text());
    const double quantidade = numero(edtQuantidade->text());
    CDS->append();
    CDS->fieldByName("Codigo")->setAsString(edtCodBarra->text().trimmed());
    CDS->fieldByName("Preco")->setAsFloat(preco);
    CDS->fieldByName("Quantidade")->setAsFloat(quantidade);
    // Cut to the field size of 100 first and trimmed afterwards; the reference below is treated
    // the same way with 30.
    CDS->fieldByName("Descricao")->setAsString(edtDescricao->text().left(100).trimmed());
    CDS->fieldByName("Referencia")->setAsString(edtReferencia->text().left(30).trimmed());
    const QString lote = edtLote->text().trimmed();
    // With no batch typed the field stays null instead of 0, and visualizarRomaneio skips null
    // rows.
    if (!lote.isEmpty())
        CDS->fieldByName("Romaneio")->setAsInteger(lote.toInt());
    CDS->post();
    CalcularTotais();
}

// Checks quantity, code, price and duplicates in that order, and writes only when they all pass. A
// failed check leaves the boxes as typed for correction.
void TfGerarEtiquetaLaserComCodigo::btnInserirClick()
{
    if (numero(edtQuantidade->text()) <= 0) {
        edtQuantidade->setFocus();
        Messages::information(QStringLiteral("É necessário informar a quantidade maior que zero."));
        return;
    }
    const QString codigo = edtCodBarra->text().trimmed();
    bool ok = false;
    // The converted number is thrown away; only its success matters. The code is stored as text,
    // so leading zeros survive, and 13 digits need a 64-bit type. An empty code fails here as
    // well.
    codigo.toLongLong(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' não é um valor numérico válido").arg(codigo));
    // Called just for its exception, so a bad price stops the entry before the duplicate check.
    numero(edtPreco->text());
    // Looks the code up in the list itself and asks for the same field back; a valid result means
    // the code is already there.
    if (CDS->lookup(QStringLiteral("Codigo"), codigo, QStringLiteral("Codigo")).isValid()) {
        edtPreco->setFocus();
        Messages::information(QStringLiteral("O Código de Barra ") + codigo
                              + QStringLiteral(" já existe na lista."));
        return;
    }
    {
        // The inner block removes the wait window before the boxes are reset.
        MessageWindow espera(QStringLiteral("Salvando item na grade de Etiqueta..."));
        gravarItem();
    }
    edtCodBarra->clear();
    // Resets the description to 40 underscores, not to empty. Unless a lookup or the user replaces
    // them, they are stored as the text of the next item.
    edtDescricao->setText(QString(40, QLatin1Char('_')));
    edtPreco->setText(QStringLiteral("0,00"));
    edtQuantidade->setText(QStringLiteral("0"));
    edtCodBarra->setFocus();
}

// Adds the items of the nota chosen in the dialog to the list, one row per item whose product is
// found. It passes each through the entry boxes, so these show the last imported product
// afterwards.
void TfGerarEtiquetaLaserComCodigo::btnImportarClick()
{
    // Copied out of the dialog, which is destroyed at the end of the inner block.
    int tipo = 0;
    {
        TfEtiqueta_ImportarDados importar(this);
        ModalRunner::exec(&importar);
        if (!importar.bConfirmar) {
            Messages::information(QStringLiteral("Operação cancelada pelo Usuário."));
            return;
        }
        tipo = importar.tipoDocumento();
    }
    // For a purchase order the dialog has already told the user that the import is not available,
    // so nothing more is said here.
    if (tipo != TfEtiqueta_ImportarDados::NotaFiscalEntrada)
        return;
    ClientDataSet *itens = DMServer->sdsNotaFiscalItem;
    ClientDataSet *p = productsData().cdsConsProduto;
    MessageWindow espera(QStringLiteral("Importando Itens Nota Entrada para Etiqueta..."));
    if (itens->active()) {
        for (itens->first(); !itens->eof(); itens->next()) {
            const int idProduto = itens->fieldByName("ID_PRODUTO")->asInteger();
            // Searches by product ID, while edtCodBarraExit searches by barcode. Both use
            // cdsConsProduto, so each turn of the loop replaces the previous product and must copy
            // it before the next.
            const bool achou = productsData().LocalizaProdutoEmpresa(
                QStringLiteral(" and PE.id_empresa = :pa0 and P.ID = :pa1 "),
                {clientSession().idEmpresa_DM, idProduto});
            // An item without a product in the current company is reported by its ID and skipped;
            // the remaining items are still imported.
            if (!achou || p->isEmpty()) {
                Messages::information(QStringLiteral("Registro de Produto Código ID :( ")
                                      + QString::number(idProduto)
                                      + QStringLiteral(" ) não encontrado."));
                continue;
            }
            const QString codigo = p->fieldByName("CODBAR")->asString();
            espera.setText(QStringLiteral("Importando Itens Nota Entrada ...Cód.Barra:") + codigo);
            preencher(codigo, p->fieldByName("DESCRICAOLONGA")->asString().left(100),
                      p->fieldByName("REFFABRICANTE")->asString().left(30),
                      p->fieldByName("PRVENDA")->asFloat());
            // The quantity is written without decimals because labels are counted whole; a nota
            // quantity of 2.4 becomes 2. gravarItem then converts the text back to a number.
            edtQuantidade->setText(Format::formatFloat(
                QStringLiteral("0"), itens->fieldByName("QUANTIDADE")->asFloat()));
            gravarItem();
        }
    }
    // Closed explicitly because the object lives to the end of the method and would otherwise stay
    // open behind the final message.
    espera.close();
    Messages::information(QStringLiteral("Importação de dados concluida com  sucesso."));
}

// Expands the list into single labels. Two rows with quantities 3 and 2 give five rows in
// CDSEtiqueta with IDs 1 to 5, the first three alike.
void TfGerarEtiquetaLaserComCodigo::GerarEtiquetas()
{
    CDS->checkBrowseMode();
    // Emptied first, so a second preview replaces the labels of the previous one instead of adding
    // to them.
    CDSEtiqueta->emptyDataSet();
    // Its destructor puts both data sets back on their first row however the method ends, an
    // exception included, so the report starts at the first label.
    struct Volta
    {
        ClientDataSet *a, *b;
        ~Volta()
        {
            a->first();
            b->first();
        }
    } volta{CDS, CDSEtiqueta};
    int id = 0;
    for (CDS->first(); !CDS->eof(); CDS->next()) {
        // Decimals are dropped, so 2.9 gives 2 labels and anything below 1 gives none.
        // CalcularTotais truncates the same way, which keeps the total shown equal to the rows
        // made here.
        const int quantidade = int(CDS->fieldByName("Quantidade")->asFloat());
        for (int i = 0; i < quantidade; ++i) {
            CDSEtiqueta->append();
            CDSEtiqueta->fieldByName("ID")->setAsInteger(++id);
            CDSEtiqueta->fieldByName("Preco")->setAsFloat(CDS->fieldByName("Preco")->asFloat());
            CDSEtiqueta->fieldByName("Codigo")->setAsString(CDS->fieldByName("Codigo")->asString());
            CDSEtiqueta->fieldByName("Descricao")
                ->setAsString(CDS->fieldByName("Descricao")->asString());
            CDSEtiqueta->fieldByName("Referencia")
                ->setAsString(CDS->fieldByName("Referencia")->asString());
            CDSEtiqueta->post();
        }
    }
}

// Prints by batch and not by list row. The quantities of the list play no part here; only its
// batch numbers go into the query.
void TfGerarEtiquetaLaserComCodigo::visualizarRomaneio(bool segundoLayout)
{
    // Items without a batch have no romaneio label; the batch numbers are bound one by one.
    QList<int> lotes;
    // Collects each batch once, in list order: rows with batches 5, none, 5 and 7 give 5 and 7.
    for (CDS->first(); !CDS->eof(); CDS->next()) {
        Field *f = CDS->fieldByName("Romaneio");
        if (!f->isNull() && !lotes.contains(f->asInteger()))
            lotes << f->asInteger();
    }
    CDS->first();
    if (lotes.isEmpty()) {
        Messages::information(QStringLiteral("Nenhum item da lista possui número de lote."));
        return;
    }
    // The report below is handed no data set, so the query for the batches has to run before it
    // opens.
    warehouseData().RelEtiquetaRomaneioPorLotes(clientSession().idEmpresa_DM, lotes);
    TfrmRelEtiquetaRomaneio relatorio(this);
    relatorio.PreviewModal(this, segundoLayout);
}

// Rebuilds the labels from the list, then sends the two Zebra choices to the romaneio report and
// the others to the sheet report. The report object is local, so what is hidden or moved for one
// layout does not carry over to the next preview.
void TfGerarEtiquetaLaserComCodigo::btnVisualizarClick()
{
    const int tipo = rgTipoEtiqueta->itemIndex();
    GerarEtiquetas();
    if (tipo == ZebraUmaColuna || tipo == ZebraFornecedor) {
        visualizarRomaneio(tipo == ZebraFornecedor);
        return;
    }
    TfRelEtiquetas5Colunas rel(this);
    rel.setDataSet(CDSEtiqueta);
    using Folha = TfRelEtiquetas5Colunas::Folha;
    // The three-column sheet is the starting value, so the Tres30 cases below only switch parts of
    // it on or off.
    Folha folha = Folha::TresColunas;
    switch (tipo) {
    case Cinco65ComBarra:
        folha = Folha::CincoComBarra;
        break;
    // Both choices share one sheet and take the first line from the box on screen, saved or not;
    // they differ only in whether the price shows.
    case Cinco65SemBarra:
    case Cinco65SemBarraEPreco:
        folha = Folha::CincoSemBarra;
        rel.RLLabelLinha1->Caption = edtLinha1->text().trimmed();
        rel.RLDBTextPrecoSemBarra->visible = tipo == Cinco65SemBarra;
        break;
    case Quatro20ComBarra:
        folha = Folha::QuatroColunas;
        break;
    // Keeps the barcode and the price and hides the code with its caption.
    case Tres30BarraEPreco:
        rel.RLLabel3Codigo->visible = rel.RLDBText3Codigo->visible = false;
        break;
    case Tres30SomenteBarra:
        rel.RLDBText3Preco->visible = false;
        // 25.4 / 96 converts pixels at 96 per inch to millimetres: 35 becomes about 9.26 and 55
        // about 14.55. With the price hidden, the barcode is repositioned and given a new height.
        rel.RLBarcode3->rect.moveTop(35 * 25.4 / 96);
        rel.RLBarcode3->rect.setHeight(55 * 25.4 / 96);
        rel.RLLabel3Codigo->visible = rel.RLDBText3Codigo->visible = false;
        break;
    case Tres30SomentePreco:
        rel.RLBarcode3->visible = false;
        // With the barcode hidden, the price is placed at 45 pixels, about 11.9 mm.
        rel.RLDBText3Preco->rect.moveTop(45 * 25.4 / 96);
        rel.RLLabel3Codigo->visible = rel.RLDBText3Codigo->visible = false;
        break;
    // Only the barcode goes; the price and the code with its caption keep their visibility.
    case Tres30CodigoEPreco:
        rel.RLBarcode3->visible = false;
        break;
    case Tres30SomenteCodigo:
        rel.RLBarcode3->visible = rel.RLDBText3Preco->visible = false;
        break;
    default:
        break;
    }
    rel.PreviewModal(folha, this);
}

// Empties the item list after a confirmation. CDSEtiqueta is not touched and keeps the labels of
// the last preview until GerarEtiquetas runs again.
void TfGerarEtiquetaLaserComCodigo::btnLimparClick()
{
    if (!Messages::confirm(
            QStringLiteral("Deseja realmente excluir todos os dados da lista de preços ?")))
        return;
    CDS->checkBrowseMode();
    CDS->emptyDataSet();
    CalcularTotais();
}

void TfGerarEtiquetaLaserComCodigo::btnSalvarInfoClick()
{
    // Comes before the first write. The name has to match the one declared for this screen at the
    // top, where the button is tied to the right to change.
    ScreenRights::exigirEscrita(this, "btnSalvarInfo");
    const QString ini = arquivoConfig();
    // Saved trimmed, as FormShow reads them, under the same section and keys; a key renamed in one
    // place must be renamed in the other.
    GravarValorIni(ini, kSecao, QStringLiteral("LINHA1"), edtLinha1->text().trimmed());
    GravarValorIni(ini, kSecao, QStringLiteral("LINHA2"), edtLinha2->text().trimmed());
    GravarValorIni(ini, kSecao, QStringLiteral("TIPO_PAGTO1"), edtTipoPagto1->text().trimmed());
    GravarValorIni(ini, kSecao, QStringLiteral("TIPO_PAGTO2"), edtTipoPagto2->text().trimmed());
    GravarValorIni(ini, kSecao, QStringLiteral("TIPO_PAGTO3"), edtTipoPagto3->text().trimmed());
}

// Sums the labels of the whole list and refreshes both captions. gravarItem, the navigation
// buttons and the clear button call it, so it must leave the current row as it found it.
void TfGerarEtiquetaLaserComCodigo::CalcularTotais()
{
    int total = 0;
    if (CDS->active()) {
        // The loop moves the cursor to the end, so the position is marked first and restored
        // afterwards; otherwise the navigation buttons would lose their place.
        const auto marca = CDS->bookmark();
        for (CDS->first(); !CDS->eof(); CDS->next())
            total += int(CDS->fieldByName("Quantidade")->asFloat());
        CDS->gotoBookmark(marca);
    }
    lblTotalEtiquetas->setText(Format::formatFloat(QStringLiteral("0"), total));
    lblQtdFolhas->setText(textoFolhas(total));
}
