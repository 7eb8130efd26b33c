#pragma once

#include <QJsonObject>
#include <QString>

class TTucaSAT;

// The registration of CF-e that the emission window hands to the application server. No
// application server runs with this system: the hand-over registers the document through
// the workstation's own SAT component and answers as the server would, with the pairs
// "WScStat" (the SAT return code as decimal text), "sRespostaSEFAZ" (the answer's message),
// "sWSProtocolo" (the device's time stamp) and "sChave" (the CF-e key with its "CFe").
class TConexaoDataSnap
{
public:
    bool Connected() const { return FConnected; }
    void Open() { FConnected = true; }
    void Close() { FConnected = false; }

    // The sale request (the application's tags) registered; the signed CF-e stays in the
    // component (and, with its file settings, on disk).
    QJsonObject RegistrarVendaSAT(TTucaSAT &SAT, const QString &XMLVenda);
    // The cancellation request of the component's loaded sale registered.
    QJsonObject RegistrarCancelamentoSAT(TTucaSAT &SAT, const QString &XMLCancelamento);

private:
    bool FConnected = false;
};
