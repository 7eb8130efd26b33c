/*
 * Lets the user pick a period and a situation, loads the matching requisition items and copies
 * them into an in-memory set where each row can be marked for printing. The constructor builds the
 * controls and wires the marking buttons and grid clicks, which write straight into the "Marcar"
 * column of that set. A search refills the set with no row marked, and printing narrows the same
 * set to its marked rows for as long as the preview is open. The set belongs to the warehouse
 * module, not to the form, so grid, search and report share one cursor and one filter.
 */
#include "products/warehouse/SelecionaReqConsolidada.h"

#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "products/warehouse/RelRequisicao.h"
#include "products/warehouse/WarehouseData.h"
#include "data/ClientSession.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Fetched anew at each use instead of being kept in a member; the grid, the marks and the report
// all work on this one dataset.
ClientDataSet *filtro()
{
    return warehouseData().cdsRelRequisicaoFiltro;
}

// Copies the report rows into the marked set, every row unmarked.
void copiarLinhas(ClientDataSet *origem, ClientDataSet *destino)
{
    // The filter goes first, so that emptying and refilling work on the whole set and not on the
    // marked rows of a print.
    destino->setFiltered(false);
    destino->setFilter({});
    if (!destino->active())
        destino->createDataSet();
    destino->emptyDataSet();
    // With no open source the destination is already empty here, so old rows do not pass for a new
    // result.
    if (!origem->active())
        return;
    // Walking the source leaves its cursor at the end; the destination is put back on its first
    // row afterwards.
    for (origem->first(); !origem->eof(); origem->next()) {
        destino->append();
        for (Field *f : destino->fields()) {
            // Calculated fields hold no stored data and are skipped; they are worked out per row
            // and not copied.
            if (!f->isData())
                continue;
            // Fields pair by name. "Marcar" has no counterpart in the report query and gets its
            // value below, while source columns that the destination lacks, such as OBSERVACAO_1,
            // are left behind.
            if (const Field *o = origem->findField(f->fieldName()))
                f->setValue(o->value());
        }
        destino->fieldByName("Marcar")->setAsString(QStringLiteral("N"));
        destino->post();
    }
    destino->first();
}

} // namespace

TfSelecionaReqConsolidada::TfSelecionaReqConsolidada(QWidget *owner) : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("fSelecionaReqConsolidada"));
    setWindowTitle(QStringLiteral("Seleciona Requisição Consolidada/ Não Consolidada"));
    // Marks live in memory and nothing here is stored on the server, so the base's save button has
    // no work to do.
    bbGravar->setVisible(false);
    setDataSet(filtro());

    auto *corpo = new QWidget(this);
    auto *v = new QVBoxLayout(corpo);
    v->setContentsMargins(0, 0, 0, 0);
    auto *filtros = new QHBoxLayout;
    JvDBDateEditInicio = new QDateEdit(QDate::currentDate(), corpo);
    JvDBDateEditInicio->setObjectName(QStringLiteral("JvDBDateEditInicio"));
    JvDBDateEditInicio->setCalendarPopup(true);
    JvDBDateEditFim = new QDateEdit(QDate::currentDate(), corpo);
    JvDBDateEditFim->setObjectName(QStringLiteral("JvDBDateEditFim"));
    JvDBDateEditFim->setCalendarPopup(true);
    rgSituacao = new RadioGroup(QStringLiteral("  Situação  "), corpo);
    rgSituacao->setObjectName(QStringLiteral("rgSituacao"));
    rgSituacao->setItems({QStringLiteral("Consolidado"), QStringLiteral("Não Consolidado")});
    // Later code tests for index 0 as "Consolidado", so the order of the two items must not change
    // without it.
    rgSituacao->setItemIndex(0);
    btnLocalizar = new QPushButton(QIcon::fromTheme(QStringLiteral("edit-find")),
                                   QStringLiteral("Localizar"), corpo);
    btnLocalizar->setObjectName(QStringLiteral("btnLocalizar"));
    btnImprimir = new QPushButton(QIcon::fromTheme(QStringLiteral("document-print")),
                                  QStringLiteral("Imprimir"), corpo);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    filtros->addWidget(new QLabel(QStringLiteral("Período"), corpo));
    filtros->addWidget(JvDBDateEditInicio);
    filtros->addWidget(new QLabel(QStringLiteral("até"), corpo));
    filtros->addWidget(JvDBDateEditFim);
    filtros->addWidget(rgSituacao);
    filtros->addWidget(btnLocalizar);
    filtros->addStretch();
    v->addLayout(filtros);

    DBGridItens = new DataGrid(corpo);
    DBGridItens->setObjectName(QStringLiteral("DBGridItens"));
    // Read-only cells cannot be typed into; a mark changes through the click handler below
    // instead.
    DBGridItens->setReadOnly(true);
    DBGridItens->setDataSet(filtro());
    // Fields and captions pair by position, seven of each; a column added to one list needs its
    // caption at the same place in the other.
    DBGridItens->dataModel()->setColumns(
        {"ENDERECO", "DESCRICAOLONGA", "UNIDADEROMANEIO", "QTD_REQUISICAO_ITEM", "NR_ARMAZ_LOTE",
         "NR_ARMAZ_SUBLOTE", "Marcar"},
        {"Endereço", "Produto", "Unid.", "Quantidade", "Lote", "Sub Lote", "Marcar"});
    DBGridItens->setCheckBoxColumn(QStringLiteral("Marcar"));
    // Section 1 is DESCRICAOLONGA, the product text, which takes the spare width. The index has to
    // follow if the columns are reordered.
    DBGridItens->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    v->addWidget(DBGridItens, 1);
    auto *marcas = new QHBoxLayout;
    auto icone = [&](const char *nome, const char *tema, const char *texto) {
        auto *b = new QToolButton(corpo);
        b->setObjectName(QLatin1String(nome));
        b->setIcon(QIcon::fromTheme(QLatin1String(tema)));
        b->setText(QString::fromUtf8(texto));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        marcas->addWidget(b);
        return b;
    };
    spbMarcarTodos = icone("spbMarcarTodos", "edit-select-all", "Marcar todos");
    spbDesmarcarTodos = icone("spbDesmarcarTodos", "edit-clear", "Desmarcar todos");
    spbInverter = icone("spbInverter", "view-refresh", "Inverter");
    marcas->addStretch();
    marcas->addWidget(btnImprimir);
    v->addLayout(marcas);
    if (auto *principal = qobject_cast<QVBoxLayout *>(layout())) {
        // The list takes the room the base keeps between its header and its buttons.
        for (int i = principal->count() - 1; i >= 0; --i) {
            // Counting down keeps the remaining indexes valid, because takeAt shifts the later
            // items. It also hands over ownership, hence the delete.
            if (principal->itemAt(i)->spacerItem())
                delete principal->takeAt(i);
        }
        principal->insertWidget(1, corpo, 1);
    }
    resize(980, 560);

    Handlers::connect(btnLocalizar, &QPushButton::clicked, this, [this] { btnLocalizarClick(); });
    Handlers::connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    // Marks use the dataset's own "Marcar" column.
    auto marcarTodos = [](const QString &valor) {
        // Before the set has been created there are no rows to mark.
        ClientDataSet *f = filtro();
        if (!f->active())
            return;
        for (f->first(); !f->eof(); f->next()) {
            f->edit();
            // An empty argument means invert: "S" becomes "N" and anything else becomes "S". With
            // an argument, each row takes that value whatever it held before.
            const QString atual = f->fieldByName("Marcar")->asString();
            f->fieldByName("Marcar")->setAsString(
                valor.isEmpty()
                    ? (atual == QLatin1String("S") ? QStringLiteral("N") : QStringLiteral("S"))
                    : valor);
            f->post();
        }
        f->first();
    };
    Handlers::connect(spbMarcarTodos, &QToolButton::clicked, this,
                      [marcarTodos] { marcarTodos(QStringLiteral("S")); });
    Handlers::connect(spbDesmarcarTodos, &QToolButton::clicked, this,
                      [marcarTodos] { marcarTodos(QStringLiteral("N")); });
    Handlers::connect(spbInverter, &QToolButton::clicked, this, [marcarTodos] { marcarTodos({}); });
    // The index supplies just the column; the mark is toggled on the dataset's current record, so
    // this relies on the grid having moved the dataset to the clicked row.
    connect(DBGridItens, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        Handlers::run([this, i] {
            Field *f = DBGridItens->dataModel()->fieldAt(i.column());
            ClientDataSet *d = filtro();
            // Clicks on other columns leave the marks alone, and an empty set has no record to
            // edit.
            if (!f || f->fieldName() != QLatin1String("Marcar") || !d->active() || d->isEmpty())
                return;
            d->edit();
            f->setAsString(f->asString() == QLatin1String("S") ? QStringLiteral("N")
                                                               : QStringLiteral("S"));
            d->post();
        });
    });
}

// Puts the period back to today at each showing and makes sure the set exists before the grid and
// the buttons use it. A set that is already active keeps its rows.
void TfSelecionaReqConsolidada::FormShow()
{
    JvDBDateEditInicio->setDate(QDate::currentDate());
    JvDBDateEditFim->setDate(QDate::currentDate());
    if (!filtro()->active())
        filtro()->createDataSet();
}

void TfSelecionaReqConsolidada::btnLocalizarClick()
{
    // Equal dates pass, giving a period of one day. A reversed period stops here, before the
    // current list and its marks are replaced.
    if (JvDBDateEditInicio->date() > JvDBDateEditFim->date()) {
        Messages::warning(QStringLiteral("Período inicial não pode maior que o final!"));
        return;
    }
    // "A" is the item status that the warehouse module words as "Não Consolidado"; "V" asks for
    // the consolidated ones.
    const QString status = rgSituacao->itemIndex() == 0 ? QStringLiteral("V") : QStringLiteral("A");
    warehouseData().RelRequisicaoPorPeriodo(clientSession().idEmpresa_DM, status,
                                            JvDBDateEditInicio->date(), JvDBDateEditFim->date());
    // The copy replaces the earlier rows, so marks made before a new search are gone.
    copiarLinhas(warehouseData().cdsRelRequisicao, filtro());
}

void TfSelecionaReqConsolidada::btnImprimirClick()
{
    ClientDataSet *f = filtro();
    if (!f->active())
        f->createDataSet();
    f->setFilter(QStringLiteral("Marcar = 'S'"));
    f->setFiltered(true);
    // Takes the filter off on every way out, including an exception from the report; otherwise the
    // grid would go on showing just the marked rows. Being declared before the report, it is
    // destroyed after it, so the report never loses its filter while it exists.
    struct SemFiltro
    {
        ClientDataSet *d;
        ~SemFiltro()
        {
            d->setFiltered(false);
            d->setFilter({});
        }
    } semFiltro{f};
    TfrmRelRequisicao relatorio(this);
    relatorio.setDataSet(f);
    relatorio.RLLabelTitulo2->Caption
        = rgSituacao->itemIndex() == 0 ? QStringLiteral("Separação Consolidada Por Endereço")
                                       : QStringLiteral("Separação Não Consolidada Por Endereço");
    relatorio.RLLabelPeriodo2->Caption
        = QStringLiteral("Período: ")
          + Format::formatDate(QStringLiteral("dd/mm/yyyy"), JvDBDateEditInicio->date())
          + QStringLiteral(" até ")
          + Format::formatDate(QStringLiteral("dd/mm/yyyy"), JvDBDateEditFim->date());
    // The call has to be modal: the report is a local object and the filter ends with this method.
    relatorio.PreviewModal(TfrmRelRequisicao::Layout::Separacao, this);
}
