/*
 * Settles which sale and cancellation a receipt is about and which layout it takes, and formats
 * the texts the layouts share. The three print methods here put nothing on paper: they set CFe,
 * CFeCanc and LayOut, which a derived printer reads afterwards. The remaining functions depend
 * only on their arguments.
 */
#include "fiscal/printing/sat/TucaSATExtrato.h"

#include "fiscal/printing/sat/TucaSAT.h"
#include "dfe/services/DFeUtilities.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"

#include <QDir>

TTucaSATExtratoClass::TTucaSATExtratoClass(QObject *AOwner) : TTucaDFeReport(AOwner)
{
    MsgAppQRCode = ExtratoSAT::MsgAppQRCodePadrao();
}

void TTucaSATExtratoClass::definirCFe(TCFe *ACFe)
{
    // A given document wins over the component's own. Either way only a pointer is kept, so its
    // owner must outlive the print.
    if (ACFe) {
        CFe = ACFe;
        return;
    }
    if (!FTucaSAT)
        throw Error(QStringLiteral("Componente TucaSAT não atribuído"));
    CFe = &FTucaSAT->CFe();
}

void TTucaSATExtratoClass::ImprimirExtrato(TCFe *ACFe)
{
    definirCFe(ACFe);
    LayOut = lCompleto;
}

void TTucaSATExtratoClass::ImprimirExtratoResumido(TCFe *ACFe)
{
    definirCFe(ACFe);
    LayOut = lResumido;
}

void TTucaSATExtratoClass::ImprimirExtratoCancelamento(TCFe *ACFe, TCFeCanc *ACFeCanc)
{
    definirCFe(ACFe);
    // Resolved apart from the sale, so a caller may pass one document and take the other from the
    // component.
    if (ACFeCanc)
        CFeCanc = ACFeCanc;
    else if (FTucaSAT)
        CFeCanc = &FTucaSAT->CFeCanc();
    else
        throw Error(QStringLiteral("Componente TucaSAT não atribuído"));
    LayOut = lCancelamento;
}

QString TTucaSATExtratoClass::CalcularConteudoQRCode(const QString &ID, const QDateTime &dEmi_hEmi,
                                                     double Valor, const QString &CNPJCPF,
                                                     const QString &assinaturaQRCODE)
{
    // A total of 12.5 on 5 March 2024 at 14:07:09 gives "...|20240305140709|12.50|...". An empty
    // consumer still keeps its place between two bars.
    return ID + QLatin1Char('|')
           + Format::formatDateTime(QStringLiteral("yyyymmddhhnnss"), dEmi_hEmi) + QLatin1Char('|')
           + QString::number(Valor, 'f', 2) + QLatin1Char('|') + CNPJCPF.trimmed()
           + QLatin1Char('|') + assinaturaQRCODE;
}

QString TTucaSATExtratoClass::AjustarPathPDF(const QString &APath)
{
    // "/tmp" and "/tmp/" both give "/tmp/SAT".
    QString pasta = APath;
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta + QStringLiteral("SAT");
}

namespace ExtratoSAT {

QString MsgAppQRCodePadrao()
{
    return QStringLiteral("Consulte o QR Code pelo aplicativo  \"De olho na nota\", disponível "
                          "na AppStore (Apple) e PlayStore (Android)");
}

QString NumeroExtrato(int nCFe, bool homologacao)
{
    // 42 becomes "000042"; a number longer than six digits is kept whole.
    return homologacao ? QStringLiteral("000000")
                       : QString::number(nCFe).rightJustified(6, QLatin1Char('0'));
}

QString SerieSAT(int nserieSAT)
{
    return Format::formatFloat(QStringLiteral("000,000,000"), nserieSAT);
}

QString DataHora(const QDateTime &dhEmi)
{
    return Format::formatDateTime(QStringLiteral("dd/mm/yyyy - hh:nn:ss"), dhEmi);
}

QString ChaveEmGrupos(const QString &chave)
{
    return FormatarChaveAcesso(chave);
}

QString Dinheiro(double valor, const QString &mascara)
{
    return Format::formatFloat(mascara, valor);
}

} // namespace ExtratoSAT
