/*
 * Lists receivables by due period or by a searched field, shows one with its payments, and
 * settles, changes, deletes, recalculates and prints it. The state lies in two shared datasets,
 * the consultation and the payments of its current row, so the steps act on whichever row is
 * current and the payments must be loaded again when that row changes. A settlement runs from
 * ac_incluirExecute, which opens a payment for entry, through PreencherDados_Edit, which proposes
 * its values, to ac_salvarExecute, which hands them to baixar. Steps that change data run the
 * consultation again afterwards, and several of them return to the row by its ID.
 */
#include "finance/accounts/receivables/ReceivableColumns.h"
#include "core/ScreenRights.h"
#include "finance/accounts/receivables/LancamentosAReceber.h"

#include "core/ScreenRegistry.h"
#include "core/SenhaMaster.h"
#include "core/Utilities.h"
#include "finance/accounts/receivables/AlterarVariosCR.h"
#include "finance/accounts/receivables/LancamentosAReceberCad.h"
#include "finance/accounts/receivables/LancamentosAReceber_BaixaEmLote.h"
#include "finance/accounts/receivables/PaymentFields.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/accounts/receivables/RelComprovantePagtoAReceber.h"
#include "finance/accounts/receivables/RelLancamentosAReceber.h"
#include "finance/accounts/receivables/RelLancamentosAReceberPagamentos.h"
#include "finance/accounts/reports/ParamRelFinanceiro.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/AppLook.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "data/ClientSession.h"
#include "data/PostingAccounts.h"
#include "data/BusinessClock.h"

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

using namespace ReceivableSettlement;

namespace {

// The field search: the list's captions and the columns they compare.
const QVector<TfLancamentosContas::CampoPesquisa> kCampos = {
    {"Nome do Cliente", "C.NOME", "NOME"},
    {"Nome do Vendedor(a)", "V.NOME", "NOMEVENDEDOR"},
    {"ID do Cliente", "LAR.ID_CLIENTE", "ID_CLIENTE", SearchCondition::Kind::Number},
    // A document is found typed with or without its punctuation, through its column's index.
    {"CPF do Cliente", "C.CPF", "CPF", SearchCondition::Kind::Document},
    {"CNPJ do Cliente", "C.CNPJ", "CNPJ", SearchCondition::Kind::Document},
    {"ID do Cupom", "LAR.NUM_NOTA", "NUM_NOTA", SearchCondition::Kind::Number},
    {"Número do Documento", "LAR.NUM_DOCUMENTO", "NUM_DOCUMENTO"},
};

// The open balance as SQL: the value plus fine, interest, other charges and fees, less discount
// and payments. A value of 100 with a fine of 2, interest of 3, a discount of 5 and 60 paid leaves
// 40. It needs the LAR alias in the query, and the blanks at both ends let it be joined to other
// text.
const QString kSaldo = QStringLiteral(
    " (LAR.VALOR + LAR.TOTAL_MULTA + LAR.TOTAL_JUROS + LAR.TOTAL_OUTROS + LAR.TOTAL_HONORARIOS "
    "- LAR.TOTAL_DESCONTO - LAR.TOTAL_PAGO) ");

using ParamRelFinanceiro::campo;
using ParamRelFinanceiro::dataTexto;
using ParamRelFinanceiro::valor;

// A closed dataset counts as empty, and being tested first it spares isEmpty() the question. The
// methods below use this as their guard before reading fields of the current row.
bool semRegistros(const ClientDataSet *ds)
{
    return !ds->active() || ds->isEmpty();
}

} // namespace

// The base class needs its whole configuration before this constructor's body runs, so a lambda
// called on the spot builds it as an argument. The body then names the widgets the base created,
// adds those of this screen and loads the first list.
TfLancamentosAReceber::TfLancamentosAReceber(QWidget *owner)
    : TfLancamentosContas(
          [] {
              Config c;
              c.consulta = receivablesData().cdsConsulta_A_Receber;
              c.pagamentos = receivablesData().cdsLancamento_A_Receber_PG;
              c.alias = QStringLiteral("LAR");
              c.saldoSql = kSaldo;
              c.campos = kCampos;
              c.rotuloPeriodo = QStringLiteral("Vencimento de :");
              c.totalValor = {QStringLiteral("Total A Receber :"), "LTotalAReceber"};
              c.totalPago = {QStringLiteral("Total Recebido :"), "LTotalRecebido"};
              c.tituloLancamento = QStringLiteral("  Dados do Lançamento  ");
              c.situacao = {QString(), "lblStatus"};
              c.nomeGradePagamentos = "GridPagamentos";
              // Parallel to titulosPagamentos below, with 13 entries in each: a column added or
              // moved here needs its title at the same position there.
              c.colunasPagamentos = {
                  QStringLiteral("DT_PAGAMENTO"), QStringLiteral("PARCELA_PG"), QStringLiteral("VALOR"),
                  QStringLiteral("TAXA_DESCONTO"), QStringLiteral("VALOR_DESCONTO"),
                  QStringLiteral("TAXA_JUROS"), QStringLiteral("VALOR_JUROS"),
                  QStringLiteral("TAXA_MULTA"), QStringLiteral("VALOR_MULTA"), QStringLiteral("DIAS_PG"),
                  QStringLiteral("lookupTipoPagamento"), QStringLiteral("xValor_Honorarios"),
                  QStringLiteral("TAXA_HONORARIOS")};
              c.titulosPagamentos = {
                  QStringLiteral("Dt.Pagamento"), QStringLiteral("Pagto. Nº"),
                  QStringLiteral("Valor Pago"), QStringLiteral("Taxa Desc."),
                  QStringLiteral("Valor Desconto"), QStringLiteral("Taxa Juros"),
                  QStringLiteral("Valor Juros"), QStringLiteral("Taxa Multa"),
                  QStringLiteral("Valor Multa"), QStringLiteral("Dias"),
                  QStringLiteral("Tipo de Pagamento"), QStringLiteral("Valor Honorários"),
                  QStringLiteral("Taxa Honorários")};
              c.ordemTotaisPagamentos = {Soma::Juros, Soma::Multa, Soma::Pago, Soma::Desconto};
              c.nomeTotalPagoLanc = "LTotalPago";
              return c;
          }(),
          owner)
{
    setObjectName(QStringLiteral("fLancamentosAReceber"));
    setWindowTitle(QStringLiteral("Contas à Receber"));
    // These pointers are second names for widgets the base already built, not new widgets.
    LTotalAReceber = m_totalValor;
    LTotalRecebido = m_totalPago;
    LTotalPago = m_totalPagoLanc;
    lblStatus = m_situacao;
    GridPagamentos = gradePagamentos;
    // Fields and captions pair up by position, 16 of each, so both lists must change together.
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("ID_CLIENTE"), QStringLiteral("NUM_NOTA"),
         QStringLiteral("NUM_DOCUMENTO"), QStringLiteral("NOME"), QStringLiteral("PARCELA"),
         QStringLiteral("PARCELA_DE"), QStringLiteral("DT_VENCIMENTO"), QStringLiteral("VALOR"),
         QStringLiteral("xTotalAPagar"), QStringLiteral("xTotal_Pago"),
         QStringLiteral("xSaldoAPagar"), QStringLiteral("DT_ULT_PAGTO"),
         QStringLiteral("TIPODEDOCUMENTOS"), QStringLiteral("NOMEVENDEDOR"),
         QStringLiteral("xTipo_Lancamento")},
        {QStringLiteral("ID"), QStringLiteral("ID Cliente"), QStringLiteral("ID Cupom"),
         QStringLiteral("Nº Documento"), QStringLiteral("Nome"), QStringLiteral("Parcela"),
         QStringLiteral("De"), QStringLiteral("Dt.Vencimento"), QStringLiteral("Valor"),
         QStringLiteral("Total a Pagar"), QStringLiteral("Total Pago"),
         QStringLiteral("Saldo a Pagar"), QStringLiteral("Dt.Últ.Pagto."),
         QStringLiteral("Tipo de Documento"), QStringLiteral("Vendedor(a)"),
         QStringLiteral("Tipo Lançamento")});
    // The base's "new" action means receiving a payment on this screen, not creating a receivable,
    // hence the other caption.
    ac_incluir->setText(QStringLiteral("&Receber"));
    ac_imprimir->setText(QStringLiteral("Recibo"));
    tbtnAlterar->setVisible(false);

    sbAlterarVariosCR = new QPushButton(QStringLiteral("Alterar Contas em Lote"), pagConsulta);
    sbAlterarVariosCR->setObjectName(QStringLiteral("sbAlterarVariosCR"));
    rodapePesquisa->addWidget(sbAlterarVariosCR, 1, 5);

    // --- data page: the seller, the customer, grace and lateness -----------------------------
    DBEditIDVendedor = somenteLeitura("DBEditIDVendedor", "ID_VENDEDOR", 70);
    DBEditNomeVendedor = somenteLeitura("DBEditNomeVendedor", "NOMEVENDEDOR", 300);
    DBEditIDCliente = somenteLeitura("DBEditIDCliente", "ID_CLIENTE", 70);
    DBEditNomeCliente = somenteLeitura("DBEditNomeCliente", "NOME", 300);
    linhaChaveNome(3, QStringLiteral("Vendedor(a)"), DBEditIDVendedor, DBEditNomeVendedor);
    linhaChaveNome(4, QStringLiteral("Cliente"), DBEditIDCliente, DBEditNomeCliente);
    lblCarencia = new QLabel(gbLancamento);
    lblCarencia->setObjectName(QStringLiteral("lblCarencia"));
    lblDias = new QLabel(gbLancamento);
    lblDias->setObjectName(QStringLiteral("lblDias"));
    for (QLabel *l : {lblCarencia, lblDias})
        l->setFont(negrito);
    // Grace, lateness and situation stand one under another in rows 2 to 4, to the right of the
    // seller and customer rows.
    gradeLancamento->addWidget(lblCarencia, 2, 4, 1, 2);
    gradeLancamento->addWidget(lblDias, 3, 4, 1, 2);
    gradeLancamento->addLayout(layoutSituacao, 4, 4, 1, 2);

    Handlers::connect(sbAlterarVariosCR, &QPushButton::clicked, this,
                      [this] { sbAlterarVariosCRClick(); });
    // Changing the payment date changes the days counted, so the proposal is worked out again. The
    // signal also comes when the field merely loses focus or when no payment is being entered;
    // PreencherDados_Edit returns at once in the latter case.
    Handlers::connect(JvDBDateEditPagamento, &QDateEdit::editingFinished, this,
                      [this] { PreencherDados_Edit(); });

    // Creation: the receivables of the period the boxes propose.
    clientSession().SelecionaConfig_Gerais_Empresa(empresa());
    // The company's settings are selected just before this because campoNome(), evaluated for the
    // last argument, reads them to choose the name column.
    receivablesData().SelecionarLancamento_A_Receber_Periodo(
        QStringLiteral("LAR.DT_VENCIMENTO"), dtpInicio->date(), dtpFinal->date(),
        QStringLiteral(" And LAR.ID_EMPRESA=%1").arg(empresa()),
        QStringLiteral(" Order By LAR.DT_VENCIMENTO,C.NOME,TP.descricao "), campoNome());
    AtualizarTotais();
    rgTipoPesquisaClick();
}

// Chooses the customer column shown as the name: RAZAO when the company's settings hold exactly
// "S", otherwise NOME. A missing field, a closed settings dataset or any other value falls back to
// NOME.
QString TfLancamentosAReceber::campoNome() const
{
    const Field *razao = clientSession().cdsConfiguracoesGerais->findField(
        QStringLiteral("CONTA_RECEBER_VER_RAZAO"));
    return razao && clientSession().cdsConfiguracoesGerais->active() && razao->asString() == QLatin1String("S")
               ? QStringLiteral("RAZAO")
               : QStringLiteral("NOME");
}

void TfLancamentosAReceber::FormShow()
{
    TfLancamentosContas::FormShow();
    // The buttons that write are shown according to NivelIncluir each time the form is shown,
    // after the base step has run.
    for (QWidget *w : std::initializer_list<QWidget *>{sbAlterarVariosCR, sbBaixarEmLote,
                                                       sbEstornarPagamento})
        w->setVisible(NivelIncluir);
    // Repeated from the constructor because the base's FormShow has run since then; the button has
    // to stay hidden here.
    tbtnAlterar->setVisible(false);
    AtualizarTotais();
    ajustaImprimir();
}

void TfLancamentosAReceber::pesquisarPeriodo(const QString &filtros)
{
    // The period is measured on the due date; the remaining conditions arrive ready-made as SQL
    // text in filtros.
    receivablesData().SelecionarLancamento_A_Receber_Periodo(
        QStringLiteral("LAR.DT_VENCIMENTO"), dtpInicio->date(), dtpFinal->date(), filtros,
        QStringLiteral(" Order By LAR.DT_VENCIMENTO,C.NOME"), campoNome());
}

void TfLancamentosAReceber::pesquisarCampos(const QString &condicao, const QVariantList &parametros)
{
    // Read from the table of the column searched: its index finds the instalments.
    using Primeira = ReceivableColumns::ConsultationFirst;
    // This local hides the helper function campo() for the rest of the method. It is null when no
    // search field is current, and the column name then stays empty.
    const TfFormBase::CampoPesquisa *campo = campoPesquisaAtual();
    const QString coluna = campo ? campo->coluna : QString();
    // The alias before the dot decides: "C.CPF" reads from the customer first, "V.NOME" from the
    // seller, and "LAR.NUM_NOTA" or an empty name from the instalment. The column names in kCampos
    // must therefore keep these prefixes.
    const Primeira primeira = coluna.startsWith(QLatin1String("C.")) ? Primeira::Customer
                              : coluna.startsWith(QLatin1String("V.")) ? Primeira::Seller
                                                                       : Primeira::Instalment;
    // The condition and its values travel separately, the values in parametros rather than written
    // into the SQL text.
    receivablesData().SelecionarLancamento_A_Receber(
        condicao, QStringLiteral(" Order By LAR.DT_VENCIMENTO,C.NOME "), campoNome(), parametros,
        primeira);
}

void TfLancamentosAReceber::AtualizarTotais()
{
    totalizarConsulta();
}

void TfLancamentosAReceber::carregarPagamentos()
{
    ClientDataSet *ds = consulta();
    if (semRegistros(ds)) {
        // With no receivable current, the payments are closed so that those of an earlier row do
        // not remain on screen.
        if (pagamentos()->active())
            pagamentos()->close();
        return;
    }
    // Both the ID and the company come from the current row, so the consultation must already
    // stand on the wanted receivable.
    receivablesData().SelecionarLancamento_Receber_Cupom_PG(campo(ds, "ID")->asInteger(),
                                                            campo(ds, "ID_EMPRESA")->asInteger());
}

void TfLancamentosAReceber::AtualizarTelaCadastro()
{
    // Loading comes before adding up, since the totals are taken from the payments just read.
    carregarPagamentos();
    totalizarPagamentos();

    ClientDataSet *ds = consulta();
    const ReceivableCharges::Settings cfg = configuracoes();
    lblCarencia->setText(QStringLiteral("Dias de Carência : %1").arg(cfg.diasCarencia));
    if (semRegistros(ds)) {
        // Without a row there is no due date to count from: the days label is emptied, while the
        // situation is still refreshed.
        lblDias->clear();
        mostrarSituacao();
        return;
    }
    const QDate vencimento = campo(ds, "DT_VENCIMENTO")->asDate();
    const QDate hoje = businessClock().agora().date();
    // The count is shown without a sign, and the comparison below supplies the direction. Due on
    // the 10th and seen on the 15th gives 5 days late in red; due on the 20th gives 5 days ahead
    // in blue. On the due date itself the result is 0 days ahead, because the comparison is
    // strict.
    const int dias = std::abs(DiasEntreDatas(vencimento, hoje));
    if (hoje > vencimento) {
        lblDias->setText(QStringLiteral("Dias de atraso : ( %1 )").arg(dias));
        lblDias->setStyleSheet(QStringLiteral("color: red;"));
    } else {
        lblDias->setText(QStringLiteral("Dias adiantado : ( %1 )").arg(dias));
        lblDias->setStyleSheet(QStringLiteral("color: blue;"));
    }
    mostrarSituacao();
}

bool TfLancamentosAReceber::estornarPagamento(int idPagamento)
{
    return estornar(idPagamento);
}

// --- viewing and navigating -----------------------------------------------------------------

void TfLancamentosAReceber::ac_visualizarExecute()
{
    // The empty list is refused on the consultation page alone; the other page goes on and copes
    // with a missing row in AtualizarTelaCadastro.
    if (Paginas->currentWidget() == pagConsulta && semRegistros(consulta())) {
        Messages::information(QStringLiteral("Nenhum registro a ser visualizado."));
        return;
    }
    // Viewing is not settling, so the payment entry fields are put away before the page is shown.
    VisualizarEditsPagamentos(false);
    TfFormBase::ac_visualizarExecute();
    PaginaExtra->setVisible(false);
    // Tested after the base step, because that step may have changed the page.
    if (Paginas->currentWidget() == pagCadastro)
        AtualizarTelaCadastro();
    ajustaImprimir();
}

// --- settling -------------------------------------------------------------------------------

void TfLancamentosAReceber::ac_incluirExecute()
{
    if (semRegistros(consulta())) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum Registro para ser Pago / Baixado."));
        abortSilently();
    }
    postingAccounts().RetornaIDFixoPlanoConta_Conta_Receber();
    // The payments of the current row are loaded before the balance is examined, and a receivable
    // with nothing left open is turned away before any payment is started.
    carregarPagamentos();
    if (!emAberto(saldoAtual())) {
        Messages::warning(
            QStringLiteral("Atenção...\nLançamento já Saldado, não pode ser mais pago."));
        abortSilently();
    }
    // This reads the payments again into the dataset that is about to take the new one, so it must
    // come before the base step. Done afterwards, it would reload the dataset under the payment
    // being entered.
    AtualizarTelaCadastro();
    TfFormBase::ac_incluirExecute();
    PaginaExtra->setVisible(false);
    ClientDataSet *pg = pagamentos();
    // All ten rates and amounts of the new payment start at 0, so none of them is left without a
    // value.
    for (const char *zero : {"TAXA_JUROS", "VALOR_JUROS", "TAXA_MULTA", "VALOR_MULTA",
                             "TAXA_DESCONTO", "VALOR_DESCONTO", "TAXA_OUTROS", "VALOR_OUTROS",
                             "TAXA_HONORARIOS", "VALOR_HONORARIOS"})
        campo(pg, zero)->setAsFloat(0);
    const QDate hoje = businessClock().agora().date();
    // The date goes into the field and into the editor as well: PreencherDados_Edit reads the
    // editor, not the field.
    campo(pg, "DT_PAGAMENTO")->setAsDate(hoje);
    JvDBDateEditPagamento->setDate(hoje);
    // No payment type is preselected; ac_salvarExecute refuses to go on while the index is still
    // below 0.
    dblTipoPagamento->setCurrentIndex(-1);
    // Old entries are cleared before the proposal is made, since clearing afterwards would wipe
    // out the proposed values.
    Pagamento->zerar();
    PreencherDados_Edit();
    VisualizarEditsPagamentos(true);
    dblTipoPagamento->setFocus();
}

void TfLancamentosAReceber::PreencherDados_Edit()
{
    ClientDataSet *ds = consulta();
    // The date editor can call this at any time, so it acts only while a receivable is current and
    // a payment is being entered.
    if (semRegistros(ds) || !pagamentos()->isEditing())
        return;
    // The balance is set before propor, which is then given the due date, the chosen payment date,
    // the settings and the receivable's history.
    Pagamento->setSaldo(saldoAtual());
    Pagamento->propor(campo(ds, "DT_VENCIMENTO")->asDate(), JvDBDateEditPagamento->date(),
                      configuracoes(), {},
                      historico(campo(ds, "ID")->asInteger(),
                                campo(ds, "ID_EMPRESA")->asInteger()));
    // AtualizarTelaCadastro counts the days up to today. During a settlement they depend on the
    // payment date, so the text and colour worked out by the payment panel replace those labels.
    lblCarencia->setText(Pagamento->lblCarencia->text());
    lblDias->setText(Pagamento->lblDias->text());
    lblDias->setStyleSheet(Pagamento->lblDias->styleSheet());
}

void TfLancamentosAReceber::ac_salvarExecute()
{
    ClientDataSet *ds = consulta();
    ClientDataSet *pg = pagamentos();
    // Saving with no payment in entry, or with no receivable current, ends quietly without a
    // message.
    if (!pg->isEditing() || semRegistros(ds))
        return;
    Pagamento->conferirValor();
    // From here to the call of baixar, each refusal aborts before the payment is handed over,
    // leaving it on screen for correction.
    if (dblTipoPagamento->currentIndex() < 0) {
        Messages::warning(QStringLiteral("Atenção...\nO campo Tipo de Pagamento deve ser informado."));
        dblTipoPagamento->setFocus();
        abortSilently();
    }
    const QDate data = JvDBDateEditPagamento->date();
    if (!confirmarDataSeguranca(data))
        abortSilently();
    const int plano = postingAccounts().RetornaIDFixoPlanoConta_Conta_Receber();
    // Caixa is merely the starting value; escolherDestino receives the variable to fill in, and a
    // false answer stops the save.
    Destino destino = Destino::Caixa;
    if (!escolherDestino(destino))
        abortSilently();

    Titulo t;
    // The receivable is copied out of the current row, so baixar and the later reopening work from
    // these values and not from the dataset's position. t.id is still needed after the
    // consultation has been read again.
    t.id = campo(ds, "ID")->asInteger();
    t.idEmpresa = campo(ds, "ID_EMPRESA")->asInteger();
    t.nomeCliente = campo(ds, "NOME")->asString();
    t.vencimento = campo(ds, "DT_VENCIMENTO")->asDate();
    t.parcela = campo(ds, "PARCELA")->asInteger();
    t.parcelaDe = campo(ds, "PARCELA_DE")->asInteger();
    t.numDocumento = campo(ds, "NUM_DOCUMENTO")->asString();
    t.numNota = campo(ds, "NUM_NOTA")->asInteger();
    t.tipoLancamento = campo(ds, "TIPO_LANCAMENTO")->asString();
    // Inside the class the plain name Pagamento means the panel member, so the type has to be
    // written with its namespace.
    ReceivableSettlement::Pagamento p = Pagamento->pagamento();
    // The date and payment type come from controls of this screen and are set on top of what the
    // panel returned.
    p.data = data;
    p.idTipoPagamento = dblTipoPagamento->currentData().toInt();
    // The statement credit is passed as a callback, so baixar decides when it is made. It uses the
    // same amount, date and account as the settlement. The lambda captures locals by reference and
    // must not be kept beyond this call. An ID of 0 means the settlement did not go through.
    const int id = baixar(t, p, destino, plano, [&] {
        return lancarExtratoCredito(p.valor, t.nomeCliente, documentoExtrato(t), data, plano);
    });
    if (id == 0)
        abortSilently(); // the payment stays on screen to be corrected or cancelled
    // baixar received the payment in p, so the row edited on screen has done its work and is
    // discarded instead of being posted.
    pg->cancel();
    GroupBox1->setEnabled(false);
    VisualizarEditsPagamentos(false);
    showPage(pagConsulta);
    // The order matters: the consultation first returns to the receivable settled, then
    // carregarPagamentos reads the payments of whichever row is current.
    reabrirConsulta(t.id);
    carregarPagamentos();
    ajustaFoco();
}

// --- reversing ------------------------------------------------------------------------------

// --- edit, delete, recalculation ------------------------------------------------------------

void TfLancamentosAReceber::ac_alterarExecute()
{
    ClientDataSet *ds = consulta();
    if (semRegistros(ds)) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum Registro para ser Alterado."));
        abortSilently();
    }
    // Both IDs are copied before the dialog opens, because they are used after other queries have
    // run and the list has been read again.
    const int id = campo(ds, "ID")->asInteger();
    const int cliente = campo(ds, "ID_CLIENTE")->asInteger();
    receivablesData().SelecionarLancamento_Receber_PorID(id, campo(ds, "ID_EMPRESA")->asInteger());
    bool confirmou = false;
    {
        // The block destroys the dialog before the list is refreshed; its answer is copied out
        // first.
        TfLancamentosAReceberCad cad(this);
        cad.bInserir = false;
        cad.iID = id;
        cad.id_cliente = cliente;
        ModalRunner::exec(&cad);
        confirmou = cad.bConfirmar;
    }
    if (confirmou) {
        // The condition repeats the sum of kSaldo without the LAR alias, keeping the customer's
        // receivables that still have a positive balance. A change to the balance formula has to
        // be made in both places.
        receivablesData().SelecionarLancamento_Receber_Cupom_IDCliente(
            cliente,
            QStringLiteral("  and ID_EMPRESA = %1 and (VALOR + TOTAL_MULTA + TOTAL_JUROS + "
                           "TOTAL_OUTROS + TOTAL_HONORARIOS - TOTAL_DESCONTO - "
                           "TOTAL_PAGO) > 0  ")
                .arg(empresa()));
        Messages::information(QStringLiteral("Registro alterado com sucesso."));
    }
    // The list is read again after a cancelled dialog too, then positioned by ID, so the sheet
    // below is filled from the new reading.
    bbLocalizarClick();
    consulta()->locate(QStringLiteral("ID"), id);
    if (Paginas->currentWidget() == pagCadastro)
        AtualizarTelaCadastro();
}

void TfLancamentosAReceber::ac_excluirExecute()
{
    ClientDataSet *ds = consulta();
    if (semRegistros(ds)) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
        abortSilently();
    }
    // The master password is asked before anything is touched; a refusal ends the deletion.
    if (!askMasterPassword(nullptr, QStringLiteral("Excluir uma conta a receber")))
        abortSilently();
    // A receivable with payments stays: the list may be older than a payment made meanwhile.
    const int id = campo(ds, "ID")->asInteger();
    // This local hides the method empresa(): the deletion uses the company stored in the row.
    const int empresa = campo(ds, "ID_EMPRESA")->asInteger();
    // The delete itself is handed over as a callback, which lets excluirTitulo check the
    // receivable first and leave the callback uncalled. The result decides the message alone: the
    // list is read again either way, so a refusal also brings the current state to the screen.
    const bool excluiu =
        Settlement::excluirTitulo(ReceivableSettlement::livro(), id, empresa, [&] {
            return receivablesData().ExcluirRegContasAReceber(id, empresa, IDUsuario);
        });
    VisualizarEditsPagamentos(false);
    showPage(pagConsulta);
    bbLocalizarClick();
    if (excluiu)
        Messages::information(QStringLiteral("Atenção...\nRegistro excluido com sucesso."));
}

void TfLancamentosAReceber::ac_recalculartotaisExecute()
{
    // The right is asked before any data is read or written, under the same name that the
    // declaration at the end lists for this step.
    ScreenRights::exigirEscrita(this, "ac_recalculartotais");
    ClientDataSet *ds = consulta();
    if (semRegistros(ds))
        return;
    const int id = campo(ds, "ID")->asInteger();
    receivablesData().SelecionarLancamento_Receber_Cupom_PG(id,
                                                            campo(ds, "ID_EMPRESA")->asInteger());
    // A failed recalculation stops here, so neither the reopening nor the success message follows.
    if (!receivablesData().RecalcularTotaisLancamento_A_Receber(id))
        abortSilently();
    // The list still holds the old totals, so it is read again and returned to the same
    // receivable.
    reabrirConsulta(id);
    Messages::information(QStringLiteral("Totais recalculados com sucesso."));
}

// --- prints ---------------------------------------------------------------------------------

void TfLancamentosAReceber::ac_imprimirExecute()
{
    ClientDataSet *ds = consulta();
    ClientDataSet *pg = pagamentos();
    // Receipts are printed from the record sheet; on the list page the action does nothing.
    if (semRegistros(ds) || Paginas->currentWidget() != pagCadastro)
        return;
    if (semRegistros(pg)) {
        Messages::information(QStringLiteral("Nenhum registro de pagamento a ser visualizado."));
        return;
    }
    // A rent receivable prints the rent receipt of the real-estate module; any other one the
    // receipt of the selected payment.
    int contrato = 0, imovel = 0;
    ServicosAluguel &aluguel = ServicosAluguel::instancia();
    // The entry types recognised by tipoProprio skip the rental query altogether, thanks to the
    // short circuit. For the others, contrato() must also return true; the two numbers it fills
    // are not used afterwards, and without a match the ordinary receipt below is printed.
    if (!tipoProprio(campo(ds, "TIPO_LANCAMENTO")->asString())
        && aluguel.contrato(campo(ds, "ID_EMPRESA")->asInteger(), campo(ds, "NUM_NOTA")->asInteger(),
                            contrato, imovel)) {
        aluguel.imprimirRecibo(campo(ds, "ID_EMPRESA")->asInteger(),
                               campo(ds, "ID_CLIENTE")->asInteger(),
                               campo(pg, "DT_PAGAMENTO")->asDate());
        return;
    }
    TfRelComprovantePagtoAReceber recibo;
    TfRelComprovantePagtoAReceber::Dados d;
    // The receivable's data come from the consultation row, and the date, amounts and type from
    // the selected payment, so the receipt covers one payment even when there are several.
    d.id = campo(ds, "ID")->asInteger();
    d.parcela = campo(ds, "PARCELA")->asInteger();
    d.parcelaDe = campo(ds, "PARCELA_DE")->asInteger();
    d.idCliente = campo(ds, "ID_CLIENTE")->asInteger();
    d.nomeCliente = campo(ds, "NOME")->asString();
    d.vencimento = campo(ds, "DT_VENCIMENTO")->asDate();
    d.valorOriginal = campo(ds, "VALOR")->asFloat();
    d.pagamento = campo(pg, "DT_PAGAMENTO")->asDate();
    d.valorPago = campo(pg, "VALOR")->asFloat();
    d.desconto = campo(pg, "VALOR_DESCONTO")->asFloat();
    d.juros = campo(pg, "VALOR_JUROS")->asFloat();
    d.multa = campo(pg, "VALOR_MULTA")->asFloat();
    // The balance is the one at the moment of printing, not the one that stood right after the
    // selected payment. With 300 due and two payments of 100, a receipt for the first shows 100
    // paid and 100 still open.
    d.saldo = saldoAtual();
    d.tipoPagamento = campo(pg, "lookupTipoPagamento")->asString();
    recibo.preencher(d);
    recibo.PreviewModal(this);
}

void TfLancamentosAReceber::sbImprimirPagtosLancamentoClick()
{
    ClientDataSet *ds = consulta();
    ClientDataSet *pg = pagamentos();
    // A payment still being entered blocks the report, because its unsaved row is in the dataset
    // to be printed.
    if (semRegistros(ds) || semRegistros(pg) || pg->isEditing()) {
        Messages::information(QStringLiteral("Nenhum Registro a ser Visualizado."));
        abortSilently();
    }
    TfRelLancamentosAReceberPagamentos rel;
    rel.visualizar(this, ds, pg, "ID_CLIENTE", "NOME");
}

void TfLancamentosAReceber::sbRelResumoPeriodoClick()
{
    ClientDataSet *ds = consulta();
    if (semRegistros(ds)) {
        Messages::warning(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        abortSilently();
    }
    TfRelLancamentosAReceber rel;
    rel.setDataSet(ds);
    rel.RLLabelPeriodo->Caption = QStringLiteral("Período de : ") + dataTexto(dtpInicio->date())
                                  + QStringLiteral(" à ") + dataTexto(dtpFinal->date())
                                  + QStringLiteral("  - Filtro de Documento : ")
                                  + cboxFiltro->currentText()
                                  + QStringLiteral("  - Filtro de Saldo : ")
                                  + cboxFiltroSaldo->currentText();
    // The report receives the consultation dataset itself, so printing can move its current row.
    // The ID is kept and located again to bring the user back to the same receivable.
    const int id = idAtual();
    rel.PreviewModal(this);
    ds->locate(QStringLiteral("ID"), id);
}

// --- batch settlement and bulk change -------------------------------------------------------

void TfLancamentosAReceber::sbBaixarEmLoteClick()
{
    ScreenRights::exigirEscrita(this, "sbBaixarEmLote");
    // The list file of an earlier batch is removed before the dialog is created, so the new one
    // does not start from it. If there is no file, remove just returns false, which is ignored.
    QFile::remove(TfLancamentosAReceber_BaixaEmLote::arquivoLista());
    bool confirmou = false;
    {
        TfLancamentosAReceber_BaixaEmLote lote(this);
        ModalRunner::exec(&lote);
        // The answer is copied out because the dialog is gone at the end of the block; the list is
        // read again only when the batch was confirmed.
        confirmou = lote.bConfirmar;
    }
    if (confirmou)
        bbLocalizarClick();
}

void TfLancamentosAReceber::sbAlterarVariosCRClick()
{
    {
        // No answer is taken from this dialog, so the list is read again however it was closed.
        TfAlterarVariosCR alterar(this);
        ModalRunner::exec(&alterar);
    }
    bbLocalizarClick();
}

// Initialising this constant registers the screen; its value is not used here.
static const bool registeredTfLancamentosAReceber = ScreenRegistry::add<TfLancamentosAReceber>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfLancamentosAReceber = ScreenRights::declararEscritas(
    "TfLancamentosAReceber",
    {
        {QStringLiteral("ac_recalculartotais"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("sbBaixarEmLote"), ScreenRights::Operacao::Alterar},
    });
