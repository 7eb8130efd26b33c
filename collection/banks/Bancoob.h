#pragma once

#include "collection/banks/PlainTrailer400.h"

// SICOOB (756): nosso número with a digit weighted 3, 1, 9, 7 over the cooperative, the payee
// code and the number, the barcode of carteiras 1 and 3, the CNAB 400 remittance and return,
// and the CNAB 240 remittance (segments P, Q, R and S per title) and return (segments T, U
// and W).
//
// Files: Bancoob.cpp (digit, barcode, printed fields, CNAB 400), Bancoob240.cpp (CNAB 240),
// BancoobCodes.cpp (occurrence, instruction and motive tables).
class TTucaBancoob : public PlainTrailer400
{
public:
    explicit TTucaBancoob(TTucaBanco *owner);

    using TTucaBancoClass::CodMotivoRejeicaoToDescricao;

    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    QString TipoOcorrenciaToDescricao(TTucaTipoOcorrencia tipo) override;
    TTucaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) override;
    QString TipoOCorrenciaToCod(TTucaTipoOcorrencia tipo) override;
    QString CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia tipo, int codMotivo) override;
    TTucaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) override;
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
    // Instruction codes of the CNAB 400 detail.
    static QString codigoOcorrencia400(TTucaTipoOcorrencia tipo);
};
