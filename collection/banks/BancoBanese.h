#pragma once

#include "collection/BancoClass.h"

// Banese (047): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaBancoBanese : public TTucaBancoClass
{
public:
    explicit TTucaBancoBanese(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 47;
        Digito = 7;
        Nome = QStringLiteral("Banese");
        TamanhoMaximoNossoNum = 9;
        TamanhoAgencia = 2;
        TamanhoConta = 9;
        TamanhoCarteira = 2;
    }
};
