/*
 * Runs a customer's receivables tab: a list of receivables, the payments of the selected one, and
 * the buttons that insert, alter, delete, settle, reverse and filter them. The grids show the
 * shared datasets behind receber() and pagamentos(), so the cursor of the first decides which rows
 * the second loads. Loading goes through carregar, which queries the receivables, then the
 * payments, then the totals, and the dialogs' handlers reload afterwards and look their receivable
 * up again by ID. Button and menu handlers run behind a rights check wired in construir. The tab
 * registers itself with the customer registry when the program starts.
 */
#include "finance/customertabs/AbaContasReceber.h"

#include "collection/Boleto.h"
#include "collection/printing/BoletoFCFortes.h"
#include "core/FormSession.h"
#include "core/ScreenRights.h"
#include "core/SenhaMaster.h"
#include "core/WaitScreenProgram.h"
#include "core/SearchCondition.h"
#include "customers/registry/CadClienteDizimista.h"
#include "customers/registry/tabs/AbasComuns.h"
#include "data/DMClient2.h"
#include "finance/accounts/collection/ContaCobranca.h"
#include "finance/accounts/receivables/AlterarVariosCR.h"
#include "finance/accounts/receivables/ConsultaHistoricoCobranca.h"
#include "finance/accounts/receivables/LancamentosAReceberBaixa.h"
#include "finance/accounts/receivables/LancamentosAReceberCad.h"
#include "finance/accounts/receivables/PaymentFields.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/customertabs/AbasDados.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "data/PostingAccounts.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <tuple>

using namespace AbasCliente;
using namespace RepassesContasReceber;

namespace {

const QString kModulo = QStringLiteral("Modulo - CONTAS À RECEBER");
// The receivables are their registry's data wherever they are listed: the tab shows them, and
// writes them, under the receivables' own rights, not the customer registry's.
const QString kContasReceber = QStringLiteral("TfLancamentosAReceber");

using AbasDados::arredondado;
using AbasDados::pagamentos;
using AbasDados::receber;

QString texto(ClientDataSet *ds, const char *nome)
{
    return AbasDados::campo(ds, nome)->asString();
}

// The balance column in red and bold.
class SaldoDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call comes first because it fills the font and palette from the model and would
    // overwrite these settings if it ran last. The look does not depend on the value: a zero or
    // negative balance is red too. Qt styles normally paint a selected row with the highlighted
    // text colour instead.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->font.setBold(true);
        option->palette.setColor(QPalette::Text, Qt::red);
    }
};

} // namespace

AbaContasReceber::AbaContasReceber(QWidget *parent)
    : QWidget(parent), m_boleto(std::make_unique<TTucaBoleto>()),
      m_impressora(std::make_unique<TTucaBoletoFCFortes>())
{
    setObjectName(QStringLiteral("AbaContasReceber"));
    // The boleto is prepared before the printer receives it. The printer gets a plain pointer
    // while m_boleto keeps the ownership, so replacing m_boleto later would also call for a new
    // setTucaBoleto.
    ContaCobranca::prepararComponente(*m_boleto);
    m_impressora->SoftwareHouse = QStringLiteral("KORVA");
    m_impressora->setDirLogo(QStringLiteral("Logos\\Colorido"));
    m_impressora->setTucaBoleto(m_boleto.get());
    construir();
}

// The grids are children of this widget and are deleted by the QWidget destructor, after this
// body, so both pointers are still valid here. The datasets are not owned by the tab and stay with
// their data module.
AbaContasReceber::~AbaContasReceber()
{
    // The grids let go of the shared lists before the screen goes.
    JvDBUltimGridAReceber->setDataSet(nullptr);
    JvDBUltimGridPagamentos->setDataSet(nullptr);
}

// Builds the widgets first and connects them at the end, because the tables of handlers below copy
// the button and action pointers and need them already created.
void AbaContasReceber::construir()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *barra = new QHBoxLayout;
    sbMostrarSaldo = botao(this, "sbMostrarSaldo", QStringLiteral("Mostar Saldo"));
    sbMostrarSaldado = botao(this, "sbMostrarSaldado", QStringLiteral("Mostar Saldado"));
    sbMostrarTudo = botao(this, "sbMostrarTudo", QStringLiteral("Mostar Tudo"));
    for (QPushButton *b : {sbMostrarSaldo, sbMostrarSaldado, sbMostrarTudo})
        barra->addWidget(b);
    barra->addSpacing(24);
    barra->addWidget(new QLabel(QStringLiteral("Filtro por Lote :"), this));
    edtFiltroLote = new QLineEdit(this);
    edtFiltroLote->setObjectName(QStringLiteral("edtFiltroLote"));
    edtFiltroLote->setMaximumWidth(160);
    barra->addWidget(edtFiltroLote);
    sbFiltrarLote = botao(this, "sbFiltrarLote", QStringLiteral("Filtrar"));
    barra->addWidget(sbFiltrarLote);
    barra->addStretch(1);
    layout->addLayout(barra);

    JvDBUltimGridAReceber = new DataGrid(this);
    JvDBUltimGridAReceber->setObjectName(QStringLiteral("JvDBUltimGridAReceber"));
    JvDBUltimGridAReceber->setReadOnly(true);
    JvDBUltimGridAReceber->setSelectionBehavior(QAbstractItemView::SelectRows);
    JvDBUltimGridAReceber->setDataSet(receber());
    // Two parallel lists: the nth title heads the nth field, 24 of each, so adding or moving a
    // column means the same change in both. xSaldo, for instance, is seventh in the first list and
    // "Saldo" seventh in the second.
    JvDBUltimGridAReceber->dataModel()->setColumns(
        {"DT_VENCIMENTO", "DT_EMISSAO", "PARCELA", "PARCELA_DE", "VALOR", "TOTAL_PAGO", "xSaldo",
         "NUM_NOTA", "NUM_DOCUMENTO", "xlookTipoVencto", "DT_ULT_PAGTO", "DIAS_PG", "QTD_PAGTOS",
         "xAntecipado", "lookupVendedor", "xTipo_Lancamento", "xPercReajusteIGPM",
         "MES_ANO_REAJUSTE", "TOTAL_JUROS", "TOTAL_MULTA", "TOTAL_OUTROS", "TOTAL_HONORARIOS",
         "TOTAL_DESCONTO", "ID_REFINANCIAMENTO"},
        {"Vencimento", "Emissão", "Parcela", "De", "Valor", "Total Pago", "Saldo",
         "ID Cupom/O.S.", "Nº Documento", "Tipo Vencimento", "Últ. Pagto.", "Dias Pg.",
         "Qtd. Pagtos.", "Antecipado", "Vendedor", "Tipo Lançamento", "Indice IGP-M",
         "Mês/Ano Reajuste", "Total Juros", "Total Multa", "Total Outros", "Total Honorários",
         "Total Desconto", "Nº Reneg.Refin."});
    // The column is looked up by name so that reordering the list keeps the red on the balance; a
    // negative index means it is not there. A view does not take ownership of a delegate, hence
    // the grid as its parent.
    const int saldo = JvDBUltimGridAReceber->dataModel()->columnOf(QStringLiteral("xSaldo"));
    if (saldo >= 0)
        JvDBUltimGridAReceber->setItemDelegateForColumn(saldo,
                                                        new SaldoDelegate(JvDBUltimGridAReceber));
    RecalcularTotaisdoItemselecionado1 =
        new QAction(QStringLiteral("Recalcular Totais do Item selecionado"), this);
    RecalcularTotaisdoItemselecionado1->setObjectName(QStringLiteral("RecalcularTotaisdoItemselecionado1"));
    ReImprimirBoleto1 = new QAction(QStringLiteral("ReImprimir Boleto"), this);
    ReImprimirBoleto1->setObjectName(QStringLiteral("ReImprimirBoleto1"));
    ConsultarHistricodeCobrana1 = new QAction(QStringLiteral("Consultar Histórico de Cobrança"), this);
    ConsultarHistricodeCobrana1->setObjectName(QStringLiteral("ConsultarHistricodeCobrana1"));
    // With this policy Qt builds the context menu from the widget's own actions, so adding them to
    // the grid is enough and no menu object is needed.
    JvDBUltimGridAReceber->setContextMenuPolicy(Qt::ActionsContextMenu);
    JvDBUltimGridAReceber->addActions(
        {RecalcularTotaisdoItemselecionado1, ReImprimirBoleto1, ConsultarHistricodeCobrana1});

    LTotaisLancamentosAReceber = rotulo(
        this, "LTotaisLancamentosAReceber",
        QStringLiteral("Total Valor : 0,00                          Total Pago : 0,00"));
    QFont negrito = LTotaisLancamentosAReceber->font();
    negrito.setBold(true);
    LTotaisLancamentosAReceber->setFont(negrito);

    // The actions stand beside the list in two columns: the list's own, then the land-lot ones.
    auto *acoes = new QGridLayout;
    acoes->setSpacing(3);
    sbInserirAReceber = botao(this, "sbInserirAReceber", QStringLiteral("Inserir"));
    sbAlterarAReceber = botao(this, "sbAlterarAReceber", QStringLiteral("Alterar"));
    sbExluirAReceber = botao(this, "sbExluirAReceber", QStringLiteral("Excluir"));
    sbPagarAReceber = botao(this, "sbPagarAReceber", QStringLiteral("&Pagar/Baixar"));
    sbEstornarPagamento = botao(this, "sbEstornarPagamento", QStringLiteral("Estornar Pagto. selecionado"));
    sbAlterarVariosCR = botao(this, "sbAlterarVariosCR", QStringLiteral("Alterar Contas em Lote"));
    sbImprimirRecibo = botao(this, "sbImprimirRecibo", QStringLiteral("Imprimir Recibo"));
    int linha = 0;
    // The order of this list is the order of the buttons from top to bottom, as linha goes up by
    // one per button.
    for (QPushButton *b : {sbInserirAReceber, sbAlterarAReceber, sbExluirAReceber, sbPagarAReceber,
                           sbEstornarPagamento, sbAlterarVariosCR, sbImprimirRecibo})
        acoes->addWidget(b, linha++, 0);
    sbValorPresenteVPL = botao(this, "sbValorPresenteVPL", QStringLiteral("&Quitar/Amortizar"));
    sbReajuste = botao(this, "sbReajuste", QStringLiteral("Reajuste"));
    sbRenegociar = botao(this, "sbRenegociar", QStringLiteral("&Renegociaçao"));
    sbRefinanciamento = botao(this, "sbRefinanciamento", QStringLiteral("R&efinanciamento"));
    sbHistoricoRefinanciamento =
        botao(this, "sbHistoricoRefinanciamento", QStringLiteral("Histórico Refinanciamento"));
    sbImprimirQuitacaoAmortizacaoLote = botao(this, "sbImprimirQuitacaoAmortizacaoLote",
                                              QStringLiteral("Demonstrativo de Quitação/Amortização"));
    // Starting again at 0 puts the second column's first button beside the first one of the other
    // column.
    linha = 0;
    for (QPushButton *b : {sbValorPresenteVPL, sbReajuste, sbRenegociar, sbRefinanciamento,
                           sbHistoricoRefinanciamento, sbImprimirQuitacaoAmortizacaoLote})
        acoes->addWidget(b, linha++, 1);

    JvDBUltimGridPagamentos = new DataGrid(this);
    JvDBUltimGridPagamentos->setObjectName(QStringLiteral("JvDBUltimGridPagamentos"));
    JvDBUltimGridPagamentos->setReadOnly(true);
    JvDBUltimGridPagamentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    JvDBUltimGridPagamentos->setDataSet(pagamentos());
    JvDBUltimGridPagamentos->dataModel()->setColumns(
        {"DT_PAGAMENTO", "PARCELA_PG", "VALOR", "TAXA_DESCONTO", "VALOR_DESCONTO", "TAXA_JUROS",
         "VALOR_JUROS", "TAXA_MULTA", "VALOR_MULTA", "DIAS_PG", "lookupTipoPagamento"},
        {"Pagamento", "Parcela Pg.", "Valor", "% Desconto", "Desconto", "% Juros", "Juros",
         "% Multa", "Multa", "Dias Pg.", "Tipo Pagamento"});
    ImprimirComprovantePagamento1 =
        new QAction(QStringLiteral("Imprimir Comprovante de Pagamento"), this);
    ImprimirComprovantePagamento1->setObjectName(QStringLiteral("ImprimirComprovantePagamento1"));
    ImprimirComprovanteClinica1 = new QAction(QStringLiteral("Imprimir Recibo Clínica"), this);
    ImprimirComprovanteClinica1->setObjectName(QStringLiteral("ImprimirComprovanteClinica1"));
    JvDBUltimGridPagamentos->setContextMenuPolicy(Qt::ActionsContextMenu);
    JvDBUltimGridPagamentos->addActions({ImprimirComprovantePagamento1, ImprimirComprovanteClinica1});

    // The list fills the left; its actions, and under them the payments of the selected
    // receivable, the right: the whole tab reads without scrolling on the page.
    auto *direita = new QVBoxLayout;
    direita->addLayout(acoes);
    direita->addWidget(new QLabel(QStringLiteral("Pagamentos do vencimento selecionado :"), this));
    direita->addWidget(JvDBUltimGridPagamentos, 1);
    auto *corpo = new QHBoxLayout;
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(JvDBUltimGridAReceber, 1);
    corpo->addLayout(esquerda, 3);
    corpo->addLayout(direita, 2);
    layout->addLayout(corpo, 1);
    // The totals stand on the bar above the list, where they show however tall the page is.
    barra->insertSpacing(barra->count() - 1, 24);
    // The stretch is the last item of the bar, so count() - 1 inserts just before it and keeps the
    // label on the left. The bar had 8 items; the spacing went in at 7 and pushed the stretch to
    // 8, and with 9 items the label now goes in at 8.
    barra->insertWidget(barra->count() - 1, LTotaisLancamentosAReceber);

    using Op = ScreenRights::Operacao;
    // Ties a button to its handler and to the right it needs, so a new button gets its connection
    // and its check from one row. The right follows what happens to the data and not the caption:
    // reversing a payment asks for the right to delete.
    const std::tuple<QPushButton *, void (AbaContasReceber::*)(), Op> ligacoes[] = {
        {sbMostrarSaldo, &AbaContasReceber::sbMostrarSaldoClick, Op::Consultar},
        {sbMostrarSaldado, &AbaContasReceber::sbMostrarSaldadoClick, Op::Consultar},
        {sbMostrarTudo, &AbaContasReceber::sbMostrarTudoClick, Op::Consultar},
        {sbFiltrarLote, &AbaContasReceber::sbFiltrarLoteClick, Op::Consultar},
        {sbInserirAReceber, &AbaContasReceber::sbInserirAReceberClick, Op::Incluir},
        {sbAlterarAReceber, &AbaContasReceber::sbAlterarAReceberClick, Op::Alterar},
        {sbExluirAReceber, &AbaContasReceber::sbExluirAReceberClick, Op::Excluir},
        // A payment, a present-value discharge, a renegotiation or a refinancing adds rows.
        {sbPagarAReceber, &AbaContasReceber::sbPagarAReceberClick, Op::Incluir},
        {sbEstornarPagamento, &AbaContasReceber::sbEstornarPagamentoClick, Op::Excluir},
        {sbAlterarVariosCR, &AbaContasReceber::sbAlterarVariosCRClick, Op::Alterar},
        {sbImprimirRecibo, &AbaContasReceber::sbImprimirReciboClick, Op::Imprimir},
        {sbValorPresenteVPL, &AbaContasReceber::sbValorPresenteVPLClick, Op::Incluir},
        {sbReajuste, &AbaContasReceber::sbReajusteClick, Op::Alterar},
        {sbRenegociar, &AbaContasReceber::sbRenegociarClick, Op::Incluir},
        {sbRefinanciamento, &AbaContasReceber::sbRefinanciamentoClick, Op::Incluir},
        {sbHistoricoRefinanciamento, &AbaContasReceber::sbHistoricoRefinanciamentoClick, Op::Consultar},
        {sbImprimirQuitacaoAmortizacaoLote, &AbaContasReceber::sbImprimirQuitacaoAmortizacaoLoteClick,
         Op::Imprimir},
    };
    // The lambda copies the handler pointer and the right, since this table is a local that is
    // gone when construir returns.
    for (const auto &[b, slot, op] : ligacoes)
        Handlers::connect(b, &QPushButton::clicked, this, [this, slot, op] {
            // Checked at the click and not when the tab is built, so it goes by the rights in
            // force at that moment. The call's result is not used: a refusal can stop the handler
            // below only by throwing.
            ScreenRights::exigirDoCadastro(kContasReceber, op);
            (this->*slot)();
        });
    // A table of its own because an action has another type and another signal, triggered in place
    // of clicked; the check ahead of the handler is the same.
    const std::tuple<QAction *, void (AbaContasReceber::*)(), Op> menus[] = {
        {RecalcularTotaisdoItemselecionado1, &AbaContasReceber::RecalcularTotaisdoItemselecionado1Click,
         Op::Alterar},
        {ReImprimirBoleto1, &AbaContasReceber::ReImprimirBoleto1Click, Op::Imprimir},
        {ConsultarHistricodeCobrana1, &AbaContasReceber::ConsultarHistricodeCobrana1Click, Op::Consultar},
        {ImprimirComprovantePagamento1, &AbaContasReceber::ImprimirComprovantePagamento, Op::Imprimir},
        {ImprimirComprovanteClinica1, &AbaContasReceber::ImprimirComprovanteClinica, Op::Imprimir},
    };
    for (const auto &[a, slot, op] : menus)
        Handlers::connect(a, &QAction::triggered, this, [this, slot, op] {
            ScreenRights::exigirDoCadastro(kContasReceber, op);
            (this->*slot)();
        });
    // A click on the row that is already current changes no current row, so this connection
    // reloads its payments where the selection one below stays silent. The selection one belongs
    // to the model the grid has at this point: giving the view another model would bring a new
    // selection model without it.
    Handlers::connect(JvDBUltimGridAReceber, &QAbstractItemView::clicked, this,
                      [this] { JvDBUltimGridAReceberCellClick(); });
    // Moving along the list with the keyboard shows each receivable's payments as a click does.
    Handlers::connect(JvDBUltimGridAReceber->selectionModel(), &QItemSelectionModel::currentRowChanged,
                      this, [this] {
                          // Not while a walk over the list holds the grid still.
                          if (!receber()->controlsDisabled())
                              JvDBUltimGridAReceberCellClick();
                      });
    habilitarRepasses();
}

void AbaContasReceber::habilitarRepasses()
{
    // A land-lot hand-off is offered once the module that owns its dialog is part of the program.
    const RepassesLote::Dialogos &d = RepassesLote::dialogos();
    // Each dialog slot converts to false while nothing is registered in it, which leaves its
    // button disabled. The check runs in construir and again whenever the tab is shown, so a
    // dialog registered in between is picked up at the next showing.
    sbValorPresenteVPL->setEnabled(bool(d.valorPresente));
    sbReajuste->setEnabled(bool(d.reajuste));
    sbRenegociar->setEnabled(bool(d.renegociacao));
    sbRefinanciamento->setEnabled(bool(d.refinanciamento));
    sbHistoricoRefinanciamento->setEnabled(bool(d.historicoRefinanciamento));
    sbImprimirQuitacaoAmortizacaoLote->setEnabled(bool(d.demonstrativoQuitacao));
}

// --- the lists ------------------------------------------------------------------------------

void AbaContasReceber::mostrarCliente(int idCliente)
{
    // Stored before the tab is refreshed, because carregar takes the customer from this member and
    // not from a parameter.
    m_idCliente = idCliente;
    tshLancamentoAReceberShow();
}

void AbaContasReceber::tshLancamentoAReceberShow()
{
    habilitarRepasses();
    // The registered extensions run before the list is queried, so whatever they change in the
    // receivables is already in the rows that appear.
    customerReceivablesShowing().forEach();
    {
        // The inner block ends the wait guard as soon as the loading is over, on an exception too.
        ScreenProgressGuard espera;
        AtualizaLancamentosAReceberClienteSaldo();
    }
    botoesLista(Lista::Saldo);
    edtFiltroLote->clear();
}

// The one path by which the three lists are loaded. Callers that want a particular receivable have
// to locate it afterwards, because the totals at the end leave the cursor on the first row.
void AbaContasReceber::carregar(Lista lista)
{
    if (m_idCliente <= 0)
        return;
    // Closed before anything else so that payments of the previous customer do not stay on screen
    // when the new list is refused or comes back empty; they are loaded again below if there is a
    // row to load them for.
    pagamentos()->close();
    // A profile that may not view the receivables sees none of them here either.
    if (!ScreenRights::permiteNoCadastro(kContasReceber, ScreenRights::Operacao::Consultar)) {
        receber()->close();
        const ScreenRights::Direitos d = ScreenRights::doCadastro(kContasReceber);
        // The refusal text can run over several lines and the label sits in a one-line bar, so
        // section keeps what comes before the first line break.
        LTotaisLancamentosAReceber->setText(
            ScreenRights::textoRecusa(ScreenRights::Operacao::Consultar, d.nome).section('\n', 0, 0));
        return;
    }
    // The open balance, worked out by the database: a value of 100 with a fine of 2, interest of
    // 1, a discount of 3 and 60 paid leaves 40. In SQL a NULL in one of these columns makes the
    // comparison below neither true nor false, so such a row would appear under Tudo alone.
    const QString saldo = QStringLiteral(
        "(VALOR + TOTAL_MULTA + TOTAL_JUROS + TOTAL_OUTROS + TOTAL_HONORARIOS - TOTAL_DESCONTO "
        "- TOTAL_PAGO)");
    QString complemento;
    switch (lista) {
    case Lista::Saldo:
        // The text is appended to the condition of an existing query, hence the leading "and".
        // Saldo takes balances above zero and Saldado the rest, so an overpaid receivable, with a
        // balance below zero, counts as settled.
        complemento = QStringLiteral(" and ID_EMPRESA = %1 and %2 > 0  ").arg(empresa()).arg(saldo);
        break;
    case Lista::Saldado:
        complemento = QStringLiteral("  and ID_EMPRESA = %1 and %2 <= 0  ").arg(empresa()).arg(saldo);
        break;
    case Lista::Tudo:
        complemento = QStringLiteral(" and ID_EMPRESA = %1  ").arg(empresa());
        break;
    }
    receivablesData().SelecionarLancamento_Receber_Cupom_IDCliente(m_idCliente, complemento);
    if (lista == Lista::Saldo && receber()->active())
        receber()->first();
    if (!listaVazia())
        carregarPagamentos();
    // Comes last because it walks the rows just loaded and overwrites the label with their totals.
    CalcularRegistrosTelaLancamentosAReceber();
}

void AbaContasReceber::AtualizaLancamentosAReceberClienteSaldo()
{
    carregar(Lista::Saldo);
}

void AbaContasReceber::AtualizaLancamentosAReceberClienteSaldado()
{
    carregar(Lista::Saldado);
}

void AbaContasReceber::AtualizaLancamentosAReceberClienteTudo()
{
    carregar(Lista::Tudo);
}

// Changes the buttons and nothing else. Whoever calls it loads the same list alongside, as
// recarregarEm does; otherwise the disabled button would name a list that is not the one shown.
void AbaContasReceber::botoesLista(Lista lista)
{
    // The disabled button names the list on screen.
    sbMostrarSaldo->setEnabled(lista != Lista::Saldo);
    sbMostrarSaldado->setEnabled(lista != Lista::Saldado);
    sbMostrarTudo->setEnabled(lista != Lista::Tudo);
}

void AbaContasReceber::sbMostrarSaldoClick()
{
    try {
        // Being inside the try, the guard is destroyed before a catch block runs, so the warning
        // does not open under the wait screen.
        ScreenProgressGuard espera;
        AtualizaLancamentosAReceberClienteSaldo();
    } catch (const AbortError &) {
        // An abort is passed on as it is. The handler stands ahead of the std::exception one
        // because the first matching catch wins, and an abort taken there would be reported as a
        // failed load.
        throw;
    } catch (const std::exception &) {
        Messages::warning(QStringLiteral("Ocorreu um erro ao mostrar o saldo do cliente!"));
    }
    botoesLista(Lista::Saldo);
}

void AbaContasReceber::sbMostrarSaldadoClick()
{
    {
        ScreenProgressGuard espera;
        AtualizaLancamentosAReceberClienteSaldado();
    }
    botoesLista(Lista::Saldado);
}

void AbaContasReceber::sbMostrarTudoClick()
{
    {
        ScreenProgressGuard espera;
        AtualizaLancamentosAReceberClienteTudo();
    }
    botoesLista(Lista::Tudo);
}

// Adds up the rows the dataset currently shows, so with the lot filter on the totals cover the
// filtered rows. A closed dataset gives zero totals. The cursor is left on the first row and not
// where it was.
void AbaContasReceber::CalcularRegistrosTelaLancamentosAReceber()
{
    ClientDataSet *ds = receber();
    double valor = 0, pago = 0;
    if (ds->active()) {
        // Keeps the grid from following the walk. The row-change handler in construir also checks
        // this state: without it, moving through 200 receivables could query the payments 200
        // times.
        ds->disableControls();
        for (ds->first(); !ds->eof(); ds->next()) {
            valor += AbasDados::campo(ds, "VALOR")->asFloat();
            pago += AbasDados::campo(ds, "TOTAL_PAGO")->asFloat();
        }
        // Back to the first row before the controls are enabled, so that the grid wakes up on a
        // real row and not past the end.
        ds->first();
        ds->enableControls();
    }
    LTotaisLancamentosAReceber->setText(QStringLiteral("Valor Total da Divida : ") + dinheiro(valor)
                                        + QStringLiteral("           Total Pago :") + dinheiro(pago));
}

bool AbaContasReceber::listaVazia() const
{
    // A closed dataset counts as empty, and active() is tested first so that isEmpty() is not
    // asked of a closed one.
    return !receber()->active() || receber()->isEmpty();
}

int AbaContasReceber::idAtual() const
{
    // 0 stands for no current receivable. The handlers that act on the id test listaVazia first
    // and do not get that far with it.
    return listaVazia() ? 0 : AbasDados::campo(receber(), "ID")->asInteger();
}

void AbaContasReceber::carregarPagamentos()
{
    receivablesData().SelecionarLancamento_Receber_Cupom_PG(idAtual(), empresa());
}

void AbaContasReceber::JvDBUltimGridAReceberCellClick()
{
    if (!listaVazia())
        carregarPagamentos();
}

// Reloads the open list, whichever list was on screen before, and goes back to the given
// receivable. One that has just been paid in full has a zero balance and is no longer in that
// list: locate then fails, and the cursor and payments stay on the first row, where carregar left
// them.
void AbaContasReceber::recarregarEm(int id)
{
    AtualizaLancamentosAReceberClienteSaldo();
    botoesLista(Lista::Saldo);
    if (receber()->active() && receber()->locate(QStringLiteral("ID"), id))
        carregarPagamentos();
}

// --- entry, edit, delete ----------------------------------------------------------------------

void AbaContasReceber::sbInserirAReceberClick()
{
    TfLancamentosAReceberCad cad(this);
    cad.bPagar_Baixar = false;
    cad.bInserir = true;
    // Goes in as the customer's id here but as the receivable's id in sbAlterarAReceberClick.
    // After the dialog it is read as the id of the receivable to select.
    cad.iID = m_idCliente;
    cad.id_cliente = m_idCliente;
    ModalRunner::exec(&cad);
    // Without a confirmation the list is not reloaded, so the cursor and the chosen list stay as
    // the user had them.
    if (!cad.bConfirmar)
        return;
    recarregarEm(cad.iID);
    Messages::information(QStringLiteral("Registro inserido com sucesso."));
}

void AbaContasReceber::sbAlterarAReceberClick()
{
    if (listaVazia()) {
        janelaMensagem(QStringLiteral("Atenção...Nenhum Registro para ser Alterado."),
                       QStringLiteral("Módulo - CONTAS À RECEBER"));
        return;
    }
    TfLancamentosAReceberCad cad(this);
    cad.bPagar_Baixar = false;
    cad.bInserir = false;
    cad.iID = idAtual();
    cad.id_cliente = m_idCliente;
    ModalRunner::exec(&cad);
    if (!cad.bConfirmar)
        return;
    recarregarEm(cad.iID);
    Messages::information(QStringLiteral("Registro alterado com sucesso."));
}

void AbaContasReceber::sbExluirAReceberClick()
{
    // The checks go from cheapest to most demanding: a row to delete, no payments, the user's yes,
    // and the master password last, so nobody types it for a deletion that would be refused
    // anyway.
    if (listaVazia()) {
        janelaMensagem(QStringLiteral("Atenção...Nenhum Registro para ser Excluido."), kModulo);
        return;
    }
    // Deleting it would leave its payments and their cash movements without a receivable.
    const int id = idAtual();
    if (receivablesData().SelecionarLancamento_Receber_Cupom_PG(id, empresa())) {
        Messages::warning(QStringLiteral(
            "Atenção...\nLançamento possui pagamentos. Estorne-os antes de excluir."));
        return;
    }
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir este registro ?")))
        return;
    if (!askMasterPassword(nullptr, QStringLiteral("Excluir uma conta a receber do cliente")))
        return;
    // The list may be older than a payment another workstation made meanwhile.
    const bool excluiu = Settlement::excluirTitulo(ReceivableSettlement::livro(), id, empresa(), [&] {
        // Handed over as a function so that excluirTitulo decides whether the deletion runs at
        // all; its outcome comes back through excluiu.
        return excluirComAuditoria(receber(), QStringLiteral("Lancamento_A_Receber"));
    });
    // The list is reloaded even when the deletion did not happen, so a change made elsewhere shows
    // up; the success message depends on excluiu.
    AtualizaLancamentosAReceberClienteSaldo();
    botoesLista(Lista::Saldo);
    if (excluiu)
        Messages::information(QStringLiteral("Registro excluido com sucesso."));
}

// --- payment and reversal ---------------------------------------------------------------------

void AbaContasReceber::sbPagarAReceberClick()
{
    if (listaVazia()) {
        janelaMensagem(QStringLiteral("Atenção...Nenhum Registro para ser Pago / Baixado."), kModulo);
        return;
    }
    ClientDataSet *ds = receber();
    const double saldo = AbasDados::campo(ds, "xSaldo")->asFloat();
    // Rounded before the test so that a tiny remainder of floating-point arithmetic does not pass
    // for an open balance. Written as a negation, the test also refuses a value that is not a
    // number.
    if (!(arredondado(saldo) > 0)) {
        Messages::warning(QStringLiteral("Atenção...\nLançamento já Saldado, não pode ser mais pago."));
        return;
    }
    postingAccounts().RetornaIDFixoPlanoConta_Conta_Receber();

    TfLancamentosAReceberBaixa baixa(this);
    baixa.bPagar_Baixar = true;
    baixa.bInserir = true;
    baixa.iID_Lancamentos = AbasDados::campo(ds, "ID")->asInteger();
    baixa.iID_Cliente = AbasDados::campo(ds, "ID_CLIENTE")->asInteger();
    baixa.dtVencimento = AbasDados::campo(ds, "DT_VENCIMENTO")->asDate();
    baixa.sNomeCliente = nomeCliente(m_idCliente);
    baixa.sTipoLancamento = texto(ds, "TIPO_LANCAMENTO").trimmed();
    baixa.iNumNota = AbasDados::campo(ds, "NUM_NOTA")->asInteger();
    // A label for the payment, cut to 50 characters. With parcel 2 of 12 the due date, the parcel
    // and the spaces take 28 characters, which leaves 22 for the document number; a longer one
    // loses its end.
    baixa.sDocumento = (QStringLiteral("VENC.") + baixa.dtVencimento.toString(QStringLiteral("dd/MM/yyyy"))
                        + QStringLiteral(" Parc.Nº") + texto(ds, "PARCELA") + QStringLiteral("/")
                        + texto(ds, "PARCELA_DE") + QStringLiteral(" ") + texto(ds, "NUM_DOCUMENTO"))
                           .left(50);
    // The dialog takes the discount already granted off the balance before it again.
    const double desconto = AbasDados::campo(ds, "TOTAL_DESCONTO")->asFloat();
    baixa.Pagamento->EditVLDesc->setText(Format::formatFloat(QStringLiteral("0.00"), desconto));
    // The discount is put back on the balance because the dialog subtracts it. With a balance of
    // 90 and a discount of 10 it opens on 100.00 and 10.00, and 100 - 10 is 90 again; passing 90
    // would count the discount twice.
    baixa.edtSaldo->setText(Format::formatFloat(QStringLiteral("0.00"), saldo + desconto));
    ModalRunner::exec(&baixa);
    if (!baixa.bConfirmar)
        return;
    // The settlement posted the owners' shares of a rent with the payment.
    recarregarEm(baixa.iID_Lancamentos);
    Messages::information(QStringLiteral("Registro Pago / Baixado com sucesso."));
}

void AbaContasReceber::sbEstornarPagamentoClick()
{
    ClientDataSet *pg = pagamentos();
    if (!pg->active() || pg->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
        return;
    }
    // Copied before the reversal, which removes this payment, and before the payments are loaded
    // again; the closing message still needs these values afterwards.
    const int idReceber = AbasDados::campo(pg, "ID_LANCAMENTO_A_RECEBER")->asInteger();
    const int numero = AbasDados::campo(pg, "PARCELA_PG")->asInteger();
    const QDate dia = AbasDados::campo(pg, "DT_PAGAMENTO")->asDate();
    const double valor = AbasDados::campo(pg, "VALOR")->asFloat();
    // The user's check, the password, the owners' shares, the cash movement, the payment, the
    // audit, a plot settlement's undo and the new totals: all or nothing.
    if (!ReceivableSettlement::estornar(AbasDados::campo(pg, "ID")->asInteger(), true))
        return;
    ClientDataSet *ds = receber();
    // Reopened instead of going through carregar, so the list the user chose stays on screen and
    // its buttons need no change.
    ds->close();
    ds->open();
    // The receivable may have left the list: one settled with 100 of 100 has a balance again after
    // the reversal and no longer fits Saldado. Its payments are then closed so they do not stand
    // beside another row.
    if (ds->locate(QStringLiteral("ID"), idReceber))
        carregarPagamentos();
    else
        pagamentos()->close();
    CalcularRegistrosTelaLancamentosAReceber();
    // Located a second time because the totals have just moved the cursor to the first row, and
    // the balance reported below is read from the current one.
    const bool achou = ds->locate(QStringLiteral("ID"), idReceber);
    ReceivableSettlement::informarEstorno(numero, dia, valor, idReceber,
                                          achou ? AbasDados::campo(ds, "xSaldo")->asFloat() : 0);
}

// --- batch change, recalculation, plot filter, collection history -----------------------------

void AbaContasReceber::sbAlterarVariosCRClick()
{
    {
        TfAlterarVariosCR varios(this);
        varios.edtCodCliente->setText(QString::number(m_idCliente));
        varios.lblNomeCliente->setText(nomeCliente(m_idCliente));
        varios.cboxFiltroSaldo->setCurrentIndex(1);
        // The search runs before the dialog appears, so it opens with this customer's receivables
        // listed. It has to follow the code and the balance filter, which it searches by.
        varios.bbLocalizar->click();
        ModalRunner::exec(&varios);
    }
    // Runs after the block has destroyed the dialog, and whether or not something was changed
    // there, since the dialog's outcome is not asked for.
    sbMostrarSaldoClick();
}

void AbaContasReceber::RecalcularTotaisdoItemselecionado1Click()
{
    if (listaVazia())
        return;
    // Kept in a local because the reload moves the cursor, and recarregarEm needs the id to find
    // the row again.
    const int id = idAtual();
    receivablesData().SelecionarLancamento_Receber_Cupom_PG(id, empresa());
    receivablesData().RecalcularTotaisLancamento_A_Receber(id);
    recarregarEm(id);
    Messages::information(QStringLiteral("Registro recalculado com sucesso."));
}

void AbaContasReceber::sbFiltrarLoteClick()
{
    ClientDataSet *ds = receber();
    if (!ds->active())
        return;
    // Works on the rows already loaded, so it narrows the list on screen and does not search the
    // customer's other receivables: under Saldo a settled lot is not found. The text may stand
    // anywhere in the document number.
    ds->setFilter(SearchCondition::filter(QStringLiteral("NUM_DOCUMENTO"), SearchCondition::Kind::Text,
                                          SearchCondition::Type::Contains, edtFiltroLote->text()));
    ds->setFiltered(true);
    CalcularRegistrosTelaLancamentosAReceber();
    Messages::information(QStringLiteral("Filtro efetuado com sucesso."));
}

void AbaContasReceber::ConsultarHistricodeCobrana1Click()
{
    if (listaVazia())
        return;
    // The history is loaded into the shared data module first; the dialog is given no id of its
    // own.
    DMClient2->SelecionaHistoricoCobrancaIDLanctoRec(idAtual());
    TfrmConsultaHistoricoCobranca historico(this);
    ModalRunner::exec(&historico);
}

Extension<void()> &customerReceivablesShowing()
{
    // A static inside the function is created at the first call, so another source file can
    // register its extension during its own start-up, whatever order the files are initialised in.
    static Extension<void()> slot;
    return slot;
}

namespace {

// The constant exists for its initialiser: setting it registers the tab at program start, without
// the registry having to name this class. The function given to add runs later, when it is handed
// a registry form, and places the tab in that form's page.
const bool paginaContasReceber = customerRegistryTabs().add(40, [](TfCadClienteDizimista &form) {
    form.hospeda<AbaContasReceber>(form.tshLancamentoAReceber, false);
});

} // namespace
