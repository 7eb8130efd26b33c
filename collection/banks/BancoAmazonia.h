#pragma once

#include "collection/banks/BancoBrasilFamily.h"

// Banco da Amazônia (003-5): nosso número sized by carteira and convênio with its modulo-11
// digit ("X" for remainder 1), two barcode forms (carteira 001 and the others), CNAB 240
// remittance, and CNAB 240 and CNAB 400 returns read as Banco do Brasil's are. It writes no
// CNAB 400 remittance.
//
// Files: BancoAmazonia.cpp (nosso número, barcode, printed fields, file name, code tables),
// BancoAmazonia240.cpp (CNAB 240 remittance and both returns).
class TTucaBancoAmazonia : public BancoBrasilFamily
{
public:
    explicit TTucaBancoAmazonia(TTucaBanco *owner);

    using TTucaBancoClass::CodMotivoRejeicaoToDescricao;

    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    int CalcularTamMaximoNossoNumero(const QString &carteira, const QString &nossoNumero,
                                     const QString &convenio) override;
    QString CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia tipo, int codMotivo) override;
    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    QString MontarCampoCodigoCedente(const TTucaTitulo &titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;
    void GerarRegistroTrailler400(QStringList &aRemessa) override;
    void LerRetorno400(const Cnab::ReturnFile &aRetorno) override;
    void LerRetorno240(const Cnab::ReturnFile &aRetorno) override;
    QString CalcularNomeArquivoRemessa() override;

protected:
    void prepareTitle240(Cnab240::Record &r) override;

private:
    static const Cnab240::Remittance &remessa240();
    // The nosso número as slips and files carry it, sized by the carteira and the convênio.
    QString MontarNossoNumeroCompleto(const TTucaTitulo &titulo);

};

namespace AmazoniaCodes {
Occurrences::BankCodes tabelas();
} // namespace AmazoniaCodes
