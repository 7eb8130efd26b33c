#pragma once

#include "collection/BancoClass.h"

// CrediSIS (097): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaBancoCredisis : public TTucaBancoClass
{
public:
    explicit TTucaBancoCredisis(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 97;
        Digito = 3;
        Nome = QStringLiteral("CrediSIS");
        TamanhoMaximoNossoNum = 6;
        TamanhoAgencia = 4;
        TamanhoConta = 12;
        TamanhoCarteira = 2;
        CodigosMoraAceitos = QStringLiteral("123");
    }
};
