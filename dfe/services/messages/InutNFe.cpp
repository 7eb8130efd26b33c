/*
 * Turns the data of a number voiding request into XML and reads a stored request, alone or with
 * its answer, back into fields. Writing derives the identifier first, because the infInut group
 * and later the file name take it from there. Reading passes over the same text twice: the request
 * part fills this object, then a separate TRetInutNFe parses the answer and its values are copied
 * into RetInutNFe. Field reads work on the group the reader cut out last, so the order of the cuts
 * matters.
 */
#include "dfe/services/messages/InutNFe.h"

#include "dfe/model/FiscalRoutines.h"
#include "dfe/model/FiscalText.h"
#include "dfe/services/NFeNamespace.h"
#include "dfe/services/messages/MessageSupport.h"
#include "platform/Format.h"

using namespace MessageSupport;

namespace {

// Left-padded with zeros; a longer number keeps its leftmost digits.
QString zeros(qint64 numero, int largura)
{
    // The last argument lets rightJustified cut, which keeps the numeric parts of the identifier
    // at a fixed width: in three places 7 gives 007 and 1234 gives 123.
    return QString::number(numero).rightJustified(largura, QLatin1Char('0'), true);
}

} // namespace

// Writes the whole request even when a check fails; a failed check adds an alert, and the result
// tells whether the list is empty at the end.
bool TinutNFe::GerarXML()
{
    // The year is padded to four places and the last two are kept, so 2024 and 24 both give 24.
    // State 35, year 2024, model 55, series 1 and numbers 1 to 10 give ID, 35, 24, the CNPJ
    // digits, 55, 001, 000000001 and 000000010 in one run.
    ID = QLatin1String("ID") + zeros(cUF, 2) + zeros(ano, 4).right(2)
        + Format::onlyDigits(CNPJ) + zeros(modelo, 2) + zeros(serie, 3) + zeros(nNFIni, 9)
        + zeros(nNFFin, 9);

    TGerador &g = Gerador;
    g.ArquivoFormatoXML.clear();
    g.wGrupo(raiz(QStringLiteral("inutNFe"), NAME_SPACE_NFE_ATRIBUTO, Versao));
    g.wGrupo(QLatin1String("infInut Id=\"") + ID + QLatin1Char('"'));
    // The letters ID and 41 digits (2+2+14+2+3+9+9) make 43 characters. Only the CNPJ is not
    // padded, so a CNPJ with fewer than 14 digits brings the length below that.
    if (ID.size() < 43)
        g.wAlerta(QStringLiteral("DP04"), QStringLiteral("ID"), QString(),
                  QStringLiteral("ID de inutilização inválido"));
    g.wCampo(tcStr, QStringLiteral("DP05"), QStringLiteral("tpAmb"), 1, 1, 1,
             TipoAmbienteToStr(tpAmb), QStringLiteral("Identificação do Ambiente"));
    g.wCampo(tcStr, QStringLiteral("DP06"), QStringLiteral("xServ"), 10, 10, 1,
             QStringLiteral("INUTILIZAR"), QStringLiteral("Descrição do serviço"));
    const QString descricaoUF = QStringLiteral("Código do UF (Unidade da Federação)");
    g.wCampo(tcInt, QStringLiteral("DP07"), QStringLiteral("cUF"), 2, 2, 1, cUF, descricaoUF);
    if (!ValidarCodigoUF(cUF))
        g.wAlerta(QStringLiteral("DP07"), QStringLiteral("cUF"), descricaoUF,
                  QStringLiteral("Conteúdo inválido"));
    // Changes the member itself, for instance from 2024 to 24, to fit the two-digit field. The
    // identifier built above does not depend on this step.
    if (ano > 2000)
        ano -= 2000;
    g.wCampo(tcInt, QStringLiteral("DP08"), QStringLiteral("ano"), 2, 2, 1, ano,
             QStringLiteral("Ano"));
    const QString cnpj = Format::onlyDigits(CNPJ);
    g.wCampo(tcStr, QStringLiteral("DP09"), QStringLiteral("CNPJ"), 14, 14, 1, cnpj,
             QStringLiteral("CNPJ(MF)"));
    if (!ValidarCNPJ(cnpj))
        g.wAlerta(QStringLiteral("DP09"), QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"),
                  QStringLiteral("Conteúdo inválido"));
    g.wCampo(tcInt, QStringLiteral("DP10"), QStringLiteral("mod"), 2, 2, 1, modelo,
             QStringLiteral("Modelo"));
    g.wCampo(tcInt, QStringLiteral("DP11"), QStringLiteral("serie"), 1, 3, 1, serie,
             QStringLiteral("Série do Documento Fiscal"));
    g.wCampo(tcInt, QStringLiteral("DP12"), QStringLiteral("nNFIni"), 1, 9, 1, nNFIni,
             QStringLiteral("Numero inicial"));
    g.wCampo(tcInt, QStringLiteral("DP13"), QStringLiteral("nNFFin"), 1, 9, 1, nNFFin,
             QStringLiteral("Numero final"));
    if (nNFFin < nNFIni)
        g.wAlerta(QStringLiteral("DP13"), QStringLiteral("nNFFin"), QStringLiteral("Numero final"),
                  QStringLiteral("O numero final não pode ser menor que o inicial"));
    g.wCampo(tcStr, QStringLiteral("CP14"), QStringLiteral("xJust"), 15, 255, 1, xJust,
             QStringLiteral("Justificativa"));
    g.wGrupo(QStringLiteral("/infInut"));
    // With an empty URI there is no signature to write. Otherwise it goes beside infInut, still
    // inside inutNFe, with the same indentation setting as the request.
    if (!signature.URI.isEmpty()) {
        signature.Gerador.Opcoes.IdentarXML = g.Opcoes.IdentarXML;
        signature.GerarXML();
        g.wTexto(signature.Gerador.ArquivoFormatoXML);
    }
    g.wGrupo(QStringLiteral("/inutNFe"));
    return g.ListaDeAlertas.isEmpty();
}

QString TinutNFe::ObterNomeArquivo() const
{
    // Drops the letters in front of the identifier, which must have been built or read before;
    // while it is empty the name is only the suffix.
    return Format::onlyDigits(ID) + QLatin1String("-ped-inu.xml");
}

bool TinutNFe::LerXML(const QString &CaminhoArquivo)
{
    return LerXMLFromString(FiscalText::readTextFile(CaminhoArquivo));
}

// The result is that of the answer's parse, so a lone request also gives true through its infInut.
// A group that is absent leaves its fields in this object as they were.
bool TinutNFe::LerXMLFromString(const QString &AXML)
{
    Leitor.Arquivo = AXML;
    try {
        if (!Leitor.rExtrai(1, QStringLiteral("inutNFe")).isEmpty())
            Versao = Leitor.rAtributo(QStringLiteral("versao")).toString();
        if (!Leitor.rExtrai(1, QStringLiteral("infInut")).isEmpty()) {
            ID = Leitor.rAtributo(QStringLiteral("Id")).toString();
            tpAmb = MessageSupport::tpAmb(Leitor);
            cUF = inteiro(Leitor, QStringLiteral("cUF"));
            ano = inteiro(Leitor, QStringLiteral("ano"));
            CNPJ = str(Leitor, QStringLiteral("CNPJ"));
            modelo = inteiro(Leitor, QStringLiteral("mod"));
            serie = inteiro(Leitor, QStringLiteral("serie"));
            nNFIni = inteiro(Leitor, QStringLiteral("nNFIni"));
            nNFFin = inteiro(Leitor, QStringLiteral("nNFFin"));
            xJust = str(Leitor, QStringLiteral("xJust"));
        }
        if (!Leitor.rExtrai(1, QStringLiteral("Signature")).isEmpty()) {
            signature.URI =
                Leitor.rAtributo(QStringLiteral("URI"), QStringLiteral("Reference")).toString();
            signature.DigestValue = str(Leitor, QStringLiteral("DigestValue"));
            signature.SignatureValue = str(Leitor, QStringLiteral("SignatureValue"));
            signature.X509Certificate = str(Leitor, QStringLiteral("X509Certificate"));
        }
    } catch (const std::exception &) {
        return false;
    }

    // A fresh object starts from the defaults, so no value of an earlier read survives in the
    // fields copied below.
    TRetInutNFe retorno;
    retorno.Leitor.Arquivo = AXML;
    const bool resultado = retorno.LerXml();
    if (ID.isEmpty()) {
        ID = retorno.Id;
        tpAmb = retorno.tpAmb;
    }
    RetInutNFe.Id = retorno.Id;
    RetInutNFe.tpAmb = retorno.tpAmb;
    RetInutNFe.verAplic = retorno.verAplic;
    RetInutNFe.cStat = retorno.cStat;
    RetInutNFe.xMotivo = retorno.xMotivo;
    RetInutNFe.cUF = retorno.cUF;
    RetInutNFe.xJust = retorno.xJust;
    RetInutNFe.ano = retorno.ano;
    RetInutNFe.CNPJ = retorno.CNPJ;
    RetInutNFe.Modelo = retorno.Modelo;
    RetInutNFe.Serie = retorno.Serie;
    RetInutNFe.nNFIni = retorno.nNFIni;
    RetInutNFe.nNFFin = retorno.nNFFin;
    RetInutNFe.dhRecbto = retorno.dhRecbto;
    RetInutNFe.nProt = retorno.nProt;
    return resultado;
}

// The justification is read last because cutting out infInut replaces the answer group, which the
// reads before it need.
bool TRetInutNFe::LerXml()
{
    try {
        if (!Leitor.rExtrai(1, QStringLiteral("inutNFe")).isEmpty())
            Id = Leitor.rAtributo(QStringLiteral("Id")).toString();
        // The request's infInut is tried only when there is no answer. A processed file thus gives
        // the answer's values, while a lone request still supplies the fields both share.
        if (Leitor.rExtrai(1, QStringLiteral("retInutNFe")).isEmpty()
            && Leitor.rExtrai(1, QStringLiteral("infInut")).isEmpty())
            return false;
        versao = Leitor.rAtributo(QStringLiteral("versao")).toString();
        tpAmb = MessageSupport::tpAmb(Leitor);
        verAplic = str(Leitor, QStringLiteral("verAplic"));
        cStat = inteiro(Leitor, QStringLiteral("cStat"));
        xMotivo = str(Leitor, QStringLiteral("xMotivo"));
        cUF = inteiro(Leitor, QStringLiteral("cUF"));
        ano = inteiro(Leitor, QStringLiteral("ano"));
        CNPJ = str(Leitor, QStringLiteral("CNPJ"));
        Modelo = inteiro(Leitor, QStringLiteral("mod"));
        Serie = inteiro(Leitor, QStringLiteral("serie"));
        nNFIni = inteiro(Leitor, QStringLiteral("nNFIni"));
        nNFFin = inteiro(Leitor, QStringLiteral("nNFFin"));
        dhRecbto = dataHora(Leitor, QStringLiteral("dhRecbto"));
        nProt = str(Leitor, QStringLiteral("nProt"));
        // In a processed file the request's justification comes first.
        if (!Leitor.rExtrai(1, QStringLiteral("infInut")).isEmpty())
            xJust = str(Leitor, QStringLiteral("xJust"));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
