/*
 * Queries the situation of one invoice by its access key and reads the answer. The overall cStat
 * steers the reading: it decides whether the authorisation protocol is taken and whether the
 * cancellation data is. Events are collected whatever the status, each parsed by a reader of its
 * own. The result of the reading tells only that the answer could be parsed; the invoice's
 * situation is in cStat.
 */
#include "dfe/services/messages/ConsSitNFe.h"

#include "dfe/services/NFeNamespace.h"
#include "dfe/services/messages/MessageSupport.h"
#include "platform/Format.h"

using namespace MessageSupport;

bool TConsSitNFe::GerarXML()
{
    Gerador.ArquivoFormatoXML.clear();
    Gerador.wGrupo(raiz(QStringLiteral("consSitNFe"), NAME_SPACE_NFE_ATRIBUTO, Versao));
    Gerador.wCampo(tcStr, QStringLiteral("EP03"), QStringLiteral("tpAmb"), 1, 1, 1,
                   TipoAmbienteToStr(tpAmb), QStringLiteral("Identificação do Ambiente"));
    Gerador.wCampo(tcStr, QStringLiteral("EP04"), QStringLiteral("xServ"), 9, 9, 1,
                   QStringLiteral("CONSULTAR"), QStringLiteral("Descrição do serviço"));
    Gerador.wCampo(tcEsp, QStringLiteral("EP05"), QStringLiteral("chNFe"), 44, 44, 1, chNFe,
                   QStringLiteral("Chave da NFe"));
    Gerador.wGrupo(QStringLiteral("/consSitNFe"));
    return Gerador.ListaDeAlertas.isEmpty();
}

QString TConsSitNFe::ObterNomeArquivo() const
{
    return Format::onlyDigits(chNFe) + QLatin1String("-ped-sit.xml");
}

bool TRetConsSitNFe::LerXml()
{
    try {
        if (Leitor.rExtrai(1, QStringLiteral("retConsSitNFe")).isEmpty())
            return false;
        versao = Leitor.rAtributo(QStringLiteral("versao")).toString();
        tpAmb = MessageSupport::tpAmb(Leitor);
        verAplic = str(Leitor, QStringLiteral("verAplic"));
        nRec = str(Leitor, QStringLiteral("nRec"));
        cStat = inteiro(Leitor, QStringLiteral("cStat"));
        xMotivo = str(Leitor, QStringLiteral("xMotivo"));
        cUF = inteiro(Leitor, QStringLiteral("cUF"));
        dhRecbto = dataHora(Leitor, QStringLiteral("dhRecbto"));
        chNfe = str(Leitor, QStringLiteral("chNFe"));

        // For a status outside this list protNFe and XMLprotNFe are not touched, so an object used
        // for a second query keeps the protocol of the first.
        static const QList<int> comProtocolo = {100, 101, 104, 110, 150, 151, 155, 301, 302, 303};
        if (comProtocolo.contains(cStat)) {
            const QString prot = Leitor.rExtrai(1, QStringLiteral("protNFe"));
            if (!prot.isEmpty()) {
                // Kept even when infProt is missing, in which case only the raw text is renewed
                // and the fields of protNFe stay as they were.
                XMLprotNFe = prot;
                if (!Leitor.rExtrai(2, QStringLiteral("infProt")).isEmpty()) {
                    protNFe.tpAmb = MessageSupport::tpAmb(Leitor);
                    protNFe.verAplic = str(Leitor, QStringLiteral("verAplic"));
                    protNFe.chNFe = str(Leitor, QStringLiteral("chNFe"));
                    protNFe.dhRecbto = dataHora(Leitor, QStringLiteral("dhRecbto"));
                    protNFe.nProt = str(Leitor, QStringLiteral("nProt"));
                    protNFe.digVal = str(Leitor, QStringLiteral("digVal"));
                    protNFe.cStat = inteiro(Leitor, QStringLiteral("cStat"));
                    protNFe.xMotivo = str(Leitor, QStringLiteral("xMotivo"));
                    protNFe.cMsg = inteiro(Leitor, QStringLiteral("cMsg"));
                    protNFe.xMsg = str(Leitor, QStringLiteral("xMsg"));
                }
            }
        }

        // Zero marks that no cancellation was read. Only this field is reset; the others keep
        // earlier values, so test it before using them.
        retCancNFe.cStat = 0;
        // These three statuses are also in the list above, so a cancelled invoice gets both parts:
        // 101 fills protNFe and then retCancNFe, whereas 100 fills protNFe alone and leaves
        // retCancNFe.cStat at 0.
        if (cStat == 101 || cStat == 151 || cStat == 155) {
            if (!Leitor.rExtrai(1, QStringLiteral("infCanc")).isEmpty()) {
                retCancNFe.tpAmb = MessageSupport::tpAmb(Leitor);
                retCancNFe.verAplic = str(Leitor, QStringLiteral("verAplic"));
                retCancNFe.cStat = inteiro(Leitor, QStringLiteral("cStat"));
                retCancNFe.xMotivo = str(Leitor, QStringLiteral("xMotivo"));
                retCancNFe.cUF = inteiro(Leitor, QStringLiteral("cUF"));
                retCancNFe.chNFE = str(Leitor, QStringLiteral("chNFe"));
                retCancNFe.dhRecbto = dataHora(Leitor, QStringLiteral("dhRecbto"));
                retCancNFe.nProt = str(Leitor, QStringLiteral("nProt"));
            }
        }

        // The list is emptied here, so repeated reads do not pile up events. An exception raised
        // earlier in the method leaves the previous events in place.
        procEventoNFe.Clear();
        for (int n = 1;; ++n) {
            const QString evento = Leitor.rExtrai(1, QStringLiteral("procEventoNFe"), QString(), n);
            if (evento.isEmpty())
                break;
            // The reference points into the entry just added to the list. Each event parses its
            // own copy of the text, so this object's Leitor keeps its place for the next search.
            TRetEventoNFe &r = procEventoNFe.New()->RetEventoNFe;
            r.Leitor.Arquivo = evento;
            r.XML = evento;
            // The result is not used: an event that cannot be parsed remains in the list with its
            // text in XML, and does not make the whole reading fail.
            r.LerXml();
        }
        return true;
    } catch (const std::exception &) {
        // Fields assigned before the exception are not rolled back.
        return false;
    }
}
