#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

// The first worksheet of an xlsx workbook (Office Open XML spreadsheet) read as the range from
// A1 to its last used row and column, the way a spreadsheet program hands a sheet's used range
// over as one array. Cells hold numbers as double, texts (shared, inline or formula results) as
// QString, booleans as bool and nothing as an invalid QVariant. Rows and columns count from 1.
class XlsxPlanilha
{
public:
    // Raises Error, in Portuguese, when the file is no workbook that can be read.
    explicit XlsxPlanilha(const QString &fileName);

    int ultimaLinha() const { return m_linhas; }
    int ultimaColuna() const { return m_colunas; }
    // The cell at row r and column c (from 1); invalid outside the range or when empty.
    QVariant valor(int r, int c) const;

    // "B12" -> row 12, column 2; false when the reference is no cell reference.
    static bool referencia(const QString &ref, int &linha, int &coluna);

private:
    QVector<QVector<QVariant>> m_celulas; // [row - 1][column - 1]
    int m_linhas = 0;
    int m_colunas = 0;
};
