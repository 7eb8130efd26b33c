/*
 * Runs the nota fiscal screen for one kind of nota, entry or exit, which the constructor fixes.
 * FormCreate derives vTipo_Operacao from it, and that letter then steers the queries, the tabs and
 * the buttons. The list page fills a summary data set; viewing or moving to a row goes through
 * abrirNota, which loads the nota, its partner, its items and its romaneio into shared data sets
 * that the bound controls show. AjustarTelaStatusNota sets the buttons from the loaded row, and
 * emEdicao keeps loads and field handlers apart from a nota being typed.
 */
#include "fiscal/invoicing/nota/NotaFiscal.h"
#include "core/ScreenRights.h"

#include "fiscal/invoicing/emission/Progresso_NFe_NFCe.h"
#include "core/DocumentKinds.h"
#include "core/FormSupport.h"
#include "core/Mensagem.h"
#include "core/ParamRelDinamico.h"
#include "core/ScreenProgress_Informar.h"
#include "core/ScreenRegistry.h"
#include "core/WaitScreenProgram.h"
#include "customers/ConsultaFornecedor.h"
#include "data/DMClient2.h"
#include "finance/accounts/payables/PayablesData.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "data/DMServer.h"
#include "data/DMServer2.h"
#include "data/SelectedCompany.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "fiscal/invoicing/nota/NotaFiscalHelpers.h"
#include "products/labels/RelEtiquetaRomaneio.h"
#include "fiscal/invoicing/nota/RelNotaFiscal.h"
#include "fiscal/invoicing/nota/RelNotaFiscalResumidoPeriodo.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "platform/ui/RadioGroup.h"
#include "products/registry/TaxData.h"
#include "products/warehouse/WarehouseData.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "core/PartyLookups.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The call runs while static variables are initialised, before any screen is built; the constant
// exists only to give it a place.
static const bool registeredTfNotaFiscal = ScreenRegistry::add<TfNotaFiscal>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfNotaFiscal = ScreenRights::declararEscritas(
    "TfNotaFiscal",
    {
        {QStringLiteral("ac_GerarNFe"), ScreenRights::Operacao::Incluir},
        {QStringLiteral("bbCancelarNFe"), ScreenRights::Operacao::Excluir},
        {QStringLiteral("ebEnviarCCe"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("sbSalvarCCe"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("btnExcluirCCe"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("sbPagarContasAPagar"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("sbSalvarAlteacaoVencimentos"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("BitBtn1"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("BitBtn2"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("spbFecharRomaneio"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("spbAlocar"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("spbExcluirRomaneio"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("RomanearItem1"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("ExcluirRomaneiodoitemselecionado1"), ScreenRights::Operacao::Alterar},
    });

using NamedWidgets::botao;
using NamedWidgets::edit;
using NamedWidgets::rotulo;
using notafiscal::kAtencao;
using notafiscal::money;

namespace {

// The texts fill the SEFAZ filter box, and FiltroSEFAZ looks the chosen text up here again. Their
// order has to match kLetrasSefaz letter by letter, so a new situation needs an entry at the same
// place in both.
const QStringList kStatusSefaz = {
    QStringLiteral("Nenhum"),       QStringLiteral("Em Digitação"), QStringLiteral("Autorizada"),
    QStringLiteral("Cancelada"),    QStringLiteral("Contigência"),  QStringLiteral("Denegada"),
    QStringLiteral("Rejeitada"),    QStringLiteral("Integrar txt"),
    QStringLiteral("Lote em Processamento")};
// The letter stored in NFE_SITUACAO for the text at the same index: index 2 is "Autorizada" and
// 'A', index 8 is "Lote em Processamento" and 'L'. The blank at index 0 stands beside "Nenhum" and
// is never put into a filter.
const char kLetrasSefaz[] = " EACXDRIL";

// The position in this list is what mostrarFrete selects: codes 0, 1 and 2 are their own index,
// and the last entry takes every other code.
const QStringList kFretes = {QStringLiteral("Por Conta do Emitente"),
                             QStringLiteral("Por Conta do Destinatário/Remetente"),
                             QStringLiteral("Por Conta de Terceiros"), QStringLiteral("Sem Frete")};

// The list's search fields and the column each compares.
// The field search: captions, columns and the fields of the listed notas.
const struct
{
    // nome is the caption the user sees, coluna goes into the SQL with its table alias, and campo
    // is the field of the rows already listed. FormShow turns each line into a CampoPesquisa.
    const char *nome, *coluna, *campo;
} kCamposPesquisa[] = {
    {"Nome Fantasia", "Forn.NOMEFANTASIA", "NOMEFANTASIA"},
    {"Razão Social", "Forn.RAZAOSOCIAL", "RAZAOSOCIAL"},
    {"CNPJ", "Forn.CNPJ", "CNPJ"},
    {"Numero", "NF.NUMERO", "NUMERO"},
};

// Which fiscal buttons a situation turns on (1), off (0) or leaves as they are (-1):
// "Visualizar DANFE", "Cancelar NF-e", " Emitir NF-e - F10", "Pré Visualizar NF",
// "Inutilizar NF-e", "Verificar NF-e" with "Emitir NF-e Contingência".
struct BotoesSituacao
{
    // Each character of this text is one situation that shares the row's settings, so "DR" covers
    // both 'D' and 'R'. The letters are those of NFE_SITUACAO.
    const char *situacoes;
    int danfe, cancelar, emitir, previa, inutilizar, verificar;
};
// A situation found in no row, such as 'X' or 'L', changes no button here. Each letter should
// stand in one row only: the rows are applied in turn, and a later match would overwrite an
// earlier one.
const BotoesSituacao kBotoesSituacao[] = {
    {"DR", 0, 0, 1, -1, 0, -1},
    {"EI", 0, 0, 1, -1, 1, -1},
    {"A", 1, 1, 0, 0, 0, -1},
    {"C", 0, 0, 0, 0, 0, -1},
    {"N", 0, 0, 0, 0, 0, 0},
};

// With no texts given the box starts empty, as for the CFOP and the carrier, whose entries come
// from a bound lookup data set.
QComboBox *comboComItens(QWidget *parent, const char *nome, const QStringList &itens = {})
{
    QComboBox *c = NamedWidgets::combo(parent, nome);
    c->addItems(itens);
    return c;
}

// The lists built here are for reading only; the record itself is changed through the bound
// controls.
DataGrid *grade(QWidget *parent, const char *nome, ClientDataSet *ds)
{
    auto *g = new DataGrid(parent);
    g->setObjectName(QString::fromLatin1(nome));
    g->setReadOnly(true);
    g->setDataSet(ds);
    return g;
}

} // namespace

// --- creation ------------------------------------------------------------------------------------

TfNotaFiscal::TfNotaFiscal(QWidget *owner)
    : TfNotaFiscal(owner, DocumentKinds::notaFiscalHook ? DocumentKinds::notaFiscalHook()
                                                          : QStringLiteral("Entrada"))
{
}

TfNotaFiscal::TfNotaFiscal(QWidget *owner, const QString &entradaSaida) : TfFormBase(owner)
{
    // Any text other than exactly "Saida" becomes "Entrada", so the rest of the screen has just
    // two kinds to deal with.
    vEntradaSaida = entradaSaida == QStringLiteral("Saida") ? entradaSaida : QStringLiteral("Entrada");
    setObjectName(QStringLiteral("fNotaFiscal"));
    // The three pages are built before FormCreate runs, because FormCreate sets captions, dates
    // and visibility on controls that they create. The same holds for the list's columns, which
    // have to be in place before the first query fills it.
    construirConsulta();
    construirCadastro();
    construirAbas();
    setDsPrinc(invoicingData().cdsNotaFiscal);
    setSenhaParaExcluir(QStringLiteral("NOTAFISCAL_EXCLUIR_SENHA"));
    bNaoAbrirDsPrincipal = true;
    // The grid lists the summary rows, while the main data set set above holds the one nota that
    // is open. The two are separate: a row moved to in the list is loaded into the main set only
    // through abrirNota.
    Grid->setDataSet(invoicingData().cdsNotaFiscalRel_Resumido);
    // The fields and the captions are two lists read side by side: the seventh field,
    // NOMEFANTASIA, gets the seventh caption, "Fornecedor". A column added to one needs its
    // partner at the same place in the other.
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("DATA_EMISSAO"), QStringLiteral("NUMERO"),
         QStringLiteral("SERIE"), QStringLiteral("xStatus_Nota"), QStringLiteral("xNFe_Situacao"),
         QStringLiteral("NOMEFANTASIA"), QStringLiteral("CNPJ"), QStringLiteral("CFOP"),
         QStringLiteral("VALOR_TOTAL_PRODUTOS"), QStringLiteral("VALOR_TOTAL_NOTA"),
         QStringLiteral("NOMEUSUARIO")},
        {QStringLiteral("ID"), QStringLiteral("Emissão"), QStringLiteral("Número"),
         QStringLiteral("Série"), QStringLiteral("Status"), QStringLiteral("Situação NF-e"),
         QStringLiteral("Fornecedor"), QStringLiteral("CNPJ"), QStringLiteral("CFOP"),
         QStringLiteral("Total Produtos"), QStringLiteral("Total Nota"), QStringLiteral("Usuário")});
    GridExportacao = Grid;
    // It runs last, as the pages and data sets it uses are ready only now, and through Handlers
    // like the screen's other events.
    Handlers::run([this] { FormCreate(); });
}

void TfNotaFiscal::construirConsulta()
{
    auto *barra = new QFrame(pagConsulta);
    barra->setObjectName(QStringLiteral("pnlPesquisaNota"));
    auto *g = new QGridLayout(barra);
    g->setContentsMargins(4, 4, 4, 4);
    // This has to come first: the period's controls and the search-type group used further down
    // are placed by the next call and wired at the end of this method.
    criarPesquisaPeriodo(barra);
    colocarPesquisaPeriodo(g);
    // The base's field search moves beside the period.
    lblCampos = rotulo(QStringLiteral("Campo :"), barra, "lblCampos");
    lblTipoConsulta = rotulo(QStringLiteral("Tipo :"), barra, "lblTipoConsulta");
    lblPesquisa = rotulo(QStringLiteral("Pesquisa :"), barra, "lblPesquisa");
    g->addWidget(lblCampos, 0, 4);
    // Adding a control of the base to this grid also makes the bar its parent, so it leaves its
    // former place; it is the same control, not a copy.
    g->addWidget(cbxCampos, 1, 4);
    g->addWidget(lblTipoConsulta, 0, 5);
    g->addWidget(cboxTipoConsulta, 1, 5);
    g->addWidget(lblPesquisa, 0, 6);
    g->addWidget(edtPesquisa, 1, 6);
    g->addWidget(bbLocalizar, 1, 7);
    // The position matters here, not the text: FiltroStatus turns index 1 into status 'E' and
    // index 2 into 'V'. The SEFAZ box below is read by its text instead.
    cboxFiltroStatus = comboComItens(barra, "cboxFiltroStatus",
                             {QStringLiteral("Nenhum"), QStringLiteral("Nota em Edição"),
                              QStringLiteral("Nota Validada")});
    cboxFiltroSEFAZ = comboComItens(barra, "cboxFiltroSEFAZ", kStatusSefaz);
    g->addWidget(rotulo(QStringLiteral("Filtro Status :"), barra), 0, 8);
    g->addWidget(cboxFiltroStatus, 1, 8);
    g->addWidget(rotulo(QStringLiteral("Filtrar Status SEFAZ :"), barra), 0, 9);
    g->addWidget(cboxFiltroSEFAZ, 1, 9);
    g->addWidget(rotulo(QStringLiteral("ID Nota :"), barra), 0, 11);
    g->addWidget(edtFiltroID, 1, 11);
    g->addWidget(sbFiltraID, 1, 12);
    // The empty column takes the spare width and so pushes the search by ID to the right edge,
    // apart from the filters.
    g->setColumnStretch(10, 1);
    // The bar goes in at position 0, above whatever the base has already placed on the page.
    if (auto *l = qobject_cast<QVBoxLayout *>(pagConsulta->layout()))
        l->insertWidget(0, barra);
    // The base's own search bar and quick-filter panel are replaced by this one.
    for (QWidget *w : {static_cast<QWidget *>(painelConsRapida)})
        w->setVisible(false);

    const Totais totais = criarTotaisLista(
        pagConsulta, {QStringLiteral("Quantidade de Notas :"), QStringLiteral("Total Geral Bruto :"),
                      QStringLiteral("Total Geral Liquido :"), QStringLiteral("Quantidade de Notas Não Fechadas :"),
                      QStringLiteral("Total Geral Bruto Não Fechadas :"),
                      QStringLiteral("Total Geral Liquido Não Fechadas :")});
    sbRelResumoPeriodo = botao(QStringLiteral("Relatório Resumido no Período"), totais.PTexto, "sbRelResumoPeriodo");
    if (auto *t = qobject_cast<QGridLayout *>(totais.PTexto->layout()))
        t->addWidget(sbRelResumoPeriodo, 0, 7, 2, 1);

    Handlers::connect(rgTipoPesquisa, &RadioGroup::itemIndexChanged, this, [this] { rgTipoPesquisaClick(); });
    Handlers::connect(sbRelResumoPeriodo, &QPushButton::clicked, this, [this] { sbRelResumoPeriodoClick(); });
    // The click handler is called once by hand, so that the right search controls show before the
    // user has touched the group.
    rgTipoPesquisaClick();
}

void TfNotaFiscal::construirCadastro()
{
    ClientDataSet *nf = invoicingData().cdsNotaFiscal;
    GroupBox1->setTitle(QStringLiteral("  Nota Fiscal  "));
    GroupBox1->setVisible(false);
    PaginaExtra->setTabText(0, QStringLiteral("Dados Nota Fiscal"));
    PaginaExtra->setTabText(1, QStringLiteral("Faturas / Contas a Pagar "));
    PaginaExtra->setVisible(true);

    auto *dados = new QVBoxLayout(tshCadastroExtra);
    dados->setContentsMargins(4, 4, 4, 4);
    gbCabecalho = new QGroupBox(tshCadastroExtra);
    gbCabecalho->setObjectName(QStringLiteral("gbCabecalho"));
    dados->addWidget(gbCabecalho);
    auto *gbl = new QHBoxLayout(gbCabecalho);
    gbl->setContentsMargins(4, 2, 4, 2);
    lblTipoNota = rotulo(QString(), gbCabecalho, "lblTipoNota");
    lblTipoNota->setStyleSheet(QStringLiteral("font-size: 13pt; font-weight: bold; color: #004080"));
    lblTipoNota->setAlignment(Qt::AlignCenter);
    lblTipoNota->setMinimumWidth(110);
    // The frame inside the group holds the fields while the type label is drawn beside them.
    // habilitarCabecalho switches both, since an enabled frame inside a disabled group would still
    // be dead.
    pnlCabecalho = new QFrame(gbCabecalho);
    pnlCabecalho->setObjectName(QStringLiteral("pnlCabecalho"));
    gbl->addWidget(pnlCabecalho, 1);
    auto *h = new QGridLayout(pnlCabecalho);
    h->setContentsMargins(0, 0, 0, 0);
    h->setVerticalSpacing(2);
    lblParceiroSuperior = rotulo(QString(), pnlCabecalho, "lblParceiroSuperior");
    lblParceiroSuperior->setStyleSheet(QStringLiteral("font-weight: bold"));
    lblParceiroInferior = rotulo(QString(), pnlCabecalho, "lblParceiroInferior");
    lblParceiroInferior->setStyleSheet(QStringLiteral("font-weight: bold"));
    lblEmpresa = rotulo(QString(), pnlCabecalho, "lblEmpresa");
    DBEditIDFornecedor = edit(pnlCabecalho, "DBEditIDFornecedor");
    DBEditIDFornecedor->setMaximumWidth(80);
    bbLocalizaFornecedor = botao(QStringLiteral("..."), pnlCabecalho, "bbLocalizaFornecedor");
    bbLocalizaFornecedor->setFixedWidth(32);
    EditNomeFornecedor = edit(pnlCabecalho, "EditNomeFornecedor", true);
    EditCPFCNPJ = edit(pnlCabecalho, "EditCPFCNPJ", true);
    DBEditNumero = edit(pnlCabecalho, "DBEditNumero");
    DBEditSerie = edit(pnlCabecalho, "DBEditSerie");
    DBEditSerie->setMaxLength(3);
    DBEditNumero->setMinimumWidth(90);
    DBEditSerie->setMaximumWidth(50);
    DBEditDataEmissao = new QDateEdit(pnlCabecalho);
    DBEditDataEmissao->setObjectName(QStringLiteral("DBEditDataEmissao"));
    EditDataEntradaSaida = new QDateEdit(pnlCabecalho);
    EditDataEntradaSaida->setObjectName(QStringLiteral("EditDataEntradaSaida"));
    for (QDateEdit *d : {DBEditDataEmissao, EditDataEntradaSaida}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    DBEditHora = edit(pnlCabecalho, "DBEditHora");
    DBEditHora->setMaximumWidth(90);
    DBEditDataEmissao->setMaximumWidth(130);
    EditDataEntradaSaida->setMaximumWidth(130);
    dblID_CFOP = comboComItens(pnlCabecalho, "dblID_CFOP");
    dblID_Transportadora = comboComItens(pnlCabecalho, "dblID_Transportadora");
    // The order of the entries is tied to the codes "1" to "4" given where this box is bound to
    // TIPO_NOTA, further down; inserting a text here without a code there would shift the stored
    // values.
    dbFinalidade = comboComItens(pnlCabecalho, "dbFinalidade",
                         {QStringLiteral("Emissão Normal"), QStringLiteral("NF-e Complementar"),
                          QStringLiteral("NF-e de Ajuste"), QStringLiteral("NF-e de Devolução")});
    dbTipoComplemento = comboComItens(pnlCabecalho, "dbTipoComplemento",
                              {QStringLiteral("Complemento de preço"), QStringLiteral("Complemento de ICMS")});
    lblTipoComplemento = rotulo(QStringLiteral("Tipo de Complemento:"), pnlCabecalho, "lblTipoComplemento");
    dbOpSimples = comboComItens(pnlCabecalho, "dbOpSimples", {QStringLiteral("Sim"), QStringLiteral("Não")});
    // These positions are the values of INDICADOR_FORMA_PAGAMENTO, 0 to 2, which
    // AjustarTelaStatusNota selects by index. On an exit nota FormShow adds a fourth entry, index
    // 3.
    cbTipoFormaPagto = comboComItens(pnlCabecalho, "cbTipoFormaPagto",
                             {QStringLiteral("A Vista"), QStringLiteral("A Prazo"), QStringLiteral("Outros")});
    cbModalidadeFrete = comboComItens(pnlCabecalho, "cbModalidadeFrete", kFretes);
    // Long item texts must not widen the header past the screen.
    for (QComboBox *c : {dblID_CFOP, dblID_Transportadora, dbFinalidade, dbTipoComplemento, dbOpSimples,
                         cbTipoFormaPagto, cbModalidadeFrete}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(8);
    }
    lblPedidoCompra = rotulo(QStringLiteral("Pedido de Compra :"), pnlCabecalho, "lblPedidoCompra");
    edtPedidoCompra = edit(pnlCabecalho, "edtPedidoCompra");
    // The purchase order is shown but cannot be typed here.
    edtPedidoCompra->setEnabled(false);
    lblUsoConsumo = rotulo(QStringLiteral("Consumidor Final:"), pnlCabecalho, "lblUsoConsumo");
    DBCheckUsoConsumo = new QCheckBox(QStringLiteral("Uso e Consumo"), pnlCabecalho);
    DBCheckUsoConsumo->setObjectName(QStringLiteral("DBCheckUsoConsumo"));
    DBCheckUsoConsumo->setToolTip(QStringLiteral("Destinatário contribuinte do ICMS comprando para "
                                                 "uso, consumo ou ativo imobilizado"));

    // The company on one side of the nota, the partner on the other: which is the sender
    // depends on the kind of nota.
    auto *lados = new QHBoxLayout;
    lados->addWidget(lblParceiroSuperior);
    lados->addWidget(lblEmpresa);
    lados->addSpacing(24);
    lados->addWidget(lblParceiroInferior);
    lados->addStretch(1);
    lados->addWidget(lblTipoNota);
    h->addLayout(lados, 0, 0, 1, 10);
    auto *rotuloCodigo = rotulo(QStringLiteral("Có&digo Fornecedor:"), pnlCabecalho);
    rotuloCodigo->setBuddy(DBEditIDFornecedor);
    h->addWidget(rotuloCodigo, 3, 0, 1, 2);
    h->addWidget(rotulo(QStringLiteral("Nome do Fornecedor (Razão Social):"), pnlCabecalho), 3, 2);
    h->addWidget(rotulo(QStringLiteral("CPF/CNPJ:"), pnlCabecalho), 3, 3);
    h->addWidget(rotulo(QStringLiteral("Número:"), pnlCabecalho), 3, 4);
    h->addWidget(rotulo(QStringLiteral("Série :"), pnlCabecalho), 3, 5);
    h->addWidget(rotulo(QStringLiteral("Data Emissão:"), pnlCabecalho), 3, 6);
    h->addWidget(rotulo(QStringLiteral("Data Entrada/Saida"), pnlCabecalho), 3, 7);
    h->addWidget(rotulo(QStringLiteral("Hora Emissão:"), pnlCabecalho), 3, 8);
    h->addWidget(DBEditIDFornecedor, 4, 0);
    h->addWidget(bbLocalizaFornecedor, 4, 1);
    h->addWidget(EditNomeFornecedor, 4, 2);
    h->addWidget(EditCPFCNPJ, 4, 3);
    h->addWidget(DBEditNumero, 4, 4);
    h->addWidget(DBEditSerie, 4, 5);
    h->addWidget(DBEditDataEmissao, 4, 6);
    h->addWidget(EditDataEntradaSaida, 4, 7);
    h->addWidget(DBEditHora, 4, 8);
    h->addWidget(rotulo(QStringLiteral("CFOP :"), pnlCabecalho), 5, 0, 1, 2);
    h->addWidget(rotulo(QStringLiteral("Transportadora :"), pnlCabecalho), 5, 2);
    h->addWidget(rotulo(QStringLiteral("Finalidade:"), pnlCabecalho), 5, 3);
    h->addWidget(lblTipoComplemento, 5, 4, 1, 2);
    h->addWidget(rotulo(QStringLiteral("Fornecedor Optante Simples"), pnlCabecalho), 5, 6);
    h->addWidget(rotulo(QStringLiteral("Tipo Forma de Pagto."), pnlCabecalho), 5, 7);
    h->addWidget(rotulo(QStringLiteral("Modalidade do Frete:"), pnlCabecalho), 5, 8);
    h->addWidget(dblID_CFOP, 6, 0, 1, 2);
    h->addWidget(dblID_Transportadora, 6, 2);
    h->addWidget(dbFinalidade, 6, 3);
    h->addWidget(dbTipoComplemento, 6, 4, 1, 2);
    h->addWidget(dbOpSimples, 6, 6);
    h->addWidget(cbTipoFormaPagto, 6, 7);
    h->addWidget(cbModalidadeFrete, 6, 8);
    h->addWidget(lblPedidoCompra, 5, 9);
    h->addWidget(edtPedidoCompra, 6, 9);
    // Only one of the two is shown: the purchase order on an entry nota, the own use on an
    // exit one.
    h->addWidget(lblUsoConsumo, 5, 9);
    // The check box shares its cell with the purchase order box above, which works only while
    // FormShow keeps one of each pair hidden.
    h->addWidget(DBCheckUsoConsumo, 6, 9);
    h->setColumnStretch(2, 4);
    h->setColumnStretch(3, 2);

    // Items, the inner tabs and the functions box.
    auto *meio = new QHBoxLayout;
    dados->addLayout(meio, 1);
    auto *esquerda = new QVBoxLayout;
    meio->addLayout(esquerda, 4);
    pgcItens = new QTabWidget(tshCadastroExtra);
    pgcItens->setObjectName(QStringLiteral("pgcItens"));
    tbsCalculoImposto = new QWidget;
    tbsCalculoImposto->setObjectName(QStringLiteral("tbsCalculoImposto"));
    tbsIncluirItem = new QWidget;
    tbsIncluirItem->setObjectName(QStringLiteral("tbsIncluirItem"));
    tbsTipoPagamento = new QWidget;
    tbsTipoPagamento->setObjectName(QStringLiteral("tbsTipoPagamento"));
    tbsImpostoImportacao = new QWidget;
    tbsImpostoImportacao->setObjectName(QStringLiteral("tbsImpostoImportacao"));
    pgcItens->addTab(tbsCalculoImposto, QStringLiteral("Calculo do Imposto"));
    pgcItens->addTab(tbsIncluirItem, QStringLiteral("Incluir Item"));
    pgcItens->addTab(tbsTipoPagamento, QStringLiteral("Tipo de Pagamento"));
    pgcItens->addTab(tbsImpostoImportacao, QStringLiteral("Imposto de Impostação"));
    pgcItens->setMaximumHeight(130);
    esquerda->addWidget(pgcItens);

    auto *calc = new QGridLayout(tbsCalculoImposto);
    calc->setVerticalSpacing(1);
    // Each line pairs a caption with the address of the member that will hold the new box, so one
    // loop can create the boxes and fill the members.
    const std::pair<const char *, QLineEdit **> valores[] = {
        {"Base Cálc. ICMS", &DBEditBaseICMS},     {"Valor ICMS", &DBEditValorICMS},
        {"Valor IPI", &DBEditValorIPI},           {"Base Cálc. ICMS ST", &DBEditBaseICMS_ST},
        {"Valor ICMS ST", &DBEditValorICMS_ST},   {"Valor Frete", &DBEditValorFrete},
        {"Valor Seguro", &DBEditValorSeguro},     {"Desconto", &DBEditValorDesconto},
        {"Outras Despesas", &DBEditOutrasDespesas}, {"Valor PIS", &DBEditValorPIS},
        {"Valor COFINS", &DBEditValorCOFINS},
    };
    // The object names stand in the same order as the captions above, since the loop takes both by
    // the same index; a value added to one list has to be added to the other.
    const char *const nomes[] = {"DBEditBaseICMS", "DBEditValorICMS", "DBEditValorIPI",
                                 "DBEditBaseICMS_ST", "DBEditValorICMS_ST", "DBEditValorFrete",
                                 "DBEditValorSeguro", "DBEditValorDesconto", "DBEditOutrasDespesas",
                                 "DBEditValorPIS", "DBEditValorCOFINS"};
    int i = 0;
    for (const auto &[texto, alvo] : valores) {
        *alvo = edit(tbsCalculoImposto, nomes[i]);
        (*alvo)->setAlignment(Qt::AlignRight);
        // Six values to a band, each band a row of captions over a row of boxes. Index 7,
        // "Desconto", gets 7 / 6 * 2 = 2 as its caption row, row 3 for its box and column 1.
        calc->addWidget(rotulo(QString::fromUtf8(texto), tbsCalculoImposto), (i / 6) * 2, i % 6);
        calc->addWidget(*alvo, (i / 6) * 2 + 1, i % 6);
        ++i;
    }
    auto *imp = new QGridLayout(tbsImpostoImportacao);
    DBEditTotalImpostoImport = edit(tbsImpostoImportacao, "DBEditTotalImpostoImport", true);
    DBEditTotalBaseImpostoImport = edit(tbsImpostoImportacao, "DBEditTotalBaseImpostoImport", true);
    imp->addWidget(rotulo(QStringLiteral("Total Base Imposto Importação"), tbsImpostoImportacao), 0, 0);
    imp->addWidget(DBEditTotalBaseImpostoImport, 1, 0);
    imp->addWidget(rotulo(QStringLiteral("Total Imposto Importação"), tbsImpostoImportacao), 0, 1);
    imp->addWidget(DBEditTotalImpostoImport, 1, 1);
    imp->setRowStretch(2, 1);

    // The items' entry controls come from their own builder; FormShow and habilitarCabecalho rely
    // on what it creates there, cBoxItemCFOP and pnlItem among them.
    construirItens();
    auto *pag = new QVBoxLayout(tbsTipoPagamento);
    pag->addWidget(rotulo(QStringLiteral("Tipos de pagamento da nota fechada."), tbsTipoPagamento));
    pag->addStretch(1);

    LSomaPecas = rotulo(QStringLiteral("  Total quantidade peças : 0,0  | quantidade de Itens: 0"),
                        tshCadastroExtra, "LSomaPecas");
    esquerda->addWidget(LSomaPecas);
    // The grid shows a report set of the items, separate from the nota's own record; abrirNota
    // reloads it for each nota.
    GridItens = grade(tshCadastroExtra, "GridItens", invoicingData().cdsNotaFiscalItemRel);
    GridItens->dataModel()->setColumns(
        {QStringLiteral("CODBAR"), QStringLiteral("DESCRICAOECF"), QStringLiteral("REFFABRICANTE"),
         QStringLiteral("NCM"), QStringLiteral("CST"), QStringLiteral("ID_CFOP"), QStringLiteral("QUANTIDADE"),
         QStringLiteral("VALOR_UNITARIO"), QStringLiteral("TAXA_DESCONTO"), QStringLiteral("VALOR_TOTAL"),
         QStringLiteral("BASE_ICMS"), QStringLiteral("VALOR_ICMS"), QStringLiteral("VALOR_IPI"),
         QStringLiteral("TAXA_ICMS"), QStringLiteral("TAXA_IPI"), QStringLiteral("RED_BASE_CALC_ICMS")},
        {QStringLiteral("Código de Barras"), QStringLiteral("Descrição"), QStringLiteral("Ref. Fabricante"),
         QStringLiteral("NCM"), QStringLiteral("CST"), QStringLiteral("CFOP"), QStringLiteral("Quantidade"),
         QStringLiteral("Valor Unit."), QStringLiteral("% Desc."), QStringLiteral("Valor Total"),
         QStringLiteral("B.C. ICMS"), QStringLiteral("Valor ICMS"), QStringLiteral("Valor IPI"),
         QStringLiteral("% ICMS"), QStringLiteral("% IPI"), QStringLiteral("Red.B.C.ICMS")});
    esquerda->addWidget(GridItens, 1);

    gbFuncoes = new QGroupBox(QStringLiteral("Funções"), tshCadastroExtra);
    gbFuncoes->setObjectName(QStringLiteral("gbFuncoes"));
    meio->addWidget(gbFuncoes, 1);
    auto *f = new QVBoxLayout(gbFuncoes);
    // The reopening and the closing button sit together in the box, but AjustarTelaStatusNota
    // shows only one of them at a time. FormKeyDown depends on that, as both answer F12.
    btnReabrirNota = botao(QStringLiteral("   Reabrir Nota - F12"), gbFuncoes, "btnReabrirNota");
    sbDescAcresc = botao(QStringLiteral("   Desconto / Acréscimo - F11"), gbFuncoes, "sbDescAcresc");
    btnFecharNota = botao(QStringLiteral("    Fechar Nota - F12"), gbFuncoes, "btnFecharNota");
    btnRefazerCusto = botao(QStringLiteral("Refazer o Custo dos Produtos da Nota"), gbFuncoes, "btnRefazerCusto");
    sbEmitirNFe = botao(QStringLiteral(" Emitir NF-e - F10"), gbFuncoes, "sbEmitirNFe");
    for (QPushButton *b : {btnReabrirNota, sbDescAcresc, btnFecharNota, btnRefazerCusto, sbEmitirNFe})
        f->addWidget(b);
    gbOpcoesAdicionais = new QGroupBox(QStringLiteral("  Opções Adicionais para Nota Fiscal  "), gbFuncoes);
    gbOpcoesAdicionais->setObjectName(QStringLiteral("gbOpcoesAdicionais"));
    auto *opcoes = new QVBoxLayout(gbOpcoesAdicionais);
    opcoes->setContentsMargins(4, 2, 4, 2);
    spImportaXML = botao(QStringLiteral("Replicar esta Nota Fiscal"), gbOpcoesAdicionais, "spImportaXML");
    // The button stays hidden until an exit nota is opened from the list by double click.
    spImportaXML->setVisible(false);
    opcoes->addWidget(spImportaXML);
    f->addWidget(gbOpcoesAdicionais);
    // Two labels share the place of one mark: the "not validated" one shows from the start, and
    // AjustarTelaStatusNota swaps them by the nota's status.
    ImageValidadorNao = rotulo(QStringLiteral("NOTA NÃO VALIDADA"), gbFuncoes, "ImageValidadorNao");
    ImageValidadorNao->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    ImageValidadorOK = rotulo(QStringLiteral("NOTA VALIDADA"), gbFuncoes, "ImageValidadorOK");
    ImageValidadorOK->setStyleSheet(QStringLiteral("color: #006000; font-weight: bold"));
    ImageValidadorOK->setVisible(false);
    f->addWidget(ImageValidadorNao);
    f->addWidget(ImageValidadorOK);
    f->addStretch(1);
    auto *tot = new QGridLayout;
    f->addLayout(tot);
    lblSubTotal = rotulo(money(0), gbFuncoes, "lblSubTotal");
    lblValorTotal = rotulo(money(0), gbFuncoes, "lblValorTotal");
    lblValorTotal->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: bold"));
    lblDescrDescAcresc = rotulo(QString(), gbFuncoes, "lblDescrDescAcresc");
    lblDescAcresc = rotulo(QString(), gbFuncoes, "lblDescAcresc");
    for (QLabel *l : {lblSubTotal, lblValorTotal, lblDescAcresc})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tot->addWidget(rotulo(QStringLiteral("Valor Total Produtos"), gbFuncoes), 0, 0);
    tot->addWidget(lblSubTotal, 0, 1);
    tot->addWidget(lblDescrDescAcresc, 1, 0);
    tot->addWidget(lblDescAcresc, 1, 1);
    tot->addWidget(rotulo(QStringLiteral("Valor Total da Nota:"), gbFuncoes), 2, 0, 1, 2);
    tot->addWidget(lblValorTotal, 3, 0, 1, 2);

    // Bindings.
    FieldBinding::bind(DBEditIDFornecedor, nf, QStringLiteral("ID_FORNECEDOR"));
    FieldBinding::bind(DBEditNumero, nf, QStringLiteral("NUMERO"));
    FieldBinding::bind(DBEditSerie, nf, QStringLiteral("SERIE"));
    FieldBinding::bind(DBEditDataEmissao, nf, QStringLiteral("DATA_EMISSAO"));
    FieldBinding::bind(EditDataEntradaSaida, nf, QStringLiteral("DATA_ENTRADA_SAIDA"));
    FieldBinding::bind(DBEditHora, nf, QStringLiteral("HORA_ENTRADA_SAIDA"));
    // The CFOP's ID serves both as the stored key and as the text shown, since the code itself is
    // what users read. The carrier below is stored by ID but shown by its trade name.
    FieldBinding::bindLookup(dblID_CFOP, nf, QStringLiteral("ID_CFOP"), taxData().cdsCFOP,
                             QStringLiteral("ID"), QStringLiteral("ID"));
    FieldBinding::bindLookup(dblID_Transportadora, nf, QStringLiteral("ID_TRANSPORTADORA"),
                             partyLookups().cdsTransportadora, QStringLiteral("ID"),
                             QStringLiteral("NOMEFANTASIA"));
    // The codes are matched to the box's entries by position: picking the second entry, "NF-e
    // Complementar", stores "2". abrirNota tests for that same "2" to show the complement type.
    FieldBinding::bind(dbFinalidade, nf, QStringLiteral("TIPO_NOTA"),
                       {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    FieldBinding::bind(dbTipoComplemento, nf, QStringLiteral("TIPO_COMPLEMENTO"),
                       {QStringLiteral("1"), QStringLiteral("2")});
    FieldBinding::bind(dbOpSimples, nf, QStringLiteral("REGIME_SIMPLES"),
                       {QStringLiteral("S"), QStringLiteral("N")});
    FieldBinding::bind(DBCheckUsoConsumo, nf, QStringLiteral("USO_CONSUMO"));
    // Money fields are bound from one table of box and column. The two import totals are created
    // read-only, so their binding only displays.
    const std::pair<QLineEdit *, const char *> colunas[] = {
        {DBEditBaseICMS, "BASE_CALC_ICMS"},
        {DBEditValorICMS, "VALOR_ICMS"},
        {DBEditValorIPI, "VALOR_IPI"},
        {DBEditBaseICMS_ST, "BASE_CALC_ICMS_ST"},
        {DBEditValorICMS_ST, "VALOR_ICMS_ST"},
        {DBEditValorFrete, "VALOR_FRETE"},
        {DBEditValorSeguro, "VALOR_SEGURO"},
        {DBEditValorDesconto, "VALOR_DESCONTO"},
        {DBEditOutrasDespesas, "OUTRAS_DESPESAS_ACESSORIAS"},
        {DBEditValorPIS, "VALOR_PIS"},
        {DBEditValorCOFINS, "VALOR_COFINS"},
        {DBEditTotalImpostoImport, "TOTAL_IMPOSTO_IMPORT"},
        {DBEditTotalBaseImpostoImport, "TOTAL_BASE_IMPOSTO_IMPORT"},
    };
    for (const auto &[e, c] : colunas)
        FieldBinding::bind(e, nf, QString::fromLatin1(c));
    // The ICMS and IPI values are the items' sums unless the partner is abroad.
    for (QLineEdit *e : {DBEditBaseICMS, DBEditValorICMS, DBEditValorIPI})
        e->setReadOnly(true);

    // Events of the header.
    DBEditIDFornecedor->setProperty("handlesEnter", true);
    Handlers::connect(DBEditIDFornecedor, &QLineEdit::returnPressed, this, [this] { DBEditIDFornecedorKeyPress(); });
    Handlers::connect(bbLocalizaFornecedor, &QPushButton::clicked, this, [this] { bbLocalizaFornecedorClick(); });
    // editingFinished also comes when the focus merely leaves the box, as happens while a nota is
    // only being viewed. Without the test the exit step would run on a record that is not being
    // edited.
    Handlers::connect(DBEditNumero, &QLineEdit::editingFinished, this, [this] {
        if (emEdicao())
            DBEditNumeroExit();
    });
    Handlers::connect(DBEditSerie, &QLineEdit::editingFinished, this, [this] {
        if (emEdicao())
            DBEditSerieExit();
    });
    Handlers::connect(DBEditHora, &QLineEdit::editingFinished, this, [this] {
        if (emEdicao())
            DBEditHoraExit();
    });
    Handlers::connect(EditDataEntradaSaida, &QDateEdit::editingFinished, this, [this] {
        if (emEdicao())
            EditDataEntradaSaidaExit();
    });
    // activated answers the user's own choice and not a selection made by code, so loading another
    // nota does not run the exit step.
    Handlers::connect(dblID_CFOP, &QComboBox::activated, this, [this] { dblID_CFOPExit(); });
    Handlers::connect(dbOpSimples, &QComboBox::activated, this, [this] { dbOpSimplesExit(); });
    // currentIndexChanged, unlike the signal used for the two boxes above, also fires when code
    // moves the selection, so this runs when a loaded nota brings another purpose.
    Handlers::connect(dbFinalidade, &QComboBox::currentIndexChanged, this, [this] { dbFinalidadeChange(); });
    // A final consumer's ICMS base holds the IPI: the totals follow the mark at once. On the
    // click, after the field took the mark: the totals read the record and show it again.
    Handlers::connect(DBCheckUsoConsumo, &QCheckBox::clicked, this, [this] {
        // The totals are worked out again only while editing; a click outside it leaves the nota's
        // values alone.
        if (emEdicao())
            CalcularTotaisNota();
    });
    Handlers::connect(sbFiltraID, &QPushButton::clicked, this, [this] { sbFiltraIDClick(); });
}

void TfNotaFiscal::construirAbas()
{
    // Creates an empty page and appends it as a tab. The order of the calls below is the order on
    // screen, but the code finds these pages through their pointers with indexOf, so they can be
    // moved without renumbering.
    auto nova = [this](const char *nome, const QString &titulo) {
        auto *w = new QWidget;
        w->setObjectName(QString::fromLatin1(nome));
        PaginaExtra->addTab(w, titulo);
        return w;
    };
    tbsInfoNFe = nova("tbsInfoNFe", QStringLiteral("Informações Adicionais NFe"));
    tbsTributacao = nova("tbsTributacao", QStringLiteral("Tributação"));
    tbsDeclaracaoImportacao = nova("tbsDeclaracaoImportacao", QStringLiteral("Declaração de Importação"));
    TabCCe = nova("TabCCe", QStringLiteral("Carta de Correção CC-e"));
    tbsDifal = nova("tbsDifal", QStringLiteral("Difal - Diferença de Alíquota"));
    tbsRomaneio = nova("tbsRomaneio", QStringLiteral("Romaneio"));

    // "Faturas / Contas a Pagar ": the nota's payables and the payments of the one chosen.
    auto *pagar = new QVBoxLayout(tshHistorio);
    // The upper list holds the payables of the open nota, the lower one the payments of one
    // payable. Both are filled by tshHistorioShow when the tab is chosen, not when the nota is
    // opened.
    GridPagar = grade(tshHistorio, "GridPagar", payablesData().cdsLancamento_A_Pagar);
    GridPagarPG = grade(tshHistorio, "GridPagarPG", payablesData().cdsLancamento_A_Pagar_PG);
    pagar->addWidget(GridPagar, 2);
    pagar->addWidget(GridPagarPG, 1);

    construirPaginaNFe();

    // "Tributação": the tax burden stored with the nota.
    auto *trib = new QGridLayout(tbsTributacao);
    lblIBPTFederal = rotulo(money(0), tbsTributacao, "lblIBPTFederal");
    lblIBPTImportado = rotulo(money(0), tbsTributacao, "lblIBPTImportado");
    lblIBPTEstadual = rotulo(money(0), tbsTributacao, "lblIBPTEstadual");
    lblIBPTMunicipal = rotulo(money(0), tbsTributacao, "lblIBPTMunicipal");
    lblVersaoIBPT = rotulo(QString(), tbsTributacao, "lblVersaoIBPT");
    // Captions and labels are paired here so that the loop can lay them out. The values are
    // written by abrirNota, which also sets them back to zero when no nota is loaded.
    const std::pair<const char *, QLabel *> linhas[] = {
        {"IBPT Nacional Federal :", lblIBPTFederal}, {"IBPT Importado Federal :", lblIBPTImportado},
        {"IBPT Estadual :", lblIBPTEstadual},       {"IBPT Municipal :", lblIBPTMunicipal},
        {"Versão IBPT :", lblVersaoIBPT}};
    int linha = 0;
    for (const auto &[texto, l] : linhas) {
        trib->addWidget(rotulo(QString::fromUtf8(texto), tbsTributacao), linha, 0);
        // The row number moves on only with this second call, so the caption and its value share a
        // row; after the loop it points at the empty row that takes the spare height.
        trib->addWidget(l, linha++, 1);
    }
    trib->setRowStretch(linha, 1);
    trib->setColumnStretch(2, 1);

    // "Romaneio": the nota's romaneio rows and their labels.
    auto *rom = new QVBoxLayout(tbsRomaneio);
    GridRomaneio = grade(tbsRomaneio, "GridRomaneio", warehouseData().cdsProduto_Romaneio);
    rom->addWidget(GridRomaneio, 1);
    spbImprimir = botao(QStringLiteral("Etiqueta"), tbsRomaneio, "spbImprimir");
    auto *rb = new QHBoxLayout;
    rb->addStretch(1);
    rb->addWidget(spbImprimir);
    rom->addLayout(rb);
    Handlers::connect(spbImprimir, &QPushButton::clicked, this, [this] { spbImprimirClick(); });

    construirPaginaCCe();
    construirDeclaracoes();
    ligarItens();


    // The item entry, imports, DIFAL rows, batch adjustments, closing and reopening, payables,
    // romaneio allocation, TXT export, emission and correction letters plug in here; until
    // they do, their controls stay disabled.
    for (QWidget *w : {static_cast<QWidget *>(btnReabrirNota),
                       static_cast<QWidget *>(btnFecharNota), static_cast<QWidget *>(btnRefazerCusto)})
        w->setProperty("aguardaModulo", true);
    construirFechamento();

    // Pages load what they need when they are chosen, which keeps opening a nota quick.
    // "Tributação" and "Romaneio" have no step here, because abrirNota has already filled them.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this](int) {
        Handlers::run([this] {
            QWidget *aba = PaginaExtra->currentWidget();
            if (aba == tshCadastroExtra)
                tshCadastroExtraShow();
            else if (aba == tshHistorio)
                tshHistorioShow();
            else if (aba == tbsInfoNFe)
                tbsInfoNFeShow();
            else if (aba == tbsDeclaracaoImportacao)
                TabDIShow();
            else if (aba == TabCCe)
                TabCCeShow();
            else if (aba == tbsDifal)
                TabDifalShow();
        });
    });
}

void TfNotaFiscal::FormCreate()
{
    // The item page is the one in front from the start, though the tax page was added before it.
    pgcItens->setCurrentWidget(tbsIncluirItem);
    sCampoPesquisa.clear();
    sSqlCampo.clear();
    sSqlFiltro.clear();
    setWindowTitle(QStringLiteral("Nota Fiscal de \"%1\"").arg(vEntradaSaida));
    lblTipoNota->setText(QStringLiteral("N.F. ") + vEntradaSaida);
    // The company receives an entry nota and issues an exit one, so the two captions swap sides.
    // vTipo_Operacao has to be set here, before the first query further down, because that query
    // takes it to choose which notas to list.
    if (vEntradaSaida != QStringLiteral("Saida")) {
        lblParceiroSuperior->setText(QStringLiteral("Destinatário :"));
        lblParceiroInferior->setText(QStringLiteral("Remetente :"));
        vTipo_Operacao = QStringLiteral("E");
        sbEmitirNFe->setVisible(false);
    } else {
        lblParceiroSuperior->setText(QStringLiteral("Remetente :"));
        lblParceiroInferior->setText(QStringLiteral("Destinatário :"));
        vTipo_Operacao = QStringLiteral("S");
        // Importing the XML of a nota is offered on the entry screen only; the matching branch
        // above hides the issuing button instead.
        ImportarXMLNFe1->setVisible(false);
        sbEmitirNFe->setVisible(true);
    }
    dtpInicio->setDate(QDate::currentDate());
    dtpFinal->setDate(QDate::currentDate());
    Messages::bringApplicationToFront();
    // The screen opens on today's notas of the selected company. The last argument is true for a
    // search by period, as in bbLocalizarClick, and false for one by field.
    const QDate hoje = QDate::currentDate();
    invoicingData().RelNotaFiscal_Resumido(hoje, hoje,
                                     QStringLiteral(" and NF.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM),
                                     vTipo_Operacao, true);
    // The totals read the rows just listed, so they follow the query.
    AtualizarTotaisConsulta();
    tbtnAuxiliar->setVisible(false);
    // Nothing is being edited yet: the header and the item entry start switched off.
    habilitarCabecalho(false);
    cbTipoFormaPagto->setCurrentIndex(0);
}

void TfNotaFiscal::FormShow()
{
    // The issuer's settings are brought to the selected company first, since the certificate
    // prepared next and the issuing buttons later on go by them.
    TConfiguracao_NFe_NFCe::GetInstance()->Configura_Emissor_Empresa(clientSession().idEmpresa_DM);
    // A nota is signed when it is sent: the certificate is read while it is typed.
    TfProgresso_NFe_NFCe::PrepararCertificadoDoEmissor();
    for (ClientDataSet *d : {taxData().cdsICMS, partyLookups().cdsVendedor, taxData().cdsCFOP}) {
        // These lists are shared with other screens, so one that is already open is used as it
        // stands.
        if (!d->active())
            d->open();
    }
    partyLookups().LocalizaTransportadora(QStringLiteral("  "));
    clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    ClientDataSet *geral = clientSession().cdsConfiguracoesGerais;
    // Only the value "N" offers the payment forms of all companies. With "S", an empty value or no
    // settings row at all, the list is limited to the selected company.
    const QString verForma = geral->active() && !geral->isEmpty()
                                 ? geral->fieldByName(QStringLiteral("VER_FORMPAGTO_EMPRESA"))->asString()
                                 : QString();
    referenceLookups().SelectFormaPagamento(
        verForma != QStringLiteral("N")
            ? QStringLiteral(" and TIPONOTA = 'S' and ATIVO = 'S' AND ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM)
            : QStringLiteral(" and TIPONOTA = 'S' and ATIVO = 'S' "));
    // From here on the two kinds part: the purchase order and the cost recalculation belong to the
    // entry nota, the own-use mark to the exit nota. Each pair shares one place in the header.
    const bool saida = vTipo_Operacao == QStringLiteral("S");
    btnRefazerCusto->setVisible(!saida);
    lblPedidoCompra->setVisible(!saida);
    edtPedidoCompra->setVisible(!saida);
    lblUsoConsumo->setVisible(saida);
    DBCheckUsoConsumo->setVisible(saida);
    if (saida) {
        // An exit nota has no payables and no import tabs. An entry nota's import tabs are decided
        // for each nota in abrirNota, by the partner's state.
        PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), false);
        mostrarAbasImportacao(false);
        PaginaExtra->setTabVisible(PaginaExtra->indexOf(tbsRomaneio), true);
        // FormShow can run more than once for the same screen; the count keeps the fourth entry
        // from being added again.
        if (cbTipoFormaPagto->count() < 4)
            cbTipoFormaPagto->addItem(QStringLiteral("Sem Pagamento"));
    }
    QList<CampoPesquisa> campos;
    for (const auto &c : kCamposPesquisa)
        campos.append({QString::fromUtf8(c.nome), QString::fromLatin1(c.coluna),
                       QString::fromLatin1(c.campo), SearchCondition::Kind::Text});
    // The search fields are handed over before the base's FormShow, while the search types are put
    // in after it. The order matters to a change here, because the list of types is cleared and
    // replaced by this screen's own.
    setCamposPesquisa(campos);
    TfFormBase::FormShow();
    cboxTipoConsulta->clear();
    cboxTipoConsulta->addItems({QStringLiteral("igual"), QStringLiteral("que contenha a(s) palavra(s)"),
                                QStringLiteral("que inicie com a(s) palavra(s)")});
    // Index 1 is "que contenha a(s) palavra(s)", so a partial name finds its rows without changing
    // the search type.
    cboxTipoConsulta->setCurrentIndex(1);
    QString nomeEmpresa = sNomeEmpresaSelecionada;
    // The company is looked up only when no name was handed to the screen. If that search fails
    // too, the name stays empty and the label shows just the ID.
    if (nomeEmpresa.isEmpty() && clientSession().SelecionaEmpresa(clientSession().idEmpresa_DM))
        nomeEmpresa =
            clientSession().cdsEmpresa->fieldByName(QStringLiteral("NOMEFANTASIA"))->asString();
    lblEmpresa->setText(
        QStringLiteral("ID %1-%2").arg(clientSession().idEmpresa_DM).arg(nomeEmpresa));
    // The filter is lifted before the list is read, so that the item's box gets every CFOP
    // selected and not just those a filter let through.
    taxData().cdsCFOP->setFiltered(false);
    taxData().SelecionaListaCFOP();
    // The box is emptied first, as a second showing would otherwise add every CFOP again.
    cBoxItemCFOP->clear();
    ClientDataSet *cfop = taxData().cdsCFOP;
    if (cfop->active()) {
        Field *id = cfop->fieldByName(QStringLiteral("ID"));
        // Rows are read by index with valueAt, which leaves the data set on its current row, the
        // one the header's CFOP lookup shares.
        for (int r = 0; r < cfop->recordCount(); ++r)
            cBoxItemCFOP->addItem(cfop->valueAt(r, id).toString());
    }
    // Empty until the first item takes the nota's CFOP.
    cBoxItemCFOP->setCurrentIndex(-1);
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tbsDifal), false);
    // The visibility is set once more because the base's FormShow has run since the constructor
    // did it.
    rgTipoPesquisaClick();
}

void TfNotaFiscal::FormClose()
{
    TfFormBase::FormClose();
    partyLookups().cdsConsCliente->close();
}

// --- helpers ---------------------------------------------------------------------------------

ClientDataSet *TfNotaFiscal::nota() const
{
    return invoicingData().cdsNotaFiscal;
}

ClientDataSet *TfNotaFiscal::consulta() const
{
    return invoicingData().cdsNotaFiscalRel_Resumido;
}

double TfNotaFiscal::campo(const char *nome) const
{
    // Reads from the current row without checking that there is one; callers test for an active,
    // non-empty nota first.
    return nota()->fieldByName(QString::fromLatin1(nome))->asFloat();
}

bool TfNotaFiscal::emEdicao() const
{
    // isEditing is asked only of an open data set. This is the test that handlers and loaders
    // share to tell a nota being typed from one being viewed.
    return nota()->active() && nota()->isEditing();
}

int TfNotaFiscal::idConsulta() const
{
    ClientDataSet *c = consulta();
    // -1 stands for "no row": the list is closed or empty. The navigation passes it straight to
    // abrirNota, whose later reads therefore check for a loaded nota.
    return c->active() && !c->isEmpty() ? c->fieldByName(QStringLiteral("ID"))->asInteger() : -1;
}

void TfNotaFiscal::gravaLogNota(const QString &acao, const QString &clicou)
{
    ClientDataSet *nf = nota();
    // The log line is written even with no nota loaded; the ID and the number are then left blank.
    const bool temLinha = nf->active() && !nf->isEmpty();
    // The four texts go into one arg call, which replaces all the places in a single pass, so a
    // "%1" inside a value cannot be taken for a place.
    gravaLog(acao, QStringLiteral("Clicou %1 Nota %2 ID: %3 Número: %4")
                       .arg(clicou, vEntradaSaida,
                            temLinha ? nf->fieldByName(QStringLiteral("ID"))->asString() : QString(),
                            temLinha ? nf->fieldByName(QStringLiteral("NUMERO"))->asString() : QString()));
}

void TfNotaFiscal::habilitarCabecalho(bool sim)
{
    // Each container is switched on its own as well as through its parent, because a widget
    // disabled explicitly stays off when its parent is enabled.
    for (QWidget *w : {static_cast<QWidget *>(pnlItem), static_cast<QWidget *>(gbCabecalho),
                       static_cast<QWidget *>(pnlCabecalho), tbsCalculoImposto, tbsIncluirItem})
        w->setEnabled(sim);
    // The controls of the parts still to come stay off whatever the state.
    for (QWidget *w : findChildren<QWidget *>()) {
        // This second pass has to follow the first one. It goes over the whole screen, so marked
        // controls outside the header are turned off too, on each call and with either value of
        // sim.
        if (w->property("aguardaModulo").toBool())
            w->setEnabled(false);
    }
}

void TfNotaFiscal::mostrarAbasImportacao(bool sim)
{
    // The import declaration and the import tax live in two different tab widgets but belong
    // together, so they are shown and hidden as one.
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tbsDeclaracaoImportacao), sim);
    pgcItens->setTabVisible(pgcItens->indexOf(tbsImpostoImportacao), sim);
}

void TfNotaFiscal::mostrarFrete(const QString &codigo)
{
    // Codes 0 to 2 match the first three entries by position. Anything else, an empty code
    // included, shows the last one, "Sem Frete".
    const QString c = codigo.trimmed();
    if (c == QStringLiteral("0"))
        cbModalidadeFrete->setCurrentIndex(0);
    else if (c == QStringLiteral("1"))
        cbModalidadeFrete->setCurrentIndex(1);
    else if (c == QStringLiteral("2"))
        cbModalidadeFrete->setCurrentIndex(2);
    else
        cbModalidadeFrete->setCurrentIndex(3);
}

QString TfNotaFiscal::FormatarNumeroNota(const QString &numero, int digitos)
{
    // An empty number becomes all zeros, so 8 digits give "00000000". "123" becomes "00000123",
    // and digits is a minimum width: "123456789" keeps its nine digits.
    const QString t = numero.trimmed();
    if (t.isEmpty())
        return QString(digitos, QLatin1Char('0'));
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    // Letters, signs of a negative number and values too large for 64 bits all end in the same
    // message, with the text as it was typed rather than trimmed.
    if (!ok || n < 0)
        throw Error(QStringLiteral("'%1' não é um número válido.").arg(numero));
    return QStringLiteral("%1").arg(n, digitos, 10, QLatin1Char('0'));
}

QString TfNotaFiscal::FiltroStatus(int indice)
{
    // Index 0, "Nenhum", and an empty selection (-1) fall through to an empty text, which adds
    // nothing to the query. The returned conditions start with " and " so that they can be joined
    // to others as they are.
    if (indice == 1)
        return QStringLiteral(" and Upper(NF.STATUS_NOTA) = 'E' ");
    if (indice == 2)
        return QStringLiteral(" and Upper(NF.STATUS_NOTA) = 'V' ");
    return QString();
}

QString TfNotaFiscal::FiltroSEFAZ(const QString &texto)
{
    // Both sides are compared in capitals. The loop starts at 1, so "Nenhum" matches nothing and
    // the text returned is empty. "Autorizada" is found at index 2 and gives NFE_SITUACAO = 'A'.
    const QString escolha = texto.toUpper();
    for (int i = 1; i < kStatusSefaz.size(); ++i) {
        if (escolha == kStatusSefaz[i].toUpper())
            return QStringLiteral(" and NF.NFE_SITUACAO = '%1' ").arg(QLatin1Char(kLetrasSefaz[i]));
    }
    return QString();
}

// --- list page -----------------------------------------------------------------------------------

void TfNotaFiscal::rgTipoPesquisaClick()
{
    // Index 1 is the search by field; any other index, also no selection at all, counts as the
    // search by period. bbLocalizarClick makes the same test, and the two have to agree or the
    // button would search by hidden controls.
    const bool periodo = rgTipoPesquisa->itemIndex() != 1;
    for (QWidget *w : {static_cast<QWidget *>(dtpInicio), static_cast<QWidget *>(dtpFinal),
                       static_cast<QWidget *>(lblPeriodo), static_cast<QWidget *>(lblPeriodoA)})
        w->setVisible(periodo);
    for (QWidget *w : {static_cast<QWidget *>(cbxCampos), static_cast<QWidget *>(cboxTipoConsulta),
                       static_cast<QWidget *>(edtPesquisa), static_cast<QWidget *>(lblCampos),
                       static_cast<QWidget *>(lblTipoConsulta), static_cast<QWidget *>(lblPesquisa)})
        w->setVisible(!periodo);
    bbLocalizar->setVisible(true);
}

void TfNotaFiscal::bbLocalizarClick()
{
    const CampoPesquisa *campo = campoPesquisaAtual();
    // With no search field chosen there is nothing to point at, so the column is left empty.
    sCampoPesquisa = campo ? campo->coluna : QString();
    // The filters apply to both kinds of search and always include the company. Status index 2 for
    // company 1 with "Autorizada" gives STATUS_NOTA = 'V', ID_EMPRESA = 1 and NFE_SITUACAO = 'A',
    // each led by its own " and ".
    sSqlFiltro = FiltroStatus(cboxFiltroStatus->currentIndex());
    sSqlFiltro += QStringLiteral(" and NF.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
    sSqlFiltro += FiltroSEFAZ(cboxFiltroSEFAZ->currentText());
    if (rgTipoPesquisa->itemIndex() != 1) {
        // Equal dates are accepted and search a single day. With the dates reversed the search
        // stops here, before the query, and the list keeps its former rows.
        if (dtpInicio->date() > dtpFinal->date()) {
            Messages::warning(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
            dtpInicio->setFocus();
            abortSilently();
        }
        // Declared after the date check, so no wait display is up during the warning, and inside
        // the block, so it is gone before the totals are worked out.
        ScreenProgressGuard espera;
        invoicingData().RelNotaFiscal_Resumido(dtpInicio->date(), dtpFinal->date(),
                                         QStringLiteral(" ") + sSqlFiltro, vTipo_Operacao, true);
    } else {
        // The chosen field by the chosen search type; nothing typed lists every nota.
        sSqlCampo = condicaoPesquisa();
        // The condition comes without a leading "and", unlike the filters, and gets one only when
        // there is a condition; an empty one must add nothing at all.
        if (!sSqlCampo.isEmpty())
            sSqlCampo.prepend(QStringLiteral(" and "));
        ScreenProgressGuard espera;
        // Two null dates and a final false mark the search without a period; status, company and
        // SEFAZ situation still narrow it.
        invoicingData().RelNotaFiscal_Resumido(QDate(), QDate(), sSqlCampo + sSqlFiltro, vTipo_Operacao, false);
    }
    AtualizarTotaisConsulta();
    ClientDataSet *c = consulta();
    StatusPanel1->setText(QStringLiteral("Quantidade de Registros : %1").arg(c->active() ? c->recordCount() : 0));
}

void TfNotaFiscal::AtualizarTotaisConsulta()
{
    ClientDataSet *c = consulta();
    // "V" in STATUS_NOTA is the value that AjustarTelaStatusNota takes as validated; here it tells
    // closed notas from open ones for the second set of totals.
    mostrarTotaisLista(c, QStringLiteral("VALOR_TOTAL_PRODUTOS"),
                       QStringLiteral("VALOR_TOTAL_NOTA"), QStringLiteral("STATUS_NOTA"),
                       QStringLiteral("V"));
    mostraQuantidade();
}

void TfNotaFiscal::FiltrarPorID()
{
    // The search by ID moves within the rows already listed. It runs no query of its own.
    localizarCodigo(consulta(), QStringLiteral("ID"), edtFiltroID->text());
}

void TfNotaFiscal::sbFiltraIDClick()
{
    FiltrarPorID();
}

void TfNotaFiscal::edtFiltroIDKeyPress()
{
    FiltrarPorID();
}

// --- opening a nota --------------------------------------------------------------------------------

void TfNotaFiscal::abrirNota(int id)
{
    // The load comes first, since each step below reads the nota's row or needs its ID.
    invoicingData().SelecionaNotaFiscalID(id);
    nota()->locate(QStringLiteral("ID"), id);
    // The partner first: the buttons depend on whether it is abroad.
    CarregarFornecedor();
    AjustarTelaStatusNota();
    // The totals worked out next cover the items, so the items have to be loaded before them.
    invoicingData().SelecionaNotaFiscalItem(id);
    CalcularTotaisNota();
    warehouseData().SelecionaProdutoRomaneioPorNF(id, clientSession().idEmpresa_DM);
    // "2" is the code that dbFinalidade stores for "NF-e Complementar"; the type of complement has
    // a meaning for that purpose only.
    const bool complementar = nota()->active() && !nota()->isEmpty()
                              && nota()->fieldByName(QStringLiteral("TIPO_NOTA"))->asString().trimmed()
                                     == QStringLiteral("2");
    dbTipoComplemento->setVisible(complementar);
    lblTipoComplemento->setVisible(complementar);
    if (vTipo_Operacao == QStringLiteral("E")) {
        PaginaExtra->setTabVisible(PaginaExtra->indexOf(tbsRomaneio), true);
        // 0 stands for no partner when no nota was loaded. A partner that is not found leaves
        // exterior false, so the import tabs are hidden.
        const int fornecedor = nota()->active() && !nota()->isEmpty()
                                   ? nota()->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asInteger()
                                   : 0;
        bool exterior = false;
        // The state is read from the row this call has just selected, so the field may be read
        // only when the call succeeds. "EX" in place of a state marks a partner abroad.
        if (partyLookups().SelecionaFornecedorID(fornecedor)) {
            exterior = partyLookups().cdsFornecedor->fieldByName(QStringLiteral("UF"))->asString().trimmed().toUpper()
                       == QStringLiteral("EX");
        }
        mostrarAbasImportacao(exterior);
    }
    ClientDataSet *nf = nota();
    // With no nota loaded the labels go to zero and the version to an empty text, so that the
    // previous nota's tax burden does not stay on screen.
    lblIBPTFederal->setText(money(nf->active() && !nf->isEmpty() ? campo("TOTAL_IBPT_NACIONAL_FEDERAL") : 0));
    lblIBPTImportado->setText(money(nf->active() && !nf->isEmpty() ? campo("TOTAL_IBPT_IMPORTADO_FEDERAL") : 0));
    lblIBPTEstadual->setText(money(nf->active() && !nf->isEmpty() ? campo("TOTAL_IBPT_ESTADUAL") : 0));
    lblIBPTMunicipal->setText(money(nf->active() && !nf->isEmpty() ? campo("TOTAL_IBPT_MUNICIPAL") : 0));
    lblVersaoIBPT->setText(nf->active() && !nf->isEmpty()
                               ? nf->fieldByName(QStringLiteral("VERSAO_IBPT"))->asString()
                               : QString());
}

void TfNotaFiscal::GridDblClick()
{
    ClientDataSet *c = consulta();
    if (!c->active() || c->isEmpty()) {
        Messages::warning(kAtencao + QStringLiteral("Nenhum registro a ser visualizado."));
        abortSilently();
    }
    // Opening an exit nota from the list brings up the button that copies it; the entry screen
    // never shows it from here.
    if (vTipo_Operacao == QStringLiteral("S"))
        spImportaXML->setVisible(true);
    // The action's own state decides: where viewing is switched off, a double click does nothing.
    if (ac_visualizar->isEnabled())
        ac_visualizarExecute();
}

void TfNotaFiscal::CarregarNotaSelecionada()
{
    MostrarBotoesCadastro();
    // A nota being typed is not loaded again, as that would replace the record under the user's
    // hands. The buttons are put back in either case.
    if (emEdicao())
        return;
    ScreenProgressGuard espera;
    abrirNota(idConsulta());
}

void TfNotaFiscal::ac_visualizarExecute()
{
    MostrarBotoesCadastro();
    ClientDataSet *c = consulta();
    // The check for an empty list applies only on the list page. Called from the record page, the
    // action goes on with the nota that is there.
    if (Paginas->currentWidget() == pagConsulta && (!c->active() || c->isEmpty())) {
        Messages::warning(kAtencao + QStringLiteral("Nenhum registro a ser visualizado."));
        abortSilently();
    }
    TfFormBase::ac_visualizarExecute();
    // The base may have stayed on the list page, so the nota is loaded only once the record page
    // is really the current one.
    if (Paginas->currentWidget() == pagCadastro) {
        // The first tab is taken away while the nota loads and given back afterwards. Hiding a
        // current tab moves the selection to another one, which is why the data page is selected
        // explicitly at the end.
        PaginaExtra->setTabVisible(0, false);
        CarregarNotaSelecionada();
        PaginaExtra->setTabVisible(0, true);
        PaginaExtra->setCurrentWidget(tshCadastroExtra);
    }
    tshCadastroExtra->setEnabled(true);
    // Viewing leaves the header and the items switched off, while the functions box stays usable
    // for steps such as closing and reopening.
    habilitarCabecalho(false);
    gbFuncoes->setEnabled(true);
    // The freight code is taken from the row of the list, not from the loaded nota.
    if (c->active() && !c->isEmpty())
        mostrarFrete(c->fieldByName(QStringLiteral("FRETE_POR_CONTA"))->asString());
}

// --- navigation ------------------------------------------------------------------------------------

void TfNotaFiscal::ac_nav_primeiroExecute()
{
    // The list's cursor is moved first, because idConsulta reads the row it stands on. The other
    // three moves work the same way.
    consulta()->first();
    abrirNota(idConsulta());
}

void TfNotaFiscal::ac_nav_anteriorExecute()
{
    // At the first row the cursor has nowhere to go, and the row it stands on is loaded again.
    consulta()->prior();
    abrirNota(idConsulta());
}

void TfNotaFiscal::ac_nav_proximoExecute()
{
    consulta()->next();
    abrirNota(idConsulta());
}

void TfNotaFiscal::ac_nav_ultimoExecute()
{
    consulta()->last();
    abrirNota(idConsulta());
}

// --- buttons by status ---------------------------------------------------------------------------

void TfNotaFiscal::AjustarTelaStatusNota()
{
    ClientDataSet *nf = nota();
    const bool temLinha = nf->active() && !nf->isEmpty();
    // With no nota loaded the status is empty and counts as not validated, so the closing button
    // shows and the reopening one does not.
    const QString status = temLinha ? nf->fieldByName(QStringLiteral("STATUS_NOTA"))->asString().trimmed() : QString();
    const bool validada = status == QStringLiteral("V");
    ImageValidadorOK->setVisible(validada);
    ImageValidadorNao->setVisible(!validada);
    btnFecharNota->setVisible(!validada);
    btnReabrirNota->setVisible(validada);
    // The payment types belong to a closed nota, so their tab goes away again as soon as it is
    // reopened.
    pgcItens->setTabVisible(pgcItens->indexOf(tbsTipoPagamento), validada);
    sbEmitirNFe->setEnabled(validada);
    if (vTipo_Operacao == QStringLiteral("E"))
        PaginaExtra->setTabVisible(PaginaExtra->indexOf(tbsRomaneio), true);
    bool ok = false;
    const int forma = temLinha ? nf->fieldByName(QStringLiteral("INDICADOR_FORMA_PAGAMENTO"))->asString().trimmed().toInt(&ok) : 0;
    // A text that is no number, a negative one or one past the end of the list falls back to index
    // 0, "A Vista". Index 3 is valid only on an exit nota, after FormShow has added the fourth
    // entry.
    cbTipoFormaPagto->setCurrentIndex(ok && forma >= 0 && forma < cbTipoFormaPagto->count() ? forma : 0);
    const QString situacao = temLinha ? nf->fieldByName(QStringLiteral("NFE_SITUACAO"))->asString().trimmed() : QString();

    // A company that does not issue NF-e directly gets no issuing button, and the method ends
    // here, so the table by situation below is not applied either.
    if (TConfiguracao_NFe_NFCe::GetInstance()->Emit_Usar_NFe_Direto() != QStringLiteral("S")) {
        sbEmitirNFe->setVisible(false);
        return;
    }
    // An entry nota is the supplier's document, except goods brought in from abroad: the
    // importer issues their NF-e itself.
    sbEmitirNFe->setVisible(vTipo_Operacao == QStringLiteral("S")
                            || (temLinha && sUFFornecedor.trimmed().toUpper() == QStringLiteral("EX")));
    for (const BotoesSituacao &b : kBotoesSituacao) {
        // The length test is needed because every text contains the empty one: without it, a nota
        // with no situation would match all the rows in turn.
        if (situacao.size() != 1 || !QString::fromLatin1(b.situacoes).contains(situacao))
            continue;
        // -1 leaves the button as it was. A 0 or 1 is applied after the settings above, so for
        // sbEmitirNFe the situation has the last word over the validated status.
        auto aplica = [](QWidget *w, int v) {
            if (v >= 0)
                w->setEnabled(v == 1);
        };
        aplica(bbReimprimirDANFE, b.danfe);
        aplica(bbCancelarNFe, b.cancelar);
        aplica(sbEmitirNFe, b.emitir);
        aplica(btnPreVisualizar, b.previa);
        aplica(btnInutilizar, b.inutilizar);
        // The check of the NF-e and the issue in contingency share one setting and so go on and
        // off together.
        aplica(btnLoteProc, b.verificar);
        aplica(btnEnviarNFeContingencia, b.verificar);
    }
}

void TfNotaFiscal::MostrarBotoesCadastro()
{
    // The navigation buttons lose their captions here, while the record buttons are in view;
    // EsconderBotoesCadastro gives the captions back when it hides those buttons.
    for (QToolButton *b : {tbtnPrimeiro, tbtnAnterior, tbtnProximo, tbtnUltimo})
        b->setText(QString());
    for (QToolButton *b : {tbtnIncluir, tbtnAlterar, tbtnexcluir, tbtnCancelar, tbtnSalvar, tbtnImprimir,
                           tbtnVisualizar})
        b->setVisible(true);
}

void TfNotaFiscal::EsconderBotoesCadastro()
{
    const std::pair<QToolButton *, const char *> nav[] = {
        {tbtnPrimeiro, "Primeiro"}, {tbtnAnterior, "Anterior"}, {tbtnProximo, "Próximo"}, {tbtnUltimo, "Ùltimo"}};
    for (const auto &[b, texto] : nav)
        b->setText(QString::fromUtf8(texto));
    // tbtnVisualizar is not in this list, so it keeps the state it had, while the method above
    // does show it.
    for (QToolButton *b : {tbtnIncluir, tbtnAlterar, tbtnexcluir, tbtnCancelar, tbtnSalvar, tbtnImprimir})
        b->setVisible(false);
}

void TfNotaFiscal::tshCadastroExtraShow()
{
    MostrarBotoesCadastro();
}

void TfNotaFiscal::tshHistorioShow()
{
    ScreenProgressGuard espera;
    // The payables page offers no changes to the nota's record, so its buttons are hidden even
    // when there is nothing to load.
    EsconderBotoesCadastro();
    ClientDataSet *nf = nota();
    // While a nota is being typed its number, series or supplier may still change, and these are
    // the keys of the search below; nothing is searched until it is saved.
    if (emEdicao() || !nf->active() || nf->isEmpty())
        return;
    // The payables are found by number, series, supplier and company together, as a number alone
    // can repeat between suppliers.
    if (payablesData().SelecionarLancamento_Pagar_Notas(nf->fieldByName(QStringLiteral("NUMERO"))->asString(),
                                                    nf->fieldByName(QStringLiteral("SERIE"))->asString(),
                                                    nf->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asInteger(),
                                                    clientSession().idEmpresa_DM)) {
        ClientDataSet *pagar = payablesData().cdsLancamento_A_Pagar;
        // The payments shown are those of the payable the list stands on after the search. A nota
        // without payables leaves this step out.
        if (pagar->active() && !pagar->isEmpty())
            payablesData().SelecionarLancamento_Pagar_Notas_PG(pagar->fieldByName(QStringLiteral("ID"))->asInteger());
    }
}

void TfNotaFiscal::tbsInfoNFeShow()
{
    MostrarBotoesCadastro();
    ClientDataSet *nf = nota();
    // The referenced notas are read again each time the page is chosen, so that they match the
    // nota now loaded.
    if (nf->active() && !nf->isEmpty())
        invoicingData().SelecionaNotasFiscaisRefPorID(nf->fieldByName(QStringLiteral("ID"))->asInteger(),
                                                 clientSession().idEmpresa_DM);
    // The page holds fiscal buttons that depend on the situation, so they are set again on
    // entering it, after the references were read.
    AjustarTelaStatusNota();
}

// --- keys ------------------------------------------------------------------------------------------

void TfNotaFiscal::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Both keys are taken here whether or not a button answers them, so they do not reach the base
    // form. Every other key goes on to it.
    if (key == Qt::Key_F11 || key == Qt::Key_F12) {
        Handlers::run([this, key] { FormKeyDown(key); });
        event->accept();
        return;
    }
    TfFormBase::keyPressEvent(event);
}

void TfNotaFiscal::FormKeyDown(int key)
{
    // F12 serves two opposite steps, and the state decides which: reopening only while the nota is
    // not being edited, closing only while it is. The button must be both visible and enabled, so
    // a step that is not on offer cannot be reached by key.
    if (key == Qt::Key_F12 && !emEdicao() && btnReabrirNota->isVisible() && btnReabrirNota->isEnabled()) {
        btnReabrirNota->click();
        return;
    }
    if (!emEdicao())
        return;
    // The discount dialog and the closing of the nota answer F11 and F12 once they are
    // built; their buttons say when they are available.
    if (key == Qt::Key_F11 && sbDescAcresc->isEnabled())
        sbDescAcresc->click();
    else if (key == Qt::Key_F12 && btnFecharNota->isEnabled() && btnFecharNota->isVisible())
        btnFecharNota->click();
}
