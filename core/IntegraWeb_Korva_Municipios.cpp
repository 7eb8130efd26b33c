/*
 * Searches municipalities in the remote database and copies the chosen row to the local table.
 * Pesquisar fills the shared dataset cdsMunicipio_KORVA_Web, which the grid shows and the
 * navigation buttons move through; bbIntegrarClick then takes the row under that dataset's cursor.
 * bAcho and the enabled state of bbIntegrar change together: a successful search turns both on,
 * while an empty search, a lost connection or a duplicate name turns them off. The remote query
 * and connection are closed after each search, and the rows stay in the client dataset.
 */
#include "core/IntegraWeb_Korva_Municipios.h"

#include "core/IntegraWebKorva.h"
#include "core/MakerData.h"
#include "data/DMServer.h"
#include "data/ReferenceLookups.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The columns copied from the maker's row into the local one.
const char *const kColunas[] = {"CD_FEDERAL", "CD_ESTADUAL", "CD_PREVIDENCIA", "CD_ZONAFRANCA",
                                "NOME",       "UF",          "NOMEACENTUADO"};

} // namespace

TfIntegraWeb_Korva_Municipios::TfIntegraWeb_Korva_Municipios(QWidget *owner) : QDialog(owner)
{
    IntegraWebKorva::prepararDialogo(this, QStringLiteral("fIntegraWeb_Korva_Municipios"),
                                     QStringLiteral("Consulta On-line - Cidades"));
    lblTitulo = IntegraWebKorva::criarTitulo(this);
    lblPrompt = new QLabel(QStringLiteral("Digite a Cidade a ser pesquisado"), this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    medt_Pesquisa = new QLineEdit(this);
    medt_Pesquisa->setObjectName(QStringLiteral("medt_Pesquisa"));
    medt_Pesquisa->setMaxLength(40);
    // textEdited fires only for the user's own edits, so the setText below does not call this
    // handler again. setText moves the cursor to the end, hence the saved position: typing in the
    // middle of a name would otherwise jump to its end after each letter.
    connect(medt_Pesquisa, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int pos = medt_Pesquisa->cursorPosition();
            medt_Pesquisa->setText(upper);
            medt_Pesquisa->setCursorPosition(pos);
        }
    });

    Grid = new DataGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setReadOnly(true);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setAlternatingRowColors(true);
    Grid->horizontalHeader()->setStretchLastSection(true);
    // The dataset belongs to makerData() and not to this dialog, so closing or moving it affects
    // whatever else uses it.
    Grid->setDataSet(makerData().cdsMunicipio_KORVA_Web);
    // Fields and titles are paired by position, so both lists must keep the same order and length.
    // The grid shows only some of the columns that are copied; NOME, for one, is read from the
    // dataset without being displayed.
    Grid->dataModel()->setColumns({QStringLiteral("NOMEACENTUADO"), QStringLiteral("UF"),
                                   QStringLiteral("CD_FEDERAL"), QStringLiteral("CD_ESTADUAL"),
                                   QStringLiteral("CD_PREVIDENCIA")},
                                  {QStringLiteral("Cidade"), QStringLiteral("UF"),
                                   QStringLiteral("Código Federal"),
                                   QStringLiteral("Código Estadual"),
                                   QStringLiteral("Código Previdência")});

    // Makes one navigation button from the dataset method it should call. The click handler holds
    // the method pointer by value because it runs long after this lambda has returned.
    const auto navegador = [this](const char *name, QStyle::StandardPixmap icon, const char *hint,
                                  void (ClientDataSet::*move)()) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(QString::fromUtf8(hint));
        Handlers::connect(b, &QToolButton::clicked, this, [move] {
            ClientDataSet *ds = makerData().cdsMunicipio_KORVA_Web;
            // Before the first search, or after one that found nothing, the dataset may be closed;
            // a click then does nothing.
            if (ds->active())
                (ds->*move)();
        });
        return b;
    };
    NavPrimeiro = navegador("NavPrimeiro", QStyle::SP_MediaSkipBackward, "Primeiro",
                            &ClientDataSet::first);
    NavAnterior = navegador("NavAnterior", QStyle::SP_MediaSeekBackward, "Anterior",
                            &ClientDataSet::prior);
    NavProximo = navegador("NavProximo", QStyle::SP_MediaSeekForward, "Próximo",
                           &ClientDataSet::next);
    NavUltimo = navegador("NavUltimo", QStyle::SP_MediaSkipForward, "Último", &ClientDataSet::last);

    // criarBotoes assigns the three button pointers, so it has to run before the layout below uses
    // them.
    IntegraWebKorva::criarBotoes(
        this, medt_Pesquisa, bbPesquisar, bbIntegrar, bbCancelar, [this] { Pesquisar(); },
        [this] { bbIntegrarClick(); }, [this] { bbCancelarClick(); });

    auto *pesquisa = new QHBoxLayout;
    pesquisa->addWidget(medt_Pesquisa, 1);
    pesquisa->addWidget(bbPesquisar);
    auto *navegacao = new QHBoxLayout;
    for (QToolButton *b : {NavPrimeiro, NavAnterior, NavProximo, NavUltimo})
        navegacao->addWidget(b);
    navegacao->addStretch();
    navegacao->addWidget(bbIntegrar);
    navegacao->addWidget(bbCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitulo);
    layout->addSpacing(8);
    layout->addWidget(lblPrompt);
    layout->addLayout(pesquisa);
    layout->addWidget(Grid, 1);
    layout->addLayout(navegacao);
    setFixedSize(700, 420);
    installEnterAsTab(this);
}

// The connection check runs on each show event, after the base class has handled it.
void TfIntegraWeb_Korva_Municipios::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Handlers::run([this] { FormShow(); });
}

void TfIntegraWeb_Korva_Municipios::FormShow()
{
    IntegraWebKorva::verificarConexao(bbPesquisar, bbIntegrar, medt_Pesquisa, bAcho);
}

// Runs one search from the text typed. It leaves either an open result with bAcho set, or a
// warning with bAcho cleared and the integrate button off.
void TfIntegraWeb_Korva_Municipios::Pesquisar()
{
    ClientDataSet *resultado = makerData().cdsMunicipio_KORVA_Web;
    // Empties the grid first, and processEvents lets that be painted, so the old rows do not stay
    // on screen while the remote query runs.
    resultado->close();
    QApplication::processEvents();
    const QString digitado = medt_Pesquisa->text();
    // The text is passed as a parameter and matched anywhere in the name: "PAULO" becomes
    // "%PAULO%" and finds "SAO PAULO". An empty edit gives "%%", which matches every name that is
    // not null. A % or _ typed by the user works as a LIKE wildcard.
    if (!makerData().Pesquisa_WebKorva_Municipios(QStringLiteral(" and UPPER(NOME) LIKE :pa0 "),
                                                  {QString('%' + digitado + '%')})) {
        bAcho = false;
        bbIntegrar->setEnabled(false);
        DMServer->sdsMunicipio_KORVA_Web->close();
        DMServer->ConexaoMySql->close();
        Messages::warning(QStringLiteral("Atenção...\nNão foi encontrado Cidades igual à \"%1\" no "
                                         "Korva Web.")
                              .arg(digitado));
        return;
    }
    {
        // The block limits the busy cursor to the loading of the rows.
        WaitCursor wait(Qt::BusyCursor);
        resultado->close();
        resultado->open();
    }
    // Closed only after resultado has been opened. resultado itself stays open, since the grid and
    // bbIntegrarClick still need its rows.
    DMServer->sdsMunicipio_KORVA_Web->close();
    DMServer->ConexaoMySql->close();
    Grid->fitColumns();
    bAcho = true;
    bbIntegrar->setEnabled(true);
}

// Adds the current web row to the local table and closes the dialog on success. The code after
// each abortSilently() relies on that call not returning, otherwise a refused row would still be
// appended.
void TfIntegraWeb_Korva_Municipios::bbIntegrarClick()
{
    ClientDataSet *web = makerData().cdsMunicipio_KORVA_Web;
    // Checked again here although the button is normally off without a result, because the dataset
    // is shared and may have been closed or emptied since the search.
    if (!bAcho || !web->active() || web->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\nNão existe informação a ser gravada na base "
                                         "Local."));
        abortSilently();
    }
    ClientDataSet *local = referenceLookups().cdsMunicipio;
    // The local table is opened on first use and left open.
    if (!local->active())
        local->open();
    const QString nome = web->fieldByName(QStringLiteral("NOME"))->asString();
    // By the name alone: the same name in another state is refused as well.
    if (local->locate(QStringLiteral("NOME"), nome)) {
        // Moving to another row does not turn the button back on; after a refused duplicate the
        // user has to search again.
        bAcho = false;
        bbIntegrar->setEnabled(false);
        Messages::warning(QStringLiteral("Atenção...\nEste Cidade já existe cadastrado na base "
                                         "Local."));
        abortSilently();
    }
    local->append();
    // Both datasets must have every column of kColunas under the same name, as each value is
    // copied by name.
    for (const char *coluna : kColunas) {
        const QString c = QString::fromLatin1(coluna);
        local->fieldByName(c)->setValue(web->fieldByName(c)->value());
    }
    local->post();
    // applyUpdates answers the number of errors, so above 0 means the row was not saved.
    // cancelUpdates then drops it from the local dataset, where it would otherwise wait and be
    // sent again with the next save. The dialog stays open with bAcho still set, so the user can
    // try again.
    if (local->applyUpdates(0) > 0) {
        local->cancelUpdates();
        abortSilently(); // the save-error handler told the user
    }
    Messages::information(QStringLiteral("Cidade gravada na base de dados local!!!"));
    close();
}

void TfIntegraWeb_Korva_Municipios::bbCancelarClick()
{
    close();
}
