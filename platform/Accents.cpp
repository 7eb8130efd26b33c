#include "platform/Accents.h"

QString withoutAccents(const QString &text)
{
    // Each letter decomposed into its base and its marks; the marks go.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    }
    return out.normalized(QString::NormalizationForm_C);
}
