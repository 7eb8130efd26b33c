#pragma once

#include "collection/banks/PlainTrailer400.h"

// Cecred (085): a 17-digit nosso número made of the payee's account and the title's number,
// its modulo-11 digit, the barcode with the convênio, the CNAB 400 remittance (detail and a
// fine record) and return, and the CNAB 240 remittance (segments P, Q and R) and return
// (segments T and U). The occurrence tables follow the component's LayoutRemessa.
//
// Files: BancoCecred.cpp (nosso número, barcode, printed fields, CNAB 400),
// BancoCecred240.cpp (CNAB 240), BancoCecredCodes.cpp (occurrence, instruction and motive
// tables).
class TTucaBancoCecred : public PlainTrailer400
{
public:
    explicit TTucaBancoCecred(TTucaBanco *owner);

    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    int CalcularTamMaximoNossoNumero(const QString &carteira, const QString &nossoNumero,
                                     const QString &convenio) override;
    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    QString MontarCampoCodigoCedente(const TTucaTitulo &titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;
    void LerRetorno400(const Cnab::ReturnFile &aRetorno) override;
    void LerRetorno240(const Cnab::ReturnFile &aRetorno) override;

protected:
    void prepareTitle240(Cnab240::Record &r) override;

private:
    static const Cnab240::Remittance &remessa240();
    // The payee's account with its digit (8 digits) followed by the title's number (9).
    QString FormatarNossoNumeroCecred(const TTucaTitulo &titulo) const;
    // Instruction codes of the CNAB 400 detail.
    static QString codigoOcorrencia400(TTucaTipoOcorrencia tipo);
};

namespace CecredCodes {
Occurrences::BankCodes tabelas();
} // namespace CecredCodes
