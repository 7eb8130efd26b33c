// Uniprime's return readers (CNAB 400 and CNAB 240) and its code tables.
#include "collection/banks/Uniprime.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240Return.h"
#include "collection/LayoutRules.h"
#include "collection/banks/BancoBradesco.h"
#include "collection/banks/ClassicCnab400Codes.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Motive;

// Uniprime's own wording of four motives; every other motive reads as in the classic table.
const Motive kBaixaRejeitada[] = {
    {42, "42-Codigo para baixa/devolucao invalido"},
};
const Motive kInstrucaoRejeitada[] = {
    {28, "28-Código de desconto inválido"},
};
const Motive kTarifas[] = {
    {13, "13-Tarifa titulo pago no Uniprime"},
    {110, "110-Tarifa reg/pagto Uniprime"},
};
// Keyed by occurrence type, since the same motive number can mean different things under different
// occurrences.
const Occurrences::MotiveTable kMotivosProprios[] = {
    {toRetornoBaixaRejeitada, kBaixaRejeitada},
    {toRetornoComandoRecusado, kInstrucaoRejeitada},
    {toRetornoDebitoTarifas, kTarifas},
};

} // namespace

Occurrences::BankCodes UniprimeCodes::tabelas()
{
    // Bradesco's codes; its own tariff texts over the classic CNAB 400 motives.
    Occurrences::BankCodes codigos = BradescoCodes::tabelas();
    // One table serves both return formats, so a motive that Uniprime words itself reads the same
    // from a CNAB 400 or a CNAB 240 file.
    codigos.motivos400 = codigos.motivos240 = kMotivosProprios;
    codigos.motivosComuns = ClassicCnab400::motivos();
    return codigos;
}

void TTucaUniprime::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    readCooperativeReturn400(aRetorno);
}

void TTucaUniprime::readMotives400(TTucaTitulo &titulo, const ReturnLine &line, int code)
{
    readMotivesAt319(titulo, line, code, true);
}

// Takes the file's date, number and payee from the header line, then walks the details, where a
// segment T selects the title and a following segment U completes it.
void TTucaUniprime::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    // Comes before the first write to the boleto component.
    LayoutRules::checkReturnBank(*this, header, 1, Numero);

    boleto->DataArquivo = header.date(144, "ddmmyyyy");
    boleto->NumeroArquivo = header.integerOr(158, 6, 0);
    const QString nomeCedente = header.at(73, 30).trimmed();
    const QString documento = digits(header.at(19, 14));
    const QString convenio = header.at(33, 20).trimmed();

    TTucaCedente &c = cedente();
    if (!boleto->LeCedenteRetorno) {
        // A CPF comes in the fourteen positions behind zeros.
        if (documento.rightJustified(14, '0') != digits(c.CNPJCPF()).rightJustified(14, '0'))
            throw Error(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    }
    // Only a 1 at position 18 makes the payee a natural person; any other value, or one that falls
    // back to 0, makes it a company.
    takeKindOrPayee({.tipoInscricao = header.integerOr(18, 1, 0) == 1 ? TTucaPessoa::pFisica
                                                                      : TTucaPessoa::pJuridica,
                     .documento = documento,
                     .ignoreInvalidDocument = false,
                     .nome = nomeCedente,
                     .convenio = convenio});

    SegmentT segmentoT;
    // The eleven positions 38 to 48, the same length as TamanhoMaximoNossoNum.
    segmentoT.nossoNumero = {38, 11};
    segmentoT.tarifaLabel = "Tarifas e custas";

    // The title of the latest segment T. It stays null until one is read, so a segment U that
    // comes earlier is skipped.
    TTucaTitulo *atual = nullptr;
    for (int n = 2; aRetorno.contains(n + 1); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        // Position 8 holds the record type; only type 3, the details, carries segments.
        if (line.view(8, 1) != QLatin1String("3"))
            continue;
        const QString segmento = line.at(14, 1);
        if (segmento == QLatin1String("T")) {
            atual = &readSegmentT240(line, segmentoT);
        } else if (segmento == QLatin1String("U") && atual) {
            // Other segments (e-mail, Pix) carry other data at these positions.
            readSegmentU(*atual, line, kSegmentoUValorPagoRecebido);
        }
    }
}
