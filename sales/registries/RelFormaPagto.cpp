/*
 * Lays out the payment condition listing in six columns, each starting 2 after the previous one
 * ends (17 + 70 + 2 = 89), and keeps the title label in RLLabel10 so the caption can be replaced
 * later.
 */
#include "sales/registries/RelFormaPagto.h"

TfRelFormaPagto::TfRelFormaPagto(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelFormaPagto"));
    RLLabel10 = montarListagem(
        QStringLiteral("Listagem de Formas de Pagamento"),
        {
         {0, 15, QStringLiteral("ID"), QStringLiteral("ID")},
         {17, 70, QStringLiteral("Descrição"), QStringLiteral("DESCRICAO")},
         {89, 22, QStringLiteral("Qtd. Parcelas"), QStringLiteral("QTDPARCELAS")},
         {113, 22, QStringLiteral("Acréscimo"), QStringLiteral("ACRESCIMO")},
         {137, 22, QStringLiteral("Desconto"), QStringLiteral("DESCONTO")},
         {161, 22, QStringLiteral("Comissão"), QStringLiteral("COMISSAO")},
        });
}
