#pragma once

#include "collection/BancoClass.h"

// SICOOB (756): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaBancoob : public TTucaBancoClass
{
public:
    explicit TTucaBancoob(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 756;
        Digito = 0;
        Nome = QStringLiteral("SICOOB");
        TamanhoMaximoNossoNum = 7;
        TamanhoCarteira = 1;
        TamanhoConta = 12;
        CodigosMoraAceitos = QStringLiteral("012");
        LayoutVersaoArquivo = 81;
        LayoutVersaoLote = 40;
    }
};
