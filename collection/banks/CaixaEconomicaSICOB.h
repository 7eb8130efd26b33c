#pragma once

#include "collection/OccurrenceTable.h"
#include "collection/banks/PlainTrailer400.h"

// Caixa Econômica Federal, SICOB (104): nosso números by carteira ("SR", "CR", "CS"), their
// check digit (the remainder of a modulo 11), the payee-code digits, the barcode, the CNAB 400
// remittance and return, and the CNAB 240 remittance (segments P, Q and R) and return
// (segments T and U). The occurrence tables follow the component's LayoutRemessa.
//
// Files: CaixaEconomicaSICOB.cpp (numbers, digits, barcode, printed fields, CNAB 400),
// CaixaEconomicaSICOB240.cpp (CNAB 240), CaixaEconomicaSICOBCodes.cpp (occurrence,
// instruction and motive tables).
class TTucaCaixaEconomicaSICOB : public PlainTrailer400
{
public:
    explicit TTucaCaixaEconomicaSICOB(TTucaBanco *owner);

    QString GetLocalPagamento() override;
    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    int CalcularTamMaximoNossoNumero(const QString &carteira, const QString &nossoNumero,
                                     const QString &convenio) override;
    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    QString MontarCampoCodigoCedente(const TTucaTitulo &titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;
    void LerRetorno400(const Cnab::ReturnFile &aRetorno) override;
    void LerRetorno240(const Cnab::ReturnFile &aRetorno) override;

    // The nosso número with its carteira's prefix: "82" and eight digits ("SR"), "8" and
    // fourteen ("SR" of an electronic convênio 870), "9" and nine ("CS"), ten digits otherwise.
    QString FormatarNossoNumero(const TTucaTitulo &titulo) const;
    // Check digit of the payee code, with the agency in front or alone.
    QString CalcularDVCedente(bool comAgencia);
    // Check digit of the agency followed by the payee code in 8 or 12 digits.
    QString CalcularDVAgenciaConta(bool oitoDigitos);
    // "CS" 11, "CR" 12, "SR" 14, "DE" 41, any other 11.
    static int CarteiraToCod(const QString &carteira);

protected:
    void prepareHeader240(Cnab240::Record &r) override;
    void prepareTitle240(Cnab240::Record &r) override;

private:
    static const Cnab240::Remittance &remessa240();
    static QString codigoOcorrencia400(TTucaTipoOcorrencia tipo);
    static QString codigoMovimento240(TTucaTipoOcorrencia tipo);
};

namespace CaixaSicobCodes {

// The instructions of a CNAB 400 detail (code 10 twice: the write-off's cancel of protest
// first); any other occurrence registers the title ("01"). Cecred publishes the same table.
Occurrences::Layers instrucoes400();
// The kind of a title as the CNAB 400 detail codes it, compared as written (a kind in small
// letters is not one of the bank's): "00" for any other. Cecred codes it alike.
QString especie400(const QString &especieDoc);

} // namespace CaixaSicobCodes

namespace CaixaSicobTabelas {
Occurrences::BankCodes tabelas();
} // namespace CaixaSicobTabelas
