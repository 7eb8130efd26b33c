/*
 * Lays out the CFOP listing in four columns, each given by start, width, heading and field; the
 * last ends at 172 + 18 = 190.
 */
#include "sales/registries/RelCFOP.h"

TfRelCFOP::TfRelCFOP(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCFOP"));
    RLLabel10 = montarListagem(
        QStringLiteral("Listagem de CFOP"),
        {
         {0, 18, QStringLiteral("CFOP"), QStringLiteral("ID")},
         {20, 130, QStringLiteral("Descrição"), QStringLiteral("DESCRICAO")},
         {152, 18, QStringLiteral("Operação"), QStringLiteral("OPERACAO")},
         {172, 18, QStringLiteral("Transação"), QStringLiteral("TIPO_TRANSACAO")},
        });
}
