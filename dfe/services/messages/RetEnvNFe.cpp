/*
 * Reads the answer to a batch submission from the retEnviNFe group; without that group, or on an
 * exception, the result is false.
 */
#include "dfe/services/messages/RetEnvNFe.h"

#include "dfe/services/messages/MessageSupport.h"

using namespace MessageSupport;

bool TretEnvNFe::LerXml()
{
    try {
        if (Leitor.rExtrai(1, QStringLiteral("retEnviNFe")).isEmpty())
            return false;
        versao = Leitor.rAtributo(QStringLiteral("versao")).toString();
        tpAmb = MessageSupport::tpAmb(Leitor);
        verAplic = str(Leitor, QStringLiteral("verAplic"));
        cStat = inteiro(Leitor, QStringLiteral("cStat"));
        xMotivo = str(Leitor, QStringLiteral("xMotivo"));
        cUF = inteiro(Leitor, QStringLiteral("cUF"));
        // The receipt's fields are read straight from the whole answer, without cutting out a
        // group for them, so an answer without a receipt is still read and gives true.
        infRec.nRec = str(Leitor, QStringLiteral("nRec"));
        infRec.dhRecbto = dataHora(Leitor, QStringLiteral("dhRecbto"));
        infRec.tMed = inteiro(Leitor, QStringLiteral("tMed"));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
