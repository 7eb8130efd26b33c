/*
 * Asks for the result of a batch by its receipt number and reads the protocols that come back. The
 * same code serves several document kinds, because tagGrupoMsg completes the element names on both
 * sides and so must be the same in request and answer. Reading takes the batch fields first, then
 * one list entry per protocol if the batch status allows it.
 */
#include "dfe/services/messages/ConsReciDFe.h"

#include "dfe/services/messages/MessageSupport.h"
#include "platform/Format.h"

using namespace MessageSupport;

TConsReciDFe::TConsReciDFe(const QString &AVersao, const QString &ANameSpace,
                           const QString &AtagGrupoMsg)
    : Versao(AVersao), NameSpace(ANameSpace), tagGrupoMsg(AtagGrupoMsg)
{
}

bool TConsReciDFe::GerarXML()
{
    Gerador.ArquivoFormatoXML.clear();
    Gerador.wGrupo(raiz(QLatin1String("consReci") + tagGrupoMsg, NameSpace, Versao));
    Gerador.wCampo(tcStr, QStringLiteral("BP03"), QStringLiteral("tpAmb"), 1, 1, 1,
                   TipoAmbienteToStr(tpAmb), QStringLiteral("Identificação do Ambiente"));
    Gerador.wCampo(tcEsp, QStringLiteral("BP04"), QStringLiteral("nRec"), 15, 15, 1, nRec,
                   QStringLiteral("Numero do recibo"));
    // The closing name is built from the same suffix as the opening one; changing one alone would
    // leave the XML unbalanced.
    Gerador.wGrupo(QLatin1String("/consReci") + tagGrupoMsg);
    return Gerador.ListaDeAlertas.isEmpty();
}

QString TConsReciDFe::ObterNomeArquivo() const
{
    return Format::onlyDigits(nRec) + QLatin1String("-ped-rec.xml");
}

TRetConsReciDFe::TRetConsReciDFe(const QString &AtagGrupoMsg) : tagGrupoMsg(AtagGrupoMsg) {}

bool TRetConsReciDFe::LerXML()
{
    try {
        if (Leitor.rExtrai(1, QLatin1String("retConsReci") + tagGrupoMsg).isEmpty())
            return false;
        versao = Leitor.rAtributo(QStringLiteral("versao")).toString();
        tpAmb = MessageSupport::tpAmb(Leitor);
        verAplic = str(Leitor, QStringLiteral("verAplic"));
        nRec = str(Leitor, QStringLiteral("nRec"));
        cStat = inteiro(Leitor, QStringLiteral("cStat"));
        xMotivo = str(Leitor, QStringLiteral("xMotivo"));
        cUF = inteiro(Leitor, QStringLiteral("cUF"));
        cMsg = inteiro(Leitor, QStringLiteral("cMsg"));
        xMsg = str(Leitor, QStringLiteral("xMsg"));

        // Protocols count only once the batch is processed.
        if (cStat == 104) {
            // For "NFe" this looks for protNFe number 1, 2 and so on until none is found. The
            // search goes back to level 1 each time because reading infProt has moved the reader
            // inside the previous protocol.
            for (int n = 1;; ++n) {
                const QString prot =
                    Leitor.rExtrai(1, QLatin1String("prot") + tagGrupoMsg, QString(), n);
                if (prot.isEmpty())
                    break;
                TProtDFeCollectionItem &item = *ProtDFe.New();
                // The raw text is stored before infProt is looked for. A protocol lacking that
                // group therefore stays in the list with its XML and default fields, and the loop
                // goes on to the next one.
                item.XMLprotDFe = prot;
                if (Leitor.rExtrai(2, QStringLiteral("infProt")).isEmpty())
                    continue;
                item.Id = Leitor.rAtributo(QStringLiteral("Id")).toString();
                item.tpAmb = MessageSupport::tpAmb(Leitor);
                item.verAplic = str(Leitor, QStringLiteral("verAplic"));
                // The key's element name follows the suffix too: "NFe" gives chNFe.
                item.chDFe = str(Leitor, QLatin1String("ch") + tagGrupoMsg);
                item.dhRecbto = dataHora(Leitor, QStringLiteral("dhRecbto"));
                item.nProt = str(Leitor, QStringLiteral("nProt"));
                item.digVal = str(Leitor, QStringLiteral("digVal"));
                item.cStat = inteiro(Leitor, QStringLiteral("cStat"));
                item.xMotivo = str(Leitor, QStringLiteral("xMotivo"));
            }
        }
        // True means that the answer was readable, not that the batch is finished: with a cStat of
        // 105, say, it is returned without any protocol added. Callers have to look at cStat.
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
