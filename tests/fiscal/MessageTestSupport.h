#pragma once

// Helpers of the tests of the web-service messages: the program's service schemas, the
// fake authority's canned answers, and the message inside a SOAP answer.

#include "NFeDocumentos.h"
#include "SecurityTestSupport.h"
#include "support/FakeTaxAuthority.h"

#include "platform/os/ProgramFolder.h"

namespace MessageTest {

const QString kChave = QStringLiteral("35190811222333000181550010000000571000000095");
const QString kChave2 = QStringLiteral("35190811222333000181550010000000581000000106");
const QString kCNPJ = QStringLiteral("11222333000181");

// A schema of the program's schema folder (the service schemas of layout 4.00).
inline QString schemaServico(const QString &arquivo)
{
    return ProgramFolder::path() + QLatin1String("Schemas/") + arquivo;
}

// The fake authority's canned answer as text.
inline QString resposta(const QString &arquivo)
{
    return QString::fromUtf8(FakeTaxAuthority::answerFile(arquivo));
}

// The element of that name inside a text, tags included; empty when absent.
inline QString elemento(const QString &texto, const QString &nome)
{
    const qsizetype inicio = texto.indexOf(QLatin1Char('<') + nome);
    const QString fim = QLatin1String("</") + nome + QLatin1Char('>');
    const qsizetype final = texto.lastIndexOf(fim);
    if (inicio < 0 || final < inicio)
        return QString();
    return texto.mid(inicio, final + fim.size() - inicio);
}

// Empty when the message is valid against the program's schema of that file.
inline QString problemas(const QString &xml, const QString &schema)
{
    return nfe_teste::problemasXml(xml, schemaServico(schema));
}

} // namespace MessageTest
