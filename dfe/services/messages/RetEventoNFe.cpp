/*
 * Reads an event, the answer to it, or both from one text. The event part fills InfEvento and
 * signature; the answer part fills the batch fields and adds one retEvento entry for each
 * infEvento found. Both parts share one reader whose reads work on the group cut out last, so
 * outer fields are read before an inner group is cut.
 */
#include "dfe/services/messages/RetEventoNFe.h"

#include "dfe/services/messages/MessageSupport.h"

using namespace MessageSupport;

// True when an event or an answer was found. An exception gives false, but what was read up to
// then stays in the fields, and new entries are added behind those already in retEvento.
bool TRetEventoNFe::LerXml()
{
    try {
        bool resultado = false;
        if (!Leitor.rExtrai(1, QStringLiteral("evento")).isEmpty()) {
            const QString infEvento = Leitor.rExtrai(2, QStringLiteral("infEvento"));
            if (!infEvento.isEmpty()) {
                InfEvento.id = Leitor.rAtributo(QStringLiteral("Id")).toString();
                // The author's number comes before the details, whose recipient may have one too.
                const qsizetype detalhes = infEvento.indexOf(QLatin1String("<detEvento"));
                // Setting Grupo by hand narrows the reads that follow to the text in front of the
                // details; indexOf gives -1 when there are none, and then the whole group is used.
                Leitor.Grupo = detalhes < 0 ? infEvento : infEvento.left(detalhes);
                InfEvento.SetcOrgao(inteiro(Leitor, QStringLiteral("cOrgao")));
                InfEvento.tpAmb = MessageSupport::tpAmb(Leitor);
                InfEvento.CNPJ = Leitor.rCampoCNPJCPF();
                InfEvento.chNFe = str(Leitor, QStringLiteral("chNFe"));
                InfEvento.dhEvento = dataHora(Leitor, QStringLiteral("dhEvento"));
                InfEvento.tpEvento = tpEventoNFe(str(Leitor, QStringLiteral("tpEvento")));
                InfEvento.nSeqEvento = inteiro(Leitor, QStringLiteral("nSeqEvento"));
                // Going through a number drops trailing zeros: 1.00 is stored as 1 and 1.10 as
                // 1.1.
                InfEvento.versaoEvento =
                    QString::number(decimal(Leitor, QStringLiteral("verEvento")));

                if (!Leitor.rExtrai(3, QStringLiteral("detEvento")).isEmpty()) {
                    TDetEvento &det = InfEvento.detEvento;
                    det.xCorrecao = str(Leitor, QStringLiteral("xCorrecao"));
                    // An event without xCondUso passes an empty text here, so its details end up
                    // with the standard conditions, whatever the event type.
                    det.SetxCondUso(str(Leitor, QStringLiteral("xCondUso")));
                    det.nProt = str(Leitor, QStringLiteral("nProt"));
                    det.xJust = str(Leitor, QStringLiteral("xJust"));
                    det.cOrgaoAutor = inteiro(Leitor, QStringLiteral("cOrgaoAutor"));
                    bool ok = false;
                    det.tpAutor = StrToTipoAutor(ok, str(Leitor, QStringLiteral("tpAutor")));
                    det.verAplic = str(Leitor, QStringLiteral("verAplic"));
                    det.dhEmi = dataHora(Leitor, QStringLiteral("dhEmi"));
                    det.tpNF = StrToTipoNFe(ok, str(Leitor, QStringLiteral("tpNF")));
                    det.IE = str(Leitor, QStringLiteral("IE"));
                    // The amounts lie inside the recipient of an NF-e's EPEC and beside it
                    // in an NFC-e's: the details hold them either way.
                    det.vNF = moeda(Leitor, QStringLiteral("vNF"));
                    det.vICMS = moeda(Leitor, QStringLiteral("vICMS"));
                    det.vST = moeda(Leitor, QStringLiteral("vST"));
                    // Must stay behind the reads above: once dest is cut out, IE means the
                    // recipient's registration and the other details are out of reach.
                    if (!Leitor.rExtrai(4, QStringLiteral("dest")).isEmpty()) {
                        det.dest.UF = str(Leitor, QStringLiteral("UF"));
                        det.dest.CNPJCPF = Leitor.rCampoCNPJCPF();
                        det.dest.idEstrangeiro = str(Leitor, QStringLiteral("idEstrangeiro"));
                        det.dest.IE = str(Leitor, QStringLiteral("IE"));
                    }
                }
            }
            // The signature lies beside infEvento, so it is cut at the same level and read even
            // when infEvento is absent.
            if (!Leitor.rExtrai(2, QStringLiteral("Signature")).isEmpty()) {
                signature.URI = Leitor.rAtributo(QStringLiteral("URI"),
                                                 QStringLiteral("Reference")).toString();
                signature.DigestValue = str(Leitor, QStringLiteral("DigestValue"));
                signature.SignatureValue = str(Leitor, QStringLiteral("SignatureValue"));
                signature.X509Certificate = str(Leitor, QStringLiteral("X509Certificate"));
            }
            // Counts only when no answer follows; an evento group is enough, with or without an
            // infEvento in it.
            resultado = true;
        }

        // The batch envelope is tried first, and a single retEvento, as in a processed event, only
        // without it. In that case the batch fields below are filled from the single event's own
        // result.
        if (Leitor.rExtrai(1, QStringLiteral("retEnvEvento")).isEmpty()
            && Leitor.rExtrai(1, QStringLiteral("retEvento")).isEmpty())
            return resultado;
        versao = Leitor.rAtributo(QStringLiteral("versao")).toString();
        idLote = inteiro(Leitor, QStringLiteral("idLote"));
        tpAmb = MessageSupport::tpAmb(Leitor);
        verAplic = str(Leitor, QStringLiteral("verAplic"));
        cOrgao = inteiro(Leitor, QStringLiteral("cOrgao"));
        cStat = inteiro(Leitor, QStringLiteral("cStat"));
        xMotivo = str(Leitor, QStringLiteral("xMotivo"));

        // The last argument of rExtrai picks the nth group, counted from 1, and the first empty
        // one ends the loop. An answer without any infEvento adds no entry but still gives true,
        // with cStat and xMotivo telling the outcome.
        for (int n = 1;; ++n) {
            const QString grupo = Leitor.rExtrai(2, QStringLiteral("infEvento"), QString(), n);
            if (grupo.isEmpty())
                break;
            TRetInfEvento &r = retEvento.New()->RetInfEvento;
            r.XML = grupo;
            r.Id = Leitor.rAtributo(QStringLiteral("Id")).toString();
            r.tpAmb = MessageSupport::tpAmb(Leitor);
            r.verAplic = str(Leitor, QStringLiteral("verAplic"));
            r.cOrgao = inteiro(Leitor, QStringLiteral("cOrgao"));
            r.cStat = inteiro(Leitor, QStringLiteral("cStat"));
            r.xMotivo = str(Leitor, QStringLiteral("xMotivo"));
            r.chNFe = str(Leitor, QStringLiteral("chNFe"));
            r.tpEvento = tpEventoNFe(str(Leitor, QStringLiteral("tpEvento")));
            r.xEvento = str(Leitor, QStringLiteral("xEvento"));
            r.nSeqEvento = inteiro(Leitor, QStringLiteral("nSeqEvento"));
            r.CNPJDest = str(Leitor, QStringLiteral("CNPJDest"));
            // CNPJDest holds either kind of number: the recipient's CPF is taken when there is no
            // CNPJ.
            if (r.CNPJDest.isEmpty())
                r.CNPJDest = str(Leitor, QStringLiteral("CPFDest"));
            r.emailDest = str(Leitor, QStringLiteral("emailDest"));
            r.cOrgaoAutor = inteiro(Leitor, QStringLiteral("cOrgaoAutor"));
            r.dhRegEvento = dataHora(Leitor, QStringLiteral("dhRegEvento"));
            r.nProt = str(Leitor, QStringLiteral("nProt"));
            // The pending keys are cut at level 3, inside the current infEvento, so they go to
            // their own event. This loop comes last because each cut replaces the group from which
            // the fields above are read.
            for (int m = 1;; ++m) {
                const QString pendente =
                    Leitor.rExtrai(3, QStringLiteral("chNFePend"), QString(), m);
                if (pendente.isEmpty())
                    break;
                r.chNFePend.New()->ChavePend = str(Leitor, QStringLiteral("chNFePend"));
            }
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
