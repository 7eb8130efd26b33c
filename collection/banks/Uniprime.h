#pragma once

#include "collection/BancoClass.h"

// Uniprime (099): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaUniprime : public TTucaBancoClass
{
public:
    explicit TTucaUniprime(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 99;
        Digito = 4;
        Nome = QStringLiteral("Uniprime");
        TamanhoMaximoNossoNum = 11;
        TamanhoAgencia = 4;
        TamanhoConta = 7;
        TamanhoCarteira = 2;
    }
};
