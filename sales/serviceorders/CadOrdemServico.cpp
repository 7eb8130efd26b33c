/*
 * Runs the service order screen: searching the list, editing an order with its lines, closing,
 * reopening and transferring it to a sale, and showing its receivables and cheques. The list and
 * the opened order are separate datasets shared through salesData(), so after a change of state
 * both are reloaded and placed on the same ID. The validated state decides what is allowed: closed
 * orders refuse change and deletion, and ImagemValidada turns that state into visible buttons and
 * images. Closing has a fixed order of checks, totals, saving the header and only then the closing
 * itself. Refusals show a message and call abortSilently, on which the code after them relies not
 * to return.
 */
#include "sales/serviceorders/CadOrdemServico.h"
#include "core/ScreenRights.h"

#include "core/FormBaseConsulta.h"
#include "core/Mensagem.h"
#include "core/ParamRelDinamico.h"
#include "core/ScreenRegistry.h"
#include "core/SenhaMaster.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/banking/BankingData.h"
#include "finance/banking/cheques/ChequesData.h"
#include "sales/SalesData.h"
#include "screens/ConsultaCliente.h"
#include "sales/serviceorders/RelOSCupomResumidoPeriodo.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/EntryBehaviour.h"
#include "screens/JanelasFechamento.h"
#include "sales/serviceorders/FechamentoOS.h"
#include "screens/CodigoBarraTeclas.h"
#include "sales/VendaComum.h"
#include "sales/serviceorders/OSTransferencia.h"
#include "sales/serviceorders/RelOrdemServico.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "data/ServerConnections.h"
#include "data/FinanceLookups.h"
#include "core/PartyLookups.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

// Runs during static initialisation, so the screen is registered before any code asks for it; the
// variable exists just to hold the call's result.
static const bool registeredTfCadOrdemServico = ScreenRegistry::add<TfCadOrdemServico>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfCadOrdemServico = ScreenRights::declararEscritas(
    "TfCadOrdemServico",
    {
        {QStringLiteral("sbSalvarAlteacaoVencimentos"), ScreenRights::Operacao::Alterar},
    });

using NamedWidgets::botao;
using NamedWidgets::combo;
using NamedWidgets::edit;
using NamedWidgets::rotulo;

namespace {

// Shared by the two refusals in ac_alterarExecute and by the one in sbFecharCupomClick, so the
// user reads the same text wherever a closed order is met.
const QString kValidadoAlterar = QStringLiteral("Atenção... Ordem de Serviço válidado, não pode ser alterado.");

QString money(double v)
{
    return Format::formatFloat(QStringLiteral("R$ #,##0.00"), v);
}

// Runs a statement with a single :pa0 parameter bound to id. The callers that read a nullable
// column wrap it in coalesce, so null comes back as 0.
int valorInteiro(const QString &sql, int id)
{
    return serverConnections().Conexao->value(sql, {id}).toInt();
}

// A code typed by the user: a whole number, or the refusal before any query.
int codigoDigitado(const QString &texto, const QString &mensagem)
{
    // toInt must accept the whole trimmed text: " 12 " gives 12, while "12a" and an empty text are
    // refused. The return below is reached only with a valid number.
    bool ok = false;
    const int id = texto.trimmed().toInt(&ok);
    if (!ok) {
        Messages::warning(mensagem);
        abortSilently();
    }
    return id;
}

} // namespace

// --- creation ------------------------------------------------------------------------------------

TfCadOrdemServico::TfCadOrdemServico(QWidget *owner)
    : TfDocumentoVendaTela(owner, salesData().cdsOrdemServico, salesData().cdsOrdemServicoRel,
                           {QStringLiteral("Atenção...\rO Cliente esta INATIVO, antes de vender atualize o cadastro.")})
{
    setObjectName(QStringLiteral("fCadOrdemServico"));
    setWindowTitle(QStringLiteral("Ordem de Serviço"));
    // The pages are built first because the rest of the constructor uses their widgets;
    // habilitarEdicao, for one, touches the header box and the discount button that
    // construirCadastro creates.
    construirConsulta({QStringLiteral("pnlPesquisaOS"),
                       {QStringLiteral("Nenhum"), QStringLiteral("Cupom Aberto"), QStringLiteral("Cupom Fechado")},
                       QStringLiteral("Número :"), QStringLiteral("Quantidade de Ordem de Serviço :")});
    construirCadastro();
    construirAbas();
    // cdsOrdemServico holds the order being viewed or edited, while cdsOrdemServicoRel feeds the
    // list. They have separate cursors, and code that needs both on one order has to locate it in
    // each.
    setDsPrinc(salesData().cdsOrdemServico);
    Grid->setDataSet(salesData().cdsOrdemServicoRel);
    // Field names and titles are matched by position, ten of each, so a column added to one list
    // needs its title at the same place in the other.
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("DATA"), QStringLiteral("TOTALBRUTO"), QStringLiteral("TAXAACRESCIMO"),
         QStringLiteral("TOTALLIQUIDO"), QStringLiteral("xFechado"), QStringLiteral("NOMEDIZIMISTA"),
         QStringLiteral("FORMAPAGAMENTO"), QStringLiteral("COMISSAO"), QStringLiteral("NOMEUSUARIO")},
        {QStringLiteral("Número"), QStringLiteral("Data"), QStringLiteral("Total Bruto"), QStringLiteral("% Acréscimo"),
         QStringLiteral("Total Líquido"), QStringLiteral("Fechado"), QStringLiteral("Cliente"),
         QStringLiteral("Forma Pagamento"), QStringLiteral("Comissão"), QStringLiteral("Usuário")});
    GridExportacao = Grid;

    dtpInicio->setDate(QDate::currentDate());
    dtpFinal->setDate(QDate::currentDate());
    // The screen opens with today's orders of the current company; the dates set just above are
    // also what the next search by period starts from.
    salesData().RelOrdemServico(QStringLiteral(" and os.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM), true,
                               dtpInicio->date(), dtpFinal->date());
    CalcularRegistrosTela();
    tbtnAuxiliar->setVisible(true);
    tbtnAuxiliar->setEnabled(false);
    // The transfer lives in the export button's menu, so it can be reached only while that button
    // is visible.
    ParaVendaCupom1 = new QAction(QStringLiteral("Para Venda (Cupom)"), this);
    ParaVendaCupom1->setObjectName(QStringLiteral("ParaVendaCupom1"));
    PopupMenuExportar->addAction(ParaVendaCupom1);
    Handlers::onTriggered(ParaVendaCupom1, this, &TfCadOrdemServico::ParaVendaCupom1Click);
    // Hidden just until FormShow, whose call to Botoes_EstiloCadastro makes the button visible
    // again.
    tbtnExportacao->setVisible(false);
    // The form starts locked; starting a new order or a change is what unlocks the header and the
    // item panel.
    habilitarEdicao(false);
    salesData().SelecionaOrdemServicoDia(QString(), QDate::currentDate(), QDate::currentDate());
}

// Builds the order's data tab from top to bottom: header, item entry, then the grid of lines
// beside the summary. Several widgets, such as the total labels, come from the base class's
// builders and are only placed here, so those builders must run before the lines that lay them
// out.
void TfCadOrdemServico::construirCadastro()
{
    GroupBox1->setVisible(false);
    PaginaExtra->setTabText(0, QStringLiteral("Dados da Ordem de Serviço"));
    PaginaExtra->setVisible(true);

    auto *dados = new QVBoxLayout(tshCadastroExtra);
    dados->setContentsMargins(4, 2, 4, 2);
    dados->setSpacing(3);
    gbCabecalho = new QGroupBox(QStringLiteral(" Cabeçalho "), tshCadastroExtra);
    gbCabecalho->setObjectName(QStringLiteral("gbCabecalho"));
    dados->addWidget(gbCabecalho);
    auto *gbl = new QVBoxLayout(gbCabecalho);
    gbl->setContentsMargins(6, 2, 6, 2);
    gbl->setSpacing(2);
    QGridLayout *h =
        construirCabecalho(gbCabecalho, gbl, QStringLiteral("Número:"), QStringLiteral("Data Emissão:"));
    lblClienteVIP = rotulo(QStringLiteral("Atenção: Cliente VIP"), pnlCabecalho, "lblClienteVIP");
    lblClienteVIP->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    // Stays hidden until DadosClienteTela finds a customer whose VIP field is "S".
    lblClienteVIP->setVisible(false);
    h->addWidget(lblClienteVIP, 1, 6);

    auto *h2 = new QGridLayout(pnlCabecalho2);
    h2->setContentsMargins(0, 0, 0, 0);
    dblID_Vendedor = combo(pnlCabecalho2, "dblID_Vendedor");
    dblID_FormaPagamento = combo(pnlCabecalho2, "dblID_FormaPagamento");
    DBEditComissao = edit(pnlCabecalho2, "DBEditComissao", false, 70);
    DBEditNum_Orcamento = edit(pnlCabecalho2, "DBEditNum_Orcamento", false, 110);
    DBTextDesconto = rotulo(QStringLiteral("0"), pnlCabecalho2, "DBTextDesconto");
    DBTextAcrescimo = rotulo(QStringLiteral("0"), pnlCabecalho2, "DBTextAcrescimo");
    colocarRotulados(h2, pnlCabecalho2,
                     {{QStringLiteral("Vendedor(a) :"), dblID_Vendedor},
                      {QStringLiteral("Forma de Pagamento :"), dblID_FormaPagamento},
                      {QStringLiteral("Desconto :%"), DBTextDesconto},
                      {QStringLiteral("Acréscimo :%"), DBTextAcrescimo},
                      {QStringLiteral("Comissão :"), DBEditComissao},
                      {QStringLiteral("Nº Orçamento:"), DBEditNum_Orcamento}});
    h2->setColumnStretch(0, 2);
    h2->setColumnStretch(1, 2);

    construirItem(tshCadastroExtra);
    dados->addWidget(PanelItem);

    auto *meio = new QHBoxLayout;
    dados->addLayout(meio, 1);
    auto *itens = new QVBoxLayout;
    meio->addLayout(itens, 3);
    LSomaPecas = rotulo(QStringLiteral("  Total quantidade peças : 0,0"), tshCadastroExtra, "LSomaPecas");
    itens->addWidget(LSomaPecas);
    GridItens = grade(tshCadastroExtra, "GridItens", salesData().cdsOrdemServicoItemRel,
                      {QStringLiteral("ID"), QStringLiteral("CODBAR"), QStringLiteral("DESCRICAOECF"),
                       QStringLiteral("DESCRICAOSERVICO"), QStringLiteral("QUANTIDADE"), QStringLiteral("PRECO"),
                       QStringLiteral("TAXADESCONTO"), QStringLiteral("TAXAACRESCIMO"), QStringLiteral("xSubTotal")},
                      {QStringLiteral("Item"), QStringLiteral("Código de Barra"), QStringLiteral("Descrição"),
                       QStringLiteral("Descrição do Serviço"), QStringLiteral("Quantidade"), QStringLiteral("Preço"),
                       QStringLiteral("% Desconto"), QStringLiteral("% Acréscimo"), QStringLiteral("Sub-Total")});
    // "Revisão" lines show red.
    GridItens->dataModel()->setRowStyle([](const ClientDataSet &ds, int row) {
        DataSetModel::RowColors c;
        // The value is read for the row being painted, not for the current record. A TIPOITEM of 2
        // gets white text on red; with another value the RowColors goes back untouched.
        if (ds.valueAt(row, ds.fieldByName(QStringLiteral("TIPOITEM"))).toInt() == 2) {
            c.background = QColor(0xff, 0x60, 0x60);
            c.text = Qt::white;
        }
        return c;
    });
    acRevisao = new QAction(QStringLiteral("Definir Item como 'Revisão'"), this);
    acRevisao->setObjectName(QStringLiteral("acRevisao"));
    acServico = new QAction(QStringLiteral("Definir Item Como 'Serviço'"), this);
    acServico->setObjectName(QStringLiteral("acServico"));
    // With this policy Qt builds the context menu from the grid's own actions, so the two actions
    // added below need no menu object.
    GridItens->setContextMenuPolicy(Qt::ActionsContextMenu);
    GridItens->addAction(acRevisao);
    GridItens->addAction(acServico);
    Handlers::onTriggered(acRevisao, this, &TfCadOrdemServico::acRevisaoExecute);
    Handlers::onTriggered(acServico, this, &TfCadOrdemServico::acServicoExecute);
    itens->addWidget(GridItens, 1);
    // The grid's key handling is routed to GridItensKeyDown, which receives the key code.
    excluirComDelete(GridItens, [this](int key) { GridItensKeyDown(key); });
    auto *botoes = new QHBoxLayout;
    sbDescAcresc = botao(QStringLiteral("Desconto / Acréscimo - F11"), tshCadastroExtra, "sbDescAcresc");
    // The closing and reopening buttons are both laid out, and ImagemValidada shows one or the
    // other according to the order's state.
    sbFecharCupom = botao(QStringLiteral("Fechar Ordem de Serviço - F12"), tshCadastroExtra, "sbFecharCupom");
    sbReabrirCupom = botao(QStringLiteral("Reabrir Ordem de Serviço - F12"), tshCadastroExtra, "sbReabrirCupom");
    for (QPushButton *b : {sbDescAcresc, sbFecharCupom, sbReabrirCupom})
        botoes->addWidget(b);
    botoes->addStretch(1);
    itens->addLayout(botoes);

    auto *resumo = new QGroupBox(QStringLiteral("Resumo da Ordem de Serviço"), tshCadastroExtra);
    resumo->setObjectName(QStringLiteral("gbResumo"));
    meio->addWidget(resumo, 1);
    auto *r = new QGridLayout(resumo);
    construirResumo(resumo, QStringLiteral("ORDEM DE SERVIÇO ABERTA"), QStringLiteral("ORDEM DE SERVIÇO FECHADA"));
    lblTroca = rotulo(money(0), resumo, "lblTroca");
    // Two pairs of caption and value a row, so the block fits beside the lines.
    r->setVerticalSpacing(2);
    r->addWidget(rotulo(QStringLiteral("Sub-Total:"), resumo), 0, 0);
    r->addWidget(lblSubTotal, 0, 1);
    r->addWidget(lblDescrDesc, 0, 2);
    r->addWidget(lblDesconto, 0, 3);
    r->addWidget(rotulo(QStringLiteral("Valor Total:"), resumo), 1, 0);
    r->addWidget(lblValorTotal, 1, 1, 1, 3);
    r->addWidget(rotulo(QStringLiteral("Troco :"), resumo), 2, 0);
    r->addWidget(lblTroco, 2, 1);
    r->addWidget(rotulo(QStringLiteral("Troca :"), resumo), 2, 2);
    r->addWidget(lblTroca, 2, 3);
    r->addWidget(rotulo(QStringLiteral("Margem% :"), resumo), 3, 0);
    r->addWidget(LMargem, 3, 1);
    r->addWidget(rotulo(QStringLiteral("Transf. Cupom :"), resumo), 3, 2);
    r->addWidget(lblCupomTransferido, 3, 3);
    // The two images share one cell across all four columns. They do not overlap on screen because
    // ImagemValidada makes one visible exactly when it hides the other.
    r->addWidget(ImageValidadorNao, 4, 0, 1, 4);
    r->addWidget(ImageValidadorOK, 4, 0, 1, 4);
    GridTipoPagamento = grade(resumo, "GridTipoPagamento", salesData().cdsOSPagamento,
                              {QStringLiteral("lookupDescricao"), QStringLiteral("VALOR")},
                              {QStringLiteral("Tipo Pagamento"), QStringLiteral("Valor")});
    r->addWidget(GridTipoPagamento, 5, 0, 1, 4);
    r->setRowStretch(5, 1);

    // Called at the end, once the header widgets exist; it is given the field name of the budget
    // number.
    ligarCabecalho(QStringLiteral("NUM_ORCAMENTO"));
    // editingFinished comes both from Enter and from leaving the field, and DBEditComissaoExit has
    // to cope with the two.
    Handlers::connect(DBEditComissao, &QLineEdit::editingFinished, this, [this] { DBEditComissaoExit(); });
}

// Adds the tabs that follow the opened order. Their datasets are shared ones, filled when a tab is
// shown and not here, so building the screen runs no search for them.
void TfCadOrdemServico::construirAbas()
{
    // Receivables of the order.
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshHistorio), QStringLiteral("Contas à Receber"));
    auto *lh = new QVBoxLayout(tshHistorio);
    ClientDataSet *rec = receivablesData().cdsLancamento_A_Receber;
    // The current row of this grid is the instalment that the edit box below shows and saves, and
    // whose payments fill the lower grid.
    JvDBUltimGrid2 = grade(tshHistorio, "JvDBUltimGrid2", rec,
                           {QStringLiteral("DT_VENCIMENTO"), QStringLiteral("PARCELA"), QStringLiteral("PARCELA_DE"),
                            QStringLiteral("VALOR"), QStringLiteral("NUM_DOCUMENTO"), QStringLiteral("loockupTipoDocumento"),
                            QStringLiteral("DT_ULTIMO_PAGTO"), QStringLiteral("TOTAL_PAGO"), QStringLiteral("QTD_PAGTOS"),
                            QStringLiteral("ANTECIPADO")},
                           {QStringLiteral("Vencimento"), QStringLiteral("Parcela"), QStringLiteral("De"),
                            QStringLiteral("Valor"), QStringLiteral("Nº Documento"), QStringLiteral("Tipo Documento"),
                            QStringLiteral("Último Pagto."), QStringLiteral("Total Pago"), QStringLiteral("Qtd. Pagtos."),
                            QStringLiteral("Antecipado")});
    lh->addWidget(JvDBUltimGrid2, 2);
    auto *alterar = new QGroupBox(QStringLiteral("Alterar lançamento a receber selecionado"), tshHistorio);
    alterar->setObjectName(QStringLiteral("gbAlterarLancamento"));
    auto *ga = new QGridLayout(alterar);
    editVencimento = edit(alterar, "editVencimento", false, 100);
    editNumDocumento = edit(alterar, "editNumDocumento", false, 150);
    editValorParcela = edit(alterar, "editValorParcela", false, 100);
    EntryBehaviour::typedNumber(editValorParcela, 15, 2);
    cboxTipoDocumento = combo(alterar, "cboxTipoDocumento");
    // The object name is also the key of the write right declared at the top and checked in the
    // click handler, so the three must stay equal.
    sbSalvarAlteacaoVencimentos = botao(QStringLiteral("Salvar Alterações"), alterar, "sbSalvarAlteacaoVencimentos");
    ga->addWidget(rotulo(QStringLiteral("Vencimento :"), alterar), 0, 0);
    ga->addWidget(rotulo(QStringLiteral("Nº Documento :"), alterar), 0, 1);
    ga->addWidget(rotulo(QStringLiteral("Tipo Documento :"), alterar), 0, 2);
    ga->addWidget(rotulo(QStringLiteral("Valor :"), alterar), 0, 3);
    ga->addWidget(editVencimento, 1, 0);
    ga->addWidget(editNumDocumento, 1, 1);
    ga->addWidget(cboxTipoDocumento, 1, 2);
    ga->addWidget(editValorParcela, 1, 3);
    ga->addWidget(sbSalvarAlteacaoVencimentos, 1, 4);
    ga->setColumnStretch(5, 1);
    lh->addWidget(alterar);
    GridPagamentosReceber =
        grade(tshHistorio, "GridPagamentosReceber", receivablesData().cdsLancamento_A_Receber_PG,
              {QStringLiteral("DT_PAGAMENTO"), QStringLiteral("PARCELA"), QStringLiteral("VALOR"),
               QStringLiteral("TAXA_DESCONTO"), QStringLiteral("VALOR_DESCONTO"),
               QStringLiteral("TAXA_JUROS"), QStringLiteral("VALOR_JUROS"),
               QStringLiteral("TAXA_MULTA"), QStringLiteral("VALOR_MULTA")},
              {QStringLiteral("Pagamento"), QStringLiteral("Parcela"), QStringLiteral("Valor"),
               QStringLiteral("% Desc."), QStringLiteral("Desconto"), QStringLiteral("% Juros"),
               QStringLiteral("Juros"), QStringLiteral("% Multa"), QStringLiteral("Multa")});
    lh->addWidget(GridPagamentosReceber, 1);
    // Choosing another instalment with a click reloads its payments and refills the edit box.
    Handlers::connect(JvDBUltimGrid2, &QAbstractItemView::clicked, this, [this] { JvDBUltimGrid2CellClick(); });
    Handlers::connect(sbSalvarAlteacaoVencimentos, &QPushButton::clicked, this,
                      [this] { sbSalvarAlteacaoVencimentosClick(); });

    // Cheques the order took.
    tshChequeCadastrados = new QWidget(PaginaExtra);
    tshChequeCadastrados->setObjectName(QStringLiteral("tshChequeCadastrados"));
    PaginaExtra->addTab(tshChequeCadastrados, QStringLiteral("Cheques Cadastrasdos na Ordem de Serviço"));
    auto *lc = new QVBoxLayout(tshChequeCadastrados);
    GridCheques = grade(tshChequeCadastrados, "GridCheques", chequesData().cdsCheque_Externo,
                        {QStringLiteral("ID"), QStringLiteral("NUM_CHEQUE"), QStringLiteral("EMISSAO"),
                         QStringLiteral("VENCIMENTO"), QStringLiteral("VALOR"), QStringLiteral("CPF"),
                         QStringLiteral("CNPJ"), QStringLiteral("CORRENTISTA"), QStringLiteral("CH_REPASSADO"),
                         QStringLiteral("CH_DEVOLVIDO"), QStringLiteral("AVALISTA_TERCEIRO")},
                        {QStringLiteral("ID"), QStringLiteral("Nº Cheque"), QStringLiteral("Emissão"),
                         QStringLiteral("Vencimento"), QStringLiteral("Valor"), QStringLiteral("CPF"),
                         QStringLiteral("CNPJ"), QStringLiteral("Correntista"), QStringLiteral("Repassado"),
                         QStringLiteral("Devolvido"), QStringLiteral("Avalista")});
    lc->addWidget(GridCheques, 2);
    lblChequeRepassado = rotulo(QString(), tshChequeCadastrados, "lblChequeRepassado");
    lblChequeDevolvido = rotulo(QString(), tshChequeCadastrados, "lblChequeDevolvido");
    auto *pr = new QGroupBox(QStringLiteral("Cheque Repassado"), tshChequeCadastrados);
    (new QVBoxLayout(pr))->addWidget(lblChequeRepassado);
    auto *pd = new QGroupBox(QStringLiteral("Cheque Devolvido"), tshChequeCadastrados);
    (new QVBoxLayout(pd))->addWidget(lblChequeDevolvido);
    auto *paineis = new QHBoxLayout;
    paineis->addWidget(pr);
    paineis->addWidget(pd);
    lc->addLayout(paineis);
    GridChequePagamentos = grade(tshChequeCadastrados, "GridChequePagamentos", chequesData().cdsCheque_Externo_Dev_Pagto,
                                 {}, {});
    lc->addWidget(GridChequePagamentos, 1);
    // The labels for passed-on and returned cheques, and the payments of a return, describe the
    // clicked cheque and are reloaded with it.
    Handlers::connect(GridCheques, &QAbstractItemView::clicked, this, [this] { carregarChequeAtual(); });

    // The vehicles of an order: kept out of reach, as nothing records them yet.
    tabVeiculo = new QWidget(PaginaExtra);
    tabVeiculo->setObjectName(QStringLiteral("tabVeiculo"));
    PaginaExtra->addTab(tabVeiculo, QStringLiteral("Veículos da Ordem de Serviço"));
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tabVeiculo), false);

    // The receivables and cheques tabs reload when they come to the front, and their handlers
    // reduce the toolbar to navigation. Going to another tab must therefore put the record buttons
    // back, which the last branch does.
    Handlers::connect(PaginaExtra, &QTabWidget::currentChanged, this, [this] {
        QWidget *w = PaginaExtra->currentWidget();
        if (w == tshHistorio)
            tshHistorioShow();
        else if (w == tshChequeCadastrados)
            tshChequeCadastradosShow();
        else
            Botoes_EstiloCadastro();
    });
}

// Reads the station's settings, runs the base's own show and then loads what the search and the
// combos offer. ini_ID_CFOP must be read here because the transfer to a sale passes it on.
void TfCadOrdemServico::FormShow()
{
    const QString ini = PastaExecutavel() + QStringLiteral("ConfigCaminhos.ini");
    ini_ID_ICMS = LerValorIni(ini, QStringLiteral("CupomVenda"), QStringLiteral("ID_ICMS")).trimmed();
    ini_ID_CFOP = VendaComum::cfopDaEstacao();

    TfFormBase::FormShow();
    using Kind = SearchCondition::Kind;
    // An entry gives the caption, the column used in the SQL, the matching field of the list
    // dataset and the kind of value. The customer's name, for example, is searched as C.NOME and
    // appears in the list as NOMEDIZIMISTA.
    prepararPesquisa({{QStringLiteral("Nome do Cliente"), QStringLiteral("C.NOME"),
                       QStringLiteral("NOMEDIZIMISTA"), Kind::Text},
                      {QStringLiteral("Nome do Vendedor"), QStringLiteral("V.NOME"),
                       QStringLiteral("NOMEVENDEDOR"), Kind::Text},
                      {QStringLiteral("Nº do Orçamento"), QStringLiteral("os.NUM_ORCAMENTO"),
                       QStringLiteral("NUM_ORCAMENTO"), Kind::Number}});
    // Both lookups are loaded only if they are still closed, so what another screen has already
    // opened is reused.
    if (!referenceLookups().cdsTipoPagamento->active())
        referenceLookups().Fitro_TipoPagamento_Todos();
    ClientDataSet *tiposDoc = financeLookups().cdsTipoDocumento;
    if (!tiposDoc->active())
        tiposDoc->open();
    // The form can be shown more than once, and without the clearing the types would be listed
    // twice. The item data holds the type's ID, by which preencherParcela selects the entry and
    // the save handler writes it.
    cboxTipoDocumento->clear();
    for (int r = 0; r < tiposDoc->recordCount(); ++r)
        cboxTipoDocumento->addItem(tiposDoc->valueAt(r, tiposDoc->fieldByName(QStringLiteral("DESCRICAO"))).toString(),
                                   tiposDoc->valueAt(r, tiposDoc->fieldByName(QStringLiteral("ID"))));
    // Only when the setting says so does the order offer only the company's own forms.
    referenceLookups().SelectFormaPagamento(
        formaPagamentoPorEmpresa() == QStringLiteral("S")
            ? QStringLiteral(" and TIPONOTA <> 'S' and ATIVO = 'S' AND ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM)
            : QStringLiteral(" and TIPONOTA <> 'S' and ATIVO = 'S' "));
    carregarVendedores();
    Botoes_EstiloCadastro();
}

// The customer lookup is closed with the screen, and the buttons go back to record style in case
// the form was left on a tab that had reduced them to navigation.
void TfCadOrdemServico::FormClose()
{
    TfFormBase::FormClose();
    partyLookups().cdsConsCliente->close();
    Botoes_EstiloCadastro();
}

// Undoes Botoes_SomenteNavegador: the four navigation buttons lose their captions and the record
// buttons return.
void TfCadOrdemServico::Botoes_EstiloCadastro()
{
    for (QToolButton *b : {tbtnPrimeiro, tbtnAnterior, tbtnProximo, tbtnUltimo})
        b->setText(QString());
    // The export button opens the menu that also holds "Para Venda (Cupom)": hidden, it would
    // leave the transfer of a closed order out of the user's reach.
    for (QToolButton *b : {tbtnIncluir, tbtnAlterar, tbtnexcluir, tbtnVisualizar, tbtnCancelar, tbtnSalvar,
                           tbtnImprimir, tbtnExportacao})
        b->setVisible(true);
    tbtnAuxiliar->setVisible(false);
}

// Leaves just the four navigation buttons, now with captions, because the receivables and cheques
// tabs can be browsed from order to order but offer no record actions.
void TfCadOrdemServico::Botoes_SomenteNavegador()
{
    tbtnAnterior->setText(QStringLiteral("Anterior"));
    tbtnProximo->setText(QStringLiteral("Próximo"));
    tbtnPrimeiro->setText(QStringLiteral("Primeiro"));
    tbtnUltimo->setText(QStringLiteral("Ùltimo"));
    for (QToolButton *b : {tbtnIncluir, tbtnAlterar, tbtnexcluir, tbtnVisualizar, tbtnCancelar, tbtnSalvar,
                           tbtnImprimir, tbtnExportacao, tbtnAuxiliar})
        b->setVisible(false);
}

// --- helpers ---------------------------------------------------------------------------------------

void TfCadOrdemServico::habilitarEdicao(bool sim)
{
    // The casts give the braced list a single element type, which the loop needs. The enabled
    // state set here is also read elsewhere: the handlers test pnlCabecalho and pnlCabecalho2
    // before moving the focus.
    for (QWidget *w : {static_cast<QWidget *>(PanelItem), static_cast<QWidget *>(gbCabecalho),
                       static_cast<QWidget *>(pnlCabecalho), static_cast<QWidget *>(pnlCabecalho2),
                       static_cast<QWidget *>(sbDescAcresc)})
        w->setEnabled(sim);
}

// Narrows the search period to the order's own day and reloads first the list and then the record
// set, locating the ID in each because a reload loses the position. The period the user had chosen
// is replaced by that day.
void TfCadOrdemServico::recarregarDia(int id, const QDate &data)
{
    dtpInicio->setDate(data);
    dtpFinal->setDate(data);
    salesData().RelOrdemServico(QStringLiteral(" and os.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM), true, data, data);
    salesData().cdsOrdemServicoRel->locate(QStringLiteral("ID"), id);
    salesData().SelecionaOrdemServicoDia(QStringLiteral(" and ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM), data, data);
    salesData().cdsOrdemServico->locate(QStringLiteral("ID"), id);
    CalcularRegistrosTela();
}

void TfCadOrdemServico::selecionarItens(int id)
{
    salesData().SelecionaOrdemServicoItem(id);
}

// --- list page ---------------------------------------------------------------------------------------

void TfCadOrdemServico::bbLocalizarClick()
{
    // The index follows the choices given to construirConsulta: 0 adds no condition, 1 asks for
    // open orders and 2 for closed ones. The company condition is added in all three cases.
    QString filtros;
    if (cboxFiltro->currentIndex() == 1)
        filtros += QStringLiteral(" and Upper(VALIDADO) <> 'S' ");
    else if (cboxFiltro->currentIndex() == 2)
        filtros += QStringLiteral(" and Upper(VALIDADO) = 'S' ");
    filtros += QStringLiteral(" and os.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
    filtros += filtroVendedor(QStringLiteral("OS.ID_VENDEDOR"));
    // Item 1 searches by a chosen field and ignores the dates; otherwise the period is checked and
    // used. The boolean passed to RelOrdemServico goes with that choice: true with two real dates,
    // false with null ones.
    if (rgTipoPesquisa->itemIndex() != 1) {
        conferirPeriodo();
        salesData().RelOrdemServico(filtros, true, dtpInicio->date(), dtpFinal->date());
    } else {
        // The chosen field by the chosen search type; nothing typed lists every order.
        const QString condicao = condicaoPesquisa();
        salesData().RelOrdemServico(
            (condicao.isEmpty() ? QString() : QStringLiteral(" and ") + condicao) + filtros, false,
            QDate(), QDate());
    }
    // The totals describe the rows just loaded, so they are computed after both kinds of search.
    CalcularRegistrosTela();
}

void TfCadOrdemServico::CalcularRegistrosTela()
{
    totalizarLista();
}

// The filter button and the key handler of the number field both end here, so the quick search by
// number behaves the same from either.
void TfCadOrdemServico::FiltroRapidoOS()
{
    filtrarCodigo();
}

void TfCadOrdemServico::sbFiltraIDClick()
{
    FiltroRapidoOS();
}

void TfCadOrdemServico::edtFiltroIDKeyPress()
{
    FiltroRapidoOS();
}

// --- opening an order ----------------------------------------------------------------------------------

void TfCadOrdemServico::selecionarDocumento(int id)
{
    salesData().SelecionaOrdemServicoID(id);
}

void TfCadOrdemServico::GridDblClick()
{
    exigirLinhaLista(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
    ac_visualizarExecute();
}

// The base opens the order, and the images, buttons and transfer number are then brought in line
// with it.
void TfCadOrdemServico::ac_visualizarExecute()
{
    TfDocumentoVendaTela::ac_visualizarExecute();
    ImagemValidada();
}

// Starting from the list, a closed order is refused before it is even opened. The base is called
// to begin the change only after the checks, and the fields are unlocked last.
void TfCadOrdemServico::ac_alterarExecute()
{
    ClientDataSet *lista = salesData().cdsOrdemServicoRel;
    if (Paginas->currentWidget() == pagConsulta) {
        exigirLinhaLista(QStringLiteral("Atenção... Nenhum registro a ser alterado."));
        if (lista->fieldByName(QStringLiteral("VALIDADO"))->asString().trimmed() == QStringLiteral("S")) {
            Messages::warning(kValidadoAlterar);
            abortSilently();
        }
        abrirDaLista();
    }
    // This check also covers a start from the record page, where the test on the list row is
    // skipped.
    recusarSeFechado(kValidadoAlterar);
    TfFormBase::ac_alterarExecute();
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    habilitarEdicao(true);
    // The item price is locked when the settings are open and PERMITE_EDITAR_PRECO_OS is not "S":
    // "N" or an empty value locks it, "S" leaves it editable. With the settings dataset closed the
    // condition is false and the price can be edited.
    editItemValorItem->setReadOnly(clientSession().cdsConfiguracoesGerais->active()
                                   && clientSession().cdsConfiguracoesGerais->fieldByName(QStringLiteral("PERMITE_EDITAR_PRECO_OS"))
                                              ->asString()
                                          != QStringLiteral("S"));
    DBEditIDCliente->setFocus();
}

// The receivables and cheques tabs follow the order shown in the header; the data tab the list.
void TfCadOrdemServico::aposNavegar()
{
    if (PaginaExtra->currentWidget() == tshHistorio)
        tshHistorioShow();
    else if (PaginaExtra->currentWidget() == tshChequeCadastrados)
        tshChequeCadastradosShow();
    else
        abrirDaLista();
}

// --- record actions -------------------------------------------------------------------------------------

void TfCadOrdemServico::ac_incluirExecute()
{
    // The base needs an open dataset to insert into. Selecting ID -1 opens it without bringing in
    // an existing order.
    ClientDataSet *cab = salesData().cdsOrdemServico;
    if (!cab->active())
        salesData().SelecionaOrdemServicoID(-1);
    TfFormBase::ac_incluirExecute();
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    habilitarEdicao(true);
    lblClienteVIP->setVisible(false);
    tbtnAuxiliar->setEnabled(false);
    // The header defaults are set after the base has started the new record, since they are
    // written into its fields.
    preencherCabecalhoNovo(QDateTime::currentDateTime());
    // Zero stands for no budget. VerificarCamposObrigatorios refuses an empty number but accepts
    // 0, so an order without a budget can be closed.
    campo("NUM_ORCAMENTO")->setValue(0);
    campo("ID_ORCAMENTO_TRANSFERIDO")->setValue(0);
    ImagemValidada();
    // Selecting the lines by the new ID takes those of the order shown before out of the grid, and
    // the subtotals that follow are computed from the new set. The ID must therefore be in the
    // record by now.
    salesData().SelecionaOrdemServicoItem(campo("ID")->asInteger());
    SubTotalizaCupomAtual();
    DBEditIDCliente->setFocus();
    editItemValorItem->setReadOnly(clientSession().cdsConfiguracoesGerais->active()
                                   && clientSession().cdsConfiguracoesGerais->fieldByName(QStringLiteral("PERMITE_EDITAR_PRECO_OS"))
                                              ->asString()
                                          != QStringLiteral("S"));
}

// As with a change, a closed order is refused on its list row and again after it has been opened,
// which also covers a deletion started on the record page.
void TfCadOrdemServico::ac_excluirExecute()
{
    ClientDataSet *lista = salesData().cdsOrdemServicoRel;
    if (Paginas->currentWidget() == pagConsulta) {
        if (!lista->active() || lista->isEmpty()) {
            Messages::warning(QStringLiteral("Atenção... Nenhum registro a ser Excluido."));
            abortSilently();
        }
        if (lista->fieldByName(QStringLiteral("VALIDADO"))->asString().trimmed() == QStringLiteral("S")) {
            Messages::warning(QStringLiteral("Atenção... Ordem de Serviço válidado, não pode ser excluido."));
            abortSilently();
        }
        abrirDaLista();
    }
    if (fechado()) {
        Messages::warning(QStringLiteral("Atenção... Ordem de Serviço válidado, não pode ser excluido."));
        abortSilently();
    }
    // Taken before the deletion, when the record can still give its ID.
    const int id = idAtual();
    // The base may return with the order still there. Its lines are deleted only when the count of
    // headers with this ID is 0; a count of 1 leaves them alone.
    TfFormBase::ac_excluirExecute();
    // The order's lines go with it.
    if (id > 0
        && valorInteiro(QStringLiteral("select count(*) from ORDEMSERVICO where ID = :pa0"), id) == 0)
        serverConnections().Conexao->execute(QStringLiteral("delete from ORDEMSERVICOITEM where IDOS = :pa0 and ID_EMPRESA = :pa1"),
                                             {id, clientSession().idEmpresa_DM});
    bbLocalizarClick();
}

void TfCadOrdemServico::ac_salvarExecute()
{
    // The saving itself belongs to salvarDocumento. This function is the screen's own share and
    // receives the wait window, so it can change the message while the list totals are recomputed.
    salvarDocumento(QStringLiteral("Aguarde... salvando ordem de serviço."), [this](TfrmMensagem *espera) {
        espera->lblMensagem->setText(QStringLiteral("Calcula registro tela..."));
        CalcularRegistrosTela();
        labelDescricaoFornecedor->clear();
    });
}

// Remembers the ID, the date and whether there were lines before the base cancels, because the
// current record may be a different one or gone afterwards.
void TfCadOrdemServico::ac_cancelarExecute()
{
    const int id = idAtual();
    const QDate data = salesData().cdsOrdemServico->active() ? campo("DATA")->asDate() : QDate();
    const bool temLinhas = salesData().cdsOrdemServicoItemRel->active() && !salesData().cdsOrdemServicoItemRel->isEmpty();
    TfFormBase::ac_cancelarExecute();
    habilitarEdicao(false);
    labelDescricaoFornecedor->clear();
    // Without lines or a valid date there is no day to reload, and the dataset stays as the cancel
    // left it.
    if (temLinhas && data.isValid()) {
        salesData().SelecionaOSDia(QStringLiteral(" and ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM), data, data);
        salesData().cdsOrdemServico->locate(QStringLiteral("ID"), id);
    }
    ImagemValidada();
}

// Brings the screen in line with the order's state and must be called after each step that may
// change it. For a closed order the reopening button and the validated image show; for an open
// one, the closing button and the other image.
void TfCadOrdemServico::ImagemValidada()
{
    const bool validado = fechado();
    ImageValidadorNao->setVisible(!validado);
    ImageValidadorOK->setVisible(validado);
    tbtnAuxiliar->setEnabled(validado);
    sbFecharCupom->setVisible(!validado);
    sbReabrirCupom->setVisible(validado);
    ClientDataSet *cab = salesData().cdsOrdemServico;
    QString transferido;
    if (cab->active() && !cab->isEmpty()) {
        EditDataEmissao->setText(campo("DATA")->asDate().toString(QStringLiteral("dd/MM/yyyy")));
        // Read from the table and not from the open record, so a transfer just made by
        // ParaVendaCupom1Click shows without reloading the order. A result of 0 leaves the label
        // empty, while 57 shows as "57".
        const int cupom = valorInteiro(
            QStringLiteral("select coalesce(ID_CUPOM_TRANSFERIDO, 0) from ORDEMSERVICO where ID = :pa0"),
            campo("ID")->asInteger());
        if (cupom > 0)
            transferido = QString::number(cupom);
    }
    lblCupomTransferido->setText(transferido);
}

// --- header -------------------------------------------------------------------------------------------

void TfCadOrdemServico::DadosClienteTela()
{
    const QString codigo = DBEditIDCliente->text().trimmed();
    bool ok = false;
    const int id = codigo.toInt(&ok);
    // The tests run from left to right, so the customer is looked up only for a whole number. When
    // one of them fails, the name, document and VIP notice of the previous customer are cleared.
    if (codigo.isEmpty() || !ok
        || !partyLookups().LocalizaCliente(QStringLiteral(" and C.ID = %1").arg(id), QStringLiteral(" "))) {
        EditNomeCliente->clear();
        editCpfCnpj->clear();
        lblClienteVIP->setVisible(false);
        return;
    }
    ClientDataSet *cli = partyLookups().cdsConsCliente;
    auto texto = [cli](const char *nome) { return cli->fieldByName(QString::fromLatin1(nome))->asString().trimmed(); };
    EditNomeCliente->setText(texto("NOME"));
    // Both documents are kept in members because sbFecharCupomClick hands them to the closing.
    sCPFCliente = texto("CPF");
    sCNPJCliente = texto("CNPJ");
    // The CPF is preferred unless it is empty or all zeros. A company stored with CPF
    // "000.000.000-00" therefore shows its CNPJ, and ParaVendaCupom1Click passes on whichever text
    // stands here.
    editCpfCnpj->setText(sCPFCliente != QStringLiteral("000.000.000-00") && !sCPFCliente.isEmpty() ? sCPFCliente
                                                                                                    : sCNPJCliente);
    lblClienteVIP->setVisible(texto("VIP") == QStringLiteral("S"));
}

// Confirms a typed customer code. Unlike DadosClienteTela, it requires the customer to belong to
// the current company, and the code is stored in the order only after that lookup has succeeded.
void TfCadOrdemServico::DBEditIDClienteKeyPress()
{
    const QString codigo = DBEditIDCliente->text().trimmed();
    if (codigo.isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\rÉ necessário informar o Código do Cliente."));
        abortSilently();
    }
    const int id = codigoDigitado(codigo, QStringLiteral("Atenção...\rCódigo do Cliente não localizado."));
    if (!partyLookups().LocalizaCliente(QStringLiteral(" and C.ID = %1 and c.id_empresa = %2").arg(id).arg(clientSession().idEmpresa_DM),
                                        QStringLiteral(" "))) {
        Messages::warning(QStringLiteral("Atenção...\rCódigo do Cliente não localizado."));
        if (pnlCabecalho->isEnabled())
            DBEditIDCliente->setFocus();
        abortSilently();
    }
    gravarCliente(id);
    DadosClienteTela();
    // Focus moves on only while the header is unlocked, as a disabled field cannot take it.
    if (pnlCabecalho->isEnabled())
        dblID_Vendedor->setFocus();
}

void TfCadOrdemServico::dblID_FormaPagamentoExit()
{
    if (pnlCabecalho2->isEnabled())
        DBEditComissao->setFocus();
}

void TfCadOrdemServico::DBEditComissaoExit()
{
    if (!conferirComissao())
        return;
    // After Enter the field still has the focus, and it moves on to the budget number. When the
    // user left by mouse or Tab the focus is already elsewhere and must not be pulled back.
    if (pnlCabecalho2->isEnabled() && DBEditComissao->hasFocus())
        DBEditNum_Orcamento->setFocus();
}

// Checks in a fixed order and stops at the first failure, so the user sees one message at a time.
// It returns true or does not return at all; sbFecharCupomClick depends on that and ignores the
// result.
bool TfCadOrdemServico::VerificarCamposObrigatorios()
{
    auto falha = [](QWidget *controle, const QString &texto) {
        Messages::bringApplicationToFront();
        Messages::warning(texto);
        // A disabled or hidden field cannot usefully take the focus, and the inactive-customer
        // refusal passes a null control because there is no field to correct.
        if (controle && controle->isEnabled() && controle->isVisible())
            controle->setFocus();
        abortSilently();
    };
    const QString codigo = DBEditIDCliente->text().trimmed();
    if (codigo.isEmpty())
        falha(DBEditIDCliente, QStringLiteral("Atenção... é necessário informar o ID do Cliente."));
    if (!bCliente_Ativo)
        falha(nullptr, QStringLiteral("Atenção... o Cliente esta INATIVO, antes de vender atualize o cadastro."));
    bool ok = false;
    const int id = codigo.toInt(&ok);
    if (!ok || !partyLookups().LocalizaCliente(QStringLiteral(" and C.ID = %1").arg(id), QStringLiteral(" ")))
        falha(DBEditIDCliente, QStringLiteral("Atenção.. código do Cliente não localizado."));
    if (id < 0)
        falha(DBEditIDCliente, QStringLiteral("Atenção... é necessário informar o ID do Cliente."));
    ClientDataSet *cab = salesData().cdsOrdemServico;
    auto vazio = [cab](const char *nome) {
        Field *f = cab->fieldByName(QString::fromLatin1(nome));
        return f->isNull() || f->asString().trimmed().isEmpty();
    };
    // Field and combo are both tested because the record can hold an ID that the combo does not
    // offer; the index is then -1 and the user has to choose again. The payment form is checked
    // the same way.
    if (vazio("ID_VENDEDOR") || dblID_Vendedor->currentIndex() < 0)
        falha(dblID_Vendedor, QStringLiteral("Atenção... é necessário informar o Vendedor(a)."));
    if (vazio("ID_FORMAPAGAMENTO") || dblID_FormaPagamento->currentIndex() < 0)
        falha(dblID_FormaPagamento, QStringLiteral("Atenção... é necessário informar a Forma de Pagamento."));
    if (!comissaoValida())
        falha(DBEditComissao, QStringLiteral("Atenção...\rA comissão é um percentual de 0 a 100."));
    if (vazio("NUM_ORCAMENTO"))
        falha(DBEditNum_Orcamento,
              QStringLiteral("Atenção... é necessário informar no minimo Zero para o Numero do Orçamento."));
    return true;
}

// Copies the computed totals into the header. SubTotalizaCupomAtual must have run before, since
// the two members written here are its results, and a closed order keeps the totals it was closed
// with.
void TfCadOrdemServico::GravarTotais()
{
    if (fechado())
        return;
    ClientDataSet *cab = salesData().cdsOrdemServico;
    if (!cab->active() || cab->isEmpty())
        return;
    // Fields can be written only in an editing state, so a record that is just being viewed is put
    // into it first.
    if (!cab->isEditing())
        cab->edit();
    campo("TOTALBRUTO")->setValue(vValorBruto);
    campo("TOTALLIQUIDO")->setValue(vValorLiquido);
    aplicarCabecalho();
}

// --- close and reopen -----------------------------------------------------------------------------------

void TfCadOrdemServico::sbFecharCupomClick()
{
    // The right to change comes first, then the till, the order's state and the required fields.
    // Nothing is written until all of them have passed.
    exigirDireitoDeMudarRegistro();
    ClientDataSet *cab = salesData().cdsOrdemServico;
    // The date serves the till check now and the reload after the closing, so it is read while the
    // order is still the current record.
    const QDate data = campo("DATA")->asDate();
    // A false result is the refusal: the current user needs an open till in this company for the
    // order's date, not for today.
    if (!bankingData().CaixaFechadoData(clientSession().IDUsuario, clientSession().idEmpresa_DM,
                                        data)) {
        JanelasFechamento::mensagemModulo(
            QStringLiteral("Atenção... O Caixa esta FECHADO ou NÃO ABERTO para o Usuário !!!\r"
                           "(Para efetuar este procedimento o mesmo tem que ser aberto ou reaberto.)"),
            QStringLiteral("Modulo - CAIXA TESOURARIA"), true, this);
        abortSilently();
    }
    recusarSeFechado(kValidadoAlterar);
    VerificarCamposObrigatorios();
    // The totals are recomputed from the lines before they are copied to the header, so the
    // closing starts from current values.
    SubTotalizaCupomAtual();
    GravarTotais();
    const int id = campo("ID")->asInteger();
    // The header is in the database before its closing.
    if (cab->isEditing()) {
        cab->post();
        // A result above zero means that rows were refused. The closing must then not begin, as
        // the database would still hold the old header.
        if (cab->applyUpdates(0) > 0)
            abortSilently();
    }
    TFechamentoOS fechamento(id);
    fechamento.Owner = this;
    fechamento.sNomeCliente = EditNomeCliente->text().trimmed();
    fechamento.sCPF = sCPFCliente;
    fechamento.sCNPJ = sCNPJCliente;
    const bool ok = fechamento.Fechar();
    // The reload happens whether or not the closing succeeded, so the screen shows what the
    // database now holds. The fields are locked meanwhile and unlocked again below only if the
    // order is still open.
    habilitarEdicao(false);
    recarregarDia(id, data);
    Paginas->setCurrentWidget(pagCadastro);
    ImagemValidada();
    DadosClienteTela();
    // recarregarDia restores the header but not the lines, which have to be selected again before
    // their subtotals are computed.
    salesData().SelecionaOrdemServicoItem(id);
    SubTotalizaCupomAtual();
    // There are three outcomes: success is announced; a failure with the order still open returns
    // to editing; a failure that finds the order closed leaves the screen locked without a further
    // message.
    if (ok)
        Messages::information(QStringLiteral("Ordem de Serviço Gravado e Fechado com sucesso."));
    else if (!fechado()) {
        // Still open: back to editing it.
        salesData().cdsOrdemServico->edit();
        habilitarEdicao(true);
    }
}

void TfCadOrdemServico::sbReabrirCupomClick()
{
    exigirDireitoDeMudarRegistro();
    {
        // The master password is asked on top of the right to change records, and a refused or
        // cancelled prompt leaves the order closed.
        if (!askMasterPassword(this, QStringLiteral("Reabrir a ordem de serviço")))
            return;
    }
    const int id = idAtual();
    const QDate data = campo("DATA")->asDate();
    TFechamentoOS fechamento(id);
    fechamento.Owner = this;
    // When the reopening does not go through, the screen keeps showing the closed order as it was.
    if (!fechamento.Reabrir())
        return;
    mostrarDoDia(id, data);
    JanelasFechamento::mensagemModulo(QStringLiteral("ORDEM DE SERVIÇO RE-ABERTO COM SUCESSO !!!"),
                                      QStringLiteral("Modulo - CUPOM DE VENDA"), false, this);
}

// --- transfer -----------------------------------------------------------------------------------------------

void TfCadOrdemServico::ParaVendaCupom1Click()
{
    auto recusa = [](const QString &texto) {
        Messages::bringApplicationToFront();
        Messages::warning(texto);
        abortSilently();
    };
    // The transfer uses the opened order and the customer document shown in its header, so it is
    // refused from the list page.
    if (Paginas->currentWidget() == pagConsulta)
        recusa(QStringLiteral("Atenção... É necessário ir para aba de Cadastro do Ordem de Serviço."));
    const int id = idAtual();
    const int cupom = valorInteiro(
        QStringLiteral("select coalesce(ID_CUPOM_TRANSFERIDO, 0) from ORDEMSERVICO where ID = :pa0"), id);
    // An empty reason means the transfer may go ahead. The decision rests on the validated state
    // and on the number of the sale the order was already transferred to, 0 if there is none.
    const QString motivo = OSTransferencia::MotivoRecusa(campo("VALIDADO")->asString(), cupom);
    if (!motivo.isEmpty())
        recusa(motivo);
    const auto r = OSTransferencia::TransferirParaVenda(id, ini_ID_CFOP, editCpfCnpj->text());
    // Refreshed before the message, so the number of the new sale is already visible while the
    // user reads it.
    ImagemValidada();
    if (r.ok)
        Messages::information(r.mensagem);
    else
        Messages::warning(r.mensagem);
}

// --- receivables and cheques tabs ---------------------------------------------------------------------------

void TfCadOrdemServico::tshHistorioShow()
{
    // The toolbar is reduced first, so the tab has its navigation look even when no order is shown
    // and the handler stops below.
    Botoes_SomenteNavegador();
    const QString numeroOS = DBEditID->text().trimmed();
    if (numeroOS.isEmpty())
        return;
    receivablesData().SelecionarLancamento_Receber_OS(numeroOS.toInt());
    carregarPagamentosReceber();
}

// Payments belong to the current instalment. Without one, ID 0 is selected, which empties the
// payments grid instead of leaving those of the previous order.
void TfCadOrdemServico::carregarPagamentosReceber()
{
    ClientDataSet *rec = receivablesData().cdsLancamento_A_Receber;
    if (rec->active() && !rec->isEmpty())
        receivablesData().SelecionarLancamento_Receber_Cupom_PG(
            rec->fieldByName(QStringLiteral("ID"))->asInteger(), clientSession().idEmpresa_DM);
    else
        receivablesData().SelecionarLancamento_Receber_Cupom_PG(0, clientSession().idEmpresa_DM);
    preencherParcela();
}

void TfCadOrdemServico::preencherParcela()
{
    ClientDataSet *rec = receivablesData().cdsLancamento_A_Receber;
    const bool tem = rec->active() && !rec->isEmpty();
    editVencimento->setText(tem ? rec->fieldByName(QStringLiteral("DT_VENCIMENTO"))->asDate().toString(QStringLiteral("dd/MM/yyyy"))
                                : QString());
    editNumDocumento->setText(tem ? rec->fieldByName(QStringLiteral("NUM_DOCUMENTO"))->asString().trimmed() : QString());
    editValorParcela->setText(tem ? Format::formatFloat(QStringLiteral("0.00"), rec->fieldByName(QStringLiteral("VALOR"))->asFloat())
                                  : QString());
    // findData gives -1 when the instalment's type is not in the combo, which leaves nothing
    // selected; the save handler then does not touch the type.
    if (tem)
        cboxTipoDocumento->setCurrentIndex(
            cboxTipoDocumento->findData(rec->fieldByName(QStringLiteral("ID_TIPO_DOCUMENTO"))->value()));
}

void TfCadOrdemServico::JvDBUltimGrid2CellClick()
{
    carregarPagamentosReceber();
}

// Checks the typed values, then writes the instalment and its audit record together. The dataset
// is reloaded at the end whether the saving worked or not.
void TfCadOrdemServico::sbSalvarAlteacaoVencimentosClick()
{
    ScreenRights::exigirEscrita(this, "sbSalvarAlteacaoVencimentos");
    ClientDataSet *rec = receivablesData().cdsLancamento_A_Receber;
    if (!rec->active() || rec->isEmpty())
        return;
    // The text must match the format and be a real date: "31/02/2024" and "1/2/24" are both
    // refused before the record is touched.
    const QDate vencimento = QDate::fromString(editVencimento->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!vencimento.isValid()) {
        Messages::warning(QStringLiteral("Atenção...\rData de vencimento inválida."));
        abortSilently();
    }
    bool ok = false;
    // Zero and negative amounts are refused like text that is not a number.
    const double valor = Format::typedValue(editValorParcela->text().trimmed(), &ok);
    if (!ok || valor <= 0) {
        Messages::warning(QStringLiteral("Atenção...\rValor da parcela inválido."));
        abortSilently();
    }
    // The audit row names each changed column with its old and new value.
    const int id = rec->fieldByName(QStringLiteral("ID"))->asInteger();
    // Collected before the edit, while the fields still hold the old values. The four columns are
    // written to the text whether they changed or not.
    QString antes;
    for (const char *c : {"DT_VENCIMENTO", "NUM_DOCUMENTO", "ID_TIPO_DOCUMENTO", "VALOR"})
        antes += QString::fromLatin1(c) + QLatin1Char(':') + rec->fieldByName(QString::fromLatin1(c))->asString().trimmed()
                 + QStringLiteral(" | ");
    try {
        // The transaction spans the update and the audit record. If either is refused an exception
        // leaves the block before the commit, so the change is not kept without its trail.
        SqlTransaction tx(*serverConnections().Conexao);
        rec->edit();
        rec->fieldByName(QStringLiteral("DT_VENCIMENTO"))->setValue(vencimento);
        rec->fieldByName(QStringLiteral("NUM_DOCUMENTO"))->setValue(editNumDocumento->text().trimmed());
        // With no type selected, the stored one stays as it is.
        if (cboxTipoDocumento->currentIndex() >= 0)
            rec->fieldByName(QStringLiteral("ID_TIPO_DOCUMENTO"))->setValue(cboxTipoDocumento->currentData());
        rec->fieldByName(QStringLiteral("VALOR"))->setValue(valor);
        rec->post();
        QString depois;
        for (const char *c : {"DT_VENCIMENTO", "NUM_DOCUMENTO", "ID_TIPO_DOCUMENTO", "VALOR"})
            depois += QString::fromLatin1(c) + QLatin1Char(':')
                      + rec->fieldByName(QString::fromLatin1(c))->asString().trimmed() + QStringLiteral(" | ");
        if (rec->applyUpdates(0) > 0)
            throw Error(QStringLiteral("alteração recusada"));
        // The two texts go into one arg call, which fills both places in a single pass. Chained
        // calls would treat a "%3" typed in a document number as a placeholder.
        if (!clientSession().ExecutaSQLLog(clientSession().IDUsuario, QStringLiteral("U"),
                                           QStringLiteral("ID:%1 | Anterior: %2 Novo: %3").arg(id).arg(antes, depois),
                                           QDateTime::currentDateTime(), QStringLiteral("Lancamento_A_Receber")))
            throw Error(QStringLiteral("registro de auditoria recusado"));
        tx.commit();
    } catch (const Error &e) {
        // Discards the refused change from the dataset, so that a later save does not send it
        // again.
        rec->cancelUpdates();
        Messages::error(QStringLiteral("Erro Salvar Alterações Vencimentos : ") + e.message());
    }
    // The reload leaves the cursor wherever the fresh rows put it, so the instalment is located
    // again and its payments are loaded a second time, now for the right row.
    tshHistorioShow();
    rec->locate(QStringLiteral("ID"), id);
    carregarPagamentosReceber();
}

void TfCadOrdemServico::tshChequeCadastradosShow()
{
    Botoes_SomenteNavegador();
    const QString numeroOS = DBEditID->text().trimmed();
    const int id = numeroOS.toInt();
    const int cliente = DBEditIDCliente->text().trimmed().toInt();
    // An order without a number yields 0 and is searched as -1, so cheques stored with order
    // number 0 are not taken for its own.
    chequesData().SelecionarChequeExterno(QStringLiteral(" and ID_EMPRESA =%1 and ID_CLIENTE =%2 and NUM_OS =%3")
                                              .arg(clientSession().idEmpresa_DM)
                                              .arg(cliente)
                                              .arg(id > 0 ? id : -1),
                                          QStringLiteral(" Order By VENCIMENTO, VALOR "));
    carregarChequeAtual();
}

// Fills the two labels and the payments grid for the selected cheque; without one, ID 0 is looked
// up. The labels are cleared first because they are written only when a record is found.
void TfCadOrdemServico::carregarChequeAtual()
{
    ClientDataSet *ch = chequesData().cdsCheque_Externo;
    const int id = ch->active() && !ch->isEmpty() ? ch->fieldByName(QStringLiteral("ID"))->asInteger() : 0;
    lblChequeRepassado->clear();
    lblChequeDevolvido->clear();
    if (chequesData().SelecionarChequeExternoRepassadoID(id)) {
        ClientDataSet *r = chequesData().cdsCheque_Externo_Repassado;
        lblChequeRepassado->setText(r->fieldByName(QStringLiteral("MOTIVO"))->asString().trimmed() + QStringLiteral(" - ")
                                    + r->fieldByName(QStringLiteral("NOME"))->asString().trimmed());
    }
    if (chequesData().SelecionarChequeExternoDevolvidoID(id)) {
        ClientDataSet *d = chequesData().cdsCheque_Externo_Devolvido;
        lblChequeDevolvido->setText(d->fieldByName(QStringLiteral("DATA_DEVOLUCAO"))->asString());
        // The payments hang on the record of the return, not on the cheque, so its ID is the one
        // passed. With no return, 0 empties the grid.
        chequesData().SelecionarChequeExternoDevolvido_PG(d->fieldByName(QStringLiteral("ID"))->asInteger());
    } else {
        chequesData().SelecionarChequeExternoDevolvido_PG(0);
    }
}

// --- keys -----------------------------------------------------------------------------------------------

void TfCadOrdemServico::keyPressEvent(QKeyEvent *event)
{
    const int k = event->key();
    // F11 and F12 are consumed here even when FormKeyDown ignores them; other keys go on to the
    // base. Handlers::run wraps the call because it does not pass through a connected handler as a
    // button click does.
    if (k == Qt::Key_F11 || k == Qt::Key_F12) {
        Handlers::run([this, k] { FormKeyDown(k); });
        return;
    }
    TfFormBase::keyPressEvent(event);
}

// Both keys act only while the order is being edited, so F12 cannot start a closing from the list
// or from an order that is just being viewed.
void TfCadOrdemServico::FormKeyDown(int key)
{
    if (!emEdicao())
        return;
    if (key == Qt::Key_F11)
        sbDescAcrescClick();
    else if (key == Qt::Key_F12)
        sbFecharCupomClick();
}

void TfCadOrdemServico::ac_imprimirExecute()
{
    TfRelOrdemServico::ImprimirDaTela(this);
}

void TfCadOrdemServico::sbRelResumoPeriodoClick()
{
    // The period is checked before the report object is created, and a failed check ends the
    // action here.
    if (!conferirResumoPeriodo())
        return;
    TRelOSCupomResumidoPeriodo rel(this);
    rel.RLPeriodo->Caption = QStringLiteral("Período da OS : ") + dtpInicio->date().toString(QStringLiteral("dd/MM/yyyy"))
                             + QStringLiteral(" à ") + dtpFinal->date().toString(QStringLiteral("dd/MM/yyyy"));
    // The sums keep to the current company, as the rows do.
    salesData().SelecionaOSPagamentosPeriodo(QStringLiteral(" and os.id_empresa = %1").arg(clientSession().idEmpresa_DM), true,
                                            dtpInicio->date(), dtpFinal->date());
    // Two lists are built side by side, one of names and one of amounts, both starting with a
    // heading. They must grow together, as a line of one is printed beside the same line of the
    // other.
    QStringList formas{QStringLiteral("     Tipo de Pagamento ")}, valores{QStringLiteral("   Valor ")};
    // The sums are read from a dataset of the session that the selection above has just filled, so
    // nothing else that uses it may run in between. If it is closed, the report shows the headings
    // alone.
    ClientDataSet *somas = clientSession().sds_Con_2Camadas;
    if (somas->active())
        for (somas->first(); !somas->eof(); somas->next()) {
            // Dots are appended to the name before it goes to the width of 35, so they lead the
            // eye across to the amount.
            formas << CompletaComEspacos(somas->fieldByName(QStringLiteral("DESCRICAO"))->asString().trimmed()
                                             + QStringLiteral("........................................"),
                                         35);
            valores << CompletaComEspacos(
                Format::formatFloat(QStringLiteral("R$ #,##0.00"), somas->fieldByName(QStringLiteral("VALORPAGTO"))->asFloat()),
                18);
        }
    rel.RLMemo->Lines = formas;
    rel.RLMemoValor->Lines = valores;
    rel.PreviewModal(this);
}
