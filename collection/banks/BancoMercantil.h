#pragma once

#include "collection/BancoClass.h"

// Banco Mercantil (389): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaBancoMercantil : public TTucaBancoClass
{
public:
    explicit TTucaBancoMercantil(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 389;
        Digito = 1;
        Nome = QStringLiteral("Banco Mercantil");
        TamanhoMaximoNossoNum = 6;
        TamanhoCarteira = 2;
    }
};
