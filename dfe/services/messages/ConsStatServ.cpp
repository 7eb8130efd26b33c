/*
 * Writes the service status request as XML and reads its answer back into fields. A caller sets
 * the request's fields, runs GerarXML and takes the text from Gerador.ArquivoFormatoXML; for the
 * answer it puts the text in Leitor.Arquivo before LerXml. Both classes append tagGrupoMsg to the
 * root's name: with "CTe" the roots are consStatServCTe and retConsStatServCTe.
 */
#include "dfe/services/messages/ConsStatServ.h"

#include "dfe/services/messages/MessageSupport.h"

using namespace MessageSupport;

TConsStatServ::TConsStatServ(const QString &AVersao, const QString &ANameSpace,
                             const QString &AtagGrupoMsg, bool AGerarcUF)
    : Versao(AVersao), NameSpace(ANameSpace), tagGrupoMsg(AtagGrupoMsg), GerarcUF(AGerarcUF)
{
}

bool TConsStatServ::GerarXML()
{
    Gerador.ArquivoFormatoXML.clear();
    Gerador.wGrupo(raiz(QLatin1String("consStatServ") + tagGrupoMsg, NameSpace, Versao));
    Gerador.wCampo(tcStr, QStringLiteral("FP03"), QStringLiteral("tpAmb"), 1, 1, 1,
                   TipoAmbienteToStr(tpAmb), QStringLiteral("Identificação do Ambiente"));
    if (GerarcUF)
        Gerador.wCampo(tcInt, QStringLiteral("FP04"), QStringLiteral("cUF"), 2, 2, 1, cUF,
                       QStringLiteral("Código do UF (Unidade da Federação)"));
    Gerador.wCampo(tcStr, QStringLiteral("FP05"), QStringLiteral("xServ"), 6, 6, 1,
                   QStringLiteral("STATUS"), QStringLiteral("Descrição do serviço"));
    Gerador.wGrupo(QLatin1String("/consStatServ") + tagGrupoMsg);
    return Gerador.ListaDeAlertas.isEmpty();
}

QString TConsStatServ::ObterNomeArquivo() const
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"))
        + QLatin1String("-ped-sta.xml");
}

TRetConsStatServ::TRetConsStatServ(const QString &AtagGrupoMsg) : tagGrupoMsg(AtagGrupoMsg) {}

bool TRetConsStatServ::LerXml()
{
    try {
        // rExtrai selects the group that the reads below work on, so it has to come first. Without
        // the root, the fields keep their earlier values.
        if (Leitor.rExtrai(1, QLatin1String("retConsStatServ") + tagGrupoMsg).isEmpty())
            return false;
        versao = Leitor.rAtributo(QStringLiteral("versao")).toString();
        tpAmb = MessageSupport::tpAmb(Leitor);
        verAplic = str(Leitor, QStringLiteral("verAplic"));
        cStat = inteiro(Leitor, QStringLiteral("cStat"));
        xMotivo = str(Leitor, QStringLiteral("xMotivo"));
        cUF = inteiro(Leitor, QStringLiteral("cUF"));
        dhRecbto = dataHora(Leitor, QStringLiteral("dhRecbto"));
        tMed = inteiro(Leitor, QStringLiteral("tMed"));
        dhRetorno = dataHora(Leitor, QStringLiteral("dhRetorno"));
        xObs = str(Leitor, QStringLiteral("xObs"));
        return true;
    } catch (const std::exception &) {
        // An exception becomes false, but fields assigned before it keep their new values, so a
        // false result can leave the object partly filled.
        return false;
    }
}
