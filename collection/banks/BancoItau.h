#pragma once

#include "collection/banks/PlainTrailer400.h"

// Banco Itaú (341-7): nosso número of 8 digits with a modulo-10 digit, the Itaú barcode,
// CNAB 400 (records 1, 2, 5 and, for the direct-mail carteiras, 61 and 62) and CNAB 240
// (segments P, Q, R) remittance, and both returns.
//
// Files: BancoItau.cpp (digit, barcode, printed fields, CNAB 400), BancoItau240.cpp
// (CNAB 240), BancoItauCodes.cpp (occurrence and motive tables).
class TTucaBancoItau : public PlainTrailer400
{
public:
    explicit TTucaBancoItau(TTucaBanco *owner);

    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    QString MontarCampoCodigoCedente(const TTucaTitulo &titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;
    bool writeTitle400Bytes(const TTucaTitulo &titulo, QStringList &aRemessa,
                            QByteArray &out) override;
    void LerRetorno400(const Cnab::ReturnFile &aRetorno) override;
    void LerRetorno240(const Cnab::ReturnFile &aRetorno) override;

protected:
    void prepareTitle240(Cnab240::Record &r) override;

private:
    static const Cnab240::Remittance &remessa240();
    // The nosso número as the bank numbers it: eight digits.
    QString nossoNumero8(const TTucaTitulo &titulo) const;
    // The nosso número's check digit (CalcularDigitoVerificador) of its eight digits.
    QString digitoNossoNumero(const TTucaTitulo &titulo, const QString &nosso8);
    // Slot 21 as text (`text`) or as the file's bytes (`bytes`): false when the bytes must be
    // made from the text (a value beyond the code page's plane), nothing written.
    bool writeTitle400(const TTucaTitulo &titulo, QStringList &aRemessa, QByteArray *bytes);
};

namespace ItauCodes {
Occurrences::BankCodes tabelas();
} // namespace ItauCodes
