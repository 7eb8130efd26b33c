/*
 * Records one follow-up contact for the customer and supplier dialogs, which pass in the dataset
 * and partner column and answer idParceiro(). Most fields are bound to the dataset; the time and
 * the sub-reason are not, so FormShow loads them and bbGravarClick writes them back. The
 * sub-reason list depends on the chosen reason and is rebuilt by rgMotivoClick. The partner's id
 * must be set before the dialog is shown, as FormShow stores it in a new row.
 */
#include "customers/crm/FollowUpDialog.h"

#include "customers/crm/DMCRM_Client.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "data/ClientSession.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Callers rely on this not returning: abortSilently() leaves the save, so the code after a failed
// check never runs. The focus moves first, so the user lands on the field to fill in.
[[noreturn]] void recusa(const QString &texto, QWidget *foco)
{
    Messages::warning(QStringLiteral("Atenção...\n") + texto);
    if (foco)
        foco->setFocus();
    abortSilently();
}

} // namespace

// The texts compared here must match the items of rgMotivo, which are also the values stored in
// MOTIVO; another reason, or an empty one, gives an empty list.
QStringList FollowUpDialog::motivosTipo(const QString &motivo)
{
    if (motivo == QLatin1String("Atendimento"))
        return {QStringLiteral("Financeiro"), QStringLiteral("Projeto"), QStringLiteral("Suporte")};
    if (motivo == QLatin1String("Venda"))
        return {QStringLiteral("Prospecção"), QStringLiteral("Apresentação"),
                QStringLiteral("Follow up - Retorno"), QStringLiteral("Qualificação")};
    return {};
}

FollowUpDialog::FollowUpDialog(ClientDataSet *ds, const char *partnerColumn, QWidget *owner)
    : TfFormBaseLancamentos(owner), m_partnerColumn(QString::fromLatin1(partnerColumn))
{
    setDataSet(ds);
    resize(620, 520);

    auto *campos = new QFormLayout;
    dblCanalContato = new QComboBox(this);
    dblCanalContato->setObjectName(QStringLiteral("dblCanalContato"));
    dblCanalContato->setMinimumWidth(260);
    edtContato = new QLineEdit(this);
    edtContato->setObjectName(QStringLiteral("edtContato"));
    edtContato->setMaxLength(150);
    FieldBinding::bind(edtContato, ds, QStringLiteral("CONTATO"));
    dtpData = new QDateEdit(this);
    dtpData->setObjectName(QStringLiteral("dtpData"));
    dtpData->setCalendarPopup(true);
    dtpData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    FieldBinding::bind(dtpData, ds, QStringLiteral("DATA"));
    dtpHora = new QTimeEdit(this);
    dtpHora->setObjectName(QStringLiteral("dtpHora"));
    dtpHora->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto *quando = new QHBoxLayout;
    quando->addWidget(dtpData);
    quando->addWidget(new QLabel(QStringLiteral("Hora :"), this));
    quando->addWidget(dtpHora);
    quando->addStretch(1);
    rgMotivo = new RadioGroup(QStringLiteral(" Motivo do Contato : "), this);
    rgMotivo->setObjectName(QStringLiteral("rgMotivo"));
    rgMotivo->setItems({QStringLiteral("Atendimento"), QStringLiteral("Venda")});
    FieldBinding::bind(rgMotivo, ds, QStringLiteral("MOTIVO"),
                       {QStringLiteral("Atendimento"), QStringLiteral("Venda")});
    rgTipoContato = new RadioGroup(QStringLiteral("  Tipo de Contato : "), this);
    rgTipoContato->setObjectName(QStringLiteral("rgTipoContato"));
    rgTipoContato->setItems({QStringLiteral("Ativo"), QStringLiteral("Receptivo")});
    // The group shows words but stores codes: the first item stands for A and the second for R,
    // the letter tipoContato() tests.
    FieldBinding::bind(rgTipoContato, ds, QStringLiteral("TIPO_CONTATO"),
                       {QStringLiteral("A"), QStringLiteral("R")});
    auto *grupos = new QHBoxLayout;
    grupos->addWidget(rgMotivo);
    grupos->addWidget(rgTipoContato);
    cbMotivoTipo = new QComboBox(this);
    cbMotivoTipo->setObjectName(QStringLiteral("cbMotivoTipo"));
    // Editable, so a sub-reason outside the list can be typed, and a saved one can still be shown.
    cbMotivoTipo->setEditable(true);
    cbMotivoTipo->setMinimumWidth(220);
    mmoConversa = new QPlainTextEdit(this);
    mmoConversa->setObjectName(QStringLiteral("mmoConversa"));
    mmoConversa->setMinimumHeight(220);
    FieldBinding::bind(mmoConversa, ds, QStringLiteral("CONVERSA"));

    campos->addRow(QStringLiteral("Canal de Contato"), dblCanalContato);
    campos->addRow(QStringLiteral("Contatos"), edtContato);
    campos->addRow(QStringLiteral("Data"), quando);
    campos->addRow(grupos);
    campos->addRow(QStringLiteral("Motivo Tipo"), cbMotivoTipo);
    campos->addRow(new QLabel(QStringLiteral("Descrever a conversa : "), this));
    campos->addRow(mmoConversa);
    static_cast<QVBoxLayout *>(layout())->insertLayout(1, campos, 1);

    Handlers::connect(rgMotivo, &RadioGroup::itemIndexChanged, this, [this] { rgMotivoClick(); });

    // The channel list may have changed since it was last read.
    ClientDataSet *canais = DMCRM_Client->cdsCRM_Canal_Contato;
    canais->close();
    canais->open();
    FieldBinding::bindLookup(dblCanalContato, ds, QStringLiteral("ID_CANAL"), canais,
                             QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
}

void FollowUpDialog::rgMotivoClick()
{
    // Read before clear(), which also empties the box's text.
    const QString atual = cbMotivoTipo->currentText();
    cbMotivoTipo->clear();
    cbMotivoTipo->addItems(motivosTipo(rgMotivo->itemIndex() >= 0
                                           ? rgMotivo->itemText(rgMotivo->itemIndex())
                                           : QString()));
    // An edited row keeps the sub-reason it was saved with while its reason stays.
    const int i = cbMotivoTipo->findText(atual);
    // findText gives -1 when the new list lacks the old text, and that empties the box. Going from
    // Atendimento with "Projeto" to Venda finds no match, so a new choice is needed before saving;
    // without this line addItems would leave the first item picked.
    cbMotivoTipo->setCurrentIndex(i);
}

void FollowUpDialog::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    ClientDataSet *ds = dsPrinc();
    if (!ds)
        return;
    // Whoever records or changes the contact is the one named on it.
    ds->fieldByName(QStringLiteral("ID_USUARIO"))->setValue(IDUsuario);
    if (bInserir) {
        const QDateTime agora = QDateTime::currentDateTime();
        ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(clientSession().idEmpresa_DM);
        ds->fieldByName(m_partnerColumn)->setValue(idParceiro());
        ds->fieldByName(QStringLiteral("DATA"))->setValue(agora.date());
        // Cut to whole seconds, as dtpHora shows them: 14:35:07.482 is stored as 14:35:07.
        ds->fieldByName(QStringLiteral("HORA"))->setValue(QTime(agora.time().hour(),
                                                                agora.time().minute(),
                                                                agora.time().second()));
        ds->fieldByName(QStringLiteral("MOTIVO"))->setValue(QStringLiteral("Atendimento"));
        ds->fieldByName(QStringLiteral("TIPO_CONTATO"))->setValue(QStringLiteral("A"));
    }
    const QVariant hora = ds->fieldByName(QStringLiteral("HORA"))->value();
    // A row without a time shows 00:00:00, and saving then stores that.
    dtpHora->setTime(hora.isNull() ? QTime(0, 0) : hora.toTime());
    // Rebuilt here as well, because the group's signal need not fire when the row's reason is the
    // item already selected. setCurrentText then restores even a typed sub-reason that the list
    // lacks.
    cbMotivoTipo->clear();
    cbMotivoTipo->addItems(motivosTipo(ds->fieldByName(QStringLiteral("MOTIVO"))->asString()));
    cbMotivoTipo->setCurrentText(ds->fieldByName(QStringLiteral("MOTIVO_TIPO"))->asString());
    dblCanalContato->setFocus();
}

void FollowUpDialog::bbGravarClick()
{
    ClientDataSet *ds = dsPrinc();
    // The conversation as it stands in the box, however it got there (typed or pasted), read
    // before the other fields are written and the box shows the row again.
    const QString texto = mmoConversa->toPlainText();
    // The first failed check ends the save. The channel is tested on the row rather than the
    // combo, which is bound to ID_CANAL.
    if (ds->fieldByName(QStringLiteral("ID_CANAL"))->isNull())
        recusa(QStringLiteral("O campo \"Tipo de Contato\" deve ser preenchido."), dblCanalContato);
    if (edtContato->text().trimmed().isEmpty())
        recusa(QStringLiteral("O campo \"Contato\" deve ser preenchido."), edtContato);
    if (rgTipoContato->itemIndex() < 0)
        recusa(QStringLiteral("O campo \"Tipo de Contato\" deve ser preenchido."), rgTipoContato);
    if (rgMotivo->itemIndex() < 0)
        recusa(QStringLiteral("O campo \"Motivo do Contato\" deve ser preenchido."), rgMotivo);
    if (cbMotivoTipo->currentText().trimmed().isEmpty())
        recusa(QStringLiteral("O campo \"Motivo Tipo\" deve ser preenchido."), cbMotivoTipo);
    // These two have no binding, so without these lines a changed sub-reason or time would not
    // reach the row.
    ds->fieldByName(QStringLiteral("MOTIVO_TIPO"))->setValue(cbMotivoTipo->currentText().trimmed());
    ds->fieldByName(QStringLiteral("HORA"))->setValue(dtpHora->time());
    Field *conversa = ds->fieldByName(QStringLiteral("CONVERSA"));
    // Written only when box and row differ, so an unchanged text isn't set again.
    if (conversa->asString() != texto)
        conversa->setValue(texto);
    // The id is read before the base save and handed to iID only if bConfirmar is set afterwards,
    // so iID keeps its earlier value when the save was not confirmed.
    const int id = ds->fieldByName(QStringLiteral("ID"))->asInteger();
    TfFormBaseLancamentos::bbGravarClick();
    if (bConfirmar)
        iID = id;
}
