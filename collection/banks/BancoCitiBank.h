#pragma once

#include "collection/BancoClass.h"

// Citibank (745): nosso número of eleven digits with a modulo-11 digit, the barcode with the
// carteira and the Cosmos account, and the CNAB 240 remittance (file and batch headers,
// segments P and Q per title, batch and file trailers). Citibank's return files are not read
// by this layout.
class TTucaBancoCitiBank : public TTucaBancoClass
{
public:
    explicit TTucaBancoCitiBank(TTucaBanco *owner);

    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    QString MontarCampoCodigoCedente(const TTucaTitulo &titulo) override;

protected:
    void prepareTitle240(Cnab240::Record &r) override;

private:
    static const Cnab240::Remittance &remessa240();
};
