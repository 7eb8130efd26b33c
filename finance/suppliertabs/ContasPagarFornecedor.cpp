// The supplier registry's payables tab: the supplier's payables in the current company with the
// payments of the chosen one; entering, changing, deleting, paying, reversing a payment and its
// receipt. The page fills the registry's fields of the tab and answers it when the tab comes to
// the front or the record moves.
#include "customers/registry/CadFornecedor.h"

#include "core/ScreenRights.h"
#include "core/SenhaMaster.h"
#include "core/WaitScreenProgram.h"
#include "customers/registry/tabs/AbasComuns.h"
#include "data/ClientSession.h"
#include "data/FinanceLookups.h"
#include "data/ReferenceLookups.h"
#include "finance/accounts/payables/LancamentosAPagarBaixa.h"
#include "finance/accounts/payables/LancamentosAPagarCad.h"
#include "finance/accounts/payables/PayableSettlement.h"
#include "finance/accounts/payables/PayablesData.h"
#include "finance/accounts/receivables/RelComprovantePagtoAReceber.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <tuple>

namespace {

// Holds an accented letter in a plain char array, so it has to be read with QString::fromUtf8;
// fromLatin1, which campoDe uses for field names, would garble it.
const char kModuloPagar[] = "Modulo - CONTAS À PAGAR";
// The payables are their registry's data wherever they are listed: the tab shows them, and
// writes them, under the payables' own rights, not the supplier registry's.
const QString kContasPagar = QStringLiteral("TfLancamentosAPagar");

// The payables module's own dataset and not a copy: opening, closing or moving it here changes it
// for whatever else works on it.
ClientDataSet *lancamentos()
{
    return payablesData().cdsLancamento_A_Pagar;
}

// The payments of one payable at a time. The page reloads it by the payable's ID whenever it moves
// to another one, and closes it when there is none to show.
ClientDataSet *pagamentosFornecedor()
{
    return payablesData().cdsLancamento_A_Pagar_PG;
}

// A closed dataset counts as empty, and the order of the test keeps isEmpty from being asked of a
// closed one. The methods below call this before reading a field of the current row.
bool semRegistros(const ClientDataSet *ds)
{
    return !ds->active() || ds->isEmpty();
}

Field *campoDe(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByName(QString::fromLatin1(nome));
}

} // namespace

// The page's behaviour; its widgets are the registry's fields of the tab.
class ContasPagarFornecedor : public QObject
{
public:
    // The form is the parent and so deletes this object; f stays valid for as long as the page can
    // be called.
    explicit ContasPagarFornecedor(TfCadFornecedor &form) : QObject(&form), f(form) {}

    // Has to run before the other methods, since they use the grids, the buttons and the totals
    // label it creates.
    QWidget *montar();
    void tshLancamentosAPagarShow();
    void sbMostrarSaldoClick();

private:
    // filtro is a piece of SQL condition that begins with " and ". posicionarEm is the ID of the
    // payable to stand on; 0 leaves the row the load gives.
    void carregarContasPagar(const QString &filtro, int posicionarEm = 0);
    void AtualizaLancamentosAPagarFornecedorSaldo();
    void AtualizaLancamentosAPagarFornecedorSaldado();
    void AtualizaLancamentosAPagarFornecedorTudo();
    // Totals the rows now in the list, so it has to follow each load of them.
    void CalcularRegistrosTelaLancamentosAPagar();
    // Marks which of the three lists is on show by disabling its button.
    void listaEscolhida(QPushButton *botao);
    void sbMostrarSaldadoClick();
    void sbMostrarTudoClick();
    void GridContaPagarCellClick();
    // Reloads the open list standing on the payable given and tells what was done.
    void reabrirContasPagar(int posicionarEm, const QString &aviso);
    // Runs the entry dialog for a new payable (true) or for the current one (false).
    void editarContaPagar(bool inserir);
    void sbInserirAReceberClick();
    void sbAlterarAReceberClick();
    void sbExluirAReceberClick();
    void sbPagarContasAPagarClick();
    void sbEstornarPagamentoClick();
    void sbImprimirReciboClick();
    void ImprimirComprovantePagamento();
    void RecalcularTotaisdoItemselecionado1Click();

    TfCadFornecedor &f;
    QString m_filtroContasPagar;
};

// Builds the page in two halves, payables above and payments below, stores the widgets in the
// registry's fields and connects them. The page is returned without a parent; the layout it is
// added to takes it over.
QWidget *ContasPagarFornecedor::montar()
{
    auto *pagina = new QWidget;
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *botoes = new QHBoxLayout;
    f.sbMostrarSaldo = AbasCliente::botao(pagina, "sbMostrarSaldo", QStringLiteral("Mostar Saldo"));
    f.sbMostrarSaldado = AbasCliente::botao(pagina, "sbMostrarSaldado", QStringLiteral("Mostar Saldado"));
    f.sbMostrarTudo = AbasCliente::botao(pagina, "sbMostrarTudo", QStringLiteral("Mostar Tudo"));
    f.sbInserirAReceber = AbasCliente::botao(pagina, "sbInserirAReceber", QStringLiteral("Inserir"));
    f.sbAlterarAReceber = AbasCliente::botao(pagina, "sbAlterarAReceber", QStringLiteral("Alterar"));
    f.sbExluirAReceber = AbasCliente::botao(pagina, "sbExluirAReceber", QStringLiteral("Excluir"));
    f.sbPagarContasAPagar = AbasCliente::botao(pagina, "sbPagarContasAPagar", QStringLiteral("&Pagar / Baixar"));
    for (QPushButton *b : {f.sbMostrarSaldo, f.sbMostrarSaldado, f.sbMostrarTudo})
        botoes->addWidget(b);
    botoes->addSpacing(24);
    for (QPushButton *b : {f.sbInserirAReceber, f.sbAlterarAReceber, f.sbExluirAReceber, f.sbPagarContasAPagar})
        botoes->addWidget(b);
    botoes->addStretch(1);
    layout->addLayout(botoes);

    auto *divisao = new QSplitter(Qt::Vertical, pagina);
    f.GridContaPagar = new DataGrid(divisao);
    f.GridContaPagar->setObjectName(QStringLiteral("GridContaPagar"));
    f.GridContaPagar->setReadOnly(true);
    // The grid shows the shared dataset directly, so the row the user selects is the current
    // record that the change, delete, pay and receipt methods read.
    f.GridContaPagar->setDataSet(lancamentos());
    // Two parallel lists, field names and then titles: a column added, removed or moved in one
    // needs the same in the other, or the titles shift against the data.
    f.GridContaPagar->dataModel()->setColumns(
        {QStringLiteral("xAutorizado"), QStringLiteral("DT_VENCIMENTO"), QStringLiteral("DT_EMISSAO"),
         QStringLiteral("PARCELA"), QStringLiteral("PARCELA_DE"), QStringLiteral("VALOR"),
         QStringLiteral("TOTAL_PAGO"), QStringLiteral("xSaldo"), QStringLiteral("NUM_NOTA"),
         QStringLiteral("NUM_DOCUMENTO"), QStringLiteral("loockupTipoDocumento"),
         QStringLiteral("DT_ULT_PAGTO"), QStringLiteral("DIAS_PG"), QStringLiteral("QTD_PAGTOS"),
         QStringLiteral("ID")},
        {QStringLiteral("Autorizado"), QStringLiteral("Vencimento"), QStringLiteral("Emissão"),
         QStringLiteral("Parcela"), QStringLiteral("De"), QStringLiteral("Valor"),
         QStringLiteral("Total Pago"), QStringLiteral("Saldo"), QStringLiteral("Nº Nota/O.S."),
         QStringLiteral("Nº Documento"), QStringLiteral("Tipo Documento"),
         QStringLiteral("Últ.Pagto."), QStringLiteral("Dias Pg."), QStringLiteral("Qtd.Pagtos."),
         QStringLiteral("ID")});
    AbasCliente::destacarColuna(f.GridContaPagar, QStringLiteral("xSaldo"));
    f.RecalcularTotaisdoItemselecionado1 =
        new QAction(QStringLiteral("Recalcular Totais do Item selecionado"), f.GridContaPagar);
    f.RecalcularTotaisdoItemselecionado1->setObjectName(QStringLiteral("RecalcularTotaisdoItemselecionado1"));
    // With this policy Qt builds the right-click menu from the grid's own actions, so adding the
    // action to the grid is enough to show it.
    f.GridContaPagar->setContextMenuPolicy(Qt::ActionsContextMenu);
    f.GridContaPagar->addAction(f.RecalcularTotaisdoItemselecionado1);

    auto *baixo = new QWidget(divisao);
    auto *lb = new QVBoxLayout(baixo);
    lb->setContentsMargins(0, 0, 0, 0);
    f.LTotaisLancamentosAPagar = AbasCliente::rotulo(baixo, "LTotaisLancamentosAPagar");
    lb->addWidget(f.LTotaisLancamentosAPagar);
    auto *botoesPg = new QHBoxLayout;
    botoesPg->addWidget(new QLabel(QStringLiteral("Pagamentos do lançamento selecionado :"), baixo));
    botoesPg->addStretch(1);
    f.sbEstornarPagamento = AbasCliente::botao(baixo, "sbEstornarPagamento", QStringLiteral("Estornar Pagto. selecionado"));
    f.sbImprimirRecibo = AbasCliente::botao(baixo, "sbImprimirRecibo", QStringLiteral("Imprimir Recibo"));
    botoesPg->addWidget(f.sbEstornarPagamento);
    botoesPg->addWidget(f.sbImprimirRecibo);
    lb->addLayout(botoesPg);
    f.GridPagamentos = new DataGrid(baixo);
    f.GridPagamentos->setObjectName(QStringLiteral("GridPagamentos"));
    f.GridPagamentos->setReadOnly(true);
    f.GridPagamentos->setDataSet(pagamentosFornecedor());
    // Field names and titles pair up by position here too. The two lookup columns show names taken
    // from other lists, which tshLancamentosAPagarShow opens before it loads the payables.
    f.GridPagamentos->dataModel()->setColumns(
        {QStringLiteral("DT_PAGAMENTO"), QStringLiteral("PARCELA_PG"), QStringLiteral("VALOR"),
         QStringLiteral("TAXA_DESCONTO"), QStringLiteral("VALOR_DESCONTO"), QStringLiteral("TAXA_JUROS"),
         QStringLiteral("VALOR_JUROS"), QStringLiteral("TAXA_MULTA"), QStringLiteral("VALOR_MULTA"),
         QStringLiteral("DIAS_PG"), QStringLiteral("lookupTipoPagamento"), QStringLiteral("lookupPlanoConta")},
        {QStringLiteral("Dt.Pagamento"), QStringLiteral("Parcela"), QStringLiteral("Valor Pago"),
         QStringLiteral("% Desc."), QStringLiteral("Desconto"), QStringLiteral("% Juros"),
         QStringLiteral("Juros"), QStringLiteral("% Multa"), QStringLiteral("Multa"),
         QStringLiteral("Dias Pg."), QStringLiteral("Tipo Pagamento"), QStringLiteral("Plano de Contas")});
    lb->addWidget(f.GridPagamentos, 1);
    // Extra height is shared three parts to the payables and two to the payments: of 500 added
    // pixels, about 300 go to the upper grid.
    divisao->setStretchFactor(0, 3);
    divisao->setStretchFactor(1, 2);
    layout->addWidget(divisao, 1);

    using Op = ScreenRights::Operacao;
    // Ties each button to its method and to the right it needs. A new button that belongs to this
    // page goes in here, so that its click passes the check below.
    const std::tuple<QPushButton *, void (ContasPagarFornecedor::*)(), Op> ligacoes[] = {
        {f.sbMostrarSaldo, &ContasPagarFornecedor::sbMostrarSaldoClick, Op::Consultar},
        {f.sbMostrarSaldado, &ContasPagarFornecedor::sbMostrarSaldadoClick, Op::Consultar},
        {f.sbMostrarTudo, &ContasPagarFornecedor::sbMostrarTudoClick, Op::Consultar},
        {f.sbInserirAReceber, &ContasPagarFornecedor::sbInserirAReceberClick, Op::Incluir},
        {f.sbAlterarAReceber, &ContasPagarFornecedor::sbAlterarAReceberClick, Op::Alterar},
        {f.sbExluirAReceber, &ContasPagarFornecedor::sbExluirAReceberClick, Op::Excluir},
        // A payment adds its row; its reversal takes it out.
        {f.sbPagarContasAPagar, &ContasPagarFornecedor::sbPagarContasAPagarClick, Op::Incluir},
        {f.sbEstornarPagamento, &ContasPagarFornecedor::sbEstornarPagamentoClick, Op::Excluir},
        {f.sbImprimirRecibo, &ContasPagarFornecedor::sbImprimirReciboClick, Op::Imprimir},
    };
    // slot and op are captured by copy because the table ends with this method, while the buttons
    // go on being clicked.
    for (const auto &[b, slot, op] : ligacoes)
        Handlers::connect(b, &QPushButton::clicked, this, [this, slot, op] {
            // The right is asked at each click, before the method runs. No result is tested, so a
            // refusal has to leave the lambda from inside this call.
            ScreenRights::exigirDoCadastro(kContasPagar, op);
            (this->*slot)();
        });
    // This click asks for no right of its own: it only reads payments, and does nothing while the
    // list is closed, as carregarContasPagar leaves it for a profile that may not view it.
    Handlers::connect(f.GridContaPagar, &QAbstractItemView::clicked, this, [this] { GridContaPagarCellClick(); });
    Handlers::connect(f.RecalcularTotaisdoItemselecionado1, &QAction::triggered, this, [this] {
        // The menu action is not in the table above, so it makes its own check; recalculating
        // rewrites totals and therefore needs the right to change.
        ScreenRights::exigirDoCadastro(kContasPagar, ScreenRights::Operacao::Alterar);
        RecalcularTotaisdoItemselecionado1Click();
    });
    return pagina;
}

// --- the three lists ------------------------------------------------------------------------------

void ContasPagarFornecedor::carregarContasPagar(const QString &filtro, int posicionarEm)
{
    // With no ID in the field there is no supplier to ask for: nothing is closed, loaded or
    // totalled.
    if (f.DBEditID->text().trimmed().isEmpty())
        return;
    m_filtroContasPagar = filtro;
    // Closed before anything else, so that a refusal or an empty list does not leave the payments
    // of an earlier payable on screen.
    pagamentosFornecedor()->close();
    // A profile that may not view the payables sees none of them here either.
    if (!ScreenRights::permiteNoCadastro(kContasPagar, ScreenRights::Operacao::Consultar)) {
        // The dataset is shared and may already be open with rows loaded elsewhere, so skipping
        // the load would not be enough; it has to be closed as well.
        lancamentos()->close();
        const ScreenRights::Direitos d = ScreenRights::doCadastro(kContasPagar);
        // The refusal takes the place of the totals. Only the first line of the text is used, as
        // the label stands in a single row above the payments.
        f.LTotaisLancamentosAPagar->setText(
            ScreenRights::textoRecusa(ScreenRights::Operacao::Consultar, d.nome).section('\n', 0, 0));
        return;
    }
    // The supplier goes in as an argument of its own; filtro only narrows that supplier's payables
    // by company and balance.
    payablesData().SelecionarLancamento_Pagar_Notas_IDFornecedor(f.idFornecedor(), filtro);
    ClientDataSet *ds = lancamentos();
    // Moving comes before the payments are read, because they are loaded for whatever row is
    // current. If the ID is not in the list, the result is ignored and the payments follow the row
    // the dataset stands on.
    if (posicionarEm > 0 && !semRegistros(ds))
        ds->locate(QStringLiteral("ID"), posicionarEm);
    if (!semRegistros(ds))
        payablesData().SelecionarLancamento_Pagar_Notas_PG(campoDe(ds, "ID")->asInteger());
    // Runs for an empty list too, so the label falls back to zero and does not keep the totals of
    // the previous supplier.
    CalcularRegistrosTelaLancamentosAPagar();
}

// Lists what still has a balance in the current company. A value of 100 with 2 penalty, 3
// interest, 5 discount and 60 paid leaves 40, so it is listed; once 100 are paid it leaves 0 and
// is not.
void ContasPagarFornecedor::AtualizaLancamentosAPagarFornecedorSaldo()
{
    // The lists leave TOTAL_OUTROS out, as the settled list has always counted them.
    carregarContasPagar(QStringLiteral(" and ID_EMPRESA = %1 and (VALOR + TOTAL_MULTA + TOTAL_JUROS - "
                                       "TOTAL_DESCONTO - TOTAL_PAGO) > 0")
                            .arg(clientSession().idEmpresa_DM));
}

// The same sum with the opposite test: a balance of 0 is settled, and so is one paid beyond its
// amount, such as -10. Change the sum in both methods together, or a payable could show in both
// lists or in neither.
void ContasPagarFornecedor::AtualizaLancamentosAPagarFornecedorSaldado()
{
    carregarContasPagar(QStringLiteral(" and ID_EMPRESA = %1 and (VALOR + TOTAL_MULTA + TOTAL_JUROS - "
                                       "TOTAL_DESCONTO - TOTAL_PAGO) <= 0")
                            .arg(clientSession().idEmpresa_DM));
}

// No test on the balance, only on the company.
void ContasPagarFornecedor::AtualizaLancamentosAPagarFornecedorTudo()
{
    carregarContasPagar(QStringLiteral(" and ID_EMPRESA = %1 ").arg(clientSession().idEmpresa_DM));
}

// Adds up VALOR and TOTAL_PAGO over the loaded rows. Interest, penalty and discount are left out,
// so the difference of the two totals is not the balance: a payable of 100 paid with 5 interest
// shows 100 and 105.
void ContasPagarFornecedor::CalcularRegistrosTelaLancamentosAPagar()
{
    ClientDataSet *ds = lancamentos();
    double valor = 0, pago = 0;
    // The fields are looked up only on an open dataset; a closed one gives two zeros.
    if (ds->active()) {
        Field *v = campoDe(ds, "VALOR");
        Field *p = campoDe(ds, "TOTAL_PAGO");
        // Rows are read by index and the current record is not moved, because the selected payable
        // and its payments hang on it.
        for (int r = 0; r < ds->recordCount(); ++r) {
            valor += ds->valueAt(r, v).toDouble();
            pago += ds->valueAt(r, p).toDouble();
        }
    }
    f.LTotaisLancamentosAPagar->setText(QStringLiteral("Total Valor : ") + AbasCliente::dinheiro(valor)
                                      + QStringLiteral("            Total Pago :") + AbasCliente::dinheiro(pago));
}

// Disables the button given and enables the other two. Callers run it after the load, so the
// button of the list on show cannot be pressed again.
void ContasPagarFornecedor::listaEscolhida(QPushButton *botao)
{
    for (QPushButton *b : {f.sbMostrarSaldo, f.sbMostrarSaldado, f.sbMostrarTudo})
        b->setEnabled(b != botao);
}

// Prepares the tab each time it comes to the front: the lookup lists first, then the payables that
// show names from them, always starting with the open list.
void ContasPagarFornecedor::tshLancamentosAPagarShow()
{
    // A local object, so it stays in place until the method returns and covers all the loads
    // below.
    ScreenProgressGuard espera;
    // Gives waiting events a turn before the queries below keep this thread busy.
    EventWait::processEventsFor(EventWait::showPauseMs);
    f.ConfigurarBotoesHistorico();
    // The grids name the document type, the payment type and the account of each row.
    for (ClientDataSet *lista :
         {financeLookups().cdsTipoDocumento, referenceLookups().cdsTipoPagamento})
        if (!lista->active())
            lista->open();
    // Selected again at every show, unlike the two lists above, which are opened only when closed:
    // this one depends on the current company, and the dataset may hold another selection.
    financeLookups().SelecionaPlano_de_Contas_Crud(QStringLiteral(" and ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM),
                                                   QStringLiteral(" order by DESCRICAO"));
    AtualizaLancamentosAPagarFornecedorSaldo();
    listaEscolhida(f.sbMostrarSaldo);
}

void ContasPagarFornecedor::sbMostrarSaldoClick()
{
    AtualizaLancamentosAPagarFornecedorSaldo();
    listaEscolhida(f.sbMostrarSaldo);
}

void ContasPagarFornecedor::sbMostrarSaldadoClick()
{
    AtualizaLancamentosAPagarFornecedorSaldado();
    listaEscolhida(f.sbMostrarSaldado);
}

void ContasPagarFornecedor::sbMostrarTudoClick()
{
    AtualizaLancamentosAPagarFornecedorTudo();
    listaEscolhida(f.sbMostrarTudo);
}

// The payments do not follow the payable by themselves; this reloads them for the row clicked.
void ContasPagarFornecedor::GridContaPagarCellClick()
{
    ClientDataSet *ds = lancamentos();
    if (!semRegistros(ds))
        payablesData().SelecionarLancamento_Pagar_Notas_PG(campoDe(ds, "ID")->asInteger());
}

// The common end of entry, change, deletion, payment and recalculation. posicionarEm 0 means there
// is no row to return to, and an empty aviso means nothing is announced.
void ContasPagarFornecedor::reabrirContasPagar(int posicionarEm, const QString &aviso)
{
    // Whatever list was shown, the open one comes back after a change.
    AtualizaLancamentosAPagarFornecedorSaldo();
    listaEscolhida(f.sbMostrarSaldo);
    ClientDataSet *ds = lancamentos();
    // The payable may no longer be in the open list: one of 100 just paid in full has balance 0.
    // Then locate fails and the payments stay those of the row the load stood on.
    if (posicionarEm > 0 && !semRegistros(ds) && ds->locate(QStringLiteral("ID"), posicionarEm))
        payablesData().SelecionarLancamento_Pagar_Notas_PG(posicionarEm);
    // Shown last, so the user reads it over a list that already holds the change.
    if (!aviso.isEmpty())
        Messages::information(aviso);
}

// --- entry, change, delete ------------------------------------------------------------------------

void ContasPagarFornecedor::editarContaPagar(bool inserir)
{
    int id = 0;
    bool confirmou = false;
    {
        // The inner block destroys the dialog before the list is reloaded and the message appears,
        // so what is needed from it is copied out first.
        TfLancamentosAPagarCad cad(&f);
        cad.bPagar_Baixar = false;
        cad.bInserir = inserir;
        // The supplier comes from the registry's record and not from the payables list, which may
        // be empty when a first one is entered.
        cad.id_fornecedor = f.idFornecedor();
        cad.LNomeFantasia->setText(f.DBEditNome->text());
        ModalRunner::exec(&cad);
        confirmou = cad.bConfirmar;
        id = cad.iID;
    }
    // Leaving the dialog without confirming changes nothing here: the list on show, its row and
    // its payments stay.
    if (confirmou)
        reabrirContasPagar(id, inserir ? QStringLiteral("Registro inserido com sucesso.")
                                       : QStringLiteral("Registro alterado com sucesso."));
}

void ContasPagarFornecedor::sbInserirAReceberClick()
{
    // Needs no current row, so an empty list is no obstacle, unlike for changing.
    editarContaPagar(true);
}

void ContasPagarFornecedor::sbAlterarAReceberClick()
{
    if (semRegistros(lancamentos())) {
        AbasCliente::janelaMensagem(QStringLiteral("Atenção...Nenhum Registro para ser Alterado."),
                       QStringLiteral("Módulo - CONTAS À PAGAR"));
        // Has to leave the method, since the dialog call after it makes no check of its own.
        abortSilently();
    }
    editarContaPagar(false);
}

void ContasPagarFornecedor::sbExluirAReceberClick()
{
    ClientDataSet *ds = lancamentos();
    if (semRegistros(ds)) {
        AbasCliente::janelaMensagem(QStringLiteral("Atenção...Nenhum Registro para ser Excluir."),
                       QString::fromUtf8(kModuloPagar));
        abortSilently();
    }
    // Deleting it would leave its payments' cash and statement entries without their payable.
    if (campoDe(ds, "QTD_PAGTOS")->asInteger() > 0 || campoDe(ds, "TOTAL_PAGO")->asFloat() > 0) {
        Messages::warning(QStringLiteral("Lançamento possui pagamentos. Estorne-os antes de excluir."));
        abortSilently();
    }
    // The password is asked only after a yes, because || stops at the first refusal. Either
    // refusal ends the method with the list untouched.
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir este registro ?")) || !askMasterPassword(nullptr, QStringLiteral("Excluir uma conta a pagar do fornecedor")))
        abortSilently();
    // The list may be older than a payment another workstation made meanwhile.
    const int id = campoDe(ds, "ID")->asInteger();
    // The deletion goes in as a callback, so excluirTitulo decides whether it runs. The callback
    // receives only the dataset, not the ID, so ds must not be moved between reading id and this
    // call.
    const bool excluiu = Settlement::excluirTitulo(
        PayableSettlement::livro(), id, campoDe(ds, "ID_EMPRESA")->asInteger(),
        [&] { return AbasCliente::excluirComAuditoria(ds, QStringLiteral("Lancamento_A_Pagar")); });
    // The list is reloaded even when nothing was deleted, which brings in whatever changed
    // meanwhile; the empty text then keeps the success message away.
    reabrirContasPagar(0, excluiu ? QStringLiteral("Registro excluido com sucesso.") : QString());
}

// --- pay, reverse, receipt, recalculate -----------------------------------------------------------

void ContasPagarFornecedor::sbPagarContasAPagarClick()
{
    ClientDataSet *ds = lancamentos();
    TfLancamentosAPagarBaixa::Chamada chamada;
    // An empty list is not refused here but passed on as a flag, and the row's fields are read
    // only when there is a row.
    chamada.listaVazia = semRegistros(ds);
    if (!chamada.listaVazia) {
        chamada.idLancamento = campoDe(ds, "ID")->asInteger();
        chamada.idFornecedor = campoDe(ds, "ID_FORNECEDOR")->asInteger();
        chamada.vencimento = campoDe(ds, "DT_VENCIMENTO")->asDate();
        chamada.saldo = campoDe(ds, "xSaldo")->asFloat();
        chamada.indAutorizacao = campoDe(ds, "IND_AUTORIZACAO")->asString();
        // The supplier's own account, when the company pays suppliers by theirs.
        chamada.idPlanoConta = f.fornecedor()->fieldByName(QStringLiteral("ID_PLANO_CONTA"))->asInteger();
    }
    // A false answer ends here without a reload, so the list, its row and the payments stay as
    // they were.
    if (!TfLancamentosAPagarBaixa::pagar(&f, chamada, TfLancamentosAPagarBaixa::Origem::Fornecedor))
        abortSilently();
    // A part payment is found again in the open list with its new payment; a payable paid in full
    // has left it.
    reabrirContasPagar(chamada.idLancamento, QStringLiteral("Registro Pago / Baixado com sucesso."));
}

void ContasPagarFornecedor::sbEstornarPagamentoClick()
{
    ClientDataSet *pg = pagamentosFornecedor();
    if (semRegistros(pg)) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
        abortSilently();
    }
    // Read before the reversal, which takes out the very row this comes from; it is needed
    // afterwards to find the payable again.
    const int idPagar = campoDe(pg, "ID_LANCAMENTO_A_PAGAR")->asInteger();
    // Only the user who paid, with the password and that user's cash open; the cash movement,
    // the statement row, the payment, the audit row and the totals go together or not at all.
    if (!PayableSettlement::estornar(campoDe(pg, "ID")->asInteger()))
        abortSilently();
    // Reopens the dataset without choosing a filter or touching the three list buttons, whereas
    // reabrirContasPagar would go back to the open list.
    ClientDataSet *ds = lancamentos();
    ds->close();
    ds->open();
    // The reversal can move a payable out of the settled list: 100 paid in two parts of 60 and 40
    // has a balance of 40 once the second is reversed. When it is not found, the payments are
    // closed, so none are shown under another payable.
    if (ds->locate(QStringLiteral("ID"), idPagar))
        payablesData().SelecionarLancamento_Pagar_Notas_PG(idPagar);
    else
        pagamentosFornecedor()->close();
    CalcularRegistrosTelaLancamentosAPagar();
}

void ContasPagarFornecedor::sbImprimirReciboClick()
{
    ImprimirComprovantePagamento();
}

// Fills the receivables receipt for a payment made to a supplier. Both datasets must stand on the
// same payable, because the due date, original value and balance come from ds, while the amounts
// of this payment come from pg.
void ContasPagarFornecedor::ImprimirComprovantePagamento()
{
    ClientDataSet *ds = lancamentos();
    ClientDataSet *pg = pagamentosFornecedor();
    if (semRegistros(ds) || semRegistros(pg)) {
        Messages::information(QStringLiteral("Nenhum registro de pagamento a ser visualizado."));
        abortSilently();
    }
    TfRelComprovantePagtoAReceber recibo;
    TfRelComprovantePagtoAReceber::Dados d;
    d.id = campoDe(pg, "ID")->asInteger();
    d.parcela = campoDe(pg, "PARCELA_PG")->asInteger();
    d.parcelaDe = campoDe(ds, "QTD_PAGTOS")->asInteger();
    // The receipt's customer fields carry the supplier here.
    d.idCliente = f.idFornecedor();
    d.nomeCliente = f.DBEditNome->text();
    d.vencimento = campoDe(ds, "DT_VENCIMENTO")->asDate();
    d.valorOriginal = campoDe(ds, "VALOR")->asFloat();
    d.pagamento = campoDe(pg, "DT_PAGAMENTO")->asDate();
    d.valorPago = campoDe(pg, "VALOR")->asFloat();
    d.desconto = campoDe(pg, "VALOR_DESCONTO")->asFloat();
    d.juros = campoDe(pg, "VALOR_JUROS")->asFloat();
    d.multa = campoDe(pg, "VALOR_MULTA")->asFloat();
    d.saldo = campoDe(ds, "xSaldo")->asFloat();
    d.tipoConta = QStringLiteral("Contas a Pagar");
    d.tipoPagamento = campoDe(pg, "lookupTipoPagamento")->asString();
    recibo.preencher(d);
    // The captions are changed after preencher, so that the supplier wording has the last word,
    // and before the preview, which shows them.
    recibo.rlClientePrimeiraVia->Caption = QStringLiteral("Fornecedor:");
    recibo.rlClienteSegundaVia->Caption = QStringLiteral("Fornecedor:");
    recibo.rlViaCliente->Caption = QStringLiteral("1ª Via - Fornecedor:");
    recibo.PreviewModal(&f);
}

void ContasPagarFornecedor::RecalcularTotaisdoItemselecionado1Click()
{
    ClientDataSet *ds = lancamentos();
    if (semRegistros(ds))
        return;
    // Kept in a variable because the reload below replaces the rows, and the same payable has to
    // be found again by its ID.
    const int id = campoDe(ds, "ID")->asInteger();
    PayableSettlement::recalcular(id);
    reabrirContasPagar(id, QStringLiteral("Registro recalculado o com sucesso."));
}

namespace {

// The initializer runs when the program loads and only registers the lambda; the lambda builds a
// separate page for the form it is given. The constant exists to make that call happen.
const bool paginaContasPagarFornecedor = supplierRegistryTabs().add(20, [](TfCadFornecedor &form) {
    auto *pagina = new ContasPagarFornecedor(form);
    // The tab must already have a layout at this point; adding the page to it gives the page its
    // parent.
    form.tshLancamentosAPagar->layout()->addWidget(pagina->montar());
    // Coming to the front runs the full preparation with the lookup lists, while moving to another
    // supplier only reloads the payables and returns to the open list. Both hold a plain pointer,
    // which is valid because the form owns the object.
    form.setPagina(form.tshLancamentosAPagar, {.mostrar = [pagina] { pagina->tshLancamentosAPagarShow(); },
                                               .navegou = [pagina] { pagina->sbMostrarSaldoClick(); }});
});

} // namespace
