/*
 * Lays out the payment type listing, whose last three columns print the stored flag fields
 * themselves, not the x-prefixed ones the registry's grid shows. RLLabel10 keeps the title label,
 * which the registry screen overwrites when printing.
 */
#include "sales/registries/RelTipoPagamento.h"

TfRelTipoPagamento::TfRelTipoPagamento(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelTipoPagamento"));
    RLLabel10 = montarListagem(
        QStringLiteral("Listagem de Tipos de Pagamento"),
        {
         {0, 15, QStringLiteral("ID"), QStringLiteral("ID")},
         {17, 80, QStringLiteral("Descrição"), QStringLiteral("DESCRICAO")},
         {99, 22, QStringLiteral("Comissão"), QStringLiteral("COMISSAO")},
         {123, 20, QStringLiteral("Vinculado"), QStringLiteral("VINCULADO")},
         {145, 20, QStringLiteral("Soma Caixa"), QStringLiteral("SOMAR_CAIXA")},
         {167, 20, QStringLiteral("Gera Contas"), QStringLiteral("GERAR_A_RECEBER")},
        });
}
