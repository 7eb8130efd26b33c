#pragma once

#include "collection/BancoClass.h"

// Caixa Econômica Federal (104): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaCaixaEconomica : public TTucaBancoClass
{
public:
    explicit TTucaCaixaEconomica(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 104;
        Digito = 0;
        Nome = QStringLiteral("Caixa Economica Federal");
        TamanhoAgencia = 5;
        TamanhoMaximoNossoNum = 15;
        TamanhoCarteira = 2;
        LayoutVersaoArquivo = 50;
        LayoutVersaoLote = 30;
    }
};
