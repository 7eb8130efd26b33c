// The HTML and image writers of a laid-out report.
#include "platform/report/Report.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace Report {

namespace {

// Resolution of the drawing behind an HTML page: bars of a boleto's barcode stay whole
// pixels wide when the page is printed from a browser.
constexpr double kHtmlDpi = 200;

QString htmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString mm(double value)
{
    return QString::number(value, 'f', 2) + QLatin1String("mm");
}

QString textDiv(const TextRun &run, double deviceToMm)
{
    const TextStyle &s = run.style;
    QRectF r(run.area.x() * deviceToMm, run.area.y() * deviceToMm, run.area.width() * deviceToMm,
             run.area.height() * deviceToMm);
    const bool sideways = s.rotation != 0 && qRound(s.rotation / 90) % 2 != 0;
    if (sideways) {
        const QPointF c = r.center();
        r = QRectF(c.x() - r.height() / 2, c.y() - r.width() / 2, r.height(), r.width());
    }
    QString justify = QStringLiteral("flex-start");
    QString textAlign = QStringLiteral("left");
    if (s.align & Qt::AlignHCenter) {
        justify = QStringLiteral("center");
        textAlign = QStringLiteral("center");
    } else if (s.align & Qt::AlignRight) {
        justify = QStringLiteral("flex-end");
        textAlign = QStringLiteral("right");
    }
    QString items = QStringLiteral("flex-start");
    if (s.align & Qt::AlignVCenter)
        items = QStringLiteral("center");
    else if (s.align & Qt::AlignBottom)
        items = QStringLiteral("flex-end");
    QString style = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                        .arg(mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()));
    style += QStringLiteral("font-family:'%1',Arial,sans-serif;font-size:%2pt;")
                 .arg(s.family, QString::number(s.pointSize, 'f', 1));
    if (s.bold)
        style += QLatin1String("font-weight:bold;");
    if (s.italic)
        style += QLatin1String("font-style:italic;");
    style += QStringLiteral("justify-content:%1;align-items:%2;text-align:%3;")
                 .arg(justify, s.wrap ? QStringLiteral("flex-start") : items, textAlign);
    if (s.wrap)
        style += QLatin1String("white-space:pre-wrap;overflow:hidden;");
    if (s.rotation != 0)
        style += QStringLiteral("transform:rotate(%1deg);").arg(-s.rotation);
    return QStringLiteral("<div class=\"t\" style=\"%1\">%2</div>\n")
        .arg(style, htmlEscaped(run.text));
}

bool writeFile(const QString &file, const QByteArray &bytes, QString *error)
{
    QSaveFile out(file);
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
        return true;
    if (error)
        *error = QStringLiteral("Não foi possível gravar o arquivo %1").arg(file);
    return false;
}

} // namespace

bool Document::toHtml(const QString &file, QString *error) const
{
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>%1</title>\n<style>\n"
        "body{background:#7f7f7f;margin:0}\n"
        ".pagina{position:relative;overflow:hidden;background:#fff;margin:8mm auto;"
        "page-break-after:always;break-after:page}\n"
        ".pagina img{position:absolute;left:0;top:0;width:100%;height:100%}\n"
        ".t{position:absolute;display:flex;white-space:pre;line-height:1.15;color:#000}\n"
        "@page{margin:0}\n@media print{body{background:#fff}.pagina{margin:0}}\n"
        "</style>\n</head>\n<body>\n")
                       .arg(htmlEscaped(m_title));
    const double k = kHtmlDpi / 25.4;
    for (int i = 0; i < pageCount(); ++i) {
        const QSizeF size = pageLayout(i).fullRect(QPageLayout::Millimeter).size();
        QImage image(QSize(qRound(size.width() * k), qRound(size.height() * k)),
                     QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(kHtmlDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kHtmlDpi / 0.0254));
        image.fill(Qt::white);
        std::vector<TextRun> texts;
        {
            QPainter p(&image);
            drawPage(p, i, k, &texts);
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        html += QStringLiteral("<div class=\"pagina\" style=\"width:%1;height:%2\">\n")
                    .arg(mm(size.width()), mm(size.height()));
        html += QStringLiteral("<img alt=\"\" src=\"data:image/png;base64,%1\">\n")
                    .arg(QString::fromLatin1(png.toBase64()));
        for (const TextRun &run : texts)
            html += textDiv(run, 1 / k);
        html += QLatin1String("</div>\n");
    }
    html += QLatin1String("</body>\n</html>\n");
    return writeFile(file, html.toUtf8(), error);
}

bool Document::toImages(const QString &file, int dpi, QStringList *written, QString *error) const
{
    const QFileInfo info(file);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? file : file.left(file.size() - suffix.size() - 1);
    const QByteArray format = suffix.toLower().toLatin1();
    for (int i = 0; i < pageCount(); ++i) {
        const QString name = i == 0 ? file
                                    : QStringLiteral("%1-%2.%3").arg(stem).arg(i + 1).arg(suffix);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        writer.setQuality(90);
        if (!writer.write(pageImage(i, dpi))) {
            if (error)
                *error = QStringLiteral("Não foi possível gravar a imagem %1: %2")
                             .arg(name, writer.errorString());
            return false;
        }
        if (!writeFile(name, bytes, error))
            return false;
        if (written)
            *written << name;
    }
    return true;
}

} // namespace Report
