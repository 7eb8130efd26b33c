#pragma once

#include "collection/banks/BradescoFamily400.h"

// SICOOB through Bradesco: the slips carry Bradesco's number (237) and name, with SICOOB's
// BANCOOB (756) as the correspondent bank that the CNAB 400 remittance names and the return
// file carries. The title's NossoNumero has six digits; the full nosso número adds in front
// the two-digit year of the document date and the payee's convênio in three digits (eleven
// digits in all), and its check digit is Bradesco's over "9" and those eleven digits.
// CNAB 400 remittance (header, one detail per title, a message record when the title has
// more than one message line, trailer) and CNAB 400 return.
class TTucaBancoBradescoSICOOB : public BradescoFamily400
{
public:
    explicit TTucaBancoBradescoSICOOB(TTucaBanco *owner);

    using TTucaBancoClass::CodMotivoRejeicaoToDescricao;

    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    // Six digits, whatever the carteira and convênio.
    int CalcularTamMaximoNossoNumero(const QString &carteira, const QString &nossoNumero,
                                     const QString &convenio) override;
    QString CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia tipo, int codMotivo) override;
    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;
    void LerRetorno400(const Cnab::ReturnFile &aRetorno) override;


private:
    // Year of the document date, convênio and nosso número: eleven digits.
    QString nossoNumeroCompleto(const TTucaTitulo &titulo) const;
};
