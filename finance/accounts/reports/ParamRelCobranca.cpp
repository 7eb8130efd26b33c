/*
 * Runs the collection report screen: the chosen model, filters, order and period become a query,
 * then a preview or an export grid. Both ways follow the same path: filtros gathers the choices,
 * CondicaoRelReceber makes the condition text, a GerarConsultaSQL method runs the query, and the
 * caller reads the shared dataset right after. Model index 2, the returned cheques, has its own
 * query, order and report. FormShow must have run before the filters are used, since it fills the
 * combos and the position lists that give their IDs.
 */
#include "finance/accounts/reports/ParamRelCobranca.h"

#include "finance/banking/cheques/ChequesData.h"
#include "finance/banking/reports/RelCheque_Externo_Lista.h"
#include "platform/report/ReportPreview.h"

#include "core/GradeExportacaoOffice.h"
#include "core/ScreenRegistry.h"
#include "core/WaitScreenProgram.h"
#include "customers/CustomersData.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/accounts/reports/ParamRelFinanceiro.h"
#include "finance/accounts/reports/RelLancamentosAReceber.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "data/FinanceLookups.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ParamRelFinanceiro;

TfParamRelCobranca::TfParamRelCobranca(QWidget *owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelCobranca"));
    setWindowTitle(QStringLiteral("Parâmetro Relatórios - Cobrança"));
    // The screen's own controls live in one widget, so that they can be put into the base class's
    // layout as a block.
    auto *corpo = new QWidget(this);
    auto *l = new QVBoxLayout(corpo);
    auto *codigos = new QGridLayout;
    linhaCodigo(codigos, 0, corpo, QStringLiteral("Código Cliente"),
                edtCodigoCliente, "edtCodigoCliente", bbLocalizaCliente, "bbLocalizaCliente",
                LClienteDescricao, "LClienteDescricao", LabelCliente, "LabelCliente");
    linhaCodigo(codigos, 1, corpo, QStringLiteral("Código Vendedor(a)"),
                edtCodigoVendedor, "edtCodigoVendedor", bbLocalizaVendedor, "bbLocalizaVendedor",
                LVendedorDescricao, "LVendedorDescricao", Label7, "Label7");
    // Both codes are filled by the lookups only.
    edtCodigoCliente->setEnabled(false);
    edtCodigoVendedor->setEnabled(false);
    codigos->setColumnStretch(3, 1);
    l->addLayout(codigos);

    auto *opcoes = new QHBoxLayout;
    rgModeloRelatorio = new RadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), corpo);
    rgModeloRelatorio->setObjectName(QStringLiteral("rgModeloRelatorio"));
    // The index is what the code tests: 0 and 1 list receivables and differ in the report header's
    // last argument, 2 lists returned cheques. Reordering the items means changing those tests and
    // the table in ForcaOrdemParaRelEspecifico.
    rgModeloRelatorio->setItems({QStringLiteral("Cobrança Contas a Receber \"modelo 1\""),
                                 QStringLiteral("Cobrança Contas a Receber \"modelo 2\""),
                                 QStringLiteral("Cobrança Cheques Devolvidos ")});
    rgModeloRelatorio->setItemIndex(0);
    rgOrdem = new RadioGroup(QStringLiteral("  Escolha a ordem da sequencia : "), corpo);
    rgOrdem->setObjectName(QStringLiteral("rgOrdem"));
    rgOrdem->setItems(ordensReceber());
    rgOrdem->setItemIndex(3);
    opcoes->addWidget(rgModeloRelatorio, 1);
    opcoes->addWidget(rgOrdem, 1);
    l->addLayout(opcoes);

    auto *combos = new QGridLayout;
    int n = 0;
    // Adds one caption and combo on the next grid row and hands the caption back through r,
    // because some captions are hidden together with their combo. The row counter n is shared with
    // the button row and the list added below.
    auto combo = [&](const QString &rotulo, const char *nome, const char *nomeRotulo, QLabel *&r) {
        auto *c = new QComboBox(corpo);
        c->setObjectName(QString::fromLatin1(nome));
        c->setMinimumWidth(240);
        r = new QLabel(rotulo, corpo);
        r->setObjectName(QString::fromLatin1(nomeRotulo));
        combos->addWidget(r, n, 0);
        combos->addWidget(c, n, 1);
        ++n;
        return c;
    };
    cboxFiltroSaldo = combo(QStringLiteral("Filtro por Saldo"), "cboxFiltroSaldo", "LabelFiltro", LabelFiltro);
    // The positions are the values CondicaoRelReceber compares: 1 keeps open balances and 2
    // settled ones.
    cboxFiltroSaldo->addItems({QStringLiteral("Nenhum"), QStringLiteral("Somente com Saldo"),
                               QStringLiteral("Somente Saldados")});
    cboxTipoDeDocumento = combo(QStringLiteral("Filtro por Documento"), "cboxTipoDeDocumento",
                                "LabelDocumento", LabelDocumento);
    cboxCupomOS = combo(QStringLiteral("Filtro por Origem"), "cboxCupomOS", "LabelOrigem", LabelOrigem);
    // The position selects the origin letter in CondicaoRelReceber, so the order of these items
    // must match its table.
    cboxCupomOS->addItems({QStringLiteral("Nenhum"), QStringLiteral("Cupom de Venda"),
                           QStringLiteral("Ordem de Serviço"), QStringLiteral("Nota Fiscal de Saida"),
                           QStringLiteral("Loteamentos")});
    cboxRegiaoVendedor = combo(QStringLiteral("Filtro por Região"), "cboxRegiaoVendedor", "Label8", Label8);
    comboTipoCliente = combo(QStringLiteral("Filtro por Tipo de Cliente:"), "comboTipoCliente", "Label9", Label9);
    cboxMunicipios = combo(QStringLiteral("Selecionar o Municipio :"), "cboxMunicipios", "Label5", Label5);
    auto *botoes = new QHBoxLayout;
    sbInserirMunicipio = new QPushButton(QStringLiteral("Inserir Municipio na lista"), corpo);
    sbInserirMunicipio->setObjectName(QStringLiteral("sbInserirMunicipio"));
    SpeedButton1 = new QPushButton(QStringLiteral("Limpar Lista de Municipios"), corpo);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    botoes->addWidget(sbInserirMunicipio);
    botoes->addWidget(SpeedButton1);
    botoes->addStretch();
    combos->addLayout(botoes, n++, 1);
    lboxMunicipios = new QListWidget(corpo);
    lboxMunicipios->setObjectName(QStringLiteral("lboxMunicipios"));
    lboxMunicipios->setMaximumHeight(90);
    combos->addWidget(lboxMunicipios, n++, 1);
    combos->setColumnStretch(1, 1);
    l->addLayout(combos);
    // Goes in at position 0, above what the base class has already placed; this works only while
    // the base uses a vertical box layout.
    if (auto *principal = qobject_cast<QVBoxLayout *>(layout()))
        principal->insertWidget(0, corpo);

    Handlers::connect(bbLocalizaCliente, &QPushButton::clicked, this, [this] { bbLocalizaClienteClick(); });
    Handlers::connect(bbLocalizaVendedor, &QPushButton::clicked, this, [this] { bbLocalizaVendedorClick(); });
    Handlers::connect(LabelCliente, &QLabel::linkActivated, this, [this] { LabelClienteClick(); });
    Handlers::connect(Label7, &QLabel::linkActivated, this, [this] { Label7Click(); });
    Handlers::connect(sbInserirMunicipio, &QPushButton::clicked, this, [this] { sbInserirMunicipioClick(); });
    Handlers::connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    Handlers::connect(rgModeloRelatorio, &RadioGroup::itemIndexChanged, this,
                      [this] { rgModeloRelatorioClick(); });
    // The screen sees every key first, wherever the focus is.
    installEventFilter(this);
    // Reaches only the children that exist at this point, so it has to stay after all controls are
    // created; a widget added later needs its own filter.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    // The first model was selected before its signal was connected, so the handler is called by
    // hand. It sets the balance filter to position 1 and the order to 7, replacing the order 3
    // given above.
    rgModeloRelatorioClick();
}

bool TfParamRelCobranca::eventFilter(QObject *watched, QEvent *event)
{
    // A key the focused control leaves goes on to its parents: act on it once, where it
    // was first delivered.
    QWidget *foco = QApplication::focusWidget();
    // With the focus on a control inside the screen, that control is the first receiver; with no
    // focus, or the focus elsewhere, the screen itself is. The same key seen again at a parent
    // then fails the comparison below.
    QObject *primeiro = foco && isAncestorOf(foco) ? static_cast<QObject *>(foco) : this;
    if (event->type() == QEvent::KeyPress && watched == primeiro) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        Handlers::run([this, key] { FormKeyDown(key); });
    }
    // The key is not consumed here: the base class decides, so the focused control still gets its
    // normal key handling.
    return TfFormBaseParamRelatorio::eventFilter(watched, event);
}

void TfParamRelCobranca::FormKeyDown(int key)
{
    // Delete acts on the municipality list even when another control has the focus.
    if (key != Qt::Key_Delete)
        return;
    const int linha = lboxMunicipios->currentRow();
    // A list can have a current row that is not selected, so both are checked to avoid removing an
    // entry the user has not marked. takeItem gives up ownership of the item, so it must be
    // deleted here.
    if (linha >= 0 && lboxMunicipios->currentItem() && lboxMunicipios->currentItem()->isSelected())
        delete lboxMunicipios->takeItem(linha);
}

void TfParamRelCobranca::FormShow()
{
    TfFormBaseParamRelatorio::FormShow();
    const int empresa = clientSession().idEmpresa_DM;
    ClientDataSet *tipos = financeLookups().cdsTipoDocumento;
    reabrir(tipos);
    // Each combo is filled together with its own position list. idDaPosicao later uses that list
    // to turn the selected position into an ID, so the two must not be filled separately.
    preencherCombo(cboxTipoDeDocumento, ListarCampo, tipos,
                   [tipos](int r) { return valor(tipos, r, "DESCRICAO"); });
    ClientDataSet *municipios = referenceLookups().cdsMunicipio;
    reabrir(municipios);
    ClientDataSet *tiposCliente = customersData().cdsClienteTipo;
    // Any filter left on this shared dataset is removed before it is opened again, so that the
    // combo offers all customer types.
    tiposCliente->close();
    tiposCliente->setFiltered(false);
    tiposCliente->open();
    preencherCombo(cboxMunicipios, ListarCampoMunicipio, municipios, [municipios](int r) {
                       return valor(municipios, r, "NOMEACENTUADO") + QLatin1Char('-')
                              + valor(municipios, r, "UF");
                   });
    // The company's seller regions.
    ClientDataSet *regioes = customersData().cdsVendedor_Regiao;
    reabrir(regioes);
    preencherCombo(
        cboxRegiaoVendedor, ListarCampoRegiaoVendedor, regioes,
        [regioes](int r) { return valor(regioes, r, "DESCRICAO"); },
        [regioes, empresa](int r) { return valor(regioes, r, "ID_EMPRESA").toInt() == empresa; });
    preencherCombo(comboTipoCliente, ListarTiposCliente, tiposCliente,
                   [tiposCliente](int r) { return valor(tiposCliente, r, "DESCRICAO"); });
}

// --- customer, seller and municipalities ---------------------------------------------------------

void TfParamRelCobranca::bbLocalizaClienteClick()
{
    localizarCliente(this, edtCodigoCliente, LClienteDescricao);
}

void TfParamRelCobranca::bbLocalizaVendedorClick()
{
    localizarVendedor(this, edtCodigoVendedor, LVendedorDescricao);
}

void TfParamRelCobranca::LabelClienteClick()
{
    paraTodos(edtCodigoCliente, LClienteDescricao);
}

void TfParamRelCobranca::Label7Click()
{
    paraTodos(edtCodigoVendedor, LVendedorDescricao);
}

void TfParamRelCobranca::sbInserirMunicipioClick()
{
    const int posicao = cboxMunicipios->currentIndex();
    const int id = idDaPosicao(ListarCampoMunicipio, posicao);
    // A position without a real ID, such as the blank entry, is refused with a warning. The same
    // municipality may be added twice; an SQL "in (5,5)" finds the same rows as "in (5)".
    if (id <= 0) {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção...\nNão é permitido inserir valores em branco."));
        return;
    }
    // The entry shows the ID and the name; the ID itself travels with it.
    auto *item = new QListWidgetItem(
        Format::formatFloat(QStringLiteral("00000"), id) + QLatin1Char('-') + cboxMunicipios->currentText(),
        lboxMunicipios);
    // municipiosDaLista reads this value back, so the displayed text can change without affecting
    // the query.
    item->setData(Qt::UserRole, id);
}

void TfParamRelCobranca::SpeedButton1Click()
{
    if (Messages::confirm(QStringLiteral("Deseja realmente Limpar a Lista de Municipios ?")))
        lboxMunicipios->clear();
}

QList<int> TfParamRelCobranca::municipiosDaLista() const
{
    // An empty result matters: the condition then falls back to the municipality selected in the
    // combo.
    QList<int> ids;
    for (int i = 0; i < lboxMunicipios->count(); ++i)
        ids << lboxMunicipios->item(i)->data(Qt::UserRole).toInt();
    return ids;
}

// --- models, conditions and queries ---------------------------------------------------------

void TfParamRelCobranca::rgModeloRelatorioClick()
{
    // Each change to a receivables model sets the balance filter and the order again, overwriting
    // what the user had chosen. The cheque model leaves both as they were.
    const bool contas = rgModeloRelatorio->itemIndex() != 2;
    if (contas) {
        cboxFiltroSaldo->setCurrentIndex(1);
        rgOrdem->setItemIndex(7);
    }
    // These filters are hidden for the cheques because that condition does not read them; they
    // keep their values while hidden.
    for (QWidget *w : std::initializer_list<QWidget *>{cboxFiltroSaldo, LabelFiltro, cboxTipoDeDocumento,
                                                       LabelDocumento, cboxCupomOS, LabelOrigem})
        w->setVisible(contas);
    ForcaOrdemParaRelEspecifico();
}

void TfParamRelCobranca::ForcaOrdemParaRelEspecifico()
{
    // One entry per model: order 7 for both receivables models, and -1 for the cheques, whose
    // query writes its own order and does not read rgOrdem.
    forcarOrdem(rgOrdem, rgModeloRelatorio->itemIndex(), {7, 7, -1});
}

CondicaoRelReceber::Filtros TfParamRelCobranca::filtros() const
{
    // The choices shared with the receivables screen come first; the municipality list and the
    // region's cities are then added on top.
    CondicaoRelReceber::Filtros f = filtrosReceber(*this);
    f.municipios = municipiosDaLista();
    // An ID of 0 stands for no region and skips the lookup. Otherwise the region is resolved for
    // the company of the session.
    if (const int regiao = idDaPosicao(ListarCampoRegiaoVendedor, cboxRegiaoVendedor->currentIndex()))
        f.cidadesRegiao =
            customersData().RetornaIDCidadesRegiao(regiao, clientSession().idEmpresa_DM);
    return f;
}

void TfParamRelCobranca::GerarConsultaSQL_Contas()
{
    const CondicaoRelReceber::Condicao c = CondicaoRelReceber::cobranca(filtros());
    // The same name column goes to the order text and to the query, so that the list is sorted by
    // the name it shows.
    const QString nome = campoNomeCliente();
    // The period applies to the due date. The callers read the result from cdsConsulta_A_Receber,
    // so nothing should run another query on it in between.
    receivablesData().SelecionarLancamento_A_Receber_Periodo(
        QStringLiteral("LAR.DT_VENCIMENTO"), dtpInicio->date(), dtpFim->date(), c.sql,
        CondicaoRelReceber::ordem(rgOrdem->itemIndex(), nome), nome);
}

void TfParamRelCobranca::GerarConsultaSQL_ChequeDevolvido()
{
    const CondicaoRelReceber::Condicao c = CondicaoRelReceber::chequeDevolvido(filtros());
    // The order is fixed: seller first, then city, keeps together the rows that the grouped print
    // shows under one heading, with the due date sorting inside each group.
    chequesData().SelecionarCheque_Externo_Periodo(
        QStringLiteral("CHEX.VENCIMENTO"), dtpInicio->date(), dtpFim->date(), c.sql,
        QStringLiteral(" Order by V.NOME, M.NOMEACENTUADO, CHEX.VENCIMENTO "));
}

// --- view and export ----------------------------------------------------------------------

void TfParamRelCobranca::bbVisualizarClick()
{
    // The view takes the period as it is: an inverted one simply finds nothing.
    ScreenProgressGuard espera;
    // Lets pending events run for two and a half pauses before the query starts. The guard above
    // is a local, so it is released on any way out of the method, by return or by exception.
    EventWait::processEventsFor(EventWait::showPauseMs * 5 / 2);
    if (rgModeloRelatorio->itemIndex() == 2)
        Visualizar_ChequeDevolvido();
    else
        Visualizar_Contas();
}

void TfParamRelCobranca::Visualizar_Contas()
{
    // Must come before the query, which takes its order from rgOrdem.
    ForcaOrdemParaRelEspecifico();
    GerarConsultaSQL_Contas();
    ClientDataSet *lista = receivablesData().cdsConsulta_A_Receber;
    if (vazio(lista)) {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        // No return follows, so the rest of the method relies on this call to leave it when the
        // list is empty.
        abortSilently();
    }
    // The report is a local object that only borrows the dataset; it lives until this method ends,
    // after the modal preview has closed.
    TfRelLancamentoAReceberParaVendendor rel(this);
    rel.setDataSet(lista);
    // These texts only describe the choices in the header; the rows were already selected by the
    // query. The last argument is false for model 1 and true for model 2.
    rel.preencherCabecalho(
        periodoTexto(dtpInicio->date(), dtpFim->date()),
        textoFiltroReceber(cboxFiltroSaldo, cboxTipoDeDocumento, cboxMunicipios, cboxCupomOS),
        cboxRegiaoVendedor->currentText(),
        textoClienteVendedor(edtCodigoCliente, LClienteDescricao, edtCodigoVendedor,
                             LVendedorDescricao),
        rgModeloRelatorio->itemIndex() != 0);
    rel.PreviewModal(this);
}

void TfParamRelCobranca::Visualizar_ChequeDevolvido()
{
    GerarConsultaSQL_ChequeDevolvido();
    ClientDataSet *cheques = chequesData().cdsConsulta_Cheque_Externo;
    // This text is only printed. The status it names is applied by the fixed condition at the end
    // of chequeDevolvido, so a change there needs one here.
    const QString filtro = QStringLiteral("( Filtro por Status = \"Cheque Devolvido/Não Quitado\"")
                   + QStringLiteral(" -- Filtro por Municipio = ") + aspas(cboxMunicipios->currentText())
                   + QStringLiteral(" -- por Região = ") + aspas(cboxRegiaoVendedor->currentText())
                   + QStringLiteral(" ") + QStringLiteral(" -- por Data Vencimento)");
    if (vazio(cheques)) {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção... \nNenhum registro a ser visualizado."));
        abortSilently();
    }
    // The returned cheques print on the customer-cheque list grouped by seller and city.
    TfRelCheque_Externo_Lista rel(this);
    rel.setDataSetLista(cheques);
    rel.rlMensagemVendedorCidade->Caption = filtro;
    rel.rlPeriodoAgrupadoVendedorCidade->Caption =
        periodoTexto(dtpInicio->date(), dtpFim->date(), QStringLiteral("Período :"));
    // The term totals come from the same rows that are printed: a cheque with a term of 45 days
    // adds its value to the second label, for 31 to 60 days.
    EstatisticaPrazo::preencher(
        rel.prazosVendedorCidade,
        EstatisticaPrazo::somar(cheques, QStringLiteral("VALOR"), QStringLiteral("PRAZO")));
    // Of this report object only the layout grouped by seller and city is shown, which is why only
    // its labels and term totals were filled above.
    previewReport(rel.RLReportAgrupadoVendedorCidade, this);
}

void TfParamRelCobranca::bbGradeExportacaoClick()
{
    // The base class's part of the export runs first, before any query is made.
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    if (rgModeloRelatorio->itemIndex() == 2) {
        GerarConsultaSQL_ChequeDevolvido();
        // Export uses the same conditions and order as the view but has no check for an empty
        // result: the grid is opened with whatever the query found.
        showGradeExportacaoOffice(chequesData().cdsConsulta_Cheque_Externo, this);
    } else {
        // Applied here as well, so that the exported rows come in the same order as the previewed
        // ones.
        ForcaOrdemParaRelEspecifico();
        GerarConsultaSQL_Contas();
        showGradeExportacaoOffice(receivablesData().cdsConsulta_A_Receber, this);
    }
}

// The initialiser is there for its effect: it registers the screen class during static
// initialisation, without any call from the screen's own code.
static const bool registeredTfParamRelCobranca = ScreenRegistry::add<TfParamRelCobranca>();
