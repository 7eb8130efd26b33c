#pragma once

#include <QList>

namespace VendaFiscal {
struct CancelamentoRegistrado;
}

// A sale whose NF-e or NFC-e the authority cancelled: one fact, whichever path of the program
// learns of it (the cancellation's answer, the query after a repeated event, "Verificar NF-e",
// the proof found at the start, another workstation doing the same at once). The sale records
// it once: the situation "C", the answer with the cancellation's protocol and one audit row,
// committed alone, so that nothing after it undoes it. Then what the closing wrote follows it
// once (TFechamentoCupom::DesfazerFechamento): the stock back, the cash movements, payments,
// receivables and cheques removed, the store credit given back, and the sale left open and
// cancelled, so that it is never edited nor closed again. Each step holds the sale's row: a
// second workstation meeting the same cancellation waits, and then finds it done.
namespace CancelamentoVenda {

// Records the cancellation (once) and runs its follow-up. False when the cancellation could not
// be recorded (the user was told, with the way to record it later); a follow-up that fails is
// told and is run again the next time the program starts.
bool registrar(int idCupom, const VendaFiscal::CancelamentoRegistrado &cancelamento);

// The follow-up alone: for a sale recorded cancelled and still closed; any other sale is left
// as it is. False when it failed (the user was told).
bool seguir(int idCupom);

// The selected company's sales recorded cancelled whose follow-up has not run.
QList<int> pendentes();

// What the start of the program does for cancellations it has not followed: the proofs of
// cancellations this workstation received but did not record (the program ended between the
// authority's answer and the record) are recorded, notas and sales alike, and the notas and
// sales recorded cancelled whose follow-up did not run are followed.
void seguirPendentes();

} // namespace CancelamentoVenda
