// The pages only some notas need: the import declarations of the items with their additions,
// and the DIFAL rows the item save writes for a sale to another state.
#include "fiscal/invoicing/nota/NotaFiscal.h"

#include "fiscal/invoicing/NotaFiscal.h"
#include "fiscal/invoicing/NotaFiscalItensDados.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/nota/NotaFiscalHelpers.h"
#include "fiscal/invoicing/nota/NotaFiscalItemCalculo.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "products/registry/ProductsData.h"
#include "products/registry/TaxData.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "core/PartyLookups.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using notafiscal::set;
using notafiscal::temLinha;
using notafiscal::texto;
using notafiscal::valor;

namespace {

// The order is part of the data: each text is paired by position with the value from numeros(10)
// in the field binding. The fourth entry, "4=Aérea", goes with "4". An entry added or moved here
// needs the same change there.
const QStringList kVias = {
    QStringLiteral("1=Marítima"),       QStringLiteral("2=Fluvial"),
    QStringLiteral("3=Lacustre"),       QStringLiteral("4=Aérea"),
    QStringLiteral("5=Postal"),         QStringLiteral("6=Ferroviária"),
    QStringLiteral("7=Rodoviária"),     QStringLiteral("8=Conduto / Rede Transmissão"),
    QStringLiteral("9=Meios Próprios"), QStringLiteral("10=Entrada / Saída ficta.")};
// Paired by position with numeros(3), in the same way as kVias.
const QStringList kIntermedios = {QStringLiteral("1=Importação por conta própria"),
                                  QStringLiteral("2=Importação por conta e ordem"),
                                  QStringLiteral("3=Importação por encomenda")};

// The values stored for a numbered combo: numeros(3) gives "1", "2", "3". A count below 1 gives an
// empty list.
QStringList numeros(int n)
{
    QStringList v;
    for (int i = 1; i <= n; ++i)
        v << QString::number(i);
    return v;
}

// The button takes its text, enabled state and click from the action. That is why habilitarAcoesDI
// can switch the actions alone, and the buttons follow.
QToolButton *botaoAcao(QWidget *pai, QAction *a)
{
    auto *b = new QToolButton(pai);
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumWidth(70);
    return b;
}

} // namespace

// --- building ------------------------------------------------------------------------------------

void TfNotaFiscal::construirDeclaracoes()
{
    // Both pointers are captured by the handlers below, so they must stay valid for as long as the
    // page exists. The building order counts too: widgets and actions come first, then bindings
    // and handlers, and only then the first habilitarAcoesDI.
    ClientDataSet *di = invoicingData().cdsNotaFiscal_Item_DI;
    ClientDataSet *adicao = invoicingData().cdsNF_Item_DI_Adicao;

    // "Declaração de Importação".
    auto *pagina = new QVBoxLayout(tbsDeclaracaoImportacao);
    auto *gbDI = new QGroupBox(QStringLiteral("Declaração de Importação"), tbsDeclaracaoImportacao);
    pagina->addWidget(gbDI, 3);
    auto *g = new QGridLayout(gbDI);
    g->setVerticalSpacing(1);
    dbLookItemNota = NamedWidgets::combo(gbDI, "dbLookItemNota");
    dbLookItemNota->setMinimumContentsLength(30);
    edtNumDI = NamedWidgets::edit(gbDI, "edtNumDI");
    edtNumDI->setMaxLength(12);
    dtpDataRegistro = new QDateEdit(gbDI);
    dtpDataRegistro->setObjectName(QStringLiteral("dtpDataRegistro"));
    edtCodExportador = NamedWidgets::edit(gbDI, "edtCodExportador");
    cbUFDesembaraco = NamedWidgets::combo(gbDI, "cbUFDesembaraco");
    edtLocalDesembaraco = NamedWidgets::edit(gbDI, "edtLocalDesembaraco");
    dtpDataDesembaraco = new QDateEdit(gbDI);
    dtpDataDesembaraco->setObjectName(QStringLiteral("dtpDataDesembaraco"));
    for (QDateEdit *d : {dtpDataRegistro, dtpDataDesembaraco}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    cbViaTransp = NamedWidgets::combo(gbDI, "cbViaTransp");
    cbViaTransp->addItems(kVias);
    edtValorAFRMM = NamedWidgets::edit(gbDI, "edtValorAFRMM");
    cbIntermedio = NamedWidgets::combo(gbDI, "cbIntermedio");
    cbIntermedio->addItems(kIntermedios);
    edtCNPJAdquirente = NamedWidgets::edit(gbDI, "edtCNPJAdquirente");
    // Room for the 14 characters of a CNPJ without its punctuation.
    edtCNPJAdquirente->setMaxLength(14);
    cbUFTerceiro = NamedWidgets::combo(gbDI, "cbUFTerceiro");
    // The order of this table is the order on screen; the loop below derives each position from
    // the index.
    const std::pair<const char *, QWidget *> campos[] = {
        {"Item da Nota", dbLookItemNota},
        {"Num. do DI/DSI/DA/DRI-E", edtNumDI},
        {"Data Registro", dtpDataRegistro},
        {"Cod. Exportador", edtCodExportador},
        {"UF Desembaraço", cbUFDesembaraco},
        {"Local Desembaraço", edtLocalDesembaraco},
        {"Data Desembaraço", dtpDataDesembaraco},
        {"Via Transporte", cbViaTransp},
        {"Valor ARFMM", edtValorAFRMM},
        {"Intermédio", cbIntermedio},
        {"CNPJ Adquirente", edtCNPJAdquirente},
        {"UF Terceiro", cbUFTerceiro}};
    int i = 0;
    for (const auto &[rotulo, w] : campos) {
        // Six fields to a line, each line taking two grid rows: labels above, fields below. "Via
        // Transporte" has index 7, so its label goes to row 2, column 1 and its combo to row 3,
        // column 1. The twelve fields fill rows 0 to 3, which is why the buttons sit in row 4 and
        // the list in row 5. A thirteenth field would run into the buttons.
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), gbDI), (i / 6) * 2, i % 6);
        g->addWidget(w, (i / 6) * 2 + 1, i % 6);
        ++i;
    }
    // The actions belong to the window and carry an object name, so they can be looked up by it.
    auto acao = [this](const char *nome, const QString &rotulo) {
        auto *a = new QAction(rotulo, this);
        a->setObjectName(QString::fromLatin1(nome));
        return a;
    };
    ac_subIncluir = acao("ac_subIncluir", QStringLiteral("Incluir"));
    ac_subalterar = acao("ac_subalterar", QStringLiteral("Alterar"));
    ac_subexcluir = acao("ac_subexcluir", QStringLiteral("Excluir"));
    ac_subcancelar = acao("ac_subcancelar", QStringLiteral("Cancelar"));
    ac_subsalvar = acao("ac_subsalvar", QStringLiteral("Salvar"));
    auto *barraDI = new QHBoxLayout;
    for (QAction *a : {ac_subIncluir, ac_subalterar, ac_subexcluir, ac_subcancelar, ac_subsalvar})
        barraDI->addWidget(botaoAcao(gbDI, a));
    barraDI->addStretch(1);
    g->addLayout(barraDI, 4, 0, 1, 6);
    JvDBUltimGrid5 = new DataGrid(gbDI);
    JvDBUltimGrid5->setObjectName(QStringLiteral("JvDBUltimGrid5"));
    JvDBUltimGrid5->setReadOnly(true);
    JvDBUltimGrid5->setDataSet(di);
    // Columns and titles are two lists matched by position; a change to one needs the same change
    // in the other.
    JvDBUltimGrid5->dataModel()->setColumns(
        {QStringLiteral("ID_PRODUTO"), QStringLiteral("NUM_DI"), QStringLiteral("DATA_REGISTRO"),
         QStringLiteral("COD_EXPORTADOR"), QStringLiteral("UF_DESEMBARACO"), QStringLiteral("LOCAL_DESEMBARACO")},
        {QStringLiteral("Produto"), QStringLiteral("Num. DI"), QStringLiteral("Data Registro"),
         QStringLiteral("Cod. Exportador"), QStringLiteral("UF Desemb."), QStringLiteral("Local Desembaraço")});
    g->addWidget(JvDBUltimGrid5, 5, 0, 1, 6);
    g->setRowStretch(5, 1);

    auto *gbAdicao = new QGroupBox(QStringLiteral("Adições"), tbsDeclaracaoImportacao);
    pagina->addWidget(gbAdicao, 2);
    auto *a = new QGridLayout(gbAdicao);
    a->setVerticalSpacing(1);
    edtNumAdicao = NamedWidgets::edit(gbAdicao, "edtNumAdicao");
    edtSeqAdicao = NamedWidgets::edit(gbAdicao, "edtSeqAdicao");
    edtDescontoAdicao = NamedWidgets::edit(gbAdicao, "edtDescontoAdicao");
    edtDrawback = NamedWidgets::edit(gbAdicao, "edtDrawback");
    edtDrawback->setMaxLength(11);
    edtCodFabricante = NamedWidgets::edit(gbAdicao, "edtCodFabricante");
    const std::pair<const char *, QWidget *> camposAdicao[] = {
        {"Número", edtNumAdicao}, {"Sequêncial", edtSeqAdicao}, {"Desconto", edtDescontoAdicao},
        {"Número de Drawback", edtDrawback}, {"Cod. Fabricante", edtCodFabricante}};
    i = 0;
    for (const auto &[rotulo, w] : camposAdicao) {
        a->addWidget(new QLabel(QString::fromUtf8(rotulo), gbAdicao), 0, i);
        // The index moves on only here, after the label has used the same column.
        a->addWidget(w, 1, i++);
    }
    ac_Adic_Incluir = acao("ac_Adic_Incluir", QStringLiteral("Incluir"));
    ac_adic_Alterar = acao("ac_adic_Alterar", QStringLiteral("Alterar"));
    ac_adic_excluir = acao("ac_adic_excluir", QStringLiteral("Excluir"));
    ac_adic_cancel = acao("ac_adic_cancel", QStringLiteral("Cancelar"));
    ac_adic_Save = acao("ac_adic_Save", QStringLiteral("Salvar"));
    auto *barraAdicao = new QHBoxLayout;
    for (QAction *x : {ac_Adic_Incluir, ac_adic_Alterar, ac_adic_excluir, ac_adic_cancel, ac_adic_Save})
        barraAdicao->addWidget(botaoAcao(gbAdicao, x));
    barraAdicao->addStretch(1);
    a->addLayout(barraAdicao, 2, 0, 1, 5);
    JvDBUltimGrid6 = new DataGrid(gbAdicao);
    JvDBUltimGrid6->setObjectName(QStringLiteral("JvDBUltimGrid6"));
    JvDBUltimGrid6->setReadOnly(true);
    JvDBUltimGrid6->setDataSet(adicao);
    JvDBUltimGrid6->dataModel()->setColumns(
        {QStringLiteral("NUM_ADICAO"), QStringLiteral("SEQ_ADICAO"), QStringLiteral("DESCONTO"),
         QStringLiteral("DRAWBACK"), QStringLiteral("COD_FABRICANTE")},
        {QStringLiteral("Número"), QStringLiteral("Sequêncial"), QStringLiteral("Desconto"),
         QStringLiteral("Drawback"), QStringLiteral("Cod. Fabricante")});
    a->addWidget(JvDBUltimGrid6, 3, 0, 1, 5);
    a->setRowStretch(3, 1);

    // Shows the item's DESCRICAOECF but stores its ID in the declaration's ID_NOTAFISCAL_ITEM. The
    // choices come from the nota's item list, so that list has to be loaded for the combo to offer
    // anything; TabDIShow sees to it.
    FieldBinding::bindLookup(dbLookItemNota, di, QStringLiteral("ID_NOTAFISCAL_ITEM"), invoicingData().cdsNotaFiscalItemRel,
                             QStringLiteral("ID"), QStringLiteral("DESCRICAOECF"));
    FieldBinding::bind(edtNumDI, di, QStringLiteral("NUM_DI"));
    FieldBinding::bind(dtpDataRegistro, di, QStringLiteral("DATA_REGISTRO"));
    FieldBinding::bind(edtCodExportador, di, QStringLiteral("COD_EXPORTADOR"));
    FieldBinding::bind(cbUFDesembaraco, di, QStringLiteral("UF_DESEMBARACO"));
    FieldBinding::bind(edtLocalDesembaraco, di, QStringLiteral("LOCAL_DESEMBARACO"));
    FieldBinding::bind(dtpDataDesembaraco, di, QStringLiteral("DATA_DESEMBARACO"));
    // The combo shows the kVias texts while the field holds the bare number. ac_subsalvarExecute
    // relies on that when it compares VIA_TRANSP with 1.
    FieldBinding::bind(cbViaTransp, di, QStringLiteral("VIA_TRANSP"), numeros(10));
    FieldBinding::bind(edtValorAFRMM, di, QStringLiteral("VALOR_AFRMM"));
    FieldBinding::bind(cbIntermedio, di, QStringLiteral("INTERMEDIO"), numeros(3));
    FieldBinding::bind(edtCNPJAdquirente, di, QStringLiteral("CNPJ_ADIQUIRINTE"));
    FieldBinding::bind(cbUFTerceiro, di, QStringLiteral("UF_TERCEIRO"));
    FieldBinding::bind(edtNumAdicao, adicao, QStringLiteral("NUM_ADICAO"));
    FieldBinding::bind(edtSeqAdicao, adicao, QStringLiteral("SEQ_ADICAO"));
    FieldBinding::bind(edtDescontoAdicao, adicao, QStringLiteral("DESCONTO"));
    FieldBinding::bind(edtDrawback, adicao, QStringLiteral("DRAWBACK"));
    FieldBinding::bind(edtCodFabricante, adicao, QStringLiteral("COD_FABRICANTE"));

    // Choosing an item moves the items' list to it: a new declaration takes that item.
    Handlers::connect(dbLookItemNota, &QComboBox::activated, this, [this] {
        ClientDataSet *itens = invoicingData().cdsNotaFiscalItemRel;
        // The activated signal comes only from a choice by the user, not from a change made by
        // code, so moving through saved declarations doesn't shift the item list.
        // ac_subsalvarExecute later takes the item, nota and product IDs from the row found here.
        if (itens->active())
            itens->locate(QStringLiteral("ID"), dbLookItemNota->currentData());
    });
    Handlers::connect(ac_subIncluir, &QAction::triggered, this, [this, di] {
        // The dataset has to be open before append; TabDIShow opens it together with the item list
        // and the states.
        if (!di->active())
            TabDIShow();
        // The filter goes off before the append, so it can't hide the new row.
        di->setFiltered(false);
        di->append();
        set(di, "DATA_REGISTRO", QDate::currentDate());
        set(di, "DATA_DESEMBARACO", QDate::currentDate());
        // Comes after the append, because the actions are derived from the dataset's state at that
        // moment.
        habilitarAcoesDI();
        dbLookItemNota->setFocus();
    });
    Handlers::connect(ac_subalterar, &QAction::triggered, this, [this, di] {
        if (temLinha(di))
            di->edit();
        habilitarAcoesDI();
        dbLookItemNota->setFocus();
    });
    Handlers::connect(ac_subexcluir, &QAction::triggered, this, [this] { ExcluirDeclaracao(); });
    Handlers::connect(ac_subcancelar, &QAction::triggered, this, [this, di] {
        if (di->active())
            di->cancel();
        habilitarAcoesDI();
    });
    Handlers::connect(ac_subsalvar, &QAction::triggered, this, [this] { ac_subsalvarExecute(); });
    Handlers::connect(ac_Adic_Incluir, &QAction::triggered, this, [this, adicao, di] {
        // An addition belongs to a declaration: ac_adic_SaveExecute copies the ID and RELACIONADOR
        // from the current one, so without a declaration there is nothing to attach it to.
        if (!temLinha(di))
            return;
        if (!adicao->active())
            CarregarAdicoes();
        adicao->setFiltered(false);
        adicao->append();
        habilitarAcoesDI();
        edtNumAdicao->setFocus();
    });
    Handlers::connect(ac_adic_Alterar, &QAction::triggered, this, [this, adicao] {
        if (temLinha(adicao))
            adicao->edit();
        habilitarAcoesDI();
        edtNumAdicao->setFocus();
    });
    Handlers::connect(ac_adic_excluir, &QAction::triggered, this, [this, adicao] {
        // The row test comes first, so the question isn't asked when there is nothing to delete.
        if (!temLinha(adicao) || !Messages::confirm(QStringLiteral("Deseja realmente excluir este registro ?")))
            return;
        adicao->deleteRecord();
        adicao->applyUpdates(0);
        habilitarAcoesDI();
    });
    Handlers::connect(ac_adic_cancel, &QAction::triggered, this, [this, adicao] {
        if (adicao->active())
            adicao->cancel();
        habilitarAcoesDI();
    });
    Handlers::connect(ac_adic_Save, &QAction::triggered, this, [this] { ac_adic_SaveExecute(); });
    for (DataGrid *grade : {JvDBUltimGrid5, JvDBUltimGrid6}) {
        connect(grade, &QAbstractItemView::clicked, this, [this] { Handlers::run([this] { CarregarAdicoes(); }); });
    }
    // The click handlers above miss a move made with the keyboard or by code; this signal follows
    // the current row itself, so the additions stay those of the declaration selected.
    connect(JvDBUltimGrid5->dataModel(), &DataSetModel::currentRowChanged, this,
            [this] { Handlers::run([this] { CarregarAdicoes(); }); });
    // Sets the starting state. It needs all ten actions to exist, so it can't be moved up.
    habilitarAcoesDI();

    // "Difal - Diferença de Alíquota": read-only.
    auto *difal = new QVBoxLayout(tbsDifal);
    GridDifal = new DataGrid(tbsDifal);
    GridDifal->setObjectName(QStringLiteral("GridDifal"));
    GridDifal->setReadOnly(true);
    GridDifal->setDataSet(invoicingData().cdsNotaFiscal_Item_Difal);
    GridDifal->dataModel()->setColumns(
        {QStringLiteral("IDNOTAITEM"), QStringLiteral("ID_PRODUTO"), QStringLiteral("ICMS_BC"),
         QStringLiteral("ALIQUOTA_FCP"), QStringLiteral("VALOR_FCP"), QStringLiteral("ALIQUOTA_ICMS_DEST"),
         QStringLiteral("ALIQUOTA_ICMS_INTER"), QStringLiteral("ALIQUOTA_ICMS_PART"),
         QStringLiteral("VALOR_ICMS_DEST"), QStringLiteral("VALOR_ICMS_REMET")},
        {QStringLiteral("Item"), QStringLiteral("Produto"), QStringLiteral("Base ICMS"),
         QStringLiteral("% FCP"), QStringLiteral("Valor FCP"), QStringLiteral("% ICMS Destino"),
         QStringLiteral("% Interestadual"), QStringLiteral("% Partilha"),
         QStringLiteral("ICMS Destino"), QStringLiteral("ICMS Remetente")});
    difal->addWidget(GridDifal, 1);
    // The current row's values, read-only.
    auto *linha = new QGridLayout;
    // Label and column of each box under the grid. The boxes read the same dataset as the grid and
    // so show its current row.
    const std::pair<const char *, const char *> colunas[] = {
        {"Base ICMS", "ICMS_BC"},
        {"(%) FCP", "ALIQUOTA_FCP"},
        {"Valor FCP", "VALOR_FCP"},
        {"(%) ICMS Destino", "ALIQUOTA_ICMS_DEST"},
        {"(%) ICMS Interestadual", "ALIQUOTA_ICMS_INTER"},
        {"(%) Partilha", "ALIQUOTA_ICMS_PART"},
        {"Valor ICMS Destino", "VALOR_ICMS_DEST"},
        {"Valor ICMS Remetente", "VALOR_ICMS_REMET"}};
    int c = 0;
    for (const auto &[rotulo, coluna] : colunas) {
        // The object name is built from the column, for example "DBEditDifal_ICMS_BC". The
        // temporary byte array lives until the end of this statement, which is long enough for the
        // call.
        auto *e = NamedWidgets::edit(tbsDifal, (QByteArray("DBEditDifal_") + coluna).constData());
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        FieldBinding::bind(e, invoicingData().cdsNotaFiscal_Item_Difal, QString::fromLatin1(coluna));
        linha->addWidget(new QLabel(QString::fromUtf8(rotulo), tbsDifal), 0, c);
        linha->addWidget(e, 1, c++);
    }
    difal->addLayout(linha);
}

// Derives the actions from the state of the two datasets instead of keeping a flag of its own. It
// has to be called after each append, edit, post or cancel, or the buttons show the earlier state.
// Declarations and additions are judged separately.
void TfNotaFiscal::habilitarAcoesDI()
{
    auto aplica = [](ClientDataSet *ds, QAction *incluir, QAction *alterar, QAction *excluir, QAction *cancelar,
                     QAction *salvar) {
        // A closed dataset counts as not being edited, which leaves Incluir available; its handler
        // then opens the data.
        const bool editando = ds->active() && ds->isEditing();
        for (QAction *x : {incluir, alterar, excluir})
            x->setEnabled(!editando);
        for (QAction *x : {cancelar, salvar})
            x->setEnabled(editando);
    };
    aplica(invoicingData().cdsNotaFiscal_Item_DI, ac_subIncluir, ac_subalterar, ac_subexcluir, ac_subcancelar, ac_subsalvar);
    aplica(invoicingData().cdsNF_Item_DI_Adicao, ac_Adic_Incluir, ac_adic_Alterar, ac_adic_excluir, ac_adic_cancel,
           ac_adic_Save);
}

// --- pages ---------------------------------------------------------------------------------------

void TfNotaFiscal::TabDIShow()
{
    // The states of the clearance and of the third party; the nota's declarations.
    const QStringList ufs = NotaFiscalItensDados::UFsDeclaracao();
    // Filled on the first visit only; without the count test each return to the page would add the
    // states again.
    for (QComboBox *c : {cbUFDesembaraco, cbUFTerceiro}) {
        if (c->count() == 0)
            c->addItems(ufs);
    }
    ClientDataSet *nf = nota();
    // -1 stands for "no nota", so the selects below still run and replace the rows of the nota
    // shown before.
    const int idNota = temLinha(nf) ? nf->fieldByName(QStringLiteral("ID"))->asInteger() : -1;
    // An item list already open is kept along with its current row; only the declarations are read
    // again on each visit.
    if (!invoicingData().cdsNotaFiscalItemRel->active())
        invoicingData().SelecionaNotaFiscalItem(idNota);
    invoicingData().SelecionaNotaFiscal_Item_DI(idNota);
    // Must follow the declarations' select, because it reads the ID of the current declaration.
    CarregarAdicoes();
    habilitarAcoesDI();
}

// Shows the additions of the current declaration. It is called from the grids' clicks, row
// changes, page loading and saving, so it has to cope with a declaration list in any state.
void TfNotaFiscal::CarregarAdicoes()
{
    ClientDataSet *di = invoicingData().cdsNotaFiscal_Item_DI;
    // While a declaration is being typed or altered its additions are left alone; a new one has no
    // stored ID to look them up by.
    if (di->active() && di->isEditing())
        return;
    if (!temLinha(di)) {
        // With no declaration the select runs with -1, so the additions of the previous one don't
        // stay on screen.
        invoicingData().SelecionaNF_Item_DI_Adicao_ID(-1);
        return;
    }
    invoicingData().SelecionaNF_Item_DI_Adicao_ID(di->fieldByName(QStringLiteral("ID"))->asInteger());
    habilitarAcoesDI();
}

void TfNotaFiscal::TabImposto_ImportShow()
{
    // While an item is being typed or altered in the panel the page holds what its
    // declaration charged it, saved with it; otherwise it shows the item selected in the grid.
    if (!EdtCodigoBarra->text().trimmed().isEmpty())
        return;
    // Takes the same path as a click in the items grid.
    GridItensCellClick();
}

void TfNotaFiscal::TabDifalShow()
{
    ClientDataSet *nf = nota();
    invoicingData().SelecionaNotaItemDifal(temLinha(nf) ? nf->fieldByName(QStringLiteral("ID"))->asInteger() : -1);
}

// --- saving --------------------------------------------------------------------------------------

void TfNotaFiscal::ac_subsalvarExecute()
{
    // Saves the declaration together with its mark on the item. A new one first gets its keys from
    // the chosen item, then the AFRMM and the item are checked, and only then are both rows
    // written in one transaction. A stop before that point leaves the declaration in edit, with
    // what was typed.
    ClientDataSet *di = invoicingData().cdsNotaFiscal_Item_DI;
    if (!di->active() || !di->isEditing())
        return;
    // Only a new declaration gets its keys here. An altered one keeps the item, nota, product and
    // RELACIONADOR it was saved with.
    const bool nova = di->state() == DataSetState::Insert;
    if (nova) {
        ClientDataSet *itens = invoicingData().cdsNotaFiscalItemRel;
        if (!temLinha(itens)) {
            Messages::warning(QStringLiteral("Item não localizado "));
            // The lines below rely on abortSilently not returning: they read the item's current
            // row, which doesn't exist here.
            abortSilently();
        }
        // The IDs come from the item list's current row, which is the item last chosen in the
        // combo.
        const int idItem = itens->fieldByName(QStringLiteral("ID"))->asInteger();
        const int idNota = itens->fieldByName(QStringLiteral("ID_NOTAFISCAL"))->asInteger();
        // The three IDs together make the RELACIONADOR, the text that ties the item, its
        // declaration and the declaration's additions to one another.
        const int idProduto = itens->fieldByName(QStringLiteral("ID_PRODUTO"))->asInteger();
        set(di, "ID_NOTAFISCAL_ITEM", idItem);
        set(di, "ID_NOTAFISCAL", idNota);
        set(di, "ID_PRODUTO", idProduto);
        set(di, "RELACIONADOR", RelacionadorDI(idItem, idNota, idProduto));
    }
    // Checked before anything is written: a maritime declaration carries its AFRMM.
    if (di->fieldByName(QStringLiteral("VIA_TRANSP"))->asInteger() == 1 && valor(di, "VALOR_AFRMM") == 0) {
        // Via 1 is "Marítima" in kVias. Via 1 with a value of 0 stops here with the cursor on the
        // field, while via 4 with 0 goes on.
        Messages::warning(QStringLiteral("Por favor informar Valor de AFRMM"));
        edtValorAFRMM->setFocus();
        abortSilently();
    }
    // Read back from the declaration rather than from the item list, so new and altered
    // declarations follow one path from here on.
    const int idNota = di->fieldByName(QStringLiteral("ID_NOTAFISCAL"))->asInteger();
    const int idItem = di->fieldByName(QStringLiteral("ID_NOTAFISCAL_ITEM"))->asInteger();
    const int idProduto = di->fieldByName(QStringLiteral("ID_PRODUTO"))->asInteger();
    const QString relacionador = texto(di, "RELACIONADOR");
    ClientDataSet *item = invoicingData().cdsNotaFiscalItem;
    // Loads the one item into cdsNotaFiscalItem, the dataset that is written below;
    // cdsNotaFiscalItemRel only served to choose it. The row test guards the edit that follows.
    if (!invoicingData().SelecionaNotaFiscalItemID_Produto(idNota, idItem, idProduto) || !temLinha(item)) {
        Messages::warning(QStringLiteral("Item não localizado "));
        abortSilently();
    }
    {
        // Item and declaration are written inside one transaction, and the commit is reached only
        // when both were accepted. An item is thus not left committed with a RELACIONADOR_DI whose
        // declaration was refused.
        SqlTransaction tx(*serverConnections().Conexao);
        item->edit();
        set(item, "RELACIONADOR_DI", relacionador);
        item->post();
        if (item->applyUpdates(0) > 0)
            abortSilently();
        di->post();
        if (di->applyUpdates(0) > 0) {
            // post has already ended the edit, so after a refusal the declaration is opened again:
            // the values stay on screen to be corrected and saved once more.
            di->edit();
            abortSilently();
        }
        tx.commit();
    }
    habilitarAcoesDI();
    // Works only now that the declaration is no longer in edit; before the post this call would
    // have returned at once.
    CarregarAdicoes();
}

void TfNotaFiscal::ac_adic_SaveExecute()
{
    ClientDataSet *adicao = invoicingData().cdsNF_Item_DI_Adicao;
    ClientDataSet *di = invoicingData().cdsNotaFiscal_Item_DI;
    // Without an open edit there is nothing to post, so a stray trigger does nothing.
    if (!adicao->active() || !adicao->isEditing())
        return;
    // A new addition is tied to its declaration twice, by ID_DI and by RELACIONADOR, both taken
    // from the declaration's current row. An altered addition keeps its links.
    if (adicao->state() == DataSetState::Insert) {
        set(adicao, "ID_DI", di->fieldByName(QStringLiteral("ID"))->asInteger());
        set(adicao, "RELACIONADOR", texto(di, "RELACIONADOR"));
    }
    // post closes the row in the dataset; applyUpdates then sends it to the database.
    adicao->post();
    adicao->applyUpdates(0);
    habilitarAcoesDI();
}

void TfNotaFiscal::ExcluirDeclaracao()
{
    ClientDataSet *di = invoicingData().cdsNotaFiscal_Item_DI;
    // Checks for a row before asking, and leaves everything untouched when the answer is no.
    if (!temLinha(di) || !Messages::confirm(QStringLiteral("Deseja realmente excluir este registro ?")))
        return;
    // The declaration's additions go with it.
    const int id = di->fieldByName(QStringLiteral("ID"))->asInteger();
    {
        SqlTransaction tx(*serverConnections().Conexao);
        // The qualified name is the data function, not this method calling itself. It is given
        // only the ID and doesn't go through the dataset on screen.
        NotaFiscalItensDados::ExcluirDeclaracao(id);
        tx.commit();
    }
    // Since the dataset took no part in the deletion, the declarations and additions are read
    // again to bring the lists up to date.
    TabDIShow();
}

// --- DIFAL ---------------------------------------------------------------------------------------

void TfNotaFiscal::InserirDifalItem(int iIDItem, int iIDProduto, double base)
{
    // Writes one DIFAL row for an item. It gathers the product's NCM, the states of the partner
    // and the company, and the rates for that pair, lets CalcularDifalItem work out the values and
    // saves the row at once. It also reads the CST and the emission date from the screen, so it
    // must be called while the item is still in the panel.
    ClientDataSet *nf = nota();
    ClientDataSet *difal = invoicingData().cdsNotaFiscal_Item_Difal;
    try {
        const int idNota = nf->fieldByName(QStringLiteral("ID"))->asInteger();
        // A false return alone is not taken as a failure: as long as the dataset is open, a row
        // can be appended. Only a dataset that stayed closed stops the work.
        if (!invoicingData().SelecionaNotaItemDifal(idNota) && !difal->active())
            throw Error(QStringLiteral("as linhas do Difal não foram lidas"));
        // The row is opened before the lookups, so an Error raised by any of them leaves it in
        // edit; the handler at the end cancels it.
        difal->append();
        set(difal, "IDNOTAITEM", iIDItem);
        set(difal, "IDNOTA", idNota);
        set(difal, "ID_PRODUTO", iIDProduto);
        // Stays 0 when the product isn't found, and the FCP lookup then runs with 0.
        int ncm = 0;
        if (productsData().LocalizaProdutoEmpresa(QStringLiteral(" and p.id = :pa0"), {iIDProduto})
            && temLinha(productsData().cdsConsProduto))
            ncm = productsData()
                      .cdsConsProduto->fieldByName(QStringLiteral("ID_NCM_SH"))
                      ->asInteger();
        // The state of the nota's partner is the destination. It stays empty when the partner
        // isn't found.
        QString ufParceiro;
        if (partyLookups().LocalizaFornecedor(QStringLiteral(" and f.id = %1")
                                                   .arg(nf->fieldByName(QStringLiteral("ID_FORNECEDOR"))->asInteger()))
            && temLinha(partyLookups().cdsConsFornecedor))
            ufParceiro = texto(partyLookups().cdsConsFornecedor, "UF").trimmed();
        // The rate tables are searched by the state's ID, not by its letters; 0 means the state
        // was not found.
        int destino = 0;
        if (taxData().SelecionaUF(ufParceiro) && temLinha(taxData().cdsUF))
            destino = taxData().cdsUF->fieldByName(QStringLiteral("ID"))->asInteger();
        // With no FCP row for this NCM and destination the rate stays 0, and the calculation goes
        // on with it.
        double aliqFCP = 0;
        if (invoicingData().LocalizaDifalFCPNCM(ncm, destino) && temLinha(invoicingData().cdsTrib_Difal_FCP))
            aliqFCP = valor(invoicingData().cdsTrib_Difal_FCP, "ALIQUOTA_FCP");
        // Loads the company in use into cdsEmpresa, which supplies the state of origin just below.
        clientSession().SelecionaEmpresa(clientSession().idEmpresa_DM);
        // This second SelecionaUF reuses the dataset that held the destination's row, so destino
        // had to be copied out before it. Swapping or merging the two lookups would mix up the
        // states.
        int origem = 0;
        if (taxData().SelecionaUF(texto(clientSession().cdsEmpresa, "UF").trimmed()) && temLinha(taxData().cdsUF))
            origem = taxData().cdsUF->fieldByName(QStringLiteral("ID"))->asInteger();
        // Both rates stay 0 when the table has no row for this pair of origin and destination; the
        // DIFAL row is still written.
        double interna = 0, interestadual = 0;
        if (invoicingData().LocalizaDifalUFOrigem_Destino(origem, destino) && temLinha(invoicingData().cdsTRIB_DIFAL_ORI_DES)) {
            interna = valor(invoicingData().cdsTRIB_DIFAL_ORI_DES, "ALIQUOTA_INTERNA");
            // The table's interstate rate is not used as it stands: AliquotaInterestadualDifal
            // decides the final one from it and the item's CST.
            interestadual = AliquotaInterestadualDifal(
                editItemCST->text(), valor(invoicingData().cdsTRIB_DIFAL_ORI_DES, "ALIQUOTA_INTERESTADUAL"));
        }
        // The year is that of the emission date on screen, not today's, so a nota entered with an
        // earlier date is calculated for its own year.
        const DifalItem d = CalcularDifalItem(base, aliqFCP, interna, interestadual, DBEditDataEmissao->date().year());
        set(difal, "ALIQUOTA_FCP", d.aliqFCP);
        set(difal, "VALOR_FCP", d.valorFCP);
        set(difal, "ALIQUOTA_ICMS_DEST", d.aliqDest);
        set(difal, "ALIQUOTA_ICMS_INTER", d.aliqInter);
        // The share is written only when the calculation reports one; otherwise the column keeps
        // what the append gave it.
        if (d.temParticipacao)
            set(difal, "ALIQUOTA_ICMS_PART", d.participacao);
        set(difal, "ICMS_BC", d.base);
        set(difal, "VALOR_ICMS_DEST", d.valorDest);
        set(difal, "VALOR_ICMS_REMET", d.valorRemet);
        difal->post();
        // The row is sent now, not left pending, so a refusal is known before the caller goes on.
        if (difal->applyUpdates(0) > 0)
            throw Error(QStringLiteral("a linha do Difal foi recusada pelo banco de dados"));
    } catch (const Error &e) {
        // Error can come before the append, with the dataset closed, or after it, with the row
        // half filled. Only an open, unfinished row is cancelled.
        if (difal->active() && difal->isEditing())
            difal->cancel();
        Messages::error(QStringLiteral("Ocorreu um erro ao inserir o Difal do produto. Erro: ") + e.message());
        // The user has already seen the message; the silent abort then stops the caller too,
        // without showing a second one.
        abortSilently();
    }
}
