#pragma once

#include "collection/BancoClass.h"
#include "collection/OccurrenceTable.h"

// Banco Bradesco (237-2): nosso número with its modulo-11 digit (P for remainder 1), the
// Bradesco barcode, CNAB 400 and CNAB 240 remittance and return. The layout keeps no state:
// records are numbered from the list they are written into.
//
// Files: BancoBradesco.cpp (digit, barcode, printed fields, CNAB 400),
// BancoBradesco240.cpp (CNAB 240), BancoBradescoCodes.cpp (occurrence and motive tables).
class TTucaBancoBradesco : public TTucaBancoClass
{
public:
    explicit TTucaBancoBradesco(TTucaBanco *owner);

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
    QString GerarRegistroHeader240(int numeroRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;
    QString GerarRegistroTransacao240(const TTucaTitulo &titulo) override;
    void GerarRegistroTrailler400(QStringList &aRemessa) override;
    QString GerarRegistroTrailler240(const QStringList &aRemessa) override;
    void LerRetorno400(const Cnab::ReturnFile &aRetorno) override;
    void LerRetorno240(const Cnab::ReturnFile &aRetorno) override;

private:
    bool reading240() const;
    // The motives of a CNAB 400 return line, as MotivoRejeicaoComando and its texts.
    void readMotives400(TTucaTitulo &titulo, const Cnab::ReturnLine &line, int code);
};

// Bradesco's return occurrence codes (both layouts, then each layout's own) and its remittance
// instructions read back, which the layouts that collect through Bradesco's CNAB 400 (Cresol,
// Uniprime) answer with as well.
namespace BradescoCodes {
Occurrences::Table comuns();
Occurrences::Table retorno400();
Occurrences::Table retorno240();
Occurrences::Table instrucoes();
} // namespace BradescoCodes
