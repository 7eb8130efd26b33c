#pragma once

#include "collection/banks/PlainTrailer400.h"
#include "platform/Currency.h"

// Banese (047): a nosso número of eight digits and its modulo-11 digit, the ASBACE key that is
// the barcode's free field, the CNAB 400 remittance and return, and the CNAB 240 remittance
// (segments P, Q and R) and return (segments T, U and W). The occurrence tables follow the
// component's LayoutRemessa.
//
// Files: BancoBanese.cpp (digit, ASBACE key, barcode, printed fields, CNAB 400),
// BancoBanese240.cpp (CNAB 240), BancoBaneseCodes.cpp (occurrence, instruction and motive
// tables; those Banestes publishes alike are in BaneseBanestesCodes.cpp).
class TTucaBancoBanese : public PlainTrailer400
{
public:
    explicit TTucaBancoBanese(TTucaBanco *owner);

    using TTucaBancoClass::CodMotivoRejeicaoToDescricao;

    // The 25 digits of the ASBACE key of a title: agency, account and digit, nosso número
    // and digit, "047" and the key's two check digits.
    QString CalcularCampoASBACE(const TTucaTitulo &titulo);
    // The key of the last barcode built, in groups of four digits.
    QString ASBACE() const;

    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    QString CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia tipo, int codMotivo) override;
    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    QString MontarCampoCodigoCedente(const TTucaTitulo &titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;
    void LerRetorno400(const Cnab::ReturnFile &aRetorno) override;
    void LerRetorno240(const Cnab::ReturnFile &aRetorno) override;

    // The channel through which a title was paid, as the CNAB 240 return codes it.
    static QString CodigoLiquidacao_Descricao(int codLiquidacao);

protected:
    void prepareTitle240(Cnab240::Record &r) override;

private:
    static const Cnab240::Remittance &remessa240();
    // The nosso número as the bank numbers it: eight digits and the check digit. A title's
    // number is never changed by this: printing and writing it twice give the same text.
    QString nossoNumeroComDigito(const TTucaTitulo &titulo);
    static QString codigoOcorrencia400(TTucaTipoOcorrencia tipo);

    QString m_asbace;
};

namespace BaneseCodes {
Occurrences::BankCodes tabelas();
} // namespace BaneseCodes
