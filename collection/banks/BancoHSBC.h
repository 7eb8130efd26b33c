#pragma once

#include "collection/BancoClass.h"

// HSBC (399): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaBancoHSBC : public TTucaBancoClass
{
public:
    explicit TTucaBancoHSBC(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 399;
        Digito = 9;
        Nome = QStringLiteral("HSBC");
        TamanhoMaximoNossoNum = 13;
        TamanhoAgencia = 4;
        TamanhoConta = 5;
        TamanhoCarteira = 3;
    }
};
