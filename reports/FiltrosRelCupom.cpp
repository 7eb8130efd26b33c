#include "reports/FiltrosRelCupom.h"

#include <QLineEdit>

QString codigoNumerico(const QLineEdit *edit)
{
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

QString condicaoStatusNota(int escolha)
{
    if (escolha == 1)
        return QStringLiteral(" and Upper(NF.STATUS_NOTA) = 'E' ");
    if (escolha == 2)
        return QStringLiteral(" and Upper(NF.STATUS_NOTA) = 'V' ");
    return QString();
}
