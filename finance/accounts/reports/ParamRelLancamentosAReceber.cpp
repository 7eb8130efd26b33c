/*
 * Lets the user choose a receivables report, its period, order and filters, then runs the matching
 * query and previews or exports the rows. The item position of rgModeloRelatorio, 0 to 11, drives
 * everything: the forced order, the query in GerarConsultaSQL, the dataset in dataSetDoModelo and
 * the report in bbVisualizarClick have to agree on it. FormShow fills the combos together with the
 * ID vectors that filtros later reads by position. Preview and export both force the order first,
 * then query, and then take the rows from the shared datasets of receivablesData or
 * financeReportsData.
 */
#include "finance/accounts/reports/ParamRelLancamentosAReceber.h"

#include "core/GradeExportacaoOffice.h"
#include "core/ScreenRegistry.h"
#include "core/WaitScreenProgram.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/accounts/reports/ParamRelFinanceiro.h"
#include "finance/accounts/reports/RelLancamentosAReceber.h"
#include "platform/Format.h"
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

#include <functional>
#include <memory>

// One slot for the whole program, created on the first call. It holds a function that supplies the
// lots dataset, which FormShow asks for; without such a function the lots combo offers "Nenhum"
// alone.
Extension<ClientDataSet *()> &receivablesReportLots()
{
    static Extension<ClientDataSet *()> slot;
    return slot;
}

using namespace ParamRelFinanceiro;

// Creates the controls in one panel and connects them. The combos that depend on data stay empty
// until FormShow.
TfParamRelLancamentosAReceber::TfParamRelLancamentosAReceber(QWidget *owner)
    : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelLancamentosAReceber"));
    setWindowTitle(QStringLiteral("Parâmetro Relatórios - Contas à receber"));
    auto *corpo = new QWidget(this);
    auto *l = new QVBoxLayout(corpo);

    auto *filtros = new QGridLayout;
    linhaCodigo(filtros, 0, corpo, QStringLiteral("Código Cliente"),
                edtCodigoCliente, "edtCodigoCliente", bbLocalizaCliente, "bbLocalizaCliente",
                LClienteDescricao, "LClienteDescricao", LabelCliente, "LabelCliente");
    linhaCodigo(filtros, 1, corpo, QStringLiteral("Código Vendedor(a)"),
                edtCodigoVendedor, "edtCodigoVendedor", bbLocalizaVendedor, "bbLocalizaVendedor",
                LVendedorDescricao, "LVendedorDescricao", Label7, "Label7");
    // The seller comes from the lookup only.
    edtCodigoVendedor->setEnabled(false);
    // Enter in the customer code looks the customer up instead of moving on.
    edtCodigoCliente->setProperty("handlesEnter", true);
    filtros->setColumnStretch(3, 1);
    l->addLayout(filtros);

    auto *opcoes = new QHBoxLayout;
    rgModeloRelatorio = new RadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), corpo);
    rgModeloRelatorio->setObjectName(QStringLiteral("rgModeloRelatorio"));
    // The positions are the model numbers used in every switch and table below, such as 4 for
    // emission, 7 for the seller's collection sheet and 10 for instalment counts. A new model
    // belongs at the end, with an entry in each of those places.
    rgModeloRelatorio->setItems(
        {QStringLiteral("Listagem Simples"), QStringLiteral("Listagem Detalhada"),
         QStringLiteral("Listagem Agrupada por Cliente"),
         QStringLiteral("Listagem Agrupada por Vencimento"),
         QStringLiteral("Listagem Agrupada por Emissão"),
         QStringLiteral("Listagem Agrupado por Vendedor"), QStringLiteral("Cobrança Empresa"),
         QStringLiteral("Cobrança para o Vendedor"),
         QStringLiteral("Recebimentos Agrupado por Dia"),
         QStringLiteral("Recebimentos Agrupado por Dia(Contábil)"),
         QStringLiteral("A Receber agrupado por Qtde. de Parcelas"),
         QStringLiteral("Listagem Agrupada por Documento")});
    rgModeloRelatorio->setItemIndex(0);
    rgOrdem = new RadioGroup(QStringLiteral("  Escolha a ordem da sequencia : "), corpo);
    rgOrdem->setObjectName(QStringLiteral("rgOrdem"));
    rgOrdem->setItems(ordensReceber());
    // Position 3 of ordensReceber: due date, then customer name.
    rgOrdem->setItemIndex(3);
    opcoes->addWidget(rgModeloRelatorio, 3);
    opcoes->addWidget(rgOrdem, 2);
    l->addLayout(opcoes);

    auto *combos = new QGridLayout;
    int n = 0;
    // Lays out two caption and combo pairs per grid row, counted by n. The fourth combo has n = 3
    // and lands in row 1, with its caption in column 2 and the combo in column 3.
    auto combo = [&](const QString &rotulo, const char *nome, QLabel **rotuloOut = nullptr) {
        auto *c = new QComboBox(corpo);
        c->setObjectName(QString::fromLatin1(nome));
        c->setMinimumWidth(240);
        auto *r = new QLabel(rotulo, corpo);
        if (rotuloOut)
            *rotuloOut = r;
        combos->addWidget(r, n / 2, (n % 2) * 2);
        combos->addWidget(c, n / 2, (n % 2) * 2 + 1);
        ++n;
        return c;
    };
    cboxFiltroSaldo = combo(QStringLiteral("Filtro por Saldo"), "cboxFiltroSaldo");
    // The position itself is the filter value handed to the query condition, so the order of these
    // items matters; the same holds for the origin and the "Antecipado" combos.
    cboxFiltroSaldo->addItems({QStringLiteral("Nenhum"), QStringLiteral("Somente com Saldo"),
                               QStringLiteral("Somente Saldados")});
    cboxTipoDeDocumento = combo(QStringLiteral("Filtro por Documento"), "cboxTipoDeDocumento");
    cboxMunicipios = combo(QStringLiteral("Filtro por Municipios"), "cboxMunicipios");
    cboxCupomOS = combo(QStringLiteral("Filtro por Origem"), "cboxCupomOS");
    cboxCupomOS->addItems({QStringLiteral("Nenhum"), QStringLiteral("Cupom de Venda"),
                           QStringLiteral("Ordem de Serviço"), QStringLiteral("Nota Fiscal de Saida"),
                           QStringLiteral("Loteamentos")});
    // On this screen the combo lists land lots, despite its name; its caption label is kept in a
    // member because FormShow sets the text again.
    cboxRegiaoVendedor = combo(QStringLiteral("Filtro por Lotes "), "cboxRegiaoVendedor", &lbl_Regiao_ou_Lote);
    lbl_Regiao_ou_Lote->setObjectName(QStringLiteral("lbl_Regiao_ou_Lote"));
    comboTipoCliente = combo(QStringLiteral("Filtro por Tipo de Cliente:"), "comboTipoCliente");
    cboxTitulosAntecipados = combo(QStringLiteral("Filtro por Status Antecipado:"), "cboxTitulosAntecipados");
    cboxTitulosAntecipados->addItems(
        {QStringLiteral("Nenhum"), QStringLiteral("Antecipados"), QStringLiteral("Não Antecipados")});
    combos->setColumnStretch(1, 1);
    combos->setColumnStretch(3, 1);
    l->addLayout(combos);
    // Position 0 puts the panel above whatever the base constructor laid out. If the base layout
    // were not a QVBoxLayout, the panel would stay outside it.
    if (auto *principal = qobject_cast<QVBoxLayout *>(layout()))
        principal->insertWidget(0, corpo);

    // Connected after the initial selections above, so choosing the default model and order does
    // not run the click handler during construction.
    Handlers::connect(edtCodigoCliente, &QLineEdit::returnPressed, this, [this] { edtCodigoClienteKeyPress(); });
    Handlers::connect(bbLocalizaCliente, &QPushButton::clicked, this, [this] { bbLocalizaClienteClick(); });
    Handlers::connect(bbLocalizaVendedor, &QPushButton::clicked, this, [this] { bbLocalizaVendedorClick(); });
    Handlers::connect(LabelCliente, &QLabel::linkActivated, this, [this] { LabelClienteClick(); });
    Handlers::connect(Label7, &QLabel::linkActivated, this, [this] { Label7Click(); });
    Handlers::connect(rgModeloRelatorio, &RadioGroup::itemIndexChanged, this,
                      [this] { rgModeloRelatorioClick(); });
}

// Fills the combos again each time it runs, which returns them to "Nenhum".
void TfParamRelLancamentosAReceber::FormShow()
{
    TfFormBaseParamRelatorio::FormShow();
    ClientDataSet *tipos = financeLookups().cdsTipoDocumento;
    // The lookup datasets are shared, so one that is already open is used as it is instead of
    // being read again.
    if (!tipos->active())
        tipos->open();
    preencherCombo(cboxTipoDeDocumento, ListarCampo, tipos,
                   [tipos](int r) { return valor(tipos, r, "DESCRICAO"); });
    ClientDataSet *municipios = referenceLookups().cdsMunicipio;
    if (!municipios->active())
        municipios->open();
    ClientDataSet *tiposCliente = partyLookups().cdsClienteTipo;
    if (!tiposCliente->active())
        tiposCliente->open();
    // A filter still switched on in this shared dataset would shorten the list of customer types.
    tiposCliente->setFiltered(false);
    preencherCombo(cboxMunicipios, ListarCampoMunicipio, municipios, [municipios](int r) {
        return valor(municipios, r, "NOMEACENTUADO") + QLatin1Char('-') + valor(municipios, r, "UF");
    });
    preencherCombo(comboTipoCliente, ListarTiposCliente, tiposCliente,
                   [tiposCliente](int r) { return valor(tiposCliente, r, "DESCRICAO"); });
    // The company's land lots.
    lbl_Regiao_ou_Lote->setText(QStringLiteral("Filtro por Lotes "));
    // The lots are optional: without a supplier lotes stays null, and preencherCombo and the loop
    // below both accept that.
    const auto lerLotes = receivablesReportLots().one();
    ClientDataSet *lotes = lerLotes ? lerLotes() : nullptr;
    // Lot 7 of block B reads "Lote : 007 - Quadra: B".
    preencherCombo(cboxRegiaoVendedor, ListarCampoLotes, lotes, [lotes](int r) {
        return QStringLiteral("Lote : ")
               + Format::formatFloat(QStringLiteral("000"), valor(lotes, r, "LOTE_NUM").toDouble())
               + QStringLiteral(" - Quadra: ") + valor(lotes, r, "QUADRA");
    });
    // A second vector beside ListarCampoLotes, with 0 for "Nenhum" and then one entry per row. The
    // positions match because the combo above was filled without a row filter: combo position 3 is
    // row 2 in both.
    m_empreendimentoLotes = {0};
    for (int r = 0; lotes && r < lotes->recordCount(); ++r)
        m_empreendimentoLotes << valor(lotes, r, "ID_EMPREENDIMENTO").toInt();
    edtCodigoCliente->setFocus();
}

// --- customer and seller ------------------------------------------------------------------

void TfParamRelLancamentosAReceber::edtCodigoClienteKeyPress()
{
    // Runs on Enter in the customer code. An empty code only warns, "*" resets the filter to every
    // customer, and anything else has to be the ID of a customer of the current company.
    const QString codigo = edtCodigoCliente->text().trimmed();
    if (codigo.isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... é necessário informar o Código do Cliente."));
        return;
    }
    if (codigo == QLatin1String("*")) {
        LabelClienteClick();
        return;
    }
    // The code is looked up as a number only.
    bool ok = false;
    const int id = codigo.toInt(&ok);
    ClientDataSet *ds = partyLookups().cdsConsCliente;
    // A text such as "12a" leaves ok false, so the database is not asked and the same warning
    // appears. The condition on ID_EMPRESA makes another company's customer count as not found.
    if (!ok
        || !partyLookups().LocalizaCliente(QStringLiteral(" and C.ID = %1 and C.ID_EMPRESA = %2")
                                                .arg(id)
                                                .arg(clientSession().idEmpresa_DM),
                                           QStringLiteral(" "))) {
        // Clearing the label keeps the previous customer's name from standing beside a code that
        // was not found. The handler has to end at the abort, since the reads below need a row in
        // ds.
        LClienteDescricao->clear();
        Messages::warning(QStringLiteral("Atenção.. código do Cliente não localizado."));
        abortSilently();
    }
    // An inactive customer can still be reported on: the user is warned and the name is filled in
    // as usual.
    if (ds->fieldByName(QStringLiteral("ATIVO"))->asString().trimmed() != QLatin1String("S"))
        Messages::warning(
            QStringLiteral("Atenção... o Cliente esta INATIVO, antes de vender atualize o cadastro."));
    LClienteDescricao->setText(ds->fieldByName(QStringLiteral("NOME"))->asString());
}

void TfParamRelLancamentosAReceber::bbLocalizaClienteClick()
{
    localizarCliente(this, edtCodigoCliente, LClienteDescricao);
}

void TfParamRelLancamentosAReceber::bbLocalizaVendedorClick()
{
    localizarVendedor(this, edtCodigoVendedor, LVendedorDescricao);
}

void TfParamRelLancamentosAReceber::LabelClienteClick()
{
    paraTodos(edtCodigoCliente, LClienteDescricao);
}

void TfParamRelLancamentosAReceber::Label7Click()
{
    // The seller edit is disabled, so this link is how the user gets back to "*" after a lookup.
    paraTodos(edtCodigoVendedor, LVendedorDescricao);
}

// --- models, order and query ------------------------------------------------------------------

void TfParamRelLancamentosAReceber::rgModeloRelatorioClick()
{
    // Suggests settings when a model is picked. The collection sheets, 6 and 7, start with
    // "Somente com Saldo", which the user may change afterwards because nothing sets it again
    // before the query; picking another model does not undo it.
    switch (rgModeloRelatorio->itemIndex()) {
    case 6:
    case 7:
        cboxFiltroSaldo->setCurrentIndex(1);
        rgOrdem->setItemIndex(7);
        break;
    case 8:
        rgOrdem->setItemIndex(4);
        break;
    case 11:
        rgOrdem->setItemIndex(0);
        break;
    default:
        break;
    }
    // Runs last, so where the table below holds an order it wins over the one suggested above.
    ForcaOrdemParaRelEspecifico();
}

void TfParamRelLancamentosAReceber::ForcaOrdemParaRelEspecifico()
{
    // One entry per model, by position. Model 4 gets order 5, emission date first, and model 5
    // gets order 6, seller first, so that rows of the same group arrive together; -1 leaves the
    // choice to the user. Preview and export call this again because the order can be changed
    // after the model was picked.
    forcarOrdem(rgOrdem, rgModeloRelatorio->itemIndex(), {-1, -1, 1, 3, 5, 6, 7, 7, -1, -1, 1, -1});
}

CondicaoRelReceber::Filtros TfParamRelLancamentosAReceber::filtros() const
{
    // Adds this screen's own filters, the lot and the "Antecipado" status, to those read by
    // filtrosReceber.
    CondicaoRelReceber::Filtros f = filtrosReceber(*this);
    const int lote = cboxRegiaoVendedor->currentIndex();
    // Position 0 is "Nenhum" and sets no lot. The index is checked against both vectors because
    // the lot's number is built from an entry of each.
    if (lote > 0 && lote < ListarCampoLotes.size() && lote < m_empreendimentoLotes.size())
        f.numeroNotaLote =
            CondicaoRelReceber::numeroNotaDoLote(m_empreendimentoLotes[lote], ListarCampoLotes[lote]);
    f.antecipados = cboxTitulosAntecipados->currentIndex();
    return f;
}

void TfParamRelLancamentosAReceber::GerarConsultaSQL()
{
    // Runs the selection for the chosen model and leaves the rows in shared datasets, where
    // dataSetDoModelo and the reports pick them up. The filter condition is built once and passed
    // to each query.
    const int m = rgModeloRelatorio->itemIndex();
    const CondicaoRelReceber::Condicao c = CondicaoRelReceber::receber(filtros());
    // The listing by emission applies the period to the emission date; the other models that
    // receive this column use the due date. Models 8 and 9 do not take it.
    const QString campoData = m == 4 ? QStringLiteral("LAR.DT_EMISSAO") : QStringLiteral("LAR.DT_VENCIMENTO");
    const QString campoNome = campoNomeCliente();
    const QString ordem = CondicaoRelReceber::ordem(rgOrdem->itemIndex(), campoNome);
    const QDate inicio = dtpInicio->date();
    const QDate fim = dtpFim->date();
    // Model 10 runs two queries: this one, and then the general one in the last branch below, as
    // the next test is not an else. Its report prints cdsLRSomenteSaldo, while the check for rows
    // and the term sums read cdsConsulta_A_Receber.
    if (m == 10) {
        receivablesData().SelecionarLancamento_A_Receber_AgrupadoPorQtdeParc(
            campoData, inicio, fim, c.sql,
            QStringLiteral(" Order by qtdeematraso desc, C.NOME, LAR.DT_VENCIMENTO "),
            QStringLiteral("NOME"),
            CondicaoRelReceber::subCondicaoQtdeParcelas(cboxFiltroSaldo->currentIndex()));
    }
    if (m == 11) {
        // The sums come grouped per customer and document: they sort by those.
        financeReportsData().SelecionarLanctoRecResumoDocumento(
            campoData, inicio, fim, c.sql,
            QStringLiteral(" Order by C.%1, lar.num_documento ").arg(campoNome), campoNome);
    } else if (m == 8 || m == 9) {
        // The order is fixed by payment date and customer, so the choice in rgOrdem has no effect
        // on these two models.
        receivablesData().SelecionarLancamento_A_Receber_Periodo_PG(
            inicio, fim, c.sql, QStringLiteral(" Order By LARPG.DT_PAGAMENTO, C.NOME "));
        // Takes the same period and condition as the receipts, so that both selections answer to
        // the same filters.
        receivablesData().SelecionaResumoTipoPagtoContaRecebida(inicio, fim, c.sql);
    } else {
        receivablesData().SelecionarLancamento_A_Receber_Periodo(campoData, inicio, fim, c.sql,
                                                                 ordem, campoNome);
    }
}

ClientDataSet *TfParamRelLancamentosAReceber::dataSetDoModelo() const
{
    // Has to follow the branches of GerarConsultaSQL: a model sent to another query needs its
    // dataset named here too, or preview and export would look at rows left by an earlier run.
    switch (rgModeloRelatorio->itemIndex()) {
    case 8:
    case 9:
        return receivablesData().cdsConsulta_A_Receber_PG;
    case 11:
        return financeReportsData().cdsRelLanctoRecCLienteResumo;
    default:
        return receivablesData().cdsConsulta_A_Receber;
    }
}

EstatisticaPrazo::Somas TfParamRelLancamentosAReceber::prazos() const
{
    // Sums over the general receivables list, so the result describes the current selection only
    // for models whose query loads that list.
    return EstatisticaPrazo::somar(receivablesData().cdsConsulta_A_Receber, QStringLiteral("VALOR"),
                                   QStringLiteral("PRAZO"));
}

QString TfParamRelLancamentosAReceber::textoFiltro(bool comLote) const
{
    return textoFiltroReceber(cboxFiltroSaldo, cboxTipoDeDocumento, cboxMunicipios, cboxCupomOS,
                              comLote ? cboxRegiaoVendedor : nullptr);
}

// --- preview and export -----------------------------------------------------------------------

void TfParamRelLancamentosAReceber::bbVisualizarClick()
{
    // Queries, stops with a warning if nothing came back, and then opens the report of the model.
    TfFormBaseParamRelatorio::bbVisualizarClick();
    ForcaOrdemParaRelEspecifico();
    GerarConsultaSQL();
    const int m = rgModeloRelatorio->itemIndex();
    // Checked before any report is created; the abort then ends the click, so the reports below
    // start with rows in the model's dataset.
    if (vazio(dataSetDoModelo())) {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção... \nNenhum registro a ser visualizado."));
        abortSilently();
    }
    const QString periodo = periodoTexto(dtpInicio->date(), dtpFim->date());
    const QString filtro = textoFiltro(true);
    const QString clienteVendedor = textoClienteVendedor(edtCodigoCliente, LClienteDescricao,
                                                         edtCodigoVendedor, LVendedorDescricao);
    // Worked out for every model, though 8, 9 and 11 do not load this list; none of those three
    // prints the sums.
    const EstatisticaPrazo::Somas somas = prazos();
    ClientDataSet *lista = receivablesData().cdsConsulta_A_Receber;
    // Fills the heading labels of whichever set a report layout offers. comPrazos is false for a
    // layout that goes without the term sums.
    auto textos = [&](const RotulosListaReceber &r, bool comPrazos) {
        r.periodo->Caption = periodo;
        r.filtro->Caption = filtro;
        r.clienteVendedor->Caption = clienteVendedor;
        if (comPrazos)
            EstatisticaPrazo::preencher(r.prazos, somas);
    };
    switch (m) {
    case 0: {
        // The report is a local object, so the preview has to be finished before the case ends and
        // destroys it.
        TfRelLancamentoAReceberSimples rel(this);
        rel.setDataSet(lista);
        textos(rel.rotulos, true);
        rel.PreviewModal(this);
        break;
    }
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: {
        // Models 1 to 5 share one class that carries several layouts. Each grouped layout has its
        // own label set, so the labels filled must belong to the layout that is previewed.
        TfRelLancamentoAReceberDetalhado rel(this);
        rel.setDataSet(lista);
        if (m == 1) {
            textos(rel.rotulos, true);
            rel.PreviewModal(this);
        } else if (m == 2) {
            textos(rel.rotulosCliente, true);
            previewReport(rel.RLReportAgrupadoCliente, this);
        } else if (m == 5) {
            textos(rel.rotulosVendedor, true);
            previewReport(rel.RLReportAgrupadoVendedor, this);
        } else {
            // Models 3 and 4 use the same layout; for 4 the grouping is switched to the emission
            // date before the preview starts.
            if (m == 4)
                rel.agruparPorEmissao();
            textos(rel.rotulosVencimento, true);
            previewReport(rel.RLReportAgrupadoVencimento, this);
        }
        break;
    }
    case 6:
    case 7: {
        TfRelLancamentoAReceberParaVendendor rel(this);
        rel.setDataSet(lista);
        // The lot goes in as its own argument, so the filter line is built without it. The last
        // argument tells the seller's sheet, model 7, from the company's.
        rel.preencherCabecalho(periodo, textoFiltro(false), cboxRegiaoVendedor->currentText(),
                               clienteVendedor, m == 7);
        rel.PreviewModal(this);
        break;
    }
    case 8:
    case 9: {
        // Held by a base class pointer so that one block can fill either variant; the model
        // decides which class is created.
        std::unique_ptr<TfRelLancamentoAReceberPagos> rel;
        if (m == 8)
            rel = std::make_unique<TfRelLancamentoAReceberPagos>(this);
        else
            rel = std::make_unique<TfRelLancamentoAReceberPagosContabil>(this);
        rel->setDataSet(receivablesData().cdsConsulta_A_Receber_PG);
        rel->RLPeriodoDetalhadoCobrancaPagos->Caption = periodo;
        rel->rlFiltroCobrancaPagos->Caption = filtro;
        rel->rlClienteVendedorCobrancaPagos->Caption = clienteVendedor;
        // The lines have to be taken before the close below, because linhasResumo gives an empty
        // list for a closed dataset.
        rel->RLMemoTipoPagamento->Lines = linhasResumo(
            auxiliaryQueries().sds_Con_2Camadas, QStringLiteral("V_TIPODEPAGAMENTO"), QStringLiteral("VVL_PAGO"));
        auxiliaryQueries().sds_Con_2Camadas->close();
        rel->PreviewModal(this);
        break;
    }
    case 10: {
        TRelLRSomenteSaldo rel(this);
        rel.setDataSet(receivablesData().cdsLRSomenteSaldo);
        textos(rel.rotulos, true);
        rel.PreviewModal(this);
        break;
    }
    case 11: {
        TfRelLanctoRecResumidoCliente rel(this);
        rel.setDataSet(financeReportsData().cdsRelLanctoRecCLienteResumo);
        // This report lists sums per customer and document, and its term sums are left unfilled.
        textos(rel.rotulos, false);
        rel.PreviewModal(this);
        break;
    }
    default:
        break;
    }
}

void TfParamRelLancamentosAReceber::bbGradeExportacaoClick()
{
    // Follows the same steps as the preview up to the query, but runs it behind the wait screen
    // and hands the rows to the export grid instead of a report.
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    ForcaOrdemParaRelEspecifico();
    ParamRelFinanceiro::consultarComEspera([this] { GerarConsultaSQL(); });
    // The rows the model read: receipts, document sums or receivables.
    showGradeExportacaoOffice(dataSetDoModelo(), this);
}

// Registers the screen during static initialisation, as a side effect of giving this constant its
// value.
static const bool registeredTfParamRelLancamentosAReceber = ScreenRegistry::add<TfParamRelLancamentosAReceber>();
