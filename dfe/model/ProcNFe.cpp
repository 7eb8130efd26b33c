/*
 * Joins an NF-e document and its protocol into one nfeProc text and refuses to write anything when
 * a part is missing or their keys differ. The two parts come from XML_NFe and XML_prot, or, when
 * both are empty, from files; the protocol is then taken from a receipt answer, rebuilt from a
 * situation answer or built from the object's own fields. Problems go to Gerador's alert list, and
 * that list being empty is what lets GerarXML move on from one stage to the next and report
 * success. A separate check tells in words whether the protocol fields held here authorise a given
 * key.
 */
#include "dfe/model/ProcNFe.h"

#include "platform/Format.h"

#include "dfe/model/FiscalRoutines.h"
#include "dfe/model/FiscalText.h"
#include "dfe/model/GeradorAlertas.h"
#include "dfe/model/Leitor.h"
#include "dfe/services/NFeNamespace.h"

#include <QFileInfo>

using gerador_alertas::kNenhumValor;

namespace {

const QString kNaoEncontrado = QStringLiteral("Arquivo não encontrado");
const QString kChaveDiferente =
    QStringLiteral("Chave de acesso do protocolo diferente da chave da NF-e");

// The text between the first `open` and the `close` that follows it; empty when absent.
QString between(const QString &s, const QString &open, const QString &close)
{
    // For s = "<a>12</a>" and open = "<a>", i is 0 and the close is sought from 3, so it is found
    // at 5 and mid(3, 2) gives "12". Starting after the opening keeps an earlier closing text from
    // matching. An element that is present but empty gives the same result as an absent one.
    const qsizetype i = s.indexOf(open);
    if (i < 0)
        return QString();
    const qsizetype j = s.indexOf(close, i + open.size());
    return j < 0 ? QString() : s.mid(i + open.size(), j - i - open.size());
}

// The value goes in as it stands, so plain text must be escaped by the caller, while text cut out
// of XML must not be escaped again.
QString element(const QString &tag, const QString &value)
{
    return QLatin1Char('<') + tag + QLatin1Char('>') + value + QLatin1String("</") + tag
        + QLatin1Char('>');
}

// The element copied from an answer: the text between its first opening and closing tag.
QString copiedElement(const QString &tag, const QString &source)
{
    return element(tag, between(source, QLatin1Char('<') + tag + QLatin1Char('>'),
                                QLatin1String("</") + tag + QLatin1Char('>')));
}

// The key without its "NFe" prefix: Id="NFe3525..." gives "3525...". Double quotes are expected
// around the attribute.
QString documentKey(const QString &xml)
{
    return between(xml, QStringLiteral("Id=\"NFe"), QStringLiteral("\""));
}

} // namespace

void TProcNFe::alert(const QString &id, const QString &tag, const QString &descricao,
                     const QString &mensagem)
{
    Gerador.wAlerta(id, tag, descricao, mensagem);
}

// True when the alert list is still empty at the end; otherwise the list tells why nothing was
// written.
bool TProcNFe::GerarXML()
{
    // Emptiness of this list is the success flag below, so an alert left from an earlier call
    // would block this one.
    Gerador.ListaDeAlertas.clear();
    // A failed build leaves no text behind that could pass for a processed document.
    Gerador.ArquivoFormatoXML.clear();
    // One filled part is enough to leave the files alone; the other is then reported by the checks
    // below. The parts gathered here stay in the object, so a later call reuses them unless both
    // are emptied first.
    if (XML_NFe.isEmpty() && XML_prot.isEmpty())
        gatherFromFiles();

    // Alerts from gathering already name the cause, so these checks are skipped then. The chain
    // stops at its first failure and adds a single alert.
    if (Gerador.ListaDeAlertas.isEmpty()) {
        // Nothing is written without both parts, and never a protocol of another document.
        const QString chave = documentKey(XML_NFe);
        if (!XML_NFe.contains(QLatin1String("<NFe xmlns")))
            alert(QStringLiteral("XR04"), QStringLiteral("NFE"), QStringLiteral("NFE"),
                  kNenhumValor);
        else if (chave.trimmed().isEmpty())
            alert(QStringLiteral("XR01"), QStringLiteral("ID/NFE"),
                  QStringLiteral("Numero da chave da NFe"), kNenhumValor);
        else if (XML_prot.isEmpty())
            alert(QStringLiteral("XR01"), QStringLiteral("PROTOCOLO/NFe"),
                  QStringLiteral("Numero do protocolo"), kNenhumValor);
        else if (between(XML_prot, QStringLiteral("<chNFe>"), QStringLiteral("</chNFe>")).trimmed()
                 != chave)
            alert(QStringLiteral("XR01"), QStringLiteral("PROTOCOLO/NFe"),
                  QStringLiteral("Numero da chave da NFe"),
                  kChaveDiferente);
    }

    if (Gerador.ListaDeAlertas.isEmpty()) {
        Gerador.wGrupo(QStringLiteral("?xml version=\"1.0\" encoding=\"UTF-8\"?"), QString(),
                       false);
        // Versao is escaped because it lands inside a quoted attribute.
        Gerador.wGrupo(QLatin1String("nfeProc versao=\"") + FiscalText::escapeXml(Versao)
                       + QLatin1String("\" xmlns=\"") + NAME_SPACE_NFE + QLatin1Char('"'));
        // Any declaration or wrapper around the signed document is dropped.
        Gerador.wTexto(QLatin1String("<NFe xmlns")
                       + between(XML_NFe, QStringLiteral("<NFe xmlns"), QStringLiteral("</NFe>"))
                       + QLatin1String("</NFe>"));
        // Already complete markup, so it is passed on unescaped.
        Gerador.wTexto(XML_prot);
        Gerador.wGrupo(QStringLiteral("/nfeProc"));
    }
    return Gerador.ListaDeAlertas.isEmpty();
}

// Fills XML_NFe and XML_prot from the paths. It carries on after a problem so that several alerts
// can be collected in one run.
void TProcNFe::gatherFromFiles()
{
    // Must be saved before chNFe is overwritten with the document's own key, or the comparison
    // further down would have nothing to compare.
    const QString chaveInformada = chNFe.trimmed();
    QString documento;
    if (QFileInfo::exists(PathNFe))
        documento = FiscalText::readTextFile(PathNFe);
    else
        alert(QStringLiteral("XR04"), QStringLiteral("NFE"), QStringLiteral("NFE"),
              kNaoEncontrado);

    chNFe = documentKey(documento);
    if (chNFe.trimmed().isEmpty())
        alert(QStringLiteral("XR01"), QStringLiteral("ID/NFE"),
              QStringLiteral("Numero da chave da NFe"), kNenhumValor);

    QString protocolo;
    const bool recibo = !PathRetConsReciNFe.isEmpty();
    const bool situacao = !PathRetConsSitNFe.isEmpty();
    if (!recibo && !situacao) {
        // chNFe is the document's key by now, so this branch needs a document without a key as
        // well as an empty nProt.
        if (chNFe.isEmpty() && nProt.isEmpty()) {
            const QString tag = QStringLiteral("RECIBO/SITUAÇÃO");
            // A key given by the caller must match the document; an empty one is accepted and the
            // document's key is used.
            alert(QStringLiteral("XR06"), tag, tag, kNaoEncontrado);
        } else if (!chaveInformada.isEmpty() && chaveInformada != chNFe.trimmed()) {
            alert(QStringLiteral("XR01"), QStringLiteral("PROTOCOLO/NFe"),
                  QStringLiteral("Numero da chave da NFe"),
                  kChaveDiferente);
        } else if (nProt.trimmed().isEmpty()) {
            alert(QStringLiteral("XR01"), QStringLiteral("PROTOCOLO/NFe"),
                  QStringLiteral("Numero do protocolo"), kNenhumValor);
        } else {
            protocolo = protocolFromOwnFields();
        }
    } else if (recibo && !situacao) {
        protocolo = protocolFromReceipt(chNFe.trimmed());
    } else if (situacao && !recibo) {
        protocolo = protocolFromSituation(chNFe.trimmed());
    } else {
        // Both answers given: it is not known which one holds the protocol.
        const QString tag = QStringLiteral("RECIBO/SITUAÇÃO");
        alert(QStringLiteral("XR06"), tag, tag,
              QStringLiteral("Informe apenas um arquivo de retorno"));
    }

    XML_NFe = documento;
    XML_prot = protocolo;
}

// Finds the protNFe group for this key in a receipt answer, which may hold several, and returns
// that group's text. As a side effect nProt takes the number found.
QString TProcNFe::protocolFromReceipt(const QString &chave)
{
    if (!QFileInfo::exists(PathRetConsReciNFe)) {
        alert(QStringLiteral("XR06"), QStringLiteral("PROTOCOLO"), QStringLiteral("PROTOCOLO"),
              kNaoEncontrado);
        return QString();
    }
    TLeitor leitor;
    leitor.CarregarArquivo(PathRetConsReciNFe);
    // Groups are counted from 1 and the first empty result ends the loop. With no group at all, no
    // alert is added here; GerarXML then reports the empty protocol.
    for (int i = 1; !leitor.rExtrai(1, QStringLiteral("protNFe"), QString(), i).isEmpty(); ++i) {
        const QString chaveGrupo = leitor.rCampo(tcStr, QStringLiteral("chNFe")).toString();
        if (!chave.isEmpty() && chaveGrupo.trimmed() == chave) {
            const QString numero = leitor.rCampo(tcStr, QStringLiteral("nProt")).toString();
            if (!numero.trimmed().isEmpty()) {
                nProt = numero;
                // Drops the alerts of the groups passed over before the match. With three groups
                // and the second matching, the first adds an alert, the second clears it and the
                // third is not read. Nothing else is lost: a non-empty key means the document was
                // read without an alert.
                Gerador.ListaDeAlertas.clear();
                return leitor.Grupo;
            }
        }
        alert(QStringLiteral("XR01"), QStringLiteral("PROTOCOLO/NFe"),
              QStringLiteral("Numero do protocolo"), kNenhumValor);
    }
    return QString();
}

// Builds a protNFe from a situation answer instead of copying one, since a cancelled document
// keeps its number and date in a different part.
QString TProcNFe::protocolFromSituation(const QString &chave)
{
    if (!QFileInfo::exists(PathRetConsSitNFe)) {
        const QString tag = QStringLiteral("SITUAÇÃO");
        alert(QStringLiteral("XR06"), tag, tag, kNaoEncontrado);
        return QString();
    }
    const QString s = FiscalText::readTextFile(PathRetConsSitNFe);
    const QString status =
        between(s, QStringLiteral("<cStat>"), QStringLiteral("</cStat>")).trimmed();
    // A cancelled document carries its protocol number in the cancellation part.
    const bool cancelada = status == QLatin1String("101") || status == QLatin1String("151")
        || status == QLatin1String("155");
    // The opening texts have no ">" so that a tag with attributes, such as an Id, matches too.
    const QString p = cancelada
        ? between(s, QStringLiteral("<infCanc"), QStringLiteral("</infCanc>"))
        : between(s, QStringLiteral("<infProt"), QStringLiteral("</infProt>"));
    const QString numero = between(p, QStringLiteral("<nProt>"), QStringLiteral("</nProt>"));
    if (numero.trimmed().isEmpty()) {
        alert(QStringLiteral("XR01"), QStringLiteral("PROTOCOLO/NFe"),
              QStringLiteral("Numero do protocolo"), kNenhumValor);
        return QString();
    }
    if (between(s, QStringLiteral("<chNFe>"), QStringLiteral("</chNFe>")).trimmed() != chave) {
        alert(QStringLiteral("XR01"), QStringLiteral("PROTOCOLO/NFe"),
              QStringLiteral("Numero da chave da NFe"), kChaveDiferente);
        return QString();
    }

    // Date and number come from the chosen part p, the rest from the first match in the whole
    // answer s. Copied values are still in XML form, hence unescaped; an element the answer lacks
    // comes out empty.
    return QLatin1String("<protNFe versao=\"") + FiscalText::escapeXml(Versao)
        + QLatin1String("\">") + QLatin1String("<infProt Id=\"ID") + numero
        + QLatin1String("\">") + copiedElement(QStringLiteral("tpAmb"), s)
        + copiedElement(QStringLiteral("verAplic"), s) + copiedElement(QStringLiteral("chNFe"), s)
        + copiedElement(QStringLiteral("dhRecbto"), p) + copiedElement(QStringLiteral("nProt"), p)
        + copiedElement(QStringLiteral("digVal"), s) + copiedElement(QStringLiteral("cStat"), s)
        + copiedElement(QStringLiteral("xMotivo"), s) + copiedElement(QStringLiteral("cMsg"), s)
        + copiedElement(QStringLiteral("xMsg"), s) + QLatin1String("</infProt></protNFe>");
}

// Relies on chNFe already holding the document's key. The fields are plain text, so free text is
// escaped here, unlike the values copied from an answer.
QString TProcNFe::protocolFromOwnFields() const
{
    // A shared authoriser ("SV...") names no state: the key's state code does.
    QString uf = verAplic.left(2);
    // For instance "SVRS..." with a key starting with 35 looks up state code 35.
    if (uf == QLatin1String("SV"))
        uf = CodigoUFToUF(chNFe.left(2).toInt());
    QString recebimento = DataHoraToStrXML(dhRecbto);
    // Compared as text: "4.00" gets the state's time offset appended to the date, "2.00" does not.
    if (Versao >= QLatin1String("3.10"))
        recebimento += FusoHorarioDaUF(uf, dhRecbto);
    // The prefix is added just once: "135" becomes "ID135", while "ID135" stays as it is.
    const QString id = nProt.contains(QLatin1String("ID")) ? nProt : QLatin1String("ID") + nProt;
    auto esc = [](const QString &v) { return FiscalText::escapeXml(v); };
    return QLatin1String("<protNFe versao=\"") + esc(Versao) + QLatin1String("\">")
        + QLatin1String("<infProt Id=\"") + esc(id) + QLatin1String("\">")
        + element(QStringLiteral("tpAmb"), TipoAmbienteToStr(tpAmb))
        + element(QStringLiteral("verAplic"), esc(verAplic))
        + element(QStringLiteral("chNFe"), esc(chNFe))
        + element(QStringLiteral("dhRecbto"), recebimento)
        + element(QStringLiteral("nProt"), esc(nProt))
        + element(QStringLiteral("digVal"), esc(digVal))
        + element(QStringLiteral("cStat"), QString::number(cStat))
        + element(QStringLiteral("xMotivo"), esc(xMotivo))
        + element(QStringLiteral("cMsg"), QString::number(cMsg))
        + element(QStringLiteral("xMsg"), esc(xMsg)) + QLatin1String("</infProt></protNFe>");
}

// Gerador is not copied, so the target keeps its own alerts and built text until its next
// GerarXML.
void TProcNFe::Assign(const TProcNFe &Source)
{
    if (&Source == this)
        return;
    PathNFe = Source.PathNFe;
    PathRetConsReciNFe = Source.PathRetConsReciNFe;
    PathRetConsSitNFe = Source.PathRetConsSitNFe;
    tpAmb = Source.tpAmb;
    verAplic = Source.verAplic;
    chNFe = Source.chNFe;
    dhRecbto = Source.dhRecbto;
    nProt = Source.nProt;
    digVal = Source.digVal;
    cStat = Source.cStat;
    xMotivo = Source.xMotivo;
    Versao = Source.Versao;
    cMsg = Source.cMsg;
    xMsg = Source.xMsg;
    XML_NFe = Source.XML_NFe;
    XML_prot = Source.XML_prot;
}

// Returns a message for the user, or an empty string when there is no objection. Having no
// protocol data at all also counts as no objection.
QString TProcNFe::problemaComAChave(const QString &chave) const
{
    if (chNFe.trimmed().isEmpty() && nProt.trimmed().isEmpty() && cStat == 0)
        return {};
    const QString protocolo = nProt.trimmed().isEmpty() ? QStringLiteral("de autorização")
                                                        : nProt.trimmed();
    // Only digits are compared, so a prefix or spacing in either key makes no difference. The test
    // for an empty daNota is needed because two keys without digits would otherwise count as
    // equal.
    const QString daNota = Format::onlyDigits(chave);
    if (Format::onlyDigits(chNFe) != daNota || daNota.isEmpty())
        return QStringLiteral("o protocolo %1 é de outra nota (chave %2)")
            .arg(protocolo,
                 chNFe.trimmed().isEmpty() ? QStringLiteral("nenhuma") : chNFe.trimmed());
    // Checked after the key, because the status of another document's protocol says nothing about
    // this one. A cStat of 110 with the reason "X" ends the message in "situação 110 - X"; without
    // a reason the dash is left out too.
    if (cStat != 100 && cStat != 150)
        return QStringLiteral("o protocolo %1 não autoriza o uso da nota: situação %2%3")
            .arg(protocolo)
            .arg(cStat)
            .arg(xMotivo.trimmed().isEmpty() ? QString()
                                              : QStringLiteral(" - ") + xMotivo.trimmed());
    return {};
}
