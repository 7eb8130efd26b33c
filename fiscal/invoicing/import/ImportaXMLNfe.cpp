/*
 * Loads an NF-e file, XML or TXT, into three in-memory datasets (issuers, recipients, items) shown
 * in grids, and lets the user correct the items before they are used. AbrirArquivo drives the
 * load: size limits, reading, signature check, then carregaCabecalho, carregaItens and the filter
 * that narrows the grids to one nota. The notas stay parsed in m_tucaNFe, and posting an item row
 * writes it back there through gravarItemNoDocumento unless m_gravandoItem is set. Refusals tell
 * the user why and end in abortSilently, which unwinds to the caller. One item can also be split
 * into several products in the de-para panel.
 */
#include "fiscal/invoicing/import/ImportaXMLNfe.h"

#include "core/Utilities.h"
#include "customers/ConsultaFornecedor.h"
#include "data/MessageWindow.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/VendaFiscal.h"
#include "fiscal/invoicing/import/ImportaXMLNfeComum.h"
#include "dfe/model/NFeRTXT.h"
#include "dfe/services/dfe/Configuracoes.h"
#include "dfe/services/documents/NotasFiscais.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "platform/ui/EntryBehaviour.h"
#include "products/registry/ProductsData.h"
#include "screens/ConsultaProduto.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "data/ServerConnections.h"
#include "core/PartyLookups.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

// Importing adds a nota or a sale (and the products and supplier it lacks): it opens with its
// opener's right to insert.
static const bool direitosTfrmImportaXMLNfe =
    ScreenRights::declarar("TfrmImportaXMLNfe", {QString(), ScreenRights::Operacao::Incluir});

using namespace NamedWidgets;

QString TfrmImportaXMLNfe::sListaProdutosCriados;

using ImportaXMLNfeComum::kFonteEspera;
using ImportaXMLNfeComum::num;
using ImportaXMLNfeComum::txt;

namespace {

// An authorised NF-e is at most some 500 KB (the authority takes no larger message), so no
// real nota comes near a megabyte: a larger document is refused before it is read, which
// would hold it many times over. A file of several notas is bounded too, before anything of it
// is read; thousands of real notas fit.
constexpr qint64 kMaximoKBNota = 1024;
constexpr qint64 kMaximoMB = 32;
// Computed in qint64: 32 * 1024 * 1024 = 33,554,432 bytes. AbrirArquivo compares it with the size
// on disk, while kMaximoMB supplies the figure in the refusal message, so the two change together.
constexpr qint64 kTamanhoMaximoArquivo = kMaximoMB * 1024 * 1024;
// The NF-e layout numbers items from 1 to 990: a document with more is no NF-e.
constexpr int kMaximoItens = 990;

const QString kLendoArquivo = QStringLiteral("Aguarde...Lendo as notas do arquivo...");
// The trailing space matters: conferirAssinaturas appends the number of the nota directly to this
// text.
const QString kConferindo = QStringLiteral("Aguarde...Conferindo a assinatura da NF-e ");
const QString kAguardeNotas = QStringLiteral("Aguarde...Inserindo Notas Fiscais do XML...");
const QString kAguardeItens = QStringLiteral("Aguarde...Inserindo Itens Produto do XML...");
const QString kFinalizado = QStringLiteral("Processo finalizado com sucesso!!!");

// Shorthand for setting a field by name. The dataset must already be in edit or insert state,
// which is why the callers here run append() or edit() before it and post() after it.
void gravar(ClientDataSet *ds, const char *campo, const QVariant &valor)
{
    ds->fieldByName(QString::fromLatin1(campo))->setValue(valor);
}

// A link-styled label that answers a click.
QLabel *link(const QString &texto, QWidget *pai, const char *nome)
{
    // The label reports a click through linkActivated, which Qt emits for an anchor in rich text,
    // so the text is wrapped in one. The caption is escaped first, or a "<" or "&" in it would be
    // read as markup.
    auto *l = rotulo(QStringLiteral("<a href=\"#\">%1</a>").arg(texto.toHtmlEscaped()), pai, nome);
    // The keyboard flag lets the user reach the link with Tab and activate it with Enter; with the
    // mouse flag alone it could not be used without a pointer.
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

// Reads the CNPJ of the company of the current session, as stored, punctuation included. An empty
// result is possible, and carregaCabecalho treats it as a mismatch instead of letting an empty
// recipient match an empty company.
QString cnpjEmpresaAtual()
{
    return (*serverConnections().Conexao)
        .value(QStringLiteral("select CNPJ from EMPRESA where ID = :pa0"),
               {clientSession().idEmpresa_DM})
        .toString()
        .trimmed();
}

// The window of a long step, closed before any message about how it ended. With steps it
// shows a gauge. It is painted at most ten times a second: painting each of thousands of
// documents or items would take longer than the work itself.
class EsperaImportacao
{
public:
    // Without a step count, passos stays -1; progresso receives counts from 0 up, so its last-step
    // test cannot match by accident.
    explicit EsperaImportacao(const QString &texto, int passos = -1)
        : m_janela(texto, kFonteEspera, passos), m_passos(passos)
    {
        // The clock starts with the window, so updates in the first 100 ms are dropped and the
        // text given to the constructor stays on screen meanwhile.
        m_relogio.start();
    }
    void texto(const QString &t)
    {
        // A text that arrives too early is discarded, not queued: the next call that falls due
        // paints its own text, so the window may skip names but does not lag behind the work.
        if (aTempo())
            m_janela.setText(t);
    }
    // The last step is always painted: the gauge ends full.
    void progresso(int feito, const QString &t)
    {
        // aTempo() is asked first, so a last step that falls due also restarts the clock. With
        // 5000 items read in two seconds the window is painted about twenty times, plus the final
        // step.
        if (aTempo() || feito == m_passos)
            m_janela.setProgress(feito, t);
    }
    // "Processo finalizado com sucesso!!!", the program brought to the front, then closed.
    void finalizado()
    {
        // Goes straight to the window, past the time limit of texto(), since a final message
        // dropped for arriving within 100 ms of the previous one would never be seen.
        m_janela.setText(kFinalizado);
        Messages::bringApplicationToFront();
        m_janela.close();
    }
    // For a step that must stop to ask something: the wait window goes away first, so that it does
    // not stand over the question.
    void fechar() { m_janela.close(); }

private:
    // Answers whether a repaint is due and, if so, opens the next 100 ms interval. Because a true
    // answer restarts the clock, it must be asked once per update; a second call straight after
    // would say no.
    bool aTempo()
    {
        if (m_relogio.elapsed() < 100)
            return false;
        m_relogio.restart();
        return true;
    }

    MessageWindow m_janela;
    // The step count that marks the end of the gauge. It must equal the number of progresso calls
    // the caller counts up to, or the final forced paint does not happen.
    int m_passos;
    QElapsedTimer m_relogio;
};

// Formats a CPF or a CNPJ by its length: 11 digits are cut 3-3-3-2, so 12345678901 becomes
// 123.456.789-01. Other lengths go to FormataCNPJ. The argument must be bare digits, since
// punctuation would change the length that decides the case.
QString documentoFormatado(const QString &digitos)
{
    if (digitos.size() == 11)
        return digitos.left(3) + QLatin1Char('.') + digitos.mid(3, 3) + QLatin1Char('.')
            + digitos.mid(6, 3) + QLatin1Char('-') + digitos.mid(9);
    return FormataCNPJ(digitos);
}

// At most this many lines of a list in a message; the rest is counted.
QString linhas(const QStringList &todas, int maximo = 8)
{
    // With ten entries and the limit of 8, eight are listed and the last line says "... e mais 2
    // notas."; with exactly eight, there is no extra line.
    QStringList mostradas = todas.mid(0, maximo);
    if (todas.size() > maximo)
        mostradas << QStringLiteral("... e mais %1 notas.").arg(todas.size() - maximo);
    return mostradas.join(QLatin1Char('\n'));
}

// The grids of the datasets are told of the rows once, when the load ends: each row told as
// it comes makes the grid measure every row again, and thousands of rows take minutes.
class GradesEmEspera
{
public:
    explicit GradesEmEspera(std::initializer_list<ClientDataSet *> dados) : m_dados(dados)
    {
        // Each disableControls() here is paired with one enableControls() in the destructor, so
        // the grids come back even when the load leaves the block by an exception.
        for (ClientDataSet *d : m_dados)
            d->disableControls();
    }
    ~GradesEmEspera()
    {
        for (ClientDataSet *d : m_dados)
            d->enableControls();
    }
    // Not copyable: a copy would run the destructor twice and enable the controls once more than
    // they were disabled.
    GradesEmEspera(const GradesEmEspera &) = delete;
    GradesEmEspera &operator=(const GradesEmEspera &) = delete;

private:
    // Plain pointers, not owned. The datasets must outlive this object, which holds here because
    // they are children of the screen and the object lives in a block of one method.
    QList<ClientDataSet *> m_dados;
};

} // namespace

// Builds the whole screen in a fixed order: datasets first, because the tabs bind grids and
// pickers to them, then the widgets, then the signal connections. Data is not read from the
// database here; that waits for FormShow.
TfrmImportaXMLNfe::TfrmImportaXMLNfe(QWidget *owner)
    : TfFormBaseDialogo(owner), m_tucaNFe(std::make_unique<TTucaNFe>())
{
    setObjectName(QStringLiteral("frmImportaXMLNfe"));
    setWindowTitle(QStringLiteral("Importa XML NF-e"));
    setModal(true);
    resize(1300, 700);
    m_tucaNFe->setObjectName(QStringLiteral("TucaNFe"));
    // Only the document list is used: reading files and checking their signatures.
    m_tucaNFe->Configuracoes().Geral().SetSSLLib(libOpenSSL);

    // Has to precede the montar methods: they pass these datasets to setDataSet and setList, and
    // montarItens also looks up fields of cdsNFeItens by name.
    declararDataSets();

    auto *raiz = new QVBoxLayout(this);
    ToolBar = nomeado(new QToolBar(this), "ToolBar");
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto acao = [this](const QString &texto, const char *nome, const QKeySequence &atalho) {
        auto *a = new QAction(texto, this);
        a->setObjectName(QLatin1String(nome));
        // An empty key sequence marks an action without a shortcut, as with "Incluir Produtos
        // Novos" and "Importar NF-e".
        if (!atalho.isEmpty())
            a->setShortcut(atalho);
        ToolBar->addAction(a);
        // The toolbar creates its button inside addAction, so the button can be named only after
        // that call. It gets the action's name plus a suffix: ac_abrir becomes ac_abrirButton.
        ToolBar->widgetForAction(a)->setObjectName(QLatin1String(nome) + QStringLiteral("Button"));
        return a;
    };
    ac_abrir = acao(QStringLiteral("&Abrir XML/TXT NF-e F5"), "ac_abrir", QKeySequence(Qt::Key_F5));
    ac_inlcuirnovos = acao(QStringLiteral("Incluir Produtos Novos"), "ac_inlcuirnovos", {});
    ac_Atualizar = acao(QStringLiteral("&Atualizar Cód. Barras"), "ac_Atualizar", QKeySequence(Qt::Key_F6));
    ac_importarNfe = acao(QStringLiteral("Importar NF-e"), "ac_importarNfe", {});
    ac_sair = acao(QStringLiteral("Sai&r - ESC"), "ac_sair", QKeySequence(Qt::Key_Escape));
    ac_sair->setToolTip(QStringLiteral("Sair da Tela Atual"));
    // These three act on a loaded document, so they start disabled, and limparTela disables them
    // again whenever a load is refused. Loading enables ac_inlcuirnovos at the end of
    // AbrirArquivo.
    for (QAction *a : {ac_inlcuirnovos, ac_Atualizar, ac_importarNfe})
        a->setEnabled(false);
    raiz->addWidget(ToolBar);

    auto *topo = new QHBoxLayout;
    topo->addWidget(rotulo(QStringLiteral("Definir Marca para todos os itens:"), this, "lblMarca"));
    cbMarca = nomeado(new LookupCombo(this), "cbMarca");
    cbMarca->setList(productsData().cdsProduto_Marca, QStringLiteral("ID"),
                     QStringLiteral("DESCRICAO"));
    topo->addWidget(cbMarca);
    btnAplicarMarca = botao(QStringLiteral("Aplicar"), this, "btnAplicarMarca");
    topo->addWidget(btnAplicarMarca);
    topo->addSpacing(20);
    // The totals sit in a grid of two rows beside the brand, so the window fits a 1366-pixel
    // screen.
    auto *totais = new QGridLayout;
    int posicao = 0;
    // Places a label and its read-only box in a two-column layout by counting calls. The third
    // call has posicao 2, so it goes to row 1, with the label in grid column 0 and the box in
    // column 1; the fourth goes to columns 2 and 3 of the same row. The order of the calls below
    // is therefore the order on screen.
    auto resumo = [this, totais, &posicao](const QString &texto, const char *rot, const char *nome) {
        totais->addWidget(rotulo(texto, this, rot), posicao / 2, (posicao % 2) * 2);
        QLineEdit *e = edit(this, nome, true, 110);
        e->setAlignment(Qt::AlignRight);
        // Shows a result and cannot be typed into, so the keyboard skips it on the way through the
        // screen.
        e->setFocusPolicy(Qt::NoFocus);
        totais->addWidget(e, posicao / 2, (posicao % 2) * 2 + 1);
        ++posicao;
        return e;
    };
    edtQtdeNotas = resumo(QStringLiteral("Qtde. de Notas:"), "lblQtdeNotas", "edtQtdeNotas");
    edtQtdeItens = resumo(QStringLiteral("Qtde. de Itens"), "lblQtdeItens", "edtQtdeItens");
    edtValorTotalNota = resumo(QStringLiteral("Valor Total Nota:"), "lblValorTotalNota", "edtValorTotalNota");
    edtQtdeTotalItens = resumo(QStringLiteral("Qtde. Total Itens:"), "lblQtdeTotalItens", "edtQtdeTotalItens");
    topo->addLayout(totais);
    topo->addStretch();
    raiz->addLayout(topo);
    lblAssinatura = rotulo(QString(), this, "lblAssinatura");
    lblAssinatura->setWordWrap(true);
    // The text can contain names and reasons taken from certificates and documents. A QLabel left
    // to guess the format could render such content as markup; as plain text it appears literally.
    lblAssinatura->setTextFormat(Qt::PlainText);
    // Hidden until mostrarAssinatura has a verdict to show, and hidden again by limparTela.
    lblAssinatura->hide();
    raiz->addWidget(lblAssinatura);

    PageControl = nomeado(new QTabWidget(this), "PageControl");
    tabCabecalho = nomeado(new QWidget, "tabCabecalho");
    tabItens = nomeado(new QWidget, "tabItens");
    tabItensKORVA = nomeado(new QWidget, "tabItensKORVA");
    PageControl->addTab(tabCabecalho, QStringLiteral("Cabeçalho XML/TXT"));
    PageControl->addTab(tabItens, QStringLiteral("Itens XML/TXT"));
    PageControl->addTab(tabItensKORVA, QStringLiteral("Produtos KORVA"));
    montarCabecalho(tabCabecalho);
    montarItens(tabItens);
    montarProdutosKorva(tabItensKORVA);
    raiz->addWidget(PageControl, 1);

    Handlers::onTriggered(ac_abrir, this, &TfrmImportaXMLNfe::ac_abrirExecute);
    Handlers::onTriggered(ac_inlcuirnovos, this, &TfrmImportaXMLNfe::ac_inlcuirnovosExecute);
    Handlers::onTriggered(ac_Atualizar, this, &TfrmImportaXMLNfe::ac_AtualizarExecute);
    Handlers::onTriggered(ac_importarNfe, this, &TfrmImportaXMLNfe::ac_importarNfeExecute);
    Handlers::onTriggered(ac_sair, this, &TfrmImportaXMLNfe::ac_sairExecute);
    Handlers::connect(btnAplicarMarca, &QPushButton::clicked, this, [this] { btnAplicarMarcaClick(); });
    Handlers::connect(cbMarca, &LookupCombo::keyChanged, this, [this] {
        // The picker is bound to the current item's brand, as a data-aware picker is.
        ClientDataSet *itens = cdsNFeItens;
        if (!cbMarca->hasKey())
            return;
        // Moves the shared brand dataset to the chosen brand too, so its current row agrees with
        // what the picker shows.
        productsData().cdsProduto_Marca->locate(QStringLiteral("ID"), cbMarca->key());
        if (!itens->active() || itens->isEmpty())
            return;
        // An item that already carries this brand is left alone, which avoids an edit and a post
        // that would change nothing.
        if (itens->fieldByName(QStringLiteral("ID"))->asInteger() == marcaSelecionada())
            return;
        if (!itens->isEditing())
            itens->edit();
        // Reached when a person picks a brand while an item is current: that one item gets it at
        // once. Giving it to the other items as well takes the "Aplicar" button.
        gravar(itens, "ID", marcaSelecionada());
        itens->post();
    });
    // The grid's brand picker is a widget laid over a cell, so it is put away when the tab changes
    // and is placed again by posicionarMarcaGrid when a brand cell becomes current.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { cbMarcaGrid->hide(); });
}

// Defaulted here and not in the class because destroying the unique_ptr member needs the complete
// type of TTucaNFe, which this file includes.
TfrmImportaXMLNfe::~TfrmImportaXMLNfe() = default;

// Declares the in-memory datasets. Issuers, recipients and items all carry nNF and serie as text,
// and that pair is the link between them: filtrarDocumentoAtual selects a nota's rows in the other
// two sets by it.
void TfrmImportaXMLNfe::declararDataSets()
{
    cdsNotasFiscaisEmitentes = new ClientDataSet(QStringLiteral("cdsNotasFiscaisEmitentes"), this);
    cdsNotasFiscaisEmitentes->declareFields(QStringLiteral(
        "nNF string(9); serie string(3); dEmi date; CNPJ string(18); xNome string(60); "
        "IE string(14); xFant string(60)"));
    cdsNotasFiscaisEmitentes->createDataSet();

    cdsNotasFiscaisDestinatatios = new ClientDataSet(QStringLiteral("cdsNotasFiscaisDestinatatios"), this);
    cdsNotasFiscaisDestinatatios->declareFields(QStringLiteral(
        "nNF string(9); serie string(3); CNPJ string(14); IE string(14); xNome string(60); "
        "xFant string(60); vProd currency fmt(#,##0.00); vNF currency fmt(#,##0.00)"));
    cdsNotasFiscaisDestinatatios->createDataSet();

    cdsNFeItens = new ClientDataSet(QStringLiteral("cdsNFeItens"), this);
    // Several fields do not come from the XML: ID holds the brand (0 means none chosen), RefFabr
    // and DescProduto hold the registered product found for the supplier's code, and xDePara
    // becomes "S" when the item has been fully split.
    cdsNFeItens->declareFields(QStringLiteral(
        "cProd string(30); xProd string(2000); uCom string(20); vUnCom currency fmt(#,##0.00##); "
        "cEAN string(40); ID integer; nNF string(9); serie string(3); RefFabr string(100); "
        "DescProduto string(100); qCom float fmt(#,##0.0000); "
        "xTotalItem currency calc fmt(#,##0.00); xDePara string(1)"));
    cdsNFeItens->createDataSet();
    // The total is derived, not stored: a quantity of 2.5 at 4.00 shows 10.00. It follows edits of
    // either factor, so no code needs to write this field.
    cdsNFeItens->onCalcFields = [](ClientDataSet &ds) {
        gravar(&ds, "xTotalItem", num(&ds, "vUnCom") * num(&ds, "qCom"));
    };
    // Runs before the row is stored, so values that gravarItemNoDocumento recalculates, such as
    // the unit value, go into the same post.
    cdsNFeItens->beforePost = [this](ClientDataSet &) { gravarItemNoDocumento(); };

    cdsNovosProdutosCad = new ClientDataSet(QStringLiteral("cdsNovosProdutosCad"), this);
    cdsNovosProdutosCad->declareFields(
        QStringLiteral("IdProduto integer; ID_PRODUTOSETOR integer; ID_PRODUTOSUBSETOR integer"));
    cdsNovosProdutosCad->createDataSet();

    // The screen's own brand list, separate from the one in productsData() that serves cbMarca, so
    // locating a brand for a grid cell does not move the row the other picker relies on. FormShow
    // fills this set and the two below.
    cdsProduto_Marca = new ClientDataSet(QStringLiteral("cdsProduto_Marca"), this);
    cdsSetorLista = new ClientDataSet(QStringLiteral("cdsSetorLista"), this);
    cdsSubSetorLista = new ClientDataSet(QStringLiteral("cdsSubSetorLista"), this);
}

void TfrmImportaXMLNfe::montarCabecalho(QWidget *pagina)
{
    auto *l = new QVBoxLayout(pagina);
    auto *emitentes = nomeado(new QGroupBox(QStringLiteral("Notas Fiscais - Emitentes"), pagina),
                              "gbEmitentes");
    auto *le = new QVBoxLayout(emitentes);
    GridEmitentes = nomeado(new DataGrid(emitentes), "GridEmitentes");
    // One row per nota, in the order of the parsed list. gravarItemNoDocumento counts on that
    // order to find the document behind the current row.
    GridEmitentes->setDataSet(cdsNotasFiscaisEmitentes);
    GridEmitentes->dataModel()->setColumns(
        {QStringLiteral("nNF"), QStringLiteral("serie"), QStringLiteral("dEmi"), QStringLiteral("xNome"),
         QStringLiteral("xFant"), QStringLiteral("CNPJ"), QStringLiteral("IE")},
        {QStringLiteral("Nota Fiscal"), QStringLiteral("Série"), QStringLiteral("Data Emissão"),
         QStringLiteral("Razão Social"), QStringLiteral("Nome Fantasia"), QStringLiteral("CNPJ"),
         QStringLiteral("Inscrição Estadual")});
    GridEmitentes->setReadOnly(true);
    le->addWidget(GridEmitentes);
    lblTrocarEmitente = link(QStringLiteral("Trocar Emitente"), emitentes, "lblTrocarEmitente");
    le->addWidget(lblTrocarEmitente, 0, Qt::AlignLeft);
    l->addWidget(emitentes, 1);

    auto *destinatario = nomeado(new QGroupBox(QStringLiteral("Destinatario"), pagina), "gbDestinatario");
    auto *ld = new QVBoxLayout(destinatario);
    GridDestinatarios = nomeado(new DataGrid(destinatario), "GridDestinatarios");
    GridDestinatarios->setDataSet(cdsNotasFiscaisDestinatatios);
    GridDestinatarios->dataModel()->setColumns(
        {QStringLiteral("xNome"), QStringLiteral("CNPJ"), QStringLiteral("vProd"), QStringLiteral("vNF")},
        {QStringLiteral("Razão Social"), QStringLiteral("CNPJ"), QStringLiteral("Total Produtos"),
         QStringLiteral("Total Nota")});
    GridDestinatarios->setReadOnly(true);
    ld->addWidget(GridDestinatarios);
    l->addWidget(destinatario, 1);

    // Choosing an issuer row by click re-applies the filter, so the recipient below and the items
    // tab change to that nota.
    Handlers::connect(GridEmitentes, &QTableView::clicked, this, [this] { GridEmitentesCellClick(); });
    Handlers::connect(lblTrocarEmitente, &QLabel::linkActivated, this, [this] { lblTrocarEmitenteClick(); });
}

// Builds the row of buttons that steps through and edits cdsNFeItens. The buttons act on the
// dataset and the grid follows it, so the filter in force also limits where first, next and last
// can go.
void TfrmImportaXMLNfe::montarNavegador(QWidget *pai)
{
    DBNavigator1 = nomeado(new QFrame(pai), "DBNavigator1");
    auto *l = new QHBoxLayout(DBNavigator1);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    auto botaoNav = [this, l](const QString &texto, const QString &dica, const char *nome) {
        auto *b = nomeado(new QToolButton(DBNavigator1), nome);
        b->setText(texto);
        b->setToolTip(dica);
        b->setMinimumWidth(28);
        l->addWidget(b);
        return b;
    };
    nbFirst = botaoNav(QStringLiteral("|◀"), QStringLiteral("Primeiro"), "nbFirst");
    nbPrior = botaoNav(QStringLiteral("◀"), QStringLiteral("Anterior"), "nbPrior");
    nbNext = botaoNav(QStringLiteral("▶"), QStringLiteral("Próximo"), "nbNext");
    nbLast = botaoNav(QStringLiteral("▶|"), QStringLiteral("Último"), "nbLast");
    nbInsert = botaoNav(QStringLiteral("+"), QStringLiteral("Inserir"), "nbInsert");
    nbEdit = botaoNav(QStringLiteral("▲"), QStringLiteral("Editar"), "nbEdit");
    nbPost = botaoNav(QStringLiteral("✔"), QStringLiteral("Gravar"), "nbPost");
    nbCancel = botaoNav(QStringLiteral("✖"), QStringLiteral("Cancelar"), "nbCancel");
    nbRefresh = botaoNav(QStringLiteral("↻"), QStringLiteral("Atualizar"), "nbRefresh");
    l->addStretch();

    ClientDataSet *itens = cdsNFeItens;
    const std::pair<QToolButton *, std::function<void()>> acoes[] = {
        {nbFirst, [itens] { itens->first(); }},
        {nbPrior, [itens] { itens->prior(); }},
        {nbNext, [itens] { itens->next(); }},
        {nbLast, [itens] { itens->last(); }},
        {nbInsert,
         [this, itens] {
             // A new item belongs to a loaded document.
             if (m_tucaNFe->NotasFiscais().Count() == 0 || cdsNotasFiscaisEmitentes->isEmpty())
                 return;
             // The new row gets its nNF and serie when it is posted, from the document
             // gravarItemNoDocumento finds; without a loaded document there would be nowhere to
             // put the item.
             itens->append();
         }},
        {nbEdit, [itens] { if (!itens->isEmpty()) itens->edit(); }},
        {nbPost, [itens] { if (itens->isEditing()) itens->post(); }},
        {nbCancel, [itens] { if (itens->isEditing()) itens->cancel(); }},
        {nbRefresh, [itens] { itens->checkBrowseMode(); }},
    };
    for (const auto &[b, fn] : acoes) {
        // The function is copied into the handler, because the array it comes from is local and
        // gone by the time a button is clicked.
        Handlers::connect(b, &QToolButton::clicked, this, [this, fn = fn] {
            // Set before the action runs, whichever button it was. gravarItemNoDocumento refuses
            // an inserted row while this is false, so an insertion that did not start from these
            // buttons adds nothing to the nota. FormShow and carregaItens set it back.
            bInserirItemManual = true;
            fn();
        });
    }
}

void TfrmImportaXMLNfe::montarItens(QWidget *pagina)
{
    auto *l = new QVBoxLayout(pagina);
    auto *gbItens = nomeado(new QGroupBox(QStringLiteral("Itens"), pagina), "gbItens");
    auto *li = new QVBoxLayout(gbItens);
    GridItens = nomeado(new DataGrid(gbItens), "GridItens");
    GridItens->setDataSet(cdsNFeItens);
    GridItens->dataModel()->setColumns(
        {QStringLiteral("cProd"), QStringLiteral("xProd"), QStringLiteral("uCom"), QStringLiteral("qCom"),
         QStringLiteral("vUnCom"), QStringLiteral("xTotalItem"), QStringLiteral("ID"),
         QStringLiteral("RefFabr"), QStringLiteral("DescProduto")},
        {QStringLiteral("Ref. do Fabricante"), QStringLiteral("Descrição"), QStringLiteral("Unidade"),
         QStringLiteral("Quantidade"), QStringLiteral("Valor Unitário"), QStringLiteral("Total Item"),
         QStringLiteral("Código Marca"), QStringLiteral("KORVA - Ref. Fabricante "),
         QStringLiteral("KORVA - Descrição")});
    // Cells can be typed in directly. The edit stays in the dataset's current row until it is
    // posted, for instance by Enter in eventFilter, and only then reaches the document.
    GridItens->dataModel()->setEditable(true);
    GridItens->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed);
    // A row whose item was fully distributed over de-para products is painted yellow on red. The
    // value is read by row number and not from the current record, because the grid paints rows
    // other than the current one.
    GridItens->dataModel()->setRowStyle([](const ClientDataSet &ds, int row) {
        DataSetModel::RowColors cores;
        const Field *f = ds.findField(QStringLiteral("xDePara"));
        if (f && ds.valueAt(row, f).toString() == QLatin1String("S")) {
            // Both colours are set together; a row without the mark returns them untouched and
            // keeps the grid's usual look.
            cores.background = Qt::red;
            cores.text = Qt::yellow;
        }
        return cores;
    });
    // What the screen finds or computes is shown, not typed; the brand has its picker.
    for (const char *somenteLeitura : {"xTotalItem", "RefFabr", "DescProduto", "ID"})
        cdsNFeItens->fieldByName(QString::fromLatin1(somenteLeitura))->setReadOnly(true);
    GridItens->installEventFilter(this);
    li->addWidget(GridItens, 1);

    // A child of the viewport, not of the grid, because visualRect() gives cell positions in
    // viewport coordinates and posicionarMarcaGrid uses them as they come.
    cbMarcaGrid = nomeado(new LookupCombo(GridItens->viewport()), "cbMarcaGrid");
    cbMarcaGrid->setList(cdsProduto_Marca, QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    cbMarcaGrid->setMinimumContentsLength(8);
    cbMarcaGrid->hide();
    Handlers::connect(cbMarcaGrid, &LookupCombo::keyChanged, this, [this] {
        // Acts when the user changes the picker over a cell. A key change while it is hidden is
        // ignored, and so is one with no item row to receive it.
        if (!cbMarcaGrid->isVisible() || !cbMarcaGrid->hasKey() || cdsNFeItens->isEmpty())
            return;
        cdsProduto_Marca->locate(QStringLiteral("ID"), cbMarcaGrid->key());
        if (!cdsNFeItens->isEditing())
            cdsNFeItens->edit();
        // The brand is written but not posted here: the row stays in edit state, so the user can
        // go on to other cells and post them together.
        gravar(cdsNFeItens, "ID", cbMarcaGrid->key().toInt());
    });
    // Connected after setDataSet above because a Qt view creates a new selection model when it is
    // given a model, and a connection made to the earlier one would no longer fire.
    connect(GridItens->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { posicionarMarcaGrid(); });

    auto *rodape = new QHBoxLayout;
    montarNavegador(gbItens);
    rodape->addWidget(DBNavigator1);
    lblDePara = link(QStringLiteral("De - Para"), gbItens, "lblDePara");
    rodape->addWidget(lblDePara);
    rodape->addStretch();
    li->addLayout(rodape);
    l->addWidget(gbItens, 3);

    // The de-para panel: its upper rows repeat the nota's item, the lower ones take a product and
    // a quantity, and the grid lists the parts recorded so far. It shares the tab with the items
    // and takes space once lblDeParaClick shows it.
    pnlDePara = nomeado(new QFrame(pagina), "pnlDePara");
    pnlDePara->setFrameShape(QFrame::StyledPanel);
    auto *pd = new QGridLayout(pnlDePara);
    lblItemDePara = rotulo(QString(), pnlDePara, "lblItemDePara");
    lblQuantidadeItem = rotulo(QString(), pnlDePara, "lblQuantidadeItem");
    lblValorUnitItem = rotulo(QString(), pnlDePara, "lblValorUnitItem");
    lblValorTotalItem = rotulo(QString(), pnlDePara, "lblValorTotalItem");
    lblRefKorvaItem = rotulo(QString(), pnlDePara, "lblRefKorvaItem");
    QFont negrito = lblItemDePara->font();
    negrito.setBold(true);
    lblItemDePara->setFont(negrito);
    pd->addWidget(rotulo(QStringLiteral("Item:"), pnlDePara, "lblItem"), 0, 0);
    pd->addWidget(lblItemDePara, 0, 1, 1, 5);
    pd->addWidget(rotulo(QStringLiteral("Quantidade:"), pnlDePara, "lblQtdItem"), 1, 0);
    pd->addWidget(lblQuantidadeItem, 1, 1);
    pd->addWidget(rotulo(QStringLiteral("Valor Unit.:"), pnlDePara, "lblVlUnitItem"), 1, 2);
    pd->addWidget(lblValorUnitItem, 1, 3);
    pd->addWidget(rotulo(QStringLiteral("Valor Total:"), pnlDePara, "lblVlTotalItem"), 1, 4);
    pd->addWidget(lblValorTotalItem, 1, 5);
    pd->addWidget(lblRefKorvaItem, 2, 0, 1, 6);

    pd->addWidget(rotulo(QStringLiteral("Ref. Fabricante"), pnlDePara, "lblRefFabricante"), 3, 0);
    pd->addWidget(rotulo(QStringLiteral("Descrição"), pnlDePara, "lblDescricao"), 3, 2);
    pd->addWidget(rotulo(QStringLiteral("Quantidade"), pnlDePara, "lblQuantidade"), 3, 4);
    edtRefFabricante = edit(pnlDePara, "edtRefFabricante");
    edtRefFabricante->setMaxLength(100);
    btnLocalizarProduto = nomeado(new QToolButton(pnlDePara), "btnLocalizarProduto");
    btnLocalizarProduto->setText(QStringLiteral("..."));
    btnLocalizarProduto->setToolTip(QStringLiteral("Clique para abrir a tela de consulta Produtos..."));
    edtDescricao = edit(pnlDePara, "edtDescricao");
    edtDescricao->setMaxLength(200);
    edtQuantidade = edit(pnlDePara, "edtQuantidade", false, 110);
    // Read as a person types it ("1.000" is a thousand, "2.5" two and a half).
    EntryBehaviour::typedNumber(edtQuantidade, 0, 0, QStringLiteral("Quantidade"));
    pd->addWidget(edtRefFabricante, 4, 0);
    pd->addWidget(btnLocalizarProduto, 4, 1);
    pd->addWidget(edtDescricao, 4, 2, 1, 2);
    pd->addWidget(edtQuantidade, 4, 4);
    btnGravarItem = botao(QStringLiteral("Gravar Item"), pnlDePara, "btnGravarItem");
    btnVoltar = botao(QStringLiteral("Voltar"), pnlDePara, "btnVoltar");
    pd->addWidget(btnGravarItem, 4, 5);
    pd->addWidget(btnVoltar, 4, 6);
    chkManterDados = nomeado(new QCheckBox(QStringLiteral("Manter os dados nos campos abaixo após "
                                                          "\"Gravar Item\""),
                                           pnlDePara),
                             "chkManterDados");
    pd->addWidget(chkManterDados, 5, 0, 1, 4);
    GridDePara = nomeado(new DataGrid(pnlDePara), "GridDePara");
    GridDePara->setReadOnly(true);
    GridDePara->setMinimumHeight(90);
    pd->addWidget(GridDePara, 6, 0, 1, 7);
    pd->setColumnStretch(0, 2);
    pd->setColumnStretch(2, 3);
    pd->setColumnStretch(3, 2);
    // The three calls form one chain, reference, description, quantity, then "Gravar Item",
    // leaving out the "..." button so that repeated entry flows from field to field by Tab.
    setTabOrder(edtRefFabricante, edtDescricao);
    setTabOrder(edtDescricao, edtQuantidade);
    setTabOrder(edtQuantidade, btnGravarItem);
    pnlDePara->hide();
    l->addWidget(pnlDePara, 2);

    Handlers::connect(lblDePara, &QLabel::linkActivated, this, [this] { lblDeParaClick(); });
    Handlers::connect(btnVoltar, &QPushButton::clicked, this, [this] { btnVoltarClick(); });
    Handlers::connect(btnLocalizarProduto, &QToolButton::clicked, this, [this] { btnLocalizarProdutoClick(); });
    Handlers::connect(btnGravarItem, &QPushButton::clicked, this, [this] { btnGravarItemClick(); });
}

// Builds the tab of registered products. The two pickers at the top use lists that FormShow loads,
// while the grid shows a dataset shared through referenceLookups(), not one owned by this screen.
void TfrmImportaXMLNfe::montarProdutosKorva(QWidget *pagina)
{
    auto *l = new QVBoxLayout(pagina);
    auto *g = new QGridLayout;
    g->addWidget(rotulo(QStringLiteral("Definir Setor para os novos produtos:"), pagina, "lblSetor"), 0, 0);
    cbSetor = nomeado(new LookupCombo(pagina), "cbSetor");
    cbSetor->setList(cdsSetorLista, QStringLiteral("IDSETOR"), QStringLiteral("DESCRICAO"));
    g->addWidget(cbSetor, 0, 1);
    btnAplicarSetor = botao(QStringLiteral("Aplicar"), pagina, "btnAplicarSetor");
    g->addWidget(btnAplicarSetor, 0, 2);
    g->addWidget(rotulo(QStringLiteral("Definir Sub Setor para os novos itens:"), pagina, "lblSubSetor"), 1, 0);
    cbSubSetor = nomeado(new LookupCombo(pagina), "cbSubSetor");
    cbSubSetor->setList(cdsSubSetorLista, QStringLiteral("IDSUBSETOR"), QStringLiteral("DESCRICAO"));
    g->addWidget(cbSubSetor, 1, 1);
    btnAplicarSubSetor = botao(QStringLiteral("Aplicar"), pagina, "btnAplicarSubSetor");
    g->addWidget(btnAplicarSubSetor, 1, 2);
    g->setColumnStretch(3, 1);
    // The subsector controls start disabled, while those for the sector can be used from the
    // start.
    cbSubSetor->setEnabled(false);
    btnAplicarSubSetor->setEnabled(false);
    l->addLayout(g);

    GridProdutosKORVA = nomeado(new DataGrid(pagina), "GridProdutosKORVA");
    GridProdutosKORVA->setDataSet(referenceLookups().cdsProduto);
    GridProdutosKORVA->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("CODBAR"), QStringLiteral("DESCRICAOLONGA"),
         QStringLiteral("REFFABRICANTE"), QStringLiteral("PRCOMPRA"), QStringLiteral("ID_PRODUTOSETOR"),
         QStringLiteral("ID_PRODUTOSUBSETOR")},
        {QStringLiteral("Código"), QStringLiteral("Código de Barras"), QStringLiteral("Descrição"),
         QStringLiteral("Ref. Fabricante"), QStringLiteral("Preço de Compra"), QStringLiteral("Id do Setor"),
         QStringLiteral("Id do Sub Setor")});
    GridProdutosKORVA->setReadOnly(true);
    l->addWidget(GridProdutosKORVA, 1);

    Handlers::connect(btnAplicarSetor, &QPushButton::clicked, this, [this] { btnAplicarSetorClick(); });
    Handlers::connect(btnAplicarSubSetor, &QPushButton::clicked, this, [this] { btnAplicarSubSetorClick(); });
}

// --- showing -------------------------------------------------------------------------------------

void TfrmImportaXMLNfe::showEvent(QShowEvent *event)
{
    // Calls QDialog directly and then runs FormShow for a real opening. A spontaneous event comes
    // from the window system, for example when a minimised window is restored; reacting to it
    // would empty the items the user is working on.
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Handlers::run([this] { FormShow(); });
}

// Prepares the screen each time it opens: loads the brand, sector and subsector lists, empties
// what an earlier use left in the items and de-para sets, and resets the counters. A picker is
// refilled after its dataset is opened, since it lists the rows present at that moment.
void TfrmImportaXMLNfe::FormShow()
{
    PageControl->setCurrentIndex(0);
    productsData().Localiza_Produto_Marca(QString());
    cbMarca->refill();
    // Starts with a brand selected when the registry has one. The choice matters from the first
    // load on, because produtoDaReferencia searches for products within the selected brand.
    if (!productsData().cdsProduto_Marca->isEmpty())
        cbMarca->setKey(
            productsData().cdsProduto_Marca->fieldByName(QStringLiteral("ID"))->value());
    SqlConnection &conexao = *serverConnections().Conexao;
    cdsProduto_Marca->openFetched(ClientDataSet::fetch(
        conexao, {QStringLiteral("select ID, DESCRICAO from PRODUTO_MARCA order by DESCRICAO"), {}}));
    cbMarcaGrid->refill();
    productsData().SelecionarTodosSetorProdutoCDS();
    cdsSetorLista->openFetched(ClientDataSet::fetch(
        conexao, {QStringLiteral("select IDSETOR, DESCRICAO from PRODUTOSETOR order by DESCRICAO"), {}}));
    cbSetor->refill();
    cdsSubSetorLista->openFetched(ClientDataSet::fetch(
        conexao, {QStringLiteral("select IDSUBSETOR, IDSETOR, DESCRICAO from PRODUTOSUBSETOR "
                                 "order by DESCRICAO"),
                  {}}));
    cbSubSetor->refill();

    cdsNFeItens->emptyDataSet();
    ClientDataSet *dePara = invoicingData().cdsItemDePara;
    // The de-para set belongs to invoicingData() and may already exist from an earlier opening;
    // creating it is needed just the first time.
    if (!dePara->active())
        dePara->createDataSet();
    // deParaDoItem leaves this set filtered to one item. The filter is lifted before emptying, so
    // that rows of other items are cleared as well and not just the visible ones.
    dePara->setFiltered(false);
    dePara->emptyDataSet();
    // The grid is bound here and not in montarItens because the dataset may not have been created
    // before this point.
    GridDePara->setDataSet(dePara);
    GridDePara->dataModel()->setColumns(
        {QStringLiteral("cRefFabrDePara"), QStringLiteral("cDescrDePara"), QStringLiteral("uQuantDePara"),
         QStringLiteral("uValorUnitDePara")},
        {QStringLiteral("Ref. Fabricante"), QStringLiteral("Descrição"), QStringLiteral("Quantidade"),
         QStringLiteral("Valor Unit.")});
    bInserirItemManual = false;
    nQtdeTotalItens = 0;
}

int TfrmImportaXMLNfe::marcaSelecionada() const
{
    // 0 stands for "no brand", the same value carregaItens writes into a new item's ID, so callers
    // need no separate test for an empty picker.
    return cbMarca->hasKey() ? cbMarca->key().toInt() : 0;
}

// --- loading a file ------------------------------------------------------------------------------

void TfrmImportaXMLNfe::ac_abrirExecute()
{
    QFileDialog AbrirXML(this, QStringLiteral("Abrir XML"), QString(),
                         QStringLiteral("xml nfe (*.xml);;txt nfe (*.txt)"));
    AbrirXML.setObjectName(QStringLiteral("AbrirXML"));
    AbrirXML.setFileMode(QFileDialog::ExistingFile);
    AbrirXML.setDefaultSuffix(QStringLiteral("xml"));
    // Cancelling the dialog returns before anything is touched: a file loaded earlier stays on
    // screen and can still be worked on.
    if (ModalRunner::exec(&AbrirXML) != QDialog::Accepted || AbrirXML.selectedFiles().isEmpty())
        return;
    AbrirArquivo(AbrirXML.selectedFiles().constFirst());
}

// Returns the screen to having no document: parsed notas, chosen supplier, grids, totals,
// signature text and actions. AbrirArquivo and its helpers call it before each refusal message, so
// nothing of a refused file remains behind the warning.
void TfrmImportaXMLNfe::limparTela()
{
    m_tucaNFe->NotasFiscais().Clear();
    // The supplier picked by "Trocar Emitente" belongs to the file that was open; kept, it would
    // be attached to the next one.
    m_idFornecedorEscolhido = 0;
    cdsNotasFiscaisEmitentes->emptyDataSet();
    cdsNotasFiscaisDestinatatios->emptyDataSet();
    cdsNFeItens->setFiltered(false);
    cdsNFeItens->emptyDataSet();
    nQtdeTotalItens = 0;
    for (QLineEdit *e : {edtQtdeNotas, edtQtdeItens, edtValorTotalNota, edtQtdeTotalItens})
        e->clear();
    lblAssinatura->clear();
    lblAssinatura->hide();
    // Nothing is left to include, update or import.
    for (QAction *a : {ac_inlcuirnovos, ac_Atualizar, ac_importarNfe})
        a->setEnabled(false);
}

// Shows the verdict above the tabs, green when the issuers were confirmed and bold red otherwise.
// It stays visible while the user works, after the one-time warning has been dismissed.
void TfrmImportaXMLNfe::mostrarAssinatura(bool confirmada, const QString &texto)
{
    lblAssinatura->setText(texto);
    lblAssinatura->setStyleSheet(confirmada ? QStringLiteral("color: #1b6e20;")
                                            : QStringLiteral("color: #b00020; font-weight: bold;"));
    lblAssinatura->show();
}

// Checks every loaded nota first and decides afterwards, so a message can list all the affected
// notas. The outcomes are ranked: a missing or failing signature, then a signature by another
// holder, both of which refuse the whole file; then an unconfirmed authorisation and an
// unconfirmed issuer, which warn and let the load go on. One bad nota among twenty therefore
// refuses all twenty.
void TfrmImportaXMLNfe::conferirAssinaturas()
{
    TNotasFiscais &notas = m_tucaNFe->NotasFiscais();
    // Built once and used for every nota, so the authorities file is not tied to the loop below.
    const IssuerCertificateChecker autoridades(VendaFiscal::arquivoAutoridades());
    QStringList alteradas, deOutros, naoConfirmadas, semAutorizacao;
    QString confirmada;
    {
        // The block ends before the messages, which closes the wait window first.
        EsperaImportacao espera(kConferindo, notas.Count());
        for (int i = 0; i < notas.Count(); ++i) {
            NotaFiscal &nota = notas[i];
            const QString numero = QStringLiteral("NF-e %1: ").arg(nota.NFe().Ide.nNF);
            const IssuerCertificateCheck r = nota.VerificarEmitente(autoridades);
            switch (r.verdict) {
            case IssuerCertificateCheck::Verdict::NotIntact:
                alteradas << nota.ErroValidacao().trimmed();
                break;
            case IssuerCertificateCheck::Verdict::OtherHolder:
                deOutros << numero + r.reason;
                break;
            case IssuerCertificateCheck::Verdict::Unconfirmed:
                naoConfirmadas << numero + r.reason;
                break;
            case IssuerCertificateCheck::Verdict::Confirmed:
                // Keeps the last confirmed holder. The text is used only when the file has a
                // single nota; for several, the final message gives their count.
                confirmada = r.holder + QStringLiteral(" (") + documentoFormatado(r.number)
                    + QLatin1Char(')');
                break;
            }
            // The protocol that came with the nota vouches for its authorisation only when it
            // names this very nota and authorises it.
            const QString protocolo =
                nota.NFe().procNFe.problemaComAChave(nota.NFe().infNFe.ID);
            // An empty answer means that the protocol fits this nota. This is collected apart from
            // the verdict above, so a nota with a confirmed issuer can still end up in
            // semAutorizacao.
            if (!protocolo.isEmpty())
                semAutorizacao << numero + protocolo;
            espera.progresso(i + 1, kConferindo + QString::number(nota.NFe().Ide.nNF));
        }
    }
    // The issuer's signature is what vouches for the document: without one that verifies,
    // or with one made by somebody else, nothing of the file is shown or imported.
    if (!alteradas.isEmpty()) {
        // The screen is cleared before the warning opens, and abortSilently then leaves by an
        // exception that AbrirArquivo passes on without a second message.
        limparTela();
        Messages::warning(QStringLiteral("Atenção... A assinatura digital do XML da NF-e "
                                         "está ausente ou não confere. O arquivo não será "
                                         "importado.\n")
                          + linhas(alteradas));
        abortSilently();
    }
    if (!deOutros.isEmpty()) {
        limparTela();
        Messages::warning(QStringLiteral("Atenção... A NF-e foi assinada com o certificado de "
                                         "outra pessoa, não do emitente. O arquivo não será "
                                         "importado.\n")
                          + linhas(deOutros));
        abortSilently();
    }
    if (!semAutorizacao.isEmpty()) {
        // The label has room for one reason: the first is given in full and the others are
        // counted. With four notas affected it ends in "(e mais 3 notas)". The warning that
        // follows lists up to eight.
        mostrarAssinatura(false, QStringLiteral("ATENÇÃO: a autorização da nota NÃO foi "
                                                "confirmada: ")
                                     + semAutorizacao.first()
                                     + (semAutorizacao.size() > 1
                                            ? QStringLiteral(" (e mais %1 notas)")
                                                  .arg(semAutorizacao.size() - 1)
                                            : QString()));
        Messages::warning(QStringLiteral("Atenção... O protocolo de autorização que acompanha a "
                                         "NF-e não autoriza esta nota: a autorização não foi "
                                         "confirmada.\n")
                          + linhas(semAutorizacao)
                          + QStringLiteral("\nConfira a nota com o fornecedor antes de importá-la."));
        // Returns instead of aborting: the nota is shown, with the red text above it. Returning
        // here also means that the unconfirmed-issuer message below is not shown for the same
        // file.
        return;
    }
    if (!naoConfirmadas.isEmpty()) {
        mostrarAssinatura(false, QStringLiteral("ATENÇÃO: só a integridade do XML foi conferida; "
                                                "o emitente NÃO foi confirmado. ")
                                     + naoConfirmadas.first()
                                     + (naoConfirmadas.size() > 1
                                            ? QStringLiteral(" (e mais %1 notas)")
                                                  .arg(naoConfirmadas.size() - 1)
                                            : QString()));
        Messages::warning(QStringLiteral("Atenção... Só a integridade do XML da NF-e foi "
                                         "conferida: o emitente não foi confirmado.\n")
                          + linhas(naoConfirmadas)
                          + QStringLiteral("\nConfira a nota com o fornecedor antes de importá-la."));
        // As above, the load goes on; the return keeps the green confirmation below from replacing
        // the red text.
        return;
    }
    // Reached when the four lists are empty, so each nota here has an intact signature, a
    // confirmed issuer and a protocol that raised no objection.
    mostrarAssinatura(true, notas.Count() == 1
                                ? QStringLiteral("Assinatura digital conferida: certificado "
                                                 "ICP-Brasil de %1, válido na emissão da nota.")
                                      .arg(confirmada)
                                : QStringLiteral("Assinaturas digitais conferidas: as %1 notas "
                                                 "foram assinadas com certificados ICP-Brasil "
                                                 "dos seus emitentes, válidos na emissão.")
                                      .arg(notas.Count()));
}

// Loads one file from start to finish. Reading and checking run inside the try, where failures
// become messages; filling the grids comes after it, once the document has been accepted. The
// order matters further down too: carregaItens needs the parsed notas, preencherResumo the
// quantity that carregaItens sums, and filtrarDocumentoAtual the issuer row that carregaCabecalho
// leaves current.
void TfrmImportaXMLNfe::AbrirArquivo(const QString &caminho)
{
    TNotasFiscais &notas = m_tucaNFe->NotasFiscais();
    notas.Clear();
    m_idFornecedorEscolhido = 0;
    const QFileInfo arquivo(caminho);
    // Decided from the size on disk, so an oversized file costs no memory. A missing file has size
    // 0 here and goes on to the reader, whose failure is reported below.
    if (arquivo.size() > kTamanhoMaximoArquivo) {
        limparTela();
        Messages::warning(QStringLiteral("Atenção... O arquivo %1 tem %2 MB, mais que os %3 MB "
                                         "que um arquivo de NF-e pode ter. Ele não será lido.")
                              .arg(arquivo.fileName(),
                                   Format::formatFloat(QStringLiteral("#,##0.0"),
                                                       double(arquivo.size()) / (1024 * 1024)))
                              .arg(kMaximoMB));
        abortSilently();
    }
    // The suffix decides the reader, in upper or lower case; a suffix other than xml takes the
    // text path.
    const bool xml = arquivo.suffix().toUpper() == QLatin1String("XML");
    try {
        if (xml) {
            {
                // The gauge has 1000 steps whatever the size of the file, because the number of
                // notas is unknown until it has been read.
                EsperaImportacao espera(kLendoArquivo, 1000);
                struct Progresso
                {
                    TNotasFiscais &notas;
                    // The callback refers to espera and other locals by reference. This object is
                    // declared after espera, so it is destroyed first and removes the callback
                    // while the window still exists, also when the reading throws.
                    ~Progresso() { notas.AoLerDocumento = nullptr; }
                } progresso{notas};
                notas.AoLerDocumento = [&](qint64 lidos, qint64 total) {
                    // Progress in thousandths: 3 MB read of 12 MB gives 250. The product is made
                    // in qint64, since 32 MB times 1000 does not fit in 32 bits. A total of 0
                    // would divide by zero, so it counts as no progress.
                    espera.progresso(total > 0 ? int(lidos * 1000 / total) : 0,
                                     kLendoArquivo + QStringLiteral(" %1 lidas")
                                                         .arg(notas.Count()));
                };
                // The limit in bytes, 1024 * 1024 = 1,048,576 for one nota. It is set before
                // LoadFromFile, as is the flag below, since both govern that read.
                notas.TamanhoMaximoDocumento = kMaximoKBNota * 1024;
                // Each nota is parsed once: its signature is checked on the tree its values
                // are read from.
                notas.ConferirAssinaturasAoLer = true;
                notas.LoadFromFile(caminho);
            }
            for (const auto &nota : notas) {
                // Checked after the read but before the signatures and the grids: a nota of
                // exactly 990 items passes, one of 991 refuses the file.
                if (nota->NFe().Det.Count() > kMaximoItens) {
                    limparTela();
                    Messages::warning(QStringLiteral("Atenção... A NF-e %1 tem %2 itens; uma NF-e "
                                                     "tem no máximo %3. O arquivo não será "
                                                     "importado.")
                                          .arg(nota->NFe().Ide.nNF)
                                          .arg(nota->NFe().Det.Count())
                                          .arg(kMaximoItens));
                    abortSilently();
                }
            }
            // A file that parses but holds no nota skips the check and is refused after the try
            // block.
            if (notas.Count() > 0)
                conferirAssinaturas();
        } else {
            NotaFiscal &nota = notas.Add();
            TNFeRTXT leitor(nota.NFe());
            // A failed read is thrown as an Error with an empty message, which the handler below
            // turns into the plain "Arquivo não pode ser lido!" without a second line.
            if (!leitor.CarregarArquivo(caminho) || !leitor.LerTxt())
                throw Error(QString());
            // The text layout carries no signature, so conferirAssinaturas is not called, and the
            // label says in red that nothing was checked.
            mostrarAssinatura(false, QStringLiteral("Arquivo TXT: não traz assinatura digital; nem a "
                                                    "integridade nem o emitente da nota foram "
                                                    "conferidos."));
        }
    } catch (const AbortError &) {
        // The refusals inside the try have already told the user why and cleared the screen.
        // Passing them on first keeps the later clauses from adding a general message.
        throw;
    } catch (const DocumentoGrande &e) {
        // Gets its own clause because the exception says which nota was too large and by how much,
        // so the user can find it in a file of many.
        limparTela();
        Messages::warning(QStringLiteral("Atenção... O arquivo %1 traz uma nota (a %2ª do arquivo) "
                                         "de %3 KB, mais que os %4 KB que uma NF-e pode ter. O "
                                         "arquivo não será importado.")
                              .arg(arquivo.fileName())
                              .arg(e.posicao)
                              .arg(Format::formatFloat(QStringLiteral("#,##0"),
                                                       double(e.tamanho) / 1024))
                              .arg(kMaximoKBNota));
        abortSilently();
    } catch (const Error &e) {
        // A file that cannot be read leaves nothing of itself, nor of the previous file, on
        // the screen; what the reader found wrong is told.
        limparTela();
        Messages::warning(e.message().trimmed().isEmpty()
                              ? QStringLiteral("Arquivo não pode ser lido!")
                              : QStringLiteral("Arquivo não pode ser lido!\n")
                                    + e.message().trimmed());
        abortSilently();
    } catch (const std::exception &) {
        limparTela();
        Messages::warning(QStringLiteral("Arquivo não pode ser lido!"));
        abortSilently();
    }
    if (notas.Count() == 0) {
        limparTela();
        Messages::warning(QStringLiteral("Arquivo não pode ser lido!"));
        abortSilently();
    }

    // Called outside the try: if the user declines the recipient question there, the abort goes
    // straight to the caller with the screen already cleared.
    carregaCabecalho();
    carregaItens();
    ac_inlcuirnovos->setEnabled(true);
    preencherResumo();
    filtrarDocumentoAtual();
    // A setting of the installation can make the supplier choice part of each import. It comes
    // last because lblTrocarEmitenteClick edits the current issuer row, which must exist by then.
    const QString trocar = LerValorIni(PastaExecutavel() + QStringLiteral("ConfigCaminhos.ini"),
                                       QStringLiteral("ImportaXML"), QStringLiteral("TROCAR_EIMTENTE"));
    if (trocar.trimmed().toUpper() == QLatin1String("SIM"))
        lblTrocarEmitenteClick();
}

// Fills the four totals from two scopes: the item count and total value are those of the first
// nota, while the quantity adds up the items of the whole file. For two notas with 3 and 5 items
// the boxes show 2 notas and 3 items, but the quantity of all eight.
void TfrmImportaXMLNfe::preencherResumo()
{
    TNotasFiscais &notas = m_tucaNFe->NotasFiscais();
    if (notas.Count() == 0)
        return;
    const TNFe &primeira = notas[0].NFe();
    edtQtdeNotas->setText(Format::formatFloat(QStringLiteral("#0"), notas.Count()));
    edtQtdeItens->setText(Format::formatFloat(QStringLiteral("#0"), primeira.Det.Count()));
    edtValorTotalNota->setText(
        Format::formatFloat(QStringLiteral("#,##0.00"), primeira.Total.ICMSTot.vNF.toDouble()));
    edtQtdeTotalItens->setText(Format::formatFloat(QStringLiteral("#,##0.0000"), nQtdeTotalItens));
}

void TfrmImportaXMLNfe::filtrarDocumentoAtual()
{
    if (cdsNotasFiscaisEmitentes->isEmpty())
        return;
    // Builds a filter such as nNF = '123' and serie = '1' from the current issuer row. Both fields
    // are text, hence the quotes.
    const QString filtro = QStringLiteral(" nNF = ") + QuotedStr(txt(cdsNotasFiscaisEmitentes, "nNF"))
        + QStringLiteral(" and serie = ") + QuotedStr(txt(cdsNotasFiscaisEmitentes, "serie"));
    cdsNotasFiscaisDestinatatios->setFilter(filtro);
    cdsNotasFiscaisDestinatatios->setFiltered(true);
    cdsNFeItens->setFilter(filtro);
    cdsNFeItens->setFiltered(true);
    // Changing the filter may leave the cursor anywhere, so it goes to the first item of the nota;
    // with the filter on, record numbers count within that nota.
    cdsNFeItens->first();
}

void TfrmImportaXMLNfe::GridEmitentesCellClick()
{
    filtrarDocumentoAtual();
}

// Fills issuers and recipients with one row per nota, then compares the first nota's recipient
// with the current company. A mismatch is a question, not a refusal: declining clears the screen
// and aborts the load, accepting goes on to the items.
void TfrmImportaXMLNfe::carregaCabecalho()
{
    EsperaImportacao espera(kAguardeNotas, m_tucaNFe->NotasFiscais().Count());
    cdsNotasFiscaisEmitentes->emptyDataSet();
    // A filter left by the previous file is lifted before the set is emptied and refilled.
    cdsNotasFiscaisDestinatatios->setFiltered(false);
    cdsNotasFiscaisDestinatatios->emptyDataSet();
    int lidas = 0;
    {
        // The inner block bounds the time the grids are silent: they are enabled again before the
        // cursor moves and before a question can appear.
        const GradesEmEspera grades{cdsNotasFiscaisEmitentes, cdsNotasFiscaisDestinatatios};
        for (const auto &nota : m_tucaNFe->NotasFiscais()) {
            const TNFe &nfe = nota->NFe();
            const QString nNF = QString::number(nfe.Ide.nNF);
            const QString serie = QString::number(nfe.Ide.serie);
            ClientDataSet *e = cdsNotasFiscaisEmitentes;
            e->append();
            gravar(e, "nNF", nNF);
            gravar(e, "serie", serie);
            gravar(e, "dEmi", nfe.Ide.dEmi.date());
            gravar(e, "CNPJ", nfe.Emit.CNPJCPF);
            gravar(e, "xNome", nfe.Emit.xNome);
            gravar(e, "IE", nfe.Emit.IE);
            gravar(e, "xFant", nfe.Emit.xFant);
            e->post();
            ClientDataSet *d = cdsNotasFiscaisDestinatatios;
            d->append();
            gravar(d, "nNF", nNF);
            gravar(d, "serie", serie);
            gravar(d, "CNPJ", nfe.Dest.CNPJCPF);
            gravar(d, "xNome", nfe.Dest.xNome);
            gravar(d, "IE", nfe.Dest.IE);
            gravar(d, "vProd", nfe.Total.ICMSTot.vProd.toDouble());
            gravar(d, "vNF", nfe.Total.ICMSTot.vNF.toDouble());
            d->post();
            espera.progresso(++lidas, kAguardeNotas + nNF);
        }
    }
    cdsNotasFiscaisEmitentes->first();

    TNotasFiscais &notas = m_tucaNFe->NotasFiscais();
    if (notas.Count() > 0) {
        const QString destinatario = FormataCNPJ(notas[0].NFe().Dest.CNPJCPF);
        const QString empresa = cnpjEmpresaAtual();
        // Compared by digits, so 12.345.678/0001-90 in the registry matches 12345678000190 in the
        // XML. A company without digits in its CNPJ counts as different, so the question is asked.
        if (Format::onlyDigits(empresa).isEmpty()
            || Format::onlyDigits(destinatario) != Format::onlyDigits(empresa)) {
            espera.fechar();
            if (!Messages::confirm(QStringLiteral("O CNPJ do destinatário do XML da NF-e (") + destinatario
                                   + QStringLiteral(") é diferente do CNPJ da empresa atual (") + empresa
                                   + QStringLiteral("). Deseja continuar?"))) {
                limparTela();
                abortSilently();
            }
            // The wait window was closed for the question, so the success text is skipped on this
            // path.
            return;
        }
    }
    espera.finalizado();
}

int TfrmImportaXMLNfe::produtoDaReferencia(const QString &referencia) const
{
    // Looks for a product of the selected brand and the current company with this manufacturer's
    // reference. The values travel as parameters, since the reference comes from a supplier's file
    // and may hold quotes.
    productsData().LocalizaProdutoEmpresa(
        QStringLiteral(" and p.REFFABRICANTE = :pa0 and p.id_produto_marca = :pa1"
                       " and pe.id_empresa = :pa2"),
        {referencia, marcaSelecionada(), clientSession().idEmpresa_DM});
    ClientDataSet *p = productsData().cdsConsProduto;
    if (!p->active() || p->isEmpty())
        return 0;
    // Leaves cdsConsProduto on the first match. carregaItens reads the reference and description
    // from that row right after the call, so nothing may move the dataset in between.
    p->first();
    return p->fieldByName(QStringLiteral("ID"))->asInteger();
}

// Fills the item grid from all the notas and finds a registered product for each supplier code.
// The rows are added nota by nota in document order, and gravarItemNoDocumento later relies on
// that order to match a row with its item.
void TfrmImportaXMLNfe::carregaItens()
{
    int totalItens = 0;
    for (const auto &nota : m_tucaNFe->NotasFiscais())
        totalItens += nota->NFe().Det.Count();
    EsperaImportacao espera(kAguardeItens, totalItens);
    // A supplier's code recurs from nota to nota: each is looked up once per load.
    struct Catalogo
    {
        QString referencia;
        QString descricao;
    };
    // Keyed by the supplier's code alone, which is enough because the brand and company that also
    // decide the match are the same throughout the load.
    QHash<QString, Catalogo> catalogo;
    int lidos = 0;
    bInserirItemManual = false;
    nQtdeTotalItens = 0;
    ClientDataSet *itens = cdsNFeItens;
    // The filter must be off while loading: rows of the other notas are appended as well, and
    // emptying must reach rows that were hidden.
    itens->setFiltered(false);
    itens->emptyDataSet();
    m_gravandoItem = true; // the rows come from the documents: nothing to write back
    try {
        // Inside the try, so the grids are enabled again before the catch clause or the lines
        // after it run.
        const GradesEmEspera grades{itens};
        for (const auto &nota : m_tucaNFe->NotasFiscais()) {
            const TNFe &nfe = nota->NFe();
            for (int i = 0; i < nfe.Det.Count(); ++i) {
                const TProd &prod = nfe.Det[i].Prod;
                itens->append();
                gravar(itens, "cProd", prod.cProd);
                gravar(itens, "xProd", prod.xProd);
                gravar(itens, "uCom", prod.uCom);
                gravar(itens, "qCom", prod.qCom.toDouble());
                // Summed from the documents and not from the grid, so the total covers the notas
                // that the filter will hide.
                nQtdeTotalItens += prod.qCom.toDouble();
                gravar(itens, "vUnCom", prod.vUnCom);
                gravar(itens, "cEAN", prod.cEAN);
                gravar(itens, "ID", 0);
                gravar(itens, "nNF", QString::number(nfe.Ide.nNF));
                gravar(itens, "serie", QString::number(nfe.Ide.serie));
                espera.progresso(++lidos, kAguardeItens + prod.cProd);
                auto achado = catalogo.constFind(prod.cProd);
                // A code without a product is stored too, with empty texts, so a supplier's
                // unknown code that occurs in 500 items costs one query, not 500.
                if (achado == catalogo.cend()) {
                    Catalogo c;
                    if (produtoDaReferencia(prod.cProd) > 0) {
                        c.referencia = txt(productsData().cdsConsProduto, "REFFABRICANTE");
                        c.descricao = txt(productsData().cdsConsProduto, "DESCRICAOLONGA");
                    }
                    achado = catalogo.insert(prod.cProd, c);
                }
                gravar(itens, "RefFabr", achado->referencia);
                gravar(itens, "DescProduto", achado->descricao);
                itens->post();
            }
        }
    } catch (...) {
        // Were the flag left on after a failure, later edits by the user would be posted to the
        // grid and silently not reach the document.
        m_gravandoItem = false;
        throw;
    }
    m_gravandoItem = false;
    itens->first();
    espera.finalizado();
}

// --- issuer switch -------------------------------------------------------------------------------

void TfrmImportaXMLNfe::lblTrocarEmitenteClick()
{
    if (cdsNotasFiscaisEmitentes->isEmpty()) {
        Messages::warning(QStringLiteral("Nenhuma nota para realizar a troca!"));
        abortSilently();
    }
    bool confirmou = false;
    {
        // The dialog lives in its own block and is gone before its result is used. The chosen
        // supplier is read from the shared cdsConsFornecedor, not from the dialog.
        TfConsultaFornecedor consulta(this);
        ModalRunner::exec(&consulta);
        confirmou = consulta.Confirmou;
    }
    ClientDataSet *f = partyLookups().cdsConsFornecedor;
    if (!confirmou || !f->active() || f->isEmpty())
        return;
    const QString cnpj = txt(f, "CNPJ").trimmed();
    // The CPF column is looked up with findField because the query behind this dataset may not
    // bring it; its absence counts as an empty CPF.
    const QString cpf = f->findField(QStringLiteral("CPF")) ? txt(f, "CPF").trimmed() : QString();
    // The nota's supplier must be someone: a registry row without CNPJ or CPF is not taken.
    if (cnpj.isEmpty() && cpf.isEmpty()) {
        Messages::warning(QStringLiteral("Fornecedor não encontrado! O processo será abortado"));
        abortSilently();
    }
    // Stored only after the checks, so a cancelled or refused choice keeps the earlier supplier.
    // The row shown is changed below, while the issuer data in the parsed nota stays as read.
    m_idFornecedorEscolhido = f->fieldByName(QStringLiteral("ID"))->asInteger();
    ClientDataSet *e = cdsNotasFiscaisEmitentes;
    e->edit();
    gravar(e, "xNome", txt(f, "RAZAOSOCIAL"));
    // A supplier that is a person has no CNPJ, so the CPF goes into the same column; the CNPJ wins
    // when both are filled.
    gravar(e, "CNPJ", cnpj.isEmpty() ? cpf : cnpj);
    gravar(e, "IE", txt(f, "INSESTADUAL"));
    gravar(e, "xFant", txt(f, "NOMEFANTASIA"));
    e->post();
}

// --- items ---------------------------------------------------------------------------------------

void TfrmImportaXMLNfe::gravarItemNoDocumento()
{
    // Set while the screen itself posts rows, as in the load or when marking an item as split.
    // Those posts either come from the document or do not concern it.
    if (m_gravandoItem)
        return;
    ClientDataSet *itens = cdsNFeItens;
    TNotasFiscais &notas = m_tucaNFe->NotasFiscais();
    // The issuer grid has one row per nota in list order, so record 1 is document 0. The range
    // check covers an empty grid, where there is no document to change.
    const int documento = cdsNotasFiscaisEmitentes->recNo() - 1;
    if (documento < 0 || documento >= notas.Count())
        return;
    TNFe &nfe = notas[documento].NFe();
    // Quantities carry four decimals: 1.23456 becomes 1.2346. The rounded figure is used for the
    // comparison, the document and the row, so the three agree.
    const double qCom = Format::roundHalfAway(num(itens, "qCom"), 4);
    const bool novo = itens->state() == DataSetState::Insert;
    if (novo && !bInserirItemManual)
        return;
    TDetCollectionItem *det = nullptr;
    if (novo) {
        // A new item starts as a copy of the document's last one, with product data of its own.
        TDetCollectionItem &item = *nfe.Det.New();
        // New() has already added the empty item, so the previous last one is at Count - 2: with
        // three items before, Count is 4 and index 2 is copied. For the first item of a nota there
        // is nothing to copy.
        if (nfe.Det.Count() > 1)
            item = nfe.Det[nfe.Det.Count() - 2];
        // Must follow the copy, which brings the other item's number along. DI and the total below
        // are replaced for the same reason: they belong to the product copied from.
        item.Prod.nItem = nfe.Det.Count();
        item.Prod.DI = {};
        // For a new item the total comes from what was typed: 3 at 3.333 is 9.999, stored as
        // 10.00. The division further down then starts from this total, so quantity times unit
        // value fits it.
        item.Prod.vProd = Currency::fromDouble(Format::roundHalfAway(num(itens, "vUnCom") * qCom, 2));
        det = &item;
        // Ties the new row to the nota being edited. Without these two values the filter by nNF
        // and serie would hide the row as soon as it is posted.
        gravar(itens, "nNF", QString::number(nfe.Ide.nNF));
        gravar(itens, "serie", QString::number(nfe.Ide.serie));
        gravar(itens, "ID", 0);
    } else {
        // With the filter on, the record number is the place within the nota, in the order in
        // which carregaItens added the items: record 3 is Det[2].
        const int posicao = itens->recNo() - 1;
        if (posicao < 0 || posicao >= nfe.Det.Count())
            return;
        det = &nfe.Det[posicao];
    }
    TProd &prod = det->Prod;
    // Compares the fields that exist in the nota. Brand and registered product are not among them,
    // so a post that changes just the brand leaves the document alone and does not recalculate the
    // unit value.
    const bool mudou = novo || prod.cProd != txt(itens, "cProd") || prod.xProd != txt(itens, "xProd")
        || prod.uCom != txt(itens, "uCom") || prod.cEAN != txt(itens, "cEAN")
        || prod.qCom != Currency::fromDouble(qCom)
        || std::abs(prod.vUnCom - num(itens, "vUnCom")) > 1e-9;
    if (!mudou)
        return;
    prod.cProd = txt(itens, "cProd");
    prod.xProd = txt(itens, "xProd");
    prod.uCom = txt(itens, "uCom");
    prod.vUnCom = num(itens, "vUnCom");
    prod.cEAN = txt(itens, "cEAN");
    prod.qCom = Currency::fromDouble(qCom);
    // The item's total stands: a new quantity changes the unit value.
    if (qCom != 0) {
        // With a total of 100.00, changing the quantity from 10 to 8 moves the unit value from
        // 10.00 to 12.50. A quantity of 0 skips the division and keeps the unit value of the row.
        prod.vUnCom = prod.vProd.toDouble() / qCom;
        gravar(itens, "vUnCom", prod.vUnCom);
    }
    gravar(itens, "qCom", qCom);
}

// Keeps the brand picker over the current cell when that cell is in the brand column, and hides it
// otherwise. It runs at each change of the current cell, so the picker follows the arrows as well
// as the mouse.
void TfrmImportaXMLNfe::posicionarMarcaGrid()
{
    const QModelIndex atual = GridItens->currentIndex();
    // The column is asked for by field name, so the picker still finds it if the grid's columns
    // are reordered in montarItens.
    const int coluna = GridItens->dataModel()->columnOf(QStringLiteral("ID"));
    if (!atual.isValid() || atual.column() != coluna || cdsNFeItens->isEmpty()) {
        cbMarcaGrid->hide();
        return;
    }
    const QRect celula = GridItens->visualRect(atual);
    cbMarcaGrid->setGeometry(celula);
    // The key is set before the picker is shown, so it appears with the item's brand and not with
    // that of the cell it covered before.
    cbMarcaGrid->setKey(cdsNFeItens->fieldByName(QStringLiteral("ID"))->value());
    cbMarcaGrid->show();
    cbMarcaGrid->raise();
}

bool TfrmImportaXMLNfe::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == GridItens && event->type() == QEvent::KeyPress) {
        // The cast is valid because the event type was tested first; Qt delivers KeyPress as a
        // QKeyEvent.
        auto *tecla = static_cast<QKeyEvent *>(event);
        // The cell editor takes its own keys: an Enter that reaches the grid posts the row.
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            Handlers::run([this] {
                if (cdsNFeItens->isEditing())
                    cdsNFeItens->post();
            });
            // Returning true ends the event here, so the grid does not also react to Enter, for
            // example by opening an editor.
            return true;
        }
        if (cbMarcaGrid->isVisible() && tecla->key() != Qt::Key_Tab
            && tecla->key() != Qt::Key_Backtab) {
            // Typing in the brand column goes to the picker over it.
            cbMarcaGrid->setFocus();
            // The key is repeated to the picker, because moving the focus alone would lose the
            // first character typed. Tab and Backtab are left to the grid, or the user could not
            // leave the brand column by keyboard.
            QKeyEvent copia(tecla->type(), tecla->key(), tecla->modifiers(), tecla->text());
            QApplication::sendEvent(cbMarcaGrid, &copia);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmImportaXMLNfe::btnAplicarMarcaClick()
{
    ClientDataSet *itens = cdsNFeItens;
    // The check comes before the wait window opens, so the warning is not shown behind it.
    if (!itens->active() || itens->isEmpty()) {
        Messages::warning(QStringLiteral("Nenhum item selecionado!"));
        abortSilently();
    }
    // Every item gets the brand the picker beside this button shows.
    const int marca = marcaSelecionada();
    EsperaImportacao espera(QStringLiteral("Aguarde...Alterando todos os itens"));
    itens->first();
    while (!itens->eof()) {
        itens->edit();
        gravar(itens, "ID", marca);
        itens->post();
        itens->next();
        // Past the last row there is no item to name, so the text is left as it was.
        if (!itens->eof())
            espera.texto(QStringLiteral("Aguarde...Alterando o item: ") + txt(itens, "xProd"));
    }
    itens->first();
    espera.finalizado();
}

// --- de-para -------------------------------------------------------------------------------------

ClientDataSet *TfrmImportaXMLNfe::deParaDoItem(int posicao) const
{
    // Narrows the shared de-para set to the parts of one item, identified by its record number.
    // The filter stays on after the return, and callers use that: the grid lists those parts, and
    // btnGravarItemClick sums them.
    ClientDataSet *dePara = invoicingData().cdsItemDePara;
    if (!dePara->active())
        dePara->createDataSet();
    dePara->setFilter(QStringLiteral("ID=") + QString::number(posicao));
    dePara->setFiltered(true);
    return dePara;
}

// Copies the current item into the panel's labels. They are plain text, not bound to the dataset,
// so this has to be called when the panel is opened for an item.
void TfrmImportaXMLNfe::atualizarPainelDePara()
{
    ClientDataSet *itens = cdsNFeItens;
    lblItemDePara->setText(txt(itens, "xProd"));
    lblQuantidadeItem->setText(Format::formatFloat(QStringLiteral("#,##0.0000"), num(itens, "qCom")));
    lblValorUnitItem->setText(Format::formatFloat(QStringLiteral("#,##0.00"), num(itens, "vUnCom")));
    lblValorTotalItem->setText(Format::formatFloat(QStringLiteral("#,##0.00"), num(itens, "xTotalItem")));
    const QString ref = txt(itens, "RefFabr");
    // An empty reference means that carregaItens found no product for this code under the selected
    // brand.
    lblRefKorvaItem->setText(ref.isEmpty() ? QStringLiteral("Produto KORVA: não encontrado")
                                           : QStringLiteral("Produto KORVA: ") + ref + QStringLiteral(" - ")
                                                 + txt(itens, "DescProduto"));
}

// Opens the panel for the current item. Its parts are filtered first and old entries cleared, so
// that text typed for another item is not recorded under this one.
void TfrmImportaXMLNfe::lblDeParaClick()
{
    ClientDataSet *itens = cdsNFeItens;
    if (!itens->active() || itens->isEmpty()) {
        Messages::warning(QStringLiteral("Nenhum produto na nota!"));
        abortSilently();
    }
    deParaDoItem(itens->recNo());
    edtRefFabricante->clear();
    edtDescricao->clear();
    edtQuantidade->clear();
    atualizarPainelDePara();
    pnlDePara->show();
    // The link gives way to the panel, whose "Voltar" button brings it back; the two are not
    // offered at once.
    lblDePara->hide();
    edtRefFabricante->setFocus();
}

void TfrmImportaXMLNfe::btnVoltarClick()
{
    pnlDePara->hide();
    lblDePara->show();
}

void TfrmImportaXMLNfe::btnLocalizarProdutoClick()
{
    ClientDataSet *prod = productsData().cdsConsProduto;
    bool confirmou = false;
    {
        TfConsultaProduto consulta(this);
        // Searched by the manufacturer's reference.
        consulta.cbxCampos->setCurrentIndex(2);
        ModalRunner::exec(&consulta);
        confirmou = consulta.Confirmou;
    }
    // The dialog leaves its result in the shared cdsConsProduto. Confirming with no product found
    // leaves the fields as they were.
    if (confirmou && prod->active() && !prod->isEmpty()) {
        edtRefFabricante->setText(txt(prod, "REFFABRICANTE").trimmed());
        edtDescricao->setText(txt(prod, "DESCRICAOLONGA").trimmed());
        edtQuantidade->setFocus();
    }
    // Closed on both paths, after the texts have been copied out, so the search result does not
    // stay open for the next user of this shared dataset.
    prod->close();
}

// Records one part of the item's quantity as a registered product. The fields are checked in
// screen order, then the running sum against the nota's quantity, and only then is a row added, so
// a refusal leaves nothing half written.
void TfrmImportaXMLNfe::btnGravarItemClick()
{
    auto recusa = [](const QString &texto, QLineEdit *campo) {
        Messages::warning(texto);
        campo->setFocus();
        // Ends the whole click, not just this lambda: abortSilently leaves by an exception, so the
        // lines after a recusa call can count on the checked value.
        abortSilently();
    };
    if (edtRefFabricante->text().trimmed().isEmpty())
        recusa(QStringLiteral("Campo Ref. do Fabricante não pode ser nulo!\r"
                              "Digite a referência em \"Ref. Fabricante\" ou escolha o produto pela "
                              "consulta ao lado; um produto sem referência a recebe em \"Ref. "
                              "Fabricante\" do seu cadastro (Produtos)."),
               edtRefFabricante);
    if (edtDescricao->text().trimmed().isEmpty())
        recusa(QStringLiteral("Campo Descrição não pode ser nulo!"), edtDescricao);
    if (edtQuantidade->text().trimmed().isEmpty())
        recusa(QStringLiteral("Campo Quantidade não pode ser nulo!"), edtQuantidade);
    bool ok = false;
    const double quantidade = Format::typedValue(edtQuantidade->text().trimmed(), &ok);
    // Text that is not a number, zero and negative values are refused alike; a negative part would
    // otherwise make room for more than the item holds.
    if (!ok || quantidade <= 0)
        recusa(QStringLiteral("Campo Quantidade não pode ser nulo!"), edtQuantidade);

    ClientDataSet *itens = cdsNFeItens;
    if (!itens->active() || itens->isEmpty()) {
        Messages::warning(QStringLiteral("Nenhum produto na nota!"));
        abortSilently();
    }
    const int posicao = itens->recNo();
    ClientDataSet *dePara = deParaDoItem(posicao);
    const double qCom = num(itens, "qCom");
    // The filter set by deParaDoItem limits the sum to this item's parts. With 4 and 3 recorded
    // and 3 typed, soma is 10.
    const double soma = dePara->sum(QStringLiteral("uQuantDePara")) + quantidade;
    constexpr double kTolerancia = 0.00005; // quantities carry four decimals
    // The tolerance is half of the last decimal, which absorbs rounding in the binary sum. For an
    // item of 10, a soma of 10.0000000001 passes, while 10.0001 is refused.
    if (soma > qCom + kTolerancia) {
        Messages::warning(QStringLiteral("Quantidade informada nos novos itens não pode ser superior a "
                                         "quantidade do item do xml!"));
        abortSilently();
    }
    dePara->append();
    gravar(dePara, "Id", posicao);
    gravar(dePara, "cRefFabrDePara", edtRefFabricante->text().trimmed());
    gravar(dePara, "cDescrDePara", edtDescricao->text().trimmed());
    gravar(dePara, "uQuantDePara", quantidade);
    // Each part takes the unit value of the nota's item, so splitting a quantity does not alter
    // its price.
    gravar(dePara, "uValorUnitDePara", num(itens, "vUnCom"));
    dePara->post();
    // Once the parts reach the full quantity, within the same tolerance, the item is marked and
    // the grid paints it. With 7 of 10 recorded the mark is not written.
    if (soma >= qCom - kTolerancia) {
        // The post below changes just the mark, which the nota does not have, so the write to the
        // document is switched off around it.
        m_gravandoItem = true;
        itens->edit();
        gravar(itens, "xDePara", QStringLiteral("S"));
        itens->post();
        m_gravandoItem = false;
    }
    // Kept on request, for an item split into parts that differ little: the user then changes just
    // what differs and records again.
    if (!chkManterDados->isChecked()) {
        edtRefFabricante->clear();
        edtDescricao->clear();
        edtQuantidade->clear();
    }
    // Back to the first field, ready for the next part of the same item.
    edtRefFabricante->setFocus();
}

void TfrmImportaXMLNfe::ac_sairExecute()
{
    close();
}
