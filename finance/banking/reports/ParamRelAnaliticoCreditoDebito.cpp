/*
 * Asks for a period and five kinds of movement, then builds either a grouped credit/debit report
 * or opens the detailed listing. For the grouped report, each ticked source is queried into a
 * dataset shared with other code, and its rows are copied at once into cdsAnaliticoLocal, before
 * the next query reuses that dataset. The same run then sums the open positions as of today into
 * the d... members. Preview hands the rows and those totals to the report, while export shows just
 * the rows in a grid. Both paths must run GerarConsultaSQL first, since it alone fills the rows
 * and totals.
 */
#include "finance/banking/reports/ParamRelAnaliticoCreditoDebito.h"

#include "core/GradeExportacaoOffice.h"
#include "core/ScreenRegistry.h"
#include "core/WaitScreenProgram.h"
#include "data/DMClient.h"
#include "finance/accounts/payables/PayablesData.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/banking/cheques/ChequesData.h"
#include "finance/banking/reports/ListagemCreditoDebitos.h"
#include "finance/banking/reports/RelAnaliticoCreditoDebito.h"
#include "finance/accounts/reports/ParamRelFinanceiro.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/WaitCursor.h"
#include "data/BusinessClock.h"
#include "data/AuxiliaryQueries.h"
#include "finance/CounterSales.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// These texts are stored as they stand in the Grupo column, leading space included. The sale
// payments and the change row both use kCupom, which keeps them in one group.
const QString kCupom = QStringLiteral(" Cupom de Venda");
const QString kReceber = QStringLiteral(" Conta a Receber (Pago/Baixado)");
const QString kChequeDevolvido = QStringLiteral(" Pagto. Cheque Devolvido (Pago/Baixado)");
const QString kFaturas = QStringLiteral(" Conta a Pagar Faturas (Pago/Baixado)");
const QString kDiversos = QStringLiteral(" Conta a Pagar Diversos (Pago/Baixado)");

// A column the query did not return reads as an empty text instead of failing. For SOMAR_CAIXA
// this means the row counts as outside the drawer.
QString texto(const ClientDataSet *ds, const char *campo)
{
    const Field *f = ds->findField(QString::fromLatin1(campo));
    return f ? f->asString() : QString();
}

// A missing column counts as 0, so its row is still written, with no amount.
double numero(const ClientDataSet *ds, const char *campo)
{
    const Field *f = ds->findField(QString::fromLatin1(campo));
    return f ? f->asFloat() : 0;
}

} // namespace

TfParamRelAnaliticoCreditoDebito::TfParamRelAnaliticoCreditoDebito(QWidget *owner)
    : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelAnaliticoCreditoDebito"));
    setWindowTitle(QStringLiteral("Parâmetros para o Relatório Analítico - Créditos/Débitos"));
    auto *corpo = new QWidget(this);
    auto *l = new QVBoxLayout(corpo);
    // Boxes appear in the order of the calls, because each one is appended to the layout as it is
    // made. They start ticked, so an untouched screen covers all five sources.
    auto caixa = [&](const char *nome, const char *texto) {
        auto *c = new QCheckBox(QString::fromUtf8(texto), corpo);
        c->setObjectName(QString::fromLatin1(nome));
        c->setChecked(true);
        l->addWidget(c);
        return c;
    };
    Label3 = new QLabel(QStringLiteral("SELECIONE OS CRÉDITOS"), corpo);
    Label3->setObjectName(QStringLiteral("Label3"));
    l->addWidget(Label3);
    cboxCreditoCupomVenda = caixa("cboxCreditoCupomVenda", "(+) Lançamentos de Cupom de Venda");
    cboxCreditoContasAReceber =
        caixa("cboxCreditoContasAReceber", "(+) Lançamentos de Contas a Receber");
    cboxCreditoPagtoChequeDevolvido =
        caixa("cboxCreditoPagtoChequeDevolvido", "(+) Lançamentos de Pagto. Cheque Devolvido");
    Label4 = new QLabel(QStringLiteral("SELECIONE OS DÉBITOS"), corpo);
    Label4->setObjectName(QStringLiteral("Label4"));
    l->addWidget(Label4);
    cboxDebitoFaturasNotas = caixa("cboxDebitoFaturasNotas",
                                   "( -) Lançamentos de Contas à Pagar - Faturas de Notas Fiscais");
    cboxDebitoContasDiversas =
        caixa("cboxDebitoContasDiversas", "( -) Lançamentos de Contas à Pagar Diversas");
    rgTipoRel = new RadioGroup(QStringLiteral("  Tipo de Relatório  "), corpo);
    rgTipoRel->setObjectName(QStringLiteral("rgTipoRel"));
    // The order of the items is part of the logic: index 0 is the grouped report and any other
    // index leads to the listing screen.
    rgTipoRel->setItems({QStringLiteral("Agrupado Forma Pagamento"),
                         QStringLiteral("Listagem Detalhado ")});
    rgTipoRel->setItemIndex(0);
    l->addWidget(rgTipoRel);
    // Position 1 puts the options after the first item of the base form's layout. With another
    // kind of layout the cast gives null and the body is not placed in it.
    if (auto *principal = qobject_cast<QVBoxLayout *>(layout()))
        principal->insertWidget(1, corpo);

    cdsAnaliticoLocal = new ClientDataSet(QStringLiteral("cdsAnaliticoLocal"), this);
    // PreencherXML and the label table below find these columns by name, so a renamed column has
    // to change in all three places.
    cdsAnaliticoLocal->declareFields(QStringLiteral(
        "ID integer; Operacao string(10); Grupo string(50); TipoPagamento string(40); "
        "Sinal string(1); ValorCredito currency fmt(#,##0.00); "
        "ValorDebito currency fmt(#,##0.00); ValorFuturo currency fmt(#,##0.00)"));
    const std::pair<const char *, const char *> rotulos[] = {
        {"Operacao", "Operação"},
        {"Grupo", "Grupo de Lançamentos"},
        {"TipoPagamento", "Tipo de Pagamentos"},
        {"ValorCredito", "Valor Crédito"},
        {"ValorDebito", "Valor Débito"},
        {"ValorFuturo", "Valores Futuro"}};
    for (const auto &[nome, rotulo] : rotulos)
        cdsAnaliticoLocal->fieldByName(QLatin1String(nome))->setDisplayLabel(QString::fromUtf8(rotulo));
    cdsAnaliticoLocal->createDataSet();
}

QDate TfParamRelAnaliticoCreditoDebito::hoje() const
{
    return businessClock().agora().date();
}

// Appends one row to the in-memory dataset. It does not check the amounts: the caller decides
// which of credit, debit and future carries the value and passes 0 for the others.
void TfParamRelAnaliticoCreditoDebito::PreencherXML(int iID, const QString &sOperacao,
                                                    const QString &sGrupo,
                                                    const QString &sTipoPagamento,
                                                    const QString &sSinal, double fValorCredito,
                                                    double fValorDebito, double fValorFuturo)
{
    WaitCursor espera(Qt::WaitCursor);
    if (!cdsAnaliticoLocal->active())
        cdsAnaliticoLocal->createDataSet();
    cdsAnaliticoLocal->append();
    cdsAnaliticoLocal->fieldByName(QStringLiteral("ID"))->setValue(iID);
    cdsAnaliticoLocal->fieldByName(QStringLiteral("Operacao"))->setValue(sOperacao);
    cdsAnaliticoLocal->fieldByName(QStringLiteral("Grupo"))->setValue(sGrupo);
    cdsAnaliticoLocal->fieldByName(QStringLiteral("TipoPagamento"))->setValue(sTipoPagamento);
    cdsAnaliticoLocal->fieldByName(QStringLiteral("Sinal"))->setValue(sSinal);
    cdsAnaliticoLocal->fieldByName(QStringLiteral("ValorCredito"))->setValue(fValorCredito);
    cdsAnaliticoLocal->fieldByName(QStringLiteral("ValorDebito"))->setValue(fValorDebito);
    cdsAnaliticoLocal->fieldByName(QStringLiteral("ValorFuturo"))->setValue(fValorFuturo);
    cdsAnaliticoLocal->post();
}

// Rebuilds the grouped rows from nothing, source by source, and then the open positions. The
// listing does its own querying, so for that choice the method returns at once and leaves the
// earlier rows and totals untouched.
void TfParamRelAnaliticoCreditoDebito::GerarConsultaSQL()
{
    if (rgTipoRel->itemIndex() != 0)
        return;
    if (!cdsAnaliticoLocal->active())
        cdsAnaliticoLocal->createDataSet();
    // Without this, a second run on the same screen would add its rows to those of the first.
    cdsAnaliticoLocal->emptyDataSet();
    const QString empresa = QString::number(DMClient->idEmpresa_DM);
    const QDate inicio = dtpInicio->date();
    const QDate fim = dtpFim->date();
    // Numbering restarts at 1 on each run and goes on across the sources, so an ID is not repeated
    // within a run.
    int id = 0;
    // Each payment type of a source: realised when it adds to the cash drawer, else future.
    auto linhas = [&](ClientDataSet *ds, const QString &operacao, const QString &grupo,
                      const char *campoTipo, const char *campoValor, bool credito) {
        // A source whose dataset is closed adds no rows, and the other sources still run.
        if (!ds->active())
            return;
        for (ds->first(); !ds->eof(); ds->next()) {
            const double valor = numero(ds, campoValor);
            const bool caixa = texto(ds, "SOMAR_CAIXA").trimmed() == QLatin1String("S");
            // The sign and the amount column follow the same two flags. A receipt of 150 with
            // SOMAR_CAIXA 'S' gives "+" and credit 150; a payment of 80 with 'S' gives "-" and
            // debit 80. With any other value the sign is "x" and the amount goes to the future
            // column, whether it is a credit or a debit.
            const QString sinal = caixa ? (credito ? QStringLiteral("+") : QStringLiteral("-"))
                                        : QStringLiteral("x");
            PreencherXML(++id, operacao, grupo, texto(ds, campoTipo), sinal,
                         caixa && credito ? valor : 0, caixa && !credito ? valor : 0,
                         caixa ? 0 : valor);
        }
    };
    if (cboxCreditoCupomVenda->isChecked()) {
        const QString c = QStringLiteral(" and CU.VALIDADO = 'S' AND CU.ID_EMPRESA=") + empresa;
        // Each payment as handed over: the change leaves in the row after them.
        if (counterSales().SelecionaCupomPagamentosRecebidosPeriodo(inicio, fim, c))
            linhas(DMClient->sds_Con_2Camadas, QStringLiteral("Crédito"), kCupom, "DESCRICAO",
                   "VALORPAGTO", true);
        // The change handed back leaves the drawer once for the whole period.
        double troco = 0;
        // This total arrives in the same sds_Con_2Camadas that held the payments, so it can be
        // asked for only after linhas has copied them.
        if (DMClient->SomatorioPeriodoCupom(c, inicio, fim))
            troco = numero(DMClient->sds_Con_2Camadas, "TROCO");
        // Written even when the change is 0, so a ticked sales box always yields a TROCO row. If
        // customers hand over 100 for sales of 92, the payments show +100 and this row -8, which
        // nets to 92.
        PreencherXML(++id, QStringLiteral("Débito"), kCupom, QStringLiteral("TROCO"),
                     QStringLiteral("-"), 0, troco, 0);
    }
    // The test of the box comes first, so an unticked source costs no query. This source and the
    // three after it share sds_Exec_2Camadas, so each must be copied before the next one is
    // selected.
    if (cboxCreditoContasAReceber->isChecked()
        && receivablesData().SelecionarLancamento_A_Receber_Periodo_PG_Agrupar(
            inicio, fim, QStringLiteral(" and LAR.ID_EMPRESA=") + empresa))
        linhas(auxiliaryQueries().sds_Exec_2Camadas, QStringLiteral("Crédito"), kReceber,
               "V_TIPODEPAGAMENTO", "VVL_PAGO", true);
    if (cboxCreditoPagtoChequeDevolvido->isChecked()
        && chequesData().SelecionarLancamento_Cheque_Devolvido_PG_Agrupar(
            inicio, fim, QStringLiteral(" and CHE_PG.ID_EMPRESA=") + empresa))
        linhas(auxiliaryQueries().sds_Exec_2Camadas, QStringLiteral("Crédito"), kChequeDevolvido,
               "V_TIPODEPAGAMENTO", "VVL_PAGO", true);
    // Invoices and other payables come from the same query, told apart only by TIPO_LANCAMENTO 'F'
    // or 'D'. The final false sends drawer amounts to the debit column.
    if (cboxDebitoFaturasNotas->isChecked()
        && payablesData().SelecionarLancamento_A_Pagar_Periodo_PG_Agrupar(
            inicio, fim,
            QStringLiteral("  And LAP.TIPO_LANCAMENTO = 'F'  and LAP.ID_EMPRESA=") + empresa))
        linhas(auxiliaryQueries().sds_Exec_2Camadas, QStringLiteral("Débito"), kFaturas,
               "V_TIPODEPAGAMENTO", "VVL_PAGO", false);
    if (cboxDebitoContasDiversas->isChecked()
        && payablesData().SelecionarLancamento_A_Pagar_Periodo_PG_Agrupar(
            inicio, fim,
            QStringLiteral("   And LAP.TIPO_LANCAMENTO = 'D'   and LAP.ID_EMPRESA=") + empresa))
        linhas(auxiliaryQueries().sds_Exec_2Camadas, QStringLiteral("Débito"), kDiversos,
               "V_TIPODEPAGAMENTO", "VVL_PAGO", false);
    // The rows are already copied, so the shared datasets can be released here.
    DMClient->sds_Con_2Camadas->close();
    auxiliaryQueries().sds_Exec_2Camadas->close();
    // Appending leaves the cursor on the last row; the report and the grid receive the dataset at
    // its start.
    cdsAnaliticoLocal->first();
    PosicoesEmAberto();
}

// Fills the totals printed beside the rows. It ignores the chosen period and the check boxes:
// today's date alone separates what is due from what is overdue, and something due today still
// counts as to come (>=).
void TfParamRelAnaliticoCreditoDebito::PosicoesEmAberto()
{
    // Taken once, so all the sums split on the same day even if midnight passes between the
    // queries.
    const QString t = Format::formatDate(QStringLiteral("dd.mm.yyyy"), hoje());
    const QString empresa = QString::number(DMClient->idEmpresa_DM);
    const QString c = QStringLiteral(" and ID_EMPRESA = ") + empresa;
    // Keeps entries with a balance left. With a value of 100, fine 2, interest 1, discount 3 and
    // 60 paid, the balance is 40 and the entry counts; once 100 is paid it is 0 and drops out.
    const QString aberto = QStringLiteral(
        " and (VALOR + TOTAL_MULTA + TOTAL_JUROS - TOTAL_DESCONTO - TOTAL_PAGO) > 0 ");
    const QString vencer = QStringLiteral(" and DT_VENCIMENTO >= '") + t + QStringLiteral("' ");
    const QString vencido = QStringLiteral(" and DT_VENCIMENTO < '") + t + QStringLiteral("' ");
    // The sum calls take these as further arguments; nothing here reads them afterwards, so the
    // lambdas may share them.
    double mediaPrazo = 0, mediaAtraso = 0, qtdReal = 0;
    int qtd = 0;
    auto receber = [&](const QString &w) {
        double v = 0;
        receivablesData().PegaSomaLancamento_A_Receber(w, v, mediaPrazo, mediaAtraso, qtdReal);
        return v;
    };
    auto pagar = [&](const QString &w) {
        double v = 0;
        payablesData().PegaSomaLancamento_A_Pagar(w, v, mediaPrazo, mediaAtraso, qtdReal);
        return v;
    };
    auto cheques = [&](const QString &w) {
        double v = 0;
        chequesData().PegaSomaChequeExterno(w, v, mediaPrazo, qtd);
        return v;
    };
    auto devolvidos = [&](const QString &w) {
        double v = 0, pago = 0, multa = 0, juros = 0, desconto = 0;
        chequesData().PegaSomaChequeExternoDevolvido(w, v, mediaPrazo, pago, multa, juros, desconto, qtd);
        return v;
    };
    dContaReceber_TotalVencer = receber(vencer + c + aberto);
    dContaReceber_TotalVencido = receber(vencido + c + aberto);
    const QString chVencer = QStringLiteral(" and VENCIMENTO >= '") + t + QStringLiteral("' ");
    const QString chVencido = QStringLiteral(" and VENCIMENTO < '") + t + QStringLiteral("' ");
    // Cheques passed on or anticipated are left out here because the next two sums count them
    // apart. A cheque with both flags enters both of those sums.
    dChequePre_TotalVencer = cheques(chVencer + c + QStringLiteral(" and CH_DEPOSITADO <> 'S' ")
                                     + QStringLiteral(" and CH_REPASSADO <> 'S' ")
                                     + QStringLiteral(" and CH_ANTECIPADO <> 'S' "));
    dChequePre_TotalVencerRepassado = cheques(chVencer + c + QStringLiteral(" and CH_REPASSADO = 'S' "));
    dChequePre_TotalVencerAntecipado =
        cheques(chVencer + c + QStringLiteral(" and CH_ANTECIPADO = 'S' "));
    const QString ce = QStringLiteral(" and ID_EMPRESA =") + empresa;
    dChequePre_TotalVencido = cheques(ce + chVencido + QStringLiteral(" and CH_DEPOSITADO <> 'S' ")
                                      + QStringLiteral(" and CH_ANTECIPADO <> 'S' ")
                                      + QStringLiteral(" and CH_REPASSADO <> 'S' "));
    dChequePre_TotalDevolvido = cheques(ce + chVencido + QStringLiteral(" and CH_DEVOLVIDO = 'S' "));
    // The ch and chdev prefixes fit the query behind PegaSomaChequeExternoDevolvido, so these
    // filters cannot be used with the plain cheque sum. No due date is tested: QUITADO alone
    // splits the returned cheques into settled and unsettled.
    const QString chDev = QStringLiteral(" and ch.ID_EMPRESA =") + empresa
                          + QStringLiteral(" and ch.CH_DEVOLVIDO = 'S' ");
    dChequePre_TotalDevolvidoQuitado = devolvidos(chDev + QStringLiteral(" and chdev.QUITADO = 'S' "));
    dChequePre_TotalDevolvidoSaldo = devolvidos(chDev + QStringLiteral(" and chdev.QUITADO <> 'S' "));
    dContaPagar_TotalVencer = pagar(vencer + c + aberto);
    dContaPagar_TotalVencido = pagar(vencido + c + aberto);
}

void TfParamRelAnaliticoCreditoDebito::bbVisualizarClick()
{
    // The analysis runs for any period: an inverted one simply finds nothing.
    {
        // The inner block ends the guard's life before the listing or the preview opens; otherwise
        // it would last as long as those windows.
        ScreenProgressGuard espera;
        // Events are handled before the queries occupy the thread. The product comes before the
        // division, so a pause of 200 would give 300, whereas 3 / 2 worked out first in integers
        // would give 1.
        EventWait::processEventsFor(EventWait::showPauseMs * 3 / 2);
        GerarConsultaSQL();
    }
    if (rgTipoRel->itemIndex() != 0) {
        // The listing opens on this screen's period.
        TfrmListagemCreditoDebitos listagem(this);
        listagem.dtInicio->setDate(dtpInicio->date());
        listagem.dtFim->setDate(dtpFim->date());
        ModalRunner::exec(&listagem);
        return;
    }
    TfRelAnaliticoCreditoDebito rel(this);
    rel.setDataSet(cdsAnaliticoLocal);
    rel.rlPeriodo->Caption = QStringLiteral("Período de :")
                             + Format::formatDate(QStringLiteral("dd/mm/yyyy"), dtpInicio->date())
                             + QStringLiteral(" à ")
                             + Format::formatDate(QStringLiteral("dd/mm/yyyy"), dtpFim->date());
    // Ties each caption to its total. A new position needs a pair here as well as its sum in
    // PosicoesEmAberto, and the captions must be set before the preview.
    const std::pair<Report::Label *, double> valores[] = {
        {rel.rlContaReceber_TotalVencido, dContaReceber_TotalVencido},
        {rel.rlContaReceber_TotalVencer, dContaReceber_TotalVencer},
        {rel.rlChequePre_TotalVencido, dChequePre_TotalVencido},
        {rel.rlChequePre_TotalVencer, dChequePre_TotalVencer},
        {rel.rlChequePre_TotalVencerRepassado, dChequePre_TotalVencerRepassado},
        {rel.rlChequePre_TotalVencerAntecipado, dChequePre_TotalVencerAntecipado},
        {rel.rlChequePre_TotalDevolvido, dChequePre_TotalDevolvido},
        {rel.rlChequePre_TotalDevolvidoQuitado, dChequePre_TotalDevolvidoQuitado},
        {rel.rlContaPagar_TotalVencido, dContaPagar_TotalVencido},
        {rel.rlContaPagar_TotalVencer, dContaPagar_TotalVencer}};
    for (const auto &[rotulo, valor] : valores)
        rotulo->Caption = Format::formatFloat(QStringLiteral("R$ #,##0.00"), valor);
    rel.PreviewModal(this);
}

// Runs the base handler first, then refreshes the rows so that the grid matches the current
// choices. For the listing type no grid opens, as cdsAnaliticoLocal would hold nothing of that
// listing.
void TfParamRelAnaliticoCreditoDebito::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    ParamRelFinanceiro::consultarComEspera([this] { GerarConsultaSQL(); });
    if (rgTipoRel->itemIndex() == 0)
        showGradeExportacaoOffice(cdsAnaliticoLocal, this);
}

void TfParamRelAnaliticoCreditoDebito::bbCancelarClick()
{
    TfFormBaseParamRelatorio::bbCancelarClick();
}

// The variable exists for its initialiser, which registers the screen during static
// initialisation, with no call from elsewhere.
static const bool registeredTfParamRelAnaliticoCreditoDebito = ScreenRegistry::add<TfParamRelAnaliticoCreditoDebito>();
