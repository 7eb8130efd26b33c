#pragma once

#include "collection/BoletoTypes.h"

#include <QString>
#include <functional>

class QImage;
class TTucaBoleto;

// Lets the owner supply the bank logo: fill PictureLogo with the logo of bank NumeroBanco.
using TTucaBoletoFCOnObterLogo = std::function<void(QImage &PictureLogo, int NumeroBanco)>;

// The printer side of the boleto component: it prints every title of its boleto component's
// list in one run, after the layout chosen, to a preview, a printer or a file. The base holds
// the settings, finds the bank logo and names the output files; a printer for a report engine
// derives from it and implements Imprimir. The boleto component links to one printer and
// calls these operations after its own checks; the layout also decides whether installments
// are checked (carnê).
//
// Paths are this system's: parts join with "/", and a folder given as a Windows text
// ("Logos\Colorido") means the same folder; relative folders are taken from the program's
// folder.
class TTucaBoletoFCClass
{
public:
    TTucaBoletoFCClass() = default;
    TTucaBoletoFCClass(const TTucaBoletoFCClass &) = delete;
    TTucaBoletoFCClass &operator=(const TTucaBoletoFCClass &) = delete;
    // A printer that goes away unlinks itself from its boleto component.
    virtual ~TTucaBoletoFCClass();

    TTucaBoleto *TucaBoleto() const { return m_boleto; }
    // Links both ways (and unlinks the previous component).
    void setTucaBoleto(TTucaBoleto *boleto);

    TTucaBolLayOut LayOut = TTucaBolLayOut::lPadrao;
    // Preview on screen instead of printing directly.
    bool MostrarPreview = true;
    // Printer dialog before printing.
    bool MostrarSetup = true;
    // Progress window while the pages are prepared (also when exporting).
    bool MostrarProgresso = true;
    // Export to a file instead of printing.
    TTucaBoletoFCFiltro Filtro = TTucaBoletoFCFiltro::fiNenhum;
    // Empty: the system's default printer.
    QString PrinterName;
    // Printed along the sheet's left edge by the standard and detailed-invoice layouts.
    QString SoftwareHouse;
    TTucaBoletoFCOnObterLogo OnObterLogo;

    int NumCopias() const { return m_numCopias; }
    // Below 1 is stored as 1.
    void setNumCopias(int value) { m_numCopias = value > 0 ? value : 1; }

    // The output file: the folder of the name given (the program's folder when it has none)
    // and its file name ("boleto" when it has none).
    QString NomeArquivo() const;
    void setNomeArquivo(const QString &value);

    // The folder of the bank logos; the program's folder + "Logos" until one is set. Stored
    // trimmed, without trailing delimiters.
    QString DirLogo() const;
    void setDirLogo(const QString &value);
    // The logo of the linked component's bank: DirLogo/<bank number in three digits>.bmp.
    QString ArquivoLogo() const;
    // Fills the picture through OnObterLogo when it is set (and does nothing else); otherwise
    // loads ArquivoLogo when that file exists. A missing logo leaves the picture as it was.
    void CarregaLogo(QImage &PictureLogo, int NumeroBanco) const;

    // Checks that a boleto component is linked and its list has titles; printers call it
    // first.
    virtual void Imprimir();
    // Print to a file named after NomeArquivo with the extension of the format; NomeArquivo
    // keeps that name afterwards. The preview, dialog, filter and printer settings are
    // restored however the printing ends.
    virtual void GerarPDF();
    virtual void GerarHTML();
    virtual void GerarJPG();

private:
    friend class TTucaBoleto;
    void exportAs(TTucaBoletoFCFiltro filtro, const QString &extension);

    TTucaBoleto *m_boleto = nullptr;
    int m_numCopias = 1;
    QString m_nomeArquivo;
    mutable QString m_nomeArquivoResolvido;
    mutable QString m_dirLogo;
};
