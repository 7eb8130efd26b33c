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
    QString GerarRegistroHeader240(int numeroRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;
    QString GerarRegistroTransacao240(const TTucaTitulo &titulo) override;
    void GerarRegistroTrailler400(QStringList &aRemessa) override;
    QString GerarRegistroTrailler240(const QStringList &aRemessa) override;
    void LerRetorno400(const Cnab::ReturnFile &aRetorno) override;
    void LerRetorno240(const Cnab::ReturnFile &aRetorno) override;
    QString CalcularNomeArquivoRemessa() override;

private:
    // The nosso número as slips and files carry it, sized by the carteira and the convênio.
    QString MontarNossoNumeroCompleto(const TTucaTitulo &titulo);

    // Segments written in the CNAB 240 batch being written; the file header starts it again.
    int m_segmentos = 0;
};

namespace AmazoniaCodes {
Occurrences::BankCodes tabelas();
} // namespace AmazoniaCodes
