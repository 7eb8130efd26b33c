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

    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    QString MontarCampoCodigoCedente(const TTucaTitulo &titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;
    void GerarRegistroTrailler400(QStringList &aRemessa) override;
    void LerRetorno400(const Cnab::ReturnFile &aRetorno) override;
    void LerRetorno240(const Cnab::ReturnFile &aRetorno) override;

protected:
    void prepareTitle240(Cnab240::Record &r) override;

private:
    static const Cnab240::Remittance &remessa240();
    // The motives of a CNAB 400 return line, as MotivoRejeicaoComando and its texts.
    void readMotives400(TTucaTitulo &titulo, const Cnab::ReturnLine &line, int code);
};

// Bradesco's code tables: return occurrences (each layout's own, then both layouts'),
// remittance instructions read back and motives, which the layouts that collect through
// Bradesco's CNAB 400 (Cresol, Uniprime) answer with as well.
namespace BradescoCodes {
Occurrences::BankCodes tabelas();
} // namespace BradescoCodes
