/*
 * Turns inventory items into fixed-width text driven by a table, where each entry gives a width,
 * an alignment and either a column or a constant. Linha walks the table for the current row, and
 * Gravar walks the rows and writes each line in code page 1252. The order of the table is the
 * layout of the file.
 */
#include "products/stock/InventarioArquivo.h"

#include "core/Utilities.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/Cp1252.h"

#include <QFile>
#include <QSaveFile>

namespace {

// Literal text skips the padding, so its constant must already have the width declared: "016"
// fills its 3 positions.
enum Alinhamento { Esquerda, Direita, Literal };

struct Campo
{
    int largura;
    Alinhamento alinhamento;
    const char *coluna;   // a column of the view, or null for the constant
    const char *constante;
};

// The record, field by field, from position 1 to 326.
// clang-format off
const Campo kRegistro[] = {
    {19, Esquerda, "CNPJ_EMPRESA", nullptr},
    {2, Direita, "MES", nullptr},
    {3, Literal, nullptr, "016"},
    {8, Esquerda, "NCM_SH", nullptr},
    {14, Esquerda, "ID_PRODUTO", nullptr},
    {53, Esquerda, "DESCRICAOLONGA", nullptr},
    {6, Esquerda, "UNIDADE_MEDIDA", nullptr},
    {18, Direita, "QUANTIDADE", nullptr},
    {18, Direita, "VL_UNITARIO", nullptr},
    {18, Direita, "VL_TOTAL", nullptr},
    {7, Esquerda, nullptr, "0"},
    {12, Esquerda, nullptr, "0"},
    {1, Esquerda, nullptr, "1"},
    {18, Esquerda, "CNPJ_FORNECEDOR", nullptr},
    {40, Esquerda, "RAZAO_POSSUIDOR", nullptr},
    {20, Esquerda, "INSESTADUAL", nullptr},
    {9, Esquerda, "CD_PREVIDENCIA", nullptr},
    {6, Esquerda, "TAXA_IPI", nullptr},
    {6, Esquerda, "PORCICMS", nullptr},
    {3, Esquerda, nullptr, ""},
    {6, Esquerda, nullptr, "0"},
    {18, Direita, nullptr, "0"},
    {2, Esquerda, nullptr, "1"},
    {1, Esquerda, nullptr, "2"},
    {18, Direita, "PERC_PERCA", nullptr},
};
// clang-format on

// The plain text of a column: integers in digits, decimals in their shortest form with the
// decimal comma and no thousands separator.
QString textoColuna(const ClientDataSet &item, const char *coluna)
{
    const Field *f = item.fieldByName(QString::fromLatin1(coluna));
    switch (f->dataType()) {
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::Single:
        // A null number stays empty and comes out as blanks, not as a zero; 12.5 comes out as
        // "12,5".
        return f->isNull() ? QString()
                           : Format::generalText(f->asFloat()).replace(QLatin1Char('.'), QLatin1Char(','));
    default:
        return f->asString();
    }
}

} // namespace

QString InventarioArquivo::Linha(const ClientDataSet &item)
{
    QString linha;
    for (const Campo &c : kRegistro) {
        if (c.alinhamento == Literal) {
            linha += QString::fromLatin1(c.constante);
            continue;
        }
        QString valor = c.coluna ? textoColuna(item, c.coluna) : QString::fromLatin1(c.constante);
        // The dots go so that the code fits its 8 positions: "8471.30.12" becomes "84713012".
        if (c.coluna && qstrcmp(c.coluna, "NCM_SH") == 0)
            valor.remove(QLatin1Char('.'));
        linha += FormataCampoFixo(valor, c.largura, QLatin1Char(' '), c.alinhamento == Esquerda);
    }
    return linha;
}

bool InventarioArquivo::Gravar(const QString &arquivo, ClientDataSet &itens, QString *erro)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an earlier file as it was.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly)) {
        *erro = f.errorString();
        return false;
    }
    // Moves the caller's dataset and leaves it past the last row.
    for (itens.first(); !itens.eof(); itens.next())
        f.write(Cp1252::encode(Linha(itens) + QStringLiteral("\r\n")));
    // Errors of the writes above also surface here, which is why their results are not checked one
    // by one.
    if (!f.commit()) {
        *erro = f.errorString();
        return false;
    }
    return true;
}
