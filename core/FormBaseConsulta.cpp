/*
 * Builds a modal search dialog and runs it from the opening rights check to the confirmed or
 * abandoned choice of a row. The constructor lays out the controls and routes their signals to
 * virtual handlers, so a descendant adds its query by overriding them. A search first validates
 * the field, type and text, and aborts the handler before any query when one is unfit; the
 * condition and the ordering are then both built from the same controls. Confirmou carries the
 * outcome to the caller and is set before the dialog closes. Both exec and setVisible pass through
 * podeAbrir, so neither way of opening skips the rights.
 */
#include "core/FormBaseConsulta.h"

#include "core/FormSupport.h"
#include "core/ListCount.h"
#include "core/ScreenRights.h"
#include "core/SearchCondition.h"
#include "core/Utilities.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The order is part of the contract: the static CondicaoPesquisa takes these positions as its
// codes, 0 for equal and 2 for starts with. The wording counts too, since the other overload and
// OrdemPesquisa look the type up by the entry's text.
const char *const kTiposConsulta[] = {"igual", "que contenha a(s) palavra(s)",
                                      "que inicie com a(s) palavra(s)"};

} // namespace

TfFormBaseConsulta::TfFormBaseConsulta(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fFormBaseConsulta"));
    resize(760, 480);

    lblCampos = new QLabel(QStringLiteral("Selecione o campo para pesquisa:"), this);
    cbxCampos = new QComboBox(this);
    cbxCampos->setObjectName(QStringLiteral("cbxCampos"));
    lblTipoConsulta = new QLabel(QStringLiteral("Tipo de consulta :"), this);
    cboxTipoConsulta = new QComboBox(this);
    cboxTipoConsulta->setObjectName(QStringLiteral("cboxTipoConsulta"));
    for (const char *tipo : kTiposConsulta)
        cboxTipoConsulta->addItem(QString::fromUtf8(tipo));
    // Position 1, "que contenha", is the starting choice.
    cboxTipoConsulta->setCurrentIndex(1);
    lblPesquisa = new QLabel(QStringLiteral("Entre com os dados para pesquisa :"), this);
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    // Typed in upper case, as the searches compare upper-case texts.
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this](const QString &text) {
        // textEdited fires for the user's edits only, so the setText below does not re-enter this
        // lambda. setText moves the cursor to the end, hence the saved position: typing "b"
        // between A and C gives "AbC" with the cursor at 2, and it must be at 2 again in "ABC",
        // not at 3.
        const QString upper = text.toUpper();
        if (upper != text) {
            const int pos = edtPesquisa->cursorPosition();
            edtPesquisa->setText(upper);
            edtPesquisa->setCursorPosition(pos);
        }
    });
    bbLocalizar = new QPushButton(QStringLiteral("&Localizar"), this);
    bbLocalizar->setObjectName(QStringLiteral("bbLocalizar"));
    bbLocalizar->setToolTip(QStringLiteral("Localizar registros"));
    // Buttons in a QDialog are auto-default, so Enter in the search text would press one of them
    // as well as emit returnPressed. Turning this off on both buttons leaves Enter to
    // edtPesquisaKeyPress alone.
    bbLocalizar->setAutoDefault(false);
    bbSair = new QPushButton(QStringLiteral("&Sair"), this);
    bbSair->setObjectName(QStringLiteral("bbSair"));
    bbSair->setToolTip(QStringLiteral("Sair da Consulta"));
    bbSair->setAutoDefault(false);

    Grid = new DataGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setReadOnly(true);
    Grid->dataModel()->setAlternateRowColor(Grid->palette().color(QPalette::ToolTipBase));

    auto *bar = new QGridLayout;
    bar->addWidget(lblCampos, 0, 0);
    bar->addWidget(lblTipoConsulta, 0, 1);
    bar->addWidget(lblPesquisa, 0, 2);
    bar->addWidget(cbxCampos, 1, 0);
    bar->addWidget(cboxTipoConsulta, 1, 1);
    bar->addWidget(edtPesquisa, 1, 2);
    bar->addWidget(bbLocalizar, 1, 3);
    bar->addWidget(bbSair, 1, 4);
    bar->setColumnStretch(2, 1);
    lblQuantidade = new QLabel(ListCount::kQuantidade + QStringLiteral("0"), this);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    LProximoPacote = new QLabel(QStringLiteral("<a href=\"#\">Próximo pacote</a>"), this);
    LProximoPacote->setObjectName(QStringLiteral("LProximoPacote"));
    LProximoPacote->setVisible(false);
    m_contagem = new ListCount(Grid, lblQuantidade, LProximoPacote, this);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(lblQuantidade);
    rodape->addStretch(1);
    rodape->addWidget(LProximoPacote);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(Grid, 1);
    layout->addLayout(rodape);

    // The lambdas call the handlers by name at the time of the signal, so the virtual ones reach a
    // descendant's override even though the connection is made in this constructor.
    Handlers::connect(bbLocalizar, &QPushButton::clicked, this, [this] { bbLocalizarClick(); });
    Handlers::connect(bbSair, &QPushButton::clicked, this, [this] { bbSairClick(); });
    Handlers::connect(edtPesquisa, &QLineEdit::returnPressed, this,
                      [this] { edtPesquisaKeyPress(); });
    Handlers::connect(Grid, &DataGrid::rowActivated, this, [this] { GridDblClick(); });
    Handlers::connect(LProximoPacote, &QLabel::linkActivated, this,
                      [this] { LProximoPacoteClick(); });
    connect(Grid, &DataGrid::titleClicked, this, [this](Field *field, int column) {
        Handlers::run([&] { GridTitleClick(field, column); });
    });

    Handlers::run([this] { FormCreate(); });
}

TfFormBaseConsulta::~TfFormBaseConsulta()
{
    Handlers::retire(this);
}

void TfFormBaseConsulta::setDataSet(ClientDataSet *dataSet)
{
    // Read-ahead is turned off and packet reading set up before the grid receives the dataset, so
    // the grid starts out under those rules.
    Grid->dataModel()->setReadAhead(false);
    ListCount::readInPackets(dataSet);
    Grid->setDataSet(dataSet);
    // Each search opens the list anew: the count follows it from there.
    disconnect(m_seguindo);
    if (dataSet)
        m_seguindo = connect(dataSet, &ClientDataSet::dataReset, this, [this] { m_contagem->show(); });
    // Shows the count at once, as the dataset bound may not be reset again until the next search.
    m_contagem->show();
}

void TfFormBaseConsulta::LProximoPacoteClick()
{
    Pacotes = m_contagem->nextPacket();
}

ClientDataSet *TfFormBaseConsulta::dsPrinc() const
{
    return Grid->dataSet();
}

QString TfFormBaseConsulta::CondicaoPesquisa(const QString &coluna, int tipoConsulta,
                                             const QString &texto)
{
    using SearchCondition::Type;
    // Any code other than 0 and 2 searches by contains, including -1, which a combo box gives when
    // nothing is chosen.
    const Type tipo = tipoConsulta == 0 ? Type::Equal
                      : tipoConsulta == 2 ? Type::StartsWith
                                          : Type::Contains;
    return SearchCondition::sql(coluna, SearchCondition::Kind::Text, tipo, texto);
}

QString TfFormBaseConsulta::CondicaoPesquisa(const QString &coluna) const
{
    // The dialog's search types are named by their entries.
    const std::optional<SearchCondition::Type> tipo =
        SearchCondition::typeNamed(cboxTipoConsulta->currentText());
    return SearchCondition::sql(coluna, SearchCondition::Kind::Text,
                                tipo.value_or(SearchCondition::Type::Contains), edtPesquisa->text());
}

// Reads the type and text just as CondicaoPesquisa does, with the same fallback to contains. Keep
// the two in step, or the list would be ordered for a different search than the one its condition
// makes.
QString TfFormBaseConsulta::OrdemPesquisa(const QString &coluna) const
{
    const std::optional<SearchCondition::Type> tipo =
        SearchCondition::typeNamed(cboxTipoConsulta->currentText());
    return SearchCondition::orderBy(coluna, SearchCondition::Kind::Text,
                                    tipo.value_or(SearchCondition::Type::Contains),
                                    edtPesquisa->text());
}

void TfFormBaseConsulta::FormCreate()
{
    Confirmou = false;
    const FormSession::LoggedUser user = FormSession::loggedUser();
    IDUsuario = user.id;
    NomeUsuario = user.nome;
}

void TfFormBaseConsulta::FormShow()
{
    // Clears only the text; the chosen field and search type carry over when the same dialog is
    // shown again.
    edtPesquisa->clear();
    edtPesquisa->setFocus();
}

void TfFormBaseConsulta::FormClose()
{
    LiberarMemoria();
}

void TfFormBaseConsulta::VerificaParametrosPesquisa()
{
    // An empty text covers both a blank entry and no entry chosen.
    if (cbxCampos->currentText().isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... é necessário informar o campo necessário."));
        cbxCampos->setFocus();
        abortSilently();
    }
    if (cboxTipoConsulta->currentText().isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... é necessário informar o tipo da consulta."));
        cboxTipoConsulta->setFocus();
        abortSilently();
    }
    // searchTextProblem returns the message to show, and an empty string lets the search go on.
    if (const QString problem = searchTextProblem(edtPesquisa->text().toUpper());
        !problem.isEmpty()) {
        Messages::warning(problem);
        edtPesquisa->setFocus();
        abortSilently();
    }
}

void TfFormBaseConsulta::bbLocalizarClick()
{
    VerificaParametrosPesquisa();
}

void TfFormBaseConsulta::edtPesquisaKeyPress()
{
    // When the validation aborts, control leaves this handler here and the focus stays on the
    // control at fault.
    bbLocalizarClick();
    // Found rows: the focus goes to the grid, so a second Enter confirms the first one.
    ClientDataSet *lista = Grid->dataSet();
    // With a closed or empty list the focus stays in the text, ready for another try.
    if (lista && lista->active() && !lista->isEmpty())
        Grid->setFocus(Qt::OtherFocusReason);
}

void TfFormBaseConsulta::bbSairClick()
{
    Confirmou = false;
    FecharFormulario(this);
}

void TfFormBaseConsulta::GridDblClick()
{
    // Set before accept, which runs FormClose through done, so code there already sees the choice
    // as confirmed.
    Confirmou = true;
    accept();
}

void TfFormBaseConsulta::GridTitleClick(Field *field, int column)
{
    OrdenarPeloTitulo(Grid, field, column);
}

void TfFormBaseConsulta::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Re-arms FormClose for this showing; done then runs it once, even if called again on the
    // closed dialog.
    m_closed = false;
    Handlers::run([this] { FormShow(); });
}

void TfFormBaseConsulta::done(int result)
{
    QDialog::done(result);
    if (!m_closed) {
        m_closed = true;
        Handlers::run([this] { FormClose(); });
    }
}

bool TfFormBaseConsulta::podeAbrir()
{
    // Given no action, it picks a row for its opener: a step of the opener's work.
    const bool dePasso = TNameMenuAction.isEmpty();
    const bool abre = m_abertura.permitida(this, TNameMenuAction, dePasso);
    // A step keeps its empty name, so the second check, made when exec shows the dialog, still
    // treats it as a step. Otherwise the name becomes that of the action whose rights were found.
    TNameMenuAction = dePasso ? QString() : m_abertura.direitos(this, TNameMenuAction).acao;
    return abre;
}

int TfFormBaseConsulta::exec()
{
    // Checked before the base exec, which would start its event loop even if setVisible refused to
    // show the dialog, leaving the caller waiting on a hidden window.
    if (!podeAbrir()) {
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void TfFormBaseConsulta::setVisible(bool visible)
{
    // Only showing is checked; hiding goes straight through.
    if (visible && !podeAbrir()) {
        QDialog::setVisible(false);
        return;
    }
    QDialog::setVisible(visible);
}
