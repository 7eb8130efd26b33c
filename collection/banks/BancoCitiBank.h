#pragma once

#include "collection/BancoClass.h"

// Citibank (745): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaBancoCitiBank : public TTucaBancoClass
{
public:
    explicit TTucaBancoCitiBank(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 745;
        Digito = 5;
        Nome = QStringLiteral("CITIBANK");
        TamanhoMaximoNossoNum = 11;
        TamanhoAgencia = 5;
        TamanhoConta = 12;
        TamanhoCarteira = 3;
    }
};
