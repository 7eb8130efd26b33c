#pragma once

#include "CollectionFixture.h"
#include "collection/printing/BoletoFCFortes.h"
#include "platform/os/ProgramFolder.h"

#include <QProcess>
#include <QRegularExpression>

// A boleto component with the standard printer linked, writing into a temporary program
// folder, and the tools that read what it printed back: pdftotext for the texts, pdfinfo
// for the pages and zbarimg for the barcodes of a page rendered by pdftoppm.
class BoletoPrintingTest : public CollectionTest
{
protected:
    TTucaBoletoFCFortes printer;
    QString savedProgramFolder;

    void SetUp() override
    {
        savedProgramFolder = ProgramFolder::path();
        ProgramFolder::setPath(dir.path());
        printer.setTucaBoleto(&boleto);
        printer.SoftwareHouse = QStringLiteral("KORVA");
        printer.MostrarProgresso = false;
    }
    void TearDown() override { ProgramFolder::setPath(savedProgramFolder); }

    // A Bradesco payee and a title in carteira 09 with a payer in São Paulo.
    TTucaTitulo &bradesco(const QString &documento = QStringLiteral("1"), double valor = 150.00)
    {
        useBank(TTucaTipoCobranca::cobBradesco);
        endereco();
        TTucaTitulo &t = titulo(documento, QDate(2025, 3, 10), valor);
        t.setCarteira(QStringLiteral("09"));
        t.setNossoNumero(documento);
        pagador(t);
        return t;
    }

    TTucaTitulo &itau(const QString &documento = QStringLiteral("1"))
    {
        useBank(TTucaTipoCobranca::cobItau);
        endereco();
        TTucaTitulo &t = titulo(documento, QDate(2025, 3, 10), 150.00);
        t.setCarteira(QStringLiteral("109"));
        t.setNossoNumero(QStringLiteral("123"));
        pagador(t);
        return t;
    }

    void endereco()
    {
        TTucaCedente &c = *boleto.Cedente();
        c.Logradouro = QStringLiteral("Rua das Flores");
        c.NumeroRes = QStringLiteral("100");
        c.Bairro = QStringLiteral("Centro");
        c.Cidade = QStringLiteral("Adamantina");
        c.UF = QStringLiteral("SP");
        c.CEP = QStringLiteral("17800-000");
    }

    static void pagador(TTucaTitulo &t)
    {
        t.Sacado().Pessoa = TTucaPessoa::pFisica;
        t.Sacado().NomeSacado = QStringLiteral("José da Silva");
        t.Sacado().CNPJCPF = QStringLiteral("12345678909");
        t.Sacado().Logradouro = QStringLiteral("Avenida Paulista");
        t.Sacado().Numero = QStringLiteral("1000");
        t.Sacado().Bairro = QStringLiteral("Bela Vista");
        t.Sacado().Cidade = QStringLiteral("São Paulo");
        t.Sacado().UF = QStringLiteral("SP");
        t.Sacado().CEP = QStringLiteral("01310-100");
    }

    // Prints the list to a PDF in the temporary folder and answers its path.
    QString pdf(TTucaBolLayOut layout, const QString &name = QStringLiteral("boletos"))
    {
        printer.LayOut = layout;
        printer.setNomeArquivo(dir.filePath(name));
        boleto.GerarPDF();
        return printer.NomeArquivo();
    }

    static QString run(const QString &program, const QStringList &arguments)
    {
        QProcess p;
        p.start(program, arguments);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    static QString pdfText(const QString &file, int page = 0)
    {
        QStringList args{QStringLiteral("-layout")};
        if (page > 0)
            args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                 << QString::number(page);
        return run(QStringLiteral("pdftotext"), args << file << QStringLiteral("-"));
    }

    static int pdfPages(const QString &file)
    {
        const QString info = run(QStringLiteral("pdfinfo"), {file});
        static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
        return pages.match(info).captured(1).toInt();
    }

    // The barcodes zbarimg reads on a page of the PDF rendered at 200 dpi (a narrow bar of a
    // boleto is 0.25 mm: two pixels).
    QStringList barcodes(const QString &file, int page)
    {
        const QString prefix = dir.filePath(QStringLiteral("pagina"));
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"),
                                         QStringLiteral("-f"), QString::number(page),
                                         QStringLiteral("-l"), QString::number(page),
                                         QStringLiteral("-singlefile"), QStringLiteral("-png"),
                                         file, prefix});
        const QString out = run(QStringLiteral("zbarimg"),
                                {QStringLiteral("-q"), QStringLiteral("--raw"), prefix + ".png"});
        return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};
