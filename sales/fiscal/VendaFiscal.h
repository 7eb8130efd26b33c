#pragma once

#include <QString>

class TfNFCupom;
class TfProgresso_NFe_NFCe;

// What the sale's fiscal actions share: the sale's number for its document, the status a
// tax-authority code gives, and the sale's write-back of a window's results.
namespace VendaFiscal {

// How an action settles the number and series of the document it builds.
enum class Esquema {
    PerguntarParar,   // a number: ask to keep it, No stops; none: draw and store on the sale
    Manter,           // a number: keep it; none: draw and store on the sale
    PerguntarSortear, // a number: ask to keep it, No draws one for the document only
};

struct Numeracao
{
    QString numero;
    QString serie;
    bool novo = false; // a number was drawn for this document
};

// The status letter of a tax-authority code: authorised "A" (100, 150), cancelled "C" (101,
// 151, 155), batch in processing "L" (104), denied "D" (110, 301, 302), anything else
// rejected "R".
QString SituacaoDoStatus(int cStat);

// Whether an answer to a cancellation event accepted it (135, 136, 155).
bool CancelamentoAceito(int cStat);

// The next number of the company's main series, recorded at once in SEQUENCIAL_NFE; a number
// another workstation recorded first is refused by the table's key and the next is drawn.
// False when no number could be recorded.
bool SortearNumero(QString &numero, QString &serie);
// The same in the series given (looked up), recorded under the series to record.
bool SortearNumeroDaSerie(const QString &serieConsulta, const QString &serieGravar, QString &numero);

// The key as a window returns it, split into the sale's 43 digits and check digit. The Tuca
// window and a CF-e carry a three-letter prefix; a CF-e keeps all 44 digits in the first part.
void DividirChave(const QString &chave, bool prefixo, bool cfe, QString &chaveAcesso,
                  QString &digito);

// The instalment's document number in the three forms the actions hand over.
enum class FormaDocumento { Parcela, NumeroParcela, IdParcela };
QString NumeroDoc(FormaDocumento forma, int parcela, const QString &numero, int idCupom);

// The freight mode handed to the window: 0, 1 and 2 as they are, anything else 9.
int ModalidadeFrete(int tipoFrete);

} // namespace VendaFiscal
