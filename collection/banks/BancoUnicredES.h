#pragma once

#include "collection/BancoClass.h"

// Unicred ES (136): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaBancoUnicredES : public TTucaBancoClass
{
public:
    explicit TTucaBancoUnicredES(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 136;
        Digito = 8;
        Nome = QStringLiteral("Unicred");
        TamanhoMaximoNossoNum = 10;
        TamanhoAgencia = 4;
        TamanhoConta = 10;
        TamanhoCarteira = 2;
    }
};
