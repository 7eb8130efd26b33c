#pragma once

#include "dfe/services/reports/TucaDFeReport.h"

#include <QDateTime>
#include <QImage>
#include <QString>

class TCFe;
class TCFeCanc;
class TTucaSAT;

enum TTucaSATExtratoFiltro { fiNenhum, fiPDF, fiHTML };
enum TTucaSATExtratoLayOut { lCompleto, lResumido, lCancelamento };
enum TAutoSimNao { rAuto, rSim, rNao };

// The printed receipt (extrato) of a CF-e: the full sale, the short sale without items and
// the cancellation, which shows the cancelled sale and the cancellation one after the other.
// This base holds the documents being printed, the print options and the QR code content;
// the thermal-printer and report layouts print them. Given no document, a print uses the
// linked SAT component's own.
class TTucaSATExtratoClass : public TTucaDFeReport
{
public:
    explicit TTucaSATExtratoClass(QObject *AOwner = nullptr);
    ~TTucaSATExtratoClass() override;

    TTucaSAT *TucaSAT() const { return FTucaSAT; }
    // Keeps the link two-way: the component is told about this extrato too, and the one
    // linked before is let go.
    void SetTucaSAT(TTucaSAT *ASAT);

    bool ImprimeQRCode = true;
    bool ImprimeMsgOlhoNoImposto = true;
    bool ImprimeCPFNaoInformado = true;
    QImage PictureLogo;
    TTucaSATExtratoFiltro Filtro = fiNenhum;
    QString MsgAppQRCode;
    bool ImprimeEmUmaLinha = true;
    bool ImprimeDescAcrescItem = true;
    bool ImprimeCodigoEan = false;
    bool ImprimeQRCodeLateral = true;
    bool ImprimeLogoLateral = true;

    TTucaSATExtratoLayOut LayOut = lCompleto;
    // The documents being printed; not owned.
    TCFe *CFe = nullptr;
    TCFeCanc *CFeCanc = nullptr;

    // Set the documents and the layout; the printers call these first, then print.
    virtual void ImprimirExtrato(TCFe *ACFe = nullptr);
    virtual void ImprimirExtratoResumido(TCFe *ACFe = nullptr);
    virtual void ImprimirExtratoCancelamento(TCFe *ACFe = nullptr, TCFeCanc *ACFeCanc = nullptr);

    // key|yyyymmddhhmmss|total with "." and two places|consumer|QR signature.
    static QString CalcularConteudoQRCode(const QString &ID, const QDateTime &dEmi_hEmi,
                                          double Valor, const QString &CNPJCPF,
                                          const QString &assinaturaQRCODE);

    // With UsaSeparadorPathPDF the PDFs go to the sub-folder "SAT".
    QString AjustarPathPDF(const QString &APath) override;

protected:
    void definirCFe(TCFe *ACFe);

private:
    friend class TTucaSAT;
    TTucaSAT *FTucaSAT = nullptr;
};

// Texts both extrato layouts print the same way.
namespace ExtratoSAT {

// "Consulte o QR Code pelo aplicativo  "De olho na nota", ..." (the default message).
QString MsgAppQRCodePadrao();
// "000000" in homologation, else the six-digit number.
QString NumeroExtrato(int nCFe, bool homologacao);
// 900000102 -> "900.000.102".
QString SerieSAT(int nserieSAT);
// "DD/MM/YYYY - hh:nn:ss".
QString DataHora(const QDateTime &dhEmi);
// The key in groups of four digits.
QString ChaveEmGrupos(const QString &chave);
QString Dinheiro(double valor, const QString &mascara = QStringLiteral(",0.00"));

} // namespace ExtratoSAT
