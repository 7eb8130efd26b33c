#pragma once

#include "collection/BancoClass.h"

// Santander (033): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaBancoSantander : public TTucaBancoClass
{
public:
    explicit TTucaBancoSantander(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 33;
        Digito = 7;
        Nome = QStringLiteral("Santander");
        TamanhoMaximoNossoNum = 12;
        TamanhoCarteira = 3;
        TamanhoConta = 11;
    }
};
