/*
 * Edits five header lines and a footer and keeps them in the settings file named by sArquivoIni.
 * The constructor builds the controls and ends with FormCreate(), which fills them from the file;
 * bbOKClick() goes the other way, with a rights check, the writes, a log entry and accept(). Both
 * walk the edits through linhas(), so position i in that list always stands for key
 * Cabecalho(i+1).
 */
#include "shell/settings/CabecalhoImpressoraTermica.h"

#include "core/FormSupport.h"
#include "core/ScreenRegistry.h"
#include "core/ScreenRights.h"
#include "platform/Exceptions.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// These two section names are used for both reading and writing. Renaming one would leave the
// texts already saved under the old name unread.
const QString kCabecalho = QStringLiteral("CabecalhoCupom");
const QString kRodape = QStringLiteral("RodapeCupom");

} // namespace

TFCabecalhoImpressoraTermica::TFCabecalhoImpressoraTermica(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FCabecalhoImpressoraTermica"));
    setWindowTitle(QStringLiteral("Cabeçalho de Impressão \"Cupom Adicional\""));
    sArquivoIni = ProgramFolder::path() + QStringLiteral("ConfigCaminhos.ini");

    auto *layout = new QVBoxLayout(this);
    auto *cabecalho = new QGroupBox(QStringLiteral("Cabeçalho do Cupom"), this);
    auto *form = new QFormLayout(cabecalho);
    // Holds the addresses of the member pointers so that the loop can assign them. The order must
    // match linhas(), or a text would be shown on a line other than the one its key names.
    QLineEdit **edits[] = {&edtCabecalho1, &edtCabecalho2, &edtCabecalho3, &edtCabecalho4,
                           &edtCabecalho5};
    for (int i = 0; i < 5; ++i) {
        auto *e = new QLineEdit(cabecalho);
        e->setObjectName(QStringLiteral("edtCabecalho%1").arg(i + 1));
        e->setMaxLength(60);
        // Sixty characters of the receipt's font fit the edit.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(60, QLatin1Char('M'))) * 3 / 4);
        form->addRow(QStringLiteral("%1ª Linha").arg(i + 1), e);
        *edits[i] = e;
    }
    layout->addWidget(cabecalho);
    auto *rodape = new QGroupBox(QStringLiteral("Rodapé do Cupom"), this);
    auto *r = new QVBoxLayout(rodape);
    memoRodape = new QPlainTextEdit(rodape);
    memoRodape->setObjectName(QStringLiteral("memoRodape"));
    memoRodape->setMaximumHeight(90);
    r->addWidget(memoRodape);
    layout->addWidget(rodape);

    criarBotoesOkCancelar(this, layout, bbOK, bbCancelar, [this] { bbOKClick(); });
    installEnterAsTab(this);
    // Comes last because FormCreate() writes into the five edits and the memo created above.
    Handlers::run([this] { FormCreate(); });
}

QList<QLineEdit *> TFCabecalhoImpressoraTermica::linhas() const
{
    return {edtCabecalho1, edtCabecalho2, edtCabecalho3, edtCabecalho4, edtCabecalho5};
}

QString TFCabecalhoImpressoraTermica::RodapeCupomTexto(const QString &memo)
{
    QString texto = memo;
    // CRLF is folded first so that no carriage return stays in front of the separator: "a\r\nb"
    // becomes "a|b".
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return texto.split(QLatin1Char('\n')).join(QLatin1Char('|'));
}

QStringList TFCabecalhoImpressoraTermica::RodapeCupomLinhas(const QString &valor)
{
    // Empty parts are kept, so "a||b" gives three lines with the middle one blank, and an empty
    // value gives one empty line.
    return valor.split(QLatin1Char('|'));
}

void TFCabecalhoImpressoraTermica::FormCreate()
{
    const QList<QLineEdit *> edits = linhas();
    for (int i = 0; i < edits.size(); ++i)
        edits[i]->setText(
            IniFile::read(sArquivoIni, kCabecalho, QStringLiteral("Cabecalho%1").arg(i + 1)).trimmed());
    memoRodape->setPlainText(
        RodapeCupomLinhas(IniFile::read(sArquivoIni, kRodape, QStringLiteral("Rodape1")))
            .join(QLatin1Char('\n')));
}

void TFCabecalhoImpressoraTermica::bbOKClick()
{
    // Must come before the first write. The name "bbOK" is the one declared with declararEscritas
    // at the end of the file.
    ScreenRights::exigirEscrita(this, "bbOK");
    const QList<QLineEdit *> edits = linhas();
    bool ok = true;
    for (int i = 0; i < edits.size(); ++i) {
        // The last line keeps its blanks: it may be laid out by hand.
        const QString valor = i < 4 ? edits[i]->text().trimmed() : edits[i]->text();
        ok = ok && IniFile::write(sArquivoIni, kCabecalho, QStringLiteral("Cabecalho%1").arg(i + 1), valor);
    }
    ok = ok && IniFile::write(sArquivoIni, kRodape, QStringLiteral("Rodape1"),
                              RodapeCupomTexto(memoRodape->toPlainText()));
    // The throw skips both the log entry and accept(), so a failed save is neither recorded as
    // done nor closes the dialog.
    if (!ok)
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(sArquivoIni));
    ScreenRights::registrarEscrita(this, "bbOK", QStringLiteral("CABECALHO_TERMICA"),
                                   QStringLiteral("Cabeçalho e rodapé da impressora térmica "
                                                  "gravados em %1")
                                       .arg(sArquivoIni));
    accept();
}

static const bool registeredTFCabecalhoImpressoraTermica = ScreenRegistry::add<TFCabecalhoImpressoraTermica>();
// The receipt's header and footer are written to the workstation's settings file.
static const bool escritasTFCabecalhoImpressoraTermica = ScreenRights::declararEscritas(
    "TFCabecalhoImpressoraTermica", {{QStringLiteral("bbOK"), ScreenRights::Operacao::Alterar}});
