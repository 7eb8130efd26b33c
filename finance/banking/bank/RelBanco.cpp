/*
 * Defines two printed listings, one of banks and one of bank accounts, each by handing a title and
 * a column table to the base report's montarListagem and keeping the title label it returns.
 */
#include "finance/banking/bank/RelBanco.h"

TfRelBanco::TfRelBanco(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelBanco"));
    // Each column gives start, width, heading and field. The next start must lie past the previous
    // end: 22 + 90 = 112, so the following column begins at 114.
    RLLabelTitulo = montarListagem(QStringLiteral("Listagem de Bancos"),
                                   {
                                       {0, 20, QStringLiteral("Código ID"), QStringLiteral("ID")},
                                       {22, 90, QStringLiteral("Descrição"), QStringLiteral("NOME")},
                                       {114, 20, QStringLiteral("Cód. Banco"), QStringLiteral("CODIGO")},
                                       {136, 54, QStringLiteral("URL"), QStringLiteral("URL")},
                                   });
}

TfRelBancoContas::TfRelBancoContas(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelBancoContas"));
    // Eight columns fit by leaving gaps of 1; the last ends at 183 + 7 = 190, the same right edge
    // as the bank listing.
    RLLabelTitulo = montarListagem(
        QStringLiteral("Listagem de Contas Correntes"),
        {
            {0, 12, QStringLiteral("ID"), QStringLiteral("ID")},
            {13, 14, QStringLiteral("Banco"), QStringLiteral("ID_BANCO")},
            {28, 18, QStringLiteral("Agência"), QStringLiteral("AGENCIA")},
            {47, 22, QStringLiteral("Conta"), QStringLiteral("NUM_CONTA")},
            {70, 50, QStringLiteral("Correntista"), QStringLiteral("CORRENTISTA")},
            {121, 28, QStringLiteral("CPF"), QStringLiteral("CPF")},
            {150, 32, QStringLiteral("CNPJ"), QStringLiteral("CNPJ")},
            {183, 7, QStringLiteral("Tipo"), QStringLiteral("TIPO_CONTA")},
        });
}
