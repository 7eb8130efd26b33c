/*
 * Runs the accounts payable screen over two datasets: the searched list from consulta(), whose
 * current row is the payable acted on, and pagamentos(), the payments of that row. The constructor
 * hands the shared base a configuration and adds the supplier, cheque and account widgets; later
 * searches come in through pesquisarPeriodo and pesquisarCampos, and each move of the cursor
 * reloads payments, totals and status. Paying takes two steps: ac_incluirExecute checks the
 * payable and opens a blank payment, then ac_salvarExecute validates it and settles through
 * baixar. Refusals end in abortSilently, and the code after such a call relies on it not
 * returning. Actions that change a payable reload the list afterwards and, where the row still
 * exists, return to it by ID.
 */
#include "finance/accounts/payables/LancamentosAPagar.h"
#include "core/ScreenRights.h"

#include "core/Mensagem.h"
#include "core/ParamRelDinamico.h"
#include "core/ScreenRegistry.h"
#include "core/SenhaMaster.h"
#include "finance/accounts/payables/LancamentosAPagarCad.h"
#include "finance/accounts/payables/LancamentosAPagar_BaixaEmLote.h"
#include "finance/accounts/payables/PayableSettlement.h"
#include "finance/accounts/payables/PayablesData.h"
#include "finance/accounts/payables/RelLancamentosAPagar.h"
#include "finance/accounts/receivables/PaymentFields.h"
#include "finance/accounts/receivables/RelComprovantePagtoAReceber.h"
#include "finance/accounts/reports/ParamRelFinanceiro.h"
#include "finance/banking/cheques/ConsultaChequesInternos.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/AppLook.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "finance/FinanceReportsData.h"
#include "data/ClientSession.h"
#include "data/BusinessClock.h"
#include "data/FinanceLookups.h"
#include "data/AuxiliaryQueries.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace PayableSettlement;

namespace {

// Each entry gives the label shown, the SQL column with its table alias, the plain field name and,
// where it is not ordinary text, the kind of value. The alias carries meaning: pesquisarCampos
// treats a column starting with "F." as a supplier search, so the supplier ID, written as
// LAP.ID_FORNECEDOR, counts as a search on the payable.
const QVector<TfLancamentosContas::CampoPesquisa> kCampos = {
    {"Nome Fantasia", "F.NOMEFANTASIA", "NOMEFANTASIA"},
    {"Razão Social", "F.RAZAOSOCIAL", "RAZAOSOCIAL"},
    {"ID do Fornecedor", "LAP.ID_FORNECEDOR", "ID_FORNECEDOR", SearchCondition::Kind::Number},
    // A document is found typed with or without its punctuation, through its column's index.
    {"CPF do Fornecedor", "F.CPF", "CPF", SearchCondition::Kind::Document},
    {"CNPJ do Fornecedor", "F.CNPJ", "CNPJ", SearchCondition::Kind::Document},
    {"Numero da Nota", "LAP.NUM_NOTA", "NUM_NOTA"},
    {"Numero do Documento", "LAP.NUM_DOCUMENTO", "NUM_DOCUMENTO"},
};

// Open balance as an SQL expression, in parentheses so that a comparison can follow it directly.
// With a value of 1000, fine 20, interest 10, discount 30 and 400 paid it gives 600. The LAP
// prefix must agree with the alias set in the constructor's configuration, and
// AtualizaLancamentosAPagarFornecedorSaldo repeats the same sum without the prefix, so a change to
// one belongs in both.
const QString kSaldo = QStringLiteral(
    " (LAP.VALOR + LAP.TOTAL_MULTA + LAP.TOTAL_JUROS - LAP.TOTAL_DESCONTO - LAP.TOTAL_PAGO) ");

using ParamRelFinanceiro::campo;
using ParamRelFinanceiro::dataTexto;
using ParamRelFinanceiro::valor;
using ParamRelFinanceiro::vazio;

void janelaPagar(const QString &texto)
{
    Settlement::janela(texto, QStringLiteral("Modulo - CONTAS À PAGAR"));
}

} // namespace

// The configuration is built inside the initialiser list because the base class needs it before
// this body runs. The body then counts on widgets the base has already made, such as Grid,
// GroupBox1 and rodapePesquisa, and finishes by loading a first list so that the screen does not
// open empty-handed.
TfLancamentosAPagar::TfLancamentosAPagar(QWidget *owner)
    : TfLancamentosContas(
          [] {
              Config c;
              c.consulta = payablesData().cdsConsulta_A_Pagar;
              c.pagamentos = payablesData().cdsLancamento_A_Pagar_PG;
              c.alias = QStringLiteral("LAP");
              c.saldoSql = kSaldo;
              c.campos = kCampos;
              c.rotuloPeriodo = QStringLiteral("Período de :");
              c.totalValor = {QStringLiteral("Total A Pagar :"), "LTotalAPagar"};
              c.totalPago = {QStringLiteral("Total Pago :"), "LTotalPago"};
              c.tituloLancamento = QStringLiteral("  Lançamento a Pagar  ");
              c.situacao = {QString(), "LStatus"};
              c.nomeGradePagamentos = "JvDBUltimGrid3";
              // Columns and titles are paired by position, twelve of each. A column added, moved
              // or removed here needs the same change in titulosPagamentos, or the headings shift
              // against the data.
              c.colunasPagamentos = {
                  QStringLiteral("DT_PAGAMENTO"), QStringLiteral("PARCELA_PG"), QStringLiteral("VALOR"),
                  QStringLiteral("TAXA_DESCONTO"), QStringLiteral("VALOR_DESCONTO"),
                  QStringLiteral("TAXA_JUROS"), QStringLiteral("VALOR_JUROS"),
                  QStringLiteral("TAXA_MULTA"), QStringLiteral("VALOR_MULTA"), QStringLiteral("DIAS_PG"),
                  QStringLiteral("lookupTipoPagamento"), QStringLiteral("lookupPlanoConta")};
              c.titulosPagamentos = {
                  QStringLiteral("Dt.Pagamento"), QStringLiteral("Pagto. Nº"),
                  QStringLiteral("Valor Pago"), QStringLiteral("Taxa Desc."),
                  QStringLiteral("Valor Desconto"), QStringLiteral("Taxa Juros"),
                  QStringLiteral("Valor Juros"), QStringLiteral("Taxa Multa"),
                  QStringLiteral("Valor Multa"), QStringLiteral("Dias"),
                  QStringLiteral("Tipo de Pagamento"), QStringLiteral("Plano de Contas")};
              c.ordemTotaisPagamentos = {Soma::Desconto, Soma::Juros, Soma::Multa, Soma::Pago};
              c.nomeTotalPagoLanc = "LTotalPagoLanc";
              return c;
          }(),
          owner)
{
    setObjectName(QStringLiteral("fLancamentosAPagar"));
    setWindowTitle(QStringLiteral("Contas à Pagar"));
    // These members are second names for widgets the base has created from the configuration. They
    // point to the same objects, so nothing here creates or deletes them.
    LTotalAPagar = m_totalValor;
    LTotalPago = m_totalPago;
    LTotalPagoLanc = m_totalPagoLanc;
    LStatus = m_situacao;
    JvDBUltimGrid3 = gradePagamentos;
    // Fourteen fields and fourteen headings, again matched by position. xAutorizado has to stay
    // first, because the end of the constructor hides column 0 by its index and not by its name.
    Grid->dataModel()->setColumns(
        {QStringLiteral("xAutorizado"), QStringLiteral("NOMEFANTASIA"), QStringLiteral("PARCELA"),
         QStringLiteral("PARCELA_DE"), QStringLiteral("DT_VENCIMENTO"), QStringLiteral("VALOR"),
         QStringLiteral("xTotalAPagar"), QStringLiteral("xTotal_Pago"),
         QStringLiteral("xSaldoAPagar"), QStringLiteral("NUM_NOTA"),
         QStringLiteral("NUM_DOCUMENTO"), QStringLiteral("DT_ULT_PAGTO"),
         QStringLiteral("TIPODEDOCUMENTOS"), QStringLiteral("DT_EMISSAO")},
        {QStringLiteral("Autorizado"), QStringLiteral("Nome Fantasia"), QStringLiteral("Parcela"),
         QStringLiteral("De"), QStringLiteral("Dt.Vencimento"), QStringLiteral("Valor"),
         QStringLiteral("Total a Pagar"), QStringLiteral("Total Pago"),
         QStringLiteral("Saldo a Pagar"), QStringLiteral("Núm. Nota"),
         QStringLiteral("Documento"), QStringLiteral("Dt.Últ.Pagto."),
         QStringLiteral("Tipo de Documento"), QStringLiteral("Dt.Emissão")});
    ac_incluir->setText(QStringLiteral("&Pagar"));
    ac_imprimir->setText(QStringLiteral("Recibo"));

    sbBaixarEmLote->setToolTip(QStringLiteral("Filtro rápido para registros já selecionados em tela."));
    sbAutorizar = new QPushButton(QStringLiteral("Autorizar Pagamento"), pagConsulta);
    sbAutorizar->setObjectName(QStringLiteral("sbAutorizar"));
    rodapePesquisa->addWidget(sbAutorizar, 1, 5);

    // --- data page: the supplier, the notes and the own cheque --------------------------------
    DBEditIDFornecedor = somenteLeitura("DBEditIDFornecedor", "ID_FORNECEDOR", 70);
    DBEditNomeFornecedor = somenteLeitura("DBEditNomeFornecedor", "NOMEFANTASIA", 300);
    DBEditObs = somenteLeitura("DBEditObs", "OBS", 520);
    linhaChaveNome(3, QStringLiteral("Fornecedor"), DBEditIDFornecedor, DBEditNomeFornecedor);
    gradeLancamento->addWidget(new QLabel(QStringLiteral("Observações"), gbLancamento), 4, 0);
    gradeLancamento->addWidget(DBEditObs, 4, 1, 1, 3);
    gradeLancamento->addLayout(layoutSituacao, 3, 4, 1, 2);

    // The own cheque of the payment being entered or of the payment clicked.
    QWidget *conteudo = GroupBox1->parentWidget();
    // The group shares its parent with GroupBox1 and is inserted further down at index 1 of the
    // top row, directly after the row's first item. Its edits are plain line edits and not bound
    // to a dataset, which is why the code fills and clears them by hand through mostrarCheque and
    // limparCheque.
    auto *cheque = new QGroupBox(QStringLiteral("Dados Cheque :"), conteudo);
    cheque->setObjectName(QStringLiteral("gbCheque"));
    cheque->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto *chequeLayout = new QGridLayout(cheque);
    auto chequeEdit = [cheque](const char *nome, int largura) {
        auto *e = new QLineEdit(cheque);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaximumWidth(largura);
        return e;
    };
    DBEditIDCheque = chequeEdit("DBEditIDCheque", 80);
    sbConsultaCheque = new QPushButton(QStringLiteral("..."), cheque);
    sbConsultaCheque->setObjectName(QStringLiteral("sbConsultaCheque"));
    sbConsultaCheque->setMaximumWidth(30);
    edtContaCheque = chequeEdit("edtContaCheque", 110);
    edtNumCheque = chequeEdit("edtNumCheque", 80);
    edtValorCheque = chequeEdit("edtValorCheque", 90);
    edtEmissaoCheque = chequeEdit("edtEmissaoCheque", 90);
    // Only the cheque's ID can be typed. The other four fields show what mostrarCheque found for
    // it, and ac_salvarExecute later takes the cheque number from one of them.
    for (QLineEdit *e : {edtContaCheque, edtNumCheque, edtValorCheque, edtEmissaoCheque})
        e->setReadOnly(true);
    chequeLayout->addWidget(new QLabel(QStringLiteral("ID Cheque  :"), cheque), 0, 0);
    auto *idCheque = new QHBoxLayout;
    idCheque->addWidget(DBEditIDCheque);
    idCheque->addWidget(sbConsultaCheque);
    chequeLayout->addLayout(idCheque, 0, 1);
    // Row 5 holds no widget; it takes up the spare height, so that rows 0 to 4 stay together at
    // the top of the group.
    chequeLayout->setRowStretch(5, 1);
    chequeLayout->addWidget(new QLabel(QStringLiteral("Nº da Conta"), cheque), 1, 0);
    chequeLayout->addWidget(edtContaCheque, 1, 1);
    chequeLayout->addWidget(new QLabel(QStringLiteral("Nº do Cheque"), cheque), 2, 0);
    chequeLayout->addWidget(edtNumCheque, 2, 1);
    chequeLayout->addWidget(new QLabel(QStringLiteral("Valor"), cheque), 3, 0);
    chequeLayout->addWidget(edtValorCheque, 3, 1);
    chequeLayout->addWidget(new QLabel(QStringLiteral("Emissão"), cheque), 4, 0);
    chequeLayout->addWidget(edtEmissaoCheque, 4, 1);
    linhaTopo->insertWidget(1, cheque);

    // The account the payment is booked to.
    DBLboxPlano_Contas = new QComboBox(GroupBox1);
    // The list stays empty until FormShow fills it, with the description as text and the account's
    // ID as item data. Selecting and saving work through that ID, not through the position in the
    // list.
    DBLboxPlano_Contas->setObjectName(QStringLiteral("DBLboxPlano_Contas"));
    DBLboxPlano_Contas->setMinimumWidth(200);
    camposPagamento->addWidget(new QLabel(QStringLiteral("Plano de Contas"), GroupBox1), 2, 0);
    camposPagamento->addWidget(DBLboxPlano_Contas, 2, 1);
    Pagamento->ocultarExtras();

    Handlers::connect(sbAutorizar, &QPushButton::clicked, this, [this] { sbAutorizarClick(); });
    Handlers::connect(DBEditIDCheque, &QLineEdit::returnPressed, this,
                      [this] { DBEditIDChequeKeyPress(); });
    Handlers::connect(sbConsultaCheque, &QPushButton::clicked, this, [this] { sbConsultaChequeClick(); });
    Handlers::connect(JvDBUltimGrid3, &QAbstractItemView::clicked, this,
                      [this] { JvDBUltimGrid3CellClick(); });

    // Creation: the payables of the period the boxes propose.
    payablesData().SelecionarLancamento_A_Pagar_Periodo(
        QStringLiteral("LAP.DT_VENCIMENTO"), dtpInicio->date(), dtpFinal->date(),
        QStringLiteral(" and LAP.ID_EMPRESA = %1 ").arg(empresa()),
        QStringLiteral(" Order By LAP.DT_VENCIMENTO,F.NOMEFANTASIA,TP.descricao "));
    CalcularRegistrosTela();
    // The company's settings have to be loaded before the next line reads one of them. Unless
    // IND_AUTORIZACAO is exactly "S", an empty value included, the authorisation column is hidden.
    clientSession().SelecionaConfig_Gerais_Empresa(empresa());
    Grid->setColumnHidden(0, configuracao("IND_AUTORIZACAO") != QLatin1String("S"));
    rgTipoPesquisaClick();
}

// The base's own show step runs first, so the visibility set here is what finally stands. The
// accounts offered are those of the current company whose SINAL is neither '+' nor 'n'; in SQL a
// null SINAL fails both comparisons and is left out as well.
void TfLancamentosAPagar::FormShow()
{
    TfLancamentosContas::FormShow();

    // Accounts usable for payments.
    financeLookups().SelecionaPlano_de_Contas_Crud(
        QStringLiteral(" and SINAL <> '+' and SINAL <> 'n' and ID_EMPRESA = %1").arg(empresa()),
        QStringLiteral(" order by DESCRICAO"));
    // The dataset is shared through financeLookups(), and the loop leaves its cursor past the last
    // row. The combo is cleared first, since showing the form again would otherwise list each
    // account twice.
    ClientDataSet *planos = financeLookups().cdsPlano_Conta;
    DBLboxPlano_Contas->clear();
    for (planos->first(); !planos->eof(); planos->next())
        DBLboxPlano_Contas->addItem(campo(planos, "DESCRICAO")->asString(),
                                    campo(planos, "ID")->asInteger());

    // Settling in batch and reversing a payment both depend on the right to include, the same
    // right that governs entering a payment.
    for (QWidget *w : std::initializer_list<QWidget *>{sbBaixarEmLote, sbEstornarPagamento})
        w->setVisible(NivelIncluir);
    // Hiding the button is only the visible half of this rule: sbAutorizarClick tests the same
    // flag again before it writes.
    sbAutorizar->setVisible(Usuario_Autoriza_Pagamentos);
    tbtnAlterar->setVisible(false);
    tbtnexcluir->setVisible(false);
    CalcularRegistrosTela();
    ajustaImprimir();
}

// Both dates come from the period boxes and are applied to the due date. The filter text is passed
// on as a piece of SQL, so it must already be in the form the query expects, such as the
// constructor's " and LAP.ID_EMPRESA = ...".
void TfLancamentosAPagar::pesquisarPeriodo(const QString &filtros)
{
    payablesData().SelecionarLancamento_A_Pagar_Periodo(
        QStringLiteral("LAP.DT_VENCIMENTO"), dtpInicio->date(), dtpFinal->date(), filtros,
        QStringLiteral(" Order By LAP.DT_VENCIMENTO,F.NOMEFANTASIA"));
}

void TfLancamentosAPagar::pesquisarCampos(const QString &condicao, const QVariantList &parametros)
{
    // A search on the supplier's columns is read from the supplier, through its indexes.
    const TfFormBase::CampoPesquisa *campo = campoPesquisaAtual();
    // The alias decides which way the query goes: "F.CNPJ" gives true and "LAP.NUM_NOTA" gives
    // false. With no search field selected the pointer is null, and the test gives false without
    // reading it. The searched values travel in parametros, apart from the condition text.
    const bool doFornecedor = campo && campo->coluna.startsWith(QLatin1String("F."));
    payablesData().SelecionarLancamento_A_Pagar(
        condicao, QStringLiteral(" Order By LAP.DT_VENCIMENTO,F.NOMEFANTASIA "), parametros,
        doFornecedor);
}

// totalizar() leads here, so a fresh search ends with the cursor on the last row and not on the
// one the user had. Code that needs a particular payable afterwards has to locate it by ID, as
// ac_alterarExecute does.
void TfLancamentosAPagar::CalcularRegistrosTela()
{
    totalizarConsulta();
    // The walk over the list leaves the last row current: its last rows are read backwards,
    // the rows before them come while the screen is idle (the totals follow them).
    ClientDataSet *ds = consulta();
    if (ds->active() && !ds->isEmpty())
        ds->last();
}

void TfLancamentosAPagar::carregarPagamentos()
{
    ClientDataSet *ds = consulta();
    // With no payable current, the payments dataset is closed. Left open, it would go on showing
    // the payments of the payable that was selected before.
    if (vazio(ds)) {
        if (pagamentos()->active())
            pagamentos()->close();
        return;
    }
    payablesData().SelecionarLancamento_Pagar_Notas_PG(campo(ds, "ID")->asInteger());
}

void TfLancamentosAPagar::AlterarStatusPagamento()
{
    mostrarSituacao();
}

// The order matters: the payments of the current row are loaded first, so that the totals and the
// status that follow belong to this payable and not to the previous one.
void TfLancamentosAPagar::atualizarTelaCadastro()
{
    carregarPagamentos();
    totalizarPagamentos();
    AlterarStatusPagamento();
}

// The data page follows the cursor on either page.
void TfLancamentosAPagar::aposNavegar()
{
    atualizarTelaCadastro();
}

bool TfLancamentosAPagar::estornarPagamento(int idPagamento)
{
    return estornar(idPagamento);
}

void TfLancamentosAPagar::pagCadastroShow()
{
    ajustaImprimir();
    PaymentFields::escrever(Pagamento->edtSaldoARestar, saldoAtual(), 2);
    AlterarStatusPagamento();
}

// --- own cheque ------------------------------------------------------------------------------

void TfLancamentosAPagar::limparCheque(const QString &id)
{
    // The key field receives the given text while the other fields are emptied. Viewing and
    // cancelling pass nothing and leave it blank; a new payment passes "0", which ac_salvarExecute
    // reads as cheque key 0, the same value ac_incluirExecute puts in the payment row.
    DBEditIDCheque->setText(id);
    for (QLineEdit *e : {edtContaCheque, edtNumCheque, edtValorCheque, edtEmissaoCheque})
        e->clear();
}

// Reloads the shared dataset of issued cheques with the one key and copies its row to the screen.
// When nothing is found it returns before writing to the fields, so the callers that warn the user
// call limparCheque themselves. "Order By 13,10" sorts by column position, so it depends on the
// order of the columns in that query.
bool TfLancamentosAPagar::mostrarCheque(int idCheque)
{
    // The typed key is read as a number before it reaches the query.
    financeReportsData().SelectionaRelChequeInternosEmitidos(QStringLiteral(" and CHI.ID=%1").arg(idCheque),
                                                     QStringLiteral(" Order By 13,10"));
    ClientDataSet *ch = financeReportsData().cdsRelChequesEmitidos;
    if (vazio(ch))
        return false;
    DBEditIDCheque->setText(campo(ch, "ID")->asString());
    edtContaCheque->setText(campo(ch, "BCONTA_NUMCONTA")->asString());
    edtNumCheque->setText(campo(ch, "NUM_CHEQUE")->asString());
    edtValorCheque->setText(valor(campo(ch, "VALOR")->asFloat()));
    edtEmissaoCheque->setText(dataTexto(campo(ch, "EMISSAO")->asDate()));
    return true;
}

void TfLancamentosAPagar::DBEditIDChequeKeyPress()
{
    bool ok = false;
    // Surrounding blanks are accepted, so " 125 " becomes 125. An empty text or "12a" sets ok to
    // false, and the warning follows without a query being run.
    const int id = DBEditIDCheque->text().trimmed().toInt(&ok);
    if (ok && mostrarCheque(id))
        return;
    Messages::warning(QStringLiteral("Atenção...\nID do cheque não encontrado."));
    limparCheque(QStringLiteral("0"));
    // Account, number and value go to "0" as they do for a new payment, while the issue date stays
    // blank, having no zero to show.
    edtContaCheque->setText(QStringLiteral("0"));
    edtNumCheque->setText(QStringLiteral("0"));
    edtValorCheque->setText(QStringLiteral("0"));
}

void TfLancamentosAPagar::sbConsultaChequeClick()
{
    // The flag is declared outside the block because the dialog is destroyed at the closing brace.
    // The chosen cheque outlives it: it is the current row of a dataset held by
    // financeReportsData().
    bool confirmou = false;
    {
        TfConsultaChequesInternos consultaCheque(this);
        ModalRunner::exec(&consultaCheque);
        confirmou = consultaCheque.Confirmou;
    }
    // A lookup closed unconfirmed changes no cheque.
    if (!confirmou)
        return;
    ClientDataSet *ch = financeReportsData().cdsRelChequesEmitidos;
    if (vazio(ch)) {
        limparCheque(QStringLiteral("0"));
        return;
    }
    // The ID is read before the call starts, which is needed because mostrarCheque reloads the
    // very dataset it comes from.
    mostrarCheque(campo(ch, "ID")->asInteger());
}

void TfLancamentosAPagar::JvDBUltimGrid3CellClick()
{
    ClientDataSet *pg = pagamentos();
    // While a payment is being entered, the cheque fields belong to it. A click on an older
    // payment must not replace them, since saving reads the cheque from those fields.
    if (vazio(pg) || pg->isEditing())
        return;
    if (!mostrarCheque(campo(pg, "ID_CHEQUE_INTERNO")->asInteger())) {
        Messages::warning(QStringLiteral("Atenção...\nID do cheque não encontrado."));
        limparCheque(QStringLiteral("0"));
    }
}

// --- viewing and navigating -----------------------------------------------------------------

void TfLancamentosAPagar::ac_visualizarExecute()
{
    if (vazio(consulta())) {
        Messages::information(QStringLiteral("Nenhum registro a ser visualizado."));
        return;
    }
    // The entry fields are hidden and the last cheque is cleared before the page changes, so that
    // nothing of an earlier payment shows beside this payable. The data is reloaded only if the
    // base really moved to the data page.
    VisualizarEditsPagamentos(false);
    limparCheque();
    TfFormBase::ac_visualizarExecute();
    PaginaExtra->setVisible(false);
    if (Paginas->currentWidget() == pagCadastro)
        atualizarTelaCadastro();
    ajustaImprimir();
}

// --- paying -----------------------------------------------------------------------------------

void TfLancamentosAPagar::ac_incluirExecute()
{
    // All the refusals come before the base opens the new payment, so a payable that may not be
    // paid leaves no half-made row behind. They run in this order: an empty list, the
    // authorisation, the account, the open balance.
    ClientDataSet *ds = consulta();
    if (vazio(ds)) {
        janelaPagar(QStringLiteral("Atenção...Nenhum Registro para ser Pago / Baixado."));
        abortSilently();
    }
    if (!conferirAutorizacao(campo(ds, "IND_AUTORIZACAO")->asString()))
        abortSilently();
    const int plano = planoContaPagamento(campo(ds, "ID_PLANO_CONTA")->asInteger());
    // The payments are loaded again before the balance is tested, so the decision does not rest on
    // rows from an earlier selection.
    carregarPagamentos();
    if (!emAberto(saldoAtual())) {
        Messages::warning(QStringLiteral("Atenção...\nLançamento já Saldado, não pode ser mais pago."));
        abortSilently();
    }
    atualizarTelaCadastro();
    // The base's step opens the new row in the payments dataset, which is the form's main dataset.
    // The fields below can only be set after it, and ac_salvarExecute later checks that this row
    // is still being edited.
    TfFormBase::ac_incluirExecute();
    PaginaExtra->setVisible(false);
    // findData gives -1 when the payable's account is not among those FormShow loaded, and the
    // combo then shows no account.
    DBLboxPlano_Contas->setCurrentIndex(DBLboxPlano_Contas->findData(plano));
    ClientDataSet *pg = pagamentos();
    // Rates and amounts start at 0 and not null, so the row holds numbers from the start even
    // where the user types nothing.
    for (const char *zero : {"TAXA_JUROS", "VALOR_JUROS", "TAXA_MULTA", "VALOR_MULTA",
                             "TAXA_DESCONTO", "VALOR_DESCONTO", "VALOR_OUTROS"})
        campo(pg, zero)->setAsFloat(0);
    campo(pg, "ID_PLANO_CONTA")->setAsInteger(plano);
    campo(pg, "ID_CHEQUE_INTERNO")->setAsInteger(0);
    // The date comes from the business clock and is read once, so the dataset and the date box
    // cannot end up on different days around midnight.
    const QDate hoje = businessClock().agora().date();
    campo(pg, "DT_PAGAMENTO")->setAsDate(hoje);
    JvDBDateEditPagamento->setDate(hoje);
    // No payment type is proposed. Index -1 is what ac_salvarExecute refuses, so the user has to
    // choose one.
    dblTipoPagamento->setCurrentIndex(-1);
    limparCheque(QStringLiteral("0"));
    for (QLineEdit *e : {edtContaCheque, edtNumCheque, edtValorCheque})
        e->setText(QStringLiteral("0"));
    // The balance is handed over first; then the amounts are zeroed, the value to pay is worked
    // out and, last, what remains after it.
    Pagamento->setSaldo(saldoAtual());
    Pagamento->zerar();
    Pagamento->CalcularValorAPagar();
    Pagamento->CalcularSaldoARestar();
    VisualizarEditsPagamentos(true);
    dblTipoPagamento->setFocus();
}

void TfLancamentosAPagar::ac_salvarExecute()
{
    ClientDataSet *ds = consulta();
    ClientDataSet *pg = pagamentos();
    // Without a payment being entered or without a current payable there is nothing to save, and
    // the call ends without a message.
    if (!pg->isEditing() || vazio(ds))
        return;
    // An excess has to be explained as interest or fine. To pay 105 on a balance of 100, 5 is
    // entered as interest: by the formula in kSaldo, 100 + 5 - 105 closes the payable at 0.
    if (Pagamento->excedeLimite()) {
        Messages::warning(QStringLiteral("Atenção...\nPara pagar um valor maior que o Saldo, jogue o "
                                         "acréscimo em Juros ou Multa."));
        abortSilently();
    }
    const QDate data = JvDBDateEditPagamento->date();
    if (!confirmarDataSeguranca(data))
        abortSilently();
    // Written as "not greater than zero", the test also refuses a value that is not a number,
    // which "less than or equal to zero" would let pass.
    if (!(Pagamento->valorAPagar() > 0)) {
        Messages::warning(
            QStringLiteral("Atenção...\nNão é permitido pagamento menor ou igual a zero (0)."));
        abortSilently();
    }
    if (dblTipoPagamento->currentIndex() < 0) {
        Messages::warning(QStringLiteral("Atenção...\nO campo Tipo de Pagamento deve ser informado."));
        dblTipoPagamento->setFocus();
        abortSilently();
    }
    const int plano = DBLboxPlano_Contas->currentData().toInt();
    Destino destino = Destino::Caixa;
    // The destination is asked last, once the entered values have passed, and giving up here still
    // writes nothing. Caixa is only the variable's starting value.
    if (!Settlement::escolherDestino(destino))
        abortSilently();

    // The payable is copied out of the list row, because the list is reloaded before this method
    // ends and t.id is still needed to find the row again.
    Titulo t;
    t.id = campo(ds, "ID")->asInteger();
    t.idEmpresa = campo(ds, "ID_EMPRESA")->asInteger();
    t.idFornecedor = campo(ds, "ID_FORNECEDOR")->asInteger();
    t.nomeFornecedor = campo(ds, "NOMEFANTASIA")->asString();
    t.vencimento = campo(ds, "DT_VENCIMENTO")->asDate();
    t.parcela = campo(ds, "PARCELA")->asInteger();
    t.parcelaDe = campo(ds, "PARCELA_DE")->asInteger();
    t.numDocumento = campo(ds, "NUM_DOCUMENTO")->asString();
    // The type needs its namespace here: inside this class the plain name Pagamento means the
    // member widget.
    PayableSettlement::Pagamento p = Pagamento->pagamento();
    p.data = data;
    p.idTipoPagamento = dblTipoPagamento->currentData().toInt();
    // toInt gives 0 for blank or non-numeric text, so an empty cheque field is saved the same way
    // as "0".
    p.idChequeInterno = DBEditIDCheque->text().trimmed().toInt();
    p.numCheque = edtNumCheque->text().trimmed().toInt();
    const Textos textos = textosTela(t);
    // The statement entry is passed as a function so that baixar can run it as part of the
    // settlement. The function captures local variables by reference, so it must be run before
    // this method returns. A result of 0 means that no payment was made.
    const int id = baixar(t, textos, p, destino, plano, [&] {
        return lancarExtratoDebito(p.valor, textos.descricaoExtrato, textos.documentoExtrato, data,
                                   plano, p.numCheque);
    });
    if (id == 0)
        abortSilently(); // the payment stays on screen to be corrected or cancelled
    // The edited row served only as an entry form. baixar has already recorded the payment, so the
    // row is discarded and not posted; posting it would add the payment a second time. The reload
    // below brings in the recorded one.
    pg->cancel();
    limparCheque();
    VisualizarEditsPagamentos(false);
    showPage(pagConsulta);
    reabrirConsulta(t.id);
    carregarPagamentos();
    ajustaFoco();
}

void TfLancamentosAPagar::ac_cancelarExecute()
{
    // The cheque fields are not bound to the dataset, so cancelling the row does not reset them
    // and they are cleared separately.
    TfLancamentosContas::ac_cancelarExecute();
    limparCheque();
}

// --- change, delete, authorise, recalculate ---------------------------------------------------

void TfLancamentosAPagar::AtualizaLancamentosAPagarFornecedorSaldo()
{
    if (DBEditID->text().trimmed().isEmpty())
        return;
    // The payments are closed first, so that if the supplier has no open payable left, none of the
    // earlier ones stay on screen. Otherwise the payments of the row current after loading are
    // shown. The condition keeps balances above zero only: 500 with 500 paid is left out, 500 with
    // 499 paid stays.
    pagamentos()->close();
    payablesData().SelecionarLancamento_Pagar_Notas_IDFornecedor(
        DBEditIDFornecedor->text().toInt(),
        QStringLiteral(" and ID_EMPRESA = %1 and (VALOR + TOTAL_MULTA + TOTAL_JUROS - "
                       "TOTAL_DESCONTO - TOTAL_PAGO) > 0")
            .arg(empresa()));
    ClientDataSet *lanc = payablesData().cdsLancamento_A_Pagar;
    if (!vazio(lanc))
        payablesData().SelecionarLancamento_Pagar_Notas_PG(campo(lanc, "ID")->asInteger());
}

void TfLancamentosAPagar::ac_alterarExecute()
{
    ClientDataSet *ds = consulta();
    if (vazio(ds)) {
        janelaPagar(QStringLiteral("Atenção...Nenhum Registro para ser Alterado!"));
        abortSilently();
    }
    // The ID is kept in a variable that can change: a confirmed edit replaces it with the one the
    // dialog returns, and that is the row looked for after the new search.
    int id = campo(ds, "ID")->asInteger();
    const int fornecedor = campo(ds, "ID_FORNECEDOR")->asInteger();
    payablesData().SelecionarLancamento_Pagar_ID(id);
    bool confirmou = false;
    {
        TfLancamentosAPagarCad cad(this);
        // The dialog reads its mode from these fields, so they are set before it is run: neither
        // inserting nor paying, just changing the payable loaded above.
        cad.bInserir = false;
        cad.bPagar_Baixar = false;
        cad.id_fornecedor = fornecedor;
        cad.LNomeFantasia->setText(campo(ds, "NOMEFANTASIA")->asString());
        ModalRunner::exec(&cad);
        confirmou = cad.bConfirmar;
        if (confirmou)
            id = cad.iID;
    }
    if (confirmou) {
        AtualizaLancamentosAPagarFornecedorSaldo();
        Messages::information(QStringLiteral("Registro alterado com sucesso."));
    }
    // The search runs again even when the dialog was cancelled. It moves the cursor, so the
    // payable is located by ID afterwards, and the data page, if open, is refreshed from that row.
    bbLocalizarClick();
    consulta()->locate(QStringLiteral("ID"), id);
    if (Paginas->currentWidget() == pagCadastro)
        atualizarTelaCadastro();
}

void TfLancamentosAPagar::ac_excluirExecute()
{
    ClientDataSet *ds = consulta();
    if (vazio(ds)) {
        janelaPagar(QStringLiteral("Atenção...Nenhum Registro para ser Excluido."));
        abortSilently();
    }
    // Deleting it would leave its payments' cash and statement entries without their payable.
    if (campo(ds, "QTD_PAGTOS")->asInteger() > 0 || campo(ds, "TOTAL_PAGO")->asFloat() > 0) {
        // Either sign of a payment is enough to refuse, the count or the amount paid. The payments
        // have to be reversed one by one before the payable can go.
        Messages::warning(QStringLiteral("Lançamento possui pagamentos. Estorne-os antes de excluir."));
        abortSilently();
    }
    if (!askMasterPassword(nullptr, QStringLiteral("Excluir uma conta a pagar")))
        abortSilently();
    // The list may be older than a payment another workstation made meanwhile.
    const int id = campo(ds, "ID")->asInteger();
    // This local name hides the method empresa() for the rest of the function. The value is the
    // company stored in the payable, and both the check and the delete use it.
    const int empresa = campo(ds, "ID_EMPRESA")->asInteger();
    // The delete itself is passed as a function, so that excluirTitulo can look at the payable
    // again first and run it only if that check allows.
    const bool excluiu = Settlement::excluirTitulo(PayableSettlement::livro(), id, empresa, [&] {
        return payablesData().ExcluirRegContasAPagar(id, empresa, IDUsuario);
    });
    // The list is searched again whether or not the delete went through, because a refusal may
    // mean that the row on screen is out of date. The success message appears only after a real
    // delete.
    VisualizarEditsPagamentos(false);
    showPage(pagConsulta);
    bbLocalizarClick();
    if (excluiu)
        Messages::information(QStringLiteral("Atenção...\nRegistro excluido com sucesso."));
}

void TfLancamentosAPagar::sbAutorizarClick()
{
    ClientDataSet *ds = consulta();
    if (vazio(ds) || !Usuario_Autoriza_Pagamentos)
        return;
    // Both keys are read before the update, since reabrirConsulta reloads the list they come from.
    // The update is limited by ID and company together, and the log entry is written only after
    // it.
    const int id = campo(ds, "ID")->asInteger();
    const int idEmpresa = campo(ds, "ID_EMPRESA")->asInteger();
    auxiliaryQueries().ExecutaSQL_ExceptionDM2(
        QStringLiteral("UPDATE LANCAMENTO_A_PAGAR SET IND_AUTORIZACAO = 'S' WHERE ID = %1 "
                       "AND ID_EMPRESA = %2")
            .arg(id)
            .arg(idEmpresa));
    clientSession().ExecutaSQLLog(IDUsuario, QStringLiteral("U"),
                                  QStringLiteral("| ID:%1 | IND_AUTORIZACAO:\"S\"").arg(id),
                                  businessClock().agora(), QStringLiteral("Lancamento_A_Pagar"));
    reabrirConsulta(id);
}

void TfLancamentosAPagar::ac_recalculartotaisExecute()
{
    // The right is asked before anything is read or written. The name passed must match the entry
    // declared for this step at the end of the file.
    ScreenRights::exigirEscrita(this, "ac_recalculartotais");
    ClientDataSet *ds = consulta();
    if (vazio(ds))
        return;
    const int id = campo(ds, "ID")->asInteger();
    recalcular(id);
    reabrirConsulta(id);
    Messages::information(QStringLiteral("Totais recalculados com sucesso !!!"));
}

// --- prints ---------------------------------------------------------------------------------

void TfLancamentosAPagar::ac_imprimirExecute()
{
    ClientDataSet *ds = consulta();
    ClientDataSet *pg = pagamentos();
    if (vazio(ds))
        return;
    // The receipt covers one payment, the current row of the payments grid, so without payments
    // there is nothing to print.
    if (vazio(pg)) {
        Messages::information(QStringLiteral("Nenhum registro de pagamento a ser visualizado."));
        return;
    }
    TfRelComprovantePagtoAReceber recibo;
    TfRelComprovantePagtoAReceber::Dados d;
    d.id = campo(ds, "ID")->asInteger();
    d.parcela = campo(ds, "PARCELA")->asInteger();
    d.parcelaDe = campo(ds, "PARCELA_DE")->asInteger();
    // The receipt is shared with accounts receivable, so the supplier goes into its customer
    // fields. The captions are changed to "Fornecedor" after preencher, so that filling the form
    // cannot put the customer wording back.
    d.idCliente = campo(ds, "ID_FORNECEDOR")->asInteger();
    d.nomeCliente = campo(ds, "NOMEFANTASIA")->asString();
    d.vencimento = campo(ds, "DT_VENCIMENTO")->asDate();
    d.valorOriginal = campo(ds, "VALOR")->asFloat();
    d.pagamento = campo(pg, "DT_PAGAMENTO")->asDate();
    d.valorPago = campo(pg, "VALOR")->asFloat();
    d.desconto = campo(pg, "VALOR_DESCONTO")->asFloat();
    d.juros = campo(pg, "VALOR_JUROS")->asFloat();
    d.multa = campo(pg, "VALOR_MULTA")->asFloat();
    d.saldo = saldoAtual();
    d.tipoConta = QStringLiteral("Contas a Pagar");
    d.tipoPagamento = campo(pg, "lookupTipoPagamento")->asString();
    recibo.preencher(d);
    recibo.rlClientePrimeiraVia->Caption = QStringLiteral("Fornecedor:");
    recibo.rlClienteSegundaVia->Caption = QStringLiteral("Fornecedor:");
    recibo.rlViaCliente->Caption = QStringLiteral("1ª Via - Fornecedor:");
    recibo.PreviewModal(this);
}

void TfLancamentosAPagar::sbImprimirPagtosLancamentoClick()
{
    ClientDataSet *ds = consulta();
    ClientDataSet *pg = pagamentos();
    // A payment still being entered is refused as well, because its unsaved row is in the same
    // dataset that the report receives.
    if (vazio(ds) || vazio(pg) || pg->isEditing()) {
        Messages::information(QStringLiteral("Nenhum Registro a ser Visualizado."));
        abortSilently();
    }
    TfRelLancamentosAPagarPagamentos rel;
    rel.visualizar(this, ds, pg, "ID_FORNECEDOR", "NOMEFANTASIA");
}

void TfLancamentosAPagar::sbRelResumoPeriodoClick()
{
    ClientDataSet *ds = consulta();
    if (vazio(ds)) {
        Messages::warning(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        abortSilently();
    }
    TfParamRelDinamico escolha;
    // The generic parameter dialog gets its two options here, and their order counts: index 0, the
    // document number, is preselected, and index 1 makes the report call porNota() below.
    escolha.rgTipoParam->clear();
    escolha.rgTipoParam->addItem(QStringLiteral("Relatorio de Lançamento a Pagar - Nº Documento"));
    escolha.rgTipoParam->addItem(QStringLiteral("Relatorio de Lançamento a Pagar - Nº Nota"));
    escolha.rgTipoParam->setItemIndex(0);
    ModalRunner::exec(&escolha);
    if (!escolha.bConfirmado)
        return;
    TfRelLancamentosAPagar rel;
    rel.setDataSet(ds);
    rel.RLPeriodo->Caption = QStringLiteral("Período de : ") + dataTexto(dtpInicio->date())
                             + QStringLiteral(" à ") + dataTexto(dtpFinal->date())
                             + QStringLiteral("  - Filtro de Documento : ") + cboxFiltro->currentText()
                             + QStringLiteral("  - Filtro de Saldo : ") + cboxFiltroSaldo->currentText();
    if (escolha.rgTipoParam->itemIndex() == 1)
        rel.porNota();
    // The report works on the screen's own list and moves its cursor. The ID is noted before the
    // preview and located afterwards, so the user returns to the same payable.
    const int id = idAtual();
    rel.PreviewModal(this);
    ds->locate(QStringLiteral("ID"), id);
}

void TfLancamentosAPagar::sbBaixarEmLoteClick()
{
    ScreenRights::exigirEscrita(this, "sbBaixarEmLote");
    // The list file of an earlier batch is removed before the dialog is created, so the new batch
    // does not begin with old entries. If there is no such file, remove only returns false, which
    // does not matter here.
    QFile::remove(TfLancamentosAPagar_BaixaEmLote::arquivoLista());
    bool confirmou = false;
    {
        TfLancamentosAPagar_BaixaEmLote lote(this);
        ClientDataSet *ds = consulta();
        // The dialog receives the document number of the current payable, or an empty text when
        // the list is empty.
        lote.sQuadraLote = vazio(ds) ? QString() : campo(ds, "NUM_DOCUMENTO")->asString();
        ModalRunner::exec(&lote);
        confirmou = lote.bConfirmar;
    }
    if (confirmou)
        bbLocalizarClick();
}

// The registration happens in the initialiser, when the program loads and before any screen is
// opened. The variable exists only to make that call run.
static const bool registeredTfLancamentosAPagar = ScreenRegistry::add<TfLancamentosAPagar>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfLancamentosAPagar = ScreenRights::declararEscritas(
    "TfLancamentosAPagar",
    {
        {QStringLiteral("ac_recalculartotais"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("sbBaixarEmLote"), ScreenRights::Operacao::Alterar},
    });
