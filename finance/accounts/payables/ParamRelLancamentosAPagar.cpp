/*
 * Parameter screen for ten payables reports, driven throughout by the index of the chosen model.
 * rgModeloRelatorioClick adapts the filters to the model, GerarConsultaSQL turns the filters into
 * SQL conditions and runs the model's query, and dataSetDoModelo tells which dataset that query
 * filled. Preview and grid export both run the query first and then read that dataset. The
 * condition kept in m_condicaoTipo links the query to a second summary that the payment previews
 * run later. A new or moved model has to be carried through the item list and each of these
 * switches.
 */
#include "finance/accounts/payables/ParamRelLancamentosAPagar.h"

#include "core/GradeExportacaoOffice.h"
#include "core/ScreenRegistry.h"
#include "core/WaitScreenProgram.h"
#include "customers/ConsultaFornecedor.h"
#include "finance/accounts/payables/ConsultaTipoFornecedor.h"
#include "finance/accounts/payables/PayablesData.h"
#include "finance/accounts/payables/RelContasPagar.h"
#include "finance/accounts/reports/EstatisticaPrazo.h"
#include "finance/accounts/reports/ParamRelFinanceiro.h"
#include "screens/ConsultaPlanoContas.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "finance/FinanceReportsData.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "data/FinanceLookups.h"
#include "data/AuxiliaryQueries.h"
#include "core/PartyLookups.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Left open on purpose: GerarConsultaSQL appends "> 0" or "<= 0". A payable of 100 with 5 of fine,
// 2 of interest, 7 of discount and 100 paid comes to 0 and counts as settled.
const QString kFiltroSaldo = QStringLiteral(
    " and (LAP.VALOR + LAP.TOTAL_MULTA + LAP.TOTAL_JUROS - LAP.TOTAL_DESCONTO - LAP.TOTAL_PAGO) ");

} // namespace

using ParamRelFinanceiro::aspas;
using ParamRelFinanceiro::consultar;
using ParamRelFinanceiro::forcarOrdem;
using ParamRelFinanceiro::linhaCodigo;
using ParamRelFinanceiro::linhasResumo;
using ParamRelFinanceiro::localizar;
using ParamRelFinanceiro::paraTodos;
using ParamRelFinanceiro::preencherCombo;
using ParamRelFinanceiro::valor;

// Builds the filter area, places it inside the base form's layout and wires the handlers. Combo
// items are added in the order that GerarConsultaSQL later tests by index.
TfParamRelLancamentosAPagar::TfParamRelLancamentosAPagar(QWidget *owner)
    : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelLancamentosAPagar"));
    setWindowTitle(QStringLiteral("Parâmetro Relatórios - Contas à pagar"));
    auto *corpo = new QWidget(this);
    auto *l = new QVBoxLayout(corpo);
    auto *opcoes = new QHBoxLayout;
    rgModeloRelatorio = new RadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), corpo);
    rgModeloRelatorio->setObjectName(QStringLiteral("rgModeloRelatorio"));
    // An item's position is the model number tested all over this class, from 0 for the simple
    // list to 9 for the expected billings. Reordering the captions would make them run other
    // reports.
    rgModeloRelatorio->setItems(
        {QStringLiteral("Listagem Simples"), QStringLiteral("Listagem Detalhada"),
         QStringLiteral("Listagem Agrupada por Fornecedor"),
         QStringLiteral("Listagem Agrupada por Vencimento"),
         QStringLiteral("Listagem Agrupada por Emissão"), QStringLiteral("Pagamentos Diários"),
         QStringLiteral("Agrupado Tipo Fornecedor - Pagos"),
         QStringLiteral("Agrupado Tipo Fornecedor - A Pagar"),
         QStringLiteral("Pagamentos Diários Por Fornecedor"),
         QStringLiteral("Pré Faturamento de Pedidos")});
    rgModeloRelatorio->setItemIndex(0);
    rgOrdem = new RadioGroup(QStringLiteral("  Escolha a ordem da sequencia : "), corpo);
    rgOrdem->setObjectName(QStringLiteral("rgOrdem"));
    // Positions match the ordens table in GerarConsultaSQL one for one; the two must change
    // together.
    rgOrdem->setItems({QStringLiteral("Código Fornecedor( ID )"),
                       QStringLiteral("Nome Fantasia - Data de Vencimento"),
                       QStringLiteral("Cidade - Bairro - Endereço - Numero"),
                       QStringLiteral("Data de Vencimento - Nome Fantasia"),
                       QStringLiteral("Data do Último Pagamento - Nome Fantasia"),
                       QStringLiteral("Data de Emissão - Nome Fantasia - Data de Vencimento")});
    // Starts on due date, then trade name.
    rgOrdem->setItemIndex(3);
    opcoes->addWidget(rgModeloRelatorio);
    opcoes->addWidget(rgOrdem);
    l->addLayout(opcoes);

    auto *filtros = new QGridLayout;
    linhaCodigo(filtros, 0, corpo, QStringLiteral("Código Fornecedor"),
                edtCodigoFornecedor, "edtCodigoFornecedor", bbLocalizaFornecedor, "bbLocalizaFornecedor",
                LFornecedorDescricao, nullptr, LabelCliente, "LabelCliente");
    linhaCodigo(filtros, 1, corpo, QStringLiteral("Cód.Fornecedor Tipo"),
                edtCodigoFornecedorTipo, "edtCodigoFornecedorTipo", BitBtn1, "BitBtn1",
                LFornecedorTipoDescricao, nullptr, Label7, "Label7");
    linhaCodigo(filtros, 2, corpo, QStringLiteral("Cód. Plano Contas"),
                edtCodPlanoConta, "edtCodPlanoConta", BitBtn2, "BitBtn2",
                lblPLano, nullptr, Label9, "Label9");
    // Rows 0 to 2 of the grid hold the code filters above, so the combos start at row 3. The
    // lambda captures linha by reference and moves it on after placing a combo.
    int linha = 3;
    pnlPlanoConta = new QWidget(corpo); // stands for the chart-account row's visibility
    pnlPlanoConta->setObjectName(QStringLiteral("pnlPlanoConta"));
    auto combo = [&](const QString &rotulo, const char *nome) {
        auto *c = new QComboBox(corpo);
        c->setObjectName(QString::fromLatin1(nome));
        c->setMinimumWidth(260);
        filtros->addWidget(new QLabel(rotulo, corpo), linha, 0);
        filtros->addWidget(c, linha++, 1, 1, 4);
        return c;
    };
    cboxFiltroSaldo = combo(QStringLiteral("Filtro por Saldo"), "cboxFiltroSaldo");
    // Index 0 adds no condition, 1 asks for a balance above zero and 2 for a balance of zero or
    // less.
    cboxFiltroSaldo->addItems({QStringLiteral("Nenhum"), QStringLiteral("Somente com Saldo"),
                               QStringLiteral("Somente Saldados")});
    cboxTipoDeDocumento = combo(QStringLiteral("Filtro por Documento"), "cboxTipoDeDocumento");
    cboxMunicipios = combo(QStringLiteral("Filtro por Municipios"), "cboxMunicipios");
    cboxCupomOS = combo(QStringLiteral("Filtro por Tipo"), "cboxCupomOS");
    // Index 1 becomes TIPO_LANCAMENTO 'D' in the query and index 2 becomes 'F'.
    cboxCupomOS->addItems({QStringLiteral("Nenhum"), QStringLiteral("Contas a Pagar Diversas"),
                           QStringLiteral("Faturas de Nota Fiscal de Entrada")});
    filtros->setColumnStretch(3, 1);
    l->addLayout(filtros);
    // The filters go in at position 1 of the base form's vertical layout, after its first item.
    // With another kind of layout the cast gives null and the block is not inserted.
    if (auto *principal = qobject_cast<QVBoxLayout *>(layout()))
        principal->insertWidget(1, corpo);

    Handlers::connect(rgModeloRelatorio, &RadioGroup::itemIndexChanged, this,
                      [this] { rgModeloRelatorioClick(); });
    Handlers::connect(bbLocalizaFornecedor, &QPushButton::clicked, this,
                      [this] { bbLocalizaFornecedorClick(); });
    Handlers::connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    Handlers::connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    Handlers::connect(LabelCliente, &QLabel::linkActivated, this, [this] { LabelClienteClick(); });
    Handlers::connect(Label7, &QLabel::linkActivated, this, [this] { Label7Click(); });
    Handlers::connect(Label9, &QLabel::linkActivated, this, [this] { Label9Click(); });
    // The first model was selected before its signal was connected, so the handler is run by hand
    // to give the filters their starting state.
    rgModeloRelatorioClick();
}

void TfParamRelLancamentosAPagar::FormShow()
{
    // The lookup datasets are opened only when closed, so showing the form again reuses what is
    // already loaded.
    TfFormBaseParamRelatorio::FormShow();
    ClientDataSet *tipos = financeLookups().cdsTipoDocumento;
    if (!tipos->active())
        tipos->open();
    // Fills the combo and a parallel list of ids. GerarConsultaSQL uses the combo's index to read
    // the id from the list, so the two must stay aligned, with position 0 meaning no filter.
    preencherCombo(cboxTipoDeDocumento, ListaTipoDocumento, tipos,
                   [tipos](int r) { return valor(tipos, r, "DESCRICAO"); });
    ClientDataSet *municipios = referenceLookups().cdsMunicipio;
    if (!municipios->active())
        municipios->open();
    // The state follows the name, as in "Campinas-SP", which tells apart municipalities that share
    // a name.
    preencherCombo(cboxMunicipios, ListaMunicipios, municipios, [municipios](int r) {
        return valor(municipios, r, "NOMEACENTUADO") + QLatin1Char('-') + valor(municipios, r, "UF");
    });
}

// --- lookups ----------------------------------------------------------------------------------

void TfParamRelLancamentosAPagar::bbLocalizaFornecedorClick()
{
    // The description label is more than decoration: bbVisualizarClick prints its text beside the
    // supplier code.
    localizar(consultar<TfConsultaFornecedor>(this), partyLookups().cdsConsFornecedor,
              edtCodigoFornecedor, LFornecedorDescricao, QStringLiteral("NOMEFANTASIA"));
}

void TfParamRelLancamentosAPagar::BitBtn1Click()
{
    // filtroTexto prints this label as the supplier type whenever the code is not "*".
    localizar(consultar<TfConsultaTipoFornecedor>(this), partyLookups().cdsFornecedorTipo,
              edtCodigoFornecedorTipo, LFornecedorTipoDescricao, QStringLiteral("DESCRICAO"));
}

void TfParamRelLancamentosAPagar::BitBtn2Click()
{
    localizar(consultar<TfConsultaPlanoContas>(this), financeLookups().cdsConsPlanoContas,
              edtCodPlanoConta, lblPLano, QStringLiteral("DESCRICAO"));
}

void TfParamRelLancamentosAPagar::LabelClienteClick()
{
    paraTodos(edtCodigoFornecedor, LFornecedorDescricao);
}

void TfParamRelLancamentosAPagar::Label7Click()
{
    paraTodos(edtCodigoFornecedorTipo, LFornecedorTipoDescricao);
}

void TfParamRelLancamentosAPagar::Label9Click()
{
    paraTodos(edtCodPlanoConta, lblPLano);
}

// --- models, order and query ------------------------------------------------------------------

void TfParamRelLancamentosAPagar::rgModeloRelatorioClick()
{
    // Models 5 and 8 list payments, 6, 7 and 9 are summaries, and 0 to 4 list payables. The order
    // can be chosen just for the last group, since the payment models replace it with their own in
    // GerarConsultaSQL.
    const int m = rgModeloRelatorio->itemIndex();
    const bool pagamentos = m == 5 || m == 8;
    const bool resumo = m == 6 || m == 7 || m == 9;
    rgOrdem->setEnabled(m <= 4);
    for (QComboBox *c : {cboxFiltroSaldo, cboxTipoDeDocumento, cboxMunicipios, cboxCupomOS}) {
        // A filter that does not apply is put back to index 0 as well as disabled. Otherwise its
        // old choice would still reach the SQL, as GerarConsultaSQL reads the index and not the
        // enabled state. On model 5 the balance combo is reset while document, municipality and
        // origin keep their choices.
        if (resumo || (pagamentos && c == cboxFiltroSaldo))
            c->setCurrentIndex(0);
        c->setEnabled(!resumo && !(pagamentos && c == cboxFiltroSaldo));
    }
    // The chart account filters the payment models and the summary of paid accounts, the same
    // three models that use it in GerarConsultaSQL.
    const bool plano = pagamentos || m == 6;
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodPlanoConta, BitBtn2, lblPLano, Label9})
        w->setVisible(plano);
    pnlPlanoConta->setVisible(plano);
}

void TfParamRelLancamentosAPagar::ForcaOrdemParaRelEspecifico()
{
    // The list is indexed by model: 0 and 1 hold -1 and keep the user's choice, 2 takes order 1
    // (trade name), 3 takes order 3 (due date) and 4 takes order 5 (issue date). A grouped report
    // needs its rows sorted by the group, or the same group would break into several.
    forcarOrdem(rgOrdem, rgModeloRelatorio->itemIndex(), {-1, -1, 1, 3, 5});
}

QString TfParamRelLancamentosAPagar::codigo(QLineEdit *edit) const
{
    // Gives digits ready to be joined to the SQL, or an empty string for no filter. " 042 "
    // becomes "42", "*" and a blank edit become "", and "12a" warns, returns the focus to the edit
    // and aborts the action before a query runs.
    const QString texto = edit->text().trimmed();
    if (texto == QLatin1String("*") || texto.isEmpty())
        return QString();
    // A typed code goes into the query only as a number.
    bool ok = false;
    const int n = texto.toInt(&ok);
    if (!ok) {
        Messages::warning(QStringLiteral("Atenção...\nO código deve ser um número ou \"*\" para todos."));
        edit->setFocus();
        abortSilently();
    }
    return QString::number(n);
}

// Collects the conditions in two parallel strings, w and v, because the queries name their tables
// differently. It then runs the query of the chosen model, which fills the dataset that
// dataSetDoModelo returns.
void TfParamRelLancamentosAPagar::GerarConsultaSQL()
{
    const int empresa = clientSession().idEmpresa_DM;
    const int m = rgModeloRelatorio->itemIndex();
    QString w = QStringLiteral(" ") + QStringLiteral(" and LAP.ID_EMPRESA = %1").arg(empresa);
    // The supplier-type summary of the payment models names the payable "lap".
    QString v = QStringLiteral(" and lap.ID_EMPRESA = %1").arg(empresa);
    // Each party or document filter is added to both strings, so the supplier-type summary covers
    // the same suppliers and documents as the payment list it is printed with.
    if (const QString c = codigo(edtCodigoFornecedor); !c.isEmpty()) {
        w += QStringLiteral(" and F.ID = ") + c;
        v += QStringLiteral(" and f.ID = ") + c;
    }
    if (const QString c = codigo(edtCodigoFornecedorTipo); !c.isEmpty()) {
        w += QStringLiteral(" and F.ID_FORNECEDORTIPO = ") + c;
        v += QStringLiteral(" and f.ID_FORNECEDORTIPO = ") + c;
    }
    // The balance goes into w alone. The other string serves models 5 and 8, where
    // rgModeloRelatorioClick has put this combo back to "Nenhum".
    if (cboxFiltroSaldo->currentIndex() == 1)
        w += kFiltroSaldo + QStringLiteral("> 0 ");
    else if (cboxFiltroSaldo->currentIndex() == 2)
        w += kFiltroSaldo + QStringLiteral("<= 0 ");
    else
        w += QStringLiteral(" ");
    const int doc = cboxTipoDeDocumento->currentIndex();
    // Position 0 means no filter. The upper bound guards against an index beyond the id list, for
    // example before FormShow has filled it.
    if (doc > 0 && doc < ListaTipoDocumento.size()) {
        w += QStringLiteral(" and LAP.ID_TIPO_DOCUMENTO = %1").arg(ListaTipoDocumento[doc]);
        v += QStringLiteral(" and lap.ID_TIPO_DOCUMENTO = %1").arg(ListaTipoDocumento[doc]);
    }
    const int mun = cboxMunicipios->currentIndex();
    if (mun > 0 && mun < ListaMunicipios.size()) {
        w += QStringLiteral(" and F.ID_MUNICIPIO = %1").arg(ListaMunicipios[mun]);
        v += QStringLiteral(" and f.ID_MUNICIPIO = %1").arg(ListaMunicipios[mun]);
    }
    if (cboxCupomOS->currentIndex() > 0) {
        const QString tipo = cboxCupomOS->currentIndex() == 1 ? QStringLiteral("D") : QStringLiteral("F");
        w += QStringLiteral(" and (LAP.TIPO_LANCAMENTO = '%1') ").arg(tipo);
        v += QStringLiteral(" and (lap.TIPO_LANCAMENTO = '%1') ").arg(tipo);
    }
    static const char *const ordens[] = {
        " Order by LAP.ID_FORNECEDOR ",
        " Order by F.NOMEFANTASIA,LAP.DT_VENCIMENTO ",
        " Order by M.nomeacentuado,F.Bairro,F.Endereco,F.EnderecoNum ",
        " Order by LAP.DT_VENCIMENTO,F.NOMEFANTASIA ",
        " Order by LAP.DT_ULT_PAGTO,F.NOMEFANTASIA ",
        " Order by LAP.DT_EMISSAO,F.NOMEFANTASIA,LAP.DT_VENCIMENTO ",
    };
    // An unselected group has index -1, which the bound turns into 0, so the table is not read
    // outside its six entries.
    QString o = QString::fromLatin1(ordens[qBound(0, rgOrdem->itemIndex(), 5)]);
    // The period runs over the issue date for the list grouped by issue date and over the due date
    // for the other lists. It has an effect in the default branch alone.
    const QString campoData = m == 4 ? QStringLiteral("LAP.DT_EMISSAO") : QStringLiteral("LAP.DT_VENCIMENTO");
    const QString plano = codigo(edtCodPlanoConta);
    // Kept without a table alias, because the cases below put a different one in front: "lpp." for
    // model 6 and "LAPPG." for 5 and 8.
    const QString p = plano.isEmpty() ? QString() : QStringLiteral("ID_PLANO_CONTA = ") + plano;
    const QDate inicio = dtpInicio->date();
    const QDate fim = dtpFim->date();
    // Stored for bbVisualizarClick, which passes it to the supplier-type summary after this method
    // has returned.
    m_condicaoTipo = v;
    switch (m) {
    case 9:
        financeReportsData().SelecionarPrev_Fat_PedidoPeriodo(w, o, inicio, fim);
        break;
    case 7:
        // The summaries keep to the company.
        financeReportsData().SelecionaContasPagarTipoFornec(QStringLiteral(" and lp.ID_EMPRESA = %1").arg(empresa),
                                                    inicio, fim);
        break;
    case 6:
        financeReportsData().SelecionaContasPagasTipoFornec(
            QStringLiteral(" and lpp.ID_EMPRESA = %1").arg(empresa)
                + (p.isEmpty() ? QString() : QStringLiteral(" and lpp.") + p),
            inicio, fim);
        break;
    case 5:
    case 8: {
        // Replaces the order chosen on screen. Rows come by supplier name and then by payment
        // date, for both payment models.
        o = QStringLiteral(" Order by F.RAZAOSOCIAL, V_DT_PAGAMENTO ");
        const QString c = p.isEmpty() ? w : w + QStringLiteral(" and LAPPG.") + p;
        payablesData().SelecionarLancamento_A_Pagar_Periodo_PG(inicio, fim, c, o);
        // Runs the totals by payment type with the same period and condition as the list, so the
        // totals agree with the rows. The preview reads them afterwards from sds_Con_2Camadas.
        payablesData().SelecionaResumoTipoPagtoContaPagarPagas(inicio, fim, c);
        break;
    }
    default:
        payablesData().SelecionarLancamento_A_Pagar_Periodo(campoData, inicio, fim, w, o);
        break;
    }
}

// Mirrors the switch in GerarConsultaSQL: the dataset returned here must be the one that model's
// query fills. Otherwise the emptiness check and the export grid would look at rows of an earlier
// query.
ClientDataSet *TfParamRelLancamentosAPagar::dataSetDoModelo() const
{
    switch (rgModeloRelatorio->itemIndex()) {
    case 6:
    case 7:
        return financeReportsData().cdsRelContasPagarTipoFornec;
    case 5:
    case 8:
        return payablesData().cdsConsulta_A_Pagar_PG;
    case 9:
        return financeReportsData().cdsRelPrevFatPedidos;
    default:
        return payablesData().cdsConsulta_A_Pagar;
    }
}

QString TfParamRelLancamentosAPagar::periodoTexto() const
{
    return ParamRelFinanceiro::periodoTexto(dtpInicio->date(), dtpFim->date());
}

// Describes the filters in words for the report header. The four combos are named even when they
// filter nothing; supplier type and chart account are added when their code is not "*".
QString TfParamRelLancamentosAPagar::filtroTexto() const
{
    QString t = QStringLiteral("Filtro por Saldo = ") + aspas(cboxFiltroSaldo->currentText())
                + QStringLiteral(" -- Filtro por Documento = ") + aspas(cboxTipoDeDocumento->currentText())
                + QStringLiteral(" -- Filtro por Municipio = ") + aspas(cboxMunicipios->currentText())
                + QStringLiteral(" -- Filtro por Tipo = ") + aspas(cboxCupomOS->currentText());
    if (edtCodigoFornecedorTipo->text().trimmed() != QLatin1String("*"))
        t += QStringLiteral(" -- Tipo Fornecedor = ") + aspas(LFornecedorTipoDescricao->text());
    if (edtCodPlanoConta->text().trimmed() != QLatin1String("*"))
        t += QStringLiteral(" -- Plano de Contas = ") + aspas(lblPLano->text());
    return t;
}

// --- preview and export -----------------------------------------------------------------------

void TfParamRelLancamentosAPagar::bbVisualizarClick()
{
    // The order matters: the base checks run first, then the sort order is forced, since the query
    // reads it, and the query must finish before its rows are tested.
    TfFormBaseParamRelatorio::bbVisualizarClick();
    ForcaOrdemParaRelEspecifico();
    ParamRelFinanceiro::consultarComEspera([this] { GerarConsultaSQL(); });
    const int m = rgModeloRelatorio->itemIndex();
    // An empty result ends here with a warning, so no report opens without rows.
    if (ParamRelFinanceiro::vazio(dataSetDoModelo())) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        abortSilently();
    }
    const QString periodo = TfParamRelLancamentosAPagar::periodoTexto();
    const QString filtro = filtroTexto();
    const QString fornecedor = edtCodigoFornecedor->text().trimmed() == QLatin1String("*")
                                   ? QStringLiteral("Todos os Fornecedores")
                                   : QStringLiteral("Fornecedor: ") + edtCodigoFornecedor->text().trimmed()
                                         + QLatin1Char('-') + LFornecedorDescricao->text();
    ClientDataSet *lista = payablesData().cdsConsulta_A_Pagar;
    // The due-date totals are worked out once and reach paper through the listas lambda, which
    // models 0 to 4 use.
    const EstatisticaPrazo::Somas prazos = EstatisticaPrazo::somar(lista);
    // Writes the same period, filter text and totals into whichever label set it is given, so the
    // list layouts share one way of filling their headers.
    auto listas = [&](const RotulosListaPagar &r) {
        r.periodo->Caption = periodo;
        r.parametros->Caption = filtro;
        EstatisticaPrazo::preencher(r.prazos, prazos);
    };
    switch (m) {
    case 0: {
        TfRelLancamentoAPagarSimples rel;
        rel.setDataSet(lista);
        listas(rel.rotulos);
        rel.PreviewModal(this);
        break;
    }
    case 1:
    case 2:
    case 3:
    case 4: {
        // One report object holds the detailed layout and two grouped ones. They share the same
        // rows, and the model decides which one is previewed.
        TfRelLancamentoAPagarDetalhado rel;
        rel.setDataSet(lista);
        rel.RLReportAgrupadoFornecedor.dataSet = lista;
        rel.RLReportAgrupadoVencimento.dataSet = lista;
        if (m == 1) {
            listas(rel.rotulos);
            rel.PreviewModal(this);
        } else if (m == 2) {
            listas(rel.rotulosFornecedor);
            previewReport(rel.RLReportAgrupadoFornecedor, this);
        } else {
            // Model 4 has no layout of its own: it borrows the one grouped by due date. The
            // grouping must be switched to the issue date before the preview is built.
            if (m == 4)
                rel.agruparPorEmissao();
            listas(rel.rotulosVencimento);
            previewReport(rel.RLReportAgrupadoVencimento, this);
        }
        break;
    }
    case 5:
    case 8: {
        TfRelLancamentoAPagarPagos rel;
        ClientDataSet *pagos = payablesData().cdsConsulta_A_Pagar_PG;
        rel.setDataSet(pagos);
        rel.RlPorFornecedor.dataSet = pagos;
        // Both summaries pass through sds_Con_2Camadas. The payment-type lines, left there by
        // GerarConsultaSQL, must be copied out before the next query replaces them with the
        // supplier-type lines. Swapping these steps would lose the first summary.
        const QStringList tiposPagamento = linhasResumo(auxiliaryQueries().sds_Con_2Camadas,
                                                        QStringLiteral("V_TIPODEPAGAMENTO"),
                                                        QStringLiteral("VVL_PAGO"));
        payablesData().SelecionaResumoTipoFornecedor(dtpInicio->date(), dtpFim->date(), m_condicaoTipo);
        const QStringList tiposFornecedor = linhasResumo(auxiliaryQueries().sds_Con_2Camadas,
                                                         QStringLiteral("DESCRICAO"),
                                                         QStringLiteral("VALORPAGO"));
        // The two payment models print the same five texts on different layouts: model 5 on the
        // main report, model 8 on the one grouped by supplier.
        if (m == 5) {
            rel.RLPeriodoDetalhadoCobrancaPagos->Caption = periodo;
            rel.rlFiltroCobrancaPagos->Caption = filtro;
            rel.rlClienteVendedorCobrancaPagos->Caption = fornecedor;
            rel.RLMemoTipoPagamento->Lines = tiposPagamento;
            rel.RLMemoTipoContasPagar->Lines = tiposFornecedor;
            rel.PreviewModal(this);
        } else {
            rel.RLLabel16->Caption = periodo;
            rel.RLLabel17->Caption = fornecedor;
            rel.RLLabel18->Caption = filtro;
            rel.RLMemo1->Lines = tiposPagamento;
            rel.RLMemo2->Lines = tiposFornecedor;
            previewReport(rel.RlPorFornecedor, this);
        }
        break;
    }
    case 6:
    case 7: {
        TfRelTipoFornecResumo rel;
        ClientDataSet *resumo = financeReportsData().cdsRelContasPagarTipoFornec;
        rel.setDataSet(resumo);
        rel.RLReportPagar.dataSet = resumo;
        // The suffix tells the reader which date the period refers to: payment date for paid
        // accounts, due date for accounts still to pay.
        if (m == 6) {
            rel.rlPeriodo->Caption = periodo + QStringLiteral("  \"período por data de pagamento\"");
            rel.PreviewModal(this);
        } else {
            rel.rlPeriodoPagar->Caption = periodo + QStringLiteral("  \"período por data de vencimento\"");
            previewReport(rel.RLReportPagar, this);
        }
        break;
    }
    default:
        // The expected billings have no print of their own: the export grid shows them.
        break;
    }
}

void TfParamRelLancamentosAPagar::bbGradeExportacaoClick()
{
    // Unlike the preview, the export does not force an order, so the models from 0 to 4 keep the
    // one chosen on screen.
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    GerarConsultaSQL();
    // Each model's own rows: a payment model its payments, model 9 the expected billings.
    showGradeExportacaoOffice(dataSetDoModelo(), this);
}

// The initialiser runs while the program's static objects are being built, so the screen is
// registered without a call from elsewhere.
static const bool registeredTfParamRelLancamentosAPagar = ScreenRegistry::add<TfParamRelLancamentosAPagar>();
