#pragma once

#include "collection/BancoClass.h"

// Caixa Econômica Federal, SICOB (104): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaCaixaEconomicaSICOB : public TTucaBancoClass
{
public:
    explicit TTucaCaixaEconomicaSICOB(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 104;
        Digito = 0;
        Nome = QStringLiteral("Caixa Economica Federal");
        TamanhoMaximoNossoNum = 0;
        TamanhoAgencia = 5;
        TamanhoConta = 8;
    }
};
