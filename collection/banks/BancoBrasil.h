#pragma once

#include "collection/banks/BancoBrasilFamily.h"

// Banco do Brasil (001-9): titles numbered by the payee's convênio of four, six or seven
// digits (convênios of eight or more are refused: no barcode holds them), the nosso-número
// digit by modulo 11 ("X" for ten), the Banco do Brasil barcode, CNAB 400 and CNAB 240
// remittance and return.
//
// Files: BancoBrasil.cpp (nosso número, barcode, printed fields, CNAB 400),
// BancoBrasil240.cpp (CNAB 240), BancoBrasilCodes.cpp (occurrence, instruction and motive
// tables), BancoBrasilFamily.cpp (return reading shared with Banco da Amazônia).
class TTucaBancoBrasil : public BancoBrasilFamily
{
public:
    explicit TTucaBancoBrasil(TTucaBanco *owner);

    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    int CalcularTamMaximoNossoNumero(const QString &carteira, const QString &nossoNumero,
                                     const QString &convenio) override;
    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    QString MontarCampoCodigoCedente(const TTucaTitulo &titulo) override;
    QString MontarCampoCarteira(const TTucaTitulo &titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;
    void LerRetorno400(const Cnab::ReturnFile &aRetorno) override;
    void LerRetorno240(const Cnab::ReturnFile &aRetorno) override;

protected:
    void prepareHeader240(Cnab240::Record &r) override;
    void prepareTitle240(Cnab240::Record &r) override;

private:
    static const Cnab240::Remittance &remessa240();
    // The payee's convênio without blanks; it sizes and composes the nosso número.
    QString convenio() const;
    // The nosso número with the convênio in front, as barcode, slip and files carry it.
    QString MontarNossoNumeroCompleto(const TTucaTitulo &titulo);
    // A title of a six-digit convênio in carteira 16 or 18 with the 17-digit free number.
    bool nossoNumeroLivre(const TTucaTitulo &titulo);

};

namespace BancoBrasilTabelas {
Occurrences::BankCodes tabelas();
} // namespace BancoBrasilTabelas
