#pragma once

#include "collection/BancoClass.h"

// Banrisul (041): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaBanrisul : public TTucaBancoClass
{
public:
    explicit TTucaBanrisul(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 41;
        Digito = 8;
        Nome = QStringLiteral("Banrisul");
        TamanhoMaximoNossoNum = 8;
        TamanhoAgencia = 4;
        TamanhoConta = 7;
        TamanhoCarteira = 1;
        CodigosMoraAceitos = QStringLiteral("01");
    }
};
