/*
 * Writes the request that administers CSC codes and reads the answer to it. Writing goes through
 * Gerador, and the result reports whether its alert list is empty. Reading moves Leitor from the
 * answer's root to one dadosCsc group after another, so the root's own fields are taken first.
 */
#include "dfe/services/messages/AdmCSCNFCe.h"

#include "dfe/model/FiscalRoutines.h"
#include "dfe/services/NFeNamespace.h"
#include "dfe/services/messages/MessageSupport.h"

#include <QDateTime>

using namespace MessageSupport;

bool TAdmCSCNFCe::GerarXML()
{
    TGerador &g = Gerador;
    g.ArquivoFormatoXML.clear();
    g.wGrupo(raiz(QStringLiteral("admCscNFCe"), NAME_SPACE_NFE_ATRIBUTO, Versao));
    g.wCampo(tcStr, QStringLiteral("AP03"), QStringLiteral("tpAmb"), 1, 1, 1,
             TipoAmbienteToStr(tpAmb), QStringLiteral("Identificação do Ambiente"));
    g.wCampo(tcStr, QStringLiteral("AP04"), QStringLiteral("indOp"), 1, 1, 1,
             IndOperacaoToStr(indOP), QStringLiteral("Indicador de Operação"));
    g.wCampo(tcStr, QStringLiteral("AP05"), QStringLiteral("raizCNPJ"), 8, 8, 1, raizCNPJ,
             QStringLiteral("Raiz do CNPJ"));
    // Only a revocation names an existing code, so the other operations omit the group. The
    // identifier is written with six digits: 1 becomes 000001.
    if (indOP == ioRevogaCSC) {
        g.wGrupo(QStringLiteral("dadosCsc"));
        g.wCampo(tcStr, QStringLiteral("AP07"), QStringLiteral("idCsc"), 6, 6, 1,
                 IntToStrZeros(idCsc, 6), QStringLiteral("Identificador do CSC"));
        g.wCampo(tcStr, QStringLiteral("AP08"), QStringLiteral("codigoCsc"), 16, 16, 1, codigoCsc,
                 QStringLiteral("Código do CSC"));
        g.wGrupo(QStringLiteral("/dadosCsc"));
    }
    g.wGrupo(QStringLiteral("/admCscNFCe"));
    return g.ListaDeAlertas.isEmpty();
}

QString TAdmCSCNFCe::ObterNomeArquivo() const
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"))
        + QLatin1String("-ped-csc.xml");
}

bool TRetAdmCSCNFCe::LerXml()
{
    try {
        if (Leitor.rExtrai(1, QStringLiteral("retAdmCscNFCe")).isEmpty())
            return false;
        versao = Leitor.rAtributo(QStringLiteral("versao")).toString();
        tpAmb = MessageSupport::tpAmb(Leitor);
        bool ok = false;
        indOP = StrToIndOperacao(ok, str(Leitor, QStringLiteral("indOp")));
        cStat = inteiro(Leitor, QStringLiteral("cStat"));
        xMotivo = str(Leitor, QStringLiteral("xMotivo"));
        bool algum = false;
        // Occurrences are numbered from 1 and the first empty extraction ends the loop. Records
        // are added to whatever dadosCsc already holds.
        for (int n = 1;; ++n) {
            if (Leitor.rExtrai(2, QStringLiteral("dadosCsc"), QString(), n).isEmpty())
                break;
            algum = true;
            TRetdadosCscCollectionItem &item = *dadosCsc.New();
            item.idCsc = inteiro(Leitor, QStringLiteral("idCsc"));
            item.codigoCsc = str(Leitor, QStringLiteral("codigoCsc"));
        }
        // An answer without codes still yields one blank record, with idCsc 0 and an empty
        // codigoCsc.
        if (!algum)
            dadosCsc.New();
        return true;
    } catch (const std::exception &) {
        // Fields read before the exception keep their new values, so the object may be partly
        // filled when the result is false.
        return false;
    }
}
