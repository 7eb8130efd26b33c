/*
 * Puts caption and value side by side on the band at the current line; only nextLine() moves down,
 * so several pairs can share a line.
 */
#include "core/RegistrySheet.h"

void RegistrySheet::pair(double x, double captionWidth, double width, const QString &caption,
                         std::function<QString(const Report::Context &)> value)
{
    m_band.text({x, m_y, captionWidth, 5}, caption, Report::bold(8));
    m_band.expression({x + captionWidth, m_y, width, 5}, std::move(value), Report::plain(8));
}

void RegistrySheet::pair(double x, double captionWidth, double width, const QString &caption,
                         const char *field)
{
    // The name is copied into the lambda, so the stored callback doesn't depend on the caller's
    // pointer.
    pair(x, captionWidth, width, caption,
         [n = QString::fromLatin1(field)](const Report::Context &c) { return c.text(n).trimmed(); });
}

QString RegistrySheet::enderecoComNumero(const Report::Context &c)
{
    const QString rua = c.text(QStringLiteral("ENDERECO")).trimmed();
    const QString numero = c.text(QStringLiteral("ENDERECONUM")).trimmed();
    // A blank number leaves no trailing comma: "Rua A" and "12" give "Rua A, 12", "Rua A" alone
    // stays as it is.
    return numero.isEmpty() ? rua : rua + QStringLiteral(", ") + numero;
}
