#pragma once

#include "collection/BancoClass.h"

// Cecred (085): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaBancoCecred : public TTucaBancoClass
{
public:
    explicit TTucaBancoCecred(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 85;
        Digito = 1;
        Nome = QStringLiteral("Banco Cecred");
        TamanhoMaximoNossoNum = 17;
        TamanhoAgencia = 4;
        TamanhoConta = 8;
        TamanhoCarteira = 2;
        LayoutVersaoArquivo = 87;
        LayoutVersaoLote = 45;
    }
};
