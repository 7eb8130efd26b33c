#pragma once

#include "collection/banks/PlainTrailer400.h"

// CrediSIS (097): the nosso número and its modulo-11 digit, the printed nosso número that is
// also the barcode's free field, the CNAB 400 remittance and return in its two forms (a short
// convênio of up to six characters and a long one of seven or more), and the CNAB 240
// remittance (segments P, Q and R) and return (segments T and U). The occurrence and motive
// tables follow the component's LayoutRemessa.
//
// Files: BancoCredisis.cpp (digit, printed fields, barcode, CNAB 400), BancoCredisis240.cpp
// (CNAB 240), BancoCredisisCodes.cpp (occurrence, instruction and motive tables).
class TTucaBancoCredisis : public PlainTrailer400
{
public:
    explicit TTucaBancoCredisis(TTucaBanco *owner);

    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    QString MontarCampoCodigoCedente(const TTucaTitulo &titulo) override;
    QString MontarCampoCarteira(const TTucaTitulo &titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;
    void LerRetorno400(const Cnab::ReturnFile &aRetorno) override;
    void LerRetorno240(const Cnab::ReturnFile &aRetorno) override;

protected:
    void prepareTitle240(Cnab240::Record &r) override;

private:
    static const Cnab240::Remittance &remessa240();
    // The nosso número of a CNAB 400 detail, shaped by the size of the payee's convênio.
    QString FormatarNossoNumeroConvenio(const TTucaTitulo &titulo);
    void LerRetorno400Convenio6(const Cnab::ReturnFile &aRetorno);
    void LerRetorno400Convenio7(const Cnab::ReturnFile &aRetorno);
    struct Retorno400;
    void lerRetorno400(const Cnab::ReturnFile &aRetorno, const Retorno400 &forma);

    static QString codigoOcorrencia400(TTucaTipoOcorrencia tipo);
};

namespace CredisisCodes {
Occurrences::BankCodes tabelas();
} // namespace CredisisCodes
