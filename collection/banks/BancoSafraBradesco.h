#pragma once

#include "collection/banks/BradescoFamily400.h"
#include "platform/Currency.h"

// Banco Safra through Bradesco: the slips carry Bradesco's number (237) in their barcode, with
// Safra (422) as the correspondent bank that the CNAB 400 remittance names and the return file
// carries. The title's NossoNumero has nine digits; the number the slip shows and the barcode
// carry adds the two-digit year of the title's document date, and the check digit is
// Bradesco's over the carteira, that year and the number. CNAB 400 remittance (header, one
// detail per title, trailer with the count and the total of the titles) and CNAB 400 return.
//
// The remittance number, the count and the total belong to the file being written: the header
// starts them at zero, each detail adds its title and the trailer writes them.
class TTucaBancoSafraBradesco : public BradescoFamily400
{
public:
    explicit TTucaBancoSafraBradesco(TTucaBanco *owner);

    // The remittance number given to the last header.
    int FNumeroRemessa = 0;

    using TTucaBancoClass::CodMotivoRejeicaoToDescricao;

    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    // Rejection texts by the motive's number alone, whatever the occurrence.
    QString CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia tipo, int codMotivo) override;
    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;
    void GerarRegistroTrailler400(QStringList &aRemessa) override;
    void LerRetorno400(const Cnab::ReturnFile &aRetorno) override;

protected:
    // The rejection motive of a detail is at 105-107.
    void readMotives400(TTucaTitulo &titulo, const Cnab::ReturnLine &line, int code) override;

private:
    int m_quantidade = 0;
    Currency m_total;
};
