/*
 * Runs the quote screen, where a clerk searches quotes, edits one, closes it with its payments,
 * reopens it, turns it into a sale, replicates it or prints it. The state sits in shared datasets
 * from salesData(): cdsOrcamentoRel feeds the list, cdsOrcamento holds the header, and two more
 * hold lines and payments. The header's VALIDADO field decides what is offered: closing writes
 * 'S', reopening writes 'N', and AtualizarStatusOrcamento has to run after a change of quote or
 * status to bring the buttons into line. Closing follows a fixed order: validate, total, store,
 * compare with the database, take payment, then commit payments and status together.
 */
#include "sales/quotes/Orcamento.h"

#include "core/FormBaseConsulta.h"
#include "core/Mensagem.h"
#include "core/ParamRelDinamico.h"
#include "core/ScreenRegistry.h"
#include "core/ScreenRights.h"
#include "core/SenhaMaster.h"
#include "core/TotaisGravados.h"
#include "sales/SalesData.h"
#include "screens/ConsultaCliente.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "platform/ui/RadioGroup.h"
#include "sales/SalesReportsData.h"
#include "sales/quotes/OrcamentoEfetuaPagamento.h"
#include "sales/quotes/OrcamentoTransferencia.h"
#include "screens/CodigoBarraTeclas.h"
#include "sales/VendaComum.h"
#include "sales/quotes/RelOrcamento.h"
#include "sales/quotes/RelOrcamentoResumidoPeriodo.h"
#include "sales/quotes/ReplicarNota.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/ReferenceLookups.h"
#include "core/PartyLookups.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

// The initializer runs while the program's static objects are being set up, so the screen is
// registered without anybody calling a function here. The bool exists only to give that call a
// place to run.
static const bool registeredTfOrcamento = ScreenRegistry::add<TfOrcamento>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfOrcamento = ScreenRights::declararEscritas("TfOrcamento", {});

using NamedWidgets::botao;
using NamedWidgets::combo;
using NamedWidgets::edit;
using NamedWidgets::rotulo;

namespace {

// Prefix that the header validation puts before each of its messages.
const QString kTituloAtencao = QStringLiteral("Atenção...\r");
// Shared by the two checks that guard closing: the one made when the button is pressed and the one
// repeated under the row lock, so the clerk reads the same text whichever of them refuses.
const QString kValidadoAlterar = QStringLiteral("Atenção...\rOrçamento válidado, não pode ser alterado.");

// A quote's gross total: each line's quantity times its price with its own surcharge or less
// its own discount, as the screen adds it.
const TotaisGravados::Documento kTotaisDoOrcamento{
    QStringLiteral("do Orçamento"),
    QStringLiteral("O Orçamento não pode ser fechado: altere-o e salve-o de novo."),
    QStringLiteral("select TOTALBRUTO from ORCAMENTO where ID = :pa0"),
    QStringLiteral("select cast(QUANTIDADE as double precision) * iif(coalesce(TAXAACRESCIMO, 0) > 0, "
                   "PRECO + PRECO * TAXAACRESCIMO / 100, PRECO - PRECO * coalesce(TAXADESCONTO, 0) / 100) "
                   "from ORCAMENTO_ITEM where ID_ORCAMENTO = :pa0")};

} // namespace

// --- creation ------------------------------------------------------------------------------------

TfOrcamento::TfOrcamento(QWidget *owner)
    : TfDocumentoVendaTela(owner, salesData().cdsOrcamento, salesData().cdsOrcamentoRel,
                           {QStringLiteral("Atenção... o Cliente esta INATIVO, antes de vender atualize o cadastro.")})
{
    // The two pages are built first because everything after them uses their widgets: the grid
    // gets its dataset and columns, the date boxes their values and the tool button its action.
    setObjectName(QStringLiteral("fOrcamento"));
    setWindowTitle(QStringLiteral("Orçamento Cliente"));
    construirConsulta({QStringLiteral("pnlPesquisaOrcamento"),
                       {QStringLiteral("Nenhum"), QStringLiteral("Orçamento Aberto"),
                        QStringLiteral("Orçamento Fechado")},
                       QStringLiteral("ID Orçamento :"), QStringLiteral("Quantidade de Orçamentos :")});
    construirCadastro();
    setDsPrinc(salesData().cdsOrcamento);
    // The list shows the report dataset while the form edits cdsOrcamento. They are separate
    // datasets with separate positions, which is why opening or reloading a quote has to place
    // both.
    Grid->setDataSet(salesData().cdsOrcamentoRel);
    // The two lists run in parallel: the nth field name takes the nth caption. A column added to
    // one needs its partner at the same position in the other.
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("DATA"), QStringLiteral("NUM_COTACAO"),
         QStringLiteral("TOTALBRUTO"), QStringLiteral("TAXADESCONTO"), QStringLiteral("TAXAACRESCIMO"),
         QStringLiteral("TOTALLIQUIDO"), QStringLiteral("xFechado"), QStringLiteral("ID_CUPOM_TRANSFERIDO"),
         QStringLiteral("NOMEDIZIMISTA"), QStringLiteral("NOMEVENDEDOR"), QStringLiteral("FORMAPAGAMENTO"),
         QStringLiteral("NOMEUSUARIO")},
        {QStringLiteral("ID"), QStringLiteral("Data"), QStringLiteral("Nº Cotação"), QStringLiteral("Total Bruto"),
         QStringLiteral("% Desconto"), QStringLiteral("% Acréscimo"), QStringLiteral("Total Líquido"),
         QStringLiteral("Fechado"), QStringLiteral("Cupom"), QStringLiteral("Cliente"), QStringLiteral("Vendedor"),
         QStringLiteral("Forma Pagamento"), QStringLiteral("Usuário")});
    GridExportacao = Grid;

    // Both ends of the period are today, so the screen opens on today's quotes of the current
    // company instead of loading them all.
    dtpInicio->setDate(QDate::currentDate());
    dtpFinal->setDate(QDate::currentDate());
    salesData().RelOrcamento(dtpInicio->date(), dtpFinal->date(),
                            QStringLiteral(" and ORC.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM), true);
    TotalizarConsulta();
    // The base may already have asked for the action's state before this point;
    // habilitarTransferencia skips such calls while the pointer is null. The first state that
    // counts is therefore set by a later call.
    ac_transferir_para_venda = new QAction(QStringLiteral("Transferir para Venda"), this);
    ac_transferir_para_venda->setObjectName(QStringLiteral("ac_transferir_para_venda"));
    Handlers::onTriggered(ac_transferir_para_venda, this, &TfOrcamento::ac_transferir_para_vendaExecute);
    tbtnAuxiliar->setDefaultAction(ac_transferir_para_venda);
    tbtnAuxiliar->setVisible(true);
    tbtnExportacao->setVisible(false);
    // Nothing can be typed until ac_incluirExecute or ac_alterarExecute turns editing on.
    habilitarEdicao(false);
    // Loads the headers for the same day and company as the list. This query filters on plain
    // ID_EMPRESA, while the list query needs the ORC alias in its condition.
    salesData().SelecionaOrcamentoDia(QDate::currentDate(), QDate::currentDate(),
                                     QStringLiteral(" and ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM));
}

// Lays out the edit page from top to bottom: header box, item entry panel, then the lines' grid
// beside the summary. Signals and field bindings are attached at the end, once the widgets they
// refer to exist.
void TfOrcamento::construirCadastro()
{
    ClientDataSet *cab = salesData().cdsOrcamento;
    GroupBox1->setVisible(false);
    PaginaExtra->setTabText(0, QStringLiteral("Dados Orçamento"));
    PaginaExtra->setTabText(1, QStringLiteral("Histórico"));
    PaginaExtra->setVisible(true);

    auto *dados = new QVBoxLayout(tshCadastroExtra);
    auto *gb = new QGroupBox(QStringLiteral(" Cabeçalho "), tshCadastroExtra);
    gb->setObjectName(QStringLiteral("gbCabecalho"));
    dados->addWidget(gb);
    construirCabecalho(gb, new QVBoxLayout(gb), QStringLiteral("ID :"), QStringLiteral("Emissão :"));

    auto *h2 = new QGridLayout(pnlCabecalho2);
    h2->setContentsMargins(0, 0, 0, 0);
    dblID_Vendedor = combo(pnlCabecalho2, "dblID_Vendedor");
    dblID_FormaPagamento = combo(pnlCabecalho2, "dblID_FormaPagamento");
    dbTransportadora = combo(pnlCabecalho2, "dbTransportadora");
    DBEditComissao = edit(pnlCabecalho2, "DBEditComissao", false, 70);
    DBEditNum_Orcamento = edit(pnlCabecalho2, "DBEditNum_Orcamento", false, 150);
    // The clerk cannot type more than 25 characters of quotation number.
    DBEditNum_Orcamento->setMaxLength(25);
    DBTextDesconto = rotulo(QStringLiteral("0"), pnlCabecalho2, "DBTextDesconto");
    DBTextAcrescimo = rotulo(QStringLiteral("0"), pnlCabecalho2, "DBTextAcrescimo");
    colocarRotulados(h2, pnlCabecalho2,
                     {{QStringLiteral("Vendedor(a) :"), dblID_Vendedor},
                      {QStringLiteral("Forma de Pagamento :"), dblID_FormaPagamento},
                      {QStringLiteral("% Desc. :"), DBTextDesconto},
                      {QStringLiteral("% Acrésc. :"), DBTextAcrescimo},
                      {QStringLiteral("Transportadora :"), dbTransportadora},
                      {QStringLiteral("Comissão :"), DBEditComissao},
                      {QStringLiteral("Nº da Cotação :"), DBEditNum_Orcamento}});
    // Columns 0, 1 and 4 are the positions of the three combos in the list above (salesperson,
    // payment form, carrier). They take the spare width, while the percentages, commission and
    // quotation number keep theirs. Reordering that list means changing these indexes too.
    h2->setColumnStretch(0, 2);
    h2->setColumnStretch(1, 2);
    h2->setColumnStretch(4, 2);

    construirItem(tshCadastroExtra);
    dados->addWidget(PanelItem);

    auto *meio = new QHBoxLayout;
    dados->addLayout(meio, 1);
    auto *itens = new QVBoxLayout;
    meio->addLayout(itens, 3);
    LSomaPecas = rotulo(QStringLiteral("  Total quantidade peças : 0,0"), tshCadastroExtra, "LSomaPecas");
    itens->addWidget(LSomaPecas);
    GridItens = grade(tshCadastroExtra, "GridItens", salesData().cdsOrcamentoItemRel,
                      {QStringLiteral("ID"), QStringLiteral("CODBAR"), QStringLiteral("DESCRICAOECF"),
                       QStringLiteral("QUANTIDADE"), QStringLiteral("PRECO"), QStringLiteral("TAXADESCONTO"),
                       QStringLiteral("TAXAACRESCIMO"), QStringLiteral("xSubTotal")},
                      {QStringLiteral("Item"), QStringLiteral("Código de Barra"), QStringLiteral("Descrição"),
                       QStringLiteral("Quantidade"), QStringLiteral("Preço"), QStringLiteral("% Desconto"),
                       QStringLiteral("% Acréscimo"), QStringLiteral("Sub-Total")});
    itens->addWidget(GridItens, 1);
    auto *botoes = new QHBoxLayout;
    sbNovoItem = botao(QStringLiteral("Novo Item - F10"), tshCadastroExtra, "sbNovoItem");
    sbDescAcresc = botao(QStringLiteral("Desconto / Acréscimo - F11"), tshCadastroExtra, "sbDescAcresc");
    sbFecharCupom = botao(QStringLiteral("Fechar Orçamento - F12"), tshCadastroExtra, "sbFecharCupom");
    sbReabrirCupom = botao(QStringLiteral("Reabrir Orçamento - F12"), tshCadastroExtra, "sbReabrirCupom");
    sbReplicar = botao(QStringLiteral("Replicar Nota"), tshCadastroExtra, "sbReplicar");
    // The loop fixes the order of the buttons on screen. Close and reopen sit side by side because
    // AtualizarStatusOrcamento shows just one of them at a time.
    for (QPushButton *b : {sbNovoItem, sbDescAcresc, sbFecharCupom, sbReabrirCupom, sbReplicar})
        botoes->addWidget(b);
    botoes->addStretch(1);
    itens->addLayout(botoes);

    auto *resumo = new QGroupBox(QStringLiteral("Resumo do Orçamento"), tshCadastroExtra);
    resumo->setObjectName(QStringLiteral("gbResumo"));
    meio->addWidget(resumo, 1);
    auto *r = new QGridLayout(resumo);
    // The two texts are the captions for the open and the closed state. The call comes before the
    // labels and the two status images are placed in the grid below.
    construirResumo(resumo, QStringLiteral("ORÇAMENTO ABERTO"), QStringLiteral("ORÇAMENTO FECHADO"));
    r->addWidget(rotulo(QStringLiteral("Sub-Total :"), resumo), 0, 0);
    r->addWidget(lblSubTotal, 0, 1);
    r->addWidget(lblDescrDesc, 1, 0);
    r->addWidget(lblDesconto, 1, 1);
    r->addWidget(rotulo(QStringLiteral("Valor Total :"), resumo), 2, 0);
    r->addWidget(lblValorTotal, 2, 1);
    r->addWidget(rotulo(QStringLiteral("Troco :"), resumo), 3, 0);
    r->addWidget(lblTroco, 3, 1);
    r->addWidget(rotulo(QStringLiteral("Margem% :"), resumo), 4, 0);
    r->addWidget(LMargem, 4, 1);
    r->addWidget(ImageValidadorNao, 5, 0, 1, 2);
    r->addWidget(ImageValidadorOK, 6, 0, 1, 2);
    r->addWidget(rotulo(QStringLiteral("Transf. para o Cupom ID :"), resumo), 7, 0);
    r->addWidget(lblCupomTransferido, 7, 1);
    GridTipoPagamento = grade(resumo, "GridTipoPagamento", salesData().cdsOrcamento_Pagamento,
                              {QStringLiteral("lookupDescricao"), QStringLiteral("VALOR")},
                              {QStringLiteral("Tipo Pagamento"), QStringLiteral("Valor")});
    r->addWidget(GridTipoPagamento, 8, 0, 1, 2);
    // Delete deletes the current line, from the lines' grid and from the payments' too.
    for (DataGrid *g : {GridItens, GridTipoPagamento})
        excluirComDelete(g, [this](int key) { GridItensKeyDown(key); });
    // Row 8 holds the payments' grid, so it alone takes the spare height and the totals above it
    // stay compact.
    r->setRowStretch(8, 1);

    ligarCabecalho(QStringLiteral("NUM_COTACAO"));
    FieldBinding::bindLookup(dbTransportadora, cab, QStringLiteral("ID_TRANSPORTADORA"),
                             partyLookups().cdsTransportadora, QStringLiteral("ID"), QStringLiteral("NOMEFANTASIA"));
    Handlers::onFocusOut(dbTransportadora, [this] { dbTransportadoraExit(); });
    Handlers::connect(DBEditComissao, &QLineEdit::editingFinished, this, [this] { DBEditComissaoExit(); });
    Handlers::connect(sbNovoItem, &QPushButton::clicked, this, [this] { sbNovoItemClick(); });
    Handlers::connect(sbReplicar, &QPushButton::clicked, this, [this] { sbReplicarClick(); });
}

// Reads the workstation's settings before the base shows the form, then prepares the search fields
// and the combo lists. The settings are read again at each show, so a changed ini file takes
// effect when the screen is next shown.
void TfOrcamento::FormShow()
{
    const QString ini = PastaExecutavel() + QStringLiteral("ConfigCaminhos.ini");
    auto ler = [&ini](const char *secao, const char *chave) {
        return LerValorIni(ini, QString::fromLatin1(secao), QString::fromLatin1(chave)).trimmed();
    };
    // An empty value or "0" here means no thermal printer: sbFecharCupomClick then shows a notice
    // instead of printing.
    sModeloImpressora = ler("ConfiguracaoImpressoras", "MODELO_ID");
    sPortaImpressora = ler("ConfiguracaoImpressoras", "PORTA");
    sAutenticacao = ler("ConfiguracaoImpressoras", "AUTENTICACAO");
    sLinhas = ler("ConfiguracaoImpressoras", "LINHAS");
    // Kept as text and converted when a new quote is started. Qt's toInt gives 0 for an empty or
    // non-numeric value, so a missing setting puts 0 in ID_ICMS.
    ini_ID_ICMS = ler("CupomVenda", "ID_ICMS");
    ini_ID_CFOP = VendaComum::cfopDaEstacao();
    // The comparison is exact after trimming: only "SIM" in capitals turns the second copy on, and
    // a missing key leaves it off.
    bDuasVias = ler("CupomVenda", "2ViasNaoFiscal") == QStringLiteral("SIM");

    TfFormBase::FormShow();
    using Kind = SearchCondition::Kind;
    // Each entry gives the caption, the column as the list query knows it and the matching field
    // of the list dataset. The prefixes C, V and ORC must be aliases of that query, since the
    // condition built from them is appended to its text.
    prepararPesquisa({{QStringLiteral("Nome do Cliente"), QStringLiteral("C.NOME"),
                       QStringLiteral("NOMEDIZIMISTA"), Kind::Text},
                      {QStringLiteral("Nome do Vendedor"), QStringLiteral("V.NOME"),
                       QStringLiteral("NOMEVENDEDOR"), Kind::Text},
                      {QStringLiteral("Nº da Cotação"), QStringLiteral("ORC.NUM_COTACAO"),
                       QStringLiteral("NUM_COTACAO"), Kind::Text}});
    // Only active carriers are offered in the combo.
    partyLookups().LocalizaTransportadora(QStringLiteral(" and ativo = 'S' "));
    // Unless the setting says no, the quote offers only the company's own forms.
    referenceLookups().SelectFormaPagamento(
        formaPagamentoPorEmpresa() != QStringLiteral("N")
            ? QStringLiteral(" and TIPONOTA = 'N' and ATIVO = 'S' AND ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM)
            : QStringLiteral(" and TIPONOTA = 'N' and ATIVO = 'S' "));
    carregarVendedores();
    // Hides the page captioned "Histórico", leaving the quote's own page as the only one of these
    // two tabs on view.
    PaginaExtra->setTabVisible(1, false);
}

// The client lookup dataset is shared through partyLookups(), so it is closed here rather than
// left open with the last client found by this screen.
void TfOrcamento::FormClose()
{
    TfFormBase::FormClose();
    partyLookups().cdsConsCliente->close();
}

// --- helpers ---------------------------------------------------------------------------------------

void TfOrcamento::habilitarEdicao(bool sim)
{
    // The close, reopen and replicate buttons are left out on purpose: they depend on whether the
    // quote is closed, not on whether it is being edited, and AtualizarStatusOrcamento handles
    // them. The focus handlers also read these panels' enabled state to decide whether to move on.
    for (QWidget *w : {static_cast<QWidget *>(PanelItem), static_cast<QWidget *>(pnlCabecalho),
                       static_cast<QWidget *>(pnlCabecalho2), static_cast<QWidget *>(sbNovoItem),
                       static_cast<QWidget *>(sbDescAcresc)})
        w->setEnabled(sim);
}

// Shows a modal notice with an OK button and returns only when the clerk dismisses it. A waiting
// window should be gone before this is called, as both callers see to.
void TfOrcamento::mensagemModulo(const QString &texto)
{
    Messages::bringApplicationToFront();
    TfrmMensagem frm(this);
    frm.lblMensagem->setText(texto);
    frm.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
    frm.sLabel009Mens->setText(QStringLiteral("Modulo - ORÇAMENTO"));
    frm.BBOK->setVisible(true);
    ModalRunner::exec(&frm);
}

// Narrows the search period to one day, reloads the list and the headers for it, and places both
// on the given quote. Each locate follows its own reload, because a position held before the
// reload does not survive the new rows. The list's totals come last, from the reloaded rows.
void TfOrcamento::recarregarDia(int id, const QDate &data)
{
    dtpInicio->setDate(data);
    dtpFinal->setDate(data);
    salesData().RelOrcamento(data, data, QStringLiteral(" and ORC.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM), true);
    salesData().cdsOrcamentoRel->locate(QStringLiteral("ID"), id);
    salesData().SelecionaOrcamentoDia(data, data, QStringLiteral(" and ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM));
    salesData().cdsOrcamento->locate(QStringLiteral("ID"), id);
    TotalizarConsulta();
}

void TfOrcamento::selecionarItens(int id)
{
    salesData().SelecionaOrcamentoItem(id);
}

// --- list page ---------------------------------------------------------------------------------------

void TfOrcamento::bbLocalizarClick()
{
    // The filter grows by appending conditions that each start with " and ", so the order is free
    // but the leading blank is not. For company 3 with closed quotes chosen it becomes " and
    // ORC.ID_EMPRESA = 3 and Upper(ORC.VALIDADO) = 'S' ", followed by whatever the salesperson
    // filter adds.
    QString filtros = QStringLiteral(" and ORC.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
    // The index follows the captions given to construirConsulta: 0 is "Nenhum" and adds no
    // condition, 1 is open and 2 is closed.
    if (cboxFiltro->currentIndex() == 1)
        filtros += QStringLiteral(" and Upper(ORC.VALIDADO) <> 'S' ");
    else if (cboxFiltro->currentIndex() == 2)
        filtros += QStringLiteral(" and Upper(ORC.VALIDADO) = 'S' ");
    filtros += filtroVendedor(QStringLiteral("ORC.ID_VENDEDOR"));
    // Item 1 searches by the chosen field and any other choice searches by period. The period is
    // checked before the query is run with it.
    if (rgTipoPesquisa->itemIndex() != 1) {
        conferirPeriodo();
        salesData().RelOrcamento(dtpInicio->date(), dtpFinal->date(), filtros, true);
    } else {
        // The chosen field by the chosen search type; nothing typed lists every quote.
        const QString condicao = condicaoPesquisa();
        // The null dates go with the false flag: this search is not limited to a period. The word
        // "and" is added only when there is a condition, since an empty one would leave broken
        // SQL.
        salesData().RelOrcamento(QDate(), QDate(),
                                 (condicao.isEmpty() ? QString() : QStringLiteral(" and ") + condicao)
                                     + filtros,
                                 false);
    }
    TotalizarConsulta();
}

void TfOrcamento::TotalizarConsulta()
{
    totalizarLista();
}

void TfOrcamento::FiltrarPorID()
{
    filtrarCodigo();
}

void TfOrcamento::sbFiltraIDClick()
{
    FiltrarPorID();
}

void TfOrcamento::edtFiltroIDKeyPress()
{
    FiltrarPorID();
}

// --- opening a quote ----------------------------------------------------------------------------------

void TfOrcamento::selecionarDocumento(int id)
{
    salesData().SelecionaOrcamentoID(id);
}

// With no row in the list the clerk gets the message and the view action is not reached.
void TfOrcamento::GridDblClick()
{
    exigirLinhaLista(QStringLiteral("Atenção...\rNenhum registro a ser visualizado."));
    ac_visualizarExecute();
}

void TfOrcamento::ac_alterarExecute()
{
    // From the list, the selected quote is opened first. The closed check below reads the loaded
    // header, and without this step it would judge whichever quote was loaded before.
    if (Paginas->currentWidget() == pagConsulta) {
        exigirLinhaLista(QStringLiteral("Atenção... Nenhum registro a ser alterado."));
        abrirDaLista();
    }
    // Checked before the base starts editing, so a closed quote never enters the edit state by
    // this route. abortSilently leaves by exception, so nothing below it runs.
    if (fechado()) {
        Messages::warning(QStringLiteral("Atenção... Orçamento válidado, não pode ser alterado."));
        abortSilently();
    }
    TfFormBase::ac_alterarExecute();
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    habilitarEdicao(true);
    DBEditIDCliente->setFocus();
}

// --- record actions -------------------------------------------------------------------------------------

void TfOrcamento::ac_incluirExecute()
{
    ClientDataSet *cab = salesData().cdsOrcamento;
    // An insert needs an open dataset. Asking for ID -1 opens it without picking a real quote; if
    // it is already open, its rows are left alone.
    if (!cab->active())
        salesData().SelecionaOrcamentoID(-1);
    TfFormBase::ac_incluirExecute();
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    habilitarEdicao(true);
    habilitarTransferencia();
    preencherCabecalhoNovo(QDateTime::currentDateTime());
    // These fields start at 0 instead of null. A zero in ID_CUPOM_TRANSFERIDO stands for a quote
    // that has not been transferred.
    campo("ID_CLIENTE")->setValue(0);
    campo("ID_ECF")->setValue(0);
    campo("COO")->setValue(QStringLiteral("0"));
    campo("ID_ICMS")->setValue(ini_ID_ICMS.toInt());
    campo("ID_CUPOM_TRANSFERIDO")->setValue(0);
    AtualizarStatusOrcamento();
    // Asks for the lines of the new quote's ID, so that the grid and the totals computed next no
    // longer show those of the quote viewed before. It must come after the header has its ID.
    salesData().SelecionaOrcamentoItem(campo("ID")->asInteger());
    SubTotalizaCupomAtual();
    DBEditIDCliente->setFocus();
}

void TfOrcamento::ac_excluirExecute()
{
    ClientDataSet *lista = salesData().cdsOrcamentoRel;
    // As with changing, the selected row is opened first so that the closed check and the deletion
    // concern the quote the clerk sees highlighted.
    if (Paginas->currentWidget() == pagConsulta && lista->active() && !lista->isEmpty())
        abrirDaLista();
    if (fechado()) {
        Messages::warning(QStringLiteral("Atenção... Orçamento válidado, não pode ser excluido."));
        abortSilently();
    }
    TfFormBase::ac_excluirExecute();
    // Runs the search again with the filters still on screen, so the deleted quote leaves the list
    // and its totals.
    bbLocalizarClick();
}

// Used by the save button and also by EfetuarPagamentoOrcamento, which calls it inside its own
// transaction. Anything added here becomes part of closing a quote as well.
void TfOrcamento::ac_salvarExecute()
{
    salvarDocumento(QStringLiteral("Aguarde... salvando cupom."), {});
}

void TfOrcamento::ac_cancelarExecute()
{
    // The ID and date are read before the base cancels, because cancelling an insert discards the
    // row they come from. If the header dataset is closed the date stays null, and the reload
    // further down is skipped.
    const int id = idAtual();
    const QDate data = salesData().cdsOrcamento->active() ? campo("DATA")->asDate() : QDate();
    TfFormBase::ac_cancelarExecute();
    habilitarEdicao(false);
    labelDescricaoFornecedor->clear();
    AtualizarStatusOrcamento();
    // Reloads the headers of that quote's day and returns to it, so the form shows stored values.
    // The list itself is not queried again.
    if (salesData().cdsOrcamentoRel->active() && !salesData().cdsOrcamentoRel->isEmpty() && data.isValid()) {
        salesData().SelecionaOrcamentoDia(data, data, QStringLiteral(" and ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM));
        salesData().cdsOrcamento->locate(QStringLiteral("ID"), id);
    }
}

void TfOrcamento::ac_incluirUpdat()
{
    // The base goes first: it settles whether ac_incluir is enabled, and the transfer rule reads
    // that result.
    TfFormBase::ac_incluirUpdat();
    habilitarTransferencia();
}

void TfOrcamento::ac_salvarUpdate()
{
    TfFormBase::ac_salvarUpdate();
    habilitarTransferencia();
}

// The transfer to a sale is offered when a new quote could be started (browsing, with the
// profile's right to insert) and the quote shown is closed.
void TfOrcamento::habilitarTransferencia()
{
    // Called by the base's rules from the screen's construction on, before the action exists.
    if (!ac_transferir_para_venda)
        return;
    ac_transferir_para_venda->setEnabled(ac_incluir->isEnabled() && fechado());
}

// Brings images, buttons and labels into line with the header now loaded. Closed shows the OK
// image, the reopen button and an enabled replicate; open shows the opposite. It only reads the
// header, so it can be called after any load, and with no quote loaded the coupon label is
// emptied.
void TfOrcamento::AtualizarStatusOrcamento()
{
    const bool validado = fechado();
    ImageValidadorNao->setVisible(!validado);
    ImageValidadorOK->setVisible(validado);
    habilitarTransferencia();
    sbFecharCupom->setVisible(!validado);
    sbReabrirCupom->setVisible(validado);
    sbReplicar->setEnabled(validado);
    ClientDataSet *cab = salesData().cdsOrcamento;
    lblCupomTransferido->setText(cab->active() && !cab->isEmpty() ? campo("ID_CUPOM_TRANSFERIDO")->asString()
                                                                   : QString());
    if (cab->active() && !cab->isEmpty())
        EditDataEmissao->setText(campo("DATA")->asDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// --- header -------------------------------------------------------------------------------------------

void TfOrcamento::MostrarDadosCliente()
{
    const QString codigo = DBEditIDCliente->text().trimmed();
    bool ok = false;
    const int id = codigo.toInt(&ok);
    // The tests run from left to right, so the client query is made only for a numeric code. An
    // empty, non-numeric or unknown code clears the name and the document number, leaving no
    // earlier client's data beside it.
    if (codigo.isEmpty() || !ok
        || !partyLookups().LocalizaCliente(QStringLiteral(" and C.ID = %1").arg(id), QStringLiteral(" "))) {
        EditNomeCliente->clear();
        editCpfCnpj->clear();
        return;
    }
    ClientDataSet *cli = partyLookups().cdsConsCliente;
    auto texto = [cli](const char *nome) { return cli->fieldByName(QString::fromLatin1(nome))->asString(); };
    EditNomeCliente->setText(texto("NOME"));
    // A client marked "J" shows the CNPJ and any other shows the CPF. The transfer to a sale later
    // passes on this displayed text.
    editCpfCnpj->setText(texto("PF_PJ") == QStringLiteral("J") ? texto("CNPJ") : texto("CPF"));
    bCliente_Ativo = texto("ATIVO").trimmed() == QStringLiteral("S");
}

// Confirms the client code typed: an empty or unknown code stops here with a message, while a good
// one is written to the quote, fills in the client's data and moves the focus to the salesperson.
void TfOrcamento::DBEditIDClienteKeyPress()
{
    const QString codigo = DBEditIDCliente->text().trimmed();
    if (codigo.isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... é necessário informar o Código do Cliente."));
        abortSilently();
    }
    bool ok = false;
    const int id = codigo.toInt(&ok);
    if (!ok || !partyLookups().LocalizaCliente(QStringLiteral(" and C.ID = %1").arg(id), QStringLiteral(" "))) {
        Messages::warning(QStringLiteral("Atenção.. código do Cliente não localizado."));
        if (pnlCabecalho->isEnabled())
            DBEditIDCliente->setFocus();
        abortSilently();
    }
    // The field can only be written while the record is being edited or inserted; otherwise the
    // client is merely shown.
    if (emEdicao())
        campo("ID_CLIENTE")->setValue(id);
    MostrarDadosCliente();
    proporVendedor();
    // Read after MostrarDadosCliente, which sets the flag for this client. An inactive client only
    // draws a warning here and the typing goes on; ValidarCabecalhoOrcamento is what refuses it at
    // closing.
    if (!bCliente_Ativo)
        Messages::warning(QStringLiteral("Atenção... o Cliente esta INATIVO, antes de vender atualize o cadastro."));
    dblID_Vendedor->setFocus();
}

void TfOrcamento::DBEditComissaoExit()
{
    conferirComissao();
}

void TfOrcamento::dblID_FormaPagamentoExit()
{
    // Moves the focus along the header, from payment form to carrier and then to commission. The
    // panel is tested first because focus can also leave while the form is locked.
    if (pnlCabecalho2->isEnabled())
        dbTransportadora->setFocus();
}

void TfOrcamento::dbTransportadoraExit()
{
    if (pnlCabecalho2->isEnabled())
        DBEditComissao->setFocus();
}

// Checks the header before closing and stops at the first failure, so a normal return means that
// every check passed. The order matters for the client: the ACTIVE field is read only after a
// successful lookup has filled the client dataset.
void TfOrcamento::ValidarCabecalhoOrcamento()
{
    // Does not return: it warns, puts the focus on the control at fault when that control can take
    // it, and leaves through abortSilently. The checks below rely on this and need no else
    // branches.
    auto falha = [](QWidget *controle, const QString &texto) {
        Messages::bringApplicationToFront();
        Messages::warning(kTituloAtencao + texto);
        if (controle->isEnabled() && controle->isVisible())
            controle->setFocus();
        abortSilently();
    };
    const QString codigo = DBEditIDCliente->text().trimmed();
    if (codigo.isEmpty())
        falha(DBEditIDCliente, QStringLiteral("É necessário informar o ID do Cliente."));
    bool ok = false;
    const int id = codigo.toInt(&ok);
    const bool achou = ok && partyLookups().LocalizaCliente(QStringLiteral(" and C.ID = %1").arg(id), QStringLiteral(" "));
    if (achou && partyLookups().cdsConsCliente->fieldByName(QStringLiteral("ATIVO"))->asString().trimmed()
                           != QStringLiteral("S"))
        falha(DBEditIDCliente, QStringLiteral("O Cliente esta INATIVO, antes de vender atualize o cadastro."));
    if (!achou)
        falha(DBEditIDCliente, QStringLiteral("Código do Cliente não localizado."));
    if (id < 0)
        falha(DBEditIDCliente, QStringLiteral("É necessário informar o ID do Cliente."));
    ClientDataSet *cab = salesData().cdsOrcamento;
    // Null and blank text count alike as not filled in.
    auto vazio = [cab](const char *nome) {
        Field *f = cab->fieldByName(QString::fromLatin1(nome));
        return f->isNull() || f->asString().trimmed().isEmpty();
    };
    // Both the field and the combo must agree. A value in the field is not enough, since Qt
    // reports index -1 when the combo has no entry selected.
    if (vazio("ID_VENDEDOR") || dblID_Vendedor->currentIndex() < 0)
        falha(dblID_Vendedor, QStringLiteral("É necessário informar o Vendedor(a)."));
    if (vazio("ID_FORMAPAGAMENTO") || dblID_FormaPagamento->currentIndex() < 0)
        falha(dblID_FormaPagamento, QStringLiteral("É necessário informar a Forma de Pagamento."));
    // A quote carries no freight (its sale is made "sem frete"): the carrier is the clerk's
    // choice, never a condition of the quote.
    if (!comissaoValida())
        falha(DBEditComissao, QStringLiteral("A comissão é um percentual de 0 a 100."));
}

// Copies the totals held in memory to the header and applies it. The values must be fresh, so
// sbFecharCupomClick recomputes them just before. On a quote that is closed or not being edited it
// does nothing, which keeps the totals of a closed quote as they were.
void TfOrcamento::GravarTotais()
{
    if (!emEdicao() || fechado())
        return;
    campo("TOTALBRUTO")->setValue(vValorBruto);
    campo("TOTALLIQUIDO")->setValue(vValorLiquido);
    aplicarCabecalho();
}

// --- close and reopen -----------------------------------------------------------------------------------

bool TfOrcamento::EfetuarPagamentoOrcamento()
{
    // Takes the payment and closes the quote as one unit. It returns true only after the commit,
    // returns false when an error was reported and the form restored, and lets a silent abort pass
    // to the caller. The payment rows stay pending in their dataset until the transaction is open,
    // so every way out before the commit cancels them.
    ClientDataSet *cab = salesData().cdsOrcamento;
    ClientDataSet *pagamentos = salesData().cdsOrcamento_Pagamento;
    const int id = campo("ID")->asInteger();
    try {
        // Starts as true so that only an answer from the dialog can allow the closing. The inner
        // block destroys the dialog before any database work begins.
        bool cancelado = true;
        {
            TfOrcamentoEfetuaPagamento pagamento(this);
            pagamento.IdVenda = id;
            pagamento.TotalVenda = campo("TOTALBRUTO")->asFloat();
            pagamento.Acrescimo = campo("ACRESCIMO")->asFloat();
            pagamento.Desconto = campo("DESCONTO")->asFloat();
            // The payments are written below, together with the closing.
            pagamento.bAplicarLinhas = false;
            ModalRunner::exec(&pagamento);
            cancelado = pagamento.CupomCancelado;
        }
        if (cancelado) {
            pagamentos->cancelUpdates();
            Messages::warning(QStringLiteral("Atenção...\rOperação de Fechamento Cancelada."));
            abortSilently();
        }
        // Opened only after the dialog has ended: the clerk may take minutes over the payment, and
        // no transaction or row lock should wait on that.
        SqlTransaction tx(*serverConnections().Conexao);
        // The payment was taken while another workstation could close the same quote: its
        // payments would stand twice. The quote's row is held until this closing commits.
        const std::optional<QSqlRecord> linha = lerComTrava(
            *serverConnections().Conexao,
            QStringLiteral("select VALIDADO from ORCAMENTO where ID = :pa0 with lock"), {id});
        // A missing row is normal only for a quote still being inserted. In any other state it
        // means the quote existed and has been deleted since.
        if (!linha && cab->state() != DataSetState::Insert)
            throw ConflitoDeAtualizacao(); // removed by another workstation
        if (linha && linha->value(0).toString().trimmed() == QLatin1String("S"))
            throw RecusaDaPostagem(kValidadoAlterar);
        // applyUpdates returns the number of rows that failed, and 0 allows none. One failed
        // payment is enough to abandon the closing.
        if (pagamentos->applyUpdates(0) > 0)
            abortSilently();
        // Marks the quote closed and stamps the time and date of the change. The post settles
        // these values in the dataset, and the edit straight after puts the record back in the
        // editing state before the save action takes it over.
        if (campo("VALIDADO")->asString() != QStringLiteral("S")) {
            if (!cab->isEditing())
                cab->edit();
            campo("VALIDADO")->setValue(QStringLiteral("S"));
            campo("HORA")->setValue(QTime::currentTime());
            campo("DATA_ALT")->setValue(QDate::currentDate());
            cab->post();
            cab->edit();
            ac_salvarExecute();
        }
        // What the stores left in the database, whatever they said.
        if (const QString divergencia =
                TotaisGravados::divergencia(*serverConnections().Conexao, kTotaisDoOrcamento, {id});
            !divergencia.isEmpty())
            throw RecusaDaPostagem(divergencia);
        // Reached only when payments and header are applied and the stored totals agree. For
        // example, 2 units at 100 with a 10% surcharge make 220, which TOTALBRUTO has to match for
        // the commit to happen.
        tx.commit();
        return true;
    } catch (const AbortError &) {
        // Caught apart from other errors because the clerk has already been told, or needs no
        // message: the payments are dropped and the abort goes on up, without being reported as a
        // failed posting.
        pagamentos->cancelUpdates();
        throw;
    } catch (const Error &e) {
        // Nothing of the closing stands: the quote is shown as it now is.
        pagamentos->cancelUpdates();
        // Cancelling also turns editing off and reloads the quote's day, so the form no longer
        // shows the 'S' that was set in memory.
        ac_cancelarExecute();
        Messages::postingFailed(e, QString());
        return false;
    }
}

// The steps build on each other: right to change, quote still open, header valid, totals
// recomputed, totals stored, stored totals compared with the lines, payment taken. Storing before
// asking for payment matters because the dialog receives TOTALBRUTO from the header.
void TfOrcamento::sbFecharCupomClick()
{
    exigirDireitoDeMudarRegistro();
    recusarSeFechado(kValidadoAlterar);
    ValidarCabecalhoOrcamento();
    SubTotalizaCupomAtual();
    GravarTotais();
    // Kept in a local because it is needed again after the closing, when the receipt is printed.
    const int id = campo("ID")->asInteger();
    // No payment is asked for totals the database did not keep.
    if (const QString divergencia =
            TotaisGravados::divergencia(*serverConnections().Conexao, kTotaisDoOrcamento, {id});
        !divergencia.isEmpty()) {
        Messages::warning(divergencia);
        return;
    }
    if (!EfetuarPagamentoOrcamento())
        return;
    {
        // The waiting window lives until the end of this block, so it is gone before the success
        // message opens.
        std::unique_ptr<TfrmMensagem> espera(
            janelaEspera(QStringLiteral("Aguarde... iniciando processo de Fechamento do Orçamento.")));
        if (!sModeloImpressora.isEmpty() && sModeloImpressora != QStringLiteral("0"))
            ImprimirOrcamentoTermica(id);
        else
            Messages::information(QStringLiteral("Impressora Termica não selecionada para impressão."));
    }
    mensagemModulo(QStringLiteral("ORÇAMENTO GRAVADO E FECHADO COM SUCESSO !!!"));
}

// Writes 'N' to the header and applies it. False means that nothing was reopened, because the
// quote was already 'N' or the update failed; the caller then stops before it deletes any payment.
bool TfOrcamento::DesvalidarOrcamento()
{
    try {
        ClientDataSet *cab = salesData().cdsOrcamento;
        if (campo("VALIDADO")->asString() == QStringLiteral("N"))
            return false;
        cab->edit();
        campo("VALIDADO")->setValue(QStringLiteral("N"));
        cab->post();
        return cab->applyUpdates(0) == 0;
    } catch (const Error &) {
        return false;
    }
}

// Asks for the right to change records and then for the master password, and only then reopens.
// The payments are deleted after the quote is stored as open, never before, so a refused or failed
// reopening leaves them in place.
void TfOrcamento::sbReabrirCupomClick()
{
    exigirDireitoDeMudarRegistro();
    {
        if (!askMasterPassword(this, QStringLiteral("Reabrir o orçamento %1").arg(campo("ID")->asInteger())))
            return;
    }
    if (!DesvalidarOrcamento())
        return;
    // The ID and date are kept for mostrarDoDia at the end, which loads the quote again.
    const int id = campo("ID")->asInteger();
    const QDate data = campo("DATA")->asDate();
    std::unique_ptr<TfrmMensagem> espera(janelaEspera(QStringLiteral("Aguarde... iniciando processo de reabrir o Orçamento.")));
    // Lets Qt handle pending events so the waiting window is actually painted. The pause is capped
    // at 1000 ms whatever showPauseMs says.
    EventWait::processEventsFor(qMin(EventWait::showPauseMs, 1000));
    espera->lblMensagem->setText(QStringLiteral("Aguarde... atualizando tela."));
    salesData().ExcluirRegOrcamentoPagamentos(id, clientSession().IDUsuario);
    // The whole header goes into the audit row of the reopening.
    ClientDataSet *cab = salesData().cdsOrcamento;
    QString texto;
    // Builds one line of name and value pairs, such as "ID:15 | VALIDADO:N | ", with a separator
    // after the last one too. A null field leaves its name with whatever asString gives for it.
    for (Field *f : cab->fields())
        texto += f->fieldName() + QLatin1Char(':') + f->asString() + QStringLiteral(" | ");
    // The last argument, on the next line, is the dataset's object name without its first three
    // characters and cut at 30: a name like cdsOrcamento gives Orcamento.
    clientSession().ExecutaSQLLog(clientSession().IDUsuario, QStringLiteral("R"), texto, QDateTime::currentDateTime(),
                                  cab->objectName().mid(3, 30));
    // Shows the quote again from the database, now open and without payments.
    mostrarDoDia(id, data);
    espera.reset();
    mensagemModulo(QStringLiteral("ORÇAMENTO RE-ABERTO COM SUCESSO !!!"));
}

// --- transfer and replication ----------------------------------------------------------------------------

void TfOrcamento::ac_transferir_para_vendaExecute()
{
    // It creates a sale, as "Replicar Nota" does: the sales' right to insert.
    ScreenRights::exigirDoCadastro(QStringLiteral("ac_mov_cupom"), ScreenRights::Operacao::Incluir);
    // Does not return: it warns and leaves by abortSilently, so each test below can be a single
    // line.
    auto recusa = [](const QString &texto) {
        Messages::bringApplicationToFront();
        Messages::warning(texto);
        abortSilently();
    };
    // The transfer works on the quote loaded in the form. On the list page the highlighted row may
    // be another one, so the clerk is sent to the form first.
    if (Paginas->currentWidget() == pagConsulta)
        recusa(QStringLiteral("Atenção... É necessário ir para aba de Cadastro do Orçamento."));
    // The rule is held in OrcamentoTransferencia and judged from the closed mark and the coupon
    // already linked. An empty text means there is no objection.
    const QString motivo = OrcamentoTransferencia::MotivoRecusa(campo("VALIDADO")->asString(),
                                                                campo("ID_CUPOM_TRANSFERIDO")->asInteger());
    if (!motivo.isEmpty())
        recusa(motivo);
    const int id = campo("ID")->asInteger();
    // The CFOP comes from the settings read in FormShow and the document number from the text on
    // screen. The outcome is returned in r and shown only after the quote has been loaded again.
    const auto r = OrcamentoTransferencia::TransferirParaVenda(id, ini_ID_CFOP, editCpfCnpj->text());
    // Shown as stored: after a failure the quote is not marked.
    salesData().SelecionaOrcamentoID(id);
    AtualizarStatusOrcamento();
    if (r.ok)
        Messages::information(r.mensagem);
    else
        Messages::warning(r.mensagem);
}

void TfOrcamento::sbReplicarClick()
{
    // Nothing is opened or reloaded unless the clerk confirms.
    if (!Messages::confirm(QStringLiteral("Deseja realmente replicar a venda?")))
        return;
    {
        TfrmReplicarNota replicar(this, idAtual());
        ModalRunner::exec(&replicar);
    }
    // The quote is loaded again after the dialog has been destroyed, so the status and the linked
    // coupon reflect what the replication stored.
    const int id = idAtual();
    salesData().SelecionaOrcamentoID(id);
    AtualizarStatusOrcamento();
}

// --- keys -----------------------------------------------------------------------------------------------

void TfOrcamento::keyPressEvent(QKeyEvent *event)
{
    const int k = event->key();
    // These four keys are consumed here even when FormKeyDown ignores them for lack of an edit in
    // progress; the base never sees them. The call goes through Handlers::run because the actions
    // behind the keys can leave by exception.
    if (k == Qt::Key_Insert || k == Qt::Key_F10 || k == Qt::Key_F11 || k == Qt::Key_F12) {
        Handlers::run([this, k] { FormKeyDown(k); });
        return;
    }
    TfFormBase::keyPressEvent(event);
}

void TfOrcamento::FormKeyDown(int key)
{
    // The keys act only on a quote being edited or inserted, so F12 cannot start a closing while
    // somebody is just browsing.
    if (!emEdicao())
        return;
    switch (key) {
    case Qt::Key_Insert: {
        // In the line's values the line typed is recorded; in the barcode box the number typed
        // there is the next line's quantity.
        if (!EdtCodigoBarra->hasFocus()) {
            // Qt's isAncestorOf is false for a null widget, so having no focus at all is handled
            // too. The barcode must be filled in for there to be a line to record.
            if (PanelItem->isAncestorOf(QApplication::focusWidget())
                && !EdtCodigoBarra->text().trimmed().isEmpty())
                gravarItemDigitado();
            break;
        }
        const QString texto = EdtCodigoBarra->text().trimmed();
        bool ok = false;
        // "12" sets the next quantity to 12, while "0", "-3" and "abc" are refused with a warning.
        // A 13-digit barcode such as 7891234567895 does not fit in an int, so toInt fails and it
        // is refused as well rather than becoming a huge quantity.
        const int qtd = texto.toInt(&ok);
        if (texto.isEmpty())
            Messages::warning(QStringLiteral("Atenção...\rNenhuma quantidade foi informada para ser alterado."));
        else if (ok && qtd > 0)
            lblQuantidade->setText(QString::number(qtd));
        else
            Messages::warning(QStringLiteral("Atenção...\rNão é permitido Quantidade menor igual a zero (0) ou uma Letra."));
        // Cleared whatever the outcome, so the quantity typed is not left behind to be taken as a
        // barcode.
        EdtCodigoBarra->clear();
        break;
    }
    case Qt::Key_F10:
        sbNovoItemClick();
        break;
    case Qt::Key_F11:
        sbDescAcrescClick();
        break;
    case Qt::Key_F12:
        sbFecharCupomClick();
        break;
    default:
        break;
    }
}

void TfOrcamento::ac_imprimirExecute()
{
    // Picks the quote by page: the highlighted row on the list, or the ID shown on the form. When
    // neither gives one, -1 goes into the query, no row is found and the clerk gets the notice
    // below.
    int id = -1;
    QDate data = QDate::currentDate();
    ClientDataSet *lista = salesData().cdsOrcamentoRel;
    if (Paginas->currentWidget() == pagConsulta) {
        if (lista->active() && !lista->isEmpty()) {
            id = lista->fieldByName(QStringLiteral("ID"))->asInteger();
            data = lista->fieldByName(QStringLiteral("DATA"))->asDate();
        }
    } else if (!DBEditID->text().trimmed().isEmpty()) {
        id = DBEditID->text().trimmed().toInt();
        data = campo("DATA")->asDate();
    }
    // The report's data is fetched before the layout is asked for, so nobody chooses a layout for
    // a quote that has nothing to print. The quote's own date serves as both ends of the period.
    if (!salesReportsData().SelecionaRelOrcamentoItem(data, data, QStringLiteral(" and ORC.ID = %1").arg(id))
        || salesReportsData().cdsRelOrcamentoItem->isEmpty()) {
        Messages::information(QStringLiteral("Nenhum registro foi localizado para o relatório."));
        return;
    }
    int layout = 0;
    {
        TfParamRelDinamico escolha(this);
        escolha.setWindowTitle(QStringLiteral("Escolha o Parâmetro :"));
        escolha.rgTipoParam->setItems({QStringLiteral("Impressão Comercial"),
                                       QStringLiteral("Impressão Administrativa"),
                                       QStringLiteral("Impressão Comercial ???")});
        escolha.rgTipoParam->setItemIndex(0);
        ModalRunner::exec(&escolha);
        // Closing the choice without confirming prints nothing. The index chosen is copied out
        // because the dialog is destroyed at the end of this block.
        if (!escolha.bConfirmado)
            return;
        layout = escolha.rgTipoParam->itemIndex();
    }
    // Printing from the list can concern a quote other than the one loaded in the form, so its
    // lines are loaded and totalled here.
    salesData().SelecionaOrcamentoItem(id);
    SubTotalizaCupomAtual();
    // The first entry is a heading; each payment then adds its description, " -- " and the value
    // with grouped thousands and two decimals.
    QStringList pagamentos{QStringLiteral("Tipo de Pagamento :")};
    ClientDataSet *pag = salesData().cdsOrcamento_Pagamento;
    if (pag->active()) {
        for (int r = 0; r < pag->recordCount(); ++r)
            pagamentos << pag->valueAt(r, pag->fieldByName(QStringLiteral("lookupDescricao"))).toString()
                              + QStringLiteral(" -- ")
                              + Format::formatFloat(QStringLiteral("#,##0.00"),
                                                    pag->valueAt(r, pag->fieldByName(QStringLiteral("VALOR"))).toDouble());
    }
    TfRelOrcamento rel;
    rel.Visualizar(layout, pagamentos, this);
}

// Prints the period summary for the dates on the list page, once the check has passed. Preparar
// receives the period and has to come before Visualizar.
void TfOrcamento::sbRelResumoPeriodoClick()
{
    if (!conferirResumoPeriodo())
        return;
    TfRelOrcamentoResumidoPeriodo rel(this);
    rel.Preparar(dtpInicio->date(), dtpFinal->date());
    rel.Visualizar();
}
