/*
 * Edits one child of a customer through plain widgets that are not bound to the dataset. FormShow
 * fills them from the current row, or with defaults on an insert, and bbGravarClick checks the
 * name, copies them back and lets the base form save. iID_Cliente and iID_Empresa must be set
 * before an insert is saved, since both go into the new row.
 */
#include "customers/crm/CadClienteFilhos.h"

#include "customers/CustomersData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"

#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TfCadClienteFilhos::TfCadClienteFilhos(QWidget *owner) : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("fCadClienteFilhos"));
    setWindowTitle(QStringLiteral("Cadastra Filhos"));
    setDataSet(customersData().cdsClienteFilhos);
    resize(480, 260);
    auto *campos = new QFormLayout;
    edtNome = new QLineEdit(this);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    edtNome->setMaxLength(50);
    dtpNascimento = new QDateEdit(this);
    dtpNascimento->setObjectName(QStringLiteral("dtpNascimento"));
    dtpNascimento->setCalendarPopup(true);
    dtpNascimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    rgSexo = new RadioGroup(QStringLiteral(" Sexo : "), this);
    rgSexo->setObjectName(QStringLiteral("rgSexo"));
    rgSexo->setItems({QStringLiteral("Masculino"), QStringLiteral("Feminino")});
    campos->addRow(QStringLiteral("Nome do Filho(a)"), edtNome);
    campos->addRow(QStringLiteral("Data do Nascimento"), dtpNascimento);
    campos->addRow(rgSexo);
    // The cast is unchecked, so the base form's layout has to be a QVBoxLayout; the fields go in
    // at position 1 and take the stretch.
    static_cast<QVBoxLayout *>(layout())->insertLayout(1, campos, 1);
}

void TfCadClienteFilhos::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    ClientDataSet *ds = dsPrinc();
    if (bInserir) {
        dtpNascimento->setDate(QDate::currentDate());
        edtNome->clear();
        rgSexo->setItemIndex(0);
        return;
    }
    dtpNascimento->setDate(ds->fieldByName(QStringLiteral("DTNASCFILHOS"))->asDate());
    edtNome->setText(ds->fieldByName(QStringLiteral("NOME"))->asString());
    // Text other than exactly "Masculino", an empty one included, selects the second item.
    rgSexo->setItemIndex(
        ds->fieldByName(QStringLiteral("SEXO"))->asString() == QLatin1String("Masculino") ? 0 : 1);
}

void TfCadClienteFilhos::bbGravarClick()
{
    const QString nome = edtNome->text().trimmed();
    if (nome.isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\nÉ necessario informar o Nome."));
        edtNome->setFocus();
        // abortSilently() leaves the method, so an empty or blank name stops the save before the
        // row is touched.
        abortSilently();
    }
    ClientDataSet *ds = dsPrinc();
    // The owner's keys are set on insert only; an edited child stays with its customer.
    if (bInserir) {
        ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(iID_Empresa);
        ds->fieldByName(QStringLiteral("ID_CLIENTE"))->setValue(iID_Cliente);
    }
    ds->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDateTime::currentDateTime());
    ds->fieldByName(QStringLiteral("DTNASCFILHOS"))->setValue(dtpNascimento->date());
    ds->fieldByName(QStringLiteral("NOME"))->setValue(nome);
    ds->fieldByName(QStringLiteral("SEXO"))
        ->setValue(rgSexo->itemIndex() == 0 ? QStringLiteral("Masculino") : QStringLiteral("Feminino"));
    // Taken while the edited row is still current, before the base form saves.
    iID = ds->fieldByName(QStringLiteral("ID"))->asInteger();
    TfFormBaseLancamentos::bbGravarClick();
}
