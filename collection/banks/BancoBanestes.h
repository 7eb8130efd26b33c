#pragma once

#include "collection/BancoClass.h"

// Banestes (021): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaBancoBanestes : public TTucaBancoClass
{
public:
    explicit TTucaBancoBanestes(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 21;
        Digito = 3;
        Nome = QStringLiteral("Banestes");
        TamanhoMaximoNossoNum = 8;
        TamanhoAgencia = 3;
        TamanhoConta = 11;
        TamanhoCarteira = 2;
    }
};
