#pragma once

#include "collection/BancoClass.h"

// Unicred RS (091): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaBancoUnicredRS : public TTucaBancoClass
{
public:
    explicit TTucaBancoUnicredRS(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 91;
        Digito = 4;
        Nome = QStringLiteral("Unicred");
        TamanhoMaximoNossoNum = 10;
        TamanhoAgencia = 4;
        TamanhoConta = 7;
        TamanhoCarteira = 2;
    }
};
