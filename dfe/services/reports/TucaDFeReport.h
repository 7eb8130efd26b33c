#pragma once

#include <QObject>
#include <QString>

// Decimal places of the quantities and unit values a document report prints, by a count
// of places or by a mask.
enum TDetFormato { tdetInteger, tdetMascara };

class TCasasDecimais : public QObject
{
public:
    explicit TCasasDecimais(QObject *AOwner = nullptr);

    TDetFormato Formato = tdetInteger;
    // 0 to 4.
    int qCom() const { return FqCom; }
    void SetqCom(int AValue);
    // 0 to 10.
    int vUnCom() const { return FvUnCom; }
    void SetvUnCom(int AValue);
    QString MaskqCom = QStringLiteral(",0.00");
    QString MaskvUnCom = QStringLiteral(",0.00");

private:
    int FqCom = 2;
    int FvUnCom = 2;
};

// The settings every fiscal document report shares (printer, copies, preview, logo, credit
// line, margins, PDF folder, decimal places) and its number formats, Brazilian style.
class TTucaDFeReport : public QObject
{
public:
    explicit TTucaDFeReport(QObject *AOwner = nullptr);
    ~TTucaDFeReport() override;

    QString Impressora;
    QString NomeDocumento;
    int NumCopias() const { return FNumCopias; }
    // Only values above 0 are taken.
    void SetNumCopias(int AValue);
    bool MostraPreview = true;
    bool MostraSetup = false;
    bool MostraStatus = true;
    // The PDF folder: the stored text, or the program folder's "pdf/" when empty; with
    // UsaSeparadorPathPDF the folder levels of the configuration are added.
    QString PathPDF();
    // Trimmed and given a trailing separator.
    void SetPathPDF(const QString &AValue);
    // The file names of the last PDF written, one per line.
    QString ArquivoPDF() const { return FArquivoPDF; }
    bool UsaSeparadorPathPDF = false;
    QString Logo;
    QString Sistema;
    QString Usuario, Fax, Site, Email;
    double MargemInferior = 0.8;
    double MargemSuperior = 0.8;
    double MargemEsquerda = 0.6;
    double MargemDireita = 0.51;
    bool ExpandeLogoMarca = false;
    TCasasDecimais &CasasDecimais() const { return *FCasasDecimais; }

    virtual QString AjustarPathPDF(const QString &APath);
    // The quantity with the configured places when it has a fraction or places are forced,
    // else as a plain number.
    virtual QString FormatarQuantidade(double dValor, bool dForcarDecimais = true);
    virtual QString FormatarValorUnitario(double dValor);

    // The run-time class name ("TTucaNFeDANFeRL"), as the messages name it.
    QString NomeClasse() const;

protected:
    QString FArquivoPDF;

private:
    int FNumCopias = 1;
    QString FPathPDF;
    TCasasDecimais *FCasasDecimais;
};

// The mask of a count of decimal places: ",0." and the zeros, or "0" without places.
QString MascaraCasasDecimais(int casas);
