/*
 * Turns the choices made on report screens into SQL conditions and caption text. Each condition
 * starts with " and" and is empty when nothing is to be filtered, so a screen can append it to an
 * existing where clause without testing it. The free functions keep no state, while FiltroMarkup
 * builds a row of controls on the screen's widget and reads its bounds back from them. The
 * conditions name the aliases CU, NF and P, which the screen's query must define.
 */
#include "reports/FiltrosRelCupom.h"

#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Messages.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

QString codigoNumerico(const QLineEdit *edit)
{
    // The number is written anew from the parsed value, so " 007 " comes back as "7". A decimal or
    // a value too large for int fails to parse and means no filter.
    bool ok = false;
    const int id = edit->text().trimmed().toInt(&ok);
    return ok ? QString::number(id) : QString();
}

QString condicaoStatusCupom(int escolha)
{
    if (escolha == 1)
        return QStringLiteral(" and Upper(CU.VALIDADO) <> 'S' ");
    if (escolha == 2)
        return QStringLiteral(" and Upper(CU.VALIDADO) = 'S' ");
    return QString();
}

QString legendaStatusCupom(int escolha)
{
    switch (escolha) {
    case 1:
        return QStringLiteral(" - Status Cupom = Aberto ");
    case 2:
        return QStringLiteral(" - Status Cupom = Fechado ");
    default:
        return QStringLiteral(" - Status Cupom = Aberto e Fechado ");
    }
}

void avisaNenhumRegistroVisualizado()
{
    Messages::bringApplicationToFront();
    Messages::information(QStringLiteral("Atenção...\rNenhum registro a ser visualizado."));
}

// The widgets are children of parent, but the layout has no owner until the screen places it.
FiltroMarkup::FiltroMarkup(QWidget *parent) : layout(new QHBoxLayout)
{
    cboxMarkup = new QCheckBox(QStringLiteral("Filtrar por Mark-up"), parent);
    cboxMarkup->setObjectName(QStringLiteral("cboxMarkup"));
    edtMarkupInicio = new DecimalEdit(parent, 1);
    edtMarkupInicio->setObjectName(QStringLiteral("edtMarkupInicio"));
    edtMarkupInicio->setValue(-500);
    edtMarkupFim = new DecimalEdit(parent, 1);
    edtMarkupFim->setObjectName(QStringLiteral("edtMarkupFim"));
    edtMarkupFim->setValue(1000);
    cboxMarkupTiraDoRel = new QCheckBox(QStringLiteral("Tirar Mark-Up acima do Relatório"), parent);
    cboxMarkupTiraDoRel->setObjectName(QStringLiteral("cboxMarkupTiraDoRel"));
    auto rotulo = [&](const QString &texto) {
        auto *l = new QLabel(texto, parent);
        // The three captions enter the list here and the two edits and the exclusion box further
        // down, which makes the six.
        dependentes << l;
        layout->addWidget(l);
    };
    layout->addWidget(cboxMarkup);
    rotulo(QStringLiteral("Mark-Up entre "));
    layout->addWidget(edtMarkupInicio);
    rotulo(QStringLiteral("%  e  "));
    layout->addWidget(edtMarkupFim);
    rotulo(QStringLiteral("% "));
    layout->addWidget(cboxMarkupTiraDoRel);
    layout->addStretch(1);
    dependentes << edtMarkupInicio << edtMarkupFim << cboxMarkupTiraDoRel;
    for (DecimalEdit *e : {edtMarkupInicio, edtMarkupFim})
        e->setMaximumWidth(80);
    // Brings the row to its starting state, with the dependents hidden. No signal is connected in
    // this class, so the screen has to call cboxMarkupClick when the box changes.
    cboxMarkupClick();
}

void FiltroMarkup::cboxMarkupClick()
{
    for (QWidget *w : dependentes)
        w->setVisible(cboxMarkup->isChecked());
}

QString FiltroMarkup::inicioSql() const
{
    // QString::number writes a point as decimal sign whatever the locale, as SQL needs: -500
    // becomes "-500.0000".
    return QString::number(edtMarkupInicio->value(), 'f', 4);
}

QString FiltroMarkup::fimSql() const
{
    return QString::number(edtMarkupFim->value(), 'f', 4);
}

QString FiltroMarkup::condicaoIntervalo() const
{
    if (!cboxMarkup->isChecked())
        return QString();
    // With the starting bounds this reads " and  (P.MARK_UP BETWEEN -500.0000 and 1000.0000) ".
    // Both bounds belong to the range, so NOT BETWEEN leaves them out of the report.
    return (cboxMarkupTiraDoRel->isChecked() ? QStringLiteral(" and  (P.MARK_UP NOT BETWEEN ")
                                             : QStringLiteral(" and  (P.MARK_UP BETWEEN "))
           + inicioSql() + QStringLiteral(" and ") + fimSql() + QStringLiteral(") ");
}

QString condicaoStatusNota(int escolha)
{
    if (escolha == 1)
        return QStringLiteral(" and Upper(NF.STATUS_NOTA) = 'E' ");
    if (escolha == 2)
        return QStringLiteral(" and Upper(NF.STATUS_NOTA) = 'V' ");
    return QString();
}
