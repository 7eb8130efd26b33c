/*
 * Runs the screen of counter sales and of exchanges, told apart by vTipoCupomCouT (C or T), which
 * steers queries, tabs and CFOP. The list page reads cdsCupomRel, while the record page edits the
 * header in cdsCupomFiscal and shows the lines of cdsCupomItemRel. Totals go in a fixed order:
 * SubTotalizaCupomAtual adds up the lines, GravarTotaisCupom runs the tax calculation and stores
 * the sums, GravarDadosIBPT derives the approximate taxes from the lines just calculated. Header
 * changes are written through aplicarCabecalho, which leaves the row in editing. Failed checks
 * leave a handler through abortSilently.
 */
#include "sales/NFCupom.h"
#include "core/ScreenRights.h"
#include "fiscal/invoicing/emission/Progresso_NFe_NFCe.h"
#include "data/ClientSession.h"
#include "finance/banking/BankingData.h"
#include "finance/banking/cheques/ChequesData.h"
#include "products/registry/TaxData.h"
#include "sales/SalesData.h"
#include "sales/closing/NFCupomRecebiveis.h"

#include "core/DocumentKinds.h"
#include "core/FormSupport.h"
#include "core/Mensagem.h"
#include "core/Money.h"
#include "core/ScreenRegistry.h"
#include "core/SenhaMaster.h"
#include "core/WaitScreenProgram.h"
#include "sales/AnaliseClienteCompleta.h"
#include "customers/CustomersData.h"
#include "data/DMClient.h"
#include "data/DMServer.h"
#include "data/DMServer2.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/VendaFiscal.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/AppLook.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "platform/ui/RadioGroup.h"
#include "sales/ConsCupomFiscal.h"
#include "screens/DescontoAcrescimo.h"
#include "sales/VendaComum.h"
#include "screens/JanelasFechamento.h"
#include "screens/ConsultaCliente.h"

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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QHash>
#include <utility>

// The initialiser runs at program start, and that call is what enters the screen in the registry;
// the constant only gives the call a place to stand.
static const bool registeredTfNFCupom = ScreenRegistry::add<TfNFCupom>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfNFCupom = ScreenRights::declararEscritas(
    "TfNFCupom",
    {
        {QStringLiteral("ac_GerarNFe"), ScreenRights::Operacao::Incluir},
        {QStringLiteral("bbCancelarNFe"), ScreenRights::Operacao::Excluir},
        {QStringLiteral("ebEnviarCCe"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("sbSalvarCCe"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("btnExcluirCCe"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("BitBtn1"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("BitBtn2"), ScreenRights::Operacao::Alterar},
    });

// Static, so the two customer marks are shared by all windows of this class. ac_incluirExecute
// clears them for a new sale and passosComunsCliente sets them anew for each customer entered.
bool TfNFCupom::bClienteEstrangeiro = false;
bool TfNFCupom::bCalcularDifal = false;
// The tax calculation is called through this replaceable function, which starts as
// CalcularDocumento. CalcularImpostosItens tests it before use, since an empty std::function would
// throw when called.
std::function<void(TfNFCupom::DocumentoCalculo &)> TfNFCupom::CalculadoraNotaFiscal =
    &TfNFCupom::CalcularDocumento;

using NamedWidgets::botao;
using NamedWidgets::edit;
using NamedWidgets::rotulo;

namespace {

using VendaComum::kAtencao;

// An amount as the sale screen shows it ("R$ 1.234,50").
QString moedaCupom(double v)
{
    return Format::formatFloat(QStringLiteral("R$ #,##0.00"), v);
}

using VendaComum::dec2;

// Today in the dotted form that VerificarSituacaoCliente places between quotes in its SQL
// conditions.
QString hoje()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// The order matters twice: these texts fill the status filter, and the chosen position picks the
// letter at the same position in kLetrasSefaz.
const QStringList kStatusSefaz = {
    QStringLiteral("Nenhum"),       QStringLiteral("Em Digitação"),  QStringLiteral("Autorizada"),
    QStringLiteral("Cancelada"),    QStringLiteral("Contigência"),   QStringLiteral("Denegada"),
    QStringLiteral("Rejeitada"),    QStringLiteral("Integrar txt"),  QStringLiteral("Lote em Processamento"),
    QStringLiteral("Inutilizada")};
// One letter for each entry of kStatusSefaz, read by index: position 2 is Autorizada and A,
// position 9 is Inutilizada and N. The blank at 0 stands under Nenhum, which filters nothing. A
// status added to one list needs its letter at the same place here.
const char kLetrasSefaz[] = " EACXDRILN";

// The model whose sequence holds the sale's number: the one marked on the sale when the number
// was drawn (numbers drawn before the models were numbered apart count for both).
int modeloDoNumero()
{
    // Whatever is not marked as NFC-e counts as NF-e, including the 0 that a new sale gets before
    // a number is drawn.
    return salesData().cdsCupomFiscal->fieldByName(QStringLiteral("MODELO_NF"))->asInteger()
                   == kModeloNFCe
               ? kModeloNFCe
               : kModeloNFe;
}

// Positions 0 to 2 equal the stored TIPO_FRETE codes, but the fourth text stands for code 9.
// mostrarFrete and GravarTotaisCupom translate between position 3 and 9, so reordering these texts
// would change what is stored.
const QStringList kFretes = {QStringLiteral("Por Conta do Emitente"),
                             QStringLiteral("Por Conta do Destinatário/Remetente"),
                             QStringLiteral("Por Conta de Terceiros"), QStringLiteral("Sem Frete")};

} // namespace

// --- creation ------------------------------------------------------------------------------------

TfNFCupom::TfNFCupom(QWidget *owner)
    : TfNFCupom(owner, DocumentKinds::counterSaleHook ? DocumentKinds::counterSaleHook()
                                                      : QStringLiteral("C"))
{
}

TfNFCupom::TfNFCupom(QWidget *owner, const QString &modo) : TfFormBase(owner)
{
    // Any other mode falls back to C, so the queries that filter by this letter start with one of
    // the two known kinds.
    vTipoCupomCouT = modo == QStringLiteral("T") ? modo : QStringLiteral("C");
    bVisao_Comercial = DMClient->bVisao_Comercial;
    setObjectName(QStringLiteral("fNFCupom"));
    setWindowTitle(QStringLiteral("Venda Cliente"));
    // Both pages are built before FormCreate runs at the end, because it hides, dates and connects
    // the widgets created here.
    construirConsulta();
    construirCadastro();
    setDsPrinc(salesData().cdsCupomFiscal);
    // The list page shows the sales with their names and sums; the header dataset holds the
    // record being typed.
    Grid->setDataSet(salesData().cdsCupomRel);
    // Column names and their titles are two parallel lists: the title at a position belongs to the
    // column at the same position, so a column is added or removed in both.
    Grid->dataModel()->setColumns(
        {QStringLiteral("IDCUPOM"), QStringLiteral("NUM_ORCAMENTO"), QStringLiteral("DATA"),
         QStringLiteral("NUMERO"), QStringLiteral("SERIE"), QStringLiteral("TOTALBRUTO"),
         QStringLiteral("TAXAACRESCIMO"), QStringLiteral("TAXADESCONTO"),
         QStringLiteral("TOTALLIQUIDO"), QStringLiteral("xFechado"), QStringLiteral("xStatusNFe"),
         QStringLiteral("NOMEDIZIMISTA"), QStringLiteral("NOMEVENDEDOR"),
         QStringLiteral("FORMAPAGAMENTO"), QStringLiteral("COMISSAO"), QStringLiteral("NOMEUSUARIO")},
        {QStringLiteral("ID"), QStringLiteral("Nº Orçamento"), QStringLiteral("Data"),
         QStringLiteral("Número"), QStringLiteral("Série"), QStringLiteral("Total Bruto"),
         QStringLiteral("% Acréscimo"), QStringLiteral("% Desconto"),
         QStringLiteral("Total Líquido"), QStringLiteral("Fechado"), QStringLiteral("Status NF-e"),
         QStringLiteral("Cliente"), QStringLiteral("Vendedor"), QStringLiteral("Forma Pagamento"),
         QStringLiteral("Comissão"), QStringLiteral("Usuário que Vendeu")});
    GridExportacao = Grid;
    Handlers::run([this] { FormCreate(); });
}

// Builds the filter bar above the list and the totals under it. The filters are only read when
// bbLocalizarClick composes its SQL; changing a box does not search by itself.
void TfNFCupom::construirConsulta()
{
    auto *barra = new QFrame(pagConsulta);
    barra->setObjectName(QStringLiteral("pnlPesquisaCupom"));
    auto *g = new QGridLayout(barra);
    g->setContentsMargins(4, 4, 4, 4);
    criarPesquisaPeriodo(barra);
    colocarPesquisaPeriodo(g);
    lblCamposPesquisa = rotulo(QStringLiteral("Filtro :"), barra);
    cboxFiltro = new QComboBox(barra);
    cboxFiltro->setObjectName(QStringLiteral("cboxFiltro"));
    // The positions are read by number in bbLocalizarClick: 1 asks for sales not validated, 2 for
    // validated ones, and 0 adds no condition.
    cboxFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("Cupom Aberto"),
                          QStringLiteral("Cupom Fechado")});
    // Left empty here; FormShow fills it together with ListarCampoVendedor, which holds the seller
    // ID for each position.
    cboxFiltroVendedor = new QComboBox(barra);
    cboxFiltroVendedor->setObjectName(QStringLiteral("cboxFiltroVendedor"));
    cboxFiltroSEFAZ = new QComboBox(barra);
    cboxFiltroSEFAZ->setObjectName(QStringLiteral("cboxFiltroSEFAZ"));
    cboxFiltroSEFAZ->addItems(kStatusSefaz);
    cbCancelado = new QCheckBox(QStringLiteral("Mostrar Cupons cancelados no PDV"), barra);
    cbCancelado->setObjectName(QStringLiteral("cbCancelado"));
    g->addWidget(lblCamposPesquisa, 0, 4);
    g->addWidget(cboxFiltro, 1, 4);
    g->addWidget(rotulo(QStringLiteral("Vendedor :"), barra), 0, 5);
    g->addWidget(cboxFiltroVendedor, 1, 5);
    lbl_FiltroSEFAZ = rotulo(QStringLiteral("Filtrar Status SEFAZ :"), barra, "lbl_FiltroSEFAZ");
    g->addWidget(lbl_FiltroSEFAZ, 0, 6);
    g->addWidget(cboxFiltroSEFAZ, 1, 6);
    g->addWidget(cbCancelado, 1, 7);
    // The quick search of a sale number sits with the filters: the list is not the header
    // dataset, so the base's own quick-filter panel (keyed on the header) stays hidden.
    g->addWidget(rotulo(QStringLiteral("ID Cupom :"), barra), 0, 9);
    g->addWidget(edtFiltroID, 1, 9);
    g->addWidget(sbFiltraID, 1, 10);
    g->setColumnStretch(8, 1);
    // The bar goes above whatever the base has put on the page, and only if that page has a
    // vertical layout.
    if (auto *l = qobject_cast<QVBoxLayout *>(pagConsulta->layout()))
        l->insertWidget(0, barra);

    // The captions are handed over in the order of the labels; the two count labels are kept as
    // members because FormShow rewrites their captions for exchanges.
    const Totais totais = criarTotaisLista(
        pagConsulta, {QStringLiteral("Quantidade de Cupons :"), QStringLiteral("Total Geral Bruto :"),
                      QStringLiteral("Total Geral Liquido :"),
                      QStringLiteral("Quantidade de Cupons Não Fechados :"),
                      QStringLiteral("Total Geral Bruto Não Fechados :"),
                      QStringLiteral("Total Geral Liquido Não Fechados :")});
    PTexto = totais.PTexto;
    lblQuantidade = totais.rotuloQuantidade;
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    lblQuantidadeNaoFechado = totais.rotuloQuantidadeNaoFechado;
    lblQuantidadeNaoFechado->setObjectName(QStringLiteral("lblQuantidadeNaoFechado"));

    Handlers::connect(rgTipoPesquisa, &RadioGroup::itemIndexChanged, this,
                      [this] { rgTipoPesquisaClick(); });
    // Called once by hand: the signal comes only with a change, and the search widgets need their
    // right visibility from the start.
    rgTipoPesquisaClick();
}

// Builds the record page: its tabs, the widgets on them, the bindings to the header dataset and
// the events. Widgets come first and bindings last, since a binding needs both its widget and its
// dataset.
void TfNFCupom::construirCadastro()
{
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    GroupBox1->setTitle(QStringLiteral("  Venda  "));
    GroupBox1->setVisible(false);
    // Tabs are addressed by number in other methods, so the order made here is a rule: 0 the sale,
    // 1 receivables, 2 cheques, 3 additional NF-e data, 4 totals and taxes, 5 Difal. The first two
    // exist before this method; the others are appended below in that order.
    PaginaExtra->setTabText(0, QStringLiteral("Dados Cupom"));
    PaginaExtra->setTabText(1, QStringLiteral("Contas à Receber"));
    tshChequeCadastrados = new QWidget;
    tshChequeCadastrados->setObjectName(QStringLiteral("tshChequeCadastrados"));
    PaginaExtra->addTab(tshChequeCadastrados, QStringLiteral("Cheques Cadastrados na Venda"));
    TabInfoAdicionais = new QWidget;
    TabInfoAdicionais->setObjectName(QStringLiteral("TabInfoAdicionais"));
    PaginaExtra->addTab(TabInfoAdicionais, QStringLiteral("Informações Adicionais NFe"));
    tbsTributacao = new QWidget;
    tbsTributacao->setObjectName(QStringLiteral("tbsTributacao"));
    PaginaExtra->addTab(tbsTributacao, QStringLiteral("Totais / Tributação / NF Referênciada / CC-e"));
    TabDifal = new QWidget;
    TabDifal->setObjectName(QStringLiteral("TabDifal"));
    PaginaExtra->addTab(TabDifal, QStringLiteral("Difal - Diferença de Alíquotas"));
    PaginaExtra->setVisible(true);

    // --- "Dados Cupom": header, items, totals ----------------------------------------------
    auto *dados = new QVBoxLayout(tshCadastroExtra);
    gbCabecalho = new QGroupBox(QStringLiteral(" Cabeçalho "), tshCadastroExtra);
    gbCabecalho->setObjectName(QStringLiteral("gbCabecalho"));
    dados->addWidget(gbCabecalho);
    auto *gbl = new QVBoxLayout(gbCabecalho);
    pnlCabecalho = new QFrame(gbCabecalho);
    pnlCabecalho->setObjectName(QStringLiteral("pnlCabecalho"));
    gbl->addWidget(pnlCabecalho);
    auto *h = new QGridLayout(pnlCabecalho);
    h->setContentsMargins(0, 0, 0, 0);
    DBEditIDCupom = edit(pnlCabecalho, "DBEditIDCupom", true);
    DBEditIDCliente = edit(pnlCabecalho, "DBEditIDCliente");
    bbLocalizaCliente = botao(QStringLiteral("..."), pnlCabecalho, "bbLocalizaCliente");
    bbLocalizaCliente->setFixedWidth(32);
    EditNomeCliente = edit(pnlCabecalho, "EditNomeCliente", true);
    // The length agrees with passosComunsCliente, which cuts the customer's name to 100 characters
    // before showing it.
    EditNomeCliente->setMaxLength(100);
    editCpfCnpj = edit(pnlCabecalho, "editCpfCnpj", true);
    sbAnaliseCliente = botao(QStringLiteral("Analisar Informações do Cliente"), pnlCabecalho,
                             "sbAnaliseCliente");
    dblID_Vendedor = new QComboBox(pnlCabecalho);
    dblID_Vendedor->setObjectName(QStringLiteral("dblID_Vendedor"));
    dblID_FormaPagamento = new QComboBox(pnlCabecalho);
    dblID_FormaPagamento->setObjectName(QStringLiteral("dblID_FormaPagamento"));
    dblID_CFOP = new QComboBox(pnlCabecalho);
    dblID_CFOP->setObjectName(QStringLiteral("dblID_CFOP"));
    DBEditNum_Orcamento = edit(pnlCabecalho, "DBEditNum_Orcamento");
    DBEditNUMERO = edit(pnlCabecalho, "DBEditNUMERO");
    DBEditSERIE = edit(pnlCabecalho, "DBEditSERIE");
    lblFormaPagamento = rotulo(QStringLiteral("Forma de Pagamento :"), pnlCabecalho, "lblFormaPagamento");
    lblClienteVIP = rotulo(QStringLiteral("Atenção: Cliente VIP"), pnlCabecalho, "lblClienteVIP");
    lblClienteVIP->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    // Shown only for a customer whose VIP column is S, decided each time a customer is entered.
    lblClienteVIP->setVisible(false);
    h->addWidget(rotulo(QStringLiteral("ID Cupom :"), pnlCabecalho), 0, 0);
    h->addWidget(rotulo(QStringLiteral("Cliente :"), pnlCabecalho), 0, 1);
    h->addWidget(rotulo(QStringLiteral("Nome do Cliente :"), pnlCabecalho), 0, 3);
    h->addWidget(rotulo(QStringLiteral("CPF/CNPJ ou (Doc.Estrangeiro)"), pnlCabecalho), 0, 4);
    h->addWidget(rotulo(QStringLiteral("Número :"), pnlCabecalho), 0, 5);
    h->addWidget(rotulo(QStringLiteral("Série :"), pnlCabecalho), 0, 6);
    h->addWidget(DBEditIDCupom, 1, 0);
    h->addWidget(DBEditIDCliente, 1, 1);
    h->addWidget(bbLocalizaCliente, 1, 2);
    h->addWidget(EditNomeCliente, 1, 3);
    h->addWidget(editCpfCnpj, 1, 4);
    h->addWidget(DBEditNUMERO, 1, 5);
    h->addWidget(DBEditSERIE, 1, 6);
    h->addWidget(rotulo(QStringLiteral("Vendedor(a) :"), pnlCabecalho), 2, 0, 1, 2);
    h->addWidget(lblFormaPagamento, 2, 3);
    h->addWidget(rotulo(QStringLiteral("CFOP :"), pnlCabecalho), 2, 4);
    h->addWidget(rotulo(QStringLiteral("Nº Orçamento Vendedor:"), pnlCabecalho), 2, 5, 1, 2);
    h->addWidget(dblID_Vendedor, 3, 0, 1, 3);
    h->addWidget(dblID_FormaPagamento, 3, 3);
    h->addWidget(dblID_CFOP, 3, 4);
    h->addWidget(DBEditNum_Orcamento, 3, 5, 1, 2);
    h->addWidget(lblClienteVIP, 4, 0, 1, 3);
    h->addWidget(sbAnaliseCliente, 4, 3);
    lblInformacao = rotulo(QString(), pnlCabecalho, "lblInformacao");
    lblInformacao->setStyleSheet(QStringLiteral("background: #1f3550; color: yellow; font-weight: bold; padding: 2px"));
    lblInformacao->setVisible(false);
    h->addWidget(lblInformacao, 4, 4, 1, 3);
    h->setColumnStretch(3, 3);
    h->setColumnStretch(4, 2);

    construirItem(tshCadastroExtra);
    dados->addWidget(pnlItem);

    auto *meio = new QHBoxLayout;
    dados->addLayout(meio, 1);
    auto *itens = new QVBoxLayout;
    meio->addLayout(itens, 3);
    LSomaPecas = rotulo(QStringLiteral("  Total quantidade peças : 0,0"), tshCadastroExtra, "LSomaPecas");
    itens->addWidget(LSomaPecas);
    GridItens = new DataGrid(tshCadastroExtra);
    GridItens->setObjectName(QStringLiteral("GridItens"));
    // Read only: this grid shows the lines, and their values are typed in pnlItem.
    GridItens->setReadOnly(true);
    GridItens->setDataSet(salesData().cdsCupomItemRel);
    GridItens->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("ID_PRODUTO"), QStringLiteral("DESCRICAOECF"),
         QStringLiteral("QUANTIDADE"), QStringLiteral("PRECO"), QStringLiteral("TAXADESCONTO"),
         QStringLiteral("TAXAACRESCIMO"), QStringLiteral("VALORTOTAL")},
        {QStringLiteral("Item"), QStringLiteral("Produto"), QStringLiteral("Descrição"),
         QStringLiteral("Quantidade"), QStringLiteral("Preço"), QStringLiteral("% Desconto"),
         QStringLiteral("% Acréscimo"), QStringLiteral("Total")});
    itens->addWidget(GridItens, 1);
    auto *botoes = new QHBoxLayout;
    sbDescAcresc = botao(QStringLiteral("   Desconto / Acréscimo - F11"), tshCadastroExtra, "sbDescAcresc");
    btnItemTroca = botao(QStringLiteral("Item Troca - F10"), tshCadastroExtra, "btnItemTroca");
    btnImportaConsignado = botao(QStringLiteral("Importa Consignado  - F9"), tshCadastroExtra,
                                 "btnImportaConsignado");
    btnFecharCupom = botao(QStringLiteral("Fechar Cupom - F12"), tshCadastroExtra, "btnFecharCupom");
    btnReabrirCupom = botao(QStringLiteral("Reabrir Cupom - F12"), tshCadastroExtra, "btnReabrirCupom");
    // Closing and reopening have separate buttons in the same row with the same key in the
    // caption; ac_incluirExecute shows the first and hides the second, as a new sale is open.
    for (QPushButton *b : {sbDescAcresc, btnItemTroca, btnImportaConsignado, btnFecharCupom, btnReabrirCupom})
        botoes->addWidget(b);
    botoes->addStretch(1);
    itens->addLayout(botoes);
    Handlers::connect(btnFecharCupom, &QPushButton::clicked, this, [this] { sbFecharCupomClick(); });
    Handlers::connect(btnReabrirCupom, &QPushButton::clicked, this, [this] { sbReabrirCupomClick(); });

    auto *resumo = new QGroupBox(QStringLiteral("Resumo da Operação"), tshCadastroExtra);
    resumo->setObjectName(QStringLiteral("gbResumo"));
    meio->addWidget(resumo, 1);
    auto *r = new QGridLayout(resumo);
    lblSubTotal = rotulo(moedaCupom(0), resumo, "lblSubTotal");
    lblDescrDesc = rotulo(QStringLiteral("Desconto : 0,000%"), resumo, "lblDescrDesc");
    lblDesconto = rotulo(moedaCupom(0), resumo, "lblDesconto");
    lblDescrAcresc = rotulo(QStringLiteral("Acréscimo : 0,000%"), resumo, "lblDescrAcresc");
    lblAcrescimo = rotulo(moedaCupom(0), resumo, "lblAcrescimo");
    lblValorTotal = rotulo(moedaCupom(0), resumo, "lblValorTotal");
    lblValorTotal->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold"));
    lblTroco = rotulo(moedaCupom(0), resumo, "lblTroco");
    lblTroco->setVisible(false);
    lblMargemTitulo = rotulo(QStringLiteral("Margem%"), resumo, "lblMargemTitulo");
    LMargem = rotulo(QStringLiteral("0,00 %"), resumo, "LMargem");
    lblTroca = rotulo(QStringLiteral("Troca / Devoluções :"), resumo, "lblTroca");
    DBEditTOTALTROCA = edit(resumo, "DBEditTOTALTROCA", true);
    r->addWidget(rotulo(QStringLiteral("Total Bruto:"), resumo), 0, 0);
    r->addWidget(lblSubTotal, 0, 1);
    r->addWidget(lblDescrDesc, 1, 0);
    r->addWidget(lblDesconto, 1, 1);
    r->addWidget(lblDescrAcresc, 2, 0);
    r->addWidget(lblAcrescimo, 2, 1);
    r->addWidget(lblTroca, 3, 0);
    r->addWidget(DBEditTOTALTROCA, 3, 1);
    r->addWidget(rotulo(QStringLiteral("Total Líquido:"), resumo), 4, 0);
    r->addWidget(lblValorTotal, 4, 1);
    r->addWidget(lblMargemTitulo, 5, 0);
    r->addWidget(LMargem, 5, 1);
    r->addWidget(lblTroco, 6, 1);
    // The two state labels are alternatives: a new sale shows the open one and hides the closed
    // one.
    ImageValidadorNao = rotulo(QStringLiteral("CUPOM ABERTO"), resumo, "ImageValidadorNao");
    ImageValidadorNao->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    ImageValidadorOK = rotulo(QStringLiteral("CUPOM FECHADO"), resumo, "ImageValidadorOK");
    ImageValidadorOK->setStyleSheet(QStringLiteral("color: #006000; font-weight: bold"));
    ImageValidadorOK->setVisible(false);
    r->addWidget(ImageValidadorNao, 7, 0, 1, 2);
    r->addWidget(ImageValidadorOK, 8, 0, 1, 2);
    GridTipoPagamento = new DataGrid(resumo);
    GridTipoPagamento->setObjectName(QStringLiteral("GridTipoPagamento"));
    GridTipoPagamento->setReadOnly(true);
    GridTipoPagamento->setDataSet(salesData().cdsCupomPagamento);
    // The payment's type by its name, as the quote's grid shows it.
    GridTipoPagamento->dataModel()->setColumns({QStringLiteral("lookupDescricao"), QStringLiteral("VALOR")},
                                               {QStringLiteral("Tipo Pagamento"), QStringLiteral("Valor")});
    r->addWidget(GridTipoPagamento, 9, 0, 1, 2);
    ImageTroca = rotulo(QStringLiteral("TROCA / DEVOLUÇÃO"), resumo, "ImageTroca");
    ImageTroca->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold; color: #004080"));
    r->addWidget(ImageTroca, 10, 0, 1, 2);
    r->setRowStretch(9, 1);

    // --- "Informações Adicionais NFe" ---------------------------------------------------------
    auto *inf = new QFormLayout(TabInfoAdicionais);
    cbFinalidade = new QComboBox(TabInfoAdicionais);
    cbFinalidade->setObjectName(QStringLiteral("cbFinalidade"));
    cbFinalidade->addItems({QStringLiteral("Emissão Normal"), QStringLiteral("NF-e Complementar"),
                            QStringLiteral("NF-e de Ajuste"), QStringLiteral("NF-e de Devolução")});
    cbTipoComplemento = new QComboBox(TabInfoAdicionais);
    cbTipoComplemento->setObjectName(QStringLiteral("cbTipoComplemento"));
    cbTipoComplemento->addItems({QStringLiteral("Complemento de preço"), QStringLiteral("Complemento de ICMS")});
    lblTipoComplemento = rotulo(QStringLiteral("Tipo Complemento :"), TabInfoAdicionais, "lblTipoComplemento");
    cbModalidadeFrete = new QComboBox(TabInfoAdicionais);
    cbModalidadeFrete->setObjectName(QStringLiteral("cbModalidadeFrete"));
    cbModalidadeFrete->addItems(kFretes);
    // No position at all until a sale is shown. GravarTotaisCupom stores a missing choice as 9,
    // the same as the fourth text.
    cbModalidadeFrete->setCurrentIndex(-1);
    memoInfoComplementares = new QPlainTextEdit(TabInfoAdicionais);
    memoInfoComplementares->setObjectName(QStringLiteral("memoInfoComplementares"));
    inf->addRow(QStringLiteral("Finalidade :"), cbFinalidade);
    inf->addRow(lblTipoComplemento, cbTipoComplemento);
    inf->addRow(QStringLiteral("Modalidade do Frete :"), cbModalidadeFrete);
    inf->addRow(QStringLiteral("Informações Complementares :"), memoInfoComplementares);

    // --- "Totais / Tributação / NF Referênciada / CC-e" ---------------------------------------
    auto *trib = new QGridLayout(tbsTributacao);
    lblBaseICMS = rotulo(moedaCupom(0), tbsTributacao, "lblBaseICMS");
    lblTotICMS = rotulo(moedaCupom(0), tbsTributacao, "lblTotICMS");
    lblTotPIS = rotulo(moedaCupom(0), tbsTributacao, "lblTotPIS");
    lblTotCOFINS = rotulo(moedaCupom(0), tbsTributacao, "lblTotCOFINS");
    lblTotIPI = rotulo(moedaCupom(0), tbsTributacao, "lblTotIPI");
    lblIBPTFederal = rotulo(moedaCupom(0), tbsTributacao, "lblIBPTFederal");
    lblIBPTEstadual = rotulo(moedaCupom(0), tbsTributacao, "lblIBPTEstadual");
    lblIBPTMunicipal = rotulo(moedaCupom(0), tbsTributacao, "lblIBPTMunicipal");
    // Pairs of caption and amount label, laid out in one loop. The captions are plain char strings
    // with accents, so they are read as UTF-8.
    const std::pair<const char *, QLabel *> linhas[] = {
        {"Base ICMS :", lblBaseICMS},        {"Total ICMS :", lblTotICMS},
        {"Total PIS :", lblTotPIS},          {"Total COFINS :", lblTotCOFINS},
        {"Total IPI :", lblTotIPI},          {"IBPT Federal :", lblIBPTFederal},
        {"IBPT Estadual :", lblIBPTEstadual}, {"IBPT Municipal :", lblIBPTMunicipal}};
    // Counts the rows placed: it ends at 8, and that count becomes the row span of the group of
    // referred documents, which thus stands beside the whole column of amounts.
    int linha = 0;
    for (const auto &[texto, l] : linhas) {
        trib->addWidget(rotulo(QString::fromUtf8(texto), tbsTributacao), linha, 0);
        trib->addWidget(l, linha++, 1);
    }
    auto *refs = new QGroupBox(QStringLiteral("  Cupons Fiscais Referenciadas  "), tbsTributacao);
    refs->setObjectName(QStringLiteral("gbCuponsReferenciados"));
    auto *rl = new QVBoxLayout(refs);
    GridCupomRef = new DataGrid(refs);
    GridCupomRef->setObjectName(QStringLiteral("GridCupomRef"));
    GridCupomRef->setReadOnly(true);
    GridCupomRef->setDataSet(invoicingData().cdsConsCupomFiscal_Ref);
    rl->addWidget(GridCupomRef, 1);
    auto *rb = new QHBoxLayout;
    BitBtn1 = botao(QStringLiteral("Inseir NF-e Ref."), refs, "BitBtn1");
    BitBtn2 = botao(QStringLiteral("Exceluir NF-e Ref."), refs, "BitBtn2");
    btnVisualizarCCe = botao(QStringLiteral("Visualizar CC-e"), refs, "btnVisualizarCCe");
    // Stays off until tbsTributacaoShow finds a correction letter for the sale.
    btnVisualizarCCe->setEnabled(false);
    rb->addWidget(BitBtn1);
    rb->addWidget(BitBtn2);
    rb->addStretch(1);
    rb->addWidget(btnVisualizarCCe);
    rl->addLayout(rb);
    trib->addWidget(refs, 0, 2, linha, 1);
    trib->setColumnStretch(2, 1);

    // --- "Contas à Receber" and "Cheques Cadastrados na Venda", the period summary ----------
    Recebiveis = new NFCupomRecebiveis(*this);
    GridReceber = Recebiveis->GridReceber;
    GridReceberPG = Recebiveis->GridReceberPG;
    GridCheques = Recebiveis->GridCheques;
    if (auto *t = qobject_cast<QGridLayout *>(PTexto->layout()))
        t->addWidget(Recebiveis->sbRelResumoPeriodo, 0, 7, 2, 1);

    // --- bindings and events ------------------------------------------------------------------
    FieldBinding::bind(DBEditIDCupom, cab, QStringLiteral("IDCUPOM"));
    FieldBinding::bind(DBEditIDCliente, cab, QStringLiteral("ID_CLIENTE"));
    FieldBinding::bind(DBEditNum_Orcamento, cab, QStringLiteral("NUM_ORCAMENTO"));
    FieldBinding::bind(DBEditNUMERO, cab, QStringLiteral("NUMERO"));
    FieldBinding::bind(DBEditSERIE, cab, QStringLiteral("SERIE"));
    FieldBinding::bind(DBEditTOTALTROCA, cab, QStringLiteral("TOTALTROCA"));
    // The box offers the rows that the seller dataset holds, which are the active sellers of the
    // company once FormShow has loaded them.
    FieldBinding::bindLookup(dblID_Vendedor, cab, QStringLiteral("ID_VENDEDOR"),
                             customersData().cdsConsVendedor, QStringLiteral("ID"), QStringLiteral("NOME"));
    FieldBinding::bindLookup(dblID_FormaPagamento, cab, QStringLiteral("ID_FORMAPAGAMENTO"),
                             DMClient->cdsFormaPagamento, QStringLiteral("ID"),
                             QStringLiteral("DESCRICAO"));
    // The CFOP serves as both key and text, so the user sees the code itself.
    FieldBinding::bindLookup(dblID_CFOP, cab, QStringLiteral("ID_CFOP"), taxData().cdsCFOP,
                             QStringLiteral("ID"), QStringLiteral("ID"));
    // The position chosen is stored as the code at the same position in this list: the second
    // choice, NF-e Complementar, is stored as 2, the value that the totals and the complement box
    // test for.
    FieldBinding::bind(cbFinalidade, cab, QStringLiteral("FINALIDADE"),
                       {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    FieldBinding::bind(cbTipoComplemento, cab, QStringLiteral("TIPO_COMPLEMENTO"),
                       {QStringLiteral("1"), QStringLiteral("2")});
    FieldBinding::bind(memoInfoComplementares, cab, QStringLiteral("INFORMACOES_ADD_COMPLEMENTARES"));

    Handlers::connect(DBEditIDCliente, &QLineEdit::returnPressed, this, [this] { DBEditIDClienteKeyPress(); });
    // After the seller's quote number the barcode reader takes over.
    Handlers::connect(DBEditNum_Orcamento, &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes on Enter and also when the focus leaves. In the second case the
        // box no longer has the focus, so a click on another field is not pulled over to the
        // barcode.
        if (pnlCabecalho->isEnabled() && DBEditNum_Orcamento->hasFocus())
            EdtCodigoBarra->setFocus();
    });
    Handlers::connect(bbLocalizaCliente, &QPushButton::clicked, this, [this] { bbLocalizaClienteClick(); });
    Handlers::connect(sbAnaliseCliente, &QPushButton::clicked, this, [this] { sbAnaliseClienteClick(); });
    Handlers::connect(sbDescAcresc, &QPushButton::clicked, this, [this] { sbDescAcrescClick(); });
    Handlers::connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    Handlers::connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    Handlers::connect(cbFinalidade, &QComboBox::currentIndexChanged, this, [this] { dbFinalidadeChange(); });
    // Does two things at a change of tab: it writes what was changed on the additional data tab
    // being left, then prepares the tab entered. Each tab thus loads its data when it is first
    // looked at and not when the sale is opened.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this](int) {
        Handlers::run([this] {
            QWidget *aba = PaginaExtra->currentWidget();
            ClientDataSet *lista = salesData().cdsCupomRel;
            // Writes only when that tab is left, the header is in editing and the list row is a
            // validated sale. An open sale needs no write here, as its own save does it.
            if (m_abaAnterior == TabInfoAdicionais && aba != TabInfoAdicionais && emEdicao()
                && lista->active() && !lista->isEmpty()
                && lista->fieldByName(QStringLiteral("VALIDADO"))->asString() == QStringLiteral("S")) {
                salesData().cdsCupomFiscal->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDate::currentDate());
                aplicarCabecalho();
            }
            // Remembered after the test above, which still needs the tab that was left.
            m_abaAnterior = aba;
            if (aba == tshCadastroExtra)
                ConfigurarBotoesCadastro();
            else if (aba == TabInfoAdicionais) {
                ConfigurarBotoesVisualizacao();
                mostrarFrete();
                MostrarBotoesFiscais();
            } else if (aba == tbsTributacao)
                tbsTributacaoShow();
            else if (aba == TabDifal)
                TabDifalShow();
            else if (aba == tshHistorio)
                Recebiveis->tshHistorioShow();
            else if (aba == tshChequeCadastrados)
                Recebiveis->tshChequeCadastradosShow();
        });
    });

    // Created here and connected in FormCreate, which also hangs it on the auxiliary toolbar
    // button.
    ac_reimpressao = new QAction(QStringLiteral("Reimprimir"), this);
    ac_reimpressao->setObjectName(QStringLiteral("ac_reimpressao"));
    construirFiscal();
    ligarItens();
}

// Sets the screen up once for its kind: exchanges lose the payment, discount and receivable parts,
// and the commercial view loses the margin. It then loads today's records into the list and the
// header dataset, with editing locked.
void TfNFCupom::FormCreate()
{
    const bool troca = vTipoCupomCouT == QStringLiteral("T");
    if (troca) {
        setWindowTitle(QStringLiteral("TROCAS/DEVOLUÇÕES"));
        for (QWidget *w : {static_cast<QWidget *>(dblID_FormaPagamento), static_cast<QWidget *>(lblFormaPagamento),
                           static_cast<QWidget *>(lblDescrDesc), static_cast<QWidget *>(lblDesconto),
                           static_cast<QWidget *>(lblDescrAcresc), static_cast<QWidget *>(lblAcrescimo)})
            w->setVisible(false);
    }
    // The margin is worked out from the cost, so caption and value are both hidden.
    if (bVisao_Comercial) {
        lblMargemTitulo->setVisible(false);
        LMargem->setVisible(false);
    }
    // Both dates go to today before the list is opened, because the query takes its period from
    // them.
    dtpInicio->setDate(QDate::currentDate());
    dtpFinal->setDate(QDate::currentDate());
    AbrirListaPeriodo(dtpInicio->date(), dtpFinal->date());
    tbtnAuxiliar->setDefaultAction(ac_reimpressao);
    ac_reimpressao->setEnabled(false);
    ac_reimpressao->setIcon(AppLook::icon(QStringLiteral("document-print")));
    Handlers::connect(ac_reimpressao, &QAction::triggered, this, [this] { ac_reimpressaoExecute(); });
    Handlers::connect(DBEditTOTALTROCA, &QLineEdit::editingFinished, this, [this] { Funcao_da_Troca_Devolucao(); });
    tbtnAuxiliar->setVisible(true);
    PaginaExtra->setCurrentWidget(tshHistorio);
    tbtnExportacao->setVisible(false);
    habilitarEdicao(false);
    // The header dataset gets the same day, company and kind as the list, so that a row of the
    // list has its header at hand.
    salesData().SelecionaCupomDia(QDate::currentDate(), QDate::currentDate(),
                                QStringLiteral(" and ID_EMPRESA = %1 and TIPO_OPERACAO = %2")
                                    .arg(DMClient->idEmpresa_DM)
                                    .arg(QuotedStr(vTipoCupomCouT)));
    GridTipoPagamento->setVisible(!troca);
    ImageTroca->setVisible(troca);
    btnImportaConsignado->setVisible(!troca);
    // The receivable and cheque tabs belong to sales alone; mostrarAbasMovimento keeps the same
    // rule when tabs are shown again.
    PaginaExtra->setTabVisible(1, !troca);
    PaginaExtra->setTabVisible(2, !troca);
    lblTroca->setVisible(!troca);
    DBEditTOTALTROCA->setVisible(!troca);
    btnItemTroca->setVisible(false);
}

// Prepares the screen each time it is shown: the emitter's setup, the workstation's ini values,
// the search fields, the look-up lists and the list itself. Lists opened before are only freed of
// their filter, while those restricted by company or status are selected again.
void TfNFCupom::FormShow()
{
    // The emitter is set up before its certificate is prepared on the next step, which works for
    // the emitter chosen here.
    TConfiguracao_NFe_NFCe::GetInstance()->Configura_Emissor_Empresa(DMClient->idEmpresa_DM);
    // The sale's NFC-e is signed when it closes: the certificate is read while it is made.
    TfProgresso_NFe_NFCe::PrepararCertificadoDoEmissor();
    const QString ini = PastaExecutavel() + QStringLiteral("ConfigCaminhos.ini");
    sModeloImpressora = LerValorIni(ini, QStringLiteral("ConfiguracaoImpressoras"), QStringLiteral("MODELO_ID")).trimmed();
    sPortaImpressora = LerValorIni(ini, QStringLiteral("ConfiguracaoImpressoras"), QStringLiteral("PORTA")).trimmed();
    sAutenticacao = LerValorIni(ini, QStringLiteral("ConfiguracaoImpressoras"), QStringLiteral("AUTENTICACAO")).trimmed();
    sLinhas = LerValorIni(ini, QStringLiteral("ConfiguracaoImpressoras"), QStringLiteral("LINHAS")).trimmed();
    // An empty model or the text 0 both mean that no printer was chosen on this workstation.
    bImpressoraConfigurada = !sModeloImpressora.isEmpty() && sModeloImpressora != QStringLiteral("0");
    ini_ID_ICMS = LerValorIni(ini, QStringLiteral("CupomVenda"), QStringLiteral("ID_ICMS"));
    // Kept for cfopPorModo, which gives each new sale this CFOP.
    ini_ID_CFOP = VendaComum::cfopDaEstacao();
    bDuasVias = LerValorIni(ini, QStringLiteral("CupomVenda"), QStringLiteral("2ViasNaoFiscal")) == QStringLiteral("SIM");

    // The four search fields of the list come before the header's own text fields. The legal
    // name is not among the listed columns.
    using Kind = SearchCondition::Kind;
    // Each entry has the caption, the column as the query names it, the column of the list if
    // there is one, and the kind of comparison. The prefixes C, V and CU are the query's table
    // aliases.
    QList<CampoPesquisa> campos = {
        {QStringLiteral("Nome do Cliente - \"Razão Social\""), QStringLiteral("C.RAZAO"), QString(),
         Kind::Text},
        {QStringLiteral("Nome do Cliente - \"Fantasia\""), QStringLiteral("C.NOME"),
         QStringLiteral("NOMEDIZIMISTA"), Kind::Text},
        {QStringLiteral("Nome do Vendedor"), QStringLiteral("V.NOME"), QStringLiteral("NOMEVENDEDOR"),
         Kind::Text},
        {QStringLiteral("Nº do Orçamento"), QStringLiteral("CU.NUM_ORCAMENTO"),
         QStringLiteral("NUM_ORCAMENTO"), Kind::Number}};
    // Adds the header's own stored text columns under the alias CU, so a text column added to the
    // dataset becomes searchable without a change here.
    for (const Field *f : salesData().cdsCupomFiscal->fields()) {
        if (f->isData() && f->isText())
            campos.append({f->displayLabel(), QStringLiteral("CU.") + f->fieldName(), f->fieldName(),
                           Kind::Text});
    }
    setCamposPesquisa(campos);
    TfFormBase::FormShow();
    // The search types are replaced after the base has run its own FormShow, and the middle one,
    // contains the words, becomes the default.
    cboxTipoConsulta->clear();
    cboxTipoConsulta->addItems({QStringLiteral("igual"), QStringLiteral("que contenha a(s) palavra(s)"),
                                QStringLiteral("que inicie com a(s) palavra(s)")});
    cboxTipoConsulta->setCurrentIndex(1);

    // A filter left by another screen would hide choices here, so it is removed also from datasets
    // that are open already.
    for (ClientDataSet *d : {taxData().cdsICMS, taxData().cdsCFOP, DMClient->cdsConfiguracoesGerais,
                             DMClient->cdsTipoPagamento}) {
        d->setFiltered(false);
        if (!d->active())
            d->open();
    }
    customersData().LocalizaTransportadora(QStringLiteral(" and ativo = 'S' "));
    DMClient->cdsConfiguracoesGerais->first();
    // With N in this setting the payment terms of all companies are offered; other values limit
    // them to the current one. Terms with TIPONOTA S and inactive ones are left out in both cases.
    const QString verFormaEmpresa =
        DMClient->cdsConfiguracoesGerais->fieldByName(QStringLiteral("VER_FORMPAGTO_EMPRESA"))->asString();
    DMClient->SelectFormaPagamento(
        verFormaEmpresa == QStringLiteral("N")
            ? QStringLiteral(" and TIPONOTA <> 'S' and ATIVO = 'S' ")
            : QStringLiteral(" and TIPONOTA <> 'S' and ATIVO = 'S' AND ID_EMPRESA = %1").arg(DMClient->idEmpresa_DM));
    customersData().LocalizaVendedor(QStringLiteral(" and V.ID_EMPRESA=%1 and v.ATIVO = 'S'  Order By V.Nome ")
                                         .arg(DMClient->idEmpresa_DM));
    cboxFiltroVendedor->clear();
    // Runs parallel to the box: the 0 appended next belongs to Nenhum, and each seller's ID then
    // goes in at the position of his name. bbLocalizarClick reads the ID back by position.
    ListarCampoVendedor.clear();
    cboxFiltroVendedor->addItem(QStringLiteral("Nenhum"));
    ListarCampoVendedor.append(0);
    ClientDataSet *vend = customersData().cdsConsVendedor;
    if (vend->active()) {
        // The loop walks the dataset that also feeds the seller box of the header, so its row is
        // noted and restored afterwards.
        const int atual = vend->recNo();
        for (vend->first(); !vend->eof(); vend->next()) {
            cboxFiltroVendedor->addItem(vend->fieldByName(QStringLiteral("NOME"))->asString());
            ListarCampoVendedor.append(vend->fieldByName(QStringLiteral("ID"))->asInteger());
        }
        vend->setRecNo(atual);
    }
    cboxFiltroVendedor->setCurrentIndex(0);
    Messages::bringApplicationToFront();
    ConfigurarBotoesConsulta();
    if (vTipoCupomCouT == QStringLiteral("T")) {
        PaginaExtra->setTabVisible(1, false);
        PaginaExtra->setTabVisible(2, false);
        lblQuantidade->setText(QStringLiteral("Quantidade de Trocas :"));
        lblQuantidadeNaoFechado->setText(QStringLiteral("Quantidade de Trocas Não Fechados :"));
    }
    // Whether this workstation uses SAT comes from the same ini file; anything but SIM counts as
    // no.
    bSAT = LerValorIni(ini, QStringLiteral("SAT"), QStringLiteral("USAR_NA_MAQUINA")) == QStringLiteral("SIM");
    if (vTipoCupomCouT == QStringLiteral("T")) {
        btnEmitirNFCe->setVisible(false);
        btnEmitirNFe->setVisible(false);
    }
    AbrirListaPeriodo(dtpInicio->date(), dtpFinal->date());
    taxData().cdsCFOP->setFiltered(false);
    taxData().SelecionaListaCFOP();
    // The Difal tab stays hidden until passosComunsCliente finds a customer to whom it applies.
    PaginaExtra->setTabVisible(5, false);
}

// When something was changed, the shared look-up lists are closed and opened again, which reads
// them afresh for whoever uses them next. Without changes they stay as they are.
void TfNFCupom::FormClose()
{
    TfFormBase::FormClose();
    if (bTela_Sofreu_Alteracoes) {
        ConfigurarBotoesCadastro();
        for (ClientDataSet *d : {taxData().cdsICMS, customersData().cdsTransportadora, taxData().cdsCFOP,
                                 DMClient->cdsConfiguracoesGerais, DMClient->cdsTipoPagamento}) {
            d->close();
            d->open();
        }
    }
}

// --- helpers ---------------------------------------------------------------------------------

double TfNFCupom::campo(const char *nome) const
{
    // Gives numeric codes such as FINALIDADE as a double as well; callers compare them with whole
    // numbers or cast them. The dataset has to be open, which callers that may meet a closed one
    // test first.
    return salesData().cdsCupomFiscal->fieldByName(QString::fromLatin1(nome))->asFloat();
}

// True for a new row as well as for a changed one. The open test comes first, so a closed dataset
// simply counts as not being edited.
bool TfNFCupom::emEdicao() const
{
    return salesData().cdsCupomFiscal->active() && salesData().cdsCupomFiscal->isEditing();
}

// Writes the action letter, the button and the sale's ID and number to the log. With a closed
// header dataset both are left empty, so the call can be made at any moment.
void TfNFCupom::gravaLogCupom(const QString &acao, const QString &clicou)
{
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    const QString id = cab->active() ? cab->fieldByName(QStringLiteral("IDCUPOM"))->asString() : QString();
    const QString numero = cab->active() ? cab->fieldByName(QStringLiteral("NUMERO"))->asString() : QString();
    gravaLog(acao, QStringLiteral("Clicou %1 Cupom ID: %2 Número: %3").arg(clicou, id, numero));
}

void TfNFCupom::aplicarCabecalho()
{
    // Post, write to the database and go on editing the same row. While a close of the sale
    // being typed waits for its payment, the row is kept in memory: it is written with the
    // save that follows a confirmed payment, and a cancelled one leaves it unwritten.
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    // After the post, a refused write stops the handler before the row is taken back into editing;
    // the steps that follow in the caller do not run.
    cab->post();
    if (!m_cabecalhoAteOPagamento && cab->applyUpdates(0) > 0)
        abortSilently();
    cab->edit();
}

// Switches the record page between typing and viewing. Panels and buttons are disabled as a whole,
// while the credit field is only made read only, so its text can still be selected.
void TfNFCupom::habilitarEdicao(bool sim)
{
    for (QWidget *w : {static_cast<QWidget *>(pnlItem), static_cast<QWidget *>(gbCabecalho),
                       static_cast<QWidget *>(pnlCabecalho), static_cast<QWidget *>(sbDescAcresc),
                       static_cast<QWidget *>(btnItemTroca), static_cast<QWidget *>(btnImportaConsignado)})
        w->setEnabled(sim);
    DBEditTOTALTROCA->setReadOnly(!sim);
    // The line's taxes come from the product unless the company lets them be typed.
    ClientDataSet *geral = DMClient->cdsConfiguracoesGerais;
    // A closed or empty settings dataset counts as not allowed, so the tax fields stay locked when
    // in doubt.
    const bool editaImposto = geral->active() && !geral->isEmpty()
                              && geral->fieldByName(QStringLiteral("PERMITE_EDITAR_IMPOSTO_NF"))->asString()
                                     == QStringLiteral("S");
    for (QLineEdit *e : {editItemAliqICMS, editItemAliqICMS_ST, editItemAliqIPI, editItemValorIPI,
                         edtRedBaseCalcICMS, editItemNCM, editItemCST, edtItemCST_IPI, editCFOP})
        e->setReadOnly(!editaImposto);
}

// Offers the tabs that need a stored sale. Receivables and cheques also need the sale kind, so an
// exchange gets tabs 3 and 4 alone; tab 5 is left to the customer's rules.
void TfNFCupom::mostrarAbasMovimento(bool sim)
{
    const bool venda = vTipoCupomCouT != QStringLiteral("T");
    PaginaExtra->setTabVisible(1, sim && venda);
    PaginaExtra->setTabVisible(2, sim && venda);
    PaginaExtra->setTabVisible(3, sim);
    PaginaExtra->setTabVisible(4, sim);
}

// On the record page the four navigation buttons are hidden and the others shown. Its two
// companions below do the same for the list page and the additional data tab.
void TfNFCupom::ConfigurarBotoesCadastro()
{
    for (QToolButton *b : {tbtnPrimeiro, tbtnAnterior, tbtnProximo, tbtnUltimo}) {
        b->setVisible(false);
        b->setText(QString());
    }
    for (QToolButton *b : {tbtnIncluir, tbtnAlterar, tbtnexcluir, tbtnCancelar, tbtnSalvar,
                           tbtnImprimir, tbtnAuxiliar, tbtnVisualizar})
        b->setVisible(true);
}

void TfNFCupom::ConfigurarBotoesConsulta()
{
    for (QToolButton *b : {tbtnPrimeiro, tbtnAnterior, tbtnProximo, tbtnUltimo}) {
        b->setVisible(true);
        b->setText(QString());
    }
    for (QToolButton *b : {tbtnIncluir, tbtnAlterar, tbtnexcluir, tbtnCancelar, tbtnSalvar,
                           tbtnImprimir, tbtnAuxiliar, tbtnVisualizar})
        b->setVisible(true);
}

// On the additional data tab just the view button stays, the way back to the list. The navigation
// buttons are hidden but get their captions; the other two methods empty them again.
void TfNFCupom::ConfigurarBotoesVisualizacao()
{
    const std::pair<QToolButton *, const char *> nav[] = {
        {tbtnAnterior, "Anterior"}, {tbtnProximo, "Próximo"}, {tbtnPrimeiro, "Primeiro"}, {tbtnUltimo, "Ùltimo"}};
    for (const auto &[b, texto] : nav) {
        b->setVisible(false);
        b->setText(QString::fromUtf8(texto));
    }
    for (QToolButton *b : {tbtnIncluir, tbtnAlterar, tbtnexcluir, tbtnCancelar, tbtnSalvar,
                           tbtnImprimir, tbtnAuxiliar})
        b->setVisible(false);
    tbtnVisualizar->setVisible(true);
}

void TfNFCupom::MostrarBotoesFiscais()
{
    AjustarTelaConfigNFe();
}

void TfNFCupom::mostrarMensagemModulo(const QString &texto, const QString &modulo, bool atencao)
{
    JanelasFechamento::mensagemModulo(texto, modulo, atencao, this);
}

TfrmMensagem *TfNFCupom::janelaEspera(const QString &texto, int pontos)
{
    // release() hands the window over to the caller, who has to delete it; ac_salvarExecute puts
    // it in a unique_ptr at once.
    return JanelasFechamento::janelaEspera(texto, pontos, this).release();
}

// Lists one period for the current company and kind, without the other filters of the search bar.
void TfNFCupom::AbrirListaPeriodo(const QDate &inicio, const QDate &fim)
{
    salesData().RelCupom(inicio, fim,
                       QStringLiteral(" and CU.ID_EMPRESA = %1 and CU.TIPO_OPERACAO = %2")
                           .arg(DMClient->idEmpresa_DM)
                           .arg(QuotedStr(vTipoCupomCouT)),
                       true);
    // The totals under the list count what it holds now: a sale just closed or reopened
    // moves between the closed and the not closed ones.
    CalcularRegistrosTela();
}

// Shows a stored sale: header and lines are selected first, because the closing state, customer,
// freight and totals after them read those datasets. The payments come last, for the grid beside
// the totals.
void TfNFCupom::carregarCupomDaLista(int idCupom)
{
    salesData().SelecionaCupomID(idCupom);
    salesData().SelecionaCupomItem(idCupom);
    MostrarSituacaoFechamento();
    MostrarBotoesFiscais();
    CarregarClienteCupom();
    mostrarFrete();
    SubTotalizaCupomAtual();
    salesData().SelecionaCupomPagamentos(idCupom);
}

void TfNFCupom::mostrarFrete()
{
    // The freight choice shows the sale's own mode, so saving never changes a mode that the
    // user did not touch.
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    // -1 for a closed or empty dataset matches no code below, so the box is left as it was.
    const int frete = cab->active() && !cab->isEmpty() ? static_cast<int>(campo("TIPO_FRETE")) : -1;
    if (frete == 0 || frete == 1 || frete == 2)
        cbModalidadeFrete->setCurrentIndex(frete);
    else if (frete == 9)
        cbModalidadeFrete->setCurrentIndex(3);
}

// --- list page -----------------------------------------------------------------------------------

void TfNFCupom::rgTipoPesquisaClick()
{
    // Position 1 is the search by field; any other position searches by period, also when nothing
    // is chosen yet.
    const bool periodo = rgTipoPesquisa->itemIndex() != 1;
    for (QWidget *w : {static_cast<QWidget *>(dtpInicio), static_cast<QWidget *>(dtpFinal),
                       static_cast<QWidget *>(lblPeriodo), static_cast<QWidget *>(lblPeriodoA)})
        w->setVisible(periodo);
    for (QWidget *w : {static_cast<QWidget *>(cbxCampos), static_cast<QWidget *>(cboxTipoConsulta),
                       static_cast<QWidget *>(edtPesquisa), static_cast<QWidget *>(bbLocalizar)})
        w->setVisible(!periodo);
    // The search button was hidden or shown with the field widgets, but both kinds of search need
    // it.
    bbLocalizar->setVisible(true);
}

// Builds the SQL conditions from the filter boxes and fills the list by period or by field. Kind,
// company and the cancelled mark are added in each search; the other filters only when something
// other than the first entry is chosen.
void TfNFCupom::bbLocalizarClick()
{
    QString filtros;
    if (cboxFiltro->currentIndex() == 1)
        filtros += QStringLiteral(" and Upper(CU.VALIDADO) <> 'S' ");
    else if (cboxFiltro->currentIndex() == 2)
        filtros += QStringLiteral(" and Upper(CU.VALIDADO) = 'S' ");
    const int vendedor = cboxFiltroVendedor->currentIndex();
    // The upper bound is tested because the box and the ID list are filled separately and are read
    // by the same position.
    if (vendedor > 0 && vendedor < ListarCampoVendedor.size())
        filtros += QStringLiteral(" and CU.ID_VENDEDOR = %1").arg(ListarCampoVendedor[vendedor]);
    filtros += QStringLiteral(" and CU.TIPO_OPERACAO = %1").arg(QuotedStr(vTipoCupomCouT));
    const int sefaz = cboxFiltroSEFAZ->currentIndex();
    // Position 3, Cancelada, gives CU.NFE_SITUACAO = 'C'. Position 0 is Nenhum and adds nothing.
    if (sefaz > 0 && sefaz < kStatusSefaz.size())
        filtros += QStringLiteral(" and CU.NFE_SITUACAO = '%1' ").arg(QLatin1Char(kLetrasSefaz[sefaz]));
    filtros += QStringLiteral(" and CU.ID_EMPRESA = %1").arg(DMClient->idEmpresa_DM);
    // An either-or: the box shows the sales cancelled at the PDV alone and does not add them to
    // the others.
    filtros += cbCancelado->isChecked() ? QStringLiteral(" and CU.PDV_CANCELADO = 'S'")
                                        : QStringLiteral(" and CU.PDV_CANCELADO = 'N'");
    // Lives until the end of the method, so the wait state also ends when the date check stops the
    // search.
    ScreenProgressGuard espera;
    if (rgTipoPesquisa->itemIndex() != 1) {
        // An end before the start would find nothing, so it is told and the search stops with the
        // earlier list untouched.
        if (dtpFinal->date() < dtpInicio->date()) {
            Messages::warning(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
            dtpInicio->setFocus();
            abortSilently();
        }
        salesData().RelCupom(dtpInicio->date(), dtpFinal->date(), filtros, true);
    } else {
        // The chosen field by the chosen search type; nothing typed lists every sale the
        // filters leave.
        const QString condicao = condicaoPesquisa();
        // The search by field ignores the period: the dates are empty and the last argument says
        // they do not count.
        salesData().RelCupom(QDate(), QDate(),
                             (condicao.isEmpty() ? QString() : QStringLiteral(" and ") + condicao)
                                 + filtros,
                             false);
    }
    CalcularRegistrosTela();
}

void TfNFCupom::CalcularRegistrosTela()
{
    ClientDataSet *lista = salesData().cdsCupomRel;
    // A row whose VALIDADO is S counts as closed, and the others go to the not closed sums.
    mostrarTotaisLista(lista, QStringLiteral("TOTALBRUTO"), QStringLiteral("TOTALLIQUIDO"),
                       QStringLiteral("VALIDADO"), QStringLiteral("S"));
    mostraQuantidade();
}

void TfNFCupom::sbFiltraIDClick()
{
    localizarCodigo(salesData().cdsCupomRel, QStringLiteral("IDCUPOM"), edtFiltroID->text());
}

void TfNFCupom::edtFiltroIDKeyPress()
{
    sbFiltraIDClick();
}

void TfNFCupom::pagConsultaShow()
{
    TfFormBase::pagConsultaShow();
    ConfigurarBotoesConsulta();
}

void TfNFCupom::GridDblClick()
{
    ClientDataSet *lista = salesData().cdsCupomRel;
    if (!lista->active() || lista->isEmpty()) {
        Messages::warning(kAtencao + QStringLiteral("Nenhum registro a ser visualizado."));
        abortSilently();
    }
    // The view action may be disabled, and a double click must not get round that.
    if (ac_visualizar->isEnabled())
        ac_visualizarExecute();
}

// --- record actions --------------------------------------------------------------------------------

void TfNFCupom::cfopPorModo()
{
    // Gives the header the CFOP that fits its kind: the workstation's for a sale, the one from the
    // general settings for an exchange. It is called for a new record and again for each customer
    // entered, which undoes a foreign CFOP set for the one before.
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    if (vTipoCupomCouT == QStringLiteral("T")) {
        // Closed and opened again so that a return CFOP typed in the settings meanwhile is seen
        // without restarting the screen.
        DMClient->cdsConfiguracoesGerais->close();
        DMClient->cdsConfiguracoesGerais->open();
        const QString cfop =
            DMClient->cdsConfiguracoesGerais->fieldByName(QStringLiteral("CFOPDEVOLUCAO"))->asString().trimmed();
        if (cfop.isEmpty()) {
            // Told once for the exchange being typed, as it is begun: told again when its
            // customer is entered, the notice would take the keys the clerk types next.
            static int avisada = 0;
            const int troca = cab->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
            if (troca != avisada)
                Messages::warning(QStringLiteral("Aviso...\nInformar a CFOP de Devolução na aba "
                                                 "Configurações Gerais do Sistema Korva."));
            // Remembers the exchange just told about. With the next exchange the ID differs and
            // the notice comes again.
            avisada = troca;
            // Without a configured return CFOP the exchange still gets one, 1.202, so it can go
            // on.
            cab->fieldByName(QStringLiteral("ID_CFOP"))->setValue(QStringLiteral("1.202"));
        } else {
            cab->fieldByName(QStringLiteral("ID_CFOP"))->setValue(cfop);
        }
    } else {
        cab->fieldByName(QStringLiteral("ID_CFOP"))->setValue(ini_ID_CFOP);
    }
}

// Begins a sale or exchange. The base appends the row, then the columns get their starting values,
// the document number is drawn if the company wants it at once, and the lines and payments of the
// new ID are selected. Later steps read IDCUPOM, so the row has to exist before them.
void TfNFCupom::ac_incluirExecute()
{
    ScreenProgressGuard espera;
    // Until a customer is entered the new sale counts as having none, and ValidarCabecalhoCupom
    // refuses to save it.
    bClienta_NaoExiste = true;
    bCliente_Ativo = false;
    // Marks of the previous sale's customer never reach a new sale.
    bClienteEstrangeiro = false;
    bCalcularDifal = false;
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    // ID -1 is used to open the datasets without loading a particular sale, as the base needs an
    // open one to append to.
    if (!cab->active()) {
        salesData().SelecionaCupomID(-1);
        salesData().SelecionaCupomItem(-1);
    }
    TfFormBase::ac_incluirExecute();
    taxData().cdsCFOP->setFiltered(false);
    taxData().SelecionaListaCFOP();
    lblClienteVIP->setVisible(false);
    salesData().SelecinaPDVPadrao();
    ClientDataSet *pdv = salesData().cdsPDV;
    // With a connected PDV, sales are not typed here: the row just appended is cancelled and the
    // handler stops.
    if (pdv->active() && !pdv->isEmpty()
        && pdv->fieldByName(QStringLiteral("TIPO_CONEXAO"))->asInteger() > 0) {
        if (vTipoCupomCouT != QStringLiteral("T")) {
            Messages::warning(QStringLiteral("Não é permitido incluir cupom. Utilize o Modulo PDV"));
            ac_cancelarExecute();
            abortSilently();
        }
        // Exchanges are still allowed beside a connected PDV and take a negative ID: 120 becomes
        // -120, which cannot meet a positive one. This has to come before the lines and payments
        // are selected by that ID.
        Field *id = cab->fieldByName(QStringLiteral("IDCUPOM"));
        id->setValue(-id->asInteger());
    }
    // A sale not saved yet has nothing to show on the tabs after the first; the save brings them
    // back.
    for (int i = 1; i <= 5; ++i)
        PaginaExtra->setTabVisible(i, false);
    tshCadastroExtra->setEnabled(true);
    habilitarEdicao(true);
    ac_reimpressao->setEnabled(false);
    lblInformacao->setVisible(false);
    btnEmitirNFCe->setVisible(false);
    btnEmitirNFe->setVisible(false);
    ImageValidadorNao->setVisible(true);
    ImageValidadorOK->setVisible(false);
    btnFecharCupom->setVisible(true);
    btnReabrirCupom->setVisible(false);

    const QDateTime agora = QDateTime::currentDateTime();
    // Shortens the long list of starting values: it writes one header column by its name.
    auto set = [cab](const char *nome, const QVariant &v) {
        cab->fieldByName(QString::fromLatin1(nome))->setValue(v);
    };
    set("DATA", agora.date());
    set("HORA", agora.time());
    set("DATA_ALT", agora.date());
    set("ID_CLIENTE", 0);
    set("ID_USUARIO", IDUsuario);
    set("ID_ECF", 0);
    set("MODELO_NF", 0);
    set("COO", QStringLiteral("0"));
    // Amounts and rates start at 0 and not empty, so the sums and comparisons of the totals begin
    // from real numbers.
    for (const char *zero : {"COMISSAO", "TOTICMS", "TOTISS", "TOTPIS", "TOTIPI", "TOTCOFINS", "TAXAPIS",
                             "TAXACOFINS", "TAXADESCONTO", "TAXAACRESCIMO", "DESCONTO", "ACRESCIMO",
                             "DESCONTO_NO_ITEM", "ACRESCIMO_NO_ITEM", "TOTALTROCA", "TOTAL_FRETE",
                             "TOTAL_SEGURO", "OUTRAS_DESPESAS_ACESSORIAS"})
        set(zero, 0);
    ClientDataSet *formas = DMClient->cdsFormaPagamento;
    // The payment term starts as the current row of the terms offered, normally changed by the
    // user before saving.
    if (formas->active() && !formas->isEmpty())
        set("ID_FORMAPAGAMENTO", formas->fieldByName(QStringLiteral("ID"))->value());
    set("ID_TRANSPORTADORA", 0);
    set("TRANSFERIU_CENTRAL", QStringLiteral("S"));
    set("TIPO_FRETE", 9);
    // Position 3 is the text for the code 9 set just before; the box is not bound to the column,
    // so both are set.
    cbModalidadeFrete->setCurrentIndex(3);
    set("NFE_SITUACAO", QStringLiteral("E"));
    TConfiguracao_NFe_NFCe *cfg = TConfiguracao_NFe_NFCe::GetInstance();
    set("INFORMACOES_ADD_COMPLEMENTARES", cfg->Emit_Info_Compl_Padrao());
    set("VALIDADO", QStringLiteral("N"));
    // Comes after DATA, customer and kind were set, and before the user enters a customer, who may
    // change the CFOP again.
    cfopPorModo();
    set("ID_ICMS", ini_ID_ICMS.trimmed().toInt());
    set("NUM_ORCAMENTO", 0);
    set("ID_ORCAMENTO_TRANSFERIDO", 0);
    // Selects the lines of the new ID, which empties the grid of the lines of the sale shown
    // before.
    salesData().SelecionaCupomItem(cab->fieldByName(QStringLiteral("IDCUPOM"))->asInteger());
    set("ID_EMPRESA", DMClient->idEmpresa_DM);
    set("XMLNFEGERADO", QStringLiteral("N"));
    set("XMLNFEENVIADO", QStringLiteral("N"));
    set("TIPO_OPERACAO", vTipoCupomCouT);
    set("EXPEDICAO", QStringLiteral("N"));
    set("UF_EMBARQUE", cfg->Emit_UF());
    set("UF_SAIDAPAIS", cfg->Emit_UF());
    // One address text, street and number of the emitter, serves the three places of shipment as a
    // starting value.
    const QString local = cfg->Emit_Logradouro() + QStringLiteral(" nº") + cfg->Emit_Logra_numero();
    set("LOCAL_EMBARQUE", local);
    set("LOCAL_EXPORTA", local);
    set("LOCAL_DESPACHO", local);
    set("PDV_CANCELADO", QStringLiteral("N"));
    set("ID_PDV", 1);

    ClientDataSet *geral = DMClient->cdsConfiguracoesGerais;
    if (!geral->active())
        geral->open();
    if (geral->fieldByName(QStringLiteral("INCLUIR_NF_JA_COM_NUMERO"))->asString() == QStringLiteral("S")) {
        // The number is recorded at once, in the sequence of the model the sale is numbered in
        // before its document is chosen; a number another workstation took first is refused by
        // the table's key and the next one is drawn. Without a series nothing is drawn: the
        // user is told where to set it.
        const QString serieConfig =
            geral->fieldByName(QStringLiteral("SERIE_NFE_PRINCIPAL_EMPRESA"))->asString().trimmed();
        const int modelo = VendaFiscal::ModeloDaVenda();
        QString numero, serie;
        // AvisarSemSerie is asked first: when it answers true, the second call is skipped and no
        // number is used up. The three columns are set only if a number was really drawn.
        if (!VendaFiscal::AvisarSemSerie(serieConfig)
            && VendaFiscal::SortearNumero(modelo, numero, serie)) {
            set("NUMERO", numero);
            set("SERIE", serie);
            set("MODELO_NF", modelo);
        }
    }
    DMClient->Selecionar_Config_NFe(QStringLiteral(" and ID_EMPRESA=%1").arg(DMClient->idEmpresa_DM));
    ClientDataSet *nfe = DMClient->cdsNFE_Configuracao;
    // The starting purpose comes from the company's NF-e settings; without a row there the column
    // keeps what the new row has.
    if (nfe->active() && !nfe->isEmpty())
        set("FINALIDADE", nfe->fieldByName(QStringLiteral("PROCESSO_EMISSAO"))->value());
    // The kind of complement has a meaning for purpose 2 alone, so box and caption are hidden for
    // the others.
    cbTipoComplemento->setVisible(campo("FINALIDADE") == 2);
    lblTipoComplemento->setVisible(campo("FINALIDADE") == 2);
    // The line panel goes to inserting, so the first product typed becomes a new line.
    sInserirAlterarItem = QStringLiteral("I");
    EditNomeCliente->clear();
    editCpfCnpj->clear();
    // Runs while the row is still being inserted: it refreshes labels and members but writes no
    // totals, as that part asks for the Edit state.
    SubTotalizaCupomAtual();
    salesData().SelecionaCupomPagamentos(cab->fieldByName(QStringLiteral("IDCUPOM"))->asInteger());
    DBEditIDCliente->setFocus();
    gravaLogCupom(QStringLiteral("I"), QStringLiteral("Incluir"));
    // A cash book that will refuse the closing is told now, before the items are rung up.
    if (vTipoCupomCouT == QLatin1String("C")
        && !bankingData().CaixaAceitaFechamento(clientSession().IDUsuario,
                                                 DMClient->idEmpresa_DM, agora.date())) {
        mostrarMensagemModulo(
            QStringLiteral("Atenção... O Caixa esta FECHADO ou NÃO ABERTO para o Usuário !!!\n"
                           "(Para efetuar este procedimento o mesmo tem que ser aberto ou "
                           "reaberto.)"),
            QStringLiteral("Modulo - CAIXA TESOURARIA"), true);
        DBEditIDCliente->setFocus();
    }
}

// Opens a stored sale for changes. Validated and cancelled ones are refused before anything is put
// into editing; then the base starts the edit and the page is unlocked.
void TfNFCupom::ac_alterarExecute()
{
    ClientDataSet *lista = salesData().cdsCupomRel;
    // On the list page the sale is the marked row and has to be loaded; on the record page it is
    // loaded already and is not fetched again.
    const bool naLista = Paginas->currentWidget() == pagConsulta;
    if (naLista && (!lista->active() || lista->isEmpty())) {
        Messages::warning(kAtencao + QStringLiteral("Nenhum registro a ser alterado."));
        abortSilently();
    }
    const int id = lista->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    // Loaded before the checks, because vendaCancelada reads the header dataset and not the list.
    if (naLista)
        salesData().SelecionaCupomID(id);
    if (lista->fieldByName(QStringLiteral("VALIDADO"))->asString().trimmed() == QStringLiteral("S")) {
        Messages::warning(kAtencao + QStringLiteral("Cupom válidado, não pode ser alterado."));
        abortSilently();
    }
    // A sale whose document was cancelled stays as its cancellation left it.
    if (vendaCancelada())
        abortSilently();
    if (naLista)
        carregarCupomDaLista(id);
    TfFormBase::ac_alterarExecute();
    taxData().SelecionaListaCFOP();
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    // The tabs after the first are taken away while typing, as for a new sale; saving or
    // cancelling offers them again.
    for (int i = 1; i <= 4; ++i)
        PaginaExtra->setTabVisible(i, false);
    tshCadastroExtra->setEnabled(true);
    habilitarEdicao(true);
    customersData().LocalizaTransportadora(QStringLiteral(" and ativo = 'S' "));
    sInserirAlterarItem = QStringLiteral("I");
    EdtCodigoBarra->setEnabled(true);
    DBEditIDCliente->setFocus();
    cbTipoComplemento->setVisible(campo("FINALIDADE") == 2);
    lblTipoComplemento->setVisible(campo("FINALIDADE") == 2);
    // An edit is an update.
    gravaLogCupom(QStringLiteral("U"), QStringLiteral("Alterar"));
}

// Tells the user itself when the sale is cancelled, so callers only have to stop. A closed or
// empty header counts as not cancelled.
bool TfNFCupom::vendaCancelada()
{
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    if (!cab->active() || cab->isEmpty()
        || cab->fieldByName(QStringLiteral("NFE_SITUACAO"))->asString().trimmed() != QLatin1String("C"))
        return false;
    Messages::warning(kAtencao + QStringLiteral("Cupom CANCELADO, não pode ser alterado."));
    return true;
}

// Saves in a fixed order: check the header, sum the lines, store totals and taxes, store the
// approximate taxes, then let the base write. The list is then loaded again around the sale's date
// and both datasets are placed on it.
void TfNFCupom::ac_salvarExecute()
{
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    // Without a row being edited there is nothing to save, and the key or button has no effect.
    if (!emEdicao())
        return;
    // The log tells a new sale from a change by the dataset's state, so it is written first:
    // aplicarCabecalho in the totals turns Insert into Edit.
    gravaLogCupom(cab->state() == DataSetState::Insert ? QStringLiteral("I") : QStringLiteral("U"),
                  QStringLiteral("Salvar"));
    {
        // The block closes the window before the checks start, so their messages do not stand
        // behind it. It is shown for 200 milliseconds at most.
        std::unique_ptr<TfrmMensagem> validando(janelaEspera(QStringLiteral("Validando dados da Nota Fiscal..."), 0));
        EventWait::processEventsFor(qMin(EventWait::showPauseMs, 200));
    }
    if (!ValidarCabecalhoCupom())
        abortSilently();
    SubTotalizaCupomAtual();
    GravarTotaisCupom();
    // Kept in a variable, since the list and the header are selected again further down and the
    // sale has to be found by its ID.
    const int id = cab->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    // Gone with the save, also when a step fails.
    std::unique_ptr<TfrmMensagem> salvando(janelaEspera(QStringLiteral("Aguarde... salvando cupom."), 14));
    // Comes after GravarTotaisCupom, whose calculated lines it uses.
    GravarDadosIBPT(id);
    sInserirAlterarItem = QStringLiteral("I");
    TfFormBase::ac_salvarExecute();
    PaginaExtra->setVisible(true);
    mostrarAbasMovimento(true);
    habilitarEdicao(false);
    MostrarBotoesFiscais();
    // Read from the row before the list is loaded: the period becomes the sale's own day, so a
    // sale of another date is still in the list and can be located.
    const QDate data = cab->fieldByName(QStringLiteral("DATA"))->asDate();
    const int vendedor = cab->fieldByName(QStringLiteral("ID_VENDEDOR"))->asInteger();
    customersData().VendedorSemRegiao(vendedor);
    dtpInicio->setDate(data);
    dtpFinal->setDate(data);
    AbrirListaPeriodo(data, data);
    salesData().cdsCupomRel->locate(QStringLiteral("IDCUPOM"), id);
    salesData().SelecionaCupomDia(data, data,
                                QStringLiteral(" and ID_EMPRESA = %1 and TIPO_OPERACAO = %2")
                                    .arg(DMClient->idEmpresa_DM)
                                    .arg(QuotedStr(vTipoCupomCouT)));
    cab->locate(QStringLiteral("IDCUPOM"), id);
    // The list is placed on the sale once more after the header dataset was loaded and positioned.
    salesData().cdsCupomRel->locate(QStringLiteral("IDCUPOM"), id);
    labelDescricaoFornecedor->clear();
    // Closed before the page is shown below, so the wait window does not outlast the save.
    salvando.reset();
    TConfiguracao_NFe_NFCe *cfg = TConfiguracao_NFe_NFCe::GetInstance();
    // A company that emits from this screen stays on the record page, where the emission buttons
    // are.
    if (cfg->Emit_Usar_NFe_Direto() == QStringLiteral("S") || cfg->Emit_Usar_NFCe() == QStringLiteral("S")) {
        showPage(pagCadastro);
        MostrarBotoesFiscais();
        ConfigurarBotoesCadastro();
    }
}

// Gives back a number drawn for a sale that was never saved, then lets the base drop the row. The
// page is locked and the list searched again with the filters as they stand.
void TfNFCupom::ac_cancelarExecute()
{
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    ClientDataSet *geral = DMClient->cdsConfiguracoesGerais;
    if (!geral->active())
        geral->open();
    // Only a new row gives its number back: on a change of a stored sale the number belongs to it.
    // This has to precede the base's cancel, since the number is read from edits bound to the row.
    if (geral->fieldByName(QStringLiteral("INCLUIR_NF_JA_COM_NUMERO"))->asString() == QStringLiteral("S")
        && cab->active() && cab->state() == DataSetState::Insert
        && !DBEditNUMERO->text().trimmed().isEmpty())
        invoicingData().NFe_Ecluir_Sequencia(DBEditNUMERO->text(), DBEditSERIE->text(),
                                             modeloDoNumero());
    // Noted before the cancel, to find the same row again after the list has been searched anew.
    const int id = cab->active() ? cab->fieldByName(QStringLiteral("IDCUPOM"))->asInteger() : 0;
    TfFormBase::ac_cancelarExecute();
    mostrarAbasMovimento(true);
    habilitarEdicao(false);
    labelDescricaoFornecedor->clear();
    if (salesData().cdsCupomRel->active() && !salesData().cdsCupomRel->isEmpty()) {
        Handlers::run([this] { bbLocalizarClick(); });
        if (cab->active())
            cab->locate(QStringLiteral("IDCUPOM"), id);
    }
    sInserirAlterarItem = QStringLiteral("I");
}

// Deletes the sale marked in the list, with what hangs on it: settled consignment quantities,
// links, the transfer mark and the document number. Validated sales and those no longer in status
// E are refused before the question is asked.
void TfNFCupom::ac_excluirExecute()
{
    ClientDataSet *lista = salesData().cdsCupomRel;
    if (!lista->active() || lista->isEmpty()) {
        Messages::warning(kAtencao + QStringLiteral("Nenhum registro a ser Excluido."));
        abortSilently();
    }
    const int id = lista->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    // Loads the header of the marked row, since the deletion further down works on the header
    // dataset.
    salesData().SelecionaCupomID(id);
    if (lista->fieldByName(QStringLiteral("VALIDADO"))->asString().trimmed() == QStringLiteral("S")) {
        Messages::warning(kAtencao + QStringLiteral(" Cupom válidado, não pode ser excluido."));
        abortSilently();
    }
    if (lista->fieldByName(QStringLiteral("NFE_SITUACAO"))->asString().trimmed() != QStringLiteral("E")) {
        Messages::warning(kAtencao + QStringLiteral(" Cupom com status do SEFAZ difrente de \"Em Digitação\". "
                                                    "Cupom não pode ser excluido!"));
        abortSilently();
    }
    carregarCupomDaLista(id);
    sInserirAlterarItem = QStringLiteral("I");
    // Asked first: a No leaves the consignment, the number and the sale as they were. After
    // a Yes every step runs in one transaction, so a failing step undoes them all.
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir este registro ?")))
        return;
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    QString texto;
    // Writes out every column of the header while the row still exists; the text goes to the log
    // after the deletion as a record of what was removed.
    for (Field *f : cab->fields())
        texto += f->fieldName() + QLatin1Char(':') + f->asString() + QStringLiteral(" | ");
    const QString numero = cab->fieldByName(QStringLiteral("NUMERO"))->asString();
    const QString serie = cab->fieldByName(QStringLiteral("SERIE"))->asString();
    {
        // Without the commit at the end the work is undone when this object is destroyed, which is
        // why each failing step may simply leave the block.
        SqlTransaction tx(*DMServer->Conexao);
        ClientDataSet *itens = salesData().cdsCupomItemRel;
        ClientDataSet *links = salesData().cdsVendedorConsig_Item_Cupom;
        // One name for leaving the block, used by each step that reports a failure.
        auto falhou = [] { abortSilently(); };
        if (itens->active()) {
            for (int r = 0; r < itens->recordCount(); ++r) {
                // Read by row number, so the grid's current row stays put during the loop.
                const int linha = itens->valueAt(r, itens->fieldByName(QStringLiteral("ID"))).toInt();
                // Selects the consignment links of this one line; a line without any passes
                // straight through the loop below.
                salesData().SelecionaVendedorConsignadoItemCupom(
                    QStringLiteral(" and ID_CUPOM = %1 and ID_CUPOM_ITEM = %2").arg(id).arg(linha));
                if (links->active()) {
                    for (links->first(); !links->eof(); links->next()) {
                        // Takes the line's quantity back out of what was settled: with 5 settled
                        // and 2 in this sale, 3 remain. The values are bound, so the decimal
                        // separator plays no part.
                        if (!DMClient->ExecutaSQL_Exception(
                                QStringLiteral(" update VENDEDORCONSIGNADO_ITEM  set QTD_ACERTADO = "
                                               "QTD_ACERTADO - :pa0 , STATUS = 'C'  Where "
                                               "ID_VENDEDORCONSIGNADO = :pa1 and ID = :pa2"),
                                {links->fieldByName(QStringLiteral("QUANTIDADE"))->asFloat(),
                                 links->fieldByName(QStringLiteral("ID_VENDEDORCONSIGNADO"))->asInteger(),
                                 links->fieldByName(QStringLiteral("ID_VENDEDORCONSIGNADO_ITEM"))->asInteger()}))
                            falhou();
                    }
                }
                // The links go only after the quantities were given back, because the loop above
                // reads them.
                if (!DMClient->ExecutaSQL_Exception(QStringLiteral(" delete from VENDEDORCONSIG_ITEM_CUPOM  Where "
                                                                   "ID_CUPOM = :pa0 and ID_CUPOM_ITEM = :pa1"),
                                                    {id, linha}))
                    falhou();
            }
        }
        // Frees the consignments that were turned into this sale as a whole, so they no longer
        // point to an ID that is gone.
        if (!DMClient->ExecutaSQL_Exception(QStringLiteral(" update VENDEDORCONSIGNADO  set ID_CUPOM_TRANSF = "
                                                           "null  Where ID_CUPOM_TRANSF = :pa0"),
                                            {id}))
            falhou();
        links->close();
        // The number goes back into its own model's sequence. An empty one was never drawn and is
        // skipped.
        if (!numero.trimmed().isEmpty()
            && !invoicingData().NFe_Ecluir_Sequencia(numero, serie, modeloDoNumero()))
            falhou();
        gravaLogCupom(QStringLiteral("D"), QStringLiteral("Excluir"));
        cab->deleteRecord();
        // A refused deletion is also cancelled in memory, so the row comes back in the dataset and
        // not only in the database.
        if (cab->applyUpdates(0) > 0) {
            cab->cancelUpdates();
            falhou();
        }
        gravaLog(QStringLiteral("D"), texto);
        // Reached only when each step has succeeded.
        tx.commit();
    }
    // Tells FormClose that the shared lists have to be read again.
    bTela_Sofreu_Alteracoes = true;
    showPage(pagConsulta);
    Messages::information(QStringLiteral("Registro excluido com sucesso."));
    bbLocalizarClick();
}

// Goes back and forth between list and record page. The base changes the page, and the code after
// it prepares whichever page is then in front.
void TfNFCupom::ac_visualizarExecute()
{
    ConfigurarBotoesCadastro();
    ClientDataSet *lista = salesData().cdsCupomRel;
    if (Paginas->currentWidget() == pagConsulta && (!lista->active() || lista->isEmpty())) {
        Messages::warning(kAtencao + QStringLiteral("Nenhum registro a ser visualizado."));
        abortSilently();
    }
    TfFormBase::ac_visualizarExecute();
    tshCadastroExtra->setEnabled(true);
    if (Paginas->currentWidget() == pagCadastro) {
        ConfigurarBotoesCadastro();
        // Hidden while the sale is loaded, so the user does not see the fields fill one by one.
        tshCadastroExtra->setVisible(false);
        AbrirDadosCupomAtual();
        tshCadastroExtra->setVisible(true);
        mostrarAbasMovimento(true);
    } else {
        ConfigurarBotoesConsulta();
        MostrarBotoesFiscais();
        // Back on the list, the search runs again and shows what was changed on the record page.
        bbLocalizarClick();
    }
    cbTipoComplemento->setVisible(salesData().cdsCupomFiscal->active() && campo("FINALIDADE") == 2);
}

void TfNFCupom::AbrirDadosCupomAtual()
{
    // While a sale is being typed only the buttons are set: loading the list's row would replace
    // the values entered so far.
    if (emEdicao()) {
        ConfigurarBotoesCadastro();
        return;
    }
    ConfigurarBotoesCadastro();
    ClientDataSet *lista = salesData().cdsCupomRel;
    if (!lista->active() || lista->isEmpty())
        return;
    carregarCupomDaLista(lista->fieldByName(QStringLiteral("IDCUPOM"))->asInteger());
}

// Reloads only what the tab in front shows: receivables, cheques, or the whole sale for the other
// tabs. The ID comes from the list, whose row was just moved.
void TfNFCupom::atualizarAbaAtiva()
{
    // The list row moved: the active tab shows that sale.
    ClientDataSet *lista = salesData().cdsCupomRel;
    if (!lista->active() || lista->isEmpty())
        return;
    QWidget *aba = PaginaExtra->currentWidget();
    const int id = lista->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    const int cliente = lista->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger();
    if (aba == tshHistorio) {
        Recebiveis->carregarContasReceber(id, cliente);
    } else if (aba == tshChequeCadastrados) {
        Recebiveis->carregarCheques(id, cliente);
    } else {
        carregarCupomDaLista(id);
    }
}

// The four navigation actions move the list dataset and then refresh the tab; the header follows
// the list and is not moved by itself.
void TfNFCupom::ac_nav_primeiroExecute()
{
    salesData().cdsCupomRel->first();
    atualizarAbaAtiva();
}

void TfNFCupom::ac_nav_anteriorExecute()
{
    salesData().cdsCupomRel->prior();
    atualizarAbaAtiva();
}

void TfNFCupom::ac_nav_proximoExecute()
{
    salesData().cdsCupomRel->next();
    atualizarAbaAtiva();
}

void TfNFCupom::ac_nav_ultimoExecute()
{
    salesData().cdsCupomRel->last();
    atualizarAbaAtiva();
}

void TfNFCupom::keyPressEvent(QKeyEvent *event)
{
    // F8 to F12 have consecutive key codes, so one range test covers them. These and Insert are
    // taken here and accepted; other keys go to the base.
    const int key = event->key();
    if ((key >= Qt::Key_F8 && key <= Qt::Key_F12) || key == Qt::Key_Insert) {
        Handlers::run([this, key] { FormKeyDown(key); });
        event->accept();
        return;
    }
    TfFormBase::keyPressEvent(event);
}

// Says why the emission key did nothing, giving the first obstacle found: company settings, then
// kind of record, then page, then a sale still open, and at last a sale that has been issued. The
// order leads the user from setup to the single sale.
QString TfNFCupom::motivoSemEmissao(bool nfce) const
{
    const QString documento = nfce ? QStringLiteral("NFC-e") : QStringLiteral("NF-e");
    TConfiguracao_NFe_NFCe *cfg = TConfiguracao_NFe_NFCe::GetInstance();
    const bool usaNFCe = cfg->Emit_Usar_NFCe() == QLatin1String("S");
    const bool usaNFe = cfg->Emit_Usar_NFe_Direto() == QLatin1String("S");
    // NFC-e needs its own option. NF-e needs its option and also NFC-e switched off, since with
    // both on the sale is emitted as NFC-e.
    if (nfce ? !usaNFCe : !(usaNFe && !usaNFCe)) {
        const QString opcao = nfce || usaNFCe ? QStringLiteral("Usar NFC-e na venda ao Cliente")
                                              : QStringLiteral("Usar NF-e direto ( sem integração )");
        // The NF-e key was pressed in a company that emits NFC-e: the text points to F8 as well as
        // to the settings.
        if (!nfce && usaNFCe)
            return QStringLiteral("Atenção...\rA empresa emite NFC-e na venda: use \"Emitir NFC-e - F8\". "
                                  "Para emitir NF-e, marque \"Não\" em \"%1\" e \"Sim\" em \"Usar NF-e "
                                  "direto ( sem integração )\" no Cadastro da Empresa, aba \"Configurações "
                                  "NF-e / NFC-e ( Funcional Vendas )\".")
                .arg(opcao);
        return QStringLiteral("Atenção...\rA empresa não está configurada para emitir %1: marque \"Sim\" em "
                              "\"%2\" no Cadastro da Empresa, aba \"Configurações NF-e / NFC-e ( Funcional "
                              "Vendas )\", e abra a "
                              "venda de novo.")
            .arg(documento, opcao);
    }
    if (vTipoCupomCouT != QLatin1String("C"))
        return QStringLiteral("Atenção...\rA troca ou devolução não emite %1 por esta tela.").arg(documento);
    if (Paginas->currentWidget() != pagCadastro)
        return QStringLiteral("Atenção...\rAbra a venda (F4) para emitir a %1.").arg(documento);
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    // VALIDADO has to be S and the row at rest: a sale in editing is not closed, whatever its list
    // row says.
    if (emEdicao() || !cab->active() || cab->isEmpty()
        || cab->fieldByName(QStringLiteral("VALIDADO"))->asString().trimmed() != QLatin1String("S"))
        return QStringLiteral("Atenção...\rA %1 é emitida de uma venda fechada: feche a venda (F12) "
                              "antes de emitir.")
            .arg(documento);
    // Closed and issued already (authorised or cancelled): the status box says so.
    return QStringLiteral("Atenção...\rEsta venda não pode mais emitir a %1: veja o \"Status SEFAZ\" na aba "
                          "\"Informações Adicionais NFe\".")
        .arg(documento);
}

// Acts on the keys that keyPressEvent passed on. F8 and F10 are settled first, with editing not
// allowed; the switch below handles the others, with editing required. F10 thus never reaches the
// switch.
void TfNFCupom::FormKeyDown(int key)
{
    // The emission keys are their buttons' own: each acts whenever its button can be clicked,
    // that is on the record page of a closed sale, never while a sale is being typed (an open
    // sale never emits). F8 emits the NFC-e, as its button says. The buttons sit on the
    // "Informações Adicionais NFe" page; the keys act from whichever page of the sale is in
    // front, as long as that page's tab is offered.
    if (key == Qt::Key_F8 || key == Qt::Key_F10) {
        QPushButton *emitir = key == Qt::Key_F8 ? btnEmitirNFCe : btnEmitirNFe;
        const int aba = PaginaExtra->indexOf(TabInfoAdicionais);
        // Asks isHidden() and not isVisible(): a button on a tab that is not in front is not
        // visible, but it is hidden only if code hid it. That lets the key work from another tab.
        const bool aoAlcance = Paginas->currentWidget() == pagCadastro && !emEdicao()
                               && PaginaExtra->isTabVisible(aba) && PaginaExtra->isTabEnabled(aba)
                               && !emitir->isHidden() && emitir->isEnabled();
        if (aoAlcance) {
            // Pressing the button runs the same handler as the mouse, so key and click cannot
            // drift apart.
            emitir->click();
            return;
        }
        // A key that cannot act says why, and where that is set.
        const QString motivo = motivoSemEmissao(key == Qt::Key_F8);
        if (!motivo.isEmpty()) {
            Messages::bringApplicationToFront();
            Messages::warning(motivo);
        }
        return;
    }
    // The sale's other keys act only while the header is being typed.
    if (!emEdicao())
        return;
    switch (key) {
    case Qt::Key_Insert:
        // In the barcode box: the number typed there is the next line's quantity; in the
        // line's values: the line is recorded.
        if (EdtCodigoBarra->hasFocus())
            quantidadeParaProximoItem();
        else if (pnlItem->isAncestorOf(QApplication::focusWidget()) && linhaEmDigitacao())
            gravarItemDigitado();
        break;
    case Qt::Key_F11:
        sbDescAcrescClick();
        break;
    case Qt::Key_F12:
        sbFecharCupomClick();
        break;
    case Qt::Key_F9:
        // The button is hidden for exchanges, and the key follows it.
        if (btnImportaConsignado->isVisible())
            sbImportaConsignadoClick();
        break;
    default:
        break;
    }
}

// --- customer ---------------------------------------------------------------------------------------

void TfNFCupom::DBEditIDClienteKeyPress()
{
    // Looks the typed customer up within the company, sets the two customer marks that the save
    // relies on, and passes on to the steps shared with the search window.
    const QString codigo = DBEditIDCliente->text().trimmed();
    if (codigo.isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... \nÉ necessário informar o Código do Cliente."));
        abortSilently();
    }
    bool ok = false;
    const int id = codigo.toInt(&ok);
    // The code goes in as a number: anything else finds nobody.
    const bool achou = ok && customersData().LocalizaCliente(QStringLiteral(" and C.ID = %1 and c.id_empresa = %2")
                                                                 .arg(id)
                                                                 .arg(DMClient->idEmpresa_DM),
                                                             QStringLiteral(" "));
    if (!achou) {
        // Set again on each failed search, so a sale cannot be saved on the strength of a customer
        // found earlier.
        bClienta_NaoExiste = true;
        Messages::warning(QStringLiteral("Atenção... \nCódigo do Cliente não localizado."));
        if (pnlCabecalho->isEnabled())
            DBEditIDCliente->setFocus();
        abortSilently();
    }
    bClienta_NaoExiste = false;
    // Viewing a sale does not change it: the column is written only while the header is in
    // editing.
    if (emEdicao())
        salesData().cdsCupomFiscal->fieldByName(QStringLiteral("ID_CLIENTE"))->setValue(id);
    bCliente_Ativo = customersData().cdsConsCliente->fieldByName(QStringLiteral("ATIVO"))->asString().trimmed()
                     == QStringLiteral("S");
    // Only a warning at this point, so the clerk can go on looking; the refusal comes in
    // ValidarCabecalhoCupom when the sale is saved.
    if (!bCliente_Ativo)
        Messages::warning(QStringLiteral("Atenção... \nO Cliente esta INATIVO, antes de vender atualize o cadastro."));
    // false tells that the code was typed, which brings the customer's reminder up before the
    // analysis.
    passosComunsCliente(false);
}

void TfNFCupom::bbLocalizaClienteClick()
{
    ClientDataSet *cli = customersData().cdsConsCliente;
    // The search window leaves its choice in cdsConsCliente, which the steps below read. Without a
    // confirmation the sale is left unchanged.
    const bool confirmou = TfConsultaCliente::escolher(this);
    if (!confirmou) {
        DBEditIDCliente->setFocus();
        return;
    }
    if (!cli->active() || cli->isEmpty()) {
        // Confirmed without a row to take: the sale counts as having no customer.
        bClienta_NaoExiste = true;
        DBEditIDCliente->setFocus();
        Messages::information(QStringLiteral("Nenhum registro encontrado."));
        cli->close();
        return;
    }
    bClienta_NaoExiste = false;
    bCliente_Ativo = cli->fieldByName(QStringLiteral("ATIVO"))->asString().trimmed() == QStringLiteral("S");
    if (!bCliente_Ativo)
        Messages::warning(kAtencao + QStringLiteral("O Cliente esta INATIVO, antes de vender atualize o cadastro."));
    salesData().cdsCupomFiscal->fieldByName(QStringLiteral("ID_CLIENTE"))->setValue(
        cli->fieldByName(QStringLiteral("ID"))->value());
    passosComunsCliente(true);
}

// Carries a customer found into the sale: name and document, Difal and foreign marks, CFOP,
// seller, analysis, VIP label and credit. It reads cdsConsCliente, which has to stand on the
// customer. pelaConsulta only changes when the reminder is shown.
void TfNFCupom::passosComunsCliente(bool pelaConsulta)
{
    ClientDataSet *cli = customersData().cdsConsCliente;
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    auto texto = [cli](const char *nome) { return cli->fieldByName(QString::fromLatin1(nome))->asString(); };
    EditNomeCliente->setText(texto("NOME").toUpper().left(100));
    // A legal entity (PF_PJ J) shows its CNPJ, others the CPF; a foreign customer's is replaced
    // further down.
    editCpfCnpj->setText(texto("PF_PJ") == QStringLiteral("J") ? texto("CNPJ") : texto("CPF"));
    // Each customer entered sets both marks anew.
    bCalcularDifal = false;
    bClienteEstrangeiro = false;
    // The company is selected again to compare its state with the customer's; if it is not
    // available, the state is taken as empty.
    DMClient->SelecionaEmpresa(DMClient->idEmpresa_DM);
    const QString ufEmpresa = DMClient->cdsEmpresa->active()
                                  ? DMClient->cdsEmpresa->fieldByName(QStringLiteral("UF"))->asString().trimmed()
                                  : QString();
    // Three conditions together: another state, a legal entity, and no state registration. A
    // company in SP and a customer in MG with a CNPJ and an empty IE turn the mark on and show tab
    // 5; with an IE the tab is hidden.
    if (texto("UF").trimmed() != ufEmpresa && texto("PF_PJ") == QStringLiteral("J")
        && texto("IE").trimmed().isEmpty()) {
        bCalcularDifal = true;
        PaginaExtra->setTabVisible(5, true);
    } else {
        PaginaExtra->setTabVisible(5, false);
    }
    // Has to come before the foreign case below, which overrides the CFOP set here.
    cfopPorModo();
    if (texto("UF").trimmed() == QStringLiteral("EX")) {
        // A customer with UF EX gets 7.102 on a sale and 7.202 on an exchange, and the RG column
        // supplies the document shown.
        const QString cfop = vTipoCupomCouT == QStringLiteral("T") ? QStringLiteral("7.202") : QStringLiteral("7.102");
        cab->fieldByName(QStringLiteral("ID_CFOP"))->setValue(cfop);
        editCpfCnpj->setText(texto("RG"));
        Messages::warning(QStringLiteral("AVISO - \"Cliente Estrangeiro\"\nFavor informar a CFOP de Venda com 7.102"));
        bClienteEstrangeiro = true;
    }
    // The customer's seller, when the active-seller list has it.
    const QVariant vendedor = cli->fieldByName(QStringLiteral("ID_VENDEDOR"))->value();
    ClientDataSet *vend = customersData().cdsConsVendedor;
    // The customer's seller is taken only if he is among the active ones loaded. Otherwise a new
    // sale gets the seller on whom the list stands, while an existing sale keeps its own.
    if (vend->active() && vend->locate(QStringLiteral("ID"), vendedor)) {
        if (cab->state() == DataSetState::Insert || cab->state() == DataSetState::Edit)
            cab->fieldByName(QStringLiteral("ID_VENDEDOR"))->setValue(vendedor);
    } else if (cab->state() == DataSetState::Insert && vend->active() && !vend->isEmpty()) {
        cab->fieldByName(QStringLiteral("ID_VENDEDOR"))->setValue(vend->fieldByName(QStringLiteral("ID"))->value());
    }
    // Shows the customer's reminder, if there is one. With a typed code it comes before the
    // analysis; from the search window it comes last.
    auto lembrete = [&] {
        if (!texto("LEMBRETE").trimmed().isEmpty())
            mostrarMensagemModulo(QStringLiteral("Lembrete... : ") + texto("LEMBRETE"),
                                  QStringLiteral("Modulo - Venda"), false);
    };
    if (!pelaConsulta)
        lembrete();
    ClientDataSet *geral = DMClient->cdsConfiguracoesGerais;
    if (!geral->active())
        geral->open();
    // With the check switched off the entry goes on without it.
    const bool analisar = geral->fieldByName(QStringLiteral("USARANALISECLIENTECUPOM"))->asString() != QStringLiteral("N");
    // VerificarSituacaoCliente tells the reasons itself; a false answer also opens the full
    // analysis. With the analysis switched off the check is not run, as it stands second in the
    // condition.
    if (analisar && !VerificarSituacaoCliente(DMClient->idEmpresa_DM, cli->fieldByName(QStringLiteral("ID"))->asInteger()))
        MostrarAnaliseDoCliente();
    if (pnlCabecalho->isEnabled())
        dblID_Vendedor->setFocus();
    lblClienteVIP->setVisible(texto("VIP") == QStringLiteral("S"));
    // The credit is worked out again, since it depends on the customer just entered.
    Funcao_da_Troca_Devolucao();
    if (pelaConsulta)
        lembrete();
}

// Checks the header in the order in which it is typed and stops at the first gap, with the focus
// on the field at fault. It returns true or does not return: failures leave through abortSilently,
// so callers may ignore the result.
bool TfNFCupom::ValidarCabecalhoCupom()
{
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    // Brings the first tab to the front before setting the focus, because a field on another tab
    // could not take it.
    auto falha = [this](const QString &texto, QWidget *foco) {
        Messages::warning(kAtencao + texto);
        PaginaExtra->setCurrentWidget(tshCadastroExtra);
        if (foco)
            foco->setFocus();
        abortSilently();
    };
    const QString codigo = DBEditIDCliente->text().trimmed();
    if (codigo.isEmpty())
        falha(QStringLiteral("É necessário informar o ID do Cliente."), DBEditIDCliente);
    // This mark and the active mark come from the entry of the customer and not from the text, so
    // a code changed without Enter is judged by the last customer looked up.
    if (bClienta_NaoExiste)
        falha(QStringLiteral("Cliente não localizado."), DBEditIDCliente);
    // No field to go to: the customer's own registration has to be changed first, so no focus is
    // set.
    if (!bCliente_Ativo)
        falha(QStringLiteral("O Cliente esta com Status = \"INATIVO\". Antes de vender atualize o cadastro."), nullptr);
    if (codigo.toInt() < 0)
        falha(QStringLiteral("É necessário informar o ID do Cliente."), DBEditIDCliente);
    if (cab->fieldByName(QStringLiteral("ID_VENDEDOR"))->isNull())
        falha(QStringLiteral("É necessário informar o Vendedor(a)."), dblID_Vendedor);
    if (cab->fieldByName(QStringLiteral("ID_FORMAPAGAMENTO"))->isNull())
        falha(QStringLiteral("É necessário informar a Forma de Pagamento."), dblID_FormaPagamento);
    // 0 is accepted for a sale without a quote, but the field may not be empty.
    if (DBEditNum_Orcamento->text().trimmed().isEmpty())
        falha(QStringLiteral("É necessário informar no minimo Zero para o Numero do Orçamento."), DBEditNum_Orcamento);
    return true;
}

// Stops a credit sale that reaches the customer's limit unless the user confirms and the master
// password is given. Terms without GERACREDIARIO S, or a customer without limit data, pass at
// once.
void TfNFCupom::VerificarLimiteCliente()
{
    ClientDataSet *formas = DMClient->cdsFormaPagamento;
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    if (!formas->active() || !formas->locate(QStringLiteral("ID"), cab->fieldByName(QStringLiteral("ID_FORMAPAGAMENTO"))->value()))
        return;
    if (formas->fieldByName(QStringLiteral("GERACREDIARIO"))->asString().trimmed() != QStringLiteral("S"))
        return;
    if (!customersData().SelecionaLimiteClienteSaldoDevedor(DMClient->idEmpresa_DM, DBEditIDCliente->text().trimmed().toInt()))
        return;
    ClientDataSet *limite = customersData().cdsLimiteCliente;
    const double saldo = limite->fieldByName(QStringLiteral("SALDO_DEVEDOR"))->asFloat();
    const double lim = limite->fieldByName(QStringLiteral("LIMITE_CREDITO"))->asFloat();
    // Limit 1000.00 with 800.00 owed: a sale of 150.00 passes, one of 200.00 reaches the limit
    // exactly and is asked about. A limit of 0 or less means there is none.
    if (lim <= 0 || dec2(saldo + vValorLiquido) < dec2(lim))
        return;
    if (!Messages::confirm(kAtencao + QStringLiteral("O Cliente %1 excedeu o limite de crédito! Limite: %2. Deseja continuar?")
                                          .arg(EditNomeCliente->text(), Format::formatFloat(QStringLiteral("#,##0.00"), lim))))
        abortSilently();
    // The confirmation alone is not enough: both answers are needed, and the password request
    // names the customer.
    if (!askMasterPassword(this, QStringLiteral("Vender a prazo além do limite de crédito do cliente %1").arg(EditNomeCliente->text())))
        abortSilently();
}

// Looks for three kinds of open debt in the given company: overdue receivables, overdue cheques
// and returned cheques not settled. Each one found adds its reason to one message, shown at the
// end. True means nothing was found.
bool TfNFCupom::VerificarSituacaoCliente(int iID_Empresa, int iID_Cliente)
{
    bool resultado = true;
    QString motivos;
    const QString dia = hoje();
    double soma = 0, prazo = 0, atraso = 0, qtd = 0;
    receivablesData().PegaSomaLancamento_A_Receber(
        QStringLiteral(
            " and DT_VENCIMENTO < '%1'  and ID_EMPRESA = %2 and ID_CLIENTE =%3"
            " and (VALOR + TOTAL_MULTA + TOTAL_JUROS - TOTAL_DESCONTO - TOTAL_PAGO) > 0 ")
            .arg(dia)
            .arg(iID_Empresa)
            .arg(iID_Cliente),
        soma, prazo, atraso, qtd);
    // The query already leaves out fully paid entries, so a sum above 0 means something is
    // overdue.
    if (soma > 0) {
        resultado = false;
        motivos += QStringLiteral(" (Contas à Receber Vencida)|");
    }
    int n = 0;
    // Cleared before the next query, so the sum of the one before cannot be taken for a new
    // finding. The same is done before the third.
    soma = 0;
    chequesData().PegaSomaChequeExterno(QStringLiteral(" and ID_EMPRESA =%1 and ID_CLIENTE =%2 and VENCIMENTO < '%3' "
                                                       " and CH_DEPOSITADO <> 'S'  and CH_ANTECIPADO <> 'S' ")
                                            .arg(iID_Empresa).arg(iID_Cliente).arg(dia),
                                        soma, prazo, n);
    if (soma > 0) {
        resultado = false;
        motivos += QStringLiteral(" (Cheque(s) Vencido)|");
    }
    double pago = 0, multa = 0, juros = 0, desconto = 0;
    soma = 0;
    chequesData().PegaSomaChequeExternoDevolvido(QStringLiteral(" and ch.ID_EMPRESA =%1 and ch.ID_CLIENTE =%2"
                                                                " and ch.CH_DEVOLVIDO = 'S'  and chdev.QUITADO <> 'S' ")
                                                     .arg(iID_Empresa).arg(iID_Cliente),
                                                 soma, prazo, pago, multa, juros, desconto, n);
    if (soma > 0) {
        resultado = false;
        motivos += QStringLiteral(" (Cheque(s) Devolvido sem Quitar)");
    }
    if (!resultado)
        mostrarMensagemModulo(QStringLiteral("AVISO - ANALISAR O CLIENTE !!! ") + motivos,
                              QStringLiteral("Modulo - Cupom de Venda"), true);
    return resultado;
}

// Opens the full analysis for the customer in cdsConsCliente. It needs both a code in the edit and
// a loaded row, since the window takes its ID and heading from that row.
void TfNFCupom::MostrarAnaliseDoCliente()
{
    ClientDataSet *cli = customersData().cdsConsCliente;
    if (DBEditIDCliente->text().trimmed().isEmpty() || !cli->active() || cli->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... \nÉ necessário informar o código do Cliente."));
        DBEditIDCliente->setFocus();
        abortSilently();
    }
    TfAnaliseClienteCompleta analise(this);
    analise.iID_Cliente = cli->fieldByName(QStringLiteral("ID"))->asInteger();
    analise.iID_Empresa = DMClient->idEmpresa_DM;
    analise.PreencherCabecalho(*cli);
    ModalRunner::exec(&analise);
}

void TfNFCupom::sbAnaliseClienteClick()
{
    bool ok = false;
    const int id = DBEditIDCliente->text().trimmed().toInt(&ok);
    // Loads the customer by the code in the edit before the analysis; text that is not a number is
    // treated as not found.
    if (ok && customersData().LocalizaCliente(QStringLiteral(" and C.ID = %1").arg(id), QStringLiteral(" ")))
        MostrarAnaliseDoCliente();
    else
        Messages::information(QStringLiteral("Cliente não localizado..."));
}

// --- totals --------------------------------------------------------------------------------------------

void TfNFCupom::SubTotalizaCupomAtual()
{
    // Adds up the lines and refreshes labels and members. In the Edit state it also writes the
    // discount and surcharge rates to the header; the remaining totals are written by
    // GravarTotaisCupom, which needs the members set here.
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    ClientDataSet *itens = salesData().cdsCupomItemRel;
    // Cleared before the early return, so a closed or empty sale does not keep the tax sums of the
    // one before.
    vValorBaseICMS = vValorICMS = vValorPIS = vValorCOFINS = vValorIPI = 0;
    double pecas = 0, custo = 0, bruto = 0, descItens = 0, acrescItens = 0;
    if (!cab->active() || cab->isEmpty())
        return;
    const int finalidade = static_cast<int>(campo("FINALIDADE"));
    const int complemento = static_cast<int>(campo("TIPO_COMPLEMENTO"));
    if (itens->active()) {
        auto v = [itens](int r, const char *nome) {
            return itens->valueAt(r, itens->fieldByName(QString::fromLatin1(nome))).toDouble();
        };
        for (int r = 0; r < itens->recordCount(); ++r) {
            const double qtd = v(r, "QUANTIDADE");
            pecas += qtd;
            // Normal sales count quantity times price. A price complement (purpose 2, kind 1)
            // takes the line's total as both cost and gross, and an ICMS complement (kind 2) has
            // no goods value.
            if (finalidade != 2) {
                custo += qtd * v(r, "PRECOCUSTO");
                bruto += qtd * v(r, "PRECO");
            } else if (complemento == 1) {
                custo += v(r, "VALORTOTAL");
                bruto += v(r, "VALORTOTAL");
            } else if (complemento == 2) {
                custo = 0;
                bruto = 0;
            }
            // A line counts either as surcharge or as discount: if it has a surcharge, its
            // discount is not added.
            if (v(r, "VALORACRESCIMO") > 0)
                acrescItens += v(r, "VALORACRESCIMO");
            else
                descItens += v(r, "VALORDESCONTO");
            vValorBaseICMS += v(r, "BASE_ICMS");
            vValorICMS += v(r, "VALOR_ICMS");
            vValorPIS += v(r, "VALOR_PIS");
            vValorCOFINS += v(r, "VALOR_COFINS");
            vValorIPI += v(r, "VALOR_IPI");
        }
    }
    // Not in Insert: this step posts the row, and a new sale is not to be written by merely
    // refreshing its totals.
    if (cab->state() == DataSetState::Edit) {
        // Rate of an amount on the gross, to two decimals: 10.00 on the sale and 6.00 on its lines
        // over 200.00 give 8. With no gross the rate is 0, which avoids a division by zero.
        auto taxa = [bruto](double valor) { return bruto != 0 ? TruncaValor(valor / bruto * 100, 2) : 0.0; };
        cab->fieldByName(QStringLiteral("DESCONTO_NO_ITEM"))->setValue(descItens);
        porcDesconto = taxa(campo("DESCONTO") + descItens);
        cab->fieldByName(QStringLiteral("TAXADESCONTO"))->setValue(porcDesconto);
        cab->fieldByName(QStringLiteral("ACRESCIMO_NO_ITEM"))->setValue(acrescItens);
        porcAcrescimo = taxa(campo("ACRESCIMO") + acrescItens);
        cab->fieldByName(QStringLiteral("TAXAACRESCIMO"))->setValue(porcAcrescimo);
        // The rates are written before the labels below read them back from the header.
        aplicarCabecalho();
    }
    lblDescrAcresc->setText(QStringLiteral("Acréscimo : ")
                            + Format::formatFloat(QStringLiteral("0.000"), campo("TAXAACRESCIMO")) + QLatin1Char('%'));
    lblAcrescimo->setText(moedaCupom(campo("ACRESCIMO") + campo("ACRESCIMO_NO_ITEM")));
    lblDescrDesc->setText(QStringLiteral("Desconto : ")
                          + Format::formatFloat(QStringLiteral("0.000"), campo("TAXADESCONTO")) + QLatin1Char('%'));
    lblDesconto->setText(moedaCupom(campo("DESCONTO") + campo("DESCONTO_NO_ITEM")));
    // Gross and cost to four decimals, halves to the even digit.
    auto par4 = [](double x) { return std::nearbyint(x * 10000.0) / 10000.0; };
    // Works on the raw sums of quantity times price, clearing the tiny remainders of binary
    // fractions before they go into the net value.
    bruto = par4(bruto);
    custo = par4(custo);
    LSomaPecas->setText(QStringLiteral("  Total quantidade peças : ") + Format::formatFloat(QStringLiteral("0.0"), pecas));
    // Example: gross 100.00, surcharge 5.00, discount 10.00, freight 8.00 and credit 3.00 leave
    // 100.00. Surcharge and discount are each the sale's own amount plus that of its lines.
    const double liquido = bruto + campo("ACRESCIMO") + campo("ACRESCIMO_NO_ITEM")
                           - (campo("DESCONTO") + campo("DESCONTO_NO_ITEM")) + campo("TOTAL_FRETE")
                           + campo("OUTRAS_DESPESAS_ACESSORIAS") - campo("TOTALTROCA");
    lblSubTotal->setText(moedaCupom(bruto));
    lblValorTotal->setText(moedaCupom(liquido));
    lblTroco->setText(moedaCupom(campo("TROCO")));
    // The members are what AplicarDescontoAcrescimo, VerificarLimiteCliente and GravarTotaisCupom
    // calculate with afterwards.
    vValorBruto = bruto;
    vValorLiquido = liquido;
    // The customer's credit is added back, as it is a way of paying and does not lessen the
    // margin: cost 100.00, net 130.00 and credit 20.00 give 50 percent. A cost of 0 shows 0.
    const double margem = custo != 0 ? ((campo("TOTALTROCA") + liquido) / custo - 1) * 100 : 0;
    LMargem->setText(Format::formatFloat(QStringLiteral("0.00"), margem) + QStringLiteral(" %"));
}

// Refuses validated and cancelled sales and checks the header before the discount window is
// opened, so a discount is given only on a sale with customer, seller and payment term.
void TfNFCupom::sbDescAcrescClick()
{
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    if (cab->fieldByName(QStringLiteral("VALIDADO"))->asString().trimmed() == QStringLiteral("S")) {
        Messages::warning(kAtencao + QStringLiteral("Cupom válidado, não pode ser alterado."));
        abortSilently();
    }
    if (vendaCancelada())
        abortSilently();
    ValidarCabecalhoCupom();
    AplicarDescontoAcrescimo();
}

// Asks for a discount or surcharge on the whole sale and stores it as amount and rate. The new
// choice replaces the earlier one, so the four members start from zero; leaving the window without
// confirming writes nothing to the header.
void TfNFCupom::AplicarDescontoAcrescimo()
{
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    if (cab->fieldByName(QStringLiteral("VALIDADO"))->asString().trimmed() == QStringLiteral("S")) {
        Messages::warning(kAtencao + QStringLiteral("Cupom válidado, não pode ser alterado."));
        abortSilently();
    }
    // Also guards the divisions below, where the net value is the divisor. The negated form
    // refuses a value that is not a number as well.
    if (!(vValorLiquido > 0)) {
        Messages::warning(kAtencao + QStringLiteral("Sub-total do cupom menor ou igual a Zero (0) ."));
        abortSilently();
    }
    vDesconto = porcDesconto = vAcrescimo = porcAcrescimo = 0;
    TFDescontoAcrescimo dialogo(this);
    ModalRunner::exec(&dialogo);
    if (!dialogo.confirmou)
        return;
    const double x = dialogo.valor();
    const QString info = QStringLiteral("Informação do Sistema");
    auto recusa = [&](const QString &texto) { Messages::information(texto, info); };
    // Compares the rate with the company's discount limit and stops the handler if it is above. It
    // reads porcDesconto, so each case sets the rate before calling it. A limit of 0 or less means
    // no limit.
    auto limite = [&] {
        ClientDataSet *geral = DMClient->cdsConfiguracoesGerais;
        if (!geral->active())
            geral->open();
        const double lim = geral->fieldByName(QStringLiteral("LIMITE_DESCONTO_VENDA"))->asFloat();
        if (lim > 0 && lim < porcDesconto) {
            // Refused: the sale keeps the discount or surcharge it had.
            recusa(QStringLiteral("Valor do desconto maior que Limite permitido. Operação não realizada."));
            abortSilently();
        }
    };
    const QString zerado = QStringLiteral("Valor zerado ou negativo. Operação não realizada.");
    switch (dialogo.ComboOperacao->currentIndex()) {
    case 0:
        if (x >= vValorBruto)
            recusa(QStringLiteral("Desconto não pode ser superior ou igual ao valor do Sub-Total."));
        else if (!(x > 0))
            recusa(zerado);
        else {
            // From amount to rate: 20.00 on a net value of 200.00 gives 10.
            porcDesconto = TruncaValor(x / vValorLiquido * 100, 2);
            limite();
            vDesconto = x;
        }
        break;
    case 1:
        // Same bound as for a single line: 99 is the highest rate accepted.
        if (x > 99)
            recusa(QStringLiteral("Desconto não pode ser superior a 100%."));
        else if (!(x > 0))
            recusa(zerado);
        else {
            porcDesconto = x;
            limite();
            // From rate to amount: 5 on a net value of 200.00 gives 10.00. The amount is set after
            // the limit was checked.
            vDesconto = TruncaValor(x / 100 * vValorLiquido, 2);
        }
        break;
    case 2:
        if (!(x > 0))
            recusa(zerado);
        else {
            porcAcrescimo = TruncaValor(x / vValorLiquido * 100, 2);
            vAcrescimo = x;
        }
        break;
    case 3:
        if (!(x > 0))
            recusa(zerado);
        else {
            porcAcrescimo = x;
            vAcrescimo = TruncaValor(x / 100 * vValorLiquido, 2);
        }
        break;
    // Choices without a case here leave the four values at zero, which removes the sale's own
    // discount and surcharge.
    default:
        break;
    }
    // The sale may have been at rest when the button was pressed; the columns below can be set
    // only on a row in editing.
    if (!cab->isEditing())
        cab->edit();
    cab->fieldByName(QStringLiteral("TAXADESCONTO"))->setValue(dec2(porcDesconto));
    cab->fieldByName(QStringLiteral("TAXAACRESCIMO"))->setValue(dec2(porcAcrescimo));
    cab->fieldByName(QStringLiteral("DESCONTO"))->setValue(dec2(vDesconto));
    cab->fieldByName(QStringLiteral("ACRESCIMO"))->setValue(dec2(vAcrescimo));
    // The customer's credit typed before pays at most what the discount leaves due, less the
    // cent the sale always leaves to pay: never a negative total.
    const double devido = dec2(campo("TOTALBRUTO") + campo("ACRESCIMO") + campo("ACRESCIMO_NO_ITEM")
                               - (campo("DESCONTO") + campo("DESCONTO_NO_ITEM")));
    // Example: 50.00 due and a credit of 60.00 make the credit 49.99, leaving one cent to pay. If
    // nothing is due the credit becomes 0.
    if (campo("TOTALTROCA") > 0 && campo("TOTALTROCA") >= devido) {
        vValorTrocaUsar = devido > 0 ? dec2(devido - 0.01) : 0.0;
        cab->fieldByName(QStringLiteral("TOTALTROCA"))->setValue(vValorTrocaUsar);
    }
    // Written first, then summed up, then stored with taxes: the sums read the header's amounts,
    // and the tax calculation needs the sums.
    aplicarCabecalho();
    SubTotalizaCupomAtual();
    GravarTotaisCupom();
}

// --- taxes --------------------------------------------------------------------------------------------

QString TfNFCupom::CstIcmsDoItem(const QString &cst)
{
    // The two-digit ICMS situations that the calculation is given; others become cstVazio, for
    // which CalcularImpostosItens warns the user.
    static const QStringList conhecidos = {"00", "10", "20", "30", "40", "41", "45", "50",
                                           "51", "60", "70", "80", "81", "90"};
    // Skips the first digit and takes the next two: 060 gives 60 and so cst60, while 101 gives 01,
    // which is not listed. The code therefore has to be stored with three digits.
    const QString dois = cst.mid(1, 2);
    return conhecidos.contains(dois) ? QStringLiteral("cst") + dois : QStringLiteral("cstVazio");
}

// Stores the sale's totals. The taxes are calculated first, as CalcularImpostosItens may replace
// gross, net and ICMS members that are written right after it. A validated sale is left untouched.
void TfNFCupom::GravarTotaisCupom()
{
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    if (cab->fieldByName(QStringLiteral("VALIDADO"))->asString().trimmed() == QStringLiteral("S"))
        return;
    if (!cab->isEditing())
        cab->edit();
    ClientDataSet *formas = DMClient->cdsFormaPagamento;
    // A term counts as credit only if it is found and its TIPOAVISTA is N. In doubt the sale is
    // marked as paid at once, with 0.
    const bool aPrazo = formas->active()
                        && formas->locate(QStringLiteral("ID"), cab->fieldByName(QStringLiteral("ID_FORMAPAGAMENTO"))->value())
                        && formas->fieldByName(QStringLiteral("TIPOAVISTA"))->asString() == QStringLiteral("N");
    cab->fieldByName(QStringLiteral("INDICADOR_FORMA_PAGAMENTO"))->setValue(aPrazo ? QStringLiteral("1") : QStringLiteral("0"));
    ClientDataSet *itens = salesData().cdsCupomItemRel;
    // Emptied also for a sale without lines, so GravarDadosIBPT does not use the lines of an
    // earlier calculation.
    m_itensCalculados.clear();
    if (itens->active() && !itens->isEmpty())
        CalcularImpostosItens();
    // This helper writes the members to the header columns; gross, net and credit are rounded to
    // cents on the way, the tax sums go as they are.
    auto set = [cab](const char *nome, const QVariant &v) { cab->fieldByName(QString::fromLatin1(nome))->setValue(v); };
    set("TOTALBRUTO", dec2(vValorBruto));
    set("TOTALLIQUIDO", dec2(vValorLiquido));
    set("TROCA", dec2(vValorTrocaUsar));
    set("BASE_CALC_ICMS", vValorBaseICMS);
    set("TOTICMS", vValorICMS);
    set("TOTISS", 0);
    set("TOTPIS", vValorPIS);
    set("TOTCOFINS", vValorCOFINS);
    set("TOTIPI", vValorIPI);
    set("CPF_CNPJ_CLIENTE", editCpfCnpj->text());
    // Only sales have a freight choice here. Positions 0 to 2 are stored as such, while position 3
    // or no choice becomes 9.
    if (vTipoCupomCouT == QStringLiteral("C")) {
        const int i = cbModalidadeFrete->currentIndex();
        set("TIPO_FRETE", i >= 0 && i <= 2 ? i : 9);
    }
    aplicarCabecalho();
}

// Copies header and lines into a document, lets the calculator fill it in, and takes the results
// back: into the members for the totals and into CUPOMITEM where a line's ICMS has changed.
// Discount, freight and credit go in as the sale's own amounts, for the calculator to deal with.
void TfNFCupom::CalcularImpostosItens()
{
    // Without the calculator a sale with rows would get untaxed totals: it stops here.
    if (!CalculadoraNotaFiscal) {
        Messages::warning(kAtencao + QStringLiteral("Cálculo dos tributos indisponível nesta instalação. "
                                                    "A venda não pode ser totalizada."));
        abortSilently();
    }
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    const int cliente = cab->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger();
    // Selects the customer as recipient; the result is read from sdsClienteFornecedor_Dest_NFe
    // below.
    invoicingData().Selecionar_ClienteFonrecedor_Dest_NFe(QStringLiteral("CLIENTE"),
                                                    QStringLiteral(" And CF.ID=%1").arg(cliente));
    DocumentoCalculo doc;
    doc.VL_FRETE = dec2(campo("TOTAL_FRETE"));
    doc.VL_SEGURO = dec2(campo("TOTAL_SEGURO"));
    doc.VL_TROCAS_DEV = dec2(campo("TOTALTROCA"));
    doc.VL_DESCONTO_GLOBAL = dec2(campo("DESCONTO"));
    doc.VL_ACRESCIMO_GLOBAL = dec2(campo("ACRESCIMO"));
    doc.VL_DESPACESS = dec2(campo("OUTRAS_DESPESAS_ACESSORIAS"));
    // Without a recipient the document keeps its own defaults for name, state and final consumer.
    if (ClientDataSet *dest = DMServer->sdsClienteFornecedor_Dest_NFe; dest && dest->active() && !dest->isEmpty()) {
        doc.DestinatarioNome = dest->fieldByName(QStringLiteral("RAZAOSOCIAL"))->asString();
        doc.DestinatarioEstado = dest->fieldByName(QStringLiteral("UF"))->asString();
        // Whoever is not marked J, a legal entity, counts as a final consumer.
        doc.ConsumidorFinal = dest->fieldByName(QStringLiteral("PF_PJ"))->asString().trimmed() != QStringLiteral("J");
    }
    ClientDataSet *itens = salesData().cdsCupomItemRel;
    // Reads a column of a given row without moving the dataset's current row.
    auto v = [itens](int r, const char *nome) { return itens->valueAt(r, itens->fieldByName(QString::fromLatin1(nome))); };
    for (int r = 0; r < itens->recordCount(); ++r) {
        ItemCalculo item;
        item.Item = v(r, "ID").toInt();
        // Each row's own product and NCM.
        item.CodProduto = v(r, "ID_PRODUTO").toString();
        item.DescProduto = QStringLiteral("Descricao Produto");
        // Points are taken out first, so both spellings end alike: 22021000 and 2202.10.00 become
        // 2202.10.00 in the next step.
        const QString ncm = itens->findField(QStringLiteral("NCM")) ? v(r, "NCM").toString().remove(QLatin1Char('.')) : QString();
        item.NCMSH = ncm.mid(0, 4) + QLatin1Char('.') + ncm.mid(4, 2) + QLatin1Char('.') + ncm.mid(6, 2);
        item.AliqIPI = v(r, "IPI").toDouble();
        item.Quantidade = v(r, "QUANTIDADE").toDouble();
        item.ValorUnitario = v(r, "PRECO").toDouble();
        item.ValorDesconto_Item = v(r, "VALORDESCONTO").toDouble();
        item.ValorAcrescimo_Item = v(r, "VALORACRESCIMO").toDouble();
        item.CST_ICMS = CstIcmsDoItem(v(r, "CST").toString());
        // An unknown situation is told but does not stop the calculation; the line goes on as
        // cstVazio.
        if (item.CST_ICMS == QStringLiteral("cstVazio"))
            Messages::warning(kAtencao + QStringLiteral("CST do item vazia para o Calculo dos Tributos.\nCódigo Produto ID: ")
                              + v(r, "ID_PRODUTO").toString());
        item.CST = v(r, "CST").toString();
        // Some columns are asked for by findField first, so a dataset without them leaves the
        // item's default and does not fail.
        if (itens->findField(QStringLiteral("CST_IPI")))
            item.CST_IPI = v(r, "CST_IPI").toString();
        item.ReducaoICMS = v(r, "RED_BASE_CALC_ICMS").toDouble();
        item.AliquotaICMS = v(r, "ICMS").toDouble();
        if (itens->findField(QStringLiteral("TAXA_ICMS_ST")))
            item.AliquotaICMSST = v(r, "TAXA_ICMS_ST").toDouble();
        if (itens->findField(QStringLiteral("MVA_IVA")))
            item.AliqMVA = v(r, "MVA_IVA").toDouble();
        doc.ItensNF.append(item);
    }
    // What the line is sold for before the sale's own discount: 2 at 10.00, surcharge 1.00 and
    // discount 3.00 give 18.00. Set ahead of the call, so the calculator starts with it.
    for (ItemCalculo &item : doc.ItensNF)
        item.ValorVendido = item.Quantidade * item.ValorUnitario + item.ValorAcrescimo_Item
                            - item.ValorDesconto_Item;
    // The document is passed by reference and holds the results when the call returns.
    CalculadoraNotaFiscal(doc);
    // Kept for GravarDadosIBPT, which applies its rates to the calculated value of each line.
    m_itensCalculados = doc.ItensNF;
    // A CFOP of credit on fixed assets: the rows carry no goods, only the ICMS credited,
    // which they keep as it was typed.
    ClientDataSet *cfops = taxData().cdsCFOP;
    // Needs the CFOP list open and the sale's CFOP in it; otherwise the sale counts as an ordinary
    // one.
    const bool creditoAtivo = cfops->active()
                              && cfops->locate(QStringLiteral("ID"), cab->fieldByName(QStringLiteral("ID_CFOP"))->asString().trimmed())
                              && cfops->fieldByName(QStringLiteral("CFOP_CREDITO_ATIVO_IMOB"))->asString().trimmed()
                                     == QStringLiteral("S");
    // For purpose 2 the members keep what SubTotalizaCupomAtual worked out, and the lines are not
    // touched.
    if (static_cast<int>(campo("FINALIDADE")) != 2) {
        vValorBruto = dec2(doc.VL_TOTAL_PROD);
        vValorLiquido = dec2(doc.VL_TOTAL_NF);
        vValorBaseICMS_ST = dec2(doc.BS_ICMS_ST);
        vValorICMS_ST = dec2(doc.VL_ICMS_ST);
        // Each row keeps the ICMS its document carries for it (none where the situation has
        // none, the row's share of the sale's own amounts in its base), so the rows, the
        // sale's totals, its reports and its NFC-e agree.
        const int idCupom = cab->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
        // The marked line is noted, because the lines may be selected again below and the mark
        // would be lost.
        const int idAtual = itens->isEmpty() ? -1 : itens->fieldByName(QStringLiteral("ID"))->asInteger();
        bool mudou = false;
        // Summed up anew from the calculated lines, replacing the sums that were taken from the
        // stored ones.
        vValorBaseICMS = vValorICMS = 0;
        // The index pairs calculated items with dataset rows, so the calculator must keep their
        // order, and the dataset may not be selected again inside this loop.
        for (qsizetype r = 0; r < doc.ItensNF.size(); ++r) {
            const ItemCalculo &item = doc.ItensNF[r];
            // A line of goods taken back in exchange, or of a credit on fixed assets, keeps
            // what it was given.
            if (item.Quantidade < 0 || creditoAtivo) {
                // Such a line adds its stored base and ICMS to the sums, so the totals still agree
                // with the lines.
                vValorBaseICMS += v(int(r), "BASE_ICMS").toDouble();
                vValorICMS += v(int(r), "VALOR_ICMS").toDouble();
                continue;
            }
            vValorBaseICMS += item.BaseICMS;
            vValorICMS += item.ValorICMS;
            // A line that already holds these values is not written, which saves a statement and
            // the reload when nothing has changed.
            if (dec2(v(int(r), "BASE_ICMS").toDouble()) == item.BaseICMS
                && dec2(v(int(r), "VALOR_ICMS").toDouble()) == item.ValorICMS)
                continue;
            if (!DMClient->ExecutaSQL_Exception(
                    QStringLiteral(" update CUPOMITEM set BASE_ICMS = :pa0, VALOR_ICMS = :pa1"
                                   " where IDCUPOM = :pa2 and ID = :pa3 and ID_EMPRESA = :pa4"),
                    {item.BaseICMS, item.ValorICMS, idCupom, item.Item, DMClient->idEmpresa_DM}))
                abortSilently();
            mudou = true;
        }
        // Rounded once after the loop, to clear the remainders of adding many fractions.
        vValorBaseICMS = dec2(vValorBaseICMS);
        vValorICMS = dec2(vValorICMS);
        if (mudou) {
            // One reload after the last update makes the grid and the later steps see the new
            // values.
            salesData().SelecionaCupomItem(idCupom);
            if (idAtual >= 0)
                itens->locate(QStringLiteral("ID"), idAtual);
        }
    }
}

void TfNFCupom::GravarDadosIBPT(int iIDCupom)
{
    // The approximate taxes of the sale are those of its document: each row's at its NCM's
    // rates on what it is sold for there (its share of the sale's discount and surcharge
    // included; the customer's credit is one of the payments and takes nothing off).
    double nacional = 0, importado = 0, estadual = 0, municipal = 0;
    QString versao;
    // Without calculated lines the sums come from the database by the sale's ID; otherwise each
    // line is worked out here.
    if (m_itensCalculados.isEmpty()) {
        invoicingData().CalculaIBPT_Cupom(iIDCupom, nacional, importado, estadual, municipal, versao);
    } else {
        // Rates are fetched once for each product: a sale with ten lines of one product asks the
        // database a single time.
        QHash<int, InvoicingData::AliquotasIBPT> aliquotas;
        for (const ItemCalculo &item : std::as_const(m_itensCalculados)) {
            const int produto = item.CodProduto.toInt();
            if (!aliquotas.contains(produto))
                aliquotas.insert(produto, InvoicingData::AliquotasIBPTProduto(produto));
            const InvoicingData::AliquotasIBPT &a = aliquotas[produto];
            // A product without rates adds nothing and the others still count.
            if (!a.encontradas)
                continue;
            // The version comes from the first line that has rates, as the header has room for
            // one.
            if (versao.isEmpty())
                versao = a.versao;
            // The line's CST goes along with its value; the result comes split into national and
            // imported federal, state and municipal parts.
            const InvoicingData::TributosAproximados t = a.doItem(item.CST, item.ValorVendido);
            nacional += t.nacionalFederal;
            importado += t.importadoFederal;
            estadual += t.estadual;
            municipal += t.municipal;
        }
        // Rounded after the sum and not line by line: three lines of 0.004 add up to 0.012 and
        // give 0.01, where rounding each would give 0.
        for (double *x : {&nacional, &importado, &estadual, &municipal})
            *x = Format::roundHalfAway(*x, 2);
    }
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    if (!cab->isEditing())
        cab->edit();
    cab->fieldByName(QStringLiteral("TOTAL_IBPT_NACIONAL_FEDERAL"))->setValue(nacional);
    cab->fieldByName(QStringLiteral("TOTAL_IBPT_IMPORTADO_FEDERAL"))->setValue(importado);
    cab->fieldByName(QStringLiteral("TOTAL_IBPT_ESTADUAL"))->setValue(estadual);
    cab->fieldByName(QStringLiteral("TOTAL_IBPT_MUNICIPAL"))->setValue(municipal);
    cab->fieldByName(QStringLiteral("VERSAO_IBPT"))->setValue(versao);
    // Written at once, while the header goes on being edited for the save that follows.
    aplicarCabecalho();
}

// Fills the tax tab from the stored header columns and not from the members, so it shows what was
// saved for this sale.
void TfNFCupom::tbsTributacaoShow()
{
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    if (!cab->active() || cab->isEmpty())
        return;
    const int id = cab->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    invoicingData().SelecionaCupomFiscaisRefPorID(id, DMClient->idEmpresa_DM);
    // The selection answers whether there is a correction letter, and that answer switches the
    // button.
    btnVisualizarCCe->setEnabled(invoicingData().SelecionaCartaCorrecaoNFe(id, DMClient->idEmpresa_DM));
    lblBaseICMS->setText(moedaCupom(campo("BASE_CALC_ICMS")));
    lblTotICMS->setText(moedaCupom(campo("TOTICMS")));
    lblTotPIS->setText(moedaCupom(campo("TOTPIS")));
    lblTotCOFINS->setText(moedaCupom(campo("TOTCOFINS")));
    lblTotIPI->setText(moedaCupom(campo("TOTIPI")));
    // The federal amount is one label for two columns: national 3.00 and imported 1.00 show as
    // 4.00.
    lblIBPTFederal->setText(moedaCupom(campo("TOTAL_IBPT_NACIONAL_FEDERAL") + campo("TOTAL_IBPT_IMPORTADO_FEDERAL")));
    lblIBPTEstadual->setText(moedaCupom(campo("TOTAL_IBPT_ESTADUAL")));
    lblIBPTMunicipal->setText(moedaCupom(campo("TOTAL_IBPT_MUNICIPAL")));
}

// Adds a reference to another sale. The right is asked first, before the window opens, so a user
// without it does not search in vain.
void TfNFCupom::BitBtn1Click()
{
    ScreenRights::exigirEscrita(this, "BitBtn1");
    ClientDataSet *cab = salesData().cdsCupomFiscal;
    // Read before the search window opens, as the choice made there is taken from the list dataset
    // and may stand on another sale.
    const int id = cab->fieldByName(QStringLiteral("IDCUPOM"))->asInteger();
    bool confirmou = false;
    {
        TfConsCupomFiscal consulta(this);
        ModalRunner::exec(&consulta);
        confirmou = consulta.Confirmou;
    }
    ClientDataSet *lista = salesData().cdsCupomRel;
    if (!confirmou || !lista->active() || lista->isEmpty())
        return;
    // IDs of -1 open the dataset without a particular reference, ready for the new row.
    invoicingData().SelecionaCupomFiscaisRef(-1, -1, -1);
    ClientDataSet *ref = invoicingData().cdsCupomFiscal_Referenciado;
    ref->append();
    ref->fieldByName(QStringLiteral("ID_CUPOM"))->setValue(id);
    ref->fieldByName(QStringLiteral("ID_CUPOM_REF"))->setValue(lista->fieldByName(QStringLiteral("IDCUPOM"))->value());
    ref->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(lista->fieldByName(QStringLiteral("ID_EMPRESA"))->value());
    ref->post();
    // A document referred to already is refused by the table's key (the data layer tells).
    if (ref->applyUpdates(0) > 0)
        ref->cancelUpdates();
    // Loads the grid again, which reads another dataset than the one just written to.
    invoicingData().SelecionaCupomFiscaisRefPorID(id, DMClient->idEmpresa_DM);
}

// Removes the marked reference after a confirmation. The grid's dataset is for showing; the row is
// selected by its keys in a second dataset and deleted there.
void TfNFCupom::BitBtn2Click()
{
    ScreenRights::exigirEscrita(this, "BitBtn2");
    ClientDataSet *lista = invoicingData().cdsConsCupomFiscal_Ref;
    if (!lista->active() || lista->isEmpty()) {
        Messages::information(QStringLiteral("Nenhum registro a ser excluído!"));
        abortSilently();
    }
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir este registro ?")))
        abortSilently();
    // Taken from the marked reference itself, so the row deleted and the list loaded afterwards
    // belong to the same sale.
    const int id = lista->fieldByName(QStringLiteral("ID_CUPOM"))->asInteger();
    try {
        invoicingData().SelecionaCupomFiscaisRef(id, lista->fieldByName(QStringLiteral("ID_CUPOM_REF"))->asInteger(),
                                            DMClient->idEmpresa_DM);
        ClientDataSet *ref = invoicingData().cdsCupomFiscal_Referenciado;
        ref->deleteRecord();
        // Turned into an Error so that a refusal by the database and a failure of the selection
        // end in the same message below.
        if (ref->applyUpdates(0) > 0)
            throw Error(QStringLiteral("registro mantido pelo banco de dados"));
        invoicingData().SelecionaCupomFiscaisRefPorID(id, DMClient->idEmpresa_DM);
        Messages::information(QStringLiteral("Cupom fiscal excluido com sucesso!"));
    } catch (const Error &e) {
        Messages::error(QStringLiteral("Ocorreu um erro ao excluir o registro! Erro: ") + e.message());
    }
}
