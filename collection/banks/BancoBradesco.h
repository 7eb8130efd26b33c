#pragma once

#include "collection/Cnab.h"
#include "collection/OccurrenceTable.h"
#include "collection/banks/PlainTrailer400.h"

// Banco Bradesco (237-2): nosso número with its modulo-11 digit (P for remainder 1), the
// Bradesco barcode, CNAB 400 and CNAB 240 remittance and return. The layout keeps no state:
// records are numbered from the list they are written into.
//
// Files: BancoBradesco.cpp (digit, barcode, printed fields, CNAB 400),
// BancoBradesco240.cpp (CNAB 240), BancoBradescoCodes.cpp (occurrence and motive tables).
class TTucaBancoBradesco : public PlainTrailer400
{
public:
    explicit TTucaBancoBradesco(TTucaBanco *owner);

    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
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
    // The motives of a CNAB 400 return line, as MotivoRejeicaoComando and its texts.
    void readMotives400(TTucaTitulo &titulo, const Cnab::ReturnLine &line, int code);
};

// Bradesco's code tables: return occurrences (each layout's own, then both layouts'),
// remittance instructions read back and motives, which the layouts that collect through
// Bradesco's CNAB 400 (Cresol, Uniprime) answer with as well.
namespace BradescoCodes {
Occurrences::BankCodes tabelas();
} // namespace BradescoCodes

// The title's fields of Bradesco's CNAB 400 detail (109 to 192), which SICOOB through Bradesco
// writes alike: the detail's context gives the title as t and its occurrence, kind,
// instructions and discount date as worked out for the record.
template <class D>
inline const Cnab::Field<D> kTituloBradesco400[] = {
    {109, 2, Cnab::A, "Ocorrência", [](const D &d) { return d.ocorrencia; }},
    {111, 10, Cnab::A, "Número do documento", [](const D &d) { return d.t.NumeroDocumento(); }},
    {121, 6, Cnab::N, "Vencimento", {}, [](const D &d) { return Cnab::ddmmyy(d.t.Vencimento()); }},
    {127, 13, Cnab::N, "Valor do título", {},
     [](const D &d) { return Cnab::centsOf(d.t.ValorDocumento()); }},
    {140, 8, Cnab::N},
    {148, 2, Cnab::A, "Espécie do título", [](const D &d) { return d.especie; }},
    {150, 1, Cnab::Lit, "N"},
    {151, 6, Cnab::N, "Data de emissão", {},
     [](const D &d) { return Cnab::ddmmyy(d.t.DataDocumento()); }},
    {157, 4, Cnab::A, "Instruções", [](const D &d) { return d.instrucoes; }},
    {161, 13, Cnab::N, "Juros de mora", {},
     [](const D &d) { return Cnab::centsOf(d.t.ValorMoraJuros); }},
    {174, 6, Cnab::A, "Data limite do desconto", [](const D &d) { return d.dataDesconto; }},
    {180, 13, Cnab::N, "Valor do desconto", {},
     [](const D &d) { return Cnab::centsOf(d.t.ValorDesconto); }},
};
