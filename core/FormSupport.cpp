/*
 * Shared helpers for the program's screens: they build bound edits and totals panels, switch
 * toolbars, sort grids, close screens and refuse bad input. Widgets are made under a parent that
 * owns them, so the returned or stored pointers are borrowed, and what the user types reaches the
 * dataset through FieldBinding. For a documents list the screen first calls criarPesquisaPeriodo
 * and criarTotaisLista, which fill the pointers that colocarPesquisaPeriodo and mostrarTotaisLista
 * then use unchecked. Refusals and failed sorts show their warning first and leave through
 * abortSilently last, as nothing after that call runs.
 */
#include "core/FormSupport.h"

#include "core/FormBase.h"
#include "core/Utilities.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/EntryBehaviour.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "platform/ui/RadioGroup.h"
#include "data/ReferenceLookups.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace {

// Event filter that copies a widget's own shown or hidden state to a toolbar action. It is a child
// of the widget, so it is freed with it; the action is not owned and must stay alive for as long
// as the widget can still be shown or hidden.
class VisibilityFollower : public QObject
{
public:
    VisibilityFollower(QWidget *widget, QAction *place) : QObject(widget), m_place(place) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // ShowToParent and HideToParent arrive on an explicit show or hide even while the parent
        // is itself invisible. For the same reason the state is read with isHidden(): isVisible()
        // would be false for a widget whose window is not on screen yet, and the action would
        // vanish with it.
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            m_place->setVisible(!static_cast<QWidget *>(watched)->isHidden());
        // False lets the event go on to the widget; the filter only watches.
        return false;
    }

private:
    QAction *m_place;
};

} // namespace

void followVisibility(QWidget *widget, QAction *place)
{
    // Nothing is copied at this moment: the action keeps its present state until the widget is
    // next shown or hidden.
    widget->installEventFilter(new VisibilityFollower(widget, place));
}

void recusarCampo(const QString &texto, QWidget *foco)
{
    Messages::bringApplicationToFront();
    Messages::warning(texto);
    // The focus moves after the warning, so the cursor is in the field once the message has been
    // shown, and before the abort, which does not come back here.
    if (foco)
        foco->setFocus();
    abortSilently();
}

// Reads the municipality's code from the record, finds its row in the shared municipality list and
// writes that row's UF to the record. The edit is used only to take the focus, as the text reaches
// it through its binding.
void copiarUFDoMunicipio(ClientDataSet *ds, QLineEdit *editUF, const QString &aviso)
{
    // Leaving the field while merely browsing must not change the record, so nothing is looked up
    // or written then.
    if (!ds->isEditing())
        return;
    const QVariant municipio = ds->fieldByName(QStringLiteral("ID_MUNICIPIO"))->value();
    // Trimming removes the padding of a fixed-width column, so "SP " is stored and checked as
    // "SP".
    const QString uf = referenceLookups().cdsMunicipio
                           ->lookup(QStringLiteral("ID"), municipio, QStringLiteral("UF"))
                           .toString()
                           .trimmed();
    // The value is written before it is checked: a state that ValidaUF refuses stays in the record
    // while the warning shows, and the handler carries on normally, unlike recusarCampo.
    ds->fieldByName(QStringLiteral("UF"))->setAsString(uf);
    if (!ValidaUF(uf)) {
        Messages::bringApplicationToFront();
        Messages::warning(aviso);
        editUF->setFocus();
    }
}

// A null form is ignored. The hook is tested for being set before it is called, and its true
// result means that the page was dealt with, so close() must not follow.
void FecharFormulario(QWidget *form)
{
    if (!form)
        return;
    // The hook knows whether the screen sits on one of the main window's pages.
    if (FormSession::closePageHook && FormSession::closePageHook(form))
        return;
    form->close();
}

// Tells the first click from the second by comparing the dataset's index field names with the
// field. With NOME, the first click sets the index fields to NOME; the second finds them equal and
// switches to the index NOME_INV. For a third click to sort ascending again, indexFieldNames()
// must no longer return NOME once that named index is active.
void OrdenarPeloTitulo(DataGrid *grid, Field *field, int column)
{
    ClientDataSet *ds = grid ? grid->dataSet() : nullptr;
    if (!ds || !field)
        return;
    // The title is read before the try because the warning names the column as the user sees it,
    // not by its field name.
    const QString title =
        grid->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    try {
        const QString name = field->fieldName();
        bool descending = false;
        if (ds->indexFieldNames() != name) {
            ds->setIndexFieldNames(name);
        } else {
            // Only the index name is put in upper case; the field list keeps the field's own
            // spelling.
            const QString inverse = (name + QStringLiteral("_INV")).toUpper();
            // The descending index stays on the dataset once made, so later clicks reuse it and do
            // not add a second one under the same name.
            if (!ds->hasIndex(inverse)) {
                IndexDef index;
                index.name = inverse;
                index.fields = name;
                index.descending = true;
                ds->addIndex(index);
            }
            ds->setIndexName(inverse);
            descending = true;
        }
        // The arrow is set after the index was accepted: if sorting throws, this step is skipped
        // and the arrow does not claim an order that was not applied.
        grid->setSortArrow(column, descending);
        ds->first();
    } catch (const std::exception &) {
        Messages::warning(QStringLiteral("Não é permitido ordernar pelo campo %1.").arg(title));
        abortSilently();
    }
}

// The list must not be null. The bookmark is taken in the initialisers, before the controls are
// cut off, and the object must not outlive the list.
ListaSuspensa::ListaSuspensa(ClientDataSet *lista) : m_lista(lista), m_marca(lista->bookmark())
{
    m_lista->disableControls();
}

// Runs on an early return or an exception too, so the list cannot be left with its controls
// disabled.
ListaSuspensa::~ListaSuspensa()
{
    // The row may have gone while the list was suspended; then the list stays where it is. The
    // jump comes before enableControls, so the controls resume on the restored row and do not
    // follow the way back.
    if (m_lista->bookmarkValid(m_marca))
        m_lista->gotoBookmark(m_marca);
    m_lista->enableControls();
}

// The object name is independent of the field name: DBEditNome, for instance, is bound to
// NOMEFANTASIA. The caller still has to put the edit in a layout.
QLineEdit *criarCampo(QWidget *parent, const char *name, ClientDataSet *ds, const char *field)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    FieldBinding::bind(e, ds, QString::fromLatin1(field));
    return e;
}

// Creates and binds the controls but places none of them. The creation order gives Qt's default
// tab order, so moving a line here changes how the cursor walks the form.
CamposEndereco criarCamposEndereco(QWidget *parent, ClientDataSet *ds)
{
    auto edit = [&](const char *name, const char *field) { return criarCampo(parent, name, ds, field); };
    CamposEndereco c;
    c.DBEditID = edit("DBEditID", "ID");
    c.DBEditID->setReadOnly(true);
    c.DBEditID->setMaximumWidth(90);
    c.DBEditNome = edit("DBEditNome", "NOMEFANTASIA");
    setUpperCaseInput(c.DBEditNome);
    c.DBEditRazao = edit("DBEditRazao", "RAZAOSOCIAL");
    // It receives the trade name when that is left: entering it selects the copy, so what is
    // typed replaces it.
    EntryBehaviour::selectWholeValue(c.DBEditRazao);
    setUpperCaseInput(c.DBEditRazao);
    c.DBEditEndereco = edit("DBEditEndereco", "ENDERECO");
    c.DBEditNumero = edit("DBEditNumero", "ENDERECONUM");
    c.DBEditNumero->setMaximumWidth(90);
    c.DBEditComplemento = edit("DBEditComplemento", "COMPLEMENTO");
    c.DBEditBairro = edit("DBEditBairro", "BAIRRO");
    c.dblIDMunicipio = new QComboBox(parent);
    c.dblIDMunicipio->setObjectName(QStringLiteral("dblIDMunicipio"));
    // The combo shows NOMEACENTUADO but stores the row's ID in ID_MUNICIPIO, the field that
    // copiarUFDoMunicipio later reads to fill UF. That is why the UF edit below can be read only.
    FieldBinding::bindLookup(c.dblIDMunicipio, ds, QStringLiteral("ID_MUNICIPIO"), referenceLookups().cdsMunicipio,
                             QStringLiteral("ID"), QStringLiteral("NOMEACENTUADO"));
    c.DBEditUF = edit("DBEditUF", "UF");
    c.DBEditUF->setReadOnly(true);
    c.DBEditUF->setMaximumWidth(50);
    c.DBEditCEP = edit("DBEditCEP", "CEP");
    c.DBEditCEP->setMaximumWidth(110);
    return c;
}

// Both buttons are handed back through the reference parameters. OK does nothing but run onOk, so
// onOk has to accept the dialog itself when its work succeeds; this leaves the dialog open when
// the input is refused.
void criarBotoesOkCancelar(QDialog *dialog, QBoxLayout *layout, QPushButton *&bbOK,
                           QPushButton *&bbCancelar, std::function<void()> onOk)
{
    bbOK = new QPushButton(QStringLiteral("OK"), dialog);
    bbOK->setObjectName(QStringLiteral("bbOK"));
    bbCancelar = new QPushButton(QStringLiteral("Cancelar"), dialog);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    auto *botoes = new QHBoxLayout;
    // The stretch comes first and takes the spare width, which pushes both buttons to the right.
    botoes->addStretch(1);
    botoes->addWidget(bbOK);
    botoes->addWidget(bbCancelar);
    layout->addLayout(botoes);

    Handlers::connect(bbOK, &QPushButton::clicked, dialog, std::move(onOk));
    QObject::connect(bbCancelar, &QPushButton::clicked, dialog, &QDialog::reject);
}

void criarCamposDescricao(QWidget *grupo, ClientDataSet *ds, const QString &rotuloDescricao,
                          QLineEdit *&DBEditID, QLineEdit *&DBEditDescricao)
{
    // Building the layout on the group box installs it there, so the box must not have a layout
    // yet; Qt refuses a second one.
    auto *form = new QFormLayout(grupo);
    DBEditID = new QLineEdit(grupo);
    DBEditID->setObjectName(QStringLiteral("DBEditID"));
    DBEditID->setReadOnly(true);
    DBEditID->setMaximumWidth(90);
    FieldBinding::bind(DBEditID, ds, QStringLiteral("ID"));
    form->addRow(QStringLiteral("ID"), DBEditID);
    DBEditDescricao = new QLineEdit(grupo);
    DBEditDescricao->setObjectName(QStringLiteral("DBEditDescricao"));
    DBEditDescricao->setMaxLength(50);
    setUpperCaseInput(DBEditDescricao);
    FieldBinding::bind(DBEditDescricao, ds, QStringLiteral("DESCRICAO"));
    form->addRow(rotuloDescricao, DBEditDescricao);
}

// Undoes barraHistorico when the record page returns, so the two can be called in turn any number
// of times.
void barraCadastro(TfFormBase *f)
{
    for (QToolButton *b : {f->tbtnPrimeiro, f->tbtnAnterior, f->tbtnProximo, f->tbtnUltimo})
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The whole set is shown first and the rights below then hide what the profile lacks; in the
    // other order this loop would override them. With NivelExcluir false, tbtnexcluir is shown
    // here and hidden again. Cancelar, Salvar and Exportacao are not narrowed by a right here.
    for (QToolButton *b : {f->tbtnIncluir, f->tbtnAlterar, f->tbtnexcluir, f->tbtnVisualizar,
                           f->tbtnCancelar, f->tbtnSalvar, f->tbtnImprimir, f->tbtnExportacao})
        b->setVisible(true);
    f->tbtnAuxiliar->setVisible(false);
    f->tbtnVisualizar->setVisible(f->NivelConsultar);
    f->tbtnIncluir->setVisible(f->NivelIncluir);
    f->tbtnAlterar->setVisible(f->NivelAlterar);
    f->tbtnexcluir->setVisible(f->NivelExcluir);
    f->tbtnImprimir->setVisible(f->NivelImprimir);
}

void barraHistorico(TfFormBase *f)
{
    // The captions are set on the actions and stay there when barraCadastro returns to icons only,
    // a style that does not draw them.
    f->ac_nav_anterior->setText(QStringLiteral("Anterior"));
    f->ac_nav_proximo->setText(QStringLiteral("Próximo"));
    f->ac_nav_primeiro->setText(QStringLiteral("Primeiro"));
    f->ac_nav_ultimo->setText(QStringLiteral("Ùltimo"));
    for (QToolButton *b : {f->tbtnPrimeiro, f->tbtnAnterior, f->tbtnProximo, f->tbtnUltimo})
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Rights play no part here, as the record operations are hidden for every profile;
    // barraCadastro applies the rights again.
    for (QToolButton *b : {f->tbtnIncluir, f->tbtnAlterar, f->tbtnexcluir, f->tbtnVisualizar,
                           f->tbtnCancelar, f->tbtnSalvar, f->tbtnImprimir, f->tbtnExportacao,
                           f->tbtnAuxiliar})
        b->setVisible(false);
}

void ControlesListaDocumentos::criarPesquisaPeriodo(QWidget *barra)
{
    rgTipoPesquisa = new RadioGroup(QStringLiteral(" Tipo de Pesquisa : "), barra);
    rgTipoPesquisa->setObjectName(QStringLiteral("rgTipoPesquisa"));
    rgTipoPesquisa->setItems({QStringLiteral("Período"), QStringLiteral("Campos")});
    // Index 0 is "Período", so the order of the items above decides which search is chosen at the
    // start.
    rgTipoPesquisa->setItemIndex(0);
    lblPeriodo = NamedWidgets::rotulo(QStringLiteral("Período de :"), barra, "lblPeriodo");
    lblPeriodoA = NamedWidgets::rotulo(QStringLiteral("à"), barra, "lblPeriodoA");
    dtpInicio = new QDateEdit(QDate::currentDate(), barra);
    dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    dtpFinal = new QDateEdit(QDate::currentDate(), barra);
    dtpFinal->setObjectName(QStringLiteral("dtpFinal"));
    for (QDateEdit *d : {dtpInicio, dtpFinal}) {
        d->setCalendarPopup(true);
        // Capital MM is the month; in Qt's format strings lower-case mm stands for minutes.
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
}

// Needs criarPesquisaPeriodo to have run, as the pointers are null until then. The last two
// numbers of the first call are the span: two rows by one column.
void ControlesListaDocumentos::colocarPesquisaPeriodo(QGridLayout *grade)
{
    grade->addWidget(rgTipoPesquisa, 0, 0, 2, 1);
    grade->addWidget(lblPeriodo, 0, 1);
    grade->addWidget(dtpInicio, 1, 1);
    grade->addWidget(lblPeriodoA, 1, 2);
    grade->addWidget(dtpFinal, 1, 3);
}

// Expects six captions, three for all documents followed by three for those not closed. A shorter
// list is harmless: value() gives empty text past its end, so the caption is blank.
ControlesListaDocumentos::Totais ControlesListaDocumentos::criarTotaisLista(QWidget *pagina,
                                                                            const QStringList &rotulos)
{
    using NamedWidgets::rotulo;
    const QString zero = Format::formatFloat(QStringLiteral("R$ #,##0.00"), 0);
    auto *texto = new QFrame(pagina);
    texto->setObjectName(QStringLiteral("PTexto"));
    auto *t = new QGridLayout(texto);
    // The quantity captions, at positions 0 and 3, are made ahead of the loop because they are
    // returned to the caller; the loop must reuse them and not create them twice.
    const Totais r{texto, rotulo(rotulos.value(0), texto), rotulo(rotulos.value(3), texto)};
    LQuantidade = rotulo(QStringLiteral("0"), texto, "LQuantidade");
    LTotalValorBruto = rotulo(zero, texto, "LTotalValorBruto");
    LTotalValorLiquido = rotulo(zero, texto, "LTotalValorLiquido");
    LQuantidadeNaoFechado = rotulo(QStringLiteral("0"), texto, "LQuantidadeNaoFechado");
    LTotalValorBrutoNaoFechado = rotulo(zero, texto, "LTotalValorBrutoNaoFechado");
    LTotalValorLiquidoNaoFechado = rotulo(zero, texto, "LTotalValorLiquidoNaoFechado");
    QLabel *const valores[2][3] = {{LQuantidade, LTotalValorBruto, LTotalValorLiquido},
                                   {LQuantidadeNaoFechado, LTotalValorBrutoNaoFechado,
                                    LTotalValorLiquidoNaoFechado}};
    for (int linha = 0; linha < 2; ++linha) {
        for (int coluna = 0; coluna < 3; ++coluna) {
            // The caption's position is linha * 3 + coluna. For linha 1 and coluna 2 that is
            // caption 5, placed in grid column 4 with its value in column 5.
            QLabel *legenda = coluna == 0 ? (linha == 0 ? r.rotuloQuantidade : r.rotuloQuantidadeNaoFechado)
                                          : rotulo(rotulos.value(linha * 3 + coluna), texto);
            t->addWidget(legenda, linha, coluna * 2);
            t->addWidget(valores[linha][coluna], linha, coluna * 2 + 1);
        }
    }
    // Captions and values fill columns 0 to 5; the empty column 6 takes the spare width and keeps
    // them together on the left.
    t->setColumnStretch(6, 1);
    // On a page with another kind of layout, or none, the panel is still created as its child but
    // the caller has to place it through the returned PTexto.
    if (auto *l = qobject_cast<QVBoxLayout *>(pagina->layout()))
        l->addWidget(texto);
    return r;
}

// Reads the rows by index and so leaves the list's current row alone. The six labels must exist.
// For a closed document of 100 gross and an open one of 50, it shows 2 and 150 for all, 1 and 50
// for the open ones.
void mostrarTotaisDocumentos(const ClientDataSet *lista, const QString &bruto,
                             const QString &liquido, const QString &situacao,
                             const QString &fechado, const RotulosTotais &rotulos)
{
    int quantidade = 0, abertos = 0;
    double somaBruto = 0, somaLiquido = 0, brutoAbertos = 0, liquidoAbertos = 0;
    // Without an open list the sums stay at zero and are still written below, which clears the
    // totals of an earlier search.
    if (lista && lista->active()) {
        const Field *fBruto = lista->fieldByName(bruto);
        const Field *fLiquido = lista->fieldByName(liquido);
        const Field *fSituacao = lista->fieldByName(situacao);
        for (int r = 0; r < lista->recordCount(); ++r) {
            const double b = lista->valueAt(r, fBruto).toDouble();
            const double l = lista->valueAt(r, fLiquido).toDouble();
            ++quantidade;
            somaBruto += b;
            somaLiquido += l;
            // Only the row's side is trimmed, so `fechado` must be passed without padding. An
            // empty status differs from a non-empty `fechado` and counts as not closed.
            if (lista->valueAt(r, fSituacao).toString().trimmed() != fechado) {
                ++abertos;
                brutoAbertos += b;
                liquidoAbertos += l;
            }
        }
    }
    auto moeda = [](double v) { return Format::formatFloat(QStringLiteral("R$ #,##0.00"), v); };
    rotulos.quantidade->setText(QString::number(quantidade));
    rotulos.bruto->setText(moeda(somaBruto));
    rotulos.liquido->setText(moeda(somaLiquido));
    rotulos.quantidadeAbertos->setText(QString::number(abertos));
    rotulos.brutoAbertos->setText(moeda(brutoAbertos));
    rotulos.liquidoAbertos->setText(moeda(liquidoAbertos));
}

void ControlesListaDocumentos::localizarCodigo(ClientDataSet *lista, const QString &chave, const QString &codigo)
{
    bool ok = false;
    const int id = codigo.trimmed().toInt(&ok);
    // The tests run from left to right, so locate is tried only on an open list with a valid
    // number. " 15 " is searched as 15, while empty text, "12a" or a number too large for an int
    // clears ok and gives the same message as a code that is not found.
    if (!lista->active() || !ok || !lista->locate(chave, id))
        Messages::information(QStringLiteral("Nenhum registro encontrado para o Filtro !"));
}

void ControlesListaDocumentos::mostrarTotaisLista(const ClientDataSet *lista, const QString &bruto,
                                                  const QString &liquido, const QString &situacao,
                                                  const QString &fechado)
{
    // The labels are matched by position, so this order must stay that of the fields of
    // RotulosTotais. criarTotaisLista must have run before.
    mostrarTotaisDocumentos(lista, bruto, liquido, situacao, fechado,
                            {LQuantidade, LTotalValorBruto, LTotalValorLiquido,
                             LQuantidadeNaoFechado, LTotalValorBrutoNaoFechado,
                             LTotalValorLiquidoNaoFechado});
}
