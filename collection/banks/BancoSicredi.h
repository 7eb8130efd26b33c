#pragma once

#include "collection/BancoClass.h"

// Sicredi (748): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaBancoSicredi : public TTucaBancoClass
{
public:
    explicit TTucaBancoSicredi(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 748;
        Digito = 10;
        Nome = QStringLiteral("Sicredi");
        TamanhoMaximoNossoNum = 8;
        TamanhoAgencia = 4;
        TamanhoConta = 5;
        TamanhoCarteira = 1;
        CodigosMoraAceitos = QStringLiteral("AB012");
        CodigosGeracaoAceitos = QStringLiteral("23456789");
        LayoutVersaoArquivo = 81;
        LayoutVersaoLote = 40;
    }
};
