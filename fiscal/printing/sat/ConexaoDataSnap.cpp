/*
 * Sends a sale or a cancellation through the workstation's SAT component and turns the answer kept
 * there into the JSON pairs an application server would give; the return code tells success, and
 * without it sChave stays empty.
 */
#include "fiscal/printing/sat/ConexaoDataSnap.h"

#include "data/DMServer.h"
#include "fiscal/printing/sat/TucaSAT.h"

namespace {

QJsonObject resposta(TTucaSAT &SAT, const QString &chave)
{
    const TTucaSATResposta &r = SAT.Resposta();
    const QStringList &f = r.RetornoLst();
    QJsonObject o;
    o.insert(QStringLiteral("WScStat"), QString::number(r.codigoDeRetorno()));
    o.insert(QStringLiteral("sRespostaSEFAZ"), r.mensagemRetorno());
    o.insert(QStringLiteral("sWSProtocolo"), f.size() > 7 ? f.at(7) : QString());
    o.insert(QStringLiteral("sChave"), chave);
    return o;
}

} // namespace

QJsonObject TConexaoDataSnap::RegistrarVendaSAT(TTucaSAT &SAT, const QString &XMLVenda)
{
    Open();
    SAT.EnviarDadosVenda(XMLVenda);
    const QStringList &f = SAT.Resposta().RetornoLst();
    QString chave;
    // Only 6000 yields a key: field 8 of the answer when it is present and filled, otherwise the
    // prefix joined to the loaded sale's ID.
    if (SAT.Resposta().codigoDeRetorno() == 6000)
        chave = f.size() > 8 && !f.at(8).isEmpty() ? f.at(8) : SAT.PrefixoCFe + SAT.CFe().infCFe.ID;
    return resposta(SAT, chave);
}

QJsonObject TConexaoDataSnap::RegistrarCancelamentoSAT(TTucaSAT &SAT,
                                                       const QString &XMLCancelamento)
{
    Open();
    const QString chCanc = SAT.CFeCanc().infCFe.chCanc;
    SAT.CancelarUltimaVenda(chCanc, XMLCancelamento);
    const QStringList &f = SAT.Resposta().RetornoLst();
    QString chave;
    // 7000 plays the part that 6000 has for a sale, with the cancellation document's ID as the
    // fallback.
    if (SAT.Resposta().codigoDeRetorno() == 7000)
        chave = f.size() > 8 && !f.at(8).isEmpty() ? f.at(8)
                                                   : SAT.PrefixoCFe + SAT.CFeCanc().infCFe.ID;
    return resposta(SAT, chave);
}

TConexaoDataSnap &TDMServer::ConexaoDataSnap()
{
    static TConexaoDataSnap conexao;
    return conexao;
}
