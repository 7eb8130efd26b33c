#pragma once

#include "collection/BancoClass.h"

// Banco Safra (422): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaBancoSafra : public TTucaBancoClass
{
public:
    explicit TTucaBancoSafra(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 422;
        Digito = 7;
        Nome = QStringLiteral("Banco Safra");
        TamanhoMaximoNossoNum = 9;
        TamanhoAgencia = 4;
        TamanhoConta = 8;
        TamanhoCarteira = 1;
    }
};
