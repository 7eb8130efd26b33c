/*
 * Builds the taxpayer registry query and reads its answer into a header and a list of
 * registrations. The request carries one identifying field at most, whichever comes first in a
 * fixed order. The answer is read from the outside in: the header fields come from infCons, then
 * the reader moves to each infCad in turn. CNPJ and CPF are shared by both steps, as each record
 * overwrites the header's values.
 */
#include "dfe/services/messages/ConsCad.h"

#include "dfe/services/NFeNamespace.h"
#include "dfe/services/messages/MessageSupport.h"

using namespace MessageSupport;

bool TConsCad::GerarXML()
{
    Gerador.ArquivoFormatoXML.clear();
    Gerador.wGrupo(raiz(QStringLiteral("ConsCad"), NAME_SPACE_NFE_ATRIBUTO, Versao));
    Gerador.wGrupo(QStringLiteral("infCons"));
    Gerador.wCampo(tcStr, QStringLiteral("GP04"), QStringLiteral("xServ"), 8, 8, 1,
                   QStringLiteral("CONS-CAD"), QStringLiteral("Descrição do serviço"));
    Gerador.wCampo(tcStr, QStringLiteral("GP05"), QStringLiteral("UF"), 2, 2, 1, UF,
                   QStringLiteral("Sigla da UF"));
    // The first filled field wins: with both IE and CNPJ set, only IE is written. With all three
    // empty no identifying element is written at all.
    if (!IE.isEmpty())
        Gerador.wCampo(tcStr, QStringLiteral("GP06"), QStringLiteral("IE"), 2, 14, 1, IE,
                       QStringLiteral("Inscrição Estadual"));
    else if (!CNPJ.isEmpty())
        Gerador.wCampoCNPJCPF(QStringLiteral("GP07"), QStringLiteral("CNPJ"), CNPJ);
    else if (!CPF.isEmpty())
        Gerador.wCampoCNPJCPF(QStringLiteral("GP08"), QStringLiteral("CPF"), CPF);
    Gerador.wGrupo(QStringLiteral("/infCons"));
    Gerador.wGrupo(QStringLiteral("/ConsCad"));
    return Gerador.ListaDeAlertas.isEmpty();
}

bool TRetConsCad::LerXML()
{
    try {
        if (Leitor.rExtrai(1, QStringLiteral("infCons")).isEmpty())
            return false;
        const QString infCons = Leitor.Grupo;
        // The version is not taken from infCons, so the reader is pointed at the whole text for
        // this one attribute. The group must be put back afterwards, or the reads that follow
        // would no longer be limited to infCons.
        Leitor.Grupo = Leitor.Arquivo;
        versao = Leitor.rAtributo(QStringLiteral("versao")).toString();
        Leitor.Grupo = infCons;
        CNPJ = completarZeros(str(Leitor, QStringLiteral("CNPJ")), 14);
        CPF = completarZeros(str(Leitor, QStringLiteral("CPF")), 11);
        verAplic = str(Leitor, QStringLiteral("verAplic"));
        cStat = inteiro(Leitor, QStringLiteral("cStat"));
        xMotivo = str(Leitor, QStringLiteral("xMotivo"));
        UF = str(Leitor, QStringLiteral("UF"));
        IE = str(Leitor, QStringLiteral("IE"));
        dhCons = dataHora(Leitor, QStringLiteral("dhCons"));
        cUF = inteiro(Leitor, QStringLiteral("cUF"));

        bool algum = false;
        // Each extraction moves the reader into one infCad, which is why the header fields had to
        // be read before. Numbering starts at 1 and stops at the first occurrence not found.
        for (int n = 1;; ++n) {
            if (Leitor.rExtrai(2, QStringLiteral("infCad"), QString(), n).isEmpty())
                break;
            algum = true;
            // These are the answer's own members, not the record's. After two records they hold
            // the values of the second, while UF and IE still hold those of infCons.
            CNPJ = completarZeros(str(Leitor, QStringLiteral("CNPJ")), 14);
            CPF = completarZeros(str(Leitor, QStringLiteral("CPF")), 11);
            TInfCadCollectionItem &c = *InfCad.New();
            c.IE = str(Leitor, QStringLiteral("IE"));
            c.CNPJ = CNPJ;
            c.CPF = CPF;
            c.UF = str(Leitor, QStringLiteral("UF"));
            c.cSit = inteiro(Leitor, QStringLiteral("cSit"));
            c.indCredNFe = inteiro(Leitor, QStringLiteral("indCredNFe"));
            c.indCredCTe = inteiro(Leitor, QStringLiteral("indCredCTe"));
            c.xNome = str(Leitor, QStringLiteral("xNome"));
            c.xFant = str(Leitor, QStringLiteral("xFant"));
            c.xRegApur = str(Leitor, QStringLiteral("xRegApur"));
            // Codes kept as integers lose their leading zeros, here and in CEP below: the postal
            // code 01234000 is stored as 1234000 and needs padding to eight digits when shown.
            c.CNAE = inteiro(Leitor, QStringLiteral("CNAE"));
            c.dIniAtiv = data(Leitor, QStringLiteral("dIniAtiv"));
            c.dUltSit = data(Leitor, QStringLiteral("dUltSit"));
            c.dBaixa = data(Leitor, QStringLiteral("dBaixa"));
            c.IEUnica = str(Leitor, QStringLiteral("IEUnica"));
            c.IEAtual = str(Leitor, QStringLiteral("IEAtual"));
            c.xLgr = str(Leitor, QStringLiteral("xLgr"));
            c.nro = str(Leitor, QStringLiteral("nro"));
            c.xCpl = str(Leitor, QStringLiteral("xCpl"));
            c.xBairro = str(Leitor, QStringLiteral("xBairro"));
            c.cMun = inteiro(Leitor, QStringLiteral("cMun"));
            c.xMun = str(Leitor, QStringLiteral("xMun"));
            c.CEP = inteiro(Leitor, QStringLiteral("CEP"));
        }
        // Even with no registration in the answer the list gets a blank record, so a count of one
        // does not prove that a taxpayer was found; cStat and the record's fields tell.
        if (!algum)
            InfCad.New();
        return true;
    } catch (const std::exception &) {
        // Whatever was read or appended before the exception stays in the object.
        return false;
    }
}
