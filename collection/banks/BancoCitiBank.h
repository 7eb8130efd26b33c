#pragma once

#include "collection/BancoClass.h"
#include "platform/Currency.h"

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
    QString GerarRegistroHeader240(int numeroRemessa) override;
    QString GerarRegistroTransacao240(const TTucaTitulo &titulo) override;
    QString GerarRegistroTrailler240(const QStringList &aRemessa) override;

private:
    // Sum of the amounts of the titles written since the header, for the batch trailer; the
    // header starts every file from zero.
    Currency ValorTotalDocs;
};
