/*
 * Settings of a boleto printer are turned here into concrete paths, and an export is run as an
 * ordinary print with some settings replaced for its duration. Names and folders are normalised
 * when set and resolved against the program's folder when read. An export fixes the file name
 * first, then switches the settings and calls the virtual Imprimir, whose base version only checks
 * the link and the list. The link to the boleto component is held by both objects, so
 * setTucaBoleto leaves changing it to the component's setter.
 */
#include "collection/BoletoFCClass.h"

#include "collection/Boleto.h"
#include "platform/Exceptions.h"
#include "platform/os/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace {

// Settings written the Windows way ("Logos\Colorido") name the same folders here.
QString withSlashes(const QString &path)
{
    return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// A relative path is taken from the program's folder.
QString fromProgramFolder(const QString &path)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    // Joined without a separator, so ProgramFolder::path() has to end in one.
    return ProgramFolder::path() + path;
}

// The name with its extension replaced (or added when it has none).
QString withExtension(const QString &name, const QString &extension)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot counts only after the last slash: "saida.v2/boleto" gains ".pdf" at its end, while
    // "saida/boleto.txt" becomes "saida/boleto.pdf".
    return (dot > slash ? name.left(dot) : name) + extension;
}

} // namespace

TTucaBoletoFCClass::~TTucaBoletoFCClass()
{
    if (m_boleto)
        m_boleto->m_printer = nullptr;
}

void TTucaBoletoFCClass::setTucaBoleto(TTucaBoleto *boleto)
{
    if (boleto)
        boleto->setTucaBoletoFC(this);
    else if (m_boleto)
        m_boleto->setTucaBoletoFC(nullptr);
}

QString TTucaBoletoFCClass::NomeArquivo() const
{
    // Resolved on the first read and then cached: "saida/lote" gives the program's folder +
    // "saida/lote", and "saida/" gives "boleto" inside that folder.
    if (m_nomeArquivoResolvido.isEmpty()) {
        const qsizetype slash = m_nomeArquivo.lastIndexOf(QLatin1Char('/'));
        QString folder = slash >= 0 ? m_nomeArquivo.left(slash + 1) : QString();
        folder = folder.isEmpty() ? ProgramFolder::path() : fromProgramFolder(folder);
        QString file = m_nomeArquivo.mid(slash + 1);
        if (file.isEmpty())
            file = QStringLiteral("boleto");
        m_nomeArquivoResolvido = (ProgramFolder::withTrailingSlash(folder) + file).trimmed();
    }
    return m_nomeArquivoResolvido;
}

void TTucaBoletoFCClass::setNomeArquivo(const QString &value)
{
    m_nomeArquivo = withSlashes(value.trimmed());
    // Without this, NomeArquivo would go on returning the path resolved for the previous name.
    m_nomeArquivoResolvido.clear();
}

QString TTucaBoletoFCClass::DirLogo() const
{
    if (m_dirLogo.isEmpty())
        m_dirLogo = ProgramFolder::path() + QStringLiteral("Logos");
    return m_dirLogo;
}

void TTucaBoletoFCClass::setDirLogo(const QString &value)
{
    QString dir = withSlashes(value.trimmed());
    while (dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    m_dirLogo = dir;
}

QString TTucaBoletoFCClass::ArquivoLogo() const
{
    // Bank 1 gives "001.bmp"; with no component linked the number is 0 and the name "000.bmp".
    const int numero = m_boleto ? m_boleto->Banco()->Numero() : 0;
    return ProgramFolder::withTrailingSlash(DirLogo())
           + QString::number(numero).rightJustified(3, QLatin1Char('0')) + QStringLiteral(".bmp");
}

void TTucaBoletoFCClass::CarregaLogo(QImage &PictureLogo, int NumeroBanco) const
{
    if (OnObterLogo) {
        OnObterLogo(PictureLogo, NumeroBanco);
        return;
    }
    const QString file = fromProgramFolder(ArquivoLogo());
    if (QFileInfo(file).isFile()) {
        // Loaded into a local image first, so a file that cannot be decoded leaves the caller's
        // picture untouched.
        QImage logo;
        if (logo.load(file))
            PictureLogo = logo;
    }
}

void TTucaBoletoFCClass::Imprimir()
{
    if (!m_boleto)
        throw Error(QStringLiteral("Componente não está associado a TucaBoleto"));
    if (m_boleto->ListadeBoletos().Count() < 1)
        throw Error(QStringLiteral("Lista de Boletos está vazia"));
}

void TTucaBoletoFCClass::GerarPDF()
{
    exportAs(TTucaBoletoFCFiltro::fiPDF, QStringLiteral(".pdf"));
}

void TTucaBoletoFCClass::GerarHTML()
{
    exportAs(TTucaBoletoFCFiltro::fiHTML, QStringLiteral(".html"));
}

void TTucaBoletoFCClass::GerarJPG()
{
    exportAs(TTucaBoletoFCFiltro::fiJPG, QStringLiteral(".jpg"));
}

void TTucaBoletoFCClass::exportAs(TTucaBoletoFCFiltro filtro, const QString &extension)
{
    const QString nome = NomeArquivo();
    if (nome.isEmpty())
        throw Error(QStringLiteral("NomeArquivo não especificado"));
    // Done before Imprimir runs, so that a derived printer asking for NomeArquivo gets the name
    // with the new extension.
    setNomeArquivo(withExtension(nome, extension));

    // The initialisers copy the settings when saved is created, and the destructor puts them back
    // on return or when Imprimir throws. It therefore has to stand before the assignments below.
    struct Saved
    {
        TTucaBoletoFCClass &printer;
        TTucaBoletoFCFiltro filtro = printer.Filtro;
        bool preview = printer.MostrarPreview;
        bool setup = printer.MostrarSetup;
        QString printerName = printer.PrinterName;
        ~Saved()
        {
            printer.Filtro = filtro;
            printer.MostrarPreview = preview;
            printer.MostrarSetup = setup;
            printer.PrinterName = printerName;
        }
    } saved{*this};
    Filtro = filtro;
    MostrarPreview = false;
    MostrarSetup = false;
    PrinterName.clear();
    Imprimir();
}
