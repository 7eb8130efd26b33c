/*
 * Lets the user search sectors, then the sub-sectors of the current sector, and hands both choices
 * back in public fields. Both lists live in shared sets of productsData(), so the dialog resets
 * its view of them each time it is shown. A sector search must come before a sub-sector search,
 * and each new sector search discards the sub-sector list. m_subListado records whether the lower
 * grid shows a list made for this dialog, and OK relies on it. OK, Cancelar and reject() all set
 * Confirmou before closing.
 */
#include "products/registry/ConsSetorSubSetor.h"

#include "core/FormBaseConsulta.h"
#include "core/FormBase.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/registry/ProductsData.h"
#include "platform/ui/EntryBehaviour.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The condition of the id and description filters of one list.
QString condicao(const char *coluna, const QLineEdit *id, const QLineEdit *descricao)
{
    // Each filled field adds one " and ..." piece, and two empty fields give an empty string. Id
    // 12 with no description gives "  and IDSETOR = 12". The id goes through toInt, so only a
    // number reaches the SQL text. The description is tested untrimmed, so a lone space counts as
    // a filter.
    QString c;
    if (!id->text().trimmed().isEmpty())
        c += QStringLiteral("  and %1 = %2").arg(QString::fromLatin1(coluna))
                 .arg(id->text().trimmed().toInt());
    if (!descricao->text().isEmpty())
        c += QStringLiteral(" and ")
             + TfFormBaseConsulta::CondicaoPesquisa(QStringLiteral("DESCRICAO"), 1,
                                                    descricao->text());
    return c;
}

} // namespace

TfrmConsSetorSubSetor::TfrmConsSetorSubSetor(QWidget *owner) : TfFormBaseDialogo(owner)
{
    setObjectName(QStringLiteral("frmConsSetorSubSetor"));
    setWindowTitle(QStringLiteral("Consulta Setor/Sub Setor Produto"));
    resize(640, 600);

    // The pointers are taken by reference because the lambda creates the widgets and stores them
    // in the members passed in.
    auto filtro = [this](QLineEdit *&id, QLineEdit *&descricao, QPushButton *&localizar,
                         const char *idName, const char *descName, const char *buttonName) {
        id = new QLineEdit(this);
        id->setObjectName(QString::fromLatin1(idName));
        // The upper limit fits a 32-bit int, so the toInt in condicao cannot overflow.
        EntryBehaviour::typedWholeNumber(id, 0, 999999999);
        id->setMaximumWidth(100);
        descricao = new QLineEdit(this);
        descricao->setObjectName(QString::fromLatin1(descName));
        setUpperCaseInput(descricao);
        localizar = new QPushButton(QStringLiteral("&Localizar"), this);
        localizar->setObjectName(QString::fromLatin1(buttonName));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter would press one;
        // here installEnterAsTab gives Enter another use.
        localizar->setAutoDefault(false);
    };
    filtro(edtIDSetor, edtDescricaoSetor, bbLocalizarSetor, "edtIDSetor", "edtDescricaoSetor",
           "bbLocalizarSetor");
    filtro(edtIDSubSetor, edtDescricaoSubSetor, bbLocalizarSubSetor, "edtIDSubSetor",
           "edtDescricaoSubSetor", "bbLocalizarSubSetor");
    // Both buttons were created as "&Localizar"; a different text and mnemonic keep Alt+L for the
    // sector search alone.
    bbLocalizarSubSetor->setText(QStringLiteral("Localizar &Sub-Setor"));

    DBGridSetor = new DataGrid(this);
    DBGridSetor->setObjectName(QStringLiteral("DBGridSetor"));
    DBGridSetor->setReadOnly(true);
    DBGridSetor->setDataSet(productsData().cdsProdutoSetor);
    DBGridSetor->dataModel()->setColumns({QStringLiteral("IDSETOR"), QStringLiteral("DESCRICAO")},
                                         {QStringLiteral("Id do Setor"),
                                          QStringLiteral("Descrição")});
    DBGridSubSetor = new DataGrid(this);
    DBGridSubSetor->setObjectName(QStringLiteral("DBGridSubSetor"));
    // No data set is bound yet: bbLocalizarSubSetorClick does that once there is a sector to list
    // for.
    DBGridSubSetor->setReadOnly(true);

    bbOK = new QPushButton(QStringLiteral("&OK"), this);
    bbOK->setObjectName(QStringLiteral("bbOK"));
    bbOK->setAutoDefault(false);
    bbCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    bbCancelar->setAutoDefault(false);

    // Builds one framed block: labels in row 0, filters and button in row 1, the grid across all
    // three columns in row 2. Adding the widgets to the layout makes the box their parent in place
    // of the dialog.
    auto grupo = [this](const QString &titulo, QLineEdit *id, QLineEdit *descricao,
                        QPushButton *localizar, DataGrid *grid) {
        auto *box = new QGroupBox(titulo, this);
        auto *l = new QGridLayout(box);
        l->addWidget(new QLabel(QStringLiteral("Id do Setor"), box), 0, 0);
        l->addWidget(new QLabel(QStringLiteral("Descrição"), box), 0, 1);
        l->addWidget(id, 1, 0);
        l->addWidget(descricao, 1, 1);
        l->addWidget(localizar, 1, 2);
        l->addWidget(grid, 2, 0, 1, 3);
        l->setColumnStretch(1, 1);
        return box;
    };
    auto *setores = grupo(QStringLiteral("  Setor  "), edtIDSetor, edtDescricaoSetor,
                          bbLocalizarSetor, DBGridSetor);
    auto *subs = grupo(QStringLiteral("  Sub-Setor  "), edtIDSubSetor, edtDescricaoSubSetor,
                       bbLocalizarSubSetor, DBGridSubSetor);
    // The block builder labels every id "Id do Setor", so the lower block is corrected afterwards.
    // This depends on that label staying at row 0, column 0.
    if (auto *rotulo = qobject_cast<QLabel *>(
            static_cast<QGridLayout *>(subs->layout())->itemAtPosition(0, 0)->widget()))
        rotulo->setText(QStringLiteral("Id do Sub-Setor"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(bbOK);
    botoes->addWidget(bbCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(setores, 1);
    layout->addWidget(subs, 1);
    layout->addLayout(botoes);
    installEnterAsTab(this);

    Handlers::connect(bbLocalizarSetor, &QPushButton::clicked, this,
                      [this] { bbLocalizarSetorClick(); });
    Handlers::connect(bbLocalizarSubSetor, &QPushButton::clicked, this,
                      [this] { bbLocalizarSubSetorClick(); });
    Handlers::connect(bbOK, &QPushButton::clicked, this, [this] { bbOKClick(); });
    Handlers::connect(bbCancelar, &QPushButton::clicked, this, [this] { bbCancelarClick(); });
}

void TfrmConsSetorSubSetor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Resetting on those would throw away the user's search.
    if (!event->spontaneous())
        Handlers::run([this] { FormShow(); });
}

// Starts from a closed sector set, so OK before any search ends like Cancelar. The sub-sector set
// is only unfiltered and detached from its grid, not closed, which is why m_subListado has to be
// cleared too.
void TfrmConsSetorSubSetor::FormShow()
{
    edtIDSetor->setFocus();
    ClientDataSet *setores = productsData().cdsProdutoSetor;
    setores->close();
    // The sets are shared, and a filter left on them would hide rows from the searches made here.
    setores->setFiltered(false);
    productsData().cdsProdutoSubSetor->setFiltered(false);
    DBGridSubSetor->setDataSet(nullptr);
    m_subListado = false;
}

void TfrmConsSetorSubSetor::bbLocalizarSetorClick()
{
    productsData().SelecionarSetorProdutoSQL(condicao("IDSETOR", edtIDSetor, edtDescricaoSetor));
    // The sub-sectors are listed again for the sector the user picks.
    DBGridSubSetor->setDataSet(nullptr);
    m_subListado = false;
}

void TfrmConsSetorSubSetor::bbLocalizarSubSetorClick()
{
    ClientDataSet *setores = productsData().cdsProdutoSetor;
    // A closed set has no current row to read, so active() is tested before isEmpty().
    if (!setores->active() || setores->isEmpty()) {
        Messages::warning(
            QStringLiteral(" Nenhum SETOR localizado! Antes pesquise um setor válido. "));
        return;
    }
    // The sector is the current row of the upper set, the one selected in its grid.
    const int setor = setores->fieldByName(QStringLiteral("IDSETOR"))->asInteger();
    productsData().SelecionarSubSetorPorSetorSQL(
        setor, condicao("IDSUBSETOR", edtIDSubSetor, edtDescricaoSubSetor));
    DBGridSubSetor->setDataSet(productsData().cdsProdutoSubSetor);
    // The columns are set on every listing, since the grid was detached from its data set in
    // between.
    DBGridSubSetor->dataModel()->setColumns(
        {QStringLiteral("IDSUBSETOR"), QStringLiteral("DESCRICAO")},
        {QStringLiteral("Id do Sub-Setor"), QStringLiteral("Descrição")});
    m_subListado = true;
}

void TfrmConsSetorSubSetor::bbOKClick()
{
    ClientDataSet *setores = productsData().cdsProdutoSetor;
    if (!setores->active() || setores->isEmpty()) {
        // Without a sector there is nothing to return, so OK closes as a cancel and leaves the
        // result fields untouched.
        Confirmou = false;
        QDialog::reject();
        return;
    }
    ID_Setor = setores->fieldByName(QStringLiteral("IDSETOR"))->asInteger();
    NomeSetor = setores->fieldByName(QStringLiteral("DESCRICAO"))->asString();
    ClientDataSet *subs = productsData().cdsProdutoSubSetor;
    // The flag is needed besides the two set checks: after a new sector search the set may still
    // hold the rows listed for the earlier sector, and those must not be returned.
    if (m_subListado && subs->active() && !subs->isEmpty()) {
        ID_SubSetor = subs->fieldByName(QStringLiteral("IDSUBSETOR"))->asInteger();
        NomeSubSetor = subs->fieldByName(QStringLiteral("DESCRICAO"))->asString();
    }
    Confirmou = true;
    accept();
}

void TfrmConsSetorSubSetor::bbCancelarClick()
{
    Confirmou = false;
    // The qualified call goes past this class's own reject(), which calls this method; a plain
    // reject() would recurse without end.
    QDialog::reject();
}

// Esc and the window's close button arrive here and not at the button handler, so both also clear
// Confirmou.
void TfrmConsSetorSubSetor::reject()
{
    bbCancelarClick();
}
