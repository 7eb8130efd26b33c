#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace VendaFiscal {
struct CancelamentoRegistrado;
}

// A nota whose NF-e the authority cancelled: one fact, whichever path of the program learns of
// it (the cancellation's answer, the query after a repeated event, "Verificar NF-e", the proof
// found at the start, another workstation doing the same at once). The nota records it once:
// the situation "C", the answer with the cancellation's protocol and one audit row, committed
// alone, so that nothing after it undoes it. Then what the nota's closing posted follows it
// once: its stock goes back, an entry nota's payments, payables and cost shares go, its purchase
// order takes back what the nota delivered, and the nota returns to "E". Each step holds the
// nota's row: a second workstation meeting the same cancellation waits, and then finds it done.
namespace CancelamentoNota {

// Records the cancellation (once) and runs its follow-up. False when the cancellation could not
// be recorded (the user was told, with the way to record it later); a follow-up that fails is
// told and is run again the next time the program meets the nota.
bool registrar(int idNota, const VendaFiscal::CancelamentoRegistrado &cancelamento);

// The follow-up alone: for a nota recorded cancelled whose closing still stands ("V"); any
// other nota is left as it is. False when it failed (the user was told).
bool seguir(int idNota);

// The selected company's notas recorded cancelled whose follow-up has not run.
QList<int> pendentes();

// Whether an entry nota has payables already paid: money that left, which the nota cannot take
// back.
bool temFaturasPagas(int idNota);

// Undoes, inside the caller's transaction, what the closing of the nota posted: its items'
// stock (when `moverEstoque`) the other way, an entry nota's payments, payables and cost
// shares, and its purchase order's delivered quantities and billing. The nota's own status is
// the caller's. `progresso` is told each step (message, line) for a wait window.
using Progresso = std::function<void(const QString &mensagem, const QString &linha)>;
void desfazerFechamento(int idNota, bool entrada, bool moverEstoque,
                        const Progresso &progresso = {});

} // namespace CancelamentoNota
