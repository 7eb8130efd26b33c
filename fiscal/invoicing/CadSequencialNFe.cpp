/*
 * Maintains the used NF-e and NFC-e numbers in the shared dataset that InvoicingData holds. The
 * constructor labels the dataset's fields, makes it the form's main dataset and binds the inputs
 * to it, so typing and saving meet in one record. Showing the form first selects the current
 * company's rows and then lets the base form carry on. Saving checks the number, the series and
 * the model, rewrites the first two with leading zeros and only then hands over to the base form's
 * save.
 */
#include "fiscal/invoicing/CadSequencialNFe.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Handlers.h"
#include "data/ClientSession.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Asked for again at each use instead of being kept in a member, so the form and the module work
// on the same dataset.
ClientDataSet *sequencial()
{
    return invoicingData().cdsSequencial_NFe;
}

// Does not return to its caller, which is why the checks in ac_salvarExecute need no return after
// it. The focus moves once the message has been given, to the input that has to be filled.
[[noreturn]] void recusaSequencial(const QString &texto, QWidget *foco)
{
    Messages::warning(texto);
    foco->setFocus();
    abortSilently();
}

// The typed text as a whole number written with at least `digitos` digits.
QString comZeros(const QString &texto, int digitos)
{
    bool ok = false;
    // The conversion takes plain digits only: "1.234" or a blank text leaves ok false and ends in
    // the ConversionError below.
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        throw ConversionError(QStringLiteral("'%1' não é um número inteiro válido").arg(texto.trimmed()));
    // The width is a minimum: "7" with 3 digits gives "007", while a number that is already longer
    // keeps all its digits.
    return QStringLiteral("%1").arg(n, digitos, 10, QLatin1Char('0'));
}

} // namespace

TfCadSequencialNFe::TfCadSequencialNFe(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fCadSequencialNFe"));
    setWindowTitle(QStringLiteral("Sequêncial da Nota Fiscal"));
    ClientDataSet *ds = sequencial();
    // The labels come before the inputs are built, because each form row below reads its caption
    // back from the field.
    ds->fieldByName(QStringLiteral("ID"))->setDisplayLabel(QStringLiteral("ID"));
    ds->fieldByName(QStringLiteral("NUM_NOTA"))->setDisplayLabel(QStringLiteral("Numero da Nota Fiscal"));
    ds->fieldByName(QStringLiteral("SERIE"))->setDisplayLabel(QStringLiteral("Série"));
    ds->fieldByName(QStringLiteral("MODELO"))->setDisplayLabel(QStringLiteral("Modelo"));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("NUM_NOTA"), QStringLiteral("SERIE"),
                                   QStringLiteral("MODELO")});
    PaginaExtra->setVisible(false);

    // The group inside names the data; the outer frame has no caption of its own.
    GroupBox1->setTitle(QString());
    auto *layout = new QVBoxLayout(GroupBox1);
    auto *box = new QGroupBox(QStringLiteral("  Dados do  Sequêncial da NF-e  "), GroupBox1);
    auto *form = new QFormLayout(box);
    // Builds one input, binds it to its field and adds its row. A tamanho of 0 sets no length of
    // its own, as for the ID, which is read-only anyway.
    auto edit = [&](const char *name, const char *field, int tamanho) {
        auto *e = new QLineEdit(box);
        e->setObjectName(QString::fromLatin1(name));
        FieldBinding::bind(e, ds, QString::fromLatin1(field));
        e->setMaximumWidth(160);
        if (tamanho > 0)
            e->setMaxLength(tamanho);
        form->addRow(ds->fieldByName(QString::fromLatin1(field))->displayLabel(), e);
        return e;
    };
    DBEditID = edit("DBEditID", "ID", 0);
    DBEditID->setReadOnly(true);
    DBEditNumero = edit("DBEditNumero", "NUM_NOTA", 9);
    DBEditSerie = edit("DBEditSerie", "SERIE", 3);
    // Each model has its sequence; a number drawn before they were numbered apart (0) counts
    // for both.
    cbModelo = new QComboBox(box);
    cbModelo->setObjectName(QStringLiteral("cbModelo"));
    cbModelo->addItems({QStringLiteral("55 - NF-e"), QStringLiteral("65 - NFC-e"),
                        QStringLiteral("0 - NF-e e NFC-e")});
    cbModelo->setMaximumWidth(160);
    // The stored values pair with the captions by position: picking the second entry, "65 -
    // NFC-e", stands for "65". Both lists must keep the same order and length.
    FieldBinding::bind(cbModelo, ds, QStringLiteral("MODELO"),
                       {QStringLiteral("55"), QStringLiteral("65"), QStringLiteral("0")});
    form->addRow(ds->fieldByName(QStringLiteral("MODELO"))->displayLabel(), cbModelo);
    layout->addWidget(box);
    layout->addStretch(1);
}

void TfCadSequencialNFe::FormShow()
{
    // Selected before the base form shows, so that it starts out with the rows of the company now
    // in use.
    invoicingData().SelecionarSequencialNFe_Empresa(clientSession().idEmpresa_DM);
    TfFormBase::FormShow();
}

void TfCadSequencialNFe::ac_visualizarExecute()
{
    // The base step runs first and the extra page is hidden after it, so the page stays hidden
    // whatever the base did with it. pagCadastroShow keeps the same order.
    TfFormBase::ac_visualizarExecute();
    PaginaExtra->setVisible(false);
}

void TfCadSequencialNFe::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    PaginaExtra->setVisible(false);
}

void TfCadSequencialNFe::ac_salvarExecute()
{
    ClientDataSet *ds = sequencial();
    // With no record being inserted or changed there is nothing to check, and the base save is not
    // reached either.
    if (!ds->isEditing())
        return;
    if (DBEditNumero->text().trimmed().isEmpty())
        recusaSequencial(QStringLiteral("Atenção...\nÉ necessário informar um numero sequencial."),
                         DBEditNumero);
    if (DBEditSerie->text().trimmed().isEmpty())
        recusaSequencial(QStringLiteral("Atenção...\nÉ necessário informar um numero de Série."),
                         DBEditSerie);
    // A combo box without a selection has index -1, which is the case when no entry has been
    // matched or picked.
    if (cbModelo->currentIndex() < 0)
        recusaSequencial(QStringLiteral("Atenção...\nÉ necessário informar o Modelo da nota (55 NF-e "
                                        "ou 65 NFC-e)."),
                         cbModelo);
    // Stored zero-padded, so the highest number of a series is also the last one.
    ds->fieldByName(QStringLiteral("NUM_NOTA"))->setAsString(comZeros(DBEditNumero->text(), 8));
    // A series typed as "1" is stored as "001". Text that is not a number throws in comZeros, so
    // the base save below is not reached.
    ds->fieldByName(QStringLiteral("SERIE"))->setAsString(comZeros(DBEditSerie->text(), 3));
    TfFormBase::ac_salvarExecute();
}

// Registration happens while the program's static objects are initialised; the constant exists
// only to make that call run.
static const bool registeredTfCadSequencialNFe = ScreenRegistry::add<TfCadSequencialNFe>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadSequencialNFe = ScreenRights::declararEscritas("TfCadSequencialNFe", {});
