#pragma once

#include "collection/banks/PlainTrailer400.h"

// Banestes (021-3): nosso número of 8 digits with two modulo-11 check digits, the ASBACE key
// (25 digits with its own two check digits) as the free field of the barcode, and CNAB 400
// remittance and return. It has no CNAB 240 layout.
//
// Files: BancoBanestes.cpp (digits, ASBACE key, barcode, CNAB 400), BancoBanestesCodes.cpp
// (occurrence, instruction and motive tables; those Banese publishes alike are in
// BaneseBanestesCodes.cpp).
class TTucaBancoBanestes : public PlainTrailer400
{
public:
    explicit TTucaBancoBanestes(TTucaBanco *owner);

    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    QString MontarCampoCodigoCedente(const TTucaTitulo &titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;
    void LerRetorno400(const Cnab::ReturnFile &aRetorno) override;

    // The ASBACE key of the barcode built last, in groups of four digits; writing stores the
    // text as given.
    QString ASBACE() const;
    void setASBACE(const QString &value) { fASBACE = value; }

    // The remittance code of an instruction ("01" to register).
    static QString movimentoRemessa(TTucaTipoOcorrencia tipo);

private:
    // The 25-digit key: nosso número, account, modality, bank and two check digits.
    QString CalcularCampoASBACE(const TTucaTitulo &titulo);
    // The payee's account with its digit, as the bank knows it in its files.
    QString contaArquivo() const;

    QString fASBACE;
};

namespace BanestesCodes {
Occurrences::BankCodes tabelas();
} // namespace BanestesCodes
